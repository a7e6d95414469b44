#pragma once
// The load description: for the device the engine runs as, the packages and
// folders that make up the game, its localized packages and dictionaries, the
// languages and the packs each needs, and a few presentation values.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Velto {

class IBuildSettingsSource;
class IStreamReader;
class IXMLNode;

constexpr int kSceneTypeCount = 10;
constexpr int kUnknownAtlasFormat = 7;

class ILoadInfo {
public:
    using LanguageTable = std::map<std::string, std::vector<std::string>>;
    using TextList = std::vector<std::string>;

    virtual ~ILoadInfo() = default;

    // The binary form ("loadinfo.binldinfo").
    virtual bool ReadBinary(IStreamReader& stream) = 0;
    // The XML form, given its root element.
    virtual bool ReadXml(const IXMLNode& root) = 0;
    // The editor's build settings; empty names mean "windows" and "en".
    virtual bool FillFromBuildSettings(const IBuildSettingsSource* settings, const std::string& deviceName,
                                       const std::string& language) = 0;
    // At least one language is known.
    virtual bool IsLoaded() const = 0;
    virtual const LanguageTable& GetLanguages() const = 0;
    virtual const TextList& GetPackages() const = 0;
    virtual const TextList& GetLocalizedPackages() const = 0;
    virtual const TextList& GetAtlases() const = 0;
    virtual const TextList& GetTextFiles() const = 0;
    // The multivalue groups in order of priority.
    virtual const TextList& GetListMember() const = 0;
    virtual const std::string& GetFontDescription() const = 0;
    // 1.0 for a scene type outside 0..9.
    virtual float GetZoomFactor(int sceneType) const = 0;
    virtual const std::string& GetVideoExtension() const = 0;
    virtual int GetAtlasFormat() const = 0;
    virtual float GetFontSizeFactor() const = 0;
    virtual bool IsHD() const = 0;
    virtual bool IsClamp43V() const = 0;
};

class CLoadInfo final : public ILoadInfo {
public:
    // The current device name from the engine's device description; empty
    // when there is no device description, and the readers then answer false.
    using DeviceNameSource = std::function<std::optional<std::string>()>;

    explicit CLoadInfo(DeviceNameSource deviceName);

    bool ReadBinary(IStreamReader& stream) override;
    bool ReadXml(const IXMLNode& root) override;
    bool FillFromBuildSettings(const IBuildSettingsSource* settings, const std::string& deviceName,
                               const std::string& language) override;
    bool IsLoaded() const override { return !languages_.empty(); }
    const LanguageTable& GetLanguages() const override { return languages_; }
    const TextList& GetPackages() const override { return packages_; }
    const TextList& GetLocalizedPackages() const override { return locPackages_; }
    const TextList& GetAtlases() const override { return atlases_; }
    const TextList& GetTextFiles() const override { return textFiles_; }
    const TextList& GetListMember() const override { return multivalueGroups_; }
    const std::string& GetFontDescription() const override { return fontDescription_; }
    float GetZoomFactor(int sceneType) const override;
    const std::string& GetVideoExtension() const override { return videoExtension_; }
    int GetAtlasFormat() const override { return atlasFormat_; }
    float GetFontSizeFactor() const override { return fontSizeFactor_; }
    bool IsHD() const override { return hd_; }
    bool IsClamp43V() const override { return clamp43v_; }

private:
    DeviceNameSource deviceName_;
    LanguageTable languages_;
    TextList packages_;
    TextList locPackages_;
    TextList atlases_;
    TextList textFiles_;
    TextList multivalueGroups_;
    std::string fontDescription_;
    std::string videoExtension_;
    float zoomFactors_[kSceneTypeCount];
    std::int32_t atlasFormat_ = kUnknownAtlasFormat;
    float fontSizeFactor_ = 1.0f;
    bool hd_ = false;
    bool clamp43v_ = false;
};

} // namespace Velto
