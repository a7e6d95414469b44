/*
 * Keeps a UTF-8 string and a caret index, and mirrors both into two text drawables. Keys, typed
 * characters, setters and property notifications change the string or the index and then call
 * UpdateText, which trims to a pixel width, aligns the text and places the caret. The character
 * limit is applied earlier, by ClampText or by Char itself. caretIndex_ counts code points and
 * must stay between 0 and Length(). The drawables are made by OnCreated or OnLoaded, so code that
 * uses them checks for null first.
 */
#include "widgets/edit_box.h"

#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace Velto {

VELTO_RTTI_CLASS(CEditBox, CWidget, "CEditBox", 0);

const char* const CEditBox::kDefaultCharset = "zxcvbnmasdfghjklqwertyuiop"
                                              "ZXCVBNMASDFGHJKLQWERTYUIOP"
                                              " "
                                              "1234567890"
                                              "~!@#$%^&*()_+{}:"
                                              "\""
                                              "|<>?,./;"
                                              "'"
                                              "\\"
                                              "[]=-"
                                              "'";

namespace {

// Engine key codes.
constexpr std::int32_t kKeyRight = 4;
constexpr std::int32_t kKeyLeft = 5;
constexpr std::int32_t kKeyBackspace = 10;
constexpr std::int32_t kKeyDelete = 11;
constexpr std::int32_t kKeyEnter = 19;
constexpr std::int32_t kKeyEscape = 23;

// The click of a touch.
constexpr std::int32_t kTouchClick = 3;
// What the box asks the text-input panel for.
constexpr std::int32_t kTextInputRequest = 1;
// Both text drawables blend by alpha.
constexpr std::int32_t kBlendAlpha = 1;
constexpr float kBlinkSeconds = 0.5f;
// An editor hierarchy blinks by updates, not by time.
constexpr float kEditorBlinkStep = 0.05f;
constexpr const char* kCaret = "|";

// RegisterMembers picks these by position, so their order must match the index passed with each
// field.
const char* const kFieldHelp[] = {
    "Maxiumum width of the object.",
    "Specifies font name to use for rendering, as defined in the font script.",
    "Only characters provided in this property can be used as a valid input of this object.",
    "Specifies if the control is active.",
    "When this flag is set, the width is expressed in pixels.",
    "Select desired horizontal alignment from the drop-down list.",
};

std::shared_ptr<IInput> InputService() {
    IKyve* core = GetEngineCore();
    return core ? core->GetInput() : nullptr;
}

} // namespace

bool CEditBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEditBox;
    const auto add = [&](std::shared_ptr<CClassField> field, int help) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), kFieldHelp[help]);
    };
    add(CreateFloatField("", "Max Width", VELTO_FIELD_OFFSET(C, maxWidth_)), 0);
    add(CreateStringField("", "Font Name", VELTO_FIELD_OFFSET(C, fontName_)), 1);
    // A locale key or the characters themselves.
    ApplyFieldFlags(add(CreateStringField("", "Valid Charset", VELTO_FIELD_OFFSET(C, validCharset_)), 2),
                    kFieldFlagStringEditor14);
    add(CreateBoolField("", "Active", VELTO_FIELD_OFFSET(C, active_)), 3);
    add(CreateBoolField("", "Pixel Width", VELTO_FIELD_OFFSET(C, pixelWidth_)), 4);
    ApplyFieldFlags(add(CreateIntField("", "Horizontal Align", VELTO_FIELD_OFFSET(C, horizontalAlign_)), 5),
                    kFieldFlag40);
    // KeyDown runs the actions of these groups by the same names, so the strings must stay equal
    // in both places.
    for (const char* group : {"OnAccept", "OnCancel"}) {
        SetFieldThirdText(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("Events", group)),
                                                        kFieldFlagEditorKind1),
                                        FindClassListProvider("CActionLogic")),
                          "Logic");
    }
    classInfo->AddTrigger(CreateVoidTriggerDef("OnAccept"));
    classInfo->AddFunction(MakeFunctionDef("Clear", &C::Clear));
    return true;
}

CEditBox::CEditBox() : validCharset_(kDefaultCharset) {}

CEditBox::~CEditBox() = default;

// The name must equal one given in RegisterMembers; when no property is found the call does
// nothing. The setter is chosen at compile time, and any type other than bool or float goes to
// SetString.
template <class T>
void CEditBox::SetProperty(const char* name, const T& value) {
    const std::shared_ptr<IProperty> property = FindProperty(name, "");
    if (!property)
        return;
    if constexpr (std::is_same_v<T, bool>)
        property->SetBool(value);
    else if constexpr (std::is_same_v<T, float>)
        property->SetFloat(value);
    else
        property->SetString(value);
}

bool CEditBox::IsActive() const { return active_; }
void CEditBox::SetActive(bool active) { SetProperty("Active", active); }
std::string CEditBox::GetText() const { return text_; }

void CEditBox::SetText(const std::string& text) {
    text_ = text;
    // The cut by character count comes first; UpdateText may then shorten the text further by its
    // drawn width.
    ClampText();
    UpdateText();
}

float CEditBox::GetMaxWidth() const { return maxWidth_; }
void CEditBox::SetMaxWidth(float maxWidth) { SetProperty("Max Width", maxWidth); }
bool CEditBox::IsPixelWidth() const { return pixelWidth_; }
void CEditBox::SetPixelWidth(bool pixelWidth) { SetProperty("Pixel Width", pixelWidth); }

float CEditBox::GetFontSize() const {
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    const std::shared_ptr<IGfxFont> font = renderer ? renderer->GetFont(fontName_) : nullptr;
    return font ? static_cast<float>(font->GetSize()) : 10.0f;
}

std::string CEditBox::GetFontName() const { return fontName_; }
void CEditBox::SetFontName(const std::string& name) { SetProperty("Font Name", name); }
void CEditBox::SetValidCharset(const std::string& charset) { SetProperty("Valid Charset", charset); }

std::string CEditBox::GetValidCharset() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    // The locale system leaves the text alone for an empty key: an emptied set must not keep
    // the characters of the last one.
    if (!locale || validCharset_.empty())
        resolvedCharset_ = validCharset_;
    else
        locale->GetText(validCharset_.c_str(), resolvedCharset_);
    return resolvedCharset_;
}

void CEditBox::Clear() {
    text_.clear();
    caretIndex_ = 0;
    UpdateText();
}

void CEditBox::SetTextCaretAtEnd(const std::string& text) {
    SetText(text);
    // The length is read after SetText, which may have cut the text. SetText placed the caret
    // drawable by the old index, so a second UpdateText has to move it.
    caretIndex_ = static_cast<std::int32_t>(Length());
    UpdateText();
}

// Saturated: a huge, negative or undefined "Max Width" from a file must not overflow the cast.
std::int32_t CEditBox::GetCharacterLimit() const {
    // Adding a half and truncating rounds to nearest: 2.5 becomes 3.0 and gives 3, while 2.4
    // becomes 2.9 and gives 2.
    const float rounded = maxWidth_ + 0.5f;
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up as
    // 0.
    if (!(rounded >= 0.0f))
        return 0;
    // As a float the largest int32 rounds up to 2147483648, the first value that no longer fits,
    // hence >= and not >.
    if (rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

std::size_t CEditBox::Length() const { return Utf8Length(text_); }

// Turns a code point index into a byte range. In "aéb" index 1 covers bytes 1 and 2, because é
// takes two bytes, and both must go together to keep the text valid UTF-8.
void CEditBox::EraseCodePoint(std::size_t index) {
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    const char* first = Utf8Advance(begin, end, index);
    const char* last = Utf8Advance(first, end, 1);
    text_.erase(static_cast<std::size_t>(first - begin), static_cast<std::size_t>(last - first));
}

// Applies the character limit and pulls the caret back into the text: with a limit of 3, "hello"
// and caret 5 become "hel" and caret 3. In pixel mode the caret alone is bounded here, since
// measuring a width needs the drawable and is left to UpdateText.
void CEditBox::ClampText() {
    if (!pixelWidth_) {
        const auto limit = static_cast<std::size_t>(GetCharacterLimit());
        if (Length() > limit)
            text_ = Utf8Substring(text_, 0, limit);
    }
    caretIndex_ = std::min(caretIndex_, static_cast<std::int32_t>(Length()));
}

// Without a text drawable nothing is trimmed or placed; CreateTextObjects calls this again once
// the drawables exist.
void CEditBox::UpdateText() {
    if (!textObject_)
        return;
    textObject_->SetText(text_);
    if (pixelWidth_ && maxWidth_ > 0.0f) {
        // Drops code points from the end until the text fits. The drawable must get the shorter
        // text before it is measured again, and the test for empty text keeps Length() - 1 from
        // wrapping around.
        while (!text_.empty() && textObject_->GetWidth() > maxWidth_) {
            EraseCodePoint(Length() - 1);
            textObject_->SetText(text_);
        }
        caretIndex_ = std::min(caretIndex_, static_cast<std::int32_t>(Length()));
    }
    // Measured after the trimming, so the alignment uses the text that is really drawn. In a box
    // 200 wide with text 60 wide, alignment 2 centres it at x = 70, 1 puts it right at x = 140,
    // and other values leave it at 0.
    const float drawn = textObject_->GetWidth();
    float x = 0.0f;
    if (horizontalAlign_ == 2)
        x = (GetWidth() - drawn) / 2.0f;
    else if (horizontalAlign_ == 1)
        x = GetWidth() - drawn;
    textObject_->SetMatrix(Matrix4::MakeTranslation({x, 0.0f, 0.0f}));
    if (caretObject_)
        caretObject_->SetMatrix(Matrix4::MakeTranslation({GetCaretOffset() + x, 0.0f, 0.0f}));
}

float CEditBox::GetCaretOffset() {
    if (!caretObject_)
        return 0.0f;
    // Half the caret's width is taken now, while its drawable still holds "|"; further down that
    // drawable may briefly hold other text.
    float offset = -caretObject_->GetWidth() / 2.0f;
    if (caretIndex_ <= 0 || !textObject_)
        return offset;
    // At the end of the text the text drawable already has the width needed, so nothing has to be
    // measured.
    if (static_cast<std::size_t>(caretIndex_) >= Length())
        return offset + textObject_->GetWidth();
    // Borrows the caret drawable to measure the text before the caret, then gives it back its "|",
    // without which the box would draw that text as its caret. With a caret 4 wide and 20 of text
    // before it, the result is -2 + 20 = 18.
    caretObject_->SetText(Utf8Substring(text_, 0, static_cast<std::size_t>(caretIndex_)));
    offset += caretObject_->GetWidth();
    caretObject_->SetText(kCaret);
    return offset;
}

// Sets both drawables: the text follows the widget's visibility, and the caret also needs the
// shown half of its blink.
void CEditBox::UpdateCaretVisibility() {
    const bool visible = IsVisible();
    if (textObject_)
        textObject_->SetVisible(visible);
    if (caretObject_)
        caretObject_->SetVisible(visible && caretShown_);
}

// Drawables from an earlier call are removed first, so calling this again does not leave the old
// pair on the widget.
void CEditBox::CreateTextObjects() {
    if (textObject_)
        RemoveGfxObject(textObject_);
    if (caretObject_)
        RemoveGfxObject(caretObject_);
    textObject_ = std::dynamic_pointer_cast<IGfxText2D>(CreateText2D());
    caretObject_ = std::dynamic_pointer_cast<IGfxText2D>(CreateText2D());
    if (textObject_) {
        textObject_->SetFont(fontName_);
        textObject_->SetBlendMode(kBlendAlpha);
    }
    if (caretObject_) {
        caretObject_->SetText(kCaret);
        caretObject_->SetFont(fontName_);
        caretObject_->SetBlendMode(kBlendAlpha);
    }
    // Comes after the fonts are set, because trimming, alignment and caret position all rest on
    // measured widths.
    UpdateText();
    UpdateCaretVisibility();
}

bool CEditBox::HasInputFocus() const {
    const std::shared_ptr<CClassTypeInfo> dialogClass = FindClass("CDialog");
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (!dialogClass || hierarchy == nullptr)
        return false;
    // The nearest dialog decides and the walk ends there. A box whose own dialog sits inside the
    // top dialog therefore has no focus.
    for (std::shared_ptr<CHierarchyObject> ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor->IsKindOf(dialogClass.get()))
            return hierarchy->GetTopDialog() == ancestor;
    }
    return false;
}

bool CEditBox::TakesInput() const { return active_ && IsVisible() && HasInputFocus(); }

bool CEditBox::KeyDown(std::int32_t key) {
    if (!TakesInput())
        return false;
    // Actions and triggers run from here may release the box; this reference keeps it alive until
    // the method returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const auto length = static_cast<std::int32_t>(Length());
    switch (key) {
    case kKeyRight:
        replaceOnInput_ = false;
        if (caretIndex_ < length) {
            ++caretIndex_;
            UpdateText();
        }
        break;
    case kKeyLeft:
        replaceOnInput_ = false;
        if (caretIndex_ > 0) {
            --caretIndex_;
            UpdateText();
        }
        break;
    case kKeyBackspace:
    case kKeyDelete:
        // With the replace flag set, both keys clear the whole text wherever the caret stands, and
        // the flag is used up.
        if (replaceOnInput_) {
            replaceOnInput_ = false;
            Clear();
        } else if (key == kKeyBackspace && length > 0 && caretIndex_ > 0) {
            // Removes the code point before the caret: in "abcd" with caret 3, index 2 goes,
            // leaving "abd" and caret 2. The index must drop before UpdateText, which places the
            // caret by it.
            EraseCodePoint(static_cast<std::size_t>(caretIndex_ - 1));
            --caretIndex_;
            UpdateText();
        } else if (key == kKeyDelete && length > 0 && caretIndex_ < length) {
            // Removes the code point after the caret, so the index stays as it is.
            EraseCodePoint(static_cast<std::size_t>(caretIndex_));
            UpdateText();
        }
        break;
    case kKeyEnter: {
        const std::shared_ptr<IInput> input = InputService();
        // Enter with a modifier held does nothing here. Without an input service no modifier can
        // be read, and the key counts as a plain Enter.
        if (!input || input->GetModifiers() == 0) {
            FireTrigger("OnAccept");
            RunEventActions("OnAccept");
        }
        break;
    }
    case kKeyEscape:
        RunEventActions("OnCancel");
        break;
    default:
        break;
    }
    // While the box takes input it returns true for every key, also for those it does not act on.
    return true;
}

bool CEditBox::Char(std::uint32_t character) {
    if (!TakesInput())
        return false;
    // Looked up again for each character, so a changed "Valid Charset" counts from the next one
    // typed.
    const std::string charset = GetValidCharset();
    bool valid = false;
    // Compares whole code points, since a byte search could match part of a longer sequence. An
    // empty set accepts nothing.
    for (const char *cursor = charset.data(), *end = cursor + charset.size(); cursor < end && !valid;)
        valid = Utf8DecodeNext(cursor, end) == character;
    if (!valid)
        return false;
    // Done after the charset check, so a refused character neither clears the text nor uses up the
    // flag.
    if (replaceOnInput_) {
        replaceOnInput_ = false;
        Clear();
    }
    // Read after the possible Clear, which sets the caret to 0; an earlier copy could point past
    // the emptied text.
    const auto caret = static_cast<std::size_t>(caretIndex_);
    if (!pixelWidth_) {
        // At the limit the character is dropped, yet the method still returns true.
        if (Length() < static_cast<std::size_t>(GetCharacterLimit())) {
            Utf8InsertCodePoint(text_, caret, character);
            ++caretIndex_;
            UpdateText();
        }
        return true;
    }
    // The width cannot be measured without the drawable, so the character is dropped.
    if (!textObject_)
        return true;
    // Inserts the character on trial and measures the result. With a limit of 100, text that grows
    // from 95 to 103 is put back in both the string and the drawable, and the caret has not moved
    // yet.
    const std::string before = text_;
    Utf8InsertCodePoint(text_, caret, character);
    textObject_->SetText(text_);
    if (textObject_->GetWidth() <= maxWidth_) {
        ++caretIndex_;
        UpdateText();
    } else {
        textObject_->SetText(before);
        text_ = before;
    }
    return true;
}

void CEditBox::Update(float seconds) {
    CWidget::Update(seconds);
    if (!active_)
        return;
    const std::shared_ptr<IHierarchy> hierarchy = GetHierarchy();
    blinkTimer_ += hierarchy && hierarchy->IsEditorMode() ? kEditorBlinkStep : seconds;
    if (blinkTimer_ > kBlinkSeconds) {
        // Subtracting keeps the remainder, so the rhythm does not drift: 0.48 plus 0.05 toggles
        // and leaves 0.03. A call toggles at most once; after a step of 1.2 seconds the remaining
        // 0.7 toggles again in the next call.
        blinkTimer_ -= kBlinkSeconds;
        caretShown_ = !caretShown_;
        UpdateCaretVisibility();
    }
}

void CEditBox::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Active") {
        if (!active_) {
            caretShown_ = false;
        } else {
            // Activation starts a full shown phase with the caret at the end. An inactive box does
            // not blink in Update, so the branch above has to hide the caret itself.
            blinkTimer_ = 0.0f;
            caretIndex_ = static_cast<std::int32_t>(Length());
            caretShown_ = true;
            UpdateText();
        }
        UpdateCaretVisibility();
    } else if (name == "Font Name") {
        if (textObject_)
            textObject_->SetFont(fontName_);
        if (caretObject_)
            caretObject_->SetFont(fontName_);
        // Another font changes the measured widths, so the pixel limit, the alignment and the
        // caret position are worked out again.
        ClampText();
        UpdateText();
    } else if (name == "Text" || name == "Max Width" || name == "Pixel Width") {
        ClampText();
        UpdateText();
    }
}

void CEditBox::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // While loading, OnLoaded creates the drawables; creating them here too would only have them
    // replaced.
    if (!createdWhileLoading)
        CreateTextObjects();
}

void CEditBox::OnLoaded() {
    CWidget::OnLoaded();
    CreateTextObjects();
}

void CEditBox::Destroy() {
    CWidget::Destroy();
    // Dropping the pointers makes later calls skip the drawables through their null checks.
    textObject_.reset();
    caretObject_.reset();
}

void CEditBox::UpdateGfxObjects() {
    CWidget::UpdateGfxObjects();
    const color& tint = GetColorAbsolute();
    if (textObject_)
        textObject_->SetColor(tint);
    if (caretObject_)
        caretObject_->SetColor(tint);
}

void CEditBox::UpdateGfxLayer(bool changed) {
    CWidget::UpdateGfxLayer(changed);
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer != nullptr && caretObject_)
        caretObject_->SetOrder(static_cast<std::uint32_t>(renderer->NextId()));
}

// The input service's panel request carries the kind alone; where it would sit (the box's
// screen rectangle) is the platform source's to find.
void CEditBox::ShowTextInput() {
    if (const std::shared_ptr<IInput> input = InputService())
        input->ShowVirtualKeyboard(kTextInputRequest);
}

void CEditBox::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    UpdateCaretVisibility();
    if (IsVisible()) {
        ShowTextInput();
    } else if (const std::shared_ptr<IInput> input = InputService()) {
        input->HideVirtualKeyboard();
    }
}

void CEditBox::MouseClick(std::int32_t button, const vec2& position) {
    CWidget::MouseClick(button, position);
    if (button != kTouchClick)
        return;
    const std::shared_ptr<IInput> input = InputService();
    if (input && input->HasCapability4())
        ShowTextInput();
}

bool CEditBox::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                     std::vector<std::string>& list, const std::string& characters) {
    if (propertyName != "Valid Charset")
        return CWidget::CollectPropertyValues(propertyName, index, list, characters);
    // For this property the list receives the name of the font that draws the characters, not the
    // characters.
    list.push_back(fontName_);
    return true;
}

void CEditBox::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CWidget::CollectPropertyPairs(list);
    // Pairs the font with the characters it has to draw. The caret is added because it uses the
    // same font, even when the charset leaves "|" out. The stored value is used here, without the
    // locale lookup.
    list.emplace_back(fontName_, validCharset_ + kCaret);
}

} // namespace Velto
