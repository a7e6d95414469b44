// Logic objects: the enter and leave events with their first-time variants, the saved
// "FirstEnterLeave" flag through the binary and the XML object form, and the visited flag of
// the hierarchy.
#include "game/objects/logic_object.h"

#include "game/objects/game_object.h"
#include "game/zoom/zoom_content.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "support/game_kit.h"
#include "support/zoom_doubles.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Writes the fields it is notified of into the kit's log.
class CNotedLogicObject : public CLogicObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The base handles the notification first, so the entry lands after whatever the base logs
    // meanwhile. A null field, or a notification while no kit log is active, adds nothing.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        CLogicObject::OnNotification(field);
        if (field && ActiveGameKitLog() != nullptr)
            ActiveGameKitLog()->push_back("notified " + field->GetName());
    }
};

VELTO_RTTI_CLASS(CNotedLogicObject, CLogicObject, "CTestNotedLogicObject", 0);

// Lies in the zoom content a test gives it, whatever its parents.
class CZoomedLogicObject : public CLogicObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The link is weak, so it does not keep the content alive. Once the content is gone lock()
    // gives null, the same answer as when no content was ever set.
    std::shared_ptr<CHierarchyObject> GetZoomContent() const override { return content.lock(); }

    std::weak_ptr<CHierarchyObject> content;
};

VELTO_RTTI_CLASS(CZoomedLogicObject, CLogicObject, "CTestZoomedLogicObject", 0);

// LogEvent takes these names as they are and RegisteredSurface looks them up with "Events." in
// front, so they have to match the registered fields letter for letter.
const std::vector<std::string> kLogicEvents = {"OnEnter", "OnFirstEnter", "OnLeave", "OnFirstLeave"};

// Runs with a play hierarchy and with an editor one, so an expectation written here has to hold in
// both kinds.
class LogicObjectTest : public GameKitByKind {
protected:
    // The check is not fatal, because gtest's ASSERT macros cannot be used in a function that
    // returns a value. Callers therefore assert on the result themselves.
    std::shared_ptr<CNotedLogicObject> MakeLogged(const std::string& name) {
        auto object = Make<CNotedLogicObject>(name);
        EXPECT_TRUE(object);
        for (const std::string& event : kLogicEvents)
            LogEvent(object, event);
        // Emptied last, so that a test sees only what it causes itself and nothing from the setup.
        TakeLog();
        return object;
    }
};

TEST_P(LogicObjectTest, EnterAndLeaveSequences) {
    // Only a leave uses up the first-time state. In "ELEL" the first E runs both enter events, the
    // first L runs OnFirstLeave, clears the flag and runs OnLeave, and the second pair runs the
    // plain events alone. In "EE" nothing has cleared the flag, so OnFirstEnter comes twice. In
    // "LE" the leave has already cleared it, so the enter is plain.
    const struct {
        const char* name;
        // 'E' an enter, 'L' a leave.
        const char* steps;
        // The order is part of the expectation: the first-time event precedes the plain one, and
        // the field's notification falls between OnFirstLeave and OnLeave.
        std::vector<std::string> events;
    } cases[] = {
        {"entered, left, entered, left", "ELEL",
         {"OnFirstEnter", "OnEnter", "OnFirstLeave", "notified FirstEnterLeave", "OnLeave", "OnEnter", "OnLeave"}},
        {"two enters without a leave", "EE", {"OnFirstEnter", "OnEnter", "OnFirstEnter", "OnEnter"}},
        {"left before any enter", "LE", {"OnFirstLeave", "notified FirstEnterLeave", "OnLeave", "OnEnter"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto object = MakeLogged(row.name);
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->IsFirstEnterLeavePending());
        for (const char* step = row.steps; *step != '\0'; ++step) {
            if (*step == 'E')
                object->OnEnter();
            else
                object->OnLeave();
        }
        EXPECT_EQ(TakeLog(), row.events);
        // Without an 'L' in the steps find gives npos and the flag must still be pending, as for
        // "EE". The other two rows contain a leave and expect false.
        EXPECT_EQ(object->IsFirstEnterLeavePending(), std::string(row.steps).find('L') == std::string::npos);
    }
}

TEST_P(LogicObjectTest, TheHierarchysEnterMarksItVisited) {
    const auto object = MakeLogged("Door");
    EXPECT_FALSE(hierarchy->HasFirstEnter());
    // The object is not called directly here: its events have to arrive through the hierarchy's
    // own Enter and Leave.
    hierarchy->Enter();
    EXPECT_TRUE(hierarchy->HasFirstEnter());
    hierarchy->Leave();
    // The leave in between has cleared the flag, so this second enter adds a single "OnEnter" to
    // the log.
    hierarchy->Enter();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnFirstEnter", "OnEnter", "OnFirstLeave", "notified FirstEnterLeave", "OnLeave",
                                     "OnEnter"}));
}

TEST_P(LogicObjectTest, BaseOperationsDoNothing) {
    const auto object = MakeLogged("Plain");
    const auto item = Make<CLogicObject>("Item");
    EXPECT_FALSE(object->IsActive());
    EXPECT_FALSE(object->IsEffectRunning());
    object->UseObject(item);
    object->UseOnObject(item);
    object->Resume();
    object->Suspend();
    // The noted class also logs field notifications, so an empty log shows that no logged event
    // ran and no field was reported.
    EXPECT_TRUE(TakeLog().empty());
}

TEST_P(LogicObjectTest, OpenZoomNeedsTheObjectsOwnContentOpenAndActive) {
    // The object under test compares its content with this double's openContent, so assigning that
    // member is how the test opens, switches or closes a close-up.
    FakeZoomSceneList zooms;
    const auto outside = Make<CLogicObject>("Outside");
    EXPECT_FALSE(outside->IsInOpenZoom()) << "in no zoom content";

    const auto content = Make<CZoomContent>("Content");
    const auto inside = Make<CLogicObject>("Inside", content);
    EXPECT_FALSE(inside->IsInOpenZoom()) << "no close-up open";
    zooms.openContent = content;
    EXPECT_TRUE(inside->IsInOpenZoom());
    content->SetVisible(false);
    EXPECT_FALSE(inside->IsInOpenZoom()) << "the open content is hidden, so not active";
    // Made visible again before the switch, so that the next false can only come from the other
    // content being open.
    content->SetVisible(true);
    zooms.openContent = Make<CZoomContent>("Other");
    EXPECT_FALSE(inside->IsInOpenZoom()) << "another content is open";

    // A logic content answers for itself.
    const auto logicContent = Make<CGameObject>("LogicContent");
    const auto zoomed = Make<CZoomedLogicObject>("Zoomed");
    // The content is a plain game object, not a CZoomContent, and is reached through the
    // overridden GetZoomContent instead of a parent.
    zoomed->content = logicContent;
    // False because openContent still holds "Other" from the steps above.
    EXPECT_FALSE(zoomed->IsInOpenZoom());
    zooms.openContent = logicContent;
    EXPECT_TRUE(zoomed->IsInOpenZoom());
    logicContent->SetEnabled(false);
    EXPECT_FALSE(zoomed->IsInOpenZoom()) << "the open content is not active";
}

INSTANTIATE_TEST_SUITE_P(Hierarchies, LogicObjectTest,
                         ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor), HierarchyKindName);

// Saved after the first leave the flag is written as false and the load marks the hierarchy
// visited; saved before it, the flag keeps its default, is not written, and the first enter
// comes again.
class LogicObjectSaveTest : public GameKit {
protected:
    using Bytes = std::vector<std::uint8_t>;

    // A row that fails an assertion leaves its loaded hierarchy behind, so it is cleared here,
    // before the kit goes down. After a full run the pointer is already null.
    void TearDown() override {
        if (loaded)
            loaded->Clear();
        GameKit::TearDown();
    }

    // Two stages: the hierarchy is saved plain into memory, then those bytes are compressed, which
    // is the form LoadBinary hands to LoadFromMemory.
    Bytes SaveBinary() {
        auto plain = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy->Save(plain));
        auto compressed = std::make_shared<CMemoryStreamWriter>();
        CCompressedStreamWriter writer(compressed);
        writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
        // Finish has to come before the bytes are taken, as the compressed stream is complete only
        // then.
        EXPECT_TRUE(writer.Finish());
        return compressed->GetBytes();
    }
    std::string SaveXml() {
        CMemoryStreamWriter writer;
        EXPECT_TRUE(hierarchy->SaveToXmlStream(writer));
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    }
    bool LoadBinary(const Bytes& bytes) {
        loaded = CreateHierarchy(false, false);
        CMemoryStreamReader reader(bytes);
        return loaded->LoadFromMemory(reader, true);
    }
    bool LoadXml(const std::string& text) {
        loaded = CreateHierarchy(false, false);
        CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()));
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        // Text that gives no node makes the result false before the node is dereferenced.
        return node && loaded->LoadFromXmlLocked(*node, true);
    }
    std::shared_ptr<CLogicObject> LoadedDoor() {
        return DynamicCast<CLogicObject>(loaded->FindObjectByPath("Door"));
    }

    std::shared_ptr<CHierarchy> loaded;
};

TEST_F(LogicObjectSaveTest, FirstEnterLeaveSurvivesBothForms) {
    // Set before the first row, since both the XML save and the XML load come after it.
    core.createXml = [] { return CreateXMLNode(); };
    const struct {
        const char* name;
        bool leftBeforeSaving;
        bool binary;
    } cases[] = {
        {"binary, saved after the first leave", true, true},
        {"XML, saved after the first leave", true, false},
        {"binary, saved before the first leave", false, true},
        {"XML, saved before the first leave", false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        hierarchy->Clear();
        // A fresh hierarchy for each row, so that "Door" starts with its flag pending whatever the
        // previous row did. It has to be given the kit's owner again.
        hierarchy = CreateHierarchy(false, false);
        hierarchy->SetOwner(owner);
        const auto door = Make<CLogicObject>("Door");
        ASSERT_TRUE(door);
        for (const std::string& event : kLogicEvents)
            LogEvent(door, event);
        // Entering alone leaves the flag at its default, so the leave below is what separates the
        // two kinds of row.
        door->OnEnter();
        if (row.leftBeforeSaving)
            door->OnLeave();
        TakeLog();

        // Both forms are saved in each row, whichever is loaded later, so the check on the XML
        // text also runs for the binary rows.
        const std::string xml = SaveXml();
        // The flag is written only once it differs from its default.
        EXPECT_EQ(xml.find("FirstEnterLeave") != std::string::npos, row.leftBeforeSaving);
        const Bytes binary = SaveBinary();
        hierarchy->Clear();

        ASSERT_TRUE(row.binary ? LoadBinary(binary) : LoadXml(xml));
        const auto copy = LoadedDoor();
        ASSERT_TRUE(copy);
        EXPECT_EQ(loaded->HasFirstEnter(), row.leftBeforeSaving) << "no event on load, only the visited mark";
        EXPECT_TRUE(TakeLog().empty());
        // LogEvent is not called on the copy, so an entry in the log also shows that the event
        // actions were saved and loaded with the door.
        copy->OnEnter();
        const GameKitLog expected = row.leftBeforeSaving ? GameKitLog{"OnEnter"} : GameKitLog{"OnFirstEnter", "OnEnter"};
        EXPECT_EQ(TakeLog(), expected);
        loaded->Clear();
        // Reset as well as cleared, so that TearDown finds nothing left to clear.
        loaded.reset();
    }
}

TEST_F(LogicObjectSaveTest, RegisteredSurface) {
    const auto& info = CLogicObject::StaticClassInfo();
    EXPECT_EQ(info->GetBaseClass(), CPanel::StaticClassInfo());
    for (const std::string& event : kLogicEvents) {
        // Looks among the fields the class registers itself, so an event of the same name in the
        // panel would not satisfy it.
        const auto field = info->FindOwnField("Events." + event);
        ASSERT_TRUE(field) << event;
        EXPECT_NE(field->GetFlags() & kFieldFlagEditorKind1, 0u) << event;
    }
    const auto flag = info->FindOwnField("FirstEnterLeave");
    ASSERT_TRUE(flag);
    EXPECT_EQ(flag->GetBitMask(), CLogicObject::kFirstEnterLeave);
    EXPECT_NE(flag->GetFlags() & kFieldFlagReported, 0u);
    EXPECT_EQ(info->GetFunctionCount(), CPanel::StaticClassInfo()->GetFunctionCount()) << "no function of its own";
}

} // namespace
} // namespace Velto::Test
