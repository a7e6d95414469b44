#pragma once
// The file chooser filter of image-name fields, given to them as their second text.

namespace Velto {

inline constexpr const char* kImageFileFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg "
    "*.jpeg *.png)";

} // namespace Velto
