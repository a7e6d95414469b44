/*
 * Tests a sample file against a fake low-level sound that writes down each call it receives.
 * FromScript builds a file from XML, sets the length of the fake sound, loads it and empties the
 * record; a test then acts on the file and compares the text of the calls, in order. Time moves
 * through Update alone, and the tests place the play position by hand. Sent values are products of
 * the file's own value and its multipliers, so many expected numbers are worked out from several
 * setters. The debug log is captured in memory, and the last test resolves names against a folder
 * on disk.
 */
#include "audio/sound/sample_file.h"
#include "audio/sound/sound_log.h"
#include "io/xml_node_ex.h"

#include "io/file_system_fixture.h"
#include "support/byte_streams.h"
#include "support/null_engine_core.h"
#include "support/sound_doubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Velto {
namespace {

using Velto::Test::ByteStringReader;
using Velto::Test::ByteStringWriter;
using Velto::Test::NullEngineCore;
using Velto::Test::RecordingSoundDevice;
using Velto::Test::RecordingSoundLow;
using Velto::Test::ScopedEngineCore;

using Calls = std::vector<std::string>;

// Sample files over a device of recording sounds; the debug log goes to a memory stream.
class SampleFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        core_.audio = device_;
        previousLog_ = SetSoundLogStream(log_);
    }
    // The log stream is global, so the earlier one goes back even after a test has replaced the
    // stream itself.
    void TearDown() override { SetSoundLogStream(previousLog_); }

    // A file read from a sound script's sample-file element, loaded from a sound of the given length.
    std::unique_ptr<CSampleFile> FromScript(const std::string& attributes, float duration = 10.0f) {
        std::shared_ptr<IXMLNode> element =
            LoadXML(std::make_shared<ByteStringReader>("<CSampleFile " + attributes + "/>").get());
        EXPECT_TRUE(element);
        auto file = std::make_unique<CSampleFile>();
        EXPECT_TRUE(file->LoadFromXml(element.get()));
        // The length has to be in place before Load, so that the file finds it there when it
        // loads.
        Low(*file).duration = duration;
        file->Load();
        // Take returns the recorded calls and empties the record, which keeps the setup calls out
        // of a test's expectations.
        Low(*file).Take();
        return file;
    }
    // The cast is unchecked: it holds for files whose sound came from the recording device, not
    // for one made while the core has no audio device.
    static RecordingSoundLow& Low(CSampleFile& file) { return static_cast<RecordingSoundLow&>(*file.GetLowSound()); }
    std::string Log() const { return log_->Bytes(); }

    // Declared before scope_, which keeps a pointer to it; members are destroyed in reverse order,
    // so the scope ends while the core still exists.
    NullEngineCore core_;
    ScopedEngineCore scope_{&core_};
    std::shared_ptr<RecordingSoundDevice> device_ = std::make_shared<RecordingSoundDevice>();
    std::shared_ptr<ByteStringWriter> log_ = std::make_shared<ByteStringWriter>();
    std::weak_ptr<IStreamWriter> previousLog_;
};

TEST_F(SampleFileTest, PlaySendsTheLoudnessAndStartsTheSound) {
    auto file = FromScript(R"(FileName="a.wav" Volume="0.5" Pitch="1.5" Pan="0.5" Looped="1")");
    file->SetVolumeMultiplier(0.5f);
    file->SetPanOffset(0.5f);
    file->SetCategoryFactor(0.8f);
    // Drops whatever the three setters sent, so that the next record holds just what Play sends.
    Low(*file).Take();
    file->Play();
    // The volume is 0.5 * 0.5 * 0.8 = 0.2. The pan joins 0.5 and the offset 0.5 as 1 - 0.5 * 0.5 =
    // 0.75. The values go out before the sound starts, so it is not heard at an old level.
    EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0.2", "SetPan 0.75", "SetPitch 1.5", "SetLoop 1", "Play"}));
    EXPECT_TRUE(file->IsPlaying());
    file->Play();
    EXPECT_TRUE(Low(*file).Take().empty()) << "a playing file does not start again";
    file->SetCategoryFactor(0.5f);
    // On a playing file a new factor is sent at once, 0.5 * 0.5 * 0.5 = 0.125, and nothing else is
    // sent again.
    EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0.125"}));
    // The log shows the file's own volume and pan, not the combined 0.2 and 0.75. One line in all
    // means that the second Play wrote nothing.
    EXPECT_EQ(Log(), "I:[0,0]  CSampleFile::Play sample='a.wav' , vol=0.500000 , pitch=1.500000 , pan=0.500000\r\n");
}

TEST_F(SampleFileTest, ValuesAreClampedAndCombined) {
    // Each setter sends its result immediately, so a case with two setters expects two calls, even
    // if the second repeats the first value.
    struct Case {
        const char* name;
        std::function<void(CSampleFile&)> set;
        Calls sent;
    };
    // Volume is limited to 1, pitch to 0.5..2 and pan to -1..1. The pitch limit applies to the
    // product as well: 2 * 2 = 4 is sent as 2. Two pans of -0.5 give -(1 - 0.5 * 0.5) = -0.75, so
    // pans on one side approach the edge without passing it, while opposite ones simply add up to
    // 0.
    const std::vector<Case> cases = {
        {"volume", [](CSampleFile& f) { f.SetVolume(3.0f); }, {"SetVolume 1"}},
        {"volume multiplier", [](CSampleFile& f) { f.SetVolumeMultiplier(0.25f); }, {"SetVolume 0.25"}},
        {"pitch", [](CSampleFile& f) { f.SetPitch(0.1f); }, {"SetPitch 0.5"}},
        {"pitch product clamped", [](CSampleFile& f) { f.SetPitch(2.0f), f.SetPitchMultiplier(2.0f); },
         {"SetPitch 2", "SetPitch 2"}},
        {"pan", [](CSampleFile& f) { f.SetPan(-2.0f); }, {"SetPan -1"}},
        {"opposite pans cancel", [](CSampleFile& f) { f.SetPan(0.5f), f.SetPanOffset(-0.5f); },
         {"SetPan 0.5", "SetPan 0"}},
        {"same-sign pans add as chances", [](CSampleFile& f) { f.SetPan(-0.5f), f.SetPanOffset(-0.5f); },
         {"SetPan -0.5", "SetPan -0.75"}},
    };
    for (const Case& c : cases) {
        // A new file for each case keeps the values of one from leaking into the next.
        auto file = FromScript(R"(FileName="a.wav")");
        c.set(*file);
        EXPECT_EQ(Low(*file).Take(), c.sent) << c.name;
    }
}

TEST_F(SampleFileTest, FadeInRisesLinearlyToTheLevel) {
    auto file = FromScript(R"(FileName="a.wav" FadeInTime="1" Volume="0.5")");
    file->SetCategoryFactor(0.8f);
    file->Play();
    // The fade-in has to begin silent at Play itself, or the start would be heard at full level
    // until the first update.
    EXPECT_EQ(Low(*file).volume, 0.0f);
    std::vector<float> heard;
    for (int i = 0; i < 4; ++i) {
        file->Update(0.25f);
        heard.push_back(Low(*file).volume);
    }
    // The target is 0.5 * 0.8 = 0.4, reached in four quarters of the 1 s fade.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(heard[i], expected[i], 1e-6f) << i;
    EXPECT_FALSE(file->IsFading());
    EXPECT_TRUE(file->IsPlaying());
}

TEST_F(SampleFileTest, FadeOutStartsBeforeTheEndAndStopsAtSilence) {
    auto file = FromScript(R"(FileName="a.wav" FadeOutTime="2")", 10.0f);
    file->Play();
    RecordingSoundLow& low = Low(*file);
    low.position = 7.9f;
    file->Update(0.1f);
    // With a length of 10 and a fade of 2 the fade-out begins past position 8. At 7.9 there are
    // 2.1 s left, so it is still too early.
    EXPECT_FALSE(file->IsFading());
    low.position = 8.1f;
    low.Take();
    file->Update(1.0f);
    EXPECT_TRUE(file->IsFading());
    // The update that starts the fade also spends its own time on it: 1 s of 2 gives 0.5. The fade
    // keeps its full 2 s although 1.9 s of sound were left.
    EXPECT_EQ(low.Take(), (Calls{"SetVolume 0.5"}));
    file->Update(1.0f);
    EXPECT_EQ(low.Take(), (Calls{"SetVolume 0", "Stop"}));
    EXPECT_TRUE(file->IsPlaying()) << "until the next update sees the sound stopped";
    file->Update(0.1f);
    EXPECT_FALSE(file->IsPlaying());
}

TEST_F(SampleFileTest, ALoopedFileNeverFadesOutByItself) {
    auto file = FromScript(R"(FileName="a.wav" FadeOutTime="2" Looped="1")", 10.0f);
    file->Play();
    // Well inside the last 2 s, where a file that isn't looped would have begun to fade.
    Low(*file).position = 9.9f;
    Low(*file).Take();
    file->Update(0.1f);
    EXPECT_FALSE(file->IsFading());
    EXPECT_TRUE(Low(*file).Take().empty());
    EXPECT_TRUE(file->IsPlaying());
}

TEST_F(SampleFileTest, ForceEndFadesOutFromWhereTheSoundIs) {
    {
        SCOPED_TRACE("a fade-out with 0.5 s left runs on");
        auto file = FromScript(R"(FileName="a.wav" FadeOutTime="2" ForcedEndTime="2")", 10.0f);
        file->Play();
        Low(*file).position = 8.5f;
        // Position 8.5 starts the 2 s fade-out and this update uses up 1.5 s of it. If ForceEnd
        // began a new 2 s fade, the next 0.5 s could not reach silence.
        file->Update(1.5f);
        file->ForceEnd();
        Low(*file).Take();
        file->Update(0.5f);
        EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0", "Stop"}));
    }
    {
        SCOPED_TRACE("halfway through a fade-in, down from the level reached over 2 s");
        auto file = FromScript(R"(FileName="a.wav" FadeInTime="1" Volume="0.8")");
        file->Play();
        // Half of the 1 s fade-in reaches 0.4 of the 0.8. The forced end goes down from there, not
        // from 0.8: 0.2 after one second and 0 after two. The script names no forced end time, so
        // the 2 s are the file's default.
        file->Update(0.5f);
        file->ForceEnd();
        Low(*file).Take();
        file->Update(1.0f);
        EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0.2"}));
        file->Update(1.0f);
        EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0", "Stop"}));
    }
    {
        SCOPED_TRACE("a looped file stops looping and fades");
        auto file = FromScript(R"(FileName="a.wav" Looped="1" ForcedEndTime="1")");
        file->Play();
        Low(*file).Take();
        file->ForceEnd();
        // ForceEnd sends no volume itself; the level begins to fall with the next update.
        EXPECT_EQ(Low(*file).Take(), (Calls{"SetLoop 0"}));
        EXPECT_FALSE(file->IsLooped());
        EXPECT_TRUE(file->IsFading());
    }
    {
        SCOPED_TRACE("a paused file stops at once");
        auto file = FromScript(R"(FileName="a.wav")");
        file->Play();
        file->SetPaused(true);
        Low(*file).Take();
        // A paused sound is silent already, so there is nothing to fade. The file counts as
        // stopped right away, without the extra update that a finished fade needs.
        file->ForceEnd();
        EXPECT_EQ(Low(*file).Take(), (Calls{"Stop"}));
        EXPECT_FALSE(file->IsPlaying());
    }
}

TEST_F(SampleFileTest, FadesWithoutLengthReachTheirTargetAtOnce) {
    auto file = FromScript(R"(FileName="a.wav" ForcedEndTime="0")");
    file->SetCategoryFactor(0.5f);
    file->Play();
    file->FadeTo(0.5f, 0.0f);
    Low(*file).Take();
    // An update of 0 s on a fade of 0 s would be 0 / 0 if progress were a plain division. The fade
    // has to land on its target instead, 0.5 * 0.5 = 0.25.
    file->Update(0.0f);
    EXPECT_EQ(Low(*file).Take(), (Calls{"SetVolume 0.25"}));
    EXPECT_FALSE(file->IsFading());
    file->ForceEnd();
    file->Update(0.0f);
    // Looping is switched off even though this file was never looped.
    EXPECT_EQ(Low(*file).Take(), (Calls{"SetLoop 0", "SetVolume 0", "Stop"}));
    // A NaN level would spread into each later product, so it is ruled out explicitly.
    EXPECT_FALSE(std::isnan(Low(*file).volume));
}

TEST_F(SampleFileTest, PausingOnlyActsOnAPlayingFile) {
    auto file = FromScript(R"(FileName="a.wav")");
    file->SetPaused(true);
    file->SetPaused(false);
    EXPECT_TRUE(Low(*file).Take().empty());
    EXPECT_FALSE(file->IsPlaying());

    file->Play();
    Low(*file).Take();
    file->SetPaused(true);
    file->SetPaused(true);
    EXPECT_TRUE(file->IsPlaying()) << "a paused file counts as playing";
    file->SetPaused(false);
    // The second pause sends nothing, and resuming goes through the low-level Play. Pausing before
    // the start, as above, must not leave the file playing once it is unpaused.
    EXPECT_EQ(Low(*file).Take(), (Calls{"Pause", "Play"}));
}

TEST_F(SampleFileTest, UnloadStopsTheSoundBeforeDroppingIt) {
    auto file = FromScript(R"(FileName="a.wav" Looped="1")");
    file->Play();
    // This extra owner keeps the sound alive after the file is gone, so the calls made by the
    // destructor can still be read.
    std::shared_ptr<ISoundLow> low = file->GetLowSound();
    Low(*file).Take();
    file->Unload();
    EXPECT_EQ(Low(*file).Take(), (Calls{"Stop", "Unload"}));
    EXPECT_FALSE(file->IsPlaying());
    // An unloaded file can be loaded and played again. Destroying it while it plays has to give
    // the same Stop and Unload as the explicit call.
    file->Load();
    file->Play();
    Low(*file).Take();
    file.reset();
    EXPECT_EQ(static_cast<RecordingSoundLow&>(*low).Take(), (Calls{"Stop", "Unload"}));
}

TEST_F(SampleFileTest, FailuresAreLoggedAndNothingPlays) {
    // The device is taken away before the file is made, so the file has no sound to load or play.
    core_.audio = nullptr;
    CSampleFile silent;
    silent.SetFileName("none.wav");
    silent.SetDebugIndex(5);
    silent.SetDepth(1);
    silent.Play();
    EXPECT_FALSE(silent.IsPlaying());
    // The brackets hold the debug index and the depth, and the depth also indents the text: three
    // spaces at depth 1, two at depth 0.
    EXPECT_EQ(Log(), "E:[5,1]   Can't play 'none.wav' - there is no sample loaded\r\n");

    core_.audio = device_;
    CSampleFile unreadable;
    unreadable.SetFileName("broken.wav");
    Low(unreadable).loads = false;
    unreadable.Load();
    // Searched for rather than compared whole, because the log still holds the line of the silent
    // file.
    EXPECT_NE(Log().find("E:[0,0]  Can't load sample file 'broken.wav'\r\n"), std::string::npos);
    unreadable.Play();
    // Play doesn't look at whether the sound really started; the next update finds it not playing
    // and clears the state.
    EXPECT_TRUE(unreadable.IsPlaying());
    unreadable.Update(0.1f);
    EXPECT_FALSE(unreadable.IsPlaying());
}

TEST_F(SampleFileTest, WithoutALogStreamNothingIsWritten) {
    SetSoundLogStream({});
    // Playing without a device logs an error when a stream is set, so an empty log here shows that
    // the missing stream was respected.
    core_.audio = nullptr;
    CSampleFile silent;
    silent.Play();
    EXPECT_TRUE(Log().empty());
}

TEST_F(SampleFileTest, ScriptTimesAreKeptAgainstInheritedOnes) {
    auto given = FromScript(R"(FileName="a.wav" FadeInTime="1" FadeOutTime="0.5" ForcedEndTime="3")");
    auto inherits = FromScript(R"(FileName="a.wav")");
    for (CSampleFile* file : {given.get(), inherits.get()}) {
        // These setters stand for times handed down from a parent. A time given in the script wins
        // even though the setter runs later; a time the script leaves out takes the inherited
        // value.
        file->SetFadeInTime(4.0f);
        file->SetFadeOutTime(5.0f);
        file->SetForcedEndTime(6.0f);
    }
    EXPECT_EQ(given->GetFadeInTime(), 1.0f);
    EXPECT_EQ(given->GetFadeOutTime(), 0.5f);
    EXPECT_EQ(given->GetForcedEndTime(), 3.0f);
    EXPECT_EQ(inherits->GetFadeInTime(), 4.0f);
    EXPECT_EQ(inherits->GetFadeOutTime(), 5.0f);
    EXPECT_EQ(inherits->GetForcedEndTime(), 6.0f);
}

TEST_F(SampleFileTest, SavesItsOwnValues) {
    auto file = FromScript(R"(FileName="a.wav" Volume="0.25" Pitch="1.5" Pan="-0.5" Looped="true" FadeInTime="1")");
    CXMLNodeEx element;
    ASSERT_TRUE(file->SaveToXml(&element));
    EXPECT_STREQ(element.GetAttribute("Pan"), "-0.5");
    EXPECT_STREQ(element.GetAttribute("Pitch"), "1.5");
    EXPECT_STREQ(element.GetAttribute("Volume"), "0.25");
    EXPECT_STREQ(element.GetAttribute("FileName"), "a.wav");
    EXPECT_STREQ(element.GetAttribute("Looped"), "1");
    // The fade-in time was in the script but isn't written back, and "true" comes out as "1", so
    // saving doesn't reproduce the element it was read from.
    EXPECT_FALSE(element.HasAttribute("FadeInTime"));
    EXPECT_FALSE(file->SaveToXml(nullptr));
    EXPECT_FALSE(file->LoadFromXml(nullptr));
}

TEST_F(SampleFileTest, ClonesShareTheLoadedSoundOnlyWhenAsked) {
    auto file = FromScript(R"(FileName="a.wav" Volume="0.5" FadeInTime="1")", 3.0f);
    auto shared = file->Clone(true);
    // The low-level sound is duplicated rather than loaded again, so the clone is ready at once
    // and knows its length. The file's own values, such as volume and fade time, are copied as
    // well.
    EXPECT_EQ(Low(*file).Take(), (Calls{"Duplicate"}));
    EXPECT_TRUE(shared->GetLowSound()->IsLoaded());
    EXPECT_EQ(shared->GetDuration(), 3.0f);
    EXPECT_EQ(shared->GetVolume(), 0.5f);
    EXPECT_EQ(shared->GetFadeInTime(), 1.0f);
    auto fresh = file->Clone(false);
    // The plain clone gets a separate sound that still has to be loaded before use; just the
    // settings carry over.
    EXPECT_NE(fresh->GetLowSound(), file->GetLowSound());
    EXPECT_FALSE(fresh->GetLowSound()->IsLoaded());
    EXPECT_EQ(fresh->GetFileName(), "a.wav");
}

TEST_F(SampleFileTest, CollectsItsSoundAndName) {
    std::vector<std::shared_ptr<ISoundLow>> sounds;
    std::vector<std::string> names;
    CSampleFile unnamed;
    unnamed.CollectSounds(sounds);
    unnamed.CollectFileNames(names);
    // A file without a name adds nothing to either list, so callers don't receive an empty name.
    EXPECT_TRUE(sounds.empty() && names.empty());
    auto file = FromScript(R"(FileName="a.wav")");
    file->CollectSounds(sounds);
    file->CollectFileNames(names);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0], file->GetLowSound());
    EXPECT_EQ(names, (std::vector<std::string>{"a.wav"}));
}

// Names resolved against a game folder on disk.
TEST(SampleFileNameTest, PrefersTheCafFileWhereItExists) {
    Velto::Test::GameFolder folder;
    for (const char* name : {"Game/a.caf", "Game/a.wav", "Game/b.wav", "Game/c.cafe", "Game/d.caf", "Game/e"})
        folder.Put(name);
    std::shared_ptr<IFileSystem> files = Velto::Test::MakeFileSystem(Velto::Test::Roots("Game"));
    NullEngineCore core;
    core.fileSystem = files;
    ScopedEngineCore scope(&core);
    struct Case {
        const char* given;
        const char* resolved;
    };
    // The three characters after the dot are swapped for "caf", and the result is used if such a
    // file exists. That is why "c.wave" becomes "c.cafe", with its last letter kept. A name
    // without an extension, or without a matching file as with b.wav, stays as given, even if the
    // given file is missing too.
    const Case cases[] = {
        {"a.wav", "a.caf"}, {"b.wav", "b.wav"}, {"c.wave", "c.cafe"},
        {"d.ogg", "d.caf"}, {"e", "e"},         {"missing.wav", "missing.wav"},
    };
    for (const Case& c : cases) {
        CSampleFile file;
        file.SetFileName(c.given);
        EXPECT_EQ(file.GetFileName(), c.resolved) << c.given;
    }
}

} // namespace
} // namespace Velto
