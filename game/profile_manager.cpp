/*
 * Keeps the player profiles, the active one among them, and tells the monitors when it changes.
 * LoadProfiles reads the global file from the profile folder, probes the numbered profile files
 * and picks an active profile; CreateProfile adds a new one. Both switch through SetActiveProfile,
 * which notifies the monitors. GetProfileFolder works out the folder at each call, so the folder
 * and project names have to be set before loading. The active profile may be missing from
 * profiles_, which is why lookups check both.
 */
#include "game/profile_manager.h"

#include "core/log.h"
#include "core/platform_helpers.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Velto {

// Finds the owning pointer for a bare one by comparing addresses; the argument is not
// dereferenced. An unknown address gives null.
std::shared_ptr<CProfile> CProfileManager::FindProfile(const CProfile* profile) const {
    if (activeProfile_.get() == profile)
        return activeProfile_;
    for (const std::shared_ptr<CProfile>& known : profiles_)
        if (known.get() == profile)
            return known;
    return nullptr;
}

// weak_from_this is empty unless a shared_ptr owns the manager, so the manager has to be created
// as one.
void CProfileManager::Adopt(const std::shared_ptr<CProfile>& profile) {
    if (profile)
        profile->SetManager(weak_from_this());
}

std::shared_ptr<CProfile> CProfileManager::CreateProfile(const std::string& name) {
    // Takes the lowest free index from 1 up: with 1, 2 and 4 in use the new profile gets 3, so
    // gaps are filled again.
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
    // Name, index and list entry are in place before the profile becomes active, so monitors
    // called from SetActiveProfile meet a complete profile.
    profiles_.push_back(profile);
    SetActiveProfile(profile);
    return profile;
}

void CProfileManager::NotifyGameStarted(const std::shared_ptr<CProfile>& profile, std::int32_t contentKind) {
    // Runs over the snapshot and not over monitors_, so a monitor may add or remove monitors from
    // inside its callback.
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

void CProfileManager::SetActiveProfile(const std::shared_ptr<CProfile>& profile) {
    // Done before the equality test, so a profile that is already active still gets its manager
    // reference. Null passes through and clears the active profile.
    Adopt(profile);
    if (profile == activeProfile_)
        return;
    // Assigned before the notifications, so a monitor that asks for the active profile gets the
    // new one.
    activeProfile_ = profile;
    for (const std::shared_ptr<IProfileMonitor>& monitor : MonitorsSnapshot())
        monitor->OnActiveProfileChanged(profile);
}

void CProfileManager::SetProfileFolder(const std::string& folder) {
    profileFolder_ = folder;
    // File names are appended directly, so "saves" becomes "saves/". An empty folder stays empty,
    // which GetProfileFolder takes as not set.
    if (!profileFolder_.empty() && profileFolder_.back() != '/')
        profileFolder_ += '/';
}

namespace {

constexpr const char* kGameFolderProfiles = "profile/";
constexpr const char* kGlobalProfileFile = "GlobalProfile.prf";
// The global file holds a few short keys; anything larger is not one.
constexpr std::size_t kMaxGlobalFileSize = 1u << 20;

// Every '/'-separated piece is a plain folder name: the names come from project data.
bool IsSafeFolderPath(const std::string& path) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        // For the last piece end is npos; substr cuts the oversized length to what is left. "a/b"
        // is checked as "a", then "b".
        if (!IsSafePathComponent(std::string_view(path).substr(start, end - start)))
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

std::string ReadSmallFile(const std::string& path, bool& outOpened) {
    std::string native = ResolveFilePath(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    CStreamReader reader(native);
    outOpened = reader.Open();
    std::string bytes;
    if (!outOpened)
        return bytes;
    char buffer[8192];
    // The size may pass the limit by up to one buffer: full reads reach 1048576 bytes, one more
    // makes 1056768, and LoadProfiles refuses the file by that size.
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
    // strtol leaves end at text when there are no digits, so "abc" gives the fallback, while
    // "12abc" gives 12.
    return end == text ? fallback : static_cast<int>(value);
}

} // namespace

// A folder set explicitly wins, then the game folder, which also serves while there is no project.
// Otherwise company "A" and game folder "B/C" give "program_data:A/B/C/profile/".
std::string CProfileManager::GetProfileFolder() {
    if (!profileFolder_.empty())
        return profileFolder_;
    if (profilesInGameFolder_ || !GetProject())
        return kGameFolderProfiles;
    if (!IsSafePathComponent(companyName_) || !IsSafeFolderPath(gameFolderName_)) {
        VELTO_LOG(LogWarning, "The profile folder \"%s/%s\" is no plain folder name; profiles stay in %s",
                  companyName_.c_str(), gameFolderName_.c_str(), kGameFolderProfiles);
        return kGameFolderProfiles;
    }
    return "program_data:" + companyName_ + "/" + gameFolderName_ + "/profile/";
}

std::string CProfileManager::ProfileFileName(int number, bool backup) {
    char digits[16];
    // Two digits are a minimum: 7 gives "Profile_07.prf" or "Profile_07_bak.prf", and 100 gives
    // "Profile_100.prf".
    std::snprintf(digits, sizeof digits, "%02d", number);
    return std::string("Profile_") + digits + (backup ? "_bak.prf" : ".prf");
}

// The index is the position in profiles_ counted from 0, not the save index.
std::shared_ptr<CProfile> CProfileManager::GetProfile(int index) const {
    if (index < 0 || index >= static_cast<int>(profiles_.size()))
        return nullptr;
    return profiles_[static_cast<std::size_t>(index)];
}

bool CProfileManager::LoadProfiles() {
    const std::string folder = GetProfileFolder();
    bool opened = false;
    const std::string document = ReadSmallFile(folder + kGlobalProfileFile, opened);
    // Refused before parsing, so a document type with its entity definitions does not reach the
    // parser. No setting has changed at this point.
    if (!opened || document.size() > kMaxGlobalFileSize || document.find("<!DOCTYPE") != std::string::npos)
        return false;
    CMemoryStreamReader reader(document.data(), static_cast<std::uint32_t>(document.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&reader);
    if (!root || !root->GetName() || !*root->GetName())
        return false;
    fullscreen_ = ReadNumber(root, "Fullscreen", 1) != 0;
    aspectCorrection_ = ReadNumber(root, "Aspect_correction", 0) != 0;
    firstRun_ = ReadNumber(root, "First_Run", 1) != 0;
    const int activeIndex = ReadNumber(root, "Active_profile_index", 0);
    // At least 10 numbers are probed even when the file says 2 or lacks the key, so profiles
    // behind a gap are found; 350 is cut to 100.
    const int count = std::clamp(ReadNumber(root, "Profiles_count", 0), 10, 100);
    bool madeActive = false;
    for (int number = 1; number <= count; ++number) {
        std::shared_ptr<CProfile> profile = CreateProfileObject(weak_from_this().lock());
        const EProfileLoad result =
            profile->LoadFromFiles(folder + ProfileFileName(number, false), folder + ProfileFileName(number, true));
        if (result == EProfileLoad::Absent)
            continue;
        profiles_.push_back(profile);
        // The stored index counts from 0 and the files from 1, so 0 means Profile_01. The number
        // is compared, not the list position: with file 2 absent, Profile_03 sits at position 1.
        // Corrupted profiles stay listed but are not made active.
        if (!profile->IsCorrupted() && number - 1 == activeIndex) {
            SetActiveProfile(profile);
            madeActive = true;
        }
    }
    // Falls back to the first profile that is not corrupted. If there is none, the active profile
    // stays as it was and the result is still true, which tells only that the global file was
    // read.
    if (!madeActive)
        for (const std::shared_ptr<CProfile>& profile : profiles_)
            if (!profile->IsCorrupted()) {
                SetActiveProfile(profile);
                break;
            }
    return true;
}

void CProfileManager::AddProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    // Null is ignored, and so is a monitor already listed, which would otherwise be called twice
    // for each event.
    if (!monitor || std::find(monitors_.begin(), monitors_.end(), monitor) != monitors_.end())
        return;
    monitors_.push_back(monitor);
}

void CProfileManager::RemoveProfileMonitor(const std::shared_ptr<IProfileMonitor>& monitor) {
    monitors_.erase(std::remove(monitors_.begin(), monitors_.end(), monitor), monitors_.end());
}

void CProfileManager::SetGlobalAchievementFlag(const std::string& name, bool completed) {
    globalAchievements_[name] = completed;
}

bool CProfileManager::GetGlobalAchievementFlag(const std::string& name) {
    // Looked up with find, since operator[] would add an entry for each name asked about. An
    // unknown name counts as not completed.
    const auto found = globalAchievements_.find(name);
    return found != globalAchievements_.end() && found->second;
}

} // namespace Velto
