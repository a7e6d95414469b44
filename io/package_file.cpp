/*
 * Reads whole package files into memory and checks them, and replaces, copies, deletes or looks
 * for such files on disk. Reading runs in a fixed order: the whole file, its minimum size, the
 * trailer, then the directory, where each step relies on the one before. The file's bytes stay as
 * stored, while entry data are unscrambled in copies. The remaining functions turn the engine's
 * folder name into a native ".kyv" path and work on that file.
 */
#include "io/package_file.h"

#include <algorithm>

#include "core/utf8.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/memory_stream_reader.h"
#include "io/package_checksum.h"
#include "io/package_format.h"
#include "io/package_loader.h"
#include "platform/win32/safe_file_write.h"
#include "platform/win32/win32_files.h"

namespace Velto {
namespace {

constexpr std::uint32_t kReadChunk = 0x10000;

std::string NativePackagePath(const std::string& folder) {
    std::string native = ResolveFilePath(folder + kPackageExtension);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

bool ReadWholeFile(const std::string& folder, std::vector<std::uint8_t>& outBytes) {
    outBytes.clear();
    CStreamReader reader(folder + kPackageExtension);
    if (!reader.Open())
        return false;
    const std::uint32_t size = reader.GetSize();
    outBytes.resize(size);
    std::uint32_t done = 0;
    // Short reads are normal and simply continue; a read of zero bytes before the end fails the
    // file.
    while (done < size) {
        const std::uint32_t got = reader.Read(outBytes.data() + done, std::min(kReadChunk, size - done));
        if (got == 0)
            return false;
        done += got;
    }
    return true;
}

// Unscrambled copies of the header and directory fields; data are unscrambled per entry.
bool ReadDirectory(const std::vector<std::uint8_t>& file, std::vector<SPackageFileEntry>& outEntries) {
    // The caller has checked that the file holds at least a header and a trailer; with less, this
    // subtraction would wrap around.
    const std::uint64_t body = file.size() - kPackageTrailerSize;
    std::uint8_t header[kPackageHeaderSize];
    std::copy_n(file.begin(), kPackageHeaderSize, header);
    ScramblePackageBytes(header, sizeof header);
    SPackageHeader decoded;
    DecodePackageHeader(header, decoded);
    if (decoded.extension != "kyv" || decoded.version != "1.0")
        return false;
    const bool streamed = decoded.entryCount == 0;
    // Bounds the count by the space there is, so the directory loop below cannot read records past
    // the body.
    if (!streamed && decoded.entryCount > (body - kPackageHeaderSize) / kPackageEntrySize)
        return false;

    // Copies without a bounds check, so the whole record must already be known to lie inside the
    // file.
    auto readEntry = [&file](std::uint64_t position, SPackageEntry& outEntry) {
        std::uint8_t bytes[kPackageEntrySize];
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(position), kPackageEntrySize, bytes);
        ScramblePackageBytes(bytes, sizeof bytes);
        DecodePackageEntry(bytes, outEntry);
    };
    // Also unchecked: offset and size must have been compared with the body first. A slice can be
    // unscrambled by itself because the scrambling does not depend on position.
    auto takeData = [&file, &outEntries](const SPackageEntry& entry) {
        SPackageFileEntry taken;
        taken.name = entry.name;
        const auto begin = file.begin() + static_cast<std::ptrdiff_t>(entry.offset);
        taken.bytes.assign(begin, begin + static_cast<std::ptrdiff_t>(entry.size));
        ScramblePackageBytes(taken.bytes.data(), taken.bytes.size());
        outEntries.push_back(std::move(taken));
    };

    // Every byte between the header and the trailer belongs to exactly one entry.
    std::uint64_t position = kPackageHeaderSize;
    SPackageEntry entry;
    if (streamed) {
        while (position < body) {
            if (position + kPackageEntrySize > body)
                return false;
            readEntry(position, entry);
            // Summed in 64 bits, since two 32-bit fields near their maximum would wrap and pass
            // the check against body.
            const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.size;
            // The data must start right behind their record, which rules out gaps and overlaps.
            // Each round moves position forward by at least one record, so the loop ends even with
            // empty entries.
            if (!IsSafePackageEntryName(entry.name) || entry.offset != position + kPackageEntrySize || end > body)
                return false;
            takeData(entry);
            position = end;
        }
        // No end may exceed body, so the loop can only stop exactly at it. A package with nothing
        // after its header is valid and has no entries.
        return true;
    }
    std::uint64_t expected = kPackageHeaderSize + static_cast<std::uint64_t>(decoded.entryCount) * kPackageEntrySize;
    for (std::uint32_t index = 0; index < decoded.entryCount; ++index, position += kPackageEntrySize) {
        readEntry(position, entry);
        const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.size;
        // Each entry must start where the previous one ended. If the directory ends at D and the
        // first entry has 100 bytes, the second must be at D + 100.
        if (!IsSafePackageEntryName(entry.name) || entry.offset != expected || end > body)
            return false;
        takeData(entry);
        expected = end;
    }
    // Data that stop short of the trailer leave unclaimed bytes, and the file is refused.
    return expected == body;
}

} // namespace

bool ReadPackageFileContents(const std::string& folder, SPackageFileContents& outContents) {
    outContents = SPackageFileContents();
    // Filled locally and moved out only on success, so entries collected before a failure never
    // reach the caller.
    SPackageFileContents contents;
    if (!ReadWholeFile(folder, contents.fileBytes) ||
        contents.fileBytes.size() < kPackageHeaderSize + kPackageTrailerSize)
        return false;
    CMemoryStreamReader stream(contents.fileBytes);
    if (!VerifyPackageTrailer(stream) || !ReadDirectory(contents.fileBytes, contents.entries))
        return false;
    outContents = std::move(contents);
    return true;
}

bool ReplacePackageFile(const std::string& fromFolder, const std::string& toFolder) {
    return ReplaceRegularFile(NativePackagePath(fromFolder).c_str(), NativePackagePath(toFolder).c_str());
}

bool WritePackageFileCopy(const std::vector<std::uint8_t>& fileBytes, const std::string& toFolder) {
    TemporaryFileWriter writer;
    if (!writer.Open(NativePackagePath(toFolder).c_str()) || !writer.Write(fileBytes.data(), fileBytes.size()))
        return false;
    // Has to precede Commit, while the old file is still in place; returning here leaves the
    // temporary uncommitted.
    if (!writer.ReadsBack(fileBytes.data(), fileBytes.size()))
        return false;
    return writer.Commit();
}

bool DeletePackageFile(const std::string& folder) {
    return DeleteFileW(Utf8ToWide(NativePackagePath(folder)).c_str()) != FALSE;
}

bool PackageFileExists(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(NativePackagePath(folder)).c_str());
    // A folder that happens to have this name does not count as a package.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace Velto
