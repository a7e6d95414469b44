// The conditions on the game as a whole over a real profile manager and its profiles: with
// no manager, no active profile and one; difficulty, progress, unlocked content, first run;
// saved games on real package files in a temp profile folder; the project's edition flag.
#include "game/profiles/profile.h"
#include "game/project/project.h"
#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/memory_stream_reader.h"
#include "io/package_creator.h"
#include "reflection/field_property.h"
#include "scripting/game_state_conditions.h"
#include "support/game_kit.h"
#include "support/profile_doubles.h"
#include "support/test_support.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace game_state_conditions {
namespace {

namespace fs = std::filesystem;

// A manager whose first-run answer is a plain field, so a test can flip it between two
// evaluations. It starts true, the answer the first-run condition also gives with no manager at
// all.
class FirstRunProfileManager : public RecordingProfileManager {
public:
    bool IsFirstRun() const override { return firstRun; }
    bool firstRun = true;
};

// Both answers are kept because the reversed one is not always the opposite: without a profile
// CIsExpertModeOn gives false both ways, and so do the main menu conditions.
struct Answers {
    bool plain;
    bool reversed;
    bool operator==(const Answers& other) const { return plain == other.plain && reversed == other.reversed; }
};

std::ostream& operator<<(std::ostream& out, const Answers& answers) {
    return out << "{" << answers.plain << ", reversed " << answers.reversed << "}";
}

// Sets the flag before each evaluation, so the state the condition arrives in does not matter, and
// leaves it unreversed for whoever evaluates it next.
Answers EvaluateBothWays(CCondition& condition) {
    condition.SetReversed(false);
    const bool plain = condition.Evaluate();
    condition.SetReversed(true);
    const bool reversed = condition.Evaluate();
    condition.SetReversed(false);
    return {plain, reversed};
}

class GameStateConditionsTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        manager->SetProfileFolder(profileDir.Path().string());
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
    }
    void TearDown() override {
        core.profiles.reset();
        core.fileSystem.reset();
        GameKit::TearDown();
    }

    // The result is null when the object is no CCondition. Callers that set fields such as level
    // or contentType cast it once more to the concrete class.
    std::shared_ptr<CCondition> MakeCondition(const std::string& className) {
        return DynamicCast<CCondition>(hierarchy->NewObject(className, className, nullptr));
    }

    // A package in the profile folder written by the engine's package writer.
    void PutSave(const std::string& name) {
        // The creator takes the bare name; the .kyv ending appears on the finished file. A failed
        // ASSERT leaves this helper but not the calling test.
        CPackageCreator creator(name, manager->GetProfileFolder());
        ASSERT_TRUE(creator.IsOpen());
        const std::string bytes = "scene bytes of " + name;
        ASSERT_TRUE(creator.AddStream(std::make_shared<CMemoryStreamReader>(
            bytes.data(), static_cast<std::uint32_t>(bytes.size()), "scene.bin")));
        ASSERT_TRUE(creator.Finish());
        ASSERT_TRUE(fs::exists(profileDir.File(name + ".kyv")));
    }
    // The last bytes of the package, which hold its trailer, cut off.
    void BreakTrailer(const std::string& name) {
        const std::string path = profileDir.File(name + ".kyv");
        const std::string bytes = ReadFileBytes(path);
        // Needs a file of at least 8 bytes: a smaller size would wrap around in the unsigned
        // subtraction and substr would return the whole content. A 100-byte package is written
        // back with its first 92 bytes.
        WriteFileBytes(path, bytes.substr(0, bytes.size() - 8));
    }

    TempDir profileDir;
    std::shared_ptr<FirstRunProfileManager> manager = std::make_shared<FirstRunProfileManager>();
};

// Every class that needs a profile, without a manager and without an active profile.
TEST_F(GameStateConditionsTest, WithoutAProfile) {
    struct Case {
        const char* className;
        Answers withoutManager;
        Answers withoutProfile;
    };
    // Expert mode answers false both ways when it has no profile to ask; the other profile
    // conditions treat the missing profile as a plain false and reverse it.
    const Case cases[] = {
        {"CIsExpertModeOn", {false, false}, {false, false}},
        {"CGameProgressCondition", {false, true}, {false, true}},
        {"CCEContentEnabledCondition", {false, true}, {false, true}},
        {"CExtrasEnabledCondition", {false, true}, {false, true}},
        {"CSaveExistsCondition", {false, true}, {false, true}},
        {"CIsDifficultyAboveCondition", {false, true}, {false, true}},
        {"CIsDifficultyBelowCondition", {false, true}, {false, true}},
        // Asks the manager only.
        {"CFirstRunCondition", {true, false}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto condition = MakeCondition(c.className);
        ASSERT_TRUE(condition);
        core.profiles.reset();
        EXPECT_EQ(EvaluateBothWays(*condition), c.withoutManager);
        core.profiles = manager;
        ASSERT_FALSE(manager->GetActiveProfile());
        EXPECT_EQ(EvaluateBothWays(*condition), c.withoutProfile);
    }
    // The table saw true with and without the manager, which does not tell the two apart. The
    // manager is still in the core after the loop, so false here shows that its answer is used.
    manager->firstRun = false;
    EXPECT_FALSE(MakeCondition("CFirstRunCondition")->Evaluate());
}

TEST_F(GameStateConditionsTest, DifficultyAndUnlockedContentOfTheActiveProfile) {
    core.profiles = manager;
    const auto profile = manager->Activate("Ann");
    const auto expert = MakeCondition("CIsExpertModeOn");
    const auto above = DynamicCast<CIsDifficultyAboveCondition>(MakeCondition("CIsDifficultyAboveCondition"));
    const auto below = DynamicCast<CIsDifficultyBelowCondition>(MakeCondition("CIsDifficultyBelowCondition"));
    // Both thresholds are 2 and the comparisons are strict: 1 is below, 2 is neither, 3 is above.
    // Expert mode is already on at 2.
    above->level = 2;
    below->level = 2;
    struct Case {
        std::int32_t difficulty;
        bool expert;
        bool above;
        bool below;
    };
    // Equal levels are neither above nor below.
    const Case cases[] = {{0, false, false, true}, {1, false, false, true}, {2, true, false, false},
                          {3, true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        profile->SetDifficulty(c.difficulty);
        ASSERT_EQ(profile->GetDifficulty(), c.difficulty);
        EXPECT_EQ(EvaluateBothWays(*expert), (Answers{c.expert, !c.expert}));
        EXPECT_EQ(EvaluateBothWays(*above), (Answers{c.above, !c.above}));
        EXPECT_EQ(EvaluateBothWays(*below), (Answers{c.below, !c.below}));
    }

    // A fresh profile has neither content. The two are turned on one at a time to show that the
    // collector's edition does not bring the extras with it.
    const auto ceContent = MakeCondition("CCEContentEnabledCondition");
    const auto extras = MakeCondition("CExtrasEnabledCondition");
    EXPECT_FALSE(ceContent->Evaluate());
    EXPECT_FALSE(extras->Evaluate());
    profile->EnableCEContent();
    EXPECT_TRUE(ceContent->Evaluate());
    EXPECT_FALSE(extras->Evaluate());
    profile->EnableExtras();
    EXPECT_TRUE(extras->Evaluate());
}

TEST_F(GameStateConditionsTest, ProgressComparedByEachMethod) {
    core.profiles = manager;
    const auto profile = manager->Activate("Ann");
    // Leaves the main game's counter at 3 and the collector's-edition one at 1. The values differ,
    // so a collector's-edition case that read the wrong counter would fail.
    for (int i = 0; i < 3; ++i)
        profile->IncrementProgress(0);
    profile->IncrementProgress(1);
    const auto condition = DynamicCast<CGameProgressCondition>(MakeCondition("CGameProgressCondition"));
    struct Case {
        std::int32_t contentType;
        std::int32_t method;
        std::int32_t value;
        bool holds;
    };
    // The counter stands on the left of the comparison: method 0 is less, 1 less or equal, 2
    // equal, 3 greater or equal, 4 greater. With the counter at 3 and value 4, method 0 asks 3 < 4
    // and holds; the last row asks 0 > -1 and holds too.
    const Case cases[] = {
        // The main game's counter is 3.
        {0, 0, 3, false}, {0, 0, 4, true}, {0, 1, 3, true}, {0, 1, 2, false}, {0, 2, 3, true}, {0, 2, 2, false},
        {0, 3, 3, true}, {0, 3, 4, false}, {0, 4, 2, true}, {0, 4, 3, false},
        // Any other method never holds.
        {0, 5, 3, false}, {0, -1, 3, false},
        // The collector's-edition counter is 1.
        {1, 2, 1, true}, {1, 2, 3, false},
        // Other contents count 0.
        {2, 2, 0, true}, {2, 2, 3, false}, {7, 4, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("content " + std::to_string(c.contentType) + ", method " + std::to_string(c.method) +
                     ", value " + std::to_string(c.value));
        condition->contentType = c.contentType;
        condition->compareMethod = c.method;
        condition->referenceValue = c.value;
        // Reversing is a plain negation here, so an unknown method such as 5, which does not hold,
        // is true when reversed.
        EXPECT_EQ(EvaluateBothWays(*condition), (Answers{c.holds, !c.holds}));
    }
}

TEST_F(GameStateConditionsTest, ASaveExistsWhenItOrItsBackupVerifies) {
    core.profiles = manager;
    const auto profile = manager->Activate("Ann");
    const auto condition = DynamicCast<CSaveExistsCondition>(MakeCondition("CSaveExistsCondition"));
    struct Case {
        const char* label;
        std::int32_t contentType;
        std::function<void()> files;
        bool holds;
    };
    const Case cases[] = {
        {"no files", 0, [] {}, false},
        {"a verified save", 0, [this] { PutSave("Save_04"); }, true},
        {"only a verified backup", 0, [this] { PutSave("Save_04_bak"); }, true},
        {"a save with a broken trailer, no backup", 0,
         [this] {
             PutSave("Save_04");
             BreakTrailer("Save_04");
         },
         false},
        {"a broken save and a verified backup", 0,
         [this] {
             PutSave("Save_04");
             BreakTrailer("Save_04");
             PutSave("Save_04_bak");
         },
         true},
        {"the collector's-edition save", 1, [this] { PutSave("SaveCE_04"); }, true},
        {"the extras save", 2, [this] { PutSave("SaveExtras_04"); }, true},
        {"the extras save asked as the main game", 0, [this] { PutSave("SaveExtras_04"); }, false},
        {"another content reads as the main game", 9, [this] { PutSave("Save_04"); }, true},
    };
    // The index becomes the two-digit ending of the file names: 4 gives Save_04, SaveCE_04 or
    // SaveExtras_04 by content, with _bak added for the backup.
    profile->SetSaveIndex(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this a verified save from an earlier case would stay and make the broken-trailer
        // case hold. The folder itself is removed as well, so it is created again before files are
        // written.
        fs::remove_all(profileDir.Path());
        fs::create_directories(profileDir.Path());
        c.files();
        condition->contentType = c.contentType;
        EXPECT_EQ(EvaluateBothWays(*condition), (Answers{c.holds, !c.holds}));
    }
}

// The profile is activated but not given an index. Both packages written here are complete, so
// false has to come from the missing index and not from a damaged file.
TEST_F(GameStateConditionsTest, AProfileWithoutASaveIndexHasNoSave) {
    core.profiles = manager;
    const auto profile = manager->Activate("Ann");
    ASSERT_EQ(profile->GetSaveName(0), "");
    // Files named after the bare folder are nobody's saves.
    const std::string bare = manager->GetProfileFolder();
    ASSERT_EQ(bare.back(), '/');
    CPackageCreator creator("", bare);
    ASSERT_TRUE(creator.IsOpen());
    const std::string bytes = "bytes";
    ASSERT_TRUE(creator.AddStream(std::make_shared<CMemoryStreamReader>(bytes.data(), 5u, "scene.bin")));
    ASSERT_TRUE(creator.Finish());
    PutSave("_bak");
    const auto condition = MakeCondition("CSaveExistsCondition");
    EXPECT_EQ(EvaluateBothWays(*condition), (Answers{false, true}));
}

TEST_F(GameStateConditionsTest, TheEditionAndMainMenuNeedAProject) {
    // The kit's owner is no project.
    for (const char* className : {"CIsCECondition", "CIsInMainMenuCondition", "CIsOpenedFromMainMenuCondition"}) {
        SCOPED_TRACE(className);
        const auto condition = MakeCondition(className);
        // Without a project the edition condition still reverses its false, while the two main
        // menu conditions answer false either way.
        const bool ce = std::string(className) == "CIsCECondition";
        EXPECT_EQ(EvaluateBothWays(*condition), (Answers{false, ce}));
    }

    // The project lives in a hierarchy of its own and becomes the owner of the scene's; the
    // conditions made in the scene reach it through that owner.
    const auto projectTree = CreateHierarchy(false, false);
    const auto project = DynamicCast<CProject>(projectTree->NewObject("project", "CProject", nullptr));
    ASSERT_TRUE(project);
    const auto scene = CreateHierarchy(false, false);
    scene->SetOwner(project);
    const auto ce = DynamicCast<CCondition>(scene->NewObject("CE", "CIsCECondition", nullptr));
    // A new project counts as the collector's edition until its is_ce property is cleared. The
    // same condition object answers both times, so it reads the flag at each evaluation.
    EXPECT_EQ(EvaluateBothWays(*ce), (Answers{true, false}));
    ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(false));
    EXPECT_EQ(EvaluateBothWays(*ce), (Answers{false, true}));
    // Neither in a main menu nor switched into one: false, and false reversed.
    for (const char* className : {"CIsInMainMenuCondition", "CIsOpenedFromMainMenuCondition"}) {
        SCOPED_TRACE(className);
        const auto condition = DynamicCast<CCondition>(scene->NewObject(className, className, nullptr));
        EXPECT_EQ(EvaluateBothWays(*condition), (Answers{false, false}));
    }
    scene->Clear();
    projectTree->Clear();
}

} // namespace
} // namespace game_state_conditions
} // namespace Velto::Test
