#include "io/xml_sax_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "io/memory_stream_reader.h"
#include "io/stream_reader.h"

namespace Velto {

namespace {

bool IsSpace(char c) { return static_cast<unsigned char>(c) < 0x21; }

bool NameLess(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

// What ends an element name and an attribute name, one table lookup a byte.
// A zero byte is whitespace, so the zero after the buffer stops either scan.
constexpr unsigned char kEndsElementName = 1;
constexpr unsigned char kEndsAttributeName = 2;
constexpr auto kNameEnds = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 0x21; ++c) table[c] = kEndsElementName | kEndsAttributeName;
    table['/'] |= kEndsElementName;
    table['>'] |= kEndsElementName;
    table['='] |= kEndsAttributeName;
    return table;
}();

// The first byte at or after from whose class is in ends; the buffer's
// closing zero bounds the scan.
char* ScanName(char* from, unsigned char ends) {
    while ((kNameEnds[static_cast<unsigned char>(*from)] & ends) == 0) ++from;
    return from;
}

// strcmp's order (unsigned bytes), inline for the short names of attributes.
int CompareNames(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

constexpr std::uint64_t kLowBits = 0x0101010101010101u;
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// The high bit of every byte of the word equal to the pattern's byte. Bytes
// above the lowest match may be marked wrongly, so only the lowest is used.
std::uint64_t MatchBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t difference = word ^ pattern;
    return (difference - kLowBits) & ~difference & kHighBits;
}

std::uint64_t LoadWord(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof(word));
    return word;
}

char* LowestMatch(char* word, std::uint64_t matches) { return word + std::countr_zero(matches) / 8; }

// The first byte equal to a or b in [from, end), or null. Eight bytes are
// looked at a time: names, values and texts are short, and many.
[[gnu::always_inline]] inline char* FindEither(char* from, char* end, char a, char b) {
    char* at = from;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t first = kLowBits * static_cast<unsigned char>(a);
        const std::uint64_t second = kLowBits * static_cast<unsigned char>(b);
        for (; end - at >= 8; at += 8) {
            const std::uint64_t word = LoadWord(at);
            const std::uint64_t matches = MatchBytes(word, first) | (a == b ? 0 : MatchBytes(word, second));
            if (matches != 0) return LowestMatch(at, matches);
        }
    }
    for (; at < end; ++at) {
        if (*at == a || *at == b) return at;
    }
    return nullptr;
}

// The first c in [from, end), or null; a long run is left to memchr.
[[gnu::always_inline]] inline char* Find(char* from, char* end, char c) {
    constexpr std::ptrdiff_t kNear = 64;
    if (end - from <= kNear) return FindEither(from, end, c, c);
    if (char* near = FindEither(from, from + kNear, c, c)) return near;
    return static_cast<char*>(std::memchr(from + kNear, c, static_cast<std::size_t>(end - from - kNear)));
}

// The line feeds in [from, end), a word at a time.
[[gnu::always_inline]] inline std::uint32_t CountLineFeeds(const char* from, const char* end) {
    std::uint32_t count = 0;
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t kLineFeeds = kLowBits * '\n';
    for (; end - from >= 8; from += 8) {
        // Exactly the bytes equal to '\n' get their high bit: no carry crosses a byte. The
        // product sums the bytes' ones into the top byte (a multiply, where a popcount without
        // its instruction is a library call).
        const std::uint64_t difference = LoadWord(from) ^ kLineFeeds;
        const std::uint64_t matches = ~(((difference & kLowSeven) + kLowSeven) | difference | kLowSeven);
        count += static_cast<std::uint32_t>(((matches >> 7) * kLowBits) >> 56);
    }
    for (; from < end; ++from) count += *from == '\n';
    return count;
}

// Encodes a code point as UTF-8; false for surrogates and values beyond U+10FFFF.
bool AppendUtf8(std::uint32_t codePoint, char*& out) {
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return true;
}

// Decodes the reference between '&' and ';' into out; false leaves out unchanged.
bool DecodeReference(std::string_view reference, char*& out) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed) {
        if (reference == entity) {
            *out++ = character;
            return true;
        }
    }
    if (reference.size() < 2 || reference[0] != '#') return false;
    const bool hex = reference[1] == 'x';
    std::string_view digits = reference.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8) return false;
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
    }
    char* cursor = out;
    if (!AppendUtf8(value, cursor)) return false;
    out = cursor;
    return true;
}

// Decodes the standard entities and character references of an attribute
// value in place from its first '&' (a decoded form is never longer than its
// reference) and terminates the result. Anything that is not a known reference
// stays as it is.
void DecodeAttributeValue(char* firstAmpersand, char* end) {
    char* in = firstAmpersand;
    char* out = in;
    while (in < end) {
        if (*in == '&') {
            const std::size_t window = std::min<std::size_t>(static_cast<std::size_t>(end - in), 12);
            const char* semicolon = static_cast<const char*>(std::memchr(in, ';', window));
            if (semicolon && DecodeReference(std::string_view(in + 1, static_cast<std::size_t>(semicolon - in - 1)), out)) {
                in = const_cast<char*>(semicolon) + 1;
                continue;
            }
        }
        *out++ = *in++;
    }
    *out = '\0';
}

} // namespace

void SXMLSaxEvent::Clear() {
    kind = None;
    line = 0;
    name = nullptr;
    text = nullptr;
    attributes.clear();
}

const char* SXMLSaxEvent::FindAttribute(const char* attributeName) const {
    if (!attributeName) return nullptr;
    auto it = std::lower_bound(attributes.begin(), attributes.end(), attributeName,
                               [](const auto& entry, const char* key) { return NameLess(entry.first, key); });
    if (it == attributes.end() || std::strcmp(it->first, attributeName) != 0) return nullptr;
    return it->second;
}

CXMLSaxParser::~CXMLSaxParser() = default;

bool CXMLSaxParser::Load(IStreamReader* stream, std::uint32_t count) {
    buffer_.reset();
    size_ = 0;
    position_ = 0;
    line_ = 1;
    linesCountedTo_ = 0;
    lineFeedsChanged_ = 0;
    errorLine_ = 0;
    name_.clear();
    if (!stream) return false;
    const std::uint32_t size = stream->GetSize();
    const std::uint32_t position = stream->Tell();
    const std::uint32_t remaining = size > position ? size - position : 0;
    if (count == 0) count = remaining;
    // A count beyond the stream's end cannot be read in full; refuse it before allocating.
    if (count == 0 || count > remaining) return false;
    std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(count) + 1]);
    if (stream->Read(buffer.get(), count) != count) return false;
    buffer[count] = '\0';
    buffer_ = std::move(buffer);
    size_ = count;
    const char* streamName = stream->GetName();
    name_ = streamName ? streamName : "";
    return true;
}

bool CXMLSaxParser::Begin(IStreamReader* stream, std::uint32_t count) {
    if (!Load(stream, count)) {
        error_ = true;
        return false;
    }
    error_ = false;
    errorLine_ = 0;
    state_ = BetweenMarkup;
    lastElementName_ = nullptr;
    return true;
}

std::uint32_t CXMLSaxParser::LineOf(const char* at) { return CountLinesTo(at); }

[[gnu::always_inline]] inline std::uint32_t CXMLSaxParser::CountLinesTo(const char* at) {
    const char* const buffer = buffer_.get();
    if (!buffer || at < buffer + linesCountedTo_) return line_;
    if (at > buffer + size_) at = buffer + size_;
    const std::int64_t line = static_cast<std::int64_t>(line_) + CountLineFeeds(buffer + linesCountedTo_, at) + lineFeedsChanged_;
    line_ = static_cast<std::uint32_t>(std::max<std::int64_t>(line, 1));
    linesCountedTo_ = static_cast<std::uint32_t>(at - buffer);
    lineFeedsChanged_ = 0;
    return line_;
}

std::string_view CXMLSaxParser::EndTagAfterText() const {
    char* const buffer = buffer_.get();
    char* const end = buffer + size_;
    char* const tag = buffer + position_;
    if (!buffer || end - tag < 2 || tag[1] != '/') return {};
    char* stop = FindEither(tag + 2, end, '>', '<');
    return std::string_view(tag + 2, static_cast<std::size_t>((stop ? stop : end) - tag - 2));
}

bool CXMLSaxParser::Fail(SXMLSaxEvent& event, const char* at) {
    errorLine_ = CountLinesTo(at);
    error_ = true;
    position_ = size_;
    event.Clear();
    return false;
}

bool CXMLSaxParser::NextEvent(SXMLSaxEvent& event) {
    event.Clear();
    if (!buffer_) return false;
    char* const buffer = buffer_.get();
    char* const end = buffer + size_;

    if (state_ == AfterEmptyElement) {
        event.kind = SXMLSaxEvent::ElementEnd;
        event.name = lastElementName_;
        const char* close = Find(buffer + position_, end, '>');
        position_ = close ? static_cast<std::uint32_t>(close - buffer) + 1 : size_;
        state_ = BetweenMarkup;
        return true;
    }

    if (state_ == InsideElement) {
        char* cursor = buffer + position_;
        while (cursor < end && IsSpace(*cursor)) ++cursor;
        state_ = BetweenMarkup;
        if (cursor < end && *cursor != '<') {
            // The text keeps its leading whitespace and ends the element's content:
            // the '<' after it is cleared, so the markup it began is passed over.
            event.kind = SXMLSaxEvent::Text;
            event.text = buffer + position_;
            char* open = Find(cursor, end, '<');
            if (open) {
                *open = '\0';
                position_ = static_cast<std::uint32_t>(open - buffer);
            } else {
                position_ = size_;
            }
            return true;
        }
        position_ = static_cast<std::uint32_t>(cursor - buffer);
    }
    return NextMarkup(event);
}

bool CXMLSaxParser::NextMarkup(SXMLSaxEvent& event) {
    char* const buffer = buffer_.get();
    char* const end = buffer + size_;
    for (;;) {
        if (position_ >= size_) return false;
        char* const open = Find(buffer + position_, end, '<');
        if (!open) {
            position_ = size_;
            return false;
        }
        char* const after = open + 1;
        const char next = after < end ? *after : '\0';

        if (next == '?') {
            const char* close = Find(after + 1, end, '>');
            if (!close) {
                position_ = size_;
                return false;
            }
            position_ = static_cast<std::uint32_t>(close - buffer) + 1;
            continue;
        }
        if (next == '!') {
            const bool section = after + 1 < end && after[1] == '[';
            const std::string_view whole(buffer, size_);
            const std::size_t from = static_cast<std::size_t>(after - buffer);
            const std::size_t close = section ? whole.find('>', from + 2) : whole.find("-->", from + 1);
            if (close == std::string_view::npos) return Fail(event, open);
            position_ = static_cast<std::uint32_t>(close + (section ? 1 : 3));
            continue;
        }
        if (next == '/') {
            char* close = Find(after + 1, end, '>');
            if (!close) return Fail(event, open);
            *close = '\0';
            event.kind = SXMLSaxEvent::ElementEnd;
            event.name = after + 1;
            position_ = static_cast<std::uint32_t>(close - buffer) + 1;
            return true;
        }

        event.line = CountLinesTo(open);
        char* cursor = ScanName(after, kEndsElementName);
        if (cursor >= end) return Fail(event, open);
        const char terminator = *cursor;
        lineFeedsChanged_ += terminator == '\n';
        *cursor = '\0';
        event.kind = SXMLSaxEvent::ElementStart;
        event.name = after;
        position_ = static_cast<std::uint32_t>(cursor - buffer) + 1;
        if (terminator == '>') {
            state_ = InsideElement;
            return true;
        }
        if (terminator == '/') {
            state_ = AfterEmptyElement;
            lastElementName_ = event.name;
            return true;
        }
        return ReadAttributes(event);
    }
}

bool CXMLSaxParser::ReadAttributes(SXMLSaxEvent& event) {
    char* const buffer = buffer_.get();
    char* const end = buffer + size_;
    char* cursor = buffer + position_;
    auto skipSpace = [end](char*& at) {
        while (at < end && IsSpace(*at)) ++at;
    };
    for (;;) {
        skipSpace(cursor);
        position_ = static_cast<std::uint32_t>(cursor - buffer);
        if (cursor >= end) return Fail(event, cursor);
        const char c = *cursor;
        if (c == '>') {
            ++position_;
            state_ = InsideElement;
            return true;
        }
        if (c == '/') {
            ++position_;
            state_ = AfterEmptyElement;
            lastElementName_ = event.name;
            return true;
        }

        const char* attributeName = cursor;
        cursor = ScanName(cursor, kEndsAttributeName);
        if (cursor >= end) return Fail(event, attributeName);
        const bool sawEquals = *cursor == '=';
        lineFeedsChanged_ += *cursor == '\n';
        *cursor++ = '\0';
        if (!sawEquals) {
            skipSpace(cursor);
            if (cursor >= end || *cursor != '=') return Fail(event, cursor);
            ++cursor;
        }
        skipSpace(cursor);
        if (cursor >= end || (*cursor != '"' && *cursor != '\'')) return Fail(event, cursor);
        const char quote = *cursor++;
        char* value = cursor;
        char* close = FindEither(cursor, end, quote, '&');
        char* ampersand = nullptr;
        if (close && *close == '&') {
            ampersand = close;
            close = Find(close + 1, end, quote);
        }
        // A quote left open: the reader gives up where the value began.
        if (!close) return Fail(event, value - 1);
        *close = '\0';
        if (ampersand) {
            // Decoding moves the value's bytes (and may make a line feed of a reference), so the
            // line feeds the walk will count later there are kept as the text had them.
            const std::uint32_t before = CountLineFeeds(ampersand, close);
            DecodeAttributeValue(ampersand, close);
            lineFeedsChanged_ += static_cast<std::int32_t>(before) - static_cast<std::int32_t>(CountLineFeeds(ampersand, close));
        }
        cursor = close + 1;

        // Kept sorted; a repeated name keeps its first value.
        auto& list = event.attributes;
        std::size_t at = list.size();
        int order = 1;
        while (at > 0 && (order = CompareNames(attributeName, list[at - 1].first)) < 0) --at;
        if (at == 0 || order != 0) {
            list.emplace_back(attributeName, value);
            for (std::size_t slot = list.size() - 1; slot > at; --slot) std::swap(list[slot], list[slot - 1]);
        }
    }
}

std::shared_ptr<CXMLSaxParser> ParseXML(IStreamReader* stream) {
    auto parser = std::make_shared<CXMLSaxParser>();
    if (!parser->Begin(stream, 0)) return nullptr;
    return parser;
}

bool IsWholeXmlDocument(const std::uint8_t* bytes, std::size_t size, const char* topElement) {
    if (bytes == nullptr || size == 0 || size > 0xFFFFFFFFu || topElement == nullptr)
        return false;
    CMemoryStreamReader reader(bytes, static_cast<std::uint32_t>(size));
    CXMLSaxParser parser;
    if (!parser.Begin(&reader, 0))
        return false;
    SXMLSaxEvent event;
    int depth = 0;
    int topElements = 0;
    bool topMatches = false;
    while (parser.NextEvent(event)) {
        if (event.kind == SXMLSaxEvent::ElementStart) {
            if (depth == 0) {
                ++topElements;
                topMatches = event.name != nullptr && std::strcmp(event.name, topElement) == 0;
            }
            ++depth;
        } else if (event.kind == SXMLSaxEvent::ElementEnd || event.kind == SXMLSaxEvent::Text) {
            // The parser passes over the closing tag of an element with text: the text ends it.
            if (--depth < 0)
                return false;
        }
        event.Clear();
    }
    return !parser.HasError() && depth == 0 && topElements == 1 && topMatches;
}

} // namespace Velto
