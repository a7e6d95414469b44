/*
 * Connects the resource collections to the game's own project loading by handing
 * SetResourceProjectLoader two callbacks, one that loads a project file and one that reads its
 * edition flag.
 */
#include "tools/resourceinfo/resource_project_loader.h"

#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "tools/resourceinfo/resource_information_manager.h"

namespace Velto {

void InstallGameProjectLoader() {
    SResourceProjectLoader loader;
    loader.load = [](IKyve& core, const std::string& projectFile) -> std::shared_ptr<CHierarchyObject> {
        CHierarchyFileLoads loads;
        return LoadProject(core, loads, projectFile, false, true);
    };
    loader.isCollectorsEdition = [](CHierarchyObject& project) {
        // An object that is not a CProject counts as not a collector's edition.
        auto* loaded = dynamic_cast<CProject*>(&project);
        return loaded != nullptr && loaded->IsCE();
    };
    SetResourceProjectLoader(loader);
}

} // namespace Velto
