// The shape-tracing puzzle without the demo: building and sorting the symbols, tracing in
// order and the resets, the symbol switch with its timings, the draws, the cursor mode's
// enter and leave reports, the finish and the animation flush, and the ladle's take-up,
// put-down, gestures, flights and cursor layers.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/shapetracing/grog_focus_object.h"
#include "minigames/shapetracing/grog_ladle_object.h"
#include "minigames/shapetracing/grog_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/fake_input.h"
#include "support/input_road.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

// Writes which focus object reported what into the kit's log.
class CFocusRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = classInfo->AddFunction(MakeFunctionDef("Entered", &CFocusRecorder::Entered)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Left", &CFocusRecorder::Left)) != nullptr && ok;
    }
    void Entered(const SEventCallInfo& info) { Record("enter", info); }
    void Left(const SEventCallInfo& info) { Record("leave", info); }

private:
    static void Record(const char* what, const SEventCallInfo& info) {
        const auto object = DynamicCast<CHierarchyObject>(info.sender);
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(std::string(what) + " " + (object ? object->GetName() : "?"));
    }
};

VELTO_RTTI_CLASS(CFocusRecorder, CHierarchyObject, "CShapeTracingFocusRecorder", 0);

namespace {

using Focus = std::shared_ptr<CGrogFocusObject>;

void SetRef(const std::shared_ptr<CHierarchyObject>& object, const char* name, const std::shared_ptr<CHierarchyObject>& to) {
    ASSERT_TRUE(object->FindProperty(name, "")->SetGuid(to->GetGuid())) << name;
}

std::size_t Count(const GameKitLog& log, const std::string& line) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), line));
}

class ShapeTracingTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CGrogMinigame::StaticClassInfo(), CGrogFocusObject::StaticClassInfo(),
                                 CGrogLadleObject::StaticClassInfo(), CFocusRecorder::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.input = input;
        game = Make<CGrogMinigame>("Game");
        symbols = Make<CWidget>("Symbols", game);
        SetRef(game, "Symbols parent", symbols);
        for (const char* event : {"OnFirstSymbolSet", "OnSymbolComplete", "OnFinished"})
            LogEvent(game, event);
        recorder = Make<CFocusRecorder>("Recorder");
    }
    // A fresh, empty "Symbols parent".
    void NewSymbols() {
        symbols = Make<CWidget>("Symbols" + std::to_string(symbolCount), game);
        SetRef(game, "Symbols parent", symbols);
    }
    // A symbol of one mask numbered maskNumber and checkpoints 0 to count-1.
    std::vector<Focus> AddSymbol(int count, int maskNumber = -1) {
        const std::string name = "S" + std::to_string(symbolCount++);
        auto holder = Make<CWidget>(name, symbols);
        std::vector<Focus> pieces;
        auto mask = Make<CGrogFocusObject>(name + "M", holder);
        mask->SetType(CGrogFocusObject::kTypeMask);
        mask->SetOrderNumber(maskNumber);
        pieces.push_back(mask);
        for (int i = 0; i < count; ++i) {
            auto piece = Make<CGrogFocusObject>(name + "P" + std::to_string(i), holder);
            piece->SetType(CGrogFocusObject::kTypeSymbolPiece);
            piece->SetOrderNumber(i);
            pieces.push_back(piece);
        }
        for (const Focus& piece : pieces) {
            piece->ConnectTrigger(CGrogFocusObject::kEnterTrigger, recorder, "Entered", false);
            piece->ConnectTrigger(CGrogFocusObject::kLeaveTrigger, recorder, "Left", false);
        }
        return pieces;
    }
    void Start() {
        game->OnLoaded();
        game->Activate();
        TakeLog();
    }
    static std::vector<bool> Lit(const std::vector<Focus>& pieces) {
        std::vector<bool> lit;
        for (std::size_t i = 1; i < pieces.size(); ++i)
            lit.push_back(pieces[i]->IsLit());
        return lit;
    }
    // Lights every checkpoint of the shown symbol in order.
    void CompleteShown() {
        const auto shown = game->GetShownSymbol();
        std::vector<Focus> pieces(shown.begin(), shown.end());
        std::sort(pieces.begin(), pieces.end(),
                  [](const Focus& a, const Focus& b) { return a->GetOrderNumber() < b->GetOrderNumber(); });
        for (const Focus& piece : pieces)
            if (piece->GetType() == CGrogFocusObject::kTypeSymbolPiece)
                piece->FireFocusEnter();
    }
    void Advance(float seconds, float step = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds; t += step)
            game->Update(step);
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CGrogMinigame> game;
    std::shared_ptr<CWidget> symbols;
    std::shared_ptr<CFocusRecorder> recorder;
    int symbolCount = 0;
};

TEST_F(ShapeTracingTest, TracingInOrderLightsTheCheckpointsAndWrongStepsReset) {
    const auto s = AddSymbol(3);
    Start();
    EXPECT_EQ(game->GetActiveSymbol(), 0);
    EXPECT_TRUE(symbols->GetChild(0) && DynamicCast<CWidget>(symbols->GetChild(0))->IsVisible());
    s[1]->FireFocusEnter();
    s[2]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Count(TakeLog(), "OnFirstSymbolSet"), 1u);
    EXPECT_FLOAT_EQ(s[1]->GetColor().a, 1.0f);
    // A lit 0 entered again: reset, and 0 lit once more.
    s[1]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Count(TakeLog(), "OnFirstSymbolSet"), 1u);
    // 2 before 1: everything dark again, the alpha back at 0.
    s[3]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    EXPECT_FLOAT_EQ(s[1]->GetColor().a, 0.0f);
    // A lit checkpoint other than 0 entered again resets.
    s[1]->FireFocusEnter();
    s[2]->FireFocusEnter();
    s[2]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    // Leaving the mask resets; entering the mask does nothing.
    s[1]->FireFocusEnter();
    s[2]->FireFocusEnter();
    s[0]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
    s[0]->FireFocusLeave();
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    // All three in order: the symbol is complete.
    CompleteShown();
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(game->GetState(), CGrogMinigame::kComplete);
}

TEST_F(ShapeTracingTest, EntriesAreIgnoredWhileSwitchingAndMaskLeavesOnlyResetWhileFadingIn) {
    const auto s = AddSymbol(3);
    game->FindProperty("Symbols to generate", "")->SetText("0");
    Start();
    CompleteShown();
    for (const int state : {CGrogMinigame::kComplete, CGrogMinigame::kFadingOut}) {
        ASSERT_EQ(game->GetState(), state);
        s[0]->FireFocusLeave();
        s[1]->FireFocusEnter();
        EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, true})) << state;
        Advance(1.0f + 1.0f / 120.0f);
    }
    // One symbol: the same one comes back and fades in; its checkpoints are dark.
    ASSERT_EQ(game->GetState(), CGrogMinigame::kFadingIn);
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    s[1]->FireFocusEnter();
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    // A reset in state 3 goes through: the highlight and the dark checkpoints of the new symbol.
    s[1]->SetLit(true);
    s[0]->FireFocusLeave();
    EXPECT_FALSE(s[1]->IsLit());
}

TEST_F(ShapeTracingTest, TheSwitchRunsOnItsDelaysWithStrictComparisons) {
    AddSymbol(2);
    AddSymbol(2);
    game->FindProperty("Symbols to generate", "")->SetText("3");
    Start();
    const std::int32_t first = game->GetActiveSymbol();
    CompleteShown();
    game->Update(1.0f);
    EXPECT_EQ(game->GetState(), CGrogMinigame::kComplete) << "at exactly 1.0 s nothing changes";
    // Frames of 1/60 s from the completion: where each step happens.
    int fadeOut = -1, next = -1, resume = -1;
    CompleteShown();
    game->FindProperty("state", "")->SetText("0");
    ASSERT_EQ(game->GetState(), 0);
    CompleteShown();
    ASSERT_EQ(game->GetState(), CGrogMinigame::kComplete);
    for (int frame = 1; frame <= 200 && resume < 0; ++frame) {
        game->Update(1.0f / 60.0f);
        if (fadeOut < 0 && game->GetState() == CGrogMinigame::kFadingOut)
            fadeOut = frame;
        if (next < 0 && game->GetCompleted() == 1) {
            next = frame;
            EXPECT_NE(game->GetActiveSymbol(), first);
            EXPECT_EQ(Count(TakeLog(), "OnSymbolComplete"), 1u);
        }
        if (resume < 0 && fadeOut > 0 && game->GetState() == CGrogMinigame::kTracing)
            resume = frame;
    }
    EXPECT_TRUE(fadeOut == 60 || fadeOut == 61) << fadeOut;
    EXPECT_TRUE(next == 120 || next == 121) << next;
    EXPECT_TRUE(resume == 180 || resume == 181) << resume;
}

TEST_F(ShapeTracingTest, TheSwitchFadesTheOldSymbolOutAndTheNewMasksIn) {
    const auto a = AddSymbol(2);
    const auto b = AddSymbol(2);
    game->FindProperty("Symbols to generate", "")->SetText("2");
    EngineSeedRand(7);
    Start();
    const auto& shown = game->GetActiveSymbol() == 0 ? a : b;
    const auto& other = game->GetActiveSymbol() == 0 ? b : a;
    CompleteShown();
    Advance(1.0f + 1.0f / 120.0f);
    ASSERT_EQ(game->GetState(), CGrogMinigame::kFadingOut);
    game->Update(1.0f);
    EXPECT_EQ(game->GetCompleted(), 1);
    // The old container is hidden, the new one shown with its mask fading in from 0.
    EXPECT_FALSE(DynamicCast<CWidget>(shown[0]->GetParent())->IsVisible());
    EXPECT_TRUE(DynamicCast<CWidget>(other[0]->GetParent())->IsVisible());
    EXPECT_LT(other[0]->GetColor().a, 0.5f);
    for (int i = 0; i < 70; ++i)
        hierarchy->Update(1.0f / 60.0f);
    EXPECT_NEAR(other[0]->GetColor().a, 1.0f, 1e-3f);
    // The old symbol's triggers reach the minigame no more.
    shown[1]->SetLit(false);
    shown[1]->FireFocusEnter();
    EXPECT_FALSE(shown[1]->IsLit());
}

TEST_F(ShapeTracingTest, DrawsNeverRepeatWithTwoOrMoreSymbols) {
    for (int count : {2, 3}) {
        NewSymbols();
        for (int i = 0; i < count; ++i)
            AddSymbol(1);
        game->OnLoaded();
        ASSERT_EQ(game->GetSymbolCount(), static_cast<std::size_t>(count));
        EngineSeedRand(static_cast<unsigned>(count));
        std::set<std::int32_t> seen;
        std::int32_t previous = game->GetActiveSymbol();
        for (int draw = 0; draw < 1000; ++draw) {
            game->ChooseNextSymbol();
            ASSERT_NE(game->GetActiveSymbol(), previous) << count << " symbols, draw " << draw;
            previous = game->GetActiveSymbol();
            seen.insert(previous);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(count));
    }
    NewSymbols();
    AddSymbol(1);
    game->OnLoaded();
    for (int draw = 0; draw < 3; ++draw) {
        game->ChooseNextSymbol();
        EXPECT_EQ(game->GetActiveSymbol(), 0);
    }
}

TEST_F(ShapeTracingTest, TheCountOfSymbolsDecidesTheWin) {
    struct Case {
        const char* toGenerate;
        int completions;
        bool finished;
        std::size_t symbolEvents;
    };
    for (const Case& c : {Case{"2", 2, true, 1}, Case{"0", 4, false, 4}, Case{"1", 1, true, 0}}) {
        SCOPED_TRACE(c.toGenerate);
        NewSymbols();
        AddSymbol(2);
        AddSymbol(3);
        game->FindProperty("Symbols to generate", "")->SetText(c.toGenerate);
        game->FindProperty("completed", "")->SetText("0");
        game->FindProperty("Finished", "")->SetText("0");
        Start();
        for (int i = 0; i < c.completions; ++i) {
            CompleteShown();
            Advance(3.1f);
        }
        const GameKitLog events = TakeLog();
        EXPECT_EQ(game->IsFinished(), c.finished);
        EXPECT_EQ(Count(events, "OnSymbolComplete"), c.symbolEvents);
        EXPECT_EQ(Count(events, "OnFinished"), c.finished ? 1u : 0u);
        EXPECT_EQ(game->GetCompleted(), c.completions);
        if (c.finished)
            EXPECT_EQ(game->GetActiveSymbol(), -1);
        game->Finish();
        game->Deactivate();
    }
}

TEST_F(ShapeTracingTest, AMaskNumberedAboveTheCheckpointsMakesTheSymbolImpossible) {
    const auto s = AddSymbol(3, 5);
    Start();
    CompleteShown();
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(game->GetState(), CGrogMinigame::kTracing);
}

TEST_F(ShapeTracingTest, CursorModeReportsEnterBeforeLeaveAndResetsOffThePath) {
    const auto s = AddSymbol(3);
    Start();
    std::set<std::int32_t> kinds;
    game->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
    game->UpdateFocus(s[1]);
    game->UpdateFocus(s[2]);
    EXPECT_EQ(TakeLog(), (GameKitLog{"enter S0P0", "OnFirstSymbolSet", "enter S0P1", "leave S0P0"}));
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
    game->UpdateFocus(symbols);
    EXPECT_EQ(TakeLog(), (GameKitLog{"leave S0P1"}));
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    // The end of a drag resets but keeps the object under the pointer: no new enter for it.
    game->UpdateFocus(s[1]);
    SDragGestureEventInfo drag;
    game->DragEnd(drag);
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    TakeLog();
    game->UpdateFocus(s[1]);
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(s[1]->IsLit());
}

// The cursor mode traced by the player: SDL's press, moves and release through the input
// source and the widgets input manager, over checkpoints laid side by side on the board.
class ShapeTracingRoadTest : public ShapeTracingTest {
protected:
    void SetUp() override {
        ShapeTracingTest::SetUp();
        game->SetWidth(1024.0f);
        game->SetHeight(768.0f);
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy, 1024, 768));
    }
    void TearDown() override {
        road.Close(hierarchy.get());
        ShapeTracingTest::TearDown();
    }
    // Checkpoint i of the symbol 102 x 60 at (100 + 100 i, 100), each overlapping the next (an
    // edge belongs to neither); the mask takes no room.
    static void Lay(const std::vector<Focus>& pieces) {
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            pieces[i]->SetPosition({100.0f + 100.0f * static_cast<float>(i - 1), 100.0f});
            pieces[i]->SetWidth(102.0f);
            pieces[i]->SetHeight(60.0f);
        }
    }
    void Frame() { road.Frame(hierarchy, 1.0f / 60.0f); }
    // Moves of 10 pixels a frame, the button held or not.
    void MoveTo(int x, int y) {
        while (pointerX != x || pointerY != y) {
            pointerX += std::clamp(x - pointerX, -10, 10);
            pointerY += std::clamp(y - pointerY, -10, 10);
            ASSERT_TRUE(road.Move(pointerX, pointerY));
            Frame();
        }
    }
    // SDL's button numbers: 1 left, 3 right.
    void Button(bool down, int button = 1) {
        ASSERT_TRUE(down ? road.Press(pointerX, pointerY, button) : road.Release(pointerX, pointerY, button));
        Frame();
    }
    void Click(int button = 1) {
        Button(true, button);
        Button(false, button);
    }
    // From left of the first checkpoint along the first two of the laid symbol s, then down off
    // the checkpoints onto the bare board, where the trace resets.
    void TraceTwoThenStepOff(const std::vector<Focus>& s) {
        MoveTo(250, 130);
        EXPECT_EQ(TakeLog(), (GameKitLog{"enter S0P0", "OnFirstSymbolSet", "enter S0P1", "leave S0P0"}));
        EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
        MoveTo(250, 400);
        EXPECT_EQ(TakeLog(), (GameKitLog{"leave S0P1"}));
        EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    }

    InputRoad road;
    int pointerX = 20;
    int pointerY = 400;
};

TEST_F(ShapeTracingRoadTest, ADragInCursorModeLightsTheCheckpointsInOrderAndOffThePathResets) {
    const auto s = AddSymbol(3);
    Lay(s);
    Start();
    hierarchy->Enter();
    Frame();
    TakeLog();
    // The drag starts on the bare board, left of the first checkpoint.
    MoveTo(60, 130);
    Button(true);
    TraceTwoThenStepOff(s);
    Button(false);
    // All three in order, in one drag.
    MoveTo(60, 130);
    Button(true);
    MoveTo(350, 130);
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, true}));
    Button(false);
}

TEST_F(ShapeTracingTest, TheHighlightFollowsTheNextCheckpointAndStopsAfterTheLast) {
    const auto s = AddSymbol(2);
    auto scenario = Make<CScenario>("Highlight", game);
    auto track = Make<CTrack>("Pulse", scenario);
    SetRef(game, "Highlight scenario", scenario);
    Start();
    EXPECT_TRUE(scenario->IsPlaying());
    EXPECT_EQ(track->GetTargetObject(), s[1]);
    s[1]->FireFocusEnter();
    EXPECT_EQ(track->GetTargetObject(), s[2]);
    s[2]->FireFocusEnter();
    EXPECT_FALSE(scenario->IsPlaying());
}

TEST_F(ShapeTracingTest, TheSortIsATotalOrderThatKeepsEqualNumbersInCollectionOrder) {
    auto holder = Make<CWidget>("Loose", game);
    std::vector<Focus> table;
    for (int number : {2, -1, 0, 2, 7}) {
        auto piece = Make<CGrogFocusObject>("F" + std::to_string(table.size()), holder);
        piece->SetOrderNumber(number);
        table.push_back(piece);
    }
    table.push_back(nullptr);
    const auto less = [](const Focus& a, const Focus& b) { return CGrogMinigame::FocusOrderBefore(a.get(), b.get()); };
    for (const Focus& a : table) {
        EXPECT_FALSE(less(a, a));
        for (const Focus& b : table) {
            if (less(a, b))
                EXPECT_FALSE(less(b, a));
            for (const Focus& c : table) {
                if (less(a, b) && less(b, c))
                    EXPECT_TRUE(less(a, c));
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                const bool ac = !less(a, c) && !less(c, a);
                if (ab && bc)
                    EXPECT_TRUE(ac);
            }
        }
    }
    // In the scene: two 1s keep their order, a deleted entry goes last.
    auto sym = Make<CWidget>("Sym", symbols);
    const auto first = Make<CGrogFocusObject>("First", sym);
    const auto zero = Make<CGrogFocusObject>("Zero", sym);
    const auto second = Make<CGrogFocusObject>("Second", sym);
    const auto gone = Make<CGrogFocusObject>("Gone", sym);
    first->SetOrderNumber(1);
    second->SetOrderNumber(1);
    zero->SetOrderNumber(0);
    gone->SetOrderNumber(-5);
    game->OnLoaded();
    auto list = game->GetSymbol(0);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], gone);
    EXPECT_EQ(list[1], zero);
    EXPECT_EQ(list[2], first);
    EXPECT_EQ(list[3], second);
}

TEST_F(ShapeTracingTest, ASavedSymbolBeyondTheListCountsAsNoneShown) {
    AddSymbol(2);
    AddSymbol(2);
    game->FindProperty("active_symbol", "")->SetText("5");
    game->OnLoaded();
    game->Activate();
    EXPECT_GE(game->GetActiveSymbol(), 0);
    EXPECT_LT(game->GetActiveSymbol(), 2);
    game->FindProperty("active_symbol", "")->SetText("5");
    game->OnMaskLeave();
    EXPECT_TRUE(game->FindPieceByOrder(0) == nullptr);
    game->SetActiveSymbol(-1);
    EXPECT_EQ(game->GetActiveSymbol(), -1);
}

TEST_F(ShapeTracingTest, FinishHidesTheSymbolAndAFlushWithFlag8Finishes) {
    const auto s = AddSymbol(2);
    auto ladle = Make<CGrogLadleObject>("Ladle", game);
    SetRef(game, "Ladle", ladle);
    Start();
    ladle->TakeUp();
    ASSERT_TRUE(ladle->IsTaken());
    ASSERT_TRUE(game->IsPlayPeriodOpen());
    // A flush of another kind leaves the puzzle running.
    hierarchy->FinishAllAnimations(nullptr, 1);
    EXPECT_FALSE(game->IsFinished());
    hierarchy->FinishAllAnimations(nullptr, 8);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(game->GetActiveSymbol(), -1);
    EXPECT_FALSE(DynamicCast<CWidget>(s[0]->GetParent())->IsVisible());
    EXPECT_FALSE(ladle->IsTaken());
    EXPECT_FALSE(game->IsPlayPeriodOpen());
    const std::int32_t played = game->GetPlayTime();
    host->clock += 5000;
    EXPECT_EQ(game->GetPlayTime(), played) << "no play timer runs on a finished minigame";
    float remaining = 0.0f;
    EXPECT_FALSE(game->IsAnimating(remaining));
    EXPECT_EQ(Count(TakeLog(), "OnFinished"), 1u);
}

// The grab variant of the ladle played by the player: clicks take it and start and end the
// grab, and the moves in between carry it over the checkpoints. The grab keeps the point where
// the ladle was taken hold of; what the ladle finds is what lies under the pointer.
class LadleRoadTest : public ShapeTracingRoadTest {
protected:
    void SetUp() override {
        ShapeTracingRoadTest::SetUp();
        s = AddSymbol(3);
        Lay(s);
        ladle = Make<CGrogLadleObject>("Ladle", game);
        ladle->SetPosition({500.0f, 300.0f});
        ladle->SetWidth(60.0f);
        ladle->SetHeight(60.0f);
        ladle->FindProperty("Use drag", "")->SetText("0");
        for (const char* event : {"OnLadleTaken", "OnLadlePutDown", "OnGrabStart", "OnGrabEnd"})
            LogEvent(ladle, event);
        SetRef(game, "Ladle", ladle);
        ladle->OnLoaded();
        Start();
        hierarchy->Enter();
        Frame();
        TakeLog();
    }

    std::vector<Focus> s;
    std::shared_ptr<CGrogLadleObject> ladle;
};

TEST_F(LadleRoadTest, ClicksTakeAndGrabItAndTheGrabTracesTheSymbolUnderThePointerThenFliesHome) {
    // Taken hold of 2 pixels inside its corner, in its middle and 4 pixels inside the corner
    // across: the ladle lies that far up and left of the pointer, and finds what the pointer is on.
    for (const int grab : {2, 30, 56}) {
        SCOPED_TRACE("grabbed " + std::to_string(grab) + " pixels inside its corner");
        MoveTo(500 + grab, 300 + grab);
        Click();
        EXPECT_TRUE(ladle->IsTaken());
        EXPECT_FALSE(ladle->IsGrabInProgress()) << "the taking click starts no grab";
        EXPECT_EQ(TakeLog(), (GameKitLog{"OnLadleTaken"}));
        Click();
        ASSERT_TRUE(ladle->IsGrabInProgress());
        EXPECT_EQ(TakeLog(), (GameKitLog{"OnGrabStart"}));
        // Round the checkpoints over the bare board, then along them from the first.
        MoveTo(530, 400);
        MoveTo(60, 400);
        MoveTo(60, 130);
        EXPECT_FLOAT_EQ(ladle->GetPosition().x, 60.0f - static_cast<float>(grab)) << "the ladle follows the grab";
        EXPECT_FLOAT_EQ(ladle->GetPosition().y, 130.0f - static_cast<float>(grab));
        TakeLog();
        TraceTwoThenStepOff(s);
        // Onto the last checkpoint first: out of order, nothing lights.
        MoveTo(350, 130);
        EXPECT_EQ(TakeLog(), (GameKitLog{"enter S0P2"}));
        EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
        MoveTo(350, 400);
        MoveTo(60, 400);
        MoveTo(60, 130);
        MoveTo(250, 130);
        EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
        TakeLog();
        // A click ends the grab: the trace resets and the ladle, still taken, flies home.
        Click();
        EXPECT_FALSE(ladle->IsGrabInProgress());
        EXPECT_TRUE(ladle->IsTaken());
        EXPECT_EQ(Count(TakeLog(), "OnGrabEnd"), 1u);
        EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
        EXPECT_TRUE(ladle->IsFlightActive());
        for (int frame = 0; frame < 30 && ladle->IsFlightActive(); ++frame)
            Frame();
        EXPECT_FALSE(ladle->IsFlightActive());
        EXPECT_FLOAT_EQ(ladle->GetPosition().x, 500.0f);
        EXPECT_FLOAT_EQ(ladle->GetPosition().y, 300.0f);
        // The right button puts it down for the next hold.
        Click(3);
        ASSERT_FALSE(ladle->IsTaken());
        TakeLog();
    }
}

TEST_F(LadleRoadTest, TheRightButtonDuringAGrabEndsTheGrabAndThenPutsTheLadleDown) {
    MoveTo(502, 302);
    Click();
    Click();
    ASSERT_TRUE(ladle->IsGrabInProgress());
    MoveTo(250, 130);
    TakeLog();
    // The input manager ends a running grab on the release of any button, before the frame's
    // update; the ladle then sees the right button's release with no grab left and lies down.
    Click(3);
    EXPECT_FALSE(ladle->IsGrabInProgress());
    EXPECT_FALSE(ladle->IsTaken());
    const GameKitLog log = TakeLog();
    EXPECT_EQ(Count(log, "OnGrabEnd"), 1u);
    EXPECT_EQ(Count(log, "OnLadlePutDown"), 1u);
    EXPECT_LT(std::find(log.begin(), log.end(), "OnGrabEnd"), std::find(log.begin(), log.end(), "OnLadlePutDown"));
    EXPECT_TRUE(ladle->IsFlightActive()) << "the ended grab still sends it home";
}

// The ladle.

class LadleTest : public ShapeTracingTest {
protected:
    void SetUp() override {
        ShapeTracingTest::SetUp();
        s = AddSymbol(3);
        ladle = Make<CGrogLadleObject>("Ladle", game);
        ladle->SetPosition({300.0f, 200.0f});
        for (const char* event : {"OnLadleTaken", "OnLadlePutDown", "OnDragStart", "OnDragEnd", "OnGrabStart", "OnGrabEnd"})
            LogEvent(ladle, event);
        SetRef(game, "Ladle", ladle);
    }
    void StartWith(bool useDrag, bool overrideClick) {
        ladle->FindProperty("Use drag", "")->SetText(useDrag ? "1" : "0");
        ladle->FindProperty("Override OnClick behavior", "")->SetText(overrideClick ? "1" : "0");
        ladle->OnLoaded();
        Start();
    }
    std::set<std::int32_t> Expected() const {
        std::set<std::int32_t> kinds;
        ladle->GetExpectedGestures(kinds);
        kinds.erase(kGestureTap);
        return kinds;
    }
    void ReleaseRightButton() {
        input->released.insert(CBaseMinigame::kRightButtonKey);
        ladle->Update(0.0f);
        input->released.clear();
    }

    std::vector<Focus> s;
    std::shared_ptr<CGrogLadleObject> ladle;
};

TEST_F(LadleTest, ClicksTakeItUpAndPutItDownWithTheGestureTable) {
    StartWith(true, false);
    std::set<std::int32_t> minigameKinds;
    game->GetExpectedGestures(minigameKinds);
    EXPECT_TRUE(minigameKinds.empty()) << "the ladle switches the cursor mode off";
    EXPECT_TRUE(Expected().empty());
    ladle->MouseClick(0, {});
    EXPECT_TRUE(ladle->IsTaken());
    EXPECT_EQ(Expected(), (std::set<std::int32_t>{kGestureDrag}));
    ladle->MouseClick(3, {});
    EXPECT_FALSE(ladle->IsTaken());
    EXPECT_TRUE(Expected().empty());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnLadleTaken", "OnLadlePutDown"}));
    // The right button is no take-up; the grab variant expects Grab once taken.
    ladle->MouseClick(1, {});
    EXPECT_FALSE(ladle->IsTaken());
    StartWith(false, false);
    ladle->TakeUp();
    EXPECT_EQ(Expected(), (std::set<std::int32_t>{kGestureGrab}));
}

TEST_F(LadleTest, TheRightButtonPutsItDownExceptDuringAGrab) {
    StartWith(false, false);
    ladle->TakeUp();
    SGrabGestureEventInfo grab;
    ladle->GrabStart(grab);
    ReleaseRightButton();
    EXPECT_TRUE(ladle->IsTaken());
    ladle->GrabEnd(grab);
    ReleaseRightButton();
    EXPECT_FALSE(ladle->IsTaken());
    // A drag sets no grab flag: the button puts the ladle down during it.
    ladle->TakeUp();
    SDragGestureEventInfo drag;
    ladle->DragStart(drag);
    ReleaseRightButton();
    EXPECT_FALSE(ladle->IsTaken());
}

TEST_F(LadleTest, OverridingClicksIgnoresThemAndTheLyingLadleAnswersItsGesture) {
    for (const bool useDrag : {true, false}) {
        StartWith(useDrag, true);
        EXPECT_EQ(Expected(), (std::set<std::int32_t>{useDrag ? kGestureDrag : kGestureGrab}));
        ladle->MouseClick(0, {});
        EXPECT_FALSE(ladle->IsTaken());
        ladle->TakeUp();
        ReleaseRightButton();
        EXPECT_TRUE(ladle->IsTaken()) << "the right button is ignored";
        ladle->PutDown();
    }
}

TEST_F(LadleTest, ItFliesHomeAfterEachGestureAndResetsTheSymbol) {
    StartWith(true, false);
    ladle->TakeUp();
    SDragGestureEventInfo drag;
    ladle->DragStart(drag);
    EXPECT_FLOAT_EQ(ladle->GetHomePosition().x, 300.0f);
    EXPECT_FLOAT_EQ(ladle->GetHomePosition().y, 200.0f);
    ladle->UpdateFocus(s[1]);
    ladle->UpdateFocus(s[2]);
    EXPECT_EQ(Lit(s), (std::vector<bool>{true, true, false}));
    drag.position = {500.0f, 400.0f};
    ladle->DragUpdate(drag);
    ladle->DragEnd(drag);
    EXPECT_EQ(Lit(s), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(ladle->IsFlightActive());
    const float from = ladle->GetPosition().x;
    EXPECT_GT(from, 310.0f);
    for (int i = 0; i < 20; ++i)
        ladle->Update(1.0f / 64.0f);
    EXPECT_GT(ladle->GetPosition().x, 300.5f) << "still flying after 0.31 s";
    for (int i = 0; i < 2; ++i)
        ladle->Update(1.0f / 64.0f);
    EXPECT_FLOAT_EQ(ladle->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(ladle->GetPosition().y, 200.0f);
    EXPECT_EQ(Count(TakeLog(), "OnDragEnd"), 1u);
    // Without the cancel, the end of the gesture and stepping off a checkpoint reset nothing.
    ladle->FindProperty("Cancel when out of bounds", "")->SetText("0");
    ladle->DragStart(drag);
    ladle->UpdateFocus(s[1]);
    ladle->UpdateFocus(symbols);
    ladle->DragEnd(drag);
    EXPECT_TRUE(s[1]->IsLit());
    // Leaving a mask always resets.
    ladle->UpdateFocus(s[0]);
    ladle->UpdateFocus(symbols);
    EXPECT_FALSE(s[1]->IsLit());
}

TEST_F(LadleTest, CursorLayersAndLeavingTheScene) {
    StartWith(true, false);
    ladle->MouseEnter(nullptr, {});
    ladle->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers.count(CGrogLadleObject::kHoverCursorLayer), 0u) << "\"Default\" leaves layer 3 alone";
    ladle->FindProperty("Cursor", "")->SetText("Hand");
    ladle->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->layers[CGrogLadleObject::kHoverCursorLayer].name, "Hand");
    ladle->MouseLeave(nullptr);
    EXPECT_EQ(cursor->layers[CGrogLadleObject::kHoverCursorLayer].name, "");
    ladle->FindProperty("Cursor texture", "")->SetText("ladle_cursor.png");
    ladle->TakeUp();
    EXPECT_EQ(cursor->layers[CGrogLadleObject::kTakenCursorLayer].name, "ladle_cursor.png");
    s[1]->FireFocusEnter();
    ladle->OnLeave();
    EXPECT_TRUE(ladle->IsTaken());
    EXPECT_FALSE(s[1]->IsLit());
}

TEST_F(LadleTest, WithoutAMinigameParentClicksDoNothingAndNothingBreaks) {
    auto loose = Make<CGrogLadleObject>("Loose");
    loose->OnLoaded();
    loose->MouseClick(0, {});
    EXPECT_FALSE(loose->IsTaken());
    loose->TakeUp();
    EXPECT_TRUE(loose->IsTaken());
    loose->UpdateFocus(nullptr);
    loose->PutDown();
    EXPECT_FALSE(loose->IsTaken());
}

} // namespace
} // namespace Velto::Test
