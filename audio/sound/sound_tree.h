/*
 * Gives every part of a sound one set of operations, so a caller starts, mixes, saves or copies a
 * whole tree through its top node. CContainerContent holds the mixing state common to all nodes,
 * CSoundContainer adds the child list with its queues of actions and modifiers, and CSample ends
 * the tree. Ownership runs downward through shared pointers and no node stores its parent, so a
 * setting can only travel from a node to its children. Subclasses change what a start means by
 * overriding Play or ExecutePlay, and elapsed time enters through Update.
 */
#pragma once
// A sound as the game names it: a tree of containers that play their children
// together, one at random or one after the other, with random waits around them;
// samples over audio files at the leaves; a sound instance at the root. The same
// tree is the running state of a playing copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CSampleFile;
class ISoundLow;
class IXMLNode;
class CSoundAction;
class CSoundModifier;

class ISoundComponent {
public:
    virtual ~ISoundComponent() = default;
    virtual int GetChildCount() = 0;
    // Empty past the end.
    virtual std::shared_ptr<ISoundComponent> GetChild(int index) = 0;
    virtual const char* GetTypeName() = 0;
};

// Base of every node, not of the root alone: containers and samples derive from it too. The root
// class is CSoundInstance.
class ISoundInstance : public ISoundComponent {};

class CContainerContent : public ISoundInstance {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
    // Ends early, letting the files fade out over their forced-end time.
    virtual void ForceEnd() = 0;
    virtual bool IsPlaying() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float pitch) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) = 0;
    virtual void CollectFileNames(std::vector<std::string>& outNames) = 0;
    virtual void SetForcedEndTime(float seconds) = 0;
    virtual void FadeVolume(float target, float seconds) = 0;
    virtual void MovePan(float target, float seconds) = 0;
    virtual std::int32_t GetWeight() = 0;
    // The tree has no clock of its own in this interface; the caller hands in the seconds passed
    // since its last call.
    virtual void Update(float seconds) = 0;
    virtual void Load() = 0;
    virtual void Unload() = 0;
    // With share the copy's files play duplicates of this tree's loaded sounds.
    virtual std::shared_ptr<CContainerContent> Clone(bool share) = 0;
    virtual bool LoadFromXml(IXMLNode* element) = 0;
    virtual bool SaveToXml(IXMLNode* element) = 0;
    // Kept apart from SetVolume, SetPitch and SetPan so that an outside adjustment does not
    // overwrite the node's own value. Volume and pitch take a factor, pan takes an offset.
    virtual void SetVolumeMultiplier(float multiplier) = 0;
    virtual void SetPitchMultiplier(float multiplier) = 0;
    virtual void SetPanOffset(float offset) = 0;
    virtual void StopLooping() = 0;
    virtual void SetPaused(bool paused) = 0;
    // Each keeps a time the script gave this node and passes the kept one down.
    virtual void SetFadeInTime(float seconds) = 0;
    virtual void SetFadeOutTime(float seconds) = 0;
    virtual void SetCategoryVolume(float volume) = 0;
    virtual void SetMasterLevel(float level) = 0;
    virtual void SetIndex(std::int16_t index) = 0;

    // The getters return the fields of this one node. GetVolume does not include
    // volumeMultiplier_, nor anything set on a node above.
    float GetVolume() const { return volume_; }
    float GetPitch() const { return pitch_; }
    float GetPan() const { return pan_; }
    float GetVolumeMultiplier() const { return volumeMultiplier_; }
    float GetPitchMultiplier() const { return pitchMultiplier_; }
    float GetPanOffset() const { return panOffset_; }
    float GetFadeInTime() const { return fadeInTime_; }
    float GetFadeOutTime() const { return fadeOutTime_; }
    float GetForcedEndTime() const { return forcedEndTime_; }
    bool IsLooped() const { return looped_; }
    std::int16_t GetDepth() const { return depth_; }
    std::int16_t GetDebugIndex() const { return debugIndex_; }
    // Not virtual and not recursive: it changes this node alone, so whoever moves a subtree has to
    // set the depth of each node below as well.
    void SetDepth(std::int16_t depth) { depth_ = depth; }

protected:
    // The attributes every node reads from its element.
    void ReadCommonAttributes(const IXMLNode& element);
    // Takes a reference where SaveToXml takes a pointer, so a null element has to be ruled out
    // before this call.
    void WriteCommonAttributes(IXMLNode& element) const;
    // Works on the base type, so it can fill a copy of whatever class; fields that a subclass adds
    // are for that subclass to copy.
    void CopyContentTo(CContainerContent& copy) const;

    float pitch_ = 1.0f;
    float pan_ = 0.0f;
    float volume_ = 1.0f;
    // Neutral starting values: 1 leaves a product unchanged and 0 leaves a sum unchanged, so pan,
    // the one that is offset, starts at 0.
    float pitchMultiplier_ = 1.0f;
    float panOffset_ = 0.0f;
    float volumeMultiplier_ = 1.0f;
    float fadeInTime_ = 0.0f;
    float fadeOutTime_ = 0.0f;
    // Seconds. The only one of the three times that does not start at 0, so a forced end has a
    // length even when none was set.
    float forcedEndTime_ = 2.0f;
    bool looped_ = false;
    bool playing_ = false;
    // A time alone cannot tell "never given" from "given as 0", so each of the three times has a
    // flag for it. Code that sets or copies a time has to treat its flag along with it.
    bool fadeInGiven_ = false;
    bool fadeOutGiven_ = false;
    bool forcedEndGiven_ = false;
    // Read by others through GetWeight. Siblings that set no weight all hold 1 and so count
    // equally.
    std::int32_t weight_ = 1;
    std::int16_t depth_ = 0;
    std::int16_t debugIndex_ = -1;
};

// The plain container and the base of the other kinds. Random and sequence containers replace
// ExecutePlay, while CSoundInstance inherits it and so starts its children as a plain container
// does.
class CSoundContainer : public CContainerContent {
public:
    CSoundContainer();
    ~CSoundContainer() override;

    int GetChildCount() override;
    std::shared_ptr<ISoundComponent> GetChild(int index) override;
    const char* GetTypeName() override { return "CSoundContainer"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    // Answers from the stored flag without asking the children, so it is only as fresh as the last
    // call that wrote playing_.
    bool IsPlaying() override { return playing_; }
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) override;
    void CollectFileNames(std::vector<std::string>& outNames) override;
    void SetForcedEndTime(float seconds) override;
    void FadeVolume(float target, float seconds) override;
    void MovePan(float target, float seconds) override;
    std::int32_t GetWeight() override { return weight_; }
    void Update(float seconds) override;
    void Load() override;
    void Unload() override;
    std::shared_ptr<CContainerContent> Clone(bool share) override;
    bool LoadFromXml(IXMLNode* element) override;
    bool SaveToXml(IXMLNode* element) override;
    void SetVolumeMultiplier(float multiplier) override;
    void SetPitchMultiplier(float multiplier) override;
    void SetPanOffset(float offset) override;
    void StopLooping() override;
    void SetPaused(bool paused) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void SetCategoryVolume(float volume) override;
    // The level ends here and does not go on to the children. Only CSoundInstance overrides this,
    // so the call has to be made on the root to have an effect.
    void SetMasterLevel(float) override {}
    void SetIndex(std::int16_t index) override;
    // Does nothing for an ordinary container; CSoundInstance overrides it and keeps the state in
    // held_.
    virtual void SetHeld(bool) {}
    virtual void OnQueueEmpty();
    virtual void ExecutePlay();
    // True when any child still plays.
    virtual bool UpdateChildren(float seconds);

    float GetDelayMin() const { return delayMin_; }
    float GetDelayMax() const { return delayMax_; }
    float GetWaitAfterMin() const { return waitAfterMin_; }
    float GetWaitAfterMax() const { return waitAfterMax_; }
    std::size_t GetQueuedActionCount() const { return actions_.size(); }
    // The list is read-only but the nodes are not: a caller can change a child through its
    // pointer, while adding one goes through AddChild.
    const std::vector<std::shared_ptr<CContainerContent>>& GetChildren() const { return children_; }
    void AddChild(std::shared_ptr<CContainerContent> child);

protected:
    // A new empty node of the same class.
    virtual std::shared_ptr<CSoundContainer> MakeEmpty() const;
    // Takes the target as a CSoundContainer, so it cannot reach private fields of a subclass such
    // as nextIndex_. A subclass with state of its own needs its own Clone.
    void CopyContainerTo(CSoundContainer& copy, bool share) const;
    void QueueWaitAfter(std::string& note, bool noteIt);
    // Hands out the queue itself, not a copy. Adding to it while looping over it can invalidate
    // the iterators.
    std::vector<std::shared_ptr<CSoundAction>>& Actions() { return actions_; }

    // Each pair bounds a wait in seconds. Equal ends leave a single possible length, and the
    // defaults leave no wait at all.
    float delayMin_ = 0.0f;
    float delayMax_ = 0.0f;
    float waitAfterMin_ = 0.0f;
    float waitAfterMax_ = 0.0f;
    // Pending steps of this running node; GetQueuedActionCount reports its size.
    std::vector<std::shared_ptr<CSoundAction>> actions_;
    std::vector<std::shared_ptr<CSoundModifier>> modifiers_;
    std::vector<std::shared_ptr<CContainerContent>> children_;

private:
    void RemoveModifiers(int kind);
};

class CRandomContainer : public CSoundContainer {
public:
    const char* GetTypeName() override { return "CRandomContainer"; }
    void ExecutePlay() override;

protected:
    // Every subclass that is to be copied as itself has to override this. Without it the inherited
    // version would answer, and the copy would be a node of the parent class that plays
    // differently.
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;
};

// Unlike CRandomContainer it also overrides Play and Clone, because it has a position in its child
// list to look after.
class CSequenceContainer : public CSoundContainer {
public:
    const char* GetTypeName() override { return "CSequenceContainer"; }
    void Play() override;
    void ExecutePlay() override;
    std::shared_ptr<CContainerContent> Clone(bool share) override;

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;

private:
    // Lives in the node, so two playing copies each have their own place in the sequence.
    std::uint32_t nextIndex_ = 0;
};

class CSoundInstance : public CSoundContainer {
public:
    CSoundInstance();
    ~CSoundInstance() override;

    const char* GetTypeName() override { return "CSoundInstance"; }
    void Play() override;
    void Update(float seconds) override;
    // Overridden because name, flags and volumes of the root are private here and out of reach for
    // CopyContainerTo.
    std::shared_ptr<CContainerContent> Clone(bool share) override;
    bool LoadFromXml(IXMLNode* element) override;
    bool SaveToXml(IXMLNode* element) override;
    void SetPaused(bool paused) override;
    void SetCategoryVolume(float volume) override;
    void SetMasterLevel(float level) override;
    void SetHeld(bool held) override;
    // One sample over one audio file; the file opens only when the sound loads or starts.
    virtual bool LoadFromFile(const std::string& name);
    virtual std::string GetName() { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    // Dereferences without a test, so copies_ must point at a number from construction on.
    virtual std::int32_t GetCopyCount() { return *copies_; }
    virtual void SetVoice(bool voice) { voice_ = voice; }
    virtual bool IsVoice() { return voice_; }

    // Gives the copy under its own type. Clone cannot do so, since an override may not narrow a
    // shared_ptr return type.
    std::shared_ptr<CSoundInstance> CloneInstance(bool share);
    bool IsHeld() const { return held_; }
    bool IsAmbient() const { return ambient_; }
    float GetCategoryVolume() const { return categoryVolume_; }
    float GetMasterFactor() const { return masterFactor_; }

protected:
    std::shared_ptr<CSoundContainer> MakeEmpty() const override;

private:
    // A shared number rather than a plain field, so that several instances can count together and
    // the count outlives whichever of them goes first.
    std::shared_ptr<std::int32_t> copies_;
    std::string name_;
    bool held_ = false;
    // Has no setter, so it changes only inside this class.
    bool ambient_ = false;
    bool voice_ = false;
    // Factors for the whole sound, held at the root beside its own volume_; 1 leaves the loudness
    // as it is.
    float categoryVolume_ = 1.0f;
    float masterFactor_ = 1.0f;
};

class CSample : public CContainerContent {
public:
    CSample();
    ~CSample() override;

    int GetChildCount() override { return 0; }
    // Null for every index, which together with the count of 0 ends a walk down the tree.
    std::shared_ptr<ISoundComponent> GetChild(int) override { return nullptr; }
    const char* GetTypeName() override { return "CSample"; }
    void Play() override;
    void Stop() override;
    void ForceEnd() override;
    bool IsPlaying() override;
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPan(float pan) override;
    void CollectSounds(std::vector<std::shared_ptr<ISoundLow>>& outSounds) override;
    void CollectFileNames(std::vector<std::string>& outNames) override;
    void SetForcedEndTime(float seconds) override;
    void FadeVolume(float target, float seconds) override;
    // Jumps to the target at once and ignores the time. A gradual move of a sample has to come as
    // repeated SetPan calls from outside.
    void MovePan(float target, float) override { SetPan(target); }
    std::int32_t GetWeight() override { return weight_; }
    void Update(float seconds) override;
    void Load() override;
    void Unload() override;
    std::shared_ptr<CContainerContent> Clone(bool share) override;
    bool LoadFromXml(IXMLNode* element) override;
    bool SaveToXml(IXMLNode* element) override;
    void SetVolumeMultiplier(float multiplier) override;
    void SetPitchMultiplier(float multiplier) override;
    void SetPanOffset(float offset) override;
    void StopLooping() override;
    void SetPaused(bool paused) override;
    void SetFadeInTime(float seconds) override;
    void SetFadeOutTime(float seconds) override;
    void SetCategoryVolume(float volume) override;
    void SetMasterLevel(float) override {}
    void SetIndex(std::int16_t index) override;
    // Replaces the files by one over the name; false for an empty name.
    virtual bool SetFile(const std::string& name);

    const std::vector<std::shared_ptr<CSampleFile>>& GetFiles() const { return files_; }

private:
    std::vector<std::shared_ptr<CSampleFile>> files_;
};

} // namespace Velto
