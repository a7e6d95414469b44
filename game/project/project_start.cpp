// The project's start: the player's folders and profiles, one hierarchy per scene node, the
// few loaded at once and a background preload of the rest; then the first scene.
#include "game/project/project.h"

#include "core/async_task.h"
#include "core/in_game_console.h"
#include "core/io_manager_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_achievements.h"
#include "game/project/project_game_content.h"
#include "game/project/project_nodes.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/input.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"

#include <string_view>

namespace Velto {

// The entries the job loads, each with the hierarchy made for it on the main thread. The
// job writes only here; the main thread reads it once `done` is seen set.
struct CProject::SPreload {
    struct SItem {
        // Key of the entry in nodeRegistry_. The node is kept beside it so that TakeOverPreload
        // can tell whether the entry at that position really belongs to this item.
        NodePosition position;
        std::shared_ptr<CProject_Hierarchy> node;
        std::string fileName;
        std::shared_ptr<CHierarchy> hierarchy;
    };
    std::vector<SItem> items;
    std::atomic<bool> done{false};

    void Run() {
        for (SItem& item : items)
            item.hierarchy->LoadFile(item.fileName);
        // The release store pairs with the acquire load in PollPreload: a thread that sees true
        // also sees all that the LoadFile calls wrote.
        done.store(true, std::memory_order_release);
    }
};

namespace {

// True by flag or by name. The name test is case-sensitive and finds the text anywhere:
// "MainMenu_Old" matches, "mainmenu" needs the flag.
bool IsMainMenuLike(const CProject_Hierarchy& node) {
    return node.IsMainMenu() || std::string_view(node.GetName()).find("MainMenu") != std::string_view::npos;
}

} // namespace

// The survey setting wins over the edition. With gameName_ "Foo" the result is "Foo/Survey" in a
// survey build, otherwise "Foo/CE" or "Foo/SE".
std::string CProject::GetSaveFolderName() const {
    if (survey_)
        return gameName_ + "/Survey";
    return gameName_ + (isCE_ ? "/CE" : "/SE");
}

// BuildNodeRegistry must come before StartPreload, which runs the list of items that the registry
// pass collected.
void CProject::Start() {
    ApplyDisplaySettings();
    ApplyInputMapping();
    PrepareProfiles();
    BuildNodeRegistry();
    StartPreload();
}

void CProject::PrepareProfiles() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<CProfileManager> profiles = core != nullptr ? core->GetProfileManager() : nullptr;
    if (!profiles)
        return;
    // Both names are set before LoadProfiles, and the display settings are read after it, so that
    // they reflect what was loaded.
    profiles->SetGameFolderName(GetSaveFolderName());
    profiles->SetCompanyName(companyName_);
    profiles->LoadProfiles();
    SetAspectCorrection(profiles->IsAspectCorrection());
    RequestFullscreen(profiles->IsFullscreen());
}

// Makes one registry entry per scene node that has a file. Entries loaded here get their hierarchy
// at once; for the others it stays unset in the entry and waits in preload_ until TakeOverPreload.
void CProject::BuildNodeRegistry() {
    IKyve* core = GetEngineCore();
    CHierarchy* tree = GetOwningHierarchy();
    if (core == nullptr || tree == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> nodes =
        tree->CollectObjectsOfClass(CProject_Hierarchy::StaticClassInfo());
    if (!nodes)
        return;
    const std::shared_ptr<CHierarchyObject> startup = startupHierarchy_.Lock();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects()) {
        const std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object);
        // Zooms load with their scene, and a content's nodes belong to the content.
        if (!node || DynamicCast<CProject_Zoom>(node) || node->GetHierarchyFileName().empty() ||
            IsInGameContent(node.get()))
            continue;
        const std::shared_ptr<CHierarchy> hierarchy =
            std::static_pointer_cast<CHierarchy>(core->CreateHierarchy(false, false));
        if (!hierarchy)
            continue;
        // Set before any LoadFile, so code that runs during loading already finds the project as
        // the owner.
        hierarchy->SetOwner(self);
        SNodeEntry entry;
        entry.node = node;
        entry.fileName = node->GetHierarchyFileName();
        const bool templates = DynamicCast<CProject_Templates>(node) != nullptr;
        // These cannot wait for the job: EnterFirstScene waits for the preload only when the
        // startup node lies in a content, and otherwise prepares the main menu straight away.
        if (node == startup || IsMainMenuLike(*node) || templates) {
            hierarchy->LoadFile(entry.fileName);
            entry.hierarchy = hierarchy;
            entry.loadPending = false;
            // Only the flag counts here. A node that merely has "MainMenu" in its name is loaded
            // early but does not become the target of main menu requests.
            if (node->IsMainMenu())
                mainMenuNode_ = node;
            if (templates)
                SetTemplatesHierarchy(hierarchy);
        } else {
            if (!preload_)
                preload_ = std::make_shared<SPreload>();
            preload_->items.push_back({GetNodePosition(*node), node, entry.fileName, hierarchy});
        }
        // try_emplace keeps the first entry at a position. A later node with the same position is
        // not registered, and TakeOverPreload clears its preloaded hierarchy because the nodes
        // differ.
        nodeRegistry_.try_emplace(GetNodePosition(*node), std::move(entry));
    }
}

void CProject::StartPreload() {
    // Even with nothing to load, the contents are prepared when the preload is taken over.
    if (!preload_)
        preload_ = std::make_shared<SPreload>();
    if (!dataCheckHold_)
        dataCheckHold_ = std::make_unique<CDataCheckHold>();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IIOManager> io = core != nullptr ? core->GetIOManager() : nullptr;
    std::shared_ptr<IAsyncTask> task = io ? io->CreateAsyncTask() : nullptr;
    if (task) {
        // The job holds its own share of the list, so the items outlive any reset of preload_
        // while it runs.
        std::shared_ptr<SPreload> job = preload_;
        task->SetJob([job](const std::shared_ptr<IAsyncTask>&) { job->Run(); }, false);
        // The task is stored only once it has started, so nobody waits for one that never ran. No
        // I/O manager, no task and a failed start all end in the direct run below.
        if (task->Start(0)) {
            preloadTask_ = std::move(task);
            return;
        }
    }
    // The game starts later but the same.
    VELTO_LOG(LogInfo, "The preload runs on the main thread");
    preload_->Run();
    TakeOverPreload();
}

// The non-blocking counterpart of WaitForPreload: it does nothing until the job has set its flag.
void CProject::PollPreload() {
    if (preload_ && preload_->done.load(std::memory_order_acquire))
        TakeOverPreload();
}

void CProject::WaitForPreload() {
    if (!preload_)
        return;
    // Blocks until the job is through. TakeOverPreload empties preload_, so a later call returns
    // at the top.
    if (preloadTask_)
        preloadTask_->WaitUntilFinished();
    TakeOverPreload();
}

// Gives warnings only and changes nothing. The difficulty dialog is checked whatever the edition:
// with both dialogs absent, isCE_ gives two warnings and the other edition one.
void CProject::WarnIfPlayCannotChoose(bool dialogsHoldContentChoice, bool dialogsHoldDifficulty) const {
    if (GetDataLine() == 0)
        return;
    if (isCE_ && !dialogsHoldContentChoice)
        VELTO_LOG(LogWarning,
                  "%s: \"is_ce\" is 1 (its default) and no dialog of the project is a %s: Play finds no content to "
                  "choose and does nothing; set \"is_ce\" to 0 or add the dialog",
                  DataPlaceOf(*this).c_str(), kContentChoiceDialogClass);
    if (!dialogsHoldDifficulty)
        VELTO_LOG(LogWarning,
                  "%s: no dialog of the project is a %s: Play, with no saved game to continue, finds no difficulty "
                  "to ask and does nothing; add the dialog",
                  DataPlaceOf(*this).c_str(), kDifficultyDialogClass);
}

// Runs on the main thread after the job: it moves the loaded hierarchies into the registry,
// registers dialogs and achievements, and only then prepares the game contents, which can thus
// find every registered hierarchy in place.
void CProject::TakeOverPreload() {
    // Ends when the preloaded trees are all in place, below.
    const std::unique_ptr<CDataCheckHold> hold = std::move(dataCheckHold_);
    // Taken out of the member first, so that a PollPreload or WaitForPreload reached from the work
    // below finds nothing left to take over.
    const std::shared_ptr<SPreload> preload = std::move(preload_);
    preload_.reset();
    if (!preload)
        return;
    // The job has returned: its thread ends without touching anything of ours.
    if (preloadTask_) {
        preloadTask_->WaitUntilFinished();
        preloadTask_.reset();
    }
    for (SPreload::SItem& item : preload->items) {
        const auto found = nodeRegistry_.find(item.position);
        // Happens when two nodes shared a position and the other one got the entry.
        if (found == nodeRegistry_.end() || found->second.node != item.node) {
            // The hierarchy holds itself until cleared.
            item.hierarchy->Clear();
            continue;
        }
        found->second.hierarchy = item.hierarchy;
        found->second.loadPending = false;
        if (const std::shared_ptr<CProject_Dialogs> dialogs = DynamicCast<CProject_Dialogs>(item.node))
            RegisterDialogHierarchy(dialogs->GetContentType(), item.hierarchy);
        if (const std::shared_ptr<CProject_Achievements> achievements =
                DynamicCast<CProject_Achievements>(item.node)) {
            RegisterAchievements(achievements);
            // Registering does not prove that this node was chosen, so the hierarchy goes to it
            // only if the project now reports it as its achievements.
            if (GetAchievements() == achievements)
                achievements->SetAchievementsHierarchy(item.hierarchy);
        }
    }
    // The search through the dialogs serves only the warnings, so it is skipped when no log sink
    // would receive them.
    if (IsLogSinkSet()) {
        const auto held = [this](const char* className) {
            const std::shared_ptr<CClassTypeInfo> wanted = FindClass(className);
            for (const auto& [type, dialogs] : dialogHierarchies_) {
                // A class name that FindClass does not know leaves `wanted` null and counts as not
                // held.
                const std::shared_ptr<CHierarchyObjectCollection> found =
                    wanted && dialogs ? dialogs->CollectObjectsOfClass(wanted) : nullptr;
                if (found && found->GetCount() != 0)
                    return true;
            }
            return false;
        };
        WarnIfPlayCannotChoose(held(kContentChoiceDialogClass), held(kDifficultyDialogClass));
    }
    CHierarchy* tree = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObjectCollection> contents =
        tree != nullptr ? tree->CollectObjectsOfClass(CProject_GameContent::StaticClassInfo()) : nullptr;
    if (!contents)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : contents->GetObjects()) {
        const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(object);
        if (!content)
            continue;
        content->PrepareContentRegistry();
        const std::int32_t kind = content->GetContentType();
        // The kind becomes an array index below, so a value out of range must stop here. Its
        // registry has been prepared all the same.
        if (kind < 0 || kind >= kGameContentSlots) {
            VELTO_LOG(LogWarning, "Game content %s has the content type %d, outside 0 to 2; it gets no slot",
                      Quoted(content->GetName()).c_str(), kind);
            continue;
        }
        // A later content of the same kind takes the slot.
        gameContents_[static_cast<std::size_t>(kind)] = content;
    }
}

void CProject::Destroy() {
    // Abandon comes before the release, unlike in TakeOverPreload, where the hold simply ends with
    // its scope.
    if (dataCheckHold_)
        dataCheckHold_->Abandon();
    dataCheckHold_.reset();
    // The job writes into the hierarchies that are cleared next, so it has to finish first.
    if (preloadTask_)
        preloadTask_->WaitUntilFinished();
    preloadTask_.reset();
    // Hierarchies not yet taken over are absent from their registry entries, so the loop over the
    // registry would miss them and they would go on holding themselves.
    if (preload_)
        for (SPreload::SItem& item : preload_->items)
            item.hierarchy->Clear();
    preload_.reset();
    for (auto& [position, entry] : nodeRegistry_)
        if (entry.hierarchy)
            entry.hierarchy->Clear();
    nodeRegistry_.clear();
    dialogHierarchies_.clear();
    templatesHierarchy_.reset();
    mainMenuNode_.reset();
    sceneHierarchy_.reset();
    switchers_.clear();
    CHierarchyRoot::Destroy();
}

void CProject::PrepareMainMenu() {
    for (const auto& [position, entry] : nodeRegistry_) {
        if (!entry.node || !IsMainMenuLike(*entry.node))
            continue;
        if (entry.hierarchy) {
            // Activating and deactivating at once does the activation work ahead of time and
            // leaves the menu inactive. The first match ends the search, even if it has no
            // hierarchy.
            entry.hierarchy->Activate();
            entry.hierarchy->Deactivate();
        }
        return;
    }
}

// Opens the startup node without a fade. Null means no startup node, no file name or no hierarchy;
// in the last two cases currentNode_ is already set.
std::shared_ptr<CHierarchy> CProject::EnterFirstScene() {
    // The same 2 seconds that DoSwitchMap sets after a switch.
    renderToBitmapCountdown_ = 2.0f;
    const std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(startupHierarchy_.Lock());
    if (!node)
        return nullptr;
    const std::shared_ptr<CProject_GameContent> content = FindGameContentOf(node.get());
    if (content) {
        // The content's registry is prepared when the preload is taken over.
        WaitForPreload();
        currentGameContent_ = content;
        content->LoadContent(false);
        contentLoaded_ = true;
    } else {
        PrepareMainMenu();
    }
    currentNode_ = node;
    if (node->GetHierarchyFileName().empty())
        return nullptr;
    sceneHierarchy_ = GetHierarchyOfNode(node);
    if (!sceneHierarchy_)
        return nullptr;
    const std::shared_ptr<CClassTypeInfo>& nodeClass = node->GetClassTypeInfo();
    // Exact class comparison, not IsKindOf: a node of a class derived from one of these still gets
    // the top scenes.
    if (nodeClass != CProject_Hierarchy::StaticClassInfo() && nodeClass != CProject_CutScene::StaticClassInfo() &&
        nodeClass != CProject_StartupMap::StaticClassInfo())
        AttachTopScenes(false, true);
    AttachCursorObject(sceneHierarchy_);
    sceneHierarchy_->Activate();
    // switchers_ must be filled before the update scans for requests, because RunSwitcherCheck
    // looks at nothing else.
    CollectHierarchySwitchers();
    ListenToInput();
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr)
        input->Reset();
    if (content) {
        // Entered a scene of the content: event 8, kind 1.
        AchievementEvent event;
        event.eventId = 8;
        event.eventKind = 1;
        event.sender = GetSelf();
        event.argument = node;
        PostAchievementEvent(event);
    }
    sceneHierarchy_->Enter();
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole())
        console->SetCurrentHierarchy(sceneHierarchy_);
    return sceneHierarchy_;
}

// Appends without clearing, so callers entering a new scene must empty switchers_ first, as
// DoSwitchMap and WalkToResumableNode do.
void CProject::CollectHierarchySwitchers() {
    const std::shared_ptr<CClassTypeInfo> switcherClass = FindClass("CHierarchySwitcher");
    if (!sceneHierarchy_ || !switcherClass)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found = sceneHierarchy_->CollectObjectsOfClass(switcherClass);
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& switcher : found->GetObjects()) {
        switchers_.push_back(switcher);
        // A switch a switcher had begun is called off.
        bool active = false;
        // Without the reset, the first scan would take the leftover "Active" for a new request and
        // leave the scene just opened.
        if (const std::shared_ptr<IProperty> property = switcher->FindProperty("Active", ""))
            if (property->GetBool(active) && active)
                property->SetBool(false);
    }
}

} // namespace Velto
