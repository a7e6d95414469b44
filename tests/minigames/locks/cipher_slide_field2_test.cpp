// The cipher's scrolling strip: its cell from the pictures' size (or stretched over the
// field), the offset and index arithmetic, the layout of the places before and after the
// middle, clicks and script steps of one symbol, the solve the shorter way round, the speeds
// against numpy's, finger drags, slow releases and flings, the tap modes, the finish pass,
// counts below zero, the cursors, entering the scene and the saved position.
#include "minigames/framework/minigame_fixture.h"

#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/gesture_event_info.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {

// Logs the field's "OnSolved".
class CStripSolvedProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Solved", &CStripSolvedProbe::Solved)) != nullptr;
    }
    void Solved() { KitLine("trigger OnSolved"); }
};

VELTO_RTTI_CLASS(CStripSolvedProbe, CHierarchyObject, "CStripSolvedProbe", 0);

namespace {

constexpr float kCellWidth = 64.0f;
constexpr float kCell = 48.0f;
constexpr float kStripTop = 50.0f;
constexpr float kStripLeft = 100.0f;
// Three places of 48: the middle one from 48 to 96 in the field.
constexpr float kFieldHeight = 144.0f;

class CipherSlideField2Test : public MinigameKit {
protected:
    void SetUp() override {
        CStripSolvedProbe::StaticClassInfo();
        CCipherSlideField2::StaticClassInfo();
        MinigameKit::SetUp();
        core.renderer = renderer;
        core.createXml = [] { return CreateXMLNode(); };
        for (int i = 0; i < 10; ++i)
            renderer->imageSizes["s" + std::to_string(i) + ".png"] = {64, 48};
        strip = Make<CCipherSlideField2>("Strip");
        strip->SetWidth(kCellWidth);
        strip->SetHeight(kFieldHeight);
        strip->SetPosition({kStripLeft, kStripTop});
        Set("Symbol Textures", "s0.png|s1.png|s2.png|s3.png|s4.png|s5.png|s6.png|s7.png|s8.png|s9.png");
        const auto probe = Make<CStripSolvedProbe>("Probe");
        ASSERT_TRUE(strip->ConnectTriggerOnce("OnSolved", probe, "Solved", false));
        strip->OnLoaded();
        RunFrames(1);
        TakeLog();
    }
    void TearDown() override {
        core.renderer.reset();
        MinigameKit::TearDown();
    }
    void Set(const std::string& property, const std::string& text) {
        const auto found = strip->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    std::string Get(const std::string& property) { return strip->FindProperty(property, "")->GetText(); }
    // At rest on a symbol.
    void StandOn(int symbol, const std::string& valid = "0") {
        Set("Valid Positions", valid);
        Set("Initial Position", std::to_string(symbol));
        strip->OnEnter();
        RunFrames(1);
        ASSERT_EQ(strip->GetCurrentPosition(), symbol);
        ASSERT_FLOAT_EQ(strip->GetSpeed(), 0.0f);
        TakeLog();
        sounds.played.clear();
    }
    // Frames until the strip rests; how many it took.
    int Settle() {
        int frames = 0;
        while ((strip->GetSpeed() != 0.0f || strip->IsAutoSliding()) && frames < 2000) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f);
        RunFrames(1);
        return frames;
    }
    RecordingGfxObject* Place(std::size_t k) const {
        return k < strip->GetImages().size() ? Recorded(strip->GetImages()[k]) : nullptr;
    }
    float PlaceY(std::size_t k) const { return Place(k)->matrix(3, 1); }
    float PlaceX(std::size_t k) const { return Place(k)->matrix(3, 0); }
    // A SimpleTouch event of a finger (source 8) at the screen point.
    void Touch(int phase, float x, float y, std::int32_t source = CCipherSlideField2::kTouchSource) {
        SGestureEventInfo info;
        info.source = source;
        info.kind = kGestureSimpleTouch;
        info.position = {x, y};
        if (phase == 0)
            strip->SimpleTouchStart(info);
        else if (phase == 1)
            strip->SimpleTouchUpdate(info);
        else
            strip->SimpleTouchEnd(info);
    }
    void ClickAt(float y) { strip->MouseClick(0, {kStripLeft + 30.0f, kStripTop + y}); }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    RecordingSoundHook sounds;
    std::shared_ptr<CCipherSlideField2> strip;
};

TEST_F(CipherSlideField2Test, TheCellIsThePicturesSizeAndThePlacesLieAroundTheMiddle) {
    EXPECT_FLOAT_EQ(strip->CellSize().x, kCellWidth);
    EXPECT_FLOAT_EQ(strip->CellSize().y, kCell);
    EXPECT_FLOAT_EQ(strip->StripLength(), 10 * kCell);
    ASSERT_EQ(strip->GetImages().size(), 3u);
    const char* shown[] = {"s9.png", "s0.png", "s1.png"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Place(k)->imageName, shown[k]);
        EXPECT_FLOAT_EQ(Place(k)->width, kCellWidth);
        EXPECT_FLOAT_EQ(Place(k)->height, kCell);
        EXPECT_FLOAT_EQ(PlaceX(k), 0.0f);
        EXPECT_FLOAT_EQ(PlaceY(k), kCell * static_cast<float>(k));
    }
    // The offset and index arithmetic of a strip 480 long.
    struct Case {
        float offset;
        int index;
        int nearest;
    };
    for (const Case& c : {Case{0.0f, 0, 0}, Case{23.9f, 0, 0}, Case{24.0f, 0, 1}, Case{47.9f, 0, 1},
                          Case{48.0f, 1, 1}, Case{-1.0f, 9, 0}, Case{-30.0f, 9, 9}, Case{479.0f, 9, 0},
                          Case{480.0f, 0, 0}, Case{1000.0f, 0, 1}, Case{-1000.0f, 9, 9}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(strip->IndexAtOffset(c.offset), c.index);
        EXPECT_EQ(strip->NearestIndex(c.offset), c.nearest);
    }
    EXPECT_FLOAT_EQ(strip->OffsetOfIndex(3), 144.0f);
    EXPECT_FLOAT_EQ(strip->OffsetOfIndex(12), 96.0f);
    // The size is asked for once, not on every frame.
    const int asked = renderer->imageSizeQuestions;
    RunFrames(20);
    strip->SlideForward(1);
    Settle();
    EXPECT_EQ(renderer->imageSizeQuestions, asked);
    // Two places before and none after: the middle keeps its place, the strip hangs above it.
    Set("Visible Symbols Before", "2");
    Set("Visible Symbols After", "0");
    ASSERT_EQ(strip->GetImages().size(), 3u);
    EXPECT_FLOAT_EQ(PlaceY(2), kCell);
    EXPECT_EQ(Place(2)->imageName, "s1.png");
    EXPECT_EQ(Place(0)->imageName, "s9.png");
}

TEST_F(CipherSlideField2Test, WithoutAnyKnownPictureTheCellIsNothingAndTheStripStaysPut) {
    Set("Symbol Textures", "unknown.png|other.png");
    EXPECT_FLOAT_EQ(strip->CellSize().y, 0.0f);
    EXPECT_EQ(strip->IndexAtOffset(100.0f), 0);
    EXPECT_FLOAT_EQ(strip->OffsetOfIndex(1), 0.0f);
    strip->SlideForward(1);
    ClickAt(140.0f);
    RunFrames(10);
    EXPECT_EQ(strip->GetCurrentPosition(), 0);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 0.0f);
    Set("Symbol Textures", "");
    RunFrames(2);
    EXPECT_EQ(strip->GetSymbolCount(), 0);
}

TEST_F(CipherSlideField2Test, StretchedPicturesSitInFixedCellsAndOnlyChangeSymbols) {
    strip->SetHeight(150.0f);
    Set("Stretch Images", "1");
    EXPECT_FLOAT_EQ(strip->CellSize().y, 50.0f);
    EXPECT_FLOAT_EQ(strip->CellSize().x, kCellWidth);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(PlaceY(k), 50.0f * static_cast<float>(k));
    strip->SlideForward(1);
    for (int frame = 0; frame < 8; ++frame) {
        RunFrames(1);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(PlaceY(k), 50.0f * static_cast<float>(k)) << "no scrolling between symbols";
    }
    Settle();
    EXPECT_EQ(strip->GetCurrentPosition(), 1);
    EXPECT_EQ(Place(1)->imageName, "s1.png");
    // Horizontal: the cells go along x.
    Set("Is Horizontal", "1");
    strip->SetWidth(300.0f);
    Set("Stretch Images", "1");
    EXPECT_FLOAT_EQ(strip->CellSize().x, 100.0f);
    EXPECT_FLOAT_EQ(strip->CellSize().y, 150.0f);
    EXPECT_FLOAT_EQ(PlaceX(2), 200.0f);
    EXPECT_FLOAT_EQ(PlaceY(2), 0.0f);
}

TEST_F(CipherSlideField2Test, AClickOrAScriptStepMovesExactlyOneSymbolEitherWay) {
    Set("Symbol change sound", "Strip_Tick");
    struct Case {
        const char* how;
        int from;
        int to;
    };
    for (const Case& c : {Case{"click after", 4, 5}, Case{"click before", 4, 3}, Case{"click before", 0, 9},
                          Case{"SlideOneDown", 9, 0}, Case{"SlideOneUp", 5, 4}}) {
        SCOPED_TRACE(std::string(c.how) + " from " + std::to_string(c.from));
        StandOn(c.from, "7");
        const std::string how = c.how;
        if (how == "click after")
            ClickAt(kFieldHeight / 2 + kCell / 2 + 1.0f);
        else if (how == "click before")
            ClickAt(kFieldHeight / 2 - kCell / 2 - 1.0f);
        else {
            Function<void()> step;
            ASSERT_TRUE(strip->BindFunction(c.how, step));
            step(nullptr);
        }
        EXPECT_FALSE(strip->IsAutoSliding());
        const int frames = Settle();
        EXPECT_GT(frames, 5) << "it scrolls";
        EXPECT_EQ(strip->GetCurrentPosition(), c.to);
        EXPECT_FLOAT_EQ(strip->GetOffset(), strip->OffsetOfIndex(c.to));
        EXPECT_FLOAT_EQ(PlaceY(1), kCell) << "the middle picture back in the middle";
        EXPECT_EQ(Place(1)->imageName, "s" + std::to_string(c.to) + ".png");
        // The forward click's own sound and one per symbol passed.
        EXPECT_FALSE(sounds.played.empty());
    }
    // Within half a cell of the middle a click does nothing.
    StandOn(4);
    for (const float y : {kFieldHeight / 2, kFieldHeight / 2 + kCell / 2 - 0.5f, kFieldHeight / 2 - kCell / 2 + 0.5f}) {
        ClickAt(y);
        EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f) << y;
    }
    // Other buttons neither.
    strip->MouseClick(1, {kStripLeft, kStripTop + 140.0f});
    EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(CipherSlideField2Test, SolveTakesTheShorterWayAndComesToRestOnTheFirstValidPosition) {
    struct Case {
        int from;
        const char* valid;
        int steps;
        int to;
    };
    for (const Case& c : {Case{8, "1", 3, 1}, Case{3, "8", 5, 8}, Case{1, "8|2", -3, 8}, Case{4, "4", 0, 4}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + c.valid);
        StandOn(c.from, c.valid);
        strip->Solve();
        EXPECT_TRUE(strip->IsAutoSliding());
        EXPECT_FALSE(strip->IsSolved()) << "not while it slides itself";
        const int n = std::abs(c.steps);
        if (c.steps > 0)
            EXPECT_FLOAT_EQ(strip->GetSpeed(), static_cast<float>(2.0 * n * kCell / std::pow(double(0.9f), n)));
        else if (c.steps < 0)
            EXPECT_FLOAT_EQ(strip->GetSpeed(), static_cast<float>(-2.0 * n * kCell / std::pow(double(0.8f), n)));
        else
            EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f);
        // A second solve while it runs changes nothing.
        const float speed = strip->GetSpeed();
        strip->Solve();
        EXPECT_FLOAT_EQ(strip->GetSpeed(), speed);
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), c.to);
        EXPECT_FLOAT_EQ(strip->GetOffset(), strip->OffsetOfIndex(c.to));
        EXPECT_TRUE(strip->IsSolved());
        // Already reported when it stood there before the solve.
        EXPECT_EQ(TakeLog(), c.steps == 0 ? GameKitLog{} : GameKitLog{"trigger OnSolved"}) << "once, at rest";
        RunFrames(5);
        EXPECT_TRUE(TakeLog().empty());
    }
    // Nothing to go to: nothing happens.
    StandOn(2, "");
    strip->Solve();
    EXPECT_FALSE(strip->IsAutoSliding());
    EXPECT_FALSE(strip->IsSolved());
}

TEST_F(CipherSlideField2Test, ASolveAtLongFramesStillStopsOnItsTarget) {
    // Six symbols on at 0.1 s frames: more than a cell a frame.
    Set("Symbol Textures", "s0.png|s1.png|s2.png|s3.png|s4.png|s5.png|s6.png|s7.png|s8.png|s9.png|s0.png|s1.png");
    StandOn(0, "6");
    strip->Solve();
    EXPECT_GT(strip->GetSpeed() * 0.1f, kCell);
    for (int frame = 0; frame < 40 && strip->IsAutoSliding(); ++frame)
        hierarchy->Update(0.1f);
    EXPECT_EQ(strip->GetCurrentPosition(), 6);
    EXPECT_FLOAT_EQ(strip->GetOffset(), strip->OffsetOfIndex(6));
}

TEST_F(CipherSlideField2Test, TheSpeedsAreThoseNumpyWorksOutFromTheSinglePrecisionFactors) {
    TempDir dir;
    const std::string out = dir.File("speeds.txt");
    // Forward 2nc/0.9^n, backward 2nc/0.8^n, with 0.65 for a single step back; in double
    // precision from the float constants.
    const std::string script =
        "import numpy as np\n"
        "c = 48.0\n"
        "for n in range(1, 7):\n"
        "    f = 2 * n * c / np.float64(np.float32(0.9)) ** n\n"
        "    b = -2 * n * c / (np.float64(np.float32(0.65)) if n == 1 else np.float64(np.float32(0.8)) ** n)\n"
        "    print(n, repr(float(np.float32(f))), repr(float(np.float32(b))))\n";
    WriteFileBytes(dir.File("speeds.py"), script);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("speeds.py") + "' > '" + out + "'"), 0) << "python3-numpy";
    std::istringstream lines(ReadFileBytes(out));
    int rows = 0;
    int n = 0;
    double forward = 0.0;
    double backward = 0.0;
    while (lines >> n >> forward >> backward) {
        SCOPED_TRACE(n);
        ++rows;
        StandOn(2, "2");
        strip->SlideForward(n);
        EXPECT_FLOAT_EQ(strip->GetSpeed(), static_cast<float>(forward));
        EXPECT_EQ(strip->IsAutoSliding(), n >= 2) << "several symbols are a slide of its own";
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), (2 + n) % 10);
        StandOn(2, "2");
        strip->SlideBackward(n);
        EXPECT_FLOAT_EQ(strip->GetSpeed(), static_cast<float>(backward));
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), (12 - n) % 10);
    }
    EXPECT_EQ(rows, 6);
}

TEST_F(CipherSlideField2Test, TheStripFollowsTheFingerAndASlowReleaseSnapsToTheNearestSymbol) {
    StandOn(3, "4");
    const float x = kStripLeft + 30.0f;
    float y = kStripTop + 100.0f;
    Touch(0, x, y);
    ASSERT_TRUE(strip->IsTouching());
    // Up by 30 in three moves: the strip follows, toward the next symbols.
    for (int move = 0; move < 3; ++move) {
        RunFrames(1);
        y -= 10.0f;
        Touch(1, x, y);
    }
    EXPECT_FLOAT_EQ(strip->GetOffset(), 3 * kCell + 30.0f);
    // A move sooner than 0.01 s after the last is not taken.
    Touch(1, x, y - 20.0f);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 3 * kCell + 30.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 3 * kCell + 30.0f) << "no free motion under the finger";
    EXPECT_EQ(strip->GetCurrentPosition(), 3) << "the position waits for the release";
    EXPECT_FALSE(strip->IsSolved());
    // Then slowly: one unit in a frame is 64 a second, below two cells (96).
    Touch(1, x, y - 1.0f);
    RunFrames(1);
    Touch(2, x, y - 2.0f);
    EXPECT_FALSE(strip->IsTouching());
    EXPECT_EQ(strip->GetCurrentPosition(), 4);
    EXPECT_LT(std::fabs(strip->GetSpeed()), 2 * kCell);
    RunFrames(1);
    EXPECT_FLOAT_EQ(strip->GetSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 4 * kCell) << "snapped at once";
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnSolved"}));
    // A mouse's SimpleTouch (source 1) is not the strip's.
    Touch(0, x, y, 1);
    EXPECT_FALSE(strip->IsTouching());
}

TEST_F(CipherSlideField2Test, AFlingCarriesOnToTheNextSymbolInItsDirection) {
    struct Case {
        float drag;
        int to;
    };
    // Up 20 (nearest still 5) and on to 6; up 30 (nearest 6) and on to 7; down 20 and on to 4.
    for (const Case& c : {Case{20.0f, 6}, Case{30.0f, 7}, Case{-20.0f, 4}}) {
        SCOPED_TRACE(c.drag);
        StandOn(5, "9");
        const float x = kStripLeft + 30.0f;
        const float y = kStripTop + 100.0f;
        Touch(0, x, y);
        for (int move = 1; move <= 2; ++move) {
            RunFrames(1);
            Touch(1, x, y - c.drag * static_cast<float>(move) / 2.0f);
        }
        RunFrames(1);
        Touch(2, x, y - c.drag * 1.5f);
        EXPECT_GE(std::fabs(strip->GetSpeed()), 2 * kCell);
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), c.to);
        EXPECT_FLOAT_EQ(strip->GetOffset(), strip->OffsetOfIndex(c.to));
    }
}

TEST_F(CipherSlideField2Test, ATapSlidesOnlyInTheModesThatAskForItAndUndoesItsDrag) {
    struct Case {
        const char* mode;
        int to;
    };
    for (const Case& c : {Case{"4", 5}, Case{"2", 4}, Case{"0", 6}, Case{"7", 6}}) {
        SCOPED_TRACE(c.mode);
        Set("Slide with tap", c.mode);
        StandOn(5, "9");
        const float x = kStripLeft + 30.0f;
        Touch(0, x, kStripTop + 100.0f);
        RunFrames(1);
        Touch(1, x, kStripTop + 97.0f);
        RunFrames(1);
        const float dragged = strip->GetOffset();
        strip->MouseClick(3, {x, kStripTop + 97.0f});
        if (std::string(c.mode) == "4") {
            EXPECT_TRUE(strip->IsTouching()) << "nothing changes";
            EXPECT_FLOAT_EQ(strip->GetOffset(), dragged);
            Touch(2, x, kStripTop + 97.0f);
        } else {
            EXPECT_FALSE(strip->IsTouching());
            EXPECT_FLOAT_EQ(strip->GetOffset(), 5 * kCell) << "the tap's drag undone";
            EXPECT_EQ(strip->GetSpeed() < 0.0f, std::string(c.mode) == "2");
        }
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), c.to);
    }
}

TEST_F(CipherSlideField2Test, AFinishPassWithBitEightSolvesTheStripAndOneWithoutValidPositionsEnds) {
    Set("Symbol change sound", "Strip_Tick");
    StandOn(3, "6|2");
    EXPECT_FALSE(strip->IsAnimating()) << "outside a finish pass";
    hierarchy->FinishAllAnimations(nullptr, 0);
    EXPECT_EQ(strip->GetCurrentPosition(), 3) << "a pass without bit 8 leaves it";
    hierarchy->FinishAllAnimations(nullptr, CCipherSlideField2::kFinishAllBit);
    EXPECT_EQ(strip->GetCurrentPosition(), 6);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 6 * kCell);
    EXPECT_EQ(Place(1)->imageName, "s6.png");
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnSolved"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Strip_Tick"}));
    RunFrames(3);
    EXPECT_TRUE(TakeLog().empty()) << "reported once";
    // A strip that is sliding when the pass comes ends on the first valid position too.
    StandOn(8, "1");
    strip->SlideBackward(1);
    RunFrames(3);
    hierarchy->FinishAllAnimations(nullptr, CCipherSlideField2::kFinishAllBit);
    Settle();
    EXPECT_EQ(strip->GetCurrentPosition(), 1);
    EXPECT_FLOAT_EQ(strip->GetOffset(), kCell);
    // With no valid position it can never be solved: it does not hold the pass.
    StandOn(3, "");
    hierarchy->FinishAllAnimations(nullptr, CCipherSlideField2::kFinishAllBit);
    EXPECT_EQ(strip->GetCurrentPosition(), 3);
    EXPECT_FALSE(strip->IsAnimating());
}

TEST_F(CipherSlideField2Test, NegativeCountsOfVisibleSymbolsCountAsNone) {
    Set("Visible Symbols Before", "-3");
    EXPECT_EQ(strip->GetImages().size(), 2u);
    Set("Visible Symbols After", "-2000000000");
    ASSERT_EQ(strip->GetImages().size(), 1u);
    EXPECT_EQ(Place(0)->imageName, "s0.png");
    EXPECT_FLOAT_EQ(PlaceY(0), kCell) << "the middle symbol alone, centred";
    strip->SetHeight(150.0f);
    Set("Stretch Images", "1");
    EXPECT_FLOAT_EQ(strip->CellSize().y, 150.0f);
}

// Found by fuzzing the puzzle scenes: "Visible Symbols Before" and "After" of 1e9 each made a
// picture object a place, two billion at load. Each side shows every symbol at most once.
TEST_F(CipherSlideField2Test, StoredCountsOfVisibleSymbolsAreBoundByTheSymbols) {
    hierarchy->DeleteObject(strip);
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/cipher_strip_visible_symbols.kyvemap"));
    strip = FindFirstOf<CCipherSlideField2>(hierarchy->GetRoot());
    ASSERT_TRUE(strip);
    ASSERT_EQ(Get("Visible Symbols Before"), "1000000000");
    ASSERT_EQ(strip->GetImages().size(), 8u + 1u + 8u);
    EXPECT_EQ(Place(0)->imageName, "s0.png") << "eight before the middle's s0: round to itself";
    EXPECT_EQ(Place(8)->imageName, "s0.png");
    EXPECT_EQ(Place(16)->imageName, "s0.png");
    EXPECT_FLOAT_EQ(PlaceY(8), kCell) << "the middle keeps its place";
    Set("Visible Symbols After", "2");
    EXPECT_EQ(strip->GetImages().size(), 8u + 1u + 2u);
    Set("Symbol Textures", "s0.png|s1.png");
    EXPECT_EQ(strip->GetImages().size(), 2u + 1u + 2u);
    Set("Symbol Textures", "");
    EXPECT_EQ(strip->GetImages().size(), 1u) << "no symbol: the middle place alone";
}

// Found by fuzzing the puzzle scenes: a stored valid position of -2147483648 overflowed the
// distance the solve slides (the sanitized build stopped there). Positions off the strip count
// round it, so the solve slides at most half the strip and comes to rest on it.
TEST_F(CipherSlideField2Test, ASolveToAStoredPositionFarOffTheStripSlidesTheShortWayRound) {
    hierarchy->DeleteObject(strip);
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/cipher_strip_valid_position.kyvemap"));
    strip = FindFirstOf<CCipherSlideField2>(hierarchy->GetRoot());
    ASSERT_TRUE(strip);
    ASSERT_EQ(Get("Valid Positions"), "-2147483648");
    struct Case {
        int from;
        const char* valid;
        int to;
    };
    // -2147483649 is one short of whole turns of eight, 2147483647 one short of them the other
    // way, and -2147483654 six short: two on is shorter.
    for (const Case& c : {Case{1, "-2147483648", 0}, Case{0, "2147483647", 7}, Case{7, "-2147483647", 1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + c.valid);
        StandOn(c.from, c.valid);
        strip->Solve();
        EXPECT_TRUE(strip->IsAutoSliding());
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), c.to);
        EXPECT_FALSE(strip->IsAutoSliding());
        EXPECT_FALSE(strip->IsSolved()) << "no symbol stands at that position";
    }
}

TEST_F(CipherSlideField2Test, TheCursorsNameThePartUnderThePointer) {
    Set("Cursor up", "Arrow down");
    Set("Cursor down", "Arrow up");
    const auto at = [&](float y) { return vec2{kStripLeft + 30.0f, kStripTop + y}; };
    strip->MouseEnter(nullptr, at(130.0f));
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField2::kCursorLayer).name, "Arrow down");
    strip->MouseMoveOver(at(72.0f));
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField2::kCursorLayer).name, "") << "the middle";
    strip->MouseMoveOver(at(10.0f));
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField2::kCursorLayer).name, "Arrow up");
    strip->MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField2::kCursorLayer).name, "");
    // An empty name leaves the cursor as it is.
    Set("Cursor up", "");
    cursor->SetCursor(CCipherSlideField2::kCursorLayer, "other");
    strip->MouseEnter(nullptr, at(130.0f));
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField2::kCursorLayer).name, "other");
}

TEST_F(CipherSlideField2Test, EnteringTheSceneStartsOnTheInitialPositionAndTheSavedFormKeepsTheCurrentOne) {
    Set("Initial Position", "14");
    EXPECT_EQ(Get("Initial Position"), "4") << "brought onto the strip";
    EXPECT_EQ(strip->GetCurrentPosition(), 4);
    strip->SlideForward(1);
    Settle();
    ASSERT_EQ(Get("Current Position"), "5");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Strip", {"Current Position", "Valid Positions", "Symbol Textures"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCipherSlideField2>(copy->FindObjectByPath("Strip"));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->GetCurrentPosition(), 5);
    }
    strip->OnEnter();
    EXPECT_EQ(strip->GetCurrentPosition(), 4) << "a shown scene starts on its initial symbol";
    EXPECT_FLOAT_EQ(strip->GetOffset(), 4 * kCell);
    // Once the scene was left, an entry keeps where the player left the strip.
    strip->SlideForward(1);
    Settle();
    strip->OnLeave();
    strip->OnEnter();
    EXPECT_EQ(strip->GetCurrentPosition(), 5);
    EXPECT_FLOAT_EQ(strip->GetOffset(), 5 * kCell);
}

TEST_F(CipherSlideField2Test, TheCellOfAPictureImageMagickMadeIsItsPixelSizeThroughTheRenderer) {
    TempDir dir;
    ASSERT_EQ(RunTool("convert -size 64x48 xc:'#336699' '" + dir.File("glyph.png") + "'"), 0);
    ASSERT_EQ(RunTool("identify -format '%w %h' '" + dir.File("glyph.png") + "' > '" + dir.File("size.txt") + "'"), 0);
    ASSERT_EQ(ReadFileBytes(dir.File("size.txt")), "64 48");
    ScopedFolderAccess access(dir.Path());
    const std::shared_ptr<CGfxRenderer> real = CreateGfxRenderer(nullptr, nullptr, 1, false);
    ASSERT_TRUE(real);
    core.renderer = real;
    // The first picture the renderer can size gives the cell.
    Set("Symbol Textures", "missing.png|glyph.png|glyph.png");
    EXPECT_FLOAT_EQ(strip->CellSize().x, 64.0f);
    EXPECT_FLOAT_EQ(strip->CellSize().y, 48.0f);
    EXPECT_FLOAT_EQ(strip->StripLength(), 3 * 48.0f);
    core.renderer = renderer;
    real->Shutdown();
}

} // namespace
} // namespace Velto::Test
