#pragma once
// Image resources: a picture file, an atlas member, or content that code gives
// (a texture with a size, a render texture, or an empty placeholder). Only the
// header is read at creation; textures come with the first usage handle.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/gfx_resource.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

class IRenderTarget;
class ITexture;

class IGfxImage : public virtual IGfxResource {
public:
    virtual std::uint32_t GetWidth() = 0;
    virtual std::uint32_t GetHeight() = 0;
    virtual std::uint32_t GetPixelWidth() = 0;
    virtual std::uint32_t GetPixelHeight() = 0;
    // A point of the image's unit square in texture coordinates.
    virtual vec2 MapTexCoord(const vec2& point) = 0;
    virtual bool IsRotated() = 0;
    virtual bool HasColorTexture() = 0;
};

class CGfxImage final : public CGfxResource, public IGfxImage {
public:
    void ReleaseForRendererChange() override;
    void Load() override;
    void Unload() override;

    std::uint32_t GetWidth() override { return logicalWidth_; }
    std::uint32_t GetHeight() override { return logicalHeight_; }
    std::uint32_t GetPixelWidth() override { return pixelWidth_; }
    std::uint32_t GetPixelHeight() override { return pixelHeight_; }
    vec2 MapTexCoord(const vec2& point) override;
    bool IsRotated() override { return rotated_; }
    bool HasColorTexture() override {
        SettleTextures();
        return colorTexture_ != nullptr;
    }

    bool ReadHeader(const std::string& name);
    // "_alpha" before the last '.' of the whole name, or appended.
    std::string GetAlphaName() const;
    void MapTexCoords(vec2* points, int count);
    bool SetTexture(const std::shared_ptr<ITexture>& texture, std::uint32_t width, std::uint32_t height);
    bool SetFromRenderTexture(const std::shared_ptr<IRenderTarget>& renderTexture);
    bool ResetContent();
    // The renderer's default texture when the image has none.
    std::shared_ptr<ITexture> GetColorTexture();
    // The image's own texture, empty when it has none; no reference is taken.
    const std::shared_ptr<ITexture>& GetOwnColorTexture() {
        SettleTextures();
        return colorTexture_;
    }
    const std::shared_ptr<ITexture>& GetAlphaTexture() {
        SettleTextures();
        return alphaTexture_;
    }

    const std::string& GetName() const { return name_; }
    bool IsExternal() const { return external_; }
    bool IsAtlasMember() const { return atlasMember_; }
    bool HasAlphaCompanion() const { return hasAlphaCompanion_; }
    rect GetTextureRect() {
        SettleTextures();
        return textureRect_;
    }
    void MakePlaceholder() {
        placeholder_ = true;
        content_ = false;
    }

    static std::shared_ptr<CGfxImage> Create();
    static std::shared_ptr<CGfxImage> CreateFromTexture(const std::shared_ptr<ITexture>& texture,
                                                        std::uint32_t width, std::uint32_t height);

private:
    // A picture decoding on a worker is known to fail only when its decode ends: every question
    // about the textures waits for that first, and a failure leaves the image as a load that
    // failed at once leaves it (no texture, no alpha companion, the rect it had).
    void SettleTextures() {
        if (unsettled_)
            Settle();
    }
    void Settle();

    bool unsettled_ = false;
    rect rectBeforeLoad_{0, 0, 1, 1};
    bool external_ = false;
    bool atlasMember_ = false;
    bool rotated_ = false;
    bool hasAlphaCompanion_ = false;
    rect textureRect_{0, 0, 1, 1};
    std::uint32_t logicalWidth_ = 0;
    std::uint32_t logicalHeight_ = 0;
    std::uint32_t pixelWidth_ = 0;
    std::uint32_t pixelHeight_ = 0;
    std::string name_;
    std::shared_ptr<ITexture> colorTexture_;
    std::shared_ptr<ITexture> alphaTexture_;
};

class CGfxImageManager final : public CResourceManager<CGfxImage> {
public:
    std::shared_ptr<CGfxImage> LoadResource(const std::string& name) override;
    std::shared_ptr<CGfxImage> CreatePlaceholder() override;
    std::shared_ptr<CGfxImage> FindResource(const std::string& name) override { return Find(name); }

    // Fills an empty placeholder only.
    std::shared_ptr<CGfxImage> AddImage(const std::string& name, const std::shared_ptr<CGfxImage>& image);
    bool AttachRenderTexture(const std::string& name, const std::shared_ptr<IRenderTarget>& renderTexture);
    bool ClearImageContent(const std::string& name);
};

} // namespace Velto
