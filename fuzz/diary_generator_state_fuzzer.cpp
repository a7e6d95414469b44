// The diary page generator's saved entry list over arbitrary bytes: a generator with three
// objectives and an area reads the bytes as its saved state, takes the records on load,
// lays them out and writes them again.
#include <cstddef>
#include <cstdint>

#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "hierarchy_support.h"
#include "io/memory_stream_writer.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_cast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::Engine();
    Velto::Fuzz::ScopedHierarchy hierarchy;
    const auto generator =
        Velto::DynamicCast<Velto::CDiaryPageGenerator>(hierarchy->NewObject("Generator", "CDiaryPageGenerator", nullptr));
    if (!generator)
        return 0;
    if (const auto area = hierarchy->NewObject("Area", "CDiaryPageGenerationArea", generator)) {
        Velto::DynamicCast<Velto::CDiaryPageGenerationArea>(area)->SetWidth(300.0f);
        Velto::DynamicCast<Velto::CDiaryPageGenerationArea>(area)->SetHeight(200.0f);
    }
    for (const char* name : {"A", "B", "C"})
        hierarchy->NewObject(name, "CDiaryObjective", generator);
    auto stream = Velto::Fuzz::Stream(data, size);
    Velto::CGuidReplacer replacer;
    generator->ReadCustomBytes(*stream, replacer);
    generator->OnLoaded();
    Velto::CMemoryStreamWriter writer;
    generator->WriteCustomBytes(writer);
    return 0;
}
