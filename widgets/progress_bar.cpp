/*
 * Draws a progress value with three stacked images and registers the properties that shape them.
 * SetHierarchy creates the images, ApplyTextures gives them their pictures once the object is
 * created or loaded, and LayoutBar turns size, margins and value into the bar's rectangle. Changes
 * do not lay out at once: they set layoutPending_, and the next Update calls LayoutBar, so several
 * changes in one frame cost one layout. Picture changes go straight to the image concerned. An
 * image pointer may be null, so it is tested before use.
 */
#include "widgets/progress_bar.h"

#include "core/platform_helpers.h"
#include "widgets/usable_texture.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CProgressBar, CBaseProgressBar, "CProgressBar", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
// Compared by name in OnNotification, so an entry must be spelled exactly like the registered
// property. Width and Height are not registered by this class.
constexpr const char* kLayoutFields[] = {"Width",      "Height",        "Horizontal Mode", "Wrap Bar UV",
                                         "Top Margin", "Bottom Margin", "Left Margin",     "Right Margin"};

CFieldHandle backgroundSourceField;
CFieldHandle barSourceField;
CFieldHandle foregroundSourceField;

} // namespace

bool CProgressBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProgressBar;
    CClassTypeInfo::BeginGroup("");
    const auto described = [&](const std::shared_ptr<CClassField>& field, const char* help) {
        return SetFieldDescription(classInfo->AddField(field), help);
    };
    described(CreateBoolField("", "Horizontal Mode", VELTO_FIELD_OFFSET(C, horizontal_)),
              "When selected, the progress bar will expand horizontally.");
    described(CreateBoolField("", "Wrap Bar UV", VELTO_FIELD_OFFSET(C, wrapBarUV_)),
              "Wrap bar UV so graphics \"don't move\" while progress changes.");
    described(CreateFloatField("", "Top Margin", VELTO_FIELD_OFFSET(C, topMargin_)), "The top margin.");
    described(CreateFloatField("", "Bottom Margin", VELTO_FIELD_OFFSET(C, bottomMargin_)), "The bottom margin.");
    described(CreateFloatField("", "Left Margin", VELTO_FIELD_OFFSET(C, leftMargin_)), "The left margin.");
    described(CreateFloatField("", "Right Margin", VELTO_FIELD_OFFSET(C, rightMargin_)), "The right margin.");
    const auto source = [&](const char* name, std::uint16_t offset, const char* help) {
        return SetFieldSecondText(
            ApplyFieldFlags(described(CreateStringField("", name, offset), help), kFieldFlagFileName), kImageFilter);
    };
    backgroundSourceField.Assign(
        source("Background Source", VELTO_FIELD_OFFSET(C, backgroundSource_),
               "Name of the image file to be used as a texture for the background of the progress bar."));
    barSourceField.Assign(source("Bar Source", VELTO_FIELD_OFFSET(C, barSource_),
                                 "Name of the image file to be used as a texture for the bar of the progress bar."));
    foregroundSourceField.Assign(
        source("Foreground Source", VELTO_FIELD_OFFSET(C, foregroundSource_),
               "Name of the image file to be used as a texture for the foreground of the progress bar."));
    return true;
}

// Answers null when the graphics layer gives no 2D image; the caller stores that null and the rest
// of the class works without the image.
std::shared_ptr<IGfxImage2D> CProgressBar::MakeImage(const std::string& source) {
    auto image = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image)
        return nullptr;
    image->SetImage(UsableTexture(source));
    image->SetBlendMode(GfxBlendNormal);
    return image;
}

void CProgressBar::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CBaseProgressBar::SetHierarchy(hierarchy);
    // Old images are removed before the pointers are overwritten, since afterwards nothing here
    // could name them any more. On the first call all three are null and the loop does nothing.
    for (std::shared_ptr<IGfxImage2D>* image : {&background_, &foreground_, &bar_}) {
        if (*image)
            RemoveGfxObject(*image);
    }
    background_ = MakeImage(backgroundSource_);
    foreground_ = MakeImage(foregroundSource_);
    bar_ = MakeImage(barSource_);
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
}

void CProgressBar::ApplyTexture(const std::shared_ptr<IGfxImage2D>& image, const std::string& source) {
    if (image)
        image->SetImage(UsableTexture(source));
}

// Tests the result of UsableTexture, the same function that names the loaded picture, so an image
// whose source yields an empty string stays hidden even while the widget is visible.
void CProgressBar::UpdateImageVisibility() {
    const bool visible = IsVisible();
    const auto apply = [&](const std::shared_ptr<IGfxImage2D>& image, const std::string& source) {
        if (image)
            image->SetVisible(visible && !UsableTexture(source).empty());
    };
    apply(background_, backgroundSource_);
    apply(bar_, barSource_);
    apply(foreground_, foregroundSource_);
}

void CProgressBar::ApplyTextures() {
    ApplyTexture(background_, backgroundSource_);
    ApplyTexture(bar_, barSource_);
    ApplyTexture(foreground_, foregroundSource_);
    UpdateImageVisibility();
}

void CProgressBar::OnCreated(bool createdWhileLoading) {
    CBaseProgressBar::OnCreated(createdWhileLoading);
    // During a load the stored source names may not be in place yet, so the pictures wait for
    // OnLoaded.
    if (!createdWhileLoading)
        ApplyTextures();
}

void CProgressBar::OnLoaded() {
    CBaseProgressBar::OnLoaded();
    ApplyTextures();
}

// With the defaults, 212 by 33 with margins of 3 at the sides and 2 above and below, the inner
// area is 206 by 29. A horizontal bar at value 0.5 becomes 103 by 29, placed at (3, 2). The
// background and foreground ignore the margins and cover the whole widget.
void CProgressBar::LayoutBar() {
    const float width = GetWidth();
    const float height = GetHeight();
    const float value = GetValue();
    if (background_)
        background_->SetSize(width, height);
    if (foreground_)
        foreground_->SetSize(width, height);
    if (bar_) {
        const float innerWidth = width - leftMargin_ - rightMargin_;
        const float innerHeight = height - topMargin_ - bottomMargin_;
        if (horizontal_)
            bar_->SetSize(innerWidth * value, innerHeight);
        else
            bar_->SetSize(innerWidth, innerHeight * value);
        // Cut to the value, the visible part of the texture stays in place as the bar grows.
        rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (!wrapBarUV_) {
            if (horizontal_)
                uv.right = value;
            else
                uv.bottom = value;
        }
        bar_->SetTextureRect(uv);
        // The matrix only moves the bar to the inner corner; its extent comes from SetSize, so a
        // new value leaves the corner where it is.
        bar_->SetMatrix(Matrix4::MakeTranslation({leftMargin_, topMargin_, 0.0f}));
    }
    layoutPending_ = false;
}

void CProgressBar::Update(float seconds) {
    // The base runs first, so a layout it marks during this update is done in the same frame.
    CBaseProgressBar::Update(seconds);
    if (layoutPending_)
        LayoutBar();
}

void CProgressBar::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseProgressBar::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // A layout property only marks the bar and ends here; the picture properties below need no new
    // layout, just the new image and its visibility.
    for (const char* layoutField : kLayoutFields) {
        if (name == layoutField) {
            layoutPending_ = true;
            return;
        }
    }
    if (backgroundSourceField.Matches(field))
        ApplyTexture(background_, backgroundSource_);
    else if (barSourceField.Matches(field))
        ApplyTexture(bar_, barSource_);
    else if (foregroundSourceField.Matches(field))
        ApplyTexture(foreground_, foregroundSource_);
    else
        return;
    UpdateImageVisibility();
}

void CProgressBar::UpdateGfxVisibility() {
    CBaseProgressBar::UpdateGfxVisibility();
    UpdateImageVisibility();
}

void CProgressBar::UpdateGfxLayer(bool changed) {
    CBaseProgressBar::UpdateGfxLayer(changed);
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    if (background_)
        background_->SetOrder(static_cast<std::uint32_t>(GetLayer()));
    // NextId is asked for the bar before the foreground; swapping the two calls would draw the bar
    // over the foreground.
    if (bar_)
        bar_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    if (foreground_)
        foreground_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CProgressBar::UpdateGfxObjects() {
    CBaseProgressBar::UpdateGfxObjects();
    const color& tint = GetColorAbsolute();
    for (const std::shared_ptr<IGfxImage2D>& image : {background_, bar_, foreground_}) {
        if (image)
            image->SetColor(tint);
    }
}

} // namespace Velto
