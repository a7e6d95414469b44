/*
 * Serves reads from one entry's stretch of a shared package file. Every read ends in ReadLocked,
 * which cuts the request to the entry, brings the file to this reader's own position, reads, and
 * unscrambles what arrived. Seeks change only that position; the file itself moves at the next
 * read.
 */
#include "io/stream_reader_package.h"

#include <algorithm>

#include "core/thread.h"
#include "io/file_map.h"
#include "io/package_checksum.h"
#include "io/package_loader.h"

namespace Velto {

CStreamReaderPackage::CStreamReaderPackage(const SFileMapEntry& record)
    : package_(record.package), name_(record.path), offset_(record.offset), size_(record.size),
      position_(record.offset) {}

std::uint32_t CStreamReaderPackage::ReadU32(std::uint32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::ReadU16(std::uint16_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::ReadU8(std::uint8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::ReadU8(std::int8_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::Read64(double& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::Read32(std::int32_t& out) { return Read(&out, sizeof(out)); }
std::uint32_t CStreamReaderPackage::Read32(float& out) { return Read(&out, sizeof(out)); }

std::uint32_t CStreamReaderPackage::ReadBool(bool& out) {
    // Starting from the old value keeps it when no byte arrives; any nonzero byte reads as true.
    std::uint8_t byte = out ? 1 : 0;
    const std::uint32_t count = Read(&byte, 1);
    out = byte != 0;
    return count;
}

std::uint32_t CStreamReaderPackage::Read(void* buffer, std::uint32_t count) {
    ScopedLock hold(PackageReadLock());
    return ReadLocked(buffer, count);
}

std::uint32_t CStreamReaderPackage::ReadLocked(void* buffer, std::uint32_t count) {
    const std::int64_t end = static_cast<std::int64_t>(offset_) + size_;
    if (position_ < offset_ || position_ >= end || count == 0)
        return 0;
    // For an entry at 1000 with size 50, a request for 20 bytes at 1040 is cut to 10.
    const std::uint32_t limited = static_cast<std::uint32_t>(std::min<std::int64_t>(count, end - position_));
    const std::shared_ptr<IStreamReader> file = package_ ? package_->GetStream() : nullptr;
    if (!file)
        return 0;
    // Other readers of the package move the same file, so its position cannot be assumed to be
    // where this one left it.
    if (file->Tell() != static_cast<std::uint32_t>(position_))
        file->Seek(static_cast<std::uint32_t>(position_));
    // Straight into the caller's buffer, unscrambled in place: no copy and no large
    // stack buffer on worker threads.
    const std::uint32_t got = file->Read(buffer, limited);
    ScramblePackageBytes(buffer, got);
    position_ += got;
    return got;
}

std::uint32_t CStreamReaderPackage::ReadString(std::string& out) {
    // One hold covers length and text, hence ReadLocked below and not Read, which would take the
    // lock again.
    ScopedLock hold(PackageReadLock());
    std::uint32_t length = 0;
    const std::uint32_t lengthCount = ReadLocked(&length, sizeof(length));
    if (length == 0) {
        out.clear();
        return lengthCount;
    }
    const std::int64_t end = static_cast<std::int64_t>(offset_) + size_;
    const std::int64_t left = position_ < end ? end - position_ : 0;
    // Checked before the resize, so a damaged length allocates nothing; the position stays just
    // behind the length.
    if (length > left) {
        out.clear();
        return lengthCount;
    }
    out.resize(length);
    const std::uint32_t got = ReadLocked(out.data(), length);
    out.resize(got);
    return lengthCount + got;
}

void CStreamReaderPackage::SeekRelative(std::int32_t delta) {
    ScopedLock hold(PackageReadLock());
    position_ += delta;
}

void CStreamReaderPackage::Seek(std::uint32_t position) {
    ScopedLock hold(PackageReadLock());
    // Seek(20) in an entry at 1000 gives 1020, which Tell reports as 20.
    position_ = static_cast<std::int64_t>(offset_) + position;
}

std::uint32_t CStreamReaderPackage::Tell() {
    ScopedLock hold(PackageReadLock());
    return static_cast<std::uint32_t>(position_ - offset_);
}

bool CStreamReaderPackage::IsEof() {
    ScopedLock hold(PackageReadLock());
    // An entry of size 0 is at its end from the start.
    return position_ == static_cast<std::int64_t>(offset_) + size_;
}

} // namespace Velto
