#pragma once
// The "Minigames" object library: the application creates it at start-up, before the game's
// own library, and hands it to the engine core, which keeps it until shut-down. Creating it
// makes sure every minigame class is registered. Minigame code reaches the engine core
// through GetMinigamesCore, which answers null once the library is gone.
#include "core/kyve_interface.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CClassTypeInfo;

class VeltoMinigamesObjectsLibrary final : public IObjectLibrary {
public:
    const char* GetLibraryName() override { return name_.c_str(); }
    IKyve* GetCore() const { return core_; }

private:
    friend std::shared_ptr<VeltoMinigamesObjectsLibrary> CreateMinigamesLibrary(IKyve* core);
    explicit VeltoMinigamesObjectsLibrary(IKyve* core) : core_(core) {}

    std::string name_ = "Minigames";
    // Not owned.
    IKyve* core_;
};

using MinigameClassGetter = const std::shared_ptr<CClassTypeInfo>& (*)();

struct SMinigameClassRow {
    const char* name;
    MinigameClassGetter getter;
};

// Empty while a library is alive.
std::shared_ptr<VeltoMinigamesObjectsLibrary> CreateMinigamesLibrary(IKyve* core);
void SetMinigamesLibrary(const std::shared_ptr<VeltoMinigamesObjectsLibrary>& library);
std::shared_ptr<VeltoMinigamesObjectsLibrary> GetMinigamesLibrary();
IKyve* GetMinigamesCore();
// The library's core, or the engine's while no library runs (suites build minigames without one).
IKyve* GetMinigamesOrEngineCore();

// The library's classes in their fixed order; a name whose class is not built has no getter
// and is skipped.
const std::vector<std::string>& GetMinigameClassNames();
// Each minigame library names the getters of its classes before the library is created; a
// name outside the list, or given again, is ignored. Main thread, at start-up.
void AddMinigameClassRows(const std::vector<SMinigameClassRow>& rows);
// The names of the list that have a getter, in the list's order.
std::vector<std::string> GetPresentMinigameClasses();
// Touches every present class of the list, in order, so that the registry knows it.
void RegisterMinigameClasses();
// The framework's own classes (the minigame base first); the application calls it before it
// creates the library.
void RegisterMinigameFrameworkClasses();

} // namespace Velto
