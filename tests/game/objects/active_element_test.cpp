// Active elements: their states and the measuring of state images, the use with and without an
// item and the wrong-item answer, the cursor and its legacy field, the text-style queries and
// the hover highlight over frames.
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/objects/active_element.h"
#include "game/objects/object_highlight_settings.h"
#include "game/objects/passive_element.h"
#include "gfx/gfx_renderer.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_system.h"
#include "scripting/custom_action.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace active_element {
namespace {

using Names = std::vector<std::string>;

// Drives active elements through a test hierarchy and checks what they leave behind: state name,
// texture, size, cursor, event log, played sounds and highlight overlay. Most tests use a table of
// cases that builds a fresh element, sets it up through its named properties, acts on it and
// compares the result with the row. Recording doubles for the HUD, the comment service and the
// renderer stand in for the game, and what they log has to be drained between set-up and action.
// Highlight settings and the inventory are reached through a current instance, so creating or
// deleting them changes what elements see. The editor fixture near the end repeats the creation
// and texture steps in an editor hierarchy, where their effects differ from run time.
class ActiveElementTest : public GameKit {
protected:
    // An element with one state per (name, image, size known) in order, each 30 x 20.
    struct StateSpec {
        const char* name;
        const char* image;
        // False marks a state whose image size is not known. Its width and height are then ignored
        // on a resize and the element's default size is used instead.
        bool sizeOk;
    };
    std::shared_ptr<CActiveElement> MakeElement(const std::vector<StateSpec>& states) {
        const auto element = Make<CActiveElement>("Element");
        std::shared_ptr<CHierarchyObject> folder;
        for (std::size_t i = 0; i < states.size(); ++i) {
            // The group takes both forms: children of "States", then "States_" children.
            std::shared_ptr<CActiveElementState> state;
            // Even indices go under the "States" folder and odd ones directly under the element,
            // so group order differs from list order: a list of three is seen as 0, 2, 1. Tests
            // that depend on which state comes first must count in group order.
            if (i % 2 == 0) {
                // The folder is made only when the first state needs it, so an empty list gives a
                // bare element without a "States" child.
                if (!folder)
                    folder = Make<CHierarchyObject>("States", element);
                state = Make<CActiveElementState>("State " + std::to_string(i), folder);
            } else {
                state = Make<CActiveElementState>("States_" + std::to_string(i), element);
            }
            // The fields are written directly, not through the "State Image" property, because
            // setting that property measures the image and updates the size. Here the sizes are
            // made up and no picture files exist.
            state->stateName = states[i].name;
            state->stateImage = states[i].image;
            // The width grows by one with the index, 30, 31, 32, so that the element's width after
            // a resize tells which state was applied, even between two states of the same name.
            state->width = 30.0f + static_cast<float>(i);
            state->height = 20.0f;
            state->sizeOk = states[i].sizeOk;
        }
        return element;
    }
    static Names StateNames(const CActiveElement& element) {
        Names names;
        element.GetStateNames(names);
        return names;
    }
    // Handing out the list also empties it, so a case in a loop sees only the sounds played since
    // the previous call.
    Names Sounds() { return std::exchange(owner->playedSounds, {}); }
};

TEST_F(ActiveElementTest, SetStateSwapsTheTextureAndResizes) {
    struct Case {
        const char* label;
        const char* name;
        bool resize;
        float defaultWidth, defaultHeight;
        // The expected return value of SetState. In this table a false answer goes with an
        // unchanged name, texture and size.
        bool answer;
        const char* state;    // afterwards
        const char* texture;  // afterwards
        float width, height;  // afterwards
    };
    // The element starts at 50 x 40 showing "start.png"; states in group order: A (a.png,
    // 30 x 20), A again (a2.png, 32 x 20), B (b.png, size unknown, 31 x 20).
    const Case cases[] = {
        {"Default uses the default texture and size", "Default", true, 64.0f, 48.0f, true, "Default", "default.png",
         64.0f, 48.0f},
        {"Default with both default sizes 0 keeps the size", "Default", true, 0.0f, 0.0f, true, "Default",
         "default.png", 50.0f, 40.0f},
        {"Default is exact: \"default\" names no state", "default", true, 64.0f, 48.0f, false, "Start", "start.png",
         50.0f, 40.0f},
        {"an unknown name changes nothing", "Z", true, 64.0f, 48.0f, false, "Start", "start.png", 50.0f, 40.0f},
        {"a state with its size", "A", true, 64.0f, 48.0f, true, "A", "a.png", 30.0f, 20.0f},
        {"two states of one name: the first", "A", true, 64.0f, 48.0f, true, "A", "a.png", 30.0f, 20.0f},
        {"without resize the size stays", "A", false, 64.0f, 48.0f, true, "A", "a.png", 50.0f, 40.0f},
        {"size not known: the default size", "B", true, 64.0f, 48.0f, true, "B", "b.png", 64.0f, 48.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // B sits second in the list but last in the group, since index 1 becomes a "States_"
        // child. The two A states are therefore neighbours, and the first has width 30 and the
        // second 32, which is how the duplicate-name case tells them apart.
        const auto element = MakeElement({{"A", "a.png", true}, {"B", "b.png", false}, {"A", "a2.png", true}});
        element->SetTexture("start.png");
        element->SetWidth(50.0f);
        element->SetHeight(40.0f);
        // "Start" is not the name of a state here. It is written straight into the property so
        // that a refused SetState can be recognised by the name still being there.
        ASSERT_TRUE(element->FindProperty("m_CurState", "")->SetString("Start"));
        ASSERT_TRUE(element->FindProperty("Default Texture", "")->SetString("default.png"));
        // The default size must be written after SetWidth and SetHeight, because the default
        // follows size changes. In the other order 50 x 40 would overwrite the case's values, and
        // the rows expecting 64 x 48 would fail.
        ASSERT_TRUE(element->FindProperty("Def Tex Width", "")->SetFloat(c.defaultWidth));
        ASSERT_TRUE(element->FindProperty("Def Tex Height", "")->SetFloat(c.defaultHeight));
        EXPECT_EQ(element->SetState(c.name, c.resize), c.answer);
        EXPECT_EQ(element->GetStateName(), c.state);
        EXPECT_EQ(element->GetTextureName(), c.texture);
        EXPECT_EQ(element->GetWidth(), c.width);
        EXPECT_EQ(element->GetHeight(), c.height);
        hierarchy->DeleteObject(element);
    }
    // "Default" is listed even for an element without states, so the list of names is not empty
    // here.
    EXPECT_EQ(StateNames(*Make<CActiveElement>("Bare")), Names{"Default"});
    // Duplicate names are kept, not merged. Indices 0 and 2 are the two A states in the folder,
    // and index 1, B, follows as a "States_" child.
    EXPECT_EQ(StateNames(*MakeElement({{"A", "", true}, {"B", "", true}, {"A", "", true}})),
              (Names{"Default", "A", "A", "B"}))
        << "the children of \"States\" first, then the \"States_\" children";
}

// A state applied through a resize writes "Width" and "Height", and the default size follows.
TEST_F(ActiveElementTest, TheDefaultSizeFollowsEverySizeChange) {
    const auto element = MakeElement({{"Open", "open.png", true}});
    // 80 becomes the default width as well. Applying "Open" then moves both the width and the
    // default to 30, so the later return to "Default" gives 30. A default that stayed behind would
    // give 80.
    element->SetWidth(80.0f);
    ASSERT_TRUE(element->SetState("Open", true));
    EXPECT_EQ(element->GetWidth(), 30.0f);
    ASSERT_TRUE(element->SetState("Default", true));
    EXPECT_EQ(element->GetWidth(), 30.0f) << "the default followed the state's size";
    EXPECT_EQ(element->GetTextureName(), "") << "no default texture at run time";
}

// An object of the element's class but without the panel's texture property: the name is
// stored, the answer is false.
class CNoTextureElement : public CActiveElement {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Hides just this one property by name and passes other lookups to the base class, so the
    // element behaves normally until it looks for somewhere to put the texture name.
    std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& group) const override {
        return name == "Texture Name" ? nullptr : CActiveElement::FindProperty(name, group);
    }
};

VELTO_RTTI_CLASS(CNoTextureElement, CActiveElement, "CTestNoTextureElement", 0);

TEST_F(ActiveElementTest, WithoutATexturePropertyTheNameIsStoredAndTheAnswerIsFalse) {
    // The class info is requested and the types are initialised before the first object of this
    // class is made.
    CNoTextureElement::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    const auto element = Make<CNoTextureElement>("Bare");
    ASSERT_TRUE(element);
    Make<CActiveElementState>("States_Open", element)->stateName = "Open";
    // The state exists, so its name is stored before or despite the failure to set the texture. A
    // false answer from SetState therefore does not prove that the state name is unchanged.
    EXPECT_FALSE(element->SetState("Open", true));
    EXPECT_EQ(element->GetStateName(), "Open");
    // This false has the other cause: no state is called "Closed". The stored name stays "Open",
    // which sets the two kinds of failure apart.
    EXPECT_FALSE(element->SetState("Closed", true));
    EXPECT_EQ(element->GetStateName(), "Open");
}

// The null renderer reads the sizes of the pictures ImageMagick made; identify agrees.
TEST_F(ActiveElementTest, AStateImageIsMeasuredFromItsTexture) {
    TempDir dir;
    // Both pictures are far from square and differ in both dimensions, so a swapped width and
    // height or a size left over from the other picture would show.
    ASSERT_EQ(RunTool("convert -size 37x21 xc:red '" + dir.File("odd.png") + "'"), 0);
    ASSERT_EQ(RunTool("convert -size 5x113 xc:blue '" + dir.File("tall.png") + "'"), 0);
    // A file that exists but holds no picture, to be told apart from "missing.png", which is never
    // created. Both must end the same way.
    ASSERT_EQ(RunTool("printf 'not a picture' > '" + dir.File("broken.png") + "'"), 0);
    // A second, independent reading of the size, so the expected 37 x 21 does not rest on the
    // renderer under test alone.
    ASSERT_EQ(RunTool("identify -format '%w %h' '" + dir.File("odd.png") + "' > '" + dir.File("size.txt") + "'"), 0);
    EXPECT_EQ(ReadFileBytes(dir.File("size.txt")), "37 21");
    ScopedFolderAccess access(dir.Path());
    const std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, &core, 1, false);
    ASSERT_TRUE(renderer);
    RendererInstallation installed(renderer);

    const auto element = Make<CActiveElement>("Chest");
    // The measuring borrows the element's texture for a moment, so the element needs a
    // recognisable texture of its own to check that it is put back, also after a failed
    // measurement.
    element->SetTexture("shown.png");
    const auto state = Make<CActiveElementState>("States_Open", element);
    struct Case {
        const char* image;
        bool sizeOk;
        float width, height;
    };
    // The rows run in order on one state and build on each other. A failed image clears sizeOk but
    // keeps the last good size, hence 5 x 113 for the missing and the broken file. The last row
    // shows that a good image sets sizeOk again.
    const Case cases[] = {
        {"odd.png", true, 37.0f, 21.0f},
        {"tall.png", true, 5.0f, 113.0f},
        {"missing.png", false, 5.0f, 113.0f},
        {"broken.png", false, 5.0f, 113.0f},
        {"odd.png", true, 37.0f, 21.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // Setting the property is what triggers the measuring; a direct write to the field would
        // not test it.
        ASSERT_TRUE(state->FindProperty("State Image", "")->SetString(c.image));
        EXPECT_EQ(state->sizeOk, c.sizeOk);
        EXPECT_EQ(state->width, c.width);
        EXPECT_EQ(state->height, c.height);
        EXPECT_EQ(element->GetTextureName(), "shown.png") << "the element's own texture comes back";
    }
    // Without an owner nothing is measured.
    const auto loose = Make<CActiveElementState>("Loose");
    // The file exists and the renderer is installed, so the missing owner is the only reason that
    // the state keeps its initial width of 10 and its sizeOk of true.
    ASSERT_TRUE(loose->FindProperty("State Image", "")->SetString("odd.png"));
    EXPECT_EQ(loose->width, 10.0f);
    EXPECT_TRUE(loose->sizeOk);
    renderer->Shutdown();
}

TEST_F(ActiveElementTest, TextStylesCarryTheContentSuffix) {
    const auto element = Make<CActiveElement>("Element");
    struct Case {
        const char* property;
        std::int32_t content;
        Names values;
    };
    // The content number picks the suffix: 0 gives _SE, 1 gives _CE and 2 gives _Extras. A number
    // that matches none of them, such as 7, leaves the bare style name.
    const Case cases[] = {
        {"GPAction Hint", 0, {"BlackBar_SE"}},
        {"Hint text on switcher", 1, {"BlackBar_CE"}},
        {"Cursor Context", 2, {"CursorContext_Extras"}},
        {"Cursor Context", 7, {"CursorContext"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Names values;
        EXPECT_TRUE(element->CollectPropertyValues(c.property, c.content, values, ""));
        EXPECT_EQ(values, c.values);
    }
    const auto passive = Make<CPassiveElement>("Painting");
    Names values;
    EXPECT_TRUE(passive->CollectPropertyValues("Cursor Context", 0, values, ""));
    EXPECT_EQ(values, Names{"CursorContext_SE"});

    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Collected before the two doubles exist. The fonts come from the comment service and the HUD,
    // so without them there is nothing to pair with the property names.
    Pairs pairs;
    element->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{}) << "no comment, no HUD";
    RecordingGameHud hud(log);
    RecordingCommentService comments(log);
    comments.minorCommentFont = "MinorFont";
    hud.cursorLabelFont = "LabelFont";
    element->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"MinorFont", "GPAction Hint"},
                            {"MinorFont", "Hint text on switcher"},
                            {"LabelFont", "Cursor Context"}}));
    // Cleared so that the passive element's list is seen alone. It has only the cursor text,
    // without the two hint texts of the active element.
    pairs.clear();
    passive->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"LabelFont", "Cursor Context"}}));
}

TEST_F(ActiveElementTest, UsesAnswerWithEventsSoundsAndTheBadUseAction) {
    enum Path { kClick, kRightClick, kMiddleClick, kTouch, kUseOnObject, kHintProbe, kFireUseEvent, kTryUseItem };
    // kNone attaches no "OnUseItem" action, kAccepts one that succeeds and kRefuses one that runs
    // but fails. The difference between none and a failing one matters: only the failing one leads
    // to the wrong-item answer.
    enum ItemActions { kNone, kAccepts, kRefuses };
    struct Case {
        const char* label;
        Path path;
        std::int32_t cursorType;
        ItemActions itemActions;
        // Whether the key is the inventory's selected item. The use calls pass the key in either
        // case, so this shows that the selection decides and not the argument alone.
        bool selected;
        bool hud;
        Names events;
        Names sounds;
    };
    // A use hides the comments twice before the use events, and the click event comes last. The
    // log is compared exactly, so both the order and the repeated entry count.
    const Names used = {"hide all comments", "hide all comments", "OnUse", "OnUseNoGPA", "OnMouseClick"};
    // The widget's click handling has no mouse-click event for a touch.
    const Names touched = {"hide all comments", "hide all comments", "OnUse", "OnUseNoGPA"};
    // Cursor type 7 plays "Close_up" twice on a click, while type 9 plays it once. The wrong-item
    // answer consists of the HUD's bad-use action and its sound, and both are missing when there
    // is no HUD, no item action or no selected item.
    const Case cases[] = {
        {"a click uses", kClick, 9, kNone, false, true, used, {"Close_up"}},
        {"a close-up element asks twice", kClick, 7, kNone, false, true, used, {"Close_up", "Close_up"}},
        {"a touch uses", kTouch, 9, kNone, false, true, touched, {"Close_up"}},
        {"a right click is only a click", kRightClick, 9, kNone, false, true, {"OnMouseClick"}, {}},
        {"a middle click is only a click", kMiddleClick, 7, kNone, false, true, {"OnMouseClick"}, {}},
        {"the hint's trial use", kFireUseEvent, 7, kNone, false, true, {"OnUse"}, {}},
        {"an accepted item", kUseOnObject, 9, kAccepts, true, true, {"hide all comments", "OnUseItem"}, {}},
        {"a wrong item", kUseOnObject, 9, kRefuses, true, true, {"hide all comments", "OnUseItem", "bad use"},
         {"Item_Wrong_Use"}},
        {"a wrong item without a HUD", kUseOnObject, 9, kRefuses, true, false, {"hide all comments", "OnUseItem"}, {}},
        {"no item actions: silent", kUseOnObject, 9, kNone, true, true, {"hide all comments"}, {}},
        {"no selected item", kUseOnObject, 9, kRefuses, false, true, {"hide all comments"}, {}},
        {"the hint probe never complains", kHintProbe, 9, kRefuses, true, true, {}, {}},
        {"the widget entry: a wrong item", kTryUseItem, 9, kRefuses, true, true,
         {"hide all comments", "OnUseItem", "bad use"}, {"Item_Wrong_Use"}},
        {"the widget entry: an accepted item", kTryUseItem, 9, kAccepts, true, true,
         {"hide all comments", "OnUseItem"}, {}},
    };
    const auto inventory = Make<CInventory>("Inventory");
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    const auto key = Make<CItem>("Key");
    const auto badUse = Make<CCustomAction>("Bad use");
    // The label replaces the event name in the log, so the bad-use action appears as "bad use" and
    // cannot be mistaken for an event of the element.
    LogEvent(badUse, "OnTrigger")->label = "bad use";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingCommentService comments(log);
        // Held by pointer because some cases must run without a HUD. It is made before the element
        // and lives until the end of the iteration, after the element has been deleted.
        std::unique_ptr<RecordingGameHud> hud;
        if (c.hud) {
            hud = std::make_unique<RecordingGameHud>(log);
            hud->badUseItemAction = badUse;
        }
        const auto element = Make<CActiveElement>("Element");
        ASSERT_TRUE(element->FindProperty("Cursor Type", "")->SetInt(c.cursorType));
        for (const char* event : {"OnUse", "OnUseNoGPA"})
            LogEvent(element, event);
        // With kNone nothing is attached, not even a failing action. The entry "OnUseItem" in the
        // log therefore shows that an attached action really ran.
        if (c.itemActions != kNone)
            LogEvent(element, "OnUseItem")->succeeds = c.itemActions == kAccepts;
        WatchTriggers(element, {"OnMouseClick"});
        inventory->SetSelectedItem(c.selected ? key : nullptr);
        // Drops whatever the set-up and the change of selection logged. It has to stay the last
        // step before the action, or the exact comparison below would include set-up entries.
        TakeLog();
        switch (c.path) {
        case kClick:
            // The first argument is the button: 0 for left, 1 for right, 2 for middle and 3 for a
            // touch. Of these, 0 and 3 use the element.
            element->MouseClick(0, vec2{});
            break;
        case kRightClick:
            element->MouseClick(1, vec2{});
            break;
        case kMiddleClick:
            element->MouseClick(2, vec2{});
            break;
        case kTouch:
            element->MouseClick(3, vec2{});
            break;
        case kUseOnObject:
            element->UseOnObject(key);
            break;
        // The braces end the probe scope with this case. While it is open, a refusing item leaves
        // neither a log entry nor a sound, although the same action is logged when the item is
        // really used.
        case kHintProbe: {
            ActionProbeScope probe;
            element->TryItemHint();
            break;
        }
        case kFireUseEvent:
            element->FireUseEvent();
            break;
        case kTryUseItem:
            element->TryUseItem(key);
            break;
        }
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(Sounds(), c.sounds);
        hierarchy->DeleteObject(element);
    }
}

TEST_F(ActiveElementTest, TheCursorComesFromTheTypeOrTheCustomUseCursor) {
    struct Case {
        const char* label;
        std::int32_t type;
        const char* custom;
        const char* context;
        const char* cursor;
        Names hud;
    };
    // The type is an index into a table of cursor names: 2 is "Hand", 7 is "Close Up" and 9 is
    // "Use". An index past the table, such as 40, gives "Unknown" rather than failing. The custom
    // cursor replaces the name for type 9 and is ignored for 7.
    const Case cases[] = {
        {"Use", 9, "", "", "Use", {}},
        {"a custom use cursor", 9, "key_cursor.png", "", "key_cursor.png", {}},
        {"the custom cursor is for Use only", 7, "key_cursor.png", "", "Close Up", {}},
        {"beyond the table", 40, "", "", "Unknown", {}},
        {"with a context text", 2, "", "Open the chest",
         "Hand", {"hud show cursor text Open the chest", "hud hide cursor text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingGameHud hud(log);
        const auto element = Make<CActiveElement>("Element");
        ASSERT_TRUE(element->FindProperty("Cursor Type", "")->SetInt(c.type));
        ASSERT_TRUE(element->FindProperty("Custom Use Cursor", "")->SetString(c.custom));
        ASSERT_TRUE(element->FindProperty("Cursor Context", "")->SetString(c.context));
        TakeLog();
        element->MouseEnter(nullptr, vec2{});
        EXPECT_TRUE(element->IsHovered());
        EXPECT_EQ(cursor->NameOnLayer(CActiveElement::kCursorLayer), c.cursor);
        element->MouseLeave(nullptr);
        // Leaving empties the element's cursor layer, which reads as an empty name.
        EXPECT_EQ(cursor->NameOnLayer(CActiveElement::kCursorLayer), "");
        // Read once after both enter and leave, so it checks that the text is shown first and
        // hidden afterwards. With an empty context neither call is made.
        EXPECT_EQ(TakeLog(), c.hud);
        hierarchy->DeleteObject(element);
    }
}

// The older saved form kept the cursor as its name in "Cursor type".
TEST_F(ActiveElementTest, TheLegacyCursorTypeTextReadsIntoTheIndex) {
    struct Case {
        const char* text;
        std::int32_t type;
    };
    // A known name becomes its index, and other text becomes 36. The match is case-sensitive:
    // "Use" is the cursor of type 9, but "use" is not found and gives 36.
    const Case cases[] = {{"Hand", 2}, {"Close Up", 7}, {"Comment", 34}, {"Nonsense", 36}, {"use", 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old property name differs from today's "Cursor Type" only in the case of one letter.
        // "Cursor Context" follows it to show that reading goes on normally after the old entry.
        const std::string xml = std::string("<SCHEMA><PROPERTY NAME=\"Cursor type\">") + c.text +
                                "</PROPERTY><PROPERTY NAME=\"Cursor Context\">Look</PROPERTY></SCHEMA>";
        const std::vector<std::uint8_t> bytes(xml.begin(), xml.end());
        CMemoryStreamReader reader(bytes);
        const std::shared_ptr<IXMLNode> schema = LoadXML(&reader);
        ASSERT_TRUE(schema);
        const auto element = Make<CActiveElement>("Element");
        element->ReadXml(*schema, CGuidReplacer());
        EXPECT_EQ(element->GetCursorType(), c.type);
        std::string context;
        EXPECT_TRUE(element->FindProperty("Cursor Context", "")->GetString(context));
        EXPECT_EQ(context, "Look");
        hierarchy->DeleteObject(element);
    }
}

// Frames of 1/64 s; fades of 0.25 s take 16 frames. The settings object installs itself.
TEST_F(ActiveElementTest, TheHighlightFadesInAndOutOverFrames) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed(renderer);
    const auto settings = Make<CObjectHighlightSettings>("Highlight settings");
    ASSERT_EQ(CObjectHighlightSettings::GetInstance(), settings);
    // The values are enabled, intensity, fade-in time and fade-out time. At 1/64 s per frame, 0.25
    // s makes each frame worth 1/16 of the level.
    settings->activeElement = SHighlightGroupSettings{true, 0.5f, 0.25f, 0.25f};
    const auto parent = Make<CPanel>("Parent");
    const auto element = Make<CActiveElement>("Chest", parent);
    // A parent's colour reaches the children when it forces it.
    ASSERT_TRUE(parent->FindProperty("Force Color", "")->SetBool(true));
    // The forced parent colour is multiplied into the element's: alpha 0.5 x 0.8 gives the world
    // alpha of 0.4 used below, while white leaves green at 0.5.
    parent->SetColor(color{1.0f, 1.0f, 1.0f, 0.5f});
    element->SetColor(color{1.0f, 0.5f, 0.25f, 0.8f});
    element->SetTexture("chest.png");
    element->SetWidth(120.0f);
    element->SetHeight(80.0f);

    element->MouseEnter(nullptr, vec2{});
    RecordingGfxObject* overlay = Recorded(element->GetHighlight().GetOverlay());
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->imageName, "chest.png");
    EXPECT_EQ(overlay->width, 120.0f);
    EXPECT_EQ(overlay->height, 80.0f);
    EXPECT_EQ(overlay->tint.a, 1.0f) << "opaque black until the first update";
    EXPECT_EQ(overlay->tint.r, 0.0f);
    // World alpha 0.4 x intensity 0.5 x level.
    const float levels[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (const float level : levels) {
        RunFrames(4);
        EXPECT_FLOAT_EQ(element->GetHighlight().GetLevel(), level);
        EXPECT_FLOAT_EQ(overlay->tint.a, 0.4f * 0.5f * level);
        EXPECT_EQ(overlay->tint.g, 0.5f);
    }
    EXPECT_EQ(element->GetHighlight().GetMode(), CHoverHighlight::kIdle);
    element->UpdateGfxLayer(true);
    ASSERT_EQ(element->GetGfxObjects().size(), 2u);
    EXPECT_GT(overlay->order, Recorded(element->GetGfxObjects()[0])->order) << "over the picture";
    // The overlay has to follow the element's size while it exists; otherwise it would no longer
    // cover the picture.
    element->SetWidth(60.0f);
    EXPECT_EQ(overlay->width, 60.0f);

    element->MouseLeave(nullptr);
    // Eight frames of 1/16 bring the level from 1 down to 0.5, the middle of the fade, where an
    // unwanted extra step in the refresh below would be visible.
    RunFrames(8);
    EXPECT_FLOAT_EQ(element->GetHighlight().GetLevel(), 0.5f);
    // A refresh recolours without advancing.
    settings->activeElement.intensity = 1.0f;
    // With intensity 1 the alpha becomes 0.4 x 1 x 0.5 = 0.2 at an unchanged level. The settings
    // are thus read again on each refresh and not copied when the hover starts.
    element->UpdateGfxObjects();
    EXPECT_FLOAT_EQ(overlay->tint.a, 0.4f * 0.5f);
    EXPECT_FLOAT_EQ(element->GetHighlight().GetLevel(), 0.5f);
    RunFrames(8);
    EXPECT_FLOAT_EQ(overlay->tint.a, 0.0f);
    element->MouseEnter(nullptr, vec2{});
    // Two frames raise the level from 0 to 0.125. One ordinary fade-out frame would leave 0.0625,
    // so the exact 0 expected further down can only come from the zero fade time.
    RunFrames(2);
    EXPECT_EQ(Recorded(element->GetHighlight().GetOverlay()), overlay) << "made once, reused";

    // A zero fade completes in one frame.
    settings->activeElement.fadeOutTime = 0.0f;
    element->MouseLeave(nullptr);
    RunFrames(1);
    EXPECT_EQ(element->GetHighlight().GetLevel(), 0.0f);

    // No texture, no settings, or the group off: no overlay at all.
    const auto bare = Make<CActiveElement>("Bare");
    bare->MouseEnter(nullptr, vec2{});
    EXPECT_FALSE(bare->GetHighlight().GetOverlay());
    const auto passive = Make<CPassiveElement>("Painting");
    passive->SetTexture("painting.png");
    passive->MouseEnter(nullptr, vec2{});
    EXPECT_FALSE(passive->GetHighlight().GetOverlay()) << "the PasiveElement group is off";
    settings->passiveElement.enabled = true;
    settings->activeElement.enabled = false;
    const auto second = Make<CActiveElement>("Second");
    second->SetTexture("second.png");
    second->MouseEnter(nullptr, vec2{});
    EXPECT_FALSE(second->GetHighlight().GetOverlay()) << "the ActiveElement group is off";
    // The group is checked when the mouse enters, so the same element that got no overlay before
    // gets one now that its group is on.
    passive->MouseEnter(nullptr, vec2{});
    ASSERT_TRUE(passive->GetHighlight().GetOverlay());
    RunFrames(8);
    EXPECT_FLOAT_EQ(passive->GetHighlight().GetLevel(), 0.5f);
    // Element alpha 1 x the group's default intensity 0.5 x level 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(Recorded(passive->GetHighlight().GetOverlay())->tint.a, 0.25f);

    hierarchy->DeleteObject(settings);
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), nullptr);
    EXPECT_EQ(GetHighlightSettingsService(), nullptr);
    // The fade is stopped halfway, at 0.5, so a level that kept moving without settings would be
    // noticed.
    const float before = passive->GetHighlight().GetLevel();
    RunFrames(8);
    EXPECT_EQ(passive->GetHighlight().GetLevel(), before) << "without settings the level stays";
}

TEST_F(ActiveElementTest, TheHighlightSettingsReadTheirGroupsFromTheSavedForm) {
    // Each group is given only some of its values, under names of the form group, dot, property.
    // The values left out must keep their defaults, which is what the expected table mostly
    // checks.
    const std::string xml =
        "<SCHEMA><PROPERTY NAME=\"ActiveElement.Enabled\">1</PROPERTY>"
        "<PROPERTY NAME=\"ActiveElement.Intensity\">0.75</PROPERTY>"
        "<PROPERTY NAME=\"PasiveElement.FadeIn Time\">0.5</PROPERTY>"
        "<PROPERTY NAME=\"ZoomSwitcher.FadeOut Time\">0.125</PROPERTY>"
        "<PROPERTY NAME=\"MinigameObject.Enabled\">0</PROPERTY>"
        // Our own earlier build wrote fades for the pieces' group too; they are read past.
        "<PROPERTY NAME=\"MinigameObject.FadeIn Time\">0.5</PROPERTY>"
        "<PROPERTY NAME=\"MinigameObject.FadeOut Time\">0.5</PROPERTY></SCHEMA>";
    const std::vector<std::uint8_t> bytes(xml.begin(), xml.end());
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> schema = LoadXML(&reader);
    ASSERT_TRUE(schema);
    const auto settings = Make<CObjectHighlightSettings>("Highlight settings");
    settings->ReadXml(*schema, CGuidReplacer());
    struct Case {
        const char* group;
        SHighlightGroupSettings expected;
    };
    // The defaults show through: intensity 0.5 and fades of 0.25, but intensity 1 for
    // "MinigameObject". That group's fades stay at 0.25 although the text says 0.5, because those
    // entries are skipped.
    const Case cases[] = {
        {"ActiveElement", {true, 0.75f, 0.25f, 0.25f}},
        {"PasiveElement", {false, 0.5f, 0.5f, 0.25f}},
        {"ZoomSwitcher", {false, 0.5f, 0.25f, 0.125f}},
        {"MinigameObject", {false, 1.0f, 0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // A new object for each row, so a value from the previous group cannot pass for one that
        // was read.
        SHighlightGroupSettings read;
        ASSERT_TRUE(GetHighlightSettingsService()->GetGroup(c.group, read));
        EXPECT_EQ(read.enabled, c.expected.enabled);
        EXPECT_EQ(read.intensity, c.expected.intensity);
        EXPECT_EQ(read.fadeInTime, c.expected.fadeInTime);
        EXPECT_EQ(read.fadeOutTime, c.expected.fadeOutTime);
    }
    EXPECT_TRUE(settings->FindProperty("FadeIn Time", "ActiveElement"));
    EXPECT_FALSE(settings->FindProperty("FadeIn Time", "MinigameObject")) << "the pieces' group has no fades";

    // The saved group name is "PasiveElement", with one s, so the usual spelling is unknown. The
    // 9.0 matches no default and shows that a failed lookup leaves the caller's values alone.
    SHighlightGroupSettings untouched{true, 9.0f, 9.0f, 9.0f};
    EXPECT_FALSE(settings->GetGroup("PassiveElement", untouched));
    EXPECT_EQ(untouched.intensity, 9.0f);
}

TEST_F(ActiveElementTest, TheLastSettingsAttachedAreCurrentAndDestroyingAnyEmptiesTheSlot) {
    // Made without the hierarchy, so it shows the plain defaults: only the pieces' group starts
    // enabled, and at double the intensity of the zoom switcher's.
    const auto fresh = std::make_shared<CObjectHighlightSettings>();
    EXPECT_TRUE(fresh->minigameObject.enabled) << "the pieces' glow is on by default";
    EXPECT_EQ(fresh->minigameObject.intensity, 1.0f);
    EXPECT_FALSE(fresh->activeElement.enabled);
    EXPECT_EQ(fresh->zoomSwitcher.intensity, 0.5f);

    const auto first = Make<CObjectHighlightSettings>("First settings");
    const auto second = Make<CObjectHighlightSettings>("Second settings");
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), second);
    EXPECT_EQ(GetHighlightSettingsService(), second.get());
    // The first settings are not the current ones at this point, yet deleting them empties the
    // slot. Nothing falls back to the second, which is still in the hierarchy.
    hierarchy->DeleteObject(first);
    EXPECT_EQ(CObjectHighlightSettings::GetInstance(), nullptr);
    EXPECT_EQ(GetHighlightSettingsService(), nullptr);
}

// In the editor the elements enter their sounds into the project's table, and the designer's
// texture becomes the active element's default.
class ElementEditorTest : public GameKit {
protected:
    // The hierarchy kind is the only difference from the run-time fixture, so the different
    // results come from the editor mode alone.
    ElementEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(ElementEditorTest, ElementsRegisterTheirSoundsAndTheDesignersTexture) {
    const auto element = Make<CActiveElement>("Chest");
    // Both names are entered as soon as the element is made, and the comparison includes their
    // order. The list is cleared afterwards so that the passive element's single sound is seen
    // alone.
    EXPECT_EQ(owner->registeredSounds, (Names{"Item_Wrong_Use", "Close_up"}));
    owner->registeredSounds.clear();
    Make<CPassiveElement>("Painting");
    EXPECT_EQ(owner->registeredSounds, Names{"Close_up"});
    // Set through the property, as an edit would be. In the editor this also writes "Default
    // Texture", so returning to the "Default" state later brings this picture back.
    ASSERT_TRUE(element->FindProperty("Texture Name", "")->SetString("chest.png"));
    std::string texture;
    ASSERT_TRUE(element->FindProperty("Default Texture", "")->GetString(texture));
    EXPECT_EQ(texture, "chest.png");
}

// The run-time counterpart of the editor test, with the same steps. Here a new texture must not
// become the default, or a texture set during play would replace the one "Default" returns to.
TEST_F(ActiveElementTest, AtRunTimeNoSoundIsRegisteredAndTheDefaultTextureStays) {
    const auto element = Make<CActiveElement>("Chest");
    Make<CPassiveElement>("Painting");
    EXPECT_EQ(owner->registeredSounds, Names{});
    ASSERT_TRUE(element->FindProperty("Texture Name", "")->SetString("chest.png"));
    std::string texture;
    ASSERT_TRUE(element->FindProperty("Default Texture", "")->GetString(texture));
    EXPECT_EQ(texture, "");
}

} // namespace
} // namespace active_element
} // namespace Velto::Test
