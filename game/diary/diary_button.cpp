/*
 * Turns clicks, hovering and news from the diary into scenarios that run one after another. The
 * wishes are kept in openRequested_, hovered_, unread_ and queue_; openShown_, highlightShown_ and
 * noticeShown_ hold the look now in place. Update compares the two at a fixed pace: PollScenario
 * first records the look an ended scenario has left, then StepScenarios starts the next one
 * needed. Opening and closing run their event, sound and inventory handling at once, and only the
 * animation waits for a step. After a load, TakeOpenDiary brings the flags in line with a diary
 * that already stands open.
 */
#include "game/diary/diary_button.h"

#include "game/diary/diary.h"
#include "game/diary/diary_tab.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryButton, CButton, "CDiaryButton", 0);

namespace {

constexpr const char* kOpenSound = "Diary open";
constexpr const char* kCloseSound = "Diary close";
constexpr const char* kHighlightText = "A Scenario that will be used to show the highlight of the DiaryButton.";

// An unset reference, or one whose scenario is gone, counts as not playing, so callers need no
// check of their own.
bool IsPlaying(const reference_ptr<CScenario>& reference) {
    const std::shared_ptr<CScenario> scenario = reference.Lock();
    return scenario && scenario->IsPlaying();
}

} // namespace

bool CDiaryButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryButton;
    // Each registration below stands to the left of "&& ok", so it is still attempted after an
    // earlier one has failed; a single failure makes the final result false.
    bool ok = true;
    const auto scenario = [&](const char* name, std::uint16_t offset, const char* description) {
        ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CScenario>("", name, offset)), description) !=
                 nullptr &&
             ok;
    };
    CClassTypeInfo::BeginGroup("");
    scenario("Open diary scenario", VELTO_FIELD_OFFSET(C, openScenario),
             "A Scenario that will be used to animate the opening of the DiaryButton.");
    scenario("Close diary scenario", VELTO_FIELD_OFFSET(C, closeScenario),
             "A Scenario that will be used to animate the closing of the DiaryButton.");
    scenario("Highlight enable scenario", VELTO_FIELD_OFFSET(C, highlightEnableScenario), kHighlightText);
    scenario("Highlight disable scenario", VELTO_FIELD_OFFSET(C, highlightDisableScenario), kHighlightText);
    scenario("New content enable scenario", VELTO_FIELD_OFFSET(C, newContentEnableScenario),
             "A Scenario that will be used to show the notification about new content available.");
    scenario("New content disable scenario", VELTO_FIELD_OFFSET(C, newContentDisableScenario),
             "A Scenario that will be used to hide the notification about new content available.");
    ok = classInfo->AddField(CreateBoolField("", "Block closing with button",
                                             VELTO_FIELD_OFFSET(C, blockClosingWithButton))) != nullptr &&
         ok;
    ok = AddActionGroupField(classInfo, "Events", "OnDiaryShow") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnDiaryHide") != nullptr && ok;
    // Registered by name, so the toggle can also be reached through the class info and not just by
    // a click.
    return classInfo->AddFunction(MakeFunctionDef("DoToggleAction", &C::DoToggleAction)) != nullptr && ok;
}

CDiaryButton::CDiaryButton() = default;

CDiaryButton::~CDiaryButton() = default;

// The cache is weak, so the button does not keep the diary alive. Once the diary is gone, the lock
// fails and the next call searches the hierarchy again. The result is empty without a hierarchy or
// a diary in it, so every caller tests it.
std::shared_ptr<CDiary> CDiaryButton::GetDiary() {
    if (std::shared_ptr<CDiary> cached = diary_.lock())
        return cached;
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const auto found = hierarchy->CollectObjectsOfClass(CDiary::StaticClassInfo());
    if (!found || found->GetObjects().empty())
        return nullptr;
    std::shared_ptr<CDiary> diary = DynamicCast<CDiary>(found->GetObjects().front());
    diary_ = diary;
    return diary;
}

std::shared_ptr<CScenario> CDiaryButton::GetCurrentScenario() const { return current_.Lock(); }

// An object of another class leaves the cache empty, and the next GetDiary then searches the
// hierarchy.
void CDiaryButton::SetDiary(const std::shared_ptr<CHierarchyObject>& diary) { diary_ = DynamicCast<CDiary>(diary); }

bool CDiaryButton::HasUnreadContent() {
    const std::shared_ptr<CDiary> diary = GetDiary();
    return diary && diary->HasUnreadContent();
}

// Asks the two scenarios themselves and not current_, so the answer also holds when something
// other than this button started them.
bool CDiaryButton::IsOpenOrCloseScenarioPlaying() const { return IsPlaying(openScenario) || IsPlaying(closeScenario); }

void CDiaryButton::QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) {
    // Only one tab's animation waits at a time; later news waits for the diary to be read.
    if (!queue_.empty())
        return;
    const std::shared_ptr<CDiaryTab> diaryTab = DynamicCast<CDiaryTab>(tab);
    // A tab without a scenario still queues an empty reference; StepScenarios clears the notice
    // and highlight for it, then drops it without playing anything.
    queue_.push_back(diaryTab ? diaryTab->contentChangedScenario : reference_ptr<CScenario>());
    unread_ = true;
}

void CDiaryButton::OpenDiary() {
    // The events may take the button away.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnDiaryShow");
    openRequested_ = true;
    // Looked up after the event has run, so the test below sees the diary as the "OnDiaryShow"
    // actions left it.
    const std::shared_ptr<CDiary> diary = GetDiary();
    if (!diary || !diary->IsFullyShown())
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
            // The button registers itself as the blocker; CloseDiary must hand over the same
            // object to lift the block.
            inventory->AddBlocker(keepAlive);
            inventory->Close();
        }
    if (diary)
        diary->OnOpened();
    PlayNamedSound(kOpenSound);
    if (IHintService* hints = GetHintService())
        hints->CancelHint();
}

void CDiaryButton::CloseDiary() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    RunEventActions("OnDiaryHide");
    openRequested_ = false;
    const std::shared_ptr<CDiary> diary = GetDiary();
    // A diary that stands open without the button's open look (a restored game left it open,
    // and the look is not saved) takes it now, so that the close scenario plays.
    if (diary && diary->IsFullyShown() && !openShown_ && !IsOpenOrCloseScenarioPlaying())
        openShown_ = true;
    if (diary && diary->IsFullyShown())
        if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->RemoveBlocker(keepAlive);
    PlayNamedSound(kCloseSound);
}

// Has three outcomes. A diary that is visible at, say, alpha 0.4 returns early with loaded_ still
// set, so a later step tries again. A hidden or absent diary clears loaded_ and changes nothing
// else. One at alpha 1 gets both open flags, so StepScenarios sees it as settled and does not play
// the open scenario over an open book. "OnDiaryShow", the sound and OnOpened are left out, as this
// is no new opening.
void CDiaryButton::TakeOpenDiary() {
    const std::shared_ptr<CDiary> diary = GetDiary();
    // Shown but not yet whole: the scene around it still fades in.
    if (diary && diary->IsVisible() && !diary->IsFullyShown() && !openShown_ && !openRequested_)
        return;
    loaded_ = false;
    if (!diary || !diary->IsFullyShown() || openShown_ || openRequested_)
        return;
    openShown_ = true;
    openRequested_ = true;
    // As OpenDiary keeps it: the bar stays shut under the open book.
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance()) {
        inventory->AddBlocker(GetSelf());
        inventory->Close();
    }
}

void CDiaryButton::DoToggleAction() {
    const std::shared_ptr<CDiary> diary = GetDiary();
    if (!diary)
        return;
    // The choice rests on the diary's alpha and not on openRequested_. At alpha 0.5 the diary
    // counts as not shown, so a click opens it, and blockClosingWithButton matters only from alpha
    // 1 on.
    const bool fullyShown = diary->IsFullyShown();
    if (fullyShown && blockClosingWithButton)
        return;
    if (fullyShown)
        CloseDiary();
    else
        OpenDiary();
}

// Does nothing while another scenario plays, which keeps current_ the single one in progress.
// current_ is set before Play so that PollScenario can later tell which look the scenario leaves
// behind.
void CDiaryButton::PlayScenario(const reference_ptr<CScenario>& reference) {
    const std::shared_ptr<CScenario> scenario = reference.Lock();
    if (!scenario || IsScenarioPlaying())
        return;
    current_ = reference;
    scenario->Play();
}

bool CDiaryButton::IsScenarioPlaying() const { return IsPlaying(current_); }

// The notice is left out on purpose of this test: it may stay up for as long as content is unread,
// and IsAnimating would otherwise report true all that time.
bool CDiaryButton::NeedsReset() const { return !IsScenarioPlaying() && (openShown_ || highlightShown_); }

// When a scenario is started, the flag is not touched here; PollScenario sets it after the
// scenario ends. The result tells the caller whether the step is used up: true means stop, false
// means the look changed at once and the same step may go on.
bool CDiaryButton::PlayOrSet(const reference_ptr<CScenario>& scenario, bool& state, bool value) {
    if (scenario.Lock()) {
        PlayScenario(scenario);
        return true;
    }
    state = value;
    return false;
}

// The diary's own flag wins over the button's copy; without a diary the copy stays as it is.
void CDiaryButton::SyncUnread() {
    if (const std::shared_ptr<CDiary> diary = GetDiary(); diary && diary->HasUnreadContent() != unread_)
        unread_ = diary->HasUnreadContent();
}

// Must run before StepScenarios. If an ended close scenario were not recorded first, openShown_
// would still be true and the step would play the closing again.
void CDiaryButton::PollScenario() {
    const std::shared_ptr<CScenario> scenario = current_.Lock();
    if (!scenario || scenario->IsPlaying())
        return;
    // The ended scenario's look is now in place; a tab's animation changes none.
    if (current_ == openScenario)
        openShown_ = true;
    else if (current_ == closeScenario)
        openShown_ = false;
    else if (current_ == highlightDisableScenario)
        highlightShown_ = false;
    else if (current_ == highlightEnableScenario)
        highlightShown_ = true;
    else if (current_ == newContentEnableScenario)
        noticeShown_ = true;
    else if (current_ == newContentDisableScenario)
        noticeShown_ = false;
    // Emptied so that the same ending is not handled again on the next step.
    current_ = reference_ptr<CScenario>();
    SyncUnread();
}

void CDiaryButton::StepScenarios() {
    if (IsScenarioPlaying())
        return;
    if (loaded_)
        TakeOpenDiary();
    // While the diary is open and meant to be, queued tab animations, hovering and the notice all
    // wait.
    if (openShown_ && openRequested_)
        return;
    if (openShown_) {
        if (closeScenario.Lock())
            PlayScenario(closeScenario);
        else if (GetDiary())
            openShown_ = false;
        return;
    }
    // Opening, queued tab animations and the hover highlight first clear the notice and the
    // highlight; a step starts at most one scenario.
    const auto clearNoticeAndHighlight = [this] {
        // With notice and highlight both shown and all scenarios set, opening takes three rounds:
        // the notice is hidden, then the highlight, then the open scenario plays, each after the
        // one before has ended. If neither disable scenario is set, both flags drop at once and
        // the open scenario starts in this same step.
        if (noticeShown_ && PlayOrSet(newContentDisableScenario, noticeShown_, false))
            return true;
        return highlightShown_ && PlayOrSet(highlightDisableScenario, highlightShown_, false);
    };
    if (openRequested_) {
        if (!clearNoticeAndHighlight())
            PlayOrSet(openScenario, openShown_, true);
        return;
    }
    if (!queue_.empty()) {
        if (clearNoticeAndHighlight())
            return;
        if (queue_.front().Lock())
            PlayScenario(queue_.front());
        // Removed only after PlayScenario, which receives the entry by reference. From here on a
        // new tab animation can be queued, even while this one still plays.
        queue_.erase(queue_.begin());
        return;
    }
    // Hovering outranks the notice. With unread content, the pointer's arrival hides the notice
    // and then shows the highlight; when it leaves, the highlight goes first and the notice
    // returns, because unread_ is still true.
    if (highlightShown_ != hovered_) {
        if (noticeShown_ && PlayOrSet(newContentDisableScenario, noticeShown_, false))
            return;
        if (hovered_)
            PlayOrSet(highlightEnableScenario, highlightShown_, true);
        else
            PlayOrSet(highlightDisableScenario, highlightShown_, false);
        return;
    }
    if (noticeShown_ == unread_ || highlightShown_)
        return;
    if (unread_)
        PlayOrSet(newContentEnableScenario, noticeShown_, true);
    else
        PlayOrSet(newContentDisableScenario, noticeShown_, false);
}

bool CDiaryButton::IsAnimating() const { return NeedsReset() || CButton::IsAnimating(); }

// Withdraws the hover and the open request, then runs one step at once, so the scenario that
// undoes the open or highlighted look starts without waiting for the timer.
void CDiaryButton::StopAnimations() {
    CButton::StopAnimations();
    if (!NeedsReset())
        return;
    hovered_ = false;
    openRequested_ = false;
    PollScenario();
    StepScenarios();
}

void CDiaryButton::Update(float seconds) {
    CButton::Update(seconds);
    stepTimer_ += static_cast<double>(seconds);
    // Surplus time is dropped, not carried over.
    if (stepTimer_ >= static_cast<double>(kStepSeconds)) {
        stepTimer_ = 0.0;
        PollScenario();
        StepScenarios();
    }
}

void CDiaryButton::OnCreated(bool createdWhileLoading) {
    CButton::OnCreated(createdWhileLoading);
    // Both sound names are constants in this code and not field values, so a resource scan is told
    // of them here.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsResourceScan()) {
        RegisterMechanicsSound(kOpenSound);
        RegisterMechanicsSound(kCloseSound);
    }
}

void CDiaryButton::OnLoaded() {
    CButton::OnLoaded();
    SyncUnread();
    // The check for an open diary is left to the steps, since the diary may not be at full alpha
    // yet.
    loaded_ = true;
}

void CDiaryButton::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CButton::MouseEnter(previous, position);
    // Sets just a flag, so a pointer that enters and leaves between two steps starts no animation.
    BeginHover();
}

void CDiaryButton::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CButton::MouseLeave(next);
    EndHover();
}

void CDiaryButton::MouseClick(std::int32_t button, const vec2& position) {
    // The base click may take the button away, and its members are still used afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CButton::MouseClick(button, position);
    // A click that carries an item out of the bar does only the button's own click.
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    if (!inventory || !inventory->GetSelectedItem())
        DoToggleAction();
}

} // namespace Velto
