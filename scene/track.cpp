/*
 * Animates one property of a target object from keys in time order, or runs timed actions; both
 * are child objects, though keys may instead sit in one compact store. Once started, a frame moves
 * the play time, finds the key at or before it, takes the fraction of the way to the next key and
 * writes the blended value, straight into the field's memory where that is possible and through
 * the property otherwise. Caches hold the resolved property, the last key search, packed copies of
 * the keys and the check of their value kind. Code that changes keys, their times or the target
 * must drop the caches built on them.
 */
#include "scene/track.h"

#include "core/editor_mode_listener.h"
#include "core/thread.h"
#include "reflection/hit_data_stamp.h"
#include "hierarchy/field_notification_hook.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/hierarchy_hook.h"
#include "reflection/object_record.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "reflection/typed_field.h"
#include "io/stream_reader.h"
#include "scene/action.h"
#include "scene/key_values.h"
#include "scene/track_data.h"
#include "scene/track_frame.h"
#include "scene/track_parent.h"
#include "scene/typed_keys.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Velto {
namespace {

// These overloads let the templates below pick the typed getter from the type of the output. A new
// value type needs one here and one in ReadKnownKey.
bool TrackGet(const CTrack& track, std::uint32_t index, float& out) { return track.GetKeyFloat(index, out); }
bool TrackGet(const CTrack& track, std::uint32_t index, bool& out) { return track.GetKeyBool(index, out); }
bool TrackGet(const CTrack& track, std::uint32_t index, std::string& out) { return track.GetKeyString(index, out); }
bool TrackGet(const CTrack& track, std::uint32_t index, vec2& out) { return track.GetKeyVec2(index, out); }
bool TrackGet(const CTrack& track, std::uint32_t index, vec3& out) { return track.GetKeyVec3(index, out); }
bool TrackGet(const CTrack& track, std::uint32_t index, color& out) { return track.GetKeyColor(index, out); }

// A key child known to be of the value's key class (every key child gives the kind).
void ReadKnownKey(const CKey& key, float& out) { out = static_cast<const CKeyBaseFloat&>(key).GetFloat(); }
void ReadKnownKey(const CKey& key, bool& out) { out = static_cast<const CKeyBool&>(key).GetBool(); }
void ReadKnownKey(const CKey& key, std::string& out) { out = static_cast<const CKeyString&>(key).GetString(); }
void ReadKnownKey(const CKey& key, vec2& out) { out = static_cast<const CKeyVec2&>(key).GetVec2(); }
void ReadKnownKey(const CKey& key, vec3& out) { out = static_cast<const CKeyVec3&>(key).GetVec3(); }
void ReadKnownKey(const CKey& key, color& out) { out = static_cast<const CKeyColor&>(key).GetColor(); }

// Key values read one at a time, as the blend asks for them (it reads at most four), once
// every key child is known to give the kind: no class test per read.
template <class T>
struct KnownKeyChildValues {
    // Refers to the track's own list without a copy, so a view is good for the length of one blend
    // and not beyond a change of the children.
    const std::vector<CKey*>& keys;
    std::size_t size() const { return keys.size(); }
    T operator[](std::size_t index) const {
        T value{};
        ReadKnownKey(*keys[index], value);
        return value;
    }
};

template <class T>
bool EveryKeyGives(const CTrack& track) {
    // A track without keys passes; BlendFromKeyChildren has already turned such a track away by
    // its index test.
    const std::uint32_t count = track.GetKeyCount();
    for (std::uint32_t each = 0; each < count; ++each) {
        T read{};
        if (!TrackGet(track, each, read))
            return false;
    }
    return true;
}

// The key-children path: a key that gives no value of the property's type
// (kind) makes a blended frame's write a no-op.
template <class T>
bool BlendFromKeyChildren(const CTrack& track, std::int32_t kind, std::uint32_t index, float fraction, T& value) {
    const std::uint32_t count = track.GetKeyCount();
    std::int32_t mode = 0;
    if (index >= count || !track.GetKeyBlendMode(index, mode))
        return false;
    // A blend may read neighbouring keys, so every key must give the kind; with fraction 0 one key
    // is read and the others don't matter. With keys float, float, bool, key 0 is written at
    // fraction 0 but nothing is written at 0.5.
    if (fraction != 0.0f) {
        if (!track.KeysGiveValueKind(kind))
            return false;
        return InterpolateKeyValues<T>(KnownKeyChildValues<T>{track.GetKeyChildren()}, mode, index, fraction, value);
    }
    return TrackGet(track, index, value);
}

template <class T>
bool ApplyFromKeyChildren(const CTrack& track, IProperty& property, std::uint32_t index, float fraction) {
    // Blended into a local first, so a failure leaves the property untouched.
    T value{};
    if (!BlendFromKeyChildren<T>(track, property.GetValueKind(), index, fraction, value))
        return false;
    KeyValue<T>::Write(property, value);
    return true;
}

// Key child i when it is of the class.
template <class Key>
const Key* KeyOfClass(const std::vector<CKey*>& keys, std::uint32_t index) {
    // The class test is what makes the cast below valid; an index past the end, a null entry and a
    // key of another class all give null.
    if (index >= keys.size() || keys[index] == nullptr || !keys[index]->IsKindOf(Key::StaticClassInfo()))
        return nullptr;
    return static_cast<const Key*>(keys[index]);
}

std::int32_t KeyTypeIdOf(const CKey& key) {
    if (key.IsKindOf(CKeyBaseFloat::StaticClassInfo()))
        return kTrackDataFloat;
    if (key.IsKindOf(CKeyBool::StaticClassInfo()))
        return kTrackDataBool;
    if (key.IsKindOf(CKeyColor::StaticClassInfo()))
        return kTrackDataColor;
    if (key.IsKindOf(CKeyQuaternion::StaticClassInfo()))
        return kTrackDataQuaternion;
    if (key.IsKindOf(CKeyString::StaticClassInfo()))
        return kTrackDataString;
    if (key.IsKindOf(CKeyVec2::StaticClassInfo()))
        return kTrackDataVec2;
    if (key.IsKindOf(CKeyVec3::StaticClassInfo()))
        return kTrackDataVec3;
    return kTrackDataNone;
}

// The hierarchy's own hook, which NotifyFieldChanged hands a field change once its kind test passed.
const IHierarchyHook* const fieldNotificationHook = &GetFieldNotificationHook();

// Before the first entry whose time is greater; appended (and the list
// marked unsorted) when there is none.
template <class Child>
void InsertByTime(std::vector<Child*>& list, Child* child, bool& needsSort) {
    // Stopping at the first strictly later entry keeps a sorted list sorted and puts equal times
    // in order of arrival: a second child at time 2 added to 1, 2, 3 lands just before 3.
    const float time = child->GetTimeOffset();
    const auto later = std::find_if(list.begin(), list.end(),
                                    [time](const Child* entry) { return entry->GetTimeOffset() > time; });
    if (later == list.end()) {
        list.push_back(child);
        needsSort = true;
    } else {
        list.insert(later, child);
    }
}

template <class Child>
void Forget(std::vector<Child*>& list, const CHierarchyObject* child) {
    // A child that is not in the list is ignored, which lets RemoveChildAt try both lists without
    // asking for the child's class.
    const auto found = std::find(list.begin(), list.end(), child);
    if (found != list.end())
        list.erase(found);
}

} // namespace

VELTO_RTTI_CLASS(CTrack, CHierarchyObject, "CTrack", 0);

inline bool CTrack::ReadKeyTime(std::uint32_t index, float& out) const {
    // The packed copy is asked first, then the store, then the key children. The copy is not
    // compared with the keys, so whatever changes a key's time or the key list has to drop it.
    if (packState_ == kPackTimes || packState_ == kPackFloats) {
        if (index >= packedCount_)
            return false;
        out = packedTimes_[index];
        return true;
    }
    if (compactKeys_)
        return compactKeys_->GetTime(index, out);
    if (index >= keys_.size())
        return false;
    out = keys_[index]->GetTimeOffset();
    return true;
}

// The "Property" field: every write of it, however made (a property's set, a text, a load, a
// copy), moves the track's count of writes, which a frame compares instead of the name.
class CTrackPropertyField final : public cClassSimpleFieldImpl<std::string> {
public:
    using cClassSimpleFieldImpl<std::string>::cClassSimpleFieldImpl;

    bool SetValue(void* object, const void* source, std::uint32_t guidWord) const override {
        // The write comes first and is counted whatever it returns: a count too many costs one
        // more lookup, a count too few would leave the track on its former property.
        const bool written = cClassSimpleFieldImpl::SetValue(object, source, guidWord);
        Note(object);
        return written;
    }
    bool SetFromVariant(void* object, const ICastInterface& variant, std::uint32_t guidWord) const override {
        const bool written = cClassSimpleFieldImpl::SetFromVariant(object, variant, guidWord);
        Note(object);
        return written;
    }
    bool SetFromString(void* object, const std::string& text, std::uint32_t guidWord) const override {
        const bool written = cClassSimpleFieldImpl::SetFromString(object, text, guidWord);
        Note(object);
        return written;
    }
    std::uint32_t ReadBinary(void* object, IStreamReader& reader) const override {
        const std::uint32_t read = cClassSimpleFieldImpl::ReadBinary(object, reader);
        Note(object);
        return read;
    }

private:
    static void Note(void* object) {
        if (object != nullptr)
            static_cast<CTrack*>(static_cast<CRttiClass*>(object))->NotePropertyWritten();
    }
};

bool CTrack::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(SetFieldDescription(
        CreateReferenceField<CHierarchyObject>("", "Object", VELTO_FIELD_OFFSET(CTrack, target_)),
        "Select an object which will have one of its properties animated by this Track."));
    // Registered with the counting field class, as a plain string field would not move
    // propertyWrites_ and GetTargetProperty would go on returning the old property.
    ApplyFieldFlags(info->AddField(SetFieldDescription(
                        MakeTypedField<CTrackPropertyField>(std::string(), std::string("Property"),
                                                            static_cast<std::uint16_t>(VELTO_FIELD_OFFSET(CTrack, property_)),
                                                            std::uint16_t{0}),
                        "The property which will have its value animated by this Track.")),
                    kFieldFlag40);
    return true;
}

std::uint32_t CTrack::GetActionCount() const { return static_cast<std::uint32_t>(actions_.size()); }

std::shared_ptr<CAction> CTrack::GetAction(std::uint32_t index) const {
    if (index >= actions_.size())
        return nullptr;
    // The list holds raw pointers, and GetSelf turns one into a shared reference. The cast holds
    // because AddChild admits just CAction kinds to this list.
    return std::static_pointer_cast<CAction>(actions_[index]->GetSelf());
}

std::shared_ptr<CHierarchyObject> CTrack::GetTargetObject() const { return target_.Lock(); }

std::uint32_t CTrack::GetKeyCount() const {
    // Once a store exists it alone answers for the keys, even while key children are still being
    // removed.
    return compactKeys_ ? compactKeys_->GetCount() : static_cast<std::uint32_t>(keys_.size());
}

std::shared_ptr<CKey> CTrack::GetKey(std::uint32_t index) {
    // Sorted first, so that the index counts keys in time order.
    if (needsSort_)
        SortKeys();
    // A compact store has no key objects to hand out; its values are read by index through the
    // typed getters.
    if (compactKeys_ || index >= keys_.size())
        return nullptr;
    return std::static_pointer_cast<CKey>(keys_[index]->GetSelf());
}

std::shared_ptr<IProperty> CTrack::GetTargetProperty() const {
    const std::shared_ptr<CHierarchyObject> object = GetTargetObject();
    if (!object || property_.empty())
        return nullptr;
    // The same control block is the same object: no lock needed to compare.
    const bool sameObject = !propertyObject_.owner_before(object) && !object.owner_before(propertyObject_);
    // A failed lookup is kept as null and so never satisfies this test, which means a property
    // that appears later is still found.
    if (targetProperty_ && sameObject && resolvedPropertyWrites_ == propertyWrites_)
        return targetProperty_;
    const std::size_t dot = property_.find('.');
    // Exactly one dot separates group and name: "Layout.Width" looks for "Width" in group
    // "Layout". With no dot the whole text is the name; with two or more, as in "a.b.c", only "a"
    // is looked up, without a group.
    if (dot != std::string::npos && property_.find('.', dot + 1) == std::string::npos)
        targetProperty_ = object->FindProperty(property_.substr(dot + 1), property_.substr(0, dot));
    else
        targetProperty_ = object->FindProperty(property_.substr(0, dot), "");
    propertyObject_ = object;
    propertyObjectRaw_ = object.get();
    // Discards the liveness answer held for the previous object.
    liveEpoch_ = 0;
    resolvedPropertyWrites_ = propertyWrites_;
    // The slots point into the resolved object, so they are worked out anew with each resolve.
    KeepFloatSlot();
    return targetProperty_;
}

void CTrack::KeepFloatSlot() const {
    floatSlot_ = nullptr;
    colorSlot_ = nullptr;
    notifyGeneration_ = 0;
    // A notification in progress hands out floatField_ by reference, so it must survive here. The
    // slots stay null, and writes go through the property until a later resolve picks them again.
    if (notifyingFloat_)
        return;
    floatField_.reset();
    // Only the plain view of a plain float or colour field: its SetFloat or SetColor is the
    // compare, the store and the notification that ApplyFloatInPlace and ApplyColorInPlace do.
    const IProperty* view = targetProperty_.get();
    // The exact type is required because a derived view may do more in its setter than a plain
    // store. The null test has to come first, since typeid on a null pointer's target throws.
    if (view == nullptr || typeid(*view) != typeid(cFieldProperty))
        return;
    const std::int32_t kind = view->GetValueKind();
    if (kind != kValueFloat && kind != kValueColor)
        return;
    const std::shared_ptr<CRttiClass> owner = view->GetObject();
    std::shared_ptr<CClassField> field = view->GetField();
    // The field must belong to the target itself: the liveness check watches that object and the
    // notification goes to it, so neither would cover a slot inside another owner.
    if (!owner || owner.get() != static_cast<const CRttiClass*>(propertyObjectRaw_) || !field)
        return;
    const CClassField& fieldRef = *field;
    void* slot = nullptr;
    // Again an exact match: a derived field class can add work to its writes, as
    // CTrackPropertyField does with its count, and a direct store would skip it.
    if (kind == kValueFloat && typeid(fieldRef) == typeid(cClassSimpleFieldImpl<float>)) {
        floatSlot_ = const_cast<float*>(static_cast<const float*>(field->GetValueAddress(owner.get())));
        slot = floatSlot_;
    } else if (kind == kValueColor && typeid(fieldRef) == typeid(cClassSimpleFieldImpl<color>)) {
        colorSlot_ = const_cast<color*>(static_cast<const color*>(field->GetValueAddress(owner.get())));
        slot = colorSlot_;
    }
    // Despite its name this keeps the field of a colour slot as well; NotifySlotWrite uses it for
    // both.
    if (slot != nullptr)
        floatField_ = std::move(field);
}

bool CTrack::IsKeptObjectLiveAt(std::uint64_t epoch) const {
    // While propertyObject_ is alive, propertyObjectRaw_ points to it.
    if (propertyObject_.expired() || !propertyObjectRaw_->IsInHierarchy())
        return false;
    // Stored for a positive answer alone, so an object found outside the hierarchy is tested again
    // on the next call.
    liveEpoch_ = epoch;
    return true;
}

std::shared_ptr<IProperty> CTrack::TargetPropertyForWrite() const {
    if (IsKeptPropertyCurrent())
        return targetProperty_;
    return GetTargetProperty();
}

// Two answers come back: the return value tells whether this path dealt with the write, and
// outApplied whether the keys gave a value. On false the caller goes on to the property path.
bool CTrack::ApplyFloatInPlace(std::uint32_t index, float fraction, bool& outApplied) {
    float value = 0.0f;
    if (compactKeys_) {
        bool isFloatStore = false;
        outApplied = compactKeys_->BlendFloat(index, fraction, value, isFloatStore);
        // A store of another value type is left to the general path, which applies it through the
        // property.
        if (!isFloatStore)
            return false;
    } else if (packState_ == kPackFloats) {
        outApplied = BlendPackedFloats(index, fraction, value);
    } else {
        outApplied = BlendFromKeyChildren<float>(*this, kValueFloat, index, fraction, value);
    }
    // Dealt with, though nothing is written: the property path would read the same keys and find
    // no value either.
    if (!outApplied)
        return true;
    // As the view's SetFloat: an equal value is neither written nor notified.
    if (*floatSlot_ == value)
        return true;
    *floatSlot_ = value;
    NotifySlotWrite();
    return true;
}

bool CTrack::ApplyColorInPlace(std::uint32_t index, float fraction, bool& outApplied) {
    // A store applies through the view, and only key children blend here as the view's path does.
    if (compactKeys_)
        return false;
    color value{};
    outApplied = BlendFromKeyChildren<color>(*this, kValueColor, index, fraction, value);
    if (!outApplied)
        return true;
    // As the view's SetColor: a value equal in every channel is neither written nor notified.
    const color& shown = *colorSlot_;
    if (shown.r == value.r && shown.g == value.g && shown.b == value.b && shown.a == value.a)
        return true;
    *colorSlot_ = value;
    NotifySlotWrite();
    return true;
}

void CTrack::NotifySlotWrite() {
    // Storing into the slot goes around the field's own setter, so the hit data mark and the
    // notification are made here by hand.
    if (floatField_->MarksHitData())
        NoteHitDataChanged();
    // The view's lock and the caller's counted copy kept the target and the track alive
    // through the notification; so do these, without counting.
    auto& target = const_cast<CHierarchyObject&>(*propertyObjectRaw_);
    const CObjectKeepAlive keepAlive(target, *this);
    // The former value is put back instead of false, because a handler may cause another write by
    // this track. The flag then stays set until the outermost notification returns, and
    // floatField_ is kept that long.
    const bool outer = notifyingFloat_;
    notifyingFloat_ = true;
    NotifyFloatTarget(target);
    notifyingFloat_ = outer;
}

void CTrack::NotifyFloatTarget(CHierarchyObject& target) {
    // With any other hook installed the shortcut below does not hold, so the change takes the
    // general way.
    if (GetHierarchyHook() != fieldNotificationHook) {
        NotifyFieldChanged(target, floatField_);
        return;
    }
    // With the hierarchy's own hook, NotifyFieldChanged tests the target's kind against the
    // class found by the name "CHierarchyObject", then the hook against the class itself:
    // for the same class, one answer, which stays while the class map does.
    const std::uint64_t generation = GetClassMapGeneration();
    // The answer depends on the target's class too, which is why KeepFloatSlot resets
    // notifyGeneration_ to 0 whenever a property is resolved.
    if (generation != notifyGeneration_) {
        const CClassTypeInfo* own = CHierarchyObject::StaticClassInfo().get();
        // If the name leads to another class, the kind test can't be settled here, and
        // NotifyFieldChanged decides on each write.
        if (FindClass("CHierarchyObject").get() != own)
            notifyDelivery_ = kNotifyThroughHook;
        else
            notifyDelivery_ = target.IsKindOf(own) ? kNotifyTarget : kNotifyNobody;
        notifyGeneration_ = generation;
    }
    // kNotifyNobody matches neither branch, so the value is stored and nobody is told.
    if (notifyDelivery_ == kNotifyTarget)
        target.OnNotification(floatField_);
    else if (notifyDelivery_ == kNotifyThroughHook)
        NotifyFieldChanged(target, floatField_);
}

bool CTrack::KeysGiveValueKind(std::int32_t kind) const {
    // One kind is remembered at a time, and asking for another replaces it. The answer covers the
    // present keys, so code that changes the set of keys calls ForgetKeyKind.
    if (checkedKeyKind_ == kind)
        return keysGiveCheckedKind_;
    bool gives = false;
    switch (kind) {
    case kValueFloat:
        gives = EveryKeyGives<float>(*this);
        break;
    case kValueBool:
        gives = EveryKeyGives<bool>(*this);
        break;
    case kValueString:
        gives = EveryKeyGives<std::string>(*this);
        break;
    case kValueVec2:
        gives = EveryKeyGives<vec2>(*this);
        break;
    case kValueVec3:
        gives = EveryKeyGives<vec3>(*this);
        break;
    case kValueColor:
        gives = EveryKeyGives<color>(*this);
        break;
    // A kind without a case is remembered as not given, so blended writes to such a property do
    // nothing.
    default:
        break;
    }
    checkedKeyKind_ = kind;
    keysGiveCheckedKind_ = gives;
    return gives;
}

void CTrack::SetTargetObject(const std::shared_ptr<CHierarchyObject>& object) {
    // Set through the property and not in target_ directly, so that the change takes the same way
    // as an edit. A null object stores a default GUID.
    if (const std::shared_ptr<IProperty> field = FindProperty("Object", ""))
        field->SetGuid(object ? object->GetGuid() : KYVE_GUID{});
    RefreshPropertyChoices();
}

void CTrack::SetTargetProperty(const std::string& name, const std::string& group) {
    // Setting the field moves the count of writes, so the next GetTargetProperty looks the name up
    // again. Group "Layout" and name "Width" are stored as "Layout.Width", the form it splits.
    if (const std::shared_ptr<IProperty> field = FindProperty("Property", ""))
        field->SetString(group.empty() ? name : group + "." + name);
    RefreshPropertyChoices();
}

void CTrack::Start(float time, bool forward) {
    // With fewer than two keys there is nothing to blend, so the call starts the actions and
    // leaves the play state alone.
    if (GetKeyCount() < 2) {
        // Runs over a copy of the list, because an action's Start may add or remove children of
        // the track, which would invalidate the iterators.
        for (CAction* action : std::vector<CAction*>(actions_))
            action->Start();
        return;
    }
    time_ = time;
    forward_ = forward;
    // -1 means that play has not reached its first key yet; PlayFrame finds the starting key when
    // it does.
    currentKey_ = -1;
    // Each play starts from the key children as they are.
    packState_ = kPackUnknown;
    // Shows the starting value at once, without waiting for the first frame.
    ApplyAtTime(time);
    playing_ = true;
}

std::shared_ptr<CAction> CTrack::GetLastAction() const {
    if (actions_.empty())
        return nullptr;
    return std::static_pointer_cast<CAction>(actions_.back()->GetSelf());
}

bool CTrack::IsKeySearchCurrent(std::uint32_t count) const {
    const CTrackData* store = compactKeys_.get();
    // The last answer holds while the number of keys, the store and the store's time version are
    // the same. Key children carry no version, so a change of their times has to call
    // ForgetKeySearch.
    return searchIndex_ >= 0 && searchCount_ == count && searchStore_ == store &&
           (store == nullptr || searchStoreVersion_ == store->GetTimesVersion());
}

std::int32_t CTrack::FindKeyIndex(float t) {
    if (needsSort_) {
        SortKeys();
        ForgetKeySearch();
    }
    const std::uint32_t count = CTrack::GetKeyCount();
    // No keys give -1, and a single key gives 0 for any time.
    if (count <= 1)
        return static_cast<std::int32_t>(count) - 1;
    // The answer is the first key after key 0 later than t, less one. Every key up to the
    // last answer was not later than its time, so none is later than a later t either,
    // whatever the keys' order: the search goes on from there.
    std::uint32_t index = 1;
    // For keys at 0, 1 and 3, a search at 1 that answered 1 lets the next one at 2 begin with key
    // 2. A smaller time begins again at key 1.
    if (!(t < searchTime_) && IsKeySearchCurrent(count))
        index = static_cast<std::uint32_t>(searchIndex_) + 1;
    // The same search over either form, each read without a virtual call.
    const CTrackData* store = compactKeys_.get();
    if (store != nullptr) {
        for (; index < count; ++index) {
            float time = 0.0f;
            if (store->GetTime(index, time) && t < time)
                break;
        }
    } else if (packState_ == kPackTimes || packState_ == kPackFloats) {
        // The bound is the count of the key list, so the packed copy must be dropped whenever a
        // key is added or removed.
        for (; index < count; ++index) {
            if (t < packedTimes_[index])
                break;
        }
    } else {
        for (; index < count; ++index) {
            if (t < keys_[index]->GetTimeOffset())
                break;
        }
    }
    const auto found = static_cast<std::int32_t>(index) - 1;
    // A NaN time is no start for a later search.
    if (!std::isnan(t)) {
        searchTime_ = t;
        searchIndex_ = found;
        searchCount_ = count;
        searchStore_ = store;
        searchStoreVersion_ = store != nullptr ? store->GetTimesVersion() : 0;
    }
    return found;
}

std::int32_t CTrack::FindActionIndex(float t) {
    if (needsSort_)
        SortKeys();
    for (std::size_t index = 0; index < actions_.size(); ++index) {
        // An action that starts exactly at t counts as still ahead, unlike a key in FindKeyIndex.
        // With starts at 0 and 2, t = 2 gives 0 and t = 0 gives -1.
        if (actions_[index]->GetTimeOffset() >= t)
            return static_cast<std::int32_t>(index) - 1;
    }
    return static_cast<std::int32_t>(actions_.size()) - 1;
}

void CTrack::SortKeys() {
    // With automatic sorting off and no mark set, the order is left alone, but times may have
    // moved, so the last search is given up.
    if (!autoSort_ && !needsSort_) {
        ForgetKeySearch();
        return;
    }
    if (keys_.empty()) {
        ForgetKeySearch();
        // Ordered by end time, so the last entry is the one that ends last, which GetDuration
        // reads. An action from 0 to 5 comes after one from 2 to 3, and the duration is 5. Actions
        // are sorted here just when the track has no keys.
        std::sort(actions_.begin(), actions_.end(), [](const CAction* a, const CAction* b) {
            return a->GetTimeOffset() + a->GetDuration() < b->GetTimeOffset() + b->GetDuration();
        });
    } else {
        // A scenario's seek asks every track's duration, which sorts, each frame. Keys found in
        // order keep the last search and the frame's copy of them: a key's time change or a
        // child added or removed forgets both itself.
        const auto earlier = [](const CKey* a, const CKey* b) { return a->GetTimeOffset() < b->GetTimeOffset(); };
        if (!std::is_sorted(keys_.begin(), keys_.end(), earlier)) {
            ForgetKeySearch();
            std::sort(keys_.begin(), keys_.end(), earlier);
        }
    }
    needsSort_ = false;
}

void CTrack::ApplyAtTime(float t) {
    // Actions take precedence: a track that has any writes no key value from here.
    if (!actions_.empty() || GetKeyCount() == 0)
        return;
    if (FindKeyIndex(t) >= 0)
        ApplyValueAtTime(t);
}

std::shared_ptr<CKey> CTrack::GetNearestKey(float t) {
    if (needsSort_)
        SortKeys();
    const std::int32_t found = FindKeyIndex(t);
    if (found < 0 || compactKeys_)
        return nullptr;
    auto index = static_cast<std::uint32_t>(found);
    // A tie stays with the earlier key. With keys at 1 and 3, t = 2 picks the first, since 1 is
    // not greater than 1, and t = 2.5 picks the second, since 1.5 is greater than 0.5.
    if (index + 1 < keys_.size() &&
        t - keys_[index]->GetTimeOffset() > keys_[index + 1]->GetTimeOffset() - t)
        ++index;
    return GetKey(index);
}

void CTrack::EndKeyEdit() {
    autoSort_ = true;
    // Sorts at once, as times may have been moved out of order while automatic sorting was off.
    SortKeys();
}

void CTrack::SetPaused(bool paused) {
    if (GetKeyCount() > 0) {
        // The play time and the current key are kept, so going on continues from the same place.
        playing_ = !paused;
        return;
    }
    for (CAction* action : std::vector<CAction*>(actions_))
        action->SetPaused(paused);
}

float CTrack::GetDuration() {
    // The duration is read from the last entry, so the lists must be in order first.
    SortKeys();
    float time = 0.0f;
    if (GetKeyCount() > 0 && GetKeyTime(GetKeyCount() - 1, time))
        return time;
    if (!actions_.empty())
        return actions_.back()->GetTimeOffset() + actions_.back()->GetDuration();
    return 0.0f;
}

void CTrack::ResetActionStartValues() {
    for (CAction* action : std::vector<CAction*>(actions_))
        action->ResetInitState();
}

namespace {

// Without keys to write, finishing runs the actions t seconds from their start.
void RunActionsFor(const std::vector<CAction*>& actions, float t) {
    // Two passes, so every Start has run before the first Update takes effect.
    for (CAction* action : actions)
        action->Start();
    for (CAction* action : actions)
        action->Update(t);
}

} // namespace

void CTrack::Finish(float t, std::int32_t mode) {
    if (GetKeyCount() >= 2) {
        playing_ = false;
        // Mode 1 shows the last key, 0 the first and 2 the value at t; any other mode stops play
        // and leaves the property as it is.
        if (mode == 1)
            ApplyLastKey();
        else if (mode == 0)
            ApplyKeyValue(0, 0.0f);
        else if (mode == 2)
            ApplyValueAtTime(t);
        return;
    }
    // For actions, mode 0 means staying at the start, so nothing runs; all other modes run them
    // for t seconds.
    if (actions_.empty() || mode == 0)
        return;
    RunActionsFor(std::vector<CAction*>(actions_), t);
}

void CTrack::StopAt(float t) {
    if (GetKeyCount() >= 2) {
        playing_ = false;
        // Just zero or not zero matters for keys: t = 2 on a track of 5 seconds shows the last
        // key, not the value at 2.
        if (t == 0.0f)
            ApplyFirstKey();
        else
            ApplyLastKey();
        return;
    }
    if (actions_.empty() || t == 0.0f)
        return;
    RunActionsFor(std::vector<CAction*>(actions_), t);
}

void CTrack::Seek(float t) {
    // For keys this moves the play time without writing a value; a track that is playing writes on
    // its next frame.
    time_ = t;
    if (actions_.empty())
        return;
    for (CAction* action : std::vector<CAction*>(actions_))
        action->SetPlayingTime(t);
}

bool CTrack::GetKeyString(std::uint32_t index, std::string& out) const {
    if (compactKeys_)
        return compactKeys_->GetString(index, out);
    const CKeyString* key = KeyOfClass<CKeyString>(keys_, index);
    // The comma expression assigns and then gives true, and runs only for a fitting key, so on
    // failure out keeps its value. The getters below work alike.
    return key != nullptr && (out = key->GetString(), true);
}

bool CTrack::GetKeyVec3(std::uint32_t index, vec3& out) const {
    if (compactKeys_)
        return compactKeys_->GetVec3(index, out);
    const CKeyVec3* key = KeyOfClass<CKeyVec3>(keys_, index);
    return key != nullptr && (out = key->GetVec3(), true);
}

bool CTrack::GetKeyVec2(std::uint32_t index, vec2& out) const {
    if (compactKeys_)
        return compactKeys_->GetVec2(index, out);
    const CKeyVec2* key = KeyOfClass<CKeyVec2>(keys_, index);
    return key != nullptr && (out = key->GetVec2(), true);
}

bool CTrack::GetKeyColor(std::uint32_t index, color& out) const {
    if (compactKeys_)
        return compactKeys_->GetColor(index, out);
    const CKeyColor* key = KeyOfClass<CKeyColor>(keys_, index);
    return key != nullptr && (out = key->GetColor(), true);
}

bool CTrack::GetKeyBool(std::uint32_t index, bool& out) const {
    if (compactKeys_)
        return compactKeys_->GetBool(index, out);
    const CKeyBool* key = KeyOfClass<CKeyBool>(keys_, index);
    return key != nullptr && (out = key->GetBool(), true);
}

bool CTrack::GetKeyFloat(std::uint32_t index, float& out) const {
    if (compactKeys_)
        return compactKeys_->GetFloat(index, out);
    // Tested against the base class, so any key class derived from CKeyBaseFloat counts as a float
    // key.
    const CKeyBaseFloat* key = KeyOfClass<CKeyBaseFloat>(keys_, index);
    return key != nullptr && (out = key->GetFloat(), true);
}

bool CTrack::SetKeyString(std::uint32_t index, const std::string& value) {
    // This setter and the vec3, colour, bool and float ones below write to a compact store alone;
    // with key children they return false and change nothing. SetKeyVec2 handles both forms.
    return compactKeys_ && compactKeys_->SetString(index, value);
}
bool CTrack::SetKeyVec3(std::uint32_t index, const vec3& value) {
    return compactKeys_ && compactKeys_->SetVec3(index, value);
}
bool CTrack::SetKeyColor(std::uint32_t index, const color& value) {
    return compactKeys_ && compactKeys_->SetColor(index, value);
}
bool CTrack::SetKeyBool(std::uint32_t index, bool value) { return compactKeys_ && compactKeys_->SetBool(index, value); }
bool CTrack::SetKeyFloat(std::uint32_t index, float value) {
    return compactKeys_ && compactKeys_->SetFloat(index, value);
}

bool CTrack::SetKeyVec2(std::uint32_t index, const vec2& value) {
    if (compactKeys_)
        return compactKeys_->SetVec2(index, value);
    if (KeyOfClass<CKeyVec2>(keys_, index) == nullptr)
        return false;
    static_cast<CKeyVec2*>(keys_[index])->SetValue(value);
    return true;
}

bool CTrack::GetKeyBlendMode(std::uint32_t index, std::int32_t& out) const {
    if (compactKeys_)
        return compactKeys_->GetBlendMode(index, out);
    if (index >= keys_.size())
        return false;
    out = keys_[index]->GetBlendMode();
    return true;
}

bool CTrack::GetKeyTime(std::uint32_t index, float& out) const { return ReadKeyTime(index, out); }

bool CTrack::SetKeyTime(std::uint32_t index, float time) {
    // Comes before the write, for a search result or packed time from before the change could pick
    // the wrong key.
    ForgetKeySearch();
    if (compactKeys_)
        return compactKeys_->SetTime(index, time);
    if (index >= keys_.size())
        return false;
    keys_[index]->SetTimeOffset(time);
    return true;
}

bool CTrack::KeyValuesEqual(std::uint32_t first, std::uint32_t second) const {
    if (compactKeys_)
        return compactKeys_->ValuesEqual(first, second);
    return first < keys_.size() && second < keys_.size() && keys_[first]->IsEqualValue(*keys_[second]);
}

bool CTrack::CanCompact() const {
    const CHierarchyObject* parent = GetParentObject();
    // The class is looked up by name, so this code needs no header of it; while no such class is
    // registered, tracks are not compacted.
    const std::shared_ptr<CClassTypeInfo> scenario = FindClass("CScenario");
    if (parent == nullptr || !scenario || !parent->IsKindOf(scenario))
        return false;
    // ITrackParent is a separate interface of the parent, which takes a dynamic cast to reach from
    // the CHierarchyObject pointer.
    const auto* host = dynamic_cast<const ITrackParent*>(parent);
    return host != nullptr && host->AllowsCompactTracks();
}

bool CTrack::ApplyKeyValue(std::uint32_t index, float fraction) {
    if ((floatSlot_ != nullptr || colorSlot_ != nullptr) && IsKeptPropertyCurrent()) {
        bool applied = false;
        // KeepFloatSlot sets one slot at most, so the colour way is taken when there is no float
        // slot. A false return means the write was not handled and goes on to the property below.
        if (floatSlot_ != nullptr ? ApplyFloatInPlace(index, fraction, applied)
                                  : ApplyColorInPlace(index, fraction, applied))
            return applied;
    }
    // Held for the write: the target's notification may make the track resolve again.
    const std::shared_ptr<IProperty> property = TargetPropertyForWrite();
    if (!property)
        return false;
    if (compactKeys_)
        return compactKeys_->Apply(property, index, fraction);
    switch (property->GetValueKind()) {
    case kValueFloat:
        return ApplyFromKeyChildren<float>(*this, *property, index, fraction);
    case kValueBool:
        return ApplyFromKeyChildren<bool>(*this, *property, index, fraction);
    case kValueString:
        return ApplyFromKeyChildren<std::string>(*this, *property, index, fraction);
    case kValueVec2:
        return ApplyFromKeyChildren<vec2>(*this, *property, index, fraction);
    case kValueVec3:
        return ApplyFromKeyChildren<vec3>(*this, *property, index, fraction);
    case kValueColor:
        return ApplyFromKeyChildren<color>(*this, *property, index, fraction);
    default:
        return false;
    }
}

bool CTrack::ApplyValueAtTime(float t) {
    const std::uint32_t count = CTrack::GetKeyCount();
    if (count == 0)
        return false;
    if (count == 1)
        return ApplyKeyValue(0, 0.0f);
    // FindKeyIndex may sort the keys, so the times are read after it and not before.
    const auto index = static_cast<std::uint32_t>(std::max(FindKeyIndex(t), 0));
    // At or past the last key there is no next one to blend with, so its value is held.
    if (index + 1 >= CTrack::GetKeyCount())
        return ApplyLastKey();
    float t0 = 0.0f;
    float t1 = 0.0f;
    if (!ReadKeyTime(index, t0) || !ReadKeyTime(index + 1, t1))
        return false;
    float fraction = 0.0f;
    // With keys at 1 and 3, t = 1.5 gives 1 - 1.5 / 2 = 0.25. At t = 0 the sum is -0.5 and the
    // lower limit makes it 0, which holds the first key's value. Two keys at the same time skip
    // the division and give 0.
    if (t1 - t0 > 0.0f)
        fraction = std::max(1.0f - (t1 - t) / (t1 - t0), 0.0f);
    return ApplyKeyValue(index, fraction);
}

bool CTrack::ApplyFirstKey() {
    if (GetKeyCount() == 0)
        return false;
    // The result is not passed on: true from this method means that the track has a key, not that
    // a value was written.
    ApplyKeyValue(0, 0.0f);
    return true;
}

bool CTrack::ApplyLastKey() {
    if (GetKeyCount() == 0)
        return false;
    ApplyKeyValue(GetKeyCount() - 1, 0.0f);
    return true;
}

std::int32_t CTrack::GetKeyTypeId() const {
    std::int32_t result = kTrackDataNone;
    for (const CKey* key : keys_) {
        const std::int32_t id = KeyTypeIdOf(*key);
        if (result == kTrackDataNone)
            result = id;
        else if (id != result)
            return kTrackDataNone;
    }
    return result;
}

void CTrack::RefreshPropertyChoices() {
    // The choices themselves are the editor's; it hears that "Property" changed.
    IEditorModeListner* listener = GetEditorModeListener();
    if (listener != nullptr && IsInHierarchy())
        listener->OnPropertyChanged(GetSelf(), FindProperty("Property", ""));
}

bool CTrack::RemoveRedundantKeys() {
    if (compactKeys_)
        return false;
    // True reports a track with neither keys nor actions. Removing keys below still ends in false.
    if (keys_.empty() && actions_.empty())
        return true;
    if (GetKeyCount() <= 2)
        return false;
    // Sorted directly, whatever autoSort_ says, because the test below compares neighbours in
    // time.
    std::sort(keys_.begin(), keys_.end(),
              [](const CKey* a, const CKey* b) { return a->GetTimeOffset() < b->GetTimeOffset(); });
    ForgetKeySearch();
    std::uint32_t index = 1;
    while (index + 1 < GetKeyCount()) {
        const std::uint32_t before = GetKeyCount();
        // A key equal to both neighbours can go, and the first and last keys are never candidates.
        // Values 5, 5, 5, 5, 7 become 5, 5, 7: the last 5 stays, as it marks where the change
        // begins.
        if (KeyValuesEqual(index - 1, index) && KeyValuesEqual(index, index + 1)) {
            if (CHierarchy* hierarchy = GetOwningHierarchy())
                hierarchy->DeleteObject(keys_[index]->GetSelf());
        }
        // After a removal the next key has moved into this index, so the index stays. If the
        // deletion did not take effect at once, the count is unchanged and moving on lets the loop
        // end.
        if (GetKeyCount() == before)
            ++index;
    }
    return false;
}

void CTrack::RemoveChildAt(std::size_t index) {
    const std::vector<CHierarchyObject*>& children = GetChildren();
    if (index < children.size()) {
        // Done before the base call, which takes the child out of the list it is looked up in;
        // keys_ and actions_ hold raw pointers and must not outlast it.
        Forget(keys_, children[index]);
        Forget(actions_, children[index]);
    }
    ForgetKeyKind();
    CHierarchyObject::RemoveChildAt(index);
}

void CTrack::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    // A new key may be of another kind, so the remembered answer can't stand.
    ForgetKeyKind();
    if (child && child->IsKindOf(CKey::StaticClassInfo()))
        InsertByTime(keys_, static_cast<CKey*>(child.get()), needsSort_);
    else if (child && child->IsKindOf(CAction::StaticClassInfo()))
        InsertByTime(actions_, static_cast<CAction*>(child.get()), needsSort_);
    CHierarchyObject::AddChild(child);
}

void CTrack::PrefetchFrameReads() const {
    if (propertyObjectRaw_ != nullptr)
        PrefetchLine(propertyObjectRaw_);
    if (floatSlot_ != nullptr)
        PrefetchLine(floatSlot_);
    // With a store or a packed copy the frame does not read the key objects, so fetching them
    // would gain nothing.
    if (compactKeys_ || currentKey_ < 0 || packState_ == kPackTimes || packState_ == kPackFloats)
        return;
    const auto current = static_cast<std::size_t>(currentKey_);
    // The current key and the next are the two that a step between keys reads.
    for (std::size_t index = current; index < keys_.size() && index <= current + 1; ++index)
        keys_[index]->PrefetchFrameReads();
}

void CTrack::PackKeyChildren() {
    // Set before the early returns, so a track that can't be packed is marked as tried and
    // PlayFrame does not try again on each frame.
    packState_ = kPackNone;
    if (compactKeys_ || keys_.empty() || keys_.size() > kPackedKeys)
        return;
    // One key that is no float ends the copying of values, but the times are still packed and
    // serve the search.
    bool floats = true;
    for (std::size_t index = 0; index < keys_.size(); ++index) {
        const CKey* key = keys_[index];
        if (key == nullptr)
            return;
        packedTimes_[index] = key->GetTimeOffset();
        packedModes_[index] = key->GetBlendMode();
        // As GetKeyFloat reads a key child.
        if (floats && key->IsKindOf(CKeyBaseFloat::StaticClassInfo()))
            packedFloats_[index] = static_cast<const CKeyBaseFloat*>(key)->GetFloat();
        else
            floats = false;
    }
    // The count is held in 8 bits, which requires kPackedKeys to be no more than 255.
    packedCount_ = static_cast<std::uint8_t>(keys_.size());
    packState_ = floats ? kPackFloats : kPackTimes;
}

namespace {

struct PackedFloatValues {
    const float* values;
    std::size_t count;
    // size and the index operator are what InterpolateKeyValues reads, so the packed array can
    // stand in for a list of keys.
    std::size_t size() const { return count; }
    float operator[](std::size_t index) const { return values[index]; }
};

} // namespace

bool CTrack::BlendPackedFloats(std::uint32_t index, float fraction, float& out) const {
    // BlendFromKeyChildren<float> over keys that all give floats.
    if (index >= packedCount_)
        return false;
    // Its linear blend, the keys' own mode, without the call.
    if (fraction != 0.0f && packedModes_[index] == kBlendLinear && index + 1 < packedCount_) {
        // Floats 2 and 6 at fraction 0.25 give 3.
        out = KeyValue<float>::Lerp(packedFloats_[index], packedFloats_[index + 1], fraction);
        return true;
    }
    // Other blend modes, and a last key without a successor, go through the general interpolation.
    if (fraction != 0.0f)
        return InterpolateKeyValues<float>(PackedFloatValues{packedFloats_, packedCount_}, packedModes_[index], index,
                                           fraction, out);
    out = packedFloats_[index];
    return true;
}

void CTrack::PlayFrame(float seconds) {
    // The base update is called just for tracks with actions; a track of keys alone goes on
    // without it.
    if (!actions_.empty())
        CHierarchyObject::Update(seconds);
    if (!playing_)
        return;
    // Start resets the state to unknown, so packing happens on the first playing frame after it or
    // after the copy was dropped.
    if (packState_ == kPackUnknown)
        PackKeyChildren();
    PrefetchFrameReads();
    float keyTime = 0.0f;
    if (forward_) {
        time_ += seconds;
        if (currentKey_ == -1) {
            // Until the play time reaches the first key nothing is written, and currentKey_ stays
            // -1.
            if (!ReadKeyTime(0, keyTime) || keyTime > time_)
                return;
            currentKey_ = FindKeyIndex(time_);
        }
        // A loop, because one long frame can pass several keys: with keys at 0, 1, 2 and 3 and
        // current key 0, a time of 2.5 moves on to key 2.
        while (static_cast<std::uint32_t>(currentKey_ + 1) < CTrack::GetKeyCount() &&
               ReadKeyTime(static_cast<std::uint32_t>(currentKey_ + 1), keyTime) && keyTime <= time_)
            ++currentKey_;
        if (static_cast<std::uint32_t>(currentKey_ + 1) >= CTrack::GetKeyCount()) {
            // Cleared before the write, so that a Start made by the target's notification is not
            // undone. The last key's exact value is written, however far the frame overshot.
            playing_ = false;
            ApplyLastKey();
            return;
        }
    } else {
        time_ -= seconds;
        if (currentKey_ == -1) {
            // The mirror of the forward case: play waits until the time has come down to the last
            // key.
            if (CTrack::GetKeyCount() == 0 || !ReadKeyTime(CTrack::GetKeyCount() - 1, keyTime) || keyTime < time_)
                return;
            currentKey_ = FindKeyIndex(time_);
        }
        while (currentKey_ >= 0 && ReadKeyTime(static_cast<std::uint32_t>(currentKey_), keyTime) && keyTime >= time_)
            --currentKey_;
        // Here -1 means that the first key has been reached or passed. It can't be taken for a
        // play not yet begun, because playing_ goes false with it.
        if (currentKey_ < 0) {
            playing_ = false;
            ApplyFirstKey();
            return;
        }
    }
    ApplyValueAtTime(time_);
}

bool CTrack::BlendFloatKeys(std::uint32_t index, float fraction, std::int32_t mode, float& out) const {
    // The mode comes from the caller and not from the key. Without packed floats the key children
    // are read with no class test, so all of them must be known to give floats.
    if (packState_ == kPackFloats)
        return InterpolateKeyValues<float>(PackedFloatValues{packedFloats_, packedCount_}, mode, index, fraction, out);
    return InterpolateKeyValues<float>(KnownKeyChildValues<float>{keys_}, mode, index, fraction, out);
}

void CTrack::Update(float seconds) {
    // The short way below runs CTrack's own key search and reads; a derived class may answer
    // those itself.
    if (&typeid(*this) == &typeid(CTrack) && PlayFloatFrame(seconds))
        return;
    PlayFrame(seconds);
}

void CTrack::Destroy() {
    compactKeys_.reset();
    // The lists hold raw pointers to children, so they are emptied before the base class takes the
    // children down.
    keys_.clear();
    actions_.clear();
    ForgetKeyKind();
    targetProperty_.reset();
    floatSlot_ = nullptr;
    colorSlot_ = nullptr;
    // When a handler destroys the track in the middle of its notification, the field reference it
    // was given must stay valid.
    if (!notifyingFloat_)
        floatField_.reset();
    CHierarchyObject::Destroy();
}

void CTrack::OnKeyTimeChanged() {
    // Forgotten first, since SortKeys keeps the last search when it finds the keys in order, and
    // the moved key may still be in order.
    ForgetKeySearch();
    SortKeys();
}

void CTrack::OnLoaded() {
    ForgetKeySearch();
    CHierarchyObject::OnLoaded();
    RefreshPropertyChoices();
}

void CTrack::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    if (field && field->GetName() == "Object")
        RefreshPropertyChoices();
}

void CTrack::ConvertKeysToStore() {
    // The store is made from the keys in their present order, which has to be that of time.
    SortKeys();
    std::shared_ptr<CTrackData> store =
        CTrackData::CreateFromKeys(static_cast<std::uint32_t>(GetKeyTypeId()), keys_);
    // When no store can be made the key children stay as they are and the track works on as
    // before.
    if (!store)
        return;
    // Set before the children go, so the key count and the getters already answer from the store
    // while keys are being removed.
    compactKeys_ = std::move(store);
    // Runs over a copy, because RemoveChildAt takes entries out of keys_ during the loop.
    for (CKey* key : std::vector<CKey*>(keys_)) {
        // Held through the removal, which may drop the parent's reference before DeleteObject is
        // given the child.
        const std::shared_ptr<CHierarchyObject> child = key->GetSelf();
        const std::size_t index = GetChildIndex(key);
        if (index != kNotAChild)
            RemoveChildAt(index);
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->DeleteObject(child);
    }
    keys_.clear();
    ForgetKeyKind();
}

bool CTrack::WriteCustomData(CObjectWriteContext& context) const {
    // Saves off the main thread never edit the live tree: such a save keeps
    // the key children as objects.
    const_cast<CTrack*>(this)->PrepareForBinarySave();
    return CHierarchyObject::WriteCustomData(context);
}

void CTrack::PrepareForBinarySave() {
    if (IsMainThread() && !compactKeys_ && !keysReferenced_ && CanCompact())
        ConvertKeysToStore();
}

void CTrack::PrepareForBinarySave(const std::function<bool(const CHierarchyObject&)>& referenced) {
    // Converting deletes the key objects, so a single key that something refers to keeps the whole
    // track as children. The answer is stored, as WriteCustomData asks again later without the
    // test function.
    keysReferenced_ = std::any_of(keys_.begin(), keys_.end(), [&](const CKey* key) { return referenced(*key); });
    PrepareForBinarySave();
}

bool CTrack::WriteCustomBytes(IStreamWriter& writer) const {
    // Without a store no block is written, and ReadCustomBytes takes the missing block as size 0.
    if (!compactKeys_)
        return true;
    const std::uint32_t header = WriteBlockHeader(writer, kCompactKeysTag);
    // The size is known just after the store has been saved, so the header is written first and
    // filled in afterwards.
    PatchBlockSize(writer, header, compactKeys_->Save(writer));
    return true;
}

bool CTrack::ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) {
    CHierarchyObject::ReadCustomBytes(reader, replacer);
    const std::uint32_t size = ReadBlockHeader(reader, kCompactKeysTag);
    if (size == 0)
        return true;
    // Taken after the header, as the size counts the bytes that follow it.
    const std::uint32_t start = reader.Tell();
    std::shared_ptr<CTrackData> store = CTrackData::CreateFromStream(reader, size);
    // Whatever the store took, the stream goes on after the block.
    reader.Seek(start + size);
    if (store)
        compactKeys_ = std::move(store);
    // The remembered kind was checked against the former keys and may not fit those just read.
    ForgetKeyKind();
    return true;
}

} // namespace Velto
