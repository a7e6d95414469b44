// Writes the data's reports: starts the engine core headless on a data folder, loads its
// project as the editor does, runs the texture analysis, updates the resources tree (or builds
// one) and writes the reports into the output folder:
//
//   velto_reports [--quiet] [--allow-warnings] <data folder> <output folder>
//
// The engine's warnings and errors while it loads the project go to stderr, each once, with
// the data file and line and the object it concerns; --quiet drops them. So does each sound a
// scene names that is no file of the game's and each text key it shows that the texts lack.
// Beside the scans the tool checks the whole game's data: every object reference against
// every object that the project and its scenes define, every item box's patterns against the
// names of every item, each call action's function against its target's class, each close-up
// switcher's target against the places' zoom scenes, each text key against the texts of every
// language, and each project node's scene file; the core's start checks the font
// script's faces. --pack names them in the same words.
// The data folder holds "Game/" as the game's own folder does. Written: usedtextures.dump,
// resources.kyveres, dumps/texturesDump.html and the resource reports (dumps/hoItems.html with
// the pictures in dumps/images/, dumps/missingTexts.html, dumps/usedSoundsAndMusic.html and
// dumps/usedTexts.xml), beside links "Game" (and each "Game_*" folder beside it, a language's or a
// resolution's), "game.json" and "fonts.kyvefont" to the data's and the program's configuration.
// Nothing is written into the data folder.
//
//   velto_reports [--quiet] [--allow-warnings] --pack <data folder> <output folder>
//
// writes the data as the game ships it instead: the output folder's "Game.kyv", a data package
// of every file of the data's game folder that the package writer takes (the scenes as their
// binary ".kyvebin" forms, the pictures and sounds the project uses), and beside it a folder
// "Game" of the files it leaves out (the scenes' text forms, the fonts' faces). The game runs
// from the two with its settings' "NoPacks" off.
//   velto_reports --classes <file>
//
// writes the reference of every class a data file may name (docs/classes.md), from the class
// registry of the engine as the game starts it, and prints how many classes it holds; exit code
// 1 when a registered class has no one-line purpose (class_purposes.inc) or one past 150
// characters, a field a data file may set has no meaning or lacks its values
// (field_meanings_*.inc), or an action group has no line on when it runs (action_groups.inc),
// each named on stderr; 2 when the file cannot be written.
// Exit codes: 0 when every referenced texture exists and the engine warned of nothing in the
// data; 1 when some are missing (listed on stderr) or the engine warned of the data (a sound
// or a text the files lack, a class or a property no class has, a reference that finds no
// object...; --allow-warnings leaves those out of the code); 2 for bad arguments, a core that
// does not start, a project that does not load or a report that cannot be written.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/kyve_engine.h"
#include "app/reports/class_reference.h"
#include "app/host_engine.h"
#include "core/engine_core_access.h"
#include "core/host.h"
#include "core/log.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "game/inventory/item.h"
#include "gfx/image_2d.h"
#include "game/inventory/item_box.h"
#include "game/objects/location.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_switcher.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "reflection/class_field.h"
#include "reflection/rtti_system.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/data_file_source.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "io/file_system.h"
#include "io/kyve_atlas_manager.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "io/package_creator.h"
#include "io/resource_use_query.h"
#include "reflection/reference_ptr.h"
#include "reflection/rtti_cast.h"
#include "tools/resourceinfo/resource_information_manager.h"
#include "tools/resourceinfo/scan_hierarchy.h"
#include "tools/resourceinfo/texture_information_manager.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;

class NoWindowHost final : public IHost {
public:
    HWND GetWindowHandle() override { return nullptr; }
    int GetClientWidth() override { return 1024; }
    int GetClientHeight() override { return 768; }
};

// The tool's settings beside the program it stands for: no renderer, the loose files.
bool WriteToolSettings(const fs::path& output) {
    std::ofstream file(output / "velto_reports.kyve", std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<OPTIONS>\n"
         << "  <OPTION NAME=\"RendererType\">Null</OPTION>\n"
         << "  <OPTION NAME=\"FileSystem\">\n"
         << "    <OPTION NAME=\"NoPacks\">1</OPTION>\n"
         << "  </OPTION>\n</OPTIONS>\n";
    return static_cast<bool>(file);
}

// The program's configuration and its game folder, a link to the data's, in the output
// folder: the core counts the output folder as its own, so what it writes beside the program
// lands there and the data stay as they are.
bool PrepareOutput(const fs::path& output, const fs::path& data, bool pack) {
    std::error_code error;
    fs::remove_all(output / "Game", error);
    // A package is built from a copy, so that the scenes' binary forms join it there.
    if (pack)
        fs::copy(data / "Game", output / "Game", fs::copy_options::recursive, error);
    else
        fs::create_directory_symlink(data / "Game", output / "Game", error);
    if (error)
        return false;
    // The folders beside "Game/" the game mounts too, a language's ("Game_de") and a
    // resolution's, each as the game's own folder is: packed from copies of their own, without
    // which their packages would be empty and the shipped game would lose them.
    for (const fs::directory_entry& entry : fs::directory_iterator(data, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Game_", 0) != 0 || !entry.is_directory())
            continue;
        fs::remove_all(output / name, error);
        if (pack)
            fs::copy(entry.path(), output / name, fs::copy_options::recursive, error);
        else
            fs::create_directory_symlink(entry.path(), output / name, error);
        if (error)
            return false;
    }
    if (error)
        return false;
    // The game's settings beside it name the splash screens' pictures, and its font script the
    // faces the core's start looks for.
    for (const char* name : {"game.json", "fonts.kyvefont"}) {
        fs::remove(output / name, error);
        if (fs::exists(data / name))
            fs::create_symlink(data / name, output / name, error);
        if (error)
            return false;
    }
    return WriteToolSettings(output);
}

// The core started headless on the output folder, its profile folder and its settings inside
// it; none when it does not start (said on stderr).
std::unique_ptr<IHostEngine> StartEngine(IHost& host, const fs::path& output) {
    setenv("XDG_DATA_HOME", (output / "profiles").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (output / "run").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetModulePathOverride(Utf8ToWide((output / "velto_reports").string()));
    std::unique_ptr<IHostEngine> engine = CreateKyveEngine();
    if (!engine->Create(&host, "windows")) {
        std::fprintf(stderr, "velto_reports: the engine core does not start (%s)\n", engine->GetStartupError().c_str());
        return nullptr;
    }
    engine->RegisterObjectLibraries();
    return engine;
}

bool SaveTree(CHierarchy& tree, const fs::path& path) {
    CStreamWriter writer(path.string());
    return writer.Open(FileHandle::kWrite) && tree.SaveToXmlStream(writer);
}

// The project loaded as the editor loads it, or nothing (said on stderr).
std::shared_ptr<CHierarchy> LoadProject(IKyve& core, std::string& outProjectFile) {
    const std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    outProjectFile = files ? files->GetProjectFileName() : std::string();
    const auto project = std::dynamic_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
    if (core.GetTextureInformationManager() && project && !outProjectFile.empty() &&
        project->LoadHierarchyFile(outProjectFile, true))
        return project;
    std::fprintf(stderr, "velto_reports: the project \"%s\" does not load\n", outProjectFile.c_str());
    if (project)
        project->Clear();
    return nullptr;
}

// The text keys of a language the game has besides the one the tool runs in: its folder's
// dictionary where it has its own, else the one of "Game/".
struct SLanguageTexts {
    std::string language;
    std::string file;
    std::set<std::string> keys;
};

// The file under the folder whose name is the dictionary's, as the game's file map finds it
// (ASCII case ignored); empty when none.
fs::path FindDictionary(const fs::path& folder, const std::string& dictionary) {
    std::string wanted = fs::path(dictionary).filename().string();
    ToLowerAscii(wanted);
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        ToLowerAscii(name);
        if (entry.is_regular_file() && name == wanted)
            return entry.path();
    }
    return {};
}

std::vector<SLanguageTexts> ReadOtherLanguages(IKyve& core, const fs::path& output) {
    std::vector<SLanguageTexts> languages;
    const std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    const auto locale = std::dynamic_pointer_cast<CLocaleSystem>(core.GetLocaleSystem());
    if (!files || !locale || locale->GetDictionaryName().empty())
        return languages;
    const std::string current = files->GetLanguage();
    for (int index = 0; index < files->GetLanguageCount(); ++index) {
        const std::string language = files->GetLanguageAt(index);
        if (language == current)
            continue;
        const std::string folder = "Game_" + language;
        fs::path path = FindDictionary(output / folder, locale->GetDictionaryName());
        if (path.empty())
            path = FindDictionary(output / "Game", locale->GetDictionaryName());
        if (path.empty())
            continue;
        CStreamReader stream(path.string());
        LocaleTextMap texts;
        if (!stream.Open())
            continue;
        if (!ReadWorkbook(stream, texts, "Worksheet")) {
            stream.Seek(0);
            if (!ReadWorkbook(stream, texts, "ss:Worksheet"))
                continue;
        }
        SLanguageTexts each{language, fs::relative(path, output).generic_string(), {}};
        for (const auto& [key, text] : texts)
            each.keys.insert(key);
        languages.push_back(std::move(each));
    }
    return languages;
}

// Each warning and error once, however many scans load the scene that has it, and counted:
// what the engine finds wrong in the data sets the exit code.
class CountingSink {
public:
    explicit CountingSink(bool print) : print_(print ? MakeStderrLogSink("velto_reports", LogWarning) : LogSink()) {}

    void operator()(int level, const char* file, int line, const char* function, const std::string& message) {
        if (level < LogWarning)
            return;
        {
            std::lock_guard lock(mutex_);
            if (!seen_.insert(std::to_string(level) + message).second)
                return;
        }
        count_.fetch_add(1, std::memory_order_relaxed);
        if (print_)
            print_(level, file, line, function, message);
    }
    std::size_t Count() const { return count_.load(std::memory_order_relaxed); }

private:
    LogSink print_;
    std::mutex mutex_;
    std::set<std::string> seen_;
    std::atomic<std::size_t> count_{0};
};

// The whole game's object references. The game names what a scene it shows lacks,
// once it shows it; here every scene of the project is loaded in turn, so a reference into
// another scene is looked up among every object the data defines. Answers where in the data
// each object read from a file stands, by its path. The texture analysis and the resource
// collection keep what they read of each scene loaded here, so that they need not load it again.
std::map<std::string, std::string> CheckGameData(CHierarchy& project, const std::vector<SLanguageTexts>& languages,
                                                 CTextureInformationManager& textures,
                                                 CResourceInformationManager* resources) {
    struct SReference {
        std::string place;
        std::string by;
        KYVE_GUID guid;
    };
    // The first 16 bytes: the trailing word is each tree's own.
    const auto key = [](const KYVE_GUID& guid) {
        return std::string(reinterpret_cast<const char*>(&guid.guid), sizeof(guid.guid));
    };
    std::set<std::string> defined;
    std::vector<SReference> references;
    // A function named for another object, held to the class of that object wherever it is.
    struct SCall {
        std::string place;
        std::string by;
        KYVE_GUID target;
        std::string function;
    };
    std::map<std::string, std::shared_ptr<CClassTypeInfo>> classes;
    std::vector<SCall> calls;
    // Close-ups by the scene file they lie in, held to the switchers of the other files.
    struct SCloseUp {
        std::size_t tree;
        std::string zoomScene;
    };
    struct SSwitcher {
        std::string place;
        std::size_t tree;
        KYVE_GUID target;
    };
    std::map<std::string, SCloseUp> closeUps;
    std::vector<SSwitcher> switchers;
    std::set<std::size_t> placeTrees;
    std::size_t treeIndex = 0;
    std::map<std::string, std::string> places;
    // An item box's pattern, held to the names of every item the project's scenes define.
    struct SPattern {
        std::string place;
        std::string field;
        std::string pattern;
    };
    std::vector<std::string> itemNames;
    std::vector<SPattern> patterns;
    const std::shared_ptr<CClassTypeInfo> contentChoice = FindClass(CProject::kContentChoiceDialogClass);
    const std::shared_ptr<CClassTypeInfo> difficulty = FindClass(CProject::kDifficultyDialogClass);
    bool contentChoiceHeld = false;
    bool difficultyHeld = false;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    const auto collect = [&](CHierarchy& tree) {
        ++treeIndex;
        for (CHierarchyTreeWalk walk(tree.GetRoot()); const std::shared_ptr<CHierarchyObject> object = walk.Current();
             walk.Next()) {
            if (object->IsKindOf(CLocation::StaticClassInfo()))
                placeTrees.insert(treeIndex);
            if (object->IsKindOf(CZoomContent::StaticClassInfo())) {
                std::shared_ptr<CHierarchyObject> scene = object->GetParent();
                while (scene && scene->GetClassName() != "CZoomScene")
                    scene = scene->GetParent();
                if (scene)
                    closeUps[key(object->GetGuid())] = {treeIndex, scene->GetFullPath()};
            }
            if (const auto switcher = DynamicCast<CZoomSwitcher>(object); switcher && object->GetDataFile() != 0)
                if (const std::shared_ptr<CClassField> target = FindFieldQualified(*object->GetClassTypeInfo(), "Target", ""))
                    target->VisitReferences(object.get(), [&](const reference_ptr<CRttiClass>& reference) {
                        if (!reference.IsNull())
                            switchers.push_back({DataPlaceOf(*object), treeIndex, reference.GetGuid()});
                    });
            defined.insert(key(object->GetGuid()));
            classes.emplace(key(object->GetGuid()), object->GetClassTypeInfo());
            if (object->GetDataFile() != 0) {
                places.emplace(object->GetFullPath(), DataPlaceOf(*object));
                WarnOfAudioFilesForScripts(*object);
                WarnOfActionsForNoEvent(*object);
                object->WarnOfDataMistakes();
            }
            ForEachObjectReference(*object, [&](const std::string& by, const KYVE_GUID& guid) {
                references.push_back({DataPlaceOf(*object), by, guid});
            });
            if (object->GetDataFile() != 0 && !languages.empty())
                ForEachTextKey(*object, [&](const CClassField& field, const std::string& text) {
                    // A key the texts of the tool's own language lack is named as such already.
                    if (text.empty() || !locale || !locale->TextExists(text))
                        return;
                    for (const SLanguageTexts& language : languages)
                        if (!language.keys.count(text))
                            VELTO_LOG(LogWarning,
                                      "%s: %s shows the text key %s, which the texts of %s (%s) lack: "
                                      "in that language the key itself is shown",
                                      DataPlaceOf(*object).c_str(), Quoted(field.GetQualifiedName()).c_str(),
                                      Quoted(text).c_str(), Quoted(language.language).c_str(), language.file.c_str());
                });
            if (object->GetDataFile() != 0)
                ForEachNamedFunction(*object, [&](const std::string& by, const KYVE_GUID& guid,
                                                  const std::string& function) {
                    calls.push_back({DataPlaceOf(*object), by, guid, function});
                });
            WarnOfMissingSceneFiles(*object);
            contentChoiceHeld = contentChoiceHeld || (contentChoice && object->IsKindOf(contentChoice));
            difficultyHeld = difficultyHeld || (difficulty && object->IsKindOf(difficulty));
            if (const auto item = DynamicCast<CItem>(object))
                item->CollectPatternNames(itemNames);
            if (const auto box = DynamicCast<CItemBox>(object))
                for (const auto& [field, pattern] : box->GetItemPatterns())
                    if (!pattern.empty())
                        patterns.push_back({DataPlaceOf(*object), field, pattern});
        }
    };
    collect(project);
    if (const std::shared_ptr<CHierarchyObject> root = project.GetRoot()) {
        if (const auto nodes = root->CollectDescendantsOfClass(CProject_Hierarchy::StaticClassInfo())) {
            for (std::size_t index = 0; index < nodes->GetCount(); ++index) {
                const auto node = DynamicCast<CProject_Hierarchy>(nodes->GetItem(index));
                const auto tree = CreateScanHierarchy();
                // A file that is not there is named by its node, above.
                if (!node || !tree || node->GetHierarchyFileName().empty() ||
                    !SceneFileExists(node->GetHierarchyFileName()))
                    continue;
                tree->LoadHierarchyFile(node->GetHierarchyFileName(), true);
                textures.KeepSceneNames(node->GetHierarchyFileName(), *tree);
                if (resources)
                    resources->KeepSceneNames(node->GetHierarchyFileName(), *tree);
                collect(*tree);
                tree->Clear();
            }
        }
    }
    if (const auto root = DynamicCast<CProject>(project.GetRoot()))
        root->WarnIfPlayCannotChoose(contentChoiceHeld, difficultyHeld);
    for (const SReference& reference : references)
        if (!defined.count(key(reference.guid)))
            WarnOfMissingTarget(reference.place, reference.by, reference.guid);
    for (const SSwitcher& switcher : switchers)
        if (const auto closeUp = closeUps.find(key(switcher.target));
            closeUp != closeUps.end() && closeUp->second.tree != switcher.tree && placeTrees.count(closeUp->second.tree))
            CZoomSwitcher::WarnOfTargetInAnotherPlace(switcher.place, closeUp->second.zoomScene);
    for (const SCall& call : calls)
        if (const auto target = classes.find(key(call.target)); target != classes.end() && target->second &&
                                                                 !ClassCallsFunction(*target->second, call.function))
            WarnOfMissingFunction(call.place, call.by, call.function, *target->second);
    for (const SPattern& each : patterns)
        if (std::none_of(itemNames.begin(), itemNames.end(),
                         [&](const std::string& name) { return ItemNameFitsPattern(name, each.pattern); }))
            VELTO_LOG(LogWarning, "%s: %s %s fits the name of no item of the project",
                      each.place.c_str(), Quoted(each.field).c_str(), Quoted(each.pattern).c_str());
    return places;
}

// Names each sound and text key the scenes name that the game's files lack, where the data
// has the object (places as CheckGameData gives them).
void ReportMissingResources(const CResourceInformationManager& resources,
                            const std::map<std::string, std::string>& places) {
    for (const SMissingResource& missing : resources.GetMissing()) {
        const std::string by = missing.field.empty() ? "its class's code" : Quoted(missing.field);
        const auto place = places.find(missing.objectPath);
        const std::string where = place != places.end() ? place->second : missing.file + ": " + missing.objectPath;
        if (missing.sound)
            WarnOfMissingSound(where, by, missing.name);
        else
            WarnOfMissingText(where, by, missing.name);
    }
}

int Reports(IKyve& core, const fs::path& output) {
    const std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    const std::shared_ptr<CTextureInformationManager> textures = core.GetTextureInformationManager();
    std::string projectFile;
    const std::shared_ptr<CHierarchy> project = LoadProject(core, projectFile);
    if (!project)
        return 2;
    const std::shared_ptr<CResourceInformationManager> resourceUse = core.GetResourceInformationManager();
    const std::map<std::string, std::string> places =
        CheckGameData(*project, ReadOtherLanguages(core, output), *textures, resourceUse.get());
    std::shared_ptr<IHierarchy> resources =
        files->Exists("resources.kyveres") ? textures->LoadResourcesHierarchy("resources.kyveres") : nullptr;
    if (!resources)
        resources = core.CreateHierarchy(true, false);
    textures->UpdateResourcesHierarchy(resources, project);
    const bool complete = textures->GetMessages().empty();

    int status = complete ? 0 : 1;
    if (auto* tree = dynamic_cast<CHierarchy*>(resources.get())) {
        if (!SaveTree(*tree, output / "resources.kyveres"))
            status = 2;
        tree->Clear();
    }
    {
        auto dump = std::make_shared<CStreamWriter>((output / "usedtextures.dump").string());
        if (!dump->Open(FileHandle::kWrite))
            status = 2;
        else
            textures->WriteUsedTextures(dump);
    }
    std::printf("textures: %zu used, %zu unused, %zu missing\n", textures->GetUsedMap().size(),
                textures->GetUnusedMap().size(), textures->GetMissingMap().size());
    for (const std::string& message : textures->GetMessages())
        std::fprintf(stderr, "%s\n", message.c_str());
    // A used picture that is there but that no device draws: unreadable, or too large.
    for (const auto& [name, descriptor] : textures->GetUsedMap()) {
        const std::string_view lowered(name);
        if (descriptor->usedAsHitmap ||
            !(lowered.ends_with(".png") || lowered.ends_with(".jpg") || lowered.ends_with(".jpeg")))
            continue;
        for (const std::string& user : descriptor->users) {
            const auto place = places.find(user);
            if (!WarnIfPictureUndrawable(place != places.end() ? place->second : user, descriptor->name))
                break;
        }
    }
    // Which objects name each missing picture, for the maker to mend.
    for (const auto& [name, descriptor] : textures->GetMissingMap())
        for (const std::string& user : descriptor->users) {
            const auto place = places.find(user);
            VELTO_LOG(LogWarning, "%s: no picture %s in the game's files",
                      (place != places.end() ? place->second : user).c_str(), Quoted(descriptor->name).c_str());
        }
    project->Clear();

    // The sounds, music, texts and items of the project, with their four reports.
    if (resourceUse) {
        resourceUse->CollectProjectResourcesWithReports(projectFile);
        std::printf("resources: %zu used\n", resourceUse->GetUsedResources().size());
        for (const std::string& message : resourceUse->GetMessages())
            std::fprintf(stderr, "%s\n", message.c_str());
        ReportMissingResources(*resourceUse, places);
        if (!resourceUse->GetMessages().empty())
            status = 2;
    }
    return status;
}

// Used as the package writer asks: a picture the texture analysis counts as used, or a
// sound, music or text the resource collection found.
class ProjectUse final : public IResourceUseQuery {
public:
    ProjectUse(const CTextureInformationManager& textures, CResourceInformationManager* resources)
        : textures_(textures), resources_(resources) {}
    int GetResourceUse(const std::string& name) override {
        if (textures_.GetUsedMap().count(Utf8ToLower(name)))
            return 0;
        return resources_ ? resources_->GetResourceUse(name) : 2;
    }

private:
    const CTextureInformationManager& textures_;
    CResourceInformationManager* resources_;
};

int Pack(IKyve& core, const fs::path& output) {
    const std::shared_ptr<IFileSystem> files = core.GetFileSystem();
    const std::shared_ptr<CTextureInformationManager> textures = core.GetTextureInformationManager();
    const std::shared_ptr<CResourceInformationManager> resourceUse = core.GetResourceInformationManager();
    std::string projectFile;
    const std::shared_ptr<CHierarchy> project = LoadProject(core, projectFile);
    if (!project)
        return 2;
    // The same warnings in the same words as the reports' run.
    const std::map<std::string, std::string> places =
        CheckGameData(*project, ReadOtherLanguages(core, output), *textures, resourceUse.get());
    textures->Analyze(project);
    project->Clear();
    if (resourceUse) {
        resourceUse->CollectProjectResources(projectFile, false, false, false);
        ReportMissingResources(*resourceUse, places);
    }

    // Each scene's binary form beside its text, which the game loads in its place.
    const fs::path game = output / "Game";
    std::error_code error;
    std::size_t scenes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".kyvemap")
            continue;
        const auto scene = std::dynamic_pointer_cast<CHierarchy>(core.CreateHierarchy(true, false));
        const std::string name = entry.path().filename().string();
        auto writer = std::make_shared<CStreamWriter>(fs::path(entry.path()).replace_extension(".kyvebin").string());
        const bool written =
            scene && scene->LoadHierarchyFile(name, true) && writer->Open(FileHandle::kWrite) && scene->SaveCompressed(writer);
        if (scene)
            scene->Clear();
        if (!written) {
            std::fprintf(stderr, "velto_reports: the scene %s cannot be written in its binary form\n", name.c_str());
            return 2;
        }
        ++scenes;
    }

    ProjectUse use(*textures, resourceUse.get());
    const std::unique_ptr<IDataFileSource> source = MakeDataFileSource(*files);
    const std::shared_ptr<IKyveAtlasManager> atlases = core.GetAtlasManager();
    // One package per folder the game mounts: the game's, its resolution's and each language's
    // of both. A folder the data lacks gets an empty package, as the game asks for each.
    const std::string resolution = files->IsLowResolution() ? "_lores" : "_hires";
    std::vector<std::string> languages;
    for (int index = 0; index < files->GetLanguageCount(); ++index)
        languages.push_back(files->GetLanguageAt(index));
    if (languages.empty() && !core.GetCurrentLanguage().empty())
        languages.push_back(core.GetCurrentLanguage());
    std::vector<std::string> names = {"Game", "Game" + resolution};
    for (const std::string& language : languages)
        for (const std::string& root : {std::string("Game"), "Game" + resolution})
            names.push_back(root + "_" + language);
    for (const std::string& name : names) {
        SPackageBuildServices services;
        services.files = source.get();
        services.atlases = atlases.get();
        services.resources = &use;
        services.platformIndex = core.GetPlatformIndex();
        CPackageCreator creator(std::move(services));
        const fs::path folder = output / name;
        if (!creator.BuildFolderPackage(folder.string())) {
            std::fprintf(stderr, "velto_reports: %s.kyv cannot be written\n", folder.c_str());
            return 2;
        }
        if (creator.GetEntries().empty()) {
            CPackageCreator empty(name, output.string() + "/");
            if (!empty.Finish()) {
                std::fprintf(stderr, "velto_reports: %s.kyv cannot be written\n", folder.c_str());
                return 2;
            }
            continue;
        }
        // What the package holds leaves the loose folder.
        for (const auto& info : creator.GetEntries())
            fs::remove(info->sourcePath, error);
        std::size_t loose = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder, error))
            loose += entry.is_regular_file() ? 1 : 0;
        std::printf("%s.kyv: %zu files (%zu scenes in their binary form); %s: %zu files left out\n", name.c_str(),
                    creator.GetEntries().size(), scenes, name.c_str(), loose);
    }
    return 0;
}

// The registry of a core started headless in a scratch folder of its own, without data.
int WriteClasses(const fs::path& file) {
    std::error_code error;
    std::string scratch = (fs::temp_directory_path(error) / "velto_classes_XXXXXX").string();
    if (error || !mkdtemp(scratch.data())) {
        std::fprintf(stderr, "velto_reports: no scratch folder for the classes\n");
        return 2;
    }
    const fs::path output = scratch;
    int status = 2;
    fs::create_directories(output / "profiles", error);
    fs::create_directories(output / "run", error);
    fs::create_directories(output / "Game", error);
    fs::permissions(output / "run", fs::perms::owner_all, error);
    NoWindowHost host;
    if (!error && WriteToolSettings(output)) {
        if (std::unique_ptr<IHostEngine> engine = StartEngine(host, output)) {
            const SClassReference reference = WriteClassReference();
            engine->Destroy();
            std::ofstream out(file, std::ios::binary);
            out << reference.markdown;
            if (!out.flush()) {
                std::fprintf(stderr, "velto_reports: %s cannot be written\n", file.c_str());
            } else {
                std::printf("%zu classes\n", reference.classCount);
                for (const std::string& name : reference.undescribed)
                    std::fprintf(stderr, "velto_reports: the class %s has no one-line purpose in class_purposes.inc\n",
                                 name.c_str());
                for (const std::string& name : reference.longPurposes)
                    std::fprintf(stderr, "velto_reports: the purpose of %s runs past 150 characters (class_purposes.inc)\n",
                                 name.c_str());
                for (const std::string& gap : reference.fieldGaps)
                    std::fprintf(stderr, "velto_reports: field meanings (field_meanings_*.inc): %s\n", gap.c_str());
                for (const std::string& gap : reference.groupGaps)
                    std::fprintf(stderr, "velto_reports: action group without its line (action_groups.inc): %s\n",
                                 gap.c_str());
                status = reference.undescribed.empty() && reference.longPurposes.empty() &&
                                 reference.fieldGaps.empty() && reference.groupGaps.empty()
                             ? 0
                             : 1;
            }
        }
    }
    fs::remove_all(output, error);
    return status;
}

int Run(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--classes")
        return WriteClasses(fs::absolute(argv[2]));
    bool quiet = false;
    bool pack = false;
    bool allowWarnings = false;
    for (; argc > 1 && std::string(argv[1]).rfind("--", 0) == 0; --argc, ++argv) {
        const std::string option = argv[1];
        bool* flag = option == "--quiet" ? &quiet : option == "--pack" ? &pack
                                                  : option == "--allow-warnings" ? &allowWarnings : nullptr;
        if (!flag)
            break;
        *flag = true;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: velto_reports [--quiet] [--allow-warnings] [--pack] <data folder> <output folder>\n"
                             "       velto_reports --classes <file>\n");
        return 2;
    }
    auto sink = std::make_shared<CountingSink>(!quiet);
    SetLogSink([sink](int level, const char* file, int line, const char* function, const std::string& message) {
        (*sink)(level, file, line, function, message);
    });
    std::error_code error;
    const fs::path data = fs::absolute(argv[1], error);
    const fs::path output = fs::absolute(argv[2], error);
    if (error || !fs::is_directory(data / "Game")) {
        std::fprintf(stderr, "velto_reports: %s holds no \"Game\" folder\n", argv[1]);
        return 2;
    }
    fs::create_directories(output / "profiles", error);
    fs::create_directories(output / "run", error);
    fs::permissions(output / "run", fs::perms::owner_all, error);
    if (error || !PrepareOutput(output, data, pack)) {
        std::fprintf(stderr, "velto_reports: the output folder %s cannot be written\n", argv[2]);
        return 2;
    }
    NoWindowHost host;
    std::unique_ptr<IHostEngine> engine = StartEngine(host, output);
    if (!engine)
        return 2;
    IKyve* core = GetEngineCore();
    int status = !core ? 2 : pack ? Pack(*core, output) : Reports(*core, output);
    engine->Destroy();
    if (status == 0 && sink->Count() != 0 && !allowWarnings) {
        std::fprintf(stderr, "velto_reports: %zu warnings and errors about the data (--allow-warnings exits 0 on them)\n",
                     sink->Count());
        status = 1;
    }
    return status;
}

} // namespace
} // namespace Velto

int main(int argc, char** argv) { return Velto::Run(argc, argv); }
