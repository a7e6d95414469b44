#pragma once
// A typed view of one value that hands it out as any of the basic types the
// system converts between. A getter writes the converted value and answers
// true, or answers false and leaves its output as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "core/kyve_guid.h"
#include "core/math_types.h"
#include "reflection/reference_ptr.h"

namespace Velto {

class ICastInterface {
public:
    virtual ~ICastInterface() = default;
    // The GUID and the cached object, when the value is a reference.
    virtual bool GetAsReference(reference_ptr<CRttiClass>& out) const = 0;
    virtual bool GetAsGuid(KYVE_GUID& out) const = 0;
    virtual bool GetAsColor(color& out) const = 0;
    virtual bool GetAsQuaternion(quaternion& out) const = 0;
    virtual bool GetAsVec3(vec3& out) const = 0;
    virtual bool GetAsVec2(vec2& out) const = 0;
    virtual bool GetAsChar(char& out) const = 0;
    // The text form.
    virtual bool GetAsString(std::string& out) const = 0;
    virtual bool GetAsBool(bool& out) const = 0;
    virtual bool GetAsDouble(double& out) const = 0;
    virtual bool GetAsFloat(float& out) const = 0;
    virtual bool GetAsUInt(std::uint32_t& out) const = 0;
    virtual bool GetAsInt(std::int32_t& out) const = 0;
};

class IVariant : public ICastInterface {
public:
    // A variant owning a copy of the current value.
    virtual std::shared_ptr<IVariant> Clone() const = 0;
};

// Offers no conversion; the implementations override the ones they offer.
class CVariant : public IVariant {
public:
    bool GetAsReference(reference_ptr<CRttiClass>&) const override { return false; }
    bool GetAsGuid(KYVE_GUID&) const override { return false; }
    bool GetAsColor(color&) const override { return false; }
    bool GetAsQuaternion(quaternion&) const override { return false; }
    bool GetAsVec3(vec3&) const override { return false; }
    bool GetAsVec2(vec2&) const override { return false; }
    bool GetAsChar(char&) const override { return false; }
    bool GetAsString(std::string&) const override { return false; }
    bool GetAsBool(bool&) const override { return false; }
    bool GetAsDouble(double&) const override { return false; }
    bool GetAsFloat(float&) const override { return false; }
    bool GetAsUInt(std::uint32_t&) const override { return false; }
    bool GetAsInt(std::int32_t&) const override { return false; }
    std::shared_ptr<IVariant> Clone() const override { return nullptr; }
};

// A view of a T that lives elsewhere (a field of an object, an argument); it
// must not outlive that storage. Made for bool, int32, uint32, float, double,
// string, vec2, vec3, color, quaternion, KYVE_GUID and reference_ptr<CRttiClass>.
template <class T>
class CVariantImpl : public CVariant {
public:
    explicit CVariantImpl(const T* value) : value_(value) {}
    CVariantImpl(const CVariantImpl&) = delete;
    CVariantImpl& operator=(const CVariantImpl&) = delete;

    bool GetAsReference(reference_ptr<CRttiClass>& out) const override;
    bool GetAsGuid(KYVE_GUID& out) const override;
    bool GetAsColor(color& out) const override;
    bool GetAsQuaternion(quaternion& out) const override;
    bool GetAsVec3(vec3& out) const override;
    bool GetAsVec2(vec2& out) const override;
    bool GetAsChar(char& out) const override;
    bool GetAsString(std::string& out) const override;
    bool GetAsBool(bool& out) const override;
    bool GetAsDouble(double& out) const override;
    bool GetAsFloat(float& out) const override;
    bool GetAsUInt(std::uint32_t& out) const override;
    bool GetAsInt(std::int32_t& out) const override;
    std::shared_ptr<IVariant> Clone() const override;

protected:
    const T* value_;
};

// A variant that holds its own copy of the value (what Clone makes).
template <class T>
class CVariantValImpl : public CVariantImpl<T> {
public:
    explicit CVariantValImpl(const T& value) : CVariantImpl<T>(&own_), own_(value) {}

private:
    T own_;
};

// One bit of a 32-bit flags word, seen as a bool.
class CFlagVariantImpl : public CVariant {
public:
    CFlagVariantImpl(const std::uint32_t* word, std::uint32_t mask) : word_(word), mask_(mask) {}

    bool GetAsChar(char& out) const override;
    bool GetAsString(std::string& out) const override;
    bool GetAsBool(bool& out) const override;
    bool GetAsDouble(double& out) const override;
    bool GetAsFloat(float& out) const override;
    bool GetAsUInt(std::uint32_t& out) const override;
    bool GetAsInt(std::int32_t& out) const override;
    // A variant of bool holding the bit.
    std::shared_ptr<IVariant> Clone() const override;

private:
    bool Bit() const { return (*word_ & mask_) != 0; }

    const std::uint32_t* word_;
    std::uint32_t mask_;
};

extern template class CVariantImpl<bool>;
extern template class CVariantImpl<std::int32_t>;
extern template class CVariantImpl<std::uint32_t>;
extern template class CVariantImpl<float>;
extern template class CVariantImpl<double>;
extern template class CVariantImpl<std::string>;
extern template class CVariantImpl<vec2>;
extern template class CVariantImpl<vec3>;
extern template class CVariantImpl<color>;
extern template class CVariantImpl<quaternion>;
extern template class CVariantImpl<KYVE_GUID>;
extern template class CVariantImpl<reference_ptr<CRttiClass>>;

} // namespace Velto
