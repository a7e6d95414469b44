// The Extras' own save as the game reads it back: the profile's load, then the restore takes
// "SaveExtras_01", or its backup when that fails, once the package passes the restore's check,
// and loads and plays every scene it holds (the Extras' puzzles, each board from its stored
// state). The input is the save, the save beside a sound backup, or the backup (the first byte
// chooses). Whatever the bytes, no file of the player's is changed, deleted or added.
#include <string>

#include "fuzz_support.h"
#include "game/project/project_game_content.h"
#include "io/package_file.h"
#include "io/xml_node_ex.h"
#include "player_fixtures.h"
#include "puzzle_world.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The sound backup: a small Extras page with one minigame.
const std::string& SoundSave() {
    static const std::string bytes = [] {
        Velto::Fuzz::PlayerHierarchy scene;
        auto root = scene->NewObject("extras", "CHierarchyRoot", nullptr);
        auto scene2d = scene->NewObject("Scene", "CBaseScene2D", root);
        scene->NewObject("Puzzle", "CBaseMinigame", scene2d);
        return Velto::Fuzz::SavedGamePackage(*scene.Get(), "SaveExtras_01", "extras.kyvebin");
    }();
    return bytes;
}

void PlayScenes(const std::string& path) {
    Velto::SPackageFileContents contents;
    if (!Velto::ReadPackageFileContents(path, contents))
        return;
    for (const Velto::SPackageFileEntry& entry : contents.entries) {
        Velto::Fuzz::PlayerHierarchy scene;
        Velto::CMemoryStreamReader reader(entry.bytes.data(), static_cast<std::uint32_t>(entry.bytes.size()));
        bool loaded = false;
        if (EndsWith(entry.name, ".kyvebin")) {
            loaded = scene->LoadFromMemory(reader, true);
        } else if (EndsWith(entry.name, ".kyvemap")) {
            if (const auto node = Velto::LoadXML(&reader))
                loaded = scene->LoadFromXml(*node);
        }
        if (loaded)
            Velto::Fuzz::PlayScene(*scene.Get(), 16);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Velto::Fuzz::PlayerWorld& world = Velto::Fuzz::PuzzleWorld();
    static const std::string ann = Velto::Fuzz::ProfileDocument("Ann", 1);
    const std::string input = Velto::Fuzz::Text(data + 1, size - 1);
    Velto::Fuzz::FolderFiles files = {{"Profile_01.prf", ann}};
    switch (data[0] % 3) {
    case 0: files["SaveExtras_01.kyv"] = input; break;
    case 1:
        files["SaveExtras_01.kyv"] = input;
        files["SaveExtras_01_bak.kyv"] = SoundSave();
        break;
    default: files["SaveExtras_01_bak.kyv"] = input; break;
    }
    world.folder.Fill(files);
    {
        const auto profile = Velto::CreateProfileObject(world.profiles);
        (void)profile->LoadFromFiles(world.folder.Path() + "Profile_01.prf", world.folder.Path() + "Profile_01_bak.prf");
        for (const std::string& name : {profile->GetSaveName(2), profile->GetSaveBackupName(2)}) {
            const std::string path = world.folder.Path() + (name.empty() ? "SaveExtras_01" : name);
            if (Velto::CProject_GameContent::VerifySavedPackage(path)) {
                PlayScenes(path);
                break;
            }
            (void)Velto::PackageFileExists(path);
        }
    }
    world.folder.ExpectUnchanged(files);
    return 0;
}
