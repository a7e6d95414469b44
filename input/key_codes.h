#pragma once
// The engine's key codes: what the Windows virtual keys become, and the characters of codes.
#include <cstdint>

namespace Velto {

// The engine code of a Windows virtual key; kNoKey (136) for keys without one.
std::int32_t VirtualKeyToKeyCode(std::int32_t virtualKey);
// The single-byte character of a code; 0 for none.
std::uint8_t KeyCodeToCharacter(std::int32_t code);
// The code a typed character stands for; kNoKey for any other character.
std::int32_t CharacterToKeyCode(std::int32_t character);

} // namespace Velto
