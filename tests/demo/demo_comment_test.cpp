// The HUD's minor comment and the painting's spoken caption, played through the whole engine
// (headless on Mesa, SDL's dummy audio device, clicks pushed as SDL events): the coin used on
// the door gets the HUD's wrong-use comment in the bubble over the bar (read back and compared
// with a reviewed golden in tests/data/demo; VELTO_WRITE_GOLDENS=1 writes it) and still the
// wrong-use sound, and the bubble fades after its time; the coin used on the keyhole gets the
// keyhole's own comment; a click on the painting speaks its caption, and a second click again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"
#include "game/hud/comment.h"
#include "game/hud/subtitle.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "gfx/gfx_renderer.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/playing_sounds.h"
#include "support/test_support.h"
#include "widgets/label.h"

namespace Velto {
namespace {

// The bubble's place in the HUD scene and the cream of comment_bubble.png's middle.
constexpr int kBubbleX = 302;
constexpr int kBubbleY = 676;
constexpr std::uint8_t kCream[3] = {0xFF, 0xF8, 0xE7};

class DemoCommentTest : public Velto::Test::DemoGame {
protected:
    std::string CommentText() const {
        const auto label = Find<CLabel>("HUDScene.Minor comment.Text");
        if (!label || label->GetLineObjects().empty())
            return "";
        return label->GetLineObjects().front()->GetText();
    }
    // Copies of the sound script playing now.
    static int PlayingCopies(const std::string& name) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<CSoundManager> sounds = core != nullptr ? core->GetSoundManager() : nullptr;
        int count = 0;
        if (sounds)
            for (const auto& copy : sounds->GetPlaying())
                count += copy->GetName() == name && copy->IsPlaying() ? 1 : 0;
        return count;
    }
};

TEST_F(DemoCommentTest, WrongUsesGetCommentsAndThePaintingSpeaksItsCaption) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheHall()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto coin = Find<CItem>("HUDScene.Coin");
    const auto door = Find<CActiveElement>("Scene.Door");
    const auto comment = Find<CComment>("HUDScene.Minor comment");
    const auto caption = Find<CSubtitle>("Scene.Painting caption");
    ASSERT_TRUE(bar && coin && door && comment && caption);
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    EXPECT_FALSE(comment->IsVisible());

    // The coin used on the door: the HUD's wrong-use comment, and the wrong-use sound still.
    Click(620, 560);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(512, 350);
    EXPECT_EQ(door->GetStateName(), "Default");
    EXPECT_TRUE(comment->IsShown());
    EXPECT_TRUE(comment->IsVisible());
    EXPECT_EQ(CommentText(), "That does not work here.");
    EXPECT_EQ(comment->textLabel.Lock()->GetFontName(), "Small") << "the \"Default\" preset's font";
    EXPECT_TRUE(Velto::Test::IsSoundFilePlaying("item_wrong_use"));
    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/hall_wrong_use_comment_1024x768.png"),
                                   dir_.File("comment.rgba"), "Wrong-use comment", 3);
    // Left of the centred text, the bubble's own cream, drawn over the bar.
    ASSERT_EQ(frame.width, 1024);
    const std::size_t at = (static_cast<std::size_t>(kBubbleY + 32) * 1024 + kBubbleX + 20) * 4;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[at + channel], kCream[channel], 2) << channel;
    // The bubble's picture as ImageMagick reads it, left of the text.
    const Velto::Test::SPicture bubble =
        Velto::Test::ReadPicture(dir_.File("Game/pictures/comment_bubble.png"), dir_.File("bubble.rgba"));
    ASSERT_EQ(bubble.width, 420);
    EXPECT_EQ(bubble.At(20, 32)[0], kCream[0]);
    EXPECT_GE(Velto::Test::OpaqueShareShown(frame, bubble, kBubbleX, kBubbleY, 1.0f, {0, 0, 80, 64}), 0.9f);

    // Shown for 3 s (60 frames), then faded out over 0.35 s.
    Frames(50);
    EXPECT_TRUE(comment->IsShown());
    ASSERT_TRUE(FramesUntil([&] { return !comment->IsVisible(); }, 40));
    EXPECT_FALSE(comment->IsShown());

    // The coin used on the keyhole: the keyhole's own comment.
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == coin && !coin->IsFlying(); }, 200));
    TakeFromTheBar(bar);
    ASSERT_EQ(bar->GetSelectedItem(), coin);
    Click(300, 400);
    EXPECT_TRUE(Playing("Door_Locked.snd"));
    EXPECT_TRUE(comment->IsVisible());
    EXPECT_EQ(CommentText(), "It needs a different key.");
    ASSERT_TRUE(FramesUntil([&] { return !coin->IsFlying(); }, 200));

    // The painting shows its caption at once, which speaks; a second click speaks again.
    EXPECT_EQ(PlayingCopies("HALL_PAINTING_CAPTION.snd"), 0);
    Click(220, 200);
    EXPECT_TRUE(caption->IsVisible());
    EXPECT_EQ(PlayingCopies("HALL_PAINTING_CAPTION.snd"), 1);
    EXPECT_FALSE(comment->IsShown()) << "a click on a scene object hides the comments";
    Click(220, 200);
    EXPECT_EQ(PlayingCopies("HALL_PAINTING_CAPTION.snd"), 2);
}

} // namespace
} // namespace Velto
