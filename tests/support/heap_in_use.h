#pragma once
// Bytes the heap has handed out and not taken back: a bound on what a reader keeps, read the
// same way in the sanitized and the release trees.
#include <cstddef>

#include "support/sanitizer_build.h"

#ifdef VELTO_TEST_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace Velto::Test {

inline std::size_t HeapBytesInUse() {
#ifdef VELTO_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace Velto::Test
