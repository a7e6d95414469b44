#include "reflection/rtti_class.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CRttiClass, CRttiClass, "CRttiClass", kClassHiddenFromDropDown);

CRttiClass::CRttiClass() : guid_{} {}

CRttiClass::~CRttiClass() = default;

void CRttiClass::SetName(const std::string&) {}

void CRttiClass::AttachSelf(const std::shared_ptr<CRttiClass>& self, const KYVE_GUID& guid) {
    self_ = self;
    guid_ = guid;
}

bool CRttiClass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

} // namespace Velto
