#include "core/font_definition.h"

#include "core/string_utils.h"
#include "core/value_text.h"

namespace Velto {

FontCharacterSet MakeFontCharacterSet() {
    FontCharacterSet set;
    set.set_empty_key(kCharacterSetEmptyKey);
    set.set_deleted_key(kCharacterSetDeletedKey);
    return set;
}

void MergeCharacterSet(FontCharacterSet& into, const FontCharacterSet& from) {
    for (std::uint32_t codePoint : from) into.insert(codePoint);
}

void AddCodePointRange(FontCharacterSet& into, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t codePoint = first; codePoint <= last && codePoint < kCharacterSetDeletedKey; ++codePoint)
        into.insert(codePoint);
}

SFontDefinition::SFontDefinition() : characterSet(MakeFontCharacterSet()) {}

std::string GetFontKey(const SFontDefinition& definition) {
    std::string key = definition.source + "_" + IntToString(definition.gensize);
    ToUpperAscii(key);
    for (char& c : key) {
        if (c == '.') c = '_';
    }
    return key;
}

} // namespace Velto
