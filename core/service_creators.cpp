/*
 * Builds the creator table on the first call and returns that same object from then on.
 */
#include "core/service_creators.h"

namespace Velto {

SServiceCreators& GetServiceCreators() {
    static SServiceCreators creators;
    return creators;
}

} // namespace Velto
