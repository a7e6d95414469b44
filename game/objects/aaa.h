#pragma once
// CAaa: a reflected hierarchy object with nothing of its own; the game's object library
// names it first.
#include "hierarchy/hierarchy_object.h"

#include <memory>

namespace Velto {

class CAaa : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    ~CAaa() override;
};

} // namespace Velto
