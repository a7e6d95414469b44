#pragma once
// CTrack: animates one property of one object, named by "Object" and
// "Property" ("Name" or "Group.Name"), from its children: key frames it
// interpolates itself, or value actions that run by themselves. The keys
// become a compact store (scene/track_data.h) when the hierarchy is saved in
// the binary object stream under a scenario that allows it.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CAction;
class CClassField;
class CKey;
class CTrackData;
class IProperty;

class CTrack : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual std::uint32_t GetActionCount() const;
    // The index must be below GetActionCount.
    virtual std::shared_ptr<CAction> GetAction(std::uint32_t index) const;
    virtual std::shared_ptr<CHierarchyObject> GetTargetObject() const;
    // The store's count when there is one, else the key children's.
    virtual std::uint32_t GetKeyCount() const;
    // The key child in time order; empty out of range and with a store.
    virtual std::shared_ptr<CKey> GetKey(std::uint32_t index);
    // "Group.Name" names Name in Group, any other text its first part in the
    // empty group. Resolved once and kept while the target object and the
    // name stay the same.
    virtual std::shared_ptr<IProperty> GetTargetProperty() const;
    virtual void SetTargetObject(const std::shared_ptr<CHierarchyObject>& object);
    virtual void SetTargetProperty(const std::string& name, const std::string& group);
    // With fewer than two keys only the actions start.
    virtual void Start(float time, bool forward);
    virtual void SetDirection(bool forward) { forward_ = forward; }
    virtual std::shared_ptr<CAction> GetLastAction() const;
    // The last key at or before t; 0 before the first key; -1 without keys.
    virtual std::int32_t FindKeyIndex(float t);
    virtual std::int32_t FindActionIndex(float t);
    virtual void SortKeys();
    virtual void ApplyAtTime(float t);
    virtual std::shared_ptr<CKey> GetNearestKey(float t);
    virtual void BeginKeyEdit() { autoSort_ = false; }
    virtual void EndKeyEdit();
    virtual void SetPaused(bool paused);
    virtual float GetDuration();
    virtual void ResetActionStartValues();
    // Mode 0 the first key's value, 1 the last key's, 2 the value at t.
    virtual void Finish(float t, std::int32_t mode);
    virtual void StopAt(float t);
    // Moves the clock without writing.
    virtual void Seek(float t);

    // Key access through the store or the key children; false out of range
    // or for a key of another type.
    virtual bool GetKeyString(std::uint32_t index, std::string& out) const;
    virtual bool GetKeyVec3(std::uint32_t index, vec3& out) const;
    virtual bool GetKeyVec2(std::uint32_t index, vec2& out) const;
    virtual bool GetKeyColor(std::uint32_t index, color& out) const;
    virtual bool GetKeyBool(std::uint32_t index, bool& out) const;
    virtual bool GetKeyFloat(std::uint32_t index, float& out) const;
    // Key children take only a vec2 this way; their other values are set
    // through their own fields.
    virtual bool SetKeyString(std::uint32_t index, const std::string& value);
    virtual bool SetKeyVec3(std::uint32_t index, const vec3& value);
    virtual bool SetKeyVec2(std::uint32_t index, const vec2& value);
    virtual bool SetKeyColor(std::uint32_t index, const color& value);
    virtual bool SetKeyBool(std::uint32_t index, bool value);
    virtual bool SetKeyFloat(std::uint32_t index, float value);
    virtual bool GetKeyBlendMode(std::uint32_t index, std::int32_t& out) const;
    virtual bool GetKeyTime(std::uint32_t index, float& out) const;
    virtual bool SetKeyTime(std::uint32_t index, float time);
    virtual bool KeyValuesEqual(std::uint32_t first, std::uint32_t second) const;
    // The parent is a "CScenario" that allows compact tracks.
    virtual bool CanCompact() const;

    bool ApplyKeyValue(std::uint32_t index, float fraction);
    bool ApplyValueAtTime(float t);
    bool ApplyFirstKey();
    bool ApplyLastKey();
    // 3 float, 5 bool, 6 string, 8 vec2, 9 vec3, 10 quaternion, 11 colour
    // when every key child is of one type; 0 otherwise or without keys.
    std::int32_t GetKeyTypeId() const;
    void RefreshPropertyChoices();
    // The clean-up pass: true for a track with neither keys nor actions (the
    // caller deletes it); otherwise deletes every key whose value equals both
    // neighbours'. A track with a store is left alone.
    bool RemoveRedundantKeys();

    void RemoveChildAt(std::size_t index) override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void Update(float seconds) override;
    // CTrack::Update, for a track whose class is CTrack itself: its own key search is the one
    // the frame runs. Inline, in scene/track_frame.h.
    inline void UpdateAsPlainTrack(float seconds);
    void Destroy() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // On the main thread, the object stream turns the key children into the
    // store first when the parent allows it.
    bool WriteCustomData(CObjectWriteContext& context) const override;
    // That turn on its own: the hierarchy's save runs it before it lists the
    // tree's identifiers, which must not name the deleted key children. A track
    // one of whose keys is referenced, as the hierarchy's save last found, keeps
    // its key children.
    void PrepareForBinarySave();
    // The hierarchy's save: referenced tells whether a reference of the tree names a key child.
    void PrepareForBinarySave(const std::function<bool(const CHierarchyObject&)>& referenced);
    // The store's block, when there is a store.
    bool WriteCustomBytes(IStreamWriter& writer) const override;
    bool ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) override;

    // Whether every key child gives a value of the kind (reflection value
    // kind); kept until the key children change.
    bool KeysGiveValueKind(std::int32_t kind) const;
    // A key child's time changed: the keys re-sort as SortKeys sorts them, and the next key
    // search starts from the first key.
    void OnKeyTimeChanged();

    bool IsPlaying() const { return playing_; }
    // A key child's value or blend mode changed: the frame reads the key children again.
    void OnKeyValueChanged() const { packState_ = kPackUnknown; }
    // CTrack's own Update does something: it plays its keys or has actions to walk.
    bool HasFrameWork() const { return playing_ || !actions_.empty(); }
    float GetTime() const { return time_; }
    std::int32_t GetCurrentKey() const { return currentKey_; }
    const std::shared_ptr<CTrackData>& GetCompactKeys() const { return compactKeys_; }
    // The key children in the order the keys are read by index (empty with a store).
    const std::vector<CKey*>& GetKeyChildren() const { return keys_; }

    // The block tag of the store in the track's custom data.
    static constexpr std::uint32_t kCompactKeysTag = 3;

protected:
    // Deletes the key children once their values live in a new store; nothing
    // when the keys make no store.
    void ConvertKeysToStore();
    // The keys or their times changed: the next key search starts from the first key, and the
    // frame reads the key children again.
    void ForgetKeySearch() const {
        searchIndex_ = -1;
        packState_ = kPackUnknown;
    }

    // A copy of few key children's times and blend modes (and their values, when every key
    // child is a float key) beside the frame's own fields: a playing frame reads them here
    // instead of in the children, which lie apart on the heap. Made by a frame, dropped by
    // every change of the keys the track or a key child hears of.
    enum PackState : std::uint8_t { kPackUnknown, kPackTimes, kPackFloats, kPackNone };
    static constexpr std::uint32_t kPackedKeys = 4;

    // Layout: what a playing frame reads lies in the lines right after the base's walk line, in
    // the order the frame reads it (the clock and the packed keys, the search and the float
    // slot, the actions and the store, then the kept property's checks), the key children's
    // list next; the rest follows. Checked below the class.
    float time_ = 0.0f;
    std::int32_t currentKey_ = -1;
    bool playing_ = false;
    bool forward_ = true;
    bool needsSort_ = true;
    bool autoSort_ = true;
    mutable PackState packState_ = kPackUnknown;
    std::uint8_t packedCount_ = 0;

private:
    // While the notification runs, which holds floatField_ by reference: the field stays.
    bool notifyingFloat_ = false;
    mutable bool keysGiveCheckedKind_ = false;

protected:
    float packedTimes_[kPackedKeys] = {};
    float packedFloats_[kPackedKeys] = {};
    std::int32_t packedModes_[kPackedKeys] = {};

private:
    // The last key search: its time and answer (-1 none), over that many keys and that
    // store at that version of its times. A search at a later time goes on from there.
    mutable float searchTime_ = 0.0f;
    mutable std::int32_t searchIndex_ = -1;
    mutable std::uint32_t searchCount_ = 0;
    mutable std::uint32_t searchStoreVersion_ = 0;
    mutable const CTrackData* searchStore_ = nullptr;
    // When the kept property is a plain float field of the target itself: the value's
    // place in the target (the field the notification names is floatField_).
    mutable float* floatSlot_ = nullptr;
    mutable const CHierarchyObject* propertyObjectRaw_ = nullptr;
    // The link epoch (CHierarchyObject::GetLinkEpoch) at which the kept object was last seen
    // alive and in its hierarchy; 0 none. While the epoch stays, it still is.
    mutable std::uint64_t liveEpoch_ = 0;

protected:
    std::vector<CAction*> actions_;
    std::shared_ptr<CTrackData> compactKeys_;

private:
    // The last resolved target property.
    mutable std::shared_ptr<IProperty> targetProperty_;
    // Moved by every write of the "Property" field (its field class sees them all); its value
    // when the last property was resolved follows (resolvedPropertyWrites_): a frame tells the
    // name unchanged by the two, without reading the name.
    std::uint64_t propertyWrites_ = 0;

protected:
    reference_ptr<CHierarchyObject> target_;

private:
    // The object the last property was resolved on.
    mutable std::weak_ptr<CHierarchyObject> propertyObject_;
    mutable std::uint64_t resolvedPropertyWrites_ = 0;

protected:
    // A frame over key children reads their list here, after the lines a frame over their
    // copy reads.
    std::vector<CKey*> keys_;
    std::string property_;

private:
    mutable std::shared_ptr<CClassField> floatField_;
    // As floatSlot_, for a plain colour field (floatField_ then names it); never both.
    mutable color* colorSlot_ = nullptr;
    // How the float slot's target hears a change, found for the class map of that generation
    // (0 none yet; the count starts at 1).
    enum NotifyDelivery : std::uint8_t { kNotifyThroughHook, kNotifyTarget, kNotifyNobody };
    mutable std::uint64_t notifyGeneration_ = 0;
    mutable NotifyDelivery notifyDelivery_ = kNotifyThroughHook;
    // The value kind last checked against every key child (-1 none), and the answer.
    mutable std::int32_t checkedKeyKind_ = -1;
    // A reference of the tree named a key child at the hierarchy's last save.
    bool keysReferenced_ = false;

    void ForgetKeyKind() const {
        checkedKeyKind_ = -1;
        ForgetKeySearch();
    }
    // Whether the kept search (searchTime_, searchIndex_) was made over the keys as they are.
    bool IsKeySearchCurrent(std::uint32_t count) const;
    // GetTargetProperty, answered from what it kept without locking the target while the
    // reference still caches that object, alive and in its hierarchy, under the same name.
    std::shared_ptr<IProperty> TargetPropertyForWrite() const;
    // GetKeyTime without a call, for the frame's reads.
    inline bool ReadKeyTime(std::uint32_t index, float& out) const;
    // The copy of the key children made when there is none (packState_ unknown).
    void PackKeyChildren();
    // BlendFromKeyChildren<float> from the copy of float keys.
    bool BlendPackedFloats(std::uint32_t index, float fraction, float& out) const;
    // That condition: the property kept is still the one to write.
    inline bool IsKeptPropertyCurrent() const;
    // Its part once the link epoch has moved: whether the kept object is still alive in its
    // hierarchy, which then holds until the epoch moves again.
    bool IsKeptObjectLiveAt(std::uint64_t epoch) const;
    friend class CTrackPropertyField;
    void NotePropertyWritten() { ++propertyWrites_; }
    // Update's frame, the short way left out.
    void PlayFrame(float seconds);
    // A forward frame between two float keys (the copy, or key children that all give floats),
    // written into the float slot, as PlayFrame plays it on a plain track; false, with nothing
    // done, for any other frame. Inline, in scene/track_frame.h, with the next two.
    inline bool PlayFloatFrame(float seconds);
    // Its steps once the clock has moved to the time, over the keys' times and values.
    template <class Keys>
    void PlayFloatKeys(const Keys& keys, std::uint32_t count, float time);
    // Their blend between the key found and the next, at those times, written into the float slot.
    template <class Keys>
    void ApplyFloatBetweenKeys(const Keys& keys, std::uint32_t found, float t0, float t1, float time);
    // Its blend in a mode other than linear; false when the mode blends nothing.
    bool BlendFloatKeys(std::uint32_t index, float fraction, std::int32_t mode, float& out) const;
    // A playing frame's reads lie apart on the heap (its keys, the target, the names compared):
    // asked for at once, they arrive together rather than one after another.
    void PrefetchFrameReads() const;
    // Finds the float or colour slot of the property just resolved, when there is one.
    void KeepFloatSlot() const;
    // The frame's value written straight into the float slot; false when it must go through the view.
    bool ApplyFloatInPlace(std::uint32_t index, float fraction, bool& outApplied);
    // The same for the colour slot.
    bool ApplyColorInPlace(std::uint32_t index, float fraction, bool& outApplied);
    // The view's write of a changed value kept in a slot: the hit-data note and the notification.
    void NotifySlotWrite();
    // NotifyFieldChanged(target, floatField_), its answer for the target kept per class map.
    void NotifyFloatTarget(CHierarchyObject& target);

    friend struct STrackLayout;
};

// Where a playing frame's reads sit: from the clock to the count of the name's writes, in
// the four lines after the base's walk line; a frame over key children reads their list in
// the fifth.
struct STrackLayout {
    static constexpr std::size_t kFirstLine = SHierarchyObjectLayout::kWalkLine + SHierarchyObjectLayout::kLineBytes;
    static constexpr std::size_t FrameBegin() { return VELTO_FIELD_OFFSET(CTrack, time_); }
    static constexpr std::size_t FrameEnd() {
        return VELTO_FIELD_OFFSET(CTrack, resolvedPropertyWrites_) + sizeof(std::uint64_t);
    }
    static constexpr std::size_t KeysEnd() { return VELTO_FIELD_OFFSET(CTrack, keys_) + 2 * sizeof(void*); }
};
static_assert(STrackLayout::FrameBegin() == sizeof(CHierarchyObject), "the frame's reads start the track's own members");
static_assert(STrackLayout::FrameEnd() <= STrackLayout::kFirstLine + 4 * SHierarchyObjectLayout::kLineBytes,
              "a playing frame reads four lines of its own");
static_assert(STrackLayout::KeysEnd() <= STrackLayout::kFirstLine + 5 * SHierarchyObjectLayout::kLineBytes,
              "a frame over key children reads their list in the fifth");

} // namespace Velto
