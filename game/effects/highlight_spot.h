#pragma once
// CHighLightSpot: one square hole of a multi-spot highlight, placed on a widget. It is an
// invisible hierarchy object that the highlight above it reads; the move-highlight-spot
// action animates its "Radius".
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CWidget;

class CHighLightSpot : public CHierarchyObject {
public:
    // Where a spot without a target sits, before its offset.
    static constexpr vec2 kUntargetedCenter{512.0f, 384.0f};

    CHighLightSpot();
    ~CHighLightSpot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // In absolute units: the target's absolute position plus "Offset".
    vec2 GetSpotCenter() const;
    // Empty when "Target" does not resolve.
    std::shared_ptr<CWidget> GetSpotTarget() const;
    float GetRadius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    const vec2& GetOffset() const { return offset_; }
    void SetOffset(const vec2& offset) { offset_ = offset; }
    void SetSpotTarget(const std::shared_ptr<CWidget>& target);

private:
    reference_ptr<CWidget> target_;
    vec2 offset_{};
    float radius_ = 100.0f;
};

// The spots' order by their left edges (centre x minus radius).
bool CompareSpotsByLeft(const CHighLightSpot& a, const CHighLightSpot& b);

} // namespace Velto
