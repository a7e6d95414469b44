#pragma once
// The GUID map of one load or clone: from the GUIDs a stream names to the
// GUIDs the newly made objects got.
#include <map>

#include "core/kyve_guid.h"

namespace Velto {

// The 20 bytes compared as unsigned bytes in memory order (Data1's lowest
// byte first): the order of the replacer's map.
bool GuidLess(const KYVE_GUID& a, const KYVE_GUID& b);

class CGuidReplacer {
public:
    // A later entry for the same old GUID replaces the earlier one.
    void Add(const KYVE_GUID& oldGuid, const KYVE_GUID& newGuid);
    // The new GUID entered for guid, or guid itself when there is none.
    KYVE_GUID Map(const KYVE_GUID& guid) const;
    bool IsEmpty() const { return map_.empty(); }

private:
    struct Less {
        bool operator()(const KYVE_GUID& a, const KYVE_GUID& b) const { return GuidLess(a, b); }
    };
    std::map<KYVE_GUID, KYVE_GUID, Less> map_;
};

} // namespace Velto
