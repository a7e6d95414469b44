// The least profile manager the saved games need: save names, play time, the game-started
// flag told to the monitors, and a new profile's save index.
#include "game/profile_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto {
namespace {

TEST(ProfileManagerTest, SaveNamesFollowTheContentKindAndTheIndex) {
    // The index is padded to at least two digits and never cut: 3 gives "03", 123 stays "123".
    // Kinds 1 and 2 have their own prefixes, and the unknown kind 7 falls back to that of kind 0.
    // An index of -1 gives an empty name, which leaves only the suffix for the backup.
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

class Told : public CProfileMonitorBase {
public:
    // The "?" stands for a null profile, so a call without one shows up in the compared log.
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
    for (const std::int32_t kind : {0, 1, 2, -1}) {
        // For kind -1 the unsigned sum wraps round to 999. Kinds 0 and 1 keep their time, while
        // kind 2 must still read 0 after being given 1002.
        ann->SetPlayTime(kind, 1000u + static_cast<std::uint32_t>(kind));
        ann->SetGameStarted(kind);
        // Set twice, told once.
        ann->SetGameStarted(kind);
    }
    EXPECT_EQ(ann->GetPlayTime(0), 1000u);
    EXPECT_EQ(ann->GetPlayTime(1), 1001u);
    EXPECT_EQ(ann->GetPlayTime(2), 0u);
    EXPECT_TRUE(ann->IsGameStarted(1));
    EXPECT_FALSE(ann->IsGameStarted(2));
    ann->ClearGameStarted(0);
    ann->ClearGameStarted(0);
    ann->ClearGameStarted(2);
    // Eight set calls and three clear calls leave three lines: a repeat is not told again, and
    // kinds 2 and -1 are not told at all.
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
    first->SetSaveIndex(5);
    // With the first profile moved to index 5 and the second on 2, index 1 is free again. Counting
    // on from the highest would have given 6.
    EXPECT_EQ(manager->CreateProfile("Cid")->GetSaveIndex(), 1);
    EXPECT_EQ(manager->GetProfiles().size(), 3u);
}

} // namespace
} // namespace Velto
