/*
 * Forwards each request of the narrow data file interface unchanged to the engine's file system,
 * so that resource readers depend on a handful of calls and can be given another source instead.
 */
#include "io/data_file_source.h"

#include "io/file_system.h"

namespace Velto {
namespace {

class FileSystemDataSource final : public IDataFileSource {
public:
    explicit FileSystemDataSource(IFileSystem& fileSystem) : fileSystem_(fileSystem) {}

    bool Exists(const std::string& name) override { return fileSystem_.Exists(name); }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) override {
        return fileSystem_.OpenForRead(name, inMemory);
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override {
        return fileSystem_.OpenForWrite(name, folder, flags);
    }
    std::string GetLanguage() override { return fileSystem_.GetLanguage(); }

private:
    IFileSystem& fileSystem_;
};

} // namespace

// The concrete class stays private to this unit; the caller owns the view, not the file system
// behind it.
std::unique_ptr<IDataFileSource> MakeDataFileSource(IFileSystem& fileSystem) {
    return std::make_unique<FileSystemDataSource>(fileSystem);
}

} // namespace Velto
