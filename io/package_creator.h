#pragma once
// CPackageCreator: writes data packages. Streamed: a caller hands over one stream
// after another and finishes the package. Folder build (an editor tool): the files
// of a content folder that the target platform needs go into an indexed package
// beside the folder. Either way the package is written under a temporary name and
// appears under its own name only once it is complete.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/package_checksum.h"
#include "io/package_factory.h"
#include "io/package_format.h"

namespace Velto {

class IDataFileSource;
class IKyveAtlasManager;
class IResourceUseQuery;
class IStreamReader;
class PackageOutput;

// What the folder build consults; a missing service counts as "nothing in an
// atlas", "every resource used" and "no such file".
struct SPackageBuildServices {
    IDataFileSource* files = nullptr;
    const IKyveAtlasManager* atlases = nullptr;
    IResourceUseQuery* resources = nullptr;
    // The engine core's platform index and current device type name.
    int platformIndex = 0;
    std::string deviceTypeName;
};

struct CPackageFileInfo {
    // Folder build only.
    std::string sourcePath;
    SPackageEntry entry;
    // Streamed files only.
    std::shared_ptr<IStreamReader> source;
};

class CPackageCreator final : public IPackageFactory {
public:
    // Streamed: opens folder + name + ".kyv" and writes the header at once.
    CPackageCreator(const std::string& name, const std::string& folder);
    // Folder build: no output until CreatePackageFile.
    explicit CPackageCreator(SPackageBuildServices services);
    // An unfinished package is dropped: nothing appears under its name.
    ~CPackageCreator() override;
    CPackageCreator(const CPackageCreator&) = delete;
    CPackageCreator& operator=(const CPackageCreator&) = delete;

    // False without an output, when a write fails or when the stream delivers fewer
    // bytes than its size; such a failure also fails the package.
    bool AddStream(std::shared_ptr<IStreamReader> stream) override;
    // The trailer, then the package moves under its name. False (and no package)
    // without an output or after any failure.
    bool Finish() override;

    bool IsOpen() const;
    // Breadth-first over the folder's subfolders; the package is folder + ".kyv".
    // True without writing anything when no file qualifies.
    bool BuildFolderPackage(const std::string& folder);
    bool CreatePackageFile(const std::string& name);
    const std::vector<std::shared_ptr<CPackageFileInfo>>& GetEntries() const { return entries_; }

private:
    void OpenPackageOutput(const std::string& name, const std::string& folder);
    bool WriteWholePackage();
    std::uint32_t AssignPackageEntryOffsets();
    bool WritePackageHeader();
    bool WritePackageDirectory(const SPackageEntry& entry);
    bool WritePackageData(const void* bytes, std::uint32_t count);
    bool WritePackageTrailer();
    bool WritePackageEntryData(const CPackageFileInfo& info);
    bool WriteStreamData(IStreamReader& stream, std::uint32_t size);

    SPackageBuildServices services_;
    std::vector<std::shared_ptr<CPackageFileInfo>> entries_;
    SPackageChecksum checksum_;
    std::unique_ptr<PackageOutput> output_;
    bool failed_ = false;
};

// Whether the folder build takes a file of this name for the target.
bool IsPackageableFile(const std::string& name, const SPackageBuildServices& services);

} // namespace Velto
