/*
 * Turns a packet into PCM by walking its tagged elements until an end tag or until the requested
 * channels are filled. For a compressed element, the Rice decoder writes residuals to scratch, the
 * predictor turns them into samples in a per-channel plane, and Decode then unmixes a pair,
 * reattaches split-off low bits and writes interleaved output. Both channels of a pair share the
 * residual plane, so they are decoded one after the other. Init must accept a cookie before Decode
 * will run, since its checks on depth, frame length and kb are what the later shifts and buffer
 * sizes rely on.
 */
#include "platform/kits/alac/alac_decoder.h"

#include "platform/kits/alac/alac_bit_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Velto {
namespace {

// Element tags of the packet syntax.
enum : std::uint32_t {
    kSingleChannel = 0,
    kChannelPair = 1,
    kCoupling = 2,
    kLowFrequency = 3,
    kDataStream = 4,
    kProgramConfig = 5,
    kFill = 6,
    kEnd = 7,
};

constexpr std::uint32_t kMeanShift = 9;  // the adaptive mean is kept in 1/512 units
constexpr std::uint32_t kMeanLimit = 1u << kMeanShift;
constexpr std::uint32_t kEscapePrefix = 9;
constexpr std::uint32_t kRunEscapeBits = 16;
constexpr std::uint32_t kMaxCoefficients = 32;

std::uint32_t ReadBE32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Arithmetic on samples wraps like the two's-complement hardware the format
// was designed for; unsigned math keeps that defined on corrupt input.
std::int32_t Add(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) + std::uint32_t(b)); }
std::int32_t Sub(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) - std::uint32_t(b)); }
std::int32_t Mul(std::int32_t a, std::int32_t b) { return std::int32_t(std::uint32_t(a) * std::uint32_t(b)); }
std::int32_t ShiftRight(std::int32_t v, std::uint32_t n) { return n >= 32 ? (v < 0 ? -1 : 0) : (v >> n); }
std::int32_t SignExtend(std::int32_t v, std::uint32_t bits) {
    if (bits >= 32 || bits == 0)
        return v;
    const std::uint32_t shift = 32 - bits;
    // The sample's top bit moves to bit 31 and the arithmetic shift copies it back down: 0xFFFF at
    // 16 bits becomes -1.
    return std::int32_t(std::uint32_t(v) << shift) >> shift;
}
std::int32_t Sign(std::int32_t v) { return (v > 0) - (v < 0); }

// A shift by 32 is undefined, so zero bits need their own answer.
std::uint32_t TopBits(std::uint32_t word, std::uint32_t n) { return n == 0 ? 0 : word >> (32 - n); }

struct RiceParams {
    std::uint32_t meanStart;
    std::uint32_t meanGain;
    std::uint32_t limit;  // largest Rice parameter
    std::uint32_t runMask;
};

// A Rice-style code with an escape: up to 8 leading ones select the quotient;
// 9 ones are followed by the value in escapeBits raw bits.
std::uint32_t ReadSampleCode(AlacBitReader& bits, std::uint32_t k, std::uint32_t escapeBits) {
    const std::uint32_t prefix = std::countl_one(bits.Peek32());
    if (prefix >= kEscapePrefix) {
        bits.Advance(kEscapePrefix);
        return bits.Read(escapeBits);
    }
    // The extra bit is the zero that ends the run of ones.
    bits.Advance(prefix + 1);
    if (k <= 1)
        return prefix;
    // With k = 3 the modulus is 7. Bits 110 101 give prefix 2 and suffix 5, so 14 + 4 = 18. A
    // suffix of 0 or 1 means no remainder and takes just k - 1 bits: 110 00 is 14, and the third
    // bit peeked at belongs to the next code.
    const std::uint32_t modulus = (1u << k) - 1;
    const std::uint32_t suffix = TopBits(bits.Peek32(), k);
    std::uint32_t value = prefix * modulus;
    if (suffix >= 2) {
        value += suffix - 1;
        bits.Advance(k);
    } else {
        bits.Advance(k - 1);
    }
    return value;
}

// Uses the same layout as ReadSampleCode, but the modulus comes from the caller, who may have
// masked it, and an escaped run is a fixed 16 bits.
std::uint32_t ReadRunLength(AlacBitReader& bits, std::uint32_t k, std::uint32_t modulus) {
    const std::uint32_t prefix = std::countl_one(bits.Peek32());
    if (prefix >= kEscapePrefix) {
        bits.Advance(kEscapePrefix);
        return bits.Read(kRunEscapeBits);
    }
    bits.Advance(prefix + 1);
    const std::uint32_t suffix = TopBits(bits.Peek32(), k);
    if (suffix < 2) {
        if (k > 0)
            bits.Advance(k - 1);
        return prefix * modulus;
    }
    bits.Advance(k);
    return prefix * modulus + suffix - 1;
}

// Residuals of one channel, adaptively Rice coded with runs of zeros.
bool DecodeResiduals(AlacBitReader& bits, const RiceParams& params, std::int32_t* out,
                     std::uint32_t count, std::uint32_t sampleBits) {
    // The mean is state shared with the encoder: it picks the next code's width, so one wrong
    // update misreads the rest of the channel.
    std::uint32_t mean = params.meanStart;
    std::uint32_t zeroBias = 0;
    std::uint32_t i = 0;
    while (i < count) {
        // Bits past the end read as zero and would decode as valid codes, so a short packet has to
        // be stopped here.
        if (bits.Position() >= bits.SizeInBits())
            return false;
        // This is the whole part of log2(mean / 512 + 3), capped by the limit. A mean of 5120
        // gives 10 + 3 = 13, hence k = 3.
        const std::uint32_t k = std::min<std::uint32_t>(
            31 - std::countl_zero((mean >> kMeanShift) + 3), params.limit);
        const std::uint32_t code = ReadSampleCode(bits, k, sampleBits);
        // After a run of zeros the next sample is known to be nonzero, so its code is stored one
        // lower and the bias restores it.
        const std::uint32_t folded = code + zeroBias;
        // Even codes are positive, odd ones negative.
        const std::uint32_t magnitude = (folded + 1) >> 1;
        // Folded 3 becomes -2 and folded 4 becomes 2.
        out[i++] = (folded & 1) ? std::int32_t(0u - magnitude) : std::int32_t(magnitude);

        // Moves the mean by meanGain/512 of the way towards folded * 512. It uses the folded
        // value, with the bias included, not the raw code.
        mean = params.meanGain * folded + mean - ((params.meanGain * mean) >> kMeanShift);
        if (code > 0xFFFF)
            mean = 0xFFFF;
        zeroBias = 0;

        // A mean below 128, a quarter of a unit, means near silence, and a zero-run length follows
        // in the stream. No run is coded after the last sample.
        if ((mean << 2) < kMeanLimit && i < count) {
            zeroBias = 1;
            // The quieter the signal, the wider the run code: a mean of 0 gives 8 (countl_zero of
            // 0 is 32), while a mean of 100 gives 1 + 1 = 2.
            const std::uint32_t runK = std::countl_zero(mean) - 24 + ((mean + 16) >> 6);
            const std::uint32_t run = ReadRunLength(bits, runK, ((1u << runK) - 1) & params.runMask);
            // The run comes from the packet, so it is checked against the room left before the
            // fill writes to out.
            if (run > count - i)
                return false;
            std::fill(out + i, out + i + run, 0);
            i += run;
            // A run this long may have stopped at the limit of its 16-bit field, so the next
            // sample can still be zero and gets no bias.
            if (run >= 0xFFFF)
                zeroBias = 0;
            mean = 0;
        }
    }
    // The check at the loop's top sees just where a code starts; this one catches a last code that
    // ran past the end.
    return !bits.Overrun();
}

// Undoes the adaptive linear predictor; in and out may be the same buffer.
void Unpredict(const std::int32_t* in, std::int32_t* out, std::uint32_t count, std::int16_t* coefs,
               std::uint32_t order, std::uint32_t sampleBits, std::uint32_t shift) {
    if (count == 0)
        return;
    out[0] = in[0];
    if (order == 0) {
        if (in != out)
            std::memmove(out + 1, in + 1, (count - 1) * sizeof(std::int32_t));
        return;
    }
    // Order 31 stands for a plain running sum and never touches coefs, which is why DecodeChannel
    // can pass null for them.
    if (order == 31) {
        for (std::uint32_t j = 1; j < count; ++j)
            out[j] = SignExtend(Add(in[j], out[j - 1]), sampleBits);
        return;
    }
    // The filter needs order + 1 earlier samples, so the first ones are coded as simple
    // differences.
    for (std::uint32_t j = 1; j <= order && j < count; ++j)
        out[j] = SignExtend(Add(in[j], out[j - 1]), sampleBits);

    // Adds half of the divisor so that the later right shift rounds to nearest; a shift of 0 needs
    // none.
    const std::int32_t rounding = shift ? std::int32_t(1u << (shift - 1)) : 0;
    for (std::uint32_t j = order + 1; j < count; ++j) {
        // Prediction works on differences from the sample just before the filter's window. With
        // order 4 and j = 10, base is out[5] and the taps cover out[9] down to out[6].
        const std::int32_t base = out[j - order - 1];
        // recent[-k] is the k-th most recent decoded sample; coefs[0] weighs the newest.
        const std::int32_t* recent = out + j - 1;
        std::int32_t sum = 0;
        for (std::uint32_t k = 0; k < order; ++k)
            sum = Add(sum, Mul(coefs[k], Sub(*(recent - k), base)));

        // Taken before out[j] is stored, because the adaptation below still needs it when both
        // buffers are the same.
        const std::int32_t residual = in[j];
        out[j] = SignExtend(Add(Add(residual, base), ShiftRight(Add(sum, rounding), shift)), sampleBits);

        // Nudge the coefficients towards the error's sign, oldest tap first,
        // until the error is used up.
        std::int32_t error = residual;
        const std::int32_t direction = Sign(residual);
        if (direction == 0)
            continue;
        for (std::int32_t k = std::int32_t(order) - 1; k >= 0; --k) {
            const std::int32_t delta = Sub(base, *(recent - k));
            const std::int32_t s = Sign(delta) * direction;
            coefs[k] = std::int16_t(coefs[k] - s);
            // Since s * delta is the size of delta with the residual's sign, each step pulls the
            // error towards zero or leaves it. The weight runs from 1 for the oldest tap to order
            // for the newest. The encoder adapts in step, so the order and the early exit must
            // stay exactly as they are.
            error = Sub(error, Mul(std::int32_t(order) - k, ShiftRight(Mul(s, delta), shift)));
            if (direction > 0 ? error <= 0 : error >= 0)
                break;
        }
    }
}

// One channel's predictor settings from the element header. Unpredict changes coefs while it runs,
// so an instance serves one channel of one element.
struct ChannelPrediction {
    std::uint32_t mode = 0;
    std::uint32_t shift = 0;
    std::uint32_t gainFactor = 0;
    std::uint32_t order = 0;
    std::int16_t coefs[kMaxCoefficients] = {};
};

void ReadPrediction(AlacBitReader& bits, ChannelPrediction& p) {
    std::uint32_t byte = bits.Read(8);
    p.mode = byte >> 4;
    p.shift = byte & 15;
    byte = bits.Read(8);
    p.gainFactor = byte >> 5;
    // Five bits allow at most 31, which fits the 32 slots of coefs.
    p.order = byte & 31;
    for (std::uint32_t i = 0; i < p.order; ++i)
        p.coefs[i] = std::int16_t(bits.Read(16));
}

bool DecodeChannel(AlacBitReader& bits, const ALACSpecificConfig& config, ChannelPrediction& p,
                   std::int32_t* residuals, std::int32_t* out, std::uint32_t count,
                   std::uint32_t sampleBits) {
    // The gain factor counts quarters: pb = 40 with factor 4 stays 40, and with factor 7 becomes
    // 70. Init has limited kb to 31, which keeps the mask's shift defined.
    const RiceParams params{config.mb, (std::uint32_t(config.pb) * p.gainFactor) / 4, config.kb,
                            (1u << config.kb) - 1};
    if (!DecodeResiduals(bits, params, residuals, count, sampleBits))
        return false;
    // Any mode other than 0 takes the two-pass branch.
    if (p.mode == 0) {
        Unpredict(residuals, out, count, p.coefs, p.order, sampleBits, p.shift);
    } else {
        // Mode 15 runs a first-order pass before the adaptive one.
        Unpredict(residuals, residuals, count, nullptr, 31, sampleBits, 0);
        Unpredict(residuals, out, count, p.coefs, p.order, sampleBits, p.shift);
    }
    return true;
}

void WriteSample(std::uint8_t* at, std::int32_t value, std::uint32_t bitDepth) {
    const std::uint32_t v = std::uint32_t(value);
    switch (bitDepth) {
    case 16:
        at[0] = std::uint8_t(v);
        at[1] = std::uint8_t(v >> 8);
        break;
    case 20:
        // The four padding bits go at the bottom: 0x12345 is stored as 50 34 12.
        at[0] = std::uint8_t(v << 4);
        at[1] = std::uint8_t(v >> 4);
        at[2] = std::uint8_t(v >> 12);
        break;
    case 24:
        at[0] = std::uint8_t(v);
        at[1] = std::uint8_t(v >> 8);
        at[2] = std::uint8_t(v >> 16);
        break;
    default:
        at[0] = std::uint8_t(v);
        at[1] = std::uint8_t(v >> 8);
        at[2] = std::uint8_t(v >> 16);
        at[3] = std::uint8_t(v >> 24);
        break;
    }
}

std::uint32_t BytesPerSample(std::uint32_t bitDepth) { return (bitDepth + 7) / 8; }

void SkipDataStream(AlacBitReader& bits) {
    bits.Read(4);
    const bool aligned = bits.Read(1) != 0;
    std::uint32_t count = bits.Read(8);
    // 255 signals a second length byte to add, so 255 followed by 10 means 265 bytes.
    if (count == 255)
        count += bits.Read(8);
    if (aligned)
        bits.AlignToByte();
    // The jump is not checked here; Decode notices a position past the end before it reads the
    // next tag.
    bits.Advance(count * 8);
}

void SkipFill(AlacBitReader& bits) {
    std::uint32_t count = bits.Read(4);
    // The extended length is one less than the sum: 15 followed by 10 skips 24 bytes.
    if (count == 15)
        count += bits.Read(8) - 1;
    bits.Advance(count * 8);
}

} // namespace

std::int32_t AlacCheckCookie(const void* cookie, std::uint32_t size, ALACSpecificConfig& outConfig) {
    if (!cookie)
        return kAlacParamError;
    const auto* p = static_cast<const std::uint8_t*>(cookie);
    // The size test comes first so that the tag is not read from a shorter buffer. The two atoms
    // are tried in this order, each at most once.
    if (size >= 12 && std::memcmp(p + 4, "frma", 4) == 0) {
        p += 12;
        size -= 12;
    }
    if (size >= 12 && std::memcmp(p + 4, "alac", 4) == 0) {
        p += 12;
        size -= 12;
    }
    if (size < 24)
        return kAlacParamError;
    ALACSpecificConfig c;
    c.frameLength = ReadBE32(p);
    c.compatibleVersion = p[4];
    c.bitDepth = p[5];
    c.pb = p[6];
    c.mb = p[7];
    c.kb = p[8];
    c.numChannels = p[9];
    c.maxRun = std::uint16_t((p[10] << 8) | p[11]);
    c.maxFrameBytes = ReadBE32(p + 12);
    c.avgBitRate = ReadBE32(p + 16);
    c.sampleRate = ReadBE32(p + 20);
    // Returning before the assignment leaves outConfig as it was on failure.
    if (c.compatibleVersion != 0)
        return kAlacParamError;
    outConfig = c;
    return kAlacNoError;
}

// Clamping the frame length first keeps the result at 12 * 65536 = 786432 bytes or less, so an
// extreme cookie value cannot overflow it.
std::uint32_t AlacScratchBytes(const ALACSpecificConfig& config) {
    // Two channels of samples and one of residuals, 32 bits each.
    return 12 * std::min(config.frameLength, kAlacMaxFrameLength);
}

std::int32_t AlacDecoder::Init(const void* cookie, std::uint32_t size) {
    // Cleared first, so a rejected cookie leaves a decoder that refuses to decode, even if an
    // earlier cookie was accepted.
    initialised_ = false;
    ALACSpecificConfig c;
    if (AlacCheckCookie(cookie, size, c) != kAlacNoError)
        return kAlacParamError;
    const bool depthOk = c.bitDepth == 16 || c.bitDepth == 20 || c.bitDepth == 24 || c.bitDepth == 32;
    if (!depthOk || c.frameLength == 0 || c.frameLength > kAlacMaxFrameLength || c.kb > 31 ||
        c.numChannels == 0 || c.numChannels > kAlacMaxChannels)
        return kAlacParamError;
    config_ = c;
    initialised_ = true;
    return kAlacNoError;
}

std::int32_t AlacDecoder::Decode(AlacBitReader& bits, std::uint8_t* out, std::uint32_t framesRequested,
                                 std::uint32_t channels, void* scratch, std::uint32_t scratchBytes,
                                 std::uint32_t* outFramesDecoded) {
    if (outFramesDecoded)
        *outFramesDecoded = 0;
    if (!initialised_ || !out || !scratch || scratchBytes < AlacScratchBytes(config_) || channels == 0 ||
        framesRequested == 0 || framesRequested > config_.frameLength)
        return kAlacParamError;

    const std::uint32_t frameLength = config_.frameLength;
    auto* mixU = static_cast<std::int32_t*>(scratch);
    // The planes are spaced by the configured frame length. Frame counts are held to
    // framesRequested, which is no larger, so a plane cannot spill into the next.
    std::int32_t* mixV = mixU + frameLength;
    std::int32_t* residuals = mixV + frameLength;
    const std::uint32_t bitDepth = config_.bitDepth;
    const std::uint32_t sampleBytes = BytesPerSample(bitDepth);
    const std::uint32_t frameStride = sampleBytes * channels;

    std::uint32_t channelIndex = 0;
    std::uint32_t frames = framesRequested;
    bool any = false;
    for (;;) {
        // Without this test, zero bits past the end would read as a single-channel tag.
        if (bits.Position() + 3 > bits.SizeInBits())
            return kAlacParamError;
        const std::uint32_t tag = bits.Read(3);
        if (tag == kEnd) {
            bits.AlignToByte();
            break;
        }
        if (tag == kDataStream) {
            SkipDataStream(bits);
            continue;
        }
        if (tag == kFill) {
            SkipFill(bits);
            continue;
        }
        if (tag != kSingleChannel && tag != kLowFrequency && tag != kChannelPair)
            return kAlacParamError;

        const bool pair = tag == kChannelPair;
        // Keeps a pair from writing beyond the last channel slot of the interleaved frame.
        if (channelIndex + (pair ? 2 : 1) > channels)
            return kAlacParamError;
        bits.Read(4);  // element instance
        if (bits.Read(12) != 0)
            return kAlacParamError;
        const std::uint32_t flags = bits.Read(4);
        // The top bit announces an explicit frame count, the middle two give the split-off bytes
        // and the lowest marks raw samples. Flags 1010 mean a partial, compressed element with one
        // byte split off.
        const bool partial = (flags >> 3) != 0;
        const std::uint32_t bytesShifted = (flags >> 1) & 3;
        const bool verbatim = (flags & 1) != 0;
        // At least one byte must remain for the predictor, so 16-bit audio can split off one byte
        // but not two.
        if (bytesShifted == 3 || bytesShifted * 8 >= bitDepth)
            return kAlacParamError;
        if (partial) {
            frames = bits.Read(32);
            if (frames == 0 || frames > framesRequested)
                return kAlacParamError;
        }
        const std::uint32_t shiftBits = bytesShifted * 8;

        std::int32_t mixBits = 0;
        std::int32_t mixWeight = 0;
        // A second cursor over the same packet, needed because the low bits are stored ahead of
        // the residuals but are used after them.
        AlacBitReader shifted = bits;
        std::uint32_t usedShift = 0;
        if (!verbatim) {
            // The side channel of a pair carries one extra bit.
            const std::uint32_t sampleBits = bitDepth - shiftBits + (pair ? 1 : 0);
            // An unsplit 32-bit pair would need 33 bits, more than one Read can deliver.
            if (sampleBits > 32)
                return kAlacParamError;
            mixBits = std::int32_t(bits.Read(8));
            mixWeight = std::int8_t(bits.Read(8));
            ChannelPrediction u;
            ChannelPrediction v;
            ReadPrediction(bits, u);
            if (pair)
                ReadPrediction(bits, v);
            if (bytesShifted) {
                shifted = bits;
                usedShift = shiftBits;
                // Jumps over the whole block of low bits: one byte for a pair of 4096 frames is 8
                // * 2 * 4096 = 65536 bits.
                bits.Advance(shiftBits * (pair ? 2 : 1) * frames);
            }
            if (!DecodeChannel(bits, config_, u, residuals, mixU, frames, sampleBits))
                return kAlacParamError;
            if (pair && !DecodeChannel(bits, config_, v, residuals, mixV, frames, sampleBits))
                return kAlacParamError;
        } else {
            for (std::uint32_t i = 0; i < frames; ++i) {
                mixU[i] = SignExtend(std::int32_t(bits.Read(bitDepth)), bitDepth);
                if (pair)
                    mixV[i] = SignExtend(std::int32_t(bits.Read(bitDepth)), bitDepth);
            }
        }
        // The low-bit block lies before the main cursor, so this one test covers both readers. It
        // runs before any of this element's samples are written.
        if (bits.Overrun())
            return kAlacParamError;

        std::uint8_t* base = out + channelIndex * sampleBytes;
        for (std::uint32_t i = 0; i < frames; ++i) {
            std::int32_t left = mixU[i];
            std::int32_t right = 0;
            if (pair) {
                const std::int32_t side = mixV[i];
                if (mixWeight != 0) {
                    // An 8-bit weight times a 32-bit side value needs 64 bits. The header allows
                    // mixBits up to 255, so the shift is capped at 63.
                    const std::int64_t weighted = (std::int64_t(mixWeight) * side) >> std::min(mixBits, 63);
                    // The right channel is derived from the finished left one, so the order
                    // matters. With mixU 10, side 4, weight 1 and mixBits 2, weighted is 1, left
                    // is 13 and right is 9.
                    left = Sub(Add(left, side), std::int32_t(weighted));
                    right = Sub(left, side);
                } else {
                    right = side;
                }
            }
            if (usedShift) {
                // Low bits return after unmixing, since mixing was done on the shortened samples:
                // 0x1234 with low byte 0x56 gives 0x123456. They are stored left then right per
                // frame, so the reads must alternate the same way.
                left = std::int32_t((std::uint32_t(left) << usedShift) | shifted.Read(usedShift));
                if (pair)
                    right = std::int32_t((std::uint32_t(right) << usedShift) | shifted.Read(usedShift));
            }
            std::uint8_t* at = base + std::size_t(i) * frameStride;
            WriteSample(at, left, bitDepth);
            if (pair)
                WriteSample(at + sampleBytes, right, bitDepth);
        }
        channelIndex += pair ? 2 : 1;
        any = true;
        // Leaves the loop without reading the end tag, so the reader then stands just after the
        // last element.
        if (channelIndex >= channels)
            break;
    }
    // Reached with nothing decoded when the end tag came before any audio element.
    if (!any)
        return kAlacParamError;
    if (outFramesDecoded)
        *outFramesDecoded = frames;
    return kAlacNoError;
}

} // namespace Velto
