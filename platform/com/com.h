#pragma once
// The COM pieces the engine calls: the GUID record, the GUID generator, reference
// counting, interface queries and class creation.
#include <cstdint>

namespace Velto {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
inline bool SUCCEEDED(HRESULT result) { return result >= 0; }
inline bool FAILED(HRESULT result) { return result < 0; }

// Windows GUID layout: 16 bytes, little-endian fields.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;

bool operator==(const GUID& a, const GUID& b);
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The COM base interface. Release answers the references left and destroys at
// zero. An object that offers other interfaces answers QueryInterface with an
// added reference; the rest offer none.
class IUnknown {
public:
    virtual HRESULT QueryInterface(const IID&, void** outObject) {
        if (!outObject)
            return E_POINTER;
        *outObject = nullptr;
        return E_NOINTERFACE;
    }
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// A random (version 4) GUID from the kernel's generator.
HRESULT CoCreateGuid(GUID* outGuid);
// Replays and tests: from now on CoCreateGuid answers a sequence fixed by the seed (still
// version 4 GUIDs), the same in every run; ClearGuidSequence goes back to the kernel's.
void SetGuidSequence(std::uint64_t seed);
void ClearGuidSequence();

// Where the seeded sequence stands (0 without one), and the sequence moved on by so many
// GUIDs, as that many calls would.
std::uint64_t GetGuidSequenceState();
void AdvanceGuidSequence(std::uint64_t guids);
// For work on a worker whose GUIDs must not take the sequence's places at whatever moment
// the worker reaches them: while one lives, CoCreateGuid on the thread that made it answers
// from a lane of its own, started from a state the game's thread took beforehand and apart
// from the sequence's own GUIDs, and counts them; the game's thread moves the sequence on by
// the count when it takes the work in. Without a sequence the kernel's GUIDs come as before.
// One made under another on the same thread draws from that one.
class CGuidSequenceApart {
public:
    explicit CGuidSequenceApart(std::uint64_t from);
    ~CGuidSequenceApart();
    CGuidSequenceApart(const CGuidSequenceApart&) = delete;
    CGuidSequenceApart& operator=(const CGuidSequenceApart&) = delete;
    // The GUIDs drawn under this one (and those nested in it).
    std::uint64_t Count() const { return owner_->count_; }

private:
    friend HRESULT CoCreateGuid(GUID* outGuid);
    CGuidSequenceApart* owner_ = this;
    std::uint64_t state_ = 0;
    std::uint64_t count_ = 0;
};

constexpr std::uint32_t CLSCTX_INPROC_SERVER = 0x1;

// No COM classes are registered here: every class answers REGDB_E_CLASSNOTREG
// and the out pointer is cleared.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, std::uint32_t context, const IID& iid,
                         void** outObject);

} // namespace Velto
