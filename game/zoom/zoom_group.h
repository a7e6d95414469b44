#pragma once
// CZoomGroup: names the hierarchy file of a group of zooms; the project indexes the groups
// of a hierarchy by that name.
#include "hierarchy/hierarchy_object.h"

#include <memory>
#include <string>

namespace Velto {

class CZoomGroup : public CHierarchyObject {
public:
    CZoomGroup();
    ~CZoomGroup() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::string& GetFileName() const { return fileName_; }

private:
    std::string fileName_;
};

} // namespace Velto
