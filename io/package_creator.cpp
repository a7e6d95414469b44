/*
 * Writes data packages in two layouts. A streamed package has a header with a count of zero, then
 * each entry's record directly followed by its data; a folder build has the counted header, all
 * records, then all data. In both, header, records and data pass through WritePackageData, which
 * scrambles them and adds them to the checksum in file order, and the trailer goes out last. A
 * null output_ means no package is open, and failed_ keeps a package with an earlier error from
 * being committed.
 */
#include "io/package_creator.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/device_type_info_interface.h"
#include "core/random.h"
#include "core/string_utils.h"
#include "io/data_file_source.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/file_system_iterator.h"
#include "io/kyve_atlas_manager.h"
#include "io/memory_stream_reader.h"
#include "io/resource_use_query.h"
#include "io/stream_reader.h"
#include "platform/win32/safe_file_write.h"

namespace Velto {

// The package file being written: a temporary beside the target until Commit.
class PackageOutput {
public:
    bool Open(const std::string& path) { return file_.Open(path.c_str()); }
    bool Write(const void* bytes, std::size_t count) { return file_.Write(bytes, count); }
    // Writes only append, so the size so far is also the position of the next byte.
    std::uint64_t Tell() const { return file_.Size(); }
    bool Commit() { return file_.Commit(); }

private:
    TemporaryFileWriter file_;
};

namespace {

// Data move through a buffer of this size, scrambled there, never in the caller's bytes.
constexpr std::uint32_t kChunkSize = 0x40000;
// Offsets and sizes are stored in 32 bits, which limits the whole file.
constexpr std::uint64_t kLargestPackage = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kStartIndexCount = kPackageChecksumKeyLength;

// Cuts at the last separator of either kind, so "movies\intro.webm" gives "intro.webm"; a null
// name gives an empty string.
std::string WithoutFolder(const char* name) {
    const std::string path = name ? name : "";
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// Following "." or ".." would walk the same folders again without end.
bool IsSkippedFolderName(const std::string& name) {
    return name == "." || name == ".." || EqualsNoCase(name, ".svn");
}

// The engine's paths lie under the program's folder; the operating system wants '/'.
std::string NativePath(const std::string& path) {
    std::string native = ResolveFilePath(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

} // namespace

CPackageCreator::CPackageCreator(const std::string& name, const std::string& folder) {
    // Needed for the plain form too, where opening the output does not initialise the checksum.
    ResetPackageChecksum(checksum_);
    OpenPackageOutput(name, folder);
    if (output_ && !WritePackageHeader()) failed_ = true;
}

CPackageCreator::CPackageCreator(SPackageBuildServices services) : services_(std::move(services)) {
    ResetPackageChecksum(checksum_);
}

// Defined here because destroying output_ needs the complete PackageOutput, which the header only
// declares.
CPackageCreator::~CPackageCreator() = default;

bool CPackageCreator::IsOpen() const { return output_ != nullptr; }

// Joins folder and name without adding a separator, so the folder has to bring its own. If the
// file cannot be opened, output_ stays null and the other methods refuse to write.
void CPackageCreator::OpenPackageOutput(const std::string& name, const std::string& folder) {
    output_.reset();
    auto output = std::make_unique<PackageOutput>();
    if (!output->Open(NativePath(folder + name + kPackageExtension))) return;
    output_ = std::move(output);
    if (!IsPackagePlainForm()) {
        // Must come before the header is written, since the header's bytes already count. The cast
        // to unsigned comes first so that a negative random number still gives an index from 0 to
        // 19; 47 gives 7.
        InitPackageChecksum(checksum_, static_cast<std::uint32_t>(EngineRand()) % kStartIndexCount);
    }
}

bool CPackageCreator::AddStream(std::shared_ptr<IStreamReader> stream) {
    if (!output_ || failed_ || !stream) return false;
    CPackageFileInfo info;
    info.entry.name = WithoutFolder(stream->GetName());
    // Cut so the name field keeps its terminator.
    if (info.entry.name.size() >= kPackageNameFieldSize) info.entry.name.resize(kPackageNameFieldSize - 1);
    info.entry.size = stream->GetSize();
    info.source = std::move(stream);
    // The data start right behind the record that is about to be written. The reader insists on
    // exactly this offset for streamed entries.
    const std::uint64_t offset = output_->Tell() + kPackageEntrySize;
    // Offsets are 32-bit: a package that outgrows them could not be read back.
    if (offset + info.entry.size + kPackageTrailerSize > kLargestPackage) {
        // Nothing of this entry is written yet, but the package still counts as failed, so Finish
        // will not commit one that lacks a file.
        failed_ = true;
        return false;
    }
    info.entry.offset = static_cast<std::uint32_t>(offset);
    // A failure here may leave half an entry in the output, which cannot be taken back; failed_
    // therefore blocks later AddStream calls and the trailer.
    if (!WritePackageDirectory(info.entry) || !WritePackageEntryData(info)) {
        failed_ = true;
        return false;
    }
    return true;
}

// Closes the output whatever the result, so a second call, or an AddStream afterwards, returns
// false.
bool CPackageCreator::Finish() {
    if (!output_) return false;
    const bool trailer = !failed_ && WritePackageTrailer();
    const bool committed = trailer && output_->Commit();
    // Dropping an uncommitted output removes its temporary file.
    output_.reset();
    return committed;
}

bool CPackageCreator::WritePackageHeader() {
    SPackageHeader header;
    // In the streamed form entries_ is empty, and the resulting zero is what tells the reader that
    // records and data alternate.
    header.entryCount = static_cast<std::uint32_t>(entries_.size());
    std::uint8_t bytes[kPackageHeaderSize];
    EncodePackageHeader(header, bytes);
    return WritePackageData(bytes, kPackageHeaderSize);
}

bool CPackageCreator::WritePackageDirectory(const SPackageEntry& entry) {
    std::uint8_t bytes[kPackageEntrySize];
    EncodePackageEntry(entry, bytes);
    return WritePackageData(bytes, kPackageEntrySize);
}

// Scrambles first and sums second, so the checksum covers the bytes as they are stored and can be
// verified without unscrambling. The plain form writes the caller's bytes directly and leaves the
// checksum alone. With chunks of 262144 bytes, 600000 bytes go out as 262144, 262144 and 75712.
bool CPackageCreator::WritePackageData(const void* bytes, std::uint32_t count) {
    if (!output_) return false;
    if (count == 0) return true;
    if (IsPackagePlainForm()) return output_->Write(bytes, count);
    std::vector<std::uint8_t> chunk(std::min(count, kChunkSize));
    const auto* cursor = static_cast<const std::uint8_t*>(bytes);
    for (std::uint32_t left = count; left > 0;) {
        const std::uint32_t step = std::min(left, kChunkSize);
        std::memcpy(chunk.data(), cursor, step);
        ScramblePackageBytes(chunk.data(), step);
        UpdatePackageChecksum(checksum_, chunk.data(), step);
        if (!output_->Write(chunk.data(), step)) return false;
        cursor += step;
        left -= step;
    }
    return true;
}

// Goes straight to the output: the trailer is neither scrambled nor summed. It has to be last,
// because the checksum is final only after all other bytes are written.
bool CPackageCreator::WritePackageTrailer() {
    if (!output_) return false;
    std::uint32_t words[2] = {kPackagePlainMarker1, kPackagePlainMarker2};
    if (!IsPackagePlainForm()) {
        words[0] = GetPackageChecksum(checksum_);
        // A reader needs the start index to run the keyed checksum from the same key position.
        words[1] = checksum_.startIndex;
    }
    std::uint8_t bytes[kPackageTrailerSize];
    for (int word = 0; word < 2; ++word) {
        // Low byte first: 0x11223344 is stored as 44 33 22 11.
        for (int i = 0; i < 4; ++i) bytes[word * 4 + i] = static_cast<std::uint8_t>(words[word] >> (8 * i));
    }
    return output_->Write(bytes, sizeof bytes);
}

// Exactly size bytes from the stream's position; fewer fail the entry, so no
// entry ever holds bytes that were not read.
bool CPackageCreator::WriteStreamData(IStreamReader& stream, std::uint32_t size) {
    std::vector<std::uint8_t> chunk(std::min(size, kChunkSize));
    for (std::uint32_t left = size; left > 0;) {
        const std::uint32_t want = std::min(left, kChunkSize);
        const std::uint32_t got = stream.Read(chunk.data(), want);
        // Zero means the stream ended early. A count above the request would make the subtraction
        // from left wrap around.
        if (got == 0 || got > want) return false;
        if (!WritePackageData(chunk.data(), got)) return false;
        left -= got;
    }
    return true;
}

// Takes the data from the entry's stream if it has one, otherwise from the file at sourcePath,
// which is opened only now, so a large folder does not hold all its files open.
bool CPackageCreator::WritePackageEntryData(const CPackageFileInfo& info) {
    if (info.source) {
        IStreamReader& source = *info.source;
        // A memory stream is packaged whole, wherever its reader stands.
        if (dynamic_cast<CMemoryStreamReader*>(&source)) source.Seek(0);
        return WriteStreamData(source, info.entry.size);
    }
    if (info.entry.size == 0) return true;
    CStreamReader file(info.sourcePath);
    if (!file.Open()) return false;
    // The size dates from the folder walk and is already in the written record. A file that has
    // shrunk since then fails the build; of one that has grown, only the first size bytes are
    // taken.
    return WriteStreamData(file, info.entry.size);
}

// Lays the data end to end behind the directory, in the order of entries_. With two entries of 100
// and 50 bytes and a directory ending at D, the offsets are D and D + 100, and the trailer starts
// at D + 150.
std::uint32_t CPackageCreator::AssignPackageEntryOffsets() {
    std::uint64_t offset = kPackageHeaderSize + static_cast<std::uint64_t>(entries_.size()) * kPackageEntrySize;
    for (const auto& info : entries_) {
        info->entry.offset = static_cast<std::uint32_t>(std::min(offset, kLargestPackage));
        offset += info->entry.size;
    }
    // The 64-bit sum only grows, so if the end fits, each offset before it fitted too and none was
    // clamped.
    if (offset + kPackageTrailerSize > kLargestPackage) failed_ = true;
    return static_cast<std::uint32_t>(std::min(offset, kLargestPackage));
}

bool CPackageCreator::WriteWholePackage() {
    // Comes first because the records written below contain the offsets.
    AssignPackageEntryOffsets();
    if (failed_ || !WritePackageHeader()) return false;
    // Both loops must follow the same order, or the data would not lie where the records say.
    for (const auto& info : entries_) {
        if (!WritePackageDirectory(info->entry)) return false;
    }
    for (const auto& info : entries_) {
        if (!WritePackageEntryData(*info)) return false;
    }
    return WritePackageTrailer();
}

// Packages the current entries_. It does not clear failed_; BuildFolderPackage does that before it
// collects files.
bool CPackageCreator::CreatePackageFile(const std::string& name) {
    OpenPackageOutput(name, std::string());
    if (!output_) return false;
    const bool written = WriteWholePackage() && output_->Commit();
    output_.reset();
    return written;
}

bool CPackageCreator::BuildFolderPackage(const std::string& folder) {
    if (folder.empty()) return false;
    entries_.clear();
    failed_ = false;
    // The list grows while it is walked, which makes the walk breadth-first.
    std::vector<std::string> folders{folder};
    for (std::size_t index = 0; index < folders.size(); ++index) {
        // A copy, because push_back below may reallocate the list and leave a reference dangling.
        const std::string current = folders[index];
        CFileSystemIterator items(current, true);
        SFileSystemEntry item;
        while (items.Next(item)) {
            if (item.isFolder) {
                // A linked folder could lead back up the tree and never end the walk.
                if (!IsSkippedFolderName(item.name) && !item.isLink) folders.push_back(current + "/" + item.name);
                continue;
            }
            // Empty files are left out. The test sees the bare file name, without its folder.
            if (item.size == 0 || !IsPackageableFile(item.name, services_)) continue;
            auto info = std::make_shared<CPackageFileInfo>();
            info->sourcePath = current + "/" + item.name;
            // The package keeps only the file's own name; the subfolder it came from is not
            // recorded.
            info->entry.name = item.name;
            if (info->entry.name.size() >= kPackageNameFieldSize) info->entry.name.resize(kPackageNameFieldSize - 1);
            info->entry.size = item.size;
            entries_.push_back(std::move(info));
        }
    }
    if (entries_.empty()) return true;
    return CreatePackageFile(folder);
}

// Decides by extension, compared in lower case, and for some types by what the services report.
// The first matching rule wins, and a name without a dot or with an extension not listed stays
// out.
bool IsPackageableFile(const std::string& name, const SPackageBuildServices& services) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = LoweredAscii(name.substr(dot + 1));
    const std::string base = name.substr(0, dot);

    const bool iOS = services.platformIndex == kPlatformIOS;
    const bool android = services.platformIndex == kPlatformAndroid;
    const bool cafDevice = iOS || services.deviceTypeName == "kindle_fire" || services.deviceTypeName == "metro";
    auto used = [&services](const std::string& resource) {
        // A use value of 0 means the resource is needed.
        return !services.resources || services.resources->GetResourceUse(resource) == 0;
    };
    auto exists = [&services](const std::string& file) { return services.files && services.files->Exists(file); };
    auto isAny = [&extension](std::initializer_list<const char*> list) {
        return std::any_of(list.begin(), list.end(), [&extension](const char* item) { return extension == item; });
    };

    if (extension == "desc") return true;
    if (isAny({"pvr", "dds", "pkm"})) {
        // Font textures go only to targets chosen by format: pvr to iOS and Android, pkm to
        // Android, dds to everything but iOS. Other textures in these formats are always taken.
        if (LoweredAscii(base).find("font_") != std::string::npos) {
            if (extension == "pvr") return iOS || android;
            if (extension == "pkm") return android;
            return !iOS;
        }
        return true;
    }
    if (isAny({"png", "jpg", "bmp"})) {
        // An image that has an atlas layout is not packaged a second time as a single file.
        if (services.atlases && services.atlases->GetLayout(name) != 0) return false;
        return used(name);
    }
    // A target takes either caf or wav, never both; the one not chosen falls through to the final
    // false.
    if (extension == "snd" || (extension == "caf" && cafDevice) || (extension == "wav" && !cafDevice)) {
        return used(name);
    }
    if (extension == "ogg" && !iOS) return used(name);
    if (isAny({"kyvebin", "kyveimage", "veltoeffect", "kyvefont", "lipbcha", "lipbtex", "kyvebinproj",
               "veltoatlas"})) {
        return true;
    }
    if (extension == "kyvemap") return false;
    if (extension == "kyve_effect") return !exists(base + ".veltoeffect");
    // A webm of the same name takes the place of the ogv.
    if (extension == "ogv") return used(name) && !exists(base + ".webm");
    if (extension == "webm") {
        // An alpha movie follows its main movie: "intro_alpha.webm" is taken when "intro.ogv" or
        // "intro.webm" is used.
        const std::size_t alpha = base.rfind("_alpha");
        const std::string movie = alpha == std::string::npos ? base : base.substr(0, alpha);
        return used(movie + ".ogv") || used(movie + ".webm");
    }
    if (extension == "veltomovie") return used(name);
    if (extension == "xml") {
        // Editor group files stay out; a file that cannot be read is packaged as it is.
        const std::shared_ptr<IStreamReader> stream = services.files ? services.files->OpenForRead(name, false) : nullptr;
        if (!stream) return true;
        char head[11] = {};
        // A file shorter than these 11 bytes cannot begin with the group tag, so it is packaged.
        if (stream->Read(head, sizeof head) != sizeof head) return true;
        return !StrEqualNoCase(std::string(head, sizeof head).c_str(), "<Group name");
    }
    if (extension == "kyveproject") {
        // Swaps the last seven letters, "project": "menu.kyveproject" stays out when
        // "menu.kyvebinproj" exists.
        return !exists(name.substr(0, name.size() - std::min<std::size_t>(7, name.size())) + "binproj");
    }
    return false;
}

} // namespace Velto
