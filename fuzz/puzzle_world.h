#pragma once
// The world of the harnesses that play scenes: the player-file world with every minigame
// family registered as the program registers them, and a short play of a loaded scene: the
// scene entered, each minigame activated and each hidden-object game started, a second of
// frames (and, for the boundary runs, each minigame skipped and more frames), then the scene
// left.
#include <memory>

#include "game/hidden_objects/ho_instance.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/minigame_families.h"
#include "player_world.h"
#include "reflection/rtti_cast.h"

namespace Velto::Fuzz {

// As the program does: the minigames' classes before the game's.
inline void RegisterPuzzleClasses() {
    RegisterMinigameFamilyClasses();
    RegisterMinigameClasses();
}

inline PlayerWorld& PuzzleWorld() {
    static PlayerWorld world(&RegisterPuzzleClasses);
    return world;
}

namespace Detail {
inline void Collect(const std::shared_ptr<CHierarchyObject>& object,
                    std::vector<std::shared_ptr<CHierarchyObject>>& out) {
    if (!object)
        return;
    out.push_back(object);
    for (std::size_t k = 0; k < object->GetChildCount(); ++k)
        Collect(object->GetChild(k), out);
}
} // namespace Detail

// Frames of 1/64 s, as the minigame suites run them. With skip, every minigame still running
// after the frames is skipped, and as many frames follow.
inline void PlayScene(CHierarchy& scene, int frames = 64, bool skip = false) {
    scene.Enter();
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    Detail::Collect(scene.GetRoot(), objects);
    std::vector<std::shared_ptr<CBaseMinigame>> minigames;
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        if (auto minigame = DynamicCast<CBaseMinigame>(object)) {
            minigame->Activate();
            // Held only to be skipped: a plain play holds no object past its start.
            if (skip)
                minigames.push_back(std::move(minigame));
        } else if (const auto game = DynamicCast<CHOInstance>(object)) {
            game->StartHoGame();
        }
    }
    objects.clear();
    for (int frame = 0; frame < frames; ++frame)
        scene.Update(1.0f / 64.0f);
    if (skip) {
        for (const std::shared_ptr<CBaseMinigame>& minigame : minigames)
            if (minigame->IsActive() && !minigame->IsFinished())
                minigame->Skip();
        for (int frame = 0; frame < frames; ++frame)
            scene.Update(1.0f / 64.0f);
    }
    minigames.clear();
    scene.Leave();
}

} // namespace Velto::Fuzz
