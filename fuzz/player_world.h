#pragma once
// The world of the harnesses that read player files into objects: a null engine core with
// the classes of every layer up to the game registered, the engine's file system and a
// profile manager over the harness's folder, with the profile "Ann" active.
#include <memory>

#include "game/objects/game_classes.h"
#include "game/profiles/profile_manager.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/file_system.h"
#include "player_files.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"
#include "support/null_engine_core.h"

namespace Velto::Fuzz {

struct PlayerWorld {
    // registerMore adds the classes of higher libraries (the minigames') before the types are set up.
    explicit PlayerWorld(void (*registerMore)() = nullptr) {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterScriptingClasses();
        if (registerMore != nullptr)
            registerMore();
        RegisterGameClasses();
        InitAllTypes();
        auto files = std::make_shared<CFileSystem>(SFileSystemServices{});
        files->Init(false, false);
        core.fileSystem = files;
        profiles = std::make_shared<CProfileManager>(true, false, 100);
        profiles->SetProfileFolder(folder.Path());
        core.profiles = profiles;
        ann = CreateProfileObject(profiles);
        ann->SetName("Ann");
        ann->SetSaveIndex(1);
        profiles->SetActiveProfile(ann);
    }

    Velto::Test::NullEngineCore core;
    PlayerFolder folder;
    std::shared_ptr<CProfileManager> profiles;
    std::shared_ptr<CProfile> ann;
};

inline PlayerWorld& World() {
    static PlayerWorld world;
    return world;
}

// Cleared when the input is done, so no object outlives its run.
class PlayerHierarchy {
public:
    PlayerHierarchy() : hierarchy_(CreateHierarchy(false, false)) {}
    ~PlayerHierarchy() { hierarchy_->Clear(); }
    const std::shared_ptr<CHierarchy>& Get() const { return hierarchy_; }
    CHierarchy* operator->() const { return hierarchy_.get(); }

private:
    std::shared_ptr<CHierarchy> hierarchy_;
};

} // namespace Velto::Fuzz
