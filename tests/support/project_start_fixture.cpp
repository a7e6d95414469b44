/*
 * Writes a generated project and its scene files into the mini project's folder, then loads it
 * with the I/O manager's preload task chosen by the test. The constructor registers the classes,
 * points XDG_DATA_HOME at a temporary directory, puts the files in place and installs the service
 * creators, so all of that is done before Load() opens the project. Load() then sets the project's
 * fields through reflection, and the destructor unloads before it restores the environment.
 */
#include "support/project_start_fixture.h"

#include "core/value_text.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input_classes.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"

#include <gtest/gtest.h>

namespace Velto::Test {

// SceneText() names this class in its CLASSNAME attribute, so the string here and the one there
// have to stay equal.
VELTO_RTTI_CLASS(CTestEnterCounter, CHierarchyObject, "CTestEnterCounter", 0);

namespace {

// One project node as NodeText() writes it. A null fileName leaves out the "Filename" property;
// extra is the name of a property, not a value, and is written with the value 1, as "Is Main Menu"
// is for "Second menu".
struct SNode {
    const char* name;
    const char* className;
    const char* fileName;
    const char* extra;
};

// Before the mini project's "Settings": the tree order the tests count on.
const SNode kExtraNodes[] = {
    {"Empty", "CProject_Hierarchy", nullptr, nullptr},
    {"Top zoom", "CProject_Zoom", "top_zoom.kyvemap", nullptr},
    {"OldMainMenuScreen", "CProject_Hierarchy", "old_menu.kyvemap", nullptr},
    {"Second menu", "CProject_Hierarchy", "second_menu.kyvemap", "Is Main Menu"},
    {"DMainMenu", "CProject_Location", "dmainmenu.kyvemap", nullptr},
    {"Startup map", "CProject_StartupMap", "startup_map.kyvemap", nullptr},
    {"Intro", "CProject_CutScene", "intro.kyvemap", nullptr},
    {"Plain", "CProject_Hierarchy", "plain.kyvemap", nullptr},
};

// Names without their extension; the constructor adds ".kyvemap" and writes one scene for each. A
// node given a new file name above needs its entry here as well, or the project would point at a
// file nobody wrote.
const char* const kSceneFiles[] = {"main_menu", "a", "b", "zoom", "loading", "dialogs", "achievements",
                                   "top_zoom", "old_menu", "second_menu", "dmainmenu", "startup_map",
                                   "intro", "plain", "c", "odd"};

// The index goes into the third GUID field, which keeps the objects of different files apart:
// "main_menu" has index 1 and its root becomes 7:3:1:0:0:0:0:0:0:0:1. The extra objects of the
// templates and the HUD use 99 and 98 there, so the indexes have to stay below 98; they now end at
// 18.
std::string SceneText(const std::string& name, int index, const char* extra = "") {
    const std::string guid = "7:3:" + std::to_string(index) + ":0:0:0:0:0:0:0:";
    return "<HIERARCHY>\n\t<OBJECT NAME=\"" + name + "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + guid + "1\">\n" +
           "\t\t<OBJECT NAME=\"Scene\" CLASSNAME=\"CBaseScene2D\" GUID=\"" + guid + "2\"/>\n" +
           "\t\t<OBJECT NAME=\"Counter\" CLASSNAME=\"CTestEnterCounter\" GUID=\"" + guid + "3\"/>\n" + extra +
           "\t</OBJECT>\n</HIERARCHY>\n";
}

// Shared by the whole process and not reset, so a second StartProject gets other GUIDs than the
// first: 100 to 111, then 112 to 123. Tests should reach nodes by path, not by a written GUID.
int g_nextGuid = 100;

std::string NodeText(const SNode& node) {
    std::string text = "\t\t<OBJECT NAME=\"" + std::string(node.name) + "\" CLASSNAME=\"" + node.className +
                       "\" GUID=\"7:1:0:0:0:0:0:0:0:0:" + std::to_string(g_nextGuid++) + "\">\n\t\t\t<SCHEMA>\n";
    if (node.fileName)
        text += "\t\t\t\t<PROPERTY NAME=\"Filename\">" + std::string(node.fileName) + "</PROPERTY>\n";
    if (node.extra)
        text += "\t\t\t\t<PROPERTY NAME=\"" + std::string(node.extra) + "\">1</PROPERTY>\n";
    return text + "\t\t\t</SCHEMA>\n\t\t</OBJECT>\n";
}

// Nests a location node inside a content node. The content and its location both draw from the
// counter within one expression, whose operands have no fixed order, so only the difference of the
// two GUIDs can be relied on, not which is lower.
std::string ContentText(const char* name, int type, const char* location, const char* fileName) {
    return "\t\t<OBJECT NAME=\"" + std::string(name) + "\" CLASSNAME=\"CProject_GameContent\" GUID=\"7:1:0:0:0:0:0:0:0:0:" +
           std::to_string(g_nextGuid++) + "\">\n\t\t\t<SCHEMA>\n\t\t\t\t<PROPERTY NAME=\"Content Type\">" +
           std::to_string(type) + "</PROPERTY>\n\t\t\t</SCHEMA>\n" +
           NodeText({location, "CProject_Location", fileName, nullptr}) + "\t\t</OBJECT>\n";
}

std::string ProjectText() {
    std::string text = MiniProject::ProjectText();
    std::string extra;
    for (const SNode& node : kExtraNodes)
        extra += NodeText(node);
    extra += ContentText("Second game", 0, "C", "c.kyvemap");
    extra += ContentText("Odd content", 5, "D", "odd.kyvemap");
    // The two tabs belong to the search text and tie it to the nesting depth. If the mini project
    // had no such line, find() would give npos and insert() would throw std::out_of_range.
    const std::size_t settings = text.find("\t\t<OBJECT NAME=\"Settings\"");
    text.insert(settings, extra);
    return text;
}

} // namespace

StartProject::StartProject(EPreloadTask task) {
    // The three registrations come before InitAllTypes(), so it already finds their classes.
    RegisterSceneClasses();
    RegisterInputClasses();
    CTestEnterCounter::StaticClassInfo();
    EXPECT_TRUE(InitAllTypes());
    // Stays empty when the variable was not set, which tells the destructor to unset it again.
    if (const char* old = std::getenv("XDG_DATA_HOME"))
        savedDataHome_ = old;
    setenv("XDG_DATA_HOME", data_.Path().c_str(), 1);
    const std::string root = std::string(MiniProject::kRoot) + "/";
    mini_.Folder().Put(root + kProjectFile, ProjectText());
    int index = 0;
    for (const char* name : kSceneFiles)
        mini_.Folder().Put(root + name + ".kyvemap", SceneText(name, ++index));
    mini_.Folder().Put(root + "templates.kyvemap",
                       SceneText("templates", ++index,
                                 "\t\t<OBJECT NAME=\"OnTap\" CLASSNAME=\"CHierarchyObject\" GUID=\"7:3:99:0:0:0:0:0:0:0:1\"/>\n"));
    mini_.Folder().Put(root + "hud.kyvemap",
                       SceneText("hud", ++index,
                                 "\t\t<OBJECT NAME=\"HUDScene\" CLASSNAME=\"CHierarchyObject\" GUID=\"7:3:98:0:0:0:0:0:0:0:1\"/>\n"));
    SServiceCreators defaults;
    InstallDefaultServiceCreators(defaults);
    // Copied out because defaults ends with this constructor, while the creator below runs later.
    auto makeReal = defaults.ioManager.create;
    // Captures this, so the fixture must stay in place for as long as mini_ can create services.
    // Each creation replaces io_, and Held() therefore speaks for the latest manager.
    mini_.Creators().ioManager.create = [this, makeReal, task](const SServiceContext& context) {
        io_ = std::make_shared<TaskChoosingIOManager>(makeReal(context), task);
        return std::static_pointer_cast<IIOManager>(io_);
    };
    mini_.Creators().ioManager.shutdown = defaults.ioManager.shutdown;
    mini_.Creators().profileManager = defaults.profileManager;
    mini_.Creators().input = defaults.input;
}

StartProject::~StartProject() {
    // Done here and not left to the members' destructors: those run in reverse order, which would
    // remove io_ and data_ before mini_. The variable also still names the test's directory while
    // the project closes.
    mini_.Unload();
    if (savedDataHome_.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", savedDataHome_.c_str(), 1);
}

std::shared_ptr<CProject> StartProject::Load(const std::string& startupPath,
                                             std::initializer_list<std::pair<const char*, const char*>> fields) {
    // Only a failed load returns null. A startup path or field that does not take is recorded as a
    // test failure, and the project is returned all the same.
    std::shared_ptr<CProject> project = mini_.Load(kProjectFile);
    if (!project)
        return nullptr;
    const auto& info = project->GetClassTypeInfo();
    const std::shared_ptr<CHierarchyObject> startup = startupPath.empty() ? nullptr : Node(startupPath);
    EXPECT_TRUE(startupPath.empty() || startup) << startupPath;
    EXPECT_TRUE(info->FindField("StartUp Hierarchy")
                    ->SetFromString(project.get(), startup ? FormatGuid(startup->GetGuid()) : std::string(), 0));
    for (const auto& [name, value] : fields)
        EXPECT_TRUE(info->FindField(name)->SetFromString(project.get(), value, 0)) << name;
    return project;
}

int StartProject::EnteredCount(const std::shared_ptr<CHierarchy>& hierarchy) {
    // A null hierarchy, no "Counter" object and one of another class all end in -1, since
    // dynamic_cast passes a null pointer through. 0 means the counter exists and was not entered.
    const std::shared_ptr<CHierarchyObject> counter = hierarchy ? hierarchy->FindObjectByPath("Counter") : nullptr;
    auto* count = dynamic_cast<CTestEnterCounter*>(counter.get());
    return count ? count->entered : -1;
}

} // namespace Velto::Test
