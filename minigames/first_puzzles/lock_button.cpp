/*
 * Swaps a button's images together with its input flag.
 */
#include "minigames/first_puzzles/lock_button.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CLockButton, CButton, "CLockButton", 0);

bool CLockButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CLockButton::CLockButton() = default;
CLockButton::~CLockButton() = default;

void CLockButton::Lock() {
    SetNoInput(true);
    ApplyUpImage(GetDownTextureName());
    ApplyOverImage(GetDownTextureName());
}

void CLockButton::Unlock() {
    // Nothing is remembered from before Lock: the texture names are read again and input is turned
    // on whatever it was.
    ApplyUpImage(GetUpTextureName());
    ApplyOverImage(GetOverTextureName());
    SetNoInput(false);
}

} // namespace Velto
