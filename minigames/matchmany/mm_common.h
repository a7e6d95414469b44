#pragma once
// What the match-many classes share: the file filters of their picture and sound fields, and
// the renaming of an object that leaves its place.
#include "hierarchy/hierarchy_object.h"

#include <string>

namespace Velto {

inline constexpr const char* kMMImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;"
    "All image formats (*.dds *.jpg *.jpeg *.png)";
inline constexpr const char* kMMAnimationFilter = "KYVE image (*.kyveimage)";
inline constexpr const char* kMMSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// The name followed directly by the GUID's text, unique among the new siblings.
void RenameWithGuid(CHierarchyObject& object);

} // namespace Velto
