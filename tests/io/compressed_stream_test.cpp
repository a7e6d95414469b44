/*
 * Compresses generated data in memory with the block writer and reads it back, checking the byte
 * layout, values and strings, seeks, large direct reads and damaged input. The helpers form the
 * path most tests take: Sample makes the plain bytes, Compress turns them into a finished stream,
 * Open puts a reader over a copy, and ReadAll drains it. Since a read of 0 bytes means either the
 * end or a failure, tests that care which it was ask HasError afterwards. A counting source shows
 * how much compressed data a seek costs, and a Python script checks the format in both directions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "core/compression.h"
#include "io/compressed_stream_reader.h"
#include "io/compressed_stream_writer.h"
#include "io/dynamic_buffer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "support/test_support.h"

namespace Velto {
namespace {
namespace Tools = Velto::Test;

using Bytes = std::vector<std::uint8_t>;

// Compressible but not trivial: runs, counters and noise.
Bytes Sample(std::size_t size, unsigned seed = 1) {
    // The same size and seed give the same bytes in each run, so a failure can be repeated.
    std::mt19937 rng(seed);
    Bytes bytes(size);
    // Stretches of 64 bytes alternate: one of noise, then two in which the value rises by one
    // every 7 bytes. Offsets 0 to 63 are noise, and offset 70 holds 10.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = (i / 64) % 3 == 0 ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>(i / 7);
    return bytes;
}

// Finish has to come before the return, as the writer is destroyed only after the result has been
// formed. The writer goes through the target into the local vector, so that vector is declared
// first.
Bytes Compress(const Bytes& plain) {
    Bytes stream;
    auto target = std::make_shared<CMemoryStreamWriter>(stream);
    CCompressedStreamWriter writer(target);
    EXPECT_EQ(writer.Write(plain.data(), static_cast<std::uint32_t>(plain.size())), plain.size());
    EXPECT_TRUE(writer.Finish());
    return stream;
}

// Copies instead of casting, because block headers follow packed data of any length and may be
// unaligned. The caller makes sure that four bytes exist at the offset.
std::uint32_t Word(const Bytes& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The reader holds a copy of exactly the stream's size.
std::shared_ptr<CCompressedStreamReader> Open(const Bytes& stream) {
    // Callers pass temporaries, as in Open(Compress(plain)), so the reader cannot lean on the
    // argument's storage.
    return std::make_shared<CCompressedStreamReader>(
        std::make_shared<CMemoryStreamReader>(stream.data(), static_cast<std::uint32_t>(stream.size())));
}

// Stops at the first read that delivers nothing, and returns what came before it even if the
// stream then failed. The chunk must not be 0, or the result is empty at once.
Bytes ReadAll(IStreamReader& reader, std::uint32_t chunk = 0x10000) {
    Bytes out;
    Bytes part(chunk);
    while (std::uint32_t got = reader.Read(part.data(), chunk))
        out.insert(out.end(), part.begin(), part.begin() + got);
    return out;
}

// The header is 12 bytes: a magic word, the block size and the total plain size. Each block adds a
// word for its packed size, a word for its plain size, and the packed bytes. Data shorter than a
// full block lowers the header's block size to its own length, 100 for 100 bytes.
TEST(CompressedStreamTest, HeaderAndBlockLayout) {
    const struct {
        const char* name;
        std::size_t size;
        std::uint32_t blockSize;
        std::vector<std::uint32_t> rawSizes;
    } cases[] = {
        {"empty", 0, 0, {}},
        {"small", 100, 100, {100}},
        {"one full block", 0x40000, 0x40000, {0x40000}},
        {"one byte more", 0x40001, 0x40000, {0x40000, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Compress(Sample(c.size));
        ASSERT_GE(stream.size(), 12u);
        EXPECT_EQ(Word(stream, 0), 0xC0AA5E55u);
        EXPECT_EQ(Word(stream, 4), c.blockSize);
        EXPECT_EQ(Word(stream, 8), c.size);
        std::vector<std::uint32_t> rawSizes;
        std::size_t at = 12;
        // Both size words must be there before they are read. The walk then jumps by the packed
        // size, so ending exactly at the stream's size proves that no stray bytes lie between or
        // after the blocks.
        while (at + 8 <= stream.size()) {
            rawSizes.push_back(Word(stream, at + 4));
            at += 8 + Word(stream, at);
        }
        EXPECT_EQ(at, stream.size());
        EXPECT_EQ(rawSizes, c.rawSizes);
    }
    EXPECT_EQ(Compress({}).size(), 12u);
}

TEST(CompressedStreamTest, RoundTripsEverySize) {
    // The sizes sit on both sides of the 0x40000 block boundary, and the last one makes three full
    // blocks and a short one.
    for (std::size_t size : {0u, 1u, 255u, 0x3FFFFu, 0x40000u, 0x40001u, 3u * 0x40000u + 7u}) {
        SCOPED_TRACE(size);
        const Bytes plain = Sample(size, static_cast<unsigned>(size));
        auto reader = Open(Compress(plain));
        EXPECT_EQ(reader->GetSize(), size);
        EXPECT_EQ(reader->IsEof(), size == 0);
        // A chunk of 100000 does not divide the block size, so reads cross blocks: the third
        // covers offsets 200000 to 299999, over the boundary at 262144.
        EXPECT_EQ(ReadAll(*reader, 100000), plain);
        EXPECT_TRUE(reader->IsEof());
        EXPECT_FALSE(reader->HasError());
    }
}

TEST(CompressedStreamTest, ValuesStringsAndPatchesRoundTrip) {
    Bytes stream;
    {
        // Finish is not called here; leaving the scope destroys the writer, which completes the
        // stream before it is opened below.
        CCompressedStreamWriter writer(std::make_shared<CMemoryStreamWriter>(stream), std::make_shared<CDynamicBuffer>(0));
        EXPECT_EQ(writer.Write16(std::uint16_t{7}), 2u);
        // Patching past the collected bytes extends them.
        EXPECT_EQ(writer.WriteAt("\x09\0\0\0", 4, 4), 8u);
        EXPECT_EQ(writer.WriteString("text"), 8u);
        EXPECT_EQ(writer.WriteString(""), 4u);
        EXPECT_EQ(writer.Write64(0.25), 8u);
        EXPECT_EQ(writer.WriteCString(nullptr), 0u);
        // The patch ends at 8, the string with its length word adds 8, the empty string 4 and the
        // double 8, which makes 28. The null C string adds nothing.
        EXPECT_EQ(writer.Tell(), 28u);
    }
    auto reader = Open(stream);
    std::uint16_t half = 0;
    // Starts at 1 so that the zero from the two bytes skipped before the patch, offsets 2 and 3,
    // is seen to arrive.
    std::uint16_t gap = 1;
    std::uint32_t patched = 0;
    std::string text = "x";
    double d = 0;
    reader->ReadU16(half);
    reader->ReadU16(gap);
    reader->ReadU32(patched);
    EXPECT_EQ(half, 7);
    EXPECT_EQ(gap, 0);
    EXPECT_EQ(patched, 9u);
    EXPECT_EQ(reader->ReadString(text), 8u);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(reader->ReadString(text), 4u);
    EXPECT_EQ(text, "");
    reader->Read64(d);
    EXPECT_EQ(d, 0.25);
    // A length beyond the stream empties the string and counts only the length bytes.
    EXPECT_TRUE(reader->IsEof());

    Bytes damaged;
    {
        CCompressedStreamWriter writer(std::make_shared<CMemoryStreamWriter>(damaged));
        // A length word that claims far more than the few bytes written after it.
        writer.Write32(std::uint32_t{1000});
        writer.WriteRaw("abc");
    }
    text = "held";
    EXPECT_EQ(Open(damaged)->ReadString(text), 4u);
    EXPECT_EQ(text, "");
}

TEST(CompressedStreamTest, RefusesABlockSizeAboveTheLimit) {
    Bytes stream = Compress(Sample(100));
    // One more than the block size the writer uses for large data. The block itself stays intact,
    // so only the header's word can cause the refusal.
    const std::uint32_t tooLarge = 0x40001;
    std::memcpy(stream.data() + 4, &tooLarge, 4);
    auto reader = Open(stream);
    std::uint8_t byte;
    EXPECT_EQ(reader->Read(&byte, 1), 0u);
    EXPECT_TRUE(reader->HasError());
}

// Counts what the compressed reader asks of its source.
class CountingReader final : public IStreamReader {
public:
    // The inner reader works on the caller's vector and not on a copy, so the vector must outlive
    // this object.
    explicit CountingReader(const Bytes& bytes) : inner_(bytes) {}
    std::uint32_t ReadU32(std::uint32_t& out) override { return Count(inner_.ReadU32(out)); }
    std::uint32_t ReadU16(std::uint16_t& out) override { return Count(inner_.ReadU16(out)); }
    std::uint32_t ReadU8(std::uint8_t& out) override { return Count(inner_.ReadU8(out)); }
    std::uint32_t ReadU8(std::int8_t& out) override { return Count(inner_.ReadU8(out)); }
    std::uint32_t ReadString(std::string& out) override { return Count(inner_.ReadString(out)); }
    std::uint32_t Read64(double& out) override { return Count(inner_.Read64(out)); }
    std::uint32_t Read32(std::int32_t& out) override { return Count(inner_.Read32(out)); }
    std::uint32_t Read32(float& out) override { return Count(inner_.Read32(out)); }
    std::uint32_t ReadBool(bool& out) override { return Count(inner_.ReadBool(out)); }
    std::uint32_t Read(void* buffer, std::uint32_t count) override { return Count(inner_.Read(buffer, count)); }
    // Relative seeks pass through unrecorded; the seeks list holds absolute ones only.
    void SeekRelative(std::int32_t delta) override { inner_.SeekRelative(delta); }
    void Seek(std::uint32_t position) override {
        seeks.push_back(position);
        inner_.Seek(position);
    }
    std::uint32_t Tell() override { return inner_.Tell(); }
    bool IsEof() override { return inner_.IsEof(); }
    std::uint32_t GetSize() override { return inner_.GetSize(); }
    const char* GetName() override { return "counted"; }

    // Targets in the order asked, so back() is the latest seek.
    std::vector<std::uint32_t> seeks;
    // Bytes delivered, not bytes requested. Tests reset it to measure a single step.
    std::uint32_t bytesRead = 0;

private:
    // Hands its argument back, so each override can count and return in one expression.
    std::uint32_t Count(std::uint32_t n) {
        bytesRead += n;
        return n;
    }
    CMemoryStreamReader inner_;
};

TEST(CompressedStreamTest, ReadsAcrossBlocksAndSeeks) {
    const std::uint32_t size = 3 * 0x40000 + 7;
    const Bytes plain = Sample(size, 9);
    const Bytes stream = Compress(plain);
    auto source = std::make_shared<CountingReader>(stream);
    CCompressedStreamReader reader(source);
    EXPECT_STREQ(reader.GetName(), "counted");
    Bytes part(64);

    // One read across the first block boundary.
    reader.Seek(0x40000 - 10);
    // Ten bytes come from the first block and 54 from the second, which is why the position ends
    // at 0x40000 + 54.
    ASSERT_EQ(reader.Read(part.data(), 64), 64u);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin() + 0x40000 - 10));
    EXPECT_EQ(reader.Tell(), 0x40000u + 54);

    // Forward into the last block, then back into the first: the source restarts
    // just past the header and only the first block is decoded.
    reader.Seek(3 * 0x40000 + 1);
    // The last block holds 7 bytes and the seek skipped one, so these 6 reach exactly to the end.
    ASSERT_EQ(reader.Read(part.data(), 6), 6u);
    EXPECT_TRUE(std::equal(part.begin(), part.begin() + 6, plain.begin() + 3 * 0x40000 + 1));
    // Cleared here so that the next check sees the cost of the backward seek alone.
    source->bytesRead = 0;
    reader.Seek(5);
    EXPECT_EQ(source->seeks.back(), 12u);
    // The first block's two size words and its packed bytes, nothing more. No read has been made
    // yet, so the seek itself does the loading.
    EXPECT_EQ(source->bytesRead, 8 + Word(stream, 12));
    ASSERT_EQ(reader.Read(part.data(), 64), 64u);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin() + 5));

    // Seeking to the end: Eof, the size stays, reads give nothing until a seek back.
    reader.Seek(size + 100);
    EXPECT_TRUE(reader.IsEof());
    EXPECT_EQ(reader.Tell(), size);
    EXPECT_EQ(reader.GetSize(), size);
    EXPECT_EQ(reader.Read(part.data(), 64), 0u);
    reader.Seek(0);
    ASSERT_EQ(reader.Read(part.data(), 64), 64u);
    EXPECT_TRUE(std::equal(part.begin(), part.end(), plain.begin()));

    // From position 64 this would land below zero; the position is held at 0.
    reader.SeekRelative(-1000);
    EXPECT_EQ(reader.Tell(), 0u);
    reader.SeekRelative(0x40000 * 2);
    EXPECT_EQ(reader.Tell(), 0x80000u);
    // From 0x80000 the sum is 0x8007FFFF, which does not fit a signed 32-bit number, yet the seek
    // must still stop at the end rather than wrap backwards.
    reader.SeekRelative(0x7FFFFFFF);
    EXPECT_TRUE(reader.IsEof());
    EXPECT_FALSE(reader.HasError());
}

// Reads that take whole blocks get them decoded straight into the caller's buffer; a seek
// back into such a block must still find its bytes, from a source in memory or any other.
TEST(CompressedStreamTest, WholeBlockReadsAndSeeksBackIntoThemDeliverTheSameBytes) {
    constexpr std::uint32_t kBlock = 0x40000;
    const std::uint32_t size = 3 * kBlock + 7;
    const Bytes plain = Sample(size, 11);
    const Bytes stream = Compress(plain);
    constexpr std::int64_t kNoSeek = -1;
    // A seekTo of -1 goes on from the current position. The field is 64 bits wide, so -1 cannot
    // collide with a real 32-bit offset.
    struct Step {
        std::int64_t seekTo;
        std::uint32_t count;
    };
    // In the fourth case the reader stands at a block's end and asks for a block and a byte, so
    // one whole block is followed by a partial one. The later seek to kBlock + 3 goes back into
    // the whole one. The last read starts at kBlock + 53 and gets 2 * kBlock - 46 bytes, because
    // the stream ends there.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"the whole stream in one read", {{kNoSeek, size + 100}}},
        {"block-sized reads", {{kNoSeek, kBlock}, {kNoSeek, kBlock}, {kNoSeek, kBlock}, {kNoSeek, kBlock}}},
        {"back into a block read whole", {{kNoSeek, kBlock}, {5, 100}, {kNoSeek, kBlock}, {kNoSeek, 10}}},
        {"to a block's end, then a whole block and a byte",
         {{kBlock - 10, 10}, {kNoSeek, kBlock + 1}, {kBlock + 3, 50}, {kNoSeek, 2 * kBlock}}},
        {"two whole blocks, then back into the second and the first",
         {{kNoSeek, 2 * kBlock}, {kBlock + 100, kBlock}, {kNoSeek, 4}, {0, 10}}},
        {"the short last block whole, then its end again", {{kNoSeek, 3 * kBlock}, {kNoSeek, 7}, {size - 3, 3}, {kNoSeek, 1}}},
        {"a seek to the end after a whole block", {{kNoSeek, kBlock}, {size, 10}, {kBlock - 1, 2}}},
    };
    for (const bool inMemory : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inMemory ? ", in memory" : ", through reads"));
            // This source is not a memory reader, so the compressed reader has to fetch packed
            // bytes through Read calls.
            std::shared_ptr<IStreamReader> source = std::make_shared<CountingReader>(stream);
            if (inMemory)
                source = std::make_shared<CMemoryStreamReader>(stream);
            CCompressedStreamReader reader(source);
            std::uint32_t position = 0;
            for (const Step& step : c.steps) {
                if (step.seekTo != kNoSeek) {
                    reader.Seek(static_cast<std::uint32_t>(step.seekTo));
                    position = static_cast<std::uint32_t>(step.seekTo);
                }
                // Bytes past what a read delivers stay as they were.
                Bytes part(step.count + 16, 0xA5);
                // No case seeks beyond size, so the subtraction cannot wrap.
                const std::uint32_t expected = std::min(step.count, size - position);
                ASSERT_EQ(reader.Read(part.data(), step.count), expected) << "at " << position;
                EXPECT_TRUE(std::equal(part.begin(), part.begin() + expected, plain.begin() + position))
                    << "at " << position;
                // Covers the 16 spare bytes and also the part of the request that a short read at
                // the end left unfilled.
                EXPECT_TRUE(std::all_of(part.begin() + expected, part.end(), [](std::uint8_t b) { return b == 0xA5; }));
                position += expected;
                EXPECT_EQ(reader.Tell(), position);
            }
            EXPECT_FALSE(reader.HasError());
        }
    }

    // The second block claims one byte less than it decodes to: a read of everything ends
    // after the first block.
    Bytes damaged = stream;
    // Skips the header, the first block's two size words and its packed bytes. The plain size is
    // the second word of the block found there, hence the + 4 below.
    const std::size_t second = 12 + 8 + Word(stream, 12);
    const std::uint32_t shorter = kBlock - 1;
    std::memcpy(damaged.data() + second + 4, &shorter, 4);
    CCompressedStreamReader reader(std::make_shared<CMemoryStreamReader>(damaged));
    Bytes all(size);
    ASSERT_EQ(reader.Read(all.data(), size), kBlock);
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + kBlock, plain.begin()));
    EXPECT_TRUE(reader.HasError());
    // The failure lasts: a further read gives nothing even though the first block was fine.
    EXPECT_EQ(reader.Read(all.data(), size), 0u);
}

TEST(CompressedStreamTest, AnotherWritersStreamsReadBackAndOursReadThere) {
    Tools::TempDir dir;
    const std::string script = Tools::DataFile("io/compressed_stream.py");
    const struct {
        const char* name;
        std::size_t size;
        // Kept as text because it goes straight onto the script's command line.
        const char* blockSize;
    } cases[] = {
        {"empty", 0, "0x40000"},
        {"one byte", 1, "0x40000"},
        {"several blocks", 3 * 0x40000 + 7, "0x40000"},
        {"small blocks", 5000, "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes plain = Sample(c.size, 4);
        Tools::WriteFileBytes(dir.File("plain.bin"), std::string(plain.begin(), plain.end()));
        // The script packs the same plain bytes, and this reader must decode them. The 5000-byte
        // case uses blocks of 1000, so the reader has to go by the sizes in the stream and not by
        // a full block.
        ASSERT_EQ(Tools::RunTool("/usr/bin/python3 " + script + " write " + dir.File("plain.bin") + " " +
                                 dir.File("theirs.vcs") + " " + c.blockSize),
                  0);
        const std::string theirs = Tools::ReadFileBytes(dir.File("theirs.vcs"));
        auto reader = Open(Bytes(theirs.begin(), theirs.end()));
        EXPECT_EQ(ReadAll(*reader), plain);
        EXPECT_FALSE(reader->HasError());

        const Bytes ours = Compress(plain);
        Tools::WriteFileBytes(dir.File("ours.vcs"), std::string(ours.begin(), ours.end()));
        ASSERT_EQ(Tools::RunTool("/usr/bin/python3 " + script + " read " + dir.File("ours.vcs") + " " +
                                 dir.File("decoded.bin")),
                  0);
        // Compares decoded content only; the two encoders are free to pack the same bytes
        // differently.
        EXPECT_EQ(Tools::ReadFileBytes(dir.File("decoded.bin")), std::string(plain.begin(), plain.end()));
    }
}

// The fixture holds 1000 bytes of text in blocks of 64, written by tests/data/io/compressed_stream.py.
// Every damaged copy lives in a vector of exactly its own size, so a read past it stops under ASan.
TEST(CompressedStreamTest, DamagedStreamsAreRefusedOrReadWithinBounds) {
    const std::string fixture = Tools::ReadFileBytes(Tools::DataFile("io/small_blocks.vcs"));
    const std::string text = Tools::ReadFileBytes(Tools::DataFile("io/small_blocks.txt"));
    ASSERT_EQ(text.size(), 1000u);
    const Bytes whole(fixture.begin(), fixture.end());
    // Checks the undamaged fixture first, since every later expectation is measured against this
    // text.
    ASSERT_EQ(ReadAll(*Open(whole), 100), Bytes(text.begin(), text.end()));

    // Covers every proper prefix, from the empty one to one byte short. A cut that falls exactly
    // between two blocks must fail too, because the header still promises 1000 bytes.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes truncated(whole.begin(), whole.begin() + cut);
        auto reader = Open(truncated);
        const Bytes got = ReadAll(*reader, 100);
        // Only whole, decoded blocks come out, and they are the right bytes.
        ASSERT_LE(got.size(), text.size()) << "cut " << cut;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), text.begin())) << "cut " << cut;
        EXPECT_TRUE(reader->HasError()) << "cut " << cut;
        EXPECT_LT(got.size(), text.size()) << "cut " << cut;

        auto seeker = Open(truncated);
        // Going to 900 passes through many blocks and may hit the cut; going back to 10 then asks
        // for the first block again. Either outcome is accepted, but a delivered byte must be the
        // right one.
        seeker->Seek(900);
        seeker->Seek(10);
        std::uint8_t byte;
        if (seeker->Read(&byte, 1) == 1) {
            EXPECT_EQ(byte, static_cast<std::uint8_t>(text[10])) << "cut " << cut;
        }
    }

    // What each byte is: the magic, the total and each block's two size words
    // must be right; the header's block size only bounds the blocks, which
    // are walked by their own sizes; LZ4 carries no checksum, so a flipped
    // literal decodes.
    enum class Role { Header, BlockBound, Literal, Code };
    // Everything starts as Header. The loops below relabel the block size word and the packed
    // bytes, which leaves the magic, the total and each block's size words under this role.
    std::vector<Role> roles(whole.size(), Role::Header);
    for (std::size_t at = 4; at < 8; ++at)
        roles[at] = Role::BlockBound;
    for (std::size_t at = 12; at + 8 <= whole.size();) {
        std::uint32_t packed = 0;
        std::memcpy(&packed, whole.data() + at, 4);
        at += 8;
        // Keeps the relabelling below inside the roles vector.
        ASSERT_LE(at + packed, whole.size());
        const std::vector<bool> literal = Tools::Lz4LiteralBytes(whole.data() + at, packed);
        for (std::size_t k = 0; k < packed; ++k)
            roles[at + k] = literal[k] ? Role::Literal : Role::Code;
        at += packed;
    }
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // For a byte of 0x40 these flips give 0x41, 0x60 and 0xC0.
        for (int bit : {0, 5, 7}) {
            Bytes flipped = whole;
            flipped[at] ^= static_cast<std::uint8_t>(1 << bit);
            auto reader = Open(flipped);
            // The flip may have changed the total itself, so the output is held against the size
            // this reader reports and not against 1000.
            const std::uint32_t size = reader->GetSize();
            const Bytes got = ReadAll(*reader, 100);
            EXPECT_LE(got.size(), size);
            switch (roles[at]) {
            case Role::Header:
                EXPECT_TRUE(reader->HasError()) << "header byte " << at << " bit " << bit;
                break;
            case Role::BlockBound:
                // If the word holds 64, flipping bit 0 of its lowest byte gives 65, which still
                // has room for each block, so the text comes out whole. Bit 5 of its third byte
                // gives 0x200040, beyond the 0x40000 limit, and is refused.
                EXPECT_TRUE(reader->HasError() || got == Bytes(text.begin(), text.end()))
                    << "block size byte " << at << " bit " << bit;
                break;
            case Role::Literal:
                EXPECT_FALSE(reader->HasError()) << "literal " << at << " bit " << bit;
                EXPECT_EQ(got.size(), text.size()) << "literal " << at << " bit " << bit;
                EXPECT_NE(got, Bytes(text.begin(), text.end())) << "literal " << at << " bit " << bit;
                break;
            case Role::Code:
                // A changed token, length or offset may still decode to the right number of bytes,
                // so the content is left unchecked; what is ruled out is a short result without an
                // error.
                EXPECT_TRUE(reader->HasError() || got.size() == size) << "byte " << at << " bit " << bit;
                break;
            }
            reader->Seek(500);
            reader->SeekRelative(-400);
            // Nothing is expected of the result; seeking and reading after a failure only has to
            // stay in bounds. The damaged vector can serve as the destination because the reader
            // works on its own copy.
            reader->Read(flipped.data(), 16);
        }
    }
}

TEST(CompressedStreamTest, TruncatedLargeStreamsStopAtTheLastWholeBlock) {
    const Bytes plain = Sample(2 * 0x40000 + 300, 3);
    const Bytes stream = Compress(plain);
    // The step is larger than a 37th of the stream, so at most 37 cuts are tried, starting with
    // the empty stream.
    for (std::size_t cut = 0; cut < stream.size(); cut += stream.size() / 37 + 1) {
        const Bytes truncated(stream.begin(), stream.begin() + cut);
        auto reader = Open(truncated);
        const Bytes got = ReadAll(*reader);
        // The 300-byte last block is never complete, since each cut is short of the full size.
        // Output is therefore 0, one or two full blocks.
        EXPECT_EQ(got.size() % 0x40000, 0u) << "cut " << cut;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), plain.begin())) << "cut " << cut;
        EXPECT_TRUE(reader->HasError()) << "cut " << cut;
    }
}

TEST(CompressedStreamTest, WriterWithoutTargetDiscardsAndAFailingTargetIsReported) {
    {
        CCompressedStreamWriter writer(nullptr);
        EXPECT_EQ(writer.Write("abc", 3), 3u);
        EXPECT_TRUE(writer.Finish());
    }
    // A target that takes nothing: the writer says the output is short.
    class RefusingWriter final : public CMemoryStreamWriter {
    public:
        std::uint32_t Write(const void*, std::uint32_t) override { return 0; }
    };
    CCompressedStreamWriter writer(std::make_shared<RefusingWriter>());
    // The result is not checked here, because the bytes may only be collected at this point; the
    // loss must show in Finish.
    writer.Write("abc", 3);
    EXPECT_FALSE(writer.Finish());
    // Asking again must not turn the failure into a success.
    EXPECT_FALSE(writer.Finish());
}

} // namespace
} // namespace Velto
