/*
 * Draws a button from up to three state images and a caption, and picks the visible image from the
 * pressed bit, the pointer flag and a short touch flash. Input handlers change that state, then
 * call RefreshStateImages at once and leave the caption's layout to the next Update through
 * layoutPending_. SetHierarchy makes the caption object, while Rebuild creates the images and
 * applies the loaded fields to everything. After that, OnNotification carries single property
 * changes over to the graphics objects.
 */
#include "widgets/button.h"

#include "core/kyve_interface.h"
#include "core/saturating_cast.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "widgets/cursor_text_hud.h"

#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CButton, CWidget, "CButton", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";
// Gesture records of a touch carry source 8.
constexpr std::int32_t kTouchGestureSource = 8;
// The first cursor type's name: no cursor of the button's own.
constexpr const char* kDefaultCursor = "Default";

// Lengths first: a notification is tested against a dozen names, most of another length.
bool Named(const CClassField& field, std::string_view name) { return std::string_view(field.GetName()) == name; }

} // namespace

// The names given here are also the keys OnNotification compares with and SetCaption looks up.
// Renaming one only here would leave its property without its effect on the graphics.
bool CButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CButton;
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    // Wraps the steps common to the graphics fields. A null description or zero flags skips that
    // step, and the field is returned so that a file filter can still be attached.
    const auto graphics = [&](std::shared_ptr<CClassField> field, const char* description, std::uint32_t editorFlags) {
        std::shared_ptr<CClassField> added = classInfo->AddField(std::move(field));
        if (description != nullptr)
            added = SetFieldDescription(added, description);
        if (editorFlags != 0)
            added = ApplyFieldFlags(added, editorFlags);
        return SetFieldThirdText(added, "Graphics");
    };
    graphics(CreateStringField("", "Font Name", VELTO_FIELD_OFFSET(C, fontName_)),
             "Specifies font name to use for rendering, as defined in the font script.", kFieldFlagStringEditor13);
    graphics(CreateStringField("", "Caption", VELTO_FIELD_OFFSET(C, captionKey_)),
             "Select a key from the dictionary to allow this object to display localized text.",
             kFieldFlagStringEditor14);
    graphics(CreateIntField("", "Horizontal Align", VELTO_FIELD_OFFSET(C, horizontalAlign_)),
             "Select desired horizontal alignment from the drop-down list.", kFieldFlag40);
    graphics(CreateIntField("", "Vertical Align", VELTO_FIELD_OFFSET(C, verticalAlign_)),
             "Select desired vertical alignment from the drop-down list.", kFieldFlag40);
    graphics(CreateColorField("", "Text Color", VELTO_FIELD_OFFSET(C, textColor_)),
             "Select the color value for the text on the button from the pallete or edit the primaries directly.", 0);
    graphics(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)),
             "The texture will blend with the background using the selected method.", kFieldFlag40);
    graphics(CreateColorField("", "Image Color", VELTO_FIELD_OFFSET(C, imageColor_)),
             "The color value which the texture pixels will be multiplied by. White skips multiplication.", 0);
    SetFieldSecondText(graphics(CreateStringField("", "Texture Name (up)", VELTO_FIELD_OFFSET(C, upTexture_)),
                                "Name of the image file to be used as a texture for this button when not receiving "
                                "input.",
                                kFieldFlagFileName),
                       kImageFilter);
    SetFieldSecondText(graphics(CreateStringField("", "Texture Name (down)", VELTO_FIELD_OFFSET(C, downTexture_)),
                                "Name of the image file to be used as a texture for this button when pressed. If "
                                "omitted, the texture (over) will be used.",
                                kFieldFlagFileName),
                       kImageFilter);
    SetFieldSecondText(graphics(CreateStringField("", "Texture Name (over)", VELTO_FIELD_OFFSET(C, overTexture_)),
                                "Name of the image file to be used as a texture for this button when a pointer is over "
                                "it.",
                                kFieldFlagFileName),
                       kImageFilter);
    graphics(CreateStringField("", "Cursor Context Text", VELTO_FIELD_OFFSET(C, cursorContextText_)), nullptr,
             kFieldFlagStringEditor14);
    graphics(CreateColorField("", "Cursor Context Color", VELTO_FIELD_OFFSET(C, cursorContextColor_)), nullptr, 0);
    SetFieldSecondText(graphics(CreateStringField("", "Cursor Context Background Texture",
                                                  VELTO_FIELD_OFFSET(C, cursorContextBackground_)),
                                nullptr, kFieldFlagFileName),
                       kImageFilter);
    graphics(CreateStringField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_)), nullptr, kFieldFlag40);
    graphics(CreateVec2Field("", "Caption offset", VELTO_FIELD_OFFSET(C, captionOffset_)), nullptr, 0);
    // This field and "Pressed" share the offset of objectFlags_ and differ only in their mask.
    SetFieldThirdText(classInfo->AddField(CreateFlagField("", "Plays mechanics sounds", flags, kPlaysMechanicsSounds)),
                      "Logic");
    SetFieldThirdText(SetFieldDescription(classInfo->AddField(CreateFlagField("", "Pressed", flags, kPressed)),
                                          "This flag specifies whether the button is pressed."),
                      "Logic");
    // The handlers for entering and leaving run these groups by the same names.
    for (const char* group : {"OnMouseEnter", "OnMouseLeave"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    return true;
}

CButton::CButton() {
    MarkPlainInputSearch<CButton>();
    // A new button starts released and silent, whatever the base constructor put in these two
    // bits.
    objectFlags_ &= ~(kPlaysMechanicsSounds | kPressed);
}

CButton::~CButton() = default;

// Caption.
void CButton::SetCaption(const std::string& key) {
    // Writes through the property, not straight to captionKey_: the new text and layout are made
    // in the "Caption" branch of OnNotification, which a plain assignment would not reach.
    if (const std::shared_ptr<IProperty> property = FindProperty("Caption", ""))
        property->SetString(key);
}

std::string CButton::GetCaption() const { return captionKey_; }

std::string CButton::LocalizedCaption() const {
    if (captionKey_.empty())
        return std::string();
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    // Without a locale system the key itself is displayed, so the caption does not vanish.
    if (!locale)
        return captionKey_;
    std::string text;
    locale->GetText(captionKey_.c_str(), text);
    return text;
}

// Both tints contain the button's absolute colour, so they have to be worked out again when that
// changes, not only when the button's own two colours do; UpdateGfxObjects does this.
color CButton::ImageTint() const { return GetColorAbsolute().Multiply(imageColor_); }
color CButton::CaptionTint() const { return GetColorAbsolute().Multiply(textColor_); }

void CButton::LayoutCaption() {
    if (caption_) {
        // The factors say how much of the spare room goes before the caption. With a width of 200,
        // a caption of 80 and any horizontal value but 0 or 1, x is 0.5 * 120 = 60, plus the
        // offset. The vertical codes differ: 1 gives no room before it, 3 all of it, and other
        // values half.
        const float horizontal = horizontalAlign_ == 0 ? 0.0f : (horizontalAlign_ == 1 ? 1.0f : 0.5f);
        const float vertical = verticalAlign_ == 1 ? 0.0f : (verticalAlign_ == 3 ? 1.0f : 0.5f);
        const float x = horizontal * (GetWidth() - caption_->GetWidth()) + captionOffset_.x;
        // The font height is used, not that of the text, so captions in one font line up whatever
        // their letters.
        const float y = vertical * (GetHeight() - caption_->GetFontHeight()) + captionOffset_.y;
        // Adding a half and truncating toward zero, as the layout has always rounded.
        const auto roundedX = static_cast<float>(SaturatingFloatToInt(x + 0.5f));
        // For example 60.5 becomes 61, while -3.2 becomes -2, because the cut goes toward zero.
        const auto roundedY = static_cast<float>(SaturatingFloatToInt(y + 0.5f));
        caption_->SetMatrix(Matrix4::MakeTranslation({roundedX, roundedY, 0.0f}));
    }
    // Cleared even when there is no caption; SetHierarchy raises it again once it has made one.
    layoutPending_ = false;
}

// State images.
void CButton::SetPressedBit(bool pressed) {
    if (pressed)
        objectFlags_ |= kPressed;
    else
        objectFlags_ &= ~kPressed;
}

void CButton::RefreshStateImages() {
    // Missing pictures fall back in steps: over to up, then down to over, and so possibly to up as
    // well. The placeholder name counts as having no down picture.
    const std::shared_ptr<IGfxImage2D> over = overImage_ ? overImage_ : upImage_;
    const std::shared_ptr<IGfxImage2D> down =
        (!downImage_ || downTexture_ == kPlaceholderDownTexture) ? over : downImage_;
    std::shared_ptr<IGfxImage2D> chosen;
    // The flash outranks the real state, so a touch that has already ended still shows the down
    // picture. Otherwise a pressed button looks pressed only with the pointer on it; with
    // "Pressed" set from elsewhere it keeps the up picture.
    if (pressFlash_ != 0)
        chosen = down;
    else if (IsPressed())
        chosen = over_ ? down : upImage_;
    else
        chosen = over_ ? over : upImage_;
    ShowStateImage(chosen, false);
}

void CButton::ShowStateImage(const std::shared_ptr<IGfxImage2D>& chosen, bool noFallback) {
    std::shared_ptr<IGfxImage2D> shown = chosen;
    // When nothing was chosen, the first existing picture of up, over and down stands in, so a
    // button with only a down texture still shows something. With noFallback set, all three may
    // end up hidden.
    if (!shown && !noFallback)
        shown = upImage_ ? upImage_ : (overImage_ ? overImage_ : downImage_);
    // The chosen picture and the caption follow the button's own visibility, so a refresh on a
    // hidden button does not bring them up.
    const bool visible = IsVisible();
    for (const std::shared_ptr<IGfxImage2D>* image : {&upImage_, &downImage_, &overImage_}) {
        if (*image && *image != shown)
            (*image)->SetVisible(false);
    }
    if (shown)
        shown->SetVisible(visible);
    if (caption_)
        caption_->SetVisible(visible);
}

// The slot must be one of the three image members: it is filled through the reference, and the
// refresh at the end finds the new image only by reading those members.
void CButton::ApplyStateImage(std::shared_ptr<IGfxImage2D>& slot, const std::string& textureName) {
    if (textureName.empty()) {
        // An empty name means no picture for this state, so the object is taken out of the
        // graphics and the slot emptied, which lets the fallbacks apply.
        if (slot) {
            RemoveGfxObject(slot);
            slot.reset();
        }
        return;
    }
    // An existing object just changes its picture and keeps its blend mode, tint, size and order.
    if (slot) {
        slot->SetImage(textureName);
        return;
    }
    const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
    slot = std::dynamic_pointer_cast<IGfxImage2D>(made);
    if (!slot) {
        // An object of another kind cannot be used here, so it is removed again and not left
        // behind without an owner.
        if (made)
            RemoveGfxObject(made);
        return;
    }
    slot->SetImage(textureName);
    // A new object gets the present values of all the fields at once, since OnNotification passes
    // on only later changes.
    slot->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    slot->SetColor(ImageTint());
    slot->SetSize(GetWidth(), GetHeight());
    slot->SetOrder(static_cast<std::uint32_t>(GetLayer()));
    // Decides whether the new image is the one to be seen in the present state.
    RefreshStateImages();
}

void CButton::Rebuild() {
    ApplyStateImage(upImage_, upTexture_);
    ApplyStateImage(downImage_, downTexture_);
    ApplyStateImage(overImage_, overTexture_);
    // The caption is made in SetHierarchy, not here, and may be absent. Its order is one higher
    // than the one given to new images.
    if (caption_) {
        caption_->SetFont(fontName_);
        caption_->SetColor(CaptionTint());
        caption_->SetOrder(static_cast<std::uint32_t>(GetLayer() + 1));
        caption_->SetText(LocalizedCaption());
    }
    RefreshStateImages();
}

// Cursor and cursor text.
void CButton::ShowCursorContext() {
    // No text means the button takes no part in the cursor text at all.
    if (cursorContextText_.empty())
        return;
    if (ICursorTextHud* hud = GetCursorTextHud())
        hud->ShowCursorText(cursorContextText_, cursorContextColor_, cursorContextBackground_);
}

void CButton::HideCursorContext() {
    // The same test as for showing: a button without text must not remove one that another widget
    // put up.
    if (cursorContextText_.empty())
        return;
    if (ICursorTextHud* hud = GetCursorTextHud())
        hud->HideCursorText();
}

void CButton::RequestCursor(const std::string& name) {
    // Tests the button's own cursor and not the name passed in, so the request made on leaving is
    // dropped as well, and a button with the default cursor leaves its layer untouched.
    if (cursor_ == kDefaultCursor)
        return;
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core ? core->GetCursor() : nullptr)
        cursor->SetCursor(cursorLayer_, name);
}

std::shared_ptr<CHierarchyObject> CButton::FindDialogAncestor() const {
    // Looked up by registered name; while no such class is registered, the button counts as being
    // outside a dialog.
    const std::shared_ptr<CClassTypeInfo> dialog = FindClass("CDialog");
    return dialog ? FindAncestorOfClass(dialog.get()) : nullptr;
}

bool CButton::IsEditorHierarchyMode() const {
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->IsEditorMode();
}

bool CButton::IsPressGesture(const SGestureEventInfo& info) {
    // All three touch handlers use this test, so a press that was ignored at its start is ignored
    // at its end too.
    return info.source == kTouchGestureSource && info.kind == kGesturePress;
}

// Input.
void CButton::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseEnter(previous, position);
    over_ = true;
    layoutPending_ = true;
    RefreshStateImages();
    ShowCursorContext();
    RequestCursor(cursor_);
    if (PlaysMechanicsSounds())
        PlayNamedSound("Button_Over");
    // Run last, when the button's state, picture and cursor are all up to date; keepAlive holds
    // the button until the actions return.
    RunEventActions("OnMouseEnter");
}

void CButton::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseLeave(next);
    // Leaving drops the press, so coming back with the key still held shows the over picture, not
    // the down one.
    SetPressedBit(false);
    over_ = false;
    layoutPending_ = true;
    RefreshStateImages();
    HideCursorContext();
    RequestCursor(std::string());
    RunEventActions("OnMouseLeave");
}

void CButton::MouseButtonDown(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseButtonDown(key);
    // Key 1 presses, whereas the sound in MouseClick depends on button 0; do not carry one number
    // over to the other.
    if (key == 1 && over_) {
        SetPressedBit(true);
        layoutPending_ = true;
        RefreshStateImages();
    }
}

void CButton::MouseButtonUp(std::int32_t key) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseButtonUp(key);
    // There is no test of over_ here, so a release is accepted wherever the pointer is and the bit
    // cannot stay set.
    if (key == 1) {
        SetPressedBit(false);
        layoutPending_ = true;
        RefreshStateImages();
    }
}

void CButton::MouseClick(std::int32_t button, const vec2& position) {
    // The press gesture's end makes the click of a touch; its own click would count twice.
    if (button == 3)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CWidget::MouseClick(button, position);
    // SimpleTouchEnd passes button 0, so touches make this sound as well.
    if (button == 0 && PlaysMechanicsSounds())
        PlayNamedSound("Button_Click");
}

void CButton::SimpleTouchStart(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    SetPressedBit(true);
    // A touch need not be preceded by MouseEnter, and without this flag a pressed button would
    // show its up picture once the flash is over.
    over_ = true;
    layoutPending_ = true;
    // Counted in updates, not seconds: the first Update lowers it to 1, the second to 0 and
    // refreshes the picture. Even the quickest tap is therefore seen as a press.
    pressFlash_ = 2;
    RefreshStateImages();
}

void CButton::SimpleTouchEnd(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The state is reset before the click is made, so whatever the click sets off finds the button
    // released.
    SetPressedBit(false);
    over_ = false;
    layoutPending_ = true;
    RefreshStateImages();
    MouseClick(0, info.position);
}

void CButton::SimpleTouchCancel(SGestureEventInfo& info) {
    if (!IsPressGesture(info))
        return;
    // Same reset as at the end of a press, but no click follows.
    SetPressedBit(false);
    over_ = false;
    layoutPending_ = true;
    RefreshStateImages();
}

void CButton::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureTap);
    // The press is the gesture the three touch handlers react to.
    kinds.insert(kGesturePress);
}

// Life cycle.
void CButton::Update(float seconds) {
    CWidget::Update(seconds);
    if (pressFlash_ != 0) {
        --pressFlash_;
        // Only the step down to 0 can change the picture, so the refresh is done just then.
        if (pressFlash_ == 0)
            RefreshStateImages();
    }
    // Several changes between two updates cost a single layout.
    if (layoutPending_)
        LayoutCaption();
}

void CButton::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CWidget::CollectPropertyPairs(list);
    if (ICursorTextHud* hud = GetCursorTextHud()) {
        const std::string shown = hud->GetCursorText();
        // Pairs the text now shown by the cursor with this button's key; nothing is added while no
        // text is shown.
        if (!shown.empty())
            list.emplace_back(shown, cursorContextText_);
    }
}

void CButton::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CWidget::SetHierarchy(hierarchy);
    if (caption_) {
        // The old caption is removed before its pointer is dropped, as nothing else here could
        // reach it afterwards.
        RemoveGfxObject(caption_);
        caption_.reset();
    }
    const std::shared_ptr<IGfxObject2D> made = CreateText2D();
    caption_ = std::dynamic_pointer_cast<IGfxText2D>(made);
    if (!caption_ && made)
        RemoveGfxObject(made);
    // The new caption has not been placed yet. Its font, text and tint come from Rebuild.
    layoutPending_ = true;
}

void CButton::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the work is left to OnLoaded, which rebuilds in any case.
    if (!createdWhileLoading)
        Rebuild();
}

void CButton::OnLoaded() {
    CWidget::OnLoaded();
    Rebuild();
    // Inside a dialog the button's cursor requests go to the dialog's layer instead of the usual
    // one.
    if (FindDialogAncestor())
        cursorLayer_ = kDialogCursorLayer;
}

void CButton::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    // Applies the new visibility to the chosen picture and the caption, and keeps the pictures of
    // the other states hidden.
    RefreshStateImages();
}

void CButton::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    if (!caption_)
        return;
    // A fresh id from the renderer replaces the order that Rebuild gave the caption. Without a
    // renderer the old order stays.
    if (IGfxRenderer* renderer = GetGfxRendererPointer())
        caption_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

void CButton::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    // Worked out once, since the three images share one tint.
    const color imageTint = ImageTint();
    for (const std::shared_ptr<IGfxImage2D>* image : {&upImage_, &downImage_, &overImage_}) {
        if (*image)
            (*image)->SetColor(imageTint);
    }
    if (caption_)
        caption_->SetColor(CaptionTint());
}

void CButton::RefreshTexts() {
    CWidget::RefreshTexts();
    if (caption_)
        caption_->SetText(LocalizedCaption());
    // The text may have a new width, which moves any caption that is not aligned at 0.
    layoutPending_ = true;
}

void CButton::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const CClassField& changed = *field;
    // Reached when the flag is changed as a property; the input handlers set the bit directly and
    // refresh for themselves.
    if (Named(changed, "Pressed")) {
        layoutPending_ = true;
        RefreshStateImages();
    } else if (Named(changed, "Width") || Named(changed, "Height")) {
        layoutPending_ = true;
        // Hidden state images are resized too, so that a later change of state does not bring up
        // one of the old size.
        for (const std::shared_ptr<IGfxImage2D>* image : {&upImage_, &downImage_, &overImage_}) {
            if (*image)
                (*image)->SetSize(GetWidth(), GetHeight());
        }
        // Placed at once, without waiting for an Update; this also clears the pending flag.
        LayoutCaption();
    } else if (Named(changed, "Font Name")) {
        layoutPending_ = true;
        if (caption_)
            caption_->SetFont(fontName_);
        // Must follow the change of font, because the layout reads the caption's width and font
        // height.
        LayoutCaption();
    } else if (Named(changed, "Caption")) {
        layoutPending_ = true;
        if (caption_)
            caption_->SetText(LocalizedCaption());
        // Comes after the new text is set, since the alignment depends on its width.
        LayoutCaption();
    } else if (Named(changed, "Horizontal Align") || Named(changed, "Vertical Align")) {
        layoutPending_ = true;
        LayoutCaption();
    } else if (Named(changed, "Caption offset")) {
        LayoutCaption();
    } else if (Named(changed, "Alpha Blend Mode")) {
        for (const std::shared_ptr<IGfxImage2D>* image : {&upImage_, &downImage_, &overImage_}) {
            if (*image)
                (*image)->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
        }
    } else if (Named(changed, "Text Color")) {
        if (caption_)
            caption_->SetColor(CaptionTint());
    } else if (Named(changed, "Image Color")) {
        const color imageTint = ImageTint();
        for (const std::shared_ptr<IGfxImage2D>* image : {&upImage_, &downImage_, &overImage_}) {
            if (*image)
                (*image)->SetColor(imageTint);
        }
    } else if (Named(changed, "Texture Name (up)")) {
        // This may create, change or remove the image, depending on whether the name is empty and
        // the slot filled.
        ApplyStateImage(upImage_, upTexture_);
    } else if (Named(changed, "Texture Name (down)")) {
        ApplyStateImage(downImage_, downTexture_);
    } else if (Named(changed, "Texture Name (over)")) {
        ApplyStateImage(overImage_, overTexture_);
    }
}

} // namespace Velto
