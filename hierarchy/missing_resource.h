#pragma once
// A name the resource scan found that the game's files lack: a sound that resolves to no
// file, or a text key the texts do not hold.
#include <string>

namespace Velto {

struct SMissingResource {
    // The scene file, where the caller knows it.
    std::string file;
    std::string objectPath;
    // The field that names it; empty for a name the object's class uses in its code.
    std::string field;
    std::string name;
    bool sound = false;
};

} // namespace Velto
