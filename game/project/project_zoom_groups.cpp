// Zoom groups: each zoom file a content's scenes list is loaded once into a "CZoomGroup",
// which follows the player into the hierarchy of each scene that lists it.
#include "game/project/project_game_content.h"

#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/zoom_peers.h"

namespace Velto {

namespace {

constexpr const char* kZoomGroupClass = "CZoomGroup";
constexpr const char* kPropertyFilename = "Filename";

// A missing property leaves the text empty, so callers can't tell it from a property that holds an
// empty string.
std::string ReadText(const CHierarchyObject& object, const char* name) {
    std::string text;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->GetString(text);
    return text;
}

void WriteBool(const CHierarchyObject& object, const char* name, bool value) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetBool(value);
}

// A missing property, or a read that leaves the value alone, counts as false.
bool ReadBool(const CHierarchyObject& object, const char* name) {
    bool value = false;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->GetBool(value);
    return value;
}

bool IsZoomListingNode(const CHierarchyObject& node) {
    return node.IsKindOf(CProject_Location::StaticClassInfo().get()) ||
           node.IsKindOf(CProject_MiniGame::StaticClassInfo().get()) ||
           node.IsKindOf(CProject_HOGame::StaticClassInfo().get());
}

} // namespace

// The result follows child order and keeps duplicates: two children that name the same file give
// two records.
std::vector<CProject_GameContent::SZoomRecord> CProject_GameContent::CollectZoomNodes(const CHierarchyObject& node) {
    std::vector<SZoomRecord> records;
    if (!IsZoomListingNode(node))
        return records;
    for (const CHierarchyObject* child : node.GetChildren()) {
        // The class name is compared exactly, unlike the IsKindOf tests on the node itself, so a
        // child of a class with another name is skipped even if it derives from this one.
        if (child == nullptr || child->GetClassName() != "CProject_Zoom")
            continue;
        std::string fileName = ReadText(*child, kPropertyFilename);
        if (!fileName.empty())
            records.push_back({child->GetName(), std::move(fileName)});
    }
    return records;
}

// Of the nodes let through, only a location can supply a parent for its groups. Minigames and
// hidden-object games pass an empty parent to NewObject, as does a location whose zoom root is
// missing or belongs to another hierarchy. Other kinds of node return before anything is listed or
// loaded.
void CProject_GameContent::CreateZoomGroups(const std::shared_ptr<CHierarchy>& hierarchy,
                                            const std::shared_ptr<CHierarchyObject>& node,
                                            std::vector<std::string>& zoomFiles, SHierarchyLoadOptions& options) {
    if (!hierarchy || !node)
        return;
    std::shared_ptr<CHierarchyObject> parent;
    if (const std::shared_ptr<CProject_Location> location = DynamicCast<CProject_Location>(node)) {
        parent = location->GetZoomRoot();
        // A root in another tree would hold objects of this hierarchy past its clear.
        if (parent && parent->GetOwningHierarchy() != hierarchy.get())
            parent.reset();
    } else if (!node->IsKindOf(CProject_MiniGame::StaticClassInfo().get()) &&
             !node->IsKindOf(CProject_HOGame::StaticClassInfo().get()))
        return;
    const bool inHOGame = node->IsKindOf(CProject_HOGame::StaticClassInfo().get());
    const std::shared_ptr<CClassTypeInfo> contentClass = FindClass("CZoomContent");
    for (const SZoomRecord& record : CollectZoomNodes(*node)) {
        // Listed before the duplicate check, because EnterZoomGroups moves only the files in a
        // node's own list. If locations A and B both name one file, A's call loads the group and
        // B's call only lists the file; entering B later pulls the group out of A's hierarchy.
        zoomFiles.push_back(record.fileName);
        if (zoomGroups_.count(record.fileName) != 0)
            continue;
        const std::shared_ptr<CHierarchyObject> group = hierarchy->NewObject(record.name, kZoomGroupClass, parent);
        if (!group)
            continue;
        // The contents exist only after this load, so collecting and hiding them has to come after
        // it.
        hierarchy->LoadFile(record.fileName, group, options);
        if (const std::shared_ptr<CHierarchyObjectCollection> contents = group->CollectDescendantsOfClass(contentClass)) {
            for (const std::shared_ptr<CHierarchyObject>& content : contents->GetObjects()) {
                // Contents start hidden. The hidden-object mark comes from the node whose call
                // loaded the file; a later node sharing the file skips this loop and leaves the
                // mark as it is.
                WriteBool(*content, "Visible", false);
                if (IZoomContentPeer* peer = AsZoomContentPeer(content.get()))
                    peer->SetInHOGame(inHOGame);
            }
        }
        // The file name travels with the group, since RegisterZoomGroups has nothing else to map a
        // restored group by.
        if (const std::shared_ptr<IProperty> stored = group->FindProperty(kPropertyFilename, ""))
            stored->SetString(record.fileName);
        // The map keeps a weak link, so it never holds a group alive once its hierarchy lets it
        // go.
        zoomGroups_[record.fileName] = group;
    }
}

// Loads nothing. The two halves are independent: without a node the groups are still mapped, and
// without a hierarchy the files are still listed. A group found here replaces an earlier mapping
// for the same file.
void CProject_GameContent::RegisterZoomGroups(const std::shared_ptr<CHierarchy>& hierarchy,
                                              const std::shared_ptr<CHierarchyObject>& node,
                                              std::vector<std::string>& zoomFiles) {
    if (node)
        for (const SZoomRecord& record : CollectZoomNodes(*node))
            zoomFiles.push_back(record.fileName);
    if (!hierarchy)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> groups = hierarchy->CollectObjectsOfClass(FindClass(kZoomGroupClass));
    if (!groups)
        return;
    for (const std::shared_ptr<CHierarchyObject>& group : groups->GetObjects())
        zoomGroups_[ReadText(*group, kPropertyFilename)] = group;
}

// Empty both for an unknown file and for a group that has since been destroyed, so callers need a
// single check.
std::shared_ptr<CHierarchyObject> CProject_GameContent::GetZoomGroup(const std::string& zoomFile) const {
    const auto found = zoomGroups_.find(zoomFile);
    return found == zoomGroups_.end() ? nullptr : found->second.lock();
}

// Moving comes before binding, so the zoom scene binds when the groups are already in the node's
// hierarchy. A node without a registry entry moves nothing but still has its zoom scene bound.
void CProject_GameContent::EnterZoomGroups(const std::shared_ptr<CHierarchyObject>& node) {
    if (!node)
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (const SEntry* entry = FindEntry(*node)) {
        // With a project its answer is final, even an empty one; the entry's hierarchy serves only
        // when there is no project.
        const std::shared_ptr<CHierarchy> target = project ? project->GetHierarchyOfNode(node) : entry->hierarchy;
        const std::shared_ptr<CHierarchyObject> root = target ? target->GetRoot() : nullptr;
        for (const std::string& zoomFile : entry->zoomFiles) {
            const std::shared_ptr<CHierarchyObject> group = GetZoomGroup(zoomFile);
            CHierarchy* current = group ? group->GetOwningHierarchy() : nullptr;
            // A group already in the target stays put, so entering the same node twice moves
            // nothing the second time. Without a target root every group stays where it is.
            if (current != nullptr && root && current != target.get())
                current->MoveObjectToHierarchy(group, root);
        }
    }
    const std::shared_ptr<CHierarchyObject> zoomScene = project ? project->GetZoomSceneFor(node) : nullptr;
    if (!zoomScene)
        return;
    // Read before the contents are released or bound, as it decides both ends of the sequence.
    // True: bind, then show the scene again. False: release the old contents, bind, and leave
    // "Visible" untouched.
    const bool wasVisible = ReadBool(*zoomScene, "Was Visible");
    IZoomScenePeer* peer = AsZoomScenePeer(zoomScene.get());
    if (!wasVisible && peer != nullptr)
        peer->ReleaseZoomContents();
    if (peer != nullptr)
        peer->BindZoomContents();
    if (wasVisible)
        WriteBool(*zoomScene, "Visible", true);
}

} // namespace Velto
