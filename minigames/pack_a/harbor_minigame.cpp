/*
 * Runs a puzzle in which ships sail between linked harbors until each harbor holds the ship it
 * wants. A click or a drag sends a ship to the first free link of its harbor; Update then moves
 * it, and Dock ends the voyage, runs the events and lets the minigame check for a solution. The
 * target harbor names the ship as its current one from departure on, which reserves the place,
 * while the ship keeps its old harbor until it docks. Harbors and ships therefore point at each
 * other, and the two sides differ during a voyage. The minigame holds its harbors weakly and gives
 * them itself, the sounds and the ship speed.
 */
#include "minigames/pack_a/harbor_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CHarborMinigame, CBaseMinigame, "CHarborMinigame", 0);
VELTO_RTTI_CLASS(CHarbor, CPanel, "CHarbor", 0);
VELTO_RTTI_CLASS(CHarborMGShip, CPanel, "CHarborMGShip", 0);

namespace {

constexpr const char* kHarborSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// Used both to register the field and to recognise its edits in OnNotification, so the two cannot
// drift apart.
constexpr const char* kHarborLinksField = "Links";
constexpr float kHarborArrowSide = 5.0f;
constexpr float kHarborArrowHead = 15.0f;

vec2 HarborMinus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 HarborPlus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 HarborScaled(const vec2& a, float s) { return {a.x * s, a.y * s}; }
float HarborDot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
// Works on a copy because Normalize changes the vector in place.
vec2 HarborUnit(const vec2& v) {
    vec2 u = v;
    u.Normalize();
    return u;
}

// The subtree's objects of the class, the root first, then its children in order, each
// before its own children.
template <class T>
void CollectHarborObjects(CHierarchyObject& root, std::vector<std::shared_ptr<T>>& out) {
    if (std::shared_ptr<T> typed = DynamicCast<T>(root.GetSelf()))
        out.push_back(std::move(typed));
    for (CHierarchyObject* child : root.GetChildren())
        if (child != nullptr)
            CollectHarborObjects(*child, out);
}

std::shared_ptr<ICursor> HarborCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

} // namespace

// CHarborMinigame

bool CHarborMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHarborMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands left of && so that a field is still added after an earlier one has
        // failed; ok only remembers the failure.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", "Ship Start Sound", VELTO_FIELD_OFFSET(C, startSound_)),
                           kHarborSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Ship Dock Sound", VELTO_FIELD_OFFSET(C, dockSound_)),
                           kHarborSoundFilter),
        kFieldFlagFileName);
    add(CreateFloatField("", "Ship Speed", VELTO_FIELD_OFFSET(C, shipSpeed_)), 0);
    for (const char* event : {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CHarborMinigame::CHarborMinigame() = default;
CHarborMinigame::~CHarborMinigame() = default;

// Harbors destroyed since the last collection drop out here. The shared pointers keep the rest
// alive while callers loop over them and run events.
std::vector<std::shared_ptr<CHarbor>> CHarborMinigame::GetHarbors() const {
    std::vector<std::shared_ptr<CHarbor>> alive;
    alive.reserve(harbors_.size());
    for (const std::weak_ptr<CHarbor>& entry : harbors_)
        if (std::shared_ptr<CHarbor> harbor = entry.lock())
            alive.push_back(std::move(harbor));
    return alive;
}

// Rebuilds the list from the subtree, so it can be repeated. Until it has run, a harbor has no
// minigame from here to report a docking to or to take a speed from.
void CHarborMinigame::CollectHarbors() {
    std::vector<std::shared_ptr<CHarbor>> found;
    CollectHarborObjects(*this, found);
    harbors_.assign(found.begin(), found.end());
    const std::shared_ptr<CHarborMinigame> self = DynamicCast<CHarborMinigame>(GetSelf());
    for (const std::shared_ptr<CHarbor>& harbor : found) {
        harbor->SetMinigame(self);
        harbor->SetLocked(false);
    }
}

void CHarborMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // A board loaded in play needs its harbors at once. A finished one is left alone, since
    // collecting would unlock its harbors again.
    if (IsActive() && !IsFinished())
        CollectHarbors();
}

void CHarborMinigame::BuildBoard() { CollectHarbors(); }

// A locked harbor offers no free link, so no ship can start from it. Ships already under way are
// not stopped.
void CHarborMinigame::LockHarbors() {
    for (const std::shared_ptr<CHarbor>& harbor : GetHarbors())
        harbor->SetLocked(true);
}

// Called after each docking. A single harbor with a wrong ship, a missing one or one it does not
// want ends the check.
void CHarborMinigame::CheckSolved() {
    const std::vector<std::shared_ptr<CHarbor>> harbors = GetHarbors();
    for (const std::shared_ptr<CHarbor>& harbor : harbors)
        if (!harbor->HasRightShip())
            return;
    // Locks here as well because Finish returns before its own lock when the board is not active.
    LockHarbors();
    Finish();
}

void CHarborMinigame::Finish() {
    if (!IsActive())
        return;
    LockHarbors();
    CBaseMinigame::Finish();
}

void CHarborMinigame::Solve() {
    if (!IsActive())
        return;
    // Keeps the board alive until the end of the method, whatever the finish sets off.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A voyage left running would dock at its old destination after the finish.
    std::vector<std::shared_ptr<CHarborMGShip>> ships;
    CollectHarborObjects(*this, ships);
    for (const std::shared_ptr<CHarborMGShip>& ship : ships)
        ship->StopSailing();
    const std::vector<std::shared_ptr<CHarbor>> harbors = GetHarbors();
    // A harbor keeps its ship only when that ship is placed nowhere else, so no ship is
    // named by two harbors.
    for (const std::shared_ptr<CHarbor>& harbor : harbors) {
        // If harbor A holds the ship that harbor B wants, A is emptied here and B receives it in
        // the next loop. A ship that no harbor wants may stay where it is. AssignCurrentShip is
        // used so that no leave events run.
        const std::shared_ptr<CHarborMGShip> ship = harbor->GetCurrentShip();
        if (!ship)
            continue;
        for (const std::shared_ptr<CHarbor>& other : harbors)
            if (other->GetDestShip() == ship && other != harbor) {
                harbor->AssignCurrentShip(nullptr);
                break;
            }
    }
    for (const std::shared_ptr<CHarbor>& harbor : harbors)
        harbor->PlaceDestShip();
    // Finishes directly instead of through CheckSolved, so a leftover ship in a harbor that wants
    // none does not block the end.
    Finish();
}

void CHarborMinigame::Reset() {
    if (IsActive())
        CBaseMinigame::Reset();
}

void CHarborMinigame::PlayStartSound() {
    if (!startSound_.empty())
        PlaySound(startSound_);
}

void CHarborMinigame::PlayDockSound() {
    if (!dockSound_.empty())
        PlaySound(dockSound_);
}

// CHarbor

bool CHarbor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHarbor;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CHarbor>("", kHarborLinksField, VELTO_FIELD_OFFSET(C, links_)), 0);
    add(CreateReferenceField<CHarborMGShip>("", "Cur Ship", VELTO_FIELD_OFFSET(C, curShip_)), 0);
    add(CreateReferenceField<CHarborMGShip>("", "Dest Ship", VELTO_FIELD_OFFSET(C, destShip_)), 0);
    add(CreateBoolField("", "HarborLocked", VELTO_FIELD_OFFSET(C, locked_)), kFieldFlagReported);
    for (const char* event : {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked", "OnShipLeave", "OnGoodShipLeave",
                              "OnBadShipLeave"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CHarbor::CHarbor() = default;
CHarbor::~CHarbor() = default;

// The bare change of the reference, without events. SetCurrentShip is the variant that reports a
// ship leaving.
void CHarbor::AssignCurrentShip(const std::shared_ptr<CHarborMGShip>& ship) {
    if (ship)
        curShip_ = ship;
    else
        curShip_ = reference_ptr<CHarborMGShip>();
}

// The order of the links decides: with links to B, C and D, of which only B is taken, the answer
// is C. A harbor that a ship is still sailing to counts as taken, because it already names that
// ship.
std::shared_ptr<CHarbor> CHarbor::FindFreeLink() const {
    if (locked_)
        return nullptr;
    for (const reference_ptr<CHarbor>& link : links_)
        if (std::shared_ptr<CHarbor> harbor = link.Lock(); harbor && !harbor->GetCurrentShip())
            return harbor;
    return nullptr;
}

void CHarbor::SetCurrentShip(const std::shared_ptr<CHarborMGShip>& ship) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CHarborMGShip> current = GetCurrentShip();
    // Only a ship that is really replaced or removed leaves; filling an empty harbor or setting
    // the same ship again runs nothing. The events come before the assignment, so their actions
    // still find the old ship in the harbor.
    if (current && current != ship) {
        RunEventActions("OnShipLeave");
        RunEventActions(GetDestShip() == current ? "OnGoodShipLeave" : "OnBadShipLeave");
    }
    AssignCurrentShip(ship);
}

// Two empty references are equal, so a harbor that wants no ship is right only while it is empty.
bool CHarbor::HasRightShip() const { return GetDestShip() == GetCurrentShip(); }

void CHarbor::OnShipDocked() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Taken before any action runs, so the harbor and the minigame report the same result even if
    // an action moves ships.
    const bool good = HasRightShip();
    RunEventActions("OnShipDocked");
    RunEventActions(good ? "OnGoodShipDocked" : "OnBadShipDocked");
    if (const std::shared_ptr<CHarborMinigame> minigame = GetMinigame()) {
        minigame->RunEventActions("OnShipDocked");
        minigame->RunEventActions(good ? "OnGoodShipDocked" : "OnBadShipDocked");
        // The check follows the docking events of both the harbor and the minigame, so the finish
        // comes after their actions have been started.
        minigame->CheckSolved();
        minigame->PlayDockSound();
    }
}

// Sets both directions of the link and the position at once, with no voyage and no docking events.
// A harbor without a wanted ship is left unchanged.
void CHarbor::PlaceDestShip() {
    const std::shared_ptr<CHarborMGShip> ship = GetDestShip();
    if (!ship)
        return;
    AssignCurrentShip(ship);
    ship->SetCurrentHarbor(DynamicCast<CHarbor>(GetSelf()));
    ship->SetPositionAbsolute(GetPositionAbsolute());
}

void CHarbor::PlayStartSound() {
    if (const std::shared_ptr<CHarborMinigame> minigame = GetMinigame())
        minigame->PlayStartSound();
}

// Removes links to the harbor itself and repeated targets. The first mention keeps its place,
// which matters because FindFreeLink goes by order. For harbor A the list B, A, B, C becomes B, C.
// Links that lock to nothing equal one another, so one of them remains.
void CHarbor::DedupeLinks() {
    for (std::size_t i = 0; i < links_.size();) {
        const std::shared_ptr<CHarbor> target = links_[i].Lock();
        if (target.get() == this) {
            links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
            // The next link has moved into slot i, so i must not advance.
            continue;
        }
        // Runs from the back so that an erase shifts only entries already compared.
        for (std::size_t j = links_.size(); j-- > i + 1;)
            if (links_[j].Lock() == target)
                links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(j));
        ++i;
    }
}

// Makes links mutual: when B is added to A's list, A is added to B's. Only additions are mirrored;
// taking B out of A's list leaves B's list as it is.
void CHarbor::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field || field->GetName() != kHarborLinksField)
        return;
    DedupeLinks();
    // Delivery off: the edits are reported without running this handler again.
    DeliverNotification(field, false);
    const std::shared_ptr<CHarbor> self = DynamicCast<CHarbor>(GetSelf());
    if (!self)
        return;
    // A copy: the linked harbors' lists change, and a harbor may be listed in its own links.
    const std::vector<reference_ptr<CHarbor>> links = links_;
    for (const reference_ptr<CHarbor>& link : links) {
        const std::shared_ptr<CHarbor> other = link.Lock();
        if (!other)
            continue;
        reference_ptr<CHarbor> back;
        back = self;
        // Appended without looking first; if the back link was already there, DedupeLinks drops
        // this later copy and the order stays the same.
        other->links_.push_back(back);
        other->DedupeLinks();
        other->DeliverNotification(field, false);
    }
}

// The harbor's reference decides where a ship stands on entry. A ship that was still on its way
// here is put in place and its voyage ended, without docking events.
void CHarbor::OnEnter() {
    CPanel::OnEnter();
    const std::shared_ptr<CHarborMGShip> ship = GetCurrentShip();
    if (!ship)
        return;
    ship->SetCurrentHarbor(DynamicCast<CHarbor>(GetSelf()));
    ship->SetPositionAbsolute(GetPositionAbsolute());
    ship->StopSailing();
}

void CHarbor::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // Ships do the same, so matching positions put a ship's centre on the harbor's. Loaded objects
    // keep the pivot they have.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CHarbor::Render() {
    CPanel::Render();
    // The link arrows are drawn only in the editor.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || !hierarchy->IsEditorMode())
        return;
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const vec2 from = GetPositionAbsolute();
    for (const reference_ptr<CHarbor>& link : links_) {
        const std::shared_ptr<CHarbor> other = link.Lock();
        if (!other)
            continue;
        const vec2 to = other->GetPositionAbsolute();
        const vec2 u = HarborUnit(HarborMinus(to, from));
        // The arrow is shifted sideways so that the two directions of a mutual link do not
        // overlap. From (0, 0) to (100, 0) the shaft runs at y 5 and the head lines start at (85,
        // 0) and (85, 10), meeting at (100, 5). The opposite arrow runs at y -5.
        const vec2 side = HarborScaled(vec2{-u.y, u.x}, kHarborArrowSide);
        const vec2 tip = HarborPlus(to, side);
        const vec2 back = HarborMinus(to, HarborScaled(u, kHarborArrowHead));
        renderer->AddDebugLine(HarborPlus(from, side), tip, color{0.0f, 1.0f, 0.0f, 1.0f});
        renderer->AddDebugLine(back, tip, color{1.0f, 0.0f, 0.0f, 1.0f});
        renderer->AddDebugLine(HarborPlus(back, HarborScaled(side, 2.0f)), tip, color{1.0f, 0.0f, 0.0f, 1.0f});
    }
}

// CHarborMGShip

bool CHarborMGShip::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHarborMGShip;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHarbor>("", "Current Harbor", VELTO_FIELD_OFFSET(C, currentHarbor_)), kFieldFlagReported);
    add(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)), kFieldFlag40);
    return ok;
}

CHarborMGShip::CHarborMGShip() = default;
CHarborMGShip::~CHarborMGShip() = default;

// Setting the same harbor again returns early, so a notification goes out only for a real change.
// The field is looked up by the name given in RegisterMembers, and the two must stay equal.
void CHarborMGShip::SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor) {
    if (currentHarbor_.Lock() == harbor)
        return;
    if (harbor)
        currentHarbor_ = harbor;
    else
        currentHarbor_ = reference_ptr<CHarbor>();
    PostNotification(GetClassTypeInfo()->FindField("Current Harbor"));
}

// Drops the voyage without docking: the ship stays where it is, no events run, and the target
// harbor still names it. Callers settle the references themselves.
void CHarborMGShip::StopSailing() {
    sailing_ = false;
    destination_.reset();
}

bool CHarborMGShip::CanSail() const {
    const std::shared_ptr<CHarbor> harbor = GetCurrentHarbor();
    return !sailing_ && harbor && harbor->FindFreeLink();
}

// The speed is copied at departure, so a later change of the minigame's value affects only the
// next voyage. Without a minigame the ship keeps its previous speed.
void CHarborMGShip::TakeSpeedFrom(const CHarbor& harbor) {
    if (const std::shared_ptr<CHarborMinigame> minigame = harbor.GetMinigame())
        speed_ = minigame->GetShipSpeed();
}

bool CHarborMGShip::IsAnimating() const { return sailing_ || CPanel::IsAnimating(); }

void CHarborMGShip::Dock(const std::shared_ptr<CHarbor>& harbor) {
    SetPositionAbsolute(harbor->GetPositionAbsolute());
    SetCurrentHarbor(harbor);
    // The voyage is cleared before the harbor reports the docking. An action may send the ship off
    // again, and clearing afterwards would wipe out that new voyage.
    destination_.reset();
    sailing_ = false;
    harbor->OnShipDocked();
}

// Completes a voyage at once instead of abandoning it: the ship jumps to its destination and docks
// with the usual events. If the destination is gone, only the sailing flag is cleared.
void CHarborMGShip::StopAnimations() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::StopAnimations();
    const std::shared_ptr<CHarbor> destination = destination_.lock();
    if (sailing_ && destination)
        Dock(destination);
    sailing_ = false;
}

void CHarborMGShip::Update(float seconds) {
    CPanel::Update(seconds);
    if (!sailing_)
        return;
    const std::shared_ptr<CHarbor> destination = destination_.lock();
    if (!destination)
        return;
    const vec2 d = HarborMinus(destination->GetPositionAbsolute(), GetPositionAbsolute());
    const float step = seconds * speed_;
    // Docking once the rest is shorter than a step prevents overshooting. At speed 200 and 0.05
    // seconds a step is 10: with 7 left the ship docks now, with 25 left it moves on by 10.
    if (d.Length() < step) {
        const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
        Dock(destination);
        return;
    }
    SetPositionAbsolute(HarborPlus(GetPositionAbsolute(), HarborScaled(HarborUnit(d), step)));
}

void CHarborMGShip::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CHarborMGShip::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // Gestures are offered only while a click or drag could start a voyage, so a ship with no free
    // link or in a locked harbor expects none.
    if (!CanSail())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

void CHarborMGShip::MouseClick(std::int32_t button, const vec2&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // A click during this ship's own drag would leave the drag's end a stale target.
    if (button != 0 || sailing_ || dragged_)
        return;
    const std::shared_ptr<CHarbor> harbor = GetCurrentHarbor();
    const std::shared_ptr<CHarbor> target = harbor ? harbor->FindFreeLink() : nullptr;
    if (!target)
        return;
    // The voyage is set up before the old harbor is emptied, because that runs the leave events
    // and their actions should find the ship already sailing.
    destination_ = target;
    sailing_ = true;
    TakeSpeedFrom(*harbor);
    harbor->SetCurrentShip(nullptr);
    harbor->PlayStartSound();
    // Reserves the target for the whole trip, so FindFreeLink no longer offers it to other ships.
    // The ship's own current harbor changes only in Dock.
    target->SetCurrentShip(DynamicCast<CHarborMGShip>(GetSelf()));
}

// Fixes the target for the whole drag but does not reserve it; the harbors are changed in DragEnd.
// The sailing flag stays off, so Update does not move the ship while it is held.
void CHarborMGShip::DragStart(SDragGestureEventInfo& info) {
    if (sailing_ || dragged_)
        return;
    const std::shared_ptr<CHarbor> harbor = GetCurrentHarbor();
    const std::shared_ptr<CHarbor> target = harbor ? harbor->FindFreeLink() : nullptr;
    if (!target)
        return;
    TakeSpeedFrom(*harbor);
    info.offset = vec2{};
    SetGfxParam(info.renderGroup);
    destination_ = target;
    dragged_ = true;
    harbor->PlayStartSound();
}

void CHarborMGShip::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CHarbor> harbor = GetCurrentHarbor();
    const std::shared_ptr<CHarbor> target = destination_.lock();
    if (!dragged_ || sailing_ || !harbor || !target)
        return;
    const vec2 from = harbor->GetPositionAbsolute();
    const vec2 way = HarborMinus(target->GetPositionAbsolute(), from);
    const vec2 u = HarborUnit(way);
    // Projects the pointer onto the line between the two harbors and keeps it between them. From
    // (100, 100) to (300, 100), a pointer at (220, 160) gives along 120 and the point (220, 100);
    // one at x 50 gives -50, clamped to 0, which is the home harbor.
    const float along = std::clamp(HarborDot(HarborMinus(info.position, from), u), 0.0f, way.Length());
    const vec2 point = HarborPlus(from, HarborScaled(u, along));
    info.position = point;
    SetPositionAbsolute(point);
}

void CHarborMGShip::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    SetGfxParam(kRestRenderGroup);
    const bool accepted = dragged_;
    // Cleared before the checks, so a drag that ends without a voyage still leaves the ship ready
    // for the next click or drag.
    dragged_ = false;
    std::shared_ptr<CHarbor> target = destination_.lock();
    if (!accepted || sailing_ || !target)
        return;
    const std::shared_ptr<CHarbor> harbor = GetCurrentHarbor();
    const std::shared_ptr<CHarborMGShip> self = DynamicCast<CHarborMGShip>(GetSelf());
    // Update sails the remaining stretch, onward or back. A return home also ends in Dock, so it
    // runs docking events like any other arrival.
    sailing_ = true;
    if (harbor) {
        const float whole = HarborMinus(target->GetPositionAbsolute(), harbor->GetPositionAbsolute()).Length();
        const float rest = HarborMinus(target->GetPositionAbsolute(), GetPositionAbsolute()).Length();
        // Short of half way, or another ship took the harbor meanwhile: back home.
        const std::shared_ptr<CHarborMGShip> occupant = target->GetCurrentShip();
        // With 200 between the harbors, 120 left gives 0.6 and the ship turns back; 100 left gives
        // exactly 0.5 and it goes on. The test for zero avoids dividing by it when both harbors
        // share a position.
        if ((whole != 0.0f && rest / whole > 0.5f) || (occupant && occupant != self))
            target = harbor;
        destination_ = target;
        // Runs the leave events even when the ship is turning back; the last line of the method
        // then gives the home harbor its ship again.
        harbor->SetCurrentShip(nullptr);
    } else if (const std::shared_ptr<CHarborMGShip> occupant = target->GetCurrentShip(); occupant && occupant != self) {
        // Without a home harbor there is nowhere to return to, so the ship stays where it was
        // dropped.
        StopSailing();
        return;
    }
    target->SetCurrentShip(self);
}

// A cancelled drag is settled like a released one, so a ship at least half way still sails on.
void CHarborMGShip::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CHarborMGShip::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    // Zero means the ship has no cursor of its own. MouseLeave tests the same value, so such a
    // ship does not touch the layer on either event.
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = HarborCursor())
        cursor->SetCursorType(kOverCursorLayer, overCursor_);
}

void CHarborMGShip::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = HarborCursor())
        cursor->SetCursor(kOverCursorLayer, "");
}

} // namespace Velto
