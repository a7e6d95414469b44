// The mechanics-sound table: names registered into its "Mechanics Sounds" group, entries
// played by their exact name through the sound manager (the second play of an entry plays
// its earlier sound again), the first table to join a hierarchy as the project's table, and
// the project and hierarchy objects reaching it.
#include "game/project/mechanics_sound.h"

#include "game/project/project.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Fixture run for each hierarchy kind listed at the end. The recording manager writes into the
// kit's log, so a test plays something and then compares TakeLog with the exact calls it expects.
class MechanicsSoundTest : public GameKitByKind {
protected:
    void SetUp() override {
        GameKitByKind::SetUp();
        // Plays go through this core pointer, which is why a test can reset it to get the case
        // without a manager.
        core.soundManager = sound;
    }
    void TearDown() override {
        GameKitByKind::TearDown();
        core.soundManager.reset();
    }

    // Adds an entry with its file already set, which RegisterSound does not do. The group is made
    // on the first call for a table and found again on later calls, so entries of one table share
    // one group.
    std::shared_ptr<CMechanicsSound> Entry(const std::shared_ptr<CProject_MechanicsSounds>& table,
                                           const std::string& name, const std::string& file) {
        std::shared_ptr<CHierarchyObject> group = table->FindChild("Mechanics Sounds");
        if (!group)
            group = Make<CHierarchyObject>("Mechanics Sounds", table);
        auto entry = Make<CMechanicsSound>(name, group);
        entry->soundFile = file;
        return entry;
    }

    std::shared_ptr<RecordingSoundManager> sound = std::make_shared<RecordingSoundManager>(log);
};

TEST_P(MechanicsSoundTest, RegisteringCreatesTheGroupAndOneEntryPerName) {
    const auto table = Make<CProject_MechanicsSounds>("Mechanics");
    // Making the table is enough to make it the current one; the free RegisterMechanicsSound call
    // further down depends on that.
    ASSERT_EQ(GetMechanicsSounds(), table);
    table->RegisterSound("Close_up");
    const std::shared_ptr<CHierarchyObject> group = table->FindChild("Mechanics Sounds");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetClassName(), "CGroup");
    EXPECT_TRUE(group->IsHidden()) << "flag bit 0x2";
    ASSERT_EQ(group->GetChildCount(), 1u);
    const auto entry = DynamicCast<CMechanicsSound>(group->GetChild(0));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetName(), "Close_up");
    EXPECT_TRUE(entry->soundFile.empty());
    table->RegisterSound("Close_up");
    // Both levels are counted, because a repeated name could show up as a second group in the
    // table or as a second entry in the group.
    EXPECT_EQ(table->GetChildCount(), 1u);
    EXPECT_EQ(group->GetChildCount(), 1u) << "a registered name creates nothing";
    RegisterMechanicsSound("Item_Finding");
    EXPECT_EQ(group->GetChildCount(), 2u);
    EXPECT_TRUE(TakeLog().empty()) << "registering plays nothing";
}

TEST_P(MechanicsSoundTest, PlayMatchesTheExactNameOnly) {
    const auto table = Make<CProject_MechanicsSounds>("Mechanics");
    Entry(table, "Close_up", "close_up.wav");
    Entry(table, "Broken", "broken.wav");
    // Siblings named after the group belong to it too; other classes are skipped.
    Make<CHierarchyObject>("Mechanics Sounds_Item_Finding", table);
    // This entry sits directly in the table, beside the group, and is found because its name
    // starts with the group's name.
    auto sibling = Make<CMechanicsSound>("Mechanics Sounds_extra", table);
    sibling->soundFile = "extra.snd";
    // Files listed here fail to play: the attempt is still logged, but Play answers false.
    sound->missing = {"broken.wav"};
    // The rows share one table and their order matters. The first play of "Close_up" logs "play
    // file", the second finds the earlier sound and logs "play again". A different case or a
    // trailing space finds no entry, so nothing is logged. A .snd file is logged as a script.
    const struct {
        const char* name;
        bool answer;
        GameKitLog expected;
    } cases[] = {
        {"Close_up", true, {"play file close_up.wav"}},
        {"Close_up", true, {"play again close_up.wav"}},
        {"close_up", false, {}},
        {"Close_up ", false, {}},
        {"Broken", false, {"play file broken.wav"}},
        {"Mechanics Sounds_Item_Finding", false, {}},
        {"Mechanics Sounds_extra", true, {"play script extra.snd"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(table->Play(row.name), row.answer);
        EXPECT_EQ(TakeLog(), row.expected);
    }
    core.soundManager.reset();
    EXPECT_FALSE(table->Play("Close_up")) << "no sound manager";
    EXPECT_TRUE(TakeLog().empty());
}

TEST_P(MechanicsSoundTest, TheFirstTableToJoinAHierarchyWins) {
    EXPECT_FALSE(GetMechanicsSounds());
    EXPECT_FALSE(PlayMechanicsSound("Close_up")) << "no table";
    // With no table to take the name, this call has nothing more to do than return.
    RegisterMechanicsSound("Close_up");
    auto first = Make<CProject_MechanicsSounds>("First");
    const auto second = Make<CProject_MechanicsSounds>("Second");
    Entry(first, "Close_up", "first.wav");
    Entry(second, "Close_up", "second.wav");
    EXPECT_EQ(GetMechanicsSounds(), first);
    EXPECT_TRUE(PlayMechanicsSound("Close_up"));
    EXPECT_EQ(TakeLog(), (GameKitLog{"play file first.wav"}));
    // The object is deleted from the hierarchy and the local pointer dropped, so the test itself
    // keeps no reference to the first table when the current one is asked for.
    hierarchy->DeleteObjectByGuid(first->GetGuid());
    first.reset();
    EXPECT_FALSE(GetMechanicsSounds()) << "a table that joined while the first lived is not promoted";
    // The second table is still in the hierarchy here, yet the third one is chosen: the place is
    // filled when a table joins, not by a search.
    const auto third = Make<CProject_MechanicsSounds>("Third");
    EXPECT_EQ(GetMechanicsSounds(), third) << "the next table to join takes the empty place";
}

TEST_P(MechanicsSoundTest, TheProjectAndItsObjectsReachTheTable) {
    // The project is made straight from its class info, outside the kit's hierarchy, and is asked
    // before a table exists.
    auto project = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->PlayMechanicsSound("Close_up")) << "no table";
    const auto table = Make<CProject_MechanicsSounds>("Mechanics");
    Entry(table, "Close_up", "close_up.wav");
    hierarchy->SetOwner(project);
    const auto button = Make<CHierarchyObject>("Button");
    EXPECT_TRUE(button->PlayNamedSound("Close_up"));
    button->RegisterMechanicsSound("Inventory_up");
    EXPECT_TRUE(table->FindChild("Mechanics Sounds")->FindChild("Inventory_up"));
    // The name was registered without a file, so Play answers false. The log check below covers
    // both plays and shows one call, so this one did not reach the sound manager.
    EXPECT_FALSE(project->PlayMechanicsSound("Inventory_up")) << "an entry without a file plays nothing";
    EXPECT_EQ(TakeLog(), (GameKitLog{"play file close_up.wav"}));
    // Gives the hierarchy its usual owner back, as the project belongs to this test.
    hierarchy->SetOwner(owner);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MechanicsSoundTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

} // namespace
} // namespace Velto::Test
