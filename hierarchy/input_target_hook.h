#pragma once
// What the input-target search asks of widgets and of the input service's
// active-widgets filter, which live in higher layers; the widgets layer
// installs the implementation. Widgets are recognised by their class
// ("CWidget"); without a hook every widget takes input and the filter allows it.
namespace Velto {

class CHierarchyObject;

class IInputTargetHook {
public:
    virtual ~IInputTargetHook() = default;
    // CWidget::IsInputEnabled of a widget.
    virtual bool IsInputEnabled(const CHierarchyObject& widget) = 0;
    // IActiveWidgetsFilter::IsAllowed of the input service's active filter.
    virtual bool IsAllowedByActiveFilter(const CHierarchyObject& widget) = 0;
};

// Installed once at start-up; null removes it.
void SetInputTargetHook(IInputTargetHook* hook);
IInputTargetHook* GetInputTargetHook();

} // namespace Velto
