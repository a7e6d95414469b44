// The demo's extras pages as the player meets them, clicks and keys through the real input
// road: the home page's Gallery button opens the gallery of chapter cards, the second card its
// page with its caption fitted between two marks, Escape goes back to the gallery and then to
// the home page; the Sketches button shows only when the test's copy of game.json sets
// "show_sketches", and the bonus card of the full edition never shows. Frames of the gallery
// and of the card page equal reviewed goldens in tests/data/demo (VELTO_WRITE_GOLDENS=1
// writes them).
#include "support/demo_game.h"
#include "support/golden_checks.h"

#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/dialogs/minigame_description_label.h"
#include "io/png_decoder.h"
#include "platform/win32/window_hooks.h"
#include "widgets/button.h"

namespace Velto::Test {
namespace {

class DemoExtrasPagesTest : public DemoGame {
protected:
    std::shared_ptr<CExtrasPage> Page(const std::string& name) const { return Find<CExtrasPage>("Scene.Pages." + name); }
    std::shared_ptr<CExtrasPage> Active() const {
        const auto container = Find<CExtrasPageContainer>("Scene.Pages");
        return container ? container->GetActivePage() : nullptr;
    }
    std::string ActiveName() const { return Active() ? Active()->GetName() : std::string("-"); }
    bool SketchesShown() const { return Shown("Scene.Pages.Home.Sketches filter.Sketches button"); }
};

TEST_F(DemoExtrasPagesTest, TheGalleryItsCardsAndEscapeLeadThroughThePages) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras()) << Current();
    EXPECT_EQ(ActiveName(), "Home");
    EXPECT_TRUE(Shown("Scene.Pages.Home.Gallery button"));
    EXPECT_FALSE(SketchesShown()) << "game.json has no \"show_sketches\"";

    Click(402, 648);
    Settle();
    ASSERT_EQ(ActiveName(), "Gallery page");
    EXPECT_EQ(Page("Home")->GetPageState(), CExtrasPage::kChildOnTop);
    EXPECT_FALSE(Shown("Scene.Pages.Gallery page.Bonus filter.Bonus chapter card")) << "the standard edition";
    MoveTo(1000, 20);
    const SFrame gallery = ReadBack();
    ExpectGoldenFrame(gallery, DataFile("demo/extras_gallery_1024x768.png"), dir_.File("gallery.rgba"), "the gallery", 3);
    // The first two chapters' cards side by side from (232, 120), 210 apart, as ImageMagick
    // reads their pictures.
    for (const auto& [name, left] : {std::pair{"chapter_1", 232}, std::pair{"chapter_2", 442}}) {
        const SPicture cardPicture =
            ReadPicture(dir_.File(std::string("Game/pictures/") + name + ".png"), dir_.File("card_picture.rgba"));
        ASSERT_EQ(cardPicture.width, 140) << name;
        EXPECT_GE(OpaqueShareShown(gallery, cardPicture, left, 120), 0.9f) << name;
    }

    // The second card's page: the card's picture as drawn, and its caption between the marks.
    Click(512, 225);
    Settle();
    ASSERT_EQ(ActiveName(), "Chapter 2 page");
    const auto caption = Find<CMinigameDescriptionLabel>("Scene.Pages.Chapter 2 page.Description");
    ASSERT_TRUE(caption);
    EXPECT_FLOAT_EQ(caption->CHierarchyObject2D::GetWidth(), 480.0f);
    EXPECT_FLOAT_EQ(caption->GetPosition().x, 220.0f);
    MoveTo(1000, 20);
    const SFrame card = ReadBack();
    ExpectGoldenFrame(card, DataFile("demo/extras_card_1024x768.png"), dir_.File("card.rgba"), "the card page", 3);
    // The card's picture as ImageMagick reads it, at its place on the page.
    const SPicture picture = ReadPicture(dir_.File("Game/pictures/chapter_2.png"), dir_.File("chapter_2.rgba"));
    ASSERT_EQ(picture.width, 140);
    for (const auto& [x, y] : {std::pair{70, 100}, std::pair{20, 190}}) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(PixelOf(card, 132 + 40 + x, 60 + 40 + y)[channel], picture.At(x, y)[channel], 3)
                << x << "," << y << " channel " << channel;
    }
    EXPECT_GE(OpaqueShareShown(card, picture, 132 + 40, 60 + 40), 0.9f);

    // Escape: the gallery again, then the home page; the extras stay current.
    Key(VK_ESCAPE);
    Settle();
    EXPECT_EQ(ActiveName(), "Gallery page");
    EXPECT_EQ(Page("Chapter 2 page")->GetPageState(), CExtrasPage::kHidden);
    Key(VK_ESCAPE);
    Settle();
    EXPECT_EQ(ActiveName(), "Home");
    EXPECT_EQ(Page("Home")->GetPageState(), CExtrasPage::kShown);
    EXPECT_EQ(Current(), "DExtras");
    // At the home page there is no way back: the request passes on, and nothing here takes it.
    EXPECT_FALSE(FindBackTarget(project_->GetCurrentScene()));
    Key(VK_ESCAPE);
    Settle();
    EXPECT_EQ(ActiveName(), "Home");
    EXPECT_EQ(Page("Home")->GetPageState(), CExtrasPage::kShown);
    EXPECT_FALSE(TopDialog());
    EXPECT_EQ(Current(), "DExtras");
}

TEST_F(DemoExtrasPagesTest, TheSketchesButtonShowsWhenGameJsonSetsItsValue) {
    ASSERT_EQ(RunTool("python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); d['show_sketches']='1'; "
                      "json.dump(d, open(sys.argv[1], 'w'))\" '" + dir_.File("game.json") + "'"),
              0);
    ASSERT_EQ(RunTool("test \"$(jq -r .show_sketches '" + dir_.File("game.json") + "')\" = 1"), 0);
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras()) << Current();
    EXPECT_TRUE(SketchesShown());
    Click(622, 648);
    Settle();
    EXPECT_EQ(ActiveName(), "Sketches page");
    EXPECT_FALSE(Shown("Scene.Pages.Gallery page.Bonus filter.Bonus chapter card"));
}

} // namespace
} // namespace Velto::Test
