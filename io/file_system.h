#pragma once
// IFileSystem: the engine's one file service. Callers ask for files by bare name;
// the file map answers with a loose file under the root folders (and their
// resolution and language variants) or an entry of a mounted data package.
// CFileSystem implements it. The file system also owns the current language.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "io/file_map.h"

namespace Velto {

class IConfig;
class IJSONManager;
class ILoadInfo;
class IPackageFactory;
class IStreamReader;
class IStreamWriter;
struct SPackageBuildServices;

struct SFileInfo {
    std::string path;
    std::uint32_t size = 0;
};

// Bits of OpenForWrite's flags.
inline constexpr int kWriteNoOverwrite = 1;
inline constexpr int kWriteAppend = 2;
// Mapped writing: the file must end up in the given folder, which must be mapped.
inline constexpr int kWriteExactFolder = 4;
// Outside the search folders; the file does not enter the map.
inline constexpr int kWriteUnmapped = 8;
// With kWriteUnmapped: a name the map knows may be written. Without it the call fails.
inline constexpr int kWriteAllowMapped = 16;

// The start-up error text a failed build leaves for the host, which then tells the
// player the data are damaged.
inline constexpr char kStartupErrorNoPacks[] = "no_packs";

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // False when a required data package is missing (the start-up error is then "no_packs").
    virtual bool Init(bool requirePackages, bool lowResolution) = 0;
    virtual std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                        int flags) = 0;
    virtual std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) = 0;
    virtual std::shared_ptr<IStreamReader> OpenForRead(const std::string& name) = 0;
    virtual bool BuildPackages(const std::string& languages, bool base, bool highResolution, bool lowResolution) = 0;
    virtual std::shared_ptr<IPackageFactory> CreatePackageFactory(const std::string& name,
                                                                  const std::string& folder) = 0;
    virtual bool Exists(const std::string& name) = 0;
    // Changes when a name comes into the map or leaves it, and not when a rebuild finds the
    // same names: a caller may remember a missing name until it changes.
    virtual std::uint64_t GetMapSignature() = 0;
    // A copy: the record may go with the next refresh. Empty when not mapped.
    virtual std::string GetFullPath(const std::string& name) = 0;
    // Rebuilds the map; with a writer, the duplicated-files report goes to it.
    virtual void Refresh(std::shared_ptr<IStreamWriter> reportWriter) = 0;
    virtual bool CreateMappedFolder(const std::string& path) = 0;
    virtual bool CreateFolder(const std::string& path) = 0;
    virtual void FindFiles(const std::string& pattern, std::vector<SFileInfo>& list, bool clear) = 0;
    // Extensions without the dot, compared ignoring ASCII case; listed paths are lower-cased.
    virtual void FindFilesByExtension(const std::vector<std::string>& extensions, std::vector<SFileInfo>& list,
                                      bool clear) = 0;
    virtual bool DeleteFile(const std::string& path) = 0;
    // folder + name with no separator put between them: the folder brings its own.
    virtual bool DeleteFile(const std::string& folder, const std::string& name) = 0;
    virtual bool DeleteFolder(const std::string& path) = 0;
    virtual bool ClearFolder(const std::string& path) = 0;
    virtual std::uint32_t GetFileSize(const std::string& name) = 0;
    virtual bool MountPackage(const std::string& folder, bool verify) = 0;
    // The package's records stay; their streams keep the package alive.
    virtual bool UnmountPackage(const std::string& folder) = 0;
    virtual bool DeletePackage(const std::string& folder) = 0;
    virtual bool CheckPackage(const std::string& folder, bool& outExists) = 0;
    virtual std::string GetLanguage() = 0;
    virtual int GetLanguageCount() = 0;
    // An index past the end gives the last language; empty when there is none.
    virtual std::string GetLanguageAt(int index) = 0;
    // Unchecked against the list; the map is rebuilt for it.
    virtual void SetLanguage(const std::string& language) = 0;
    virtual bool GetRootPaths(std::vector<std::string>& outPaths) = 0;
    virtual bool GetSearchFolders(std::vector<std::string>& outFolders) = 0;
    virtual std::string GetMountFolder(const std::string& name) = 0;
    virtual bool IsLocalized(const std::string& name) = 0;
    // The target name (empty: the name as written) must stay below the folder; its folders
    // are made as needed. A file already there is replaced whole, a link there never followed.
    virtual bool ExtractToDesktop(const std::string& name, const std::string& targetName) = 0;
    virtual bool ExtractToDocuments(const std::string& name, const std::string& targetName) = 0;
    virtual std::string GetProjectFileName() = 0;
    virtual bool ExtractFile(const std::string& name, const std::string& targetPath) = 0;
    virtual bool CopyPackage(const std::string& fromFolder, const std::string& toFolder) = 0;
    // Never replaces an existing target.
    virtual bool Rename(const std::string& fromPath, const std::string& toPath) = 0;
    virtual bool RenamePackage(const std::string& fromFolder, const std::string& toFolder) = 0;
    virtual void SetAutoRefresh(bool on) = 0;
    virtual bool IsLowResolution() = 0;
    virtual bool IsInSearchFolders(const std::string& path) = 0;
    virtual void GetFileNames(std::vector<std::string>& outNames) = 0;
    virtual std::uint32_t GetFileCount() = 0;
    virtual void SetReadHint(bool hint) = 0;
    virtual void AddExtraFolder(const std::string& folder, bool refresh) = 0;
    virtual void RemoveExtraFolder(const std::string& folder, bool refresh) = 0;
};

// The engine-core services the file system consults; any may be left empty.
struct SFileSystemServices {
    // Read for "FileSystem.RootPaths", "FileSystem.NoPacks", "FileSystem.OnlyPacks",
    // "FileSystem.AutoRefreshMap" and "CURRENT_LANGUAGE"; without one nothing is set.
    std::shared_ptr<IConfig> config;
    // Filled at every build of the map.
    std::shared_ptr<ILoadInfo> loadInfo;
    // The game settings ("languages").
    std::shared_ptr<IJSONManager> json;
    // The user's interface language; GetSystemLanguages when empty.
    std::function<void(std::vector<std::string>&)> systemLanguages;
    // The engine's regular-expression match of FindFiles; without one FindFiles lists nothing.
    std::function<bool(const std::string& pattern, const std::string& text)> regexMatch;
    // Fills in what the package writer's folder build consults beside the file system
    // (atlas manager, resource use, platform and device); without it none of them.
    std::function<void(SPackageBuildServices&)> packageBuild;
};

// The map and the state around it are guarded by one reader-writer lock: look-ups
// and opens from any thread share it, builds and writes take it alone. A miss only
// refreshes the map automatically on the thread that initialised it.
class CFileSystem final : public IFileSystem {
public:
    explicit CFileSystem(SFileSystemServices services);
    ~CFileSystem() override;
    CFileSystem(const CFileSystem&) = delete;
    CFileSystem& operator=(const CFileSystem&) = delete;

    bool Init(bool requirePackages, bool lowResolution) override;
    std::shared_ptr<IStreamWriter> OpenForWrite(const std::string& name, const std::string& folder,
                                                int flags) override;
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name, bool inMemory) override;
    std::shared_ptr<IStreamReader> OpenForRead(const std::string& name) override;
    bool BuildPackages(const std::string& languages, bool base, bool highResolution, bool lowResolution) override;
    std::shared_ptr<IPackageFactory> CreatePackageFactory(const std::string& name,
                                                          const std::string& folder) override;
    bool Exists(const std::string& name) override;
    std::uint64_t GetMapSignature() override;
    std::string GetFullPath(const std::string& name) override;
    void Refresh(std::shared_ptr<IStreamWriter> reportWriter) override;
    bool CreateMappedFolder(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    void FindFiles(const std::string& pattern, std::vector<SFileInfo>& list, bool clear) override;
    void FindFilesByExtension(const std::vector<std::string>& extensions, std::vector<SFileInfo>& list,
                              bool clear) override;
    bool DeleteFile(const std::string& path) override;
    bool DeleteFile(const std::string& folder, const std::string& name) override;
    bool DeleteFolder(const std::string& path) override;
    bool ClearFolder(const std::string& path) override;
    std::uint32_t GetFileSize(const std::string& name) override;
    bool MountPackage(const std::string& folder, bool verify) override;
    bool UnmountPackage(const std::string& folder) override;
    bool DeletePackage(const std::string& folder) override;
    bool CheckPackage(const std::string& folder, bool& outExists) override;
    std::string GetLanguage() override;
    int GetLanguageCount() override;
    std::string GetLanguageAt(int index) override;
    void SetLanguage(const std::string& language) override;
    bool GetRootPaths(std::vector<std::string>& outPaths) override;
    bool GetSearchFolders(std::vector<std::string>& outFolders) override;
    std::string GetMountFolder(const std::string& name) override;
    bool IsLocalized(const std::string& name) override;
    bool ExtractToDesktop(const std::string& name, const std::string& targetName) override;
    bool ExtractToDocuments(const std::string& name, const std::string& targetName) override;
    std::string GetProjectFileName() override;
    bool ExtractFile(const std::string& name, const std::string& targetPath) override;
    bool CopyPackage(const std::string& fromFolder, const std::string& toFolder) override;
    bool Rename(const std::string& fromPath, const std::string& toPath) override;
    bool RenamePackage(const std::string& fromFolder, const std::string& toFolder) override;
    void SetAutoRefresh(bool on) override;
    bool IsLowResolution() override;
    bool IsInSearchFolders(const std::string& path) override;
    void GetFileNames(std::vector<std::string>& outNames) override;
    std::uint32_t GetFileCount() override;
    void SetReadHint(bool hint) override;
    void AddExtraFolder(const std::string& folder, bool refresh) override;
    void RemoveExtraFolder(const std::string& folder, bool refresh) override;

    // kStartupErrorNoPacks after a build that missed a required package, else empty.
    std::string GetStartupError();
    // The root path that begins the path the name is registered under; empty when none does.
    std::string GetRootPathOf(const std::string& name);

private:
    using ReadLock = std::shared_lock<std::shared_mutex>;
    using WriteLock = std::unique_lock<std::shared_mutex>;

    // The read lock held, with the name's record or null; a miss refreshes first when
    // auto refresh applies.
    ReadLock FindForRead(const std::string& name, const SFileMapEntry*& outRecord);
    bool CanAutoRefresh();

    // Everything below runs with the lock held alone.
    void RefreshLocked(std::shared_ptr<IStreamWriter> reportWriter);
    void LoadRootPathsLocked();
    bool BuildFileMapLocked();
    bool MountPackageFileLocked(const std::string& folder, bool verify);
    void ReadLoadInfoLocked(const std::string& base, bool packages);
    void DetectLanguagesLocked(const std::string& base);
    void ChooseLanguageLocked();
    // Neither the player's language nor "en" is among the game's: the first is taken.
    void WarnOfFallbackLanguage(const std::string& player) const;
    void BuildSearchFoldersLocked(const std::string& base, const std::string& suffix);
    bool CheckRequiredPackagesLocked(const std::string& suffix);
    void ScanLooseFilesLocked();
    void ChooseProjectFileLocked();
    void ReportDuplicateLocked(const std::string& folder, const std::string& name, const SFileMapEntry& old);

    // Read lock held (or the lock held alone).
    std::shared_ptr<IStreamReader> OpenMappedFileLocked(const std::string& name, const SFileMapEntry* record,
                                                        bool readHint, bool inMemory);
    bool IsInSearchFoldersLocked(const std::string& path) const;
    std::string GetMountFolderLocked(const SFileMapEntry* record) const;
    std::shared_ptr<IStreamWriter> OpenMappedWriteLocked(const std::string& name, const std::string& folder,
                                                         int flags);
    std::shared_ptr<IStreamWriter> OpenUnmappedWriteLocked(const std::string& name, const std::string& folder,
                                                           int flags);
    std::string CurrentLanguage();
    std::string ConfigText(const std::string& key) const;
    bool ConfigFlag(const std::string& key) const;
    bool ExtractToFolder(const std::string& folder, const std::string& name, const std::string& targetName);
    // A package of the folder; the writer is not part of this build.
    bool BuildFolderPackage(const std::string& folder);

    const SFileSystemServices services_;

    std::shared_mutex lock_;
    CFileMap map_;
    // Keyed by the folder exactly as it was mounted (byte-wise order).
    std::map<std::string, std::shared_ptr<CPackageLoader>> mountedPackages_;
    std::vector<std::string> skippedFolders_;
    std::vector<std::string> skippedFiles_;
    std::vector<std::string> searchFolders_;
    std::vector<std::string> rootPaths_;
    std::vector<std::string> extraFolders_;
    bool autoRefresh_ = false;
    bool requirePackages_ = false;
    bool lowResolution_ = false;
    bool readHint_ = true;
    std::vector<std::string> languages_;
    // What named the languages, for the maker; empty for the Game_xx folders.
    std::string languagesFrom_;
    std::string projectFileName_;
    std::shared_ptr<IStreamWriter> reportWriter_;
    std::string startupError_;
    // The thread that initialised the map; only it refreshes on a miss.
    std::uint32_t ownerThread_ = 0;
    bool ownerKnown_ = false;

    // Apart from lock_: the JSON settings ask for the language while a build runs.
    std::mutex languageLock_;
    std::string currentLanguage_;
};

} // namespace Velto
