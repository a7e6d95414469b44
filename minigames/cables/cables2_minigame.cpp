/*
 * Builds the slot cable board during loading and judges it in play. OnLoaded gathers links and
 * sockets and, while needInit_ is set, has BuildBoardOnce make plugs and ropes, pair the sockets
 * and part cables that came out joined by chance; the first OnEnter then lets the ropes settle. In
 * play, picks and drops are passed in here and re-check the links they touch, and CheckSolved
 * finishes the puzzle once each link's CheckLink holds. The order of links_ matters: its first
 * entries are the cables hidden at set-up and shown by BuildBoard. CheckLink runs events as well
 * as answering, so an added call can have effects.
 */
#include "minigames/cables/cables2_minigame.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/widgets_input_manager.h"
#include "minigames/cables/cable_services.h"
#include "minigames/cables/cables2_connector.h"
#include "minigames/cables/cables2_link.h"
#include "minigames/cables/cables2_slot.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cstdio>

namespace Velto {

VELTO_RTTI_CLASS(CCables2Minigame, CBaseMinigame, "CCables2Minigame", 0);

namespace {

// Registers the field and finds it again in OnLoaded, so both uses must share one name.
constexpr const char* kSlotLinksGroup = "Links";
constexpr const char* kSlotConnectorsRoot = "CONNECTORS_ROOT";

std::int32_t& SlotConnectorCounter() {
    // One counter for the whole process, not one per puzzle, so plug numbers run on from board to
    // board.
    static std::int32_t counter = 0;
    return counter;
}

void CollectSlotsDepthFirst(const std::shared_ptr<CHierarchyObject>& object,
                            std::vector<std::shared_ptr<CCables2MGSlot>>& out) {
    if (!object)
        return;
    // A socket goes in before those below it, and the starting object is tested too. This order
    // becomes the candidate order in PlaceConnectorInRandomSlot, so changing it changes which
    // socket a given random draw picks.
    if (std::shared_ptr<CCables2MGSlot> slot = DynamicCast<CCables2MGSlot>(object))
        out.push_back(std::move(slot));
    for (CHierarchyObject* child : object->GetChildren())
        if (child != nullptr)
            CollectSlotsDepthFirst(DynamicCast<CHierarchyObject>(child->GetSelf()), out);
}

} // namespace

void CCables2Minigame::ResetConnectorCounterForTests() { SlotConnectorCounter() = 0; }

bool CCables2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCables2Minigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CCables2MGConnector>("", "Reference Connector", VELTO_FIELD_OFFSET(C, referenceConnector_)),
        0);
    add(SetFieldSecondText(CreateStringField("", "Cord texture", VELTO_FIELD_OFFSET(C, cordTexture_)), "Texture Name"),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Cord Additive Texture", VELTO_FIELD_OFFSET(C, cordAdditiveTexture_)),
                           "Texture Name"),
        kFieldFlagFileName);
    // This is the rope's thickness: CreateCord passes it to SetHeight. The "Width" among the
    // "Coords Params" is the length it starts with.
    add(CreateFloatField("", "Cord Width", VELTO_FIELD_OFFSET(C, cordWidth_)), 0);
    add(CreateIntField("", "Missing Cables Count", VELTO_FIELD_OFFSET(C, missingCables_)), 0);
    add(CreateBoolField("", "Require Cable Match", VELTO_FIELD_OFFSET(C, requireCableMatch_)), 0);
    add(CreateBoolField("", "Lock Correct", VELTO_FIELD_OFFSET(C, lockCorrect_)), 0);
    add(CreateFloatField("", "Min Cord Fade ", VELTO_FIELD_OFFSET(C, minCordFade_)), 0);
    add(CreateFloatField("", "Max Cord Fade ", VELTO_FIELD_OFFSET(C, maxCordFade_)), 0);
    add(CreateFloatField("", "Cord Fade Frequency", VELTO_FIELD_OFFSET(C, cordFadeFrequency_)), 0);
    add(CreateBoolField("", "Allow Touch Grab", VELTO_FIELD_OFFSET(C, allowTouchGrab_)), 0);
    add(CreateBoolField("", "Auto Finish", VELTO_FIELD_OFFSET(C, autoFinish_)), 0);
    add(CreateIntField("", "Locked Connector Cursor", VELTO_FIELD_OFFSET(C, lockedCursor_)), kFieldFlag40);
    CClassTypeInfo::BeginGroup("Coords Params");
    add(CreateIntField("Coords Params", "Width", VELTO_FIELD_OFFSET(C, cordLength_)), 0);
    add(CreateIntField("Coords Params", "JointsCount", VELTO_FIELD_OFFSET(C, joints_)), 0);
    add(CreateIntField("Coords Params", "Iterations", VELTO_FIELD_OFFSET(C, iterations_)), 0);
    add(CreateIntField("Coords Params", "CorectLevels", VELTO_FIELD_OFFSET(C, levels_)), 0);
    add(CreateFloatField("Coords Params", "Force", VELTO_FIELD_OFFSET(C, force_)), 0);
    add(CreateBoolField("Coords Params", "Use new Physics", VELTO_FIELD_OFFSET(C, newPhysics_)), 0);
    CClassTypeInfo::BeginGroup("");
    // Bound to no member: OnLoaded reads the group's objects through this field and copies the
    // links among them to links_.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kSlotLinksGroup)),
                                       kFieldFlagEditorKind1),
                       FindClassListProvider("CCables2MGLink")) != nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CParticleEffect2D>(
                                 "", "Correct Connector FX", VELTO_FIELD_OFFSET(C, correctFx_))),
                             "Target ParticleEffect to be played when connector is put in the right place.") !=
             nullptr &&
         ok;
    add(CreateBoolField("", "Need Init", VELTO_FIELD_OFFSET(C, needInit_)), kFieldFlagReported);
    for (const char* event : {"OnCablePick", "OnBlockedPick", "OnCableDrop"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CCables2Minigame::CCables2Minigame() = default;
CCables2Minigame::~CCables2Minigame() = default;

bool CCables2Minigame::IsEditor() const {
    // An object without a hierarchy counts as not being in the editor.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

void CCables2Minigame::Destroy() {
    CBaseMinigame::Destroy();
    // Both lists hold shared pointers, so links and sockets would be kept alive by the puzzle
    // until they are cleared.
    links_.clear();
    slots_.clear();
}

// Set-up.

void CCables2Minigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // In the editor the scene stays as it was laid out: no plugs or ropes are made and nothing is
    // shuffled.
    if (IsEditor())
        return;
    // Emptied first, so that loading again doesn't list a link or socket twice.
    links_.clear();
    slots_.clear();
    if (const std::shared_ptr<CHierarchyObjectCollection> group =
            CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kSlotLinksGroup)))
        for (const std::shared_ptr<CHierarchyObject>& member : group->GetObjects())
            if (std::shared_ptr<CCables2MGLink> link = DynamicCast<CCables2MGLink>(member))
                links_.push_back(std::move(link));
    CollectSlotsDepthFirst(DynamicCast<CHierarchyObject>(GetSelf()), slots_);
    // Building needs both lists filled. Clearing the flag afterwards keeps a later OnLoaded from
    // making a second set of plugs and ropes.
    if (needInit_) {
        BuildBoardOnce();
        needInit_ = false;
    }
    // Sets the starting states. BreakSolutions skips the initially connected cables, so their
    // "OnLinkOk" is first run here, after the board is complete.
    for (const std::shared_ptr<CCables2MGLink>& link : links_) {
        if (link->CheckLink())
            if (const std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
                cord->SetAdditiveVisible(true);
        link->UpdateSlotsConnected();
    }
}

void CCables2Minigame::AssignEnds(const std::shared_ptr<CCables2MGLink>& link,
                                  const std::shared_ptr<CCables2MGConnector>& x,
                                  const std::shared_ptr<CCables2MGConnector>& y) {
    // The plug further left becomes A: with x at 300 and y at 120, y is A. When both are level, y
    // is A.
    if (y->GetPositionAbsolute().x > x->GetPositionAbsolute().x)
        link->SetConnectors(x, y);
    else
        link->SetConnectors(y, x);
}

void CCables2Minigame::BuildCable(const std::shared_ptr<CCables2MGLink>& link,
                                  const std::shared_ptr<CHierarchyObject>& root, bool wantFinal, bool lock) {
    const std::shared_ptr<CCables2MGConnector> x = CreateConnector(root);
    const std::shared_ptr<CCables2MGConnector> y = CreateConnector(root);
    for (const std::shared_ptr<CCables2MGConnector>& plug : {x, y}) {
        if (!plug)
            continue;
        // The plugs are placed before AssignEnds, which compares their positions. The first one
        // fills its socket, so the second must find another.
        PlaceConnectorInRandomSlot(plug, link, wantFinal);
        plug->SetLink(link->GetCableColor(), link);
        // Initially connected cables are locked only if "Lock Correct" is on; for the others the
        // plug's own setting is left alone.
        if (lock)
            plug->SetLocked(lockCorrect_);
    }
    // If a plug couldn't be made, the link keeps no ends from here. The rope is still created, but
    // UpdateCord leaves it alone.
    if (x && y)
        AssignEnds(link, x, y);
    CreateCord(link, root);
}

void CCables2Minigame::BuildBoardOnce() {
    const std::shared_ptr<CCables2Minigame> self = DynamicCast<CCables2Minigame>(GetSelf());
    // An existing root is used again; one is created only if the puzzle has none.
    std::shared_ptr<CHierarchyObject> root = FindChild(kSlotConnectorsRoot);
    if (!root)
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            root = hierarchy->NewObjectOfClass(kSlotConnectorsRoot, ClassInfoOf<CHierarchyObject>(),
                                               DynamicCast<CHierarchyObject>(GetSelf()));
    // A cable needs two sockets: 7 sockets and 5 links give min(3, 5) = 3 cables. Links past that
    // number get no plugs, rope or minigame here.
    const std::size_t n = std::min(slots_.size() / 2, links_.size());
    // Initially connected cables go first, while their own sockets are still free; the random
    // placing below could otherwise fill them.
    for (std::size_t i = 0; i < n; ++i) {
        links_[i]->SetMinigame(self);
        if (links_[i]->IsInitiallyConnected())
            BuildCable(links_[i], root, true, true);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (links_[i]->IsInitiallyConnected())
            continue;
        BuildCable(links_[i], root, false, false);
        // The index counts initially connected links too. With 2 missing cables and link 0
        // initially connected, only link 1 is hidden. BuildBoard shows the same range of indexes
        // again.
        if (static_cast<std::int32_t>(i) < missingCables_)
            links_[i]->SetCableVisible(false);
    }
    for (const std::shared_ptr<CCables2MGLink>& link : links_) {
        link->MoveConnectorsFirst();
        const std::shared_ptr<CCables2MGSlot> a = link->GetFinalSlotA();
        const std::shared_ptr<CCables2MGSlot> b = link->GetFinalSlotB();
        // Paired in both directions, as CheckLink demands. This has to come before BreakSolutions,
        // since no cable passes CheckLink while its sockets are unpaired.
        if (a && b) {
            a->SetLinkedSlot(b);
            b->SetLinkedSlot(a);
        }
        if (const std::shared_ptr<CPhysicsCableObject> cord = link->GetCord()) {
            cord->SetMinFade(minCordFade_);
            cord->SetMaxFade(maxCordFade_);
            cord->SetFadeFreq(cordFadeFrequency_);
            // With equal fade limits, such as 0.5 and 0.5, the additive layer stays off even on an
            // initially connected cable.
            cord->SetAdditiveVisible(link->IsInitiallyConnected() && minCordFade_ != maxCordFade_);
        }
    }
    BreakSolutions();
}

void CCables2Minigame::BreakSolutions() {
    breakSweeps_ = 0;
    // Leaving here also keeps the "% count" below from dividing by zero.
    if (links_.empty())
        return;
    const std::size_t count = links_.size();
    // Sweeps until one finds no cable joined by chance, or the limit is reached. The limit is
    // needed: with one cable and two sockets the plugs can only land in their own pair, and the
    // cable can only draw itself as partner, so no move is possible.
    for (bool found = true; found && breakSweeps_ < kMaxBreakSweeps; ++breakSweeps_) {
        found = false;
        for (const std::shared_ptr<CCables2MGLink>& link : links_) {
            if (link->IsInitiallyConnected() || !link->CheckLink())
                continue;
            // Set before a partner is drawn, so a draw that leads to no move still gets another
            // sweep.
            found = true;
            const std::shared_ptr<CCables2MGLink>& partner = links_[static_cast<std::size_t>(EngineRand()) % count];
            // Drawing the cable itself would change nothing, and an initially connected partner
            // must keep its plugs where they are.
            if (partner == link || partner->IsInitiallyConnected())
                continue;
            const std::shared_ptr<CCables2MGSlot> from = partner->GetFinalSlotA();
            const std::shared_ptr<CCables2MGSlot> to = link->GetFinalSlotA();
            // The move starts at the partner's first own socket, whichever cable's plug is in it,
            // and ends at this cable's first own socket. CheckLink has already stored this cable
            // as joined, so if the move parts it, its next check runs "OnLinkWrong".
            if (from && to && from != to)
                from->MoveConnectorTo(to, true, true);
        }
    }
}

std::shared_ptr<CCables2MGConnector> CCables2Minigame::CreateConnector(const std::shared_ptr<CHierarchyObject>& parent) {
    std::shared_ptr<CCables2MGConnector> plug;
    // With a template set, plugs are clones of it, and a null parent gives no plug at all. The
    // plain connector is made only when there is no template.
    if (const std::shared_ptr<CCables2MGConnector> plugTemplate = referenceConnector_.Lock()) {
        CHierarchy* hierarchy = parent ? parent->GetOwningHierarchy() : nullptr;
        if (hierarchy != nullptr)
            plug = DynamicCast<CCables2MGConnector>(hierarchy->CloneObject(plugTemplate, parent));
    } else if (CHierarchy* hierarchy = GetOwningHierarchy()) {
        plug = DynamicCast<CCables2MGConnector>(
            hierarchy->NewObjectOfClass("Connector", ClassInfoOf<CCables2MGConnector>(), parent));
    }
    if (!plug)
        return nullptr;
    plug->SetMinigame(DynamicCast<CCables2Minigame>(GetSelf()));
    char name[32];
    // Gives Connector000, Connector001 and so on; from 1000 the number just grows longer. The
    // longest int still fits in the 32 bytes.
    std::snprintf(name, sizeof name, "Connector%03d", SlotConnectorCounter()++);
    plug->SetName(name);
    // A clone of a template that has input switched off must still take drags and clicks.
    plug->SetNoInput(false);
    return plug;
}

bool CCables2Minigame::CreateCord(const std::shared_ptr<CCables2MGLink>& link,
                                  const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!link || hierarchy == nullptr)
        return false;
    const std::shared_ptr<CPhysicsCableObject> cord = DynamicCast<CPhysicsCableObject>(
        hierarchy->NewObjectOfClass("Cord", ClassInfoOf<CPhysicsCableObject>(), parent));
    if (!cord)
        return false;
    cord->SetUseNewPhysics(newPhysics_);
    // Only a starting length: UpdateCord replaces it with the distance between the plugs' attach
    // points once the link has both ends.
    cord->SetWidth(static_cast<float>(cordLength_));
    cord->SetHeight(cordWidth_);
    cord->SetTexture(cordTexture_);
    cord->SetAdditiveTexture(cordAdditiveTexture_);
    cord->SetSegmentsCount(joints_);
    cord->SetCorrectIterations(iterations_);
    cord->SetCorrectLevels(levels_);
    cord->LockCordChanges();
    cord->SetForce(force_);
    cord->SetColor(link->GetCableColor());
    // Made during a load, the rope misses its own set-up's "No Input" and would hide the plugs.
    cord->SetNoInput(true);
    // From here the link's UpdateCord and SetCableVisible reach the rope.
    link->SetCord(cord);
    return true;
}

bool CCables2Minigame::PlaceConnectorInRandomSlot(const std::shared_ptr<CCables2MGConnector>& plug,
                                                  const std::shared_ptr<CCables2MGLink>& link, bool wantFinal) {
    if (!plug || !link)
        return false;
    const std::shared_ptr<CCables2MGSlot> finalA = link->GetFinalSlotA();
    const std::shared_ptr<CCables2MGSlot> finalB = link->GetFinalSlotB();
    std::vector<std::shared_ptr<CCables2MGSlot>> candidates;
    // Takes free sockets that are the cable's own when wantFinal is true, or those that aren't
    // when it is false. An end the link leaves unset matches no socket.
    for (const std::shared_ptr<CCables2MGSlot>& slot : slots_)
        if (!slot->GetConnector() && ((slot == finalA || slot == finalB) == wantFinal))
            candidates.push_back(slot);
    // If no socket of the wanted kind is free, any free one will do. A cable can therefore land in
    // its own pair by chance, which is why BreakSolutions runs later.
    if (candidates.empty())
        for (const std::shared_ptr<CCables2MGSlot>& slot : slots_)
            if (!slot->GetConnector())
                candidates.push_back(slot);
    if (candidates.empty())
        return false;
    // The remainder keeps the draw inside the list: 13 with 5 candidates picks index 3. False
    // comes back if the socket doesn't take the plug, as it does when none is free.
    return candidates[static_cast<std::size_t>(EngineRand()) % candidates.size()]->InsertConnector(plug, true);
}

// Play.

void CCables2Minigame::OnEnter() {
    CBaseMinigame::OnEnter();
    // The ropes are settled on the first entry only; a later one leaves them as they are.
    if (!settlePending_)
        return;
    for (const std::shared_ptr<CCables2MGLink>& link : links_)
        if (const std::shared_ptr<CPhysicsCableObject> cord = link->GetCord()) {
            // The rope must lie between its plugs before it is simulated, or it would settle at
            // its starting length and place.
            link->UpdateCord();
            cord->Simulate(kSettleSteps, kSettleStep);
        }
    settlePending_ = false;
}

void CCables2Minigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // A negative count becomes 0 before the cast; -1 as size_t would be huge and make the loop
    // show every cable.
    const std::size_t shown = static_cast<std::size_t>(std::max(missingCables_, 0));
    for (std::size_t i = 0; i < links_.size() && i < shown; ++i)
        links_[i]->SetCableVisible(true);
}

void CCables2Minigame::HandleCablePick(const std::shared_ptr<CCables2MGConnector>&) { RunEventActions("OnCablePick"); }

void CCables2Minigame::UpdateSlotsAround(const std::shared_ptr<CCables2MGSlot>& slot) {
    if (!slot)
        return;
    for (const std::shared_ptr<CCables2MGLink>& link : links_)
        if (link->GetFinalSlotA() == slot || link->GetFinalSlotB() == slot)
            link->UpdateSlotsConnected();
}

void CCables2Minigame::OnConnectorPicked(const std::shared_ptr<CCables2MGConnector>& plug) {
    // A carried plug fails UpdateSlotsConnected, so re-checking the socket it came from lets that
    // link run "OnSlotsDisconnected".
    if (plug)
        UpdateSlotsAround(plug->GetCurSlot());
}

void CCables2Minigame::HandleCableDrop(const std::shared_ptr<CCables2MGConnector>& plug) {
    // The board is judged first, so link and socket events run before "OnCableDrop".
    OnConnectorDropped(plug);
    RunEventActions("OnCableDrop");
}

void CCables2Minigame::OnConnectorDropped(const std::shared_ptr<CCables2MGConnector>& plug) {
    if (!plug)
        return;
    const std::shared_ptr<CCables2MGLink> link = plug->GetLink();
    // This check runs the link's event if its state changed. The one further down reads the state
    // again, and runs another event only if the board changed in between.
    if (link && link->CheckLink()) {
        const std::shared_ptr<CParticleEffect2D> effect = correctFx_.Lock();
        // The effect is a template that isn't played itself. Without a parent to hold the clone,
        // no effect is shown.
        const std::shared_ptr<CHierarchyObject> parent = effect ? effect->GetParent() : nullptr;
        if (const std::shared_ptr<CParticleEffect2D> clone = parent ? CloneParticleEffect2D(parent, effect) : nullptr) {
            const std::int32_t templateIndex = effect->GetIndexInParent(effect.get());
            // Moves the clone back to the template's place among its siblings: from index 6 to
            // index 2 if the template was at 2. The loop also ends when MoveBackward fails.
            while (clone->GetIndexInParent(clone.get()) > templateIndex && clone->MoveBackward()) {
            }
            clone->SetPositionAbsolute(plug->GetPositionAbsolute());
            // Each correct drop makes a new clone, so it has to remove itself or they would pile
            // up.
            clone->SetAutoDelete(true);
            clone->Play();
        }
    }
    if (link && link->CheckLink()) {
        if (lockCorrect_)
            for (const std::shared_ptr<CCables2MGConnector>& end : {link->GetConnectorA(), link->GetConnectorB()})
                if (end)
                    end->SetLocked(true);
        if (const std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
            if (minCordFade_ != maxCordFade_)
                cord->SetAdditiveVisible(true);
    }
    // Covers the socket the plug is in now, even if its own cable isn't joined, since its plug may
    // complete or break another link's pair. The socket it was taken from is handled by
    // OnConnectorPicked.
    UpdateSlotsAround(plug->GetCurSlot());
}

void CCables2Minigame::CheckSolved() {
    bool all = true;
    for (const std::shared_ptr<CCables2MGLink>& link : links_)
        all = link->CheckLink() && all;
    if (all)
        Finish();
}

void CCables2Minigame::Solve() {
    if (!IsInteractive())
        return;
    for (const std::shared_ptr<CCables2MGLink>& link : links_)
        link->CheckLink();
    Finish();
}

void CCables2Minigame::Finish() {
    // The input reset is asked for before the base class finishes the puzzle, and only if it is
    // interactive at that point. Without an input manager that step is skipped.
    if (IsInteractive())
        if (const std::shared_ptr<IWidgetsInputManager> input = CablesInputManager())
            input->RequestReset();
    CBaseMinigame::Finish();
}

} // namespace Velto
