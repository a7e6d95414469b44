#include "reflection/function_def_impl.h"

#include "reflection/guid_registry.h"

namespace Velto {

std::string BuildSignatureText(const TypeRef& result, const std::string& name, const TypeRef* arguments,
                               int count) {
    std::string text = TypeRefText(result) + " " + name + "(";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ",";
        text += TypeRefText(arguments[i]);
    }
    text += ")";
    return text;
}

std::shared_ptr<CRttiClass> ResolveCallTarget(const KYVE_GUID& guid, const CClassTypeInfo* classInfo) {
    std::uint64_t generationSeen = 0;
    return ResolveCallTarget(guid, classInfo, generationSeen);
}

std::shared_ptr<CRttiClass> ResolveCallTarget(const KYVE_GUID& guid, const CClassTypeInfo* classInfo,
                                              std::uint64_t& outGeneration) {
    std::shared_ptr<CRttiClass> object = FindObjectByGuid(guid, outGeneration);
    if (!object || !object->IsKindOf(classInfo))
        return nullptr;
    return object;
}

} // namespace Velto
