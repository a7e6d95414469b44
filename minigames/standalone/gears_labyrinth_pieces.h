#pragma once
// The gears labyrinth's pieces: its path points (nodes of the graph the handles slide
// along, with a two-way neighbour list built at load), its gears (which turn by 45 or 90
// degrees and carry a handle across while they turn) and its handles (the tokens the player
// drags; the minigame moves them along the graph).
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CGLPathpoint : public CPanel {
public:
    CGLPathpoint();
    ~CGLPathpoint() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Empty past the list or when the entry does not resolve.
    std::shared_ptr<CGLPathpoint> GetNeighbour(std::int32_t index) const;
    std::int32_t GetNeighbourCount() const { return static_cast<std::int32_t>(neighbours_.size()); }
    // Unless an entry already resolves to the point.
    void AddNeighbour(const std::shared_ptr<CGLPathpoint>& point);
    bool IsBlocked() const { return blocked_; }
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    void Block() { blocked_ = true; }
    void Unblock() { blocked_ = false; }
    bool IsSpecial() const { return special_; }
    std::vector<reference_ptr<CGLPathpoint>>& GetNextPathpoints() { return nextPathpoints_; }

private:
    bool IsInEditor() const;
    void ShowAsMarker();

    std::vector<reference_ptr<CGLPathpoint>> nextPathpoints_;
    std::vector<reference_ptr<CGLPathpoint>> neighbours_;
    bool start_ = false;
    bool end_ = false;
    bool special_ = false;
    bool checkpoint_ = false;
    bool blocked_ = false;
    float progress_ = 0.0f;
};

class CGearsLabyrinthGear : public CPanel {
public:
    static constexpr float kRotationSeconds = 0.5f;

    CGearsLabyrinthGear();
    ~CGearsLabyrinthGear() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // Jumps a running turn to its end, with the angle event.
    void StopAnimations() override;
    void Update(float seconds) override;
    virtual void RotateLeft90();
    virtual void RotateRight90();
    virtual void RotateLeft45();
    virtual void RotateRight45();
    void ChangeDirectionOfNextRotation() { changeDirection_ = true; }

    // The point the handle is carried to after passing from previous to current; empty
    // when none.
    std::shared_ptr<CGLPathpoint> CheckPassage(const std::shared_ptr<CGLPathpoint>& previous,
                                               const std::shared_ptr<CGLPathpoint>& current);
    void OnRotationFinished();
    bool IsRotating() const { return rotating_; }
    std::int32_t GetSetting() const { return setting_; }
    bool HasSkipRotation() const { return setSkipRotation_; }
    std::int32_t GetSkipRotation() const { return skipRotation_; }
    void StopRotating() { rotating_ = false; }

private:
    enum class ETurn { Left90, Right90, Left45, Right45 };
    void Turn(ETurn turn);
    void UnblockPair(const std::shared_ptr<CGLPathpoint>& a, const std::shared_ptr<CGLPathpoint>& b);

    reference_ptr<CGLPathpoint> pathpointToBlock_;
    std::int32_t setting_ = 0;
    reference_ptr<CGLPathpoint> pathpoint1_;
    reference_ptr<CGLPathpoint> pathpoint2_;
    reference_ptr<CGLPathpoint> pathpoint3_;
    bool unblockAutomatically_ = true;
    bool unblock1_ = false;
    bool unblock3_ = false;
    bool changeDirection_ = false;
    bool setSkipRotation_ = false;
    std::int32_t skipRotation_ = 0;
    bool rotating_ = false;
    float elapsed_ = 0.0f;
    float step_ = 0.0f;
    float startAngle_ = 0.0f;
};

class CGearsLabyrinthHandle : public CMinigameObject {
public:
    CGearsLabyrinthHandle();
    ~CGearsLabyrinthHandle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void DragStart(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    // The drag alone; the handle never follows the pointer by itself.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void MoveToSkipPathpoint();
    bool IsDragging() const { return dragging_; }
    bool WasDragged() const { return draggedOnce_; }
    const vec2& GetRestTarget() const { return restTarget_; }
    void SetRestTarget(const vec2& target) { restTarget_ = target; }

private:
    reference_ptr<CGLPathpoint> skipPathpoint_;
    bool dragging_ = false;
    bool draggedOnce_ = false;
    vec2 restTarget_{};
};

} // namespace Velto
