#pragma once
// The script classes of the node graph: switch a node or a connection on or off. The graph is
// not rebuilt: the flags count from the next path search on.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CGraphConnection;
class CGraphNode;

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

} // namespace Velto
