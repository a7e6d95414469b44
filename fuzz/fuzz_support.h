#pragma once
// What every harness needs: the input as a stream over a copy of its bytes, and
// the input as a byte string for the in-memory file stand-ins.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "io/memory_stream_reader.h"

namespace Velto::Fuzz {

// libFuzzer inputs stay far below 4 GiB, so the length fits the stream's 32 bits.
inline std::shared_ptr<CMemoryStreamReader> Stream(const std::uint8_t* data, std::size_t size) {
    return std::make_shared<CMemoryStreamReader>(data, static_cast<std::uint32_t>(size), "fuzz");
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace Velto::Fuzz
