// A game content's load, save and unload over the mini project: the saved package and
// its backup in a per-test profile folder, read back by independent tools, restored,
// damaged, and written with faults injected into the platform's write layer.
#include "game/project/project_game_content.h"

#include "core/log.h"
#include "core/random.h"
#include "game/hud/hint_random.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_peers.h"
#include "game/project/project_zoom_fixture.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_writer.h"
#include "io/package_file.h"
#include "platform/win32/safe_file_write.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/test_support.h"
#include "widgets/widget.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Velto {

// Records the content's progress whenever a scene holding it is loaded.
class CProgressProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    static std::weak_ptr<CProject_GameContent>& Content() {
        static std::weak_ptr<CProject_GameContent> content;
        return content;
    }
    static std::vector<float>& Seen() {
        static std::vector<float> seen;
        return seen;
    }
    void OnLoaded() override {
        CHierarchyObject::OnLoaded();
        if (const auto content = Content().lock())
            Seen().push_back(content->GetProgress());
    }
};
VELTO_RTTI_CLASS(CProgressProbe, CHierarchyObject, "CProgressProbe", 0);

// Draws from the game's stream as it loads, as a scene's random phases do.
class CRandProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    static std::vector<int>& Drawn() {
        static std::vector<int> drawn;
        return drawn;
    }
    void OnLoaded() override {
        CHierarchyObject::OnLoaded();
        Drawn().push_back(EngineRand());
    }
};
VELTO_RTTI_CLASS(CRandProbe, CHierarchyObject, "CRandProbe", 0);

namespace Test {
namespace {

namespace fs = std::filesystem;

class TestProfileManager : public CProfileManager {
public:
    bool AreBackupsEnabled() const override { return backups; }
    void Deselect() { ClearActiveProfile(); }
    bool backups = true;
    std::vector<std::string> told;
};

class TellingMonitor : public CProfileMonitorBase {
public:
    explicit TellingMonitor(std::vector<std::string>& told) : told_(told) {}
    void OnGameStarted(const std::shared_ptr<CProfile>&, std::int32_t kind) override {
        told_.push_back("started " + std::to_string(kind));
    }
    void OnGameStartedCleared(const std::shared_ptr<CProfile>&, std::int32_t kind) override {
        told_.push_back("cleared " + std::to_string(kind));
    }

private:
    std::vector<std::string>& told_;
};

// Stands in for the achievement container: every event it is handed is finished.
class RecordingContainer : public IAchievementContainerPeer {
public:
    std::int32_t HandleEvent(const AchievementEvent& event) override {
        std::ostringstream text;
        text << event.eventId << "/" << event.eventKind << " at " << event.time;
        handled.push_back(text.str());
        return kAchievementEventFinished;
    }
    void PublishCompletion() override {}
    void ResetUnfinished() override {}
    void ApplyGlobalCompletion() override {}
    std::vector<std::string> handled;
};

// Installs the write layer's fault hook for one scope.
class FaultScope {
public:
    explicit FaultScope(FileWriteFaultHook hook) { SetFileWriteFaultHook(std::move(hook)); }
    ~FaultScope() { SetFileWriteFaultHook(nullptr); }
};

// Warnings of the engine's log for one scope.
class WarningCapture {
public:
    WarningCapture() {
        previous_ = SetLogSink([this](int level, const char*, int, const char*, const std::string& message) {
            if (level >= LogWarning)
                warnings.push_back(message);
        });
    }
    ~WarningCapture() { SetLogSink(previous_); }
    std::vector<std::string> warnings;

private:
    LogSink previous_;
};

std::string Base(const char* path) { return fs::path(path ? path : "").filename().string(); }

class ContentSaveTest : public ProjectZoomFixture {
protected:
    void SetUp() override {
        manager = std::make_shared<TestProfileManager>();
        const std::shared_ptr<TestProfileManager> held = manager;
        mini.Creators().profileManager.create = [held](const SServiceContext&) { return held; };
        ProjectZoomFixture::SetUp();
        profiles = mini.Folder().Program() + "profile/";
        fs::create_directories(profiles);
        manager->SetProfileFolder(profiles);
        monitor = std::make_shared<TellingMonitor>(manager->told);
        manager->AddProfileMonitor(monitor);
        store = project->GetAchievements();
        ASSERT_TRUE(store);
        container = std::make_shared<RecordingContainer>();
        store->SetContainer(container);

        // A close-up listed by A, its group at the top of A's scene.
        PutFile("close.kyvemap", {"Close-up"});
        const auto a = mini.Node("Main game.A");
        const auto close = mini.GetHierarchy()->NewObject("Close", "CProject_Zoom", a);
        ASSERT_TRUE(close);
        ASSERT_TRUE(close->FindProperty("Filename", "")->SetString("close.kyvemap"));
        SetReference(*a, "Zoom Root", nullptr);
        PutFile("hud.kyvemap", {"TopScene2D", "HUDScene", ">Panel"});
        mainGame->PrepareContentRegistry();
        // A HUD part, found by the top scene's build rather than by the registry.
        PutFile("hud_part.kyvemap", {"Part"});
        const auto part = mini.GetHierarchy()->NewObject("Part", "CProject_Hierarchy", mini.Node("Main game.HUD"));
        ASSERT_TRUE(part);
        ASSERT_TRUE(part->FindProperty("Filename", "")->SetString("hud_part.kyvemap"));

        project->SetGameContentOfKind(0, mainGame);
        profile = manager->CreateProfile("Ann");
        profile->SetSaveIndex(3);
    }
    void TearDown() override {
        SetFileWriteFaultHook(nullptr);
        for (const auto& content : contents)
            content->UnloadContent();
        if (mainGame)
            mainGame->UnloadContent();
        if (manager && monitor)
            manager->RemoveProfileMonitor(monitor);
        ProjectZoomFixture::TearDown();
    }

    std::string SavePath() const { return profiles + "Save_03.kyv"; }
    std::string BackupPath() const { return profiles + "Save_03_bak.kyv"; }
    // The saves and what their writers leave; the profile files themselves are not counted.
    std::set<std::string> ProfileFiles() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(profiles)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".prf"))
                continue;
            names.insert(name);
        }
        return names;
    }
    // Scratch packages and temporaries of the writers.
    std::vector<std::string> LeftOvers() const {
        std::vector<std::string> left;
        for (const std::string& name : ProfileFiles())
            if (name.find("_new") != std::string::npos || name.front() == '.' ||
                name.find(".tmp") != std::string::npos)
                left.push_back(name);
        return left;
    }
    std::shared_ptr<CHierarchy> SceneOf(const std::string& path) const {
        const auto node = mini.Node(path);
        const auto* entry = node ? mainGame->FindEntry(*node) : nullptr;
        return entry ? entry->hierarchy : nullptr;
    }
    // The HUD moves into B's scene, as the player stands in B.
    void EnterB() {
        const auto scene = SceneOf("Main game.B");
        ASSERT_TRUE(scene);
        project->SetSceneHierarchy(scene);
        project->SetCurrentNode(mini.Node("Main game.B"));
        project->SetCurrentGameContent(mainGame);
        project->AttachTopScenes(false, false);
        ASSERT_TRUE(scene->FindObjectByPath("HUDScene"));
    }
    // Entries of a package as the independent reader lists them: name -> bytes.
    static std::vector<std::pair<std::string, std::string>> ReadEntries(const std::string& package) {
        return ReadPackageWithPython(package, false);
    }
    static std::string ObjectStreamOf(CHierarchy& hierarchy) {
        auto writer = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy.Save(writer));
        return std::string(writer->GetBytes().begin(), writer->GetBytes().end());
    }
    static void FlipByte(const std::string& path, std::size_t at) {
        std::string bytes = ReadFileBytes(path);
        ASSERT_LT(at, bytes.size());
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        WriteFileBytes(path, bytes);
    }
    // A second save differs from the first by one object in A's scene.
    void ChangeSceneA() {
        const auto scene = SceneOf("Main game.A");
        ASSERT_TRUE(scene);
        ASSERT_TRUE(scene->NewObject("Picked up", "CHierarchyObject", scene->GetRoot()));
    }
    std::vector<std::string> Handled() {
        store->UpdateAchievements();
        std::vector<std::string> handled = container->handled;
        container->handled.clear();
        return handled;
    }

    std::shared_ptr<TestProfileManager> manager;
    std::shared_ptr<TellingMonitor> monitor;
    std::shared_ptr<CProject_Achievements> store;
    std::shared_ptr<RecordingContainer> container;
    std::shared_ptr<CProfile> profile;
    std::string profiles;
    std::vector<std::shared_ptr<CProject_GameContent>> contents;
};

TEST_F(ContentSaveTest, ProgressStepsOverEveryEntrySkippedOnesIncluded) {
    const auto content = AddContent("Progress", 1);
    ASSERT_TRUE(content);
    contents.push_back(content);
    struct Node {
        const char* name;
        const char* className;
    } nodes[] = {{"P1", "CProject_Location"},
                 {"Custom", "CProject_CustomMap"},
                 {"P2", "CProject_Hierarchy"},
                 {"P3", "CProject_MiniGame"}};
    for (const Node& node : nodes) {
        const std::string file = std::string(node.name) + ".kyvemap";
        PutFile(file, {"Probe:CProgressProbe"});
        const auto made = mini.GetHierarchy()->NewObject(node.name, node.className, content);
        ASSERT_TRUE(made) << node.className;
        ASSERT_TRUE(made->FindProperty("Filename", "")->SetString(file));
    }
    content->PrepareContentRegistry();
    ASSERT_EQ(content->GetRegistry().size(), 4u);
    CProgressProbe::Content() = content;
    CProgressProbe::Seen().clear();
    content->LoadContent(false);
    CProgressProbe::Content().reset();
    // The custom map loads on demand: its quarter counts all the same.
    EXPECT_EQ(CProgressProbe::Seen(), (std::vector<float>{0.0f, 0.5f, 0.75f}));
    EXPECT_FLOAT_EQ(content->GetProgress(), 1.0f);
    for (const auto& [position, entry] : content->GetRegistry())
        EXPECT_EQ(entry.hierarchy == nullptr, entry.node->GetName() == "Custom") << entry.node->GetName();
    content->UnloadContent();
    EXPECT_EQ(content->GetProgress(), 0.0f);

    // An empty registry loads only the top scene and stays at 0.
    const auto empty = AddContent("Empty", 1);
    contents.push_back(empty);
    const auto hud = mini.GetHierarchy()->NewObject("Empty HUD", "CProject_HUD", empty);
    ASSERT_TRUE(hud->FindProperty("Filename", "")->SetString("hud.kyvemap"));
    empty->PrepareContentRegistry();
    EXPECT_TRUE(empty->GetRegistry().empty());
    EXPECT_FALSE(empty->LoadContent(false));
    EXPECT_EQ(empty->GetProgress(), 0.0f);
    ASSERT_TRUE(empty->GetTopHierarchy());
    EXPECT_TRUE(empty->GetHUDScene());
}

TEST_F(ContentSaveTest, TheSaveHoldsTheScenesInRegistryOrderAndItsBackupIsACopy) {
    EXPECT_FALSE(mainGame->LoadContent(false));
    mainGame->SaveContent(false);
    EXPECT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_TRUE(LeftOvers().empty());

    const auto entries = ReadEntries(SavePath());
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        names.push_back(name);
    // The HUD is detached, so the top scene goes first, in the XML form; the project's own
    // values come last.
    EXPECT_EQ(names, (std::vector<std::string>{"Save_03_hud.kyvemap", "Save_03_a.kyvebin", "Save_03_b.kyvebin",
                                               "Save_03_loading.kyvebin", "Save_03_values.txt"}));
    const TempDir scratch;
    ASSERT_FALSE(entries.empty());
    WriteFileBytes(scratch.File("top.xml"), entries[0].second);
    EXPECT_EQ(RunTool("xmllint --noout '" + scratch.File("top.xml") + "'"), 0);
    EXPECT_NE(entries[0].second.find("HUDScene"), std::string::npos);

    // Each scene decodes, with an independent LZ4 decoder, to the object stream of its hierarchy.
    const char* scenes[] = {"Main game.A", "Main game.B", "Main game.Loading"};
    for (std::size_t i = 0; i < 3 && i + 1 < entries.size(); ++i) {
        const std::string stream = scratch.File("scene" + std::to_string(i));
        const std::string plain = stream + ".plain";
        WriteFileBytes(stream, entries[i + 1].second);
        ASSERT_EQ(RunTool("/usr/bin/python3 '" + DataFile("io/compressed_stream.py") + "' read '" + stream + "' '" +
                          plain + "'"),
                  0)
            << scenes[i];
        const auto scene = SceneOf(scenes[i]);
        ASSERT_TRUE(scene) << scenes[i];
        EXPECT_EQ(ReadFileBytes(plain), ObjectStreamOf(*scene)) << scenes[i];
    }
    EXPECT_EQ(RunTool("cmp -s '" + SavePath() + "' '" + BackupPath() + "'"), 0);

    // With the HUD in B's scene there is no top-scene entry; with backups off the backup goes.
    EnterB();
    manager->backups = false;
    mainGame->SaveContent(false);
    EXPECT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_EQ(ReadEntries(SavePath()).size(), 4u);
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_TRUE(LeftOvers().empty());
}

TEST_F(ContentSaveTest, ARestoreContinuesWhereTheHUDWasSaved) {
    mainGame->LoadContent(false);
    EnterB();
    ChangeSceneA();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);

    const auto node = mainGame->LoadContent(true);
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EXPECT_EQ(node, mini.Node("Main game.B"));
    EXPECT_EQ(mainGame->GetContinueNode(), node);
    const auto hudScene = mainGame->GetHUDScene();
    ASSERT_TRUE(hudScene);
    EXPECT_EQ(hudScene->GetOwningHierarchy(), SceneOf("Main game.B").get());
    // No top scene is built: the HUD came back inside B.
    EXPECT_FALSE(mainGame->GetTopHierarchy());
    EXPECT_TRUE(SceneOf("Main game.A")->FindObjectByPath("Picked up"));
    // Restored zoom groups are those the scene holds; none is loaded again.
    const auto group = mainGame->GetZoomGroup("close.kyvemap");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetOwningHierarchy(), SceneOf("Main game.A").get());
    const auto groups = SceneOf("Main game.A")->CollectObjectsOfClass(FindClass("CZoomGroup"));
    EXPECT_EQ(groups ? groups->GetCount() : 0u, 1u);
}

// A close-up's lid fading out when the game is saved: the saved game has it faded, hidden and
// enabled again, as the fade leaves it, while the running one goes on fading.
TEST_F(ContentSaveTest, AFadeTheSaveCutsIsRestoredAtItsEnd) {
    mainGame->LoadContent(false);
    EnterB();
    const auto scene = SceneOf("Main game.A");
    ASSERT_TRUE(scene);
    const auto lid = DynamicCast<CWidget>(scene->NewObject("Lid", "CWidget", scene->GetRoot()));
    ASSERT_TRUE(lid);
    lid->FadeOut(1.0f);
    scene->Update(0.5f);
    ASSERT_TRUE(lid->IsFading());
    const float alpha = lid->GetColor().a;
    ASSERT_GT(alpha, 0.3f);
    mainGame->SaveContent(false);
    EXPECT_TRUE(lid->IsFading()) << "the running game sees nothing of the save";
    EXPECT_EQ(lid->GetColor().a, alpha);
    EXPECT_TRUE(lid->IsVisibleLocal());
    EXPECT_FALSE(lid->IsEnabled());
    scene->Update(0.6f);
    EXPECT_FALSE(lid->IsVisibleLocal());
    EXPECT_TRUE(lid->IsEnabled());
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);

    mainGame->LoadContent(true);
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    const auto restored = DynamicCast<CWidget>(SceneOf("Main game.A")->FindObjectByPath("Lid"));
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->IsFading());
    EXPECT_EQ(restored->GetColor().a, 0.0f);
    EXPECT_FALSE(restored->IsVisibleLocal());
    EXPECT_TRUE(restored->IsEnabled());
}

TEST_F(ContentSaveTest, ASceneTheSaveLacksStartsFresh) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);
    // The game gained a location after the save was written.
    PutFile("c.kyvemap", {"Fresh thing"});
    const auto c = mini.GetHierarchy()->NewObject("C", "CProject_Location", mini.Node("Main game"));
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->FindProperty("Filename", "")->SetString("c.kyvemap"));
    mainGame->PrepareContentRegistry();

    EXPECT_EQ(mainGame->LoadContent(true), mini.Node("Main game.B"));
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    const auto scene = SceneOf("Main game.C");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->FindObjectByPath("Fresh thing"));
}

// A game's update changes a scene the save holds (a cover added to a talk): the continued game
// keeps the saved scene whole, and a new game gets the update.
TEST_F(ContentSaveTest, AContinuedGameKeepsTheScenesItsSaveHoldsAsSaved) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);
    PutFile("a.kyvemap", {"Cover"});

    mainGame->LoadContent(true);
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    ASSERT_TRUE(SceneOf("Main game.A"));
    EXPECT_FALSE(SceneOf("Main game.A")->FindObjectByPath("Cover"));
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);
    mainGame->LoadContent(false);
    ASSERT_TRUE(SceneOf("Main game.A"));
    EXPECT_TRUE(SceneOf("Main game.A")->FindObjectByPath("Cover"));
}

// A game's update renames the scene file of the place the player saved in (the node's
// "Filename" with it): the node still finds its saved scene, so the game goes on there with what
// the player carries. A save that names no node for the scene it held the player in (the node
// gone) goes on at the first place, and says so.
TEST_F(ContentSaveTest, ARenamedPlaceKeepsItsSavedSceneAndALostOneIsNamed) {
    mainGame->LoadContent(false);
    EnterB();
    const auto hudScene = mainGame->GetHUDScene();
    ASSERT_TRUE(hudScene);
    ASSERT_TRUE(SceneOf("Main game.B")->NewObject("Candle", "CHierarchyObject", hudScene));
    mainGame->SaveContent(false);
    ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    // The game's update: its project file as it ships next.
    const auto update = [&](const std::string& name, const std::string& from, const std::string& to) {
        mainGame->UnloadContent();
        project->SetSceneHierarchy(nullptr);
        std::string text = MiniProject::ProjectText();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        PutBytes(name, text);
        project = mini.Load(name);
        ASSERT_TRUE(project);
        mainGame = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
        ASSERT_TRUE(mainGame);
        mainGame->PrepareContentRegistry();
        project->SetGameContentOfKind(0, mainGame);
    };
    PutFile("parlour.kyvemap", {"Fresh thing"});
    update("renamed.kyveproject", "<PROPERTY NAME=\"Filename\">b.kyvemap<", "<PROPERTY NAME=\"Filename\">parlour.kyvemap<");
    const auto b = mini.Node("Main game.B");
    {
        WarningCapture capture;
        EXPECT_EQ(mainGame->LoadContent(true), b);
        EXPECT_EQ(capture.warnings, std::vector<std::string>{});
    }
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    ASSERT_TRUE(SceneOf("Main game.B"));
    EXPECT_TRUE(SceneOf("Main game.B")->FindObjectByPath("HUDScene.Candle")) << "what the player carries";
    EXPECT_FALSE(SceneOf("Main game.B")->FindObjectByPath("Fresh thing")) << "the saved scene, not the game's";
    // Saved again: under the node's new name.
    mainGame->SaveContent(false);
    ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);

    // The place gone from the game: the save's scene of it is no node's.
    const std::string text = MiniProject::ProjectText();
    const std::size_t from = text.find("<OBJECT NAME=\"B\"");
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = text.find("</OBJECT>", from) + std::string("</OBJECT>").size();
    update("removed.kyveproject", text.substr(from, to - from), "");
    WarningCapture capture;
    EXPECT_EQ(mainGame->LoadContent(true), nullptr);
    ASSERT_EQ(capture.warnings.size(), 1u);
    EXPECT_NE(capture.warnings[0].find("Main game: the save's scene \"parlour.kyvemap\", where the player was, is no "
                                       "node's scene now (its file renamed or its node removed since the save?): the game "
                                       "goes on at its first place, with the HUD and what the player carries as the game "
                                       "starts"),
              std::string::npos)
        << capture.warnings[0];
    ASSERT_TRUE(mainGame->GetHUDScene());
    EXPECT_FALSE(mainGame->GetHUDScene()->FindChild("Candle"));
}

TEST_F(ContentSaveTest, AZoomRootInAnotherTreeIsNotTheGroupsParent) {
    // A's "Zoom Root" names a node of the project tree, not an object of A's scene.
    const auto a = mini.Node("Main game.A");
    SetReference(*a, "Zoom Root", mini.Node("Main game.Zoom").get());
    mainGame->LoadContent(false);
    const auto group = mainGame->GetZoomGroup("close.kyvemap");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetOwningHierarchy(), SceneOf("Main game.A").get());
    EXPECT_TRUE(mini.Node("Main game.Zoom")->GetChildren().empty());
    // Clearing the scene leaves nothing of it in the project tree (the sanitizer checks the rest).
    mainGame->UnloadContent();
    EXPECT_TRUE(mini.Node("Main game.Zoom")->GetChildren().empty());
}

TEST_F(ContentSaveTest, ASavedTopSceneIsRestoredWithoutItsPartsLoadedAgain) {
    mainGame->LoadContent(false);
    ASSERT_TRUE(mainGame->GetTopHierarchy());
    mainGame->SaveContent(false);
    mainGame->UnloadContent();

    EXPECT_FALSE(mainGame->LoadContent(true));
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EXPECT_EQ(mainGame->GetTopFile(), "Save_03_hud.kyvemap");
    const auto top = mainGame->GetTopHierarchy();
    ASSERT_TRUE(top);
    const auto parts = top->FindObjectByPath("HUDScene");
    ASSERT_TRUE(parts);
    std::vector<std::string> names;
    for (const CHierarchyObject* child : parts->GetChildren())
        names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Part"}));
    // The HUD of the saved top scene is the one that attaches to the next scene.
    EXPECT_EQ(mainGame->GetHUDScene(), parts);
    EnterB();
}

TEST_F(ContentSaveTest, ADamagedSaveRestoresFromTheBackup) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    const std::string good = ReadFileBytes(SavePath());
    ASSERT_FALSE(good.empty());
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);

    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    } cases[] = {
        {"a byte flipped", [](const std::string& path) { FlipByte(path, ReadFileBytes(path).size() / 2); }},
        {"truncated", [](const std::string& path) { WriteFileBytes(path, ReadFileBytes(path).substr(0, 700)); }},
        {"only its trailer lost",
         [](const std::string& path) {
             const std::string bytes = ReadFileBytes(path);
             WriteFileBytes(path, bytes.substr(0, bytes.size() - 8));
         }},
        {"empty", [](const std::string& path) { WriteFileBytes(path, ""); }},
        {"missing", [](const std::string& path) { fs::remove(path); }},
    };
    for (const Case& c : cases) {
        WriteFileBytes(SavePath(), good);
        c.damage(SavePath());
        const std::string damaged = ReadFileBytes(SavePath());
        const auto node = mainGame->LoadContent(true);
        EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromBackup) << c.name;
        EXPECT_EQ(node, mini.Node("Main game.B")) << c.name;
        // A damaged file is kept as it is for whoever looks at it.
        EXPECT_EQ(ReadFileBytes(SavePath()), damaged) << c.name;
        mainGame->UnloadContent();
    }
    // Only a verified new save replaces the damaged one; the backup follows it.
    mainGame->LoadContent(true);
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromBackup);
    mainGame->SaveContent(false);
    EXPECT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(profiles + "Save_03"));
    EXPECT_EQ(ReadFileBytes(BackupPath()), ReadFileBytes(SavePath()));
    mainGame->UnloadContent();
    EXPECT_EQ(mainGame->LoadContent(true), mini.Node("Main game.B"));
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
}

TEST_F(ContentSaveTest, BothFilesDamagedLoadFreshAndStayAsTheyWere) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);
    FlipByte(SavePath(), 400);
    FlipByte(BackupPath(), 900);
    const std::string save = ReadFileBytes(SavePath());
    const std::string backup = ReadFileBytes(BackupPath());

    WarningCapture log;
    EXPECT_FALSE(mainGame->LoadContent(true));
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::Damaged);
    EXPECT_FALSE(log.warnings.empty());
    // Fresh: the HUD comes from the game data, the zoom group is new.
    EXPECT_EQ(mainGame->GetTopFile(), "hud.kyvemap");
    EXPECT_TRUE(mainGame->GetZoomGroup("close.kyvemap"));
    EXPECT_EQ(ReadFileBytes(SavePath()), save);
    EXPECT_EQ(ReadFileBytes(BackupPath()), backup);
}

TEST_F(ContentSaveTest, WithoutASaveTheContentLoadsFresh) {
    EXPECT_FALSE(mainGame->LoadContent(true));
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::NoSave);
    EXPECT_FALSE(mainGame->GetContinueNode());
    const auto group = mainGame->GetZoomGroup("close.kyvemap");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->GetChildren().size(), 1u);
    EXPECT_EQ(group->GetChildren()[0]->GetName(), "Close-up");
    EXPECT_EQ(mainGame->GetTopFile(), "hud.kyvemap");
    EXPECT_TRUE(ProfileFiles().empty());
}

TEST_F(ContentSaveTest, ARoundTripSavesTheSameBytes) {
    mainGame->LoadContent(false);
    EnterB();
    EngineSeedRand(77);
    mainGame->SaveContent(false);
    ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    const std::string first = ReadFileBytes(SavePath());
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);

    mainGame->LoadContent(true);
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EngineSeedRand(77);
    mainGame->SaveContent(false);
    EXPECT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_EQ(ReadFileBytes(SavePath()), first);
}

TEST_F(ContentSaveTest, TheSavedGameCarriesTheHintSeedAndARestoreTakesItBack) {
    mainGame->LoadContent(false);
    SetHintSeed(1234);
    mainGame->SaveContent(false);
    ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    // Read by the independent package reader.
    const auto entries = ReadEntries(SavePath());
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().first, "Save_03_values.txt");
    // And the line that tells a save whose GUIDs keep their first words whole, then each scene's
    // node with the file it gave.
    EXPECT_EQ(entries.back().second, "seed1234\nguids whole\nguids marked\nscene 7:1:0:0:0:0:0:0:0:0:4 a.kyvemap\n"
                                     "scene 7:1:0:0:0:0:0:0:0:0:5 b.kyvemap\nscene 7:1:0:0:0:0:0:0:0:0:8 loading.kyvemap\n");
    mainGame->UnloadContent();

    SetHintSeed(7);
    mainGame->LoadContent(true);
    ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EXPECT_EQ(GetHintSeed(), 1234);
}

TEST_F(ContentSaveTest, ABadOrMissingSeedTextKeepsTheCurrentSeedInRange) {
    mainGame->LoadContent(false);
    const struct {
        const char* values;
        int expected;
    } cases[] = {
        {"seed", 7},
        {"seedx", 7},
        {"seed99999999999999999999", 7},
        {"seed 5", 7},
        {"", 7},
        {"other\nseed-5\n", kHintSeedModulus - 5},
        {"seed40000\r\n", 40000 % kHintSeedModulus},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.values);
        SContentSavePlan plan;
        ASSERT_TRUE(mainGame->PrepareSaveContent(false, plan));
        plan.savedValues = row.values;
        ASSERT_EQ(mainGame->WriteSaveContent(plan), ESaveOutcome::Saved);
        mainGame->UnloadContent();
        SetHintSeed(7);
        mainGame->LoadContent(true);
        ASSERT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
        EXPECT_EQ(GetHintSeed(), row.expected);
    }
}

TEST_F(ContentSaveTest, AFinishedOrSaveDisabledContentStoresOnlyThePlayTime) {
    mainGame->LoadContent(false);
    project->SetCurrentGameContent(mainGame);
    project->MarkGameContentFinished();
    EXPECT_TRUE(mainGame->IsFinished());
    mainGame->SetPlayTime(4321);
    mainGame->SaveContent(false);
    EXPECT_EQ(profile->GetPlayTime(0), 4321u);
    EXPECT_TRUE(ProfileFiles().empty());

    mainGame->SetFinished(false);
    ASSERT_TRUE(mainGame->FindProperty("Save Disabled", "")->SetBool(true));
    mainGame->SetPlayTime(5000);
    mainGame->SaveContent(false);
    EXPECT_EQ(profile->GetPlayTime(0), 5000u);
    // Deferred: the saving job writes it later.
    ASSERT_TRUE(mainGame->FindProperty("Save Disabled", "")->SetBool(false));
    mainGame->SetPlayTime(6000);
    mainGame->SaveContent(true);
    EXPECT_EQ(profile->GetPlayTime(0), 6000u);
    EXPECT_TRUE(ProfileFiles().empty());
}

TEST_F(ContentSaveTest, LoadingTwiceAnswersTheFirstNodeAndLoadsNothing) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);

    profile->SetPlayTime(0, 9000);
    const auto first = mainGame->LoadContent(true);
    ASSERT_EQ(first, mini.Node("Main game.B"));
    const auto sceneA = SceneOf("Main game.A");
    profile->SetPlayTime(0, 12000);
    EXPECT_EQ(mainGame->LoadContent(false), first);
    EXPECT_EQ(SceneOf("Main game.A"), sceneA);
    // Only the play time is refreshed from the profile.
    EXPECT_EQ(mainGame->GetPlayTime(), 12000u);
}

// A preload loads the files and tells nobody; the entry with its restore takes its hierarchies
// as they are and runs the rest of the load, an entry with the other restore drops them and
// loads its own, and a preload dropped leaves nothing behind.
// A preload runs while the game goes on drawing: its scenes draw apart, from where the
// stream stood when it began, and the entry moves the stream on by their draws, so the game
// draws next what it would after a load at the entry. A dropped preload moved nothing.
TEST_F(ContentSaveTest, APreloadsDrawsLeaveTheGameStreamWhereALoadAtTheEntryWould) {
    const auto content = AddContent("Rolls", 1);
    ASSERT_TRUE(content);
    contents.push_back(content);
    for (const char* name : {"R1", "R2"}) {
        const std::string file = std::string(name) + ".kyvemap";
        PutFile(file, {"First:CRandProbe", "Second:CRandProbe"});
        const auto made = mini.GetHierarchy()->NewObject(name, "CProject_Location", content);
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->FindProperty("Filename", "")->SetString(file));
    }
    content->PrepareContentRegistry();
    EngineSeedRand(11);
    std::vector<int> plain;
    for (int i = 0; i < 12; ++i)
        plain.push_back(EngineRand());

    // At the entry: three draws of the game, then the four of the load.
    EngineSeedRand(11);
    CRandProbe::Drawn().clear();
    for (int i = 0; i < 3; ++i)
        EngineRand();
    content->LoadContent(false);
    EXPECT_EQ(CRandProbe::Drawn(), std::vector<int>(plain.begin() + 3, plain.begin() + 7));
    const int afterEntry = EngineRand();
    EXPECT_EQ(afterEntry, plain[7]);
    content->UnloadContent();

    EngineSeedRand(11);
    CRandProbe::Drawn().clear();
    content->PreloadContent(false);
    ASSERT_TRUE(content->IsPreloaded());
    std::vector<int> meanwhile;
    for (int i = 0; i < 3; ++i)
        meanwhile.push_back(EngineRand());
    EXPECT_EQ(meanwhile, std::vector<int>(plain.begin(), plain.begin() + 3)) << "the preload drew from the game's stream";
    content->LoadContent(false);
    EXPECT_EQ(CRandProbe::Drawn(), std::vector<int>(plain.begin(), plain.begin() + 4));
    EXPECT_EQ(EngineRand(), afterEntry);
    content->UnloadContent();

    EngineSeedRand(11);
    content->PreloadContent(false);
    ASSERT_TRUE(content->IsPreloaded());
    content->DropPreload();
    EXPECT_EQ(EngineRand(), plain[0]);
}

TEST_F(ContentSaveTest, APreloadIsTakenByTheEntryWithItsRestoreAndDroppedOtherwise) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    mainGame->UnloadContent();
    project->SetSceneHierarchy(nullptr);
    Handled();
    container->handled.clear();
    manager->told.clear();

    mainGame->PreloadContent(true);
    ASSERT_TRUE(mainGame->IsPreloaded());
    EXPECT_FALSE(mainGame->IsLoaded());
    const auto preloadedA = SceneOf("Main game.A");
    ASSERT_TRUE(preloadedA);
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EXPECT_EQ(Handled(), std::vector<std::string>());
    EXPECT_TRUE(manager->told.empty());
    // A second preload changes nothing.
    mainGame->PreloadContent(false);
    EXPECT_EQ(SceneOf("Main game.A"), preloadedA);
    profile->SetPlayTime(0, 4000);
    EXPECT_EQ(mainGame->LoadContent(true), mini.Node("Main game.B"));
    EXPECT_FALSE(mainGame->IsPreloaded());
    EXPECT_TRUE(mainGame->IsLoaded());
    EXPECT_EQ(SceneOf("Main game.A"), preloadedA);
    EXPECT_EQ(mainGame->GetPlayTime(), 4000u);
    EXPECT_EQ(Handled(), (std::vector<std::string>{"4/1 at 4"}));
    mainGame->UnloadContent();
    container->handled.clear();

    mainGame->PreloadContent(true);
    const auto restoredA = SceneOf("Main game.A");
    ASSERT_TRUE(restoredA);
    EXPECT_FALSE(mainGame->LoadContent(false)) << "a fresh entry continues nowhere";
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::NotAsked);
    EXPECT_TRUE(SceneOf("Main game.A"));
    EXPECT_NE(SceneOf("Main game.A"), restoredA);
    mainGame->UnloadContent();
    container->handled.clear();

    mainGame->PreloadContent(true);
    ASSERT_TRUE(SceneOf("Main game.A"));
    mainGame->DropPreload();
    EXPECT_FALSE(mainGame->IsPreloaded());
    EXPECT_FALSE(mainGame->IsLoaded());
    EXPECT_FALSE(SceneOf("Main game.A"));
    EXPECT_FALSE(SceneOf("Main game.B"));
    EXPECT_FALSE(mainGame->GetZoomGroup("close.kyvemap"));
    EXPECT_FALSE(mainGame->GetTopHierarchy());
    EXPECT_EQ(Handled(), std::vector<std::string>());
}

TEST_F(ContentSaveTest, LoadAndUnloadTellTheStoreAndTheProfile) {
    profile->SetPlayTime(0, 2500);
    mainGame->LoadContent(false);
    // The first load starts the game: the play time starts again from 0.
    EXPECT_EQ(Handled(), (std::vector<std::string>{"4/1 at 0", "4/3 at 0"}));
    EXPECT_TRUE(profile->IsGameStarted(0));
    EXPECT_EQ(profile->GetPlayTime(0), 0u);
    EXPECT_EQ(manager->told, (std::vector<std::string>{"started 0"}));
    mainGame->UnloadContent();
    // The store stamps the time of an event posted without one.
    EXPECT_EQ(container->handled, (std::vector<std::string>{"4/2 at 0"}));
    container->handled.clear();

    profile->SetPlayTime(0, 2500);
    mainGame->LoadContent(false);
    EXPECT_EQ(Handled(), (std::vector<std::string>{"4/1 at 2.5"}));
    EXPECT_TRUE(mainGame->IsLoaded());
    project->SetCurrentGameContent(mainGame);
    project->MarkGameContentFinished();
    project->SetCurrentGameContent(nullptr);
    mainGame->UnloadContent();
    // The update ran inside the unload: the events are handled, finished first.
    ASSERT_EQ(container->handled.size(), 2u);
    EXPECT_EQ(container->handled[0].substr(0, 4), "4/4 ");
    EXPECT_EQ(container->handled[1].substr(0, 4), "4/2 ");
    EXPECT_FALSE(profile->IsGameStarted(0));
    EXPECT_EQ(manager->told, (std::vector<std::string>{"started 0", "cleared 0"}));
    EXPECT_FALSE(mainGame->IsLoaded());
    EXPECT_FALSE(mainGame->IsFinished());
    EXPECT_FALSE(SceneOf("Main game.A"));
    EXPECT_FALSE(mainGame->GetZoomGroup("close.kyvemap"));
}

TEST_F(ContentSaveTest, TheExtrasCountEveryLoadAsAStart) {
    const auto extras = AddContent("Extras", 2);
    contents.push_back(extras);
    extras->PrepareContentRegistry();
    for (int load = 0; load < 2; ++load) {
        extras->SetPlayTime(7000);
        extras->LoadContent(false);
        EXPECT_EQ(Handled(), (std::vector<std::string>{"4/1 at 0", "4/3 at 0"})) << load;
        extras->UnloadContent();
        container->handled.clear();
    }
    EXPECT_FALSE(profile->IsGameStarted(2));
    EXPECT_TRUE(manager->told.empty());
}

// The Extras' puzzles are picked one at a time: their entry loads no scene, each loads when it
// is first asked for, and a save carries the scenes never loaded as the save it came from held
// them, through any number of saves.
TEST_F(ContentSaveTest, TheExtrasLoadEachSceneWhenAskedAndTheirSavesCarryTheOthers) {
    const auto extras = AddContent("Extras", 2);
    ASSERT_TRUE(extras);
    contents.push_back(extras);
    for (const char* name : {"P1", "P2"}) {
        const std::string file = std::string(name) + ".kyvemap";
        PutFile(file, {"Board"});
        const auto made = mini.GetHierarchy()->NewObject(name, "CProject_MiniGame", extras);
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->FindProperty("Filename", "")->SetString(file));
    }
    extras->PrepareContentRegistry();
    const auto p1 = mini.Node("Extras.P1");
    const auto p2 = mini.Node("Extras.P2");
    ASSERT_TRUE(p1 && p2);
    const auto loadedScene = [&](const std::shared_ptr<CHierarchyObject>& node) {
        const auto* entry = extras->FindEntry(*node);
        return entry ? entry->hierarchy : nullptr;
    };
    const auto asked = [&](const std::shared_ptr<CHierarchyObject>& node) {
        const auto scene = project->GetHierarchyOfNode(node);
        EXPECT_TRUE(scene) << node->GetName();
        EXPECT_EQ(scene, loadedScene(node)) << "asked twice, loaded once";
        return scene;
    };
    const std::string save = profiles + "SaveExtras_03.kyv";
    const auto savedNames = [&] {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : ReadEntries(save))
            names.push_back(name);
        return names;
    };

    extras->LoadContent(false);
    EXPECT_FALSE(loadedScene(p1));
    EXPECT_FALSE(loadedScene(p2));
    EXPECT_EQ(extras->GetProgress(), 1.0f);
    const auto first = asked(p1);
    ASSERT_TRUE(first && first->FindObjectByPath("Board"));
    EXPECT_FALSE(loadedScene(p2)) << "only the scene asked for loads";
    ASSERT_TRUE(first->NewObject("Solved", "CHierarchyObject", first->GetRoot()));
    extras->SaveContent(false);
    ASSERT_EQ(extras->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"SaveExtras_03_P1.kyvebin", "SaveExtras_03_values.txt"}));
    extras->UnloadContent();

    // Restored: P2 is played, P1 never asked for, and the game saved twice.
    extras->LoadContent(true);
    ASSERT_EQ(extras->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    EXPECT_FALSE(loadedScene(p1));
    const auto second = asked(p2);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->FindObjectByPath("Board"));
    ASSERT_TRUE(second->NewObject("Turned", "CHierarchyObject", second->GetRoot()));
    for (int saves = 0; saves < 2; ++saves) {
        extras->SaveContent(false);
        ASSERT_EQ(extras->GetSaveOutcome(), ESaveOutcome::Saved) << saves;
    }
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"SaveExtras_03_P1.kyvebin", "SaveExtras_03_P2.kyvebin",
                                                      "SaveExtras_03_values.txt"}));
    EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(profiles + "SaveExtras_03"));
    // Asked for after those saves and a refresh that forgets every package mounted by hand,
    // P1 comes from the last save.
    GetEngineCore()->GetFileSystem()->Refresh(nullptr);
    const auto carried = asked(p1);
    ASSERT_TRUE(carried);
    EXPECT_TRUE(carried->FindObjectByPath("Solved"));
    extras->UnloadContent();

    extras->LoadContent(true);
    EXPECT_TRUE(asked(p1)->FindObjectByPath("Solved"));
    EXPECT_TRUE(asked(p2)->FindObjectByPath("Turned"));
    extras->UnloadContent();

    // A fresh start forgets the save: its scenes load fresh and its next save carries nothing.
    extras->LoadContent(false);
    EXPECT_FALSE(asked(p1)->FindObjectByPath("Solved"));
    extras->SaveContent(false);
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"SaveExtras_03_P1.kyvebin", "SaveExtras_03_values.txt"}));
    extras->UnloadContent();
    extras->LoadContent(true);
    EXPECT_FALSE(asked(p2)->FindObjectByPath("Turned"));
}

// An Extras puzzle solved and saved, its scene file then renamed by a game's update: a session
// that does not open it carries it into its save under the new name, and the one after opens it
// solved.
TEST_F(ContentSaveTest, AnExtrasSceneRenamedByAnUpdateIsCarriedAndOpenedFromTheSave) {
    PutFile("p1.kyvemap", {"Board"});
    PutFile("p2.kyvemap", {"Board"});
    PutFile("puzzle_one.kyvemap", {"Board"});
    // The mini project with an Extras content of two puzzles, the first's file as given.
    const auto load = [&](const std::string& name, const std::string& firstFile) {
        std::string text = MiniProject::ProjectText();
        const auto puzzle = [](const char* node, int guid, const std::string& file) {
            return std::string("\t\t\t<OBJECT NAME=\"") + node + "\" CLASSNAME=\"CProject_MiniGame\" GUID=\"7:1:0:0:0:0:0:0:0:0:" +
                   std::to_string(guid) + "\">\n\t\t\t\t<SCHEMA><PROPERTY NAME=\"Filename\">" + file +
                   "</PROPERTY></SCHEMA>\n\t\t\t</OBJECT>\n";
        };
        text.insert(text.rfind("\t</OBJECT>\n</HIERARCHY>"),
                    "\t\t<OBJECT NAME=\"Extras\" CLASSNAME=\"CProject_GameContent\" GUID=\"7:1:0:0:0:0:0:0:0:0:40\">\n"
                    "\t\t\t<SCHEMA><PROPERTY NAME=\"Content Type\">2</PROPERTY></SCHEMA>\n" +
                        puzzle("P1", 41, firstFile) + puzzle("P2", 42, "p2.kyvemap") + "\t\t</OBJECT>\n");
        PutBytes(name, text);
        project = mini.Load(name);
        EXPECT_TRUE(project);
        mainGame = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
        const auto extras = DynamicCast<CProject_GameContent>(mini.Node("Extras"));
        EXPECT_TRUE(mainGame && extras);
        mainGame->PrepareContentRegistry();
        extras->PrepareContentRegistry();
        project->SetGameContentOfKind(0, mainGame);
        project->SetGameContentOfKind(2, extras);
        return extras;
    };
    const auto opened = [&](const char* node) { return project->GetHierarchyOfNode(mini.Node(node)); };

    auto extras = load("with_extras.kyveproject", "p1.kyvemap");
    ASSERT_TRUE(extras);
    extras->LoadContent(false);
    const auto first = opened("Extras.P1");
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->NewObject("Solved", "CHierarchyObject", first->GetRoot()));
    extras->SaveContent(false);
    ASSERT_EQ(extras->GetSaveOutcome(), ESaveOutcome::Saved);
    extras->UnloadContent();

    extras = load("renamed_extras.kyveproject", "puzzle_one.kyvemap");
    ASSERT_TRUE(extras);
    extras->LoadContent(true);
    ASSERT_EQ(extras->GetRestoreOutcome(), ERestoreOutcome::FromSave);
    ASSERT_TRUE(opened("Extras.P2"));
    extras->SaveContent(false);
    ASSERT_EQ(extras->GetSaveOutcome(), ESaveOutcome::Saved);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : ReadEntries(profiles + "SaveExtras_03.kyv"))
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"SaveExtras_03_puzzle_one.kyvebin", "SaveExtras_03_p2.kyvebin",
                                               "SaveExtras_03_values.txt"}));
    extras->UnloadContent();

    extras->LoadContent(true);
    const auto carried = opened("Extras.P1");
    ASSERT_TRUE(carried);
    EXPECT_TRUE(carried->FindObjectByPath("Solved"));
    extras->UnloadContent();
}

TEST_F(ContentSaveTest, WithoutAProfileDeveloperIsCreatedOnce) {
    manager->Deselect();
    mainGame->LoadContent(false);
    mainGame->SaveContent(false);
    mainGame->SaveContent(false);
    int developers = 0;
    for (const auto& known : manager->GetProfiles())
        developers += known->GetName() == "developer" ? 1 : 0;
    EXPECT_EQ(developers, 1);
    ASSERT_TRUE(manager->GetActiveProfile());
    EXPECT_EQ(manager->GetActiveProfile()->GetName(), "developer");
    // Ann holds index 3; the developer takes the lowest free one.
    EXPECT_TRUE(fs::exists(profiles + "Save_01.kyv"));
    EXPECT_TRUE(fs::exists(profiles + "Save_01_bak.kyv"));
}

TEST_F(ContentSaveTest, AnEmptySaveNameWritesAndMountsNothing) {
    profile->SetSaveIndex(-1);
    mainGame->LoadContent(false);
    {
        WarningCapture log;
        mainGame->SaveContent(false);
        EXPECT_EQ(log.warnings.size(), 1u);
    }
    EXPECT_TRUE(ProfileFiles().empty());
    EXPECT_FALSE(fs::exists(mini.Folder().Program() + "profile.kyv"));
    mainGame->UnloadContent();
    // A package that would be "<profile folder>.kyv" is never looked at.
    WriteFileBytes(mini.Folder().Program() + "profile.kyv", "not a package");
    WarningCapture log;
    mainGame->LoadContent(true);
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::NoSave);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("no save name"), std::string::npos);
    EXPECT_EQ(mainGame->GetTopFile(), "hud.kyvemap");
}

TEST_F(ContentSaveTest, AFailedSaveNeverTouchesTheGoodCopies) {
    mainGame->LoadContent(false);
    EnterB();
    mainGame->SaveContent(false);
    ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    ChangeSceneA();
    const std::string save = ReadFileBytes(SavePath());
    const std::string backup = ReadFileBytes(BackupPath());
    ASSERT_EQ(save, backup);

    const std::string scratch = "Save_03_new.kyv";
    struct Case {
        const char* name;
        // The fault: true fails the step. Writes to the scratch package are counted.
        std::function<bool(const SFileWriteStep& step, int& scratchWrites)> fault;
        ESaveOutcome outcome;
    } cases[] = {
        {"an entry write",
         [&](const SFileWriteStep& step, int& writes) {
             return step.step == EFileWriteStep::Write && Base(step.target) == scratch && ++writes == 5;
         },
         ESaveOutcome::Failed},
        {"the package's creation",
         [&](const SFileWriteStep& step, int&) {
             return step.step == EFileWriteStep::Create && Base(step.target) == scratch;
         },
         ESaveOutcome::Failed},
        {"Finish",
         [&](const SFileWriteStep& step, int&) {
             return step.step == EFileWriteStep::Sync && Base(step.target) == scratch;
         },
         ESaveOutcome::Failed},
        {"the read-back",
         [&](const SFileWriteStep& step, int&) {
             // A byte of the finished scratch package turns on its way to the disk.
             if (step.step == EFileWriteStep::Replace && Base(step.target) == scratch)
                 FlipByte(step.source, 600);
             return false;
         },
         ESaveOutcome::Failed},
        {"the replacing rename",
         [&](const SFileWriteStep& step, int&) {
             return step.step == EFileWriteStep::Replace && Base(step.target) == "Save_03.kyv";
         },
         ESaveOutcome::Failed},
        {"the backup copy",
         [&](const SFileWriteStep& step, int&) {
             return step.step == EFileWriteStep::Write && Base(step.target) == "Save_03_bak.kyv";
         },
         ESaveOutcome::SavedBackupKept},
        {"the backup's rename",
         [&](const SFileWriteStep& step, int&) {
             return step.step == EFileWriteStep::Replace && Base(step.target) == "Save_03_bak.kyv";
         },
         ESaveOutcome::SavedBackupKept},
    };
    for (const Case& c : cases) {
        WriteFileBytes(SavePath(), save);
        WriteFileBytes(BackupPath(), backup);
        int writes = 0;
        {
            FaultScope fault([&](const SFileWriteStep& step) { return c.fault(step, writes); });
            mainGame->SaveContent(false);
        }
        EXPECT_EQ(mainGame->GetSaveOutcome(), c.outcome) << c.name;
        if (c.outcome == ESaveOutcome::Failed) {
            EXPECT_EQ(ReadFileBytes(SavePath()), save) << c.name;
        } else {
            const std::string written = ReadFileBytes(SavePath());
            EXPECT_NE(written, save) << c.name;
            EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(profiles + "Save_03")) << c.name;
        }
        EXPECT_EQ(ReadFileBytes(BackupPath()), backup) << c.name;
        EXPECT_EQ(LeftOvers(), std::vector<std::string>()) << c.name;
    }
    // Without a fault the new save and its backup go in place.
    mainGame->SaveContent(false);
    EXPECT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
    EXPECT_NE(ReadFileBytes(SavePath()), save);
    EXPECT_EQ(ReadFileBytes(BackupPath()), ReadFileBytes(SavePath()));
}

TEST_F(ContentSaveTest, TheFilePartsRunOnAWorkerAndTouchNoProfileOrStore) {
    manager->Deselect();
    SContentLoadPlan load;
    ASSERT_TRUE(mainGame->BeginLoadContent(true, load));
    // The main thread made the developer profile and resolved the names.
    ASSERT_TRUE(manager->GetActiveProfile());
    EXPECT_EQ(load.saveName, "Save_01");
    EXPECT_EQ(load.backupName, "Save_01_bak");
    const auto developer = manager->GetActiveProfile();
    std::thread([&] { mainGame->LoadContentFiles(load); }).join();
    EXPECT_EQ(mainGame->GetRestoreOutcome(), ERestoreOutcome::NoSave);
    EXPECT_FALSE(mainGame->IsLoaded());
    EXPECT_FALSE(developer->IsGameStarted(0));
    EXPECT_TRUE(store->GetQueue().empty());
    EXPECT_TRUE(manager->told.empty());
    EXPECT_FALSE(mainGame->FinishLoadContent());
    EXPECT_TRUE(developer->IsGameStarted(0));
    EXPECT_EQ(store->GetQueue().size(), 2u);

    EnterB();
    mainGame->SetPlayTime(3000);
    SContentSavePlan save;
    ASSERT_TRUE(mainGame->PrepareSaveContent(false, save));
    EXPECT_EQ(developer->GetPlayTime(0), 3000u);
    ESaveOutcome outcome = ESaveOutcome::NotWritten;
    std::thread([&] { outcome = mainGame->WriteSaveContent(save); }).join();
    EXPECT_EQ(outcome, ESaveOutcome::Saved);
    EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(profiles + "Save_01"));
    EXPECT_EQ(RunTool("cmp -s '" + profiles + "Save_01.kyv' '" + profiles + "Save_01_bak.kyv'"), 0);
}

// The counter of the crash driver: an object of B's scene whose name carries it.
constexpr const char* kCounterPrefix = "Counter ";

std::string CounterIn(CHierarchy& scene) {
    const std::shared_ptr<CHierarchyObject> root = scene.GetRoot();
    for (std::size_t i = 0; root && i < root->GetChildCount(); ++i)
        if (const auto child = root->GetChild(i); child && child->GetName().rfind(kCounterPrefix, 0) == 0)
            return child->GetName().substr(std::strlen(kCounterPrefix));
    return "none";
}

// Run only as the child of the crash-safety test (it is told where by the environment): saves
// the content with the counter at 1, 2, 3, ... and appends each number to the report once its
// save has returned, until it is killed.
TEST_F(ContentSaveTest, DISABLED_CrashDriverSavesACounterUntilKilled) {
    const char* folder = std::getenv("VELTO_CRASH_PROFILES");
    const char* report = std::getenv("VELTO_CRASH_REPORT");
    if (!folder || !report)
        GTEST_SKIP() << "the crash-safety test's child";
    manager->SetProfileFolder(folder);
    mainGame->LoadContent(false);
    EnterB();
    const auto scene = SceneOf("Main game.B");
    const std::shared_ptr<CHierarchyObject> counter = scene->NewObject("Counter 0", "CHierarchyObject", scene->GetRoot());
    ASSERT_TRUE(counter);
    const int out = ::open(report, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    for (int i = 1;; ++i) {
        counter->SetName(kCounterPrefix + std::to_string(i));
        mainGame->SaveContent(false);
        ASSERT_EQ(mainGame->GetSaveOutcome(), ESaveOutcome::Saved);
        const std::string line = std::to_string(i) + "\n";
        ASSERT_EQ(::write(out, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
}

// The driver above is killed with SIGKILL at seeded random moments; after each kill the save
// (or, when it fails its checks, the backup) restores with the last reported counter or the one
// being written, and no file under either name is ever partly written.
TEST_F(ContentSaveTest, SavesKilledAtAnyMomentLeaveTheLastOrTheNextCounter) {
    const TempDir crash;
    const std::string folder = crash.File("profile") + "/";
    fs::create_directories(folder);
    const std::string report = crash.File("report.txt");
    std::mt19937 random(20261217);
    constexpr int kRuns = 4;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string reportedBefore = ReadFileBytes(report);
        const long before = std::count(reportedBefore.begin(), reportedBefore.end(), '\n');
        const long waitLines = before + 1 + static_cast<long>(random() % 3);
        // Up to a few saves' time past the report: kills fall inside the writes and renames too.
        const auto extra = std::chrono::microseconds(random() % 300000);

        const std::string filter = "--gtest_filter=ContentSaveTest.DISABLED_CrashDriverSavesACounterUntilKilled";
        const std::string environmentFolder = "VELTO_CRASH_PROFILES=" + folder;
        const std::string environmentReport = "VELTO_CRASH_REPORT=" + report;
        std::vector<std::string> arguments = {"/proc/self/exe", filter, "--gtest_also_run_disabled_tests"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = {environmentFolder, environmentReport};
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "VELTO_CRASH_", 12) != 0)
                environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Until the driver has reported enough saves (or has ended, which fails below).
        bool ended = false;
        int status = 0;
        for (;;) {
            const std::string lines = ReadFileBytes(report);
            if (std::count(lines.begin(), lines.end(), '\n') >= waitLines)
                break;
            if (waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(ended) << "the driver ended by itself with status " << status;
        std::this_thread::sleep_for(extra);
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string lines = ReadFileBytes(report);
        const long reported = std::count(lines.begin(), lines.end(), '\n');
        for (const char* name : {"Save_03", "Save_03_bak"}) {
            if (PackageFileExists(folder + name)) {
                EXPECT_TRUE(CProject_GameContent::VerifySavedPackage(folder + name)) << name << " is partly written";
            }
        }
        manager->SetProfileFolder(folder);
        ASSERT_EQ(mainGame->LoadContent(true), mini.Node("Main game.B"));
        const ERestoreOutcome outcome = mainGame->GetRestoreOutcome();
        EXPECT_TRUE(outcome == ERestoreOutcome::FromSave || outcome == ERestoreOutcome::FromBackup);
        const auto scene = SceneOf("Main game.B");
        ASSERT_TRUE(scene);
        // The driver counts from 1 in every run: the last it reported in this run, or the next.
        const long inRun = reported - before;
        const std::string restored = CounterIn(*scene);
        EXPECT_TRUE(restored == std::to_string(inRun) || restored == std::to_string(inRun + 1))
            << "restored " << restored << " after " << inRun << " reported saves";
        mainGame->UnloadContent();
        project->SetSceneHierarchy(nullptr);
    }
}

} // namespace
} // namespace Test
} // namespace Velto
