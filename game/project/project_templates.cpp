// The project's look-ups: templates, hierarchy file names and the zoom scene of a node.
#include "game/project/project.h"

#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/zoom_peers.h"
#include "scripting/edition_suffix.h"

namespace Velto {

namespace {

// By suffix index: 0 the plain name, then the editions in order; a content kind selects
// where the search starts.
const std::string& SuffixAt(std::size_t index) {
    // The cast comes before the subtraction so that index 0 gives -1; in the unsigned type it
    // would wrap to a huge value. Index 3 asks for edition 2.
    return GetEditionSuffix(static_cast<std::int32_t>(index) - 1);
}

// Gives the highest suffix index a kind may use: kind 1 gives 2, and a kind outside 0 to 2 gives
// 0, which leaves just the plain name.
std::size_t FirstSuffixForKind(std::int32_t kind) {
    switch (kind) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// Deletes the object from the hierarchy that owns it. An expired reference, or an object that no
// hierarchy owns, changes nothing.
void CProject::AddToRegistrationList(const std::weak_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CHierarchyObject> held = object.lock();
    if (CHierarchy* hierarchy = held ? held->GetOwningHierarchy() : nullptr)
        hierarchy->DeleteObject(held);
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplate(const std::string& name, std::int32_t kind) {
    if (!templatesHierarchy_)
        return nullptr;
    // Runs downwards from the kind's own edition to the plain name, so the most specific template
    // wins. The test decrements before the body runs: kind 1 starts at 3 and tries indexes 2, 1
    // and 0, and the unsigned counter is never used after wrapping.
    for (std::size_t index = FirstSuffixForKind(kind) + 1; index-- > 0;) {
        if (std::shared_ptr<CHierarchyObject> found =
                templatesHierarchy_->FindObjectByPath(name + SuffixAt(index)))
            return found;
    }
    return nullptr;
}

std::shared_ptr<CHierarchyObject> CProject::FindTemplateForCurrentContent(const std::string& name) {
    return FindTemplate(name, GetGameContentType());
}

void CProject::SetTemplatesHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    // The first hierarchy set stays; later calls are ignored, so templates already handed out keep
    // matching the look-ups.
    if (!templatesHierarchy_)
        templatesHierarchy_ = hierarchy;
}

void CProject::AddNodeEntry(const std::shared_ptr<CProject_Hierarchy>& node,
                            const std::shared_ptr<CHierarchy>& hierarchy) {
    if (!node)
        return;
    SNodeEntry entry;
    entry.node = node;
    entry.fileName = node->GetHierarchyFileName();
    entry.hierarchy = hierarchy;
    // An entry already registered at this position is kept and the new one is dropped. The file
    // name is the one the node had at registration.
    nodeRegistry_.try_emplace(GetNodePosition(*node), std::move(entry));
}

std::shared_ptr<CHierarchy> CProject::GetHierarchyOfNode(const std::shared_ptr<CHierarchyObject>& node) const {
    if (!node)
        return nullptr;
    const auto found = nodeRegistry_.find(LookUpNodePosition(*node));
    // The position alone is not enough, since another node may be registered there; the entry
    // counts only if it holds this very node. A match with a null hierarchy returns null without
    // asking the game content.
    if (found != nodeRegistry_.end() && found->second.node == node)
        return found->second.hierarchy;
    // Nodes outside the registry are looked up in their game content, which loads the hierarchy on
    // demand if its entry has none yet.
    if (const std::shared_ptr<CProject_GameContent> content = FindGameContentOf(node.get()))
        if (const CProject_GameContent::SEntry* entry = content->FindEntry(*node))
            return entry->hierarchy ? entry->hierarchy : content->LoadEntryOnDemand(*node);
    return nullptr;
}

std::string CProject::GetHierarchyFileNameOf(const CHierarchy* hierarchy) const {
    // Without this check a null argument would match the first registered entry that has no
    // hierarchy and return its file name.
    if (hierarchy != nullptr) {
        for (const auto& [position, entry] : nodeRegistry_) {
            if (entry.hierarchy.get() == hierarchy)
                return entry.fileName;
        }
        for (int kind = 0; kind < kGameContentSlots; ++kind) {
            const std::shared_ptr<CProject_GameContent> content = GetGameContentOfKind(kind);
            if (!content)
                continue;
            std::string fileName = content->GetHierarchyFileNameOf(hierarchy);
            if (!fileName.empty())
                return fileName;
        }
    }
    // Callers get this text rather than an empty string, so testing the result for emptiness does
    // not detect a failed look-up.
    return "Unknown HO";
}

std::string CProject::GetBinaryHierarchyFileName(const std::string& fileName) {
    std::string binary = CHierarchy::GetBinaryCompanionPath(fileName);
    // Falls back to the name passed in when there is no companion path.
    return binary.empty() ? fileName : binary;
}

// Tries the candidates from most to least specific: the node's custom scene, the common scene for
// content nodes, the first zoom scene under the HUD, then a search by the node's hierarchy. A null
// node gets the common scene, which may itself be null.
std::shared_ptr<CHierarchyObject> CProject::GetZoomSceneFor(const std::shared_ptr<CHierarchyObject>& node) const {
    std::shared_ptr<CHierarchyObject> common = commonZoomScene_.Lock();
    if (!node)
        return common;
    if (const std::shared_ptr<CProject_Hierarchy> sceneNode = DynamicCast<CProject_Hierarchy>(node))
        if (std::shared_ptr<CHierarchyObject> custom = sceneNode->GetCustomZoomScene())
            return custom;
    const bool inContent = IsInGameContent(node.get());
    if (inContent && common)
        return common;
    if (sceneHierarchy_) {
        if (const std::shared_ptr<CHierarchyObject> hud = sceneHierarchy_->FindObjectByPath("HUDScene")) {
            const std::shared_ptr<CHierarchyObjectCollection> scenes =
                hud->CollectDescendantsOfClass(FindClass("CZoomScene"));
            if (scenes && scenes->GetCount() > 0)
                return scenes->GetItem(0);
        }
    }
    // Only nodes outside game content reach the search by hierarchy; a content node with no scene
    // so far gets null.
    if (!inContent)
        return FindZoomSceneByHierarchy(GetHierarchyOfNode(node).get(), true);
    return nullptr;
}

void CProject::EnsureEventTrackingSession(const std::shared_ptr<CHierarchy>& hierarchy) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFeaturePack> featurePack = core ? core->GetFeaturePack() : nullptr;
    if (!hierarchy || !featurePack || !featurePack->GetEventTrackingService())
        return;
    const std::shared_ptr<CHierarchyObjectCollection> sessions =
        hierarchy->CollectObjectsOfClass(FindClass("CEventTrackingSession"));
    // An existing session ends the call, which makes it harmless to repeat after every load or
    // attach.
    if (sessions && sessions->GetCount() > 0)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> huds = hierarchy->CollectObjectsOfClass(FindClass("CHUD"));
    // With several HUDs no one of them is the top scene's.
    if (!huds || huds->GetCount() != 1)
        return;
    hierarchy->NewObject("EventTrackingSession", "CEventTrackingSession", huds->GetItem(0));
}

} // namespace Velto
