#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

Strings Lines(const std::string& text) {
    Strings lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The reports of the demo, written once for the suite.
class VeltoReportsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        status_ = RunTool("'" VELTO_REPORTS_PATH "' '" VELTO_DEMO_DIR "' '" + folder_->File("out") + "' > '" +
                          folder_->File("stdout.txt") + "' 2> '" + folder_->File("stderr.txt") + "'");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Out(const std::string& name) { return folder_->File("out") + "/" + name; }
    // What the python3 script prints for the file.
    static std::string Python(const std::string& script, const std::string& argument) {
        const std::string file = folder_->File("script.py");
        const std::string out = folder_->File("python.txt");
        WriteFileBytes(file, script);
        EXPECT_EQ(RunTool("/usr/bin/python3 '" + file + "' '" + argument + "' > '" + out + "'"), 0);
        return ReadFileBytes(out);
    }

    static TempDir* folder_;
    static int status_;
};

TempDir* VeltoReportsTest::folder_ = nullptr;
int VeltoReportsTest::status_ = -1;

TEST_F(VeltoReportsTest, TheDemoMissesNoTexture) {
    EXPECT_EQ(status_, 0) << ReadFileBytes(folder_->File("stderr.txt"));
    EXPECT_EQ(ReadFileBytes(folder_->File("stdout.txt")).rfind("textures: ", 0), 0u);
}

TEST_F(VeltoReportsTest, TheDumpListsThePicturesOfTheScenes) {
    ASSERT_EQ(RunTool("xmllint --noout '" + Out("usedtextures.dump") + "'"), 0);
    const Strings used = Lines(Python("import sys, xml.etree.ElementTree as ET\n"
                                      "for t in ET.parse(sys.argv[1]).getroot(): print(t.get('name'))\n",
                                      Out("usedtextures.dump")));
    ASSERT_GT(used.size(), 20u);
    EXPECT_TRUE(std::is_sorted(used.begin(), used.end()));
    // Every picture file named by a file field of the location scenes, read from their XML.
    const Strings named = Lines(Python(
        "import sys, re, xml.etree.ElementTree as ET\n"
        "names = set()\n"
        "for scene in ['hall', 'attic', 'garden', 'shed', 'workshop']:\n"
        "    for p in ET.parse(sys.argv[1] + '/Game/scenes/' + scene + '.kyvemap').iter('PROPERTY'):\n"
        "        if p.get('NAME') in ('Texture Name', 'Default Texture', 'Texture Name (up)', 'Texture Name (over)',\n"
        "                             'Texture Name (down)') and p.text \\\n"
        "                and re.fullmatch(r'[^\\\\/:*?\"<>|]+\\.png', p.text):\n"
        "            names.add(p.text.lower())\n"
        "for n in sorted(names): print(n)\n",
        VELTO_DEMO_DIR));
    ASSERT_FALSE(named.empty());
    for (const std::string& name : named)
        EXPECT_TRUE(std::binary_search(used.begin(), used.end(), name)) << name;
}

TEST_F(VeltoReportsTest, ThePageReadsAsThreeLists) {
    const std::string page = Out("dumps/texturesDump.html");
    ASSERT_EQ(RunTool("xmllint --html --noout '" + page + "' 2>/dev/null"), 0);
    const Strings lists = Lines(Python("import sys\nfrom html.parser import HTMLParser\n"
                                       "class P(HTMLParser):\n"
                                       "    def __init__(self):\n"
                                       "        super().__init__(); self.lists = []\n"
                                       "    def handle_starttag(self, tag, attrs):\n"
                                       "        if tag == 'ul': self.lists.append(0)\n"
                                       "        if tag == 'li': self.lists[-1] += 1\n"
                                       "p = P(); p.feed(open(sys.argv[1]).read()); p.close()\n"
                                       "for n in p.lists: print(n)\n",
                                       page));
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0], "0");
    EXPECT_NE(lists[2], "0");
    EXPECT_NE(ReadFileBytes(Out("resources.kyveres")).find("CProject_TextureResource"), std::string::npos);
}

// The resource reports of the demo: every text key its scenes use exists, the translators'
// sheet holds them, and the items come with their pictures.
TEST_F(VeltoReportsTest, TheResourceReportsCoverTheDemosTextsAndItems) {
    EXPECT_EQ(ReadFileBytes(Out("dumps/missingTexts.html")), "<h3>Missing texts</h3>");
    const std::string sheet = Out("dumps/usedTexts.xml");
    ASSERT_EQ(RunTool("xmllint --noout '" + sheet + "'"), 0);
    const Strings rows = Lines(Python("import sys, xml.etree.ElementTree as ET\n"
                                      "ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}\n"
                                      "for row in ET.parse(sys.argv[1]).getroot().iterfind('.//ss:Row', ns):\n"
                                      "    print(row.find('ss:Cell/ss:Data', ns).text)\n",
                                      sheet));
    EXPECT_NE(std::find(rows.begin(), rows.end(), "GAME_TITLE"), rows.end());
    // The captions of the location scenes that the demo's text sheet holds, read from their XML.
    const Strings captions = Lines(Python(
        "import sys, xml.etree.ElementTree as ET\n"
        "keys = set(d.text for d in ET.parse(sys.argv[1] + '/Game/text.xml').iter("
        "'{urn:schemas-microsoft-com:office:spreadsheet}Data'))\n"
        "found = set()\n"
        "for scene in ['hall', 'attic', 'garden', 'shed', 'workshop']:\n"
        "    for p in ET.parse(sys.argv[1] + '/Game/scenes/' + scene + '.kyvemap').iter('PROPERTY'):\n"
        "        if p.get('NAME') == 'Caption' and p.text in keys: found.add(p.text)\n"
        "for k in sorted(found): print(k)\n",
        VELTO_DEMO_DIR));
    ASSERT_FALSE(captions.empty());
    for (const std::string& key : captions)
        EXPECT_NE(std::find(rows.begin(), rows.end(), key), rows.end()) << key;

    const std::string items = Out("dumps/hoItems.html");
    ASSERT_EQ(RunTool("xmllint --html --noout '" + items + "' 2>/dev/null"), 0);
    const Strings pictures = Lines(Python("import sys, re\n"
                                          "for src in re.findall(r'<img src=\"([^\"]*)\"', open(sys.argv[1]).read()):\n"
                                          "    print(src)\n",
                                          items));
    ASSERT_FALSE(pictures.empty());
    std::map<std::string, std::string> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VELTO_DEMO_DIR "/Game/pictures"))
        sources[entry.path().filename().string()] = entry.path().string();
    for (const std::string& picture : pictures) {
        const auto source = sources.find(picture.substr(std::string("images/_").size()));
        ASSERT_NE(source, sources.end()) << picture;
        EXPECT_EQ(RunTool("cmp -s '" + source->second + "' '" + Out("dumps/" + picture) + "'"), 0) << picture;
    }
    EXPECT_NE(ReadFileBytes(Out("dumps/usedSoundsAndMusic.html")).find(".ogg</br>"), std::string::npos);

    // gnumeric reads both spreadsheets with as many rows as they hold.
    for (const auto& [file, importer, count] :
         {std::tuple{items, "Gnumeric_html:html", pictures.size()}, {sheet, "Gnumeric_Excel:excel_xml", rows.size()}}) {
        const std::string csv = folder_->File("sheet.csv");
        ASSERT_EQ(RunTool("ssconvert --import-type=" + std::string(importer) +
                          " --export-type=Gnumeric_stf:stf_csv '" + file + "' '" + csv + "' > /dev/null 2>&1"),
                  0)
            << file;
        EXPECT_EQ(Lines(ReadFileBytes(csv)).size(), count) << file;
    }
}

// A misspelled picture in a copy of the demo: missing, and named with the object that names
// it; a scene file cut short is named with the elements it leaves open.
TEST(VeltoReportsMakerTest, AMissingPictureIsNamedWithItsObjectAndACutSceneFileWithItsName) {
    TempDir folder;
    const std::string shed = folder.File("data") + "/Game/scenes/shed.kyvemap";
    ASSERT_EQ(RunTool("mkdir '" + folder.File("data") + "' && cp -r '" VELTO_DEMO_DIR "/Game' '" + folder.File("data") +
                      "/' && sed -i '0,/tree_trunk.png/s//tree_trunc.png/' '" + folder.File("data") +
                      "/Game/scenes/garden.kyvemap' && head -c 9000 '" VELTO_DEMO_DIR "/Game/scenes/shed.kyvemap' > '" +
                      shed + "'"),
              0);
    EXPECT_EQ(RunTool("'" VELTO_REPORTS_PATH "' '" + folder.File("data") + "' '" + folder.File("out") + "' > /dev/null 2> '" +
                      folder.File("stderr.txt") + "'"),
              1 << 8);
    const std::string errors = ReadFileBytes(folder.File("stderr.txt"));
    EXPECT_NE(errors.find("Missing texture: \"tree_trunc.png\"!\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("velto_reports: warning: garden.Scene.Tree by the path trunk: no picture \"tree_trunc.png\" in "
                          "the game's files [app/reports/velto_reports.cpp:"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("velto_reports: warning: Game\\scenes\\shed.kyvemap: the XML ends with 5 elements still "
                          "open (cut short, or a tag left open?) [io/xml_node_ex.cpp:"),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("garden.kyvemap: the XML ends"), std::string::npos) << "only the file cut short: " << errors;
}

} // namespace
} // namespace Velto::Test
