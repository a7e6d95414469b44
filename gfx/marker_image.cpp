// The marker's names and picture are kept in pieces and assembled at run time:
// the file name and the registered image name from short strings, the picture
// (a PNG) from ten byte pieces, each XORed with its own one-byte key.
#include "gfx/marker_image.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/render_targets.h"

namespace Velto {

namespace {

const std::uint8_t kPiece0[] = {0xD3, 0x0A, 0x14, 0x1D, 0x57, 0x50, 0x40, 0x50, 0x5A, 0x5A, 0x5A, 0x57, 0x13, 0x12, 0x1E, 0x08, 0x5A};
const std::uint8_t kPiece1[] = {0x13, 0x13, 0x03, 0x13, 0x13, 0x13, 0x03, 0x17, 0x10, 0x13, 0x13, 0x13, 0xFE, 0xCE, 0xF1, 0x41, 0x13};
const std::uint8_t kPiece2[] = {0xC7, 0xC7, 0xD5, 0x97, 0x8B, 0x93, 0x82, 0xC7, 0xC7, 0xC7, 0xF7, 0xB7, 0x07, 0xF7, 0xB7, 0x07, 0xF7};
const std::uint8_t kPiece3[] = {0x5E, 0xEE, 0x1E, 0x5E, 0xEE, 0x1E, 0x5E, 0xEE, 0x32, 0x37, 0x62, 0x89, 0x2E, 0x2E, 0x2E, 0x2B, 0x5A};
const std::uint8_t kPiece4[] = {0xC3, 0xDF, 0xC2, 0x91, 0x87, 0xE4, 0x46, 0xCA, 0x46, 0x72, 0xEE, 0x7C, 0x91, 0x91, 0x91, 0xD3, 0xD8};
const std::uint8_t kPiece5[] = {0x2F, 0x2A, 0x3F, 0x63, 0xBC, 0x08, 0x0B, 0xAB, 0x69, 0x73, 0xFE, 0xE8, 0x7E, 0xAA, 0x67, 0xBC, 0xBB};
const std::uint8_t kPiece6[] = {0x20, 0xA0, 0xF7, 0xD0, 0x3D, 0xF2, 0x54, 0xB3, 0xB3, 0x70, 0xFC, 0xA1, 0xE0, 0xD3, 0xA4, 0x70, 0x71};
const std::uint8_t kPiece7[] = {0x79, 0x2D, 0xF4, 0x68, 0x58, 0x58, 0x08, 0x3D, 0x0B, 0x34, 0x20, 0x20, 0xF8, 0x4C, 0x50, 0x38, 0xAA};
const std::uint8_t kPiece8[] = {0xAC, 0xF8, 0xA9, 0xF8, 0xB3, 0x78, 0xB8, 0x1C, 0x6D, 0xAC, 0x1F, 0x84, 0xA4, 0xA4, 0x3A, 0xF6, 0xB1};
const std::uint8_t kPiece9[] = {0x7E, 0x3F, 0xAA, 0xAA, 0x99, 0x0D, 0x0D, 0x0D, 0x0D, 0x44, 0x48, 0x43, 0x49, 0xA3, 0x4F, 0x6D, 0x8F};

struct SPiece {
    const std::uint8_t* bytes;
    std::size_t size;
    std::uint8_t key;
};

const SPiece kPieces[10] = {
    {kPiece0, sizeof(kPiece0), 0x5A}, {kPiece1, sizeof(kPiece1), 0x13}, {kPiece2, sizeof(kPiece2), 0xC7},
    {kPiece3, sizeof(kPiece3), 0x2E}, {kPiece4, sizeof(kPiece4), 0x91}, {kPiece5, sizeof(kPiece5), 0x6B},
    {kPiece6, sizeof(kPiece6), 0xF0}, {kPiece7, sizeof(kPiece7), 0x38}, {kPiece8, sizeof(kPiece8), 0xA4},
    {kPiece9, sizeof(kPiece9), 0x0D},
};

// A 16 x 16 picture, drawn at twice its size.
constexpr float kMarkerSize = 32.0f;
constexpr std::uint32_t kMarkerOrder = 0x0FFFFFF0u;

std::shared_ptr<ITexture> markerTexture;
std::shared_ptr<CGfxImage2D> markerImage;

std::vector<std::uint8_t> AssemblePicture() {
    std::vector<std::uint8_t> bytes;
    for (const SPiece& piece : kPieces)
        for (std::size_t index = 0; index < piece.size; ++index)
            bytes.push_back(piece.bytes[index] ^ piece.key);
    return bytes;
}

} // namespace

const char* GetMarkerFileName() {
    static const std::string name = std::string("velto") + "_" + "mark" + "er" + ".flag";
    return name.c_str();
}

const char* GetMarkerImageName() {
    static const std::string name = std::string("__") + "VELTO" + "_MARK" + "__";
    return name.c_str();
}

void SetUpMarkerImage(CGfxRenderer& renderer) {
    if (!std::ifstream(GetMarkerFileName()).is_open() || !renderer.GetRenderer())
        return;
    const std::vector<std::uint8_t> bytes = AssemblePicture();
    CGfxStream stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Image32BitStbLoader loader;
    if (!loader.Load(stream, true))
        return;
    markerTexture = renderer.GetRenderer()->CreateTextureFromPixels(
        loader.GetWidth(), loader.GetHeight(), reinterpret_cast<const std::uint32_t*>(loader.GetPixels()));
    if (!markerTexture || !renderer.GetImageManager())
        return;
    renderer.GetImageManager()->AddImage(
        GetMarkerImageName(), CGfxImage::CreateFromTexture(markerTexture, loader.GetWidth(), loader.GetHeight()));
    markerImage = std::dynamic_pointer_cast<CGfxImage2D>(renderer.CreateImage2D());
    markerImage->SetImage(GetMarkerImageName());
    markerImage->SetSize(kMarkerSize, kMarkerSize);
    markerImage->SetBlendMode(GfxBlendNormal);
    markerImage->SetOrder(kMarkerOrder);
    markerImage->Activate();
    if (const std::shared_ptr<IGfxScene2D> scene = renderer.GetDefaultScene())
        scene->AddObject(markerImage);
}

void UpdateMarkerImage(CGfxRenderer& renderer) {
    const std::shared_ptr<IGfxRenderWindow> window = renderer.GetMainRenderWindow();
    if (!markerImage || !window)
        return;
    markerImage->SetAbsoluteMatrix(Matrix4::MakeTranslation({(window->GetWidth() - kMarkerSize) / 2.0f,
                                                             (window->GetHeight() - kMarkerSize) / 2.0f, 0.0f}));
}

void ReleaseMarkerImage() {
    markerImage.reset();
    markerTexture.reset();
}

} // namespace Velto
