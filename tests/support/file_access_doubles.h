/*
 * Builds SFileAccess values whose callbacks serve files from a folder or from a map of strings and
 * note what was asked for. The callbacks hold a pointer to the double that made them, so it must
 * outlive each SFileAccess taken from it.
 */
#pragma once
// SFileAccess doubles: one over a folder on disk and one over files held in memory, each
// recording what was opened and written.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/file_access.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "support/byte_streams.h"

namespace Velto::Test {

class DiskFileAccess {
public:
    struct Write {
        std::string name;
        std::string folder;
        int flags = 0;
    };

    explicit DiskFileAccess(std::filesystem::path root) : root_(std::move(root)) {}

    SFileAccess Access() {
        SFileAccess access;
        access.exists = [this](const std::string& name) { return std::filesystem::is_regular_file(root_ / name); };
        access.openForRead = [this](const std::string& name) -> std::shared_ptr<IStreamReader> {
            // Noted before any check, so names that fail to open are listed too.
            opened.push_back(name);
            auto reader = std::make_shared<CStreamReader>((root_ / name).string());
            // The regular-file test comes first, so a missing name or a folder gives null without
            // Open being tried.
            if (!std::filesystem::is_regular_file(root_ / name) || !reader->Open()) return nullptr;
            return reader;
        };
        access.openForWrite = [this](const std::string& name, const std::string& folder,
                                     int flags) -> std::shared_ptr<IStreamWriter> {
            writes.push_back({name, folder, flags});
            // Writes go under the folder passed in, not under root_. The name may hold subfolders:
            // "a/b.txt" in "out" first creates "out/a".
            const std::filesystem::path target = std::filesystem::path(folder) / name;
            std::error_code error;
            // The error_code overload does not throw when a folder can't be made; the Open below
            // decides the result.
            std::filesystem::create_directories(target.parent_path(), error);
            auto writer = std::make_shared<CStreamWriter>(target.string());
            if (!writer->Open(FileHandle::kWrite)) return nullptr;
            return writer;
        };
        return access;
    }

    std::vector<std::string> opened;
    std::vector<Write> writes;

private:
    std::filesystem::path root_;
};

// Files by exact name; nothing can be written.
class MemoryFileAccess {
public:
    SFileAccess Access() {
        SFileAccess access;
        access.exists = [this](const std::string& name) { return files.count(name) != 0; };
        // Names must match a map key exactly. Failed lookups are noted in opened as well, and
        // openForWrite is not assigned here, so it keeps its default.
        access.openForRead = [this](const std::string& name) -> std::shared_ptr<IStreamReader> {
            opened.push_back(name);
            auto it = files.find(name);
            if (it == files.end()) return nullptr;
            return std::make_shared<ByteStringReader>(it->second, name);
        };
        return access;
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
};

} // namespace Velto::Test
