#pragma once
// The movie layer of a resources set: how ordinary movies (the target format) and fullscreen
// movies are converted.
#include <cstdint>

#include "tools/buildsettings/sounds.h"

namespace Velto {

// Container 0 "OGG" ("ogv"), 1 "WEBM", 2 "MP4", 3 "BINK"; codec 0 "Theora", 1 "VP8",
// 2 "H264", 3 "Bink"; profile 0 "Baseline", 1 "Main", 2 "High".
struct SVideoFormat {
    bool sourceFormat = false;
    std::int32_t container = 0;
    std::int32_t codec = 0;
    std::int32_t profile = 2;
    std::int32_t level = 30;
    std::int32_t referenceFrames = 1;
    std::int32_t referenceBitrate = 4000;
    std::int32_t minBitrate = 1000;
    std::int32_t maxBitrate = 10000;
    std::int32_t maxBufferSize = 10000;
    float scale = 1.0f;
    bool outsidePackages = false;

    bool operator==(const SVideoFormat&) const = default;
};

class CBuildSettings_Videos : public CBuildSettings_Sounds {
public:
    CBuildSettings_Videos();
    ~CBuildSettings_Videos() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // WEBM and VP8 at the platform's scale, copied into the fullscreen format.
    void ApplyPlatformDefaults() override;
    // "Copy settings from Target format" copies the target format into the fullscreen one
    // and notifies every field; every notification goes on to the audio layer.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    const SVideoFormat& GetTargetFormat() const { return target_; }
    const SVideoFormat& GetFullscreenFormat() const { return fullscreen_; }

private:
    static bool RegisterFormat(const std::shared_ptr<CClassTypeInfo>& classInfo, std::size_t at,
                               const std::string& sourceName, const std::string& qualifier);

    SVideoFormat target_;
    SVideoFormat fullscreen_;
};

} // namespace Velto
