#pragma once
// The actions that set one property of a 2D object to a fixed value at once:
// its colour (alpha included), pivot, position, rotation or scale. The value
// replaces the current one; nothing is animated.
#include "core/math_types.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "scripting/action_logic.h"

namespace Velto {

// Each Execute answers false, and changes nothing, when "Target" does not
// name a live 2D object; true otherwise, also when the value was there already.
class CChangePropertyColorAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject2D> target;
    color value{1.0f, 1.0f, 1.0f, 1.0f};
};

class CChangePropertyPivotAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject2D> target;
    vec2 value{0.0f, 0.0f};
};

// Relative to the target's parent.
class CChangePropertyPositionAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject2D> target;
    vec2 value{0.0f, 0.0f};
};

// Radians relative to the parent; the editor shows degrees.
class CChangePropertyRotationAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject2D> target;
    float value = 0.0f;
};

// The default (0, 0) shrinks the target to nothing.
class CChangePropertyScaleAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject2D> target;
    vec2 value{0.0f, 0.0f};
};

} // namespace Velto
