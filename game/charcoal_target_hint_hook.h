#pragma once
// CCharcoalTargetHintHook: what the hint system asks a charcoal target through: whether it has
// a hint (while it runs), the hint itself (the piece and the least rubbed place) and the
// completion (everything revealed). The target makes it as its child "__HintHook" at load.
//
// Stopgap: the hint-hook base of the game's object library is not there yet, so the hook
// derives from CHierarchyObject and declares the five operations it overrides of that base
// (the base answers its own name and path, and false for the rest).
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CCharcoalTarget;

class CCharcoalTargetHintHook : public CHierarchyObject {
public:
    static constexpr const char* kChildName = "__HintHook";

    CCharcoalTargetHintHook();
    ~CCharcoalTargetHintHook() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Without a target: the hook's own name and path, no hint, and refusals.
    virtual std::string GetTargetName() const;
    virtual std::string GetTargetPath() const;
    virtual bool HasHint() const;
    virtual bool Complete();
    virtual bool ShowHint();

    std::shared_ptr<CCharcoalTarget> GetTarget() const;
    void SetTarget(const std::shared_ptr<CCharcoalTarget>& target);

private:
    reference_ptr<CCharcoalTarget> target_;
};

} // namespace Velto
