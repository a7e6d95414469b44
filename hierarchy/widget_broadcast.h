#pragma once
// The broadcast input hooks of a widget, which lives in the widgets layer:
// the widget class ("CWidget") implements this beside its hierarchy-object
// base. Each answers whether the widget handled the input.
#include <cstdint>

namespace Velto {

class IWidgetBroadcast {
public:
    virtual ~IWidgetBroadcast() = default;
    virtual bool OnBroadcastKeyDown(std::int32_t key) = 0;
    virtual bool OnBroadcastKeyUp(std::int32_t key) = 0;
    virtual bool OnBroadcastChar(std::uint32_t character) = 0;
};

} // namespace Velto
