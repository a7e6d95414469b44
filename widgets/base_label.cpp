/*
 * Turns a label's text into one drawable per line and places the lines in the widget's box, in two
 * deferred stages. Text, font and size changes mark the layout, which resolves, wraps and clamps
 * the text and matches the drawables to it; alignment and spacing changes mark the placement.
 * CatchUp runs whatever is pending, layout first, from Update, Render and the size queries. With
 * vertical align 0 the placement also sets the label's Height from its lines.
 */
#include "widgets/base_label.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/validation_report.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "widgets/label_typing_effect.h"
#include "widgets/text_lines.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace Velto {

// Class flag 4: the label base.
VELTO_RTTI_CLASS(CBaseLabel, CWidget, "CBaseLabel", 4);

namespace {

// Lengths first: a notification is tested against a dozen names, most of another length.
bool Named(const CClassField& field, std::string_view name) { return std::string_view(field.GetName()) == name; }

// Does nothing when the name finds no property. The font, spacing and alignment names are ones
// OnNotification answers by marking work; assigning the members directly would mark nothing and
// leave the lines as they were.
template <class Setter>
void SetThroughProperty(CBaseLabel& label, const char* name, Setter set) {
    if (const std::shared_ptr<IProperty> property = label.FindProperty(name, ""))
        set(*property);
}

} // namespace

bool CBaseLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBaseLabel;
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), description);
    };
    add(CreateFloatField("", "Line Spacing", VELTO_FIELD_OFFSET(C, lineSpacing_)),
        "The additional distance between consecutive lines to add when word wrapping is in effect.");
    ApplyFieldFlags(add(CreateStringField("", "Font Name", VELTO_FIELD_OFFSET(C, fontName_)),
                        "Specifies font name to use for rendering, as defined in the font script."),
                    kFieldFlagStringEditor13);
    add(CreateFlagField("", "Disable text alignment", flags, kDisableTextAlignment),
        "Select this field to disable aligning of the text.");
    add(CreateFlagField("", "Clamp text", flags, kClampText), "Select this field to clamp text to maximum size.");
    ApplyFieldFlags(add(CreateIntField("", "Horizontal Align", VELTO_FIELD_OFFSET(C, horizontalAlign_)),
                        "Select desired horizontal alignment from the drop-down list."),
                    kFieldFlag40);
    ApplyFieldFlags(add(CreateIntField("", "Vertical Align", VELTO_FIELD_OFFSET(C, verticalAlign_)),
                        "Select desired vertical alignment from the drop-down list."),
                    kFieldFlag40);
    classInfo->AddFunction(MakeFunctionDef("Clear", &C::Clear));
    return true;
}

CBaseLabel::CBaseLabel() { objectFlags_ = (objectFlags_ | kTranslateText) & ~(kClampText | kDisableTextAlignment); }

CBaseLabel::~CBaseLabel() = default;

// Text.
void CBaseLabel::StoreText(const std::string& text, bool translate) {
    // Counters and captions are set again every frame: the same text, read the same way as the
    // lines shown were, lays nothing out again. "Translate text" set through its property
    // marks nothing, so the lines may have been read the other way.
    if (text == text_ && translate == IsTranslateText() && (layoutPending_ || translate == linesTranslated_))
        return;
    objectFlags_ = translate ? (objectFlags_ | kTranslateText) : (objectFlags_ & ~kTranslateText);
    text_ = text;
    MarkLayout();
}

void CBaseLabel::SetText(const std::string& key) { StoreText(key, true); }
void CBaseLabel::SetPlainText(const std::string& text) { StoreText(text, false); }

std::string CBaseLabel::ResolveText() const {
    std::string text;
    if (IsTranslateText()) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
        if (locale && !text_.empty())
            locale->GetText(text_.c_str(), text);
        else
            text = text_;
    } else {
        text = text_;
    }
    // Turns a typed backslash and n into one line break, in translated and plain text alike, so
    // the four characters a\nb become three. The search resumes at the break just written, which
    // cannot start another match.
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, 1, '\n');
    return text;
}

std::shared_ptr<IGfxFont> CBaseLabel::FindFont() const {
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    return renderer ? renderer->GetFont(fontName_) : nullptr;
}

// Property setters.
void CBaseLabel::SetFontName(const std::string& name) {
    // The same name lays out again only when the font it names now measures otherwise.
    if (name == fontName_) {
        const float ascent = ascent_;
        const float descent = descent_;
        const float lineHeight = lineHeight_;
        RefreshFontMetrics();
        if (ascent == ascent_ && descent == descent_ && lineHeight == lineHeight_)
            return;
    }
    SetThroughProperty(*this, "Font Name", [&](IProperty& property) { property.SetString(name); });
}
void CBaseLabel::SetLineSpacing(float spacing) {
    SetThroughProperty(*this, "Line Spacing", [&](IProperty& property) { property.SetFloat(spacing); });
}
void CBaseLabel::SetHorizontalAlign(std::int32_t align) {
    SetThroughProperty(*this, "Horizontal Align", [&](IProperty& property) { property.SetInt(align); });
}
void CBaseLabel::SetVerticalAlign(std::int32_t align) {
    SetThroughProperty(*this, "Vertical Align", [&](IProperty& property) { property.SetInt(align); });
}
void CBaseLabel::SetNoInputProperty() {
    SetThroughProperty(*this, "No Input", [&](IProperty& property) { property.SetBool(true); });
}

// Queries.
std::uint32_t CBaseLabel::GetLineCount() {
    if (layoutPending_)
        LayoutText();
    return static_cast<std::uint32_t>(lines_.size());
}

float CBaseLabel::GetLineTop(std::uint32_t index) {
    if (layoutPending_)
        LayoutText();
    return GetLineY(index);
}

float CBaseLabel::GetLineBaseline(std::uint32_t index) {
    if (layoutPending_)
        LayoutText();
    return GetLineY(index) + ascent_;
}

// descent_ is subtracted, so a font bottom below the baseline is a negative number: with a line at
// 40, ascent 18 and descent -5 the bottom is 63.
float CBaseLabel::GetLineBottom(std::uint32_t index) {
    if (layoutPending_)
        LayoutText();
    return GetLineY(index) + ascent_ - descent_;
}

void CBaseLabel::CatchUp() {
    // A size query made while the label lays itself out reads the stored values.
    if (catchingUp_)
        return;
    catchingUp_ = true;
    if (layoutPending_)
        LayoutText();
    // Tested after the layout, so a placement marked by it is done in the same pass; positions
    // need the new line count and widths.
    if (alignmentPending_)
        AlignLines();
    catchingUp_ = false;
}

// The queries lay out first so that no size is read stale; the label's drawables are its
// own state, not part of what the const caller sees.
float CBaseLabel::GetHeight() const {
    const_cast<CBaseLabel*>(this)->CatchUp();
    return StoredHeight();
}

float CBaseLabel::GetWidth() const {
    const_cast<CBaseLabel*>(this)->CatchUp();
    return StoredWidth();
}

// Layout.
void CBaseLabel::RefreshFontMetrics() {
    const std::shared_ptr<IGfxFont> font = FindFont();
    // Without a font the metrics become 0, and GetLineY takes a line height of 0 as the cue to ask
    // again.
    ascent_ = font ? static_cast<float>(font->GetTop()) : 0.0f;
    descent_ = font ? static_cast<float>(font->GetBottom()) : 0.0f;
    lineHeight_ = font ? static_cast<float>(font->GetLineHeight()) : 0.0f;
    for (const auto& line : lines_)
        line->SetFont(fontName_);
}

// Works from StoredWidth and StoredHeight, since GetWidth and GetHeight call CatchUp and could
// start another layout inside this one.
void CBaseLabel::LayoutText() {
    const std::shared_ptr<IGfxFont> font = FindFont();
    std::vector<std::string> lines;
    WrapTextLines(ResolveText(), StoredWidth(), font, lines);
    // Vertical align 0 is exempt, as its height is derived from the lines. Height 100, line height
    // 22.4 and spacing 2 give a step of 24 and room for 4 lines; a fifth is dropped.
    if (IsClampText() && verticalAlign_ != 0) {
        const float step = static_cast<float>(static_cast<std::int32_t>(lineHeight_ + lineSpacing_ + 0.5f));
        if (step > 0.0f) {
            const auto maxLines = static_cast<std::int64_t>(StoredHeight() / step);
            if (static_cast<std::uint32_t>(lines.size()) > static_cast<std::uint32_t>(maxLines))
                lines.resize(static_cast<std::uint32_t>(maxLines));
        }
    }
    // After a failure the layout is not reported done; lines already made stay in lines_ and the
    // next attempt carries on from them.
    if (!EnsureLineObjects(lines.size()))
        return;
    if (SetLineTexts(lines))
        SetLinesDone();
}

bool CBaseLabel::EnsureLineObjects(std::size_t count) {
    while (lines_.size() < count) {
        const std::shared_ptr<IGfxObject2D> made = CreateText2D();
        auto line = std::dynamic_pointer_cast<IGfxText2D>(made);
        if (!line) {
            if (made)
                RemoveGfxObject(made);
            return false;
        }
        line->SetFont(fontName_);
        line->SetColor(GetColorAbsolute());
        line->SetOrder(static_cast<std::uint32_t>(GetLayer()));
        line->SetVisible(IsVisible());
        line->SetPixelSnap(!IsTextAlignmentDisabled());
        lines_.push_back(std::move(line));
    }
    // Surplus lines go from the back, so the remaining ones keep their index, and each is removed
    // from the graphics side before its reference is dropped.
    while (lines_.size() > count) {
        RemoveGfxObject(lines_.back());
        lines_.pop_back();
    }
    return true;
}

bool CBaseLabel::SetLineTexts(const std::vector<std::string>& lines) {
    if (lines.size() != lines_.size())
        return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines_[i]->SetText(lines[i]);
    return true;
}

// Fits the width to the text: the lines are split without regard to the present width, so measured
// widths of 80, 120 and 95 give 120. Without a font the width stays as it is.
void CBaseLabel::RefreshText() {
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    std::vector<std::string> lines;
    SplitTextLines(ResolveText(), lines);
    float widest = 0.0f;
    for (const std::string& line : lines)
        widest = std::max(widest, font->MeasureString(line, nullptr, nullptr));
    SetWidth(widest);
}

// Placement.
std::int32_t CBaseLabel::RoundedLineHeight() const { return static_cast<std::int32_t>(lineHeight_ + 0.5f); }

std::int32_t CBaseLabel::RoundedLineStep() const {
    return RoundedLineHeight() + static_cast<std::int32_t>(lineSpacing_ + 0.5f);
}

float CBaseLabel::GetLineX(std::uint32_t index) {
    if (index >= GetLineCount())
        return 0.0f;
    // Both widths are rounded first: 200.4 and 120.6 leave 200 - 121 = 79, so align 1 starts the
    // line at 79 and centring at 39. A line wider than the label gives a negative start.
    const std::int32_t free = static_cast<std::int32_t>(StoredWidth() + 0.5f) -
                              static_cast<std::int32_t>(lines_[index]->GetWidth() + 0.5f);
    switch (horizontalAlign_) {
    case 0:
        return 0.0f;
    case 1:
        return static_cast<float>(free);
    default:
        return static_cast<float>(free / 2);
    }
}

float CBaseLabel::GetLineY(std::uint32_t index) {
    if (index >= GetLineCount())
        return 0.0f;
    if (lineHeight_ <= 0.0f)
        RefreshFontMetrics();
    const std::int32_t g = RoundedLineHeight();
    const std::int32_t step = RoundedLineStep();
    const std::int32_t height = static_cast<std::int32_t>(StoredHeight() + 0.5f);
    const auto count = static_cast<std::int32_t>(lines_.size());
    // The block of lines is last times step plus the height of one line. With height 100, line
    // height 20, step 24 and three lines it is 68 tall: align 2 starts the lines at 16, 40 and 64,
    // align 3 at 32, 56 and 80, so the last one ends at 100.
    const std::int32_t last = count >= 2 ? count - 1 : 0;
    const std::int32_t top = count > 0 ? g : 0;
    const auto i = static_cast<std::int32_t>(index);
    switch (verticalAlign_) {
    case 0:
    case 1:
        return static_cast<float>(i * step);
    case 2:
        return static_cast<float>(i * step + (height - top - step * last) / 2);
    case 3:
        return static_cast<float>(height + step * (i - last) - top);
    case 4:
        return i == 0 ? 0.0f : static_cast<float>((height - g) * i / (count - 1));
    default:
        return 0.0f;
    }
}

void CBaseLabel::AlignLines() {
    // Cleared first: the Height set below reads the label's size again.
    alignmentPending_ = false;
    for (std::uint32_t i = 0; i < lines_.size(); ++i) {
        const float x = GetLineX(i);
        const float y = GetLineY(i);
        lines_[i]->SetMatrix(Matrix4::MakeTranslation({x, y, 0.0f}));
    }
    if (verticalAlign_ == 0) {
        const std::uint32_t count = static_cast<std::uint32_t>(lines_.size());
        // Makes OnNotification pass over this Height change; otherwise it would mark a new layout.
        selfSizing_ = true;
        // With no lines GetLineY gives 0, so an empty label keeps the height of one line, ascent
        // less descent.
        SetHeight(GetLineBottom(count >= 2 ? count - 1 : 0));
        selfSizing_ = false;
    }
    OnLinesAligned();
}

void CBaseLabel::OnLinesAligned() {}

// Effects.
void CBaseLabel::EndEffect() {
    if (!effect_)
        return;
    // Detached first: Finish may reach the label, which must not see the effect twice.
    const std::unique_ptr<CLabelEffect> effect = std::move(effect_);
    effect->Finish(*this);
}

// The old effect ends first, while its own text is still in place. Layout and placement are then
// run directly, even if SetText found nothing changed, so that Start meets the placed lines of the
// new text.
void CBaseLabel::StartTypingEffect(const std::string& key, float typingTime, float fadeOutDelay) {
    EndEffect();
    SetText(key);
    LayoutText();
    AlignLines();
    auto effect = std::make_unique<CLabelTypingEffect>(key, typingTime, fadeOutDelay);
    effect->Start(*this);
    effect_ = std::move(effect);
}

bool CBaseLabel::IsAnimating() const { return effect_ != nullptr || CWidget::IsAnimating(); }

void CBaseLabel::StopAnimations() {
    CWidget::StopAnimations();
    EndEffect();
}

// Life cycle and passes.
void CBaseLabel::OnActivatedLate() {
    CWidget::OnActivatedLate();
    LayoutText();
}

void CBaseLabel::Update(float seconds) {
    CWidget::Update(seconds);
    if (effect_) {
        // Held apart for the call: hiding the label fires "OnHide", whose handlers may
        // start another effect, which then owns the lines.
        std::unique_ptr<CLabelEffect> running = std::move(effect_);
        running->Update(*this, seconds);
        // An empty effect_ means that no handler started another effect, so this one is finished
        // or put back. Otherwise it is dropped without Finish, which would act on lines that the
        // new effect owns.
        if (!effect_) {
            if (running->IsFinished(*this))
                running->Finish(*this);
            else
                effect_ = std::move(running);
        }
    }
    // Comes after the effect, so that whatever it marked is settled in the same update.
    CatchUp();
}

void CBaseLabel::Render() {
    CWidget::Render();
    CatchUp();
}

bool CBaseLabel::Validate(IValidationReport& report) {
    bool valid = CWidget::Validate(report);
    // Both findings make the label invalid but change nothing: it still honours the spacing and
    // the align value.
    if (lineSpacing_ != 0.0f) {
        report.AddMessage("Deprecated \"Line Spacing\" param used in label", GetFullPath(), 0);
        valid = false;
    }
    if (verticalAlign_ == 0) {
        report.AddMessage("Deprecated Vertical Align value \"None\" in label", GetFullPath(), 0);
        valid = false;
    }
    return valid;
}

void CBaseLabel::Destroy() {
    // Finish is handed the label, so it must run before the base class takes the label down.
    EndEffect();
    CWidget::Destroy();
}

void CBaseLabel::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the work waits for OnLoaded, which does the same two steps.
    if (createdWhileLoading)
        return;
    RefreshFontMetrics();
    LayoutText();
}

void CBaseLabel::OnLoaded() {
    CWidget::OnLoaded();
    RefreshFontMetrics();
    LayoutText();
}

void CBaseLabel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    if (Named(*field, "Width") || Named(*field, "Height")) {
        // Width decides the wrapping and Height the clamp, so either calls for a layout, unless
        // AlignLines set the Height itself.
        if (!selfSizing_)
            MarkLayout();
    } else if (Named(*field, "Font Name")) {
        MarkLayout();
        RefreshFontMetrics();
    } else if (Named(*field, "Caption")) {
        MarkLayout();
    } else if (Named(*field, "Horizontal Align") || Named(*field, "Vertical Align") ||
               Named(*field, "Line Spacing")) {
        MarkAlignment();
    } else if (Named(*field, "Disable text alignment")) {
        for (const auto& line : lines_)
            line->SetPixelSnap(!IsTextAlignmentDisabled());
    } else if (Named(*field, "Clamp text")) {
        layoutPending_ = true;
    }
}

void CBaseLabel::ResizeByHandle(const vec2& worldDelta, std::int32_t handle) {
    if (verticalAlign_ != 0) {
        CWidget::ResizeByHandle(worldDelta, handle);
        return;
    }
    // The Height follows the text: only the width changes by hand.
    vec2 local = WorldVectorToLocal(worldDelta);
    // The drag is dropped along the label's own vertical axis, not the world's; hence the
    // conversion to local space and back.
    local.y = 0.0f;
    CWidget::ResizeByHandle(LocalVectorToWorld(local), handle);
}

// Has the text resolved again at the next catch-up. Setting the same key once more would not do
// this, as StoreText returns early when nothing differs.
void CBaseLabel::RefreshTexts() { layoutPending_ = true; }

} // namespace Velto
