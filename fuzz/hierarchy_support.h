#pragma once
// The object harnesses' world: an engine core (objects attach only then), every
// hierarchy, scripting and game class registered once, and a fresh hierarchy per input.
#include <memory>

#include "engine/kyve.h"
#include "fuzz_support.h"
#include "game/objects/game_classes.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"

namespace Velto::Fuzz {

struct EngineScope {
    EngineScope() {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
    }
    CKyve core{nullptr, false};
};

inline EngineScope& Engine() {
    static EngineScope scope;
    return scope;
}

// Cleared when the input is done, so no object outlives its run.
class ScopedHierarchy {
public:
    ScopedHierarchy() : hierarchy_(std::static_pointer_cast<CHierarchy>(Engine().core.CreateHierarchy(false, false))) {}
    ~ScopedHierarchy() { hierarchy_->Clear(); }
    CHierarchy& operator*() const { return *hierarchy_; }
    CHierarchy* operator->() const { return hierarchy_.get(); }

private:
    std::shared_ptr<CHierarchy> hierarchy_;
};

} // namespace Velto::Fuzz
