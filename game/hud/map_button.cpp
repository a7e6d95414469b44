#include "game/hud/map_button.h"

#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(COrvessiaMapButton, CButton, "COrvessiaMapButton", 0);

bool COrvessiaMapButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = COrvessiaMapButton;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", "Fade time", VELTO_FIELD_OFFSET(C, fadeTime))) != nullptr;
    return classInfo->AddField(CreateFloatField("", "Scale (over)", VELTO_FIELD_OFFSET(C, overScale))) != nullptr && ok;
}

COrvessiaMapButton::COrvessiaMapButton() = default;

COrvessiaMapButton::~COrvessiaMapButton() = default;

void COrvessiaMapButton::ApplyOverAlpha() {
    const std::shared_ptr<IGfxImage2D>& over = GetOverImage();
    if (!over)
        return;
    const color* current = over->GetColor();
    color tint = current != nullptr ? *current : color{1.0f, 1.0f, 1.0f, 1.0f};
    tint.a = progress_ * GetColorAbsolute().a;
    over->SetColor(tint);
}

void COrvessiaMapButton::Update(float seconds) {
    CButton::Update(seconds);
    // A fade time of 0 or less jumps at the first frame that takes time; a frame of 0 s never
    // moves, so 0 / 0 is never taken.
    const float step = fadeTime > 0.0f ? seconds / fadeTime : (seconds > 0.0f ? 1.0f : 0.0f);
    progress_ = IsPointerOver() ? std::min(1.0f, progress_ + step) : std::max(0.0f, progress_ - step);
    ApplyOverAlpha();
    const float scale = 1.0f + (overScale - 1.0f) * progress_;
    SetScale(vec2{scale, scale});
}

void COrvessiaMapButton::OnNotification(const std::shared_ptr<CClassField>& field) {
    CButton::OnNotification(field);
    ApplyOverAlpha();
}

void COrvessiaMapButton::UpdateGfxObjects() {
    // The state images and the caption take the button's colours there.
    CButton::UpdateGfxObjects();
    ApplyOverAlpha();
}

void COrvessiaMapButton::RefreshStateImages() {
    // Everything shows with the button; the over image's alpha does the fading.
    const bool shown = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>* image : {&GetUpImage(), &GetDownImage(), &GetOverImage()})
        if (*image)
            (*image)->SetVisible(shown);
    if (const std::shared_ptr<IGfxText2D>& caption = GetCaptionText())
        caption->SetVisible(shown);
}

void COrvessiaMapButton::UpdateGfxLayer(bool changed) {
    CButton::UpdateGfxLayer(changed);
    // The over image draws above the state images, below the caption.
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    if (const std::shared_ptr<IGfxImage2D>& over = GetOverImage())
        over->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    if (const std::shared_ptr<IGfxText2D>& caption = GetCaptionText())
        caption->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

} // namespace Velto
