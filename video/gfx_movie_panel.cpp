/*
 * Plays a decoder's movie into a texture and draws it as a quad of two triangles. CreateResources
 * sets up decoder and texture, Advance moves the decoder's clock, Prepare rebuilds the quad and
 * uploads a waiting picture, and Draw submits it. These steps talk through flags: framePending_
 * marks a picture to copy, quadDirty_ stale vertices, and sized_ that the decoder's sizes have
 * been read. The element's position is in hundredths of a second and is taken back from the
 * decoder's clock after a move.
 */
#include "video/gfx_movie_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Source/LowLevel/renderer.h"
#include "core/av_sync_timer_interface.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"
#include "video/movie_decoder.h"
#include "video/movie_texture.h"

namespace Velto {

namespace {

// The sound leads the picture by this much.
constexpr float kSoundLead = 0.1f;
constexpr float kKeepWindow = 0.1f;
constexpr float kHoldWindow = 0.5f;

std::shared_ptr<IRenderer> ContextRenderer() {
    const std::shared_ptr<CGfxRenderer> gfx = CGfxRenderer::GetInstance();
    return gfx ? gfx->GetRenderer() : nullptr;
}

// A finished movie of unknown length lies past what 32 bits of hundredths hold (it seeks to the
// last of 2^32 - 1 frames): the count wraps there, as saved games have always recorded it,
// through a 64-bit count that holds it; a time past even that reads 0.
std::uint32_t ToHundredths(float seconds) {
    const float hundredths = seconds * 100.0f;
    // Written as a negated test so that NaN also gives 0. The upper bound is 2^63, which keeps the
    // 64-bit cast defined. Wrapping example: 50,000,000 s is 5,000,000,000 hundredths and comes
    // out as 705,032,704.
    if (!(hundredths > 0.0f) || hundredths >= 9223372036854775808.0f)
        return 0u;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hundredths));
}

} // namespace

float FollowSyncTime(float synced, float step, float audioTime) {
    if (audioTime <= kSoundLead)
        return 0.0f;
    const float target = audioTime - kSoundLead;
    const float predicted = synced + step;
    const float difference = predicted - target;
    // With synced 1.00, step 0.02 and sound at 1.15, the target is 1.05 and the prediction 1.02,
    // so 1.02 stands and playback stays smooth. With sound at 2.00 the result jumps to 1.90.
    if (std::fabs(difference) <= kKeepWindow)
        return predicted;
    if (difference <= 0.0f)
        return target;
    // With synced 1.00, step 0.02 and sound at 0.90, the prediction is 0.22 ahead and the time
    // holds at 1.00. The max matters after a long step: step 0.30 with sound at 1.20 gives the
    // target, 1.10, not a standstill.
    if (difference <= kHoldWindow)
        return std::max(synced, target);
    return target;
}

CGfxMoviePanel::CGfxMoviePanel(std::shared_ptr<CMovieDecoder> decoder) : decoder_(std::move(decoder)) {}

CGfxMoviePanel::~CGfxMoviePanel() { vertices_.Release(); }

bool CGfxMoviePanel::SetSyncTimer(std::shared_ptr<IAVSyncTimer> timer) {
    timer_ = std::move(timer);
    return true;
}

float CGfxMoviePanel::PositionToSeconds(std::uint32_t value) { return static_cast<float>(value) * 0.01f; }

std::uint32_t CGfxMoviePanel::SecondsToPosition(float seconds) { return ToHundredths(seconds); }

bool CGfxMoviePanel::Open(const std::string& name) { return decoder_ && !name.empty() && decoder_->Open(name); }

// Dereferences decoder_ unchecked, as ReadSizes does, so callers test it first.
void CGfxMoviePanel::TakeTimeAsPosition() { position = ToHundredths(decoder_->GetTime()); }

bool CGfxMoviePanel::OnStop() {
    if (decoder_) {
        decoder_->Rewind();
        TakeTimeAsPosition();
    }
    return true;
}

void CGfxMoviePanel::CopyFrame() {
    if (decoder_ && movieTexture_)
        decoder_->CopyToTexture(movieTexture_);
}

// Position 250 moves the decoder to 2.5 s. The position is then read back, so it shows where the
// decoder's clock really landed; without a decoder the requested value stands.
bool CGfxMoviePanel::Seek(std::uint32_t newPosition) {
    position = newPosition;
    if (decoder_) {
        decoder_->Update(static_cast<float>(newPosition) * 0.01f, true);
        // Copied here because Prepare skips the upload while the movie is paused or stopped once a
        // first picture has been shown.
        if (texture_)
            CopyFrame();
        TakeTimeAsPosition();
    }
    quadDirty_ = true;
    return true;
}

bool CGfxMoviePanel::OnColorChanged(const color&) {
    // The tint is baked into the vertices, so a new colour needs a new quad.
    quadDirty_ = true;
    return true;
}

void CGfxMoviePanel::ReadSizes() {
    decoder_->GetSize(width, height);
    decoder_->GetTextureSize(textureWidth_, textureHeight_);
    // A decoder that does not know its length answers -1, which becomes 4294967295 in the unsigned
    // frameCount.
    std::int32_t count = -1;
    decoder_->GetFrameCount(count);
    frameCount = static_cast<std::uint32_t>(count);
}

void CGfxMoviePanel::MakeTexture() {
    const std::shared_ptr<IRenderer> renderer = ContextRenderer();
    if (!renderer)
        return;
    vertices_.Allocate(kGfxVertexType2D, 6);
    const int w = static_cast<int>(textureWidth_);
    const int h = static_cast<int>(textureHeight_);
    // Black until the first frame arrives; some back ends take no texture without data.
    const std::vector<std::uint8_t> black(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    // The YUVA texture is tried first because it takes the planes' values without colour
    // conversion; ARGB is the fallback.
    texture_ = renderer->CreateTexture(w, h, black.data(), IMovieTexture::FormatYuva);
    if (!texture_)
        texture_ = renderer->CreateTexture(w, h, black.data(), IMovieTexture::FormatArgb);
    movieTexture_ = texture_ ? std::make_shared<CMovieTextureOfRenderer>(texture_) : nullptr;
}

bool CGfxMoviePanel::CreateResources() {
    sized_ = false;
    textureWidth_ = textureHeight_ = 0;
    if (decoder_) {
        decoder_->Initialize();
        // Validity, not Initialize's answer, decides whether sizes are read now. A decoder that is
        // not valid yet leaves sized_ false, and Prepare tries again.
        sized_ = decoder_->IsValid();
        if (sized_)
            ReadSizes();
    } else {
        frameCount = 0;
    }
    if (textureWidth_ != 0 && textureHeight_ != 0)
        MakeTexture();
    quadDirty_ = framePending_ = true;
    firstFrameDecoded_ = uploadedOnce_ = false;
    return true;
}

bool CGfxMoviePanel::ReleaseResources() {
    vertices_.Release();
    texture_.reset();
    movieTexture_.reset();
    // The decoder is closed but kept, so a later CreateResources can initialise it again.
    if (decoder_)
        decoder_->Close();
    return true;
}

void CGfxMoviePanel::ReleaseTexture() {
    texture_.reset();
    movieTexture_.reset();
}

void CGfxMoviePanel::RestoreTexture() {
    MakeTexture();
    framePending_ = true;
    quadDirty_ = true;
    if (texture_ && decoder_) {
        // Passing the decoder its own time as an absolute one refreshes the picture without moving
        // the clock. The copy then refills the new texture even for a paused movie.
        decoder_->Update(decoder_->GetTime(), true);
        CopyFrame();
    }
}

bool CGfxMoviePanel::Advance(float seconds) {
    // Once the sound stops, its timer is dropped for good and the movie runs on by the frame's own
    // steps.
    if (timer_ && !timer_->IsRunning())
        timer_.reset();
    if (!decoder_ || !playing || paused || !decoder_->IsValid())
        return true;
    bool advanced;
    if (timer_) {
        synced_ = FollowSyncTime(synced_, seconds, timer_->GetTime());
        advanced = decoder_->Update(synced_, true);
    } else {
        advanced = decoder_->Update(seconds, false);
    }
    if (advanced) {
        framePending_ = true;
        TakeTimeAsPosition();
    } else if (looping) {
        // Rewind leaves nothing decoded, so a step of zero follows to decode the first picture
        // again.
        decoder_->Rewind();
        looped = true;
        decoder_->Update(0.0f, false);
        TakeTimeAsPosition();
    } else {
        playing = paused = false;
        finished = true;
    }
    return true;
}

void CGfxMoviePanel::BuildQuad() {
    // Leaving early keeps quadDirty_ set, so a later Prepare retries once there is a texture.
    if (!vertices_.IsValid() || !texture_)
        return;
    const float textureWidth = texture_->GetWidth();
    const float textureHeight = texture_->GetHeight();
    // The texture may be larger than the picture, so the coordinates stop at the picture's edge:
    // 854 pixels in a texture 1024 wide give a umax of about 0.834.
    const float umax = textureWidth > 0.0f ? static_cast<float>(width) / textureWidth : 0.0f;
    const float vmax = textureHeight > 0.0f ? static_cast<float>(height) / textureHeight : 0.0f;
    const std::uint32_t diffuse = PackVertexColor(tint);
    const SGfxVertex2D quad[6] = {
        {0, 0, 0, diffuse, 0, 0},       {1, 0, 0, diffuse, umax, 0},    {0, 1, 0, diffuse, 0, vmax},
        {1, 0, 0, diffuse, umax, 0},    {1, 1, 0, diffuse, umax, vmax}, {0, 1, 0, diffuse, 0, vmax},
    };
    vertices_.Write(0, 6, quad);
    quadDirty_ = false;
    vertices_.dirty = false;
}

bool CGfxMoviePanel::Prepare(std::shared_ptr<IRenderer> renderer) {
    renderer.reset();
    // Catches a decoder that became valid after CreateResources. Sizes come first, since
    // RestoreTexture creates the texture from them.
    if (!sized_ && decoder_ && decoder_->IsValid()) {
        sized_ = true;
        ReadSizes();
        ReleaseTexture();
        RestoreTexture();
        quadDirty_ = framePending_ = true;
        firstFrameDecoded_ = uploadedOnce_ = false;
    }
    if (quadDirty_ || vertices_.dirty)
        BuildQuad();
    if (!firstFrameDecoded_) {
        if (decoder_ && decoder_->Update(0.0f, false)) {
            framePending_ = true;
            TakeTimeAsPosition();
        }
        // Set even when the decode failed, so the first picture is tried once and not on each
        // Prepare.
        firstFrameDecoded_ = true;
    }
    if (framePending_ && texture_) {
        // A paused or stopped panel still gets one upload, so it shows a picture before it is
        // played.
        if ((playing && !paused) || !uploadedOnce_) {
            CopyFrame();
            uploadedOnce_ = true;
        }
        framePending_ = false;
    }
    return true;
}

bool CGfxMoviePanel::Draw(std::shared_ptr<IRenderer> renderer) {
    if (!renderer || !vertices_.IsValid() || !texture_)
        return false;
    if (decoder_ && decoder_->Render(renderer))
        return true;
    renderer->SetTexture(0, texture_);
    renderer->SetVertexBuffer(vertices_.GetBuffer());
    // The wrap modes belong to the renderer, so they are read before the change and put back for
    // whatever draws next.
    const int wrapU = renderer->GetTextureWrapU(0);
    const int wrapV = renderer->GetTextureWrapV(0);
    if (clamp_) {
        renderer->SetTextureWrapU(0, WrapClamp);
        renderer->SetTextureWrapV(0, WrapClamp);
    }
    renderer->Render(PrimTriangleList, vertices_.offset, 2);
    if (clamp_) {
        renderer->SetTextureWrapU(0, wrapU);
        renderer->SetTextureWrapV(0, wrapV);
    }
    return true;
}

} // namespace Velto
