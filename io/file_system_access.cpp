// The file system's opening, writing, listing, file and folder operations and packages.
#include <algorithm>
#include <vector>

#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "io/data_file_source.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/file_stream_writer.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/package_creator.h"
#include "io/package_factory.h"
#include "io/package_format.h"
#include "io/package_loader.h"
#include "io/stream_reader_package.h"
#include "core/log.h"
#include "platform/win32/safe_file_write.h"
#include "platform/win32/win32_files.h"

namespace Velto {
namespace {

constexpr char kNativeProgramDataPrefix[] = "program_data:";

// The native form of an engine path: resolved under the program or data folder, '/' only.
std::u16string NativeWidePath(const std::string& path) {
    std::string resolved = ResolveFilePath(path);
    std::replace(resolved.begin(), resolved.end(), '\\', '/');
    return Utf8ToWide(resolved);
}

// An unmapped name may be opened as a path only when it is relative and, with its "."
// and ".." resolved, stays inside the program folder (or the data folder after
// "program_data:"). Names come from data and scripts; they must not reach other files.
// The resolved form is what gets opened, so the system never walks a ".." through a
// linked folder. Empty when the name is refused.
std::string ContainedRelativePath(const std::string& name) {
    std::string prefix;
    std::string rest = name;
    // sizeof counts the closing zero, so the compare covers exactly the 13 characters of the
    // prefix. The prefix comes off before the checks below, so its colon plays no part in them and
    // "program_data:/x" is refused for its leading slash.
    if (rest.compare(0, sizeof(kNativeProgramDataPrefix) - 1, kNativeProgramDataPrefix) == 0) {
        prefix = kNativeProgramDataPrefix;
        rest.erase(0, prefix.size());
    }
    // Refuses an empty rest (such as "program_data:" alone), a rooted or network path, and a drive
    // form such as "C:x", which Windows would not resolve against the program folder.
    if (rest.empty() || rest[0] == '/' || rest[0] == '\\' || (rest.size() >= 2 && rest[1] == ':'))
        return std::string();
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing separator yields one last empty part. For "a/" the
    // starts are 0, then 2 (an empty part, skipped), then 3, which ends the loop.
    while (start <= rest.size()) {
        std::size_t end = rest.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = rest.size();
        const std::string part = rest.substr(start, end - start);
        if (part == "..") {
            // Checked at each step, not at the end: "a/../b" pops "a" and gives "b", while
            // "a/../../b" finds the list empty at the second ".." and is refused, even though a
            // later part would go down again.
            if (parts.empty())
                return std::string();
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    // Names such as "." or "a/.." resolve to the folder itself, which is no file to open.
    if (parts.empty())
        return std::string();
    std::string path = prefix;
    for (std::size_t i = 0; i < parts.size(); ++i)
        path += (i == 0 ? "" : "/") + parts[i];
    return path;
}

// Read may hand over fewer bytes than asked for, so it is called until the size from GetSize is
// reached. Zero bytes before that means the data ended early: the result is false and the rest of
// outBytes holds only the zeros of resize, so the caller must drop it. An empty file succeeds
// without a Read.
bool ReadWhole(IStreamReader& reader, std::vector<std::uint8_t>& outBytes) {
    outBytes.resize(reader.GetSize());
    std::size_t done = 0;
    while (done < outBytes.size()) {
        const std::uint32_t got =
            reader.Read(outBytes.data() + done, static_cast<std::uint32_t>(outBytes.size() - done));
        if (got == 0)
            return false;
        done += got;
    }
    return true;
}

} // namespace

std::shared_ptr<IStreamReader> CFileSystem::OpenForRead(const std::string& name, bool inMemory) {
    const SFileMapEntry* record = nullptr;
    // The lock must live until the reader is built: record points into the map, and a refresh on
    // another thread could take it away. The same lock covers readHint_, which SetReadHint
    // changes.
    ReadLock hold = FindForRead(name, record);
    return OpenMappedFileLocked(name, record, readHint_, inMemory);
}

// Always opens with the hint off, whatever SetReadHint chose, so it is not quite the same as
// passing false for inMemory.
std::shared_ptr<IStreamReader> CFileSystem::OpenForRead(const std::string& name) {
    const SFileMapEntry* record = nullptr;
    ReadLock hold = FindForRead(name, record);
    return OpenMappedFileLocked(name, record, false, false);
}

std::shared_ptr<IStreamReader> CFileSystem::OpenMappedFileLocked(const std::string& name,
                                                                 const SFileMapEntry* record, bool readHint,
                                                                 bool inMemory) {
    // With an empty map nothing opens, not even a name that would pass as a relative path.
    if (map_.IsEmpty())
        return nullptr;
    // A name the map does not know is tried as a path on disk, but only in the resolved form that
    // ContainedRelativePath returns.
    if (record == nullptr) {
        const std::string path = ContainedRelativePath(name);
        if (path.empty())
            return nullptr;
        auto reader = std::make_shared<CStreamReader>(path);
        return reader->Open() ? reader : nullptr;
    }
    if (record->package) {
        auto entry = std::make_shared<CStreamReaderPackage>(*record);
        // inMemory matters only for package entries; a loose file is opened as a stream either
        // way.
        if (inMemory)
            return std::make_shared<CMemoryStreamReader>(entry, record->size, name.c_str());
        return entry;
    }
    auto reader = std::make_shared<CStreamReader>(record->path);
    return reader->Open(readHint ? 1 : 0) ? reader : nullptr;
}

// Asks the map alone. A name can be missing here and still open through the relative path fallback
// of OpenMappedFileLocked.
bool CFileSystem::Exists(const std::string& name) {
    const SFileMapEntry* record = nullptr;
    ReadLock hold = FindForRead(name, record);
    return record != nullptr;
}

std::uint64_t CFileSystem::GetMapSignature() {
    ReadLock hold(lock_);
    return map_.GetNamesSignature();
}

std::string CFileSystem::GetFullPath(const std::string& name) {
    const SFileMapEntry* record = nullptr;
    ReadLock hold = FindForRead(name, record);
    return record != nullptr ? record->path : std::string();
}

std::string CFileSystem::GetRootPathOf(const std::string& name) {
    const SFileMapEntry* record = nullptr;
    ReadLock hold = FindForRead(name, record);
    if (record == nullptr)
        return std::string();
    // A plain prefix test in list order, with no separator required after the root. With root
    // "Game", the path "Game_en/a.txt" belongs to it too, so language and resolution variants
    // count under their root.
    for (const std::string& root : rootPaths_)
        if (record->path.compare(0, root.size(), root) == 0)
            return root;
    return std::string();
}

std::uint32_t CFileSystem::GetFileSize(const std::string& name) {
    const SFileMapEntry* record = nullptr;
    ReadLock hold = FindForRead(name, record);
    return record != nullptr ? record->size : 0;
}

std::string CFileSystem::GetMountFolderLocked(const SFileMapEntry* record) const {
    if (record == nullptr)
        return std::string();
    for (const std::string& folder : searchFolders_) {
        const std::string& path = record->path;
        // Unlike GetRootPathOf this needs a '/' right after the folder, so "Game" does not claim
        // "Game_en/a.txt" and the variant folder itself is returned.
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/')
            return folder;
    }
    return std::string();
}

std::string CFileSystem::GetMountFolder(const std::string& name) {
    // Looks in the map directly instead of through FindForRead, so a miss never starts a refresh.
    ReadLock hold(lock_);
    return GetMountFolderLocked(map_.FindEntry(name));
}

bool CFileSystem::IsLocalized(const std::string& name) {
    ReadLock hold(lock_);
    // CurrentLanguage runs while lock_ is held for reading, so it must not take lock_ itself. An
    // unmapped name gives an empty folder, in which nothing is found, hence false.
    return GetMountFolderLocked(map_.FindEntry(name)).find("Game_" + CurrentLanguage()) != std::string::npos;
}

bool CFileSystem::IsInSearchFoldersLocked(const std::string& path) const {
    for (const std::string& folder : searchFolders_) {
        const bool sameLength = path.size() == folder.size();
        const bool below = path.size() > folder.size() && path[folder.size()] == '/';
        // The length and separator tests come first: for the folder "Game", both "GAME" and
        // "game/sub" match, but "Game_en" does not, because the character after the prefix is '_'.
        // An empty path matches no folder with a name.
        if ((sameLength || below) && EqualsNoCase(path.substr(0, folder.size()), folder))
            return true;
    }
    return false;
}

bool CFileSystem::IsInSearchFolders(const std::string& path) {
    ReadLock hold(lock_);
    return IsInSearchFoldersLocked(path);
}

std::shared_ptr<IStreamWriter> CFileSystem::OpenForWrite(const std::string& name, const std::string& folder,
                                                         int flags) {
    // Held alone from the look-up to the new record, since the map may change on the way. The two
    // helpers rely on it and must not lock again.
    WriteLock hold(lock_);
    if (SFileMapEntry* record = map_.FindEntry(name)) {
        // A package record names no file on disk, and its stored name must never become
        // a path to write: it is dropped without opening anything.
        bool stale = record->package != nullptr;
        if (!stale) {
            // Finds out whether the recorded loose file can still be opened. The trial reader is
            // gone by the end of this block, before a writer opens the same path.
            CStreamReader trial(record->path);
            stale = !trial.Open();
        }
        // Once dropped, the name counts as new: kWriteNoOverwrite no longer refuses it on the
        // map's account, and mapped writing then needs a folder.
        if (stale)
            map_.RemoveEntry(record);
    }
    if ((flags & kWriteUnmapped) != 0)
        return OpenUnmappedWriteLocked(name, folder, flags);
    return OpenMappedWriteLocked(name, folder, flags);
}

std::shared_ptr<IStreamWriter> CFileSystem::OpenMappedWriteLocked(const std::string& name, const std::string& folder,
                                                                  int flags) {
    const bool exactFolder = (flags & kWriteExactFolder) != 0;
    if ((flags & kWriteAllowMapped) != 0)
        return nullptr;
    if (exactFolder && folder.empty())
        return nullptr;
    // A given folder must be a search folder even when a mapped name ends up being written
    // elsewhere. An empty one passes here and serves only names already mapped.
    if ((exactFolder || !folder.empty()) && !IsInSearchFoldersLocked(folder))
        return nullptr;
    std::string path = folder + "/" + name;
    if (SFileMapEntry* record = map_.FindEntry(name)) {
        if ((flags & kWriteNoOverwrite) != 0)
            return nullptr;
        if (exactFolder) {
            // The name moves to the asked folder. With "a.txt" recorded as "Game/a.txt" and the
            // folder "Game_en", the old file and its record go, so that one name does not stand
            // for two loose files. The paths are compared byte for byte.
            if (record->path != path) {
                DeleteFileW(NativeWidePath(record->path).c_str());
                map_.RemoveEntry(record);
                CreateDirectoryTree(NativeWidePath(folder));
            }
        } else {
            // Without kWriteExactFolder a mapped file is written where it already is, and the
            // given folder does not move it.
            path = record->path;
        }
    } else {
        if (folder.empty())
            return nullptr;
        CreateDirectoryTree(NativeWidePath(folder));
    }
    auto writer = std::make_shared<CStreamWriter>(path);
    if (!writer->Open((flags & kWriteAppend) != 0 ? FileHandle::kAppend : FileHandle::kWrite))
        return nullptr;
    // Registered only after the open succeeded, so a failed one adds no record. The null package
    // marks a loose file, which OpenMappedFileLocked opens from its path.
    map_.AddEntry(path, 0, nullptr, 0);
    return writer;
}

std::shared_ptr<IStreamWriter> CFileSystem::OpenUnmappedWriteLocked(const std::string& name,
                                                                    const std::string& folder, int flags) {
    // The reverse of the mapped case: the folder must be named and must lie outside the search
    // folders, so that a file kept out of the map does not land where mapped files live.
    if (folder.empty() || IsInSearchFoldersLocked(folder))
        return nullptr;
    if (map_.FindEntry(name) != nullptr && (flags & kWriteAllowMapped) == 0)
        return nullptr;
    const std::string path = folder + "/" + name;
    // The map cannot tell whether a file exists outside its folders, so opening it is the test.
    // The reader is closed off in its own block before the writer opens the path.
    if ((flags & kWriteNoOverwrite) != 0) {
        CStreamReader existing(path);
        if (existing.Open())
            return nullptr;
    }
    CreateDirectoryTree(NativeWidePath(folder));
    auto writer = std::make_shared<CStreamWriter>(path);
    if (!writer->Open((flags & kWriteAppend) != 0 ? FileHandle::kAppend : FileHandle::kWrite))
        return nullptr;
    return writer;
}

void CFileSystem::FindFiles(const std::string& pattern, std::vector<SFileInfo>& list, bool clear) {
    // Cleared before the check for a matcher, so a caller without one gets an empty list and not
    // old results.
    if (clear)
        list.clear();
    if (!services_.regexMatch)
        return;
    ReadLock hold(lock_);
    map_.ForEachRecord([&](const SFileMapEntry& record) {
        // The pattern is tried on the bare name, not the path. The match runs with the read lock
        // held, so it must not call anything here that takes the lock.
        if (services_.regexMatch(pattern, record.BaseName()))
            list.push_back({record.path, record.size});
    });
}

void CFileSystem::FindFilesByExtension(const std::vector<std::string>& extensions, std::vector<SFileInfo>& list,
                                       bool clear) {
    if (clear)
        list.clear();
    ReadLock hold(lock_);
    map_.ForEachRecord([&](const SFileMapEntry& record) {
        // The last dot of the whole path counts: "a.tar.gz" gives "gz", and "v1.2/readme" gives
        // "2/readme", which equals no ordinary extension.
        const std::size_t dot = record.path.rfind('.');
        if (dot == std::string::npos)
            return;
        const std::string extension = record.path.substr(dot + 1);
        for (const std::string& wanted : extensions) {
            if (EqualsNoCase(extension, wanted)) {
                std::string path = record.path;
                ToLowerAscii(path);
                list.push_back({path, record.size});
                // Leaves the callback at the first hit, so a file is listed once even when the
                // wanted extensions repeat, as in "png" and "PNG".
                return;
            }
        }
    });
}

void CFileSystem::GetFileNames(std::vector<std::string>& outNames) {
    // Names are added behind what outNames already holds; it is not cleared.
    ReadLock hold(lock_);
    map_.ForEachRecord([&](const SFileMapEntry& record) { outNames.emplace_back(record.BaseName()); });
}

std::uint32_t CFileSystem::GetFileCount() {
    ReadLock hold(lock_);
    return static_cast<std::uint32_t>(map_.GetNameCount());
}

void CFileSystem::SetReadHint(bool hint) {
    // Taken alone because OpenForRead reads the hint under the shared lock. Readers already open
    // keep the mode they were opened with.
    WriteLock hold(lock_);
    readHint_ = hint;
}

bool CFileSystem::CreateFolder(const std::string& path) {
    return CreateDirectoryTree(NativeWidePath(path));
}

bool CFileSystem::CreateMappedFolder(const std::string& path) {
    // The read lock is released when IsInSearchFolders returns, so the disk work runs without it.
    // A path outside the search folders creates nothing.
    return IsInSearchFolders(path) && CreateFolder(path);
}

bool CFileSystem::DeleteFile(const std::string& path) {
    // Only the disk is touched. A record of the file stays in the map until a refresh, or until
    // OpenForWrite finds that it no longer opens.
    return DeleteFileW(NativeWidePath(path).c_str()) != FALSE;
}

bool CFileSystem::DeleteFile(const std::string& folder, const std::string& name) {
    return DeleteFile(folder + name);
}

bool CFileSystem::DeleteFolder(const std::string& path) {
    return DeleteDirectoryContents(NativeWidePath(path), true);
}

bool CFileSystem::ClearFolder(const std::string& path) {
    return DeleteDirectoryContents(NativeWidePath(path), false);
}

bool CFileSystem::Rename(const std::string& fromPath, const std::string& toPath) {
    return RenameNativeFile(NativeWidePath(fromPath), NativeWidePath(toPath));
}

bool CFileSystem::ExtractFile(const std::string& name, const std::string& targetPath) {
    const std::shared_ptr<IStreamReader> reader = OpenForRead(name, false);
    if (!reader)
        return false;
    CStreamWriter writer(targetPath);
    if (!writer.Open(FileHandle::kWrite))
        return false;
    std::vector<std::uint8_t> bytes;
    // A short read must not be written out as if it were the file.
    if (!ReadWhole(*reader, bytes))
        return false;
    // The target is already open here, so an empty source needs no Write.
    if (bytes.empty())
        return true;
    return writer.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
}

bool CFileSystem::ExtractToFolder(const std::string& folder, const std::string& name, const std::string& targetName) {
    std::string target = targetName.empty() ? name : targetName;
    // Every component must stay below the folder: no "..", no absolute path, no drive.
    if (folder.empty() || !IsSafeRelativePath(target)) {
        VELTO_LOG(LogWarning, "Refused to copy %s out as %s: not a name below the folder", Quoted(name).c_str(),
                  Quoted(target).c_str());
        return false;
    }
    // Turned after the check so that the rfind below sees every separator of the target.
    std::replace(target.begin(), target.end(), '\\', '/');
    // No separator is put in between, so the folder has to end in one.
    const std::string path = folder + target;
    // Keeps the part up to and including the last '/': "D/a/b.txt" gives "D/a/", so the folders
    // named in the target are made as well.
    if (!CreateDirectoryTree(Utf8ToWide(path.substr(0, path.rfind('/') + 1))))
        return false;
    // The source is read whole before the target is touched, so a missing name or a failed read
    // leaves an older file there as it was.
    const std::shared_ptr<IStreamReader> reader = OpenForRead(name, false);
    std::vector<std::uint8_t> bytes;
    // A short read must not be written out as if it were the file.
    if (!reader || !ReadWhole(*reader, bytes))
        return false;
    // A file already there is replaced whole or not at all; a link or folder planted at the
    // name is left alone.
    return WriteFileViaTemporary(path.c_str(), bytes.data(), bytes.size());
}

bool CFileSystem::ExtractToDesktop(const std::string& name, const std::string& targetName) {
    return ExtractToFolder(WideToUtf8(GetDesktopFolder()), name, targetName);
}

bool CFileSystem::ExtractToDocuments(const std::string& name, const std::string& targetName) {
    return ExtractToFolder(WideToUtf8(GetDocumentsFolder()), name, targetName);
}

bool CFileSystem::CheckPackage(const std::string& folder, bool& outExists) {
    CStreamReader stream(folder + kPackageExtension);
    // Set on both outcomes, which lets the caller tell a missing package (false, outExists false)
    // from one whose trailer does not verify (false, outExists true). The trailer is read only
    // from a stream that opened.
    outExists = stream.Open();
    return outExists && VerifyPackageTrailer(stream);
}

bool CFileSystem::DeletePackage(const std::string& folder) {
    // Unmounted before its file is deleted. The result is that of the unmounting, not of the
    // deletion.
    const bool unmounted = UnmountPackage(folder);
    DeleteFile(std::string(), folder + kPackageExtension);
    return unmounted;
}

bool CFileSystem::RenamePackage(const std::string& fromFolder, const std::string& toFolder) {
    // The result is ignored because a package that is not mounted can be renamed as well.
    UnmountPackage(fromFolder);
    return Rename(fromFolder + kPackageExtension, toFolder + kPackageExtension);
}

bool CFileSystem::CopyPackage(const std::string& fromFolder, const std::string& toFolder) {
    // The source goes through OpenForRead, so it is looked up in the map first and then tried as a
    // relative path.
    return ExtractFile(fromFolder + kPackageExtension, toFolder + kPackageExtension);
}

std::shared_ptr<IPackageFactory> CFileSystem::CreatePackageFactory(const std::string& name,
                                                                   const std::string& folder) {
    return std::make_shared<CPackageCreator>(name, folder);
}

bool CFileSystem::BuildFolderPackage(const std::string& folder) {
    SPackageBuildServices build;
    if (services_.packageBuild)
        services_.packageBuild(build);
    // The creator gets only a raw pointer to this source, so it must be declared before the
    // creator and thereby outlive it. It is set after the packageBuild callback, which therefore
    // cannot replace it.
    const std::unique_ptr<IDataFileSource> files = MakeDataFileSource(*this);
    build.files = files.get();
    CPackageCreator creator(std::move(build));
    return creator.BuildFolderPackage(folder);
}

// Must be called without lock_ held: the packing gets its files through this object, whose opens
// take that lock. An empty languages text means every language of the game.
bool CFileSystem::BuildPackages(const std::string& languages, bool base, bool highResolution, bool lowResolution) {
    std::vector<std::string> chosen;
    if (!languages.empty()) {
        SplitString(languages, chosen, ",", true);
    } else {
        for (int i = 0, count = GetLanguageCount(); i < count; ++i)
            chosen.push_back(GetLanguageAt(i));
    }
    std::vector<std::string> roots;
    GetRootPaths(roots);
    // At most one of low and high is true, since both depend on the resolution in use. Asking for
    // both while running in high resolution packs only the "_hires" folders.
    const bool low = lowResolution && IsLowResolution();
    const bool high = highResolution && !IsLowResolution();
    std::vector<std::string> folders;
    for (const std::string& root : roots) {
        if (base)
            folders.push_back(root);
        if (low)
            folders.push_back(root + "_lores");
        if (high)
            folders.push_back(root + "_hires");
    }
    // With the root "Game", languages "en,fr", base and high set, the list becomes Game,
    // Game_hires, Game_en, Game_hires_en, Game_fr, Game_hires_fr.
    for (const std::string& language : chosen) {
        for (const std::string& root : roots) {
            if (base)
                folders.push_back(root + "_" + language);
            if (low)
                folders.push_back(root + "_lores_" + language);
            if (high)
                folders.push_back(root + "_hires_" + language);
        }
    }
    // Each folder is built on its own, and one that gives no package does not stop the rest.
    for (const std::string& folder : folders)
        BuildFolderPackage(folder);
    return true;
}

} // namespace Velto
