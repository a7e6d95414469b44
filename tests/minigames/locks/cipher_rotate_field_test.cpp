// The cipher's wheel: a click turns it on by one with the wrap, squeezing the shown picture
// upward while the next grows in below, and ends after "Switch time" with the whole texture
// at the corners; the switch sound, clicks during a turn, the events at and off the
// solution, the skip, the cursor, counts out of range and "current" kept through a save.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/gfx_interfaces.h"
#include "input/cursor.h"
#include "minigames/locks/cipher_rotate_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace Velto::Test {

// Logs the field's "OnSolved".
class CWheelSolvedProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Solved", &CWheelSolvedProbe::Solved)) != nullptr;
    }
    void Solved() { KitLine("trigger OnSolved"); }
};

VELTO_RTTI_CLASS(CWheelSolvedProbe, CHierarchyObject, "CWheelSolvedProbe", 0);

namespace {

constexpr float kWheelWidth = 80.0f;
constexpr float kWheelHeight = 64.0f;

class CipherRotateFieldTest : public MinigameKit {
protected:
    void SetUp() override {
        CWheelSolvedProbe::StaticClassInfo();
        CCipherRotateField::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        wheel = Make<CCipherRotateField>("Wheel");
        wheel->SetWidth(kWheelWidth);
        wheel->SetHeight(kWheelHeight);
        wheel->SetPosition({200.0f, 100.0f});
        for (int i = 0; i < 5; ++i)
            Set("Texture " + std::to_string(i), "wheel" + std::to_string(i) + ".png");
        for (const char* event : {"OnCorrectSymbolSet", "OnWrongSymbolSet"})
            LogEvent(wheel, event);
        const auto probe = Make<CWheelSolvedProbe>("Probe");
        ASSERT_TRUE(wheel->ConnectTriggerOnce("OnSolved", probe, "Solved", false));
    }
    void Set(const std::string& property, const std::string& text) {
        const auto found = wheel->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    std::string Get(const std::string& property) { return wheel->FindProperty(property, "")->GetText(); }
    void Load(int initial, int solution, int count = 4) {
        Set("Symbol count", std::to_string(count));
        Set("Initial position", std::to_string(initial));
        Set("Solution position", std::to_string(solution));
        wheel->OnLoaded();
        TakeLog();
    }
    RecordingGfxObject* Slot(std::size_t k) const { return Recorded(wheel->GetImage(k)); }
    // Frames until the turn ends; how many it took.
    int Settle() {
        int frames = 0;
        while (wheel->IsTurning() && frames < 1000) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_FALSE(wheel->IsTurning());
        return frames;
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    RecordingSoundHook sounds;
    std::shared_ptr<CCipherRotateField> wheel;
};

TEST_F(CipherRotateFieldTest, AClickTurnsOnByOneAndTheLastSymbolWrapsToTheFirst) {
    Load(3, 1);
    ASSERT_NE(Slot(0), nullptr);
    ASSERT_NE(Slot(1), nullptr);
    EXPECT_EQ(Slot(0)->imageName, "wheel3.png");
    EXPECT_EQ(Slot(1)->imageName, "wheel0.png") << "the next symbol waits below, with no height";
    EXPECT_FLOAT_EQ(Slot(0)->height, kWheelHeight);
    EXPECT_FLOAT_EQ(Slot(1)->height, 0.0f);
    wheel->MouseClick(0, {});
    EXPECT_TRUE(wheel->IsTurning());
    EXPECT_EQ(wheel->GetTarget(), 0);
    EXPECT_EQ(wheel->GetCurrent(), 3) << "\"current\" changes when the turn ends";
    // A click during the turn is ignored.
    wheel->MouseClick(0, {});
    EXPECT_EQ(wheel->GetTarget(), 0);
    Settle();
    EXPECT_EQ(wheel->GetCurrent(), 0);
    EXPECT_EQ(Slot(0)->imageName, "wheel0.png");
    EXPECT_EQ(Slot(1)->imageName, "wheel1.png");
    EXPECT_TRUE(TakeLog().empty()) << "0 is not the solution";
    // Other buttons do nothing; the tap (3) counts like the left button.
    wheel->MouseClick(1, {});
    EXPECT_FALSE(wheel->IsTurning());
    wheel->MouseClick(3, {});
    Settle();
    EXPECT_EQ(wheel->GetCurrent(), 1);
    EXPECT_TRUE(wheel->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectSymbolSet", "trigger OnSolved"}));
}

TEST_F(CipherRotateFieldTest, TheShownPictureShrinksUpwardWhileTheNextGrowsAndTheTurnEndsAfterTheSwitchTime) {
    Load(0, 3);
    Set("Switch time", "0.5");
    Slot(0)->textureCorners = {vec2{0.5f, 0.5f}, vec2{0.5f, 0.5f}, vec2{0.5f, 0.5f}, vec2{0.5f, 0.5f}};
    wheel->MouseClick(0, {});
    // 8 frames of 1/64 s: t = 0.25.
    RunFrames(8);
    EXPECT_FLOAT_EQ(Slot(0)->height, 0.75f * kWheelHeight);
    EXPECT_FLOAT_EQ(Slot(0)->width, kWheelWidth);
    EXPECT_FLOAT_EQ(Slot(1)->height, 0.25f * kWheelHeight);
    EXPECT_FLOAT_EQ(Slot(1)->matrix(3, 1), 0.75f * kWheelHeight) << "the next picture grows in below";
    EXPECT_FLOAT_EQ(Slot(0)->matrix(3, 1), 0.0f) << "the shown picture keeps its top edge";
    RunFrames(24);
    // 0.5 s exactly is still the turn's last animated frame.
    EXPECT_TRUE(wheel->IsTurning());
    EXPECT_FLOAT_EQ(Slot(0)->height, 0.0f);
    EXPECT_FLOAT_EQ(Slot(1)->height, kWheelHeight);
    RunFrames(1);
    EXPECT_FALSE(wheel->IsTurning()) << "the first frame after 0.5 s ends it";
    EXPECT_EQ(wheel->GetCurrent(), 1);
    EXPECT_FLOAT_EQ(Slot(0)->height, kWheelHeight);
    EXPECT_FLOAT_EQ(Slot(1)->height, 0.0f);
    EXPECT_EQ(Slot(0)->imageName, "wheel1.png");
    const std::array<vec2, 4> whole{vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f}};
    for (std::size_t corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(Slot(0)->textureCorners[corner].x, whole[corner].x) << corner;
        EXPECT_FLOAT_EQ(Slot(0)->textureCorners[corner].y, whole[corner].y) << corner;
    }
}

TEST_F(CipherRotateFieldTest, TheSwitchSoundPlaysOnAClickAndLeavingTheSolutionRunsTheWrongEventFirst) {
    Load(2, 2);
    Set("Switch sound", "Wheel_Turn");
    ASSERT_TRUE(wheel->IsSolved());
    wheel->MouseClick(0, {});
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Wheel_Turn"}));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnWrongSymbolSet"})) << "at once, before the turn";
    Settle();
    EXPECT_FALSE(wheel->IsSolved());
    EXPECT_TRUE(TakeLog().empty());
    // Without a sound name nothing is asked for.
    Set("Switch sound", "");
    wheel->MouseClick(0, {});
    EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(CipherRotateFieldTest, SolveShowsTheSolutionAtOnceAndARunningTurnEndsOnItAgain) {
    Load(0, 2);
    Function<void()> solve;
    ASSERT_TRUE(wheel->BindFunction("Solve", solve));
    solve(nullptr);
    EXPECT_FALSE(wheel->IsTurning());
    EXPECT_EQ(wheel->GetCurrent(), 2);
    EXPECT_EQ(wheel->GetTarget(), 2);
    EXPECT_EQ(Slot(0)->imageName, "wheel2.png");
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectSymbolSet", "trigger OnSolved"}));
    // During a turn: shown at once, and the turn ends on the solution and says so again.
    wheel->MouseClick(0, {});
    TakeLog();
    RunFrames(10);
    wheel->Solve();
    EXPECT_EQ(wheel->GetCurrent(), 2);
    Settle();
    EXPECT_EQ(wheel->GetCurrent(), 2);
    EXPECT_EQ(TakeLog(),
              (GameKitLog{"OnCorrectSymbolSet", "trigger OnSolved", "OnCorrectSymbolSet", "trigger OnSolved"}));
}

TEST_F(CipherRotateFieldTest, TheCursorShowsOverTheWheelOnlyWhenOneIsSet) {
    Load(0, 1);
    cursor->SetCursor(CCipherRotateField::kCursorLayer, "other");
    wheel->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(CCipherRotateField::kCursorLayer).name, "other") << "0 means none";
    for (const int type : {5, -3, 99}) {
        SCOPED_TRACE(type);
        Set("Cursor", std::to_string(type));
        wheel->MouseEnter(nullptr, {});
        EXPECT_EQ(cursor->GetCursor(CCipherRotateField::kCursorLayer).name, "type " + std::to_string(type));
        wheel->MouseLeave(nullptr);
        EXPECT_EQ(cursor->GetCursor(CCipherRotateField::kCursorLayer).name, "");
    }
    // The cursor service names an index outside its table "Unknown", a negative one too.
    EXPECT_STREQ(GetCursorTypeName(-3), "Unknown");
    EXPECT_STREQ(GetCursorTypeName(99), "Unknown");
}

TEST_F(CipherRotateFieldTest, CountsOutOfRangeAreBroughtIntoOneToFiveAndTurnsNeverReadPastTheFivePictures) {
    // An edit clamps at once.
    using Edit = std::pair<const char*, const char*>;
    for (const auto& [text, expected] : std::vector<Edit>{{"9", "5"}, {"0", "1"}, {"-4", "1"}}) {
        Set("Symbol count", text);
        EXPECT_EQ(Get("Symbol count"), expected) << text;
    }
    // A stream can bring any count and a "current" beyond the wheel: the load clamps both.
    for (const char* count : {"0", "-1", "40"}) {
        SCOPED_TRACE(count);
        wheel->FindProperty("Symbol count", "")->SetText(count);
        Set("Loaded From Save", "1");
        Set("current", "17");
        Set("target", "17");
        wheel->OnLoaded();
        EXPECT_GE(wheel->GetSymbolCount(), 1);
        EXPECT_LE(wheel->GetSymbolCount(), 5);
        EXPECT_GE(wheel->GetCurrent(), 0);
        EXPECT_LT(wheel->GetCurrent(), wheel->GetSymbolCount());
        for (int click = 0; click < 6; ++click) {
            wheel->MouseClick(0, {});
            Settle();
            EXPECT_LT(wheel->GetCurrent(), wheel->GetSymbolCount());
        }
    }
    // One symbol: a click turns it onto itself.
    Set("Symbol count", "1");
    wheel->MouseClick(0, {});
    Settle();
    EXPECT_EQ(wheel->GetCurrent(), 0);
}

TEST_F(CipherRotateFieldTest, AMissingPictureLeavesItsSlotEmptyAndTheTurnStillEnds) {
    Set("Texture 1", "");
    Load(0, 3);
    EXPECT_NE(wheel->GetImage(0), nullptr);
    EXPECT_EQ(wheel->GetImage(1), nullptr);
    wheel->MouseClick(0, {});
    EXPECT_EQ(Settle(), 65) << "one second at 1/64 s a frame, then one more";
    EXPECT_EQ(wheel->GetCurrent(), 1);
    EXPECT_EQ(wheel->GetImage(0), nullptr);
    ASSERT_NE(Slot(1), nullptr);
    EXPECT_EQ(Slot(1)->imageName, "wheel2.png");
}

// Found by fuzzing the puzzle scenes: a stored "Solution position" of 2147483647 became the
// wheel's symbol at a skip, and the pictures' next symbol overflowed (the sanitized build
// stopped there). The skip shows the solution as the wheel counts round, and that is solved.
TEST_F(CipherRotateFieldTest, ASkipToAStoredSolutionFarOffTheWheelShowsItOnTheWheel) {
    hierarchy->DeleteObject(wheel);
    ASSERT_TRUE(LoadSceneFixture(*hierarchy, "fuzz/puzzle_scene/cipher_wheel_solution.kyvemap"));
    wheel = FindFirstOf<CCipherRotateField>(hierarchy->GetRoot());
    ASSERT_TRUE(wheel);
    ASSERT_EQ(Get("Solution position"), "2147483647");
    EXPECT_FALSE(wheel->IsSolved());
    wheel->Solve();
    EXPECT_EQ(wheel->GetCurrent(), 3) << "2147483647 counts round four symbols to the last";
    EXPECT_EQ(wheel->GetTarget(), 3);
    EXPECT_TRUE(wheel->IsSolved());
    ASSERT_NE(Slot(0), nullptr);
    EXPECT_EQ(Slot(0)->imageName, "wheel3.png");
    EXPECT_EQ(Slot(1)->imageName, "wheel0.png");
    // A click turns on from there, and four clicks come back to the solution.
    for (int click = 0; click < 4; ++click) {
        wheel->MouseClick(0, {});
        Settle();
    }
    EXPECT_EQ(wheel->GetCurrent(), 3);
    EXPECT_TRUE(wheel->IsSolved());
    // The lowest int as well, and a saved "current" at either end of the range, at load.
    Set("Solution position", "-2147483648");
    wheel->Solve();
    EXPECT_EQ(wheel->GetCurrent(), 0);
    for (const char* saved : {"2147483647", "-2147483648"}) {
        Set("Loaded From Save", "1");
        Set("current", saved);
        Set("target", saved);
        wheel->OnLoaded();
        EXPECT_GE(wheel->GetCurrent(), 0) << saved;
        EXPECT_LT(wheel->GetCurrent(), 4) << saved;
        wheel->MouseClick(0, {});
        Settle();
    }
}

TEST_F(CipherRotateFieldTest, ASavedGameKeepsItsSymbolInsteadOfTheInitialOne) {
    Load(1, 3);
    EXPECT_EQ(Get("Loaded From Save"), "1");
    wheel->MouseClick(0, {});
    Settle();
    ASSERT_EQ(Get("current"), "2");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    ExpectObjectFormsRoundTrip(*hierarchy, "Wheel", {"current", "target", "Loaded From Save", "Initial position"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCipherRotateField>(copy->FindObjectByPath("Wheel"));
        ASSERT_TRUE(loaded);
        loaded->OnLoaded();
        EXPECT_EQ(loaded->GetCurrent(), 2);
        EXPECT_EQ(loaded->GetTarget(), 2);
    }
}

} // namespace
} // namespace Velto::Test
