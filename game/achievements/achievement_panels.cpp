/*
 * Displays achievement progress in widgets, with one panel for a single achievement and one for a
 * group. Entering a panel or changing its visibility leads to Refresh, which first draws the
 * current state and then looks for growth since the panel last looked. That last value is stored
 * in the achievement under the panel as key, so each panel notices progress for itself and fires
 * OnProgressChanged for it. Drawing switches widgets on and off, which can lead back into Refresh;
 * refreshing_ stops that recursion.
 */
#include "game/achievements/achievement_panels.h"

#include "game/achievements/achievement.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"
#include "widgets/progress_bar.h"

#include <algorithm>
#include <cstdio>

namespace Velto {

VELTO_RTTI_CLASS(CAchievementItemPanel, CWidget, "CAchievementItemPanel", 0);
VELTO_RTTI_CLASS(CAchievementGroupPanel, CWidget, "CAchievementGroupPanel", 0);

namespace {

// The action group, the trigger definition and both firing calls use this one name and have to
// agree.
constexpr const char* kProgressChanged = "OnProgressChanged";

// Two 32-bit numbers take at most eleven characters each, so with the slash and the terminator 24
// of the 32 bytes are enough for any pair.
std::string Fraction(std::int32_t value, std::int32_t total) {
    char text[32];
    std::snprintf(text, sizeof(text), "%d/%d", value, total);
    return text;
}

// The digits and the slash of the progress label in its font.
void AddLabelDigits(const reference_ptr<CLabel>& label, std::vector<std::pair<std::string, std::string>>& list) {
    // The label's text changes with the progress, so all characters it can need are listed ahead,
    // whatever it shows now. A missing label or an unreadable font adds nothing.
    const std::shared_ptr<CLabel> resolved = label.Lock();
    const std::shared_ptr<IProperty> property = resolved ? resolved->FindProperty("Font Name", "") : nullptr;
    std::string font;
    if (property && property->GetString(font))
        list.emplace_back(font, "0123456789/");
}

// A reference that does not resolve is skipped, which makes these parts of a panel optional.
void ShowOrHide(const reference_ptr<CHierarchyObject2D>& reference, bool show) {
    const std::shared_ptr<CHierarchyObject2D> object = reference.Lock();
    if (!object)
        return;
    if (show)
        object->ShowNow();
    else
        object->Hide();
}

// Entry i is shown at i == value, or up to it when progressive; a widget listed several times
// shows when any of its places does, and is switched once.
void ApplyVisualizations(const std::vector<reference_ptr<CWidget>>& list, std::int32_t value, bool progressive) {
    // Both sets are gathered before anything is switched. For the list A, B, A with value 2 and no
    // progressive display, A lands in both sets and B in the hidden one; A is then left out of the
    // hiding pass, so it does not go off and on again.
    std::vector<std::shared_ptr<CWidget>> shown;
    std::vector<std::shared_ptr<CWidget>> hidden;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<CWidget> widget = list[i].Lock();
        if (!widget)
            continue;
        const auto index = static_cast<std::int32_t>(i);
        // Counting starts at 0, so value 0 shows the first entry and a maximum of 3 needs four
        // entries. With value 2 a progressive list shows entries 0, 1 and 2, a plain one just
        // entry 2. A value past the end shows nothing in a plain list and everything in a
        // progressive one.
        std::vector<std::shared_ptr<CWidget>>& set =
            (index == value || (progressive && index <= value)) ? shown : hidden;
        if (std::find(set.begin(), set.end(), widget) == set.end())
            set.push_back(widget);
    }
    for (const std::shared_ptr<CWidget>& widget : hidden)
        if (std::find(shown.begin(), shown.end(), widget) == shown.end())
            widget->SetVisible(false);
    for (const std::shared_ptr<CWidget>& widget : shown)
        widget->SetVisible(true);
}

void FireProgressChanged(CHierarchyObject& panel) {
    // The trigger's receivers may release the panel. This reference keeps it alive until the event
    // actions have run too.
    const std::shared_ptr<CRttiClass> keepAlive = panel.LockSelf();
    panel.FireTrigger(kProgressChanged);
    panel.RunEventActions(kProgressChanged);
}

// The pointer is not read; it serves to name the panel class, and both callers pass null.
template <class C>
bool RegisterPanelCommon(const std::shared_ptr<CClassTypeInfo>& classInfo, C*) {
    bool ok = true;
    ok = AddActionGroupField(classInfo, "Events", kProgressChanged) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kProgressChanged)) != nullptr && ok;
    return ok;
}

std::shared_ptr<CClassField> Describe(std::shared_ptr<CClassField> field, const char* description) {
    return SetFieldDescription(field, description);
}

} // namespace

// The item panel.

CAchievementItemPanel::CAchievementItemPanel() = default;
CAchievementItemPanel::~CAchievementItemPanel() = default;

bool CAchievementItemPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAchievementItemPanel;
    // One refused member makes the result false, yet the others are still added, since each adding
    // call comes before "&& ok".
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(Describe(CreateReferenceField<CAchievement>("", "Achievement", VELTO_FIELD_OFFSET(C, achievement_)),
                 "Select an achievement object to be presented by this object."));
    add(Describe(CreateReferenceField<CHierarchyObject2D>("", "Locked Content", VELTO_FIELD_OFFSET(C, lockedContent_)),
                 "The container used to display the Achievement when it is not unlocked."));
    add(Describe(
        CreateReferenceField<CHierarchyObject2D>("", "Unlocked Content", VELTO_FIELD_OFFSET(C, unlockedContent_)),
        "The container used to display the Achievement when it is unlocked."));
    add(Describe(CreateReferenceField<CProgressBar>("", "Progress Bar", VELTO_FIELD_OFFSET(C, progressBar_)),
                 "Progress bar to indicate Achievement progress."));
    add(Describe(CreateIntField("", "Progress Max Value", VELTO_FIELD_OFFSET(C, progressMaxValue_)),
                 "Maximum value to calculate numerical progress."));
    add(Describe(CreateReferenceField<CLabel>("", "Progress Label", VELTO_FIELD_OFFSET(C, progressLabel_)),
                 "A label to indicate achievement progress as a numerical progress."));
    add(Describe(CreateReferenceField<CHierarchyObject2D>("", "Was Posted Icon", VELTO_FIELD_OFFSET(C, postedIcon_)),
                 "A reference to an image that indicates that the achievement has been posted."));
    add(Describe(
        CreateReferenceVectorField<CWidget>("", "Progress Visualizations", VELTO_FIELD_OFFSET(C, visualizations_)),
        ""));
    add(Describe(CreateBoolField("", "Progressive Visualization", VELTO_FIELD_OFFSET(C, progressive_)), ""));
    // Makes drawing callable by name, so GenerateList cannot count on Refresh having checked
    // anything and does its own checks.
    ok = classInfo->AddFunction(MakeFunctionDef("GenerateList", &C::GenerateList)) != nullptr && ok;
    ok = RegisterPanelCommon(classInfo, static_cast<C*>(nullptr)) && ok;
    return ok;
}

// Draws the current state and fires no trigger. Without a hierarchy or an achievement the panel is
// left as it was.
void CAchievementItemPanel::GenerateList() {
    if (GetOwningHierarchy() == nullptr)
        return;
    const std::shared_ptr<CAchievement> achievement = achievement_.Lock();
    if (!achievement)
        return;
    // The earlier value is put back at the end instead of false, so a call nested in another one
    // does not lift the outer guard too early.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    // A hidden achievement takes the whole panel off the screen, and its parts are not updated.
    // This exit has to restore the flag as well, or later refreshes would all be skipped.
    if (achievement->IsHidden()) {
        SetVisible(false);
        refreshing_ = wasRefreshing;
        return;
    }
    SetVisible(true);
    const float progress = achievement->GetProgress();
    // Adding 0.5 before the cut rounds to the nearest step: progress 0.5 with a maximum of 5 gives
    // 3.0 and the label reads 3/5.
    const auto numeric = static_cast<std::int32_t>(progress * static_cast<float>(progressMaxValue_) + 0.5f);
    if (const std::shared_ptr<CProgressBar> bar = progressBar_.Lock())
        bar->SetValue(progress);
    if (const std::shared_ptr<CLabel> label = progressLabel_.Lock())
        label->SetText(Fraction(numeric, progressMaxValue_));
    // Asked from the achievement and not taken from the rounded number, which can reach the
    // maximum early: 0.95 of 5 already rounds to 5.
    const bool completed = achievement->IsCompleted();
    ShowOrHide(unlockedContent_, completed);
    ShowOrHide(lockedContent_, !completed);
    // One posted network of any kind is enough to show the icon.
    ShowOrHide(postedIcon_, achievement->GetPostedNetworks() > 0);
    ApplyVisualizations(visualizations_, numeric, progressive_);
    refreshing_ = wasRefreshing;
}

// Fires the trigger when the rounded progress has passed the value stored for this panel. Steps
// smaller than one unit of the maximum can therefore go by without an event.
void CAchievementItemPanel::CheckProgressChanged() {
    if (GetOwningHierarchy() == nullptr)
        return;
    const std::shared_ptr<CAchievement> achievement = achievement_.Lock();
    if (!achievement)
        return;
    // A maximum below 1 counts as 1 here, so the trigger can still fire, namely once progress
    // reaches one half.
    const std::int32_t max = progressMaxValue_ > 0 ? progressMaxValue_ : 1;
    const auto value = static_cast<std::int32_t>(achievement->GetProgress() * static_cast<float>(max) + 0.5f);
    std::int32_t stored = 0;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // Nothing stored yet counts as 0, so progress made before this panel first looked is reported,
    // while an untouched achievement stays silent.
    if (!achievement->GetStoredValue(self, stored))
        stored = 0;
    // The value is stored before the trigger fires, so a handler that refreshes this panel finds
    // both equal and does not fire it again. A jump from 1 to 4 fires once, not three times.
    if (stored < value) {
        achievement->SetStoredValue(self, value);
        FireProgressChanged(*this);
    }
}

// Answers false when no achievement is set, and then changes nothing.
bool CAchievementItemPanel::MarkAchievementPosted() {
    const std::shared_ptr<CAchievement> achievement = achievement_.Lock();
    if (!achievement)
        return false;
    // The bits already recorded are passed along with the new one, so earlier posts are kept: 1
    // becomes 3.
    achievement->MarkPosted(achievement->GetPostedNetworks() | 2);
    if (const std::shared_ptr<CHierarchyObject2D> icon = postedIcon_.Lock())
        icon->ShowNow();
    return true;
}

// Progress made while the panel is invisible is not lost; the comparison is made when the panel is
// next refreshed in view.
void CAchievementItemPanel::Refresh() {
    if (refreshing_ || !IsVisible())
        return;
    // Drawing comes first, so handlers of the trigger find the bar and the label already up to
    // date.
    GenerateList();
    CheckProgressChanged();
}

void CAchievementItemPanel::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CWidget::CollectPropertyPairs(list);
    AddLabelDigits(progressLabel_, list);
}

void CAchievementItemPanel::OnEnter() {
    CWidget::OnEnter();
    Refresh();
}

// Switching widgets while drawing can bring control back here, and refreshing_ then makes this
// Refresh do nothing.
void CAchievementItemPanel::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    Refresh();
}

// The group panel.

CAchievementGroupPanel::CAchievementGroupPanel() = default;
CAchievementGroupPanel::~CAchievementGroupPanel() = default;

// Has no maximum field like the item panel, because the number of counted achievements takes that
// role.
bool CAchievementGroupPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CAchievementGroupPanel;
    bool ok = true;
    const auto add = [&](std::shared_ptr<CClassField> field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(Describe(CreateReferenceVectorField<CAchievement>("", "Achievements", VELTO_FIELD_OFFSET(C, achievements_)),
                 "Select an achievement objects to be presented by this object."));
    add(Describe(CreateReferenceField<CHierarchyObject2D>("", "Locked Content", VELTO_FIELD_OFFSET(C, lockedContent_)),
                 "The container used to display the Achievement when it is not unlocked."));
    add(Describe(
        CreateReferenceField<CHierarchyObject2D>("", "Unlocked Content", VELTO_FIELD_OFFSET(C, unlockedContent_)),
        "The container used to display the Achievement when it is unlocked."));
    add(Describe(CreateReferenceField<CProgressBar>("", "Progress Bar", VELTO_FIELD_OFFSET(C, progressBar_)),
                 "Progress bar to indicate Achievement progress."));
    add(Describe(CreateReferenceField<CLabel>("", "Progress Label", VELTO_FIELD_OFFSET(C, progressLabel_)),
                 "A label to indicate achievement progress as a numerical progress."));
    add(Describe(
        CreateReferenceVectorField<CWidget>("", "Progress Visualizations", VELTO_FIELD_OFFSET(C, visualizations_)),
        ""));
    add(Describe(CreateBoolField("", "Progressive Visualization", VELTO_FIELD_OFFSET(C, progressive_)), ""));
    ok = RegisterPanelCommon(classInfo, static_cast<C*>(nullptr)) && ok;
    return ok;
}

// Counts the completed achievements and shows them against the total. It does not ask whether the
// panel is visible, so it can prepare the panel before it is first shown.
void CAchievementGroupPanel::RefreshContent() {
    if (GetOwningHierarchy() == nullptr)
        return;
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    std::int32_t total = 0;
    std::int32_t collected = 0;
    for (const reference_ptr<CAchievement>& entry : achievements_) {
        const std::shared_ptr<CAchievement> achievement = entry.Lock();
        // Entries that are hidden or no longer resolve count neither as collected nor in the
        // total. Of five entries with one hidden and one gone, two completed give 2/3.
        if (!achievement || achievement->IsHidden())
            continue;
        ++total;
        if (achievement->IsCompleted())
            ++collected;
    }
    // The test avoids dividing by zero. A group with nothing to count has the fraction 0, so it
    // reads 0/0 and appears locked.
    const float fraction = total > 0 ? static_cast<float>(collected) / static_cast<float>(total) : 0.0f;
    if (const std::shared_ptr<CProgressBar> bar = progressBar_.Lock())
        bar->SetValue(fraction);
    if (const std::shared_ptr<CLabel> label = progressLabel_.Lock())
        label->SetText(Fraction(collected, total));
    // Equal counts divide to exactly 1, so the comparison needs no tolerance. The two conditions
    // exclude each other, and one of the two contents is shown.
    ShowOrHide(unlockedContent_, fraction >= 1.0f);
    ShowOrHide(lockedContent_, fraction < 1.0f);
    // Takes the count and not the fraction, so entry 2 stands for two completed achievements
    // whatever the size of the group.
    ApplyVisualizations(visualizations_, collected, progressive_);
    refreshing_ = wasRefreshing;
}

// Compares achievement by achievement instead of storing one count for the group, so a changed
// list does not hide a new completion behind an old number.
void CAchievementGroupPanel::CheckProgressChanged() {
    if (GetOwningHierarchy() == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    bool changed = false;
    for (const reference_ptr<CAchievement>& entry : achievements_) {
        const std::shared_ptr<CAchievement> achievement = entry.Lock();
        if (!achievement || achievement->IsHidden())
            continue;
        // Completion is the sole thing tracked here; partial progress of a member does not fire
        // the trigger.
        const std::int32_t collected = achievement->IsCompleted() ? 1 : 0;
        std::int32_t stored = 0;
        // An achievement this panel never stored counts as not collected, so one that was
        // completed earlier is reported on the first look.
        if (!achievement->GetStoredValue(self, stored))
            stored = 0;
        if (stored < collected) {
            achievement->SetStoredValue(self, 1);
            changed = true;
        }
    }
    // Fired after the loop, once however many were completed, and with all values stored, so a
    // handler that refreshes the panel does not set it off again.
    if (changed)
        FireProgressChanged(*this);
}

void CAchievementGroupPanel::Refresh() {
    if (refreshing_ || !IsVisible())
        return;
    // The same order as in the item panel: draw, then compare, so handlers see the new state.
    RefreshContent();
    CheckProgressChanged();
}

void CAchievementGroupPanel::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CWidget::CollectPropertyPairs(list);
    AddLabelDigits(progressLabel_, list);
}

void CAchievementGroupPanel::OnEnter() {
    CWidget::OnEnter();
    Refresh();
}

void CAchievementGroupPanel::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // While loading, drawing is left to OnLoaded, when the references to achievements and widgets
    // have been read.
    if (!createdWhileLoading)
        RefreshContent();
}

void CAchievementGroupPanel::OnLoaded() {
    CWidget::OnLoaded();
    // Draws without comparing, so loading a panel fires no trigger; new completions are reported
    // at the first Refresh in view.
    RefreshContent();
}

void CAchievementGroupPanel::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    Refresh();
}

} // namespace Velto
