// The two movie panels over a logging image: the music given up and given back around a
// soundtrack, the track scenario on the soundtrack's clock or its own, the music clock
// handed to a CMoviePanel's movie, the 4:3 fit on wide screens and activation with
// visibility.
#include "movie_sound_fixture.h"

#include "audio/music/av_sync_timer.h"
#include "io/load_info.h"
#include "scene/key.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "support/scene_owner_double.h"
#include "widgets/av_sync_timer2.h"
#include "widgets/movie_panel.h"
#include "widgets/movie_panel2.h"

namespace Velto::Test {
namespace {

// A load description whose device entry says whether to keep movies 4:3.
class ClampLoadInfo final : public ILoadInfo {
public:
    // The loaders refuse everything, because a test sets the answers straight through the two
    // public flags and never loads a description. What a panel sees is IsLoaded and IsClamp43V.
    bool ReadBinary(IStreamReader&) override { return false; }
    bool ReadXml(const IXMLNode&) override { return false; }
    bool FillFromBuildSettings(const IBuildSettingsSource*, const std::string&, const std::string&) override {
        return false;
    }
    bool IsLoaded() const override { return loaded; }
    const LanguageTable& GetLanguages() const override { return languages_; }
    const TextList& GetPackages() const override { return list_; }
    const TextList& GetLocalizedPackages() const override { return list_; }
    const TextList& GetAtlases() const override { return list_; }
    const TextList& GetTextFiles() const override { return list_; }
    const TextList& GetListMember() const override { return list_; }
    const std::string& GetFontDescription() const override { return text_; }
    float GetZoomFactor(int) const override { return 1.0f; }
    const std::string& GetVideoExtension() const override { return text_; }
    int GetAtlasFormat() const override { return 0; }
    float GetFontSizeFactor() const override { return 1.0f; }
    bool IsHD() const override { return false; }
    bool IsClamp43V() const override { return clamp; }

    // Both start true, so a 4:3 fit applies unless a case clears one. They stay public and
    // changeable because one instance sits in core.loadInfo while the cases run.
    bool loaded = true;
    bool clamp = true;

private:
    // The getters hand out references, so these empty values have to be members that live as long
    // as the object; a local returned in their place would dangle.
    LanguageTable languages_;
    TextList list_;
    std::string text_;
};

// Builds movie panels and their scenarios over the recording sound device. No real audio or video
// runs, so a test sets a voice's position by hand and moves the movie with Update.
class MoviePanelsTest : public MovieSoundFixture {
protected:
    // The base goes first because it puts the sound and music managers into core, where a panel's
    // Play needs them.
    void SetUp() override {
        MovieSoundFixture::SetUp();
        // 10 s of movie at 25 frames a second.
        renderer->textures["clip.webm"] = {320.0f, 240.0f, 250, 0.04f};
    }

    // An empty soundtrack name leaves the field untouched instead of writing an empty string. The
    // tests pass "" for CMoviePanel, since a failed write of "Soundtrack" would fail the
    // expectation here.
    template <class Panel>
    std::shared_ptr<Panel> MakeMovie(const std::string& soundtrack = "Soundtrack.snd") {
        auto panel = Make<Panel>("Movie");
        panel->SetWidth(320.0f);
        panel->SetHeight(240.0f);
        panel->SetTexture("clip.webm");
        if (!soundtrack.empty()) {
            EXPECT_TRUE(SetField(*panel, "Soundtrack", soundtrack));
        }
        return panel;
    }

    // A scenario 5 s long (one fire key at 5 s) named as the panel's fire track scenario.
    std::shared_ptr<CScenario> AttachScenario(CPanel& panel) {
        // Each object is the parent of the next: scenario, then track, then key. The scenario has
        // no parent of its own, so it is not a child of the panel that refers to it.
        auto scenario = DynamicCast<CScenario>(hierarchy->NewObject("Track Scenario", "CScenario", nullptr));
        auto track = DynamicCast<CTrack>(hierarchy->NewObject("Fire", "CFireActionsTrack", scenario));
        auto key = DynamicCast<CKey>(hierarchy->NewObject("Key", "CKeyFireAction", track));
        EXPECT_TRUE(scenario && track && key);
        // The only key decides the length: at 5 s it gives GetDuration() of 5, the limit the clock
        // tests run into.
        key->SetTimeOffset(5.0f);
        const auto field = panel.GetClassTypeInfo()->FindField("Fire Track Scenario");
        EXPECT_TRUE(field);
        // SetValue takes the address of a value, so the local must have the smart pointer type the
        // field holds, not the shared_ptr returned to the test.
        reference_ptr<CScenario> reference(scenario);
        field->SetValue(&panel, &reference, 0);
        return scenario;
    }

    std::shared_ptr<CSoundInstance> Playing() {
        const auto& playing = sounds->GetPlaying();
        return playing.empty() ? nullptr : playing.front();
    }
};

// The fade is the soundtrack's remaining time, capped at 2.010 s. With duration 10 and position
// 9.5, 0.5 s is left and the fade is 0.500; with 40 and 10, 30 s is left and the cap applies.
TEST_F(MoviePanelsTest, ASoundtrackStopsTheMusicAndItsEndGivesTheMusicBackOverWhatWasLeft) {
    struct Case {
        const char* name;
        float duration;
        float position;
        const char* fade;
    };
    const Case cases[] = {
        {"0.5 s left", 10.0f, 9.5f, "SetFadeInTime 0.500"},
        {"1 s left", 10.0f, 9.0f, "SetFadeInTime 1.000"},
        {"10 s left", 10.0f, 0.0f, "SetFadeInTime 2.010"},
        {"30 s left", 40.0f, 10.0f, "SetFadeInTime 2.010"},
    };
    for (const Case& each : cases) {
        const auto panel = MakeMovie<CMoviePanel2>();
        panel->Play();
        // Take also empties the log, so the check after Stop sees only what Stop asked for.
        EXPECT_EQ(music->Take(), std::vector<std::string>{"StopSong"}) << each.name;
        // Held by the test through Stop: the panel gives up its own reference there, while voice
        // below is a raw pointer that is still read afterwards.
        const std::shared_ptr<CSoundInstance> sound = panel->GetSoundtrackSound();
        ASSERT_TRUE(sound) << each.name;
        ASSERT_TRUE(panel->GetSyncTimer()) << each.name;
        RecordingSoundLow* voice = VoiceOf(sound);
        ASSERT_TRUE(voice) << each.name;
        // Nothing moves the recording voice, so its state is written by hand before Stop reads it.
        // It must count as playing, or the time left would not shorten the fade.
        voice->duration = each.duration;
        voice->position = each.position;
        voice->playing = true;

        panel->Stop();
        // The order matters as much as the calls: the fade has to be set before PlayNext for the
        // next song to start with it.
        EXPECT_EQ(music->Take(), (std::vector<std::string>{each.fade, "PlayNext"})) << each.name;
        EXPECT_FALSE(voice->playing) << each.name << ": the soundtrack stops at once";
        EXPECT_EQ(sounds->GetPlayingCount(), 0) << each.name;
        EXPECT_FALSE(panel->GetSyncTimer()) << each.name;
        EXPECT_FALSE(panel->GetSoundtrackSound()) << each.name;
        EXPECT_FALSE(panel->IsPlaying()) << each.name;
        // "SetFadeInTime " is 14 characters long, so substr(14) leaves the number, such as 0.500.
        // This reads the value the real manager kept, and the slack covers the rounding to three
        // decimals in the log.
        EXPECT_GE(music->GetFadeInTime(), std::stof(std::string(each.fade).substr(14)) - 1e-4f) << each.name;
        panel->Destroy();
    }
}

TEST_F(MoviePanelsTest, TheMovieEndingStopsTheSoundtrackToo) {
    // Three frames of 0.04 s end after 0.12 s, within the five updates below.
    renderer->textures["short.webm"] = {320.0f, 240.0f, 3, 0.04f};
    const auto panel = MakeMovie<CMoviePanel2>();
    panel->SetTexture("short.webm");
    Watch(panel);
    panel->Play();
    // Both logs are emptied after Play, so that what follows comes from the movie's end alone.
    music->Take();
    TakeEvents();
    // The bound of five passes makes a movie that never ends fail the checks instead of hanging
    // the suite.
    for (int frame = 0; frame < 5 && panel->IsPlaying(); ++frame)
        panel->Update(0.04f);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"OnEnd", "OnStop"}));
    EXPECT_EQ(music->Take(), (std::vector<std::string>{"SetFadeInTime 2.010", "PlayNext"}))
        << "a voice that no longer plays leaves the full fade";
    EXPECT_EQ(sounds->GetPlayingCount(), 0);
}

TEST_F(MoviePanelsTest, WithoutSyncTheScenarioRunsOnItsOwnClock) {
    struct Case {
        const char* name;
        bool avSync;
        std::string soundtrack;
        bool disableMusic;
        bool noDevice;
    };
    const Case cases[] = {
        {"AV Sync off", false, "Soundtrack.snd", false, false},
        {"an empty soundtrack", true, "", false, false},
        {"disabled music", true, "Soundtrack.snd", true, false},
        {"no audio device", true, "Soundtrack.snd", false, true},
        {"an unsafe soundtrack name", true, "../outside.snd", false, false},
        {"a soundtrack that is not there", true, "Missing.snd", false, false},
    };
    for (const Case& each : cases) {
        // A new manager for each case, because Disable would otherwise carry over into the cases
        // after it. The panel reaches it through core, so both pointers have to change.
        music = std::make_shared<LoggingMusicManager>();
        core.musicManager = music;
        if (each.disableMusic)
            music->Disable();
        // Assigned in every case, which also puts the device back after the case that runs without
        // one.
        core.audio = each.noDevice ? nullptr : std::shared_ptr<IAudioDevice>(device);
        const auto panel = MakeMovie<CMoviePanel2>(each.soundtrack);
        // Set before Play, which is where the panel chooses between the soundtrack's clock and the
        // scenario's own.
        SetField(*panel, "AV Sync", each.avSync);
        const auto scenario = AttachScenario(*panel);
        panel->Play();
        EXPECT_TRUE(panel->IsPlaying()) << each.name;
        EXPECT_FALSE(panel->GetSyncTimer()) << each.name;
        EXPECT_EQ(sounds->GetPlayingCount(), 0) << each.name;
        EXPECT_TRUE(scenario->IsPlaying()) << each.name << ": the scenario plays on its own";
        // The first four cases rule the soundtrack out beforehand, so the music is left alone. An
        // unsafe or absent file is found out only after the music was told to stop, so those two
        // log StopSong although nothing plays.
        const bool soundtrackTried = each.avSync && !each.soundtrack.empty() && !each.disableMusic && !each.noDevice;
        EXPECT_EQ(music->Take(), soundtrackTried ? std::vector<std::string>{"StopSong"} : std::vector<std::string>{})
            << each.name;
        // With no timer to seek it, the scenario moves by its own updates: 0.5 s in gives 0.5 s on
        // its clock.
        scenario->Update(0.5f);
        EXPECT_NEAR(scenario->GetTime(), 0.5f, 1e-4f) << each.name;
        panel->Stop();
        EXPECT_FALSE(scenario->IsPlaying()) << each.name << ": stopped with the movie";
        panel->Destroy();
        scenario->Destroy();
    }
}

TEST_F(MoviePanelsTest, WithASoundtrackTheScenarioFollowsTheSoundtracksClockEachFrame) {
    const auto panel = MakeMovie<CMoviePanel2>();
    // The offset is added to the soundtrack's position, and a negative sum is held at 0: position
    // 0.25 gives 0, 1.0 gives 0.5 and 4.5 gives 4.0.
    SetField(*panel, "Time Offset", -0.5f);
    const auto scenario = AttachScenario(*panel);
    panel->Play();
    EXPECT_FALSE(scenario->IsPlaying()) << "the timer drives it, not its own clock";
    RecordingSoundLow* voice = VoiceOf(panel->GetSoundtrackSound());
    ASSERT_TRUE(voice);
    voice->duration = 10.0f;
    voice->playing = true;
    for (const float position : {0.25f, 1.0f, 3.0f, 4.5f}) {
        voice->position = position;
        // The step of 0.04 s does not show up in the scenario's time, which depends only on the
        // voice's position.
        panel->Update(0.04f);
        EXPECT_NEAR(scenario->GetTime(), std::max(position - 0.5f, 0.0f), 1e-4f) << position;
    }
    // Past the scenario's end it rests there.
    voice->position = 7.0f;
    panel->Update(0.04f);
    // 7.0 - 0.5 is 6.5, beyond the last key at 5 s, so the time is held at 5. The second position
    // shows that it stays there and does not start over.
    EXPECT_NEAR(scenario->GetTime(), 5.0f, 1e-4f);
    voice->position = 8.0f;
    panel->Update(0.04f);
    EXPECT_NEAR(scenario->GetTime(), 5.0f, 1e-4f);
    panel->Stop();
}

TEST_F(MoviePanelsTest, TheMobilePlatformStopsTheMusicAtOnce) {
    // Set before Play, since the platform decides there between StopSongNow and the StopSong of
    // the other tests.
    core.platformIndex = 2;
    const auto panel = MakeMovie<CMoviePanel2>();
    panel->Play();
    EXPECT_EQ(music->Take(), std::vector<std::string>{"StopSongNow"});
    // Playing already: nothing again.
    panel->Play();
    EXPECT_EQ(music->Take(), std::vector<std::string>{});
    // A second Play must not start a second copy of the soundtrack over the first.
    EXPECT_EQ(sounds->GetPlayingCount(), 1);
    panel->Stop();
}

TEST_F(MoviePanelsTest, TheMusicPanelHandsTheMusicClockToTheMovieAndSeeksItsScenario) {
    const auto panel = MakeMovie<CMoviePanel>("");
    const auto scenario = AttachScenario(*panel);
    panel->Play();
    std::shared_ptr<IAVSyncTimer> timer = panel->GetSyncTimer();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(dynamic_cast<CAVSyncTimer*>(timer.get()));
    EXPECT_EQ(ImageOf(*panel)->timeSource, timer) << "the movie element owns the clock";
    // The test's own reference has to go, or the clock would outlive the element's and the later
    // check that GetSyncTimer is empty would fail.
    timer.reset();
    EXPECT_NEAR(scenario->GetDuration(), 5.0f, 1e-4f);
    // A synced scenario is not started; the panel sets its time on each Update.
    EXPECT_FALSE(scenario->IsPlaying());
    // No song plays: the music clock reads 0, and the scenario is held there.
    panel->Update(0.04f);
    EXPECT_NEAR(scenario->GetTime(), 0.0f, 1e-4f);
    // The element gone, the panel's hold on the clock goes with it.
    ImageOf(*panel)->timeSource.reset();
    EXPECT_FALSE(panel->GetSyncTimer());
    panel->Stop();

    // Without sync no clock is handed over.
    const auto plain = MakeMovie<CMoviePanel>("");
    // Two separate reasons for no clock: here the field is off with a device present, and below
    // the field keeps its default but there is no device.
    SetField(*plain, "AV Sync", false);
    plain->Play();
    EXPECT_FALSE(ImageOf(*plain)->timeSource);
    core.audio = nullptr;
    const auto silent = MakeMovie<CMoviePanel>("");
    silent->Play();
    EXPECT_FALSE(ImageOf(*silent)->timeSource);
}

// The width kept is the 4:3 share of the native width, scaled to the panel. At 1280 x 768, 768 * 4
// / 3 = 1024 is 0.8 of 1280, so the image gets 0.8 * 1366 = 1092.8 and is centred at (1366 -
// 1092.8) / 2 = 136.6. At 1024 x 768 the share is 1 and nothing changes.
TEST_F(MoviePanelsTest, AFullscreenMovieKeepsFourByThreeOnAWideNativeResolution) {
    const auto owner = MakeSceneOwner();
    owner->Own(*hierarchy);
    auto loadInfo = std::make_shared<ClampLoadInfo>();
    core.loadInfo = loadInfo;
    struct Case {
        const char* name;
        vec2 native;
        bool fullscreen;
        bool clamp;
        bool loaded;
        float width;
        float x;
    };
    const Case cases[] = {
        {"1366 x 768 clamped", {1366.0f, 768.0f}, true, true, true, 1024.0f, 171.0f},
        {"1280 x 768 clamped", {1280.0f, 768.0f}, true, true, true, 1092.8f, 136.6f},
        {"1024 x 768 clamped", {1024.0f, 768.0f}, true, true, true, 1366.0f, 0.0f},
        {"no flag", {1366.0f, 768.0f}, false, true, true, 1366.0f, 0.0f},
        {"device without clamp43v", {1366.0f, 768.0f}, true, false, true, 1366.0f, 0.0f},
        {"no valid load description", {1366.0f, 768.0f}, true, true, false, 1366.0f, 0.0f},
    };
    for (const Case& each : cases) {
        // The resolution and flags must be in place before the panel is made, because its setters
        // already fit the image and the first pass checks that result.
        owner->native = each.native;
        loadInfo->clamp = each.clamp;
        loadInfo->loaded = each.loaded;
        const auto panel = Make<CMoviePanel2>("Fullscreen");
        SetField(*panel, "Fullscreen movie", each.fullscreen);
        panel->SetWidth(1366.0f);
        panel->SetHeight(768.0f);
        panel->SetTexture("clip.webm");
        LoggingImage* image = ImageOf(*panel);
        ASSERT_TRUE(image) << each.name;
        // As the panel's own notifications left it, and again when asked.
        for (int pass = 0; pass < 2; ++pass) {
            // The second pass guards against fitting an already fitted image: 1024 has to stay
            // 1024 and not shrink again.
            EXPECT_NEAR(image->width, each.width, 0.01f) << each.name;
            EXPECT_NEAR(image->height, 768.0f, 0.01f) << each.name;
            EXPECT_NEAR(image->matrix(3, 0), each.x, 0.01f) << each.name;
            EXPECT_NEAR(image->matrix(3, 1), 0.0f, 0.01f) << each.name;
            panel->ApplySizeToImage();
        }
        panel->Destroy();
    }
}

TEST_F(MoviePanelsTest, ActivationFollowsVisibilityOnlyWhileTheHierarchyIsActive) {
    for (const bool second : {false, true}) {
        // Held as the base class so that both panel types go through the same steps.
        std::shared_ptr<CPanel> panel;
        if (second)
            panel = MakeMovie<CMoviePanel2>();
        else
            panel = MakeMovie<CMoviePanel>("");
        LoggingImage* image = ImageOf(*panel);
        ASSERT_TRUE(image);
        panel->SetVisible(false);
        panel->OnActivate();
        EXPECT_FALSE(image->active) << second << ": a hidden movie is not activated";
        panel->SetVisible(true);
        EXPECT_FALSE(image->active) << second << ": the hierarchy is not active";
        hierarchy->Activate();
        // Hidden first, so that the next call is a real change from hidden to visible under an
        // active hierarchy.
        panel->SetVisible(false);
        EXPECT_FALSE(image->active) << second;
        panel->SetVisible(true);
        EXPECT_TRUE(image->active) << second;
        panel->SetVisible(false);
        EXPECT_FALSE(image->active) << second;
        // This also leaves the hierarchy inactive for the second panel, whose first checks depend
        // on it.
        hierarchy->Deactivate();
        // Cleared by hand, so the next check shows what SetVisible does whether or not Deactivate
        // touched the image.
        image->active = false;
        panel->SetVisible(true);
        EXPECT_FALSE(image->active) << second << ": inactive again";
        // A direct OnActivate works on a visible panel even though the hierarchy is inactive; only
        // the visibility route asks about the hierarchy.
        panel->OnActivate();
        EXPECT_TRUE(image->active) << second;
        panel->Destroy();
    }
}

// Fields are looked up by these exact strings, here and in the other tests, so a renamed field
// breaks every lookup that uses the old name.
TEST_F(MoviePanelsTest, TheRegisteredSurfaceOfBothPanels) {
    struct Case {
        const char* className;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"CMoviePanel", {"AV Sync", "Time Offset", "Fire Track Scenario"}},
        {"CMoviePanel2", {"AV Sync", "Time Offset", "Fullscreen movie", "Fire Track Scenario", "Soundtrack"}},
        {"CLipsync", {"Alpha Blend Mode", "Auto Hide If Inactive", "Character File"}},
    };
    for (const Case& each : cases) {
        const auto object = hierarchy->NewObject("Object", each.className, nullptr);
        ASSERT_TRUE(object) << each.className;
        for (const std::string& name : each.fields)
            EXPECT_TRUE(object->GetClassTypeInfo()->FindField(name)) << each.className << " " << name;
    }
    const auto panel = MakeMovie<CMoviePanel2>("");
    const auto field = panel->GetClassTypeInfo()->FindField("AV Sync");
    ASSERT_TRUE(field);
    // The field's address is read as a bool without a conversion, so this holds only while the
    // member is a plain bool. Nothing has written the field on this panel, so the value is the
    // default.
    EXPECT_TRUE(*static_cast<const bool*>(field->GetValueAddress(panel.get()))) << "AV Sync is on by default";
}

} // namespace
} // namespace Velto::Test
