// The resources tree: the message lists of a resource entry, the kinds the video and
// texture entries report, the settings they keep in step, and the tree through the binary
// and XML hierarchy forms.
#include "game/project/project_resources.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/mini_project.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace project_resources {

// Counts the notifications of each property on top of the video entry's own rules.
class CTestCountingVideoResource : public CProject_VideoResource {
public:
    // The class carries type information of its own because the forcing test makes it by name
    // through FindClass, as it would a class of the project.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Counts before handing on, so a property that the base's rules change in turn comes back
    // through here and is counted as well. A null field is counted under the empty name.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        ++notified[field ? field->GetName() : std::string()];
        CProject_VideoResource::OnNotification(field);
    }
    // Keyed by property name. A property that was not notified has no entry, so comparing the
    // whole map also proves which properties stayed silent.
    std::map<std::string, int> notified;
};

// The name given here is the one FindClass looks up. The class stands outside the unnamed
// namespace, unlike the tests that use it.
VELTO_RTTI_CLASS(CTestCountingVideoResource, CProject_VideoResource, "CTestCountingVideoResource", 0);

namespace {

using Texts = std::vector<std::string>;

// Common ground for the tests: started services, trees that are cleared at the end whatever the
// outcome, and helpers that make objects and set properties from text.
class ProjectResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { mini.StartServices(); }
    // Runs while mini is still alive, and also after a test that an ASSERT ended early. Some tests
    // have already cleared a tree themselves, so Clear has to bear a second call.
    void TearDown() override {
        for (const auto& hierarchy : made)
            hierarchy->Clear();
    }
    // The tree is held in made as well as by the caller, which is how TearDown still reaches it
    // once the test's own pointer is gone.
    std::shared_ptr<CHierarchy> Make() {
        made.push_back(CreateHierarchy(false, false));
        return made.back();
    }
    template <class T>
    static std::shared_ptr<T> New(CHierarchy& hierarchy, const std::string& name, const char* className,
                                  const std::shared_ptr<CHierarchyObject>& parent) {
        // A failed creation or a wrong class gives null and a recorded failure, but the test goes
        // on: a fatal ASSERT can't be used in a function that returns a value. Callers that can't
        // do without the object check it themselves.
        auto object = DynamicCast<T>(hierarchy.NewObject(name, className, parent));
        EXPECT_TRUE(object) << name;
        return object;
    }
    // Made as the registry makes objects, so property views reach them.
    template <class T>
    static std::shared_ptr<T> Create() {
        auto object = DynamicCast<T>(T::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "made"));
        EXPECT_TRUE(object);
        return object;
    }
    // Sets a property from text, the way an editor or a file would, so the object's notifications
    // run. The ASSERTs leave this helper but not the calling test.
    static void Set(CRttiClass& object, const char* name, const std::string& text) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        ASSERT_TRUE(property->SetText(text)) << name;
    }

    MiniProject mini;
    // Declared after mini and therefore destroyed before it, so the trees' last references here go
    // while the services still exist.
    std::vector<std::shared_ptr<CHierarchy>> made;
};

// One line per object and per field, in tree order.
void Describe(const CHierarchyObject& object, const std::string& path, Texts& out) {
    // The identifier is part of the line, so two trees match only if a save and load kept the
    // GUIDs too, not just the names and values.
    out.push_back(path + " " + object.GetClassName() + " " + FormatGuid(object.GetGuid()));
    const std::shared_ptr<CClassTypeInfo>& info = object.GetClassTypeInfo();
    // The count includes inherited fields, so an entry's message lists and resource type are
    // described along with what its own class adds.
    for (std::size_t i = 0; i < info->GetFieldCount(); ++i) {
        const std::shared_ptr<CClassField> field = info->GetField(i);
        std::string text;
        // Null fields, bit fields and fields whose ToString returns false leave no line, so
        // comparing two descriptions says nothing about them.
        if (field && (field->GetFlags() & kFieldFlagBitField) == 0 && field->ToString(&object, text))
            out.push_back(path + " | " + field->GetQualifiedName() + " = " + text);
    }
    for (const CHierarchyObject* child : object.GetChildren())
        Describe(*child, path + "." + child->GetName(), out);
}

// Starts at the root, which must exist. The root's name opens the path of every line.
Texts Describe(CHierarchy& hierarchy) {
    Texts lines;
    Describe(*hierarchy.GetRoot(), hierarchy.GetRoot()->GetName(), lines);
    return lines;
}

TEST_F(ProjectResourcesTest, ThePropertiesAreRegisteredInOrderWithTheirDefaults) {
    struct Case {
        const char* className;
        Texts properties;  // "name = default"
    };
    // The texts are the registered names in order of registration with the value of a fresh
    // object. An empty list states that the class adds no field to those it inherits.
    const Case cases[] = {
        {"CProject_ResourcesRoot", {"GatheredContexts = "}},
        {"CProject_Resource", {"ErrorMessages = ", "MessageKeys = ", "Resource type = 12"}},
        {"CProject_SoundResource", {"Sound category = 0"}},
        {"CProject_VideoResource",
         {"Fullscreen video = 0", "Force source format = 0", "Size scale = 1", "Bitrate scale = 1"}},
        {"CProject_TextureResource",
         {"Exclude from atlas = 0", "Force common group = 0", "Atlas downscale factor = 0", "Sharpen if scaled = 1",
          "Is wrapped = 0", "Atlas category = 0"}},
        {"CProject_Resources", {}},
        {"CProject_FontResource", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.className);
        ASSERT_TRUE(info);
        const std::shared_ptr<CRttiClass> object = info->CreateInstance(KYVE_GUID{}, "made");
        ASSERT_TRUE(object);
        Texts own;
        // The class's own fields come last.
        const std::size_t inherited = info->GetFieldCount() - info->GetOwnFieldCount();
        // Starting past the inherited fields keeps a base's properties out of the list. A sound
        // entry is also a CProject_Resource, yet its row expects just "Sound category = 0".
        for (std::size_t i = inherited; i < info->GetFieldCount(); ++i) {
            const std::shared_ptr<CClassField> field = info->GetField(i);
            std::string text;
            field->ToString(object.get(), text);
            own.push_back(field->GetQualifiedName() + " = " + text);
        }
        // Comparing whole lists makes an added, missing or reordered property fail, as well as a
        // changed default.
        EXPECT_EQ(own, c.properties);
    }
    const auto texture = FindClass("CProject_TextureResource");
    EXPECT_EQ(texture->FindField("Sharpen if scaled")->GetDescription(),
              "For now sharpen is always disabled when downsaling texture");
    EXPECT_EQ(texture->FindField("Is wrapped")->GetDescription(),
              "Check this flag when texture is used wrapped or with UV values beyond [0,1] range");
}

// A key is the three parts joined by dashes, and message i belongs to key i. An empty message
// takes the key out of both lists.
TEST_F(ProjectResourcesTest, SetMessageKeepsTheKeysAndMessagesInStep) {
    struct Step {
        const char* message;
        const char* a;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Texts keys;
        Texts messages;
    };
    // In the third case the keys become 1-b-c, 2-b-c, 3-b-c; the empty message for "2" then
    // removes index 1 from both lists, and "three" moves down together with 3-b-c. Setting a key
    // twice replaces its message instead of adding a second entry.
    const Case cases[] = {
        {"an empty message for a missing key", {{"", "x"}}, {}, {}},
        {"the same key twice", {{"first", "x"}, {"second", "x"}}, {"x-b-c"}, {"second"}},
        {"the second of three removed",
         {{"one", "1"}, {"two", "2"}, {"three", "3"}, {"", "2"}},
         {"1-b-c", "3-b-c"},
         {"one", "three"}},
        {"an empty message for a key again missing", {{"one", "1"}, {"", "1"}, {"", "1"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto resource = Create<CProject_Resource>();
        for (const Step& step : c.steps)
            resource->SetMessage(step.message, step.a, "b", "c");
        EXPECT_EQ(resource->GetMessageKeys(), c.keys);
        EXPECT_EQ(resource->GetErrorMessages(), c.messages);
    }

    const auto resource = Create<CProject_Resource>();
    // These two keys differ only in how the parts are split. If the empty last part were dropped,
    // both would read tex-atlas-size and the second message would replace the first.
    resource->SetMessage("too big", "tex", "atlas", "size");
    resource->SetMessage("no file", "tex-atlas", "size", "");
    EXPECT_TRUE(resource->HasMessage("tex", "atlas", "size"));
    EXPECT_FALSE(resource->HasMessage("tex", "atlas", "Size"));
    EXPECT_EQ(resource->GetMessage("tex", "atlas", "size"), "too big");
    EXPECT_EQ(resource->GetMessage("tex-atlas", "size", ""), "no file");
    // A missing key reads as an empty text, not as an error; HasMessage is the way to ask whether
    // it is there.
    EXPECT_EQ(resource->GetMessage("tex", "atlas", ""), "");
    resource->ClearMessages();
    EXPECT_TRUE(resource->GetMessageKeys().empty());
    EXPECT_TRUE(resource->GetErrorMessages().empty());
}

// A file may hold more keys than messages: the entry neither reads past its messages nor
// loses step with its keys.
TEST_F(ProjectResourcesTest, MessageListsOfDifferentLengthsFromAFileStayInStep) {
    const auto resource = Create<CProject_Resource>();
    // The text form of a list separates its items with a bar, so this gives two keys, while the
    // next line gives one message.
    Set(*resource, "MessageKeys", "a-b-c|d-e-f");
    Set(*resource, "ErrorMessages", "only one");
    ASSERT_EQ(resource->GetMessageKeys().size(), 2u);
    ASSERT_EQ(resource->GetErrorMessages().size(), 1u);
    // The key is found at index 1, where there is no message, so the answer is empty.
    EXPECT_EQ(resource->GetMessage("d", "e", "f"), "");
    // The key exists, so no key is added; the message list has to grow to index 1 for the text to
    // land beside it.
    resource->SetMessage("now two", "d", "e", "f");
    EXPECT_EQ(resource->GetErrorMessages(), (Texts{"only one", "now two"}));
    // Removing index 0 from both lists leaves d-e-f paired with "now two". Had the lists been out
    // of step, the wrong message would remain.
    resource->SetMessage("", "a", "b", "c");
    EXPECT_EQ(resource->GetMessageKeys(), (Texts{"d-e-f"}));
    EXPECT_EQ(resource->GetErrorMessages(), (Texts{"now two"}));
}

TEST_F(ProjectResourcesTest, NewVideoAndTextureEntriesReportTheirNaturalKindAndKeep12Stored) {
    struct Case {
        const char* className;
        std::int32_t set;
        std::int32_t reported;
        std::int32_t stored;
    };
    // A set value of -1 means that SetResourceType isn't called. While 12 is stored, a video
    // reports 2 and a texture 0, and setting that same kind leaves the 12 in place. Another kind
    // is stored as given. Sound has no such substitute and reports the 12 itself.
    const Case cases[] = {
        {"CProject_VideoResource", -1, 2, 12},  {"CProject_VideoResource", 2, 2, 12},
        {"CProject_VideoResource", 0, 0, 0},    {"CProject_TextureResource", -1, 0, 12},
        {"CProject_TextureResource", 0, 0, 12}, {"CProject_TextureResource", 2, 2, 2},
        {"CProject_SoundResource", -1, 12, 12}, {"CProject_SoundResource", 2, 2, 2},
        {"CProject_FontResource", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.className) + " " + std::to_string(c.set));
        const auto resource =
            DynamicCast<CProject_Resource>(FindClass(c.className)->CreateInstance(KYVE_GUID{}, "made"));
        ASSERT_TRUE(resource);
        if (c.set >= 0)
            resource->SetResourceType(c.set);
        EXPECT_EQ(resource->GetResourceType(), c.reported);
        EXPECT_EQ(resource->GetStoredResourceType(), c.stored);
    }
    // Once another kind is stored, the natural kind is stored over it.
    const auto video = Create<CProject_VideoResource>();
    video->SetResourceType(5);
    // Unlike the row that sets 2 on a fresh video and keeps 12, the stored value here is 5, so
    // leaving it alone would go on reporting 5.
    video->SetResourceType(2);
    EXPECT_EQ(video->GetStoredResourceType(), 2);
}

TEST_F(ProjectResourcesTest, TheDownscaleCodesGiveTheirScales) {
    // Codes 1 to 3 double the scale at each step, 2, 4 and 8; codes 4 to 6 halve it, 0.5, 0.25 and
    // 0.125. Zero and codes outside the range, such as 9 and -1, give 1.
    const std::pair<std::int32_t, float> cases[] = {{0, 1.0f},  {1, 2.0f},   {2, 4.0f},    {3, 8.0f}, {4, 0.5f},
                                                    {5, 0.25f}, {6, 0.125f}, {9, 1.0f}, {-1, 1.0f}};
    for (const auto& [code, scale] : cases) {
        const auto texture = Create<CProject_TextureResource>();
        Set(*texture, "Atlas downscale factor", std::to_string(code));
        EXPECT_FLOAT_EQ(texture->GetAtlasDownscale(), scale) << code;
    }
    const auto texture = Create<CProject_TextureResource>();
    Set(*texture, "Atlas category", "3");
    Set(*texture, "Exclude from atlas", "1");
    // The group number is one above the stored category: 3 gives 4.
    EXPECT_EQ(texture->GetAtlasGroupNumber(), 4);
    EXPECT_TRUE(texture->IsExcludedFromAtlas());
    EXPECT_FALSE(texture->IsForcedToCommonGroup());
}

TEST_F(ProjectResourcesTest, ADownscaledTextureLosesItsSharpeningOnLoadAndOnEdit) {
    // Both entries ask for sharpening in the file. The first has code 2, a scale of 4, and must
    // lose it; the second has code 4, a scale of 0.5, and keeps it.
    const std::string text = R"(<HIERARCHY>
<OBJECT NAME="resources" CLASSNAME="CProject_ResourcesRoot" GUID="7:8:1:0:0:0:0:0:0:0:1">
<OBJECT NAME="halved" CLASSNAME="CProject_TextureResource" GUID="7:8:1:0:0:0:0:0:0:0:2">
<SCHEMA><PROPERTY NAME="Atlas downscale factor">2</PROPERTY><PROPERTY NAME="Sharpen if scaled">1</PROPERTY></SCHEMA>
</OBJECT>
<OBJECT NAME="doubled" CLASSNAME="CProject_TextureResource" GUID="7:8:1:0:0:0:0:0:0:0:3">
<SCHEMA><PROPERTY NAME="Atlas downscale factor">4</PROPERTY><PROPERTY NAME="Sharpen if scaled">1</PROPERTY></SCHEMA>
</OBJECT>
</OBJECT>
</HIERARCHY>
)";
    mini.Folder().Put(std::string(MiniProject::kRoot) + "/textures.kyvemap", text);
    mini.RefreshFiles();
    const auto tree = Make();
    ASSERT_TRUE(tree->LoadHierarchyFile("textures.kyvemap", true));
    const auto halved = DynamicCast<CProject_TextureResource>(tree->FindObjectByPath("halved"));
    const auto doubled = DynamicCast<CProject_TextureResource>(tree->FindObjectByPath("doubled"));
    ASSERT_TRUE(halved && doubled);
    EXPECT_FALSE(halved->IsSharpenedIfScaled());
    EXPECT_TRUE(doubled->IsSharpenedIfScaled());

    // An edit of either property applies the same rule.
    Set(*doubled, "Atlas downscale factor", "1");
    // Code 1 is a scale of 2, so the edit of the factor alone switches the sharpening off.
    EXPECT_FALSE(doubled->IsSharpenedIfScaled());
    // Asking for sharpening while the scale is still 2 is accepted as an edit but undone by the
    // rule before Set returns.
    Set(*doubled, "Sharpen if scaled", "1");
    EXPECT_FALSE(doubled->IsSharpenedIfScaled());
    // The factor has to change first: at a scale of 0.25 the following request holds, whereas in
    // the other order it would be undone at once.
    Set(*doubled, "Atlas downscale factor", "5");
    Set(*doubled, "Sharpen if scaled", "1");
    EXPECT_TRUE(doubled->IsSharpenedIfScaled());
    Set(*doubled, "Is wrapped", "1");
    // Code 3 is a scale of 8; the texture being marked as wrapped doesn't exempt it from the rule.
    Set(*doubled, "Atlas downscale factor", "3");
    EXPECT_FALSE(doubled->IsSharpenedIfScaled());
}

TEST_F(ProjectResourcesTest, ForcingTheSourceFormatAndTheScalesComeToRestAfterOnePass) {
    const auto video =
        DynamicCast<CTestCountingVideoResource>(FindClass("CTestCountingVideoResource")->CreateInstance(KYVE_GUID{}, "v"));
    ASSERT_TRUE(video);
    // This first change is one of the two size scale notifications expected below. The forcing is
    // already off, so it isn't set again and isn't notified.
    Set(*video, "Size scale", "0.5");
    EXPECT_FALSE(video->IsSourceFormatForced());
    Set(*video, "Force source format", "1");
    EXPECT_TRUE(video->IsSourceFormatForced());
    EXPECT_FLOAT_EQ(video->GetSizeScale(), 1.0f);
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 1.0f);
    // The size scale went back to 1 without touching the forcing; the bitrate scale was 1.
    EXPECT_EQ(video->notified, (std::map<std::string, int>{{"Force source format", 1}, {"Size scale", 2}}));

    // The opposite direction: a scale other than 1 lifts the forcing, which accounts for its
    // second notification. Lifting it must not reset the scales, or the 0.8 just set would be
    // lost.
    Set(*video, "Bitrate scale", "0.8");
    EXPECT_FALSE(video->IsSourceFormatForced());
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 0.8f);
    EXPECT_FLOAT_EQ(video->GetSizeScale(), 1.0f);
    EXPECT_EQ(video->notified,
              (std::map<std::string, int>{{"Force source format", 2}, {"Size scale", 2}, {"Bitrate scale", 1}}));

    // Other properties start nothing.
    Set(*video, "Fullscreen video", "1");
    EXPECT_FLOAT_EQ(video->GetBitrateScale(), 0.8f);
    EXPECT_FALSE(video->IsSourceFormatForced());
}

TEST_F(ProjectResourcesTest, TheTextureGroupsRoundTripThroughTheBinaryAndXmlForms) {
    const auto source = Make();
    // A root class made without a parent becomes the tree's root.
    source->NewObject("resources", "CProject_ResourcesRoot", nullptr);
    const auto top = source->GetRoot();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->GetClassName(), "CProject_ResourcesRoot");
    // Two items, so that the separator of a list has to survive both forms too.
    Set(*top, "GatheredContexts", "Garden|Hall");
    const auto textures = New<CProject_TextureResources>(*source, "textures", "CProject_TextureResources", top);
    int index = 0;
    for (const char* group : {"missing", "used", "unused"}) {
        const auto node = New<CProject_TextureResources>(*source, group, "CProject_TextureResources", textures);
        const auto texture =
            New<CProject_TextureResource>(*source, std::string(group) + ".png", "CProject_TextureResource", node);
        ASSERT_TRUE(texture);
        // The index goes up here and the lines below use the new value, so their order matters.
        // The three textures get categories 1, 2, 3 and downscale codes 4, 5, 6, whose scales
        // below 1 leave the default sharpening alone.
        Set(*texture, "Atlas category", std::to_string(++index));
        Set(*texture, "Atlas downscale factor", std::to_string(index + 3));
        Set(*texture, "Force common group", index == 2 ? "1" : "0");
        texture->SetMessage(std::string("seen in ") + group, "atlas", group, "1");
        // The third texture stores 7. For the other two, 0 is what a texture reports anyway, so 12
        // stays stored and the round trip covers both situations.
        texture->SetResourceType(index == 3 ? 7 : 0);
    }
    const auto video = New<CProject_VideoResource>(*source, "intro.webm", "CProject_VideoResource", top);
    Set(*video, "Bitrate scale", "0.75");
    Set(*New<CProject_SoundResource>(*source, "click.wav", "CProject_SoundResource", top), "Sound category", "4");
    New<CProject_FontResource>(*source, "Title", "CProject_FontResource", top);
    New<CProject_LocalizedTextResource>(*source, "text.xml", "CProject_LocalizedTextResource", top);
    // Taken before the tree is saved and cleared; both loaded trees are measured against this one
    // description.
    const Texts expected = Describe(*source);
    // Guards the comparisons below, which would also succeed between two descriptions that hold
    // next to nothing.
    ASSERT_GT(expected.size(), 40u);

    // The binary form.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(source->SaveCompressed(std::make_shared<CMemoryStreamWriter>(bytes)));
    // The XML form, checked by another tool.
    ASSERT_TRUE(source->SaveToXmlFile("resources.kyvemap", "Game/"));
    const std::string xmlPath = mini.Folder().Program() + "Game/resources.kyvemap";
    // Needs xmllint on the machine running the test. With --noout it prints no document, and an
    // exit code of 0 means the file is well-formed. The quotes keep a path with spaces in one
    // piece.
    EXPECT_EQ(RunTool("xmllint --noout '" + xmlPath + "'"), 0);
    // The identifiers are free again for the loads.
    source->Clear();

    const auto fromBinary = Make();
    CMemoryStreamReader reader(bytes);
    ASSERT_TRUE(fromBinary->LoadFromMemory(reader, true));
    EXPECT_EQ(Describe(*fromBinary), expected);
    // The XML load brings in the same identifiers, so this tree has to give them up first.
    fromBinary->Clear();

    // The XML file was written after the services started, so the file list is refreshed before
    // the load looks for it by name.
    mini.RefreshFiles();
    const auto fromXml = Make();
    ASSERT_TRUE(fromXml->LoadHierarchyFile("resources.kyvemap", true));
    EXPECT_EQ(Describe(*fromXml), expected);
    // Entries are named after their files, so not reached by a dotted path.
    const auto usedGroup = fromXml->FindObjectByPath("textures.used");
    ASSERT_TRUE(usedGroup);
    // The dot in used.png would be taken as a step in the path, so the entry is looked up by its
    // plain name under the group.
    const auto used = DynamicCast<CProject_TextureResource>(usedGroup->FindChild("used.png"));
    ASSERT_TRUE(used);
    EXPECT_EQ(used->GetMessage("atlas", "used", "1"), "seen in used");
    EXPECT_TRUE(used->IsForcedToCommonGroup());
    // The test set 0 on this texture, yet the file carries the stored 12 and not the reported
    // kind.
    EXPECT_EQ(used->GetStoredResourceType(), 12);
}

} // namespace
} // namespace project_resources
} // namespace Velto::Test
