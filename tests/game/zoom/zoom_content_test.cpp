// Zoom contents: the registered surface, the expiry counter, the first show across a save, the
// pop-up toggle, the refused shows, the forced-shown answers, the transition's start position,
// attaching and detaching, the close-button search, and resuming and suspending the logic
// objects inside.
#include "game/zoom/zoom_content.h"

#include "game/project/project.h"
#include "game/zoom/zoom_fixture.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger_def.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Not a widget: an opener of this kind gives no position.
class COpenerObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};
VELTO_RTTI_CLASS(COpenerObject, CHierarchyObject, "CTestZoomOpenerObject", 0);

// Logs the transition it is handed, as a pop-up switcher would fill it.
class CAdjustingWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void AdjustZoomParameters(SZoomTransition& transition) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("adjust by " + GetName());
        // A visible mark: the test finds 1 here only if the opener is asked after the defaults are
        // written, because the defaults would set it back to 0.
        transition.showParticles = 1;
    }
};
VELTO_RTTI_CLASS(CAdjustingWidget, CWidget, "CTestAdjustingWidget", 0);

class ZoomContentTest : public ZoomKit {
protected:
    void SetUp() override {
        ZoomKit::SetUp();
        // The two test classes are touched before InitAllTypes, so that their type records exist
        // when it runs; the objects of these classes are made afterwards.
        COpenerObject::StaticClassInfo();
        CAdjustingWidget::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        scene = MakeScene("Scene");
        nodes = MakeNodes(scene);
    }
    // A content of the class in its scene node, with its event actions logged.
    template <class T>
    std::shared_ptr<T> MakeContent(const std::string& name, const std::shared_ptr<CHierarchyObject>& node) {
        auto content = Make<T>(name, node);
        EXPECT_TRUE(content);
        // Hidden from the start, because ShowNow passes over a visible content and the tests would
        // see no events.
        content->SetVisible(false);
        for (const char* event : {"OnExpired", "OnShow", "OnFirstShow", "OnHiding", "OnHide"}) {
            const auto action = LogEvent(content, event);
            // The label names the content too, so that a log with several contents shows whose
            // event came when, such as "First OnHiding" as against "Zoom OnShow".
            action->label = name + " " + event;
        }
        return content;
    }
    void SetCounter(CZoomContent& content, std::int32_t value) {
        ASSERT_TRUE(content.FindProperty("Expired Counter", "")->SetInt(value));
    }
    // The scene's animation ends.
    void Shown() { scene->AfterShow(); }
    // Hide alone gives OnHiding; OnHide and the content's invisibility come with this end of the
    // animation. A test that leaves it out goes on with the scene still in transition.
    void Hidden() { scene->AfterHide(); }

    std::shared_ptr<CZoomScene> scene;
    SSceneNodes nodes;
};

TEST_F(ZoomContentTest, RegistersItsFieldsEventsFunctionAndTriggers) {
    // A null type or value is skipped in the checks below, as for the events, which have neither
    // listed here. Of the flags two bits are compared and the rest are left open.
    struct Field {
        const char* name;
        const char* type;
        const char* value;
        std::uint32_t flags;
        const char* description;
    };
    const Field fields[] = {
        {"Content Node", "CHierarchyObject", nullptr, 0, "The node where the content of a Zoom will be displayed."},
        {"Expired Counter", "int32", "-1", 0,
         "When this value reaches 0, the Zoom will be closed and deactivated automatically. This value can be "
         "decremented using actions."},
        {"Shared", "bool", "0", 0, "Select this flag to indicate that this ZoomContent is shared among different locations."},
        {"Position Offset", "vec2", "0:0", 0, "An offset applied to default Zoom position for this ZoomContent object."},
        {"Shown", "bool", "0", kFieldFlagReported, ""},
        {"HO zoom", "bool", "0", kFieldFlagReported, ""},
        {"Events.OnExpired", nullptr, nullptr, kFieldFlagEditorKind1, ""},
        {"Events.OnShow", nullptr, nullptr, kFieldFlagEditorKind1, ""},
        {"Events.OnFirstShow", nullptr, nullptr, kFieldFlagEditorKind1, ""},
        {"Events.OnHiding", nullptr, nullptr, kFieldFlagEditorKind1, ""},
        {"Events.OnHide", nullptr, nullptr, kFieldFlagEditorKind1, ""},
    };
    const std::shared_ptr<CClassTypeInfo>& info = CZoomContent::StaticClassInfo();
    EXPECT_EQ(info->GetBaseType()->GetName(), "CLogicObject");
    ASSERT_EQ(info->GetOwnFieldCount(), std::size(fields));
    // The class's own fields come after the inherited ones. With eleven in the table the first
    // sits at the total minus eleven, and a new or moved field breaks the count or the names.
    const std::size_t first = info->GetFieldCount() - std::size(fields);
    const auto content = Make<CZoomContent>("Content");
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const Field& f = fields[i];
        SCOPED_TRACE(f.name);
        const std::shared_ptr<CClassField> field = info->GetField(first + i);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetQualifiedName(), f.name);
        EXPECT_EQ(field->GetDescription(), f.description);
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlagEditorKind1), f.flags);
        if (f.type != nullptr) {
            ASSERT_TRUE(field->GetValueType());
            EXPECT_EQ(field->GetValueType()->GetName(), f.type);
        }
        if (f.value != nullptr) {
            std::string text;
            // A freshly made object gives the field's default as text, so -1 and 0:0 are the
            // values a content has when nothing was set.
            ASSERT_TRUE(field->ToString(content.get(), text));
            EXPECT_EQ(text, f.value);
        }
    }
    // The reflected flag must point at the same bit as kShown, or setting the field would change
    // one bit while the code reads another.
    EXPECT_EQ(info->FindField("Shown")->GetBitMask(), CZoomContent::kShown);
    EXPECT_TRUE(content->FindFunction("DecExpiredCounter"));
    const std::size_t inherited = info->GetTriggerCount() - 2;
    EXPECT_EQ(info->GetTriggerDef(inherited)->GetName(), "AfterShow");
    EXPECT_EQ(info->GetTriggerDef(inherited + 1)->GetName(), "OnHiding");

    struct Kind {
        std::shared_ptr<CZoomContent> content;
        const char* className;
        const char* openSound;
        const char* closeSound;
    };
    const Kind kinds[] = {
        {content, "CZoomContent", "Zoom_in", "Zoom_out"},
        {Make<CMiniZoomContent>("Mini"), "CMiniZoomContent", "Zoom_in", "Zoom_out"},
        {Make<CPopUpContent>("Pop-up"), "CPopUpContent", "Pop-Up_in_Generic", "Pop-Up_out_Generic"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.className);
        EXPECT_EQ(k.content->GetClassName(), k.className);
        // The mini zoom and the pop-up add no fields of their own; they differ in class name and,
        // for the pop-up, in its sounds.
        EXPECT_EQ(k.content->GetClassTypeInfo()->GetOwnFieldCount(), k.content == content ? std::size(fields) : 0u);
        EXPECT_EQ(k.content->GetOpenSoundName(), k.openSound);
        EXPECT_EQ(k.content->GetCloseSoundName(), k.closeSound);
        EXPECT_EQ(k.content->GetExpiredCounter(), -1);
        EXPECT_FALSE(k.content->IsExpired());
    }
}

// The hierarchy's look-up by class name finds the real classes, derived ones too.
TEST_F(ZoomContentTest, ObjectsFindTheirNearestZoomContent) {
    const auto zoom = Make<CZoomContent>("Zoom", nodes.content);
    // The pop-up is nested in the zoom rather than put in its own node, so an item inside has two
    // contents above it and the nearer one must win.
    const auto popUp = Make<CPopUpContent>("Pop-up", zoom);
    const auto item = Make<CWidget>("Item", popUp);
    const auto lever = Make<CWidget>("Lever", zoom);
    EXPECT_EQ(zoom->GetZoomContent(), zoom) << "itself";
    EXPECT_EQ(lever->GetZoomContent(), zoom);
    EXPECT_EQ(item->GetZoomContent(), popUp) << "the nearest";
    EXPECT_FALSE(nodes.content->GetZoomContent());
}

TEST_F(ZoomContentTest, TheExpiryCounterClosesTheZoomOnceAndThenRefusesShows) {
    const auto fresh = MakeContent<CZoomContent>("Fresh", nodes.content);
    fresh->DecExpiredCounter();
    EXPECT_EQ(fresh->GetExpiredCounter(), -1) << "the default never counts down";
    EXPECT_FALSE(fresh->IsExpired());
    EXPECT_TRUE(TakeLog().empty());

    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    // Starting at 2, the first call goes to 1 and does nothing more; the second goes to 0, starts
    // the hide and then fires OnExpired.
    SetCounter(*zoom, 2);
    zoom->ShowNow();
    Shown();
    Record(scene, "scene");
    TakeLog();
    zoom->DecExpiredCounter();
    EXPECT_EQ(zoom->GetExpiredCounter(), 1);
    EXPECT_TRUE(TakeLog().empty());
    zoom->DecExpiredCounter();
    EXPECT_EQ(zoom->GetExpiredCounter(), 0);
    EXPECT_TRUE(zoom->IsExpired());
    EXPECT_EQ(TakeLog(), (Names{"Zoom OnHiding", "scene OnHide", "Zoom OnExpired"})) << "closes, then OnExpired";
    Hidden();
    TakeLog();
    // The log is read after both this call and ShowNow, so the empty result covers them together:
    // no second OnExpired and no show.
    zoom->DecExpiredCounter();
    EXPECT_EQ(zoom->GetExpiredCounter(), 0) << "0 stays 0";
    zoom->ShowNow();
    EXPECT_TRUE(TakeLog().empty()) << "an expired content is not shown";
    EXPECT_FALSE(zoom->IsVisibleLocal());
}

TEST_F(ZoomContentTest, FireLastUseRunsOnExpiredAtOneAndKeepsTheCounter) {
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    // The event is tied to a counter of exactly 1, the last use left. The call does not count down
    // itself, so the same counter is found afterwards.
    for (const std::int32_t counter : {-1, 0, 1, 2}) {
        SCOPED_TRACE(counter);
        SetCounter(*zoom, counter);
        TakeLog();
        zoom->FireLastUse();
        EXPECT_EQ(TakeLog(), counter == 1 ? Names{"Zoom OnExpired"} : Names{});
        EXPECT_EQ(zoom->GetExpiredCounter(), counter);
    }
}

TEST_F(ZoomContentTest, FirstShowRunsOnceAlsoAcrossASaveAndLoad) {
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"Zoom OnShow", "Zoom OnFirstShow"}));
    EXPECT_TRUE(zoom->WasShown());
    EXPECT_EQ(owner->playedSounds, (Names{"Zoom_in"}));
    Shown();
    zoom->Hide();
    Hidden();
    EXPECT_FALSE(zoom->IsVisibleLocal());
    TakeLog();
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"Zoom OnShow"}));
    Shown();
    // Hidden again before the save, so that the loaded content is not visible either and its
    // ShowNow is not passed over.
    zoom->Hide();
    Hidden();

    // Through the binary object stream.
    auto plain = std::make_shared<CMemoryStreamWriter>();
    // The hierarchy writes plain bytes; they are compressed in a second step because
    // LoadFromMemory is fed the compressed stream. Finish must come before the bytes are read, or
    // the end of the stream could be missing.
    ASSERT_TRUE(hierarchy->Save(plain));
    auto compressed = std::make_shared<CMemoryStreamWriter>();
    CCompressedStreamWriter writer(compressed);
    writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
    ASSERT_TRUE(writer.Finish());
    const std::vector<std::uint8_t> bytes = compressed->GetBytes();
    // The old hierarchy and the list of zoom scenes are emptied first. Otherwise the scene found
    // below could be the old one, and the check that the loaded scene joined the list would prove
    // nothing.
    hierarchy->Clear();
    ResetZoomSceneList();
    hierarchy = CreateHierarchy(false, false);
    hierarchy->SetOwner(owner);
    CMemoryStreamReader reader(bytes);
    ASSERT_TRUE(hierarchy->LoadFromMemory(reader, true));
    const auto loaded = DynamicCast<CZoomContent>(hierarchy->FindObjectByPath("Scene.Zooms holder.Zooms.Zoom"));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->WasShown());
    ASSERT_TRUE(FindZoomSceneByHierarchy(hierarchy.get(), false)) << "the loaded scene joined the list";
    TakeLog();
    loaded->ShowNow();
    // Loaded actions log their event by name.
    EXPECT_EQ(TakeLog(), (Names{"OnShow"}));
}

TEST_F(ZoomContentTest, APopUpOverAPopUpClosesTheOpenOneAndAZoomOverAPopUpShows) {
    const auto first = MakeContent<CPopUpContent>("First", nodes.popUp);
    const auto second = MakeContent<CPopUpContent>("Second", nodes.popUp);
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    first->ShowNow();
    Shown();
    Record(scene, "scene");
    TakeLog();
    second->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"First OnHiding", "scene OnHidePopUp", "scene OnHideNextPopUp"}));
    EXPECT_FALSE(second->IsVisibleLocal()) << "the new pop-up is not shown";
    // The toggle only begins the hide: until Hidden ends it, the first pop-up is still the scene's
    // content.
    EXPECT_EQ(scene->GetContent(), first);
    Hidden();
    first->ShowNow();
    Shown();
    TakeLog();
    // Not refused by the toggle; the pop-up stays the active content, as nothing covers it.
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"scene OnShowFirst", "scene OnShowPopUp", "Zoom OnShow", "Zoom OnFirstShow"}));
}

TEST_F(ZoomContentTest, AVisibleOrForcedShownContentIsNotShownAgain) {
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    zoom->SetVisible(true);
    zoom->ShowNow();
    EXPECT_TRUE(TakeLog().empty()) << "already visible";
    EXPECT_FALSE(scene->GetContent());
    zoom->SetVisible(false);
    zoom->SetForcedShown(true);
    zoom->ShowNow();
    EXPECT_TRUE(TakeLog().empty()) << "forced shown";
    // With the flag cleared the same call works, and OnFirstShow still fires, so the two refused
    // shows have not used up the first one.
    zoom->SetForcedShown(false);
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"Zoom OnShow", "Zoom OnFirstShow"}));
}

TEST_F(ZoomContentTest, TheForcedShownFlagAnswersVisibleEnabledInputEnabledAndActive) {
    const auto zoom = Make<CZoomContent>("Zoom", nodes.content);
    // Visible, enabled and input are all switched off, so any true answer below can come from the
    // forced flag alone.
    zoom->SetVisible(false);
    zoom->SetEnabled(false);
    zoom->SetNoInput(true);
    const auto answers = [&] {
        return std::vector<bool>{zoom->IsVisible(), zoom->IsEnabled(), zoom->IsInputEnabled(), zoom->IsActive()};
    };
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, false, false}));
    zoom->SetForcedShown(true);
    EXPECT_TRUE(zoom->IsForcedShown());
    EXPECT_EQ(answers(), (std::vector<bool>{true, true, true, true}));
    // Clearing the flag brings back the four false answers: it overrides the stored states while
    // set and does not write to them.
    zoom->SetForcedShown(false);
    EXPECT_EQ(answers(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(ZoomContentTest, TheStartPositionComesFromTheOpenerAndTheOffset) {
    const auto widgetOpener = Make<CAdjustingWidget>("Switcher");
    widgetOpener->SetPosition(vec2{100.0f, 200.0f});
    const auto plainOpener = Make<COpenerObject>("Plain");
    // A widget opener gives its position plus the offset: (100 + 10, 200 - 5) = (110, 195).
    // Without a widget the start is (512, 384) as it stands, and the offset of (10, -5) is left
    // out.
    struct Case {
        const char* label;
        std::shared_ptr<CRttiClass> opener;
        vec2 offset;
        vec2 expected;
        Names adjusted;
    };
    const Case cases[] = {
        {"no opener", nullptr, vec2{10.0f, -5.0f}, vec2{512.0f, 384.0f}, {}},
        {"an opener widget", widgetOpener, vec2{10.0f, -5.0f}, vec2{110.0f, 195.0f}, {"adjust by Switcher"}},
        {"an opener that is no widget", plainOpener, vec2{10.0f, -5.0f}, vec2{512.0f, 384.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto zoom = MakeContent<CZoomContent>(c.label, nodes.content);
        ASSERT_TRUE(zoom->FindProperty("Position Offset", "")->SetVec2(c.offset));
        TakeLog();
        SEventCallInfo info;
        // The opener arrives as the sender of the event call, which is why this test uses Show
        // with the call info and not ShowNow.
        info.sender = c.opener;
        zoom->Show(info);
        const SZoomTransition& record = zoom->GetTransition();
        EXPECT_FLOAT_EQ(record.startPosition.x, c.expected.x);
        EXPECT_FLOAT_EQ(record.startPosition.y, c.expected.y);
        EXPECT_EQ(record.prepared, 1);
        // An opener that is no widget casts to null, so the record must hold no opener for it,
        // just as in the case without one.
        EXPECT_EQ(record.opener.lock(), DynamicCast<CWidget>(c.opener));
        EXPECT_EQ(record.showParticles, c.adjusted.empty() ? 0 : 1) << "the opener adjusts after the defaults";
        Names log = TakeLog();
        // The show logs its events as well; just the lines that begin with "adjust" are kept.
        // rfind from position 0 finds a match at the very start or none at all.
        log.erase(std::remove_if(log.begin(), log.end(),
                                 [](const std::string& line) { return line.rfind("adjust", 0) != 0; }),
                  log.end());
        EXPECT_EQ(log, c.adjusted);
        Shown();
        zoom->Hide();
        Hidden();
    }
}

TEST_F(ZoomContentTest, AttachPlacesByClassAndDetachReturnsHome) {
    SetBool(*scene, "Allow Custom Size Zooms", true);
    const auto room = Make<CWidget>("Room");
    struct Case {
        const char* className;
        vec2 expected;
    };
    // The start position (5, 6) equals none of the expected ones, so a content that was not moved
    // would show up. The pop-up and the mini zoom go to the origin of their nodes even while
    // custom sizes are allowed.
    const Case cases[] = {
        {"CZoomContent", vec2{120.0f, 90.0f}},
        {"CPopUpContent", vec2{0.0f, 0.0f}},
        {"CMiniZoomContent", vec2{0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto content = DynamicCast<CZoomContent>(hierarchy->NewObject(c.className, c.className, room));
        ASSERT_TRUE(content);
        content->SetWidth(400.0f);
        content->SetHeight(300.0f);
        content->SetPosition(vec2{5.0f, 6.0f});
        content->AttachToZoomScene(scene);
        EXPECT_EQ(content->GetParent(), scene->GetContentNode(c.className));
        EXPECT_FALSE(content->IsVisibleLocal());
        EXPECT_FLOAT_EQ(content->GetPosition().x, c.expected.x);
        EXPECT_FLOAT_EQ(content->GetPosition().y, c.expected.y);
        content->DetachFromZoomScene();
        EXPECT_EQ(content->GetParent(), room);
        // The attach stores the old parent in "Content Node" as a GUID, and detaching uses it once
        // and clears it. A content moved to another parent in between could otherwise return to a
        // stale home.
        KYVE_GUID home{};
        ASSERT_TRUE(content->FindProperty("Content Node", "")->GetGuid(home));
        EXPECT_TRUE(IsNullGuid(home)) << "the home is recorded again at the next attach";
    }
    // Without custom sizes a zoom keeps its place.
    SetBool(*scene, "Allow Custom Size Zooms", false);
    const auto kept = Make<CZoomContent>("Kept", room);
    kept->SetPosition(vec2{5.0f, 6.0f});
    kept->AttachToZoomScene(scene);
    EXPECT_FLOAT_EQ(kept->GetPosition().x, 5.0f);

    // Detaching a content with no home leaves it where it is.
    const auto homeless = Make<CZoomContent>("Homeless", nodes.content);
    homeless->DetachFromZoomScene();
    EXPECT_EQ(homeless->GetParent(), nodes.content);
}

TEST_F(ZoomContentTest, FindCloseButtonPrefersImageButtonsAndAVisibleOne) {
    struct Case {
        const char* label;
        Names buttons;  // "image" or "plain", then "hidden" when invisible
        const char* expected;
    };
    // Image buttons go before plain ones, even when hidden. Among several image buttons a visible
    // one wins, and with none visible the first is taken, so two hidden ones give "image hidden
    // 0".
    const Case cases[] = {
        {"two image buttons, only the second visible", {"image hidden", "image"}, "image 1"},
        {"two invisible image buttons", {"image hidden", "image hidden"}, "image hidden 0"},
        {"one invisible image button", {"image hidden"}, "image hidden 0"},
        {"only a plain button", {"plain"}, "plain 0"},
        {"a plain button beside an image button", {"plain", "image hidden"}, "image hidden 1"},
        {"no button", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto root = Make<CWidget>(c.label);
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            const std::string& kind = c.buttons[i];
            const std::string name = kind + " " + std::to_string(i);
            const std::shared_ptr<CWidget> button =
                kind.rfind("image", 0) == 0 ? std::shared_ptr<CWidget>(Make<CImageButton>(name, root))
                                             : std::shared_ptr<CWidget>(Make<CButton>(name, root));
            ASSERT_TRUE(button);
            if (kind.find("hidden") != std::string::npos)
                button->SetVisible(false);
        }
        const std::shared_ptr<CWidget> found = FindCloseButton(root);
        EXPECT_EQ(found ? found->GetName() : "", c.expected);
    }
    EXPECT_FALSE(FindCloseButton(nullptr));
}

TEST_F(ZoomContentTest, EachContentLooksForItsCloseButtonAndAnswersEmptyAtEveryMissingStep) {
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    const auto mini = MakeContent<CMiniZoomContent>("Mini", nodes.miniZoom);
    const auto popUp = MakeContent<CPopUpContent>("Pop-up", nodes.popUp);
    // The three classes look in different places: the pop-up in itself, the mini zoom beside its
    // node, and the zoom in the scene's frame. So the same missing piece stops one and not
    // another.
    const auto popUpClose = Make<CImageButton>("Pop-up close", popUp);
    const auto miniClose = Make<CImageButton>("Mini close", nodes.miniZoom->GetParent());
    EXPECT_EQ(popUp->GetCloseButton(), popUpClose) << "in the pop-up itself, shown or not";

    scene->SetVisible(false);
    EXPECT_FALSE(zoom->GetCloseButton()) << "no visible scene";
    EXPECT_FALSE(mini->GetCloseButton()) << "no visible scene";
    scene->SetVisible(true);
    EXPECT_EQ(mini->GetCloseButton(), miniClose) << "beside the mini-zoom node";
    EXPECT_FALSE(zoom->GetCloseButton()) << "no active content";
    zoom->ShowNow();
    EXPECT_FALSE(zoom->GetCloseButton()) << "no frame";

    const auto frame = Make<CWidget>("Frame", scene);
    const auto frameClose = Make<CImageButton>("Frame close", frame);
    const auto miniHO = Make<CWidget>("Mini HO frame", scene);
    const auto miniHOClose = Make<CButton>("Mini HO close", miniHO);
    SetReference(*scene, "Frame", "", frame);
    EXPECT_EQ(zoom->GetCloseButton(), frameClose);
    // The mark moves the search from "Frame" to "MiniHOFrame". It does not fall back to the first
    // frame, though that one still has a button.
    zoom->GetTransition().hostsMiniHO = 1;
    EXPECT_FALSE(zoom->GetCloseButton()) << "no hidden-object frame";
    SetReference(*scene, "MiniHOFrame", "", miniHO);
    EXPECT_EQ(zoom->GetCloseButton(), miniHOClose);

    SetReference(*scene, "MiniZoom Node", "", nullptr);
    EXPECT_FALSE(mini->GetCloseButton()) << "no mini-zoom node";
    // The search goes to the node's parent, and the root has none, so this must end in an empty
    // answer and not in a null access.
    SetReference(*scene, "MiniZoom Node", "", hierarchy->GetRoot());
    EXPECT_FALSE(mini->GetCloseButton()) << "a node without a parent";
}

TEST_F(ZoomContentTest, LogicObjectsResumeOnShowAndSuspendAfterHideWithTheHiddenObjectInventory) {
    RecordingHiddenObjects hiddenObjects(log);
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    Make<CLoggingLogicObject>("Lever", zoom);
    // The key sits one level deeper than the lever, so both appearing in the log shows that the
    // walk goes past the direct children.
    const auto box = Make<CWidget>("Box", zoom);
    Make<CLoggingLogicObject>("Key", box);
    TakeLog();
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"resume Lever", "resume Key", "ho notify effects", "Zoom OnShow", "Zoom OnFirstShow"}));
    EXPECT_EQ(zoom->GetTransition().hostsMiniHO, 0);
    Shown();
    zoom->Hide();
    // While the hide is still animating the logic objects keep running; they are suspended only
    // after Hidden, ahead of OnHide.
    EXPECT_EQ(TakeLog(), (Names{"ho run pending effects", "Zoom OnHiding"}));
    Hidden();
    EXPECT_EQ(TakeLog(), (Names{"suspend Lever", "suspend Key", "ho notify effects", "Zoom OnHide"}));

    // Without an active inventory only the logic objects hear of it; an instance inside
    // marks the transition.
    hiddenObjects.inventoryActive = false;
    Make<CWidget>("HO instance", box);
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"resume Lever", "resume Key", "Zoom OnShow"}));
    // The mark does not depend on an active inventory: here there is none, and the instance two
    // levels down is still found.
    EXPECT_EQ(zoom->GetTransition().hostsMiniHO, 1);
}

TEST_F(ZoomContentTest, ShowCancelsTheHintAndHideSkipsAContentThatIsNotShown) {
    RecordingHintService hints(log);
    const auto zoom = MakeContent<CZoomContent>("Zoom", nodes.content);
    const auto other = MakeContent<CZoomContent>("Other", nodes.content);
    zoom->ShowNow();
    EXPECT_EQ(TakeLog(), (Names{"cancel hint", "Zoom OnShow", "Zoom OnFirstShow"}));
    Shown();
    // Hiding a content that is not shown does nothing, sound included: the list at the end holds a
    // single "Zoom_out".
    other->Hide();
    EXPECT_FALSE(scene->IsInTransition()) << "another content is shown";
    zoom->Hide();
    EXPECT_TRUE(scene->IsInTransition());
    EXPECT_EQ(owner->playedSounds, (Names{"Zoom_in", "Zoom_out"}));
}

TEST_F(ZoomContentTest, ASharedContentJoinsTheZoomSceneOfTheProjectsCurrentScene) {
    // The project is made from its class info rather than in the hierarchy, and becomes the owner,
    // because the current scene is asked of it.
    const auto project = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "Project"));
    ASSERT_TRUE(project);
    hierarchy->SetOwner(project);
    const auto room = Make<CWidget>("Room");
    const auto shared = MakeContent<CZoomContent>("Shared", room);
    const auto alone = MakeContent<CZoomContent>("Alone", room);
    SetBool(*shared, "Shared", true);
    // A visible content would normally refuse the show. For a shared one the attach hides it
    // first, so the later show goes through; without a current scene there is no attach and it
    // stays refused.
    shared->SetVisible(true);
    shared->ShowNow();
    EXPECT_EQ(shared->GetParent(), room) << "no current scene yet";
    EXPECT_TRUE(TakeLog().empty());

    project->SetSceneHierarchy(hierarchy);
    alone->ShowNow();
    EXPECT_EQ(alone->GetParent(), room) << "not shared";
    shared->ShowNow();
    EXPECT_EQ(shared->GetParent(), nodes.content) << "hidden and attached to the first zoom scene";
    EXPECT_EQ(TakeLog(), (Names{"Shared OnShow", "Shared OnFirstShow"}));
    EXPECT_EQ(scene->GetContent(), shared);
    shared->Hide();
    Hidden();
    shared->DetachFromZoomScene();
    EXPECT_EQ(shared->GetParent(), room) << "its home is where it was";
    // The project lets go of the hierarchy and the kit's own owner is put back, so the teardown
    // finds the set-up it began with.
    project->SetSceneHierarchy(nullptr);
    hierarchy->SetOwner(owner);
}

TEST_F(ZoomContentTest, APopUpsPicturesRunOnlyWhileItIsVisibleInAnActiveHierarchy) {
    const auto renderer = std::make_shared<RecordingGfxRenderer>();
    // The renderer is set before the pictures are made, since they come from it, and is taken out
    // at the end because it is not held by the fixture alone.
    SetGfxRenderer(renderer);
    const auto popUp = Make<CPopUpContent>("Pop-up", nodes.popUp);
    const auto panel = Make<CPanel>("Panel", nodes.popUp);
    const auto picture = std::dynamic_pointer_cast<RecordingGfxObject>(popUp->CreateImage2D());
    const auto panelPicture = std::dynamic_pointer_cast<RecordingGfxObject>(panel->CreateImage2D());
    ASSERT_TRUE(picture && panelPicture);

    // An inactive hierarchy leaves the pictures as they are.
    picture->active = true;
    // The picture is running while its pop-up is hidden, a mismatch that an active hierarchy would
    // correct; here the update must leave it.
    popUp->SetVisible(false);
    popUp->UpdateGfxVisibility();
    EXPECT_TRUE(picture->active);

    // Stopped by hand so that the activation has to start it, if it is going to. The plain panel
    // beside it shows that activation does start pictures.
    picture->active = false;
    hierarchy->Activate();
    EXPECT_FALSE(picture->active) << "a hidden pop-up does not start its pictures on activation";
    EXPECT_TRUE(panelPicture->active) << "a plain panel does";
    popUp->SetVisible(true);
    popUp->UpdateGfxVisibility();
    EXPECT_TRUE(picture->active);
    popUp->SetVisible(false);
    popUp->UpdateGfxVisibility();
    EXPECT_FALSE(picture->active);
    hierarchy->Deactivate();
    // The pop-up is made visible while the hierarchy is inactive and without an update call, so
    // the activation itself has to read the visibility.
    popUp->SetVisible(true);
    hierarchy->Activate();
    EXPECT_TRUE(picture->active) << "a visible one does";
    hierarchy->Deactivate();
    SetGfxRenderer(nullptr);
}

TEST_F(ZoomContentTest, AContentOutsideAnySceneOnlyPreparesItsTransition) {
    const auto room = Make<CWidget>("Room");
    const auto zoom = MakeContent<CZoomContent>("Loose", room);
    // A leftover value put in by hand: it must be gone after ShowNow, which shows that the
    // defaults are written even when there is no scene to show in.
    zoom->GetTransition().rotation = 3.0f;
    zoom->ShowNow();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FLOAT_EQ(zoom->GetTransition().rotation, 0.0f) << "the defaults are written";
    EXPECT_TRUE(owner->playedSounds.empty());

    // A visible but disabled scene takes no show.
    const auto inScene = MakeContent<CZoomContent>("In scene", nodes.content);
    scene->SetEnabled(false);
    inScene->ShowNow();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(scene->GetContent());
}

} // namespace
} // namespace Velto::Test
