/*
 * Turns a field from one picture to the next with two images stacked in it. StartRotation sets
 * progress_ to 1 and locks the button; Update then counts it down, resizes and crops both images,
 * and at 0 moves the index on and unlocks the button. ShowTexture is the one place where an image
 * is made, changed or removed. The minigame above sets the speed and decides whether a turn may
 * start.
 */
#include "minigames/first_puzzles/rotating_field.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "minigames/first_puzzles/lock_button.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CRotatingField, CWidget, "CRotatingField", 0);

namespace {

constexpr const char* kTextureNumberName = "Start texture number";
constexpr const char* kFieldImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                          "image formats (*.dds *.jpg *.jpeg *.png)";

} // namespace

bool CRotatingField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRotatingField;
    bool ok = true;
    // A field that fails to register clears ok but doesn't stop the rest. The added field is
    // handed back so that flags can be put on it.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldDescription(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)),
                            "The texture will blend with the background using the selected method."));
    add(SetFieldDescription(CreateColorField("", "Image Color", VELTO_FIELD_OFFSET(C, imageColor_)),
                            "The color value which the texture pixels will be multiplied by. White skips "
                            "multiplication."));
    add(CreateUIntField("", kTextureNumberName, VELTO_FIELD_OFFSET(C, textureNumber_)));
    add(CreateUIntField("", "Correct texture number", VELTO_FIELD_OFFSET(C, correctTextureNumber_)));
    add(CreateReferenceField<CLockButton>("", "Button to lock", VELTO_FIELD_OFFSET(C, buttonToLock_)));
    ApplyFieldFlags(add(SetFieldSecondText(SetFieldDescription(CreateStringListField("", "Textures",
                                                                                     VELTO_FIELD_OFFSET(C, textures_)),
                                                               "Name of the image files to be used as textures."),
                                           kFieldImageFilter)),
                    kFieldFlagFileName);
    ok = classInfo->AddFunction(MakeFunctionDef("StartRotation", &C::StartRotation)) != nullptr && ok;
    return ok;
}

CRotatingField::CRotatingField() = default;
CRotatingField::~CRotatingField() = default;

void CRotatingField::SetButtonToLock(const std::shared_ptr<CLockButton>& button) { buttonToLock_ = button; }

std::shared_ptr<CRotatingFieldsMinigame> CRotatingField::GetMinigame() {
    // The minigame is held weakly, so a field doesn't keep its own ancestor alive. Once the
    // pointer has expired, the parents are climbed again.
    if (std::shared_ptr<CRotatingFieldsMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CRotatingFieldsMinigame> found;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up && !found; up = up->GetParent())
        found = DynamicCast<CRotatingFieldsMinigame>(up);
    minigame_ = found;
    return found;
}

void CRotatingField::StartRotation() {
    const std::shared_ptr<CRotatingFieldsMinigame> minigame = GetMinigame();
    // A progress above 0 means a turn is under way, so further calls are dropped: they neither
    // queue up nor start the turn afresh.
    if (!minigame || !minigame->IsActive() || progress_ > 0.0f)
        return;
    progress_ = 1.0f;
    if (const std::shared_ptr<CLockButton> button = buttonToLock_.Lock())
        button->Lock();
}

void CRotatingField::Update(float seconds) {
    CWidget::Update(seconds);
    const std::size_t count = textures_.size();
    const std::size_t index = textureNumber_;
    // The list is a loop: with 4 textures index 3 goes on to 0, and a single texture is followed
    // by itself.
    const std::size_t next = index + 1 >= count ? 0 : index + 1;
    // The bounds test stands first because it guards the lookups after it; an empty list stops
    // there too.
    if (index >= count || textures_[index].empty() || textures_[next].empty() || progress_ <= 0.0f)
        return;
    float speed = 1.0f;
    if (const std::shared_ptr<CRotatingFieldsMinigame> minigame = GetMinigame()) {
        speed = minigame->GetSpeedMultiplier();
        if (speed <= 0.0f)
            speed = kSlowestSpeed;
    }
    // A turn lasts 1 / speed seconds: at speed 2 a step of 0.1 s takes progress_ from 1 to 0.8.
    // The min keeps a long step from going below 0.
    progress_ -= std::min(seconds * speed, progress_);
    // Frame steps that add up to a whole turn can leave a rounding crumb; it would cost the
    // turn another frame.
    if (progress_ < kProgressCrumb)
        progress_ = 0.0f;
    // The textures come before the sizes, since ShowTexture may create an image here and gives a
    // new one the full size of the field.
    ShowTexture(currentImage_, textures_[index]);
    ShowTexture(nextImage_, textures_[next]);
    const float p = progress_;
    const float width = GetWidth();
    const float height = GetHeight();
    // Texture v grows downward: the lower p of the picture being left, then the upper 1 - p of
    // the one coming in, below it.
    if (currentImage_) {
        // With p at 0.75 and a height of 100 this image is 75 high and shows v from 0.25 to 1, so
        // the picture is cropped and not squeezed.
        currentImage_->SetSize(width, p * height);
        currentImage_->SetTextureCoords({0.0f, 1.0f - p}, {1.0f, 1.0f - p}, {0.0f, 1.0f}, {1.0f, 1.0f});
    }
    if (nextImage_) {
        // In the same example the incoming image starts at y 75, is 25 high and shows v from 0 to
        // 0.25. The two heights add up to the field's height at every p.
        nextImage_->SetMatrix(Matrix4::MakeTranslation({0.0f, p * height, 0.0f}));
        nextImage_->SetSize(width, (1.0f - p) * height);
        nextImage_->SetTextureCoords({0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f - p}, {1.0f, 1.0f - p});
    }
    if (progress_ > 0.0f)
        return;
    // At p 0 the next picture already fills the field. The current image has no height left and
    // keeps the old texture until the next turn sets it.
    textureNumber_ = static_cast<std::uint32_t>(next);
    if (const std::shared_ptr<CLockButton> button = buttonToLock_.Lock())
        button->Unlock();
}

void CRotatingField::SetSolvedState() {
    // Clearing progress_ makes Update return early, so the last step of a running turn, which
    // moves the index on, can't overwrite the number set here.
    progress_ = 0.0f;
    textureNumber_ = correctTextureNumber_;
    ShowCurrentPicture();
}

void CRotatingField::ShowCurrentPicture() {
    // The number comes from a field or a setter that doesn't bound it; one past the end of the
    // list leaves the images as they are.
    if (textureNumber_ >= textures_.size())
        return;
    const std::string& name = textures_[textureNumber_];
    ShowTexture(currentImage_, name);
    ShowTexture(nextImage_, name);
}

void CRotatingField::OnLoaded() {
    CWidget::OnLoaded();
    ShowCurrentPicture();
}

void CRotatingField::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (field && field->GetName() == kTextureNumberName)
        ShowCurrentPicture();
}

// The channels are multiplied: an image alpha of 0.5 under a derived alpha of 0.5 gives 0.25.
color CRotatingField::ImageTint() const {
    const color& derived = GetColorAbsolute();
    return {imageColor_.r * derived.r, imageColor_.g * derived.g, imageColor_.b * derived.b,
            imageColor_.a * derived.a};
}

// The images keep their own colour when the field's changes.
void CRotatingField::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    const color tint = ImageTint();
    // Either image may be null: it exists only after ShowTexture has been given a name for it.
    for (const std::shared_ptr<IGfxImage2D>* image : {&currentImage_, &nextImage_})
        if (*image)
            (*image)->SetColor(tint);
}

void CRotatingField::ShowTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& name) {
    if (name.empty()) {
        if (image) {
            RemoveGfxObject(image);
            image.reset();
        }
        return;
    }
    // An existing image only gets the new picture. Blend mode, order and visibility are taken from
    // the field when the image is created.
    if (image) {
        image->SetImage(name);
        return;
    }
    const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
    image = std::dynamic_pointer_cast<IGfxImage2D>(made);
    // An object that isn't a 2D image is taken out again, so that it doesn't stay in the widget
    // with nothing pointing to it.
    if (!image) {
        if (made)
            RemoveGfxObject(made);
        return;
    }
    image->SetImage(name);
    image->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    image->SetColor(ImageTint());
    image->SetSize(GetWidth(), GetHeight());
    image->SetOrder(static_cast<std::uint32_t>(GetLayer() + 1));
    image->SetVisible(IsVisible());
}

void CRotatingField::Destroy() {
    // Both images are taken out and released before the base class tears the widget down.
    ShowTexture(currentImage_, "");
    ShowTexture(nextImage_, "");
    CWidget::Destroy();
}

} // namespace Velto
