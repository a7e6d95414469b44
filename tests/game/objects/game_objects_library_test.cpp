// The game's object library: one at a time, named "Game", gone with its last owner, and
// every class of its list known to the class registry once it exists.
#include "game/objects/game_objects_library.h"

#include "game/deduction/deduction_classes.h"
#include "reflection/rtti_system.h"
#include "support/null_engine_core.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The library's list in its order; classes that other work builds are marked so, and each
// gets its check when it lands.
TEST(GameObjectsLibraryTest, EveryListedClassIsKnownOnceTheLibraryExists) {
    enum Where { Here, Elsewhere };
    const struct {
        const char* name;
        Where where;
    } classes[] = {
        {"CAaa", Here},
        {"CMorvandelInventory", Elsewhere},
        {"CMosaic", Here},
        {"CEvidence", Here},
        {"CEvidencePin", Here},
        {"CEvidenceObject", Here},
        {"CDeduction", Here},
        {"CM2NonGPAShowAction", Here},
        {"CSetEvidenceBlockAction", Here},
        {"CAddEvidenceAction", Here},
        {"CDeductionPossibleCondition", Here},
        {"CIsEvidenceSetCondition", Here},
        {"CDedFinishedCondition", Here},
        {"CEvidCollectedCondition", Here},
        // Brought along by the evidence classes.
        {"CMinorDeduction", Here},
        {"CMoveDeductionAction", Here},
        {"CIsEvidencePicked", Here},
        {"CMosaicCircleWidget", Here},
        {"CPairMatchingMGConfig", Elsewhere},
        {"CPairMatchingMGElement", Elsewhere},
        {"CPairMatchingMinigame", Elsewhere},
        {"CPairMatchingMGReshuffleAction", Elsewhere},
        {"CTreeReliefMGBallHome", Elsewhere},
        {"CTreeReliefMGGap", Elsewhere},
        {"CTreeReliefMGWall", Elsewhere},
        {"CTreeReliefMGBall", Elsewhere},
        {"CTreeReliefMinigame", Elsewhere},
        {"CTreeReliefMGLabyrinth", Elsewhere},
        {"CGLPathpointM2", Elsewhere},
        {"CGearsLabyrinthGearM2", Elsewhere},
        {"CGearsLabyrinthHandleM2", Elsewhere},
        {"CGearsLabyrinthMinigameM2", Elsewhere},
        {"CLabyrinthMinigame", Elsewhere},
        {"CLabyrinthMGToken", Elsewhere},
        {"CMorvandel2CheatedItemBox", Here},
        {"CM2DialogList", Here},
        {"CM2DialogOption", Here},
        {"CM2DialogListHintHook", Here},
        {"CCharcoalTarget", Here},
        {"CCharcoal", Here},
        {"CCharcoalSubRegion", Here},
        {"CCharcoalTargetHintHook", Here},
        {"CRopeObject", Here},
        {"CRopeHintHook", Here},
        {"CBookPassiveElement", Here},
    };
    // As the program does: the evidence classes, built above the library, add their rows
    // first (twice changes nothing).
    RegisterDeductionClasses();
    RegisterDeductionClasses();
    NullEngineCore core;
    const std::shared_ptr<IObjectLibrary> library = GameObjectsLibrary::Create(&core);
    ASSERT_TRUE(library);
    std::vector<std::string> listed;
    for (const auto& c : classes) {
        if (c.where == Elsewhere)
            continue;
        listed.push_back(c.name);
        const std::shared_ptr<CClassTypeInfo> found = FindClass(c.name);
        ASSERT_TRUE(found) << c.name;
    }
    // Families built elsewhere add their rows once any test of this binary registered them,
    // so only this list's own rows are compared, in order.
    std::vector<std::string> ownRows;
    for (const std::string& row : GameObjectsLibrary::GetRowNames())
        if (std::find(listed.begin(), listed.end(), row) != listed.end())
            ownRows.push_back(row);
    EXPECT_EQ(ownRows, listed) << "the rows in the library's order";
}

} // namespace
} // namespace Velto::Test
