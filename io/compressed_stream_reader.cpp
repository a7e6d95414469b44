/*
 * Turns a source of LZ4 blocks into a seekable stream of raw bytes, holding at most one decoded
 * block. Read takes a block header and passes its sizes to LoadBlock, which checks them and has
 * Decode unpack the bytes into the work buffer or straight into the caller's memory. Seek walks
 * the same headers and decodes just the block that holds the target. While no error is set,
 * position_ equals blockStart_ + offset_, and the source stands at the next block header as long
 * as blocks remain. The first failure sets error_; from then on reads give 0 and seeks do nothing.
 */
#include "io/compressed_stream_reader.h"

#include <algorithm>
#include <cstring>

#include "core/compression.h"
#include "core/log.h"
#include "io/compressed_stream_format.h"
#include "io/dynamic_buffer.h"

namespace Velto {
namespace {

constexpr std::uint32_t kDirectDecodeMinimum = 4096;

} // namespace

CCompressedStreamReader::CCompressedStreamReader(std::shared_ptr<IStreamReader> source,
                                                 std::shared_ptr<IDynamicBuffer> workBuffer)
    : source_(std::move(source)), buffer_(std::move(workBuffer)) {
    // The decoded block stays in this buffer between reads, so streams that share one have to be
    // used one after another.
    if (!buffer_)
        buffer_ = std::make_shared<CDynamicBuffer>();
    if (!source_)
        return;
    std::uint32_t magic = 0;
    std::uint32_t blockSize = 0;
    std::uint32_t totalSize = 0;
    const std::uint32_t got = source_->ReadU32(magic) + source_->ReadU32(blockSize) + source_->ReadU32(totalSize);
    totalSize_ = totalSize;
    const bool header = got == kCompressedStreamHeaderSize && magic == kCompressedStreamMagic;
    if (header && blockSize > 0 && blockSize <= kCompressedStreamMaxBlockSize) {
        blockSize_ = blockSize;
        // LoadBlock demands a stored size strictly below this value; the extra 128 bytes let a
        // block that fills the whole LZ4 bound still pass.
        maxCompressedSize_ = static_cast<std::uint32_t>(Lz4CompressBound(static_cast<int>(blockSize))) + 128;
        // One buffer serves both forms of a block: decoded bytes from offset 0, stored bytes from
        // offset blockSize_.
        if (buffer_->GetSize() < blockSize_ + maxCompressedSize_)
            buffer_->Resize(blockSize_ + maxCompressedSize_, false);
    } else if (!(header && blockSize == 0 && totalSize == 0)) {
        // Anything but the empty stream's header: no block is ever accepted.
        Fail("bad header");
    }
}

const char* CCompressedStreamReader::GetName() {
    return source_ ? source_->GetName() : "";
}

// Only the first failure is logged, so the message names the original cause and not what followed
// from it.
void CCompressedStreamReader::Fail(const char* what) {
    if (!error_)
        VELTO_LOG(LogWarning, "compressed stream %s: %s at %u of %u", GetName(), what, blockStart_, totalSize_);
    error_ = true;
}

// Fewer than 8 bytes means there is no further block. Whether that is an error is left to the
// callers, which compare their place with the total size.
bool CCompressedStreamReader::ReadBlockHeader(std::uint32_t& compressedSize, std::uint32_t& rawSize) {
    compressedSize = 0;
    rawSize = 0;
    const std::uint32_t got = source_->ReadU32(compressedSize) + source_->ReadU32(rawSize);
    return got == 8;
}

bool CCompressedStreamReader::LoadBlock(std::uint32_t compressedSize, std::uint32_t rawSize, std::uint8_t* destination) {
    // The previous block is given up before any check, so a refused block leaves no readable bytes
    // and blockStart_ at the place where it would have begun.
    blockStart_ += currentLength_;
    currentLength_ = 0;
    offset_ = 0;
    if (error_)
        return false;
    // The block must fit the header's block size and the bytes the stream has left,
    // in both its decoded and its stored form.
    const std::uint32_t sourceSize = source_->GetSize();
    const std::uint32_t sourcePosition = source_->Tell();
    const std::uint32_t sourceLeft = sourceSize > sourcePosition ? sourceSize - sourcePosition : 0;
    // The subtraction cannot wrap, because accepted blocks never pass the total. With a total of
    // 300000 and a first block of 262144, the second may decode to at most 37856 bytes.
    if (rawSize == 0 || rawSize > blockSize_ || rawSize > totalSize_ - blockStart_ ||
        compressedSize >= maxCompressedSize_ || compressedSize > sourceLeft) {
        Fail("block sizes out of range");
        return false;
    }
    blockSourcePosition_ = sourcePosition;
    blockCompressedSize_ = compressedSize;
    blockInBuffer_ = destination == nullptr;
    if (!Decode(compressedSize, rawSize, destination ? destination : buffer_->GetData()))
        return false;
    // Set only after a successful decode: Read takes currentLength_ as the number of bytes it may
    // hand out.
    currentLength_ = rawSize;
    return true;
}

bool CCompressedStreamReader::Decode(std::uint32_t compressedSize, std::uint32_t rawSize, std::uint8_t* destination) {
    // A source in memory is decoded where it lies; any other is read into the work buffer.
    const std::uint8_t* input = source_->ReadInPlace(compressedSize);
    if (input == nullptr) {
        std::uint8_t* copy = buffer_->GetData() + blockSize_;
        if (source_->Read(copy, compressedSize) != compressedSize) {
            Fail("block cut short");
            return false;
        }
        input = copy;
    }
    // The result is compared with the stored size, not the decoded one: the block must use up
    // exactly the bytes its header announced.
    if (Lz4Decompress(input, static_cast<int>(compressedSize), destination, static_cast<int>(rawSize)) !=
        static_cast<int>(compressedSize)) {
        Fail("block does not decode");
        return false;
    }
    return true;
}

bool CCompressedStreamReader::RedecodeIntoBuffer() {
    // The block went straight to a caller; a seek back into it needs it here after all.
    const std::uint32_t resume = source_->Tell();
    source_->Seek(blockSourcePosition_);
    const bool decoded = Decode(blockCompressedSize_, currentLength_, buffer_->GetData());
    // Back to the next block's header, where Read and Seek expect the source to be.
    source_->Seek(resume);
    blockInBuffer_ = decoded;
    return decoded;
}

std::uint32_t CCompressedStreamReader::Read(void* buffer, std::uint32_t count) {
    if (!source_ || error_)
        return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    // Most reads lie inside the decoded block.
    if (count > 0 && count <= currentLength_ - offset_ && blockInBuffer_) {
        std::memcpy(out, buffer_->GetData() + offset_, count);
        offset_ += count;
        position_ += count;
        return count;
    }
    std::uint32_t wanted = count;
    while (wanted > 0) {
        if (offset_ >= currentLength_) {
            // Reading at the end is no error, just a short count.
            if (position_ >= totalSize_)
                break;
            std::uint32_t compressedSize;
            std::uint32_t rawSize;
            if (!ReadBlockHeader(compressedSize, rawSize)) {
                blockStart_ += currentLength_;
                currentLength_ = offset_ = 0;
                Fail("blocks end before the total size");
                break;
            }
            // A request that takes the whole block has it decoded into its own buffer: no copy.
            // Small blocks are copied still, so that a fixed-width read keeps its target as it
            // was when the block is refused.
            const bool whole = rawSize >= kDirectDecodeMinimum && wanted >= rawSize;
            if (!LoadBlock(compressedSize, rawSize, whole ? out : nullptr))
                break;
            // For 300000 bytes wanted at the start of two blocks of 262144, the first is decoded
            // into the caller's memory. The remaining 37856 are fewer than the second block holds,
            // so that one goes through the work buffer and is copied in part.
            if (whole) {
                out += rawSize;
                offset_ = rawSize;
                position_ += rawSize;
                wanted -= rawSize;
                continue;
            }
        } else if (!blockInBuffer_ && !RedecodeIntoBuffer()) {
            break;
        }
        const std::uint32_t take = std::min(wanted, currentLength_ - offset_);
        std::memcpy(out, buffer_->GetData() + offset_, take);
        out += take;
        offset_ += take;
        position_ += take;
        wanted -= take;
    }
    // Bytes delivered before a failure still count, so callers must compare the result with what
    // they asked for.
    return count - wanted;
}

void CCompressedStreamReader::Seek(std::uint32_t target) {
    if (!source_ || error_)
        return;
    target = std::min(target, totalSize_);
    // Headers can only be followed forwards, so an earlier block is found by starting again at the
    // first one, right behind the stream header.
    if (target < blockStart_) {
        source_->Seek(kCompressedStreamHeaderSize);
        position_ = offset_ = currentLength_ = blockStart_ = 0;
    }
    // Within the current block only the offset moves. If its bytes are not in the work buffer, the
    // next Read decodes them again.
    if (target < blockStart_ + currentLength_) {
        position_ = target;
        offset_ = target - blockStart_;
        return;
    }
    blockStart_ += currentLength_;
    position_ = blockStart_;
    currentLength_ = offset_ = 0;

    std::uint32_t compressedSize;
    std::uint32_t rawSize;
    // A block with either size zero ends the walk like a missing header.
    while (ReadBlockHeader(compressedSize, rawSize) && compressedSize > 0 && rawSize > 0) {
        // Skipped blocks never reach LoadBlock, so their sizes are checked here too. This keeps
        // blockStart_ within the total and the stored size small enough for the signed skip below.
        if (rawSize > blockSize_ || rawSize > totalSize_ - blockStart_ || compressedSize >= maxCompressedSize_) {
            Fail("block sizes out of range");
            break;
        }
        // With blocks of 262144 and a target of 300000, the first block is skipped, 300000 lies
        // below 524288, and the second is decoded with offset_ at 37856.
        if (target < blockStart_ + rawSize) {
            if (LoadBlock(compressedSize, rawSize, nullptr)) {
                position_ = target;
                offset_ = target - blockStart_;
            }
            return;
        }
        source_->SeekRelative(static_cast<std::int32_t>(compressedSize));
        blockStart_ += rawSize;
        position_ += rawSize;
    }
    if (blockStart_ < totalSize_)
        Fail("blocks end before the total size");
    // No block contains the end position, so the walk cannot reach it by loading one; it is set
    // here.
    if (target == totalSize_) {
        position_ = totalSize_;
        return;
    }
    // The blocks ended before the target: nothing more can be read from this stream.
    position_ = offset_ = currentLength_ = blockStart_ = totalSize_ = 0;
    source_.reset();
}

void CCompressedStreamReader::SeekRelative(std::int32_t delta) {
    // Computed in 64 bits so that a step before the start stays negative and is clamped: position
    // 10 with delta -20 gives 0, not a huge unsigned value.
    const std::int64_t target = std::clamp<std::int64_t>(std::int64_t{position_} + delta, 0, totalSize_);
    Seek(static_cast<std::uint32_t>(target));
}

std::uint32_t CCompressedStreamReader::ReadString(std::string& out) {
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = Read(&length, 4);
    if (lengthCount == 4 && length > 0 && length <= totalSize_ - position_) {
        // The header's total is only a claim: grow as the blocks deliver.
        return 4 + ReadUpTo(*this, length, out);
    }
    out.clear();
    return lengthCount;
}

// The fixed-width reads copy bytes as they are stored, without swapping. When the data ends inside
// a value, its first bytes are already overwritten and the count is short.
std::uint32_t CCompressedStreamReader::ReadU32(std::uint32_t& out) { return Read(&out, 4); }
std::uint32_t CCompressedStreamReader::ReadU16(std::uint16_t& out) { return Read(&out, 2); }
std::uint32_t CCompressedStreamReader::ReadU8(std::uint8_t& out) { return Read(&out, 1); }
std::uint32_t CCompressedStreamReader::ReadU8(std::int8_t& out) { return Read(&out, 1); }
std::uint32_t CCompressedStreamReader::Read64(double& out) { return Read(&out, 8); }
std::uint32_t CCompressedStreamReader::Read32(std::int32_t& out) { return Read(&out, 4); }
std::uint32_t CCompressedStreamReader::Read32(float& out) { return Read(&out, 4); }
std::uint32_t CCompressedStreamReader::ReadBool(bool& out) {
    // Starting from the caller's value leaves it unchanged when no byte can be read.
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t count = Read(&byte, 1);
    out = byte != 0;
    return count;
}

} // namespace Velto
