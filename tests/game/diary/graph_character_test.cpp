// The graph character: placing, orders to its own node, the event order of a walk, re-orders
// that keep walking or turn back, segment timing and the scaled progress, transitions found in
// the file system, the active character, and the script objects that send it.
#include "game/diary/graph_character.h"

#include "game/diary/graph.h"
#include "game/diary/graph_actions.h"
#include "io/file_system_fixture.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "scene/base_scene_2d.h"
#include "support/game_kit.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Velto::Test {

// Writes "OnMoveEnded(true)" or "(false)" into the kit's log.
class CMoveEndRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Ended", &CMoveEndRecorder::Ended)) != nullptr;
    }
    void Ended(const SEventCallInfo&, bool interrupted) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(interrupted ? "OnMoveEnded(true)" : "OnMoveEnded(false)");
    }
};
VELTO_RTTI_CLASS(CMoveEndRecorder, CHierarchyObject, "CTestMoveEndRecorder", 0);

namespace {

// A row of nodes A (100, 100), B (340, 100), C (340, 400) joined A-B-C, and E (100, 400)
// joined to A only; each connection costs 240.
class GraphCharacterTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        scene = Make<CBaseScene2D>("Garden");
        graph = Make<CGraph>("Graph", scene);
        a = Node("A", {100, 100});
        b = Node("B", {340, 100});
        c = Node("C", {340, 400});
        e = Node("E", {100, 400});
        Join(a, b);
        Join(b, c);
        Join(a, e);
        graph->RebuildGraph();
        cat = Make<CGraphCharacter>("Cat", scene);
        cat->graph = graph;
        cat->idleAnimation = "idle.png";
        cat->directionAnimations[kWalkLeft] = "walk_left.png";
        cat->directionAnimations[kWalkRight] = "walk_right.png";
        cat->directionAnimations[kWalkBackward] = "walk_down.png";
        cat->directionAnimations[kWalkForward] = "walk_up.png";
        recorder = Make<CMoveEndRecorder>("Recorder");
        ASSERT_TRUE(cat->ConnectTrigger(CGraphCharacter::kOnMoveEnded, recorder, "Ended", false));
    }
    std::shared_ptr<CGraphNode> Node(const std::string& name, vec2 at) {
        auto node = Make<CGraphNode>(name, scene);
        node->SetPosition(at);
        LogEvent(node, "OnEnter")->label = name + " enter";
        LogEvent(node, "OnLeave")->label = name + " leave";
        return node;
    }
    void Join(const std::shared_ptr<CGraphNode>& from, const std::shared_ptr<CGraphNode>& to) {
        auto connection = Make<CGraphConnection>(from->GetName() + to->GetName(), graph);
        connection->startNode = from;
        connection->endNode = to;
        connection->customDistance = 240;
    }
    bool Order(const std::shared_ptr<CGraphNode>& node, bool expectWait) {
        bool wait = !expectWait;
        const bool answer = cat->GoTo(node, wait);
        EXPECT_EQ(wait, expectWait) << node->GetName();
        return answer;
    }
    // Frames until the character stands, at most `limit`; the number run.
    int WalkUntilStanding(int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            RunFrames(1);
            if (!cat->IsMoving() && !cat->IsTransitionPlaying())
                return i;
        }
        return limit;
    }
    vec2 At() const { return cat->GetPositionAbsolute(); }

    std::shared_ptr<CBaseScene2D> scene;
    std::shared_ptr<CGraph> graph;
    std::shared_ptr<CGraphNode> a, b, c, e;
    std::shared_ptr<CGraphCharacter> cat;
    std::shared_ptr<CMoveEndRecorder> recorder;
};

TEST_F(GraphCharacterTest, TheFirstOrderPlacesItAndAnOrderToItsNodeFiresNothing) {
    b->characterScale = 0.5f;
    EXPECT_FALSE(cat->GoTo(nullptr, *std::make_unique<bool>()));
    EXPECT_TRUE(Order(b, false));
    EXPECT_FLOAT_EQ(At().x, 340.0f);
    EXPECT_FLOAT_EQ(At().y, 100.0f);
    EXPECT_FLOAT_EQ(cat->GetScale().x, 0.5f);
    EXPECT_EQ(cat->GetTextureName(), "idle.png");
    EXPECT_TRUE(cat->IsLooped());
    EXPECT_TRUE(cat->IsAt(b));
    EXPECT_TRUE(Order(b, false));
    RunFrames(3);
    EXPECT_TRUE(TakeLog().empty()) << "placing fires neither OnMoveEnded nor OnEnter";
}

TEST_F(GraphCharacterTest, AWalkOverTwoConnectionsFiresItsEventsInOrder) {
    ASSERT_TRUE(Order(a, false));
    ASSERT_TRUE(Order(c, true));
    EXPECT_EQ(TakeLog(), GameKitLog{"OnMoveEnded(true)"}) << "the order ends any earlier one";
    RunFrames(1);
    EXPECT_EQ(cat->GetTextureName(), "walk_right.png");
    WalkUntilStanding();
    EXPECT_EQ(TakeLog(), (GameKitLog{"A leave", "B enter", "B leave", "C enter", "OnMoveEnded(false)"}));
    EXPECT_TRUE(cat->IsAt(c));
    EXPECT_FLOAT_EQ(At().x, 340.0f);
    EXPECT_FLOAT_EQ(At().y, 400.0f);
    EXPECT_EQ(cat->GetTextureName(), "idle.png");
}

TEST_F(GraphCharacterTest, SegmentsTakeCostOverSpeedAndScaleTheWayTheyCover) {
    ASSERT_TRUE(Order(a, false));
    b->characterScale = 0.5f;
    // 240 at 120 a second: two seconds, 128 frames of 1/64 s, whatever the scales.
    ASSERT_TRUE(Order(b, true));
    RunFrames(64);
    // Half the time from scale 1 to 0.5: (0.5 + 0.5 * 0.25 * -0.5) / 0.75 of the way.
    EXPECT_NEAR((At().x - 100.0f) / 240.0f, 0.5833f, 1e-4f);
    EXPECT_NEAR(cat->GetScale().x, 1.0f - 0.5f * 0.5833f, 1e-4f);
    RunFrames(63);
    EXPECT_TRUE(cat->IsMoving()) << "not before its two seconds";
    RunFrames(1);
    EXPECT_FALSE(cat->IsMoving());
    EXPECT_FLOAT_EQ(cat->GetScale().x, 0.5f);
    // No speed: cost x 0.001 s, 0.24 s, 16 frames.
    cat->movementSpeed = 0.0f;
    ASSERT_TRUE(Order(a, true));
    EXPECT_EQ(WalkUntilStanding(), 16);
}

TEST_F(GraphCharacterTest, AReOrderKeepsWalkingOrTurnsBack) {
    ASSERT_TRUE(Order(a, false));
    ASSERT_TRUE(Order(b, true));
    RunFrames(32);
    TakeLog();
    // From A the way to C starts with A to B: on it goes.
    ASSERT_TRUE(Order(c, true));
    EXPECT_EQ(TakeLog(), GameKitLog{"OnMoveEnded(true)"});
    EXPECT_NEAR(cat->GetProgress(), 0.25f, 1e-5f);
    RunFrames(1);
    EXPECT_GT(At().x, 100.0f + 240.0f * 0.25f) << "still towards B";
    // E lies the other way: back to A at once, A entered, then on to E.
    ASSERT_TRUE(Order(e, true));
    EXPECT_NEAR(cat->GetProgress(), 1.0f - 33.0f / 128.0f, 1e-5f);
    EXPECT_EQ(cat->GetTextureName(), "walk_right.png") << "the walk back starts next frame";
    RunFrames(1);
    EXPECT_EQ(cat->GetTextureName(), "walk_left.png");
    WalkUntilStanding();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMoveEnded(true)", "B leave", "A enter", "A leave", "E enter",
                                     "OnMoveEnded(false)"}));
    EXPECT_TRUE(cat->IsAt(e));
}

TEST_F(GraphCharacterTest, ATransitionFilePlaysOnceBeforeTheIdleLoops) {
    GameFolder folder;
    folder.Put("Game/walk_right_to_idle.png");
    core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
    ASSERT_TRUE(Order(a, false));
    ASSERT_TRUE(Order(b, true));
    WalkUntilStanding(129);
    EXPECT_TRUE(cat->IsTransitionPlaying());
    RunFrames(1);
    EXPECT_EQ(cat->GetTextureName(), "walk_right_to_idle.png");
    EXPECT_FALSE(cat->IsLooped()) << "once";
    EXPECT_FALSE(cat->IsAt(b)) << "not at the node while the transition plays";
    cat->OnAnimationEnd();
    EXPECT_EQ(cat->GetTextureName(), "idle.png");
    EXPECT_TRUE(cat->IsLooped());
    EXPECT_TRUE(cat->IsAt(b));
    core.fileSystem.reset();
}

TEST_F(GraphCharacterTest, TheFirstLoadedCharacterIsTheActiveOne) {
    cat->OnLoaded();
    const auto dog = Make<CGraphCharacter>("Dog", scene);
    dog->OnLoaded();
    EXPECT_EQ(GetActiveGraphCharacter(), cat);
    // A click on a node sends the active character there.
    e->MouseClick(0, e->GetPositionAbsolute());
    EXPECT_TRUE(cat->IsAt(e)) << "placed by the first order";
    c->MouseClick(0, c->GetPositionAbsolute());
    EXPECT_TRUE(cat->IsMoving());
    WalkUntilStanding();
    EXPECT_TRUE(cat->IsAt(c));
    EXPECT_FALSE(dog->GetCurrentNode()) << "the other character stays unplaced";
}

TEST_F(GraphCharacterTest, InvokeActionInNodeRunsAtOnceAfterArrivalOrNever) {
    cat->OnLoaded();
    ASSERT_TRUE(Order(a, false));
    auto invoke = Make<CInvokeActionInNode>("Meow");
    invoke->targetNode = a;
    LogEvent(invoke, "Actions")->label = "meow";
    // The active character stands on A: at once.
    EXPECT_TRUE(invoke->Execute());
    EXPECT_EQ(TakeLog(), GameKitLog{"meow"});
    // Elsewhere: after the arrival, and the connection goes.
    invoke->targetNode = b;
    EXPECT_TRUE(invoke->Execute());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnMoveEnded(true)"});
    WalkUntilStanding();
    EXPECT_EQ(TakeLog(), (GameKitLog{"A leave", "B enter", "OnMoveEnded(false)", "meow"}));
    ASSERT_TRUE(Order(c, true));
    WalkUntilStanding();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMoveEnded(true)", "B leave", "C enter", "OnMoveEnded(false)"}))
        << "no meow: the connection was removed";
    // Interrupted by a later order: never.
    invoke->targetNode = a;
    EXPECT_TRUE(invoke->Execute());
    RunFrames(10);
    ASSERT_TRUE(Order(b, true));
    WalkUntilStanding();
    const GameKitLog log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "meow"), 0);

    // On its node while the arrival transition plays: at once, not waiting for an end
    // that never comes.
    GameFolder folder;
    folder.Put("Game/walk_up_to_idle.png");
    folder.Put("Game/walk_left_to_idle.png");
    core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
    ASSERT_TRUE(Order(a, true));
    for (int i = 0; i < 400 && (cat->IsMoving() || !cat->IsTransitionPlaying()); ++i)
        RunFrames(1);
    ASSERT_TRUE(cat->IsTransitionPlaying());
    ASSERT_FALSE(cat->IsMoving());
    TakeLog();
    EXPECT_TRUE(invoke->Execute());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnMoveEnded(true)", "meow"}));
    core.fileSystem.reset();

    auto move = Make<CMoveCharacterToNodeAction>("Move");
    EXPECT_FALSE(move->Execute()) << "without a node";
    auto play = Make<CPlayCharacterAnimationAction>("Play");
    play->targetNode = a;
    EXPECT_FALSE(play->Execute());
    auto inNode = Make<CIsCharacterInNodeCondition>("In A");
    inNode->targetNode = a;
    EXPECT_FALSE(inNode->Check()) << "during the transition";
}

} // namespace
} // namespace Velto::Test
