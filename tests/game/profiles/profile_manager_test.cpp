// The least profile manager the saved games need: save names, play time, the game-started
// flag told to the monitors, and a new profile's save index; the folder the project's names
// choose and the profiles read from it at start.
#include "game/profiles/profile_manager.h"

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Rows pin three rules. The number is padded to at least two digits but never cut, so 3 gives 03
// and 123 stays 123. A kind with no prefix of its own, such as 7, falls back to the plain Save
// form of kind 0. At index -1 the prefix is dropped as well, so kinds 0 and 2 give the same pair
// and the backup is just _bak.
TEST(ProfileManagerTest, SaveNamesFollowTheContentKindAndTheIndex) {
    const struct {
        std::int32_t index;
        std::int32_t kind;
        const char* save;
        const char* backup;
    } cases[] = {
        {3, 0, "Save_03", "Save_03_bak"},       {3, 1, "SaveCE_03", "SaveCE_03_bak"},
        {3, 2, "SaveExtras_03", "SaveExtras_03_bak"}, {3, 7, "Save_03", "Save_03_bak"},
        {0, 0, "Save_00", "Save_00_bak"},       {123, 0, "Save_123", "Save_123_bak"},
        {-1, 0, "", "_bak"},                    {-1, 2, "", "_bak"},
    };
    for (const auto& c : cases) {
        const CProfile profile("Ann", c.index);
        EXPECT_EQ(profile.GetSaveName(c.kind), c.save) << c.index << " " << c.kind;
        EXPECT_EQ(profile.GetSaveBackupName(c.kind), c.backup) << c.index << " " << c.kind;
    }
}

// Records each callback as one line of text, in order of arrival, so a single comparison can check
// which calls came, their order and that none came twice. A null profile is logged as "?" instead
// of being dereferenced.
class Told : public CProfileMonitorBase {
public:
    void OnGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t kind) override {
        log.push_back("started " + (profile ? profile->GetName() : std::string("?")) + " " + std::to_string(kind));
    }
    void OnGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t kind) override {
        log.push_back("cleared " + (profile ? profile->GetName() : std::string("?")) + " " + std::to_string(kind));
    }
    std::vector<std::string> log;
};

TEST(ProfileManagerTest, OnlyTheMainAndCollectorsContentsKeepTimeAndStart) {
    const auto manager = std::make_shared<CProfileManager>();
    const auto told = std::make_shared<Told>();
    manager->AddProfileMonitor(told);
    const auto ann = manager->CreateProfile("Ann");
    // Kinds 2 and -1 are the rejected ones. For -1 the unsigned sum wraps to 999, which does no
    // harm because the test expects no callback for that kind and never reads its time back.
    for (const std::int32_t kind : {0, 1, 2, -1}) {
        ann->SetPlayTime(kind, 1000u + static_cast<std::uint32_t>(kind));
        ann->SetGameStarted(kind);
        // Set twice, told once.
        ann->SetGameStarted(kind);
    }
    EXPECT_EQ(ann->GetPlayTime(0), 1000u);
    EXPECT_EQ(ann->GetPlayTime(1), 1001u);
    // The 1002 passed for kind 2 was dropped, so the time still reads zero.
    EXPECT_EQ(ann->GetPlayTime(2), 0u);
    EXPECT_TRUE(ann->IsGameStarted(1));
    EXPECT_FALSE(ann->IsGameStarted(2));
    ann->ClearGameStarted(0);
    // The second clear finds the flag already down and must stay silent, as must the clear of kind
    // 2, which was never started. That leaves one "cleared" line in the log.
    ann->ClearGameStarted(0);
    ann->ClearGameStarted(2);
    EXPECT_EQ(told->log, (std::vector<std::string>{"started Ann 0", "started Ann 1", "cleared Ann 0"}));
    manager->RemoveProfileMonitor(told);
}

TEST(ProfileManagerTest, ANewProfileTakesTheLowestFreeIndexAndBecomesActive) {
    const auto manager = std::make_shared<CProfileManager>();
    EXPECT_TRUE(manager->AreBackupsEnabled());
    EXPECT_FALSE(CProfileManager(false).AreBackupsEnabled());
    const auto first = manager->CreateProfile("developer");
    EXPECT_EQ(first->GetSaveIndex(), 1);
    EXPECT_EQ(first->GetSaveName(0), "Save_01");
    EXPECT_EQ(manager->GetActiveProfile(), first);
    const auto second = manager->CreateProfile("Bob");
    EXPECT_EQ(second->GetSaveIndex(), 2);
    // Moving the first profile to 5 leaves 5 and 2 in use, so the next profile must get 1. An
    // index taken from the number of profiles would give 3, and one past the highest would give 6.
    first->SetSaveIndex(5);
    EXPECT_EQ(manager->CreateProfile("Cid")->GetSaveIndex(), 1);
    EXPECT_EQ(manager->GetProfiles().size(), 3u);
}

// Gives each test an engine core, registered types and its own temporary profile folder. Members
// are destroyed in reverse order, so project_ is released while core_ still exists.
class ProfileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core_);
        RegisterHierarchyClasses();
        RegisterGameClasses();
        // Type setup runs after both registrations and before the project is created through its
        // class info, since that creation goes through the reflection data. A fatal failure here
        // skips the test body, but TearDown still runs.
        ASSERT_TRUE(InitAllTypes());
        project_ = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
        ASSERT_TRUE(project_);
        // The trailing slash is needed because file names are appended directly to this string.
        folder_ = dir_.Path().string() + "/profile/";
    }
    // The global pointer refers to a member of the fixture, so it has to be reset before the
    // fixture is destroyed.
    void TearDown() override { SetEngineCore(nullptr); }

    // Writes a profile under both its main and its backup name; a test that wants a damaged
    // profile must deal with both files. The assertion only leaves this helper, so the calling
    // test carries on after a failure.
    void PutProfile(int number, const std::string& name) {
        CProfile profile(name, number);
        ASSERT_TRUE(profile.WriteValues(CProfileManager::ProfileFileName(number, false),
                                        CProfileManager::ProfileFileName(number, true), folder_));
    }
    // Stores the text exactly as given, so malformed content can be tested too. The folder is
    // created first because a test may not have written a profile yet.
    void PutGlobal(const std::string& text) {
        std::filesystem::create_directories(folder_);
        Velto::Test::WriteFileBytes(folder_ + "GlobalProfile.prf", text);
    }

    CKyve core_{nullptr, false};
    Velto::Test::TempDir dir_;
    std::string folder_;
    std::shared_ptr<CProject> project_;
};

TEST_F(ProfileFolderTest, TheFolderComesFromTheCompanyAndTheGameFolderWhenTheyArePlainNames) {
    // The data folder is used only with a project set and the game-folder flag off; otherwise the
    // result is the relative profile/. The company is a single folder name, so a slash in it
    // becomes an underscore: ../x gives .._x. The game name may hold several folders, so it is
    // split at slashes and each part is cleaned alone: a/../../b/SE gives a/_/_/b/SE.
    const struct {
        const char* what;
        bool withProject;
        bool inGameFolder;
        const char* company;
        const char* game;
        const char* folder;
    } cases[] = {
        {"the player's data folder", true, false, "Velto", "Velto Demo/SE", "program_data:Velto/Velto Demo/SE/profile/"},
        {"no project", false, false, "Velto", "Velto Demo/SE", "profile/"},
        {"PROFILES_IN_GAME_DIR", true, true, "Velto", "Velto Demo/SE", "profile/"},
        // Names from the project file are made plain folder names, so the folder stays under
        // the player's data folder.
        {"a company climbing out", true, false, "..", "Velto Demo/SE", "program_data:_/Velto Demo/SE/profile/"},
        {"a company with a path", true, false, "../x", "G/SE", "program_data:.._x/G/SE/profile/"},
        {"a drive and a control character", true, false, "C:\\\x01", "G/SE", "program_data:C___/G/SE/profile/"},
        {"a game name climbing out", true, false, "Velto", "a/../../b/SE", "program_data:Velto/a/_/_/b/SE/profile/"},
        {"an absolute game name", true, false, "Velto", "/etc/SE", "program_data:Velto/_/etc/SE/profile/"},
        {"names not yet set", true, false, "", "", "program_data:_/_/profile/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CProfileManager manager(true, c.inGameFolder);
        if (c.withProject)
            manager.SetProject(project_);
        manager.SetCompanyName(c.company);
        manager.SetGameFolderName(c.game);
        EXPECT_EQ(manager.GetProfileFolder(), c.folder);
        // A folder a test or a tool sets wins.
        manager.SetProfileFolder("/somewhere");
        // The explicit folder wins in every row, with or without a project, and gains the closing
        // slash it was given without.
        EXPECT_EQ(manager.GetProfileFolder(), "/somewhere/");
    }
    EXPECT_EQ(CProfileManager::ProfileFileName(1, false), "Profile_01.prf");
    EXPECT_EQ(CProfileManager::ProfileFileName(10, true), "Profile_10_bak.prf");
    EXPECT_EQ(CProfileManager::ProfileFileName(100, false), "Profile_100.prf");
}

TEST_F(ProfileFolderTest, LoadingReadsTheGlobalChoicesAndTheProfilesItCounts) {
    PutProfile(1, "Ann");
    PutProfile(2, "Bob");
    // Beyond the count but within the ten always tried; the list stays dense.
    PutProfile(7, "Cid");
    // The active index counts list positions from zero, while file numbers start at one, so 1
    // selects Profile_02, Bob.
    PutGlobal("<root>\n\t<Fullscreen>1</Fullscreen>\n\t<Aspect_correction>1</Aspect_correction>\n"
              "\t<First_Run>0</First_Run>\n\t<Active_profile_index>1</Active_profile_index>\n"
              "\t<Profiles_count>2</Profiles_count>\n</root>\n");
    const auto manager = std::make_shared<CProfileManager>();
    manager->SetProfileFolder(folder_);
    ASSERT_TRUE(manager->LoadProfiles());
    EXPECT_TRUE(manager->IsFullscreen());
    EXPECT_TRUE(manager->IsAspectCorrection());
    EXPECT_FALSE(manager->IsFirstRun());
    ASSERT_EQ(manager->GetProfileCount(), 3);
    EXPECT_EQ(manager->GetProfile(0)->GetName(), "Ann");
    // File number 7 lands at position 2: gaps between file numbers leave no empty entries in the
    // list.
    EXPECT_EQ(manager->GetProfile(2)->GetName(), "Cid");
    // Position 3 is one past the end and yields a null profile.
    EXPECT_FALSE(manager->GetProfile(3));
    ASSERT_TRUE(manager->GetActiveProfile());
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "Bob");
}

TEST_F(ProfileFolderTest, AnActiveIndexOnADamagedProfileFallsToTheFirstSoundOne) {
    PutProfile(1, "Ann");
    PutProfile(2, "Bob");
    // With the backup gone, the short file written next is all that is left of profile 1.
    std::filesystem::remove(folder_ + "Profile_01_bak.prf");
    Velto::Test::WriteFileBytes(folder_ + "Profile_01.prf", "<root><Name>Ann</Name></root>");
    PutGlobal("<root><Active_profile_index>0</Active_profile_index></root>");
    const auto manager = std::make_shared<CProfileManager>();
    manager->SetProfileFolder(folder_);
    ASSERT_TRUE(manager->LoadProfiles());
    // The damaged profile keeps its place in the list, so positions still match, but it is passed
    // over when the active one is chosen: index 0 points at it and Bob at position 1 is taken.
    ASSERT_EQ(manager->GetProfileCount(), 2);
    EXPECT_TRUE(manager->GetProfile(0)->IsCorrupted());
    ASSERT_TRUE(manager->GetActiveProfile());
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "Bob");
    // Keys missing from the global file keep the full-screen default of a first run.
    EXPECT_TRUE(manager->IsFullscreen());
    EXPECT_TRUE(manager->IsFirstRun());
}

TEST_F(ProfileFolderTest, WithoutAReadableGlobalFileEveryProfileFileIsStillFoundAndNoneIsWritten) {
    // A null text means no global file is written at all, which differs from a file that exists
    // but cannot be read.
    const struct {
        const char* what;
        const char* global;
    } cases[] = {{"missing", nullptr}, {"no element", "just text"}, {"empty", ""}, {"truncated", "<root><Profiles_co"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous row left, so its global file cannot leak into this one.
        std::filesystem::remove_all(folder_);
        PutProfile(1, "Ann");
        // Beyond the ten a global file would have the load try.
        PutProfile(40, "Bob");
        if (c.global)
            PutGlobal(c.global);
        const auto before = Velto::Test::ReadFileBytes(folder_ + "Profile_01.prf");
        const auto manager = std::make_shared<CProfileManager>();
        manager->SetProfileFolder(folder_);
        // A false result reports the unreadable global file, not an empty list: the profiles are
        // loaded all the same, and callers must not take false to mean there are none.
        EXPECT_FALSE(manager->LoadProfiles());
        ASSERT_EQ(manager->GetProfileCount(), 2);
        ASSERT_TRUE(manager->GetActiveProfile());
        EXPECT_EQ(manager->GetActiveProfile()->GetName(), "Ann");
        EXPECT_EQ(manager->GetProfile(1)->GetName(), "Bob");
        // The game starts windowed.
        EXPECT_FALSE(manager->IsFullscreen());
        // Loading must leave the disk as it was: the profile's bytes are unchanged, and a global
        // file exists afterwards only if the row put one there.
        EXPECT_EQ(Velto::Test::ReadFileBytes(folder_ + "Profile_01.prf"), before);
        EXPECT_EQ(std::filesystem::exists(folder_ + "GlobalProfile.prf"), c.global != nullptr);
    }
}

} // namespace
} // namespace Velto
