/*
 * Both overloads run one template loop that enlarges the container, reads into the new part and
 * stops at the first short read.
 */
#include "io/stream_reader.h"

#include <algorithm>

namespace Velto {
namespace {

// First step; each further step doubles what arrived, so the work is linear.
constexpr std::uint32_t kFirstStep = 64 * 1024;

template <class Bytes>
std::uint32_t ReadGrowing(IStreamReader& reader, std::uint32_t count, Bytes& out) {
    out.clear();
    std::uint32_t done = 0;
    while (done < count) {
        // A count of 200 KB goes in steps of 64, 64 and 72 KB.
        const std::uint32_t step = std::min(count - done, std::max(kFirstStep, done));
        out.resize(static_cast<std::size_t>(done) + step);
        const std::uint32_t got = reader.Read(out.data() + done, step);
        done += got;
        if (got < step)
            break;
    }
    // Drops the tail that a short last read left unfilled.
    out.resize(done);
    return done;
}

} // namespace

std::uint32_t ReadUpTo(IStreamReader& reader, std::uint32_t count, std::string& out) {
    return ReadGrowing(reader, count, out);
}

std::uint32_t ReadUpTo(IStreamReader& reader, std::uint32_t count, std::vector<std::uint8_t>& out) {
    return ReadGrowing(reader, count, out);
}

} // namespace Velto
