#pragma once
// CTrackData: a track's keys as one compact store, two arrays of equal length
// in time order: the values and the {time, blend mode} records. It replaces
// the key children of a track when the hierarchy is saved in the binary
// object stream, and travels there as the track's block:
//   u32 type id, u32 count n, n values, n records (f32 time, i32 blend mode),
// little-endian; values: float 4 bytes, bool 1 byte, string u32 length and
// the bytes, vec2 8, vec3 12, colour 16.
#include "core/math_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CKey;
class IProperty;
class IStreamReader;
class IStreamWriter;

// The type ids of the stores, as the stream names them.
enum TrackDataType : std::uint32_t {
    kTrackDataNone = 0,
    kTrackDataFloat = 3,
    kTrackDataBool = 5,
    kTrackDataString = 6,
    kTrackDataVec2 = 8,
    kTrackDataVec3 = 9,
    kTrackDataQuaternion = 10,
    kTrackDataColor = 11,
};

struct STrackKeyRecord {
    float time = 0.0f;
    std::int32_t blendMode = 0;
};

class CTrackData {
public:
    virtual ~CTrackData() = default;

    // The bytes written.
    virtual std::uint32_t Save(IStreamWriter& writer) const = 0;
    virtual std::uint32_t GetCount() const = 0;
    virtual std::uint32_t GetTypeId() const = 0;

    // The store of that value type answers for an index below the count;
    // every other store answers false.
    virtual bool GetString(std::uint32_t index, std::string& out) const;
    virtual bool GetVec3(std::uint32_t index, vec3& out) const;
    virtual bool GetVec2(std::uint32_t index, vec2& out) const;
    virtual bool GetColor(std::uint32_t index, color& out) const;
    virtual bool GetBool(std::uint32_t index, bool& out) const;
    virtual bool GetFloat(std::uint32_t index, float& out) const;
    virtual bool SetString(std::uint32_t index, const std::string& value);
    virtual bool SetVec3(std::uint32_t index, const vec3& value);
    virtual bool SetVec2(std::uint32_t index, const vec2& value);
    virtual bool SetColor(std::uint32_t index, const color& value);
    virtual bool SetBool(std::uint32_t index, bool value);
    virtual bool SetFloat(std::uint32_t index, float value);

    bool GetBlendMode(std::uint32_t index, std::int32_t& out) const;
    bool SetBlendMode(std::uint32_t index, std::int32_t mode);
    bool GetTime(std::uint32_t index, float& out) const {
        if (index >= records_.size())
            return false;
        out = records_[index].time;
        return true;
    }
    // Does not re-sort.
    bool SetTime(std::uint32_t index, float time);
    // Counts the changes of the times, so a search kept over them knows when to start again.
    std::uint32_t GetTimesVersion() const { return timesVersion_; }

    // Both values readable and exactly equal.
    virtual bool ValuesEqual(std::uint32_t first, std::uint32_t second) const = 0;
    // Writes the value of key index at the fraction into the property, blended
    // as the track blends; false for an index past the end or a blend mode
    // above 4.
    virtual bool Apply(const std::shared_ptr<IProperty>& property, std::uint32_t index, float fraction) const = 0;
    // What Apply would write, for a store of floats; false, with outIsFloatStore clear, for every other store.
    virtual bool BlendFloat(std::uint32_t index, float fraction, float& out, bool& outIsFloatStore) const {
        (void)index;
        (void)fraction;
        (void)out;
        outIsFloatStore = false;
        return false;
    }

    // A store of the type (3, 5, 6, 8, 9 or 11) from the keys that give a value
    // of it; none for any other type.
    static std::shared_ptr<CTrackData> CreateFromKeys(std::uint32_t typeId, const std::vector<CKey*>& keys);
    // Reads a store of at most byteLimit bytes. None for an unknown type, or
    // when the count or a string length runs past the limit or the stream: a
    // corrupt block makes no store.
    static std::shared_ptr<CTrackData> CreateFromStream(IStreamReader& reader, std::uint32_t byteLimit);

protected:
    std::vector<STrackKeyRecord> records_;

private:
    std::uint32_t timesVersion_ = 0;
};

} // namespace Velto
