#pragma once
// The ChaCha20 block function (20 rounds, 32-bit block counter, 96-bit nonce): the
// keystream behind our GUIDs, so that their bytes cost no system call each.
#include <cstddef>
#include <cstdint>

namespace Velto {

// Writes `blocks` 64-byte blocks of keystream, counting from `counter`.
void ChaCha20Keystream(const std::uint32_t (&key)[8], std::uint32_t counter, const std::uint32_t (&nonce)[3],
                       std::uint8_t* out, std::size_t blocks);

// The same keystream without the wide registers ChaCha20Keystream takes where it can: the
// path every other processor runs, for tests on a machine that has them.
void ChaCha20KeystreamPortable(const std::uint32_t (&key)[8], std::uint32_t counter, const std::uint32_t (&nonce)[3],
                               std::uint8_t* out, std::size_t blocks);

} // namespace Velto
