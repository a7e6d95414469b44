/*
 * Turns play requests into running copies and drives them frame by frame. A request finds or loads
 * a definition, clones it and passes the clone to StartCopy, which loads it if asked, gives it the
 * current volumes, plays it and lists it in playing_. Update then advances the listed copies and
 * drops those that have finished, so a faded sound stays listed until its fade is over. Volume,
 * pause and hold changes go straight to the listed copies. Scripts and plain audio files share one
 * definition map, keyed by name.
 */
#include "audio/sound/sound_manager.h"

#include "audio/sound/sound_log.h"
#include "audio/sound/sound_tree.h"
#include "core/device_type_info_interface.h"
#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/sound_hook.h"
#include "io/file_system.h"
#include "io/memory_stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Velto {

namespace {

bool IsSoundScriptName(const std::string& name) {
    constexpr const char* kExtension = ".snd";
    // Guards the index arithmetic below. "Hit.SND" and even ".snd" alone count as scripts; only
    // ASCII letters are folded.
    if (name.size() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = name[name.size() - 4 + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

// The definition itself and at most nine copies.
constexpr std::int32_t kMaxSharers = 10;

// The one owning pointer of the process-wide manager; CreateInstance fills it and DestroyInstance
// empties it.
std::shared_ptr<CSoundManager>& Instance() {
    static std::shared_ptr<CSoundManager> instance;
    return instance;
}

// Hierarchy objects play their sounds through the process-wide manager.
class ManagerSoundHook final : public ISoundHook {
public:
    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        // Holding a strong pointer keeps the manager alive for the whole call, even if the
        // process-wide pointer is reset meanwhile.
        const std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance();
        if (!manager)
            return {};
        return manager->PlaySound(name);
    }
};

ManagerSoundHook& Hook() {
    static ManagerSoundHook hook;
    return hook;
}

// The reader always answers a node; one that never got a name read no document.
bool IsDocument(const std::shared_ptr<IXMLNode>& root) {
    return root && root->GetName() && root->GetName()[0] != '\0';
}

float Clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

bool EndsWithWav(const std::string& name) {
    // Unlike the script test, a bare ".wav" with no name before the dot does not match.
    if (name.size() <= 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return tail == ".wav";
}

} // namespace

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() {
    // Copies and definitions go while the log stream is still set. The stream is cleared only if
    // this manager's own is still alive; an expired one already logs nothing.
    playing_.clear();
    definitions_.clear();
    if (!logStream_.expired() || ownedLogStream_)
        SetSoundLogStream({});
}

void CSoundManager::CreateInstance() {
    if (Instance())
        return;
    Instance() = std::make_shared<CSoundManager>();
    SetSoundHook(&Hook());
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance() { return Instance(); }

void CSoundManager::DestroyInstance() {
    // A hook that someone else installed later is left in place. Resetting the pointer destroys
    // the manager only when no caller still holds it.
    if (GetSoundHook() == &Hook())
        SetSoundHook(nullptr);
    Instance().reset();
}

void CSoundManager::UpdateInstance(float seconds) {
    if (const std::shared_ptr<CSoundManager> manager = Instance())
        manager->Update(seconds);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlayCopyOf(const std::shared_ptr<CSoundInstance>& sound) {
    if (!sound)
        return nullptr;
    // The clone shares sounds with the tree it came from, hence no load in StartCopy.
    return StartCopy(sound->CloneInstance(true), false);
}

std::shared_ptr<CSoundInstance> PlaySoundByName(ISoundManager& manager, const std::string& name) {
    if (name.empty())
        return nullptr;
    return IsSoundScriptName(name) ? manager.PlaySound(name) : manager.PlaySoundFile(name);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlaySound(const std::string& name) { return PlaySoundEx(name, true); }

std::shared_ptr<CSoundInstance> CSoundManager::PlaySoundScript(const std::string& script) {
    auto stream = std::make_shared<CMemoryStreamReader>(script.data(), static_cast<std::uint32_t>(script.size()),
                                                        "Sound");
    // All sounds played from text carry this same name, so StopSound with "CustomGivenSound" ends
    // every one of them. The definition map is not touched.
    return StartCopy(LoadSoundFromStream(stream, true, "CustomGivenSound"), true);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlaySoundFile(const std::string& name) {
    return PlayNamed(name, true, false);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlaySoundEx(const std::string& name, bool) {
    return PlayNamed(name, false, false);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlayVoice(const std::string& name, bool) {
    return PlayNamed(name, false, true);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlayNamed(const std::string& name, bool fromFile, bool voice) {
    if (name.empty())
        return nullptr;
    // Disabling only blocks the load: a definition already in the map can still be played.
    // Whichever kind was loaded first under a name is what later plays of that name get, from a
    // script or a file.
    std::shared_ptr<CSoundInstance> definition = FindSound(name);
    if (!disabled_ && !definition)
        definition = fromFile ? GetOrLoadSoundFile(name, true) : GetOrLoadSound(name, true);
    if (!definition)
        return nullptr;
    std::shared_ptr<CSoundInstance> copy = definition->CloneInstance(false);
    // Must come before StartCopy, which picks the voice or sound volume by this flag.
    if (voice)
        copy->SetVoice(true);
    return StartCopy(copy, true);
}

std::shared_ptr<CSoundInstance> CSoundManager::StartCopy(const std::shared_ptr<CSoundInstance>& copy, bool load) {
    if (!copy)
        return nullptr;
    // The count includes the definition, so with nine copies alive the tenth is refused: its count
    // is 11. The refused copy was never played or listed.
    if (copy->GetCopyCount() > kMaxSharers)
        return nullptr;
    // Only the low 16 bits of the counter fit the index, so indices repeat after 65536 started
    // copies.
    copy->SetIndex(static_cast<std::int16_t>(playCounter_ & 0xFFFF));
    ++playCounter_;
    if (load)
        copy->Load();
    // Volumes are set before Play so that the copy starts at the current levels and not at its
    // defaults. Ambient level applies to voices as well.
    copy->SetCategoryVolume(copy->IsVoice() ? voiceVolume_ : soundVolume_);
    copy->SetMasterLevel(ambientLevel_);
    copy->Play();
    // Whether Play succeeded is not checked here; the next unpaused Update removes a copy that is
    // not playing.
    playing_.push_back(copy);
    return copy;
}

void CSoundManager::StopSound(const std::string& name, bool fade) {
    for (std::size_t i = 0; i < playing_.size();) {
        const std::shared_ptr<CSoundInstance> copy = playing_[i];
        if (copy->GetName() != name) {
            ++i;
            continue;
        }
        // A fading copy has to stay listed, because Update is what moves its fade forward and
        // later removes it. A hard stop erases at once, and i then already points at the next
        // copy.
        if (fade) {
            copy->ForceEnd();
            ++i;
        } else {
            copy->Stop();
            playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void CSoundManager::StopAllSounds() {
    // Works on a snapshot, so a change to playing_ during Stop cannot break the loop; the snapshot
    // also keeps the copies alive.
    const std::vector<std::shared_ptr<CSoundInstance>> copies = playing_;
    for (const auto& copy : copies)
        copy->Stop();
    playing_.clear();
}

void CSoundManager::SetActive(bool active) {
    const bool paused = !active;
    // Repeated calls with the same state do nothing, so the copies get SetPaused only on a real
    // change.
    if (paused == paused_)
        return;
    paused_ = paused;
    for (const auto& copy : playing_)
        copy->SetPaused(paused_);
}

void CSoundManager::ReloadAllSounds() {
    // The names are copied first because ReloadSound may write to the map while the loop runs.
    std::vector<std::string> names;
    for (const auto& entry : definitions_)
        names.push_back(entry.first);
    for (const std::string& name : names)
        ReloadSound(name);
}

void CSoundManager::DrawDebugList() {
    IKyve* core = GetEngineCore();
    if (!HasDebugFlags(1) || core == nullptr)
        return;
    const std::shared_ptr<IGfxRenderer> renderer = core->GetRenderer();
    if (!renderer)
        return;
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Two passes, first the running copies, then the held ones. A heading is added with the first
    // match, so an empty group shows none.
    for (const bool held : {false, true}) {
        bool first = true;
        for (const auto& copy : playing_) {
            if (copy->IsHeld() != held)
                continue;
            if (first)
                renderer->AddDebugText(held ? "PAUSED SOUNDS:" : "PLAYING SOUNDS:", blue);
            first = false;
            renderer->AddDebugText(copy->GetName(), blue);
        }
    }
}

void CSoundManager::Update(float seconds) {
    // Drawn before the pause check, so the list stays visible while everything is paused. Pausing
    // also freezes the ambient ramp and the removal of finished copies.
    DrawDebugList();
    if (paused_)
        return;
    if (ambientRate_ != 0.0f) {
        const float step = ambientRate_ * seconds;
        // A step longer than the distance left lands on the target and ends the ramp. With level
        // 0.25, target 0.2 and rate -0.2, a 0.5 second frame would step -0.1, past the 0.05 left,
        // so the level becomes exactly 0.2.
        if (std::fabs(step) > std::fabs(ambientTarget_ - ambientLevel_)) {
            ambientLevel_ = ambientTarget_;
            ambientRate_ = 0.0f;
        } else {
            ambientLevel_ += step;
        }
        ApplyAmbientLevel(ambientLevel_);
    }
    for (std::size_t i = 0; i < playing_.size();) {
        // The loop goes by index and holds its own pointer, since updating a copy may change the
        // list. Before erasing, it checks that the slot still holds this same copy.
        const std::shared_ptr<CSoundInstance> copy = playing_[i];
        copy->Update(seconds);
        if (copy->IsPlaying()) {
            ++i;
            continue;
        }
        if (i < playing_.size() && playing_[i] == copy)
            playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CSoundManager::SetSoundVolume(float volume) {
    // Kept for later copies too, as StartCopy reads it. Voices are skipped here; they follow
    // SetVoiceVolume.
    soundVolume_ = Clamp01(volume);
    for (const auto& copy : playing_)
        if (!copy->IsVoice())
            copy->SetCategoryVolume(soundVolume_);
}

void CSoundManager::SetVoiceVolume(float volume) {
    voiceVolume_ = Clamp01(volume);
    for (const auto& copy : playing_)
        if (copy->IsVoice())
            copy->SetCategoryVolume(voiceVolume_);
}

void CSoundManager::SetAmbientLevel(float level, float seconds) {
    level = Clamp01(level);
    // Going from 1.0 to 0.2 in 4 seconds gives a rate of -0.2 per second, which Update applies.
    // With zero seconds, or when already at the level, the change is immediate and any running
    // ramp is cancelled.
    if (seconds != 0.0f && ambientLevel_ != level) {
        ambientRate_ = (level - ambientLevel_) / seconds;
        ambientTarget_ = level;
        return;
    }
    ambientRate_ = 0.0f;
    ambientTarget_ = level;
    ApplyAmbientLevel(level);
}

void CSoundManager::ApplyAmbientLevel(float level) {
    ambientLevel_ = Clamp01(level);
    for (const auto& copy : playing_)
        copy->SetMasterLevel(ambientLevel_);
}

// Reads and builds the whole sound, then discards it; no definition is kept.
bool CSoundManager::CanLoadSoundScript(const std::string& name) { return LoadSoundScript(name, true, true) != nullptr; }

void CSoundManager::SetLogStream(const std::shared_ptr<IStreamWriter>& stream) {
    logStream_ = stream;
    // A file opened by "teststream" is closed off here once another stream, or none, replaces it,
    // unless someone else holds it.
    if (ownedLogStream_ != stream)
        ownedLogStream_.reset();
    SetSoundLogStream(logStream_);
}

bool CSoundManager::CollectSoundFiles(const std::string& name, std::vector<std::string>& list) {
    std::shared_ptr<CSoundInstance> definition = FindSound(name);
    // Loaded just for this query and not added to the definitions. A sound that cannot be loaded
    // adds nothing, and the answer is still true.
    if (!definition)
        definition = LoadSoundScript(name, true, true);
    if (!definition)
        return true;
    // Marks where this sound's names begin, so that entries the caller already had are not
    // renamed. On the chosen platforms "Hit.WAV" becomes "Hit.caf".
    const std::size_t first = list.size();
    definition->CollectFileNames(list);
    IKyve* core = GetEngineCore();
    bool caf = false;
    if (core) {
        const std::shared_ptr<IDeviceTypeInfo> device = core->GetDeviceTypeInfo();
        const std::string deviceName = device && device->GetName() ? device->GetName() : "";
        caf = core->GetPlatformIndex() == 2 || deviceName == "kindle_fire" || deviceName == "metro";
    }
    if (caf)
        for (std::size_t i = first; i < list.size(); ++i)
            if (EndsWithWav(list[i]))
                list[i].replace(list[i].size() - 4, 4, ".caf");
    return true;
}

void CSoundManager::Disable() {
    StopAllSounds();
    disabled_ = true;
}

std::shared_ptr<CSoundInstance> CSoundManager::ReloadSound(const std::string& name) {
    const auto found = definitions_.find(name);
    // An entry emptied by ForgetSound has a key but no sound, so it is loaded like a new name.
    if (found == definitions_.end() || !found->second)
        return GetOrLoadSound(name, true);
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    const std::shared_ptr<IStreamReader> stream = files ? files->OpenForRead(name) : nullptr;
    const std::shared_ptr<IXMLNode> root = stream ? core->LoadXML(stream) : nullptr;
    // The new document is read before the old content is released: on failure the definition stays
    // as it was. On success the same object is refilled, so its holders see the new content.
    if (!IsDocument(root))
        return nullptr;
    const std::shared_ptr<CSoundInstance> definition = found->second;
    definition->Unload();
    definition->LoadFromXml(root.get());
    definition->Load();
    return definition;
}

void CSoundManager::UnloadSound(const std::shared_ptr<CSoundInstance>& sound) {
    if (sound)
        sound->Unload();
}

float CSoundManager::GetSoundVolume() { return soundVolume_; }

float CSoundManager::GetAmbientLevel() { return ambientRate_ == 0.0f ? ambientLevel_ : ambientTarget_; }

float CSoundManager::GetVoiceVolume() { return voiceVolume_; }

void CSoundManager::UnloadData() {
    for (const auto& copy : playing_)
        copy->Unload();
    // Entries emptied by ForgetSound are null and are skipped.
    for (const auto& entry : definitions_)
        if (entry.second)
            entry.second->Unload();
}

void CSoundManager::LoadData() {
    // Definitions are not loaded here; copies made from them by name are loaded in StartCopy.
    for (const auto& copy : playing_)
        copy->Load();
}

void CSoundManager::ExecuteCommand(const std::string& command) {
    IKyve* core = GetEngineCore();
    if (!core)
        return;
    // Splits "logwork 1" into "logwork" and "1". Keywords must be lower case, and unknown ones are
    // ignored.
    const std::vector<std::string> tokens = core->RegexFindAll("[.A-Za-z0-9_-]+\\b", command);
    if (tokens.empty())
        return;
    const std::string& keyword = tokens.front();
    if (keyword == "unloaddata") {
        UnloadData();
    } else if (keyword == "loaddata") {
        LoadData();
    } else if (keyword == "logwork") {
        // Without an argument the flag keeps its value; a word that is not a number reads as 0 and
        // clears it.
        if (tokens.size() >= 2)
            logWork_ = std::atoi(tokens[1].c_str()) != 0;
    } else if (keyword == "teststream") {
        const std::shared_ptr<IFileSystem> files = core->GetFileSystem();
        // The program folder is no game folder: the file goes there unmapped.
        const std::shared_ptr<IStreamWriter> stream =
            files ? files->OpenForWrite("SoundDebug.txt", "./", kWriteUnmapped) : nullptr;
        SetLogStream(stream);
        // The manager only watches its log stream; this one has no other owner.
        ownedLogStream_ = stream;
    } else if (keyword == "disable") {
        Disable();
    }
}

void CSoundManager::SetTraceFlag(bool on) { trace_ = on; }

bool CSoundManager::ToggleTraceFlag() {
    trace_ = !trace_;
    return trace_;
}

int CSoundManager::GetPlayingCount() { return static_cast<int>(playing_.size()); }

std::shared_ptr<CSoundInstance> CSoundManager::GetOrLoadSound(const std::string& name, bool flag) {
    if (name.empty())
        return nullptr;
    if (std::shared_ptr<CSoundInstance> found = FindSound(name))
        return found;
    std::shared_ptr<CSoundInstance> loaded = LoadSoundScript(name, flag, flag);
    // A failed load is not remembered, so the next request for the name tries the file again.
    if (loaded)
        definitions_[name] = loaded;
    return loaded;
}

std::shared_ptr<CSoundInstance> CSoundManager::GetOrLoadSoundFile(const std::string& name, bool flag) {
    if (name.empty())
        return nullptr;
    if (std::shared_ptr<CSoundInstance> found = FindSound(name))
        return found;
    // No check that the audio file exists is made on this path, so any name that is not empty
    // yields a definition and is kept.
    std::shared_ptr<CSoundInstance> loaded = LoadSoundFromFile(name, flag, flag);
    if (loaded)
        definitions_[name] = loaded;
    return loaded;
}

// The copies remain listed while they fade; Update removes them when they are done.
void CSoundManager::ForceEndAllSounds() {
    for (const auto& copy : playing_)
        copy->ForceEnd();
}

void CSoundManager::SetAllHeld(bool held) {
    // Reaches only the copies listed now; one started later is not held by this call.
    for (const auto& copy : playing_)
        copy->SetHeld(held);
}

std::shared_ptr<CSoundInstance> CSoundManager::LoadSoundFromStream(const std::shared_ptr<IStreamReader>& stream, bool,
                                                                   const std::string& name) {
    if (!stream)
        return nullptr;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IXMLNode> root = core ? core->LoadXML(stream) : nullptr;
    if (!IsDocument(root)) {
        SoundLogLine(SoundLogMark::Error, "Failed to create xml for file %s", name.c_str());
        return nullptr;
    }
    auto instance = std::make_shared<CSoundInstance>();
    instance->LoadFromXml(root.get());
    // Set after the script is read, so the requested name wins over one set while loading.
    // StopSound compares against the copy's name.
    instance->SetName(name);
    return instance;
}

std::shared_ptr<CSoundInstance> CSoundManager::LoadSoundScript(const std::string& name, bool flag, bool) {
    if (name.empty())
        return nullptr;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    // A missing file returns quietly; the error line is written only when a stream opens but holds
    // no document.
    if (!files || !files->Exists(name))
        return nullptr;
    return LoadSoundFromStream(files->OpenForRead(name), flag, name);
}

std::shared_ptr<CSoundInstance> CSoundManager::LoadSoundFromFile(const std::string& name, bool, bool) {
    if (name.empty())
        return nullptr;
    auto instance = std::make_shared<CSoundInstance>();
    instance->LoadFromFile(name);
    instance->SetName(name);
    return instance;
}

std::shared_ptr<CSoundInstance> CSoundManager::FindSound(const std::string& name) {
    const auto found = definitions_.find(name);
    // A missing key and an emptied entry both give an empty pointer, so callers need one test.
    return found == definitions_.end() ? nullptr : found->second;
}

bool CSoundManager::ForgetSound(const std::string& name) {
    const auto found = definitions_.find(name);
    if (found == definitions_.end() || !found->second)
        return false;
    // Copies already playing are separate objects and carry on. A second call for the same name
    // returns false until it has been loaded again.
    found->second.reset();
    return true;
}

} // namespace Velto
