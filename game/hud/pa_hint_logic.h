#pragma once
// CPAHintLogic: what should the player do next? A dry run over the live game. With the
// scripting layer's action probe on, candidate objects run the logic they would run for the
// player, and an action that counts as progress marks them useful; nothing is carried out.
// The start scene is searched first, then the scenes its switchers lead to, breadth-first;
// then the open zoom is to be closed, then the map. The result is one record, or the far
// scene's record followed by the start scene's switcher that leads there.
//
// A search changes the inventory's selection, zoom contents' forced-shown flags and (for
// IsItemUsefulIn) an item's state while it runs, and puts them back before it returns. A
// query that reaches the logic again while it searches answers false and leaves the running
// search alone.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace Velto {

class CGameObject;
class CClassTypeInfo;
class CHierarchyObject;
class CHierarchySwitcher;
class CHintLogicObjectHook;
class CItem;
class CZoomSwitcher;
struct SHintData;

using HintPath = std::vector<std::shared_ptr<SHintData>>;

class CPAHintLogic {
public:
    // One way out of a scene; exactly one of the two is set.
    struct CSwitcherHolder {
        std::shared_ptr<CHierarchySwitcher> hierarchySwitcher;
        std::shared_ptr<CZoomSwitcher> zoomSwitcher;
    };

    CPAHintLogic();
    ~CPAHintLogic();
    CPAHintLogic(const CPAHintLogic&) = delete;
    CPAHintLogic& operator=(const CPAHintLogic&) = delete;

    // On success the path is replaced by the records found; on failure it is left alone.
    // followMapSwitchers false stays inside the location group (switchers that count as map
    // travel are not followed); shuffle puts the candidates in random order.
    bool FindHint(const std::shared_ptr<CHierarchyObject>& start, bool followMapSwitchers, HintPath& path,
                  bool shuffle);
    // Whether the item, in the bar or carried, would be of use on something in the scene.
    bool IsItemUsefulIn(const std::shared_ptr<CHierarchyObject>& scene, const std::shared_ptr<CItem>& item);
    // Whether the scene offers something to use or to pick up, without an item. Meant to run
    // inside a search (a book's page switcher asks it), where it shares the search's cache.
    bool HasDirectAction(const std::shared_ptr<CHierarchyObject>& scene);

    // Probe mode: a silent query; the close-zoom fallback is not offered.
    void SetProbeMode(bool on) { probeMode_ = on; }
    bool IsProbeMode() const { return probeMode_; }
    bool IsShuffling() const { return shuffle_; }
    bool IsSearching() const { return searching_; }
    // Between searches every list is empty.
    bool ListsAreEmpty() const;

    // The scene's game objects, collected once a search: indices [first, second) of
    // SceneObject; empty for no scene. Read by index, as a nested query may add scenes.
    std::pair<std::size_t, std::size_t> GetSceneObjects(const std::shared_ptr<CHierarchyObject>& scene);
    const std::shared_ptr<CHierarchyObject>& SceneObject(std::size_t index) const { return sceneObjects_[index]; }
    void CollectSwitchers(const std::shared_ptr<CHierarchyObject>& scene, std::vector<CSwitcherHolder>& out,
                          bool skipMapSwitchers);
    // The scene behind a switcher; empty when its target is not loaded.
    static std::shared_ptr<CHierarchyObject> GetHolderTarget(const CSwitcherHolder& holder);
    static bool HoldsUnfinishedIHOS(const std::shared_ptr<CHierarchyObject>& scene);

private:
    struct SRootInfo {
        std::shared_ptr<CHierarchyObject> scene;
        // The start scene's switcher through which the scene was first reached; none for
        // the start scene itself.
        CSwitcherHolder firstHolder;
    };

    struct SSceneObjects {
        std::shared_ptr<CHierarchyObject> scene;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // Appends the start and its descendants of the class, in tree order, without allocating
    // once the lists have grown.
    void CollectDescendants(const std::shared_ptr<CHierarchyObject>& start, const CClassTypeInfo* classInfo,
                            std::vector<std::shared_ptr<CHierarchyObject>>& out);
    bool SearchScene(const std::shared_ptr<CHierarchyObject>& scene);
    bool SearchScenes(const std::shared_ptr<CHierarchyObject>& start, bool skipMapSwitchers);
    bool FindCloseZoomHint();
    void AddResult(std::shared_ptr<SHintData> record);
    void CollectHeldItemV2Instances();
    void ClearLists();

    // The finders, in the order a scene runs them.
    bool FindHiddenObjectHint(const std::shared_ptr<CHierarchyObject>& scene);
    void GatherCandidates(const std::shared_ptr<CHierarchyObject>& scene);
    bool FindMinigameHint();
    bool FindItemV2Hint();
    bool FindItemHint();
    bool FindActivateHint();
    bool FindPickUpHint();

    template <class T>
    void Shuffle(std::vector<T>& list, std::size_t from);

    // The scenes' game objects, one range each, in one list; emptied after each search but
    // kept for their storage, as are the walk's stack and the class lists of one scene.
    std::vector<SSceneObjects> sceneRanges_;
    std::vector<std::shared_ptr<CHierarchyObject>> sceneObjects_;
    std::vector<CHierarchyObject*> walk_;
    std::vector<std::shared_ptr<CHierarchyObject>> ofClass_;
    bool probeMode_ = false;
    bool shuffle_ = true;
    bool searching_ = false;
    std::vector<std::shared_ptr<CGameObject>> activeObjects_;
    std::vector<std::shared_ptr<CItem>> candidateItems_;
    std::vector<std::shared_ptr<CHintLogicObjectHook>> hooks_;
    std::vector<std::shared_ptr<CHierarchyObject>> itemV2Pickups_;
    HintPath results_;
    std::vector<std::shared_ptr<CHierarchyObject>> heldItemV2_;
    // The walk's queue, which is also its visited list, and one node's switchers; kept
    // between searches for their storage.
    std::vector<SRootInfo> queue_;
    std::vector<CSwitcherHolder> holders_;
    std::vector<std::shared_ptr<CHierarchyObject>> hintItems_;
};

} // namespace Velto
