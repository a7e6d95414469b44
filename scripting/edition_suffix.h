#pragma once
// The suffix of content-specific names (texts, styles, templates) for a game content.
#include <cstdint>
#include <string>

namespace Velto {

// "_SE" for 0 (main game), "_CE" for 1 (bonus chapter), "_Extras" for 2, empty for any other
// index. The reference stays valid for the program's life.
const std::string& GetEditionSuffix(std::int32_t contentIndex);

} // namespace Velto
