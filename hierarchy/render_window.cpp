#include "hierarchy/render_window.h"

namespace Velto {

// Out of line: the window's interface is complete only in the graphics layer.
CRenderWindow::~CRenderWindow() = default;

} // namespace Velto
