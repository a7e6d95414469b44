/*
 * Runs the show and hide cycle of clickable objects and keeps the score for their group. OnEnter
 * picks a starting state, then ShowEvent, HideEvent and AfterHideEvent start one another through
 * named timers until a click reaches Collect, which stops the cycle and reports to the group's
 * manager. Objects and managers find each other through two static tables keyed by group ID:
 * OnLoaded enters them and Destroy takes them out. The manager compares its collected count with
 * the number of loaded objects, so the objects have to be loaded before the totals are read.
 */
#include "game/effects/morphing.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

#include <atomic>
#include <map>

namespace Velto {

VELTO_RTTI_CLASS(CMorphingObject, CPanel, "CMorphingObject", 0);
VELTO_RTTI_CLASS(CMorphingObjectsManager, CHierarchyObject, "CMorphingObjectsManager", 0);

namespace {

// The groups and managers belong to the core's game: they go with the core, which runs its
// shutdown callbacks; armed again by the next use after that.
void ClearWithTheCore() {
    // The tables' accessors call this on each use, and the flag lets just the first call register.
    // The callback clears the tables before it lowers the flag: ClearMorphingTables goes through
    // the same accessors, and with the flag already down it would register another callback from
    // inside the shutdown.
    static std::atomic<bool> armed{false};
    if (armed.exchange(true))
        return;
    RegisterShutdownCallback([] {
        ClearMorphingTables();
        armed = false;
    });
}

std::map<std::int32_t, std::int32_t>& GroupCounts() {
    static std::map<std::int32_t, std::int32_t> counts;
    ClearWithTheCore();
    return counts;
}

std::map<std::int32_t, std::weak_ptr<CMorphingObjectsManager>>& Managers() {
    static std::map<std::int32_t, std::weak_ptr<CMorphingObjectsManager>> managers;
    ClearWithTheCore();
    return managers;
}

// Uniform in [a, b] from the engine's generator.
float Uniform(float a, float b) { return a + RandomUnitFloat() * (b - a); }

// Text the core cannot resolve comes back unchanged, so a prefix or separator may be a text key or
// plain text such as "/".
std::string Resolve(const std::string& key) {
    if (key.empty())
        return key;
    std::string text;
    IKyve* core = GetEngineCore();
    if (core != nullptr && core->ResolveText(key, text))
        return text;
    return key;
}

std::string PrefixAt(const std::vector<std::string>& prefixes, std::size_t index) {
    return index < prefixes.size() ? Resolve(prefixes[index]) : std::string();
}

constexpr const char* kDigits = "0123456789";

// Whether the top of the object's tree is shown.
bool IsRootVisible(const CHierarchyObject& object) {
    std::shared_ptr<CHierarchyObject> top = object.GetParent();
    if (!top)
        return object.IsVisible();
    while (std::shared_ptr<CHierarchyObject> up = top->GetParent())
        top = std::move(up);
    return top->IsVisible();
}

} // namespace

std::int32_t GetMorphingGroupCount(std::int32_t group) {
    const auto found = GroupCounts().find(group);
    return found != GroupCounts().end() ? found->second : 0;
}

std::shared_ptr<CMorphingObjectsManager> GetMorphingManager(std::int32_t group) {
    const auto found = Managers().find(group);
    return found != Managers().end() ? found->second.lock() : nullptr;
}

void ClearMorphingTables() {
    GroupCounts().clear();
    Managers().clear();
}

bool CMorphingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMorphingObject;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    const std::size_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    CClassTypeInfo::BeginGroup("");
    add(CreateFlagField("", "Use simple fading", flags, kUseSimpleFading));
    add(CreateFlagField("", "Collected", flags, kCollected));
    add(CreateReferenceField<CScenario>("", "Show scenario", VELTO_FIELD_OFFSET(C, showScenario_)));
    add(CreateReferenceField<CScenario>("", "Collect scenario", VELTO_FIELD_OFFSET(C, collectScenario_)));
    add(CreateFloatField("", "Fading time", VELTO_FIELD_OFFSET(C, fadingTime)));
    add(CreateFloatField("", "Min hidden time", VELTO_FIELD_OFFSET(C, minHiddenTime)));
    add(CreateFloatField("", "Max hidden time", VELTO_FIELD_OFFSET(C, maxHiddenTime)));
    add(CreateFloatField("", "Min showed time", VELTO_FIELD_OFFSET(C, minShowedTime)));
    add(CreateFloatField("", "Max showed time", VELTO_FIELD_OFFSET(C, maxShowedTime)));
    add(CreateIntField("", "Group ID", VELTO_FIELD_OFFSET(C, groupId_)));
    ok = AddActionGroupField(classInfo, "Events", "OnCollect") != nullptr && ok;
    // These names are the strings that Start passes with its timers, so renaming one of the
    // methods here means changing those strings too.
    classInfo->AddFunction(MakeFunctionDef("ShowEvent", &C::ShowEvent));
    classInfo->AddFunction(MakeFunctionDef("HideEvent", &C::HideEvent));
    classInfo->AddFunction(MakeFunctionDef("AfterHideEvent", &C::AfterHideEvent));
    return ok;
}

CMorphingObject::CMorphingObject() { objectFlags_ |= kUseSimpleFading; }

CMorphingObject::~CMorphingObject() = default;

// False only when the flag is off and the show scenario resolves, which is why callers that get
// false use the locked scenario without testing it.
bool CMorphingObject::IsSimple() const { return (objectFlags_ & kUseSimpleFading) != 0 || !showScenario_.Lock(); }

// In editor mode no timer starts, so an object keeps the state OnEnter gave it instead of cycling.
void CMorphingObject::Start(const char* timer, const char* function, float seconds) {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // The cycle's three timers are kept and run again, step after step.
    StartKeptTimer(timer, function, seconds, false);
}

// Returns how long the showing will take, which ShowEvent adds to its wait. A scenario is counted
// from where it stands: with a duration of 2 seconds and a time of 0.5, 1.5 remain.
float CMorphingObject::BeginShow() {
    if (IsSimple()) {
        FadeIn(fadingTime);
        SetEnabled(true);
        return fadingTime;
    }
    const std::shared_ptr<CScenario> scenario = showScenario_.Lock();
    scenario->PlayForward();
    return scenario->GetDuration() - scenario->GetTime();
}

// Playing backward, the time left is the scenario's current time: at 0.5 seconds it has 0.5 to go.
// HideEvent waits that long before AfterHideEvent blocks the input.
float CMorphingObject::BeginHide() {
    if (IsSimple()) {
        FadeOut(fadingTime);
        SetEnabled(true);
        return fadingTime;
    }
    const std::shared_ptr<CScenario> scenario = showScenario_.Lock();
    scenario->PlayBackward();
    return scenario->GetTime();
}

void CMorphingObject::ShowAtOnce() {
    if (IsSimple()) {
        // A fade-out ended hidden.
        CPanel::ShowNow();
        SetAlpha(1.0f);
        return;
    }
    const std::shared_ptr<CScenario> scenario = showScenario_.Lock();
    scenario->PlayForward();
    scenario->StopAnimations();
}

void CMorphingObject::HideAtOnce() {
    if (IsSimple()) {
        SetAlpha(0.0f);
        return;
    }
    const std::shared_ptr<CScenario> scenario = showScenario_.Lock();
    scenario->PlayBackward();
    scenario->StopAnimations();
}

// The timers go as well as the running scenario or fade; a timer left behind would restart the
// cycle on an object that was collected or left.
void CMorphingObject::StopMorphing() {
    for (const char* timer : {"ShowTimer", "HideTimer", "AfterHideTimer"})
        StopTimer(timer);
    if (const std::shared_ptr<CScenario> scenario = showScenario_.Lock())
        scenario->Stop();
    StopFade();
}

void CMorphingObject::OnEnter() {
    CPanel::OnEnter();
    if (IsCollected())
        return;
    // The share of hidden time decides the starting state. With the defaults both sums are 1.5 and
    // the ratio is 0.5, so about half the objects start shown; with a maximum hidden time of 5 the
    // ratio is 3.5 / 5 = 0.7 and about three in ten do.
    const float hidden = minHiddenTime + 0.5f * maxHiddenTime;
    const float shown = minShowedTime + 0.5f * maxShowedTime;
    // With all times 0 the ratio is not a number and the object starts hidden.
    if (hidden / (shown + hidden) < RandomUnitFloat()) {
        SetNoInput(false);
        ShowAtOnce();
        // The first wait is drawn from 0 rather than from the minimum, so objects that enter
        // together spread out even where minimum and maximum are equal.
        Start("HideTimer", "HideEvent", Uniform(0.0f, maxShowedTime));
    } else {
        SetNoInput(true);
        HideAtOnce();
        Start("ShowTimer", "ShowEvent", Uniform(0.0f, maxHiddenTime));
    }
}

void CMorphingObject::OnLeave() {
    CPanel::OnLeave();
    // A collected object is left as it is, so a collect scenario or fade still running is not cut
    // off here.
    if (IsCollected())
        return;
    StopMorphing();
    SetNoInput(true);
    HideAtOnce();
}

void CMorphingObject::OnLoaded() {
    CPanel::OnLoaded();
    if (!counted_) {
        counted_ = true;
        // The group is remembered because the "Group ID" property can change later, and Destroy
        // has to take the object out of the group it was counted in.
        countedGroup_ = groupId_;
        ++GroupCounts()[countedGroup_];
    }
}

void CMorphingObject::Destroy() {
    CPanel::Destroy();
    if (counted_) {
        counted_ = false;
        auto& counts = GroupCounts();
        const auto found = counts.find(countedGroup_);
        if (found != counts.end() && --found->second <= 0)
            counts.erase(found);
    }
}

// With the defaults the fade takes 1 second and the object then stays 1 second, so HideEvent runs
// after 2 seconds. Input is allowed from the start of the showing, not from its end.
void CMorphingObject::ShowEvent() {
    SetNoInput(false);
    const float seconds = BeginShow();
    Start("HideTimer", "HideEvent", seconds + Uniform(minShowedTime, maxShowedTime));
}

void CMorphingObject::HideEvent() { Start("AfterHideTimer", "AfterHideEvent", BeginHide()); }

void CMorphingObject::AfterHideEvent() {
    SetNoInput(true);
    Start("ShowTimer", "ShowEvent", Uniform(minHiddenTime, maxHiddenTime));
}

void CMorphingObject::MouseClick(std::int32_t button, const vec2& position) {
    CPanel::MouseClick(button, position);
    if (button == 0 || button == 3)
        Collect();
}

// Order matters: the cycle is stopped before the object is put at full view, so the collect fade
// starts from there, and the manager counts it before this object's own actions run. The strong
// pointer taken first keeps the object alive while those actions run.
void CMorphingObject::Collect() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    StopMorphing();
    ShowAtOnce();
    if (const std::shared_ptr<CMorphingObjectsManager> manager = GetMorphingManager(groupId_))
        manager->OnObjectCollected(DynamicCast<CMorphingObject>(self));
    RunEventActions("OnCollect");
    SetNoInput(true);
    if (const std::shared_ptr<CScenario> scenario = collectScenario_.Lock())
        scenario->Play();
    else
        FadeOut(kCollectFade);
    objectFlags_ |= kCollected;
}

bool CMorphingObjectsManager::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMorphingObjectsManager;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CLabel>("", "All MO count labels", VELTO_FIELD_OFFSET(C, allLabels)));
    add(CreateReferenceVectorField<CLabel>("", "Collected MO count labels", VELTO_FIELD_OFFSET(C, collectedLabels)));
    add(CreateReferenceVectorField<CLabel>("", "Collected/All MO count labels",
                                           VELTO_FIELD_OFFSET(C, collectedAllLabels)));
    add(MarkTextKeyField(CreateVectorField<std::string>("", "All MO count label prefix", VELTO_FIELD_OFFSET(C, allPrefixes))));
    add(MarkTextKeyField(CreateVectorField<std::string>("", "Collected MO count label prefix",
                                       VELTO_FIELD_OFFSET(C, collectedPrefixes))));
    add(MarkTextKeyField(CreateVectorField<std::string>("", "Collected/All MO count label prefix",
                                       VELTO_FIELD_OFFSET(C, collectedAllPrefixes))));
    add(CreateStringField("", "Separator", VELTO_FIELD_OFFSET(C, separator)));
    add(CreateReferenceField<CParticleEffect2D>("", "Collect FX", VELTO_FIELD_OFFSET(C, collectFx_)));
    add(CreateIntField("", "Group ID", VELTO_FIELD_OFFSET(C, groupId_)));
    add(CreateIntField("", "Collected MO count", VELTO_FIELD_OFFSET(C, collectedCount_)));
    ok = AddActionGroupField(classInfo, "Events", "OnCollect") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnCollectAll") != nullptr && ok;
    return ok;
}

CMorphingObjectsManager::CMorphingObjectsManager() = default;

CMorphingObjectsManager::~CMorphingObjectsManager() = default;

void CMorphingObjectsManager::OnLoaded() {
    CHierarchyObject::OnLoaded();
    Managers()[groupId_] = DynamicCast<CMorphingObjectsManager>(GetSelf());
}

void CMorphingObjectsManager::Destroy() {
    const auto found = Managers().find(groupId_);
    if (found != Managers().end()) {
        // The manager loaded last holds the group's entry. It is erased when it is dead or points
        // to this manager, so destroying an older manager leaves a newer one of the same group in
        // place.
        const std::shared_ptr<CMorphingObjectsManager> held = found->second.lock();
        if (!held || held.get() == this)
            Managers().erase(found);
    }
    CHierarchyObject::Destroy();
}

void CMorphingObjectsManager::OnEnter() {
    CHierarchyObject::OnEnter();
    if (IsRootVisible(*this)) {
        const std::string all = IntToString(GetMorphingGroupCount(groupId_));
        for (std::size_t i = 0; i < allLabels.size(); ++i)
            if (const std::shared_ptr<CLabel> label = allLabels[i].Lock())
                label->SetText(PrefixAt(allPrefixes, i) + all);
    }
    UpdateLabels();
}

void CMorphingObjectsManager::UpdateLabels() {
    const std::string collected = IntToString(collectedCount_);
    const std::string all = IntToString(GetMorphingGroupCount(groupId_));
    for (std::size_t i = 0; i < collectedLabels.size(); ++i)
        if (const std::shared_ptr<CLabel> label = collectedLabels[i].Lock())
            label->SetText(PrefixAt(collectedPrefixes, i) + collected);
    const std::string between = Resolve(separator);
    for (std::size_t i = 0; i < collectedAllLabels.size(); ++i)
        if (const std::shared_ptr<CLabel> label = collectedAllLabels[i].Lock())
            label->SetText(PrefixAt(collectedAllPrefixes, i) + collected + between + all);
}

void CMorphingObjectsManager::OnObjectCollected(const std::shared_ptr<CMorphingObject>& object) {
    if (!object)
        return;
    // Count and labels are brought up to date before the actions run, so a script started by them
    // sees the new number.
    ++collectedCount_;
    UpdateLabels();
    if (const std::shared_ptr<CParticleEffect2D> fx = collectFx_.Lock()) {
        const std::shared_ptr<CHierarchyObject> parent = object->GetParent();
        // The effect is cloned under the object's own parent, so the object's position carries
        // over unchanged, and it is set to delete itself since nothing here keeps it.
        if (const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(parent, fx)) {
            clone->SetPosition(object->GetPosition());
            clone->Play();
            clone->SetAutoDelete(true);
        }
    }
    RunEventActions("OnCollect");
    // An exact match: in a group of three the third collected object runs both action lists, and
    // the earlier two just "OnCollect".
    if (GetMorphingGroupCount(groupId_) == collectedCount_)
        RunEventActions("OnCollectAll");
}

// Pairs each label's font with the characters and texts it can be given: digits for the counts,
// then the separator and the prefix where there is one. Prefixes and separator go in as stored,
// not resolved.
void CMorphingObjectsManager::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    const auto addGroup = [&](const std::vector<reference_ptr<CLabel>>& labels,
                              const std::vector<std::string>& prefixes, bool withSeparator) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const std::shared_ptr<CLabel> label = labels[i].Lock();
            if (!label)
                continue;
            const std::string& font = label->GetFontName();
            list.emplace_back(font, kDigits);
            if (withSeparator)
                list.emplace_back(font, separator);
            if (i < prefixes.size())
                list.emplace_back(font, prefixes[i]);
        }
    };
    addGroup(allLabels, allPrefixes, false);
    addGroup(collectedLabels, collectedPrefixes, false);
    addGroup(collectedAllLabels, collectedAllPrefixes, true);
}

} // namespace Velto
