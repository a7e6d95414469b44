/*
 * Turns the stream of game events into repetition counts, progress and a last state for two kinds
 * of achievement. For the first, HandleEvent asks the virtual ClassifyEvent for a verdict, moves
 * between idle and running on it, and hands a kCount to CountEvent, which applies the order and
 * time windows before it raises the count. The second has no verdicts: Collect posts an event with
 * the achievement itself as sender, and HandleEvent counts it on arrival. Changes to the counts,
 * states and start times are reported through MarkStateChanged.
 */
#include "game/achievements/basic_achievement.h"
#include "core/log.h"
#include "hierarchy/data_check.h"

#include "game/achievements/achievement_container.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/project/project.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CBasicAchievement, CAchievement, "CBasicAchievement", 0);
VELTO_RTTI_CLASS(CEventAchievement, CAchievement, "CEventAchievement", 0);

namespace {

using namespace AchievementCodes;

// Assigned during registration so that OnNotification and ForceCodes can tell by Matches which
// field a notification is about.
CFieldHandle basicTypeField;
CFieldHandle basicAttributeField;
CFieldHandle basicCategoryField;
CFieldHandle basicCountField;
CFieldHandle basicRepetitionField;

} // namespace

CBasicAchievement::CBasicAchievement() = default;
CBasicAchievement::~CBasicAchievement() = default;

bool CBasicAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBasicAchievement;
    bool ok = true;
    // A failed add turns ok false for good, but the fields after it are still registered.
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0,
                         const char* description = nullptr) {
        if (flags != 0)
            field = ApplyFieldFlags(field, flags);
        if (description != nullptr)
            field = SetFieldDescription(field, description);
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("Event");
    basicTypeField.Assign(add(CreateIntField("", "Type", VELTO_FIELD_OFFSET(C, type_)), kFieldFlag40));
    basicAttributeField.Assign(
        add(CreateIntField("", "Attribute", VELTO_FIELD_OFFSET(C, attribute_)), kFieldFlag40));
    // Two fields share the name "Objects"; "Event" and "Context" keep the list CountEvent walks in
    // order apart from the one AcceptsObject searches.
    add(CreateReferenceVectorField<CHierarchyObject>("Event", "Objects", VELTO_FIELD_OFFSET(C, eventObjects_)));
    CClassTypeInfo::BeginGroup("Context");
    basicCategoryField.Assign(
        add(CreateIntField("", "Category", VELTO_FIELD_OFFSET(C, category_)), kFieldFlag40));
    add(CreateReferenceVectorField<CHierarchyObject>("Context", "Objects", VELTO_FIELD_OFFSET(C, contextObjects_)));
    add(CreateBoolField("", "Strict", VELTO_FIELD_OFFSET(C, strict_)), 0,
        "When checked, only events from listed objects will be accepted.");
    CClassTypeInfo::BeginGroup("Repetition");
    basicCountField.Assign(add(CreateIntField("", "Count", VELTO_FIELD_OFFSET(C, count_))));
    add(CreateBoolField("", "In Order", VELTO_FIELD_OFFSET(C, inOrder_)));
    add(CreateBoolField("", "Continuous", VELTO_FIELD_OFFSET(C, continuous_)));
    CClassTypeInfo::BeginGroup("Time Constrain");
    add(CreateFloatField("", "Overall", VELTO_FIELD_OFFSET(C, overall_)));
    add(CreateFloatField("", "Instance", VELTO_FIELD_OFFSET(C, instance_)));
    CClassTypeInfo::BeginGroup("State");
    add(CreateIntField("", "Last State", VELTO_FIELD_OFFSET(C, lastState_)), kFieldFlagReported);
    basicRepetitionField.Assign(
        add(CreateIntField("", "Repetition Count", VELTO_FIELD_OFFSET(C, repetitionCount_)), kFieldFlagReported));
    add(CreateVectorField<float>("", "Start Time Vector", VELTO_FIELD_OFFSET(C, startTimes_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("Condition");
    add(CreateBoolField("", "Allow Skip", VELTO_FIELD_OFFSET(C, allowSkip_)));
    CClassTypeInfo::BeginGroup("");
    return ok;
}

void CBasicAchievement::SetLastState(std::int32_t state) {
    if (lastState_ != state) {
        lastState_ = state;
        MarkStateChanged();
    }
}

void CBasicAchievement::SetRepetitionCount(std::int32_t count) {
    if (repetitionCount_ != count) {
        repetitionCount_ = count;
        MarkStateChanged();
    }
}

// Raises the count first because PushStartTime returns at once while it is below 1. A "Count" of 0
// becomes 1, with a history of a single 0.0.
void CBasicAchievement::NormaliseCount() {
    if (count_ >= 1)
        return;
    count_ = 1;
    PushStartTime(0.0f);
}

std::int32_t CBasicAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>& container,
                                            const AchievementEvent& event) {
    // Taken while lastState_ still holds the state from before the event; the classifiers read it
    // to tell a start from an event in the middle of a run.
    const std::int32_t verdict = ClassifyEvent(container, event);
    const std::int32_t state = lastState_;
    if (state == kIdle) {
        // A kind without a start event goes straight from idle to a count. CountEvent answers
        // kCompleted or kIdle, so a repetition that does not complete the achievement leaves it
        // idle, ready for the next one.
        if (verdict == kCount) {
            SetLastState(CountEvent(event, true));
            return lastState_;
        }
        if (verdict == kStart) {
            PushStartTime(event.time);
            SetLastState(kRunning);
            return lastState_;
        }
        if (verdict == kIgnore)
            return kIdle;
    } else if (state == kRunning) {
        // kAbort gives up the repetitions counted so far, kCancel just the current run. At 2 of 3,
        // an abort goes back to 0 and a cancel stays at 2.
        if (verdict == kAbort) {
            ResetRunState();
            SetLastState(kIdle);
            return lastState_;
        }
        if (verdict == kCount) {
            SetLastState(CountEvent(event, false));
            return lastState_;
        }
        if (verdict == kCancel) {
            SetLastState(kIdle);
            return lastState_;
        }
        if (verdict == kStart)
            return kRunning;
    }
    // Reached by a verdict the state has no branch for, such as kIgnore while running, and from a
    // state other than idle and running. A classifier must therefore answer kStart, not kIgnore,
    // to an unrelated event during a run, or the repetitions are lost.
    ResetRunState();
    SetLastState(kIdle);
    return kIdle;
}

std::int32_t CBasicAchievement::ClassifyEvent(const std::shared_ptr<CAchievementContainer>& container,
                                              const AchievementEvent& event) {
    // Cutscenes are followed from start to end, while other codes are matched by a single event
    // below. In a run, kStart means "carry on".
    if (type_ == kInstanceEnded && category_ == kCutscene) {
        const std::int32_t state = GetLastState();
        if (state == kRunning) {
            if (event.eventKind != kInstanceEnded)
                return kStart;
            // An interrupted cutscene is cancelled whatever "Continuous" says, so it does not cost
            // the repetitions already made.
            if (event.value == kPlain || (event.value == kSkipped && allowSkip_))
                return kCount;
            if (event.value == kInterrupted)
                return kCancel;
            return continuous_ ? kAbort : kCancel;
        }
        if (state == kIdle)
            return event.eventKind == kInstanceStarted && event.eventId == kCutscene &&
                           AcceptsObject(container, event.argument)
                       ? kStart
                       : kIgnore;
        return state;
    }
    if (event.eventKind == type_ && event.value == attribute_ && event.eventId == category_ &&
        AcceptsObject(container, event.argument))
        return kCount;
    return kIgnore;
}

bool CBasicAchievement::AcceptsObject(const std::shared_ptr<CAchievementContainer>& container,
                                      const std::shared_ptr<CHierarchyObject>& object) const {
    // Without a list, "Strict" turns down events that carry an object and lets through those that
    // carry none, if CanContribute agrees.
    if (contextObjects_.empty()) {
        if (strict_ && object)
            return false;
        return CanContribute(object);
    }
    // back() is the innermost open context and needs the test for an empty stack before it.
    // "Strict" comes on top of the list below: a listed object that sits only in an outer context
    // is refused.
    if (strict_) {
        if (!container || container->GetOpenContexts().empty())
            return false;
        const CAchievementContainer::Context& frame = container->GetOpenContexts().back();
        if (!object || std::none_of(frame.begin(), frame.end(), [&](const CAchievementContainer::ContextEntry& entry) {
                return entry.object == object;
            }))
            return false;
    }
    if (!object)
        return false;
    // Entries are compared by GUID without locking them. The null test keeps an unset entry from
    // matching an object whose GUID is null too.
    const bool listed = std::any_of(contextObjects_.begin(), contextObjects_.end(),
                                    [&](const reference_ptr<CHierarchyObject>& entry) {
                                        return !IsNullGuid(entry.GetGuid()) &&
                                               GuidEquals(entry.GetGuid(), object->GetGuid());
                                    });
    return listed && CanContribute(object);
}

std::int32_t CBasicAchievement::CountEvent(const AchievementEvent& event, bool fromIdle) {
    const std::int32_t n = repetitionCount_ + 1;
    // The n-th counted event meets entry n: entry 0 is never compared. Data is authored
    // against that.
    if (inOrder_) {
        // For a "Count" of 2 the list needs three entries: the first event must carry entry 1, the
        // second entry 2. The argument is tested for null because an entry that locks to nothing
        // would equal it. A wrong object costs the repetitions even without "Continuous".
        if (static_cast<std::size_t>(n) >= eventObjects_.size() || eventObjects_[n].Lock() != event.argument ||
            !event.argument) {
            ResetRunState();
            return kIdle;
        }
    }
    // An event counted from idle has no run to measure. An unknown time of -1 passes, as does one
    // equal to the limit. An instance that took too long returns before the push, so its end does
    // not enter the history.
    if (!fromIdle && instance_ > 0.0f) {
        const float played = GetInstancePlayTime(event);
        if (played >= 0.0f && played > instance_) {
            if (continuous_)
                ResetRunState();
            return kIdle;
        }
    }
    PushStartTime(event.time);
    // The window slides. With "Count" 3, "Overall" 10, no "Continuous" and events counted from
    // idle at 4, 9 and 15, the history is 15, 9, 4: a span of 11 is too long and the count stays
    // 2. An event at 17 gives 17, 15, 9, a span of 8, and completes.
    if (count_ == n && overall_ > 0.0f && !startTimes_.empty()) {
        const bool first = overall_ >= event.time - startTimes_.front();
        const bool second = overall_ >= event.time - startTimes_[static_cast<std::size_t>(count_ - 1)];
        if (!(first && second)) {
            if (continuous_ || !first)
                ResetRunState();
            return kIdle;
        }
    }
    // Reached once the order and time tests have passed, so a rejected event leaves progress and
    // the visited marks alone. 3 of 4 gives a progress of 0.75.
    SetRepetitionCount(n);
    if (count_ > 0)
        SetProgress(static_cast<float>(n) / static_cast<float>(count_));
    if (event.argument)
        MarkVisited(event.argument);
    return count_ == n ? kCompleted : kIdle;
}

void CBasicAchievement::PushStartTime(float time) {
    if (count_ < 1)
        return;
    // A history of another size, as after an edit of "Count", is replaced by zeros, not trimmed.
    const std::size_t size = static_cast<std::size_t>(count_);
    if (startTimes_.size() != size)
        startTimes_.assign(size, 0.0f);
    // Newest first: rotating the reversed range by one brings the oldest entry to the front, where
    // the new time overwrites it. 9, 5, 2 with 12 pushed becomes 12, 9, 5.
    std::rotate(startTimes_.rbegin(), startTimes_.rbegin() + 1, startTimes_.rend());
    startTimes_.front() = time;
    MarkStateChanged();
}

float CBasicAchievement::GetInstancePlayTime(const AchievementEvent& event) {
    // The argument is asked before the sender, and the first that is the right kind of instance
    // settles the answer, even with a negative time. 2500 milliseconds give 2.5.
    for (const std::shared_ptr<CHierarchyObject>& candidate : {event.argument, event.sender}) {
        if (!candidate)
            continue;
        std::int32_t milliseconds = -1;
        bool answered = false;
        if (event.eventId == kHOInstance) {
            if (const std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(candidate)) {
                milliseconds = instance->GetPlayTime();
                answered = true;
            }
        } else if (event.eventId == kMinigame) {
            if (const auto minigame = std::dynamic_pointer_cast<IMinigamePeer>(candidate)) {
                milliseconds = minigame->GetMinigamePlayTime();
                answered = true;
            }
        }
        if (answered)
            return milliseconds < 0 ? -1.0f : static_cast<float>(milliseconds) * 0.001f;
    }
    return -1.0f;
}

void CBasicAchievement::ForceCodes(const std::shared_ptr<CClassField>& field, std::int32_t category) {
    // Puts back the one code the notification names. Should the posted change arrive here again,
    // the code already has its forced value and nothing more is posted.
    if (basicTypeField.Matches(field) && type_ != kInstanceEnded) {
        type_ = kInstanceEnded;
        PostNotification(field);
    } else if (basicAttributeField.Matches(field) && attribute_ != kPlain) {
        attribute_ = kPlain;
        PostNotification(field);
    } else if (basicCategoryField.Matches(field) && category_ != category) {
        category_ = category;
        PostNotification(field);
    }
}

void CBasicAchievement::Initialize() {
    CAchievement::Initialize();
    // The count must be at least 1 before the push, which sizes the history to it; CountEvent
    // reads entry count_ - 1.
    NormaliseCount();
    PushStartTime(0.0f);
}

// Pushes one zero and does not clear the history. Older times stay behind it, but the window is
// tested at the last repetition, and by then count_ newer pushes have moved them out.
void CBasicAchievement::ResetRunState() {
    SetRepetitionCount(0);
    PushStartTime(0.0f);
}

void CBasicAchievement::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (basicCountField.Matches(field))
        NormaliseCount();
    // An edited "Repetition Count" is not kept: counting begins again at 0.
    if (basicRepetitionField.Matches(field)) {
        NormaliseCount();
        ResetRunState();
    }
    CAchievement::OnNotification(field);
}

// The event achievement.

CEventAchievement::CEventAchievement() = default;
CEventAchievement::~CEventAchievement() = default;

bool CEventAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEventAchievement;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, std::uint32_t flags = 0) {
        if (flags != 0)
            field = ApplyFieldFlags(field, flags);
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("Repetition");
    add(CreateIntField("", "Count", VELTO_FIELD_OFFSET(C, count_)));
    CClassTypeInfo::BeginGroup("State");
    add(CreateIntField("", "Repetition Count", VELTO_FIELD_OFFSET(C, repetitionCount_)), kFieldFlagReported);
    add(CreateIntField("", "Last State", VELTO_FIELD_OFFSET(C, lastState_)), kFieldFlagReported);
    CClassTypeInfo::BeginGroup("Description");
    add(CreateBoolField("", "Present On Completion", VELTO_FIELD_OFFSET(C, presentOnCompletion_)));
    CClassTypeInfo::BeginGroup("");
    return ok;
}

void CEventAchievement::WarnOfDataMistakes() const {
    CAchievement::WarnOfDataMistakes();
    // Only a script's collect moves it: an achievement no object names is never granted.
    if (!GameDataNamesGuid(GetGuid()))
        VELTO_LOG(LogWarning,
                  "%s: nothing grants the achievement: no object of the game's scenes names it (a "
                  "CCollectAchievementAction's \"Achievement\"), so it is never collected",
                  DataPlaceOf(*this).c_str());
}

std::int32_t CEventAchievement::HandleEvent(const std::shared_ptr<CAchievementContainer>&,
                                            const AchievementEvent& event) {
    // The sender test tells this achievement's collects from those of others. Unlike in
    // CBasicAchievement, an unrelated event cannot reset a run.
    if (event.eventKind != kCollected || event.eventId != kAchievement || event.sender.get() != this)
        return lastState_;
    // The first collect both starts and counts. With a "Count" of 3, two collects leave it running
    // at about 0.67 and the third completes it; later ones change nothing until ResetRunState.
    if (lastState_ == kIdle) {
        lastState_ = kRunning;
        MarkStateChanged();
    }
    if (lastState_ == kRunning) {
        ++repetitionCount_;
        MarkStateChanged();
        SetProgress(count_ != 0 ? static_cast<float>(repetitionCount_) / static_cast<float>(count_) : 0.0f);
        if (event.argument)
            MarkVisited(event.argument);
        if (repetitionCount_ == count_)
            lastState_ = kCompleted;
    }
    return lastState_;
}

void CEventAchievement::ResetRunState() {
    // Tested before the values are cleared, while they still tell whether there is a change to
    // mark.
    if (repetitionCount_ != 0 || lastState_ != kIdle)
        MarkStateChanged();
    repetitionCount_ = 0;
    lastState_ = kIdle;
}

void CEventAchievement::Collect(const std::shared_ptr<CHierarchyObject>& caller) {
    if (IsCompleted() || !CanContribute(caller))
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // Seconds, as every other event is stamped.
    const float seconds = project ? static_cast<float>(project->GetGameContentValue()) * 0.001f : 0.0f;
    // HandleEvent compares this sender with itself, so the event has to carry the achievement and
    // not the caller, which travels as the argument.
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    PostAchievementEvent(self, kAchievement, kCollected, caller, seconds);
}

} // namespace Velto
