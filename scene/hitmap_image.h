#pragma once
// One-bit masks of where an object is solid: read from and written as 1-bit BMP files, or
// computed from the alpha of a decoded image. Widgets test the pointer against them, emitters
// pick solid pixels from them. Files are loaded once per name through a process-wide cache.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Velto {

class IDataFileSource;
class IStreamReader;
class IStreamWriter;
struct SImageData;
struct SImageHeader;

class CHitmapImage {
public:
    CHitmapImage();
    virtual ~CHitmapImage();

    // From a 1-bit BMP; on failure the image is not valid and, when given, error holds why.
    static std::shared_ptr<CHitmapImage> CreateFromStream(IStreamReader& stream, std::string* error = nullptr);
    // From the first byte (alpha) of each 4-byte pixel, reduced by factor in each direction;
    // mode 0 smooths thin shapes, mode 1 is a plain threshold, anything else builds nothing.
    static std::shared_ptr<CHitmapImage> CreateFromImage(const SImageData& image, int factor, int mode);

    bool IsValid() const { return valid_; }
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    const std::shared_ptr<SImageHeader>& GetHeader() const { return header_; }
    // Rows of GetRowBytes bytes, top row first, leftmost pixel in the most significant bit.
    const std::vector<std::uint8_t>& GetBits() const { return bits_; }
    std::uint32_t GetRowBytes() const;

    // The bit at a position relative to the size; coordinates outside [0, 1) read the last
    // column or row, small negative ones round to the first.
    bool TestPoint(float fx, float fy) const;
    // Writes the 1-bit BMP form that CreateFromStream reads back; nothing without a writer or
    // a valid image.
    void Save(std::shared_ptr<IStreamWriter> writer) const;

    std::int32_t GetSolidCount() const;
    // The n-th solid pixel: rows from the top, 32-pixel words from the left, and inside a word
    // from its rightmost solid pixel leftward. False when n is not below the solid count. The
    // first call lists the solid pixels once (emitters ask for many), so maps that only answer
    // hit tests never carry the list.
    bool GetNthSolid(std::int32_t n, std::int32_t& x, std::int32_t& y) const;

private:
    bool Read(IStreamReader& stream, std::string& error);
    void BuildThreshold(const SImageData& image, int factor);
    void BuildSmooth(const SImageData& image, int factor);
    void SetSize(std::int32_t width, std::int32_t height);
    void CountRows();
    void ListSolids() const;
    bool FindNthSolid(std::uint32_t n, std::int32_t& x, std::int32_t& y) const;

    std::shared_ptr<SImageHeader> header_;
    std::vector<std::uint8_t> bits_;
    bool valid_ = false;
    std::vector<std::uint32_t> rowCounts_;
    // x in the low 16 bits, y in the high ones; empty for a map too wide or tall to pack.
    mutable std::vector<std::uint32_t> solids_;
    mutable std::once_flag solidsListed_;
};

class CHitMap {
public:
    explicit CHitMap(std::shared_ptr<CHitmapImage> image = nullptr) : image_(std::move(image)) {}

    const std::shared_ptr<CHitmapImage>& GetImage() const { return image_; }
    // False without a valid image.
    bool TestHitmapAt(float u, float v) const;
    // 0 without a valid image.
    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    std::int32_t GetSolidCount() const;
    bool GetNthSolid(std::int32_t n, std::int32_t& x, std::int32_t& y) const;

private:
    std::shared_ptr<CHitmapImage> image_;
};

class CHitmapCache {
public:
    // Files come from the engine core's file system unless a source is set.
    void SetFileSource(std::shared_ptr<IDataFileSource> files) { files_ = std::move(files); }
    // The map of the file; empty when it cannot be opened (a later call tries again) or is no
    // valid hit map (remembered: it is not decoded again).
    std::shared_ptr<CHitMap> Get(const std::string& fileName);

private:
    std::shared_ptr<IStreamReader> Open(const std::string& fileName);

    std::shared_ptr<IDataFileSource> files_;
    std::map<std::string, std::shared_ptr<CHitMap>> entries_;
};

// The process-wide cache, made on first use.
CHitmapCache& GetHitmapCache();
// Frees the cache; maps still held elsewhere stay valid. A later GetHitmapCache starts empty.
void DestroyHitmapCache();

// The hit-map file written beside an image: every ".png" (or else ".dds"), in any letter case,
// becomes "_hitmap.bmp". Empty for any other name, so the image is never written over.
std::string MakeHitmapFileName(const std::string& imageName);

} // namespace Velto
