// The containers: a stage minigame plays its stages in turn, a multi minigame runs its
// sub-minigames together; both finish, skip and report as one puzzle.
#include "minigames/framework/minigame_fixture.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/multi_minigame.h"
#include "minigames/framework/stage_minigame.h"
#include "reflection/class_field.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_cast.h"

#include <algorithm>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

class StageMinigameTest : public MinigameKit {
protected:
    void SetUp() override {
        CStageMinigame::StaticClassInfo();
        CMultiMinigame::StaticClassInfo();
        MinigameKit::SetUp();
    }

    // The container and its stages; the stage events and the stages' finishes are logged.
    std::shared_ptr<CStageMinigame> MakeStages(int count) {
        // The container listens for the events of five stages whatever the count, so a test with
        // fewer or more stages still sees each numbered event that runs.
        auto container = Make<CStageMinigame>("Stages");
        for (const char* event : {"OnSkipped", "OnFinished", "OnShowHint", "OnShowHintWhenMGIsntActive"})
            LogEvent(container, event);
        for (int n = 1; n <= 5; ++n) {
            LogEvent(container, "OnStageStarted_" + std::to_string(n));
            LogEvent(container, "OnStageFinished_" + std::to_string(n));
        }
        // Stage names count from 1 while the vector and the container's list count from 0, so
        // stages[1] is "Stage2" and belongs to OnStageStarted_2. The stages are appended to the
        // fixture's vector, which a test making a second container has to clear first.
        for (int i = 0; i < count; ++i) {
            auto stage = Make<CTestMinigame>("Stage" + std::to_string(i + 1), container);
            stages.push_back(stage);
            container->Stages().emplace_back(stage);
        }
        return container;
    }
    // The log's lines naming a stage event, a skip or a finish of the container.
    Names Trace() {
        // Taking the log empties it, so a test calls this once and filters the returned copy. A
        // match at position 0 is a prefix test, which lets "OnShowHint" keep
        // OnShowHintWhenMGIsntActive as well.
        Names kept;
        for (const std::string& line : TakeLog())
            if (line.rfind("OnStage", 0) == 0 || line == "OnFinished" || line == "OnSkipped" ||
                line.rfind("startmg", 0) == 0 || line.rfind("finishmg", 0) == 0 || line.rfind("skipmg", 0) == 0 ||
                line.rfind("OnShowHint", 0) == 0 || line.rfind("OnMGFinished", 0) == 0)
                kept.push_back(line);
        return kept;
    }
    std::vector<std::shared_ptr<CTestMinigame>> stages;
};

// No frames are run between the finishes: finishing one stage activates the next within the same
// call, and the third finish ends the container.
TEST_F(StageMinigameTest, StagesPlayInTurnAndTheLastFinishesTheContainer) {
    const auto container = MakeStages(3);
    container->Activate();
    EXPECT_TRUE(stages[0]->IsActive());
    EXPECT_FALSE(stages[1]->IsActive());
    EXPECT_TRUE(stages[0]->GetDontTouchHud());
    EXPECT_EQ(container->GetActiveStage(), stages[0]);
    stages[0]->Finish();
    EXPECT_TRUE(stages[1]->IsActive());
    stages[1]->Finish();
    stages[2]->Finish();
    EXPECT_TRUE(container->IsFinished());
    const Names trace = Trace();
    // A stage's finish event comes before the next stage's start event, and the container's own
    // OnFinished comes after the last stage's.
    const Names stageEvents = [&] {
        Names kept;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(kept),
                     [](const std::string& line) { return line.rfind("OnStage", 0) == 0 || line == "OnFinished"; });
        return kept;
    }();
    EXPECT_EQ(stageEvents, (Names{"OnStageStarted_1", "OnStageFinished_1", "OnStageStarted_2", "OnStageFinished_2",
                                  "OnStageStarted_3", "OnStageFinished_3", "OnFinished"}));
    // Only the container reports to the game.
    Names reports;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(reports),
                 [](const std::string& line) { return line.rfind("startmg", 0) == 0 || line.rfind("finishmg", 0) == 0; });
    // Three stages started and finished, yet there is one start line and one finish line. The
    // start line is compared whole, the finish line only up to the space after the name, as more
    // text follows there.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], "startmg root.Stages");
    EXPECT_EQ(reports[1].rfind("finishmg root.Stages ", 0), 0u) << reports[1];
}

// Each case finishes the first stage normally and skips the container while the second is active,
// so that a finished, an active and a waiting stage are all present at the skip.
TEST_F(StageMinigameTest, ASkipFinishesOrSkipsTheActiveStageAsConfigured) {
    struct Case {
        const char* label;
        bool noSkipInActiveStage;
        bool startAndFinishAll;
        // The "solve" lines expected when the third stage stays unfinished; only their number is
        // compared. When the third stage finishes too, the check below expects two, one for each
        // of the remaining stages.
        Names stageLog;
        bool thirdFinished;
    };
    const Case cases[] = {
        {"the active stage is skipped", false, false, {"solve"}, false},
        {"the active stage is finished directly", true, false, {}, false},
        {"every remaining stage is started and skipped", false, true, {"solve"}, true},
    };
    for (const Case& c : cases) {
        // MakeStages appends, so without this the indices below would still point at the previous
        // case's stages.
        stages.clear();
        const auto container = MakeStages(3);
        container->SetNoSkipInActiveStage(c.noSkipInActiveStage);
        container->SetStartAndFinishAllOnSkip(c.startAndFinishAll);
        container->Activate();
        stages[0]->Finish();
        ASSERT_TRUE(stages[1]->IsActive()) << c.label;
        // Drops the lines of the activation and of the first stage's finish, leaving only what the
        // skip itself causes.
        TakeLog();
        container->Skip();
        Names solves;
        Names trace;
        for (const std::string& line : TakeLog()) {
            if (line == "solve")
                solves.push_back(line);
            if (line.rfind("OnStage", 0) == 0 || line == "OnFinished")
                trace.push_back(line);
        }
        EXPECT_TRUE(stages[1]->IsFinished()) << c.label;
        EXPECT_EQ(stages[2]->IsFinished(), c.thirdFinished) << c.label;
        EXPECT_TRUE(container->IsFinished()) << c.label;
        EXPECT_EQ(solves.size(), c.thirdFinished ? 2u : c.stageLog.size()) << c.label;
        // Even when the third stage is started by the skip, no OnStageStarted_3 is expected, only
        // its finish event. In the other two cases the third stage is passed over without any
        // event.
        const Names expected = c.thirdFinished
                                   ? Names{"OnStageFinished_2", "OnStageFinished_3", "OnFinished"}
                                   : Names{"OnStageFinished_2", "OnFinished"};
        EXPECT_EQ(trace, expected) << c.label;
        // The next case makes a container and stages under the same names, so this one is removed
        // first.
        hierarchy->DeleteObject(container);
    }
}

// An empty stage list does not count as solved: activation leaves the container unfinished, and
// the skip is what ends it.
TEST_F(StageMinigameTest, WithoutStagesTheContainerFinishesWhenSkipped) {
    const auto container = MakeStages(0);
    container->Activate();
    EXPECT_FALSE(container->IsFinished());
    container->Skip();
    EXPECT_TRUE(container->IsFinished());
}

TEST_F(StageMinigameTest, StagesBeyondTheFifthRunNoEventButStillLeadOn) {
    const auto container = MakeStages(7);
    container->Activate();
    // Each finish activates the following stage, so every stage is active when its turn in the
    // loop comes, and the sixth is active afterwards.
    for (int i = 0; i < 5; ++i)
        stages[static_cast<std::size_t>(i)]->Finish();
    ASSERT_TRUE(stages[5]->IsActive());
    // The events of the first five stages are discarded here, so the count at the end covers
    // stages 6 and 7 alone.
    TakeLog();
    stages[5]->Finish();
    EXPECT_TRUE(stages[6]->IsActive());
    stages[6]->Finish();
    EXPECT_TRUE(container->IsFinished());
    const Names trace = Trace();
    // MakeStages listens to the events numbered 1 to 5, so zero means that none of them ran again
    // for a later stage.
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& line) { return line.rfind("OnStage", 0) == 0; }),
              0);
}

// The same call is made before and after activation, and the order of the two logged lines shows
// which event belongs to which state.
TEST_F(StageMinigameTest, TheHintEventDependsOnAnActiveStage) {
    const auto container = MakeStages(1);
    container->ShowOwnHint();
    container->Activate();
    container->ShowOwnHint();
    Names hints;
    for (const std::string& line : TakeLog())
        if (line.rfind("OnShowHint", 0) == 0)
            hints.push_back(line);
    EXPECT_EQ(hints, (Names{"OnShowHintWhenMGIsntActive", "OnShowHint"}));
}

TEST_F(StageMinigameTest, TheOlderOneFieldPerStageFormLoadsIntoTheStageList) {
    const auto container = MakeStages(3);
    const std::vector<std::shared_ptr<CTestMinigame>> made = stages;
    // Emptied so that the entries checked at the end can only come from the XML; the stages
    // themselves stay alive in the fixture's vector and can be found by the references.
    container->Stages().clear();
    // Each stage's reference as a single reference field writes it.
    std::string document = "<OBJECT>";
    // Each stage is put into slot 0 of its own holder and written through the field "Minigame 1",
    // which gives the text form of a single reference. The property name around it is then
    // numbered by stage, so the second stage's text stands under "Minigame 2".
    for (std::size_t i = 0; i < made.size(); ++i) {
        const reference_ptr<CBaseMinigame> single(made[i]);
        const std::shared_ptr<CClassField> field = CMultiMinigame::StaticClassInfo()->FindField("Minigame 1");
        ASSERT_TRUE(field);
        auto holder = Make<CMultiMinigame>("Holder" + std::to_string(i));
        holder->SetSlot(0, made[i]);
        std::string text;
        ASSERT_TRUE(field->ToString(holder.get(), text));
        document += "<PROPERTY NAME=\"Minigame " + std::to_string(i + 1) + "\">" + text + "</PROPERTY>";
    }
    // A ninth property with text that is no written reference; the list must still end up with
    // three entries.
    document += "<PROPERTY NAME=\"Minigame 9\">unused</PROPERTY></OBJECT>";
    const std::vector<std::uint8_t> bytes(document.begin(), document.end());
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    const CGuidReplacer replacer;
    // The properties are handed over one at a time, as the older form has one per stage, and each
    // call has to add to the list and keep what the earlier ones put there.
    for (int i = 0; i < node->GetChildCount(); ++i)
        container->ReadFieldsFromXml(*container->GetClassTypeInfo(), *node->GetChild(i), replacer);
    ASSERT_EQ(container->Stages().size(), 3u);
    for (std::size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(container->Stages()[i].Lock(), made[i]) << i;
}

TEST_F(StageMinigameTest, AMultiMinigameFinishesWhenEverySetSlotHas) {
    auto multi = Make<CMultiMinigame>("Multi");
    for (int n = 1; n <= 5; ++n)
        LogEvent(multi, "OnMGFinished_" + std::to_string(n));
    LogEvent(multi, "OnFinished");
    std::vector<std::shared_ptr<CTestMinigame>> subs;
    // Slot index 1 is left empty on purpose: an unset slot must not hold up the finish. Names and
    // events count from 1, so index 2 belongs to "Sub3" and OnMGFinished_3.
    for (std::size_t slot : {0u, 2u, 3u, 4u}) {
        auto sub = Make<CTestMinigame>("Sub" + std::to_string(slot + 1), multi);
        multi->SetSlot(slot, sub);
        subs.push_back(sub);
    }
    multi->OnEnter();
    multi->Activate();
    // Unlike stages, all the sub-minigames are active at once after the container's activation.
    for (const auto& sub : subs) {
        EXPECT_TRUE(sub->IsActive()) << sub->GetName();
        EXPECT_TRUE(sub->GetDontTouchHud());
    }
    // Stops one short of the end, so the container can be seen unfinished with a single
    // sub-minigame open.
    for (std::size_t i = 0; i + 1 < subs.size(); ++i)
        subs[i]->Finish();
    EXPECT_FALSE(multi->IsFinished());
    subs.back()->Finish();
    EXPECT_TRUE(multi->IsFinished());
    Names trace;
    // Each line is cut at its first space, which reduces the start and finish reports to their
    // first word; a line without a space is kept whole.
    for (const std::string& line : TakeLog())
        if (line.rfind("OnMGFinished", 0) == 0 || line == "OnFinished" || line.rfind("finishmg", 0) == 0 ||
            line.rfind("startmg", 0) == 0)
            trace.push_back(line.substr(0, line.find(' ')));
    // OnMGFinished_2 is absent because its slot is empty. The last slot's event precedes the
    // container's OnFinished, and the finish report comes last. The single startmg and finishmg
    // show that the sub-minigames send no reports of their own.
    EXPECT_EQ(trace, (Names{"startmg", "OnMGFinished_1", "OnMGFinished_3", "OnMGFinished_4", "OnMGFinished_5",
                            "OnFinished", "finishmg"}));
}

TEST_F(StageMinigameTest, SkippingAMultiMinigameStartsAndSkipsEverySubMinigame) {
    auto multi = Make<CMultiMinigame>("Multi");
    auto first = Make<CTestMinigame>("Sub1", multi);
    auto second = Make<CTestMinigame>("Sub2", multi);
    multi->SetSlot(0, first);
    multi->SetSlot(1, second);
    multi->Activate();
    // One sub-minigame is already finished and the other is switched off, so the skip has to cope
    // with the first and finish the second although it is not active.
    first->Finish();
    second->Deactivate();
    multi->Skip();
    EXPECT_TRUE(second->IsFinished());
    EXPECT_TRUE(multi->IsFinished());
}

} // namespace
} // namespace Velto::Test
