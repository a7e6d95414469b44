// A player's achievement progress file ("<hex of the profile name>.ach") as the achievement
// store loads it when the profile becomes current. Whatever the bytes, no file of the
// player's is changed or deleted: a damaged progress file may only move aside whole, under
// its name with ".damaged", and nothing else is added.
#include "fuzz_support.h"
#include "game/project/project_achievements.h"
#include "player_fixtures.h"
#include "player_world.h"
#include "reflection/rtti_cast.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Fuzz::PlayerWorld& world = Velto::Fuzz::World();
    static const std::string ann = Velto::Fuzz::ProfileDocument("Ann", 1);
    const std::string progress = Velto::CProject_Achievements::ProgressFileName("Ann");
    const Velto::Fuzz::FolderFiles files = {
        {progress, Velto::Fuzz::Text(data, size)},
        {"Profile_01.prf", ann},
        {"GlobalProfile.prf", Velto::Fuzz::GlobalProfileDocument(1, 0)},
    };
    world.folder.Fill(files);
    {
        Velto::Fuzz::PlayerHierarchy progressTree;
        const auto store = Velto::DynamicCast<Velto::CProject_Achievements>(
            Velto::CProject_Achievements::StaticClassInfo()->CreateInstance(Velto::KYVE_GUID{}, "Achievements"));
        if (!store)
            std::abort();
        store->SetAchievementsHierarchy(progressTree.Get());
        store->SyncProfile();
        if (store->GetLoadedProfileKey() != "Ann")
            std::abort();
    }
    world.folder.ExpectUnchanged(files, progress, ".damaged");
    return 0;
}
