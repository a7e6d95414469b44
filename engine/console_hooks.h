#pragma once
// What the console commands ask of the object tree and of the game project. The tree answers
// from the hierarchy unless another is installed; the project is installed as it loads, and
// without it the commands that need the project do nothing.
#include <cstddef>
#include <memory>
#include <string>

#include "core/console_project.h"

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

// Null removes a hook; each must outlive its installation. Read on the main thread only.
void SetConsoleTree(IConsoleTree* tree);
// The installed tree, else the hierarchy's own objects.
IConsoleTree* GetConsoleTree();
void SetConsoleProject(IConsoleProject* project);
IConsoleProject* GetConsoleProject();

} // namespace Velto
