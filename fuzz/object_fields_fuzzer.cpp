// Field values: a standalone object record (as clones and raw files store it) and
// standalone field records, read into objects of classes with many field kinds.
#include "core/kyve_guid.h"
#include "hierarchy_support.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_record.h"
#include "reflection/rtti_class.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    for (const char* name : {"CHierarchyObject2D", "CActionLogic"}) {
        const auto info = Velto::FindClass(name);
        if (!info) continue;
        const auto object = info->CreateInstance(Velto::CreateGuid(), "");
        if (!object) continue;
        {
            auto stream = Velto::Fuzz::Stream(data, size);
            Velto::CGuidReplacer replacer;
            std::uint32_t consumed = 0;
            (void)object->ReadObjectFields(*stream, replacer, consumed);
        }
        auto stream = Velto::Fuzz::Stream(data, size);
        for (int records = 0; records < 10000 && Velto::ReadFieldRecord(*stream, *object); ++records) {
        }
    }
    return 0;
}
