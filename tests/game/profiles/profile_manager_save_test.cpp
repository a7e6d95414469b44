// The profile manager's list and files: creating, naming, selecting and deleting profiles,
// deleting saves, the global file, and saves that stop part-way.
#include "game/profiles/profile_manager.h"

#include "core/feature_pack.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/json_manager.h"
#include "platform/win32/safe_file_write.h"
#include "reflection/class_field.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Velto {
namespace {

namespace fs = std::filesystem;
using Velto::Test::ReadFileBytes;
using Velto::Test::WriteFileBytes;

// Writes the calls into one list, so that a single comparison checks which monitors' calls came,
// how often and in what order.
class Recorder : public CProfileMonitorBase {
public:
    void OnProfilesSaved() override { log.push_back("saved"); }
    void OnProfileDeleted(const std::shared_ptr<CProfile>& profile) override {
        log.push_back("deleted " + profile->GetName());
    }
    void OnSaveDeleted(const std::shared_ptr<CProfile>& profile, std::int32_t content) override {
        log.push_back("save " + profile->GetName() + " " + std::to_string(content));
    }
    void OnActiveProfileChanged(const std::shared_ptr<CProfile>& profile) override {
        log.push_back("active " + profile->GetName());
    }
    std::vector<std::string> log;
};

// The tests work on real files in a temporary folder. The engine core is set globally for each
// test and points at a member of the fixture, so it must be unset before the fixture goes.
class ProfileListTest : public ::testing::Test {
protected:
    // The classes have to be registered before InitAllTypes, and the types have to be ready before
    // the project is created through its class info.
    void SetUp() override {
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
        project_ = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
        ASSERT_TRUE(project_);
        folder_ = dir_.Path().string() + "/profile/";
        fs::create_directories(folder_);
    }
    // The save-stop tests install a hook that refers to their local variables. It is cleared here
    // too, so that it cannot outlive a test that ended early.
    void TearDown() override {
        SetFileWriteFaultHook(nullptr);
        SetEngineCore(nullptr);
    }

    // The manager gets its project and folder but does not load, so its list starts empty even
    // when the folder already holds profiles.
    std::shared_ptr<CProfileManager> Make(bool backups = true, int maxProfiles = 100) {
        auto manager = std::make_shared<CProfileManager>(backups, false, maxProfiles);
        manager->SetProject(project_);
        manager->SetProfileFolder(folder_);
        return manager;
    }
    // A fresh manager that reads the folder.
    std::shared_ptr<CProfileManager> Reload() {
        // What a test reads from this manager comes from the files alone; nothing is carried over
        // from the memory of the manager that saved them.
        auto manager = Make();
        manager->LoadProfiles();
        return manager;
    }
    static std::vector<std::string> Names(const CProfileManager& manager) {
        std::vector<std::string> names;
        for (const auto& profile : manager.GetProfiles())
            names.push_back(profile->GetName());
        return names;
    }
    // The caller gives the whole file name with its extension, whereas PutSave adds ".kyv" itself.
    // The folder path ends in a slash, so the two parts can simply be joined.
    bool Exists(const std::string& name) const { return fs::exists(folder_ + name); }
    void PutSave(const std::string& name) { WriteFileBytes(folder_ + name + ".kyv", "save bytes"); }
    // A set, because a directory is listed in no particular order.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_))
            names.insert(entry.path().filename().string());
        return names;
    }

    CKyve core_{nullptr, false};
    Velto::Test::TempDir dir_;
    std::string folder_;
    std::shared_ptr<CProject> project_;
};

TEST_F(ProfileListTest, NewProfilesGoToTheFrontTakeTheLowestFreeIndexAndReachTheFiles) {
    auto manager = Make();
    const auto ann = manager->CreateProfile("Ann");
    const auto bob = manager->CreateProfile("Bob");
    ASSERT_TRUE(ann && bob);
    EXPECT_EQ(ann->GetSaveIndex(), 1);
    EXPECT_EQ(bob->GetSaveIndex(), 2);
    // The first one stays active.
    EXPECT_EQ(manager->GetActiveProfile(), ann);
    // Three numberings meet here. Ann is at list position 1 because Bob was put in front of her,
    // her save index is also 1 because she came first, and her file is Profile_02, since files are
    // numbered from the front of the list beginning with 1.
    EXPECT_EQ(manager->GetActiveProfileIndex(), 1);
    const auto again = Reload();
    EXPECT_EQ(Names(*again), (std::vector<std::string>{"Bob", "Ann"}));
    EXPECT_EQ(again->GetActiveProfile()->GetName(), "Ann");
    EXPECT_EQ(again->GetProfile(1)->GetSaveIndex(), 1);
    EXPECT_TRUE(Exists("Profile_01_bak.prf"));

    // A new profile under a freed index never inherits the old player's saves.
    for (const char* save : {"Save_01", "Save_01_bak", "SaveCE_01", "SaveExtras_01_bak", "Save_02"})
        PutSave(save);
    // List position 1 is Ann, whose save index is 1. Her saves go with her, while Save_02 belongs
    // to Bob and has to survive.
    ASSERT_TRUE(again->DeleteProfile(again->GetProfile(1)));
    EXPECT_FALSE(Exists("Save_01.kyv"));
    // Placed after the deletion, so these files lie under an index that nobody owns. Creating Cid
    // gives out index 1 again and must clear them away first, the backup of another content kind
    // included.
    PutSave("Save_01");
    PutSave("SaveCE_01_bak");
    const auto cid = again->CreateProfile("Cid");
    ASSERT_TRUE(cid);
    EXPECT_EQ(cid->GetSaveIndex(), 1);
    EXPECT_FALSE(Exists("Save_01.kyv"));
    EXPECT_FALSE(Exists("SaveCE_01_bak.kyv"));
    EXPECT_TRUE(Exists("Save_02.kyv"));
}

TEST_F(ProfileListTest, NamesAreRefusedWhenBlankOrTakenIgnoringCase) {
    auto manager = Make();
    ASSERT_TRUE(manager->CreateProfile("Ann"));
    // Blank means only spaces, tabs and newlines, so a lone carriage return counts as a name.
    // Names are compared without trimming: " Ann" differs from "Ann" by its leading space and is
    // accepted, while "ANN" is taken because case is ignored.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"", false},      {" \t ", false}, {"\n", false}, {"ANN", false}, {"ann", false},
        {" Ann", true},   {"\r", true},    {"Anne", true}, {"B o b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->IsProfileNameValid(c.name), c.valid) << "[" << c.name << "]";
    }
    // A refused creation gives back null and leaves the list as it was, which the count of 1 below
    // confirms.
    EXPECT_FALSE(manager->CreateProfile(" \t"));
    EXPECT_FALSE(manager->CreateProfile("aNn"));
    EXPECT_EQ(manager->GetProfileCount(), 1);
    EXPECT_EQ(manager->FindProfileByName("ANN"), manager->GetProfile(0));
    EXPECT_FALSE(manager->FindProfileByName("Bob"));
}

TEST_F(ProfileListTest, CreatingStopsAtTheMaximumAndNeverPassesOneHundred) {
    {
        auto manager = Make(true, 2);
        EXPECT_TRUE(manager->CreateProfile("a"));
        EXPECT_TRUE(manager->CreateProfile("b"));
        EXPECT_FALSE(manager->CreateProfile("c"));
        EXPECT_EQ(manager->GetProfileCount(), 2);
    }
    // A maximum of zero or less is replaced by 100 instead of forbidding every profile.
    for (const int asked : {0, -3}) {
        EXPECT_EQ(CProfileManager(true, false, asked).GetMaxProfilesCount(), 100) << asked;
    }
    // Without a project nothing is written, which keeps the hundred creations quick.
    auto manager = std::make_shared<CProfileManager>(true, false, 250);
    // The manager reports the 250 it was given, yet creation has its own ceiling: profiles 1 to
    // 100 succeed and the next one is refused although the maximum is not reached.
    EXPECT_EQ(manager->GetMaxProfilesCount(), 250);
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(manager->CreateProfile("p" + std::to_string(i))) << i;
    EXPECT_FALSE(manager->CreateProfile("one too many"));
}

TEST_F(ProfileListTest, DeletingTheActiveProfileLeavesTheLastHealthyOneActiveQuietly) {
    auto manager = Make();
    const auto ann = manager->CreateProfile("Ann");
    manager->CreateProfile("Bob");
    manager->CreateProfile("Cid");
    // The order decides who follows Ann as the active profile: without her the list is Cid, Bob,
    // and the last healthy entry is Bob, not the one at the front.
    ASSERT_EQ(Names(*manager), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
    const auto recorder = std::make_shared<Recorder>();
    manager->AddProfileMonitor(recorder);
    EXPECT_TRUE(manager->DeleteProfile(ann));
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "Bob");
    // The profile is told first, then its three content kinds, although no save files exist, and
    // the save of the list comes last. There is no "active" line: the change from Ann to Bob is
    // not told to the monitors.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"deleted Ann", "save Ann 0", "save Ann 1", "save Ann 2",
                                                       "saved"}));
    EXPECT_EQ(Names(*Reload()), (std::vector<std::string>{"Cid", "Bob"}));

    // A pointer the list no longer holds deletes nothing, not even the saves of the profile
    // that took over its save index.
    recorder->log.clear();
    // Dan takes save index 1, which Ann's deletion freed. From here on the old pointer and the new
    // profile lead to the same save names, so a deletion that went by the index alone would cost
    // Dan his save.
    const auto dan = manager->CreateProfile("Dan");
    ASSERT_EQ(dan->GetSaveIndex(), ann->GetSaveIndex());
    PutSave(dan->GetSaveName(0));
    EXPECT_FALSE(manager->DeleteProfile(ann));
    EXPECT_FALSE(manager->DeleteProfile(nullptr));
    EXPECT_TRUE(Exists(dan->GetSaveName(0) + ".kyv"));
    // The one line comes from creating Dan; the two refused deletions save nothing and tell
    // nothing.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"saved"}));
    manager->RemoveProfileMonitor(recorder);
}

TEST_F(ProfileListTest, DeletingASaveAnswersWhetherAFileWentAndTellsTheMonitorsFirst) {
    auto manager = Make();
    const auto ann = manager->CreateProfile("Ann");
    const auto recorder = std::make_shared<Recorder>();
    manager->AddProfileMonitor(recorder);
    // No save file of kind 1 exists, so the answer is false, but the monitors are still told, as
    // the first of the two log lines shows.
    EXPECT_FALSE(manager->DeleteSave(ann, 1));
    // Only the backup exists; it alone is enough for a true answer.
    PutSave("SaveCE_01_bak");
    // Never mounted, but on disk: it goes and the answer says so.
    EXPECT_TRUE(manager->DeleteSave(ann, 1));
    EXPECT_FALSE(Exists("SaveCE_01_bak.kyv"));
    EXPECT_FALSE(manager->DeleteSave(nullptr, 0));
    // Two lines for the two calls with Ann. The call without a profile tells the monitors nothing.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"save Ann 1", "save Ann 1"}));
    manager->RemoveProfileMonitor(recorder);
}

TEST_F(ProfileListTest, ACorruptedProfileIsKeptButNeverSelected) {
    {
        auto manager = Make();
        manager->CreateProfile("Ann");
        manager->CreateProfile("r8vdnw");
    }
    // Profile_02 is Ann; both of her files fail their check.
    for (const char* name : {"Profile_02.prf", "Profile_02_bak.prf"}) {
        std::string bytes = ReadFileBytes(folder_ + name);
        // The new name has the same length, so nothing else in the file moves and only the content
        // no longer fits its check. Both files are changed, so that the backup cannot stand in for
        // the main file.
        bytes.replace(bytes.find("Ann"), 3, "Amy");
        WriteFileBytes(folder_ + name, bytes);
    }
    auto manager = Reload();
    ASSERT_EQ(manager->GetProfileCount(), 2);
    const auto corrupted = manager->GetProfile(1);
    ASSERT_TRUE(corrupted->IsCorrupted());
    ASSERT_TRUE(manager->GetActiveProfile());
    // Ann was active when the files were written. As her profile is corrupted, the load picks the
    // healthy one, whose name is among the default cheat names, and so the flag is set as well.
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "r8vdnw");
    EXPECT_TRUE(IsCheatFlagSet());
    // The request is ignored as a whole: the active profile stays, and so does the cheat flag that
    // belongs to it.
    manager->SetActiveProfile(corrupted);
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "r8vdnw");
    EXPECT_TRUE(IsCheatFlagSet());
}

TEST_F(ProfileListTest, TheCheatNamesSetTheFlagInAnyCaseAndComeFromTheSetting) {
    auto manager = std::make_shared<CProfileManager>();
    // The setting is a list of names separated by "|", and it replaces the defaults instead of
    // adding to them: with "abc|Def" the name "tomlyxe" no longer counts. A profile name must
    // match as a whole apart from case, so a trailing space is enough to miss.
    const struct {
        const char* names;  // null: the defaults
        const char* profile;
        bool cheat;
    } cases[] = {
        {nullptr, "r8vdnw", true}, {nullptr, "TomLyxe", true}, {nullptr, "R8VDNW", true},
        {nullptr, "r8vdnw ", false}, {nullptr, "Ann", false},   {"|", "r8vdnw", false},
        {"abc|Def", "DEF", true},  {"abc|Def", "tomlyxe", false},
    };
    for (const auto& c : cases) {
        manager->SetCheatProfileNames(c.names ? c.names : "r8vdnw|tomlyxe");
        // Selecting a profile that was given no cheat name lowers the flag again, so each row
        // starts from a cleared flag and cannot pass on the result of the row before.
        manager->SetActiveProfile(CreateProfileObject(manager));
        EXPECT_FALSE(IsCheatFlagSet());
        const auto profile = CreateProfileObject(manager);
        profile->SetName(c.profile);
        manager->SetActiveProfile(profile);
        EXPECT_EQ(IsCheatFlagSet(), c.cheat) << (c.names ? c.names : "defaults") << " " << c.profile;
    }
    // The flag is read through a free function and not through the manager, so it is lowered here
    // before the next test.
    manager->SetActiveProfile(CreateProfileObject(manager));
}

TEST_F(ProfileListTest, SelectingTellsTheMonitorsEvenWhenTheProfileIsAlreadyActive) {
    auto manager = std::make_shared<CProfileManager>();
    const auto ann = manager->CreateProfile("Ann");
    const auto recorder = std::make_shared<Recorder>();
    manager->AddProfileMonitor(recorder);
    // Added a second time on purpose: the single removal further down must be enough to end the
    // calls.
    manager->AddProfileMonitor(recorder);
    manager->SetActiveProfile(ann);
    manager->SetActiveProfile(nullptr);
    // Both lines name Ann, so selecting null never hands the monitors a null profile.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"active Ann", "active Ann"}));
    manager->RemoveProfileMonitor(recorder);
    manager->SetActiveProfile(ann);
    EXPECT_EQ(recorder->log.size(), 2u);
}

// One monitor removes itself, another adds a third while told: the round goes on as it began.
TEST_F(ProfileListTest, MonitorsThatChangeTheListWhileToldDoNotDisturbTheRound) {
    auto manager = std::make_shared<CProfileManager>();
    std::vector<std::string> log;
    // Passes the call on to a function that can be swapped, which lets a test change the monitor
    // list from inside a round.
    struct Changing : CProfileMonitorBase {
        std::function<void()> onTold;
        void OnActiveProfileChanged(const std::shared_ptr<CProfile>&) override { onTold(); }
    };
    auto first = std::make_shared<Changing>();
    auto second = std::make_shared<Changing>();
    auto third = std::make_shared<Changing>();
    // The local pointer keeps this monitor alive while it takes itself off the list in the middle
    // of its own call.
    first->onTold = [&] {
        log.push_back("first");
        manager->RemoveProfileMonitor(first);
    };
    second->onTold = [&] {
        log.push_back("second");
        manager->AddProfileMonitor(third);
    };
    third->onTold = [&] { log.push_back("third"); };
    manager->AddProfileMonitor(first);
    manager->AddProfileMonitor(second);
    // The first profile becomes active at once, and that starts the round. The third monitor is
    // added during it and has to wait for the next one; the second is still told although the
    // first left the list just before it.
    const auto ann = manager->CreateProfile("Ann");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    log.clear();
    third->onTold = [&] { log.push_back("third"); };
    // Replaced so that the second monitor does not add the third again in the coming round.
    second->onTold = [&] { log.push_back("second"); };
    // This round shows both changes in effect: the first monitor is gone, and the third is told
    // after the second.
    manager->SetActiveProfile(ann);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "third"}));
    manager->RemoveProfileMonitor(second);
    manager->RemoveProfileMonitor(third);
}

TEST_F(ProfileListTest, TheGlobalFileHoldsTheKeysInOrderAndTheCompletionReadsBack) {
    auto manager = Make();
    manager->CreateProfile("Ann");
    // Set in reverse order on purpose: the file lists the achievements sorted by name, so "alpha"
    // comes before "zeta".
    manager->SetGlobalAchievementFlag("zeta", false);
    manager->SetGlobalAchievementFlag("alpha", true);
    ASSERT_TRUE(manager->SaveProfiles());
    // The whole file is compared byte by byte, so a change to the order of the keys, the
    // indentation or the line ends fails here.
    EXPECT_EQ(ReadFileBytes(folder_ + "GlobalProfile.prf"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <Fullscreen>0</Fullscreen>\n"
              "  <Aspect_correction>0</Aspect_correction>\n  <First_Run>0</First_Run>\n"
              "  <Achievement_Completion>alpha|true|zeta|false</Achievement_Completion>\n"
              "  <Active_profile_index>0</Active_profile_index>\n  <Profiles_count>1</Profiles_count>\n"
              "  <Global_User_ID></Global_User_ID>\n</root>\n");
    // A second opinion from an XML parser outside the program, since the text above only shows
    // that the writer is consistent.
    EXPECT_EQ(Velto::Test::RunTool("xmllint --noout '" + folder_ + "GlobalProfile.prf'"), 0);
    const auto again = Reload();
    EXPECT_FALSE(again->IsFirstRun());
    EXPECT_TRUE(again->GetGlobalAchievementFlag("alpha"));
    EXPECT_EQ(again->GetAchievementCompletion().size(), 2u);
    // Tracking has not started, so no user id was made.
    EXPECT_EQ(again->GetGlobalUserId(), "");
}

// What the feature pack's tracking service was started with, one line per start.
class RecordingTracking final : public IEventTrackingService {
public:
    // The parts are joined with single spaces, so an empty user id shows as a space at the start
    // of the line.
    void Init(const std::string& userId, const std::string& applicationId, const std::string& version,
              bool reportingEnabled, std::uint32_t trackedUsers, std::uint32_t periodLow,
              std::uint32_t periodHigh) override {
        starts.push_back(userId + " " + applicationId + " " + version + " " + (reportingEnabled ? "on" : "off") +
                         " " + std::to_string(trackedUsers) + " " + std::to_string(periodLow) + " " +
                         std::to_string(periodHigh));
        userIds.push_back(userId);
    }
    void StartSession(const std::string&, bool) override {}
    void TrackEvent(const std::string&) override {}
    void TrackSessionEvent(const std::string&, std::int32_t) override {}
    void SendQueuedEvents() override {}
    void EnableAndTrackDeviceInfo() override {}
    void TrackDeviceInfo(bool) override {}
    void SendBatchAsync(const std::string&) override {}
    std::vector<std::string> starts;
    std::vector<std::string> userIds;
};

// A sign-in service that keeps the answer it is to give.
class RecordingCredentials final : public ICredentialsService {
public:
    std::int32_t GetKind() override { return 2; }
    bool IsLoggedIn() override { return false; }
    // The callback is kept and not called, so the test chooses when the answer comes, even after
    // the manager is gone.
    void Login(std::function<void(bool, const std::string&)> callback) override {
        ++logins;
        answer = std::move(callback);
    }
    void Logout() override {}
    std::string GetUserName() override { return {}; }
    int logins = 0;
    std::function<void(bool, const std::string&)> answer;
};

// Both services start out null, so a pack fresh from its constructor acts as one that offers
// neither.
class RecordingFeaturePack final : public IFeaturePack {
public:
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return tracking; }
    std::shared_ptr<ICredentialsService> GetCredentialsService(std::int32_t kind) override {
        // Noted before the kind is checked, so a request for a kind without a service is recorded
        // too.
        askedKinds.push_back(kind);
        return kind == 2 ? credentials : nullptr;
    }
    std::shared_ptr<RecordingTracking> tracking;
    std::shared_ptr<RecordingCredentials> credentials;
    std::vector<std::int32_t> askedKinds;
};

// Splits the id at its colons and accepts it only if each piece is a decimal integer and there are
// exactly eleven of them. "1:-2" consists of integers but counts two, so it is refused.
bool IsElevenIntegers(const std::string& id) {
    int count = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = id.find(':', from);
        const std::string piece = id.substr(from, end == std::string::npos ? std::string::npos : end - from);
        // One leading minus is skipped. An empty piece has size 0 against 0 and a lone "-" has
        // size 1 against 1, so the size test refuses both before the digits are looked at.
        const std::size_t digits = piece.rfind('-', 0) == 0 ? 1 : 0;
        if (piece.size() <= digits || piece.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
        ++count;
        if (end == std::string::npos)
            break;
        // After a colon at the very end this equals the length of the id. The next substr is then
        // still valid and gives an empty piece, which is refused.
        from = end + 1;
    }
    return count == 11;
}

TEST_F(ProfileListTest, TrackingStartsOnceALoadAndMakesTheUserIdOnlyWhenReportingIsOn) {
    // Sets a project field from text through its class info. The ASSERT needs a function that
    // returns void and leaves only this lambda, so a failed field does not end the test by itself.
    const auto set = [this](const char* field, const char* value) {
        const auto info = CProject::StaticClassInfo()->FindField(field);
        ASSERT_TRUE(info && info->SetFromString(project_.get(), value, 0)) << field;
    };
    set("Event Reporting.Reporting App ID", "demo-app");
    set("Version", "0.2");
    set("Event Reporting.Tracked Users", "25");
    set("Event Reporting.Reporting Period Low", "3");
    set("Event Reporting.Reporting Period High", "9");
    auto pack = std::make_shared<RecordingFeaturePack>();
    core_.SetFeaturePack(pack);

    // Without a tracking service nothing starts and no id is made, nor written.
    Make()->LoadProfiles();
    // This manager creates a profile and thereby writes the global file, so the check below can
    // see that the id stays empty on disk as well as in memory.
    auto plain = Make();
    plain->CreateProfile("Ann");
    EXPECT_EQ(plain->GetGlobalUserId(), "");
    EXPECT_NE(ReadFileBytes(folder_ + "GlobalProfile.prf").find("<Global_User_ID></Global_User_ID>"),
              std::string::npos);

    // Reporting off: the service hears of it, with no id.
    pack->tracking = std::make_shared<RecordingTracking>();
    EXPECT_TRUE(Reload()->GetGlobalUserId().empty());
    // The line begins with a space because the id is empty. Reporting is "off" as none of the
    // fields set so far switches it on.
    EXPECT_EQ(pack->tracking->starts, (std::vector<std::string>{" demo-app 0.2 off 25 3 9"}));

    // Reporting on: an id of eleven integers, kept by the next save and read back as it was.
    set("Event Reporting.Enable Event Reporting", "1");
    pack->tracking = std::make_shared<RecordingTracking>();
    auto first = Reload();
    // One load gives one start. The ASSERT also guards the access to the first entry below.
    ASSERT_EQ(pack->tracking->userIds.size(), 1u);
    const std::string id = first->GetGlobalUserId();
    EXPECT_TRUE(IsElevenIntegers(id)) << id;
    EXPECT_EQ(pack->tracking->starts[0], id + " demo-app 0.2 on 25 3 9");
    // Loading made the id in memory; this save puts it into the file, from which the next Reload
    // has to take it.
    ASSERT_TRUE(first->SaveProfiles());
    EXPECT_NE(ReadFileBytes(folder_ + "GlobalProfile.prf").find("<Global_User_ID>" + id + "</Global_User_ID>"),
              std::string::npos);
    EXPECT_EQ(Reload()->GetGlobalUserId(), id);
    // The same service heard both loads, and both gave it the same id, so the second one did not
    // make another.
    EXPECT_EQ(pack->tracking->userIds, (std::vector<std::string>{id, id}));

    // No global file yet: tracking starts all the same, with a new id.
    fs::remove(folder_ + "GlobalProfile.prf");
    pack->tracking = std::make_shared<RecordingTracking>();
    const std::string fresh = Reload()->GetGlobalUserId();
    EXPECT_TRUE(IsElevenIntegers(fresh)) << fresh;
    // With the file gone the old id is lost; a different one shows that it was made anew.
    EXPECT_NE(fresh, id);
    EXPECT_EQ(pack->tracking->userIds, (std::vector<std::string>{fresh}));

    // A damaged global file starts nothing.
    WriteFileBytes(folder_ + "GlobalProfile.prf", "<root><Profiles_count>1</Profiles");
    pack->tracking = std::make_shared<RecordingTracking>();
    EXPECT_EQ(Reload()->GetGlobalUserId(), "");
    EXPECT_TRUE(pack->tracking->starts.empty());
    // The core lets go of the pack, so the services of this test are no longer reachable through
    // it.
    core_.SetFeaturePack(nullptr);
}

// A new profile's sign-in goes to the hub's credentials service of the project's "Default
// Credentials" kind; the answer changes nothing, also once the manager is gone.
TEST_F(ProfileListTest, TheCredentialsRequestSignsInWithTheServiceOfTheProjectsKind) {
    const auto info = CProject::StaticClassInfo()->FindField("Default Credentials");
    ASSERT_TRUE(info);
    auto manager = Make();
    manager->CreateProfile("Ann");
    // Without a hub there is nothing to ask.
    manager->RequestDefaultCredentials();

    auto pack = std::make_shared<RecordingFeaturePack>();
    core_.SetFeaturePack(pack);
    pack->credentials = std::make_shared<RecordingCredentials>();
    // Kind 0 (the project's default) has no service, as this platform's hub has none at all.
    manager->RequestDefaultCredentials();
    // The request reached the pack with the project's kind, and the null answer ended it there: no
    // login was started on the service that exists for kind 2.
    EXPECT_EQ(pack->askedKinds, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(pack->credentials->logins, 0);

    ASSERT_TRUE(info->SetFromString(project_.get(), "2", 0));
    manager->RequestDefaultCredentials();
    EXPECT_EQ(pack->askedKinds, (std::vector<std::int32_t>{0, 2}));
    ASSERT_EQ(pack->credentials->logins, 1);
    ASSERT_TRUE(pack->credentials->answer);
    // The sign-in answers with the name "Ada". The list and the active profile are compared around
    // that call to show that the answer neither adds nor renames a profile.
    const std::vector<std::string> before = Names(*manager);
    pack->credentials->answer(true, "Ada");
    EXPECT_EQ(Names(*manager), before);
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "Ann");

    // Without a project nothing is asked.
    auto alone = std::make_shared<CProfileManager>(true, false, 100);
    alone->RequestDefaultCredentials();
    // Still the two earlier requests: a manager without a project does not reach the pack,
    // although one is set on the core.
    EXPECT_EQ(pack->askedKinds.size(), 2u);

    // An answer that comes after the manager has gone reaches nothing.
    manager->RequestDefaultCredentials();
    ASSERT_EQ(pack->credentials->logins, 2);
    // Drops the test's only reference to the manager while the service still holds the callback.
    // The call that follows must therefore not rely on the manager being there.
    manager.reset();
    pack->credentials->answer(false, "");
    core_.SetFeaturePack(nullptr);
}

TEST(AchievementCompletionText, PairsAreTrimmedAndValuesReadAsBeginningsOfTheirWords) {
    // Names and values alternate between the bars. A value counts as true or false if it is a
    // beginning of that word in any case, or 1 or 0: "tr" reads as true and "fal" with a line end
    // as false. "truex" goes past the word, "yes" begins neither, and an empty or absent value
    // drops its name, so those pairs vanish without harming the others.
    const struct {
        const char* text;
        std::map<std::string, bool> expected;
    } cases[] = {
        {"a|true|b", {{"a", true}}},
        {"a|T|b|tr|c|true|d|1", {{"a", true}, {"b", true}, {"c", true}, {"d", true}}},
        {"a|F| b |fal\r\n|c|0|d|FALSE", {{"a", false}, {"b", false}, {"c", false}, {"d", false}}},
        {"a|yes|b|truex|c|", {}},
        {"", {}},
        {"|", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CProfileManager::ParseAchievementCompletion(c.text), c.expected) << c.text;
    }
    const std::map<std::string, bool> two{{"second", false}, {"first", true}};
    // The map is sorted by name, so "first" is written before "second" although it was listed
    // after it.
    EXPECT_EQ(CProfileManager::FormatAchievementCompletion(two), "first|true|second|false");
    EXPECT_EQ(CProfileManager::ParseAchievementCompletion(CProfileManager::FormatAchievementCompletion(two)), two);
}

TEST_F(ProfileListTest, LoadingTriesPastTheCountAndDropsRepeatsOfAnInterruptedSave) {
    {
        // Each creation goes to the front, so the files are Profile_01 for Cid, Profile_02 for Bob
        // and Profile_03 for Ann.
        auto manager = Make();
        for (const char* name : {"Ann", "Bob", "Cid"})
            manager->CreateProfile(name);
    }
    // Profile_04 repeats Profile_03 (Ann), as a save that stopped after a delete leaves it.
    fs::copy_file(folder_ + "Profile_03.prf", folder_ + "Profile_04.prf");
    fs::copy_file(folder_ + "Profile_01.prf", folder_ + "Profile_100.prf");
    fs::copy_file(folder_ + "Profile_01.prf", folder_ + "Profile_101.prf");
    auto manager = Reload();
    // The global file says three, yet the load also tried number 4 and dropped it as a repeat of
    // Ann. It did not get as far as Profile_100.
    EXPECT_EQ(Names(*manager), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
    ASSERT_TRUE(manager->SaveProfiles());
    // The repeat that was read goes; a file the load never read stays.
    EXPECT_FALSE(Exists("Profile_04.prf"));
    EXPECT_TRUE(Exists("Profile_100.prf"));

    // A count of 250 tries 1 to 100 only.
    std::string global = ReadFileBytes(folder_ + "GlobalProfile.prf");
    global.replace(global.find("<Profiles_count>3"), 18, "<Profiles_count>250");
    WriteFileBytes(folder_ + "GlobalProfile.prf", global);
    fs::copy_file(folder_ + "Profile_01.prf", folder_ + "Profile_99.prf");
    auto far = Reload();
    // Profile_99 and Profile_100 repeat Cid; Profile_101 is never read.
    EXPECT_EQ(Names(*far), (std::vector<std::string>{"Cid", "Bob", "Ann"}));
    ASSERT_TRUE(far->SaveProfiles());
    EXPECT_FALSE(Exists("Profile_99.prf"));
    EXPECT_FALSE(Exists("Profile_100.prf"));
    EXPECT_TRUE(Exists("Profile_101.prf"));
}

TEST_F(ProfileListTest, SavingFewerProfilesRemovesTheFilesAndBackupsPastTheCount) {
    auto manager = Make();
    for (const char* name : {"a", "b", "c", "d", "e"})
        manager->CreateProfile(name);
    EXPECT_TRUE(Exists("Profile_05_bak.prf"));
    // The list runs from "e" at the front to "a". Position 0 is deleted twice, which removes "e"
    // and then "d" and leaves three profiles, so files 1 to 3 are written again and 4 and 5 have
    // to go.
    manager->DeleteProfile(manager->GetProfile(0));
    manager->DeleteProfile(manager->GetProfile(0));
    for (int number = 4; number <= 5; ++number) {
        EXPECT_FALSE(Exists(CProfileManager::ProfileFileName(number, false))) << number;
        EXPECT_FALSE(Exists(CProfileManager::ProfileFileName(number, true))) << number;
    }
    // The full listing also catches files of any other name that a save might leave behind.
    EXPECT_EQ(Files(), (std::set<std::string>{"GlobalProfile.prf", "Profile_01.prf", "Profile_01_bak.prf",
                                             "Profile_02.prf", "Profile_02_bak.prf", "Profile_03.prf",
                                             "Profile_03_bak.prf"}));
}

TEST_F(ProfileListTest, WithBackupsOffASaveRemovesTheOldBackups) {
    {
        auto manager = Make();
        manager->CreateProfile("Ann");
        manager->CreateProfile("Bob");
    }
    ASSERT_TRUE(Exists("Profile_02_bak.prf"));
    auto manager = Make(false);
    // The load is needed before the save: the list of a new manager is empty, and saving fewer
    // profiles removes the files past the count.
    manager->LoadProfiles();
    ASSERT_TRUE(manager->SaveProfiles());
    EXPECT_EQ(Files(), (std::set<std::string>{"GlobalProfile.prf", "Profile_01.prf", "Profile_02.prf"}));
    // Read back by a manager with backups on, which has to manage with the main files alone.
    EXPECT_EQ(Names(*Reload()), (std::vector<std::string>{"Bob", "Ann"}));
}

TEST_F(ProfileListTest, SavingWithoutAProjectWritesNothing) {
    auto manager = std::make_shared<CProfileManager>();
    manager->SetProfileFolder(folder_);
    manager->CreateProfile("Ann");
    // The profile exists in memory, but without a project the save answers false and the folder
    // stays empty, so creating the profile wrote nothing either.
    EXPECT_FALSE(manager->SaveProfiles());
    EXPECT_TRUE(Files().empty());
}

// The global file lost, cut short or damaged: the three profiles still load, and the next
// save deletes none of them.
TEST_F(ProfileListTest, ADamagedGlobalFileNeverCostsAProfile) {
    {
        auto manager = Make();
        for (const char* name : {"Ann", "Bob", "Cid"})
            manager->CreateProfile(name);
    }
    const std::string global = ReadFileBytes(folder_ + "GlobalProfile.prf");
    // A fixed seed, and the standard fixes the sequence of this generator, so a round that fails
    // can be run again with the same damage.
    std::mt19937 random(20261217u);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        std::string damaged = global;
        if (round == 0) {
            fs::remove(folder_ + "GlobalProfile.prf");
        } else {
            // Cuts the text to any length from 0 up to and including the full size, so both an
            // empty file and an uncut one can come up.
            damaged.resize(random() % (global.size() + 1));
            // Up to three single bits are flipped. The test for an empty text comes first because
            // the next line divides by its size.
            for (int flips = static_cast<int>(random() % 4); flips > 0 && !damaged.empty(); --flips)
                damaged[random() % damaged.size()] ^= static_cast<char>(1u << (random() % 8));
            WriteFileBytes(folder_ + "GlobalProfile.prf", damaged);
        }
        auto manager = Reload();
        // Compared as a set, because with a damaged global file only the presence of the profiles
        // is asserted, not their order.
        std::set<std::string> names;
        for (const auto& name : Names(*manager))
            names.insert(name);
        EXPECT_EQ(names, (std::set<std::string>{"Ann", "Bob", "Cid"}));
        // Every twentieth round, from round 0 on, saves over the damage and loads again, to show
        // that a wrong count read from the file does not delete profiles. The round after it
        // starts again from the intact text kept in memory.
        if (round % 20 == 0) {
            ASSERT_TRUE(manager->SaveProfiles());
            EXPECT_EQ(Reload()->GetProfileCount(), 3);
        }
    }
}

// One case of the save-stop test: how many profiles the folder starts with and which single change
// is then made to the list.
struct SaveStopCase {
    const char* name;
    int profiles;
    // -1: a profile "Zed" is created; otherwise the list position deleted.
    int deleted;
};

// GoogleTest finds this through the argument type and prints the name of the case; without it, it
// would show the raw bytes of the struct.
void PrintTo(const SaveStopCase& c, std::ostream* out) { *out << c.name; }

class ProfileSaveStopTest : public ProfileListTest, public ::testing::WithParamInterface<SaveStopCase> {};

// A save stopped at every file step in turn, once as a single disk error and once as a power
// cut (no step after it succeeds): a fresh manager finds the list as it was or as it became,
// in order.
TEST_P(ProfileSaveStopTest, ReloadsTheOldListOrTheNew) {
    const SaveStopCase& c = GetParam();
    const std::vector<std::string> allNames = {"Ann", "Bob", "Cid", "Dan", "Eve"};
    // Kept beside the profile folder and not in it, so that wiping that folder before each attempt
    // leaves the starting files alone.
    const std::string seed = dir_.Path().string() + "/seed/";
    {
        auto manager = Make();
        for (int i = 0; i < c.profiles; ++i)
            manager->CreateProfile(allNames[static_cast<std::size_t>(i)]);
        fs::copy(folder_, seed);
    }
    const std::vector<std::string> before = Names(*Reload());
    ASSERT_EQ(before.size(), static_cast<std::size_t>(c.profiles));
    // The expected result is worked out on the names alone: a creation puts "Zed" in front, a
    // deletion takes out one position. From "Cid, Bob, Ann", deleting position 1 leaves "Cid,
    // Ann".
    std::vector<std::string> after = before;
    if (c.deleted < 0)
        after.insert(after.begin(), "Zed");
    else
        after.erase(after.begin() + c.deleted);
    for (const bool powerCut : {false, true}) {
        int total = 0;
        // The number of file steps is not known beforehand, so the loop moves the stopping point
        // on by one until a save runs through without reaching it.
        for (int stopAt = 0;; ++stopAt) {
            SCOPED_TRACE(std::string(powerCut ? "power cut" : "one error") + " at step " + std::to_string(stopAt));
            // Each attempt starts again from the seed, since the attempt before may have left the
            // folder half written.
            fs::remove_all(folder_);
            fs::copy(seed, folder_);
            auto manager = Reload();
            int step = 0;
            // Steps count from 1, and true makes the step fail. With stopAt at 2 the first two
            // steps succeed and the third fails; after a power cut the fourth and all later ones
            // fail too, while after a single error they go through.
            SetFileWriteFaultHook([&](const SFileWriteStep&) {
                ++step;
                return powerCut ? step > stopAt : step == stopAt + 1;
            });
            if (c.deleted < 0)
                manager->CreateProfile("Zed");
            else
                manager->DeleteProfile(manager->GetProfile(c.deleted));
            // The hook goes before the check, so the reload sees an ordinary disk again, as a
            // later start of the game would.
            SetFileWriteFaultHook(nullptr);
            const std::vector<std::string> listed = Names(*Reload());
            // The list has to be one of the two as a whole: a missing, doubled or misplaced name
            // matches neither.
            EXPECT_TRUE(listed == before || listed == after) << "reloaded " << ::testing::PrintToString(listed);
            // The save took no more steps than were allowed, so nothing was stopped in this pass
            // and every earlier step has had its turn.
            if (step <= stopAt) {
                total = step;
                break;
            }
        }
        // Every profile file, its backup and the global file were stopped at in turn.
        EXPECT_GE(total, 4 * (2 * static_cast<int>(after.size()) + 1));
    }
}

// A creation and deletions at the front, in the middle and at the end, for lists of three and of
// five. The case names become part of the test names, so they may hold only letters and digits or
// underscores. The test has five names to hand out, which limits the size of a list.
INSTANTIATE_TEST_SUITE_P(Lists, ProfileSaveStopTest,
                         ::testing::Values(SaveStopCase{"CreateBeforeThree", 3, -1},
                                           SaveStopCase{"DeleteFirstOfThree", 3, 0},
                                           SaveStopCase{"DeleteMiddleOfThree", 3, 1},
                                           SaveStopCase{"DeleteLastOfThree", 3, 2},
                                           SaveStopCase{"CreateBeforeFive", 5, -1},
                                           SaveStopCase{"DeleteFirstOfFive", 5, 0},
                                           SaveStopCase{"DeleteMiddleOfFive", 5, 2},
                                           SaveStopCase{"DeleteLastOfFive", 5, 4}),
                         [](const ::testing::TestParamInfo<SaveStopCase>& info) { return info.param.name; });

} // namespace
} // namespace Velto

namespace Velto {
namespace {

// The settings as an outside writer makes them: what the JSON layer answers for each, and
// what the manager makes of it.
TEST(ProfileSettings, GameJsonValuesFromAnOutsideWriterReadAsTheManagerExpects) {
    Velto::Test::TempDir dir;
    const std::string path = dir.File("game.json");
    // Python's own JSON writer makes the file, so the reader is not tested against text from the
    // same code base. "bare" is a number and not a string.
    ASSERT_EQ(Velto::Test::RunTool("python3 -c 'import json,sys; json.dump({\"zero\": \"0\", \"abc\": \"abc\", "
                                   "\"many\": \"250\", \"caps\": \"TRUE\", \"lower\": \"true\", \"one\": \"1\", "
                                   "\"bare\": 1}, open(sys.argv[1], \"w\"))' '" + path + "'"),
              0);
    CJSONManager json(path, [] { return std::string(); });
    // Both settings read the same text in their own way. "1" means a maximum of one profile and
    // also backups off, while "TRUE" is no number and falls back to 100 but does switch the
    // backups off. "250" passes as a maximum and is not taken as a yes.
    const struct {
        const char* key;
        const char* text;
        int maxProfiles;
        bool backupsOff;
    } cases[] = {
        {"zero", "0", 100, false},   {"abc", "abc", 100, false}, {"many", "250", 250, false},
        {"caps", "TRUE", 100, true}, {"lower", "true", 100, true}, {"one", "1", 1, true},
        {"bare", "1", 1, true},      {"missing", "", 100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string& text = json.GetString(c.key);
        // A bare number comes out as its text, and a key that is not in the file gives an empty
        // one, which both readers below then treat as not set.
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(CProfileManager(true, false, CProfileManager::MaxProfilesFromSetting(text)).GetMaxProfilesCount(),
                  c.maxProfiles);
        EXPECT_EQ(CProfileManager::BackupsDisabledBySetting(text), c.backupsOff);
    }
}

} // namespace
} // namespace Velto
