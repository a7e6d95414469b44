// The file system's roots, languages, package mounting and the building of the map.
#include "io/file_system.h"

#include <algorithm>

#include "core/config_interface.h"
#include "core/log.h"
#include "core/path_utils.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "core/utf8.h"
#include "io/file_handle.h"
#include "io/file_stream_reader.h"
#include "io/file_system_iterator.h"
#include "io/json_manager.h"
#include "io/load_info.h"
#include "io/package_format.h"
#include "io/package_loader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"

namespace Velto {
namespace {

// The binary form is preferred; the XML form is tried when the binary one is not found.
constexpr char kLoadInfoBinary[] = "loadinfo.binldinfo";
constexpr char kLoadInfoXml[] = "loadinfo.xml";

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Tests for a file by opening it; the local handle releases it again on return. A relative path is
// looked for under the program's folder.
bool FileOpens(const std::string& path) {
    FileHandle file;
    return file.Open(path, FileHandle::kRead, FileHandle::kBuffered);
}

} // namespace

CFileSystem::CFileSystem(SFileSystemServices services) : services_(std::move(services)) {}

CFileSystem::~CFileSystem() = default;

bool CFileSystem::Init(bool requirePackages, bool lowResolution) {
    WriteLock hold(lock_);
    requirePackages_ = requirePackages;
    lowResolution_ = lowResolution;
    projectFileName_.clear();
    startupError_.clear();
    // Only the exact text "1" turns this on.
    autoRefresh_ = ConfigText("FileSystem.AutoRefreshMap") == "1";
    // Names are compared exactly. Queuing "." or ".." would send the loose-file scan round the
    // same folders again.
    for (const char* name : {".svn", ".", ".."})
        skippedFolders_.emplace_back(name);
    skippedFiles_.emplace_back("Thumbs.db");
    // The thread that calls Init becomes the one whose failed look-ups may rebuild the map; see
    // CanAutoRefresh.
    ownerThread_ = Thread::CurrentId();
    ownerKnown_ = true;
    LoadRootPathsLocked();
    LoadRootPathsLocked();
    return BuildFileMapLocked();
}

void CFileSystem::Refresh(std::shared_ptr<IStreamWriter> reportWriter) {
    WriteLock hold(lock_);
    RefreshLocked(std::move(reportWriter));
}

// Rebuilds everything except the root paths, the detected languages and the chosen language, which
// are kept once set. The caller holds lock_ for writing. Clearing the map releases its records, so
// record pointers from before the call are dead.
void CFileSystem::RefreshLocked(std::shared_ptr<IStreamWriter> reportWriter) {
    projectFileName_.clear();
    map_.Clear();
    // A folder still listed here would be skipped as mounted by the build, and its files would be
    // missing from the emptied map.
    mountedPackages_.clear();
    reportWriter_ = std::move(reportWriter);
    if (reportWriter_)
        reportWriter_->WriteCString("<h3>Duplicated files</h3>");
    LoadRootPathsLocked();
    BuildFileMapLocked();
    // The writer serves this one build; if it stayed set, the next build would leave the packages
    // out too.
    reportWriter_.reset();
}

// Reads the setting until it yields a root, then keeps the list. "Data\Game;;Mods" gives
// "Data/Game" and "Mods", and the first root also determines the base folder.
void CFileSystem::LoadRootPathsLocked() {
    if (!rootPaths_.empty())
        return;
    std::vector<std::string> pieces;
    SplitString(ConfigText("FileSystem.RootPaths"), pieces, ";", true);
    for (std::string& root : pieces) {
        // An empty piece names no folder of the game; walking it would scan the program folder.
        if (root.empty())
            continue;
        std::replace(root.begin(), root.end(), '\\', '/');
        rootPaths_.push_back(root);
    }
}

// Runs in a fixed order: the load description can supply languages and packages, the language is
// part of folder names, and the folders decide what is mounted and scanned. The caller holds lock_
// for writing. False means that a required package is missing, and the map is then left without
// loose files.
bool CFileSystem::BuildFileMapLocked() {
    const bool onlyPacks = ConfigFlag("FileSystem.OnlyPacks");
    // A duplicate report covers loose files only, so a report writer switches the packages off.
    const bool packagesOff = ConfigFlag("FileSystem.NoPacks") || reportWriter_ != nullptr;
    const std::string suffix = lowResolution_ ? "_lores" : "_hires";
    // The destructor puts the flag back on each way out, including the early return for missing
    // packages.
    struct RestoreAutoRefresh {
        bool& flag;
        bool saved;
        ~RestoreAutoRefresh() { flag = saved; }
    } restore{autoRefresh_, autoRefresh_};
    // While this is off, CanAutoRefresh answers false, so a failed look-up cannot start a build
    // inside this one.
    autoRefresh_ = false;

    // Names are appended directly, as in base + "Game", so a base that is not empty must end in a
    // separator.
    const std::string base = rootPaths_.empty() ? std::string() : GetDirectory(rootPaths_.front());
    ReadLoadInfoLocked(base, !packagesOff);
    DetectLanguagesLocked(base);
    ChooseLanguageLocked();
    BuildSearchFoldersLocked(base, suffix);

    if (!packagesOff) {
        // ReadLoadInfoLocked may have mounted one of these folders already. A failed mount is
        // passed over here; CheckRequiredPackagesLocked decides whether it matters.
        for (const std::string& folder : searchFolders_)
            if (mountedPackages_.find(folder) == mountedPackages_.end())
                MountPackageFileLocked(folder, false);
        if ((onlyPacks || requirePackages_) && !CheckRequiredPackagesLocked(suffix)) {
            startupError_ = kStartupErrorNoPacks;
            return false;
        }
    }
    // Comes after mounting so that a loose file takes over the name from a packaged one.
    if (!onlyPacks)
        ScanLooseFilesLocked();
    ChooseProjectFileLocked();
    return true;
}

bool CFileSystem::MountPackageFileLocked(const std::string& folder, bool verify) {
    auto loader = std::make_shared<CPackageLoader>(folder);
    if (!OpenPackage(loader, map_, verify))
        return false;
    // Stored only after a successful open. The key is the folder text as given, so later look-ups
    // must spell it the same way.
    mountedPackages_[folder] = std::move(loader);
    return true;
}

// Does nothing without a load-info service. With packages on, the description comes from the Game
// package alone: if that does not mount, loose files are not tried.
void CFileSystem::ReadLoadInfoLocked(const std::string& base, bool packages) {
    ILoadInfo* loadInfo = services_.loadInfo.get();
    if (loadInfo == nullptr)
        return;
    if (packages) {
        if (!MountPackageFileLocked(base + "Game", false))
            return;
        if (const SFileMapEntry* binary = map_.FindEntry(kLoadInfoBinary)) {
            if (auto stream = OpenMappedFileLocked(kLoadInfoBinary, binary, false, false))
                loadInfo->ReadBinary(*stream);
        } else if (const SFileMapEntry* xml = map_.FindEntry(kLoadInfoXml)) {
            if (auto stream = OpenMappedFileLocked(kLoadInfoXml, xml, false, false))
                if (auto root = LoadXML(stream.get()))
                    loadInfo->ReadXml(*root);
        }
        return;
    }
    // The loose files have not been scanned yet, so the description is opened by its path and not
    // through the map.
    CStreamReader binary(base + "Game/" + kLoadInfoBinary);
    if (binary.Open()) {
        loadInfo->ReadBinary(binary);
        return;
    }
    CStreamReader xml(base + "Game/" + kLoadInfoXml);
    if (xml.Open())
        if (auto root = LoadXML(&xml))
            loadInfo->ReadXml(*root);
}

// Takes the first source that applies: the game.json list, the load description, then the folder
// and package names next to a root called "Game". A list that is not empty is kept, so a refresh
// does not detect again.
void CFileSystem::DetectLanguagesLocked(const std::string& base) {
    if (!languages_.empty())
        return;
    std::string listed;
    if (services_.json && services_.json->TryGetString("languages", listed)) {
        SplitString(listed, languages_, ", ", true);
        languagesFrom_ = "game.json \"languages\"";
        return;
    }
    const ILoadInfo* loadInfo = services_.loadInfo.get();
    if (loadInfo != nullptr && loadInfo->IsLoaded()) {
        languagesFrom_ = "the load description's languages";
        for (const auto& [language, packages] : loadInfo->GetLanguages()) {
            // A language counts when each of its packages opens, either as the package file or as
            // an unpacked folder with packageInfo.bin. An empty package list passes as complete.
            const bool complete = std::all_of(packages.begin(), packages.end(), [&](const std::string& package) {
                return FileOpens(base + package) || FileOpens(base + RemoveExtension(package) + "/packageInfo.bin");
            });
            if (complete)
                languages_.push_back(language);
        }
        return;
    }
    for (const std::string& root : rootPaths_) {
        const std::string trimmed = TrimRight(root, "\\/");
        if (GetFileBaseName(trimmed) != "Game")
            continue;
        const std::size_t separator = trimmed.find_last_of("\\/");
        // "C:/app/Game" is searched in "C:/app", a bare "Game" in ".", and "/Game" in "/".
        const std::string parent = separator == std::string::npos ? "." : trimmed.substr(0, separator);
        CFileSystemIterator walk(parent.empty() ? "/" : parent, true);
        SFileSystemEntry entry;
        while (walk.Next(entry)) {
            const std::string& name = entry.name;
            if (name.compare(0, 5, "Game_") != 0)
                continue;
            // "Game_fr" has 7 characters and its package 11 with the extension; both yield "fr".
            // The lengths keep out names such as "Game_hires", which has 10.
            const bool languageFolder = entry.isFolder && name.size() == 7;
            const bool languagePackage =
                !entry.isFolder && name.size() == 11 && name.compare(7, 4, kPackageExtension) == 0;
            if (languageFolder || languagePackage)
                languages_.push_back(Utf8ToLower(name.substr(5, 2)));
        }
    }
}

void CFileSystem::ChooseLanguageLocked() {
    std::lock_guard hold(languageLock_);
    // A language already set stays, so the refresh in SetLanguage does not undo the caller's
    // choice.
    if (!currentLanguage_.empty())
        return;
    std::string configured = ConfigText("CURRENT_LANGUAGE");
    ToLowerAscii(configured);
    // A configured language that is not in the detected list is ignored, and the choice goes on
    // below.
    if (!configured.empty() && Contains(languages_, configured)) {
        currentLanguage_ = configured;
        return;
    }
    if (languages_.empty()) {
        currentLanguage_ = "en";
        return;
    }
    std::vector<std::string> system;
    if (services_.systemLanguages)
        services_.systemLanguages(system);
    else
        GetSystemLanguages(system);
    // Only the first system language is considered. With "de" and "fr" available and a system set
    // to "es", neither test matches, so "de" is taken and a warning logged.
    if (!system.empty() && Contains(languages_, system.front()))
        currentLanguage_ = system.front();
    else if (Contains(languages_, "en"))
        currentLanguage_ = "en";
    else {
        currentLanguage_ = languages_.front();
        WarnOfFallbackLanguage(system.empty() ? std::string() : system.front());
    }
}

// The caller holds languageLock_, so currentLanguage_ is read directly and not through
// CurrentLanguage, which takes that lock. The list of languages must not be empty.
void CFileSystem::WarnOfFallbackLanguage(const std::string& player) const {
    std::string listed;
    for (const std::string& language : languages_)
        listed += (listed.empty() ? "" : ", ") + language;
    // Game/ holds what every language shares; only a Game_xx folder (or the list that names
    // the languages) makes a language.
    VELTO_LOG(LogWarning,
              "%s: the game's languages (%s) hold neither the player's language (%s) nor \"en\": such a player gets "
              "%s, the first; Game/ is no language of its own, so give \"en\" its folder Game_en/ or set "
              "\"CURRENT_LANGUAGE\"",
              languagesFrom_.empty() ? ("Game_" + languages_.front() + "/").c_str() : languagesFrom_.c_str(),
              listed.c_str(), player.empty() ? "none given" : Quoted(player).c_str(), Quoted(currentLanguage_).c_str());
}

// Order is priority, because the loose-file scan lets later finds replace earlier ones.
void CFileSystem::BuildSearchFoldersLocked(const std::string& base, const std::string& suffix) {
    const std::string language = CurrentLanguage();
    searchFolders_.clear();
    const ILoadInfo* loadInfo = services_.loadInfo.get();
    if (loadInfo != nullptr && loadInfo->IsLoaded()) {
        for (const std::string& package : loadInfo->GetPackages())
            searchFolders_.push_back(base + package);
        for (const std::string& package : loadInfo->GetLocalizedPackages())
            searchFolders_.push_back(base + package + "_" + language);
        // A loaded description replaces the whole scheme below: neither the roots nor the extra
        // folders are added.
        return;
    }
    for (const std::string& root : rootPaths_) {
        // For the root "Data/Game", "_hires" and "fr" this gives Data/Game, Data/Game_hires,
        // Data/Game_fr and Data/Game_hires_fr, from general to specific.
        searchFolders_.push_back(root);
        searchFolders_.push_back(root + suffix);
        searchFolders_.push_back(root + "_" + language);
        searchFolders_.push_back(root + suffix + "_" + language);
    }
    searchFolders_.insert(searchFolders_.end(), extraFolders_.begin(), extraFolders_.end());
}

// With a load description, each search folder must be mounted. Without one, only folders bearing
// one of the four names count: a missing "Game_hires" fails the check, a missing "Mods" does not.
bool CFileSystem::CheckRequiredPackagesLocked(const std::string& suffix) {
    const std::string language = CurrentLanguage();
    const ILoadInfo* loadInfo = services_.loadInfo.get();
    const bool described = loadInfo != nullptr && loadInfo->IsLoaded();
    const std::string required[] = {"Game", "Game" + suffix, "Game_" + language, "Game" + suffix + "_" + language};
    for (const std::string& folder : searchFolders_) {
        if (mountedPackages_.find(folder) != mountedPackages_.end())
            continue;
        const std::string name = GetFileBaseName(folder);
        if (described || std::find(std::begin(required), std::end(required), name) != std::end(required))
            return false;
    }
    return true;
}

void CFileSystem::ScanLooseFilesLocked() {
    // Breadth first: the top level of every search folder before any sub-folder.
    std::vector<std::string> work = searchFolders_;
    // The list grows during the walk, hence the index. A file in a sub-folder is met after the top
    // levels of all search folders, so it replaces a file of the same name found there.
    for (std::size_t next = 0; next < work.size(); ++next) {
        // Must be a copy: the push_back below may reallocate the list and would leave a reference
        // dangling.
        const std::string folder = work[next];
        CFileSystemIterator walk(folder, true);
        SFileSystemEntry entry;
        while (walk.Next(entry)) {
            if (entry.isFolder) {
                // A linked folder may lead back up the tree; never descend through one.
                if (!Contains(skippedFolders_, entry.name) && !entry.isLink)
                    work.push_back(folder + "/" + entry.name);
                continue;
            }
            if (Contains(skippedFiles_, entry.name))
                continue;
            const std::string path = folder + "/" + entry.name;
            // Tested before the old record is removed; otherwise AddEntry would refuse the path
            // and the name would be left without a file.
            if (path.size() > kFileMapMaxPath)
                continue;
            if (SFileMapEntry* old = map_.FindEntry(entry.name)) {
                if (reportWriter_)
                    ReportDuplicateLocked(folder, entry.name, *old);
                // AddEntry does not displace a record that already answers, so the old one has to
                // go first.
                map_.RemoveEntry(old);
            }
            map_.AddEntry(path, entry.size, nullptr, 0);
            // A provisional choice, the first match of the scan; ChooseProjectFileLocked may
            // replace it.
            if (projectFileName_.empty() && entry.name.find("kyveproject") != std::string::npos)
                projectFileName_ = entry.name;
        }
    }
}

// Names the new file first and then the one it replaces. The caller has checked that a report
// writer is set.
void CFileSystem::ReportDuplicateLocked(const std::string& folder, const std::string& name,
                                        const SFileMapEntry& old) {
    const std::string line = "<b>" + HtmlEscape(name) + "</b>: " + HtmlEscape(folder) + "\\" + HtmlEscape(name) +
                             ", " + HtmlEscape(old.path) + "</br>";
    reportWriter_->WriteRaw(line);
}

// Tries the known names in order, then any file of either kind, binary before text. Without a
// match the name noted by the scan stands.
void CFileSystem::ChooseProjectFileLocked() {
    for (const char* known : {"game.kyvebinproj", "orvessia.kyvebinproj", "orvessia.kyveproject"}) {
        if (map_.FindEntry(known)) {
            projectFileName_ = known;
            return;
        }
    }
    for (const char* kind : {".kyvebinproj", ".kyveproject"}) {
        std::string found;
        map_.ForEachRecord([&](const SFileMapEntry& record) {
            // Records come oldest first, so the earliest match wins. Here the full path is kept,
            // while a known name above is stored bare.
            if (found.empty() && std::string(record.BaseName()).find(kind) != std::string::npos)
                found = record.path;
        });
        if (!found.empty()) {
            projectFileName_ = found;
            return;
        }
    }
}

// A refresh drops this mount; it comes back by itself only when the folder is among those the
// build mounts.
bool CFileSystem::MountPackage(const std::string& folder, bool verify) {
    WriteLock hold(lock_);
    return MountPackageFileLocked(folder, verify);
}

bool CFileSystem::UnmountPackage(const std::string& folder) {
    WriteLock hold(lock_);
    return mountedPackages_.erase(folder) > 0;
}

std::string CFileSystem::ConfigText(const std::string& key) const {
    std::string text;
    if (services_.config)
        services_.config->GetString(key, text);
    return text;
}

bool CFileSystem::ConfigFlag(const std::string& key) const {
    bool flag = false;
    if (services_.config)
        services_.config->GetBool(key, flag);
    return flag;
}

// Takes only languageLock_, so the build can call it while holding lock_, and GetLanguage need not
// wait for a running build to finish.
std::string CFileSystem::CurrentLanguage() {
    std::lock_guard hold(languageLock_);
    return currentLanguage_;
}

std::string CFileSystem::GetLanguage() {
    return CurrentLanguage();
}

int CFileSystem::GetLanguageCount() {
    ReadLock hold(lock_);
    return static_cast<int>(languages_.size());
}

std::string CFileSystem::GetLanguageAt(int index) {
    ReadLock hold(lock_);
    if (languages_.empty())
        return std::string();
    // An index outside the range gives the last language: with three languages, both -1 and 7
    // return the third.
    if (index < 0 || static_cast<std::size_t>(index) >= languages_.size())
        return languages_.back();
    return languages_[static_cast<std::size_t>(index)];
}

void CFileSystem::SetLanguage(const std::string& language) {
    WriteLock hold(lock_);
    {
        // Held only for the assignment, since RefreshLocked takes languageLock_ again. The
        // language is not checked against the detected list; an empty text makes
        // ChooseLanguageLocked choose anew.
        std::lock_guard languageHold(languageLock_);
        currentLanguage_ = language;
    }
    RefreshLocked(nullptr);
}

bool CFileSystem::GetRootPaths(std::vector<std::string>& outPaths) {
    ReadLock hold(lock_);
    outPaths = rootPaths_;
    return true;
}

bool CFileSystem::GetSearchFolders(std::vector<std::string>& outFolders) {
    ReadLock hold(lock_);
    outFolders = searchFolders_;
    return true;
}

std::string CFileSystem::GetProjectFileName() {
    ReadLock hold(lock_);
    return projectFileName_;
}

void CFileSystem::SetAutoRefresh(bool on) {
    // The build saves and restores this flag under the same lock, so a change made without it
    // could be overwritten.
    WriteLock hold(lock_);
    autoRefresh_ = on;
}

bool CFileSystem::IsLowResolution() {
    ReadLock hold(lock_);
    return lowResolution_;
}

// Extra folders come last in the search order, so their loose files win over the roots' at the
// same depth. Without refresh the change takes effect at the next rebuild.
void CFileSystem::AddExtraFolder(const std::string& folder, bool refresh) {
    WriteLock hold(lock_);
    if (!Contains(extraFolders_, folder))
        extraFolders_.push_back(folder);
    if (refresh)
        RefreshLocked(nullptr);
}

void CFileSystem::RemoveExtraFolder(const std::string& folder, bool refresh) {
    WriteLock hold(lock_);
    extraFolders_.erase(std::remove(extraFolders_.begin(), extraFolders_.end(), folder), extraFolders_.end());
    if (refresh)
        RefreshLocked(nullptr);
}

std::string CFileSystem::GetStartupError() {
    ReadLock hold(lock_);
    return startupError_;
}

// Call with lock_ held. On other threads than the owner a failed look-up is simply a miss and
// causes no rebuild.
bool CFileSystem::CanAutoRefresh() {
    return autoRefresh_ && ownerKnown_ && Thread::CurrentId() == ownerThread_;
}

// Returns the lock together with the record: a refresh would release the record, so the caller
// must keep the lock for as long as it uses the pointer.
CFileSystem::ReadLock CFileSystem::FindForRead(const std::string& name, const SFileMapEntry*& outRecord) {
    ReadLock hold(lock_);
    outRecord = map_.FindEntry(name);
    if (outRecord != nullptr || !CanAutoRefresh())
        return hold;
    // Refresh takes lock_ for writing and would wait for this thread's own read lock.
    hold.unlock();
    Refresh(nullptr);
    hold.lock();
    // Searched again under the new lock, because the rebuild replaced the records and another
    // thread may have changed the map in between.
    outRecord = map_.FindEntry(name);
    return hold;
}

} // namespace Velto
