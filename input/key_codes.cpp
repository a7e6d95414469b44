/*
 * Translates between three ways of naming a key: Windows virtual keys, the engine's own codes and
 * typed characters. The functions keep no state and agree through one numbering: letters 36 to 61,
 * digits 62 to 71, keypad digits 72 to 81, symbols from 108. The two character functions are not
 * exact inverses, because several codes share a character: keypad 3 is code 75 and gives '3',
 * which leads back to 65.
 */
#include "input/key_codes.h"

#include <cstring>

#include "input/input_types.h"
#include "platform/win32/win32_input.h"

namespace Velto {

namespace {

// Codes 108 to 130 come from no key; only text input makes them.
constexpr const char* kSymbols = "!#$%^&()_=[]{};:\\|'\"?<>";
constexpr std::int32_t kFirstSymbolCode = 108;

} // namespace

std::int32_t VirtualKeyToKeyCode(std::int32_t virtualKey) {
    // These virtual keys have the values of the ASCII digits and capitals, so plain subtraction
    // works: 'C' gives 36 + 2 = 38.
    if (virtualKey >= '0' && virtualKey <= '9')
        return 62 + (virtualKey - '0');
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return 36 + (virtualKey - 'A');
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
        return 72 + (virtualKey - VK_NUMPAD0);
    // Six consecutive virtual keys become 28 to 33: multiply, add, separator, subtract, decimal,
    // divide, the order KeyCodeToCharacter relies on.
    if (virtualKey >= VK_MULTIPLY && virtualKey <= VK_DIVIDE)
        return 28 + (virtualKey - VK_MULTIPLY);
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24)
        return 82 + (virtualKey - VK_F1);
    switch (virtualKey) {
    case VK_LBUTTON: return 1;
    case VK_RBUTTON: return 2;
    case VK_MBUTTON: return 3;
    case VK_BACK: return 10;
    case VK_TAB: return 20;
    case VK_RETURN: return 19;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: return kKeyShift;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: return kKeyControl;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: return kKeyAlt;
    case VK_CAPITAL: return 21;
    case VK_ESCAPE: return 23;
    case VK_SPACE: return 18;
    case VK_PRIOR: return 24;
    case VK_NEXT: return 25;
    case VK_END: return 27;
    case VK_HOME: return 26;
    case VK_LEFT: return 5;
    case VK_UP: return 6;
    case VK_RIGHT: return 4;
    case VK_DOWN: return 7;
    case VK_SNAPSHOT: return 17;
    case VK_INSERT: return 22;
    case VK_DELETE: return 11;
    case VK_LWIN:
    case VK_RWIN: return 8;
    case VK_OEM_COMMA: return 34;
    case VK_OEM_PERIOD: return 35;
    case VK_OEM_3: return 107;
    default: return kNoKey;
    }
}

std::uint8_t KeyCodeToCharacter(std::int32_t code) {
    if (code >= 36 && code <= 61)
        return static_cast<std::uint8_t>('a' + (code - 36));
    if (code >= 62 && code <= 71)
        return static_cast<std::uint8_t>('0' + (code - 62));
    if (code >= 72 && code <= 81)
        return static_cast<std::uint8_t>('0' + (code - 72));
    if (code >= kFirstSymbolCode && code < kFirstSymbolCode + static_cast<std::int32_t>(std::strlen(kSymbols)))
        return static_cast<std::uint8_t>(kSymbols[code - kFirstSymbolCode]);
    switch (code) {
    case 18: return ' ';
    case 19: return '\n';
    case 20: return '\t';
    case 28: return '*';
    case 29: return '+';
    case 30: return ',';
    case 31: return '-';
    case 32: return '.';
    case 33: return '/';
    case 34: return ',';
    case 35: return '.';
    case 106: return '~';
    default: return 0;
    }
}

std::int32_t CharacterToKeyCode(std::int32_t character) {
    if (character >= 'A' && character <= 'Z')
        return 36 + (character - 'A');
    if (character >= 'a' && character <= 'z')
        return 36 + (character - 'a');
    if (character >= '0' && character <= '9')
        return 62 + (character - '0');
    // Both bounds matter. strchr finds the terminator for 0, which would come out as code 131, and
    // it narrows its argument to char, so 0x121 would pass for '!' (0x21).
    if (character > 0 && character < 128)
        if (const char* found = std::strchr(kSymbols, character))
            return kFirstSymbolCode + static_cast<std::int32_t>(found - kSymbols);
    // Comma and full stop take the main keyboard's codes 34 and 35, although the keypad codes 30
    // and 32 give the same characters.
    switch (character) {
    case '*': return 28;
    case '+': return 29;
    case '-': return 31;
    case '/': return 33;
    case ',': return 34;
    case '.': return 35;
    case '~': return 106;
    case '`': return 107;
    default: return kNoKey;
    }
}

} // namespace Velto
