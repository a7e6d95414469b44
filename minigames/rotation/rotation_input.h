#pragma once
// What the rotation puzzles' pieces share: the buttons a click answers, whether the cursor's
// current type is shown, the editor's picture filter and the tools' hierarchies.
#include <cstdint>

namespace Velto {

class CHierarchyObject;

// The editor's filter of the pieces' picture names.
inline constexpr const char* kRotationImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg "
    "*.jpeg *.png)";

// Left (0) or touch (3).
inline bool IsPressButton(std::int32_t button) { return button == 0 || button == 3; }
// True without a cursor service: nothing hides the pointer then.
bool IsCurrentCursorShown();
// The object's hierarchy was made for the editor's tools: no run-time set-up there.
bool IsToolHierarchy(const CHierarchyObject& object);

} // namespace Velto
