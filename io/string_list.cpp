/*
 * Reads a stored count, checks it against the bytes left, then reads that many strings.
 */
#include "io/string_list.h"

#include "io/stream_reader.h"

namespace Velto {

std::uint32_t ReadStringList(IStreamReader& reader, std::vector<std::string>& list) {
    std::uint32_t count = 0;
    std::uint32_t total = reader.ReadU32(count);
    const std::uint32_t size = reader.GetSize();
    const std::uint32_t position = reader.Tell();
    const std::uint32_t left = size > position ? size - position : 0;
    // With 20 bytes left at most 5 strings fit; dividing avoids overflow in count * 4.
    if (count > left / 4) {
        list.clear();
        return total;
    }
    list.resize(count);
    for (auto& text : list)
        total += reader.ReadString(text);
    return total;
}

} // namespace Velto
