#pragma once
// Pieces of engine paths. Both '/' and '\' separate folders; nothing here touches the disk.
#include <string>

namespace Velto {

// After the last separator; the whole path when there is none.
std::string GetFileName(const std::string& path);
// GetFileName without its last extension: "a/b/c.tar.gz" gives "c.tar".
std::string GetFileBaseName(const std::string& path);
// Up to and including the last '/', '\' or ':' (so "C:file" gives "C:"); empty when none.
std::string GetDirectory(const std::string& path);
// After the last '.' of the file name; empty when the name has none.
std::string GetExtension(const std::string& path);
// The path without the file name's last extension; unchanged when it has none.
std::string RemoveExtension(const std::string& path);
// suffix before the file name's last '.', or appended when the name has none
// (a dot in a folder name does not count).
std::string InsertBeforeExtension(const std::string& path, const std::string& suffix);
// In place: every '/' becomes '\'.
void ToBackslashes(std::string& path);

} // namespace Velto
