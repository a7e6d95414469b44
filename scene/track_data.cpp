/*
 * Keeps the keys of a track as typed arrays and moves them to and from a binary block. A store
 * comes either from key objects through CreateFromKeys or from a stream through CreateFromStream;
 * both switch on the type id to pick one instantiation of track_data. Save writes the type id
 * first, CreateFromStream consumes it, and ReadBody takes over from the count. The values live in
 * the typed store and the time and blend mode records in the base class, so index i must mean the
 * same key in both arrays. A getter or setter for another value type answers false instead of
 * converting.
 */
#include "scene/track_data.h"

#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "reflection/field_property.h"
#include "scene/key_values.h"

#include <algorithm>
#include <type_traits>

namespace Velto {
namespace {

// How each value type is written and read in the block.
template <class T>
struct StoredValue;

// Write returns the byte count that Save adds up, and Read succeeds only when the full width
// arrived. The unnamed parameter of Read is the number of bytes left in the block; only the string
// form needs it, the others have a fixed size that ReadBody checks beforehand.
template <>
struct StoredValue<float> {
    static constexpr std::uint32_t kMinimumSize = 4;
    static std::uint32_t Write(IStreamWriter& writer, float value) { return writer.Write32(value); }
    static bool Read(IStreamReader& reader, std::uint32_t, float& out) { return reader.Read32(out) == 4; }
};

template <>
struct StoredValue<vec2> {
    static constexpr std::uint32_t kMinimumSize = 8;
    static std::uint32_t Write(IStreamWriter& writer, const vec2& value) {
        return writer.Write32(value.x) + writer.Write32(value.y);
    }
    static bool Read(IStreamReader& reader, std::uint32_t, vec2& out) {
        // The && fixes the order, x before y, and stops at the first short read, which may leave
        // out half filled.
        return reader.Read32(out.x) == 4 && reader.Read32(out.y) == 4;
    }
};

template <>
struct StoredValue<vec3> {
    static constexpr std::uint32_t kMinimumSize = 12;
    static std::uint32_t Write(IStreamWriter& writer, const vec3& value) {
        return writer.Write32(value.x) + writer.Write32(value.y) + writer.Write32(value.z);
    }
    static bool Read(IStreamReader& reader, std::uint32_t, vec3& out) {
        return reader.Read32(out.x) == 4 && reader.Read32(out.y) == 4 && reader.Read32(out.z) == 4;
    }
};

template <>
struct StoredValue<color> {
    static constexpr std::uint32_t kMinimumSize = 16;
    static std::uint32_t Write(IStreamWriter& writer, const color& value) {
        return writer.Write32(value.r) + writer.Write32(value.g) + writer.Write32(value.b) + writer.Write32(value.a);
    }
    static bool Read(IStreamReader& reader, std::uint32_t, color& out) {
        return reader.Read32(out.r) == 4 && reader.Read32(out.g) == 4 && reader.Read32(out.b) == 4 &&
               reader.Read32(out.a) == 4;
    }
};

template <>
struct StoredValue<bool> {
    static constexpr std::uint32_t kMinimumSize = 1;
    static std::uint32_t Write(IStreamWriter& writer, bool value) {
        return writer.Write8(static_cast<std::uint8_t>(value ? 1 : 0));
    }
    static bool Read(IStreamReader& reader, std::uint32_t, bool& out) {
        std::uint8_t byte = 0;
        if (reader.ReadU8(byte) != 1)
            return false;
        // A nonzero byte of whatever value reads as true, although Write emits only 0 or 1.
        out = byte != 0;
        return true;
    }
};

template <>
struct StoredValue<std::string> {
    // The length field alone, which is all an empty string takes.
    static constexpr std::uint32_t kMinimumSize = 4;
    static std::uint32_t Write(IStreamWriter& writer, const std::string& value) {
        const auto length = static_cast<std::uint32_t>(value.size());
        return writer.Write32(length) + writer.Write(value.data(), length);
    }
    // The length is checked against the bytes left before anything is allocated.
    static bool Read(IStreamReader& reader, std::uint32_t bytesLeft, std::string& out) {
        std::uint32_t length = 0;
        // bytesLeft was measured before the length was read, hence the 4 taken off. The caller
        // must have made sure of at least 4 bytes, or the unsigned subtraction would wrap and let
        // a huge length through. With 10 bytes left, a length of 6 passes and 7 is refused.
        if (reader.ReadU32(length) != 4 || length > bytesLeft - 4)
            return false;
        out.resize(length);
        return length == 0 || reader.Read(out.data(), length) == length;
    }
};

// T is the value type and N the type id that goes with it; the pairing is made in the switches of
// CreateFromKeys and CreateFromStream. Append and ReadBody are where the store grows, and both
// must leave values_ and records_ equally long.
template <class T, std::uint32_t N>
class track_data final : public CTrackData {
public:
    // The layout has to stay in step with CreateFromStream and ReadBody. Two float keys give 4
    // bytes of id, 4 of count, 8 of values and 16 of records, so 32 is returned.
    std::uint32_t Save(IStreamWriter& writer) const override {
        std::uint32_t bytes = writer.Write32(N);
        bytes += writer.Write32(static_cast<std::uint32_t>(values_.size()));
        // T(value) hands Write a plain T even where the container does not store T as such, as
        // with vector<bool>.
        for (const auto& value : values_)
            bytes += StoredValue<T>::Write(writer, T(value));
        for (const STrackKeyRecord& record : records_)
            bytes += writer.Write32(record.time) + writer.Write32(record.blendMode);
        return bytes;
    }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(values_.size()); }
    std::uint32_t GetTypeId() const override { return N; }

    // The twelve accessors pass their own value type to GetAs or SetAs, which compare it with T at
    // compile time. A vec3 store therefore answers GetVec3 and refuses GetVec2.
    bool GetString(std::uint32_t index, std::string& out) const override { return GetAs(index, out); }
    bool GetVec3(std::uint32_t index, vec3& out) const override { return GetAs(index, out); }
    bool GetVec2(std::uint32_t index, vec2& out) const override { return GetAs(index, out); }
    bool GetColor(std::uint32_t index, color& out) const override { return GetAs(index, out); }
    bool GetBool(std::uint32_t index, bool& out) const override { return GetAs(index, out); }
    bool GetFloat(std::uint32_t index, float& out) const override { return GetAs(index, out); }
    bool SetString(std::uint32_t index, const std::string& value) override { return SetAs(index, value); }
    bool SetVec3(std::uint32_t index, const vec3& value) override { return SetAs(index, value); }
    bool SetVec2(std::uint32_t index, const vec2& value) override { return SetAs(index, value); }
    bool SetColor(std::uint32_t index, const color& value) override { return SetAs(index, value); }
    bool SetBool(std::uint32_t index, bool value) override { return SetAs(index, value); }
    bool SetFloat(std::uint32_t index, float value) override { return SetAs(index, value); }

    // An index past the end gives false, even when both indices are the same. Times and blend
    // modes are not compared.
    bool ValuesEqual(std::uint32_t first, std::uint32_t second) const override {
        return first < values_.size() && second < values_.size() &&
               KeyValue<T>::Equal(T(values_[first]), T(values_[second]));
    }

    // The index is checked against both arrays, values_ here and records_ in GetBlendMode.
    // Fraction 0 copies the key's own value and skips the interpolation, which gets the whole
    // value array because a blend needs neighbouring keys.
    bool Apply(const std::shared_ptr<IProperty>& property, std::uint32_t index, float fraction) const override {
        std::int32_t mode = 0;
        if (index >= values_.size() || !GetBlendMode(index, mode))
            return false;
        T value{};
        if (fraction == 0.0f)
            value = values_[index];
        else if (!InterpolateKeyValues<T>(values_, mode, index, fraction, value))
            return false;
        // A null property is not a failure: the value is worked out, nothing is written and the
        // result is still true.
        if (property)
            KeyValue<T>::Write(*property, value);
        return true;
    }

    bool BlendFloat(std::uint32_t index, float fraction, float& out, bool& outIsFloatStore) const override {
        if constexpr (std::is_same_v<T, float>) {
            // Set before the checks, so a caller can tell two kinds of false apart: with the flag
            // set, the index or the blend failed; with it clear, the store does not hold floats.
            outIsFloatStore = true;
            std::int32_t mode = 0;
            if (index >= values_.size() || !GetBlendMode(index, mode))
                return false;
            if (fraction == 0.0f) {
                out = values_[index];
                return true;
            }
            return InterpolateKeyValues<T>(values_, mode, index, fraction, out);
        } else {
            return CTrackData::BlendFloat(index, fraction, out, outIsFloatStore);
        }
    }

    // Adds to both arrays at once to keep them parallel. Nothing is sorted here, so the caller
    // must append in time order.
    void Append(const T& value, const STrackKeyRecord& record) {
        values_.push_back(value);
        records_.push_back(record);
    }

    // Count, values and records within byteLimit; false as soon as one does not fit.
    bool ReadBody(IStreamReader& reader, std::uint32_t byteLimit) {
        // The limit counts from here, after the type id, which the caller has already taken off
        // it.
        const std::uint32_t start = reader.Tell();
        // Yields 0 once the reader has gone past the limit, where a plain subtraction would wrap
        // to a huge number.
        const auto bytesLeft = [&] {
            const std::uint32_t used = reader.Tell() - start;
            return used < byteLimit ? byteLimit - used : 0u;
        };
        std::uint32_t count = 0;
        if (bytesLeft() < 4 || reader.ReadU32(count) != 4)
            return false;
        // The smallest space one key can take, its value plus 8 bytes of record. For floats that
        // is 12, so 100 bytes left allow a count of 8 at most. Checking this before reserve ties
        // the memory asked for to the size of the block rather than to the count it claims.
        constexpr std::uint32_t kMinimumPerKey = StoredValue<T>::kMinimumSize + 8;
        if (count > bytesLeft() / kMinimumPerKey)
            return false;
        values_.reserve(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            T value{};
            // Checked again for each value, since strings can use up more than their minimum. The
            // first test also guarantees the 4 bytes that the string Read subtracts.
            if (bytesLeft() < StoredValue<T>::kMinimumSize || !StoredValue<T>::Read(reader, bytesLeft(), value))
                return false;
            values_.push_back(std::move(value));
        }
        // Long strings may have eaten the room for the records. Two strings of 4 and 6 characters
        // in 30 bytes pass the count check (30 / 12 = 2) but take 18, leaving 12, and 12 / 8 = 1
        // is below 2. Dividing avoids the overflow that count * 8 could have.
        if (bytesLeft() / 8 < count)
            return false;
        records_.resize(count);
        for (STrackKeyRecord& record : records_) {
            if (reader.Read32(record.time) != 4 || reader.Read32(record.blendMode) != 4)
                return false;
        }
        // Bytes left over inside the limit are neither read nor refused; the reader stands just
        // after the last record.
        return true;
    }

private:
    // The branch for a different type is chosen at compile time, so no conversion between T and U
    // has to exist. On false, out is left as it was.
    template <class U>
    bool GetAs(std::uint32_t index, U& out) const {
        if constexpr (std::is_same_v<T, U>) {
            if (index >= values_.size())
                return false;
            out = values_[index];
            return true;
        } else {
            return false;
        }
    }
    // Replaces an existing value and never appends. The times version stays put, as no time moves.
    template <class U>
    bool SetAs(std::uint32_t index, const U& value) {
        if constexpr (std::is_same_v<T, U>) {
            if (index >= values_.size())
                return false;
            values_[index] = value;
            return true;
        } else {
            return false;
        }
    }

    // Bools packed one bit per key.
    std::vector<T> values_;
};

// Null keys and keys that give no value of type T are skipped, so positions in the store can
// differ from those in keys: five entries with a null at 1 make a store of four, where index 1 is
// the former index 2. With no usable key the result is an empty store, not null.
template <class T, std::uint32_t N>
std::shared_ptr<CTrackData> FromKeys(const std::vector<CKey*>& keys) {
    auto store = std::make_shared<track_data<T, N>>();
    for (const CKey* key : keys) {
        T value{};
        if (key != nullptr && KeyValue<T>::TryGet(*key, value))
            store->Append(value, {key->GetTimeOffset(), key->GetBlendMode()});
    }
    return store;
}

// A failed ReadBody may have filled the store partly, so the store is dropped whole. The reader is
// not moved back.
template <class T, std::uint32_t N>
std::shared_ptr<CTrackData> FromStream(IStreamReader& reader, std::uint32_t byteLimit) {
    auto store = std::make_shared<track_data<T, N>>();
    if (!store->ReadBody(reader, byteLimit))
        return nullptr;
    return store;
}

} // namespace

// Defaults for a store that lacks the value type: they refuse and leave out untouched.
bool CTrackData::GetString(std::uint32_t, std::string&) const { return false; }
bool CTrackData::GetVec3(std::uint32_t, vec3&) const { return false; }
bool CTrackData::GetVec2(std::uint32_t, vec2&) const { return false; }
bool CTrackData::GetColor(std::uint32_t, color&) const { return false; }
bool CTrackData::GetBool(std::uint32_t, bool&) const { return false; }
bool CTrackData::GetFloat(std::uint32_t, float&) const { return false; }
bool CTrackData::SetString(std::uint32_t, const std::string&) { return false; }
bool CTrackData::SetVec3(std::uint32_t, const vec3&) { return false; }
bool CTrackData::SetVec2(std::uint32_t, const vec2&) { return false; }
bool CTrackData::SetColor(std::uint32_t, const color&) { return false; }
bool CTrackData::SetBool(std::uint32_t, bool) { return false; }
bool CTrackData::SetFloat(std::uint32_t, float) { return false; }

bool CTrackData::GetBlendMode(std::uint32_t index, std::int32_t& out) const {
    if (index >= records_.size())
        return false;
    out = records_[index].blendMode;
    return true;
}

bool CTrackData::SetBlendMode(std::uint32_t index, std::int32_t mode) {
    if (index >= records_.size())
        return false;
    records_[index].blendMode = mode;
    return true;
}

// Moving a key past its neighbour leaves the arrays out of time order, as only the one record
// changes.
bool CTrackData::SetTime(std::uint32_t index, float time) {
    if (index >= records_.size())
        return false;
    records_[index].time = time;
    // Raised on every successful call, even if the time is the same as before, so a search kept
    // over the old times is given up.
    ++timesVersion_;
    return true;
}

// An id without a case, such as kTrackDataNone or kTrackDataQuaternion, gives null. A type added
// here needs its case in CreateFromStream too, or its saved block could not be read back.
std::shared_ptr<CTrackData> CTrackData::CreateFromKeys(std::uint32_t typeId, const std::vector<CKey*>& keys) {
    switch (typeId) {
    case kTrackDataFloat:
        return FromKeys<float, kTrackDataFloat>(keys);
    case kTrackDataBool:
        return FromKeys<bool, kTrackDataBool>(keys);
    case kTrackDataString:
        return FromKeys<std::string, kTrackDataString>(keys);
    case kTrackDataVec2:
        return FromKeys<vec2, kTrackDataVec2>(keys);
    case kTrackDataVec3:
        return FromKeys<vec3, kTrackDataVec3>(keys);
    case kTrackDataColor:
        return FromKeys<color, kTrackDataColor>(keys);
    default:
        return nullptr;
    }
}

std::shared_ptr<CTrackData> CTrackData::CreateFromStream(IStreamReader& reader, std::uint32_t byteLimit) {
    std::uint32_t typeId = 0;
    if (byteLimit < 4 || reader.ReadU32(typeId) != 4)
        return nullptr;
    // Cannot wrap, since a limit below 4 has already returned.
    const std::uint32_t rest = byteLimit - 4;
    switch (typeId) {
    case kTrackDataFloat:
        return FromStream<float, kTrackDataFloat>(reader, rest);
    case kTrackDataBool:
        return FromStream<bool, kTrackDataBool>(reader, rest);
    case kTrackDataString:
        return FromStream<std::string, kTrackDataString>(reader, rest);
    case kTrackDataVec2:
        return FromStream<vec2, kTrackDataVec2>(reader, rest);
    case kTrackDataVec3:
        return FromStream<vec3, kTrackDataVec3>(reader, rest);
    case kTrackDataColor:
        return FromStream<color, kTrackDataColor>(reader, rest);
    default:
        return nullptr;
    }
}

} // namespace Velto
