#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/function.h"
#include "reflection/trigger.h"
#include "save_load_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class HierarchyXmlTest : public SaveLoadFixture {
protected:
    static std::shared_ptr<IXMLNode> Parse(const std::string& text) {
        CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
        return LoadXML(&reader);
    }
    static std::string Text(IXMLNode& node) {
        CMemoryStreamWriter writer;
        node.WriteXML(&writer);
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    }
    std::shared_ptr<CHierarchy> MakeEditorHierarchy() {
        auto editor = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
        made.push_back(editor);
        return editor;
    }
    static std::string Attribute(const IXMLNode& node, const char* name) {
        return node.HasAttribute(name) ? node.GetAttribute(name) : "<none>";
    }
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
    hidden->SetHidden(true);
    hidden->count = 4;
    MakeLinked("Child", hidden);
    struct Case {
        const char* label;
        std::shared_ptr<CLinkedObject> object;
        bool recursive;
        const char* hiddenAttribute;
        std::vector<std::string> children;
    };
    const Case cases[] = {
        {"defaults only", plain, true, "<none>", {}},
        {"hidden with a value and a child", hidden, true, "1", {"SCHEMA", "OBJECT"}},
        {"not recursive", hidden, false, "1", {"SCHEMA"}},
    };
    for (const Case& c : cases) {
        CXMLNodeEx node;
        hierarchy->SaveObjectToXml(node, *c.object, c.recursive);
        EXPECT_STREQ(node.GetName(), "HIERARCHY") << c.label;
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
    const auto existing = MakeLinked("Existing");
    const std::string inUse = FormatGuid(existing->GetGuid());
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
    for (const bool editor : {false, true}) {
        const auto target = editor ? MakeEditorHierarchy() : MakeHierarchy("game");
        SHierarchyLoadOptions options;
        options.wantGuidMap = true;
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
        target->Clear();
    }
}

TEST_F(HierarchyXmlTest, SavedTreeReloadsBesideItselfWithReferencesFollowing) {
    const auto outside = MakeLinked("Outside");
    const auto door = MakeDoor(outside);
    CXMLNodeEx node;
    ASSERT_TRUE(hierarchy->SaveToXml(node));
    for (const bool underParent : {false, true}) {
        const auto target = MakeHierarchy("target");
        const auto shelf = underParent ? target->NewObject("Shelf", "CHierarchyObject", nullptr) : nullptr;
        ASSERT_TRUE(target->LoadFromXml(node, shelf));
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
    target->Activate();
    CLinkedObject::HookLog().clear();
    ASSERT_TRUE(target->LoadFromXml(node));
    std::vector<std::string> expected;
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
    const auto odd = MakeLinked("Quote \"<&>' name", door);
    odd->label = "a < b & \"c\" > 'd'\ttab";
    odd->SetHidden(true);
    folder.Put("Game/placeholder.kyvemap", "<HIERARCHY/>");
    StartFiles();
    const std::string outside = folder.Program() + "Export/";
    ASSERT_TRUE(hierarchy->SaveToXmlFile("room.kyvemap", "Game/"));
    ASSERT_TRUE(hierarchy->SaveObjectToXmlFile("door.kyvemap", outside, *door, true));
    for (const std::string& path : {folder.Program() + "Game/room.kyvemap", outside + "door.kyvemap"}) {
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

} // namespace
} // namespace Velto::Test
