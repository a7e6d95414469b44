#pragma once
// Item animations: hierarchy objects ("__Flight" children of an item widget) that drive the
// widget from progress 0 to 1 as the hierarchy updates them. The curve flight carries the
// widget along a curve that bulges to one side and keeps, where it can, inside the screen's
// left, right and bottom edges, easing scale, rotation and size to their destination values.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CHierarchyObject2D;
class CItemV2Widget;

class CItemV2Animation : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ApplyProgress(float) {}
    virtual bool IsFinished() const { return finished; }
    virtual void SetProgressSpeed(float speed) { progressSpeed = speed; }
    // Jumps to the end state.
    virtual void Finish();

    void Update(float seconds) override;

    std::shared_ptr<CItemV2Widget> GetWidget() const;

    reference_ptr<CItemV2Widget> widget;
    float progress = 0.0f;
    float progressSpeed = 1.0f;
    bool finished = false;
};

// Moves nothing: both starts answer true and the length is 1.
class CItemV2Flight : public CItemV2Animation {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // The destination follows the target's position.
    virtual bool FlyToTarget(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX, float scaleY,
                             float width, float height, const std::shared_ptr<CHierarchyObject2D>& target);
    virtual bool FlyTo(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX, float scaleY,
                       float width, float height, float x, float y);
    virtual float GetLength() const { return 1.0f; }
};

class CItemV2CurveFlight : public CItemV2Flight {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void ApplyProgress(float progress) override;
    bool FlyToTarget(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX, float scaleY,
                     float width, float height, const std::shared_ptr<CHierarchyObject2D>& target) override;
    bool FlyTo(const std::shared_ptr<CItemV2Widget>& flown, float rotation, float scaleX, float scaleY, float width,
               float height, float x, float y) override;
    float GetLength() const override { return distance; }

    // The control points: p1 the start, p2 the destination, p0 and p3 the outer points.
    vec2 p0, p1, p2, p3;
    vec2 startScale;
    vec2 destScale;
    float startRotation = 0.0f;
    float destRotation = 0.0f;
    float distance = 0.0f;
    // Saved with the flight; the path does not read it.
    float sineMultiplier = 1.0f;
    vec2 startPosition;
    vec2 destPosition;
    float startWidth = 0.0f;
    float startHeight = 0.0f;
    float destWidth = 0.0f;
    float destHeight = 0.0f;
    reference_ptr<CHierarchyObject2D> destTarget;
};

} // namespace Velto
