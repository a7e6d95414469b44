#pragma once
// The game's object library "Game": the game's own classes beyond the engine's standard set.
// The application creates it once, right after the engine core, and hands it to the core;
// from then on the library's classes reach the core through GetHost, which answers null once
// the library is gone.
#include "core/kyve_interface.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CClassTypeInfo;

class GameObjectsLibrary final : public IObjectLibrary {
public:
    // Empty when a library already exists. Every class of the library is known to the class
    // registry once it returns.
    static std::shared_ptr<IObjectLibrary> Create(IKyve* core);
    static std::shared_ptr<GameObjectsLibrary> GetInstance();
    static IKyve* GetHost();
    // Names each class of the library, so that the linker keeps it and the registry knows it.
    static void RegisterClasses();

    using ClassInfoGetter = const std::shared_ptr<CClassTypeInfo>& (*)();
    // Rows of classes built in libraries above this one, put right after the row of the named
    // class (at the end when it has none). Called before the library is created; a row listed
    // already stays where it is.
    static void AddLibraryRows(const std::string& afterClassName, std::initializer_list<ClassInfoGetter> getters);
    // The class names of the rows, in the library's order.
    static std::vector<std::string> GetRowNames();

    const char* GetLibraryName() override { return "Game"; }

private:
    explicit GameObjectsLibrary(IKyve* core) : core_(core) {}
    static void SetInstance(const std::shared_ptr<GameObjectsLibrary>& library);

    // Not owned.
    IKyve* core_;
};

} // namespace Velto
