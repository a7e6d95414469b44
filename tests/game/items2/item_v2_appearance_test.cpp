// Appearances of the second item system: the default and per-state templates a definition
// makes (hidden, transparent to input, centred, with their hint point), the preset order, a
// lost appearance made again, the simple appearance's image under highlights and size changes,
// and a hit map made by ImageMagick deciding the hit test.
#include "support/item_v2_kit.h"

#include "game/items2/item_v2_appearance.h"
#include "io/file_system_fixture.h"
#include "scene/hitmap_image.h"
#include "support/gfx_doubles.h"
#include "widgets/widget_highlighter.h"

namespace Velto::Test {
namespace {

class ItemV2AppearanceTest : public ItemV2Kit {
protected:
    // Every preset gets the same hint offset of 3, 4, which the preset order test later finds
    // again as the position of the hint marker.
    std::shared_ptr<CItemAppearancePreset> AddPreset(const std::shared_ptr<CHierarchyObject>& parent,
                                                     const std::string& name, std::int32_t state,
                                                     const std::string& texture) {
        auto preset = Make<CItemAppearancePreset>(name, parent);
        preset->appearanceState = state;
        preset->textureName = texture;
        preset->hintOffset = {3.0f, 4.0f};
        return preset;
    }
    // An appearance that is not a simple one has no texture name to report and gives "(none)", so
    // a comparison fails with readable text.
    static std::string TextureOf(const std::shared_ptr<CItemV2Appearance>& appearance) {
        const auto simple = DynamicCast<CItemV2SimpleAppearance>(appearance);
        return simple ? simple->GetTextureName() : "(none)";
    }
};

} // namespace

// No state has a preset, so each lookup must fall back to the very same object, not to an equal
// copy.
TEST_F(ItemV2AppearanceTest, WithoutPresetsEveryStateShowsTheDefaultTemplate) {
    const auto definition = MakeDef("Key");
    definition->defaultTextureName = "key.png";
    definition->defaultHitmapName = "key_hit.bmp";
    definition->defaultHintOffset = {10.0f, 20.0f};
    const auto made = definition->GetDefaultAppearance();
    ASSERT_TRUE(made);
    for (const std::int32_t state : {0, 1, 2, 7})
        EXPECT_EQ(definition->GetAppearanceForState(state), made) << state;
    EXPECT_EQ(made->GetName(), "__DefAppearance");
    EXPECT_EQ(made->GetParent(), definition);
    // The definition keeps a link to the template it made, and a later request returns that
    // object.
    EXPECT_EQ(definition->defaultAppearance.Lock(), made);
    EXPECT_EQ(TextureOf(made), "key.png");
    EXPECT_FALSE(made->IsVisible());
    EXPECT_TRUE(made->IsNoInput());
    EXPECT_TRUE(made->IsPivotInCenter());
    EXPECT_EQ(made->GetHitmapFile(), "key_hit.bmp");
    const auto marker = made->GetHintTarget();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetName(), "__HINT_TARGET");
    EXPECT_EQ(marker->GetParent(), made);
    EXPECT_EQ(marker->GetWidth(), 2.0f);
    EXPECT_EQ(marker->GetHeight(), 2.0f);
    EXPECT_TRUE(marker->IsPivotInCenter());
    EXPECT_EQ(marker->GetPosition().x, 10.0f);
    EXPECT_EQ(marker->GetPosition().y, 20.0f);
    // The marker stays where it was made.
    made->SetHintOffset({50.0f, 60.0f});
    // A marker already exists, so this call neither makes another nor moves it. The field holds 50
    // while the marker stays at 10: the offset is read only when the marker is made.
    made->EnsureHintTarget();
    EXPECT_EQ(made->GetHintTarget(), marker);
    EXPECT_EQ(marker->GetPosition().x, 10.0f);
    EXPECT_EQ(made->hintOffset.x, 50.0f);
}

// State 2 has three candidates. The lookup goes through the children of the "Appearances" group in
// order and then the definition's own children whose names start with "Appearances_", so "lit.png"
// beats both "lit_again.png" and "late_lit.png".
TEST_F(ItemV2AppearanceTest, TheFirstPresetOfAStateInGroupOrderWins) {
    const auto definition = MakeDef("Candle");
    const auto group = Make<CHierarchyObject>("Appearances", definition);
    AddPreset(group, "Lit", 2, "lit.png");
    AddPreset(group, "Lit again", 2, "lit_again.png");
    AddPreset(group, "Ignored", 3, "in_a_plain_child.png");
    // The group may also hold children that are not presets, and the search has to pass over them.
    Make<CHierarchyObject>("Not a preset", group);
    // After the group's children: the definition's own children named "Appearances_...".
    AddPreset(definition, "Appearances_Standing", 1, "standing.png");
    AddPreset(definition, "Appearances_Lit", 2, "late_lit.png");
    // Sits directly under the definition without the name prefix, so state 4 finds no preset and
    // gets the default.
    AddPreset(definition, "Loose", 4, "loose.png");

    EXPECT_EQ(TextureOf(definition->GetAppearanceForState(2)), "lit.png");
    const auto standing = definition->GetAppearanceForState(1);
    EXPECT_EQ(TextureOf(standing), "standing.png");
    // Tests the start of the name only, which leaves room for an ending that keeps several
    // templates of one definition apart.
    EXPECT_EQ(standing->GetName().rfind("__DefAppearance", 0), 0u) << standing->GetName();
    EXPECT_EQ(standing->GetParent(), definition);
    EXPECT_FALSE(standing->IsVisible());
    EXPECT_TRUE(standing->IsNoInput());
    ASSERT_TRUE(standing->GetHintTarget());
    EXPECT_EQ(standing->GetHintTarget()->GetPosition().x, 3.0f);
    EXPECT_EQ(standing->GetHintTarget()->GetPosition().y, 4.0f);
    EXPECT_EQ(definition->GetAppearanceForState(1), standing) << "made once";
    // A preset outside the group does not count.
    EXPECT_EQ(definition->GetAppearanceForState(4), definition->GetDefaultAppearance());
}

// The preset remembers its appearance, but the object can be deleted behind its back. The lookup
// must then make a new one and store it in the preset again.
TEST_F(ItemV2AppearanceTest, APresetWhoseAppearanceWasDeletedGetsANewOne) {
    const auto definition = MakeDef("Candle");
    const auto preset = AddPreset(Make<CHierarchyObject>("Appearances", definition), "Lit", 2, "lit.png");
    const auto first = definition->GetAppearanceForState(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(preset->appearance.Lock(), first);
    hierarchy->DeleteObject(first);
    const auto second = definition->GetAppearanceForState(2);
    ASSERT_TRUE(second);
    // The test still holds the deleted object through first, so the new one cannot be sitting at
    // the same address and the comparison is meaningful.
    EXPECT_NE(second, first);
    EXPECT_EQ(preset->appearance.Lock(), second);
    EXPECT_EQ(second->GetName(), "__DefAppearance");
    EXPECT_EQ(TextureOf(second), "lit.png");
}

TEST_F(ItemV2AppearanceTest, TheSimpleImageStepsAsideForTheHighlighterAndFollowsTheSize) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // The renderer has to be in place before the appearance is made, so that its image is a
    // recording one.
    RendererInstallation installed(renderer);
    const auto appearance = Make<CItemV2SimpleAppearance>("Picture", scene);
    appearance->SetTextureName("key.png");
    RecordingGfxObject* image = Recorded(appearance->GetImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->imageName, "key.png");
    EXPECT_EQ(image->width, 100.0f);
    EXPECT_EQ(image->height, 100.0f);
    EXPECT_TRUE(image->visible);

    appearance->SetWidth(64.0f);
    // Each setter passes on its own dimension and leaves the other as it was: first 64 x 100, then
    // 64 x 32.
    EXPECT_EQ(image->width, 64.0f);
    EXPECT_EQ(image->height, 100.0f);
    appearance->SetHeight(32.0f);
    EXPECT_EQ(image->height, 32.0f);

    for (const bool pulse : {false, true}) {
        SCOPED_TRACE(pulse ? "pulse" : "plain");
        appearance->SetHighlight(pulse);
        EXPECT_TRUE(appearance->IsHighlighterRunning());
        // The image is hidden for as long as the highlighter runs and comes back when it ends, for
        // either kind of highlight.
        EXPECT_FALSE(image->visible);
        appearance->HighlighterEnded();
        EXPECT_TRUE(image->visible);
    }
    // Ended while the widget is hidden, it stays hidden.
    appearance->SetHighlight(false);
    appearance->SetVisible(false);
    // The end of a highlight must not show the image regardless: it is visible only when the
    // widget is visible too. Showing the widget afterwards brings it back.
    appearance->HighlighterEnded();
    EXPECT_FALSE(image->visible);
    appearance->SetVisible(true);
    EXPECT_TRUE(image->visible);
}

TEST_F(ItemV2AppearanceTest, AHitMapWithAnAlphaHoleDecidesTheHitTest) {
    GameFolder game;
    {
        // The temporary folder lives only for this block, so the finished bitmap is copied into
        // the game folder before the block ends.
        TempDir dir;
        // A 4 x 4 white square with the right half cleared to transparent.
        ASSERT_EQ(RunTool("convert -size 4x4 xc:white -alpha set -region 2x4+2+0 -alpha transparent " +
                          dir.File("hole.png")),
                  0);
        // Turns the transparency into the map: opaque pixels become white and cleared ones black,
        // stored with one bit per pixel.
        ASSERT_EQ(RunTool("convert " + dir.File("hole.png") + " -alpha extract -monochrome BMP3:" + dir.File("hole.bmp")),
                  0);
        game.Put("Game/hole.bmp", ReadFileBytes(dir.File("hole.bmp")));
    }
    // Hit maps are cached across tests, so the cache is dropped before this one, and again at the
    // end along with the file system.
    DestroyHitmapCache();
    auto config = Roots("Game");
    config->values["FileSystem.AutoRefreshMap"] = "0";
    core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(config).release());

    const auto definition = MakeDef("Key");
    definition->defaultHitmapName = "hole.bmp";
    const auto slot = MakeSlot("Slot", {100.0f, 100.0f});
    slot->SetPosition({50.0f, 50.0f});
    Place(definition, slot);
    const auto widget = slot->GetWidget();
    ASSERT_TRUE(widget && widget->GetAppearance());
    EXPECT_EQ(widget->GetAppearance()->GetHitmapFile(), "hole.bmp");
    struct Case {
        const char* label;
        vec2 point;
        bool hit;
    };
    // The slot is 100 wide and centred on 50, so it spans 0 to 100 and each of the four map
    // columns covers 25 units. x = 20 falls in column 0, which is opaque; x = 80 falls in column
    // 3, which was cleared; x = 120 lies beyond the edge.
    const Case cases[] = {
        {"opaque left half", {20.0f, 50.0f}, true},
        {"transparent right half", {80.0f, 50.0f}, false},
        {"outside", {120.0f, 50.0f}, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(widget->GetAppearance()->HitTestPoint(each.point), each.hit) << each.label;
        // The widget has to give the same answer as its appearance, so a hole in the map is a hole
        // in the widget as well.
        EXPECT_EQ(widget->ContainsPoint(each.point), each.hit) << each.label;
    }
    DestroyHitmapCache();
    core.fileSystem.reset();
}

} // namespace Velto::Test
