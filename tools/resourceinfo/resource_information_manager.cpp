/*
 * Gathers the names of the resources a project uses and answers whether a given name is among
 * them. Names come from the project's scene files, its own tree and its songs, or from a texture
 * dump or resources file, and AddUsed stores them in an exact and a lowercased form. Scene
 * contents read earlier can be kept and reused, which saves loading a file again during the next
 * collection. Missing resources are gathered along the way and labelled with the file that names
 * them. The most recently created manager can be reached through a weak slot guarded by a lock.
 */
#include "tools/resourceinfo/resource_information_manager.h"

#include <mutex>

#include "audio/music/project_song.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "game/project/project_nodes.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "io/stream_reader.h"
#include "io/xml_node.h"
#include "reflection/rtti_cast.h"
#include "tools/resourceinfo/scan_hierarchy.h"

namespace Velto {
namespace {

constexpr int kResourceUsed = 0;
constexpr int kResourceMissing = 2;

// Weak, so the slot does not keep a manager alive. Hold LatestLock for each access.
std::weak_ptr<CResourceInformationManager>& LatestSlot() {
    static std::weak_ptr<CResourceInformationManager> slot;
    return slot;
}

// This mutex is not recursive and the manager's destructor takes it, so the last reference to a
// manager must not be dropped while it is held.
std::mutex& LatestLock() {
    static std::mutex lock;
    return lock;
}

// A used movie description also marks the video file the current device plays.
std::string ResolveMovieResource(IKyve& core, const std::string& name) {
    if (name.find(".veltomovie") == std::string::npos)
        return name;
    std::vector<std::string> files;
    // A failed lookup and an empty list both leave the description's own name as the result, so
    // the caller still has a name to mark.
    if (!core.GetReferencedFiles(name, files) || files.empty())
        return name;
    return files.front();
}

} // namespace

CResourceInformationManager::~CResourceInformationManager() {
    std::lock_guard hold(LatestLock());
    // Only the slot's own manager clears it; by now the slot no longer locks to this one.
    if (LatestSlot().expired())
        LatestSlot().reset();
}

std::shared_ptr<CResourceInformationManager> CResourceInformationManager::CreateInstance() {
    auto manager = std::make_shared<CResourceInformationManager>();
    std::lock_guard hold(LatestLock());
    LatestSlot() = manager;
    return manager;
}

std::shared_ptr<CResourceInformationManager> CResourceInformationManager::GetLatest() {
    std::lock_guard hold(LatestLock());
    return LatestSlot().lock();
}

// Compares the exact spelling, unlike GetResourceUse. After AddUsed("Click.ogg"), asking for
// "click.ogg" gives 2 here and 0 there.
int CResourceInformationManager::GetResourceState(const std::string& name) {
    return used_.count(name) != 0 ? kResourceUsed : kResourceMissing;
}

bool CResourceInformationManager::IsResourceUsed(const std::string& name) {
    return GetResourceState(name) == kResourceUsed;
}

int CResourceInformationManager::GetResourceUse(const std::string& name) {
    return usedLowered_.count(LoweredAscii(name)) != 0 ? kResourceUsed : kResourceMissing;
}

// Both containers are filled together; a name put into only one would make the two lookups
// disagree.
void CResourceInformationManager::AddUsed(const std::string& name) {
    used_.insert(name);
    usedLowered_.insert(LoweredAscii(name));
}

void CResourceInformationManager::Message(const std::string& text) { messages_.push_back(text); }

void CResourceInformationManager::CollectProjectResourcesWithReports(const std::string& projectFile) {
    CollectProjectResources(projectFile, true, true, true);
}

void CResourceInformationManager::CollectProjectResources(const std::string& projectFile, bool writeHoItems,
                                                          bool copyImages, bool writeTextReports) {
    IKyve* core = GetEngineCore();
    if (!core)
        return;
    // Loaded as the editor loads it: the running game's project, its profiles and its event
    // reporter are not handed this one.
    CHierarchyFileLoads loads;
    const std::shared_ptr<CProject> project = LoadProject(*core, loads, projectFile, false, true);
    if (!project) {
        Message("The project " + Quoted(projectFile) + " does not load");
        // Kept scenes serve one collection only. CollectFromProject drops them itself, but it is
        // not reached here.
        keptScenes_.clear();
        return;
    }
    const auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(project->GetHierarchy());
    // Entries from earlier collections may already be present, so only those from this index on
    // belong to this run. If it was 3 and two were added, entries 3 and 4 are examined, and a
    // scene's entry that already has its file keeps it.
    const std::size_t missingBefore = missing_.size();
    CollectFromProject(project, writeHoItems, copyImages, writeTextReports);
    // What the project's own tree names stands in the project file.
    for (std::size_t index = missingBefore; index < missing_.size(); ++index)
        if (missing_[index].file.empty())
            missing_[index].file = projectFile;
    // Comes last because CollectFromProject still reads this tree.
    if (hierarchy)
        hierarchy->Clear();
}

// Copies out what the collection needs, so the result stays usable after the tree has been
// cleared.
CResourceInformationManager::SKeptScene CResourceInformationManager::ReadScene(CHierarchy& tree) {
    SKeptScene scene;
    tree.CollectResourceNames(scene.names);
    tree.CollectItemTextures(scene.itemNames, scene.itemTextures);
    return scene;
}

void CResourceInformationManager::KeepSceneNames(const std::string& fileName, CHierarchy& tree) {
    // The first reading of a file wins, and a repeated call does not walk the tree again. The name
    // must be spelled as the project node spells it, or the lookup during collection misses and
    // the file is loaded again.
    if (!keptScenes_.count(fileName))
        keptScenes_.emplace(fileName, ReadScene(tree));
}

void CResourceInformationManager::CollectFromProject(const std::shared_ptr<CHierarchyObject>& project,
                                                     bool writeHoItems, bool copyImages, bool writeTextReports) {
    IKyve* core = GetEngineCore();
    if (!core || !project) {
        keptScenes_.clear();
        return;
    }
    std::vector<std::string> sounds;
    std::vector<std::string> textKeys;
    std::vector<std::string> reportLines;
    std::vector<std::string> itemNames;
    std::vector<std::string> itemTextures;
    // Empties the list after recording it, so each scene's sounds are added once. The text keys,
    // report lines and item lists instead grow across all scenes for the reports at the end.
    const auto addSounds = [&] {
        for (const std::string& sound : sounds)
            AddUsed(sound);
        sounds.clear();
    };

    if (const auto nodes = project->CollectDescendantsOfClass(CProject_Hierarchy::StaticClassInfo())) {
        for (std::size_t index = 0; index < nodes->GetCount(); ++index) {
            const auto node = DynamicCast<CProject_Hierarchy>(nodes->GetItem(index));
            const auto tree = CreateScanHierarchy();
            if (!node || !tree)
                continue;
            const std::string& file = node->GetHierarchyFileName();
            // What the data check kept of the file, or what its tree gives: a file that does not
            // load leaves the tree empty and adds nothing; one that is not there is its node's to
            // name.
            SKeptScene read;
            const auto kept = keptScenes_.find(file);
            if (kept == keptScenes_.end()) {
                if (SceneFileExists(file))
                    tree->LoadHierarchyFile(file, true);
                read = ReadScene(*tree);
            }
            // Refers to either the local or the kept entry without copying, so keptScenes_ must
            // not change while the scene is in use; it is cleared only after the loop.
            const SKeptScene& scene = kept == keptScenes_.end() ? read : kept->second;
            reportLines.push_back("<h4>File: " + HtmlEscape(file) + "</h4>");
            const std::size_t header = reportLines.size();
            const std::size_t missingBefore = missing_.size();
            // For a kept scene the tree was never loaded, but it still supplies the engine link.
            CHierarchy::AddSoundAndTextUsage(tree->GetEngineCoreLink(), scene.names, sounds, textKeys, reportLines,
                                             &missing_);
            for (std::size_t index = missingBefore; index < missing_.size(); ++index)
                missing_[index].file = file;
            // The heading was added before it was known whether the scene has anything to report;
            // if no line followed, it is taken back.
            if (reportLines.size() == header)
                reportLines.pop_back();
            itemNames.insert(itemNames.end(), scene.itemNames.begin(), scene.itemNames.end());
            itemTextures.insert(itemTextures.end(), scene.itemTextures.begin(), scene.itemTextures.end());
            tree->Clear();
            addSounds();
        }
    }

    keptScenes_.clear();
    const auto own = std::dynamic_pointer_cast<CHierarchy>(project->GetHierarchy());
    if (!own)
        return;
    // Missing entries added here have no file name yet; CollectProjectResources fills in the
    // project file afterwards.
    own->CollectSoundAndTextUsage(sounds, textKeys, reportLines, &missing_);
    addSounds();
    auto* projectObject = dynamic_cast<CProject*>(project.get());
    const bool collectorsEdition = projectObject && projectObject->IsCE();
    if (const auto songs = project->CollectDescendantsOfClass(CProject_Song::StaticClassInfo())) {
        for (std::size_t index = 0; index < songs->GetCount(); ++index) {
            const auto song = DynamicCast<CProject_Song>(songs->GetItem(index));
            // A song is left out only when it is for the collector's edition and the project is
            // not one; an ordinary song counts in both.
            if (song && !(song->IsCollectorsEditionOnly() && !collectorsEdition))
                AddUsed(song->GetFileName());
        }
    }
    if (writeHoItems)
        WriteHoItemsReport("", itemNames, itemTextures, copyImages);
    if (writeTextReports)
        WriteTextReports("", textKeys, reportLines);
}

void CResourceInformationManager::LoadUsedTextures(const std::string& resourcesFileName) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    if (!files)
        return;
    // Marks the movie description as well as the video it resolves to. For other names both calls
    // pass the same text.
    const auto add = [&](const std::string& name) {
        AddUsed(ResolveMovieResource(*core, name));
        AddUsed(name);
    };
    // The dump takes precedence: once it exists, the resources file is not consulted, even if the
    // dump cannot be read.
    if (files->Exists("usedtextures.dump")) {
        const std::shared_ptr<IStreamReader> stream = files->OpenForRead("usedtextures.dump");
        const std::shared_ptr<IXMLNode> root = stream ? core->LoadXML(stream) : nullptr;
        if (!root)
            return;
        for (int index = 0; index < root->GetChildCount(); ++index) {
            const std::shared_ptr<IXMLNode> child = root->GetChild(index);
            const char* name = child ? child->GetAttribute("name") : nullptr;
            add(name ? name : "");
        }
        return;
    }
    const auto tree = CreateScanHierarchy();
    if (!tree)
        return;
    tree->LoadHierarchyFile(resourcesFileName, true);
    const std::shared_ptr<CHierarchyObject> root = tree->GetRoot();
    // Each step tolerates a missing parent, so a file without textures/used adds nothing and still
    // reaches the Clear below.
    const std::shared_ptr<CHierarchyObject> textures = root ? root->FindChild("textures") : nullptr;
    const std::shared_ptr<CHierarchyObject> used = textures ? textures->FindChild("used") : nullptr;
    if (used) {
        // Names from this tree are lowercased before being stored, whereas those from the dump are
        // kept as written, which matters to the exact lookup.
        for (std::size_t index = 0; index < used->GetChildCount(); ++index)
            add(Utf8ToLower(used->GetChild(index)->GetName()));
    }
    // The tree holds itself until it is cleared.
    tree->Clear();
}

} // namespace Velto
