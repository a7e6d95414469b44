#pragma once
// Header probes of the texture files (engine container, PVR, PKM, 1-bit BMP)
// and the PVR and PKM readers. Probes read from the current position and put
// it back, whether they accept or refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace Velto {

class CGfxStream;

// Sides above this are refused before anything is allocated.
inline constexpr int kMaxTextureSide = 16384;

// PVR pixel codes: the legacy header's pixel type minus 16.
enum EPvrCode : int {
    PvrRGBA4444 = 0, PvrRGBA5551 = 1, PvrRGBA8888 = 2, PvrRGB565 = 3, PvrRGB555 = 4, PvrRGB888 = 5,
    PvrI8 = 6, PvrAI88 = 7, PvrPVRTC2 = 8, PvrPVRTC4 = 9,
};
// PKM codes.
enum EPkmCode : int { PkmDecodedRGBA = 0, PkmEtc1Blocks = 1 };

bool ProbeTextureContainer(CGfxStream& stream, int& outWidth, int& outHeight);
bool ProbePVR(CGfxStream& stream, int& outWidth, int& outHeight);
bool ProbePKM(CGfxStream& stream, int& outWidth, int& outHeight);
// Seeks to 0 first; answers the width and the absolute height.
bool ProbeHitmapBMP(CGfxStream& stream, int& outWidth, int& outHeight);
// The probe's rules over the 14-byte file header and 40-byte information header.
bool ParseHitmapBMPHeader(const std::uint8_t* header, int& outWidth, int& outHeight);

struct STextureFileData {
    int width = 0;
    int height = 0;
    int code = 0;
    bool hasAlpha = false;
    std::vector<std::uint8_t> pixels;
};

// Read from the stream's current position. With decode, PVRTC becomes RGBA
// (code 2) and ETC1 becomes RGBA (code 0). Short data fail the read.
bool ReadPVRStream(CGfxStream& stream, STextureFileData& out, bool decode);
bool ReadPKMStream(CGfxStream& stream, STextureFileData& out, bool decode);
// The same over a file opened through graphics file access.
bool ReadPVR(const std::string& path, STextureFileData& out, bool decode);
bool ReadPKM(const std::string& path, STextureFileData& out, bool decode);

} // namespace Velto
