/*
 * Shows a prefix text and lets a progress text grow behind it one character at a time, then starts
 * over. Update drives the cycle through a step counter: step 0 shows the prefix and step n appends
 * the nth character. Both texts are translated as they are used, and a changed translation or
 * language restarts the cycle. GetLineX aligns by the prefix alone, so the text stays put while it
 * grows.
 */
#include "widgets/loading_label.h"

#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CLoadingLabel, CBaseLabel, "CLoadingLabel", 0);

bool CLoadingLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLoadingLabel;
    classInfo->AddField(CreateFloatField("", "Time to change", VELTO_FIELD_OFFSET(C, timeToChange_)));
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Prefix text", VELTO_FIELD_OFFSET(C, prefixText_))),
                    kFieldFlagStringEditor14);
    ApplyFieldFlags(
        classInfo->AddField(CreateStringField("", "Progress text", VELTO_FIELD_OFFSET(C, progressText_))),
        kFieldFlagStringEditor14);
    return true;
}

CLoadingLabel::CLoadingLabel() { SetText(prefixText_); }

std::string CLoadingLabel::Translate(const std::string& key) const {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    std::string text;
    // An empty key gives empty text when there is a locale system; without one the key itself is
    // shown.
    if (locale && !key.empty())
        locale->GetText(key.c_str(), text);
    else if (!locale)
        text = key;
    return text;
}

void CLoadingLabel::Update(float seconds) {
    CBaseLabel::Update(seconds);
    elapsed_ += seconds;
    if (elapsed_ <= timeToChange_)
        return;
    // Reset to zero rather than reduced by the interval, so a long frame advances one step and the
    // surplus is dropped.
    elapsed_ = 0.0f;
    const std::string progress = Translate(progressText_);
    IKyve* core = GetEngineCore();
    const std::string language = core ? core->GetCurrentLanguage() : std::string();
    // The step counts characters of the earlier text, so it is void once the translation changes.
    // Comparing the language as well catches a switch that leaves the progress text the same.
    if (progress != lastProgress_ || language != lastLanguage_) {
        step_ = 0;
        lastProgress_ = progress;
        lastLanguage_ = language;
    }
    // Whole code points: a localised progress text may hold multi-byte characters.
    const auto length = static_cast<std::int32_t>(Utf8Length(progress));
    if (step_ > length)
        step_ = 0;
    if (step_ > 0)
        shownText_ += Utf8Substring(progress, static_cast<std::size_t>(step_ - 1), 1);
    else
        shownText_ = Translate(prefixText_);
    SetPlainText(shownText_);
    // For a progress text of three dots the steps run 0, 1, 2, 3 and back to 0, four states in
    // all. An empty one stays at step 0 and shows just the prefix.
    step_ = step_ >= length ? 0 : step_ + 1;
}

// The constructor used the default prefix; the field may have been loaded since.
void CLoadingLabel::OnLoaded() { SetText(prefixText_); }

void CLoadingLabel::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseLabel::OnNotification(field);
    if (!field)
        return;
    if (field->GetName() == "Prefix text") {
        SetText(prefixText_);
        // The next change starts from the new prefix instead of appending to the old text.
        step_ = 0;
    } else if (field->GetName() == "Progress text") {
        step_ = 0;
    }
}

float CLoadingLabel::GetLineX(std::uint32_t index) {
    // The index is tested before lines_ is accessed. Alignment 0 needs no measuring, as the line
    // starts at the left edge.
    if (index >= GetLineCount() || horizontalAlign_ == 0)
        return 0.0f;
    const std::shared_ptr<IGfxText2D>& line = lines_[index];
    const std::shared_ptr<IGfxFont> font = line->GetFont();
    // Without a font the line's current width stands in, which includes the progress characters.
    const float prefixWidth = font ? font->MeasureString(Translate(prefixText_), nullptr, nullptr) : line->GetWidth();
    const float free = StoredWidth() - prefixWidth;
    if (horizontalAlign_ == 1)
        return free;
    // Centred and cut to a whole number: width 200 and prefix 81 leave 119, so the line starts at
    // 59. A prefix wider than the label gives a negative start.
    return static_cast<float>(static_cast<std::int32_t>(free * 0.5f));
}

} // namespace Velto
