/*
 * Converts the one value behind a variant to the type a caller asks for. CVariantImpl<T> chooses
 * each conversion at compile time from T and reads the value through value_; a getter with no
 * conversion for T answers false and leaves out untouched. Floating-point values reach the integer
 * getters through TruncateToInt64 and then Low32 or a byte mask, so they wrap instead of
 * saturating. CFlagVariantImpl answers the number, bool and text getters from a single bit. The
 * template bodies live here, so the instantiations near the end decide which T can be linked.
 */
#include "reflection/variant.h"

#include "core/value_text.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace Velto {
namespace {

// bool is in none of these groups, so CVariantImpl<bool> answers GetAsBool and GetAsString but
// refuses the number getters.
template <class T>
constexpr bool kIsInteger = std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>;
template <class T>
constexpr bool kIsFloating = std::is_same_v<T, float> || std::is_same_v<T, double>;
template <class T>
constexpr bool kIsNumber = kIsInteger<T> || kIsFloating<T>;
template <class T>
constexpr bool kIsReferenceValue = std::is_same_v<T, reference_ptr<CRttiClass>>;

// Truncation toward zero to 64 bits; a value that does not fit (NaN too)
// gives the processor's "integer indefinite", as a plain conversion would.
std::int64_t TruncateToInt64(double value) {
    // 2^63, which a double holds exactly; the largest int64 would round up to this same number.
    constexpr double kLimit = 9223372036854775808.0;
    // Written as a negated range test so that NaN, which fails both comparisons, lands here too.
    // The low 32 bits of the result are zero, so 1e20 or NaN reads as 0 through GetAsInt,
    // GetAsUInt and GetAsChar.
    if (!(value > -kLimit && value < kLimit))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

// Narrows to float without an out-of-range conversion, which C++ leaves undefined: 1e39 becomes
// +infinity and -1e39 -infinity. NaN and infinities skip the test and go through the cast.
float NearestFloat(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Low 32 bits of a 64-bit number, as the signed or unsigned word.
template <class Out>
Out Low32(std::int64_t value) {
    // Wraps modulo 2^32: 3000000000 gives -1294967296 as the signed word, and -1 gives 4294967295
    // as the unsigned one.
    return static_cast<Out>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

} // namespace

// A GUID is wrapped in a new reference and text is parsed into one. The answer for text is true
// whatever it holds, as in the other getters that parse, so true does not show that the text was
// well formed.
template <class T>
bool CVariantImpl<T>::GetAsReference(reference_ptr<CRttiClass>& out) const {
    if constexpr (kIsReferenceValue<T>) {
        out = *value_;
        return true;
    } else if constexpr (std::is_same_v<T, KYVE_GUID>) {
        out = reference_ptr<CRttiClass>(*value_);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ParseReference(*value_);
        return true;
    }
    return false;
}

template <class T>
bool CVariantImpl<T>::GetAsGuid(KYVE_GUID& out) const {
    if constexpr (kIsReferenceValue<T>) {
        out = value_->GetGuid();
        return true;
    } else if constexpr (std::is_same_v<T, KYVE_GUID>) {
        out = *value_;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ParseGuid(*value_);
        return true;
    }
    return false;
}

template <class T>
bool CVariantImpl<T>::GetAsColor(color& out) const {
    if constexpr (std::is_same_v<T, color>) {
        out = *value_;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ParseColor(*value_);
        return true;
    }
    return false;
}

// Only a held quaternion answers; there is no text form in either direction, and GetAsString
// refuses quaternions as well.
template <class T>
bool CVariantImpl<T>::GetAsQuaternion(quaternion& out) const {
    if constexpr (std::is_same_v<T, quaternion>) {
        out = *value_;
        return true;
    }
    return false;
}

template <class T>
bool CVariantImpl<T>::GetAsVec3(vec3& out) const {
    if constexpr (std::is_same_v<T, vec3>) {
        out = *value_;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ParseVec3(*value_);
        return true;
    }
    return false;
}

template <class T>
bool CVariantImpl<T>::GetAsVec2(vec2& out) const {
    if constexpr (std::is_same_v<T, vec2>) {
        out = *value_;
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = ParseVec2(*value_);
        return true;
    }
    return false;
}

// Keeps the lowest byte: 321 (0x141) gives 0x41, and 321.9 gives the same after truncation. Text
// is refused, not read as its first character.
template <class T>
bool CVariantImpl<T>::GetAsChar(char& out) const {
    if constexpr (kIsInteger<T>) {
        out = static_cast<char>(static_cast<std::uint32_t>(*value_) & 0xFF);
        return true;
    } else if constexpr (kIsFloating<T>) {
        out = static_cast<char>(static_cast<std::uint64_t>(TruncateToInt64(*value_)) & 0xFF);
        return true;
    }
    return false;
}

template <class T>
bool CVariantImpl<T>::GetAsString(std::string& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        out = BoolToString(*value_);
    } else if constexpr (kIsInteger<T>) {
        // Unsigned words print as the signed number of the same bits.
        out = IntToString(static_cast<std::int32_t>(*value_));
    } else if constexpr (kIsFloating<T>) {
        out = DoubleToString(*value_);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = *value_;
    } else if constexpr (std::is_same_v<T, vec2>) {
        out = Vec2ToString(*value_);
    } else if constexpr (std::is_same_v<T, vec3>) {
        out = Vec3ToString(*value_);
    } else if constexpr (std::is_same_v<T, color>) {
        out = ColorToString(*value_);
    } else if constexpr (std::is_same_v<T, KYVE_GUID>) {
        out = FormatGuid(*value_);
    } else if constexpr (kIsReferenceValue<T>) {
        out = FormatGuid(value_->GetGuid());
    } else {
        // Of the instantiated types only quaternion gets here.
        return false;
    }
    return true;
}

template <class T>
bool CVariantImpl<T>::GetAsBool(bool& out) const {
    if constexpr (std::is_same_v<T, bool>) {
        out = *value_;
    } else if constexpr (kIsNumber<T>) {
        // NaN is not equal to 0, so it reads as true.
        out = *value_ != 0;
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = StringToBool(*value_);
    } else {
        return false;
    }
    return true;
}

template <class T>
bool CVariantImpl<T>::GetAsDouble(double& out) const {
    if constexpr (kIsNumber<T>) {
        out = static_cast<double>(*value_);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = StringToDouble(*value_);
    } else {
        return false;
    }
    return true;
}

// double is tested before kIsNumber, which also covers it, because only double can exceed the
// float range. Integers above 2^24 may round: 16777217 gives 16777216.
template <class T>
bool CVariantImpl<T>::GetAsFloat(float& out) const {
    if constexpr (std::is_same_v<T, double>) {
        out = NearestFloat(*value_);
    } else if constexpr (kIsNumber<T>) {
        out = static_cast<float>(*value_);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = NearestFloat(StringToDouble(*value_));
    } else {
        return false;
    }
    return true;
}

// Negative numbers wrap: -1 and -1.5 both give 4294967295. Text has its own parser and does not
// pass through double.
template <class T>
bool CVariantImpl<T>::GetAsUInt(std::uint32_t& out) const {
    if constexpr (kIsInteger<T>) {
        out = static_cast<std::uint32_t>(*value_);
    } else if constexpr (kIsFloating<T>) {
        out = Low32<std::uint32_t>(TruncateToInt64(*value_));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = StringToUInt(*value_);
    } else {
        return false;
    }
    return true;
}

template <class T>
bool CVariantImpl<T>::GetAsInt(std::int32_t& out) const {
    if constexpr (kIsInteger<T>) {
        out = static_cast<std::int32_t>(*value_);
    } else if constexpr (kIsFloating<T>) {
        out = Low32<std::int32_t>(TruncateToInt64(*value_));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = StringToInt(*value_);
    } else {
        return false;
    }
    return true;
}

// Builds the clone from the value that value_ refers to at the time of the call.
template <class T>
std::shared_ptr<IVariant> CVariantImpl<T>::Clone() const {
    return std::make_shared<CVariantValImpl<T>>(*value_);
}

// A new T needs a line here, or its getters will not link. It also needs a branch in each getter
// that should support it; without one the getter compiles and answers false.
template class CVariantImpl<bool>;
template class CVariantImpl<std::int32_t>;
template class CVariantImpl<std::uint32_t>;
template class CVariantImpl<float>;
template class CVariantImpl<double>;
template class CVariantImpl<std::string>;
template class CVariantImpl<vec2>;
template class CVariantImpl<vec3>;
template class CVariantImpl<color>;
template class CVariantImpl<quaternion>;
template class CVariantImpl<KYVE_GUID>;
template class CVariantImpl<reference_ptr<CRttiClass>>;

// Unlike CVariantImpl<bool>, a flag answers this and the number getters, giving the number 0 or 1,
// not the characters '0' or '1'.
bool CFlagVariantImpl::GetAsChar(char& out) const {
    out = Bit() ? 1 : 0;
    return true;
}

bool CFlagVariantImpl::GetAsString(std::string& out) const {
    out = BoolToString(Bit());
    return true;
}

bool CFlagVariantImpl::GetAsBool(bool& out) const {
    out = Bit();
    return true;
}

bool CFlagVariantImpl::GetAsDouble(double& out) const {
    out = Bit() ? 1.0 : 0.0;
    return true;
}

bool CFlagVariantImpl::GetAsFloat(float& out) const {
    out = Bit() ? 1.0f : 0.0f;
    return true;
}

bool CFlagVariantImpl::GetAsUInt(std::uint32_t& out) const {
    out = Bit() ? 1u : 0u;
    return true;
}

bool CFlagVariantImpl::GetAsInt(std::int32_t& out) const {
    out = Bit() ? 1 : 0;
    return true;
}

// Reads the bit now and hands it on as a plain bool, so the clone is a value variant and not
// another flag variant.
std::shared_ptr<IVariant> CFlagVariantImpl::Clone() const { return std::make_shared<CVariantValImpl<bool>>(Bit()); }

} // namespace Velto
