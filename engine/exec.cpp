/*
 * Implements the main console commands as static functions that RegisterMembers adds to the class
 * under their console names. The navigation commands share one selected object, kept by the
 * console object functions, and fall back to the current scene's root when nothing is selected.
 * The project, the object tree and the core are looked up anew on each call and may be absent, in
 * which case a command does nothing or only the part it still can.
 */
#include "engine/exec.h"

#include <string>

#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/value_text.h"
#include "engine/console_hooks.h"
#include "engine/console_object.h"
#include "reflection/class_registration.h"
#include "reflection/function_def.h"
#include "reflection/function_def_impl.h"
#include "reflection/guid_registry.h"

namespace Velto {

VELTO_RTTI_CLASS(exec, CRttiClass, "exec", kConsoleSetClassFlags);

namespace {

constexpr std::uint32_t kDebugBits = 0x0F;
constexpr std::uint32_t kHelperBits = 0x03;
constexpr std::uint32_t kHelperToggleBit = 0x02;

std::shared_ptr<CRttiClass> SceneRoot() {
    IConsoleProject* project = GetConsoleProject();
    return project ? project->GetSceneRoot() : nullptr;
}

} // namespace

bool exec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // "ls" appears twice on purpose: one form takes no argument and the other a depth. The first
    // definition the class refuses ends the registration with false.
    const std::shared_ptr<CFunctionDef> commands[] = {
        MakeFunctionDef("cd", &exec::Cd, kFunctionKindConsole),
        MakeFunctionDef("cdm", &exec::CdUnderPointer, kFunctionKindConsole),
        MakeFunctionDef("ls", &exec::List, kFunctionKindConsole),
        MakeFunctionDef("ls", &exec::ListToDepth, kFunctionKindConsole),
        MakeFunctionDef("savegame", &exec::SaveGame, kFunctionKindConsole),
        MakeFunctionDef("map", &exec::Map, kFunctionKindConsole),
        MakeFunctionDef("language", &exec::Language, kFunctionKindConsole),
        MakeFunctionDef("mem", &exec::Memory, kFunctionKindConsole),
        MakeFunctionDef("help", &exec::Help, kFunctionKindConsole),
        MakeFunctionDef("debug", &exec::Debug, kFunctionKindConsole),
        MakeFunctionDef("helpers", &exec::Helpers, kFunctionKindConsole),
        MakeFunctionDef("exit", &exec::Exit, kFunctionKindConsole),
        MakeFunctionDef("achievlog", &exec::AchievementLog, kFunctionKindConsole),
        MakeFunctionDef("gach", &exec::GainAchievements, kFunctionKindConsole),
        MakeFunctionDef("gain", &exec::Gain, kFunctionKindConsole),
    };
    for (const auto& definition : commands)
        if (!classInfo->AddFunction(definition))
            return false;
    return true;
}

// The tests run from the most special text to the most general, so an object named "..." or ".."
// cannot be reached by its name, and a GUID wins over a child with the same text. A name that
// matches nothing leaves the selection as it was.
void exec::Cd(const char* text) {
    const std::string name = text ? text : "";
    IConsoleTree* tree = GetConsoleTree();
    if (name == "...") {
        ClearConsoleObject();
        return;
    }
    std::shared_ptr<CRttiClass> current = GetConsoleObject();
    if (name == "..") {
        // With nothing selected, or without a tree, this selects none.
        SetConsoleObject(current && tree ? tree->GetParent(*current) : nullptr);
        return;
    }
    if (!tree)
        return;
    if (std::shared_ptr<CRttiClass> named = tree->AsHierarchyObject(FindObjectByGuid(ParseGuid(name)))) {
        SetConsoleObject(named);
        return;
    }
    std::shared_ptr<CRttiClass> start = current ? current : SceneRoot();
    if (!start)
        return;
    if (std::shared_ptr<CRttiClass> child = tree->FindChild(*start, name))
        SetConsoleObject(child);
}

void exec::CdUnderPointer() {
    IKyve* core = GetEngineCore();
    IConsoleProject* project = GetConsoleProject();
    if (!core || !core->GetInput() || !project)
        return;
    // A miss keeps the current selection.
    if (std::shared_ptr<CRttiClass> object = project->HitTestAtPointer())
        SetConsoleObject(object);
}

void exec::List() { ListToDepth(1); }

// The start object is level 0, so the depth handed on is one less: "ls" alone passes 0.
void exec::ListToDepth(std::int32_t depth) {
    std::shared_ptr<CRttiClass> start = GetConsoleObject();
    if (!start)
        start = SceneRoot();
    // depth - 1 of a very negative depth would overflow; anything below 1 walks nothing.
    WalkSubtree(start, 0, depth < 1 ? 0 : depth - 1);
}

void exec::SaveGame() {
    if (IConsoleProject* project = GetConsoleProject())
        project->RequestSave();
}

void exec::Map(const char* name) {
    IConsoleProject* project = GetConsoleProject();
    if (name && *name && project)
        project->JumpToCheatName(name);
}

void exec::Language(const char* language) {
    IKyve* core = GetEngineCore();
    // The name becomes a folder of the game's files.
    if (!core || !language || !IsSafePathComponent(language))
        return;
    // The file system changes language first, so that the locale and atlas reloads after it find
    // the new language's files. Each step is skipped when its service or its creator slot is
    // missing.
    SServiceCreators& creators = GetServiceCreators();
    if (auto fileSystem = core->GetFileSystem(); fileSystem && creators.fileSystem.setLanguage)
        creators.fileSystem.setLanguage(fileSystem, language);
    if (auto locale = core->GetLocaleSystem(); locale && creators.locale.reload)
        creators.locale.reload(locale);
    if (auto atlases = core->GetAtlasManager(); atlases && creators.atlases.reload)
        creators.atlases.reload(atlases);
    IConsoleTree* tree = GetConsoleTree();
    if (std::shared_ptr<CRttiClass> current = GetConsoleObject(); current && tree) {
        // The selected object's hierarchy is switched off while the renderer state is reset and on
        // again afterwards. With nothing selected, the renderer state is not reset either.
        tree->SetHierarchyActive(*current, false);
        core->ResetRendererState();
        tree->SetHierarchyActive(*current, true);
    }
}

void exec::Memory() {}

void exec::Help() {
    const auto readNames = [](const std::shared_ptr<CClassTypeInfo>& classInfo) {
        if (!classInfo)
            return;
        for (std::size_t index = 0; index < classInfo->GetFunctionCount(); ++index)
            if (auto function = classInfo->GetFunction(index))
                static_cast<void>(function->GetName());
    };
    readNames(StaticClassInfo());
    if (std::shared_ptr<CRttiClass> current = GetConsoleObject())
        readNames(current->GetClassTypeInfo());
}

// A partly set group counts as off: with flags 0x05 the first call gives 0x0F and the second
// clears all four bits.
void exec::Debug() {
    if (HasDebugFlags(kDebugBits))
        ClearDebugFlags(kDebugBits);
    else
        SetDebugFlags(kDebugBits);
}

// Bit 0 stays set once this has run: from 0 the flags go to 0x03, then 0x01, then 0x03 again.
void exec::Helpers() {
    if (HasDebugFlags(kHelperBits))
        ClearDebugFlags(kHelperToggleBit);
    else
        SetDebugFlags(kHelperBits);
}

void exec::Exit() { PostCloseToHost(GetPlatformHost()); }

void exec::GainAchievements() {
    if (IConsoleProject* project = GetConsoleProject())
        project->GainAchievements();
}

// The word must match exactly, including case; other words and null are ignored.
void exec::Gain(const char* what) {
    if (what != nullptr && std::string(what) == "achievements")
        GainAchievements();
}

void exec::AchievementLog() {
    if (IConsoleProject* project = GetConsoleProject())
        project->ReadAchievements();
}

} // namespace Velto
