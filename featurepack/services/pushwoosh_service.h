#pragma once
// Tags describing the player, handed to the platform's push notifications, optionally only
// once per installation (remembered in the store "pushwoosh"). This platform has no push
// notifications, so the hub makes no such service here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/feature_pack.h"

namespace Velto {

// The platform's push notifications: what the tag service forwards to.
class IPushNotifications {
public:
    virtual ~IPushNotifications() = default;
    virtual void SetIntTag(const std::string& name, std::int32_t value) = 0;
    virtual void SetStringTag(const std::string& name, const std::string& value) = 0;
    virtual void SetOtherIntTag(const std::string& name, std::int32_t value) = 0;
};

// Empty: there are none on this platform.
std::shared_ptr<IPushNotifications> GetPlatformPushNotifications();

constexpr const char* kPushTagStoreName = "pushwoosh";

class PushwooshService final : public IPushwooshService {
public:
    using PushSource = std::function<std::shared_ptr<IPushNotifications>()>;
    using StoreOpener = std::function<std::shared_ptr<IPersistentStore>(const std::string& name)>;
    // Both are asked at every tag; the platform's by default.
    explicit PushwooshService(PushSource push = nullptr, StoreOpener openStore = nullptr);

    // With once set, a value already forwarded (by the store) is dropped.
    void SetIntTag(const std::string& name, std::int32_t value, bool once) override;
    void SetStringTag(const std::string& name, const std::string& value, bool once) override;
    void SetOtherIntTag(const std::string& name, std::int32_t value, bool once) override;

    // True when the key was already marked in the store; marks it otherwise. False without one.
    bool MarkTagSent(const std::string& key);

private:
    // The platform's interface, or empty when the tag is dropped.
    std::shared_ptr<IPushNotifications> Forwarding(const std::string& key, bool once);

    PushSource push_;
    StoreOpener openStore_;
};

} // namespace Velto
