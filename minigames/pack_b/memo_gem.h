#pragma once
// A gem of the memo gate: a panel the player drags or grabs inside a boundary quad. Let go, it
// flies on with the pointer's recent speed, falls and bounces off the quad's edges; dropped on a
// slot of its gate it rests there. It also works alone with "Use Simple Physics" set.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <memory>
#include <string>

namespace Velto {

class CMemoGateMinigame;
class CParticleEffect2D;

class CMemoGem : public CPanel {
public:
    static constexpr float kHitSoundGap = 0.3f;
    static constexpr float kClampMargin = 0.1f;
    static constexpr float kMirrorNudge = 0.01f;
    static constexpr float kRestShare = 0.8f;
    static constexpr int kMaxEdgeTests = 50;

    CMemoGem();
    ~CMemoGem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GrabStart(SGrabGestureEventInfo& info) override;
    void GrabUpdate(SGrabGestureEventInfo& info) override;
    void GrabEnd(SGrabGestureEventInfo& info) override;
    void GrabCancel(SGrabGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void UpdatePhysics(float seconds);
    virtual void SetUseSimplePhysics(bool on) { useSimplePhysics_ = on; }
    virtual void SetSource(const std::shared_ptr<CHierarchyObject>& source);
    virtual void SetBoundary(const std::shared_ptr<CWidget>& widget);
    virtual void AddVelocity(float dx, float dy);
    virtual void SetOwner(const std::shared_ptr<CMemoGateMinigame>& gate) { owner_ = gate; }
    virtual std::shared_ptr<CHierarchyObject> GetSource() const { return source_.lock(); }
    virtual void Launch(const std::shared_ptr<CHierarchyObject>& slot);
    virtual void StartGrabFX();
    virtual void StopGrabFX();

    // Top-left, top-right, bottom-right, bottom-left of the boundary widget; the fixed quad
    // without one, or when the widget has no area or is mirrored.
    std::array<vec2, 4> GetBoundaryQuad() const;
    vec2 ClampToBoundary(const vec2& point) const;

    bool GetUseSimplePhysics() const { return useSimplePhysics_; }
    bool IsHeld() const { return held_; }
    bool IsFree() const { return free_; }
    bool IsHome() const { return home_; }
    const vec2& GetVelocity() const { return velocity_; }
    void SetVelocity(const vec2& velocity) { velocity_ = velocity; }
    void SetAddMouseSpeed(bool on) { addMouseSpeed_ = on; }
    void SetGravity(const vec2& gravity) { gravity_ = gravity; }
    void SetSpeedHitMultiplier(float k) { speedHitMultiplier_ = k; }
    void SetHitSound(const std::string& name) { hitSound_ = name; }

private:
    // A side of the boundary quad from a to b: its outward normal n with offset c, and its
    // unit direction u.
    struct SEdge {
        vec2 a;
        vec2 b;
        vec2 n;
        vec2 u;
        float c = 0.0f;
        float Distance(const vec2& p) const { return n.x * p.x + n.y * p.y + c; }
        vec2 Project(const vec2& p) const;
    };
    static constexpr std::array<vec2, 4> kFixedQuad{vec2{128.0f, 128.0f}, vec2{896.0f, 128.0f},
                                                    vec2{896.0f, 640.0f}, vec2{128.0f, 640.0f}};
    // The quad's sides, worked out again only when the quad moved.
    const std::array<SEdge, 4>& EdgesOf(const std::array<vec2, 4>& quad) const;
    // The sides of GetBoundaryQuad's quad.
    const std::array<SEdge, 4>& BoundaryEdges() const;

    void PickUp();
    void LetGo();
    void Drop(const std::shared_ptr<CHierarchyObject>& target);
    void PlayGemSound(const std::string& name);

    bool useSimplePhysics_ = false;
    bool addMouseSpeed_ = true;
    vec2 gravity_{0.0f, 2000.0f};
    float speedHitMultiplier_ = 0.75f;
    reference_ptr<CWidget> boundary_;
    std::string hitSound_;
    std::string pickSound_;
    std::string insertSound_;
    reference_ptr<CParticleEffect2D> grabFx_;

    bool held_ = false;
    bool free_ = true;
    bool home_ = false;
    bool firstHitPending_ = true;
    float hitTimer_ = 0.0f;
    vec2 velocity_;
    vec2 dragVelocity_;
    vec2 lastDragPosition_;
    std::weak_ptr<CHierarchyObject> source_;
    std::weak_ptr<CMemoGateMinigame> owner_;
    mutable std::array<vec2, 4> edgesQuad_{};
    mutable std::array<SEdge, 4> edges_{};
    mutable bool edgesKept_ = false;
};

// A copy of the template under the parent as a gem; empty when the copy is not one.
std::shared_ptr<CMemoGem> CloneAsMemoGem(const std::shared_ptr<CMemoGem>& gemTemplate,
                                         const std::shared_ptr<CHierarchyObject>& parent);
std::shared_ptr<CClassField> CreateMemoGemRefField(const std::string& group, const std::string& name,
                                                   std::uint16_t offset);

} // namespace Velto
