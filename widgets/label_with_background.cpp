/*
 * Draws background pictures behind a label's text, either one for the whole label or one per line.
 * UpdateBackground is the centre: it runs after the lines are aligned and when one of the five
 * background properties changes, brings the number of pictures in step with the lines, then sizes
 * and places them. The pictures sit both in backgrounds_ and among the label's graphics objects,
 * so removal must cover both lists. Colour and draw order are refreshed separately.
 */
#include "widgets/label_with_background.h"

#include "core/platform_helpers.h"
#include "hierarchy/gfx_hooks.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CLabelWithBackground, CLabel, "CLabelWithBackground", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";

// Filled by RegisterMembers and shared by all labels of this class; they let a notification be
// matched to its property without comparing names.
CFieldHandle backgroundTextureField;
CFieldHandle adjustToTextField;
CFieldHandle perLineField;
CFieldHandle backgroundOffsetField;
CFieldHandle alphaMultiplierField;

} // namespace

bool CLabelWithBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLabelWithBackground;
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    backgroundTextureField.Assign(SetFieldSecondText(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Background Texture",
                                                              VELTO_FIELD_OFFSET(C, backgroundTexture_))),
                        kFieldFlagFileName),
        kImageFilter));
    adjustToTextField.Assign(
        classInfo->AddField(CreateFlagField("", "Adjust background to text size", flags, kAdjustBackgroundToText)));
    perLineField.Assign(classInfo->AddField(CreateFlagField("", "Background per text line", flags, kBackgroundPerLine)));
    backgroundOffsetField.Assign(
        classInfo->AddField(CreateVec2Field("", "Background offset", VELTO_FIELD_OFFSET(C, backgroundOffset_))));
    alphaMultiplierField.Assign(classInfo->AddField(
        CreateFloatField("", "Background alpha multiplier", VELTO_FIELD_OFFSET(C, backgroundAlphaMultiplier_))));
    return true;
}

CLabelWithBackground::CLabelWithBackground() {
    // A new label starts with a single picture fitted to its text.
    objectFlags_ = (objectFlags_ | kAdjustBackgroundToText) & ~kBackgroundPerLine;
}

CLabelWithBackground::~CLabelWithBackground() = default;

void CLabelWithBackground::SetBackgroundTexture(const std::string& name) {
    // An unchanged name posts nothing, so setting the same texture repeatedly costs no update.
    if (name == backgroundTexture_)
        return;
    backgroundTexture_ = name;
    // Before registration the handle yields no field; the name is then stored without a
    // notification.
    if (const std::shared_ptr<CClassField> field = backgroundTextureField.Get())
        PostNotification(field);
}

color CLabelWithBackground::BackgroundColor() const {
    color tint = GetColorAbsolute();
    // Only alpha is scaled: an absolute alpha of 0.8 with a multiplier of 0.5 gives 0.4, while the
    // text keeps 0.8.
    tint.a *= backgroundAlphaMultiplier_;
    return tint;
}

void CLabelWithBackground::RemoveBackgrounds() {
    for (const auto& background : backgrounds_)
        RemoveGfxObject(background);
    backgrounds_.clear();
}

// Adds or drops pictures at the back, so picture i stays with line i. On true, exactly count
// pictures exist; on false, creation failed and there may be fewer, so the caller must not place
// them.
bool CLabelWithBackground::EnsureBackgroundObjects(std::size_t count) {
    while (backgrounds_.size() > count) {
        RemoveGfxObject(backgrounds_.back());
        backgrounds_.pop_back();
    }
    while (backgrounds_.size() < count) {
        const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(made);
        if (!image) {
            // An object of another kind was still created for this label, so it is removed rather
            // than left among its graphics objects.
            if (made)
                RemoveGfxObject(made);
            return false;
        }
        backgrounds_.push_back(std::move(image));
    }
    // Names come from projects and saved games: nothing outside the game's own files.
    const std::string texture = IsSafeRelativePath(backgroundTexture_) ? backgroundTexture_ : std::string();
    for (const auto& background : backgrounds_) {
        // Multiplied at once: a new picture must not show at full alpha until the next colour change.
        background->SetColor(BackgroundColor());
        // The picture is set only when its name differs, since this runs on each alignment and
        // property change.
        if (background->GetImageName() != texture)
            background->SetImage(texture);
        background->SetVisible(IsVisible());
    }
    return true;
}

void CLabelWithBackground::UpdateBackground() {
    // Without a texture name no picture objects are kept; they are made again once a name is set.
    if (backgroundTexture_.empty()) {
        RemoveBackgrounds();
        return;
    }
    const bool perLine = (objectFlags_ & kBackgroundPerLine) != 0;
    const bool adjust = (objectFlags_ & kAdjustBackgroundToText) != 0;
    if (!EnsureBackgroundObjects(perLine ? lines_.size() : 1))
        return;
    const vec2 offset = backgroundOffset_;
    const auto place = [&](IGfxImage2D& image, float width, float height, std::uint32_t line) {
        image.SetSize(width + 2.0f * offset.x, height + 2.0f * offset.y);
        image.SetMatrix(Matrix4::MakeTranslation({GetLineX(line) - offset.x, GetLineY(line) - offset.y, 0.0f}));
    };
    if (!perLine) {
        // Fitting to the text affects the width alone, taking the widest line, or 0 without lines;
        // the height is the label's stored height either way. The call to front() below relies on
        // one picture having been ensured above.
        float width = StoredWidth();
        if (adjust) {
            width = 0.0f;
            for (const auto& line : lines_)
                width = std::max(width, line->GetWidth());
        }
        place(*backgrounds_.front(), width, StoredHeight(), 0);
        return;
    }
    for (std::uint32_t i = 0; i < lines_.size() && i < backgrounds_.size(); ++i)
        place(*backgrounds_[i], adjust ? lines_[i]->GetWidth() : StoredWidth(), GetLineHeight(), i);
}

// Line positions and widths feed the placement, so the pictures follow each alignment.
void CLabelWithBackground::OnLinesAligned() { UpdateBackground(); }

void CLabelWithBackground::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLabel::OnNotification(field);
    if (!field)
        return;
    if (backgroundTextureField.Matches(field) || adjustToTextField.Matches(field) || perLineField.Matches(field) ||
        backgroundOffsetField.Matches(field) || alphaMultiplierField.Matches(field))
        UpdateBackground();
}

void CLabelWithBackground::UpdateGfxObjects() {
    // The base call comes first so that the multiplied alpha is the last colour the backgrounds
    // receive.
    CLabel::UpdateGfxObjects();
    const color tint = BackgroundColor();
    for (const auto& background : backgrounds_)
        background->SetColor(tint);
}

void CLabelWithBackground::UpdateGfxLayer(bool) {
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    // Backgrounds take their numbers before everything else in the label, which keeps them behind
    // the text.
    for (const auto& background : backgrounds_)
        background->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    for (const auto& object : GetGfxObjects()) {
        // The label's object list also holds the backgrounds. Without this test they would take a
        // second, later number and lose their place before the text.
        const bool isBackground =
            std::any_of(backgrounds_.begin(), backgrounds_.end(),
                        [&](const std::shared_ptr<IGfxImage2D>& background) { return background == object; });
        if (!isBackground)
            object->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
    }
}

void CLabelWithBackground::Destroy() {
    // Removed before the base is destroyed, while the label's own object list can still be
    // updated.
    RemoveBackgrounds();
    CLabel::Destroy();
}

} // namespace Velto
