#pragma once
// The input operations of a widget that the hierarchy calls; the widget
// class ("CWidget", in the widgets layer) implements this beside its
// hierarchy-object base.
#include <cstdint>

namespace Velto {

class IWidgetInput {
public:
    virtual ~IWidgetInput() = default;
    // Broadcast input; each answers whether the widget handled it.
    virtual bool OnBroadcastKeyDown(std::int32_t key) = 0;
    virtual bool OnBroadcastKeyUp(std::int32_t key) = 0;
    virtual bool OnBroadcastChar(std::uint32_t character) = 0;
    // CWidget::MouseLeave with empty pointer data.
    virtual void MouseLeave() = 0;
};

} // namespace Velto
