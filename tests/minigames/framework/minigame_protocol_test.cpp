// The minigame base's life cycle, traced through one fixture: starting in another scene and
// on entering, finishing once, skipping in order, leaving and re-entering, closed zooms,
// loaded finished games, reactivation; the guarded skip request; play time, reports and par
// times; developer keys; and the smaller contracts (interaction, forwarders, help texts,
// the cursor filter, the reset comment).
#include "minigames/framework/minigame_fixture.h"

#include "core/in_game_console.h"
#include "game/dialogs/question_skip_minigame_dialog.h"
#include "game/profiles/profile.h"
#include "game/zoom/zoom_content.h"
#include "input/active_widgets_filter.h"
#include "input/widgets_input_manager.h"
#include "minigames/framework/forwarder.h"
#include "reflection/class_registration.h"
#include "support/fake_input.h"
#include "support/hud_target_doubles.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/profile_doubles.h"

#include <functional>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

using Names = std::vector<std::string>;

// A TEST_F body is a class derived from this fixture, and the lambdas in the case tables reach the
// fixture through a MinigameProtocolTest reference. C++ refuses protected base members through
// that type, so the kit members the tables use are made public here.
class MinigameProtocolTest : public MinigameKit {
public:
    using GameKit::hierarchy;
    using GameKit::Make;
    using GameKit::MakeSecondHierarchy;
    using GameKit::TakeLog;
    using MinigameKit::host;
    using MinigameKit::hud;

    // The hierarchy's binary or XML form read into a fresh hierarchy; the copy of "Game".
    std::shared_ptr<CTestMinigame> Reload(bool xml) {
        // Callers must check the result for null: a failed parse or load returns early, and the
        // final cast gives nothing when the object at the path is missing or of another type.
        const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
        if (xml) {
            CMemoryStreamWriter text;
            EXPECT_TRUE(hierarchy->SaveToXmlStream(text));
            CMemoryStreamReader reader(text.GetBytes());
            const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
            if (!node || !target->LoadFromXml(*node))
                return nullptr;
        } else {
            CMemoryStreamWriter binary;
            // The binary form is written from the root down, so the whole tree goes through the
            // stream and not just the minigame under test.
            hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
            CMemoryStreamReader reader(binary.GetBytes());
            if (!target->LoadRaw(reader))
                return nullptr;
        }
        // The lookup is by a fixed path, so a test that reloads has to name its minigame "Game"
        // and keep it directly under the root.
        return DynamicCast<CTestMinigame>(target->FindObjectByPath("Game"));
    }
    // Writes state through the property's text form, past the life cycle methods, so a test can
    // start from a stored value such as a PlayTime of 4000 without playing for it.
    static void Set(CHierarchyObject& object, const std::string& name, const std::string& text) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        // Guards the dereference below. A failed ASSERT returns from this helper alone; the
        // calling test carries on, which is also why the helper must return void.
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetText(text)) << name;
    }
};

// Each trace is compared whole, so a missing, extra or reordered log line fails the case. A case
// that calls TakeLog inside its run drops the activation lines and states just what follows them.
TEST_F(MinigameProtocolTest, TheLifeCycleFollowsItsSequences) {
    struct Case {
        const char* label;
        std::function<void(MinigameProtocolTest&, CTestMinigame&)> run;
        Names trace;
    };
    const Case cases[] = {
        {"a start in another scene waits for the entry, which activates once",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             const auto elsewhere = t.MakeSecondHierarchy();
             // With another hierarchy current, Start does not activate; it leaves the StartOnEnter
             // flag for OnEnter to act on.
             t.host->current = elsewhere;
             m.Start();
             EXPECT_TRUE(m.GetStartOnEnter());
             EXPECT_FALSE(m.IsActive());
             // The minigame's own hierarchy becomes current again before the entry. The host is
             // shared by all the cases, so the later ones rely on this too.
             t.host->current = t.hierarchy;
             m.OnEnter();
             // The entry uses the flag up. The second OnEnter below therefore resumes a minigame
             // that is already active and logs no further "startmg".
             EXPECT_FALSE(m.GetStartOnEnter());
             EXPECT_TRUE(m.IsActive());
             m.OnLeave();
             m.OnEnter();
         },
         {"init fresh", "event 9/1", "event 9/3", "build board", "trigger Minigame started", "OnStart",
          "hud minigame Game par 60 progress 0", "hud help ", "startmg root.Game", "hud minigame Game par 60 progress 0",
          "hud help ",
          // Leaving and entering again: no second start.
          "hud normal (suspending)", "event 9/4/0x300", "event 9/2", "hud minigame Game par 60 progress 0",
          "hud help ", "event 9/1", "event 9/3"}},
        {"a second finish fires once",
         [](MinigameProtocolTest&, CTestMinigame& m) {
             m.Activate();
             m.Finish();
             // The first call has already ended the play period, sent the report and asked for a
             // save; this one must add no line at all. The reported time is 0 because the clock
             // does not move in between.
             m.Finish();
         },
         {"init fresh", "event 9/1", "event 9/3", "build board", "trigger Minigame started", "OnStart",
          "hud minigame Game par 60 progress 0", "hud help ", "startmg root.Game", "hud normal", "event 9/4",
          "event 9/2", "trigger Minigame finished", "OnFinished", "sound Minigame_Finishing", "finishmg root.Game 0",
          "request save"}},
        {"a skip runs in order and reports the skip",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             t.TakeLog();
             // Skip finishes through the solve step: the finish lines come after "solve", and the
             // report is a "skipmg" instead of a "finishmg". Its number is the elapsed time less
             // the par time in milliseconds, here 0 - 60000 = -60000.
             m.Skip();
             EXPECT_TRUE(m.IsFinished());
             EXPECT_FALSE(m.IsSkipping());
         },
         {"trigger Minigame skipped", "OnSkipped", "sound Minigame_Skipping", "hud skip button off", "solve",
          "hud normal", "event 9/4/0x200", "event 9/2", "trigger Minigame finished", "OnFinished",
          "sound Minigame_Finishing", "skipmg root.Game -60000", "request save"}},
        {"a deactivated minigame builds its board again without initialising",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             m.Deactivate();
             // The first-start flag is gone after one activation and a deactivation does not bring
             // it back. So the next trace has "build board" but no "init fresh".
             EXPECT_FALSE(m.IsFirstTimeStarted());
             t.TakeLog();
             m.Activate();
         },
         {"event 9/1", "event 9/3", "build board", "trigger Minigame started", "OnStart",
          "hud minigame Game par 60 progress 0", "hud help ", "startmg root.Game"}},
        {"a deactivation closes the period as left",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             t.TakeLog();
             m.Deactivate();
         },
         {"hud normal", "trigger Minigame stopped", "OnPaused", "event 9/4/0x300", "event 9/2"}},
        {"a minigame whose solve does not finish stays active and skipping",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             // Here the solve step returns without finishing. Skip does not finish the minigame
             // itself, so the trace stops at "solve", with no report and no save request, and the
             // skipping flag stays set.
             m.solveFinishes = false;
             m.Activate();
             t.TakeLog();
             m.Skip();
             EXPECT_TRUE(m.IsActive());
             EXPECT_TRUE(m.IsSkipping());
         },
         {"trigger Minigame skipped", "OnSkipped", "sound Minigame_Skipping", "hud skip button off", "solve"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto minigame = MakeMinigame();
        ASSERT_TRUE(minigame);
        // Drops whatever making the minigame logged, so that the trace starts with the case's own
        // first call.
        TakeLog();
        c.run(*this, *minigame);
        EXPECT_EQ(TakeLog(), c.trace);
        // The next case makes its minigame under the same name and expects "root.Game" in its
        // trace, so the old one has to leave the hierarchy first.
        hierarchy->DeleteObjectByGuid(minigame->GetGuid());
        TakeLog();
    }
}

// The clock is in milliseconds. The first period runs from 1000 to 4000 and gives 3000; the 6000
// spent away are left out, and the 500 after the return make 3500. The total can be read while the
// period is still open.
TEST_F(MinigameProtocolTest, LeavingKeepsTheMinigameActiveAndAddsThePeriodToPlayTime) {
    const auto minigame = MakeMinigame();
    host->clock = 1000;
    minigame->Activate();
    host->clock = 4000;
    minigame->OnLeave();
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_FALSE(minigame->IsPlayPeriodOpen());
    EXPECT_EQ(minigame->GetPlayTime(), 3000);
    // Time away does not count.
    host->clock = 10000;
    minigame->OnEnter();
    host->clock = 10500;
    EXPECT_EQ(minigame->GetPlayTime(), 3500);
    EXPECT_EQ(minigame->GetElapsedTime(), 3500);
}

TEST_F(MinigameProtocolTest, AMinigameInAClosedZoomIsNotResumedByItsLocation) {
    const auto zoom = Make<CZoomContent>("Zoom");
    // The qualified call runs the base class's Hide directly, whatever the zoom content may
    // override, and leaves the zoom closed for the rest of the test.
    zoom->CVisibleObject::Hide();
    const auto minigame = MakeMinigame("Game", zoom);
    minigame->Activate();
    minigame->OnLeave();
    TakeLog();
    minigame->OnEnter();
    EXPECT_EQ(TakeLog(), Names{}) << "the zoom content resumes it when it opens";
    // A direct Resume does open the period, as the two events show, but the "hud minigame" and
    // "hud help" lines of a resume in the open are missing.
    minigame->Resume();
    EXPECT_EQ(TakeLog(), (Names{"event 9/1", "event 9/3"})) << "an invisible zoom publishes nothing";
}

// The finished state has to come through the binary stream, and each of the three ways to get a
// minigame going must then do nothing, not even log a line.
TEST_F(MinigameProtocolTest, ALoadedFinishedMinigameIsNeverInitialised) {
    const auto minigame = MakeMinigame();
    minigame->Activate();
    minigame->Finish();
    const auto loaded = Reload(false);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsFinished());
    TakeLog();
    loaded->OnEnter();
    loaded->Start();
    loaded->Activate();
    EXPECT_EQ(TakeLog(), Names{});
    EXPECT_FALSE(loaded->IsActive());
}

// RequestSkip asks its conditions first and then goes the way of Skip. The refusing cases expect
// no "trigger Minigame skipped" line, so a refusal has to come before the skip sequence begins.
TEST_F(MinigameProtocolTest, RequestSkipIsRefusedUnlessTheMinigameAllowsIt) {
    struct Case {
        const char* label;
        std::function<void(MinigameProtocolTest&, CTestMinigame&)> arrange;
        bool skips;
    };
    const Case cases[] = {
        {"active, nothing in the way", [](MinigameProtocolTest&, CTestMinigame& m) { m.Activate(); }, true},
        {"not active", [](MinigameProtocolTest&, CTestMinigame&) {}, false},
        {"finished",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             m.Finish();
             t.TakeLog();
         },
         false},
        {"a HUD of another hierarchy",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             // The HUD object is made in a separate hierarchy, not the minigame's. The minigame is
             // active as in the first case, so the foreign HUD is the one thing that can cause the
             // refusal.
             auto lone = CreateHierarchy(false, false);
             t.hud.hudObject = lone->NewObject("Other HUD", "CWidget", nullptr);
             lone->Clear();
         },
         false},
        {"a name on the cursor",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             m.SetHeldPiece(t.Make<CWidget>("Piece"));
             m.SetCursorText("piece.png");
         },
         false},
        {"a dropped piece no longer holds it back",
         [](MinigameProtocolTest& t, CTestMinigame& m) {
             m.Activate();
             m.SetHeldPiece(t.Make<CWidget>("Piece"));
             m.SetCursorText("piece.png");
             // Releasing clears the cursor name together with the piece, so the same set-up that
             // refused the skip in the case above now lets it through.
             m.ReleaseCursorObject();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Renewed for each case because the foreign HUD case replaces it; without this the cases
        // after it would be refused for the wrong reason.
        hud.hudObject = Make<CWidget>("HUD");
        const auto minigame = MakeMinigame();
        c.arrange(*this, *minigame);
        minigame->RequestSkip();
        // A completed skip and an earlier finish end in the same state: finished, not skipping,
        // not active. The "finished" case therefore expects this state although it must not skip,
        // and the log check below tells the two apart. The exception goes by the label, so
        // renaming that row means changing this line.
        EXPECT_EQ(minigame->IsFinished() && minigame->IsSkipping() == false && !minigame->IsActive(),
                  c.skips || std::string(c.label) == "finished");
        const Names trace = TakeLog();
        EXPECT_EQ(std::find(trace.begin(), trace.end(), "trigger Minigame skipped") != trace.end(), c.skips);
        hierarchy->DeleteObjectByGuid(minigame->GetGuid());
    }
}

// Accepting the question goes through the guarded request, since an idle minigame is left alone. A
// refusal does not break the link either: the same dialog, accepted again once the minigame runs,
// skips it.
TEST_F(MinigameProtocolTest, TheSkipQuestionAcceptedAsksTheMinigameToSkip) {
    const auto minigame = MakeMinigame();
    const auto question = Make<CQuestionSkipMinigameDialog>("Skip question");
    ASSERT_TRUE(question);
    static_cast<ISkipMinigameDialogPeer&>(*question).SetMinigame(minigame);
    // Refused while the minigame is idle, then skipped once it runs.
    question->OnAccepted();
    EXPECT_FALSE(minigame->IsFinished());
    minigame->Activate();
    question->OnAccepted();
    EXPECT_TRUE(minigame->IsFinished());
}

TEST_F(MinigameProtocolTest, DontTouchHudKeepsTheHudAndTheInventoryOut) {
    const auto minigame = MakeMinigame();
    Set(*minigame, "Dont touch HUD", "true");
    // The HUD is taken away altogether, to show that the skip does not depend on one when the
    // minigame is told to leave it alone.
    hud.hudObject = nullptr;
    minigame->Activate();
    EXPECT_FALSE(minigame->CanInteract());
    minigame->RequestSkip();
    const Names trace = TakeLog();
    // rfind with position 0 looks for the prefix at the very start: "hud normal" gives 0 and
    // fails, while a line such as "event 9/1" gives npos and passes.
    for (const std::string& line : trace)
        EXPECT_NE(line.rfind("hud ", 0), 0u) << line;
    EXPECT_TRUE(minigame->IsFinished()) << "no HUD asked, so nothing refuses";
}

// A stored total of 4000 plus an open period from 10000 to 12500 gives 6500. Stopping the timer
// adds the period to the total, so the value is the same before and after the stop.
TEST_F(MinigameProtocolTest, PlayTimeCountsOpenPeriodsAndSurvivesBothObjectStreams) {
    core.createXml = [] { return CreateXMLNode(); };
    const auto minigame = Make<CTestMinigame>("Game");
    Set(*minigame, "PlayTime", "4000");
    host->clock = 10000;
    minigame->StartPlayTimer();
    host->clock = 12500;
    EXPECT_EQ(minigame->GetPlayTime(), 6500);
    minigame->StopPlayTimer();
    EXPECT_EQ(minigame->GetPlayTime(), 6500);
    // The clock moves on before the reloads as well, so a copy that came back with its period
    // still open would show more than 6500.
    host->clock = 20000;
    EXPECT_EQ(minigame->GetPlayTime(), 6500) << "the period is closed";
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "binary");
        const auto loaded = Reload(xml);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetPlayTime(), 6500);
    }
}

// The clock goes from 5000 to 75250, which is 70250 ms. A finish reports that number as it is; a
// skip reports it less the par time of 60 seconds, 70250 - 60000 = 10250.
TEST_F(MinigameProtocolTest, ReportsCarryTheElapsedTime) {
    for (const bool skipped : {false, true}) {
        SCOPED_TRACE(skipped ? "skipped" : "finished");
        const auto minigame = MakeMinigame();
        host->clock = 5000;
        minigame->Activate();
        host->clock = 75250;
        if (skipped)
            minigame->Skip();
        else
            minigame->Finish();
        const Names trace = TakeLog();
        const std::string expected = skipped ? "skipmg root.Game 10250" : "finishmg root.Game 70250";
        EXPECT_NE(std::find(trace.begin(), trace.end(), expected), trace.end());
        hierarchy->DeleteObjectByGuid(minigame->GetGuid());
    }
}

// The par time is worked out at each call, so one minigame follows the profile's difficulty as it
// changes. The 60, 90 and 120 seconds are the defaults of the three time properties. Difficulties
// 2 and 3 share the longest, and a value outside the known ones, here 5, falls back to the first,
// as does having no active profile.
TEST_F(MinigameProtocolTest, TheParTimeFollowsTheDifficulty) {
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    const auto minigame = MakeMinigame();
    EXPECT_EQ(minigame->GetParTime(), 60.0f) << "no active profile";
    const std::shared_ptr<CProfile> profile = profiles->Activate("Player");
    for (const auto& [difficulty, par] : {std::pair{0, 60.0f}, std::pair{1, 90.0f}, std::pair{2, 120.0f},
                                          std::pair{3, 120.0f}, std::pair{5, 60.0f}}) {
        SCOPED_TRACE(difficulty);
        profile->SetDifficulty(difficulty);
        EXPECT_EQ(minigame->GetParTime(), par);
    }
    core.profiles.reset();
}

TEST_F(MinigameProtocolTest, DeveloperKeysNeedTheCheatFlagAQuietConsoleAndTheHud) {
    auto profiles = std::make_shared<RecordingProfileManager>();
    core.profiles = profiles;
    auto input = std::make_shared<FakeInput>();
    core.input = input;
    struct Case {
        const char* label;
        const char* profile;
        bool shownByHud;
        std::int32_t key;
        const char* expected;
    };
    // The "no cheat flag" row differs from the first row in the profile name alone, and the last
    // row in the HUD alone, so each shows that its one condition is enough to silence the key.
    const Case cases[] = {
        {"F1 skips with the cheat flag", "r8vdnw", true, CBaseMinigame::kSkipKey, "trigger Minigame skipped"},
        {"H fills the skip progress", "r8vdnw", true, CBaseMinigame::kFillKeyH, "hud fill skip progress"},
        {"S fills the skip progress", "r8vdnw", true, CBaseMinigame::kFillKeyS, "hud fill skip progress"},
        {"no cheat flag", "Player", true, CBaseMinigame::kSkipKey, nullptr},
        {"not shown by the HUD", "r8vdnw", false, CBaseMinigame::kSkipKey, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        profiles->Activate(c.profile);
        const auto minigame = MakeMinigame();
        minigame->Activate();
        // Done after Activate, which itself tells the HUD about the minigame. The minigame is then
        // running but not the one the HUD shows.
        if (!c.shownByHud)
            hud.shown.reset();
        // The key is down for exactly one frame, and the log is emptied just before it, so the
        // trace holds that frame's lines and nothing from the activation.
        input->pressed = {c.key};
        TakeLog();
        RunFrames(1);
        input->pressed.clear();
        const Names trace = TakeLog();
        // The null test comes first so that find never compares a string with a null pointer. For
        // the rows without an expected line both sides are false and this check says nothing; the
        // empty trace demanded below is their real check.
        EXPECT_EQ(c.expected != nullptr && std::find(trace.begin(), trace.end(), c.expected) != trace.end(),
                  c.expected != nullptr)
            << ::testing::PrintToString(trace);
        if (c.expected == nullptr) {
            EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
        }
        hierarchy->DeleteObjectByGuid(minigame->GetGuid());
    }
    core.input.reset();
    core.profiles.reset();
}

// Being active is neither needed nor enough: a minigame waiting for its location answers yes while
// idle, and an active one answers no when it is finished, kept away from the HUD or inside a
// closed zoom.
TEST_F(MinigameProtocolTest, CanInteractFollowsStateAndZoom) {
    struct Case {
        const char* label;
        bool active;
        bool startOnEnter;
        bool finished;
        bool dontTouchHud;
        bool inZoom;
        bool answer;
    };
    const Case cases[] = {
        {"idle", false, false, false, false, false, false},
        {"waiting for its location", false, true, false, false, false, true},
        {"active", true, false, false, false, false, true},
        {"finished", true, false, true, false, false, false},
        {"kept away from the HUD", true, false, false, true, false, false},
        {"in an inactive zoom content", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto zoom = c.inZoom ? Make<CZoomContent>("Zoom") : nullptr;
        if (zoom)
            zoom->CVisibleObject::Hide();
        const auto minigame = MakeMinigame("Game", zoom);
        // The flags are written as properties before the activation, so they hold for the whole
        // run of the row. Finish comes after Activate because the row stands for a minigame that
        // was played to its end.
        Set(*minigame, "StartOnEnter", c.startOnEnter ? "true" : "false");
        Set(*minigame, "Dont touch HUD", c.dontTouchHud ? "true" : "false");
        if (c.active)
            minigame->Activate();
        if (c.finished)
            minigame->Finish();
        EXPECT_EQ(minigame->CanInteract(), c.answer);
    }
}

// The nearest zoom content is kept between calls: each step moves the minigame or a zoom
// and the answer follows the content looked up afresh.
TEST_F(MinigameProtocolTest, CanInteractFollowsTheNearestZoomThroughMovesAndDeletions) {
    // A plain widget stands between the zoom and the minigame, so that a move of an ancestor is
    // tested as well as a move of the minigame itself.
    const auto holder = Make<CWidget>("Holder");
    const auto minigame = MakeMinigame("Game", holder);
    minigame->Activate();
    // Not const, because later steps drop and replace the second zoom. The step lambdas capture
    // these pointers by reference and so see the replacement.
    std::shared_ptr<CZoomContent> first = Make<CZoomContent>("First");
    std::shared_ptr<CZoomContent> second = Make<CZoomContent>("Second");
    first->CVisibleObject::Hide();
    second->CVisibleObject::Hide();
    const auto moveTo = [this](const std::shared_ptr<CHierarchyObject>& object,
                               const std::shared_ptr<CHierarchyObject>& parent) {
        ASSERT_TRUE(hierarchy->ReparentObject(object, parent, false));
    };
    struct Step {
        const char* label;
        std::function<void()> run;
        bool answer;
    };
    // The steps build on one another and cannot be reordered. After the fifth the hidden zoom sits
    // inside the shown one and still decides, being the nearer; the sixth moves the minigame back
    // to its holder, which has stayed in the shown zoom, so the answer turns to yes.
    const Step steps[] = {
        {"outside any zoom", [] {}, true},
        {"its holder moved into a hidden zoom", [&] { moveTo(holder, first); }, false},
        {"that zoom shown", [&] { first->CVisibleObject::ShowNow(); }, true},
        {"moved into another, hidden zoom", [&] { moveTo(minigame, second); }, false},
        {"the nearer zoom put inside the shown one", [&] { moveTo(second, first); }, false},
        {"back to its holder", [&] { moveTo(minigame, holder); }, true},
        {"its zoom deleted around the holder",
         [&] {
             moveTo(holder, second);
             moveTo(second, hierarchy->GetRoot());
             EXPECT_FALSE(minigame->CanInteract());
             // The holder is moved out before the zoom is deleted, so that it and the minigame are
             // not deleted along with it. After that no zoom is left around them and the answer
             // must not come from the old one.
             moveTo(holder, hierarchy->GetRoot());
             hierarchy->DeleteObject(second);
             second.reset();
         },
         true},
        {"a new hidden zoom made and the holder moved in",
         [&] {
             second = Make<CZoomContent>("Third");
             second->CVisibleObject::Hide();
             moveTo(holder, second);
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.run();
        // The expected answer is also worked out from a new lookup, where having no zoom content
        // counts as open. A mistake in the table fails the first check; an answer kept too long
        // inside CanInteract fails the second.
        const std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(minigame->GetZoomContent());
        const bool afresh = !content || content->IsActive();
        EXPECT_EQ(afresh, step.answer);
        EXPECT_EQ(minigame->CanInteract(), afresh);
    }
}

// Writes each call into the test's own list, held by reference, so that list has to outlive every
// Step and Complete. The forwarder counts as done once the seconds it was fed use up its lifetime.
class CountingForwarder final : public CForwarder {
public:
    CountingForwarder(Names& steps, std::string name, float lifetime) : steps_(steps), name_(std::move(name)), left_(lifetime) {}
    void Complete() override {
        // Completing also sets the remaining time to zero; without that IsDone would stay false
        // and the minigame would still count as busy.
        steps_.push_back(name_ + " complete");
        left_ = 0.0f;
    }
    bool IsDone() const override { return left_ <= 0.0f; }
    void Step(float seconds) override {
        char text[48];
        // %g drops trailing zeros, so a step is written as "first 0.015625". The frame time is a
        // binary fraction, which lets the test compare the text exactly.
        std::snprintf(text, sizeof text, "%s %g", name_.c_str(), static_cast<double>(seconds));
        steps_.push_back(text);
        left_ -= seconds;
    }

private:
    Names& steps_;
    std::string name_;
    float left_;
};

TEST_F(MinigameProtocolTest, ForwardersAreFedOnceAFrameAndKeepTheMinigameBusy) {
    const auto minigame = MakeMinigame();
    Names steps;
    minigame->AddForwarder(std::make_shared<CountingForwarder>(steps, "first", kFrameTime));
    auto delayed = std::make_shared<CountingForwarder>(steps, "second", 1.0f);
    // Half a frame of delay: of the first frame's 0.015625 seconds, 0.0078125 go to the delay and
    // the other 0.0078125 reach the forwarder.
    delayed->SetDelay(kFrameTime / 2.0f);
    minigame->AddForwarder(delayed);
    // The argument is passed by reference and set to 0 while a forwarder is still running, so it
    // has to be refilled before the second question below.
    float remaining = 5.0f;
    EXPECT_TRUE(minigame->IsAnimating(remaining));
    EXPECT_EQ(remaining, 0.0f);
    RunFrames(1);
    // The first ends in this frame; the second is still stepped, by the part beyond its delay.
    EXPECT_EQ(steps, (Names{"first 0.015625", "second 0.0078125"}));
    EXPECT_FALSE(minigame->AreForwardersIdle());
    // The second forwarder still has most of its second left. Finishing calls its Complete instead
    // of stepping it to the end, and the list is idle straight after.
    minigame->FinishAnimations();
    EXPECT_EQ(steps.back(), "second complete");
    EXPECT_TRUE(minigame->AreForwardersIdle());
    remaining = 5.0f;
    EXPECT_FALSE(minigame->IsAnimating(remaining));

    // The hierarchy's finishing of every animation completes the forwarders too, and ends.
    minigame->AddForwarder(std::make_shared<CountingForwarder>(steps, "third", 10.0f));
    hierarchy->FinishAllAnimations(nullptr, 0);
    EXPECT_EQ(steps.back(), "third complete");
    EXPECT_TRUE(minigame->AreForwardersIdle());
}

TEST_F(MinigameProtocolTest, HelpTextKeysCarryTheEditionSuffix) {
    const auto minigame = MakeMinigame();
    for (const auto& [edition, key] : {std::pair{0, "HelpText_MG_SE"}, std::pair{1, "HelpText_MG_CE"},
                                       std::pair{2, "HelpText_MG_Extras"}}) {
        // A new list for each edition. Comparing the whole list shows that exactly one key is
        // added, the one with that edition's suffix.
        std::vector<std::string> list;
        EXPECT_TRUE(minigame->CollectPropertyValues("Help Text", edition, list, ""));
        EXPECT_EQ(list, (std::vector<std::string>{key}));
    }
}

TEST_F(MinigameProtocolTest, CursorNamesChangeThePieceFilterOnlyOnChange) {
    // The manager is handed to the fake input, so the filter the minigame changes through
    // core.input is the one this test reads.
    auto manager = std::make_shared<CWidgetsInputManager>();
    core.input = std::make_shared<FakeInput>(manager);
    const auto minigame = MakeMinigame();
    // Without a piece nothing changes.
    minigame->ReleaseCursorObject();
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "");
    EXPECT_EQ(manager->GetFilter().GetActiveFilterName(), "NO FILTER");
    const auto button = Make<CWidget>("Plain widget");
    minigame->SetCursorText("a.png");
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "a.png");
    EXPECT_EQ(manager->GetFilter().GetActiveFilterName(), "1");
    // The text on the layer changes but the active filter keeps its name: going from one cursor
    // name to another puts no further filter on. The filter is touched when a name first appears
    // and when it goes away.
    minigame->SetCursorText("b.png");
    EXPECT_EQ(manager->GetFilter().GetActiveFilterName(), "1");
    // The release needs a held piece to act on. With one, it empties the cursor layer and takes
    // the filter off again, back to the state at the start.
    minigame->SetHeldPiece(button);
    minigame->ReleaseCursorObject();
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "");
    EXPECT_FALSE(minigame->IsCursorTextShown());
    EXPECT_EQ(manager->GetFilter().GetActiveFilterName(), "NO FILTER");
    core.input.reset();
}

TEST_F(MinigameProtocolTest, ResetWithoutABoardSaysSoOnTheMinorComment) {
    // The doubles have to be registered and the types initialised before the recording comment can
    // be made further down.
    RegisterHudTargetDoubles();
    ASSERT_TRUE(InitAllTypes());
    struct Comments final : InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
        using InstalledService::InstalledService;
        void HideAllComments() override {}
        void SetVoiceOversEnabled(bool) override {}
        bool GetMinorCommentFont(std::string&) override { return false; }
        // Answers to the name "Minor" alone, so the message reaches the recorder only if the
        // minigame asks for that comment; any other name gets null.
        std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& name) override {
            return name == "Minor" ? minor : nullptr;
        }
        std::shared_ptr<CHierarchyObject> minor;
    } comments{log};
    const auto minor = Make<CRecordingComment>("Minor comment");
    comments.minor = minor;
    const auto minigame = MakeMinigame();
    minigame->Activate();
    // A reset without a board of its own shows the message and changes nothing else: the minigame
    // stays active and its play period stays open.
    minigame->Reset();
    EXPECT_EQ(minor->shown, (std::vector<std::string>{"Default|Reset function not implemented in this minigame|3"}));
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_TRUE(minigame->IsPlayPeriodOpen());
}

// The values are compared in their text form, where a flag reads back as "1" or "0" even though
// the other tests write it as "true" or "false". Other tests build on these defaults: the par
// times, and the -60000 of an immediate skip, come from the 60, 90 and 120 here.
TEST_F(MinigameProtocolTest, ANewMinigameStartsWithItsDefaults) {
    const auto minigame = MakeMinigame();
    for (const auto& [name, value] : {std::pair{"Minigame Time", "60"}, std::pair{"Minigame Advanced Time", "90"},
                                      std::pair{"Minigame Expert Time", "120"}, std::pair{"FirstTimeInitialized", "1"},
                                      std::pair{"FirstTimeStarted", "1"}, std::pair{"Plays mechanics sounds", "1"},
                                      std::pair{"Hide Zooms/Popups on Skip", "1"}, std::pair{"Active", "0"},
                                      std::pair{"Finished", "0"}, std::pair{"PlayTime", "0"}}) {
        SCOPED_TRACE(name);
        const std::shared_ptr<IProperty> property = minigame->FindProperty(name, "");
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetText(), value);
    }
    EXPECT_FALSE(minigame->IsPlayPeriodOpen());
}

} // namespace
} // namespace Velto::Test
