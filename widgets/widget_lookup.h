#pragma once
// The look-up of a direct child by its exact name, answered as a widget: image buttons find
// their state images with it. The hierarchy cannot name a widget, so it lives here.
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class CWidget;

// The first child whose name equals the text byte for byte, as a widget; empty when no child
// has the name, or when the first that has it is no widget (later ones are not tried).
std::shared_ptr<CWidget> FindChildWidget(const CHierarchyObject& object, const std::string& name);

} // namespace Velto
