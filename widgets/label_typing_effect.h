#pragma once
// CLabelTypingEffect: reveals a label's text code point by code point over the typing
// time, as if typed, and hides the label a set delay after its start.
#include "widgets/label_effect.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Velto {

class CLabelTypingEffect final : public CLabelEffect {
public:
    CLabelTypingEffect(std::string key, float typingTime, float fadeOutDelay);

    void Finish(CBaseLabel& label) override;
    bool IsFinished(CBaseLabel& label) override;
    void Update(CBaseLabel& label, float seconds) override;
    // Takes the label's current lines as the full texts, then types with no time passed.
    void Start(CBaseLabel& label) override;

    bool IsRunning() const { return running_; }
    float GetRemainingDelay() const { return remainingDelay_; }
    const std::vector<std::string>& GetFullLineTexts() const { return fullLines_; }

private:
    void TypingStep(CBaseLabel& label, float seconds);
    // The code points of the key's text, counted once: a key's text is the same all effect long.
    std::size_t TextLength();

    std::string key_;
    float typingTime_ = 1.0f;
    [[maybe_unused]] float fadeOutDelay_ = 10.0f;
    bool running_ = true;
    float remainingDelay_ = 0.0f;
    float elapsed_ = 0.0f;
    std::vector<std::string> fullLines_;
    std::vector<std::size_t> fullLengths_;
    std::size_t textLength_ = 0;
    bool textLengthKnown_ = false;
};

} // namespace Velto
