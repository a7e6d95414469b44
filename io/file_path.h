#pragma once
// Where the engine's file paths lead: "program_data:" names the user's
// application-data folder, a path whose second character is ':' or that starts
// with '/' or '\' is used as it is, and every other path lies under the
// program's folder, never under the current directory.
#include <string>

namespace Velto {

// The two folders paths resolve under, each ending in '/'. The host sets them at
// start-up from the platform's program and data folders; tests point them at
// temporary folders. Until then both are empty.
struct FileRoots {
    std::string programFolder;
    std::string dataFolder;
};
void SetFileRoots(const FileRoots& roots);
FileRoots GetFileRoots();

// The path the C run time is given. Resolution always succeeds.
std::string ResolveFilePath(const std::string& path);

} // namespace Velto
