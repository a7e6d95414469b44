#pragma once
// Line breaking of label texts: the break opportunities of the current language's rules
// (libunibreak) and the widths of the font's glyph advances, without kerning. Lines are
// cut by code point; a break character (a space, a hyphen) stays at the end of the line
// it ends, and a line feed that ends a line is dropped.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxFont;

// The break class after each byte, in libunibreak's values (the entry at a character's
// last byte describes the opportunity after it); language may be empty.
inline constexpr char kBreakMandatory = 0;
inline constexpr char kBreakAllowed = 1;
void ComputeLineBreaks(const std::string& text, const std::string& language, std::vector<char>& outBreaks);

// Lines no wider than width where the text allows it: a word wider than the width runs
// on, and a line never ends after its first character for want of width. A text ending
// in a line feed ends with one empty line. No font or an empty text gives no lines.
void WrapTextLines(const std::string& text, float width, const std::shared_ptr<IGfxFont>& font,
                   std::vector<std::string>& lines);
// The same with the language given instead of the engine's current one.
void WrapTextLines(const std::string& text, float width, IGfxFont& font, const std::string& language,
                   std::vector<std::string>& lines);
// Splits at mandatory breaks only; a trailing line feed adds no empty line.
void SplitTextLines(const std::string& text, std::vector<std::string>& lines);

} // namespace Velto
