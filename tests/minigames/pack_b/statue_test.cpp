// The statue minigame without the demo: slots and pieces under the minigame at the origin,
// every slot event logged as "<slot>.<event>". Drags and grabs by the pieces' own handlers
// with gesture records made here, the drop target set as the input layer sets it.
#include "minigames/framework/minigame_fixture.h"

#include "game/effects/particle_effect_2d.h"
#include "core/device_type_info_interface.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/pack_b/statue_minigame.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using StatuePiece = std::shared_ptr<CStatueObject>;
using StatueSlot = std::shared_ptr<CStatueObjectSlot>;

class StatueTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CStatueMinigame::StaticClassInfo(), CStatueObject::StaticClassInfo(),
                                 CStatueObjectSlot::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        game = Make<CStatueMinigame>("Statue");
        LogEvent(game, "OnFinished");
    }
    StatueSlot AddSlot(const std::string& name, float x, std::int32_t mask = 1) {
        StatueSlot slot = Make<CStatueObjectSlot>(name, game);
        slot->SetPosition({x, 0});
        slot->SetWidth(40);
        slot->SetHeight(30);
        slot->SetAllowedMask(mask);
        for (const char* event :
             {"OnInserted", "OnGoodInserted", "OnBadInserted", "OnPulledOut", "OnGoodPulledOut", "OnBadPulledOut"})
            LogEvent(slot, event)->label = name + "." + event;
        return slot;
    }
    StatuePiece AddPiece(const std::string& name, std::int32_t mask = 1) {
        StatuePiece piece = Make<CStatueObject>(name, game);
        piece->SetPosition({500, 500});
        piece->SetWidth(20);
        piece->SetHeight(10);
        piece->SetObjectMask(mask);
        piece->SetTexture(name + ".png");
        return piece;
    }
    // The loads, the first frame (start pieces placed) and the activation; the log taken.
    void Start(bool activate = true) {
        for (CHierarchyObject* child : game->GetChildren())
            if (const StatuePiece piece = DynamicCast<CStatueObject>(child->GetSelf()))
                piece->OnLoaded();
        game->OnLoaded();
        RunFrames(1);
        if (activate) {
            game->Activate();
            ASSERT_TRUE(game->IsActive());
        }
        TakeLog();
    }
    GameKitLog Events() {
        GameKitLog events;
        for (const std::string& line : TakeLog())
            if (line.find("On") != std::string::npos)
                events.push_back(line);
        return events;
    }
    static void Drag(const StatuePiece& piece, const std::shared_ptr<CHierarchyObject>& target, const vec2& at = {300, 300}) {
        SDragGestureEventInfo start;
        start.position = piece->GetPositionAbsolute();
        piece->DragStart(start);
        SDragGestureEventInfo end;
        end.position = at;
        end.offset = start.offset;
        end.dropTarget = target;
        piece->DragEnd(end);
    }
    static bool At(const StatuePiece& piece, const StatueSlot& slot) {
        return piece->GetPositionAbsolute().x == slot->GetPositionAbsolute().x &&
               piece->GetPositionAbsolute().y == slot->GetPositionAbsolute().y;
    }

    std::shared_ptr<CStatueMinigame> game;
};

TEST_F(StatueTest, TheMaskRuleTakesAPieceOnlyIntoAFreeSlotWithACommonBit) {
    struct Case {
        std::int32_t pieceMask, slotMask;
        bool occupied, fits;
    };
    const Case cases[] = {{1, 1, false, true}, {1, 3, false, true}, {2, 1, false, false}, {1, 1, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const StatueSlot slot = AddSlot("S" + std::to_string(n), 0, c.slotMask);
        const StatuePiece piece = AddPiece("P" + std::to_string(n), c.pieceMask);
        if (c.occupied)
            ASSERT_TRUE(slot->Insert(AddPiece("Q" + std::to_string(n))));
        EXPECT_EQ(slot->CanAccept(piece), c.fits);
        EXPECT_FALSE(slot->CanAccept(nullptr));
        ++n;
    }
}

TEST_F(StatueTest, StartPiecesArePlacedOnTheFirstFrameOnlyAndKeepTheirTexture) {
    const StatueSlot home = AddSlot("Home", 0);
    const StatueSlot other = AddSlot("Other", 100);
    const StatueSlot target = AddSlot("Target", 200);
    const StatuePiece a = AddPiece("A");
    home->SetStartObject(a);
    target->SetRequiredObject(a);
    Start(false);
    EXPECT_EQ(home->GetCurObject(), a);
    EXPECT_EQ(a->GetStartSlot(), home);
    EXPECT_EQ(a->GetCurrentSlot(), home);
    EXPECT_FALSE(home->IsFirstLoad());
    EXPECT_TRUE(At(a, home));
    EXPECT_EQ(a->GetWidth(), 40.0f);
    EXPECT_EQ(a->GetTextureName(), "A.png") << "its own start slot keeps the default texture";
    EXPECT_EQ(a->GetDefaultSize().x, 20.0f);
    // No second placement on later frames.
    ASSERT_NE(home->PullOut(), nullptr);
    RunFrames(2);
    EXPECT_FALSE(home->GetCurObject());
    EXPECT_TRUE(other->Insert(a));
    EXPECT_EQ(a->GetTextureName(), "A.png") << "no inserted texture was set, so it copied the default";
}

TEST_F(StatueTest, PostLoadInitRunsOncePerSavedLife) {
    const StatuePiece a = AddPiece("A");
    a->OnLoaded();
    EXPECT_TRUE(a->IsPostLoadInit());
    EXPECT_EQ(a->GetDefaultTexture(), "A.png");
    EXPECT_EQ(a->GetInsertedTexture(), "A.png");
    a->SetTexture("B.png");
    a->SetWidth(7);
    a->OnLoaded();
    EXPECT_EQ(a->GetDefaultTexture(), "A.png");
    EXPECT_EQ(a->GetDefaultSize().x, 20.0f);
}

// Two slots and two pieces: A starts in S0 and is needed in S1, B starts in S1 and is needed in S0.
class StatueBoardTest : public StatueTest {
protected:
    void SetUp() override {
        StatueTest::SetUp();
        s0 = AddSlot("S0", 0);
        s1 = AddSlot("S1", 100);
        free = AddSlot("Free", 200, 3);
        a = AddPiece("A");
        b = AddPiece("B");
        s0->SetStartObject(a);
        s1->SetStartObject(b);
        s1->SetRequiredObject(a);
        s0->SetRequiredObject(b);
        a->SetTexture("A.png");
    }
    StatueSlot s0, s1, free;
    StatuePiece a, b;
};

TEST_F(StatueBoardTest, ARefusedDropGoesBackToTheOriginWithItsEventsAgain) {
    s0->SetAllowedMask(3);
    Start();
    a->SetObjectMask(2);
    const StatueSlot narrow = AddSlot("Narrow", 300, 1);
    TakeLog();
    Drag(a, narrow);
    EXPECT_EQ(s0->GetCurObject(), a);
    EXPECT_TRUE(At(a, s0));
    EXPECT_EQ(Events(), (GameKitLog{"S0.OnPulledOut", "S0.OnBadPulledOut", "S0.OnInserted", "S0.OnBadInserted"}));
    // A piece taken from no slot stays where it was released.
    const StatuePiece c = AddPiece("C", 2);
    c->OnLoaded();
    c->SetOwner(game);
    TakeLog();
    Drag(c, narrow, {333, 44});
    EXPECT_EQ(c->GetPositionAbsolute().x, 333.0f);
    EXPECT_EQ(c->GetPositionAbsolute().y, 44.0f);
    EXPECT_FALSE(c->GetCurrentSlot());
    EXPECT_EQ(c->GetWidth(), 20.0f) << "its default size";
    EXPECT_TRUE(Events().empty());
}

TEST_F(StatueBoardTest, AReleaseOnAnOccupiedSlotSendsTheOccupantHomeFirst) {
    Start();
    // B moves into Free; A is dragged there and its occupant B goes back to S1.
    Drag(b, free);
    ASSERT_EQ(free->GetCurObject(), b);
    EXPECT_EQ(b->GetTextureName(), "B.png");
    TakeLog();
    Drag(a, free);
    EXPECT_EQ(Events(), (GameKitLog{"S0.OnPulledOut", "S0.OnBadPulledOut", "Free.OnPulledOut", "Free.OnBadPulledOut",
                                    "S1.OnInserted", "S1.OnBadInserted", "Free.OnInserted", "Free.OnBadInserted"}));
    EXPECT_EQ(free->GetCurObject(), a);
    EXPECT_EQ(s1->GetCurObject(), b);
    EXPECT_EQ(b->GetCurrentSlot(), s1);
}

TEST_F(StatueBoardTest, AReleaseOnASlotWhoseOccupantCannotGoHomeReturnsToTheOrigin) {
    Start();
    Drag(b, free);
    // S1, B's home, is taken by a third piece.
    const StatuePiece c = AddPiece("C");
    ASSERT_TRUE(s1->Insert(c));
    TakeLog();
    Drag(a, free);
    EXPECT_EQ(free->GetCurObject(), b);
    EXPECT_EQ(s0->GetCurObject(), a);
    EXPECT_EQ(Events(), (GameKitLog{"S0.OnPulledOut", "S0.OnBadPulledOut", "S0.OnInserted", "S0.OnBadInserted"}));
}

TEST_F(StatueBoardTest, AReleaseOnAPieceSendsItHomeAndTakesItsPlaceThenFinishesFirst) {
    Start();
    Drag(b, free);
    Drag(a, free);  // B home again, A in Free
    ASSERT_EQ(free->GetCurObject(), a);
    // Now B (in S1) is moved out to S0 via a drop on... first put A into S1 by dropping on B.
    TakeLog();
    Drag(a, b);
    // B goes to its own start slot, S1 (where it sits already), so it cannot go home: A returns to Free.
    EXPECT_EQ(free->GetCurObject(), a);
    // B into S0: a drop on S0 while it is empty.
    Drag(b, s0);
    ASSERT_EQ(s0->GetCurObject(), b);
    ASSERT_TRUE(b->IsCorrectPos());
    EXPECT_EQ(b->GetTextureName(), "B.png") << "inserted texture defaults to the default";
    TakeLog();
    // A dropped on nothing in particular but its origin is Free; now onto S1 (empty): the last required piece.
    Drag(a, s1);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Events(), (GameKitLog{"Free.OnPulledOut", "Free.OnBadPulledOut", "OnFinished", "S1.OnInserted",
                                    "S1.OnGoodInserted"}))
        << "the finish comes before the slot's insertion events";
    EXPECT_TRUE(game->GetObjects().empty());
}

TEST_F(StatueBoardTest, ADropOnAPieceInASlotSwapsItHome) {
    const StatueSlot h = AddSlot("H", 400);
    const StatuePiece c = AddPiece("C");
    h->SetStartObject(c);
    Start();
    // C leaves for S1's neighbour... put C into Free by hand, then drop A on C.
    Drag(c, free);
    ASSERT_EQ(free->GetCurObject(), c);
    TakeLog();
    Drag(a, c);
    EXPECT_EQ(h->GetCurObject(), c) << "the piece dropped on goes to its own start slot";
    EXPECT_EQ(free->GetCurObject(), a);
    EXPECT_FALSE(s0->GetCurObject()) << "not to the released piece's origin";
}

TEST_F(StatueBoardTest, APullOutNeverFinishesTheBoard) {
    // Complete before the minigame is interactive.
    Start(false);
    ASSERT_TRUE(s0->PullOut());
    ASSERT_TRUE(s1->PullOut());
    ASSERT_TRUE(s0->Insert(b));
    ASSERT_TRUE(s1->Insert(a));
    game->Activate();
    ASSERT_FALSE(game->IsFinished());
    ASSERT_EQ(s1->PullOut(), a);
    EXPECT_FALSE(game->IsFinished()) << "the removal left S1 empty";
    EXPECT_FALSE(a->IsCorrectPos());
    EXPECT_FALSE(a->GetCurrentSlot());
}

TEST_F(StatueBoardTest, SolveFinishesWithEverySlotNamingADifferentPiece) {
    // The pieces start in slots that require nothing; their targets start empty.
    s0->SetRequiredObject(nullptr);
    s1->SetRequiredObject(nullptr);
    const StatueSlot t0 = AddSlot("T0", 300);
    const StatueSlot t1 = AddSlot("T1", 400);
    t0->SetRequiredObject(a);
    t1->SetRequiredObject(b);
    Start();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(t0->GetCurObject(), a);
    EXPECT_EQ(t1->GetCurObject(), b);
    EXPECT_FALSE(s0->GetCurObject()) << "the slot it left names it no more";
    EXPECT_FALSE(s1->GetCurObject());
    EXPECT_EQ(a->GetCurrentSlot(), t0);
    EXPECT_TRUE(a->IsCorrectPos());
    EXPECT_TRUE(At(a, t0));
    EXPECT_EQ(Events(), (GameKitLog{"S0.OnPulledOut", "S0.OnBadPulledOut", "T0.OnInserted", "T0.OnGoodInserted",
                                    "S1.OnPulledOut", "S1.OnBadPulledOut", "OnFinished", "T1.OnInserted",
                                    "T1.OnGoodInserted"}));
}

TEST_F(StatueBoardTest, SolveOnABoardThatCompletesInsideResetDoesNotCrash) {
    // A and B sit in each other's required slots except that S0 is left empty: Reset puts B back... 
    Start();
    Drag(a, free);
    Drag(b, s0);  // B is correct in S0; A in Free; S1 empty
    ASSERT_FALSE(game->IsFinished());
    // Let A's start slot be S1 so that Reset's insertion completes the board.
    a->SetStartSlot(s1);
    b->SetStartSlot(s0);
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(s1->GetCurObject(), a);
    EXPECT_FALSE(free->GetCurObject());
    game->Reset();
    EXPECT_EQ(s1->GetCurObject(), a) << "a finished board is not reset";
}

TEST_F(StatueBoardTest, ABoardWithoutSlotsFinishesAtTheFirstTest) {
    const auto empty = Make<CStatueMinigame>("Empty");
    empty->OnLoaded();
    empty->Activate();
    empty->CheckSolved();
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(StatueBoardTest, TheCursorShowsHandOnEnterOnlyWhileInteractive) {
    Start(false);
    a->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(8).name, "");
    std::set<std::int32_t> kinds;
    a->GetExpectedGestures(kinds);
    EXPECT_TRUE(kinds.empty());
    game->Activate();
    a->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(8).name, "Hand");
    a->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag, kGestureGrab}));
    // A drag switches the layer off while it runs and on again at the end.
    SDragGestureEventInfo start;
    a->DragStart(start);
    EXPECT_FALSE(cursor->IsLayerVisible(8));
    SDragGestureEventInfo end;
    end.dropTarget = s0;
    a->DragEnd(end);
    EXPECT_TRUE(cursor->IsLayerVisible(8));
    a->MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(8).name, "");
}

TEST_F(StatueBoardTest, TheGrabEffectAppearsOnlyOnAMobilePlatform) {
    const auto effect = Make<CParticleEffect2D>("Sparkle", game);
    a->SetParticleEffect(effect);
    Start();
    for (const int platform : {-1, kPlatformIOS}) {
        SCOPED_TRACE(platform);
        core.platformIndex = platform;
        SGrabGestureEventInfo start;
        start.position = a->GetPositionAbsolute();
        a->GrabStart(start);
        EXPECT_EQ(start.offset.x, 0.0f);
        EXPECT_EQ(a->GetGrabEffect() != nullptr, platform == kPlatformIOS);
        if (a->GetGrabEffect()) {
            EXPECT_NE(a->GetGrabEffect(), effect);
            EXPECT_EQ(a->GetGrabEffect()->GetParent(), effect->GetParent());
        }
        SGrabGestureEventInfo end;
        end.dropTarget = s0;
        a->GrabEnd(end);
        EXPECT_EQ(s0->GetCurObject(), a);
    }
}

TEST_F(StatueBoardTest, SlotOccupantsAndFlagsSurviveASave) {
    Start();
    Drag(a, free);
    const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(target->LoadRaw(reader));
    const auto slotFree = DynamicCast<CStatueObjectSlot>(target->FindObjectByPath("Statue.Free"));
    const auto slot0 = DynamicCast<CStatueObjectSlot>(target->FindObjectByPath("Statue.S0"));
    const auto pieceA = DynamicCast<CStatueObject>(target->FindObjectByPath("Statue.A"));
    ASSERT_TRUE(slotFree && slot0 && pieceA);
    ASSERT_TRUE(slotFree->GetCurObject());
    EXPECT_EQ(slotFree->GetCurObject()->GetName(), "A");
    EXPECT_FALSE(slot0->GetCurObject());
    EXPECT_FALSE(slot0->IsFirstLoad());
    EXPECT_TRUE(pieceA->IsPostLoadInit());
    EXPECT_EQ(pieceA->GetDefaultSize().x, 20.0f);
}

} // namespace
} // namespace Velto::Test
