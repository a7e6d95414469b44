#pragma once
// What the input-target search asks of the input service's active-widgets filter, which lives
// in a higher layer; the input service installs the implementation. Without a hook the filter
// allows every widget.
namespace Velto {

class CHierarchyObject;

class IInputTargetHook {
public:
    virtual ~IInputTargetHook() = default;
    // IActiveWidgetsFilter::IsWidgetAllowed of the widgets input manager's filter.
    virtual bool IsWidgetAllowed(const CHierarchyObject& widget) = 0;
};

// Installed once at start-up; null removes it.
void SetInputTargetHook(IInputTargetHook* hook);
IInputTargetHook* GetInputTargetHook();

} // namespace Velto
