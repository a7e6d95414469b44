#pragma once
// CPackageLoader: one mounted data package, with the package file that every
// reader of its entries shares; and the routines that open a package, check its
// trailer and enter its directory into the file map.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Velto {

class CFileMap;
class IStreamReader;
struct SPackageHeader;

class CPackageLoader {
public:
    // The package's path without ".kyv"; kept with backslashes for slashes.
    explicit CPackageLoader(const std::string& path);

    const std::string& GetPath() const { return path_; }
    // The open package file; null until OpenPackage succeeded.
    std::shared_ptr<IStreamReader> GetStream() const { return stream_; }
    // The package file's size when it was opened.
    std::uint32_t GetFileSize() const { return fileSize_; }

private:
    friend bool OpenPackage(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map, bool verify);
    std::string path_;
    std::shared_ptr<IStreamReader> stream_;
    std::uint32_t fileSize_ = 0;
};

// A directory name that may enter the map: not empty, no '/', '\' or ':', no "..",
// no leading '.'. The writer stores bare file names only, so anything else came from
// a damaged or crafted package and could steer a later path.
bool IsSafePackageEntryName(std::string_view name);

// Opens path + ".kyv", checks the trailer when asked, reads the header and enters the
// directory into the map. False when the file does not open, fails the check or is
// shorter than a header.
bool OpenPackage(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map, bool verify);

// The trailer matches the platform's package form: the two marker words (plain), or the
// keyed checksum of every byte before it (scrambled). Files shorter than a header and a
// trailer fail. Leaves the stream at its start.
bool VerifyPackageTrailer(IStreamReader& stream);

// Enter entries into the map. An entry whose name is unsafe or whose data lie outside
// the package file is left out; the walk stops at the first short read.
bool ReadPackageDirectory(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map,
                          const SPackageHeader& header);
bool ReadPackageDirectoryToEnd(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map);

} // namespace Velto
