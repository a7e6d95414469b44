#pragma once
// The HUD's text beside the cursor, as buttons use it. The game's HUD installs itself here;
// without one the cursor-text steps of the widgets do nothing.
#include "core/math_types.h"

#include <string>

namespace Velto {

class ICursorTextHud {
public:
    virtual ~ICursorTextHud() = default;
    // The text is a dictionary key.
    virtual void ShowCursorText(const std::string& text, const color& colour, const std::string& backgroundTexture) = 0;
    virtual void HideCursorText() = 0;
    // The key now shown; empty when none.
    virtual std::string GetCursorText() const = 0;
};

// Null uninstalls; the hook is not owned.
void SetCursorTextHud(ICursorTextHud* hud);
ICursorTextHud* GetCursorTextHud();

} // namespace Velto
