#include "game/hud/hint_map_lookup.h"

namespace Velto {
namespace {

// Main thread only, like every search.
IHintMapLookup*& Slot() {
    static IHintMapLookup* lookup = nullptr;
    return lookup;
}

} // namespace

IHintMapLookup* GetHintMapLookup() { return Slot(); }

void SetHintMapLookup(IHintMapLookup* lookup) { Slot() = lookup; }

} // namespace Velto
