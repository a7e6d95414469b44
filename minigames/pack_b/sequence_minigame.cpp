/*
 * Runs a memory game: one list of objects is drawn at random, its animations are played one after
 * another, and the player must click the objects in the same order. BuildBoard picks the list and
 * CollectObjects fills objects_ and scenarios_, which the show, the clicks and the idle test in
 * Update then read. The show is a chain of end triggers, where ShowSequence starts the first
 * scenario and PlayReversed and PlayNext hand over to each other. Clicks only record whether the
 * move was right; Update waits until no scenario plays, then resets, finishes or repeats the show.
 * busy_ marks a show or a rewind in progress and keeps clicks out until Update finds everything at
 * rest.
 */
#include "minigames/pack_b/sequence_minigame.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CSequenceList, CHierarchyObject, "CSequenceList", 0);
VELTO_RTTI_CLASS(CSequenceMinigame, CBaseMinigame, "CSequenceMinigame", 0);

namespace {

constexpr const char* kSequencesGroup = "Sequences";
constexpr const char* kScenarioEnd = "OnEnd";

// Looks at direct children only and takes the first scenario in child order, so a second scenario
// under the same object is never played here. A null object gives null, which lets callers pass
// the result of an expired weak pointer straight in.
std::shared_ptr<CScenario> FirstScenarioOf(const std::shared_ptr<CWidget>& object) {
    if (!object)
        return nullptr;
    for (CHierarchyObject* child : object->GetChildren())
        if (child != nullptr)
            if (std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(child->GetSelf()))
                return scenario;
    return nullptr;
}

} // namespace

// CSequenceList

bool CSequenceList::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSequenceList;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceVectorField<CWidget>("", "Sequence", VELTO_FIELD_OFFSET(C, sequence_))) !=
              nullptr;
    // The call stands before "&& ok", so this field is added even when the previous one failed.
    return classInfo->AddField(CreateIntField("", "Used Count", VELTO_FIELD_OFFSET(C, usedCount_))) != nullptr && ok;
}

CSequenceList::CSequenceList() = default;
CSequenceList::~CSequenceList() = default;

// CSequenceMinigame

bool CSequenceMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSequenceMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // BuildBoard finds the lists through this field by the same constant.
    ok = SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kSequencesGroup)),
                                       kFieldFlagEditorKind1),
                       FindClassListProvider("CSequenceList")) != nullptr &&
         ok;
    add(CreateBoolField("", "Reset State On Interrupt", VELTO_FIELD_OFFSET(C, resetOnInterrupt_)), 0);
    add(CreateBoolField("", "Show Sequence After Reset", VELTO_FIELD_OFFSET(C, showAfterReset_)), 0);
    add(CreateBoolField("", "Rewind Objects After Finish", VELTO_FIELD_OFFSET(C, rewindAfterFinish_)), 0);
    add(CreateFloatField("", "Sequence Show Delay", VELTO_FIELD_OFFSET(C, showDelay_)), 0);
    add(CreateIntField("", "Sequence Step", VELTO_FIELD_OFFSET(C, step_)), kFieldFlagReported);
    add(CreateReferenceField<CSequenceList>("", "Selected Sequence", VELTO_FIELD_OFFSET(C, selected_)),
        kFieldFlagReported);
    // The trigger connections below refer to OnClickObject, PlayNext and PlayReversed by these
    // strings, so a rename has to be made in both places.
    ok = classInfo->AddFunction(MakeFunctionDef("OnClickObject", &C::OnClickObject)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PlayNext", &C::PlayNext)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PlayReversed", &C::PlayReversed)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowSequence", &C::ShowSequence)) != nullptr && ok;
    for (const char* event : {"OnWrongMove", "OnGoodMove", "OnReset"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CSequenceMinigame::CSequenceMinigame() = default;
CSequenceMinigame::~CSequenceMinigame() = default;

// Null means either an index past the end or an object that has since been destroyed, as only weak
// pointers are held.
std::shared_ptr<CWidget> CSequenceMinigame::GetObject(std::size_t index) const {
    return index < objects_.size() ? objects_[index].lock() : nullptr;
}

bool CSequenceMinigame::IsAnyScenarioPlaying() const {
    return std::any_of(scenarios_.begin(), scenarios_.end(), [](const std::weak_ptr<CScenario>& weak) {
        const std::shared_ptr<CScenario> scenario = weak.lock();
        return scenario && scenario->IsPlaying();
    });
}

// Tells whether an interruption should throw away the player's progress. At step 0 there is none
// to lose; otherwise the option decides, or the fast-forward bit in the hierarchy's finish reason,
// which is tested alone so that other bits may be set beside it.
bool CSequenceMinigame::MeetsInterruptRule() const {
    if (step_ == 0)
        return false;
    if (resetOnInterrupt_)
        return true;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && (hierarchy->GetFinishReason() & kFastForwardReason) != 0;
}

bool CSequenceMinigame::HasPendingWork() const { return IsAnyScenarioPlaying() || MeetsInterruptRule(); }

// Progress that an interruption would discard counts as pending work too, even while no scenario
// is playing.
bool CSequenceMinigame::IsAnimating(float& remainingSeconds) const {
    if (HasPendingWork()) {
        remainingSeconds = kPendingPriority;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CSequenceMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (MeetsInterruptRule()) {
        Reset();
        // Reset returns early when the minigame is not active, so the step is cleared here as
        // well; otherwise MeetsInterruptRule would stay true and IsAnimating would go on reporting
        // work.
        step_ = 0;
    }
}

void CSequenceMinigame::SetObjectsNoInput(bool noInput) {
    const std::shared_ptr<CSequenceList> list = selected_.Lock();
    if (!list)
        return;
    for (const reference_ptr<CWidget>& entry : list->GetSequence())
        if (const std::shared_ptr<CWidget> object = entry.Lock())
            object->SetNoInput(noInput);
}

// Appends to both vectors, so callers clear them first. Entries whose object is gone are skipped,
// which closes the gap: with the second of four missing, objects_ holds three and step 1 expects
// the fourth's predecessor, the third entry.
void CSequenceMinigame::CollectObjects() {
    const std::shared_ptr<CSequenceList> list = selected_.Lock();
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!list || !self)
        return;
    for (const reference_ptr<CWidget>& entry : list->GetSequence()) {
        const std::shared_ptr<CWidget> object = entry.Lock();
        if (!object)
            continue;
        // The object's run-time clicks end up bound to this one function alone.
        object->RemoveTrigger("OnClick");
        object->ConnectTrigger("OnClick", self, "OnClickObject", false);
        objects_.push_back(object);
        // Objects without a scenario add nothing here, so a shorter scenarios_ tells BuildBoard
        // that some object cannot be animated.
        if (const std::shared_ptr<CScenario> scenario = FirstScenarioOf(object))
            scenarios_.push_back(scenario);
    }
}

void CSequenceMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // A repeated activation compares clicks with the newly drawn list alone.
    objects_.clear();
    scenarios_.clear();
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kSequencesGroup));
    // The empty check also protects the modulo below from dividing by zero.
    if (!group || group->GetObjects().empty())
        return;
    const std::vector<std::shared_ptr<CHierarchyObject>>& entries = group->GetObjects();
    // The remainder keeps the index in range: a draw of 7 with 3 lists picks index 1.
    const std::size_t index = static_cast<std::size_t>(EngineRand()) % entries.size();
    selected_ = DynamicCast<CSequenceList>(entries[index]);
    if (!selected_.Lock())
        return;
    CollectObjects();
    // Every object animated: the first show, now or after the delay.
    if (scenarios_.size() != objects_.size())
        return;
    // Zero in showCountdown_ means that no show is waiting, so a zero delay has to start the show
    // directly.
    if (showDelay_ == 0.0f)
        ShowSequence();
    else
        showCountdown_ = showDelay_;
}

// Rebuilds the run-time vectors from the list already held in selected_; no new list is drawn, so
// step_ still refers to the same order.
void CSequenceMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    objects_.clear();
    scenarios_.clear();
    CollectObjects();
}

void CSequenceMinigame::ShowSequence() {
    if (!IsActive() || objects_.empty())
        return;
    const std::shared_ptr<CScenario> first = FirstScenarioOf(objects_.front().lock());
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!first || !self)
        return;
    // End triggers left from an earlier show or rewind are dropped first, so that two chains
    // cannot run at once.
    for (const std::weak_ptr<CWidget>& weak : objects_)
        if (const std::shared_ptr<CScenario> scenario = FirstScenarioOf(weak.lock()))
            scenario->RemoveTrigger(kScenarioEnd);
    SetObjectsNoInput(true);
    busy_ = true;
    showPending_ = false;
    first->Stop();
    first->ConnectTriggerOnce(kScenarioEnd, self, "PlayReversed", false);
    first->PlayForward();
}

// Second half of one object's turn: its scenario has ended forwards and now runs back, with
// PlayNext bound to the end of that run. The next scenario must start inside these handlers,
// because an Update that finds nothing playing takes the show as over.
void CSequenceMinigame::PlayReversed(const SEventCallInfo& info) {
    if (!busy_ || !IsActive())
        return;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.sender);
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!scenario || !self)
        return;
    scenario->RemoveTrigger(kScenarioEnd);
    scenario->Stop();
    scenario->ConnectTriggerOnce(kScenarioEnd, self, "PlayNext", false);
    scenario->PlayBackward();
}

void CSequenceMinigame::PlayNext(const SEventCallInfo& info) {
    if (!IsActive() || !busy_)
        return;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.sender);
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!scenario || !self)
        return;
    scenario->RemoveTrigger(kScenarioEnd);
    const std::shared_ptr<CWidget> parent = DynamicCast<CWidget>(scenario->GetParent());
    if (!parent)
        return;
    // The position is found again from the scenario's parent. If the parent is not in objects_, i
    // ends at the size and the check below stops the chain.
    std::size_t i = 0;
    while (i < objects_.size() && objects_[i].lock() != parent)
        ++i;
    const std::size_t next = i + 1;
    const std::shared_ptr<CSequenceList> list = selected_.Lock();
    // The used count is taken as unsigned here, as the show always has done.
    const std::size_t used = list ? static_cast<std::size_t>(static_cast<std::uint32_t>(list->GetUsedCount())) : 0;
    // With five objects and a used count of 3, the chain stops after index 2. Nothing is started,
    // so the next idle Update clears busy_ and gives the objects their input back.
    if (next >= objects_.size() || next >= used)
        return;
    if (const std::shared_ptr<CScenario> following = FirstScenarioOf(objects_[next].lock())) {
        following->ConnectTriggerOnce(kScenarioEnd, self, "PlayReversed", false);
        following->PlayForward();
    }
}

void CSequenceMinigame::OnClickObject(const SEventCallInfo& info) {
    // After a wrong move lastMoveCorrect_ stays false until Reset, so further clicks are ignored
    // while the wrong object's animation plays out.
    if (busy_ || !lastMoveCorrect_ || !IsActive())
        return;
    const std::shared_ptr<CWidget> clicked = DynamicCast<CWidget>(info.sender);
    if (!clicked)
        return;
    const std::shared_ptr<CScenario> scenario = FirstScenarioOf(clicked);
    // A click while the last right click's animation still plays finds no entry: ignored.
    if (step_ < 0 || static_cast<std::size_t>(step_) >= objects_.size())
        return;
    lastMoveCorrect_ = objects_[static_cast<std::size_t>(step_)].lock() == clicked;
    if (lastMoveCorrect_) {
        RunEventActions("OnGoodMove");
        ++step_;
    } else {
        RunEventActions("OnWrongMove");
    }
    // Played for right and wrong clicks alike; Update judges the move only once this has ended.
    if (scenario)
        scenario->PlayForward();
}

void CSequenceMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    if (!IsActive())
        return;
    // With a delay of 1.0 and updates of 0.4 seconds, the third update brings this to about -0.2
    // and starts the show.
    if (showCountdown_ != 0.0f) {
        showCountdown_ -= seconds;
        if (showCountdown_ <= 0.0f) {
            showCountdown_ = 0.0f;
            ShowSequence();
        }
    }
    if (IsAnyScenarioPlaying())
        return;
    // Done only on leaving the busy state, so input flags are not rewritten on every idle update.
    if (busy_)
        SetObjectsNoInput(false);
    busy_ = false;
    if (!lastMoveCorrect_) {
        Reset();
        return;
    }
    const std::shared_ptr<CSequenceList> list = selected_.Lock();
    // Whichever comes first ends the game: all collected objects clicked, or the list's used count
    // reached, such as 3 right clicks out of 5 objects.
    const bool complete = (step_ >= 0 && static_cast<std::size_t>(step_) >= objects_.size()) ||
                          (list && step_ >= list->GetUsedCount());
    if (complete)
        Finish();
    else if (showPending_)
        ShowSequence();
}

void CSequenceMinigame::Reset() {
    if (!IsActive())
        return;
    // Blocks clicks during the rewind; Update clears it when the scenarios have come to rest and
    // then starts the repeat show if showPending_ is set.
    busy_ = true;
    showPending_ = showAfterReset_;
    RewindObjects();
    step_ = 0;
    lastMoveCorrect_ = true;
    SetObjectsNoInput(false);
    RunEventActions("OnReset");
}

void CSequenceMinigame::RewindObjects() {
    for (const std::weak_ptr<CWidget>& weak : objects_) {
        const std::shared_ptr<CScenario> scenario = FirstScenarioOf(weak.lock());
        if (!scenario)
            continue;
        // Without this, the end of the rewind could call PlayReversed or PlayNext and continue an
        // interrupted show.
        scenario->RemoveTrigger(kScenarioEnd);
        scenario->SetForwardFlag(false);
        // Read before Stop and put back after PlayBackward, so the rewind runs from where the
        // animation stood. A time of 1.3 in a 2.0 second scenario stays 1.3, and 2.4 becomes 2.0.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        const float t = std::clamp(scenario->GetTime(), 0.0f, std::max(scenario->GetDuration(), 0.0f));
        scenario->Stop();
        scenario->PlayBackward();
        scenario->SetTime(t);
    }
}

void CSequenceMinigame::Finish() {
    if (!IsActive())
        return;
    for (const std::weak_ptr<CWidget>& weak : objects_)
        if (const std::shared_ptr<CScenario> scenario = FirstScenarioOf(weak.lock()))
            scenario->RemoveTrigger(kScenarioEnd);
    if (rewindAfterFinish_)
        RewindObjects();
    CBaseMinigame::Finish();
}

// Finishes at once without counting steps or checking moves.
void CSequenceMinigame::Solve() {
    if (IsActive())
        Finish();
}

} // namespace Velto
