// The achievement container over the real store, hierarchy and profile files: the event
// contexts, collection, the presentation through scenario copies, and the all-achievement
// operations the store calls on a profile switch.
#include "game/project/project_game_content.h"
#include "scene/scenario.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "game/achievements/achievement_fixture.h"

#include <filesystem>

namespace Velto::Test {
namespace {

// Tests that build a stage call Start first, because MakeStage writes into properties of the
// loaded container and needs project_. The members here belong to the scene side; the achievements
// hierarchy stays in the base fixture.
class AchievementContainerTest : public AchievementFixture {
protected:
    // Goes straight to the container, past the store's queue. The answer is a set of bits: 1 for
    // processed, joined by kContextsChanged and kStateChanged; 0 means the event has to wait. No
    // progress file is written on this road, and collected events stay in the store's queue until
    // an update dispatches them.
    std::int32_t Process(const AchievementEvent& event) { return Container()->ProcessEvent(event); }

    // The open contexts as the categories of their entries.
    std::vector<std::vector<int>> Contexts() const {
        // Keeps the container's order, in which the top context comes last: two open entries of
        // category 2 below one of category 3 read {{2, 2}, {3}}.
        std::vector<std::vector<int>> shape;
        for (const auto& context : Container()->GetOpenContexts()) {
            shape.emplace_back();
            for (const auto& entry : context)
                shape.back().push_back(entry.category);
        }
        return shape;
    }
    // Lists the achievements still waiting, front first. The one being shown has already left the
    // queue.
    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        for (const auto& achievement : Container()->GetPresentationQueue())
            names.push_back(achievement->GetName());
        return names;
    }

    // A scene with the presentation target and the scenario template; the banner with its
    // labels and icon lies inside the template, so each copy carries its own.
    void MakeStage() {
        // A stage made again replaces the old one; a hierarchy holds itself until cleared.
        if (scene_)
            scene_->Clear();
        // The stage is a hierarchy apart from the achievements, so the container is pointed at its
        // objects by GUID.
        scene_ = std::static_pointer_cast<CHierarchy>(mini_.Core().CreateHierarchy(false, false));
        scene_->SetOwner(project_);
        const auto root = scene_->NewObject("stage", "CHierarchyRoot", nullptr);
        target_ = scene_->NewObject("Target", "CPanel", root);
        scenario_ = DynamicCast<CScenario>(scene_->NewObject("Presentation", "CScenario", root));
        const auto banner = scene_->NewObject("Banner", "CPanel", scenario_);
        title_ = DynamicCast<CLabel>(scene_->NewObject("Title", "CLabel", banner));
        description_ = DynamicCast<CLabel>(scene_->NewObject("Description", "CLabel", banner));
        icon_ = DynamicCast<CPanel>(scene_->NewObject("Icon", "CPanel", banner));
        // A failed ASSERT leaves just MakeStage, or just the lambda below, and the test body runs
        // on, so a broken stage shows up as several failures.
        ASSERT_TRUE(target_ && scenario_ && title_ && description_ && icon_);
        const auto point = [&](const char* property, const std::shared_ptr<CHierarchyObject>& object) {
            ASSERT_TRUE(Container()->FindProperty(property, "")->SetGuid(object ? object->GetGuid() : KYVE_GUID{}));
        };
        point("Scenario Target", target_);
        point("Scenario", scenario_);
        point("Title Label", title_);
        point("Description Label", description_);
        point("Icon", icon_);
        // A presentation starts when its target lies in the current scene. Tests that want to look
        // at a held queue set the scene hierarchy to null after this.
        project_->SetSceneHierarchy(scene_);
    }
    void TearDown() override {
        // The project lets go of the scene before it is cleared, and the base clears the
        // achievements last. scene_ is null in tests that build no stage.
        project_->SetSceneHierarchy(nullptr);
        if (scene_)
            scene_->Clear();
        AchievementFixture::TearDown();
    }
    // The title shown by the copy playing now; empty without one.
    std::string Showing() const {
        // A copy whose banner has no title label gives "?", so it is not mistaken for no copy at
        // all. The copy must have a Banner child, as the stage's template does.
        const auto copy = Container()->GetPlayingPresentation();
        if (!copy)
            return "";
        const auto label = DynamicCast<CLabel>(copy->FindChild("Banner")->FindChild("Title"));
        return label ? label->GetText() : "?";
    }
    // Lets the copy playing now run to its end.
    void FinishShowing() {
        const auto copy = Container()->GetPlayingPresentation();
        ASSERT_TRUE(copy);
        // MakeStage gives the template no steps, so one second is enough to end the copy. The next
        // queued presentation starts inside this call too. The local pointer keeps the
        // auto-deleting copy alive until the call returns.
        copy->Update(1.0f);
    }

    std::shared_ptr<CHierarchy> scene_;
    std::shared_ptr<CHierarchyObject> target_;
    // This and the three below are the template's objects. They are blank once a copy has been
    // made, so the text on show is read from the copy instead.
    std::shared_ptr<CScenario> scenario_;
    std::shared_ptr<CLabel> title_;
    std::shared_ptr<CLabel> description_;
    std::shared_ptr<CPanel> icon_;
};

// The spec "Never" listens for category 99 and type 9, which no step sends, so kStateChanged
// cannot mix into the answers.
TEST_F(AchievementContainerTest, TypeOneEventsOpenContextsAndTypeTwoEventsCloseThem) {
    Start({{"Never", 99, 9}});
    const auto o1 = Thing("o1");
    const auto o2 = Thing("o2");
    const int kStack = CAchievementContainer::kContextsChanged;
    struct Step {
        const char* label;
        AchievementEvent event;
        std::int32_t answer;
        std::vector<std::vector<int>> contexts;
    };
    // The steps build on each other. A type 2 event closes an entry when both category and object
    // match in the top context: with {{2, 2}, {3}} open, (3, 2, o2) has the wrong object and (2,
    // 2, o1) lies below the top, so both answer 0 and change nothing. Once (3, 2, o1) has popped
    // the top, the same (2, 2, o1) is taken.
    const Step steps[] = {
        {"a first type 1 pushes a context", Event(2, 1, o1), 1 | kStack, {{2}}},
        {"the same category shares it", Event(2, 1, o2), 1, {{2, 2}}},
        {"another category pushes a second one", Event(3, 1, o1), 1 | kStack, {{2, 2}, {3}}},
        {"the right category with another object waits", Event(3, 2, o2), 0, {{2, 2}, {3}}},
        {"a category open only below the top waits", Event(2, 2, o1), 0, {{2, 2}, {3}}},
        {"a category open nowhere is dropped as processed", Event(5, 2, o1), 1, {{2, 2}, {3}}},
        {"closing the top's last entry pops it", Event(3, 2, o1), 1 | kStack, {{2, 2}}},
        {"closing one of two entries keeps the context", Event(2, 2, o1), 1, {{2}}},
        {"closing the last pops the last", Event(2, 2, o2), 1 | kStack, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(Process(step.event), step.answer);
        EXPECT_EQ(Contexts(), step.contexts);
    }
}

TEST_F(AchievementContainerTest, OffOrExtrasContentRefusesAndNoContentKeepsNoContexts) {
    Start({{"A"}});
    const auto content = DynamicCast<CProject_GameContent>(mini_.Node("Main game"));
    ASSERT_TRUE(Container()->FindProperty("Enabled", "")->SetBool(false));
    EXPECT_EQ(Process(Event(8, 1, Thing("o"))), CAchievementContainer::kRefused);
    // handled counts the events that reached the achievement, so 0 shows that the refusal comes
    // before the achievements are asked.
    EXPECT_EQ(Get("A")->handled, 0);
    ASSERT_TRUE(Container()->FindProperty("Enabled", "")->SetBool(true));
    ASSERT_TRUE(content->FindProperty("Content Type", "")->SetInt(2));
    EXPECT_EQ(Process(Event(8, 1, Thing("o"))), CAchievementContainer::kRefused);
    ASSERT_TRUE(content->FindProperty("Content Type", "")->SetInt(0));

    // Without a current content the events reach the achievements but open nothing.
    project_->SetCurrentGameContent(nullptr);
    // With the default step of 1 the event would complete A and bring in collection and
    // presentation. Half a step changes the state and no more.
    Get("A")->step = 0.5f;
    EXPECT_EQ(Process(Event(8, 1, Thing("o"))), 1 | CAchievementContainer::kStateChanged);
    EXPECT_TRUE(Contexts().empty());
    // With nothing open, a type 2 event is dropped as processed, and A listens for type 1, so
    // neither of the other bits is set.
    EXPECT_EQ(Process(Event(8, 2, Thing("o"))), 1);
}

TEST_F(AchievementContainerTest, CompletionPostsACollectedEventInSecondsAndReportsTheIdentifier) {
    const auto pack = std::make_shared<FakeAchievementFeaturePack>(std::vector<int>{});
    SetFeaturePackPeer(pack);
    // Category 1 with type 5 is the code pair of a collected event, so Meta completes on the
    // completion of another achievement. A and Quiet share 8 and 1 and complete on the same event.
    Start({{"A", 8, 1, 1.0f, "<PROPERTY NAME=\"GameCenter ID\">GC-A</PROPERTY>"},
           {"Meta", 1, 5, 1.0f, "<PROPERTY NAME=\"Facebook ID\">FB-M</PROPERTY>"},
           {"Quiet", 8, 1, 1.0f, "<PROPERTY NAME=\"No Presentation\">1</PROPERTY>"}});
    MakeStage();
    // Outside the current scene: the queue keeps what was collected.
    project_->SetSceneHierarchy(nullptr);
    // Play time is in milliseconds and event time in seconds, so 12345 must arrive as 12.345.
    DynamicCast<CProject_GameContent>(mini_.Node("Main game"))->SetPlayTime(12345);
    // Counting from this size keeps events posted earlier out of the checks.
    const std::size_t queuedBefore = store_->GetQueue().size();

    // Three bits at once: the event is processed, its type 1 opens a context, and A and Quiet
    // change their state.
    EXPECT_EQ(Process(Event(8, 1, Thing("hall"))), 1 | CAchievementContainer::kContextsChanged |
                                                       CAchievementContainer::kStateChanged);
    EXPECT_TRUE(Get("A")->IsCompleted());
    EXPECT_EQ(Queued(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(pack->log->calls, (std::vector<std::string>{"unlock GC-A"}));
    // One collected event for each: A and Quiet.
    ASSERT_EQ(store_->GetQueue().size(), queuedBefore + 2);
    // Taken by value, because it is processed below while the queue may change. A's event comes
    // first, as A stands before Quiet in the defaults.
    const AchievementEvent collected = store_->GetQueue()[queuedBefore];
    EXPECT_EQ(collected.sender, Get("A"));
    EXPECT_EQ(collected.argument, Get("A"));
    EXPECT_EQ(collected.eventId, 1);
    EXPECT_EQ(collected.eventKind, 5);
    EXPECT_TRUE(collected.hasTime);
    EXPECT_FLOAT_EQ(collected.time, 12.345f);

    // The meta achievement counts it and posts nothing further.
    pack->log->calls.clear();
    // Type 5 neither opens nor closes a context, so kContextsChanged is absent here.
    EXPECT_EQ(Process(collected), 1 | CAchievementContainer::kStateChanged);
    EXPECT_TRUE(Get("Meta")->IsCompleted());
    // A, waiting for its scene, went to the back behind Meta.
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Meta", "A"}));
    EXPECT_EQ(pack->log->calls, (std::vector<std::string>{"unlock FB-M"}));
    EXPECT_EQ(store_->GetQueue().size(), queuedBefore + 2);
    // Completed achievements are not asked again.
    const int handled = Get("A")->handled;
    // The pair still matches A and the object is new, so handled would rise if completed
    // achievements were asked.
    Process(Event(8, 1, Thing("garden")));
    EXPECT_EQ(Get("A")->handled, handled);
}

TEST_F(AchievementContainerTest, OnlyAChangeOfSavedStateAnswersFourAndSavesTheFile) {
    Start({{"Taps", 2, 3, 0.25f}});
    const std::filesystem::path file = profiles_.Path() / CProject_Achievements::ProgressFileName("Ann");
    const auto tap = Thing("tap");
    EXPECT_EQ(Process(Event(7, 3, tap)), 1);
    // Category and type both match now, and progress goes from 0 to 0.25. The event before had the
    // right type but category 7, so it was processed without a change.
    EXPECT_EQ(Process(Event(2, 3, tap)), 1 | CAchievementContainer::kStateChanged);
    // "Unique": the same object counts once.
    EXPECT_EQ(Process(Event(2, 3, tap)), 1);

    // Through the store: a pass of unchanged events writes nothing, a counted tap writes once.
    PostAchievementEvent(project_, 7, 3, tap, -1.0f);
    store_->UpdateAchievements();
    // The 0.25 gained above came through Process and is not on disk either: the store saves for
    // changes made in its own pass.
    EXPECT_FALSE(std::filesystem::exists(file));
    // A new object is needed, since tap is already visited: 0.25 + 0.25 gives the 0.5 checked
    // below. The unchanged event posted after it shows that a later event without a change does
    // not cancel the save.
    PostAchievementEvent(project_, 2, 3, Thing("tap2"), -1.0f);
    PostAchievementEvent(project_, 7, 3, tap, -1.0f);
    store_->UpdateAchievements();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Get("Taps")->GetProgress(), 0.5f);
}

TEST_F(AchievementContainerTest, AnAchievementInitialisedTwiceHandlesEachEventOnce) {
    Start({{"A", 2, 3, 0.25f}});
    const auto a = Get("A");
    // Start has already loaded the achievement, so these two calls repeat the work. A second
    // registration would show as two list entries and as handled at 2.
    a->OnLoaded();
    a->Initialize();
    EXPECT_EQ(Container()->GetActiveAchievements().size(), 1u);
    EXPECT_EQ(Container()->GetAllAchievements().size(), 1u);
    Process(Event(2, 3, Thing("tap")));
    EXPECT_EQ(a->handled, 1);
    EXPECT_EQ(a->GetProgress(), 0.25f);
}

TEST_F(AchievementContainerTest, AnAchievementMovedOutOfTheContainerGetsNoEvents) {
    Start({{"A", 2, 3, 0.25f}});
    const auto a = Get("A");
    ASSERT_TRUE(hierarchy_->ReparentObject(a, hierarchy_->GetRoot(), false));
    EXPECT_TRUE(Container()->GetActiveAchievements().empty());
    Process(Event(2, 3, Thing("tap")));
    EXPECT_EQ(a->handled, 0);
    ASSERT_TRUE(hierarchy_->ReparentObject(a, Container(), false));
    // The same object can be sent again, because the first event did not reach the achievement and
    // so was not recorded as visited.
    Process(Event(2, 3, Thing("tap")));
    EXPECT_EQ(a->handled, 1);
}

// Presentation.

TEST_F(AchievementContainerTest, APresentationCopiesTheFilledBannerUnderTheTargetAndBlanksTheTemplate) {
    Start({{"A", 8, 1, 1.0f,
            "<PROPERTY NAME=\"Description\">A text</PROPERTY><PROPERTY NAME=\"Icon Name\">a.png</PROPERTY>"}});
    MakeStage();
    // Completion, the copy and its start all happen inside this one call.
    Process(Event(8, 1, Thing("hall")));
    EXPECT_TRUE(Container()->IsPresenting());
    const auto copy = Container()->GetPlayingPresentation();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParentObject(), target_.get());
    // The copy must end and remove itself. If it looped, it would not end and the next achievement
    // in the queue would not get its turn.
    EXPECT_TRUE(copy->HasBit(CScenario::kAutoDelete));
    EXPECT_FALSE(copy->IsAutoLoop());
    EXPECT_TRUE(copy->IsPlaying());
    const auto banner = copy->FindChild("Banner");
    EXPECT_EQ(DynamicCast<CLabel>(banner->FindChild("Title"))->GetText(), "A title");
    EXPECT_EQ(DynamicCast<CLabel>(banner->FindChild("Description"))->GetText(), "A text");
    EXPECT_EQ(DynamicCast<CPanel>(banner->FindChild("Icon"))->GetTextureName(), "a.png");
    EXPECT_EQ(title_->GetText(), "");
    EXPECT_EQ(description_->GetText(), "");
    EXPECT_EQ(icon_->GetTextureName(), "");
    FinishShowing();
    EXPECT_FALSE(Container()->IsPresenting());
}

TEST_F(AchievementContainerTest, FontTextsPairEachLabelsFontWithEveryAchievementsText) {
    Start({{"A"}, {"B"}});
    MakeStage();
    ASSERT_TRUE(title_->FindProperty("Font Name", "")->SetString("Title font"));
    ASSERT_TRUE(description_->FindProperty("Font Name", "")->SetString(""));
    std::vector<std::pair<std::string, std::string>> pairs;
    // One label with a font and two achievements give 1 x 2 = 2 pairs. No event has been sent, so
    // achievements not yet completed are listed as well.
    Container()->CollectPropertyPairs(pairs);
    // A label without a font lists nothing, nor does one that is not set.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"Title font", "A title"},
                                                                        {"Title font", "B title"}}));
}

TEST_F(AchievementContainerTest, TheNextPresentationStartsWhenTheCopyEnds) {
    Start({{"A"}, {"B"}});
    MakeStage();
    // Both achievements complete on this event; A leaves the queue to be shown and B stays in it.
    Process(Event(8, 1, Thing("hall")));
    EXPECT_EQ(Showing(), "A title");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"B"}));
    // A further event does not cut the presentation short.
    Process(Event(9, 3, Thing("x")));
    EXPECT_EQ(Showing(), "A title");
    // No event is sent between the two titles: the end of A's copy is itself what starts B.
    FinishShowing();
    EXPECT_EQ(Showing(), "B title");
    EXPECT_TRUE(Queued().empty());
    FinishShowing();
    EXPECT_EQ(Showing(), "");
}

TEST_F(AchievementContainerTest, WaitingAchievementsRotateAndTheFirstThatMayShowGoesFirst) {
    const std::string waits = "<PROPERTY NAME=\"Present On Next Enter Event\">1</PROPERTY>";
    Start({{"A", 2, 3, 1.0f, waits}, {"B", 2, 3, 1.0f, waits}, {"C", 2, 3}});
    MakeStage();
    // No enter event yet: A and B wait, C shows first.
    Process(Event(2, 3, Thing("tap")));
    EXPECT_EQ(Showing(), "C title");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"A", "B"}));
    // When C ends only waiting ones are left: nothing shows until an enter event.
    FinishShowing();
    EXPECT_EQ(Showing(), "");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"A", "B"}));
    // One enter event releases both waiting achievements: B follows A below without another.
    Process(Event(8, 1, Thing("hall")));
    EXPECT_EQ(Showing(), "A title");
    FinishShowing();
    EXPECT_EQ(Showing(), "B title");
}

TEST_F(AchievementContainerTest, ATargetOutsideTheCurrentSceneWaitsForTheNextEventThere) {
    Start({{"A"}});
    MakeStage();
    project_->SetSceneHierarchy(nullptr);
    Process(Event(8, 1, Thing("hall")));
    EXPECT_EQ(Showing(), "");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"A"}));
    project_->SetSceneHierarchy(scene_);
    // Category 9 with type 3 matches no achievement here. It merely gives the container an
    // occasion to look at its queue again.
    Process(Event(9, 3, Thing("x")));
    EXPECT_EQ(Showing(), "A title");
}

TEST_F(AchievementContainerTest, AMissingTargetOrScenarioDropsTheQueue) {
    Start({{"A", 8, 1}, {"B", 2, 3}});
    struct Case {
        const char* missing;
        AchievementEvent event;
        const char* collected;
    };
    // A completed achievement is not asked again, so each pass needs its own: 8 and 1 complete A,
    // then 2 and 3 complete B.
    const Case cases[] = {{"Scenario Target", Event(8, 1, Thing("hall")), "A"},
                          {"Scenario", Event(2, 3, Thing("tap")), "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        // A new stage sets all five references again, which undoes the GUID cleared by the pass
        // before. Exactly one is therefore missing in each pass.
        MakeStage();
        ASSERT_TRUE(Container()->FindProperty(c.missing, "")->SetGuid(KYVE_GUID{}));
        Process(c.event);
        EXPECT_TRUE(Get(c.collected)->IsCompleted());
        EXPECT_TRUE(Queued().empty());
        EXPECT_FALSE(Container()->IsPresenting());
        EXPECT_EQ(target_->GetChildCount(), 0u);
    }
}

TEST_F(AchievementContainerTest, NoPresentationIsReportedButNeverQueuedAndDebugPresentShowsTheFirst) {
    const auto pack = std::make_shared<FakeAchievementFeaturePack>(std::vector<int>{});
    SetFeaturePackPeer(pack);
    Start({{"Quiet", 8, 1, 1.0f,
            "<PROPERTY NAME=\"No Presentation\">1</PROPERTY><PROPERTY NAME=\"GameCenter ID\">GC-Q</PROPERTY>"},
           {"Silent", 8, 1}});
    MakeStage();
    project_->SetSceneHierarchy(nullptr);
    Process(Event(8, 1, Thing("hall")));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"Silent"}));
    // Without an identifier nothing goes out.
    EXPECT_EQ(pack->log->calls, (std::vector<std::string>{"unlock GC-Q"}));
    // The debug presentation queues the first achievement whatever it says.
    project_->SetSceneHierarchy(scene_);
    // Silent is still waiting from the event above, so Quiet, the first in the container, lines up
    // behind it and shows second.
    Container()->DebugPresentFirstAchievement();
    EXPECT_EQ(Showing(), "Silent title");
    FinishShowing();
    EXPECT_EQ(Showing(), "Quiet title");
}

// The store's operations.

TEST_F(AchievementContainerTest, TheProgressFileRoundTripsThroughAProfileSwitch) {
    Start({{"A", 2, 3, 0.25f}, {"B"}});
    PostAchievementEvent(project_, 2, 3, Thing("tap"), -1.0f);
    PostAchievementEvent(project_, 8, 1, Thing("hall"), -1.0f);
    store_->UpdateAchievements();
    ASSERT_EQ(Get("A")->GetProgress(), 0.25f);
    ASSERT_TRUE(Get("B")->IsCompleted());
    manager_->Activate("Bob");
    // The store loads the new profile's progress in this update. Bob has no file yet and starts
    // from the defaults.
    store_->UpdateAchievements();
    EXPECT_EQ(Get("A")->GetProgress(), 0.0f);
    EXPECT_FALSE(Get("B")->IsCompleted());
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    EXPECT_EQ(Get("A")->GetProgress(), 0.25f);
    // The visited objects are saved with the progress. Without them the tap repeated below would
    // count again and give 0.5.
    EXPECT_EQ(Get("A")->GetVisitedObjects().size(), 1u);
    EXPECT_TRUE(Get("B")->IsCompleted());
    // The tap already counted for Ann.
    Process(Event(2, 3, Thing("tap")));
    EXPECT_EQ(Get("A")->GetProgress(), 0.25f);
}

TEST_F(AchievementContainerTest, AHierarchyHandedOverWhileAnnIsActiveLoadsHerFile) {
    Start({{"A"}, {"B", 2, 3}});
    PostAchievementEvent(project_, 8, 1, Thing("hall"), -1.0f);
    store_->UpdateAchievements();
    store_->SaveProgress();
    ASSERT_TRUE(Get("A")->IsCompleted());
    // As the project's preload hands over the defaults it read, with Ann still active.
    const auto preloaded = std::static_pointer_cast<CHierarchy>(mini_.Core().CreateHierarchy(false, false));
    preloaded->SetOwner(project_);
    ASSERT_TRUE(preloaded->LoadFile("achievements.kyvemap"));
    hierarchy_->Clear();
    // The member has to follow the swap, because Thing and TearDown work on it.
    hierarchy_ = preloaded;
    store_->SetAchievementsHierarchy(preloaded);
    store_->UpdateAchievements();
    ASSERT_TRUE(Container());
    EXPECT_EQ(Container()->GetOwningHierarchy(), preloaded.get());
    // The preloaded hierarchy holds plain defaults, so A's completion can only have come from
    // Ann's saved progress.
    EXPECT_TRUE(Get("A")->IsCompleted());
    EXPECT_FALSE(Get("B")->IsCompleted());
}

TEST_F(AchievementContainerTest, KeepCompletedGlobalShowsAnnsCompletionUnderBob) {
    // The last argument names a bool property of the store, which Start switches on before the
    // first update.
    Start({{"A"}, {"B", 2, 3}}, "Ann", "", "Keep Completed Global");
    PostAchievementEvent(project_, 8, 1, Thing("hall"), -1.0f);
    store_->UpdateAchievements();
    ASSERT_TRUE(Get("A")->IsCompleted());
    manager_->log.clear();
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    EXPECT_TRUE(Get("A")->IsCompleted());
    EXPECT_FALSE(Get("B")->IsCompleted());
    // Restored before the report, so the report keeps the record.
    EXPECT_TRUE(manager_->GetGlobalAchievementFlag("A"));
    EXPECT_FALSE(manager_->GetGlobalAchievementFlag("B"));
}

TEST_F(AchievementContainerTest, GainAchievementsCompletesEveryAchievement) {
    Start({{"A"}, {"B", 2, 3, 0.25f}});
    store_->GainAchievements();
    ASSERT_TRUE(Container());
    EXPECT_TRUE(Get("A")->IsCompleted());
    EXPECT_TRUE(Get("B")->IsCompleted());
    // Each posted its collected event.
    int collected = 0;
    // Other events may be queued as well, so the code pair 1 and 5 picks out the collected ones;
    // each match adds 1.
    for (const AchievementEvent& event : store_->GetQueue())
        collected += event.eventId == 1 && event.eventKind == 5;
    EXPECT_EQ(collected, 2);
    // The next update dispatches them and writes Ann's file with both completed.
    const std::filesystem::path file = profiles_.Path() / CProject_Achievements::ProgressFileName("Ann");
    // Gaining alone writes no file. This check makes sure that the file found below comes from the
    // update.
    ASSERT_FALSE(std::filesystem::exists(file));
    store_->UpdateAchievements();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The detour over Bob forces Ann's file to be read again, so the last checks see what was
    // saved and not what was still in memory.
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    EXPECT_FALSE(Get("A")->IsCompleted());
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    EXPECT_TRUE(Get("A")->IsCompleted());
    EXPECT_TRUE(Get("B")->IsCompleted());
}

} // namespace
} // namespace Velto::Test
