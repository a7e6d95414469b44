// Reading a 64 MiB compressed stream, against LZ4's own decoder over the same blocks. The
// reads' allocations (after the reader's construction) are counted.
#include <benchmark/benchmark.h>
#include <lz4.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "io/compressed_stream_reader.h"
#include "io/compressed_stream_writer.h"
#include "io/dynamic_buffer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"

#include "bench/allocation_count.h"

namespace {

using namespace Velto;

// 64u << 20 is 67,108,864 bytes. The three benchmarks that report throughput use it as the work of
// one iteration, and it stays well inside 32 bits.
constexpr std::uint32_t kPlainSize = 64u << 20;
constexpr std::uint32_t kReadChunk = 64u << 10;

// Holds the compressed stream and an index of its blocks. The three vectors run in parallel: entry
// i of each describes the same block, so they must grow together.
struct Fixture {
    std::vector<std::uint8_t> stream;
    // Offsets of each block's LZ4 bytes and their sizes, for the raw decoder.
    std::vector<std::uint32_t> at, compressed, raw;

    Fixture() {
        // Saved hierarchies compress about 2:1: half noise, half small repeating values.
        std::mt19937 rng(42);
        std::vector<std::uint8_t> plain(kPlainSize);
        // Bytes 0 to 31 are noise, 32 to 47 are all 2 and 48 to 63 are all 3, then noise again.
        // The noise hardly compresses, while the runs of 16 equal bytes do.
        for (std::uint32_t i = 0; i < kPlainSize; ++i)
            plain[i] = (i / 32) % 2 == 0 ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>((i / 16) & 0x3F);
        {
            // The inner scope destroys the writer before the stream is walked below, so whatever
            // it writes on destruction is already in the vector.
            CCompressedStreamWriter writer(std::make_shared<CMemoryStreamWriter>(stream));
            writer.Write(plain.data(), kPlainSize);
        }
        // Blocks start after 12 bytes, each with its compressed size, its raw size and then its
        // payload. With c = 1000 in the first block, the payload is at 20 and the next header at
        // 1020. The condition stops the walk when fewer than 8 bytes are left for a header.
        for (std::size_t pos = 12; pos + 8 <= stream.size();) {
            std::uint32_t c, r;
            std::memcpy(&c, &stream[pos], 4);
            std::memcpy(&r, &stream[pos + 4], 4);
            at.push_back(static_cast<std::uint32_t>(pos + 8));
            compressed.push_back(c);
            raw.push_back(r);
            pos += 8 + c;
        }
    }
};

// The static is built on the first call, so each benchmark calls this before its timed loop to
// keep the compression out of the figures.
const Fixture& Data() {
    static const Fixture fixture;
    return fixture;
}

// The reads and the allocations they made are added to the counts given.
std::uint64_t ReadStream(const Fixture& f, std::vector<std::uint8_t>& out, std::shared_ptr<IDynamicBuffer> work,
                         long long* reads = nullptr, long long* allocations = nullptr) {
    CCompressedStreamReader reader(std::make_shared<CMemoryStreamReader>(f.stream), std::move(work));
    std::uint64_t total = 0;
    const auto chunk = static_cast<std::uint32_t>(out.size());
    // Taken after the reader exists, so that only allocations made by the reads themselves enter
    // the difference below.
    const long long allocated = AllocationCount();
    long long count = 0;
    // Starting got at 1 lets the loop begin. The last read, which returns 0, is counted too: if
    // every 64 KiB read is filled, 64 MiB takes 1024 reads plus that one.
    for (std::uint32_t got = 1; got > 0; ++count) {
        got = reader.Read(out.data(), chunk);
        total += got;
    }
    if (reads != nullptr)
        *reads += count;
    if (allocations != nullptr)
        *allocations += AllocationCount() - allocated;
    return total;
}

// Each block overwrites the one before. The output limit given to LZ4 is raw[i] and not the size
// of the buffer, so the caller's buffer must hold the largest raw block.
std::uint64_t DecodeBlocks(const Fixture& f, std::vector<std::uint8_t>& block) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < f.at.size(); ++i) {
        total += LZ4_decompress_safe(reinterpret_cast<const char*>(&f.stream[f.at[i]]), reinterpret_cast<char*>(block.data()),
                                     static_cast<int>(f.compressed[i]), static_cast<int>(f.raw[i]));
    }
    return total;
}

void BM_CompressedStreamRead(benchmark::State& state) {
    const Fixture& f = Data();
    std::vector<std::uint8_t> out(kReadChunk);
    // One work buffer serves the readers of all iterations, so it lives outside the loop.
    auto work = std::make_shared<CDynamicBuffer>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadStream(f, out, work));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPlainSize);
}
BENCHMARK(BM_CompressedStreamRead)->Unit(benchmark::kMillisecond);

void BM_Lz4DecompressSafe(benchmark::State& state) {
    const Fixture& f = Data();
    std::vector<std::uint8_t> block(0x40000);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeBlocks(f, block));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPlainSize);
}
BENCHMARK(BM_Lz4DecompressSafe)->Unit(benchmark::kMillisecond);

// Both in one loop, so the ratio compares runs under the same machine conditions.
void StreamOverRawDecoder(benchmark::State& state, std::uint32_t readChunk) {
    const Fixture& f = Data();
    std::vector<std::uint8_t> out(readChunk);
    std::vector<std::uint8_t> block(0x40000);
    auto work = std::make_shared<CDynamicBuffer>();
    double streamSeconds = 0;
    double rawSeconds = 0;
    long long reads = 0;
    long long allocations = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Both counters keep adding up over the iterations, and are divided only once at the end.
        benchmark::DoNotOptimize(ReadStream(f, out, work, &reads, &allocations));
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DecodeBlocks(f, block));
        const auto t2 = std::chrono::steady_clock::now();
        streamSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // Megabytes here are 10^6 bytes, so one iteration counts as about 67.1.
    const double megabytes = static_cast<double>(state.iterations()) * kPlainSize / 1e6;
    state.counters["stream_MBps"] = megabytes / streamSeconds;
    state.counters["lz4_safe_MBps"] = megabytes / rawSeconds;
    // A ratio of times, not speeds: 1.5 means the stream reader takes half as long again as the
    // bare decoder.
    state.counters["stream_over_lz4"] = streamSeconds / rawSeconds;
    state.counters["ratio_pct"] = 100.0 * f.stream.size() / kPlainSize;
    state.counters["allocations_per_read"] = static_cast<double>(allocations) / static_cast<double>(reads);
}

void BM_StreamOverRawDecoder(benchmark::State& state) { StreamOverRawDecoder(state, kReadChunk); }
BENCHMARK(BM_StreamOverRawDecoder)->Unit(benchmark::kMillisecond);

// Reads of a whole block each, as a load that takes the stream into memory at once makes them.
void BM_WholeBlockReadsOverRawDecoder(benchmark::State& state) { StreamOverRawDecoder(state, 0x40000); }
BENCHMARK(BM_WholeBlockReadsOverRawDecoder)->Unit(benchmark::kMillisecond);

} // namespace
