// Locations: the sound and music volumes set on enter and restored on leave, the music
// chosen by conditions, the playlist changed while the game runs, the ambient sounds
// started, moved to their close-up values as close-ups open and close, and stopped; the
// ambient sounds' own start rules and their compatibility values; the class defaults.
// The managers are recording doubles (support/game_audio_doubles.h), except where the
// real sound manager's fade target matters.
#include "game/objects/location.h"

#include "audio/music/music_classes.h"
#include "audio/music/project_music_playlist.h"
#include "game/objects/ambient_sound.h"
#include "game/project/project.h"
#include "game/zoom/zoom_content.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/trigger.h"
#include "scene/zoom_peers.h"
#include "scripting/condition.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Holds as a test says.
class CLocationTestCondition : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Check() override { return holds; }
    bool holds = true;
};

VELTO_RTTI_CLASS(CLocationTestCondition, CCondition, "CTestLocationCondition", 0);

// The zoom scene as the location meets it: the two triggers it fires.
class CLocationTestZoomScene : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddTrigger(CreateVoidTriggerDef("OnShowFirst"));
        classInfo->AddTrigger(CreateVoidTriggerDef("OnHideLast"));
        return true;
    }
};

VELTO_RTTI_CLASS(CLocationTestZoomScene, CHierarchyObject, "CTestLocationZoomScene", 0);

class CDerivedLocation : public CLocation {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

VELTO_RTTI_CLASS(CDerivedLocation, CLocation, "CTestDerivedLocation", 0);

// One zoom scene and the content open now.
class OneZoomSceneList final : public IZoomSceneList {
public:
    OneZoomSceneList() { SetZoomSceneList(this); }
    ~OneZoomSceneList() override { SetZoomSceneList(nullptr); }
    OneZoomSceneList(const OneZoomSceneList&) = delete;
    OneZoomSceneList& operator=(const OneZoomSceneList&) = delete;

    std::shared_ptr<CHierarchyObject> FindZoomSceneByHierarchy(const CHierarchy* hierarchy, bool) override {
        const std::shared_ptr<CHierarchyObject> found = scene.lock();
        return found && found->GetOwningHierarchy() == hierarchy ? found : nullptr;
    }
    std::shared_ptr<CHierarchyObject> GetOpenZoomContent() override { return open.lock(); }

    std::weak_ptr<CHierarchyObject> scene;
    std::weak_ptr<CHierarchyObject> open;
};

class LocationTest : public GameKit {
protected:
    explicit LocationTest(HierarchyKind kind = HierarchyKind::Play) : GameKit(kind) {}

    void SetUp() override {
        RegisterMusicClasses();
        CLocationTestCondition::StaticClassInfo();
        CLocationTestZoomScene::StaticClassInfo();
        CDerivedLocation::StaticClassInfo();
        GameKit::SetUp();
        core.soundManager = sound;
        core.musicManager = music;
    }
    void TearDown() override {
        GameKit::TearDown();
        core.soundManager.reset();
        core.musicManager.reset();
    }

    std::shared_ptr<CLocationTestCondition> AddCondition(const std::shared_ptr<CHierarchyObject>& holder,
                                                         const std::string& group, bool holds) {
        std::shared_ptr<CHierarchyObject> parent = holder->FindChild(group);
        if (!parent)
            parent = Make<CHierarchyObject>(group, holder);
        auto condition = Make<CLocationTestCondition>(holds ? "holds" : "fails", parent);
        condition->holds = holds;
        return condition;
    }
    std::shared_ptr<CLocationPlaylist> AddEntry(const std::shared_ptr<CLocation>& location,
                                                const std::shared_ptr<CProject_MusicPlaylist>& playlist) {
        std::shared_ptr<CHierarchyObject> group = location->FindChild("Playlists");
        if (!group)
            group = Make<CHierarchyObject>("Playlists", location);
        auto entry = Make<CLocationPlaylist>("Entry", group);
        entry->playlist = playlist;
        return entry;
    }
    std::shared_ptr<CAmbientSound> AddAmbient(const std::shared_ptr<CLocation>& location, const std::string& name,
                                              const std::string& file) {
        auto ambient = Make<CAmbientSound>("Ambient Sounds_" + name, location);
        ambient->sound = file;
        return ambient;
    }
    std::shared_ptr<CProject_MusicPlaylist> Playlist(const std::string& name) {
        return Make<CProject_MusicPlaylist>(name);
    }

    std::shared_ptr<RecordingSoundManager> sound = std::make_shared<RecordingSoundManager>(log);
    std::shared_ptr<RecordingMusicManager> music = std::make_shared<RecordingMusicManager>(log);
};

TEST_F(LocationTest, VolumesAreSetOnEnterAndRestoredOnLeave) {
    const struct {
        const char* name;
        float ambientSoundsVolume;
        float musicVolume;
        GameKitLog enter;
        GameKitLog leave;
    } cases[] = {
        {"both set",
         0.5f,
         0.25f,
         {"sound volume 0.5 over 1", "music volume 0.25", "OnEnter"},
         {"sound volume 0.9 over 1", "music volume 0.6", "OnLeave", "end temporary playlist"}},
        {"0 keeps both, the leave still restores",
         0.0f,
         0.0f,
         {"OnEnter"},
         {"sound volume 0.9 over 1", "music volume 0.6", "OnLeave", "end temporary playlist"}},
        {"only the music",
         0.0f,
         0.75f,
         {"music volume 0.75", "OnEnter"},
         {"sound volume 0.9 over 1", "music volume 0.6", "OnLeave", "end temporary playlist"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        sound->level = 0.9f;
        music->multiplier = 0.6f;
        const auto location = Make<CLocation>(row.name);
        location->ambientSoundsVolume = row.ambientSoundsVolume;
        location->musicVolume = row.musicVolume;
        LogEvent(location, "OnEnter");
        LogEvent(location, "OnLeave");
        location->OnEnter();
        EXPECT_EQ(TakeLog(), row.enter);
        location->OnLeave();
        EXPECT_EQ(TakeLog(), row.leave);
    }
}

TEST_F(LocationTest, TheLeaveReturnsToTheRunningFadesTarget) {
    // The real manager answers the target of a running ramp.
    auto real = std::make_shared<CSoundManager>();
    core.soundManager = real;
    real->SetAmbientLevel(1.0f, 0.0f);
    real->SetAmbientLevel(0.3f, 2.0f);
    real->Update(0.5f);
    const auto location = Make<CLocation>("Hall");
    location->ambientSoundsVolume = 0.5f;
    location->OnEnter();
    EXPECT_FLOAT_EQ(location->GetSavedAmbientSoundsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(real->GetAmbientLevel(), 0.5f) << "fading to the location's volume";
    real->Update(1.0f);
    location->OnLeave();
    EXPECT_FLOAT_EQ(real->GetAmbientLevel(), 0.3f) << "fading back to the target read on enter";
    real->Update(1.0f);
    EXPECT_FLOAT_EQ(real->GetAmbientLevel(), 0.3f);
}

TEST_F(LocationTest, MusicIsChosenByConditions) {
    struct Entry {
        bool resolves;
        std::vector<bool> conditions;
        bool allMustBeTrue;
    };
    const struct {
        const char* name;
        bool ownPlaylist;
        std::vector<bool> ownConditions;
        bool ownAllMustBeTrue;
        std::vector<Entry> entries;
        GameKitLog expected;
    } cases[] = {
        {"own playlist with no condition wins",
         true,
         {},
         false,
         {{true, {}, true}},
         {"play playlist Own", "start playback"}},
        {"own playlist whose condition fails",
         true,
         {false},
         true,
         {{true, {}, true}},
         {"play playlist Entry 0", "start playback"}},
        {"own conditions pass on any one",
         true,
         {false, true},
         false,
         {{true, {}, true}},
         {"play playlist Own", "start playback"}},
        {"own conditions all must hold", true, {false, true}, true, {}, {}},
        {"the first passing entry only",
         false,
         {},
         false,
         {{true, {false}, true}, {true, {true}, true}, {true, {true}, true}},
         {"play playlist Entry 1", "start playback"}},
        {"an entry with no conditions passes",
         false,
         {},
         false,
         {{true, {}, true}},
         {"play playlist Entry 0", "start playback"}},
        {"an entry passing on any one condition",
         false,
         {},
         false,
         {{true, {false, true}, true}, {true, {false, true}, false}},
         {"play playlist Entry 1", "start playback"}},
        {"an entry whose playlist is gone",
         false,
         {},
         false,
         {{false, {}, true}},
         {"play playlist (none)", "start playback"}},
        {"nothing passes", false, {}, false, {{true, {false}, true}}, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto location = Make<CLocation>(row.name);
        if (row.ownPlaylist)
            location->locationPlaylist = Playlist("Own");
        location->allConditionsMustBeTrue = row.ownAllMustBeTrue;
        for (const bool holds : row.ownConditions)
            AddCondition(location, "Playlist Condition", holds);
        // Not a playlist entry: skipped.
        Make<CHierarchyObject>("Playlists_other", location);
        for (std::size_t i = 0; i < row.entries.size(); ++i) {
            const Entry& spec = row.entries[i];
            const auto entry = AddEntry(location, Playlist("Entry " + std::to_string(i)));
            if (!spec.resolves)
                hierarchy->DeleteObjectByGuid(entry->playlist.GetGuid());
            entry->SetAllConditionsRequired(spec.allMustBeTrue);
            for (const bool holds : spec.conditions)
                AddCondition(entry, "Conditions", holds);
        }
        location->ChooseMusic();
        EXPECT_EQ(TakeLog(), row.expected);
    }
}

TEST_F(LocationTest, PlaylistFlagsReachTheMusicManagerInOrder) {
    const auto location = Make<CLocation>("Hall");
    location->locationPlaylist = Playlist("Own");
    location->replaceImmediately = true;
    location->OnEnter();
    location->forceNewTrack = true;
    location->replaceImmediately = false;
    location->OnEnter();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play playlist Own replace", "start playback", "play playlist Own new track",
                                     "start playback"}));
    core.musicManager.reset();
    location->OnEnter();
    location->OnLeave();
    EXPECT_EQ(TakeLog(), (GameKitLog{"sound volume 1 over 1"})) << "no music call without a music manager";
}

TEST_F(LocationTest, ANewPlaylistPlaysAtOnceOnlyWhenForcedInTheCurrentScene) {
    const auto location = Make<CLocation>("Hall");
    const auto next = Playlist("Next");
    auto project = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
    ASSERT_TRUE(project);
    const struct {
        const char* name;
        bool forceNewTrack;
        bool ownedByProject;
        bool currentScene;
        GameKitLog expected;
    } cases[] = {
        {"not forced", false, true, true, {}},
        {"forced, another scene is current", true, true, false, {}},
        {"forced, owned by no project", true, false, true, {}},
        {"forced in the current scene", true, true, true, {"play playlist Next replace new track", "start playback"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        hierarchy->SetOwner(row.ownedByProject ? std::static_pointer_cast<CHierarchyObject>(project)
                                               : std::static_pointer_cast<CHierarchyObject>(owner));
        project->SetSceneHierarchy(row.currentScene ? hierarchy : nullptr);
        location->locationPlaylist = std::shared_ptr<CProject_MusicPlaylist>();
        location->SetLocationPlaylist(next, row.forceNewTrack, true);
        EXPECT_EQ(location->locationPlaylist.Lock(), next);
        EXPECT_EQ(TakeLog(), row.expected);
    }
    location->SetLocationPlaylist(nullptr, true, true);
    EXPECT_TRUE(location->locationPlaylist.IsNull()) << "an empty pointer empties it";
    EXPECT_TRUE(TakeLog().empty());
    location->OnEnter();
    EXPECT_TRUE(TakeLog().empty()) << "no playlist, no music";
    hierarchy->SetOwner(owner);
    project->SetSceneHierarchy(nullptr);
}

class LocationZoomTest : public LocationTest {
protected:
    void SetUp() override {
        LocationTest::SetUp();
        // The game library installs the real zoom-scene list; this test answers its look-ups.
        SetZoomSceneList(&zooms);
        location = Make<CLocation>("Hall");
        scene = Make<CLocationTestZoomScene>("Zoom scene");
        zooms.scene = scene;
        contentA = Make<CZoomContent>("Close-up A");
        contentB = Make<CZoomContent>("Close-up B");
        plain = AddAmbient(location, "hum", "hum.wav");
        plain->SetCompatibility(false);
        plain->zoomVolume = 0.2f;
        plain->zoomPan = 0.5f;
        bound = Make<CZoomAmbientSound>("Ambient Sounds_drip", location);
        bound->sound = "drip.snd";
        bound->SetCompatibility(false);
        bound->volume = 0.0f;
        bound->zoomVolume = 1.0f;
        bound->zoomContentRef = contentA;
    }
    void TearDown() override {
        location.reset();
        plain.reset();
        bound.reset();
        LocationTest::TearDown();
    }

    void Open(const std::shared_ptr<CHierarchyObject>& content) {
        zooms.open = content;
        scene->FireTrigger("OnShowFirst");
    }
    void CloseLast() {
        zooms.open.reset();
        scene->FireTrigger("OnHideLast");
    }

    OneZoomSceneList zooms;
    std::shared_ptr<CLocation> location;
    std::shared_ptr<CHierarchyObject> scene;
    std::shared_ptr<CZoomContent> contentA;
    std::shared_ptr<CZoomContent> contentB;
    std::shared_ptr<CAmbientSound> plain;
    std::shared_ptr<CZoomAmbientSound> bound;
};

TEST_F(LocationZoomTest, AmbientSoundsFollowTheCloseUps) {
    location->OnEnter();
    EXPECT_EQ(TakeLog(), (GameKitLog{"play file hum.wav", "hum.wav volume 1", "hum.wav pitch 1", "hum.wav pan 0"}))
        << "the zoom ambient sound is silent outside its close-up";
    Open(contentA);
    EXPECT_EQ(location->GetRememberedZoomContent(), contentA);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav fade volume 0.2 over 0.5", "hum.wav fade pan 0.5 over 0.5",
                                     "play script drip.snd", "drip.snd volume 1", "drip.snd pitch 1", "drip.snd pan 0",
                                     "drip.snd volume 0", "drip.snd fade volume 1 over 0.5"}));
    CloseLast();
    EXPECT_FALSE(location->GetRememberedZoomContent());
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav fade volume 1 over 0.5", "hum.wav fade pan 0 over 0.5", "drip.snd end"}));
    EXPECT_FALSE(bound->GetPlayingSound());
    Open(contentB);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav fade volume 0.2 over 0.5", "hum.wav fade pan 0.5 over 0.5"}))
        << "another close-up leaves the zoom ambient sound at its normal values";
    location->OnLeave();
    EXPECT_EQ(TakeLog(),
              (GameKitLog{"sound volume 1 over 1", "music volume 1", "hum.wav end", "end temporary playlist"}));
    Open(contentA);
    EXPECT_TRUE(TakeLog().empty()) << "unbound after the leave";
    EXPECT_EQ(location->GetRememberedZoomContent(), contentB) << "kept until the next zoom call";
}

TEST_F(LocationZoomTest, AZoomAmbientSoundWithNormalValuesKeepsThemForOtherCloseUps) {
    bound->volume = 0.7f;
    bound->pan = -0.25f;
    location->OnEnter();
    TakeLog();
    Open(contentB);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav fade volume 0.2 over 0.5", "hum.wav fade pan 0.5 over 0.5",
                                     "drip.snd fade volume 0.7 over 0.5", "drip.snd fade pan -0.25 over 0.5"}));
    CloseLast();
    Open(contentA);
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav fade volume 1 over 0.5", "hum.wav fade pan 0 over 0.5",
                                     "drip.snd fade volume 0.7 over 0.5", "drip.snd fade pan -0.25 over 0.5",
                                     "hum.wav fade volume 0.2 over 0.5", "hum.wav fade pan 0.5 over 0.5",
                                     "drip.snd fade volume 1 over 0.5", "drip.snd fade pan 0 over 0.5"}));
}

TEST_F(LocationZoomTest, AnEnterDuringAnOpenCloseUpStartsWithItsValues) {
    // Remembered from a close-up opened before the leave.
    location->OnEnter();
    Open(contentA);
    location->OnLeave();
    TakeLog();
    location->OnEnter();
    EXPECT_EQ(TakeLog(),
              (GameKitLog{"play file hum.wav", "hum.wav volume 0.2", "hum.wav pitch 1", "hum.wav pan 0.5",
                          "play script drip.snd", "drip.snd volume 1", "drip.snd pitch 1", "drip.snd pan 0"}));
}

TEST_F(LocationZoomTest, WithoutAZoomSceneOnlyExplicitCallsReachTheSounds) {
    zooms.scene.reset();
    location->OnEnter();
    TakeLog();
    Open(contentA);
    EXPECT_TRUE(TakeLog().empty());
    zooms.open = contentA;
    ASSERT_TRUE(location->FindFunction("ZoomOpened"));
    location->ZoomOpened();
    EXPECT_EQ(TakeLog().size(), 8u);
    location->StopAmbientSounds(true);
    hierarchy->Update(0.0f);
    std::vector<std::shared_ptr<CAmbientSound>> left;
    location->GetAmbientSounds(left);
    EXPECT_TRUE(left.empty()) << "destroy deletes the sound objects";
    EXPECT_EQ(TakeLog(), (GameKitLog{"hum.wav end", "drip.snd end"})) << "and their sounds end with them";
}

class AmbientSoundTest : public LocationTest {};

TEST_F(AmbientSoundTest, StartRules) {
    const struct {
        const char* name;
        const char* file;
        bool conditionHolds;
        bool alreadyPlaying;
        bool endedSound;
        bool switchPending;
        bool withManager;
        float volume;
        bool answer;
        GameKitLog expected;
    } cases[] = {
        {"a sound file",
         "hum.wav",
         true,
         false,
         false,
         false,
         true,
         1.0f,
         true,
         {"play file hum.wav", "hum.wav volume 1", "hum.wav pitch 1", "hum.wav pan 0"}},
        {"a sound script",
         "Hum.SND",
         true,
         false,
         false,
         false,
         true,
         0.5f,
         true,
         {"play script Hum.SND", "Hum.SND volume 0.5", "Hum.SND pitch 1", "Hum.SND pan 0"}},
        {"failing conditions", "hum.wav", false, false, false, false, true, 1.0f, false, {}},
        {"already playing: untouched", "hum.wav", true, true, false, false, true, 1.0f, true, {}},
        {"an ended sound starts again",
         "hum.wav",
         true,
         true,
         true,
         false,
         true,
         1.0f,
         true,
         {"play file hum.wav", "hum.wav volume 1", "hum.wav pitch 1", "hum.wav pan 0"}},
        {"a pending switch plays nothing", "hum.wav", true, false, false, true, true, 1.0f, true, {}},
        {"volume 0", "hum.wav", true, false, false, false, true, 0.0f, false, {}},
        {"a sound that does not play",
         "missing.wav",
         true,
         false,
         false,
         false,
         true,
         1.0f,
         false,
         {"play file missing.wav"}},
        {"an empty name", "", true, false, false, false, true, 1.0f, false, {}},
        {"no sound manager", "hum.wav", true, false, false, false, false, 1.0f, false, {}},
    };
    sound->missing = {"missing.wav"};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto ambient = Make<CAmbientSound>(row.name);
        ambient->sound = row.file;
        ambient->volume = row.volume;
        AddCondition(ambient, "Conditions", row.conditionHolds);
        if (row.alreadyPlaying) {
            ASSERT_TRUE(ambient->Start(nullptr));
            if (row.endedSound)
                sound->instances.back()->playing = false;
            TakeLog();
        }
        owner->switchPending = row.switchPending;
        core.soundManager = row.withManager ? sound : nullptr;
        EXPECT_EQ(ambient->Start(nullptr), row.answer);
        EXPECT_EQ(TakeLog(), row.expected);
        owner->switchPending = false;
        core.soundManager = sound;
    }
}

TEST_F(AmbientSoundTest, AZoomContentPicksTheZoomValues) {
    const auto ambient = Make<CAmbientSound>("Wind");
    ambient->volume = 0.8f;
    ambient->zoomVolume = 0.1f;
    ambient->pan = -1.0f;
    ambient->zoomPan = 1.0f;
    ambient->pitch = 1.5f;
    ambient->sound = "wind.wav";
    ambient->SetCompatibility(false);
    const auto content = Make<CHierarchyObject>("Close-up");
    EXPECT_TRUE(ambient->Start(content));
    EXPECT_EQ(TakeLog(),
              (GameKitLog{"play file wind.wav", "wind.wav volume 0.1", "wind.wav pitch 1.5", "wind.wav pan 1"}));
    ambient->Stop();
    EXPECT_TRUE(ambient->Start(nullptr));
    EXPECT_EQ(TakeLog(), (GameKitLog{"wind.wav end", "play file wind.wav", "wind.wav volume 0.8", "wind.wav pitch 1.5",
                                     "wind.wav pan -1"}));
}

TEST_F(AmbientSoundTest, StopEndsTheHeldSoundOnce) {
    const auto ambient = Make<CAmbientSound>("Wind");
    ambient->sound = "wind.wav";
    EXPECT_FALSE(ambient->Stop()) << "nothing held";
    ASSERT_TRUE(ambient->Start(nullptr));
    TakeLog();
    EXPECT_TRUE(ambient->Stop());
    EXPECT_FALSE(ambient->Stop());
    ambient->OnZoomChanged(nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"wind.wav end"})) << "a plain sound is not started by a zoom change";
    ASSERT_TRUE(ambient->Start(nullptr));
    TakeLog();
    ambient->Destroy();
    EXPECT_EQ(TakeLog(), (GameKitLog{"wind.wav end"})) << "destroying the object ends its sound";
}

TEST_F(AmbientSoundTest, CompatibilityCopiesTheNormalValuesOnLoad) {
    const auto fresh = Make<CAmbientSound>("Fresh");
    EXPECT_TRUE(fresh->IsCompatibility());
    EXPECT_TRUE(fresh->AreAllConditionsRequired());
    EXPECT_EQ(fresh->GetVolumeFor(nullptr), fresh->GetVolumeFor(fresh));
    EXPECT_EQ(fresh->GetPanFor(nullptr), fresh->GetPanFor(fresh));
    const struct {
        const char* name;
        bool compatibility;
        float zoomVolume;
        float zoomPan;
    } cases[] = {
        {"compatibility on", true, 0.4f, 0.3f},
        {"compatibility off", false, 0.1f, -0.5f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto ambient = Make<CAmbientSound>(row.name);
        ambient->SetCompatibility(row.compatibility);
        ambient->volume = 0.4f;
        ambient->zoomVolume = 0.1f;
        ambient->pan = 0.3f;
        ambient->zoomPan = -0.5f;
        ambient->OnLoaded();
        EXPECT_FLOAT_EQ(ambient->zoomVolume, row.zoomVolume);
        EXPECT_FLOAT_EQ(ambient->zoomPan, row.zoomPan);
    }
}

class AmbientSoundEditingTest : public GameKitByKind {};

TEST_P(AmbientSoundEditingTest, AnEditOfAVolumeOrPanClearsCompatibilityInTheEditorOnly) {
    for (const char* field : {"Volume", "Zoom volume", "Pan", "Zoom pan", "Pitch"}) {
        SCOPED_TRACE(field);
        const auto ambient = Make<CAmbientSound>(field);
        const std::shared_ptr<IProperty> property = ambient->FindProperty(field, "");
        ASSERT_TRUE(property);
        property->SetFloat(0.25f);
        const bool cleared = IsEditor() && std::string(field) != "Pitch";
        EXPECT_EQ(ambient->IsCompatibility(), !cleared);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AmbientSoundEditingTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

TEST_F(LocationTest, OnlyAPlainLocationStartsTransparentToInput) {
    const auto plain = Make<CLocation>("Plain");
    const auto derived = Make<CDerivedLocation>("Derived");
    ASSERT_TRUE(plain && derived);
    plain->ApplyDefaultProperties();
    derived->ApplyDefaultProperties();
    EXPECT_TRUE(plain->IsNoInput());
    EXPECT_FALSE(derived->IsNoInput());
    EXPECT_FALSE(Make<CLocation>("Untouched")->IsNoInput());
}

} // namespace
} // namespace Velto::Test
