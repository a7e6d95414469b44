#pragma once
// A scriptable Direct3D 9 device for the back end's logic tests: every device call
// is recorded with its arguments, and the caps, adapters, modes and the answers of
// CreateDevice, TestCooperativeLevel and Reset come from the script.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace Velto::Test {

// What a texture level locked whole with D3DLOCK_DISCARD holds before the caller writes it.
inline constexpr std::uint8_t kDiscardedByte = 0xCD;

struct SRecordedCall {
    std::string name;
    std::vector<std::uint64_t> args;
    D3DMATRIX matrix{};
};

struct SRecordingScript {
    D3DCAPS9 caps{};
    UINT adapterCount = 1;
    std::string adapterName = "display0";
    HMONITOR monitor = reinterpret_cast<HMONITOR>(1);
    std::vector<D3DDISPLAYMODE> modes;
    // Answers of CreateDevice, in order; D3D_OK once empty.
    std::deque<HRESULT> createDeviceAnswers;
    // Answers of TestCooperativeLevel and Reset; D3D_OK once empty.
    std::deque<HRESULT> cooperativeAnswers;
    std::deque<HRESULT> resetAnswers;
    // What every read-back pixel holds (B, G, R, X bytes of this word).
    std::uint32_t renderTargetPixel = 0x00336699;
    bool refuseDirect3D = false;
};

class RecordingD3D9 {
public:
    // Installs the recording entry in the "d3d9.dll" module; the destructor takes it out.
    RecordingD3D9();
    ~RecordingD3D9();

    SRecordingScript script;
    std::vector<SRecordedCall> calls;
    int liveObjects = 0;

    void Clear() { calls.clear(); }
    std::size_t Count(const std::string& name) const;
    // The calls of one name, in order.
    std::vector<SRecordedCall> Named(const std::string& name) const;
    bool Has(const std::string& name, const std::vector<std::uint64_t>& args) const;
    // Caps of a device with everything these back ends use: NPOT, hardware T&L,
    // interval one, per-stage constants, 4 stages.
    static D3DCAPS9 FullCaps();

    void Record(const std::string& name, std::vector<std::uint64_t> args, const D3DMATRIX* matrix = nullptr);
    static RecordingD3D9* Current();
};

} // namespace Velto::Test
