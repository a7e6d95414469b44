// Evidence pieces on the board: carried with the mouse through real SDL events, dragged
// under touch logic, magnified and shrunk, flown back, set in their deductions; the pins that
// let clicks through; and a piece without a board, which must survive every input.
#include "evidence_kit.h"

#include "core/porting_manager_interface.h"
#include "game/effects/particle_effect_2d.h"
#include "game/hud/hud.h"
#include "input/gesture_event_info.h"
#include "reflection/rtti_system.h"

#include <cmath>

namespace Velto::Test {
namespace evidence {
namespace {

// Stands in for the platform layer with neutral answers: no device types, group index -1, no scene
// zoom. The drag offset is the part the touch test cares about, and it is public so that the test
// can set it.
class EvidencePorting final : public IPortingManager {
public:
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t) override { return nullptr; }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char*) override { return nullptr; }
    std::int32_t SelectGroupIndex(const std::vector<const char*>&) override { return -1; }
    DeviceTypeList GetDeviceTypes() override { return {}; }
    void SetStoredText(const std::string& text) override { stored_ = text; }
    const std::string& GetStoredText() override { return stored_; }
    vec2 GetDragOffset() override { return dragOffset; }
    bool IsSceneZoomEnabled() override { return false; }
    std::string GetDictionaries() override { return {}; }
    void SetGroupNames(const std::vector<std::string>&) override {}
    void ClearStoredFlag() override {}
    bool GetStoredFlag() override { return false; }

    vec2 dragOffset{};

private:
    // GetStoredText returns a reference, so the text has to live in a member that outlasts the
    // call.
    std::string stored_;
};

using Log = std::vector<std::string>;

// Compares absolute positions, so an expected value does not depend on the parent. The small
// tolerance absorbs float error from carrying, flying and converting between spaces.
void ExpectAt(const CHierarchyObject2D& object, float x, float y) {
    EXPECT_NEAR(object.GetPositionAbsolute().x, x, 1e-3f) << object.GetName();
    EXPECT_NEAR(object.GetPositionAbsolute().y, y, 1e-3f) << object.GetName();
}

// Mouse carrying by SDL events.

class EvidenceCarryTest : public EvidenceRoadKit {
protected:
    // Piece and deduction events get the owner's name in front, because several objects fire the
    // same event and the tests compare exact order. The board's two events keep their bare names.
    // Entering and running one frame may log something, so the log is emptied last and each test
    // starts from nothing.
    void SetUp() override {
        EvidenceRoadKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
        for (const char* event : {"OnDrop", "OnSet", "OnRightMatch", "OnWrongMatch"})
            for (const auto& piece : {footprint, letterTop, letterBottom})
                LogEvent(piece, event)->label = piece->GetName() + " " + event;
        LogEvent(board, "OnEvidencePickup");
        LogEvent(board, "OnEvidenceDrop");
        for (const auto& deduction : {boots, letter}) {
            LogEvent(deduction, "OnDeductionWrong")->label = deduction->GetName() + " OnDeductionWrong";
            LogEvent(deduction, "OnDeductionFinished")->label = deduction->GetName() + " OnDeductionFinished";
        }
        hierarchy->Enter();
        Frame();
        TakeLog();
    }
    // Picks the footprint up with a click on it, at (140, 135).
    void PickFootprint() {
        // The point is 20 right and 15 below the footprint's position of (120, 120). The gap lets
        // tests tell the piece's own position from the place that was clicked.
        ASSERT_NO_FATAL_FAILURE(Click(140, 135));
        ASSERT_TRUE(footprint->IsCarried());
    }
};

TEST_F(EvidenceCarryTest, AClickPicksThePieceUpAndTheNextLeftPressPutsItDownOnFreeSpace) {
    // Makes sure that the click will land on the footprint, so a later failure points at carrying
    // and not at the layout.
    ASSERT_EQ(hierarchy->HitTest({140.0f, 135.0f}, false), footprint);
    footprint->SetRotation(0.5f);
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    EXPECT_FALSE(footprint->IsVisible()) << "the cursor shows it instead";
    const SCursorDesc carried = cursor->GetCursor(CEvidence::kCarryCursorLayer);
    EXPECT_EQ(carried.name, "Footprint.png");
    EXPECT_EQ(carried.scale.x, 1.0f);
    EXPECT_EQ(carried.scale.y, 1.0f);
    // The piece stores radians and the cursor wants degrees: 0.5 becomes about 28.65.
    EXPECT_NEAR(carried.rotation, 0.5f * 180.0f / 3.14159265f, 1e-3f) << "the absolute rotation, in degrees";
    EXPECT_EQ(board->GetHeldEvidence(), footprint);
    // The remembered point is the piece's position, (120, 120), and not the click at (140, 135).
    // Flying back to the click would shift the piece a little with each cancelled carry.
    EXPECT_EQ(footprint->GetPickUpPoint().x, 120.0f);
    EXPECT_EQ(footprint->GetPickUpPoint().y, 120.0f);
    EXPECT_EQ(TakeLog(), (Log{"OnEvidencePickup"})) << "the picking click put nothing down";
    EXPECT_EQ(boots->GetChild(boots->GetChildCount() - 1), footprint) << "drawn above its siblings";

    Frame();
    EXPECT_TRUE(footprint->IsCarried());
    Move(700, 450);
    // The piece sits exactly at the mouse while carried; the 20 by 15 gap of the grab is not kept.
    ExpectAt(*footprint, 700.0f, 450.0f);
    ASSERT_NO_FATAL_FAILURE(Click(700, 450));
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_FALSE(footprint->IsSet()) << "free space sets nothing";
    EXPECT_TRUE(footprint->IsVisible());
    EXPECT_TRUE(cursor->NameOnLayer(CEvidence::kCarryCursorLayer).empty());
    EXPECT_FALSE(board->GetHeldEvidence());
    // "OnSet" tells that the piece was put down, not that it solved anything: IsSet is still
    // false. The settling below shows that no flight back follows.
    EXPECT_EQ(TakeLog(), (Log{"Footprint OnSet", "OnEvidenceDrop"}));
    Settle(10);
    ExpectAt(*footprint, 700.0f, 450.0f);
}

TEST_F(EvidenceCarryTest, ARightPressCancelsAndThePieceFliesBackToItsPickUpPoint) {
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    Move(700, 450);
    TakeLog();
    // Button 3 is the right button in SDL.
    ASSERT_NO_FATAL_FAILURE(Click(700, 450, 3));
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_TRUE(footprint->IsFlying());
    EXPECT_TRUE(footprint->IsNoInput()) << "no input while it flies";
    EXPECT_EQ(TakeLog(), (Log{"Footprint OnDrop", "OnEvidenceDrop"}));
    // The way back from (700, 450) to (120, 120) is about 667 units. At 500 units a second that
    // takes around 1.33 seconds, hence the long settling. Input comes back when the flight has
    // ended.
    Settle(120);
    EXPECT_FALSE(footprint->IsFlying());
    EXPECT_FALSE(footprint->IsNoInput());
    ExpectAt(*footprint, 120.0f, 120.0f);
}

TEST_F(EvidenceCarryTest, OverTheMagnifyGlassALeftPressCancels) {
    auto glass = Make<CWidget>("Glass", board);
    ASSERT_TRUE(glass);
    glass->SetPosition({600.0f, 400.0f});
    glass->SetWidth(150.0f);
    glass->SetHeight(150.0f);
    // The glass lies over the point of the click but takes no input, so the press still goes to
    // the carried piece. The board knows the glass through SetMagnifyGlass, and its area is x 600
    // to 750 and y 400 to 550, with (650, 450) inside.
    glass->SetNoInput(true);
    board->SetMagnifyGlass(glass);
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    Move(650, 450);
    TakeLog();
    ASSERT_NO_FATAL_FAILURE(Click(650, 450));
    EXPECT_TRUE(footprint->IsFlying());
    EXPECT_EQ(TakeLog(), (Log{"Footprint OnDrop", "OnEvidenceDrop"}));
}

TEST_F(EvidenceCarryTest, AWrongMatchDropsFliesBackAndPlaysTheWrongSoundTwice) {
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    // On the letter, clear of its own pieces.
    Move(580, 240);
    TakeLog();
    ASSERT_NO_FATAL_FAILURE(Click(580, 240));
    // The order is part of the rule: the piece is let go first, the board hears of it, and then
    // the deduction and the piece report the wrong match. A handler of the last two can rely on
    // nothing being held any more.
    EXPECT_EQ(TakeLog(), (Log{"Footprint OnDrop", "OnEvidenceDrop", "Letter OnDeductionWrong", "Footprint OnWrongMatch"}));
    EXPECT_TRUE(footprint->IsFlying());
    // One click plays the sound twice. The count is exact, so merging the two plays would fail
    // here.
    EXPECT_EQ(Count(owner->playedSounds, "Mosaic_Deduction_Wrong"), 2);
    EXPECT_FALSE(footprint->IsSet());
    Settle(120);
    ExpectAt(*footprint, 120.0f, 120.0f);
}

TEST_F(EvidenceCarryTest, BlockDropKeepsThePieceCarriedWithNoEvent) {
    // The same click on the Letter as in the wrong-match test, but the blocked deduction swallows
    // it: no drop, no wrong match, no sound, and the piece stays in hand for the next press.
    letter->SetDropBlocked(true);
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    Move(580, 240);
    TakeLog();
    ASSERT_NO_FATAL_FAILURE(Click(580, 240));
    EXPECT_TRUE(footprint->IsCarried());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(Count(owner->playedSounds, "Mosaic_Deduction_Wrong"), 0);
    // The next press over free space puts it down.
    Move(700, 450);
    ASSERT_NO_FATAL_FAILURE(Click(700, 450));
    EXPECT_FALSE(footprint->IsCarried());
}

TEST_F(EvidenceCarryTest, SimpleModeMakesTheRightDeductionAWrongMatch) {
    board->SetSimpleMode(true);
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    // Boots is the footprint's own deduction, so without simple mode this drop would be right.
    // With it, the outcome is the same four events as on a foreign deduction.
    Move(250, 200);
    TakeLog();
    ASSERT_NO_FATAL_FAILURE(Click(250, 200));
    EXPECT_EQ(TakeLog(), (Log{"Footprint OnDrop", "OnEvidenceDrop", "Boots OnDeductionWrong", "Footprint OnWrongMatch"}));
    EXPECT_FALSE(footprint->IsSet());
}

TEST_F(EvidenceCarryTest, OnlyThePieceThatLeavesItsDeductionUnfinishedFiresOnRightMatch) {
    // The top half of the letter: the letter still misses its bottom half.
    ASSERT_NO_FATAL_FAILURE(Click(440, 135));
    ASSERT_TRUE(letterTop->IsCarried());
    Move(650, 400);
    // The top half is first put down on free space and picked up again, so its pick-up point is
    // now near (650, 400). When it is set below, it must still land on (420, 120), its start,
    // which proves that setting does not use the pick-up point.
    ASSERT_NO_FATAL_FAILURE(Click(650, 400));
    ASSERT_NO_FATAL_FAILURE(Click(650 + 5, 400 + 5));
    ASSERT_TRUE(letterTop->IsCarried());
    Move(450, 150);
    TakeLog();
    owner->playedSounds.clear();
    ASSERT_NO_FATAL_FAILURE(Click(450, 150));
    EXPECT_TRUE(letterTop->IsSet());
    ExpectAt(*letterTop, 420.0f, 120.0f);
    EXPECT_EQ(TakeLog(), (Log{"LetterTop OnSet", "OnEvidenceDrop", "LetterTop OnRightMatch"}));
    EXPECT_EQ(owner->playedSounds, (Log{"Mosaic_OnRightMatch"}));

    // The bottom half completes it: the deduction fires, the piece does not.
    ASSERT_NO_FATAL_FAILURE(Click(520, 200));
    ASSERT_TRUE(letterBottom->IsCarried());
    Move(430, 130);
    TakeLog();
    owner->playedSounds.clear();
    ASSERT_NO_FATAL_FAILURE(Click(430, 130));
    EXPECT_TRUE(letterBottom->IsSet());
    ExpectAt(*letterBottom, 500.0f, 180.0f);
    EXPECT_EQ(TakeLog(), (Log{"LetterBottom OnSet", "OnEvidenceDrop", "Letter OnDeductionFinished"}));
    EXPECT_EQ(owner->playedSounds, (Log{"Mosaic_Deduction_Finishing", "Mosaic_OnRightMatch"}));
    EXPECT_TRUE(letter->AreRequiredEvidencesSet());

    // A set piece is not picked up again.
    ASSERT_NO_FATAL_FAILURE(Click(440, 135));
    EXPECT_FALSE(letterTop->IsCarried());
}

TEST_F(EvidenceCarryTest, AClickOnAPinReachesThePieceUnderIt) {
    const auto& pin = pins.front();
    // Five units into the footprint at (120, 120) and 16 wide, the pin covers 125 to 141 both
    // ways. The click at (130, 130) is on the pin, so the footprint gets it only if the pin lets
    // it through.
    pin->SetPosition({5.0f, 5.0f});
    pin->SetWidth(16.0f);
    pin->SetHeight(16.0f);
    Frame();
    EXPECT_EQ(hierarchy->HitTest({130.0f, 130.0f}, false), footprint);
    ASSERT_NO_FATAL_FAILURE(Click(130, 130));
    EXPECT_TRUE(footprint->IsCarried());
}

TEST_F(EvidenceCarryTest, LeavingWhileCarryingLandsThePieceOnItsPickUpPoint) {
    ASSERT_NO_FATAL_FAILURE(PickFootprint());
    Move(700, 450);
    TakeLog();
    // Leaving has to finish everything at once, since no further frame is run here: the carry is
    // cancelled and the flight back ends on its target in the same call. A piece left in
    // mid-flight would keep its input off.
    hierarchy->Leave();
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_FALSE(footprint->IsFlying());
    ExpectAt(*footprint, 120.0f, 120.0f);
    EXPECT_FALSE(footprint->IsNoInput()) << "\"OnFlightEnd\" ran";
    const Log log = TakeLog();
    // Counts the drop alone instead of comparing the whole log: cancelling by leaving must report
    // it once, not once for the cancel and again for the landing.
    EXPECT_EQ(Count(log, "Footprint OnDrop"), 1);
}

// Flight, scale and touch, driven directly.

class EvidencePieceTest : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
    }
};

TEST_F(EvidencePieceTest, AFlightAtFiveHundredUnitsLandsOnTheFifthUpdateAndEndsOnTheSixth) {
    // The distance is 250 units. At 500 a second each update of 0.1 covers 50, so x goes 170, 220,
    // 270, 320 and reaches 370 on the fifth.
    footprint->FlyTo({370.0f, 120.0f});
    EXPECT_TRUE(footprint->IsNoInput());
    for (int update = 1; update <= 5; ++update) {
        footprint->Update(0.1f);
        EXPECT_NEAR(footprint->GetPositionAbsolute().x, 120.0f + 50.0f * static_cast<float>(update), 1e-3f) << update;
        EXPECT_EQ(footprint->GetPositionAbsolute().y, 120.0f);
    }
    // Arriving and ending are separate updates: the fifth puts the piece on its target, and the
    // sixth finds it there, gives input back and starts the pins' fade. Code that waits for the
    // end must not take the position as the sign.
    EXPECT_TRUE(footprint->IsFlying());
    EXPECT_TRUE(footprint->IsNoInput()) << "on the target, not ended yet";
    footprint->Update(0.1f);
    EXPECT_FALSE(footprint->IsFlying());
    EXPECT_FALSE(footprint->IsNoInput());
    for (const auto& pin : pins)
        EXPECT_TRUE(pin->IsFading()) << "the pins fade in";
}

TEST_F(EvidencePieceTest, AFrameOfNoTimeOnTheTargetKeepsThePieceFinite) {
    // Both the distance and the time step are zero, the case where working out a direction or a
    // share of the way could divide zero by zero. The position would then be NaN and stay so,
    // which is why finiteness is checked before the place.
    footprint->FlyTo(footprint->GetPositionAbsolute());
    footprint->Update(0.0f);
    EXPECT_TRUE(std::isfinite(footprint->GetPositionAbsolute().x));
    EXPECT_TRUE(std::isfinite(footprint->GetPositionAbsolute().y));
    ExpectAt(*footprint, 120.0f, 120.0f);
    footprint->Update(kFrameTime);
    EXPECT_FALSE(footprint->IsFlying());
    ExpectAt(*footprint, 120.0f, 120.0f);
}

TEST_F(EvidencePieceTest, LeavingHalfwayThroughAMagnifyShrinksFromTheScaleReached) {
    footprint->MouseEnter(nullptr, {130.0f, 130.0f});
    EXPECT_EQ(cursor->NameOnLayer(CEvidence::kHoverCursorLayer), "type 2");
    footprint->Update(0.1f);
    footprint->Update(0.1f);
    // Growth is one unit of scale per second: 0.2 seconds take it from 1.0 to 1.2. Shrinking runs
    // at the same rate and starts from the 1.2 reached, not from the full magnified size.
    EXPECT_NEAR(footprint->GetScale().x, 1.2f, 1e-5f);
    footprint->MouseLeave(nullptr);
    EXPECT_TRUE(cursor->NameOnLayer(CEvidence::kHoverCursorLayer).empty());
    footprint->Update(kFrameTime);
    EXPECT_NEAR(footprint->GetScale().x, 1.2f - kFrameTime, 1e-5f) << "no jump";
    for (int frame = 0; frame < 40; ++frame)
        footprint->Update(kFrameTime);
    // Compared exactly: the last step must stop on the base scale and not pass it or hover close
    // by.
    EXPECT_EQ(footprint->GetScale().x, 1.0f);
    EXPECT_FALSE(footprint->IsScaling());
}

TEST_F(EvidencePieceTest, UnderTouchLogicTheDragCarriesThePieceWithTheDeviceOffset) {
    const auto porting = std::make_shared<EvidencePorting>();
    porting->dragOffset = {0.0f, -40.0f};
    core.porting = porting;
    // Turns the touch rules on without a touch device, so the piece asks for tap and drag.
    board->SetForceTouchLogic(true);
    std::set<std::int32_t> kinds;
    footprint->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));

    SDragGestureEventInfo drag;
    drag.position = {130.0f, 130.0f};
    footprint->DragStart(drag);
    // DragStart writes the device's offset into the event it is given, so the caller must pass an
    // object it can read back.
    EXPECT_EQ(drag.offset.y, -40.0f);
    EXPECT_TRUE(footprint->IsCarried());
    EXPECT_EQ(footprint->GetGfxParam(), CEvidence::kDragGfxParam);
    EXPECT_TRUE(footprint->IsVisible()) << "touch drags the piece itself";
    drag.position = {700.0f, 450.0f};
    footprint->DragUpdate(drag);
    // The piece goes to the event's position as it stands. The offset of -40 is still in the event
    // but is not added a second time, or y would be 410.
    ExpectAt(*footprint, 700.0f, 450.0f);
    footprint->DragEnd(drag);
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_EQ(footprint->GetGfxParam(), CHierarchyObject2D::kDefaultGfxParam);

    footprint->PlaceOnBoard();
    // Cleared so that the drag entry from the first call cannot be mistaken for part of the second
    // answer.
    kinds.clear();
    footprint->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap})) << "a set piece offers no drag";
    core.porting.reset();
}

TEST_F(EvidencePieceTest, ThePickedConditionHoldsUntilTheUpdateAfterThePutDown) {
    auto condition = Make<CIsEvidencePicked>("Picked");
    ASSERT_TRUE(condition);
    // With no evidence the condition is false in both directions, so a script with an unresolved
    // reference does not fire just because it is reversed.
    EXPECT_FALSE(condition->Evaluate()) << "unresolved";
    condition->SetReversed(true);
    EXPECT_FALSE(condition->Evaluate()) << "unresolved, reversed";
    condition->SetReversed(false);
    condition->evidence = footprint;
    EXPECT_FALSE(condition->Evaluate());
    footprint->PickUp();
    EXPECT_TRUE(condition->Evaluate());
    // The condition outlives the carry by one update: IsCarried is false at once, while the
    // condition holds until Update runs. Scripts evaluated later in the same frame can therefore
    // still see that the piece was in hand.
    footprint->Release(true);
    EXPECT_FALSE(footprint->IsCarried());
    EXPECT_TRUE(condition->Evaluate()) << "put down in this frame";
    footprint->Update(kFrameTime);
    EXPECT_FALSE(condition->Evaluate());
}

TEST_F(EvidencePieceTest, TheFirstLoadKeepsTheStartInBoardSpaceAndLaterLoadsOnlyTheBaseScale) {
    auto moved = MakePiece("Knife", {30.0f, 10.0f}, boots);
    ASSERT_TRUE(moved);
    // Moved off the origin so that board space and world space differ. The knife stands at (180,
    // 140) in the world, which is (130, 110) on the board, and the saved start has to be the
    // second.
    board->SetPosition({50.0f, 30.0f});
    ExpectAt(*moved, 180.0f, 140.0f);
    moved->SetScale({0.5f, 0.5f});
    moved->OnLoaded();
    EXPECT_TRUE(moved->IsInitialized());
    EXPECT_EQ(moved->GetSavedStartPos().x, 130.0f) << "in the board's space";
    EXPECT_EQ(moved->GetSavedStartPos().y, 110.0f);
    EXPECT_EQ(moved->GetSavedParent(), boots);
    EXPECT_EQ(moved->GetBaseScale().x, 0.5f);
    EXPECT_TRUE(boots->ContainsEvidence(moved));

    // The second load comes with another position and scale. Taking the position again would turn
    // wherever the player left the piece into its start; the scale is read afresh, and the piece
    // is not added again beside the footprint.
    moved->SetPosition({90.0f, 90.0f});
    moved->SetScale({0.75f, 0.75f});
    moved->OnLoaded();
    EXPECT_EQ(moved->GetSavedStartPos().x, 130.0f) << "kept";
    EXPECT_EQ(moved->GetBaseScale().x, 0.75f) << "read again";
    EXPECT_EQ(boots->GetEvidences().entries.size(), 2u) << "listed once";

    // Setting it brings it back to that place, in world terms.
    moved->PlaceOnBoard();
    // The saved (130, 110) plus the board's (50, 30) gives (180, 140). The (90, 90) set before the
    // second load plays no part.
    ExpectAt(*moved, 180.0f, 140.0f);
}

TEST_F(EvidencePieceTest, APinIsTransparentWhateverItsSavedInputFlags) {
    const auto& pin = pins.front();
    // Input is turned on as saved data might do it, and joining the hierarchy must turn it off
    // again. Without that a pin would catch clicks meant for its piece.
    pin->SetNoInput(false);
    pin->SetHierarchy(hierarchy);
    EXPECT_TRUE(pin->IsNoInput());
}

TEST_F(EvidencePieceTest, AFirstAppearanceInTheHudGrowsThenShrinksWithItsParticle) {
    auto hud = Make<CHUD>("HUD");
    ASSERT_TRUE(hud);
    hud->OnLoaded();
    ASSERT_EQ(CHUD::GetInstance(), hud);
    auto spark = Make<CParticleEffect2D>("Spark", board);
    ASSERT_TRUE(spark);
    board->SetEvidenceAppearParticle(spark);

    footprint->PlayFirstAppearEffect();
    // The effect opens at 1.5 times 2.25, that is 3.375, before any update has run.
    EXPECT_EQ(footprint->GetScale().x, 1.5f * 2.25f);
    EXPECT_EQ(spark->GetName(), "Spark") << "the template keeps its name";
    // The particle is a copy made under the piece, named after it, and set to delete itself. The
    // template on the board stays untouched for the next piece.
    const auto effect = DynamicCast<CParticleEffect2D>(footprint->FindChild("___FIRST_APPEAR_EFFECT_Footprint"));
    ASSERT_TRUE(effect);
    EXPECT_NE(effect, spark);
    EXPECT_TRUE(effect->FindProperty("Auto Delete", "")->GetBoolValue());
    EXPECT_EQ(effect->GetPosition().x, 0.0f);

    footprint->Update(0.75f);
    // Halfway through the 1.5 seconds the scale is midway between 1.5 and 1, so 1.25. Shrinking
    // from the opening 3.375 would give about 2.19 instead.
    EXPECT_NEAR(footprint->GetScale().x, 1.25f, 1e-5f) << "from Scale Max to the base over 1.5 s";
    footprint->Update(0.75f);
    EXPECT_EQ(footprint->GetScale().x, 1.0f);
    hud->Destroy();
}

TEST_F(EvidencePieceTest, OutsideTheHudTheFirstAppearanceWaitsForTheNextEntry) {
    // With no HUD the call leaves the scale alone and just raises the flag, which keeps the effect
    // pending.
    footprint->PlayFirstAppearEffect();
    EXPECT_EQ(footprint->GetScale().x, 1.0f);
    EXPECT_TRUE(footprint->FindProperty("Do First Appear Effect", "")->GetBoolValue());
}

// Without a board.

TEST_F(EvidenceRoadKit, APieceWithoutABoardSurvivesEveryInput) {
    auto panel = Make<CPanel>("Scene");
    ASSERT_TRUE(panel);
    panel->SetWidth(800.0f);
    panel->SetHeight(600.0f);
    auto piece = MakePiece("Loose", {100.0f, 100.0f}, panel);
    ASSERT_TRUE(piece);
    auto pin = Make<CEvidencePin>("Pin", piece);
    piece->OnLoaded();
    // With no board to measure from, the start is kept in the parent's space instead.
    EXPECT_EQ(piece->GetSavedStartPos().x, 100.0f) << "the parent's space";
    LogEvent(piece, "OnSet");
    LogEvent(piece, "OnDrop");
    hierarchy->Enter();
    Frame();

    Move(120, 120);
    ASSERT_NO_FATAL_FAILURE(Click(120, 120));
    EXPECT_TRUE(piece->IsCarried());
    Move(500, 400);
    ASSERT_NO_FATAL_FAILURE(Click(500, 400));
    EXPECT_FALSE(piece->IsCarried()) << "free space";
    EXPECT_EQ(TakeLog(), (Log{"OnSet"}));
    // Picked up where it was put down and cancelled at once, so it returns to (500, 400), its
    // latest pick-up point, and not to its start at (100, 100).
    ASSERT_NO_FATAL_FAILURE(Click(510, 410));
    ASSERT_NO_FATAL_FAILURE(Click(510, 410, 3));
    Settle();
    EXPECT_EQ(TakeLog(), (Log{"OnDrop"}));
    ExpectAt(*piece, 500.0f, 400.0f);

    // The calls from here come in an order that real input would not give: a drag ended and then
    // cancelled, use on a null object, release with nothing in hand. They have no expectations
    // between them, since the point is that each returns without a board.
    SDragGestureEventInfo drag;
    piece->DragStart(drag);
    piece->DragUpdate(drag);
    piece->DragEnd(drag);
    piece->DragCancel(drag);
    piece->UseOnObject(nullptr);
    piece->UseEvidence(false);
    piece->UseEvidence(true);
    piece->Release(true);
    piece->Release(false);
    piece->PlayFirstAppearEffect();
    // Setting still works without a board and uses the saved start, so the piece ends at (100,
    // 100) wherever the calls above left it.
    piece->PlaceOnBoard();
    EXPECT_TRUE(piece->IsSet());
    ExpectAt(*piece, 100.0f, 100.0f);
    piece->Destroy();
}

} // namespace
} // namespace evidence
} // namespace Velto::Test
