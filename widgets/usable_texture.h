#pragma once
// Texture names come from projects and saved games: nothing outside the game's own files.
#include <string>

#include "core/platform_helpers.h"

namespace Velto {

// The name when it stays inside the game's files, else none.
inline std::string UsableTexture(const std::string& name) {
    return IsSafeRelativePath(name) ? name : std::string();
}

} // namespace Velto
