#pragma once
// The part of the file system that the atlas reader and the animated-image
// parser use: names are the bare names of the file map.
#include <memory>
#include <string>

namespace Velto {

class IFileSystem;
class IStreamReader;

class IDataFileSource {
public:
    virtual ~IDataFileSource() = default;

    virtual bool Exists(const std::string& name) = 0;
    // inMemory: the whole file is taken into memory before the stream is handed out.
    virtual std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) = 0;
    // The current language code ("en", "de", ...).
    virtual std::string GetLanguage() = 0;
};

// The file system seen through this view; the file system must outlive it.
std::unique_ptr<IDataFileSource> MakeDataFileSource(IFileSystem& fileSystem);

} // namespace Velto
