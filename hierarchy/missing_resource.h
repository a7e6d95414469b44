#pragma once
// A name the resource scan found that the game's files lack: a sound that resolves to no
// file, or a text key the texts do not hold. And what the scan reads from a tree before it
// asks the files and texts: each sound and text key named, with who names it.
#include <string>

namespace Velto {

struct SNamedResource {
    std::string objectPath;
    // The field that names it; empty for a name the object's class uses in its code.
    std::string field;
    std::string name;
    bool textKey = false;
};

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
