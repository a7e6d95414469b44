/*
 * Accepts the pieces found in its list of input references and empties what is poured in before
 * handing over to the base class.
 */
#include "minigames/colours/mix_colors_cleaner.h"

#include "reflection/class_registration.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGCleaner, CMixColorsMGObject, "CMixColorsMGCleaner", 0);

CMixColorsMGCleaner::CMixColorsMGCleaner() = default;
CMixColorsMGCleaner::~CMixColorsMGCleaner() = default;

bool CMixColorsMGCleaner::CanReceive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    // A reference that no longer resolves locks to null and is skipped, so a null piece matches
    // nothing.
    for (const reference_ptr<CMixColorsMGObject>& entry : GetInputObjects())
        if (const std::shared_ptr<CMixColorsMGObject> listed = entry.Lock(); listed && listed == piece)
            return true;
    return false;
}

void CMixColorsMGCleaner::Receive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    if (piece)
        piece->ClearState();
    CMixColorsMGObject::Receive(piece);
}

} // namespace Velto
