#pragma once
// What the binary save asks of classes built in higher layers before it lists
// the tree. A scenario track turns its key children into its compact store when
// it is first written, deleting them; done while the records are written, the
// stream's identifier table would still name the deleted keys. A key that a reference of
// the tree names (a zoom scene's pop-up keys) stays an object, else the reference would find
// nothing once loaded. The layer that defines such classes installs the hooks; without hooks
// nothing changes.
#include <functional>

namespace Velto {

class CHierarchyObject;

class ISaveHooks {
public:
    virtual ~ISaveHooks() = default;
    // Called on the main thread for every object of the tree about to be
    // saved, before the identifier table is written; referenced answers whether a
    // reference field of an object of the tree names the object.
    virtual void PrepareForBinarySave(CHierarchyObject& object,
                                      const std::function<bool(const CHierarchyObject&)>& referenced) = 0;
};

// Installed once at start-up; null removes it.
void SetSaveHooks(ISaveHooks* hooks);
ISaveHooks* GetSaveHooks();

} // namespace Velto
