// Gems, shields and obstacles on small boards: the idle animations at loop boundaries, the
// enlarged group under the pointer, the click and when it is refused, the shield that lets a
// neighbour's group take its gem, the transformation into another kind, and the obstacle's hits.
#include "matchmany_fixture.h"

#include "support/gfx_doubles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace Velto::Test {
namespace {

// Holds the templates that the current board was laid from. A test compares a gem's template with
// these pointers or changes a template through them.
class MatchManyGemTest : public MatchManyKit {
protected:
    // Three kinds of gem; the board of the rows laid out and started.
    void Board(const std::vector<std::string>& rows, float tileSize = 25.0f) {
        // The first row's length gives the columns and the number of rows the other side, so
        // {"RRR", "BBG"} makes 3 columns by 2 rows. The list must not be empty, and its strings
        // should be equally long.
        NewBoard(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), tileSize);
        // Each call makes new templates and replaces the pointers. Whatever a test set on the
        // earlier ones is gone, so changes to a template come after this call.
        red = MakeTemplate("Red", "red.png");
        blue = MakeTemplate("Blue", "blue.png");
        green = MakeTemplate("Green", "green.png");
        obstacle = MakeTemplate<CMMObstacle>("Rock", "rock.png");
        // With a second stage the rock survives its first hit and then shows this texture.
        obstacle->SetTextureStageField(1, "rock_1.png");
        Lay(rows, {{'R', red}, {'B', blue}, {'G', green}, {'O', obstacle}});
        // Laying the board may log too. Clearing here leaves a test only the entries of its own
        // actions.
        log.clear();
    }
    // The row comes before the column, unlike the sizes given to NewBoard. Tests of an obstacle
    // take the tile's object directly, because this casts to CMMGem.
    std::shared_ptr<CMMGem> Gem(int row, int column) const {
        return DynamicCast<CMMGem>(Tile(row, column)->GetCurrentGem());
    }
    // The rows' scales, 'x' enlarged and '.' at 1.
    std::vector<std::string> Scales() const {
        // One string for each row, from row 0 down, so an expected value reads like the board's
        // own layout.
        std::vector<std::string> rows;
        for (std::size_t r = 0; r < board->GetRowCount(); ++r) {
            rows.emplace_back();
            for (std::size_t c = 0; c < board->GetRowLength(); ++c) {
                const auto held = Tile(static_cast<int>(r), static_cast<int>(c))->GetCurrentGem();
                // The empty tile is tested first, since there is no object to ask for a scale.
                // Only exactly kHighlightScale gives 'x'.
                rows.back() += !held ? ' ' : held->GetScale().x == CMMGem::kHighlightScale ? 'x' : '.';
            }
        }
        return rows;
    }

    std::shared_ptr<CMMGem> red, blue, green;
    std::shared_ptr<CMMObstacle> obstacle;
};

TEST_F(MatchManyGemTest, IdleAndSpecialAnimationsSwitchAtLoopBoundaries) {
    const auto renderer = std::make_shared<LoggingImageRenderer>();
    renderer->logging = false;
    // The installation is a named object, so it lasts to the end of the test and covers both the
    // table of cases and the half-second part.
    const RendererInstallation installation{renderer};
    // Two frames of 0.1 s: every second frame step wraps.
    renderer->textures["idle.kyveimage"] = {25.0f, 25.0f, 2u, 0.1f};
    renderer->textures["special.kyveimage"] = {25.0f, 25.0f, 2u, 0.1f};
    struct Case {
        const char* what;
        float interval;
        const char* special;
        // What shows after each of eight wraps: 'S' the special animation, 'I' the idle one.
        std::string after;
    };
    // Each letter stands for one wrap. One loop is two frames of 0.1 s, so the eight letters cover
    // 1.6 s of animation.
    const Case cases[] = {
        {"the default interval starts the special one at every boundary", -1.0f, "special.kyveimage", "SSSSSSSS"},
        {"without a special animation the idle one goes on", -1.0f, "", "IIIIIIII"},
        {"an interval far off keeps the idle one", 1000.0f, "special.kyveimage", "IIIIIIII"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board({"R"});
        const auto gem = Gem(0, 0);
        gem->SetIdleRandomInterval(c.interval);
        gem->SetIdleAnimations("idle.kyveimage", c.special);
        gem->StartIdle();
        ASSERT_EQ(gem->GetTextureName(), "idle.kyveimage");
        ASSERT_TRUE(gem->IsPlaying()) << "the idle animation loops from its start";
        // The gem hears a wrap in the update after the one that wrapped.
        std::string shown;
        // Steps 3, 5 and so on up to 17 are sampled, which gives the eight letters. Step 1 is left
        // out because no wrap has happened yet.
        for (int step = 1; step <= 17; ++step) {
            gem->Update(0.1f);
            if (step % 2 == 1 && step > 1)
                shown += gem->GetTextureName() == "special.kyveimage" ? 'S' : 'I';
        }
        EXPECT_EQ(shown, c.after);
    }

    // With an interval of half a second the special animation plays one loop and the idle one
    // three, once the random first part has passed.
    Board({"R"});
    const auto gem = Gem(0, 0);
    // A loop takes 0.2 s. After a special loop the idle one reaches its boundaries at 0.2, 0.4 and
    // 0.6 s, and the third is the first past 0.5 s. That gives one 'S' followed by three 'I'.
    gem->SetIdleRandomInterval(0.5f);
    gem->SetIdleAnimations("idle.kyveimage", "special.kyveimage");
    gem->StartIdle();
    std::string shown;
    // Sampling the odd steps from 3 to 41 gives 20 letters, enough for up to 3 leading ones and
    // the 12 compared below.
    for (int step = 1; step <= 41; ++step) {
        gem->Update(0.1f);
        if (step % 2 == 1 && step > 1)
            shown += gem->GetTextureName() == "special.kyveimage" ? 'S' : 'I';
    }
    const std::size_t first = shown.find('S');
    // If no 'S' was shown, find returns npos, which is greater than 3. The test then stops here,
    // before substr could throw.
    ASSERT_LE(first, 3u) << shown;
    EXPECT_EQ(shown.substr(first, 12), "SIIISIIISIII") << shown;
}

TEST_F(MatchManyGemTest, TheHoveredGroupOfThreeIsEnlargedAndFollowsTheBoardsChanges) {
    Board({"RRB", "RBB", "GGB"});
    // The red group is the hovered corner with its right and lower neighbours, exactly the three
    // that are needed.
    Gem(0, 0)->MouseEnter(nullptr, {});
    EXPECT_EQ(Scales(), (std::vector<std::string>{"xx.", "x..", "..."}));
    EXPECT_TRUE(Gem(0, 0)->IsHovered());
    Gem(0, 0)->MouseLeave(nullptr);
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "...", "..."}));

    // Two greens enlarge nothing; a third joining them, the refresh enlarges all three.
    Gem(2, 0)->MouseEnter(nullptr, {});
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "...", "..."}));
    EXPECT_TRUE(Gem(2, 0)->IsHovered());
    // The template decides the kind, and the texture is only the look. The step back to red below
    // changes the template alone, and the group still shrinks.
    Gem(1, 0)->SetTemplateObject(green);
    Gem(1, 0)->SetTexture("green.png");
    // The pointer has not moved, so no new MouseEnter comes. The refresh searches again from the
    // gem that is still hovered.
    board->RefreshGemHighlights();
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "x..", "xx."}));
    // It leaves again: no gem stays enlarged.
    Gem(1, 0)->SetTemplateObject(red);
    board->RefreshGemHighlights();
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "...", "..."}));

    // The blues' group of four shows through the hovered one, an obstacle beside them stays out.
    Gem(2, 0)->MouseLeave(nullptr);
    // The blues are the right column and the middle tile. The hovered corner reaches the middle
    // one only through its neighbour above, so the search must go on from gem to gem.
    Board({"RRB", "RBB", "GOB"});
    Gem(2, 2)->MouseEnter(nullptr, {});
    EXPECT_EQ(Scales(), (std::vector<std::string>{"..x", ".xx", "..x"}));
    // The count includes the hovered gem itself.
    EXPECT_EQ(Gem(2, 2)->GetHighlightedCount(), 4u);
}

TEST_F(MatchManyGemTest, TheLandingsOfABoardUpdateSearchTheHoveredGroupOnceAsItEnds) {
    Board({"RRB", "RBB", "GGB"});
    const auto hovered = Gem(2, 0);
    hovered->MouseEnter(nullptr, {});
    ASSERT_TRUE(hovered->IsHovered());
    ASSERT_EQ(Scales(), (std::vector<std::string>{"...", "...", "..."}));
    // Two gems fall from a tile above and land in the same frame; the lower one, turned green,
    // joins the hovered pair.
    Gem(1, 0)->SetTemplateObject(green);
    // Both gems start 25 units, one tile, above their places and move by the same steps, so they
    // land in the same frame.
    for (const auto& gem : {Gem(0, 0), Gem(1, 0)}) {
        gem->SetPosition({0.0f, -25.0f});
        gem->SetState(CMMObject::kMovingIn);
    }
    // Cleared after the setup, so the count below holds only the requests made by the landings.
    log.clear();
    const auto falling = [&] {
        return Gem(0, 0)->GetState() == CMMObject::kMovingIn || Gem(1, 0)->GetState() == CMMObject::kMovingIn;
    };
    // The search's mark moves by one a search; the hovered gem takes each one's.
    const std::uint32_t before = hovered->GetGroupMark();
    int frames = 0;
    // The limit of 120 frames, two seconds, ends the loop if a gem does not land. The assertion
    // after it then reports that.
    for (; falling() && frames < 120; ++frames)
        hierarchy->Update(1.0f / 60.0f);
    ASSERT_FALSE(falling());
    // Each landing asks the board for a refresh, but during the board's update the requests are
    // gathered and answered by one search at its end. A search at the first landing would see the
    // other gem still moving.
    EXPECT_EQ(std::count(log.begin(), log.end(), "board highlights"), 2) << "each landing asks";
    EXPECT_EQ(hovered->GetGroupMark() - before, 1u) << "one search for both landings";
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "x..", "xx."}));
    EXPECT_EQ(hovered->GetHighlightedCount(), 3u);

    // A landing outside the board's update (the gem's own step) refreshes at once.
    Gem(1, 0)->SetTemplateObject(red);
    Gem(1, 0)->SetPosition({0.0f, -25.0f});
    Gem(1, 0)->SetState(CMMObject::kMovingIn);
    // Only the gem is stepped here, so no board update is running that could gather the request.
    for (int step = 0; Gem(1, 0)->GetState() == CMMObject::kMovingIn && step < 120; ++step)
        Gem(1, 0)->Update(1.0f / 60.0f);
    // Still counted from the same start: one search for the two landings and one for this landing.
    EXPECT_EQ(hovered->GetGroupMark() - before, 2u);
    EXPECT_EQ(Scales(), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(MatchManyGemTest, AShieldedGemIgnoresThePointerButANeighboursGroupTakesItAndItsShield) {
    NewBoard(3, 2);
    red = MakeTemplate("Red", "red.png");
    blue = MakeTemplate("Blue", "blue.png");
    const auto shield = MakeTemplate<CMMShield>("Shield", "shield.png");
    // The shield template must be on the tile before Lay fills it. The Board helper makes and
    // fills the board in one call and leaves no place for this step.
    Tile(0, 1)->SetShieldTemplate(shield);
    Lay({"RRR", "BBB"}, {{'R', red}, {'B', blue}});
    const auto covered = Gem(0, 1);
    const auto cover = Tile(0, 1)->GetCurrentShield();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(cover->IsNoInput()) << "the shield lets the pointer through to its gem";

    covered->MouseEnter(nullptr, {});
    // The covered gem lies in a row of three reds, so it is the shield and not the group's size
    // that keeps the count at 0.
    EXPECT_EQ(covered->GetHighlightedCount(), 0u);
    EXPECT_EQ(covered->GetScale().x, 1.0f);
    covered->MouseClick(0, {});
    EXPECT_EQ(covered->GetState(), CMMObject::kResting);
    EXPECT_EQ(Gem(0, 0)->GetState(), CMMObject::kResting);

    // The click lands on an uncovered gem of the same row. The group runs through the covered gem
    // to the far end, so all three begin their countdown while the blues below stay at rest.
    Gem(0, 2)->MouseClick(0, {});
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(Gem(0, column)->GetState(), CMMObject::kCountdown) << column;
        EXPECT_EQ(Gem(1, column)->GetState(), CMMObject::kResting) << column;
    }
    // The covered gem is one tile of 25 units from the clicked one, and 25 * 0.0025 gives a delay
    // of 0.0625 s.
    EXPECT_NEAR(covered->GetTimer(), 25.0f * 0.0025f, 1e-6f);
    EXPECT_EQ(cover->GetState(), CMMObject::kCountdown);
    // Compared exactly, because the shield has the same delay as its gem and not one worked out
    // from its own place.
    EXPECT_EQ(cover->GetTimer(), covered->GetTimer()) << "the shield breaks with its gem's delay";
}

TEST_F(MatchManyGemTest, ClicksCountOnlyOnAReadyRunningBoardWithoutItsHintScreen) {
    struct Case {
        const char* what;
        // Run after the board is laid, since it works on the board of its own case. The lambdas
        // capture the fixture and look up its board only when called.
        std::function<void()> set;
        std::int32_t button;
        bool removes;
    };
    const Case cases[] = {
        {"a left click", [] {}, 0, true},
        {"a tap", [] {}, 3, true},
        {"a right click", [] {}, 2, false},
        {"paused", [this] { board->FindProperty("is_paused", "")->SetBool(true); }, 0, false},
        {"under the activate scenario",
         [this] {
             // The scenario has to be playing as well as assigned to the board's field for the
             // click to be refused.
             const auto scenario = Make<CMMTestScenario>("Activate", board);
             SetGuidProperty(board, "Activate scenario", scenario);
             scenario->Play();
         },
         0, false},
        {"under the hint screen",
         [this] {
             const auto screen = Make<CWidget>("Hint", board);
             SetGuidProperty(board, "Hint screen", screen);
             screen->SetVisible(true);
         },
         0, false},
        {"a board that is not ready", [this] { board->ClearBoard(); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board({"RRR", "BBG"});
        // Taken before the case's change, because ClearBoard empties the tiles. This pointer keeps
        // the gem alive so that it can still be clicked.
        const auto gem = Gem(0, 0);
        c.set();
        gem->MouseClick(c.button, {});
        // After ClearBoard there is no neighbour whose state could be read. That case only shows
        // that a click on a gem of a cleared board goes through without harm.
        if (!Tile(0, 1)->GetCurrentGem())
            continue;
        // The neighbour is checked and not the clicked gem, which shows that the whole group is
        // removed or left alone.
        EXPECT_EQ(Gem(0, 1)->GetState(), c.removes ? CMMObject::kCountdown : CMMObject::kResting);
        EXPECT_EQ(Gem(1, 0)->GetState(), CMMObject::kResting) << "the blues are two";
    }
}

TEST_F(MatchManyGemTest, ATransformationShrinksTurnsAndTakesTheNewKindAtItsMidpoint) {
    Board({"R"});
    const auto gem = Gem(0, 0);
    // Without a target kind the call is refused and the gem stays at rest.
    EXPECT_FALSE(gem->StartTransformation(nullptr));
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
    // Gives the new kind a second stage, so the midpoint can be seen to bring the stage textures
    // along with the template.
    blue->SetTextureStageField(1, "blue_1.png");
    ASSERT_TRUE(gem->StartTransformation(blue));
    EXPECT_EQ(gem->GetState(), CMMObject::kTransforming);
    EXPECT_TRUE(gem->IsAnimating());
    gem->StartDestruction(0.0f);
    EXPECT_EQ(gem->GetState(), CMMObject::kTransforming) << "a transforming gem is not destroyed";

    // The change takes one second. At 0.25 s the scale is 1 - 2 * 0.25 = 0.5 and the gem has made
    // a quarter turn; at 0.5 s the scale reaches 0, which hides the switch of kind.
    gem->Update(0.25f);
    EXPECT_NEAR(gem->GetScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(gem->GetRotation(), 1.5707964f, 1e-5f);
    EXPECT_EQ(gem->GetTemplateObject(), red) << "the old kind until the midpoint";
    gem->Update(0.25f);
    EXPECT_EQ(gem->GetTemplateObject(), blue);
    EXPECT_EQ(gem->GetTextureName(), "blue.png");
    EXPECT_EQ(gem->GetTextureStageField(1), "blue_1.png");
    EXPECT_NEAR(gem->GetScale().x, 0.0f, 1e-5f);
    gem->Update(0.25f);
    // Four steps of 0.25 add up to exactly 1.0 in binary. The gem is back at full size, but the
    // transformation ends only with the next update.
    gem->Update(0.25f);
    EXPECT_NEAR(gem->GetScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(gem->GetState(), CMMObject::kTransforming) << "one full second";
    gem->Update(1.0f / 60.0f);
    // The end sets the scale and rotation to their resting values outright, so they are compared
    // exactly and not within a tolerance.
    EXPECT_EQ(gem->GetScale().x, 1.0f);
    EXPECT_EQ(gem->GetRotation(), 0.0f);
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);

    // Finished at once, the new kind comes with it; so it does after one long frame.
    ASSERT_TRUE(gem->StartTransformation(green));
    gem->Update(0.1f);
    // Only 0.1 s has passed, well before the midpoint, so stopping has to bring the new kind
    // itself.
    gem->StopAnimations();
    EXPECT_EQ(gem->GetTemplateObject(), green);
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
    EXPECT_EQ(gem->GetScale().x, 1.0f);
    ASSERT_TRUE(gem->StartTransformation(red));
    // Two seconds pass both the midpoint and the end in a single update, and the switch of kind
    // must still take place.
    gem->Update(2.0f);
    EXPECT_EQ(gem->GetTemplateObject(), red) << "a long frame loses no kind";
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
}

TEST_F(MatchManyGemTest, ATransformedGemStillFliesOffTheScreenAndGoes) {
    Board({"RB"}, 100.0f);
    const auto gem = Gem(0, 0);
    ASSERT_TRUE(gem->GetBody()) << "a flung gem has a body";
    ASSERT_TRUE(gem->StartTransformation(blue));
    gem->StopAnimations();
    // The transformation replaced the gem's children, and the new body is found once the hierarchy
    // has been updated.
    hierarchy->Update(1.0f / 60.0f);
    ASSERT_TRUE(gem->GetBody()) << "the new children's body is linked";
    // The body sits two levels below the gem. This shows that it belongs to this gem's own new
    // children.
    EXPECT_EQ(gem->GetBody()->GetParent()->GetParent(), gem);
    // The local pointer keeps the gem alive after its removal, so the test asks the hierarchy by
    // GUID whether it is gone. The loop allows 600 frames, ten seconds.
    const KYVE_GUID guid = gem->GetGuid();
    gem->StartDestruction(0.0f);
    for (int frame = 0; frame < 600 && hierarchy->FindObjectByGuid(guid); ++frame)
        hierarchy->Update(1.0f / 60.0f);
    EXPECT_FALSE(hierarchy->FindObjectByGuid(guid)) << "it left the screen and was deleted";
}

TEST_F(MatchManyGemTest, AnObstacleShowsAStageForEachHitAndGoesOnItsLast) {
    struct Case {
        const char* what;
        std::vector<std::string> stages;
        // The texture after each hit; empty once it is being destroyed.
        std::vector<std::string> after;
    };
    // Three stages take three hits: the first two show "b.png" and "c.png", and the third begins
    // the destruction. Without stages, four hits change nothing.
    const Case cases[] = {
        {"three stages", {"a.png", "b.png", "c.png"}, {"b.png", "c.png", ""}},
        {"one stage", {"a.png"}, {""}},
        {"no stage", {}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board({"RRO"});
        // All four stage fields are written, because Board has already set stage 1 and the shorter
        // cases need it empty. They are set on the template after the rock is laid, and its hits
        // still follow them.
        for (int k = 0; k < 4; ++k)
            obstacle->SetTextureStageField(k, k < static_cast<int>(c.stages.size()) ? c.stages[k] : "");
        const auto rock = Tile(0, 2)->GetCurrentGem();
        for (std::size_t hit = 0; hit < c.after.size(); ++hit) {
            SCOPED_TRACE(hit);
            rock->StartDestruction(0.5f);
            // An obstacle without stages has no last hit, so its final row also expects a resting
            // rock.
            const bool last = hit + 1 == c.after.size() && !c.stages.empty();
            EXPECT_EQ(rock->GetState(), last ? CMMObject::kCountdown : CMMObject::kResting);
            if (!last)
                EXPECT_EQ(rock->GetTextureName(), c.after[hit]) << "the stage shows at once";
            else
                EXPECT_EQ(rock->GetTimer(), 0.5f) << "the last hit takes the delay";
        }
    }
    // Loaded again, as a restored game is, it shows the stage its hits reached.
    Board({"RRO"});
    const auto hit = Tile(0, 2)->GetCurrentGem();
    hit->StartDestruction(0.0f);
    // Loading sets the texture anew. It must come from the hits already taken, one here, and not
    // go back to the first stage.
    hit->OnLoaded();
    EXPECT_EQ(hit->GetTextureName(), "rock_1.png");

    // Only the win destroys an obstacle without stages.
    Board({"RRO"});
    for (int k = 0; k < 4; ++k)
        obstacle->SetTextureStageField(k, "");
    const auto rock = Tile(0, 2)->GetCurrentGem();
    rock->StartDestruction(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kResting);
    const auto win = Make<CMMTestScenario>("Win", board);
    SetGuidProperty(board, "Win scenario", win);
    // The same hit that was refused just above is accepted once the win scenario plays, which lets
    // the board be emptied at the end.
    win->Play();
    rock->StartDestruction(0.0f);
    EXPECT_EQ(rock->GetState(), CMMObject::kCountdown);
}

} // namespace
} // namespace Velto::Test
