#pragma once
// What the console commands ask of the object tree and of the game project. The tree answers
// from the hierarchy unless another is installed; the project, whose layer the engine library
// does not reach, installs its side at start-up, and without it the commands that need the
// project do nothing.
#include <cstddef>
#include <memory>
#include <string>

namespace Velto {

class CRttiClass;

// The tree the hierarchy objects form; every object answered is a hierarchy object.
class IConsoleTree {
public:
    virtual ~IConsoleTree() = default;
    // The object itself when it is a hierarchy object; empty otherwise.
    virtual std::shared_ptr<CRttiClass> AsHierarchyObject(const std::shared_ptr<CRttiClass>& object) = 0;
    // Empty for a root.
    virtual std::shared_ptr<CRttiClass> GetParent(const CRttiClass& object) = 0;
    virtual std::size_t GetChildCount(const CRttiClass& object) = 0;
    virtual std::shared_ptr<CRttiClass> GetChild(const CRttiClass& object, std::size_t index) = 0;
    // The child of exactly that name; empty when none.
    virtual std::shared_ptr<CRttiClass> FindChild(const CRttiClass& object, const std::string& name) = 0;
    // Deactivates or activates the hierarchy holding the object; nothing when it is in none.
    virtual void SetHierarchyActive(const CRttiClass& object, bool active) = 0;
};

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
};

// Null removes a hook; each must outlive its installation. Read on the main thread only.
void SetConsoleTree(IConsoleTree* tree);
// The installed tree, else the hierarchy's own objects.
IConsoleTree* GetConsoleTree();
void SetConsoleProject(IConsoleProject* project);
IConsoleProject* GetConsoleProject();

} // namespace Velto
