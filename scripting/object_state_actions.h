#pragma once
// Actions that change one aspect of one object: toggle a toggle button or a check box, reset
// a radio group, move an object among its siblings, allow or forbid a game object's
// glimmering, start or end a widget's highlighter, and the destroy action that does nothing.
// None falls back to its owner.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/radio_group.h"
#include "widgets/widget.h"

#include <cstdint>

namespace Velto {

class CToggleButtonAction : public CActionLogic {
public:
    enum Operation : std::int32_t { kToggle = 0, kSwitchOn = 1, kSwitchOff = 2 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // True whatever the button is, also when it is missing.
    bool Execute() override;

    reference_ptr<CWidget> button;
    std::int32_t operation = kToggle;
};

class CResetRadioGroupAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CRadioGroup> radioGroup;
};

// Moves stop at the first that fails (the object is already first or last).
class CMoveObjectAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    // Positive: places towards the end of the parent's child list; negative: towards its start.
    std::int32_t movesCount = 1;
};

class CToggleGlimmeringAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CHierarchyObject> targetObject;
    bool enableGlimmering = false;
};

class CHighlightObjectAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // Off lets the highlighter of the widget and its children fade away.
    bool Execute() override;

    reference_ptr<CWidget> target;
    bool enable = true;
};

// Nothing reads "Target"; running it answers false.
class CDestroyKyveObjectAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    reference_ptr<CHierarchyObject> target;
};

} // namespace Velto
