/*
 * Reads JSON objects into trees of nodes and looks up texts and arrays in them by key and current
 * language. Parser first pairs the brackets, then fills each node's values, children and elements;
 * damaged input gives the part that could be read. CJSONManager keeps one tree per document, and
 * its lookups search the last added first, falling back from the current language to a plain entry
 * and then to the first language. The references they return point into those trees or to one
 * shared empty string. ResolveJsonText builds on this to replace texts that start with "json:".
 */
#include "io/json_manager.h"

#include <cstdint>
#include <vector>

#include "io/file_handle.h"
#include "io/stream_reader.h"

namespace Velto {

namespace {

// The largest size_t, which cannot be an index into a text.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Table entries are 32 bits wide, so offsets must stay below this value. The path constructor caps
// the size, and a stream's size is itself 32 bits.
constexpr std::uint32_t kUnmatched = 0xFFFFFFFFu;
// Objects nested deeper than this are kept empty, so crafted input cannot
// exhaust the stack.
constexpr int kMaxDepth = 256;
// The bracket table takes 4 bytes per byte of the document; a settings file is small.
constexpr std::int64_t kMaxDocumentSize = 256 * 1024 * 1024;

// Folds only A to Z and ignores the locale, so the bytes of UTF-8 sequences pass unchanged.
char JsonFoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Control characters and the zero byte count as space too. The cast keeps bytes from 0x80 up from
// comparing as negative where char is signed.
bool IsJsonSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool EndsToken(char c) {
    return IsJsonSpace(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' || c == '"';
}

// A tolerant reader over text it does not own: the bytes must outlive it. complete_ starts true
// and is only ever cleared, when an unclosed string or bracket is met or the depth limit is
// passed, so it has meaning only after ParseObject has run.
class Parser {
public:
    // Every bracket's partner is found in one pass from the document's first
    // '{', strings passed over, so nesting costs no rescans.
    Parser(std::string_view bytes, std::size_t start) : bytes_(bytes), matches_(bytes.size(), kUnmatched) {
        // Braces and brackets have separate stacks, so a missing ']' does not upset the braces
        // around it: in {"a":[1} the '{' still pairs with the '}' and only the '[' stays
        // unmatched.
        std::vector<std::uint32_t> braces;
        std::vector<std::uint32_t> brackets;
        for (std::size_t i = start; i < bytes_.size(); ++i) {
            const char c = bytes_[i];
            if (c == '"') {
                // Jumping to the closing quote hides brackets inside strings. An unclosed string
                // ends the scan, and brackets still open then keep kUnmatched.
                i = StringEnd(i, bytes_.size());
                if (i == kNone) break;
            } else if (c == '{') {
                braces.push_back(static_cast<std::uint32_t>(i));
            } else if (c == '[') {
                brackets.push_back(static_cast<std::uint32_t>(i));
            } else if (c == '}' && !braces.empty()) {
                matches_[braces.back()] = static_cast<std::uint32_t>(i);
                braces.pop_back();
            } else if (c == ']' && !brackets.empty()) {
                matches_[brackets.back()] = static_cast<std::uint32_t>(i);
                brackets.pop_back();
            }
        }
    }

    bool complete() const { return complete_; }

    // The index of the quote that closes the string opened at quote, or kNone.
    std::size_t StringEnd(std::size_t quote, std::size_t limit) const {
        for (std::size_t i = quote + 1; i < limit; ++i) {
            if (bytes_[i] == '\\') {
                // Steps over the escaped byte, so \" does not close the string, while the quote in
                // \\" does.
                ++i;
            } else if (bytes_[i] == '"') {
                return i;
            }
        }
        return kNone;
    }

    // The index of the bracket closing the one at open, before limit; kNone when unclosed.
    std::size_t Match(std::size_t open, std::size_t limit) const {
        // A partner beyond limit counts as missing. In {[}] the '[' pairs with a ']' outside the
        // object, and following it would leave the object's range.
        const std::uint32_t close = matches_[open];
        return close != kUnmatched && close < limit ? close : kNone;
    }

    // Reads the members between begin and end (the closing brace, or the end
    // of a truncated document).
    void ParseObject(CJSONNode& node, std::size_t begin, std::size_t end, int depth) {
        // The root has depth 1, so 256 levels are read.
        if (depth > kMaxDepth) {
            complete_ = false;
            return;
        }
        // key holds the last string met in key position; valuePending is set by a colon and
        // cleared once a value is taken, and it alone decides whether a string is a key or a
        // value. Commas are not checked, so {"a":1 "b":2} reads as if one were there.
        std::string key;
        bool valuePending = false;
        std::size_t i = begin;
        while (i < end) {
            const char c = bytes_[i];
            if (c == '"') {
                const std::size_t close = StringEnd(i, end);
                if (close == kNone) {
                    complete_ = false;
                    return;
                }
                const std::string_view content = bytes_.substr(i + 1, close - i - 1);
                if (!valuePending) {
                    key = Unescape(content);
                } else {
                    StoreValue(node, key, Unescape(content));
                    valuePending = false;
                }
                i = close + 1;
            } else if (c == ':') {
                valuePending = true;
                ++i;
            } else if (c == '{') {
                const std::size_t close = Match(i, end);
                // Without a colon before it, an object belongs to no key and is stepped over
                // whole.
                if (valuePending) {
                    auto child = std::make_shared<CJSONNode>();
                    // An unclosed child is read up to its parent's end and still attached before
                    // the parent stops as well. A repeated key replaces the earlier child.
                    ParseObject(*child, i + 1, close == kNone ? end : close, depth + 1);
                    if (!key.empty()) node.children[key] = child;
                    valuePending = false;
                }
                if (close == kNone) {
                    complete_ = false;
                    return;
                }
                i = close + 1;
            } else if (c == '[') {
                const std::size_t close = Match(i, end);
                auto array = std::make_shared<CJSONNode>();
                if (!key.empty()) node.children[key] = array;
                if (valuePending) {
                    ParseArray(*array, i + 1, close == kNone ? end : close, depth + 1);
                    valuePending = false;
                }
                if (close == kNone) {
                    complete_ = false;
                    return;
                }
                i = close + 1;
            } else if (c == '}' || c == ']') {
                // The range leaves out the object's own closing brace, so a closer met here is a
                // stray one. Reading ends, and the members found so far stay.
                return;
            } else if (!IsJsonSpace(c) && !EndsToken(c)) {
                // c does not end a token, so tokenEnd moves at least one place: the loop advances,
                // and token[0] below exists.
                std::size_t tokenEnd = i;
                while (tokenEnd < end && !EndsToken(bytes_[tokenEnd])) ++tokenEnd;
                const std::string_view token = bytes_.substr(i, tokenEnd - i);
                // Numbers, true and false are values in their own right; null is no value.
                const bool literal = token == "true" || token == "false" || token == "null" ||
                                     token[0] == '-' || (token[0] >= '0' && token[0] <= '9');
                if (valuePending && literal) {
                    // Literals are kept as written, so 1.50 becomes the text "1.50". null uses up
                    // the colon without making an entry, which makes the next string a key again.
                    if (token != "null") StoreValue(node, key, std::string(token));
                    valuePending = false;
                }
                i = tokenEnd;
            } else {
                ++i;
            }
        }
    }

private:
    // Only the objects of an array are kept, in order.
    void ParseArray(CJSONNode& array, std::size_t begin, std::size_t end, int depth) {
        // Ranges are collected first and parsed afterwards, so a break on damaged input still
        // keeps the objects found before it.
        std::vector<std::pair<std::size_t, std::size_t>> objects;
        for (std::size_t i = begin; i < end; ++i) {
            if (bytes_[i] == '"') {
                i = StringEnd(i, end);
                if (i == kNone) {
                    complete_ = false;
                    break;
                }
            } else if (bytes_[i] == '[') {
                // A nested array is not an object of this one.
                const std::size_t close = Match(i, end);
                if (close == kNone) {
                    complete_ = false;
                    break;
                }
                // The jump passes over objects inside the nested array as well:
                // [1,{"a":"x"},[{"b":"y"}]] gives one element.
                i = close;
            } else if (bytes_[i] == '{') {
                const std::size_t close = Match(i, end);
                if (close == kNone) {
                    // The cut object reaches to the end of the range and becomes the last element,
                    // with the members it has.
                    objects.emplace_back(i, end);
                    complete_ = false;
                    break;
                }
                objects.emplace_back(i, close);
                i = close;
            }
        }
        for (const auto& [open, close] : objects) {
            auto element = std::make_shared<CJSONNode>();
            // The caller has already raised depth for the array, so an array and the objects in it
            // count as one level.
            ParseObject(*element, open + 1, close, depth);
            array.elements.push_back(element);
        }
    }

    // Texts live in values, apart from children, so one key can appear in both. An empty key is
    // dropped, and a repeated key keeps its last text.
    static void StoreValue(CJSONNode& node, const std::string& key, std::string value) {
        if (!key.empty()) node.values[key] = std::move(value);
    }

    // The escapes of RFC 8259, \uXXXX as UTF-8 with surrogate pairs joined. A lone
    // surrogate becomes U+FFFD; an escape that is not one of JSON's stays as written.
    static std::string Unescape(std::string_view content) {
        std::string value;
        value.reserve(content.size());
        for (std::size_t i = 0; i < content.size(); ++i) {
            if (content[i] != '\\' || i + 1 >= content.size()) {
                value += content[i];
                continue;
            }
            const char kind = content[i + 1];
            const char simple = SimpleEscape(kind);
            if (simple != 0) {
                value += simple;
                ++i;
                continue;
            }
            std::uint32_t unit = 0;
            if (kind != 'u' || !HexUnit(content, i + 2, unit)) {
                // Only the backslash is written here; the next round copies the character after
                // it, so \q comes out as \q.
                value += content[i];
                continue;
            }
            // Moves to the last hex digit, which the loop's own increment then passes.
            i += 5;
            std::uint32_t codePoint = unit;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                std::uint32_t low = 0;
                if (i + 2 < content.size() && content[i + 1] == '\\' && content[i + 2] == 'u' &&
                    HexUnit(content, i + 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                    codePoint = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                } else {
                    // Only the first escape is used up, so an escape that follows is decoded by
                    // itself in the next round.
                    codePoint = 0xFFFD;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                codePoint = 0xFFFD;
            }
            AppendUtf8(value, codePoint);
        }
        return value;
    }

    static char SimpleEscape(char kind) {
        switch (kind) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
        }
    }

    // Four hex digits at at; false when the text ends first or a digit is not hex.
    static bool HexUnit(std::string_view content, std::size_t at, std::uint32_t& outUnit) {
        if (at + 4 > content.size())
            return false;
        std::uint32_t unit = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char c = content[k];
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
            unit = unit * 16 + digit;
        }
        outUnit = unit;
        return true;
    }

    // The first byte marks the length and the following ones carry six bits each: 0x20AC becomes
    // E2 82 AC. Unescape passes no surrogates and nothing above 0x10FFFF, so four bytes are
    // enough.
    static void AppendUtf8(std::string& out, std::uint32_t codePoint) {
        if (codePoint < 0x80) {
            out += static_cast<char>(codePoint);
        } else if (codePoint < 0x800) {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }

    std::string_view bytes_;
    // Indexed by the position of an opening bracket and holding that of its partner; other
    // positions hold kUnmatched.
    std::vector<std::uint32_t> matches_;
    bool complete_ = true;
};

// Lookups return references, so a miss needs a string that outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

} // namespace

// Orders keys without regard to ASCII case: Title and title are equivalent, as neither is less
// than the other. Bytes compare as unsigned, so the order does not depend on the sign of char, and
// a prefix sorts before the longer key.
bool JsonKeyLess::operator()(std::string_view a, std::string_view b) const {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = static_cast<unsigned char>(JsonFoldAscii(a[i]));
        const unsigned char y = static_cast<unsigned char>(JsonFoldAscii(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// outRoot tells two kinds of false apart: it is null when there is no '{' at all, and otherwise
// holds what could be read. The text {"a":"1","b":"2 returns false with a tree that has a alone.
bool ParseJSONDocument(std::string_view bytes, std::shared_ptr<CJSONNode>& outRoot) {
    outRoot.reset();
    // Whatever precedes the first '{', such as a byte order mark, is passed over. The bracket
    // table starts there too, so a quote in front cannot open a string.
    const std::size_t open = bytes.find('{');
    if (open == std::string_view::npos) return false;
    Parser parser(bytes, open);
    // Bytes after the object's closing brace are ignored; a document that
    // ends before it keeps the members read up to its end.
    const std::size_t close = parser.Match(open, bytes.size());
    outRoot = std::make_shared<CJSONNode>();
    parser.ParseObject(*outRoot, open + 1, close == kNone ? bytes.size() : close, 1);
    return close != kNone && parser.complete();
}

// A file that cannot be opened, is empty or exceeds the limit leaves the manager without
// documents; no error is reported, and lookups find nothing.
CJSONManager::CJSONManager(const std::string& path, LanguageSource currentLanguage)
    : currentLanguage_(std::move(currentLanguage)) {
    FileHandle file;
    if (!file.Open(path, FileHandle::kRead, FileHandle::kBuffered)) return;
    const std::int64_t size = file.GetSize();
    if (size <= 0 || size > kMaxDocumentSize) return;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // Read may deliver less than asked, so it is repeated until the buffer is full or nothing
        // more comes. The resize below then drops the part that was never filled.
        const std::int32_t got = file.Read(bytes.data() + filled, static_cast<std::uint32_t>(bytes.size() - filled));
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    AddDocument(bytes);
}

// Takes the text from the stream's current position, not from its start, in a single Read whose
// result trims the buffer. The stream is used only during construction.
CJSONManager::CJSONManager(IStreamReader* gameJson, LanguageSource currentLanguage)
    : currentLanguage_(std::move(currentLanguage)) {
    if (!gameJson) return;
    const std::uint32_t size = gameJson->GetSize();
    const std::uint32_t position = gameJson->Tell();
    if (size <= position) return;
    std::string bytes(size - position, '\0');
    bytes.resize(gameJson->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    AddDocument(bytes);
}

void CJSONManager::AddDocument(std::string_view bytes) {
    std::shared_ptr<CJSONNode> root;
    // The result is not looked at: a damaged document is kept with the members it has, and only a
    // null root is left out. Appending gives later documents precedence, since lookups run from
    // the back.
    ParseJSONDocument(bytes, root);
    if (root) documents_.push_back(std::move(root));
}

// Asked again on each lookup, so a change of language takes effect without reloading. Without a
// source the language is an empty name.
std::string CJSONManager::Language() const { return currentLanguage_ ? currentLanguage_() : std::string(); }

// Each pass goes through the documents, newest first, before the next pass begins: the key's text
// in the current language, then a plain text, then the first language. An older document with the
// current language therefore wins over a newer one with a plain text. The pointer leads into
// documents_ and must not outlive it.
const std::string* CJSONManager::FindText(const std::string& key) const {
    const std::string language = Language();
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto child = (*document)->children.find(key);
        if (child == (*document)->children.end()) continue;
        auto text = child->second->values.find(language);
        if (text != child->second->values.end()) return &text->second;
    }
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto text = (*document)->values.find(key);
        if (text != (*document)->values.end()) return &text->second;
    }
    // An object of texts without the current language answers its first language.
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto child = (*document)->children.find(key);
        if (child != (*document)->children.end() && !child->second->values.empty())
            return &child->second->values.begin()->second;
    }
    return nullptr;
}

// Uses the same order of passes as FindText, but an array without objects counts as absent, so the
// search goes on to older documents and later passes. The node returned still belongs to
// documents_.
const CJSONNode* CJSONManager::SelectArray(const std::string& key) const {
    const std::string language = Language();
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto child = (*document)->children.find(key);
        if (child == (*document)->children.end()) continue;
        auto byLanguage = child->second->children.find(language);
        if (byLanguage != child->second->children.end() && !byLanguage->second->elements.empty())
            return byLanguage->second.get();
    }
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto child = (*document)->children.find(key);
        if (child != (*document)->children.end() && !child->second->elements.empty()) return child->second.get();
    }
    for (auto document = documents_.rbegin(); document != documents_.rend(); ++document) {
        auto child = (*document)->children.find(key);
        if (child == (*document)->children.end() || child->second->children.empty()) continue;
        // Only the first language is tried; if its array has no objects, the search moves on to
        // the next document, not to the second language.
        const CJSONNode* first = child->second->children.begin()->second.get();
        if (!first->elements.empty()) return first;
    }
    return nullptr;
}

// outText is left alone on a miss. An empty text counts as found, a difference that GetString
// cannot show.
bool CJSONManager::TryGetString(const std::string& key, std::string& outText) {
    const std::string* text = FindText(key);
    if (!text) return false;
    outText = *text;
    return true;
}

const std::string& CJSONManager::GetString(const std::string& key) {
    const std::string* text = FindText(key);
    return text ? *text : EmptyText();
}

// The array is selected anew here and in GetArrayElementField, so a size fits later indices only
// while the language and the documents stay the same.
int CJSONManager::GetArraySize(const std::string& key) {
    const CJSONNode* array = SelectArray(key);
    return array ? static_cast<int>(array->elements.size()) : 0;
}

const std::string& CJSONManager::GetArrayElementField(const std::string& key, int index, const std::string& field) {
    const CJSONNode* array = SelectArray(key);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (!array || index < 0 || static_cast<std::size_t>(index) >= array->elements.size()) return EmptyText();
    const auto& values = array->elements[static_cast<std::size_t>(index)]->values;
    auto text = values.find(field);
    return text != values.end() ? text->second : EmptyText();
}

// The return value says whether text is a reference, and outFound whether it was resolved:
// "json:title" looks up title. On a miss, or with a null json, outText receives the whole
// reference, prefix included. Text without the prefix leaves both outputs untouched.
bool ResolveJsonText(IJSONManager* json, const std::string& text, std::string& outText, bool& outFound) {
    constexpr std::string_view kPrefix = "json:";
    // compare stops at the end of a shorter text, so "js" or an empty text is simply unequal to
    // the prefix.
    if (text.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    outFound = json && json->TryGetString(text.substr(kPrefix.size()), outText);
    if (!outFound) outText = text;
    return true;
}

} // namespace Velto
