/*
 * Walks two RGBA buffers byte by byte up to the shorter one's end and gives the largest colour
 * difference, the first pixel that has it, and the mean.
 */
#include "support/golden_frames.h"

#include <cstdlib>

namespace Velto::Test {

SDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                    const SBox& skipped) {
    SDifference difference;
    double sum = 0.0;
    std::size_t channels = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        // Alpha, byte 3 of each four, is left out. With width 10, byte 52 belongs to pixel 13, at
        // (3, 1).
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

} // namespace Velto::Test
