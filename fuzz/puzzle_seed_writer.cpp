// Writes the seeds of the harnesses that restore played boards: each demo scene given (the
// Extras' puzzles, the hidden-object locations) loaded, played as the harnesses play it and
// saved in the compressed binary form the saves hold, for minigame_state; and Extras' saves of
// those scenes, for extras_save.
// Usage: fuzz_puzzle_seed_writer <seed folder> <scene map...>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "player_fixtures.h"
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
    return written > 0 ? 0 : 1;
}
