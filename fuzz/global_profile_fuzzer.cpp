// The global profile file as the profile manager loads it at the start, beside two sound
// profiles: whatever the bytes, the load changes, deletes and adds no file and finds both
// profiles.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "game/profiles/profile_manager.h"
#include "player_fixtures.h"

namespace {

Velto::Fuzz::PlayerFolder& Folder() {
    static Velto::Fuzz::PlayerFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string ann = Velto::Fuzz::ProfileDocument("Ann", 1);
    static const std::string bob = Velto::Fuzz::ProfileDocument("Bob", 2);
    const Velto::Fuzz::FolderFiles files = {
        {"GlobalProfile.prf", Velto::Fuzz::Text(data, size)},
        {"Profile_01.prf", ann},
        {"Profile_01_bak.prf", ann},
        {"Profile_02.prf", bob},
    };
    Folder().Fill(files);
    {
        auto manager = std::make_shared<Velto::CProfileManager>(true, false, 100);
        manager->SetProfileFolder(Folder().Path());
        manager->LoadProfiles();
        for (const char* name : {"Ann", "Bob"}) {
            if (!manager->FindProfileByName(name)) {
                std::fprintf(stderr, "the global profile hid %s\n", name);
                std::abort();
            }
        }
        (void)manager->IsFullscreen();
        (void)manager->GetGlobalAchievementFlag("First door");
        (void)manager->GetActiveProfileIndex();
    }
    Folder().ExpectUnchanged(files);
    return 0;
}
