#pragma once
// CCharcoalTargetHintHook: what the hint system asks a charcoal target through: whether it has
// a hint (while it runs), the hint itself (the piece and the least rubbed place) and the
// completion (everything revealed). The target makes it as its child "__HintHook" at load.
#include "game/objects/hint_logic_object_hook.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CCharcoalTarget;

class CCharcoalTargetHintHook : public CHintLogicObjectHook {
public:
    static constexpr const char* kChildName = "__HintHook";

    CCharcoalTargetHintHook();
    ~CCharcoalTargetHintHook() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Without a target: the hook's own name and path, no hint, and refusals.
    std::string GetTargetName() const override;
    std::string GetTargetPath() const override;
    bool HasHint() override;
    bool Complete() override;
    bool ShowHint() override;

    std::shared_ptr<CCharcoalTarget> GetTarget() const;
    void SetTarget(const std::shared_ptr<CCharcoalTarget>& target);

private:
    reference_ptr<CCharcoalTarget> target_;
};

} // namespace Velto
