// Generated diary pages with the real label layout: three objectives of the demo drawn in
// DejaVu Sans through the graphics layer's FreeType fonts. python3-pil measures the same
// texts at the same pixel size and wraps them by the label's rule (a line ends before the
// word, with its following space, that would pass the width); the line breaks, the line
// widths and the label heights agree with it, and the entries are packed into the areas by
// those heights.
#include "diary_test_support.h"

#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/label_test_support.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu";
// The font's generation size in points at 96 dpi: 24 pixels, the size python measures at.
constexpr int kFontSize = 18;
// Bound to the size above by 18 * 96 / 72 = 24; change both together, or the two sides measure
// different fonts.
constexpr int kPixelSize = 24;
constexpr float kAreaWidth = 300.0f;
constexpr float kExtraSpace = 10.0f;
// Our advances are hinted whole pixels and unkerned; PIL's are fractional and kerned.
constexpr float kToleranceFraction = 0.03f;
// The allowance is 3 percent of a width plus 2 pixels: 8 pixels for a line of 200. The script uses
// the same two numbers to refuse a break that measures between about 289 and 311 against the width
// of 300, where the two layouts could rightly disagree.
constexpr float kTolerancePixels = 2.0f;

// Prints, per text: the label height from the font's metrics (lines below the first a line
// height apart, the last from ascender to descender), then each line and its width.
// Refuses texts whose breaks lie within the tolerance of the width.
constexpr char kWrapScript[] = R"(import sys
from PIL import ImageFont
path, size, width, fraction, pixels, texts = sys.argv[1:7]
size, width, fraction, pixels = int(size), float(width), float(fraction), float(pixels)
font = ImageFont.truetype(path, size)
ascent, descent = font.getmetrics()
step = font.font.height
# The graphics layer's rounding of a font metric: x + 0.5 truncated toward zero.
def rounded(x):
    return int(x + 0.5)
def wrap(text):
    words = text.split(' ')
    lines, line = [], ''
    for i, word in enumerate(words):
        piece = word if i == len(words) - 1 else word + ' '
        need = font.getlength(line + piece)
        if abs(need - width) < fraction * need + pixels:
            sys.exit('a break too close to the width: %r (%.1f)' % (line + piece, need))
        if line and need > width:
            lines.append(line)
            line = piece
        else:
            line += piece
    lines.append(line)
    return lines
for text in open(texts, encoding='utf-8').read().split('\n'):
    if text:
        lines = wrap(text)
        fields = [str((len(lines) - 1) * rounded(step) + rounded(ascent) - rounded(-descent))]
        for line in lines:
            fields += [line.rstrip(' '), '%.3f' % font.getlength(line.rstrip(' '))]
        print('\t'.join(fields))
)";

// One text as the script reports it. The two vectors run in parallel: widths[i] belongs to
// lines[i], measured without trailing spaces.
struct SMeasured {
    float height = 0.0f;
    std::vector<std::string> lines;
    std::vector<float> widths;
};

// A separator at the very end adds no empty part, so "a\nb\n" gives two parts and an empty text
// none. The final newline of the script's output therefore makes no extra measurement.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// A label's line can keep the space or newline it was broken at, while the script strips its
// lines, so both are brought to the same form before they are compared.
std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

class DiaryPageFontLayoutTest : public GameKit {
protected:
    void SetUp() override {
        // The tools are looked for before anything is built. TearDown runs after a skip too, which
        // is why it has to cope with a renderer that was never made.
        if (!std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        if (RunTool("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
            GTEST_SKIP() << "python3-pil is not installed";
        GameKit::SetUp();
        // A failed ASSERT in the base's SetUp returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        // Printable ASCII, from the space to the tilde.
        for (std::uint32_t c = 0x20; c < 0x7F; ++c)
            core.fontCharacters.push_back(c);
        SFontDefinition text;
        text.source = "DejaVuSans.ttf";
        text.size = kFontSize;
        text.gensize = kFontSize;
        text.dynamic = true;
        // The name under which the style in the test asks for this font.
        core.fontDefinitions["diary"] = text;
        // Each key maps to its real sentence, so the labels wrap the same words that the script
        // measures.
        for (const SDiaryText& entry : kDemoObjectiveTexts)
            dictionary->texts[entry.key] = entry.text;
        core.locale = dictionary;
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        ASSERT_TRUE(renderer);
        // An optional, because the installation needs a finished renderer and has to end at a
        // chosen point in TearDown.
        installation.emplace(renderer);
    }
    void TearDown() override {
        // The order matters: the base fixture goes down while the renderer is still installed,
        // then the installation ends, and only then is the renderer shut down and released.
        GameKit::TearDown();
        installation.reset();
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }

    // What python measures for each text of kDemoObjectiveTexts, in order.
    std::vector<SMeasured> MeasureWithPil() {
        // Holds the script, its input and its output, and has to live until the output is read
        // below.
        TempDir dir;
        std::string texts;
        // One text per line. The script answers line by line, which keeps its results in the order
        // of the table.
        for (const SDiaryText& entry : kDemoObjectiveTexts)
            texts += std::string(entry.text) + "\n";
        WriteFileBytes(dir.File("texts.txt"), texts);
        WriteFileBytes(dir.File("wrap.py"), kWrapScript);
        std::ostringstream command;
        // The arguments follow the order the script unpacks: font file, pixel size, width, the two
        // tolerances and the file of texts. Its output goes to a file that is read back
        // afterwards.
        command << "/usr/bin/python3 '" << dir.File("wrap.py") << "' '" << kDejaVu << "/DejaVuSans.ttf' " << kPixelSize
                << " " << kAreaWidth << " " << kToleranceFraction << " " << kTolerancePixels << " '"
                << dir.File("texts.txt") << "' > '" << dir.File("measured.txt") << "'";
        // The script exits with an error when a break is too close to the width, so an unsuitable
        // text fails here and not as a puzzling difference in the layout.
        EXPECT_EQ(RunTool(command.str()), 0);
        std::vector<SMeasured> measured;
        for (const std::string& line : SplitAt(ReadFileBytes(dir.File("measured.txt")), '\n')) {
            const std::vector<std::string> fields = SplitAt(line, '\t');
            SMeasured each;
            each.height = std::stof(fields.at(0));
            // Field 0 is the height, then lines and widths alternate. With five fields i takes the
            // values 1 and 3, which gives two lines; the bound keeps i + 1 inside the row.
            for (std::size_t i = 1; i + 1 < fields.size(); i += 2) {
                each.lines.push_back(fields[i]);
                each.widths.push_back(std::stof(fields[i + 1]));
            }
            measured.push_back(each);
        }
        return measured;
    }
    // Compares one label with its measurement. Heights must match exactly, since the script rounds
    // the font metrics as the graphics layer does, while widths only have to lie within the
    // tolerance.
    static void ExpectLabelAgrees(CLabel& label, const SMeasured& expected) {
        EXPECT_EQ(label.GetHeight(), expected.height);
        const std::shared_ptr<IGfxFont> font = label.FindFont();
        ASSERT_TRUE(font);
        // Asserted so that the loop below cannot index past the label's lines.
        ASSERT_EQ(label.GetLineCount(), expected.lines.size());
        for (std::size_t i = 0; i < expected.lines.size(); ++i) {
            const std::string line = TrimRight(label.GetLineObjects()[i]->GetText());
            EXPECT_EQ(line, expected.lines[i]);
            // Measured with the label's own font, so the width is the one the layout worked with.
            const float width = font->MeasureString(line, nullptr, nullptr);
            EXPECT_NEAR(width, expected.widths[i], kToleranceFraction * expected.widths[i] + kTolerancePixels) << line;
            // The tolerance must not hide a line that is really too wide: the game's own measure
            // has to stay within the area.
            EXPECT_LE(width, kAreaWidth) << line;
        }
    }

    RecordingRendererInstallation lowLevel;
    ScopedFolderAccess access{kDejaVu};
    std::shared_ptr<DictionaryDouble> dictionary = std::make_shared<DictionaryDouble>();
    std::shared_ptr<CGfxRenderer> renderer;
    std::optional<RendererInstallation> installation;
};

TEST_F(DiaryPageFontLayoutTest, LabelsWrapAsPilMeasuresAndEntriesPackByTheirHeights) {
    const auto generator = Make<CDiaryPageGenerator>("Objectives");
    ASSERT_TRUE(generator);
    // Unequal heights, so the packing has to use each area's own height and not that of the first.
    const std::vector<float> areaHeights = {300.0f, 200.0f};
    for (std::size_t i = 0; i < areaHeights.size(); ++i) {
        const auto area = Make<CDiaryPageGenerationArea>("Area " + std::to_string(i + 1), generator);
        area->SetWidth(kAreaWidth);
        area->SetHeight(areaHeights[i]);
    }
    // Called once both areas exist and have their sizes; the list it fills is used below to check
    // the parents.
    generator->CollectAreas();
    const auto style = Make<CDiaryObjectiveStyle>("Text style", generator);
    style->SetFontName("diary");
    std::vector<std::shared_ptr<CObjective>> entries;
    // Steps over title and description together, so entry i is built from texts 2 * i and 2 * i +
    // 1.
    for (std::size_t i = 0; i < std::size(kDemoObjectiveTexts); i += 2) {
        const auto objective = Make<CDiaryObjective>(kDemoObjectiveTexts[i].key, generator);
        ASSERT_TRUE(objective->FindProperty("Title", "")->SetString(kDemoObjectiveTexts[i].key));
        ASSERT_TRUE(objective->FindProperty("Description", "")->SetString(kDemoObjectiveTexts[i + 1].key));
        auto entry = std::make_shared<CObjective>(objective, generator, false);
        // Title and description share one style, so a single font file and size is enough for the
        // measuring script.
        entry->ApplyTitleStyle(style);
        entry->ApplyDescriptionStyle(style);
        entry->SetExtraSpace(kExtraSpace);
        // The same entry goes to the generator, which lays it out, and to the local list, which
        // the checks below walk.
        generator->GetEntries().push_back(entry);
        entries.push_back(entry);
    }
    // The layout places the labels, then the first page is shown; the visibility check below needs
    // both.
    generator->Layout();
    generator->ShowPage(0, -1);

    const std::vector<SMeasured> measured = MeasureWithPil();
    ASSERT_EQ(measured.size(), std::size(kDemoObjectiveTexts));
    // Pack by python's heights as an area does: below the entries before, while it fits.
    std::size_t area = 0;
    float used = 0.0f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(kDemoObjectiveTexts[2 * i].text);
        const auto title = entries[i]->GetTitleLabel();
        const auto description = entries[i]->GetDescriptionLabel();
        ExpectLabelAgrees(*title, measured[2 * i]);
        ExpectLabelAgrees(*description, measured[2 * i + 1]);
        EXPECT_GE(measured[2 * i + 1].lines.size(), 2u) << "the description wraps";
        const float height = measured[2 * i].height + measured[2 * i + 1].height;
        // The extra space is added after an entry, so it counts before the next one but not at the
        // end of the area. With heights 140 and 150 the second entry starts at 150 and ends at
        // exactly 300, which still fits. A third one would start from 310 and so moves to the top
        // of the next area.
        if (used + height > areaHeights[area]) {
            ++area;
            used = 0.0f;
        }
        // Stops before the index is used if the entries need more room than the two areas have.
        ASSERT_LT(area, areaHeights.size());
        // The labels become children of the area, so their positions count from its top. The
        // description follows the title directly, and the extra space comes only between entries.
        EXPECT_EQ(title->GetParent(), generator->GetAreas()[area].Lock());
        EXPECT_EQ(title->GetPosition().y, used);
        EXPECT_EQ(description->GetPosition().y, used + measured[2 * i].height);
        EXPECT_TRUE(title->IsVisible());
        used += height + kExtraSpace;
    }
    // Both areas belong to one page, so moving to the second area does not add a page to the count
    // below.
    EXPECT_EQ(area, 1u) << "the third entry goes to the second area";
    EXPECT_EQ(generator->GetPageCount(), 1);
}

} // namespace
} // namespace Velto::Test
