#pragma once
// What the binary save asks of classes built in higher layers before it lists
// the tree. A scenario track turns its key children into its compact store when
// it is first written, deleting them; done while the records are written, the
// stream's identifier table would still name the deleted keys. The layer that
// defines such classes installs the hooks; without hooks nothing changes.

namespace Velto {

class CHierarchyObject;

class ISaveHooks {
public:
    virtual ~ISaveHooks() = default;
    // Called on the main thread for every object of the tree about to be
    // saved, before the identifier table is written.
    virtual void PrepareForBinarySave(CHierarchyObject& object) = 0;
};

// Installed once at start-up; null removes it.
void SetSaveHooks(ISaveHooks* hooks);
ISaveHooks* GetSaveHooks();

} // namespace Velto
