#include "io/guid_stream.h"

#include "io/stream_writer.h"

namespace Velto {
namespace {

void PutLittleEndian(unsigned char* out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

std::uint32_t WriteGuid(IStreamWriter& writer, const KYVE_GUID& guid) {
    unsigned char bytes[kGuidStreamSize];
    PutLittleEndian(bytes, guid.guid.Data1, 4);
    PutLittleEndian(bytes + 4, guid.guid.Data2, 2);
    PutLittleEndian(bytes + 6, guid.guid.Data3, 2);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = guid.guid.Data4[i];
    PutLittleEndian(bytes + 16, guid.trailing, 4);
    return writer.Write(bytes, kGuidStreamSize);
}

} // namespace Velto
