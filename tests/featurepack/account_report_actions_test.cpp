// The report, login, logout and social actions against this platform's hub (which has none
// of their services) and against a recording hub and reporter: answers, calls in order, and
// the groups they run.
#include "featurepack/scripting/account_actions.h"
#include "featurepack/scripting/report_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_core_access.h"
#include "core/feature_pack.h"
#include "core/kyve_guid.h"
#include "featurepack/featurepack_library.h"
#include "game/achievements/achievement_panels.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"
#include "support/event_reporter_double.h"
#include "support/hierarchy_doubles.h"
#include "support/map_locale.h"
#include "support/null_engine_core.h"
#include "widgets/base_label.h"
#include "widgets/widgets_classes.h"

namespace Velto::Test {
namespace {

using Calls = std::vector<std::string>;

// Answers Login at once, later, or never, as the test says.
class RecordingCredentials final : public ICredentialsService {
public:
    RecordingCredentials(std::int32_t k, Calls& log) : kind(k), calls(log) {}
    std::int32_t GetKind() override { return kind; }
    bool IsLoggedIn() override { return false; }
    // The call is logged before any answer, so "login 1" precedes the group that the answer runs.
    // With answerAtOnce the callback runs inside this call; otherwise it waits in the single
    // pending slot, where a later login would replace it.
    void Login(std::function<void(bool, const std::string&)> callback) override {
        calls.push_back("login " + std::to_string(kind));
        if (answerAtOnce)
            callback(succeed, userName);
        else
            pending = std::move(callback);
    }
    void Logout() override { calls.push_back("logout " + std::to_string(kind)); }
    std::string GetUserName() override { return userName; }
    std::int32_t kind;
    // A reference to the fixture's log, shared by the doubles, so one list shows the order of
    // calls across services, panels and action groups.
    Calls& calls;
    bool answerAtOnce = true;
    bool succeed = true;
    std::string userName = "Ada";
    // Tests call this directly and choose the arguments themselves, so succeed and userName play
    // no part in a late answer.
    std::function<void(bool, const std::string&)> pending;
};

class RecordingSocial final : public ISocialService {
public:
    explicit RecordingSocial(Calls& log) : calls(log) {}
    // The log line records whether the action passed a callback, which it does when it has a panel
    // to mark. The callback runs before Post returns, and accept is independent of result: a post
    // can be accepted and still be answered with an empty id.
    bool Post(const std::string& text, std::function<void(const std::string&)> callback) override {
        calls.push_back("post " + text + (callback ? " (answer wanted)" : ""));
        if (callback)
            callback(result);
        return accept;
    }
    Calls& calls;
    bool accept = true;
    std::string result = "post-id";
};

class RecordingHub final : public IFeaturePack {
public:
    explicit RecordingHub(Calls& log)
        : game(std::make_shared<RecordingCredentials>(1, log)), social(std::make_shared<RecordingCredentials>(2, log)),
          posting(std::make_shared<RecordingSocial>(log)) {}
    // Kinds 1 and 2 exist; any other gives null. The cases with kind 5 and kind 0 use this to fail
    // even with the recording hub installed.
    std::shared_ptr<ICredentialsService> GetCredentialsService(std::int32_t kind) override {
        if (kind == 1)
            return game;
        return kind == 2 ? social : nullptr;
    }
    // Posting is given out for credentials of kind 2 alone, so a logged post also proves that the
    // action asked for the right credentials first.
    std::shared_ptr<ISocialService> GetSocialService(const std::shared_ptr<ICredentialsService>& c) override {
        return c && c->GetKind() == 2 ? posting : nullptr;
    }
    std::shared_ptr<RecordingCredentials> game;
    std::shared_ptr<RecordingCredentials> social;
    std::shared_ptr<RecordingSocial> posting;
};

// Constructing it with the core is all a test does to have reports arrive here. Setting the core's
// eventReporter to null cuts the link again while this object lives on.
class RecordingReporter final : public InstalledEventReporter {
public:
    RecordingReporter(NullEngineCore& core, Calls& log) : InstalledEventReporter(core), calls(log) {}
    void ReportShowAchievementsDialog() override { calls.push_back("showachievementsdialog"); }
    void ReportShowHelpDialog() override { calls.push_back("showhelpdialog"); }
    void ReportOpenStrategyGuide() override { calls.push_back("openstrategyguide"); }
    // PathText makes a null path visible as "(null)", so the expected calls can tell a missing
    // path from an empty one.
    void ReportCustomEvent(const char* name, const char* path, bool session) override {
        calls.push_back(std::string(session ? "session " : "game ") + name + " @" + PathText(path));
    }
    Calls& calls;
};

// A group member that writes its name into the log when it runs.
class LoggingAction final : public CActionLogic {
public:
    bool Execute() override {
        // Cuts the name at its last underscore: "On Success Actions_probe" is logged as "ran On
        // Success Actions". A name without an underscore would be logged whole.
        const std::string name = GetName();
        log->push_back("ran " + name.substr(0, name.rfind('_')));
        return true;
    }
    // Has to be set before the action runs, since Execute uses it unchecked.
    Calls* log = nullptr;
};

// A panel whose posted mark a test can refuse, as for a panel that shows no achievement.
class RecordingPanel final : public CAchievementItemPanel {
public:
    // The attempt is logged even when the answer is false, so a refused mark can be told from one
    // that was never tried.
    bool MarkAchievementPosted() override {
        log->push_back("mark posted");
        return answer;
    }
    Calls* log = nullptr;
    bool answer = true;
};

// Gives a new object its self pointer, a fresh id, a name and a hierarchy, but no parent. The
// caller links it where needed and holds the returned pointer for as long as the object must live.
template <class T>
std::shared_ptr<T> MakeObject(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& name = "") {
    auto object = std::make_shared<T>();
    object->AttachSelf(object, CreateGuid());
    object->SetName(name);
    object->SetHierarchy(hierarchy);
    return object;
}

// Gives each test a core, a hierarchy and an empty call log. The core starts with this platform's
// hub, and a test that wants services which answer calls UseRecordingHub first. The classes are
// registered before InitAllTypes, and the library is created after it.
class AccountReportActionsTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        RegisterWidgetsClasses();
        RegisterGameClasses();
        RegisterFeaturePackClasses();
        ASSERT_TRUE(InitAllTypes());
        library = NewFeaturePackLibrary(&core);
        ASSERT_TRUE(library);
        hierarchy = CreateHierarchy(false, false);
        // Posted keys are remembered outside the action objects, so they would carry over from one
        // test to the next. They are cleared at both ends.
        CFPPostOnceToFacebookAction::ForgetPostedKeys();
    }
    void TearDown() override {
        CFPPostOnceToFacebookAction::ForgetPostedKeys();
        // The hierarchy is cleared while the group members in keep are still alive, and the
        // library goes last, before the core it was given.
        hierarchy->Clear();
        keep.clear();
        library.reset();
    }
    void UseRecordingHub() { core.featurePack = hub; }
    // A member of the action's group that logs "ran <group>".
    void AddGroupMember(const std::shared_ptr<CHierarchyObject>& action, const std::string& group) {
        const auto member = MakeObject<LoggingAction>(hierarchy, group + "_probe");
        member->log = &calls;
        // The link has two sides, and both must be set: the parent's child list and the child's
        // parent pointer. Neither keeps the member alive, which is why it also goes into keep.
        action->AddChild(member);
        member->SetParent(action);
        keep.push_back(member);
    }
    // Adds one logging member for the success group and one for the failure group. They differ in
    // the group name they carry, so the log shows which group ran.
    template <class T>
    std::shared_ptr<T> MakeWithGroups() {
        const auto action = MakeObject<T>(hierarchy);
        AddGroupMember(action, T::kOnSuccessName);
        AddGroupMember(action, T::kOnFailureName);
        return action;
    }

    NullEngineCore core;
    // Declared after the core, so it is destroyed first and the process-wide pointer is given up
    // while the core still exists.
    ScopedEngineCore scoped{&core};
    std::shared_ptr<FeaturePackObjectsLibrary> library;
    std::shared_ptr<CHierarchy> hierarchy;
    Calls calls;
    // Children are not owned by their parents.
    std::vector<std::shared_ptr<CHierarchyObject>> keep;
    // Declared after calls, because the hub's services take a reference to that log when they are
    // built.
    std::shared_ptr<RecordingHub> hub = std::make_shared<RecordingHub>(calls);
};

// One action with its expected answer and log under each of the two hubs. The run function keeps
// its action alive, so the same object is used for both rounds.
struct ActionCase {
    const char* name;
    std::function<bool()> run;
    bool withPlatformHub;
    Calls platformCalls;
    bool withRecordingHub;
    Calls recordingCalls;
};

TEST_F(AccountReportActionsTest, EveryActionAnswersForItsServiceAndReporter) {
    RecordingReporter reporter(core, calls);
    // An empty dictionary is enough here: the cross-promotion report needs a locale system to be
    // present, and its case expects true.
    core.locale = std::make_shared<MapLocale>();
    const auto room = MakeObject<CHierarchyObject>(hierarchy, "Hall");
    auto chest = MakeObject<CHierarchyObject>(hierarchy, "Chest");
    // Linking chest under room is what produces the path Hall.Chest in the expected reports.
    room->AddChild(chest);
    chest->SetParent(room);
    // The returned function owns the action but not the reported object. The check on a dead
    // object below depends on this, since resetting chest has to end the object's life.
    auto custom = [&](const std::string& name, const std::shared_ptr<CHierarchyObject>& object, bool session) {
        const auto action = MakeObject<CFPReportCustomEventAction>(hierarchy);
        action->eventName = name;
        action->object = object;
        action->sessionEvent = session;
        return [action] { return action->Execute(); };
    };
    auto run = [&](auto action) { return [action] { return action->Execute(); }; };
    auto login = [&](std::int32_t kind) {
        const auto action = MakeWithGroups<CFPServiceLoginAction>();
        action->service = kind;
        return [action] { return action->Execute(); };
    };
    auto logout = [&](std::int32_t kind) {
        const auto action = MakeObject<CFPServiceLogoutAction>(hierarchy);
        action->service = kind;
        return [action] { return action->Execute(); };
    };
    const auto postOnce = MakeObject<CFPPostOnceToFacebookAction>(hierarchy);
    postOnce->key = "first";
    postOnce->message = "Hi";
    // This post has both groups but no panel, so it asks for no answer and neither group runs. The
    // expected log is just "post Hello", even with the recording hub.
    const auto post = MakeWithGroups<CFPPostToFacebookAction>();
    post->message = "Hello";
    const Calls failed = {"ran On Failure Actions"};
    // The reports expect the same result under both hubs because they go to the reporter. Login,
    // logout and the posts depend on the hub. Of these, only a failed login runs a group on this
    // platform: "ran On Failure Actions" is logged and the answer is false.
    const std::vector<ActionCase> cases = {
        {"achievements dialog", run(MakeObject<CFPReportShowAchievementsDialogAction>(hierarchy)), true,
         {"showachievementsdialog"}, true, {"showachievementsdialog"}},
        {"help dialog", run(MakeObject<CFPReportShowHelpDialogAction>(hierarchy)), true, {"showhelpdialog"}, true,
         {"showhelpdialog"}},
        {"strategy guide", run(MakeObject<CFPReportOpenStrategyGuideAction>(hierarchy)), true, {"openstrategyguide"},
         true, {"openstrategyguide"}},
        {"custom game event", custom("chest_opened", chest, false), true, {"game chest_opened @Hall.Chest"}, true,
         {"game chest_opened @Hall.Chest"}},
        {"custom session event", custom("chest_opened", chest, true), true, {"session chest_opened @Hall.Chest"},
         true, {"session chest_opened @Hall.Chest"}},
        {"custom, empty name, no object", custom("", nullptr, false), true, {"game  @(null)"}, true,
         {"game  @(null)"}},
        {"cross-promotion report", run(MakeObject<CFPK4ReportAction>(hierarchy)), true, {}, true, {}},
        {"native achievement dialog", run(MakeObject<CFPShowNativeAchievementDialogAction>(hierarchy)), false, {},
         false, {}},
        {"login, kind 1", login(1), false, failed, true, {"login 1", "ran On Success Actions"}},
        {"login, unknown kind", login(5), false, failed, false, failed},
        {"logout, kind 2", logout(2), false, {}, true, {"logout 2"}},
        {"logout, kind 0", logout(0), false, {}, false, {}},
        {"post without a panel", run(post), false, {}, true, {"post Hello"}},
        {"post once", run(postOnce), false, {}, true, {"post Hi"}},
    };
    // The platform round has to come first, because nothing takes the recording hub out again. The
    // order also tests the post-once action: its failed first run must not use up the key, or the
    // second round would not log "post Hi".
    for (const bool recording : {false, true}) {
        if (recording)
            UseRecordingHub();
        for (const ActionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (recording ? " (recording hub)" : " (this platform's hub)"));
            calls.clear();
            EXPECT_EQ(c.run(), recording ? c.withRecordingHub : c.withPlatformHub);
            EXPECT_EQ(calls, recording ? c.recordingCalls : c.platformCalls);
        }
    }
    // A dead object is reported without a path.
    const auto gone = custom("late", chest, false);
    room->RemoveChild(chest);
    chest.reset();
    calls.clear();
    EXPECT_TRUE(gone());
    EXPECT_EQ(calls, (Calls{"game late @(null)"}));

    // Without a locale system the cross-promotion report fails; without a reporter every
    // report still answers true and sends nothing.
    core.locale = nullptr;
    EXPECT_FALSE(MakeObject<CFPK4ReportAction>(hierarchy)->Execute());
    // The reporter object still exists and would log whatever reached it, so the empty log below
    // means that no report was sent.
    core.eventReporter = nullptr;
    calls.clear();
    EXPECT_TRUE(MakeObject<CFPReportShowHelpDialogAction>(hierarchy)->Execute());
    EXPECT_TRUE(MakeObject<CFPReportShowAchievementsDialogAction>(hierarchy)->Execute());
    EXPECT_TRUE(MakeObject<CFPReportOpenStrategyGuideAction>(hierarchy)->Execute());
    EXPECT_TRUE(custom("silent", chest, true)());
    EXPECT_TRUE(calls.empty());
}

TEST_F(AccountReportActionsTest, ALoginWaitsForItsAnswerAndShowsTheNameAsItIs) {
    UseRecordingHub();
    // The name equals a dictionary key: the label must still show the name.
    core.locale = std::make_shared<MapLocale>(std::map<std::string, std::string>{{"Ada", "translated"}});
    const auto label = MakeObject<CBaseLabel>(hierarchy, "Username");
    label->SetPlainText("not signed in");
    // The label and both groups are observed together: the label shows what the answer carried,
    // the log shows which group it ran.
    const auto login = MakeWithGroups<CFPServiceLoginAction>();
    login->service = 1;
    login->usernameLabel = label;

    // Answered inside Login: the group has run when Execute returns, and it can run again.
    EXPECT_TRUE(login->Execute());
    EXPECT_EQ(calls, (Calls{"login 1", "ran On Success Actions"}));
    EXPECT_EQ(label->GetText(), "Ada");
    EXPECT_EQ(label->ResolveText(), "Ada");
    EXPECT_FALSE(login->IsLoginPending());

    // Answered later: a second run meanwhile is refused and runs nothing.
    calls.clear();
    hub->game->answerAtOnce = false;
    hub->game->succeed = false;
    label->SetPlainText("not signed in");
    EXPECT_TRUE(login->Execute());
    // The first run has returned true with its answer still open, so this one is refused. The log
    // holds a single "login 1", which shows that the service was not asked twice.
    EXPECT_FALSE(login->Execute());
    EXPECT_EQ(calls, (Calls{"login 1"}));
    // The failure carries a name of its own. If the action copied names without looking at the
    // result, the label would read "Mallory".
    hub->game->pending(false, "Mallory");
    EXPECT_EQ(calls, (Calls{"login 1", "ran On Failure Actions"}));
    EXPECT_EQ(label->GetText(), "not signed in") << "a failure leaves the label alone";

    // A label that is not a label, or none: the success group still runs.
    calls.clear();
    hub->game->answerAtOnce = true;
    hub->game->succeed = true;
    login->usernameLabel = MakeObject<CHierarchyObject>(hierarchy, "Plain");
    EXPECT_TRUE(login->Execute());
    EXPECT_EQ(calls, (Calls{"login 1", "ran On Success Actions"}));

    // An answer after the action is gone does nothing.
    hub->game->answerAtOnce = false;
    auto orphan = MakeObject<CFPServiceLoginAction>(hierarchy);
    orphan->service = 1;
    EXPECT_TRUE(orphan->Execute());
    // The hub still holds the callback after the action is released. Calling it must not reach
    // into the freed action.
    orphan.reset();
    calls.clear();
    hub->game->pending(true, "Ada");
    EXPECT_TRUE(calls.empty());
}

TEST_F(AccountReportActionsTest, PostsCarryTheResolvedTextWithTheNameAtEveryPlace) {
    UseRecordingHub();
    // Known keys give their text and true; an unknown key is copied to the output with false.
    // Plain messages such as "Hi" therefore pass through unchanged.
    core.resolveText = [](const std::string& key, std::string& out) {
        const std::map<std::string, std::string> texts = {
            {"json:BRAG", "[Username] found the key! Well done, [Username]."}, {"T_PLAIN", "A plain text"}};
        const auto found = texts.find(key);
        out = found != texts.end() ? found->second : key;
        return found != texts.end();
    };
    // The placeholder occurs twice in this text, so replacing just the first would fail here.
    EXPECT_EQ(BuildSocialPostText("json:BRAG", "Ada"), "Ada found the key! Well done, Ada.");
    EXPECT_EQ(BuildSocialPostText("T_PLAIN", "Ada"), "A plain text");
    EXPECT_EQ(BuildSocialPostText("", "Ada"), "");

    // Post-once: one post per key, keys independent, a refused post is tried again.
    auto once = [&](const std::string& key) {
        const auto action = MakeObject<CFPPostOnceToFacebookAction>(hierarchy);
        action->key = key;
        action->message = "json:BRAG";
        return action;
    };
    // A repeated key answers true without posting, so the return value alone does not tell whether
    // a post went out. The log at the end does.
    EXPECT_TRUE(once("key")->Execute());
    EXPECT_TRUE(once("key")->Execute());
    EXPECT_TRUE(once("other")->Execute());
    hub->posting->accept = false;
    EXPECT_FALSE(once("refused")->Execute());
    hub->posting->accept = true;
    EXPECT_TRUE(once("refused")->Execute());
    EXPECT_TRUE(once("refused")->Execute());
    const std::string brag = "post Ada found the key! Well done, Ada.";
    // Six runs make four posts: "key" once, "other" once, and "refused" twice. The refused attempt
    // is logged but leaves its key free; the accepted one uses it up, and the last run is skipped.
    EXPECT_EQ(calls, (Calls{brag, brag, brag, brag}));
}

TEST_F(AccountReportActionsTest, APostAnswerMarksThePanelAndRunsItsGroup) {
    UseRecordingHub();
    const auto panel = MakeObject<RecordingPanel>(hierarchy, "Panel");
    panel->log = &calls;
    const auto post = MakeWithGroups<CFPPostToFacebookAction>();
    post->message = "Hi [Username]";
    // Setting a panel is what makes the action ask for an answer, hence "(answer wanted)" in the
    // expected log.
    post->achievement = panel;
    struct Case {
        const char* name;
        std::string result;
        bool panelAnswer;
        Calls expected;
    };
    const std::string wanted = "post Hi Ada (answer wanted)";
    // Success needs both a non-empty id and a panel that accepts the mark. With an empty id the
    // panel is not asked at all, so "mark posted" is missing from the last case.
    for (const Case& c : {Case{"success", "id-1", true, {wanted, "mark posted", "ran On Success Actions"}},
                          Case{"panel shows nothing", "id-2", false, {wanted, "mark posted", "ran On Failure Actions"}},
                          Case{"cancelled", "", true, {wanted, "ran On Failure Actions"}}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        hub->posting->result = c.result;
        panel->answer = c.panelAnswer;
        // Execute answers true in all three cases, including those that run the failure group. Its
        // result tells whether the post was accepted, not how it was answered.
        EXPECT_TRUE(post->Execute());
        EXPECT_EQ(calls, c.expected);
    }
    // A real panel without an achievement refuses the mark: the failure group runs.
    const auto empty = MakeObject<CAchievementItemPanel>(hierarchy, "Empty");
    post->achievement = empty;
    hub->posting->result = "id-3";
    calls.clear();
    EXPECT_TRUE(post->Execute());
    EXPECT_EQ(calls, (Calls{wanted, "ran On Failure Actions"}));
}

// While the scene fast-forwards its animations, login, logout and both posts do nothing and
// answer true; a pending location switch does not stop them.
TEST_F(AccountReportActionsTest, AFastForwardSkipsLoginLogoutAndPostsAndASwitchDoesNot) {
    UseRecordingHub();
    const auto owner = std::make_shared<FakeHierarchyOwner>();
    hierarchy->SetOwner(owner);
    const auto login = MakeObject<CFPServiceLoginAction>(hierarchy);
    login->service = 1;
    const auto logout = MakeObject<CFPServiceLogoutAction>(hierarchy);
    logout->service = 2;
    const auto post = MakeObject<CFPPostToFacebookAction>(hierarchy);
    post->message = "Hello";
    const auto postOnce = MakeObject<CFPPostOnceToFacebookAction>(hierarchy);
    postOnce->key = "guarded";
    postOnce->message = "Hi";
    // The order of this list is also the order of the four log lines expected at the end.
    const std::vector<std::shared_ptr<CActionLogic>> actions = {login, logout, post, postOnce};
    const auto runAll = [&] {
        for (const auto& action : actions)
            EXPECT_TRUE(action->Execute()) << action->GetClassName();
    };

    const auto probe = MakeObject<FinishingProbe>(hierarchy, "Animating");
    hierarchy->GetRoot()->AddChild(probe);
    probe->SetParent(hierarchy->GetRoot());
    // Runs in the middle of FinishAllAnimations, the one moment when the hierarchy reports that it
    // is finishing. The four actions have to be executed from here to meet that state.
    probe->onStop = [&] {
        EXPECT_TRUE(hierarchy->IsFinishingAnimations());
        runAll();
    };
    hierarchy->FinishAllAnimations(nullptr);
    EXPECT_EQ(calls, Calls{});
    // Without this check, an empty log could simply mean that the probe was never stopped and the
    // actions never ran.
    EXPECT_FALSE(probe->animating) << "the fast-forward ran";

    // Outside it, with a switch pending, each reaches its service; the key of the post once is
    // still unused.
    owner->switchPending = true;
    runAll();
    // "post Hi" appears although the same action already ran and answered true during the
    // fast-forward. The skipped run must therefore not have recorded the key "guarded".
    EXPECT_EQ(calls, (Calls{"login 1", "logout 2", "post Hello", "post Hi"}));
    // The probe and the locals its callback refers to end with this test, before TearDown clears
    // the hierarchy, so it is unlinked here.
    hierarchy->GetRoot()->RemoveChild(probe);
}

} // namespace
} // namespace Velto::Test
