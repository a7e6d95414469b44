/*
 * Builds a complete project as XML text, loads it through the start fixture and lets a test drive
 * scene switches step by step. SwitchProject's constructor registers the test classes and writes
 * the files; Start() then loads the project, takes the preload over and shows the first scene.
 * After that Activate() marks a switcher in the current scene and Updates() advances time until
 * the switch has run. Node numbers tie the texts together, since switcher targets and the loader's
 * content are identifiers made by NodeGuid(). Probes, a run counter, an event container and a log
 * sink record what happened for the test to check.
 */
#pragma once
// The switching project: the start fixture's services (a real profile manager under a temp
// XDG_DATA_HOME, the preload's task as the test asks) over a project of its own.
//
// project (start-up: A unless the test says)
//   Menu (main menu)                     menu: Probe
//   Main game (content 0)
//     A (location)                       ToB, NoFadeToB (NoFade), Exit (exit), ToExtras, ToCut1 (NoFade)
//     B (location, Force No Back)        ToA, Back (back)
//     HUD                                HUDScene { FadeOut, FadeIn } (0.15 s each)
//     Cut1, Cut2 (cut scenes)            Next (to the other), an activator that marks Next on entry
//     E (extras, can enter from game)    Back (back)
//   Bonus (content 2)
//     X (location)
//   Loader (loading cut scene, job 0 on Main game)   Bar (progress bar), Leave (to Menu)
//   Saver (loading cut scene, job 1)
//   Odd (loading cut scene, job 2)
//   Achievements
// Every scene holds a probe counting its enters, leaves, updates and activations.
#include "core/log.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_peers.h"
#include "game/zoom/hierarchy_switcher.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "io/file_path.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/scripting_classes.h"
#include "support/project_start_fixture.h"
#include "widgets/widgets_classes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {

// Counts what its hierarchy does to it. "CTestSwitchProbe".
class CTestSwitchProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // No field is registered: the counters are read directly in C++ and never come from a scene
    // file.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    void OnEnter() override {
        CHierarchyObject::OnEnter();
        ++entered;
    }
    void OnLeave() override {
        CHierarchyObject::OnLeave();
        ++left;
    }
    void Update(float seconds) override {
        CHierarchyObject::Update(seconds);
        ++updates;
    }
    void OnActivate() override {
        CHierarchyObject::OnActivate();
        ++activated;
    }
    // The counts belong to one probe object. A newly created probe starts at 0 again, so counts
    // taken before and after a switch compare only if the scene kept its object.
    int entered = 0;
    int left = 0;
    int updates = 0;
    int activated = 0;
};
// The quoted name is the one the scene texts write as CLASSNAME; the two must stay identical for
// the loader to create this class.
VELTO_RTTI_CLASS_INLINE(CTestSwitchProbe, CHierarchyObject, "CTestSwitchProbe", 0);

// A hierarchy switcher whose exit, back and fresh-start flags the data sets, as the
// specialised switchers do. "CTestSwitcher".
class CTestSwitcher : public CHierarchySwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CTestSwitcher;
        // The three flags are members inherited from the switcher, reached through their offsets
        // in this class. A scene sets one by the name given here, as {"Test Exit", "1"} does for
        // the switcher Exit.
        classInfo->AddField(CreateBoolField("", "Test Exit", VELTO_FIELD_OFFSET(C, exitGame_)));
        classInfo->AddField(CreateBoolField("", "Test Back", VELTO_FIELD_OFFSET(C, backSwitcher_)));
        classInfo->AddField(CreateBoolField("", "Test Fresh", VELTO_FIELD_OFFSET(C, forceNewGame_)));
        return true;
    }
};
VELTO_RTTI_CLASS_INLINE(CTestSwitcher, CHierarchySwitcher, "CTestSwitcher", 0);

// Marks the switcher at its path "Active" when its scene is entered, as a cut scene's
// ending does. "CTestActivator".
class CTestActivator : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // Only the path is stored at load. It is resolved on entry, so the activator may stand
        // before or after its switcher in the file.
        classInfo->AddField(CreateStringField("", "Switcher", VELTO_FIELD_OFFSET(CTestActivator, switcher_)));
        return true;
    }
    void OnEnter() override {
        CHierarchyObject::OnEnter();
        // Each lookup guards the next: without an owning hierarchy, an object at the path or an
        // "Active" property, entry goes on and nothing is marked.
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            if (const std::shared_ptr<CHierarchyObject> switcher = hierarchy->FindObjectByPath(switcher_))
                if (const std::shared_ptr<IProperty> active = switcher->FindProperty("Active", ""))
                    active->SetBool(true);
    }

private:
    std::string switcher_;
};
VELTO_RTTI_CLASS_INLINE(CTestActivator, CHierarchyObject, "CTestActivator", 0);

// Counts its runs. "CTestCountAction".
class CTestCountAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // One counter for every instance in the process, returned by reference so that SwitchProject
    // can set it back to 0.
    static int& Runs() {
        static int runs = 0;
        return runs;
    }
    bool Execute() override {
        ++Runs();
        return true;
    }
};
VELTO_RTTI_CLASS_INLINE(CTestCountAction, CActionLogic, "CTestCountAction", 0);

// Keeps the node events ("8/2") the store hands it.
class NodeEventContainer : public IAchievementContainerPeer {
public:
    // Only events with id 8 are kept, in order of arrival. An event of kind 1 whose argument is
    // named A becomes "8/1 A", and one without an argument ends in "-". Other events are still
    // answered as finished.
    std::int32_t HandleEvent(const AchievementEvent& event) override {
        if (event.eventId == 8)
            events.push_back(std::to_string(event.eventId) + "/" + std::to_string(event.eventKind) + " " +
                             (event.argument ? event.argument->GetName() : std::string("-")));
        return kAchievementEventFinished;
    }
    // The remaining operations do nothing, so the recorded list changes only through
    // HandleEvent().
    void PublishCompletion() override {}
    void ResetUnfinished() override {}
    void ApplyGlobalCompletion() override {}
    std::vector<std::string> events;
};

// Warnings of the engine's log for one scope.
class SwitchWarnings {
public:
    // The sink captures this object's address, so the object has to stay in place until its
    // destructor runs. While it lives, messages go to this sink instead of the previous one.
    SwitchWarnings() {
        previous_ = SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
            if (level >= LogWarning)
                warnings.push_back(message);
        });
    }
    // Puts back the sink found at construction. Nested scopes therefore have to end in reverse
    // order, as local variables do.
    ~SwitchWarnings() { SetLogSink(previous_); }
    // Matches any part of a warning's text, so a test can look for a name without spelling out the
    // whole message.
    bool Has(const std::string& part) const {
        for (const std::string& warning : warnings)
            if (warning.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> warnings;

private:
    LogSink previous_;
};

namespace switch_fixture {

// Only the last part varies: NodeGuid(4) is A's identifier, 7:1 followed by eight zeros and 4.
inline std::string NodeGuid(int n) { return "7:1:0:0:0:0:0:0:0:0:" + std::to_string(n); }

// An aggregate filled by position: name, class, properties, children. The brace lists below depend
// on this order.
struct SObject {
    std::string name;
    std::string className;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<SObject> children;
};

// Numbers are given in tree order, the parent before its children, through the shared counter. In
// the loader scene the root gets 1, Scene 2, Probe 3, Leave 4 and Bar 5. Names and values are
// written as they are, so they must already be valid XML text.
inline void AppendObject(std::string& text, const SObject& object, int space, int& next) {
    text += "<OBJECT NAME=\"" + object.name + "\" CLASSNAME=\"" + object.className + "\" GUID=\"7:5:" +
            std::to_string(space) + ":0:0:0:0:0:0:0:" + std::to_string(next++) + "\">\n";
    // An object without properties gets no SCHEMA element at all.
    if (!object.properties.empty()) {
        text += "<SCHEMA>\n";
        for (const auto& [name, value] : object.properties)
            text += "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>\n";
        text += "</SCHEMA>\n";
    }
    for (const SObject& child : object.children)
        AppendObject(text, child, space, next);
    text += "</OBJECT>\n";
}

// Numbering restarts at 1 in each file, so the space number is what keeps objects of different
// scenes apart. The calls below use the number of the node that owns the file.
inline std::string SceneText(const SObject& root, int space) {
    std::string text = "<HIERARCHY>\n";
    int next = 1;
    AppendObject(text, root, space, next);
    return text + "</HIERARCHY>\n";
}

// A target of 0 means none, and no "Target" is written, as for the exit and back switchers. Any
// other number becomes that node's identifier, so Switcher("ToB", 5) points at B.
inline SObject Switcher(const std::string& name, int target, std::vector<std::pair<std::string, std::string>> extra = {}) {
    SObject object{name, "CTestSwitcher", std::move(extra), {}};
    if (target != 0)
        object.properties.emplace_back("Target", NodeGuid(target));
    return object;
}

// The forced time of 0.15 lies between one and two default steps of Updates(), 0.1 and 0.2.
inline SObject Fader(const std::string& name, int direction) {
    return {name,
            "CFaderScenario",
            {{"Direction", std::to_string(direction)}, {"Force scenario time", "1"}, {"Forced scenario time", "0.15"}},
            {}};
}

// A root holding a 2D scene with a probe and the given objects.
inline std::string Scene(const std::string& name, int space, std::vector<SObject> objects) {
    SObject scene{"Scene", "CBaseScene2D", {}, {}};
    // The probe goes in ahead of the given objects, which fixes its path as "Scene.Probe", the one
    // Probe() looks up, and makes the first given object number 4.
    scene.children.push_back({"Probe", "CTestSwitchProbe", {}, {}});
    for (SObject& object : objects)
        scene.children.push_back(std::move(object));
    return SceneText({name, "CHierarchyRoot", {}, {scene}}, space);
}

// A null file name leaves "Filename" out. The inner text lands after the schema but inside the
// object, which is how the loader receives its completion child.
inline std::string Node(int guid, const char* name, const char* className, const char* fileName,
                        std::vector<std::pair<std::string, std::string>> extra = {}, const std::string& inner = {}) {
    std::string text = "<OBJECT NAME=\"" + std::string(name) + "\" CLASSNAME=\"" + className + "\" GUID=\"" +
                       NodeGuid(guid) + "\">\n<SCHEMA>\n";
    if (fileName != nullptr)
        text += "<PROPERTY NAME=\"Filename\">" + std::string(fileName) + "</PROPERTY>\n";
    for (const auto& [key, value] : extra)
        text += "<PROPERTY NAME=\"" + key + "\">" + value + "</PROPERTY>\n";
    return text + "</SCHEMA>\n" + inner + "</OBJECT>\n";
}

// Nodes: 2 Menu, 3 Main game, 4 A, 5 B, 6 HUD, 7 Cut1, 8 Cut2, 9 E, 10 Bonus, 11 X,
// 12 Loader, 13 Saver, 14 Odd, 15 Achievements.
inline std::string ProjectText() {
    // The second-to-last part is 1 here and 0 in NodeGuid(), so these two identifiers cannot
    // collide with a node's. The action below the object makes the completion countable through
    // Runs().
    const std::string completed =
        "<OBJECT NAME=\"OnJobCompleted\" CLASSNAME=\"CHierarchyObject\" GUID=\"7:1:0:0:0:0:0:0:0:1:1\">\n"
        "<OBJECT NAME=\"Count\" CLASSNAME=\"CTestCountAction\" GUID=\"7:1:0:0:0:0:0:0:0:1:2\"/>\n</OBJECT>\n";
    // The two contents are written out by hand because their elements must stay open around their
    // children: 4 to 9 in Main game, 11 in Bonus. The loader's "Progress bar" names object 5 of
    // space 12, so it depends on the order of objects in loader.kyvemap.
    return "<HIERARCHY>\n<OBJECT NAME=\"project\" CLASSNAME=\"CProject\" GUID=\"" + NodeGuid(1) +
           "\">\n<SCHEMA>\n<PROPERTY NAME=\"Game name\">Switch</PROPERTY>\n</SCHEMA>\n" +
           Node(2, "Menu", "CProject_Hierarchy", "menu.kyvemap", {{"Is Main Menu", "1"}}) +
           "<OBJECT NAME=\"Main game\" CLASSNAME=\"CProject_GameContent\" GUID=\"" + NodeGuid(3) +
           "\">\n<SCHEMA>\n<PROPERTY NAME=\"Content Type\">0</PROPERTY>\n</SCHEMA>\n" +
           Node(4, "A", "CProject_Location", "a.kyvemap") +
           Node(5, "B", "CProject_Location", "b.kyvemap", {{"Force No Back", "1"}}) +
           Node(6, "HUD", "CProject_HUD", "hud.kyvemap") + Node(7, "Cut1", "CProject_CutScene", "cut1.kyvemap") +
           Node(8, "Cut2", "CProject_CutScene", "cut2.kyvemap") +
           Node(9, "E", "CProject_Extras", "extras.kyvemap", {{"Can enter from game", "1"}}) + "</OBJECT>\n" +
           "<OBJECT NAME=\"Bonus\" CLASSNAME=\"CProject_GameContent\" GUID=\"" + NodeGuid(10) +
           "\">\n<SCHEMA>\n<PROPERTY NAME=\"Content Type\">2</PROPERTY>\n</SCHEMA>\n" +
           Node(11, "X", "CProject_Location", "x.kyvemap") + "</OBJECT>\n" +
           Node(12, "Loader", "CProject_CutSceneWorkingThread", "loader.kyvemap",
                {{"Content", NodeGuid(3)}, {"Progress bar", "7:5:12:0:0:0:0:0:0:0:5"}}, completed) +
           Node(13, "Saver", "CProject_CutSceneWorkingThread", "saver.kyvemap", {{"Job Type", "1"}}) +
           Node(14, "Odd", "CProject_CutSceneWorkingThread", "odd.kyvemap", {{"Job Type", "2"}}) +
           Node(15, "Achievements", "CProject_Achievements", "achievements.kyvemap") + "</OBJECT>\n</HIERARCHY>\n";
}

} // namespace switch_fixture

// Owns the start fixture and the project loaded from it. Constructing it only prepares types and
// files; the helpers that act on the project need a successful Start() first.
class SwitchProject {
public:
    explicit SwitchProject(EPreloadTask task = EPreloadTask::Thread) : start_(task) {
        RegisterScriptingClasses();
        RegisterWidgetsClasses();
        // The type information of each test class is requested before InitAllTypes(), and all of
        // it before any file naming these classes is loaded.
        CTestSwitchProbe::StaticClassInfo();
        CTestSwitcher::StaticClassInfo();
        CTestActivator::StaticClassInfo();
        CTestCountAction::StaticClassInfo();
        EXPECT_TRUE(InitAllTypes());
        // The counter is static and keeps its value from an earlier test in the same process.
        CTestCountAction::Runs() = 0;
        using namespace switch_fixture;
        // Written under the name the start fixture uses for its own project file, so its Load()
        // reads this project.
        Put(StartProject::kProjectFile, ProjectText());
        Put("menu.kyvemap", Scene("menu", 2, {}));
        // Targets are node numbers: 5 is B, 9 is E, 7 is Cut1 and 2 is Menu. Exit has no target
        // and works through its flag alone.
        Put("a.kyvemap", Scene("a", 4,
                               {Switcher("ToB", 5), Switcher("NoFadeToB", 5, {{"NoFade", "1"}}),
                                Switcher("Exit", 0, {{"Test Exit", "1"}}), Switcher("ToExtras", 9),
                                Switcher("ToCut1", 7, {{"NoFade", "1"}}), Switcher("ToMenu", 2)}));
        Put("b.kyvemap", Scene("b", 5, {Switcher("ToA", 4), Switcher("Back", 0, {{"Test Back", "1"}})}));
        // Built with SceneText() and not Scene(), so it holds no probe and its 2D scene is called
        // HUDScene. The faders are found as HUDScene.FadeOut and HUDScene.FadeIn.
        Put("hud.kyvemap",
            SceneText({"hud", "CHierarchyRoot", {}, {{"HUDScene", "CBaseScene2D", {}, {Fader("FadeOut", 1), Fader("FadeIn", 0)}}}},
                      6));
        // Each tuple is file, space and target: {"cut1", 7, 8} writes cut1.kyvemap with objects in
        // space 7 and a Next that leads to node 8, Cut2. The second tuple leads back, which closes
        // the loop.
        for (const auto& [file, space, other] : {std::tuple{"cut1", 7, 8}, std::tuple{"cut2", 8, 7}})
            Put(std::string(file) + ".kyvemap",
                Scene(file, space, {Switcher("Next", other), {"Activate", "CTestActivator", {{"Switcher", "Scene.Next"}}, {}}}));
        Put("extras.kyvemap", Scene("extras", 9, {Switcher("Back", 0, {{"Test Back", "1"}})}));
        Put("x.kyvemap", Scene("x", 11, {}));
        // Leave has to stay before Bar. Swapped, Bar would become object 4 and the identifier in
        // the project text would name the switcher instead.
        Put("loader.kyvemap", Scene("loader", 12, {Switcher("Leave", 2), {"Bar", "CBaseProgressBar", {}, {}}}));
        Put("saver.kyvemap", Scene("saver", 13, {}));
        Put("odd.kyvemap", Scene("odd", 14, {}));
        Put("achievements.kyvemap", Scene("achievements", 15, {}));
    }
    // The body runs before any member is destroyed, so start_ is still there during the shutdown.
    // A test that shuts the project down itself sets shutDown to keep this from doing it again; a
    // project that was never loaded is skipped.
    ~SwitchProject() {
        if (project && !shutDown)
            project->Shutdown(false);
    }

    void Put(const std::string& file, const std::string& text) {
        start_.Mini().Folder().Put(std::string(MiniProject::kRoot) + "/" + file, text);
    }

    // Loads and starts the project at the node ("" for the main menu) and takes the preload
    // over; the active profile "Ann" saves as "Save_01".
    std::shared_ptr<CProject> Start(const std::string& startup = "Main game.A") {
        // The node becomes the start-up node at load. A failed load returns null before anything
        // is started, so tests check the result.
        project = start_.Load(startup.empty() ? "Menu" : startup);
        if (!project)
            return nullptr;
        // The mini core has no configuration: "USE_SAVE" as the game's settings give it.
        project->SetSavingDisabled(false);
        // Without an engine core the profile manager stays null, and the path helpers below then
        // work from an empty folder.
        IKyve* core = GetEngineCore();
        profiles = core != nullptr ? core->GetProfileManager() : nullptr;
        project->Start();
        // Created only when no profile is active yet, and before the first scene is shown, so that
        // scene already runs with a profile.
        if (profiles && !profiles->GetActiveProfile())
            profiles->CreateProfile("Ann");
        project->WaitForPreload();
        if (const std::shared_ptr<CProject_Achievements> store = project->GetAchievements()) {
            // Attached after the preload has been taken over but before ShowFirstScene(), so the
            // events of entering the first scene are recorded too.
            container = std::make_shared<NodeEventContainer>();
            store->SetContainer(container);
        }
        project->ShowFirstScene();
        return project;
    }

    std::shared_ptr<CHierarchyObject> Node(const std::string& path) const { return start_.Node(path); }
    std::shared_ptr<CProject_GameContent> MainGame() const {
        return DynamicCast<CProject_GameContent>(Node("Main game"));
    }
    // The object at the path in the scene now shown.
    std::shared_ptr<CHierarchyObject> InScene(const std::string& path) const {
        // Looks in whatever scene is current at the call, so the same path can give another object
        // after a switch. Before a start or without a scene the result is null.
        const std::shared_ptr<CHierarchy> scene = project ? project->GetCurrentScene() : nullptr;
        return scene ? scene->FindObjectByPath(path) : nullptr;
    }
    // The pointer does not own the probe and is valid only as long as the scene keeps it. It is
    // null when no scene is shown or the path holds another class.
    CTestSwitchProbe* Probe() const { return dynamic_cast<CTestSwitchProbe*>(InScene("Scene.Probe").get()); }
    // Gives "-" both without a project and without a current node.
    std::string CurrentName() const {
        return project && project->GetCurrentNode() ? project->GetCurrentNode()->GetName() : std::string("-");
    }
    // "Active" written through the property, as the switcher's own click does.
    void Activate(const std::string& switcher) const {
        // The prefix is added here, so callers pass "ToB" and not "Scene.ToB".
        const std::shared_ptr<CHierarchyObject> object = InScene("Scene." + switcher);
        // A failed assertion leaves only this function; the calling test goes on with its next
        // statement.
        ASSERT_TRUE(object) << switcher;
        ASSERT_TRUE(object->FindProperty("Active", "")->SetBool(true));
    }
    // Time advances in separate steps: Updates(5) makes five updates of 0.1 s, not one of 0.5 s,
    // so a switch that takes several frames can pass through each of them.
    void Updates(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i)
            project->Update(seconds);
    }
    // On disk.
    std::string ProfileFolder() const {
        std::string folder = profiles ? profiles->GetProfileFolder() : std::string();
        const std::string prefix = "program_data:";
        // True only when the folder begins with the prefix, which is then replaced by the real
        // data folder: "program_data:X/profile/" becomes that folder followed by "X/profile/". A
        // path without the prefix is returned unchanged.
        if (folder.rfind(prefix, 0) == 0)
            folder = GetFileRoots().dataFolder + folder.substr(prefix.size());
        return folder;
    }
    std::string SavePath() const { return ProfileFolder() + "Save_01.kyv"; }
    std::string BackupPath() const { return ProfileFolder() + "Save_01_bak.kyv"; }
    // As the engine names the package (without its extension).
    std::string SaveEnginePath() const { return profiles ? profiles->GetProfileFolder() + "Save_01" : std::string(); }
    // Asks the disk at each call, so the answer follows saves and deletions made during the test.
    bool SaveExists() const { return std::filesystem::exists(SavePath()); }
    StartProject& Start_() { return start_; }

    std::shared_ptr<CProject> project;
    std::shared_ptr<CProfileManager> profiles;
    std::shared_ptr<NodeEventContainer> container;
    // Set by a test after its own call of Shutdown(); the destructor reads it.
    bool shutDown = false;

private:
    StartProject start_;
};

} // namespace Velto::Test
