#include "gfx/temp_matrix.h"

namespace Velto {
namespace {

constexpr int kRingSize = 8;

struct TempMatrixRing {
    float matrices[kRingSize][16];
    int index = 0;

    TempMatrixRing() {
        for (auto& matrix : matrices) {
            for (int element = 0; element < 16; ++element)
                matrix[element] = element % 5 == 0 ? 1.0f : 0.0f;
        }
    }
};

} // namespace

float* GetTempMatrix() {
    static TempMatrixRing ring;
    ring.index = (ring.index + 1) % kRingSize;
    return ring.matrices[ring.index];
}

} // namespace Velto
