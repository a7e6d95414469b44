/*
 * Converts between zero-terminated UTF-16 and UTF-8 strings and translates errno values into
 * Windows error codes. Both directions go through a code point and put U+FFFD in place of input
 * they cannot decode, so a conversion does not fail but may lose information. The path conversion
 * builds on the plain one and then changes the separators.
 */
#include "platform/win32/native_text.h"

#include <cerrno>

namespace Velto {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Encodes what it is given without checking it; callers must have dealt with surrogates. U+00E9
// takes the second branch and becomes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string NativeFromWide(const WCHAR* text) {
    std::string out;
    if (!text)
        return out;
    for (const WCHAR* p = text; *p; ++p) {
        char32_t unit = *p;
        // Reading p[1] is within bounds even at the last unit: the terminating zero is there, and
        // it fails the range test.
        if (unit >= 0xD800 && unit <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (p[1] - 0xDC00));
            ++p;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string WideFromNative(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t cp = kReplacement;
        if (length == 1) {
            cp = lead;
        } else if (length != 0 && i + length <= text.size()) {
            // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
            // four.
            cp = lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k) {
                auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80) {
                    // Only the bytes before the offending one are consumed, so it is read again as
                    // a lead: E2 41 42 yields U+FFFD, 'A', 'B'.
                    length = k;
                    cp = kReplacement;
                    break;
                }
                cp = (cp << 6) | (next & 0x3F);
            }
            if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                cp = kReplacement;
        } else {
            // For a bad lead byte or a sequence cut off by the end of the text, a single byte is
            // replaced and decoding resumes at the next.
            length = 1;
        }
        i += length;
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string NativePathFromWide(const WCHAR* path) {
    std::string out = NativeFromWide(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

// ENOENT can mean a missing file or a missing folder depending on the call, so the caller picks
// its code. An errno without a case of its own is reported as access denied.
void SetLastErrorFromErrno(int error, DWORD notFoundError) {
    DWORD code;
    switch (error) {
    case 0: code = ERROR_SUCCESS; break;
    case ENOENT: code = notFoundError; break;
    case ENOTDIR: code = ERROR_PATH_NOT_FOUND; break;
    case EEXIST: code = ERROR_ALREADY_EXISTS; break;
    case ENOTEMPTY: code = ERROR_DIR_NOT_EMPTY; break;
    case ENAMETOOLONG: code = ERROR_FILENAME_EXCED_RANGE; break;
    case ENOMEM: code = ERROR_NOT_ENOUGH_MEMORY; break;
    case EINVAL: code = ERROR_INVALID_PARAMETER; break;
    default: code = ERROR_ACCESS_DENIED; break;
    }
    SetLastError(code);
}

} // namespace Velto
