/*
 * Holds one player's profile in memory, turns it into a small XML document with a hash, and reads
 * it back. Writing runs from BuildDocument through WriteVerified, first for the main file and then
 * for the backup. Loading ends in LoadFromStreams, which tries the main document, then the backup,
 * and finally resets the counters of a content whose save packages cannot be read. The key table
 * is shared by both directions, and ComputeHash decides whether a document counts as intact. The
 * manager is held weakly, so code that needs it locks it first and copes with its absence.
 */
#include "game/profiles/profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "core/utf8.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "io/file_path.h"
#include "io/file_stream_reader.h"
#include "io/locale_system.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/package_checksum.h"
#include "io/package_file.h"
#include "io/stream_reader.h"
#include "io/xml_node_ex.h"
#include "platform/win32/safe_file_write.h"
#include "platform/win32/win32_files.h"
#include "reflection/field_property.h"
#include "reflection/rtti_class.h"

namespace Velto {
namespace {

// Profile files live in a folder the player can write: anything larger is not ours.
constexpr std::size_t kMaxProfileFileSize = 1u << 20;

// The position is the contract here: BuildDocument fills its texts in this order and ReadValues
// picks them by index, so 6 is the save index and 21 the hash. Renaming a key makes the value in
// files already written read as missing. For "CE_Contetnt_Enabled" that would also break the hash
// of a file that stored 1, since the flag would fall back to false.
const char* const kKeys[] = {
    "Player_name",       "Sound_volume",     "Music_volume",   "Voiceovers_volume",   "Custom_cursor",
    "Difficulty",        "Save_data_index",  "Corrupted",      "Progress_SE",         "Progress_CE",
    "GameStarted_SE",    "GameStarted_CE",   "PlayedTime_SE",  "PlayedTime_CE",       "Tutorial_enabled",
    "Left_handed_mode",  "Extras_Enabled",   "CE_Contetnt_Enabled", "CE_Content_Notify_Shown",
    "Voiceovers_Enabled", "LastObjectives",  "Hash",
};

std::string IntText(std::int32_t value) { return std::to_string(value); }
std::string BoolText(bool value) { return value ? "1" : "0"; }

// The shortest text that reads back as the same float, in the C locale whatever the
// process locale is; it matches "%g" for every volume a slider gives.
std::string FloatText(float value) {
    // to_chars would write "inf" or "nan" here, which ParseFloat turns into 0 anyway.
    if (!std::isfinite(value))
        return "0";
    char buffer[64];
    // to_chars adds no terminating zero, so the string is built from the returned end pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Spelled out rather than left to isspace, which depends on the process locale and is undefined
// for negative char values such as UTF-8 bytes.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Leading blanks, an optional sign and the digits after it; 0 without digits. Values past the
// 32-bit range stop at its ends.
std::int32_t ParseInt(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is applied after each digit, so the next multiplication by ten stays far inside
        // 64 bits however long the digit run is. It lies beyond both 32-bit ends, so the final
        // clamp still sees an overflow: "99999999999" becomes 2147483647 and "-99999999999"
        // becomes -2147483648, while "12abc" simply gives 12.
        if (value > std::int64_t{1} << 32)
            value = std::int64_t{1} << 32;
    }
    if (negative)
        value = -value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

float ParseFloat(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // from_chars takes a leading minus but no leading plus and skips no blanks, so both are dealt
    // with before the call.
    if (i < text.size() && text[i] == '+')
        ++i;
    float value = 0.0f;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // Text without a number, a value out of float range, "inf" and "nan" all end as 0. Trailing
    // characters after a valid number are ignored, as in ParseInt.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0f;
    return value;
}

// The engine's XML layer keeps texts as they stand, so the profile escapes what XML reserves
// when writing and resolves references when reading.
std::string EscapeText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // A conforming XML reader turns a raw carriage return into a line feed, so it is written
        // as a numeric reference to survive the round trip.
        case '\r': out += "&#13;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Expects a code point already checked by UnescapeText: not 0, not a surrogate, at most 0x10FFFF.
// For example 0x20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Named and numeric references; anything that is not a well-formed reference stays as it is.
std::string UnescapeText(const char* text) {
    std::string out;
    if (!text)
        return out;
    const std::string in = text;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '&') {
            out += in[i++];
            continue;
        }
        const std::size_t end = in.find(';', i + 1);
        // Bounds how far apart an ampersand and its semicolon may be, so a stray ampersand in
        // ordinary text is not paired with a distant semicolon. The longest accepted name has 11
        // characters, enough for "#x10FFFF".
        if (end == std::string::npos || end - i > 12) {
            out += in[i++];
            continue;
        }
        const std::string name = in.substr(i + 1, end - i - 1);
        bool known = true;
        if (name == "amp") out += '&';
        else if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const char* first = name.data() + (hex ? 2 : 1);
            const char* last = name.data() + name.size();
            std::uint32_t code = 0;
            const auto result = std::from_chars(first, last, code, hex ? 16 : 10);
            // The digits must fill the whole name, so "&#12x;" is rejected, as is "&#x;" with no
            // digits at all. Zero, surrogates and values past the Unicode range are refused as
            // well, since AppendUtf8 does not check for them.
            known = first != last && result.ec == std::errc() && result.ptr == last && code != 0 &&
                    code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
            if (known)
                AppendUtf8(code, out);
        } else {
            known = false;
        }
        if (!known) {
            // Only the ampersand is copied and scanning resumes right behind it, so a real
            // reference inside the rejected stretch is still found: "&&amp;" first fails on the
            // name "&amp", then yields "&&".
            out += in[i++];
            continue;
        }
        i = end + 1;
    }
    return out;
}

std::string Trim(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

std::string NativeFilePath(const std::string& path) {
    // Forward slashes are used throughout after resolving, whichever kind the resolver returns.
    std::string native = ResolveFilePath(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// Reads at most one byte past the limit, so an oversized file is seen without reading it all.
bool ReadAtMost(IStreamReader& stream, std::size_t limit, std::string& out) {
    out.clear();
    char buffer[8192];
    // The test is "<=" so that a document of exactly the limit gets one more read, which has to
    // return 0 for it to be accepted. With full 8192-byte reads, 1048576 bytes are in after 128
    // rounds and the 129th decides.
    while (out.size() <= limit) {
        const std::uint32_t count = stream.Read(buffer, sizeof buffer);
        if (count == 0)
            break;
        out.append(buffer, count);
    }
    return out.size() <= limit;
}

std::shared_ptr<CProfileManager> EngineProfileManager() {
    IKyve* core = GetEngineCore();
    return core ? core->GetProfileManager() : nullptr;
}

std::shared_ptr<IEventReporter> EventReporter() {
    IKyve* core = GetEngineCore();
    return core ? core->GetEventReporter() : nullptr;
}

std::string CorruptedDataText() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    std::string text;
    if (locale)
        locale->GetText("CORRUPTED_DATA", text);
    return text;
}

// A missing property, one that cannot be read as a bool and one that is false all give false, so
// callers need no separate check.
bool ReadBoolProperty(const CRttiClass& object, const char* name) {
    bool value = false;
    const std::shared_ptr<IProperty> property = object.FindProperty(name, std::string());
    return property && property->GetBool(value) && value;
}

std::string ReadTextProperty(const CRttiClass& object, const char* name) {
    std::string value;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, std::string()))
        property->GetString(value);
    return value;
}

// Writes the bytes to path through a temporary file that must read back as the same bytes and
// as a profile document with a matching hash before it replaces the file under that name.
bool WriteVerified(const std::string& path, const std::string& bytes) {
    TemporaryFileWriter writer;
    if (!writer.Open(NativeFilePath(path).c_str()) || !writer.Write(bytes.data(), bytes.size()))
        return false;
    std::string back;
    // Comparing the bytes catches a bad write; the parse below catches a document that was written
    // faithfully but would not load again. Both come before Commit, so a failure leaves the file
    // under the final name as it was.
    if (!writer.ReadBack(back) || back != bytes)
        return false;
    // A separate object takes the values, because ReadValues assigns fields as it goes and must
    // not touch the profile being saved.
    CProfile scratch;
    if (!scratch.ReadValues(back))
        return false;
    return writer.Commit();
}

} // namespace

CProfile::CProfile(std::string name, std::int32_t saveIndex, const std::shared_ptr<CProfileManager>& manager)
    : name_(std::move(name)), saveIndex_(saveIndex), manager_(manager) {
    const std::shared_ptr<CProject> project = manager ? manager->GetProject() : nullptr;
    if (project) {
        soundVolume_ = musicVolume_ = voiceoversVolume_ = project->GetDefaultSoundVolume();
    }
}

// Makes a profile with no name and save index -1, which means no save files. The weak self pointer
// is set after make_shared because no shared pointer to the object exists yet while its
// constructor runs.
std::shared_ptr<CProfile> CreateProfileObject(const std::shared_ptr<CProfileManager>& manager) {
    const std::shared_ptr<CProfileManager> owner = manager ? manager : EngineProfileManager();
    auto profile = std::make_shared<CProfile>(std::string(), -1, owner);
    profile->SetSelf(profile);
    return profile;
}

// Monitors take a shared pointer, but the methods that notify them only have "this". Profiles from
// CreateProfileObject find themselves through self_; for others the manager looks the address up
// in its own list. The result is empty if neither knows the profile.
std::shared_ptr<CProfile> CProfile::SelfForMonitors() const {
    if (std::shared_ptr<CProfile> self = self_.lock())
        return self;
    const std::shared_ptr<CProfileManager> manager = manager_.lock();
    return manager ? manager->FindProfile(this) : nullptr;
}

// Falls back to the engine's manager when the profile's own is gone, and to an empty folder when
// there is none either.
std::string CProfile::ProfileFolder() const {
    std::shared_ptr<CProfileManager> manager = manager_.lock();
    if (!manager)
        manager = EngineProfileManager();
    return manager ? manager->GetProfileFolder() : std::string();
}

void CProfile::SetDifficulty(std::int32_t difficulty) {
    if (difficulty == difficulty_)
        return;
    // Stored before anyone is told, so a monitor that asks the profile during the call gets the
    // new value. Setting the same difficulty again tells nobody.
    difficulty_ = difficulty;
    if (const std::shared_ptr<CProfileManager> manager = manager_.lock())
        manager->NotifyDifficultyChanged(SelfForMonitors(), difficulty);
    if (const std::shared_ptr<IEventReporter> reporter = EventReporter())
        reporter->ReportDifficultyChanged(difficulty);
}

void CProfile::SetVoiceoversEnabled(bool on) {
    if (on != voiceoversEnabled_) {
        if (const std::shared_ptr<IEventReporter> reporter = EventReporter())
            reporter->ReportVoiceOversEnabledChanged(on);
    }
    voiceoversEnabled_ = on;
}

void CProfile::SetLeftHandedMode(bool on) {
    if (on != leftHandedMode_) {
        if (const std::shared_ptr<IEventReporter> reporter = EventReporter())
            reporter->ReportLeftHandedModeChanged(on);
    }
    leftHandedMode_ = on;
}

// Index 7 gives "Save_07", "SaveCE_07" and "SaveExtras_07" for contents 0, 1 and 2; index 123
// gives "Save_123", since two digits are a minimum. A negative index gives an empty name.
std::string CProfile::GetSaveName(std::int32_t content) const {
    if (saveIndex_ < 0)
        return std::string();
    const char* prefix = content == 1 ? "SaveCE_" : content == 2 ? "SaveExtras_" : "Save_";
    char index[16];
    std::snprintf(index, sizeof index, "%02d", static_cast<int>(saveIndex_));
    return prefix + std::string(index);
}

// With a negative save index this is just "_bak", so callers that touch files check the index
// first.
std::string CProfile::GetSaveBackupName(std::int32_t content) const { return GetSaveName(content) + "_bak"; }

std::int32_t CProfile::GetProgress(std::int32_t content) const {
    return HasCounters(content) ? progress_[content] : 0;
}

// Returns the new count, or 0 with nothing changed for a content without counters.
std::int32_t CProfile::IncrementProgress(std::int32_t content) {
    return HasCounters(content) ? ++progress_[content] : 0;
}

// The flag changes before the monitors hear of it, and they hear only of a real change: a second
// call for a started game returns at once. ClearGameStarted is the mirror image.
void CProfile::SetGameStarted(std::int32_t content) {
    if (!HasCounters(content) || gameStarted_[content])
        return;
    gameStarted_[content] = true;
    if (const std::shared_ptr<CProfileManager> manager = manager_.lock())
        manager->NotifyGameStarted(SelfForMonitors(), content);
}

void CProfile::ClearGameStarted(std::int32_t content) {
    if (!HasCounters(content) || !gameStarted_[content])
        return;
    gameStarted_[content] = false;
    if (const std::shared_ptr<CProfileManager> manager = manager_.lock())
        manager->NotifyGameStartedCleared(SelfForMonitors(), content);
}

bool CProfile::IsGameStarted(std::int32_t content) const { return HasCounters(content) && gameStarted_[content]; }

std::int32_t CProfile::GetPlayedTime(std::int32_t content) const {
    return HasCounters(content) ? playedTime_[content] : 0;
}

void CProfile::SetPlayedTime(std::int32_t content, std::int32_t time) {
    if (HasCounters(content))
        playedTime_[content] = time;
}

void CProfile::AddLastObjective(const std::shared_ptr<CRttiClass>& objective) {
    if (!objective || !ReadBoolProperty(*objective, "Use in live tile"))
        return;
    const std::string key = ReadTextProperty(*objective, "Description");
    // The list's text form separates entries by '|' and a key from its graphic by ':'.
    if (key.find_first_of("|:") != std::string::npos)
        return;
    // An entry reads "OBJ_1:graphic". RemoveLastObjective takes everything before the first colon
    // as the key, which works because keys containing a colon were turned away above.
    lastObjectives_.push_back(key + ":" + ReadTextProperty(*objective, "Associated live tile graphic"));
}

void CProfile::RemoveLastObjective(const std::shared_ptr<CRttiClass>& objective) {
    if (!objective || !ReadBoolProperty(*objective, "Use in live tile"))
        return;
    const std::string key = ReadTextProperty(*objective, "Description");
    // The whole key: completing "OBJ_1" must leave "OBJ_10:...".
    const auto found = std::find_if(lastObjectives_.begin(), lastObjectives_.end(), [&](const std::string& entry) {
        return entry.substr(0, entry.find(':')) == key;
    });
    // Only the first match goes, so an objective added twice needs two removals.
    if (found != lastObjectives_.end())
        lastObjectives_.erase(found);
}

// The order and width of the fields are part of the file format: any change makes the stored hash
// of existing files mismatch. Bools widen to 0 or 1. Volumes, difficulty, objectives and the
// remaining settings are left out, so a different value there does not make a document count as
// damaged.
std::int32_t CProfile::ComputeHash() const {
    SPackageChecksum checksum;
    InitPackageChecksum(checksum, 0);
    UpdatePackageChecksumString(checksum, name_);
    const std::int32_t fields[] = {saveIndex_,     corrupted_,     progress_[0],     progress_[1],
                                   gameStarted_[0], gameStarted_[1], playedTime_[0], playedTime_[1],
                                   ceContentEnabled_, extrasEnabled_};
    for (std::int32_t field : fields)
        UpdatePackageChecksumU32(checksum, static_cast<std::uint32_t>(field));
    return static_cast<std::int32_t>(GetPackageChecksum(checksum));
}

std::string CProfile::BuildDocument() const {
    // Every entry is followed by a bar, the last one too; the reader drops the empty piece this
    // leaves at the end.
    std::string objectives;
    for (const std::string& entry : lastObjectives_)
        objectives += entry + "|";
    const std::string texts[] = {
        EscapeText(name_),           FloatText(soundVolume_),       FloatText(musicVolume_),
        FloatText(voiceoversVolume_), BoolText(customCursor_),      IntText(difficulty_),
        IntText(saveIndex_),         BoolText(corrupted_),          IntText(progress_[0]),
        IntText(progress_[1]),       BoolText(gameStarted_[0]),     BoolText(gameStarted_[1]),
        IntText(playedTime_[0]),     IntText(playedTime_[1]),       BoolText(tutorialEnabled_),
        BoolText(leftHandedMode_),   BoolText(extrasEnabled_),      BoolText(ceContentEnabled_),
        BoolText(ceContentNotifyShown_), BoolText(voiceoversEnabled_), EscapeText(objectives),
        IntText(ComputeHash()),
    };
    // Catches a key added without its text or the reverse, but not two entries swapped, so the
    // order still has to be checked by eye.
    static_assert(std::size(texts) == std::size(kKeys));
    const std::shared_ptr<IXMLNode> root = CreateXMLNode();
    root->SetName("root");
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const std::shared_ptr<IXMLNode> child = root->CreateChild();
        child->SetName(kKeys[i]);
        child->SetText(texts[i]);
    }
    std::vector<std::uint8_t> bytes;
    {
        CMemoryStreamWriter writer(bytes);
        root->WriteXML(&writer);
    }
    return std::string(bytes.begin(), bytes.end());
}

bool CProfile::ReadValues(IStreamReader* stream) {
    std::string document;
    if (!stream || !ReadAtMost(*stream, kMaxProfileFileSize, document))
        return false;
    return ReadValues(document);
}

bool CProfile::ReadValues(const std::string& document) {
    // Nothing in a profile needs a document type, and a reader that meets one must not
    // go looking for what it names.
    if (document.size() > kMaxProfileFileSize || document.find("<!DOCTYPE") != std::string::npos)
        return false;
    // The size check above keeps the length within 1 MiB, so the narrowing cast loses nothing.
    CMemoryStreamReader reader(document.data(), static_cast<std::uint32_t>(document.size()));
    const std::shared_ptr<IXMLNode> root = LoadXML(&reader);
    if (!root || !root->GetName() || !*root->GetName())
        return false;
    std::string texts[std::size(kKeys)];
    // Presence is kept apart from the text, since a missing element takes its default while one
    // that is present but empty or unreadable parses as 0. A missing "Save_data_index" thus gives
    // -1, meaning no saves, whereas an empty one gives index 0.
    bool present[std::size(kKeys)] = {};
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        if (const std::shared_ptr<IXMLNode> child = root->FindChild(kKeys[i])) {
            present[i] = true;
            texts[i] = UnescapeText(child->GetText());
        }
    }
    const float defaultVolume = [this] {
        const std::shared_ptr<CProfileManager> manager = manager_.lock();
        const std::shared_ptr<CProject> project = manager ? manager->GetProject() : nullptr;
        return project ? project->GetDefaultSoundVolume() : 1.0f;
    }();
    auto number = [&](int key, std::int32_t fallback) { return present[key] ? ParseInt(texts[key]) : fallback; };
    auto flag = [&](int key, bool fallback) { return present[key] ? ParseInt(texts[key]) != 0 : fallback; };
    auto volume = [&](int key) { return present[key] ? ParseFloat(texts[key]) : defaultVolume; };

    // From here on the object is being changed. The earlier returns leave it as it was, but a
    // false result from the hash at the end comes after the fields have been assigned.
    name_ = texts[0];
    // A nameless profile still gets something to show. The hash below is then taken over this
    // replacement text, not over the empty name.
    if (name_.empty())
        name_ = CorruptedDataText();
    soundVolume_ = volume(1);
    musicVolume_ = volume(2);
    voiceoversVolume_ = volume(3);
    customCursor_ = flag(4, true);
    difficulty_ = number(5, 0);
    saveIndex_ = number(6, -1);
    // A document that lacks this element counts as corrupted, unlike the other flags in the hash,
    // which default to false.
    corrupted_ = flag(7, true);
    progress_[0] = number(8, 0);
    progress_[1] = number(9, 0);
    gameStarted_[0] = flag(10, false);
    gameStarted_[1] = flag(11, false);
    playedTime_[0] = number(12, 0);
    playedTime_[1] = number(13, 0);
    tutorialEnabled_ = flag(14, true);
    leftHandedMode_ = flag(15, false);
    extrasEnabled_ = flag(16, false);
    ceContentEnabled_ = flag(17, false);
    ceContentNotifyShown_ = flag(18, false);
    voiceoversEnabled_ = flag(19, true);
    const std::string& objectives = texts[20];
    // With "A:x| |B:y|" the pieces are "A:x", a blank that trims to nothing, and "B:y"; the last
    // round starts at the end of the text and finds an empty piece. Setting bar to the text size
    // when no bar is left makes the next start pass the end, which stops the loop.
    for (std::size_t start = 0; start <= objectives.size();) {
        std::size_t bar = objectives.find('|', start);
        if (bar == std::string::npos)
            bar = objectives.size();
        const std::string piece = Trim(objectives.substr(start, bar - start));
        if (!piece.empty())
            lastObjectives_.push_back(piece);
        start = bar + 1;
    }
    // Must come last, as the hash is computed from the fields just assigned, defaults included. A
    // missing hash reads as 0 and normally fails.
    return number(21, 0) == ComputeHash();
}

EProfileLoad CProfile::LoadFromFiles(const std::string& path, const std::string& backupPath) {
    CStreamReader main(NativeFilePath(path));
    CStreamReader backup(NativeFilePath(backupPath));
    // An empty path counts as no file and is not opened. Streams that did not open are passed on
    // as null, which is how LoadFromStreams tells an absent file from a damaged one.
    const bool mainOpen = !path.empty() && main.Open();
    const bool backupOpen = !backupPath.empty() && backup.Open();
    return LoadFromStreams(mainOpen ? &main : nullptr, backupOpen ? &backup : nullptr);
}

EProfileLoad CProfile::LoadFromStreams(IStreamReader* main, IStreamReader* backup) {
    EProfileLoad result = EProfileLoad::Loaded;
    if (main) {
        // The backup is consulted when the main document is absent or fails its check. If both
        // fail, the profile keeps whatever values were assigned last and is marked corrupted.
        if (!ReadValues(main)) {
            if (backup && ReadValues(backup))
                result = EProfileLoad::LoadedFromBackup;
            else
                corrupted_ = true;
        }
    } else if (backup) {
        if (ReadValues(backup))
            result = EProfileLoad::LoadedFromBackup;
        else
            corrupted_ = true;
    } else {
        return EProfileLoad::Absent;
    }
    // A content whose saves are all damaged costs the player that game only: the profile stays
    // choosable, the content starts afresh, and the files stay for whoever can mend them
    // until a new save replaces them.
    for (std::int32_t content = 0; content <= 2; ++content) {
        // Runs after the document is read because the save names depend on the save index it
        // supplied.
        if (!IsSaveDamaged(content))
            continue;
        VELTO_LOG(LogWarning, "The saves %s of profile %s are damaged; that game starts afresh",
                  Quoted(GetSaveName(content)).c_str(), Quoted(name_).c_str());
        // Content 2 has save files but no counters stored in the profile, so for it the log line
        // is all that happens.
        if (HasCounters(content)) {
            gameStarted_[content] = false;
            progress_[content] = 0;
            playedTime_[content] = 0;
        }
    }
    // The flag can also come from a document whose hash matches, so it outranks a successful load,
    // from the backup included.
    return corrupted_ ? EProfileLoad::Corrupted : result;
}

// Damaged means that at least one of the two packages exists and none of those present can be
// read. A bad main save with a readable backup is therefore not damaged, and neither is a content
// that was never saved.
bool CProfile::IsSaveDamaged(std::int32_t content) const {
    if (saveIndex_ < 0)
        return false;
    const std::string folder = ProfileFolder();
    bool anyExists = false;
    for (const std::string& name : {GetSaveName(content), GetSaveBackupName(content)}) {
        if (!PackageFileExists(folder + name))
            continue;
        anyExists = true;
        SPackageFileContents contents;
        if (ReadPackageFileContents(folder + name, contents))
            return false;
    }
    return anyExists;
}

bool CProfile::CheckSaveFiles() const {
    for (std::int32_t content = 0; content <= 2; ++content)
        if (IsSaveDamaged(content))
            return true;
    return false;
}

void CProfile::DeleteSaveFiles(const std::string& folder) const {
    // Without a save index the names would be "", "_bak" and the like: nobody's saves.
    if (saveIndex_ < 0)
        return;
    for (std::int32_t content = 0; content <= 2; ++content)
        DeletePackageFile(JoinPath(folder, GetSaveName(content)));
    for (std::int32_t content = 0; content <= 2; ++content)
        DeletePackageFile(JoinPath(folder, GetSaveBackupName(content)));
}

bool CProfile::WriteValues(const std::string& fileName, const std::string& backupFileName,
                           const std::string& folder) {
    const std::string bytes = BuildDocument();
    CreateDirectoryTree(Utf8ToWide(NativeFilePath(folder)));
    // The main file goes first and a failure stops here, so the old backup is not touched and can
    // still be loaded.
    if (!WriteVerified(JoinPath(folder, fileName), bytes))
        return false;
    std::shared_ptr<CProfileManager> manager = manager_.lock();
    if (!manager)
        manager = EngineProfileManager();
    const std::string backupPath = JoinPath(folder, backupFileName);
    // With backups off, an older backup is removed, since LoadFromStreams would otherwise fall
    // back to its outdated values if the main file were ever damaged. Having no manager at all
    // counts as backups on.
    if (manager && !manager->AreBackupsEnabled()) {
        DeleteFileW(Utf8ToWide(NativeFilePath(backupPath)).c_str());
        return true;
    }
    // False here means the backup was not written, although the main file has already been
    // replaced with the new values.
    return WriteVerified(backupPath, bytes);
}

} // namespace Velto
