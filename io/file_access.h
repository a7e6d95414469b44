#pragma once
// The three file-system operations the resource readers (font scripts, movie descriptions)
// use, as callables: the engine core binds them to its file system, tests to a folder.
// An empty member behaves as a file system that has no files and opens nothing.
#include <functional>
#include <memory>
#include <string>

namespace Velto {

class IStreamReader;
class IStreamWriter;

struct SFileAccess {
    std::function<bool(const std::string& name)> exists;
    std::function<std::shared_ptr<IStreamReader>(const std::string& name)> openForRead;
    // The file system's open for writing: the folder, "/" and the name, with its write flags.
    std::function<std::shared_ptr<IStreamWriter>(const std::string& name, const std::string& folder, int flags)>
        openForWrite;

    bool Exists(const std::string& name) const { return exists && exists(name); }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name) const {
        return openForRead ? openForRead(name) : nullptr;
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) const {
        return openForWrite ? openForWrite(name, folder, flags) : nullptr;
    }
};

} // namespace Velto
