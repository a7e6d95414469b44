/*
 * Turns a frame's size and a packed positioning word into one position for the target object.
 * FindFrameAndApply climbs the parents to a frame and hands it to ApplyTo, which picks a corner,
 * shifts it along one axis and sets the target's position. It runs on creation outside loading and
 * on each notification; a frame can also call ApplyTo directly.
 */
#include "widgets/frame_decorator.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/frame.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CFrameDecorator, CHierarchyObject, "CFrameDecorator", 8);

bool CFrameDecorator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFrameDecorator;
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Target object", VELTO_FIELD_OFFSET(C, target_)));
    ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Positioning", VELTO_FIELD_OFFSET(C, positioning_))),
                    kFieldFlag40);
    classInfo->AddField(CreateFloatField("", "Offset", VELTO_FIELD_OFFSET(C, offset_)));
    return true;
}

void CFrameDecorator::ApplyTo(const CFrame& frame) const {
    const std::shared_ptr<CHierarchyObject2D> target = target_.Lock();
    if (!target)
        return;
    const float width = frame.GetWidth();
    const float height = frame.GetHeight();
    vec2 point{};
    vec2 direction{1.0f, 1.0f};
    // The default value 0x31 has corner 1, which falls to the default case: point (0, 0), the top
    // left. Its axis bits, 0x30, match neither offset case, so offset_ has no effect until the
    // positioning changes.
    switch (positioning_ & 0xF) {
    case kCornerTopRight:
        point = {width, 0.0f};
        direction = {-1.0f, 1.0f};
        break;
    case kCornerBottomLeft:
        point = {0.0f, height};
        direction = {1.0f, -1.0f};
        break;
    case kCornerBottomRight:
        point = {width, height};
        direction = {-1.0f, -1.0f};
        break;
    default:
        break;
    }
    // The direction signs point into the frame, so a positive offset moves inward from whichever
    // corner is chosen. A percentage is taken of the size along the offset's own axis: 10 percent
    // of a 200 wide frame gives e = 20.
    const bool percent = (positioning_ & kOffsetInPercent) != 0;
    switch (positioning_ & 0xF0) {
    case kOffsetAlongX: {
        const float e = percent ? width * offset_ / 100.0f : offset_;
        point.x += std::trunc(direction.x * e + 0.5f);
        break;
    }
    case kOffsetAlongY: {
        const float e = percent ? height * offset_ / 100.0f : offset_;
        point.y += std::trunc(direction.y * e + 0.5f);
        break;
    }
    default:
        break;
    }
    // The point is measured from the frame's top left corner, while positions count from its
    // pivot. In a 200 by 100 frame with pivot (100, 50), the bottom right corner becomes (100,
    // 50).
    const vec2& pivot = frame.GetPivot();
    target->SetPosition({point.x - pivot.x, point.y - pivot.y});
}

void CFrameDecorator::FindFrameAndApply() const {
    for (const CHierarchyObject* up = GetParentObject(); up != nullptr; up = up->GetParentObject()) {
        // The kind check is what makes the static_cast below valid; the nearest frame wins and
        // outer ones are not touched.
        if (up->IsKindOf(CFrame::StaticClassInfo().get())) {
            ApplyTo(static_cast<const CFrame&>(*up));
            return;
        }
    }
}

void CFrameDecorator::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        FindFrameAndApply();
}

void CFrameDecorator::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    FindFrameAndApply();
}

} // namespace Velto
