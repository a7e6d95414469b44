// The widget's hit test: strict rectangle bounds, the active-area offset, hit maps made by
// ImageMagick and read through the engine file system and the hit-map cache, and the margin
// towards a physical size.
#include "widget_test_support.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <typeinfo>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/texture_readers.h"
#include "io/file_system_fixture.h"
#include "io/memory_stream_reader.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/variant.h"
#include "scene/hitmap_image.h"

namespace Velto::Test {

// A widget whose search calls are the base's through the virtual path: the search never tests
// it in the walk itself.
class CVirtualSearchWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsEnabled() const override { return CWidget::IsEnabled(); }
};
VELTO_RTTI_CLASS(CVirtualSearchWidget, CWidget, "CTestVirtualSearchWidget", 0);

// A widget of its own shape: the disc inscribed in its rectangle.
class CDiscSearchWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool ContainsPoint(const vec2& point) const override {
        const vec2 local = WorldToLocal(point, true);
        const float x = local.x / GetWidth() - 0.5f;
        const float y = local.y / GetHeight() - 0.5f;
        return x * x + y * y < 0.25f;
    }
};
VELTO_RTTI_CLASS(CDiscSearchWidget, CWidget, "CTestDiscSearchWidget", 0);

namespace {

using Pixel = std::pair<int, int>;

// A PBM (1 = black) turned into mask.png, then into a 1-bit BMP the way artists make them.
void MakeMask(const GameFolder& game, const std::string& name, const std::string& pbm) {
    TempDir dir;
    WriteFileBytes(dir.File("in.pbm"), pbm);
    ASSERT_EQ(RunTool("convert " + dir.File("in.pbm") + " " + dir.File("mask.png")), 0);
    game.Put("Game/" + name + ".png", ReadFileBytes(dir.File("mask.png")));
    ASSERT_EQ(RunTool("convert " + game.Program() + "Game/" + name + ".png -monochrome BMP3:" + game.Program() +
                      "Game/" + name + ".bmp"),
              0);
}

// The white pixels ImageMagick lists for an image.
std::set<Pixel> ToolWhitePixels(const std::string& image) {
    TempDir dir;
    EXPECT_EQ(RunTool("convert " + image + " txt:" + dir.File("pixels.txt")), 0);
    std::istringstream lines(ReadFileBytes(dir.File("pixels.txt")));
    std::set<Pixel> white;
    for (std::string line; std::getline(lines, line);) {
        int x = 0;
        int y = 0;
        if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%d,%d:", &x, &y) != 2)
            continue;
        if (line.find("#FFFFFF") != std::string::npos || line.find("white") != std::string::npos)
            white.insert({x, y});
    }
    return white;
}

class WidgetHitTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        DestroyHitmapCache();
        // Columns black, white, black, white.
        MakeMask(game, "stripes", "P1\n4 1\n1 0 1 0\n");
        game.Put("Game/broken.bmp", "BM not a bitmap");
        StartFileSystem(false);
    }
    void TearDown() override {
        DestroyHitmapCache();
        core.fileSystem.reset();
        WidgetFixture::TearDown();
    }
    void StartFileSystem(bool autoRefresh) {
        auto config = Roots("Game");
        config->values["FileSystem.AutoRefreshMap"] = autoRefresh ? "1" : "0";
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(config).release());
    }
    std::shared_ptr<CWidget> MakeHitWidget(const std::string& hitmap, CHierarchy* in = nullptr) {
        auto widget = Make("Hit", nullptr, in);
        widget->SetHitmapFile(hitmap);
        return widget;
    }

    GameFolder game;
};

}  // namespace

TEST_F(WidgetHitTest, RectangleOffsetAndHitMapDecideInTurn) {
    const auto editor = MakeEditorHierarchy();
    const auto plain = Make("Plain");
    const auto striped = MakeHitWidget("stripes.bmp");
    const auto striped2 = MakeHitWidget("stripes.bmp", editor.get());
    struct Case {
        const char* label;
        std::shared_ptr<CWidget> widget;
        vec2 point;
        vec2 offset;
        bool force;
        bool hit;
    };
    const Case cases[] = {
        {"left edge", plain, {0.0f, 50.0f}, {}, false, false},
        {"right edge", plain, {100.0f, 50.0f}, {}, false, false},
        {"bottom edge", plain, {50.0f, 100.0f}, {}, false, false},
        {"just inside", plain, {0.01f, 99.99f}, {}, false, true},
        {"no map: inside", plain, {55.0f, 50.0f}, {}, false, true},
        {"map: a white column", striped, {30.0f, 50.0f}, {}, false, true},
        {"map: a black column", striped, {55.0f, 50.0f}, {}, false, false},
        {"offset 0.1 still asks the map", striped, {55.0f, 50.0f}, {0.1f, 0.1f}, false, false},
        {"offset 0.11 is a rectangle", striped, {55.0f, 50.0f}, {0.11f, 0.0f}, false, true},
        {"offset 0.11, exact", striped, {55.0f, 50.0f}, {0.11f, 0.0f}, true, false},
        {"widened, not exact", striped, {-5.0f, 50.0f}, {10.0f, 0.0f}, false, true},
        {"widened exact: x 20 is u 0.25", striped, {20.0f, 50.0f}, {10.0f, 0.0f}, true, true},
        {"widened exact: x 50 is u 0.5", striped, {50.0f, 50.0f}, {10.0f, 0.0f}, true, false},
        {"widened exact: x 109 is u 0.99", striped, {109.0f, 50.0f}, {10.0f, 0.0f}, true, true},
        {"widened: x -10 is outside", striped, {-10.0f, 50.0f}, {10.0f, 0.0f}, false, false},
        {"widened: x 110 is outside", striped, {110.0f, 50.0f}, {10.0f, 0.0f}, false, false},
        {"shrunk", plain, {5.0f, 50.0f}, {-10.0f, 0.0f}, false, false},
        {"editor: no widening", striped2, {-5.0f, 50.0f}, {10.0f, 0.0f}, false, false},
        {"editor: x 20 is u 0.2", striped2, {20.0f, 50.0f}, {10.0f, 0.0f}, true, false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(each.widget->HitTestArea(each.point, each.offset, each.force), each.hit) << each.label;

    // HitTest is HitTestArea with the widget's own offset, never exact.
    striped->SetActiveAreaOffset({10.0f, 0.0f});
    EXPECT_TRUE(striped->HitTest(50.0f, 50.0f));
    EXPECT_TRUE(striped->HitTest(-5.0f, 50.0f));
    EXPECT_FALSE(striped->HitTest(-10.0f, 50.0f));
}

TEST_F(WidgetHitTest, HitsAreTheToolsWhitePixelsThroughBothReaders) {
    // 13 x 7, a scatter of white.
    std::string pbm = "P1\n13 7\n";
    unsigned seed = 7;
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            seed = seed * 1103515245u + 12345u;
            pbm += ((seed >> 16) % 3 == 0) ? "0 " : "1 ";
        }
        pbm += "\n";
    }
    MakeMask(game, "mask", pbm);
    StartFileSystem(false);
    const std::set<Pixel> white = ToolWhitePixels(game.Program() + "Game/mask.png");
    ASSERT_FALSE(white.empty());
    ASSERT_LT(white.size(), 13u * 7u);

    const std::string bytes = ReadFileBytes(game.Program() + "Game/mask.bmp");
    int width = 0;
    int height = 0;
    ASSERT_GE(bytes.size(), 54u);
    ASSERT_TRUE(ParseHitmapBMPHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), width, height));
    EXPECT_EQ(width, 13);
    EXPECT_EQ(height, 7);
    CGfxStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Image32BitHitmapLoader loader;
    ASSERT_TRUE(loader.Load(stream, false));

    // One widget pixel per image pixel: the centre of each is a set or a clear point.
    const auto widget = MakeHitWidget("mask.bmp");
    widget->SetWidth(13.0f);
    widget->SetHeight(7.0f);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x) {
            const bool isWhite = white.count({x, y}) != 0;
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, loader.GetRow(y) + x * 4, 4);
            EXPECT_EQ(pixel == 0xFFFFFFFFu, isWhite) << "renderer reader at " << x << "," << y;
            EXPECT_EQ(widget->HitTest(x + 0.5f, y + 0.5f), isWhite) << "hit test at " << x << "," << y;
        }
    }
    ASSERT_TRUE(widget->GetHitmap());
    for (int y = 0; y < 7; ++y) {
        // The last column at the right border's inside and at u = 1 itself.
        EXPECT_EQ(widget->HitTest(12.999f, y + 0.5f), white.count({12, y}) != 0) << y;
        EXPECT_EQ(widget->GetHitmap()->TestHitmapAt(1.0f, (y + 0.5f) / 7.0f), white.count({12, y}) != 0) << y;
        EXPECT_FALSE(widget->HitTest(13.0f, y + 0.5f)) << "the border is outside";
        EXPECT_FALSE(widget->HitTest(0.0f, y + 0.5f)) << "the border is outside";
    }
    // The cache shares one map between the widgets that name it.
    const auto second = MakeHitWidget("mask.bmp");
    second->LoadHitmap();
    EXPECT_EQ(second->GetHitmap(), widget->GetHitmap());
}

TEST_F(WidgetHitTest, MissingBrokenAndUnsafeFilesLeaveTheRectangleToDecide) {
    StartFileSystem(true);
    const vec2 blackColumn{55.0f, 50.0f};
    for (const char* name : {"late.bmp", "broken.bmp", "../Game/stripes.bmp", "/stripes.bmp", "C:stripes.bmp",
                             "sub/../stripes.bmp"}) {
        const auto widget = MakeHitWidget(name);
        EXPECT_TRUE(widget->HitTest(blackColumn.x, blackColumn.y)) << name;
        EXPECT_FALSE(widget->GetHitmap()) << name;
    }
    // A missing file is asked for again once the file map has changed, and then it counts.
    const auto late = MakeHitWidget("late.bmp");
    EXPECT_TRUE(late->HitTest(blackColumn.x, blackColumn.y));
    MakeMask(game, "late", "P1\n4 1\n1 0 1 0\n");
    core.fileSystem->Refresh(nullptr);
    EXPECT_FALSE(late->HitTest(blackColumn.x, blackColumn.y));
    EXPECT_TRUE(late->GetHitmap());
    // A name changed later keeps the loaded map until the next load.
    late->SetHitmapFile("broken.bmp");
    EXPECT_FALSE(late->HitTest(blackColumn.x, blackColumn.y));
    late->LoadHitmap();
    EXPECT_TRUE(late->HitTest(blackColumn.x, blackColumn.y));
}

// With auto-refresh every look for a missing name rebuilds the map from disk: a widget
// remembers the miss, so a file that appears on disk counts only after the map has changed.
TEST_F(WidgetHitTest, AMissingHitMapIsLookedForAgainOnlyAfterTheFileMapChanges) {
    StartFileSystem(true);
    const vec2 blackColumn{55.0f, 50.0f};
    const auto widget = MakeHitWidget("late.bmp");
    EXPECT_TRUE(widget->HitTest(blackColumn.x, blackColumn.y));
    MakeMask(game, "late", "P1\n4 1\n1 0 1 0\n");
    // Nothing looked: the map is the one built at the miss.
    for (int test = 0; test < 3; ++test)
        EXPECT_TRUE(widget->HitTest(blackColumn.x, blackColumn.y)) << test;
    EXPECT_FALSE(widget->GetHitmap());
    // Another name's miss rebuilds the map, which now holds the file: the next test looks.
    EXPECT_FALSE(core.fileSystem->Exists("unrelated_missing.bmp"));
    EXPECT_FALSE(widget->HitTest(blackColumn.x, blackColumn.y));
    EXPECT_TRUE(widget->GetHitmap());

    // A new name is looked for at once, and an explicit load always looks.
    const auto other = MakeHitWidget("later.bmp");
    EXPECT_TRUE(other->HitTest(blackColumn.x, blackColumn.y));
    other->SetHitmapFile("late.bmp");
    EXPECT_FALSE(other->HitTest(blackColumn.x, blackColumn.y));
    other->SetHitmapFile("later.bmp");
    other->LoadHitmap();
    MakeMask(game, "later", "P1\n4 1\n1 0 1 0\n");
    EXPECT_TRUE(other->HitTest(blackColumn.x, blackColumn.y));
    other->LoadHitmap();
    EXPECT_TRUE(other->GetHitmap());
    EXPECT_FALSE(other->HitTest(blackColumn.x, blackColumn.y));
}

TEST_F(WidgetHitTest, NoInputIsTransparentOutsideTheEditorOnly) {
    const auto widget = Make("Cover");
    widget->SetNoInput(true);
    EXPECT_FALSE(widget->IsInputEnabled());
    EXPECT_TRUE(widget->ContainsPoint({500.0f, 500.0f})) << "no geometric test";
    const auto editor = MakeEditorHierarchy();
    const auto edited = Make("Cover", nullptr, editor.get());
    edited->SetNoInput(true);
    EXPECT_FALSE(edited->ContainsPoint({500.0f, 500.0f}));
    EXPECT_TRUE(edited->ContainsPoint({50.0f, 50.0f}));
}

TEST_F(WidgetHitTest, MinimalHitMarginGrowsSmallWidgetsTowardsAPhysicalSize) {
    // 1 cm at 96 DPI is 37.795 pixels.
    struct Case {
        const char* label;
        vec2 size;
        vec2 scale;
        float rotation;
        vec2 offset;
        vec2 expected;
    };
    const float half = (0.39370078f * 96.0f - 20.0f) / 2.0f;
    const Case cases[] = {
        {"20 x 50", {20.0f, 50.0f}, {1.0f, 1.0f}, 0.0f, {}, {8.898f, 0.0f}},
        {"40 x 40", {40.0f, 40.0f}, {1.0f, 1.0f}, 0.0f, {}, {0.0f, 0.0f}},
        {"offset counted once", {20.0f, 50.0f}, {1.0f, 1.0f}, 0.0f, {10.0f, 0.0f},
         {(0.39370078f * 96.0f - 30.0f) / 2.0f, 0.0f}},
        // On screen 40 x 20 along its own axes: only y falls short, by 2 * 8.898 screen
        // pixels, which are 8.898 / 2 local units.
        {"rotated and scaled by 2", {20.0f, 10.0f}, {2.0f, 2.0f}, 0.5f, {}, {0.0f, half / 2.0f}},
        // 20 screen pixels wide: 8.898 screen pixels are 17.795 local units.
        {"squeezed", {40.0f, 40.0f}, {0.5f, 1.0f}, 0.0f, {}, {half * 2.0f, 0.0f}},
    };
    for (const Case& each : cases) {
        const auto widget = Make(each.label);
        widget->SetWidth(each.size.x);
        widget->SetHeight(each.size.y);
        widget->SetScale(each.scale);
        widget->SetRotation(each.rotation);
        widget->SetActiveAreaOffset(each.offset);
        const vec2 margin = widget->GetMinimalHitMargin(1.0f, 96.0f);
        EXPECT_NEAR(margin.x, each.expected.x, 1e-3f) << each.label;
        EXPECT_NEAR(margin.y, each.expected.y, 1e-3f) << each.label;
    }
    const auto plain = Make("Default dpi");
    plain->SetWidth(20.0f);
    plain->SetHeight(50.0f);
    EXPECT_NEAR(plain->GetMinimalHitMargin(1.0f).x, 8.898f, 1e-3f) << "96 DPI without a device";
}

namespace {

// Four levels of widgets (hidden, disabled, no-input, rotated and widened ones, hit maps),
// discs, plain 2D objects and bare objects, the same for every widget class given.
void BuildSearchTree(CHierarchy& tree, const std::shared_ptr<CClassTypeInfo>& widgetClass) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<std::shared_ptr<CHierarchyObject>> above{tree.GetRoot()};
    for (int level = 0; level < 4; ++level) {
        std::vector<std::shared_ptr<CHierarchyObject>> current;
        for (int index = 0; index < 6 * (level + 1); ++index) {
            const auto& parent = above[random() % above.size()];
            const float kind = unit(random);
            const std::shared_ptr<CClassTypeInfo> objectClass =
                kind < 0.7f   ? widgetClass
                : kind < 0.8f ? ClassInfoOf<CDiscSearchWidget>()
                : kind < 0.9f ? ClassInfoOf<CHierarchyObject2D>()
                              : ClassInfoOf<CHierarchyObject>();
            const auto object = tree.NewObjectOfClass(
                "O" + std::to_string(level) + "_" + std::to_string(index), objectClass, parent);
            current.push_back(object);
            auto* object2D = object->AsObject2D();
            if (object2D == nullptr)
                continue;
            const float extent = 400.0f / static_cast<float>(level + 1);
            object2D->SetWidth(extent * (0.4f + unit(random)));
            object2D->SetHeight(extent * (0.4f + unit(random)));
            object2D->SetPosition({(unit(random) - 0.2f) * extent, (unit(random) - 0.2f) * extent});
            if (unit(random) < 0.3f) {
                object2D->SetRotation(unit(random) - 0.5f);
                object2D->SetScale({0.7f + unit(random) * 0.6f, 0.7f + unit(random) * 0.6f});
            }
            if (unit(random) < 0.12f)
                object2D->Hide();
            auto* widget = dynamic_cast<CWidget*>(object2D);
            if (widget == nullptr)
                continue;
            const float flags = unit(random);
            if (flags < 0.15f)
                widget->SetEnabled(false);
            else if (flags < 0.25f)
                widget->SetNoInput(true);
            const float area = unit(random);
            if (area < 0.1f)
                widget->SetActiveAreaOffset({0.05f, 0.05f});
            else if (area < 0.2f)
                widget->SetActiveAreaOffset({12.0f, -4.0f});
            if (unit(random) < 0.25f)
                widget->SetHitmapFile("stripes.bmp");
        }
        above.insert(above.end(), current.begin(), current.end());
    }
    // In front, a plain 2D group and a bare one holding lists long enough for the search to
    // keep copies of them, as a scene holds its widgets.
    for (const bool plain2D : {true, false}) {
        const auto holder = tree.NewObjectOfClass(plain2D ? "Group" : "Bare",
                                                  plain2D ? ClassInfoOf<CHierarchyObject2D>()
                                                          : ClassInfoOf<CHierarchyObject>(),
                                                  tree.GetRoot());
        if (auto* holder2D = holder->AsObject2D()) {
            holder2D->SetPosition({40.0f, 30.0f});
            holder2D->SetRotation(0.2f);
        }
        for (int index = 0; index < 14; ++index) {
            const auto object = tree.NewObjectOfClass("H" + std::to_string(index),
                                                      index % 7 == 3 ? ClassInfoOf<CDiscSearchWidget>() : widgetClass,
                                                      holder);
            auto* widget = dynamic_cast<CWidget*>(object.get());
            widget->SetWidth(30.0f + 60.0f * unit(random));
            widget->SetHeight(30.0f + 60.0f * unit(random));
            widget->SetPosition({unit(random) * 500.0f, unit(random) * 400.0f});
            widget->SetRotation(unit(random) - 0.5f);
            if (index % 5 == 1)
                widget->Hide();
            if (index % 6 == 2)
                widget->SetEnabled(false);
            if (index == 4)
                widget->SetNoInput(true);
        }
    }
}

}  // namespace

// The search tests plain widgets in its walk and every other object through its virtual
// calls: two trees alike but for the class of their plain widgets answer every point alike,
// with hidden, disabled, no-input, widened, turned and hit-mapped widgets, groups that are
// not widgets, widgets of their own shape, in a game and in an editor hierarchy.
TEST_F(WidgetHitTest, TheWalksOwnHitTestAnswersAsTheVirtualCalls) {
    const auto build = BuildSearchTree;
    int hits = 0;
    std::set<std::string> targets;
    for (const bool editor : {false, true}) {
        const auto walked = editor ? MakeEditorHierarchy() : CreateHierarchy(false, false);
        const auto virtualCalls = editor ? MakeEditorHierarchy() : CreateHierarchy(false, false);
        if (!editor) {
            hierarchies.push_back(walked);
            hierarchies.push_back(virtualCalls);
        }
        build(*walked, ClassInfoOf<CWidget>());
        build(*virtualCalls, ClassInfoOf<CVirtualSearchWidget>());
        for (const bool all : {false, true}) {
            for (float y = 1.5f; y < 500.0f; y += 6.0f) {
                for (float x = 1.5f; x < 600.0f; x += 6.0f) {
                    const auto target = walked->HitTest({x, y}, all);
                    const auto expected = virtualCalls->HitTest({x, y}, all);
                    ASSERT_EQ(target ? target->GetFullPath() : "", expected ? expected->GetFullPath() : "")
                        << "at " << x << ", " << y << (all ? ", all" : "") << (editor ? ", editor" : "");
                    if (target) {
                        ++hits;
                        targets.insert(target->GetFullPath());
                    }
                }
            }
        }
    }
    // The trees are such that many points find a target, and many targets are found.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(targets.size(), 30u);
}


// The search keeps copies of the widgets' hit data between searches: each change of what it
// copies, made between two searches of a tree, by setter, field or stored word, is answered
// as the virtual calls answer it in a tree alike, for a widget under a widget and under a group
// that is not one.
TEST_F(WidgetHitTest, TheSearchsCopiesFollowEveryChangeOfWhatTheyCopy) {
    const auto field = [](CHierarchyObject& object, const char* name) {
        const auto found = object.GetClassTypeInfo()->FindField(name);
        EXPECT_TRUE(found) << name;
        return found;
    };
    using Change = std::function<void(CHierarchy&, CHierarchyObject&, CWidget&)>;
    const struct {
        const char* label;
        Change change;
        // A covering widget is put first under the widget's parent before the first search.
        bool cover = false;
    } changes[] = {
        {"disabled", [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.SetEnabled(false); }},
        {"no input", [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.SetNoInput(true); }},
        {"hidden", [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.Hide(); }},
        {"Enabled field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             const bool off = false;
             field(widget, "Enabled")->SetValue(&widget, &off, 0);
         }},
        {"Visible field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             field(widget, "Visible")->SetFromString(&widget, "0", 0);
         }},
        {"No Input field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             field(widget, "No Input")->SetFromVariant(&widget, CVariantValImpl<bool>(true), 0);
         }},
        {"flags word",
         [](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             widget.SetExtraWord(widget.GetExtraWord() & ~CWidget::kEnabled);
         }},
        {"narrowed", [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.SetWidth(2.0f); }},
        {"Width field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             const float width = 2.0f;
             field(widget, "Width")->SetValue(&widget, &width, 0);
         }},
        {"Height field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             field(widget, "Height")->SetFromString(&widget, "2", 0);
         }},
        {"Width field read",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             const float width = 2.0f;
             std::vector<std::uint8_t> bytes(sizeof width);
             std::memcpy(bytes.data(), &width, sizeof width);
             CMemoryStreamReader reader(bytes);
             EXPECT_EQ(field(widget, "Width")->ReadBinary(&widget, reader), sizeof width);
         }},
        {"area offset",
         [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.SetActiveAreaOffset({-30.0f, -30.0f}); }},
        {"Active Area Offset field read",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             const float offset[2] = {-30.0f, -30.0f};
             std::vector<std::uint8_t> bytes(sizeof offset);
             std::memcpy(bytes.data(), offset, sizeof offset);
             CMemoryStreamReader reader(bytes);
             EXPECT_EQ(field(widget, "Active Area Offset")->ReadBinary(&widget, reader), sizeof offset);
         }},
        {"Active Area Offset field",
         [&](CHierarchy&, CHierarchyObject&, CWidget& widget) {
             const vec2 offset{-30.0f, -30.0f};
             field(widget, "Active Area Offset")->SetValue(&widget, &offset, 0);
         }},
        {"turned", [](CHierarchy&, CHierarchyObject&, CWidget& widget) { widget.SetRotation(1.2f); }},
        {"parent moved",
         [](CHierarchy&, CHierarchyObject& parent, CWidget&) {
             auto* parent2D = parent.AsObject2D();
             ASSERT_NE(parent2D, nullptr);
             parent2D->SetPosition({parent2D->GetPosition().x + 40.0f, parent2D->GetPosition().y + 25.0f});
         }},
        {"child added",
         [](CHierarchy& tree, CHierarchyObject&, CWidget& widget) {
             const auto child = tree.NewObjectOfClass("Cover", widget.GetClassTypeInfo(), widget.GetSelf());
             child->AsObject2D()->SetPosition({-300.0f, -300.0f});
             child->AsObject2D()->SetWidth(900.0f);
             child->AsObject2D()->SetHeight(900.0f);
         }},
        {"deleted", [](CHierarchy& tree, CHierarchyObject&, CWidget& widget) { tree.DeleteObject(widget.GetSelf()); }},
        // The parent's first child, a widget over the whole tree, becomes its last.
        {"cover raised",
         [](CHierarchy&, CHierarchyObject& parent, CWidget&) {
             const auto cover = parent.FindChild("Cover");
             ASSERT_TRUE(cover);
             while (cover->MoveForward()) {
             }
         },
         true},
        {"reparented",
         [](CHierarchy& tree, CHierarchyObject&, CWidget& widget) {
             EXPECT_TRUE(widget.Reparent(tree.GetRoot(), true));
         }},
    };
    const auto answers = [](CHierarchy& tree) {
        std::vector<std::string> paths;
        for (float y = 1.5f; y < 500.0f; y += 16.0f)
            for (float x = 1.5f; x < 600.0f; x += 16.0f)
                for (const bool all : {false, true}) {
                    const auto target = tree.HitTest({x, y}, all);
                    paths.push_back(target ? target->GetFullPath() : "");
                }
        return paths;
    };
    // Under a widget, and under a plain 2D group.
    for (const bool underWidget : {true, false}) {
        for (const auto& each : changes) {
            const auto walked = CreateHierarchy(false, false);
            const auto virtualCalls = CreateHierarchy(false, false);
            hierarchies.push_back(walked);
            hierarchies.push_back(virtualCalls);
            BuildSearchTree(*walked, ClassInfoOf<CWidget>());
            BuildSearchTree(*virtualCalls, ClassInfoOf<CVirtualSearchWidget>());
            // The change is made to the first plain widget found under a widget (or the plain
            // group), one whose data the walk copied.
            std::string path;
            for (const std::string& found : answers(*walked)) {
                const auto object = walked->FindObjectByPath(found);
                if (!object)
                    continue;
                const CHierarchyObject& held = *object;
                const CHierarchyObject* parent = held.GetParentObject();
                const bool parentFits = underWidget ? dynamic_cast<const CWidget*>(parent) != nullptr
                                                    : typeid(*parent) == typeid(CHierarchyObject2D);
                if (typeid(held) == typeid(CWidget) && parentFits) {
                    path = found;
                    break;
                }
            }
            ASSERT_FALSE(path.empty());
            if (each.cover) {
                for (CHierarchy* tree : {walked.get(), virtualCalls.get()}) {
                    const auto parent = tree->FindObjectByPath(path)->GetParent();
                    const auto cover = tree->NewObjectOfClass("Cover", tree->FindObjectByPath(path)->GetClassTypeInfo(),
                                                              parent);
                    cover->AsObject2D()->SetPosition({-900.0f, -900.0f});
                    cover->AsObject2D()->SetWidth(3000.0f);
                    cover->AsObject2D()->SetHeight(3000.0f);
                    while (cover->MoveBackward()) {
                    }
                }
            }
            const std::vector<std::string> before = answers(*walked);
            ASSERT_EQ(before, answers(*virtualCalls)) << each.label;
            for (CHierarchy* tree : {walked.get(), virtualCalls.get()}) {
                const auto object = tree->FindObjectByPath(path);
                ASSERT_TRUE(object) << path;
                auto* widget = dynamic_cast<CWidget*>(object.get());
                ASSERT_NE(widget, nullptr);
                each.change(*tree, *object->GetParentObject(), *widget);
            }
            const std::vector<std::string> after = answers(*walked);
            EXPECT_EQ(after, answers(*virtualCalls)) << each.label << " of " << path;
            EXPECT_NE(after, before) << each.label << " of " << path << " changes some answer";
        }
    }
}

// The copies outlive writes of what no hit test reads: a fade's colour, a tag, the graphics
// flags, so that a scene's animations leave a pointer's searches their copies.
TEST_F(WidgetHitTest, WritesNoHitTestReadsKeepTheSearchsCopies) {
    const auto tree = CreateHierarchy(false, false);
    hierarchies.push_back(tree);
    const auto widget = DynamicCast<CWidget>(tree->NewObjectOfClass("W", ClassInfoOf<CWidget>(), tree->GetRoot()));
    ASSERT_TRUE(widget);
    const struct {
        const char* field;
        const char* text;
    } writes[] = {
        {"Color", "0.5:0.5:0.5:0.25"}, {"Tag", "lamp"}, {"Force Color", "1"}, {"FitWidescreen", "1"},
        {"Transformation.Pivot", "3:4"},
    };
    for (const auto& each : writes) {
        const auto field = widget->GetClassTypeInfo()->FindField(each.field);
        ASSERT_TRUE(field) << each.field;
        const std::uint64_t stamp = GetHitDataStamp();
        EXPECT_TRUE(field->SetFromString(widget.get(), each.text, 0)) << each.field;
        EXPECT_EQ(GetHitDataStamp(), stamp) << each.field;
    }
    const std::uint64_t stamp = GetHitDataStamp();
    widget->SetAlpha(0.5f);
    EXPECT_EQ(GetHitDataStamp(), stamp) << "a fade's step";
    // What the copies hold moves it.
    for (const char* name : {"Width", "Height", "Visible", "Enabled", "No Input", "Active Area Offset"}) {
        const std::uint64_t before = GetHitDataStamp();
        const auto field = widget->GetClassTypeInfo()->FindField(name);
        ASSERT_TRUE(field) << name;
        EXPECT_TRUE(field->SetFromString(widget.get(), std::string(name) == "Active Area Offset" ? "1:1" : "1", 0));
        EXPECT_NE(GetHitDataStamp(), before) << name;
    }
}


}  // namespace Velto::Test
