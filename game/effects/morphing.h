#pragma once
// Morphing collectibles: objects that keep appearing and disappearing on random timers until
// the player clicks one while it shows, and the manager of their group that counts the
// collected ones in labels, plays an effect where one was collected and reports the last.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;
class CParticleEffect2D;
class CScenario;

class CMorphingObject : public CPanel {
public:
    static constexpr std::uint32_t kUseSimpleFading = 0x10000000;
    static constexpr std::uint32_t kCollected = 0x20000000;
    // The fade of a collected object without a collect scenario.
    static constexpr float kCollectFade = 0.5f;

    CMorphingObject();
    ~CMorphingObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnEnter() override;
    void OnLeave() override;
    void OnLoaded() override;
    void Destroy() override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    void ShowEvent();
    void HideEvent();
    void AfterHideEvent();
    void Collect();

    bool IsCollected() const { return (objectFlags_ & kCollected) != 0; }
    std::int32_t GetGroupId() const { return groupId_; }

    float fadingTime = 1.0f;
    float minHiddenTime = 1.0f;
    float maxHiddenTime = 1.0f;
    float minShowedTime = 1.0f;
    float maxShowedTime = 1.0f;

private:
    bool IsSimple() const;
    float BeginShow();
    float BeginHide();
    // At once, without a fade; not the visible object's ShowNow, which the fader calls to
    // show the object at the start of its fade-in.
    void ShowAtOnce();
    void HideAtOnce();
    void StopMorphing();
    void Start(const char* timer, const char* function, float seconds);

    reference_ptr<CScenario> showScenario_;
    reference_ptr<CScenario> collectScenario_;
    std::int32_t groupId_ = 0;
    // The group this object was counted in, while it is.
    bool counted_ = false;
    std::int32_t countedGroup_ = 0;
};

class CMorphingObjectsManager : public CHierarchyObject {
public:
    CMorphingObjectsManager();
    ~CMorphingObjectsManager() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Destroy() override;
    void OnEnter() override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    void UpdateLabels();
    void OnObjectCollected(const std::shared_ptr<CMorphingObject>& object);
    std::int32_t GetCollectedCount() const { return collectedCount_; }
    std::int32_t GetGroupId() const { return groupId_; }

    std::vector<reference_ptr<CLabel>> allLabels;
    std::vector<reference_ptr<CLabel>> collectedLabels;
    std::vector<reference_ptr<CLabel>> collectedAllLabels;
    std::vector<std::string> allPrefixes;
    std::vector<std::string> collectedPrefixes;
    std::vector<std::string> collectedAllPrefixes;
    std::string separator = "/";

private:
    reference_ptr<CParticleEffect2D> collectFx_;
    std::int32_t collectedCount_ = 0;
    std::int32_t groupId_ = 0;
};

// The number of loaded objects of the group.
std::int32_t GetMorphingGroupCount(std::int32_t group);
// The live manager of the group; empty without one.
std::shared_ptr<CMorphingObjectsManager> GetMorphingManager(std::int32_t group);
// Empties both tables; the engine core's teardown runs it.
void ClearMorphingTables();

} // namespace Velto
