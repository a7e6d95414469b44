#pragma once
// The light-beam puzzle's pieces, all panels inside the frame (CBeamsMGBoundingBox):
// CBeamsMGElement, the base, turns on a click, keeps the segments ending on it and those it
// emitted, and fires "OnStartHit" and "OnEndHit" both as triggers and as event groups;
// CBeamsMGSource emits one beam of its colour; CBeamsMGMirror reflects a beam arriving on an
// active side; CBeamsMGTarget names the sources and colours that must reach it.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CBeamsMGBeam;
class CBeamsMGBoundingBox;

class CBeamsMGElement : public CPanel {
public:
    CBeamsMGElement();
    ~CBeamsMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The base fires the event's trigger, then runs its group; the beam is not passed on.
    virtual void OnStartHit(const std::shared_ptr<CBeamsMGBeam>& beam);
    virtual void OnEndHit(const std::shared_ptr<CBeamsMGBeam>& beam);
    // Ignored without a frame or while the minigame takes no input; a turn rebuilds every beam.
    void MouseClick(std::int32_t button, const vec2& position) override;
    void Destroy() override;

    void SetOwnerBox(const std::shared_ptr<CBeamsMGBoundingBox>& box) { ownerBox_ = box; }
    std::shared_ptr<CBeamsMGBoundingBox> GetOwnerBox() const { return ownerBox_.lock(); }
    // Appends, then OnStartHit.
    void AddIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam);
    // OnEndHit, then the entry goes; a beam not held fires nothing.
    void RemoveIncomingBeam(const std::shared_ptr<CBeamsMGBeam>& beam);

    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetIncomingBeams() const { return incoming_; }
    const std::vector<std::shared_ptr<CBeamsMGBeam>>& GetOutgoingBeams() const { return outgoing_; }
    bool CanBeRotated() const { return canBeRotated_; }
    float GetRotationAngle() const { return rotationAngle_; }
    bool GetLeftWall() const { return left_; }
    bool GetTopWall() const { return top_; }
    bool GetRightWall() const { return right_; }
    bool GetBottomWall() const { return bottom_; }

protected:
    // Traces a prepared segment (start and rotation set) through the owner box: clipped at the
    // frame, stopped by the first piece in its way, which takes it as incoming.
    void TraceBeam(CBeamsMGBoundingBox& box, const std::shared_ptr<CBeamsMGBeam>& beam);
    void EraseOutgoing(const CBeamsMGBeam* beam);

    std::weak_ptr<CBeamsMGBoundingBox> ownerBox_;
    bool canBeRotated_ = false;
    float rotationAngle_ = 0.0f;
    bool left_ = true;
    bool top_ = true;
    bool right_ = true;
    bool bottom_ = true;
    std::vector<std::shared_ptr<CBeamsMGBeam>> incoming_;
    std::vector<std::shared_ptr<CBeamsMGBeam>> outgoing_;
};

class CBeamsMGSource : public CBeamsMGElement {
public:
    CBeamsMGSource();
    ~CBeamsMGSource() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // One segment from the source's position along its own rotation.
    virtual void EmitBeam();
    // Every segment the source emitted goes back to the pool, with all that followed from it.
    virtual void RetractBeam();

    bool GetRed() const { return red_; }
    bool GetGreen() const { return green_; }
    bool GetBlue() const { return blue_; }

private:
    bool red_ = true;
    bool green_ = true;
    bool blue_ = true;
    // Scratch of RetractBeam.
    std::vector<std::shared_ptr<CBeamsMGBeam>> retracting_;
};

class CBeamsMGMirror : public CBeamsMGElement {
public:
    // A segment of this depth or deeper is not reflected.
    static constexpr std::uint32_t kDeepestReflected = 11;
    static constexpr float kFullTurn = 6.2831855f;

    CBeamsMGMirror();
    ~CBeamsMGMirror() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Reflects a segment arriving on an active side, then fires the mirror's own events.
    void OnStartHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
    // Takes the reflection of that segment away with its chain, then fires the events.
    void OnEndHit(const std::shared_ptr<CBeamsMGBeam>& beam) override;
};

class CBeamsMGTarget : public CBeamsMGElement {
public:
    CBeamsMGTarget();
    ~CBeamsMGTarget() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Every required source is the origin of an incoming segment and every required colour
    // the exact colour of one; both lists empty: always.
    bool IsSatisfied() const;

    std::vector<color>& RequiredColors() { return requiredColors_; }
    std::vector<reference_ptr<CBeamsMGElement>>& RequiredSources() { return requiredSources_; }

private:
    std::vector<color> requiredColors_;
    std::vector<reference_ptr<CBeamsMGElement>> requiredSources_;
};

} // namespace Velto
