/*
 * Clicking an active gear turns it and the active gears linked to it, and a gear that joins the
 * turn starts its story part, if it has one, rolling to the next picture. The click makes one
 * numbered pass through the links at once; the motion then plays out in the Update of the gears
 * and parts. A gear button toggles its own gear and switches the others on, which changes how far
 * later passes travel. The minigame gathers the story parts at init, checks them on its updates
 * while active, and finishes once they all report correct. A part's start picture number doubles
 * as its current one, so a roll overwrites it.
 */
#include "minigames/pack_a/gears_and_story_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/matrix4.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <atomic>

namespace Velto {

VELTO_RTTI_CLASS(CGearGAS, CPanel, "CGearGAS", 0);
VELTO_RTTI_CLASS(CGearButtonGAS, CButton, "CGearButtonGAS", 0);
VELTO_RTTI_CLASS(CStoryPartGAS, CWidget, "CStoryPartGAS", 0);
VELTO_RTTI_CLASS(CGearsAndStoryMinigame, CBaseMinigame, "CGearsAndStoryMinigame", 0);

namespace {

// Shared by MouseEnter and MouseLeave: leaving has to write the same layer that entering wrote, or
// the gear's cursor would stay.
constexpr std::int32_t kGearCursorLayer = 8;
// These names both register the fields and identify them in OnNotification, so the two uses must
// stay identical for the range correction to run.
constexpr const char* kStartTextureName = "Start texture number";
constexpr const char* kCorrectTextureName = "Correct texture number";

// Returns strong pointers, so the objects stay alive while the caller walks the list. A null
// hierarchy, a missing root or no collection gives an empty list.
template <class T>
std::vector<std::shared_ptr<T>> AllOfClassIn(CHierarchy* hierarchy) {
    std::vector<std::shared_ptr<T>> out;
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> found =
        root ? root->CollectDescendantsOfClass(T::StaticClassInfo()) : nullptr;
    for (std::size_t i = 0; found && i < found->GetCount(); ++i)
        if (const std::shared_ptr<T> object = DynamicCast<T>(found->GetItem(i)))
            out.push_back(object);
    return out;
}

// Adds one image file name field and folds the result into ok, which can go from true to false but
// never back, so one failure survives later successes.
std::shared_ptr<CClassField> AddGearsTexture(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name,
                                             std::uint16_t offset, const char* description, bool& ok) {
    const std::shared_ptr<CClassField> added = classInfo->AddField(
        SetFieldDescription(SetFieldSecondText(CreateStringField("", name, offset), kImageFileFilter), description));
    ok = added != nullptr && ok;
    if (added)
        ApplyFieldFlags(added, kFieldFlagFileName);
    return added;
}

} // namespace

// CGearGAS

bool CGearGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearGAS;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    AddGearsTexture(classInfo, "Active Texture", VELTO_FIELD_OFFSET(C, activeTexture_),
                    "Name of the image file to be used as a texture when gear is active", ok);
    AddGearsTexture(classInfo, "Active and Cursor Over Texture", VELTO_FIELD_OFFSET(C, activeOverTexture_),
                    "Name of the image file to be used as a texture when gear is active and mouse cursor is over it",
                    ok);
    AddGearsTexture(classInfo, "Not Active Texture", VELTO_FIELD_OFFSET(C, inactiveTexture_),
                    "Name of the image file to be used as a texture when gear is not active", ok);
    if (const auto cursor = classInfo->AddField(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_))))
        ApplyFieldFlags(cursor, kFieldFlag40);
    else
        ok = false;
    // AddField stands to the left of && so that it runs even when ok is already false; swapped,
    // one failed field would keep the later ones from being registered.
    ok = classInfo->AddField(SetFieldDescription(CreateFloatField("", "Rotation angle", VELTO_FIELD_OFFSET(C, rotationAngle_)),
                                                 "Rotation angle expressed in degrees")) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceVectorField<CGearGAS>("", "Connected Gears", VELTO_FIELD_OFFSET(C, connectedGears_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceField<CStoryPartGAS>("", "Connected Story Part", VELTO_FIELD_OFFSET(C, storyPart_))) !=
             nullptr &&
         ok;
    if (const auto state = classInfo->AddField(CreateBoolField("", "Active State", VELTO_FIELD_OFFSET(C, activeState_))))
        ApplyFieldFlags(state, kFieldFlagReported);
    else
        ok = false;
    return ok;
}

CGearGAS::CGearGAS() = default;
CGearGAS::~CGearGAS() = default;

void CGearGAS::ShowStateTexture() { SetTexture(activeState_ ? activeTexture_ : inactiveTexture_); }

// Replaces the texture at once, including the cursor-over one if the pointer is on the gear; that
// one returns with the next MouseEnter.
void CGearGAS::SetActiveGear(bool on) {
    activeState_ = on;
    ShowStateTexture();
}

void CGearGAS::OnLoaded() {
    CPanel::OnLoaded();
    // Cleared first, so the panel loads the texture even when the name is unchanged.
    SetTexture(std::string());
    ShowStateTexture();
}

// The cursor-over texture depends on the cursor setting too: a gear whose cursor_ is 0 keeps its
// state texture under the pointer.
void CGearGAS::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (!activeState_ || cursor_ == 0)
        return;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        if (const char* name = GetCursorTypeName(cursor_))
            cursor->SetCursor(kGearCursorLayer, name);
    SetTexture(activeOverTexture_);
}

void CGearGAS::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    // activeState_ is not tested here, because a gear may be switched off while the pointer is on
    // it and its cursor layer must still be reset.
    if (cursor_ != 0) {
        IKyve* core = GetEngineCore();
        if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
            cursor->SetCursor(kGearCursorLayer, std::string());
    }
    ShowStateTexture();
}

void CGearGAS::MouseClick(std::int32_t button, const vec2& position) {
    if (!activeState_)
        return;
    // Holds a reference across the base handler and the turn, so the gear outlives the call even
    // if a handler drops the last other reference.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button == 0 || button == 3)
        Turn();
}

void CGearGAS::Turn() {
    // Each click numbers the gears it reaches: every gear is visited once, so a ring ends even
    // where the gears' angles leave them unmarked.
    static std::atomic<std::uint64_t> turns{0};
    // fetch_add returns the old value, so the first pass is number 1. Relaxed order is enough,
    // since only the uniqueness of the number matters.
    TurnOnce(turns.fetch_add(1, std::memory_order_relaxed) + 1);
}

// Starts this gear's turn and passes it on depth first. An inactive gear or one still turning ends
// the pass along that branch: with A linked to B and B to C, an inactive B leaves C still unless
// another link reaches it.
void CGearGAS::TurnOnce(std::uint64_t turn) {
    if (visitedTurn_ == turn)
        return;
    // Marked before the links are followed, so that a ring such as A to B to A stops when it comes
    // back to A.
    visitedTurn_ = turn;
    if (!activeState_ || remainingTurn_ > 0.0f)
        return;
    // Set in radians, while rotationAngle_ is in degrees. An angle of zero or less leaves nothing
    // for Update to rotate, but the story part and the linked gears are still started.
    remainingTurn_ = rotationAngle_ * kDegreesToRadians;
    // No object died or was relinked since the last turn: the references' answers then still
    // stand unless a reference itself changed, which the live references see. A turn itself
    // destroys and relinks nothing.
    const std::uint64_t epoch = GetLinkEpoch();
    // Must be worked out before the resize below, which would make the sizes equal. With three
    // links and an empty cache, the sizes 3 and 0 differ, so each reference is resolved in full
    // even if the epoch matches.
    const bool known = epoch == liveEpoch_ && liveConnected_.size() == connectedGears_.size();
    liveConnected_.resize(connectedGears_.size());
    liveEpoch_ = epoch;
    // Most gears roll no drum: a null reference answers nothing without asking.
    if (!storyPart_.IsNull())
        if (CStoryPartGAS* part = known ? liveStoryPart_.GetKnownLive(storyPart_) : liveStoryPart_.Get(storyPart_))
            part->StartRoll();
    for (std::size_t i = 0; i < connectedGears_.size(); ++i) {
        CLiveReference<CGearGAS>& live = liveConnected_[i];
        if (CGearGAS* gear = known ? live.GetKnownLive(connectedGears_[i]) : live.Get(connectedGears_[i]))
            gear->TurnOnce(turn);
    }
}

void CGearGAS::Update(float seconds) {
    // The panel's own update is not run: a gear only turns.
    if (!(remainingTurn_ > 0.0f))
        return;
    // The speed is the whole angle per second, so a turn lasts one second whatever its angle: at
    // 90 degrees, a 0.25 s update turns 22.5. The minimum cuts the last step to what is left, so
    // the gear ends on its angle and remainingTurn_ on exactly zero.
    const float step = std::min(rotationAngle_ * kDegreesToRadians * seconds, remainingTurn_);
    remainingTurn_ -= step;
    Rotate(step);
}

// CGearButtonGAS

bool CGearButtonGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGearButtonGAS;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(
               CreateReferenceField<CGearGAS>("", "Connected Gear", VELTO_FIELD_OFFSET(C, connectedGear_))) != nullptr;
}

CGearButtonGAS::CGearButtonGAS() = default;
CGearButtonGAS::~CGearButtonGAS() = default;

void CGearButtonGAS::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CButton::MouseClick(button, position);
    if (button != 0)
        return;
    const std::shared_ptr<CGearGAS> own = connectedGear_.Lock();
    if (!own)
        return;
    // Read before the loop, which switches this gear on along with the rest. If it was active, it
    // ends as the one gear switched off; if it was inactive, all gears end active.
    const bool wasActive = own->IsActiveGear();
    for (const std::shared_ptr<CGearGAS>& gear : AllOfClassIn<CGearGAS>(GetOwningHierarchy()))
        gear->SetActiveGear(true);
    own->SetActiveGear(!wasActive);
}

// CStoryPartGAS

bool CStoryPartGAS::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStoryPartGAS;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    if (const auto mode = classInfo->AddField(
            SetFieldDescription(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)),
                                "The texture will blend with the background using the selected method.")))
        ApplyFieldFlags(mode, kFieldFlag40);
    else
        ok = false;
    ok = classInfo->AddField(SetFieldDescription(
             CreateColorField("", "Image Color", VELTO_FIELD_OFFSET(C, imageColor_)),
             "The color value which the texture pixels will be multiplied by. White skips multiplication.")) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateIntField("", kStartTextureName, VELTO_FIELD_OFFSET(C, startTexture_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateIntField("", kCorrectTextureName, VELTO_FIELD_OFFSET(C, correctTexture_))) !=
             nullptr &&
         ok;
    // The arrays are sized by kPictures but list four entries; raising that constant without
    // adding names here would leave null pointers at the end.
    static const char* const kNames[kPictures] = {"Texture 0", "Texture 1", "Texture 2", "Texture 3"};
    static const char* const kDescriptions[kPictures] = {
        "Name of the image file to be used as a texture for slot 0.",
        "Name of the image file to be used as a texture for slot 1.",
        "Name of the image file to be used as a texture for slot 2.",
        "Name of the image file to be used as a texture for slot 3."};
    // The slots are registered by offset from the first string, slot 2 at first + 2 *
    // sizeof(std::string), which needs textures_ to hold its strings side by side.
    const std::uint16_t first = VELTO_FIELD_OFFSET(C, textures_);
    for (std::int32_t i = 0; i < kPictures; ++i)
        AddGearsTexture(classInfo, kNames[i], static_cast<std::uint16_t>(first + i * sizeof(std::string)),
                        kDescriptions[i], ok);
    return ok;
}

CStoryPartGAS::CStoryPartGAS() = default;
CStoryPartGAS::~CStoryPartGAS() = default;

// Gives an empty name for a number outside the slots, which callers treat like an empty slot. The
// static string keeps the returned reference valid.
const std::string& CStoryPartGAS::TextureOf(std::int32_t picture) const {
    static const std::string kNone;
    return picture >= 0 && picture < kPictures ? textures_[static_cast<std::size_t>(picture)] : kNone;
}

// Splits the widget between two pictures, with t the share still held by the outgoing one. At
// height 200 and t 0.75, the upper image is 150 high and shows v from 0.25 to 1, and the lower
// starts at y 150, is 50 high and shows v from 0 to 0.25. The heights always add up to the full
// one, so the pictures scroll without stretching.
SStoryRollGeometry CStoryPartGAS::RollGeometry(float width, float height, float t) {
    SStoryRollGeometry g;
    g.upperSize = {width, height * t};
    g.upperCoords = {vec2{0.0f, 1.0f - t}, vec2{1.0f, 1.0f - t}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f}};
    g.lowerOffset = {0.0f, height * t};
    g.lowerSize = {width, height * (1.0f - t)};
    g.lowerCoords = {vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 1.0f - t}, vec2{1.0f, 1.0f - t}};
    return g;
}

// Brings one image slot in line with a texture name: an empty name removes the image, an existing
// image only changes its texture, and otherwise one is created. Blend mode, colour, order and
// visibility are set just at creation, so a later call leaves them alone.
void CStoryPartGAS::SetPartImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture) {
    if (texture.empty()) {
        if (image)
            RemoveGfxObject(image);
        image.reset();
        return;
    }
    if (image) {
        image->SetImage(texture);
        return;
    }
    const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
    image = std::dynamic_pointer_cast<IGfxImage2D>(made);
    if (!image) {
        // The created object is not of the needed type, so it is taken out again rather than left
        // behind with no member pointing to it.
        if (made)
            RemoveGfxObject(made);
        return;
    }
    image->SetImage(texture);
    image->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    const color& inherited = GetColorAbsolute();
    // Multiplied channel by channel, so the part's tint and the inherited colour both apply: 0.5
    // under an inherited 0.8 gives 0.4.
    image->SetColor(color{imageColor_.r * inherited.r, imageColor_.g * inherited.g, imageColor_.b * inherited.b,
                          imageColor_.a * inherited.a});
    image->SetSize(GetWidth(), GetHeight());
    image->SetOrder(static_cast<std::uint32_t>(GetLayer() + 1));
    image->SetVisible(IsVisible());
}

void CStoryPartGAS::ShowPicture(std::int32_t picture) {
    SetPartImage(upper_, TextureOf(picture));
    SetPartImage(lower_, TextureOf(picture));
}

void CStoryPartGAS::OnLoaded() {
    CWidget::OnLoaded();
    // A number out of range falls back to 0 here, whereas OnNotification moves it to the nearest
    // valid one: kPictures + 3 becomes 0 on load but kPictures - 1 after a change.
    if (startTexture_ < 0 || startTexture_ >= kPictures)
        startTexture_ = 0;
    if (correctTexture_ < 0 || correctTexture_ >= kPictures)
        correctTexture_ = 0;
    ShowPicture(startTexture_);
}

void CStoryPartGAS::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    if (field->GetName() == kStartTextureName) {
        const std::int32_t clamped = std::clamp(startTexture_, 0, kPictures - 1);
        // Posts again only when the value was corrected. The repeated notification then finds it
        // in range, so the exchange ends there.
        if (clamped != startTexture_) {
            startTexture_ = clamped;
            PostNotification(classInfo->FindField(kStartTextureName));
        }
        ShowPicture(startTexture_);
    } else if (field->GetName() == kCorrectTextureName) {
        const std::int32_t clamped = std::clamp(correctTexture_, 0, kPictures - 1);
        if (clamped != correctTexture_) {
            correctTexture_ = clamped;
            PostNotification(classInfo->FindField(kCorrectTextureName));
        }
    }
}

// Does nothing during a roll, so several gears driving the same part, or quick clicks, neither
// restart the roll nor queue another.
void CStoryPartGAS::StartRoll() {
    if (!(rollTime_ > 0.0f))
        rollTime_ = 1.0f;
}

void CStoryPartGAS::ShowCorrectPicture() {
    // Ends any running roll first; otherwise the next Update would go on rolling away from the
    // correct picture.
    rollTime_ = 0.0f;
    startTexture_ = correctTexture_;
    ShowPicture(correctTexture_);
}

// Advances a roll, with rollTime_ falling from 1 to 0 in seconds and serving directly as the
// geometry's t. The last picture is followed by picture 0.
void CStoryPartGAS::Update(float seconds) {
    CWidget::Update(seconds);
    const std::int32_t current = startTexture_;
    const std::int32_t next = current + 1 >= kPictures ? 0 : current + 1;
    // A roll towards an empty picture waits.
    if (TextureOf(current).empty() || TextureOf(next).empty() || !(rollTime_ > 0.0f))
        return;
    // Taking off at most what is left makes the last step land on exactly zero, which the end test
    // below relies on.
    rollTime_ -= std::min(seconds, rollTime_);
    const float t = rollTime_;
    SetPartImage(upper_, TextureOf(current));
    SetPartImage(lower_, TextureOf(next));
    const SStoryRollGeometry g = RollGeometry(GetWidth(), GetHeight(), t);
    if (upper_) {
        upper_->SetSize(g.upperSize.x, g.upperSize.y);
        upper_->SetTextureCoords(g.upperCoords[0], g.upperCoords[1], g.upperCoords[2], g.upperCoords[3]);
    }
    if (lower_) {
        lower_->SetMatrix(Matrix4::MakeTranslation({g.lowerOffset.x, g.lowerOffset.y, 0.0f}));
        lower_->SetSize(g.lowerSize.x, g.lowerSize.y);
        lower_->SetTextureCoords(g.lowerCoords[0], g.lowerCoords[1], g.lowerCoords[2], g.lowerCoords[3]);
    }
    // At t 0 the lower image already covers the whole widget with the next picture, so only the
    // number has to change. Until then startTexture_ names the outgoing picture, which the
    // following updates still need.
    if (!(t > 0.0f))
        startTexture_ = next;
}

// CGearsAndStoryMinigame

CGearsAndStoryMinigame::CGearsAndStoryMinigame() = default;
CGearsAndStoryMinigame::~CGearsAndStoryMinigame() = default;

void CGearsAndStoryMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // Cleared first, so a repeated init does not list parts twice. The entries are weak and do not
    // keep the parts alive.
    parts_.clear();
    for (const std::shared_ptr<CStoryPartGAS>& part : AllOfClassIn<CStoryPartGAS>(GetOwningHierarchy()))
        parts_.push_back(part);
}

void CGearsAndStoryMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // An empty list is turned away here, since the loop below would find nothing incorrect and
    // finish the game at once.
    if (IsInEditHierarchy() || !IsActive() || parts_.empty())
        return;
    for (const std::weak_ptr<CStoryPartGAS>& entry : parts_) {
        const std::shared_ptr<CStoryPartGAS> part = entry.lock();
        // A part that no longer exists counts as not correct, so it holds back the finish.
        if (!part || !part->IsCorrect())
            return;
    }
    Finish();
}

// Puts the surviving parts on their correct pictures without a roll, then finishes directly
// instead of waiting for Update to find them correct.
void CGearsAndStoryMinigame::Solve() {
    for (const std::weak_ptr<CStoryPartGAS>& entry : parts_)
        if (const std::shared_ptr<CStoryPartGAS> part = entry.lock())
            part->ShowCorrectPicture();
    CBaseMinigame::Finish();
}

void CGearsAndStoryMinigame::Destroy() {
    parts_.clear();
    CBaseMinigame::Destroy();
}

} // namespace Velto
