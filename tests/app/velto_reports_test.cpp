#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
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
        // The demo as it is played: with the faces its font script names.
        status_ = RunTool("cp -r '" VELTO_DEMO_DIR "' '" + Demo() + "' && '" VELTO_DEMO_DIR "/copy_fonts.sh' '" + Demo() +
                          "/Game/fonts'");
        if (status_ == 0)
            status_ = RunTool("'" VELTO_REPORTS_PATH "' '" + Demo() + "' '" + folder_->File("out") + "' > '" +
                              folder_->File("stdout.txt") + "' 2> '" + folder_->File("stderr.txt") + "'");
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Out(const std::string& name) { return folder_->File("out") + "/" + name; }
    static std::string Demo() { return folder_->File("demo"); }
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

// Every sound the demo's scenes and the engine's code name, and every text key they show,
// found apart from the engine (tests/data/reports/named_resources.py reads the scene files and
// the code): each is in the sounds report or the translators' sheet, and each sound goes into
// the data package, so none of them stays in the folder of what the package leaves out.
TEST_F(VeltoReportsTest, TheReportsAndThePackageHoldEverySoundAndTextTheScenesAndTheCodeName) {
    ASSERT_EQ(status_, 0) << ReadFileBytes(folder_->File("stderr.txt"));
    const std::string named = folder_->File("named.txt");
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + DataFile("reports/named_resources.py") + "' '" VELTO_DEMO_DIR "' '" VELTO_DEMO_DIR
                      "/..' > '" + named + "'"),
              0);
    Strings sounds, texts;
    for (const std::string& line : Lines(ReadFileBytes(named)))
        (line.rfind("sound ", 0) == 0 ? sounds : texts).push_back(line.substr(line.find(' ') + 1));
    const auto lowered = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name;
    };
    // The step finds what it looks for: a sound a plain text field names, one the code builds,
    // a sample, a voice-over, and the puzzles' help texts.
    for (const char* sound : {"Maze_Key.snd", "minigame_BasementSafe_RotateWheel_7.snd", "safe_turn_7.wav",
                              "HALL_PAINTING_CAPTION.snd"})
        ASSERT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end()) << sound;
    ASSERT_GT(std::count_if(texts.begin(), texts.end(), [](const std::string& key) { return key.rfind("HelpText_", 0) == 0; }),
              90);

    std::set<std::string> reported;
    std::string page = ReadFileBytes(Out("dumps/usedSoundsAndMusic.html"));
    for (std::size_t at = page.find("</h3>"); at != std::string::npos;) {
        const std::size_t end = page.find("</br>", at + 5);
        if (end == std::string::npos)
            break;
        reported.insert(lowered(page.substr(at + 5, end - at - 5)));
        at = end;
    }
    for (const std::string& sound : sounds)
        EXPECT_TRUE(reported.count(lowered(sound))) << sound << " is not in the sounds report";
    const Strings rows = Lines(Python("import sys, xml.etree.ElementTree as ET\n"
                                      "ns = {'ss': 'urn:schemas-microsoft-com:office:spreadsheet'}\n"
                                      "for row in ET.parse(sys.argv[1]).getroot().iterfind('.//ss:Row', ns):\n"
                                      "    print(row.find('ss:Cell/ss:Data', ns).text)\n",
                                      Out("dumps/usedTexts.xml")));
    for (const std::string& key : texts)
        EXPECT_NE(std::find(rows.begin(), rows.end(), key), rows.end()) << key << " is not in the translators' sheet";

    const std::string packed = folder_->File("packed");
    ASSERT_EQ(RunTool("'" VELTO_REPORTS_PATH "' --quiet --pack '" + Demo() + "' '" + packed + "' > /dev/null 2>&1"), 0);
    std::set<std::string> loose;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(packed + "/Game"))
        loose.insert(lowered(entry.path().filename().string()));
    ASSERT_FALSE(loose.empty()) << "the scenes' text forms stay out of the package";
    for (const std::string& sound : sounds)
        EXPECT_FALSE(loose.count(lowered(sound))) << sound << " is left out of the package";
}

// A maker's mistakes in a copy of the demo, each named on stderr once with the data file, its
// line and the object, and the exit code 1: a misspelled picture (missing, with the object that
// names it), a scene file cut short, a class name and a property name no class has, a switcher's
// target and a list's reference that find no object, the latter with a GUID number too wide for
// its word, a sound file deleted that a file field names and one a plain text field of the maze
// names, a puzzle's help text taken out of the text sheet, an audio file named where the harbor
// plays sound scripts only, an end tag misspelt and one without its '>', a quote left open. With
// --allow-warnings, and the picture mended, they are named and it exits 0.
// The reference of every class a data file may name is the registry's as it is now: the committed
// docs/classes.md is what the tool writes, one section for each class the registry holds. Each class
// says what it is for in a line of at most 150 characters; each field a data file may set says what
// it does, with its values where it takes one of a set (a class name; an int field named as a type,
// mode, align, blend, cursor or direction); each action group says when it runs, and an event named
// like a group says that actions named after it never run. The tool names on stderr every line
// missing, stale or holding a '|', and fails.
TEST(VeltoReportsClassesTest, TheCommittedClassReferenceIsTheRegistrys) {
    TempDir dir;
    const int status = RunTool("'" VELTO_REPORTS_PATH "' --classes '" + dir.File("classes.md") + "' > '" +
                               dir.File("stdout.txt") + "' 2> '" + dir.File("stderr.txt") + "'");
    const Strings gaps = Lines(ReadFileBytes(dir.File("stderr.txt")));
    std::string firstGaps;
    for (std::size_t i = 0; i < gaps.size() && i < 40; ++i)
        firstGaps += gaps[i] + "\n";
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " lines of the reference are missing or wrong; the first:\n" << firstGaps;
    ASSERT_EQ(status == 0, gaps.empty()) << "exit status " << status;
    const std::string written = ReadFileBytes(dir.File("classes.md"));
    const Strings printed = Lines(ReadFileBytes(dir.File("stdout.txt")));
    ASSERT_EQ(printed.size(), 1u);
    const std::size_t count = std::stoul(printed[0]);
    EXPECT_EQ(printed[0], std::to_string(count) + " classes");

    // A table row's cells, the escaped '|' kept within its cell.
    const auto cells = [](const std::string& row) {
        Strings out;
        std::string cell;
        for (std::size_t i = 1; i < row.size(); ++i) {
            if (row[i] == '|' && row[i - 1] != '\\') {
                out.push_back(cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : cell);
                cell.clear();
            } else {
                cell += row[i];
            }
        }
        return out;
    };
    const auto picksOneOf = [](const Strings& row) {
        if (row[3].find("a class name") != std::string::npos)
            return true;
        if (row[1] != "int32" && row[1] != "uint32" && row[1] != "int16" && row[1] != "uint16")
            return false;
        // The field's own name, without the group of a "Group.Name".
        std::string name = row[0].substr(1, row[0].find('`', 1) - 1);
        name = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* word : {"type", "mode", "align", "blend", "cursor", "direction"})
            if (name.find(word) != std::string::npos)
                return true;
        return false;
    };
    std::size_t sections = 0;
    std::size_t described = 0;
    std::size_t rows = 0;
    Strings faults;
    std::string section;
    bool inGroups = false;
    const Strings lines = Lines(written);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("## ", 0) == 0) {
            ++sections;
            section = line.substr(3);
            inGroups = false;
            const bool hasPurpose = i + 2 < lines.size() && !lines[i + 2].empty() && lines[i + 2].rfind("Base: ", 0) != 0;
            described += hasPurpose;
            if (hasPurpose && lines[i + 2].size() > 150)
                faults.push_back(section + ": its purpose runs past 150 characters");
        } else if (line.rfind("| `", 0) == 0) {
            const Strings row = cells(line);
            ++rows;
            if (row.size() != 5 || row[4].empty()) {
                faults.push_back(section + " " + row[0] + ": no meaning");
                continue;
            }
            if (picksOneOf(row) && row[4].find("Values: ") == std::string::npos)
                faults.push_back(section + " " + row[0] + ": takes one of a set of values, and its values are not said");
        } else if (line.rfind("Action groups", 0) == 0) {
            inGroups = true;
        } else if (inGroups && line.rfind("- `", 0) == 0) {
            if (line.size() < 3 || line.find("): ") == std::string::npos || line.ends_with("): "))
                faults.push_back(section + ": the group " + line.substr(2) + " says not when it runs");
        } else if (!line.empty()) {
            inGroups = false;
        }
    }
    std::string firstFaults;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i)
        firstFaults += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults of the reference; the first:\n" << firstFaults;
    EXPECT_GT(count, 500u);
    EXPECT_EQ(sections, count);
    EXPECT_EQ(described, count) << "every class says what it is for";
    EXPECT_GT(rows, 4000u);
    // What the project file's own fields say, as the demo's project writes them.
    EXPECT_NE(written.find("| `is_ce` **starts the game** | bool | 1 |"), std::string::npos);
    EXPECT_NE(written.find("| `StartUp Hierarchy` | reference | none | an object of [`CHierarchyObject`](#chierarchyobject) |"),
              std::string::npos);
    // The names an action's name may start with, beside the events, as the data check reads them:
    // a group of the class's own, of an action, of a branch; an event that looks like a group.
    const auto sectionOf = [&](const std::string& name) {
        const std::size_t at = written.find("\n## " + name + "\n");
        if (at == std::string::npos)
            return std::string();
        return written.substr(at, written.find("\n## ", at + 1) - at);
    };
    const struct {
        const char* className;
        const char* says;
    } groups[] = {
        {"CActionLogic", "\n- `Conditions` (conditions): "},
        {"CIfElseAction", "\n- `On True Actions` (actions): "},
        {"CIfElseAction", "\n- `On False Actions` (actions): "},
        {"CZoomContent", "\n- `OnShow` (actions): "},
        {"CZoomContent", "`AfterShow` is an event only: an action named `AfterShow_...` under this class never runs"},
        {"CZoomContent", "`OnHiding` is both an event and an action group of this class"},
    };
    for (const auto& group : groups)
        EXPECT_NE(sectionOf(group.className).find(group.says), std::string::npos) << group.className << ": " << group.says;
    EXPECT_TRUE(written == ReadFileBytes(VELTO_DEMO_DIR "/../docs/classes.md"))
        << "docs/classes.md is not what the registry gives: write it again with velto_reports --classes docs/classes.md";
}

TEST(VeltoReportsMakerTest, AMakersMistakesAreNamedWithTheirFileAndLineAndSetTheExitCode) {
    TempDir folder;
    const std::string data = folder.File("data");
    ASSERT_EQ(RunTool("mkdir '" + data + "' && cp -r '" VELTO_DEMO_DIR "/Game' '" + data + "/' && head -c 9000 '" VELTO_DEMO_DIR
                      "/Game/scenes/shed.kyvemap' > '" + data + "/Game/scenes/shed.kyvemap' && rm '" + data +
                      "/Game/Sounds/Chime.snd' '" + data + "/Game/Sounds/Maze_Key.snd' && /usr/bin/python3 -c \"import re, "
                      "sys; p = sys.argv[1]; t = open(p).read(); open(p, 'w').write(re.sub(r'<Row>\\s*<Cell><Data "
                      "ss:Type=\\\"String\\\">HelpText_MG_Maze</Data>.*?</Row>', '', t, flags=re.S))\" '" + data +
                      "/Game/text.xml'"),
              0);
    ASSERT_EQ(ReadFileBytes(data + "/Game/text.xml").find("HelpText_MG_Maze"), std::string::npos);
    const std::string prefix = "2718281828:4590:4523:53:60:28:74:71:";
    // Replaces the first place of a text in a scene of the copy and answers where the mark (the
    // text itself when empty) then stands, as "Game/scenes/<scene>:<line>: ".
    const auto edit = [&](const std::string& scene, const std::string& from, const std::string& to,
                          const std::string& mark = "") {
        const std::string path = data + "/Game/scenes/" + scene;
        std::string text = ReadFileBytes(path);
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at == std::string::npos)
            return std::string();
        text.replace(at, from.size(), to);
        WriteFileBytes(path, text);
        const std::size_t place = mark.empty() ? at : text.rfind(mark, at);
        return "Game/scenes/" + scene + ":" +
               std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(place), '\n') + 1) + ": ";
    };
    const std::string tree = edit("garden.kyvemap", "tree_trunk.png", "tree_trunc.png", "<OBJECT");
    const std::string box = edit("hall.kyvemap", "CLASSNAME=\"CItemBox\"", "CLASSNAME=\"CItemBx\"", "<OBJECT");
    const std::string property = edit("attic.kyvemap", "<PROPERTY NAME=\"Texture Name\">arrow_left.png",
                                      "<PROPERTY NAME=\"Texture Nam\">arrow_left.png");
    const std::string target = edit("hall.kyvemap", "\"Target\">" + prefix + "35:66:3<", "\"Target\">" + prefix + "35:66:98<",
                                    "<OBJECT");
    const std::string wide = edit("hall.kyvemap", "\"Objects List\">" + prefix + "161:1:20<",
                                  "\"Objects List\">" + prefix + "161:1:300<");
    const std::string swing = edit("hall.kyvemap", "<OBJECT NAME=\"Lantern swing\"", "<OBJECT NAME=\"Lantern swing\"");
    const std::string chime = edit("hall.kyvemap", "<OBJECT NAME=\"OnExpired_Chime\"", "<OBJECT NAME=\"OnExpired_Chime\"");
    const std::string maze = edit("puzzles/maze.kyvemap", "<OBJECT NAME=\"Maze\"", "<OBJECT NAME=\"Maze\"");
    edit("puzzles/harbor.kyvemap", ">Harbor_Horn.snd<", ">harbor_horn.wav<");
    const std::string harbor = edit("puzzles/harbor.kyvemap", "<OBJECT NAME=\"Harbor\"", "<OBJECT NAME=\"Harbor\"");
    // End tags that close nothing they name, and a quote left open near a scene's end: the reader
    // takes each as it always did, and names it.
    const std::string endTag = edit("hall.kyvemap", ">hall.png</PROPERTY>", ">hall.png</PROPRETY>");
    const std::string noClose = edit("garden.kyvemap", "<PROPERTY NAME=\"Width\">1024</PROPERTY>",
                                     "<PROPERTY NAME=\"Width\">1024</PROPERTY");
    const std::string quote = edit("workshop.kyvemap", "<PROPERTY NAME=\"Music.Location Playlist\">",
                                   "<PROPERTY NAME=\"Music.Location Playlist>");
    EXPECT_EQ(RunTool("'" VELTO_REPORTS_PATH "' '" + data + "' '" + folder.File("out") + "' > /dev/null 2> '" +
                      folder.File("stderr.txt") + "'"),
              1 << 8);
    const std::string errors = ReadFileBytes(folder.File("stderr.txt"));
    const std::string warning = "velto_reports: warning: ";
    for (const std::string& expected : {
             std::string("Missing texture: \"tree_trunc.png\"!\n"),
             warning + tree + "garden.Scene.Tree by the path trunk: no picture \"tree_trunc.png\" in the game's files "
                              "[app/reports/velto_reports.cpp:",
             warning + "Game/scenes/shed.kyvemap:181: shed.Glove definition.Appearances_Help: the XML cannot be read past this line (a "
                       "quote or a tag left open, or the file cut short?); it closes 5 elements still open, the last "
                       "<SCHEMA> of line 180 [hierarchy/hierarchy_xml.cpp:",
             warning + endTag + "hall.Scene.Background: the end tag </PROPRETY> closes <PROPERTY> of line 7; </PROPERTY> "
                                "was expected [",
             warning + noClose + "garden.Scene.Background: the end tag </PROPERTY has no '>'; </PROPERTY> was expected [",
             warning + quote + "workshop.Location: the XML cannot be read past this line (a quote or a tag left open, or "
                               "the file cut short?); it closes 4 elements still open, the last <SCHEMA> of line 350 [",
             warning + box + "hall.Scene.Pedestal: no class \"CItemBx\"; the object is left out with its children [",
             warning + property + "attic.Scene.To hall: CHierarchySwitcher has no property \"Texture Nam\"; its value is "
                                  "dropped [",
             warning + target + "hall.Scene.To garden: \"Target\" " + prefix + "35:66:98 finds no object [",
             "velto_reports: error: " + wide + "hall.Scene.Lantern swing: \"Objects List\" \"" + prefix +
                 "161:1:300\": a GUID's first number is at most 4294967295, the next two at most 65535 and the last eight "
                 "at most 255; it is read as " + prefix + "161:1:44 [",
             warning + swing + "hall.Scene.Lantern swing: \"Objects List\" " + prefix + "161:1:44 finds no object [",
             warning + chime + "hall.Scene.Deeds.OnExpired_Chime: \"Sound\" plays the sound \"Chime.snd\", which is no "
                               "file of the game's [",
             warning + maze + "maze.Scene.Maze: \"Key collected sound\" plays the sound \"Maze_Key.snd\", which is no file "
                              "of the game's [",
             warning + maze + "maze.Scene.Maze: \"Help Text\" shows the text key \"HelpText_MG_Maze\", which the texts "
                              "lack [",
             warning + harbor + "harbor.Scene.Harbor: \"Ship Start Sound\" plays sound scripts only, and "
                                "\"harbor_horn.wav\" is an audio file: nothing is heard; name a \".snd\" that plays it "
                                "[hierarchy/data_check.cpp:",
             // What the dropped pedestal leaves: the gardener's talk asks for it in another scene.
             std::string("\"ItemBox\" 2718281828:4590:4523:53:60:28:74:71:91:91:1 finds no object ["),
         })
        EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
    EXPECT_EQ(errors.find("the XML ends"), std::string::npos) << "only the files cut short: " << errors;
    // Each once, though the scans load every scene more than once; the pedestal's own chime
    // went with it.
    const Strings lines = Lines(errors);
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
    EXPECT_EQ(errors.find("Pedestal.Item Inserted_Chime"), std::string::npos) << errors;

    edit("garden.kyvemap", "tree_trunc.png", "tree_trunk.png");
    EXPECT_EQ(RunTool("'" VELTO_REPORTS_PATH "' --allow-warnings '" + data + "' '" + folder.File("out") + "' > /dev/null 2> '" +
                      folder.File("stderr.txt") + "'"),
              0)
        << ReadFileBytes(folder.File("stderr.txt"));
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find("CItemBx"), std::string::npos);
    EXPECT_NE(ReadFileBytes(folder.File("stderr.txt")).find("\"HelpText_MG_Maze\", which the texts lack"), std::string::npos);
    EXPECT_NE(ReadFileBytes(folder.File("out") + "/dumps/missingTexts.html").find("<b>HelpText_MG_Maze</b>"),
              std::string::npos);
}

} // namespace
} // namespace Velto::Test
