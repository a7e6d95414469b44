#pragma once
// The untangle: knots the player drags, and threads each stretched between two knots. A
// thread that crosses another shows its collision texture, a free one its other texture;
// a knot dropped while no thread crosses any other finishes the minigame. The skip glides
// every knot onto its recorded solution in one second.
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

struct SEventCallInfo;
struct SDragGestureEventInfo;

// Whether the segments p1-p2 and p3-p4 cross, ends included, in single precision.
// Segments on one line count as crossing whether or not they overlap.
bool UntangleSegmentsCross(const vec2& p1, const vec2& p2, const vec2& p3, const vec2& p4);

class CUntangledKnot : public CMinigameObject {
public:
    CUntangledKnot();
    ~CUntangledKnot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    const vec2& GetSolution() const { return solution_; }
    const vec2& GetSolveStart() const { return solveStart_; }
    void SetSolveStart(const vec2& position) { solveStart_ = position; }

private:
    vec2 solution_{};
    bool setSolution_ = false;
    vec2 solveStart_{};
};

class CUntangledThread : public CPanel {
public:
    CUntangledThread();
    ~CUntangledThread() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;

    std::shared_ptr<CHierarchyObject2D> GetKnotA() const { return knotA_.Lock(); }
    std::shared_ptr<CHierarchyObject2D> GetKnotB() const { return knotB_.Lock(); }
    // False when an end does not resolve or the two share an end object.
    bool Intersects(const CUntangledThread& other) const;
    using CPanel::Intersects;
    // Along the line from knot A to knot B; nothing when an end does not resolve.
    void Stretch();
    bool IsCrossing() const { return crossing_; }
    void SetCrossing(bool crossing) {
        if (crossing != crossing_)
            textureDirty_ = true;
        crossing_ = crossing;
    }

private:
    reference_ptr<CHierarchyObject2D> knotA_;
    reference_ptr<CHierarchyObject2D> knotB_;
    std::string collisionTexture_ = "_blacktex.png";
    std::string freeTexture_ = "_whitetex.png";
    bool crossing_ = true;
    bool textureDirty_ = true;
};

class CUntangleMinigame : public CBaseMinigame {
public:
    static constexpr float kSolveSeconds = 1.0f;

    CUntangleMinigame();
    ~CUntangleMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;

    void KnotDragStart(const SEventCallInfo& info, SDragGestureEventInfo* gesture);
    void KnotDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* gesture);
    void KnotDragEnd(const SEventCallInfo& info, SDragGestureEventInfo* gesture);

    void UpdateCrossings();
    bool IsSolved() const;
    void DisableKnots();
    bool IsSolving() const { return solving_; }

    const std::vector<std::shared_ptr<CUntangledThread>>& GetThreads() const { return threads_; }
    const std::vector<std::shared_ptr<CUntangledKnot>>& GetKnots() const { return knots_; }

private:
    void PlaceKnotsOnSolution();

    std::vector<std::shared_ptr<CUntangledThread>> threads_;
    std::vector<std::shared_ptr<CUntangledKnot>> knots_;
    // Each thread's ends, resolved once a crossing test rather than once a pair; kept between
    // tests so that a test allocates nothing. A null end: the thread crosses nothing.
    struct SThreadEnds {
        const CHierarchyObject2D* a = nullptr;
        const CHierarchyObject2D* b = nullptr;
        vec2 from{};
        vec2 to{};
    };
    std::vector<SThreadEnds> threadEnds_;
    std::vector<std::shared_ptr<CHierarchyObject2D>> heldEnds_;
    bool solving_ = false;
    float solveProgress_ = 0.0f;
    std::string grabSound_;
    std::string dropSound_;
};

} // namespace Velto
