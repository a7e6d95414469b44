#pragma once
// Formatting, case-insensitive comparison, trimming, splitting, joining, escapes
// and encodings of engine strings (UTF-8 bytes).
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Velto {

// Blanks, tabs, CR and LF: what the trim flags of the splitters remove.
inline constexpr const char* kTrimBlanks = " \t\r\n";

// printf conventions in the "C" locale; the result is the whole text, however long.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, std::va_list args) __attribute__((format(printf, 1, 0)));
// The text replaces target's content.
void FormatInto(std::string& target, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Byte by byte with only 'A'-'Z' folded (bytes taken unsigned), up to the first unequal
// pair or the end of a; the difference of the folded bytes, 0 when equal.
int CompareNoCase(const char* a, const char* b);
bool StrEqualNoCase(const char* a, const char* b);
bool EqualsNoCase(const std::string& a, const std::string& b);
// In place, ASCII letters only, up to the first zero byte; UTF-8 sequences are left alone.
void ToLowerAscii(std::string& text);
void ToUpperAscii(std::string& text);
// A copy with ToLowerAscii applied.
std::string LoweredAscii(std::string text);
// The text as it stands between the double quotes of a message: a quote or a backslash with a
// backslash before it, line breaks and tabs as backslash n, r and t, so the message reads back whole.
std::string EscapedForQuotes(std::string_view text);
// The one way a message quotes a name, text or value: EscapedForQuotes between double quotes,
// so no text of the data breaks its line or its quotes. A null text is quoted empty.
std::string Quoted(std::string_view text);
std::string Quoted(const char* text);

std::string TrimLeft(const std::string& text, const char* characters = kTrimBlanks);
std::string TrimRight(const std::string& text, const char* characters = kTrimBlanks);
std::string TrimString(const std::string& text, const char* characters = kTrimBlanks);

// The part before the first character of separators; that part and the separator leave
// text (all of it when there is none). With trim, both the part and text are trimmed.
std::string SplitFirst(std::string& text, const char* separators, bool trim);
// Replaces list with the pieces between separators. Empty text gives no pieces; a
// trailing separator gives an empty last piece.
void SplitString(const std::string& text, std::vector<std::string>& list, const char* separators,
                 bool trim);
// Appends the pieces between occurrences of separator; empty text appends nothing.
void SplitByChar(std::vector<std::string>& list, char separator, const std::string& text);
// Empty once blanks, tabs, CR and LF are trimmed, or ';' as the very first character: what
// the layout readers skip.
bool IsBlankOrCommentLine(const std::string& line);
// separator may be null for none.
void JoinStrings(std::string& target, const std::vector<std::string>& list, const char* separator,
                 bool trim);

// In place: "\\\\" becomes one backslash, "\\n" a newline; other pairs stay.
void UnescapeText(std::string& text);
// Left to right without overlap; replaced text is not searched again. An empty search does nothing.
void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement);

// '&', '<', '>' and '"' as their HTML entities, for values put into reports.
std::string HtmlEscape(const std::string& text);

// Percent-encodes control bytes, bytes 0x80 and above and the 26 reserved characters
// $&+,/:;=?@ <>"'#%{}|\^~[]` with upper-case hexadecimal digits.
std::string UrlEncode(const char* text);
std::string UrlEncode(const char* bytes, std::size_t length);
// Two upper-case hexadecimal digits per byte.
std::string BytesToHex(const std::string& bytes);
std::string BytesToHex(const void* bytes, std::size_t length);

} // namespace Velto
