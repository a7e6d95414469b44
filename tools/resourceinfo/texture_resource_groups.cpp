/*
 * Keeps the "textures" branch of a resources tree in step with the analysis tables. RunAnalysis
 * finds or creates the resources root, analyzes the project, then has SynchronizeTextureResources
 * build the branch or update the one already there. In an update the tables decide which textures
 * exist and their state, while the nodes supply the atlas settings, which are copied into the
 * descriptors. The analysis must come first, because an update deletes each resource node whose
 * texture has no descriptor.
 */
#include "tools/resourceinfo/texture_resource_groups.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/engine_core_access.h"
#include "core/log.h"
#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "game/project/project_nodes.h"
#include "game/project/project_resources.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "tools/resourceinfo/texture_information_manager.h"
#include "tools/resourceinfo/scan_hierarchy.h"

namespace Velto {
namespace {

// Indexed by texture state in MoveResource: 0 is used, 1 unused, 2 missing. The order must follow
// the state values, and the names must match those TextureStateOfPlace compares, or nodes land in
// the wrong group.
const char* const kStateGroups[] = {"used", "unused", "missing"};

// True for the "textures" node as well as the state groups in it, since all are created with this
// class. A walk up from a resource therefore meets its state group first.
bool IsTextureResources(const CHierarchyObject& node) {
    return node.IsKindOf(CProject_TextureResources::StaticClassInfo());
}

// Returns a copy of the list that shares ownership of the nodes, so callers can delete or move
// nodes while looping over it.
std::vector<std::shared_ptr<CHierarchyObject>> CollectResources(const std::shared_ptr<CHierarchyObject>& under) {
    const auto collection = under->CollectDescendantsOfClass(CProject_TextureResource::StaticClassInfo());
    return collection ? collection->GetObjects() : std::vector<std::shared_ptr<CHierarchyObject>>{};
}

// Creates just the absent groups, so existing ones keep their content and repeated calls change
// nothing.
void EnsureStateGroups(const std::shared_ptr<CHierarchyObject>& textures) {
    for (const char* name : {"missing", "used", "unused"})
        if (!textures->FindChild(name))
            textures->CreateChild("CProject_TextureResources", name);
}

// A clashing child gives way: it takes the name with "_1", "_2", ... appended.
void RenameClashingChild(const std::shared_ptr<CHierarchyObject>& folder, const std::string& name) {
    const std::shared_ptr<CHierarchyObject> clash = folder->FindChild(name);
    if (!clash)
        return;
    // The newcomer needs the exact name because nodes are matched to textures by name. With "a"
    // and "a_1" present, "a" becomes "a_2".
    std::int32_t number = 1;
    std::string renamed = name + "_" + std::to_string(number);
    while (folder->FindChild(renamed))
        renamed = name + "_" + std::to_string(++number);
    clash->SetName(renamed);
}

bool ReadBool(const CHierarchyObject& node, const char* field) {
    const auto property = node.FindProperty(field, "");
    return property && property->GetBoolValue();
}

// An absent field reads as 0, which UpdateTextures turns into atlas category 1 and downscale 1.0.
std::int32_t ReadInt(const CHierarchyObject& node, const char* field) {
    const auto property = node.FindProperty(field, "");
    return property ? property->GetIntValue() : 0;
}

} // namespace

// The nodes store the index, not the factor, so reordering the table changes what saved trees
// mean. Index 2 gives 4.0 and 5 gives 0.25; one out of range gives 1.0.
float AtlasDownscaleFromIndex(std::int32_t index) {
    static constexpr float kFactors[] = {1.0f, 2.0f, 4.0f, 8.0f, 0.5f, 0.25f, 0.125f};
    return index >= 0 && index < 7 ? kFactors[index] : 1.0f;
}

// Folders between the node and its group are passed over: for textures/used/ui/a.png the walk
// skips "ui" and stops at "used". A node directly under "textures", or without a parent, counts as
// missing.
int TextureStateOfPlace(const CHierarchyObject& node) {
    std::shared_ptr<CHierarchyObject> current = node.GetParent();
    while (current && !IsTextureResources(*current) && current->GetParent())
        current = current->GetParent();
    const std::string name = current ? current->GetName() : std::string();
    if (name == "used")
        return TextureUsed;
    if (name == "unused")
        return TextureUnused;
    return TextureMissing;
}

std::shared_ptr<IHierarchy> CTextureInformationManager::LoadResourcesHierarchy(const std::string& fileName) {
    const auto hierarchy = CreateScanHierarchy();
    if (!hierarchy)
        return nullptr;
    // The load result is not looked at; the number of roots found decides, so a load that yields
    // none returns null.
    hierarchy->LoadHierarchyFile(fileName, true);
    const auto roots = hierarchy->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
    if (roots && roots->GetCount() == 1)
        return hierarchy;
    hierarchy->Clear();
    return nullptr;
}

std::shared_ptr<IHierarchy> CTextureInformationManager::BuildResourcesHierarchy(
    const std::string& fileName, const std::shared_ptr<IHierarchy>& project) {
    const auto hierarchy = CreateScanHierarchy();
    if (!hierarchy)
        return nullptr;
    RunAnalysis(hierarchy, project);
    // The editor's data folder, in the file system's own separators and without the last one.
    std::string folder = "..\\..\\Game\\data\\Game\\";
    std::replace(folder.begin(), folder.end(), '\\', '/');
    folder.pop_back();
    // The file system writes only into the folders it serves: where the editor's folder is not
    // one of them (a tree run away from the editor's layout), the file goes into the first.
    const std::shared_ptr<IFileSystem> files = FileSystem();
    std::vector<std::string> served;
    if (files && !files->IsInSearchFolders(folder) && files->GetSearchFolders(served) && !served.empty())
        folder = served.front();
    // A failed save is just logged and the tree is still returned, so a non-null result does not
    // prove the file was written.
    if (!hierarchy->SaveToXmlFile(fileName, folder))
        VELTO_LOG(1, "The resources file %s could not be written to %s", fileName.c_str(), folder.c_str());
    return hierarchy;
}

// Changes the caller's tree in place and returns the same pointer; nothing is saved here.
std::shared_ptr<IHierarchy> CTextureInformationManager::UpdateResourcesHierarchy(
    const std::shared_ptr<IHierarchy>& resources, const std::shared_ptr<IHierarchy>& project) {
    RunAnalysis(resources, project);
    return resources;
}

void CTextureInformationManager::RunAnalysis(const std::shared_ptr<IHierarchy>& resources,
                                             const std::shared_ptr<IHierarchy>& project) {
    ResetProgress();
    std::shared_ptr<CProject_ResourcesRoot> root;
    // A null or foreign tree gives no root: analysis and synchronization are skipped, yet the
    // progress is still finished and the kept names dropped. Of several roots the first is used.
    if (auto* tree = dynamic_cast<CHierarchy*>(resources.get())) {
        const auto roots = tree->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
        if (roots && roots->GetCount() > 0)
            root = DynamicCast<CProject_ResourcesRoot>(roots->GetItem(0));
        else
            root = DynamicCast<CProject_ResourcesRoot>(tree->NewObject("resources", "CProject_ResourcesRoot", nullptr));
    }
    if (root) {
        // The result is ignored on purpose of the flow: missing textures do not stop the run, they
        // get nodes in the "missing" group.
        Analyze(project);
        SynchronizeTextureResources(root);
    }
    // Names kept for this run serve no later one.
    keptScenes_.clear();
    FinishProgress();
}

void CTextureInformationManager::SynchronizeTextureResources(const std::shared_ptr<CProject_ResourcesRoot>& root) {
    if (!root)
        return;
    const std::shared_ptr<CHierarchyObject> textures = root->FindChild("textures");
    SetStage(kStageSynchronize, 0.0f);
    NotifyMessage("Synchronizing texture resource hierarchies...");
    if (textures)
        UpdateTextures(textures);
    else
        BuildTextures(root);
    SetStage(kStageSynchronize, 1.0f);
}

void CTextureInformationManager::BuildTextures(const std::shared_ptr<CHierarchyObject>& root) {
    const std::shared_ptr<CHierarchyObject> textures = root->CreateChild("CProject_TextureResources", "textures");
    if (!textures)
        return;
    EnsureStateGroups(textures);
    const std::pair<const char*, const TextureMap*> groups[] = {{"used", &used_}, {"missing", &missing_}, {"unused", &unused_}};
    for (const auto& [groupName, map] : groups) {
        const std::shared_ptr<CHierarchyObject> group = textures->FindChild(groupName);
        if (!group)
            continue;
        for (const auto& [name, descriptor] : *map) {
            const std::shared_ptr<CHierarchyObject> node = group->CreateChild("CProject_TextureResource", name);
            if (!node)
                continue;
            if (const auto category = node->FindProperty("Atlas category", ""))
                category->SetInt(0);
            if (const auto common = node->FindProperty("Force common group", ""))
                common->SetBool(false);
            if (const auto exclude = node->FindProperty("Exclude from atlas", ""))
                exclude->SetBool(false);
        }
    }
}

// The steps depend on their order: settings are read while every node still exists, unknown nodes
// go next, the rest are moved, and only then are gaps filled, so a moved node is not created
// twice.
void CTextureInformationManager::UpdateTextures(const std::shared_ptr<CHierarchyObject>& textures) {
    EnsureStateGroups(textures);

    // Settings into the analysis, before the tree is reshaped.
    const auto resources = CollectResources(textures);
    for (const auto& node : resources) {
        const TextureDescriptorPtr descriptor = GetTextureDescriptor(node->GetName());
        if (!descriptor)
            continue;
        descriptor->forceCommonGroup = ReadBool(*node, "Force common group");
        // The node counts categories from 0 and the descriptor from 1, so a stored 3 becomes 4.
        descriptor->atlasCategory = ReadInt(*node, "Atlas category") + 1;
        descriptor->excludeFromAtlas = ReadBool(*node, "Exclude from atlas");
        descriptor->downscaleFactor = AtlasDownscaleFromIndex(ReadInt(*node, "Atlas downscale factor"));
    }
    // Nodes of textures the analysis no longer knows.
    for (const auto& node : resources) {
        if (GetTextureDescriptor(node->GetName()))
            continue;
        if (CHierarchy* tree = node->GetOwningHierarchy())
            tree->DeleteObject(node);
    }
    // Nodes filed under another state than the analysis gives them.
    for (const auto& node : CollectResources(textures)) {
        // This loop gathers the nodes anew, as the earlier list still holds the deleted ones.
        const int state = GetTextureState(node->GetName());
        if (TextureStateOfPlace(*node) != state)
            MoveResource(textures, state, node);
    }
    // Textures without a node. A node matches its texture without regard to case, as above.
    const std::pair<const char*, const TextureMap*> groups[] = {{"missing", &missing_}, {"used", &used_}, {"unused", &unused_}};
    for (const auto& [groupName, map] : groups) {
        const std::shared_ptr<CHierarchyObject> group = textures->FindChild(groupName);
        if (!group)
            continue;
        // Covers nodes in nested folders too, so a texture filed in a subfolder gets no second
        // node at the top of the group.
        std::unordered_set<std::string> present;
        for (const auto& node : CollectResources(group))
            present.insert(LoweredAscii(node->GetName()));
        for (const auto& [name, descriptor] : *map) {
            if (present.count(LoweredAscii(name)))
                continue;
            RenameClashingChild(group, name);
            group->CreateChild("CProject_TextureResource", name);
        }
    }
}

// Rebuilds the node's folder path under the new state group: unused/ui/icons/a.png moved to state
// 0 ends up in used/ui/icons. The old folders stay, even when emptied.
void CTextureInformationManager::MoveResource(const std::shared_ptr<CHierarchyObject>& textures, int state,
                                              const std::shared_ptr<CHierarchyObject>& node) {
    if (state < 0 || state > 2)
        return;
    std::shared_ptr<CHierarchyObject> folder = textures->FindChild(kStateGroups[state]);
    if (!folder)
        return;
    std::vector<std::string> path;
    for (auto ancestor = node->GetParent(); ancestor && !IsTextureResources(*ancestor); ancestor = ancestor->GetParent())
        path.push_back(ancestor->GetName());
    // The path was collected from the node upwards, so it is walked backwards to create outer
    // folders first.
    for (auto name = path.rbegin(); name != path.rend(); ++name) {
        std::shared_ptr<CHierarchyObject> next = folder->FindChild(*name);
        // A child of that name that is not a group cannot serve as a folder, so a group is
        // created.
        if (!next || !next->IsKindOf(CProject_Group::StaticClassInfo()))
            next = folder->CreateChild("CProject_Group", *name);
        if (!next)
            return;
        folder = next;
    }
    // Must precede the move, so that the node arrives under its own name.
    RenameClashingChild(folder, node->GetName());
    if (CHierarchy* tree = node->GetOwningHierarchy())
        tree->ReparentObject(node, folder, false);
}

} // namespace Velto
