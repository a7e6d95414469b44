// Writes the seeds of the harnesses that restore played boards: each demo scene given (the
// Extras' puzzles, the hidden-object locations) loaded, played as the harnesses play it and
// saved in the compressed binary form the saves hold, for minigame_state; and Extras' saves of
// those scenes, for extras_save. For puzzle_boundary, every puzzle scene with each boundary
// value in each number its objects' own classes store, once a class and field: in the scene
// file, and for the fields a save reports, in the save as well.
// Usage: fuzz_puzzle_seed_writer <seed folder> <scene map...>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "player_fixtures.h"
#include "puzzle_boundary.h"
#include "puzzle_world.h"

namespace {

std::filesystem::path root;

void Put(const std::string& harness, const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root / harness);
    std::ofstream(root / harness / name, std::ios::binary) << bytes;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One input a class's field and value, in the scene file and, for reported fields, in a save.
int WriteBoundarySeeds() {
    using namespace Velto::Fuzz;
    std::set<std::pair<std::string, std::string>> done;
    int written = 0;
    const auto put = [&](const BoundaryInput& input) {
        Put("puzzle_boundary", input.scene + "-" + std::to_string(written), FormatBoundaryInput(input));
        ++written;
    };
    const auto putValues = [&](BoundaryInput input, const Velto::CClassField& field) {
        for (const std::string& value : BoundaryValues()) {
            // Texts that are no int leave an int field as it was: only the five that are.
            if (!IsFloatField(field) && (value == "nan" || value == "3e38"))
                continue;
            input.value = value;
            input.save = false;
            put(input);
            if ((field.GetFlags() & Velto::kFieldFlagReported) != 0) {
                input.save = true;
                put(input);
            }
        }
    };
    for (const BoundaryScene& scene : BoundaryScenes()) {
        Velto::CMemoryStreamReader reader(scene.text.data(), static_cast<std::uint32_t>(scene.text.size()),
                                          scene.name.c_str());
        const auto root = Velto::LoadXML(&reader);
        if (!root)
            continue;
        const int before = written;
        const auto objects = XmlBoundaryObjects(root);
        for (const auto& object : objects) {
            const auto info = Velto::FindClass(Velto::Fuzz::Detail::Attribute(*object.handle, "CLASSNAME"));
            for (std::size_t k = info->GetFieldCount() - info->GetOwnFieldCount(); k < info->GetFieldCount(); ++k) {
                const auto field = info->GetField(k);
                if (!field || !IsNumberField(*field) || !done.insert({info->GetName(), field->GetQualifiedName()}).second)
                    continue;
                putValues({scene.name, false, object.path, field->GetQualifiedName(), ""}, *field);
            }
        }
        // A scene of classes met before still runs: its first stored number.
        if (written == before && !objects.empty())
            putValues({scene.name, false, objects.front().path, objects.front().fields.front()->GetQualifiedName(), ""},
                      *objects.front().fields.front());
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <seed folder> <scene map...>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    Velto::Fuzz::PuzzleWorld();
    int written = 0;
    for (int k = 2; k < argc; ++k) {
        const std::string name = std::filesystem::path(argv[k]).stem().string();
        const std::string text = ReadWhole(argv[k]);
        Velto::CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()), name.c_str());
        const auto node = Velto::LoadXML(&reader);
        Velto::Fuzz::PlayerHierarchy scene;
        if (!node || !scene->LoadFromXml(*node)) {
            std::fprintf(stderr, "%s: not loaded\n", argv[k]);
            continue;
        }
        Velto::Fuzz::PlayScene(*scene.Get());
        auto writer = std::make_shared<Velto::CMemoryStreamWriter>();
        if (scene->SaveCompressed(writer)) {
            const auto& bytes = writer->GetBytes();
            Put("minigame_state", name + ".kyvebin", std::string(bytes.begin(), bytes.end()));
        }
        const std::string package = Velto::Fuzz::SavedGamePackage(*scene.Get(), "SaveExtras_01", name + ".kyvebin");
        if (!package.empty()) {
            // The first byte chooses the save, the save beside a sound backup, or the backup.
            Put("extras_save", name, std::string(1, static_cast<char>(written % 3)) + package);
            ++written;
        }
    }
    const int boundary = WriteBoundarySeeds();
    return written > 0 && boundary > 0 ? 0 : 1;
}
