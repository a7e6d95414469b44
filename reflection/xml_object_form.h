#pragma once
// The text escapes of the XML object form. The object's own XML operations
// (WriteXml, ReadXml and their helpers) are CRttiClass members.
#include <string>
#include <string_view>

namespace Velto {

// The five characters " & < > ' become their entities; every other byte is copied.
void XmlEscape(std::string_view text, std::string& out);
// Only a whole entity of the five, ';' included, becomes its character; any
// other '&' and everything after it is copied as it stands.
void XmlUnescape(std::string_view text, std::string& out);

} // namespace Velto
