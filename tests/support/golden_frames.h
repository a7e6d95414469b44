#pragma once
// Frames read back from the Direct3D 9 back end over Mesa and compared with
// reviewed goldens in tests/data; VELTO_WRITE_GOLDENS=1 writes the goldens
// instead (with ImageMagick).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "core/host.h"
#include "io/png_decoder.h"
#include "support/test_support.h"

namespace Velto::Test {

class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    int width = 0;
    int height = 0;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return width; }
    int GetClientHeight() override { return height; }
};

struct SFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

inline std::vector<std::uint8_t> DecodePng(const std::string& path, int& outWidth, int& outHeight) {
    const std::string bytes = ReadFileBytes(path);
    CPngDecoder decoder;
    std::vector<std::uint8_t> rgba;
    if (bytes.empty() ||
        decoder.DecodePng(rgba, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) != kPngOk)
        return {};
    outWidth = static_cast<int>(decoder.GetInfo().width);
    outHeight = static_cast<int>(decoder.GetInfo().height);
    return rgba;
}

// A box of the frame that a comparison leaves out.
struct SBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The largest difference of a colour channel, and the mean over all colour channels.
struct SDifference {
    int worst = 0;
    int worstX = 0;
    int worstY = 0;
    double mean = 0.0;
};

// Compared in golden_compare.cpp and read back in golden_frames.cpp, which the debug tree
// optimises: every demo and puzzle case runs them over whole frames.
SDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                    const SBox& skipped = {});

// Empty when the target has nothing to read back (the null back end, a lost device).
SFrame ReadFrame(cD3D9RenderTarget* target);

// The frame equals the golden within the tolerance, outside the skipped box; scratch is a file
// the writer may use.
inline void ExpectGoldenFrame(const SFrame& frame, const std::string& golden, const std::string& scratch,
                              const std::string& when, int tolerance, const SBox& skipped = {}) {
    const char* write = std::getenv("VELTO_WRITE_GOLDENS");
    if (write && std::string(write) == "1") {
        WriteFileBytes(scratch, std::string(frame.rgba.begin(), frame.rgba.end()));
        ASSERT_EQ(RunTool("convert -size " + std::to_string(frame.width) + "x" + std::to_string(frame.height) +
                          " -depth 8 rgba:" + scratch + " -strip " + golden),
                  0);
        return;
    }
    ASSERT_FALSE(frame.rgba.empty()) << when << ": nothing read back";
    int width = 0, height = 0;
    const std::vector<std::uint8_t> expected = DecodePng(golden, width, height);
    ASSERT_EQ(width, frame.width) << golden;
    ASSERT_EQ(height, frame.height) << golden;
    const SDifference difference = Compare(frame.rgba, expected, width, skipped);
    EXPECT_LE(difference.worst, tolerance)
        << when << ": worst channel difference at (" << difference.worstX << ", " << difference.worstY << ")";
}

} // namespace Velto::Test
