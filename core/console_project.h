#pragma once
// What the console commands ask of the running project. The project lives in the game
// layer, above the engine's console, so the interface is declared here and the engine
// installs the loaded project (engine/console_hooks.h).
#include <memory>
#include <string>

namespace Velto {

class CRttiClass;

// The running project (the game's root object).
class IConsoleProject {
public:
    virtual ~IConsoleProject() = default;
    // A save at the next location switch.
    virtual void RequestSave() = 0;
    // Switches to the scene node whose "Cheat" text is the name; true when it did.
    virtual bool JumpToCheatName(const std::string& name) = 0;
    // The root object of the current scene hierarchy; empty before the first scene.
    virtual std::shared_ptr<CRttiClass> GetSceneRoot() = 0;
    // The current scene's hit test at the input service's pointer position; empty without a
    // scene or an object there.
    virtual std::shared_ptr<CRttiClass> HitTestAtPointer() = 0;
    // Reads the achievements node's container; nothing without the node.
    virtual void ReadAchievements() = 0;
    // "gain achievements": every achievement of the active profile completed.
    virtual void GainAchievements() {}
};

} // namespace Velto
