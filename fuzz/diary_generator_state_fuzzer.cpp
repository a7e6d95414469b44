// The diary page generator's saved entry list over arbitrary bytes: a generator with three
// shown objectives and an area writes its block; the input's first byte chooses whether the
// rest is read as it stands or laid over that block (each byte XORed in, the length the
// input's), so damaged blocks that still name the scene's objects are reached too. A second
// generator above the first reads the bytes as its saved state, takes the records on load,
// lays them out and writes them again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/diary/diary_objective.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "hierarchy_support.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/guid_replacer.h"
#include "reflection/rtti_cast.h"

namespace {

std::shared_ptr<Velto::CDiaryPageGenerator> MakeGenerator(Velto::CHierarchy& hierarchy, const char* name,
                                                          const std::shared_ptr<Velto::CHierarchyObject>& parent) {
    const auto generator =
        Velto::DynamicCast<Velto::CDiaryPageGenerator>(hierarchy.NewObject(name, "CDiaryPageGenerator", parent));
    if (!generator)
        return nullptr;
    if (const auto area =
            Velto::DynamicCast<Velto::CDiaryPageGenerationArea>(hierarchy.NewObject("Area", "CDiaryPageGenerationArea", generator))) {
        area->SetWidth(300.0f);
        area->SetHeight(200.0f);
    }
    generator->CollectAreas();
    return generator;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Velto::Fuzz::Engine();
    Velto::Fuzz::ScopedHierarchy hierarchy;
    // The reader holds the writer and its objectives below it, so the records can resolve.
    const auto reader = MakeGenerator(*hierarchy, "Reader", nullptr);
    const auto generator = reader ? MakeGenerator(*hierarchy, "Generator", reader) : nullptr;
    if (!generator)
        return 0;
    for (const char* name : {"A", "B", "C"}) {
        const auto objective =
            Velto::DynamicCast<Velto::CDiaryObjective>(hierarchy->NewObject(name, "CDiaryObjective", generator));
        generator->AddObjective(objective);
    }
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        Velto::CMemoryStreamWriter writer;
        generator->WriteCustomBytes(writer);
        const std::vector<std::uint8_t>& block = writer.GetBytes();
        for (std::size_t i = 0; i < bytes.size() && i < block.size(); ++i)
            bytes[i] ^= block[i];
    }
    Velto::CMemoryStreamReader stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "fuzz");
    Velto::CGuidReplacer replacer;
    reader->ReadCustomBytes(stream, replacer);
    reader->OnLoaded();
    Velto::CMemoryStreamWriter again;
    reader->WriteCustomBytes(again);
    return 0;
}
