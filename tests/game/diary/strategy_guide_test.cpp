// The strategy guide with the real label layout: steps packed on pages by what DejaVu Sans
// fits into the template's content label (the line counts and the splits agree with
// python3-pil's measure of the same texts), pictures split by the picture places, the two
// page buffers, availability, fades, flicks, the page number, the step pictures found in a
// real root folder, and the chapter action.
#include "game/diary/strategy_guide.h"
#include "game/diary/strategy_guide_actions.h"
#include "game/diary/strategy_guide_popup_switcher.h"
#include "support/event_reporter_double.h"
#include "game/zoom/zoom_content.h"
#include "gfx/gfx_renderer.h"
#include "input/gesture_event_info.h"
#include "io/file_system_fixture.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/trigger.h"
#include "scripting/condition.h"
#include "support/fake_input.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"
#include "widgets/dynamic_label.h"

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace Velto::Test {
namespace {

constexpr char kGuideFonts[] = "/usr/share/fonts/truetype/dejavu";
// 18 points at 96 dpi: the 24 pixels python measures at.
constexpr int kGuideFontSize = 18;
constexpr int kGuidePixelSize = 24;
// Used both as the labels' width and as the script's wrapping width, so the two line counts answer
// the same question.
constexpr float kContentWidth = 472.0f;

// Steps are passed around by key. The key is resolved to the text for the page and is also the
// base of the picture's file name.
struct SStepText {
    const char* key;
    const char* text;
};
// The demo's walkthrough (demo/Game/text.xml).
constexpr SStepText kGardenSteps[] = {
    {"GUIDE_GARDEN_1", "Talk to the old gardener by the gate. He says the garden door is locked."},
    {"GUIDE_GARDEN_2", "Pick up the charcoal that lies beside the fountain."},
    {"GUIDE_GARDEN_3", "Open the garden door with the key from the hall and step through."},
};
constexpr SStepText kHallSteps[] = {
    {"GUIDE_HALL_1", "Search the hall for the key. It hides behind the clock on the wall."},
    {"GUIDE_HALL_2", "Rub the stone plate by the stairs with the charcoal to see its pattern."},
    {"GUIDE_HALL_3", "Set the dials of the padlock to the numbers of the pattern."},
    {"GUIDE_HALL_4", "Climb the stairs to the attic and read the diary."},
};

// Per text: its number of lines wrapped at the width, a line ending before the word, with
// its following space, that would pass the width. Then the font's ascent, descent and height.
constexpr char kLinesScript[] = R"(import sys
from PIL import ImageFont
path, size, width, texts = sys.argv[1:5]
font = ImageFont.truetype(path, int(size))
width = float(width)
def wrap(text):
    words = text.split(' ')
    lines, line = 0, ''
    for i, word in enumerate(words):
        piece = word if i == len(words) - 1 else word + ' '
        need = font.getlength(line + piece)
        if abs(need - width) < 0.015 * need + 2:
            sys.exit('a break too close to the width: %r' % (line + piece))
        if line and need > width:
            lines += 1
            line = piece
        else:
            line += piece
    return lines + 1
for text in open(texts, encoding='utf-8').read().split('\n'):
    if text:
        print(wrap(text))
ascent, descent = font.getmetrics()
print(ascent, descent, font.font.height)
)";

// The position decides whether the flick lies over the book, the velocity decides its direction.
// The state is already "recognized", as the guide is called directly with it.
SFlickGestureEventInfo GuideFlickAt(vec2 position, vec2 velocity) {
    SFlickGestureEventInfo flick;
    flick.kind = kGestureFlick;
    flick.state = kGestureRecognized;
    flick.position = position;
    flick.velocity = velocity;
    return flick;
}

// Writes into the test's own log, so the opening report can be compared in order with the events
// logged there. It holds the log by reference and must not outlive it.
class RecordingGuideReporter final : public InstalledEventReporter {
public:
    RecordingGuideReporter(NullEngineCore& core, GameKitLog& log) : InstalledEventReporter(core), log(log) {}
    void ReportOpenStrategyGuide() override { log.push_back("openstrategyguide"); }
    GameKitLog& log;
};

// The defaults give a book with a contents page, a template with two picture places and a
// top-aligned content label 200 high. Tests override single fields by name. An alignment of 0 is
// "None", where the label grows with its text and so sets no limit for packing.
struct SBookShape {
    bool contents = true;
    bool templatePage = true;
    int picturePlaces = 2;
    float contentHeight = 200.0f;
    std::int32_t contentAlign = 1;
    bool contentLabel = true;
};

class StrategyGuideTest : public GameKit {
protected:
    void SetUp() override {
        // The check comes before the kit is set up, so a machine without the font skips the tests
        // and doesn't fail them.
        if (!std::filesystem::exists(std::string(kGuideFonts) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        GameKit::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the set-up would go on with a half-built kit.
        if (HasFatalFailure())
            return;
        // The printable ASCII range, 0x20 to 0x7E, which covers all the texts used here.
        for (std::uint32_t c = 0x20; c < 0x7F; ++c)
            core.fontCharacters.push_back(c);
        SFontDefinition font;
        font.source = "DejaVuSans.ttf";
        font.size = kGuideFontSize;
        font.gensize = kGuideFontSize;
        font.dynamic = true;
        // The labels ask for the font by this name, and the property pairs report it, so both have
        // to change together.
        core.fontDefinitions["guide"] = font;
        for (const auto& step : kGardenSteps)
            texts[step.key] = step.text;
        for (const auto& step : kHallSteps)
            texts[step.key] = step.text;
        texts["GUIDE_CH_GARDEN"] = "The garden";
        texts["GUIDE_CH_HALL"] = "The hall";
        // A key that resolves to an empty text is not the same as an unknown key: the resolver
        // answers true for it, and the step takes up no page.
        texts["EMPTY_STEP"] = "";
        // An unknown key comes back as its own text with the answer false. The map is read at each
        // call, so texts added after SetUp count too.
        core.resolveText = [this](const std::string& key, std::string& out) {
            const auto found = texts.find(key);
            out = found != texts.end() ? found->second : key;
            return found != texts.end();
        };
        core.input = input;
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        ASSERT_TRUE(renderer);
        installation.emplace(renderer);
    }
    // Objects go before what they may still use: the extra trees first, then the kit, and the
    // renderer last. The installation is undone before Shutdown, so a renderer that is shut down
    // is never the installed one.
    void TearDown() override {
        for (const auto& tree : trees_)
            tree->Clear();
        trees_.clear();
        core.input.reset();
        core.fileSystem.reset();
        GameKit::TearDown();
        installation.reset();
        // TearDown also runs after a SetUp that skipped or failed, and then there may be no
        // renderer.
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }

    // The alignment is the label's raw number: 0 sizes the label to its lines, 1 puts them at the
    // top, 3 at the bottom. With 0 the given height doesn't last once text is laid out.
    std::shared_ptr<CDynamicLabel> Label(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                         float height, std::int32_t align) {
        auto label = Make<CDynamicLabel>(name, parent);
        label->SetFontName("guide");
        label->SetWidth(kContentWidth);
        label->SetHeight(height);
        label->SetVerticalAlign(align);
        return label;
    }
    // Used for the contents page and the template alike. A shape without a content label leaves
    // that reference empty, which the page building has to cope with.
    std::shared_ptr<CStrategyGuidePage> Page(const std::string& name, const SBookShape& shape) {
        auto page = Make<CStrategyGuidePage>(name, guide);
        page->SetWidth(400.0f);
        page->SetHeight(400.0f);
        page->titleLabel = Label("Title", page, 30.0f, 1);
        if (shape.contentLabel)
            page->contentLabel = Label("Content", page, shape.contentHeight, shape.contentAlign);
        for (int i = 0; i < shape.picturePlaces; ++i)
            page->imagePopupSwitchers.emplace_back(
                Make<CStrategyGuidePopupSwitcher>("Picture " + std::to_string(i + 1), page));
        return page;
    }
    // Title and steps are text keys, not texts. The chapter is tied to the book just by being made
    // as the guide's child, and the order of the calls becomes the order of the chapters.
    std::shared_ptr<CStrategyGuideChapter> Chapter(const std::string& name, const std::string& title,
                                                   std::vector<std::string> steps) {
        auto chapter = Make<CStrategyGuideChapter>(name, guide);
        chapter->chapterTitle = title;
        chapter->chapterSteps = std::move(steps);
        return chapter;
    }
    static std::vector<std::string> Keys(const SStepText* begin, const SStepText* end) {
        std::vector<std::string> keys;
        for (const SStepText* at = begin; at != end; ++at)
            keys.push_back(at->key);
        return keys;
    }
    // Replaces the `guide` pointer but doesn't remove an earlier book from the hierarchy. A test
    // that builds a second one in the same tree deletes the first before calling this.
    void MakeBook(const SBookShape& shape) {
        guide = Make<CStrategyGuide>("Guide");
        guide->SetWidth(800.0f);
        guide->SetHeight(600.0f);
        if (shape.contents)
            guide->tableOfContentsPage = Page("Contents", {.contents = true, .picturePlaces = 0});
        if (shape.templatePage)
            guide->templatePage = Page("Template", shape);
        // Each arrow is made under the guide and then looked up by name, so the names here and in
        // the three lookups below must match.
        for (const char* name : {"Prev", "Next", "Back"}) {
            auto widget = Make<CWidget>(name, guide);
            widget->SetWidth(40.0f);
            widget->SetHeight(40.0f);
        }
        guide->prevPageWidget = DynamicCast<CWidget>(guide->FindChild("Prev"));
        guide->nextPageWidget = DynamicCast<CWidget>(guide->FindChild("Next"));
        guide->backToTableWidget = DynamicCast<CWidget>(guide->FindChild("Back"));
        guide->pageNumberLabel = Label("Page number", guide, 30.0f, 1);
    }
    void MakeDemoChapters() {
        Chapter("Garden", "GUIDE_CH_GARDEN", Keys(std::begin(kGardenSteps), std::end(kGardenSteps)));
        Chapter("Hall", "GUIDE_CH_HALL", Keys(std::begin(kHallSteps), std::end(kHallSteps)));
    }
    std::string PageNumber() { return guide->pageNumberLabel.Lock()->GetText(); }
    bool Visible(const reference_ptr<CWidget>& widget) { return widget.Lock()->IsVisible(); }
    // Returns a marker text when there is no current page or the page has no content label, so a
    // wrong state fails a comparison and doesn't crash on a null pointer.
    std::string ShownContent() {
        auto page = DynamicCast<CStrategyGuidePage>(guide->GetCurrentPage());
        return page && page->contentLabel.Lock() ? page->contentLabel.Lock()->GetText() : std::string("(none)");
    }
    // The condition counts through its place in the tree: nothing else links it to the guide, so
    // the parent's name has to stay exactly as written. A plain CCondition is not fulfilled, which
    // makes the chapters unavailable unless they are marked otherwise.
    void MakeFalseConditions() {
        Make<CCondition>("Never", Make<CHierarchyObject>("Chapters Available Conditions", guide));
        LogEvent(guide, "OnChapterNotAvailable");
    }

    // Members are destroyed in reverse order, so the low-level renderer and the folder access,
    // declared first, outlast the renderer and the guide.
    RecordingRendererInstallation lowLevel;
    ScopedFolderAccess access{kGuideFonts};
    std::map<std::string, std::string> texts;
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    std::shared_ptr<CGfxRenderer> renderer;
    // Optional because it can be built only after the renderer exists, and because TearDown has to
    // end it at a chosen moment.
    std::optional<RendererInstallation> installation;
    std::shared_ptr<CStrategyGuide> guide;
    // Trees of other kinds than the kit's, cleared at tear-down.
    std::vector<std::shared_ptr<CHierarchy>> trees_;
};

TEST_F(StrategyGuideTest, TheLabelBreaksAtBackslashNAndMeasuresLinesAfterItsAlignment) {
    MakeBook({});
    auto label = Label("Probe", guide, 200.0f, 1);
    // The doubled backslash puts two characters into the text, a backslash and an n, and not a
    // line feed. The guide joins steps with the same pair.
    label->SetPlainText("One\\nTwo\\nThree");
    ASSERT_EQ(label->GetLineCount(), 3u);
    EXPECT_EQ(label->GetLineObjects()[1]->GetText(), "Two");
    // The distance between two line tops is the line step, which the page-packing test below uses
    // to work out a label height.
    const float step = label->GetLineTop(1) - label->GetLineTop(0);
    EXPECT_GT(step, 0.0f);
    EXPECT_EQ(label->GetLineTop(0), 0.0f) << "top alignment";
    // Bottom alignment puts the last line's bottom at the label's height.
    label->SetVerticalAlign(3);
    EXPECT_NEAR(label->GetLineBottom(2), 200.0f, 1.0f);
    EXPECT_GT(label->GetLineTop(0), 0.0f);
    // "None" sizes the label to its lines.
    label->SetVerticalAlign(0);
    // The height of 200 given at creation is overridden here, which is why a label aligned this
    // way can't tell whether a text fits.
    EXPECT_EQ(label->GetHeight(), label->GetLineBottom(2));
}

TEST_F(StrategyGuideTest, FitsAndSplitsAgreeWithPilLineCounts) {
    if (RunTool("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-pil is not installed";
    std::vector<SStepText> all(std::begin(kGardenSteps), std::end(kGardenSteps));
    all.insert(all.end(), std::begin(kHallSteps), std::end(kHallSteps));
    TempDir dir;
    std::string lines;
    // One text a line: the script reads the file that way and skips the empty piece after the last
    // line feed.
    for (const SStepText& step : all)
        lines += std::string(step.text) + "\n";
    WriteFileBytes(dir.File("texts.txt"), lines);
    WriteFileBytes(dir.File("lines.py"), kLinesScript);
    std::ostringstream command;
    command << "/usr/bin/python3 '" << dir.File("lines.py") << "' '" << kGuideFonts << "/DejaVuSans.ttf' " << kGuidePixelSize
            << " " << kContentWidth << " '" << dir.File("texts.txt") << "' > '" << dir.File("out.txt") << "'";
    // The script stops with an error when a piece comes within 1.5% plus 2 pixels of the width,
    // for 472 roughly between 463 and 481. Two ways of measuring could disagree there, so a
    // changed text may fail here although the packing is right.
    ASSERT_EQ(RunTool(command.str()), 0);
    std::istringstream out(ReadFileBytes(dir.File("out.txt")));
    // The script prints one count for each text in the given order and then the three font
    // metrics, so the reads must keep that order.
    std::vector<int> counts(all.size());
    for (int& count : counts)
        out >> count;
    float ascent = 0.0f, descent = 0.0f, height = 0.0f;
    out >> ascent >> descent >> height;
    // The metrics come last, so a height above zero also shows that all the counts before it were
    // read. Output cut short leaves it at 0.
    ASSERT_GT(height, 0.0f);

    // A label five lines high: the last line's bottom is 4 steps and one line height down.
    const auto rounded = [](float x) { return static_cast<float>(static_cast<int>(x + 0.5f)); };
    // The height holds five lines exactly, with nothing to spare for a sixth. It is the limit of
    // five that the expected split below counts with.
    const float contentHeight = 4.0f * rounded(height) + rounded(ascent) + rounded(descent);
    MakeBook({.picturePlaces = 0, .contentHeight = contentHeight});
    MakeDemoChapters();
    // The probe is the template's own content label, so the counts are checked on the very label
    // the packing is measured against. It is cleared again before the pages are built.
    auto probe = guide->templatePage.Lock()->contentLabel.Lock();
    for (std::size_t i = 0; i < all.size(); ++i) {
        probe->SetPlainText(all[i].text);
        EXPECT_EQ(probe->GetLineCount(), static_cast<std::uint32_t>(counts[i])) << all[i].text;
    }
    probe->Clear();
    ASSERT_TRUE(guide->BuildPages());

    // The split by python's counts: steps join while their lines sum to at most five.
    std::vector<std::string> expected;
    // Each page takes its first step whatever its length, then further steps while the sum stays
    // within five lines. Counts of 2, 1 and 3 give one page with the first two (3 lines) and
    // another with the third, since 3 + 3 passes five. `end` stops a page from running into the
    // next chapter.
    const auto split = [&](std::size_t first, std::size_t end) {
        for (std::size_t at = first; at < end;) {
            std::string content = all[at].text;
            int used = counts[at];
            std::size_t next = at + 1;
            for (; next < end && used + counts[next] <= 5; ++next) {
                used += counts[next];
                content += std::string("\\n") + all[next].text;
            }
            expected.push_back(content);
            at = next;
        }
    };
    split(0, std::size(kGardenSteps));
    // Taken between the two splits: the garden's pages are counted by then, and the one added is
    // the contents page at index 0. With two garden pages the hall starts at page 3.
    const std::size_t hallStart = expected.size() + 1;
    split(std::size(kGardenSteps), all.size());
    const auto& pages = guide->GetPages();
    ASSERT_EQ(pages.size(), expected.size() + 1);
    // The contents page comes first and is the book's own page, not one filled from steps.
    EXPECT_FALSE(pages[0].generated);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(pages[i + 1].content, expected[i]) << "page " << i + 1;
    EXPECT_EQ(guide->GetChapterStartPages(), (std::vector<std::uint32_t>{1, static_cast<std::uint32_t>(hallStart)}));
    EXPECT_GE(expected.size(), 3u) << "the walkthrough takes several pages";
}

TEST_F(StrategyGuideTest, TableOfPageCases) {
    const std::string garden1 = kGardenSteps[0].text, garden2 = kGardenSteps[1].text, garden3 = kGardenSteps[2].text;
    const std::string sep = "\\n";
    // `contents` and `titles` have one entry for each page in order, with empty strings for the
    // contents page. `starts` has one entry for each chapter, the index of its first page.
    struct Case {
        const char* label;
        SBookShape shape;
        std::vector<std::vector<std::string>> chapters;
        bool titleOnEveryPage;
        std::vector<std::string> contents;
        std::vector<std::string> titles;
        std::vector<std::uint32_t> starts;
    };
    // In the case with empty chapters the starts are 1, 1 and 2. The first chapter has no page and
    // takes the start of the second, and the last one, empty too, gets 2, one past the last page.
    // A start is therefore not proof that a page exists there. Without a contents page the first
    // start is 0.
    const Case cases[] = {
        {"contents and no chapters", {}, {}, true, {""}, {""}, {}},
        {"no template page", {.templatePage = false}, {{"GUIDE_GARDEN_1"}}, true, {}, {}, {}},
        {"all-empty chapter starts at the next chapter's page",
         {},
         {{"EMPTY_STEP", "EMPTY_STEP"}, {"GUIDE_GARDEN_2"}, {"EMPTY_STEP"}},
         true,
         {"", garden2},
         {"", "The garden"},
         {1, 1, 2}},
        {"oversize steps get a page each",
         {.contentHeight = 20.0f},
         {{"GUIDE_GARDEN_1", "GUIDE_GARDEN_2"}},
         true,
         {"", garden1, garden2},
         {"", "The garden", "The garden"},
         {1}},
        {"alignment None gives a step per page",
         {.contentAlign = 0},
         {{"GUIDE_GARDEN_1", "GUIDE_GARDEN_2"}},
         true,
         {"", garden1, garden2},
         {"", "The garden", "The garden"},
         {1}},
        {"no content label gives a step per page",
         {.contentLabel = false},
         {{"GUIDE_GARDEN_1", "GUIDE_GARDEN_2"}},
         true,
         {"", garden1, garden2},
         {"", "The garden", "The garden"},
         {1}},
        {"title on the first page only",
         {.contents = false, .contentAlign = 0},
         {{"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3"}},
         false,
         {garden1, garden2, garden3},
         {"The garden", "", ""},
         {0}},
        {"text fit alone joins",
         {.contents = false, .picturePlaces = 0, .contentHeight = 400.0f},
         {{"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3"}},
         true,
         {garden1 + sep + garden2 + sep + garden3},
         {"The garden"},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case builds its book in the same hierarchy, so the one before is removed first. The
        // first round has none.
        if (guide)
            hierarchy->DeleteObject(guide);
        MakeBook(c.shape);
        for (std::size_t i = 0; i < c.chapters.size(); ++i)
            Chapter("Chapter " + std::to_string(i), "GUIDE_CH_GARDEN", c.chapters[i])->showTitleOnEveryPage =
                c.titleOnEveryPage;
        // Building fails just in the case without a template page, and then the page list stays
        // empty.
        EXPECT_EQ(guide->BuildPages(), c.shape.templatePage);
        std::vector<std::string> contents, titles;
        for (const auto& page : guide->GetPages()) {
            contents.push_back(page.content);
            titles.push_back(page.title);
        }
        EXPECT_EQ(contents, c.contents);
        EXPECT_EQ(titles, c.titles);
        // The starts are compared only for a book that could be built.
        if (c.shape.templatePage)
            EXPECT_EQ(guide->GetChapterStartPages(), c.starts);
    }
}

// The label is made high enough for the texts here, so what splits the steps is the number of
// picture places and not the text.
TEST_F(StrategyGuideTest, PicturedStepsSplitByThePicturePlaces) {
    GameFolder game;
    for (const char* key : {"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3"}) {
        // The content of the files doesn't matter, since the lookup goes by name: the step's key
        // with .png, and the same with _thumb for the small picture.
        game.Put(std::string("Game/") + key + ".png", "png");
        game.Put(std::string("Game/") + key + "_thumb.png", "png");
    }
    auto config = Roots("Game");
    config->values["FileSystem.AutoRefreshMap"] = "0";
    // The file system is made after the files are written, with the automatic refresh of its map
    // turned off in the configuration.
    core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(config).release());

    std::string name;
    EXPECT_TRUE(CStrategyGuide::FindStepImage("GUIDE_GARDEN_2", name));
    EXPECT_EQ(name, "GUIDE_GARDEN_2.png");
    EXPECT_FALSE(CStrategyGuide::FindStepImage("GUIDE_HALL_1", name));
    // A failed lookup also empties the output, so the name found just before can't be taken for
    // this step's picture.
    EXPECT_EQ(name, "");
    EXPECT_TRUE(CStrategyGuide::MakeThumbnailName("GUIDE_GARDEN_2.png", name));
    EXPECT_EQ(name, "GUIDE_GARDEN_2_thumb.png");
    EXPECT_FALSE(CStrategyGuide::MakeThumbnailName("", name));

    MakeBook({.contentHeight = 400.0f});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3", "GUIDE_HALL_1"});
    ASSERT_TRUE(guide->BuildPages());
    const auto& pages = guide->GetPages();
    // The first two steps use up both places, and the third, with a picture of its own, opens a
    // new page. The last step has none and needs no place, so it joins the third. With the
    // contents page that makes three.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].content, std::string(kGardenSteps[0].text) + "\\n" + kGardenSteps[1].text);
    // The picture range is half open and counts through the book, not the page: 0 to 2 stands for
    // pictures 0 and 1, and the next page goes on at 2.
    EXPECT_EQ(std::make_pair(pages[1].firstImage, pages[1].endImage), std::make_pair(0, 2));
    EXPECT_EQ(pages[2].content, std::string(kGardenSteps[2].text) + "\\n" + kHallSteps[0].text);
    EXPECT_EQ(std::make_pair(pages[2].firstImage, pages[2].endImage), std::make_pair(2, 3));
    std::vector<std::string> resources;
    guide->CollectResourceFiles(resources);
    // For each picture the thumbnail comes before the full one, in the order of the steps. The
    // step without a picture adds nothing.
    EXPECT_EQ(resources, (std::vector<std::string>{"GUIDE_GARDEN_1_thumb.png", "GUIDE_GARDEN_1.png",
                                                   "GUIDE_GARDEN_2_thumb.png", "GUIDE_GARDEN_2.png",
                                                   "GUIDE_GARDEN_3_thumb.png", "GUIDE_GARDEN_3.png"}));

    // Page 2 fills both places; page 3 shows one and hides the other.
    guide->OnEnter();
    ASSERT_TRUE(guide->ShowPage(1, true));
    auto shown = DynamicCast<CStrategyGuidePage>(guide->GetCurrentPage());
    ASSERT_TRUE(shown);
    auto first = shown->imagePopupSwitchers[0].Lock();
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetTextureName(), "GUIDE_GARDEN_1_thumb.png");
    EXPECT_EQ(first->GetPopupTextureName(), "GUIDE_GARDEN_1.png");
    ASSERT_TRUE(guide->ShowPage(2, true));
    shown = DynamicCast<CStrategyGuidePage>(guide->GetCurrentPage());
    // Picture 2 of the book lands in place 0 of its page: the place is the picture's index less
    // the page's firstImage.
    EXPECT_EQ(shown->imagePopupSwitchers[0].Lock()->GetPopupTextureName(), "GUIDE_GARDEN_3.png");
    EXPECT_FALSE(shown->imagePopupSwitchers[1].Lock()->IsVisible());

    // Without picture places the same steps join by text alone.
    hierarchy->DeleteObject(guide);
    MakeBook({.picturePlaces = 0, .contentHeight = 400.0f});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3"});
    ASSERT_TRUE(guide->BuildPages());
    // One page for the contents and one for all three steps, although the pictures still exist.
    EXPECT_EQ(guide->GetPages().size(), 2u);
}

TEST_F(StrategyGuideTest, OpeningAThumbnailShowsTheFullPicture) {
    MakeBook({});
    auto content = Make<CZoomContent>("Popup");
    auto thumbnail = guide->templatePage.Lock()->imagePopupSwitchers[0].Lock();
    // The switcher opens into this content, so the full picture's name has to travel from the
    // switcher to the target when it opens.
    thumbnail->SetTarget(content);
    ASSERT_TRUE(guide->templatePage.Lock()->SetPopupImage(0, "step_thumb.png", "step.png"));
    // The template has two picture places, so index 5 is refused and the names set for place 0
    // stay as they are.
    EXPECT_FALSE(guide->templatePage.Lock()->SetPopupImage(5, "step_thumb.png", "step.png"));
    thumbnail->OpenZoom();
    EXPECT_EQ(content->GetTextureName(), "step.png");
}

// The arrows are wired for play, once however often the load runs and when the saved form
// already holds the connections (a save, or a binary form written before this rule); never in
// a tree opened only to inspect or convert content, such as the packing's, whose binary form
// the game's load would wire again.
TEST_F(StrategyGuideTest, TheArrowsAreWiredOnceForPlayAndNeverInAnInspectionHierarchy) {
    // A widget that is gone or has no such trigger counts as 0, the same as a trigger without
    // connections.
    const auto connections = [](const std::shared_ptr<CHierarchyObject>& widget) {
        const std::shared_ptr<CTrigger> trigger = widget ? widget->FindTrigger("OnClick") : nullptr;
        return trigger ? trigger->GetConnectionCount() : 0;
    };
    // Make puts its objects into whatever `hierarchy` points to. The loop redirects it to build
    // books in other trees, so the kit's own tree is remembered here and put back afterwards.
    const std::shared_ptr<CHierarchy> play = hierarchy;
    struct Case {
        const char* what;
        bool editor;
        bool resourceScan;
        int connections;
    };
    for (const Case& c : {Case{"a game hierarchy", false, false, 1}, Case{"an inspection hierarchy", true, false, 0},
                          Case{"a resource scan", false, true, 0}}) {
        SCOPED_TRACE(c.what);
        // The new tree is also kept in `trees_`, which holds it until the tear-down clears it.
        hierarchy = c.editor || c.resourceScan ? trees_.emplace_back(CreateHierarchy(c.editor, false)) : play;
        hierarchy->SetOwner(owner);
        hierarchy->SetResourceScan(c.resourceScan);
        MakeBook({});
        guide->OnLoaded();
        // The second call is deliberate: wiring that didn't look for an existing connection would
        // count 2 here.
        guide->OnLoaded();
        for (const auto& arrow : {guide->prevPageWidget, guide->nextPageWidget, guide->backToTableWidget})
            EXPECT_EQ(connections(arrow.Lock()), c.connections);
    }
    hierarchy = play;

    // The game's tree saved with its connections and loaded for play, as the next start reads a
    // save: still one an arrow.
    auto writer = std::make_shared<CMemoryStreamWriter>();
    // Saved after the wiring, so the saved form already holds the connections. Loading it for play
    // runs into them, and a count of 2 would mean they were added again.
    ASSERT_TRUE(play->SaveCompressed(writer));
    guide.reset();
    // The book is let go and its tree emptied before the load, so the counts below can come only
    // from the loaded copy.
    play->Clear();
    const std::shared_ptr<CHierarchy> loaded = MakeSecondHierarchy();
    CMemoryStreamReader reader(writer->GetBytes());
    ASSERT_TRUE(loaded->LoadFromMemory(reader, true));
    const auto book = DynamicCast<CStrategyGuide>(loaded->FindObjectByPath("Guide"));
    ASSERT_TRUE(book);
    EXPECT_EQ(connections(book->nextPageWidget.Lock()), 1);
    EXPECT_EQ(connections(book->prevPageWidget.Lock()), 1);
}

TEST_F(StrategyGuideTest, PagesTurnOnTwoBuffersWithFadesAfterAnImmediateEntry) {
    // Alignment "None" gives each step its own page, so three steps and the contents page make the
    // four pages counted below.
    MakeBook({.contentAlign = 0});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1", "GUIDE_GARDEN_2", "GUIDE_GARDEN_3"});
    RecordingGuideReporter reporter(core, log);
    guide->OnEnter();
    EXPECT_EQ(TakeLog(), GameKitLog{"openstrategyguide"});
    ASSERT_EQ(guide->GetPages().size(), 4u);
    const auto contents = guide->tableOfContentsPage.Lock();
    EXPECT_EQ(guide->GetCurrentPage(), contents);
    EXPECT_TRUE(contents->IsVisible());
    EXPECT_FALSE(contents->IsAnimating()) << "the entry switches at once";
    EXPECT_EQ(PageNumber(), "1 / 4");
    EXPECT_FALSE(Visible(guide->prevPageWidget));
    EXPECT_TRUE(Visible(guide->nextPageWidget));
    EXPECT_FALSE(Visible(guide->backToTableWidget));

    // The click handlers are called directly, so they have to check the limits themselves: the
    // arrow hidden on the first page doesn't protect against this call.
    guide->OnPrevWidgetClick();
    EXPECT_EQ(guide->GetCurrentPageIndex(), 0) << "refused before the first page";
    guide->OnNextWidgetClick();
    EXPECT_EQ(PageNumber(), "2 / 4");
    const auto first = guide->GetCurrentPage();
    // The buffer follows the page index, odd pages on 1 and even ones on 0, so the page that fades
    // out and the one that fades in are never the same object.
    EXPECT_EQ(first, guide->GetPageBuffer(1));
    EXPECT_TRUE(first->IsAnimating()) << "later turns fade";
    EXPECT_TRUE(contents->IsAnimating());
    guide->OnNextWidgetClick();
    EXPECT_EQ(guide->GetCurrentPage(), guide->GetPageBuffer(0)) << "consecutive pages alternate";
    EXPECT_EQ(ShownContent(), kGardenSteps[1].text);
    guide->OnNextWidgetClick();
    EXPECT_EQ(guide->GetCurrentPage(), first) << "the one clone is reused";
    EXPECT_EQ(PageNumber(), "4 / 4");
    guide->OnNextWidgetClick();
    EXPECT_EQ(guide->GetCurrentPageIndex(), 3) << "refused past the last page";
    EXPECT_FALSE(guide->ShowPage(-1, false));
    // Time for the fades to end. The contents page stays visible while it fades out, so its check
    // would fail right after the turn.
    RunFrames(30);
    EXPECT_FALSE(Visible(guide->nextPageWidget));
    EXPECT_TRUE(Visible(guide->prevPageWidget));
    EXPECT_TRUE(Visible(guide->backToTableWidget));
    EXPECT_FALSE(contents->IsVisible());

    // Entering again gives the same pages and index, and no new clone.
    const auto pagesBefore = guide->GetPages().size();
    const auto clone = guide->GetPageBuffer(1);
    guide->OnLeave();
    // Entering a second time keeps the reader's place at index 3 and fills the page again, while
    // the page list and the clone are those of the first entry.
    guide->OnEnter();
    EXPECT_EQ(guide->GetPages().size(), pagesBefore);
    EXPECT_EQ(guide->GetCurrentPageIndex(), 3);
    EXPECT_EQ(guide->GetPageBuffer(1), clone);
    EXPECT_EQ(ShownContent(), kGardenSteps[2].text);
    guide->OnBackToTableWidgetClick();
    EXPECT_EQ(guide->GetCurrentPageIndex(), 0);

    guide->displayTotalPageCount = false;
    guide->ShowPage(2, true);
    // The number shown is the index plus one, here without the total.
    EXPECT_EQ(PageNumber(), "3");
}

TEST_F(StrategyGuideTest, UnavailableChaptersRunTheirEventAndKeepThePage) {
    MakeBook({.contentAlign = 0});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1"});
    Chapter("Hall", "GUIDE_CH_HALL", {"GUIDE_HALL_1"})->alwaysAvailable = true;
    MakeFalseConditions();
    guide->OnEnter();
    // Drops what the entry may have logged, so the next comparison sees only the event of the
    // refused page.
    TakeLog();
    // Page 1 belongs to the garden, which depends on the unfulfilled condition. The call reports
    // false, fires the guide's event and leaves the index at 0.
    EXPECT_FALSE(guide->ShowPage(1, false));
    EXPECT_EQ(TakeLog(), GameKitLog{"OnChapterNotAvailable"});
    EXPECT_EQ(guide->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(guide->ShowPage(2, false)) << "an always-available chapter";
    // The contents page belongs to no chapter and can still be reached while the condition fails.
    EXPECT_TRUE(guide->ShowTableOfContents(false));

    // The chapter action: unavailable still answers true; a foreign chapter picks by index.
    auto action = Make<CShowStrategyGuideChapterAction>("Show chapter");
    EXPECT_FALSE(action->Execute()) << "nothing to resolve";
    action->target = guide;
    action->chapter = DynamicCast<CStrategyGuideChapter>(guide->FindChild("Garden"));
    // The action's answer tells that guide and chapter were resolved, not that a page was turned.
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnChapterNotAvailable"});
    // Made outside the guide, so it can't be found among its chapters and its chapterIndex
    // decides. Index 1 is the hall, whose page is 2.
    auto foreign = Make<CStrategyGuideChapter>("Foreign");
    foreign->chapterIndex = 1;
    action->chapter = foreign;
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(guide->GetCurrentPageIndex(), 2);
    // Beyond the two chapters: the action still answers true, and the page stays where it was.
    foreign->chapterIndex = 7;
    EXPECT_TRUE(action->Execute());
    EXPECT_EQ(guide->GetCurrentPageIndex(), 2);
}

TEST_F(StrategyGuideTest, TheChapterActionLeadsToAChapterPageAndRepeatsOnTheOtherBuffer) {
    MakeBook({.contentAlign = 0});
    auto empty = Chapter("Empty", "GUIDE_CH_GARDEN", {"EMPTY_STEP"});
    auto hall = Chapter("Hall", "GUIDE_CH_HALL", {"GUIDE_HALL_1", "GUIDE_HALL_2"});
    auto action = Make<CShowStrategyGuideChapterAction>("Show chapter");
    action->target = guide;
    action->chapter = hall;
    // The pages exist only from the first entry on, so the action succeeds without showing
    // anything.
    EXPECT_TRUE(action->Execute()) << "before the first entry nothing changes";
    EXPECT_EQ(guide->GetCurrentPage(), nullptr);
    guide->OnEnter();
    action->chapter = empty;
    EXPECT_TRUE(action->Execute());
    // The empty chapter has no page and shares its start with the hall, which is page 1 after the
    // contents.
    EXPECT_EQ(guide->GetCurrentPageIndex(), 1) << "the next chapter's first page";
    const auto shown = guide->GetCurrentPage();
    EXPECT_TRUE(action->Execute());
    // Showing the same page again fills the other buffer with the same text and fades over to it,
    // so the index stays while the page object changes.
    EXPECT_NE(guide->GetCurrentPage(), shown) << "the repeat fades on the other buffer";
    EXPECT_TRUE(guide->GetCurrentPage()->IsAnimating());
    EXPECT_EQ(ShownContent(), kHallSteps[0].text);
}

TEST_F(StrategyGuideTest, FlicksTurnPagesOverTheBookOnly) {
    MakeBook({.contentAlign = 0});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1", "GUIDE_GARDEN_2"});
    guide->OnEnter();
    // Entering doesn't register the flick itself. At least one frame has to pass before a flick
    // from the input can reach the guide.
    EXPECT_FALSE(guide->IsFlickRegistered()) << "registered in the next update";
    RunFrames(1);
    EXPECT_TRUE(guide->IsFlickRegistered());
    // The rows build on each other: each starts on the page the one before left, so their order
    // matters. The book covers 800 x 600 from the origin, which puts x = 900 outside. That flick
    // would otherwise go back from page 2 to 1.
    const struct {
        const char* label;
        vec2 position;
        vec2 velocity;
        std::int32_t pageAfter;
    } rows[] = {
        {"left goes on", {400.0f, 300.0f}, {-500.0f, 40.0f}, 1},
        {"left again", {400.0f, 300.0f}, {-500.0f, 0.0f}, 2},
        {"a tie does nothing", {400.0f, 300.0f}, {300.0f, 300.0f}, 2},
        {"up does nothing", {400.0f, 300.0f}, {0.0f, -300.0f}, 2},
        {"outside the book", {900.0f, 300.0f}, {500.0f, 0.0f}, 2},
        {"right goes back", {400.0f, 300.0f}, {500.0f, -40.0f}, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        guide->OnGestureRecognized(nullptr, GuideFlickAt(row.position, row.velocity));
        EXPECT_EQ(guide->GetCurrentPageIndex(), row.pageAfter);
    }
    // A velocity of zero has no direction and gives 4. Positive y points down, the counterpart of
    // the "up" row with -300, and gives 3.
    EXPECT_EQ(CStrategyGuide::ClassifyDirection(0.0f, 0.0f), 4);
    EXPECT_EQ(CStrategyGuide::ClassifyDirection(0.0f, 5.0f), 3);
    guide->Hide();
    // Hiding takes the flick away at once, unlike the registration, which waits for an update.
    EXPECT_FALSE(guide->IsFlickRegistered());

    hierarchy->DeleteObject(guide);
    MakeBook({.contentAlign = 0});
    guide->useFlickGesture = false;
    guide->OnEnter();
    // One frame was enough for the registration above, so two without it show that the option
    // holds.
    RunFrames(2);
    EXPECT_FALSE(guide->IsFlickRegistered());
}

TEST_F(StrategyGuideTest, PropertyPairsNameTheFontsAndKeys) {
    MakeBook({});
    Chapter("Garden", "GUIDE_CH_GARDEN", {"GUIDE_GARDEN_1"});
    std::vector<std::pair<std::string, std::string>> pairs;
    guide->CollectPropertyPairs(pairs);
    const std::vector<std::pair<std::string, std::string>> tail = {
        {"guide", "0123456789"}, {"guide", " / "}, {"guide", "GUIDE_CH_GARDEN"}, {"guide", "GUIDE_GARDEN_1"}};
    // The labels of the pages may add pairs of their own in front, so just the end is compared.
    // The size check comes first because stepping back four from the end of a shorter vector would
    // be undefined.
    ASSERT_GE(pairs.size(), tail.size());
    EXPECT_EQ(std::vector(pairs.end() - 4, pairs.end()), tail);
}

} // namespace
} // namespace Velto::Test
