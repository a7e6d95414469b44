/*
 * Checks how a build settings object turns presets, platform defaults and single property edits
 * into audio and movie formats. The tests make a set under the root or under a platform group,
 * change it through named properties or the Apply calls, and read the result back with the
 * getters. Audio is held for three kinds, 0 sound, 1 voice over and 2 music, each with a preset
 * index and a format; index -1 means custom. The movie part holds a target and a fullscreen
 * format, and copying the first to the second also affects the audio presets.
 */
#include <string>
#include <vector>

#include "build_settings_kit.h"
#include "core/device_type_info_interface.h"

namespace Velto::Test {
namespace {

// WAV 0, OGG 1, CAF 2; PCM 0, Vorbis 1, AAC 2, IMA4 3; 44100 is 5, 48000 6;
// Irrelevant 0, 96k 3, 160k 5.
const SAudioFormat kPcmWav{0, 0, 5, false, 0};

class AudioSettingsTest : public BuildSettingsFixture {
protected:
    static std::string Kind(int kind) { return kind == 0 ? "Sound" : kind == 1 ? "VoiceOver" : "Music"; }
};

// The stored indices read through the engine's name lists of each field.
std::string NameAt(const std::vector<std::string>& names, int index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number. "Unknown"
    // equals no expected name, so a bad index fails the comparison and reads nothing outside the
    // list.
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                          : "Unknown";
}

TEST_F(AudioSettingsTest, TheNinePresetsHoldTheirFormats) {
    // The position in each list is the stored index, so the order matters: bit rate 3 reads as
    // "96k" and 5 as "160k".
    const std::vector<std::string> containers{"WAV", "OGG", "CAF", "M4A"};
    const std::vector<std::string> codecs{"PCM", "Vorbis", "AAC", "IMA4", "ALAC"};
    const std::vector<std::string> rates{"8000", "11025", "16000", "22050", "32000", "44100", "48000"};
    const std::vector<std::string> bitRates{"Irrelevant", "64k", "80k", "96k",  "128k",
                                            "160k",       "192k", "224k", "256k", "320k"};
    // The presets as a sound designer reads them: container, codec, rate in Hz, mono, bit rate.
    const struct {
        const char* name;
        const char* container;
        const char* codec;
        const char* rate;
        bool mono;
        const char* bitRate;
    } expected[] = {
        {"PC Sound - High Quality", "WAV", "PCM", "44100", false, "Irrelevant"},
        {"PC Music - High Quality", "OGG", "Vorbis", "44100", false, "160k"},
        {"iOS Sound - High Quality", "CAF", "IMA4", "44100", false, "Irrelevant"},
        {"iOS Music - High Quality", "CAF", "AAC", "44100", false, "160k"},
        {"Metro Sound - wav", "WAV", "PCM", "44100", false, "Irrelevant"},
        {"Metro Sound - ima", "CAF", "IMA4", "44100", false, "Irrelevant"},
        {"Metro Music - High Quality", "OGG", "Vorbis", "44100", false, "160k"},
        {"Android Sound - Medium Quality", "CAF", "IMA4", "44100", true, "Irrelevant"},
        {"Android Music - Medium Quality", "OGG", "Vorbis", "44100", true, "96k"},
    };
    const std::vector<SAudioPreset>& presets = EnsureAudioPresets();
    // Must be an ASSERT: the loop runs over presets but also indexes expected, and a longer preset
    // table would read past its end.
    ASSERT_EQ(presets.size(), std::size(expected));
    for (std::size_t index = 0; index < presets.size(); ++index) {
        const SAudioFormat& format = presets[index].format;
        EXPECT_EQ(presets[index].name, expected[index].name) << index;
        EXPECT_EQ(NameAt(containers, format.container), expected[index].container) << expected[index].name;
        EXPECT_EQ(NameAt(codecs, format.codec), expected[index].codec) << expected[index].name;
        EXPECT_EQ(NameAt(rates, format.sampleRate), expected[index].rate) << expected[index].name;
        EXPECT_EQ(format.mono, expected[index].mono) << expected[index].name;
        EXPECT_EQ(NameAt(bitRates, format.bitRate), expected[index].bitRate) << expected[index].name;
        EXPECT_EQ(FindAudioPreset(expected[index].name), static_cast<int>(index));
        EXPECT_EQ(GetAudioPreset(static_cast<int>(index)), format) << index;
    }
    // The lookup is by exact name, so a difference in case alone already gives -1.
    EXPECT_EQ(FindAudioPreset("pc sound - high quality"), -1);
    EXPECT_EQ(FindAudioPreset(""), -1);
    // The table's indices run from 0 to 8. The values just outside, -1 and 9, fall back to PCM
    // WAV.
    EXPECT_EQ(GetAudioPreset(-1), kPcmWav);
    EXPECT_EQ(GetAudioPreset(9), kPcmWav);
}

TEST_F(AudioSettingsTest, ChoosingAPresetFillsTheFormatAndChangingItMakesThePresetCustom) {
    const auto set = Set(root);
    // Preset 3 is "iOS Music - High Quality": CAF 2, AAC 2, 44100 Hz 5, stereo, 160k 5.
    ASSERT_TRUE(Property(*set, "Preset", "Music")->SetInt(3));
    EXPECT_EQ(set->GetPresetIndex(2), 3);
    EXPECT_EQ(set->GetAudioFormat(2), (SAudioFormat{2, 2, 5, false, 5}));
    // Only the sample rate moves, from 5 to 6. The other members keep what the preset gave them,
    // while the preset index drops to -1.
    ASSERT_TRUE(Property(*set, "Sample rate", "Music")->SetInt(6));
    EXPECT_EQ(set->GetPresetIndex(2), -1);
    EXPECT_EQ(set->GetAudioFormat(2), (SAudioFormat{2, 2, 6, false, 5}));
    // Sound and voice over were not touched and still hold preset 0, so an edit stays within its
    // own kind.
    for (int kind : {0, 1}) {
        EXPECT_EQ(set->GetPresetIndex(kind), 0) << kind;
        EXPECT_EQ(set->GetAudioFormat(kind), kPcmWav) << kind;
    }
    // Choosing custom leaves the format; the same value again changes nothing.
    ASSERT_TRUE(Property(*set, "Preset", "Music")->SetInt(1));
    // Preset 1 gave {1, 1, 5, false, 5}. The mono edit turns the fourth member true, and choosing
    // -1 afterwards must not reset it.
    ASSERT_TRUE(Property(*set, "Mono", "Music")->SetBool(true));
    ASSERT_TRUE(Property(*set, "Preset", "Music")->SetInt(-1));
    EXPECT_EQ(set->GetAudioFormat(2), (SAudioFormat{1, 1, 5, true, 5}));
    ASSERT_TRUE(Property(*set, "Preset", "VoiceOver")->SetInt(7));
    // Preset 7 already has codec 3 (IMA4), so this write changes no value and the preset must stay
    // 7, not become custom.
    ASSERT_TRUE(Property(*set, "Codec", "VoiceOver")->SetInt(3));
    EXPECT_EQ(set->GetPresetIndex(1), 7);
}

TEST_F(AudioSettingsTest, ThePlatformDefaultsPickThePlatformsPresets) {
    const struct {
        int platform;
        // Expected preset indices; the sound preset is also the one expected for voice over.
        int sound, music;
    } cases[] = {{kPlatformAndroid, 7, 8}, {kPlatformIOS, 2, 3}, {kPlatformMetro, 4, 6}, {kPlatformQNX, 0, 1}};
    for (const auto& c : cases) {
        const auto set = Set(Group(c.platform, "G" + std::to_string(c.platform)));
        set->ApplyPlatformDefaults();
        EXPECT_EQ(set->GetPresetIndex(0), c.sound) << c.platform;
        EXPECT_EQ(set->GetPresetIndex(1), c.sound) << c.platform;
        EXPECT_EQ(set->GetPresetIndex(2), c.music) << c.platform;
        EXPECT_EQ(set->GetAudioFormat(1), GetAudioPreset(c.sound)) << c.platform;
        EXPECT_EQ(set->GetAudioFormat(2), GetAudioPreset(c.music)) << c.platform;
    }
    // A set directly under the root has no platform group to take defaults from and gets the PC
    // presets, 0 for sound and voice over and 1 for music.
    const auto loose = Set(root, "Loose");
    loose->ApplyPlatformDefaults();
    EXPECT_EQ(loose->GetPresetIndex(0), 0);
    EXPECT_EQ(loose->GetPresetIndex(1), 0);
    EXPECT_EQ(loose->GetPresetIndex(2), 1);
    EXPECT_EQ(loose->GetAudioFormat(2), (SAudioFormat{1, 1, 5, false, 5}));
}

TEST_F(AudioSettingsTest, APresetNameThatMatchesNoneWritesTheCustomDefaultFormat) {
    const auto set = Set(Group(kPlatformAndroid));
    set->ApplyPlatformDefaults();
    // The second name differs from preset 8 only in case, so it has to count as unknown too.
    for (const char* name : {"Nothing like it", "android music - medium quality"}) {
        // Starts each round from a known preset. Without this the second round would begin at -1
        // with the PCM WAV format, and its checks would pass even if the call did nothing.
        set->ApplyAudioPresetByName(2, "PC Music - High Quality");
        ASSERT_EQ(set->GetPresetIndex(2), 1);
        set->ApplyAudioPresetByName(2, name);
        EXPECT_EQ(set->GetPresetIndex(2), -1) << name;
        EXPECT_EQ(set->GetAudioFormat(2), kPcmWav) << name;
    }
    // Only music was named in the calls, so sound keeps the Android default.
    EXPECT_EQ(set->GetPresetIndex(0), 7);
}

TEST_F(AudioSettingsTest, APresetIndexBeyondTheTableGivesTheDefaultFormat) {
    const auto set = Set(Group(kPlatformIOS));
    set->ApplyPlatformDefaults();
    // The index is stored unchecked: the getter still returns 42, and only the format falls back
    // to PCM WAV.
    ASSERT_TRUE(Property(*set, "Preset", "Music")->SetInt(42));
    EXPECT_EQ(set->GetAudioFormat(2), kPcmWav);
    EXPECT_EQ(set->GetPresetIndex(2), 42);
    // Here the kind is out of range, not the preset: 7 and -1 name no audio kind and yield the
    // custom index and the default format.
    EXPECT_EQ(set->GetPresetIndex(7), -1);
    EXPECT_EQ(set->GetAudioFormat(-1), kPcmWav);
}

class MovieSettingsTest : public BuildSettingsFixture {};

TEST_F(MovieSettingsTest, TheDefaultsAreWebmVp8AtThePlatformsScaleInBothFormats) {
    const struct {
        int platform;  // -1: no group
        float scale;
    } cases[] = {{kPlatformAndroid, 0.375f}, {kPlatformIOS, 0.375f}, {kPlatformMetro, 0.375f}, {kPlatformPhone8, 0.5f},
                 {kPlatformQNX, 0.5f},       {kPlatformWindows, 0.67f}, {kPlatformMacOSX, 0.67f}, {-1, 0.67f}};
    for (const auto& c : cases) {
        const auto set = c.platform < 0 ? Set(root, "Loose") : Set(Group(c.platform, "G" + std::to_string(c.platform)));
        set->ApplyPlatformDefaults();
        // Only three members are set; the rest keep the struct's own defaults, so the equality
        // checks also show that the platform defaults leave them alone.
        SVideoFormat expected;
        expected.container = 1;
        expected.codec = 1;
        expected.scale = c.scale;
        EXPECT_EQ(set->GetTargetFormat(), expected) << c.platform;
        EXPECT_EQ(set->GetFullscreenFormat(), expected) << c.platform;
        // The comparison above takes these members from the same struct defaults on both sides and
        // would not notice if a default changed. The literal numbers pin them.
        EXPECT_EQ(set->GetTargetFormat().profile, 2);
        EXPECT_EQ(set->GetTargetFormat().level, 30);
        EXPECT_EQ(set->GetTargetFormat().maxBufferSize, 10000);
        EXPECT_EQ(set->GetMovieFormat(), 1);
    }
}

TEST_F(MovieSettingsTest, CopyingTheTargetFormatCarriesEveryMemberAndMakesEveryAudioPresetCustom) {
    const auto set = Set(Group(kPlatformAndroid));
    set->ApplyPlatformDefaults();
    // The rows follow the member order of SVideoFormat, so the texts can be read straight across
    // into the expected value below: "41" for the codec level becomes the fifth member.
    const struct {
        const char* name;
        const char* qualifier;
        const char* text;
    } changes[] = {
        {"Source fromat", "", "1"},
        {"Container", "Target format", "2"},
        {"Codec", "Target format", "2"},
        {"Codec profile", "Target format", "0"},
        {"Codec level", "Target format", "41"},
        {"Reference frames", "Target format", "3"},
        {"Reference bitrate", "Target format", "5000"},
        {"Min bitrate", "Target format", "800"},
        {"Max bitrate", "Target format", "9000"},
        {"Max buffer size", "Target format", "7000"},
        {"Scale from original", "Target format", "0.25"},
        {"Outside packages", "Target format", "1"},
    };
    for (const auto& change : changes)
        ASSERT_TRUE(Property(*set, change.name, change.qualifier)->SetText(change.text)) << change.name;
    // Taken by value before the copy is triggered, so the later comparison is with the format as
    // it was at this point.
    const SVideoFormat target = set->GetTargetFormat();
    EXPECT_EQ(target, (SVideoFormat{true, 2, 2, 0, 41, 3, 5000, 800, 9000, 7000, 0.25f, true}));
    // Until the copy, the fullscreen format keeps its own values, and the audio its presets.
    EXPECT_NE(set->GetFullscreenFormat(), target);
    // Eleven edits to the target format have left the Android music preset in place; only the copy
    // below makes it custom.
    EXPECT_EQ(set->GetPresetIndex(2), 8);

    const auto copy = Property(*set, "Copy settings from Target format", "Fullscreen Video Target format");
    ASSERT_TRUE(copy);
    // This property works like a button: no value is set, and the change notification alone starts
    // the copy.
    copy->NotifyChanged();
    EXPECT_EQ(set->GetFullscreenFormat(), target);
    // The copy drops the preset indices but not the formats: sound and voice over still match
    // preset 7 and music preset 8, although all three now read as custom.
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_EQ(set->GetPresetIndex(kind), -1) << kind;
        EXPECT_EQ(set->GetAudioFormat(kind), GetAudioPreset(kind == 2 ? 8 : 7)) << kind;
    }
}

TEST_F(MovieSettingsTest, OtherMovieFieldsChangeNeitherFormatNorPresets) {
    const auto set = Set(root);
    // An edit to one fullscreen member must neither reach the target format, whose level stays 30,
    // nor make the audio presets custom as the copy does.
    ASSERT_TRUE(Property(*set, "Codec level", "Fullscreen Video Target format")->SetInt(12));
    EXPECT_EQ(set->GetFullscreenFormat().level, 12);
    EXPECT_EQ(set->GetTargetFormat().level, 30);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_EQ(set->GetPresetIndex(kind), 0) << kind;
}

} // namespace
} // namespace Velto::Test
