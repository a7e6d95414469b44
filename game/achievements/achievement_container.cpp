/*
 * Runs the achievements of a project and shows the ones just completed. An event enters through
 * ProcessEvent, which records an opened context, offers the event to the active achievements,
 * removes a closed context and then tries the presentation queue. PresentNextAchievement starts
 * one presentation and the end trigger of its scenario calls PresentNextAchievementEnd, which goes
 * on with the next; presenting_ stays set in between. An opening event sets enterSeen_, which
 * releases achievements that wait for the next enter event, and it is cleared once the queue has
 * run dry. Initialize attaches the container to the project's store and Destroy detaches it.
 */
#include "game/achievements/achievement_container.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "game/achievements/achievement.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CAchievementContainer, CHierarchyObject, "CAchievementContainer", 0);

namespace {

constexpr std::int32_t kOpensContext = 1;
constexpr std::int32_t kClosesContext = 2;
constexpr const char* kFontName = "Font Name";

// Shared pointers compare by address, so an object is found whichever copy of its pointer is
// passed. First insertion decides the position, and with it the order in which achievements see an
// event.
template <class T>
void AppendOnce(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// The raw pointer is compared and never dereferenced, so it does no harm when the erase drops the
// last reference to the object.
template <class T>
void RemoveAll(std::vector<std::shared_ptr<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [item](const std::shared_ptr<T>& each) { return each.get() == item; }),
               list.end());
}

} // namespace

CAchievementContainer::CAchievementContainer() = default;
CAchievementContainer::~CAchievementContainer() = default;

bool CAchievementContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAchievementContainer;
    // Turns false when one member is refused, but the rest are still added, because the adding
    // call stands before "&& ok" and is not skipped.
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description = nullptr) {
        if (description != nullptr)
            field = SetFieldDescription(field, description);
        ok = classInfo->AddField(field) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Enabled", VELTO_FIELD_OFFSET(C, enabled_)), "If set, achievements will be tracked.");
    CClassTypeInfo::BeginGroup("Content");
    add(CreateBoolField("", "Enabled In Extras", VELTO_FIELD_OFFSET(C, enabledInExtras_)),
        "If set, achievements will be collected in extra game content.");
    CClassTypeInfo::BeginGroup("Achievement Presentation");
    add(CreateReferenceField<CWidget>("", "Scenario Target", VELTO_FIELD_OFFSET(C, target_)),
        "Reference to widget under whom scenario should be played.");
    add(CreateReferenceField<CWidget>("", "Secondary Scenario Target", VELTO_FIELD_OFFSET(C, secondaryTarget_)),
        "Reference to widget under whom scenario should be played if and only if \"Scenario Target\" is not "
        "valid.");
    add(CreateReferenceField<CScenario>("", "Scenario", VELTO_FIELD_OFFSET(C, scenario_)));
    add(CreateReferenceField<CLabel>("", "Title Label", VELTO_FIELD_OFFSET(C, titleLabel_)));
    add(CreateReferenceField<CLabel>("", "Description Label", VELTO_FIELD_OFFSET(C, descriptionLabel_)));
    add(CreateReferenceField<CLabel>("", "Completed Description Label",
                                     VELTO_FIELD_OFFSET(C, completedDescriptionLabel_)));
    add(CreateReferenceField<CPanel>("", "Icon", VELTO_FIELD_OFFSET(C, icon_)));
    add(CreateReferenceField<CPanel>("", "Completed Icon", VELTO_FIELD_OFFSET(C, completedIcon_)));
    CClassTypeInfo::BeginGroup("");
    // The end trigger of a presentation finds PresentNextAchievementEnd by this string, so
    // renaming it here means renaming it in PresentNextAchievement too.
    for (const auto& function : {MakeFunctionDef("PresentNextAchievement", &C::PresentNextAchievement),
                                 MakeFunctionDef("PresentNextAchievementEnd", &C::PresentNextAchievementEnd),
                                 MakeFunctionDef("DebugPresentFirstAchievement", &C::DebugPresentFirstAchievement)})
        ok = classInfo->AddFunction(function) != nullptr && ok;
    return ok;
}

// Registration.

void CAchievementContainer::Register(const std::shared_ptr<CAchievement>& achievement) {
    if (!achievement)
        return;
    // Once per list: an achievement initialised on creation and again on load would
    // otherwise count each event twice.
    AppendOnce(all_, achievement);
    // Without a hierarchy or an engine core the achievement stays out of the active list: it takes
    // part in the bulk calls further down but receives no events.
    if (achievement->GetOwningHierarchy() != nullptr && GetEngineCore() != nullptr)
        AppendOnce(active_, achievement);
}

void CAchievementContainer::Unregister(const CAchievement* achievement) {
    RemoveAll(all_, achievement);
    RemoveAll(active_, achievement);
    // The states are keyed by address. Left in place, this one would be inherited by an
    // achievement created later at the same address.
    lastStates_.erase(achievement);
}

// Events.

float CAchievementContainer::ContentSeconds() const {
    // The content value counts milliseconds, so 2500 becomes 2.5. Without a project the time is 0.
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // Seconds, as the store stamps the events it queues.
    return project ? static_cast<float>(project->GetGameContentValue()) * 0.001f : 0.0f;
}

// Does nothing when there is no feature pack or it offers no unlock service.
void CAchievementContainer::ReportUnlocked(const CAchievement& achievement) const {
    const std::shared_ptr<IFeaturePackPeer> pack = GetFeaturePackPeer();
    const std::shared_ptr<IAchievementUnlockService> unlock = pack ? pack->GetAchievementUnlockService() : nullptr;
    // An achievement without an identifier is unknown outside.
    if (unlock && !achievement.GetUnifiedId().empty())
        unlock->Unlock(achievement.GetUnifiedId());
}

std::int32_t CAchievementContainer::ProcessEvent(const AchievementEvent& event) {
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // A missing project counts as no game content: the achievements still get the event, but the
    // context stack is neither read nor changed.
    const std::int32_t contentKind = project ? project->GetGameContentType() : CProject::kNoGameContent;
    // Refusing comes before any work on the contexts, so a refused opening event leaves no entry
    // behind. Its closing event may still arrive later and is dropped below.
    if (!enabled_ || (!enabledInExtras_ && contentKind == CProject::kExtrasGameContent))
        return kRefused;
    bool contextsChanged = false;
    // Sender and time are not compared, so another object than the one that opened the entry can
    // close it.
    const auto matchesClose = [&event](const ContextEntry& entry) {
        return entry.category == event.eventId && entry.object == event.argument;
    };
    if (contentKind != CProject::kNoGameContent) {
        if (event.eventKind == kOpensContext) {
            // Openings of the same category in a row share one context. Categories 3, 3 and 7 give
            // two contexts, the first with two entries, and joining an existing one does not count
            // as a change. Reading front() relies on the stack holding no empty context, which the
            // removal at the end keeps true.
            if (contexts_.empty() || contexts_.back().front().category != event.eventId) {
                contexts_.emplace_back();
                contextsChanged = true;
            }
            contexts_.back().push_back({event.sender, event.eventId, event.argument, event.time, event.hasTime});
            // Set before the achievements run, so one completed by this very event can be shown at
            // once even if it waits for an enter event.
            enterSeen_ = true;
        } else if (event.eventKind == kClosesContext) {
            // A close must match an entry of the innermost context. With category 7 open on top of
            // 3, a close for 3 answers 0 and waits until 7 is gone. Returning before the loop
            // matters, since the achievements would otherwise count the event again on the later
            // pass.
            if (contexts_.empty() || std::none_of(contexts_.back().begin(), contexts_.back().end(), matchesClose)) {
                const bool categoryOpen = std::any_of(contexts_.begin(), contexts_.end(), [&](const Context& context) {
                    return std::any_of(context.begin(), context.end(), [&](const ContextEntry& entry) {
                        return entry.category == event.eventId;
                    });
                });
                if (categoryOpen)
                    return 0;
                // Its opening event never got here (achievements were off, say): waiting would
                // keep it queued for ever.
                VELTO_LOG(LogWarning, "Achievement event %d closes no open context; dropped", event.eventId);
                return kProcessed;
            }
        }
    }

    // Looped over as a copy, because handling an event can run code that registers or unregisters
    // achievements, which would invalidate iterators into active_. The copy also keeps them alive
    // until the loop ends.
    const std::vector<std::shared_ptr<CAchievement>> achievements = active_;
    const std::shared_ptr<CAchievementContainer> self = DynamicCast<CAchievementContainer>(GetSelf());
    const bool isCollectedEvent = event.eventKind == kCollectedType && event.eventId == kAchievementCategory;
    bool stateChanged = false;
    for (const std::shared_ptr<CAchievement>& achievement : achievements) {
        if (achievement->IsCompleted()) {
            // A completion from outside an event (the console's, a restore) is saved with it.
            if (achievement->TakeStateChanged())
                stateChanged = true;
            continue;
        }
        // The contexts still include the event's own entry: an opening one has been added already,
        // and a closing one is removed after the loop.
        const std::int32_t state = achievement->HandleEvent(self, event);
        if (achievement->TakeStateChanged())
            stateChanged = true;
        // An achievement not seen before starts as idle, so completing on its very first event
        // counts as a change and is posted.
        std::int32_t& last = lastStates_.try_emplace(achievement.get(), CAchievement::kIdle).first->second;
        if (last != state && state == CAchievement::kCompleted) {
            // A meta achievement completed by another one's collected event posts nothing more.
            const bool byOther = isCollectedEvent && event.sender && event.sender != achievement &&
                                 DynamicCast<CAchievement>(event.sender);
            if (!byOther)
                PostAchievementEvent(achievement, kAchievementCategory, kCollectedType, achievement, ContentSeconds());
        }
        last = state;
        // Tests the answer alone, not whether it changed. The IsCompleted check at the top of the
        // loop is what keeps a finished achievement from being queued again by the next event.
        if (state == CAchievement::kCompleted) {
            if (achievement->IsPresentedOnCompletion() && achievement->IsPresentable())
                queue_.push_back(achievement);
            ReportUnlocked(*achievement);
        }
    }

    // One entry goes per event, even if the same category and object were opened twice. The
    // context is popped with its last entry, and the changed flag tells the caller that a waiting
    // close may now match.
    if (contentKind != CProject::kNoGameContent && event.eventKind == kClosesContext && !contexts_.empty()) {
        Context& top = contexts_.back();
        const auto found = std::find_if(top.begin(), top.end(), matchesClose);
        if (found != top.end())
            top.erase(found);
        if (top.empty()) {
            contexts_.pop_back();
            contextsChanged = true;
        }
    }
    // Called even when nothing was completed, because an opening event may release an achievement
    // already in the queue.
    PresentNextAchievement();
    // An event that closes the last entry of a context and also changes a saved state answers 1 +
    // 8 + 4 = 13.
    return kProcessed | (contextsChanged ? kContextsChanged : 0) | (stateChanged ? kStateChanged : 0);
}

// Presentation.

std::shared_ptr<CWidget> CAchievementContainer::ResolveTarget() const {
    // The second target steps in when the first no longer resolves, not when the first merely lies
    // in another scene.
    if (std::shared_ptr<CWidget> target = target_.Lock())
        return target;
    return secondaryTarget_.Lock();
}

namespace {

// Compares hierarchy addresses. Without a project or a current scene the answer is false, so
// presentations wait.
bool InCurrentScene(const CHierarchyObject& container, const CWidget& target) {
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(container.GetHierarchyOwner());
    const std::shared_ptr<CHierarchy> scene = project ? project->GetCurrentScene() : nullptr;
    return scene && target.GetOwningHierarchy() == scene.get();
}

} // namespace

// Starts at most one presentation. The achievement leaves the queue here, and presenting_ then
// blocks further starts until PresentNextAchievementEnd has run.
void CAchievementContainer::PresentNextAchievement() {
    if (presenting_)
        return;
    if (queue_.empty()) {
        // Goes through the end method so that an enter event with nothing waiting is forgotten and
        // does not release a later achievement.
        PresentNextAchievementEnd();
        return;
    }
    presenting_ = true;
    const std::shared_ptr<CWidget> target = ResolveTarget();
    const std::shared_ptr<CScenario> scenario = scenario_.Lock();
    // With no widget to play under or no scenario to play, the whole queue is discarded and not
    // kept for later.
    if (!target || !scenario) {
        queue_.clear();
        presenting_ = false;
        return;
    }
    const std::shared_ptr<CAchievement> achievement = queue_.front();
    queue_.pop_front();
    // Goes to the back so that others get their turn. With A waiting for an enter event and B not,
    // A moves behind B, the end method finds B showable and calls back here, and B plays.
    if (!InCurrentScene(*this, *target) || (!enterSeen_ && achievement->IsPresentedOnNextEnterEvent())) {
        queue_.push_back(achievement);
        PresentNextAchievementEnd();
        return;
    }
    const std::shared_ptr<CLabel> labels[] = {titleLabel_.Lock(), descriptionLabel_.Lock(),
                                              completedDescriptionLabel_.Lock()};
    const std::string* texts[] = {&achievement->GetTitle(), &achievement->GetDescription(),
                                  &achievement->GetCompletedDescription()};
    const std::shared_ptr<CPanel> panels[] = {icon_.Lock(), completedIcon_.Lock()};
    const std::string* icons[] = {&achievement->GetIconName(), &achievement->GetCompletedIconName()};
    for (std::size_t i = 0; i < 3; ++i)
        if (labels[i])
            labels[i]->SetText(*texts[i]);
    for (std::size_t i = 0; i < 2; ++i)
        if (panels[i])
            panels[i]->SetTexture(*icons[i]);
    // The copy takes the texts and icons as they stand now, so filling has to come before this
    // call and blanking after it.
    const std::shared_ptr<CScenario> copy = CloneScenarioInto(scenario, target);
    // The template stays blank; only the copy shows the achievement.
    for (const std::shared_ptr<CLabel>& label : labels)
        if (label)
            label->SetText(std::string());
    for (const std::shared_ptr<CPanel>& panel : panels)
        if (panel)
            panel->SetTexture(std::string());
    if (!copy) {
        VELTO_LOG(LogWarning, "The achievement presentation could not be copied; %s is not shown",
                  Quoted(achievement->GetName()).c_str());
        // The achievement is off the queue already and is not tried again; the ones behind it wait
        // for the next call.
        presenting_ = false;
        return;
    }
    copy->SetAutoDelete(true);
    copy->SetAutoLoop(false);
    // Connected before Play, so an end reached at once is not missed. If this call never came,
    // presenting_ would stay set and hold up the queue.
    copy->ConnectTrigger("OnEnd", LockSelf(), "PresentNextAchievementEnd", false);
    // A weak reference, so it does not keep the copy alive.
    playing_ = copy;
    copy->Play();
}

// Reached from the end trigger, and also directly when there was nothing to show or the
// achievement had to be put back.
void CAchievementContainer::PresentNextAchievementEnd() {
    presenting_ = false;
    playing_.reset();
    if (queue_.empty()) {
        enterSeen_ = false;
        return;
    }
    const std::shared_ptr<CWidget> target = ResolveTarget();
    // PresentNextAchievement puts the achievement back when the target is outside the current
    // scene. Without this check the two methods would call each other endlessly.
    if (!target || !InCurrentScene(*this, *target))
        return;
    // Goes on only if at least one queued achievement can be shown now, which likewise ends the
    // mutual calls when all of them wait for an enter event.
    if (enterSeen_ || std::any_of(queue_.begin(), queue_.end(), [](const std::shared_ptr<CAchievement>& queued) {
            return !queued->IsPresentedOnNextEnterEvent();
        }))
        PresentNextAchievement();
}

// Queues the first active achievement whether or not it is completed, behind those already
// waiting. Clearing presenting_ lets the next presentation start even while another plays.
void CAchievementContainer::DebugPresentFirstAchievement() {
    if (active_.empty())
        return;
    queue_.push_back(active_.front());
    presenting_ = false;
    PresentNextAchievement();
}

// All achievements.

void CAchievementContainer::ReportAllProgress() {
    // This and the following bulk calls loop over a copy of the list, so an achievement that
    // registers or unregisters meanwhile does not disturb the loop.
    for (const std::shared_ptr<CAchievement>& achievement : std::vector<std::shared_ptr<CAchievement>>(all_))
        achievement->ReportProgress();
}

void CAchievementContainer::SyncAllFromPlatform() {
    for (const std::shared_ptr<CAchievement>& achievement : std::vector<std::shared_ptr<CAchievement>>(all_))
        achievement->SyncProgressFromPlatform();
}

void CAchievementContainer::ResetIncomplete() {
    for (const std::shared_ptr<CAchievement>& achievement : std::vector<std::shared_ptr<CAchievement>>(all_))
        if (!achievement->IsCompleted())
            achievement->ResetProgress();
}

void CAchievementContainer::RestoreCompletedFromProfile() {
    for (const std::shared_ptr<CAchievement>& achievement : std::vector<std::shared_ptr<CAchievement>>(all_))
        achievement->RestoreCompletionFromProfile();
}

void CAchievementContainer::CompleteAllForDebug() {
    for (const std::shared_ptr<CAchievement>& achievement : std::vector<std::shared_ptr<CAchievement>>(all_))
        achievement->CompleteForDebug();
}

// Adds a font and text pair for each achievement text, using the font of the label that will show
// it. The labels are blank between presentations, so their own text would not reveal these
// characters.
void CAchievementContainer::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    const std::shared_ptr<CLabel> labels[] = {titleLabel_.Lock(), descriptionLabel_.Lock(),
                                              completedDescriptionLabel_.Lock()};
    std::string fonts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::shared_ptr<IProperty> property = labels[i] ? labels[i]->FindProperty(kFontName, "") : nullptr;
        if (property)
            property->GetString(fonts[i]);
    }
    for (const std::shared_ptr<CAchievement>& achievement : all_) {
        const std::string* texts[] = {&achievement->GetTitle(), &achievement->GetDescription(),
                                      &achievement->GetCompletedDescription()};
        // A missing label, or one whose font cannot be read, leaves its font empty and its texts
        // out.
        for (std::size_t i = 0; i < 3; ++i)
            if (!fonts[i].empty())
                list.emplace_back(fonts[i], *texts[i]);
    }
}

// Life cycle.

void CAchievementContainer::Initialize() {
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    const std::shared_ptr<CProject_Achievements> store = project ? project->GetAchievements() : nullptr;
    // Only from the store's own hierarchy: the project's preload reads the defaults on a
    // worker thread, and the store loads them again on the main thread once it has them.
    if (store && store->GetAchievementsHierarchy().get() == GetOwningHierarchy())
        store->SetContainer(std::dynamic_pointer_cast<IAchievementContainerPeer>(GetSelf()));
}

void CAchievementContainer::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // During loading the attachment is left to OnLoaded, so it happens once the object has been
    // read.
    if (!createdWhileLoading)
        Initialize();
}

void CAchievementContainer::OnLoaded() {
    CHierarchyObject::OnLoaded();
    Initialize();
}

void CAchievementContainer::Destroy() {
    // The store is looked up and told first, while the owner can still be reached, so that it
    // sends no more events to a container being taken down.
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (const std::shared_ptr<CProject_Achievements> store = project ? project->GetAchievements() : nullptr)
        store->ClearContainer(this);
    queue_.clear();
    lastStates_.clear();
    CHierarchyObject::Destroy();
    // Cleared after the base class has finished, so an achievement that unregisters during the
    // teardown still finds the lists intact.
    all_.clear();
    active_.clear();
}

} // namespace Velto
