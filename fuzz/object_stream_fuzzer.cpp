// Object streams: the dictionary, then one object record into each of a few
// classes with many kinds of fields, references and triggers, and a key whose quaternion
// has no value bytes.
#include "core/kyve_guid.h"
#include "hierarchy_support.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_read_context.h"
#include "reflection/rtti_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    for (const char* name : {"CHierarchyObject2D", "CActionLogic", "CKeyQuaternion"}) {
        const auto info = Velto::FindClass(name);
        if (!info) continue;
        Velto::CObjectReadContext context;
        if (!context.BeginRead(Velto::Fuzz::Stream(data, size))) return 0;
        const auto object = info->CreateInstance(Velto::CreateGuid(), "");
        if (!object) continue;
        Velto::CGuidReplacer replacer;
        (void)object->ReadObject(context, replacer);
    }
    return 0;
}
