/*
 * Exposes the four edges of a texture rectangle and a tiling flag as editable fields, and hands a
 * changed value on to the panel's live image. A change reaches OnNotification as a field and is
 * recognised by the field's name, so the names composed in RegisterMembers and those compared
 * there have to stay the same. Without an image a change stays in the members, where GetUVRect and
 * GetTextureWrap still report it.
 */
#include "widgets/uv_panel.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CUVPanel, CPanel, "CUVPanel", 0);

bool CUVPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CUVPanel;
    struct Coordinate {
        const char* suffix;
        std::uint16_t offset;
        const char* side;
    };
    // The suffix completes the field name and the side its description: " (Top)" and "top" give
    // "Coords (Top)" and "...on the top of the frame."
    const Coordinate coordinates[] = {
        {" (Top)", VELTO_FIELD_OFFSET(C, rect_.top), "top"},
        {" (Bottom)", VELTO_FIELD_OFFSET(C, rect_.bottom), "bottom"},
        {" (Left)", VELTO_FIELD_OFFSET(C, rect_.left), "left"},
        {" (Right)", VELTO_FIELD_OFFSET(C, rect_.right), "right"},
    };
    for (const Coordinate& each : coordinates) {
        SetFieldStep(SetFieldPrecision(SetFieldDescription(classInfo->AddField(CreateFloatField(
                                                               "", std::string("Coords") + each.suffix, each.offset)),
                                                           std::string("The coordinates of the texture on the ") +
                                                               each.side + " of the frame."),
                                       4),
                     0.05f);
    }
    SetFieldDescription(
        classInfo->AddField(CreateBoolField("", "No Texture Clamp", VELTO_FIELD_OFFSET(C, noTextureClamp_))),
        "When this flag is set, the texture will be tiled if the coordinates difference in a pair is greater than 1.");
    return true;
}

void CUVPanel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    const std::shared_ptr<IGfxImage2D>& image = GetImage();
    // The image is looked up after the base class has handled the change, and there may be none
    // yet.
    if (!field || !image)
        return;
    const std::string& name = field->GetName();
    // SetTextureRect takes the whole rectangle, so a change of one edge sends all four, in the
    // order left, top, right, bottom.
    if (name == "Coords (Top)" || name == "Coords (Bottom)" || name == "Coords (Left)" || name == "Coords (Right)")
        image->SetTextureRect({rect_.left, rect_.top, rect_.right, rect_.bottom});
    else if (name == "No Texture Clamp")
        image->SetWrap(noTextureClamp_);
}

} // namespace Velto
