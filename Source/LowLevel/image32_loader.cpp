#include "Source/LowLevel/image32_loader.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/texture_decoders.h"
#include "Source/LowLevel/texture_readers.h"
#include "io/image_data.h"
#include "io/png_decoder.h"

namespace Velto {

namespace {

std::uint32_t BitmapLittleEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool IsPngFile(const std::uint8_t* data, std::uint32_t size) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

// The pHYs chunk lies before the first IDAT; densities in other units than the metre are ratios only.
void ReadPngDensity(const std::uint8_t* data, std::uint32_t size, std::uint32_t& outX, std::uint32_t& outY) {
    if (!IsPngFile(data, size))
        return;
    std::uint64_t position = 8;
    while (position + 8 <= size) {
        const std::uint32_t length = BigEndian32(data + position);
        const std::uint8_t* type = data + position + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return;
        if (position + 8 + std::uint64_t{length} + 4 > size)
            return;
        if (std::memcmp(type, "pHYs", 4) == 0 && length == 9) {
            const std::uint8_t* chunk = data + position + 8;
            if (chunk[8] == 1) {
                outX = BigEndian32(chunk);
                outY = BigEndian32(chunk + 4);
            }
            return;
        }
        position += 8 + std::uint64_t{length} + 4;
    }
}

// Each chunk up to IEND lies within the file, its CRC too: stb grows its buffer to an IDAT's
// stated length before reading it, so a lying length would ask for up to 4 GiB of a 1 x 1 file.
// stb refuses every file this refuses, only later.
bool PngChunksFitFile(const std::uint8_t* data, std::uint32_t size) {
    std::uint64_t position = 8;
    while (position + 8 <= size) {
        const std::uint32_t length = BigEndian32(data + position);
        if (std::memcmp(data + position + 4, "IEND", 4) == 0)
            return true;
        position += 8 + std::uint64_t{length} + 4;
        if (position > size)
            return false;
    }
    return false;
}

} // namespace

bool ProbeImageInfo(CGfxStream& stream, int& outWidth, int& outHeight, std::uint32_t& outDensityX,
                    std::uint32_t& outDensityY) {
    outDensityX = 0;
    outDensityY = 0;
    const std::uint32_t size = stream.GetSize();
    if (!stream.GetMemory() || size == 0 || size > 0x7FFFFFFFu)
        return false;
    int components = 0;
    const auto* memory = reinterpret_cast<const stbi_uc*>(stream.GetMemory());
    if (!stbi_info_from_memory(memory, static_cast<int>(size), &outWidth, &outHeight, &components))
        return false;
    ReadPngDensity(stream.GetMemory(), size, outDensityX, outDensityY);
    return true;
}

std::string PictureReadProblem(CGfxStream& stream, int& outWidth, int& outHeight) {
    outWidth = outHeight = 0;
    const std::uint32_t size = stream.GetSize();
    const std::uint8_t* memory = stream.GetMemory();
    if (!memory || size == 0)
        return "the file is empty";
    if (size > 0x7FFFFFFFu)
        return "the file is over 2 GiB";
    int components = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(memory), static_cast<int>(size), &outWidth, &outHeight,
                               &components)) {
        outWidth = outHeight = 0;
        const char* reason = stbi_failure_reason();
        return reason != nullptr && reason[0] != '\0' ? reason : "no reader takes it";
    }
    // Too large a side is the caller's to name, with the device's limit.
    if (outWidth > kMaxTextureSide || outHeight > kMaxTextureSide)
        return std::string();
    if (IsPngFile(memory, size) && !PngChunksFitFile(memory, size))
        return "the PNG ends before its IEND chunk: the file is cut short";
    // The loader's own verdict: only its decoding tells a picture damaged inside its data.
    const std::uint32_t position = stream.Tell();
    stream.Seek(0);
    const bool loads = LoadImage32Bit(stream, false) != nullptr;
    stream.Seek(position);
    if (loads)
        return std::string();
    if (IsPngFile(memory, size))
        return "its image data does not decode: the PNG is damaged";
    return "its pixels do not decode: the file is damaged";
}

std::uint8_t* Image32BitLoader::GetRow(int y) {
    currentRow_ = firstRow_ + std::size_t(y) * std::size_t(width_) * 4;
    return currentRow_;
}

namespace {

// The last decoded picture's buffer on this thread, kept for the next: a fresh buffer of a
// full-screen picture's size costs more in zeroing and page faults than its copy to the
// texture. Past the bound a buffer is let go.
constexpr std::size_t kKeptPixelBytes = 32u << 20;

std::vector<std::uint8_t>& KeptPixels() {
    thread_local std::vector<std::uint8_t> kept;
    return kept;
}

struct SDecodedPicture {
    std::vector<std::uint8_t> file;
    // Filled whole when made: a vector would zero it first.
    std::unique_ptr<std::uint8_t[]> pixels;
    std::size_t pixelBytes = 0;
    // Kept in the order the picture was first asked for (a texture's is B, G, R, A), so that
    // the same order again is a plain copy.
    bool redBlueSwapped = false;
};

std::atomic<bool> memoOn{false};
std::mutex memoLock;
// A process that opens every scene of the game stays well within this.
constexpr std::size_t kMemoBytes = 512u << 20;
std::size_t memoBytes = 0;
// By file size; a hit compares the whole file.
std::multimap<std::uint32_t, SDecodedPicture>& Memo() {
    static std::multimap<std::uint32_t, SDecodedPicture> memo;
    return memo;
}

bool FindDecoded(const std::uint8_t* memory, std::uint32_t size, std::vector<std::uint8_t>& out) {
    std::lock_guard<std::mutex> lock(memoLock);
    const auto [first, last] = Memo().equal_range(size);
    for (auto it = first; it != last; ++it)
        if (std::memcmp(it->second.file.data(), memory, size) == 0) {
            const std::uint8_t* pixels = it->second.pixels.get();
            out.assign(pixels, pixels + it->second.pixelBytes);
            if (it->second.redBlueSwapped)
                CopySwappingRedBlue(out.data(), out.data(), out.size() / 4);
            return true;
        }
    return false;
}

// Takes the memo's room for a picture, or answers false when the memo is full.
bool ReserveMemo(std::uint32_t size, std::size_t bytes) {
    std::lock_guard<std::mutex> lock(memoLock);
    if (memoBytes + size + bytes > kMemoBytes)
        return false;
    memoBytes += size + bytes;
    return true;
}

void KeepDecoded(const std::uint8_t* memory, std::uint32_t size, std::unique_ptr<std::uint8_t[]> pixels,
                 std::size_t bytes, bool redBlueSwapped) {
    SDecodedPicture picture{std::vector<std::uint8_t>(memory, memory + size), std::move(pixels), bytes,
                            redBlueSwapped};
    std::lock_guard<std::mutex> lock(memoLock);
    Memo().emplace(size, std::move(picture));
}

void KeepDecoded(const std::uint8_t* memory, std::uint32_t size, const std::vector<std::uint8_t>& pixels,
                 std::size_t bytes) {
    if (!ReserveMemo(size, bytes))
        return;
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
    std::memcpy(copy.get(), pixels.data(), bytes);
    KeepDecoded(memory, size, std::move(copy), bytes, false);
}

// Sizes are checked before stb allocates the picture.
bool AcceptedSize(CGfxStream& stream, int& outWidth, int& outHeight) {
    const std::uint32_t size = stream.GetSize();
    if (!stream.GetMemory() || size == 0 || size > 0x7FFFFFFFu)
        return false;
    int components = 0;
    const auto* memory = reinterpret_cast<const stbi_uc*>(stream.GetMemory());
    if (IsSixteenBitPnm(memory, size) || UsesUndefinedHuffmanTable(memory, size) ||
        !stbi_info_from_memory(memory, static_cast<int>(size), &outWidth, &outHeight, &components))
        return false;
    if (outWidth <= 0 || outHeight <= 0 || outWidth > kMaxTextureSide || outHeight > kMaxTextureSide)
        return false;
    // No format stb reads packs more pixels into a byte of file than a 1-bit PNG at
    // deflate's best ratio (1032:1), so a header claiming more than the bytes present
    // can hold is refused before stb allocates the picture and fills it with nothing.
    constexpr std::uint64_t kMaxPixelsPerFileByte = 8 * 1032;
    return std::uint64_t(outWidth) * std::uint64_t(outHeight) <= std::uint64_t(size) * kMaxPixelsPerFileByte;
}

// Rows pitch bytes apart from or into the memo's packed R, G, B, A pixels.
void CopyRows(const std::uint8_t* from, std::size_t fromPitch, std::uint8_t* to, std::size_t toPitch, int width,
              int height, bool swapRedBlue) {
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y, from += fromPitch, to += toPitch) {
        if (swapRedBlue)
            CopySwappingRedBlue(from, to, std::size_t(width));
        else
            std::memcpy(to, from, row);
    }
}

bool FindDecodedRows(const std::uint8_t* memory, std::uint32_t size, std::uint8_t* rows, int width, int height,
                     std::size_t pitch, bool swapRedBlue) {
    std::lock_guard<std::mutex> lock(memoLock);
    const auto [first, last] = Memo().equal_range(size);
    for (auto it = first; it != last; ++it)
        if (std::memcmp(it->second.file.data(), memory, size) == 0) {
            if (it->second.pixelBytes != std::size_t(width) * std::size_t(height) * 4)
                return false;
            CopyRows(it->second.pixels.get(), std::size_t(width) * 4, rows, pitch, width, height,
                     swapRedBlue != it->second.redBlueSwapped);
            return true;
        }
    return false;
}

void KeepDecodedRows(const std::uint8_t* memory, std::uint32_t size, const std::uint8_t* rows, int width, int height,
                     std::size_t pitch, bool swapRedBlue) {
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (!ReserveMemo(size, bytes))
        return;
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[bytes]);
    CopyRows(rows, pitch, pixels.get(), std::size_t(width) * 4, width, height, false);
    KeepDecoded(memory, size, std::move(pixels), bytes, swapRedBlue);
}

} // namespace

bool ProbePngSize(CGfxStream& stream, int& outWidth, int& outHeight) {
    return AcceptedSize(stream, outWidth, outHeight) && IsPngFile(stream.GetMemory(), stream.GetSize());
}

bool PngReachesItsEnd(CGfxStream& stream) {
    const std::uint8_t* memory = stream.GetMemory();
    const std::uint32_t size = stream.GetSize();
    return memory && IsPngFile(memory, size) && PngChunksFitFile(memory, size);
}

bool DecodePngInto(CGfxStream& stream, std::uint8_t* rows, int width, int height, std::size_t pitch,
                   bool swapRedBlue) {
    int fileWidth = 0, fileHeight = 0;
    if (!AcceptedSize(stream, fileWidth, fileHeight) || fileWidth != width || fileHeight != height)
        return false;
    const std::uint8_t* memory = stream.GetMemory();
    const std::uint32_t size = stream.GetSize();
    if (!IsPngFile(memory, size))
        return false;
    const bool memo = memoOn.load(std::memory_order_relaxed);
    if (memo && FindDecodedRows(memory, size, rows, width, height, pitch, swapRedBlue))
        return true;
    CPngDecoder decoder;
    if (decoder.DecodePngRows(rows, std::uint32_t(width), std::uint32_t(height), pitch, swapRedBlue, memory, size) !=
        kPngOk)
        return false;
    if (memo)
        KeepDecodedRows(memory, size, rows, width, height, pitch, swapRedBlue);
    return true;
}

void SetPictureDecodeMemo(bool on) { memoOn.store(on, std::memory_order_relaxed); }

Image32BitStbLoader::~Image32BitStbLoader() {
    if (pixels_)
        stbi_image_free(pixels_);
    std::vector<std::uint8_t>& kept = KeptPixels();
    if (decoded_.capacity() > kept.capacity() && decoded_.capacity() <= kKeptPixelBytes)
        kept = std::move(decoded_);
}

bool Image32BitStbLoader::Load(CGfxStream& stream, bool swapRedBlue) {
    if (pixels_ || !decoded_.empty() || !stream.GetMemory())
        return false;
    const std::uint32_t size = stream.GetSize();
    int width = 0, height = 0, components = 0;
    const auto* memory = reinterpret_cast<const stbi_uc*>(stream.GetMemory());
    if (!AcceptedSize(stream, width, height))
        return false;
    // Our PNG decoder gives stb's bytes in about half its time (a scene's full-screen
    // pictures are most of what opening it costs); stb still reads what ours refuses.
    std::uint8_t* pixels = nullptr;
    if (IsPngFile(memory, size)) {
        // The decoder writes a reused buffer over without zeroing what it held. Its room counts,
        // not its last picture's size: a smaller picture between two large ones leaves it short.
        // (A smaller one would only be copied on growing.)
        if (KeptPixels().capacity() >= std::size_t(width) * std::size_t(height) * 4) {
            decoded_ = std::move(KeptPixels());
            KeptPixels() = std::vector<std::uint8_t>();
        }
        const bool memo = memoOn.load(std::memory_order_relaxed);
        const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
        if (memo && FindDecoded(memory, size, decoded_)) {
            pixels = decoded_.data();
        } else {
            CPngDecoder decoder;
            const bool decoded = decoder.DecodePng(decoded_, memory, size) == kPngOk;
            if (decoded && decoder.GetInfo().width == std::uint32_t(width) &&
                decoder.GetInfo().height == std::uint32_t(height)) {
                pixels = decoded_.data();
                if (memo && decoded_.size() >= bytes)
                    KeepDecoded(memory, size, decoded_, bytes);
            } else {
                decoded_ = std::vector<std::uint8_t>();
            }
        }
    }
    if (!pixels) {
        if (IsPngFile(memory, size) && !PngChunksFitFile(memory, size))
            return false;
        pixels = stbi_load_from_memory(memory, static_cast<int>(size), &width, &height, &components, 4);
        if (!pixels)
            return false;
        pixels_ = pixels;
    }
    if (swapRedBlue)
        SwapRedBlue(width, height, pixels);
    firstRow_ = pixels;
    currentRow_ = pixels;
    width_ = width;
    height_ = height;
    return true;
}

bool Image32BitHitmapLoader::Load(CGfxStream& stream, bool) {
    int width = 0, height = 0;
    std::uint8_t header[54];
    if (stream.Read(header, 54) != 54 || !ParseHitmapBMPHeader(header, width, height))
        return false;
    const std::uint32_t dataOffset = BitmapLittleEndian32(header + 10);
    const bool bottomUp = static_cast<std::int32_t>(BitmapLittleEndian32(header + 22)) > 0;
    std::uint32_t setColor = 0xFFFFFFFFu;
    std::uint32_t clearColor = 0xFF000000u;
    if (dataOffset == 62) {
        std::uint8_t palette[8];
        if (stream.Read(palette, 8) != 8)
            return false;
        const int first = (palette[0] + palette[1] + palette[2]) / 3;
        const int second = (palette[4] + palette[5] + palette[6]) / 3;
        if (second < first)
            std::swap(setColor, clearColor);
    }
    const std::uint32_t rowBytes = (std::uint32_t(width) + 31) / 32 * 4;
    const std::uint64_t dataBytes = std::uint64_t{rowBytes} * std::uint64_t(height);
    if (std::uint64_t{stream.Tell()} + dataBytes > stream.GetSize())
        return false;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    std::vector<std::uint8_t> row(rowBytes);
    for (int r = 0; r < height; ++r) {
        if (stream.Read(row.data(), rowBytes) != rowBytes)
            return false;
        const int y = bottomUp ? height - 1 - r : r;
        std::uint32_t* out = pixels.data() + std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? setColor : clearColor;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    firstRow_ = reinterpret_cast<std::uint8_t*>(pixels_.data());
    currentRow_ = firstRow_;
    return true;
}

std::shared_ptr<Image32BitLoader> LoadImage32Bit(CGfxStream& stream, bool swapRedBlue) {
    auto stb = std::make_shared<Image32BitStbLoader>();
    if (stb->Load(stream, swapRedBlue))
        return stb;
    stream.Seek(0);
    auto hitmap = std::make_shared<Image32BitHitmapLoader>();
    if (hitmap->Load(stream, swapRedBlue))
        return hitmap;
    return nullptr;
}

std::shared_ptr<Image32BitLoader> LoadImage32Bit(const std::string& path, bool swapRedBlue) {
    auto stream = OpenGfxStream(path, true);
    if (!stream)
        return nullptr;
    return LoadImage32Bit(*stream, swapRedBlue);
}

} // namespace Velto
