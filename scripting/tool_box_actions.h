#pragma once
// The actions that open and close the tool box "Target ToolBox" names, at once with
// "Instant" or by a slide. Each answers false, and does nothing, without that box.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/tool_box.h"

namespace Velto {

// Without "Instant" an action on a box already at its end changes nothing and fires nothing.
class CShowToolBoxAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CToolBox> targetToolBox;
    bool instant = false;
};

class CHideToolBoxAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Execute() override;

    reference_ptr<CToolBox> targetToolBox;
    bool instant = false;
};

} // namespace Velto
