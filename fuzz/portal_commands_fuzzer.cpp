// The portal's two readers over any bytes: a command it accepts names an axis word it knows,
// and a required cell comes only from an entry of exactly three parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "minigames/pack_b/portal_minigame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Velto::SPortalShift shift;
    if (Velto::ParsePortalCommand(text, shift)) {
        if (text.size() < 2 || (text[0] != 'h' && text[0] != 'v') || text[1] != ':')
            std::abort();
        if (shift.vertical != (text[0] == 'v'))
            std::abort();
    }
    Velto::SPortalRequiredPosition position;
    const bool accepted = Velto::ParsePortalRequiredPosition(text, position);
    if (accepted != (std::count(text.begin(), text.end(), ':') == 2))
        std::abort();
    return 0;
}
