#pragma once
// CRopeHintHook: what the hint system asks a rope object through. Every answer comes from
// the rope while it is there and active; without it the hook answers its own name and path
// and refuses the rest. The rope makes it as its child "HintHook" at load.
#include "game/objects/hint_logic_object_hook.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CRopeObject;

class CRopeHintHook : public CHintLogicObjectHook {
public:
    CRopeHintHook();
    ~CRopeHintHook() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::string GetTargetName() const override;
    std::string GetTargetPath() const override;
    bool HasHint() override;
    bool Complete() override;
    bool ShowHint() override;

    std::shared_ptr<CRopeObject> GetTarget() const;
    void SetTarget(const std::shared_ptr<CRopeObject>& target);

private:
    // The target when it is there and active.
    std::shared_ptr<CRopeObject> ActiveTarget() const;

    reference_ptr<CRopeObject> target_;
};

} // namespace Velto
