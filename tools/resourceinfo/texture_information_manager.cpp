/*
 * Sorts a project's textures into used, unused and missing by comparing the files on disk with the
 * names its scenes mention. Analyze drives the work: the file search fills one table of
 * descriptors, the scene scan and the derived names add groups to them, and the last step splits
 * the table by "has a file" and "has a group". Scene names are first read into plain records and
 * only later resolved to textures, so a tree loaded elsewhere can be read ahead of the analysis.
 * LoadUsedTextures instead fills the used table from an earlier result. Progress and messages go
 * to registered listeners.
 */
#include "tools/resourceinfo/texture_information_manager.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "game/project/project_nodes.h"
#include "game/project/project_resources.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/file_system.h"
#include "io/json_manager.h"
#include "io/stream_reader.h"
#include "io/xml_node.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "tools/resourceinfo/scan_hierarchy.h"
#include "widgets/lipsync.h"

namespace Velto {
namespace {

constexpr std::uint32_t kFieldFlagMark = 0x20000;
constexpr std::int32_t kEditorKindFileList = kEditorKindFileName | kEditorKindVectorBit;

// Weighted so that a full run (analysis and synchronisation) ends at 100.
constexpr float kStageWeights[] = {0.1f, 0.8f, 0.05f, 0.05f, 0.1f};
constexpr float kWeightSum = 1.05f;

// Serves both the file search and IsBareTextureName, so a kind added here is found on disk and
// accepted as a name at once. The entries are lower case and carry no dot, as the name test checks
// the dot itself.
const char* const kTextureExtensions[] = {"png", "jpg", "jpeg", "dds", "bmp", "ogv", "webm", "veltomovie"};

// What a bare file name cannot hold: a folder, a drive or a character no file name takes.
constexpr char kNotInBareName[] = "\\/:*?\"<>|";

template <class T>
void AddOnce(std::vector<T>& list, const T& value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Compares the exact class name, so an object of a derived class with its own name does not match.
bool ClassIs(const CHierarchyObject& object, const char* name) { return object.GetClassName() == name; }

// The HUD and the in-game menu share the one group "hud"; a cut scene gets its full path behind
// "cutscene.", and any other node its full path alone.
std::string ResourceGroupName(const CHierarchyObject& node) {
    if (ClassIs(node, "CProject_HUD") || ClassIs(node, "CProject_InGameMenu"))
        return "hud";
    if (ClassIs(node, "CProject_CutScene"))
        return "cutscene." + node.GetFullPath();
    return node.GetFullPath();
}

// A zoom shares its parent's group, so that both scenes' textures are recorded together, unless it
// asks for its own group, has "poe" in its name in any case, or has no parent. A child that is no
// zoom is grouped by its own path.
std::string ChildResourceGroupName(const CProject_Hierarchy& child) {
    if (!ClassIs(child, "CProject_Zoom") || child.UsesOwnResGroup())
        return child.GetFullPath();
    const std::shared_ptr<CHierarchyObject> parent = child.GetParent();
    if (LoweredAscii(child.GetName()).find("poe") == std::string::npos && parent)
        return parent->GetFullPath();
    return child.GetFullPath();
}

// The distinct referenced files of the value in byte order; empty when it cannot be read.
std::vector<std::string> SortedReferencedFiles(IKyve* core, const std::string& value) {
    std::vector<std::string> files;
    if (!core || !core->GetReferencedFiles(value, files))
        return {};
    // std::unique drops only neighbouring duplicates, so the sort has to come first. It also makes
    // the order in which textures are recorded independent of the order the core reports them in.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

// False for a field whose text is no picture's name: a single number, flag, point, colour or
// identifier outside the file-name editors. Passing it over spares a view of it per object.
bool NamesPictures(const std::shared_ptr<CClassField>& field) {
    // A field that is not known, or that holds a list, is let through: in doubt the property is
    // read, which costs time but loses no name.
    if (!field || field->IsVector() || field->GetName() == "Chapter Steps")
        return true;
    const std::int32_t kind = field->GetEditorKind();
    return kind == kEditorKindFileName || kind == kEditorKindFileList ||
           dynamic_cast<const cClassSimpleFieldImplBase<std::string>*>(field.get()) != nullptr;
}

std::string BaseNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// A weak pointer, so the slot does not keep the manager alive: it lasts as long as some caller
// holds it, and the next CreateInstance after that makes a new one.
std::weak_ptr<CTextureInformationManager>& InstanceSlot() {
    static std::weak_ptr<CTextureInformationManager> slot;
    return slot;
}

std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

CTextureInformationManager::~CTextureInformationManager() { listeners_.clear(); }

std::shared_ptr<CTextureInformationManager> CTextureInformationManager::CreateInstance() {
    // The lock covers both the look and the store, so two threads asking at once get the same
    // manager instead of one each.
    std::lock_guard hold(InstanceLock());
    std::shared_ptr<CTextureInformationManager> manager = InstanceSlot().lock();
    if (!manager) {
        manager = std::make_shared<CTextureInformationManager>();
        InstanceSlot() = manager;
    }
    return manager;
}

// The extensions are compared in lower case only, so ReadSceneNames and ProcessValue lower the
// text before asking. At least one character must stand before the dot: "a.png" passes, while
// ".png" fails because its 4 characters are not more than 3 + 1.
bool CTextureInformationManager::IsBareTextureName(const std::string& value) {
    // A whole match of [^\\/:*?"<>|]+\.<extension> for one of the kinds, read straight off
    // the bytes: every text field of every object comes here, and a pattern run allocates.
    const std::string_view text(value);
    if (text.find_first_of(kNotInBareName) != std::string_view::npos)
        return false;
    for (const std::string_view extension : kTextureExtensions)
        if (text.size() > extension.size() + 1 && text.ends_with(extension) &&
            text[text.size() - extension.size() - 1] == '.')
            return true;
    return false;
}

std::shared_ptr<IFileSystem> CTextureInformationManager::FileSystem() const {
    IKyve* core = GetEngineCore();
    return core ? core->GetFileSystem() : nullptr;
}

// The pointer is kept without ownership and a second registration is ignored. A listener must be
// removed before it is destroyed, and must not add or remove listeners from within a callback, as
// the notifying loops walk the list directly.
void CTextureInformationManager::AddListener(ITextureInformationListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void CTextureInformationManager::RemoveListener(ITextureInformationListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found != listeners_.end())
        listeners_.erase(found);
}

void CTextureInformationManager::RemoveAllListeners() { listeners_.clear(); }

void CTextureInformationManager::SetStage(Stage stage, float value) {
    stages_[stage] = value;
    NotifyProgress();
}

void CTextureInformationManager::NotifyProgress() {
    float sum = 0.0f;
    for (int stage = 0; stage < kStageCount; ++stage)
        sum += kStageWeights[stage] * stages_[stage];
    const float percentage = 100.0f * (sum / kWeightSum);
    if (percentage > 1.0f && percentage < 99.0f && percentage - lastPercentage_ < 1.0f)
        return;
    for (ITextureInformationListener* listener : listeners_)
        listener->OnProgress(percentage);
    lastPercentage_ = percentage;
}

// Zeroes the last percentage together with the stages: left at the end value of an earlier run, it
// would hold back the new run's progress up to 99.
void CTextureInformationManager::ResetProgress() {
    for (ITextureInformationListener* listener : listeners_)
        listener->OnStarted();
    std::fill(std::begin(stages_), std::end(stages_), 0.0f);
    lastPercentage_ = 0.0f;
    for (ITextureInformationListener* listener : listeners_)
        listener->OnProgress(0.0f);
}

// Listeners hear OnFinished first and may still get one OnProgress after it.
void CTextureInformationManager::FinishProgress() {
    for (ITextureInformationListener* listener : listeners_)
        listener->OnFinished();
    NotifyProgress();
}

void CTextureInformationManager::NotifyMessage(const std::string& text) {
    for (ITextureInformationListener* listener : listeners_)
        listener->OnMessage(text);
}

// Appends to the caller's list without clearing it. The descriptors are shared, so a change made
// through the list shows in the manager's tables too.
void CTextureInformationManager::GetUsedTextures(std::vector<TextureDescriptorPtr>& list) {
    for (const auto& [name, descriptor] : used_)
        list.push_back(descriptor);
}

// Also drops the listeners, so whoever wants progress from the next run has to register again.
void CTextureInformationManager::Reset() {
    listeners_.clear();
    std::fill(std::begin(stages_), std::end(stages_), 0.0f);
    lastPercentage_ = 0.0f;
    all_.clear();
    used_.clear();
    unused_.clear();
    missing_.clear();
    project_.reset();
    visited_.clear();
    visitedSet_.clear();
    messages_.clear();
    keptScenes_.clear();
}

// A name in none of the tables answers TextureMissing, the same as one that is used without a
// file; GetTextureDescriptor tells them apart, as it returns null for the unknown name.
int CTextureInformationManager::GetTextureState(const std::string& name) {
    const std::string key = LoweredAscii(name);
    if (missing_.count(key))
        return TextureMissing;
    if (used_.count(key))
        return TextureUsed;
    if (unused_.count(key))
        return TextureUnused;
    return TextureMissing;
}

TextureDescriptorPtr CTextureInformationManager::GetTextureDescriptor(const std::string& name) {
    const std::string key = LoweredAscii(name);
    for (const TextureMap* map : {&missing_, &used_, &unused_}) {
        const auto found = map->find(key);
        if (found != map->end())
            return found->second;
    }
    return nullptr;
}

// The order of the steps matters. The files come first, because the scan and the derived names ask
// whether a file exists; derived names need the groups and animation names the scan recorded; the
// states need the finished groups; and the messages read the missing table. Kept scenes serve one
// analysis and are dropped at its end. True means that no texture is missing.
bool CTextureInformationManager::Analyze(const std::shared_ptr<IHierarchy>& project) {
    project_ = project;
    all_.clear();
    usedImages_.clear();
    GatherFromFileSystem();
    GatherFromHierarchies();
    GatherDerivedNames();
    FinalizeStates();
    CollectMessages();
    keptScenes_.clear();
    return messages_.empty();
}

void CTextureInformationManager::GatherFromFileSystem() {
    SetStage(kStageFileSystem, 0.0f);
    NotifyMessage("Gathering data from filesystem...");
    const std::shared_ptr<IFileSystem> files = FileSystem();
    std::vector<SFileInfo> list;
    if (files)
        files->Refresh(nullptr);
    SetStage(kStageFileSystem, 0.3f);
    SetStage(kStageFileSystem, 0.5f);
    if (files)
        files->FindFilesByExtension(std::vector<std::string>(std::begin(kTextureExtensions), std::end(kTextureExtensions)),
                                    list, true);
    SetStage(kStageFileSystem, 0.8f);
    auto* concrete = dynamic_cast<CFileSystem*>(files.get());
    for (const SFileInfo& entry : list) {
        const std::string name = BaseNameOf(entry.path);
        // Descriptors are keyed by bare file name, so "a/door.png" and "b/door.png" share one: the
        // first file met sets the size and the root path, and a later one only confirms that the
        // file exists.
        TextureDescriptorPtr& descriptor = all_[name];
        if (!descriptor) {
            descriptor = std::make_shared<TextureDescriptor>(name);
            descriptor->fileValue = static_cast<std::int32_t>(entry.size);
            if (concrete)
                descriptor->rootPath = concrete->GetRootPathOf(name);
        }
        descriptor->existsInFileSystem = true;
    }
    SetStage(kStageFileSystem, 1.0f);
}

bool CTextureInformationManager::Visited(const CHierarchyObject* node) const { return visitedSet_.count(node) != 0; }

void CTextureInformationManager::GatherFromHierarchies() {
    SetStage(kStageHierarchies, 0.0f);
    NotifyMessage("Gathering data from hierarchies...");
    visited_.clear();
    visitedSet_.clear();
    auto* project = dynamic_cast<CHierarchy*>(project_.get());
    std::vector<std::shared_ptr<CHierarchyObjectCollection>> lists;
    std::size_t total = 0;
    if (project) {
        // The order of the classes can decide a node's group. A zoom met as the child of a
        // location is grouped by ChildResourceGroupName and marked as visited, so a later list
        // that holds it as well passes it over.
        const std::shared_ptr<CClassTypeInfo> classes[] = {
            CProject_Location::StaticClassInfo(), CProject_HUD::StaticClassInfo(),
            CProject_InGameMenu::StaticClassInfo(), CProject_Hierarchy::StaticClassInfo(),
            CProject_CutScene::StaticClassInfo()};
        for (const auto& classInfo : classes) {
            lists.push_back(project->CollectObjectsOfClass(classInfo));
            total += lists.back() ? lists.back()->GetCount() : 0;
        }
    }
    std::int32_t counter = 0;
    for (const auto& list : lists) {
        if (!list)
            continue;
        for (const auto& object : list->GetObjects()) {
            const auto node = DynamicCast<CProject_Hierarchy>(object);
            // Skipped nodes are counted too, because the total includes them; otherwise the
            // progress would stop short of the end.
            if (!node || Visited(node.get())) {
                ++counter;
                continue;
            }
            visited_.push_back(node);
            visitedSet_.insert(node.get());
            NotifyMessage("Gathering data from hierarchies... [" + IntToString(counter) + "/" +
                          IntToString(static_cast<std::int32_t>(total)) + "]");
            ProcessProjectNode(node, ResourceGroupName(*node));
            // One level of children only: a zoom's own zooms come with their own lists.
            for (std::size_t index = 0; index < node->GetChildCount(); ++index) {
                const auto child = DynamicCast<CProject_Hierarchy>(node->GetChild(index));
                if (!child || Visited(child.get()))
                    continue;
                visited_.push_back(child);
                visitedSet_.insert(child.get());
                ProcessProjectNode(child, ChildResourceGroupName(*child));
            }
            ++counter;
            SetStage(kStageHierarchies, static_cast<float>(counter) / static_cast<float>(total));
        }
    }
    // The project tree itself names pictures as well; they are recorded under the group "project",
    // after those of its scenes.
    if (project)
        ScanHierarchy(*project, "project");
    visited_.clear();
    visitedSet_.clear();
    SetStage(kStageHierarchies, 1.0f);
}

// Takes the names of the node's scene from the kept ones when there are some, else from a tree
// loaded just for this. A node marked as having no resource group is left out entirely, so
// pictures used only in its scene count as unused.
void CTextureInformationManager::ProcessProjectNode(const std::shared_ptr<CProject_Hierarchy>& node,
                                                    const std::string& group) {
    if (node->IsNoResGroup())
        return;
    const std::shared_ptr<IProperty> property = node->FindProperty("Filename", "");
    const std::string fileName = property ? property->GetText() : std::string();
    IKyve* core = GetEngineCore();
    if (fileName.empty() || !core)
        return;
    // The file name must be spelt exactly as it was given to KeepSceneNames; any other spelling
    // loads the file again.
    if (const auto kept = keptScenes_.find(fileName); kept != keptScenes_.end()) {
        ScanNames(kept->second, group);
        return;
    }
    const auto hierarchy = CreateScanHierarchy();
    if (!hierarchy)
        return;
    // A file that does not load leaves the tree empty: the scan then finds nothing.
    hierarchy->LoadHierarchyFile(fileName, true);
    ScanHierarchy(*hierarchy, group);
    // The names were copied as strings and already processed, so nothing refers to the tree when
    // it is emptied.
    hierarchy->Clear();
}

// Has to be called before Analyze, which uses the kept names and then forgets them. The first
// reading of a file is the one that stays; a repeated call does not read the tree again.
void CTextureInformationManager::KeepSceneNames(const std::string& fileName, CHierarchy& hierarchy) {
    if (!keptScenes_.count(fileName))
        keptScenes_.emplace(fileName, ReadSceneNames(hierarchy));
}

void CTextureInformationManager::ScanHierarchy(CHierarchy& hierarchy, const std::string& group) {
    ScanNames(ReadSceneNames(hierarchy), group);
}

void CTextureInformationManager::ScanNames(const std::vector<SScannedName>& names, const std::string& group) {
    const std::string items = "items";
    for (const SScannedName& name : names) {
        // A name that is only a guess, such as a guide step's picture, counts only where the file
        // exists. Passing it on regardless would report a missing texture for each step without a
        // picture.
        if (name.needsFile) {
            const auto file = all_.find(LoweredAscii(name.value));
            if (file == all_.end() || !file->second || !file->second->existsInFileSystem)
                continue;
        }
        // An item's textures go into the common group "items" instead of the scene's.
        ProcessValue(name.item ? items : group, name);
    }
}

// Reads the tree only: what the names lead to (files, groups, the tables) is the scan's, so
// that the names of a tree read early give the same analysis.
std::vector<CTextureInformationManager::SScannedName> CTextureInformationManager::ReadSceneNames(
    CHierarchy& hierarchy) {
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    hierarchy.CollectAllObjects(objects);
    // Items by their class's name: naming the class itself would link the inventory's classes
    // into every program with an engine core, registered or not.
    const std::shared_ptr<CClassTypeInfo> item = FindClass("CItem");
    std::vector<SScannedName> names;
    for (const auto& object : objects) {
        // What every name of the object shares, read at its first name.
        std::optional<SScannedName> held;
        const auto add = [&](const std::string& value, bool hitmap, bool fieldFlag, bool needsFile) {
            if (!held) {
                // Path, scene and item flag are looked up at most once per object, and not at all
                // for an object that names no picture. The scene is the object itself when it is
                // one, else an ancestor.
                held.emplace();
                held->objectPath = object->GetFullPath();
                const auto scene =
                    object->IsKindOf(CBaseScene2D::StaticClassInfo())
                        ? std::static_pointer_cast<CBaseScene2D>(object)
                        : DynamicCast<CBaseScene2D>(object->FindAncestorOfClass(CBaseScene2D::StaticClassInfo().get()));
                if (scene)
                    held->sceneDownscale = scene->GetAtlasDownscaleFactor();
                held->item = item && object->IsKindOf(item);
            }
            SScannedName name = *held;
            name.value = value;
            name.hitmap = hitmap;
            name.fieldFlag = fieldFlag;
            name.needsFile = needsFile;
            names.push_back(std::move(name));
        };
        std::vector<std::string> drawnByCode;
        object->CollectCodePictureNames(drawnByCode);
        // Names the object's code supplies come without a field, so they carry no hitmap mark and
        // no field flag.
        for (const std::string& name : drawnByCode)
            add(name, false, false, false);
        const std::shared_ptr<CClassTypeInfo>& info = object->GetClassTypeInfo();
        const std::size_t count = object->GetPropertyCount();
        for (std::size_t index = 0; index < count; ++index) {
            // Relies on the class's fields and the object's properties sharing one index. The
            // cheap test on the field comes first, so that no property is fetched for a field that
            // cannot hold a picture's name.
            if (info && !NamesPictures(info->GetField(index)))
                continue;
            const std::shared_ptr<IProperty> property = object->GetProperty(index);
            if (!property)
                continue;
            const std::int32_t kind = property->GetEditorKind();
            const bool fieldFlag = (property->GetFlags() & kFieldFlagMark) != 0;
            const std::string fieldName = property->GetName();
            const bool hitmap = fieldName == "Hitmap file";
            if (kind == kEditorKindFileName) {
                const std::string value = property->GetText();
                if (!value.empty())
                    add(value, hitmap, fieldFlag, false);
                continue;
            }
            if (kind == kEditorKindFileList) {
                for (std::size_t element = 0; element < property->GetElementCount(); ++element) {
                    std::string value;
                    if (property->GetElementText(element, value) && !value.empty())
                        add(value, hitmap, fieldFlag, false);
                }
                continue;
            }
            // Plain text fields name pictures too (an item's textures, its appearances, a map's
            // marks, a minigame's lists, a class's own default): whatever reads as a bare
            // picture name is one, as the game looks it up by that name. A strategy guide's
            // step shows the picture named after its text key, where there is one.
            const bool steps = fieldName == "Chapter Steps";
            const auto take = [&](const std::string& text) {
                // A step with the text key "ch1_03" is tried as "ch1_03.png" and marked as needing
                // its file. The length limit counts the added extension.
                const std::string value = steps ? text + ".png" : text;
                if (!value.empty() && value.size() < 256 && IsBareTextureName(LoweredAscii(value)))
                    add(value, hitmap, fieldFlag, steps);
            };
            const std::size_t elements = property->GetElementCount();
            if (elements == 0) {
                take(property->GetText());
                continue;
            }
            for (std::size_t element = 0; element < elements; ++element) {
                std::string value;
                if (property->GetElementText(element, value))
                    take(value);
            }
        }
    }
    return names;
}

void CTextureInformationManager::GatherDerivedNames() {
    // The splash screens of the game's settings.
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IJSONManager> json = core->GetJSONManager())
            for (int index = 0; index < json->GetArraySize("splashscreen"); ++index)
                if (const std::string image = json->GetArrayElementField("splashscreen", index, "image"); !image.empty())
                    if (const TextureDescriptorPtr descriptor = FindOrAddTexture(image, "splash"))
                        AddOnce(descriptor->users, std::string("game.json"));
    // Names the game makes from a used name, where such a file exists: a picture's hit map
    // ("x_hitmap.bmp"), its thumbnail ("x_thumb.png"), a movie's alpha ("x_alpha.webm") and the
    // transition between two used animations ("a_to_b"), with the frames of its image file.
    std::map<std::string, std::vector<std::string>> usedStems;
    // Keeps the groups of the used textures by name without extension: "door.png" used in a scene
    // is entered as "door". The copy is made before the next loop adds groups, so a derived name
    // does not itself become the source of another, whatever the order of the table.
    for (const auto& [name, descriptor] : all_)
        if (descriptor && !descriptor->groups.empty())
            usedStems[name.substr(0, name.rfind('.'))] = descriptor->groups;
    IKyve* core = GetEngineCore();
    for (const auto& [name, descriptor] : all_) {
        if (!descriptor || !descriptor->groups.empty() || !descriptor->existsInFileSystem)
            continue;
        std::string stem = name.substr(0, name.rfind('.'));
        const auto derivedFrom = [&](const std::string& suffix) {
            return stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0
                       ? usedStems.find(stem.substr(0, stem.size() - suffix.size()))
                       : usedStems.end();
        };
        // Only the stems are compared, so "door_hitmap.png" derives from a used "door.jpg" as
        // well. The suffixes are tried in turn and the first with a used source wins. The file
        // takes over that source's groups and is thus counted as used.
        auto from = derivedFrom("_hitmap");
        for (const char* suffix : {"_thumb", "_alpha"})
            if (from == usedStems.end())
                from = derivedFrom(suffix);
        if (from == usedStems.end())
            continue;
        for (const std::string& group : from->second)
            AddOnce(descriptor->groups, group);
    }
    // A transition between two used animations, "a_to_b" beside them, plays between them.
    const std::shared_ptr<IFileSystem> files = FileSystem();
    std::vector<SFileInfo> images;
    if (files && core)
        files->FindFilesByExtension({"kyveimage"}, images, true);
    for (const SFileInfo& entry : images) {
        const std::string name = LoweredAscii(BaseNameOf(entry.path));
        const std::string stem = name.substr(0, name.rfind('.'));
        // Split at the first "_to_": "walk_to_idle" has it at 4, giving "walk" and, from 8 on,
        // "idle". Each must be a used animation or the stem of a used texture, else the transition
        // is passed over.
        const std::size_t at = stem.find("_to_");
        const auto used = [&](const std::string& part) { return usedImages_.count(part) || usedStems.count(part); };
        if (at == std::string::npos || !used(stem.substr(0, at)) || !used(stem.substr(at + 4)))
            continue;
        // FindOrAddTexture may insert into the table here, which is possible because the loops
        // over it have ended. A frame without a file thereby shows up as missing.
        for (const std::string& frame : SortedReferencedFiles(core, name))
            if (const TextureDescriptorPtr framed = FindOrAddTexture(frame, "animations"))
                AddOnce(framed->users, name);
    }
}

// Turns one scene name into the textures behind it. An animation, an effect or a lip-sync file
// stands for the pictures it refers to, a movie for the file that is played, and any other text
// for itself. The kinds are found by searching the lowered text, and the first match decides.
void CTextureInformationManager::ProcessValue(const std::string& group, const SScannedName& name) {
    const std::string value = LoweredAscii(name.value);
    IKyve* core = GetEngineCore();
    // (texture, group) pairs, in the order they are recorded.
    std::vector<std::pair<std::string, std::string>> textures;
    bool plain = false;
    const auto has = [&value](const char* part) { return value.find(part) != std::string::npos; };
    if (has(".kyveimage")) {
        // Remembered without the extension, as GatherDerivedNames looks up both halves of an
        // "a_to_b" name here.
        usedImages_.insert(value.substr(0, value.rfind('.')));
        for (const std::string& file : SortedReferencedFiles(core, value))
            textures.emplace_back(file, group);
    } else if (has(".veltoeffect") || has(".kyve_effect")) {
        for (const std::string& file : SortedReferencedFiles(core, value)) {
            if (file.find(".dds") != std::string::npos)
                continue;
            const std::size_t dot = file.rfind('.');
            // An effect's pictures get a group of their own, named after the file and not the
            // scene: "smoke.png" goes into "smoke". Its ".dds" files are passed over.
            textures.emplace_back(file, dot == std::string::npos ? file : file.substr(0, dot));
        }
    } else if (has(".veltomovie")) {
        textures.emplace_back(value, group);
    } else if (has(".ogv") || has(".webm")) {
        // "intro.ogv" is recorded as "intro.veltomovie" when that file exists, else under its own
        // name.
        const std::string movie = value.substr(0, value.rfind('.')) + ".veltomovie";
        const std::shared_ptr<IFileSystem> files = FileSystem();
        textures.emplace_back(files && files->Exists(movie) ? movie : value, group);
    } else if (has(".lipchar")) {
        std::vector<std::string> bitmaps;
        if (CollectLipsyncTextures(value, bitmaps))
            for (const std::string& bitmap : bitmaps)
                textures.emplace_back(bitmap, group);
    } else {
        textures.emplace_back(value, group);
        plain = true;
    }
    for (const auto& [texture, textureGroup] : textures) {
        const TextureDescriptorPtr descriptor = FindOrAddTexture(texture, textureGroup);
        if (!descriptor)
            continue;
        // Field flag and hitmap mark describe the file the field names directly, so pictures
        // reached through an animation or effect do not take them. The hitmap mark stays once set,
        // while the field flag and the scene's downscale follow the last reference.
        if (plain) {
            descriptor->fieldFlag = name.fieldFlag;
            if (name.hitmap)
                descriptor->usedAsHitmap = true;
        }
        AddOnce(descriptor->users, name.objectPath);
        if (name.sceneDownscale)
            descriptor->sceneDownscaleFactor = *name.sceneDownscale;
    }
}

// Returns null for text that is no bare texture name, so callers must check. A name without a
// descriptor gets one here with no file behind it, which FinalizeStates then sorts as missing
// because it has a group.
TextureDescriptorPtr CTextureInformationManager::FindOrAddTexture(const std::string& value, const std::string& group) {
    if (!IsBareTextureName(value))
        return nullptr;
    const std::string key = Utf8ToLower(value);
    TextureDescriptorPtr& descriptor = all_[key];
    if (!descriptor)
        descriptor = std::make_shared<TextureDescriptor>(value);
    AddOnce(descriptor->groups, group);
    return descriptor;
}

void CTextureInformationManager::FinalizeStates() {
    SetStage(kStageFinalize, 0.0f);
    NotifyMessage("Finalizing texture informations...");
    used_.clear();
    missing_.clear();
    unused_.clear();
    std::size_t n = 0;
    for (const auto& [name, descriptor] : all_) {
        if (descriptor) {
            const bool grouped = !descriptor->groups.empty();
            // A group means that something refers to the texture. File and group make it used, a
            // group alone missing, a file alone unused; with neither it goes into no table.
            if (descriptor->existsInFileSystem && grouped)
                used_[name] = descriptor;
            else if (!descriptor->existsInFileSystem && grouped)
                missing_[name] = descriptor;
            else if (descriptor->existsInFileSystem)
                unused_[name] = descriptor;
        }
        SetStage(kStageFinalize, static_cast<float>(n) / static_cast<float>(all_.size()));
        ++n;
    }
    SetStage(kStageFinalize, 1.0f);
}

void CTextureInformationManager::CollectMessages() {
    messages_.clear();
    for (const auto& [name, descriptor] : missing_)
        messages_.push_back("Missing texture: " + Quoted(name) + "!");
}

// Prefers the dump: once it exists, the resources file is not tried, even when the dump cannot be
// parsed. The descriptors made here hold only the name, so file and group details stay at their
// defaults.
void CTextureInformationManager::LoadUsedTextures(const std::string& resourcesFileName) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = FileSystem();
    if (!core || !files)
        return;
    if (files->Exists("usedtextures.dump")) {
        const std::shared_ptr<IStreamReader> stream = files->OpenForRead("usedtextures.dump");
        const std::shared_ptr<IXMLNode> root = stream ? core->LoadXML(stream) : nullptr;
        if (!root)
            return;
        for (int index = 0; index < root->GetChildCount(); ++index) {
            const std::shared_ptr<IXMLNode> child = root->GetChild(index);
            if (!child)
                continue;
            const char* attribute = child->GetAttribute("name");
            const std::string name = attribute ? attribute : "";
            used_[name] = std::make_shared<TextureDescriptor>(name);
        }
        return;
    }
    const auto hierarchy = CreateScanHierarchy();
    if (!hierarchy)
        return;
    hierarchy->LoadHierarchyFile(resourcesFileName, true);
    const auto roots = hierarchy->CollectObjectsOfClass(CProject_ResourcesRoot::StaticClassInfo());
    std::shared_ptr<CHierarchyObject> used;
    // The list is taken only when the file has exactly one resources root with "textures" and
    // "used" below it; otherwise the used table stays unchanged.
    if (roots && roots->GetCount() == 1) {
        const std::shared_ptr<CHierarchyObject> textures = roots->GetItem(0)->FindChild("textures");
        used = textures ? textures->FindChild("used") : nullptr;
    }
    if (used) {
        used_.clear();
        for (std::size_t index = 0; index < used->GetChildCount(); ++index) {
            const std::string name = Utf8ToLower(used->GetChild(index)->GetName());
            used_[name] = std::make_shared<TextureDescriptor>(name);
        }
    }
    // The tree holds itself until it is cleared; nothing of it is kept here.
    hierarchy->Clear();
}

} // namespace Velto
