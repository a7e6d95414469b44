#pragma once
// CFrameDecorator: placed among a frame's children, it pins its target to one corner of the
// enclosing frame, with an optional offset in pixels or in percent of the frame's size.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>

namespace Velto {

class CFrame;
class CHierarchyObject2D;

class CFrameDecorator : public CHierarchyObject {
public:
    // "Positioning": the corner in the low 4 bits, the offset axis in 0xF0, percent in 0x100.
    static constexpr std::int32_t kCornerTopRight = 2;
    static constexpr std::int32_t kCornerBottomLeft = 3;
    static constexpr std::int32_t kCornerBottomRight = 4;
    static constexpr std::int32_t kOffsetAlongY = 0x10;
    static constexpr std::int32_t kOffsetAlongX = 0x20;
    static constexpr std::int32_t kOffsetInPercent = 0x100;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing when the target does not resolve.
    void ApplyTo(const CFrame& frame) const;
    // To the first enclosing CFrame; nothing without one.
    void FindFrameAndApply() const;

    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    std::int32_t GetPositioning() const { return positioning_; }
    float GetOffset() const { return offset_; }

private:
    reference_ptr<CHierarchyObject2D> target_;
    std::int32_t positioning_ = 0x31;
    float offset_ = 0.0f;
};

} // namespace Velto
