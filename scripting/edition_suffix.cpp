#include "scripting/edition_suffix.h"

namespace Velto {

const std::string& GetEditionSuffix(std::int32_t contentIndex) {
    // Made on the first call and never destroyed: callers keep the reference.
    static const std::string* const suffixes = new std::string[4]{"_SE", "_CE", "_Extras", ""};
    return contentIndex >= 0 && contentIndex <= 2 ? suffixes[contentIndex] : suffixes[3];
}

} // namespace Velto
