#pragma once
// The platform's stores of flags that outlive the game.
#include <memory>
#include <string>

#include "core/feature_pack.h"

namespace Velto {

// The named store, or the unnamed default one for an empty name. This platform keeps none:
// always empty, and callers keep their flags in memory.
std::shared_ptr<IPersistentStore> OpenPersistentStore(const std::string& name);

} // namespace Velto
