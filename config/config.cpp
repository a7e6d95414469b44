/*
 * Flattens a tree of option elements into one map from dotted keys to decoded text, then converts
 * that text on every typed read. The typed setters format their value and go through SetString, so
 * the map only ever holds strings. Reads go through Find, which makes an absent key and an empty
 * value look alike: the getter returns false and leaves the caller's variable untouched. Loading
 * never replaces an entry, while setters do, so values set after construction win over the file.
 */
#include "config/config.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "io/file_stream_reader.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"

namespace Velto {
namespace {

constexpr const char* kFileExtension = ".kyve";

// Works on unsigned bytes, so UTF-8 bytes from 0x80 up sort after ASCII whether or not char is
// signed.
unsigned char FoldAscii(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

// Element texts come from the XML reader undecoded; a value is what the file's XML says, so
// the five standard entities and character references are decoded. Anything else stays.
bool DecodeReference(std::string_view reference, std::string& out) {
    // Names match exactly and in lower case, so "AMP" is not decoded.
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, character] : kNamed)
        if (reference == entity) {
            out += character;
            return true;
        }
    if (reference.size() < 2 || reference[0] != '#')
        return false;
    // Only a lower-case x marks hexadecimal: "#x41" and "#65" both give 'A', while "#X41" fails on
    // its first digit.
    const bool hex = reference[1] == 'x';
    const std::string_view digits = reference.substr(hex ? 2 : 1);
    // Eight digits cannot overflow 32 bits: the largest values are 0xFFFFFFFF and 99999999. The
    // range is therefore checked once, after the loop.
    if (digits.empty() || digits.size() > 8)
        return false;
    std::uint32_t value = 0;
    for (char c : digits) {
        std::uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
    }
    // Refuses zero, values beyond the last Unicode code point and the surrogate range, none of
    // which may be written as text here.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    Utf8AppendCodePoint(out, value);
    return true;
}

// Makes one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodeXmlText(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t amp = text.find('&', at);
        decoded.append(text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos)
            break;
        const std::size_t semicolon = text.find(';', amp + 1);
        // A failed attempt adds nothing to the output. The ampersand is then kept and the search
        // resumes right behind it, so "a & b &lt;" becomes "a & b <" even though the first
        // semicolon belongs to the later reference.
        if (semicolon != std::string_view::npos &&
            DecodeReference(text.substr(amp + 1, semicolon - amp - 1), decoded)) {
            at = semicolon + 1;
        } else {
            decoded += '&';
            at = amp + 1;
        }
    }
    return decoded;
}

// A file that cannot be opened yields an empty node, so the constructor walks it and stores
// nothing. The constructor also tests for null from the parse.
std::shared_ptr<IXMLNode> ReadConfigFile(const std::string& fileName) {
    CStreamReader stream(fileName);
    if (!stream.Open())
        return CreateXMLNode();
    return LoadXML(&stream);
}

} // namespace

bool StringLessNoCase::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return FoldAscii(x) < FoldAscii(y); });
}

std::string CConfig::GetDefaultFileName() {
    return WideToUtf8(GetProgramDirectory()) + WideToUtf8(GetProgramName(false)) + kFileExtension;
}

CConfig::CConfig(const char* basePath) {
    const std::string fileName = basePath ? std::string(basePath) + kFileExtension : GetDefaultFileName();
    if (auto root = ReadConfigFile(fileName))
        ReadOptionNode(*root, "");
}

CConfig::CConfig(const IXMLNode& root) {
    ReadOptionNode(root, "");
}

// Recurses with the key built so far. A group "FileSystem" holding an option "RootPaths" stores
// "FileSystem.RootPaths"; other elements hand their prefix on unchanged.
void CConfig::ReadOptionNode(const IXMLNode& node, const std::string& prefix) {
    std::string childPrefix = prefix;
    if (node.NameIs("OPTION")) {
        const char* attribute = node.GetAttribute("NAME");
        const std::string name = attribute ? attribute : "";
        // A nameless OPTION hides everything inside it.
        if (name.empty())
            return;
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (!node.HasNoText()) {
            const char* text = node.GetText();
            // emplace leaves an existing entry alone, which is how the first occurrence wins. The
            // return means elements inside an option with text are not read.
            values_.emplace(key, DecodeXmlText(text ? text : ""));
            return;
        }
        childPrefix = key;
    }
    const int count = node.GetChildCount();
    for (int i = 0; i < count; ++i)
        if (auto child = node.GetChild(i))
            ReadOptionNode(*child, childPrefix);
}

// The pointer leads into the map and shows later changes to the entry, so callers copy or convert
// it at once.
const std::string* CConfig::Find(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end() || found->second.empty())
        return nullptr;
    return &found->second;
}

bool CConfig::GetString(const std::string& key, std::string& outValue) {
    const std::string* value = Find(key);
    if (!value)
        return false;
    outValue = *value;
    return true;
}

// The text is read as an integer first, so "2" is true and "0" is false.
bool CConfig::GetBool(const std::string& key, bool& outValue) {
    std::int32_t number = 0;
    if (!GetInt(key, number))
        return false;
    outValue = number != 0;
    return true;
}

bool CConfig::GetDouble(const std::string& key, double& outValue) {
    const std::string* value = Find(key);
    if (!value)
        return false;
    outValue = StringToDouble(*value);
    return true;
}

bool CConfig::GetFloat(const std::string& key, float& outValue) {
    double number = 0.0;
    if (!GetDouble(key, number))
        return false;
    outValue = static_cast<float>(number);
    return true;
}

bool CConfig::GetInt(const std::string& key, std::int32_t& outValue) {
    const std::string* value = Find(key);
    if (!value)
        return false;
    outValue = StringToInt(*value);
    return true;
}

// Empty values are ignored, so a setter cannot clear a key. Replacing a value keeps the key's
// first spelling.
void CConfig::SetString(const std::string& key, const std::string& value) {
    if (key.empty() || value.empty())
        return;
    auto [entry, inserted] = values_.emplace(key, value);
    if (!inserted)
        entry->second = value;
}

void CConfig::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// Keeps three decimals: 0.12345 is stored as "0.123", and that is what a later read returns.
void CConfig::SetDouble(const std::string& key, double value) {
    if (!key.empty())
        SetString(key, FormatText("%0.3f", value));
}

void CConfig::SetInt(const std::string& key, std::int32_t value) {
    if (!key.empty())
        SetString(key, IntToString(value));
}

bool CConfig::ReservedHook(std::int32_t /*value*/) {
    return false;
}

// The answer is cached after the first call, so a later change to the key shows only with refresh
// set. An absent key is written back as 0.
bool CConfig::IsWidescreen(bool refresh) {
    if (!widescreenReadNeeded_ && !refresh)
        return widescreen_;
    widescreenReadNeeded_ = false;
    std::int32_t value = 0;
    if (!GetInt("WIDESCREEN", value))
        SetInt("WIDESCREEN", value);
    widescreen_ = value != 0;
    return widescreen_;
}

int CConfig::GetDesignWidth() {
    return IsWidescreen(false) ? 1280 : 1024;
}

// Both layouts share this height, so widescreen changes only the width: 1024x768 or 1280x768.
int CConfig::GetDesignHeight() {
    return 768;
}

void ApplyConfigDefaults(IConfig& config) {
    config.SetString("FileSystem.RootPaths", "Game");
    config.SetInt("FULLSCREEN", 1);
    config.SetInt("Helpers.Enabled", 0);
    config.SetInt("USE_SAVE", 1);
    config.SetInt("UseAtlas", 1);
    config.SetInt("NO_SOUND", 0);
    config.SetInt("NO_MUSIC", 0);
    config.SetString("FONT_FILE", "fonts.kyvefont");
    config.SetInt("PROFILES_IN_GAME_DIR", 0);
}

} // namespace Velto
