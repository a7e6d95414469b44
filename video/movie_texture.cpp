/*
 * Forwards the size, format and lock calls of a movie texture to the renderer texture it holds.
 */
#include "video/movie_texture.h"

#include "Source/LowLevel/renderer_resources.h"

namespace Velto {

int CMovieTextureOfRenderer::GetFormat() { return texture_->GetFormat(); }
std::uint16_t CMovieTextureOfRenderer::GetWidth() { return texture_->GetWidth(); }
std::uint16_t CMovieTextureOfRenderer::GetHeight() { return texture_->GetHeight(); }
bool CMovieTextureOfRenderer::IsARGB() { return texture_->IsARGB(); }

std::uint8_t* CMovieTextureOfRenderer::Lock(std::uint16_t& outPitch) {
    auto* pixels = static_cast<std::uint8_t*>(texture_->Lock(0));
    // The pitch is asked for only after a successful lock; a failed one gives null and 0.
    outPitch = pixels ? texture_->GetLockPitch() : 0;
    return pixels;
}

void CMovieTextureOfRenderer::Unlock() { texture_->Unlock(); }

} // namespace Velto
