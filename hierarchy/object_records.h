#pragma once
// The flags word of an object-stream record of the hierarchy.
#include <cstdint>

namespace Velto {

constexpr std::uint16_t kRecordHidden = 0x1;
// Kept only by editor-mode hierarchies; the writers never set it.
constexpr std::uint16_t kRecordEditorOnly = 0x2;

} // namespace Velto
