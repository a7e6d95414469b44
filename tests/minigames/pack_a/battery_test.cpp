// The battery without the demo: the tag reader against glibc's readings, connectors turning
// on and off with their scenarios, labels and box colours, the finish and the skip, and the
// saved "On" and "Sum".
#include "minigames/framework/minigame_fixture.h"

#include <map>

#include "game/inventory/item.h"
#include "game/inventory/item_box.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/pack_a/battery_minigame.h"
#include "minigames/pack_a/battery_tag.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/test_support.h"
#include "widgets/label.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// One row of the table: a tag and the exact reading expected from it. There is no column for
// alpha, because the loop expects 1 for every row.
struct TagCase {
    const char* tag;
    std::int32_t charge;
    float r, g, b;
};

// Components as the reader gives them: value × (1/255) in floats.
float Part(int value) { return static_cast<float>(value) * (1.0f / 255.0f); }

TEST(BatteryTag, ReadsChargeAndColourAndKeepsDefaultsForMissingOrBadParts) {
    // The first row reads as charge 3 and tint (1, 128/255, 0). With fewer than four parts nothing
    // is read, so "1:2:3" keeps charge 0 and white, while a fifth part is ignored. An empty part
    // keeps its default but a blank one reads as 0, which is why "::: " gives red 1, green 1 and
    // blue 0. Components are not clamped: 300 and -30 pass through. A charge of 0xffffffff wraps
    // to -1, but 0x1ffffffff does not fit in 32 bits, so blue stays 1.
    const TagCase cases[] = {
        {"3:255:128:0", 3, Part(255), Part(128), Part(0)},
        {"0x3:0xff:0:0", 3, Part(255), 0.0f, 0.0f},
        {"7", 0, 1.0f, 1.0f, 1.0f},
        {"", 0, 1.0f, 1.0f, 1.0f},
        {"1:2:3", 0, 1.0f, 1.0f, 1.0f},
        {"a:b:c:d", 0, 0.0f, 0.0f, 0.0f},
        {"2:255:0:0:9", 2, Part(255), 0.0f, 0.0f},
        {"::: ", 0, 1.0f, 1.0f, 0.0f},
        {" 4: 10:+20:-30", 4, Part(10), Part(20), Part(-30)},
        {"99999999999:300:0x100:0", 0, Part(300), Part(256), 0.0f},
        {"0x:0xg:12abc:0x7fffffff", 0, 0.0f, Part(12), Part(0x7fffffff)},
        {"0xffffffff:1:1:0x1ffffffff", -1, Part(1), Part(1), 1.0f},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string("tag \"") + c.tag + "\"");
        const SBatteryCharge read = ReadBatteryTag(c.tag);
        EXPECT_EQ(read.charge, c.charge);
        // Exact float equality works here because Part multiplies by the same rounded 1/255 as the
        // reader; dividing by 255 instead could differ in the last bit.
        EXPECT_EQ(read.tint.r, c.r);
        EXPECT_EQ(read.tint.g, c.g);
        EXPECT_EQ(read.tint.b, c.b);
        EXPECT_EQ(read.tint.a, 1.0f);
    }
}

// Every part the reader accepts reads as glibc reads it: strtol(s, 0, 16) after "0x", atoi
// otherwise; a part beyond 32 bits keeps its default.
TEST(BatteryTag, EveryAcceptedPartEqualsGlibcsReading) {
    // The numbers sit on both sides of each 32-bit limit, such as 2147483647 and 2147483648, or
    // 0xffffffff and 0x1ffffffff. " 0x5" starts with a space, so it does not count as hexadecimal
    // and its decimal reading stops at the "x" with 0.
    const std::vector<std::string> parts = {"0",      "7",          "-7",          "+12",        "  42",
                                            "\t9x",   "12abc",      "abc",         "",           "0x",
                                            "0x1f",   "0xFF",       "0x7fffffff",  "0x80000000", "0xffffffff",
                                            "0x1ffffffff", "2147483647", "-2147483648", "2147483648", "-2147483649",
                                            "99999999999", "0xg",   "0x10zz",      " 0x5",       "00012"};
    TempDir dir;
    std::ostringstream source;
    source << "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\nint main(void) {\n"
              "  const char* parts[] = {";
    for (const std::string& part : parts) {
        source << "\"";
        // Each part is written as a C string literal, so a tab has to become an escape. A new part
        // holding a quote or a backslash would need the same treatment here.
        for (char ch : part)
            source << (ch == '\t' ? std::string("\\t") : std::string(1, ch));
        source << "\",";
    }
    // The program prints two numbers per part: the wide strtol value, which shows whether the part
    // fits in 32 bits, and the atoi value for decimal parts. For hexadecimal parts the second
    // number is just a 0 that keeps the columns aligned. This relies on long being wider than int.
    source << "};\n  for (unsigned i = 0; i < sizeof parts / sizeof *parts; ++i) {\n"
              "    const char* s = parts[i];\n"
              "    int hex = strncmp(s, \"0x\", 2) == 0;\n"
              "    printf(\"%ld %d\\n\", hex ? strtol(s, 0, 16) : strtol(s, 0, 10), hex ? 0 : atoi(s));\n"
              "  }\n  return 0;\n}\n";
    WriteFileBytes(dir.File("read.c"), source.str());
    // The test needs a C compiler called "cc" on the machine. Without one it fails here instead of
    // being skipped.
    ASSERT_EQ(RunTool("cc -o '" + dir.File("read") + "' '" + dir.File("read.c") + "'"), 0);
    ASSERT_EQ(RunTool("'" + dir.File("read") + "' > '" + dir.File("read.txt") + "'"), 0);
    std::istringstream lines(ReadFileBytes(dir.File("read.txt")));
    int accepted = 0;
    for (const std::string& part : parts) {
        long wide = 0;
        int glibcAtoi = 0;
        // The output is matched to the parts by position alone. An empty part still prints "0 0",
        // so the two lists stay in step.
        ASSERT_TRUE(lines >> wide >> glibcAtoi);
        // A search with rfind limited to position 0 is a prefix test, the same condition as
        // strncmp in the generated program.
        const bool hex = part.rfind("0x", 0) == 0;
        // The part as the charge, whose default is 0.
        const SBatteryCharge read = ReadBatteryTag(part + ":0:0:0");
        SCOPED_TRACE("part \"" + part + "\"");
        // A hexadecimal part may use all 32 bits, so 0x80000000 is accepted and turns negative. A
        // decimal part must survive the cast to int: 2147483648 would come back as -2147483648 and
        // so counts as overflowing.
        const bool overflows = hex ? (wide > 0xffffffffL || wide < 0) : wide != static_cast<int>(wide);
        if (part.empty() || overflows) {
            EXPECT_EQ(read.charge, 0) << "kept default";
            continue;
        }
        // Hexadecimal with trailing garbage is not hexadecimal to the reader: it falls back to
        // the decimal reading, which stops at the "x".
        if (hex && part.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos) {
            // "0x10zz" gives 0 here although strtol would read 16 from it, so this case is kept
            // out of the comparison with glibc.
            EXPECT_EQ(read.charge, 0);
            continue;
        }
        ++accepted;
        // Going through the unsigned type keeps the bit pattern, so 0xffffffff is expected as -1.
        EXPECT_EQ(read.charge, hex ? static_cast<std::int32_t>(static_cast<std::uint32_t>(wide)) : glibcAtoi);
    }
    // Of the 25 parts 18 get this far: five are empty or overflow and two have garbage after "0x".
    // The bound catches a change that would let the loop skip nearly everything and still pass.
    EXPECT_GT(accepted, 15);
}

// Two boxes under a connector with a label and two scenarios.
class BatteryTest : public MinigameKit {
protected:
    // Leaves a minigame "Battery" with one connector "Link" that requires 5 from two boxes. A
    // failed ASSERT in SetUp keeps the test body from running.
    void SetUp() override {
        for (const auto& info : {CBatteryMinigame::StaticClassInfo(), CBatteryLink::StaticClassInfo(),
                                 CItemBox::StaticClassInfo(), CItem::StaticClassInfo(), CLabel::StaticClassInfo(),
                                 CScenario::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CBatteryMinigame>("Battery");
        LogEvent(game, "OnFinished");
        link = AddLink("Link", 5, 2);
    }
    // Builds a connector as a child of the minigame, with its boxes, label and scenarios as its
    // own children, and joins them by writing GUIDs into its properties. The child names matter:
    // Playing and LabelText find the objects by paths such as "Battery.Link.Link On".
    std::shared_ptr<CBatteryLink> AddLink(const std::string& name, int required, int boxCount) {
        auto made = Make<CBatteryLink>(name, game);
        SetOn(made, "Required Val", std::to_string(required));
        for (int i = 0; i < boxCount; ++i) {
            auto box = Make<CItemBox>(name + " box " + std::to_string(i + 1), made);
            // The property names count from 1, while Box takes an index from 0, so "Item Box1" is
            // Box(name, 0).
            SetOn(made, "Item Box" + std::to_string(i + 1), FormatGuid(box->GetGuid()));
            boxes[name].push_back(box);
        }
        auto label = Make<CLabel>(name + " label", made);
        SetOn(made, "Label", FormatGuid(label->GetGuid()));
        for (const char* which : {"On", "Off"}) {
            auto scenario = Make<CScenario>(name + " " + which, made);
            SetOn(made, std::string(which) + " Scenario", FormatGuid(scenario->GetGuid()));
        }
        return made;
    }
    // Writes a property through its text form. An ASSERT that fails in here leaves this helper but
    // not the calling test, which goes on with the failure recorded.
    static void SetOn(const std::shared_ptr<CHierarchyObject>& object, const std::string& property,
                      const std::string& text) {
        const auto found = object->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    std::shared_ptr<CItem> Item(const std::string& name, const std::string& tag) {
        auto item = Make<CItem>(name);
        SetOn(item, "Tag", tag);
        return item;
    }
    // The index must be below the boxCount given to AddLink. An unknown connector name would add
    // an empty list to the map, and the index would then be out of range.
    std::shared_ptr<CItemBox> Box(const std::string& link, int i) { return boxes[link][static_cast<std::size_t>(i)]; }
    // Looks under the connector "Link" alone. A path that leads to no scenario gives false, the
    // same answer as a stopped one.
    bool Playing(const std::string& scenario) const {
        const auto found = DynamicCast<CScenario>(hierarchy->FindObjectByPath("Battery.Link." + scenario));
        return found && found->IsPlaying();
    }
    // The "?" for a missing label cannot equal a sum, so a wrong path fails the comparison.
    std::string LabelText(const std::string& name) const {
        const auto label = DynamicCast<CLabel>(hierarchy->FindObjectByPath("Battery." + name + "." + name + " label"));
        return label ? label->GetText() : "?";
    }
    static void ExpectColour(const std::shared_ptr<CItemBox>& box, float r, float g, float b) {
        EXPECT_EQ(box->GetColor().r, r);
        EXPECT_EQ(box->GetColor().g, g);
        EXPECT_EQ(box->GetColor().b, b);
    }
    // Counts over the whole log since the test began, which shows a second finish as well as a
    // missing one.
    int Finishes() const {
        int count = 0;
        for (const std::string& line : log)
            count += line.find("OnFinished") != std::string::npos ? 1 : 0;
        return count;
    }

    std::shared_ptr<CBatteryMinigame> game;
    std::shared_ptr<CBatteryLink> link;
    std::map<std::string, std::vector<std::shared_ptr<CItemBox>>> boxes;
};

// The sum goes from 2 to 5 and back to 3 against a required 5, and label, scenarios and box
// colours are checked along the way.
TEST_F(BatteryTest, TwoItemsOfTheRequiredSumTurnTheConnectorOnAndTakingOneOutTurnsItOff) {
    auto red = Item("Red", "2:255:0:0");
    auto blue = Item("Blue", "3:0:0:255");
    link->Update(kFrameTime);
    EXPECT_FALSE(link->IsOn()) << "empty boxes do not recompute";
    // The item is put straight into the box without telling the connector, which notices the
    // change in its next Update.
    Box("Link", 0)->insertedItem = red;
    link->Update(kFrameTime);
    EXPECT_FALSE(link->IsOn());
    EXPECT_EQ(link->GetSum(), 2);
    EXPECT_EQ(LabelText("Link"), "2");
    Box("Link", 1)->insertedItem = blue;
    link->Update(kFrameTime);
    EXPECT_TRUE(link->IsOn());
    EXPECT_EQ(LabelText("Link"), "5");
    EXPECT_TRUE(Playing("Link On"));
    EXPECT_FALSE(Playing("Link Off"));
    ExpectColour(Box("Link", 0), 1.0f, 0.0f, 0.0f);
    ExpectColour(Box("Link", 1), 0.0f, 0.0f, 1.0f);
    // Stopping the scenario by hand makes a restart visible: if the next Update played it again
    // although no box changed, Playing would return true.
    DynamicCast<CScenario>(hierarchy->FindObjectByPath("Battery.Link.Link On"))->Stop();
    // Unchanged boxes leave everything alone.
    link->Update(kFrameTime);
    EXPECT_FALSE(Playing("Link On"));
    // An empty reference takes the red item out. Blue's 3 remains, the "Off" scenario starts and
    // the emptied box goes back to white.
    Box("Link", 0)->insertedItem = reference_ptr<CItem>();
    link->Update(kFrameTime);
    EXPECT_FALSE(link->IsOn());
    EXPECT_TRUE(Playing("Link Off"));
    EXPECT_EQ(LabelText("Link"), "3");
    ExpectColour(Box("Link", 0), 1.0f, 1.0f, 1.0f);
}

TEST_F(BatteryTest, OneResolvedBoxIsEnoughAndRequiredZeroNeedsEveryBoxFilled) {
    auto single = AddLink("Single", 4, 1);
    Box("Single", 0)->insertedItem = Item("Yellow", "4:255:255:0");
    single->Update(kFrameTime);
    EXPECT_TRUE(single->IsOn());

    // With 0 required, the sum already matches while the boxes are empty or half filled. The steps
    // below show that a matching sum is not enough and both boxes must hold an item.
    auto zero = AddLink("Zero", 0, 2);
    zero->Update(kFrameTime);
    EXPECT_FALSE(zero->IsOn()) << "empty boxes stay off";
    Box("Zero", 0)->insertedItem = Item("Dud", "0:0:0:0");
    zero->Update(kFrameTime);
    EXPECT_FALSE(zero->IsOn()) << "one box still empty";
    Box("Zero", 1)->insertedItem = Item("Dud2", "7");
    zero->Update(kFrameTime);
    EXPECT_TRUE(zero->IsOn()) << "a one-part tag counts as charge 0";
    ExpectColour(Box("Zero", 1), 1.0f, 1.0f, 1.0f);
}

TEST_F(BatteryTest, EveryConnectorOnFinishesAndWithoutConnectorsOnlyASkipEndsIt) {
    // The second connector has to exist before the first update of the activated game, because
    // that is when the connectors are collected.
    auto second = AddLink("Second", 1, 1);
    game->Activate();
    game->Update(kFrameTime);
    ASSERT_TRUE(game->AreLinksCollected());
    EXPECT_EQ(game->GetLinks().size(), 2u);
    Box("Link", 0)->insertedItem = Item("Red", "2:255:0:0");
    Box("Link", 1)->insertedItem = Item("Blue", "3:0:0:255");
    // Frames are run so that the connector can recompute its sum and the minigame can then look at
    // its state. "Second" is still off, so the game must go on.
    RunFrames(2);
    EXPECT_TRUE(link->IsOn());
    EXPECT_FALSE(game->IsFinished());
    Box("Second", 0)->insertedItem = Item("Green", "1:0:255:0");
    RunFrames(2);
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(Finishes(), 1);

    // With no connectors, "all of them are on" would hold trivially. Five updates go well past the
    // collecting, which took one update above, and still must not finish the game.
    auto empty = Make<CBatteryMinigame>("Empty");
    empty->Activate();
    for (int i = 0; i < 5; ++i)
        empty->Update(kFrameTime);
    EXPECT_FALSE(empty->IsFinished());
    empty->Skip();
    EXPECT_TRUE(empty->IsFinished());
}

// Saves the whole hierarchy as XML, checks the text itself and then loads it into a second
// hierarchy.
TEST_F(BatteryTest, OnAndSumComeBackFromTheXmlStreamUnderTheirNames) {
    Box("Link", 0)->insertedItem = Item("Red", "2:255:0:0");
    Box("Link", 1)->insertedItem = Item("Blue", "3:0:0:255");
    link->Update(kFrameTime);
    ASSERT_TRUE(link->IsOn());
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    const std::string text(xmlText.GetBytes().begin(), xmlText.GetBytes().end());
    // The state is stored as 1 under its property name. On a failure the message shows the start
    // of the XML, cut to 3000 characters.
    EXPECT_NE(text.find("<PROPERTY NAME=\"On\">1</PROPERTY>"), std::string::npos) << text.substr(0, 3000);
    EXPECT_NE(text.find("<PROPERTY NAME=\"Sum\">5</PROPERTY>"), std::string::npos);
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(xmlText.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CBatteryLink>(copy->FindObjectByPath("Battery.Link"));
    ASSERT_TRUE(loaded);
    // No Update has run on the copy, so the state and the sum come from the saved properties and
    // not from adding up the boxes again.
    EXPECT_TRUE(loaded->IsOn());
    EXPECT_EQ(loaded->GetSum(), 5);
}

} // namespace
} // namespace Velto::Test
