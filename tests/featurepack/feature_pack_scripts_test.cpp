// The feature pack's conditions and link actions against this platform's hub (which lacks
// most services) and against a recording hub: their answers and the service calls they make,
// in order; links through a fake xdg-open and message boxes through the capture.
#include "featurepack/scripting/feature_pack_conditions.h"
#include "featurepack/scripting/feature_pack_link_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/kyve_guid.h"
#include "featurepack/featurepack_library.h"
#include "game/project/project.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/json_manager.h"
#include "io/memory_stream_reader.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/window_hooks.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"
#include "support/event_reporter_double.h"
#include "support/hierarchy_doubles.h"
#include "support/map_locale.h"
#include "support/null_engine_core.h"
#include "support/scoped_env.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

class ScriptNewsletter final : public INewsletterService {
public:
    // Keeps a reference and not a copy, so the log has to outlive the service.
    explicit ScriptNewsletter(Calls& log) : calls(log) {}
    // Flips the flag as well as logging, so a condition evaluated afterwards sees the newsletter
    // as sent.
    void Display() override {
        calls.push_back("newsletter display");
        sent = true;
    }
    bool IsSent() override { return sent; }
    void Reset() override {
        calls.push_back("newsletter reset");
        sent = false;
    }
    // Drops the listener; nothing here announces a change, so the scripts can learn the state only
    // by asking.
    int AddStateListener(std::function<void()>) override { return 0; }
    void RemoveStateListener(int) override {}
    Calls& calls;
    bool sent = false;
};

// Answers rated and banned at all times, the opposite of what the table expects from the
// platform's hub, so each condition is seen with both answers.
class ScriptRating final : public IRatingService {
public:
    void NotifySignificantEvent(bool) override {}
    void PromptShown() override {}
    bool ShowNativePrompt(std::function<void(RateResult::Type)>) override { return false; }
    bool OnNativePromptRefused() override { return false; }
    void Rate() override {}
    bool IsRated() override { return true; }
    void Ban() override {}
    bool IsBanned() override { return true; }
    void Reset() override {}
};

// Offers exactly three requests, so an action with kind 3 or -1 has none to make.
class ScriptSupport final : public ISupportService {
public:
    explicit ScriptSupport(Calls& log) : calls(log) {}
    void RequestSupport0() override { calls.push_back("support 0"); }
    void RequestSupport1() override { calls.push_back("support 1"); }
    void RequestSupport2() override { calls.push_back("support 2"); }
    Calls& calls;
};

class ScriptCredentials final : public ICredentialsService {
public:
    std::int32_t GetKind() override { return 1; }
    bool IsLoggedIn() override { return true; }
    void Login(std::function<void(bool, const std::string&)>) override {}
    void Logout() override {}
    std::string GetUserName() override { return "player"; }
};

class ScriptFriends final : public ITellAFriendService {
public:
    explicit ScriptFriends(Calls& log) : calls(log) {}
    // Logs the call before answering, so a refused recommendation still appears in the log.
    bool TellAFriend() override {
        calls.push_back("tell a friend");
        return answer;
    }
    Calls& calls;
    bool answer = true;
};

class ScriptHub final : public IFeaturePack {
public:
    // Gives the three logging services one shared log, which keeps their calls in a single order.
    explicit ScriptHub(Calls& log)
        : newsletter(std::make_shared<ScriptNewsletter>(log)), support(std::make_shared<ScriptSupport>(log)),
          friends(std::make_shared<ScriptFriends>(log)) {}
    std::shared_ptr<IRatingService> GetRatingService() override { return rating; }
    std::shared_ptr<INewsletterService> GetNewsletterService() override { return newsletter; }
    std::shared_ptr<ISupportService> GetSupportService() override { return support; }
    std::shared_ptr<ITellAFriendService> GetTellAFriendService() override { return friends; }
    // Knows kind 1 alone; any other kind gets a null service, and the login condition has to
    // answer false for it.
    std::shared_ptr<ICredentialsService> GetCredentialsService(std::int32_t kind) override {
        return kind == 1 ? credentials : nullptr;
    }
    std::shared_ptr<ScriptNewsletter> newsletter;
    std::shared_ptr<ScriptRating> rating = std::make_shared<ScriptRating>();
    std::shared_ptr<ScriptSupport> support;
    std::shared_ptr<ScriptCredentials> credentials = std::make_shared<ScriptCredentials>();
    std::shared_ptr<ScriptFriends> friends;
};

class NewsletterReporter final : public InstalledEventReporter {
public:
    // Writes into the same log as the services, so a test can check whether the report comes
    // before or after the service call.
    NewsletterReporter(NullEngineCore& core, Calls& log) : InstalledEventReporter(core), calls(log) {}
    void ReportOpenNewsletter() override { calls.push_back("report opennewsletter"); }
    Calls& calls;
};

// Counts the closes, then runs the real close.
class CountingMessageBoxAction final : public CFPShowMessageBoxAction {
public:
    // Notes the button first and then calls the base, which runs the close actions. Leaving out
    // the base call would keep the counting child from running.
    void OnClose(std::int32_t button) override {
        closes.push_back(button);
        CFPShowMessageBoxAction::OnClose(button);
    }
    std::vector<std::int32_t> closes;
};

// A member of an event group: it counts its runs.
class CountingGroupAction final : public CActionLogic {
public:
    bool Execute() override {
        ++runs;
        return true;
    }
    int runs = 0;
};

// Gives the object its own shared pointer and a fresh guid but no hierarchy; tests that need one
// set it afterwards.
template <class T>
std::shared_ptr<T> MakeScript() {
    auto object = std::make_shared<T>();
    object->AttachSelf(object, CreateGuid());
    return object;
}

int PumpScriptMessages() {
    int dispatched = 0;
    MSG message;
    // PM_REMOVE takes each message off this thread's queue, and PeekMessageW returns at once when
    // the queue is empty, so the loop cannot block. Messages posted while one is being dispatched
    // are handled in the same run.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
        ++dispatched;
    }
    return dispatched;
}

class FeaturePackScriptsTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        RegisterFeaturePackClasses();
        // Comes after the three registrations, so that it covers the classes they add.
        ASSERT_TRUE(InitAllTypes());
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
        // Stands in for real message boxes: it records caption, text and first button as
        // "caption|text|button" and answers 0 as the pressed button. It captures the fixture, so
        // it has to be removed before the fixture goes away.
        SetButtonBoxCapture([this](const std::string& text, const std::string& caption,
                                   const std::vector<std::string>& buttons, int) {
            boxes.push_back(caption + "|" + text + "|" + (buttons.empty() ? std::string() : buttons[0]));
            return 0;
        });
    }
    // Pumps first, while the capture is still installed, so a box left waiting by a test is
    // recorded and not really shown. Then the capture is removed, and the library goes last.
    void TearDown() override {
        PumpScriptMessages();
        SetButtonBoxCapture({});
        library.reset();
    }
    // Replaces the hub the library put into the core; there is no way back within a test, so
    // checks of the platform's hub must come first.
    void UseScriptHub() { core.featurePack = scriptHub; }
    // Copies the text into a member, so the bytes behind the reader remain after this function
    // returns.
    void SetGameJson(const std::string& text) {
        json_.assign(text.begin(), text.end());
        CMemoryStreamReader reader(json_);
        core.json = std::make_shared<CJSONManager>(&reader, [] { return std::string(); });
    }

    NullEngineCore core;
    // Declared after core because it takes its address; it is also destroyed before core.
    ScopedEngineCore scoped{&core};
    std::shared_ptr<FeaturePackObjectsLibrary> library;
    // Must be declared before scriptHub, whose services take a reference to it while the fixture
    // is being built.
    Calls calls;
    std::shared_ptr<ScriptHub> scriptHub = std::make_shared<ScriptHub>(calls);
    std::vector<std::string> boxes;

private:
    std::vector<std::uint8_t> json_;
};

struct ScriptCase {
    const char* name;
    std::function<bool()> run;
    // The answers expected from the platform's hub and from the recording hub. The calls below
    // apply to the recording hub only; with the platform's hub none may be logged.
    bool withPlatformHub;
    bool withScriptHub;
    Calls scriptCalls;
};

// Runs one table three times: with the platform's hub, with the recording hub and without the
// library. The objects are reused across the rounds, so an action or condition that remembered its
// service would give a stale answer.
TEST_F(FeaturePackScriptsTest, EveryConditionAndActionAnswersForItsService) {
    // Catches the "open url" cases, which would otherwise start the real opener.
    FakeOpener opener;
    // The returned function holds the condition by shared pointer, so it lives as long as the
    // table and can be evaluated again in each round.
    auto condition = [](auto made, bool reversed = false) {
        return [made, reversed] {
            made->SetReversed(reversed);
            return made->Evaluate();
        };
    };
    auto loggedIn = [](std::int32_t kind) {
        auto made = MakeScript<CFPIsServiceLoggedInCondition>();
        made->service = kind;
        return [made] { return made->Evaluate(); };
    };
    auto support = [](std::int32_t kind) {
        auto made = MakeScript<CFPSupportAction>();
        made->kind = kind;
        return [made] { return made->Execute(); };
    };
    auto action = [](auto made) { return [made] { return made->Execute(); }; };
    // A reversed condition turns the answer round: the recording hub is rated, so "rated reversed"
    // gives false there and true on the platform's hub. Support kinds 3 and -1 still answer true
    // when the service exists, though they make no call.
    const std::vector<ScriptCase> cases = {
        {"newsletter sent", condition(MakeScript<CFPIsNewsletterSentCondition>()), false, false, {}},
        {"rated", condition(MakeScript<CFPIsRatedCondition>()), false, true, {}},
        {"rated reversed", condition(MakeScript<CFPIsRatedCondition>(), true), true, false, {}},
        {"banned", condition(MakeScript<CFPIsRatingBannedCondition>()), false, true, {}},
        {"banned reversed", condition(MakeScript<CFPIsRatingBannedCondition>(), true), true, false, {}},
        {"logged in, kind 1", loggedIn(1), false, true, {}},
        {"logged in, unknown kind", loggedIn(7), false, false, {}},
        {"display newsletter", action(MakeScript<CFPDisplayNewsletterAction>()), true, true, {"newsletter display"}},
        {"reset newsletter", action(MakeScript<CFPResetNewsletterAction>()), true, true, {"newsletter reset"}},
        {"support 0", support(0), false, true, {"support 0"}},
        {"support 2", support(2), false, true, {"support 2"}},
        {"support 3", support(3), false, true, {}},
        {"support -1", support(-1), false, true, {}},
        {"tell a friend", action(MakeScript<CFPTellAFriendAction>()), false, true, {"tell a friend"}},
        {"open url", action(MakeScript<CFPOpenURLAction>()), true, true, {}},
        {"show message box", action(MakeScript<CFPShowMessageBoxAction>()), true, true, {}},
    };
    // The platform's hub has to come first, because UseScriptHub replaces it for the rest of the
    // test.
    for (const bool script : {false, true}) {
        if (script)
            UseScriptHub();
        for (const ScriptCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (script ? " (recording hub)" : " (this platform's hub)"));
            calls.clear();
            EXPECT_EQ(c.run(), script ? c.withScriptHub : c.withPlatformHub);
            EXPECT_EQ(calls, script ? c.scriptCalls : Calls{});
        }
    }
    // Without the library every service is missing.
    library.reset();
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " (no library)");
        calls.clear();
        const bool answer = c.run();
        // The expected answer is worked out from the case name, so renaming a case can change what
        // is expected. Reversed conditions, the link and the message box need no service and
        // answer true; everything else answers false.
        const bool expected = std::string(c.name).find("reversed") != std::string::npos ||
                              c.name == std::string("open url") || c.name == std::string("show message box");
        EXPECT_EQ(answer, expected);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(FeaturePackScriptsTest, TheNewsletterConditionFollowsTheServiceAtEveryEvaluation) {
    UseScriptHub();
    NewsletterReporter reporter(core, calls);
    // One condition object is evaluated three times and answers false, true, false, which shows
    // that it keeps no earlier answer.
    const auto sent = MakeScript<CFPIsNewsletterSentCondition>();
    EXPECT_FALSE(sent->Evaluate());
    EXPECT_TRUE(MakeScript<CFPDisplayNewsletterAction>()->Execute());
    EXPECT_TRUE(sent->Evaluate());
    EXPECT_TRUE(MakeScript<CFPResetNewsletterAction>()->Execute());
    EXPECT_FALSE(sent->Evaluate());
    // The report follows the display call, and resetting the newsletter reports nothing.
    EXPECT_EQ(calls, (Calls{"newsletter display", "report opennewsletter", "newsletter reset"}));
}

// A link's text is first looked up as a key in the game's JSON and otherwise taken as the address
// itself. Execute answers true for each link, so only the opener's records show what was really
// opened.
TEST_F(FeaturePackScriptsTest, LinksOpenTheGameJsonTextOrTheAddressItself) {
    FakeOpener opener;
    SetGameJson(R"({"SITE": "https://example.org/demo", "FTP": "ftp://example.org/"})");
    struct Case {
        const char* url;
        bool internalBrowser;
    };
    for (const Case& c : {Case{"SITE", false}, Case{"SITE", true}, Case{"example.org/plain", false}, Case{"FTP", false},
                          Case{"", false}, Case{"file:///etc/passwd", true}}) {
        SCOPED_TRACE(c.url);
        const auto open = MakeScript<CFPOpenURLAction>();
        open->url = c.url;
        open->internalBrowser = c.internalBrowser;
        EXPECT_TRUE(open->Execute());
    }
    const auto mail = MakeScript<CFPSendMailAction>();
    mail->recipient = "a@b.c";
    mail->message = "Hi";
    EXPECT_TRUE(mail->Execute());
    // Waits for three links and one mail. The multiset ignores the order in which the openers
    // write their records but still counts the repeated "SITE". In the mail address "@" becomes
    // "%40", and the body stands before the subject.
    EXPECT_EQ(opener.WaitForRecords(4),
              (std::multiset<std::vector<std::string>>{{"1", "https://example.org/demo"},
                                                       {"1", "https://example.org/demo"},
                                                       {"1", "http://example.org/plain"},
                                                       {"1", "mailto:a%40b.c?body=Hi&subject="}}));
    // Without an opener the mail action answers false.
    TempDir empty;
    ScopedEnv path;
    // With PATH naming only an empty directory, no opener can be found, so the same mail action
    // now fails.
    path.Set("PATH", empty.Path().c_str());
    EXPECT_FALSE(mail->Execute());
}

TEST_F(FeaturePackScriptsTest, EachMessageBoxShowsLocalisedTextsAndItsCloseRunsOnce) {
    // The action holds text ids, and this locale turns them into the words expected in the box.
    core.locale = std::make_shared<MapLocale>(
        std::map<std::string, std::string>{{"T_ABOUT", "About"}, {"M_ABOUT", "A demo"}, {"B_OK", "OK"}});
    const auto box = MakeScript<CountingMessageBoxAction>();
    box->title = "T_ABOUT";
    box->message = "M_ABOUT";
    box->button = "B_OK";
    const auto onClose = MakeScript<CountingGroupAction>();
    // The name ties the child to the close event: it starts with the group's name, and the runs
    // counted below come from closing the box.
    onClose->SetName("On Close Actions_sound");
    box->AddChild(onClose);
    onClose->SetParent(box);
    // Executed twice before any pumping, so two boxes are waiting at once and each must get its
    // own close.
    EXPECT_TRUE(box->Execute());
    EXPECT_TRUE(box->Execute());
    EXPECT_TRUE(boxes.empty()) << "shown from the loop, not inside the action";
    PumpScriptMessages();
    EXPECT_EQ(boxes, (std::vector<std::string>{"About|A demo|OK", "About|A demo|OK"}));
    // Each close gets the 0 that the capture returned as the pressed button.
    EXPECT_EQ(box->closes, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(onClose->runs, 2);

    // An action gone before its box closes runs nothing.
    auto gone = MakeScript<CountingMessageBoxAction>();
    EXPECT_TRUE(gone->Execute());
    // Drops the last reference while the box is still waiting in the queue, so its close has no
    // action left to call.
    gone.reset();
    PumpScriptMessages();
    // The third box is still shown; only its close actions are left out.
    EXPECT_EQ(boxes.size(), 3u);
}

// A project whose play time a test sets, keeping the achievement events it is given.
class AchievementProject final : public CProject {
public:
    // Replaces the play time the project would report, so the amount in the event can be
    // predicted.
    std::uint32_t GetGameContentValue() const override { return playTime; }
    // Keeps the event and does not pass it on to CProject, so nothing else reacts to it.
    void PostAchievementEvent(const AchievementEvent& event) override { events.push_back(event); }
    std::uint32_t playTime = 0;
    std::vector<AchievementEvent> events;
};

TEST_F(FeaturePackScriptsTest, ARecommendationRaisesTheAchievementEventWithThePlayTime) {
    UseScriptHub();
    const auto project = std::make_shared<AchievementProject>();
    project->playTime = 25000;
    const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    // The action finds the project through its hierarchy's owner; without this link there would be
    // nobody to receive the event.
    hierarchy->SetOwner(project);
    const auto tell = MakeScript<CFPTellAFriendAction>();
    tell->SetHierarchy(hierarchy);
    EXPECT_TRUE(tell->Execute());
    ASSERT_EQ(project->events.size(), 1u);
    // Refers into the project's list, so it must not be used after another event is added.
    const AchievementEvent& event = project->events[0];
    EXPECT_EQ(event.sender, tell);
    EXPECT_EQ(event.eventId, 7);
    EXPECT_EQ(event.eventKind, 3);
    EXPECT_TRUE(event.hasAmount);
    // The amount is the play time divided by 10000: 25000 gives 2.5.
    EXPECT_FLOAT_EQ(event.amount, 2.5f);
    EXPECT_FALSE(event.hasTime);

    // A recommendation not made raises nothing.
    scriptHub->friends->answer = false;
    EXPECT_FALSE(tell->Execute());
    EXPECT_EQ(project->events.size(), 1u);
    // Both attempts reached the service, so the missing second event comes from the refused answer
    // and not from a skipped call.
    EXPECT_EQ(calls, (Calls{"tell a friend", "tell a friend"}));
    hierarchy->Clear();
}

TEST_F(FeaturePackScriptsTest, NoMessageBoxWhileTheSceneFastForwards) {
    const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    const auto box = MakeScript<CountingMessageBoxAction>();
    box->SetHierarchy(hierarchy);
    const auto probe = MakeScript<FinishingProbe>();
    probe->SetHierarchy(hierarchy);
    // The probe has to be in the tree for the fast-forward to reach it; the three actions only
    // need to know the hierarchy.
    hierarchy->GetRoot()->AddChild(probe);
    probe->SetParent(hierarchy->GetRoot());
    // The newsletter and support actions have no guard: they still do their work.
    UseScriptHub();
    const auto newsletter = MakeScript<CFPDisplayNewsletterAction>();
    newsletter->SetHierarchy(hierarchy);
    const auto support = MakeScript<CFPSupportAction>();
    support->SetHierarchy(hierarchy);
    // Starts as false, so the check after the fast-forward also proves that the probe's callback
    // ran.
    bool answer = false;
    // Runs the actions in the middle of the fast-forward, the only time the message box holds
    // back. The lambda refers to local variables, so it must not be called after the test body
    // ends.
    probe->onStop = [&] {
        answer = box->Execute();
        EXPECT_TRUE(newsletter->Execute());
        EXPECT_TRUE(support->Execute());
    };
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_TRUE(answer);
    // Boxes are shown from the message loop, so the queue has to be emptied before their absence
    // proves anything.
    PumpScriptMessages();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(box->closes.empty());
    // The support action was left at its default kind, which makes request 0.
    EXPECT_EQ(calls, (Calls{"newsletter display", "support 0"}));
    hierarchy->Clear();
}

} // namespace
} // namespace Velto::Test
