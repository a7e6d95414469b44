#pragma once
// The text escapes of the XML object form. The object's own XML operations
// (WriteXml, ReadXml and their helpers) are CRttiClass members.
#include <cstdint>
#include <string>
#include <string_view>

namespace Velto {

class CRttiClass;

// The five characters " & < > ' become their entities; every other byte is copied.
void XmlEscape(std::string_view text, std::string& out);
// Only a whole entity of the five, ';' included, becomes its character; any
// other '&' and everything after it is copied as it stands.
void XmlUnescape(std::string_view text, std::string& out);

// An error for each GUID of the text (several joined by '|') with a number outside both ranges of
// its word, named with the object's place at the line and what holds the GUID (a field's or a
// trigger's name): the file is read as it always was, and may name another object than meant.
void CheckGuidText(const CRttiClass& object, const std::string& by, const std::string& text, std::uint32_t line);

} // namespace Velto
