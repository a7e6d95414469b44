// The demo's players as the first start meets them, through the real input road on a fresh
// data folder: after the splash the menu asks a name that cannot be cancelled; "Tester" typed
// and Enter makes Profile_01.prf and the menu reads "Player: Tester". The "Profile" button
// lists the players: New asks another name ("Second"), a first click on "Tester" selects it
// and a second plays as it, and "Second" goes through the delete question. A frame of the
// list equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes it).
#include "support/demo_game.h"
#include "support/golden_checks.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/create_new_profile_dialog.h"
#include "game/dialogs/profile_dialog.h"
#include "game/dialogs/question_delete_profile_dialog.h"
#include "game/profiles/profile_manager.h"
#include "io/png_decoder.h"
#include "platform/win32/window_hooks.h"
#include "widgets/edit_box.h"
#include "widgets/label.h"
#include "widgets/panel.h"

namespace Velto::Test {
namespace {

class DemoProfilesTest : public DemoGame {
protected:
    std::string MenuPlayer() const {
        const auto prefix = Find<CLabel>("Scene.Player");
        const auto name = Find<CLabel>("Scene.Player name");
        return prefix && name ? prefix->ResolveText() + " " + name->ResolveText() : std::string("-");
    }
    std::string ActiveName() const {
        const std::shared_ptr<CProfileManager> manager = GetProfileManager();
        const std::shared_ptr<CProfile> active = manager ? manager->GetActiveProfile() : nullptr;
        return active ? active->GetName() : std::string("-");
    }
    std::filesystem::path ProfileFolder() const {
        return std::filesystem::path(dir_.File("data")) / "Velto" / "Velto Demo" / "SE" / "profile";
    }
    // The list open and shown, from the menu's button.
    std::shared_ptr<CProfileDialog> OpenTheList() {
        Click(136, 300);
        return OpenedDialog<CProfileDialog>("Profile dialog");
    }
    // The row's middle on the screen: the dialog at (292, 164), rows of 40 every 44 from 50.
    static int RowY(int row) { return 164 + 50 + 44 * row + 20; }
};

TEST_F(DemoProfilesTest, TheFirstStartAsksANameAndTheListCreatesChoosesAndDeletesPlayers) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame)
        Click(700, 500);
    ASSERT_EQ(Current(), "DMainMenu");

    // The first start: the name is asked, and neither Cancel nor Escape gets past it.
    ASSERT_TRUE(FramesUntil([&] { return std::dynamic_pointer_cast<CCreateNewProfileDialog>(TopDialog()) != nullptr; }));
    const auto ask = OpenedDialog<CCreateNewProfileDialog>("New profile dialog");
    ASSERT_TRUE(ask);
    const auto box = Find<CEditBox>("Scene.New profile dialog.Name");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetText(), "Player");
    const auto cancel = Find<CWidget>("Scene.New profile dialog.Cancel");
    ASSERT_TRUE(cancel);
    EXPECT_FALSE(cancel->IsEnabled());
    Click(292 + 240 + 80, 264 + 160 + 28);
    Key(VK_ESCAPE);
    Frames(4);
    EXPECT_EQ(TopDialog(), ask);
    EXPECT_FALSE(std::filesystem::exists(ProfileFolder() / "Profile_01.prf"));

    // The first typed character replaces the offered name.
    Type("Tester");
    EXPECT_EQ(box->GetText(), "Tester");
    Key(VK_RETURN);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 20));
    EXPECT_EQ(ActiveName(), "Tester");
    EXPECT_TRUE(std::filesystem::exists(ProfileFolder() / "Profile_01.prf"));
    EXPECT_EQ(MenuPlayer(), "Player: Tester");

    // New from the list asks again, now with a Cancel that works; "Second" becomes active.
    std::shared_ptr<CProfileDialog> list = OpenTheList();
    ASSERT_TRUE(list);
    const auto name1 = Find<CLabel>("Scene.Profile dialog.Name 1");
    const auto name3 = Find<CLabel>("Scene.Profile dialog.Name 3");
    ASSERT_TRUE(name1 && name3);
    EXPECT_EQ(name1->GetText(), "Tester");
    EXPECT_EQ(name3->GetText(), "");
    Click(292 + 20 + 63, 164 + 286 + 25);
    ASSERT_TRUE(FramesUntil([&] { return OpenedDialog<CCreateNewProfileDialog>() != nullptr; }, 20));
    EXPECT_TRUE(cancel->IsEnabled());
    EXPECT_EQ(box->GetText(), "Player");
    Type("Second");
    Key(VK_RETURN);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 20));
    EXPECT_EQ(ActiveName(), "Second");
    EXPECT_EQ(MenuPlayer(), "Player: Second");
    EXPECT_TRUE(std::filesystem::exists(ProfileFolder() / "Profile_02.prf"));

    // The newest first, then three empty rows; the selection marks the active "Second".
    list = OpenTheList();
    ASSERT_TRUE(list);
    EXPECT_EQ(name1->GetText(), "Second");
    EXPECT_EQ(Find<CLabel>("Scene.Profile dialog.Name 2")->GetText(), "Tester");
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    MoveTo(1000, 20);
    Frame();
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/main_menu_profiles_1024x768.png"), dir_.File("frame.rgba"),
                      "the list of players", 3);
    // The selection's own picture beside the active name, above the dimmed menu.
    // As ImageMagick reads it.
    const SPicture option = ReadPicture(dir_.File("Game/pictures/dialog_option.png"), dir_.File("option.rgba"));
    ASSERT_EQ(option.width, 400);
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(PixelOf(frame, 292 + 20 + 12, RowY(0))[channel], option.At(12, 20)[channel], 3)
            << "channel " << channel;
    // An empty row takes no click: the selection stays.
    Click(512, RowY(3));
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    EXPECT_EQ(TopDialog(), list);
    // A first click on "Tester" selects it and the panel moves there; a second plays as it.
    Click(512, RowY(1));
    EXPECT_EQ(list->GetSelectedIndex(), 1);
    const auto selection = Find<CPanel>("Scene.Profile dialog.Selection");
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->GetPositionAbsolute().y, Find<CLabel>("Scene.Profile dialog.Name 2")->GetPositionAbsolute().y);
    EXPECT_EQ(ActiveName(), "Second");
    Click(512, RowY(1));
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 20));
    EXPECT_EQ(ActiveName(), "Tester");
    EXPECT_EQ(MenuPlayer(), "Player: Tester");

    // "Second" selected and deleted through the question, which names it; the list stays.
    list = OpenTheList();
    ASSERT_TRUE(list);
    Click(512, RowY(0));
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    Click(292 + 157 + 63, 164 + 286 + 25);
    ASSERT_TRUE(FramesUntil([&] { return OpenedDialog<CQuestionDeleteProfileDialog>() != nullptr; }, 20));
    const auto question = Find<CLabel>("Scene.Delete question.Question");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetText(), "Delete Second?");
    Click(292 + 40 + 80, 264 + 160 + 28);
    ASSERT_TRUE(FramesUntil([&] { return TopDialog() == list && !list->IsFading(); }, 20));
    EXPECT_EQ(GetProfileManager()->GetProfileCount(), 1);
    EXPECT_EQ(name1->GetText(), "Tester");
    EXPECT_EQ(Find<CLabel>("Scene.Profile dialog.Name 2")->GetText(), "");
    EXPECT_FALSE(std::filesystem::exists(ProfileFolder() / "Profile_02.prf"));
    EXPECT_EQ(ActiveName(), "Tester");
    Key(VK_ESCAPE);
    ASSERT_TRUE(FramesUntil([&] { return !TopDialog(); }, 20));

    // The next start knows the player and asks nothing.
    ASSERT_TRUE(Restart());
    for (int frame = 0; frame < 200 && Current() == "DSplash"; ++frame)
        Click(700, 500);
    ASSERT_EQ(Current(), "DMainMenu");
    Settle();
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(ActiveName(), "Tester");
    EXPECT_EQ(MenuPlayer(), "Player: Tester");
}

} // namespace
} // namespace Velto::Test
