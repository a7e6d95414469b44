/*
 * Keeps one cursor description per layer and shows the one with the greatest layer number. A
 * change is stored in layers_, completed from the active preset, and then ApplyCurrentCursor tries
 * the back end's own picture, the drawn cursor object and at last the system arrow. The way that
 * worked is recorded in displayMode, which ApplyVisibility reads to show one pointer and hide the
 * other, so the mode has to be set before that call. Presets and the cursor object are held weakly
 * and may vanish between calls. Without a back end nothing is displayed.
 */
#include "input/cursor.h"

#include <array>

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/cursor_impl.h"
#include "input/cursor_object.h"
#include "input/cursor_preset.h"
#include "input/input.h"
#include "io/json_manager.h"

namespace Velto {

namespace {

// The position in this table is the cursor type's number, so reordering it changes which preset
// entry a name selects. A missing name would leave a null pointer at the end, which
// GetCursorTypeByName would then compare with a string.
constexpr std::array<const char*, kCursorTypeCount> kCursorTypeNames = {
    "Default",      "Pointer",    "Hand",          "Dragging",          "Text",
    "Wait",         "Help",       "Close Up",      "Pick Up",           "Use",
    "Question Mark", "Nav Back",  "Nav Forward",   "Nav Forward Left",  "Nav Forward Right",
    "Nav Up",       "Nav Down",   "Nav Left",      "Nav Right",         "Speech",
    "Nav Down Left", "Nav Down Right", "HO Punish", "Gears",             "Custom 1",
    "Custom 2",     "Custom 3",   "Custom 4",      "Custom 5",          "Custom 6",
    "Custom 7",     "Custom 8",   "Custom 9",      "Custom 10",         "Comment"};

// SetCursor never stores an empty name, so that case can only come from a record made by
// SetLayerVisible or by the fallback layer.
bool IsSystemName(const std::string& name) { return name.empty() || name == "system"; }

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    // Both strings must end together; otherwise "tru" would match "true".
    return i == a.size() && !b[i];
}

} // namespace

const char* GetCursorTypeName(std::int32_t index) {
    if (index < 0 || index >= kCursorTypeCount)
        return "Unknown";
    return kCursorTypeNames[static_cast<std::size_t>(index)];
}

// The match is case-sensitive. Callers detect an unknown name with type < kCursorTypeCount, so
// kCursorTypeNone must not be below that count.
std::int32_t GetCursorTypeByName(const std::string& name) {
    for (std::int32_t i = 0; i < kCursorTypeCount; ++i)
        if (name == kCursorTypeNames[static_cast<std::size_t>(i)])
            return i;
    return kCursorTypeNone;
}

void ApplyHotSpotType(std::int32_t type, float w, float h, vec2& inOutHotSpot) {
    struct SFactors {
        float x;
        float y;
    };
    // Types 2..17 as fractions of the width and height.
    static constexpr SFactors kTable[] = {
        {0.0f, -0.5f},   {0.0f, 0.5f},    {0.5f, 0.0f},   {-0.5f, 0.0f},   {0.5f, -0.5f},  {-0.5f, -0.5f},
        {0.5f, 0.5f},    {-0.5f, 0.5f},   {0.0f, -0.25f}, {0.0f, 0.25f},   {0.25f, 0.0f},  {-0.25f, 0.0f},
        {0.25f, -0.25f}, {-0.25f, -0.25f}, {0.25f, 0.25f}, {-0.25f, 0.25f}};
    // Other types leave the caller's hot spot as it is, and the check also keeps the table index
    // within 0..15.
    if (type < 2 || type > 17)
        return;
    // Type 6 reads index 4, {0.5, -0.5}, so a 32 by 64 picture gives the hot spot (16, -32).
    const SFactors& factors = kTable[type - 2];
    inOutHotSpot = vec2{factors.x * w, factors.y * h};
}

// Simulation mode overrides the platform choice. Without a core there is no back end, and the
// cursor's calls then mostly return early.
std::shared_ptr<ICursorImpl> CCursor::ChooseBackEnd(IKyve* core) {
    if (!core)
        return nullptr;
    const std::int32_t platform = core->GetPlatformIndex();
    const std::shared_ptr<IInput> input = core->GetInput();
    const bool simulated = input && input->GetSimulationMode() != 0;
    if ((platform >= 2 && platform <= 6) || simulated)
        return std::make_shared<iPhoneSimulatorCursorImpl>(MakeCoreCursorServices());
    return std::make_shared<WindowsCursorImpl>(MakeCoreCursorServices());
}

// A missing manager or key counts as off.
bool CCursor::ReadStreaming(IKyve* core) {
    const std::shared_ptr<IJSONManager> json = core ? core->GetJSONManager() : nullptr;
    std::string value;
    if (!json || !json->TryGetString("streaming", value))
        return false;
    return value == "1" || EqualsIgnoringCase(value, "true");
}

CCursor::CCursor(std::shared_ptr<ICursorImpl> backEnd, bool streaming)
    : backEnd_(std::move(backEnd)), streaming_(streaming) {}

CCursor::~CCursor() = default;

bool CCursor::IsCurrentLayer(std::int32_t layer) const { return !layers_.empty() && layers_.rbegin()->first == layer; }

// Creates the record when the layer has none, so even hiding an unused layer can make it the
// current one.
void CCursor::SetLayerVisible(std::int32_t layer, bool visible) {
    SCursorDesc& description = layers_[layer];
    description.visible = visible;
    description.layer = layer;
    if (IsCurrentLayer(layer))
        ApplyCurrentCursor();
}

void CCursor::SetVisible(bool visible) {
    visible_ = visible;
    ApplyVisibility();
}

bool CCursor::IsLayerVisible(std::int32_t layer) {
    auto found = layers_.find(layer);
    return found == layers_.end() || found->second.visible;
}

void CCursor::RemoveLayer(std::int32_t layer) {
    // With the record gone, the next lower layer is shown; when none is left,
    // GetCurrentLayerRecord supplies one.
    layers_.erase(layer);
    ApplyCurrentCursor();
}

SCursorDesc CCursor::GetCursor(std::int32_t layer) {
    auto found = layers_.find(layer);
    return found == layers_.end() ? SCursorDesc{} : found->second;
}

// False means there is no back end or the current layer had to fall back to the arrow. A layer
// below the current one reports true untried, since its picture is not loaded until it becomes
// current.
bool CCursor::SetCursor(const SCursorDesc& description) {
    if (!backEnd_)
        return false;
    if (description.name.empty()) {
        RemoveLayer(description.layer);
        return true;
    }
    SCursorDesc& stored = layers_[description.layer];
    // The preset is applied to the stored copy, so a hot spot given by the caller is replaced when
    // the active preset knows the name.
    stored = description;
    ApplyPresetToDescription(stored);
    return IsCurrentLayer(description.layer) ? ApplyCurrentCursor() : true;
}

bool CCursor::SetCursor(std::int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                        float rotation) {
    SCursorDesc description;
    description.layer = layer;
    description.name = name;
    description.scale = scale;
    description.hotSpot = hotSpot;
    // Type 0 makes ComputeHotSpot keep the given point as it is.
    description.hotSpotType = 0;
    description.rotation = rotation;
    return SetCursor(description);
}

bool CCursor::SetCursor(std::int32_t layer, const std::string& name, const vec2& scale) {
    SCursorDesc description;
    description.layer = layer;
    description.name = name;
    description.scale = scale;
    description.hotSpot = vec2{0.0f, 0.0f};
    // Type 1 makes ComputeHotSpot return (0, 0).
    description.hotSpotType = 1;
    return SetCursor(description);
}

bool CCursor::SetCursor(std::int32_t layer, const std::string& name) {
    return SetCursor(layer, name, vec2{1.0f, 1.0f});
}

// A type out of range becomes the name "Unknown", which is then handled like any name that is not
// in the table.
bool CCursor::SetCursorType(std::int32_t layer, std::int32_t type) {
    return SetCursor(layer, GetCursorTypeName(type));
}

// The first live preset keeps the slot and later offers are ignored until it is destroyed. The
// display is refreshed only when the filled slot is the one in use.
void CCursor::OfferPreset(std::weak_ptr<CCursorPreset>& slot, const std::shared_ptr<CCursorPreset>& preset,
                          bool custom) {
    if (!backEnd_ || slot.lock())
        return;
    slot = preset;
    if (custom == useCustomPresets_) {
        ApplyPresets();
        ApplyCurrentCursor();
    }
}

void CCursor::RegisterPreset(const std::shared_ptr<CCursorPreset>& preset) { OfferPreset(normalPreset_, preset, false); }

void CCursor::RegisterCustomPreset(const std::shared_ptr<CCursorPreset>& preset) {
    OfferPreset(customPreset_, preset, true);
}

void CCursor::SetCursorObject(const std::shared_ptr<CCursorObject>& object) {
    if (!backEnd_)
        return;
    // Must be assigned before the reapply: ApplyCurrentCursor calls back here with null for a
    // hidden object, and the emptied pointer is what ends that recursion.
    cursorObject_ = object;
    ApplyPresets();
    ApplyCurrentCursor();
}

std::string CCursor::GetCursorImage(const std::string& name, bool custom) {
    if (name.empty())
        return std::string();
    const std::shared_ptr<CCursorPreset> preset = (custom ? customPreset_ : normalPreset_).lock();
    if (!preset)
        return std::string();
    const std::int32_t type = GetCursorTypeByName(name);
    // A name that is no cursor type is taken to be a picture already and returned unchanged.
    return type < kCursorTypeCount ? preset->GetEntry(type).picture : name;
}

vec2 CCursor::GetCursorSize() {
    if (!backEnd_)
        return vec2{};
    if (GetCurrentLayerRecord().displayMode == CursorModeDrawn) {
        const std::shared_ptr<CCursorObject> object = cursorObject_.lock();
        return object ? object->GetPictureSize() : vec2{};
    }
    return backEnd_->GetCursorSize();
}

void CCursor::SetUseCustomPresets(bool use) {
    useCustomPresets_ = use;
    ApplyPresets();
    ApplyCurrentCursor();
}

void CCursor::RefreshSystemCursor() {
    if (backEnd_ && GetCurrentLayerRecord().displayMode != CursorModeDrawn)
        backEnd_->ApplyClassCursor();
}

// Also true while the back end shows a loaded picture, not just for the arrow.
bool CCursor::IsSystemCursor() { return GetCurrentLayerRecord().displayMode != CursorModeDrawn; }

void CCursor::ForwardBackEndNotice() {
    if (backEnd_)
        backEnd_->ReservedNotice();
}

std::int32_t CCursor::ForwardBackEndQuery() { return backEnd_ ? backEnd_->ReservedQuery() : 0; }

SCursorDesc& CCursor::GetCurrentLayerRecord() {
    // With no layers, a record at -1 is made so that callers get a valid reference. Any layer
    // numbered 0 or more ranks above it.
    if (layers_.empty())
        ApplyPresetToDescription(layers_[-1]);
    return layers_.rbegin()->second;
}

std::shared_ptr<CCursorPreset> CCursor::ActivePreset() const {
    return (useCustomPresets_ ? customPreset_ : normalPreset_).lock();
}

void CCursor::ApplyPresetToDescription(SCursorDesc& description) {
    const std::shared_ptr<CCursorPreset> preset = ActivePreset();
    const std::int32_t type = GetCursorTypeByName(description.name);
    if (preset && type < kCursorTypeCount) {
        const SCursorPresetEntry& entry = preset->GetEntry(type);
        description.presetImage = entry.picture;
        description.hotSpot = entry.hotSpot;
        description.hotSpotType = entry.hotSpotType;
        description.hintContextOffset = entry.hintContextOffset;
    }
    // Types 2..17 are worked out from the picture size and not from the previous hot spot, so
    // applying presets repeatedly does not shift the point.
    description.hotSpot = ComputeHotSpot(description);
}

void CCursor::ApplyPresets() {
    for (auto& [layer, description] : layers_)
        ApplyPresetToDescription(description);
}

vec2 CCursor::ComputeHotSpot(const SCursorDesc& description) {
    const std::int32_t type = description.hotSpotType;
    if (type == 1)
        return vec2{0.0f, 0.0f};
    if (type < 2 || type > 17)
        return description.hotSpot;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core ? core->GetRenderer() : nullptr;
    int width = 0;
    int height = 0;
    // Without a renderer or a known picture size the fractions cannot be turned into pixels, so
    // the stored point stays.
    if (!renderer || !renderer->GetImageSize(description.presetImage, width, height))
        return description.hotSpot;
    vec2 hotSpot = description.hotSpot;
    ApplyHotSpotType(type, static_cast<float>(width), static_cast<float>(height), hotSpot);
    return hotSpot;
}

// The result is passed through: true when the arrow was asked for, false when it stands in for a
// picture that failed. The back end is used unchecked, so callers must have tested it.
bool CCursor::ShowArrow(SCursorDesc& description, bool result) {
    backEnd_->SetSystemCursorInUse(true);
    backEnd_->ResetToArrow();
    description.displayMode = CursorModeSystem;
    ApplyVisibility();
    return result;
}

bool CCursor::ApplyCurrentCursor() {
    if (!backEnd_)
        return false;
    // A hidden cursor object is let go: it can show nothing.
    if (const std::shared_ptr<CCursorObject> object = cursorObject_.lock(); object && !object->IsVisibleLocal())
        SetCursorObject(nullptr);
    SCursorDesc& description = GetCurrentLayerRecord();
    if (IsSystemName(description.name))
        return ShowArrow(description, true);
    // The back end is tried only for an unscaled, unrotated picture. A scale of 2 or any rotation
    // goes straight to the drawn object, as does a picture the back end fails to load.
    if (description.scale.x == 1.0f && description.scale.y == 1.0f && description.rotation == 0.0f &&
        backEnd_->LoadCursor(description)) {
        description.displayMode = CursorModeBackEnd;
        ApplyVisibility();
        return true;
    }
    if (const std::shared_ptr<CCursorObject> object = cursorObject_.lock()) {
        // The preset's picture wins; without one the cursor name itself serves as the picture
        // name.
        const std::string& picture = description.presetImage.empty() ? description.name : description.presetImage;
        if (object->SetCursorImage(picture, description.hotSpot, description.scale, description.rotation,
                                   description.colour)) {
            description.displayMode = CursorModeDrawn;
            ApplyVisibility();
            return true;
        }
    }
    return ShowArrow(description, false);
}

void CCursor::ApplyVisibility() {
    if (!backEnd_)
        return;
    const SCursorDesc& description = GetCurrentLayerRecord();
    const std::shared_ptr<CCursorObject> object = cursorObject_.lock();
    if (description.displayMode == CursorModeDrawn) {
        // The back end's pointer is hidden in this mode even if the drawn object is gone, so two
        // pointers never show together.
        backEnd_->Hide();
        // While streaming, the plain pointers stay hidden.
        const bool plain = description.name == "Default" || description.name == "Pointer";
        // The layer's flag and the global one must both be set. While streaming, "Default" stays
        // hidden but "Hand" is still drawn.
        if (object)
            object->SetCursorVisible(description.visible && visible_ && (!plain || !streaming_));
        return;
    }
    if (description.visible && visible_)
        backEnd_->Show();
    else
        backEnd_->Hide();
    // Hides a picture left from an earlier drawn mode, which would otherwise stay beside the back
    // end's pointer.
    if (object)
        object->SetCursorVisible(false);
}

void CCursor::UpdateAnimation(float seconds) {
    if (backEnd_ && GetCurrentLayerRecord().displayMode == CursorModeBackEnd)
        backEnd_->Animate(seconds);
}

void CCursor::ReapplyIfReady() {
    if (backEnd_)
        ApplyCurrentCursor();
}

// Leaves the layer and global flags alone, so the next ApplyVisibility may show the object again.
void CCursor::HideDrawnCursor() {
    if (!backEnd_)
        return;
    if (const std::shared_ptr<CCursorObject> object = cursorObject_.lock())
        object->SetCursorVisible(false);
}

} // namespace Velto
