/*
 * Turns a project file name into a loaded CProject, or null. LoadProject makes a hierarchy, picks
 * the binary or text file, and hands the reading to the IProjectFileLoads it was given, so a
 * caller can put its own loads in place of CHierarchyFileLoads. The tree is then judged by what it
 * holds, and a refused one is cleared before returning. An accepted project gets its tag flag, and
 * the file names of its nodes are published through SetProjectSceneFiles.
 */
#include "game/project/project_loader.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/project_file_names.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/dynamic_buffer.h"
#include "io/file_system.h"
#include "reflection/rtti_cast.h"

namespace Velto {

bool CHierarchyFileLoads::LoadFile(CHierarchy& hierarchy, const std::string& fileName, bool replace) {
    return hierarchy.LoadHierarchyFile(fileName, replace);
}

bool CHierarchyFileLoads::LoadBinaryFile(CHierarchy& hierarchy, const std::string& fileName, bool replace,
                                         const std::shared_ptr<IDynamicBuffer>& buffer) {
    // Only the work buffer is set; the other options keep their defaults.
    SHierarchyLoadOptions options;
    options.workBuffer = buffer;
    return hierarchy.LoadBinaryFile(fileName, replace, options);
}

std::shared_ptr<CProject> LoadProject(IKyve& core, IProjectFileLoads& loads, const std::string& projectFileName,
                                      bool tagFlag, bool creationFlag) {
    auto hierarchy = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(creationFlag, false));
    if (!hierarchy)
        return nullptr;
    std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    // Without a file system no file counts as existing, and the choice is made on that answer.
    SProjectFileChoice choice = ChooseProjectFile(
        projectFileName, [&files](const std::string& name) { return files && files->Exists(name); });
    if (choice.fileName.empty()) {
        hierarchy->Clear();
        return nullptr;
    }
    if (choice.binary) {
        // The buffer is shared with the load through its options, so it lives as long as anything
        // still holds it.
        auto buffer = std::make_shared<CDynamicBuffer>(kProjectLoadBufferSize);
        loads.LoadBinaryFile(*hierarchy, choice.fileName, true, buffer);
    } else {
        loads.LoadFile(*hierarchy, choice.fileName, true);
    }
    // The loads' own results are not read: a failed load shows up here as a root that is no
    // CProject.
    std::shared_ptr<CProject> project = DynamicCast<CProject>(hierarchy->GetRoot());
    std::shared_ptr<CHierarchyObjectCollection> all =
        project ? hierarchy->CollectObjectsOfClass(CProject::StaticClassInfo()) : nullptr;
    // A CProject root with a second CProject somewhere below it counts 2 and is refused, like a
    // tree whose root is of another class.
    if (!all || all->GetCount() != 1) {
        // A hierarchy holds itself until cleared; a refused one is let go here.
        hierarchy->Clear();
        return nullptr;
    }
    project->SetTagFlag(tagFlag);
    // The project's tree is never shown: its nodes' scene files are checked as it loads.
    if (!choice.binary && IsLogSinkSet())
        for (CHierarchyTreeWalk walk(project); const std::shared_ptr<CHierarchyObject> object = walk.Current();
             walk.Next()) {
            WarnOfMissingSceneFiles(*object);
            object->WarnOfDataMistakes();
        }
    // Names are taken as the nodes hold them, so empty and repeated ones stay in the list. It is
    // handed over even when empty, which replaces the list of a project loaded earlier.
    std::vector<std::string> scenes;
    if (const auto nodes = hierarchy->CollectObjectsOfClass(CProject_Hierarchy::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects())
            if (const auto node = DynamicCast<CProject_Hierarchy>(object))
                scenes.push_back(node->GetHierarchyFileName());
    SetProjectSceneFiles(scenes);
    return project;
}

} // namespace Velto
