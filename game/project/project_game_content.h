#pragma once
// CProject_GameContent: one of the project's up to three game contents (0 main game,
// 1 collector's-edition part, 2 extras). It keeps its own registry of the scene nodes
// below it, loaded when the player enters the content, and counts the time spent in it.
#include "game/project/project_nodes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Velto {

class CHierarchy;
class IAsyncTask;
class IFileSystem;
class IPackageFactory;
struct SHierarchyLoadOptions;

// Milliseconds of the play-time count: the steady clock since its first reading, unless a
// test has set a clock of its own (an empty function gives the steady clock back).
std::uint32_t GetPlayClockMilliseconds();
void SetPlayClock(std::function<std::uint32_t()> clock);

// Where a restore found the saved game.
enum class ERestoreOutcome {
    // The load was fresh, or nothing was loaded yet.
    NotAsked,
    FromSave,
    FromBackup,
    // Neither file is there (or the profile has no save name).
    NoSave,
    // A file is there but neither passes the checks; both are kept as they are.
    Damaged,
};

// How far the last write of the saved game came.
enum class ESaveOutcome {
    // Nothing was to be written, or nothing was tried yet.
    NotWritten,
    // The new save and its backup are in place (or, with backups off, the backup is gone).
    Saved,
    // The new save is in place; the old backup stayed as it was.
    SavedBackupKept,
    // The save and its backup are as they were before.
    Failed,
};

// What the main thread resolves before the file part of a load runs (on any thread).
struct SContentLoadPlan {
    // Empty when the load is fresh.
    std::string folder;
    std::string saveName;
    std::string backupName;
};

// What the main thread resolves before the file part of a save runs.
struct SContentSavePlan {
    std::string folder;
    std::string saveName;
    std::string backupName;
    bool backupsEnabled = true;
    // The project's own saved values, one text a line ("seed<n>": the hint seed).
    std::string savedValues;
};

class CProject_GameContent : public CProject_Group {
public:
    // One scene node of the content.
    struct SEntry {
        std::shared_ptr<CProject_Hierarchy> node;
        std::string fileName;
        // Empty until the content is loaded.
        std::shared_ptr<CHierarchy> hierarchy;
        std::vector<std::string> zoomFiles;
    };
    // In tree order.
    using Registry = std::map<NodePosition, SEntry>;

    CProject_GameContent();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The hierarchy-object update, then the play time.
    void Update(float seconds) override;
    // The content's hierarchies go with it.
    void Destroy() override;

    // Every scene node below the content except zooms, diaries and nodes without a file;
    // the HUD node is kept apart with its file.
    void PrepareContentRegistry();
    // The binary form of a hierarchy file name, the name itself when it has none.
    std::string ResolveHierarchyFileName(const std::string& fileName) const;
    // The file name of the registry entry holding the hierarchy; empty when none does.
    std::string GetHierarchyFileNameOf(const CHierarchy* hierarchy) const;
    // The content's load gives an entry its hierarchy; false for a node without an entry.
    bool SetEntryHierarchy(const CHierarchyObject& node, const std::shared_ptr<CHierarchy>& hierarchy);

    // Zoom groups (game/project/project_zoom_groups.cpp). A zoom record: the name of a
    // "CProject_Zoom" child of a scene node and its non-empty "Filename".
    struct SZoomRecord {
        std::string name;
        std::string fileName;
    };
    // Empty unless the node is a location, a minigame or a hidden-object game.
    static std::vector<SZoomRecord> CollectZoomNodes(const CHierarchyObject& node);
    // Loads each zoom file not loaded yet into a "CZoomGroup" of the node's hierarchy and
    // lists the node's zoom files.
    void CreateZoomGroups(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<CHierarchyObject>& node,
                          std::vector<std::string>& zoomFiles, SHierarchyLoadOptions& options);
    // A restored hierarchy: its groups are mapped by their stored file.
    void RegisterZoomGroups(const std::shared_ptr<CHierarchy>& hierarchy, const std::shared_ptr<CHierarchyObject>& node,
                            std::vector<std::string>& zoomFiles);
    // The node's groups move into its hierarchy and its zoom scene binds their contents.
    void EnterZoomGroups(const std::shared_ptr<CHierarchyObject>& node);
    // Empty for a file without a live group.
    std::shared_ptr<CHierarchyObject> GetZoomGroup(const std::string& zoomFile) const;
    // The list kept in the node's registry entry; false without an entry.
    bool SetEntryZoomFiles(const CHierarchyObject& node, const std::vector<std::string>& zoomFiles);

    // Top scene (game/project/project_top_scenes.cpp).
    void LoadTopScene();
    std::shared_ptr<CHierarchyObject> GetHUDScene() const { return hudScene_.lock(); }
    void SetHUDScene(const std::shared_ptr<CHierarchyObject>& hudScene) { hudScene_ = hudScene; }
    void DropTopHierarchy();
    std::shared_ptr<CHierarchy> GetTopHierarchy() const { return topHierarchy_; }
    // The HUD file, or its saved copy when a saved game is restored.
    void SetTopFile(const std::string& fileName) { topFile_ = fileName; }
    const std::string& GetTopFile() const { return topFile_; }

    // Load, save and unload (game/project/project_content_save.cpp). Each runs a main-thread part
    // (profile, input filter, achievements) and a file part; the loading and saving jobs
    // run the file part on their worker between the main-thread halves.
    // The node a restored game continues at; empty when none.
    std::shared_ptr<CProject_Hierarchy> LoadContent(bool restore);
    void SaveContent(bool deferred);
    void UnloadContent();
    void ResetPlayTime();

    // Main thread. False when the content is loaded already: then nothing more is done and
    // the continue node stands.
    bool BeginLoadContent(bool restore, SContentLoadPlan& outPlan);
    // Ahead of the player's entry (from the Extras' page of tiles): the file part of the load
    // starts on a worker now, and the next LoadContent (restore) only waits for it and runs
    // its main-thread half, so the click that enters does not wait for every scene's file.
    // Nothing when the content is loaded, preloaded or has a job running.
    void PreloadContent(bool restore);
    // A preload the player did not enter: its hierarchies go, as if it never ran.
    void DropPreload();
    bool IsPreloaded() const { return preloaded_; }
    // Mounts the saved package and loads the content's hierarchies, zoom groups and top scene.
    void LoadContentFiles(const SContentLoadPlan& plan);
    // The file part of a preload, its draws apart from the game's stream and its GUIDs from
    // the sequence's.
    void LoadPreloadFiles(const SContentLoadPlan& plan);
    // Main thread: the game-started flag, the play time and the achievement events.
    std::shared_ptr<CProject_Hierarchy> FinishLoadContent();
    // Main thread. Stores the play time; false when no package is to be written.
    bool PrepareSaveContent(bool deferred, SContentSavePlan& outPlan);
    // Writes the package under a scratch name, verifies it, then puts it and its backup in
    // place; a failure leaves the save and the backup as they were.
    ESaveOutcome WriteSaveContent(const SContentSavePlan& plan);
    // The package at folder + name passes every check: trailer and checksum, directory,
    // each compressed entry decoded to its size, each XML entry whole. With names, the
    // package holds exactly those entries in that order.
    static bool VerifySavedPackage(const std::string& path, const std::vector<std::string>* names = nullptr);

    // The Extras' puzzles are picked one by one from a page: their content loads no scene at
    // its entry, each scene loads when the player (or an object) first asks for it, and a save
    // carries the scenes never loaded as the restored save held them.
    bool LoadsScenesOnDemand() const;
    // The node's scene, loaded now from the save the content restored (or its own file);
    // empty when the content is not loaded, loads its scenes at its entry, the node has no
    // entry, or a job works on the scenes. Main thread.
    std::shared_ptr<CHierarchy> LoadEntryOnDemand(const CHierarchyObject& node);

    bool IsLoaded() const { return loaded_; }
    bool IsFinished() const { return finished_; }
    void SetFinished(bool finished) { finished_ = finished; }
    std::shared_ptr<CProject_Hierarchy> GetContinueNode() const { return continueNode_; }
    float GetProgress() const { return progress_.load(std::memory_order_relaxed); }
    ERestoreOutcome GetRestoreOutcome() const { return restoreOutcome_; }
    ESaveOutcome GetSaveOutcome() const { return saveOutcome_; }

    // The script functions the project's "UpdateWorkingThread" calls once a frame while the
    // loading cut scene runs a job: the first call starts the job on a worker (or runs it
    // here when no worker starts), the call that finds it ended fires "JobCompleted".
    void PollAsyncLoading();
    void PollAsyncSaving();
    // Until a running loading job, or else saving job, has ended; the job is collected at
    // its next poll.
    void WaitForJob();
    bool IsJobRunning() const { return loadingTask_ != nullptr || savingTask_ != nullptr; }

    std::int32_t GetContentType() const { return contentType_; }
    bool IsSaveDisabled() const { return saveDisabled_; }
    // Both wait for a preload's job first, unless asked on its own thread.
    const Registry& GetRegistry() const;
    const SEntry* FindEntry(const CHierarchyObject& node) const;
    // The first node of the table whose "Cheat" is the text (game/project/project_cheats.cpp). Without
    // one, every object of the created hierarchies, table entry by entry, hears the text
    // (game/objects/cheat_listener.h), and the answer is empty.
    std::shared_ptr<CProject_Hierarchy> FindCheatTarget(const std::string& text) const;
    std::shared_ptr<CProject_HUD> GetHUDNode() const { return hudNode_; }
    const std::string& GetHUDFile() const { return hudFile_; }

    std::uint32_t GetPlayTime() const { return playTime_.load(); }
    void SetPlayTime(std::uint32_t milliseconds) { playTime_.store(milliseconds); }
    std::uint32_t GetLastTick() const { return lastTick_; }
    void RestartLastTick() { lastTick_ = GetPlayClockMilliseconds(); }
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

private:
    void CountPlayTime();
    // The play time as the profile keeps it.
    void ReadPlayTime();
    // The bypass of the active-widgets filter goes off when the content is entered.
    static void FilterWidgetsInput();
    // The part of BeginLoadContent a preload runs too: the idle wait and the restore plan.
    void PlanLoadContent(bool restore, SContentLoadPlan& outPlan);
    // Until a preload's job has ended; at once on the job's own thread.
    void AwaitPreload() const;
    // A preload, for LoadContent or the loading job with that restore: true when it is taken
    // (its job collected, the main-thread half still to run); otherwise it is dropped.
    bool TakePreload(bool restore);
    // Every hierarchy the content made, its zoom groups and top scene, gone.
    void ReleaseHierarchies();
    // The save a content loading on demand keeps mounted is unmounted.
    void LetGoOfSave();
    // The name is a scene entry of the save the content's scenes load from.
    bool SaveHolds(const std::string& name) const;
    // The word to map the held first words of the scene's saved form to; 0 when it holds
    // them whole.
    std::uint32_t HeldWordOf(const std::string& fileName) const;
    // A scene never loaded goes into the new package, under its file name, as the save it was
    // restored from held it (under heldName); nothing when that save has none. False when its
    // bytes do not read.
    bool CarrySavedScene(IFileSystem& files, IPackageFactory& package, const std::string& heldName,
                         const std::string& fileName, const std::string& saveName,
                         std::vector<std::string>& names) const;
    // The entry's scene from the save (prefix and its entry there) or else its own file, with
    // its zoom groups. Answers the scene's HUD, if it holds one.
    std::shared_ptr<CHierarchyObject> LoadEntry(SEntry& entry, const std::string& prefix, SHierarchyLoadOptions& options);
    // The file name the save with the prefix holds the entry's scene under: its own, or the one
    // its node's scene had when the save was written (its "Filename" changed since); empty when
    // the save holds none of its node's.
    std::string SavedFileNameOf(const SEntry& entry, const std::string& prefix) const;
    // No scene of the restored save held the HUD: the scenes it holds that no node loads now,
    // where the player was, are named with the fall-back.
    void WarnOfPlaceNotFound(const std::string& prefix) const;

    // Registered properties.
    std::int32_t contentType_ = 0;
    bool saveDisabled_ = false;

    // A saving job reads it while the update adds to it.
    std::atomic<std::uint32_t> playTime_{0};
    std::uint32_t lastTick_;
    bool paused_ = false;
    Registry registry_;
    std::shared_ptr<CProject_HUD> hudNode_;
    std::string hudFile_;
    std::string topFile_;
    std::shared_ptr<CHierarchy> topHierarchy_;
    std::weak_ptr<CHierarchyObject> hudScene_;
    // The zoom groups by zoom file; the groups come with the zoom scenes.
    std::map<std::string, std::weak_ptr<CHierarchyObject>> zoomGroups_;
    bool loaded_ = false;
    bool finished_ = false;
    std::shared_ptr<CProject_Hierarchy> continueNode_;
    // Found by the file part of a load; the main-thread half makes it the continue node.
    std::shared_ptr<CProject_Hierarchy> foundNode_;
    // The saved values the file part of a restore read; the main-thread half applies them.
    std::string restoredValues_;
    // The entry prefix of the save the scenes load from ("" when the content started afresh)
    // and the package mounted for it: a content loading on demand keeps both until it is
    // loaded again, and its own saves move them to the package they wrote.
    std::string savedPrefix_;
    // For a restored save: the word the game's data has where a save written before GUIDs'
    // first words of 2^31 and above were read whole holds 2147483647
    // (SHierarchyLoadOptions::savedFirstWord; HeldWordOf says which scenes take it); else 0.
    std::uint32_t savedFirstWord_ = 0;
    // Whether the save's scenes hold those words whole, but for the scenes (by entry file name)
    // it carried unopened from an older save, which still hold them at 2147483647.
    bool savedWhole_ = true;
    // Whether the save marks every such scene (as this build's saves do); one that reads its
    // words whole but does not may have carried an older save's scenes unmarked.
    bool savedMarksHeld_ = true;
    std::set<std::string> heldScenes_;
    // The save's scene file name of each node (by GUID text) that the save names; empty for a
    // save of the build before it named them.
    std::map<std::string, std::string> savedSceneOfNode_;
    std::string mountedSave_;
    // That package's entry names.
    std::set<std::string> savedScenes_;
    ERestoreOutcome restoreOutcome_ = ERestoreOutcome::NotAsked;
    ESaveOutcome saveOutcome_ = ESaveOutcome::NotWritten;
    std::shared_ptr<IAsyncTask> loadingTask_;
    std::shared_ptr<IAsyncTask> savingTask_;
    // The main-thread half still to run when the job is collected.
    bool loadToFinish_ = false;
    bool saveToFinish_ = false;
    // The file part ran, or runs as loadingTask_, ahead of the entry (PreloadContent).
    bool preloaded_ = false;
    bool preloadRestore_ = false;
    // The thread the preload's file part runs on, while it runs.
    std::atomic<std::thread::id> preloadThread_{};
    // The preload draws apart from the game's stream, from where it stood when the preload
    // began; its entry moves the stream on by as many draws, at the moment a load at the
    // entry would have made them.
    std::uint32_t preloadRandFrom_ = 0;
    std::atomic<std::uint64_t> preloadDraws_{0};
    // Its new GUIDs too, where a seeded sequence hands them out (replays).
    std::uint64_t preloadGuidFrom_ = 0;
    std::atomic<std::uint64_t> preloadGuids_{0};
    // Written by the loading job's thread, read by the main thread; 0 to 1.
    std::atomic<float> progress_{0.0f};
};

} // namespace Velto
