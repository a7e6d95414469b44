/*
 * Runs short scripts of reads, seeks and limit changes on a bounded view twice, once directly over
 * a memory reader and once through a forwarding wrapper, and requires both runs to leave the same
 * text trace. Equal traces show agreement, not correctness, so separate tests pin exact counts,
 * bytes and positions at the limit. Two more cover the in-place view of the bytes, which must
 * notice a source that shrank after the view was built, and the number of position queries made by
 * a deep nest of views. Each source vector is built before the readers laid over it and outlives
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/bounded_stream_reader.h"
#include "io/memory_stream_reader.h"
#include "support/byte_streams.h"

namespace Velto {
namespace {

// 0x10, 0x11, ... so every delivered byte tells where it came from.
std::vector<std::uint8_t> Counting(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    // The cast wraps at index 240, where 0x10 + 240 gives 0x00, so a value names its offset
    // uniquely only within 256 bytes.
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(0x10 + i);
    return bytes;
}

enum class Op { U8, U16, U32, F64, Bool, Text, Bytes, Seek, SeekRelative, SeekStream, SetLimit, Eof, Left, Shrink };

// The meaning of arg depends on op: a byte count for Bytes, a target for the seeks, a signed
// distance for SeekRelative, the new source size for Shrink, the starting value for Bool. The
// other reads ignore it.
struct Step {
    Op op;
    std::int64_t arg = 0;
};

// The limit may exceed the number of bytes; the constructor of the view then has to cut it to the
// stream's end.
struct Script {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::uint32_t limit;
    std::vector<Step> steps;
};

// Works on the object's bytes in memory order, so a value that was only partly overwritten can be
// told from one fully read.
template <class T>
std::string Shown(const T& value) {
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Every answer, every destination byte (filled with 0xEE first, so a short
// read that touches bytes past what it delivered shows) and the position.
std::string RunScript(const Script& script, bool overMemory) {
    // A private copy, because Shrink resizes it while the same const script has to serve both
    // runs.
    std::vector<std::uint8_t> source = script.bytes;
    CMemoryStreamReader memory(source);
    Velto::Test::ForwardingReader forwarding(memory);
    // The cast gives both branches the common type IStreamReader; the two concrete readers have
    // none of their own for the conditional operator to pick.
    IStreamReader& under = overMemory ? static_cast<IStreamReader&>(memory) : forwarding;
    CBoundedStreamReader view(under, script.limit);
    std::string trace;
    // Position and size go into each entry, so a run that drifts differs at the step where it
    // happens. Seeks and limit changes pass 0 and a label, and only these two numbers can differ
    // for them.
    auto note = [&](std::uint64_t answer, const std::string& destination) {
        trace += std::to_string(answer) + ":" + destination + "@" + std::to_string(view.Tell()) + "/" +
                 std::to_string(view.GetSize()) + " ";
    };
    for (const Step& step : script.steps) {
        switch (step.op) {
        case Op::U8: {
            std::uint8_t value = 0xEE;
            note(view.ReadU8(value), Shown(value));
            break;
        }
        case Op::U16: {
            std::uint16_t value = 0xEEEE;
            note(view.ReadU16(value), Shown(value));
            break;
        }
        case Op::U32: {
            std::uint32_t value = 0xEEEEEEEEu;
            note(view.ReadU32(value), Shown(value));
            break;
        }
        case Op::F64: {
            double value = 0;
            std::memset(&value, 0xEE, sizeof(value));
            note(view.Read64(value), Shown(value));
            break;
        }
        case Op::Bool: {
            // The script picks the starting value, so a read at the end can be tried on both a
            // true and a false.
            bool value = step.arg != 0;
            note(view.ReadBool(value), value ? "T" : "F");
            break;
        }
        case Op::Text: {
            std::string text = "held";
            note(view.ReadString(text), text);
            break;
        }
        case Op::Bytes: {
            // The buffer has exactly the requested size. For a count of 0 it is an empty string,
            // whose data() is still a valid pointer.
            std::string buffer(static_cast<std::size_t>(step.arg), '\xEE');
            note(view.Read(buffer.data(), static_cast<std::uint32_t>(step.arg)), buffer);
            break;
        }
        case Op::Seek:
            view.Seek(static_cast<std::uint32_t>(step.arg));
            note(0, "seek");
            break;
        case Op::SeekRelative:
            view.SeekRelative(static_cast<std::int32_t>(step.arg));
            note(0, "relative");
            break;
        case Op::SeekStream:
            view.SeekStream(static_cast<std::uint32_t>(step.arg));
            note(0, "stream");
            break;
        case Op::SetLimit:
            view.SetLimit(static_cast<std::uint32_t>(step.arg));
            note(0, "limit");
            break;
        case Op::Eof:
            note(view.IsEof(), "eof");
            break;
        case Op::Left:
            note(view.BytesLeft(), "left");
            break;
        case Op::Shrink:
            // The memory reader reads the caller's vector as it is at each call.
            source.resize(static_cast<std::size_t>(step.arg));
            note(0, "shrink");
            break;
        }
    }
    return trace;
}

// Overwrites the first four bytes with a string length and leaves the counting bytes after it. The
// total must be at least 4. WithLength(20, 9) claims 20 characters where only 5 follow.
std::vector<std::uint8_t> WithLength(std::uint32_t length, std::size_t total) {
    std::vector<std::uint8_t> bytes = Counting(total);
    std::memcpy(bytes.data(), &length, 4);
    return bytes;
}

// The inline reads over a memory stream answer exactly as the general path
// over the same stream does, at and across every edge.
TEST(BoundedStreamReaderTest, MemoryFastPathAnswersAsTheGeneralPath) {
    // In the first script the limit is 10 of 16 bytes: two U32 reads take 8, the third gets the 2
    // that are left, and the U8 after it gets none although the stream itself has 6 more.
    const Script scripts[] = {
        {"fixed reads straddling the limit", Counting(16), 10,
         {{Op::U32}, {Op::U32}, {Op::U32}, {Op::U8}, {Op::Eof}, {Op::Left}}},
        {"a limit past the stream's end is cut to it", Counting(12), 100,
         {{Op::F64}, {Op::F64}, {Op::F64}, {Op::Eof}}},
        {"multi-byte reads straddling the limit", Counting(40), 21,
         {{Op::Bytes, 16}, {Op::Bytes, 16}, {Op::Bytes, 0}, {Op::Bytes, 1}}},
        {"a string cut by the limit", WithLength(20, 32), 10, {{Op::Text}, {Op::Left}}},
        {"a string length cut by the limit", WithLength(20, 32), 2, {{Op::Text}, {Op::U8}}},
        {"a string cut by the stream's end", WithLength(20, 9), 30, {{Op::Text}, {Op::Eof}}},
        {"empty and whole strings", WithLength(0, 8), 8, {{Op::Text}, {Op::Seek, 0}, {Op::Bytes, 4}, {Op::U32}}},
        {"seek back then read", Counting(16), 12,
         {{Op::U32}, {Op::U32}, {Op::Seek, 1}, {Op::U16}, {Op::SeekRelative, -5}, {Op::U32}, {Op::SeekRelative, 3},
          {Op::U32}, {Op::SeekRelative, 100}, {Op::U8}, {Op::Seek, 50}, {Op::U8}, {Op::Seek, 11}, {Op::U16}}},
        {"a position past the limit reads nothing", Counting(16), 10,
         {{Op::SeekStream, 14}, {Op::U32}, {Op::Bytes, 3}, {Op::Left}, {Op::Eof}, {Op::SeekRelative, 0},
          {Op::U16}, {Op::SeekStream, 9}, {Op::U16}}},
        {"the limit moves with the chunks", Counting(16), 4,
         {{Op::U32}, {Op::U8}, {Op::SetLimit, 9}, {Op::U32}, {Op::U32}, {Op::SetLimit, 2}, {Op::U8}, {Op::Seek, 0},
          {Op::U16}, {Op::U16}}},
        {"bools take any nonzero byte and keep their value at the end", {0, 2, 1, 0xFF}, 3,
         {{Op::Bool, 1}, {Op::Bool, 0}, {Op::Bool, 0}, {Op::Bool, 1}, {Op::Bool, 0}}},
        {"the source shrinks under the view", Counting(16), 12,
         {{Op::U32}, {Op::U32}, {Op::Shrink, 6}, {Op::U16}, {Op::Left}, {Op::Seek, 3}, {Op::U32}, {Op::U32},
          {Op::Shrink, 0}, {Op::U8}, {Op::Text}, {Op::SetLimit, 12}, {Op::Eof}}},
        {"an empty stream", {}, 5, {{Op::U8}, {Op::Bytes, 4}, {Op::Text}, {Op::Seek, 3}, {Op::Eof}}},
    };
    for (const Script& script : scripts)
        EXPECT_EQ(RunScript(script, true), RunScript(script, false)) << script.name;
}

TEST(BoundedStreamReaderTest, FixedReadsStopAtTheLimitAndLeaveTheRestOfTheValue) {
    const std::vector<std::uint8_t> bytes = Counting(16);
    CMemoryStreamReader memory(bytes);
    CBoundedStreamReader view(memory, 6);
    std::uint32_t word = 0;
    EXPECT_EQ(view.ReadU32(word), 4u);
    EXPECT_EQ(word, 0x13121110u);
    // A fresh pattern, so bytes the short read leaves alone can be recognised.
    word = 0xAAAAAAAAu;
    EXPECT_EQ(view.ReadU32(word), 2u);
    // Offsets 4 and 5 hold 0x14 and 0x15. They land in the low half of the word, so this
    // expectation assumes a little-endian machine.
    EXPECT_EQ(word, 0xAAAA1514u) << "only the two bytes before the limit arrive";
    EXPECT_EQ(view.Tell(), 6u);
    EXPECT_EQ(view.ReadU32(word), 0u);
    EXPECT_EQ(memory.Tell(), 6u) << "the underlying stream never passes the limit";
}

// The view in place covers the position up to the limit, and only while the
// source still holds every byte up to it.
TEST(BoundedStreamReaderTest, PeekCoversThePositionUpToTheLimit) {
    // A granted view counts limit minus position, 10 - 3 = 7 in the first row. Exactly at the
    // limit the pointer is non-null with a count of 0, which differs from the null that stands for
    // a refusal.
    const struct {
        const char* name;
        std::uint32_t limit;
        std::uint32_t position;   // set on the underlying stream
        std::uint32_t shrinkTo;   // the source's size afterwards
        bool view;
        std::uint32_t count;
    } cases[] = {
        {"inside", 10, 3, 16, true, 7},
        {"at the limit", 10, 10, 16, true, 0},
        {"past the limit", 10, 12, 16, false, 0},
        {"the source shrank below the limit", 10, 3, 8, false, 0},
        {"the source shrank to the limit", 10, 3, 10, true, 7},
    };
    for (const auto& row : cases) {
        std::vector<std::uint8_t> bytes = Counting(16);
        CMemoryStreamReader memory(bytes);
        CBoundedStreamReader view(memory, row.limit);
        // The seek goes to the underlying stream after the view is built, so the view must take
        // the position from there and not from a number of its own.
        memory.Seek(row.position);
        // Shrinking comes after construction, when the limit has already been fitted to 16 bytes,
        // so only a check at peek time can notice it.
        bytes.resize(row.shrinkTo);
        // No row expects 99, so a refusal has to write the 0 itself.
        std::uint32_t count = 99;
        const std::uint8_t* peeked = view.PeekInPlace(count);
        EXPECT_EQ(peeked != nullptr, row.view) << row.name;
        EXPECT_EQ(count, row.count) << row.name;
        // With a count of 0 there may be no byte behind the pointer, so it is not read.
        if (peeked != nullptr && count > 0) {
            EXPECT_EQ(peeked[0], 0x10 + row.position) << row.name;
        }
        EXPECT_EQ(memory.Tell(), row.position) << row.name << ": peeking reads nothing";
    }
    // Over any other stream there is no view.
    const std::vector<std::uint8_t> bytes = Counting(4);
    CMemoryStreamReader memory(bytes);
    Velto::Test::ForwardingReader forwarding(memory);
    CBoundedStreamReader view(forwarding, 4);
    std::uint32_t count = 99;
    EXPECT_EQ(view.PeekInPlace(count), nullptr);
    EXPECT_EQ(count, 0u);
}


// Views nest as deeply as a saved scene's objects do (a damaged one thousands deep): a read
// through all of them asks each level's position once, of the stream beneath them all, so
// its cost grows with the depth, not with its square.
TEST(BoundedStreamReaderTest, AReadThroughNestedViewsAsksThePositionOncePerLevel) {
    constexpr std::size_t kDepth = 400;
    const std::vector<std::uint8_t> bytes = Counting(kDepth + 8);
    CMemoryStreamReader memory(bytes);
    Velto::Test::ForwardingReader counting(memory);
    // Each view refers to the one beneath it. Holding them by pointer keeps their addresses fixed
    // while the vector grows.
    std::vector<std::unique_ptr<CBoundedStreamReader>> views;
    IStreamReader* under = &counting;
    for (std::size_t level = 0; level < kDepth; ++level) {
        // Limits fall by one per level, from 408 at the bottom to 408 - 399 = 9 at the innermost,
        // so the innermost one is the tightest.
        views.push_back(std::make_unique<CBoundedStreamReader>(*under, static_cast<std::uint32_t>(kDepth + 8 - level)));
        under = views.back().get();
    }
    CBoundedStreamReader& inner = *views.back();
    EXPECT_EQ(inner.GetSize(), 9u);
    // Building the views may ask for positions too; only what follows is counted.
    counting.tells = 0;
    std::uint8_t byte = 0;
    ASSERT_EQ(inner.ReadU8(byte), 1u);
    EXPECT_EQ(byte, 0x10);
    EXPECT_EQ(inner.Tell(), 1u);
    // The bound of 401 covers both the one-byte read and the Tell after it. If each level asked
    // anew through all those beneath it, 400 levels would need about 80,000 queries.
    EXPECT_LE(counting.tells, kDepth + 1);
    // Past the innermost limit nothing more arrives, wherever the outer views end.
    inner.Seek(0);
    std::uint8_t buffer[32] = {};
    EXPECT_EQ(inner.Read(buffer, sizeof buffer), 9u);
    EXPECT_EQ(buffer[8], 0x18);
}

} // namespace
} // namespace Velto
