// The compressed stream: typed reads, strings and a bulk read to the end.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "io/compressed_stream_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::CCompressedStreamReader reader(Velto::Fuzz::Stream(data, size));
    std::uint32_t value = 0;
    std::string text;
    (void)reader.ReadU32(value);
    (void)reader.ReadString(text);
    (void)reader.GetSize();
    std::vector<std::uint8_t> chunk(65536);
    for (int i = 0; i < 4096 && !reader.IsEof() && !reader.HasError(); ++i) {
        if (reader.Read(chunk.data(), static_cast<std::uint32_t>(chunk.size())) == 0) break;
    }
    return 0;
}
