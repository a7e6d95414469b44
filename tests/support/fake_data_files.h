/*
 * Two file sources hand out streams by name and log the requests in public vectors for a test to
 * check afterwards. One answers from a map, the other from real files under a root, and both
 * return null for a file they cannot open. What is written to the in-memory source does not appear
 * among its readable files; a test reads it from the kept writer. The load description answers
 * from a few public fields, and its three loading calls report failure and change nothing.
 */
#pragma once
// Stand-ins for the file system as the resource readers see it (in memory or over a folder,
// recording what was asked) and for the load description.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/data_file_source.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "io/load_info.h"
#include "io/memory_stream_reader.h"
#include "support/byte_streams.h"
#include "support/fake_config.h"

namespace Velto::Test {

// Files by exact name, held in memory. Writers are handed out in memory and kept with the
// folder and flags they were asked for.
class FakeDataFiles final : public IDataFileSource {
public:
    struct Written {
        std::string name;
        std::string folder;
        int flags = 0;
        // Shared with the code that asked for it, so the bytes can still be examined after that
        // code has let go of its stream.
        std::shared_ptr<ByteStringWriter> writer;
    };

    // Adding a name again replaces its bytes.
    void Add(const std::string& name, std::string bytes) { files[name] = std::move(bytes); }

    bool Exists(const std::string& name) override {
        existsAsked.push_back(name);
        return files.count(name) != 0;
    }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) override {
        // Logged before the lookup, so names that are not found appear too. A whole-file read of
        // "a.xml" adds "a.xml" here and "a.xml (memory)" to `openedWithMode`.
        opened.push_back(name);
        openedWithMode.push_back(name + (inMemory ? " (memory)" : ""));
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        if (inMemory) {
            // The reader is given a pointer into the stored string, so leave the entry alone while
            // such a reader is in use.
            return std::make_shared<CMemoryStreamReader>(found->second.data(),
                                                         static_cast<std::uint32_t>(found->second.size()), name.c_str());
        }
        return std::make_shared<ByteStringReader>(found->second, name);
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override {
        // A refused write returns before anything is recorded, so `written` lists only the writers
        // handed out.
        if (refuseWrites) return nullptr;
        auto writer = std::make_shared<ByteStringWriter>();
        written.push_back({name, folder, flags, writer});
        return writer;
    }
    std::string GetLanguage() override { return language; }

    std::map<std::string, std::string> files;
    std::string language = "en";
    bool refuseWrites = false;
    std::vector<std::string> existsAsked;
    // Names asked for with OpenForRead, in order; openedWithMode marks whole-file reads " (memory)".
    std::vector<std::string> opened;
    std::vector<std::string> openedWithMode;
    std::vector<Written> written;
};

// Files under a folder on disk, by relative name; writes go to folder + '/' + name on disk,
// making the folders, and are kept with their folder and flags.
class DiskDataFiles final : public IDataFileSource {
public:
    struct Write {
        std::string name;
        std::string folder;
        int flags = 0;
    };

    explicit DiskDataFiles(std::filesystem::path root) : root_(std::move(root)) {}

    // A folder of that name gives false, as does a missing path.
    bool Exists(const std::string& name) override { return std::filesystem::is_regular_file(root_ / name); }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool /*inMemory*/) override {
        opened.push_back(name);
        auto reader = std::make_shared<CStreamReader>((root_ / name).string());
        // The file test comes first, so Open is not tried on a folder or a missing file. The name
        // is in `opened` either way.
        if (!std::filesystem::is_regular_file(root_ / name) || !reader->Open()) return nullptr;
        return reader;
    }
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override {
        // Recorded before the file is opened, so a write that fails is listed here as well.
        writes.push_back({name, folder, flags});
        // The root plays no part in writes: folder "out" and name "a/b.bin" give "out/a/b.bin",
        // and the folder "out/a" is made first.
        const std::filesystem::path target = std::filesystem::path(folder) / name;
        std::error_code error;
        // The error code overload reports failure without throwing. The code is not looked at: if
        // the folder could not be made, opening the file below fails and the caller gets null.
        std::filesystem::create_directories(target.parent_path(), error);
        auto writer = std::make_shared<CStreamWriter>(target.string());
        if (!writer->Open(FileHandle::kWrite)) return nullptr;
        return writer;
    }
    std::string GetLanguage() override { return language; }

    std::string language = "en";
    std::vector<std::string> opened;
    std::vector<Write> writes;

private:
    std::filesystem::path root_;
};

class FakeLoadInfo final : public ILoadInfo {
public:
    bool ReadBinary(IStreamReader&) override { return false; }
    bool ReadXml(const IXMLNode&) override { return false; }
    bool FillFromBuildSettings(const IBuildSettingsSource*, const std::string&, const std::string&) override {
        return false;
    }
    // Follows from the languages alone: a test that fills only `packages` still has a description
    // that is not loaded.
    bool IsLoaded() const override { return !languages.empty(); }
    const LanguageTable& GetLanguages() const override { return languages; }
    const TextList& GetPackages() const override { return packages; }
    const TextList& GetLocalizedPackages() const override { return localizedPackages; }
    const TextList& GetAtlases() const override { return empty_; }
    const TextList& GetTextFiles() const override { return empty_; }
    const TextList& GetListMember() const override { return empty_; }
    const std::string& GetFontDescription() const override { return emptyText_; }
    float GetZoomFactor(int) const override { return 1.0f; }
    const std::string& GetVideoExtension() const override { return emptyText_; }
    int GetAtlasFormat() const override { return kUnknownAtlasFormat; }
    float GetFontSizeFactor() const override { return 1.0f; }
    bool IsHD() const override { return hd; }
    bool IsClamp43V() const override { return false; }

    LanguageTable languages;
    bool hd = false;
    TextList packages;
    TextList localizedPackages;

private:
    // The getters return references, so the empty answers need members that live as long as the
    // object.
    TextList empty_;
    std::string emptyText_;
};

} // namespace Velto::Test
