// The game-flow actions over a real project, profile manager and music manager, with test
// dialogs that fire the dialogs' events: the play button's dialog flow and loading screens
// for projects with and without the collector's-edition part, saved games on real package
// files, the difficulty, progress, bonus-chapter notice, fast-forward, achievement and extras
// actions, and the saved form of every class.
#include "game/achievements/basic_achievement.h"
#include "audio/music/music_fixture.h"
#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/profiles/profile.h"
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "io/file_system.h"
#include "io/file_system_fixture.h"
#include "io/memory_stream_reader.h"
#include "io/package_creator.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def.h"
#include "reflection/trigger.h"
#include "scripting/condition.h"
#include "scripting/copy_out_actions.h"
#include "scripting/game_flow_actions.h"
#include "scripting/targets/dialogs.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"
#include "support/profile_doubles.h"
#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/dialogs/bonus_chapter_unlocked_dialog.h"
#include "game/dialogs/play_game_difficulty_dialog.h"
#include "support/project_dialog_doubles.h"
#include "support/test_support.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Logs each loading screen asked for, and whether the music still played then.
class CTestPlayProject : public CProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds no members, so every property used on the test project, such as is_ce, is one it
    // inherits from CProject.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The log line is written before the base class runs, so it records the music state at the
    // moment the action asked for the screen. An action that asked first and stopped the music
    // afterwards would log "(music playing)".
    void RequestPlay(const std::shared_ptr<CHierarchyObject>& node) override {
        const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
        StandInLog().push_back("play " + NameOf(node) +
                               (music && music->IsPlaying() ? " (music playing)" : " (music stopped)"));
        CProject::RequestPlay(node);
    }
};

// The play button's dialogs, logging their showing and closing: the test fires their events.
class CTestContentDialog : public CLoggingDialogOf<CPlayGameContentDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CTestDifficultyDialog : public CLoggingDialogOf<CPlayGameDifficultyDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The game's notice, logging its showing.
class CTestBonusChapterDialog : public CLoggingDialogOf<CBonusChapterUnlockedDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The quoted name is what NewObject is given to build the class. The base named here is the game
// class and not the logging template, so code that looks for a CProject or a game dialog by type
// finds the test object.
VELTO_RTTI_CLASS(CTestPlayProject, CProject, "CTestPlayProject", 0);
VELTO_RTTI_CLASS(CTestContentDialog, CPlayGameContentDialog, "CTestPlayGameContentDialog", 0);
VELTO_RTTI_CLASS(CTestDifficultyDialog, CPlayGameDifficultyDialog, "CTestPlayGameDifficultyDialog", 0);
VELTO_RTTI_CLASS(CTestBonusChapterDialog, CBonusChapterUnlockedDialog, "CTestBonusChapterUnlockedDialog", 0);

// Connections of every event of the object.
int ConnectionCount(const CRttiClass& object) {
    // Walks the object's linked list of triggers and adds up their connections. Zero therefore
    // means that nothing listens to the object at all, not just that one chosen event is free.
    int count = 0;
    for (std::shared_ptr<CTrigger> trigger = object.GetFirstTrigger(); trigger; trigger = trigger->GetNext())
        count += trigger->GetConnectionCount();
    return count;
}

// A project tree with the four loading screens, the main game and the collector's-edition
// contents and a dialog hierarchy holding the play button's dialogs; a scene hierarchy
// owned by the project holds the actions. Music plays when a test starts.
class GameFlowActionsTest : public GameKit {
protected:
    void SetUp() override {
        RegisterMusicClasses();
        // Asks for the type info of the test classes before any NewObject names them, and stops
        // the set-up here if one is absent rather than at a null object later.
        for (const auto& classInfo :
             {CTestPlayProject::StaticClassInfo(), CTestContentDialog::StaticClassInfo(),
              CTestDifficultyDialog::StaticClassInfo(), CTestBonusChapterDialog::StaticClassInfo()})
            ASSERT_TRUE(classInfo);
        // The audio device is in place before the base set-up runs, and TearDown takes it away
        // only after the base tear-down, so it is present for the whole life of the kit.
        core.audio = device;
        GameKit::SetUp();
        StandInLog().clear();
        // Profiles live in a temporary folder. PutSave writes into the folder the manager reports,
        // so the saves land where the manager has been told to work.
        manager->SetProfileFolder(profileDir.Path().string());
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
        core.profiles = manager;
        // The music manager is a singleton. The fixture and core each keep a reference, and
        // TearDown drops both before it destroys the instance.
        CMusicManager::CreateInstance();
        music = CMusicManager::GetInstance();
        core.musicManager = music;
        // The key must match the Filename given to the song below, since the device knows the
        // length of a track by its file name.
        device->durations["theme.ogg"] = 600.0f;

        projectTree = CreateHierarchy(false, false);
        // The name "project" is the first part of every path that Node builds.
        project = DynamicCast<CTestPlayProject>(projectTree->NewObject("project", "CTestPlayProject", nullptr));
        ASSERT_TRUE(project);
        // These names are looked up again by NewScene and appear in the expected "play ..." lines,
        // so a change here has to be made in all three places.
        for (const char* name : {"New SE", "New CE", "From SE", "From CE"})
            ASSERT_TRUE(projectTree->NewObject(name, "CProject_CutSceneWorkingThread", project)) << name;
        // The content type picks the profile's progress counter: the progress test reads counter 0
        // for "Main game" and counter 1 for "Bonus".
        for (const auto& [name, type] : {std::pair{"Main game", "0"}, std::pair{"Bonus", "1"}}) {
            const auto content = projectTree->NewObject(name, "CProject_GameContent", project);
            ASSERT_TRUE(content && content->FindProperty("Content Type", "")->SetText(type)) << name;
        }
        song = projectTree->NewObject("Theme", "CProject_Song", project);
        ASSERT_TRUE(song && song->FindProperty("Filename", "")->SetText("theme.ogg"));
        // OnLoaded is called by hand because these objects are built in code and not read from a
        // file. The song comes first, then the playlist once its link points at that song.
        song->OnLoaded();
        playlist = DynamicCast<CProject_MusicPlaylist>(
            projectTree->NewObject("Menu music", "CProject_MusicPlaylist", project));
        const auto link =
            DynamicCast<CProject_SongLink>(projectTree->NewObject("Theme link", "CProject_SongLink", playlist));
        ASSERT_TRUE(playlist && link);
        link->SetSong(DynamicCast<CProject_Song>(song));
        link->SetWeight(1.0f);
        playlist->OnLoaded();
        // Comes last because the new scene is owned by the project and its play action refers to
        // the loading screens made above.
        NewScene(false);
    }
    // Runs even when SetUp stopped at a failed assertion, so a tree may still be null. The scene
    // goes first because its action refers to nodes of the project tree, which is cleared last.
    void TearDown() override {
        for (const auto& tree : {scene, dialogs, projectTree})
            if (tree)
                tree->Clear();
        core.profiles.reset();
        core.fileSystem.reset();
        core.musicManager.reset();
        // Drops the fixture's own reference, so that it does not outlive the singleton destroyed
        // on the next line.
        music.reset();
        CMusicManager::DestroyInstance();
        GameKit::TearDown();
        core.audio = nullptr;
        StandInLog().clear();
    }

    // Turns a plain name into a path below the project, for example "New SE" into "project.New
    // SE".
    std::shared_ptr<CHierarchyObject> Node(const std::string& name) const {
        return projectTree->FindObjectByPath("project." + name);
    }
    // A fresh scene and dialog hierarchy with a new play action pointing at the loading screens.
    void NewScene(bool editor) {
        // Clears the old scene before it is replaced, so a play action from an earlier case goes
        // away with its tree.
        if (scene)
            scene->Clear();
        scene = CreateHierarchy(editor, false);
        // The owner is how an action in the scene belongs to a project. The fast-forward test
        // shows the other side: in a hierarchy without an owner the action's Run fails.
        scene->SetOwner(project);
        // The project keeps the dialog hierarchy it was given first; the dialogs are new.
        if (!dialogs) {
            dialogs = CreateHierarchy(false, false);
            project->RegisterDialogHierarchy(0, dialogs);
        }
        // Removes the previous pair, so the dialog hierarchy holds one content and one difficulty
        // dialog at a time. Both are null on the first call. The casts give the two pointers one
        // common type, which the braced list needs.
        for (const auto& old : {std::shared_ptr<CHierarchyObject>(content), std::shared_ptr<CHierarchyObject>(difficulty)})
            if (old)
                dialogs->DeleteObjectByGuid(old->GetGuid());
        content = DynamicCast<CTestContentDialog>(dialogs->NewObject("Content", "CTestPlayGameContentDialog", nullptr));
        difficulty =
            DynamicCast<CTestDifficultyDialog>(dialogs->NewObject("Difficulty", "CTestPlayGameDifficultyDialog", nullptr));
        ASSERT_TRUE(content && difficulty);
        // The play action gets references to the loading screens only. The dialogs are not handed
        // to it; it has to reach them through the hierarchy registered with the project.
        play = DynamicCast<CPlayGameAction>(scene->NewObject("Play", "CPlayGameAction", nullptr));
        ASSERT_TRUE(play);
        play->newGameSE = Node("New SE");
        play->newGameCE = Node("New CE");
        play->fromSaveSE = Node("From SE");
        play->fromSaveCE = Node("From CE");
    }
    // Gives null when the object cannot be made or is not a T, so callers assert on the result
    // before they use it.
    template <class T>
    std::shared_ptr<T> MakeInScene(const std::string& name, const std::string& className) {
        return DynamicCast<T>(scene->NewObject(name, className, nullptr));
    }
    // Needed anew for each case, because entering a loading screen stops the music. The closing
    // assertion makes sure that a later "(music stopped)" is the work of the action and not of a
    // playlist that never started.
    void StartMusic() {
        music->ForcePlaylist(playlist, false);
        music->PlayNext();
        ASSERT_TRUE(music->IsPlaying());
    }
    // A package in the profile folder written by the engine's package writer.
    void PutSave(const std::string& name) {
        CPackageCreator creator(name, manager->GetProfileFolder());
        ASSERT_TRUE(creator.IsOpen());
        // The text must live until Finish has run, because the stream is given a pointer into it.
        // The name inside the text makes the content of each package different.
        const std::string bytes = "scene bytes of " + name;
        ASSERT_TRUE(creator.AddStream(std::make_shared<CMemoryStreamReader>(
            bytes.data(), static_cast<std::uint32_t>(bytes.size()), "scene.bin")));
        ASSERT_TRUE(creator.Finish());
    }
    // Cuts the last 8 bytes off a package and leaves the rest as written. PutSave has to run first
    // with the same name, since the file must exist and be longer than 8 bytes.
    void BreakTrailer(const std::string& name) {
        const std::string path = profileDir.File(name + ".kyv");
        const std::string bytes = ReadFileBytes(path);
        WriteFileBytes(path, bytes.substr(0, bytes.size() - 8));
    }
    // Deletes the folder with all it holds and makes it again empty, because PutSave needs an
    // existing folder to write into.
    void ClearSaves() {
        fs::remove_all(profileDir.Path());
        fs::create_directories(profileDir.Path());
    }

    // Plays the steps: "run", "pick SE", "pick CE", "close content" (its two hide events),
    // "accept", "cancel", "close difficulty". The log keeps the dialogs shown and the
    // loading screens asked for.
    Lines Play(const Lines& steps) {
        // Each call starts with an empty log, so the result covers these steps alone, even when a
        // dialog was opened by an earlier call.
        StandInLog().clear();
        for (const std::string& step : steps) {
            if (step == "run")
                EXPECT_TRUE(play->Run());
            else if (step == "pick SE")
                content->FireTrigger("OnSEClick");
            else if (step == "pick CE")
                content->FireTrigger("OnCEClick");
            else if (step == "close content")
                for (const char* event : {"OnDialogHide", "OnDialogHiden"})
                    content->FireTrigger(event);
            else if (step == "accept")
                difficulty->FireTrigger("OnAccept");
            else if (step == "cancel")
                difficulty->FireTrigger("OnCancel");
            else if (step == "close difficulty")
                for (const char* event : {"OnDialogHide", "OnDialogHiden"})
                    difficulty->FireTrigger(event);
            else
                ADD_FAILURE() << "unknown step " << step;
        }
        // Keeps lines that contain " show " or begin with "play ", and drops the rest, such as the
        // closing of a dialog. The expected lists therefore need to name only what was offered and
        // what was entered, in order.
        Lines kept;
        for (const std::string& line : StandInLog())
            if (line.find(" show ") != std::string::npos || line.rfind("play ", 0) == 0)
                kept.push_back(line);
        return kept;
    }

    TempDir profileDir;
    // Made with the fixture and not in SetUp, so it is ready when SetUp passes it the profile
    // folder.
    std::shared_ptr<RecordingProfileManager> manager = std::make_shared<RecordingProfileManager>();
    std::shared_ptr<ClockedMusicDevice> device = std::make_shared<ClockedMusicDevice>();
    std::shared_ptr<CMusicManager> music;
    std::shared_ptr<CHierarchy> projectTree;
    std::shared_ptr<CTestPlayProject> project;
    std::shared_ptr<CHierarchyObject> song;
    std::shared_ptr<CProject_MusicPlaylist> playlist;
    // Replaced by every NewScene call, while the dialog hierarchy below stays the same for the
    // whole test and only its two dialogs change.
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CHierarchy> dialogs;
    std::shared_ptr<CTestContentDialog> content;
    std::shared_ptr<CTestDifficultyDialog> difficulty;
    std::shared_ptr<CPlayGameAction> play;
};

// The first word is the object name given in NewScene, so renaming a dialog there changes the line
// expected here.
const std::string kContentShown = "Content show 0.125";
const std::string kDifficultyShown = "Difficulty show 0.125";

TEST_F(GameFlowActionsTest, ThePlayButtonOffersTheDialogsItNeedsAndEntersOneLoadingScreen) {
    struct Case {
        // The label is used only for the failure trace. mainSave stands for a package "Save_04",
        // editionSave for "SaveCE_04".
        const char* label;
        bool collectorsEdition;
        bool editionEnabled;
        bool mainSave;
        bool editionSave;
        Lines steps;
        Lines expected;
        // Has a default so that only the last case, the one without a new-game screen, needs to
        // give it.
        bool dropNewGameSE = false;
    };
    // Together the cases fix these rules. A pick with a save of its own enters the "From" screen,
    // otherwise the "New" one. The difficulty is asked only when neither part has a save: with
    // just the main game saved, picking the other part goes straight to "New CE". A cancel, a
    // close without a pick, or an empty screen reference requests nothing.
    const Case cases[] = {
        // Without the collector's-edition part there is no content dialog.
        {"plain project, no save: difficulty, then a new game", false, false, false, false,
         {"run", "accept", "close difficulty"},
         {kDifficultyShown, "play New SE (music stopped)"}},
        {"plain project, a saved game: straight into it", false, false, true, false, {"run"},
         {"play From SE (music stopped)"}},
        {"plain project, no save, difficulty cancelled", false, false, false, false,
         {"run", "cancel", "close difficulty"}, {kDifficultyShown}},
        // The part unlocked, a saved main game: either pick starts without the difficulty.
        {"unlocked, main saved, pick the main game", true, true, true, false, {"run", "pick SE", "close content"},
         {kContentShown, "play From SE (music stopped)"}},
        {"unlocked, main saved, pick the part", true, true, true, false, {"run", "pick CE", "close content"},
         {kContentShown, "play New CE (music stopped)"}},
        {"unlocked, only the part saved, pick the part", true, true, false, true, {"run", "pick CE", "close content"},
         {kContentShown, "play From CE (music stopped)"}},
        // Unlocked and nothing saved: the difficulty follows either pick.
        {"unlocked, no save, pick the main game and accept", true, true, false, false,
         {"run", "pick SE", "close content", "accept", "close difficulty"},
         {kContentShown, kDifficultyShown, "play New SE (music stopped)"}},
        {"unlocked, no save, pick the part and accept", true, true, false, false,
         {"run", "pick CE", "close content", "accept", "close difficulty"},
         {kContentShown, kDifficultyShown, "play New CE (music stopped)"}},
        {"unlocked, no save, cancelled", true, true, false, false,
         {"run", "pick SE", "close content", "cancel", "close difficulty"}, {kContentShown, kDifficultyShown}},
        // Locked part.
        {"locked, main saved: straight into it", true, false, true, false, {"run"}, {"play From SE (music stopped)"}},
        {"locked, no save: the content dialog, then the difficulty", true, false, false, false,
         {"run", "pick SE", "close content", "accept", "close difficulty"},
         {kContentShown, kDifficultyShown, "play New SE (music stopped)"}},
        {"the content dialog closed without a pick", true, true, false, false, {"run", "close content"},
         {kContentShown}},
        {"no new-game loading screen", true, false, false, false,
         {"run", "pick SE", "close content", "accept", "close difficulty"}, {kContentShown, kDifficultyShown},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // New dialogs and a new action for each case, so a pick or a connection left by one case
        // cannot affect the next.
        NewScene(false);
        if (c.dropNewGameSE)
            play->newGameSE = reference_ptr<CHierarchyObject>();
        ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(c.collectorsEdition));
        // Locked cases come after unlocked ones in the table, so each case depends on getting a
        // profile that does not carry an earlier EnableCEContent.
        const auto profile = manager->Activate("Ann");
        // Save index 4 goes with the file names used below: two digits after "Save_" for the main
        // game and after "SaveCE_" for the other part.
        profile->SetSaveIndex(4);
        if (c.editionEnabled)
            profile->EnableCEContent();
        // Must come before the PutSave calls. A package left by the previous case would turn an
        // expected new game into a saved one.
        ClearSaves();
        if (c.mainSave)
            PutSave("Save_04");
        if (c.editionSave)
            PutSave("SaveCE_04");
        StartMusic();
        EXPECT_EQ(Play(c.steps), c.expected);
        // Checked after every ending, cancel and missing screen included: once its dialogs are
        // closed, the action must have let go of all their events.
        EXPECT_EQ(ConnectionCount(*content), 0) << "the content dialog";
        EXPECT_EQ(ConnectionCount(*difficulty), 0) << "the difficulty dialog";
        // Without a loading screen entered, the music goes on.
        EXPECT_EQ(music->IsPlaying(), c.expected.back().rfind("play ", 0) != 0);
    }
}

TEST_F(GameFlowActionsTest, ASecondRunWhileTheContentDialogIsOpenConnectsNothingTwice) {
    // is_ce is not set in this test, so the project's own default applies. The content dialog
    // expected below shows that this default counts as having the collector's-edition part.
    manager->Activate("Ann")->EnableCEContent();
    manager->GetActiveProfile()->SetSaveIndex(4);
    PutSave("Save_04");
    EXPECT_EQ(Play({"run"}), Lines{kContentShown});
    // One connection each for OnSEClick, OnCEClick, OnDialogHide and OnDialogHiden.
    EXPECT_EQ(ConnectionCount(*content), 4);
    // The returned lines are ignored on purpose: whether the dialog is shown again is left open,
    // only the number of connections counts.
    Play({"run"});
    EXPECT_EQ(ConnectionCount(*content), 4) << "one set of connections";
    // Handlers connected twice would ask for the loading screen twice and give two lines here. The
    // test never calls StartMusic, so the music part of the line proves nothing about the action.
    EXPECT_EQ(Play({"pick SE", "close content"}), Lines{"play From SE (music stopped)"}) << "one request";
    EXPECT_EQ(ConnectionCount(*content), 0);
    EXPECT_EQ(Play({"close content"}), Lines{}) << "nothing is connected any more";
}

TEST_F(GameFlowActionsTest, AnEditorHierarchyConnectsAndShowsNoDialog) {
    // Only the scene is an editor hierarchy; the dialog hierarchy stays an ordinary one. The steps
    // fire the dialog's events all the same, to show that nobody listens, and Run must still
    // report success.
    NewScene(true);
    manager->Activate("Ann");
    EXPECT_EQ(Play({"run", "pick SE", "close content"}), Lines{});
    EXPECT_EQ(ConnectionCount(*content), 0);
}

TEST_F(GameFlowActionsTest, TheSavedGameDecidesBetweenANewGameAndTheSave) {
    struct Case {
        const char* label;
        // Prepares the profile folder for the case. It is a function because it has to run inside
        // the loop, after ClearSaves has emptied the folder.
        std::function<void()> files;
        bool saved;
    };
    // A save counts only if its package verifies, and a good "_bak" package is enough without the
    // main file. The last case has a good package on disk, but the profile names no save, so it
    // must be ignored.
    const Case cases[] = {
        {"a verified save", [this] { PutSave("Save_04"); }, true},
        {"only a verified backup", [this] { PutSave("Save_04_bak"); }, true},
        {"a broken trailer and no backup",
         [this] {
             PutSave("Save_04");
             BreakTrailer("Save_04");
         },
         false},
        {"an empty save name", [this] { PutSave("Save_04"); }, false},
    };
    // Takes the content dialog out of the flow, which leaves a plain choice between the saved game
    // and the difficulty dialog.
    ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(false));
    const auto profile = manager->Activate("Ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewScene(false);
        // The label is compared here, so its text is part of the test. If it were reworded in the
        // table alone, the index would be 4, the package would be found and the case would fail.
        profile->SetSaveIndex(std::string(c.label) == "an empty save name" ? -1 : 4);
        ClearSaves();
        c.files();
        const Lines expected = c.saved ? Lines{"play From SE (music stopped)"}
                                       : Lines{kDifficultyShown, "play New SE (music stopped)"};
        // The same steps serve both outcomes. When the save is used, "accept" and "close
        // difficulty" fire events that nothing is connected to and add no line.
        EXPECT_EQ(Play({"run", "accept", "close difficulty"}), expected);
    }
}

TEST_F(GameFlowActionsTest, DifficultyAndProgressGoToTheActiveProfile) {
    const auto setDifficulty = MakeInScene<CSetDifficultyAction>("Hard", "CSetDifficultyAction");
    const auto progress = MakeInScene<CPushGameProgressAction>("Progress", "CPushGameProgressAction");
    ASSERT_TRUE(setDifficulty && progress);
    setDifficulty->difficulty = 3;
    // The same action succeeds a few lines below once a profile is active, so the missing profile
    // is the only reason for this failure.
    EXPECT_FALSE(setDifficulty->Run()) << "no profile";

    const auto profile = manager->Activate("Ann");
    EXPECT_TRUE(setDifficulty->Run());
    EXPECT_EQ(profile->GetDifficulty(), 3);

    // The main menu is no game content.
    EXPECT_FALSE(progress->Run());
    EXPECT_EQ(profile->GetProgress(0), 0);
    project->SetCurrentGameContent(Node("Main game"));
    // Two runs in the main game and one in the bonus content must give 2 and 1, which shows that
    // each run adds one step and that the counters are kept apart.
    EXPECT_TRUE(progress->Run());
    EXPECT_TRUE(progress->Run());
    project->SetCurrentGameContent(Node("Bonus"));
    EXPECT_TRUE(progress->Run());
    EXPECT_EQ(profile->GetProgress(0), 2);
    EXPECT_EQ(profile->GetProgress(1), 1);
    manager->Activate("");
    // Unlike the difficulty action, this one succeeds without a profile: having a current game
    // content is enough.
    EXPECT_TRUE(progress->Run()) << "a content without a profile";
    project->SetCurrentGameContent(nullptr);
}

TEST_F(GameFlowActionsTest, TheBonusChapterNoticeIsShownOncePerProfile) {
    const auto notice = dialogs->NewObject("Notice", "CTestBonusChapterUnlockedDialog", nullptr);
    ASSERT_TRUE(notice);
    const auto check = MakeInScene<CCheckBonusChapterUnlockedAction>("Check", "CCheckBonusChapterUnlockedAction");
    // Cleared so that nothing logged while the dialogs were made mixes with the notices counted
    // below.
    StandInLog().clear();
    EXPECT_FALSE(check->Run()) << "no profile";
    const auto ann = manager->Activate("Ann");
    EXPECT_TRUE(check->Run()) << "locked: nothing to tell";
    ann->EnableCEContent();
    // The first run shows the notice and marks the profile, the second finds the mark and shows
    // nothing. With one more for Bea, three runs after unlocking give exactly two log lines.
    EXPECT_TRUE(check->Run());
    EXPECT_TRUE(check->Run());
    const auto bea = manager->Activate("Bea");
    bea->EnableCEContent();
    EXPECT_TRUE(check->Run());
    EXPECT_EQ(StandInLog(), (Lines{"Notice show 0.125", "Notice show 0.125"}));
    EXPECT_TRUE(ann->IsCEContentNotifyShown() && bea->IsCEContentNotifyShown());

    // The check action holds no reference to the dialog, so removing the dialog from the hierarchy
    // is enough to make it unreachable. A new profile is needed as well, because Ann and Bea have
    // already been told.
    dialogs->DeleteObjectByGuid(notice->GetGuid());
    manager->Activate("Cid")->EnableCEContent();
    EXPECT_FALSE(check->Run()) << "the notice is due and there is no dialog";
}

TEST_F(GameFlowActionsTest, FastForwardHandsTheProjectTheActionAndItsStopConditions) {
    const auto forward = MakeInScene<CFastForwardAction>("Forward", "CFastForwardAction");
    ASSERT_TRUE(forward);
    EXPECT_TRUE(forward->AreStopConditionsMet()) << "an empty group holds";
    // Set explicitly, because the project is expected to report below that it does not render
    // while it plays by itself.
    forward->withResources = false;
    EXPECT_TRUE(forward->Run());
    EXPECT_TRUE(project->IsAutoPlaying());
    EXPECT_FALSE(project->IsRenderingWhileAutoPlaying());
    EXPECT_EQ(project->GetFastForwardAction(), forward);
    // What the project's check asks of the action it keeps.
    const auto kept = DynamicCast<CFastForwardAction>(project->GetFastForwardAction());
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->AreStopConditionsMet());

    // The condition joins the group by being a child of the action with a name that begins with
    // the field's name, "Stop Conditions". Whatever the rest of the name says, the result follows
    // is_ce: not met when false, met when true.
    const auto stop = DynamicCast<CCondition>(scene->NewObject("Stop Conditions_Never", "CIsCECondition", forward));
    ASSERT_TRUE(stop);
    ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(false));
    EXPECT_FALSE(forward->AreStopConditionsMet());
    ASSERT_TRUE(project->FindProperty("is_ce", "")->SetBool(true));
    EXPECT_TRUE(forward->AreStopConditionsMet());

    // Outside a project there is nothing to fast-forward.
    const auto loose = CreateHierarchy(false, false);
    const auto alone = DynamicCast<CFastForwardAction>(loose->NewObject("Alone", "CFastForwardAction", nullptr));
    EXPECT_FALSE(alone->Run());
    loose->Clear();
}

TEST_F(GameFlowActionsTest, AchievementsAndExtrasPagesAreReachedByReference) {
    const auto achievement = MakeInScene<CEventAchievement>("Gold", "CEventAchievement");
    const auto gallery = MakeInScene<CExtrasPageContainer>("Gallery", "CExtrasPageContainer");
    const auto page = MakeInScene<CExtrasPage>("Concept art", "CExtrasPage");
    const auto loose = MakeInScene<CExtrasPage>("Loose", "CExtrasPage");
    // A plain object used as a wrong target. Both references accept it, so the type must be
    // checked when the action runs.
    const auto other = MakeInScene<CHierarchyObject>("Other", "CHierarchyObject");
    const auto collect = MakeInScene<CCollectAchievementAction>("Collect", "CCollectAchievementAction");
    const auto show = MakeInScene<CShowExtrasPageAction>("Show", "CShowExtrasPageAction");
    ASSERT_TRUE(achievement && gallery && page && loose && other && collect && show);
    // Only "Concept art" gets a container. "Loose" stays without one, which is why showing it has
    // to fail at the end.
    page->SetOwnerContainer(gallery);
    StandInLog().clear();
    // Both references are still empty here, and an action without a target must fail.
    EXPECT_FALSE(collect->Run());
    EXPECT_FALSE(show->Run());
    collect->achievement = other;
    show->page = other;
    EXPECT_FALSE(collect->Run()) << "not an achievement";
    EXPECT_FALSE(show->Run()) << "not a page";
    collect->achievement = achievement;
    show->page = page;
    EXPECT_TRUE(collect->Run());
    EXPECT_TRUE(show->Run());
    // Showing a page works through its container: the container has to name it as active and the
    // page itself has to change its state.
    EXPECT_EQ(gallery->GetActivePage(), page);
    EXPECT_EQ(page->GetPageState(), CExtrasPage::kShown);
    show->page = loose;
    EXPECT_FALSE(show->Run()) << "a page no container collected";
    // Outside an achievements hierarchy the collect only posts its event; it counts nothing here.
    EXPECT_EQ(achievement->GetRepetitionCount(), 0);
}

TEST_F(GameFlowActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    struct Property {
        const char* name;
        const char* group;
        std::uint32_t flags;
        // Null marks a reference to an object, which is set by guid and not by text.
        const char* otherText;
    };
    struct Surface {
        const char* className;
        std::vector<Property> properties;
    };
    constexpr std::uint32_t kFile = kFieldFlagFileName;
    // The properties stand in registration order, because the loop below pairs row i with the i-th
    // field after the inherited ones.
    const Surface surfaces[] = {
        {"CPlayGameAction",
         {{"New Game SE", "Loading Screens", 0, nullptr},
          {"New Game CE", "Loading Screens", 0, nullptr},
          {"From Save SE", "Loading Screens", 0, nullptr},
          {"From Save CE", "Loading Screens", 0, nullptr}}},
        {"CSetDifficultyAction", {{"Difficulty", "", kFieldFlag40, "2"}}},
        {"CPushGameProgressAction", {}},
        {"CFastForwardAction", {{"With Resources", "", 0, "1"}, {"Stop Conditions", "", kFieldFlagEditorKind1, ""}}},
        {"CCheckBonusChapterUnlockedAction", {}},
        {"CCollectAchievementAction", {{"Achievement", "", 0, nullptr}}},
        {"CShowExtrasPageAction", {{"Target ExtrasPage", "", 0, nullptr}}},
        {"COpenURLAction", {{"URL", "", 0, "https://example.org/a b"}, {"Internal Browser", "", 0, "1"}}},
        {"CSaveSoundtrackAction",
         {{"Soundtrack file", "", kFile, "music/main.ogg"},
          {"Save to desktop", "", 0, "1"},
          {"Custom file name", "", 0, "theme"}}},
        {"CSaveWallpaperAction",
         {{"Wallpaper file", "", kFile, "art/forest.png"},
          {"Top Left", "Logo file", kFile, "logo/tl.png"},
          {"Top Right", "Logo file", kFile, "logo/tr.png"},
          {"Bottom Left", "Logo file", kFile, "logo/bl.png"},
          {"Bottom Right", "Logo file", kFile, "logo/br.png"},
          {"Resolution", "", kFieldFlag40, "3"},
          {"Save to desktop", "", 0, "1"}}},
    };
    // Inherited fields come first in a class's field list, so this count is the index of the first
    // field that a class adds itself.
    const std::size_t baseFields = CActionLogic::StaticClassInfo()->GetFieldCount();
    // The XML form needs a factory for its nodes, and core has to hold it before the first round
    // trip.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    for (const Surface& surface : surfaces) {
        SCOPED_TRACE(surface.className);
        const auto classInfo = FindClass(surface.className);
        ASSERT_TRUE(classInfo);
        EXPECT_EQ(classInfo->GetBaseType(), CActionLogic::StaticClassInfo());
        // The count must match exactly, so a property added to a class fails here until it gets a
        // row in the table. It also keeps the GetField calls below within range.
        ASSERT_EQ(classInfo->GetFieldCount(), baseFields + surface.properties.size());
        const auto saved = CreateHierarchy(false, false);
        // Gives the reference properties a real object to point at, in the same hierarchy as the
        // action.
        const auto named = saved->NewObject("Named", "CHierarchyObject", nullptr);
        const auto action = saved->NewObject("Saved", surface.className, nullptr);
        ASSERT_TRUE(named && action);
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < surface.properties.size(); ++i) {
            const Property& expected = surface.properties[i];
            SCOPED_TRACE(expected.name);
            const auto field = classInfo->GetField(baseFields + i);
            EXPECT_EQ(field->GetName(), expected.name);
            EXPECT_EQ(field->GetEditorGroup(), expected.group);
            // Compares only these three flags. A field may carry others without failing the test.
            EXPECT_EQ(field->GetFlags() & (kFieldFlagFileName | kFieldFlag40 | kFieldFlagEditorKind1), expected.flags);
            // A condition group gets its content from child objects and not from a text value, so
            // its row is checked for name, group and flags and then left out of the round trip.
            if (expected.flags & kFieldFlagEditorKind1)
                continue;
            const auto property = action->FindProperty(expected.name, "");
            ASSERT_TRUE(property);
            ASSERT_TRUE(expected.otherText ? property->SetText(expected.otherText)
                                           : property->SetGuid(named->GetGuid()));
            // Collects the names of the properties that were set, which are the ones the round
            // trip is asked to compare.
            kept.push_back(expected.name);
        }
        // Every hierarchy the factory hands out is also kept here, so that each can be cleared
        // once the comparison is done.
        std::vector<std::shared_ptr<CHierarchy>> copies;
        ExpectObjectFormsRoundTrip(*saved, "Saved", kept, [&copies] {
            copies.push_back(CreateHierarchy(false, false));
            return copies.back();
        });
        for (const auto& tree : copies)
            tree->Clear();
        saved->Clear();
    }
    // The descriptions the editor shows.
    EXPECT_EQ(FindClass("CFastForwardAction")->FindField("With Resources")->GetDescription(),
              "When selected, the game will load resources in fast forward mode.");
    EXPECT_EQ(FindClass("CSaveSoundtrackAction")->FindField("Custom file name")->GetDescription(),
              "Optional custom name for saved file (without extension).");
    EXPECT_EQ(FindClass("CSaveWallpaperAction")->FindField("Save to desktop")->GetDescription(),
              "By default wallpaper is being saved to MyDocuments folder.");
    // The registered functions the dialogs are connected to, in order.
    Lines functions;
    const auto playClass = FindClass("CPlayGameAction");
    for (std::size_t i = 0; i < playClass->GetFunctionCount(); ++i)
        functions.push_back(playClass->GetFunction(i)->GetName());
    // Guards the next line: with fewer than eight functions, end() - 8 would point before the
    // start of the list.
    ASSERT_GE(functions.size(), 8u);
    // Keeps the last eight names and drops those registered before them; of ten, the first two
    // would go. The first four of the eight serve the content dialog, the other four the
    // difficulty dialog.
    functions.erase(functions.begin(), functions.end() - 8);
    EXPECT_EQ(functions, (Lines{"OnSelectedSE", "OnSelectedCE", "OnContentDialogHide", "OnContentDialogHiden",
                                "OnDifficultyAccepted", "OnDifficultyCanceled", "OnDifficultyDialogHide",
                                "OnDifficultyDialogHiden"}));
}

} // namespace
} // namespace Velto::Test
