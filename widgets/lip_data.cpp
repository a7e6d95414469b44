/*
 * Converts lip-sync data between its text and binary forms and the in-memory maps, and packs shape
 * names into 16-bit codes. Both text readers work on trimmed views: the timeline XML first has its
 * character sections unwrapped, then each phoneme name is decoded and packed, while the character
 * text is split by hand into lines and fields. The binary readers and writers mirror one another
 * field by field, so a change of layout must be made on both sides. Binary readers build a local
 * map and move it out at the very end, which is why damaged input leaves the caller's map empty.
 */
#include "widgets/lip_data.h"

#include "io/memory_stream_reader.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "reflection/value.h"

#include <limits>
#include <memory>
#include <vector>

namespace Velto {

namespace {

// A short read at the end of the stream counts as failure, not as a value with missing bytes.
bool ReadExact32(IStreamReader& stream, std::uint32_t& out) { return stream.ReadU32(out) == 4; }

// A leading decimal integer: white space, an optional sign, digits; 0 without digits.
std::int32_t LeadingInteger(const char* text) {
    // A missing attribute arrives here as null and counts as 0.
    if (text == nullptr)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Kept in 64 bits so that one digit too many still fits before the range test: 2147483650 is
    // reached whole, then held at 2147483647. The sign is applied last, so the lowest result is
    // -2147483647.
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Out of range: held at the limit rather than wrapped.
        if (value > std::numeric_limits<std::int32_t>::max()) {
            value = std::numeric_limits<std::int32_t>::max();
            for (; *text >= '0' && *text <= '9'; ++text) {
            }
            break;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

constexpr std::string_view kBlanks = " \t\r\n";

// The result is a view into the caller's characters, so it must not outlive them. Text made only
// of blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// The engine's XML reader skips CDATA sections and keeps references in text as written:
// each section becomes its escaped content before parsing, and the phoneme text is decoded.
std::string UnwrapCData(std::string_view text) {
    constexpr std::string_view kOpen = "<![CDATA[";
    constexpr std::string_view kClose = "]]>";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find(kOpen, at);
        // With no opening mark, close takes the same "not found" value, so one test below covers
        // both a missing opening and a missing end.
        const std::size_t close = open == std::string_view::npos ? open : text.find(kClose, open + kOpen.size());
        if (close == std::string_view::npos) {
            // No complete section is left: the rest is copied as written, including an opening
            // mark that is never closed.
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, open - at));
        // Inside a section the three markup characters are literal, so they are escaped to survive
        // parsing: a section holding a&b comes out as a&amp;b.
        for (const char c : text.substr(open + kOpen.size(), close - open - kOpen.size())) {
            if (c == '&')
                out += "&amp;";
            else if (c == '<')
                out += "&lt;";
            else if (c == '>')
                out += "&gt;";
            else
                out += c;
        }
        at = close + kClose.size();
    }
    return out;
}

std::string DecodeText(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Only an ampersand starts a reference; any other character skips the search and is copied
        // below.
        const std::size_t semicolon = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
        bool decoded = false;
        // The semicolon must lie within ten characters of the ampersand, so a stray ampersand does
        // not swallow the text up to some distant semicolon.
        if (semicolon != std::string_view::npos && semicolon - at <= 10) {
            const std::string_view reference = text.substr(at + 1, semicolon - at - 1);
            for (const auto& [name, character] : kNamed) {
                if (reference == name) {
                    out += character;
                    decoded = true;
                }
            }
            // The size test comes first because the character after '#' is read next to tell
            // hexadecimal from decimal.
            if (!decoded && reference.size() > 1 && reference[0] == '#') {
                const bool hex = reference[1] == 'x';
                std::uint32_t value = 0;
                // A bare "#" or "#x" has no digits and must not pass as the value 0.
                bool digits = reference.size() > (hex ? 2u : 1u);
                for (const char c : reference.substr(hex ? 2 : 1)) {
                    const int digit = c >= '0' && c <= '9'   ? c - '0'
                                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                    : -1;
                    // The value is tested before it is multiplied, so it cannot overflow 32 bits
                    // unnoticed: once it reaches 0x110000 the next digit marks the reference as
                    // bad. "#x41" goes through 4 to 65 and gives 'A', as does "#65".
                    digits = digits && digit >= 0 && value < 0x110000;
                    value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
                }
                // Mouth codes are bytes: only references to ASCII characters are kept.
                if (digits && value > 0 && value < 0x80) {
                    out += static_cast<char>(value);
                    decoded = true;
                }
            }
        }
        // Moving to the semicolon makes the loop step past the whole reference, so its result is
        // not decoded again: &amp;lt; becomes &lt; and stays so. An unknown reference is copied
        // character by character.
        if (decoded)
            at = semicolon;
        else
            out += text[at];
    }
    return out;
}

std::string NameWithoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "v1.2/hero" is returned whole, while
    // "v1.2/hero.txt" gives "v1.2/hero".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

} // namespace

// The first character goes in the low byte and the second in the high byte: "AE" is 0x41 and 0x45,
// giving 0x4541. Further characters are ignored, so names that share their first two get the same
// code, and an empty name gives 0.
MouthCode MouthCodeOf(std::string_view name) {
    const auto byte = [&](std::size_t i) -> MouthCode {
        // The step through unsigned char keeps bytes from 0x80 up from being sign-extended into
        // the other half of the code.
        return i < name.size() ? static_cast<MouthCode>(static_cast<unsigned char>(name[i])) : 0;
    };
    return static_cast<MouthCode>(byte(0) | (byte(1) << 8));
}

// Undoes MouthCodeOf, low byte first: 0x4541 gives "AE" and 0x78 gives "x". Zero bytes add
// nothing, so code 0 gives an empty name.
std::string MouthCodeName(MouthCode code) {
    std::string name;
    if ((code & 0xFF) != 0)
        name += static_cast<char>(code & 0xFF);
    if ((code >> 8) != 0)
        name += static_cast<char>(code >> 8);
    return name;
}

std::string LipTimelineBinaryName(const std::string& key) { return key + ".lipbtex"; }
std::string LipTimelineTextName(const std::string& key) { return key + ".liptext"; }
std::string CharacterBinaryName(const std::string& characterFile) {
    return NameWithoutExtension(characterFile) + ".lipbcha";
}

// Timelines.

bool ReadLipTimelineBinary(IStreamReader& stream, LipTimeline& outTimeline) {
    outTimeline.clear();
    std::uint32_t magic = 0;
    std::uint32_t count = 0;
    if (!ReadExact32(stream, magic) || magic != kLipTimelineMagic || !ReadExact32(stream, count))
        return false;
    // A count the file cannot hold is damage, not a reason to read on.
    if (count > BytesLeft(stream) / 8)
        return false;
    // Filled apart from outTimeline, so a file that breaks off halfway does not hand over the
    // entries read so far.
    LipTimeline timeline;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t time = 0;
        std::uint16_t code = 0;
        std::uint16_t reserved = 0;
        // An entry is eight bytes: time, code and a reserved word that is read only to reach the
        // next entry. The count test above divides by the same eight.
        if (stream.Read32(time) != 4 || stream.ReadU16(code) != 2 || stream.ReadU16(reserved) != 2)
            return false;
        // Entries need not be sorted in the file, since the map orders them; of two with the same
        // time the later one stays.
        timeline[time] = code;
    }
    outTimeline = std::move(timeline);
    return true;
}

bool ReadLipTimelineText(IStreamReader& stream, LipTimeline& outTimeline) {
    outTimeline.clear();
    const std::uint32_t size = stream.GetSize();
    const std::uint32_t at = stream.Tell();
    // Reading goes on from the stream's current position. A position at or past the end gives an
    // empty buffer instead of an unsigned difference that wraps round.
    std::string bytes(at < size ? size - at : 0, '\0');
    // Cut to what was really read, so a short read leaves no zero bytes for the parser.
    if (!bytes.empty())
        bytes.resize(stream.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    const std::string unwrapped = UnwrapCData(bytes);
    CMemoryStreamReader document(unwrapped.data(), static_cast<std::uint32_t>(unwrapped.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&document);
    if (!root || !root->NameIs("lipsync"))
        return false;
    LipTimeline timeline;
    std::int32_t end = 0;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        const std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (!child || !child->NameIs("phn"))
            continue;
        const char* text = child->GetText();
        // Trimmed before decoding and again after it, because a reference such as &#32; can itself
        // turn into a blank.
        const std::string name = DecodeText(Trim(text != nullptr ? std::string_view(text) : std::string_view()));
        // A missing start counts as 0, and a later phoneme with the same start replaces the
        // earlier one.
        timeline[LeadingInteger(child->GetAttribute("msStart"))] = MouthCodeOf(Trim(name));
        // Each phoneme overwrites this, so the end comes from the last one in document order, not
        // from the greatest value.
        end = LeadingInteger(child->GetAttribute("msSEnd"));
    }
    // Closes the line: phonemes 0 to 120 and 120 to 300 give the keys 0, 120 and 300, the last
    // being the closed mouth. It replaces a shape already at that time, and without phonemes it is
    // the only entry, at 0.
    timeline[end] = kClosedMouth;
    outTimeline = std::move(timeline);
    return true;
}

bool WriteLipTimelineBinary(const LipTimeline& timeline, IStreamWriter& stream) {
    if (timeline.empty())
        return false;
    stream.Write32(kLipTimelineMagic);
    stream.Write32(static_cast<std::uint32_t>(timeline.size()));
    // The map hands the entries over in ascending time.
    for (const auto& [time, code] : timeline) {
        stream.Write32(time);
        stream.Write16(code);
        // The cast picks a 16-bit write, which keeps the entry at the eight bytes the reader
        // expects.
        stream.Write16(static_cast<std::uint16_t>(0));
    }
    return true;
}

// Character files.

bool ReadCharacterText(std::string_view text, MouthBitmaps& outBitmaps) {
    outBitmaps.clear();
    text = Trim(text);
    std::vector<std::string_view> lines;
    // The "less or equal" lets empty text yield one empty line, which then fails the header test.
    // Carriage returns are trimmed off each line.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        lines.push_back(Trim(text.substr(start, stop - start)));
        start = stop + 1;
    }
    // The mark may stand anywhere in the first line, so characters in front of it, such as a byte
    // order mark, do no harm.
    if (lines.empty() || lines.front().find("#bitmaps") == std::string_view::npos)
        return false;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        // Each single space separates, so two in a row produce an empty field and change the
        // count. Tabs between fields do not separate.
        for (std::size_t start = 0; start <= line.size();) {
            const std::size_t space = line.find(' ', start);
            const std::size_t stop = space == std::string_view::npos ? line.size() : space;
            fields.push_back(Trim(line.substr(start, stop - start)));
            start = stop + 1;
        }
        // Lines with another number of fields are passed over without failing the whole file.
        if (fields.size() != 4)
            continue;
        // Only the first and third fields are used: "AE 1 ae.png 0" maps 0x4541 to "ae.png". A
        // repeated code takes the later bitmap.
        outBitmaps[MouthCodeOf(fields[0])] = std::string(fields[2]);
    }
    return true;
}

bool ReadCharacterBinary(IStreamReader& stream, MouthBitmaps& outBitmaps) {
    outBitmaps.clear();
    std::uint32_t magic = 0;
    std::uint32_t stringCount = 0;
    std::uint32_t entryCount = 0;
    if (!ReadExact32(stream, magic) || magic != kLipCharacterMagic || !ReadExact32(stream, stringCount) ||
        !ReadExact32(stream, entryCount))
        return false;
    // Every string takes at least its length word, every entry four bytes.
    if (stringCount > BytesLeft(stream) / 4 || entryCount > BytesLeft(stream) / 4)
        return false;
    std::vector<std::string> strings;
    strings.reserve(stringCount);
    for (std::uint32_t i = 0; i < stringCount; ++i) {
        std::uint32_t length = 0;
        // The length is checked against the remaining bytes before the string is allocated, so a
        // damaged length cannot ask for up to four gigabytes.
        if (!ReadExact32(stream, length) || length > BytesLeft(stream))
            return false;
        std::string value(length, '\0');
        if (length > 0 && stream.Read(value.data(), length) != length)
            return false;
        strings.push_back(std::move(value));
    }
    // The strings have used up part of the stream since the first test, so the entries are
    // measured against what is left now.
    if (entryCount > BytesLeft(stream) / 4)
        return false;
    MouthBitmaps bitmaps;
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        std::uint16_t code = 0;
        std::uint16_t index = 0;
        // An index past the table rejects the whole file, since it would read outside the strings.
        if (stream.ReadU16(code) != 2 || stream.ReadU16(index) != 2 || index >= strings.size())
            return false;
        bitmaps[code] = strings[index];
    }
    outBitmaps = std::move(bitmaps);
    return true;
}

bool WriteCharacterBinary(const MouthBitmaps& bitmaps, IStreamWriter& stream) {
    std::vector<std::string> strings;
    std::vector<std::pair<MouthCode, std::uint16_t>> entries;
    // Each distinct bitmap name is stored once, in order of first use, and entries refer to it by
    // position. With A and B on "open.png" and x on "shut.png" there are two strings and the
    // entries (A,0), (B,0), (x,1).
    for (const auto& [code, bitmap] : bitmaps) {
        std::size_t index = 0;
        while (index < strings.size() && strings[index] != bitmap)
            ++index;
        if (index == strings.size())
            strings.push_back(bitmap);
        // Indices are 16 bits wide: a character with more distinct bitmaps cannot be stored.
        if (index > 0xFFFF)
            return false;
        entries.emplace_back(code, static_cast<std::uint16_t>(index));
    }
    // Writing begins only after every index is known to fit, so a refusal above puts nothing into
    // the stream. The order of header, strings and entries is the one ReadCharacterBinary expects.
    stream.Write32(kLipCharacterMagic);
    stream.Write32(static_cast<std::uint32_t>(strings.size()));
    stream.Write32(static_cast<std::uint32_t>(entries.size()));
    for (const std::string& value : strings) {
        // The length is in bytes and no terminator follows the characters.
        stream.Write32(static_cast<std::uint32_t>(value.size()));
        stream.Write(value.data(), static_cast<std::uint32_t>(value.size()));
    }
    for (const auto& [code, index] : entries) {
        stream.Write16(code);
        stream.Write16(index);
    }
    return true;
}

} // namespace Velto
