#pragma once
// The console's view of the object tree over the hierarchy's own objects; the console uses it
// whenever no other tree is installed.
#include "engine/console_hooks.h"

namespace Velto {

class CHierarchyConsoleTree final : public IConsoleTree {
public:
    std::shared_ptr<CRttiClass> AsHierarchyObject(const std::shared_ptr<CRttiClass>& object) override;
    std::shared_ptr<CRttiClass> GetParent(const CRttiClass& object) override;
    std::size_t GetChildCount(const CRttiClass& object) override;
    std::shared_ptr<CRttiClass> GetChild(const CRttiClass& object, std::size_t index) override;
    std::shared_ptr<CRttiClass> FindChild(const CRttiClass& object, const std::string& name) override;
    void SetHierarchyActive(const CRttiClass& object, bool active) override;
};

} // namespace Velto
