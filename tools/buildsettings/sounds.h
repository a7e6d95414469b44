#pragma once
// The audio layer of a resources set: per sound kind (0 "Sound", 1 "VoiceOver", 2 "Music")
// the target format of its files and the named preset it was taken from. Choosing a preset
// fills the format; changing the format by hand makes the preset -1 (custom).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/buildsettings/texts.h"

namespace Velto {

// Indices into the name tables: container "WAV" "OGG" "CAF" "M4A"; codec "PCM" "Vorbis"
// "AAC" "IMA4" "ALAC"; sample rate 8000 11025 16000 22050 32000 44100 48000; bit rate
// "Irrelevant" "64k" "80k" "96k" "128k" "160k" "192k" "224k" "256k" "320k".
struct SAudioFormat {
    std::int32_t container = 0;
    std::int32_t codec = 0;
    std::int32_t sampleRate = 5;
    bool mono = false;
    std::int32_t bitRate = 0;

    bool operator==(const SAudioFormat&) const = default;
};

struct SAudioPreset {
    std::string name;
    SAudioFormat format;
};

inline constexpr int kSoundKindCount = 3;
// A preset index that names no preset: the format was set by hand.
inline constexpr std::int32_t kCustomAudioPreset = -1;

// The nine presets, built on first use and kept for the program.
const std::vector<SAudioPreset>& EnsureAudioPresets();
// The index of the preset of exactly that name; -1 for none.
int FindAudioPreset(const std::string& name);
// WAV, PCM, 44100, stereo, "Irrelevant" for an index that names no preset.
SAudioFormat GetAudioPreset(int index);

class CBuildSettings_Sounds : public CBuildSettings_Texts {
public:
    CBuildSettings_Sounds();
    ~CBuildSettings_Sounds() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The platform's presets for the three kinds.
    void ApplyPlatformDefaults() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Writes the preset index and its format into the kind's fields through their properties.
    void ApplyAudioPreset(int kind, int preset);
    void ApplyAudioPresetByName(int kind, const std::string& name);

    // -1 for a kind outside 0..2.
    std::int32_t GetPresetIndex(int kind) const;
    // The default format for a kind outside 0..2.
    SAudioFormat GetAudioFormat(int kind) const;

private:
    struct SSoundKindSettings {
        std::int32_t preset = 0;
        SAudioFormat format;
    };

    std::array<SSoundKindSettings, kSoundKindCount> kinds_{};
};

} // namespace Velto
