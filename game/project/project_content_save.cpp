// A game content's load, save and unload: its scene hierarchies packed into one saved
// package per profile and content kind, with a verified backup beside it.
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_constants.h"
#include "game/project/project_game_content.h"
#include "game/hud/hint_random.h"

#include "core/io_manager_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "core/value_text.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "input/active_widgets_filter.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "io/compressed_stream_reader.h"
#include "io/dynamic_buffer.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/package_factory.h"
#include "io/package_file.h"
#include "io/xml_sax_parser.h"
#include "reflection/rtti_cast.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Velto {

namespace {

// A scene is written with every move at its end and put back at once after: a game closed
// while something moves restores it in its place, and the running game sees nothing of it.
class CSavePose {
public:
    explicit CSavePose(CHierarchy& hierarchy) {
        for (CHierarchyTreeWalk walk(hierarchy.GetRoot()); const std::shared_ptr<CHierarchyObject> object = walk.Current();
             walk.Next()) {
            object->PoseForSave(true);
            posed_.push_back(object);
        }
    }
    ~CSavePose() {
        for (auto object = posed_.rbegin(); object != posed_.rend(); ++object)
            if (const std::shared_ptr<CHierarchyObject> held = object->lock())
                held->PoseForSave(false);
    }
    CSavePose(const CSavePose&) = delete;
    CSavePose& operator=(const CSavePose&) = delete;

private:
    std::vector<std::weak_ptr<CHierarchyObject>> posed_;
};

constexpr const char* kHUDScene = "HUDScene";
constexpr const char* kCustomMapClass = "CProject_CustomMap";
constexpr const char* kDeveloperProfile = "developer";
constexpr const char* kBinaryExtension = ".kyvebin";
constexpr const char* kXmlExtension = ".kyvemap";
// The project's own values inside the package, beside the scenes.
constexpr const char* kSavedValuesEntry = "values.txt";
// The values line of every save whose GUIDs keep first words of 2^31 and above; an older save
// holds 2147483647 for each of them. A scene such a save held, carried unopened into a newer
// one, keeps its bytes and is named on a line of its own after the held mark.
constexpr const char* kWholeGuidsLine = "guids whole";
constexpr const char* kHeldGuidsMark = "guids held ";
// Written by every save that names each scene it carried with held words, so that no other
// scene of it is mapped; a save of the build before it lacks the line.
constexpr const char* kHeldMarkedLine = "guids marked";
// One line per scene a save holds: its node's GUID and the file name the node gave, so that a
// node whose "Filename" changes with a game's update still finds its saved scene.
constexpr const char* kSceneOfNodeMark = "scene ";
constexpr std::uint32_t kHeldFirstWord = 0x7FFFFFFFu;
// Beside the save, until the verified package replaces it.
constexpr const char* kScratchSuffix = "_new";

// Achievement events of a content.
constexpr std::int32_t kContentEvent = 4;
constexpr std::int32_t kContentLoaded = 1;
constexpr std::int32_t kContentLeft = 2;
constexpr std::int32_t kContentStarted = 3;
constexpr std::int32_t kContentFinished = 4;

std::shared_ptr<CProfileManager> ProfileManager() {
    IKyve* core = GetEngineCore();
    return core ? core->GetProfileManager() : nullptr;
}

std::shared_ptr<CProfile> ActiveProfile() {
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    return manager ? manager->GetActiveProfile() : nullptr;
}

std::shared_ptr<IFileSystem> FileSystem() {
    IKyve* core = GetEngineCore();
    return core ? core->GetFileSystem() : nullptr;
}

bool FileExists(const std::string& name) {
    const std::shared_ptr<IFileSystem> files = FileSystem();
    return files && files->Exists(name);
}

bool EndsWith(const std::string& text, const char* suffix) {
    const std::string tail = suffix;
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsZoomListingNode(const CHierarchyObject& node) {
    return node.IsKindOf(CProject_Location::StaticClassInfo().get()) ||
           node.IsKindOf(CProject_MiniGame::StaticClassInfo().get()) ||
           node.IsKindOf(CProject_HOGame::StaticClassInfo().get());
}

// The whole compressed stream decodes, block by block, to the size its header states.
bool DecodesWhole(const std::vector<std::uint8_t>& bytes, const std::shared_ptr<IDynamicBuffer>& workBuffer) {
    auto source = std::make_shared<CMemoryStreamReader>(bytes);
    CCompressedStreamReader stream(source, workBuffer);
    std::vector<std::uint8_t> chunk(0x10000);
    while (!stream.HasError() && !stream.IsEof())
        if (stream.Read(chunk.data(), static_cast<std::uint32_t>(chunk.size())) == 0)
            break;
    return !stream.HasError() && stream.IsEof();
}

bool VerifyContents(const SPackageFileContents& contents, const std::vector<std::string>* names) {
    if (names != nullptr) {
        if (names->size() != contents.entries.size())
            return false;
        for (std::size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] != contents.entries[i].name)
                return false;
    }
    const auto workBuffer = std::make_shared<CDynamicBuffer>(kContentWorkBufferSize);
    for (const SPackageFileEntry& entry : contents.entries) {
        if (EndsWith(entry.name, kBinaryExtension) && !DecodesWhole(entry.bytes, workBuffer))
            return false;
        if (EndsWith(entry.name, kXmlExtension) &&
            !IsWholeXmlDocument(entry.bytes.data(), entry.bytes.size(), "HIERARCHY"))
            return false;
    }
    return true;
}

// Verified, with the names of its entries.
bool VerifyAndListPackage(const std::string& path, std::set<std::string>& outNames) {
    SPackageFileContents contents;
    if (!ReadPackageFileContents(path, contents) || !VerifyContents(contents, nullptr))
        return false;
    outNames.clear();
    for (const SPackageFileEntry& entry : contents.entries)
        outNames.insert(entry.name);
    return true;
}

const char* OutcomeText(ERestoreOutcome outcome) {
    switch (outcome) {
    case ERestoreOutcome::FromSave: return "restored from the save";
    case ERestoreOutcome::FromBackup: return "restored from the backup";
    case ERestoreOutcome::NoSave: return "no saved game";
    case ERestoreOutcome::Damaged: return "the save and its backup are damaged";
    case ERestoreOutcome::NotAsked: break;
    }
    return "fresh";
}

std::string ReadWholeFile(const std::string& name) {
    const std::shared_ptr<IFileSystem> files = FileSystem();
    const std::shared_ptr<IStreamReader> stream = files && files->Exists(name) ? files->OpenForRead(name) : nullptr;
    std::string text;
    // A values file is a few short lines and one a scene; a larger entry is not one of ours.
    constexpr std::uint32_t kMaxValuesSize = 1u << 20;
    if (!stream || stream->GetSize() > kMaxValuesSize)
        return text;
    text.resize(stream->GetSize());
    text.resize(text.empty() ? 0 : stream->Read(text.data(), static_cast<std::uint32_t>(text.size())));
    return text;
}

// The values file's lines, each without its line end.
std::vector<std::string> ValueLines(const std::string& values) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < values.size();) {
        std::size_t end = values.find('\n', start);
        if (end == std::string::npos)
            end = values.size();
        std::string line = values.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool HoldsLine(const std::string& values, const std::string& wanted) {
    const std::vector<std::string> lines = ValueLines(values);
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The scenes a save names as carried with their first words held.
std::set<std::string> HeldSceneLines(const std::string& values) {
    std::set<std::string> scenes;
    const std::string mark = kHeldGuidsMark;
    for (const std::string& line : ValueLines(values))
        if (line.size() > mark.size() && line.compare(0, mark.size(), mark) == 0)
            scenes.insert(line.substr(mark.size()));
    return scenes;
}

// Node GUID text -> the scene file name the save holds for it.
std::map<std::string, std::string> SceneOfNodeLines(const std::string& values) {
    std::map<std::string, std::string> scenes;
    const std::string mark = kSceneOfNodeMark;
    for (const std::string& line : ValueLines(values)) {
        if (line.compare(0, mark.size(), mark) != 0)
            continue;
        const std::size_t space = line.find(' ', mark.size());
        if (space != std::string::npos && space + 1 < line.size())
            scenes.emplace(line.substr(mark.size(), space - mark.size()), line.substr(space + 1));
    }
    return scenes;
}

std::string SceneOfNodeLine(const CHierarchyObject& node, const std::string& fileName) {
    return kSceneOfNodeMark + FormatGuidAsWritten(node.GetGuid()) + " " + fileName + "\n";
}

// A missing or damaged value keeps the current one.
void ApplySavedValues(const std::string& values) {
    for (const std::string& line : ValueLines(values)) {
        int seed = 0;
        if (line.compare(0, 4, "seed") == 0 && ParseHintSeedText(line, seed))
            SetHintSeed(seed);
    }
}

} // namespace

std::uint32_t CProject::GetSavedFirstWord() {
    std::uint32_t word = 0;
    CHierarchy* tree = GetOwningHierarchy();
    for (CHierarchyTreeWalk walk(tree ? tree->GetRoot() : nullptr); const std::shared_ptr<CHierarchyObject> object =
                                                                        walk.Current();
         walk.Next()) {
        const std::uint32_t first = object->GetGuid().guid.Data1;
        // A game that names 2147483647 itself cannot tell an older file's from its own.
        if (first == kHeldFirstWord || (first > kHeldFirstWord && word != 0 && word != first))
            return 0;
        if (first > kHeldFirstWord)
            word = first;
    }
    return word;
}

std::string CProject::GetSaveFileName(int contentKind, bool backup) {
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (!manager)
        return std::string();
    std::shared_ptr<CProfile> profile = manager->GetActiveProfile();
    if (!profile)
        profile = manager->CreateProfile(kDeveloperProfile);
    if (!profile)
        return std::string();
    return backup ? profile->GetSaveBackupName(contentKind) : profile->GetSaveName(contentKind);
}

void CProject::MarkGameContentFinished() {
    if (const std::shared_ptr<CProject_GameContent> content = DynamicCast<CProject_GameContent>(currentGameContent_))
        content->SetFinished(true);
}

void CProject_GameContent::ResetPlayTime() {
    playTime_.store(0);
    if (const std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetPlayTime(contentType_, 0);
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::LoadContent(bool restore) {
    if (TakePreload(restore)) {
        ReadPlayTime();
        FilterWidgetsInput();
        return FinishLoadContent();
    }
    SContentLoadPlan plan;
    if (!BeginLoadContent(restore, plan))
        return continueNode_;
    LoadContentFiles(plan);
    return FinishLoadContent();
}

void CProject_GameContent::ReadPlayTime() {
    playTime_.store(0);
    if (const std::shared_ptr<CProfile> profile = ActiveProfile())
        playTime_.store(profile->GetPlayTime(contentType_));
}

void CProject_GameContent::FilterWidgetsInput() {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IInput> input = core ? core->GetInput() : nullptr)
        if (const std::shared_ptr<IWidgetsInputManager> widgets = input->GetWidgetsInputManager())
            widgets->GetFilter().SetForceNoFilter(false);
}

bool CProject_GameContent::BeginLoadContent(bool restore, SContentLoadPlan& outPlan) {
    outPlan = SContentLoadPlan();
    ReadPlayTime();
    if (loaded_)
        return false;
    FilterWidgetsInput();
    PlanLoadContent(restore, outPlan);
    return true;
}

void CProject_GameContent::PlanLoadContent(bool restore, SContentLoadPlan& outPlan) {
    outPlan = SContentLoadPlan();
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IIOManager> io = core ? core->GetIOManager() : nullptr)
        io->WaitUntilIdle();
    progress_.store(0.0f, std::memory_order_relaxed);
    restoreOutcome_ = ERestoreOutcome::NotAsked;
    if (!restore)
        return;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    const std::string saveName = project ? project->GetSaveFileName(contentType_, false) : std::string();
    if (saveName.empty() || !manager) {
        // Without a save name every profile would share "<profile folder>.kyv".
        VELTO_LOG(LogWarning, "The active profile has no save name: content %s starts afresh", GetName().c_str());
        restoreOutcome_ = ERestoreOutcome::NoSave;
        return;
    }
    outPlan.folder = manager->GetProfileFolder();
    outPlan.saveName = saveName;
    outPlan.backupName = project->GetSaveFileName(contentType_, true);
}

void CProject_GameContent::LoadContentFiles(const SContentLoadPlan& plan) {
    std::string prefix;
    bool restoring = false;
    LetGoOfSave();
    if (!plan.saveName.empty()) {
        const std::shared_ptr<IFileSystem> files = FileSystem();
        const std::string savePath = plan.folder + plan.saveName;
        const std::string backupPath = plan.folder + plan.backupName;
        // A damaged file is never mounted, deleted or copied: only a verified new save replaces it.
        // The listing verified the file whole, its checksum too, so the mount does not again.
        if (files && VerifyAndListPackage(savePath, savedScenes_) && files->MountPackage(savePath, false))
            restoreOutcome_ = ERestoreOutcome::FromSave;
        else if (files && !plan.backupName.empty() && VerifyAndListPackage(backupPath, savedScenes_) &&
                 files->MountPackage(backupPath, false))
            restoreOutcome_ = ERestoreOutcome::FromBackup;
        else if (PackageFileExists(savePath) || (!plan.backupName.empty() && PackageFileExists(backupPath)))
            restoreOutcome_ = ERestoreOutcome::Damaged;
        else
            restoreOutcome_ = ERestoreOutcome::NoSave;
        restoring = restoreOutcome_ == ERestoreOutcome::FromSave || restoreOutcome_ == ERestoreOutcome::FromBackup;
        // The backup holds the save's entry names.
        if (restoring)
            prefix = plan.saveName + "_";
        restoredValues_ = restoring ? ReadWholeFile(prefix + kSavedValuesEntry) : std::string();
        const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
        savedWhole_ = HoldsLine(restoredValues_, kWholeGuidsLine);
        savedMarksHeld_ = savedWhole_ && HoldsLine(restoredValues_, kHeldMarkedLine);
        heldScenes_ = savedWhole_ ? HeldSceneLines(restoredValues_) : std::set<std::string>();
        savedSceneOfNode_ = SceneOfNodeLines(restoredValues_);
        savedFirstWord_ = restoring && project ? project->GetSavedFirstWord() : 0;
        VELTO_LOG(restoreOutcome_ == ERestoreOutcome::Damaged ? LogWarning : LogInfo, "Content %s: %s (%s)",
                  GetName().c_str(), OutcomeText(restoreOutcome_), savePath.c_str());
    }

    savedPrefix_ = prefix;
    if (!restoring) {
        savedFirstWord_ = 0;
        savedWhole_ = true;
        savedMarksHeld_ = true;
        heldScenes_.clear();
        savedSceneOfNode_.clear();
    }
    mountedSave_.clear();
    if (restoreOutcome_ == ERestoreOutcome::FromSave)
        mountedSave_ = plan.folder + plan.saveName;
    else if (restoreOutcome_ == ERestoreOutcome::FromBackup)
        mountedSave_ = plan.folder + plan.backupName;

    bool hudSearch = true;
    foundNode_.reset();
    if (LoadsScenesOnDemand()) {
        // Its scenes load when they are first asked for (LoadEntryOnDemand).
        progress_.store(1.0f, std::memory_order_relaxed);
    } else {
        SHierarchyLoadOptions options;
        options.workBuffer = std::make_shared<CDynamicBuffer>(kContentWorkBufferSize);
        const float step = registry_.empty() ? 0.0f : 1.0f / static_cast<float>(registry_.size());
        float progress = 0.0f;
        for (auto& [position, entry] : registry_) {
            if (!entry.hierarchy && entry.node && entry.node->GetClassName() != kCustomMapClass) {
                std::shared_ptr<CHierarchyObject> hud = LoadEntry(entry, prefix, options);
                if (hud && hudSearch) {
                    hudSearch = false;
                    foundNode_ = entry.node;
                    hudScene_ = std::move(hud);
                }
            }
            progress += step;
            progress_.store(progress, std::memory_order_relaxed);
        }
    }

    if (hudSearch && !hudFile_.empty()) {
        topFile_ = prefix + hudFile_;
        if (!FileExists(topFile_) && !FileExists(ResolveHierarchyFileName(topFile_))) {
            if (restoring && !LoadsScenesOnDemand())
                WarnOfPlaceNotFound(prefix);
            topFile_ = hudFile_;
        }
        LoadTopScene();
        // A saved top scene holds the HUD itself: without it the HUD would never be attached.
        if (!GetHUDScene() && topHierarchy_)
            hudScene_ = topHierarchy_->FindObjectByPath(kHUDScene);
    }
}

std::shared_ptr<CHierarchyObject> CProject_GameContent::LoadEntry(SEntry& entry, const std::string& prefix,
                                                                  SHierarchyLoadOptions& options) {
    CHierarchy* own = GetOwningHierarchy();
    std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
    hierarchy->SetOwner(own ? own->GetOwner() : nullptr);
    // A scene the save lacks (added to the game after it was written, or never loaded in it)
    // starts fresh rather than empty.
    const std::string held = SavedFileNameOf(entry, prefix);
    const std::string saved = prefix + held;
    const bool fromSave =
        !prefix.empty() && !held.empty() && (SaveHolds(ResolveHierarchyFileName(saved)) || SaveHolds(saved));
    options.savedFirstWord = fromSave ? HeldWordOf(held) : 0;
    hierarchy->LoadFile(fromSave ? saved : entry.fileName, nullptr, options);
    if (IsZoomListingNode(*entry.node)) {
        // Built again from the node at every load.
        entry.zoomFiles.clear();
        if (fromSave)
            RegisterZoomGroups(hierarchy, entry.node, entry.zoomFiles);
        else
            CreateZoomGroups(hierarchy, entry.node, entry.zoomFiles, options);
    }
    entry.hierarchy = hierarchy;
    return hierarchy->FindObjectByPath(kHUDScene);
}

std::string CProject_GameContent::SavedFileNameOf(const SEntry& entry, const std::string& prefix) const {
    if (prefix.empty() || !entry.node || savedSceneOfNode_.empty())
        return entry.fileName;
    const auto holds = [&](const std::string& name) {
        return SaveHolds(ResolveHierarchyFileName(prefix + name)) || SaveHolds(prefix + name);
    };
    const auto found = savedSceneOfNode_.find(FormatGuidAsWritten(entry.node->GetGuid()));
    if (found != savedSceneOfNode_.end())
        return holds(found->second) ? found->second : entry.fileName;
    // A node the save did not know: a scene of its file name there was another node's.
    for (const auto& [node, fileName] : savedSceneOfNode_)
        if (fileName == entry.fileName)
            return std::string();
    return entry.fileName;
}

void CProject_GameContent::WarnOfPlaceNotFound(const std::string& prefix) const {
    std::set<std::string> taken;
    for (const auto& [position, entry] : registry_) {
        const std::string held = SavedFileNameOf(entry, prefix);
        if (!held.empty()) {
            taken.insert(prefix + held);
            taken.insert(ResolveHierarchyFileName(prefix + held));
        }
    }
    std::string left;
    for (const std::string& name : savedScenes_) {
        if (name.rfind(prefix, 0) != 0 || taken.count(name) != 0 ||
            !(EndsWith(name, kBinaryExtension) || EndsWith(name, kXmlExtension)))
            continue;
        // As the node named it, where the save says.
        std::string shown = name.substr(prefix.size());
        for (const auto& [node, fileName] : savedSceneOfNode_)
            if (ResolveHierarchyFileName(prefix + fileName) == name || prefix + fileName == name)
                shown = fileName;
        left += (left.empty() ? "" : ", ") + Quoted(shown);
    }
    if (left.empty())
        VELTO_LOG(LogWarning, "%s: no scene of the save holds the player's place: the game goes on at its first place, "
                  "with the HUD and what the player carries as the game starts",
                  DataPlaceOf(*this).c_str());
    else
        VELTO_LOG(LogWarning, "%s: the save's scene %s, where the player was, is no node's scene now (its file renamed "
                  "or its node removed since the save?): the game goes on at its first place, with the HUD and what "
                  "the player carries as the game starts",
                  DataPlaceOf(*this).c_str(), left.c_str());
}

std::uint32_t CProject_GameContent::HeldWordOf(const std::string& fileName) const {
    if (savedWhole_ && (savedMarksHeld_ || !heldScenes_.empty()))
        return heldScenes_.count(fileName) != 0 ? savedFirstWord_ : 0;
    // A save that holds its words whole and marks no scene held may come from the build that
    // carried an older save's scenes unmarked: each of its scenes is mapped, which changes
    // nothing in a whole one where the scenes use no first word of 2147483647.
    return savedFirstWord_;
}

bool CProject_GameContent::LoadsScenesOnDemand() const { return contentType_ == CProject::kExtrasGameContent; }

std::shared_ptr<CHierarchy> CProject_GameContent::LoadEntryOnDemand(const CHierarchyObject& node) {
    if (!loaded_ || !LoadsScenesOnDemand() || IsJobRunning() || !IsMainThread())
        return nullptr;
    const auto found = registry_.find(LookUpNodePosition(node));
    if (found == registry_.end() || found->second.node.get() != &node)
        return nullptr;
    SEntry& entry = found->second;
    if (!entry.hierarchy && entry.node->GetClassName() != kCustomMapClass) {
        SHierarchyLoadOptions options;
        options.workBuffer = std::make_shared<CDynamicBuffer>(kContentWorkBufferSize);
        // A scene saved while the HUD was attached to it carries the HUD as it stood: that
        // one is the content's HUD, as in a restored game that loads its scenes at its entry.
        // The HUD built at the entry goes first, so that the saved one keeps its identifiers
        // and is the one that every part of the HUD (hints, diary, bar) finds; a second HUD
        // would also stand over the scene with its own fade as that save left it.
        const std::string saved = savedPrefix_ + entry.fileName;
        const bool fromSave = !savedPrefix_.empty() && (SaveHolds(ResolveHierarchyFileName(saved)) || SaveHolds(saved));
        const bool ownAtTop = [this] {
            const std::shared_ptr<CHierarchyObject> own = GetHUDScene();
            return own && topHierarchy_ && own->GetOwningHierarchy() == topHierarchy_.get();
        }();
        if (fromSave && ownAtTop) {
            hudScene_.reset();
            DropTopHierarchy();
        }
        const std::shared_ptr<CHierarchyObject> savedHud = LoadEntry(entry, savedPrefix_, options);
        if (savedHud) {
            if (!GetHUDScene())
                hudScene_ = savedHud;
            else if (GetHUDScene() != savedHud)
                entry.hierarchy->DeleteObject(savedHud);
        }
        // The scene held none: the HUD is built as at the entry.
        if (!GetHUDScene() && !hudFile_.empty()) {
            LoadTopScene();
            if (!GetHUDScene() && topHierarchy_)
                hudScene_ = topHierarchy_->FindObjectByPath(kHUDScene);
        }
    }
    return entry.hierarchy;
}

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::FinishLoadContent() {
    loaded_ = true;
    ApplySavedValues(std::exchange(restoredValues_, std::string()));
    RestartLastTick();
    bool startsNow = false;
    if (const std::shared_ptr<CProfile> profile = ActiveProfile()) {
        if (!profile->IsGameStarted(contentType_)) {
            // Tells the profile monitors; the extras content keeps no flag, so every load starts it.
            profile->SetGameStarted(contentType_);
            startsNow = true;
        }
    }
    if (startsNow)
        ResetPlayTime();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    const float seconds = static_cast<float>(playTime_.load()) * 0.001f;
    PostAchievementEvent(self, kContentEvent, kContentLoaded, self, seconds);
    if (startsNow)
        PostAchievementEvent(self, kContentEvent, kContentStarted, self, seconds);
    continueNode_ = std::move(foundNode_);
    foundNode_.reset();
    return continueNode_;
}

void CProject_GameContent::ReleaseHierarchies() {
    for (auto& [position, entry] : registry_) {
        if (!entry.hierarchy)
            continue;
        entry.hierarchy->Deactivate();
        entry.hierarchy->Clear();
        entry.hierarchy.reset();
    }
    zoomGroups_.clear();
    hudScene_.reset();
    // A top scene never attached would otherwise hold itself after the content is gone.
    DropTopHierarchy();
}

void CProject_GameContent::LetGoOfSave() {
    savedScenes_.clear();
    savedPrefix_.clear();
    // Only a content loading on demand reads its save after its entry.
    if (!LoadsScenesOnDemand() || mountedSave_.empty())
        return;
    if (const std::shared_ptr<IFileSystem> files = FileSystem())
        files->UnmountPackage(mountedSave_);
    mountedSave_.clear();
}

bool CProject_GameContent::SaveHolds(const std::string& name) const {
    if (!LoadsScenesOnDemand())
        return FileExists(name);
    // An unmounted package's names can still answer: only the listed ones are the save's.
    if (savedScenes_.count(name) == 0)
        return false;
    // A refresh of the file system forgets the packages mounted by hand.
    if (!FileExists(name) && !mountedSave_.empty())
        if (const std::shared_ptr<IFileSystem> files = FileSystem())
            files->MountPackage(mountedSave_, true);
    return FileExists(name);
}

void CProject_GameContent::UnloadContent() {
    ReleaseHierarchies();
    LetGoOfSave();
    continueNode_.reset();
    const bool wasFinished = finished_;
    loaded_ = false;
    finished_ = false;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (wasFinished) {
        if (const std::shared_ptr<CProfile> profile = ActiveProfile())
            profile->ClearGameStarted(contentType_);
        PostAchievementEvent(self, kContentEvent, kContentFinished, self, -1.0f);
    }
    PostAchievementEvent(self, kContentEvent, kContentLeft, self, -1.0f);
    if (const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner()))
        if (const std::shared_ptr<CProject_Achievements> achievements = project->GetAchievements())
            achievements->UpdateAchievements();
    progress_.store(0.0f, std::memory_order_relaxed);
}

void CProject_GameContent::SaveContent(bool deferred) {
    SContentSavePlan plan;
    if (!PrepareSaveContent(deferred, plan))
        return;
    WriteSaveContent(plan);
    // The play time and flags the save went with reach the profile files too.
    if (const std::shared_ptr<CProfileManager> manager = ProfileManager())
        manager->SaveProfiles();
}

bool CProject_GameContent::PrepareSaveContent(bool deferred, SContentSavePlan& outPlan) {
    outPlan = SContentSavePlan();
    const std::shared_ptr<CProfileManager> manager = ProfileManager();
    if (manager)
        if (const std::shared_ptr<CProfile> profile = manager->GetActiveProfile())
            profile->SetPlayTime(contentType_, playTime_.load());
    if (finished_ || saveDisabled_ || deferred)
        return false;
    const std::shared_ptr<CProject> project = DynamicCast<CProject>(GetHierarchyOwner());
    const std::string saveName = project ? project->GetSaveFileName(contentType_, false) : std::string();
    if (saveName.empty() || !manager) {
        VELTO_LOG(LogWarning, "The active profile has no save name: content %s is not saved", GetName().c_str());
        return false;
    }
    outPlan.folder = manager->GetProfileFolder();
    outPlan.saveName = saveName;
    outPlan.backupName = project->GetSaveFileName(contentType_, true);
    outPlan.backupsEnabled = manager->AreBackupsEnabled();
    outPlan.savedValues =
        FormatHintSeedText(GetHintSeed()) + "\n" + kWholeGuidsLine + "\n" + kHeldMarkedLine + "\n";
    return true;
}

ESaveOutcome CProject_GameContent::WriteSaveContent(const SContentSavePlan& plan) {
    saveOutcome_ = ESaveOutcome::Failed;
    const std::shared_ptr<IFileSystem> files = FileSystem();
    if (!files || plan.saveName.empty())
        return saveOutcome_;
    const std::string scratchName = plan.saveName + kScratchSuffix;
    const std::string scratch = plan.folder + scratchName;
    const std::string target = plan.folder + plan.saveName;
    const std::string backup = plan.folder + plan.backupName;
    auto fail = [&](const char* what) {
        DeletePackageFile(scratch);
        VELTO_LOG(LogWarning, "Could not save content %s (%s): %s; the previous save and backup are kept",
                  GetName().c_str(), target.c_str(), what);
        return saveOutcome_ = ESaveOutcome::Failed;
    };

    std::vector<std::string> names;
    std::string savedValues = plan.savedValues;
    std::set<std::string> heldScenes;
    std::map<std::string, std::string> sceneOfNode;
    const auto nameScene = [&](const SEntry& entry) {
        if (entry.node && sceneOfNode.emplace(FormatGuidAsWritten(entry.node->GetGuid()), entry.fileName).second)
            savedValues += SceneOfNodeLine(*entry.node, entry.fileName);
    };
    {
        const std::shared_ptr<IPackageFactory> package = files->CreatePackageFactory(scratchName, plan.folder);
        if (!package)
            return fail("no package writer");
        if (topHierarchy_) {
            std::vector<std::uint8_t> bytes;
            CMemoryStreamWriter writer(bytes);
            names.push_back(plan.saveName + "_" + hudFile_);
            const CSavePose pose(*topHierarchy_);
            if (!topHierarchy_->SaveToXmlStream(writer) ||
                !package->AddStream(std::make_shared<CMemoryStreamReader>(bytes, names.back().c_str())))
                return fail("the top scene was not written");
        }
        const auto workBuffer = std::make_shared<CDynamicBuffer>(kContentWorkBufferSize);
        for (const auto& [position, entry] : registry_) {
            if (!entry.hierarchy) {
                const std::size_t carried = names.size();
                const std::string held = LoadsScenesOnDemand() ? SavedFileNameOf(entry, savedPrefix_) : std::string();
                if (!held.empty() && !CarrySavedScene(*files, *package, held, entry.fileName, plan.saveName, names))
                    return fail("a scene of the previous save was not carried over");
                if (names.size() == carried)
                    continue;
                nameScene(entry);
                // Its bytes keep the words it was saved with: the next load must still map them.
                if (HeldWordOf(held) != 0 && heldScenes.insert(entry.fileName).second)
                    savedValues += kHeldGuidsMark + entry.fileName + "\n";
                continue;
            }
            nameScene(entry);
            auto writer = std::make_shared<CMemoryStreamWriter>();
            names.push_back(ResolveHierarchyFileName(plan.saveName + "_" + entry.fileName));
            const CSavePose pose(*entry.hierarchy);
            if (!entry.hierarchy->SaveCompressed(writer, workBuffer) ||
                !package->AddStream(std::make_shared<CMemoryStreamReader>(writer->GetBytes(), names.back().c_str())))
                return fail("a scene was not written");
        }
        {
            names.push_back(plan.saveName + "_" + kSavedValuesEntry);
            const std::vector<std::uint8_t> bytes(savedValues.begin(), savedValues.end());
            if (!package->AddStream(std::make_shared<CMemoryStreamReader>(bytes, names.back().c_str())))
                return fail("the saved values were not written");
        }
        if (!package->Finish())
            return fail("the package was not finished");
    }

    SPackageFileContents contents;
    if (!ReadPackageFileContents(scratch, contents) || !VerifyContents(contents, &names))
        return fail("the written package did not read back");
    // The old file's package, mounted by a restore, must not answer for the new one.
    files->UnmountPackage(target);
    if (!ReplacePackageFile(scratch, target))
        return fail("the new package could not replace the save");

    saveOutcome_ = ESaveOutcome::Saved;
    if (!plan.backupName.empty()) {
        files->UnmountPackage(backup);
        if (plan.backupsEnabled) {
            if (!WritePackageFileCopy(contents.fileBytes, backup)) {
                VELTO_LOG(LogWarning, "Could not write the backup %s; the previous backup is kept", backup.c_str());
                saveOutcome_ = ESaveOutcome::SavedBackupKept;
            }
        } else {
            // Only now that a verified save is in place.
            DeletePackageFile(backup);
        }
    }
    // The scenes still to load, and the next save's carried scenes, come from this package
    // (verified whole above, before it took the save's name).
    if (LoadsScenesOnDemand() && files->MountPackage(target, false)) {
        mountedSave_ = target;
        savedPrefix_ = plan.saveName + "_";
        savedScenes_ = std::set<std::string>(names.begin(), names.end());
        savedWhole_ = true;
        savedMarksHeld_ = true;
        heldScenes_ = std::move(heldScenes);
        savedSceneOfNode_ = std::move(sceneOfNode);
    }
    return saveOutcome_;
}

bool CProject_GameContent::CarrySavedScene(IFileSystem& files, IPackageFactory& package, const std::string& heldName,
                                           const std::string& fileName, const std::string& saveName,
                                           std::vector<std::string>& names) const {
    if (savedPrefix_.empty())
        return true;
    // The entry keeps its form: the binary one where the save has it, the text one otherwise.
    std::string source = ResolveHierarchyFileName(savedPrefix_ + heldName);
    std::string target = ResolveHierarchyFileName(saveName + "_" + fileName);
    if (!SaveHolds(source)) {
        source = savedPrefix_ + heldName;
        target = saveName + "_" + fileName;
        if (!SaveHolds(source))
            return true;
    }
    const std::shared_ptr<IStreamReader> stream = files.OpenForRead(source, true);
    if (!stream)
        return false;
    std::vector<std::uint8_t> bytes(stream->GetSize());
    if (!bytes.empty() && stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())) != bytes.size())
        return false;
    names.push_back(target);
    return package.AddStream(std::make_shared<CMemoryStreamReader>(bytes, names.back().c_str()));
}

bool CProject_GameContent::VerifySavedPackage(const std::string& path, const std::vector<std::string>* names) {
    SPackageFileContents contents;
    return ReadPackageFileContents(path, contents) && VerifyContents(contents, names);
}

} // namespace Velto
