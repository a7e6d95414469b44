#include "platform/com/com.h"

#include <sys/random.h>

#include <cstring>

namespace Velto {

HRESULT CoCreateGuid(GUID* outGuid) {
    if (!outGuid)
        return E_FAIL;
    unsigned char bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof(bytes)) {
        ssize_t got = getrandom(bytes + filled, sizeof(bytes) - filled, 0);
        if (got <= 0)
            return E_FAIL;
        filled += static_cast<std::size_t>(got);
    }
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40); // version 4 in Data3
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant in Data4[0]
    std::memcpy(outGuid, bytes, sizeof(bytes));
    return S_OK;
}

bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

HRESULT CoCreateInstance(const CLSID&, IUnknown*, std::uint32_t, const IID&, void** outObject) {
    if (!outObject)
        return E_POINTER;
    *outObject = nullptr;
    return REGDB_E_CLASSNOTREG;
}

} // namespace Velto
