#pragma once
// The script classes of the node graph: switch a node or a connection on or off. The graph is
// not rebuilt: the flags count from the next path search on.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "scripting/condition.h"

#include <memory>
#include <string>

namespace Velto {

class CGraphCharacter;
class CGraphConnection;
class CGraphNode;
struct SEventCallInfo;

// "Target Node" made active, or inactive; and the same for a connection.
class CActivateGraphNodeAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    reference_ptr<CGraphNode> targetNode;
};

class CDeactivateGraphNodeAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    reference_ptr<CGraphNode> targetNode;
};

class CActivateGraphConnectionAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    reference_ptr<CGraphConnection> targetConnection;
};

class CDeactivateGraphConnectionAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    reference_ptr<CGraphConnection> targetConnection;
};

// The character scripts send, or the active one when "Target Character" names none.
class CGraphCharacterScript {
public:
    std::shared_ptr<CGraphCharacter> ResolveCharacter() const;

    reference_ptr<CGraphCharacter> targetCharacter;
    reference_ptr<CGraphNode> targetNode;
};

// Sends the character to the node; does not wait.
class CMoveCharacterToNodeAction : public CActionLogic, public CGraphCharacterScript {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
};

class CIsCharacterInNodeCondition : public CCondition, public CGraphCharacterScript {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;
};

// Changes nothing and answers false; its "Animation" is kept for saved data.
class CPlayCharacterAnimationAction : public CActionLogic, public CGraphCharacterScript {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    std::string animation;
};

// Sends the character to the node and runs its "Actions" there: at once when it stands there,
// after the arrival otherwise, never when a later order interrupts the walk.
class CInvokeActionInNode : public CActionLogic, public CGraphCharacterScript {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;
    void OnActionEnded(const SEventCallInfo& info, bool interrupted);

private:
    void RunActions();
};

} // namespace Velto
