/*
 * Formats, compares, trims, splits, joins and escapes strings byte by byte. The printf-style
 * functions meet in FormatStringV, the case-blind comparisons in CompareNoCase, and SplitString
 * peels its pieces off with SplitFirst. Functions that take a non-const reference change the
 * caller's object, while the others return a new string. Case changes touch ASCII letters only, so
 * the bytes of UTF-8 text above 0x7F stay as they are.
 */
#include "core/string_utils.h"

#include <cstring>

#include "platform/win32/crt_locale.h"

namespace Velto {
namespace {

constexpr std::size_t kFirstFormatBuffer = 1024;

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool IsUrlReserved(unsigned char c) {
    // strchr also finds the terminator, so without the first test a zero byte would count as
    // reserved.
    return c != '\0' && std::strchr("$&+,/:;=?@ <>\"'#%{}|\\^~[]`", c) != nullptr;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

} // namespace

std::string FormatStringV(const char* format, std::va_list args) {
    char buffer[kFirstFormatBuffer];
    std::va_list retry;
    // The first formatting uses args up, so a second pass needs its own copy, and both ways out
    // must end it.
    va_copy(retry, args);
    int length = FormatCLocaleV(buffer, sizeof(buffer), format, args);
    std::string result;
    if (length < 0) {
        va_end(retry);
        return result;
    }
    // length leaves out the terminator: 1023 characters fit the 1024-byte buffer, 1024 take the
    // second pass.
    if (static_cast<std::size_t>(length) < sizeof(buffer)) {
        result.assign(buffer, static_cast<std::size_t>(length));
    } else {
        // The extra byte is room for the terminator; the last resize cuts it off again.
        result.resize(static_cast<std::size_t>(length) + 1);
        FormatCLocaleV(result.data(), result.size(), format, retry);
        result.resize(static_cast<std::size_t>(length));
    }
    va_end(retry);
    return result;
}

std::string FormatString(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

std::string FormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

void FormatInto(std::string& target, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // The text is complete before target is assigned, so an argument may point into target's own
    // characters.
    target = FormatStringV(format, args);
    va_end(args);
}

// Negative, zero or positive by the first folded bytes that differ: "abc" against "ABD" gives -1.
// Bytes compare as unsigned, so those above 0x7F come after ASCII. Neither pointer may be null.
int CompareNoCase(const char* a, const char* b) {
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    for (;; ++left, ++right) {
        int difference = FoldAscii(*left) - FoldAscii(*right);
        if (difference != 0 || *left == 0)
            return difference;
    }
}

bool StrEqualNoCase(const char* a, const char* b) {
    return CompareNoCase(a, b) == 0;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    // Going through c_str means a zero byte inside either string ends the comparison there.
    return CompareNoCase(a.c_str(), b.c_str()) == 0;
}

void ToLowerAscii(std::string& text) {
    for (char& c : text) {
        // Text after an embedded zero byte keeps its case.
        if (c == '\0')
            break;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
}

std::string LoweredAscii(std::string text) {
    ToLowerAscii(text);
    return text;
}

std::string EscapedForQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Each input character is handled once, so a backslash added before a quote is not escaped
        // again. Control characters without a case here pass unchanged.
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Quoted(std::string_view text) { return "\"" + EscapedForQuotes(text) + "\""; }

// A null pointer is quoted as empty text, giving just the two quotes.
std::string Quoted(const char* text) { return Quoted(std::string_view(text != nullptr ? text : "")); }

void ToUpperAscii(std::string& text) {
    for (char& c : text) {
        if (c == '\0')
            break;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
}

std::string TrimLeft(const std::string& text, const char* characters) {
    std::size_t first = text.find_first_not_of(characters);
    // npos means that nothing but the given characters was found, so the whole text is trimmed
    // away.
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text, const char* characters) {
    std::size_t last = text.find_last_not_of(characters);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string TrimString(const std::string& text, const char* characters) {
    return TrimLeft(TrimRight(text, characters), characters);
}

bool IsBlankOrCommentLine(const std::string& line) {
    // The semicolon marks a comment only as the very first character. An empty line counts as
    // blank, since the search finds nothing in it.
    return (!line.empty() && line[0] == ';') || line.find_first_not_of(kTrimBlanks) == std::string::npos;
}

std::string SplitFirst(std::string& text, const char* separators, bool trim) {
    std::size_t at = text.find_first_of(separators);
    std::string piece = text.substr(0, at);
    // The separator goes with the piece: "a,b" gives "a" and leaves "b". Without a separator the
    // piece is the whole text and text ends up empty; npos needs its own case because npos + 1
    // wraps to 0 and would erase nothing.
    text.erase(0, at == std::string::npos ? std::string::npos : at + 1);
    if (trim) {
        piece = TrimString(piece);
        text = TrimString(text);
    }
    return piece;
}

void SplitString(const std::string& text, std::vector<std::string>& list, const char* separators,
                 bool trim) {
    // Copied before list is cleared, so text may be an element of list.
    std::string rest = trim ? TrimString(text) : text;
    list.clear();
    if (rest.empty())
        return;
    while (!rest.empty() && rest.find_first_of(separators) != std::string::npos)
        list.push_back(SplitFirst(rest, separators, trim));
    // What follows the last separator is added even when empty: "a," gives "a" and "", and "a,,b"
    // gives "a", "" and "b".
    list.push_back(rest);
}

// Adds to the end of list without clearing it, unlike SplitString. Empty text adds nothing, but a
// separator at the end adds an empty piece.
void SplitByChar(std::vector<std::string>& list, char separator, const std::string& text) {
    if (text.empty())
        return;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void JoinStrings(std::string& target, const std::vector<std::string>& list, const char* separator,
                 bool trim) {
    // Cleared before list is read, so target must not be one of its elements.
    target.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        target += trim ? TrimString(list[i]) : list[i];
        // The separator goes between pieces only; a null one joins them directly.
        if (i + 1 < list.size() && separator)
            target += separator;
    }
}

void UnescapeText(std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Taking both characters of a pair together keeps an escaped backslash from joining the
        // next letter: two backslashes and an n become one backslash and an n, not a line break.
        // Other pairs and a lone backslash at the end stay as they are, so only two of the five
        // escapes EscapedForQuotes writes are undone.
        if (text[i] == '\\' && i + 1 < text.size()) {
            if (text[i + 1] == '\\') {
                result += '\\';
                ++i;
                continue;
            }
            if (text[i + 1] == 'n') {
                result += '\n';
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    text = std::move(result);
}

void ReplaceAll(std::string& text, const std::string& search, const std::string& replacement) {
    // An empty search string matches at every position, so the loop below would never end.
    if (search.empty())
        return;
    std::size_t position = 0;
    while ((position = text.find(search, position)) != std::string::npos) {
        text.replace(position, search.size(), replacement);
        // Steps over the inserted text, so replacing "a" with "aa" doubles each one and still
        // ends.
        position += replacement.size();
    }
}

std::string HtmlEscape(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // One pass over the input, so the ampersands of the entities written here are not escaped
        // again.
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string UrlEncode(const char* text) {
    return text ? UrlEncode(text, std::strlen(text)) : std::string();
}

std::string UrlEncode(const char* bytes, std::size_t length) {
    std::string result;
    result.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Unsigned, so bytes from 0x80 up give a shift result of 0 to 15 below and not a negative
        // index.
        auto c = static_cast<unsigned char>(bytes[i]);
        // Space is in the reserved set and becomes %20. Bytes below 0x20 or above 0x7F are escaped
        // one by one, so a two-byte UTF-8 character gives two escapes.
        if (c >= 0x20 && c <= 0x7F && !IsUrlReserved(c)) {
            result += static_cast<char>(c);
        } else {
            result += '%';
            result += kHexDigits[c >> 4];
            result += kHexDigits[c & 0x0F];
        }
    }
    return result;
}

std::string BytesToHex(const std::string& bytes) {
    return BytesToHex(bytes.data(), bytes.size());
}

std::string BytesToHex(const void* bytes, std::size_t length) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::string result;
    result.reserve(length * 2);
    for (std::size_t i = 0; i < length; ++i) {
        // High half first, so 0x3F gives "3F" and the result is exactly twice as long as the
        // input.
        result += kHexDigits[data[i] >> 4];
        result += kHexDigits[data[i] & 0x0F];
    }
    return result;
}

} // namespace Velto
