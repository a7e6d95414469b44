#pragma once
// Stand-ins for the file system as the atlas reader and the image parser see it
// and for the load description: in-memory and recording.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/data_file_source.h"
#include "io/load_info.h"
#include "io/memory_stream_reader.h"
#include "support/byte_streams.h"
#include "support/fake_config.h"

namespace Velto::Test {

class FakeDataFiles final : public IDataFileSource {
public:
    void Add(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

    bool Exists(const std::string& name) override {
        existsAsked.push_back(name);
        return files_.count(name) != 0;
    }
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) override {
        opened.push_back(name + (inMemory ? " (memory)" : ""));
        const auto found = files_.find(name);
        if (found == files_.end()) return nullptr;
        if (inMemory) {
            return std::make_shared<CMemoryStreamReader>(found->second.data(),
                                                         static_cast<std::uint32_t>(found->second.size()), name.c_str());
        }
        return std::make_shared<ByteStringReader>(found->second, name);
    }
    std::string GetLanguage() override { return language; }

    std::string language = "en";
    std::vector<std::string> existsAsked;
    std::vector<std::string> opened;

private:
    std::map<std::string, std::string> files_;
};

class FakeLoadInfo final : public ILoadInfo {
public:
    bool ReadBinary(IStreamReader&) override { return false; }
    bool ReadXml(const IXMLNode&) override { return false; }
    bool FillFromBuildSettings(const IBuildSettingsSource*, const std::string&, const std::string&) override {
        return false;
    }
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
    bool IsHD() const override { return false; }
    bool IsClamp43V() const override { return false; }

    LanguageTable languages;
    TextList packages;
    TextList localizedPackages;

private:
    TextList empty_;
    std::string emptyText_;
};

} // namespace Velto::Test
