/*
 * Converts dictionaries between workbook XML and a map of keys to texts, and passes single edits
 * on to a locale system that the editor holds only weakly. On reading, ReadDictionary checks the
 * raw bytes, rewinds the stream and hands it to ReadWorkbook, which finds the table and lets
 * ReadTable and ReadCell walk its rows. These helpers share one forward-moving SAX reader, so each
 * relies on the position the previous one left. Keys and texts are decoded by different rules,
 * while writing escapes both the same way and builds the whole node tree before any output. The
 * editor keeps no texts of its own, so calls after the locale system is gone fall back to empty or
 * neutral answers.
 */
#include "io/locale_editor.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include "core/data_source.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "io/data_file_source.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node_ex.h"
#include "io/xml_sax_parser.h"
#include "io/xml_sax_reader.h"

namespace Velto {

namespace {

using Event = SXMLSaxEvent;

// Writes that land outside the file system's search folders.
constexpr int kUnmappedWrite = 8;

// Zero and negative values are refused, so the -1 of the digit parsers can be passed in here
// without a separate test.
bool IsCodePoint(long long value) { return value > 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF); }

// Only hexadecimal digits, at least one; -1 otherwise or beyond the code point range.
long long ParseHexDigits(std::string_view digits) {
    if (digits.empty()) return -1;
    long long value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return -1;
        value = value * 16 + digit;
        // Testing after each digit keeps value small enough that the next multiplication can't
        // overflow, however long the input: "110000" reaches 0x11000 after five digits and is
        // refused at the sixth.
        if (value > 0x10FFFF) return -1;
    }
    return value;
}

// Only decimal digits, at least one; -1 otherwise or beyond the code point range.
long long ParseDecimalDigits(std::string_view digits) {
    if (digits.empty()) return -1;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > 0x10FFFF) return -1;
    }
    return value;
}

// The leading decimal number as atoi reads it (blanks, a sign, digits); 0 without one and
// -1 beyond the code point range.
long long ParseLeadingDecimal(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    // The sign is consumed whether it is plus or minus; only a minus sets the flag.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // The limit applies to the digits before the sign, so a large negative number also ends as
        // -1. Trailing characters merely stop the loop: "65abc" gives 65.
        if (value > 0x10FFFF) return -1;
    }
    return negative ? -value : value;
}

// The code point of the text between "&#" and ';'; not a valid one (surrogates, 0 and values
// beyond U+10FFFF included) gives -1.
long long NumericReference(std::string_view text) {
    long long value;
    // The conditions do the parsing, which is why two branches are empty: value is already set
    // when they are entered. "x41" and "0x41" both give 65. When the hexadecimal digits are bad,
    // the decimal reading takes over, finds 0 in "xZZ" or "0xZZ", and the final check turns that
    // into -1.
    if (!text.empty() && (text[0] == 'x' || text[0] == 'X') && (value = ParseHexDigits(text.substr(1))) >= 0) {
    } else if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
               (value = ParseHexDigits(text.substr(2))) >= 0) {
    } else {
        value = ParseLeadingDecimal(text);
    }
    return IsCodePoint(value) ? value : -1;
}

// Keys are written escaped so the document stays well-formed; reading them back undoes
// only the standard XML forms, so a key stored with a bare '&' keeps it.
std::string DecodeStandardEntities(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // A semicolon is looked for only from an '&'; other characters get npos and go straight to
        // the copy at the end of the loop.
        const std::size_t semicolon = text[at] == '&' ? text.find(';', at + 1) : std::string::npos;
        if (semicolon != std::string::npos) {
            const std::string_view name(text.data() + at + 1, semicolon - at - 1);
            bool decoded = false;
            for (const auto& [entity, character] : kNamed) {
                if (name == entity) {
                    out += character;
                    decoded = true;
                    break;
                }
            }
            // The size test guards name[1]. A bare "#x" leaves no digits, which the parser answers
            // with -1, so the reference stays as written.
            if (!decoded && name.size() > 1 && name[0] == '#') {
                const long long codePoint =
                    name[1] == 'x' ? ParseHexDigits(name.substr(2)) : ParseDecimalDigits(name.substr(1));
                if (IsCodePoint(codePoint)) {
                    Utf8AppendCodePoint(out, static_cast<std::uint32_t>(codePoint));
                    decoded = true;
                }
            }
            if (decoded) {
                // Decoding goes on behind the semicolon, so output is never decoded again:
                // "&amp;lt;" becomes "&lt;" and not "<".
                at = semicolon + 1;
                continue;
            }
        }
        // Only one character is copied after a failed match, so a later entity is still found: in
        // "a & b &lt;" the first '&' is kept and the end becomes '<'.
        out += text[at++];
    }
    return out;
}

// A "Cell" whose first child is a "Data" holding text or nothing.
bool ReadCell(SXMLSaxReader& reader, std::string& outContent) {
    if (!reader.Is(Event::ElementStart, "Cell", true) || !reader.Is(Event::ElementStart, "Data", true)) return false;
    // The event is tested without being consumed, because its text must be copied before Next
    // moves the reader on.
    if (reader.Is(Event::Text, nullptr, false)) {
        outContent = reader.event.text;
        // The text took the Data end tag with it.
        reader.Next();
    } else if (reader.Is(Event::ElementEnd, "Data", true)) {
        outContent.clear();
    } else {
        return false;
    }
    return reader.Is(Event::ElementEnd, "Cell", true);
}

// A key given in two rows: the first row's meaning is kept.
struct SRepeatedKey {
    std::string key;
    std::uint32_t firstLine = 0;
    std::uint32_t line = 0;
};

// The offset of the first byte that breaks UTF-8 (a stray continuation, a sequence cut short or
// too long, a surrogate or a code point past U+10FFFF), or npos.
std::size_t FirstNonUtf8Byte(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The high bits of the lead byte give the sequence length; 0 marks a byte that can't start
        // a sequence.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // 0xC0 and 0xC1 could only encode values below 0x80 in two bytes, an overlong form. The
        // size test comes before the continuation bytes are read, so a sequence cut off at the end
        // is reported at its lead byte.
        if (length == 0 || (length == 2 && lead < 0xC2) || at + length > bytes.size())
            return at;
        // The mask drops the length bits, leaving 5, 4 or 3 payload bits for lengths 2, 3 and 4.
        // For 0xC3 0xA9 this gives 3, and the loop then makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte = static_cast<unsigned char>(bytes[at + next]);
            if ((byte & 0xC0) != 0x80)
                return at;
            point = (point << 6) | (byte & 0x3F);
        }
        // Overlong forms of three and four bytes show only in the finished value, so they are
        // tested here together with surrogates and the upper limit.
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return at;
        at += length;
    }
    return std::string_view::npos;
}

// Expects the reader inside the table and outTexts emptied by the caller. False means the
// structure broke off, and rows gathered until then stay in outTexts.
bool ReadTable(SXMLSaxReader& reader, LocaleTextMap& outTexts, std::vector<SRepeatedKey>& outRepeated) {
    // Column elements and no rows (or nothing at all): an empty table, as the writer makes
    // for no texts.
    while (!reader.Is(Event::ElementStart, "Row", false)) {
        if (reader.ended) return false;
        if (reader.Is(Event::ElementEnd, "Table", true)) return true;
        if (!reader.SkipElement()) return false;
    }
    // Holds the line where each decoded key first appeared, so "a&amp;b" and "a&b" count as the
    // same key.
    std::map<std::string, std::uint32_t> lines;
    for (;;) {
        // Other elements between rows are passed over; the last row must end the table.
        if (!reader.Find(Event::ElementStart, "Row", false)) return false;
        // The line is taken while the reader still stands on the Row start; Next would replace the
        // event.
        const std::uint32_t line = reader.event.line;
        reader.Next();
        std::string key;
        std::string value;
        // A row without two readable cells, such as an empty or heading row with one cell, adds
        // nothing and isn't an error. The search for the Row end below brings the reader back in
        // step, and also skips any further cells.
        if (ReadCell(reader, key) && ReadCell(reader, value)) {
            std::string decoded = DecodeStandardEntities(key);
            // try_emplace leaves an existing entry alone, so a third occurrence is still reported
            // against the first line.
            if (const auto [first, added] = lines.try_emplace(decoded, line); !added)
                outRepeated.push_back({decoded, first->second, line});
            // emplace doesn't replace an existing key, which is what makes the first row win. The
            // key is moved only here, after the repeated-key record has taken its copy.
            outTexts.emplace(std::move(decoded), DecodeTextEntities(value));
        }
        if (!reader.Find(Event::ElementEnd, "Row", true)) return false;
        if (reader.Is(Event::ElementEnd, "Table", true)) return true;
    }
}

} // namespace

// Works in one pass over the text, so characters it produces are not decoded again. Names match by
// prefix, and numeric references need a semicolon and a valid code point.
std::string DecodeTextEntities(const std::string& value) {
    struct Named {
        std::string_view name;
        std::string_view text;
    };
    // Tested in this order; the character after the name (normally ';') goes unchecked.
    static constexpr Named kNamed[] = {{"quot", "\""}, {"apos", "'"}, {"amp", "&"}, {"lt", "<"},
                                       {"gt", ">"},    {"nbsp", " "}, {"cr", "\\n"}};
    std::string out;
    out.reserve(value.size());
    const std::string_view whole(value);
    for (std::size_t at = 0; at < whole.size();) {
        if (whole[at] != '&') {
            out += whole[at++];
            continue;
        }
        const std::string_view rest = whole.substr(at + 1);
        bool matched = false;
        for (const Named& named : kNamed) {
            if (rest.substr(0, named.name.size()) == named.name) {
                out += named.text;
                // The step covers the '&', the name and one more character: for "&lt;" that is 2 +
                // 2 = 4. The minimum keeps the position within the text when it ends right after
                // the name, as in "&lt".
                at = std::min(whole.size(), at + named.name.size() + 2);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        if (!rest.empty() && rest[0] == '#') {
            const std::size_t semicolon = rest.find(';');
            if (semicolon != std::string_view::npos) {
                const long long codePoint = NumericReference(rest.substr(1, semicolon - 1));
                if (codePoint >= 0) {
                    Utf8AppendCodePoint(out, static_cast<std::uint32_t>(codePoint));
                    // semicolon counts from behind the '&', so two more are needed to pass both
                    // ends: in "&#65;" it is 3, and the position moves by 5.
                    at += semicolon + 2;
                    continue;
                }
            }
        }
        // Anything else: the '&' is dropped.
        ++at;
    }
    return out;
}

// Each input character is looked at once, so the '&' of an inserted entity isn't escaped again.
// Both decoders know these four forms, so a literal "&lt;" is written as "&amp;lt;" and decodes to
// "&lt;".
std::string EncodeTextEntities(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

namespace {

// Needs the stream at its first byte. The worksheet name is matched as a plain element name with
// its prefix, hence the two spellings ReadDictionary tries.
bool ReadWorkbook(IStreamReader& stream, LocaleTextMap& outTexts, const char* worksheetName,
                  std::vector<SRepeatedKey>& outRepeated) {
    SXMLSaxReader reader;
    if (!reader.Begin(ParseXML(&stream))) return false;
    if (!reader.Is(Event::ElementStart, "Workbook", true)) return false;
    if (!reader.Find(Event::ElementStart, worksheetName, true)) return false;
    if (!reader.Find(Event::ElementStart, "Table", true)) return false;
    // Clearing waits until a table is found, so a failure before this point leaves both outputs as
    // the caller passed them.
    outTexts.clear();
    outRepeated.clear();
    if (!ReadTable(reader, outTexts, outRepeated)) return false;
    // A complete table isn't enough: the worksheet and workbook must also close, so a document cut
    // off after its table gives false with the rows already in outTexts.
    return reader.Find(Event::ElementEnd, worksheetName, true) && reader.Find(Event::ElementEnd, "Workbook", false);
}

} // namespace

// For callers that don't need the repeated keys; the list is gathered and dropped.
bool ReadWorkbook(IStreamReader& stream, LocaleTextMap& outTexts, const char* worksheetName) {
    std::vector<SRepeatedKey> repeated;
    return ReadWorkbook(stream, outTexts, worksheetName, repeated);
}

void WriteWorkbook(IStreamWriter& stream, const LocaleTextMap& texts) {
    auto workbook = CreateXMLNode();
    workbook->SetName("Workbook");
    workbook->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    workbook->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    auto worksheet = workbook->CreateChild();
    worksheet->SetName("Worksheet");
    // Reading goes by the element name and doesn't look at this title.
    worksheet->SetAttribute("ss:Name", "Arkusz1");
    auto table = worksheet->CreateChild();
    table->SetName("Table");
    // The count matches the two cells written per row, key and then text, and the two Column
    // elements below.
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"}) {
        auto column = table->CreateChild();
        column->SetName("Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& [key, text] : texts) {
        auto row = table->CreateChild();
        // The order of the two pointers fixes the cell order that ReadTable relies on: key first,
        // text second.
        row->SetName("Row");
        // The node writer puts element text out as it stands, so both cells are escaped here.
        for (const std::string* content : {&key, &text}) {
            auto cell = row->CreateChild();
            cell->SetName("Cell");
            auto data = cell->CreateChild();
            data->SetName("Data");
            data->SetAttribute("ss:Type", "String");
            data->SetText(EncodeTextEntities(*content));
        }
    }
    // The XML declaration has to come before everything else in the document, so these lines go
    // out ahead of the tree.
    stream.WriteCString("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n");
    workbook->WriteXML(&stream);
}

// files is kept as a plain pointer and not owned, so it must outlive the editor; null is accepted
// and makes reading and writing dictionaries answer false.
CLocaleEditor::CLocaleEditor(std::weak_ptr<CLocaleSystem> localeSystem, IDataFileSource* files)
    : localeSystem_(std::move(localeSystem)), files_(files) {}

// As in the methods below, lock keeps the locale system alive for the length of the call, even if
// its last owner lets go meanwhile.
std::string CLocaleEditor::GetDictionaryName() {
    auto localeSystem = localeSystem_.lock();
    return localeSystem ? localeSystem->GetDictionaryName() : std::string();
}

void CLocaleEditor::ClearTexts() {
    if (auto localeSystem = localeSystem_.lock()) localeSystem->ClearTexts();
}

void CLocaleEditor::UnusedHook(const std::string& /*argument*/) {}

void CLocaleEditor::UnusedHook(const std::string& /*first*/, const std::string& /*second*/) {}

void CLocaleEditor::SetText(const std::string& key, const std::string& text) {
    if (auto localeSystem = localeSystem_.lock()) localeSystem->SetText(key, text);
}

bool CLocaleEditor::GetText(const char* key, std::string& outText) {
    if (auto localeSystem = localeSystem_.lock()) return localeSystem->GetText(key, outText);
    outText = key ? key : "";
    return false;
}

std::string CLocaleEditor::GetText(const char* key) {
    if (auto localeSystem = localeSystem_.lock()) return localeSystem->GetText(key);
    return key ? key : "";
}

bool CLocaleEditor::TextExists(const std::string& key) {
    auto localeSystem = localeSystem_.lock();
    return localeSystem && localeSystem->TextExists(key);
}

void CLocaleEditor::ReplaceTexts(const LocaleTextMap& texts) {
    auto localeSystem = localeSystem_.lock();
    if (!localeSystem) return;
    // Merging alone would leave old keys that are not in texts, so the table is emptied first.
    localeSystem->ClearTexts();
    localeSystem->MergeTexts(texts);
}

void CLocaleEditor::GetAllTexts(LocaleTextMap& outTexts) {
    // Without a locale system outTexts is left as it was, not cleared.
    if (auto localeSystem = localeSystem_.lock()) localeSystem->CollectExpandedTexts(outTexts);
}

bool CLocaleEditor::ReadDictionary(const std::string& name, LocaleTextMap& outTexts) {
    auto stream = files_ ? files_->OpenForRead(name, true) : nullptr;
    if (!stream) return false;
    // Used only in the warnings; the requested name stands in when the stream has none.
    const std::string file = DataFileAsWritten(stream->GetName() ? stream->GetName() : name);
    // Text in another encoding reads as broken characters (a Latin-1 "é" splits a line in two).
    std::string bytes(stream->GetSize(), '\0');
    // Shrinks the buffer to what was really read, so a short read doesn't leave padding zeros to
    // be checked as text.
    bytes.resize(stream->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    // The check used up the stream, and the parser must start from the first byte.
    stream->Seek(0);
    if (const std::size_t bad = FirstNonUtf8Byte(bytes); bad != std::string::npos)
        VELTO_LOG(LogWarning, "%s:%zu: the byte 0x%02X is not UTF-8: the texts file must be saved as UTF-8, or its texts "
                  "are read wrong from there on", file.c_str(),
                  static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bad), '\n')) + 1,
                  static_cast<unsigned>(static_cast<unsigned char>(bytes[bad])));
    std::vector<SRepeatedKey> repeated;
    bool read = ReadWorkbook(*stream, outTexts, "Worksheet", repeated);
    if (!read) {
        // The first attempt has moved the stream, so the second spelling needs another rewind.
        stream->Seek(0);
        read = ReadWorkbook(*stream, outTexts, "ss:Worksheet", repeated);
    }
    // Reported after both attempts, so a file that needs the second spelling gets one set of
    // warnings. The list comes from the last attempt that reached a table.
    for (const SRepeatedKey& each : repeated)
        VELTO_LOG(LogWarning, "%s:%u: the text key %s is given again, first at line %u: the first meaning is kept "
                  "and this one is lost, from the translators' sheet too", file.c_str(), static_cast<unsigned>(each.line),
                  Quoted(each.key).c_str(), static_cast<unsigned>(each.firstLine));
    return read;
}

bool CLocaleEditor::WriteDictionary(const std::string& name, const std::string& folder, const LocaleTextMap& texts) {
    // The match is on "dumps/" anywhere in the folder, with its slash: "out/dumps/" sets the flag,
    // "dumps" alone doesn't.
    const int flags = folder.find("dumps/") != std::string::npos ? kUnmappedWrite : 0;
    auto stream = files_ ? files_->OpenForWrite(name, folder, flags) : nullptr;
    if (!stream) return false;
    // The answer tells whether the stream could be opened; WriteWorkbook returns no result to add
    // to it.
    WriteWorkbook(*stream, texts);
    return true;
}

std::shared_ptr<CLocaleEditor> CreateLocaleEditor(std::weak_ptr<CLocaleSystem> localeSystem, IDataFileSource* files) {
    // Tested before the pointer is moved away below. The system may still expire later, which the
    // methods handle on each call.
    if (localeSystem.expired()) return nullptr;
    auto editor = std::make_shared<CLocaleEditor>(std::move(localeSystem), files);
    // Can be set only once the shared pointer exists. Being weak, it doesn't keep the editor alive
    // by itself.
    editor->self_ = editor;
    return editor;
}

} // namespace Velto
