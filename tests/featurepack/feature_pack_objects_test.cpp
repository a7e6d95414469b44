// The feature pack's scene objects in a play (or editor) hierarchy: the hidden-object finish
// tracker over real instances and minigame hosts, the key trigger through the widgets input
// manager, the newsletter listener against this platform's service and a listening fake, and
// the sample object's saved field.
#include "featurepack/widgets/ad_widget.h"
#include "featurepack/widgets/ho_tracker.h"
#include "featurepack/widgets/small_objects.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/feature_pack.h"
#include "featurepack/featurepack_library.h"
#include "game/hidden_objects/hidden_object_classes.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/key_codes.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "scene/base_scene_2d.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"

namespace Velto::Test {

// Writes "trigger <name>" into the kit's log for the triggers it is connected to.
class CFPTriggerEar : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Makes HideHeard callable by name; the newsletter test passes the text "HideHeard" to
    // ConnectTrigger, so the two must stay the same. Returns false when the class info does not
    // take the function.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("HideHeard", &CFPTriggerEar::HideHeard)) != nullptr;
    }
    // Writes a fixed line whichever trigger calls it, and writes nothing while no kit log is
    // active. Its "trigger " prefix tells it apart from the plain event names that LogEvent puts
    // into the same log.
    void HideHeard() {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("trigger OnHideNewsletter");
    }
};
VELTO_RTTI_CLASS_INLINE(CFPTriggerEar, CHierarchyObject, "CFPTriggerEar", 0);

namespace {

class FeaturePackObjectsTest : public GameKit {
protected:
    explicit FeaturePackObjectsTest(HierarchyKind kind = HierarchyKind::Play) : GameKit(kind) {}
    // Registers the classes before the kit sets itself up, and makes the library afterwards on the
    // kit's core. A failed ASSERT here makes GoogleTest skip the test body, but TearDown still
    // runs.
    void SetUp() override {
        RegisterHiddenObjectClasses();
        RegisterFeaturePackClasses();
        CFPTriggerEar::StaticClassInfo();
        GameKit::SetUp();
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
    }
    // Takes things down in the reverse order of SetUp. Resetting the library is harmless even when
    // SetUp stopped before making it.
    void TearDown() override {
        GameKit::TearDown();
        library.reset();
    }
    // Points a reference property of one object at another by storing the target's guid. The
    // ASSERT keeps the next line from using a null property, but it leaves only this helper: the
    // calling test goes on with the failure recorded.
    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const std::string& field,
                      const std::shared_ptr<CHierarchyObject>& target) {
        ASSERT_TRUE(object->FindProperty(field, "")) << field;
        object->FindProperty(field, "")->SetGuid(target->GetGuid());
    }
    // An instance and, when asked, the minigame host it plays.
    struct Instance {
        std::shared_ptr<CHOInstance> game;
        std::shared_ptr<CHoMinigameBase> minigame;
    };
    // Checks with EXPECT because ASSERT needs a function that returns void. The host takes the
    // instance's name plus "Pairs", so "Study" gets "StudyPairs".
    Instance MakeInstance(const std::string& name, bool withMinigame) {
        Instance made{Make<CHOInstance>(name), nullptr};
        EXPECT_TRUE(made.game);
        if (withMinigame) {
            made.minigame = Make<CHoMinigameBase>(name + "Pairs");
            EXPECT_TRUE(made.minigame);
            Refer(made.game, "Ho Minigame", made.minigame);
            // Proves that the stored guid really resolves to the host, so a later missing win
            // connection cannot come from a broken reference.
            EXPECT_TRUE(made.game->HasHoMinigame());
        }
        return made;
    }
    // Connects both of the tracker's reports to the log, so a test sees from the logged name
    // whether a scene or a minigame finished, and an empty log means neither was raised.
    std::shared_ptr<CFPK4HoTracker> MakeTracker() {
        auto tracker = Make<CFPK4HoTracker>("Tracker");
        LogEvent(tracker, CFPK4HoTracker::kSceneGroupName);
        LogEvent(tracker, CFPK4HoTracker::kGameGroupName);
        return tracker;
    }
    // A trigger that the sender does not have counts as 0, the same as one with no connection.
    static int Connections(const std::shared_ptr<CRttiClass>& sender, const std::string& trigger) {
        const std::shared_ptr<CTrigger> found = sender->FindTrigger(trigger);
        return found ? found->GetConnectionCount() : 0;
    }

    std::shared_ptr<FeaturePackObjectsLibrary> library;
};

// Two instances with a minigame show that one finish silences the others, and the one without
// shows which connections depend on a host. The steps build on each other: load, first finish,
// late finishes, then a new arming.
TEST_F(FeaturePackObjectsTest, TheTrackerReportsTheFirstFinishOfAnArming) {
    const Instance first = MakeInstance("Study", true);
    const Instance second = MakeInstance("Cellar", true);
    const Instance plain = MakeInstance("Attic", false);
    const auto tracker = MakeTracker();
    tracker->OnLoaded();
    EXPECT_EQ(Connections(first.game, "OnMinigameLoaded"), 1);
    // The load connection does not depend on a minigame; only the win connections further down do.
    EXPECT_EQ(Connections(plain.game, "OnMinigameLoaded"), 1);

    // The first load arms the tracker for every instance and unhooks every load.
    first.game->FireTrigger("OnMinigameLoaded");
    for (const Instance* instance : {&first, &second, &plain})
        EXPECT_EQ(Connections(instance->game, "OnMinigameLoaded"), 0) << instance->game->GetName();
    // An armed instance with a minigame has two win connections, one on itself and one on its
    // host, which is how the tracker tells a scene finish from a game finish.
    EXPECT_EQ(Connections(second.game, "OnWin"), 1);
    EXPECT_EQ(Connections(second.minigame, "OnWin"), 1);
    EXPECT_EQ(Connections(plain.game, "OnWin"), 0) << "no minigame, no win connection";

    // The second instance's scene win is reported; its minigame's win and the other's are not.
    second.game->FireTrigger("OnWin");
    // TakeLog also empties the log, so the next check sees only what is raised after this point.
    EXPECT_EQ(TakeLog(), GameKitLog{"OnTriggeredByHoScene"});
    second.minigame->FireTrigger("OnWin");
    first.game->FireTrigger("OnWin");
    // The load triggers were unhooked above, so this one reaches nobody and cannot arm the tracker
    // for the minigame win that follows.
    second.game->FireTrigger("OnMinigameLoaded");
    first.minigame->FireTrigger("OnWin");
    EXPECT_TRUE(TakeLog().empty()) << "one report per arming; later loads do not re-arm";

    // Init again re-arms it without a second connection.
    tracker->Init();
    // The second call is the point of the check: if Init connected without looking, the counts
    // below would be 2.
    tracker->Init();
    EXPECT_EQ(Connections(first.game, "OnWin"), 1);
    EXPECT_EQ(Connections(first.minigame, "OnWin"), 1);
    // The order is the reverse of the first round: the minigame wins first, so the game event is
    // reported and the scene win after it is dropped.
    first.minigame->FireTrigger("OnWin");
    first.game->FireTrigger("OnWin");
    EXPECT_EQ(TakeLog(), GameKitLog{"OnTriggeredByHoGame"});
}

// Covers the two cases with nothing to connect to: a tracker in a hierarchy without instances, and
// one that was never put into a hierarchy.
TEST_F(FeaturePackObjectsTest, ATrackerWithoutInstancesOrOutsideATreeStaysQuiet) {
    const auto tracker = MakeTracker();
    tracker->OnLoaded();
    tracker->Init();
    // Being loaded and armed does not count as fired; only a finish does.
    EXPECT_FALSE(tracker->HasFired());
    // Built with make_shared instead of Make, so it has no hierarchy. The calls below have to cope
    // with that.
    auto loose = std::make_shared<CFPK4HoTracker>();
    loose->OnLoaded();
    loose->Init();
    loose->OnHoSceneFinished();
    // The finish is still remembered although there was no tree in which to report it.
    EXPECT_TRUE(loose->HasFired());
    EXPECT_TRUE(TakeLog().empty());
}

class FeaturePackEditorObjectsTest : public FeaturePackObjectsTest {
protected:
    // Passes only the hierarchy kind on, so the set-up and helpers are the same as in the play
    // tests.
    FeaturePackEditorObjectsTest() : FeaturePackObjectsTest(HierarchyKind::Editor) {}
};

// OnLoaded leaves the load trigger alone in an editor tree. The tracker is therefore never armed,
// and firing a load and then a win raises nothing.
TEST_F(FeaturePackEditorObjectsTest, AnEditorTreeGetsNoTrackerConnection) {
    const Instance study = MakeInstance("Study", true);
    const auto tracker = MakeTracker();
    tracker->OnLoaded();
    EXPECT_EQ(Connections(study.game, "OnMinigameLoaded"), 0);
    study.game->FireTrigger("OnMinigameLoaded");
    study.game->FireTrigger("OnWin");
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FeaturePackObjectsTest, TheKeyTriggerRunsOnTheReleaseOfItsKeyOnly) {
    CWidgetsInputManager manager;
    // The manager works on the kit's hierarchy, so key events reach the trigger through the tree
    // and not by a direct call.
    manager.SetRoot(hierarchy);
    const auto trigger = Make<CFPK4KeyTrigger>("Help key");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->character, 136);
    LogEvent(trigger, "OnKeyPressed");
    const std::int32_t keyH = CharacterToKeyCode('H');
    // The first case needs a key that differs from the default code. If H mapped to 136, it would
    // fire and the case would mean nothing.
    ASSERT_NE(keyH, 136);
    struct Case {
        const char* name;
        std::int32_t character;
        std::int32_t key;
        bool fires;
    };
    // The trigger fires when the released key equals its character: 136 against H does not match,
    // 136 against 136 does, H against H does, and H against J does not.
    for (const Case& c : {Case{"default code", 136, keyH, false}, Case{"default code, released 136", 136, 136, true},
                          Case{"its key", keyH, keyH, true}, Case{"another key", keyH, CharacterToKeyCode('J'), false}}) {
        SCOPED_TRACE(c.name);
        trigger->character = c.character;
        // The log is checked between press and release, so an event raised too early on the press
        // cannot pass for the one expected on the release.
        manager.OnKeyDown(c.key, 0);
        EXPECT_TRUE(TakeLog().empty()) << "a press does nothing";
        manager.OnKeyUp(c.key, 0);
        EXPECT_EQ(TakeLog(), c.fires ? GameKitLog{"OnKeyPressed"} : GameKitLog{});
        // Calls the trigger directly to check its answer: true only for its own key. This is a
        // second release of the same key, so the log is emptied afterwards to keep it out of the
        // next case.
        EXPECT_EQ(trigger->KeyUp(c.key), c.fires);
        TakeLog();
    }
    // Detaches the manager from the fixture's hierarchy before the manager goes out of scope.
    manager.SetRoot(nullptr);
}

// Keeps its listeners and hands out handles from 7 on; counts the removals.
class ListeningNewsletter final : public INewsletterService {
public:
    void Display() override {}
    bool IsSent() override { return sent; }
    void Reset() override {}
    // The handle is 6 plus the count after adding, so the first listener gets 7 and the second 8.
    // No handle is 0, the value the newsletter object shows when it has no registration.
    int AddStateListener(std::function<void()> listener) override {
        listeners.push_back(std::move(listener));
        return 6 + static_cast<int>(listeners.size());
    }
    // Only notes the handle. The listener stays in the list, so a Notify after a removal would
    // still call it.
    void RemoveStateListener(int handle) override { removed.push_back(handle); }
    // Calls the listeners in the order they were added. A listener must not add another one during
    // this walk, because growing the vector can invalidate the loop.
    void Notify() {
        for (const auto& listener : listeners)
            listener();
    }
    // Setting this flag tells nobody; a test has to call Notify as well.
    bool sent = false;
    std::vector<std::function<void()>> listeners;
    std::vector<int> removed;
};

// Overrides the newsletter getter alone; the other services are whatever IFeaturePack answers by
// itself.
class NewsletterHub final : public IFeaturePack {
public:
    std::shared_ptr<INewsletterService> GetNewsletterService() override { return newsletter; }
    std::shared_ptr<ListeningNewsletter> newsletter = std::make_shared<ListeningNewsletter>();
};

TEST_F(FeaturePackObjectsTest, TheNewsletterObjectHidesTheSignUpOnceItIsSent) {
    // This platform's service keeps no listener: nothing is registered or raised.
    ASSERT_TRUE(core.featurePack && core.featurePack->GetNewsletterService());
    const auto platform = Make<CFPNewsletter>("Platform newsletter");
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->GetListenerHandle(), 0);
    LogEvent(platform, CFPNewsletter::kHideName);
    // No listener was registered, so the test calls the handler itself. The service does not
    // report the newsletter as sent, and the event stays out of the log.
    platform->OnNewsletterStateChanged();
    EXPECT_TRUE(TakeLog().empty());

    const auto hub = std::make_shared<NewsletterHub>();
    // The hub must be in place before the next object is made, because the object registers with
    // the service while it is being created.
    core.featurePack = hub;
    const auto newsletter = Make<CFPNewsletter>("Newsletter");
    ASSERT_TRUE(newsletter);
    EXPECT_EQ(newsletter->GetListenerHandle(), 7);
    LogEvent(newsletter, CFPNewsletter::kHideName);
    const auto ear = Make<CFPTriggerEar>("Ear");
    // Connects the trigger by function name, next to the event log, so one notification can show
    // both paths.
    ASSERT_TRUE(newsletter->ConnectTrigger(CFPNewsletter::kHideName, ear, "HideHeard", false));
    hub->newsletter->Notify();
    EXPECT_TRUE(TakeLog().empty()) << "not sent yet";
    hub->newsletter->sent = true;
    hub->newsletter->Notify();
    // The expected order matters: functions connected to the trigger run before the event is
    // logged.
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnHideNewsletter", "OnHideNewsletter"}));

    newsletter->Destroy();
    // The second call must not remove the listener again. The first one sets the handle back to 0,
    // so the list of removals keeps its single 7.
    newsletter->Destroy();
    EXPECT_EQ(hub->newsletter->removed, std::vector<int>{7});
    EXPECT_EQ(newsletter->GetListenerHandle(), 0);
    // This object was made with the platform's service and holds handle 0, so it must not ask the
    // hub now installed to remove anything.
    platform->Destroy();
    EXPECT_EQ(hub->newsletter->removed, std::vector<int>{7}) << "handle 0 is never removed";
}

TEST_F(FeaturePackObjectsTest, TheSampleObjectKeepsItsFieldThroughASave) {
    const auto fresh = Make<CExampleObject>("Fresh");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->exampleField, 5);
    // The round trip goes through the core's XML hooks, so both reading and creating nodes have to
    // be supplied first.
    core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
    core.createXml = [] { return CreateXMLNode(); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    const auto example =
        DynamicCast<CExampleObject>(saved->NewObjectOfClass("Example", CExampleObject::StaticClassInfo(), nullptr));
    ASSERT_TRUE(example);
    // Differs from the default of 5, so a field lost on the way would come back as 5 and be
    // noticed.
    example->exampleField = -42;
    ExpectObjectFormsRoundTrip(*saved, "Example", {"Example field"},
                               [this] { return MakeSecondHierarchy(); });
}

// std::to_string writes six decimals, such as "128.000000, 0.000000". Comparing the texts gives
// readable failures, and differences beyond the sixth decimal are not seen.
std::string Pos(const vec2& point) { return std::to_string(point.x) + ", " + std::to_string(point.y); }

// Logs every call; a banner of 500 x 60.
class RecordingAds final : public IAdService {
public:
    int GetBannerWidth() override { return 500; }
    int GetBannerHeight() override { return 60; }
    void SetPlacement(std::int32_t kind) override { Log("ads placement " + std::to_string(kind)); }
    void Start() override { Log("ads start"); }
    void Stop() override { Log("ads stop"); }
    void Pause() override { Log("ads pause"); }
    void Resume() override { Log("ads resume"); }
    void Skip() override { Log("ads skip"); }

private:
    // Shares the kit's log with the widget's events, so a test can check the order of service
    // calls and events in one list. Without an active log the line is dropped.
    static void Log(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};

class AdHub final : public IFeaturePack {
public:
    std::shared_ptr<IAdService> GetAdService() override { return ads; }
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>();
};

class FeaturePackAdTest : public FeaturePackObjectsTest {
protected:
    explicit FeaturePackAdTest(HierarchyKind kind = HierarchyKind::Play) : FeaturePackObjectsTest(kind) {}
    // Installs the recording renderer before the kit sets up, so it is in place for everything the
    // tests create.
    void SetUp() override {
        installed = std::make_unique<RendererInstallation>(renderer);
        FeaturePackObjectsTest::SetUp();
    }
    // The order matters: the hierarchy goes first, then the last references to the banners, and
    // the renderer last, so the widgets are released while it is still installed.
    void TearDown() override {
        FeaturePackObjectsTest::TearDown();
        kept.clear();
        installed.reset();
    }
    // Sets the flag, hierarchy and parent before OnCreated, which already places the banner. The
    // events are connected afterwards, so one raised during creation would not be logged, while
    // service calls made then are.
    std::shared_ptr<CFPAdWidget> MakeBanner(bool top) {
        scene = Make<CBaseScene2D>("Garden");
        EXPECT_TRUE(scene);
        auto banner = std::make_shared<CFPAdWidget>();
        banner->AttachSelf(banner, CreateGuid());
        banner->SetName("Banner");
        banner->placeAtTop = top;
        banner->SetHierarchy(hierarchy);
        scene->AddChild(banner);
        banner->SetParent(scene);
        banner->OnCreated(false);
        // Keeps the banner alive past the end of the test body, until TearDown lets it go.
        kept.push_back(banner);
        for (const char* event : {"OnStart", "OnStop", "OnSkip", "OnPause", "OnResume"})
            LogEvent(banner, event);
        return banner;
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::unique_ptr<RendererInstallation> installed;
    std::shared_ptr<CBaseScene2D> scene;
    std::vector<std::shared_ptr<CHierarchyObject>> kept;
};

TEST_F(FeaturePackAdTest, TheBannerCentresItselfAtTheTopOrBottomOfTheVisibleArea) {
    const auto banner = MakeBanner(true);
    const rect visible = scene->GetVisibleRect().visible;
    // Pins the area that the positions below are worked out from: 1024 by 768.
    ASSERT_EQ(visible.right - visible.left, 1024.0f);
    ASSERT_EQ(visible.bottom - visible.top, 768.0f);
    EXPECT_EQ(banner->GetWidth(), 768.0f);
    EXPECT_EQ(banner->GetHeight(), 75.0f);
    // Without a service the banner is 768 by 75. Centring gives (1024 - 768) / 2 = 128, and the
    // top edge is 0.
    EXPECT_EQ(Pos(banner->GetPosition()), Pos(vec2{128.0f, 0.0f}));
    struct Case {
        std::int32_t kind;
        vec2 position;
    };
    // Kind 2 is the bottom, 768 - 75 = 693. Kinds 0 and 1 both give the top, and a kind outside 0
    // to 2 puts the banner at 0, 0 without centring.
    for (const Case& c : {Case{2, {128.0f, 693.0f}}, Case{0, {128.0f, 0.0f}}, Case{1, {128.0f, 0.0f}},
                          Case{3, {0.0f, 0.0f}}, Case{-1, {0.0f, 0.0f}}}) {
        SCOPED_TRACE(c.kind);
        banner->Place(c.kind);
        EXPECT_EQ(Pos(banner->GetPosition()), Pos(c.position));
    }
    // Clearing "Place at the top" moves it to the bottom at once; scripts cannot move it.
    ASSERT_TRUE(banner->FindProperty("Place at the top", ""));
    banner->FindProperty("Place at the top", "")->SetText("false");
    EXPECT_EQ(Pos(banner->GetPosition()), Pos(vec2{128.0f, 693.0f}));
    // SetPosition reports its refusal. The two calls after it are checked only through the
    // unchanged position.
    EXPECT_FALSE(banner->SetPosition(vec2{5.0f, 5.0f}));
    banner->SetPositionAbsolute(vec2{7.0f, 7.0f});
    banner->Move(vec2{3.0f, 3.0f});
    EXPECT_EQ(Pos(banner->GetPosition()), Pos(vec2{128.0f, 693.0f}));
    EXPECT_FALSE(banner->IsVisible()) << "never shown in play";
    banner->FindProperty("Texture Name", "")->SetText("banner.png");
    // Naming a texture creates the placeholder even in play, but it stays hidden there.
    ASSERT_TRUE(banner->GetPlaceholder());
    EXPECT_FALSE(banner->GetPlaceholder()->IsVisible());

    // Without the service: no start, stop or other event, and size edits are not taken.
    banner->OnEnter();
    banner->DoShowDialogNotify();
    banner->DoHideDialogNotify();
    banner->Pause();
    banner->Skip();
    banner->OnLeave();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(FeaturePackAdTest, WithAServiceTheBannerTakesItsSizeAndFollowsItsScene) {
    const auto hub = std::make_shared<AdHub>();
    // Installed before the banner is made, because the size and the first placement are taken from
    // the service during creation.
    core.featurePack = hub;
    const auto banner = MakeBanner(false);
    EXPECT_EQ(banner->GetWidth(), 500.0f);
    EXPECT_EQ(banner->GetHeight(), 60.0f);
    // Centred with the service's size: (1024 - 500) / 2 = 262 across and 768 - 60 = 708 down.
    EXPECT_EQ(Pos(banner->GetPosition()), Pos(vec2{262.0f, 708.0f}));
    EXPECT_EQ(TakeLog(), GameKitLog{"ads placement 2"});
    banner->OnEnter();
    banner->Pause();
    banner->Resume();
    banner->Skip();
    banner->OnLeave();
    // Entering the scene places the banner again before starting it. In each pair the service is
    // called first and the matching event is raised after it.
    EXPECT_EQ(TakeLog(), (GameKitLog{"ads placement 2", "ads start", "OnStart", "ads pause", "OnPause", "ads resume",
                                     "OnResume", "ads skip", "OnSkip", "ads stop", "OnStop"}));
    // A width edit is replaced by the banner's width.
    banner->FindProperty("Width", "")->SetText("100");
    EXPECT_EQ(banner->GetWidth(), 500.0f);
    // A dialog over a scene that is not the project's current one changes nothing.
    banner->DoShowDialogNotify();
    EXPECT_TRUE(TakeLog().empty());
}

class FeaturePackEditorAdTest : public FeaturePackAdTest {
protected:
    FeaturePackEditorAdTest() : FeaturePackAdTest(HierarchyKind::Editor) {}
};

// The placeholder exists only while a texture is named: there is none at first, naming one creates
// it with that image, and the second edit takes it away again.
TEST_F(FeaturePackEditorAdTest, TheBannerIsVisibleInTheEditorOnly) {
    const auto banner = MakeBanner(true);
    EXPECT_TRUE(banner->IsVisible());
    EXPECT_FALSE(banner->GetPlaceholder());
    banner->FindProperty("Texture Name", "")->SetText("banner.png");
    ASSERT_TRUE(banner->GetPlaceholder());
    EXPECT_EQ(banner->GetPlaceholder()->GetImageName(), "banner.png");
    EXPECT_TRUE(banner->GetPlaceholder()->IsVisible());
    banner->FindProperty("Texture Name", "")->SetText("");
    EXPECT_FALSE(banner->GetPlaceholder());
}

} // namespace
} // namespace Velto::Test
