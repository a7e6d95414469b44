#pragma once
// What the resource readers (locale dictionaries, atlases, animated images, font scripts,
// movie descriptions, the package writer) ask of the file system. Names are the bare names
// of the file map. The engine core hands them its file system through MakeDataFileSource;
// tests hand them files held in memory or in a folder.
#include <memory>
#include <string>

namespace Velto {

class IFileSystem;
class IStreamReader;
class IStreamWriter;

class IDataFileSource {
public:
    virtual ~IDataFileSource() = default;

    virtual bool Exists(const std::string& name) = 0;
    // inMemory: the whole file is taken into memory before the stream is handed out, so later
    // seeks touch no file.
    virtual std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) = 0;
    // The file system's open for writing: the folder, '/' and the name, with its write flags
    // (io/file_system.h); empty when refused.
    virtual std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                        int flags) = 0;
    // The current language code ("en", "de", ...).
    virtual std::string GetLanguage() = 0;
};

// The file system seen through this view; the file system must outlive it.
std::unique_ptr<IDataFileSource> MakeDataFileSource(IFileSystem& fileSystem);

} // namespace Velto
