/*
 * Walks UTF-8 by the lead byte alone and converts it to and from UTF-16. Decoding, counting and
 * advancing take their step from the same length rule, so an index found by one function means the
 * same place in another. Inserting and cutting first turn a code point index into a byte position.
 * Case mapping decodes, maps and encodes again, one code point at a time.
 */
#include "core/utf8.h"

#include "platform/win32/crt_locale.h"

namespace Velto {
namespace {

// Bytes of the sequence a lead byte starts; 1 for bytes that start none.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Strips the length marker from the lead byte and leaves the top bits of the code point: 0xE2 with
// length 3 gives 2. A byte that starts no sequence keeps its whole value.
std::uint32_t LeadPayload(unsigned char lead, std::size_t length) {
    switch (length) {
    case 2: return lead & 0x1Fu;
    case 3: return lead & 0x0Fu;
    case 4: return lead & 0x07u;
    default: return lead;
    }
}

// Encodes into out, returns the byte count (1 to 4).
std::size_t Encode(std::uint32_t cp, char* out) {
    // out must have room for four bytes. Surrogates are not refused: 0xD800 becomes ED A0 80,
    // which is how a lone unit gets through WideToUtf8.
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp <= 0xFFFF) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    // Three, six, six and six bits make 21, enough for 0x1FFFFF, the largest value a four-byte
    // sequence decodes to.
    out[0] = static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

template <class Map>
std::string MapCase(const char* begin, const char* end, Map map) {
    std::string result;
    result.reserve(static_cast<std::size_t>(end - begin));
    const char* cursor = begin;
    while (cursor < end) {
        std::uint32_t cp = Utf8DecodeNext(cursor, end);
        // Surrogate values and code points beyond 16 bits skip the map and are encoded again
        // unchanged.
        if (cp <= 0xFFFF && !IsHighSurrogate(cp) && !IsLowSurrogate(cp))
            cp = map(cp);
        Utf8AppendCodePoint(result, cp);
    }
    return result;
}

} // namespace

std::uint32_t Utf8DecodeNext(const char*& cursor, const char* end) {
    // An exhausted range answers 0, but so does a zero byte inside the text, so callers loop on
    // the cursor and not on the result.
    if (cursor >= end)
        return 0;
    auto lead = static_cast<unsigned char>(*cursor);
    std::size_t length = SequenceLength(lead);
    // Compares the bytes left instead of forming cursor + length, which could point beyond the
    // buffer.
    if (static_cast<std::size_t>(end - cursor) < length) {
        cursor = end;
        return lead;
    }
    std::uint32_t cp = LeadPayload(lead, length);
    // Each further byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    for (std::size_t i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(cursor[i]) & 0x3Fu);
    cursor += length;
    return cp;
}

std::uint32_t Utf8DecodeNext(const char*& cursor) {
    auto lead = static_cast<unsigned char>(*cursor);
    if (lead == 0)
        return 0;
    std::size_t length = SequenceLength(lead);
    std::uint32_t cp = LeadPayload(lead, length);
    for (std::size_t i = 1; i < length; ++i) {
        // Each byte is tested before it is used, since no end is known. On a cut-off sequence the
        // cursor stops on the terminator, so the next call answers 0.
        if (cursor[i] == '\0') {
            cursor += i;
            return lead;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(cursor[i]) & 0x3Fu);
    }
    cursor += length;
    return cp;
}

std::size_t Utf8CountCodePoints(const char* begin, const char* end) {
    std::size_t count = 0;
    for (const char* cursor = begin; cursor < end; ++count) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(*cursor));
        cursor = static_cast<std::size_t>(end - cursor) < length ? end : cursor + length;
    }
    return count;
}

std::size_t Utf8Length(const std::string& text) {
    return Utf8CountCodePoints(text.data(), text.data() + text.size());
}

// Must step exactly as Utf8DecodeNext and Utf8CountCodePoints do, or indices and positions drift
// apart on malformed text.
const char* Utf8Advance(const char* cursor, const char* end, std::size_t count) {
    for (; count > 0 && cursor < end; --count) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(*cursor));
        cursor = static_cast<std::size_t>(end - cursor) < length ? end : cursor + length;
    }
    return cursor;
}

std::string Utf8Substring(const std::string& text, std::size_t first, std::size_t count) {
    const char* end = text.data() + text.size();
    const char* from = Utf8Advance(text.data(), end, first);
    if (from == end)
        return std::string();
    const char* to = Utf8Advance(from, end, count);
    return std::string(from, to);
}

void Utf8AppendCodePoint(std::string& text, std::uint32_t codePoint) {
    char bytes[4];
    // Encode fills bytes while the arguments are evaluated, so they are ready when append reads
    // them.
    text.append(bytes, Encode(codePoint, bytes));
}

void Utf8EncodeAt(std::string& text, std::size_t bytePosition, std::uint32_t codePoint) {
    char bytes[4];
    std::size_t length = Encode(codePoint, bytes);
    // The clamp matters because std::string::insert throws for a position beyond the size.
    text.insert(bytePosition < text.size() ? bytePosition : text.size(), bytes, length);
}

void Utf8InsertCodePoint(std::string& text, std::size_t index, std::uint32_t codePoint) {
    const char* at = Utf8Advance(text.data(), text.data() + text.size(), index);
    Utf8EncodeAt(text, static_cast<std::size_t>(at - text.data()), codePoint);
}

std::u16string Utf8ToWide(const std::string& text) {
    std::u16string result;
    // Enough in every case: sequences of one to three bytes give one unit, those of four bytes at
    // most two.
    result.reserve(text.size());
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    while (cursor < end) {
        std::uint32_t cp = Utf8DecodeNext(cursor, end);
        if (cp <= 0xFFFF) {
            result.push_back(static_cast<char16_t>(cp));
        } else if (cp <= 0x10FFFF) {
            // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and whose lower ten give
            // 0xDE00.
            cp -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            // Four-byte sequences can decode to values above U+10FFFF, which no surrogate pair can
            // express.
            result.push_back(u'\uFFFD');
        }
    }
    return result;
}

std::string WideToUtf8(const std::u16string& text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t unit = text[i];
        // Only a high unit directly followed by a low one is joined, and the low one is consumed
        // here; any other surrogate is encoded alone.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            std::uint32_t low = text[++i];
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8AppendCodePoint(result, unit);
    }
    return result;
}

std::string Utf8ToLower(const std::string& text) {
    return MapCase(text.data(), text.data() + text.size(), ToLowerWide);
}

std::string Utf8ToLower(const char* text) {
    return Utf8ToLower(std::string(text ? text : ""));
}

std::string Utf8ToUpper(const std::string& text) {
    return MapCase(text.data(), text.data() + text.size(), ToUpperWide);
}

std::string Utf8ToUpper(const char* text) {
    return Utf8ToUpper(std::string(text ? text : ""));
}

} // namespace Velto
