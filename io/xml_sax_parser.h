#pragma once
// The engine's small XML parser: the whole document is read into one buffer
// and walked in place. Names, values and texts are ended with zero bytes where
// their delimiters were, so every string of an event points into the buffer
// and lives as long as the parser.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Velto {

class IStreamReader;

// Name/value pairs, sorted by the names compared as unsigned bytes, each name once.
using XmlAttributeList = std::vector<std::pair<const char*, const char*>>;

struct SXMLSaxEvent {
    enum Kind : int { None = 0, ElementStart = 1, ElementEnd = 2, Text = 3 };

    int kind = None;
    // An element start's line in the document, from 1; 0 for the other events.
    std::uint32_t line = 0;
    const char* name = nullptr;
    const char* text = nullptr;
    XmlAttributeList attributes;

    void Clear();
    // The attribute's value, or null when the event has no such attribute.
    const char* FindAttribute(const char* attributeName) const;
};

class CXMLSaxParser {
public:
    CXMLSaxParser() = default;
    virtual ~CXMLSaxParser();
    CXMLSaxParser(const CXMLSaxParser&) = delete;
    CXMLSaxParser& operator=(const CXMLSaxParser&) = delete;

    // Reads count bytes (0: the rest of the stream) into the buffer.
    bool Load(IStreamReader* stream, std::uint32_t count);
    // Load, then start at the first byte; sets the error flag on failure.
    bool Begin(IStreamReader* stream, std::uint32_t count);
    // False when the buffer is exhausted or the markup is malformed.
    bool NextEvent(SXMLSaxEvent& event);

    const std::string& GetName() const { return name_; }
    bool HasError() const { return error_; }
    // The line where the parse gave up on malformed markup, from 1; 0 without an error.
    std::uint32_t GetErrorLine() const { return errorLine_; }
    // The line of a byte of the buffer at or after the last element start's, from 1.
    std::uint32_t LineOf(const char* at);
    // Right after a text event: whether the end tag after the text is exactly "</name>".
    bool TextEndTagIs(const char* name) const {
        if (!buffer_ || size_ - position_ < 2 || buffer_[position_ + 1] != '/') return false;
        const char* at = buffer_.get() + position_ + 2;
        while (*name != '\0' && *at == *name) {
            ++at;
            ++name;
        }
        return *name == '\0' && *at == '>';
    }
    // Right after a text event: what follows the "</" of the end tag the text's '<' began, up to
    // its '>' (or to the next '<' when it has none); null when other markup followed the text.
    std::string_view EndTagAfterText() const;
    // Whether the text lies in the document buffer, as every string of an event does.
    bool InBuffer(const char* text) const {
        const auto at = reinterpret_cast<std::uintptr_t>(text);
        const auto begin = reinterpret_cast<std::uintptr_t>(buffer_.get());
        return buffer_ && at >= begin && at <= begin + size_;
    }

private:
    enum State : int { BetweenMarkup = 0, AfterEmptyElement = 1, InsideElement = 2 };

    bool NextMarkup(SXMLSaxEvent& event);
    bool ReadAttributes(SXMLSaxEvent& event);
    bool Fail(SXMLSaxEvent& event, const char* at);
    std::uint32_t CountLinesTo(const char* at);

    std::string name_;
    // One byte beyond size_ always holds a zero, so the last string is terminated.
    std::unique_ptr<char[]> buffer_;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
    // Lines are counted as the walk passes them, from the last element start to the next:
    // the line of the byte at linesCountedTo_, and the line feeds the walk has since taken
    // out of the buffer (a name's end) less those it put in (a decoded reference).
    std::uint32_t line_ = 1;
    std::uint32_t linesCountedTo_ = 0;
    std::int32_t lineFeedsChanged_ = 0;
    std::uint32_t errorLine_ = 0;
    bool error_ = false;
    int state_ = BetweenMarkup;
    const char* lastElementName_ = nullptr;
};

// A parser begun on the whole rest of the stream, or empty when the stream
// could not be read in full.
std::shared_ptr<CXMLSaxParser> ParseXML(IStreamReader* stream);

// Well formed, with exactly one top element of that name: a truncated or garbled file is not.
bool IsWholeXmlDocument(const std::uint8_t* bytes, std::size_t size, const char* topElement);

} // namespace Velto
