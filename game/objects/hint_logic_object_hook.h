#pragma once
// CHintLogicObjectHook: a scene object through which a custom game object joins the hint
// search and its presentation (a rope to attach, a dialog list to talk through). The base
// answers its own name and path and "no" to everything else; the game's hooks refer to
// their object and forward to it. Auto-play reaches a hook through its peer.
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CHintLogicObjectHook : public CHierarchyObject, public IHintLogicObjectHookPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    CHintLogicObjectHook();
    ~CHintLogicObjectHook() override;

    // The name and full path of what the hook stands for.
    virtual std::string GetTargetName() const;
    virtual std::string GetTargetPath() const;
    // The hooked object wants a hint with no item.
    virtual bool HasHint();
    // Dry runs under the action probe: only the actions they reach count.
    virtual bool TryItemV2(const std::shared_ptr<CHierarchyObject>& instance);
    virtual bool TryItem(const std::shared_ptr<CHierarchyObject>& item);
    // The hooked object takes its next step itself.
    virtual bool Complete();
    virtual bool ShowItemV2Hint(const std::shared_ptr<CHierarchyObject>& instance);
    virtual bool ShowItemHint(const std::shared_ptr<CHierarchyObject>& item);
    // Points the hint at the hooked object.
    virtual bool ShowHint();

    // Auto-play's step of hint kind 13.
    bool PerformHint() override { return Complete(); }
};

} // namespace Velto
