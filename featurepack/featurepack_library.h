#pragma once
// The "FeaturePack" object library: the application registers it after the minigames' library
// and before the game's. Creating it hands the feature-pack hub to the engine core and makes
// every feature-pack class known; feature-pack code reaches the core (and through it the hub)
// with GetFeaturePackCore, which answers null once the library is gone.
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_interface.h"

namespace Velto {

class CClassTypeInfo;

class FeaturePackObjectsLibrary final : public IObjectLibrary {
public:
    explicit FeaturePackObjectsLibrary(IKyve* core) : core_(core) {}
    // Hands the core an empty hub.
    ~FeaturePackObjectsLibrary() override;
    const char* GetLibraryName() override { return name_.c_str(); }
    IKyve* GetCore() const { return core_; }

    // Publishes the library, gives the core a new hub and registers the classes; false when
    // no hub could be made.
    bool Init(const std::shared_ptr<FeaturePackObjectsLibrary>& self, IKyve* core);

private:
    std::string name_ = "FeaturePack";
    // Not owned.
    IKyve* core_;
};

// Empty while a library is alive; otherwise CreateFeaturePackLibrary's answer.
std::shared_ptr<FeaturePackObjectsLibrary> NewFeaturePackLibrary(IKyve* core);
// Empty when the library could not start.
std::shared_ptr<FeaturePackObjectsLibrary> CreateFeaturePackLibrary(IKyve* core);
std::shared_ptr<FeaturePackObjectsLibrary> GetFeaturePackLibrary();
// The live library's core; null without one.
IKyve* GetFeaturePackCore();

using FeaturePackClassGetter = const std::shared_ptr<CClassTypeInfo>& (*)();
struct SFeaturePackClassRow {
    const char* name;
    FeaturePackClassGetter getter;
};
// The library's classes, in the order they are asked for.
const std::vector<SFeaturePackClassRow>& GetFeaturePackClassRows();
// Asks for the type information of every class of the library, so that all of them are
// registered before a project loads.
void RegisterFeaturePackClasses();

} // namespace Velto
