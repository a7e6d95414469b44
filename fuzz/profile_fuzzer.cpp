// A player's profile file as the profile manager loads it at the start: the input is the
// profile file, its backup or both (the first byte chooses), beside a sound global profile,
// a second sound profile and its saves. Whatever the bytes, the load changes, deletes and
// adds no file, and never loses the sound profile.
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
    if (size == 0)
        return 0;
    const std::string input = Velto::Fuzz::Text(data + 1, size - 1);
    static const std::string sound = Velto::Fuzz::ProfileDocument("Bob", 2);
    Velto::Fuzz::FolderFiles files = {
        {"GlobalProfile.prf", Velto::Fuzz::GlobalProfileDocument(2, 1)},
        {"Profile_02.prf", sound},
        {"Profile_02_bak.prf", sound},
        {"Save_01.kyv", "not a package"},
        {"Save_02.kyv", "no package either"},
    };
    switch (data[0] % 4) {
    case 0: files["Profile_01.prf"] = input; break;
    case 1:
        files["Profile_01.prf"] = input;
        files["Profile_01_bak.prf"] = Velto::Fuzz::ProfileDocument("Ann", 1);
        break;
    case 2: files["Profile_01_bak.prf"] = input; break;
    default:
        files["Profile_01.prf"] = input;
        files["Profile_01_bak.prf"] = input;
        break;
    }
    Folder().Fill(files);
    {
        auto manager = std::make_shared<Velto::CProfileManager>(true, false, 100);
        manager->SetProfileFolder(Folder().Path());
        manager->LoadProfiles();
        const auto& profiles = manager->GetProfiles();
        if (std::none_of(profiles.begin(), profiles.end(), [](const auto& p) { return p->GetName() == "Bob"; })) {
            std::fprintf(stderr, "the sound profile was lost\n");
            std::abort();
        }
        // What the profile menu reads of each.
        for (const auto& profile : profiles) {
            (void)profile->GetSaveName(0);
            (void)profile->IsCorrupted();
            (void)profile->GetLastObjectives();
        }
    }
    Folder().ExpectUnchanged(files);
    return 0;
}
