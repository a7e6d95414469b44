/*
 * Drives a shooting gallery in which scripted calls scroll rows of cowboys and mouse clicks shoot
 * at them. The minigame keeps the bullet and cowboy counts, and the pieces reach it by walking up
 * their parents. Input state links the parts: a scroll takes input from the listed cowboys, the
 * landing gives it back to those over the area, and a kill needs it. Clicks spend bullets through
 * the minigame, which then tests for the finish or the lost attempt. ResetShootingArea puts
 * counts, panels, rows and cowboys back together, in that order.
 */
#include "minigames/standalone/shooting_range_minigame.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CShootingArea, CPanel, "CShootingArea", 0);
VELTO_RTTI_CLASS(CCowboyRow, CWidget, "CCowboyRow", 0);
VELTO_RTTI_CLASS(CCowboy, CPanel, "CCowboy", 0);
VELTO_RTTI_CLASS(CShootingRangeMinigame, CBaseMinigame, "CShootingRangeMinigame", 0);

namespace {

// Shared by the counter textures and the custom cursors. The two literals join into one string, so
// the space after "All" has to stay.
constexpr const char* kRangeImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                          "image formats (*.dds *.jpg *.jpeg *.png)";

// The nearest ancestor of the class, never the object itself; the cache is kept while alive.
template <class T>
std::shared_ptr<T> FindOwner(const CHierarchyObject& object, std::weak_ptr<T>& cache) {
    // A live cached owner is returned without a new walk, so moving the object under another
    // parent goes unnoticed until the old owner is gone. The weak pointer keeps a piece from
    // holding its owner alive.
    if (std::shared_ptr<T> cached = cache.lock())
        return cached;
    std::shared_ptr<T> found;
    for (std::shared_ptr<CHierarchyObject> up = object.GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<T>(up);
    // A failed search stores null, so the next call walks up again and can find an owner attached
    // later.
    cache = found;
    return found;
}

void SetRangeCursor(const std::string& name) {
    // Both the core and its cursor may be absent; the request is then dropped.
    IKyve* core = GetMinigamesCore();
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        cursor->SetCursor(CCowboy::kCursorLayer, name);
}

void ShowRangeCursor(const CWidget& piece, std::int32_t kind, const std::string& custom) {
    // Kind 0 means no cursor of its own, even when a custom name is set.
    if (piece.IsNoInput() || kind == 0)
        return;
    SetRangeCursor(custom.empty() ? GetCursorTypeName(kind) : custom);
}

// Whether or not the piece takes input.
void ClearRangeCursor(std::int32_t kind) {
    // A piece can lose its input while the pointer is over it, as a shot cowboy does, so leaving
    // must not depend on input. Kind 0 put nothing on the layer and leaves it alone.
    if (kind != 0)
        SetRangeCursor("");
}

bool AddCursorFields(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t kindOffset,
                     std::uint16_t customOffset) {
    // The offsets are 16 bits wide, so both fields must lie within the first 65535 bytes of their
    // class.
    bool ok = classInfo->AddField(CreateIntField("", "Cursor", kindOffset)) != nullptr;
    // The editor flag after the add, where it chooses the file-name editor.
    ok = ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(CreateStringField("", "Custom Cursor", customOffset),
                                                                kRangeImageFilter)),
                         kFieldFlagFileName) != nullptr &&
         ok;
    return ok;
}

// Appends to the list without clearing it, and visits an object before its children. The search
// goes on below a cowboy, so nested cowboys are found too.
void CollectCowboys(CHierarchyObject& object, std::vector<std::weak_ptr<CCowboy>>& out) {
    if (std::shared_ptr<CCowboy> cowboy = DynamicCast<CCowboy>(object.GetSelf()))
        out.push_back(cowboy);
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectCowboys(*child, out);
}

} // namespace

// The minigame.
bool CShootingRangeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShootingRangeMinigame;
    bool ok = true;
    // The field is added before ok is looked at, so one failure doesn't stop the later fields from
    // being registered, yet the final result stays false.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CCowboyRow>("", "First row reference", VELTO_FIELD_OFFSET(C, firstRow_)));
    add(CreateReferenceField<CCowboyRow>("", "Second row reference", VELTO_FIELD_OFFSET(C, secondRow_)));
    add(CreateReferenceField<CCowboyRow>("", "Third row reference", VELTO_FIELD_OFFSET(C, thirdRow_)));
    add(CreateReferenceField<CShootingArea>("", "Shooting area reference", VELTO_FIELD_OFFSET(C, shootingArea_)));
    add(CreateReferenceVectorField<CPanel>("", "Bullets Panels", VELTO_FIELD_OFFSET(C, bulletPanels_)));
    add(CreateReferenceField<CPanel>("", "Counter Panel", VELTO_FIELD_OFFSET(C, counterPanel_)));
    ApplyFieldFlags(add(SetFieldSecondText(SetFieldDescription(CreateStringListField("", "Counter Textures",
                                                                                     VELTO_FIELD_OFFSET(C, counterTextures_)),
                                                               "Name of the image files to be used as textures."),
                                           kRangeImageFilter)),
                    kFieldFlagFileName);
    add(SetFieldDescription(CreateFloatField("", "Scroll distance", VELTO_FIELD_OFFSET(C, scrollDistance_)),
                            "scroll distance in pixels"));
    add(ApplyFieldFlags(CreateIntField("", "Bullets left", VELTO_FIELD_OFFSET(C, bulletsLeft_)), kFieldFlagReported));
    add(ApplyFieldFlags(CreateIntField("", "Cowboys left", VELTO_FIELD_OFFSET(C, cowboysLeft_)), kFieldFlagReported));
    ok = AddActionGroupField(classInfo, "Events", kNoBulletsEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    // All four methods share one signature, which lets a single list of pairs hold them.
    // AddFunction stands left of the && so that it runs even after an earlier failure.
    for (const auto& [name, function] : {std::pair{"ScrollFirstRow", &C::ScrollFirstRow},
                                         std::pair{"ScrollSecondRow", &C::ScrollSecondRow},
                                         std::pair{"ScrollThirdRow", &C::ScrollThirdRow},
                                         std::pair{"ResetShootingArea", &C::ResetShootingArea}})
        ok = classInfo->AddFunction(MakeFunctionDef(name, function)) != nullptr && ok;
    return ok;
}

CShootingRangeMinigame::CShootingRangeMinigame() = default;
CShootingRangeMinigame::~CShootingRangeMinigame() = default;

// Returns strong references, so the cowboys stay alive while a caller loops over them even if a
// call made in the loop drops one. Entries whose cowboy is gone are skipped but stay in the list.
std::vector<std::shared_ptr<CCowboy>> CShootingRangeMinigame::GetCowboys() const {
    std::vector<std::shared_ptr<CCowboy>> alive;
    for (const std::weak_ptr<CCowboy>& entry : cowboys_)
        if (std::shared_ptr<CCowboy> cowboy = entry.lock())
            alive.push_back(std::move(cowboy));
    return alive;
}

std::shared_ptr<CShootingArea> CShootingRangeMinigame::GetShootingArea() const { return shootingArea_.Lock(); }

void CShootingRangeMinigame::Destroy() {
    cowboys_.clear();
    CBaseMinigame::Destroy();
}

// The activity test sits here so that the call from CountKill is covered as well as the one from
// Solve.
void CShootingRangeMinigame::Finish() {
    if (IsActive())
        CBaseMinigame::Finish();
}

void CShootingRangeMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectCowboys(*this, cowboys_);
}

void CShootingRangeMinigame::BuildBoard() { ResetShootingArea(); }

void CShootingRangeMinigame::Solve() {
    if (IsActive())
        Finish();
}

void CShootingRangeMinigame::Reset() {}

// Passes the same scrollDistance_ that ResetShootingArea later gives to ResetShift; the way home
// is computed from it, so the two must agree.
void CShootingRangeMinigame::ScrollRow(const reference_ptr<CCowboyRow>& row) {
    if (!IsActive())
        return;
    if (const std::shared_ptr<CCowboyRow> resolved = row.Lock())
        resolved->Scroll(scrollDistance_);
}

void CShootingRangeMinigame::ScrollFirstRow() { ScrollRow(firstRow_); }
void CShootingRangeMinigame::ScrollSecondRow() { ScrollRow(secondRow_); }
void CShootingRangeMinigame::ScrollThirdRow() { ScrollRow(thirdRow_); }

// Rows that aren't set or no longer exist count as standing still.
bool CShootingRangeMinigame::IsAnyRowFlying() const {
    for (const reference_ptr<CCowboyRow>* row : {&firstRow_, &secondRow_, &thirdRow_})
        if (const std::shared_ptr<CCowboyRow> resolved = row->Lock(); resolved && resolved->IsFlightActive())
            return true;
    return false;
}

// Panel i stays visible while i is below the count: going from 4 to 3 bullets leaves panels 0 to 2
// and hides panel 3. The signed comparison hides every panel if the count is negative.
void CShootingRangeMinigame::SpendBullet() {
    --bulletsLeft_;
    for (std::size_t i = 0; i < bulletPanels_.size(); ++i)
        if (const std::shared_ptr<CPanel> panel = bulletPanels_[i].Lock())
            panel->SetVisible(static_cast<std::int32_t>(i) < bulletsLeft_);
}

void CShootingRangeMinigame::CheckNoBulletsLeft() {
    // Tests for exactly zero, so a count below zero doesn't fire the event again.
    if (bulletsLeft_ == 0 && cowboysLeft_ > 0)
        RunEventActions(kNoBulletsEvent);
}

void CShootingRangeMinigame::OnShotFired() {
    SpendBullet();
    CheckNoBulletsLeft();
}

// The counter panel is a precondition for counting: without it cowboysLeft_ keeps its value and no
// kill leads to the finish.
void CShootingRangeMinigame::CountKill() {
    const std::shared_ptr<CPanel> counter = counterPanel_.Lock();
    if (!counter)
        return;
    --cowboysLeft_;
    if (cowboysLeft_ == 0)
        Finish();
    // The texture index is the number of cowboys left, so the first kill (9 to 8) shows entry 8
    // and the last one entry 0. This runs after Finish, so the counter still gets its zero
    // picture; a short list leaves the old texture.
    if (cowboysLeft_ >= 0 && static_cast<std::size_t>(cowboysLeft_) < counterTextures_.size())
        counter->SetTexture(counterTextures_[static_cast<std::size_t>(cowboysLeft_)]);
}

// Goes by overlap alone and ignores whether a cowboy was killed, which is why Kill tests killed_
// separately. Without an area, all listed cowboys lose their input.
void CShootingRangeMinigame::UpdateCowboysInArea() {
    const std::shared_ptr<CShootingArea> area = shootingArea_.Lock();
    for (const std::shared_ptr<CCowboy>& cowboy : GetCowboys())
        cowboy->SetNoInput(!(area && cowboy->Intersects(area, false)));
}

void CShootingRangeMinigame::DisableAllCowboys() {
    for (const std::shared_ptr<CCowboy>& cowboy : GetCowboys())
        cowboy->SetNoInput(true);
}

void CShootingRangeMinigame::ResetShootingArea() {
    const std::shared_ptr<CPanel> counter = counterPanel_.Lock();
    // An inactive game or a missing counter panel leaves everything untouched, counts included.
    if (!IsActive() || !counter)
        return;
    bulletsLeft_ = kBullets;
    cowboysLeft_ = kCowboys;
    // Entry 9 stands for the full count, so the list needs at least ten names for it to be shown.
    if (counterTextures_.size() > static_cast<std::size_t>(kCowboys))
        counter->SetTexture(counterTextures_[kCowboys]);
    for (std::size_t i = 0; i < bulletPanels_.size(); ++i)
        if (const std::shared_ptr<CPanel> panel = bulletPanels_[i].Lock())
            panel->SetVisible(static_cast<std::int32_t>(i) < kBullets);
    // Rows go home before the cowboys are handled, because a cowboy's input depends on where its
    // row stands. Unlocking lets a row that was shot at scroll again.
    for (const reference_ptr<CCowboyRow>* row : {&firstRow_, &secondRow_, &thirdRow_}) {
        if (const std::shared_ptr<CCowboyRow> resolved = row->Lock()) {
            resolved->ResetShift(scrollDistance_);
            resolved->SetScrollLocked(false);
        }
    }
    for (const std::shared_ptr<CCowboy>& cowboy : GetCowboys()) {
        cowboy->SetKilled(false);
        cowboy->SetVisible(true);
        cowboy->SetNoInput(false);
    }
    // Needed after the loop, which gave input to every cowboy; this narrows it to those over the
    // area.
    UpdateCowboysInArea();
}

// A row.
bool CCowboyRow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCowboyRow;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(ApplyFieldFlags(CreateIntField("", "Current Shift", VELTO_FIELD_OFFSET(C, currentShift_)),
                                             kFieldFlagReported)) != nullptr &&
         ok;
    ok = classInfo->AddField(ApplyFieldFlags(CreateBoolField("", "Scroll locked", VELTO_FIELD_OFFSET(C, scrollLocked_)),
                                             kFieldFlagReported)) != nullptr &&
         ok;
    return ok;
}

CCowboyRow::CCowboyRow() = default;
CCowboyRow::~CCowboyRow() = default;

std::shared_ptr<CShootingRangeMinigame> CCowboyRow::GetMinigame() { return FindOwner(*this, minigame_); }

void CCowboyRow::Scroll(float distance) {
    // A flight in progress refuses the request rather than queueing it, so the shift and the
    // position can't drift apart.
    if (IsFlightActive())
        return;
    const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame || scrollLocked_)
        return;
    const vec2 from = GetPosition();
    const bool last = currentShift_ == kSteps;
    // With a distance of 400 and a home x of 100, six steps reach -2300; the seventh call adds 6 *
    // 400 and lands on 100 again. The target is relative to the present position, so no home
    // position is stored.
    const vec2 to{from.x + (last ? static_cast<float>(kSteps) * distance : -distance), from.y};
    FlyTo(from, to, last ? kHomeSeconds : kStepSeconds, false, 0);
    // Takes input from the cowboys of all rows, not just this one. OnFlightFinishedHook restores
    // it on landing.
    minigame->DisableAllCowboys();
}

void CCowboyRow::OnFlightFinishedHook() {
    CWidget::OnFlightFinishedHook();
    // The count changes on landing, so during a flight it still names the step the row left. It
    // runs from 0 to 6 and wraps to 0 after the flight home.
    currentShift_ = currentShift_ == kSteps ? 0 : currentShift_ + 1;
    if (const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame())
        minigame->UpdateCowboysInArea();
}

void CCowboyRow::ResetShift(float distance) {
    const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // A running flight lands first, and its end counts its step.
    StopAnimations();
    const vec2 at = GetPosition();
    // Undoes the counted steps: at shift 2 with a distance of 400, a row at x = -700 moves by 800
    // to 100. The shift must be read after the flight has landed, or the last step would be
    // missing.
    SetPosition({at.x + static_cast<float>(currentShift_) * distance, at.y});
    currentShift_ = 0;
    minigame->UpdateCowboysInArea();
}

// A cowboy.
bool CCowboy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCowboy;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddCursorFields(classInfo, VELTO_FIELD_OFFSET(C, cursorKind_), VELTO_FIELD_OFFSET(C, customCursor_));
    ok = classInfo->AddField(CreateReferenceField<CCowboy>("", "Left cowboy", VELTO_FIELD_OFFSET(C, left_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CCowboy>("", "Right cowboy", VELTO_FIELD_OFFSET(C, right_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(
             ApplyFieldFlags(CreateBoolField("", "Killed", VELTO_FIELD_OFFSET(C, killed_)), kFieldFlagReported)) !=
             nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", kKilledEvent) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCowboy::CCowboy() = default;
CCowboy::~CCowboy() = default;

// Sets the links of this cowboy only; the neighbours' own links stay as they are.
void CCowboy::SetLinks(const std::shared_ptr<CCowboy>& left, const std::shared_ptr<CCowboy>& right) {
    left_ = left;
    right_ = right;
}

std::shared_ptr<CShootingRangeMinigame> CCowboy::GetMinigame() { return FindOwner(*this, minigame_); }
std::shared_ptr<CCowboyRow> CCowboy::GetRow() { return FindOwner(*this, row_); }

void CCowboy::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    ShowRangeCursor(*this, cursorKind_, customCursor_);
}

void CCowboy::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    ClearRangeCursor(cursorKind_);
}

void CCowboy::MouseClick(std::int32_t button, const vec2& position) {
    // Holds the cowboy until the method ends, since the base click or the kill event may run
    // actions that drop other references to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    const std::shared_ptr<CCowboyRow> row = GetRow();
    if (!minigame || !minigame->IsActive() || !row || minigame->GetBulletsLeft() <= 0)
        return;
    minigame->SpendBullet();
    // Kill doesn't follow links, so one bullet takes at most three cowboys and nine need at least
    // three hits. Neighbours outside the area have no input and survive.
    Kill();
    if (const std::shared_ptr<CCowboy> left = left_.Lock())
        left->Kill();
    if (const std::shared_ptr<CCowboy> right = right_.Lock())
        right->Kill();
    // Locks the row of the clicked cowboy only, until ResetShootingArea unlocks it.
    row->SetScrollLocked(true);
    // After the kills: a last bullet that takes the last cowboys is no lost attempt.
    minigame->CheckNoBulletsLeft();
}

void CCowboy::Kill() {
    const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    if (!minigame || IsNoInput() || killed_)
        return;
    // Comes before input is taken away and killed_ is set, so the finish and the kill event are
    // triggered while the cowboy still counts as living.
    minigame->CountKill();
    RunEventActions(kKilledEvent);
    SetNoInput(true);
    killed_ = true;
}

// The area.
bool CShootingArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShootingArea;
    CClassTypeInfo::BeginGroup("");
    return AddCursorFields(classInfo, VELTO_FIELD_OFFSET(C, cursorKind_), VELTO_FIELD_OFFSET(C, customCursor_));
}

CShootingArea::CShootingArea() = default;
CShootingArea::~CShootingArea() = default;

std::shared_ptr<CShootingRangeMinigame> CShootingArea::GetMinigame() { return FindOwner(*this, minigame_); }

void CShootingArea::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    ShowRangeCursor(*this, cursorKind_, customCursor_);
}

void CShootingArea::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    ClearRangeCursor(cursorKind_);
}

void CShootingArea::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CShootingRangeMinigame> minigame = GetMinigame();
    // While a row flies the cowboys have been disabled, so a click then costs no bullet and
    // doesn't reach the base class either.
    if (!minigame || !minigame->IsActive() || minigame->IsAnyRowFlying())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    minigame->OnShotFired();
}

} // namespace Velto
