/*
 * Answers each request with an empty pointer, whatever the name.
 */
#include "featurepack/services/persistent_store.h"

namespace Velto {

std::shared_ptr<IPersistentStore> OpenPersistentStore(const std::string&) { return nullptr; }

} // namespace Velto
