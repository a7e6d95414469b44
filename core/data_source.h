#pragma once
// Where a piece of the game's data was read: a data file and the line in it. Messages about
// the data name the place as "<file>:<line>", the file as the maker sees it (the game's
// folders joined by '/'), so that an editor or a terminal can open it there.
#include <cstdint>
#include <string>
#include <string_view>

namespace Velto {

// A small number for the file, the same for every call with the same name; 0 for an empty one.
// Backslashes are read as '/'. The names are kept for the life of the process.
std::uint32_t InternDataFile(std::string_view path);
// The name an index was made from ('/' for every folder break); empty for 0 or an unknown index.
std::string DataFileName(std::uint32_t file);
// The path with '/' for every folder break, as messages name a data file.
std::string DataFileAsWritten(std::string_view path);
// "<file>:<line>", "<file>" without a line, empty without a file.
std::string DataPlace(std::uint32_t file, std::uint32_t line);

} // namespace Velto
