#include <gtest/gtest.h>

#include <sstream>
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

} // namespace
} // namespace Velto::Test
