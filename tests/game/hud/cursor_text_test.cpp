// The HUD's cursor-context text: where the label goes beside the pointer or the context
// object (a table whose places cursor_text_layout.py beside this file works out), the flips
// at the edges and the clamp, the profile's hand, a rotated object, the pointer leaving the
// window, the on-top parameter, the label's own background coming back after two callers'
// backgrounds, and a label laid out in a DejaVu font placed by the size FreeType gives it.
#include "game/hud/hud.h"

#include "game/profiles/profile.h"
#include "gfx/gfx_font.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/gfx_file_access_double.h"
#include "support/profile_doubles.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/label_with_background.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace cursor_text {

// A label of a size the test gives, whatever its text.
class CFixedSizeLabel : public CLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class adds no properties of its own; size is set directly by the tests.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // The layout asks for the size through these two virtual methods, so the expected places
    // depend on neither a font nor the text.
    float GetWidth() const override { return size.x; }
    float GetHeight() const override { return size.y; }
    vec2 size{};
};
VELTO_RTTI_CLASS(CFixedSizeLabel, CLabel, "CTestFixedSizeLabel", 0);

namespace {

// Floats just below 1024 lie about 6e-5 apart, so this allows for several roundings in the
// transforms and still catches a shift of a hundredth of a pixel.
constexpr float kTolerance = 1e-3f;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Sets a reference by property name, the way loaded data would, instead of touching the member. A
// null target writes a default GUID. The ASSERTs return only from this helper, so the calling test
// goes on after a failure.
void SetReference(CHierarchyObject& object, const char* name, const CHierarchyObject* target) {
    const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
    ASSERT_TRUE(property) << name;
    ASSERT_TRUE(property->SetGuid(target ? target->GetGuid() : KYVE_GUID{}));
}

// Transforms the local origin, so pivot, scale and rotation are already in the result. This is the
// corner that the layout places, whereas the object's position is that of its pivot.
vec2 UpperLeft(const CHierarchyObject2D& object) { return object.LocalToWorld(vec2{0.0f, 0.0f}, true); }

// Holds a HUD with a controllable input. A test adds the label with UseLabel, because some checks
// need a HUD that has none.
class CursorTextTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Asking for the class info registers the test's own label class before InitAllTypes goes
        // through the types.
        CFixedSizeLabel::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        core.input = input;
        hud = Make<CHUD>("HUD");
        ASSERT_TRUE(hud);
    }
    void TearDown() override {
        // The objects go while input and profiles are still in the core. The pointer is checked
        // because a SetUp that failed early may have left no hierarchy.
        if (hierarchy)
            hierarchy->Clear();
        core.input.reset();
        core.profiles.reset();
        GameKit::TearDown();
    }
    template <class Label>
    std::shared_ptr<Label> UseLabel() {
        // The label is a child of the HUD, but that alone is not enough: the HUD finds it through
        // the reference property set on the next line.
        auto label = Make<Label>("Cursor text", hud);
        SetReference(*hud, "Cursor context label", label.get());
        return label;
    }
    // The profile manager with a profile of that hand, or none: 1 left, 0 right, -1 none.
    void UseProfile(int handed) {
        // A new manager on each call keeps the profile of an earlier case from staying active.
        // With -1 there is a manager but no active profile, which is not the same as having no
        // manager.
        auto profiles = std::make_shared<RecordingProfileManager>();
        if (handed >= 0)
            profiles->Activate("Player")->SetLeftHandedMode(handed == 1);
        core.profiles = profiles;
    }

    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CHUD> hud;
};

// One row of the layout table. The object flag decides which group of fields counts, and the other
// group keeps neutral values. AtPointer and AtObject fill the struct by position, so a new or
// moved field has to be changed in both.
struct SLayoutCase {
    const char* name;
    bool object;
    // Cursor cases.
    vec2 pointer;
    // When false, the core has no cursor at all, and the hot spot and offset must then have no
    // effect.
    bool cursor;
    vec2 hotSpot;
    vec2 offset;
    // Object cases.
    vec2 position;
    vec2 pivot;
    vec2 size;
    float scale;
    float rotation;
    // Uses the same codes as UseProfile: 1 left, 0 right, -1 no profile.
    int handed;
    // The label, with its pivot at (10, 5).
    vec2 label;
    float labelScale;
};

// A pivot away from the corner keeps position and corner apart. At label scale 2 the position lies
// (20, 10) from the upper-left corner.
constexpr vec2 kLabelPivot{10.0f, 5.0f};

// Builds a case without a context object, with scale 1 and no profile in the unused fields.
SLayoutCase AtPointer(const char* name, vec2 pointer, vec2 label, vec2 hotSpot = {}, vec2 offset = {},
                      bool cursor = true, float labelScale = 1.0f) {
    return {name, false, pointer, cursor, hotSpot, offset, {}, {}, {}, 1.0f, 0.0f, -1, label, labelScale};
}

// Builds a case with a context object. The cursor is present and the pointer stays at (0, 0), so a
// layout that followed the pointer by mistake would end up far from the object.
SLayoutCase AtObject(const char* name, vec2 position, vec2 size, int handed, vec2 pivot = {}, float scale = 1.0f,
                     float rotation = 0.0f, vec2 label = {100.0f, 20.0f}) {
    return {name, true, {}, true, {}, {}, position, pivot, size, scale, rotation, handed, label, 1.0f};
}

// The script's line for the case: what the layout reads, in the order it reads it.
std::string ScriptLine(const SLayoutCase& c, int index) {
    std::ostringstream line;
    // Nine significant digits are enough to carry a float through text and back unchanged.
    line.precision(9);
    const auto pair = [&](vec2 v) { line << ' ' << v.x << ' ' << v.y; };
    // Rows are named by index because the case names contain spaces, and the result file is read
    // back word by word.
    line << "case" << index;
    if (c.object) {
        line << " object";
        pair(c.position);
        pair(c.pivot);
        pair(c.size);
        // The rotation is deliberately not written: the expected place of a rotated object is the
        // one it would have unrotated.
        line << ' ' << c.scale << ' ' << c.handed;
    } else {
        line << " cursor";
        pair(c.pointer);
        // Without a cursor the script gets zeros for hot spot, offset and picture size, which
        // leaves the bare pointer as the anchor.
        pair(c.cursor ? c.hotSpot : vec2{});
        pair(c.cursor ? c.offset : vec2{});
        // RecordingCursor's picture is 32 x 32.
        pair(c.cursor ? vec2{32.0f, 32.0f} : vec2{});
    }
    pair(c.label);
    // The line ends with the game area, 1024 by 768, against which the flips and clamps are worked
    // out.
    line << ' ' << c.labelScale << " 1024 768\n";
    return line.str();
}

TEST_F(CursorTextTest, TheLabelStandsBesideThePointerOrTheObjectInsideTheGameArea) {
    // Plain case: x = 500 - 16 - 100 = 384 and y = 400 + 16 - 20 = 396, where 16 is half the
    // cursor picture. At pointer x 60 the left place would be 60 - 16 - 100 = -56, so the label
    // flips to the right. At pointer y 760 the result 756 exceeds 768 - 20 = 748 and is clamped to
    // 748. A label 800 high gives 768 - 800 = -32, which the second clamp raises to 0. For the
    // object at x 300 the left place is 300 - 100 = 200.
    const SLayoutCase cases[] = {
        AtPointer("left of the pointer", {500, 400}, {100, 20}),
        AtPointer("the hot spot and the hint offset move the anchor", {500, 400}, {100, 20}, {5, 7}, {3, -4}),
        AtPointer("without a cursor the pointer itself", {500, 400}, {100, 20}, {5, 7}, {3, -4}, false),
        AtPointer("a scaled label in world units", {500, 400}, {100, 20}, {}, {}, true, 2.0f),
        AtPointer("at the left edge: right of the cursor", {60, 400}, {100, 20}),
        AtPointer("past the right edge: back left of the cursor", {1000, 400}, {100, 20}, {}, {200, 0}),
        AtPointer("both edges: the right-edge rule", {1000, 400}, {1100, 20}, {}, {60, 0}),
        AtPointer("low: up to H - LH", {500, 760}, {100, 20}),
        AtPointer("taller than the game: H - LH, then 0", {500, 760}, {100, 800}),
        AtPointer("high above: 0", {500, 2}, {100, 20}, {}, {0, -40}),
        AtObject("right-handed: left of the object", {300, 300}, {80, 60}, 0),
        AtObject("left-handed: right of the object", {300, 300}, {80, 60}, 1),
        AtObject("no profile: left of the object", {300, 300}, {80, 60}, -1),
        AtObject("a scaled object with a pivot", {400, 300}, {80, 60}, 1, {40, 30}, 2.0f),
        AtObject("left-handed at the right edge: left by the object's width", {950, 300}, {80, 60}, 1),
        AtObject("at the left edge: right by the object's width", {50, 300}, {80, 60}, 0),
        AtObject("a rotated object measured unrotated", {300, 300}, {80, 60}, 0, {40, 30}, 1.0f, 0.7f),
        AtObject("at the bottom: clamped", {300, 740}, {80, 60}, 0),
    };
    TempDir dir;
    std::string script;
    for (std::size_t index = 0; index < std::size(cases); ++index)
        script += ScriptLine(cases[index], static_cast<int>(index));
    WriteFileBytes(dir.File("cases.txt"), script);
    // The expected places come from the script and not from the HUD, so an error in the HUD's
    // arithmetic cannot confirm itself.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" VELTO_GAME_TESTS_DIR "/hud/cursor_text_layout.py' '" +
                      dir.File("cases.txt") + "' '" + dir.File("places.txt") + "'"),
              0);
    std::map<std::string, vec2> expected;
    std::istringstream places(ReadFileBytes(dir.File("places.txt")));
    std::string name;
    vec2 place;
    // Reading stops at the first row that does not parse.
    while (places >> name >> place.x >> place.y)
        expected[name] = place;
    // Catches rows that are missing or that share a name, since the map would merge those. It also
    // means that the lookups by index below do not quietly insert a zero place.
    ASSERT_EQ(expected.size(), std::size(cases));

    const auto label = UseLabel<CFixedSizeLabel>();
    label->SetPivot(kLabelPivot);
    // Kept because some cases take the cursor out of the core; it goes back in after the loop.
    const std::shared_ptr<ICursor> recordingCursor = core.cursor;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const SLayoutCase& c = cases[index];
        SCOPED_TRACE(c.name);
        label->size = c.label;
        label->SetScale({c.labelScale, c.labelScale});
        // The layers are rebuilt for each case so that no hot spot or offset carries over from the
        // one before.
        cursor->layers.clear();
        cursor->layers[-1].hotSpot = c.hotSpot;
        cursor->layers[-1].hintContextOffset = c.offset;
        core.cursor = c.cursor ? recordingCursor : nullptr;
        input->pointer = c.pointer;
        UseProfile(c.handed);
        std::shared_ptr<CWidget> object;
        if (c.object) {
            object = Make<CWidget>("Object");
            object->SetWidth(c.size.x);
            object->SetHeight(c.size.y);
            object->SetPivot(c.pivot);
            object->SetScale({c.scale, c.scale});
            object->SetPosition(c.position);
            object->SetRotation(c.rotation);
        }
        // For a pointer case this passes null, which also detaches the object of an earlier case.
        hud->SetContextObject(object);
        // Showing the text must place the label at once: no frame runs before the corner is read.
        hud->ShowCursorText("KEY", kWhite, std::string());
        const vec2 want = expected["case" + std::to_string(index)];
        const vec2 corner = UpperLeft(*label);
        EXPECT_NEAR(corner.x, want.x, kTolerance);
        EXPECT_NEAR(corner.y, want.y, kTolerance);
        // The position carries the pivot in world units.
        EXPECT_NEAR(label->GetPositionAbsolute().x, want.x + kLabelPivot.x * c.labelScale, kTolerance);
        EXPECT_NEAR(label->GetPositionAbsolute().y, want.y + kLabelPivot.y * c.labelScale, kTolerance);
        EXPECT_TRUE(label->IsVisible());
        if (object) {
            // Compared exactly, because a rotation that was saved and put back goes through no
            // arithmetic.
            EXPECT_EQ(object->GetRotation(), c.rotation) << "the rotation comes back";
            // The object goes before the next case so that the hierarchy does not fill up with old
            // ones.
            hierarchy->DeleteObject(object);
        }
        // Each case starts from a hidden text, so the next show has to lay the label out afresh.
        hud->HideCursorText();
    }
    core.cursor = recordingCursor;
}

TEST_F(CursorTextTest, EveryFrameTheTextFollowsThePointerAndHidesWhileItIsOutsideTheWindow) {
    const auto label = UseLabel<CFixedSizeLabel>();
    label->size = {100.0f, 20.0f};
    cursor->layers[-1].hotSpot = {};
    input->pointer = {500.0f, 400.0f};
    hud->ShowCursorText("KEY", kWhite, std::string());
    // 500 - 16 - 100 = 384: pointer, half the 32-pixel cursor, label width. Small whole numbers
    // are exact in a float, so no tolerance is needed.
    EXPECT_EQ(UpperLeft(*label).x, 384.0f);
    input->pointer = {600.0f, 300.0f};
    RunFrames(1);
    // One frame is enough to follow the pointer: 600 - 116 = 484 across, and 300 + 16 - 20 = 296
    // down.
    EXPECT_EQ(UpperLeft(*label).x, 484.0f);
    EXPECT_EQ(UpperLeft(*label).y, 296.0f);

    input->transformer.inside = false;
    RunFrames(1);
    EXPECT_FALSE(label->IsVisible());
    // The label's visibility and the shown state are separate. The second one survives, and this
    // is what lets the text return when the pointer does.
    EXPECT_TRUE(hud->IsCursorTextShown()) << "the text waits for the pointer";
    input->transformer.inside = true;
    input->pointer = {700.0f, 300.0f};
    RunFrames(1);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_EQ(UpperLeft(*label).x, 584.0f);

    // A context object that goes leaves the text with the pointer.
    auto object = Make<CWidget>("Object");
    object->SetWidth(80.0f);
    object->SetHeight(60.0f);
    object->SetPosition({300.0f, 300.0f});
    hud->SetContextObject(object);
    RunFrames(1);
    // The object takes over from the pointer: 300 - 100 = 200, without the cursor's half width.
    EXPECT_EQ(UpperLeft(*label).x, 200.0f);
    hierarchy->DeleteObject(object);
    // The test's own reference is dropped too, so the object is really gone when the next frame
    // runs.
    object.reset();
    RunFrames(1);
    // Back at the pointer, 700 - 116 = 584.
    EXPECT_EQ(UpperLeft(*label).x, 584.0f);

    // Hidden, the text no longer follows.
    hud->HideCursorText();
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(label->GetText(), "");
    input->pointer = {500.0f, 400.0f};
    RunFrames(1);
    EXPECT_FALSE(label->IsVisible());
    // Had the label still followed, the pointer at 500 would have moved it to 384.
    EXPECT_EQ(UpperLeft(*label).x, 584.0f);
}

TEST_F(CursorTextTest, TheShownTextIsATranslatedKeyInTheCallersColourTransparentToInput) {
    // Nothing without a label.
    hud->ShowCursorText("KEY", kWhite, std::string());
    EXPECT_FALSE(hud->IsCursorTextShown());
    // The value shows whether a failed font query writes to its argument.
    std::string font = "kept";
    EXPECT_FALSE(hud->GetCursorTextFont(font));
    EXPECT_EQ(font, "kept");
    // Hiding must also cope with a HUD that has no label.
    hud->HideCursorTextEx(true);

    const auto label = UseLabel<CLabel>();
    label->SetFontName("Small");
    EXPECT_TRUE(hud->GetCursorTextFont(font));
    EXPECT_EQ(font, "Small");
    // Plain text turns translation off. The check after the empty show therefore proves that the
    // label was not touched, and the later one that a real show turns translation on.
    label->SetPlainText("old");
    input->pointer = {500.0f, 400.0f};
    // An empty text shows nothing.
    hud->ShowCursorText("", kWhite, std::string());
    EXPECT_FALSE(hud->IsCursorTextShown());
    EXPECT_FALSE(label->IsTranslateText());

    // Four different channel values, so that swapped channels would be noticed.
    const color tint{0.5f, 0.25f, 1.0f, 0.75f};
    hud->ShowCursorText("ITEM_COIN", tint, std::string());
    EXPECT_TRUE(hud->IsCursorTextShown());
    EXPECT_TRUE(label->IsTranslateText());
    EXPECT_EQ(label->GetText(), "ITEM_COIN");
    EXPECT_EQ(hud->GetCursorContextText(), "ITEM_COIN");
    EXPECT_EQ(hud->GetCursorText(), "ITEM_COIN");
    // The label sits right beside the pointer and must not take input meant for what lies beneath
    // it.
    EXPECT_TRUE(label->IsNoInput());
    EXPECT_EQ(label->GetColor().r, tint.r);
    EXPECT_EQ(label->GetColor().a, tint.a);
    EXPECT_TRUE(label->IsVisible());
}

TEST_F(CursorTextTest, OnTopRaisesTheGfxParameterUntilAHideOnTop) {
    const auto label = UseLabel<CFixedSizeLabel>();
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOrdinaryGfxParam);
    hud->ShowCursorTextEx("KEY", true, kWhite, std::string());
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOnTopGfxParam);
    hud->HideCursorText();
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOnTopGfxParam) << "a plain hide leaves it";
    hud->ShowCursorTextEx("KEY", false, kWhite, std::string());
    // Showing without the on-top flag does not lower a raised label. The parameter is reset by the
    // hide that is given true.
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOnTopGfxParam);
    hud->HideCursorTextEx(true);
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOrdinaryGfxParam);
    // The service's form: on top, no background.
    IGameHud& service = *hud;
    service.ShowCursorTextEx("KEY", true, kWhite);
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOnTopGfxParam);
    service.HideCursorTextEx(true);
    EXPECT_EQ(label->GetGfxParam(), CHUD::kOrdinaryGfxParam);
}

TEST_F(CursorTextTest, AHideGivesTheLabelBackItsOwnBackgroundWhateverTheCallersShowed) {
    struct Case {
        const char* name;
        const char* own;
        std::vector<std::string> shows;
        const char* whileShown;
    };
    // With two callers, the first show remembers own.png and sets a.png, and the second sets b.png
    // without remembering a.png. The hide then restores own.png. A show with an empty name leaves
    // the current background alone, so a.png stays.
    const Case cases[] = {
        {"one caller's background", "own.png", {"a.png"}, "a.png"},
        {"two callers' backgrounds", "own.png", {"a.png", "b.png"}, "b.png"},
        {"a second show without one keeps the first", "own.png", {"a.png", ""}, "a.png"},
        {"no background of its own", "", {"a.png", "b.png"}, "b.png"},
        {"no caller's background", "own.png", {"", ""}, "own.png"},
    };
    const auto label = UseLabel<CLabelWithBackground>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        label->SetBackgroundTexture(c.own);
        for (const std::string& background : c.shows)
            hud->ShowCursorText("KEY", kWhite, background);
        EXPECT_EQ(label->GetBackgroundTexture(), c.whileShown);
        hud->HideCursorText();
        EXPECT_EQ(label->GetBackgroundTexture(), c.own);
        // Nothing is left remembered for the next show.
        label->SetBackgroundTexture("later.png");
        // If the hide had kept its remembered name, this round would bring back the old background
        // in place of later.png.
        hud->ShowCursorText("KEY", kWhite, std::string());
        hud->HideCursorText();
        EXPECT_EQ(label->GetBackgroundTexture(), "later.png");
    }
}

// The real graphics layer over recording back ends, with the demo's "Small" font made by
// FreeType from DejaVu Sans Condensed.
class CursorTextFontTest : public CursorTextTest {
protected:
    static constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu";

    void SetUp() override {
        CursorTextTest::SetUp();
        // Skipping returns before a renderer exists, which is why TearDown checks for one.
        if (!std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSansCondensed.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        // The printable ASCII characters, 0x20 to 0x7E.
        for (std::uint32_t c = 0x20; c < 0x7F; ++c)
            core.fontCharacters.push_back(c);
        // U+00FC is the ü of the test's key and lies outside the ASCII range above.
        core.fontCharacters.push_back(0xFC);
        SFontDefinition small;
        small.source = "DejaVuSansCondensed.ttf";
        small.size = 14;
        small.gensize = 14;
        small.dynamic = true;
        // The font manager asks for names in lower case.
        core.fontDefinitions["small"] = small;
        // The font source is a bare file name, so file access is pointed at the font folder before
        // the renderer is made.
        access_ = std::make_unique<ScopedFolderAccess>(kDejaVu);
        renderer_ = CreateGfxRenderer(nullptr, &core, 0, false);
        ASSERT_TRUE(renderer_);
        core.renderer = renderer_;
        // The renderer is registered in two places, the core and the global hook, and TearDown has
        // to clear both.
        SetGfxRenderer(renderer_);
    }
    void TearDown() override {
        // Labels and their fonts go while the renderer still exists. Then the renderer is
        // unhooked, shut down and released, and the folder access goes last.
        if (hierarchy)
            hierarchy->Clear();
        SetGfxRenderer(nullptr);
        core.renderer.reset();
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
        access_.reset();
        CursorTextTest::TearDown();
    }

    // As a member it is in place before SetUp and outlasts TearDown, so the recording back ends
    // cover the renderer's whole life.
    RecordingRendererInstallation installation_;
    std::unique_ptr<ScopedFolderAccess> access_;
    std::shared_ptr<CGfxRenderer> renderer_;
};

TEST_F(CursorTextFontTest, AUtf8KeyLaidOutInDejaVuIsPlacedByItsLaidOutWidth) {
    const auto label = UseLabel<CLabel>();
    label->SetFontName("Small");
    const std::shared_ptr<IGfxFont> font = label->FindFont();
    ASSERT_TRUE(font) << "the font from FreeType";
    // The two escaped bytes are the UTF-8 form of ü, making ten bytes for nine characters. A
    // layout that went byte by byte would measure something else.
    const std::string key = "Schl\xC3\xBCssel";
    // FreeType's own advances for the nine code points, the ü among them.
    const float measured = font->MeasureString(key, nullptr, nullptr);
    // Without the ü the word must be narrower, which proves that the character has an advance of
    // its own.
    ASSERT_GT(measured, font->MeasureString("Schlssel", nullptr, nullptr));
    cursor->layers[-1].hotSpot = {};
    input->pointer = {500.0f, 400.0f};
    hud->ShowCursorText(key, kWhite, std::string());
    // A wrapped text would make the width that of its longest line and spoil the comparison.
    ASSERT_EQ(label->GetLineCount(), 1u);
    const float width = label->GetWidth();
    const float height = label->GetHeight();
    EXPECT_NEAR(width, measured, 1.0f);
    ASSERT_GT(height, 0.0f);
    // Left of the 32 x 32 cursor, its bottom at the cursor's middle.
    EXPECT_NEAR(UpperLeft(*label).x, 500.0f - 16.0f - width, kTolerance);
    EXPECT_NEAR(UpperLeft(*label).y, 400.0f + 16.0f - height, kTolerance);
}

} // namespace
} // namespace cursor_text
} // namespace Velto::Test
