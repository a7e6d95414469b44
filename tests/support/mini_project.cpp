/*
 * Builds a small but complete project in a test folder and loads it through the real project
 * loader. The constructor installs the engine core, registers the classes and writes the project
 * file and its scenes; services start with the first load or an explicit call. Loading replaces
 * the current project, and lookups by path go through that project's hierarchy. Teardown runs in
 * reverse: project, services, then the core pointer.
 */
#include "support/mini_project.h"

#include "engine/engine_core.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace Velto::Test {
namespace {

struct SceneFile {
    const char* name;
    // Becomes the third part of the GUIDs in the scene, so it must differ between files.
    int guid;
    // Objects under the scene's root besides "content".
    std::initializer_list<const char*> objects;
};

// One tiny scene per node file.
const SceneFile kSceneFiles[] = {
    {"main_menu.kyvemap", 1, {}},    {"a.kyvemap", 2, {}},          {"b.kyvemap", 3, {}},
    {"hud.kyvemap", 4, {}},          {"zoom.kyvemap", 5, {}},       {"loading.kyvemap", 6, {}},
    {"dialogs.kyvemap", 7, {}},      {"templates.kyvemap", 8, {"OnTap", "OnTap_CE"}},
    {"achievements.kyvemap", 9, {}},
};

// Objects in a file share a GUID prefix and differ in the last part: the root is 1, "content" is 2
// and the listed objects follow from 3. In templates.kyvemap, "OnTap" is 7:2:8:0:0:0:0:0:0:0:3 and
// "OnTap_CE" ends in 4. The second part is 2 here and 1 in the project file, which keeps the two
// sets apart.
std::string SceneText(const SceneFile& file) {
    const std::string name = file.name;
    const std::string guid = "7:2:" + std::to_string(file.guid) + ":0:0:0:0:0:0:0:";
    std::string text = "<HIERARCHY>\n"
                       "\t<OBJECT NAME=\"" + name.substr(0, name.find('.')) + "\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" +
                       guid + "1\">\n"
                       "\t\t<OBJECT NAME=\"content\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + guid + "2\"/>\n";
    int next = 3;
    for (const char* object : file.objects)
        text += "\t\t<OBJECT NAME=\"" + std::string(object) + "\" CLASSNAME=\"CHierarchyObject\" GUID=\"" + guid +
                std::to_string(next++) + "\"/>\n";
    return text + "\t</OBJECT>\n</HIERARCHY>\n";
}

} // namespace

// Nodes refer to each other by GUID, so renumbering one means changing its references too: the
// startup hierarchy names the main menu, ending in 2, and location A names the zoom, ending in 6,
// which comes later in the text. Each "Filename" must match an entry of kSceneFiles, or its scene
// is not written to the folder.
std::string MiniProject::ProjectText() {
    return R"(<HIERARCHY>
	<OBJECT NAME="project" CLASSNAME="CProject" GUID="7:1:0:0:0:0:0:0:0:0:1">
		<SCHEMA>
			<PROPERTY NAME="Game name">Mini</PROPERTY>
			<PROPERTY NAME="StartUp Hierarchy">7:1:0:0:0:0:0:0:0:0:2</PROPERTY>
		</SCHEMA>
		<OBJECT NAME="Main menu" CLASSNAME="CProject_Hierarchy" GUID="7:1:0:0:0:0:0:0:0:0:2">
			<SCHEMA>
				<PROPERTY NAME="Filename">main_menu.kyvemap</PROPERTY>
				<PROPERTY NAME="Is Main Menu">1</PROPERTY>
				<PROPERTY NAME="Hardware Buttons.Back: Exit Game">1</PROPERTY>
			</SCHEMA>
		</OBJECT>
		<OBJECT NAME="Main game" CLASSNAME="CProject_GameContent" GUID="7:1:0:0:0:0:0:0:0:0:3">
			<SCHEMA>
				<PROPERTY NAME="Content Type">0</PROPERTY>
			</SCHEMA>
			<OBJECT NAME="A" CLASSNAME="CProject_Location" GUID="7:1:0:0:0:0:0:0:0:0:4">
				<SCHEMA>
					<PROPERTY NAME="Filename">a.kyvemap</PROPERTY>
					<PROPERTY NAME="Cheat">go a</PROPERTY>
					<PROPERTY NAME="Zoom Root">7:1:0:0:0:0:0:0:0:0:6</PROPERTY>
				</SCHEMA>
			</OBJECT>
			<OBJECT NAME="B" CLASSNAME="CProject_Location" GUID="7:1:0:0:0:0:0:0:0:0:5">
				<SCHEMA>
					<PROPERTY NAME="Filename">b.kyvemap</PROPERTY>
					<PROPERTY NAME="Force No Back">1</PROPERTY>
					<PROPERTY NAME="Customize.Disable InGameMenu">1</PROPERTY>
				</SCHEMA>
			</OBJECT>
			<OBJECT NAME="HUD" CLASSNAME="CProject_HUD" GUID="7:1:0:0:0:0:0:0:0:0:7">
				<SCHEMA>
					<PROPERTY NAME="Filename">hud.kyvemap</PROPERTY>
				</SCHEMA>
			</OBJECT>
			<OBJECT NAME="Zoom" CLASSNAME="CProject_Zoom" GUID="7:1:0:0:0:0:0:0:0:0:6">
				<SCHEMA>
					<PROPERTY NAME="Filename">zoom.kyvemap</PROPERTY>
					<PROPERTY NAME="Use Own Res Group">1</PROPERTY>
				</SCHEMA>
			</OBJECT>
			<OBJECT NAME="Loading" CLASSNAME="CProject_CutSceneWorkingThread" GUID="7:1:0:0:0:0:0:0:0:0:8">
				<SCHEMA>
					<PROPERTY NAME="Filename">loading.kyvemap</PROPERTY>
				</SCHEMA>
			</OBJECT>
		</OBJECT>
		<OBJECT NAME="Dialogs" CLASSNAME="CProject_Dialogs" GUID="7:1:0:0:0:0:0:0:0:0:9">
			<SCHEMA>
				<PROPERTY NAME="Filename">dialogs.kyvemap</PROPERTY>
				<PROPERTY NAME="Content Type">0</PROPERTY>
			</SCHEMA>
		</OBJECT>
		<OBJECT NAME="Templates" CLASSNAME="CProject_Templates" GUID="7:1:0:0:0:0:0:0:0:0:10">
			<SCHEMA>
				<PROPERTY NAME="Filename">templates.kyvemap</PROPERTY>
				<PROPERTY NAME="Editor Only.CE_Only">1</PROPERTY>
			</SCHEMA>
		</OBJECT>
		<OBJECT NAME="Achievements" CLASSNAME="CProject_Achievements" GUID="7:1:0:0:0:0:0:0:0:0:11">
			<SCHEMA>
				<PROPERTY NAME="Filename">achievements.kyvemap</PROPERTY>
			</SCHEMA>
		</OBJECT>
		<OBJECT NAME="Settings" CLASSNAME="CProject_Settings" GUID="7:1:0:0:0:0:0:0:0:0:12">
			<OBJECT NAME="Tap settings" CLASSNAME="CProject_TapSettings" GUID="7:1:0:0:0:0:0:0:0:0:13">
				<SCHEMA>
					<PROPERTY NAME="Miss Tap Count In Game">5</PROPERTY>
					<PROPERTY NAME="Tap In Menu">1</PROPERTY>
				</SCHEMA>
			</OBJECT>
		</OBJECT>
	</OBJECT>
</HIERARCHY>
)";
}

// Both registrations must come before InitAllTypes, which sets up the registered types. The files
// are written here so that they exist before StartServices builds a file system over the folder.
MiniProject::MiniProject() {
    SetEngineCore(&core_);
    RegisterHierarchyClasses();
    RegisterGameClasses();
    EXPECT_TRUE(InitAllTypes());
    const std::string root = std::string(kRoot) + "/";
    folder_.Put(root + kProjectFile, ProjectText());
    for (const SceneFile& file : kSceneFiles)
        folder_.Put(root + file.name, SceneText(file));
}

// The project is cleared while the core and its services still exist. The global pointer is reset
// last, before core_ itself is destroyed, so it does not outlive the object it points to.
MiniProject::~MiniProject() {
    Unload();
    if (started_)
        core_.ReleaseServices(creators_);
    SetEngineCore(nullptr);
}

// Does its work once. If creating the services fails, started_ stays false: the test records a
// failure, a later call tries again and the destructor releases nothing.
void MiniProject::StartServices() {
    if (started_)
        return;
    std::shared_ptr<IFileSystem> files = MakeFileSystem(Roots(kRoot));
    // The creator holds the file system by shared pointer and returns the same one each time it is
    // called.
    creators_.fileSystem.create = [files](const SServiceContext&) { return files; };
    SEngineStartupInfo startup;
    started_ = core_.CreateServices(startup, creators_);
    EXPECT_TRUE(started_);
}

// Does nothing while the core has no file system.
void MiniProject::RefreshFiles() {
    if (const std::shared_ptr<IFileSystem> files = core_.GetFileSystem())
        files->Refresh(nullptr);
}

// The previous project is unloaded before the new one is read, so it is gone even if this load
// fails.
std::shared_ptr<CProject> MiniProject::Load(const std::string& projectFile) {
    StartServices();
    Unload();
    CHierarchyFileLoads loads;
    project_ = LoadProject(core_, loads, projectFile, false, false);
    return project_;
}

// The hierarchy is reached through project_, so it has to be cleared before the pointer is
// dropped. A test still holding the project is left with a cleared hierarchy.
void MiniProject::Unload() {
    if (!project_)
        return;
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->Clear();
    project_.reset();
}

std::shared_ptr<CHierarchy> MiniProject::GetHierarchy() const {
    return project_ ? std::static_pointer_cast<CHierarchy>(project_->GetHierarchy()) : nullptr;
}

// Gives null when no project is loaded, so a test can ask without checking first.
std::shared_ptr<CHierarchyObject> MiniProject::Node(const std::string& path) const {
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy ? hierarchy->FindObjectByPath(path) : nullptr;
}

} // namespace Velto::Test
