#pragma once
// 32-bit image loaders: common image files through stb_image, 1-bit BMP hit
// maps through a reader of their own. Pixels are 4 bytes, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CGfxStream;

class Image32BitLoader {
public:
    virtual ~Image32BitLoader() = default;
    // Row y's pixels; also kept as the current row.
    std::uint8_t* GetRow(int y);
    virtual bool Load(CGfxStream& stream, bool swapRedBlue) = 0;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    const std::uint8_t* GetPixels() const { return firstRow_; }

protected:
    std::uint8_t* firstRow_ = nullptr;
    std::uint8_t* currentRow_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

class Image32BitStbLoader final : public Image32BitLoader {
public:
    ~Image32BitStbLoader() override;
    // Only for a stream read into memory, and only once; swap gives B, G, R, A.
    bool Load(CGfxStream& stream, bool swapRedBlue) override;

private:
    // stb's pixels, or empty when the PNG decoder's are in decoded_.
    std::uint8_t* pixels_ = nullptr;
    std::vector<std::uint8_t> decoded_;
};

class Image32BitHitmapLoader final : public Image32BitLoader {
public:
    // A 1-bit BMP from the stream's current position: set bits take the brighter
    // palette entry's colour (white), clear bits black. The swap flag is ignored.
    bool Load(CGfxStream& stream, bool swapRedBlue) override;

private:
    std::vector<std::uint32_t> pixels_;
};

// The image library's information probe over a stream read into memory, with the
// pixel density (pixels per metre) of a PNG that records one in its pHYs chunk;
// 0 when the file records none.
bool ProbeImageInfo(CGfxStream& stream, int& outWidth, int& outHeight, std::uint32_t& outDensityX,
                    std::uint32_t& outDensityY);

// Why the loaders do not take the picture of a stream read into memory: the image library's
// reason ("unknown image type" for a WebP named ".png"), a PNG that ends before its IEND chunk
// (a file cut short), or pixels the loader does not decode (a file damaged inside its data);
// empty when LoadImage32Bit takes it, and for a side above kMaxTextureSide (the caller names
// the size). Its size in outWidth and outHeight when the header reads (0 otherwise).
std::string PictureReadProblem(CGfxStream& stream, int& outWidth, int& outHeight);

// With the memo on, a PNG whose bytes equal one decoded before gets that one's pixels without
// decoding it again: for tests that start the game many times in one process, where each
// start decodes the same pictures. Off unless turned on; turning it off keeps what it holds.
void SetPictureDecodeMemo(bool on);

// True for a PNG in a stream read into memory that the loaders take, with its size; false for
// any other file, and for one they refuse before decoding (too large, or claiming more pixels
// than its bytes can hold).
bool ProbePngSize(CGfxStream& stream, int& outWidth, int& outHeight);
// True for a PNG in a stream read into memory whose chunks up to IEND lie within it, their
// CRCs too: one not cut short.
bool PngReachesItsEnd(CGfxStream& stream);
// A PNG of the stream (read into memory) decoded by our decoder straight into the caller's
// rows, pitch bytes apart, B, G, R, A with swapRedBlue: the pixels LoadImage32Bit would give,
// with no buffer of its own between. False when the stream holds no PNG of width x height
// that our decoder reads; the rows then hold anything, and LoadImage32Bit may still read it.
bool DecodePngInto(CGfxStream& stream, std::uint8_t* rows, int width, int height, std::size_t pitch,
                   bool swapRedBlue);

// Empty when the file cannot be opened or no loader accepts it.
std::shared_ptr<Image32BitLoader> LoadImage32Bit(const std::string& path, bool swapRedBlue);
std::shared_ptr<Image32BitLoader> LoadImage32Bit(CGfxStream& stream, bool swapRedBlue);

} // namespace Velto
