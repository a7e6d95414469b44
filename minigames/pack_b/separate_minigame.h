#pragma once
// The separate: round pieces drift inside a round area towards fixed attractors; the player
// drags them apart. A piece that touches no other cross-fades to its separated picture; when
// all are separated the scenario plays forward and its end finishes the minigame.
#include "minigames/framework/base_minigame.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CScenario;
class CSeparateMinigame;
struct SEventCallInfo;

class CSeparateMGGameArea : public CPanel {
public:
    CSeparateMGGameArea();
    ~CSeparateMGGameArea() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnCreated(bool createdWhileLoading) override;

    bool ContainsCircle(const vec2& centre, float radius) const;
    float GetRadius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

private:
    float radius_ = 100.0f;
};

class CSeparateMGGroupingObject : public CPanel {
public:
    CSeparateMGGroupingObject();
    ~CSeparateMGGroupingObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnCreated(bool createdWhileLoading) override;

    float GetStrength() const { return strength_; }
    void SetStrength(float strength) { strength_ = strength; }

private:
    float strength_ = 1.0f;
};

class CSeparateMGFloatingObject : public CPanel {
public:
    static constexpr const char* kSeparatedFaderName = "SeparatedFader";
    static constexpr const char* kGroupedFaderName = "GroupedFader";

    CSeparateMGFloatingObject();
    ~CSeparateMGFloatingObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // The separated fader's fade in has completed.
    void Separated();
    // Builds the two fader children, or takes the ones of an earlier activation.
    void Attach(const std::shared_ptr<CSeparateMinigame>& owner, float dragSpeed, float separateTime);

    float GetRadius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    bool IsDragging() const { return dragging_; }
    bool IsShownSeparated() const { return shownSeparated_; }
    bool IsSeparated() const { return separated_; }
    std::shared_ptr<CPanel> GetGroupedFader() const { return groupedFader_; }
    std::shared_ptr<CPanel> GetSeparatedFader() const { return separatedFader_; }
    void SetTextures(const std::string& separated, const std::string& grouped) {
        separatedTexture_ = separated;
        groupedTexture_ = grouped;
    }

private:
    std::shared_ptr<CPanel> MakeFader(const char* name, const std::string& texture, float separateTime);

    float radius_ = 50.0f;
    bool dragging_ = false;
    float fadeTime_ = 1.0f;
    std::string separatedTexture_;
    std::string groupedTexture_;
    std::weak_ptr<CSeparateMinigame> owner_;
    // owner_'s object, read only while owner_ has not expired.
    CSeparateMinigame* ownerObject_ = nullptr;
    std::shared_ptr<CPanel> groupedFader_;
    std::shared_ptr<CPanel> separatedFader_;
    bool shownSeparated_ = false;
    bool separated_ = false;
    vec2 dragDirection_{};
    vec2 dragTarget_{};
    float dragSpeed_ = 0.0f;
};

class CSeparateMinigame : public CBaseMinigame {
public:
    CSeparateMinigame();
    ~CSeparateMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    void ScenarioFinished(const SEventCallInfo& info);

    // Towards the attractor of the largest strength over distance; not normalised.
    vec2 GetAttraction(const vec2& point) const;
    vec2 ComputeFloatStep(const vec2& point, float seconds) const;
    void ConstrainToArea(CSeparateMGFloatingObject& piece) const;
    bool IsApartFromOthers(const CSeparateMGFloatingObject& piece) const;
    bool AreAllSeparated() const;
    void OnObjectSeparated();
    void PlayScenarioBackward();
    void JumpScenarioToEnd();
    void ScatterFloatingObjects();

    std::vector<reference_ptr<CSeparateMGGroupingObject>>& GroupingObjects() { return grouping_; }
    std::vector<reference_ptr<CSeparateMGFloatingObject>>& FloatingObjects() { return floating_; }
    reference_ptr<CSeparateMGGameArea>& AreaObject() { return area_; }
    reference_ptr<CScenario>& SeparatedScenario() { return scenario_; }
    void SetFloatSpeed(float speed) { floatSpeed_ = speed; }
    void SetUserDragSpeed(float speed) { dragSpeed_ = speed; }

private:
    void RunScenario(bool forward);
    // Every live entry checked afresh when a link moved since the last check; after it each
    // entry needs only its reference compared (CLiveReference::GetKnownLive). Inline: the
    // pieces' updates ask three times a piece.
    void CheckLiveEntries() const {
        if (liveEpoch_ != GetLinkEpoch() || liveFloating_.size() != floating_.size() ||
            liveGrouping_.size() != grouping_.size())
            RecheckLiveEntries();
    }
    void RecheckLiveEntries() const;

    reference_ptr<CScenario> scenario_;
    std::vector<reference_ptr<CSeparateMGFloatingObject>> floating_;
    std::vector<reference_ptr<CSeparateMGGroupingObject>> grouping_;
    reference_ptr<CSeparateMGGameArea> area_;
    float separateTime_ = 1.0f;
    float floatSpeed_ = 10.0f;
    float dragSpeed_ = 10.0f;
    // The targets of floating_, grouping_ and area_ by plain address, for the pieces' updates,
    // which read every one of them for every piece; entry i answers floating_[i] or grouping_[i].
    mutable std::vector<CLiveReference<CSeparateMGFloatingObject>> liveFloating_;
    mutable std::vector<CLiveReference<CSeparateMGGroupingObject>> liveGrouping_;
    mutable CLiveReference<CSeparateMGGameArea> liveArea_;
    mutable std::uint64_t liveEpoch_ = 0;
};

} // namespace Velto
