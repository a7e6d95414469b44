// The rotating icons without the demo: five stop points, buttons B1 over P0..P3 and B2 over
// P1..P4, four icons on P0..P3 whose correct places are one B1 click away. Clicks move the
// icon references on, glide the icons and swap their pictures; the win check, the skip, the
// reset and an emptied stop point (which must not keep its icon) on top.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "minigames/pack_b/rotating_icons_minigame.h"
#include "reflection/class_registration.h"
#include "support/hierarchy_doubles.h"

#include <array>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

constexpr int kGlideFrames = 64;

class RotatingIconsTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CRotatingIconsMinigame::StaticClassInfo(), CRotationStopPoint::StaticClassInfo(),
                                 CRotatingIcon::StaticClassInfo(), CRotateButton::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CRotatingIconsMinigame>("Icons");
        for (const char* event : {"OnFinished"})
            LogEvent(game, event);
        game->FindProperty("Rotate Sound", "")->SetText("turn.wav");
        board = Make<CWidget>("Board");
        for (int i = 0; i < 5; ++i) {
            points[i] = Make<CRotationStopPoint>("P" + std::to_string(i), board);
            points[i]->SetPosition({100.0f * static_cast<float>(i), 50.0f});
        }
        for (int i = 0; i < 4; ++i) {
            icons[i] = Make<CRotatingIcon>("I" + std::to_string(i), board);
            icons[i]->FindProperty("Good Texture", "")->SetText("good" + std::to_string(i) + ".png");
            icons[i]->FindProperty("Bad Texture", "")->SetText("bad" + std::to_string(i) + ".png");
            Set(points[i], "Rotating Icon", icons[i]);
            // One B1 click solves the board.
            Set(points[(i + 1) % 4], "Correct Icon", icons[i]);
        }
        b1 = MakeButton("B1", 0);
        b2 = MakeButton("B2", 1);
        LogEvent(b1, "OnClick");
        for (auto& point : points)
            point->OnLoaded();
    }
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field,
                    const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    std::shared_ptr<CRotateButton> MakeButton(const std::string& name, int first) {
        auto button = Make<CRotateButton>(name, board);
        for (int k = 0; k < 4; ++k)
            Set(button, ("Stop Point " + std::to_string(k)).c_str(), points[first + k]);
        return button;
    }
    // Which icon each stop point names, "-" for none.
    std::string Holders() const {
        std::string text;
        for (const auto& point : points) {
            const auto icon = point->GetRotatingIcon();
            text += icon ? icon->GetName() : "-";
            text += ' ';
        }
        return text;
    }

    std::shared_ptr<CRotatingIconsMinigame> game;
    std::shared_ptr<CWidget> board;
    std::array<std::shared_ptr<CRotationStopPoint>, 5> points;
    std::array<std::shared_ptr<CRotatingIcon>, 4> icons;
    std::shared_ptr<CRotateButton> b1;
    std::shared_ptr<CRotateButton> b2;
    RecordingSoundHook sounds;
};

TEST_F(RotatingIconsTest, AClickMovesTheIconsOnGlidingWithTheBadPictureAndTheSolvedBoardFinishesOnce) {
    EXPECT_EQ(icons[0]->GetPositionAbsolute().x, 0.0f) << "the load placed each icon on its point";
    EXPECT_EQ(icons[3]->GetPositionAbsolute().x, 300.0f);
    b1->MouseClick(1, {});
    EXPECT_EQ(Holders(), "I0 I1 I2 I3 - ") << "a button before the start hook does nothing";
    game->Activate();
    TakeLog();
    b1->MouseClick(1, {});
    EXPECT_EQ(Holders(), "I3 I0 I1 I2 - ");
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"turn.wav"}));
    EXPECT_TRUE(game->IsAnyIconMoving());
    RunFrames(1);
    for (const auto& icon : icons)
        EXPECT_EQ(icon->GetTextureName(), "bad" + icon->GetName().substr(1) + ".png") << "gliding";
    // A click of either button while icons glide does nothing and plays nothing.
    b2->MouseClick(0, {});
    EXPECT_EQ(Holders(), "I3 I0 I1 I2 - ");
    EXPECT_EQ(sounds.played.size(), 1u);
    EXPECT_FALSE(game->IsFinished());
    RunFrames(kGlideFrames + 1);
    EXPECT_FALSE(game->IsAnyIconMoving());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(icons[i]->GetTextureName(), "good" + std::to_string(i) + ".png");
        EXPECT_NEAR(icons[i]->GetPositionAbsolute().x, 100.0f * static_cast<float>((i + 1) % 4), 1e-3f);
    }
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(b1->IsNoInput() && b2->IsNoInput());
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1) << "once";
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnClick"), 0) << "the button's own click stays silent";
    RunFrames(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 0);
}

TEST_F(RotatingIconsTest, AnEmptyStopPointPassesNothingOnAndKeepsNoStaleIcon) {
    game->Activate();
    // B2 rotates P1..P4; P4 is empty, so P1 receives nothing and empties.
    b2->MouseClick(0, {});
    EXPECT_EQ(Holders(), "I0 - I1 I2 I3 ");
    RunFrames(kGlideFrames + 1);
    b2->MouseClick(0, {});
    RunFrames(kGlideFrames + 1);
    EXPECT_EQ(Holders(), "I0 I3 - I1 I2 ");
    // Every icon is named by exactly one point.
    for (const auto& icon : icons) {
        int holders = 0;
        for (const auto& point : points)
            holders += point->GetRotatingIcon() == icon ? 1 : 0;
        EXPECT_EQ(holders, 1) << icon->GetName();
    }
    EXPECT_FALSE(points[2]->IsCorrect()) << "P2 wants I1";
    EXPECT_TRUE(points[4]->GetCorrectIcon() == nullptr);
}

TEST_F(RotatingIconsTest, AButtonWithAnUnresolvedStopPointAndABoardWithoutStopPointsOrGuards) {
    game->Activate();
    Set(b1, "Stop Point 2", nullptr);
    b1->MouseClick(0, {});
    EXPECT_EQ(Holders(), "I0 I1 I2 I3 - ");
    EXPECT_TRUE(sounds.played.empty());
    RunFrames(1);
    EXPECT_FALSE(game->IsFinished());

    // A hierarchy without stop points finishes in its first active update.
    hierarchy->DeleteObject(board);
    const auto empty = Make<CRotatingIconsMinigame>("Empty");
    empty->Activate();
    EXPECT_FALSE(empty->IsFinished());
    RunFrames(1);
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(RotatingIconsTest, ASkipDuringTheGlidesLaysTheIconsOutSolvedAndResetRestoresTheStart) {
    game->Activate();
    b2->MouseClick(0, {});
    RunFrames(8);
    ASSERT_TRUE(game->IsAnyIconMoving());
    game->Skip();
    EXPECT_FALSE(game->IsAnyIconMoving());
    EXPECT_EQ(Holders(), "I3 I0 I1 I2 - ");
    RunFrames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(icons[i]->GetTextureName(), "good" + std::to_string(i) + ".png") << "the next frame";
        EXPECT_NEAR(icons[i]->GetPositionAbsolute().x, 100.0f * static_cast<float>((i + 1) % 4), 1e-3f);
    }
    EXPECT_TRUE(game->IsFinished());

    // The start icons were kept by the first start; reset puts them back, without finishing.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(points[i]->GetStartIcon(), icons[i]);
    game->Reset();
    EXPECT_EQ(Holders(), "I0 I1 I2 I3 - ");
    RunFrames(1);
    EXPECT_EQ(icons[1]->GetTextureName(), "bad1.png");
    EXPECT_NEAR(icons[1]->GetPositionAbsolute().x, 100.0f, 1e-3f);
}

} // namespace
} // namespace Velto::Test
