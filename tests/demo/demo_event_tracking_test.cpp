// The demo started and closed with event tracking pointed at a loopback recording server
// (tracking_server.py) through the copy's velto_game.kyve, the hub made by the feature pack's
// library as in the program. With the endpoint and the project's reporting on, the global
// profile keeps an installation id of eleven integers and the batches posted at close name the
// demo's "AppID" and that id; without the endpoint, or with reporting off, no id is made and
// nothing is posted.
// Played by clicks, the game's own events reach the server in the session the saved game
// keeps, and a continued game goes on in that session.
#include "support/demo_game.h"
#include "support/recording_server.h"

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "featurepack/tracking/event_tracking_session.h"
#include "game/diary/diary.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "game/zoom/cutscene_invoker.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_reader.h"
#include "io/package_file.h"
#include "widgets/button.h"

namespace Velto::Test {
namespace {

// The record this case queues through the game's own service, as the reporter does.
constexpr const char* kProbeFragment = "\"event\":\"demoprobe\"";

class DemoEventTrackingTest : public DemoGame {
protected:
    void NameTheEndpoint(const std::string& endpoint) {
        std::string options = ReadFileBytes(dir_.File("velto_game.kyve"));
        const std::size_t end = options.rfind("</OPTIONS>");
        ASSERT_NE(end, std::string::npos);
        options.insert(end, "  <OPTION NAME=\"EventTracking\">\n    <OPTION NAME=\"URL\">" + endpoint +
                                "</OPTION>\n  </OPTION>\n");
        WriteFileBytes(dir_.File("velto_game.kyve"), options);
    }
    void TurnReportingOff() {
        const std::string file = dir_.File("Game/project_test.kyveproject");
        std::string project = ReadFileBytes(file);
        const std::string on = "<PROPERTY NAME=\"Event Reporting.Enable Event Reporting\">1</PROPERTY>";
        const std::size_t at = project.find(on);
        ASSERT_NE(at, std::string::npos);
        project.replace(at, on.size(), "<PROPERTY NAME=\"Event Reporting.Enable Event Reporting\">0</PROPERTY>");
        WriteFileBytes(file, project);
    }
    // Started, past the first start's name, one record queued when there is a tracking
    // service, and closed; false without the device (NoDevice() says which).
    bool PlayAndClose() {
        if (!Start())
            return false;
        EXPECT_TRUE(PastTheSplash()) << Current();
        {
            const std::shared_ptr<IFeaturePack> hub = GetEngineCore()->GetFeaturePack();
            const std::shared_ptr<IEventTrackingService> tracking = hub ? hub->GetEventTrackingService() : nullptr;
            hadTracking_ = tracking != nullptr;
            if (tracking)
                tracking->TrackEvent(kProbeFragment);
        }
        // Releasing the core releases the hub, which posts what is queued before it returns.
        Stop();
        return true;
    }
    std::string GlobalUserId() const {
        const std::string global =
            ReadFileBytes(dir_.File("data/Velto/Velto Demo/SE/profile/GlobalProfile.prf"));
        EXPECT_FALSE(global.empty()) << "no GlobalProfile.prf";
        std::smatch match;
        if (!std::regex_search(global, match, std::regex("<Global_User_ID>([^<]*)</Global_User_ID>")))
            return "-";
        return match[1];
    }

    // The garden's intro gets a skip button of its own in this copy of the demo: its middle
    // is at (kSkipX, kSkipY) while the intro plays.
    static constexpr int kSkipX = 880;
    static constexpr int kSkipY = 500;
    void GiveTheIntroASkipButton() {
        const std::string file = dir_.File("Game/scenes/garden.kyvemap");
        std::string scene = ReadFileBytes(file);
        const std::string guid = "2718281828:4590:4523:53:60:28:74:74:85:1:1";
        const std::string noSkip = "<PROPERTY NAME=\"Show skip\">0</PROPERTY>";
        const std::size_t at = scene.find(noSkip);
        ASSERT_NE(at, std::string::npos);
        scene.replace(at, noSkip.size(),
                      "<PROPERTY NAME=\"Show skip\">1</PROPERTY><PROPERTY NAME=\"Custom skip button\">" + guid +
                          "</PROPERTY>");
        const std::size_t shade = scene.find("<OBJECT NAME=\"Intro shade\"");
        ASSERT_NE(shade, std::string::npos);
        scene.insert(shade, "<OBJECT NAME=\"Skip intro\" CLASSNAME=\"CButton\" GUID=\"" + guid +
                                "\"><SCHEMA>"
                                "<PROPERTY NAME=\"Transformation.Position\">800:472</PROPERTY>"
                                "<PROPERTY NAME=\"Width\">160</PROPERTY><PROPERTY NAME=\"Height\">56</PROPERTY>"
                                "<PROPERTY NAME=\"Visible\">0</PROPERTY>"
                                "<PROPERTY NAME=\"Alpha Blend Mode\">1</PROPERTY>"
                                "<PROPERTY NAME=\"Texture Name (up)\">button_up.png</PROPERTY>"
                                "<PROPERTY NAME=\"Texture Name (down)\">button_pressed.png</PROPERTY>"
                                "<PROPERTY NAME=\"Texture Name (over)\">button_over.png</PROPERTY>"
                                "</SCHEMA></OBJECT>\n");
        WriteFileBytes(file, scene);
    }
    // The bar risen under the pointer, then a click on the slot whose middle is at x.
    void TakeFromSlotAt(const std::shared_ptr<CInventory>& bar, int x) {
        MoveTo(x, 760);
        ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
        Click(x, 715);
    }
    std::filesystem::path FindSave(const char* name) const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.File("data")))
            if (entry.path().filename() == name)
                return entry.path();
        return {};
    }
    // The session id a saved game's scene keeps, read through the object stream into a scene of
    // the running game's core; "-" when there is none.
    std::string SavedSessionId(const std::string& package, const std::string& sceneName) {
        SPackageFileContents contents;
        if (!ReadPackageFileContents(package, contents))
            return "-";
        for (const SPackageFileEntry& entry : contents.entries) {
            if (entry.name != sceneName)
                continue;
            const std::shared_ptr<CHierarchy> scene = CreateHierarchy(false, false);
            CMemoryStreamReader reader(entry.bytes.data(), static_cast<std::uint32_t>(entry.bytes.size()));
            std::string id = "-";
            if (scene->LoadFromMemory(reader, true)) {
                const auto sessions = scene->CollectObjectsOfClass(CEventTrackingSession::StaticClassInfo());
                if (sessions && sessions->GetCount() == 1)
                    if (const auto session = DynamicCast<CEventTrackingSession>(sessions->GetItem(0)))
                        id = session->GetSessionId();
            }
            scene->Clear();
            return id;
        }
        return "-";
    }
    // Every body of the server's log from the given request on, inflated, checked by jq and
    // python3's reader, and then by the python3 check given, which sees the batches in arrival
    // order as `batches` and the arguments after the log's name as `sys.argv[2:]`.
    int CheckBatches(const RecordingServer& server, std::size_t from, const std::vector<std::string>& arguments,
                     const std::string& check) {
        std::string command = "python3 - '" + server.LogFile() + "' " + std::to_string(from);
        for (const std::string& argument : arguments)
            command += " '" + argument + "'";
        command += " <<'EOF'\n"
                   "import json, subprocess, sys, zlib\n"
                   "batches = []\n"
                   "for line in list(open(sys.argv[1]))[int(sys.argv[2]):]:\n"
                   "    entry = json.loads(line)\n"
                   "    d = zlib.decompressobj(); text = d.decompress(bytes.fromhex(entry['body']))\n"
                   "    assert d.eof and d.unused_data == b'', entry\n"
                   "    assert subprocess.run(['jq', '-e', '.'], input=text, stdout=subprocess.DEVNULL).returncode == 0, text\n"
                   "    batch = json.loads(text)\n"
                   "    assert batch['appid'] == 'velto-demo' and batch['appver'] == '0.2', batch\n"
                   "    batches.append(batch)\n"
                   "args = sys.argv[3:]\n" +
                   check + "EOF";
        return RunTool(command);
    }

    bool hadTracking_ = false;
};

TEST_F(DemoEventTrackingTest, WithTheEndpointTheIdIsKeptAndTheBatchesNameTheDemo) {
    RecordingServer server(dir_, "server", {"--max-requests", "10", "--seconds", "60"});
    NameTheEndpoint(server.Endpoint());
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(hadTracking_) << "the hub made no tracking service for " << server.Endpoint();
    const std::string id = GlobalUserId();
    // The first of the eleven is signed.
    EXPECT_TRUE(std::regex_match(id, std::regex("-?[0-9]+(:[0-9]+){10}"))) << id;
    ASSERT_TRUE(server.WaitForRequests(1));
    server.Stop();
    // Each body inflates with python3's zlib to a batch of the demo and this installation; the
    // record queued here is in one of them.
    const std::string check =
        "python3 - '" + server.LogFile() + "' '" + id + "' <<'EOF'\n"
        "import json, sys, zlib\n"
        "found = False\n"
        "for line in open(sys.argv[1]):\n"
        "    entry = json.loads(line)\n"
        "    assert entry['request_line'] == 'POST /index.php HTTP/1.0', entry['request_line']\n"
        "    d = zlib.decompressobj(); text = d.decompress(bytes.fromhex(entry['body']))\n"
        "    assert d.eof and d.unused_data == b'', entry\n"
        "    batch = json.loads(text)\n"
        "    assert batch['appid'] == 'velto-demo' and batch['appver'] == '0.2', batch\n"
        "    assert batch['userid'] == sys.argv[2], batch\n"
        "    found = found or any(e['data'].get('event') == 'demoprobe' for e in batch['events'])\n"
        "assert found, 'the queued record was not posted'\n"
        "EOF";
    EXPECT_EQ(RunTool(check), 0) << ReadFileBytes(server.LogFile());
}

// What stops tracking before it starts: the configuration's endpoint, or the project's switch.
TEST_F(DemoEventTrackingTest, WithoutTheEndpointNoIdIsMadeAndNothingIsPosted) {
    RecordingServer server(dir_, "server", {"--seconds", "60"});
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    EXPECT_FALSE(hadTracking_) << "a tracking service without an endpoint";
    EXPECT_EQ(GlobalUserId(), "");
    server.Stop();
    EXPECT_TRUE(server.Requests().empty()) << ReadFileBytes(server.LogFile());
}

TEST_F(DemoEventTrackingTest, WithReportingOffNoIdIsMadeAndNothingIsPosted) {
    RecordingServer server(dir_, "server", {"--seconds", "60"});
    NameTheEndpoint(server.Endpoint());
    TurnReportingOff();
    if (!PlayAndClose())
        GTEST_SKIP() << NoDevice();
    EXPECT_TRUE(hadTracking_);
    EXPECT_EQ(GlobalUserId(), "");
    server.Stop();
    EXPECT_TRUE(server.Requests().empty()) << ReadFileBytes(server.LogFile());
}

// The garden's intro skipped by a click, the hall's coin collected, its chest opened (which
// reports "chest_opened") and its key used on the door, and H released for help; then a
// second run that continues the save and opens the diary.
TEST_F(DemoEventTrackingTest, TheGamesEventsReachTheServerInTheSessionTheSaveKeeps) {
    RecordingServer server(dir_, "server", {"--max-requests", "40", "--seconds", "120"});
    NameTheEndpoint(server.Endpoint());
    GiveTheIntroASkipButton();
    if (!Start())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(IntoTheGardenIntro()) << Current();
    const auto intro = Find<CCutsceneInvoker>("Scene.Intro");
    const auto skip = Find<CButton>("Scene.Intro.Skip intro");
    ASSERT_TRUE(intro && skip);
    ASSERT_TRUE(intro->IsPlaying());
    ASSERT_TRUE(FramesUntil([&] { return skip->IsVisible(); }, 20));
    const std::string garden = intro->GetFullPath().substr(0, intro->GetFullPath().find('.'));
    ASSERT_TRUE(PastTheIntro([&] {
        Click(kSkipX, kSkipY);
        EXPECT_FALSE(intro->IsPlaying()) << "the click did not skip the intro";
    })) << Current();
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto key = Find<CItem>("HUDScene.Key");
    const auto door = Find<CActiveElement>("Scene.Door");
    ASSERT_TRUE(bar && coin && key && door);
    ASSERT_GE(bar->GetSlots().size(), 2u);
    const auto first = DynamicCast<CInventorySlot>(bar->GetSlots()[0]);
    const auto second = DynamicCast<CInventorySlot>(bar->GetSlots()[1]);
    ASSERT_TRUE(first && second);
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return first->GetItem() == coin && !coin->IsFlying(); }, 200));
    Click(200, 610);
    ASSERT_TRUE(FramesUntil([&] { return second->GetItem() == key && !key->IsFlying(); }, 200));
    TakeFromSlotAt(bar, 337);
    ASSERT_EQ(bar->GetSelectedItem(), key);
    Click(512, 350);
    ASSERT_EQ(door->GetStateName(), "Open");
    // The hall's help key reports the help dialog.
    Key('H');
    const std::string hall = project_->GetCurrentScene()->GetName();
    const std::string hallRoot = door->GetFullPath().substr(0, door->GetFullPath().find('.'));
    // The window closes: what is still queued goes out before the core is gone.
    Stop();
    ASSERT_TRUE(server.WaitForRequests(2));
    const std::size_t firstRun = server.Requests().size();
    const std::filesystem::path save = FindSave("Save_01.kyv");
    ASSERT_FALSE(save.empty()) << "no Save_01.kyv";
    const std::string kept = dir_.File("first_run_save");
    std::filesystem::copy_file(save, kept + ".kyv");

    const std::string userId = GlobalUserId();
    const std::string check =
        "user, garden, hall, hall_root = args\n"
        "events = [e for b in batches for e in b['events']]\n"
        "assert all(b['userid'] == user for b in batches), batches\n"
        "assert events[0]['data']['event'] == 'devinfo' and 'sessionid' not in events[0], events[0]\n"
        "assert len(batches[0]['events']) == 1, 'the device record leaves when the session starts'\n"
        "session = [i for i, e in enumerate(events) if 'sessionid' in e]\n"
        "assert session, events\n"
        "start = events[session[0]]\n"
        "assert start['data']['event'] == 'startnewgame' and start['gametime'] == '0', start\n"
        "assert events[session[0] + 1]['data']['event'] == 'startcutscene', events\n"
        "ids = {events[i]['sessionid'] for i in session}\n"
        "assert len(ids) == 1, ids\n"
        "def find(name):\n"
        "    found = [e['data'] for e in events if e['data']['event'] == name]\n"
        "    assert len(found) == 1, (name, events)\n"
        "    return found[0]\n"
        "for name in ('startcutscene', 'skipcutscene'):\n"
        "    assert find(name)['location'] == garden, find(name)\n"
        "use = find('itemgooduse')\n"
        "assert use['location'] == hall and use['object'].endswith('Key'), use\n"
        "last = [e['data']['event'] for e in batches[-1]['events']]\n"
        "assert 'itemgooduse' in last and 'startcutscene' in last and 'skipcutscene' in last, last\n"
        "chest = [e for e in events if e['data']['event'] == 'chest_opened']\n"
        "assert len(chest) == 1 and 'sessionid' in chest[0], chest\n"
        "assert chest[0]['data']['location'] == hall_root, chest\n"
        "find('showhelpdialog')\n"
        "assert 'chest_opened' in last and 'showhelpdialog' in last, last\n";
    EXPECT_EQ(CheckBatches(server, 0, {userId, garden, hall, hallRoot}, check), 0) << ReadFileBytes(server.LogFile());

    // The second run continues the save in the hall and opens the diary by its button.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }, 80)) << Current();
    Settle();
    const auto diary = Find<CDiary>("HUDScene.Diary");
    ASSERT_TRUE(diary);
    MoveTo(34, 114);
    Click(34, 114);
    ASSERT_TRUE(FramesUntil([&] { return diary->IsFullyShown(); }, 60));
    // Read last: the copy's HUD would take the place of the game's own.
    const std::string savedId = SavedSessionId(kept, "Save_01_hall.kyvebin");
    EXPECT_TRUE(std::regex_match(savedId, std::regex("-?[0-9]+(:[0-9]+){10}"))) << savedId;
    Stop();
    ASSERT_TRUE(server.WaitForRequests(firstRun + 1));
    server.Stop();
    // Both runs' session records carry the id the first run saved.
    const std::string sameSession =
        "saved, = args\n"
        "ids = {e['sessionid'] for b in batches for e in b['events'] if 'sessionid' in e}\n"
        "assert ids == {saved}, (ids, saved)\n";
    EXPECT_EQ(CheckBatches(server, 0, {savedId}, sameSession), 0) << ReadFileBytes(server.LogFile());
    const std::string secondRun =
        "user, saved = args\n"
        "events = [e for b in batches for e in b['events']]\n"
        "assert all(b['userid'] == user for b in batches), batches\n"
        "assert not [e for e in events if e['data']['event'] == 'startnewgame'], events\n"
        "opened = [e for e in events if e['data']['event'] == 'opendiary']\n"
        "assert len(opened) == 1 and opened[0]['sessionid'] == saved, events\n";
    EXPECT_EQ(CheckBatches(server, firstRun, {userId, savedId}, secondRun), 0) << ReadFileBytes(server.LogFile());
}

} // namespace
} // namespace Velto::Test
