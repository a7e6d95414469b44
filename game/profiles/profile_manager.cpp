/*
 * Keeps the list of player profiles, picks the active one and moves the list to and from numbered
 * profile files plus one global index file. Loading reads the index first, then the numbered
 * files, and remembers in fileHolders_ which profile's bytes each number holds. Saving uses that
 * map to choose a write order in which no file is overwritten while it is the sole copy of a
 * listed profile. Creating, deleting and setting aside a profile change the list first and then go
 * through the same save. Making a profile active pushes its settings to the music, sound and
 * comment services, sets the process-wide cheat flag and tells the monitors.
 */
#include "game/profiles/profile_manager.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/feature_pack.h"
#include "core/kyve_guid.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/package_file.h"
#include "io/package_format.h"
#include "io/xml_node_ex.h"
#include "platform/win32/safe_file_write.h"
#include "platform/win32/win32_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Velto {
namespace {

// Process-wide: the hint system, cheat-only objects and the input layer read it.
bool g_cheatFlag = false;

// Folds the letters A to Z and nothing else, so the bytes of accented UTF-8 letters must match
// exactly. The size check up front lets the loop index both strings by the same position.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<CProfileManager> GetProfileManager() {
    IKyve* core = GetEngineCore();
    return core ? core->GetProfileManager() : nullptr;
}

// Null while there is no engine core, no manager or no active profile, so callers have to test the
// result.
std::shared_ptr<CProfile> ActivePlayerProfile() {
    const std::shared_ptr<CProfileManager> manager = GetProfileManager();
    return manager ? manager->GetActiveProfile() : nullptr;
}

bool IsCheatFlagSet() { return g_cheatFlag; }

bool CProfileManager::IsCheatMode() const { return IsCheatFlagSet(); }

// Reads the leading digits: "12abc" gives 12, while "abc", an empty text and "-3" give 0. The
// value is parsed as long long and capped before it is narrowed, so "5000000" gives 1000000
// instead of wrapping in an int.
int CProfileManager::MaxProfilesFromSetting(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || value <= 0)
        return 0;
    return static_cast<int>(std::min<long long>(value, 1000000));
}

// Accepts "1" or "true" in any case. Other texts, including " true" with a blank, leave the
// backups on.
bool CProfileManager::BackupsDisabledBySetting(const std::string& text) {
    return text == "1" || EqualsIgnoringAsciiCase(text, "true");
}

CProfileManager::~CProfileManager() {
    // Each hook is cleared only while it still points at this manager, so a hook that has since
    // been given to another object survives this destructor.
    if (GetLeftHandedModeHook() == this)
        SetLeftHandedModeHook(nullptr);
    if (GetCheatModeHook() == this)
        SetCheatModeHook(nullptr);
}

// Turns a bare pointer into the shared one that owns it. The active profile is tested apart from
// the list because SetActiveProfile does not require its argument to be listed.
std::shared_ptr<CProfile> CProfileManager::FindProfile(const CProfile* profile) const {
    if (activeProfile_.get() == profile)
        return activeProfile_;
    for (const std::shared_ptr<CProfile>& known : profiles_)
        if (known.get() == profile)
            return known;
    return nullptr;
}

// The profile gets a weak reference, so manager and profiles do not keep each other alive.
void CProfileManager::Adopt(const std::shared_ptr<CProfile>& profile) {
    if (profile)
        profile->SetManager(weak_from_this());
}

// Returns null when the name is blank or taken or the list is full; otherwise the new profile is
// at the front of the list and a save has been attempted.
std::shared_ptr<CProfile> CProfileManager::CreateProfile(const std::string& name) {
    if (!IsProfileNameValid(name))
        return nullptr;
    // Both limits apply: the configured maximum, and the highest file number that loading will
    // ever try. A profile beyond the second would be written and not found again.
    if (GetProfileCount() >= std::min(maxProfiles_, kMaxProfileFiles)) {
        VELTO_LOG(LogWarning, "No profile %s: %d profiles exist already", Quoted(name).c_str(), GetProfileCount());
        return nullptr;
    }
    // Takes the lowest free save index from 1 up: with 1 and 3 in use the new profile gets 2. The
    // index names the saved games and is independent of the profile's place in the list, which
    // names its profile file.
    std::int32_t index = 1;
    auto taken = [this](std::int32_t candidate) {
        return std::any_of(profiles_.begin(), profiles_.end(),
                           [candidate](const std::shared_ptr<CProfile>& p) { return p->GetSaveIndex() == candidate; }) ||
               (activeProfile_ && activeProfile_->GetSaveIndex() == candidate);
    };
    while (taken(index))
        ++index;
    std::shared_ptr<CProfile> profile = CreateProfileObject(weak_from_this().lock());
    profile->SetName(name);
    profile->SetSaveIndex(index);
    // A new player never inherits the saves of a deleted one. Without a project there is no
    // profile folder of the game's yet, and nothing has been saved.
    if (GetProject() || !profileFolder_.empty())
        profile->DeleteSaveFiles(GetProfileFolder());
    // Inserting at the front moves every other profile up by one file number; SaveProfiles copes
    // with that by writing the highest number first.
    profiles_.insert(profiles_.begin(), profile);
    SaveProfiles();
    // A new profile becomes active only when there is none; otherwise the current player stays
    // selected.
    if (!activeProfile_)
        SetActiveProfile(profile);
    return profile;
}

// This and the two notifiers below walk what MonitorsSnapshot returns and not monitors_ itself,
// which AddProfileMonitor and RemoveProfileMonitor change in place.
void CProfileManager::NotifyGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnGameStarted(profile, contentKind);
}

void CProfileManager::NotifyGameStartedCleared(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnGameStartedCleared(profile, contentKind);
}

void CProfileManager::NotifyDifficultyChanged(const std::shared_ptr<CProfile>& profile, std::int32_t difficulty) {
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnDifficultyChanged(profile, difficulty);
}

// A null or corrupted profile is ignored and the current one stays. Passing the profile that is
// already active runs every step again, so its settings are reapplied and the monitors are told
// once more.
void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile) {
    if (!profile || profile->IsCorrupted())
        return;
    Adopt(profile);
    // Set before the services and monitors are called, so a monitor that asks for the active
    // profile already gets the new one.
    activeProfile_ = profile;
    // Each service may be absent; its settings are then skipped and the profile is still made
    // active.
    if (IKyve* core = GetEngineCore()) {
        if (const std::shared_ptr<CMusicManager> music = core->GetMusicManager())
            music->SetMusicVolume(profile->GetMusicVolume());
        if (const std::shared_ptr<CSoundManager> sound = core->GetSoundManager()) {
            sound->SetSoundVolume(profile->GetSoundVolume());
            sound->SetVoiceVolume(profile->GetVoiceoversVolume());
        }
    }
    if (ICommentService* comments = GetCommentService())
        comments->SetVoiceOversEnabled(profile->IsVoiceoversEnabled());
    // The flag is worked out here and nowhere else, so a list given to SetCheatProfileNames has no
    // effect on the flag until a profile is next made active.
    g_cheatFlag = IsCheatName(profile->GetName());
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnActiveProfileChanged(profile);
}

// Zero-based place in the list, found by identity and not by name; the matching file number is one
// higher. The result is -1 without an active profile or when it is not listed, and that value goes
// into the global file, where it matches no number on the next load.
int CProfileManager::GetActiveProfileIndex() const {
    if (!activeProfile_)
        return -1;
    for (std::size_t i = 0; i < profiles_.size(); ++i)
        if (profiles_[i] == activeProfile_)
            return static_cast<int>(i);
    return -1;
}

// Replaces the whole list. Empty pieces are dropped and blanks are kept: "Ann||Bob" gives "Ann"
// and "Bob".
void CProfileManager::SetCheatProfileNames(const std::string& names) {
    cheatNames_.clear();
    std::size_t start = 0;
    while (start <= names.size()) {
        // Without a further '|' find returns npos, and min turns that into the end of the text.
        // The next start is then size + 1, which ends the loop after the last piece.
        const std::size_t end = std::min(names.find('|', start), names.size());
        if (end > start)
            cheatNames_.push_back(names.substr(start, end - start));
        start = end + 1;
    }
}

bool CProfileManager::IsCheatName(const std::string& name) const {
    return std::any_of(cheatNames_.begin(), cheatNames_.end(),
                       [&name](const std::string& cheat) { return EqualsIgnoringAsciiCase(cheat, name); });
}

std::shared_ptr<CProfile> CProfileManager::FindProfileByName(const std::string& name) {
    for (const std::shared_ptr<CProfile>& profile : profiles_)
        if (EqualsIgnoringAsciiCase(profile->GetName(), name))
            return profile;
    return nullptr;
}

// Besides being more than blanks, a name must differ from every listed one by more than ASCII
// case: "Ann" rules out "ANN". Corrupted profiles in the list count too.
bool CProfileManager::IsProfileNameValid(const std::string& name) {
    // Carriage returns count as a character here.
    if (name.find_first_not_of(" \t\n") == std::string::npos)
        return false;
    return !FindProfileByName(name);
}

// The monitors hear of the deletion before any file is touched, and even when the profile has no
// save index. The result is true when the save, its backup or both were removed.
bool CProfileManager::DeleteSave(const std::shared_ptr<CProfile>& profile, std::int32_t content) {
    if (!profile)
        return false;
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnSaveDeleted(profile, content);
    // Without a save index the names are nobody's saves.
    if (profile->GetSaveIndex() < 0)
        return false;
    const std::string folder = GetProfileFolder();
    const IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? const_cast<IKyve*>(core)->GetFileSystem() : nullptr;
    bool removed = false;
    for (const std::string& name : {profile->GetSaveName(content), profile->GetSaveBackupName(content)}) {
        const std::string path = folder + name;
        // A mounted package lets go of its file before the file goes.
        if (files)
            files->UnmountPackage(path);
        if (DeletePackageFile(path))
            removed = true;
    }
    return removed;
}

// The order matters: monitors are told while the profile is still listed and its files exist, the
// saves of all three contents go next, and the list entry goes last, because dropping it rewrites
// the profile files.
bool CProfileManager::DeleteProfile(const std::shared_ptr<CProfile>& profile) {
    const auto found = std::find(profiles_.begin(), profiles_.end(), profile);
    if (!profile || found == profiles_.end())
        return false;
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnProfileDeleted(profile);
    for (std::int32_t content = 0; content <= 2; ++content)
        DeleteSave(profile, content);
    // Searched for again because the monitors called in between may have changed the list, which
    // would leave the earlier iterator stale.
    DropFromList(std::find(profiles_.begin(), profiles_.end(), profile));
    return true;
}

void CProfileManager::DropFromList(std::vector<std::shared_ptr<CProfile>>::iterator entry) {
    // A copy, since erasing the entry destroys the pointer it refers to and may release the last
    // owner of the profile.
    const std::shared_ptr<CProfile> profile = *entry;
    profiles_.erase(entry);
    if (activeProfile_ == profile) {
        // The last healthy profile in list order takes over quietly.
        activeProfile_.reset();
        // There is no break, so later entries win: with A healthy, B corrupted and C healthy, C is
        // chosen. With no healthy profile the active one stays null. Neither SetActiveProfile nor
        // the monitors are involved.
        for (const std::shared_ptr<CProfile>& other : profiles_)
            if (!other->IsCorrupted())
                activeProfile_ = other;
    }
    // The profiles after the erased one have moved down by one number, and this save brings the
    // files into line.
    SaveProfiles();
}

// Guarantees the trailing slash, since callers append file names directly. An empty folder stays
// empty, which makes GetProfileFolder fall back to its own choice.
void CProfileManager::SetProfileFolder(const std::string& folder) {
    profileFolder_ = folder;
    if (!profileFolder_.empty() && profileFolder_.back() != '/')
        profileFolder_ += '/';
}

namespace {

constexpr const char* kGameFolderProfiles = "profile/";
constexpr const char* kGlobalProfileFile = "GlobalProfile.prf";
// The global file holds a few short keys; anything larger is not one.
constexpr std::size_t kMaxGlobalFileSize = 1u << 20;

// Each '/'-separated piece of a name from the project file made a plain folder name, so the
// joined folder stays under the application-data folder.
std::string SanitizeFolderPath(const std::string& path) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        // For the last piece end is npos, and npos - start is still at least the length that
        // remains, so substr takes the rest.
        out += SanitizePathComponent(std::string_view(path).substr(start, end - start));
        if (end == std::string::npos)
            return out;
        out += '/';
        start = end + 1;
    }
}

// Meant for text between tags, where quotes need no escape. Each source character is looked at
// once, so the '&' of an inserted entity is not escaped again.
std::string EscapeXmlText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TrimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Whether the text, ignoring case, is a non-empty beginning of one of the words.
bool BeginsOneOf(const std::string& text, std::initializer_list<const char*> words) {
    if (text.empty())
        return false;
    for (const char* word : words) {
        const std::string whole(word);
        // The text may be a shortened word but no longer than it: "Tr" matches "true", "true!"
        // does not.
        if (text.size() <= whole.size() && EqualsIgnoringAsciiCase(text, whole.substr(0, text.size())))
            return true;
    }
    return false;
}

// Calls that reach Windows directly, such as DeleteFileW, need this resolved form. The package
// functions and the profiles' own reading and writing are given the unresolved path.
std::string NativePath(const std::string& path) {
    std::string native = ResolveFilePath(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// Whether the document ends, but for blanks, with the root's closing tag or a self-closed root.
bool EndsWithClosingTag(const std::string& document, const std::string& rootName) {
    const std::size_t last = document.find_last_not_of(" \t\r\n");
    if (last == std::string::npos || document[last] != '>')
        return false;
    // Trailing blanks are cut first, so a closing tag followed by a newline still counts. A
    // document that stops after an inner closing tag, such as "</First_Run>", fails because the
    // root's name is compared.
    const std::string body = document.substr(0, last + 1);
    const std::string closing = "</" + rootName + ">";
    if (body.size() >= closing.size() && body.compare(body.size() - closing.size(), closing.size(), closing) == 0)
        return true;
    return body.size() >= 2 && body[body.size() - 2] == '/';
}

// An absent file and an empty one both give an empty string; outOpened tells them apart, and
// LoadProfiles treats the two differently.
std::string ReadSmallFile(const std::string& path, bool& outOpened) {
    CStreamReader reader(NativePath(path));
    outOpened = reader.Open();
    std::string bytes;
    if (!outOpened)
        return bytes;
    char buffer[8192];
    // Stops once the limit is passed instead of reading a huge file to its end. The result may
    // exceed the limit by up to one buffer, 1048576 + 8192 bytes, and that excess is how the
    // caller recognises an oversized file.
    while (bytes.size() <= kMaxGlobalFileSize) {
        const std::uint32_t count = reader.Read(buffer, sizeof buffer);
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

// The element's text as a number; the fallback when the key is missing or no number.
int ReadNumber(const std::shared_ptr<IXMLNode>& root, const char* key, int fallback) {
    const std::shared_ptr<IXMLNode> child = root->FindChild(key);
    const char* text = child ? child->GetText() : nullptr;
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Digits followed by other text still count, so "12px" gives 12; end equals text only when no
    // digit was read.
    return end == text ? fallback : static_cast<int>(value);
}

} // namespace

// A folder set explicitly wins, then the game's own folder, then application data. With company
// "A" and game folder "B/C", and both left unchanged by the sanitizing, the last gives
// "program_data:A/B/C/profile/". Every form ends in a slash.
std::string CProfileManager::GetProfileFolder() {
    if (!profileFolder_.empty())
        return profileFolder_;
    if (profilesInGameFolder_ || !GetProject())
        return kGameFolderProfiles;
    return "program_data:" + SanitizePathComponent(companyName_) + "/" + SanitizeFolderPath(gameFolderName_) +
           "/profile/";
}

std::string CProfileManager::ProfileFileName(int number, bool backup) {
    char digits[16];
    // At least two digits: 3 gives "Profile_03.prf" and "Profile_03_bak.prf", 100 gives
    // "Profile_100.prf". Loading, saving and setting aside all get their names here, so they agree
    // on them.
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string("Profile_") + digits + (backup ? "_bak.prf" : ".prf");
}

std::shared_ptr<CProfile> CProfileManager::GetProfile(int index) const {
    if (index < 0 || index >= static_cast<int>(profiles_.size()))
        return nullptr;
    return profiles_[static_cast<std::size_t>(index)];
}

// Name and save index must both match, the name exactly. CreateProfile hands out neither twice, so
// a match on both is taken as the same profile read from a second file.
std::shared_ptr<CProfile> CProfileManager::FindDuplicate(const CProfile& profile) const {
    for (const std::shared_ptr<CProfile>& earlier : profiles_)
        if (earlier->GetName() == profile.GetName() && earlier->GetSaveIndex() == profile.GetSaveIndex())
            return earlier;
    return nullptr;
}

// Appends to the list in number order and skips gaps, so a profile's place may differ from its
// file number until the next save renumbers the files.
void CProfileManager::LoadProfileFiles(const std::string& folder, int lastNumber, int activeIndex) {
    bool madeActive = false;
    for (int number = 1; number <= lastNumber; ++number) {
        std::shared_ptr<CProfile> profile = CreateProfileObject(weak_from_this().lock());
        const std::string fileName = ProfileFileName(number, false);
        const EProfileLoad result =
            profile->LoadFromFiles(folder + fileName, folder + ProfileFileName(number, true));
        if (result == EProfileLoad::Absent)
            continue;
        // A save that stopped between two files leaves one profile under two numbers.
        if (const std::shared_ptr<CProfile> earlier = FindDuplicate(*profile)) {
            // The second number is recorded as well, so that SaveProfiles knows whose bytes it
            // holds and SetAsideProfile finds both files.
            fileHolders_[number] = earlier;
            continue;
        }
        fileHolders_[number] = profile;
        if (result == EProfileLoad::Corrupted)
            VELTO_LOG(LogWarning, "The profile file %s is damaged; the profile is kept but not selected",
                      Quoted(folder + fileName).c_str());
        profiles_.push_back(profile);
        // Compares the file number and not the place in the list: with files 1 and 3 present,
        // index 2 means file 3 although its profile is second in the list.
        if (!profile->IsCorrupted() && number - 1 == activeIndex && !madeActive) {
            SetActiveProfile(profile);
            madeActive = true;
        }
    }
    // Reached when the index was -1 or named a file that is absent, corrupted or a duplicate. The
    // first healthy profile is taken; without one nothing is active.
    if (!madeActive)
        for (const std::shared_ptr<CProfile>& profile : profiles_)
            if (!profile->IsCorrupted()) {
                SetActiveProfile(profile);
                break;
            }
}

// True means that the index file was usable, not that profiles were found; false still leaves
// every readable profile loaded.
bool CProfileManager::LoadProfiles() {
    const std::string folder = GetProfileFolder();
    bool opened = false;
    const std::string document = ReadSmallFile(folder + kGlobalProfileFile, opened);
    std::shared_ptr<IXMLNode> root;
    // An oversized file or one with a DOCTYPE never reaches the parser and is handled as damaged.
    // The size test also keeps the cast to 32 bits exact.
    if (opened && document.size() <= kMaxGlobalFileSize && document.find("<!DOCTYPE") == std::string::npos) {
        CMemoryStreamReader reader(document.data(), static_cast<std::uint32_t>(document.size()));
        root = LoadXML(&reader);
    }
    // The reader forgives a document cut short; a cut global file would hide profiles.
    if (root && root->GetName() && *root->GetName() && !EndsWithClosingTag(document, root->GetName()))
        root.reset();
    if (!root || !root->GetName() || !*root->GetName()) {
        // The global file only indexes the profiles: without it every number is tried, so a
        // lost or damaged index never costs a player.
        if (opened)
            VELTO_LOG(LogWarning, "The global profile file %s is damaged; looking for every profile file",
                      Quoted(folder + kGlobalProfileFile).c_str());
        else
            // A first start has none: nothing for the maker to mend.
            VELTO_LOG(LogInfo, "No global profile file %s; looking for every profile file",
                      Quoted(folder + kGlobalProfileFile).c_str());
        LoadProfileFiles(folder, kMaxProfileFiles, 0);
        // A file that is there but unreadable starts nothing: its id may still be recovered.
        if (!opened)
            StartEventTracking();
        return false;
    }
    // The fallbacks describe a fresh installation: a missing key means fullscreen on, aspect
    // correction off and a first run.
    fullscreen_ = ReadNumber(root, "Fullscreen", 1) != 0;
    aspectCorrection_ = ReadNumber(root, "Aspect_correction", 0) != 0;
    firstRun_ = ReadNumber(root, "First_Run", 1) != 0;
    {
        const std::shared_ptr<IXMLNode> completion = root->FindChild("Achievement_Completion");
        const char* text = completion ? completion->GetText() : nullptr;
        globalAchievements_ = ParseAchievementCompletion(text ? text : "");
    }
    const int activeIndex = ReadNumber(root, "Active_profile_index", 0);
    // One past the count: a save that added a profile may have stopped before the global file.
    const long counted = ReadNumber(root, "Profiles_count", 0);
    // At least ten numbers are tried, however small the count: 3 gives 4, raised to 10, while 25
    // gives 26. A damaged, huge count ends at kMaxProfileFiles.
    const int lastNumber = static_cast<int>(std::clamp(counted + 1, 10L, static_cast<long>(kMaxProfileFiles)));
    LoadProfileFiles(folder, lastNumber, activeIndex);
    // Has to come before StartEventTracking, which makes a new id when this one is empty.
    if (const std::shared_ptr<IXMLNode> id = root->FindChild("Global_User_ID"))
        globalUserId_ = id->GetText() ? id->GetText() : "";
    // Called after the profiles are loaded and the stored id is in place, so a returning player
    // keeps the same id.
    StartEventTracking();
    return true;
}

void CProfileManager::RequestDefaultCredentials() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFeaturePack> featurePack = core ? core->GetFeaturePack() : nullptr;
    const std::shared_ptr<CProject> project = GetProject();
    if (!featurePack || !project)
        return;
    const std::shared_ptr<ICredentialsService> credentials =
        featurePack->GetCredentialsService(project->GetDefaultCredentials());
    if (!credentials)
        return;
    // Held weakly: a sign-in answered after shut-down finds no manager.
    const std::weak_ptr<CProfileManager> self = weak_from_this();
    credentials->Login([self](bool success, const std::string& userName) {
        if (const std::shared_ptr<CProfileManager> manager = self.lock())
            manager->OnCredentialsReceived(success, userName);
    });
}

void CProfileManager::OnCredentialsReceived(bool, const std::string&) {}

void CProfileManager::StartEventTracking() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFeaturePack> featurePack = core ? core->GetFeaturePack() : nullptr;
    const std::shared_ptr<IEventTrackingService> tracking =
        featurePack ? featurePack->GetEventTrackingService() : nullptr;
    const std::shared_ptr<CProject> project = GetProject();
    if (!tracking || !project)
        return;
    // Nothing but a tracking session reads the id, so none is made for a game that reports nothing.
    if (globalUserId_.empty() && project->IsEventReportingEnabled())
        globalUserId_ = FormatGuid(CreateGuid());
    // Init is called with reporting switched off too, and is told so by the flag. A newly made id
    // is kept in memory and reaches the disk with the next global file written.
    const auto [periodLow, periodHigh] = project->GetReportingPeriod();
    tracking->Init(globalUserId_, project->GetReportingAppId(), project->GetVersion(),
                   project->IsEventReportingEnabled(), project->GetTrackedUsers(), periodLow, periodHigh);
}

bool CProfileManager::WriteGlobalFile(const std::string& folder) {
    const std::shared_ptr<CProject> project = GetProject();
    // A project's current settings take precedence; the values read at load time are written back
    // when there is none.
    const bool fullscreen = project ? project->GetRecordedFullscreen() : fullscreen_;
    const bool aspect = project ? project->IsAspectCorrection() : aspectCorrection_;
    std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    // Values are escaped but keys are not, so a key must be a valid element name as it stands.
    auto put = [&bytes](const char* key, const std::string& value) {
        bytes += std::string("  <") + key + ">" + EscapeXmlText(value) + "</" + key + ">\n";
    };
    put("Fullscreen", fullscreen ? "1" : "0");
    put("Aspect_correction", aspect ? "1" : "0");
    // Written as 0 every time: once a global file exists, later loads no longer count as a first
    // run.
    put("First_Run", "0");
    put("Achievement_Completion", FormatAchievementCompletion(globalAchievements_));
    put("Active_profile_index", std::to_string(GetActiveProfileIndex()));
    put("Profiles_count", std::to_string(GetProfileCount()));
    put("Global_User_ID", globalUserId_);
    bytes += "</root>\n";
    // Like a profile file: the bytes must read back as themselves and as a document before
    // they replace the old file.
    TemporaryFileWriter writer;
    if (!writer.Open(NativePath(folder + kGlobalProfileFile).c_str()) || !writer.Write(bytes.data(), bytes.size()))
        return false;
    std::string back;
    if (!writer.ReadBack(back) || back != bytes)
        return false;
    CMemoryStreamReader reader(back.data(), static_cast<std::uint32_t>(back.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&reader);
    // Looking up one known key proves that the parser got past the root and into its children.
    if (!root || !root->FindChild("Profiles_count"))
        return false;
    return writer.Commit();
}

// Returns the lowest pending number whose file can be overwritten without losing a listed profile,
// or 0 when there is none. Every pending number must lie between 1 and the list's size, because it
// indexes profiles_.
int CProfileManager::NextNumberToWrite(const std::set<int>& pending) const {
    for (const int number : pending) {
        const auto held = fileHolders_.find(number);
        const std::shared_ptr<CProfile> holder = held == fileHolders_.end() ? nullptr : held->second.lock();
        // Nothing is lost when the file has no living holder or already belongs to the profile
        // about to be written there.
        if (!holder || holder == profiles_[static_cast<std::size_t>(number - 1)])
            return number;
        const auto listed = std::find(profiles_.begin(), profiles_.end(), holder);
        if (listed == profiles_.end())
            return number;
        // The holder is still listed, so its bytes must first exist under its new number. After N
        // is put before A and B, files 1 and 2 hold A and B: 1 waits for A to reach 2, 2 waits for
        // B to reach 3, and 3 is free. The order becomes 3, 2, 1.
        const auto own = fileHolders_.find(static_cast<int>(listed - profiles_.begin()) + 1);
        if (own != fileHolders_.end() && own->second.lock() == holder)
            return number;
    }
    return 0;
}

// True only when every profile file and the global file were written; the monitors hear of the
// save in that case alone. Without a project nothing is written.
bool CProfileManager::SaveProfiles() {
    if (!GetProject())
        return false;
    // A profile that could not be read keeps its bytes, and every number keeps its file, until
    // it is set aside: its defaults would be written over what may still be mended, and the
    // numbers after it would move onto its file.
    if (std::any_of(profiles_.begin(), profiles_.end(), [](const auto& profile) { return profile->IsCorrupted(); })) {
        VELTO_LOG(LogWarning, "The profiles are not saved while a damaged one is in the list");
        return false;
    }
    const std::string folder = GetProfileFolder();
    CreateDirectoryTree(Utf8ToWide(NativePath(folder)));
    const int count = GetProfileCount();
    // A number is overwritten only once the profile it holds has reached its new number, so a
    // save that stops anywhere reloads the list as it was or as it is: after a deletion the
    // numbers are written upwards, after a creation downwards.
    std::set<int> pending;
    for (int number = 1; number <= count; ++number)
        pending.insert(number);
    while (!pending.empty()) {
        int number = NextNumberToWrite(pending);
        // Only a reordered list could hold its numbers in a ring; the list is never reordered.
        if (number == 0)
            number = *pending.begin();
        // Each pass removes one number, so the loop ends after as many writes as there are
        // profiles.
        pending.erase(number);
        const std::shared_ptr<CProfile>& profile = profiles_[static_cast<std::size_t>(number - 1)];
        const std::string fileName = ProfileFileName(number, false);
        if (!profile->WriteValues(fileName, ProfileFileName(number, true), folder)) {
            VELTO_LOG(LogError, "The profile file %s could not be written; the other numbers keep their files",
                      Quoted(folder + fileName).c_str());
            // The file may hold either profile now: what it held before still counts as there.
            fileHolders_.try_emplace(number);
            return false;
        }
        // Recorded at once, because the next call of NextNumberToWrite relies on it to release the
        // number this profile held before.
        fileHolders_[number] = profile;
    }
    // Written after the profiles, so the index never counts a profile whose file was not written.
    // If it fails, the surplus files below stay.
    if (!WriteGlobalFile(folder)) {
        VELTO_LOG(LogError, "The global profile file %s could not be written",
                  Quoted(folder + kGlobalProfileFile).c_str());
        return false;
    }
    // Only now may files that no profile holds go; and only those this manager read or wrote.
    for (auto known = fileHolders_.upper_bound(count); known != fileHolders_.end();) {
        // upper_bound starts at the first number above the count: when three profiles become two,
        // Profile_03.prf and its backup go. The entry is erased too, and erase supplies the next
        // iterator.
        DeleteFileW(Utf8ToWide(NativePath(folder + ProfileFileName(known->first, false))).c_str());
        DeleteFileW(Utf8ToWide(NativePath(folder + ProfileFileName(known->first, true))).c_str());
        known = fileHolders_.erase(known);
    }
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnProfilesSaved();
    return true;
}

// Alternates names and values in the map's sorted order: a completed and b not completed give
// "a|true|b|false". ParseAchievementCompletion reads this form back.
std::string CProfileManager::FormatAchievementCompletion(const std::map<std::string, bool>& completion) {
    std::string text;
    for (const auto& [name, completed] : completion) {
        if (!text.empty())
            text += '|';
        text += name + (completed ? "|true" : "|false");
    }
    return text;
}

std::map<std::string, bool> CProfileManager::ParseAchievementCompletion(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('|', start);
        pieces.push_back(TrimBlanks(text.substr(start, end == std::string::npos ? std::string::npos : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::map<std::string, bool> completion;
    // Takes the pieces in pairs, so a last name without a value is ignored. An empty text yields a
    // single empty piece and thus an empty map. For a repeated name the later value wins.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        if (BeginsOneOf(pieces[i + 1], {"true", "1"}))
            completion[pieces[i]] = true;
        else if (BeginsOneOf(pieces[i + 1], {"false", "0"}))
            completion[pieces[i]] = false;
    }
    return completion;
}

void CProfileManager::AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    if (!monitor)
        return;
    // The same monitor added twice is told twice; RemoveProfileMonitor takes out all its entries
    // at once.
    monitors_.push_back(monitor);
}

void CProfileManager::RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    monitors_.erase(std::remove(monitors_.begin(), monitors_.end(), monitor), monitors_.end());
}

// Changes memory only; the flag reaches the global file with the next SaveProfiles.
void CProfileManager::SetGlobalAchievementFlag(const std::string& name, bool completed) {
    globalAchievements_[name] = completed;
}

bool CProfileManager::GetGlobalAchievementFlag(const std::string& name) {
    // Uses find and not operator[], so asking about an unknown name gives false without adding it
    // to the map and hence to the file.
    const auto found = globalAchievements_.find(name);
    return found != globalAchievements_.end() && found->second;
}

namespace {

constexpr const char* kDamagedSuffix = ".damaged";
constexpr int kDamagedNames = 10;

// False when the file is absent or no free name was found.
bool KeepAside(const std::string& nativePath) {
    for (int attempt = 0; attempt < kDamagedNames; ++attempt) {
        // The names tried are ".damaged", then ".damaged.1" up to ".damaged.9", each appended to
        // the full file name.
        const std::string target =
            nativePath + kDamagedSuffix + (attempt == 0 ? "" : "." + std::to_string(attempt));
        if (RenameNativeFile(Utf8ToWide(nativePath), Utf8ToWide(target)))
            return true;
        // After a failed rename this tells a missing source, where further names are pointless,
        // from a target that could not be used, where the next name is tried.
        if (GetFileAttributesW(Utf8ToWide(nativePath).c_str()) == INVALID_FILE_ATTRIBUTES)
            return false;
    }
    VELTO_LOG(LogWarning, "Could not keep %s aside", nativePath.c_str());
    return false;
}

} // namespace

// Removes a profile like DeleteProfile does, but renames its files instead of deleting them, and
// sends no OnSaveDeleted. With the last damaged profile gone from the list, SaveProfiles stops
// refusing to write.
bool CProfileManager::SetAsideProfile(const std::shared_ptr<CProfile>& profile) {
    const auto found = std::find(profiles_.begin(), profiles_.end(), profile);
    if (!profile || found == profiles_.end())
        return false;
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnProfileDeleted(profile);
    const std::string folder = GetProfileFolder();
    // Every number holding its bytes: a save cut short may have left it under two.
    for (auto held = fileHolders_.begin(); held != fileHolders_.end();) {
        if (held->second.lock() != profile) {
            ++held;
            continue;
        }
        for (const bool backup : {false, true})
            KeepAside(NativePath(folder + ProfileFileName(held->first, backup)));
        // The number is forgotten together with its files, so it counts as free in the next save
        // and the clean-up there does not look for it.
        held = fileHolders_.erase(held);
    }
    if (profile->GetSaveIndex() >= 0) {
        const IKyve* core = GetEngineCore();
        const std::shared_ptr<IFileSystem> files = core ? const_cast<IKyve*>(core)->GetFileSystem() : nullptr;
        for (std::int32_t content = 0; content <= 2; ++content)
            for (const std::string& name : {profile->GetSaveName(content), profile->GetSaveBackupName(content)}) {
                // The package has to be unmounted before the rename, for the same reason as in
                // DeleteSave. The extension is added only for the rename, which works on the real
                // file.
                if (files)
                    files->UnmountPackage(folder + name);
                KeepAside(NativePath(folder + name + kPackageExtension));
            }
    }
    // Comes last because it saves: the remaining profiles may be written to the very numbers whose
    // files have just been moved aside.
    DropFromList(found);
    return true;
}

} // namespace Velto
