#pragma once
// The parts of the binary forms that every reflected object writes and reads
// itself (the record operations are CRttiClass members): the standalone field
// record, and the tagged blocks that classes put into their custom data.
#include <cstdint>

namespace Velto {

class CClassField;
class CRttiClass;
class IStreamReader;
class IStreamWriter;

// A standalone field record (kind 1 version 3): envelope, name key,
// qualified name, value kind, the value. Answers the record's size.
std::uint32_t WriteFieldRecord(IStreamWriter& writer, const CRttiClass& object, const CClassField& field);
// Reads one field record of version 3 or 1 into the object, or skips it.
// False when no whole record envelope was there; the reader then stands at
// the stream's end.
bool ReadFieldRecord(IStreamReader& reader, CRttiClass& object);

// The editor kind of a version-1 record's type code.
std::int32_t TranslateVersion1TypeCode(std::uint8_t code);

// Tagged blocks: an 8-byte header (32-bit body size, 32-bit tag), then the body.
// WriteBlockHeader answers the header's position for PatchBlockSize.
std::uint32_t WriteBlockHeader(IStreamWriter& writer, std::uint32_t tag);
bool PatchBlockSize(IStreamWriter& writer, std::uint32_t position, std::uint32_t size);
// The body size when a whole header with the tag came; otherwise 0 and the
// reader back where it was.
std::uint32_t ReadBlockHeader(IStreamReader& reader, std::uint32_t tag);

} // namespace Velto
