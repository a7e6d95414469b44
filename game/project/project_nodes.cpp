/*
 * Registers the node classes of a project's tree with their editable fields, and gives some of
 * them work to do. Entering an extras or strategy-guide node prepares its scene once. A custom map
 * loads its file in the background and moves the result into a target, advancing one state at a
 * time from Update. A working-thread cut scene connects a game content's job to the project's
 * update trigger and runs its actions when the job reports back. Most of this finds the project by
 * climbing from the node to the top of its tree.
 */
#include "game/project/project_nodes.h"

#include "core/io_manager_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "game/project/project.h"
#include "game/project/project_constants.h"
#include "game/project/project_game_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/zoom_peers.h"
#include "scripting/action_logic.h"
#include "widgets/base_progress_bar.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CProject_Group, CHierarchyObject, "CProject_Group", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Hierarchy, CHierarchyObject, "CProject_Hierarchy", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Location, CProject_Hierarchy, "CProject_Location", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_HOGame, CProject_Hierarchy, "CProject_HOGame", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_MiniGame, CProject_Hierarchy, "CProject_MiniGame", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Zoom, CProject_Hierarchy, "CProject_Zoom", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Diary, CProject_Hierarchy, "CProject_Diary", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_HUD, CProject_Hierarchy, "CProject_HUD", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Items, CProject_Hierarchy, "CProject_Items", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_InGameMenu, CProject_Hierarchy, "CProject_InGameMenu", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Extras, CProject_Hierarchy, "CProject_Extras", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Dialogs, CProject_Hierarchy, "CProject_Dialogs", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Templates, CProject_Hierarchy, "CProject_Templates", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_StartupMap, CProject_Hierarchy, "CProject_StartupMap", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_CustomMap, CProject_Hierarchy, "CProject_CustomMap", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_CutScene, CProject_Hierarchy, "CProject_CutScene", kClassProjectNode);
// The base named here is CProject_CutScene, the parent whose Update this class calls, so the
// kind-of tests follow the same line as the C++ classes.
VELTO_RTTI_CLASS(CProject_CutSceneWorkingThread, CProject_CutScene, "CProject_CutSceneWorkingThread",
                 kClassProjectNode);
VELTO_RTTI_CLASS(CProject_StrategyGuide, CProject_CutScene, "CProject_StrategyGuide", kClassProjectNode);

namespace {

constexpr const char* kHardwareButtons = "Hardware Buttons";

// Hands the added field back, so the caller can wrap further flags and texts around the same call.
std::shared_ptr<CClassField> AddDescribed(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                          std::shared_ptr<CClassField> field, const char* description) {
    return SetFieldDescription(classInfo->AddField(std::move(field)), description);
}

// Looks the class up by name, so its header is not needed here. A class that is not registered
// gives false.
bool IsOfClassNamed(const CRttiClass& object, std::string_view className) {
    const std::shared_ptr<CClassTypeInfo> classInfo = FindClass(className);
    return classInfo && object.IsKindOf(classInfo.get());
}

// The first pop-up down the chain of first children is hidden until it is opened.
void HideFirstPopUp(CHierarchyObject& group) {
    const std::shared_ptr<CClassTypeInfo> popUpClass = FindClass("CPopUpContent");
    // The search begins with the group itself and then follows the front child at each level, so a
    // pop-up that is a second child is not found. It stops at the first pop-up; those nested
    // inside it keep their visibility.
    for (CHierarchyObject* object = &group; object != nullptr;) {
        if (popUpClass && object->IsKindOf(popUpClass.get())) {
            if (const std::shared_ptr<IProperty> visible = object->FindProperty("Visible", ""))
                visible->SetBool(false);
            return;
        }
        const std::vector<CHierarchyObject*>& children = object->GetChildren();
        object = children.empty() ? nullptr : children.front();
    }
}

// The first entry of an extras or strategy-guide node: zoom groups for the zoom nodes below
// it, and the scene's zoom scene takes the zoom contents.
void PrepareSceneOnFirstEntry(CProject_Hierarchy& node, bool& prepared) {
    if (prepared)
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(node.GetHierarchyOwner());
    // Zoom groups are made in the hierarchy the project keeps for this node, not in the project's
    // own tree.
    const std::shared_ptr<CHierarchy> scene = project ? project->GetHierarchyOfNode(node.GetSelf()) : nullptr;
    if (scene) {
        for (CHierarchyObject* child : node.GetChildren()) {
            // Only direct children count, and a zoom without a file name has nothing to load.
            const auto* zoom = dynamic_cast<const CProject_Zoom*>(child);
            if (zoom == nullptr || zoom->GetHierarchyFileName().empty())
                continue;
            const std::string fileName = zoom->GetHierarchyFileName();
            // The group takes the file name as its object name. Its class is checked before use
            // because it was asked for by name.
            const std::shared_ptr<CHierarchyObject> group = scene->NewObject(fileName, "CZoomGroup", nullptr);
            if (!group || !IsOfClassNamed(*group, "CZoomGroup"))
                continue;
            scene->LoadFile(fileName, group);
            // Written after the load, so the property ends up as the node's file name even if the
            // load set it too.
            if (const std::shared_ptr<IProperty> stored = group->FindProperty("Filename", ""))
                stored->SetString(fileName);
            HideFirstPopUp(*group);
        }
        const std::shared_ptr<CClassTypeInfo> zoomSceneClass = FindClass("CZoomScene");
        const std::shared_ptr<CHierarchyObjectCollection> zoomScenes =
            zoomSceneClass ? scene->CollectObjectsOfClass(zoomSceneClass) : nullptr;
        // Comes after the loop because the zoom scene binds contents that the loop has just made.
        // If the scene holds several zoom scenes, the first one found is used.
        if (zoomScenes && !zoomScenes->GetObjects().empty())
            if (IZoomScenePeer* peer = AsZoomScenePeer(zoomScenes->GetObjects().front().get()))
                peer->BindZoomContents();
    }
    // Set even when no scene was found, so later entries do not try again.
    prepared = true;
}

} // namespace

namespace {

// Collects child indexes while climbing to the root, then reverses them to read from the root
// down. For the third child of the root's first child it pushes 2, then 0, and ends with {0, 2}. A
// root gives an empty position.
void FillNodePosition(const CHierarchyObject& node, NodePosition& position) {
    position.clear();
    const CHierarchyObject* child = &node;
    for (const CHierarchyObject* parent = node.GetParentObject(); parent != nullptr;
         child = parent, parent = parent->GetParentObject())
        position.push_back(static_cast<std::uint32_t>(parent->GetChildIndex(child)));
    std::reverse(position.begin(), position.end());
}

} // namespace

NodePosition GetNodePosition(const CHierarchyObject& node) {
    NodePosition position;
    FillNodePosition(node, position);
    return position;
}

// Saves an allocation by refilling one vector per thread. The reference holds the answer only
// until the next call on that thread, and two results kept side by side would be the same vector;
// use GetNodePosition for a value to keep.
const NodePosition& LookUpNodePosition(const CHierarchyObject& node) {
    thread_local NodePosition position;
    FillNodePosition(node, position);
    return position;
}

bool CProject_Group::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(
        CreateBoolField(kGroupEditorOnly, kPropertyCEOnly, VELTO_FIELD_OFFSET(CProject_Group, ceOnly_)));
    return true;
}

// Fields are tied to members by offset, so the kind of field created must fit the member's type. A
// member whose type changes needs its Create call changed with it.
bool CProject_Hierarchy::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_Hierarchy;
    // Read from the inside out: the field is added and described, then flagged as a file name,
    // then given the file filter as its second text.
    SetFieldSecondText(
        ApplyFieldFlags(AddDescribed(classInfo, CreateStringField("", "Filename", VELTO_FIELD_OFFSET(C, fileName_)),
                                     "Hierarchy filename."),
                        kFieldFlagFileName),
        kHierarchyFileFilter);
    AddDescribed(classInfo, CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target_)),
                 "Unused.");
    AddDescribed(
        classInfo,
        CreateReferenceField<CHierarchyObject>("", "Custom ZoomScene", VELTO_FIELD_OFFSET(C, customZoomScene_)),
        "Select a ZoomScene object to use as a custom Zoom template.");
    AddDescribed(classInfo, CreateStringField("", "Cheat", VELTO_FIELD_OFFSET(C, cheat_)),
                 "Provide an optional Cheat to forcefully switch to this location during the game.");
    // The editor's tooltip reads as the opposite of what the flag does; it is kept as the
    // editor shows it.
    AddDescribed(classInfo, CreateBoolField("", "Force No Back", VELTO_FIELD_OFFSET(C, forceNoBack_)),
                 "Select this flag if the player can switch back to this location using the BackSwitcher.");
    AddDescribed(classInfo, CreateBoolField("", "Is Main Menu", VELTO_FIELD_OFFSET(C, mainMenu_)),
                 "Select this flag if this location should be identified as the Main Menu. Only one Main Menu "
                 "location in the project is currently supported.");
    AddDescribed(classInfo, CreateBoolField("", "No Res Group", VELTO_FIELD_OFFSET(C, noResGroup_)),
                 "Select this flag to skip resurce generation for this location. This is recommended for copies of "
                 "locations, e.g. HO Scenes or Minigames in Extras.");
    AddDescribed(classInfo,
                 CreateBoolField(kHardwareButtons, "Back: Switch To Main Menu", VELTO_FIELD_OFFSET(C, backToMainMenu_)),
                 "Select this flag if the player can switch to main menu by pressing device back button");
    AddDescribed(classInfo, CreateBoolField(kHardwareButtons, "Back: Exit Game", VELTO_FIELD_OFFSET(C, backExitsGame_)),
                 "Select this flag if the player can exit game by pressing device back button");
    ApplyFieldFlags(
        classInfo->AddField(CreateBoolField(kGroupEditorOnly, kPropertyCEOnly, VELTO_FIELD_OFFSET(C, ceOnly_))),
        kFieldFlagReported);
    return true;
}

void CProject_Hierarchy::OnEntered(const std::shared_ptr<CProject_GameContent>&) {}

// Climbs to the top of the tree and answers with it when it is the project, or null for a node in
// a tree of its own. The class name must be exactly CProject; a derived class would not pass.
std::shared_ptr<CHierarchyObject> CProject_Hierarchy::GetHierarchyOwner() const {
    const CHierarchyObject* top = this;
    while (top->GetParentObject() != nullptr)
        top = top->GetParentObject();
    if (top->GetClassName() != "CProject")
        return nullptr;
    return top->GetSelf();
}

// The field accepts any hierarchy object, so the class is checked on reading. An unset reference,
// a destroyed target and an object of another class all give null.
std::shared_ptr<CHierarchyObject> CProject_Hierarchy::GetCustomZoomScene() const {
    std::shared_ptr<CHierarchyObject> scene = customZoomScene_.Lock();
    if (!scene || !IsOfClassNamed(*scene, "CZoomScene"))
        return nullptr;
    return scene;
}

bool CProject_Location::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_Location;
    AddDescribed(classInfo,
                 CreateReferenceField<CHierarchyObject>("", kPropertyZoomRoot, VELTO_FIELD_OFFSET(C, zoomRoot_)),
                 "Select a node to attach zooms to.");
    AddDescribed(
        classInfo,
        CreateFlagField("Customize", "Disable InGameMenu", VELTO_FIELD_OFFSET(C, objectFlags_), kFlagDisableInGameMenu),
        "Select this flag to disable opening In Game Menu in this location.");
    return true;
}

// The stored bit says disabled, so the answer is turned round: a clear bit allows the menu,
// whatever the other bits are.
bool CProject_Location::AllowsInGameMenu() const { return (objectFlags_ & kFlagDisableInGameMenu) == 0; }

bool CProject_Zoom::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(CreateBoolField("", "Use Own Res Group", VELTO_FIELD_OFFSET(CProject_Zoom, ownResGroup_)));
    return true;
}

bool CProject_Extras::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddField(
        CreateBoolField("", "Can enter from game", VELTO_FIELD_OFFSET(CProject_Extras, canEnterFromGame_)));
    return true;
}

void CProject_Extras::OnEntered(const std::shared_ptr<CProject_GameContent>&) {
    PrepareSceneOnFirstEntry(*this, prepared_);
}

void CProject_StrategyGuide::OnEntered(const std::shared_ptr<CProject_GameContent>&) {
    PrepareSceneOnFirstEntry(*this, prepared_);
}

bool CProject_Dialogs::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    ApplyFieldFlags(classInfo->AddField(
                        CreateIntField("", kPropertyContentType, VELTO_FIELD_OFFSET(CProject_Dialogs, contentType_))),
                    kFieldFlag40);
    return true;
}

bool CProject_CustomMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    classInfo->AddTrigger(CreateVoidTriggerDef("OnLoad"));
    return true;
}

// The loaded hierarchy has to be cleared, not just dropped, since a hierarchy holds itself until
// then.
CProject_CustomMap::~CProject_CustomMap() { ReleaseLoadedHierarchy(); }

// Notes where the loaded objects shall go and leaves the work to Update. A given hierarchy is used
// as it is; otherwise the one that owns the parent is taken. True means the request was noted, not
// that the load will succeed.
bool CProject_CustomMap::RequestLoad(const std::shared_ptr<CHierarchyObject>& targetParent,
                                     const std::shared_ptr<CHierarchy>& targetHierarchy) {
    if (!targetParent && !targetHierarchy)
        return false;
    std::shared_ptr<CHierarchy> hierarchy = targetHierarchy;
    if (!hierarchy)
        if (CHierarchy* owning = targetParent->GetOwningHierarchy())
            hierarchy = owning->GetSelfPointer();
    // Both targets are held weakly, so a waiting request does not keep a closed scene alive.
    // MergeLoadedObjects looks again whether they still exist.
    targetHierarchy_ = hierarchy;
    targetParent_ = targetParent;
    loadState_ = kLoadRequested;
    return true;
}

// Takes at most one step per call, and only while the IO manager is idle. A request starts its
// load in one update, the updates during the load return early, and the first idle one after it
// merges. Other work of the manager delays both steps as well.
void CProject_CustomMap::Update(float seconds) {
    CProject_Hierarchy::Update(seconds);
    if (loadState_ == kIdle)
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IIOManager> io = core != nullptr ? core->GetIOManager() : nullptr;
    // Without a manager nothing loads; the request waits.
    if (!io || io->IsBusy())
        return;
    if (loadState_ == kLoadRequested)
        StartBackgroundLoad();
    else if (loadState_ == kLoading)
        MergeLoadedObjects();
}

void CProject_CustomMap::StartBackgroundLoad() {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    // Lets go of what an earlier load left behind, such as one whose target had vanished before
    // the merge.
    ReleaseLoadedHierarchy();
    loadedHierarchy_ = std::dynamic_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
    if (!loadedHierarchy_) {
        VELTO_LOG(LogWarning, "Custom map %s could not make a hierarchy to load into", Quoted(GetName()).c_str());
        // The state stays at kLoadRequested, so the next idle update tries again.
        return;
    }
    // The owner is set before the load starts, so it is in place while the objects are being made.
    loadedHierarchy_->SetOwner(GetHierarchyOwner());
    // A load that does not start leaves the hierarchy empty: the merge then moves nothing.
    const std::shared_ptr<IIOManager> io = core->GetIOManager();
    if (!io || !io->LoadFileInto(loadedHierarchy_, GetHierarchyFileName(), nullptr))
        VELTO_LOG(LogWarning, "Custom map %s could not start loading %s", Quoted(GetName()).c_str(),
                  Quoted(GetHierarchyFileName()).c_str());
    // Set after the call above, and seen by Update only once the manager is idle again, which is
    // what marks the load as finished.
    loadState_ = kLoading;
}

// Moves the children of the loaded root under the target parent, clears what is left and fires
// OnLoad. When the target is gone it goes idle without the trigger, and the loaded hierarchy is
// held until the next load or the destructor releases it.
void CProject_CustomMap::MergeLoadedObjects() {
    const std::shared_ptr<CHierarchyObject> parent = targetParent_.lock();
    const std::shared_ptr<CHierarchy> target = targetHierarchy_.lock();
    // A destroyed parent may still be held elsewhere: it has left its hierarchy then.
    if (!parent || parent->GetOwningHierarchy() == nullptr || !target || !target->IsAlive()) {
        loadState_ = kIdle;
        return;
    }
    if (loadedHierarchy_) {
        // Moving the front child takes it out of the list, so the next one becomes the front, and
        // the loop ends when the root has no children. The root itself is not moved.
        while (loadedHierarchy_->HasRoot()) {
            const std::shared_ptr<CHierarchyObject> root = loadedHierarchy_->GetRoot();
            if (!root || root->GetChildren().empty())
                break;
            // A shared pointer, so the object stays alive while it belongs to neither tree.
            const std::shared_ptr<CHierarchyObject> first = root->GetChildren().front()->GetSelf();
            // A refused move leaves the same child in front, so without the break the loop would
            // not end.
            if (!loadedHierarchy_->MoveObjectToHierarchy(first, parent))
                break;
        }
        loadedHierarchy_->Clear();
        loadedHierarchy_.reset();
    }
    // Idle before the trigger: a handler of OnLoad may call RequestLoad, and setting the state
    // afterwards would wipe out that request.
    loadState_ = kIdle;
    FireTrigger("OnLoad");
}

void CProject_CustomMap::ReleaseLoadedHierarchy() {
    if (!loadedHierarchy_)
        return;
    // In this state the IO manager may still be filling the hierarchy, so its work is waited for
    // before the hierarchy is cleared. This blocks the calling thread. From StartBackgroundLoad
    // the state is kLoadRequested and there is no wait, as Update has just found the manager idle.
    if (loadState_ == kLoading)
        if (IKyve* core = GetEngineCore())
            if (const std::shared_ptr<IIOManager> io = core->GetIOManager())
                io->WaitUntilIdle();
    loadedHierarchy_->Clear();
    loadedHierarchy_.reset();
}

bool CProject_CutSceneWorkingThread::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_CutSceneWorkingThread;
    AddDescribed(classInfo, CreateIntField("", "Job Type", VELTO_FIELD_OFFSET(C, jobType_)),
                 "0: load the content, 1: save the content the game came from.");
    AddDescribed(classInfo, CreateReferenceField<CProject_GameContent>("", "Content", VELTO_FIELD_OFFSET(C, content_)),
                 "The game content to load.");
    AddDescribed(classInfo,
                 CreateReferenceField<CBaseProgressBar>("", "Progress bar", VELTO_FIELD_OFFSET(C, progressBar_)),
                 "Shows the job's progress.");
    // Registration counts as successful only if the action group was added; the function is
    // registered either way.
    const bool completed = AddActionGroupField(classInfo, "Events", "OnJobCompleted") != nullptr;
    // The function is reached by this text name from the trigger connections in OnEntered and
    // NotifyJobCompleted, so all of them must change together.
    classInfo->AddFunction(MakeFunctionDef("NotifyJobCompleted", &C::NotifyJobCompleted));
    return completed;
}

// Starts the node's job by wiring triggers, and the work itself is then driven by the project's
// updates. Outside a project nothing is started and nothing completes.
void CProject_CutSceneWorkingThread::OnEntered(const std::shared_ptr<CProject_GameContent>& handed) {
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (!project)
        return;
    // Loading works on the content chosen in the field; any other job type takes the content
    // handed over on entry.
    const std::shared_ptr<CProject_GameContent> content =
        jobType_ == 0 ? content_.Lock() : handed;
    // With no content there is nothing to wait for, so the job completes at once and the cut scene
    // can go on. The empty info has no sender, so no trigger is disconnected. This comes before
    // the job type is checked: type 2 without content completes, while type 2 with content logs
    // the warning below.
    if (!content) {
        NotifyJobCompleted(SEventCallInfo{});
        return;
    }
    const char* poll = jobType_ == 0 ? "PollAsyncLoading" : jobType_ == 1 ? "PollAsyncSaving" : nullptr;
    if (poll == nullptr) {
        VELTO_LOG(LogWarning, "Loading cut scene %s has the job type %d: it runs no job and never completes",
                  Quoted(GetName()).c_str(), jobType_);
        return;
    }
    // Once: entering again while the job runs adds nothing.
    project->ConnectTriggerOnce("UpdateWorkingThread", content, poll, false);
    content->ConnectTriggerOnce("JobCompleted", LockSelf(), "NotifyJobCompleted", false);
}

void CProject_CutSceneWorkingThread::Update(float seconds) {
    if (const std::shared_ptr<CBaseProgressBar> bar = progressBar_.Lock()) {
        // The bar shows 0 when the node is outside a project or the content in the field is unset
        // or gone.
        float progress = 0.0f;
        if (GetHierarchyOwner())
            if (const std::shared_ptr<CProject_GameContent> content = content_.Lock())
                progress = content->GetProgress();
        bar->SetValue(progress);
    }
    CProject_CutScene::Update(seconds);
}

void CProject_CutSceneWorkingThread::NotifyJobCompleted(const SEventCallInfo& info) {
    // The connection is undone before the actions run, so an action that enters this node again
    // can connect afresh. There is no sender when OnEntered calls this directly.
    if (info.sender)
        info.sender->DisconnectTrigger("JobCompleted", LockSelf(), "NotifyJobCompleted");
    RunEventActions("OnJobCompleted");
}

} // namespace Velto
