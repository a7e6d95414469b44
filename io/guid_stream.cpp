/*
 * Converts a GUID and its trailing word to and from a fixed 20-byte block. Both directions go
 * through EncodeGuid: writing sends its result, while reading uses it to prefill the buffer.
 * Values are built by shifts, so the stored form depends neither on the machine's byte order nor
 * on structure padding.
 */
#include "io/guid_stream.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"

namespace Velto {
namespace {

// Puts the lowest byte first: 0x1234 with 2 bytes becomes 34 12. At most 4 bytes may be asked for,
// as a larger shift would exceed the 32-bit value.
void PutLittleEndian(unsigned char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::uint32_t GetLittleEndian(const unsigned char* in, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
    return value;
}

// The offsets 0, 4, 6, 8 and 16 must match those in ReadGuid.
void EncodeGuid(const KYVE_GUID& guid, unsigned char* bytes) {
    PutLittleEndian(bytes, guid.guid.Data1, 4);
    PutLittleEndian(bytes + 4, guid.guid.Data2, 2);
    PutLittleEndian(bytes + 6, guid.guid.Data3, 2);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = guid.guid.Data4[i];
    PutLittleEndian(bytes + 16, guid.trailing, 4);
}

} // namespace

std::uint32_t WriteGuid(IStreamWriter& writer, const KYVE_GUID& guid) {
    unsigned char bytes[kGuidStreamSize];
    EncodeGuid(guid, bytes);
    return writer.Write(bytes, kGuidStreamSize);
}

std::uint32_t ReadGuid(IStreamReader& reader, KYVE_GUID& guid) {
    // Starts from the current form, so bytes a short read misses keep their values.
    unsigned char bytes[kGuidStreamSize];
    EncodeGuid(guid, bytes);
    // If 6 bytes arrive, Data1 and Data2 are decoded from the stream and the rest from the
    // prefilled bytes.
    const std::uint32_t delivered = reader.Read(bytes, kGuidStreamSize);
    guid.guid.Data1 = GetLittleEndian(bytes, 4);
    guid.guid.Data2 = static_cast<std::uint16_t>(GetLittleEndian(bytes + 4, 2));
    guid.guid.Data3 = static_cast<std::uint16_t>(GetLittleEndian(bytes + 6, 2));
    for (int i = 0; i < 8; ++i)
        guid.guid.Data4[i] = bytes[8 + i];
    guid.trailing = GetLittleEndian(bytes + 16, 4);
    // Applied to the decoded value whatever the count, so even a read that delivers nothing passes
    // through it.
    guid = WithSavedFirstWord(guid);
    return delivered;
}

} // namespace Velto
