#pragma once
// Whether this test program is built with AddressSanitizer. Clang before 16 does not define
// __SANITIZE_ADDRESS__, so a guard on it alone silently drops what it guards.
#if defined(__SANITIZE_ADDRESS__)
#define VELTO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTO_TEST_ASAN 1
#endif
#endif
