#pragma once
// What a tree's objects name outside themselves, checked for the maker: an object reference
// that finds no object, a sound file the game's files lack. The game runs the check on a
// tree's first activation, while something listens to its warnings; the reports tool runs
// its parts over the whole game.
#include <functional>
#include <string>

#include "core/kyve_guid.h"

namespace Velto {

class CClassField;
class CHierarchyObject;
class CRttiClass;
template <class T>
class reference_ptr;

// Each object reference the object's fields hold, with its field; null references left out.
void ForEachObjectReference(const CHierarchyObject& object,
                            const std::function<void(const CClassField&, const reference_ptr<CRttiClass>&)>& visit);
// The warning for a reference of a field that finds no object; the place is DataPlaceOf the
// object that holds it.
void WarnOfMissingTarget(const std::string& place, const CClassField& field, const KYVE_GUID& guid);
// A warning for each sound file that a file field of the object names and the game's files lack.
void WarnOfMissingSounds(const CHierarchyObject& object);
// Both checks over the subtree; references are looked up where the game looks them up.
void CheckNamedData(const CHierarchyObject& root);

} // namespace Velto
