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

inline SDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                           const SBox& skipped = {}) {
    SDifference difference;
    double sum = 0.0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if ((i & 3) == 3 || skipped.Holds(static_cast<int>(i / 4) % width, static_cast<int>(i / 4) / width))
            continue;
        const int d = std::abs(a[i] - b[i]);
        sum += d;
        ++channels;
        if (d > difference.worst) {
            difference.worst = d;
            difference.worstX = static_cast<int>(i / 4) % width;
            difference.worstY = static_cast<int>(i / 4) / width;
        }
    }
    difference.mean = channels ? sum / static_cast<double>(channels) : 0.0;
    return difference;
}

// Empty when the target has nothing to read back (the null back end, a lost device).
inline SFrame ReadFrame(cD3D9RenderTarget* target) {
    SFrame frame;
    if (!target)
        return frame;
    frame.width = target->GetWidth();
    frame.height = target->GetHeight();
    std::vector<std::uint8_t> bgrx(static_cast<std::size_t>(frame.width) * frame.height * 4);
    if (!target->ReadPixels(bgrx.data(), static_cast<int>(bgrx.size())))
        return SFrame{};
    frame.rgba.resize(bgrx.size());
    for (std::size_t i = 0; i < bgrx.size(); i += 4) {
        frame.rgba[i] = bgrx[i + 2];
        frame.rgba[i + 1] = bgrx[i + 1];
        frame.rgba[i + 2] = bgrx[i];
        frame.rgba[i + 3] = 255;
    }
    return frame;
}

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
