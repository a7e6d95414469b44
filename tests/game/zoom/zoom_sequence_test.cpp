// The zoom scene's show and hide sequence: the events each kind of content fires, the refusals,
// the keys written for the animations, the history of zooms opened over zooms, the order of a
// hide, closing on leave, location zooming over a real scene camera, and one round trip whose
// animations are real scenarios. The project's scenarios are stood in for by calls of the
// scene's registered functions by name.
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_fixture.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/hierarchy.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "scene/wide_scene_2d.h"
#include "scripting/call_function_action.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// An opener that fills the transition record as a pop-up switcher would.
class CTransitionOpener : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // With no adjust set the record stays as it came, which is how most tests here use the opener.
    // The check is needed because calling an empty std::function throws.
    void AdjustZoomParameters(SZoomTransition& transition) override {
        if (adjust)
            adjust(transition);
    }
    // The base class shows the widget first, so the log line stands for a show that has been
    // carried out. The log pointer can be null, and then nothing is written.
    void ShowNow() override {
        CWidget::ShowNow();
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("opener shown");
    }
    void Hide() override {
        CWidget::Hide();
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("opener hidden");
    }

    // Set per test to fill the record during ShowFrom. The lambdas given here capture the loop's
    // case by reference, so an opener with one must not be used after its case has ended.
    std::function<void(SZoomTransition&)> adjust;
};
VELTO_RTTI_CLASS(CTransitionOpener, CWidget, "CTestTransitionOpener", 0);

// Logs, when its event runs, what the hide has done so far.
class CHideProbeAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Returns true whether or not anything was logged, so a missing log or probe does not count as
    // a failed action.
    bool Execute() override {
        if (GameKitLog* log = ActiveGameKitLog(); log && probe)
            log->push_back(probe());
        return true;
    }

    // Evaluated when the event runs, not when it is set, so the text it returns describes the
    // state at that moment of the hide.
    std::function<std::string()> probe;
};
VELTO_RTTI_CLASS(CHideProbeAction, CActionLogic, "CTestHideProbeAction", 0);

// The same for a trigger connected to its registered function "Probe".
class CHideProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // ConnectTrigger is given its target function by name, so "Probe" has to be registered on the
    // class. A refused AddFunction makes the registration itself report failure.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("Probe", &CHideProbe::Probe)) != nullptr;
    }

    void Probe() {
        if (GameKitLog* log = ActiveGameKitLog(); log && probe)
            log->push_back(probe());
    }

    std::function<std::string()> probe;
};
VELTO_RTTI_CLASS(CHideProbe, CHierarchyObject, "CTestHideProbe", 0);

// Shared ground for the sequence tests. A show or hide only starts when it is called; the test
// reads the events it fired from the log and then plays the scenario's part itself by calling
// AfterShow, AfterShowNext, AfterShowPrev or AfterHide. Until that call comes the scene stays in
// transition, which lets a test look at the state between the two ends.
class ZoomSequenceTest : public ZoomKit {
protected:
    // The three local classes are touched before InitAllTypes, so that their class infos exist
    // when the types are initialised. MakeContent and the probes rely on that having succeeded,
    // and the assert stops the test otherwise.
    void SetUp() override {
        ZoomKit::SetUp();
        CTransitionOpener::StaticClassInfo();
        CHideProbeAction::StaticClassInfo();
        CHideProbe::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }

    // A scene with its three content nodes, the history nodes when asked, and its events
    // recorded as "scene <event>".
    struct SStage {
        std::shared_ptr<CZoomScene> scene;
        SSceneNodes nodes;
        // Null unless MakeStage was asked for them. Several events depend on whether the history
        // node exists, so tests check or request these on purpose.
        std::shared_ptr<CWidget> prev, next;
    };
    // The recorder is attached last, after all nodes exist, so building the stage leaves no scene
    // events of its own in the log. The parent is left null except where a test wants the zoom
    // scene inside another scene.
    SStage MakeStage(bool prevNode, bool nextNode, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        SStage stage;
        stage.scene = MakeScene("Scene", parent);
        stage.nodes = MakeNodes(stage.scene);
        if (prevNode)
            stage.prev = MakeNode(stage.scene, "Prev Content Node", "Prev");
        if (nextNode)
            stage.next = MakeNode(stage.scene, "Show Next Node", "Next");
        Record(stage.scene, "scene");
        return stage;
    }
    // Each kind of content lives under its own node of the scene. Any class name other than the
    // pop-up and the mini-zoom falls through to the content node.
    static std::shared_ptr<CWidget> NodeFor(const SStage& stage, const std::string& className) {
        if (className == CZoomContent::kPopUpClass)
            return stage.nodes.popUp;
        if (className == CZoomContent::kMiniZoomClass)
            return stage.nodes.miniZoom;
        return stage.nodes.content;
    }
    // A hidden content of the class in the node for its class.
    std::shared_ptr<CZoomContent> MakeContent(const SStage& stage, const std::string& className,
                                              const std::string& name) {
        auto content =
            DynamicCast<CZoomContent>(hierarchy->NewObject(name, className, NodeFor(stage, className)));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The null check below it keeps a failed creation from crashing
        // here.
        EXPECT_TRUE(content) << className;
        // Hidden to begin with, so that a later IsVisibleLocal check can tell a show that was
        // carried out from one that was refused.
        if (content)
            content->SetVisible(false);
        return content;
    }
    // What a scenario's last key does: the registered function called by name.
    static void Call(const std::shared_ptr<CHierarchyObject>& object, const char* function) {
        // Looks the function up by its registered name, the way a project's scenario reaches it,
        // so a renamed or unregistered callback fails here too. The asserts leave only this
        // helper; the test that called it goes on.
        Function<void()> call;
        ASSERT_TRUE(object->BindFunction(function, call)) << function;
        ASSERT_TRUE(call.IsValid()) << function;
        call(nullptr);
    }
    static vec2 KeyVec2(const std::shared_ptr<CKeyVec2>& key) {
        // Starts from a value that no case expects. Many cases expect 0:0, so a failed read that
        // left zeros would pass unnoticed.
        vec2 value{-99.0f, -99.0f};
        EXPECT_TRUE(key->FindProperty("Position", "")->GetVec2(value));
        return value;
    }
    static float KeyFloat(const std::shared_ptr<CKeyFloat>& key) {
        // The same guard as in KeyVec2: a rotation of 0 is a valid expectation, so the starting
        // value must not be 0.
        float value = -99.0f;
        EXPECT_TRUE(key->FindProperty("Position", "")->GetFloat(value));
        return value;
    }
    template <class Key>
    std::shared_ptr<Key> MakeKey(const std::shared_ptr<CZoomScene>& scene, const char* field, const char* group) {
        // The key hangs under the scene without a track, so nothing plays it. It serves as a place
        // the scene writes to, and the test reads the written value back. The reference must be
        // set before the show or hide that is to write it.
        auto key = Make<Key>(std::string(group) + " " + field, scene);
        SetReference(*scene, field, group, key);
        return key;
    }
};

const char* const kZoom = CZoomContent::kZoomClass;
const char* const kMini = CZoomContent::kMiniZoomClass;
const char* const kPopUp = CZoomContent::kPopUpClass;

// Each case opens its contents one over another and checks the events of the last show only, then
// the events of hiding that last content. Event names must match in number and order, since whole
// lists are compared.
TEST_F(ZoomSequenceTest, EachKindOfContentFiresItsShowAndHideEvents) {
    struct Case {
        const char* label;
        std::vector<const char*> opened;  // all but the last are shown before
        bool prevNode;
        bool nextNode;
        // Written without the "scene " prefix that the recorder puts before each name; prefixed()
        // adds it before the comparison.
        Names show;
        Names hide;
    };
    // The history node changes how a lone content hides. A zoom fires OnHideLast before OnHide
    // with the node and OnHide alone without it; a pop-up without it gets OnHideNextPopUp after
    // OnHidePopUp instead. A lone mini-zoom fires OnHideLast even without the node. Contents
    // opened over another one add a second event that names what lies beneath.
    const Case cases[] = {
        {"first zoom", {kZoom}, true, false, {"OnShowFirst", "OnShow"}, {"OnHideLast", "OnHide"}},
        {"first zoom, no history node", {kZoom}, false, false, {"OnShowFirst", "OnShow"}, {"OnHide"}},
        {"first pop-up", {kPopUp}, true, false, {"OnShowFirst", "OnShowPopUp"}, {"OnHideLast", "OnHidePopUp"}},
        {"first pop-up, no history node",
         {kPopUp},
         false,
         false,
         {"OnShowFirst", "OnShowPopUp"},
         {"OnHidePopUp", "OnHideNextPopUp"}},
        {"first mini-zoom", {kMini}, false, false, {"OnShowFirst", "OnShowMiniZoom"}, {"OnHideLast", "OnHideMiniZoom"}},
        {"mini-zoom over a zoom",
         {kZoom, kMini},
         true,
         false,
         {"OnShowMiniZoom", "OnShowMiniZoomOver"},
         {"OnHideMiniZoom", "OnHideMiniZoomOver"}},
        {"pop-up over a zoom",
         {kZoom, kPopUp},
         true,
         false,
         {"OnShowPopUp", "OnShowNextPopUp"},
         {"OnHidePopUp", "OnHideNextPopUp"}},
        {"pop-up over a mini-zoom in a zoom",
         {kZoom, kMini, kPopUp},
         true,
         false,
         {"OnShowPopUp", "OnShowPopUpOverMiniZoom"},
         {"OnHidePopUp", "OnHidePopUpOverMiniZoom"}},
        {"pop-up over a mini-zoom alone",
         {kMini, kPopUp},
         true,
         false,
         {"OnShowPopUp", "OnShowPopUpOnlyOverMiniZoom"},
         {"OnHidePopUp", "OnHidePopUpOnlyOverMiniZoom"}},
        {"zoom in a zoom", {kZoom, kZoom}, true, true, {"OnShowNext", "OnShow"}, {"OnShowPrev", "OnHide"}},
    };
    const auto prefixed = [](const Names& names) {
        Names out;
        for (const std::string& name : names)
            out.push_back("scene " + name);
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(c.prevNode, c.nextNode);
        std::shared_ptr<CZoomContent> content;
        Names shown;
        // For the pop-up over a mini-zoom in a zoom this runs three times: the zoom and the
        // mini-zoom are shown and completed, the pop-up is shown and left unfinished.
        for (std::size_t i = 0; i < c.opened.size(); ++i) {
            content = MakeContent(stage, c.opened[i], "Content " + std::to_string(i));
            // Drops what creating the content and ending the previous show may have logged, so
            // that shown holds one show's events.
            TakeLog();
            content->ShowNow();
            shown = TakeLog();
            // Leaves before the callbacks for the last content, because the checks after the loop
            // need its show still in transition.
            if (i + 1 == c.opened.size())
                break;
            // What the show scenarios call at their end.
            if (stage.next && stage.next->GetChildCount() == 1)
                Call(stage.scene, "AfterShowNext");
            // Without this the scene would still be showing when the next content is opened, and a
            // content's own show is refused while the scene is disabled.
            Call(stage.scene, "AfterShow");
        }
        EXPECT_EQ(shown, prefixed(c.show));
        EXPECT_EQ(stage.scene->GetContent(), content);
        EXPECT_TRUE(content->IsVisibleLocal());
        EXPECT_TRUE(stage.scene->IsInTransition());
        // One child under the show-next node means a covered zoom is waiting to go into the
        // history. Only the zoom in a zoom reaches this, and AfterShowNext is called before
        // AfterShow as in the loop.
        if (stage.next && stage.next->GetChildCount() == 1)
            Call(stage.scene, "AfterShowNext");
        Call(stage.scene, "AfterShow");
        EXPECT_FALSE(stage.scene->IsInTransition());
        EXPECT_TRUE(stage.scene->IsEnabled());
        EXPECT_TRUE(content->IsEnabled());

        stage.scene->Hide();
        // The log was last taken right after the show, so this comparison also shows that the
        // callbacks ending a show fire no recorded scene event themselves.
        EXPECT_EQ(TakeLog(), prefixed(c.hide));
        // The hide is left unfinished on purpose. Deleting the scene gives the next case a fresh
        // one with no content and no history.
        hierarchy->DeleteObject(stage.scene);
    }
}

// Two rules on one stage: a hide is refused while a show is running, and opening a pop-up over a
// pop-up starts the hide of the first instead of showing the second.
TEST_F(ZoomSequenceTest, HideWaitsForTheShowToEndAndASecondPopUpClosesTheFirst) {
    const SStage stage = MakeStage(true, false);
    const auto zoom = MakeContent(stage, kZoom, "Zoom");
    zoom->ShowNow();
    TakeLog();
    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), Names{}) << "no hide before AfterShow";
    EXPECT_TRUE(zoom->IsVisibleLocal());
    // The refusal lasts exactly as long as the show; after this call the same Hide goes through.
    Call(stage.scene, "AfterShow");
    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), (Names{"scene OnHideLast", "scene OnHide"}));
    // The content stays the scene's content and stays visible until AfterHide. The scene has to be
    // empty here, or the pop-ups below would count as opened over the zoom and fire other events.
    Call(stage.scene, "AfterHide");
    EXPECT_FALSE(zoom->IsVisibleLocal());
    EXPECT_FALSE(stage.scene->GetContent());

    const auto first = MakeContent(stage, kPopUp, "First");
    const auto second = MakeContent(stage, kPopUp, "Second");
    first->ShowNow();
    Call(stage.scene, "AfterShow");
    // Removes the first pop-up's show from the log, so that what follows comes from the second
    // one's ShowNow alone.
    TakeLog();
    second->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"scene OnHideLast", "scene OnHidePopUp"})) << "the first closes";
    EXPECT_EQ(stage.scene->GetContent(), first);
    EXPECT_FALSE(second->IsVisibleLocal()) << "the second is not shown";
    // The second pop-up is not kept waiting: once the first has finished hiding the scene has no
    // content at all.
    Call(stage.scene, "AfterHide");
    EXPECT_FALSE(stage.scene->GetContent());
}

// A running hide is not cancelled by a new show. Its AfterHide still arrives later and closes
// whatever is open by then.
TEST_F(ZoomSequenceTest, AShowDuringAHideIsUndoneByThatHidesEnd) {
    const SStage stage = MakeStage(true, false);
    const auto zoom = MakeContent(stage, kZoom, "Zoom");
    zoom->ShowNow();
    Call(stage.scene, "AfterShow");
    stage.scene->Hide();
    // Takes the hide's events away, so that the refused show below can be checked against an empty
    // log.
    TakeLog();
    // The scene is disabled while it hides, so a content's own show is refused; a direct
    // show is carried out over the hide.
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), Names{});
    // The zoom is still the scene's content, as AfterHide has not come, so this show has something
    // to show and fires the events of a first zoom again.
    stage.scene->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShow"}));
    // Stands for the last key of the older hide, which plays on regardless of the second show.
    // Both the content and the scene end up hidden although AfterShow was never called for that
    // show.
    Call(stage.scene, "AfterHide");
    EXPECT_FALSE(zoom->IsVisibleLocal());
    EXPECT_FALSE(stage.scene->IsVisibleLocal());
}

// Each axis is clamped by itself, into 250 to 774 across and 250 to 518 down. For a start of
// -5:600 the x is raised to 250 and the y lowered to 518; a start of 400:300 passes through
// unchanged.
TEST_F(ZoomSequenceTest, MiniZoomStartPositionsAreClampedIntoTheBox) {
    struct Case {
        const char* label;
        vec2 start;
        vec2 expected;
    };
    const Case cases[] = {
        {"inside", vec2{400.0f, 300.0f}, vec2{400.0f, 300.0f}},
        {"above left", vec2{100.0f, 20.0f}, vec2{250.0f, 250.0f}},
        {"below right", vec2{1000.0f, 700.0f}, vec2{774.0f, 518.0f}},
        {"left, below", vec2{-5.0f, 600.0f}, vec2{250.0f, 518.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(false, false);
        // The end of the show and the beginning of the hide are separate keys that must carry the
        // same clamped position, otherwise the mini-zoom would jump when its hide starts.
        const auto showKey = MakeKey<CKeyVec2>(stage.scene, "Position Last Key Show", "MiniZooms");
        const auto hideKey = MakeKey<CKeyVec2>(stage.scene, "Position First Key Hide", "MiniZooms");
        const auto opener = Make<CTransitionOpener>("Opener");
        // The opener has no parent widget here, so the position set is also the absolute one that
        // the show starts from.
        opener->SetPosition(c.start);
        const auto mini = MakeContent(stage, kMini, "Mini");
        mini->ShowFrom(opener);
        EXPECT_EQ(KeyVec2(showKey).x, c.expected.x);
        EXPECT_EQ(KeyVec2(showKey).y, c.expected.y);
        EXPECT_EQ(KeyVec2(hideKey).x, c.expected.x);
        EXPECT_EQ(KeyVec2(hideKey).y, c.expected.y);
        // Without a first key of its own the node's holder is placed at the start.
        const auto holder = DynamicCast<CWidget>(stage.nodes.miniZoom->GetParent());
        ASSERT_TRUE(holder);
        // The holder gets the start as it is, without clamping. For the start 100:20 the keys hold
        // 250:250 while the holder stands at 100:20, so the mini-zoom travels from the opener into
        // the box.
        EXPECT_EQ(holder->GetPositionAbsolute().x, c.start.x);
        EXPECT_EQ(holder->GetPositionAbsolute().y, c.start.y);
        EXPECT_TRUE(holder->IsVisibleLocal());
        hierarchy->DeleteObject(stage.scene);
        hierarchy->DeleteObject(opener);
    }
}

// Scale is the opener's scale times its size, divided by the content's size, for each axis. From
// the opener that gives 2 * 50 / 100 = 1 and 1 * 20 / 40 = 0.5; the custom size replaces the
// opener's and gives 2 * 200 / 100 = 4 and 1 * 80 / 40 = 2.
TEST_F(ZoomSequenceTest, PopUpKeysComeFromTheOpenerAndTheRecord) {
    struct Case {
        const char* label;
        bool openerAlive;
        bool scaleOnShow;
        bool scaleOnHide;
        bool customSize;
        vec2 contentSize;
        bool useRotation;
        bool useDefaultRotation;
        // A 0:0 means no scaling could be worked out or none was asked for. A content with no
        // width or a negative height gives 0:0 on both axes, not just on the bad one, which also
        // keeps the division away from zero.
        vec2 scaleFirst;
        vec2 scaleLast;
        // The first key takes the record's rotation only when useRotation is set. The last key
        // then takes 0.5 with the default rotation on, or the record's own 0.25 with it off.
        // Without useRotation both stay 0, even though the default is on.
        float rotationFirst;
        float rotationLast;
    };
    // The opener: scale 2:1, 50 x 20; the custom size 200 x 80; the record's rotation 0.25.
    const Case cases[] = {
        {"from the opener", true, true, true, false, {100, 40}, false, true, {1, 0.5f}, {1, 0.5f}, 0, 0},
        {"custom size", true, true, true, true, {100, 40}, false, true, {4, 2}, {4, 2}, 0, 0},
        {"not asked", true, false, false, false, {100, 40}, false, true, {0, 0}, {0, 0}, 0, 0},
        {"opener gone", false, true, true, false, {100, 40}, false, true, {0, 0}, {0, 0}, 0, 0},
        {"content without width", true, true, true, false, {0, 40}, false, true, {0, 0}, {0, 0}, 0, 0},
        {"content without height", true, true, true, false, {100, -1}, false, true, {0, 0}, {0, 0}, 0, 0},
        {"rotation, default last", true, false, false, false, {100, 40}, true, true, {0, 0}, {0, 0}, 0.25f, 0.5f},
        {"rotation, own last", true, false, false, false, {100, 40}, true, false, {0, 0}, {0, 0}, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(false, false);
        // Set before the show, since the rotation keys are written while the scene shows.
        SetBool(*stage.scene, "Use Default PopUp Rotation", c.useDefaultRotation);
        const auto scaleFirst = MakeKey<CKeyVec2>(stage.scene, "Scale First Key", "PopUp");
        const auto scaleLast = MakeKey<CKeyVec2>(stage.scene, "Scale Last Key", "PopUp");
        const auto rotationFirst = MakeKey<CKeyFloat>(stage.scene, "Rotation First Key", "PopUp");
        const auto rotationLast = MakeKey<CKeyFloat>(stage.scene, "Rotation Last Key", "PopUp");
        const auto opener = Make<CTransitionOpener>("Opener");
        opener->SetScale(vec2{2.0f, 1.0f});
        opener->SetWidth(50.0f);
        opener->SetHeight(20.0f);
        const auto popUp = MakeContent(stage, kPopUp, "Pop-up");
        popUp->SetWidth(c.contentSize.x);
        popUp->SetHeight(c.contentSize.y);
        // The record is filled as the opener would, then the scene shows from it directly.
        SZoomTransition& record = popUp->GetTransition();
        record.opener = opener;
        record.scaleFromOpenerOnShow = c.scaleOnShow;
        record.scaleFromOpenerOnHide = c.scaleOnHide;
        record.useCustomSize = c.customSize;
        record.customWidth = 200.0f;
        record.customHeight = 80.0f;
        record.useRotation = c.useRotation;
        record.rotation = 0.25f;
        if (!c.openerAlive) {
            hierarchy->DeleteObject(opener);
            // The local pointer still holds the deleted opener, so the record's reference is
            // emptied by hand to make the scene see no opener.
            record.opener.reset();
        }
        stage.scene->SetContent(popUp);
        stage.scene->ShowNow();
        EXPECT_FLOAT_EQ(KeyVec2(scaleFirst).x, c.scaleFirst.x);
        EXPECT_FLOAT_EQ(KeyVec2(scaleFirst).y, c.scaleFirst.y);
        EXPECT_FLOAT_EQ(KeyVec2(scaleLast).x, c.scaleLast.x);
        EXPECT_FLOAT_EQ(KeyVec2(scaleLast).y, c.scaleLast.y);
        EXPECT_FLOAT_EQ(KeyFloat(rotationFirst), c.rotationFirst);
        EXPECT_FLOAT_EQ(KeyFloat(rotationLast), c.rotationLast);
        hierarchy->DeleteObject(stage.scene);
        // In the case without an opener it was already deleted before the show.
        if (c.openerAlive)
            hierarchy->DeleteObject(opener);
    }
}

// Checks what a hide writes over the keys. The position goes to the hide target if the record has
// one, otherwise back to the start. With scaling on hide, a live opener and no custom size, the y
// also moves up by 1.1, so 200 becomes 198.9 and 60 becomes 58.9.
TEST_F(ZoomSequenceTest, TheHideWritesItsTargetAndTheScaleBackOntoTheOpener) {
    struct Case {
        const char* label;
        bool openerAlive;
        bool scaleOnHide;
        bool customSize;
        bool hasHideTarget;
        vec2 contentSize;
        vec2 position;  // "Position Last Key" after the hide
        vec2 scale;     // "Scale Last Key" after the hide; -1:-1 untouched since the show
    };
    // Start 300:200, hide target 40:60; the opener 2:1, 49 x 19, so +1 gives 50 x 20.
    const Case cases[] = {
        {"back to the start", true, false, false, false, {100, 40}, {300, 200}, {-1, -1}},
        {"to the hide target", true, false, false, true, {100, 40}, {40, 60}, {-1, -1}},
        {"scaled onto the opener", true, true, false, false, {100, 40}, {300, 198.9f}, {1, 0.5f}},
        {"scaled onto the opener's target", true, true, false, true, {100, 40}, {40, 58.9f}, {1, 0.5f}},
        {"custom size keeps the scale", true, true, true, false, {100, 40}, {300, 200}, {-1, -1}},
        {"opener gone", false, true, false, false, {100, 40}, {300, 200}, {0, 0}},
        {"content without a size", true, true, false, false, {0, 0}, {300, 198.9f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(false, false);
        const auto positionLast = MakeKey<CKeyVec2>(stage.scene, "Position Last Key", "PopUp");
        const auto scaleLast = MakeKey<CKeyVec2>(stage.scene, "Scale Last Key", "PopUp");
        auto opener = Make<CTransitionOpener>("Opener");
        opener->SetScale(vec2{2.0f, 1.0f});
        opener->SetWidth(49.0f);
        opener->SetHeight(19.0f);
        opener->SetPosition(vec2{300.0f, 200.0f});
        // ShowFrom lets the opener fill the record, so the cases are set through the opener here
        // and not by writing to the content's record.
        opener->adjust = [&c](SZoomTransition& record) {
            record.scaleFromOpenerOnHide = c.scaleOnHide;
            record.useCustomSize = c.customSize;
            record.hasHideTarget = c.hasHideTarget;
            record.hideTargetPosition = vec2{40.0f, 60.0f};
        };
        const auto popUp = MakeContent(stage, kPopUp, "Pop-up");
        popUp->SetWidth(c.contentSize.x);
        popUp->SetHeight(c.contentSize.y);
        popUp->ShowFrom(opener);
        // Needed before the hide, which is refused while the show is running.
        Call(stage.scene, "AfterShow");
        // The show writes this key as well when scaling on hide is asked for. Overwriting it with
        // a value no calculation here gives makes the later read tell whether the hide wrote it:
        // the custom size case leaves -1:-1, while a deleted opener gives 0:0.
        ASSERT_TRUE(scaleLast->FindProperty("Position", "")->SetVec2(vec2{-1.0f, -1.0f}));
        // The opener is alive for the show and gone for the hide, so the start position must come
        // from what was kept at the show; the case still expects 300:200.
        if (!c.openerAlive) {
            hierarchy->DeleteObject(opener);
            // Drops the test's own pointer, so that it does not keep the deleted opener alive
            // through the hide. It also tells the cleanup below that there is nothing left to
            // delete.
            opener.reset();
        }
        stage.scene->Hide();
        EXPECT_FLOAT_EQ(KeyVec2(positionLast).x, c.position.x);
        EXPECT_FLOAT_EQ(KeyVec2(positionLast).y, c.position.y);
        EXPECT_FLOAT_EQ(KeyVec2(scaleLast).x, c.scale.x);
        EXPECT_FLOAT_EQ(KeyVec2(scaleLast).y, c.scale.y);
        hierarchy->DeleteObject(stage.scene);
        if (opener)
            hierarchy->DeleteObject(opener);
    }
}

// A covered zoom travels from the content node to the show-next node, and after AfterShowNext to
// the history node. Hiding takes the same road back, starting with the zoom that was covered last.
// With three zooms the history holds first and second, then first alone, then nothing.
TEST_F(ZoomSequenceTest, ZoomsOpenedOverZoomsComeBackNewestFirst) {
    const SStage stage = MakeStage(true, true);
    const auto first = MakeContent(stage, kZoom, "First");
    const auto second = MakeContent(stage, kZoom, "Second");
    const auto third = MakeContent(stage, kZoom, "Third");
    const auto nextHolder = DynamicCast<CWidget>(stage.next->GetParent());
    const auto prevHolder = DynamicCast<CWidget>(stage.prev->GetParent());
    ASSERT_TRUE(nextHolder && prevHolder);
    // Values the content node's holder does not get from elsewhere in this test. Finding them
    // there after a return shows they were copied from this holder.
    nextHolder->SetPosition(vec2{30.0f, 40.0f});
    nextHolder->SetScale(vec2{0.5f, 0.5f});

    first->ShowNow();
    Call(stage.scene, "AfterShow");
    for (const auto& newer : {second, third}) {
        TakeLog();
        newer->ShowNow();
        EXPECT_EQ(TakeLog(), (Names{"scene OnShowNext", "scene OnShow"}));
        EXPECT_EQ(stage.next->GetChildCount(), 1u) << "the covered zoom waits under the show-next node";
        // Moves the covered zoom on into the history. The show-next node is emptied for the next
        // zoom and its holder hidden, while the history's holder appears.
        Call(stage.scene, "AfterShowNext");
        EXPECT_EQ(stage.next->GetChildCount(), 0u);
        EXPECT_FALSE(nextHolder->IsVisibleLocal());
        EXPECT_TRUE(prevHolder->IsVisibleLocal());
        // Ends this show, so that the next zoom in the loop is accepted.
        Call(stage.scene, "AfterShow");
    }
    // The order of the children is the order of the history, and a hide takes the last child.
    // Inserting at the front would bring the oldest zoom back first.
    ASSERT_EQ(stage.prev->GetChildCount(), 2u);
    EXPECT_EQ(stage.prev->GetChild(0), first);
    EXPECT_EQ(stage.prev->GetChild(1), second) << "newest last";

    TakeLog();
    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowPrev", "scene OnHide"}));
    // Already at the start of the hide the returning zoom has left the history and waits under the
    // show-next node, where its way back is animated.
    EXPECT_EQ(second->GetParent(), stage.next) << "the newer one returns first";
    EXPECT_TRUE(nextHolder->IsVisibleLocal());
    EXPECT_TRUE(prevHolder->IsVisibleLocal()) << "the history is not empty yet";
    // AfterShowPrev ends the return of the covered zoom and AfterHide the hide of the upper one.
    // Only after them is second the scene's content again, under the content node, with the scene
    // enabled for another hide.
    Call(stage.scene, "AfterShowPrev");
    Call(stage.scene, "AfterHide");
    EXPECT_EQ(stage.scene->GetContent(), second);
    EXPECT_EQ(second->GetParent(), stage.nodes.content);
    EXPECT_FALSE(third->IsVisibleLocal());
    EXPECT_FALSE(nextHolder->IsVisibleLocal());
    const auto contentHolder = DynamicCast<CWidget>(stage.nodes.content->GetParent());
    EXPECT_EQ(contentHolder->GetPosition().x, 30.0f) << "the content node takes the returning zoom's place";
    EXPECT_EQ(contentHolder->GetScale().x, 0.5f);
    EXPECT_TRUE(stage.scene->IsEnabled());

    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowPrev", "scene OnHide"}));
    EXPECT_FALSE(prevHolder->IsVisibleLocal()) << "the history is empty now";
    // AfterShowPrev is left out this time: AfterHide alone is enough for first to become the
    // content.
    Call(stage.scene, "AfterHide");
    EXPECT_EQ(stage.scene->GetContent(), first);

    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), (Names{"scene OnHideLast", "scene OnHide"}));
    // Neither of the two hides that uncovered another zoom marked the owner, and the last one does
    // so only when it ends, not when it starts.
    EXPECT_EQ(owner->zoomClosedMarks, 0);
    Call(stage.scene, "AfterHide");
    EXPECT_FALSE(stage.scene->GetContent());
    EXPECT_EQ(owner->zoomClosedMarks, 1);
}

// Each probe writes down the scene, the content, the last sound and the position key at the moment
// it runs, so the log gives both the order of the calls and how far the state had come at each.
TEST_F(ZoomSequenceTest, AHideRunsItsStepsInOrder) {
    // Both services write to the same log as the probes and the recorder, which makes their calls
    // comparable in order with the events.
    RecordingHintService hints(log);
    RecordingHiddenObjects hiddenObjects(log);
    struct Case {
        const char* className;
        const char* keyGroup;
        const char* openSound;
        const char* closeSound;
        const char* event;
    };
    const Case cases[] = {
        {kZoom, "Zoom", "Zoom_in", "Zoom_out", "scene OnHide"},
        {kPopUp, "PopUp", "Pop-Up_in_Generic", "Pop-Up_out_Generic", "scene OnHidePopUp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const SStage stage = MakeStage(true, false);
        const auto positionLast = MakeKey<CKeyVec2>(stage.scene, "Position Last Key", c.keyGroup);
        const auto content = MakeContent(stage, c.className, "Content");
        // The content's "OnHiding" trigger and group, and the scene's event, see how far the
        // hide has come.
        const auto state = [&]() {
            // The x of the key shows whether the hide has written its target yet: 0 before, 120
            // after. The sound list is not empty when this runs, because the show has already
            // played its opening sound.
            vec2 key{};
            positionLast->FindProperty("Position", "")->GetVec2(key);
            return std::string(stage.scene->IsEnabled() ? "scene enabled" : "scene disabled") +
                   (content->IsEnabled() ? ", content enabled" : ", content disabled") + ", last sound " +
                   owner->playedSounds.back() + ", key " + std::to_string(static_cast<int>(key.x));
        };
        const auto triggerProbe = Make<CHideProbe>("Trigger probe");
        triggerProbe->probe = [&]() { return "OnHiding trigger: " + state(); };
        // This trigger runs while the content is still enabled and before the closing sound,
        // unlike the group of the same event below.
        ASSERT_TRUE(content->ConnectTrigger("OnHiding", triggerProbe, "Probe", false));
        // Not connected to anything: it is a child of the content whose name begins with the
        // event's name, and it runs after the content has been disabled and the closing sound
        // played.
        const auto groupProbe = Make<CHideProbeAction>("OnHiding_probe", content);
        groupProbe->probe = [&]() { return "OnHiding group: " + state(); };
        const auto eventProbe = Make<CHideProbe>("Event probe");
        eventProbe->probe = [&]() { return "scene event: " + state(); };
        // OnHideLast fires for both kinds here because the stage has a history node and nothing
        // lies beneath the content.
        ASSERT_TRUE(stage.scene->ConnectTrigger("OnHideLast", eventProbe, "Probe", false));

        const auto opener = Make<CTransitionOpener>("Opener");
        opener->SetPosition(vec2{120.0f, 80.0f});
        content->ShowFrom(opener);
        Call(stage.scene, "AfterShow");
        // Clears whatever the show may have left in the key, so that 120 in a probe's line can
        // only come from the hide.
        ASSERT_TRUE(positionLast->FindProperty("Position", "")->SetVec2(vec2{}));
        TakeLog();

        stage.scene->Hide();
        const std::string sound = c.closeSound;
        // The scene is disabled before the first probe runs, and the target key is written between
        // the OnHiding group and the scene's events, so a scenario started by those events finds
        // it ready. The recorder was attached in MakeStage, ahead of the event probe, and so its
        // line comes first. The hint is cancelled last.
        const Names expected{
            "ho run pending effects",
            "OnHiding trigger: scene disabled, content enabled, last sound " + std::string(c.openSound) + ", key 0",
            "OnHiding group: scene disabled, content disabled, last sound " + sound + ", key 0",
            "scene OnHideLast",
            "scene event: scene disabled, content disabled, last sound " + sound + ", key 120",
            c.event,
            "cancel hint"};
        EXPECT_EQ(TakeLog(), expected);
        hierarchy->DeleteObject(stage.scene);
        hierarchy->DeleteObject(opener);
    }
}

// The opener is hidden on the show and shown after the hide only where the record asks.
TEST_F(ZoomSequenceTest, AfterTheLastHideTheSceneIsIdleAndTheOwnerMarked) {
    struct Case {
        const char* label;
        std::uint8_t hideOnShow, showAfterHide;
        // The shown list covers the ShowFrom call alone; the hidden list covers AfterHide alone,
        // not the start of the hide.
        Names shown, hidden;
    };
    const Case cases[] = {
        {"both asked", 1, 1, {"opener hidden", "scene OnShowFirst", "scene OnShow"},
         {"opener shown", "content OnHide", "OnHide"}},
        {"neither asked", 0, 0, {"scene OnShowFirst", "scene OnShow"}, {"content OnHide", "OnHide"}},
        {"hidden only", 1, 0, {"opener hidden", "scene OnShowFirst", "scene OnShow"}, {"content OnHide", "OnHide"}},
        {"shown only", 0, 1, {"scene OnShowFirst", "scene OnShow"}, {"opener shown", "content OnHide", "OnHide"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(true, false);
        const auto content = MakeContent(stage, kZoom, "Content");
        // Logs a plain "OnHide", while the recorder added further down logs "content OnHide" for
        // the same event. The expected lists need both, in that order.
        LogEvent(content, "OnHide");
        const auto opener = Make<CTransitionOpener>("Opener");
        opener->adjust = [&c](SZoomTransition& record) {
            record.hideOpenerOnShow = c.hideOnShow;
            record.showOpenerAfterHide = c.showAfterHide;
        };
        // The owner is shared by all cases and its count keeps growing, so each case compares with
        // the count it started from.
        const int marks = owner->zoomClosedMarks;
        TakeLog();
        content->ShowFrom(opener);
        EXPECT_EQ(TakeLog(), c.shown);
        EXPECT_EQ(opener->IsVisibleLocal(), c.hideOnShow == 0);
        // Attached after the show, so that the content's own show events do not get into the shown
        // list.
        Record(content, "content");
        bool wasVisible = false;
        ASSERT_TRUE(stage.scene->FindProperty("Was Visible", "")->GetBool(wasVisible));
        EXPECT_TRUE(wasVisible);
        EXPECT_TRUE(stage.scene->IsVisibleLocal());
        EXPECT_FALSE(stage.scene->IsEnabled()) << "disabled while it shows";
        Call(stage.scene, "AfterShow");
        // The scene passes the end of the show on to its content, which fires an event of the same
        // name.
        EXPECT_EQ(TakeLog(), Names{"content AfterShow"});
        stage.scene->Hide();
        // Drops the events from the start of the hide; an opener shown too early would be thrown
        // away here and missing from the comparison below.
        TakeLog();
        Call(stage.scene, "AfterHide");
        EXPECT_EQ(TakeLog(), c.hidden);
        // The opener ends hidden only in the case that hides it and does not ask for it back. With
        // "shown only" it was visible throughout, yet it is still shown again and logged.
        EXPECT_EQ(opener->IsVisibleLocal(), c.hideOnShow == 0 || c.showAfterHide != 0);
        ASSERT_TRUE(stage.scene->FindProperty("Was Visible", "")->GetBool(wasVisible));
        EXPECT_FALSE(wasVisible);
        EXPECT_FALSE(stage.scene->IsVisibleLocal());
        EXPECT_FALSE(content->IsVisibleLocal());
        EXPECT_FALSE(stage.scene->GetContent());
        EXPECT_EQ(owner->zoomClosedMarks, marks + 1);
        hierarchy->DeleteObject(stage.scene);
        hierarchy->DeleteObject(opener);
    }
}

// A leave closes the zoom if the flag is set or bit 0 of the reason is. 0x9 has bit 0 set and
// closes, 0x8 does not. Neither closes a scene whose show has not ended, as a hide is refused
// then.
TEST_F(ZoomSequenceTest, ClosingOnLeaveFollowsTheFlagAndTheFinishReason) {
    struct Case {
        const char* label;
        bool hideAllOnLeave;
        std::uint32_t reason;
        bool shown;  // AfterShow came
        bool closes;
    };
    const Case cases[] = {
        {"neither", false, 0, true, false},
        {"flag", true, 0, true, true},
        {"reason bit 0", false, 1, true, true},
        {"reason bit 0 among others", false, 0x9, true, true},
        {"other reason bits", false, 0x8, true, false},
        {"reason bit 0 while showing", false, 1, false, false},
        {"flag while showing", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const SStage stage = MakeStage(true, false);
        SetBool(*stage.scene, "HideAllOnLeave", c.hideAllOnLeave);
        const auto content = MakeContent(stage, kZoom, "Content");
        content->ShowNow();
        if (c.shown)
            Call(stage.scene, "AfterShow");
        TakeLog();
        hierarchy->FinishAllAnimations(nullptr, c.reason);
        EXPECT_EQ(hierarchy->GetFinishReason(), c.reason);
        EXPECT_EQ(TakeLog(), c.closes ? (Names{"scene OnHideLast", "scene OnHide"}) : Names{});
        // Without AfterShow the scene is in transition from its show anyway, so the check would
        // say nothing about a hide.
        if (c.shown) {
            EXPECT_EQ(stage.scene->IsInTransition(), c.closes);
        }
        float remaining = 5.0f;
        // Holds even in the cases where the hide has just started and no AfterHide has come, so
        // the scene does not hold up a leave.
        EXPECT_FALSE(stage.scene->IsAnimating(remaining)) << "nothing more to finish";
        // The hierarchy keeps the last reason and outlives the scene, so it is put back to 0 for
        // the next case.
        hierarchy->FinishAllAnimations(nullptr, 0);
        hierarchy->DeleteObject(stage.scene);
    }
}

// Location zooming: the location scene of the opener narrows about it on the first show.
class ZoomLocationTest : public ZoomSequenceTest {
protected:
    void SetUp() override {
        ZoomSequenceTest::SetUp();
        location = Make<CNonWideScene2D>("Location");
        ASSERT_TRUE(location);
        // Together with the factor below this lets the camera go down to half the scene's width
        // and height, the 2.0 of the camera cases.
        location->ZoomOptions().maxZoom = 1;
        location->ZoomOptions().maxZoomFactor = 2.0f;
    }
    // The camera's rectangle once its move has ended.
    rect SettledCamera() {
        // Enough frames for a camera move to end; the tests use 8 where they want to catch it
        // under way. The check makes a longer move fail here and not as a wrong rectangle later.
        RunFrames(40);
        EXPECT_FALSE(location->IsCameraAnimating());
        return location->GetCameraRect();
    }
    static void ExpectRect(const rect& got, const rect& expected) {
        EXPECT_NEAR(got.left, expected.left, 0.01f);
        EXPECT_NEAR(got.top, expected.top, 0.01f);
        EXPECT_NEAR(got.right, expected.right, 0.01f);
        EXPECT_NEAR(got.bottom, expected.bottom, 0.01f);
    }

    std::shared_ptr<CNonWideScene2D> location;
};

// The factor falls in a straight line from 1.3 at camera zoom 1 to 1.15 at 2, so half way it is
// 1.3 - 0.15 * 0.5 = 1.225. Even at the maximum the view still narrows, from 512 wide to about
// 445.2.
TEST_F(ZoomLocationTest, TheCameraNarrowsAboutTheOpenerByTheZoomOfTheCamera) {
    struct Case {
        const char* label;
        float cameraZoom;  // 1 unzoomed .. 2 the maximum
        float factor;
    };
    const Case cases[] = {
        {"unzoomed", 1.0f, 1.3f},
        {"at the maximum", 2.0f, 1.15f},
        {"half way", 1.5f, 1.225f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const vec2 cameraSize{1024.0f / c.cameraZoom, 768.0f / c.cameraZoom};
        // Inside the scene, so that the return to it needs no clamp.
        const vec2 cameraAt{(1024.0f - cameraSize.x) * 0.3f, (768.0f - cameraSize.y) * 0.6f};
        // Lifts the narrowing that an earlier case may have left, before the camera is placed for
        // this one.
        location->ClearVisibleRectOverride(0.0f, false);
        location->MoveCameraTo(cameraAt, cameraSize, 0.0f);
        const rect saved = location->GetCameraRect();
        const auto opener = Make<CTransitionOpener>("Opener", location);
        const vec2 openerAt = vec2{cameraAt.x + cameraSize.x * 0.25f, cameraAt.y + cameraSize.y * 0.75f};
        // The point is chosen in the location's own coordinates but the opener is placed by its
        // absolute position, hence the conversion. It must come after MoveCameraTo, since the
        // conversion depends on the camera.
        opener->SetPositionAbsolute(location->LocalToScreen(openerAt));
        const SStage stage = MakeStage(true, false);
        const auto content = MakeContent(stage, kZoom, "Zoom");
        content->ShowFrom(opener);
        EXPECT_EQ(stage.scene->GetZoomedLocationScene(), location);
        ExpectRect(stage.scene->GetSavedLocationView(), saved);
        // The opener keeps its relative place in a view smaller by the factor.
        const vec2 size{cameraSize.x / c.factor, cameraSize.y / c.factor};
        // Unzoomed, the opener is at 256:576 and the new view is about 787.7 x 590.8. A quarter of
        // the width lies to the left and three quarters of the height above, so it runs from about
        // 59.1:132.9 to 846.8:723.7.
        const rect expected{openerAt.x - 0.25f * size.x, openerAt.y - 0.75f * size.y,
                            openerAt.x + 0.75f * size.x, openerAt.y + 0.25f * size.y};
        RunFrames(8);
        EXPECT_TRUE(location->IsCameraAnimating()) << "over \"Animation Time\"";
        ExpectRect(SettledCamera(), expected);

        Call(stage.scene, "AfterShow");
        stage.scene->Hide();
        // The scene lets go of the location as soon as the hide starts, while the camera is still
        // on its way back.
        EXPECT_FALSE(stage.scene->GetZoomedLocationScene());
        RunFrames(8);
        EXPECT_TRUE(location->IsCameraAnimating());
        ExpectRect(SettledCamera(), saved);
        Call(stage.scene, "AfterHide");
        hierarchy->DeleteObject(stage.scene);
        hierarchy->DeleteObject(opener);
    }
}

TEST_F(ZoomLocationTest, NoLocationZoomingForAZoomInAZoomNorInsideTheOpenersScene) {
    // A zoom opened in a zoom leaves the camera where the first one put it.
    {
        const auto opener = Make<CTransitionOpener>("Opener", location);
        opener->SetPosition(vec2{200.0f, 300.0f});
        const SStage stage = MakeStage(true, true);
        MakeContent(stage, kZoom, "First")->ShowFrom(opener);
        const rect first = SettledCamera();
        Call(stage.scene, "AfterShow");
        const auto other = Make<CTransitionOpener>("Other", location);
        // Far from the first opener, so that a second narrowing would move the camera visibly and
        // fail the comparison below.
        other->SetPosition(vec2{900.0f, 700.0f});
        TakeLog();
        MakeContent(stage, kZoom, "Second")->ShowFrom(other);
        // Confirms that this was a show over a zoom; a first show would have been allowed to move
        // the camera.
        EXPECT_EQ(TakeLog(), (Names{"scene OnShowNext", "scene OnShow"}));
        ExpectRect(SettledCamera(), first);
        hierarchy->DeleteObject(stage.scene);
        // The scene was deleted without a hide, so nothing has returned the camera. It is released
        // and left to settle here, because the rest of the test takes its rectangle as the
        // unzoomed one.
        location->ClearVisibleRectOverride(0.0f, true);
        SettledCamera();
    }
    // A zoom scene inside the opener's own scene object does not zoom it.
    const rect before = location->GetCameraRect();
    const auto opener = Make<CTransitionOpener>("Inner opener", location);
    opener->SetPosition(vec2{200.0f, 300.0f});
    // The zoom scene is placed inside the very location the opener belongs to. It is a first show
    // in every other respect, as its events confirm.
    const SStage stage = MakeStage(true, false, location);
    TakeLog();
    MakeContent(stage, kZoom, "Zoom")->ShowFrom(opener);
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShow"}));
    EXPECT_FALSE(stage.scene->GetZoomedLocationScene());
    ExpectRect(SettledCamera(), before);

    // Nor with location zooming switched off.
    hierarchy->DeleteObject(stage.scene);
    // Outside the location again, so that the switch below is the only thing that can prevent the
    // zooming.
    const SStage off = MakeStage(true, false);
    SetBool(*off.scene, "Enabled", false, "Location Zooming");
    MakeContent(off, kZoom, "Zoom")->ShowFrom(opener);
    EXPECT_FALSE(off.scene->GetZoomedLocationScene());
    ExpectRect(SettledCamera(), before);
}

// A mini-zoom with nothing beneath it narrows and restores the camera as a zoom does. The stage
// has no history node, so the return does not depend on one.
TEST_F(ZoomLocationTest, AMiniZoomShownAloneTakesTheCameraBackWhenItHides) {
    const auto opener = Make<CTransitionOpener>("Opener", location);
    opener->SetPosition(vec2{500.0f, 400.0f});
    const rect saved = location->GetCameraRect();
    const SStage stage = MakeStage(false, false);
    MakeContent(stage, kMini, "Mini")->ShowFrom(opener);
    const rect zoomed = SettledCamera();
    // Without this the last check would also pass if the camera had never moved.
    EXPECT_LT(RectWidth(zoomed), RectWidth(saved));
    Call(stage.scene, "AfterShow");
    TakeLog();
    stage.scene->Hide();
    EXPECT_EQ(TakeLog(), (Names{"scene OnHideLast", "scene OnHideMiniZoom"}));
    ExpectRect(SettledCamera(), saved);
}

// The show and hide animations as a project authors them: scenarios started by the scene's
// events, moving the content from the keys the scene wrote, whose last keys call back.
TEST_F(ZoomSequenceTest, RealScenariosMoveTheContentInAndOutAndLeaveTheSceneReady) {
    const SStage stage = MakeStage(true, false);
    const auto content = MakeContent(stage, kZoom, "Zoom");
    const auto animations = Make<CWidget>("Animations");
    const vec2 centre{200.0f, 100.0f};
    // A scenario moving the content from `from` (a key the scene writes, or a fixed value) to
    // `to` over 0.25 s, whose last key calls the scene's `callback`.
    const auto makeScenario = [&](const char* event, const char* fromField, const char* toField,
                                  const char* callback) {
        const std::string name = std::string(event) + " animation";
        auto scenario = Make<CScenario>(name, animations);
        // The scenario must not start by itself; it is to play only when the scene's event
        // triggers it.
        scenario->SetBit(CScenario::kAutostartOnce, false);
        auto track = Make<CTrack>(name + " move", scenario);
        track->SetTargetObject(content);
        track->SetTargetProperty("Position", "Transformation");
        // A null field means a key the scene knows nothing of, which keeps the centre. The other
        // key is handed to the scene, which replaces its value before the event starts the
        // scenario.
        for (const auto& [time, field] : {std::pair{0.0f, fromField}, std::pair{0.25f, toField}}) {
            auto key = Make<CKeyVec2>(name + " key", track);
            key->SetTimeOffset(time);
            key->SetBlendMode(kBlendLinear);
            key->SetValue(centre);
            if (field != nullptr)
                SetReference(*stage.scene, field, "Zoom", key);
        }
        auto calls = DynamicCast<CTrack>(hierarchy->NewObject(name + " end", "CFireActionsTrack", scenario));
        ASSERT_TRUE(calls);
        auto fire = DynamicCast<CKey>(hierarchy->NewObject("End", "CKeyFireAction", calls));
        ASSERT_TRUE(fire);
        // At the same time as the last position key, so the callback comes when the content has
        // arrived and not before.
        fire->SetTimeOffset(0.25f);
        auto action = Make<CCallFunctionAction>("OnFire_call", fire);
        // The action calls the scene's registered function by name, the real counterpart of the
        // Call helper in the other tests.
        action->object = stage.scene;
        action->function = callback;
        ASSERT_TRUE(stage.scene->ConnectTrigger(event, scenario, "Play", false));
    };
    // The show runs from the opener's 600:500 to the centre and the hide from the centre back,
    // each with its fixed end at 200:100.
    makeScenario("OnShow", "Position First Key", nullptr, "AfterShow");
    makeScenario("OnHide", nullptr, "Position Last Key", "AfterHide");

    const auto opener = Make<CTransitionOpener>("Opener");
    opener->SetPosition(vec2{600.0f, 500.0f});
    // The second round uses the same scene, content and scenarios, so it fails if the first left a
    // state that blocks a new show or scenarios that do not play again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        content->ShowFrom(opener);
        EXPECT_TRUE(stage.scene->IsInTransition());
        // One frame is enough to have left 600 but not to have reached the centre, so the position
        // lies strictly between the two.
        RunFrames(1);
        const vec2 early = content->GetPosition();
        EXPECT_GT(early.x, centre.x) << "it starts at the opener";
        EXPECT_LT(early.x, 600.0f);
        // With the frame before, 17 frames, which is past the 0.25 s of the scenario and its
        // callback.
        RunFrames(16);
        EXPECT_FALSE(stage.scene->IsInTransition()) << "the show scenario called AfterShow";
        EXPECT_TRUE(stage.scene->IsEnabled());
        EXPECT_TRUE(content->IsEnabled());
        EXPECT_EQ(content->GetPosition().x, centre.x);
        EXPECT_EQ(content->GetPosition().y, centre.y);

        stage.scene->Hide();
        RunFrames(8);
        EXPECT_TRUE(stage.scene->IsInTransition());
        EXPECT_GT(content->GetPosition().x, centre.x) << "on its way back";
        RunFrames(12);
        EXPECT_FALSE(stage.scene->IsInTransition()) << "the hide scenario called AfterHide";
        // The place the opener had at the show, reached exactly because it is the value of the
        // last key.
        EXPECT_EQ(content->GetPosition().x, 600.0f);
        EXPECT_EQ(content->GetPosition().y, 500.0f);
        EXPECT_FALSE(content->IsVisibleLocal());
        EXPECT_FALSE(stage.scene->IsVisibleLocal());
        EXPECT_FALSE(stage.scene->GetContent()) << "idle, ready for the next show";
    }
}

} // namespace
} // namespace Velto::Test
