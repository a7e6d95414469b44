/*
 * Keeps one image per watched panel and lays it over the part of that panel inside the window.
 * SetupPanelImage copies the panel's texture, blend mode and colour when the window loads or a
 * panel reference changes. Update then calls ClipPanel for both slots, which recomputes position,
 * size and texture rectangle. The two slots share nothing, so either panel may be absent.
 */
#include "game/effects/clip_window.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CClipWindow, CPanel, "CClipWindow", 0);

namespace {

struct SClipWindowFields {
    std::shared_ptr<CClassField> panel1;
    std::shared_ptr<CClassField> panel2;
};

// One set of field descriptors serves every window: RegisterMembers fills it and OnNotification
// compares against it by pointer, so registration has to come first.
SClipWindowFields& ClipWindowFields() {
    static SClipWindowFields fields;
    return fields;
}

} // namespace

bool CClipWindow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SClipWindowFields& fields = ClipWindowFields();
    fields.panel1 = classInfo->AddField(
        CreateReferenceField<CPanel>("", "Panel 1", VELTO_FIELD_OFFSET(CClipWindow, panel1)));
    fields.panel2 = classInfo->AddField(
        CreateReferenceField<CPanel>("", "Panel 2", VELTO_FIELD_OFFSET(CClipWindow, panel2)));
    return fields.panel1 != nullptr && fields.panel2 != nullptr;
}

CClipWindow::CClipWindow() = default;

CClipWindow::~CClipWindow() = default;

void CClipWindow::SetupPanelImage(int slot, const std::shared_ptr<CPanel>& panel) {
    std::shared_ptr<IGfxImage2D>& image = images_[slot & 1];
    // The image is made once and reused when the slot gets another panel.
    if (!image)
        image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image)
        return;
    if (!panel) {
        image->SetVisible(false);
        return;
    }
    image->SetBlendMode(static_cast<std::int32_t>(panel->GetAlphaBlendMode()));
    image->SetColor(panel->GetColorAbsolute());
    image->SetSize(GetWidth(), GetHeight());
    image->SetImage(panel->GetTextureName());
    image->SetTextureRect({0.0f, 0.0f, 1.0f, 1.0f});
    image->SetVisible(IsVisibleLocal());
    image->SetCurrentFrame(0);
}

void CClipWindow::OnLoaded() {
    CPanel::OnLoaded();
    SetupPanelImage(0, panel1.Lock());
    SetupPanelImage(1, panel2.Lock());
}

void CClipWindow::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field)
        return;
    const SClipWindowFields& fields = ClipWindowFields();
    // A cleared reference is not handled here; the next ClipPanel finds no panel and hides the
    // image.
    if (field == fields.panel1)
        if (const std::shared_ptr<CPanel> panel = panel1.Lock())
            SetupPanelImage(0, panel);
    if (field == fields.panel2)
        if (const std::shared_ptr<CPanel> panel = panel2.Lock())
            SetupPanelImage(1, panel);
    if (field->GetName() == "Width" || field->GetName() == "Height")
        SizeImagesToWindow();
}

bool CClipWindow::SetWidth(float width) {
    const bool changed = CHierarchyObject2D::SetWidth(width);
    SizeImagesToWindow();
    return changed;
}

bool CClipWindow::SetHeight(float height) {
    const bool changed = CHierarchyObject2D::SetHeight(height);
    SizeImagesToWindow();
    return changed;
}

// Gives both images the full window size until the next ClipPanel cuts them down to the overlap
// again.
void CClipWindow::SizeImagesToWindow() {
    for (const std::shared_ptr<IGfxImage2D>& image : images_)
        if (image)
            image->SetSize(GetWidth(), GetHeight());
}

void CClipWindow::UpdateGfxVisibility() {
    CHierarchyObject2D::UpdateGfxVisibility();
    const bool shown = IsVisible();
    if (images_[0])
        images_[0]->SetVisible(shown && panel1.Lock() != nullptr);
    if (images_[1])
        images_[1]->SetVisible(shown && panel2.Lock() != nullptr);
}

void CClipWindow::Update(float seconds) {
    CPanel::Update(seconds);
    ClipPanel(0);
    ClipPanel(1);
}

void CClipWindow::ClipPanel(int slot) {
    const std::shared_ptr<IGfxImage2D>& image = images_[slot];
    if (!image)
        return;
    const std::shared_ptr<CPanel> panel = (slot == 0 ? panel1 : panel2).Lock();
    if (!panel) {
        image->SetVisible(false);
        return;
    }
    // A rotated panel would not fit an axis-aligned cut; it keeps its last one.
    if (panel->GetRotationAbsolute() != GetRotationAbsolute())
        return;
    // Shown first, because an earlier frame without overlap may have hidden it; the empty-cut test
    // below can hide it again.
    image->SetVisible(IsVisible());
    const float pw = panel->GetWidth();
    const float ph = panel->GetHeight();
    // Three corners are enough because panel and window have the same rotation here: the top right
    // gives the right edge and the bottom left the bottom edge.
    const vec2 topLeft = WorldToLocal(panel->LocalToWorld({0.0f, 0.0f}, false), false);
    const vec2 topRight = WorldToLocal(panel->LocalToWorld({pw, 0.0f}, false), false);
    const vec2 bottomLeft = WorldToLocal(panel->LocalToWorld({0.0f, ph}, false), false);
    const rect area{topLeft.x, topLeft.y, topRight.x, bottomLeft.y};
    // An unscaled 80 by 40 panel at (-20, 30) in a 100 by 100 window covers x -20 to 60 and y 30
    // to 70; the cut is x 0 to 60, y 30 to 70, so the image becomes 60 by 40.
    const rect cut = area.Intersect({0.0f, 0.0f, GetWidth(), GetHeight()});
    const float cw = cut.right - cut.left;
    const float ch = cut.bottom - cut.top;
    // Leaving here also keeps a panel of zero width or height from reaching the divisions by pw
    // and ph.
    if (cw <= 0.0f || ch <= 0.0f) {
        image->SetVisible(false);
        return;
    }
    image->SetMatrix(cut.left > 0.0f || cut.top > 0.0f ? Matrix4::MakeTranslation({cut.left, cut.top, 0.0f})
                                                       : Matrix4::Identity());
    image->SetSize(cw, ch);
    // The cut's corners go back into the panel's own space to find the matching texture part. In
    // the example above they are (80, 40) and (20, 0), which gives the texture rectangle 0.25, 0,
    // 1, 1.
    const vec2 a = panel->WorldToLocal(LocalToWorld({cut.right, cut.bottom}, false), false);
    const vec2 b = panel->WorldToLocal(LocalToWorld({cut.left, cut.top}, false), false);
    image->SetTextureRect({std::min(a.x, b.x) / pw, std::min(a.y, b.y) / ph, std::max(a.x, b.x) / pw,
                           std::max(a.y, b.y) / ph});
}

} // namespace Velto
