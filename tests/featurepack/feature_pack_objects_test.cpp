// The feature pack's scene objects in a play (or editor) hierarchy: the hidden-object finish
// tracker over real instances and minigame hosts, the key trigger through the widgets input
// manager, the newsletter listener against this platform's service and a listening fake, and
// the sample object's saved field.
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
#include "input/key_codes.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"

namespace Velto::Test {

// Writes "trigger <name>" into the kit's log for the triggers it is connected to.
class CFPTriggerEar : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddFunction(MakeFunctionDef("HideHeard", &CFPTriggerEar::HideHeard)) != nullptr;
    }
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
    void SetUp() override {
        RegisterHiddenObjectClasses();
        RegisterFeaturePackClasses();
        CFPTriggerEar::StaticClassInfo();
        GameKit::SetUp();
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
    }
    void TearDown() override {
        GameKit::TearDown();
        library.reset();
    }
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
    Instance MakeInstance(const std::string& name, bool withMinigame) {
        Instance made{Make<CHOInstance>(name), nullptr};
        EXPECT_TRUE(made.game);
        if (withMinigame) {
            made.minigame = Make<CHoMinigameBase>(name + "Pairs");
            EXPECT_TRUE(made.minigame);
            Refer(made.game, "Ho Minigame", made.minigame);
            EXPECT_TRUE(made.game->HasHoMinigame());
        }
        return made;
    }
    std::shared_ptr<CFPK4HoTracker> MakeTracker() {
        auto tracker = Make<CFPK4HoTracker>("Tracker");
        LogEvent(tracker, CFPK4HoTracker::kSceneGroupName);
        LogEvent(tracker, CFPK4HoTracker::kGameGroupName);
        return tracker;
    }
    static int Connections(const std::shared_ptr<CRttiClass>& sender, const std::string& trigger) {
        const std::shared_ptr<CTrigger> found = sender->FindTrigger(trigger);
        return found ? found->GetConnectionCount() : 0;
    }

    std::shared_ptr<FeaturePackObjectsLibrary> library;
};

TEST_F(FeaturePackObjectsTest, TheTrackerReportsTheFirstFinishOfAnArming) {
    const Instance first = MakeInstance("Study", true);
    const Instance second = MakeInstance("Cellar", true);
    const Instance plain = MakeInstance("Attic", false);
    const auto tracker = MakeTracker();
    tracker->OnLoaded();
    EXPECT_EQ(Connections(first.game, "OnMinigameLoaded"), 1);
    EXPECT_EQ(Connections(plain.game, "OnMinigameLoaded"), 1);

    // The first load arms the tracker for every instance and unhooks every load.
    first.game->FireTrigger("OnMinigameLoaded");
    for (const Instance* instance : {&first, &second, &plain})
        EXPECT_EQ(Connections(instance->game, "OnMinigameLoaded"), 0) << instance->game->GetName();
    EXPECT_EQ(Connections(second.game, "OnWin"), 1);
    EXPECT_EQ(Connections(second.minigame, "OnWin"), 1);
    EXPECT_EQ(Connections(plain.game, "OnWin"), 0) << "no minigame, no win connection";

    // The second instance's scene win is reported; its minigame's win and the other's are not.
    second.game->FireTrigger("OnWin");
    EXPECT_EQ(TakeLog(), GameKitLog{"OnTriggeredByHoScene"});
    second.minigame->FireTrigger("OnWin");
    first.game->FireTrigger("OnWin");
    second.game->FireTrigger("OnMinigameLoaded");
    first.minigame->FireTrigger("OnWin");
    EXPECT_TRUE(TakeLog().empty()) << "one report per arming; later loads do not re-arm";

    // Init again re-arms it without a second connection.
    tracker->Init();
    tracker->Init();
    EXPECT_EQ(Connections(first.game, "OnWin"), 1);
    EXPECT_EQ(Connections(first.minigame, "OnWin"), 1);
    first.minigame->FireTrigger("OnWin");
    first.game->FireTrigger("OnWin");
    EXPECT_EQ(TakeLog(), GameKitLog{"OnTriggeredByHoGame"});
}

TEST_F(FeaturePackObjectsTest, ATrackerWithoutInstancesOrOutsideATreeStaysQuiet) {
    const auto tracker = MakeTracker();
    tracker->OnLoaded();
    tracker->Init();
    EXPECT_FALSE(tracker->HasFired());
    auto loose = std::make_shared<CFPK4HoTracker>();
    loose->OnLoaded();
    loose->Init();
    loose->OnHoSceneFinished();
    EXPECT_TRUE(loose->HasFired());
    EXPECT_TRUE(TakeLog().empty());
}

class FeaturePackEditorObjectsTest : public FeaturePackObjectsTest {
protected:
    FeaturePackEditorObjectsTest() : FeaturePackObjectsTest(HierarchyKind::Editor) {}
};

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
    manager.SetRoot(hierarchy);
    const auto trigger = Make<CFPK4KeyTrigger>("Help key");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->character, 136);
    LogEvent(trigger, "OnKeyPressed");
    const std::int32_t keyH = CharacterToKeyCode('H');
    ASSERT_NE(keyH, 136);
    struct Case {
        const char* name;
        std::int32_t character;
        std::int32_t key;
        bool fires;
    };
    for (const Case& c : {Case{"default code", 136, keyH, false}, Case{"default code, released 136", 136, 136, true},
                          Case{"its key", keyH, keyH, true}, Case{"another key", keyH, CharacterToKeyCode('J'), false}}) {
        SCOPED_TRACE(c.name);
        trigger->character = c.character;
        manager.OnKeyDown(c.key, 0);
        EXPECT_TRUE(TakeLog().empty()) << "a press does nothing";
        manager.OnKeyUp(c.key, 0);
        EXPECT_EQ(TakeLog(), c.fires ? GameKitLog{"OnKeyPressed"} : GameKitLog{});
        EXPECT_EQ(trigger->KeyUp(c.key), c.fires);
        TakeLog();
    }
    manager.SetRoot(nullptr);
}

// Keeps its listeners and hands out handles from 7 on; counts the removals.
class ListeningNewsletter final : public INewsletterService {
public:
    void Display() override {}
    bool IsSent() override { return sent; }
    void Reset() override {}
    int AddStateListener(std::function<void()> listener) override {
        listeners.push_back(std::move(listener));
        return 6 + static_cast<int>(listeners.size());
    }
    void RemoveStateListener(int handle) override { removed.push_back(handle); }
    void Notify() {
        for (const auto& listener : listeners)
            listener();
    }
    bool sent = false;
    std::vector<std::function<void()>> listeners;
    std::vector<int> removed;
};

class NewsletterHub final : public IFeaturePack {
public:
    std::shared_ptr<INewsletterService> GetNewsletterService() override { return newsletter; }
    std::shared_ptr<ListeningNewsletter> newsletter = std::make_shared<ListeningNewsletter>();
};

TEST_F(FeaturePackObjectsTest, TheNewsletterObjectHidesTheSignUpOnceItIsSent) {
    // This platform's service keeps no listener: nothing is registered or raised.
    const auto platform = Make<CFPNewsletter>("Platform newsletter");
    ASSERT_TRUE(platform);
    EXPECT_EQ(platform->GetListenerHandle(), 0);
    LogEvent(platform, CFPNewsletter::kHideName);
    platform->OnNewsletterStateChanged();
    EXPECT_TRUE(TakeLog().empty());

    const auto hub = std::make_shared<NewsletterHub>();
    core.featurePack = hub;
    const auto newsletter = Make<CFPNewsletter>("Newsletter");
    ASSERT_TRUE(newsletter);
    EXPECT_EQ(newsletter->GetListenerHandle(), 7);
    LogEvent(newsletter, CFPNewsletter::kHideName);
    const auto ear = Make<CFPTriggerEar>("Ear");
    ASSERT_TRUE(newsletter->ConnectTrigger(CFPNewsletter::kHideName, ear, "HideHeard", false));
    hub->newsletter->Notify();
    EXPECT_TRUE(TakeLog().empty()) << "not sent yet";
    hub->newsletter->sent = true;
    hub->newsletter->Notify();
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnHideNewsletter", "OnHideNewsletter"}));

    newsletter->Destroy();
    newsletter->Destroy();
    EXPECT_EQ(hub->newsletter->removed, std::vector<int>{7});
    EXPECT_EQ(newsletter->GetListenerHandle(), 0);
    platform->Destroy();
    EXPECT_EQ(hub->newsletter->removed, std::vector<int>{7}) << "handle 0 is never removed";
}

TEST_F(FeaturePackObjectsTest, TheSampleObjectKeepsItsFieldThroughASave) {
    const auto fresh = Make<CExampleObject>("Fresh");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->exampleField, 5);
    core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
    core.createXml = [] { return CreateXMLNode(); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    const auto example =
        DynamicCast<CExampleObject>(saved->NewObjectOfClass("Example", CExampleObject::StaticClassInfo(), nullptr));
    ASSERT_TRUE(example);
    example->exampleField = -42;
    ExpectObjectFormsRoundTrip(*saved, "Example", {"Example field"},
                               [this] { return MakeSecondHierarchy(); });
}

} // namespace
} // namespace Velto::Test
