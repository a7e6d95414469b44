/*
 * Offers the newsletter sign-up as a prepared mail in the player's own mail program and remembers
 * that it was offered. The constructor reads the platform name and the stored flag; Display builds
 * and opens the mail, and Reset makes the sign-up available again. Both write the flag through to
 * the persistent store.
 */
#include "featurepack/services/newsletter_service.h"

#include <utility>
#include <vector>

#include "core/device_type_info_interface.h"
#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "featurepack/services/feature_pack_internals.h"
#include "io/json_manager.h"
#include "io/locale_system.h"

namespace Velto {
namespace {

constexpr const char* kGameIdKey = "ZW_CROSS_PROMO_GAME_ID";

// The fallback serves for a missing manager or key; a value that is present but empty is returned
// as it is.
std::string JsonText(IKyve& core, const char* key, const std::string& fallback) {
    std::string text;
    const std::shared_ptr<IJSONManager> json = core.GetJSONManager();
    if (json && json->TryGetString(key, text))
        return text;
    return fallback;
}

} // namespace

// An empty opener is replaced by OpenPersistentStore, so openStore_ can be called without a test.
QuorvaneNewsletterService::QuorvaneNewsletterService(StoreOpener openStore)
    : openStore_(openStore ? std::move(openStore) : StoreOpener(&OpenPersistentStore)) {
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IDeviceTypeInfo> device = core->GetDeviceTypeInfo())
            platform_ = device->GetName() ? device->GetName() : "";
    // Without a store, sent_ keeps its initial value.
    if (const std::shared_ptr<IPersistentStore> store = openStore_(""))
        sent_ = store->GetBool(kNewsletterSentKey, sent_);
}

void QuorvaneNewsletterService::Display() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (!locale)
        return;
    const std::string subject = locale->GetText(kNewsletterSubjectKey);
    std::string message = locale->GetText(kNewsletterMessageKey);
    const std::string game = JsonText(*core, kGameIdKey, "0");
    const std::string address = JsonText(*core, kNewsletterAddressKey, "");
    std::vector<std::string> languages;
    GetSystemLanguages(languages);
    std::string language;
    JoinStrings(language, languages, ",", false);
    // The footer's line breaks are written as the locale's are: a backslash and an 'n'.
    message += "\\n\\nGame: " + game + "\\nPlatform: " + platform_ + "\\nLanguage: " + language;
    // Runs after the footer is appended, so one pass turns the markers of both the locale text and
    // the footer into real line breaks.
    ReplaceAll(message, "\\n", "\n");
    const bool opened = OpenMailTo(address.empty() ? nullptr : address.c_str(), subject.c_str(), message.c_str());
    // A mail program that did not open sent nothing: the sign-up stays offered.
    if (opened) {
        // Set once the mail program has opened; whether the player really sends the mail is not
        // known here.
        sent_ = true;
        SaveSentFlag();
    }
}

void QuorvaneNewsletterService::Reset() {
    sent_ = false;
    SaveSentFlag();
}

// The listener is dropped, so changes of the flag notify no one.
int QuorvaneNewsletterService::AddStateListener(std::function<void()>) { return 0; }

// Without a store the change lasts only as long as this object.
void QuorvaneNewsletterService::SaveSentFlag() {
    if (const std::shared_ptr<IPersistentStore> store = openStore_(""))
        store->SetBool(kNewsletterSentKey, sent_);
}

} // namespace Velto
