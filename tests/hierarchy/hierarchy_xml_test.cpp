/*
 * Checks how a hierarchy is written to XML and read back, and what the log is told when a scene is
 * malformed. Some tests build objects, save them to a node or file and load the result into
 * another hierarchy; the others write scene text by hand, load it and compare the log lines word
 * for word. GUIDs are registered across hierarchies, so a loaded object keeps its number only
 * while no living object has it. That is why several tests clear one hierarchy before loading the
 * next, and why changes on disk are followed by a refresh before the next load.
 */
#include "core/data_source.h"
#include "core/log.h"
#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/file_system.h"
#include "io/file_stream_writer.h"
#include "hierarchy/hierarchy_load_options.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/function.h"
#include "reflection/trigger.h"
#include "save_load_support.h"
#include "support/heap_in_use.h"
#include "support/told_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The static helpers work on text and nodes alone. MakeEditorHierarchy needs the fixture, because
// it creates through the engine core and relies on the list that teardown clears.
class HierarchyXmlTest : public SaveLoadFixture {
protected:
    // The reader lives only for this call while the returned node tree goes on being used, so the
    // whole document has to be parsed before the return. The size is narrowed to 32 bits, which is
    // ample for the short documents given here.
    static std::shared_ptr<IXMLNode> Parse(const std::string& text) {
        CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
        return LoadXML(&reader);
    }
    // The bytes are copied into a string before the local writer goes away, so the result can be
    // searched or parsed again later.
    static std::string Text(IXMLNode& node) {
        CMemoryStreamWriter writer;
        node.WriteXML(&writer);
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    }
    // The first flag is what sets this apart from MakeHierarchy, which passes false for both.
    // Adding the result to the made list matters: teardown clears those hierarchies before it
    // takes the engine core away.
    std::shared_ptr<CHierarchy> MakeEditorHierarchy() {
        auto editor = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
        made.push_back(editor);
        return editor;
    }
    static std::string Attribute(const IXMLNode& node, const char* name) {
        return node.HasAttribute(name) ? node.GetAttribute(name) : "<none>";
    }
    // Keeps document order, so comparing the list checks the order of the elements as well as
    // which ones are there.
    static std::vector<std::string> ChildElementNames(const IXMLNode& node) {
        std::vector<std::string> names;
        for (int index = 0; index < node.GetChildCount(); ++index)
            names.push_back(node.GetChild(index)->GetName());
        return names;
    }
};

TEST_F(HierarchyXmlTest, WrittenObjectsCarryHiddenOnlyWhenHiddenAndSchemaOnlyWhenNeeded) {
    const auto plain = MakeLinked("Plain");
    const auto hidden = MakeLinked("Hidden");
    // Hidden and count are kept in different places in the XML: hidden becomes an attribute of
    // OBJECT, while a count that differs from its default is what calls for a SCHEMA element. The
    // plain object has neither and is written with no children at all.
    hidden->SetHidden(true);
    hidden->count = 4;
    MakeLinked("Child", hidden);
    // One expected outcome for each saved object. The label is printed with each check, since all
    // cases run through the same lines.
    struct Case {
        const char* label;
        std::shared_ptr<CLinkedObject> object;
        bool recursive;
        const char* hiddenAttribute;
        std::vector<std::string> children;
    };
    // The same hidden object is saved twice to separate the two kinds of children: without
    // recursion the OBJECT of its child goes, but its own SCHEMA stays. The expected lists also
    // fix that SCHEMA comes before the child objects.
    const Case cases[] = {
        {"defaults only", plain, true, "<none>", {}},
        {"hidden with a value and a child", hidden, true, "1", {"SCHEMA", "OBJECT"}},
        {"not recursive", hidden, false, "1", {"SCHEMA"}},
    };
    for (const Case& c : cases) {
        CXMLNodeEx node;
        hierarchy->SaveObjectToXml(node, *c.object, c.recursive);
        EXPECT_STREQ(node.GetName(), "HIERARCHY") << c.label;
        // The loop goes on to take child 0, so a wrong count has to end the test here instead of
        // merely being noted.
        ASSERT_EQ(node.GetChildCount(), 1) << c.label;
        const auto element = node.GetChild(0);
        EXPECT_STREQ(element->GetName(), "OBJECT") << c.label;
        EXPECT_EQ(Attribute(*element, "NAME"), c.object->GetName()) << c.label;
        EXPECT_EQ(Attribute(*element, "CLASSNAME"), "CTestLinkedObject") << c.label;
        EXPECT_EQ(Attribute(*element, "GUID"), FormatGuid(c.object->GetGuid())) << c.label;
        EXPECT_EQ(Attribute(*element, "HIDDEN"), c.hiddenAttribute) << c.label;
        EXPECT_FALSE(element->HasAttribute("EDITORONLY")) << c.label;
        EXPECT_EQ(ChildElementNames(*element), c.children) << c.label;
    }
}

TEST_F(HierarchyXmlTest, ReadingRulesForHiddenEditorOnlySchemaAndIdentifiers) {
    // This object stays alive through both passes, which keeps its GUID taken. The embedded object
    // below claims the same GUID and so forces the loader to map it to another one.
    const auto existing = MakeLinked("Existing");
    const std::string inUse = FormatGuid(existing->GetGuid());
    // Each element tries one reading rule. HIDDEN counts as set for "1" but not for "true" or "0";
    // EDITORONLY counts by being present, even with an empty value; an object without a GUID, one
    // with an unknown class and an element that is no OBJECT are all left out.
    const std::string document =
        "<HIERARCHY>\n"
        "<OBJECT NAME=\"One\" CLASSNAME=\"CTestLinkedObject\" GUID=\"11:2:3:4:5:6:7:8:9:10:11\" HIDDEN=\"1\">"
        "<SCHEMA><PROPERTY NAME=\"Count\">1</PROPERTY></SCHEMA>"
        "<CUSTOMDATA/>"
        "<SCHEMA><PROPERTY NAME=\"Label\">second</PROPERTY>"
        "<OBJECT NAME=\"Embedded\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + inUse + "\"/></SCHEMA>"
        "</OBJECT>\n"
        "<OBJECT NAME=\"Two\" CLASSNAME=\"CTestLinkedObject\" GUID=\"12:2:3:4:5:6:7:8:9:10:11\" HIDDEN=\"true\"/>\n"
        "<OBJECT NAME=\"Three\" CLASSNAME=\"CTestLinkedObject\" GUID=\"13:2:3:4:5:6:7:8:9:10:11\" HIDDEN=\"0\"/>\n"
        "<OBJECT NAME=\"Editor\" CLASSNAME=\"CTestLinkedObject\" GUID=\"14:2:3:4:5:6:7:8:9:10:11\" EDITORONLY=\"\">"
        "<OBJECT NAME=\"Below\" CLASSNAME=\"CTestLinkedObject\" GUID=\"15:2:3:4:5:6:7:8:9:10:11\"/></OBJECT>\n"
        "<OBJECT NAME=\"NoGuid\" CLASSNAME=\"CTestLinkedObject\"/>\n"
        "<OBJECT NAME=\"Unknown\" CLASSNAME=\"CTestNoSuchClass\" GUID=\"16:2:3:4:5:6:7:8:9:10:11\"/>\n"
        "<NOTE/>\n"
        "</HIERARCHY>\n";
    const auto node = Parse(document);
    // The same parsed node serves both passes, so loading must leave it usable. The game pass
    // drops the editor-only object together with its child, and the editor pass keeps both.
    for (const bool editor : {false, true}) {
        const auto target = editor ? MakeEditorHierarchy() : MakeHierarchy("game");
        SHierarchyLoadOptions options;
        // Asks the loader to hand back its table from document GUIDs to the GUIDs given, which is
        // the only view this test has of the embedded object: it does not turn up among the
        // children of "One".
        options.wantGuidMap = true;
        // Taken after the target exists and before the load, so that the growth checked below
        // comes from the load alone.
        const std::size_t registered = GetGuidRegistrySize();
        ASSERT_TRUE(target->LoadFromXml(*node, nullptr, options)) << editor;
        const auto root = target->GetRoot();
        const std::vector<std::string> expected =
            editor ? std::vector<std::string>{"One", "Two", "Three", "Editor"}
                   : std::vector<std::string>{"One", "Two", "Three"};
        EXPECT_EQ(ChildNames(*root), expected) << editor;
        const auto one = std::static_pointer_cast<CLinkedObject>(root->FindChild("One"));
        EXPECT_TRUE(one->IsHidden());
        EXPECT_FALSE(root->FindChild("Two")->IsHidden()) << "HIDDEN=\"true\"";
        EXPECT_FALSE(root->FindChild("Three")->IsHidden()) << "HIDDEN=\"0\"";
        // Only the second SCHEMA is read.
        EXPECT_EQ(one->count, 0);
        // The first SCHEMA sets Count to 1 and the last one sets only Label. Seeing count 0
        // together with "second" shows that the two are not merged.
        EXPECT_EQ(one->label, "second");
        EXPECT_EQ(ChildNames(*one), std::vector<std::string>{});
        if (editor) {
            EXPECT_EQ(ChildNames(*root->FindChild("Editor")), std::vector<std::string>{"Below"});
        }
        // The identifiers of the document are kept (they were free, or freed
        // by the earlier pass); the embedded one was in use and got a fresh one.
        EXPECT_TRUE(GuidEquals(one->GetGuid(), ParseGuid("11:2:3:4:5:6:7:8:9:10:11")));
        ASSERT_TRUE(options.guidMap);
        EXPECT_FALSE(GuidEquals(options.guidMap->Map(existing->GetGuid()), existing->GetGuid()));
        // Nothing stays reserved for what was not made.
        EXPECT_EQ(GetGuidRegistrySize(), registered + target->GetObjectCount()) << editor;
        // Gives the document's GUIDs back. Without this the editor pass would find 11:2:3 and the
        // rest in use, and the check that they are kept would fail.
        target->Clear();
    }
}

TEST_F(HierarchyXmlTest, SavedTreeReloadsBesideItselfWithReferencesFollowing) {
    // Made outside the door so that the knob's reference leaves the door's own subtree. It is
    // still part of the saved document, so the copy has to point to the copied object and not to
    // this one.
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    CXMLNodeEx node;
    ASSERT_TRUE(hierarchy->SaveToXml(node));
    // The originals and the first target both stay alive, so each load meets GUIDs that are in use
    // and must hand out new ones. Partners, the partner list and the trigger connection are then
    // expected to follow the new numbers.
    for (const bool underParent : {false, true}) {
        const auto target = MakeHierarchy("target");
        const auto shelf = underParent ? target->NewObject("Shelf", "CHierarchyObject", nullptr) : nullptr;
        ASSERT_TRUE(target->LoadFromXml(node, shelf));
        // With a parent given, the saved top objects become direct children of the shelf; no extra
        // level appears for the root of the saved tree.
        const auto top = underParent ? shelf : target->GetRoot();
        EXPECT_EQ(ChildNames(*top), (std::vector<std::string>{"Outside", "Door"})) << underParent;
        const auto copyDoor = top->FindChild("Door");
        const auto copyFrame = std::static_pointer_cast<CLinkedObject>(copyDoor->FindChild("Frame"));
        const auto copyKnob = std::static_pointer_cast<CLinkedObject>(copyDoor->FindChild("Knob"));
        EXPECT_FALSE(GuidEquals(copyDoor->GetGuid(), door->GetGuid()));
        EXPECT_TRUE(copyFrame->IsHidden());
        EXPECT_EQ(copyFrame->count, 7);
        EXPECT_EQ(copyFrame->partner.Lock(), copyKnob);
        ASSERT_EQ(copyFrame->partners.size(), 2u);
        EXPECT_EQ(copyFrame->partners[1].Lock(), copyDoor);
        EXPECT_EQ(copyKnob->partner.Lock(), top->FindChild("Outside"));
        const auto trigger = copyDoor->FindTrigger("OnClick");
        ASSERT_TRUE(trigger && trigger->GetConnectionCount() == 1);
        // A connection stores a GUID and not a pointer, so it has to be rewritten during the load.
        // Left alone, it would still name the knob of the original door.
        EXPECT_TRUE(GuidEquals(trigger->GetConnection(0)->GetTargetGuid(), copyKnob->GetGuid()));
    }
    // A document whose first object is no root lands under the parent as that object.
    CXMLNodeEx single;
    hierarchy->SaveObjectToXml(single, *door, true);
    const auto target = MakeHierarchy("target");
    const auto shelf = target->NewObject("Shelf", "CHierarchyObject", nullptr);
    ASSERT_TRUE(target->LoadFromXml(single, shelf));
    EXPECT_EQ(ChildNames(*shelf), std::vector<std::string>{"Door"});
}

TEST_F(HierarchyXmlTest, LoadedHooksRunAfterTheWholeDocument) {
    MakeDoor(MakeLinked("Outside"));
    CXMLNodeEx node;
    ASSERT_TRUE(hierarchy->SaveToXml(node));
    const auto target = MakeHierarchy("target");
    // The target is active before it loads, so the order checked below is the one for objects
    // arriving in a running hierarchy.
    target->Activate();
    // The log is static and shared by all linked objects. Clearing it last, just before the load,
    // drops whatever building the source objects and activating the target may have added.
    CLinkedObject::HookLog().clear();
    ASSERT_TRUE(target->LoadFromXml(node));
    std::vector<std::string> expected;
    // The three events over five names give 15 entries: 0 to 4 are the first "late" round, 5 to 9
    // "loaded" and 10 to 14 the second "late" round. A hook called while the document was still
    // being read would break up these blocks.
    for (const char* event : {"late", "loaded", "late"}) {
        for (const char* name : {"Outside", "Door", "Frame", "Hinge", "Knob"})
            expected.push_back(std::string(event) + " " + name);
    }
    EXPECT_EQ(CLinkedObject::HookLog(), expected);
}

// Every map the writers put on disk is well-formed XML for another reader,
// also with names and values holding the XML delimiters.
TEST_F(HierarchyXmlTest, WrittenMapFilesPassXmllint) {
    const auto door = MakeDoor(MakeLinked("Outside"));
    // Holds both kinds of quote and the characters <, & and >, but no dot, because the lookup by
    // path further down uses the dot to separate names.
    const auto odd = MakeLinked("Quote \"<&>' name", door);
    odd->label = "a < b & \"c\" > 'd'\ttab";
    odd->SetHidden(true);
    // Put there before the file system starts, so the Game folder already exists on disk when the
    // saves go into it.
    folder.Put("Game/placeholder.kyvemap", "<HIERARCHY/>");
    StartFiles();
    const std::string outside = folder.Program() + "Export/";
    // The two saves name their folders differently: this one is relative to the program folder,
    // the next one gets a full path outside Game. Both results are checked with xmllint.
    ASSERT_TRUE(hierarchy->SaveToXmlFile("room.kyvemap", "Game/"));
    ASSERT_TRUE(hierarchy->SaveObjectToXmlFile("door.kyvemap", outside, *door, true));
    for (const std::string& path : {folder.Program() + "Game/room.kyvemap", outside + "door.kyvemap"}) {
        // An empty file is ruled out first, so that a failing xmllint run speaks about the content
        // and not about a save that wrote nothing.
        ASSERT_FALSE(ReadFileBytes(path).empty()) << path;
        EXPECT_EQ(RunTool("xmllint --noout '" + path + "' 2>&1"), 0) << path << "\n" << ReadFileBytes(path);
    }
    // And the file reads back to the same values.
    const auto target = MakeHierarchy("target");
    ASSERT_TRUE(target->LoadFile("Game/room.kyvemap"));
    const auto copy = std::static_pointer_cast<CLinkedObject>(target->FindObjectByPath("Door.Quote \"<&>' name"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->label, odd->label);
    EXPECT_TRUE(copy->IsHidden());
}

// What a scene file's maker got wrong, each named with the file as the maker writes it, the
// line and the object's path: a property no class has (dropped), a class name no class has (the
// object left out with its children), a GUID number no word holds (an error; read as before), and
// once the tree shows, each reference that finds no object. GUIDs whose first numbers differ
// above 2^31 are two objects, and keep their numbers through the binary and the text form.
// What the XML reader found wrong in a scene is named with the file, the line and the path of
// the innermost object open there (its parent's, where the object was left out); the objects'
// values are read as the lenient reader always read them.
TEST_F(HierarchyXmlTest, BrokenEndTagsAndAFileCutShortAreNamedWithTheirObject) {
    // Ten of the eleven numbers of a GUID; each object below adds the last one. The first number
    // lies above 2^31 (2147483648), so it does not fit a signed 32-bit value.
    const std::string guid = "2718281828:1:2:3:4:5:6:7:8:9:";
    folder.Put("Game/scenes/hall.kyvemap",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<HIERARCHY>\n"
               "\t<OBJECT NAME=\"Hall\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "1\">\n"
               "\t\t<SCHEMA>\n"
               "\t\t\t<PROPERTY NAME=\"Count\">3</PROPRETY>\n"
               "\t\t</SCHEMA>\n"
               "\t\t<OBJECT NAME=\"Box\" CLASSNAME=\"CTestLinkedObjct\" GUID=\"" + guid + "2\">\n"
               "\t\t\t<OBJECT NAME=\"Inside\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "3\"/>\n"
               "\t\t</OBJCT>\n"
               "\t\t<OBJECT NAME=\"Twin\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "4\">\n"
               "\t\t\t<SCHEMA>\n"
               "\t\t\t\t<PROPERTY NAME=\"Count\">4</PROPERTY\n"
               "\t\t\t</SCHEMA>\n");
    StartFiles();
    std::optional<ToldLog> log(std::in_place);
    // A reference into the log, so it is valid only until the reset. The lines are copied out
    // before that.
    const std::vector<std::string>& told = log->lines;
    const auto scene = MakeHierarchy("hall");
    const bool loaded = scene->LoadHierarchyFile("hall.kyvemap", true);
    const std::vector<std::string> lines = told;
    log.reset();
    ASSERT_TRUE(loaded);
    const std::string file = "warning: Game/scenes/hall.kyvemap:";
    EXPECT_EQ(lines, (std::vector<std::string>{
                        file + "7: hall.Hall.Box: no class \"CTestLinkedObjct\"; the object is left out with its children",
                        file + "5: hall.Hall: the end tag </PROPRETY> closes <PROPERTY> of line 5; </PROPERTY> was expected",
                        file + "9: hall.Hall: the end tag </OBJCT> closes <OBJECT> of line 7; </OBJECT> was expected",
                        file + "12: hall.Hall.Twin: the end tag </PROPERTY has no '>'; </PROPERTY> was expected",
                        file + "10: hall.Hall.Twin: the XML ends with 3 elements still open, the last of them <OBJECT> "
                               "here (cut short, or a tag left open?)",
                    }));
    ASSERT_TRUE(scene->GetRoot());
    const auto hall = std::dynamic_pointer_cast<CLinkedObject>(scene->GetRoot()->FindChild("Hall"));
    ASSERT_TRUE(hall);
    EXPECT_EQ(hall->count, 3);
    // "Box" is gone, and "Inside" with it: a child of an object that was left out is not moved up
    // to the next parent, even though its own class is known.
    EXPECT_EQ(ChildNames(*hall), (std::vector<std::string>{"Twin"}));
    const auto twin = std::dynamic_pointer_cast<CLinkedObject>(hall->FindChild("Twin"));
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->count, 4);
}

// End tags past the scene's top element close nothing: each is named, and an object read after
// them is named with its own path, its parent's included.
TEST_F(HierarchyXmlTest, EndTagsPastTheTopElementLeaveLaterObjectsTheirPaths) {
    const std::string guid = "2718281828:1:2:3:4:5:6:7:8:9:";
    folder.Put("Game/scenes/hall.kyvemap",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<HIERARCHY>\n"
               "\t<OBJECT NAME=\"Hall\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "1\">\n"
               "\t</OBJECT>\n"
               "\t</OBJECT>\n"
               "</HIERARCHY>\n"
               "<OBJECT NAME=\"Attic\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "2\">\n"
               "\t<SCHEMA>\n"
               "\t\t<PROPERTY NAME=\"Count\">3</PROPRETY>\n"
               "\t</SCHEMA>\n"
               "\t<OBJECT NAME=\"Trunk\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "3\"/>\n"
               "</OBJECT>\n");
    StartFiles();
    std::optional<ToldLog> log(std::in_place);
    const auto scene = MakeHierarchy("hall");
    const bool loaded = scene->LoadHierarchyFile("hall.kyvemap", true);
    const std::vector<std::string> lines = log->lines;
    log.reset();
    ASSERT_TRUE(loaded);
    const std::string file = "warning: Game/scenes/hall.kyvemap:";
    EXPECT_EQ(lines, (std::vector<std::string>{
                        file + "5: the end tag </OBJECT> closes <HIERARCHY> of line 2; </HIERARCHY> was expected",
                        file + "6: the end tag </HIERARCHY> closes no element: the top element <HIERARCHY> ended "
                               "before it",
                        file + "9: hall.Attic: the end tag </PROPRETY> closes <PROPERTY> of line 9; </PROPERTY> was "
                               "expected",
                    }));
    ASSERT_TRUE(scene->GetRoot());
    // The lookup path starts below the hierarchy, whereas the paths in the messages begin with its
    // name: "hall.Attic" there is "Attic" here.
    const auto attic = std::dynamic_pointer_cast<CLinkedObject>(scene->FindObjectByPath("Attic"));
    ASSERT_TRUE(attic);
    EXPECT_EQ(attic->count, 3);
    EXPECT_TRUE(scene->FindObjectByPath("Attic.Trunk"));
}

// A scene of deeply nested objects whose end tags are all misspelt costs its size: the maker hears
// of the first problems, each with the innermost object open, and how many more there were.
TEST_F(HierarchyXmlTest, ManyBrokenEndTagsInADeepSceneAreNamedBounded) {
    // Two sizes, because a cost that grows with the square of the depth may pass unnoticed at the
    // smaller one.
    for (const std::size_t depth : {std::size_t{1000}, std::size_t{3000}}) {
        // The depth in thousands goes into the tenth number, so the GUIDs of the two passes never
        // coincide.
        const std::string guid = ":1:2:3:4:5:6:7:8:" + std::to_string(depth / 1000) + ":9";
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HIERARCHY>\n";
        std::string deepest = "hall";
        for (std::size_t i = 1; i <= depth; ++i) {
            text += "<OBJECT NAME=\"o" + std::to_string(i) + "\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" +
                    std::to_string(2718281828u + i) + guid + "\">\n";
            deepest += ".o" + std::to_string(i);
        }
        for (std::size_t i = 0; i < depth; ++i) text += "</OBJCT>\n";
        text += "</HIERARCHY>\n";
        folder.Put("Game/scenes/hall.kyvemap", text);
        StartFiles();
        std::optional<ToldLog> log(std::in_place);
        const auto scene = MakeHierarchy("hall");
        // Taken once the log and the scene exist, so the difference covers what the load leaves
        // behind, including the lines told.
        const std::size_t before = HeapBytesInUse();
        const bool loaded = scene->LoadHierarchyFile("hall.kyvemap", true);
        const std::size_t kept = HeapBytesInUse() - before;
        const std::vector<std::string> lines = log->lines;
        log.reset();
        ASSERT_TRUE(loaded) << depth;
        // The objects themselves, not a copy of the open path for each problem.
        EXPECT_LT(kept, 4096 * depth) << depth;
        // One line for each listed problem and a closing line that counts the rest.
        ASSERT_EQ(lines.size(), kMaxXmlReadProblems + 1) << depth;
        const std::string file = "warning: Game/scenes/hall.kyvemap:";
        const std::string endLine = std::to_string(depth + 3);
        EXPECT_EQ(lines[0], file + endLine + ": " + deepest + ": the end tag </OBJCT> closes <OBJECT> of line " +
                                std::to_string(depth + 2) + "; </OBJECT> was expected")
            << depth;
        // The first left out closes the object above the last one named.
        EXPECT_EQ(lines.back(), file + std::to_string(depth + 3 + kMaxXmlReadProblems) + ": " +
                                    deepest.substr(0, deepest.rfind(".o" + std::to_string(depth - kMaxXmlReadProblems + 1))) + ": " +
                                    std::to_string(depth - kMaxXmlReadProblems) +
                                    " more problems from this line on are not listed")
            << depth;
        std::shared_ptr<CHierarchyObject> object = scene->GetRoot();
        // Goes down one level at a time and stops at the first missing link, leaving a null
        // pointer for the check below.
        for (std::size_t i = 1; object && i <= depth; ++i) object = object->FindChild("o" + std::to_string(i));
        EXPECT_TRUE(object) << depth << ": every object is read as the lenient reader reads it";
        scene->DestroyAll();
    }
}

// Mistakes are told in two rounds. What can be judged from the file alone is told while it loads;
// references are judged only on activation, because their target may come later in the same file,
// as "Twin" does here.
TEST_F(HierarchyXmlTest, AScenesMistakesAreNamedWithTheFileTheLineAndThePath) {
    const std::string hall = "2718281828:1:2:3:4:5:6:7:8:9:";
    const std::string twin = "2718281829:1:2:3:4:5:6:7:8:9:1";
    folder.Put("Game/scenes/hall.kyvemap",
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<HIERARCHY>\n"
               "\t<OBJECT NAME=\"Hall\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + hall + "1\">\n"
               "\t\t<SCHEMA>\n"
               "\t\t\t<PROPERTY NAME=\"Cuont\">3</PROPERTY>\n"
               "\t\t\t<PROPERTY NAME=\"Partner\">" + hall + "99</PROPERTY>\n"
               "\t\t\t<PROPERTY NAME=\"Partners\">" + twin + "|2718281828:1:2:3:4:5:6:7:8:300:1</PROPERTY>\n"
               "\t\t\t<TRIGGERS>\n"
               "\t\t\t\t<TRIGGER name=\"OnClick\" connections=\"1\">\n"
               "\t\t\t\t\t<FUNCTION empty=\"0\" FunID=\"void CTestLinkedObject::Ping()\" GUID=\"" + hall + "55\"/>\n"
               "\t\t\t\t</TRIGGER>\n"
               "\t\t\t</TRIGGERS>\n"
               "\t\t</SCHEMA>\n"
               // A line break ends the element's name: the lines after it still count.
               "\t\t<OBJECT\n"
               "\t\t\tNAME=\"Box\" CLASSNAME=\"CTestLinkedObjct\" GUID=\"" + hall + "2\">\n"
               "\t\t\t<OBJECT NAME=\"Inside\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + hall + "3\"/>\n"
               "\t\t</OBJECT>\n"
               "\t\t<OBJECT NAME=\"Twin\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + twin + "\"/>\n"
               "\t\t<OBJECT NAME=\"Wide\" CLASSNAME=\"CTestLinkedObject\" GUID=\"4294967296:1:2:3:4:5:6:7:8:9:4\"/>\n"
               "\t</OBJECT>\n"
               "</HIERARCHY>\n");
    StartFiles();
    std::optional<ToldLog> log(std::in_place);
    const std::vector<std::string>& told = log->lines;
    const auto scene = MakeHierarchy("hall");
    const bool loaded = scene->LoadHierarchyFile("hall.kyvemap", true);
    // A copy taken between loading and activation. It marks where the first round ends, and its
    // size is used below to cut the second round out of the full list.
    const std::vector<std::string> whileLoading = told;
    scene->Activate();
    const std::vector<std::string> lines = told;
    log.reset();
    ASSERT_TRUE(loaded);
    const std::string file = "Game/scenes/hall.kyvemap:";
    const std::string ranges = std::string(": ") + kGuidRangesText + "; it is read as ";
    EXPECT_EQ(whileLoading, (std::vector<std::string>{
                                "warning: " + file + "5: hall.Hall: CTestLinkedObject has no property \"Cuont\"; its value "
                                "is dropped",
                                "error: " + file + "7: hall.Hall: \"Partners\" \"2718281828:1:2:3:4:5:6:7:8:300:1\"" + ranges +
                                    "2718281828:1:2:3:4:5:6:7:8:44:1",
                                "warning: " + file + "14: hall.Hall.Box: no class \"CTestLinkedObjct\"; the object is left out "
                                "with its children",
                                "error: " + file + "19: hall.Hall.Wide: GUID \"4294967296:1:2:3:4:5:6:7:8:9:4\"" + ranges +
                                    "2147483647:1:2:3:4:5:6:7:8:9:4",
                            }));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(whileLoading.size()), lines.end()),
              (std::vector<std::string>{
                  "warning: " + file + "3: hall.Hall: \"Partner\" " + hall + "99 finds no object",
                  "warning: " + file + "3: hall.Hall: \"Partners\" 2718281828:1:2:3:4:5:6:7:8:44:1 finds no object",
                  "warning: " + file + "3: hall.Hall: \"OnClick\" " + hall + "55 finds no object",
              }));
    ASSERT_TRUE(scene->GetRoot());
    const auto root = std::dynamic_pointer_cast<CLinkedObject>(scene->GetRoot()->FindChild("Hall"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->count, 0);
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"Twin", "Wide"}));
    const auto other = root->FindChild("Twin");
    // The two first numbers differ by one and both lie above 2^31. Held at the signed maximum they
    // would become equal, and the rest of the GUIDs could not tell Hall from Twin, since it is the
    // same in both.
    EXPECT_EQ(root->GetGuid().guid.Data1, 2718281828u);
    EXPECT_EQ(other->GetGuid().guid.Data1, 2718281829u);
    // The reference that finds nothing keeps its place in the list, so the positions match those
    // in the file.
    ASSERT_EQ(root->partners.size(), 2u);
    EXPECT_EQ(root->partners[0].Lock(), other);
    EXPECT_EQ(DataFileName(other->GetDataFile()), "Game/scenes/hall.kyvemap");
    EXPECT_EQ(other->GetDataLine(), 18u);

    // The binary form keeps each GUID and names its own file; the text form writes the first
    // number as the writer always has (signed), and reads it back to the same object.
    const KYVE_GUID hallGuid = root->GetGuid();
    const KYVE_GUID twinGuid = other->GetGuid();
    const std::string binary = folder.Program() + "Game/scenes/hall.kyvebin";
    {
        // The block lets go of the writer before the files are looked through again and the result
        // is loaded.
        auto writer = std::make_shared<CStreamWriter>(binary);
        ASSERT_TRUE(writer->Open(FileHandle::kWrite) && scene->SaveCompressed(writer));
    }
    CXMLNodeEx text;
    ASSERT_TRUE(scene->SaveToXml(text));
    const std::string written = Text(text);
    // The first number is written as signed: 2718281828 - 4294967296 = -1576685468. Reading it
    // back has to give the same 32 bits, which the second pass of the loop checks.
    EXPECT_NE(written.find("GUID=\"-1576685468:1:2:3:4:5:6:7:8:9:1\""), std::string::npos) << written;
    // Frees the GUIDs. With the first scene still holding them, the reloaded objects would be
    // given new ones and the comparisons below would fail.
    scene->Clear();
    // The binary file was written after the file system started, so the file map has to be
    // refreshed to know it.
    StartFiles().Refresh(nullptr);
    for (const bool fromBinary : {true, false}) {
        const auto again = MakeHierarchy("hall");
        // The name asked for is still the .kyvemap; the check below shows that the .kyvebin beside
        // it is what gets loaded. In the other branch the parsed node lives until the end of the
        // full expression, which is long enough for the load.
        ASSERT_TRUE(fromBinary ? again->LoadHierarchyFile("hall.kyvemap", true) : again->LoadFromXml(*Parse(written)))
            << fromBinary;
        const auto top = again->GetRoot() ? again->GetRoot()->FindChild("Hall") : nullptr;
        ASSERT_TRUE(top && top->FindChild("Twin")) << fromBinary;
        EXPECT_TRUE(GuidEquals(top->GetGuid(), hallGuid)) << fromBinary;
        EXPECT_TRUE(GuidEquals(top->FindChild("Twin")->GetGuid(), twinGuid)) << fromBinary;
        if (fromBinary) {
            EXPECT_EQ(DataFileName(top->GetDataFile()), "Game/scenes/hall.kyvebin");
            // The binary form has no lines to point to, so the line is 0.
            EXPECT_EQ(top->GetDataLine(), 0u);
        }
        again->Clear();
    }
}


// A reference into a scene file not loaded is no mistake; one into no scene file of the game is,
// as the map holds them at each check: a file of another kind coming into the map (a save)
// changes nothing, a scene file coming or going does.
TEST_F(HierarchyXmlTest, AReferenceFindsNoObjectOnlyWhenNoSceneFileTheMapHoldsNowDefinesIt) {
    const std::string guid = "2718281828:1:2:3:4:5:6:7:8:9:";
    const auto scene = [&](const std::string& name, const std::string& body) {
        folder.Put("Game/scenes/" + name + ".kyvemap",
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<HIERARCHY>\n" + body + "</HIERARCHY>\n");
    };
    scene("hall", "\t<OBJECT NAME=\"Hall\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "1\">\n"
                  "\t\t<SCHEMA>\n"
                  "\t\t\t<PROPERTY NAME=\"Partner\">" + guid + "2</PROPERTY>\n"
                  "\t\t\t<PROPERTY NAME=\"Partners\">" + guid + "3</PROPERTY>\n"
                  "\t\t</SCHEMA>\n"
                  "\t</OBJECT>\n");
    scene("attic", "\t<OBJECT NAME=\"Trunk\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "2\"/>\n");
    StartFiles();
    // Runs one full check from a fresh log and hierarchy, so the results of the calls can be
    // compared. It uses EXPECT because the ASSERT macros return without a value, which a lambda
    // returning a list does not allow. The final Clear frees the GUIDs for the next call.
    const auto warnings = [&] {
        std::optional<ToldLog> log(std::in_place);
        const auto hall = MakeHierarchy("hall");
        EXPECT_TRUE(hall->LoadHierarchyFile("hall.kyvemap", true));
        hall->Activate();
        const std::vector<std::string> lines = log->lines;
        log.reset();
        hall->Clear();
        return lines;
    };
    const std::string file = "warning: Game/scenes/hall.kyvemap:3: hall.Hall: ";
    const std::string partnerMissing = file + "\"Partner\" " + guid + "2 finds no object";
    const std::string partnersMissing = file + "\"Partners\" " + guid + "3 finds no object";
    // "Partner" points to the trunk in the attic scene. That scene is never loaded here; its file
    // defining the GUID is enough to keep the warning away. No file defines the GUID ending in 3
    // yet.
    EXPECT_EQ(warnings(), std::vector<std::string>{partnersMissing});
    folder.Put("Game/saves/notes.txt", "not a scene");
    StartFiles().Refresh(nullptr);
    EXPECT_EQ(warnings(), std::vector<std::string>{partnersMissing}) << "another kind of file";
    scene("cellar", "\t<OBJECT NAME=\"Barrel\" CLASSNAME=\"CTestLinkedObject\" GUID=\"" + guid + "3\"/>\n");
    StartFiles().Refresh(nullptr);
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << "a scene file come";
    // Removing the file makes the opposite change: the GUID ending in 2 loses its only definition,
    // while the one ending in 3 is still defined by the cellar. The warning therefore moves from
    // "Partners" to "Partner".
    std::filesystem::remove(folder.Program() + "Game/scenes/attic.kyvemap");
    StartFiles().Refresh(nullptr);
    EXPECT_EQ(warnings(), std::vector<std::string>{partnerMissing}) << "a scene file gone";
}

} // namespace
} // namespace Velto::Test
