#pragma once
// The mini project: a small text project with one node of each kind the project code
// meets, written under a per-test temp root with a tiny scene file for every node, over a
// real engine core whose file system serves that root. Loading goes through the
// hierarchy's own file loads.
//
// project "mini" (CProject)
//   Main menu (CProject_Hierarchy, "Is Main Menu", "Back: Exit Game")
//   Main game (CProject_GameContent, type 0)
//     A, B (CProject_Location; B has "Disable InGameMenu"), HUD (CProject_HUD),
//     Zoom (CProject_Zoom, listed by A and B), Loading (CProject_CutSceneWorkingThread)
//   Dialogs (CProject_Dialogs, type 0), Templates (CProject_Templates; its scene holds
//   "OnTap" and "OnTap_CE"),
//   Achievements (CProject_Achievements)
//   Settings (CProject_Settings, no "HIDDEN" in the file)
//     Tap settings (CProject_TapSettings, "Miss Tap Count In Game" 5)
#include "core/service_creators.h"
#include "engine/kyve.h"
#include "io/file_system_fixture.h"

#include <memory>
#include <string>

namespace Velto {
class CHierarchy;
class CHierarchyObject;
class CProject;
} // namespace Velto

namespace Velto::Test {

class MiniProject {
public:
    static constexpr const char* kProjectFile = "mini.kyveproject";
    // The root the file system serves, under the folder's program folder.
    static constexpr const char* kRoot = "Game";

    // Registers the classes and writes the files; the engine core is the process's one
    // until destruction.
    MiniProject();
    ~MiniProject();
    MiniProject(const MiniProject&) = delete;
    MiniProject& operator=(const MiniProject&) = delete;

    // The project file's text.
    static std::string ProjectText();

    // Starts the core's services with the file system over the root; once. Files put
    // afterwards need RefreshFiles.
    void StartServices();
    void RefreshFiles();
    // Loads a project file of the root (the binary one beside it when that exists); empty
    // when it fails. The project stays loaded until destruction, Unload or the next Load.
    std::shared_ptr<CProject> Load(const std::string& projectFile = kProjectFile);
    void Unload();

    // A node of the loaded project by its '.'-separated path below the root ("Main game.A").
    std::shared_ptr<CHierarchyObject> Node(const std::string& path) const;

    const GameFolder& Folder() const { return folder_; }
    CKyve& Core() { return core_; }
    // Set before the services start to put a service of the test's own in place.
    SServiceCreators& Creators() { return creators_; }
    std::shared_ptr<CProject> GetProject() const { return project_; }
    std::shared_ptr<CHierarchy> GetHierarchy() const;

private:
    GameFolder folder_;
    CKyve core_{nullptr, false};
    SServiceCreators creators_;
    bool started_ = false;
    std::shared_ptr<CProject> project_;
};

} // namespace Velto::Test
