/*
 * Declares a reflected class whose int payload starts at 7 and is not registered as a field.
 */
#pragma once
#include "reflection/rtti_class.h"

namespace Velto::Test {

class CLibraryOnlyClass : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    int payload = 7;
};

} // namespace Velto::Test
