#pragma once
// A particle-effect document: a CParticleSystem root with one CEmitter2D child per emitter,
// each emitter with one CParticle2D child holding its particle parameters. The document is
// the editable face of an effect instance: the system links to the shared instance of its
// name and keeps one emitter record per child, and the emitters and parameter sets mirror
// their fields into their record as they load and as they are edited.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "game/effects/emitter_data.h"
#include "hierarchy/hierarchy_root.h"

namespace Velto {

class CClassField;
class CEffectInstance2D;
class ICurve;

class IProperty;

using CurveList = std::vector<std::shared_ptr<ICurve>>;
// The property view (group, name) that takes a relevance hint; by default the object's own.
using PropertyViewSource = std::function<std::shared_ptr<IProperty>(const std::string& group, const std::string& name)>;

// The properties of an object whose values can follow curves over a particle's life; each
// such property is the group of its fields, "Use Curve" among them.
class ICurveParams {
public:
    virtual std::int32_t GetCurveParamCount() const = 0;
    // Empty out of range.
    virtual std::string GetCurveParamName(std::int32_t index) const = 0;
    // In component order; empty for an unknown group or without a record.
    virtual CurveList GetCurves(const std::string& group) const = 0;
    // Missing entries of a short list store empty slots.
    virtual void SetCurves(const std::string& group, const CurveList& curves) = 0;
    // A curve that is 1 everywhere in every empty slot.
    virtual void EnsureCurves() = 0;

protected:
    ~ICurveParams() = default;
};

class CParticleSystem final : public CHierarchyRoot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Empty when not linked or the instance is gone.
    std::shared_ptr<CEffectInstance2D> GetInstance() const { return instance_.lock(); }
    // The record of the child at the index; none when unlinked or out of range.
    SEmitterData* GetEmitterRecord(std::int32_t index) const;
    // Empty when the object is not a particle system.
    static std::shared_ptr<CParticleSystem> From(const std::shared_ptr<CHierarchyObject>& object);

    void RemoveChildAt(std::size_t index) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    bool MoveChildBackward(const CHierarchyObject* child) override;
    bool MoveChildForward(const CHierarchyObject* child) override;

private:
    // Linked, and the hierarchy is not tearing the document down.
    std::shared_ptr<CEffectInstance2D> LiveInstance() const;

    float startOffset_ = 0.0f;
    vec2 genMapSize_;
    std::string genMapName_;
    std::weak_ptr<CEffectInstance2D> instance_;
};

class CEmitter2D final : public CHierarchyObject, public ICurveParams {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The record at this emitter's index in its parent system; none without one.
    SEmitterData* GetData() const;
    std::shared_ptr<CEffectInstance2D> GetEffectInstance() const;
    void WriteToData();
    void ReadFromData();
    // Relevance hints on the property views (editor views only).
    void UpdatePropertyStates(const PropertyViewSource& views = {});

    bool Rename(const std::string& name) override;
    void OnLoaded() override { WriteToData(); }
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // The emitter has no curve-bearing properties.
    std::int32_t GetCurveParamCount() const override { return 0; }
    std::string GetCurveParamName(std::int32_t) const override { return std::string(); }
    CurveList GetCurves(const std::string&) const override { return {}; }
    void SetCurves(const std::string&, const CurveList&) override {}
    void EnsureCurves() override {}

private:
    void UpdateRandomGroupHints(const PropertyViewSource& views, const std::string& group, bool useRandom);

    SRandomFloatParam initialSpeed_{1.0f, 1.0f, 1.0f};
    SRandomFloatParam initialDirection_;
    vec2 position_;
    float rotation_ = 0.0f;
    std::int32_t maxParticles_ = 100;
    float startOffset_ = 0.0f;
    float particleFrequency_ = 10.0f;
    float duration_ = 1.0f;
    std::string texture_;
    bool worldSpace_ = false;
    std::uint32_t shape_ = kEmitterShapePoint;
    bool emitOnEdge_ = true;
    bool explodeOnStart_ = false;
    vec2 fieldSize_{20.0f, 20.0f};
    std::uint32_t alphaBlendMode_ = 1;
    std::uint32_t initialDirectionType_ = kDirectionOutward;
};

class CParticle2D final : public CHierarchyObject, public ICurveParams {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The parent emitter's record; none without one.
    SEmitterData* GetData() const;
    std::shared_ptr<CEffectInstance2D> GetEffectInstance() const;
    void WriteToData();
    void ReadFromData();
    void UpdatePropertyStates(const PropertyViewSource& views = {});

    // Kept out of the editor's tree: it always belongs to its emitter.
    bool IsHidden() const override { return true; }
    // Takes its emitter's name.
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override { WriteToData(); }
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // "Color", "Size", "Rotation Speed", "Gravity", "Dump Force".
    std::int32_t GetCurveParamCount() const override;
    std::string GetCurveParamName(std::int32_t index) const override;
    CurveList GetCurves(const std::string& group) const override;
    void SetCurves(const std::string& group, const CurveList& curves) override;
    void EnsureCurves() override;

private:
    void UpdateGroupHints(const PropertyViewSource& views, const std::string& group, bool useRandom,
                          bool severalComponents);

    SRandomFloatParam lifeTime_{1.0f, 1.0f, 1.0f};
    SVec2CurveParam size_{{10.0f, 10.0f}, {10.0f, 10.0f}, {10.0f, 10.0f}};
    SVec2CurveParam gravity_;
    SVec2CurveParam dumpForce_;
    SFloatCurveParam rotationSpeed_;
    SColorCurveParam color_{{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    bool perAxis_ = true;
};

// The object as the curve-capable class its registered class name promises: a name that
// contains "CEmitter" a CEmitter2D, any other one a CParticle2D; none when it is not that
// class.
ICurveParams* AsCurveParams(CHierarchyObject& object);

} // namespace Velto
