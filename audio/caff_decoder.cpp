/*
 * Decodes CAF files that hold IMA4, AAC or ALAC audio into interleaved PCM. The chunks are walked
 * into a ParseRecord, from which Open works out the PCM format, the packet count and the total
 * size and prepares the codec. Seek turns a PCM byte position into a packet and a frame offset
 * inside it; Read decodes whole packets from there and copies out the wanted bytes. CanDecode
 * makes the same walk without loading the tables and puts the file position back.
 */
#include "audio/caff_decoder.h"

#include "audio/audio_file.h"
#include "platform/kits/alac/alac_bit_reader.h"
#include "platform/kits/alac/alac_decoder.h"

#include <neaacdec.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Velto {
namespace {

// Packs the first character into the top byte, matching what BigEndian reads from a file: "caff"
// becomes 0x63616666. The casts through uint8_t keep a character above 0x7F from spreading its
// sign bit over the others.
constexpr std::uint32_t CaffFourCC(const char (&id)[5]) {
    return (std::uint32_t(std::uint8_t(id[0])) << 24) | (std::uint32_t(std::uint8_t(id[1])) << 16) |
           (std::uint32_t(std::uint8_t(id[2])) << 8) | std::uint32_t(std::uint8_t(id[3]));
}

constexpr std::uint32_t kIma4 = CaffFourCC("ima4");
constexpr std::uint32_t kAac = CaffFourCC("aac ");
constexpr std::uint32_t kAlac = CaffFourCC("alac");

constexpr std::uint32_t kIma4FramesPerPacket = 64;
constexpr std::uint32_t kIma4BlockBytes = 34;
// Size of the input block and of the output block of one IMA4 batch. The decoded data is the
// larger of the two, so it decides how many packets fit.
constexpr std::uint32_t kIma4BatchBytes = 0x8000;
// Caps the buffers sized from "desc" for the packet formats.
constexpr std::uint32_t kMaxFramesPerPacket = 1u << 16;
// Limits the count from "desc" as well as the one the AAC library reports.
constexpr std::uint32_t kMaxChannels = 8;

std::uint64_t BigEndian(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// All or nothing: a short read counts as failure. Sizes beyond int are refused because Read takes
// an int, and zero bytes succeed without touching the file or the buffer pointer.
bool ReadExact(IAudioFile& file, void* buffer, std::uint32_t bytes) {
    if (bytes > 0x7FFFFFFF)
        return false;
    return bytes == 0 || file.Read(buffer, int(bytes)) == int(bytes);
}

bool CheckHeader(IAudioFile& file) {
    std::uint8_t header[8];
    if (!ReadExact(file, header, 8))
        return false;
    return BigEndian(header, 4) == CaffFourCC("caff") && BigEndian(header + 4, 2) == 1 && BigEndian(header + 6, 2) == 0;
}

// The packet-size table: one big-endian base-128 number per packet, at most 5 bytes each.
bool DecodePacketTable(const std::vector<std::uint8_t>& table, std::uint64_t packets,
                       std::vector<std::uint32_t>& outSizes, std::vector<std::uint64_t>& outOffsets) {
    outSizes.clear();
    outOffsets.clear();
    // The caller must have bounded packets first; WalkChunks checks it against the byte size of
    // the table.
    outSizes.reserve(packets);
    outOffsets.reserve(packets);
    std::size_t at = 0;
    std::uint64_t offset = 0;
    for (std::uint64_t i = 0; i < packets; ++i) {
        std::uint64_t value = 0;
        int used = 0;
        for (;;) {
            // The high bit says that another byte follows: 0x81 0x00 gives (1 << 7) | 0 = 128.
            // Running off the table or needing a sixth byte makes the whole table invalid.
            if (at >= table.size() || used == 5)
                return false;
            const std::uint8_t byte = table[at++];
            ++used;
            value = (value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                break;
        }
        // Five groups of 7 bits hold 35 bits, so a value can still be too large for a 32-bit size.
        if (value > 0xFFFFFFFF)
            return false;
        outSizes.push_back(std::uint32_t(value));
        // Offsets count from the first audio byte: sizes 100, 120 and 90 give 0, 100 and 220.
        outOffsets.push_back(offset);
        offset += value;
    }
    return true;
}

// Fills parse from the chunks it knows and steps over the others by their size. With loadTables
// false, only the place and size of the cookie and the packet table are noted, not their contents.
// The result is false for a malformed or unreadable chunk, whereas audio data cut off by the end
// of the file merely ends the walk.
bool WalkChunks(IAudioFile& file, cCaffDecoder::ParseRecord& parse, bool loadTables) {
    const std::int64_t fileSize = file.GetSize();
    while (std::int64_t(file.Tell()) < fileSize - 1) {
        std::uint8_t header[12];
        if (!ReadExact(file, header, 4) || !ReadExact(file, header + 4, 8))
            return false;
        const std::uint32_t type = std::uint32_t(BigEndian(header, 4));
        const std::int64_t fullSize = std::int64_t(BigEndian(header + 4, 8));
        // Positions use the low 32 bits; fullSize is kept to recognise the -1 of an open-ended
        // data chunk.
        const std::uint32_t size = std::uint32_t(fullSize);
        const std::int64_t bodyStart = file.Tell();
        const std::int64_t available = fileSize - bodyStart;
        std::int64_t bodyEnd = bodyStart + size;

        if (type == CaffFourCC("desc")) {
            std::uint8_t d[32];
            if (size < 32 || !ReadExact(file, d, 32))
                return false;
            auto& desc = parse.description;
            desc.sampleRate = std::bit_cast<double>(BigEndian(d, 8));
            desc.formatId = std::uint32_t(BigEndian(d + 8, 4));
            desc.formatFlags = std::uint32_t(BigEndian(d + 12, 4));
            desc.bytesPerPacket = std::uint32_t(BigEndian(d + 16, 4));
            desc.framesPerPacket = std::uint32_t(BigEndian(d + 20, 4));
            desc.channelsPerFrame = std::uint32_t(BigEndian(d + 24, 4));
            desc.bitsPerChannel = std::uint32_t(BigEndian(d + 28, 4));
            parse.hasDescription = true;
        } else if (type == CaffFourCC("kuki")) {
            // Checked before the resize, so a cookie cannot ask for more memory than the file has
            // bytes left.
            if (size > available)
                return false;
            parse.cookiePosition = std::uint32_t(bodyStart);
            parse.cookieSize = size;
            if (loadTables) {
                parse.cookie.resize(size);
                if (!ReadExact(file, parse.cookie.data(), size))
                    return false;
            }
            parse.hasCookie = true;
        } else if (type == CaffFourCC("pakt")) {
            std::uint8_t p[24];
            if (size < 24 || size > available || !ReadExact(file, p, 24))
                return false;
            auto& table = parse.packetTable;
            table.numberPackets = std::int64_t(BigEndian(p, 8));
            table.validFrames = std::int64_t(BigEndian(p + 8, 8));
            table.primingFrames = std::int32_t(BigEndian(p + 16, 4));
            table.remainderFrames = std::int32_t(BigEndian(p + 20, 4));
            parse.tablePosition = std::uint32_t(bodyStart + 24);
            parse.tableBytes = size - 24;
            // Every packet takes at least one byte of the table.
            if (table.numberPackets < 0 || std::uint64_t(table.numberPackets) > parse.tableBytes)
                return false;
            if (loadTables) {
                std::vector<std::uint8_t> bytes(parse.tableBytes);
                if (!ReadExact(file, bytes.data(), parse.tableBytes) ||
                    !DecodePacketTable(bytes, std::uint64_t(table.numberPackets), parse.packetSizes,
                                       parse.packetOffsets))
                    return false;
            }
            parse.hasPacketTable = true;
        } else if (type == CaffFourCC("data")) {
            if (fullSize != -1 && size < 4)
                return false;
            // The audio follows a 4-byte edit count, hence the + 4 here and the - 4 in the claimed
            // size.
            parse.dataStart = std::uint32_t(bodyStart + 4);
            // Size -1 means up to the end of the file; a cut-off file keeps what it holds.
            const std::int64_t held = std::max<std::int64_t>(0, fileSize - parse.dataStart);
            const std::int64_t claimed = fullSize == -1 ? held : std::int64_t(size) - 4;
            // In a 1000-byte file with the body at 100 and a stated size of 5000, dataStart is
            // 104, held is 896 and claimed is 4996, so dataSize becomes 896.
            parse.dataSize = std::uint32_t(std::min(claimed, held));
            if (fullSize == -1)
                bodyEnd = fileSize;
            parse.hasData = true;
        }
        // The chunk runs past the end of the file: what has been parsed stands, and the walk
        // succeeds.
        if (bodyEnd > fileSize)
            break;
        // Goes to the stated end of the chunk rather than on from where parsing stopped, so parts
        // left unread, such as tables that were not loaded, are passed over.
        if (file.SeekTo(int(bodyEnd)) == -1)
            return false;
    }
    return true;
}

// Where the AudioSpecificConfig sits inside an MPEG-4 elementary stream descriptor.
int DescriptorLength(const std::uint8_t*& p, const std::uint8_t* end) {
    // Seven bits per byte with the high bit for continuation: 0x80 0x80 0x80 0x22 gives 34. At
    // most four bytes are taken, p ends up behind them, and -1 means that the data ran out.
    int length = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return -1;
        const std::uint8_t byte = *p++;
        length = (length << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return length;
    }
    return length;
}

// Goes down the nested descriptors with tags 3, 4 and 5; the content of the last one is the
// config. The lengths of the outer two only have to be readable, while the innermost must be
// positive and fit in the cookie.
bool FindAudioSpecificConfig(const std::vector<std::uint8_t>& cookie, std::vector<std::uint8_t>& outConfig) {
    const std::uint8_t* p = cookie.data();
    const std::uint8_t* end = p + cookie.size();
    // Some writers put the descriptor after a 4-byte version and flags word.
    if (cookie.size() > 4 && p[0] == 0 && p[4] == 0x03)
        p += 4;
    if (p >= end || *p++ != 0x03 || DescriptorLength(p, end) < 0)
        return false;
    if (end - p < 3)
        return false;
    // The flags announce optional fields that must be stepped over to reach tag 4: two bytes for
    // 0x80, a length byte and that many characters for 0x40, and two bytes for 0x20.
    const std::uint8_t flags = p[2];
    p += 3;
    if (flags & 0x80)
        p += 2;
    if (flags & 0x40) {
        if (p >= end)
            return false;
        p += 1 + *p;
    }
    if (flags & 0x20)
        p += 2;
    if (p >= end || *p++ != 0x04 || DescriptorLength(p, end) < 0 || end - p < 13)
        return false;
    // The fixed fields of the decoder config come before the descriptor nested in it.
    p += 13;
    if (p >= end || *p++ != 0x05)
        return false;
    const int length = DescriptorLength(p, end);
    if (length <= 0 || length > end - p)
        return false;
    outConfig.assign(p, p + length);
    return true;
}

// The order matters: the index in this table is the 4-bit rate code written into the config, 4 for
// 44100.
constexpr std::uint32_t kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                       22050, 16000, 12000, 11025, 8000,  7350};

// An AudioSpecificConfig for a plain stream described only by "desc".
std::vector<std::uint8_t> ConfigFromDescription(std::uint32_t objectType, std::uint32_t rate,
                                                std::uint32_t channels) {
    std::uint64_t bits = 0;
    int count = 0;
    auto put = [&](std::uint64_t value, int n) {
        bits = (bits << n) | (value & ((1ull << n) - 1));
        count += n;
    };
    // Type 2 at 44100 Hz with 2 channels gives the bits 00010 0100 0010 000, which are the bytes
    // 0x12 0x10. A rate missing from the table is written as code 15 plus 24 explicit bits, 40
    // bits in all.
    put(objectType, 5);
    const auto* found = std::find(std::begin(kAacRates), std::end(kAacRates), rate);
    if (found != std::end(kAacRates)) {
        put(std::uint64_t(found - std::begin(kAacRates)), 4);
    } else {
        put(15, 4);
        put(rate, 24);
    }
    put(channels, 4);
    put(0, 3);  // 1024-sample frames, no core coder, no extension
    while (count % 8)
        put(0, 1);
    std::vector<std::uint8_t> config(std::size_t(count / 8));
    for (std::size_t i = 0; i < config.size(); ++i)
        config[i] = std::uint8_t(bits >> (count - 8 * (i + 1)));
    return config;
}

struct ConfigSummary {
    std::uint32_t objectType = 0;
    std::uint32_t channelConfig = 0;
};

// Reads back just enough for OpenAac to tell mono from parametric stereo. Bits past the end count
// as zero, so a short config causes no out-of-range access.
ConfigSummary Summarise(const std::vector<std::uint8_t>& config) {
    ConfigSummary s;
    std::uint64_t position = 0;
    auto get = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++position) {
            const std::size_t byte = std::size_t(position >> 3);
            const std::uint32_t bit = byte < config.size() ? (config[byte] >> (7 - (position & 7))) & 1 : 0;
            v = (v << 1) | bit;
        }
        return v;
    };
    s.objectType = get(5);
    // 31 is an escape value: the type is then 32 plus the next six bits.
    if (s.objectType == 31)
        s.objectType = 32 + get(6);
    // The rate is read only to move past it; code 15 means that 24 explicit bits follow.
    if (get(4) == 15)
        get(24);
    s.channelConfig = get(4);
    return s;
}

struct Ima4Channel {
    int predictor = 0;
    int index = 0;
};

constexpr int kImaIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kImaStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// At index 0 the step is 7, so code 7 adds 0 + 7 + 3 + 1 = 11 and raises the index by 8, while
// code 15 subtracts the same 11. The clamps keep the predictor in 16 bits and the index inside the
// step table.
std::int16_t ImaStep(Ima4Channel& state, int code) {
    const int step = kImaStepTable[state.index];
    int diff = step >> 3;
    if (code & 4)
        diff += step;
    if (code & 2)
        diff += step >> 1;
    if (code & 1)
        diff += step >> 2;
    state.predictor = std::clamp(code & 8 ? state.predictor - diff : state.predictor + diff, -32768, 32767);
    state.index = std::clamp(state.index + kImaIndexTable[code], 0, 88);
    return std::int16_t(state.predictor);
}

// One channel of k packets. The block header seeds the state only when the
// read starts; after that the state carries on from block to block.
void DecodeIma4Channel(const std::uint8_t* in, std::uint32_t packets, std::uint32_t channels, std::uint32_t channel,
                       Ima4Channel& state, bool seed, std::int16_t* out) {
    std::uint32_t sample = 0;
    for (std::uint32_t j = 0; j < packets; ++j) {
        // The channels' blocks alternate within a packet: in stereo, packet 3 of channel 1 is
        // block 3 * 2 + 1 = 7, at byte 238.
        const std::uint8_t* block = in + (j * channels + channel) * kIma4BlockBytes;
        if (seed && j == 0) {
            const std::uint16_t header = std::uint16_t((block[0] << 8) | block[1]);
            // The top 9 bits are the predictor and the low 7 the step index: 0x1234 gives 0x1200
            // and 52. The index is capped because 7 bits reach 127 and the step table ends at 88.
            state.predictor = std::int16_t(header & 0xFF80);
            state.index = std::min(header & 0x7F, 88);
        }
        for (std::uint32_t b = 0; b < kIma4BlockBytes - 2; ++b) {
            const std::uint8_t codes = block[2 + b];
            // The low half of a byte comes first. The 32 code bytes give the 64 frames of a
            // packet, spaced by the channel count so that the channels interleave.
            out[channel + channels * sample++] = ImaStep(state, codes & 15);
            out[channel + channels * sample++] = ImaStep(state, codes >> 4);
        }
    }
}

} // namespace

cCaffDecoder::cCaffDecoder() = default;

cCaffDecoder::~cCaffDecoder() {
    Close();
}

std::shared_ptr<IDecoder> cCaffDecoder::CreateInstance() {
    return std::make_shared<cCaffDecoder>();
}

bool cCaffDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file) {
    if (!file)
        return false;
    const int start = file->Tell();
    ParseRecord parse;
    bool accepted = false;
    if (CheckHeader(*file) && WalkChunks(*file, parse, false) && parse.hasDescription) {
        const std::uint32_t id = parse.description.formatId;
        if (id == kIma4 || id == kAac) {
            // These two are accepted on the format id alone, and Open makes the remaining checks.
            // ALAC must also have the chunks that Open demands and a cookie the kit accepts.
            accepted = true;
        } else if (id == kAlac && parse.hasCookie && parse.hasPacketTable && parse.hasData) {
            std::vector<std::uint8_t> cookie(parse.cookieSize);
            ALACSpecificConfig config;
            accepted = file->SeekTo(int(parse.cookiePosition)) != -1 &&
                       ReadExact(*file, cookie.data(), parse.cookieSize) &&
                       AlacCheckCookie(cookie.data(), parse.cookieSize, config) == 0;
        }
    }
    file->SeekTo(start);
    return accepted;
}

bool cCaffDecoder::Open(const std::shared_ptr<IAudioFile>& file) {
    if (!file || opened_)
        return false;
    const int start = file->Tell();
    // A failed Open leaves the decoder closed, with any codec already created released, and puts
    // the file back where the caller had it.
    auto fail = [&] {
        Close();
        file->SeekTo(start);
        return false;
    };
    if (!CheckHeader(*file) || !WalkChunks(*file, parse_, true) || !parse_.hasDescription)
        return fail();
    const AudioDescription& desc = parse_.description;
    if (desc.framesPerPacket == 0 || desc.framesPerPacket > kMaxFramesPerPacket)
        return fail();
    // Written as a negated range so that NaN fails too. Below 2^31, even the doubled rate that
    // OpenAac can produce fits in 32 bits.
    if (!(desc.sampleRate >= 1 && desc.sampleRate < 2147483648.0))
        return fail();
    std::uint32_t rate = std::uint32_t(desc.sampleRate);
    std::uint32_t channels = desc.channelsPerFrame;
    if (channels == 0 || channels > kMaxChannels)
        return fail();
    framesPerPacket_ = desc.framesPerPacket;

    std::uint32_t bits = 16;
    std::uint32_t blockAlign = channels * 2;
    if (desc.formatId == kAlac) {
        if (!parse_.hasCookie || !parse_.hasPacketTable || !parse_.hasData)
            return fail();
        alac_ = std::make_shared<AlacDecoder>();
        if (alac_->Init(parse_.cookie.data(), std::uint32_t(parse_.cookie.size())) != 0)
            return fail();
        const ALACSpecificConfig& config = alac_->Config();
        // A packet longer than the kit's frame, or channels the packets do not
        // carry, would leave the output unfilled.
        if (framesPerPacket_ > config.frameLength || config.numChannels != channels)
            return fail();
        packetCount_ = std::uint32_t(parse_.packetSizes.size());
        // Depths are rounded up to whole bytes: 20 bits take 3 bytes, and the format then says 24
        // bits.
        const std::uint32_t sampleBytes = (config.bitDepth + 7) / 8;
        bits = sampleBytes * 8;
        blockAlign = sampleBytes * channels;
        const std::uint64_t frames = std::uint64_t(std::max<std::int64_t>(0, parse_.packetTable.validFrames));
        totalSize_ = std::uint32_t(std::min<std::uint64_t>(frames * sampleBytes * channels, 0xFFFFFFFFu));
    } else if (desc.formatId == kIma4) {
        // More than two channels are refused because ReadIma4 keeps the state of two.
        if (framesPerPacket_ != kIma4FramesPerPacket || channels > 2 ||
            desc.bytesPerPacket != kIma4BlockBytes * channels)
            return fail();
        const std::uint64_t packetPcm = std::uint64_t(kIma4FramesPerPacket) * blockAlign;
        // Whole packets only, capped so that the PCM size fits in 32 bits. In stereo, 6800 data
        // bytes / 68 = 100 packets of 64 * 4 = 256 PCM bytes, 25600 in total.
        packetCount_ = std::uint32_t(std::min<std::uint64_t>(parse_.dataSize / desc.bytesPerPacket,
                                                             0xFFFFFFFFu / packetPcm));
        totalSize_ = std::uint32_t(packetCount_ * packetPcm);
    } else if (desc.formatId == kAac) {
        if (!parse_.hasPacketTable || !parse_.hasData)
            return fail();
        // Must come before the lines below: it sets the output rate and channel count in format_
        // and may double framesPerPacket_.
        if (!OpenAac())
            return fail();
        packetCount_ = std::uint32_t(parse_.packetSizes.size());
        rate = format_.samplesPerSec;
        channels = format_.channels;
        blockAlign = channels * 2;
        const std::int64_t frames = std::max<std::int64_t>(
            0, std::int64_t(std::uint32_t(parse_.packetTable.validFrames)) -
                   std::int64_t(std::uint32_t(parse_.packetTable.remainderFrames)));
        std::uint64_t total = std::uint64_t(frames) * blockAlign;
        // At twice the rate of "desc", two frames come out for each one counted at the file's
        // rate.
        if (rate != std::uint32_t(desc.sampleRate))
            total *= 2;
        totalSize_ = std::uint32_t(std::min<std::uint64_t>(total, 0xFFFFFFFFu));
    } else {
        return fail();
    }

    format_.formatTag = kWaveFormatPcm;
    format_.channels = std::uint16_t(channels);
    format_.samplesPerSec = rate;
    format_.blockAlign = std::uint16_t(blockAlign);
    format_.bitsPerSample = std::uint16_t(bits);
    format_.avgBytesPerSec = blockAlign * rate;
    format_.extraSize = 20;
    frameOffset_ = 0;
    packetIndex_ = 0;
    if (file->SeekTo(int(parse_.dataStart)) == -1)
        return fail();
    file_ = file;
    opened_ = true;
    return true;
}

bool cCaffDecoder::OpenAac() {
    const AudioDescription& desc = parse_.description;
    const std::uint32_t fileRate = std::uint32_t(desc.sampleRate);
    std::vector<std::uint8_t> config;
    if (!(parse_.hasCookie && FindAudioSpecificConfig(parse_.cookie, config))) {
        if (desc.channelsPerFrame > 7)
            return false;
        // Flags from 1 to 30 are taken as the object type and fit its 5-bit field; anything else
        // falls back to 2, AAC LC.
        const std::uint32_t objectType = desc.formatFlags >= 1 && desc.formatFlags <= 30 ? desc.formatFlags : 2;
        config = ConfigFromDescription(objectType, fileRate, desc.channelsPerFrame);
    }
    NeAACDecHandle handle = NeAACDecOpen();
    if (!handle)
        return false;
    // Stored at once, so that the Close in Open's failure path frees the handle after the error
    // returns below.
    aac_ = handle;
    NeAACDecConfigurationPtr settings = NeAACDecGetCurrentConfiguration(handle);
    settings->defSampleRate = fileRate;
    settings->outputFormat = FAAD_FMT_16BIT;
    NeAACDecSetConfiguration(handle, settings);
    unsigned long rate = 0;
    unsigned char channels = 0;
    if (NeAACDecInit2(handle, config.data(), static_cast<unsigned long>(config.size()), &rate, &channels) < 0 ||
        channels == 0 || channels > kMaxChannels)
        return false;
    // The library presents mono as two equal channels; parametric stereo is real stereo.
    const ConfigSummary summary = Summarise(config);
    aacKeepsMono_ = summary.channelConfig == 1 && summary.objectType != 29 && channels == 2;
    // Streams at low rates come out at twice the rate (implicit SBR).
    if (rate != fileRate) {
        if (rate != 2ull * fileRate)
            return false;
        // With 22050 Hz in the file and 44100 Hz out, a packet of 1024 frames yields 2048; Seek
        // divides by this number.
        framesPerPacket_ *= 2;
    }
    format_.samplesPerSec = std::uint32_t(rate);
    format_.channels = aacKeepsMono_ ? 1 : channels;
    return true;
}

// Works in any state, including one that a failed Open left half built. parse_ has to be emptied,
// or its flags and tables would carry over into the next Open.
void cCaffDecoder::Close() {
    opened_ = false;
    file_.reset();
    alac_.reset();
    if (aac_)
        NeAACDecClose(static_cast<NeAACDecHandle>(aac_));
    aac_ = nullptr;
    aacKeepsMono_ = false;
    totalSize_ = packetIndex_ = packetCount_ = frameOffset_ = framesPerPacket_ = 0;
    parse_ = ParseRecord();
    format_ = SWaveFormat();
}

bool cCaffDecoder::Seek(std::uint32_t position) {
    if (!file_ || !opened_ || position >= totalSize_ || format_.blockAlign == 0)
        return false;
    // Rounded down to a whole frame. With 16-bit stereo and 1024 frames per packet, position 10000
    // is frame 2500, which is packet 2 with an offset of 452 frames.
    const std::uint32_t frames = position / format_.blockAlign;
    const std::uint32_t packet = frames / framesPerPacket_;
    if (packet >= packetCount_)
        return false;
    frameOffset_ = frames % framesPerPacket_;
    packetIndex_ = packet;
    std::uint64_t target = parse_.dataStart;
    // IMA4 packets have a fixed size, so the offset is a product; the other formats need the
    // packet table.
    if (parse_.description.formatId == kIma4)
        target += std::uint64_t(packet) * parse_.description.bytesPerPacket;
    else
        target += parse_.packetOffsets[packet];
    if (target > 0x7FFFFFFF)
        return false;
    return file_->SeekTo(int(target)) != -1;
}

// The delivered count is reported on failure too, so the caller can tell how much was filled
// before the data ran out. The part of a packet beyond the request is not kept, so going on from
// inside a packet takes a Seek first.
bool cCaffDecoder::Read(void* destination, std::uint32_t bytes, std::uint32_t* outDelivered) {
    if (outDelivered)
        *outDelivered = 0;
    if (!opened_ || !destination)
        return false;
    std::uint32_t delivered = 0;
    auto* out = static_cast<std::uint8_t*>(destination);
    bool ok = false;
    switch (parse_.description.formatId) {
    case kIma4: ok = ReadIma4(out, bytes, delivered); break;
    case kAlac: ok = ReadAlac(out, bytes, delivered); break;
    case kAac: ok = ReadAac(out, bytes, delivered); break;
    default: break;
    }
    if (outDelivered)
        *outDelivered = delivered;
    return ok;
}

bool cCaffDecoder::ReadIma4(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered) {
    ScopedDecodeBlock input(kIma4BatchBytes);
    ScopedDecodeBlock output(kIma4BatchBytes);
    if (!input.Bytes() || !output.Bytes())
        return false;
    const std::uint32_t channels = format_.channels;
    const std::uint32_t packetBytes = parse_.description.bytesPerPacket;
    const std::uint32_t packetPcm = kIma4FramesPerPacket * format_.blockAlign;
    const std::uint32_t perBatch = kIma4BatchBytes / packetPcm;
    std::uint32_t skip = frameOffset_ * format_.blockAlign;
    // Rounds up to whole packets: a skip of 40 and 1000 bytes at 256 per packet need (1040 + 255)
    // / 256 = 5.
    std::uint64_t needed = (std::uint64_t(skip) + bytes + packetPcm - 1) / packetPcm;
    std::uint32_t remaining = bytes;
    Ima4Channel state[2];
    bool seed = true;
    while (remaining > 0) {
        if (packetIndex_ >= packetCount_)
            return false;
        // At least one packet, otherwise the least of what fits a batch, what the request needs
        // and what is left. In stereo a batch holds 32768 / 256 = 128 packets.
        const std::uint32_t k = std::uint32_t(
            std::max<std::uint64_t>(1, std::min<std::uint64_t>({perBatch, needed, packetCount_ - packetIndex_})));
        const int want = int(k * packetBytes);
        const int got = file_->Read(input.Bytes(), want);
        if (got <= 0)
            return false;
        // A cut-off file can end inside the batch; the zeros keep old contents of the block from
        // being decoded as audio.
        std::memset(input.Bytes() + got, 0, std::size_t(want - got));
        packetIndex_ += k;
        needed -= std::min<std::uint64_t>(needed, k);
        auto* samples = reinterpret_cast<std::int16_t*>(output.Bytes());
        for (std::uint32_t c = channels; c-- > 0;)
            DecodeIma4Channel(input.Bytes(), k, channels, c, state[c], seed, samples);
        seed = false;
        const std::uint32_t produced = k * packetPcm;
        const std::uint32_t take = std::min(produced > skip ? produced - skip : 0, remaining);
        std::memcpy(out + delivered, output.Bytes() + skip, take);
        delivered += take;
        remaining -= take;
        skip = 0;
    }
    return true;
}

bool cCaffDecoder::ReadAlac(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered) {
    const std::uint32_t blockBytes = framesPerPacket_ * format_.blockAlign + 512;
    const std::uint32_t scratchBytes = AlacScratchBytes(alac_->Config()) + 1024;
    ScopedDecodeBlock input(blockBytes);
    ScopedDecodeBlock output(blockBytes);
    ScopedDecodeBlock scratch(scratchBytes);
    if (!input.Bytes() || !output.Bytes() || !scratch.Bytes())
        return false;
    std::uint32_t skip = frameOffset_ * format_.blockAlign;
    std::uint32_t remaining = bytes;
    while (remaining > 0) {
        if (packetIndex_ >= packetCount_)
            return false;
        const std::uint32_t size = parse_.packetSizes[packetIndex_];
        // An oversized packet is refused before it could overrun the input block.
        if (size > blockBytes || !ReadExact(*file_, input.Bytes(), size))
            return false;
        ++packetIndex_;
        AlacBitReader reader(input.Bytes(), size);
        std::uint32_t frames = 0;
        if (alac_->Decode(reader, output.Bytes(), framesPerPacket_, format_.channels, scratch.Bytes(), scratchBytes,
                          &frames) != 0)
            return false;
        // Signed, because a short packet can hold fewer bytes than skip, and an unsigned
        // difference would wrap to a huge count.
        const std::int64_t produced = std::int64_t(frames) * format_.blockAlign - skip;
        if (produced <= 0)
            return false;
        const std::uint32_t take = std::min(std::uint32_t(produced), remaining);
        std::memcpy(out + delivered, output.Bytes() + skip, take);
        delivered += take;
        remaining -= take;
        skip = 0;
        // Running out right after the last packet is a success with fewer bytes delivered, while a
        // read that starts beyond it fails at the top of the loop. ReadIma4 instead fails whenever
        // the packets end before the request is met.
        if (packetIndex_ >= packetCount_)
            break;
    }
    return true;
}

bool cCaffDecoder::ReadAac(std::uint8_t* out, std::uint32_t bytes, std::uint32_t& delivered) {
    const std::uint32_t blockBytes = format_.blockAlign * framesPerPacket_ + 512;
    ScopedDecodeBlock input(blockBytes);
    if (!input.Bytes())
        return false;
    auto* handle = static_cast<NeAACDecHandle>(aac_);
    std::uint32_t skip = frameOffset_ * format_.blockAlign;
    std::uint32_t remaining = bytes;
    while (remaining > 0) {
        std::int16_t* samples = nullptr;
        std::uint64_t count = 0;
        NeAACDecFrameInfo info{};
        // The decoder can take a packet and return no samples, as it does just after a start, so
        // packets are fed until some come out.
        while (count == 0) {
            if (packetIndex_ >= packetCount_)
                return false;
            const std::uint32_t size = parse_.packetSizes[packetIndex_];
            if (size > blockBytes || !ReadExact(*file_, input.Bytes(), size))
                return false;
            ++packetIndex_;
            samples = static_cast<std::int16_t*>(
                NeAACDecDecode(handle, &info, input.Bytes(), static_cast<unsigned long>(size)));
            if (info.error != 0 || (info.samples > 0 && !samples))
                return false;
            count = info.samples;
        }
        if (aacKeepsMono_ && info.channels == 2) {
            // Keeps the first channel, in place: 2048 samples become 1024. Going forward works
            // because the source index 2 * i is never behind i.
            count /= 2;
            for (std::uint64_t i = 0; i < count; ++i)
                samples[i] = samples[2 * i];
        } else if (info.channels != format_.channels) {
            return false;
        }
        // count covers all channels in 16-bit samples, hence two bytes for each.
        const std::int64_t produced = std::int64_t(count * 2) - skip;
        if (produced <= 0)
            return false;
        const std::uint32_t take = std::uint32_t(std::min<std::int64_t>(produced, remaining));
        std::memcpy(out + delivered, reinterpret_cast<std::uint8_t*>(samples) + skip, take);
        delivered += take;
        remaining -= take;
        skip = 0;
        if (packetIndex_ >= packetCount_)
            break;
    }
    return true;
}

// Decoded PCM bytes, not the size of the file; Seek positions are in the same unit.
std::uint32_t cCaffDecoder::GetSize() {
    return totalSize_;
}

const SWaveFormat* cCaffDecoder::GetFormat() {
    return &format_;
}

const char* cCaffDecoder::GetName() {
    return "CAFF Decoder";
}

} // namespace Velto
