#pragma once
// Whole-file writes that never write through a name someone else planted.
#include <cstddef>

namespace Velto {

// Writes the bytes to a fresh temporary file in the target's folder (created exclusively,
// symbolic links not followed), flushes it to disk and renames it to utf8Path. A regular file
// already under that name is replaced; any other entry there (a symbolic link, a folder) is
// left as it is and the write fails. On failure no temporary file remains.
bool WriteFileViaTemporary(const char* utf8Path, const void* data, std::size_t size);

} // namespace Velto
