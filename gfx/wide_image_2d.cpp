/*
 * Shows one picture as one or three textured quads in a range of the shared 2D vertex buffer. Load
 * is the single place where images, piece rectangles and the range are set up or dropped, and it
 * chooses by IsActive(), so activation, deactivation, a new name and a device restore all go
 * through it. Changes only mark the range dirty; Prepare then writes the vertices, and Draw needs
 * that done first. Vertices are in picture pixels, so a new drawn size changes only the matrix
 * Draw builds.
 */
#include "gfx/wide_image_2d.h"

#include <vector>

#include "Source/LowLevel/renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_renderer.h"
#include "io/kyve_atlas_manager.h"

namespace Velto {

CGfxWideImage2D::~CGfxWideImage2D() { vertices_.Release(); }

bool CGfxWideImage2D::DoSetImage(const std::string& name) {
    name_ = name;
    Load();
    vertices_.dirty = true;
    return false;
}

// The colour is stored in every vertex, so a new one takes effect only once the vertices are
// rewritten.
bool CGfxWideImage2D::DoSetColor(const color& value) {
    vertices_.dirty = true;
    return CGfxObject2D::DoSetColor(value);
}

bool CGfxWideImage2D::OnActivated() {
    Load();
    return true;
}

bool CGfxWideImage2D::OnDeactivated() {
    Load();
    return true;
}

// Zeroing the picture size also makes Draw return early, even if a range were valid.
void CGfxWideImage2D::DropPieces() {
    vertices_.Release();
    for (std::shared_ptr<CGfxImage>& image : pieceImages_)
        image.reset();
    pictureWidth_ = pictureHeight_ = 0;
    threePieces_ = false;
}

void CGfxWideImage2D::Load() {
    if (!IsActive()) {
        DropPieces();
        return;
    }
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    const std::shared_ptr<IKyveAtlasManager> atlases = CGfxRenderer::GetAtlasManagerOfCore();
    // Layout 0, also assumed when there is no atlas manager, is a picture stored whole under its
    // own name; any other value is the number of parts to expect.
    const int kind = atlases ? atlases->GetLayout(name_) : 0;
    if (kind == 0) {
        threePieces_ = false;
        pieceImages_[0] = renderer ? renderer->GetImageHandle(name_) : nullptr;
        pictureWidth_ = pictureHeight_ = 0;
        if (pieceImages_[0]) {
            pictureWidth_ = pieceImages_[0]->GetWidth();
            pictureHeight_ = pieceImages_[0]->GetHeight();
            pieceRects_[0] = {0.0f, 0.0f, static_cast<float>(pictureWidth_), static_cast<float>(pictureHeight_)};
        }
    } else {
        std::vector<std::string> names;
        std::vector<SAtlasRect> rects;
        std::int32_t width = 0, height = 0;
        if (!atlases->GetParts(name_, kind, names, rects, width, height) ||
            names.size() != static_cast<std::size_t>(kind) || rects.size() != names.size()) {
            // What an earlier picture left must not be drawn with this one's layout.
            DropPieces();
            return;
        }
        threePieces_ = kind == 3;
        pictureWidth_ = static_cast<std::uint32_t>(width);
        pictureHeight_ = static_cast<std::uint32_t>(height);
        for (std::size_t piece = 0; piece < names.size(); ++piece) {
            pieceRects_[piece] = {rects[piece].left, rects[piece].top, rects[piece].right, rects[piece].bottom};
            pieceImages_[piece] = renderer ? renderer->GetImageHandle(names[piece]) : nullptr;
        }
    }
    // Frees what a wider predecessor held: going from three pieces to a whole picture clears slots
    // 1 and 2.
    for (int piece = PieceCount(); piece < 3; ++piece)
        pieceImages_[piece].reset();
    if (CGfxVertexBufferManager::GetInstance()) {
        // Two triangles a piece without shared vertices: 6 vertices for a whole picture, 18 for
        // three pieces.
        vertices_.Allocate(kGfxVertexType2D, 6 * PieceCount());
        vertices_.dirty = true;
    }
}

bool CGfxWideImage2D::Prepare(const std::shared_ptr<IRenderer>&) {
    if (vertices_.dirty)
        RebuildVertices();
    return true;
}

// Without a valid range it returns with the dirty mark untouched, so the write still happens once
// Load has obtained one.
void CGfxWideImage2D::RebuildVertices() {
    if (!vertices_.IsValid())
        return;
    const std::uint32_t diffuse = PackVertexColor(*GetColor());
    SGfxVertex2D packed[18];
    const int pieces = PieceCount();
    for (int piece = 0; piece < pieces; ++piece) {
        // Corners of the unit square, which the image remaps to its own place in its texture; a
        // piece without an image keeps 0 to 1.
        vec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        if (pieceImages_[piece])
            pieceImages_[piece]->MapTexCoords(uv, 4);
        const rect& area = pieceRects_[piece];
        SGfxVertex2D* out = packed + 6 * piece;
        out[0] = {area.left, area.top, 0, diffuse, uv[0].x, uv[0].y};
        out[1] = {area.right, area.top, 0, diffuse, uv[1].x, uv[1].y};
        out[2] = {area.left, area.bottom, 0, diffuse, uv[2].x, uv[2].y};
        // The second triangle reuses the top right and bottom left corners, giving the triangles
        // 0-1-2 and 1-4-2 around the same diagonal.
        out[3] = out[1];
        out[4] = {area.right, area.bottom, 0, diffuse, uv[3].x, uv[3].y};
        out[5] = out[2];
    }
    // A failed write keeps the mark, so the next frame tries again.
    if (vertices_.Write(0, 6 * pieces, packed))
        vertices_.dirty = false;
}

bool CGfxWideImage2D::Draw(const std::shared_ptr<IRenderer>& renderer) {
    // The size test also guards the divisions below.
    if (!renderer || !vertices_.IsValid() || pictureWidth_ == 0 || pictureHeight_ == 0)
        return false;
    IRenderer& device = *renderer;
    const SSavedStates saved = SaveStates(device, false);
    // Scales picture pixels to the drawn size ahead of the object's own transform: a 2048 x 768
    // picture drawn at 1024 x 768 gets the factors 0.5 and 1.
    const Matrix4 fit = Matrix4::MakeScale(width_ / static_cast<float>(pictureWidth_),
                                           height_ / static_cast<float>(pictureHeight_), 1.0f);
    device.SetWorldTransform(ToMatrix4x4(Matrix4::Multiply(fit, GetWorldMatrix())));
    device.EnableZBuffer(false);
    ApplyBlendMode(device);
    device.SetVertexBuffer(vertices_.GetBuffer());
    // The centre is piece 2 and so is drawn last, over the inner edges of the left and right
    // pieces.
    for (int piece = 0; piece < PieceCount(); ++piece) {
        const std::shared_ptr<CGfxImage>& image = pieceImages_[piece];
        if (image)
            if (const std::shared_ptr<ITexture> companion = image->GetAlphaTexture())
                SetUpAlphaCompanion(device, companion);
        device.SetTexture(0, image ? image->GetColorTexture() : nullptr);
        device.Render(PrimTriangleList, vertices_.offset + 6 * piece, 2);
    }
    RestoreStates(device, saved);
    return true;
}

// Only the range goes; the image handles stay until Load asks for them again.
void CGfxWideImage2D::ReleaseDeviceData() { vertices_.Release(); }

void CGfxWideImage2D::RestoreDeviceData() { Load(); }

bool CGfxWideImage2D::RefreshDeviceData() {
    RebuildVertices();
    return true;
}

} // namespace Velto
