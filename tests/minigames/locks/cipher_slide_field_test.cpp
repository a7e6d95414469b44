// The cipher's symbol strip: clicks below and above the middle slide it up and down with the
// wrap, the animation's path and its end on the target, the outer pictures swapped at half a
// step, both solution symbols and the event order per direction, the slides of several
// symbols and the direct slides, finishing the animations, the skip, the cursors, counts out
// of range in a stream, and "current" kept through the saved forms.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/gfx_interfaces.h"
#include "minigames/locks/cipher_slide_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"
#include "support/test_support.h"

#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

// Logs the strip's two triggers.
class CCipherTriggerProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Both registrations run even when the first fails, because its result is kept in ok and
    // tested after the second call.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        bool ok = classInfo->AddFunction(MakeFunctionDef("SlideEnd", &CCipherTriggerProbe::SlideEnd)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Solved", &CCipherTriggerProbe::Solved)) != nullptr && ok;
    }
    void SlideEnd() { Record("trigger OnSlideEnd"); }
    void Solved() { Record("trigger OnSolved"); }

private:
    // Adds to the same log the fixture's event logging writes to, so one comparison can check
    // triggers and events in their order. With no active log the line is dropped.
    static void Record(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};

VELTO_RTTI_CLASS(CCipherTriggerProbe, CHierarchyObject, "CCipherTriggerProbe", 0);

namespace {

// The field covers y 50 to 210 on the screen and holds four slots of 160 / 4 = 40. The current
// symbol's slot runs from 90 to 130, so its middle is at 110.
constexpr float kTop = 50.0f;
constexpr float kHeight = 160.0f;
constexpr float kQuarter = 40.0f;

// Each test sets properties by name, calls Load, starts a slide by click, method or script
// function, lets Settle run it out and compares the collected log. The log is emptied by TakeLog,
// so a test with several stages checks the lines of one stage at a time.
class CipherSlideFieldTest : public MinigameKit {
protected:
    void SetUp() override {
        // The class infos are asked for before Make creates objects of these classes, and the
        // input and XML factory are in place before the field exists.
        CCipherSlideField::StaticClassInfo();
        CCipherTriggerProbe::StaticClassInfo();
        MinigameKit::SetUp();
        core.input = input;
        core.createXml = [] { return CreateXMLNode(); };
        field = Make<CCipherSlideField>("Field");
        field->SetWidth(60.0f);
        field->SetHeight(kHeight);
        field->SetPosition({100.0f, kTop});
        // Texture properties count from 1 and symbols from 0, so "Texture 1" gets sym0.png and a
        // picture's name tells its symbol. Twelve are filled although the strip has ten symbols
        // until a test changes the count.
        for (int i = 1; i <= 12; ++i)
            Set("Texture " + std::to_string(i), "sym" + std::to_string(i - 1) + ".png");
        // These four are logged under their own names. The two triggers below go through the
        // probe, which puts "trigger " in front.
        for (const char* event : {"OnCorrectSymbolSet", "OnWrongSymbolSet", "OnSlideUp", "OnSlideDown"})
            LogEvent(field, event);
        probe = Make<CCipherTriggerProbe>("Probe");
        ASSERT_TRUE(field->ConnectTriggerOnce("OnSlideEnd", probe, "SlideEnd", false));
        ASSERT_TRUE(field->ConnectTriggerOnce("OnSolved", probe, "Solved", false));
    }
    void Set(const std::string& property, const std::string& text) {
        const auto found = field->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    std::string Get(const std::string& property) { return field->FindProperty(property, "")->GetText(); }
    // Loaded with "Initial position" at the given symbol.
    void Load(int initial, int solution = 0, int solution2 = -1) {
        // The defaults make symbol 0 the solution and switch the second one off with -1. A test
        // that wants no solved events has to pass a solution its slides don't stop on.
        Set("Initial position", std::to_string(initial));
        Set("Solution position", std::to_string(solution));
        Set("Solution position 2", std::to_string(solution2));
        // OnLoaded takes the initial position only while "loaded_from_save" is 0, and leaves it at
        // 1. A second Load in one test therefore needs the property set back to 0 first, or the
        // strip stays on its present symbol.
        field->OnLoaded();
        TakeLog();
    }
    // Frames until the slide ends; the count of frames it took.
    int Settle() {
        int frames = 0;
        // The limit of 2000 frames, about 31 seconds of game time, turns a slide that never ends
        // into a failed expectation instead of a hanging test. With no slide running the result is
        // 0.
        while (field->IsSliding() && frames < 2000) {
            RunFrames(1);
            ++frames;
        }
        EXPECT_FALSE(field->IsSliding());
        return frames;
    }
    void ClickAt(float y) {
        // The pointer and the click's own position are set to the same point, so both sources
        // agree. The y is a screen coordinate, not one inside the field, and x 130 lies within the
        // field's 100 to 160.
        input->pointer = {130.0f, y};
        field->MouseClick(0, {130.0f, y});
    }
    void Call(const char* name) {
        // Binds by name, as a script would reach the function, so an unregistered name fails here.
        Function<void()> function;
        ASSERT_TRUE(field->BindFunction(name, function)) << name;
        function(nullptr);
    }
    // Null both for an empty slot and for a picture of another class. The pointer is borrowed from
    // the field, so fetch it again after a change of textures.
    LoggingImage* Slot(std::size_t k) { return dynamic_cast<LoggingImage*>(field->GetImage(k).get()); }

    std::shared_ptr<LoggingImageRenderer> renderer = [] {
        auto made = std::make_shared<LoggingImageRenderer>();
        made->logging = false;
        return made;
    }();
    // Must stay below renderer: members are initialised in the order of declaration, and this one
    // takes the finished renderer.
    RendererInstallation installed{renderer};
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CCipherSlideField> field;
    std::shared_ptr<CCipherTriggerProbe> probe;
};

TEST_F(CipherSlideFieldTest, TheFourSlotsShowPreviousCurrentNextAndTheOneAfterWithTheWrap) {
    Load(0);
    // Slot k shows symbol current + k - 1, wrapped round the ten symbols: with current 0 the first
    // slot has -1, which becomes 9. It isn't sym11, although twelve pictures are set.
    const char* expected[] = {"sym9.png", "sym0.png", "sym1.png", "sym2.png"};
    for (std::size_t k = 0; k < 4; ++k) {
        ASSERT_NE(Slot(k), nullptr) << k;
        EXPECT_EQ(Slot(k)->GetImageName(), expected[k]) << k;
        EXPECT_FLOAT_EQ(Slot(k)->GetHeight(), kQuarter);
        EXPECT_FLOAT_EQ(Slot(k)->GetWidth(), 60.0f);
    }
    EXPECT_TRUE(Slot(0)->visible);
    EXPECT_TRUE(Slot(2)->visible);
    EXPECT_FALSE(Slot(3)->visible) << "the fourth picture shows only while a slide runs";
    // The middle of the current symbol: 50 + 0.375 x 160.
    EXPECT_FLOAT_EQ(field->GetDividingLine(), 110.0f);
    // A symbol without a picture leaves its slot empty.
    Set("Texture 2", "");
    // "Texture 2" is symbol 1, which stands in slot 2 while symbol 0 is current.
    EXPECT_EQ(field->GetImage(2), nullptr);
    Set("Texture 2", "again.png");
    ASSERT_NE(Slot(2), nullptr);
    EXPECT_EQ(Slot(2)->GetImageName(), "again.png");
}

TEST_F(CipherSlideFieldTest, ClicksBelowTheLineSlideUpAndAboveSlideDownWrappingRoundTheStrip) {
    struct Case {
        int from;
        float y;
        int to;
        const char* event;
    };
    // The dividing line is at 110, and a click exactly on it counts as above: y 110 slides down,
    // 111 slides up. The first two cases also cross the strip's ends, 9 to 0 and 0 to 9.
    for (const Case& c : {Case{9, 111.0f, 0, "OnSlideUp"}, Case{0, 110.0f, 9, "OnSlideDown"},
                          Case{4, 200.0f, 5, "OnSlideUp"}, Case{4, 60.0f, 3, "OnSlideDown"}}) {
        SCOPED_TRACE(std::to_string(c.from) + " at y " + std::to_string(c.y));
        Set("loaded_from_save", "0");
        // Solution 11 would be symbol 1 when wrapped round ten, and no case starts or stops there,
        // so the log holds the slide's own two lines and nothing about a solution.
        Load(c.from, 11);
        ClickAt(c.y);
        ASSERT_TRUE(field->IsSliding());
        EXPECT_EQ(field->GetTarget(), c.to);
        // A click during the slide changes nothing.
        ClickAt(c.y);
        Settle();
        EXPECT_EQ(field->GetCurrent(), c.to);
        EXPECT_EQ(Get("target"), std::to_string(c.to));
        // One start and one end show that the second click was neither carried out nor saved up
        // for later.
        EXPECT_EQ(TakeLog(), (GameKitLog{c.event, "trigger OnSlideEnd"}));
        EXPECT_FLOAT_EQ(field->GetPosition().y, kTop) << "the strip is back at its rest position";
        EXPECT_EQ(Slot(1)->GetImageName(), "sym" + std::to_string(c.to) + ".png");
        EXPECT_FALSE(Slot(3)->visible);
    }
}

TEST_F(CipherSlideFieldTest, AStepMovesAQuarterUpAndSwapsTheOuterPicturesAtHalfTime) {
    Load(3, 11);
    field->SlideUpBy(1);
    RunFrames(16);
    // A quarter of a one-second step: a quarter of 40 pixels up.
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop - 10.0f);
    EXPECT_TRUE(Slot(0)->visible);
    EXPECT_FALSE(Slot(3)->visible);
    RunFrames(16);
    // 32 frames of 1/64 s are exactly half the step, so the swap already counts at the halfway
    // point, not just after it.
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop - 20.0f);
    EXPECT_FALSE(Slot(0)->visible);
    EXPECT_TRUE(Slot(3)->visible);
    EXPECT_EQ(field->GetCurrent(), 3) << "\"current\" changes at the end of the step";
    // While sliding up the line stays on the rest position's current symbol.
    EXPECT_FLOAT_EQ(field->GetDividingLine(), 110.0f);
    // With the 32 frames already run this makes 65, not 64: a step ends on the first frame past
    // its full time, not on the frame that reaches it.
    EXPECT_EQ(Settle(), 33);

    // Down: the symbols move one slot down at once and the field rises a quarter, so the
    // picture does not jump, then it sinks back.
    field->SlideDownBy(1);
    // Unlike a slide up, a slide down changes "current" at its start: the strip stood on 4 and is
    // on 3 before a frame has run.
    EXPECT_EQ(field->GetCurrent(), 3);
    EXPECT_EQ(Slot(1)->GetImageName(), "sym3.png");
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop - kQuarter);
    EXPECT_FLOAT_EQ(field->GetDividingLine(), 110.0f);
    RunFrames(48);
    // After 48 of 64 frames a quarter of the way is left, 40 / 4 = 10 pixels. The outer pictures
    // have swapped at half time the other way round, the first shown and the fourth hidden.
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop - 10.0f);
    EXPECT_TRUE(Slot(0)->visible);
    EXPECT_FALSE(Slot(3)->visible);
    Settle();
    EXPECT_EQ(field->GetCurrent(), 3);
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop);
}

TEST_F(CipherSlideFieldTest, ASlideOfThreeRunsThreeStepsOfAThirdAndEndsOnce) {
    Load(8, 1);
    field->SlideUpBy(3);
    EXPECT_EQ(field->GetTarget(), 1);
    const int frames = Settle();
    // Three steps of 1/3 s at 1/64 s a frame: 22 frames each.
    EXPECT_EQ(frames, 66);
    EXPECT_EQ(field->GetCurrent(), 1);
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop);
    // Passing 9 and 0 on the way from 8 to 1 logs nothing; the start, the end and the solution are
    // reported once for the whole slide.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSlideUp", "trigger OnSlideEnd", "OnCorrectSymbolSet", "trigger OnSolved"}));
}

TEST_F(CipherSlideFieldTest, EitherSolutionSymbolIsCorrectAndTheEventOrderFollowsTheDirection) {
    Load(5, 4, 6);
    EXPECT_FALSE(field->IsCorrectSymbol());
    field->SlideUpBy(1);
    Settle();
    EXPECT_TRUE(field->ShowsSolution());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSlideUp", "trigger OnSlideEnd", "OnCorrectSymbolSet", "trigger OnSolved"}));
    // A click on a correct symbol runs "OnWrongSymbolSet" before the slide starts.
    ClickAt(60.0f);
    Settle();
    Settle();
    EXPECT_EQ(field->GetCurrent(), 5);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnWrongSymbolSet", "OnSlideDown", "trigger OnSlideEnd"}));
    field->SlideDownBy(1);
    Settle();
    EXPECT_TRUE(field->ShowsSolution());
    // Sliding down, the "OnSolved" trigger comes before "OnCorrectSymbolSet"; sliding up, it comes
    // after. Scenes can depend on either order, so both are pinned.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSlideDown", "trigger OnSlideEnd", "trigger OnSolved", "OnCorrectSymbolSet"}));
    // With the second solution at -1 only the first counts.
    Set("Solution position 2", "-1");
    // From 4 up to 6, the symbol that counted as correct while it was the second solution.
    field->SlideUpBy(2);
    Settle();
    EXPECT_EQ(field->GetCurrent(), 6);
    EXPECT_FALSE(field->IsCorrectSymbol());
}

TEST_F(CipherSlideFieldTest, DirectSlidesNeverGoRoundTheEnd) {
    Load(9, 1);
    field->SlideToSolution();
    // The direction comes from comparing the symbol numbers as they stand: 1 is less than 9, so
    // the strip goes down.
    EXPECT_EQ(field->GetSlide(), CCipherSlideField::Slide::Down);
    EXPECT_EQ(field->GetTarget(), 1);
    // Eight steps of 1/8 s, not two up.
    EXPECT_EQ(Settle(), 8 * 9);
    EXPECT_EQ(field->GetCurrent(), 1);
    TakeLog();
    field->SlideToSolution();
    EXPECT_FALSE(field->IsSliding()) << "no slide when it stands there";
    field->SlideToInitial();
    EXPECT_EQ(field->GetSlide(), CCipherSlideField::Slide::Up);
    Settle();
    EXPECT_EQ(field->GetCurrent(), 9);
    // Counts of 0 or below start nothing.
    for (const int count : {0, -3}) {
        field->SlideUpBy(count);
        field->SlideDownBy(count);
        EXPECT_FALSE(field->IsSliding()) << count;
    }
    // The log was emptied after the first slide, so this is the way back alone: the slide to a
    // symbol already shown and the refused counts left no line.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSlideUp", "trigger OnSlideEnd"}));
}

// Found by the boundary runs over the puzzle scenes (tests/data/fuzz/puzzle_boundary): a stored
// "Solution position" of -2147483648 overflowed the direct slide's distance. A symbol off the
// strip is taken where the strip shows it.
TEST_F(CipherSlideFieldTest, ADirectSlideToAStoredSymbolFarOffTheStripGoesWhereTheStripShowsIt) {
    Load(0);
    ASSERT_EQ(field->GetSymbolCount(), 10);
    struct Case {
        int solution;
        int to;
    };
    // Ten symbols: -2147483648 shows as 2, 2147483647 as 7 and -1 as 9.
    for (const Case& c : {Case{std::numeric_limits<int>::min(), 2}, Case{std::numeric_limits<int>::max(), 7},
                          Case{-1, 9}}) {
        SCOPED_TRACE(c.solution);
        Set("Solution position", std::to_string(c.solution));
        // Each case starts where the last one stopped, so the slides run 0 to 2, 2 to 7 and 7 to
        // 9. Wrapping before the distance is taken keeps it below ten.
        field->SlideToSolution();
        EXPECT_TRUE(field->IsSliding());
        Settle();
        EXPECT_EQ(field->GetCurrent(), c.to);
        TakeLog();
    }
}

TEST_F(CipherSlideFieldTest, FinishingASlideOfSeveralJumpsToTheTargetAndEndsOnce) {
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        Set("loaded_from_save", "0");
        Load(2, up ? 6 : 8);
        if (up)
            field->SlideUpBy(4);
        else
            field->SlideDownBy(4);
        // Steps of a quarter second take 17 frames, so frame 20 is in the second of four steps,
        // with a finished step behind it and others to come.
        RunFrames(20);
        ASSERT_TRUE(field->IsSliding());
        EXPECT_TRUE(field->IsAnimating());
        field->FinishAnimations();
        EXPECT_FALSE(field->IsSliding());
        EXPECT_FALSE(field->IsAnimating());
        EXPECT_EQ(field->GetCurrent(), up ? 6 : 8);
        EXPECT_FLOAT_EQ(field->GetPosition().y, kTop);
        EXPECT_EQ(Slot(1)->GetImageName(), std::string("sym") + (up ? "6" : "8") + ".png");
        EXPECT_FALSE(Slot(3)->visible);
        // A finished slide reports "OnCorrectSymbolSet" before "OnSolved" in both directions,
        // unlike a slide down that runs to its end by itself.
        EXPECT_EQ(TakeLog(), (GameKitLog{up ? "OnSlideUp" : "OnSlideDown", "trigger OnSlideEnd", "OnCorrectSymbolSet",
                                         "trigger OnSolved"}));
        // Longer than the whole slide of 4 x 17 = 68 frames, so a leftover step would show up in
        // the log.
        RunFrames(100);
        EXPECT_TRUE(TakeLog().empty()) << "nothing more comes of the finished slide";
    }
}

TEST_F(CipherSlideFieldTest, SolveShowsTheSolutionAtOnceEvenDuringASlide) {
    Load(2, 7);
    field->SlideUpBy(3);
    RunFrames(10);
    TakeLog();
    Call("Solve");
    EXPECT_FALSE(field->IsSliding());
    EXPECT_EQ(field->GetCurrent(), 7);
    EXPECT_EQ(field->GetTarget(), 7) << "later slides start from the solution";
    EXPECT_FLOAT_EQ(field->GetPosition().y, kTop);
    // The slide that Solve cuts short gets no "OnSlideEnd"; its "OnSlideUp" was taken from the log
    // before the call.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnCorrectSymbolSet", "trigger OnSolved"}));
    Call("SlideUp");
    Settle();
    EXPECT_EQ(field->GetCurrent(), 8);
    Call("SlideDown");
    Settle();
    EXPECT_EQ(field->GetCurrent(), 7);
}

TEST_F(CipherSlideFieldTest, TheCursorsFollowThePartUnderThePointer) {
    Load(0, 11);
    Set("Cursor up", "3");
    Set("Cursor down", "4");
    input->pointer = {130.0f, 150.0f};
    field->MouseEnter(nullptr, input->pointer);
    // 150 is below the line at 110, where a click slides up, so "Cursor up" applies; 70 is above
    // it and takes "Cursor down".
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField::kCursorLayer).name, "type 3");
    input->pointer = {130.0f, 70.0f};
    field->MouseMoveOver(input->pointer);
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField::kCursorLayer).name, "type 4");
    field->MouseLeave(nullptr);
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField::kCursorLayer).name, "");
    // A cursor index of 0 leaves the cursor alone.
    Set("Cursor up", "0");
    cursor->SetCursor(CCipherSlideField::kCursorLayer, "other");
    input->pointer = {130.0f, 150.0f};
    field->MouseEnter(nullptr, input->pointer);
    EXPECT_EQ(cursor->GetCursor(CCipherSlideField::kCursorLayer).name, "other");
}

TEST_F(CipherSlideFieldTest, CountsOutOfRangeNeitherHangNorReadPastTheTwelvePictures) {
    Set("Symbol count", "40");
    EXPECT_EQ(Get("Symbol count"), "12") << "an edit brings it down to 12";
    Set("Symbol count", "-2");
    // Read as unsigned, -2 is a huge number and is cut to the limit like 40.
    EXPECT_EQ(Get("Symbol count"), "12") << "compared unsigned";
    // A stream can still bring 0 or 99 with a "current" beyond the strip.
    for (const char* count : {"0", "99"}) {
        SCOPED_TRACE(count);
        field->FindProperty("Symbol count", "")->SetText(count);
        // Marks the strip as saved, so that OnLoaded works from the stored 30 instead of replacing
        // it with the initial position.
        Set("loaded_from_save", "1");
        Set("current", "30");
        Set("target", "30");
        field->OnLoaded();
        EXPECT_GE(field->GetCurrent(), 0);
        EXPECT_LT(field->GetCurrent(), 12);
        field->SlideUpBy(2);
        // Settle's frame limit is what catches an endless slide here.
        Settle();
        field->SlideDownBy(5);
        Settle();
    }
}

TEST_F(CipherSlideFieldTest, ASavedGameKeepsItsSymbolInsteadOfTheInitialOne) {
    Load(2, 5);
    EXPECT_EQ(Get("loaded_from_save"), "1");
    field->SlideUpBy(3);
    Settle();
    ASSERT_EQ(Get("current"), "5");
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The copies are kept in the vector so that their hierarchies outlive the round trip and can
    // be examined below.
    ExpectObjectFormsRoundTrip(*hierarchy, "Field", {"current", "target", "loaded_from_save", "Initial position"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    ASSERT_EQ(copies.size(), 2u);
    for (const auto& copy : copies) {
        const auto loaded = DynamicCast<CCipherSlideField>(copy->FindObjectByPath("Field"));
        ASSERT_TRUE(loaded);
        // "Initial position" is still 2 in the copies, so a lost "loaded_from_save" would put them
        // back on 2 here instead of leaving them on 5.
        loaded->OnLoaded();
        EXPECT_EQ(loaded->GetCurrent(), 5);
        EXPECT_EQ(loaded->GetTarget(), 5);
    }
}

} // namespace
} // namespace Velto::Test
