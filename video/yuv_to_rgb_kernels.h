#pragma once
// The vector paths of the YUV converter: each converts the leading columns of
// a row pair, in blocks of eight, from the same packed table words as the
// scalar path, and answers how many columns it did; the scalar path does the
// rest. Internal to the converter.
#include <cstdint>

namespace Velto {

using YuvRowPairKernel = int (*)(std::uint8_t* d0, std::uint8_t* d1, const std::uint8_t* y0, const std::uint8_t* y1,
                                 const std::uint8_t* u, const std::uint8_t* v, int width, const std::uint32_t* table);

struct SYuvKernels {
    YuvRowPairKernel bgra420 = nullptr;
    YuvRowPairKernel rgba420 = nullptr;
    YuvRowPairKernel bgraNv12 = nullptr;
    // The same three for the built-in table only: its values worked out by integer
    // arithmetic instead of looked up, which gathers make slow, giving the same bytes.
    // Null where a path has none.
    YuvRowPairKernel builtInBgra420 = nullptr;
    YuvRowPairKernel builtInRgba420 = nullptr;
    YuvRowPairKernel builtInBgraNv12 = nullptr;
};

// Built with AVX2 code generation; call only where the processor has it.
SYuvKernels GetAvx2YuvKernels();

} // namespace Velto
