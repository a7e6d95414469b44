// The cipher's root: it collects the sliding strips, wheels and scrolling strips of its own
// subtree (nested ones too, none outside, none in an editor), runs "OnSolve" whenever the
// last field comes right (again after a field went off and back), skips deleted fields,
// solves them all for a script's solve action and for an applied item, and offers its hint
// with the black bar's key and the minor comment's font only while allowed and unsolved.
#include "minigames/framework/minigame_fixture.h"

#include "game/objects/game_services.h"
#include "minigames/locks/cipher_rotate_field.h"
#include "minigames/locks/cipher_slide_field.h"
#include "minigames/locks/cipher_slide_field2.h"
#include "minigames/locks/cipher_slide_root.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "scripting/call_function_action.h"
#include "support/gfx_doubles.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Looks the property up by its name string and sets it in text form, so callers pass numbers
// through std::to_string. A failed ASSERT leaves only this helper: the test is marked as failed,
// but the caller's next lines still run on an object that lacks the setting.
void SetCipherText(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                   const std::string& text) {
    const auto found = object->FindProperty(property, "");
    ASSERT_TRUE(found) << property;
    ASSERT_TRUE(found->SetText(text)) << property;
}

// Puts itself in place as the global comment service for its lifetime and hands the previous one
// back on destruction. Instances must therefore end in reverse order of creation. Copying is
// deleted because a copy's destructor would restore the previous service a second time, while the
// first instance is still in use.
class MinorFontComments final : public ICommentService {
public:
    MinorFontComments() : previous_(GetCommentService()) { SetCommentService(this); }
    ~MinorFontComments() override { SetCommentService(previous_); }
    MinorFontComments(const MinorFontComments&) = delete;
    MinorFontComments& operator=(const MinorFontComments&) = delete;
    void HideAllComments() override {}
    void SetVoiceOversEnabled(bool) override {}
    // The result follows the current font: false while it is empty, true once a test fills it in.
    // One installed instance can thus play both cases.
    bool GetMinorCommentFont(std::string& outFontName) override {
        outFontName = font;
        return !font.empty();
    }
    std::string font;

private:
    ICommentService* previous_;
};

class CipherSlideRootTest : public MinigameKit {
protected:
    void SetUp() override {
        // Requests the class infos before any object of these classes is made. A null one ends
        // SetUp, and GoogleTest then skips the test body.
        for (const auto& info : {CCipherSlideRoot::StaticClassInfo(), CCipherSlideField::StaticClassInfo(),
                                 CCipherSlideField2::StaticClassInfo(), CCipherRotateField::StaticClassInfo(),
                                 CSolveAction::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.renderer = renderer;
        // The strips built by Strip() show this picture, so its size is known before any of them
        // is loaded.
        renderer->imageSizes["glyph.png"] = {40, 30};
        root = Make<CCipherSlideRoot>("Cipher");
        LogEvent(root, "OnSolve");
    }
    void TearDown() override {
        // Drops only the core's reference; the fixture's own member keeps the renderer alive until
        // the fixture itself is destroyed.
        core.renderer.reset();
        MinigameKit::TearDown();
    }
    // Like the other two helpers, sets the positions before the field's OnLoaded(). The root is
    // not loaded here: a test calls root->OnLoaded() after its whole subtree stands, since that is
    // when the fields are collected.
    std::shared_ptr<CCipherSlideField> Slider(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                              int initial, int solution) {
        auto field = Make<CCipherSlideField>(name, parent);
        field->SetHeight(160.0f);
        SetCipherText(field, "Initial position", std::to_string(initial));
        SetCipherText(field, "Solution position", std::to_string(solution));
        // Settle() runs a fixed 200 frames and does not check for rest, so a switch has to end
        // within them. A much longer time could leave a field moving when a test looks at it.
        SetCipherText(field, "Switch time", "0.25");
        field->OnLoaded();
        return field;
    }
    std::shared_ptr<CCipherRotateField> Wheel(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                              int initial, int solution) {
        auto field = Make<CCipherRotateField>(name, parent);
        SetCipherText(field, "Initial position", std::to_string(initial));
        SetCipherText(field, "Solution position", std::to_string(solution));
        SetCipherText(field, "Switch time", "0.25");
        field->OnLoaded();
        return field;
    }
    std::shared_ptr<CCipherSlideField2> Strip(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                              int initial, int valid) {
        auto field = Make<CCipherSlideField2>(name, parent);
        field->SetHeight(90.0f);
        // Six glyphs give positions 0 to 5. At 30 high each they add up to 180, twice the field's
        // height of 90.
        SetCipherText(field, "Symbol Textures", "glyph.png|glyph.png|glyph.png|glyph.png|glyph.png|glyph.png");
        SetCipherText(field, "Valid Positions", std::to_string(valid));
        SetCipherText(field, "Initial Position", std::to_string(initial));
        field->OnLoaded();
        return field;
    }
    // Frames until nothing moves.
    void Settle() { RunFrames(200); }

    // Must stay declared above the installation, which takes it as an argument: members are
    // initialised in order of declaration.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    std::shared_ptr<CCipherSlideRoot> root;
};

TEST_F(CipherSlideRootTest, WithoutFieldsTheCipherIsSolvedAndACallRunsOnSolve) {
    root->OnLoaded();
    EXPECT_TRUE(root->IsSolved());
    Function<bool()> solved;
    ASSERT_TRUE(root->BindFunction("IsSolved", solved));
    EXPECT_TRUE(solved(nullptr));
    Function<void()> call;
    ASSERT_TRUE(root->BindFunction("CiphersHasBeenSolved", call));
    call(nullptr);
    call(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve", "OnSolve"})) << "no once-only guard";
}

TEST_F(CipherSlideRootTest, OnlyTheRootsOwnSubtreeIsCollectedNestedFieldsIncluded) {
    const auto first = Slider("First", root, 0, 0);
    const auto group = Make<CWidget>("Group", root);
    const auto wheel = Wheel("Wheel", group, 0, 0);
    // A slider inside a slider, and below it a strip inside a wheel: collecting has to go on
    // beneath a field it has already found. First and Nested make the slider count 2.
    const auto nested = Slider("Nested", first, 0, 0);
    const auto strip = Strip("Strip", wheel, 0, 0);
    // The only field off its solution (0 against 5). It exists before the root loads, so its
    // absence from the counts comes from its place in the tree, not from being made too late.
    const auto outside = Slider("Outside", nullptr, 0, 5);
    root->OnLoaded();
    EXPECT_EQ(root->GetSlideFieldCount(), 2u);
    EXPECT_EQ(root->GetRotateFieldCount(), 1u);
    EXPECT_EQ(root->GetSlideField2Count(), 1u);
    EXPECT_TRUE(root->IsSolved()) << "the unsolved field outside does not count";
    // Each collected field's "OnSolved" reaches the root; the outside one's does not.
    outside->Solve();
    EXPECT_EQ(TakeLog(), (GameKitLog{}));
    // Nested already stands on its solution, yet Solve() still reports, and the root answers
    // because every collected field is right. TakeLog() empties the log, so the wheel's turn below
    // again shows a single entry.
    nested->Solve();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"}));
    wheel->Solve();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"}));
}

TEST_F(CipherSlideRootTest, TheLastFieldToComeRightRunsOnSolveAndAFieldMovedOffAndBackRunsItAgain) {
    const auto slider = Slider("Slider", root, 2, 3);
    const auto wheel = Wheel("Wheel", root, 0, 1);
    // With two symbols a click toggles the wheel: the three clicks below show 1, 0 and 1, against
    // a solution of 1.
    SetCipherText(wheel, "Symbol count", "2");
    root->OnLoaded();
    EXPECT_FALSE(root->IsSolved());
    // One step takes the slider from 2 to its solution, 3.
    slider->SlideUpBy(1);
    Settle();
    EXPECT_TRUE(slider->IsCorrectSymbol());
    EXPECT_EQ(TakeLog(), (GameKitLog{})) << "the wheel is still wrong";
    wheel->MouseClick(0, {});
    Settle();
    EXPECT_TRUE(root->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"}));
    // Off: the cipher is unsolved; back on: "OnSolve" again.
    wheel->MouseClick(0, {});
    Settle();
    EXPECT_FALSE(root->IsSolved());
    EXPECT_EQ(TakeLog(), (GameKitLog{}));
    wheel->MouseClick(0, {});
    Settle();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"}));
}

TEST_F(CipherSlideRootTest, ADeletedFieldNeitherBlocksNorCounts) {
    auto slider = Slider("Slider", root, 2, 3);
    const auto wheel = Wheel("Wheel", root, 1, 1);
    root->OnLoaded();
    EXPECT_FALSE(root->IsSolved());
    hierarchy->DeleteObject(slider);
    // The test's own shared pointer would keep the deleted slider alive, so it is dropped too
    // before the frame runs. At 2 against 3 the slider was all that kept the cipher unsolved; the
    // wheel starts right.
    slider.reset();
    RunFrames(1);
    EXPECT_TRUE(root->IsSolved());
    root->Solve();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"})) << "the wheel's solve, the deleted slider skipped";
}

TEST_F(CipherSlideRootTest, ASolveActionAndAnAppliedItemSolveEveryField) {
    for (const bool byItem : {false, true}) {
        SCOPED_TRACE(byItem ? "item" : "action");
        const std::string suffix = byItem ? " 2" : "";
        // The second round builds a second root with suffixed names beside the first round's
        // objects. SetUp logs "OnSolve" for the first root only, so the new one needs its own
        // LogEvent.
        const auto cipher = byItem ? Make<CCipherSlideRoot>("Cipher 2") : root;
        if (byItem)
            LogEvent(cipher, "OnSolve");
        const auto slider = Slider("Slider" + suffix, cipher, 2, 7);
        const auto wheel = Wheel("Wheel" + suffix, cipher, 0, 3);
        const auto strip = Strip("Strip" + suffix, cipher, 1, 4);
        cipher->OnLoaded();
        // Discards whatever loading logged, so the checks below count from the solve alone.
        TakeLog();
        if (byItem) {
            cipher->ApplyItem(nullptr);
        } else {
            const auto action = Make<CSolveAction>("Solve all");
            ASSERT_TRUE(action->FindProperty("Target", "")->SetGuid(cipher->GetGuid()));
            EXPECT_TRUE(action->Execute());
        }
        // No frame has run yet: the slider (2 to 7) and the wheel (0 to 3) are right within the
        // call itself, while the strip needs frames to go from 1 to 4. The strip is thus the last
        // to come right, and the root logs one entry, not one per field.
        EXPECT_TRUE(slider->IsCorrectSymbol());
        EXPECT_TRUE(wheel->IsSolved());
        EXPECT_FALSE(strip->IsSolved()) << "the strip slides there first";
        EXPECT_EQ(TakeLog(), (GameKitLog{})) << "not before the strip arrives";
        Settle();
        EXPECT_EQ(strip->GetCurrentPosition(), 4);
        EXPECT_TRUE(cipher->IsSolved());
        EXPECT_EQ(TakeLog(), (GameKitLog{"OnSolve"}));
    }
}

TEST_F(CipherSlideRootTest, TheHintIsOfferedOnlyWhileAllowedAndUnsolvedWithTheBlackBarAndTheMinorFont) {
    // At 0 against 2 the wheel keeps the cipher unsolved until its Solve() below.
    const auto wheel = Wheel("Wheel", root, 0, 2);
    SetCipherText(root, "Hint text", "HINT_CIPHER");
    root->OnLoaded();
    EXPECT_FALSE(root->HasActiveHint()) << "not allowed yet";
    EXPECT_FALSE(root->AllowsHintEffects());
    Function<void()> allow;
    // The function takes no value: calling it switches the permission on, and the property then
    // reads "1".
    ASSERT_TRUE(root->BindFunction("SetCanShowHint", allow));
    allow(nullptr);
    EXPECT_EQ(root->FindProperty("Can show hint", "")->GetText(), "1");
    EXPECT_TRUE(root->HasActiveHint());
    EXPECT_EQ(root->GetHintText(), "HINT_CIPHER");
    wheel->Solve();
    EXPECT_FALSE(root->HasActiveHint()) << "solved";

    struct Case {
        int edition;
        const char* key;
    };
    // Editions 0 to 2 have their own key; 3 and -1 lie just outside on either side and fall back
    // to the plain one. The cipher is already solved here, so collecting does not depend on
    // HasActiveHint(), and the hint's own text key is not among the values.
    for (const Case& c : {Case{0, "BlackBar_SE"}, Case{1, "BlackBar_CE"}, Case{2, "BlackBar_Extras"},
                          Case{3, "BlackBar"}, Case{-1, "BlackBar"}}) {
        std::vector<std::string> values;
        EXPECT_TRUE(root->CollectPropertyValues("Hint text", c.edition, values, ""));
        EXPECT_EQ(values, (std::vector<std::string>{c.key})) << c.edition;
    }
    MinorFontComments comments;
    std::vector<std::pair<std::string, std::string>> pairs;
    root->CollectPropertyPairs(pairs);
    EXPECT_TRUE(pairs.empty()) << "no minor comment font";
    // The service is already installed and has been asked once; the new font shows up in the next
    // call because the root asks again each time. The first call left the list empty, so the same
    // vector can be reused.
    comments.font = "MinorFont";
    root->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"MinorFont", "HINT_CIPHER"}}));
}

// Built on GameKit directly, so neither the SetUp nor the helpers of CipherSlideRootTest apply
// here; the test requests the class infos and sets up the wheel itself.
class CipherSlideRootEditorTest : public GameKit {
protected:
    CipherSlideRootEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(CipherSlideRootEditorTest, AnEditorHierarchyCollectsNothing) {
    CCipherSlideRoot::StaticClassInfo();
    CCipherRotateField::StaticClassInfo();
    const auto cipher = Make<CCipherSlideRoot>("Cipher");
    const auto wheel = Make<CCipherRotateField>("Wheel", cipher);
    ASSERT_TRUE(cipher && wheel);
    SetCipherText(wheel, "Solution position", "2");
    cipher->OnLoaded();
    // The wheel is a direct child and would count as 1 in a game hierarchy.
    EXPECT_EQ(cipher->GetRotateFieldCount(), 0u);
    // With nothing collected the cipher reads as solved, as it does without fields, so in an
    // editor this result says nothing about the wheel's position.
    EXPECT_TRUE(cipher->IsSolved());
}

} // namespace
} // namespace Velto::Test
