/*
 * Runs a puzzle of three locks in which the player carries a picklock on the cursor to a lock,
 * inserts it and clicks again to try to open it. TakePicklockInHand, LockOrPicklockClicked and
 * LockWasOpened move picklockState_ from none held, through in hand and inserted, and back to
 * none, while picklockIndex_ names the pair in play and only moves forward. Clicks fire named
 * events, whose actions decide part of the outcome. While a picklock is in hand an input filter
 * lets only the locks be clicked, so leaving that state has to clear the filter.
 */
#include "minigames/pack_b/picklock_minigame.h"

#include "core/kyve_interface.h"
#include "core/value_text.h"
#include "input/active_widgets_filter.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CPicklockMinigame, CBaseMinigame, "CPicklockMinigame", 0);

namespace {

constexpr const char* kClickedFunction = "LockOrPicklockClicked";

std::shared_ptr<ICursor> PicklockCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

// Null when the core, the input or its manager is absent. The filter belongs to the manager, so
// callers use the pointer at once and do not store it.
IActiveWidgetsFilter* PicklockFilter() {
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

// The insertions registered: a picklock only ever goes into its own lock or a later one.
constexpr std::int32_t kInsertionPairs[][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}};

} // namespace

// Indices count from 0 but event names from 1: picklock 0 and lock 2 give
// OnInsertPicklockToLock_1_3. Registration and the click handler both build the name here, so the
// two stay in step.
std::string CPicklockMinigame::InsertionEventName(std::int32_t picklockIndex, std::int32_t lockIndex) {
    return "OnInsertPicklockToLock_" + IntToString(picklockIndex + 1) + "_" + IntToString(lockIndex + 1);
}

std::string CPicklockMinigame::TryOpenEventName(std::int32_t lockIndex) {
    return "OnTryOpenLock_" + IntToString(lockIndex + 1);
}

void CPicklockMinigame::PlayNamed(const std::string& sound) {
    // A sound name left empty is skipped.
    if (!sound.empty())
        PlaySound(sound);
}

bool CPicklockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPicklockMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The field is added before ok is looked at, so a failure is remembered but the later
        // fields are still added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    const std::uint16_t picklocks[] = {VELTO_FIELD_OFFSET(C, picklocks_[0]), VELTO_FIELD_OFFSET(C, picklocks_[1]),
                                       VELTO_FIELD_OFFSET(C, picklocks_[2])};
    const std::uint16_t locks[] = {VELTO_FIELD_OFFSET(C, locks_[0]), VELTO_FIELD_OFFSET(C, locks_[1]),
                                   VELTO_FIELD_OFFSET(C, locks_[2])};
    const std::uint16_t masks[] = {VELTO_FIELD_OFFSET(C, lockMasks_[0]), VELTO_FIELD_OFFSET(C, lockMasks_[1]),
                                   VELTO_FIELD_OFFSET(C, lockMasks_[2])};
    for (std::int32_t i = 0; i < kPairs; ++i)
        add(CreateReferenceField<CMinigameObject>("", "Picklock " + IntToString(i + 1), picklocks[i]), 0);
    for (std::int32_t i = 0; i < kPairs; ++i)
        add(CreateReferenceField<CMinigameObject>("", "Lock " + IntToString(i + 1), locks[i]), 0);
    for (std::int32_t i = 0; i < kPairs; ++i)
        add(CreateReferenceField<CPanel>("", "Lock Mask " + IntToString(i + 1), masks[i]), 0);
    add(MarkSoundNameField(CreateStringField("", "Insert PL into good lock sound", VELTO_FIELD_OFFSET(C, goodLockSound_))), 0);
    add(MarkSoundNameField(CreateStringField("", "Insert PL into wrong lock sound", VELTO_FIELD_OFFSET(C, wrongLockSound_))), 0);
    add(MarkSoundNameField(CreateStringField("", "Push up picklock sound", VELTO_FIELD_OFFSET(C, pushUpSound_))), 0);
    add(MarkSoundNameField(CreateStringField("", "Lock opened sound", VELTO_FIELD_OFFSET(C, lockOpenedSound_))), 0);
    add(CreateStringField("", "Picklock hang", VELTO_FIELD_OFFSET(C, picklockHang_)), 0);
    add(CreateIntField("", "Picklock state", VELTO_FIELD_OFFSET(C, picklockState_)), kFieldFlagReported);
    add(CreateIntField("", "Picklock index", VELTO_FIELD_OFFSET(C, picklockIndex_)), kFieldFlagReported);
    // The insertion events sit in the event group, which firing an event reads, and keep
    // "Events" as their description.
    for (const auto& pair : kInsertionPairs) {
        const std::shared_ptr<CClassField> event =
            AddActionGroupField(classInfo, "Events", InsertionEventName(pair[0], pair[1]));
        ok = SetFieldDescription(event, "Events") != nullptr && ok;
    }
    for (std::int32_t i = 0; i < kPairs; ++i)
        ok = AddActionGroupField(classInfo, "Events", TryOpenEventName(i)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kClickedFunction, &C::LockOrPicklockClicked)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("LockWasOpened", &C::LockWasOpened)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("TakePicklockInHand", &C::TakePicklockInHand)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PL1Inserted", &C::PL1Inserted)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PL2Inserted", &C::PL2Inserted)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PL3Inserted", &C::PL3Inserted)) != nullptr && ok;
    return ok;
}

CPicklockMinigame::CPicklockMinigame() = default;
CPicklockMinigame::~CPicklockMinigame() = default;

// An index outside 0 to kPairs - 1 gives null, as does a reference that leads to no object, so
// callers test the result.
std::shared_ptr<CMinigameObject> CPicklockMinigame::GetLock(std::int32_t index) const {
    return index >= 0 && index < kPairs ? locks_[index].Lock() : nullptr;
}

std::shared_ptr<CMinigameObject> CPicklockMinigame::GetPicklock(std::int32_t index) const {
    return index >= 0 && index < kPairs ? picklocks_[index].Lock() : nullptr;
}

std::shared_ptr<CPanel> CPicklockMinigame::GetLockMask(std::int32_t index) const {
    return index >= 0 && index < kPairs ? lockMasks_[index].Lock() : nullptr;
}

void CPicklockMinigame::ClearLockFilter() {
    if (IActiveWidgetsFilter* filter = PicklockFilter())
        filter->ClearEntry(kFilterLevel);
}

void CPicklockMinigame::BringLockToFront(std::int32_t index) {
    const std::shared_ptr<CMinigameObject> lock = GetLock(index);
    if (!lock)
        return;
    // Each step moves it one place; a list of n children takes at most n steps.
    const std::size_t limit = lock->GetParentObject() != nullptr ? lock->GetParentObject()->GetChildren().size() : 0;
    for (std::size_t step = 0; step < limit && lock->MoveForward(); ++step) {
    }
}

void CPicklockMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // The bindings and the looks are saved with the scene's objects.
    if (!IsFirstTimeInitialized())
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // Locks and picklocks are bound to the same function, which tells them apart by GUID.
    // Picklocks start hidden and masks shown; inserting a picklock reverses both for its pair.
    for (std::int32_t i = 0; i < kPairs; ++i) {
        if (const std::shared_ptr<CMinigameObject> lock = GetLock(i))
            lock->ConnectTriggerOnce("OnClick", self, kClickedFunction, false);
        if (const std::shared_ptr<CMinigameObject> picklock = GetPicklock(i)) {
            picklock->ConnectTriggerOnce("OnClick", self, kClickedFunction, false);
            picklock->Hide();
        }
        if (const std::shared_ptr<CPanel> mask = GetLockMask(i))
            mask->ShowNow();
    }
    BringLockToFront(picklockIndex_);
}

void CPicklockMinigame::TakePicklockInHand() {
    const std::shared_ptr<CMinigameObject> picklock = GetPicklock(picklockIndex_);
    if (!picklock)
        return;
    if (const std::shared_ptr<ICursor> cursor = PicklockCursor()) {
        cursor->SetLayerVisible(kCursorLayer, true);
        // The offset is half the picklock's width to the negative side: a picklock 80 wide gets
        // -40, 0.
        cursor->SetCursor(kCursorLayer, picklock->GetTextureName(), vec2{1.0f, 1.0f},
                          vec2{-0.5f * picklock->GetWidth(), 0.0f}, 0.0f);
    }
    picklockState_ = kInHand;
    picklock->FadeOut(0.0f);
    if (IActiveWidgetsFilter* filter = PicklockFilter()) {
        // Old entries go first so that rules from an earlier pick do not add up. Then the CWidget
        // class is denied and the locks that exist are let through one by one, so other widgets
        // take no clicks while the picklock is carried.
        filter->ClearEntry(kFilterLevel);
        filter->AddDeniedClass("CWidget", kFilterLevel);
        for (std::int32_t i = 0; i < kPairs; ++i)
            if (const std::shared_ptr<CMinigameObject> lock = GetLock(i))
                filter->AddAllowedObject(lock.get(), kFilterLevel);
    }
}

void CPicklockMinigame::LockOrPicklockClicked(const SEventCallInfo& info) {
    if (!CanInteract())
        return;
    const std::shared_ptr<CMinigameObject> sender = DynamicCast<CMinigameObject>(info.sender);
    if (!sender)
        return;
    const KYVE_GUID& guid = sender->GetGuid();
    std::int32_t clicked = -1;
    for (std::int32_t i = 0; i < kPairs && clicked < 0; ++i)
        if (const std::shared_ptr<CMinigameObject> lock = GetLock(i); lock && lock->GetGuid() == guid)
            clicked = i;
    // A click on a picklock counts as a click on the lock with the same index. This matters after
    // insertion, when the picklock is shown and can take the click itself.
    for (std::int32_t i = 0; i < kPairs && clicked < 0; ++i)
        if (const std::shared_ptr<CMinigameObject> picklock = GetPicklock(i); picklock && picklock->GetGuid() == guid)
            clicked = i;
    if (clicked < 0)
        return;
    const std::shared_ptr<CMinigameObject> lock = GetLock(clicked);
    if (!lock)
        return;
    // Event actions run below and members are still used after them, so this reference keeps the
    // object alive until the handler returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (picklockState_ == kInHand) {
        const bool own = clicked == picklockIndex_;
        if (own) {
            // The state changes before the event actions run, so if an action calls LockWasOpened,
            // the state set there is not overwritten.
            picklockState_ = kInserted;
            if (const std::shared_ptr<CMinigameObject> picklock = GetPicklock(picklockIndex_)) {
                picklock->ShowNow();
                picklock->FadeIn(kInsertFadeSeconds);
                SetCursorText(std::string());
                picklock->SetMoveWithDrag(false);
            }
            if (const std::shared_ptr<CPanel> mask = GetLockMask(picklockIndex_))
                mask->FadeOut(kInsertFadeSeconds);
            lock->SetOverCursor(CMinigameObject::kCursorUse);
            ClearLockFilter();
            PlayNamed(goodLockSound_);
        }
        // With picklockIndex_ 1 and clicked 2 the event is OnInsertPicklockToLock_2_3. At a wrong
        // lock the picklock leaves the hand only if actions ran; otherwise it stays in hand and
        // another lock can be tried.
        const bool ran = RunEventActions(InsertionEventName(picklockIndex_, clicked));
        if (!own && ran) {
            picklockState_ = kTriedWrongLock;
            if (const std::shared_ptr<ICursor> cursor = PicklockCursor())
                cursor->SetLayerVisible(kCursorLayer, false);
            // The locks alone would otherwise keep the input until the picklock is taken again.
            ClearLockFilter();
            PlayNamed(wrongLockSound_);
        }
        // Without this return, the click that inserted the picklock would also pass the test below
        // and try to open the lock at once.
        return;
    }
    // Only the lock of the current pair reacts, and the sound plays only when the event's actions
    // ran.
    if (picklockState_ == kInserted && clicked == picklockIndex_)
        if (RunEventActions(TryOpenEventName(clicked)))
            PlayNamed(pushUpSound_);
}

// Puts a pair into the inserted state without a click: the picklock need not be in hand and no
// insertion event fires. picklockIndex_ is left as it is, and a later click tries only the lock it
// names.
void CPicklockMinigame::InsertDirectly(std::int32_t index) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    picklockState_ = kInserted;
    const std::shared_ptr<CMinigameObject> picklock = GetPicklock(index);
    const std::shared_ptr<CMinigameObject> lock = GetLock(index);
    if (picklock)
        picklock->ShowNow();
    if (lock)
        lock->ShowNow();
    if (picklock) {
        picklock->ShowNow();
        picklock->FadeIn(kInsertFadeSeconds);
    }
    SetCursorText(std::string());
    if (picklock)
        picklock->SetMoveWithDrag(false);
    if (const std::shared_ptr<CPanel> mask = GetLockMask(index))
        mask->FadeOut(kInsertFadeSeconds);
    if (lock)
        lock->SetOverCursor(CMinigameObject::kCursorUse);
    ClearLockFilter();
    PlayNamed(goodLockSound_);
}

void CPicklockMinigame::LockWasOpened() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The opened lock gets its cursor before the index moves on, since afterwards the index names
    // the next pair.
    if (const std::shared_ptr<CMinigameObject> lock = GetLock(picklockIndex_))
        lock->SetOverCursor(kCursorCloseUp);
    // The index goes 0, 1, 2 and then stays at 2, so it still names a pair after the last lock is
    // opened.
    picklockIndex_ = picklockIndex_ < kPairs - 1 ? picklockIndex_ + 1 : kPairs - 1;
    picklockState_ = kNoPicklock;
    BringLockToFront(picklockIndex_);
    PlayNamed(lockOpenedSound_);
}

// A picklock in hand goes back to none held, while an inserted one keeps its state, so its lock
// can still be tried afterwards.
void CPicklockMinigame::ReleaseCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    // The framework clears "Active" before it releases on a finish or a deactivation, so
    // the release does not ask for it.
    if (picklockState_ == kInHand)
        picklockState_ = kNoPicklock;
    SetCursorText(std::string());
    // The filter sits in the input manager, outside this minigame; left in place it would go on
    // denying widgets after the release.
    ClearLockFilter();
}

} // namespace Velto
