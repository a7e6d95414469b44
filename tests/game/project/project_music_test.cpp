// The project's music: its songs and playlists as project nodes saved in the text project
// form and loaded back, and the project's update driving them and the music manager.
#include "audio/music/music_classes.h"
#include "audio/music/music_fixture.h"
#include "audio/music/music_manager.h"
#include "audio/music/project_music_playlist.h"
#include "audio/music/project_song.h"
#include "audio/music/project_song_link.h"
#include "core/random.h"
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "game/project/project_loader.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_system_fixture.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/project_dialog_doubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

// (song name, weight) in table order.
using SongTable = std::vector<std::pair<std::string, float>>;

// The playlist holds its songs weakly; an entry whose song no longer exists appears as "<gone>"
// instead of being skipped, so the positions stay comparable.
SongTable TableOf(const CProject_MusicPlaylist& playlist) {
    SongTable table;
    for (const auto& entry : playlist.GetSongTable()) {
        const auto song = entry.song.lock();
        table.emplace_back(song ? song->GetName() : "<gone>", entry.weight);
    }
    return table;
}

// Creates an object by its registered class name and answers it as T, or null if the created
// object is not a T.
template <class T>
std::shared_ptr<T> Make(CHierarchy& hierarchy, const std::string& name, const std::string& className,
                        const std::shared_ptr<CHierarchyObject>& parent) {
    return DynamicCast<T>(std::shared_ptr<CRttiClass>(hierarchy.NewObject(name, className, parent)));
}

// Sets a field through its reflected name and text form. A failed ASSERT leaves this helper but
// not the calling test, which goes on and reports further failures.
void Set(CRttiClass& object, const std::string& field, const std::string& text) {
    ASSERT_TRUE(object.GetClassTypeInfo()->FindField(field)->SetFromString(&object, text, 0)) << field;
}

class ProjectMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterMusicClasses();
        RegisterGameClasses();
        ASSERT_TRUE(InitAllTypes());
        // Putting a file there makes sure that the "Game" folder exists before the file system is
        // built over it.
        folder.Put("Game/placeholder.txt");
        std::shared_ptr<IFileSystem> files = MakeFileSystem(Roots("Game"));
        // The file system is made up front and the creator hands out that same one, here and for
        // as long as the core asks.
        creators.fileSystem.create = [files](const SServiceContext&) { return files; };
        creators.audioDevice.create = [this](const SServiceContext&) { return device; };
        SEngineStartupInfo startup;
        ASSERT_TRUE(core.CreateServices(startup, creators));
        CMusicManager::CreateInstance();
        // A fixed seed makes random choices, such as a delay between "Min Delay" and "Max Delay",
        // the same in every run.
        EngineSeedRand(3);
    }
    void TearDown() override {
        // Takes things down in the reverse order: the manager first, then the trees with their
        // songs and playlists, then the services, and last the global pointer to the core.
        CMusicManager::DestroyInstance();
        for (const auto& hierarchy : hierarchies)
            hierarchy->Clear();
        hierarchies.clear();
        core.ReleaseServices(creators);
        SetEngineCore(nullptr);
    }

    // A project with two playlists over three songs kept in a folder of their own.
    std::shared_ptr<CProject> BuildProject() {
        auto hierarchy = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
        // Every hierarchy a test uses goes into this list, which keeps it alive and lets TearDown
        // empty it.
        hierarchies.push_back(hierarchy);
        auto project = Make<CProject>(*hierarchy, "project", "CProject", nullptr);
        auto songs = hierarchy->NewObject("Songs", "CHierarchyObject", project);
        std::vector<std::shared_ptr<CProject_Song>> made;
        for (const char* name : {"Theme", "Forest", "Night"}) {
            made.push_back(Make<CProject_Song>(*hierarchy, name, "CProject_Song", songs));
            Set(*made.back(), "Filename", std::string("music/") + name + ".ogg");
        }
        // The fields set here and below are given distinct values, so that a value lost on the way
        // through the file can be noticed.
        Set(*made[1], "Volume", "0.5");
        Set(*made[2], "Min Delay", "1");
        Set(*made[2], "Max Delay", "3");
        auto playlists = hierarchy->NewObject("Playlists", "CHierarchyObject", project);
        auto main = Make<CProject_MusicPlaylist>(*hierarchy, "Main", "CProject_MusicPlaylist", playlists);
        Set(*main, "Playlist Name", "Main music");
        Set(*main, "Looped", "0");
        auto random = Make<CProject_MusicPlaylist>(*hierarchy, "Random", "CProject_MusicPlaylist", playlists);
        Set(*random, "Random", "1");
        Set(*random, "Fade In Time", "2");
        // The numbers are positions in made: 0 is "Theme", 1 is "Forest" and 2 is "Night".
        // "Random" therefore lists Night with 1, Theme with 3 and Forest with 0.5, in an order
        // that differs from that of the song folder.
        const std::vector<std::pair<std::shared_ptr<CProject_MusicPlaylist>, std::vector<std::pair<int, float>>>> links =
            {{main, {{0, 1.0f}, {1, 1.0f}}}, {random, {{2, 1.0f}, {0, 3.0f}, {1, 0.5f}}}};
        for (const auto& [playlist, entries] : links) {
            // The link names start again at "Link0" under each playlist, and the links are created
            // in table order.
            int index = 0;
            for (const auto& [song, weight] : entries) {
                auto link = Make<CProject_SongLink>(*hierarchy, "Link" + std::to_string(index++), "CProject_SongLink",
                                                    playlist);
                link->SetSong(made[static_cast<std::size_t>(song)]);
                link->SetWeight(weight);
            }
        }
        return project;
    }

    // Answers null if the "Playlists" folder or the node is missing, or if the node is of another
    // class.
    std::shared_ptr<CProject_MusicPlaylist> PlaylistOf(const CProject& project, const char* name) {
        const auto playlists = project.FindChild("Playlists");
        return playlists ? DynamicCast<CProject_MusicPlaylist>(std::shared_ptr<CRttiClass>(playlists->FindChild(name)))
                         : nullptr;
    }

    GameFolder folder;
    // Created with the fixture, so a test can set song durations on it and the core is given the
    // same device.
    std::shared_ptr<ClockedMusicDevice> device = std::make_shared<ClockedMusicDevice>();
    CKyve core{nullptr, false};
    SServiceCreators creators;
    std::vector<std::shared_ptr<CHierarchy>> hierarchies;
};

TEST_F(ProjectMusicTest, TheTextProjectKeepsThePlaylistsLinksAndWeights) {
    {
        // The built project stays alive in the list after this block, so the loaded one exists
        // beside it with nodes of the same names.
        auto project = BuildProject();
        auto hierarchy = std::static_pointer_cast<CHierarchy>(project->GetHierarchy());
        ASSERT_TRUE(hierarchy->SaveToXmlFile("music.kyveproject", "Game/"));
    }
    // The project file was written after the file system had been built, so the folder is read
    // again to make the file known.
    core.GetFileSystem()->Refresh(nullptr);
    CHierarchyFileLoads loads;
    auto loaded = LoadProject(core, loads, "music.kyveproject", false, false);
    ASSERT_TRUE(loaded);
    // The loaded tree was made by LoadProject and not by BuildProject, so it has to be added here
    // for TearDown to empty it.
    hierarchies.push_back(std::static_pointer_cast<CHierarchy>(loaded->GetHierarchy()));

    const auto main = PlaylistOf(*loaded, "Main");
    const auto random = PlaylistOf(*loaded, "Random");
    ASSERT_TRUE(main);
    ASSERT_TRUE(random);
    EXPECT_EQ(TableOf(*main), (SongTable{{"Theme", 1.0f}, {"Forest", 1.0f}}));
    // The weights 1, 3 and 0.5 have exact binary forms, so comparing the floats for equality holds
    // after the trip through text.
    EXPECT_EQ(TableOf(*random), (SongTable{{"Night", 1.0f}, {"Theme", 3.0f}, {"Forest", 0.5f}}));
    EXPECT_EQ(main->GetPlaylistName(), "Main music");
    EXPECT_FALSE(main->IsLooped());
    EXPECT_TRUE(random->IsRandom());
    EXPECT_FLOAT_EQ(random->GetFadeInTime(), 2.0f);
    EXPECT_EQ(main->GetCurrentIndex(), 0);

    const auto forest = DynamicCast<CProject_Song>(std::shared_ptr<CRttiClass>(loaded->FindChild("Songs")->FindChild("Forest")));
    ASSERT_TRUE(forest);
    EXPECT_EQ(forest->GetFileName(), "music/Forest.ogg");
    EXPECT_FLOAT_EQ(forest->GetVolume(), 0.5f);

    // The loaded nodes joined the manager: they play and reset through it.
    const auto music = CMusicManager::GetInstance();
    // Moves to the last of three songs, so that the 0 after the content change is a reset and not
    // the starting value.
    random->SetCurrentIndex(2);
    loaded->OnGameContentChanged(nullptr, nullptr);
    EXPECT_EQ(random->GetCurrentIndex(), 0);
    // "Main" is not random, so its songs come in table order: Theme now and Forest next. The next
    // song is compared as a pointer, which proves it is the loaded node and not its namesake in
    // the built project.
    music->PlayPlaylist(main, false, false);
    EXPECT_EQ(music->GetCurrentSong()->GetName(), "Theme");
    EXPECT_EQ(music->GetNextSong(), forest);
}

TEST_F(ProjectMusicTest, TheProjectUpdateRunsItsTreeAndTheManager) {
    auto project = BuildProject();
    const auto night = DynamicCast<CProject_Song>(std::shared_ptr<CRttiClass>(project->FindChild("Songs")->FindChild("Night")));
    ASSERT_TRUE(night);
    ASSERT_TRUE(night->Play(false, 0.0f, 5.0f, 0.0f));
    // The drawn delay is read and not assumed, so the check holds for whatever value the range
    // from 1 to 3 gave.
    const float waiting = night->GetDelayRemaining();
    const auto music = CMusicManager::GetInstance();
    music->ExtendPendingWait(3.0f);
    // One update of a second has to reach both sides: the song's delay drops by 1 through the
    // tree, and the manager's wait goes from 3 to 2.
    project->Update(1.0);
    EXPECT_FLOAT_EQ(night->GetDelayRemaining(), waiting - 1.0f);
    EXPECT_FLOAT_EQ(music->GetPendingWait(), 2.0f);
}

TEST_F(ProjectMusicTest, ASyncedPlaylistPausesWhileTheProjectShowsADialog) {
    // The songs get a length of a minute, far more than the four frames of 0.1 seconds, so the
    // song does not end during the test.
    device->durations = {{"music/Theme.ogg", 60.0f}, {"music/Forest.ogg", 60.0f}};
    auto project = BuildProject();
    // These nodes were built in code and not read from a file, so the call a load would make is
    // made by hand.
    for (const char* name : {"Theme", "Forest", "Night"})
        project->FindChild("Songs")->FindChild(name)->OnLoaded();
    const auto main = PlaylistOf(*project, "Main");
    Set(*main, "Sync with Cutscene", "1");
    // Without a fade or a delay the song plays at once, and the first frame can already expect a
    // playing stream.
    Set(*main, "Fade In Time", "0");
    Set(*main, "Delay Time", "0");
    // Called after the fields are set, so that the playlist takes up the new values.
    main->OnLoaded();
    const auto music = CMusicManager::GetInstance();
    music->PlayPlaylist(main, false, false);
    music->PlayNext();
    const auto theme = music->GetCurrentSong();
    ASSERT_TRUE(theme && theme->GetStream());
    // The stream is kept, so all four frames look at the same one and a restart on a new stream
    // would not pass for a resume.
    const auto stream = theme->GetStream();
    struct Frame {
        bool dialog;
        bool plays;
    };
    // A dialog that pauses the game, opened over a scene of a game content.
    const auto content = project->GetOwningHierarchy()->NewObject("Game", "CProject_GameContent", project);
    project->SetCurrentNode(project->GetOwningHierarchy()->NewObject("Place", "CProject_Location", content));
    auto scene = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
    hierarchies.push_back(scene);
    // Makes the project the owner of the scene's hierarchy before it becomes the shown scene, so
    // that the dialog opened in it belongs to this project.
    scene->SetOwner(project);
    project->SetSceneHierarchy(scene);
    const auto dialog = DynamicCast<CLoggingDialog>(scene->NewObject("Pause", "CTestDialog", scene->GetRoot()));
    ASSERT_TRUE(dialog);
    dialog->pausesGame = true;
    // The frames go from no dialog to an open one, keep it open for a second frame and close it
    // again. The stream has to pause, stay paused without being toggled back, and then resume.
    for (const Frame& frame : {Frame{false, true}, Frame{true, false}, Frame{true, false}, Frame{false, true}}) {
        if (frame.dialog)
            scene->OpenDialog(dialog, 0.0f);
        else
            scene->RemoveOpenDialog(dialog);
        project->Update(0.1);
        EXPECT_EQ(stream->IsPlaying(), frame.plays) << frame.dialog;
        // Paused is checked apart from playing, since a stopped stream would not be playing
        // either.
        EXPECT_EQ(stream->IsPaused(), !frame.plays) << frame.dialog;
    }
}

} // namespace
} // namespace Velto::Test
