/*
 * Keeps one content's scene registry, counts the time played in it, and drives its load and save
 * as jobs that a per-frame poll starts and later collects. A poll resolves a plan on its own
 * thread, hands the file part to a worker (or runs it in place when none starts), and on a later
 * call runs the closing half and fires "JobCompleted". A preload starts the same file part early
 * and is either taken over by the next load or dropped. The task pointers and the toFinish flags
 * carry the state between calls, so every path waits for a task before resetting it and before
 * using what it produced.
 */
#include "game/project/project_game_content.h"

#include "core/async_task.h"
#include "core/io_manager_interface.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "platform/com/com.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_constants.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <chrono>
#include <limits>
#include <mutex>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CProject_GameContent, CProject_Group, "CProject_GameContent", kClassProjectNode);

namespace {

std::mutex& PlayClockLock() {
    static std::mutex lock;
    return lock;
}

// Callers hold PlayClockLock() while they use the returned reference, since it refers to the one
// shared function object.
std::function<std::uint32_t()>& PlayClockOverride() {
    static std::function<std::uint32_t()> clock;
    return clock;
}

std::uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    // Set by the first call only, so the first reading is about 0 and later ones count from there.
    static const steady_clock::time_point start = steady_clock::now();
    // The count wraps like a 32-bit tick; the play time adds differences only.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

bool FileExists(const std::string& name) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    return files && files->Exists(name);
}

} // namespace

std::uint32_t GetPlayClockMilliseconds() {
    std::function<std::uint32_t()> clock;
    {
        // The lock covers only the copy. The clock runs after it is released, so a clock that
        // itself calls SetPlayClock does not block on this mutex.
        std::lock_guard<std::mutex> guard(PlayClockLock());
        clock = PlayClockOverride();
    }
    return clock ? clock() : SteadyMilliseconds();
}

void SetPlayClock(std::function<std::uint32_t()> clock) {
    std::lock_guard<std::mutex> guard(PlayClockLock());
    PlayClockOverride() = std::move(clock);
}

// Starting from the current reading keeps the first Update from counting the time before the
// content existed.
CProject_GameContent::CProject_GameContent() : lastTick_(GetPlayClockMilliseconds()) {}

bool CProject_GameContent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_GameContent;
    ApplyFieldFlags(classInfo->AddField(CreateIntField("", kPropertyContentType, VELTO_FIELD_OFFSET(C, contentType_))),
                    kFieldFlag40);
    classInfo->AddField(CreateBoolField("", "Save Disabled", VELTO_FIELD_OFFSET(C, saveDisabled_)));
    // Script calls reach the polls by these names, and the DisconnectTrigger calls below pass the
    // same text, so the strings have to change together.
    classInfo->AddFunction(MakeFunctionDef("PollAsyncLoading", &C::PollAsyncLoading));
    classInfo->AddFunction(MakeFunctionDef("PollAsyncSaving", &C::PollAsyncSaving));
    classInfo->AddTrigger(CreateVoidTriggerDef("JobCompleted"));
    return true;
}

void CProject_GameContent::Update(float seconds) {
    CProject_Group::Update(seconds);
    CountPlayTime();
}

void CProject_GameContent::CountPlayTime() {
    const std::uint32_t now = GetPlayClockMilliseconds();
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // Time counts only while the project is in this content, nothing is paused and no dialog is
    // open; without a project nothing counts.
    const bool counting =
        project && project->GetGameContentType() == contentType_ && !paused_ && !project->IsDialogOpen();
    if (counting) {
        // The unsigned 32-bit difference survives a wrap of the clock: from 4294967290 to 10 it
        // gives 16. The sum is taken in 64 bits so that it stops at 4294967295 instead of starting
        // again near 0.
        const std::uint64_t sum = std::uint64_t{playTime_.load()} + std::uint32_t(now - lastTick_);
        constexpr std::uint64_t kMost = std::numeric_limits<std::uint32_t>::max();
        playTime_.store(static_cast<std::uint32_t>(sum < kMost ? sum : kMost));
    }
    // Moves on even when nothing was counted; otherwise the first update after a pause would add
    // the whole pause to the play time.
    lastTick_ = now;
}

void CProject_GameContent::Destroy() {
    // A job still working on the hierarchies ends first.
    for (const std::shared_ptr<IAsyncTask>& task : {loadingTask_, savingTask_})
        if (task)
            task->WaitUntilFinished();
    // A task keeps its job, and the job keeps the content.
    loadingTask_.reset();
    savingTask_.reset();
    loadToFinish_ = false;
    saveToFinish_ = false;
    preloaded_ = false;
    for (auto& [position, entry] : registry_)
        if (entry.hierarchy) {
            entry.hierarchy->Clear();
            entry.hierarchy.reset();
        }
    DropTopHierarchy();
    CProject_Group::Destroy();
}

void CProject_GameContent::PrepareContentRegistry() {
    const std::shared_ptr<CHierarchyObjectCollection> nodes =
        CollectDescendantsOfClass(CProject_Hierarchy::StaticClassInfo());
    if (!nodes)
        return;
    // The HUD node goes to its own fields, and with several of them the last one visited stays.
    // Entries already in the registry are not cleared first, so a position that is taken keeps its
    // earlier entry.
    for (const std::shared_ptr<CHierarchyObject>& object : nodes->GetObjects()) {
        std::shared_ptr<CProject_Hierarchy> node = DynamicCast<CProject_Hierarchy>(object);
        if (!node || DynamicCast<CProject_Zoom>(node) || DynamicCast<CProject_Diary>(node))
            continue;
        const std::string& fileName = node->GetHierarchyFileName();
        if (fileName.empty())
            continue;
        if (std::shared_ptr<CProject_HUD> hud = DynamicCast<CProject_HUD>(node)) {
            hudNode_ = std::move(hud);
            // Either the binary form or the plain file is enough, but the plain name is what is
            // kept. With neither, hudNode_ is still set and hudFile_ is empty.
            const bool exists = FileExists(ResolveHierarchyFileName(fileName)) || FileExists(fileName);
            hudFile_ = exists ? fileName : std::string();
            continue;
        }
        SEntry entry;
        entry.fileName = fileName;
        entry.node = std::move(node);
        // std::move here is only a cast; the entry is moved from inside try_emplace, after
        // GetNodePosition has read entry.node.
        registry_.try_emplace(GetNodePosition(*entry.node), std::move(entry));
    }
}

std::string CProject_GameContent::ResolveHierarchyFileName(const std::string& fileName) const {
    return CProject::GetBinaryHierarchyFileName(fileName);
}

std::string CProject_GameContent::GetHierarchyFileNameOf(const CHierarchy* hierarchy) const {
    if (hierarchy == nullptr)
        return std::string();
    AwaitPreload();
    for (const auto& [position, entry] : registry_) {
        if (entry.hierarchy.get() == hierarchy)
            return entry.fileName;
    }
    return std::string();
}

bool CProject_GameContent::SetEntryHierarchy(const CHierarchyObject& node, const std::shared_ptr<CHierarchy>& hierarchy) {
    // The position alone is not proof of a match, so the entry must also hold this very node.
    // Unlike FindEntry, this does not wait for a preload.
    const auto found = registry_.find(LookUpNodePosition(node));
    if (found == registry_.end() || found->second.node.get() != &node)
        return false;
    found->second.hierarchy = hierarchy;
    return true;
}

bool CProject_GameContent::SetEntryZoomFiles(const CHierarchyObject& node, const std::vector<std::string>& zoomFiles) {
    const auto found = registry_.find(LookUpNodePosition(node));
    if (found == registry_.end() || found->second.node.get() != &node)
        return false;
    found->second.zoomFiles = zoomFiles;
    return true;
}

const CProject_GameContent::Registry& CProject_GameContent::GetRegistry() const {
    AwaitPreload();
    return registry_;
}

void CProject_GameContent::AwaitPreload() const {
    // The preload's own job may ask for the registry, and waiting for itself would never end,
    // hence the thread check. An ordinary loading job is not waited for, because preloaded_ is
    // false then.
    if (preloaded_ && loadingTask_ && preloadThread_.load() != std::this_thread::get_id())
        loadingTask_->WaitUntilFinished();
}

const CProject_GameContent::SEntry* CProject_GameContent::FindEntry(const CHierarchyObject& node) const {
    AwaitPreload();
    const auto found = registry_.find(LookUpNodePosition(node));
    if (found == registry_.end() || found->second.node.get() != &node)
        return nullptr;
    // Points into the map, so it stays valid while other entries are added and until this one is
    // erased.
    return &found->second;
}

namespace {

constexpr const char* kUpdateWorkingThread = "UpdateWorkingThread";
constexpr const char* kJobCompleted = "JobCompleted";

// A started task of the I/O manager running the job, or empty when none starts.
std::shared_ptr<IAsyncTask> StartJob(std::function<void()> job) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IIOManager> io = core ? core->GetIOManager() : nullptr;
    std::shared_ptr<IAsyncTask> task = io ? io->CreateAsyncTask() : nullptr;
    if (!task)
        return nullptr;
    task->SetJob([job = std::move(job)](const std::shared_ptr<IAsyncTask>&) { job(); }, false);
    // An empty result covers a missing core, I/O manager or task as well as a failed start; the
    // callers then run the file part themselves.
    return task->Start(0) ? task : nullptr;
}

} // namespace

// The worker runs only the file part; the profile, the input filter and the achievement
// events are the main thread's, before the start and at collection.
void CProject_GameContent::PollAsyncLoading() {
    // Called repeatedly until the job is done. A matching preload is waited for and finished
    // within this same call; one with the other restore setting is dropped and a normal load
    // starts below.
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    // A preload with the job's restore is the job, already started or done.
    if (!loadToFinish_ && TakePreload(!(project && project->IsSavingDisabled()))) {
        ReadPlayTime();
        FilterWidgetsInput();
        loadToFinish_ = true;
    }
    if (!loadingTask_ && !loadToFinish_) {
        progress_.store(0.0f, std::memory_order_relaxed);
        SContentLoadPlan plan;
        const bool restore = !(project && project->IsSavingDisabled());
        // False means the content was loaded already: no job starts, FinishLoadContent is skipped,
        // and this call goes straight on to fire the trigger.
        loadToFinish_ = BeginLoadContent(restore, plan);
        if (loadToFinish_) {
            const std::shared_ptr<CProject_GameContent> self = DynamicCast<CProject_GameContent>(GetSelf());
            loadingTask_ = StartJob([self, plan] { self->LoadContentFiles(plan); });
            if (!loadingTask_)
                LoadContentFiles(plan);
        }
    }
    if (loadingTask_ && loadingTask_->IsRunning())
        return;
    if (loadingTask_)
        loadingTask_->WaitUntilFinished();
    // Task and flag are cleared before the trigger fires, so a handler that asks IsJobRunning() is
    // told false.
    loadingTask_.reset();
    if (loadToFinish_) {
        loadToFinish_ = false;
        FinishLoadContent();
    }
    // Holds the content through the trigger and the disconnect, even if a handler lets go of its
    // other owners.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(kJobCompleted);
    if (project)
        project->DisconnectTrigger(kUpdateWorkingThread, std::static_pointer_cast<CRttiClass>(keepAlive),
                                   "PollAsyncLoading");
}

void CProject_GameContent::PollAsyncSaving() {
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    if (!savingTask_ && !saveToFinish_) {
        SContentSavePlan plan;
        // Set before the plan is known, so the profiles are saved below even when
        // PrepareSaveContent finds no package to write.
        saveToFinish_ = true;
        if (PrepareSaveContent(false, plan)) {
            const std::shared_ptr<CProject_GameContent> self = DynamicCast<CProject_GameContent>(GetSelf());
            savingTask_ = StartJob([self, plan] { self->WriteSaveContent(plan); });
            if (!savingTask_)
                WriteSaveContent(plan);
        }
    }
    if (savingTask_ && savingTask_->IsRunning())
        return;
    if (savingTask_)
        savingTask_->WaitUntilFinished();
    savingTask_.reset();
    if (saveToFinish_) {
        saveToFinish_ = false;
        // The play time and flags the save went with reach the profile files too.
        IKyve* core = GetEngineCore();
        if (const std::shared_ptr<CProfileManager> profiles = core ? core->GetProfileManager() : nullptr)
            profiles->SaveProfiles();
    }
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    FireTrigger(kJobCompleted);
    if (project) {
        // Without this the next frame's poll would find no task and no flag, and begin another
        // save.
        project->DisconnectTrigger(kUpdateWorkingThread, std::static_pointer_cast<CRttiClass>(keepAlive),
                                   "PollAsyncSaving");
        project->LeaveGameContent();
    }
}

void CProject_GameContent::PreloadContent(bool restore) {
    if (loaded_ || preloaded_ || IsJobRunning() || loadToFinish_ || saveToFinish_)
        return;
    SContentLoadPlan plan;
    PlanLoadContent(restore, plan);
    preloaded_ = true;
    preloadRestore_ = restore;
    // Both sequence positions are read here, before the job starts, so they do not depend on when
    // the worker gets to run.
    preloadRandFrom_ = GetEngineRandState();
    preloadDraws_.store(0);
    preloadGuidFrom_ = GetGuidSequenceState();
    preloadGuids_.store(0);
    const std::shared_ptr<CProject_GameContent> self = DynamicCast<CProject_GameContent>(GetSelf());
    loadingTask_ = StartJob([self, plan] {
        // Set before the file part, which AwaitPreload must recognise by thread. The empty id
        // afterwards matches no running thread, so later work on the same worker is not mistaken
        // for the preload.
        self->preloadThread_.store(std::this_thread::get_id());
        self->LoadPreloadFiles(plan);
        self->preloadThread_.store(std::thread::id());
    });
    if (!loadingTask_)
        LoadPreloadFiles(plan);
}

void CProject_GameContent::LoadPreloadFiles(const SContentLoadPlan& plan) {
    CEngineRandHold apart(preloadRandFrom_);
    CGuidSequenceApart guids(preloadGuidFrom_);
    LoadContentFiles(plan);
    // The counts are read while both scope objects still exist, and stored before the job ends, so
    // whoever waits for the task finds them complete.
    preloadDraws_.store(apart.GetDraws());
    preloadGuids_.store(guids.Count());
}

bool CProject_GameContent::TakePreload(bool restore) {
    if (!preloaded_)
        return false;
    if (preloadRestore_ != restore) {
        DropPreload();
        return false;
    }
    // The wait comes before the counters are read, since the job stores them as its last step. If
    // it made 12 draws, exchange returns 12, leaves 0, and the engine's stream moves on by 12.
    if (loadingTask_)
        loadingTask_->WaitUntilFinished();
    loadingTask_.reset();
    preloaded_ = false;
    AdvanceEngineRand(preloadDraws_.exchange(0));
    AdvanceGuidSequence(preloadGuids_.exchange(0));
    return true;
}

void CProject_GameContent::DropPreload() {
    if (!preloaded_)
        return;
    if (loadingTask_)
        loadingTask_->WaitUntilFinished();
    loadingTask_.reset();
    preloaded_ = false;
    // What the file part left behind is undone, but its draw and GUID counts are not applied, so
    // the game's own sequences stay where they were.
    ReleaseHierarchies();
    foundNode_.reset();
    restoredValues_.clear();
    progress_.store(0.0f, std::memory_order_relaxed);
}

void CProject_GameContent::WaitForJob() {
    // The task pointer is kept, so IsJobRunning() stays true after the wait until a poll collects
    // the job.
    if (loadingTask_)
        loadingTask_->WaitUntilFinished();
    else if (savingTask_)
        savingTask_->WaitUntilFinished();
}

} // namespace Velto
