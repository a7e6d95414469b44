// The finished-game action over the mini project, the edition suffixes, and the project
// classes known by name before any project loads.
#include "game/project/player_finished_game_action.h"

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_zoom_fixture.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "scripting/edition_suffix.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;

// Fixture with everything the action touches: an active profile, the action loaded from a map
// file, the main game as current content, and one save file for each of two contents. A test runs
// Execute and then looks at the profile, the content and the disk.
class PlayerFinishedGameTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        manager = std::make_shared<CProfileManager>();
        // The lambda captures a local copy, so it holds the manager itself and does not depend on
        // the fixture's this pointer.
        const std::shared_ptr<CProfileManager> held = manager;
        // Set before the base SetUp, so that the services started there use this manager and the
        // test can reach the same one.
        mini.Creators().profileManager.create = [held](const SServiceContext&) { return held; };
        ProjectZoomFixture::SetUp();
        folder = mini.Folder().Program() + "profile/";
        fs::create_directories(folder);
        // The folder is set before the profile is created, so that nothing about the profile goes
        // to another place.
        manager->SetProfileFolder(folder);
        // The tests count on the new profile becoming the active one: the action is not told which
        // profile to use, yet its unlocks are read from this one.
        profile = manager->CreateProfile("Ann");
        ASSERT_TRUE(profile);
        const auto hierarchy = LoadFile("end.kyvemap", {"Finish:CPlayerFinishedGameAction"});
        ASSERT_EQ(hierarchy->GetRoot()->GetChildren().size(), 1u);
        // A plain pointer that does not own the action. The loaded hierarchy has to outlive the
        // local variable above for it to stay valid.
        action = dynamic_cast<CPlayerFinishedGameAction*>(hierarchy->GetRoot()->GetChildren()[0]);
        ASSERT_TRUE(action);
        project->SetCurrentGameContent(mainGame);
        // The two names differ in their prefix, which lets a test tell whose save was deleted. The
        // text inside does not matter, as the tests look at whether the files exist.
        Velto::Test::WriteFileBytes(folder + "Save_01.kyv", "a save");
        Velto::Test::WriteFileBytes(folder + "SaveCE_01.kyv", "the bonus chapter's save");
    }

    std::shared_ptr<CProfileManager> manager;
    std::string folder;
    std::shared_ptr<CProfile> profile;
    CPlayerFinishedGameAction* action = nullptr;
};

TEST_F(PlayerFinishedGameTest, WithBothOptionsOffTheContentIsFinishedAndOnlyItsSaveGoes) {
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(mainGame->IsFinished());
    EXPECT_FALSE(fs::exists(folder + "Save_01.kyv"));
    EXPECT_TRUE(fs::exists(folder + "SaveCE_01.kyv"));
    EXPECT_FALSE(profile->IsCEContentEnabled());
    EXPECT_FALSE(profile->IsExtrasEnabled());
    // Nothing left to delete: the action answers so.
    EXPECT_FALSE(action->Execute());
}

TEST_F(PlayerFinishedGameTest, TheOptionsUnlockTheBonusChapterAndTheExtras) {
    // Set through the named properties, as an editor or a map file would, so the names and their
    // link to the fields are covered too. The next test writes a field directly.
    ASSERT_TRUE(action->FindProperty("Enable CE Content", "")->SetBool(true));
    ASSERT_TRUE(action->FindProperty("Enable Extras", "")->SetBool(true));
    EXPECT_TRUE(action->Execute());
    EXPECT_TRUE(profile->IsCEContentEnabled());
    EXPECT_TRUE(profile->IsExtrasEnabled());
}

TEST_F(PlayerFinishedGameTest, WithoutAProfileOrAContentTheActionFails) {
    action->enableCEContent = true;
    project->SetCurrentGameContent(nullptr);
    // The unlocks are made before the content is looked for.
    EXPECT_FALSE(action->Execute());
    EXPECT_TRUE(profile->IsCEContentEnabled());
    // Without a current content there is no save to pick, so the file stays although the unlock
    // above was made.
    EXPECT_TRUE(fs::exists(folder + "Save_01.kyv"));
    EXPECT_FALSE(mainGame->IsFinished());

    // Second half: the content is back and the profile is missing instead.
    project->SetCurrentGameContent(mainGame);
    ASSERT_TRUE(manager->DeleteProfile(profile));
    ASSERT_FALSE(manager->GetActiveProfile());
    EXPECT_FALSE(action->Execute());
    // The content stays unfinished as well, so a missing profile stops the action before it marks
    // anything.
    EXPECT_FALSE(mainGame->IsFinished());
}

TEST(EditionSuffix, EachContentHasItsSuffixAndOthersNone) {
    // Indexes 3 and -1 lie just outside the known range 0 to 2 on either side and must give an
    // empty text, not read past a table.
    const struct {
        int index;
        const char* suffix;
    } cases[] = {{0, "_SE"}, {1, "_CE"}, {2, "_Extras"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetEditionSuffix(c.index), c.suffix) << c.index;
    }
    // One text for the program's life.
    EXPECT_EQ(&GetEditionSuffix(1), &GetEditionSuffix(1));
}

// Walks a table of names and checks, for each class, the lookup by name, the base class, the flags
// and that an object can be made from it. A new project class needs a row here to be covered.
TEST(ProjectClassTable, EveryProjectClassIsKnownByNameWithItsBaseAndFlags) {
    // Both sets of classes are registered before InitAllTypes runs, so that it sees them and can
    // link each class to its base.
    RegisterHierarchyClasses();
    RegisterGameClasses();
    // Flags are written in decimal and are sums of bits: 10 is 8 + 2, and 26 is 16 + 8 + 2.
    const struct {
        const char* name;
        const char* base;
        std::uint32_t flags;
    } cases[] = {
        {"CProject_Dashboard", "CProject_Hierarchy", 2},
        {"CProject_Achievements", "CProject_Hierarchy", 2},
        {"CProject_CutScene", "CProject_Hierarchy", 2},
        {"CProject_CutSceneWorkingThread", "CProject_CutScene", 2},
        {"CProject_CustomMap", "CProject_Hierarchy", 2},
        {"CProject_GameContent", "CProject_Group", 2},
        {"CProject_Group", "CHierarchyObject", 2},
        {"CProject_Hierarchy", "CHierarchyObject", 2},
        {"CProject_HOGame", "CProject_Hierarchy", 2},
        {"CProject_Location", "CProject_Hierarchy", 2},
        {"CProject_Items", "CProject_Hierarchy", 2},
        {"CProject_MiniGame", "CProject_Hierarchy", 2},
        {"CProject", "CHierarchyRoot", 26},
        {"CProject_Diary", "CProject_Hierarchy", 2},
        {"CProject_Zoom", "CProject_Hierarchy", 2},
        {"CProject_InGameMenu", "CProject_Hierarchy", 2},
        {"CProject_HUD", "CProject_Hierarchy", 2},
        {"CProject_ResourcesRoot", "CHierarchyRoot", 26},
        {"CProject_Resources", "CHierarchyObject", 10},
        {"CProject_TextureResources", "CProject_Resources", 10},
        {"CProject_TextureResourcesUsed", "CProject_Resources", 10},
        {"CProject_TextureResourcesUnused", "CProject_Resources", 10},
        {"CProject_Resource", "CHierarchyObject", 10},
        {"CProject_FontResource", "CProject_Resource", 10},
        {"CProject_SoundResource", "CProject_Resource", 10},
        {"CProject_VideoResource", "CProject_Resource", 10},
        {"CProject_TextureResource", "CProject_Resource", 10},
        {"CProject_LocalizedTextResource", "CProject_Resource", 10},
        {"CPlatformGroupBinding", "CHierarchyObject", 10},
        {"CProject_PortingSettings", "CHierarchyObject", 10},
        {"CProject_StrategyGuide", "CProject_CutScene", 2},
        {"CProject_Extras", "CProject_Hierarchy", 2},
        {"CProject_Dialogs", "CProject_Hierarchy", 2},
        {"CProject_Templates", "CProject_Hierarchy", 2},
        {"CProject_TapSettings", "CHierarchyObject", 2},
        {"CProject_Settings", "CHierarchyObject", 2},
        {"CProject_StartupMap", "CProject_Hierarchy", 2},
        {"CPlayerFinishedGameAction", "CActionLogic", 0},
    };
    // Known by name once the types are set up at start, before any project loads. Objects
    // are made for an engine core.
    CKyve core{nullptr, false};
    // The global pointer refers to a local object, so it has to be cleared again before the test
    // returns.
    SetEngineCore(&core);
    ASSERT_TRUE(InitAllTypes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.name);
        // An assert and not an expect, since the lines below dereference the pointer.
        ASSERT_TRUE(info);
        ASSERT_TRUE(info->GetBaseType());
        EXPECT_EQ(info->GetBaseType()->GetName(), c.base);
        // The kClassFieldsMarked bit may be set on top of a class's own flags, so it is masked out
        // before the comparison.
        EXPECT_EQ(info->GetClassFlags() & ~std::uint32_t{kClassFieldsMarked}, c.flags);
        const std::shared_ptr<CRttiClass> object = info->CreateInstance(KYVE_GUID{}, "made");
        ASSERT_TRUE(object);
        // The object's own answer is compared with the name it was looked up by, which catches a
        // class registered under the name of another.
        EXPECT_EQ(object->GetClassName(), c.name);
    }
    SetEngineCore(nullptr);
}

} // namespace
} // namespace Velto::Test
