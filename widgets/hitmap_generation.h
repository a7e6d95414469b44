#pragma once
// The editor's hit-map generator shared by the widget component and the mahjong piece types:
// a PNG or DDS picture named by a safe relative base name becomes a 1-bit BMP beside it.
#include <string>

namespace Velto {

struct SHitmapGeneration {
    // The picture; its upper-cased form must end a run of name characters with .PNG or .DDS.
    std::string base;
    // 2 halves the picture's width and height, 1 keeps them.
    int factor = 2;
    int mode = 0;
};

// The written file's name (the base's, lower-cased, the extension replaced by
// "_hitmap.bmp"); empty when nothing was written. Only the file name is written, into the
// folder on disk that holds the picture (or an earlier hit map of that name): a base with a
// folder that leads elsewhere, and a picture found only inside a data package, are refused.
std::string GenerateHitmapFile(const SHitmapGeneration& request);

} // namespace Velto
