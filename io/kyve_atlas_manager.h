#pragma once
// The texture atlas table: for every texture path packed into an atlas image,
// which atlas holds it and where. Filled from atlas description files, binary
// (".veltoatlas") or XML (".xml"); images are never loaded here.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IConfig;
class IDataFileSource;
class ILoadInfo;
class IStreamReader;

// Left (x0), top (y0), right (x1), bottom (y1).
struct SAtlasRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct atlas_data {
    std::string atlasName;
    // Edges in the atlas, divided by the atlas width (left, right) and height (top, bottom).
    float uvLeft = 0.0f;
    float uvTop = 0.0f;
    float uvRight = 0.0f;
    float uvBottom = 0.0f;
    // x and y exchanged in the atlas.
    bool rotated = false;
    // Atlas pixels, upright (exchanged back when rotated).
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t sourceWidth = 0;
    std::int32_t sourceHeight = 0;
};

struct uv_transformer {
    float uvLeft = 0.0f;
    float uvTop = 0.0f;
    float uvRight = 0.0f;
    float uvBottom = 0.0f;
    bool rotated = false;
};

// The ordering of the configuration's keys: only A-Z are folded; separators and
// other bytes compare as they are.
struct AtlasPathLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class IKyveAtlasManager {
public:
    virtual ~IKyveAtlasManager() = default;

    // "UseAtlas": absent is stored as false; true reloads.
    virtual void InitAtlases() = 0;
    virtual void ClearAtlases() = 0;
    virtual bool IsInAtlas(const std::string& path) const = 0;
    // Empty for an unknown path.
    virtual const std::string& GetAtlasName(const std::string& path) const = 0;
    // {0, 0, 1, 1} for an unknown path.
    virtual SAtlasRect GetUVRect(const std::string& path) const = 0;
    // A rectangle in the texture's own normalized coordinates, in atlas coordinates.
    virtual SAtlasRect TransformRect(const std::string& path, const SAtlasRect& rect) const = 0;
    // Empty for an unknown path.
    virtual std::shared_ptr<uv_transformer> GetUVTransformer(const std::string& path) const = 0;
    virtual bool IsRotated(const std::string& path) const = 0;
    // False, outputs untouched, for an unknown path.
    virtual bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV,
                                bool& outRotated, std::int32_t& outWidth, std::int32_t& outHeight,
                                std::int32_t& outSourceWidth, std::int32_t& outSourceHeight) const = 0;
    virtual void ReloadAtlases() = 0;
    // 1 for the path itself, 3 for path + "_center", else 0.
    virtual int GetLayout(const std::string& path) const = 0;
    // count 1: the path; count 3: path + "_left", "_right", "_center", placed side
    // by side with 2-pixel overlaps. Rectangles are in pixels.
    virtual bool GetParts(const std::string& path, int count, std::vector<std::string>& outNames,
                          std::vector<SAtlasRect>& outRects, std::int32_t& outWidth,
                          std::int32_t& outHeight) const = 0;
};

class CKyveAtlasManager final : public IKyveAtlasManager {
public:
    // The services must outlive the manager.
    CKyveAtlasManager(IConfig& config, const ILoadInfo& loadInfo, IDataFileSource& files);

    void InitAtlases() override;
    void ClearAtlases() override;
    bool IsInAtlas(const std::string& path) const override;
    const std::string& GetAtlasName(const std::string& path) const override;
    SAtlasRect GetUVRect(const std::string& path) const override;
    SAtlasRect TransformRect(const std::string& path, const SAtlasRect& rect) const override;
    std::shared_ptr<uv_transformer> GetUVTransformer(const std::string& path) const override;
    bool IsRotated(const std::string& path) const override;
    bool GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV, bool& outRotated,
                        std::int32_t& outWidth, std::int32_t& outHeight, std::int32_t& outSourceWidth,
                        std::int32_t& outSourceHeight) const override;
    void ReloadAtlases() override;
    int GetLayout(const std::string& path) const override;
    bool GetParts(const std::string& path, int count, std::vector<std::string>& outNames,
                  std::vector<SAtlasRect>& outRects, std::int32_t& outWidth, std::int32_t& outHeight) const override;

    // One description file; false when the binary file cannot be opened or has an
    // unexpected file header, or when the XML file cannot be opened or parsed.
    bool ReadBinaryAtlas(const std::string& path);
    bool ReadXmlAtlas(const std::string& path);

private:
    const atlas_data* Find(const std::string& path) const;
    bool ReadBinaryStream(IStreamReader& stream);

    IConfig& config_;
    const ILoadInfo& loadInfo_;
    IDataFileSource& files_;
    std::map<std::string, std::shared_ptr<atlas_data>, AtlasPathLess> textures_;
    std::string emptyName_;
};

} // namespace Velto
