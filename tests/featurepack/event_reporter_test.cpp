/*
 * Checks what an event reporter passes to its tracking service: the text of a record, and whether
 * it goes out plainly, in a session with the play time, or not at all. A table pairs operations
 * with a call, a record layout and a sending rule. Expected turns such an entry and the state of
 * the project into the calls that should arrive, and the main test runs the table through five
 * states. The other tests pin down path splitting, pending switches, missing services and real
 * batches. The reporter finds its service through the process-wide core, so the fixture installs
 * its own and puts the earlier one back.
 */
#include "featurepack/tracking/event_reporter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "featurepack/tracking/event_tracking_service.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "support/null_engine_core.h"
#include "support/recording_tracking.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

// A project whose current content, play time, pending switch and scene a test sets.
class ScriptedProject final : public CProject {
public:
    int GetGameContentType() const override { return kind; }
    // This value becomes the number after "session" in the recorded calls, so 1234 there shows
    // that the play time was passed on.
    std::uint32_t GetGameContentValue() const override { return playTime; }
    bool IsSwitchPending() override { return switchPending; }
    std::shared_ptr<CHierarchy> GetCurrentScene() const override { return scene; }

    // The tests use 0 for the main game, 1 for the collector's part, 2 for extras and
    // kNoGameContent for none. The same number appears as gamecontent in the records.
    int kind = 0;
    std::uint32_t playTime = 1234;
    bool switchPending = false;
    std::shared_ptr<CHierarchy> scene;
};

class EventReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The earlier core is kept so that TearDown can restore it; otherwise the process-wide
        // pointer would refer to a destroyed member.
        previous_ = GetEngineCore();
        SetEngineCore(&core);
        hub->tracking = tracking;
        core.featurePack = hub;
        project = std::make_shared<ScriptedProject>();
        project->scene = CreateHierarchy(false, false);
        project->scene->SetName("Garden");
    }
    void TearDown() override {
        // Needs a live project with a scene, so a test that drops the project has to put a new one
        // in its place before it ends.
        project->scene->Clear();
        SetEngineCore(previous_);
    }
    // Tests call this themselves, since having no project is a state of its own. The reporter does
    // not keep the project alive: once the fixture's pointer is reset, it acts as if none were
    // set.
    void WithProject() { reporter.SetProject(project); }

    NullEngineCore core;
    std::shared_ptr<RecordingFeaturePack> hub = std::make_shared<RecordingFeaturePack>();
    std::shared_ptr<RecordingTrackingService> tracking = std::make_shared<RecordingTrackingService>();
    std::shared_ptr<ScriptedProject> project;
    CEventReporter reporter;

private:
    IKyve* previous_ = nullptr;
};

// How an operation's record goes out.
enum class Rule { Plain, Session, Auto, StartNewGame, SceneLocation, TouchUsed };

// One row of the table: the call to make, the rule that decides how it is sent, and the record
// with its variable parts left open.
struct Operation {
    const char* name;
    std::function<void(IEventReporter&)> call;
    Rule rule;
    // "%" stands for the game content kind; "@" for the scene's location fields, which the
    // scene rule leaves out while no game content is current.
    std::string fragment;
};

std::string Fill(std::string fragment, int kind, bool withScene) {
    // The scene text ends in a comma, so the fields around it stay properly separated whether it
    // is put in or left out.
    const std::string scene = withScene ? R"("location":"Garden","object":"",)" : "";
    // Works on its own copy and searches from the start after each replacement. The loops end
    // because the inserted text contains neither mark. For kind 2 with a scene,
    // ,@"gamecontent":"%" becomes ,"location":"Garden","object":"","gamecontent":"2".
    for (std::size_t at = fragment.find('@'); at != std::string::npos; at = fragment.find('@'))
        fragment.replace(at, 1, scene);
    for (std::size_t at = fragment.find('%'); at != std::string::npos; at = fragment.find('%'))
        fragment.replace(at, 1, std::to_string(kind));
    return fragment;
}

// Has a save prefix and a dot, so operations that take a path must report "Loc" as location and
// "Obj" as object.
const std::string kPath = "Save_01_Loc.Obj";

// Built on the first call and shared afterwards. The layouts are written out by hand, not derived
// from the reporter's code. ReportStartHo and ReportStartHoGame both expect the name "startho",
// and the -3 in ReportFinishIhos shows that negative data keeps its sign. For an item, only the
// save prefix goes: Save_02_Door.Lock is reported as Door.Lock, since the location comes as a
// separate argument.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"ReportStartNewGame", [](IEventReporter& r) { r.ReportStartNewGame(); }, Rule::StartNewGame,
         R"("event":"startnewgame","gamecontent":"%")"},
        {"ReportShowHelpDialog", [](IEventReporter& r) { r.ReportShowHelpDialog(); }, Rule::Auto,
         R"("event":"showhelpdialog","gamecontent":"%")"},
        {"ReportShowAchievementsDialog", [](IEventReporter& r) { r.ReportShowAchievementsDialog(); },
         Rule::SceneLocation, R"("event":"showachievementsdialog",@"gamecontent":"%")"},
        {"ReportEnterLocation", [](IEventReporter& r) { r.ReportEnterLocation(kPath.c_str()); }, Rule::Session,
         R"("event":"enterlocation","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportStartHo", [](IEventReporter& r) { r.ReportStartHo(kPath.c_str()); }, Rule::Session,
         R"("event":"startho","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportStartHoGame", [](IEventReporter& r) { r.ReportStartHoGame(kPath.c_str()); }, Rule::Session,
         R"("event":"startho","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportFinishHo", [](IEventReporter& r) { r.ReportFinishHo(kPath.c_str(), 51); }, Rule::Session,
         R"("event":"finishho","location":"Loc","object":"Obj","eventdata":"51","gamecontent":"%")"},
        {"ReportStartIhos", [](IEventReporter& r) { r.ReportStartIhos(kPath.c_str()); }, Rule::Session,
         R"("event":"startihos","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportFinishIhos", [](IEventReporter& r) { r.ReportFinishIhos(kPath.c_str(), -3); }, Rule::Session,
         R"("event":"finishihos","location":"Loc","object":"Obj","eventdata":"-3","gamecontent":"%")"},
        {"ReportHoMinigameUsed", [](IEventReporter& r) { r.ReportHoMinigameUsed(kPath.c_str(), 7); }, Rule::Session,
         R"("event":"hominigameused","location":"Loc","object":"Obj","eventdata":"7","gamecontent":"%")"},
        {"ReportFinishMinigame", [](IEventReporter& r) { r.ReportFinishMinigame(kPath.c_str(), 8); }, Rule::Session,
         R"("event":"finishmg","location":"Loc","object":"Obj","eventdata":"8","gamecontent":"%")"},
        {"ReportSkipMinigame", [](IEventReporter& r) { r.ReportSkipMinigame(kPath.c_str(), 9); }, Rule::Session,
         R"("event":"skipmg","location":"Loc","object":"Obj","eventdata":"9","gamecontent":"%")"},
        {"ReportStartMinigame", [](IEventReporter& r) { r.ReportStartMinigame(kPath.c_str()); }, Rule::Session,
         R"("event":"startmg","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportSkipCutscene", [](IEventReporter& r) { r.ReportSkipCutscene(kPath.c_str(), 10); }, Rule::Session,
         R"("event":"skipcutscene","location":"Loc","object":"Obj","eventdata":"10","gamecontent":"%")"},
        {"ReportStartCutscene", [](IEventReporter& r) { r.ReportStartCutscene(kPath.c_str()); }, Rule::Session,
         R"("event":"startcutscene","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportShowMap", [](IEventReporter& r) { r.ReportShowMap(kPath.c_str()); }, Rule::Session,
         R"("event":"showmap","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportSkipTutorial", [](IEventReporter& r) { r.ReportSkipTutorial(kPath.c_str()); }, Rule::Session,
         R"("event":"skiptutorial","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportCustomEventWithData session",
         [](IEventReporter& r) { r.ReportCustomEventWithData("mine", kPath.c_str(), 11, true); }, Rule::Session,
         R"("event":"mine","location":"Loc","object":"Obj","eventdata":"11","gamecontent":"%")"},
        {"ReportCustomEventWithData plain",
         [](IEventReporter& r) { r.ReportCustomEventWithData("mine", kPath.c_str(), 12, false); }, Rule::Plain,
         R"("event":"mine","location":"Loc","object":"Obj","eventdata":"12","gamecontent":"%")"},
        {"ReportCustomEvent session", [](IEventReporter& r) { r.ReportCustomEvent("own", kPath.c_str(), true); },
         Rule::Session, R"("event":"own","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportCustomEvent plain", [](IEventReporter& r) { r.ReportCustomEvent("own", kPath.c_str(), false); },
         Rule::Plain, R"("event":"own","location":"Loc","object":"Obj","gamecontent":"%")"},
        {"ReportItemCollect", [](IEventReporter& r) { r.ReportItemCollect("Save_02_Key", "Garden"); }, Rule::Session,
         R"("event":"itemcollect","location":"Garden","object":"Key","gamecontent":"%")"},
        {"ReportItemGoodUse", [](IEventReporter& r) { r.ReportItemGoodUse("Save_02_Door.Lock", "Hall", 13); },
         Rule::Session,
         R"("event":"itemgooduse","location":"Hall","object":"Door.Lock","eventdata":"13","gamecontent":"%")"},
        {"ReportUseHint", [](IEventReporter& r) { r.ReportUseHint(kPath.c_str(), true); }, Rule::Session,
         R"("event":"usehint","location":"Loc","object":"Obj","eventdata":"1","gamecontent":"%")"},
        {"ReportOpenDiary", [](IEventReporter& r) { r.ReportOpenDiary("Diary"); }, Rule::Session,
         R"("event":"opendiary","location":"Diary","object":"","gamecontent":"%")"},
        {"ReportOpenStrategyGuide", [](IEventReporter& r) { r.ReportOpenStrategyGuide(); }, Rule::Auto,
         R"("event":"openstrategyguide","gamecontent":"%")"},
        {"ReportShowRatePrompt", [](IEventReporter& r) { r.ReportShowRatePrompt(14); }, Rule::Auto,
         R"("event":"showrateprompt","location":"Garden","object":"","eventdata":"14","gamecontent":"%")"},
        {"ReportRateAction", [](IEventReporter& r) { r.ReportRateAction(); }, Rule::Auto,
         R"("event":"rateaction","gamecontent":"%")"},
        {"ReportVoiceOversEnabledChanged", [](IEventReporter& r) { r.ReportVoiceOversEnabledChanged(false); },
         Rule::Auto, R"("event":"voiceoversenabledchanged","location":"","object":"","eventdata":"0","gamecontent":"%")"},
        {"ReportLeftHandedModeChanged", [](IEventReporter& r) { r.ReportLeftHandedModeChanged(true); }, Rule::Auto,
         R"("event":"lefthandedmodechanged","location":"","object":"","eventdata":"1","gamecontent":"%")"},
        {"ReportDifficultyChanged", [](IEventReporter& r) { r.ReportDifficultyChanged(2); }, Rule::Auto,
         R"("event":"difficultychanged","location":"","object":"","eventdata":"2","gamecontent":"%")"},
        {"ReportOpenNewsletter", [](IEventReporter& r) { r.ReportOpenNewsletter(); }, Rule::Plain,
         R"("event":"opennewsletter","gamecontent":"%")"},
        {"ReportTouchUsed", [](IEventReporter& r) { r.ReportTouchUsed(); }, Rule::TouchUsed, R"("event":"touchused")"},
    };
    return operations;
}

// What the service gets for one operation: in the main game with 1234 ms played, or with
// the project's content kind `kind` (4: none current), or without a project.
Calls Expected(const Operation& op, bool hasProject, int kind) {
    // Without a project the record still carries a gamecontent field, and it reads 0, the same as
    // for the main game.
    const int shownKind = hasProject ? kind : 0;
    const bool current = hasProject && kind != CProject::kNoGameContent;
    // Extras count as current content but take no session records. For an Auto operation that
    // means silence: with kind 2 it is dropped, while with no content at all it goes out plainly.
    const bool sessions = hasProject && kind != 2 && kind != CProject::kNoGameContent;
    const std::string fragment = Fill(op.fragment, shownKind, current);
    const std::string session = "session 1234 " + fragment;
    // Plain records go out in all states, Session records just where sessions are allowed. Auto
    // uses a session while content is current and goes out plainly otherwise. SceneLocation is
    // sent the same way as Auto; the difference lies in its fragment, which holds the "@" mark.
    switch (op.rule) {
    case Rule::Plain: return {"plain " + fragment};
    case Rule::Session: return sessions ? Calls{session} : Calls{};
    case Rule::Auto:
        if (current)
            return sessions ? Calls{session} : Calls{};
        return {"plain " + Fill(op.fragment, shownKind, false)};
    // The session time is 0 here although the project reports 1234, so a new game's record must
    // not carry the play time of the content before it.
    case Rule::StartNewGame: return hasProject && kind == 0 ? Calls{"session 0 " + fragment} : Calls{};
    case Rule::SceneLocation:
        if (current)
            return sessions ? Calls{session} : Calls{};
        return {"plain " + Fill(op.fragment, shownKind, false)};
    // Three calls in a fixed order: the device record is queued, the touch record follows, and
    // then the queue is sent without waiting.
    case Rule::TouchUsed: return {"device queued", "plain " + fragment, "send"};
    }
    return {};
}

TEST_F(EventReporterTest, EveryOperationsNameLayoutAndSendingRule) {
    struct Mode {
        const char* name;
        bool project;
        int kind;
    };
    const Mode modes[] = {
        {"main game", true, 0}, {"collector's part", true, 1}, {"extras", true, 2},
        {"no game content", true, CProject::kNoGameContent}, {"no project", false, 0},
    };
    for (const Mode& mode : modes) {
        project->kind = mode.kind;
        // The reporter is shared by all modes, so the project is set again each time, and the last
        // mode passes null to take it away.
        reporter.SetProject(mode.project ? std::shared_ptr<CHierarchyObject>(project) : nullptr);
        for (const Operation& op : Operations()) {
            op.call(reporter);
            // The rate prompt names the scene whenever there is one.
            Calls expected = Expected(op, mode.project, mode.kind);
            // This fragment spells out "Garden" instead of using the "@" mark, because the name
            // stays even when no game content is current. Only the mode without a project has no
            // scene, and there "location":"Garden" becomes "location":"".
            if (std::string(op.name) == "ReportShowRatePrompt" && !mode.project)
                for (std::string& call : expected)
                    call.replace(call.find("Garden"), 6, "");
            // Take also empties the record, so the comparison covers the calls of this one
            // operation and an extra call can't hide in the next.
            EXPECT_EQ(tracking->Take(), expected) << op.name << ", " << mode.name;
        }
    }
}

TEST_F(EventReporterTest, WithoutAHubOrItsTrackingServiceNothingHappens) {
    WithProject();
    // First the hub is there but has no tracking service, then the hub itself is gone. The fixture
    // keeps its own pointer to the service, so its call list can still be read afterwards.
    hub->tracking.reset();
    for (const Operation& op : Operations())
        op.call(reporter);
    core.featurePack.reset();
    for (const Operation& op : Operations())
        op.call(reporter);
    EXPECT_TRUE(tracking->calls.empty());
    // A project that has gone counts as none.
    core.featurePack = hub;
    hub->tracking = tracking;
    // The scene is cleared by hand here, because TearDown will only see the project created at the
    // end of this test.
    project->scene->Clear();
    project.reset();
    reporter.ReportStartHo("A.B");
    reporter.ReportOpenNewsletter();
    // The first report needs a session and is dropped without a project; the second is plain and
    // goes out with gamecontent 0.
    EXPECT_EQ(tracking->Take(), Calls{R"(plain "event":"opennewsletter","gamecontent":"0")"});
    // TearDown clears the scene of the current project without checking for null, so it needs one
    // to work on.
    project = std::make_shared<ScriptedProject>();
    project->scene = CreateHierarchy(false, false);
}

TEST(EventReporterPathTest, SavePrefixesAndTheFirstDotSplitThePath) {
    struct Case {
        const char* path;
        const char* location;
        const char* object;
    };
    // Save_ and SaveCE_ names lose the prefix and the number, while SaveExtras_03_X keeps "03_X".
    // A name without a second underscore stays whole. What follows the first dot is the object,
    // further dots included, and a null path gives two empty halves.
    const Case cases[] = {
        {"Save_01_Loc.Obj.Sub", "Loc", "Obj.Sub"},
        {"SaveCE_03_X", "X", ""},
        {"SaveExtras_03_X", "03_X", ""},
        {"Save_03_X", "X", ""},
        {"Garden", "Garden", ""},
        {"Garden.Chest.Lid", "Garden", "Chest.Lid"},
        {"Save_NoUnderscore.A", "Save_NoUnderscore", "A"},
        {"Save", "Save", ""},
        {".Obj", "", "Obj"},
        {"", "", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        const CEventReporter::PathHalves halves = CEventReporter::SplitPath(c.path);
        EXPECT_EQ(halves.location, c.location) << (c.path ? c.path : "(null)");
        EXPECT_EQ(halves.object, c.object) << (c.path ? c.path : "(null)");
    }
}

TEST_F(EventReporterTest, ANullPathGivesTheBaseLayoutWithoutDataAndEmptyHalvesWithData) {
    WithProject();
    // A null path drops location and object from a record without data, but leaves them in as
    // empty strings when the record carries data.
    reporter.ReportStartMinigame(nullptr);
    reporter.ReportFinishMinigame(nullptr, 5);
    reporter.ReportItemCollect("Save_02_Key", "Garden");
    EXPECT_EQ(tracking->Take(),
              (Calls{R"(session 1234 "event":"startmg","gamecontent":"0")",
                     R"(session 1234 "event":"finishmg","location":"","object":"","eventdata":"5","gamecontent":"0")",
                     R"(session 1234 "event":"itemcollect","location":"Garden","object":"Key","gamecontent":"0")"}));
}

TEST_F(EventReporterTest, ExtrasDropSessionEventsWhilePlainOnesStillGoOut) {
    project->kind = 2;
    WithProject();
    reporter.ReportStartHoGame("A.B");
    // The same event is reported twice and differs in the session flag alone. The record that
    // arrives is the second one, so the flag decides and not the event name.
    reporter.ReportCustomEvent("mine", "A.B", true);
    reporter.ReportCustomEvent("mine", "A.B", false);
    reporter.ReportOpenNewsletter();
    EXPECT_EQ(tracking->Take(), (Calls{R"(plain "event":"mine","location":"A","object":"B","gamecontent":"2")",
                                       R"(plain "event":"opennewsletter","gamecontent":"2")"}));
}

TEST_F(EventReporterTest, AVoiceOverChangeWithoutGameContentGoesOutPlainly) {
    // With extras this report would be dropped. With no content current it goes out as a plain
    // record, and gamecontent shows 4.
    project->kind = CProject::kNoGameContent;
    WithProject();
    reporter.ReportVoiceOversEnabledChanged(true);
    EXPECT_EQ(tracking->Take(),
              (Calls{R"(plain "event":"voiceoversenabledchanged","location":"","object":"","eventdata":"1","gamecontent":"4")"}));
}

TEST_F(EventReporterTest, ASkippedCutsceneIsSilentWhileASwitchIsPending) {
    WithProject();
    // The same call is made twice and only this flag changes in between, so the silence can have
    // no other cause.
    project->switchPending = true;
    reporter.ReportSkipCutscene("Garden.Intro", 300);
    EXPECT_TRUE(tracking->Take().empty());
    project->switchPending = false;
    reporter.ReportSkipCutscene("Garden.Intro", 300);
    EXPECT_EQ(tracking->Take(),
              (Calls{R"(session 1234 "event":"skipcutscene","location":"Garden","object":"Intro","eventdata":"300","gamecontent":"0")"}));
}

TEST_F(EventReporterTest, StartNewGameIsQueuedOnlyInTheMainGame) {
    WithProject();
    // Kind 3 is not among the modes of the main test, so this loop is where it is covered. Only
    // kind 0 may queue the record.
    for (const int kind : {1, 2, 3, CProject::kNoGameContent}) {
        project->kind = kind;
        reporter.ReportStartNewGame();
        EXPECT_TRUE(tracking->Take().empty()) << kind;
    }
    project->kind = 0;
    reporter.ReportStartNewGame();
    EXPECT_EQ(tracking->Take(), Calls{R"(session 0 "event":"startnewgame","gamecontent":"0")"});
}

TEST_F(EventReporterTest, TheFirstTouchSendsTheDeviceRecordAndItselfAtOnce) {
    // The recording double only lists calls. This service builds batches, so the test can check
    // that both records travel in the same one and in which order.
    const auto service = std::make_shared<BatchKeepingService>();
    hub->tracking = service;
    WithProject();
    reporter.ReportTouchUsed();
    // The test never sends the queue itself, so a batch at this point comes from the touch report
    // alone. The assertion also guards the access to the first batch below.
    ASSERT_EQ(service->batches.size(), 1u);
    const std::string& batch = service->batches[0];
    const std::size_t device = batch.find(R"("event":"devinfo")");
    const std::size_t touch = batch.find(R"("event":"touchused")");
    EXPECT_NE(device, std::string::npos) << batch;
    EXPECT_NE(touch, std::string::npos) << batch;
    EXPECT_LT(device, touch) << batch;
    EXPECT_TRUE(service->QueuedRecords().empty());
}

TEST_F(EventReporterTest, QuotesBackslashesAndControlCharactersInAPathReadBackUnchanged) {
    const auto service = std::make_shared<BatchKeepingService>();
    hub->tracking = service;
    service->StartSession("1:1:1:1:1:1:1:1:1:1:1", false);
    // Drops whatever starting the session may have sent, so the single batch expected later can
    // hold only the two reports made below.
    service->batches.clear();
    WithProject();
    // Neither half contains a dot, so the reporter splits the joined path exactly where the test
    // put its own. The control character stands last because a hex escape would also take in hex
    // digits that follow it.
    const std::string location = "Ga\"rd\\en\x01";
    const std::string object = "Ch\"est\t\\\"x";
    const std::string path = location + "." + object;
    reporter.ReportStartCutscene(path.c_str());
    reporter.ReportCustomEvent("my \"own\"\n", path.c_str(), false);
    // These two reports wait in the queue, unlike the first touch, and have to be sent before
    // there is a batch to read.
    service->SendQueuedEvents();
    ASSERT_EQ(service->batches.size(), 1u);
    // Has to live until both tools have run, since they read the batch from a file inside it.
    TempDir dir;
    const std::string file = dir.File("batch.json");
    WriteFileBytes(file, service->batches[0]);
    // This proves that the batch parses as JSON. Whether the texts survived is left to the second
    // tool.
    EXPECT_EQ(RunTool("jq -e . '" + file + "' > /dev/null"), 0) << service->batches[0];
    // Each text read back as python3's reader parses it, hex-coded so the shell leaves it whole.
    const auto hex = [](const std::string& text) {
        std::string out;
        char pair[3];
        // The bytes are read as unsigned. With a signed char, a value such as 0x80 would be
        // widened to ffffff80 and cut off by the three-byte buffer, which holds two digits and the
        // terminator.
        for (const unsigned char c : text) {
            std::snprintf(pair, sizeof pair, "%02x", c);
            out += pair;
        }
        return out;
    };
    // The script arrives on standard input, so the file is its first argument and the three hex
    // texts are the next ones. The quoted EOF stops the shell from expanding anything inside. A
    // failed assert ends python with a non-zero status, which the check on RunTool reports. The
    // events are compared by position, so their order in the batch is tested too.
    const std::string check = "python3 - '" + file + "' " + hex(location) + " " + hex(object) + " " +
                              hex("my \"own\"\n") +
                              " <<'EOF'\n"
                              "import json, sys\n"
                              "batch = json.load(open(sys.argv[1]))\n"
                              "loc, obj, name = (bytes.fromhex(a).decode() for a in sys.argv[2:5])\n"
                              "events = [e['data'] for e in batch['events']]\n"
                              "assert len(events) == 2, events\n"
                              "assert events[0]['event'] == 'startcutscene', events\n"
                              "assert events[0]['location'] == loc and events[0]['object'] == obj, events\n"
                              "assert events[1]['event'] == name, events\n"
                              "assert events[1]['location'] == loc and events[1]['object'] == obj, events\n"
                              "EOF";
    EXPECT_EQ(RunTool(check), 0) << service->batches[0];
}

} // namespace
} // namespace Velto::Test
