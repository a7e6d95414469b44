#include "reflection/guid_replacer.h"

#include <cstring>

namespace Velto {

bool GuidLess(const KYVE_GUID& a, const KYVE_GUID& b) {
    return std::memcmp(&a, &b, sizeof(KYVE_GUID)) < 0;
}

void CGuidReplacer::Add(const KYVE_GUID& oldGuid, const KYVE_GUID& newGuid) { map_[oldGuid] = newGuid; }

KYVE_GUID CGuidReplacer::Map(const KYVE_GUID& guid) const {
    const auto it = map_.find(guid);
    return it == map_.end() ? guid : it->second;
}

} // namespace Velto
