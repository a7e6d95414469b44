// The diary button's state machine in scripted sequences at steps of 0.05 s, with scenarios
// that play and end on command: the open and close looks with and without scenarios, the
// one tab animation queued at a time and the unread copy, the priorities of opening, queued
// animations, hover and notice, the step timer, the clicks that toggle, and what opening and
// closing do to the inventory, the page numbers, the report, the sounds and the hint.
#include "game/diary/diary_button.h"

#include "game/diary/diary.h"
#include "game/diary/diary_tab.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "support/event_reporter_double.h"
#include "reflection/class_registration.h"
#include "scene/scenario.h"
#include "support/game_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

// Logs "play <name>" and plays until the test ends it.
class CButtonLookScenario : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void Play() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("play " + GetName());
        SetBit(kPlaying, true);
    }
    void End() { SetBit(kPlaying, false); }
};
VELTO_RTTI_CLASS(CButtonLookScenario, CScenario, "CTestButtonLookScenario", 0);

namespace {

class RecordingOpenings final : public InstalledEventReporter {
public:
    using InstalledEventReporter::InstalledEventReporter;
    void ReportOpenDiary(const char* path) override { opened.push_back(PathText(path)); }
    std::vector<std::string> opened;
};

class DiaryButtonTest : public GameKit {
protected:
    void SetUp() override {
        CButtonLookScenario::StaticClassInfo();
        GameKit::SetUp();
        diary = Make<CDiary>("Diary");
        button = Make<CDiaryButton>("Diary button");
        ASSERT_TRUE(diary && button);
        diary->SetDiaryButton(button);
        Hide();
        TakeLog();
    }
    std::shared_ptr<CButtonLookScenario> Look(const std::string& name, reference_ptr<CScenario>& field) {
        auto scenario = Make<CButtonLookScenario>(name);
        field = std::static_pointer_cast<CScenario>(scenario);
        return scenario;
    }
    void AllLooks() {
        open = Look("open", button->openScenario);
        close = Look("close", button->closeScenario);
        highlightOn = Look("highlight on", button->highlightEnableScenario);
        highlightOff = Look("highlight off", button->highlightDisableScenario);
        noticeOn = Look("notice on", button->newContentEnableScenario);
        noticeOff = Look("notice off", button->newContentDisableScenario);
    }
    void Step() { button->Update(CDiaryButton::kStepSeconds); }
    // The diary as its "OnDiaryShow" would leave it, and as hidden.
    void Show() {
        diary->SetVisible(true);
        diary->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    }
    void Hide() { diary->SetVisible(false); }
    std::shared_ptr<CDiaryTab> TabWithLook(const std::string& name) {
        auto tab = Make<CDiaryTab>(name, diary);
        Look(name + " changed", tab->contentChangedScenario);
        return tab;
    }
    std::shared_ptr<CDiary> diary;
    std::shared_ptr<CDiaryButton> button;
    std::shared_ptr<CButtonLookScenario> open, close, highlightOn, highlightOff, noticeOn, noticeOff;
};

TEST_F(DiaryButtonTest, WithoutScenariosTheLooksChangeAtTheNextStep) {
    button->DoToggleAction();
    EXPECT_TRUE(button->IsOpenRequested());
    EXPECT_FALSE(button->IsOpenShown());
    Step();
    EXPECT_TRUE(button->IsOpenShown());
    Show();
    button->DoToggleAction();
    EXPECT_FALSE(button->IsOpenRequested());
    Step();
    EXPECT_FALSE(button->IsOpenShown()) << "closed, with a diary and no close scenario";
    // With the diary fully shown and "Block closing with button", a toggle does nothing.
    button->OpenDiary();
    Step();
    button->blockClosingWithButton = true;
    button->DoToggleAction();
    EXPECT_TRUE(button->IsOpenRequested());
}

TEST_F(DiaryButtonTest, OneTabAnimationWaitsAtATimeAndTheUnreadFlagIsCopiedAfterAScenarioEnds) {
    const auto notes = TabWithLook("Notes");
    const auto objectives = TabWithLook("Objectives");
    button->QueueContentChangedScenario(notes);
    button->QueueContentChangedScenario(objectives);
    EXPECT_EQ(button->GetQueueLength(), 1u) << "the second tab is not queued";
    EXPECT_TRUE(button->IsUnread());
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play Notes changed"}));
    EXPECT_EQ(button->GetQueueLength(), 0u);
    Step();
    EXPECT_TRUE(button->IsUnread()) << "still playing";
    DynamicCast<CButtonLookScenario>(notes->contentChangedScenario.Lock())->End();
    Step();
    EXPECT_FALSE(button->IsUnread()) << "the diary has nothing unread";
    // A queued tab without a scenario is dropped without effect.
    const auto bare = Make<CDiaryTab>("Bare", diary);
    button->QueueContentChangedScenario(bare);
    Step();
    EXPECT_EQ(button->GetQueueLength(), 0u);
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(DiaryButtonTest, OpeningHidesTheNoticeThenTheHighlightThenPlaysOpen) {
    AllLooks();
    ASSERT_TRUE(diary->FindProperty("unread_content", "")->SetBool(true));
    // The notice and the highlight in place, each by its scenario.
    button->QueueContentChangedScenario(nullptr);
    Step();
    EXPECT_EQ(button->GetQueueLength(), 0u);
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play notice on"}));
    noticeOn->End();
    Step();
    EXPECT_TRUE(button->IsNoticeShown());
    // The pointer comes: the notice goes first, the highlight comes at a later step.
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play notice off"}));
    noticeOff->End();
    Step();
    EXPECT_FALSE(button->IsNoticeShown());
    EXPECT_EQ(TakeLog(), (GameKitLog{"play highlight on"}));
    highlightOn->End();
    Step();
    EXPECT_TRUE(button->IsHighlightShown());

    // Opening: the highlight goes, then open plays; hover is ignored meanwhile.
    button->OpenDiary();
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play highlight off"}));
    highlightOff->End();
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play open"}));
    EXPECT_TRUE(button->IsOpenOrCloseScenarioPlaying());
    open->End();
    Step();
    Step();
    EXPECT_TRUE(button->IsOpenShown());
    EXPECT_FALSE(button->IsHighlightShown()) << "no highlight while open";
    EXPECT_EQ(TakeLog(), GameKitLog{});

    // Closing plays close; then, still hovered, the highlight comes back.
    Show();
    button->CloseDiary();
    TakeLog();
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play close"}));
    close->End();
    Step();
    EXPECT_FALSE(button->IsOpenShown());
    EXPECT_EQ(TakeLog(), (GameKitLog{"play highlight on"}));
}

TEST_F(DiaryButtonTest, AQueuedTabAnimationPlaysOnceNoticeAndHighlightAreCleared) {
    AllLooks();
    const auto notes = TabWithLook("Notes");
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    Step();
    highlightOn->End();
    Step();
    ASSERT_TRUE(button->IsHighlightShown());
    TakeLog();
    button->QueueContentChangedScenario(notes);
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play highlight off"}));
    highlightOff->End();
    Step();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play Notes changed"}));
}

TEST_F(DiaryButtonTest, SurplusTimeIsDroppedAtEachStep) {
    AllLooks();
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    button->Update(0.12f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"play highlight on"})) << "one step for 0.12 s";
    highlightOn->End();
    button->Update(0.03f);
    EXPECT_FALSE(button->IsHighlightShown()) << "the timer began again at 0";
    button->Update(0.03f);
    EXPECT_TRUE(button->IsHighlightShown());
}

TEST_F(DiaryButtonTest, EveryClickTogglesUnlessAnItemIsCarriedOutOfTheBar) {
    const auto inventory = Make<CInventory>("Inventory");
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    for (const std::int32_t mouseButton : {0, 1, 2, 3}) {
        SCOPED_TRACE(mouseButton);
        button->OpenDiary();
        button->CloseDiary();
        button->MouseClick(mouseButton, {1.0f, 1.0f});
        EXPECT_TRUE(button->IsOpenRequested());
    }
    button->CloseDiary();
    inventory->SetSelectedItem(Make<CItem>("Key"));
    button->MouseClick(0, {1.0f, 1.0f});
    EXPECT_FALSE(button->IsOpenRequested());
}

TEST_F(DiaryButtonTest, OpeningBlocksAndClosesTheInventoryReportsPlaysAndCancelsTheHint) {
    const auto inventory = Make<CInventory>("Inventory");
    RecordingHintService hints(log);
    RecordingOpenings openings(core);
    LogEvent(button, "OnDiaryShow");
    LogEvent(button, "OnDiaryHide");
    owner->playedSounds.clear();
    button->OpenDiary();
    EXPECT_TRUE(inventory->IsHiddenOrBlocked());
    EXPECT_EQ(openings.opened, (std::vector<std::string>{"root"}));
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Diary open"}));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnDiaryShow", "cancel hint"}));
    Show();
    button->CloseDiary();
    EXPECT_FALSE(inventory->IsHiddenOrBlocked());
    EXPECT_EQ(owner->playedSounds, (std::vector<std::string>{"Diary open", "Diary close"}));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnDiaryHide"}));
    // Opened on a fully shown diary, it takes no blocker.
    button->OpenDiary();
    EXPECT_FALSE(inventory->IsHiddenOrBlocked());
}

TEST_F(DiaryButtonTest, FinishingAnimationsSendsTheButtonBackToItsClosedLook) {
    button->MouseEnter(nullptr, {1.0f, 1.0f});
    button->OpenDiary();
    Step();
    ASSERT_TRUE(button->IsOpenShown());
    EXPECT_TRUE(button->IsAnimating()) << "the open look waits to be reset";
    button->StopAnimations();
    EXPECT_FALSE(button->IsOpenRequested());
    EXPECT_FALSE(button->IsOpenShown());
    EXPECT_FALSE(button->IsAnimating());
}

} // namespace

} // namespace Velto::Test
