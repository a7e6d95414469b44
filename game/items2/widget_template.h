#pragma once
// Copies of template widgets, as the memo and the pair matching deal their boards from them.
#include <memory>

namespace Velto {

class CHierarchyObject;
class CWidget;

// A copy of the template's subtree under the parent through the template's hierarchy; empty
// without both, when the parent is the template or inside it, or when the copy is no widget.
std::shared_ptr<CWidget> CloneWidgetTemplate(const std::shared_ptr<CHierarchyObject>& widgetTemplate,
                                             const std::shared_ptr<CHierarchyObject>& parent);

} // namespace Velto
