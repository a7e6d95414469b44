// Zoom scenes: the registered surface, the zoom-scene list and its look-ups, the selectors by
// exact class name, SetContent, ApplyForceOneScene, HideExpired, attaching and releasing the
// contents, and the click filter.
#include "game/zoom/zoom_scene.h"

#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_fixture.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/function.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"
#include "scene/typed_keys.h"
#include "widgets/frame.h"

#include <string>
#include <vector>

namespace Velto::Test {

// The third argument is the class name seen by the type system. It can differ from the C++ name,
// and later tests create or compare objects by that text, so changing it breaks look-ups without a
// compile error.
VELTO_RTTI_CLASS(CZoomEventRecorder, CHierarchyObject, "CTestZoomEventRecorder", 0);
VELTO_RTTI_CLASS(CLoggingLogicObject, CLogicObject, "CTestLoggingLogicObject", 0);
VELTO_RTTI_CLASS(CTestZoomInventory, CInventory, "CTestZoomInventory", 0);

// Each event in VELTO_ZOOM_EVENTS becomes a function callable by name. For an event OnShowFirst,
// the stringised part joins the literal to give "RecordOnShowFirst", bound to the method of the
// same name, so the event list and the registered functions cannot drift apart.
bool CZoomEventRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CZoomEventRecorder;
#define VELTO_REGISTER_RECORD(event) classInfo->AddFunction(MakeFunctionDef("Record" #event, &C::Record##event));
    VELTO_ZOOM_EVENTS(VELTO_REGISTER_RECORD)
#undef VELTO_REGISTER_RECORD
    return true;
}

// Expands the same event list as RegisterMembers, this time into names without the "Record"
// prefix. An event added to the macro therefore appears in both places, in the same order.
const std::vector<std::string>& CZoomEventRecorder::Events() {
#define VELTO_EVENT_NAME(event) #event,
    // Each expansion ends in a comma, including the last, which a braced initialiser list allows.
    // The vector is static, so it is built on the first call and the returned reference stays
    // valid for later callers.
    static const std::vector<std::string> events = {VELTO_ZOOM_EVENTS(VELTO_EVENT_NAME)};
#undef VELTO_EVENT_NAME
    return events;
}

namespace {

// A zoom scene and a pop-up under class names of their own.
class CDerivedZoomScene : public CZoomScene {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds nothing of its own, so the class differs from its base only by name. That is what the
    // exact-name tests need: whatever changes in behaviour comes from the name alone.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_RTTI_CLASS(CDerivedZoomScene, CZoomScene, "CTestDerivedZoomScene", 0);

class CDerivedPopUp : public CPopUpContent {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
// Must match the "CTestDerivedPopUp" text in the case tables below, which create this class by
// name rather than by type.
VELTO_RTTI_CLASS(CDerivedPopUp, CPopUpContent, "CTestDerivedPopUp", 0);

using Names = std::vector<std::string>;

class ZoomSceneTest : public ZoomKit {
protected:
    // The two derived classes are touched before InitAllTypes so that their type information
    // already exists when the types are initialised. The assertion stops a test from running on a
    // half-built type system.
    void SetUp() override {
        ZoomKit::SetUp();
        CDerivedZoomScene::StaticClassInfo();
        CDerivedPopUp::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }
    // A content of the class, shown in the scene without its animation: active and visible.
    template <class T>
    std::shared_ptr<T> ActiveContent(const std::shared_ptr<CZoomScene>& scene, const std::string& name,
                                     const std::shared_ptr<CHierarchyObject>& parent) {
        auto content = Make<T>(name, parent);
        // The content becomes the active one only if SetContent accepts it. A zoom offered while
        // another zoom is active is refused when the scene has no show-next node, so call this for
        // a zoom on a scene with nothing active.
        scene->SetContent(content);
        return content;
    }
};

// Pins the reflected surface of the scene: names, types, descriptions, order and default texts.
// Renaming, reordering or inserting a field in the class fails here, and the table has to be
// changed along with it.
TEST_F(ZoomSceneTest, RegistersItsFieldsInTableOrderWithDefaultsAndTexts) {
    struct Field {
        const char* name;
        const char* type;
        // The text form of the value, as ToString gives it, so a bool is "0" or "1" and a vec2 is
        // "640:480".
        const char* value;  // nullptr: a reference, not compared
        const char* description;
    };
    constexpr const char* kZoomKeys = "Keys that are changed in zooms - only position";
    constexpr const char* kPopUpKeys = "Keys that are changed in PopUps: position, scale, rotation";
    constexpr const char* kMiniKeys = "Keys that are changed in Minizooms - only position";
    const Field fields[] = {
        {"Content Node", "CHierarchyObject", nullptr, "The node where the content of a Zoom will be displayed."},
        {"Prev Content Node", "CHierarchyObject", nullptr,
         "The node where the previous content of a Zoom will be displayed."},
        {"Show Next Node", "CHierarchyObject", nullptr, "The node where the next content of a Zoom will be displayed."},
        {"MiniZoom Node", "CHierarchyObject", nullptr, "The node where the contents of a Minizoom will be displayed."},
        {"PopUp Node", "CHierarchyObject", nullptr, "The node where the contents of a PopUp will be displayed."},
        {"PopUp Particle Node", "CHierarchyObject", nullptr,
         "The node where the Particle FX od a PopUp will be displayed."},
        {"Anim Group", "CHierarchyObject2D", nullptr,
         "The node which scale will be restored to identity after hiding a zoom"},
        {"Zoom.Position First Key", "CKeyVec2", nullptr, kZoomKeys},
        {"Zoom.Position Last Key", "CKeyVec2", nullptr, kZoomKeys},
        {"PopUp.Scale First Key", "CKeyVec2", nullptr, kPopUpKeys},
        {"PopUp.Scale Last Key", "CKeyVec2", nullptr, kPopUpKeys},
        {"PopUp.Position First Key", "CKeyVec2", nullptr, kPopUpKeys},
        {"PopUp.Position Last Key", "CKeyVec2", nullptr, kPopUpKeys},
        {"PopUp.Rotation First Key", "CKeyFloat", nullptr, kPopUpKeys},
        {"PopUp.Rotation Last Key", "CKeyFloat", nullptr, kPopUpKeys},
        {"MiniZooms.Position First Key", "CKeyVec2", nullptr, kMiniKeys},
        {"MiniZooms.Position Last Key", "CKeyVec2", nullptr, kMiniKeys},
        {"MiniZooms.Position Last Key Show", "CKeyVec2", nullptr, kMiniKeys},
        {"MiniZooms.Position First Key Hide", "CKeyVec2", nullptr, kMiniKeys},
        {"MiniZooms.Min top", "float", "250", ""},
        {"MiniZooms.Max bottom", "float", "518", ""},
        {"MiniZooms.Min left", "float", "250", ""},
        {"MiniZooms.Max right", "float", "774", ""},
        {"HideAllOnLeave", "bool", "0", "Select this flag to force closing the Zoom when location is switched"},
        {"Frame", "CWidget", nullptr, "Select an object used as a frame for the zoom."},
        {"MiniHOFrame", "CWidget", nullptr, "Select an object used as a frame for the Mini HO."},
        {"Default PopUp Rotation", "float", "0.5", "Default final rotation value for PopUp closing animation."},
        {"Use Default PopUp Rotation", "bool", "1", "Select this field to use default PopUp rotation."},
        {"Was Visible", "bool", "0", ""},
        {"Allow Custom Size Zooms", "bool", "0", ""},
        {"Default Zoom Size", "vec2", "640:480", ""},
        {"Location Zooming.Enabled", "bool", "1", ""},
        {"Location Zooming.Max Zoom Percentage", "float", "130", ""},
        {"Location Zooming.Min Zoom Percentage", "float", "115", ""},
        {"Location Zooming.Animation Time", "float", "0.5", ""},
    };
    const std::shared_ptr<CClassTypeInfo>& info = CZoomScene::StaticClassInfo();
    ASSERT_EQ(info->GetBaseType()->GetName(), "CPanel");
    // The count is checked before the loop, so a field missing from the table is reported as well
    // as one missing from the class. It also guarantees that the subtraction below cannot wrap.
    ASSERT_EQ(info->GetOwnFieldCount(), std::size(fields));
    // Inherited fields come first and the class's own last. With 50 fields in all and 35 in the
    // table, the first own field would be at index 15.
    const std::size_t first = info->GetFieldCount() - std::size(fields);
    // An untouched instance supplies the default values that are compared as text in the loop.
    const auto scene = Make<CZoomScene>("Scene");
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        SCOPED_TRACE(f.name);
        const std::shared_ptr<CClassField> field = info->GetField(first + i);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetQualifiedName(), f.name);
        ASSERT_TRUE(field->GetValueType());
        EXPECT_EQ(field->GetValueType()->GetName(), f.type);
        EXPECT_EQ(field->GetDescription(), f.description);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Those fields are expected to have an empty editor group, while the rest are
        // in "Zoom".
        const bool locationZooming = std::string(f.name).rfind("Location Zooming.", 0) == 0;
        EXPECT_EQ(field->GetEditorGroup(), locationZooming ? "" : "Zoom");
        // Masks out both bits together, so the check fails if either flag is set and ignores any
        // other flags.
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlagEditorKind1), 0u);
        if (f.value != nullptr) {
            std::string text;
            ASSERT_TRUE(field->ToString(scene.get(), text));
            EXPECT_EQ(text, f.value);
        }
    }
    const std::shared_ptr<CClassField> rotation = info->FindField("Default PopUp Rotation");
    ASSERT_TRUE(rotation);
    EXPECT_EQ(rotation->GetPrecision(), 2);
    EXPECT_FLOAT_EQ(rotation->GetStep(), 0.01f);

    // These must be reachable by name, not just as C++ methods, because FindFunction looks them up
    // from a string at run time.
    for (const char* function : {"AfterShow", "AfterHide", "AfterShowNext", "AfterShowPrev", "HideExpired"})
        EXPECT_TRUE(scene->FindFunction(function)) << function;
    const Names triggers = {"OnShowNext",
                            "OnShowPrev",
                            "OnShowFirst",
                            "OnHideLast",
                            "OnShowPopUp",
                            "OnHidePopUp",
                            "OnShowNextPopUp",
                            "OnHideNextPopUp",
                            "OnShowPopUpOverMiniZoom",
                            "OnHidePopUpOverMiniZoom",
                            "OnShowPopUpOnlyOverMiniZoom",
                            "OnHidePopUpOnlyOverMiniZoom",
                            "OnShowMiniZoom",
                            "OnHideMiniZoom",
                            "OnShowMiniZoomOver",
                            "OnHideMiniZoomOver"};
    // As with the fields, the class's own triggers follow the inherited ones, so the last 16
    // entries must match this list in order.
    const std::size_t inherited = info->GetTriggerCount() - triggers.size();
    for (std::size_t i = 0; i < triggers.size(); ++i)
        EXPECT_EQ(info->GetTriggerDef(inherited + i)->GetName(), triggers[i]);
    EXPECT_TRUE(info->FindTrigger("OnShow") && info->FindTrigger("OnHide")) << "the visible object's";
}

// The rest of the game reaches the list through these look-ups.
TEST_F(ZoomSceneTest, TheFirstVisibleSceneInLoadOrderAloneAnswersWhetherAZoomIsOpen) {
    const auto first = MakeScene("First");
    const auto second = MakeScene("Second");
    const auto nodes = MakeNodes(second);
    // The content goes into the second scene while the first is still visible and empty. This
    // separates "some scene shows a content" from "the scene that answers shows one".
    const auto shown = ActiveContent<CZoomContent>(second, "Shown", nodes.content);
    EXPECT_EQ(GetVisibleZoomScene(), first);
    EXPECT_FALSE(IsZoomOpen()) << "only the second shows a content";
    EXPECT_FALSE(GetOpenZoomContent());
    EXPECT_FALSE(GetOpenZoomContentOfHierarchy(hierarchy.get()));

    // Hiding the first scene makes the look-up pass over it. Nothing changed in the second, yet
    // its content now counts as open.
    first->SetVisible(false);
    EXPECT_EQ(GetVisibleZoomScene(), second);
    EXPECT_TRUE(IsZoomOpen());
    EXPECT_EQ(GetOpenZoomContent(), shown);
    EXPECT_EQ(GetOpenZoomContentOfHierarchy(hierarchy.get()), shown);
    // The content is still the scene's active one here. Being open therefore takes three things: a
    // visible scene that comes first in the list, an active content, and that content being
    // visible.
    shown->SetVisible(false);
    EXPECT_FALSE(IsZoomOpen()) << "an active content that is hidden is not open";
    EXPECT_FALSE(GetOpenZoomContent());
}

TEST_F(ZoomSceneTest, FindsTheSceneOfAHierarchyWithAndWithoutTheVisibleFilter) {
    // The hidden scene is loaded first on purpose. Without the filter it wins by load order, and
    // with the filter the search has to go on to the second one.
    const auto hidden = MakeScene("Hidden");
    hidden->SetVisible(false);
    const auto shown = MakeScene("Shown");
    const auto other = CreateHierarchy(false, false);
    const auto elsewhere = DynamicCast<CZoomScene>(other->NewObjectOfClass("Elsewhere", CZoomScene::StaticClassInfo(), nullptr));
    ASSERT_TRUE(elsewhere);
    // Objects created directly in a hierarchy need this call to enter the zoom-scene list. The
    // scene belongs to another hierarchy, so it also shows that the look-up does not stop at the
    // first visible scene of the wrong one.
    elsewhere->OnLoaded();
    EXPECT_EQ(FindZoomSceneByHierarchy(hierarchy.get(), false), hidden);
    EXPECT_EQ(FindZoomSceneByHierarchy(hierarchy.get(), true), shown);
    EXPECT_EQ(FindZoomSceneByHierarchy(other.get(), true), elsewhere);
    // A null hierarchy matches no scene, even though three are in the list at this point.
    EXPECT_FALSE(FindZoomSceneByHierarchy(nullptr, false));
    const auto empty = CreateHierarchy(false, false);
    EXPECT_FALSE(FindZoomSceneByHierarchy(empty.get(), false));
    other->Clear();
    empty->Clear();
}

TEST_F(ZoomSceneTest, DestroyedAndFreedScenesLeaveEveryLookUp) {
    // Freed without Destroy: the list's entry simply expires.
    {
        // Made from the class information alone, so no hierarchy owns it. The two local pointers
        // are its owners, and both end with the block.
        const std::shared_ptr<CRttiClass> made = CZoomScene::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "Loose");
        const auto loose = DynamicCast<CZoomScene>(made);
        ASSERT_TRUE(loose);
        loose->OnLoaded();
        EXPECT_EQ(GetVisibleZoomScene(), loose);
    }
    // The list must hold scenes weakly. A strong pointer in it would keep the object alive after
    // the block, and it would still be returned here.
    EXPECT_FALSE(GetVisibleZoomScene());
    EXPECT_FALSE(IsZoomOpen());

    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    ActiveContent<CZoomContent>(scene, "Shown", nodes.content);
    // A second load keeps one entry, so a single Destroy removes the scene.
    scene->OnLoaded();
    // A second, hidden scene stays in the list after the deletion. It proves that only the deleted
    // scene's entry goes and that the filter still applies to what remains.
    const auto later = MakeScene("Later");
    later->SetVisible(false);
    EXPECT_EQ(FindZoomSceneByHierarchy(hierarchy.get(), true), scene);
    EXPECT_TRUE(IsZoomOpen());
    // The local pointer still owns the object after this call, so its entry cannot have expired.
    // The scene has to be taken off the list by the deletion itself, unlike in the block above.
    hierarchy->DeleteObject(scene);
    EXPECT_FALSE(GetVisibleZoomScene());
    EXPECT_FALSE(IsZoomOpen());
    EXPECT_FALSE(GetOpenZoomContent());
    EXPECT_FALSE(FindZoomSceneByHierarchy(hierarchy.get(), true));
    EXPECT_EQ(FindZoomSceneByHierarchy(hierarchy.get(), false), later);
}

// Checks which node and keys a scene hands out for each class of content. The contents are made
// without a parent, so the answer can depend only on their class and not on where they are placed.
TEST_F(ZoomSceneTest, NodesAndKeysGoByTheExactClassName) {
    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    struct Key {
        const char* group;
        const char* field;
    };
    const Key vec2Keys[] = {{"Zoom", "Position First Key"},       {"Zoom", "Position Last Key"},
                            {"PopUp", "Scale First Key"},         {"PopUp", "Scale Last Key"},
                            {"PopUp", "Position First Key"},      {"PopUp", "Position Last Key"},
                            {"MiniZooms", "Position First Key"},  {"MiniZooms", "Position Last Key"},
                            {"MiniZooms", "Position Last Key Show"}, {"MiniZooms", "Position First Key Hide"}};
    for (const Key& key : vec2Keys) {
        // Each key is named after its group and field, for example "MiniZooms Position Last Key
        // Show". The getters can then be compared by name, and a getter that reads the wrong group
        // shows up as a wrong text.
        const auto made = Make<CKeyVec2>(std::string(key.group) + " " + key.field, scene);
        SetReference(*scene, key.field, key.group, made);
    }
    for (const char* field : {"Rotation First Key", "Rotation Last Key"})
        SetReference(*scene, field, "PopUp", Make<CKeyFloat>(std::string("PopUp ") + field, scene));

    // Turns a missing key into an empty string, so "no key for this class" can stand in the same
    // list as real key names.
    const auto name = [](const auto& object) { return object ? object->GetName() : std::string(); };
    struct Case {
        std::shared_ptr<CZoomContent> content;
        std::shared_ptr<CWidget> node;
        // The order must match the eight getter calls in the loop, since the two lists are
        // compared position by position.
        Names keys;  // first, last, scale first, scale last, rotation first, rotation last, show, hide
    };
    const Case cases[] = {
        {Make<CZoomContent>("Zoom"), nodes.content,
         {"Zoom Position First Key", "Zoom Position Last Key", "", "", "", "", "", ""}},
        {Make<CPopUpContent>("Pop-up"), nodes.popUp,
         {"PopUp Position First Key", "PopUp Position Last Key", "PopUp Scale First Key", "PopUp Scale Last Key",
          "PopUp Rotation First Key", "PopUp Rotation Last Key", "", ""}},
        {Make<CMiniZoomContent>("Mini-zoom"), nodes.miniZoom,
         {"MiniZooms Position First Key", "MiniZooms Position Last Key", "", "", "", "",
          "MiniZooms Position Last Key Show", "MiniZooms Position First Key Hide"}},
        {Make<CDerivedPopUp>("Derived pop-up"), nullptr, {"", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content->GetName());
        const CZoomContent& content = *c.content;
        // The node is chosen by class name. For "CTestDerivedPopUp" the result is null although
        // the class inherits from CPopUpContent, because the match is exact and does not follow
        // the base classes.
        EXPECT_EQ(scene->GetContentNode(content.GetClassName()), c.node);
        EXPECT_EQ((Names{name(scene->GetPositionFirstKey(content)), name(scene->GetPositionLastKey(content)),
                         name(scene->GetScaleFirstKey(content)), name(scene->GetScaleLastKey(content)),
                         name(scene->GetRotationFirstKey(content)), name(scene->GetRotationLastKey(content)),
                         name(scene->GetMiniZoomShowKey(content)), name(scene->GetMiniZoomHideKey(content))}),
                  c.keys);
    }
}

TEST_F(ZoomSceneTest, ADerivedPopUpGetsNoNodeAndNoPopUpEvents) {
    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    const auto holder = Make<CWidget>("Holder");
    const auto derived = Make<CDerivedPopUp>("Derived", holder);
    // Attaching finds no node for this class and leaves the parent as it was, but the content is
    // hidden all the same.
    derived->AttachToZoomScene(scene);
    EXPECT_EQ(derived->GetParent(), holder) << "no node for its class";
    EXPECT_FALSE(derived->IsVisibleLocal());

    // Placed in the scene by hand it shows without any class-specific event.
    const auto inScene = Make<CDerivedPopUp>("In scene", scene);
    // Hidden first so that ShowNow has something to show.
    inScene->SetVisible(false);
    Record(scene, "scene");
    // Empties the log, so that the next comparison sees only what ShowNow causes. TakeLog both
    // returns and clears the entries.
    TakeLog();
    inScene->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst"}));
    EXPECT_EQ(scene->GetContent(), inScene) << "no zoom is active, so it becomes the active one";
    const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
    popUp->SetVisible(false);
    // Called by hand to finish the first show before the second begins. Without the events of the
    // first show in the log, the next comparison holds the pop-up's events alone.
    scene->AfterShow();
    popUp->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShowPopUp"})) << "the real pop-up for contrast";
}

// SetContent treats zooms and pop-ups differently. A zoom replaces the active zoom only if the old
// one can be moved to the show-next node, while a pop-up takes over and leaves the covered content
// where it is.
TEST_F(ZoomSceneTest, SetContentFollowsTheClassAndTheShowNextNode) {
    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    const auto old = ActiveContent<CZoomContent>(scene, "Old", nodes.content);
    const auto newer = Make<CZoomContent>("Newer", nodes.content);
    scene->SetContent(newer);
    EXPECT_EQ(scene->GetContent(), old) << "without a show-next node the old zoom stays active";
    EXPECT_EQ(old->GetParent(), nodes.content);

    const auto next = MakeNode(scene, "Show Next Node", "Next");
    // The parent of the show-next node is hidden beforehand, so that its visibility after
    // SetContent proves that SetContent switched it on.
    DynamicCast<CWidget>(next->GetParent())->SetVisible(false);
    // The same call that was refused above now succeeds. The only relevant difference is the
    // show-next node.
    scene->SetContent(newer);
    EXPECT_EQ(scene->GetContent(), newer);
    EXPECT_EQ(old->GetParent(), next) << "the covered zoom waits under the show-next node";
    EXPECT_TRUE(next->GetParent()->IsVisible());
    EXPECT_TRUE(nodes.content->IsEnabled()) << "the content node is enabled for a zoom";

    const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
    scene->SetContent(popUp);
    EXPECT_EQ(scene->GetContent(), popUp) << "a pop-up always becomes active";
    EXPECT_EQ(newer->GetParent(), nodes.content) << "and moves nothing";
}

TEST_F(ZoomSceneTest, ApplyForceOneSceneSparesWhatThePopUpRuleKeeps) {
    struct Case {
        const char* label;
        const char* className;
        // Kept as text because it is applied as a property read from data. A null pointer and "0"
        // are separate cases: property absent, and property present but off.
        const char* forceOneScene;  // nullptr: the content carries none
        bool popUpOnly;
        bool hides;
    };
    // With popUpOnly set, a content is hidden if its class is exactly CPopUpContent and its flag
    // is not on. With popUpOnly off the flag no longer protects: the pop-up carrying "1" stays in
    // the second row and is hidden in the seventh.
    const Case cases[] = {
        {"pop-up, pop-ups only", "CPopUpContent", nullptr, true, true},
        {"pop-up forced to stay", "CPopUpContent", "1", true, false},
        {"pop-up with the flag off", "CPopUpContent", "0", true, true},
        {"zoom, pop-ups only", "CZoomContent", nullptr, true, false},
        {"mini-zoom, pop-ups only", "CMiniZoomContent", nullptr, true, false},
        {"derived pop-up, pop-ups only", "CTestDerivedPopUp", nullptr, true, false},
        {"forced pop-up, everything", "CPopUpContent", "1", false, true},
        {"zoom, everything", "CZoomContent", nullptr, false, true},
        {"mini-zoom, everything", "CMiniZoomContent", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scene = MakeScene(c.label);
        const auto nodes = MakeNodes(scene);
        // With no active content there is nothing to hide, and the return value has to say so
        // whichever mode is asked for.
        EXPECT_FALSE(scene->ApplyForceOneScene(c.popUpOnly)) << "nothing active";
        const auto content = DynamicCast<CZoomContent>(hierarchy->NewObject("Content", c.className, nodes.content));
        ASSERT_TRUE(content);
        if (c.forceOneScene != nullptr) {
            // The property is added from its name, type and text, as a dynamic one. It must be set
            // before ApplyForceOneScene reads it.
            EXPECT_TRUE(content->ApplyUnknownProperty("Force One Scene", "Dynamic", c.forceOneScene));
        }
        scene->SetContent(content);
        // Listening starts after SetContent and the log is then cleared, so an "OnHiding" entry
        // can only come from the call under test.
        LogEvent(content, "OnHiding");
        TakeLog();
        // The result, the transition state and the event must agree. A return of true means that a
        // hide has begun, not that it has ended.
        EXPECT_EQ(scene->ApplyForceOneScene(c.popUpOnly), c.hides);
        EXPECT_EQ(scene->IsInTransition(), c.hides);
        EXPECT_EQ(TakeLog(), c.hides ? Names{"OnHiding"} : Names{});
    }
}

TEST_F(ZoomSceneTest, AnExpiredZoomUncoveredByClosingPopUpsOnlyStaysOpen) {
    // The hide that ApplyForceOneScene(true) starts keeps an expired content that comes
    // back into view; one started otherwise hides it as well.
    for (const bool popUpOnly : {true, false}) {
        SCOPED_TRACE(popUpOnly);
        const auto scene = MakeScene("Scene");
        const auto nodes = MakeNodes(scene);
        const auto covered = ActiveContent<CZoomContent>(scene, "Covered", nodes.content);
        // A counter of 0 means expired. The zoom is covered by the pop-up when it is judged, so
        // the expiry matters only once it comes back into view.
        ASSERT_TRUE(covered->FindProperty("Expired Counter", "")->SetInt(0));
        const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
        scene->SetContent(popUp);
        ASSERT_TRUE(scene->ApplyForceOneScene(popUpOnly));
        // Stands in for the end of the pop-up's hide and is the step that makes the covered zoom
        // active again. With popUpOnly true the scene then rests; with false a second hide begins
        // at once, so it is still in transition.
        scene->AfterHide();
        EXPECT_EQ(scene->GetContent(), covered) << "the covered zoom is active again";
        EXPECT_EQ(scene->IsInTransition(), !popUpOnly) << "the expired one is hidden unless kept";
        // Removes the scene so that the second pass starts without the first one in the list.
        hierarchy->DeleteObject(scene);
    }
}

TEST_F(ZoomSceneTest, HideExpiredClosesOnlyAnExpiredContentOfAVisibleScene) {
    struct Case {
        const char* label;
        std::int32_t counter;
        bool sceneVisible;
        bool hides;
    };
    // Only a counter of exactly 0 expires: 1 still has something left and -1 is not treated as
    // used up. The last row repeats the first with a hidden scene, so visibility is the only cause
    // of the different result.
    const Case cases[] = {
        {"expired, visible", 0, true, true},
        {"not expired", 1, true, false},
        {"never expires", -1, true, false},
        {"expired, scene hidden", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scene = MakeScene(c.label);
        const auto nodes = MakeNodes(scene);
        const auto content = ActiveContent<CZoomContent>(scene, "Content", nodes.content);
        ASSERT_TRUE(content->FindProperty("Expired Counter", "")->SetInt(c.counter));
        // Set after the content became active, so the scene in the last row still holds an expired
        // content and stays idle only because it is hidden.
        scene->SetVisible(c.sceneVisible);
        ASSERT_TRUE(scene->FindFunction("HideExpired"));
        scene->HideExpired();
        EXPECT_EQ(scene->IsInTransition(), c.hides);
    }
    // A scene with no active content must accept the call and do nothing.
    const auto empty = MakeScene("Empty");
    empty->HideExpired();
    EXPECT_FALSE(empty->IsInTransition());
}

TEST_F(ZoomSceneTest, AttachTakesTheContentsByTheExactClassRulesAndReleaseSendsThemHome) {
    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    const auto other = MakeScene("Other");
    const auto derived = Make<CDerivedZoomScene>("Derived");
    const auto room = Make<CWidget>("Room");
    struct Case {
        const char* name;
        const char* className;
        std::shared_ptr<CHierarchyObject> home;
        std::shared_ptr<CWidget> attachedTo;  // empty: left alone
    };
    // A zoom inside another plain scene stays there, but a pop-up is taken even from one. A pop-up
    // already in this scene is left in place. The derived scene does not count as a zoom scene
    // here, since its class name differs, so its zoom is taken as if it were outside.
    const Case cases[] = {
        {"zoom outside", "CZoomContent", room, nodes.content},
        {"zoom in another scene", "CZoomContent", other, nullptr},
        {"zoom in a derived scene", "CZoomContent", derived, nodes.content},
        {"mini-zoom outside", "CMiniZoomContent", room, nodes.miniZoom},
        {"pop-up outside", "CPopUpContent", room, nodes.popUp},
        {"pop-up in another scene", "CPopUpContent", other, nodes.popUp},
        {"pop-up in this scene", "CPopUpContent", scene, nullptr},
        {"derived pop-up in this scene", "CTestDerivedPopUp", scene, nullptr},
    };
    // Runs parallel to the case table: contents[i] was created from cases[i], and the loops below
    // depend on that.
    std::vector<std::shared_ptr<CZoomContent>> contents;
    for (const Case& c : cases) {
        contents.push_back(DynamicCast<CZoomContent>(hierarchy->NewObject(c.name, c.className, c.home)));
        ASSERT_TRUE(contents.back()) << c.name;
    }
    scene->AttachZoomContents();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& content = contents[i];
        if (cases[i].attachedTo) {
            EXPECT_EQ(content->GetParent(), cases[i].attachedTo);
            EXPECT_FALSE(content->IsVisibleLocal()) << "hidden when attached";
        } else {
            // Contents that are left alone must also stay visible, so attaching may hide only what
            // it moves.
            EXPECT_EQ(content->GetParent(), cases[i].home);
            EXPECT_TRUE(content->IsVisibleLocal());
        }
    }

    scene->ReleaseChildContents();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Covers the contents that were never moved too: releasing must not disturb them.
        EXPECT_EQ(contents[i]->GetParent(), cases[i].home) << "every content is back home";
    }
    // The home is recorded again at the next attach.
    scene->AttachZoomContents();
    EXPECT_EQ(contents[0]->GetParent(), nodes.content);
    KYVE_GUID home{};
    // The home is kept in the content's own "Content Node" property as a GUID. After attaching it
    // names the room the content came from, not the scene's node that is now its parent.
    ASSERT_TRUE(contents[0]->FindProperty("Content Node", "")->GetGuid(home));
    EXPECT_TRUE(GuidEquals(home, room->GetGuid()));
}

TEST_F(ZoomSceneTest, ShowFramesPicksTheFrameAndFitsItAroundACustomSizeZoom) {
    const auto scene = MakeScene("Scene");
    const auto nodes = MakeNodes(scene);
    const auto frame = Make<CWidget>("Frame", scene);
    const auto nine = Make<CFrame>("Nine-part", frame);
    const auto miniHO = Make<CWidget>("Mini HO frame", scene);
    SetReference(*scene, "Frame", "", frame);
    SetReference(*scene, "MiniHOFrame", "", miniHO);
    // Without this setting there would be no reason for the frame to follow the size of the
    // content.
    SetBool(*scene, "Allow Custom Size Zooms", true);
    const auto content = ActiveContent<CZoomContent>(scene, "Zoom", nodes.content);
    content->SetWidth(400.0f);
    content->SetHeight(300.0f);
    // A position away from the origin, so that a fit which resets the place would be noticed.
    nine->SetPosition(vec2{7.0f, 9.0f});
    for (const bool hostsMiniHO : {false, true}) {
        SCOPED_TRACE(hostsMiniHO);
        scene->ShowFrames(hostsMiniHO);
        EXPECT_EQ(frame->IsVisibleLocal(), !hostsMiniHO);
        EXPECT_EQ(miniHO->IsVisibleLocal(), hostsMiniHO);
        // The nine-part frame surrounds the content, so its margin is added on both sides. With a
        // margin of 10 the width would be 400 + 20 = 420. The margin is read from the frame, so
        // the test does not depend on its value.
        EXPECT_FLOAT_EQ(nine->GetWidth(), 400.0f + 2.0f * nine->GetMargin().x);
        EXPECT_FLOAT_EQ(nine->GetHeight(), 300.0f + 2.0f * nine->GetMargin().y);
        EXPECT_EQ(nine->GetPosition().x, 7.0f) << "the frame keeps its place";
    }
    // Only a zoom switches the frames.
    const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
    scene->SetContent(popUp);
    // The frame starts hidden and ShowFrames(false) would show it for a zoom. That it stays hidden
    // shows that the active pop-up makes the call leave the frames alone.
    frame->SetVisible(false);
    scene->ShowFrames(false);
    EXPECT_FALSE(frame->IsVisibleLocal());
}

TEST_F(ZoomSceneTest, ClicksReachTheSceneOnlyAsLeftClicksOrTapsWithoutASelectedItem) {
    const auto scene = MakeScene("Scene");
    LogEvent(scene, "OnClick");
    // Shares the fixture's log and supplies the selected-item state, which the loop changes before
    // each click.
    RecordingInventory inventory(log);
    struct Case {
        std::int32_t button;
        bool itemSelected;
        bool reaches;
    };
    // Buttons 0 and 3 get through and 1 and 2 do not. The last two rows repeat the accepted
    // buttons with an item selected, which blocks both.
    const Case cases[] = {{0, false, true}, {3, false, true}, {1, false, false},
                          {2, false, false}, {0, true, false}, {3, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + (c.itemSelected ? " with an item" : ""));
        inventory.selected = c.itemSelected;
        TakeLog();
        scene->MouseClick(c.button, vec2{10.0f, 10.0f});
        EXPECT_EQ(TakeLog(), c.reaches ? Names{"OnClick"} : Names{});
    }
}

TEST_F(ZoomSceneTest, HideAllOnLeaveClosesTheSceneWhenTheHierarchyFinishesItsAnimations) {
    for (const bool hideAllOnLeave : {false, true}) {
        SCOPED_TRACE(hideAllOnLeave);
        const auto scene = MakeScene("Scene");
        const auto nodes = MakeNodes(scene);
        SetBool(*scene, "HideAllOnLeave", hideAllOnLeave);
        // Passed by reference and overwritten by IsAnimating. A starting value other than 0 makes
        // the later check for 0 meaningful.
        float remaining = 5.0f;
        EXPECT_FALSE(scene->IsAnimating(remaining)) << "nothing active";
        ActiveContent<CZoomContent>(scene, "Zoom", nodes.content);
        remaining = 5.0f;
        // With the flag on, an open zoom reports itself as animating with no time left, although
        // no animation is running. This is how it takes part when the hierarchy finishes its
        // animations.
        EXPECT_EQ(scene->IsAnimating(remaining), hideAllOnLeave);
        if (hideAllOnLeave) {
            EXPECT_EQ(remaining, 0.0f);
        }
        // With the flag on, this starts the hide of the open zoom. With it off, the scene stays as
        // it was.
        hierarchy->FinishAllAnimations(nullptr);
        EXPECT_EQ(scene->IsInTransition(), hideAllOnLeave);
        // False in both passes for different reasons: in the first the flag is off, in the second
        // the hide is already running and must not be asked for again.
        EXPECT_FALSE(scene->MustCloseOnLeave()) << "not while it hides";
        hierarchy->DeleteObject(scene);
    }
}

TEST_F(ZoomSceneTest, APopUpStartsCoveringItsOpenerAndAnEmptyContentGetsNoScale) {
    struct Case {
        const char* label;
        vec2 contentSize;
        vec2 expected;
    };
    // The scale is the opener's size divided by the content's: 50 / 100 = 0.5 and 20 / 40 = 0.5.
    // If either side of the content is zero, both components become 0, even the one that could
    // have been computed.
    const Case cases[] = {
        {"sized", vec2{100.0f, 40.0f}, vec2{0.5f, 0.5f}},
        {"zero width", vec2{0.0f, 40.0f}, vec2{0.0f, 0.0f}},
        {"zero height", vec2{100.0f, 0.0f}, vec2{0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto scene = MakeScene("Scene");
        const auto nodes = MakeNodes(scene);
        const auto key = Make<CKeyVec2>("Scale first", scene);
        // The pop-up reads its starting scale from the key that the scene refers to, so the
        // computed value must end up in this object.
        SetReference(*scene, "Scale First Key", "PopUp", key);
        const auto opener = Make<CWidget>("Opener");
        opener->SetWidth(50.0f);
        opener->SetHeight(20.0f);
        const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
        popUp->SetVisible(false);
        popUp->SetWidth(c.contentSize.x);
        popUp->SetHeight(c.contentSize.y);
        popUp->GetTransition().scaleFromOpenerOnShow = 1;
        SEventCallInfo info;
        // The sender of the call is taken as the opener, and its size is what the pop-up is scaled
        // to.
        info.sender = opener;
        popUp->Show(info);
        // Neither expected result contains -1, so a value that was not read from the key cannot
        // pass.
        vec2 value{-1.0f, -1.0f};
        // The key stores its value in "Position" even when it is used for a scale.
        ASSERT_TRUE(key->FindProperty("Position", "")->GetVec2(value));
        EXPECT_FLOAT_EQ(value.x, c.expected.x);
        EXPECT_FLOAT_EQ(value.y, c.expected.y);
        hierarchy->DeleteObject(scene);
    }
}

TEST_F(ZoomSceneTest, HelpersFindTheNearestZoomSceneAbove) {
    const auto outer = MakeScene("Outer");
    const auto derived = Make<CDerivedZoomScene>("Derived", outer);
    const auto holder = Make<CWidget>("Holder", derived);
    const auto button = Make<CWidget>("Close", holder);
    // The search climbs from the button through the holder and stops at the derived scene, before
    // it reaches the outer one. Unlike the selectors by class name, it accepts derived classes.
    EXPECT_EQ(FindZoomSceneAncestor(*button), derived) << "a derived scene counts here";
    // The search begins with the parent, so a scene is not its own ancestor.
    EXPECT_FALSE(FindZoomSceneAncestor(*outer));
    const auto nodes = MakeNodes(outer);
    ActiveContent<CZoomContent>(outer, "Zoom", nodes.content);
    // Called on a node inside the scene: the helper looks upwards for the scene and starts its
    // hide.
    HideZoomSceneOf(*nodes.content);
    EXPECT_TRUE(outer->IsInTransition());
    // A widget with no zoom scene above it must be accepted without effect. There is nothing to
    // compare, so the test only requires that the call returns.
    HideZoomSceneOf(*Make<CWidget>("Loose"));
}

} // namespace
} // namespace Velto::Test
