/*
 * Decides when finishing a game content, a hidden-object instance or a minigame earns an
 * achievement. The first kind hears of starts and finishes through a profile monitor, keeps the
 * outcome in pending_ and hands it out when the event for the ended content arrives, so the
 * monitor has to be told before that event. The other kinds override ClassifyEvent and leave
 * counting, order and time windows to CBasicAchievement. They remember how many contexts were open
 * at the start, to tell the end of the watched instance from that of one nested inside it.
 */
#include "game/achievements/finish_achievements.h"

#include "core/kyve_interface.h"
#include "game/achievements/achievement_container.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFinishGameAchievement, CAchievement, "CFinishGameAchievement", 0);
VELTO_RTTI_CLASS(CFinishHiddenObjectAchievement, CBasicAchievement, "CFinishHiddenObjectAchievement", 0);
VELTO_RTTI_CLASS(CFinishMiniGameAchievement, CBasicAchievement, "CFinishMiniGameAchievement", 0);
VELTO_RTTI_CLASS(CFinishHOMiniGameAchievement, CFinishMiniGameAchievement, "CFinishHOMiniGameAchievement", 0);

namespace {

using namespace AchievementCodes;

// Null without an engine core, so callers test the result before using it.
std::shared_ptr<CProfileManager> FinishProfileManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetProfileManager() : nullptr;
}

// The game mode of the active profile's difficulty; 0 (no mode) above Expert.
std::int32_t CurrentGameMode() {
    // Without an active profile the answer is 2, as for difficulty 1. Difficulties 2 and 3 share
    // mode 3, so an achievement set to 3 accepts both.
    const std::shared_ptr<CProfileManager> manager = FinishProfileManager();
    const std::shared_ptr<CProfile> profile = manager ? manager->GetActiveProfile() : nullptr;
    if (!profile)
        return 2;
    switch (profile->GetDifficulty()) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
    case 3:
        return 3;
    default:
        return 0;
    }
}

// A missing container counts as depth 0. The result is signed to compare directly with the stored
// contextDepth_.
std::int32_t ContextDepth(const std::shared_ptr<CAchievementContainer>& container) {
    return container ? static_cast<std::int32_t>(container->GetOpenContexts().size()) : 0;
}

bool IsMissTap(const AchievementEvent& event) {
    return event.eventId == kHOTap && event.eventKind == kTap && event.value == kMiss;
}

// A hidden-object minigame that has found items already is not a fresh start.
bool HasFoundItems(const std::shared_ptr<CHierarchyObject>& object) {
    // A null object or one that is no minigame peer has found nothing, so callers need no test of
    // their own.
    const auto minigame = std::dynamic_pointer_cast<IMinigamePeer>(object);
    return minigame && minigame->HasFoundHiddenObjects();
}

template <class Add>
std::shared_ptr<CClassField> AddFinishField(const std::shared_ptr<CClassTypeInfo>& classInfo, bool& ok, Add field,
                                            std::uint32_t flags = 0, const char* description = nullptr) {
    // Held as the base pointer because the flag and description helpers may hand back another one,
    // and the last is what gets added. One failed add keeps ok false, whatever succeeds later.
    std::shared_ptr<CClassField> made = field;
    if (flags != 0)
        made = ApplyFieldFlags(made, flags);
    if (description != nullptr)
        made = SetFieldDescription(made, description);
    const std::shared_ptr<CClassField> added = classInfo->AddField(made);
    ok = added != nullptr && ok;
    return added;
}

} // namespace

// The profile monitor.

void FinishGameAchievementProfileMonitor::OnGameStarted(const std::shared_ptr<CProfile>&, std::int32_t contentKind) {
    // The monitor does not own the achievement: once that is gone the notice is dropped, and until
    // then the local pointer keeps it alive during the call.
    if (const std::shared_ptr<CFinishGameAchievement> achievement = achievement_.lock())
        achievement->OnGameStarted(contentKind);
}

void FinishGameAchievementProfileMonitor::OnGameStartedCleared(const std::shared_ptr<CProfile>&,
                                                               std::int32_t contentKind) {
    // A start being cleared is what the achievement takes as the finish.
    if (const std::shared_ptr<CFinishGameAchievement> achievement = achievement_.lock())
        achievement->OnGameFinished(contentKind);
}

// Finishing a game content.

CFinishGameAchievement::CFinishGameAchievement()
    : monitor_(std::make_shared<FinishGameAchievementProfileMonitor>()) {}

// Covers an achievement that goes away without Destroy. After Destroy the stored manager is empty
// and there is nothing left to remove.
CFinishGameAchievement::~CFinishGameAchievement() {
    if (const std::shared_ptr<CProfileManager> manager = monitoredManager_.lock())
        manager->RemoveProfileMonitor(monitor_);
}

bool CFinishGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFinishGameAchievement;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    AddFinishField(classInfo, ok, CreateIntField("", "Game Mode", VELTO_FIELD_OFFSET(C, gameMode_)), kFieldFlag40);
    AddFinishField(classInfo, ok, CreateIntField("", "Content Type", VELTO_FIELD_OFFSET(C, contentType_)),
                   kFieldFlag40);
    AddFinishField(classInfo, ok, CreateIntField("", "Game Content Type", VELTO_FIELD_OFFSET(C, gameContentType_)),
                   kFieldFlagReported);
    AddFinishField(classInfo, ok,
                   CreateIntField("", "Difficulty Change Count", VELTO_FIELD_OFFSET(C, difficultyChangeCount_)),
                   kFieldFlagReported);
    return ok;
}

void CFinishGameAchievement::OnGameStarted(std::int32_t content) {
    // One content is followed at a time: a second start is ignored until a finish or a reset puts
    // gameContentType_ back to kAnyContent.
    if (gameContentType_ != kAnyContent || (contentType_ != kAnyContent && contentType_ != content))
        return;
    gameContentType_ = content;
    difficultyChangeCount_ = 0;
    MarkStateChanged();
}

void CFinishGameAchievement::OnGameFinished(std::int32_t content) {
    // kAnyContent also stands for "nothing followed". Without the second test, a finish reported
    // with that value would match an achievement that follows nothing.
    if (content != gameContentType_ || content == kAnyContent)
        return;
    gameContentType_ = kAnyContent;
    MarkStateChanged();
    // A required mode must be kept from start to finish. With gameMode_ 2, switching away and back
    // makes two change events, and the finish does not count although CurrentGameMode answers 2
    // again. With gameMode_ 0 the changes do not matter.
    if (difficultyChangeCount_ > 0 && gameMode_ != 0) {
        pending_ = kIdle;
        return;
    }
    if (gameMode_ == 0 || gameMode_ == CurrentGameMode())
        pending_ = kCompleted;
}

std::int32_t CFinishGameAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&,
                                                 const AchievementEvent& event) {
    if (event.eventKind == kInstanceEnded && event.eventId == kGameContent) {
        // The outcome is handed out once; left in pending_, it would complete the achievement
        // again at the next content end.
        const std::int32_t answer = pending_;
        pending_ = kIdle;
        if (answer == kCompleted)
            SetProgress(1.0f);
        return answer;
    }
    if (event.eventKind == kDifficultyChanged && event.eventId == kPlayerProfile) {
        // Counted even while no content is followed. OnGameStarted zeroes the count, so such
        // changes do not weigh on the next run.
        ++difficultyChangeCount_;
        MarkStateChanged();
    }
    return kIdle;
}

void CFinishGameAchievement::Initialize() {
    CAchievement::Initialize();
    // Bound before the early return below, because the constructor makes the monitor without a
    // target and Destroy takes the target away.
    monitor_->Bind(DynamicCast<CFinishGameAchievement>(GetSelf()));
    // Once per achievement: a load after a creation initialises it again.
    const std::shared_ptr<CProfileManager> manager = FinishProfileManager();
    // The comparison keeps the monitor from being added twice to one manager. Without a manager
    // nothing is stored, so a later call can still register.
    if (!manager || manager == monitoredManager_.lock())
        return;
    if (const std::shared_ptr<CProfileManager> earlier = monitoredManager_.lock())
        earlier->RemoveProfileMonitor(monitor_);
    manager->AddProfileMonitor(monitor_);
    monitoredManager_ = manager;
}

void CFinishGameAchievement::ResetRunState() {
    // The finish of the dropped content is no longer recognised; a new start is needed, and that
    // also clears the difficulty count left here.
    if (gameContentType_ != kAnyContent) {
        gameContentType_ = kAnyContent;
        MarkStateChanged();
    }
}

void CFinishGameAchievement::Destroy() {
    // The monitor is removed and unbound before the base class is destroyed, so no profile notice
    // reaches the achievement in between. The emptied monitoredManager_ lets a later Initialize
    // register again.
    if (const std::shared_ptr<CProfileManager> manager = monitoredManager_.lock())
        manager->RemoveProfileMonitor(monitor_);
    monitoredManager_.reset();
    monitor_->Bind(nullptr);
    CAchievement::Destroy();
}

// Finishing hidden-object games.

CFinishHiddenObjectAchievement::CFinishHiddenObjectAchievement() = default;
CFinishHiddenObjectAchievement::~CFinishHiddenObjectAchievement() = default;

bool CFinishHiddenObjectAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFinishHiddenObjectAchievement;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Condition");
    AddFinishField(classInfo, ok, CreateIntField("", "Allowed Mistakes", VELTO_FIELD_OFFSET(C, allowedMistakes_)), 0,
                   "Set to non-negative number, to limit number of allowed mistakes, or to -1 to ignore them.");
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Hints", VELTO_FIELD_OFFSET(C, allowHints_)), 0,
                   "If checked, achievement will accept hints.");
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Continue", VELTO_FIELD_OFFSET(C, allowContinue_)), 0,
                   "If not checked, only new instances will be accepted.");
    CClassTypeInfo::BeginGroup("State");
    AddFinishField(classInfo, ok, CreateIntField("", "Mistake Count", VELTO_FIELD_OFFSET(C, mistakeCount_)),
                   kFieldFlagReported);
    AddFinishField(classInfo, ok, CreateIntField("", "Context Depth", VELTO_FIELD_OFFSET(C, contextDepth_)),
                   kFieldFlagReported);
    CClassTypeInfo::BeginGroup("");
    return ok;
}

void CFinishHiddenObjectAchievement::SetMistakeCount(std::int32_t count) {
    if (mistakeCount_ != count) {
        mistakeCount_ = count;
        MarkStateChanged();
    }
}

void CFinishHiddenObjectAchievement::SetContextDepth(std::int32_t depth) {
    if (contextDepth_ != depth) {
        contextDepth_ = depth;
        MarkStateChanged();
    }
}

std::int32_t CFinishHiddenObjectAchievement::Fail() {
    // The reset that HandleEvent makes on kAbort clears the mistakes through ResetRunState but not
    // the depth, so the depth is cleared here.
    if (!continuous_)
        return kCancel;
    SetMistakeCount(0);
    SetContextDepth(0);
    return kAbort;
}

std::int32_t CFinishHiddenObjectAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                                           const AchievementEvent& event) {
    const std::int32_t depth = ContextDepth(container);
    const std::int32_t state = GetLastState();
    if (state == kIdle) {
        if (event.eventKind != kInstanceStarted || event.eventId != kHOInstance ||
            !AcceptsObject(container, event.argument))
            return kIgnore;
        if (HasFoundItems(event.argument))
            return kIgnore;
        // The reference for the whole run: an end counts at this depth, and a closing context
        // cancels at this depth or further out.
        SetContextDepth(depth);
        return kStart;
    }
    // HandleEvent resets in such a state whatever the verdict; the depth is cleared here along
    // with it.
    if (state != kRunning) {
        SetMistakeCount(0);
        SetContextDepth(0);
        return kAbort;
    }
    // The accepted object's context closed while the run was still open, so the run is dropped and
    // the repetitions stay. In a run begun at depth 2, a context closing at depth 3 does not
    // matter.
    if (event.eventKind == kContextClosed && depth <= contextDepth_ && AcceptsObject(container, event.argument))
        return kCancel;
    // In a run begun at depth 1, an end that arrives at depth 2 belongs to something nested and
    // does not settle it.
    if (event.eventKind == kInstanceEnded && depth == contextDepth_ && AcceptsObject(container, event.argument)) {
        if (event.value == kPlain || (event.value == kSkipped && allowSkip_))
            return kCount;
        if (event.value == kInterrupted)
            return kCancel;
        return Fail();
    }
    // Must stand before the tests for mistakes and hints: under "Strict", a miss or hint in a
    // nested context costs nothing.
    if (depth != contextDepth_ && strict_)
        return kStart;
    // The miss beyond the allowance aborts: with 2 allowed, the third makes 3 > 2. With 0 the
    // first does, and a negative value leaves misses uncounted. "Continuous" is not asked, so the
    // repetitions go back to 0 either way.
    if (allowedMistakes_ >= 0 && IsMissTap(event)) {
        SetMistakeCount(mistakeCount_ + 1);
        if (mistakeCount_ > allowedMistakes_) {
            SetMistakeCount(0);
            SetContextDepth(0);
            return kAbort;
        }
    }
    // Goes through Fail, so a hint costs the repetitions only with "Continuous".
    if (!allowHints_ && event.eventId == kHint)
        return Fail();
    // Keeps the run going; kIgnore would make HandleEvent reset it.
    return kStart;
}

void CFinishHiddenObjectAchievement::ResetRunState() {
    // HandleEvent and CountEvent reach this through the virtual call, so a failed order or time
    // test clears the mistakes together with the repetitions.
    CBasicAchievement::ResetRunState();
    SetMistakeCount(0);
}

void CFinishHiddenObjectAchievement::OnNotification(const std::shared_ptr<CClassField>& field) {
    // The code is put right before the base class reacts to the field. ClassifyEvent above
    // compares with fixed constants, so this keeps the fields in step with what the class really
    // counts.
    ForceCodes(field, kHOInstance);
    CBasicAchievement::OnNotification(field);
}

// Finishing minigames.

CFinishMiniGameAchievement::CFinishMiniGameAchievement() = default;
CFinishMiniGameAchievement::~CFinishMiniGameAchievement() = default;

bool CFinishMiniGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFinishMiniGameAchievement;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Condition");
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Hints", VELTO_FIELD_OFFSET(C, allowHints_)));
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Wrong Moves", VELTO_FIELD_OFFSET(C, allowWrongMoves_)));
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Retry", VELTO_FIELD_OFFSET(C, allowRetry_)));
    CClassTypeInfo::BeginGroup("State");
    AddFinishField(classInfo, ok, CreateIntField("", "Context Depth", VELTO_FIELD_OFFSET(C, contextDepth_)),
                   kFieldFlagReported);
    CClassTypeInfo::BeginGroup("");
    return ok;
}

std::int32_t CFinishMiniGameAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                                       const AchievementEvent& event) {
    const std::int32_t depth = ContextDepth(container);
    const std::int32_t state = GetLastState();
    if (state == kIdle) {
        if (event.eventKind != kInstanceStarted || event.eventId != kMinigame ||
            !AcceptsObject(container, event.argument))
            return kIgnore;
        if (contextDepth_ != depth) {
            contextDepth_ = depth;
            MarkStateChanged();
        }
        return kStart;
    }
    if (state != kRunning)
        return kAbort;
    if (event.eventKind == kContextClosed && depth <= contextDepth_ && AcceptsObject(container, event.argument))
        return kCancel;
    // Judged before the depth tests, so a retry in a nested context counts as well. Where it is
    // not allowed, "Continuous" decides whether the repetitions are lost with the run.
    if (event.eventKind == kRetry) {
        if (allowRetry_)
            return kStart;
        return continuous_ ? kAbort : kCancel;
    }
    if (event.eventKind == kInstanceEnded && depth == contextDepth_ && AcceptsObject(container, event.argument)) {
        if (event.value == kPlain || (event.value == kSkipped && allowSkip_))
            return kCount;
        if (event.value == kInterrupted)
            return kCancel;
        return continuous_ ? kAbort : kCancel;
    }
    if (depth != contextDepth_ && strict_)
        return kStart;
    // There is no allowance as in the hidden-object kind: the first miss aborts and clears the
    // repetitions. The hint below just cancels and keeps them, with or without "Continuous".
    if (!allowWrongMoves_ && IsMissTap(event))
        return kAbort;
    if (!allowHints_ && event.eventId == kHint)
        return kCancel;
    return kStart;
}

void CFinishMiniGameAchievement::OnNotification(const std::shared_ptr<CClassField>& field) {
    ForceCodes(field, kMinigame);
    CBasicAchievement::OnNotification(field);
}

CFinishHOMiniGameAchievement::CFinishHOMiniGameAchievement() = default;
CFinishHOMiniGameAchievement::~CFinishHOMiniGameAchievement() = default;

bool CFinishHOMiniGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFinishHOMiniGameAchievement;
    bool ok = true;
    CClassTypeInfo::BeginGroup("Condition");
    AddFinishField(classInfo, ok, CreateBoolField("", "Allow Continue", VELTO_FIELD_OFFSET(C, allowContinue_)), 0,
                   "If not checked, only new instances will be accepted.");
    CClassTypeInfo::BeginGroup("");
    return ok;
}

std::int32_t CFinishHOMiniGameAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                                         const AchievementEvent& event) {
    // The base class has stored the context depth by the time a start is turned down below; the
    // next start it accepts stores its own.
    const std::int32_t answer = CFinishMiniGameAchievement::ClassifyEvent(container, event);
    // The idle test is needed because kStart also means "carry on". In the middle of a run the
    // object may well have found items, and a kIgnore there would make HandleEvent reset the
    // repetitions.
    if (!allowContinue_ && answer == kStart && GetLastState() == kIdle && HasFoundItems(event.argument))
        return kIgnore;
    return answer;
}

} // namespace Velto
