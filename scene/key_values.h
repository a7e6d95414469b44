/*
 * Gives generic code one set of static calls per value type, so it can handle keys and properties
 * without knowing which typed getter or setter belongs to the type. Each KeyValue specialization
 * forwards to the matching CKey and IProperty methods and adds exact comparison. The types that
 * can be blended also have Lerp and CatmullRom. InterpolateKeyValues picks between them by blend
 * mode and index, and leaves those two calls out for bool and string.
 */
#pragma once
// What the keys and the compact store do with a value of each type: read it
// from a key, read and write it through a property, compare it exactly and
// blend it (per component in 32-bit floats; rotations by slerp and squad).
#include "core/math_types.h"
#include "reflection/field_property.h"
#include "scene/key.h"
#include "scene/scene_math.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Velto {

// Declared without a body, so using a value type that has no specialization fails at compile time.
template <class T>
struct KeyValue;

template <>
struct KeyValue<float> {
    static float Of(const CKey& key) { return key.GetFloat(); }
    static bool TryGet(const CKey& key, float& out) { return key.TryGetFloat(out); }
    static bool Read(const IProperty& property, float& out) { return property.GetFloat(out); }
    static void Write(IProperty& property, float value) { property.SetFloat(value); }
    static bool Equal(float a, float b) { return a == b; }
    // t is not clamped, so values outside 0 to 1 extrapolate. From 2 to 6 at 0.25 this gives 2 + 4
    // * 0.25 = 3.
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float CatmullRom(float p0, float p1, float p2, float p3, float t) {
        // The qualifier is needed: inside the struct the plain name finds this member, which takes
        // the same arguments and would call itself without end.
        return Velto::CatmullRom(p0, p1, p2, p3, t);
    }
};

template <>
struct KeyValue<vec2> {
    static const vec2& Of(const CKey& key) { return key.GetVec2(); }
    static bool TryGet(const CKey& key, vec2& out) { return key.TryGetVec2(out); }
    static bool Read(const IProperty& property, vec2& out) { return property.GetVec2(out); }
    static void Write(IProperty& property, const vec2& value) { property.SetVec2(value); }
    static bool Equal(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }
    static vec2 Lerp(const vec2& a, const vec2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static vec2 CatmullRom(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t) {
        return CatmullRomVec2(p0, p1, p2, p3, t);
    }
};

template <>
struct KeyValue<vec3> {
    static const vec3& Of(const CKey& key) { return key.GetVec3(); }
    static bool TryGet(const CKey& key, vec3& out) { return key.TryGetVec3(out); }
    static bool Read(const IProperty& property, vec3& out) { return property.GetVec3(out); }
    static void Write(IProperty& property, const vec3& value) { property.SetVec3(value); }
    static bool Equal(const vec3& a, const vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    static vec3 Lerp(const vec3& a, const vec3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t) {
        // The weights depend only on t, so they are worked out once and shared by all components.
        const CatmullRomWeights w = MakeCatmullRomWeights(t);
        return {w.w0 * p0.x + w.w1 * p1.x + w.w2 * p2.x + w.w3 * p3.x,
                w.w0 * p0.y + w.w1 * p1.y + w.w2 * p2.y + w.w3 * p3.y,
                w.w0 * p0.z + w.w1 * p1.z + w.w2 * p2.z + w.w3 * p3.z};
    }
};

template <>
struct KeyValue<color> {
    static const color& Of(const CKey& key) { return key.GetColor(); }
    static bool TryGet(const CKey& key, color& out) { return key.TryGetColor(out); }
    static bool Read(const IProperty& property, color& out) { return property.GetColor(out); }
    static void Write(IProperty& property, const color& value) { property.SetColor(value); }
    static bool Equal(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    static color Lerp(const color& a, const color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static color CatmullRom(const color& p0, const color& p1, const color& p2, const color& p3, float t) {
        const CatmullRomWeights w = MakeCatmullRomWeights(t);
        return {w.w0 * p0.r + w.w1 * p1.r + w.w2 * p2.r + w.w3 * p3.r,
                w.w0 * p0.g + w.w1 * p1.g + w.w2 * p2.g + w.w3 * p3.g,
                w.w0 * p0.b + w.w1 * p1.b + w.w2 * p2.b + w.w3 * p3.b,
                w.w0 * p0.a + w.w1 * p1.a + w.w2 * p2.a + w.w3 * p3.a};
    }
};

// Has no TryGet, since CKey offers none for rotations; generic code that calls TryGet does not
// compile for this type.
template <>
struct KeyValue<quaternion> {
    static const quaternion& Of(const CKey& key) { return key.GetQuaternion(); }
    static bool Read(const IProperty& property, quaternion& out) { return property.GetQuaternion(out); }
    static void Write(IProperty& property, const quaternion& value) { property.SetQuaternion(value); }
    // Compares components, not rotations: q and -q turn an object the same way but count as
    // different here.
    static bool Equal(const quaternion& a, const quaternion& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    static quaternion Lerp(const quaternion& a, const quaternion& b, float t) { return quaternion::Slerp(a, b, t); }
    static quaternion CatmullRom(const quaternion& p0, const quaternion& p1, const quaternion& p2,
                                 const quaternion& p3, float t) {
        // The two ends of the segment go first and the outer neighbours after them, unlike the
        // time order of this function's own parameters. All four have the same type, so the
        // compiler would not notice a mix-up.
        return quaternion::Squad(p1, p2, p0, p3, t);
    }
};

template <>
struct KeyValue<bool> {
    static bool Of(const CKey& key) { return key.GetBool(); }
    static bool TryGet(const CKey& key, bool& out) { return key.TryGetBool(out); }
    static bool Read(const IProperty& property, bool& out) { return property.GetBool(out); }
    static void Write(IProperty& property, bool value) { property.SetBool(value); }
    static bool Equal(bool a, bool b) { return a == b; }
};

template <>
struct KeyValue<std::string> {
    static const std::string& Of(const CKey& key) { return key.GetString(); }
    static bool TryGet(const CKey& key, std::string& out) { return key.TryGetString(out); }
    static bool Read(const IProperty& property, std::string& out) { return property.GetString(out); }
    static void Write(IProperty& property, const std::string& value) { property.SetString(value); }
    static bool Equal(const std::string& a, const std::string& b) { return a == b; }
};

// The value of an array of key values at (mode, index, fraction) as a track
// blends it: hold for modes 0 and 4, and for bool and string keys in modes 1
// and 3 as well; modes above 4 fail. Past the last index there is nothing to
// blend towards, so the value there holds.
template <class T, class Values>
bool InterpolateKeyValues(const Values& values, std::int32_t mode, std::uint32_t index, float fraction, T& out) {
    constexpr bool kDiscrete = std::is_same_v<T, bool> || std::is_same_v<T, std::string>;
    const std::size_t count = values.size();
    // An empty array fails for every index. On failure out keeps what the caller had in it.
    if (index >= count || mode < 0 || mode > 4)
        return false;
    const bool hasNext = index + 1 < count;
    if (mode == kBlendStepAtHalf) {
        // With values 10, 20, 30 and index 1, fraction 0.49 gives 20 and 0.5 gives 30; index 2
        // gives 30 at any fraction. T(...) turns both branches into plain values, also when the
        // container's operator[] returns something that merely converts to T.
        out = hasNext && fraction >= 0.5f ? T(values[index + 1]) : T(values[index]);
        return true;
    }
    // Has to be decided at compile time: the bool and string specializations have no Lerp or
    // CatmullRom, so an ordinary if would not compile for them.
    if constexpr (!kDiscrete) {
        if (hasNext && mode == kBlendLinear) {
            out = KeyValue<T>::Lerp(values[index], values[index + 1], fraction);
            return true;
        }
        if (hasNext && mode == kBlendCatmullRom) {
            // At either end of the array the missing neighbour is replaced by the nearer end of
            // the segment. With four values, index 0 uses values[0] as both p0 and p1, and index 2
            // uses values[3] as both p2 and p3. Reading values[index + 1] is within range because
            // hasNext was tested above.
            const T& p0 = index > 0 ? values[index - 1] : values[index];
            const T& p3 = index + 2 < count ? values[index + 2] : values[index + 1];
            out = KeyValue<T>::CatmullRom(p0, values[index], values[index + 1], p3, fraction);
            return true;
        }
    }
    // Blending modes also arrive here at the last index, where they give that value unchanged
    // whatever the fraction.
    out = values[index];
    return true;
}

} // namespace Velto
