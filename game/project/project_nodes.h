#pragma once
// The nodes of the project tree below CProject. A group node only arranges the tree; a
// hierarchy node names a separately stored hierarchy file that the project loads when it
// registers or enters the node. The subclasses are the kinds of node the game tells apart.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBaseProgressBar;
class CHierarchy;
class CProject_GameContent;
struct SEventCallInfo;

// Where a node stands in its tree: the child index at each level, from below the top
// object down to the node. Ordered maps keyed by it list nodes in tree order, and the
// order is the same on every run (an address would not be).
using NodePosition = std::vector<std::uint32_t>;
NodePosition GetNodePosition(const CHierarchyObject& node);
// The same, in a buffer of the calling thread that the next call overwrites: for the map
// look-ups a frame makes, which then allocate nothing.
const NodePosition& LookUpNodePosition(const CHierarchyObject& node);

class CProject_Group : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsCollectorsEditionOnly() const override { return ceOnly_; }

private:
    bool ceOnly_ = false;
};

class CProject_Hierarchy : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // content: the content of the switch that entered the node; may be empty.
    virtual void OnEntered(const std::shared_ptr<CProject_GameContent>& content);
    virtual bool CanEnterFromGame() const { return false; }
    virtual bool UsesOwnResGroup() const { return false; }
    virtual bool IsNoResGroup() const { return noResGroup_; }
    virtual bool IsMainMenu() const { return mainMenu_; }
    virtual const std::string& GetHierarchyFileName() const { return fileName_; }
    virtual bool AllowsInGameMenu() const { return true; }
    virtual bool BackSwitchesToMainMenu() const { return backToMainMenu_; }
    virtual bool BackExitsGame() const { return backExitsGame_; }

    bool IsCollectorsEditionOnly() const override { return ceOnly_; }
    // The top object of the node's tree when its class is exactly "CProject", else empty.
    std::shared_ptr<CHierarchyObject> GetHierarchyOwner() const override;

    // Empty for an empty or dangling reference, and for an object that is no zoom scene.
    std::shared_ptr<CHierarchyObject> GetCustomZoomScene() const;
    std::shared_ptr<CHierarchyObject> GetTarget() const { return target_.Lock(); }
    const std::string& GetCheat() const { return cheat_; }
    bool IsForceNoBack() const { return forceNoBack_; }

private:
    std::string fileName_;
    std::string cheat_;
    bool forceNoBack_ = false;
    reference_ptr<CHierarchyObject> target_;
    // The zoom scene class lives with the zoom scenes; until then the reference takes any
    // object and GetCustomZoomScene checks the class by name.
    reference_ptr<CHierarchyObject> customZoomScene_;
    bool noResGroup_ = false;
    bool mainMenu_ = false;
    bool backToMainMenu_ = false;
    bool backExitsGame_ = false;
    bool ceOnly_ = false;
};

class CProject_Location : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool AllowsInGameMenu() const override;
    // Empty for an empty or dangling reference.
    std::shared_ptr<CHierarchyObject> GetZoomRoot() const { return zoomRoot_.Lock(); }

private:
    reference_ptr<CHierarchyObject> zoomRoot_;
};

class CProject_HOGame : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_MiniGame : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_Zoom : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool UsesOwnResGroup() const override { return ownResGroup_; }

private:
    bool ownResGroup_ = false;
};

class CProject_Diary : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_HUD : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_Items : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_InGameMenu : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The bonus-extras scene. Its first entry prepares the scene: a "CZoomGroup" for each zoom
// node below it, loaded from the zoom's file with its first pop-up hidden, and the scene's
// first zoom scene takes the zoom contents. Later entries reuse what the first one made.
class CProject_Extras : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnEntered(const std::shared_ptr<CProject_GameContent>& content) override;
    bool CanEnterFromGame() const override { return canEnterFromGame_; }
    bool AllowsInGameMenu() const override { return false; }
    bool IsPrepared() const { return prepared_; }

private:
    bool canEnterFromGame_ = false;
    bool prepared_ = false;
};

// The dialogs of one game-content kind.
class CProject_Dialogs : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t GetContentType() const { return contentType_; }

private:
    std::int32_t contentType_ = 0;
};

class CProject_Templates : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

class CProject_StartupMap : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// A scene file that is not shown on its own: asked by another object, it loads its file in
// the background into a hierarchy of its own; once loaded, the update moves the file's
// top-level objects under the asker's parent and fires "OnLoad".
class CProject_CustomMap : public CProject_Hierarchy {
public:
    // Load states.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kLoadRequested = 1;
    static constexpr std::int32_t kLoading = 2;

    ~CProject_CustomMap() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // targetHierarchy may be empty: the parent's hierarchy is taken. False, with nothing
    // changed, when both are empty. A request while loading replaces the target and loads
    // the file again.
    bool RequestLoad(const std::shared_ptr<CHierarchyObject>& targetParent,
                     const std::shared_ptr<CHierarchy>& targetHierarchy);
    // The children first, then the load's next step.
    void Update(float seconds) override;

    std::int32_t GetLoadState() const { return loadState_; }

private:
    void StartBackgroundLoad();
    void MergeLoadedObjects();
    // Clears the hierarchy of the last load, waiting first for a load still writing into it.
    void ReleaseLoadedHierarchy();

    std::shared_ptr<CHierarchy> loadedHierarchy_;
    std::weak_ptr<CHierarchy> targetHierarchy_;
    std::weak_ptr<CHierarchyObject> targetParent_;
    std::int32_t loadState_ = kIdle;
};

class CProject_CutScene : public CProject_Hierarchy {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The loading cut scene: while it is shown a game content loads ("Job Type" 0, the content
// of "Content") or saves (1, the content the switch came from) on a worker, its progress on
// "Progress bar"; the actions of "OnJobCompleted" run when the job has ended.
class CProject_CutSceneWorkingThread : public CProject_CutScene {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Connects the job's polls to the project; without a content the job ends at once.
    void OnEntered(const std::shared_ptr<CProject_GameContent>& content) override;
    // The progress bar shows the content's progress.
    void Update(float seconds) override;
    void NotifyJobCompleted(const SEventCallInfo& info);

    std::int32_t GetJobType() const { return jobType_; }

private:
    std::int32_t jobType_ = 0;
    reference_ptr<CProject_GameContent> content_;
    reference_ptr<CBaseProgressBar> progressBar_;
};

// The strategy guide, prepared on its first entry as the extras are.
class CProject_StrategyGuide : public CProject_CutScene {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnEntered(const std::shared_ptr<CProject_GameContent>& content) override;
    bool CanEnterFromGame() const override { return true; }
    bool IsPrepared() const { return prepared_; }

private:
    bool prepared_ = false;
};

} // namespace Velto
