// The Extras' move tokens and linked sliders played by SDL input. Tokens: two clicks and one
// drag released past half way bring the red and the blue token onto the gold rings; the
// solved board keeps its occupants over a save; a skip puts the skip tokens in place, and
// after a reload no token is named by two slots. Sliders: two drags put the knobs on their
// marks; "Start over" puts them back, the red button leaves them.
#include <gtest/gtest.h>

#include "minigames/standalone/linked_sliders_minigame.h"
#include "minigames/standalone/move_tokens_minigame.h"
#include "reflection/rtti_cast.h"
#include "reflection/field_property.h"
#include "support/puzzle_game.h"

#include <array>
#include <cmath>
#include <map>

namespace Velto::Test {
namespace {

// The second row of the Extras' page: the page at (132, 60), tiles 96 x 72 at y 168.
constexpr int kTokensTileX = 132 + 416 + 48, kTokensTileY = 60 + 160 + 36;
constexpr int kSlidersTileX = 132 + 544 + 48, kSlidersTileY = 60 + 160 + 36;
constexpr int kResetX = 928, kResetY = 704;
constexpr int kStartOverX = 928, kStartOverY = 624;

const char* const kSlots[] = {"Centre", "Top", "Right", "Lower right", "Lower left", "Left"};

class MoveTokensPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_MoveTokens", kTokensTileX, kTokensTileY, "Scene.Tokens"); }
    std::shared_ptr<CMoveTokensMinigame> Board() const { return DynamicCast<CMoveTokensMinigame>(Minigame()); }
    std::shared_ptr<CMoveTokensMGSlot> Slot(const std::string& name) const {
        return Find<CMoveTokensMGSlot>("Scene.Tokens.Slot " + name);
    }
    std::shared_ptr<CMoveTokensMGToken> Token(const std::string& name) const {
        return Find<CMoveTokensMGToken>("Scene.Tokens.Token " + name);
    }
    // Each slot's occupant in the order of kSlots, "-" for none.
    std::string Occupants() const {
        std::string text;
        for (const char* name : kSlots) {
            const auto slot = Slot(name);
            const auto token = slot ? slot->GetToken() : nullptr;
            text += token ? token->GetName().substr(6) : "-";
            text += ';';
        }
        return text;
    }
    void Rest(const std::shared_ptr<CMoveTokensMGToken>& token) {
        EXPECT_TRUE(FramesUntil([&] { return !token->IsMoving(); }, 90));
        Frames(2);
    }
    void ClickToken(const std::string& name) {
        const auto token = Token(name);
        ASSERT_TRUE(token);
        const vec2 at = token->GetPositionAbsolute();
        Click(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        ASSERT_TRUE(token->IsMoving()) << name;
        Rest(token);
    }
};

constexpr const char* kStart = "-;-;Red one;-;Blue;Red two;";
constexpr const char* kSolved = "-;Red one;-;Blue;-;Red two;";

TEST_F(MoveTokensPlayTest, TwoClicksAndADragPastHalfWaySolveTheBoardAndTheSavedGameKeepsIt) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(Occupants(), kStart);
    ClickToken("Blue");
    ClickToken("Red one");
    EXPECT_EQ(Occupants(), "Red one;-;-;Blue;-;Red two;");
    EXPECT_FALSE(board->IsFinished());
    // From the centre a click does nothing (two free links); a drag heads for the top.
    const auto red = Token("Red one");
    Button(512, 384, true);
    for (int y = 380; y >= 284; y -= 8)
        MoveTo(512, y);
    EXPECT_NEAR(red->GetPositionAbsolute().y, 284.0f, 1.0f) << "on the link, 60 % of the way";
    Button(512, 284, false);
    Rest(red);
    EXPECT_EQ(Occupants(), kSolved);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("move_tokens_solved");
    // The red token on the top ring and the blue one lower right, worked out apart from the
    // renderer: "#E07A5F" and "#6C8EBF" at the slots' centres.
    const std::array<int, 3> top = PixelAt(512, 224);
    EXPECT_NEAR(top[0], 0xE0, 6);
    EXPECT_NEAR(top[1], 0x7A, 6);
    EXPECT_NEAR(top[2], 0x5F, 6);
    const std::array<int, 3> blue = PixelAt(606, 513);
    EXPECT_NEAR(blue[0], 0x6C, 6);
    EXPECT_NEAR(blue[1], 0x8E, 6);
    EXPECT_NEAR(blue[2], 0xBF, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_EQ(Occupants(), kSolved);
    EXPECT_EQ(Token("Red one")->GetCurrentSlot(), Slot("Top"));
    EXPECT_TRUE(Log().empty());
    ExpectFrame("move_tokens_solved");
}

TEST_F(MoveTokensPlayTest, TheSkipPutsTheSkipTokensInPlaceAndNoTokenIsNamedTwiceAfterAReload) {
    if (!Open())
        return;
    ASSERT_TRUE(Skip());
    Frames(2);
    EXPECT_TRUE(Board()->IsFinished());
    EXPECT_EQ(Occupants(), kSolved);
    ASSERT_TRUE(SaveAndReload()) << Current();
    EXPECT_EQ(Occupants(), kSolved);
    std::map<std::string, int> named;
    for (const char* name : kSlots)
        if (const auto token = Slot(name)->GetToken())
            ++named[token->GetName()];
    for (const auto& [name, count] : named)
        EXPECT_EQ(count, 1) << name;
    for (const char* name : {"Top", "Lower right"}) {
        const auto token = Slot(name)->GetToken();
        ASSERT_TRUE(token);
        EXPECT_NEAR(token->GetPositionAbsolute().x, Slot(name)->GetPositionAbsolute().x, 1e-3f) << name;
        EXPECT_NEAR(token->GetPositionAbsolute().y, Slot(name)->GetPositionAbsolute().y, 1e-3f) << name;
    }
}

class LinkedSlidersPlayTest : public PuzzleGame {
protected:
    bool Open() { return OpenPuzzle("PZ_LinkedSliders", kSlidersTileX, kSlidersTileY, "Scene.Sliders"); }
    std::shared_ptr<CLinkedSlidersMinigame> Board() const { return DynamicCast<CLinkedSlidersMinigame>(Minigame()); }
    std::shared_ptr<CLinkedSlider> Slider(int n) const {
        return Find<CLinkedSlider>("Scene.Sliders.Slider " + std::to_string(n));
    }
    std::array<float, 3> Heights() const {
        return {Slider(1)->GetPositionAbsolute().y, Slider(2)->GetPositionAbsolute().y, Slider(3)->GetPositionAbsolute().y};
    }
    // Held at its centre and pulled down a few pixels a frame until it reaches the height.
    void DragDown(int n, float toY) {
        const auto slider = Slider(n);
        const vec2 at = slider->GetPositionAbsolute();
        const int x = static_cast<int>(std::lround(at.x));
        int y = static_cast<int>(std::lround(at.y));
        Button(x, y, true);
        for (int step = 0; step < 200 && slider->GetPositionAbsolute().y < toY - 1.0f; ++step) {
            y += 3;
            MoveTo(x, y);
        }
        Button(x, y, false);
        Frames(2);
    }
};

TEST_F(LinkedSlidersPlayTest, TwoDragsPutTheKnobsOnTheirMarksAndStartOverPutsThemBack) {
    if (!Open())
        return;
    const auto board = Board();
    ASSERT_TRUE(board);
    EXPECT_EQ(Heights(), (std::array<float, 3>{250.0f, 250.0f, 500.0f}));
    DragDown(1, 375.0f);
    std::array<float, 3> heights = Heights();
    EXPECT_NEAR(heights[0], 375.0f, 3.0f);
    EXPECT_NEAR(heights[1] - 250.0f, heights[0] - 250.0f, 1e-3f) << "linked: the same way";
    EXPECT_NEAR(500.0f - heights[2], heights[0] - 250.0f, 1e-3f) << "reverse linked: the other way";
    EXPECT_FALSE(board->IsFinished());

    // The base's reset changes nothing; "Start over" puts the knobs back.
    Click(kResetX, kResetY);
    Frames(2);
    EXPECT_EQ(Heights(), heights);
    Click(kStartOverX, kStartOverY);
    Frames(2);
    EXPECT_EQ(Heights(), (std::array<float, 3>{250.0f, 250.0f, 500.0f}));

    DragDown(1, 375.0f);
    DragDown(2, 450.0f);
    heights = Heights();
    EXPECT_NEAR(heights[1], 450.0f, 3.0f);
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Log(), (std::vector<std::string>{"trigger Minigame finished"}));
    Settle();
    EXPECT_TRUE(Shown("Scene.Solved"));
    ExpectFrame("linked_sliders_solved");
    // Beside each track, as far out as the help text says, the marks' "#F4F1DE" shows where the
    // knob rests: its "Correct Percentage" of the way between its top and bottom positions.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto slider = Slider(n);
        vec2 top{}, bottom{};
        float correct = -1.0f;
        ASSERT_TRUE(slider->FindProperty("Top Position", "")->GetVec2(top));
        ASSERT_TRUE(slider->FindProperty("Bottom Position", "")->GetVec2(bottom));
        ASSERT_TRUE(slider->FindProperty("Correct Percentage", "")->GetFloat(correct));
        const int y = static_cast<int>(std::lround(top.y + (bottom.y - top.y) * correct));
        EXPECT_NEAR(heights[n - 1], static_cast<float>(y), 3.0f);
        for (const int x : {static_cast<int>(top.x) - 40, static_cast<int>(top.x) + 40})
            ExpectColour(PixelAt(x, y), 0xF4F1DE, 4);
    }
    // The second knob's brass over its track, worked out apart from the renderer: "#B5892E" 20
    // pixels left of its centre, and the track's "#6B5845" 20 pixels below the knob.
    const std::array<int, 3> knob = PixelAt(512 - 20, static_cast<int>(std::lround(heights[1])));
    EXPECT_NEAR(knob[0], 0xB5, 6);
    EXPECT_NEAR(knob[1], 0x89, 6);
    EXPECT_NEAR(knob[2], 0x2E, 6);
    const std::array<int, 3> track = PixelAt(512, static_cast<int>(std::lround(heights[1])) + 30);
    EXPECT_NEAR(track[0], 0x6B, 6);
    EXPECT_NEAR(track[1], 0x58, 6);
    EXPECT_NEAR(track[2], 0x45, 6);

    ASSERT_TRUE(SaveAndReload()) << Current();
    const auto reloaded = Board();
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(reloaded->IsFinished());
    EXPECT_TRUE(reloaded->IsLoadedFromSave());
    EXPECT_EQ(Heights(), heights) << "the saved positions, not the start";
    EXPECT_TRUE(Log().empty());
}

} // namespace
} // namespace Velto::Test
