#pragma once
// CRTTISystemExec: the console's "rtti" commands, the class statistics.
#include <memory>

#include "reflection/rtti_class.h"

namespace Velto {

class CRTTISystemExec : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The classes by created count and by live count; the lists are built and dropped.
    static void LogCreated();
    static void LogInstances();
};

} // namespace Velto
