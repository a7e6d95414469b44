#pragma once
// CGfxWideImage2D: a picture that may be stored as left, right and centre
// pieces of an atlas because it is too wide for one texture, drawn side by
// side with 2-pixel overlaps from one vertex range; a whole picture draws as
// one piece. The world transform fits the picture to the drawn size.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/buffer_managers.h"
#include "gfx/gfx_object.h"

namespace Velto {

class CGfxImage;

class CGfxWideImage2D : public CGfxObject2D, public IGfxWideImage2D {
public:
    ~CGfxWideImage2D() override;

    bool Prepare(const std::shared_ptr<IRenderer>& renderer) override;
    bool Draw(const std::shared_ptr<IRenderer>& renderer) override;
    bool OnActivated() override;
    bool OnDeactivated() override;
    void ReleaseDeviceData() override;
    void RestoreDeviceData() override;
    bool RefreshDeviceData() override;

    const std::string& GetImageName() final { return DoGetImageName(); }
    bool SetImage(const std::string& name) final { return DoSetImage(name); }
    float GetImageWidth() final { return DoGetImageWidth(); }
    float GetImageHeight() final { return DoGetImageHeight(); }
    float GetWidth() final { return DoGetWidth(); }
    float GetHeight() final { return DoGetHeight(); }
    bool SetSize(float width, float height) final { return DoSetSize(width, height); }

    // For tests. Piece 0 is the left (or only) piece, 1 the right, 2 the centre.
    bool HasThreePieces() const { return threePieces_; }
    const rect& GetPieceRect(int piece) const { return pieceRects_[piece]; }
    const std::shared_ptr<CGfxImage>& GetPieceImage(int piece) const { return pieceImages_[piece]; }
    const SGfxVertexRange& GetVertexRange() const { return vertices_; }

protected:
    bool DoSetColor(const color& value) override;

    virtual bool DoSetImage(const std::string& name);
    virtual const std::string& DoGetImageName() { return name_; }
    virtual bool DoSetSize(float width, float height) {
        width_ = width;
        height_ = height;
        return true;
    }
    virtual float DoGetWidth() { return width_; }
    virtual float DoGetHeight() { return height_; }
    virtual float DoGetImageWidth() { return static_cast<float>(pictureWidth_); }
    virtual float DoGetImageHeight() { return static_cast<float>(pictureHeight_); }

private:
    void Load();
    // Inactive state: no images, no range, a 0 x 0 picture.
    void DropPieces();
    void RebuildVertices();
    int PieceCount() const { return threePieces_ ? 3 : 1; }

    bool threePieces_ = false;
    std::string name_;
    float width_ = 100.0f;
    float height_ = 100.0f;
    std::uint32_t pictureWidth_ = 0;
    std::uint32_t pictureHeight_ = 0;
    rect pieceRects_[3];
    std::shared_ptr<CGfxImage> pieceImages_[3];
    SGfxVertexRange vertices_;
};

} // namespace Velto
