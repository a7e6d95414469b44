/*
 * Drives CSoundManager over a temporary game folder and a device whose sounds only record calls,
 * so playback ends when a test clears a flag or a fade runs out, not by the clock. The fixture
 * tests play scripts by name, step time by hand through Update, and then read the playing count,
 * the definitions or the recorded sounds. Tests that change the folder call Remap before they
 * expect the manager to see the change. The last test works on the process-wide instance and its
 * sound hook instead, and needs both to be absent when it starts.
 */
#include "audio/sound/sound_log.h"
#include "audio/sound/sound_manager.h"
#include "audio/sound/sound_tree.h"
#include "core/device_type_info_interface.h"
#include "hierarchy/sound_hook.h"
#include "io/xml_node_ex.h"

#include "io/file_system_fixture.h"
#include "support/byte_streams.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"
#include "support/sound_doubles.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace Velto {
namespace {

using Velto::Test::NullEngineCore;
using Velto::Test::RecordingSoundDevice;
using Velto::Test::RecordingSoundLow;
using Velto::Test::ScopedEngineCore;

constexpr const char* kClick = R"(<CSoundInstance><CSample><F FileName="click.wav"/></CSample></CSoundInstance>)";

// A manager over a game folder of scripts and a device of recording sounds.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.Put("Game/placeholder.txt");
        // Scripts lie in Game/Sounds while the tests ask for them by bare name, so playing them
        // also covers the lookup in that folder.
        folder_.Put("Game/Sounds/Click.snd", kClick);
        // This file exists but holds no script, which tells a failed load apart from a missing
        // file: the former leaves a line in the log, the latter is quiet.
        folder_.Put("Game/Sounds/Bad.snd", "this is no xml");
        folder_.Put("Game/Sounds/Loop.snd",
                    R"(<S Looped="1" Ambient="1"><CSample><F FileName="amb.wav" Looped="1"/></CSample></S>)");
        // Four file entries with two edge cases among them: an empty name, which is dropped when
        // files are collected, and a bare extension, which is kept.
        folder_.Put("Game/Sounds/Pair.snd", R"(<S><CSample><F FileName="a.WAV"/></CSample>
            <CSample><F FileName="b.ogg"/><F FileName=""/></CSample><CSample><F FileName=".wav"/></CSample></S>)");
        // Comes after the puts, so that the first file system is built over the complete folder.
        Remap();
        core_.audio = device_;
        core_.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        // Returns whole matches in order of appearance. Capture groups in the pattern do not
        // change the result, since str() without an index is the full match.
        core_.regexFindAll = [](const std::string& pattern, const std::string& text) {
            std::vector<std::string> found;
            const std::regex expression(pattern);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator();
                 ++it)
                found.push_back(it->str());
            return found;
        };
    }
    // Drops the manager while the device, the core and its scope are still in place. Harmless when
    // a test has already reset it, as the log test does.
    void TearDown() override { manager_.reset(); }

    // Builds a fresh file system over the folder as it stands now and hands it to the core. The
    // manager itself is not told, so definitions it already has stay until they are reloaded or
    // forgotten.
    void Remap() {
        files_ = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
        core_.fileSystem = files_;
    }
    // Ends every recording sound, as when the files have played to their end.
    void EndAll() {
        // This flips flags and nothing more. The playing count follows at the next Update, when
        // the manager finds the sounds silent.
        for (const auto& sound : device_->sounds)
            sound->playing = false;
    }

    Velto::Test::GameFolder folder_;
    std::shared_ptr<IFileSystem> files_;
    NullEngineCore core_;
    // Member order matters: the scope takes the address of core_, so it comes after it, and the
    // manager comes last, so that it is built with the core installed and destroyed before it.
    ScopedEngineCore scope_{&core_};
    std::shared_ptr<RecordingSoundDevice> device_ = std::make_shared<RecordingSoundDevice>();
    std::unique_ptr<CSoundManager> manager_ = std::make_unique<CSoundManager>();
};

// The limit counts living copies, not sounding ones. Twelve attempts give nine copies, and a
// caller that keeps its pointers goes on using up the limit after playback has ended.
TEST_F(SoundManagerTest, AtMostNineCopiesOfOneSoundLive) {
    std::vector<std::shared_ptr<CSoundInstance>> held;
    int started = 0;
    for (int i = 0; i < 12; ++i)
        if (auto copy = manager_->PlaySound("Click.snd")) {
            held.push_back(copy);
            ++started;
        }
    EXPECT_EQ(started, 9);
    EXPECT_EQ(manager_->GetPlayingCount(), 9);
    // Lets the started copies run their first step before they are ended.
    manager_->Update(0.1f);
    EndAll();
    manager_->Update(0.1f);
    EXPECT_EQ(manager_->GetPlayingCount(), 0);
    EXPECT_FALSE(manager_->PlaySound("Click.snd")) << "the callers still hold the copies";
    held.clear();
    EXPECT_TRUE(manager_->PlaySound("Click.snd"));
    // The definition counts itself: 1 for it and 1 for the copy just started.
    EXPECT_EQ(manager_->FindSound("Click.snd")->GetCopyCount(), 2);
}

TEST_F(SoundManagerTest, MissingEmptyAndBrokenNamesGiveNoCopyAndAreTriedAgain) {
    auto log = std::make_shared<Velto::Test::ByteStringWriter>();
    manager_->SetLogStream(log);
    EXPECT_FALSE(manager_->PlaySound(""));
    EXPECT_FALSE(manager_->PlaySound("Missing.snd"));
    EXPECT_FALSE(manager_->PlaySound("Bad.snd"));
    // The whole log is compared, so the empty and the missing name must not have written a line of
    // their own.
    EXPECT_EQ(log->Bytes(), "E:Failed to create xml for file Bad.snd\r\n");
    EXPECT_FALSE(manager_->FindSound("Missing.snd"));
    EXPECT_FALSE(manager_->CanLoadSoundScript("Bad.snd"));
    EXPECT_TRUE(manager_->CanLoadSoundScript("Click.snd"));
    EXPECT_FALSE(manager_->FindSound("Click.snd")) << "the check keeps nothing";
    // A failed load is not remembered.
    folder_.Put("Game/Sounds/Missing.snd", kClick);
    Remap();
    EXPECT_TRUE(manager_->PlaySound("Missing.snd"));
    // A plain audio file always gets a definition; the file shows only when it loads.
    EXPECT_TRUE(manager_->PlaySoundFile("nowhere.wav"));
}

// GetAmbientLevel reports the target at once, while the factor on the ambient copies moves towards
// it over the given time.
TEST_F(SoundManagerTest, AmbientRampEndsExactlyOnItsTarget) {
    auto loop = manager_->PlaySound("Loop.snd");
    ASSERT_TRUE(loop);
    manager_->SetAmbientLevel(0.3f, 1.0f);
    EXPECT_FLOAT_EQ(manager_->GetAmbientLevel(), 0.3f);
    // Nine steps of 0.1 s cover 0.9 s of the 1 s ramp, so the copy must still be above the target.
    for (int i = 0; i < 9; ++i) {
        manager_->Update(0.1f);
        EXPECT_FLOAT_EQ(manager_->GetAmbientLevel(), 0.3f);
    }
    EXPECT_GT(loop->GetMasterFactor(), 0.3f);
    // Three more steps reach 1.2 s, past the end. The exact comparison shows that the ramp lands
    // on 0.3 and does not overshoot.
    for (int i = 0; i < 3; ++i)
        manager_->Update(0.1f);
    EXPECT_EQ(loop->GetMasterFactor(), 0.3f);
    struct Case {
        float level, seconds, applied;
    };
    // The order of the cases matters. The second asks for 2 s but the level is already 0.6 from
    // the first, so there is nothing to ramp; the last two show the clamping to 0..1.
    const Case cases[] = {{0.6f, 0.0f, 0.6f}, {0.6f, 2.0f, 0.6f}, {2.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        manager_->SetAmbientLevel(c.level, c.seconds);
        EXPECT_EQ(loop->GetMasterFactor(), c.applied) << c.level << " " << c.seconds;
    }
    // Copies that are not ambient keep their factor of 1.
    auto click = manager_->PlaySound("Click.snd");
    EXPECT_EQ(click->GetMasterFactor(), 1.0f);
}

TEST_F(SoundManagerTest, PausedCopiesStayListedUntilActiveAgain) {
    auto copy = manager_->PlaySound("Click.snd");
    manager_->Update(0.1f);
    manager_->SetActive(false);
    EXPECT_FALSE(device_->sounds.back()->playing);
    // The sound is silent here, yet the copy must survive the Update: silence while the manager is
    // inactive is not taken for the end of the file.
    EndAll();
    manager_->Update(0.1f);
    EXPECT_EQ(manager_->GetPlayingCount(), 1);
    manager_->SetActive(true);
    // Repeated after the switch, because going active can set the recorded sound playing again,
    // which would keep the copy listed.
    EndAll();
    manager_->Update(0.1f);
    EXPECT_EQ(manager_->GetPlayingCount(), 0);
}

TEST_F(SoundManagerTest, PlayingAndHeldCopiesAreListedAsDebugText) {
    auto renderer = std::make_shared<Velto::Test::StubGfxRenderer>();
    core_.renderer = renderer;
    auto click = manager_->PlaySound("Click.snd");
    auto loop = manager_->PlaySound("Loop.snd");
    ASSERT_TRUE(click && loop);
    manager_->Update(0.1f);
    EXPECT_TRUE(renderer->debugTexts.empty()) << "only under debug flag 1";
    loop->SetHeld(true);
    // The flag is set outside the fixture's objects, so it is cleared right after the one Update
    // that needs it.
    SetDebugFlags(1);
    manager_->Update(0.1f);
    ClearDebugFlags(1);
    std::vector<std::string> texts;
    for (const auto& [text, tint] : renderer->debugTexts) {
        texts.push_back(text);
        EXPECT_EQ(tint.b, 1.0f);
        EXPECT_EQ(tint.r + tint.g, 0.0f);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"PLAYING SOUNDS:", click->GetName(), "PAUSED SOUNDS:", loop->GetName()}));
    core_.renderer.reset();
}

TEST_F(SoundManagerTest, StopSoundWithAndWithoutFade) {
    auto a = manager_->PlaySound("Click.snd");
    auto b = manager_->PlaySound("Loop.snd");
    manager_->Update(0.1f);
    // Without a fade the copy leaves the count at once, with no Update in between.
    manager_->StopSound("Click.snd", false);
    EXPECT_EQ(manager_->GetPlayingCount(), 1);
    manager_->StopSound("loop.snd", true);
    EXPECT_EQ(manager_->GetPlayingCount(), 1) << "names match byte for byte";
    manager_->StopSound("Loop.snd", true);
    // After 0.5 s the copy must still be fading; the five steps below bring the total to 3 s, by
    // which time it must be gone. Nothing clears the playing flag by hand, so the fade alone ends
    // it.
    manager_->Update(0.5f);
    EXPECT_EQ(manager_->GetPlayingCount(), 1) << "it fades out over its forced-end time";
    for (int i = 0; i < 5; ++i)
        manager_->Update(0.5f);
    EXPECT_EQ(manager_->GetPlayingCount(), 0);
}

// Forgetting removes the definition, so a second call finds nothing and returns false. The next
// play has to read the script again, which shows as a different definition object under the same
// name.
TEST_F(SoundManagerTest, ForgottenSoundsAreLoadedAgain) {
    auto first = manager_->PlaySound("Click.snd");
    auto definition = manager_->FindSound("Click.snd");
    EXPECT_TRUE(manager_->ForgetSound("Click.snd"));
    EXPECT_FALSE(manager_->ForgetSound("Click.snd"));
    EXPECT_FALSE(manager_->FindSound("Click.snd"));
    ASSERT_TRUE(manager_->PlaySound("Click.snd"));
    EXPECT_NE(manager_->FindSound("Click.snd"), definition);
}

TEST_F(SoundManagerTest, ReloadRebuildsTheDefinitionInPlace) {
    manager_->PlaySound("Click.snd");
    auto definition = manager_->FindSound("Click.snd");
    folder_.Put("Game/Sounds/Click.snd", R"(<S><CSample><F FileName="other.wav"/></CSample></S>)");
    Remap();
    manager_->ReloadAllSounds();
    // The same object with new contents: whoever holds the definition sees the new file list
    // without looking it up again.
    EXPECT_EQ(manager_->FindSound("Click.snd"), definition);
    std::vector<std::string> names;
    definition->CollectFileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"other.wav"}));
    std::filesystem::remove(folder_.Program() + "Game/Sounds/Click.snd");
    Remap();
    EXPECT_FALSE(manager_->ReloadSound("Click.snd"));
    EXPECT_EQ(manager_->FindSound("Click.snd"), definition) << "a missing file leaves the definition";
}

TEST_F(SoundManagerTest, UnloadAndLoadDataLeaveOneLoop) {
    auto loop = manager_->PlaySound("Loop.snd");
    manager_->Update(0.1f);
    // The sound made last belongs to the playing loop; the test follows this one object through
    // unload and load.
    RecordingSoundLow& low = *device_->sounds.back();
    ASSERT_TRUE(low.playing);
    manager_->ExecuteCommand("unloaddata");
    EXPECT_FALSE(low.playing) << "the looping buffer is stopped before it is released";
    EXPECT_FALSE(low.loaded);
    manager_->ExecuteCommand("loaddata");
    EXPECT_TRUE(low.loaded);
    // Empties the record, so that the count below covers just the calls made during the four
    // Updates.
    low.Take();
    for (int i = 0; i < 4; ++i)
        manager_->Update(0.1f);
    int plays = 0;
    for (const std::string& call : low.Take())
        plays += call == "Play";
    EXPECT_EQ(plays, 1) << "the looped copy starts its file once again";
    EXPECT_EQ(manager_->GetPlayingCount(), 1);
    // Looks at the whole device, not just at this sound, to catch a second loop left running
    // beside it.
    int sounding = 0;
    for (const auto& sound : device_->sounds)
        sounding += sound->playing;
    EXPECT_EQ(sounding, 1);
}

TEST_F(SoundManagerTest, ConsoleCommandsAndTheDebugLogFile) {
    manager_->ExecuteCommand("logwork");
    EXPECT_FALSE(manager_->GetLogWorkFlag());
    manager_->ExecuteCommand("logwork 3");
    EXPECT_TRUE(manager_->GetLogWorkFlag());
    manager_->ExecuteCommand("logwork 0");
    EXPECT_FALSE(manager_->GetLogWorkFlag());
    manager_->ExecuteCommand("nothing at all");
    manager_->ExecuteCommand("");
    // Relative folders are the program folder's: this test's own.
    manager_->ExecuteCommand("teststream");
    manager_->PlaySound("Click.snd");
    // The manager is released before the file is read, so that what it logged has reached the
    // disk.
    manager_.reset();
    const std::string log = folder_.Read("SoundDebug.txt");
    const std::string first = "W:[0,0]  CSoundInstance::Play() file = 'Click.snd'\r\n";
    ASSERT_EQ(log.substr(0, first.size()), first) << log;
    EXPECT_EQ(log.substr(first.size()), "I:[0,0]  CSoundInstance::Play()\r\n") << log;
}

// Disabling ends what plays and blocks loading, not playback. Click.snd was loaded before and
// still starts, while Loop.snd and the plain file would need a new definition.
TEST_F(SoundManagerTest, DisabledManagersLoadNothingNew) {
    manager_->PlaySound("Click.snd");
    manager_->ExecuteCommand("disable");
    EXPECT_TRUE(manager_->IsDisabled());
    EXPECT_EQ(manager_->GetPlayingCount(), 0);
    EXPECT_TRUE(manager_->PlaySound("Click.snd")) << "known definitions still play";
    EXPECT_FALSE(manager_->PlaySound("Loop.snd"));
    EXPECT_FALSE(manager_->PlaySoundFile("x.wav"));
}

class NamedDevice final : public IDeviceTypeInfo {
public:
    explicit NamedDevice(const char* name) : name_(name) {}
    std::int32_t GetId() const override { return 0; }
    const char* GetName() const override { return name_; }
    const char* GetDisplayName() const override { return name_; }
    // Stays 3 in all cases; the table below varies the platform through core_.platformIndex
    // instead.
    std::int32_t GetPlatform() const override { return 3; }
    const std::vector<SDeviceResolution>& GetResolutions() const override { return resolutions_; }
    void SetValue(const char*, const char*) override {}
    const char* GetValue(const char*) const override { return nullptr; }

private:
    // Not a copy: the text must outlive the device. The table passes string literals, which do.
    const char* name_;
    std::vector<SDeviceResolution> resolutions_;
};

TEST_F(SoundManagerTest, CollectsTheFilesWithCafOnTheDevicesThatUseIt) {
    std::vector<std::string> list{"kept"};
    EXPECT_TRUE(manager_->CollectSoundFiles("Pair.snd", list));
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a.WAV", "b.ogg", ".wav"}));
    EXPECT_FALSE(manager_->FindSound("Pair.snd"));
    // A missing script counts as success and adds nothing to the list.
    EXPECT_TRUE(manager_->CollectSoundFiles("Missing.snd", list));
    EXPECT_EQ(list.size(), 4u);
    struct Case {
        int platform;
        const char* device;
        bool caf;
    };
    // Platform 3 appears with both results, so the platform alone does not decide; the device name
    // matters too.
    const Case cases[] = {{2, "ipad3", true},      {3, "kindle_fire", true}, {5, "metro", true},
                          {3, "android", false},   {0, "windows", false},    {3, "Metro", false}};
    for (const Case& c : cases) {
        core_.platformIndex = c.platform;
        core_.deviceInfo = std::make_shared<NamedDevice>(c.device);
        list = {"x.wav"};
        manager_->CollectSoundFiles("Pair.snd", list);
        // Only names added by the call change. The x.wav already in the list stays, a.WAV becomes
        // a.caf despite its capitals, and the bare .wav stays because no name stands before the
        // extension.
        const std::vector<std::string> expected =
            c.caf ? std::vector<std::string>{"x.wav", "a.caf", "b.ogg", ".wav"}
                  : std::vector<std::string>{"x.wav", "a.WAV", "b.ogg", ".wav"};
        EXPECT_EQ(list, expected) << c.device;
    }
    core_.deviceInfo.reset();
}

TEST_F(SoundManagerTest, ScriptTextPlaysWithoutBecomingADefinition) {
    auto played = manager_->PlaySoundScript(kClick);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->GetName(), "CustomGivenSound");
    EXPECT_FALSE(manager_->FindSound("CustomGivenSound"));
    EXPECT_FALSE(manager_->PlaySoundScript("no xml"));
    // Copies can be made from a playing copy, with no definition behind it in the manager.
    auto copy = manager_->PlayCopyOf(played);
    ASSERT_TRUE(copy);
    EXPECT_EQ(manager_->GetPlayingCount(), 2);
}

// Both copies come from the same script: the way they were started decides the category, not the
// file. The voice volume of 2.0 is clamped to 1.
TEST_F(SoundManagerTest, VolumesReachTheCopiesByCategory) {
    auto sound = manager_->PlaySound("Click.snd");
    auto voice = manager_->PlayVoice("Click.snd", true);
    EXPECT_FLOAT_EQ(sound->GetCategoryVolume(), 0.7f);
    manager_->SetSoundVolume(0.5f);
    manager_->SetVoiceVolume(2.0f);
    EXPECT_FLOAT_EQ(sound->GetCategoryVolume(), 0.5f);
    EXPECT_FLOAT_EQ(voice->GetCategoryVolume(), 1.0f);
    manager_->SetAllHeld(true);
    EXPECT_TRUE(sound->IsHeld());
}

TEST(SoundManagerInstanceTest, TheProcessWideManagerInstallsTheSoundHook) {
    EXPECT_FALSE(CSoundManager::GetInstance());
    CSoundManager::CreateInstance();
    auto manager = CSoundManager::GetInstance();
    ASSERT_TRUE(manager);
    ASSERT_NE(GetSoundHook(), nullptr);
    // A name that cannot be played gives an expired pointer through the hook, not a failure.
    EXPECT_TRUE(GetSoundHook()->PlaySound("x").expired());
    // A second call must keep the existing manager, since others may already use it.
    CSoundManager::CreateInstance();
    EXPECT_EQ(CSoundManager::GetInstance(), manager);
    CSoundManager::DestroyInstance();
    EXPECT_FALSE(CSoundManager::GetInstance());
    EXPECT_EQ(GetSoundHook(), nullptr);
}

} // namespace
} // namespace Velto
