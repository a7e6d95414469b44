/*
 * Keeps achievement progress as a hierarchy loaded per player profile, and registers a main menu
 * callback with the feature pack's dashboard service. Game code posts events into a queue; the
 * update first makes sure the loaded tree belongs to the active profile, then hands the events to
 * the container and saves if one changed something. profileKey_ names the profile whose tree is
 * loaded and decides which file is read or written, so the order of saving, clearing and setting
 * it matters at each switch. A monitor registered with the profile manager brings in profile
 * saves, deletions, game starts and difficulty changes.
 */
#include "game/project/project_achievements.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "game/project/project.h"
#include "game/project/project_constants.h"
#include "game/project/project_peers.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "io/xml_sax_parser.h"
#include "platform/win32/safe_file_write.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CProject_Achievements, CProject_Hierarchy, "CProject_Achievements", kClassProjectNode);
VELTO_RTTI_CLASS(CProject_Dashboard, CProject_Hierarchy, "CProject_Dashboard", kClassProjectNode);

namespace {

// Both the registered field name and the name OnNotification compares against, so the two uses
// must stay the same string.
constexpr const char* kPrimaryType = "Primary Type";
constexpr const char* kProgressExtension = ".ach";
constexpr const char* kDamagedSuffix = ".damaged";
constexpr int kDamagedNames = 10;
// What a changed profile value reports.
constexpr std::int32_t kProfileValueEventId = 10;
constexpr std::int32_t kProfileValueEventKind = 16;

// Guards g_fault. It is not recursive and Faults holds it while calling the function, so a fault
// function must not call SetProgressWriteFault.
std::mutex g_faultLock;
CProject_Achievements::ProgressWriteFault g_fault;

bool Faults(CProject_Achievements::ProgressWriteStep step) {
    std::lock_guard<std::mutex> hold(g_faultLock);
    return g_fault && g_fault(step);
}

// Null when there is no engine core. Callers test the result, as they do with FileSystem below.
std::shared_ptr<CProfileManager> ProfileManager() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetProfileManager() : nullptr;
}

std::shared_ptr<IFileSystem> FileSystem() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetFileSystem() : nullptr;
}

bool IsWholeHierarchyDocument(const std::vector<std::uint8_t>& bytes) {
    return IsWholeXmlDocument(bytes.data(), bytes.size(), "HIERARCHY");
}

// The result repeats outOpened: a file that opens but holds nothing gives true and an empty
// outBytes, and the caller judges the content.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& outBytes, bool& outOpened) {
    outBytes.clear();
    CStreamReader reader(path);
    outOpened = reader.Open();
    if (!outOpened)
        return false;
    std::uint8_t buffer[16384];
    for (;;) {
        const std::uint32_t count = reader.Read(buffer, sizeof buffer);
        if (count == 0)
            break;
        outBytes.insert(outBytes.end(), buffer, buffer + count);
    }
    return true;
}

} // namespace

// Destroy resets monitor_, so this has work to do only for a node that skipped Destroy.
CProject_Achievements::~CProject_Achievements() {
    // The monitor points back here: a node freed without Destroy must not leave it behind.
    if (monitor_)
        if (const std::shared_ptr<CProfileManager> manager = ProfileManager())
            manager->RemoveProfileMonitor(monitor_);
}

bool CProject_Achievements::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject_Achievements;
    // The drop-down marker has no use in the game; it is kept for the editor.
    ApplyFieldFlags(classInfo->AddField(CreateIntField("", kPrimaryType, VELTO_FIELD_OFFSET(C, primaryType_))),
                    kFieldFlag40);
    classInfo->AddField(SetFieldDescription(
        CreateBoolField("", "Keep Completed Global", VELTO_FIELD_OFFSET(C, keepCompletedGlobal_)),
        "Check to keep completed achievement global."));
    classInfo->AddField(SetFieldDescription(
        CreateBoolField("", "Enable in Standard Content", VELTO_FIELD_OFFSET(C, enableInStandardContent_)),
        "Check to enable achievements in standard game content."));
    return true;
}

// Null when the hierarchy owner is not a CProject; callers then go on without project data, for
// instance with a time of zero.
std::shared_ptr<CProject> CProject_Achievements::GetProject() const {
    return DynamicCast<CProject>(GetHierarchyOwner());
}

void CProject_Achievements::SetProgressWriteFault(ProgressWriteFault fault) {
    std::lock_guard<std::mutex> hold(g_faultLock);
    g_fault = std::move(fault);
}

// Writes each key byte as two hex digits, so "Al" becomes "416C.ach". Different keys cannot share
// a name, characters a file name may not hold do not reach the disk, and "a" (61) and "A" (41)
// stay apart on a file system that ignores case.
std::string CProject_Achievements::ProgressFileName(const std::string& key) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string name;
    name.reserve(key.size() * 2 + 4);
    for (const char c : key) {
        // char may be signed: without the cast a byte such as 0xC3 would shift to a negative index
        // into kDigits. With it, 0xC3 gives 12 and 3, written "C3".
        const auto byte = static_cast<unsigned char>(c);
        name += kDigits[byte >> 4];
        name += kDigits[byte & 0x0F];
    }
    return name + kProgressExtension;
}

// Takes the old monitor out before adding the new one, so a node reached through both creation and
// loading is not notified twice. Without a manager the monitor is made but registered nowhere.
void CProject_Achievements::CreateMonitor() {
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (monitor_ && manager)
        manager->RemoveProfileMonitor(monitor_);
    monitor_ = std::make_shared<ProfileMonitor>(this);
    if (manager)
        manager->AddProfileMonitor(monitor_);
}

void CProject_Achievements::OnCreated(bool createdWhileLoading) {
    CProject_Hierarchy::OnCreated(createdWhileLoading);
    // The project learns of the node even when achievements are disabled; only the monitor depends
    // on IsEnabled. During a load the monitor is left to OnLoaded.
    if (const std::shared_ptr<CProject> project = GetProject())
        project->RegisterAchievements(DynamicCast<CProject_Achievements>(LockSelf()));
    if (!createdWhileLoading && IsEnabled())
        CreateMonitor();
}

void CProject_Achievements::OnLoaded() {
    CProject_Hierarchy::OnLoaded();
    if (const std::shared_ptr<CProject> project = GetProject())
        project->RegisterAchievements(DynamicCast<CProject_Achievements>(LockSelf()));
    if (IsEnabled())
        CreateMonitor();
}

void CProject_Achievements::Destroy() {
    CProject_Hierarchy::Destroy();
    // Queued events hold their senders, the node itself among them.
    queue_.clear();
    working_.clear();
    if (monitor_) {
        if (const std::shared_ptr<CProfileManager> manager = ProfileManager())
            manager->RemoveProfileMonitor(monitor_);
        monitor_.reset();
    }
}

// Clears the link only if it has expired or still points at the caller. A container that goes
// late, after another has taken its place, therefore leaves the newer one linked.
void CProject_Achievements::ClearContainer(const IAchievementContainerPeer* container) {
    const std::shared_ptr<IAchievementContainerPeer> held = container_.lock();
    if (!held || held.get() == container)
        container_.reset();
}

// The field alone is enough; otherwise the project decides, and a node without a project counts as
// disabled.
bool CProject_Achievements::IsEnabled() const {
    if (enableInStandardContent_)
        return true;
    const std::shared_ptr<CProject> project = GetProject();
    return project && project->IsCE();
}

namespace {

// The key without a copy; the held profile keeps the name alive.
std::string_view ActiveProfileKey(std::shared_ptr<CProfile>& outHeld) {
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    outHeld = manager ? manager->GetActiveProfile() : nullptr;
    if (outHeld && !outHeld->Name().empty())
        return outHeld->Name();
    // No manager, no active profile and an empty profile name all end up on this one key, which
    // SaveProgress refuses to write.
    return kNoProfileKey;
}

} // namespace

std::string CProject_Achievements::GetProfileKey() const {
    std::shared_ptr<CProfile> held;
    return std::string(ActiveProfileKey(held));
}

// The hierarchy object stays for the next load; only its contents go. With the key empty,
// SaveProgress and LoadProgress both return early, so the emptied tree cannot be written over a
// player's file.
void CProject_Achievements::ClearLoaded() {
    profileKey_.clear();
    if (hierarchy_)
        hierarchy_->DestroyAll();
}

void CProject_Achievements::SyncProfile() {
    // Every frame: only a compare unless the profile changed.
    std::shared_ptr<CProfile> held;
    const std::string_view current = ActiveProfileKey(held);
    if (current == profileKey_)
        return;
    std::string key(current);
    // The save must run while profileKey_ still holds the old key, and the new key must be set
    // before the load, which builds its file name from it. Going from "A" to "B" writes 41.ach,
    // then reads 42.ach.
    SaveProgress();
    ClearLoaded();
    profileKey_ = std::move(key);
    LoadProgress();
    // Looked up after the load, which has emptied and refilled the tree.
    if (const std::shared_ptr<IAchievementContainerPeer> container = GetContainer())
        container->PublishCompletion();
}

// Runs at the end of both ways of loading, from the progress file and from the defaults, so kept
// completions reach the tree either way.
void CProject_Achievements::ApplyGlobalIfKept() {
    if (!keepCompletedGlobal_)
        return;
    if (const std::shared_ptr<IAchievementContainerPeer> container = GetContainer())
        container->ApplyGlobalCompletion();
}

// Has three outcomes: true when the tree is loaded, false with outDamaged unset when the file did
// not open, and false with outDamaged set when it opened but could not be used. The caller must
// have checked hierarchy_.
bool CProject_Achievements::ReadProgressFile(const std::string& folder, const std::string& name,
                                             bool& outDamaged) {
    outDamaged = false;
    std::vector<std::uint8_t> bytes;
    bool opened = false;
    ReadWholeFile(folder + name, bytes, opened);
    if (!opened)
        return false;
    if (IsWholeHierarchyDocument(bytes)) {
        hierarchy_->DestroyAll();
        // The engine writes a first word of 2^31 and above as a negative number: 2147483647 is
        // an older build's.
        const std::shared_ptr<CProject> project = GetProject();
        // Needs a name so that it lives to the end of the block; an unnamed temporary would end
        // before LoadXML and LoadFromXml run.
        const CSavedFirstWordScope saved(project ? project->GetSavedFirstWord() : 0);
        CMemoryStreamReader reader(bytes);
        const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
        if (node && hierarchy_->LoadFromXml(*node) && hierarchy_->HasRoot())
            return true;
        // A load that failed part way may have left nodes behind.
        hierarchy_->DestroyAll();
    }
    outDamaged = true;
    return false;
}

// A file that does not open goes straight to the defaults without a warning; a damaged one is
// first renamed aside.
void CProject_Achievements::LoadProgress() {
    if (profileKey_.empty() || !hierarchy_)
        return;
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    const std::string folder = manager ? manager->GetProfileFolder() : std::string();
    const std::string name = ProgressFileName(profileKey_);
    bool damaged = false;
    if (ReadProgressFile(folder, name, damaged)) {
        ApplyGlobalIfKept();
        return;
    }
    if (damaged) {
        // The player's file is kept for a look later; a later save must not write over it.
        VELTO_LOG(LogWarning, "Achievement progress %s%s is damaged; the defaults load", folder.c_str(),
                  name.c_str());
        // The rename never replaces a file: an earlier damaged copy keeps its name and this
        // one takes the next number.
        const std::shared_ptr<IFileSystem> files = FileSystem();
        const std::string path = folder + name;
        bool kept = false;
        // For 416C.ach the names tried are 416C.ach.damaged, then 416C.ach.damaged.1, up to
        // 416C.ach.damaged.9. The loop ends at the first rename that succeeds and does not run
        // without a file system.
        for (int attempt = 0; files && !kept && attempt < kDamagedNames; ++attempt)
            kept = files->Rename(path, path + kDamagedSuffix + (attempt == 0 ? "" : "." + std::to_string(attempt)));
        if (!kept)
            VELTO_LOG(LogWarning, "Could not keep %s aside", path.c_str());
    }
    LoadDefaultProgress();
}

void CProject_Achievements::LoadDefaultProgress() {
    if (!hierarchy_)
        return;
    hierarchy_->DestroyAll();
    hierarchy_->LoadFile(GetHierarchyFileName());
    // The tree is never shown, so never checked as a shown scene is.
    if (!defaultsChecked_ && IsLogSinkSet()) {
        defaultsChecked_ = true;
        CheckNamedDataWhenLoaded(hierarchy_->GetRoot());
    }
    ApplyGlobalIfKept();
}

// Writes to a temporary file, reads it back and commits only as the last step, so each earlier
// return leaves the existing file in place. The Faults calls let an installed function make a
// chosen step fail.
bool CProject_Achievements::WriteProgressFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The previous file stays untouched until the new one has been read back whole.
    // The profile folder is an engine path ("program_data:..."); the writer takes the native one.
    std::string native = ResolveFilePath(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    TemporaryFileWriter writer;
    if (Faults(ProgressWriteStep::Write) || !writer.Open(native.c_str()) || !writer.Write(bytes.data(), bytes.size()))
        return false;
    // Comparing with the disk shows only that the bytes arrived; the document test also rejects a
    // tree that was serialized incompletely.
    if (Faults(ProgressWriteStep::ReadBack) || !writer.ReadsBack(bytes.data(), bytes.size()) ||
        !IsWholeHierarchyDocument(bytes))
        return false;
    if (Faults(ProgressWriteStep::Rename))
        return false;
    return writer.Commit();
}

// Does nothing when the project disables saving, no profile is loaded, the key is the no-profile
// one, or the container or tree is missing.
void CProject_Achievements::SaveProgress() {
    const std::shared_ptr<CProject> project = GetProject();
    if ((project && project->IsSavingDisabled()) || profileKey_.empty() || !GetContainer() || !hierarchy_ ||
        profileKey_ == kNoProfileKey)
        return;
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (!manager)
        return;
    // The tree is serialized to memory first, so a failure there returns before a file is touched.
    std::vector<std::uint8_t> bytes;
    CMemoryStreamWriter stream(bytes);
    if (!hierarchy_->SaveToXmlStream(stream))
        return;
    const std::string path = manager->GetProfileFolder() + ProgressFileName(profileKey_);
    if (!WriteProgressFile(path, bytes))
        VELTO_LOG(LogWarning, "Could not write the achievement progress %s; the previous file is kept",
                  path.c_str());
}

// Drops events while achievements are disabled or extras content runs. An event that already
// carries a time keeps it; the others are stamped here, because they may wait in the queue over
// several updates.
void CProject_Achievements::PostEvent(const AchievementEvent& event) {
    if (!IsEnabled())
        return;
    const std::shared_ptr<CProject> project = GetProject();
    if (project && project->GetGameContentType() == CProject::kExtrasGameContent)
        return;
    if (event.hasTime) {
        queue_.push_back(event);
        return;
    }
    AchievementEvent stamped = event;
    // The content value is scaled by a thousandth: 1500 becomes 1.5. Without a project the time is
    // 0.
    stamped.time = project ? static_cast<float>(project->GetGameContentValue()) * 0.001f : 0.0f;
    stamped.hasTime = true;
    queue_.push_back(std::move(stamped));
}

// Syncs the profile before handling events, so they count towards the tree of the active profile.
// Events are discarded when no key is set.
void CProject_Achievements::UpdateAchievements() {
    if (!IsEnabled())
        return;
    SyncProfile();
    if (profileKey_.empty() || queue_.empty()) {
        queue_.clear();
        return;
    }
    // A container that keeps asking for another pass without finishing would hold the
    // frame forever; what is left after the bound waits for the next update.
    const std::size_t maxPasses = queue_.size() + 1;
    bool changed = false;
    working_.clear();
    const auto processedFirst = [](const AchievementEvent& a, const AchievementEvent& b) {
        return a.processed && !b.processed;
    };
    for (std::size_t pass = 0; pass < maxPasses; ++pass) {
        // What the last pass put back, and what was posted while it ran, goes in front of the
        // events it did not reach.
        working_.insert(working_.begin(), std::make_move_iterator(queue_.begin()),
                        std::make_move_iterator(queue_.end()));
        queue_.clear();
        // Usually already in order: the events left last time come before those posted since.
        if (!std::is_partitioned(working_.begin(), working_.end(),
                                 [](const AchievementEvent& event) { return event.processed; }))
            std::stable_sort(working_.begin(), working_.end(), processedFirst);
        // Held for the pass, so a container that goes while it answers stays valid until then.
        const std::shared_ptr<IAchievementContainerPeer> container = GetContainer();
        bool again = false;
        std::size_t next = 0;
        while (next < working_.size()) {
            // next moves on before the event is handled, so it counts the events taken, and the
            // erase below removes exactly those.
            AchievementEvent& event = working_[next++];
            // Without a container the events are used up here and not queued again.
            if (!container)
                continue;
            const std::int32_t flags = container->HandleEvent(event);
            if ((flags & kAchievementEventChanged) != 0)
                changed = true;
            // Either finished flag retires the event. Otherwise it returns to the queue marked as
            // processed, and its moved-from slot is not read again before the erase.
            if ((flags & (kAchievementEventFinished | kAchievementEventFinishedToo)) == 0) {
                event.processed = true;
                queue_.push_back(std::move(event));
            }
            // A request for another pass stops this one as soon as the queue holds something, so
            // those events are retried before the rest. If A finishes and asks again, the queue is
            // still empty and B is handled; if B stays unfinished, the pass breaks and the next
            // one takes B before C.
            if ((flags & kAchievementEventAgain) != 0) {
                again = true;
                if (!queue_.empty())
                    break;
            } else if (again && !queue_.empty()) {
                break;
            }
        }
        working_.erase(working_.begin(), working_.begin() + static_cast<std::ptrdiff_t>(next));
        if (!again)
            break;
    }
    // Events the last pass did not reach stay queued behind those it left, as the next
    // pass would have taken them.
    if (!working_.empty()) {
        // Reached only when the pass limit ended the loop, since a pass that nobody asked to
        // repeat runs through working_ to its end.
        queue_.insert(queue_.end(), std::make_move_iterator(working_.begin()), std::make_move_iterator(working_.end()));
        working_.clear();
    }
    // One write covers the whole update, however many events changed something.
    if (changed)
        SaveProgress();
}

// Deletes the file by the profile's name, whether or not that profile is the loaded one.
void CProject_Achievements::DeleteProfileProgress(const std::shared_ptr<CProfile>& profile) {
    if (!IsEnabled() || !profile)
        return;
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    const std::string name = ProgressFileName(profile->GetName());
    if (manager) {
        if (const std::shared_ptr<IFileSystem> files = FileSystem())
            files->DeleteFile(manager->GetProfileFolder(), name);
    }
    // The key must be emptied before SyncProfile, whose first step is a save; with the key still
    // set, that save could write the deleted file again.
    if (profile->GetName() == profileKey_)
        ClearLoaded();
    SyncProfile();
}

// Starts again from the default tree and completes everything in it. The manager's completion
// record is cleared before the defaults load, because that load may apply global completion to the
// new tree.
void CProject_Achievements::GainAchievements() {
    if (!IsEnabled())
        return;
    SyncProfile();
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (manager) {
        manager->ClearAchievementCompletion();
        if (!profileKey_.empty() && profileKey_ != kNoProfileKey)
            if (const std::shared_ptr<IFileSystem> files = FileSystem())
                files->DeleteFile(manager->GetProfileFolder(), ProgressFileName(profileKey_));
    }
    LoadDefaultProgress();
    if (const std::shared_ptr<IAchievementContainerPeer> container = GetContainer())
        container->CompleteAll();
}

void CProject_Achievements::OnNotification(const std::shared_ptr<CClassField>& field) {
    CProject_Hierarchy::OnNotification(field);
    if (field && field->GetName() == kPrimaryType && IsEnabled())
        OnPrimaryTypeChanged();
}

// The field already holds the new value when the notification arrives. The type last applied is
// put back while the old tree is saved and cleared, so code that reads primaryType_ during those
// steps sees the old type.
void CProject_Achievements::OnPrimaryTypeChanged() {
    const std::int32_t newType = primaryType_;
    primaryType_ = appliedPrimaryType_;
    SaveProgress();
    ClearLoaded();
    primaryType_ = newType;
    appliedPrimaryType_ = newType;
    // ClearLoaded emptied the key, and LoadProgress returns at once without one.
    profileKey_ = GetProfileKey();
    LoadProgress();
    if (const std::shared_ptr<IAchievementContainerPeer> container = GetContainer())
        container->PublishCompletion();
}

void CProject_Achievements::ProfileMonitor::OnGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t) {
    if (!node_->IsEnabled())
        return;
    const std::shared_ptr<IAchievementContainerPeer> container = node_->GetContainer();
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    // Compares the profile objects, not their names: a game started for a profile that is not the
    // active one leaves the loaded progress alone.
    if (container && manager && profile && profile == manager->GetActiveProfile())
        container->ResetUnfinished();
}

void CProject_Achievements::ProfileMonitor::OnProfilesSaved() {
    if (node_->IsEnabled())
        node_->SaveProgress();
}

void CProject_Achievements::ProfileMonitor::OnProfileDeleted(const std::shared_ptr<CProfile>& profile) {
    // Needs no check of its own, as DeleteProfileProgress tests IsEnabled and a null profile.
    node_->DeleteProfileProgress(profile);
}

// Ignores which profile changed and the new value; the queued event only reports that a change
// happened. Its time is set here, so PostEvent queues it as it is.
void CProject_Achievements::ProfileMonitor::OnDifficultyChanged(const std::shared_ptr<CProfile>&, std::int32_t) {
    if (!node_->IsEnabled())
        return;
    AchievementEvent event;
    event.sender = node_->GetSelf();
    event.eventId = kProfileValueEventId;
    event.eventKind = kProfileValueEventKind;
    const std::shared_ptr<CProject> project = node_->GetProject();
    event.time = project ? static_cast<float>(project->GetGameContentValue()) * 0.001f : 0.0f;
    event.hasTime = true;
    node_->PostEvent(event);
}

// The dashboard.

void CProject_Dashboard::OnCreated(bool createdWhileLoading) {
    CProject_Hierarchy::OnCreated(createdWhileLoading);
    // During a load the registration is left to OnLoaded, so it happens once.
    if (!createdWhileLoading)
        RegisterWithDashboard();
}

void CProject_Dashboard::OnLoaded() {
    CProject_Hierarchy::OnLoaded();
    RegisterWithDashboard();
}

// Can run again on the same node: a callback set earlier is first withdrawn by registering null.
// Without a feature pack or service nothing is registered.
void CProject_Dashboard::RegisterWithDashboard() {
    const std::shared_ptr<IFeaturePackPeer> pack = GetFeaturePackPeer();
    const std::shared_ptr<IDashboardService> service = pack ? pack->GetDashboardService() : nullptr;
    if (!service)
        return;
    if (callback_) {
        service->RegisterCallback(nullptr);
        callback_ = nullptr;
    }
    // The callback holds the node weakly. A strong pointer would make callback_, a member of the
    // node, keep its own node alive. Once the node is gone the call returns without doing
    // anything.
    std::weak_ptr<CRttiClass> self = LockSelf();
    callback_ = [self] {
        const std::shared_ptr<CRttiClass> node = self.lock();
        if (!node)
            return;
        if (const std::shared_ptr<CProject> project =
                DynamicCast<CProject>(static_cast<CProject_Dashboard*>(node.get())->GetHierarchyOwner()))
            project->RequestMainMenu();
    };
    service->RegisterCallback(callback_);
}

void CProject_Dashboard::Destroy() {
    CProject_Hierarchy::Destroy();
    const std::shared_ptr<IFeaturePackPeer> pack = GetFeaturePackPeer();
    if (const std::shared_ptr<IDashboardService> service = pack ? pack->GetDashboardService() : nullptr)
        service->RegisterCallback(nullptr);
    // Dropped even when the pack or its service is no longer there to be told.
    callback_ = nullptr;
}

namespace {
// Guards the pointer itself, not calls made on the peer.
std::mutex g_featurePackLock;
std::shared_ptr<IFeaturePackPeer> g_featurePack;
} // namespace

void SetFeaturePackPeer(const std::shared_ptr<IFeaturePackPeer>& peer) {
    std::lock_guard<std::mutex> hold(g_featurePackLock);
    g_featurePack = peer;
}

// Returns its own strong reference, so the peer stays valid for the caller even if
// SetFeaturePackPeer replaces it meanwhile. Null until a peer has been set.
std::shared_ptr<IFeaturePackPeer> GetFeaturePackPeer() {
    std::lock_guard<std::mutex> hold(g_featurePackLock);
    return g_featurePack;
}

} // namespace Velto
