/*
 * Reveals a label's lines over time by rewriting their texts from copies taken at the start. Start
 * stores each line and its length, then every Update adds time and shows a matching share of the
 * code points. A separate delay runs alongside and hides the label when it ends. The effect is
 * finished once typing has stopped and no delay remains.
 */
#include "widgets/label_typing_effect.h"

#include "core/kyve_interface.h"
#include "core/utf8.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/locale_system.h"
#include "widgets/base_label.h"

#include <algorithm>
#include <utility>

namespace Velto {

CLabelTypingEffect::CLabelTypingEffect(std::string key, float typingTime, float fadeOutDelay)
    : key_(std::move(key)), typingTime_(typingTime), fadeOutDelay_(fadeOutDelay), remainingDelay_(fadeOutDelay) {}

std::size_t CLabelTypingEffect::TextLength() {
    if (!textLengthKnown_) {
        IKyve* core = GetEngineCore();
        const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
        // The text starts as the key itself, which is what gets counted when there is no locale
        // system.
        std::string text = key_;
        if (locale && !key_.empty())
            locale->GetText(key_.c_str(), text);
        textLength_ = Utf8Length(text);
        textLengthKnown_ = true;
    }
    return textLength_;
}

void CLabelTypingEffect::Start(CBaseLabel& label) {
    // Only the stored lines are reset here; elapsed_ and running_ keep their values, so one effect
    // object serves one run.
    fullLines_.clear();
    fullLengths_.clear();
    const std::uint32_t count = label.GetLineCount();
    const auto& lines = label.GetLineObjects();
    for (std::uint32_t i = 0; i < count && i < lines.size(); ++i) {
        fullLines_.push_back(lines[i]->GetText());
        fullLengths_.push_back(Utf8Length(fullLines_.back()));
    }
    TypingStep(label, 0.0f);
}

void CLabelTypingEffect::TypingStep(CBaseLabel& label, float seconds) {
    if (!running_)
        return;
    const std::size_t total = TextLength();
    elapsed_ += seconds;
    std::size_t shown = total;
    // A typing time of zero or less skips the division and shows everything on the first step.
    // Otherwise, with 12 code points and 1.5 of 2 seconds passed, the fraction is 0.75 and 9 are
    // shown.
    if (typingTime_ > 0.0f) {
        const float fraction = elapsed_ / typingTime_;
        shown = fraction >= 1.0f ? total : static_cast<std::size_t>(static_cast<float>(total) * fraction);
    }
    shown = std::min(shown, total);
    const auto& lines = label.GetLineObjects();
    if (shown >= total) {
        for (std::size_t i = 0; i < fullLines_.size() && i < lines.size(); ++i)
            lines[i]->SetText(fullLines_[i]);
        running_ = false;
        return;
    }
    // The budget is spent line by line: 9 code points over lines of 7 and 5 show the first in full
    // and 2 of the second. Later lines are set empty.
    std::size_t budget = shown;
    for (std::size_t i = 0; i < fullLines_.size() && i < lines.size(); ++i) {
        if (budget >= fullLengths_[i]) {
            lines[i]->SetText(fullLines_[i]);
            budget -= fullLengths_[i];
        } else {
            lines[i]->SetText(budget == 0 ? std::string() : Utf8Substring(fullLines_[i], 0, budget));
            budget = 0;
        }
    }
}

void CLabelTypingEffect::Update(CBaseLabel& label, float seconds) {
    TypingStep(label, seconds);
    // A delay that was zero or less from the beginning never hides the label. A positive one
    // counts from the first Update, not from the end of typing, so it can stop typing midway.
    if (remainingDelay_ <= 0.0f)
        return;
    remainingDelay_ -= seconds;
    if (remainingDelay_ <= 0.0f) {
        remainingDelay_ = 0.0f;
        running_ = false;
        label.Hide();
    }
}

bool CLabelTypingEffect::IsFinished(CBaseLabel&) { return !running_ && remainingDelay_ <= 0.0f; }

// Restores the full lines and clears the delay without hiding the label, so IsFinished is true
// afterwards.
void CLabelTypingEffect::Finish(CBaseLabel& label) {
    const auto& lines = label.GetLineObjects();
    for (std::size_t i = 0; i < fullLines_.size() && i < lines.size(); ++i)
        lines[i]->SetText(fullLines_[i]);
    remainingDelay_ = 0.0f;
    running_ = false;
}

} // namespace Velto
