#include "io/locale_files.h"

#include <utility>

#include "core/config.h"
#include "core/platform_helpers.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "io/memory_stream_reader.h"

namespace Velto {

namespace {

bool Opens(const std::string& path) {
    CStreamReader reader(path);
    return reader.Open();
}

} // namespace

CLocaleFolderFiles::CLocaleFolderFiles(std::string rootFolder, IConfig* config)
    : rootFolder_(std::move(rootFolder)), config_(config) {}

std::string CLocaleFolderFiles::FindPath(const std::string& name) const {
    // Names come from data; they must stay inside the folders.
    if (!IsSafePathComponent(name)) return {};
    std::string language;
    if (config_ && config_->GetString("CURRENT_LANGUAGE", language) && IsSafePathComponent(language)) {
        const std::string localized = rootFolder_ + "/" + language + "/" + name;
        if (Opens(localized)) return localized;
    }
    const std::string plain = rootFolder_ + "/" + name;
    return Opens(plain) ? plain : std::string();
}

bool CLocaleFolderFiles::Exists(const std::string& name) { return !FindPath(name).empty(); }

std::shared_ptr<IStreamReader> CLocaleFolderFiles::OpenForRead(const std::string& name, bool inMemory) {
    const std::string path = FindPath(name);
    if (path.empty()) return nullptr;
    auto reader = std::make_shared<CStreamReader>(path);
    if (!reader->Open()) return nullptr;
    if (!inMemory) return reader;
    const std::uint32_t size = reader->GetSize();
    return std::make_shared<CMemoryStreamReader>(reader, size, name.c_str());
}

std::shared_ptr<IStreamWriter> CLocaleFolderFiles::OpenForWrite(const std::string& name, const std::string& folder,
                                                                int /*flags*/) {
    if (folder.empty() || !IsSafePathComponent(name)) return nullptr;
    if (!CreateDirectoryTree(ResolveNativePath(folder))) return nullptr;
    auto writer = std::make_shared<CStreamWriter>(folder + "/" + name);
    if (!writer->Open(FileHandle::kWrite)) return nullptr;
    return writer;
}

} // namespace Velto
