#pragma once
// CGraphCharacter: an animated panel that walks a node graph. Sent to a node, it walks the
// shortest route connection by connection with a direction animation each, scaling with the
// nodes' "Character Scale", fires the nodes' "OnLeave" and "OnEnter" on the way and reports
// the end of the walk with "OnMoveEnded" (true when a new order replaced it). A transition
// "<from>_to_<to>" plays between two animations where such a file exists.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CGraph;
class CGraphNode;

class CGraphCharacter : public CPanel {
public:
    static constexpr const char* kOnMoveEnded = "OnMoveEnded";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CGraphCharacter();
    ~CGraphCharacter() override;

    void Update(float seconds) override;
    void OnLoaded() override;
    void UpdateGfxLayer(bool changed) override;
    void OnAnimationEnd() override;

    // wait: whether an "OnMoveEnded" is still to come for this order.
    bool GoTo(const std::shared_ptr<CGraphNode>& node, bool& wait);
    // An empty target continues the running order.
    bool MoveTo(const std::shared_ptr<CGraphNode>& target);
    bool IsAt(const std::shared_ptr<CGraphNode>& node) const;
    bool ResolveAnimation(std::uint32_t walkCode, const std::string& customText, std::string& outName) const;
    std::shared_ptr<CGraph> GetGraph() const { return graph.Lock(); }
    std::shared_ptr<CGraphNode> GetCurrentNode() const { return current_.lock(); }
    bool IsMoving() const { return moving_; }
    bool IsTransitionPlaying() const { return transitionPlaying_; }
    float GetProgress() const { return progress_; }

    reference_ptr<CGraph> graph;
    float movementSpeed = 120.0f;
    // By walk code 0 to 7.
    std::string directionAnimations[8];
    std::string idleAnimation;

private:
    struct SSegment {
        std::weak_ptr<CGraphNode> next;
        float duration = 0.0f;
        float startScale = 1.0f;
        float endScale = 1.0f;
        vec2 startPosition{0.0f, 0.0f};
        vec2 endPosition{0.0f, 0.0f};
        std::string walkAnimation;
        std::string reverseWalkAnimation;
    };

    bool StartSegment(const SSegment& segment);
    bool TurnBack();
    void ArriveAtNode();
    void EndMove();
    bool PlayTransition(const std::string& from, const std::string& to);
    void PlayAnimation(const std::string& name, bool looped);
    void FireMoveEnded(bool interrupted);
    void LeaveCurrentNode();
    // A world point in the character's parent space, as a position takes it.
    vec2 ToParentSpace(const vec2& world) const;

    std::weak_ptr<CGraphNode> current_;
    std::weak_ptr<CGraphNode> destination_;
    SSegment segment_;
    std::string transitionAnimation_;
    float progress_ = 0.0f;
    bool moving_ = false;
    bool transitionPlaying_ = false;
    bool walkStartPending_ = false;
    bool transitionStartPending_ = false;
};

// The first character loaded while none lives; empty without one.
std::shared_ptr<CGraphCharacter> GetActiveGraphCharacter();

} // namespace Velto
