// The diary's objectives in the demo, played through: the garden's first visit unlocks "Open
// the garden door" and the announcing label names it; the lamp and the door, clicked, complete
// it; after a restart the game's "Save_01.kyv" brings the entry back, completed; and the
// hall's chest announces the key's objective, which the key it gives completes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generator.h"
#include "game/project/project.h"
#include "support/demo_game.h"
#include "support/test_support.h"
#include "widgets/label.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

class DemoDiaryObjectivesTest : public Velto::Test::DemoGame {
protected:
    std::shared_ptr<CDiaryPageGenerator> Generator() const {
        return Find<CDiaryPageGenerator>("HUDScene.Diary.Objectives.Diary objectives");
    }
    // Each entry as "<objective> <state>".
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        if (const auto generator = Generator()) {
            for (const auto& entry : generator->GetEntries()) {
                const auto objective = entry->GetObjective();
                entries.push_back(objective ? objective->GetName() + " " + std::to_string(objective->GetState())
                                            : "(gone)");
            }
        }
        return entries;
    }
    std::string Announcement() const {
        const auto label = Find<CLabel>("HUDScene.Game objective.Added objective");
        return label ? label->GetText() : "(no label)";
    }
    bool HasSave() const {
        for (const auto& entry : fs::recursive_directory_iterator(dir_.File("data")))
            if (entry.path().filename() == "Save_01.kyv")
                return true;
        return false;
    }
};

TEST_F(DemoDiaryObjectivesTest, TheGardenDoorsObjectiveIsAnnouncedCompletedAndRestoredFromTheSave) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    ASSERT_TRUE(Generator());
    EXPECT_EQ(Entries(), std::vector<std::string>{"Garden door 1"});
    EXPECT_EQ(Announcement(), "New objective: Open the garden door");
    // The announcement stands in the HUD along the top edge while the diary is closed, for four
    // seconds: then it fades, so that it never stays over the place or the achievement banner.
    EXPECT_TRUE(Shown("HUDScene.Game objective.Added objective"));
    const auto announcement = Find<CLabel>("HUDScene.Game objective.Added objective");
    ASSERT_TRUE(announcement);
    EXPECT_GT(announcement->GetColor().a, 0.9f) << "shown at once";
    Frames(20);
    EXPECT_GT(announcement->GetColor().a, 0.9f) << "still there a second later";
    Frames(80);
    EXPECT_LT(announcement->GetColor().a, 0.01f) << "gone after four seconds and a half";
    EXPECT_EQ(Announcement(), "New objective: Open the garden door") << "the text stays for the diary";
    const auto entry = Generator()->GetEntries().front();
    EXPECT_EQ(entry->GetTitleText(), "OBJ_GARDEN_DOOR");
    EXPECT_EQ(Generator()->GetPageCount(), 1);

    // The locked door leaves it open; lit, the door opens and completes it.
    Click(700, 490);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Garden door 1"});
    Click(332, 568);
    Click(700, 490);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Garden door 2"});
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Garden door 2"}) << "the HUD goes along";

    Stop();
    ASSERT_TRUE(HasSave());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PastTheSplash()) << Current();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; })) << Current();
    Settle();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Garden door 2"});
    EXPECT_EQ(Announcement(), "New objective: Open the garden door");
    ASSERT_TRUE(Generator());
    EXPECT_EQ(Generator()->GetPageCount(), 1) << "laid out again on load";

    // The hall's chest names the key's objective, and the key it gives completes it.
    Click(200, 610);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Key 2", "Garden door 2"}));
    EXPECT_EQ(Announcement(), "New objective: Find the key");
}

} // namespace
} // namespace Velto
