#pragma once
// Whole data-package files on disk, as the saved games need them: read back and checked
// from end to end, put in place of another package by a replacing rename, and copied by
// writing a verified duplicate. Paths are the engine's, without ".kyv".
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

struct SPackageFileEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct SPackageFileContents {
    // The file as stored.
    std::vector<std::uint8_t> fileBytes;
    // In directory order, unscrambled.
    std::vector<SPackageFileEntry> entries;
};

// Reads folder + ".kyv" straight from disk, never through the file map. False, with the
// contents emptied, for a missing or short file, a trailer or checksum that does not match,
// a header that is not a package's, or a directory whose entries are unsafe, overlap, lie
// outside the file or leave bytes unaccounted for.
bool ReadPackageFileContents(const std::string& folder, SPackageFileContents& outContents);

// The regular file fromFolder + ".kyv" takes the name toFolder + ".kyv", replacing a regular
// file there, and the folder is synced. Unlike IFileSystem::Rename this replaces.
bool ReplacePackageFile(const std::string& fromFolder, const std::string& toFolder);

// Writes the bytes as toFolder + ".kyv" through a temporary in the same folder that is read
// back and compared before it replaces the old file; on any failure the old file is as it was.
bool WritePackageFileCopy(const std::vector<std::uint8_t>& fileBytes, const std::string& toFolder);

// False when the file was not there or could not be removed.
bool DeletePackageFile(const std::string& folder);
// Whether folder + ".kyv" is on disk.
bool PackageFileExists(const std::string& folder);

} // namespace Velto
