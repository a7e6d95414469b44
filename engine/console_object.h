#pragma once
// The console's current object: one process-wide GUID, all zero for none. It is looked up
// again on every use, so the object may be destroyed at any time; a GUID that no longer names
// a hierarchy object reads as none.
#include <cstdint>
#include <memory>

namespace Velto {

class CRttiClass;

// Empty for none, and without a tree hook.
std::shared_ptr<CRttiClass> GetConsoleObject();
// Stores the object's GUID; an empty pointer stores zeros.
void SetConsoleObject(const std::shared_ptr<CRttiClass>& object);
void ClearConsoleObject();

// Walks the object's subtree as "ls" does: the current level is raised to 0 and the last level
// lowered to 20, and children are visited while the current level is below the last level.
void WalkSubtree(const std::shared_ptr<CRttiClass>& object, std::int32_t level, std::int32_t lastLevel);

} // namespace Velto
