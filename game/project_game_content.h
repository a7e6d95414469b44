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
    // The binary form of a hierarchy file name.
    std::string ResolveHierarchyFileName(const std::string& fileName) const;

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
