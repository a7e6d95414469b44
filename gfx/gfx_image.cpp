/*
 * Finds an image's size and place from an atlas entry or a file header, loads its textures later
 * on request, and maps points of the image to texture coordinates. ReadHeader has to come before
 * Load, which uses the name, rect and alpha flag found there. Load may return while a picture is
 * still decoding, so it marks the image unsettled, and Settle later keeps or undoes its result.
 * Content given by code takes another path: it marks the image external, and Load and Unload then
 * leave it alone. The manager lets such content only into empty placeholders.
 */
#include "gfx/gfx_image.h"

#include <cmath>

#include "Source/LowLevel/dds_file.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "Source/LowLevel/renderer.h"
#include "Source/LowLevel/texture_readers.h"
#include "gfx/gfx_renderer.h"
#include "io/kyve_atlas_manager.h"

namespace Velto {

std::shared_ptr<CGfxImage> CGfxImage::Create() {
    auto image = std::make_shared<CGfxImage>();
    // Images are made here, not by a bare make_shared, so that the resource base knows its own
    // shared pointer.
    image->SetSelf(image);
    return image;
}

std::shared_ptr<CGfxImage> CGfxImage::CreateFromTexture(const std::shared_ptr<ITexture>& texture,
                                                        std::uint32_t width, std::uint32_t height) {
    std::shared_ptr<CGfxImage> image = Create();
    return image->SetTexture(texture, width, height) ? image : nullptr;
}

// "button.png" gives "button_alpha.png", and "button" without an extension gives "button_alpha".
std::string CGfxImage::GetAlphaName() const {
    const std::size_t dot = name_.rfind('.');
    if (dot == std::string::npos)
        return name_ + "_alpha";
    return name_.substr(0, dot) + "_alpha" + name_.substr(dot);
}

namespace {

// The size a DDS header gives; the device loads the texture itself.
bool ProbeDds(CGfxStream& stream, int& outWidth, int& outHeight) {
    // The probes that ran before have moved the stream, so reading starts over.
    stream.Seek(0);
    std::uint8_t header[kDdsHeaderBytes];
    SDdsInfo info;
    // A file shorter than the header is simply not a DDS; the caller goes on to the next format.
    if (stream.Read(header, kDdsHeaderBytes) != kDdsHeaderBytes || !ParseDdsHeader(header, info))
        return false;
    outWidth = info.width;
    outHeight = info.height;
    return true;
}

} // namespace

bool CGfxImage::ReadHeader(const std::string& name) {
    if (name.empty())
        return false;
    name_ = name;
    // The atlases are asked first, so a member needs no file of its own under the requested name.
    if (const std::shared_ptr<IKyveAtlasManager> atlases = CGfxRenderer::GetAtlasManagerOfCore()) {
        std::string atlasName = name_;
        SAtlasRect uv;
        bool rotated = false;
        std::int32_t width = 0, height = 0, logicalWidth = 0, logicalHeight = 0;
        if (atlases->GetTextureInfo(name_, atlasName, uv, rotated, width, height, logicalWidth, logicalHeight)) {
            // From here on the image goes by the atlas picture's name: Load fetches that picture,
            // and the alpha companion looked up below is the atlas's, not the member's. The rename
            // has to come before GetAlphaName.
            name_ = atlasName;
            textureRect_ = {uv.left, uv.top, uv.right, uv.bottom};
            rotated_ = rotated;
            pixelWidth_ = static_cast<std::uint32_t>(width);
            pixelHeight_ = static_cast<std::uint32_t>(height);
            logicalWidth_ = static_cast<std::uint32_t>(logicalWidth);
            logicalHeight_ = static_cast<std::uint32_t>(logicalHeight);
            atlasMember_ = true;
            hasAlphaCompanion_ = GfxFileExists(GetAlphaName());
            return true;
        }
    }
    if (!GfxFileExists(name_))
        return false;
    atlasMember_ = false;
    pixelWidth_ = pixelHeight_ = logicalWidth_ = logicalHeight_ = 0;
    const std::shared_ptr<CGfxStream> stream = OpenGfxStream(name_, true);
    if (!stream)
        return false;
    int width = 0, height = 0;
    // Logical and pixel size start out equal; only the density step below makes them differ.
    auto setSize = [&] {
        pixelWidth_ = logicalWidth_ = static_cast<std::uint16_t>(width);
        pixelHeight_ = logicalHeight_ = static_cast<std::uint16_t>(height);
    };
    if (ProbeTextureContainer(*stream, width, height)) {
        setSize();
        hasAlphaCompanion_ = GfxFileExists(GetAlphaName());
    } else if (ProbePVR(*stream, width, height)) {
        setSize();
    } else if (ProbePKM(*stream, width, height)) {
        setSize();
        hasAlphaCompanion_ = GfxFileExists(GetAlphaName());
    } else if (ProbeHitmapBMP(*stream, width, height)) {
        setSize();
    } else if (ProbeDds(*stream, width, height)) {
        setSize();
    } else {
        // General picture formats are tried last, and only they can give a density.
        stream->Seek(0);
        std::uint32_t densityX = 0, densityY = 0;
        if (ProbeImageInfo(*stream, width, height, densityX, densityY)) {
            setSize();
            // 3937.0078125 pixels per metre is 100 dots per inch, the density pictures are drawn at.
            if (densityX != 0 && densityY != 0) {
                // The added 0.5 rounds to the nearest pixel. A picture 200 pixels wide at 7874 per
                // metre, twice the reference density, gets a logical width of 100; at 2835 per
                // metre it gets 278. A density of 0 in either direction keeps the pixel size.
                logicalWidth_ = static_cast<std::uint32_t>(std::floor(pixelWidth_ * 3937.0078125 / densityX + 0.5));
                logicalHeight_ =
                    static_cast<std::uint32_t>(std::floor(pixelHeight_ * 3937.0078125 / densityY + 0.5));
            }
        }
    }
    // A file that no probe recognised still has size 0 here and is refused.
    return pixelWidth_ != 0 && pixelHeight_ != 0;
}

void CGfxImage::Load() {
    // External content has no file to load from, and without a name there is nothing to ask the
    // renderer for.
    if (external_ || name_.empty())
        return;
    const std::shared_ptr<IRenderer> renderer = CGfxRenderer::GetLowLevelRenderer();
    if (!renderer)
        return;
    // Saved before the rect is changed below, because Settle puts it back when the decode fails.
    rectBeforeLoad_ = textureRect_;
    colorTexture_ = renderer->LoadTexture(name_);
    if (colorTexture_ && hasAlphaCompanion_)
        alphaTexture_ = renderer->LoadTexture(GetAlphaName());
    // Set only together with a colour texture, which is why Settle may use that pointer without a
    // check.
    unsettled_ = colorTexture_ != nullptr;
    // The texture may be larger than the picture: 100 pixels in a texture 128 wide give a right
    // edge of 0.78125. An atlas member keeps the rect the atlas gave, since its texture is the
    // whole atlas.
    if (!atlasMember_ && colorTexture_ && colorTexture_->GetWidth() != 0 && colorTexture_->GetHeight() != 0)
        textureRect_ = {0.0f, 0.0f, static_cast<float>(pixelWidth_) / colorTexture_->GetWidth(),
                        static_cast<float>(pixelHeight_) / colorTexture_->GetHeight()};
}

void CGfxImage::Unload() {
    // Textures handed in by code could not be loaded again by name, so they survive an unload.
    if (external_)
        return;
    unsettled_ = false;
    colorTexture_.reset();
    alphaTexture_.reset();
}

// Unlike Unload this drops external textures too. Load will not bring those back, so the image
// shows the default texture until code gives it content again.
void CGfxImage::ReleaseForRendererChange() {
    unsettled_ = false;
    colorTexture_.reset();
    alphaTexture_.reset();
}

void CGfxImage::Settle() {
    unsettled_ = false;
    // Asking for failure waits for the decode to end. A failed colour picture takes its alpha
    // companion with it and restores the rect; a failed companion goes alone, and the image stays
    // usable.
    if (colorTexture_->LoadFailed()) {
        colorTexture_.reset();
        alphaTexture_.reset();
        textureRect_ = rectBeforeLoad_;
    } else if (alphaTexture_ && alphaTexture_->LoadFailed()) {
        alphaTexture_.reset();
    }
}

vec2 CGfxImage::MapTexCoord(const vec2& point) {
    // A failed decode puts back the rect the image had; when that is the one the load set,
    // nothing need wait here.
    if (unsettled_ && (textureRect_.left != rectBeforeLoad_.left || textureRect_.top != rectBeforeLoad_.top ||
                       textureRect_.right != rectBeforeLoad_.right || textureRect_.bottom != rectBeforeLoad_.bottom))
        Settle();
    const float du = textureRect_.right - textureRect_.left;
    const float dv = textureRect_.bottom - textureRect_.top;
    // In a rotated member the image's x runs down the texture and its y runs from right to left.
    // With a rect from (0.5, 0) to (0.75, 0.5), the image's top left corner (0, 0) maps to (0.75,
    // 0) and its top right corner (1, 0) to (0.75, 0.5).
    if (rotated_)
        return {textureRect_.left + (1.0f - point.y) * du, textureRect_.top + point.x * dv};
    return {textureRect_.left + point.x * du, textureRect_.top + point.y * dv};
}

void CGfxImage::MapTexCoords(vec2* points, int count) {
    for (int index = 0; index < count; ++index)
        points[index] = MapTexCoord(points[index]);
}

bool CGfxImage::SetTexture(const std::shared_ptr<ITexture>& texture, std::uint32_t width, std::uint32_t height) {
    // Refused before anything is written, so a null texture leaves the image as it was.
    if (!texture)
        return false;
    logicalWidth_ = pixelWidth_ = width;
    logicalHeight_ = pixelHeight_ = height;
    external_ = true;
    atlasMember_ = false;
    unsettled_ = false;
    colorTexture_ = texture;
    content_ = true;
    // A texture that reports size 0 counts as 1, which keeps the divisions below defined.
    const float textureWidth = texture->GetWidth() ? texture->GetWidth() : 1.0f;
    const float textureHeight = texture->GetHeight() ? texture->GetHeight() : 1.0f;
    textureRect_ = {0.0f, 0.0f, width / textureWidth, height / textureHeight};
    return true;
}

bool CGfxImage::SetFromRenderTexture(const std::shared_ptr<IRenderTarget>& renderTexture) {
    external_ = true;
    unsettled_ = false;
    atlasMember_ = false;
    if (!renderTexture)
        return false;
    logicalWidth_ = pixelWidth_ = renderTexture->GetWidth();
    logicalHeight_ = pixelHeight_ = renderTexture->GetHeight();
    colorTexture_ = renderTexture->GetTexture();
    if (!colorTexture_)
        return false;
    // Reached only with a texture in hand, so a failed attach does not mark the image as having
    // content.
    content_ = true;
    const float textureWidth = colorTexture_->GetWidth() ? colorTexture_->GetWidth() : 1.0f;
    const float textureHeight = colorTexture_->GetHeight() ? colorTexture_->GetHeight() : 1.0f;
    textureRect_ = {0.0f, 0.0f, logicalWidth_ / textureWidth, logicalHeight_ / textureHeight};
    return true;
}

// The placeholder mark is left alone, so the same object can be filled again and those who hold it
// see the new content.
bool CGfxImage::ResetContent() {
    external_ = false;
    unsettled_ = false;
    atlasMember_ = false;
    logicalWidth_ = logicalHeight_ = pixelWidth_ = pixelHeight_ = 0;
    colorTexture_.reset();
    textureRect_ = {0, 0, 1, 1};
    content_ = false;
    return true;
}

std::shared_ptr<ITexture> CGfxImage::GetColorTexture() {
    // Has to come before the test: a decode that turns out to have failed removes the texture, and
    // the default one is then returned.
    SettleTextures();
    if (colorTexture_)
        return colorTexture_;
    const std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetInstance();
    return renderer ? renderer->GetDefaultTexture() : nullptr;
}

std::shared_ptr<CGfxImage> CGfxImageManager::LoadResource(const std::string& name) {
    std::shared_ptr<CGfxImage> image = CGfxImage::Create();
    // Only the header has been read at this point; a name that yields no size gives null.
    return image->ReadHeader(name) ? image : nullptr;
}

std::shared_ptr<CGfxImage> CGfxImageManager::CreatePlaceholder() {
    std::shared_ptr<CGfxImage> image = CGfxImage::Create();
    image->MakePlaceholder();
    return image;
}

// The given image is not stored itself: the entry under the lowercase name takes over its texture
// and logical size. An unknown name gets a new placeholder, which stays in the map.
std::shared_ptr<CGfxImage> CGfxImageManager::AddImage(const std::string& name,
                                                      const std::shared_ptr<CGfxImage>& image) {
    const std::string lowered = LowerAscii(name);
    if (lowered.empty() || IsReservedName(lowered) || !image)
        return nullptr;
    std::shared_ptr<CGfxImage> entry = Find(lowered);
    if (!entry) {
        entry = CreatePlaceholder();
        map_[lowered] = entry;
    }
    // An image read from a file, or a placeholder already filled, is never overwritten;
    // ClearImageContent has to empty the placeholder first.
    if (!entry->IsPlaceholder() || entry->HasContent())
        return nullptr;
    // An image without a texture of its own passes on the renderer's default texture, so this
    // fails only when there is none either.
    if (!entry->SetTexture(image->GetColorTexture(), image->GetWidth(), image->GetHeight()))
        return nullptr;
    return entry;
}

bool CGfxImageManager::AttachRenderTexture(const std::string& name,
                                           const std::shared_ptr<IRenderTarget>& renderTexture) {
    const std::string lowered = LowerAscii(name);
    if (IsReservedName(lowered))
        return false;
    const std::shared_ptr<CGfxImage> entry = Get(lowered);
    // The same rule as in AddImage: only an empty placeholder accepts content.
    if (!entry || !entry->IsPlaceholder() || entry->HasContent())
        return false;
    return entry->SetFromRenderTexture(renderTexture);
}

bool CGfxImageManager::ClearImageContent(const std::string& name) {
    const std::string lowered = LowerAscii(name);
    if (IsReservedName(lowered))
        return false;
    const std::shared_ptr<CGfxImage> entry = Get(lowered);
    // Reports failure for a placeholder that is already empty, and never touches an image that
    // came from a file.
    if (!entry || !entry->IsPlaceholder() || !entry->HasContent())
        return false;
    return entry->ResetContent();
}

} // namespace Velto
