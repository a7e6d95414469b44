#pragma once
// The newsletter sign-up: the player's mail program opens with a prepared message to the
// newsletter address ("game.json" key "NEWSLETTER_ADDRESS"), and the service remembers that
// it was sent.
#include <functional>
#include <memory>
#include <string>

#include "core/feature_pack.h"

namespace Velto {

constexpr const char* kNewsletterAddressKey = "NEWSLETTER_ADDRESS";
constexpr const char* kNewsletterSentKey = "Newsletter.WasSent";
// The text keys of the prepared message's subject and body.
constexpr const char* kNewsletterSubjectKey = "STORE_NEWSLETTER_SUBJECT";
constexpr const char* kNewsletterMessageKey = "STORE_NEWSLETTER_MESSAGE";

// The base of newsletter services; it adds nothing.
class NewsletterService : public INewsletterService {};

class QuorvaneNewsletterService final : public NewsletterService {
public:
    using StoreOpener = std::function<std::shared_ptr<IPersistentStore>(const std::string& name)>;
    // The platform's store by default (none here: the flag then lives in memory).
    explicit QuorvaneNewsletterService(StoreOpener openStore = nullptr);

    // Nothing without a locale system. Counts as sent only when the mail program opened.
    void Display() override;
    bool IsSent() override { return sent_; }
    void Reset() override;
    // Listeners are never called: the answer is always 0.
    int AddStateListener(std::function<void()> listener) override;
    void RemoveStateListener(int) override {}

private:
    void SaveSentFlag();

    StoreOpener openStore_;
    bool sent_ = false;
    std::string platform_;
};

} // namespace Velto
