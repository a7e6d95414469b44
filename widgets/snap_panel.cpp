/*
 * Fits a panel between two anchor objects by rewriting its position and size, then sets how often
 * its image repeats over the result. Snap does all the work in that order, since the size depends
 * on the new position and the tiling on the new size. It runs on entry and when the command field
 * is notified, so an anchor that moves later has no effect until one of these happens again.
 */
#include "widgets/snap_panel.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSnapPanel, CPanel, "CSnapPanel", 0);

namespace {
// The editor's command entry: a button, no value.
constexpr std::uint32_t kFieldFlagEditorCommand = 0x80000;
// Used both to register the command and to recognise its notification, so the two cannot drift
// apart.
constexpr const char* kSnapNow = "Snap now";
} // namespace

bool CSnapPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSnapPanel;
    classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("Anchor", "Top left", VELTO_FIELD_OFFSET(C, topLeft_)));
    classInfo->AddField(
        CreateReferenceField<CHierarchyObject2D>("Anchor", "Bottom right", VELTO_FIELD_OFFSET(C, bottomRight_)));
    classInfo->AddField(CreateBoolField("Snap", "Top", VELTO_FIELD_OFFSET(C, snapTop_)));
    classInfo->AddField(CreateBoolField("Snap", "Left", VELTO_FIELD_OFFSET(C, snapLeft_)));
    classInfo->AddField(CreateBoolField("Snap", "Bottom", VELTO_FIELD_OFFSET(C, snapBottom_)));
    classInfo->AddField(CreateBoolField("Snap", "Right", VELTO_FIELD_OFFSET(C, snapRight_)));
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Vertical tiling", VELTO_FIELD_OFFSET(C, verticalTiling_))),
        "When this flag is set, the texture will be tiled vertically");
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "Horizontal tiling", VELTO_FIELD_OFFSET(C, horizontalTiling_))),
        "When this flag is set, the texture will be tiled horizontally");
    SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kSnapNow)),
                                        kFieldFlagEditorCommand),
                        "For viewing purposes. Snapping is also performed runtime. Snap panel should not be rotated "
                        "or scaled in order to snapping work correctly");
    return true;
}

void CSnapPanel::OnEnter() {
    // The base class enters first, so the snap has the last word on position and size.
    CPanel::OnEnter();
    Snap();
}

void CSnapPanel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (field && field->GetName() == kSnapNow)
        Snap();
}

void CSnapPanel::Snap() {
    const vec2 start = GetPosition();
    const vec2 pivot = GetPivot();
    // The far edges are taken before the panel moves, so an edge that is not snapped stays put
    // while the opposite one shifts. With x 150, width 100 and the left edge snapped to 170, the
    // right edge stays at 250 and the width becomes 80.
    const float right = start.x + GetWidth();
    const float bottom = start.y + GetHeight();

    if (snapTop_ || snapLeft_) {
        if (const std::shared_ptr<CHierarchyObject2D> anchor = topLeft_.Lock()) {
            // The anchor may sit under another parent, so its absolute position is brought into
            // the space that SetPosition uses.
            const vec2 a = WorldToParent(anchor->GetPositionAbsolute(), false);
            SetPosition({snapLeft_ ? pivot.x + a.x : start.x, snapTop_ ? pivot.y + a.y : start.y});
        }
    }
    // Read again because the step above may have moved the panel.
    const vec2 position = GetPosition();
    float farX = right;
    float farY = bottom;
    if (snapBottom_ || snapRight_) {
        if (const std::shared_ptr<CHierarchyObject2D> anchor = bottomRight_.Lock()) {
            const vec2 b = WorldToParent(anchor->GetPositionAbsolute(), false);
            if (snapRight_)
                farX = pivot.x + b.x;
            if (snapBottom_)
                farY = pivot.y + b.y;
        }
    }
    // The pivot is in both terms and cancels out. With pivot 50 and anchors at 100 and 300, the
    // position is 150, farX is 350 and the width is 200.
    SetWidth(farX - position.x);
    SetHeight(farY - position.y);

    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    if (!image)
        return;
    // A texture without a size tiles once on that axis.
    const float textureWidth = image->GetImageWidth();
    const float textureHeight = image->GetImageHeight();
    // Counts repeats: a width of 300 over a texture 100 wide gives 3. Without tiling it is 1,
    // which stretches the texture once over the panel.
    const float u = horizontalTiling_ && textureWidth != 0.0f ? GetWidth() / textureWidth : 1.0f;
    const float v = verticalTiling_ && textureHeight != 0.0f ? GetHeight() / textureHeight : 1.0f;
    image->SetTextureRect({0.0f, 0.0f, u, v});
    // Coordinates above 1 repeat the texture only when wrapping is on.
    image->SetWrap(true);
}

} // namespace Velto
