/*
 * Plays an animated image: a list of frames, each a rectangle of a source image with a duration,
 * drawn as textured quads. Open reads the frames, CreateResources gets the images and vertices,
 * and Advance moves the time and position on. Changes only set quadDirty_; Prepare then rebuilds
 * the vertices that Draw renders, so it has to run between a change and Draw. With blending, a
 * second quad lays the next frame over the current one.
 */
#include "video/stop_motion_panel.h"

#include <algorithm>
#include <cmath>

#include "Source/LowLevel/renderer.h"
#include "Source/LowLevel/renderer_utils.h"
#include "core/kyve_interface.h"
#include "core/random.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_object.h"
#include "gfx/gfx_renderer.h"

namespace Velto {

namespace {

struct SClipQuad {
    float x0, y0, x1, y1;
    // Top-left, top-right, bottom-left, bottom-right.
    vec2 uv[4];
};

vec2 Lerp(const vec2& from, const vec2& to, float fraction) {
    return {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
}

// Moves the low edge up to 0 and the high edge down to 1, cutting the texture
// coordinates of the moved corners by the same fraction. `lowA/lowB` are the
// corners on the low edge, `highA/highB` those facing them. False when the
// span lies wholly outside.
bool ClipSpan(float& low, float& high, vec2& lowA, vec2& lowB, vec2& highA, vec2& highB) {
    const float span = high - low;
    if (low < 0.0f) {
        // The share of the span to cut off: low -0.25 and high 0.75 give 0.25, so the low corners
        // move a quarter of the way to the facing ones. Above 1 the whole span lies outside; the 2
        // makes an empty span fail the same test.
        const float fraction = span > 0.0f ? -low / span : 2.0f;
        if (fraction > 1.0f)
            return false;
        lowA = Lerp(lowA, highA, fraction);
        lowB = Lerp(lowB, highB, fraction);
        low = 0.0f;
    }
    if (high > 1.0f) {
        // Measured from the low edge as already cut, because the low corners have moved with it.
        const float rest = high - low;
        const float fraction = rest > 0.0f ? (high - 1.0f) / rest : 2.0f;
        if (fraction > 1.0f)
            return false;
        highA = Lerp(highA, lowA, fraction);
        highB = Lerp(highB, lowB, fraction);
        high = 1.0f;
    }
    return true;
}

} // namespace

CGfxStopMotionPanel::~CGfxStopMotionPanel() { vertices_.Release(); }

// The start time of a frame: with durations 0.1, 0.2 and 0.3, index 2 gives 0.3. An index out of
// range gives 0.
float CGfxStopMotionPanel::PositionToSeconds(std::uint32_t index) {
    if (index >= frameCount || index > frames_.size())
        return 0.0f;
    float seconds = 0.0f;
    for (std::uint32_t i = 0; i < index; ++i)
        seconds += frames_[i].duration;
    return seconds;
}

// With durations 0.1, 0.2 and 0.3, a time of 0.25 leaves 0.15 and then -0.05, which means frame 1.
// A time past the end gives frame 0.
std::uint32_t CGfxStopMotionPanel::SecondsToPosition(float seconds) {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        seconds -= frames_[i].duration;
        if (seconds <= 0.0f)
            return static_cast<std::uint32_t>(i);
    }
    return 0;
}

// Empty until CreateResources has filled images_, and for a source number outside that list.
std::shared_ptr<CGfxImage> CGfxStopMotionPanel::ImageOf(std::uint32_t index) const {
    if (index >= frames_.size())
        return nullptr;
    const int source = frames_[index].source;
    if (source < 0 || static_cast<std::size_t>(source) >= images_.size())
        return nullptr;
    return images_[static_cast<std::size_t>(source)];
}

std::shared_ptr<CGfxImage> CGfxStopMotionPanel::GetFrameTexture() { return ImageOf(position); }

const float* CGfxStopMotionPanel::GetFrameRect() {
    if (position >= frames_.size())
        return CGfxAnimatedElement::GetFrameRect();
    const SImageFrame& frame = frames_[position];
    frameRect_[0] = frame.left;
    frameRect_[1] = frame.top;
    frameRect_[2] = frame.right;
    frameRect_[3] = frame.bottom;
    return frameRect_;
}

bool CGfxStopMotionPanel::Open(const std::string& name) {
    const std::shared_ptr<CGfxRenderer> gfx = CGfxRenderer::GetInstance();
    IKyve* core = gfx ? gfx->GetCore() : nullptr;
    const std::shared_ptr<CKyveImageParser> parser = core ? core->CreateImageParser() : nullptr;
    if (!parser || !parser->ParseAnimatedImage(name))
        return false;
    blendFrames_ = parser->GetBlendFrames();
    frames_ = parser->GetFrames();
    imageNames_ = parser->GetSources();
    width = static_cast<std::uint32_t>(std::max(parser->GetImageWidth(), 0));
    height = static_cast<std::uint32_t>(std::max(parser->GetImageHeight(), 0));
    if (frames_.empty() || imageNames_.empty())
        return false;
    // An image whose header could not be read has no size: the graphics layer does not know it.
    const std::shared_ptr<IGfxImage> first = gfx->GetImage(imageNames_.front());
    if (!first || (first->GetPixelWidth() == 0 && first->GetPixelHeight() == 0))
        return false;
    // Without a stated size, the first frame's share of the image counts: 0 to 0.25 of 512 pixels
    // is 128. This comes before the rotation below, so the size does not depend on the random
    // start.
    if (width == 0 && height == 0) {
        const SImageFrame& frame = frames_.front();
        width = RoundToUInt((frame.right - frame.left) * static_cast<float>(first->GetPixelWidth()));
        height = RoundToUInt((frame.bottom - frame.top) * static_cast<float>(first->GetPixelHeight()));
    }
    frameCount = static_cast<std::uint32_t>(frames_.size());
    if (parser->GetRandomStart()) {
        // The unsigned cast keeps the remainder between 0 and frameCount - 1. Rotation preserves
        // the cyclic order: a start of 2 turns A B C D into C D A B, and position 0 is still where
        // playing begins.
        const auto start = static_cast<std::size_t>(static_cast<unsigned>(EngineRand()) % frameCount);
        std::rotate(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(start), frames_.end());
    }
    return true;
}

bool CGfxStopMotionPanel::Seek(std::uint32_t index) {
    blendFactor_ = 0.0f;
    quadDirty_ = true;
    if (index < frameCount) {
        position = index;
        return true;
    }
    position = 0;
    return false;
}

// The vertices hold positions relative to the area and the packed tint, so a change of either
// calls for a rebuild.
bool CGfxStopMotionPanel::OnRectChanged(const rect&) {
    quadDirty_ = true;
    return true;
}

bool CGfxStopMotionPanel::OnColorChanged(const color&) {
    quadDirty_ = true;
    return true;
}

bool CGfxStopMotionPanel::CreateResources() {
    // One quad takes six vertices, and blending needs a second quad. Open sets blendFrames_, so it
    // must run first.
    vertices_.Allocate(kGfxVertexType2D, blendFrames_ ? 12 : 6);
    // Each name adds an entry, even if its handle is empty, because a frame's source number
    // indexes this list.
    if (const std::shared_ptr<CGfxRenderer> gfx = CGfxRenderer::GetInstance())
        for (const std::string& imageName : imageNames_)
            images_.push_back(gfx->GetImageHandle(imageName));
    quadDirty_ = true;
    return true;
}

bool CGfxStopMotionPanel::ReleaseResources() {
    vertices_.Release();
    images_.clear();
    return true;
}

bool CGfxStopMotionPanel::Advance(float seconds) {
    if (!playing || paused || frames_.empty())
        return true;
    timeInFrame_ += seconds;
    // Each pass over the frames is checked: frames of no duration would never use the time
    // up, and a step of many passes only needs what is left after the whole ones.
    std::uint32_t stepsInPass = 0;
    float timeOfPass = 0.0f;
    while (timeInFrame_ >= frames_[position].duration) {
        const float duration = std::max(frames_[position].duration, 0.0f);
        frameChanged = true;
        timeInFrame_ -= duration;
        timeOfPass += duration;
        if (++position >= frameCount) {
            // Without looping, the last frame stays on view and the surplus time is dropped.
            if (!looping) {
                timeInFrame_ = 0.0f;
                position = frameCount - 1;
                playing = false;
                finished = true;
                break;
            }
            position = 0;
            looped = true;
        }
        if (++stepsInPass < frameCount)
            continue;
        if (!(timeOfPass > 0.0f))
            break;
        // Drops whole passes at once. With frames of 0.25 and 0.5, a step of 10 from the start
        // leaves 9.25 after one pass; fmod makes that 0.25, and the loop ends on the second frame
        // with 0 left.
        if (timeInFrame_ >= timeOfPass)
            timeInFrame_ = std::fmod(timeInFrame_, timeOfPass);
        stepsInPass = 0;
        timeOfPass = 0.0f;
    }
    const float duration = frames_[position].duration;
    blendFactor_ = duration > 0.0f ? timeInFrame_ / duration : 0.0f;
    quadDirty_ = true;
    return true;
}

// Positions are fractions of the area: a frame at 50, 100 wide, in an area from 0 to 200 spans
// 0.25 to 0.75. False, with out untouched, when the area is empty or the frame lies outside it.
bool CGfxStopMotionPanel::BuildFrameQuad(std::uint32_t index, float alphaScale, SGfxVertex2D* out) {
    const SImageFrame& frame = frames_[index];
    SClipQuad quad;
    quad.uv[0] = {frame.left, frame.top};
    quad.uv[1] = {frame.right, frame.top};
    quad.uv[2] = {frame.left, frame.bottom};
    quad.uv[3] = {frame.right, frame.bottom};
    if (const std::shared_ptr<CGfxImage> image = ImageOf(index))
        image->MapTexCoords(quad.uv, 4);
    const float areaWidth = area.right - area.left;
    const float areaHeight = area.bottom - area.top;
    if (areaWidth <= 0.0f || areaHeight <= 0.0f)
        return false;
    quad.x0 = (frame.dx - area.left) / areaWidth;
    quad.x1 = (frame.dx + frame.width - area.left) / areaWidth;
    quad.y0 = (frame.dy - area.top) / areaHeight;
    quad.y1 = (frame.dy + frame.height - area.top) / areaHeight;
    // First the left corners are paired with the right ones, then the top with the bottom; the
    // second call continues from coordinates the first has already cut.
    if (!ClipSpan(quad.x0, quad.x1, quad.uv[0], quad.uv[2], quad.uv[1], quad.uv[3]) ||
        !ClipSpan(quad.y0, quad.y1, quad.uv[0], quad.uv[1], quad.uv[2], quad.uv[3]))
        return false;
    color shade = tint;
    shade.a *= alphaScale;
    const std::uint32_t diffuse = PackVertexColor(shade);
    const vec2* uv = quad.uv;
    out[0] = {quad.x0, quad.y0, 0, diffuse, uv[0].x, uv[0].y};
    out[1] = {quad.x1, quad.y0, 0, diffuse, uv[1].x, uv[1].y};
    out[2] = {quad.x0, quad.y1, 0, diffuse, uv[2].x, uv[2].y};
    out[3] = {quad.x1, quad.y0, 0, diffuse, uv[1].x, uv[1].y};
    out[4] = {quad.x1, quad.y1, 0, diffuse, uv[3].x, uv[3].y};
    out[5] = {quad.x0, quad.y1, 0, diffuse, uv[2].x, uv[2].y};
    return true;
}

void CGfxStopMotionPanel::BuildQuads() {
    // quadDirty_ stays set on this way out, so the next Prepare tries again.
    if (!vertices_.IsValid() || position >= frames_.size())
        return;
    blendPass_ = false;
    clippedAway_ = false;
    std::uint32_t next = position;
    // Without looping, the last frame has no successor and is drawn alone.
    if (blendFrames_ && (looping || position + 1 < frameCount)) {
        next = (position + 1) % frameCount;
        blendPass_ = true;
    }
    SGfxVertex2D vertices[12] = {};
    // The current frame's alpha scale is 1 - b * b, the next one's 1 - (1 - b) * (1 - b): 1 and 0
    // at b = 0, 0.75 each at b = 0.5, 0 and 1 at b = 1.
    const float b = blendFactor_;
    const bool inside = BuildFrameQuad(position, blendPass_ ? 1.0f - b * b : 1.0f, vertices);
    if (!inside)
        clippedAway_ = true;
    if (blendPass_ && !BuildFrameQuad(next, 1.0f - (1.0f - b) * (1.0f - b), vertices + 6))
        clippedAway_ = true;
    vertices_.Write(0, blendPass_ ? 12 : 6, vertices);
    quadDirty_ = false;
    vertices_.dirty = false;
}

bool CGfxStopMotionPanel::Prepare(std::shared_ptr<IRenderer> renderer) {
    renderer.reset();
    if (quadDirty_ || vertices_.dirty)
        BuildQuads();
    return true;
}

void CGfxStopMotionPanel::DrawFrame(IRenderer& renderer, std::uint32_t index, int firstVertex) {
    const std::shared_ptr<CGfxImage> image = ImageOf(index);
    renderer.SetTexture(0, image ? image->GetColorTexture() : nullptr);
    if (image)
        if (const std::shared_ptr<ITexture> companion = image->GetAlphaTexture())
            CGfxObject2D::SetUpAlphaCompanion(renderer, companion);
    renderer.SetVertexBuffer(vertices_.GetBuffer());
    renderer.Render(PrimTriangleList, firstVertex, 2);
    // Stage 1 is cleared after the draw, so this frame's alpha companion does not carry over to
    // the next draw.
    renderer.EnableStage(1, false);
    renderer.SetTexture(1, nullptr);
}

bool CGfxStopMotionPanel::Draw(std::shared_ptr<IRenderer> renderer) {
    if (!renderer || !vertices_.IsValid())
        return false;
    // Having nothing to show counts as success.
    if (clippedAway_ || position >= frames_.size())
        return true;
    DrawFrame(*renderer, position, vertices_.offset);
    // Picks the same next frame as BuildQuads did; its quad starts six vertices further on.
    if (blendPass_)
        DrawFrame(*renderer, (position + 1) % frameCount, vertices_.offset + 6);
    return true;
}

} // namespace Velto
