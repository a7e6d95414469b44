#pragma once
// Stand-ins for the file system as the atlas reader and the image parser see it,
// the configuration store and the load description: in-memory and recording.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "io/data_file_source.h"
#include "io/load_info.h"
#include "io/memory_stream_reader.h"
#include "support/byte_streams.h"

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

// Only the string and boolean keys the callers under test use.
class FakeConfig final : public IConfig {
public:
    bool GetString(const std::string& key, std::string& outValue) override {
        const auto found = values.find(key);
        if (found == values.end()) return false;
        outValue = found->second;
        return true;
    }
    bool GetBool(const std::string& key, bool& outValue) override {
        const auto found = values.find(key);
        if (found == values.end()) return false;
        outValue = found->second != "0";
        return true;
    }
    bool GetDouble(const std::string&, double&) override { return false; }
    bool GetFloat(const std::string&, float&) override { return false; }
    bool GetInt(const std::string&, std::int32_t&) override { return false; }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void SetBool(const std::string& key, bool value) override { values[key] = value ? "1" : "0"; }
    void SetDouble(const std::string&, double) override {}
    void SetInt(const std::string&, std::int32_t) override {}
    bool ReservedHook(std::int32_t) override { return false; }
    bool IsWidescreen(bool) override { return false; }
    int GetDesignWidth() override { return 1024; }
    int GetDesignHeight() override { return 768; }

    std::map<std::string, std::string> values;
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
