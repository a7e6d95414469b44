// The game's object library: one at a time, named "Game", gone with its last owner, and
// every class of its list known to the class registry once it exists.
#include "game/objects/game_objects_library.h"

#include "minigames/minigame_families.h"
#include "reflection/rtti_system.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

TEST(GameObjectsLibraryTest, OneLibraryNamedGameUntilItsLastOwnerLetsGo) {
    NullEngineCore core;
    std::shared_ptr<IObjectLibrary> library = GameObjectsLibrary::Create(&core);
    ASSERT_TRUE(library);
    EXPECT_STREQ(library->GetLibraryName(), "Game");
    EXPECT_FALSE(GameObjectsLibrary::Create(&core)) << "a second library while the first lives";
    EXPECT_EQ(GameObjectsLibrary::GetInstance(), library);
    EXPECT_EQ(GameObjectsLibrary::GetHost(), &core);

    // The core's list is the other owner.
    std::shared_ptr<IObjectLibrary> coreList = library;
    library.reset();
    EXPECT_EQ(GameObjectsLibrary::GetHost(), &core);
    coreList.reset();
    EXPECT_EQ(GameObjectsLibrary::GetHost(), nullptr);
    EXPECT_FALSE(GameObjectsLibrary::GetInstance());

    library = GameObjectsLibrary::Create(&core);
    EXPECT_TRUE(library) << "a new one once the old one is gone";
}

// The library's list in its order, the classes that the listed ones bring along among them:
// the evidence classes' after the evidence conditions' rows of the families.
TEST(GameObjectsLibraryTest, EveryListedClassIsKnownOnceTheLibraryExists) {
    const std::vector<std::string> classes = {
        "CAaa",
        "CMorvandelInventory",
        "CMosaic",
        "CEvidence",
        "CEvidencePin",
        "CEvidenceObject",
        "CDeduction",
        "CM2NonGPAShowAction",
        "CSetEvidenceBlockAction",
        "CAddEvidenceAction",
        "CDeductionPossibleCondition",
        "CIsEvidenceSetCondition",
        "CDedFinishedCondition",
        "CEvidCollectedCondition",
        "CPairMatchingMGConfig",
        "CPairMatchingMGElement",
        "CPairMatchingMinigame",
        "CPairMatchingMGReshuffleAction",
        "CTreeReliefMGBallHome",
        "CTreeReliefMGGap",
        "CTreeReliefMGWall",
        "CTreeReliefMGBall",
        "CTreeReliefMinigame",
        "CTreeReliefMGLabyrinth",
        "CGLPathpointM2",
        "CGearsLabyrinthGearM2",
        // Brought along by the gear.
        "CGearsLabyrinthGearM2ActivationSegment",
        "CGearsLabyrinthGearM2ConnectionData",
        "CGearsLabyrinthHandleM2",
        "CGearsLabyrinthMinigameM2",
        "CLabyrinthMinigame",
        "CLabyrinthMGToken",
        // Brought along by the evidence classes.
        "CMinorDeduction",
        "CMoveDeductionAction",
        "CIsEvidencePicked",
        "CMosaicCircleWidget",
        "CMorvandel2CheatedItemBox",
        "CM2DialogList",
        "CM2DialogOption",
        "CM2DialogListHintHook",
        "CCharcoalTarget",
        "CCharcoal",
        "CCharcoalSubRegion",
        "CCharcoalTargetHintHook",
        "CRopeObject",
        "CRopeHintHook",
        "CBookPassiveElement",
    };
    // As the program does: the families, built above the library, add their rows first
    // (twice changes nothing).
    RegisterMinigameFamilyClasses();
    RegisterMinigameFamilyClasses();
    NullEngineCore core;
    const std::shared_ptr<IObjectLibrary> library = GameObjectsLibrary::Create(&core);
    ASSERT_TRUE(library);
    for (const std::string& name : classes)
        EXPECT_TRUE(FindClass(name)) << name;
    EXPECT_EQ(GameObjectsLibrary::GetRowNames(), classes) << "the rows in the library's order";
    EXPECT_EQ(FindClass("CMorvandelInventory")->GetBaseClass(), FindClass("CInventory"));
}

} // namespace
} // namespace Velto::Test
