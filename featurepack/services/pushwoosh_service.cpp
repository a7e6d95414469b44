/*
 * Forwards player tags to the push interface, filtering repeats on request. The three setters
 * build a key from name and value, and Forwarding decides through MarkTagSent whether the tag goes
 * on; an empty result from it ends the call.
 */
#include "featurepack/services/pushwoosh_service.h"

#include <utility>

#include "featurepack/services/persistent_store.h"

namespace Velto {

std::shared_ptr<IPushNotifications> GetPlatformPushNotifications() { return nullptr; }

// An empty function is replaced by the platform's, so both members can be called unchecked.
PushwooshService::PushwooshService(PushSource push, StoreOpener openStore)
    : push_(push ? std::move(push) : PushSource(&GetPlatformPushNotifications)),
      openStore_(openStore ? std::move(openStore) : StoreOpener(&OpenPersistentStore)) {}

bool PushwooshService::MarkTagSent(const std::string& key) {
    const std::shared_ptr<IPersistentStore> store = openStore_(kPushTagStoreName);
    // Without a store nothing is remembered, and a once tag passes each time.
    if (!store)
        return false;
    if (store->GetBool(key, false))
        return true;
    store->SetBool(key, true);
    return false;
}

std::shared_ptr<IPushNotifications> PushwooshService::Forwarding(const std::string& key, bool once) {
    if (once && MarkTagSent(key))
        return nullptr;
    return push_();
}

void PushwooshService::SetIntTag(const std::string& name, std::int32_t value, bool once) {
    // The value is part of the key: after "level.5", the value 6 makes "level.6" and still passes.
    if (const auto push = Forwarding(name + "." + std::to_string(value), once))
        push->SetIntTag(name, value);
}

void PushwooshService::SetStringTag(const std::string& name, const std::string& value, bool once) {
    if (const auto push = Forwarding(name + "." + value, once))
        push->SetStringTag(name, value);
}

void PushwooshService::SetOtherIntTag(const std::string& name, std::int32_t value, bool once) {
    if (const auto push = Forwarding(name + "." + std::to_string(value), once))
        push->SetOtherIntTag(name, value);
}

} // namespace Velto
