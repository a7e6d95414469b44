#pragma once
// The actions on an active element's named state: set it, step it to the next or the
// previous name of the element's list ("Default" first, no wrap-around), and the cursor-type
// action that does nothing. The element is a game class, reached through
// scripting/targets/game_objects.h.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <string>

namespace Velto {

class IActiveElementTarget;

class CSetStateAction : public CActionLogic {
public:
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kStateName = "State";
    static constexpr const char* kResizeAfterChangeName = "Resize after change";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The element's answer; false without an element.
    bool Execute() override;
    // Whether the element exists, whatever its state.
    bool IsGameProgress() override;

    reference_ptr<CHierarchyObject> target;
    std::string state = "Default";
    bool resizeAfterChange = true;
};

// Increment and decrement: one body, the direction set by the class.
class CStepAEStateAction : public CActionLogic {
public:
    // A repeated name steps from its first occurrence up and from its last down.
    bool Execute() override;

    reference_ptr<CHierarchyObject> target;
    bool resize = false;

protected:
    explicit CStepAEStateAction(int step) : step_(step) {}
    static bool RegisterStepMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

private:
    int step_;
};

class CIncrementAEStateAction : public CStepAEStateAction {
public:
    CIncrementAEStateAction() : CStepAEStateAction(1) {}
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

class CDecrementAEStateAction : public CStepAEStateAction {
public:
    CDecrementAEStateAction() : CStepAEStateAction(-1) {}
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
};

// Its two properties are read by nothing; running it answers true.
class CChangeAETypeAction : public CActionLogic {
public:
    static constexpr const char* kActiveElementName = "Active Element";
    static constexpr const char* kCursorTypeName = "Cursor type";
    static constexpr std::uint32_t kClassFlags = 8;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override { return true; }

    reference_ptr<CHierarchyObject> activeElement;
    std::string cursorType;
};

// The element a reference names, when it is one.
IActiveElementTarget* ResolveActiveElement(const reference_ptr<CHierarchyObject>& reference,
                                           std::shared_ptr<CHierarchyObject>& outKeepAlive);

} // namespace Velto
