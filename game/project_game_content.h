#pragma once
// CProject_GameContent: one of the project's up to three game contents (0 main game,
// 1 collector's-edition part, 2 extras). It keeps its own registry of the scene nodes
// below it, loaded when the player enters the content, and counts the time spent in it.
#include "game/project_nodes.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchy;
class IAsyncTask;
struct SHierarchyLoadOptions;

// Milliseconds of the play-time count: the steady clock since its first reading, unless a
// test has set a clock of its own (an empty function gives the steady clock back).
std::uint32_t GetPlayClockMilliseconds();
void SetPlayClock(std::function<std::uint32_t()> clock);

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

    // Every scene node below the content except zooms, diaries and nodes without a file;
    // the HUD node is kept apart with its file.
    void PrepareContentRegistry();
    // The binary form of a hierarchy file name, the name itself when it has none.
    std::string ResolveHierarchyFileName(const std::string& fileName) const;
    // The file name of the registry entry holding the hierarchy; empty when none does.
    std::string GetHierarchyFileNameOf(const CHierarchy* hierarchy) const;
    // The content's load gives an entry its hierarchy; false for a node without an entry.
    bool SetEntryHierarchy(const CHierarchyObject& node, const std::shared_ptr<CHierarchy>& hierarchy);

    // Zoom groups (game/project_zoom_groups.cpp). A zoom record: the name of a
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

    // Top scene (game/project_top_scenes.cpp).
    void LoadTopScene();
    std::shared_ptr<CHierarchyObject> GetHUDScene() const { return hudScene_.lock(); }
    void SetHUDScene(const std::shared_ptr<CHierarchyObject>& hudScene) { hudScene_ = hudScene; }
    void DropTopHierarchy();
    std::shared_ptr<CHierarchy> GetTopHierarchy() const { return topHierarchy_; }
    // The HUD file, or its saved copy when a saved game is restored.
    void SetTopFile(const std::string& fileName) { topFile_ = fileName; }
    const std::string& GetTopFile() const { return topFile_; }

    // The script functions; the background jobs come with the loading cut scene.
    void PollAsyncLoading();
    void PollAsyncSaving();

    std::int32_t GetContentType() const { return contentType_; }
    bool IsSaveDisabled() const { return saveDisabled_; }
    const Registry& GetRegistry() const { return registry_; }
    const SEntry* FindEntry(const CHierarchyObject& node) const;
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
    std::shared_ptr<IAsyncTask> loadingTask_;
    std::shared_ptr<IAsyncTask> savingTask_;
    // Written by the loading job's thread, read by the main thread; 0 to 1.
    std::atomic<float> progress_{0.0f};
};

} // namespace Velto
