/*
 * Gathers all written bytes in one growing buffer and compresses them in a single pass at the end.
 * The delay is what lets WriteAt patch earlier bytes and lets the header carry the final size.
 * Write and WriteAt make room through Reserve and move length_; the typed writes all go through
 * Write. Finish then splits the bytes into blocks, compresses each into scratch space behind them
 * and passes it to the target, after which further writes are refused.
 */
#include "io/compressed_stream_writer.h"

#include <algorithm>
#include <cstring>

#include "core/compression.h"
#include "core/log.h"
#include "io/compressed_stream_format.h"
#include "io/dynamic_buffer.h"

namespace Velto {
namespace {

constexpr std::uint32_t kInitialBufferSize = 128;
// Collected bytes plus the compressed scratch of one block must fit in 32 bits.
constexpr std::uint64_t kMaxCollected = 0xFFFFFFFFull - 0x100000ull;

} // namespace

CCompressedStreamWriter::CCompressedStreamWriter(std::shared_ptr<IStreamWriter> target,
                                                 std::shared_ptr<IDynamicBuffer> workBuffer)
    : target_(std::move(target)), buffer_(std::move(workBuffer)) {
    if (!buffer_)
        buffer_ = std::make_shared<CDynamicBuffer>(kInitialBufferSize);
}

CCompressedStreamWriter::~CCompressedStreamWriter() {
    // The result is lost here, so a caller that must know whether the output is complete calls
    // Finish itself.
    Finish();
}

// Doubles the buffer until it holds `needed` bytes (strictly more unless exact),
// starting from 128 so that an empty buffer handed in still grows.
bool CCompressedStreamWriter::Reserve(std::uint64_t needed, bool exact) {
    if (!buffer_)
        return false;
    std::uint64_t size = buffer_->GetSize();
    if (exact ? size >= needed : size > needed)
        return true;
    size = std::max<std::uint64_t>(size, kInitialBufferSize);
    // From 128 bytes, a need of 1000 goes through 256 and 512 to 1024. A need of exactly 128 keeps
    // the size when exact and doubles it to 256 otherwise.
    while (exact ? size < needed : size <= needed)
        size *= 2;
    buffer_->Resize(static_cast<std::uint32_t>(std::min<std::uint64_t>(size, 0xFFFFFFFFull)), true);
    return true;
}

std::uint32_t CCompressedStreamWriter::Write(const void* buffer, std::uint32_t count) {
    // Summed in 64 bits so that a large count cannot wrap past the limit check. A write is taken
    // whole or not at all.
    const std::uint64_t end = std::uint64_t{length_} + count;
    if (finished_ || end > kMaxCollected || !Reserve(end, false))
        return 0;
    if (count > 0)
        std::memcpy(buffer_->GetData() + length_, buffer, count);
    length_ = static_cast<std::uint32_t>(end);
    return count;
}

std::uint32_t CCompressedStreamWriter::WriteAt(const void* buffer, std::uint32_t count, std::uint32_t position) {
    const std::uint64_t end = std::uint64_t{position} + count;
    // A refused write returns the unchanged length, so the result alone does not tell whether the
    // bytes were taken.
    if (finished_ || end > kMaxCollected || !Reserve(end, true))
        return length_;
    std::uint8_t* data = buffer_->GetData();
    // With 10 bytes collected, 4 bytes written at position 16 zero bytes 10 to 15 and bring the
    // length to 20.
    if (position > length_)
        std::memset(data + length_, 0, position - length_);
    if (count > 0)
        std::memcpy(data + position, buffer, count);
    length_ = std::max(length_, static_cast<std::uint32_t>(end));
    return length_;
}

std::uint32_t CCompressedStreamWriter::WriteString(const std::string& text) {
    const auto length = static_cast<std::uint32_t>(text.size());
    const std::uint32_t lengthCount = Write(&length, 4);
    // An empty string is stored as its four length bytes alone, which ReadString turns back into
    // an empty string.
    if (lengthCount != 4 || length == 0)
        return lengthCount;
    Write(text.data(), length);
    return 4 + length;
}

std::uint32_t CCompressedStreamWriter::Write64(double value) { return Write(&value, 8); }
std::uint32_t CCompressedStreamWriter::Write32(float value) { return Write(&value, 4); }
std::uint32_t CCompressedStreamWriter::Write8(std::uint8_t value) { return Write(&value, 1); }
std::uint32_t CCompressedStreamWriter::Write16(std::uint16_t value) { return Write(&value, 2); }
std::uint32_t CCompressedStreamWriter::Write32(std::int32_t value) { return Write(&value, 4); }
std::uint32_t CCompressedStreamWriter::Write32(std::uint32_t value) { return Write(&value, 4); }
std::uint32_t CCompressedStreamWriter::Write8(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    return Write(&byte, 1);
}

// Neither a length nor the closing zero is written, so a reader has to know the size by other
// means.
std::uint32_t CCompressedStreamWriter::WriteCString(const char* text) {
    return text ? Write(text, static_cast<std::uint32_t>(std::strlen(text))) : 0;
}

std::uint32_t CCompressedStreamWriter::WriteRaw(const std::string& bytes) {
    return Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint32_t CCompressedStreamWriter::Tell() {
    return length_;
}

bool CCompressedStreamWriter::Finish() {
    if (finished_)
        return result_;
    // Set before any output, so the destructor or a second call cannot emit the stream twice.
    finished_ = true;
    if (!target_) {
        buffer_.reset();
        return result_;
    }
    // Short data gets a block size of its own length, which keeps the reader's buffer small. No
    // data gives 0, the empty stream the reader accepts.
    const std::uint32_t blockSize = std::min(kCompressedStreamMaxBlockSize, length_);
    const auto scratchSize = static_cast<std::uint32_t>(Lz4CompressBound(static_cast<int>(kCompressedStreamMaxBlockSize)));
    // The scratch space must exist before the pointers below are taken, since a resize may move
    // the bytes.
    Reserve(std::uint64_t{length_} + scratchSize, true);

    auto put = [this](const void* bytes, std::uint32_t count) {
        // After the first short write nothing more is sent, so the target never gets later bytes
        // behind a gap.
        if (result_ && target_->Write(bytes, count) != count)
            result_ = false;
    };
    put(&kCompressedStreamMagic, 4);
    put(&blockSize, 4);
    put(&length_, 4);
    const std::uint8_t* data = buffer_->GetData();
    std::uint8_t* scratch = buffer_->GetData() + length_;
    // 600000 collected bytes become blocks of 262144, 262144 and 75712.
    for (std::uint32_t done = 0; result_ && done < length_;) {
        const std::uint32_t raw = std::min(blockSize, length_ - done);
        const int compressed = Lz4Compress(data + done, scratch, static_cast<int>(raw));
        if (compressed <= 0) {
            result_ = false;
            break;
        }
        const auto compressedSize = static_cast<std::uint32_t>(compressed);
        put(&compressedSize, 4);
        put(&raw, 4);
        // Written out before the next round, which reuses the same scratch space.
        put(scratch, compressedSize);
        done += raw;
    }
    if (!result_)
        VELTO_LOG(LogError, "compressed stream cut short: %u bytes collected", length_);
    // length_ is kept, so Tell still answers with the collected size.
    target_.reset();
    buffer_.reset();
    return result_;
}

} // namespace Velto
