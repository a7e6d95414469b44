#pragma once
// The engine core's font definitions: the table of named fonts read from ".kyvefont"
// scripts, the default character set, and for every (source, gensize) the characters
// the definitions using it need. CKyve owns one and forwards its font operations here.
//
// A font script:
//   <fontscript>
//     <font name="Title" source="fonts/a.ttf" size="20" gensize="30" lineheight="24"
//           ascender="18" descender="-6" baselineyoffset="2" shadowoffset="1:1"
//           shadowcolor="0:0:0:1" dynamic="true"/>
//     <language name="de"> <font .../> </language>
//   </fontscript>
// Element names and the language name compare ignoring ASCII case; "source" is a file
// name the file system resolves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/font_definition.h"

namespace Velto {

class IConfig;
class IDataFileSource;
class ILocaleSystem;
class IXMLNode;

// Read before the game's own script.
inline constexpr char kEngineFontFile[] = "kyve.kyvefont";
// The configuration key naming the game's script.
inline constexpr char kFontFileKey[] = "FONT_FILE";
// The file system's write flags for an exported script: outside the map, mapped names allowed.
inline constexpr int kFontScriptWriteFlags = 24;

// What the font store asks of the engine core's other services; empty members are absent.
// Each must outlive the font store.
struct SFontServices {
    IDataFileSource* files = nullptr;
    // Its character set (every character of the current texts) goes into the default set.
    ILocaleSystem* locale = nullptr;
    // The file system's current language.
    std::function<std::string()> currentLanguage;
    // The device description's name; nothing without a device description.
    std::function<std::optional<std::string>()> deviceName;
    IConfig* config = nullptr;
};

// Fills d from a "font" element (absent attributes read as empty text). False without an element.
bool ReadFontDefinition(const IXMLNode* element, float scale, SFontDefinition& d);
// Adds a "font" element for d under the node. False without a node.
bool WriteFontDefinition(IXMLNode* node, const std::string& name, const SFontDefinition& d);
// The scale of a script read without a load description: 0.46875 on "iphone", 0.9375 on
// "iphone4", else 1.
float GetDeviceFontScale(const std::string& deviceName);

class CFontDefinitions {
public:
    explicit CFontDefinitions(SFontServices services);

    // Replaces the list with every name, in table order.
    void GetFontNames(std::vector<std::string>& outNames) const;
    // Names match ignoring ASCII case. Unknown names leave the output alone.
    bool GetFontDefinition(const std::string& name, SFontDefinition& outDefinition) const;
    // The font character sets keep what the definition added.
    bool RemoveFontDefinition(const std::string& name);
    // The stored definition's characters stay and also go into its (source, gensize) set.
    bool UpdateFontDefinition(const std::string& name, const SFontDefinition& definition);
    // Stored with the default characters (the texts' characters and U+0020..U+007E) in
    // place of its own.
    bool AddFontDefinition(const std::string& name, const SFontDefinition& definition);
    // Merges the pair's characters into outSet, which must come from MakeFontCharacterSet.
    bool GetFontCharacterSet(const std::string& source, std::int32_t gensize, FontCharacterSet& outSet) const;
    // Reads the script at path, gives every "font" element without "gensize" one for the
    // scale, and writes it through the file system to folder under the same path. Only a
    // relative path of plain components is written, and only into a named folder.
    bool ExportFontScript(const std::string& path, const std::string& folder, float scale);
    // Clears the table, then reads "kyve.kyvefont" and the given script. An empty path reads
    // "kyve.kyvefont" with the current language and the device's scale, then the script
    // "FONT_FILE" names, "<device>_<FONT_FILE>" when the file system has it. The answer is
    // that of the last script read.
    bool LoadFontFile(const std::string& path, const std::string& language, float scale);

    const FontCharacterSet& GetDefaultCharacterSet() const { return defaultCharacters_; }

private:
    struct NameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using FontKey = std::pair<std::string, std::int32_t>;

    bool ParseFontFile(const std::string& path, const std::string& language, float scale);
    // file: the script as the maker wrote its name, for the warnings.
    bool ReadFontElement(const IXMLNode& element, float scale, const std::string& file);
    void AddTextCharacters();

    SFontServices services_;
    std::map<std::string, SFontDefinition, NameLess> definitions_;
    FontCharacterSet defaultCharacters_;
    // Ordered by the source's bytes, then gensize. They only grow.
    std::map<FontKey, FontCharacterSet> fontCharacters_;
};

} // namespace Velto
