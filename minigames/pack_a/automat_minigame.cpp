/*
 * Runs a claw machine: a joystick widget turns the place of its dragged knob into direction flags,
 * and the minigame reads them in Update to step the claw from cell to cell of a slanted grid. A
 * step changes the logical cell at once, and the claw widget then glides after it while moving_ is
 * set. A release sets animating_ and runs a chain of scenarios, each of which calls back at its
 * end, until OnClawAnimEnd clears the flag. While either flag is set, new steps and releases are
 * refused. The puzzle is won by grabbing on the target cell and releasing on the drop cell.
 */
#include "minigames/pack_a/automat_minigame.h"

#include "core/saturating_cast.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CAutomatJoystick, CWidget, "CAutomatJoystick", 0);
VELTO_RTTI_CLASS(CAutomatMinigame, CBaseMinigame, "CAutomatMinigame", 0);

namespace {

constexpr float kAutomatPi = 3.1415927f;
constexpr float kAutomatHalfPi = 1.5707964f;
constexpr const char* kAutomatSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kClawDown = "OnClawDown";
constexpr const char* kClawAnimEnd = "OnClawAnimEnd";
constexpr color kAutomatRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr color kAutomatGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr color kAutomatWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr color kAutomatCyan{0.0f, 1.0f, 1.0f, 1.0f};

float AutomatDistance(const vec2& a, const vec2& b) { return vec2{a.x - b.x, a.y - b.y}.Length(); }

// A field's name may carry its group in front, "group.name".
bool FieldNamed(const std::shared_ptr<CClassField>& field, const char* name) {
    if (!field)
        return false;
    // The text after the last dot is compared, so both "Stick Width" and "Look.Stick Width" match
    // "Stick Width".
    const std::string& full = field->GetName();
    const std::size_t dot = full.rfind('.');
    return (dot == std::string::npos ? full : full.substr(dot + 1)) == name;
}

bool InEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void DrawCross(IGfxRenderer& renderer, const vec2& at, const color& value) {
    renderer.AddDebugLine({at.x - 20.0f, at.y - 20.0f}, {at.x + 20.0f, at.y + 20.0f}, value);
    renderer.AddDebugLine({at.x - 20.0f, at.y + 20.0f}, {at.x + 20.0f, at.y - 20.0f}, value);
}

} // namespace

// CAutomatJoystick

bool CAutomatJoystick::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAutomatJoystick;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    const auto texture = [&](const char* name, std::uint16_t offset) {
        add(ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(CreateStringField("", name, offset), kImageFileFilter)),
                            kFieldFlagFileName));
    };
    CClassTypeInfo::BeginGroup("");
    texture("Stick Texture", VELTO_FIELD_OFFSET(C, stickTexture_));
    texture("Knob Texture", VELTO_FIELD_OFFSET(C, knobTexture_));
    add(classInfo->AddField(CreateFloatField("", "Stick Width", VELTO_FIELD_OFFSET(C, stickWidth_))));
    add(classInfo->AddField(CreateFloatField("", "Knob Radius", VELTO_FIELD_OFFSET(C, knobRadius_))));
    return ok;
}

CAutomatJoystick::CAutomatJoystick() = default;
CAutomatJoystick::~CAutomatJoystick() = default;

// Left wins over right and up over down if both flags of an axis are set. Y grows downwards, so up
// is -1, which matches the row numbering used by MoveClaw.
vec2 CAutomatJoystick::GetDirection() const {
    return {left_ ? -1.0f : right_ ? 1.0f : 0.0f, up_ ? -1.0f : down_ ? 1.0f : 0.0f};
}

void CAutomatJoystick::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
    const auto make = [&](std::shared_ptr<IGfxImage2D>& image, const std::string& texture, float width, float height,
                          std::int32_t layer) {
        // An image that already exists is kept, so a repeated call makes no second picture.
        if (image)
            return;
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!image)
            return;
        image->SetImage(texture);
        image->SetBlendMode(GfxBlendNormal);
        image->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        image->SetSize(width, height);
        image->SetCurrentFrame(0);
        image->SetOrder(static_cast<std::uint32_t>(layer));
        image->SetMatrix(Matrix4::Identity());
    };
    // The knob is one layer above the stick and therefore covers its end. Its picture is a square
    // of twice the radius, 40 by 40 for a radius of 20.
    make(stick_, stickTexture_, stickWidth_, kStickLength, layerBase_);
    make(knobImage_, knobTexture_, 2.0f * knobRadius_, 2.0f * knobRadius_, layerBase_ + 1);
}

void CAutomatJoystick::OnLoaded() {
    CWidget::OnLoaded();
    // The centre depends on the widget's size, so it is taken after the base class has loaded.
    // Without this the knob would start elsewhere and drift to the middle during the first
    // updates.
    knob_ = GetCentre();
    ApplyPictures();
}

// The pictures were made before the stored names and sizes were read.
void CAutomatJoystick::ApplyPictures() {
    if (stick_) {
        stick_->SetImage("");
        stick_->SetImage(stickTexture_);
        stick_->SetSize(stickWidth_, kStickLength);
    }
    if (knobImage_) {
        knobImage_->SetImage("");
        knobImage_->SetImage(knobTexture_);
        knobImage_->SetSize(2.0f * knobRadius_, 2.0f * knobRadius_);
    }
}

void CAutomatJoystick::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    for (const char* name : {"Stick Texture", "Knob Texture", "Stick Width", "Knob Radius"})
        if (FieldNamed(field, name))
            ApplyPictures();
}

vec2 CAutomatJoystick::GetCentre() const { return {GetWidth() / 2.0f, GetHeight() / 2.0f}; }

// The farthest the knob's centre may go from the middle: half the shorter side less the knob's
// radius. A 200 by 120 widget with a knob radius of 20 gives min(100, 60) - 20 = 40. The inner max
// keeps the upper bound of the clamp from falling below its lower bound, which std::clamp does not
// allow.
float CAutomatJoystick::GetTravelRadius() const {
    const float extent = std::clamp(GetWidth() / 2.0f, 0.0f, std::max(0.0f, GetHeight() / 2.0f));
    // A knob as large as the widget has no room to travel; taken as 0 so nothing divides by less.
    return std::max(0.0f, extent - knobRadius_);
}

// Builds the stick in steps that apply in the order written: centre its width, shrink its length
// to the knob's distance, turn it, then move it to the widget's centre. With the knob straight
// below, atan2(0, -d) is pi and the sum is a full turn, so the picture keeps its own downward
// direction. With the knob on the centre the scale is 0 and the stick has no length.
Matrix4 CAutomatJoystick::GetStickMatrix() const {
    const vec2 centre = GetCentre();
    const vec2 v{knob_.x - centre.x, knob_.y - centre.y};
    const float angle = std::atan2(v.x, -v.y) + kAutomatPi;
    // The -8 is fixed: it centres the default 16 wide picture, whatever "Stick Width" says.
    Matrix4 matrix = Matrix4::MakeTranslation({-8.0f, 0.0f, 0.0f});
    matrix = Matrix4::Multiply(matrix, Matrix4::MakeScale(1.0f, v.Length() / kStickLength, 1.0f));
    matrix = Matrix4::Multiply(matrix, Matrix4::MakeRotationZ(angle));
    return Matrix4::Multiply(matrix, Matrix4::MakeTranslation({centre.x, centre.y, 0.0f}));
}

void CAutomatJoystick::Update(float seconds) {
    CWidget::Update(seconds);
    if (knobImage_)
        knobImage_->SetMatrix(Matrix4::MakeTranslation({knob_.x - knobRadius_, knob_.y - knobRadius_, 0.0f}));
    if (stick_)
        stick_->SetMatrix(GetStickMatrix());
    const vec2 centre = GetCentre();
    // A knob that is not held returns at a steady speed. With 30 to go and a step of 12 it covers
    // 12/30 of each axis and is then 18 away. The test for being off the centre also keeps the
    // distance below from being zero when it is divided by.
    if (!dragging_ && (knob_.x != centre.x || knob_.y != centre.y)) {
        const float step = kReturnSpeed * seconds;
        const float distance = AutomatDistance(knob_, centre);
        if (step > distance) {
            knob_ = centre;
        } else {
            knob_.x += (centre.x - knob_.x) / distance * step;
            knob_.y += (centre.y - knob_.y) / distance * step;
        }
    }
    // Comes last so that the flags match the knob's final place in this update, whether it was
    // dragged or is on its way back.
    UpdateFlags();
}

// Each flag is set while the knob is nearer than k to the outermost point on its side of the
// travel circle. With no room to travel, k is 0 and no distance is below it, so such a joystick
// gives no direction.
void CAutomatJoystick::UpdateFlags() {
    const vec2 c = GetCentre();
    const float u = GetTravelRadius();
    const float k = kFlagThreshold * u;
    up_ = AutomatDistance(knob_, {c.x, c.y - u}) < k;
    down_ = AutomatDistance(knob_, {c.x, c.y + u}) < k;
    left_ = AutomatDistance(knob_, {c.x - u, c.y}) < k;
    right_ = AutomatDistance(knob_, {c.x + u, c.y}) < k;
}

void CAutomatJoystick::Render() {
    CWidget::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    // Two ids are taken in each pass, one for the stick and one for the knob at layerBase_ + 1;
    // UpdateGfxLayer hands them to the pictures.
    layerBase_ = renderer->NextId();
    renderer->NextId();
    // The marks are an editor's aid.
    if (!InEditor(*this))
        return;
    // The marks take the position as the widget's middle, which fits the centred pivot set in
    // OnCreated. The short bar on each side turns from red to green while that side's flag is set.
    const vec2 p = GetPositionAbsolute();
    const float w = GetWidth() / 2.0f;
    const float h = GetHeight() / 2.0f;
    renderer->AddDebugLine({p.x, p.y - h}, {p.x, p.y + h}, kAutomatGreen);
    renderer->AddDebugLine({p.x - w, p.y}, {p.x + w, p.y}, kAutomatGreen);
    renderer->AddDebugLine({p.x + 10.0f, p.y - h}, {p.x - 10.0f, p.y - h}, up_ ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine({p.x - 10.0f, p.y + h}, {p.x + 10.0f, p.y + h}, down_ ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine({p.x - w, p.y + 10.0f}, {p.x - w, p.y - 10.0f}, left_ ? kAutomatGreen : kAutomatRed);
    renderer->AddDebugLine({p.x + w, p.y - 10.0f}, {p.x + w, p.y + 10.0f}, right_ ? kAutomatGreen : kAutomatRed);
}

void CAutomatJoystick::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    if (stick_)
        stick_->SetOrder(static_cast<std::uint32_t>(layerBase_));
    if (knobImage_)
        knobImage_->SetOrder(static_cast<std::uint32_t>(layerBase_ + 1));
}

void CAutomatJoystick::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

// Gesture positions are in world coordinates, while knob_ and GetCentre use the widget's own, so
// the drag handlers convert before they compare or store a point.
vec2 CAutomatJoystick::ToRectangle(const vec2& point) const { return WorldToLocal(point, true); }

// The press must fall within the knob itself. A drag begun elsewhere on the widget leaves
// dragging_ false, and DragUpdate then ignores it to its end.
void CAutomatJoystick::DragStart(SDragGestureEventInfo& info) {
    dragging_ = AutomatDistance(ToRectangle(info.position), knob_) < knobRadius_;
}

void CAutomatJoystick::DragUpdate(SDragGestureEventInfo& info) {
    if (!dragging_)
        return;
    knob_ = ToRectangle(info.position);
    KeepKnobInside();
}

// Pulls a knob that went too far back onto the travel circle without changing its direction. With
// the centre at (60, 60), a radius of 40 and the pointer at (120, 140), the distance is 100 and
// the knob lands on (84, 92).
void CAutomatJoystick::KeepKnobInside() {
    const vec2 c = GetCentre();
    const float u = GetTravelRadius();
    const float d = AutomatDistance(knob_, c);
    if (u > d)
        return;
    // A knob on the centre stays there: it has no direction to be pushed out along.
    if (d <= 0.0f)
        return;
    knob_ = {c.x + (knob_.x - c.x) / d * u, c.y + (knob_.y - c.y) / d * u};
}

// The knob does not jump home; Update walks it back. A direction can therefore stay set for a
// short time after the release, until the knob leaves that flag's zone.
void CAutomatJoystick::LetGo() { dragging_ = false; }

void CAutomatJoystick::DragEnd(SDragGestureEventInfo&) { LetGo(); }

// A cancelled drag lets go too; otherwise the knob stays held and the claw keeps moving.
void CAutomatJoystick::DragCancel(SDragGestureEventInfo& info) {
    CWidget::DragCancel(info);
    LetGo();
}

// CAutomatMinigame

bool CAutomatMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAutomatMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    const auto angle = [](std::shared_ptr<CClassField> field) { return SetFieldStep(SetFieldPrecision(std::move(field), 1), 1.0f); };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CWidget>("", "Claw Reference", VELTO_FIELD_OFFSET(C, claw_)));
    add(CreateReferenceField<CAutomatJoystick>("", "Joystick Reference", VELTO_FIELD_OFFSET(C, joystick_)));
    add(CreateIntField("", "Horizontal Lines", VELTO_FIELD_OFFSET(C, horizontalLines_)));
    add(CreateIntField("", "Vertical Lines", VELTO_FIELD_OFFSET(C, verticalLines_)));
    add(CreateVec2Field("", "Drop Pos", VELTO_FIELD_OFFSET(C, dropPos_)));
    add(CreateVec2Field("", "Target Pos", VELTO_FIELD_OFFSET(C, targetPos_)));
    add(CreateVec2Field("", "Far Scale", VELTO_FIELD_OFFSET(C, farScale_)));
    add(angle(CreateFloatField("", "Skew Angle 1", VELTO_FIELD_OFFSET(C, skew1_))));
    add(angle(CreateFloatField("", "Skew Angle 2", VELTO_FIELD_OFFSET(C, skew2_))));
    add(CreateReferenceField<CScenario>("", "Claw Release Scenario", VELTO_FIELD_OFFSET(C, releaseScenario_)));
    add(CreateReferenceField<CScenario>("", "Claw Grab Scenario", VELTO_FIELD_OFFSET(C, grabScenario_)));
    add(CreateReferenceField<CScenario>("", "Claw Drop Scenario", VELTO_FIELD_OFFSET(C, dropScenario_)));
    add(SetFieldSecondText(CreateStringField("", "Claw Move Sound", VELTO_FIELD_OFFSET(C, moveSound_)), kAutomatSoundFilter),
        kFieldFlagFileName);
    // These five mirror the running state and carry the reported flag, unlike the settings above.
    add(CreateBoolField("", "Moving", VELTO_FIELD_OFFSET(C, moving_)), kFieldFlagReported);
    add(CreateBoolField("", "Animating", VELTO_FIELD_OFFSET(C, animating_)), kFieldFlagReported);
    add(CreateBoolField("", "Picked", VELTO_FIELD_OFFSET(C, picked_)), kFieldFlagReported);
    add(CreateIntField("", "Claw Pos X", VELTO_FIELD_OFFSET(C, clawX_)), kFieldFlagReported);
    add(CreateIntField("", "Claw Pos Y", VELTO_FIELD_OFFSET(C, clawY_)), kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr && ok;
    // BuildBoard connects the scenario triggers through the same two name constants, so a rename
    // of a callback has to go through the constant to keep both ends together.
    ok = classInfo->AddFunction(MakeFunctionDef(kClawDown, &C::OnClawDown)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kClawAnimEnd, &C::OnClawAnimEnd)) != nullptr && ok;
    for (const char* event : {"OnGrab", "OnDrop", "OnOverTarget"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CAutomatMinigame::CAutomatMinigame() = default;
CAutomatMinigame::~CAutomatMinigame() = default;

// Gives a cell's offset from the minigame's position. 1 / tan(pi/2 - s) equals tan(s), so each
// skew, in radians, shifts a row sideways by its height above the bottom edge, and the bottom row
// does not shift. On a 500 by 300 board with 5 vertical and 3 horizontal lines, cell (2, 1)
// without skew is at (200, 100); with both skews at a tangent of 0.5 it gains 0.5 * 200 and is at
// (300, 100).
vec2 CAutomatMinigame::GridPoint(std::int32_t column, std::int32_t row) const {
    // No lines means no cell size to divide by; the offset is then zero.
    if (horizontalLines_ == 0 || verticalLines_ == 0)
        return {};
    const float width = GetWidth();
    const float height = GetHeight();
    const float rows = static_cast<float>(horizontalLines_);
    const float a = static_cast<float>(column);
    const float y = static_cast<float>(row) * (height / rows);
    const float left = (1.0f / std::tan(kAutomatHalfPi - skew1_)) * (height - y);
    const float right = (1.0f / std::tan(kAutomatHalfPi - skew2_)) * (height - y);
    // The lean's share divides by the row count plus one, not by the columns.
    const float x = a * (width / static_cast<float>(verticalLines_)) + left + (right - left) * a / (rows + 1.0f);
    return {x, y};
}

// Cells are set as vec2 fields but the claw counts in integers, so they are converted before the
// comparison. Render converts them in the same way, so its crosses mark the cells that are tested
// here.
bool CAutomatMinigame::ClawOn(const vec2& cell) const {
    return clawX_ == SaturatingFloatToInt(cell.x) && clawY_ == SaturatingFloatToInt(cell.y);
}

// Puts the claw on its target in one jump, for building, resetting and stopping; the glide is
// Update's work.
void CAutomatMinigame::PlaceClaw() {
    if (const std::shared_ptr<CWidget> claw = claw_.Lock()) {
        const vec2 base = GetPositionAbsolute();
        claw->SetPositionAbsolute({base.x + targetOffset_.x, base.y + targetOffset_.y});
    }
}

void CAutomatMinigame::PlayMoveSound() {
    if (!moveSound_.empty())
        PlaySound(moveSound_);
}

void CAutomatMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    targetOffset_ = GridPoint(clawX_, clawY_);
    PlaceClaw();
    // The callbacks form the chain of a release: the release scenario's end leads to OnClawDown,
    // which plays the grab scenario, and the end of a grab or a drop leads to OnClawAnimEnd.
    // Without these connections animating_ would stay set after the first scenario.
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (const std::shared_ptr<CScenario> scenario = releaseScenario_.Lock())
        scenario->ConnectTriggerOnce("OnEnd", self, kClawDown, false);
    if (const std::shared_ptr<CScenario> scenario = grabScenario_.Lock())
        scenario->ConnectTriggerOnce("OnEnd", self, kClawAnimEnd, false);
    if (const std::shared_ptr<CScenario> scenario = dropScenario_.Lock())
        scenario->ConnectTriggerOnce("OnEnd", self, kClawAnimEnd, false);
}

// Moves the logical cell and leaves the widget to follow. Both ends of the range count, so 5
// vertical lines give columns 0 to 5. A step right from column 5 is clamped back to 5 and returns
// false, which tells the callers to play no sound.
bool CAutomatMinigame::MoveClaw(std::int32_t dx, std::int32_t dy) {
    const std::int32_t column = std::clamp(clawX_ + dx, 0, std::max(0, verticalLines_));
    const std::int32_t row = std::clamp(clawY_ + dy, 0, std::max(0, horizontalLines_));
    if (column == clawX_ && row == clawY_)
        return false;
    clawY_ = row;
    clawX_ = column;
    moving_ = true;
    targetOffset_ = GridPoint(column, row);
    return true;
}

void CAutomatMinigame::ReceiveCustomValue(const std::string& text) {
    if (!IsInteractive())
        return;
    // Handled ahead of the busy test below because ReleaseClaw makes the same test itself.
    if (text == "release") {
        ReleaseClaw();
        return;
    }
    if (moving_ || animating_)
        return;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    if (text == "moveup")
        dy = -1;
    else if (text == "movedown")
        dy = 1;
    else if (text == "moveleft")
        dx = -1;
    else if (text == "moveright")
        dx = 1;
    // An unknown text leaves both steps at 0, so MoveClaw reports no change and the call has no
    // effect.
    if (MoveClaw(dx, dy))
        PlayMoveSound();
}

void CAutomatMinigame::ReleaseClaw() {
    if (moving_ || animating_)
        return;
    // The actions and Finish below can lead to this object's removal; the reference keeps it alive
    // until the method returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Set before a scenario plays or an action runs, so that a step or release asked for from
    // within them is refused.
    animating_ = true;
    if (picked_) {
        const std::shared_ptr<CScenario> drop = dropScenario_.Lock();
        if (drop)
            drop->Play();
        // A carried prize wins on the drop cell alone. Released over another cell it is lost:
        // picked_ is cleared, and the player has to return to the target cell to grab again.
        if (ClawOn(dropPos_)) {
            Finish();
        } else {
            picked_ = false;
            RunEventActions("OnDrop");
        }
        // Without a drop scenario nothing would end the drop, and the claw would stay locked.
        if (!drop)
            OnClawAnimEnd();
        return;
    }
    const std::shared_ptr<CScenario> release = releaseScenario_.Lock();
    if (release)
        release->Play();
    // Runs as the claw sets off, before it is known to have grabbed; "OnGrab" follows from
    // OnClawDown.
    if (ClawOn(targetPos_))
        RunEventActions("OnOverTarget");
    // With no scenario to report its end, the next stage is called directly, so the chain goes on
    // within this same call.
    if (!release)
        OnClawDown();
}

// The second stage of an empty-handed release. The grab scenario plays whether or not anything is
// under the claw; the cell alone decides picked_, and "OnGrab" runs on a catch.
void CAutomatMinigame::OnClawDown() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const std::shared_ptr<CScenario> grab = grabScenario_.Lock();
    if (grab)
        grab->Play();
    picked_ = ClawOn(targetPos_);
    if (picked_)
        RunEventActions("OnGrab");
    if (!grab)
        OnClawAnimEnd();
}

void CAutomatMinigame::OnClawAnimEnd() { animating_ = false; }

void CAutomatMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene || !IsInteractive())
        return;
    const std::shared_ptr<CWidget> claw = claw_.Lock();
    if (!claw)
        return;
    // A new step is accepted once the last glide has ended, so a stick held to one side moves the
    // claw cell after cell. A step accepted here starts its glide in this same update.
    if (const std::shared_ptr<CAutomatJoystick> joystick = joystick_.Lock(); joystick && !moving_) {
        if (animating_)
            return;
        const vec2 direction = joystick->GetDirection();
        // Only a step to another cell whirrs; an idle stick asks for no sound.
        if (MoveClaw(static_cast<std::int32_t>(std::trunc(direction.x)), static_cast<std::int32_t>(std::trunc(direction.y))))
            PlayMoveSound();
    }
    if (!moving_ || animating_ || InEditor(*this))
        return;
    // The claw and the board are both converted to screen coordinates, so the distance and the
    // speed are measured there; the result is converted back before it is stored.
    vec2 c = scene->LocalToScreen(claw->GetPositionAbsolute());
    const vec2 base = scene->LocalToScreen(GetPositionAbsolute());
    const vec2 target{base.x + targetOffset_.x, base.y + targetOffset_.y};
    const float step = kClawSpeed * seconds;
    const float distance = AutomatDistance(c, target);
    // Arrival includes a distance of zero, so the division below is not reached with it. With 50
    // to go and a step of 20, the claw covers 20/50 of each axis.
    if (distance <= step) {
        c = target;
        moving_ = false;
    } else {
        c.x += (target.x - c.x) / distance * step;
        c.y += (target.y - c.y) / distance * step;
    }
    claw->SetPositionAbsolute(scene->ScreenToLocal(c));
    const float height = GetHeight();
    // f is 0 at the board's bottom edge and 1 at its top, so the claw shrinks or grows towards
    // "Far Scale" as it moves away. At 100 below the top of a 300 high board f is 2/3, and a far
    // scale of 0.7 gives 1 - 0.3 * 2/3 = 0.8. A height of zero is divided as 1.
    const float f = (height - (c.y - base.y)) / (height == 0.0f ? 1.0f : height);
    claw->SetScale({1.0f + (farScale_.x - 1.0f) * f, 1.0f + (farScale_.y - 1.0f) * f});
}

void CAutomatMinigame::Render() {
    CBaseMinigame::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr || !InEditor(*this))
        return;
    const vec2 p = GetPositionAbsolute();
    const float width = GetWidth();
    const float height = GetHeight();
    const float t1 = 1.0f / std::tan(kAutomatHalfPi - skew1_);
    const float t2 = 1.0f / std::tan(kAutomatHalfPi - skew2_);
    // The counts are limited here as well, which bounds the number of lines drawn whatever the
    // fields hold. A count of 0 skips its loop before the division.
    const std::int32_t rows = std::clamp(horizontalLines_, 0, kMaxLines);
    const std::int32_t columns = std::clamp(verticalLines_, 0, kMaxLines);
    for (std::int32_t i = 0; rows > 0 && i <= rows; ++i) {
        const float y = static_cast<float>(i) * height / static_cast<float>(rows);
        renderer->AddDebugLine({p.x + t1 * (height - y), p.y + y}, {p.x + width + t2 * (height - y), p.y + y}, kAutomatRed);
    }
    // Each line runs from an even spacing at the bottom to a leaning point at the top. The share
    // blends the two skews, so the first line follows the first skew in full and the last line the
    // second.
    for (std::int32_t i = 0; columns > 0 && i <= columns; ++i) {
        const float share = static_cast<float>(i) / static_cast<float>(columns);
        const float x = p.x + static_cast<float>(i) * width / static_cast<float>(columns);
        renderer->AddDebugLine({x, p.y + height}, {x + t1 * height + (t2 * height - t1 * height) * share, p.y}, kAutomatRed);
    }
    const auto at = [&](const vec2& cell) {
        const vec2 point = GridPoint(SaturatingFloatToInt(cell.x), SaturatingFloatToInt(cell.y));
        return vec2{p.x + point.x, p.y + point.y};
    };
    DrawCross(*renderer, at(targetPos_), kAutomatGreen);
    DrawCross(*renderer, at(dropPos_), kAutomatWhite);
    if (const std::shared_ptr<CWidget> claw = claw_.Lock())
        DrawCross(*renderer, claw->GetPositionAbsolute(), kAutomatCyan);
}

bool CAutomatMinigame::IsAnimating(float& remainingSeconds) const {
    // The time reported for a glide is a fixed value, not worked out from the distance left. A
    // running scenario alone does not count here; that answer is left to the base class.
    if (moving_) {
        remainingSeconds = kBusySeconds;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CAutomatMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    // Without a claw nothing travels; a "Moving" left set would keep the finishing pass
    // asking for ever.
    if (!moving_)
        return;
    // clawX_ and clawY_ already name the destination, so the claw is put there and the glide
    // counts as completed, not undone.
    PlaceClaw();
    moving_ = false;
}

// Returns the claw to cell (0, 0) and drops any prize. Both locks are cleared too, so the player
// can steer again at once.
void CAutomatMinigame::Reset() {
    if (!IsInteractive())
        return;
    picked_ = false;
    moving_ = false;
    animating_ = false;
    clawX_ = 0;
    clawY_ = 0;
    targetOffset_ = GridPoint(0, 0);
    PlaceClaw();
}

// Finishes directly; the claw is not moved and no scenario is played.
void CAutomatMinigame::Solve() {
    if (IsInteractive())
        Finish();
}

// A winning drop and Solve both end here. The guard keeps the base class from finishing a puzzle
// that is no longer interactive.
void CAutomatMinigame::Finish() {
    if (IsInteractive())
        CBaseMinigame::Finish();
}

void CAutomatMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    // The limits are applied after the base class has seen the change. At least one line is kept
    // in each direction because GridPoint would otherwise put all cells on the same point.
    CBaseMinigame::OnNotification(field);
    if (FieldNamed(field, "Horizontal Lines"))
        horizontalLines_ = std::clamp(horizontalLines_, 1, kMaxLines);
    else if (FieldNamed(field, "Vertical Lines"))
        verticalLines_ = std::clamp(verticalLines_, 1, kMaxLines);
}

} // namespace Velto
