#pragma once
// The COM pieces the engine calls: the GUID record, the GUID generator and reference counting.
#include <cstdint>

namespace Velto {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// Windows GUID layout: 16 bytes, little-endian fields.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

// The reference-counting half of the COM base interface; nothing the engine calls
// queries interfaces. Release answers the references left and destroys at zero.
class IUnknown {
public:
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// A random (version 4) GUID from the kernel's generator.
HRESULT CoCreateGuid(GUID* outGuid);

} // namespace Velto
