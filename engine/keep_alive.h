#pragma once
// A service handed out together with what it refers to: the shared pointer owns both, and the
// service goes first when the last owner lets go.
#include <memory>
#include <utility>
#include <vector>

namespace Velto {

template <class Interface, class Service>
std::shared_ptr<Interface> KeepAliveWith(std::shared_ptr<Service> service,
                                         std::vector<std::shared_ptr<const void>> referenced) {
    if (!service)
        return nullptr;
    struct Bundle {
        std::vector<std::shared_ptr<const void>> referenced;
        // Declared last, so destroyed first.
        std::shared_ptr<Service> service;
    };
    auto bundle = std::make_shared<Bundle>(Bundle{std::move(referenced), std::move(service)});
    Interface* pointer = bundle->service.get();
    return std::shared_ptr<Interface>(std::move(bundle), pointer);
}

} // namespace Velto
