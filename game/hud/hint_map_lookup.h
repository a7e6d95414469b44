#pragma once
// What the hint search asks of the game map when a scene walk finds nothing: the map that
// stands for a hierarchy, and whether that map has somewhere to send the player. The map
// installs it; without it the search has no map fallback.
#include <memory>

namespace Velto {

class CHierarchy;
class CHierarchyObject;

class IHintMapLookup {
public:
    virtual ~IHintMapLookup() = default;
    // Empty when no map stands for the hierarchy.
    virtual std::shared_ptr<CHierarchyObject> FindGameMap(const CHierarchy* hierarchy) = 0;
    virtual bool HasHintTarget(const std::shared_ptr<CHierarchyObject>& map) = 0;
};

// Null while none is installed; the installer clears the slot before it goes away.
IHintMapLookup* GetHintMapLookup();
void SetHintMapLookup(IHintMapLookup* lookup);

} // namespace Velto
