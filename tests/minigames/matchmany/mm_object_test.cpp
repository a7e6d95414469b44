// The match-many object: its texture stages, the fall and the slide onto its tile, the
// countdown, the four destruction effects and when each deletes the object, the leave from
// the tile into the board's "Garbage", and the end of running animations at once.
#include "matchmany_fixture.h"

#include "core/random.h"
#include "core/value_text.h"

#include <cmath>
#include <random>

namespace Velto::Test {
namespace {

// One frame at sixty a second. The step counts below convert through it: 15 steps are a quarter
// second, 30 are half a second, 120 are two seconds.
constexpr float kStep = 1.0f / 60.0f;

// Most tests here act on the copy that stands on the tile, not on the template it was made from. A
// test may call OneGem several times; source and Tile(0, 0) then belong to the newest board, so a
// gem from an earlier call must not be checked against them.
class MatchManyObjectTest : public MatchManyKit {
protected:
    // A board of one tile of the size whose gem is a copy of a template of the type, started.
    template <class T = CMMGem>
    std::shared_ptr<CMMObject> OneGem(int type, float tileSize = 100.0f, const vec2& boardAt = {0.0f, 0.0f}) {
        // The order matters: the position and the tile's template are set before LoadAll and
        // Start, since the gem returned at the end is made from them.
        NewBoard(1, 1, tileSize);
        board->SetPosition(boardAt);
        source = MakeTemplate<T>("Red", "red.png", type);
        Tile(0, 0)->SetGemTemplate(source);
        LoadAll();
        Start();
        // Setting up may log entries of its own. They are dropped here so that a test can compare
        // the whole log with what its own steps caused.
        log.clear();
        return Tile(0, 0)->GetCurrentGem();
    }
    bool Alive(const std::shared_ptr<CHierarchyObject>& object) const {
        // Asks the hierarchy by GUID, because the test's own shared pointer keeps a deleted object
        // in memory; a null check on the pointer would never notice the deletion.
        return hierarchy->FindObjectByGuid(object->GetGuid()) != nullptr;
    }
    // Updates the object alone, as the board's frame would, count times.
    static void Run(const std::shared_ptr<CMMObject>& object, int count, float step = kStep) {
        // The loop does not stop when the object deletes itself, so a test that waits for a
        // deletion loops on Alive instead, or picks a count that ends before it.
        for (int k = 0; k < count; ++k)
            object->Update(step);
    }
    // Worked out from the object's corners, apart from the object's own test.
    static bool EntirelyOff(const CMMObject& object, float width = 1280.0f, float height = 768.0f) {
        // The position is where the pivot lies, so taking the pivot off gives the top left corner.
        // The comparisons are strict: an object 100 wide, pivot 50, at x = -50 has its right edge
        // at exactly 0 and still counts as on the screen.
        const vec2 at = object.GetPositionAbsolute();
        const float left = at.x - object.GetPivot().x, top = at.y - object.GetPivot().y;
        return left + object.GetWidth() < 0.0f || left > width || top + object.GetHeight() < 0.0f || top > height;
    }

    // Kept beyond OneGem so that a test can move, update or delete the template while its copy
    // stands on the tile.
    std::shared_ptr<CMMObject> source;
};

TEST_F(MatchManyObjectTest, TextureStagesAreCountedAndNamed) {
    NewBoard(1, 1);
    struct Case {
        const char* what;
        std::vector<std::string> stages;
        int count;
        std::vector<std::string> names;
    };
    // The count ends at the first empty stage, while each name is read from its own slot. With
    // stage 2 empty the count is 2, yet the name of stage 3 is still d.png.
    const std::vector<Case> cases = {
        {"stages 0, 1 and 3 stop at the gap", {"a.png", "b.png", "", "d.png"}, 2, {"a.png", "b.png", "", "d.png"}},
        {"all four", {"a.png", "b.png", "c.png", "d.png"}, 4, {"a.png", "b.png", "c.png", "d.png"}},
        {"only stage 0", {"a.png", "", "", ""}, 1, {"a.png", "", "", ""}},
        {"none and no records", {"", "", "", ""}, 0, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto object = MakeTemplate("Object", "");
        for (int k = 0; k < 4; ++k)
            object->SetTextureStageField(k, c.stages[static_cast<std::size_t>(k)]);
        EXPECT_EQ(object->GetTextureStageCount(), c.count);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(object->GetTextureStageName(k), c.names[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(object->GetTextureStageName(7), c.stages[0]) << "any other stage names stage 0";
        // Removed so that the next case does not find an earlier object of the same name beside
        // its own.
        hierarchy->DeleteObject(object);
    }
    // With "Texture stage 0" set the records are passed over.
    const auto recorded = MakeTemplate("Recorded", "own.png");
    // The record is a child of the object and is counted as a record, but it adds nothing to the
    // stage count and its name is not used while the object's own field is filled.
    Make<CMMTexture>("One", recorded)->SetTextureName("record.png");
    EXPECT_EQ(recorded->GetStageRecordCount(), 1u);
    EXPECT_EQ(recorded->GetTextureStageCount(), 1);
    EXPECT_EQ(recorded->GetTextureStageName(0), "own.png");

    // A copy names its template's stages; it counts them only when the template has no template.
    const auto base = MakeTemplate("Base", "x.png");
    // The chain becomes copy, middle, base. Names come from its far end: stage 1 of both middle
    // and copy is y.png, which only base holds. For the count, middle takes base's 2 because base
    // has no template, but copy falls back to its own 0 because middle has one.
    base->SetTextureStageField(1, "y.png");
    const auto middle = MakeTemplate("Middle", "m.png");
    middle->SetTemplateObject(base);
    const auto copy = MakeTemplate("Copy", "");
    copy->SetTemplateObject(middle);
    EXPECT_EQ(middle->GetTextureStageCount(), 2);
    EXPECT_EQ(middle->GetTextureStageName(1), "y.png");
    EXPECT_EQ(copy->GetTextureStageCount(), 0) << "its template has a template: its own count";
    EXPECT_EQ(copy->GetTextureStageName(1), "y.png");
    // Templates that name each other end the look-up instead of the program.
    base->SetTemplateObject(copy);
    // The ring runs from copy to middle to base and back to copy. No object in it is without a
    // template, so there is no end to take a name from and the result is empty.
    EXPECT_EQ(copy->GetTextureStageName(0), "");
    EXPECT_EQ(copy->GetTextureStageCount(), 0) << "in a ring every template has a template: its own count";
    EXPECT_EQ(base->GetTextureStageCount(), 2) << "base's own stages x.png and y.png";
    {
        const auto own = MakeTemplate("Own", "o.png");
        // The shortest ring, an object that is its own template. The name is empty as in the
        // longer ring, although the object has o.png in its own stage 0.
        own->SetTemplateObject(own);
        EXPECT_EQ(own->GetTextureStageName(0), "");
        EXPECT_EQ(own->GetTextureStageCount(), 1) << "the look-up stops at itself and counts its own stage";
    }
}

TEST_F(MatchManyObjectTest, AnObjectOneTileAboveFallsOntoItInAboutSevenTenthsOfASecond) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    ASSERT_TRUE(gem);
    // Positions are relative to the tile and y grows downwards, so with a tile of 100 this is
    // exactly one tile above the resting place at (0, 0).
    gem->SetPosition({0.0f, -100.0f});
    gem->SetState(CMMObject::kMovingIn);
    EXPECT_TRUE(gem->IsAnimating());
    int frames = 0;
    // The fall should take about 0.707 s, or 42.4 frames, so 42 or 43 steps pass. The bound of 200
    // ends the loop if the object never lands, and the time check then fails.
    while (gem->GetState() == CMMObject::kMovingIn && frames < 200) {
        gem->Update(kStep);
        ++frames;
    }
    // sqrt(2 * 100 / 400) s from rest, to within one frame.
    EXPECT_NEAR(static_cast<float>(frames) * kStep, std::sqrt(0.5f), kStep);
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
    EXPECT_EQ(gem->GetPosition().x, 0.0f);
    EXPECT_EQ(gem->GetPosition().y, 0.0f);
    // The whole log is compared, so the landing must notify the board exactly once and cause no
    // other call.
    EXPECT_EQ(log, (GameKitLog{"board highlights"}));
    // The speed is looked at after one update at rest, not at the moment of landing.
    gem->Update(kStep);
    EXPECT_EQ(gem->GetMoveSpeed().y, 0.0f) << "at rest the speed is gone";
    EXPECT_GE(gem->GetIdleDelay(), 0.0f);
    EXPECT_LT(gem->GetIdleDelay(), 1.0f);
}

TEST_F(MatchManyObjectTest, AnObjectFromASideSlidesAtTwoHundredPixelsASecond) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    for (const float from : {-100.0f, 100.0f}) {
        SCOPED_TRACE(from);
        // Makes the later change to kMovingIn a real one, since setting a state the object already
        // has is ignored and would leave the speed of the previous round.
        gem->SetState(CMMObject::kResting);
        gem->SetPosition({from, 0.0f});
        // The position has to be set before this call: entering the state picks the direction from
        // the side the object is on, +200 from the left and -200 from the right.
        gem->SetState(CMMObject::kMovingIn);
        EXPECT_EQ(gem->GetMoveSpeed().x, from < 0.0f ? 200.0f : -200.0f);
        // 15 steps of 1/60 s at 200 pixels a second cover 50 of the 100 pixels.
        Run(gem, 15);
        EXPECT_NEAR(gem->GetPosition().x, from / 2.0f, 1e-3f) << "half-way after a quarter second";
        EXPECT_EQ(gem->GetPosition().y, 0.0f);
        // 31 steps in all would cover about 103 pixels, more than the way to the tile. The object
        // must therefore be stopped at exactly 0 and not overshoot.
        Run(gem, 16);
        EXPECT_EQ(gem->GetState(), CMMObject::kResting);
        EXPECT_EQ(gem->GetPosition().x, 0.0f);
    }
    // Setting the state it has changes nothing, not even the speed.
    gem->SetPosition({-50.0f, 0.0f});
    gem->SetState(CMMObject::kMovingIn);
    // From this side a fresh start would give -200. The speed is still 200 after the repeated
    // call, which shows that the second SetState did not run the start again.
    gem->SetPosition({50.0f, 0.0f});
    gem->SetState(CMMObject::kMovingIn);
    EXPECT_EQ(gem->GetMoveSpeed().x, 200.0f);
}

TEST_F(MatchManyObjectTest, TheCountdownIsNotRestartedAndAZeroDelayEndsAtTheFirstStep) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    // Set before the destruction starts, because the object notes the pointer at that moment.
    input->pointer = {40.0f, 30.0f};
    gem->StartDestruction(0.5f);
    EXPECT_EQ(gem->GetState(), CMMObject::kCountdown);
    EXPECT_TRUE(gem->IsNoInput());
    EXPECT_EQ(gem->GetDestructionPointer().x, 40.0f);
    EXPECT_FALSE(gem->IsAnimating()) << "a countdown is no animation";
    // 12 steps take 0.2 s off the half second. The later call asks for 2 s but must leave the
    // remaining 0.3 s as they are.
    Run(gem, 12);
    gem->StartDestruction(2.0f);
    EXPECT_NEAR(gem->GetTimer(), 0.5f - 12.0f * kStep, 1e-4f) << "the running countdown goes on";
    // Starts at 12 to include the steps already run, so the check below measures the countdown
    // from its first start.
    int frames = 12;
    while (gem->GetState() == CMMObject::kCountdown && frames < 200) {
        gem->Update(kStep);
        ++frames;
    }
    EXPECT_EQ(gem->GetState(), CMMObject::kLeaving);
    EXPECT_NEAR(static_cast<float>(frames) * kStep, 0.5f, 1.5f * kStep) << "half a second in all";

    // A falling object starts its countdown; one transforming does not.
    const auto falling = OneGem(CMMObject::kPhysics1);
    falling->SetPosition({0.0f, -50.0f});
    falling->SetState(CMMObject::kMovingIn);
    falling->StartDestruction(0.0f);
    EXPECT_EQ(falling->GetState(), CMMObject::kCountdown);
    // Even a countdown of zero needs a step with some time in it: 0 leaves it waiting, and 0.001 s
    // is enough to end it.
    falling->Update(0.0f);
    EXPECT_EQ(falling->GetState(), CMMObject::kCountdown) << "a step of no time does nothing";
    falling->Update(0.001f);
    EXPECT_EQ(falling->GetState(), CMMObject::kLeaving);
    const auto turning = OneGem(CMMObject::kPhysics1);
    turning->SetState(CMMObject::kTransforming);
    turning->StartDestruction(0.0f);
    EXPECT_EQ(turning->GetState(), CMMObject::kTransforming);
}

TEST_F(MatchManyObjectTest, APhysicsObjectFliesAwayFromThePointerAndGoesOnlyOnceEntirelyOffTheScreen) {
    const auto gem = OneGem(CMMObject::kPhysics1, 100.0f, {600.0f, 300.0f});
    ASSERT_TRUE(gem->GetBody()) << "types 0 and 1 get a body as they load";
    EXPECT_TRUE(gem->FindChild("bodies_dynamic"));
    // Read while the gem is still on its tile; both the click and the direction of the flight are
    // measured from it.
    const vec2 start = gem->GetPositionAbsolute();
    // The click on the right half.
    input->pointer = {start.x + 20.0f, start.y};
    gem->StartDestruction(0.0f);
    // Two updates are needed: the first ends the zero countdown and sets kLeaving, the second
    // moves the object out of its tile and starts the effect.
    gem->Update(kStep);
    gem->Update(kStep);
    ASSERT_EQ(gem->GetState(), CMMObject::kEffectRunning);
    EXPECT_EQ(gem->GetParent(), garbage);
    int frames = 0;
    bool wasOff = false;
    while (Alive(gem) && frames < 600) {
        // Taken before the update, so after the loop it tells whether the object was already off
        // in the frame before it was deleted. If it was, the deletion came a frame late. The bound
        // of 600 frames, ten seconds, ends a flight that never leaves the screen.
        wasOff = EntirelyOff(*gem);
        gem->Update(kStep);
        ++frames;
        if (Alive(gem))
            EXPECT_FALSE(EntirelyOff(*gem) && wasOff) << "an object off the screen is deleted at once";
    }
    EXPECT_FALSE(Alive(gem)) << "it never left the screen";
    EXPECT_FALSE(wasOff) << "it was still partly visible the frame before";
    // The object is out of the hierarchy by now, but the test still holds it, so its last position
    // can be read.
    EXPECT_TRUE(EntirelyOff(*gem));
    EXPECT_LT(gem->GetPositionAbsolute().x, start.x) << "it flew left, away from the click";
    EXPECT_LT(gem->GetPositionAbsolute().x, 900.0f);
}

TEST_F(MatchManyObjectTest, TheScreenEdgesDecideWhenAnObjectIsOff) {
    // 100 x 100 with a centred pivot: its box is (x - 50, y - 50) to (x + 50, y + 50); no
    // project, so the screen is 1280 x 768.
    const auto gem = OneGem(7);
    struct Case {
        const char* what;
        vec2 at;
        bool off;
    };
    // Each pair lies half a pixel to either side of a border. At x = -50.5 the right edge is at
    // -0.5, at x = 1330.5 the left edge is at 1280.5, and at y = 818.5 the top edge is at 768.5;
    // all three are off.
    const std::vector<Case> cases = {
        {"right edge past the left border", {-50.5f, 300.0f}, true},
        {"right edge still in", {-49.5f, 300.0f}, false},
        {"left edge past the right border", {1330.5f, 300.0f}, true},
        {"left edge still in", {1329.5f, 300.0f}, false},
        {"bottom edge past the top", {600.0f, -50.5f}, true},
        {"bottom edge still in", {600.0f, -49.5f}, false},
        {"top edge past the bottom", {600.0f, 818.5f}, true},
        {"top edge still in", {600.0f, 817.5f}, false},
        {"beyond 1024 but inside 1280", {1100.0f, 300.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gem->SetPositionAbsolute(c.at);
        EXPECT_EQ(gem->IsOffScreen(), c.off);
        // Holds the fixture's own EntirelyOff to the same table, since the flight test judges the
        // deletion by it.
        EXPECT_EQ(EntirelyOff(*gem), c.off);
    }
}

TEST_F(MatchManyObjectTest, PhysicsTwoActsExactlyAsPhysicsOne) {
    std::vector<std::vector<vec2>> paths;
    for (const int type : {CMMObject::kPhysics1, CMMObject::kPhysics2}) {
        const auto gem = OneGem(type, 100.0f, {500.0f, 300.0f});
        ASSERT_TRUE(gem->GetBody()) << type;
        // Placed 10 pixels left of the object's own position, so that both runs are clicked on the
        // same side.
        input->pointer = {gem->GetPositionAbsolute().x - 10.0f, 0.0f};
        // Both runs start from the same seed. Any random numbers drawn on the way are then equal,
        // and the paths can be compared for exact equality without a tolerance.
        EngineSeedRand(257);
        gem->StartDestruction(0.1f);
        std::vector<vec2> path;
        // A run ends early if the object deletes itself, and the position after that last update
        // is still recorded. Comparing the lengths of the paths therefore also compares the frame
        // of the deletion.
        for (int k = 0; k < 120 && Alive(gem); ++k) {
            gem->Update(kStep);
            path.push_back(gem->GetPositionAbsolute());
        }
        paths.push_back(path);
    }
    // Must hold before the loop below, which uses one index for both paths.
    ASSERT_EQ(paths[0].size(), paths[1].size());
    for (std::size_t k = 0; k < paths[0].size(); ++k) {
        EXPECT_EQ(paths[0][k].x, paths[1][k].x) << k;
        EXPECT_EQ(paths[0][k].y, paths[1][k].y) << k;
    }
    EXPECT_GT(paths[0].back().x, 500.0f) << "clicked left of it, it flies right";
}

TEST_F(MatchManyObjectTest, AnObjectOfAnotherTypeHasNoBodyAndStaysWhileOnTheScreen) {
    const auto gem = OneGem(7, 100.0f, {300.0f, 200.0f});
    EXPECT_FALSE(gem->GetBody());
    EXPECT_FALSE(gem->FindChild("bodies_dynamic"));
    gem->StartDestruction(0.0f);
    // One update ends the countdown, one starts the effect, and the third already runs it.
    Run(gem, 3);
    ASSERT_EQ(gem->GetState(), CMMObject::kEffectRunning);
    const vec2 at = gem->GetPositionAbsolute();
    Run(gem, 120);
    EXPECT_TRUE(Alive(gem));
    EXPECT_EQ(gem->GetPositionAbsolute().x, at.x) << "the forces move nothing";
    EXPECT_EQ(gem->GetPositionAbsolute().y, at.y);
    // Moved by hand because without a body nothing else carries it away. At x = -60 its right edge
    // is at -10, so the next update finds it off the screen and deletes it.
    gem->SetPositionAbsolute({-60.0f, 200.0f});
    gem->Update(kStep);
    EXPECT_FALSE(Alive(gem));
}

TEST_F(MatchManyObjectTest, AScenarioObjectGoesWhenItsScenarioStops) {
    NewBoard(1, 1, 100.0f);
    source = MakeTemplate("Red", "red.png", CMMObject::kCustomScenario);
    // The scenario is made as a child of the template, so the gem gets a copy of it together with
    // itself. Playing or stopping that copy leaves the template's scenario alone.
    SetGuidProperty(source, "Destroy scenario", Make<CMMTestScenario>("Pop", source));
    Tile(0, 0)->SetGemTemplate(source);
    LoadAll();
    Start();
    const auto gem = Tile(0, 0)->GetCurrentGem();
    const auto scenario = DynamicCast<CMMTestScenario>(gem->GetDestroyScenario());
    ASSERT_TRUE(scenario);
    ASSERT_EQ(scenario->GetParent(), gem) << "the copy's own scenario";
    gem->StartDestruction(0.0f);
    // The scenario already starts in the update that ends the countdown, while the object is still
    // in kLeaving and on its way to kEffectRunning.
    gem->Update(kStep);
    EXPECT_TRUE(scenario->playing);
    EXPECT_EQ(gem->GetState(), CMMObject::kLeaving);
    EXPECT_TRUE(gem->IsAnimating());
    // Half a second of updates does not end the effect. Only the scenario decides, so the object
    // stays for as long as it plays.
    Run(gem, 30);
    EXPECT_EQ(gem->GetState(), CMMObject::kEffectRunning);
    EXPECT_TRUE(Alive(gem));
    scenario->Stop();
    gem->Update(kStep);
    EXPECT_FALSE(Alive(gem));
}

TEST_F(MatchManyObjectTest, AnAnimationObjectGoesWhenItsAnimationStopsAndPlaysItOnce) {
    const auto gem = OneGem<CMMTestAnimatedObject>(CMMObject::kImageAnimation, 100.0f, {200.0f, 100.0f});
    const auto animated = DynamicCast<CMMTestAnimatedObject>(gem);
    ASSERT_TRUE(animated);
    animated->SetDestructionTexture("burst.kyveimage");
    // Switched on first, so that the check below shows the destruction itself turning it off. A
    // looped animation would never stop, and the object would wait for its end forever.
    animated->SetLooped(true);
    const vec2 at = gem->GetPositionAbsolute();
    gem->StartDestruction(0.0f);
    gem->Update(kStep);
    EXPECT_EQ(gem->GetTextureName(), "burst.kyveimage");
    EXPECT_FALSE(gem->IsLooped()) << "the destruction plays once";
    EXPECT_TRUE(animated->playing);
    EXPECT_EQ(gem->GetPositionAbsolute().x, at.x) << "centred where it stood";
    Run(gem, 20);
    EXPECT_TRUE(Alive(gem));
    // Ends the animation by hand; the next update notices it and deletes the object.
    animated->playing = false;
    gem->Update(kStep);
    EXPECT_FALSE(Alive(gem));
}

TEST_F(MatchManyObjectTest, AnEffectWithNothingToShowDeletesTheObjectAsItLeaves) {
    // Neither type is given anything to play here: the gem has no destroy scenario, and its class
    // and texture are the plain ones of OneGem.
    for (const int type : {CMMObject::kCustomScenario, CMMObject::kImageAnimation}) {
        SCOPED_TRACE(CMMObject::DestructionTypeName(type));
        const auto gem = OneGem(type);
        // Read in advance, because leaving the tile appends the GUID to the name. The board's log
        // entry carries the short name, so it was told before the renaming.
        const std::string name = gem->GetName();
        gem->StartDestruction(0.0f);
        gem->Update(kStep);
        EXPECT_TRUE(Alive(gem));
        gem->Update(kStep);
        EXPECT_FALSE(Alive(gem));
        EXPECT_EQ(log, (GameKitLog{"board destroyed " + name})) << "the board heard of it first";
        EXPECT_FALSE(Tile(0, 0)->GetCurrentGem());
    }
}

TEST_F(MatchManyObjectTest, ALeavingObjectLiesInTheGarbageUnderItsGuidNameWhereItStood) {
    const auto gem = OneGem(CMMObject::kPhysics1, 50.0f, {320.0f, 240.0f});
    // Moves the garbage away from the origin. If the object kept its local position on changing
    // parents, it would jump by this offset, which is beyond the 10 pixels allowed below on both
    // axes.
    garbage->SetPosition({-70.0f, 15.0f});
    const std::string name = gem->GetName();
    const vec2 at = gem->GetPositionAbsolute();
    gem->StartDestruction(0.0f);
    gem->Update(kStep);
    gem->Update(kStep);
    EXPECT_EQ(gem->GetParent(), garbage);
    EXPECT_EQ(gem->GetName(), name + FormatGuid(gem->GetGuid()));
    EXPECT_FALSE(Tile(0, 0)->GetCurrentGem());
    // The body has had one step since.
    EXPECT_NEAR(gem->GetPositionAbsolute().x, at.x, 10.0f);
    EXPECT_NEAR(gem->GetPositionAbsolute().y, at.y, 10.0f);

    // Without "Garbage" the board itself takes it.
    const auto orphan = OneGem(CMMObject::kPhysics1, 50.0f, {320.0f, 240.0f});
    SetGuidProperty(board, "Garbage", nullptr);
    const vec2 there = orphan->GetPositionAbsolute();
    // Goes to the running effect in one call, without a countdown or an update. No step of the
    // body comes between, so the position can be compared exactly.
    orphan->DestroyNow();
    EXPECT_EQ(orphan->GetParent(), board);
    EXPECT_EQ(orphan->GetState(), CMMObject::kEffectRunning);
    EXPECT_EQ(orphan->GetPositionAbsolute().x, there.x);
    EXPECT_EQ(orphan->GetPositionAbsolute().y, there.y);
}

TEST_F(MatchManyObjectTest, FinishingAnimationsPutsAFallingObjectOnItsTileAndDeletesLeavingOnes) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    // Off the tile on both axes, so that the end of the movement has to reset x as well as y.
    gem->SetPosition({30.0f, -70.0f});
    gem->SetState(CMMObject::kMovingIn);
    gem->StopAnimations();
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
    EXPECT_EQ(gem->GetPosition().x, 0.0f);
    EXPECT_EQ(gem->GetPosition().y, 0.0f);
    EXPECT_EQ(log, (GameKitLog{"board highlights"}));

    for (const std::int32_t state : {CMMObject::kLeaving, CMMObject::kEffectRunning}) {
        SCOPED_TRACE(state);
        const auto leaving = OneGem(CMMObject::kPhysics1);
        // Written through the property to put the object straight into the state, without the
        // countdown that normally leads there.
        leaving->FindProperty("state", "")->SetInt(state);
        leaving->StopAnimations();
        EXPECT_FALSE(Alive(leaving));
        EXPECT_FALSE(Tile(0, 0)->GetCurrentGem()) << "the tile forgot it";
        // Differs from an ordinary destruction, where the log receives an entry as the object
        // leaves.
        EXPECT_TRUE(log.empty()) << "the board is not told";
    }
    // A countdown goes on.
    const auto counting = OneGem(CMMObject::kPhysics1);
    counting->StartDestruction(1.0f);
    counting->StopAnimations();
    EXPECT_EQ(counting->GetState(), CMMObject::kCountdown);
}

TEST_F(MatchManyObjectTest, NothingMovesOnAPausedBoardABoardNotReadyOrWithoutATemplate) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    gem->SetPosition({0.0f, -50.0f});
    gem->SetState(CMMObject::kMovingIn);
    board->FindProperty("is_paused", "")->SetBool(true);
    Run(gem, 5);
    EXPECT_EQ(gem->GetPosition().y, -50.0f);
    const auto winning = Make<CMMTestScenario>("Win", board);
    SetGuidProperty(board, "Win scenario", winning);
    // is_paused stays true here. The playing win scenario alone lets the objects move, and the
    // five updates are the same number that moved nothing before.
    winning->Play();
    Run(gem, 5);
    EXPECT_GT(gem->GetPosition().y, -50.0f) << "objects run on while the win scenario plays";
    winning->Stop();
    board->FindProperty("is_paused", "")->SetBool(false);
    const float y = gem->GetPosition().y;
    // The template gets the same start as the gem, on a board that now runs. One update of the gem
    // afterwards does move it, so the template's stillness comes from being a template and not
    // from the board.
    source->SetPosition({0.0f, -50.0f});
    source->SetState(CMMObject::kMovingIn);
    Run(source, 5);
    EXPECT_EQ(source->GetPosition().y, -50.0f) << "a template stays still";
    Run(gem, 1);
    EXPECT_GT(gem->GetPosition().y, y);
}

// The frame finds the template it found last without a look-up: a deleted one (held here, so
// still alive, but out of its hierarchy) or one whose object is replaced is asked again.
TEST_F(MatchManyObjectTest, AFallHaltsOnceItsTemplateIsDeletedAndGoesOnWithANewOne) {
    const auto gem = OneGem(CMMObject::kPhysics1);
    gem->SetPosition({0.0f, -50.0f});
    gem->SetState(CMMObject::kMovingIn);
    Run(gem, 2);
    const float moved = gem->GetPosition().y;
    EXPECT_GT(moved, -50.0f);
    hierarchy->DeleteObject(source);
    // The member source still points to the object, so the pointer alone does not show that the
    // template is gone; being out of the hierarchy does.
    ASSERT_FALSE(source->IsInHierarchy());
    Run(gem, 3);
    EXPECT_EQ(gem->GetPosition().y, moved) << "without its template the object stays where it is";
    // The fall is only held up, not ended: the state stays, so a new template lets it continue
    // from the same place.
    EXPECT_EQ(gem->GetState(), CMMObject::kMovingIn);
    const auto other = MakeTemplate<CMMGem>("Blue", "blue.png", CMMObject::kPhysics1);
    gem->SetTemplateObject(other);
    Run(gem, 1);
    EXPECT_GT(gem->GetPosition().y, moved) << "a new template lets it fall on";
    // Pointed at an object of another class, the reference finds no template.
    const float before = gem->GetPosition().y;
    gem->SetTemplateObject(nullptr);
    gem->FindProperty("template_object", "")->SetGuid(templates->GetGuid());
    Run(gem, 2);
    EXPECT_EQ(gem->GetPosition().y, before);
    gem->SetTemplateObject(other);
    // Falling 50 pixels from rest takes half a second, about 30 updates, so 200 leave plenty of
    // room to land.
    Run(gem, 200);
    EXPECT_EQ(gem->GetState(), CMMObject::kResting);
    EXPECT_EQ(gem->GetPosition().y, 0.0f);
}

TEST_F(MatchManyObjectTest, LoadingTheBoardDrawsNoRandomNumbers) {
    EngineSeedRand(151);
    NewBoard(4, 4);
    const auto red = MakeTemplate("Red", "red.png");
    // Only the red template has an idle scenario. That is why the first frame below makes 8 draws
    // on a board of 16 tiles and not 16.
    SetGuidProperty(red, "Idle scenario", Make<CMMTestScenario>("Idle", red));
    FillAndLoad({red, MakeTemplate("Blue", "blue.png", CMMObject::kCustomScenario)});
    board->BuildBoard();
    EXPECT_EQ(DrawsSinceSeed(151, 40), 0) << "a scene load and the board build draw nothing";
    EngineSeedRand(151);
    board->FindProperty("is_paused", "")->SetBool(false);
    hierarchy->Update(kStep);
    EXPECT_EQ(DrawsSinceSeed(151, 40), 8) << "each resting gem with an idle scenario draws its delay once";
    // Seeding again restarts the count, so the zero below covers the second frame alone: a delay
    // once drawn is not drawn again while it runs.
    EngineSeedRand(151);
    hierarchy->Update(kStep);
    EXPECT_EQ(DrawsSinceSeed(151, 40), 0);
}

TEST_F(MatchManyObjectTest, AnIdleScenarioLoopsAfterItsDelayWhileTheObjectRests) {
    NewBoard(1, 1);
    source = MakeTemplate("Red", "red.png");
    SetGuidProperty(source, "Idle scenario", Make<CMMTestScenario>("Idle", source));
    Tile(0, 0)->SetGemTemplate(source);
    LoadAll();
    Start();
    const auto gem = Tile(0, 0)->GetCurrentGem();
    const auto idle = DynamicCast<CMMTestScenario>(gem->GetIdleScenario());
    ASSERT_TRUE(idle);
    ASSERT_EQ(idle->GetParent(), gem);
    gem->Update(kStep);
    // The first update draws the delay and also takes its own step off it, so one step is added
    // back to get the delay as drawn.
    const float delay = gem->GetIdleDelay() + kStep;
    // For a delay of 0.51 s this gives 31. With the update above, 29 more make 30, or 0.5 s, and
    // the scenario must still wait; another 3 make 0.55 s, and it must play.
    const int frames = static_cast<int>(delay / kStep) + 1;
    Run(gem, frames - 2);
    EXPECT_FALSE(idle->playing) << "not before its delay of " << delay << " s";
    Run(gem, 3);
    EXPECT_TRUE(idle->playing);
    idle->Stop();
    // A single update restarts it, so no new delay is waited for between two rounds.
    gem->Update(kStep);
    EXPECT_TRUE(idle->playing) << "started again once it stops";
}

TEST_F(MatchManyObjectTest, AWholeBoardFallsAndIsDestroyedFor600Frames) {
    NewBoard(30, 15);
    std::vector<std::shared_ptr<CMMObject>> gems;
    for (const char* name : {"Red", "Green", "Blue", "Yellow"})
        gems.push_back(MakeTemplate(name, std::string(name) + ".png", gems.size() % 2 == 0 ? 0 : 3));
    FillAndLoad(gems);
    Start();
    // A generator of the test's own with a fixed seed: the same tiles are picked on every run, and
    // the engine's random numbers are not used up for it.
    std::mt19937 random(257);
    std::size_t destroyed = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 10 == 0)
            for (int k = 0; k < 12; ++k) {
                const auto tile = Tile(static_cast<int>(random() % 15), static_cast<int>(random() % 30));
                const auto gem = tile->GetCurrentGem();
                // The tile may have been emptied by an earlier round, and nothing refills it
                // during the test.
                if (!gem)
                    continue;
                // Of each 12 picks, four start a fall and eight a destruction, which together mix
                // falling, counting and leaving objects on one board.
                if (k % 3 == 0) {
                    gem->SetPosition({0.0f, -25.0f});
                    gem->SetState(CMMObject::kMovingIn);
                } else {
                    input->pointer = {static_cast<float>(random() % 750), 100.0f};
                    // Delays from 0 to 0.49 s, so countdowns started in one round end in different
                    // frames and overlap with later rounds.
                    gem->StartDestruction(static_cast<float>(random() % 50) / 100.0f);
                    ++destroyed;
                }
            }
        hierarchy->Update(kStep);
    }
    // 60 rounds of eight picks make at most 480, less the picks that hit empty tiles. The counter
    // holds requests, so a gem picked again during its countdown counts twice.
    EXPECT_GT(destroyed, 300u);
    std::size_t onTiles = 0;
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 30; ++column)
            onTiles += Tile(row, column)->GetCurrentGem() ? 1 : 0;
    // 450 is the full board of 15 rows by 30 columns.
    EXPECT_LT(onTiles, 450u);
    EXPECT_GT(onTiles, 0u);
    // The late ones still fly; the rest have gone.
    EXPECT_LT(LeftInGarbage(), destroyed / 2);
}

} // namespace
} // namespace Velto::Test
