#pragma once
// The circular labyrinth: balls roll under gravity along concentric rings of a board the
// player turns by dragging around its centre. Blockades on a ring bounce a ball back, links
// let a slow ball drop (or rise) to the other ring when gravity points that way, end points
// hold a ball that reaches them. Every angle is on the board, 0 up and growing clockwise;
// the simulation runs in fixed steps of 0.01 s, and the puzzle is solved when every ball
// lies on an end point.
#include "hierarchy/group_snapshot.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Velto {

class CCircularLabyrinthBall;
class CCircularLabyrinthBoard;
class CCircularLabyrinthMG;
class ISoundInstance;

// A position on the board without graphics; kind 0 for the plain class.
class CCircularLabyrinthObject : public CHierarchyObject {
public:
    static constexpr std::int32_t kKindNone = 0;
    static constexpr std::int32_t kKindBlockade = 1;
    static constexpr std::int32_t kKindLink = 2;
    static constexpr std::int32_t kKindEndPoint = 3;

    CCircularLabyrinthObject();
    ~CCircularLabyrinthObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual bool IsOnRing(std::int32_t) const { return false; }

    std::int32_t GetKind() const { return kind_; }
    float angle = 0.0f;
    float width = 0.0f;

protected:
    std::int32_t kind_ = kKindNone;
};

class CCircularLabyrinthBlockade : public CCircularLabyrinthObject {
public:
    CCircularLabyrinthBlockade();
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsOnRing(std::int32_t ring) const override { return ring == ringNumber; }

    std::int32_t ringNumber = 0;
};

class CCircularLabyrinthLink : public CCircularLabyrinthObject {
public:
    CCircularLabyrinthLink();
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsOnRing(std::int32_t ring) const override { return ring == ringA || ring == ringB; }

    std::int32_t ringA = 0;
    std::int32_t ringB = 1;
};

class CCircularLabyrinthEndPoint : public CCircularLabyrinthObject {
public:
    CCircularLabyrinthEndPoint();
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool IsOnRing(std::int32_t ring) const override { return ring == ringNumber; }

    std::int32_t ringNumber = 0;
    // Named for the designer; any ball on the ring is taken.
    reference_ptr<CCircularLabyrinthBall> ball;
};

// One ring object as one ball's step sees it, at one of its five shifted copies.
struct SCircularLabyrinthEntry {
    float angle = 0.0f;
    float width = 0.0f;
    std::int32_t ownRing = 0;
    std::int32_t otherRing = 0;
    std::int32_t kind = 0;
};

struct SCircularLabyrinthStep {
    float dt = 0.01f;
    vec2 centre{};
    vec2 gravity{0.0f, 10.0f};
    float boardAngle = 0.0f;
    float boardTurn = 0.0f;
    // Ascending by angle.
    std::span<const SCircularLabyrinthEntry> entries;
    // When set, no entry's angle is NaN and these bound every entry's half width (blockades
    // and links, end points): a sweep then reads only the entries it can reach.
    bool bounded = false;
    float halfWidthMax = 0.0f;
    float endHalfWidthMax = 0.0f;
    CCircularLabyrinthMG* minigame = nullptr;
};

class CCircularLabyrinthBall : public CPanel {
public:
    CCircularLabyrinthBall();
    ~CCircularLabyrinthBall() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Step(const SCircularLabyrinthStep& step);
    void StepTransition(const SCircularLabyrinthStep& step);
    float GetGravityAlongPath(const SCircularLabyrinthStep& step) const;
    bool IsAffectedBy(const std::shared_ptr<CCircularLabyrinthObject>& object) const;
    void ResetToSaved(const CCircularLabyrinthMG& minigame);
    void Place(const SCircularLabyrinthStep& step);

    std::int32_t currentRing = 0;
    std::int32_t targetRing = 0;
    float ballAngle = 0.1f;
    float savedRadius = 100.0f;
    float curRadius = 100.0f;
    float curSpeed = 0.0f;
    float targetRadius = 100.0f;
    bool inTransition = false;
    std::int32_t savedRing = 0;
    float savedAngle = 0.0f;
    bool finalPos = false;
};

class CCircularLabyrinthBoard : public CPanel {
public:
    CCircularLabyrinthBoard();
    ~CCircularLabyrinthBoard() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    void Step(float dt);
    void SetAllowDrag(bool allow);
    void SetMinigame(const std::shared_ptr<CCircularLabyrinthMG>& minigame) { minigame_ = minigame; }

    bool GetAllowDrag() const { return allowDrag_; }
    float GetTargetAngle() const { return targetAngle_; }
    float GetCurrentAngle() const { return currentAngle_; }
    bool HoldsRotateSound() const { return !rotateSound_.expired(); }

private:
    float PointerAngle(const vec2& position) const;

    bool allowDrag_ = false;
    std::int32_t overCursor_ = 2;
    float dragStartPointer_ = 0.0f;
    float dragStartRotation_ = 0.0f;
    float currentAngle_ = 0.0f;
    float targetAngle_ = 0.0f;
    bool turning_ = false;
    float soundCountdown_ = 0.0f;
    std::weak_ptr<CCircularLabyrinthMG> minigame_;
    std::weak_ptr<ISoundInstance> rotateSound_;
};

class CCircularLabyrinthMG : public CBaseMinigame {
public:
    static constexpr float kStepTime = 0.01f;

    CCircularLabyrinthMG();
    ~CCircularLabyrinthMG() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    void StepBalls(float dt);
    // A ball's step ran event actions, which may have changed the ring objects.
    void NoteBallEvent() { ballEventRun_ = true; }
    vec2 GetGravity() const;
    void PlayHitSound();
    float RingRadius(std::int32_t ring) const;
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    std::shared_ptr<CCircularLabyrinthBoard> GetBoard() const { return board_.Lock(); }
    float GetBoardAngle() const;
    const std::vector<std::weak_ptr<CCircularLabyrinthBall>>& GetBalls() const { return balls_; }
    void CollectBalls();
    // The ring objects of the "Blockades" group; each ring's entries are sorted again only
    // when an object was added, removed or changed.
    void CollectRingObjects();
    // The entries one ball's step sees, from the last collection; valid until the next.
    std::span<const SCircularLabyrinthEntry> EntriesFor(const CCircularLabyrinthBall& ball);
    // The same into the step, with the bounds of the ring's entries.
    void FillEntries(const CCircularLabyrinthBall& ball, SCircularLabyrinthStep& step);

    std::int32_t firstRingDistance = 100;
    std::int32_t ringsCount = 6;
    std::int32_t ringWidth = 30;
    bool lockBallOnFinalPos = true;
    float hitDampingFactor = 0.6f;
    float thresholdSpeed = 200.0f;
    std::string soundOnRotate;
    float soundOnRotateDelay = 0.1f;
    std::string hitSound;
    bool initialized = false;
    float lastBoardAngle = 0.0f;
    float cumulativeDt = 0.0f;

private:
    reference_ptr<CWidget> gravityWidget_;
    reference_ptr<CCircularLabyrinthBoard> board_;
    std::vector<std::weak_ptr<CCircularLabyrinthBall>> balls_;
    float lastHitTime_ = 0.0f;
    // What the ring tables were built from: each object's values, in group order.
    struct SRingObject {
        std::int32_t kind = 0;
        float angle = 0.0f;
        float width = 0.0f;
        std::int32_t ringA = 0;
        std::int32_t ringB = 0;
        bool operator==(const SRingObject&) const = default;
    };
    // One ring's entries in ringEntries_: every object on it, then its blockades alone.
    struct SRingTable {
        std::int32_t ring = 0;
        std::size_t begin = 0;
        std::size_t count = 0;
        std::size_t blockadesBegin = 0;
        std::size_t blockades = 0;
        bool bounded = true;
        float halfWidthMax = 0.0f;
        float endHalfWidthMax = 0.0f;
    };
    void ReadRingObjects(const CGroupSnapshot& group);
    void BuildRingTables();
    void AppendEntries(const SRingObject& object, std::int32_t ring, std::vector<SCircularLabyrinthEntry>& out) const;
    const SRingTable* FindRingTable(std::int32_t ring) const;
    // Reused by every step.
    CGroupCacheOf<64> ringObjectsCache_;
    std::vector<SRingObject> ringObjects_;
    std::vector<SRingObject> collected_;
    std::vector<SRingTable> ringTables_;
    std::vector<SCircularLabyrinthEntry> ringEntries_;
    std::vector<SCircularLabyrinthEntry> transitionEntries_;
    std::vector<SCircularLabyrinthEntry> mergeBuffer_;
    bool ballEventRun_ = false;
};

} // namespace Velto
