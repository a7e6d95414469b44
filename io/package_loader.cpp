/*
 * Opens a package file, optionally checks its trailer, decodes the header and turns the directory
 * into file map records that point back at the loader. OpenPackage drives the rest: the header's
 * entry count picks one of two walks, and both pass each decoded entry through DirectoryWalk. The
 * walks take the stream and file size from the loader, so OpenPackage must set these first, and
 * they continue from wherever the stream stands.
 */
#include "io/package_loader.h"

#include <algorithm>
#include <vector>

#include "io/file_map.h"
#include "io/file_stream_reader.h"
#include "io/package_checksum.h"
#include "io/package_format.h"

namespace Velto {
namespace {

constexpr std::uint32_t kVerifyChunk = 0x4000;

// Holds references only, so it must not outlive the walk that builds it.
struct DirectoryWalk {
    const std::shared_ptr<CPackageLoader>& loader;
    CFileMap& map;
    // Whether the map held records before this package: then a known name moves to it.
    bool mapHeldRecords;

    void Enter(const SPackageEntry& entry) const {
        if (!IsSafePackageEntryName(entry.name))
            return;
        // Summed in 64 bits: offset 0xFFFFFFF0 with size 0x20 gives 0x100000010 and is refused,
        // where 32 bits would wrap to 0x10 and pass.
        const std::uint64_t end = static_cast<std::uint64_t>(entry.offset) + entry.size;
        if (end > loader->GetFileSize())
            return;
        if (mapHeldRecords) {
            if (SFileMapEntry* record = map.FindEntry(entry.name)) {
                map.UpdateEntry(record, entry.name, entry.size, loader, entry.offset);
                return;
            }
        }
        map.AddEntry(entry.name, entry.size, loader, entry.offset);
    }
};

bool ReadEntry(IStreamReader& stream, SPackageEntry& outEntry) {
    std::uint8_t bytes[kPackageEntrySize];
    if (stream.Read(bytes, sizeof(bytes)) != sizeof(bytes))
        return false;
    ScramblePackageBytes(bytes, sizeof(bytes));
    DecodePackageEntry(bytes, outEntry);
    return true;
}

} // namespace

CPackageLoader::CPackageLoader(const std::string& path) : path_(path) {
    for (char& c : path_)
        if (c == '/')
            c = '\\';
}

bool IsSafePackageEntryName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    if (name.find_first_of("/\\:") != std::string_view::npos)
        return false;
    // Refuses two dots anywhere, so "a..b" fails as well.
    return name.find("..") == std::string_view::npos;
}

bool OpenPackage(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map, bool verify) {
    auto stream = std::make_shared<CStreamReader>(loader->GetPath() + kPackageExtension);
    if (!stream->Open())
        return false;
    if (verify && !VerifyPackageTrailer(*stream))
        return false;
    std::uint8_t bytes[kPackageHeaderSize];
    if (stream->Read(bytes, sizeof(bytes)) != sizeof(bytes))
        return false;
    ScramblePackageBytes(bytes, sizeof(bytes));
    SPackageHeader header;
    DecodePackageHeader(bytes, header);
    // Set before either walk, which reads through GetStream and bounds entries by GetFileSize.
    loader->stream_ = stream;
    loader->fileSize_ = stream->GetSize();
    if (header.entryCount > 0)
        return ReadPackageDirectory(loader, map, header);
    return ReadPackageDirectoryToEnd(loader, map);
}

bool VerifyPackageTrailer(IStreamReader& stream) {
    const std::uint32_t size = stream.GetSize();
    // At least 276 bytes, which also keeps the subtraction below from wrapping.
    if (size < kPackageHeaderSize + kPackageTrailerSize)
        return false;
    const std::uint32_t body = size - kPackageTrailerSize;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    stream.Seek(body);
    const bool trailerRead = stream.ReadU32(first) == 4 && stream.ReadU32(second) == 4;
    // Rewound before the result is tested, so a failed trailer read also leaves the stream at its
    // start.
    stream.Seek(0);
    if (!trailerRead)
        return false;
    if (IsPackagePlainForm())
        return first == kPackagePlainMarker1 && second == kPackagePlainMarker2;

    SPackageChecksum checksum;
    // The second trailer word keys the checksum; the first is the expected result.
    InitPackageChecksum(checksum, second);
    std::vector<std::uint8_t> chunk(kVerifyChunk);
    std::uint32_t done = 0;
    while (done < body) {
        // Capped so the trailer is never summed: a body of 40000 bytes asks for 16384, 16384 and
        // 7232.
        const std::uint32_t want = std::min(kVerifyChunk, body - done);
        const std::uint32_t got = stream.Read(chunk.data(), want);
        if (got == 0)
            break;
        UpdatePackageChecksum(checksum, chunk.data(), got);
        done += got;
    }
    stream.Seek(0);
    return done == body && GetPackageChecksum(checksum) == first;
}

bool ReadPackageDirectory(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map,
                          const SPackageHeader& header) {
    IStreamReader& stream = *loader->GetStream();
    const DirectoryWalk walk{loader, map, !map.IsEmpty()};
    SPackageEntry entry;
    // A count larger than the file can hold ends at the first short read, and the entries before
    // it stay in the map.
    for (std::uint32_t i = 0; i < header.entryCount && ReadEntry(stream, entry); ++i)
        walk.Enter(entry);
    return true;
}

bool ReadPackageDirectoryToEnd(const std::shared_ptr<CPackageLoader>& loader, CFileMap& map) {
    IStreamReader& stream = *loader->GetStream();
    const DirectoryWalk walk{loader, map, !map.IsEmpty()};
    SPackageEntry entry;
    // The 8-byte trailer is too short for an entry, so it ends the walk.
    while (ReadEntry(stream, entry)) {
        walk.Enter(entry);
        // Data that run past the file end leave nothing sound to walk after them.
        const std::uint64_t next = static_cast<std::uint64_t>(stream.Tell()) + entry.size;
        if (next > loader->GetFileSize())
            break;
        // Done for refused entries too, to stay in step. With a first entry of 100 bytes, the data
        // start at 268 + 264 = 532 and the next entry at 632. The cast loses nothing, as next is
        // within the 32-bit file size.
        stream.Seek(static_cast<std::uint32_t>(next));
    }
    return true;
}

} // namespace Velto
