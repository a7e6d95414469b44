#include "reflection/rtti_class.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"

namespace Velto {

VELTO_RTTI_CLASS(CRttiClass, CRttiClass, "CRttiClass", kClassHiddenFromDropDown);

// The operations that answer from the class description answer their
// defaults once it is gone (objects freed after the class holders at exit).

CRttiClass::CRttiClass() : guid_{} {}

CRttiClass::~CRttiClass() = default;

void CRttiClass::AttachSelf(const std::shared_ptr<CRttiClass>& self, const KYVE_GUID& guid) {
    self_ = self;
    guid_ = guid;
}

bool CRttiClass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

std::size_t CRttiClass::GetPropertyCount() const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFieldCount() : 0;
}

std::shared_ptr<IProperty> CRttiClass::GetProperty(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    return info ? GetPropertyOfField(info->GetField(index)) : nullptr;
}

std::int32_t CRttiClass::GetPropertyEditorKind(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = info ? info->GetField(index) : nullptr;
    return field ? field->GetEditorKind() : 0;
}

std::shared_ptr<IProperty> CRttiClass::FindProperty(const std::string& name, const std::string& group) const {
    const auto& info = GetClassTypeInfo();
    return info ? GetPropertyOfField(FindFieldQualified(*info, name, group)) : nullptr;
}

std::shared_ptr<IProperty> CRttiClass::GetPropertyOfField(const std::shared_ptr<CClassField>& field) const {
    if (!field)
        return nullptr;
    return CreateFieldProperty(*this, field);
}

std::shared_ptr<IProperty> CRttiClass::GetPropertyOfFieldRef(const std::weak_ptr<CClassField>& field) const {
    return GetPropertyOfField(field.lock());
}

std::string CRttiClass::GetName() const { return std::string(); }

const std::string& CRttiClass::GetClassName() const {
    static const std::string kNoName;
    const auto& info = GetClassTypeInfo();
    return info ? info->GetName() : kNoName;
}

std::size_t CRttiClass::GetFunctionCount() const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFunctionCount() : 0;
}

std::shared_ptr<CFunctionDef> CRttiClass::GetFunction(std::size_t index) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->GetFunction(index) : nullptr;
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunction(const std::string& name) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->FindFunction(name, nullptr) : nullptr;
}

std::shared_ptr<CFunctionDef> CRttiClass::FindFunctionOfType(const std::string& name,
                                                             const CFunctionType* type) const {
    const auto& info = GetClassTypeInfo();
    return info ? info->FindFunction(name, type) : nullptr;
}

bool CRttiClass::HasFieldGroup(const std::string& group) const {
    const auto& info = GetClassTypeInfo();
    return info && info->HasFieldGroup(group);
}

bool CRttiClass::IsKindOf(const CClassTypeInfo* classInfo) const {
    const std::shared_ptr<CClassTypeInfo>& own = GetClassTypeInfo();
    return own && own->IsKindOf(classInfo);
}

bool CRttiClass::IsClassExactly(const CClassTypeInfo* classInfo) const {
    return classInfo != nullptr && GetClassTypeInfo().get() == classInfo;
}

bool CRttiClass::IsSameClassAs(const CRttiClass*) const { return false; }
std::shared_ptr<IHierarchy> CRttiClass::GetHierarchy() const { return nullptr; }
std::shared_ptr<CHierarchyObject> CRttiClass::GetSelf() const { return nullptr; }
bool CRttiClass::Rename(const std::string&) { return false; }
std::string CRttiClass::GetFullPath() const { return std::string(); }
std::shared_ptr<CHierarchyObject> CRttiClass::GetParent() const { return nullptr; }
std::size_t CRttiClass::GetChildCount() const { return 0; }
std::shared_ptr<CHierarchyObject> CRttiClass::FindChild(const std::string&) const { return nullptr; }
std::shared_ptr<CHierarchyObject> CRttiClass::GetChild(std::size_t) const { return nullptr; }
std::size_t CRttiClass::GetChildIndex(const CHierarchyObject*) const { return 0; }
bool CRttiClass::IsChildOf(const CHierarchyObject*) const { return false; }
bool CRttiClass::IsDescendantOf(const CHierarchyObject*) const { return false; }
std::shared_ptr<CHierarchyObject> CRttiClass::FindAncestorOfClass(const CClassTypeInfo*) const { return nullptr; }
bool CRttiClass::MoveBackward() { return false; }
bool CRttiClass::MoveForward() { return false; }
bool CRttiClass::IsEngaged() const { return false; }
std::string CRttiClass::GetAuxText() const { return std::string(); }
bool CRttiClass::IsAnimating() const { return false; }
void CRttiClass::StopAnimations() {}
std::shared_ptr<CHierarchyObject> CRttiClass::CreateChild(const std::string&, const std::string&) { return nullptr; }
bool CRttiClass::MoveToParent(const std::shared_ptr<CHierarchyObject>&, std::size_t) { return false; }
bool CRttiClass::IsActiveState() const { return false; }
bool CRttiClass::IsSecondaryState() const { return false; }
void CRttiClass::RemoveChildAt(std::size_t) {}
void CRttiClass::RemoveChild(const std::shared_ptr<CHierarchyObject>&) {}
bool CRttiClass::RunEventActions(const std::string&) { return false; }
bool CRttiClass::ContainsPoint(const vec2&) const { return false; }
void CRttiClass::NotifyById(std::int32_t) {}
bool CRttiClass::PlayNamedSound(const std::string&) { return false; }
bool CRttiClass::HasMarkedProperty() const { return false; }
void CRttiClass::OnActivatedLate() {}
void CRttiClass::OnActivate() {}
void CRttiClass::OnDeactivate() {}
void CRttiClass::Update(float) {}
void CRttiClass::Render() {}
void CRttiClass::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>&, std::int32_t) {}
bool CRttiClass::UpgradeAfterLoad(const std::shared_ptr<CRttiClass>&) { return true; }

bool CRttiClass::ReadCustomBytes(IStreamReader&, CGuidReplacer&) { return true; }
bool CRttiClass::WriteCustomBytes(IStreamWriter&) const { return true; }
void CRttiClass::SetName(const std::string&) {}

std::shared_ptr<CClassField> CRttiClass::FindLegacyField(const std::string&, const std::string&, bool&) const {
    return nullptr;
}

bool CRttiClass::ApplyUnknownProperty(const std::string&, const std::string&, const std::string&) { return false; }
void CRttiClass::Log(const std::string&) {}
void CRttiClass::LogDefault() { Log(std::string()); }

std::shared_ptr<CClassField> FindFieldQualified(const CClassTypeInfo& classInfo, const std::string& name,
                                                const std::string& group) {
    return group.empty() ? classInfo.FindField(name) : classInfo.FindField(group + "." + name);
}

} // namespace Velto
