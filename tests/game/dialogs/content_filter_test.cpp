// The content filters in a scene the project owns, with a game.json written by python3's json
// module and each value read back by jq: the visibility filters' answers as one table (the
// edition, game.json values, the debug setting, a hidden filter, a tree without owner), the
// game-content filter at each enter, the platform filter's load, and the cheat-profile
// filter that follows the active profile at once and is forgotten when it goes.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/content_filter.h"
#include "game/profiles/profile.h"
#include "io/json_manager.h"
#include "support/test_support.h"

#include <functional>

namespace Velto::Test {

// Counts the redraws of its visibility.
class CVisibilityCounter : public CVisibleObject {
public:
    // Only declared here; the class macro below the type supplies the class information.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The class adds no properties of its own, so there is nothing to register and the answer is
    // simply success.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Counts the call and does not pass it on to the base class. A test reads the counter before
    // and after a step to see whether the filter above reached its content.
    void UpdateGfxVisibility() override { ++updates; }
    int updates = 0;
};

// The registered name differs from the C++ name. Objects are made by the registered one, so the
// test has to ask for "CTestVisibilityCounter".
VELTO_RTTI_CLASS(CVisibilityCounter, CVisibleObject, "CTestVisibilityCounter", 0);

namespace {

using Lines = std::vector<std::string>;

// Adds a game.json and a JSON service to the dialog fixture. The helper Filter leaves the widget
// it made in the content member, so a test can check the filter and what lies beneath it together.
class ContentFilterTest : public DialogFixture {
protected:
    void SetUp() override {
        const std::string path = dir.File("game.json");
        ASSERT_EQ(RunTool("python3 -c \"import json,sys; json.dump({'one': '1', 'upper': 'TRUE', 'lower': 'true', "
                          "'boolean': True, 'yes': 'yes', 'empty': ''}, open(sys.argv[1], 'w'))\" '" + path + "'"),
                  0);
        // Confirms what the file holds before any filter reads it, so that a quoting mistake in
        // the command above is not taken for a filter error. A key that is absent reads as "null"
        // in jq.
        for (const auto& [key, value] : {std::pair{"one", "1"}, std::pair{"upper", "TRUE"}, std::pair{"boolean", "true"},
                                         std::pair{"yes", "yes"}, std::pair{"empty", ""}, std::pair{"missing", "null"}})
            ASSERT_EQ(RunTool("test \"$(jq -r '." + std::string(key) + "' '" + path + "')\" = '" + value + "'"), 0) << key;
        json = std::make_shared<CJSONManager>(path, [] { return std::string("en"); });
        // Must be in place before the base SetUp runs, as that is where the services are put to
        // use. Each request gets the same object, the one this fixture holds.
        mini.Creators().json.create = [this](const SServiceContext&) -> std::shared_ptr<IJSONManager> { return json; };
        DialogFixture::SetUp();
    }
    // A filter of the class under the scene with one widget of content.
    template <class T>
    std::shared_ptr<T> Filter(const std::string& className, const std::shared_ptr<CHierarchy>& in = nullptr) {
        // Without a hierarchy given, the filter goes under the fixture's 2D scene, which the
        // project owns. A hierarchy passed in gets it under its root instead, which is how a tree
        // without an owner is tested.
        const std::shared_ptr<CHierarchy> hierarchy = in ? in : scene;
        const auto filter = Add<T>(hierarchy, className, className, in ? in->GetRoot() : scene2D);
        // Replaces the content of an earlier call. A test with several filters therefore sees only
        // the latest one's widget here.
        content = Add<CWidget>(hierarchy, "Content", "CWidget", filter);
        return filter;
    }
    void SetCE(bool on) { ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(on)); }

    TempDir dir;
    std::shared_ptr<CJSONManager> json;
    std::shared_ptr<CWidget> content;
};

TEST_F(ContentFilterTest, EachFilterShowsItsContentOnlyUnderItsCondition) {
    // The filter is described by a function instead of an object, so it is made, and the edition
    // set, only when its row has its turn.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<CVisibleObject>()> make;
        bool shown;
    };
    // Builds the function for one row of the table. The key and the flag are captured by value
    // because they are parameters that are gone by the time the row runs.
    const auto var = [this](const char* key, bool ifTrue) {
        return [this, key, ifTrue]() -> std::shared_ptr<CVisibleObject> {
            const auto filter = Filter<CVarFilter>("CVarFilter");
            filter->varName = key;
            filter->showIfTrue = ifTrue;
            return filter;
        };
    };
    const auto edition = [this](int type, bool ce) {
        return [this, type, ce]() -> std::shared_ptr<CVisibleObject> {
            // The edition is switched when the row runs, before its filter is made. The loop sets
            // it back afterwards.
            SetCE(ce);
            const auto filter = Filter<CContentFilter>("CContentFilter");
            filter->contentType = type;
            return filter;
        };
    };
    // For a variable, the strings "1", "TRUE" and "true" and a JSON true count as set, while
    // "yes", an empty string and a missing key do not. Clearing the flag turns the answer around,
    // so a missing key then shows the content. The last row uses the same debug filter that hides
    // its content in the project's scene, but in a tree without an owner.
    const Case cases[] = {
        {"var \"1\"", var("one", true), true},
        {"var \"TRUE\"", var("upper", true), true},
        {"var \"true\"", var("lower", true), true},
        {"var JSON true", var("boolean", true), true},
        {"var \"yes\"", var("yes", true), false},
        {"var \"\"", var("empty", true), false},
        {"var missing", var("missing", true), false},
        {"cleared, var \"1\"", var("one", false), false},
        {"cleared, var \"TRUE\"", var("upper", false), false},
        {"cleared, var \"yes\"", var("yes", false), true},
        {"cleared, var \"\"", var("empty", false), true},
        {"cleared, var missing", var("missing", false), true},
        {"external links by default, not allowed", [this] { return Filter<CExternalLinksFilter>("CExternalLinksFilter"); },
         false},
        {"external links cleared, not allowed",
         [this]() -> std::shared_ptr<CVisibleObject> {
             const auto filter = Filter<CExternalLinksFilter>("CExternalLinksFilter");
             filter->showIfAllowed = false;
             return filter;
         },
         true},
        {"standard content, standard edition", edition(0, false), true},
        {"standard content, CE", edition(0, true), false},
        {"CE content, CE", edition(1, true), true},
        {"CE content, standard edition", edition(1, false), false},
        {"content type 2, CE", edition(2, true), false},
        {"content type 2, standard edition", edition(2, false), false},
        {"debug filter set", [this] { return Filter<CDebugFilter>("CDebugFilter"); }, false},
        {"debug filter cleared",
         [this]() -> std::shared_ptr<CVisibleObject> {
             const auto filter = Filter<CDebugFilter>("CDebugFilter");
             filter->showIfDebug = false;
             return filter;
         },
         true},
        {"a hidden filter whose condition holds",
         [var]() -> std::shared_ptr<CVisibleObject> {
             // The second pair of parentheses makes the filter at once. Its condition holds, so
             // only the call to Hide can be the reason that nothing shows.
             const auto filter = var("one", true)();
             filter->Hide();
             return filter;
         },
         false},
        {"under a hidden ancestor",
         [this]() -> std::shared_ptr<CVisibleObject> {
             // Built by hand, as Filter would put the filter directly under the scene. Content
             // therefore has to be set here too. With its flag cleared the debug filter would
             // show, so what hides it is the ancestor alone.
             const auto holder = Add<CWidget>(scene, "Holder", "CWidget", scene2D);
             const auto filter = Add<CDebugFilter>(scene, "Debug", "CDebugFilter", holder);
             filter->showIfDebug = false;
             content = Add<CWidget>(scene, "Content", "CWidget", filter);
             holder->Hide();
             return filter;
         },
         false},
        {"without an owner the content shows",
         [this]() -> std::shared_ptr<CVisibleObject> { return Filter<CDebugFilter>("CDebugFilter", Make()); }, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::shared_ptr<CVisibleObject> filter = entry.make();
        ASSERT_TRUE(filter && content);
        EXPECT_EQ(filter->IsVisible(), entry.shown);
        EXPECT_EQ(content->IsVisible(), entry.shown) << "the content asks its filter";
        // Back to the standard edition, so a row that switched to CE does not affect those after
        // it.
        SetCE(false);
    }
}

TEST_F(ContentFilterTest, TheGameContentFilterDecidesAtEachEnter) {
    struct Case {
        const char* name;
        int type;
        bool invert;
        const char* node;
        bool shown;
    };
    // Type 4 matches when no game content is current and type 0 matches the main game; an empty
    // node stands for the main menu. The inverted rows repeat the first two with the opposite
    // answers.
    const Case cases[] = {
        {"no game content, in the main menu", 4, false, "", true},
        {"no game content, in a game", 4, false, "Main game.A", false},
        {"inverted, in the main menu", 4, true, "", false},
        {"inverted, in a game", 4, true, "Main game.A", true},
        {"the main game, in it", 0, false, "Main game.A", true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto filter = Filter<CGameContentFilter>("CGameContentFilter");
        filter->contentType = entry.type;
        filter->invert = entry.invert;
        Enter(entry.node);
        // Entering a node does not make this filter decide, so the test calls its OnEnter itself,
        // after the node and both settings are in place.
        filter->OnEnter();
        EXPECT_EQ(filter->IsVisibleLocal(), entry.shown);
        EXPECT_EQ(content->IsVisible(), entry.shown);
    }
    // Decided at the enter and kept until the next one.
    const auto filter = Filter<CGameContentFilter>("CGameContentFilter");
    filter->contentType = 4;
    Enter("");
    filter->OnEnter();
    Enter("Main game.A");
    // The game has been entered, but the filter has not been told yet, so its answer from the main
    // menu still stands. The next OnEnter changes it.
    EXPECT_TRUE(content->IsVisible());
    filter->OnEnter();
    EXPECT_FALSE(content->IsVisible());
    // Without an owner nothing matches.
    const auto loose = Filter<CGameContentFilter>("CGameContentFilter", Make());
    // Type 4 would match in the main menu of a project. It does not here, so having no owner is
    // not the same as having no game content.
    loose->contentType = 4;
    loose->OnEnter();
    EXPECT_FALSE(loose->IsVisibleLocal());
}

TEST_F(ContentFilterTest, ThePlatformFilterDropsItsChildrenAtLoadWhenSetToRemove) {
    struct Case {
        const char* name;
        bool remove;
        bool editorMode;
        bool secondFlag;
        std::size_t children;
    };
    // The children go when removal is set, except in an inspection tree without the second flag,
    // which keeps them although removal is set.
    const Case cases[] = {
        {"remove", true, false, false, 0},
        {"keep", false, false, false, 2},
        {"remove, inspection tree without the second flag", true, true, false, 2},
        {"remove, inspection tree with the second flag", true, true, true, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The fixture's list keeps the tree alive while the row works with it.
        made.push_back(CreateHierarchy(entry.editorMode, entry.secondFlag));
        const std::shared_ptr<CHierarchy> tree = made.back();
        const auto filter = Add<CPlatformFilter>(tree, "Platform", "CPlatformFilter");
        Add(tree, "First", "CWidget", filter);
        Add(tree, "Second", "CWidget", filter);
        filter->remove = entry.remove;
        // Setting the flag alone drops nothing; the load step does. The children must already be
        // there when it runs.
        filter->OnLoaded();
        EXPECT_EQ(filter->GetChildCount(), entry.children);
    }
}

TEST_F(ContentFilterTest, TheCheatProfileFilterFollowsTheActiveProfileAndIsForgottenWhenItGoes) {
    // The names are separated by a vertical bar, and letter case does not count: the profile
    // "wizard" made below matches "Wizard".
    profiles->SetCheatProfileNames("Wizard|Tester2");
    const auto anna = profiles->CreateProfile("Anna");
    const auto wizard = profiles->CreateProfile("wizard");
    ASSERT_TRUE(anna && wizard);
    profiles->SetActiveProfile(anna);
    // Later counts are compared with this one and not with fixed numbers, as the profiles may have
    // other monitors already.
    const std::size_t monitorsBefore = profiles->GetProfileMonitors().size();

    auto filter = Add<CCheatProfileFilter>(scene, "Cheats", "CCheatProfileFilter", scene2D);
    auto counter = Add<CVisibilityCounter>(scene, "Counter", "CTestVisibilityCounter", filter);
    // Made outside a load, then loaded: one observer all the same.
    filter->OnLoaded();
    EXPECT_TRUE(filter->HasProfileMonitor());
    EXPECT_EQ(profiles->GetProfileMonitors().size(), monitorsBefore + 1);
    EXPECT_FALSE(counter->IsVisible());

    // The switch redraws the content at once, without a new enter.
    const int before = counter->updates;
    profiles->SetActiveProfile(wizard);
    EXPECT_TRUE(IsCheatFlagSet());
    EXPECT_TRUE(counter->IsVisible());
    // Asks for at least one redraw and not for an exact number, so a filter that redraws more than
    // once still passes.
    EXPECT_GT(counter->updates, before);
    profiles->SetActiveProfile(anna);
    EXPECT_FALSE(counter->IsVisible());

    // Gone, the filter is no longer told: a later switch touches nothing of it.
    filter->Destroy();
    EXPECT_FALSE(filter->HasProfileMonitor());
    EXPECT_EQ(profiles->GetProfileMonitors().size(), monitorsBefore);
    const int updatesWhenGone = counter->updates;
    profiles->SetActiveProfile(wizard);
    profiles->SetActiveProfile(anna);
    EXPECT_EQ(counter->updates, updatesWhenGone) << "the destroyed filter redrew its content";
    EXPECT_FALSE(filter->HasProfileMonitor());
    // Once the scene and the test let it go, nothing else holds it, the profiles' monitors
    // least of all.
    scene->Clear();
    // A new scene takes the place of the cleared one in the fixture, so the old tree is not kept
    // alive from there.
    NewScene();
    // Weak pointers do not keep the objects alive. Once the test's own two references are reset,
    // they have expired only if nobody else holds on to the filter or the counter.
    const std::weak_ptr<CCheatProfileFilter> gone = filter;
    const std::weak_ptr<CVisibilityCounter> goneCounter = counter;
    filter.reset();
    counter.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(goneCounter.expired());
    // Switches once more now that the objects are gone: a monitor left behind would be called
    // here, after its filter had been deleted.
    profiles->SetActiveProfile(wizard);
    profiles->SetActiveProfile(anna);
    EXPECT_EQ(profiles->GetProfileMonitors().size(), monitorsBefore);
}

} // namespace
} // namespace Velto::Test
