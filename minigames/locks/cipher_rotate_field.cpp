/*
 * Runs a symbol wheel drawn with two images: slot 0 holds the current symbol and slot 1 the one
 * after it, kept at zero height while the wheel rests. A click moves the target on by one and
 * starts a turn; Update then shares the height between the two images and, once the time is up,
 * makes the target current, reloads both slots and reports a solved wheel. Solve jumps straight to
 * the solution and reports it as well. Loading clamps the symbol count and wraps both positions
 * before any picture is chosen.
 */
#include "minigames/locks/cipher_rotate_field.h"

#include "core/kyve_interface.h"
#include "core/saturating_cast.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/cursor.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CCipherRotateField, CWidget, "CCipherRotateField", 0);

namespace {

// The same names serve for registration and for firing, so both sides have to change together. The
// first is a trigger, the second an action group.
constexpr const char* kWheelSolved = "OnSolved";
constexpr const char* kWheelCorrectSet = "OnCorrectSymbolSet";

// Null when there is no core, so callers test the result before use.
std::shared_ptr<ICursor> WheelCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// Matches "Texture 0" to "Texture 4": eight characters of prefix and a single digit. Names built
// in RegisterMembers have to keep this form, or a changed picture is not reloaded.
bool IsWheelTextureField(const std::string& name) {
    return name.size() == 9 && name.rfind("Texture ", 0) == 0 && name[8] >= '0' &&
           name[8] < '0' + CCipherRotateField::kMaxSymbols;
}

} // namespace

bool CCipherRotateField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCipherRotateField;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // Only a failed AddField counts against the result; descriptions and flags do not.
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    SetFieldDescription(
        add(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)), kFieldFlag40),
        "The texture will blend with the background using the selected method.");
    SetFieldDescription(add(CreateColorField("", "Image Color", VELTO_FIELD_OFFSET(C, imageColor_))),
                        "The color value which the texture pixels will be multiplied by. White skips multiplication");
    for (std::size_t i = 0; i < kMaxSymbols; ++i) {
        // The strings lie one after another in the array, so slot i is found i string sizes past
        // the first.
        const auto offset = static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(C, textures_) + i * sizeof(std::string));
        const std::string number = std::to_string(i);
        SetFieldDescription(
            SetFieldSecondText(add(CreateStringField("", "Texture " + number, offset), kFieldFlagFileName),
                               kImageFileFilter),
            "Name of the image file to be used as a texture for slot " + number + ".");
    }
    add(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), kFieldFlag40);
    add(CreateIntField("", "Initial position", VELTO_FIELD_OFFSET(C, initial_)));
    add(CreateIntField("", "Solution position", VELTO_FIELD_OFFSET(C, solution_)));
    add(CreateIntField("", "Symbol count", VELTO_FIELD_OFFSET(C, symbolCount_)));
    add(CreateIntField("", "current", VELTO_FIELD_OFFSET(C, current_)), kFieldFlagReported);
    add(CreateIntField("", "target", VELTO_FIELD_OFFSET(C, target_)), kFieldFlagReported);
    add(CreateBoolField("", "Loaded From Save", VELTO_FIELD_OFFSET(C, loadedFromSave_)), kFieldFlagReported);
    add(CreateFloatField("", "Switch time", VELTO_FIELD_OFFSET(C, switchTime_)));
    add(MarkSoundNameField(CreateStringField("", "Switch sound", VELTO_FIELD_OFFSET(C, switchSound_))));
    for (const char* event : {kWheelCorrectSet, "OnWrongSymbolSet"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("Solve", &C::Solve)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kWheelSolved)) != nullptr && ok;
    return ok;
}

CCipherRotateField::CCipherRotateField() = default;
CCipherRotateField::~CCipherRotateField() = default;

void CCipherRotateField::ClampCount() {
    // Five pictures: a count beyond them would read past the table, 0 would loop the wrap.
    if (symbolCount_ < 1)
        symbolCount_ = 1;
    else if (symbolCount_ > kMaxSymbols)
        symbolCount_ = kMaxSymbols;
}

// Clamps a copy of the count rather than the member, so even a count not yet clamped gives an
// index inside textures_. With 4 symbols, index 4 gives 0.
std::int32_t CCipherRotateField::Wrap(std::int64_t index) const {
    const std::int32_t count = symbolCount_ < 1 ? 1 : (symbolCount_ > kMaxSymbols ? kMaxSymbols : symbolCount_);
    return WrapIntoRange(index, count);
}

// The stored solution is wrapped before comparing: with 4 symbols, a solution of 6 is met by
// symbol 2. During a turn current_ is still the symbol being left.
bool CCipherRotateField::IsSolved() const { return current_ == Wrap(solution_); }

color CCipherRotateField::ImageColor() const { return imageColor_.Multiply(GetColorAbsolute()); }

// Loads the pictures for current_ and its successor. With 4 symbols and current_ at 3, slot 0
// shows picture 3 and slot 1 picture 0. An image that already exists only gets a new picture; its
// size and matrix stay as they were.
void CCipherRotateField::RefreshImages() {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        // The sum is made in 64 bits, so it cannot overflow before it is wrapped.
        const std::int32_t symbol = Wrap(std::int64_t{current_} + static_cast<std::int64_t>(i));
        const std::string& name = textures_[static_cast<std::size_t>(symbol)];
        std::shared_ptr<IGfxImage2D>& image = images_[i];
        // A slot without a picture gives up its image, so users of images_ have to allow for null
        // entries.
        if (name.empty()) {
            if (image) {
                RemoveGfxObject(image);
                image.reset();
            }
            continue;
        }
        if (image) {
            image->SetImage(name);
            continue;
        }
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!image)
            continue;
        image->SetImage(name);
        image->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
        image->SetColor(ImageColor());
        // Slot 1 starts with no height, as the next symbol must not show until a turn begins.
        image->SetSize(GetWidth(), i == 0 ? GetHeight() : 0.0f);
        image->SetVisible(IsVisible());
        image->SetMatrix(Matrix4::Identity());
    }
}

void CCipherRotateField::Update(float seconds) {
    CWidget::Update(seconds);
    if (!turning_)
        return;
    elapsed_ += seconds;
    const float width = GetWidth();
    const float height = GetHeight();
    if (elapsed_ <= switchTime_) {
        // With an image missing there is nothing to animate, but elapsed_ has already grown, so
        // the turn still ends on time. The last test keeps the division below from a zero switch
        // time.
        if (!images_[0] || !images_[1] || switchTime_ <= 0.0f)
            return;
        // The two heights always add up to the full one. At height 100 and t 0.25, slot 0 is 75
        // high and slot 1 is 25 high, moved by 75 to start where slot 0 ends.
        const float t = elapsed_ / switchTime_;
        images_[0]->SetSize(width, (1.0f - t) * height);
        images_[1]->SetSize(width, t * height);
        images_[1]->SetMatrix(Matrix4::MakeTranslation(vec3{0.0f, (1.0f - t) * height, 0.0f}));
        return;
    }
    // Holds the wheel until the function returns, as the actions and the trigger below may release
    // it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    turning_ = false;
    elapsed_ = switchTime_;
    if (images_[0])
        images_[0]->SetSize(width, height);
    if (images_[1])
        images_[1]->SetSize(width, 0.0f);
    // The target has to become current before RefreshImages and IsSolved, as both read current_.
    // Slot 0, back at full height, then takes over the symbol that slot 1 has just brought in.
    current_ = target_;
    RefreshImages();
    for (const std::shared_ptr<IGfxImage2D>& image : images_)
        if (image)
            image->SetTextureCoords({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f});
    if (IsSolved()) {
        RunEventActions(kWheelCorrectSet);
        FireTrigger(kWheelSolved);
    }
}

void CCipherRotateField::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The stored solution may lie anywhere in the int range: the wheel shows it on its strip.
    current_ = Wrap(solution_);
    // The target follows, because the next click counts on from target_ and not from current_.
    target_ = current_;
    RefreshImages();
    RunEventActions(kWheelCorrectSet);
    FireTrigger(kWheelSolved);
}

void CCipherRotateField::MouseClick(std::int32_t button, const vec2& position) {
    CWidget::MouseClick(button, position);
    // A click during a turn is dropped, so the running turn keeps its target and its elapsed time.
    if ((button != 0 && button != 3) || turning_)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Runs only when the click turns the wheel away from its solution; going from one wrong symbol
    // to another runs no action. It has to be tested while current_ is still the old symbol.
    if (IsSolved())
        RunEventActions("OnWrongSymbolSet");
    target_ = Wrap(std::int64_t{target_} + 1);
    if (!switchSound_.empty())
        PlaySound(switchSound_);
    turning_ = true;
    elapsed_ = 0.0f;
}

void CCipherRotateField::OnLoaded() {
    CWidget::OnLoaded();
    ClampCount();
    // The initial position counts only on the first load. Once the flag is set, a later load keeps
    // the stored current and target positions.
    if (!loadedFromSave_) {
        current_ = initial_;
        target_ = initial_;
    }
    // A saved symbol beyond the wheel is brought onto it.
    current_ = Wrap(current_);
    target_ = Wrap(target_);
    RefreshImages();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the editor the flag stays unset, so each load there starts from the initial position
    // again. A wheel without a hierarchy counts as being in play.
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        loadedFromSave_ = true;
}

// Brings the images in line with a changed field. The names compared are the registered ones, so
// renaming a field in RegisterMembers means renaming it here too.
void CCipherRotateField::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Width" || name == "Height") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_)
            if (image) {
                image->SetSize(GetWidth(), GetHeight());
                image->SetMatrix(Matrix4::Identity());
            }
    } else if (name == "Alpha Blend Mode") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_)
            if (image)
                image->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    } else if (name == "Image Color") {
        for (const std::shared_ptr<IGfxImage2D>& image : images_)
            if (image)
                image->SetColor(ImageColor());
    } else if (IsWheelTextureField(name)) {
        RefreshImages();
    } else if (name == "Initial position" || name == "Symbol count") {
        ClampCount();
        const CHierarchy* hierarchy = GetOwningHierarchy();
        // Outside the editor a changed initial position or count leaves the symbol shown as it is;
        // only the count is clamped.
        if (hierarchy != nullptr && hierarchy->IsEditorMode()) {
            current_ = Wrap(initial_);
            target_ = current_;
            RefreshImages();
        }
    }
}

void CCipherRotateField::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    const bool visible = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>& image : images_)
        if (image)
            image->SetVisible(visible);
}

void CCipherRotateField::Destroy() {
    for (std::shared_ptr<IGfxImage2D>& image : images_)
        image.reset();
    CWidget::Destroy();
}

void CCipherRotateField::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    // Cursor 0 leaves the cursor layer untouched.
    if (cursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = WheelCursor())
        cursor->SetCursorType(kCursorLayer, cursor_);
}

void CCipherRotateField::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    // The same test as on entering, so a wheel that set no cursor does not change the layer when
    // the mouse leaves.
    if (cursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = WheelCursor())
        cursor->SetCursor(kCursorLayer, "");
}

} // namespace Velto
