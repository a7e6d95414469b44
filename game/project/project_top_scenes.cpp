// Top scenes: a content's HUD is built into a hierarchy of its own, then its "HUDScene"
// moves into the hierarchy of each current scene in turn.
#include "game/project/project.h"
#include "game/project/project_game_content.h"

#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "reflection/field_property.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_cast.h"
#include "scene/zoom_peers.h"

namespace Velto {

namespace {

constexpr const char* kHUDScene = "HUDScene";
constexpr const char* kTopScene2D = "TopScene2D";

bool FileExists(const std::string& name) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    // With no engine core or file system, every file counts as missing.
    return files && files->Exists(name);
}

// To the end of its parent's children, so it is drawn over its siblings.
void RaiseToTop(CHierarchy& hierarchy, const char* path) {
    // MoveForward is repeated until it reports false, so the loop needs no body. A path that is
    // not found leaves the order alone.
    if (const std::shared_ptr<CHierarchyObject> object = hierarchy.FindObjectByPath(path))
        while (object->MoveForward()) {
        }
}

} // namespace

void CProject_GameContent::LoadTopScene() {
    // With no top file, or no engine core below, the call returns before the drop, so an earlier
    // top hierarchy stays in place.
    if (topFile_.empty())
        return;
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    // A top scene without "HUDScene" is never attached; building again must not leave
    // the earlier one holding itself.
    DropTopHierarchy();
    topHierarchy_ = std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
    if (!topHierarchy_)
        return;
    if (CHierarchy* own = GetOwningHierarchy())
        topHierarchy_->SetOwner(own->GetOwner());
    SHierarchyLoadOptions options;
    // rfind with position 0 tests only the start of the name: a prefix "ab" matches "abc" but not
    // "cab". An empty prefix would match every name, hence the first check.
    if (!savedPrefix_.empty() && topFile_.rfind(savedPrefix_, 0) == 0)
        options.savedFirstWord = HeldWordOf(hudFile_);
    topHierarchy_->LoadFile(topFile_, nullptr, options);
    RaiseToTop(*topHierarchy_, kTopScene2D);
    // Parts are added only when the top file is the HUD file itself; any other top file is taken
    // as loaded.
    if (topFile_ != hudFile_)
        return;
    const std::shared_ptr<CHierarchyObject> hudScene = topHierarchy_->FindObjectByPath(kHUDScene);
    // Stored before the check on the HUD node, so a HUD without a node is still recorded. It
    // becomes null if the file has no "HUDScene".
    hudScene_ = hudScene;
    if (!hudNode_)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> parts =
        hudNode_->CollectDescendantsOfClass(CProject_Hierarchy::StaticClassInfo());
    if (!parts)
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    for (const std::shared_ptr<CHierarchyObject>& object : parts->GetObjects()) {
        const std::shared_ptr<CProject_Hierarchy> part = DynamicCast<CProject_Hierarchy>(object);
        // The HUD node's own file is already loaded as the top file; loading it again as a part
        // would duplicate it.
        if (!part || GuidEquals(part->GetGuid(), hudNode_->GetGuid()))
            continue;
        const std::string& fileName = part->GetHierarchyFileName();
        // A part is accepted if its file exists under the plain or the resolved name; otherwise it
        // is skipped and the loop goes on.
        if (fileName.empty() || (!FileExists(fileName) && !FileExists(ResolveHierarchyFileName(fileName))))
            continue;
        // A part goes under its own target if it has one, otherwise under "HUDScene".
        std::shared_ptr<CHierarchyObject> parent = part->GetTarget();
        if (!parent)
            parent = hudScene;
        topHierarchy_->LoadFile(fileName, parent);
        if (project)
            project->EnsureEventTrackingSession(topHierarchy_);
    }
}

void CProject_GameContent::DropTopHierarchy() {
    if (!topHierarchy_)
        return;
    // Clear destroys the objects still inside, while reset only gives up this reference. Whatever
    // must survive has to be moved out first.
    topHierarchy_->Clear();
    topHierarchy_.reset();
}

// Moves the current content's HUD into the scene hierarchy, building it first if it is missing and
// loadIfMissing is set. Calling it again once the HUD is in place skips the move but still enters
// the zoom groups, if asked, and checks the tracking session.
void CProject::AttachTopScenes(bool loadIfMissing, bool enterZoomGroups) {
    const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_);
    const std::shared_ptr<CHierarchyObject> hudScene = content ? content->GetHUDScene() : nullptr;
    if (hudScene && sceneHierarchy_) {
        CHierarchy* holder = hudScene->GetOwningHierarchy();
        // A HUD already in the scene hierarchy needs no move. The holder is a raw pointer that the
        // drop below may leave dangling, so it must not be used after that.
        if (holder != nullptr && holder != sceneHierarchy_.get()) {
            const std::shared_ptr<CHierarchyObject> root = sceneHierarchy_->GetRoot();
            const bool moved = root && holder->MoveObjectToHierarchy(hudScene, root);
            RaiseToTop(*sceneHierarchy_, kTopScene2D);
            // Clearing the top hierarchy while the HUD is still in it would destroy the HUD.
            if (moved)
                content->DropTopHierarchy();
        }
        // Zoom groups are entered only when the current node belongs to this same content.
        if (enterZoomGroups && currentNode_ && FindGameContentOf(currentNode_.get()) == content)
            content->EnterZoomGroups(currentNode_);
        // The scene now holds the HUD, and with it the playthrough's tracking session.
        EnsureEventTrackingSession(sceneHierarchy_);
        return;
    }
    if (sceneHierarchy_ && loadIfMissing && content) {
        content->LoadTopScene();
        // The second pass gets false for loadIfMissing, so the recursion is one level deep: if the
        // load produced no HUD, it ends there instead of loading again.
        AttachTopScenes(false, enterZoomGroups);
    }
}

// Hides the current node's zoom scene and returns the "HUDScene" found in the scene hierarchy, or
// null if there is none. The HUD is not moved here.
std::shared_ptr<CHierarchyObject> CProject::PrepareTopScenesForSwitch(bool releaseZoomContents) {
    std::shared_ptr<CHierarchyObject> hudScene = sceneHierarchy_ ? sceneHierarchy_->FindObjectByPath(kHUDScene) : nullptr;
    const std::shared_ptr<CHierarchyObject> zoomScene = GetZoomSceneFor(currentNode_);
    if (zoomScene)
        if (const std::shared_ptr<IProperty> visible = zoomScene->FindProperty("Visible", ""))
            visible->SetBool(false);
    // Contents are released only on request and only with a HUD present, whereas the hiding above
    // happens without one too.
    if (releaseZoomContents && hudScene && zoomScene)
        if (IZoomScenePeer* peer = AsZoomScenePeer(zoomScene.get()))
            peer->ReleaseZoomContents();
    return hudScene;
}

} // namespace Velto
