// The decoder's own inflate: its failure numbers are part of the PNG
// decoder's interface, so no outside zlib stands in for it.
#include "io/png_decoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace Velto {
namespace {

// Turns a zlib stream into bytes, either whole into one buffer or through a window that a sink
// empties as it fills. Both entry points test the two header bytes and hand the rest to an
// Inflater, which loops over the blocks: a stored block is copied, the other kinds build a literal
// and a distance code and decode symbols from the shared bit reader. Output positions are counted
// over the whole stream, so the same match code serves both ways. An error number ends the run and
// passes straight up to the caller.
constexpr unsigned kFastBits = 10;
// A tree slot holds a node index, a symbol stored as -symbol - 1, or this mark for a missing
// branch. The offset of one keeps symbol 0 (-1) apart from node 0.
constexpr std::int32_t kNoChild = 0x7fffffff;

// Indexed by length symbol minus 257. Symbol 266 is index 9: base 13 plus one extra bit gives a
// length of 13 or 14.
constexpr std::array<std::uint16_t, 29> kLengthBase = {
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbol 6 has base 9 and two extra bits, so it covers 9 to 12. The last symbol reaches
// 24577 + 8191 = 32768, exactly kDeflateWindow.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769,
    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The lengths of the code length code are stored in this order; symbols past the count that was
// sent keep length 0.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// On little-endian builds the one call sits in a discarded branch, hence the attribute.
[[maybe_unused]] std::uint64_t ByteSwap(std::uint64_t value) {
    std::uint64_t swapped = 0;
    for (int i = 0; i < 8; ++i) swapped = swapped << 8 | ((value >> (8 * i)) & 0xff);
    return swapped;
}

// The position is a single 64-bit bit count from the start of the data, lowest bit of each byte
// first. The moving methods do not test the end; HasBits is the test.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), endBit_(std::uint64_t(size) * 8) {}

    std::size_t BytePos() const { return static_cast<std::size_t>(bit_ >> 3); }
    std::size_t Size() const { return size_; }
    bool HasBits(unsigned count) const { return bit_ + count <= endBit_; }
    void Skip(unsigned count) { bit_ += count; }
    // Bit 13 moves to 16, while 16 stays where it is.
    void AlignToByte() { bit_ = (bit_ + 7) & ~std::uint64_t(7); }
    void SkipBytes(std::size_t count) { bit_ += std::uint64_t(count) * 8; }
    const std::uint8_t* BytePointer() const { return data_ + BytePos(); }

    // Up to 25 bits from the current position; bits past the end read as 0.
    std::uint32_t Peek(unsigned count) const {
        std::size_t byte = BytePos();
        // The shift is at most 7, and 7 + 25 bits just fill the 32-bit word, which is where the
        // limit of 25 comes from. A count of 0 gives an empty mask and so the value 0.
        unsigned shift = static_cast<unsigned>(bit_ & 7);
        std::uint32_t word = 0;
        if (byte + 8 <= size_) {
            // One unaligned load away from the end; the stream is little-endian bit order.
            std::uint64_t wide;
            std::memcpy(&wide, data_ + byte, sizeof wide);
            if constexpr (std::endian::native != std::endian::little) wide = ByteSwap(wide);
            return static_cast<std::uint32_t>(wide >> shift) & ((1u << count) - 1);
        }
        if (byte + 4 <= size_) {
            word = std::uint32_t(data_[byte]) | std::uint32_t(data_[byte + 1]) << 8 |
                   std::uint32_t(data_[byte + 2]) << 16 | std::uint32_t(data_[byte + 3]) << 24;
        } else {
            // Fewer than four bytes are left, or none: the missing ones stay 0, so a caller can be
            // shown bits that do not exist.
            for (std::size_t i = 0; byte + i < size_; ++i) word |= std::uint32_t(data_[byte + i]) << (8 * i);
        }
        return (word >> shift) & ((1u << count) - 1);
    }
    // Callers check HasBits first.
    std::uint32_t Take(unsigned count) {
        std::uint32_t value = Peek(count);
        bit_ += count;
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::uint64_t bit_ = 0;
    std::uint64_t endBit_;
};

// Canonical Huffman code: a table for short codes, and the tree walked one
// bit at a time for the rest, which also tells a code that leaves the tree
// from data that ends inside one.
class HuffmanCode {
public:
    // Lengths must be at most 15, and 0 means the symbol is absent. An oversubscribed set is
    // refused before the tables are touched. An incomplete or empty set is accepted: its unused
    // branches stay kNoChild and fail only if Decode walks into one.
    unsigned Build(const unsigned* lengths, unsigned count, unsigned maxBits) {
        std::array<unsigned, 16> lengthCount{};
        for (unsigned i = 0; i < count; ++i) ++lengthCount[lengths[i]];
        // Absent symbols must not count, or the first step of the code numbering below would start
        // too high.
        lengthCount[0] = 0;
        // Codes still free at the current length. Lengths 1, 2, 2 leave 1 and then 0, a full code;
        // three codes of length 1 give 2 - 3 = -1 and are refused.
        int left = 1;
        for (unsigned bits = 1; bits <= maxBits; ++bits) {
            left = left * 2 - static_cast<int>(lengthCount[bits]);
            if (left < 0) return kPngCodesOversubscribed;
        }
        std::array<unsigned, 16> nextCode{};
        unsigned code = 0;
        for (unsigned bits = 1; bits <= maxBits; ++bits) {
            // First code of each length. Lengths 2, 1, 2 for symbols 0, 1, 2 start length 1 at 0
            // and length 2 at binary 10, so the symbols get 10, 0 and 11.
            code = (code + lengthCount[bits - 1]) << 1;
            nextCode[bits] = code;
        }
        fast_.fill(0);
        nodes_.assign(1, {kNoChild, kNoChild});
        for (unsigned symbol = 0; symbol < count; ++symbol) {
            unsigned length = lengths[symbol];
            if (length == 0) continue;
            unsigned value = nextCode[length]++;
            std::size_t node = 0;
            // Codes are sent highest bit first, so the path from the root starts at that bit.
            for (unsigned depth = length; depth-- > 0;) {
                unsigned bit = (value >> depth) & 1;
                if (depth == 0) {
                    nodes_[node][bit] = -static_cast<std::int32_t>(symbol) - 1;
                } else {
                    if (nodes_[node][bit] == kNoChild) {
                        // The size before the push is the new node's index. The link is stored
                        // first because the push may move the nodes.
                        nodes_[node][bit] = static_cast<std::int32_t>(nodes_.size());
                        nodes_.push_back({kNoChild, kNoChild});
                    }
                    node = static_cast<std::size_t>(nodes_[node][bit]);
                }
            }
            if (length <= kFastBits) {
                unsigned reversed = 0;
                // Peek puts the first bit of the stream lowest, so the table index is the code
                // reversed. Code 110 becomes 3 and fills 3, 11, 19 and so on up to 1019, whatever
                // bits follow it.
                for (unsigned i = 0; i < length; ++i) reversed |= ((value >> i) & 1) << (length - 1 - i);
                for (unsigned index = reversed; index < fast_.size(); index += 1u << length)
                    fast_[index] = (length << 16) | symbol;
            }
        }
        return kPngOk;
    }

    unsigned Decode(BitReader& bits, unsigned& outSymbol) const {
        std::uint32_t entry = fast_[bits.Peek(kFastBits)];
        // Near the end the entry may rest on padding zeros. It then fails HasBits and the walk
        // below, from the same position, finds the right error.
        if (entry != 0 && bits.HasBits(entry >> 16)) {
            bits.Skip(entry >> 16);
            outSymbol = entry & 0xffff;
            return kPngOk;
        }
        std::size_t node = 0;
        for (;;) {
            if (!bits.HasBits(1)) return kPngDataEndsInsideCode;
            std::int32_t child = nodes_[node][bits.Take(1)];
            // kNoChild is positive, so it has to be caught before the child is used as an index.
            if (child == kNoChild) return kPngCodeLeavesTree;
            if (child < 0) {
                outSymbol = static_cast<unsigned>(-child - 1);
                return kPngOk;
            }
            node = static_cast<std::size_t>(child);
        }
    }

private:
    std::array<std::uint32_t, 1u << kFastBits> fast_{};
    std::vector<std::array<std::int32_t, 2>> nodes_;
};

// The farthest a match reaches back.
constexpr std::size_t kDeflateWindow = 32768;

// Good for one Run. It keeps a reference to the output buffer and a pointer to the input, so both
// must outlive it. Without a sink, base_ and taken_ stay 0 and the buffer is the whole output.
class Inflater {
public:
    Inflater(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t size, std::size_t maxOutput,
             IInflateSink* sink = nullptr, std::size_t windowBytes = 0)
        : out_(out), bits_(data, size), maxOutput_(maxOutput), sink_(sink), windowBytes_(windowBytes) {}

    // Ends after the final block or as soon as maxOutput_ bytes exist; a limit of 0 succeeds
    // without reading a block.
    unsigned Run() {
        if (sink_ != nullptr) {
            if (out_.size() < windowBytes_) out_.resize(windowBytes_);
        } else {
            // Presized from the expected size, but never beyond what the input could give: a deflate
            // stream expands at most about 1032 times, so a valid image is sized once, never regrown.
            std::size_t initial = std::min(maxOutput_, std::max<std::size_t>(bits_.Size() * 1032, 1u << 16));
            // Ten input bytes give 10320, raised to 65536 and then cut to maxOutput_.
            out_.resize(initial);
        }
        unsigned error = kPngOk;
        bool final = false;
        while (!final && !Full()) {
            if (bits_.BytePos() >= bits_.Size() || !bits_.HasBits(3)) {
                error = kPngBlockHeaderPastEnd;
                break;
            }
            final = bits_.Take(1) != 0;
            unsigned type = bits_.Take(2);
            if (type == 3) error = kPngBlockType3;
            else if (type == 0) error = StoredBlock();
            else if (type == 1) error = FixedBlock();
            else error = DynamicBlock();
            if (error != kPngOk) break;
        }
        if (sink_ == nullptr) {
            // Also after a failure, so the bytes decoded before it remain.
            out_.resize(produced_);
        } else if (error == kPngOk) {
            // The last offer: what the sink leaves now does not come again. After an error it gets
            // nothing more.
            taken_ += sink_->Take(out_.data() + (taken_ - base_), produced_ - taken_);
        }
        return error;
    }

private:
    bool Full() const { return produced_ >= maxOutput_; }
    // Where the next byte goes: the window holds the output from base_ on.
    std::uint8_t* Next() { return out_.data() + (produced_ - base_); }

    // Makes room for count bytes at Next(). It can move the window or the buffer, so pointers into
    // the output must be taken afterwards. Callers first cut count to what maxOutput_ still
    // allows.
    void Reserve(std::size_t count) {
        if (produced_ - base_ + count <= out_.size()) return;
        if (sink_ != nullptr) {
            Drain();
            if (produced_ - base_ + count <= out_.size()) return;
        }
        // Reached with a sink when it left too much or a stored block is larger than the freed
        // space. The cap cannot fall below the need, since count was cut beforehand.
        out_.resize(std::min(maxOutput_ - base_, std::max(produced_ - base_ + count, out_.size() * 2)));
    }

    // The sink takes what it can, and the window moves up to what it left or the last bytes a
    // match may reach back to, whichever starts first.
    void Drain() {
        taken_ += sink_->Take(out_.data() + (taken_ - base_), produced_ - taken_);
        // With 70000 bytes made and all taken, the window restarts at 37232. Had the sink stopped
        // at 30000, it would restart there instead.
        const std::size_t keepFrom = std::min(taken_, produced_ - std::min(produced_, kDeflateWindow));
        if (keepFrom <= base_) return;
        std::memmove(out_.data(), out_.data() + (keepFrom - base_), produced_ - keepFrom);
        base_ = keepFrom;
    }

    unsigned StoredBlock() {
        bits_.AlignToByte();
        std::size_t pos = bits_.BytePos();
        // At least one byte must follow the four length bytes.
        if (pos + 4 >= bits_.Size()) return kPngBlockHeaderPastEnd;
        const std::uint8_t* p = bits_.BytePointer();
        unsigned length = p[0] | p[1] << 8;
        unsigned inverse = p[2] | p[3] << 8;
        // The second field is the complement of the first: length 5 goes with 65530.
        if (length + inverse != 65535) return kPngStoredLengthMismatch;
        if (pos + 4 + length > bits_.Size()) return kPngStoredBlockTooLong;
        std::size_t count = std::min<std::size_t>(length, maxOutput_ - produced_);
        Reserve(count);
        std::memcpy(Next(), p + 4, count);
        produced_ += count;
        // Skips the whole block even when the output limit cut the copy short.
        bits_.SkipBytes(4 + length);
        return kPngOk;
    }

    unsigned FixedBlock() {
        std::array<unsigned, 288> literalLengths{};
        std::fill(literalLengths.begin(), literalLengths.begin() + 144, 8);
        std::fill(literalLengths.begin() + 144, literalLengths.begin() + 256, 9);
        std::fill(literalLengths.begin() + 256, literalLengths.begin() + 280, 7);
        std::fill(literalLengths.begin() + 280, literalLengths.end(), 8);
        std::array<unsigned, 32> distanceLengths;
        distanceLengths.fill(5);
        // These constant lengths fill their codes exactly, so neither Build can fail. Distance
        // symbols 30 and 31 get codes too and are refused in Codes.
        literals_.Build(literalLengths.data(), 288, 15);
        distances_.Build(distanceLengths.data(), 32, 15);
        return Codes();
    }

    unsigned DynamicBlock() {
        if (bits_.BytePos() + 2 >= bits_.Size() || !bits_.HasBits(14)) return kPngDynamicHeaderPastEnd;
        unsigned literalCount = bits_.Take(5) + 257;
        unsigned distanceCount = bits_.Take(5) + 1;
        unsigned codeLengthCount = bits_.Take(4) + 4;
        if (!bits_.HasBits(3 * codeLengthCount)) return kPngDynamicHeaderPastEnd;
        std::array<unsigned, 19> codeLengthLengths{};
        for (unsigned i = 0; i < codeLengthCount; ++i) codeLengthLengths[kCodeLengthOrder[i]] = bits_.Take(3);
        HuffmanCode codeLengths;
        if (unsigned error = codeLengths.Build(codeLengthLengths.data(), 19, 7)) return error;

        std::array<unsigned, 288 + 32> lengths{};
        // Literal and distance lengths form one sequence, so a repeat may run from one into the
        // other. The largest total, 288 + 32, is the size of the array.
        unsigned total = literalCount + distanceCount;
        for (unsigned i = 0; i < total;) {
            unsigned symbol = 0;
            if (unsigned error = codeLengths.Decode(bits_, symbol)) return error;
            if (symbol <= 15) {
                lengths[i++] = symbol;
                continue;
            }
            if (symbol > 18) return kPngCodeLengthSymbolTooBig;
            unsigned extraBits = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
            if (bits_.BytePos() >= bits_.Size() || !bits_.HasBits(extraBits)) return kPngRepeatBitsPastEnd;
            // Symbol 16 repeats the previous length 3 to 6 times; 17 writes 3 to 10 zeros and 18
            // writes 11 to 138.
            unsigned repeat = (symbol == 18 ? 11 : 3) + bits_.Take(extraBits);
            unsigned value = 0;
            if (symbol == 16) {
                if (i == 0) return kPngRepeatWithoutPrevious;
                value = lengths[i - 1];
            }
            if (i + repeat > total)
                return symbol == 16 ? kPngRepeatPastLengths : symbol == 17 ? kPngZeroRunPastLengths : kPngLongZeroRunPastLengths;
            for (unsigned k = 0; k < repeat; ++k) lengths[i++] = value;
        }
        // Without a code for symbol 256 the block could not mark its end.
        if (lengths[256] == 0) return kPngEndCodeMissing;
        if (unsigned error = literals_.Build(lengths.data(), literalCount, 15)) return error;
        if (unsigned error = distances_.Build(lengths.data() + literalCount, distanceCount, 15)) return error;
        return Codes();
    }

    // Uses the two codes just built, until the end symbol or the output limit. Stopping at the
    // limit can leave the reader inside the block, which is harmless because Run stops on the same
    // test.
    unsigned Codes() {
        for (;;) {
            unsigned symbol = 0;
            if (unsigned error = literals_.Decode(bits_, symbol)) return error;
            if (symbol < 256) {
                Reserve(1);
                *Next() = static_cast<std::uint8_t>(symbol);
                ++produced_;
                if (Full()) return kPngOk;
                continue;
            }
            if (symbol == 256) return kPngOk;
            if (symbol > 285) continue;
            unsigned index = symbol - 257;
            unsigned extra = kLengthExtra[index];
            if (bits_.BytePos() >= bits_.Size() || !bits_.HasBits(extra)) return kPngLengthBitsPastEnd;
            std::size_t length = kLengthBase[index] + bits_.Take(extra);
            unsigned distanceSymbol = 0;
            if (unsigned error = distances_.Decode(bits_, distanceSymbol)) return error;
            if (distanceSymbol > 29) return kPngDistanceSymbolTooBig;
            extra = kDistanceExtra[distanceSymbol];
            // Even with no extra bits a byte must remain here, as the end symbol is still to come.
            if (bits_.BytePos() >= bits_.Size() || !bits_.HasBits(extra)) return kPngLengthBitsPastEnd;
            std::size_t distance = kDistanceBase[distanceSymbol] + bits_.Take(extra);
            // Measured against the whole output, not the window; Drain keeps the last 32768 bytes,
            // so any distance that passes is still in memory.
            if (distance > produced_) return kPngDistanceBeforeStart;
            length = std::min(length, maxOutput_ - produced_);
            Reserve(length);
            std::uint8_t* target = Next();
            const std::uint8_t* source = target - distance;
            if (distance >= length) {
                std::memcpy(target, source, length);
            } else if (distance == 1) {
                std::memset(target, *source, length);
            } else {
                // An overlapping copy repeats the last distance bytes. What is written already
                // is whole periods of them, so each block copies from the period's start,
                // never overlapping itself, and the blocks double.
                std::size_t done = 0;
                while (done < length) {
                    // Distance 3 and length 10 copy blocks of 3, 6 and 1.
                    const std::size_t block = std::min(length - done, done + distance);
                    std::memcpy(target + done, source, block);
                    done += block;
                }
            }
            produced_ += length;
            if (Full()) return kPngOk;
        }
    }

    std::vector<std::uint8_t>& out_;
    BitReader bits_;
    std::size_t maxOutput_;
    IInflateSink* sink_;
    std::size_t windowBytes_;
    // The whole output's byte counts: made, given to the sink, and the first one in the window.
    std::size_t produced_ = 0;
    std::size_t taken_ = 0;
    // base_ <= taken_ <= produced_ holds as long as the sink takes no more than it was offered.
    std::size_t base_ = 0;
    HuffmanCode literals_;
    HuffmanCode distances_;
};

} // namespace

namespace {

unsigned ZlibHeaderError(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return kPngZlibTooShort;
    // Bytes 0x78 0x9C make 30876, which is 31 * 996 and passes.
    if ((data[0] * 256u + data[1]) % 31 != 0) return kPngZlibHeaderCheck;
    if ((data[0] & 15) != 8 || (data[0] >> 4) > 7) return kPngZlibMethod;
    if (data[1] & 32) return kPngZlibPresetDictionary;
    return kPngOk;
}

} // namespace

unsigned InflateZlib(std::vector<std::uint8_t>& out, const std::uint8_t* data, std::size_t size, std::size_t maxOutput) {
    if (unsigned error = ZlibHeaderError(data, size)) {
        out.clear();
        return error;
    }
    // The run sizes the output itself: a reused buffer keeps its bytes, so only growth is zeroed,
    // and every byte that stays is written by the run.
    return Inflater(out, data + 2, size - 2, maxOutput).Run();
}

unsigned InflateZlibStreamed(std::vector<std::uint8_t>& window, const std::uint8_t* data, std::size_t size,
                             std::size_t maxOutput, std::size_t windowBytes, IInflateSink& sink) {
    // The sink is not called and the window stays as it was.
    if (unsigned error = ZlibHeaderError(data, size)) return error;
    // At least two match windows: once the sink has taken everything, Drain keeps at most 32768
    // bytes, so half or more is free again.
    return Inflater(window, data + 2, size - 2, maxOutput, &sink, std::max(windowBytes, 2 * kDeflateWindow)).Run();
}

} // namespace Velto
