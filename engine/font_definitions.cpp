/*
 * Reads font scripts into named definitions and gathers, per face and generated size, the
 * characters those fonts need. LoadFontFile picks the scripts and the scale, ParseFontFile walks
 * one script, and ReadFontElement stores each font found, using ReadFontDefinition for its
 * attributes. The definitions are keyed by name, while the character sets are keyed by source and
 * gensize, so several fonts can share one set. New fonts copy their characters from a common
 * default set. ExportFontScript works on the script's XML alone and touches none of this state.
 */
#include "engine/font_definitions.h"

#include <cmath>
#include <limits>

#include "core/config_interface.h"
#include "core/data_source.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/data_file_source.h"
#include "io/locale_system.h"
#include "io/memory_stream_writer.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node_ex.h"

namespace Velto {
namespace {

// Characters every font gets: what a script's first definition adds, and what a definition
// added by the editor adds.
constexpr std::uint32_t kFirstScriptCharacter = 0x20;
constexpr std::uint32_t kLastScriptCharacter = 0x2AF;
constexpr std::uint32_t kLastAddedCharacter = 0x7E;

// The integer part of size * scale + 0.5, held inside the 32-bit range.
std::int32_t ScaleFontSize(std::int32_t size, float scale) {
    // Worked out in double and range-checked before the cast, because converting NaN or an
    // out-of-range value to an integer is undefined. The cast drops the fraction: 24 at 0.46875 is
    // 11.25 + 0.5 = 11.75 and gives 11.
    const double scaled = static_cast<double>(size) * static_cast<double>(scale) + 0.5;
    if (std::isnan(scaled)) return 0;
    if (scaled >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(scaled);
}

bool NameIsNoCase(const IXMLNode& node, const char* name) { return StrEqualNoCase(node.GetName(), name); }

// Leaves an existing gensize alone. A size that reads as 0 yields "0", which ReadFontDefinition
// takes as unset and replaces from the default size.
void CompleteGensize(IXMLNode& font, float scale) {
    if (!NameIsNoCase(font, "font") || font.HasAttribute("gensize")) return;
    font.SetAttribute("gensize", IntToString(ScaleFontSize(CStrToInt(font.GetAttribute("size")), scale)));
}

} // namespace

// Source, sizes and the three "has" flags for line height, ascender and descender are overwritten
// each time, but the other fields keep their old value when the attribute is absent. Pass a fresh
// definition unless that is wanted. False comes only from a null element.
bool ReadFontDefinition(const IXMLNode* element, float scale, SFontDefinition& d) {
    if (!element) return false;
    const IXMLNode& e = *element;
    d.source = e.GetAttribute("source");
    d.gensize = CStrToInt(e.GetAttribute("gensize"));
    d.size = CStrToInt(e.GetAttribute("size"));
    if (d.size == 0) d.size = kDefaultFontSize;
    // Must follow the default for size, so that a font giving neither still gets a usable gensize.
    // Size 32 at scale 0.9375 gives 30.
    if (d.gensize == 0) d.gensize = ScaleFontSize(d.size, scale);

    d.hasLineHeight = e.HasAttribute("lineheight");
    if (d.hasLineHeight) d.lineheight = CStrToInt(e.GetAttribute("lineheight"));
    d.hasAscender = e.HasAttribute("ascender");
    if (d.hasAscender) d.ascender = CStrToInt(e.GetAttribute("ascender"));
    d.hasDescender = e.HasAttribute("descender");
    if (d.hasDescender) d.descender = CStrToInt(e.GetAttribute("descender"));
    if (e.HasAttribute("baselineyoffset")) d.baselineyoffset = CStrToInt(e.GetAttribute("baselineyoffset"));
    if (e.HasAttribute("shadowoffset")) {
        d.shadowoffset = ParseVec2(e.GetAttribute("shadowoffset"));
        // An offset of zero in both directions means no shadow, even though the attribute is
        // there.
        d.hasShadow = Vec2NotEquals(d.shadowoffset, vec2{});
    }
    if (e.HasAttribute("shadowcolor")) d.shadowcolor = ParseColor(e.GetAttribute("shadowcolor"));
    if (e.HasAttribute("dynamic")) d.dynamic = CStrToBool(e.GetAttribute("dynamic"));
    return true;
}

// Appends one "font" child and leaves out values that reading can supply again. The character set
// is not written.
bool WriteFontDefinition(IXMLNode* node, const std::string& name, const SFontDefinition& d) {
    if (!node) return false;
    std::shared_ptr<IXMLNode> font = node->CreateChild();
    font->SetName("font");
    font->SetAttribute("name", name);
    font->SetAttribute("source", d.source);
    font->SetAttribute("size", IntToString(d.size));
    // A reader works out a missing gensize from its own scale: size 24 comes back as 24 at scale 1
    // but as 23 at 0.9375.
    if (d.gensize != d.size) font->SetAttribute("gensize", IntToString(d.gensize));
    if (d.hasLineHeight || d.lineheight != 0) font->SetAttribute("lineheight", IntToString(d.lineheight));
    if (d.hasAscender) font->SetAttribute("ascender", IntToString(d.ascender));
    if (d.hasDescender) font->SetAttribute("descender", IntToString(d.descender));
    if (d.baselineyoffset != 0) font->SetAttribute("baselineyoffset", IntToString(d.baselineyoffset));
    if (d.hasShadow) {
        font->SetAttribute("shadowoffset", Vec2ToString(d.shadowoffset));
        font->SetAttribute("shadowcolor", ColorToString(d.shadowcolor));
    }
    if (d.dynamic) font->SetAttribute("dynamic", "true");
    return true;
}

// Names must match exactly; an empty or unknown device gets 1.
float GetDeviceFontScale(const std::string& deviceName) {
    if (deviceName == "iphone") return 0.46875f;
    if (deviceName == "iphone4") return 0.9375f;
    return 1.0f;
}

// Names that differ only in case are equal under this order, so a map sorted by it holds just one
// of them.
bool CFontDefinitions::NameLess::operator()(const std::string& a, const std::string& b) const {
    return CompareNoCase(a.c_str(), b.c_str()) < 0;
}

CFontDefinitions::CFontDefinitions(SFontServices services)
    : services_(std::move(services)), defaultCharacters_(MakeFontCharacterSet()) {}

void CFontDefinitions::GetFontNames(std::vector<std::string>& outNames) const {
    outNames.clear();
    outNames.reserve(definitions_.size());
    for (const auto& entry : definitions_) outNames.push_back(entry.first);
}

// On false the output is left untouched.
bool CFontDefinitions::GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) const {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) return false;
    outDefinition = it->second;
    return true;
}

bool CFontDefinitions::RemoveFontDefinition(const std::string& name) { return definitions_.erase(name) != 0; }

bool CFontDefinitions::UpdateFontDefinition(const std::string& name, const SFontDefinition& definition) {
    auto it = definitions_.find(name);
    if (it == definitions_.end()) return false;
    // The stored characters are moved out before the assignment overwrites them; the set in the
    // caller's definition is ignored.
    FontCharacterSet characters = std::move(it->second.characterSet);
    it->second = definition;
    it->second.characterSet = std::move(characters);
    // The source or gensize may have changed, so the font's characters must also reach the set for
    // the new key. An existing set is kept and extended, since other fonts may share it.
    auto set = fontCharacters_.try_emplace(FontKey{definition.source, definition.gensize}, MakeFontCharacterSet());
    MergeCharacterSet(set.first->second, it->second.characterSet);
    return true;
}

// Refuses a name already in use. The new font takes the default characters, whatever set the
// caller's definition carries.
bool CFontDefinitions::AddFontDefinition(const std::string& name, const SFontDefinition& definition) {
    if (definitions_.count(name) != 0) return false;
    SFontDefinition& stored = definitions_.emplace(name, definition).first->second;
    AddTextCharacters();
    AddCodePointRange(defaultCharacters_, kFirstScriptCharacter, kLastAddedCharacter);
    stored.characterSet = defaultCharacters_;
    return true;
}

bool CFontDefinitions::GetFontCharacterSet(const std::string& source, std::int32_t gensize,
                                           FontCharacterSet& outSet) const {
    auto it = fontCharacters_.find(FontKey{source, gensize});
    if (it == fontCharacters_.end()) return false;
    // Merges into the caller's set instead of replacing it, so one set can collect the characters
    // of several faces.
    MergeCharacterSet(outSet, it->second);
    return true;
}

void CFontDefinitions::AddTextCharacters() {
    if (services_.locale) MergeCharacterSet(defaultCharacters_, services_.locale->GetCharacterSet());
}

// True means the element was a named font and is now stored; ParseFontFile tests other elements
// for a language block.
bool CFontDefinitions::ReadFontElement(const IXMLNode& element, float scale, const std::string& file) {
    if (!NameIsNoCase(element, "font")) return false;
    std::string name = element.GetAttribute("name");
    if (name.empty()) return false;
    const std::string written = name;
    ToLowerAscii(name);
    // A later font of the same name replaces the earlier one whole. Starting from an empty
    // definition keeps attributes the new element omits from being inherited.
    definitions_.erase(name);
    SFontDefinition& definition = definitions_.emplace(name, SFontDefinition{}).first->second;
    ReadFontDefinition(&element, scale, definition);
    // The font is kept: a face added later, or a language's own, may still mend it.
    if (!definition.source.empty() && services_.files && !services_.files->Exists(definition.source))
        VELTO_LOG(LogWarning, "%s:%u: font %s: its face %s is no file of the game's, so its texts are not drawn",
                  file.c_str(), static_cast<unsigned>(element.GetLine()), Quoted(written).c_str(),
                  Quoted(definition.source).c_str());
    // 0 is read as the default size and below it nothing is drawn: neither is what was meant.
    if (element.HasAttribute("size") && CStrToInt(element.GetAttribute("size")) <= 0)
        VELTO_LOG(LogWarning, "%s:%u: font %s: its size %s is not above 0, so its texts are drawn tiny or not at all",
                  file.c_str(), static_cast<unsigned>(element.GetLine()), Quoted(written).c_str(),
                  Quoted(element.GetAttribute("size")).c_str());
    // Filled by the first font read, then copied to the ones after it.
    if (defaultCharacters_.empty()) {
        AddTextCharacters();
        AddCodePointRange(defaultCharacters_, kFirstScriptCharacter, kLastScriptCharacter);
    }
    definition.characterSet = defaultCharacters_;
    return true;
}

// False means the script could not be opened or has no "fontscript" root. Children that are not
// understood are skipped without failing the load.
bool CFontDefinitions::ParseFontFile(const std::string& path, const std::string& language, float scale) {
    std::shared_ptr<IStreamReader> stream = services_.files ? services_.files->OpenForRead(path, false) : nullptr;
    if (!stream) return false;
    std::shared_ptr<IXMLNode> root = LoadXML(stream.get());
    stream.reset();
    if (!root || !NameIsNoCase(*root, "fontscript")) return false;
    const std::string file = DataFileAsWritten(root->GetSourceName() ? root->GetSourceName() : path);

    for (int i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        // Elements take effect in document order, so a matching language block overrides the fonts
        // before it, and a plain font of the same name after the block overrides the block.
        if (ReadFontElement(*child, scale, file)) continue;
        if (!NameIsNoCase(*child, "language") || !StrEqualNoCase(child->GetAttribute("name"), language.c_str()))
            continue;
        for (int j = 0; j < child->GetChildCount(); ++j) ReadFontElement(*child->GetChild(j), scale, file);
    }
    // Done after the whole script is read, so a font replaced within it adds no set for its old
    // face. Definitions from an earlier script are merged again, which changes nothing.
    for (const auto& [name, definition] : definitions_) {
        auto set = fontCharacters_.try_emplace(FontKey{definition.source, definition.gensize}, MakeFontCharacterSet());
        MergeCharacterSet(set.first->second, definition.characterSet);
    }
    return true;
}

// With a path, the given language and scale apply. With an empty path both are ignored: the device
// decides the scale and the services supply the language and file name.
bool CFontDefinitions::LoadFontFile(const std::string& path, const std::string& language, float scale) {
    definitions_.clear();
    if (!path.empty()) {
        // The engine's script goes first so that the game's fonts win on equal names. Its result
        // does not count here; only the requested script decides.
        ParseFontFile(kEngineFontFile, language, scale);
        return ParseFontFile(path, language, scale);
    }

    const std::string device = services_.deviceName ? services_.deviceName().value_or("") : "";
    const float deviceScale = GetDeviceFontScale(device);
    const std::string currentLanguage = services_.currentLanguage ? services_.currentLanguage() : "";
    bool result = ParseFontFile(kEngineFontFile, currentLanguage, deviceScale);

    std::string fontFile;
    if (services_.config) services_.config->GetString(kFontFileKey, fontFile);
    if (fontFile.empty()) return result;
    // Device "iphone" and file "fonts.xml" give "iphone_fonts.xml"; when that does not exist,
    // plain "fonts.xml" is read at the same device scale.
    const std::string deviceFile = device + "_" + fontFile;
    const bool deviceFileExists = services_.files && services_.files->Exists(deviceFile);
    return ParseFontFile(deviceFileExists ? deviceFile : fontFile, currentLanguage, deviceScale);
}

// Writes a copy of the script in which the fonts carry an explicit gensize for this scale. The
// path serves both to read the source and to name the output inside the folder, hence the check
// that it is relative.
bool CFontDefinitions::ExportFontScript(const std::string& path, const std::string& folder, float scale) {
    // An empty folder would put the script at the root of the disk.
    if (folder.empty() || !IsSafeRelativePath(path)) return false;
    std::shared_ptr<IStreamReader> stream = services_.files ? services_.files->OpenForRead(path, false) : nullptr;
    if (!stream) return false;
    std::shared_ptr<IXMLNode> root = LoadXML(stream.get());
    // Releases the source before the output is opened, as both may be the same file.
    stream.reset();
    if (!root || !NameIsNoCase(*root, "fontscript")) return false;

    for (int i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root->GetChild(i);
        // Unlike ParseFontFile, this completes the fonts of every language block, not just the
        // current one.
        if (NameIsNoCase(*child, "language")) {
            for (int j = 0; j < child->GetChildCount(); ++j) CompleteGensize(*child->GetChild(j), scale);
        } else {
            CompleteGensize(*child, scale);
        }
    }

    // The script is built in memory first, so the output file is opened only once its full
    // contents are ready.
    std::vector<std::uint8_t> bytes;
    {
        CMemoryStreamWriter buffer(bytes);
        root->WriteXML(&buffer);
    }
    std::shared_ptr<IStreamWriter> output = 
        services_.files ? services_.files->OpenForWrite(path, folder, kFontScriptWriteFlags) : nullptr;
    if (!output) return false;
    const auto count = static_cast<std::uint32_t>(bytes.size());
    // A short write counts as failure.
    return output->Write(bytes.data(), count) == count;
}

} // namespace Velto
