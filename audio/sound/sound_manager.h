#pragma once
// The game's one entry point for sound effects and voice-overs: loads each named
// sound once into a definition, plays copies of it, keeps them until they finish,
// and owns the sound, voice and ambient volumes. One manager per process.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CSoundInstance;
class IStreamReader;
class IStreamWriter;

class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    // Plays a clone sharing the given tree's loaded sounds, without loading.
    virtual std::shared_ptr<CSoundInstance> PlayCopyOf(const std::shared_ptr<CSoundInstance>& sound) = 0;
    virtual std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) = 0;
    // Plays the script text itself; it is not kept as a definition.
    virtual std::shared_ptr<CSoundInstance> PlaySoundScript(const std::string& script) = 0;
    // A missing definition is made from a plain audio file of the name.
    virtual std::shared_ptr<CSoundInstance> PlaySoundFile(const std::string& name) = 0;
    virtual void StopSound(const std::string& name, bool fade) = 0;
    virtual void StopAllSounds() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void ReloadAllSounds() = 0;
    virtual void Update(float seconds) = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual void SetAmbientLevel(float level, float seconds) = 0;
    virtual void SetVoiceVolume(float volume) = 0;
    virtual bool CanLoadSoundScript(const std::string& name) = 0;
    // Keeps a weak hold; an empty pointer switches the debug log off.
    virtual void SetLogStream(const std::shared_ptr<IStreamWriter>& stream) = 0;
    // Appends the audio files the sound uses.
    virtual bool CollectSoundFiles(const std::string& name, std::vector<std::string>& list) = 0;
    // Stops everything and loads no new sound for the life of the process.
    virtual void Disable() = 0;
};

// A sound named by the designer: a sound script (".snd", any case) plays as a definition,
// any other name as a plain audio file. Empty for an empty name or when nothing plays.
std::shared_ptr<CSoundInstance> PlaySoundByName(ISoundManager& manager, const std::string& name);

class CSoundManager : public ISoundManager {
public:
    CSoundManager();
    ~CSoundManager() override;
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Once per process; a second call keeps the first manager. Installs the hierarchy's sound hook.
    static void CreateInstance();
    // Empty before creation and after DestroyInstance.
    static std::shared_ptr<CSoundManager> GetInstance();
    static void DestroyInstance();
    // The frame time to Update when the manager exists.
    static void UpdateInstance(float seconds);

    std::shared_ptr<CSoundInstance> PlayCopyOf(const std::shared_ptr<CSoundInstance>& sound) override;
    std::shared_ptr<CSoundInstance> PlaySound(const std::string& name) override;
    std::shared_ptr<CSoundInstance> PlaySoundScript(const std::string& script) override;
    std::shared_ptr<CSoundInstance> PlaySoundFile(const std::string& name) override;
    void StopSound(const std::string& name, bool fade) override;
    void StopAllSounds() override;
    void SetActive(bool active) override;
    void ReloadAllSounds() override;
    void Update(float seconds) override;
    void SetSoundVolume(float volume) override;
    void SetAmbientLevel(float level, float seconds) override;
    void SetVoiceVolume(float volume) override;
    bool CanLoadSoundScript(const std::string& name) override;
    void SetLogStream(const std::shared_ptr<IStreamWriter>& stream) override;
    bool CollectSoundFiles(const std::string& name, std::vector<std::string>& list) override;
    void Disable() override;

    virtual std::shared_ptr<CSoundInstance> ReloadSound(const std::string& name);
    virtual void UnloadSound(const std::shared_ptr<CSoundInstance>& sound);
    virtual float GetSoundVolume();
    // The target while a ramp runs.
    virtual float GetAmbientLevel();
    virtual float GetVoiceVolume();
    // Release and reload every low-level sound; the copies stay listed.
    virtual void UnloadData();
    virtual void LoadData();
    // A console line after "audio ".
    virtual void ExecuteCommand(const std::string& command);
    virtual void SetTraceFlag(bool on);
    virtual bool ToggleTraceFlag();
    virtual int GetPlayingCount();
    virtual std::shared_ptr<CSoundInstance> GetOrLoadSound(const std::string& name, bool flag);
    virtual std::shared_ptr<CSoundInstance> GetOrLoadSoundFile(const std::string& name, bool flag);
    virtual std::shared_ptr<CSoundInstance> StartCopy(const std::shared_ptr<CSoundInstance>& copy, bool load);
    virtual std::shared_ptr<CSoundInstance> PlaySoundEx(const std::string& name, bool flag);
    virtual std::shared_ptr<CSoundInstance> PlayVoice(const std::string& name, bool flag);
    virtual void ForceEndAllSounds();
    virtual void SetAllHeld(bool held);
    virtual std::shared_ptr<CSoundInstance> LoadSoundFromStream(const std::shared_ptr<IStreamReader>& stream, bool flag,
                                                                const std::string& name);
    virtual std::shared_ptr<CSoundInstance> LoadSoundScript(const std::string& name, bool flag, bool flag2);
    virtual std::shared_ptr<CSoundInstance> LoadSoundFromFile(const std::string& name, bool flag, bool flag2);
    virtual std::shared_ptr<CSoundInstance> FindSound(const std::string& name);
    // Empties the entry (the key stays): the next play loads the name again.
    virtual bool ForgetSound(const std::string& name);
    virtual void ApplyAmbientLevel(float level);

    bool IsDisabled() const { return disabled_; }
    bool IsPaused() const { return paused_; }
    bool GetLogWorkFlag() const { return logWork_; }
    const std::vector<std::shared_ptr<CSoundInstance>>& GetPlaying() const { return playing_; }

private:
    // The playing and held copies by name, as debug text of the engine core's renderer.
    void DrawDebugList();
    std::shared_ptr<CSoundInstance> PlayNamed(const std::string& name, bool fromFile, bool voice);

    std::map<std::string, std::shared_ptr<CSoundInstance>> definitions_;
    std::vector<std::shared_ptr<CSoundInstance>> playing_;
    bool disabled_ = false;
    bool paused_ = false;
    bool trace_ = false;
    bool logWork_ = false;
    float soundVolume_ = 0.7f;
    float ambientLevel_ = 1.0f;
    float ambientTarget_ = 1.0f;
    float ambientRate_ = 0.0f;
    float voiceVolume_ = 0.7f;
    std::int32_t playCounter_ = 0;
    std::weak_ptr<IStreamWriter> logStream_;
    // The file "teststream" opened: nobody else holds it.
    std::shared_ptr<IStreamWriter> ownedLogStream_;
};

} // namespace Velto
