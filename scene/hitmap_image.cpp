/*
 * Builds one-bit hit maps and answers which points are solid. Bits come from a 1-bit BMP stream or
 * from an image reduced block by block, and are stored top row first in rows padded to 32 bits,
 * leftmost pixel in the highest bit. CountRows must follow once the bits are final: the running
 * totals it leaves let solid pixels be counted and picked by number. Padding bits stay zero, as
 * counting takes whole words. CHitMap wraps an image that may be absent, and the cache loads maps
 * by file name and shares them.
 */
#include "scene/hitmap_image.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "core/kyve_interface.h"
#include "io/data_file_source.h"
#include "io/file_system.h"
#include "io/image_data.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"

namespace Velto {

namespace {

// The 14-byte file header, the 40-byte info header and two palette entries of 4 bytes.
constexpr std::uint32_t kPaletteOffset = 62;

// Rounds up to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8. In 64 bits, adding 31 to the
// width cannot overflow.
std::uint32_t RowBytesFor(std::int64_t width) { return static_cast<std::uint32_t>(((width + 31) / 32) * 4); }

// Big-endian, so that pixel k of the word is bit 31 - k.
std::uint32_t WordAt(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           std::uint32_t{bytes[3]};
}

// One byte per cell, row by row, n wide and m high. At takes x in 0 .. n - 1 and y in 0 .. m - 1.
struct Grid {
    int n = 0;
    int m = 0;
    std::vector<std::uint8_t> cells;
    std::uint8_t& At(int x, int y) { return cells[static_cast<std::size_t>(y) * n + x]; }
    std::uint8_t At(int x, int y) const { return cells[static_cast<std::size_t>(y) * n + x]; }
};

// Clear cells on each side of the image in BuildSmooth's grids. ThinPass and Morph leave the
// outermost cells untouched, so without a margin the image's own edge pixels would not be treated.
constexpr int kMargin = 11;

// True when the pass cleared nothing.
bool ThinPass(Grid& grid) {
    // Decisions read the snapshot, so the result does not hang on the order of the sides or of the
    // scan. Away from its ends, a bar three rows high loses its top and bottom rows and keeps the
    // middle one.
    const Grid snapshot = grid;
    bool clearedNothing = true;
    // Open side (dx, dy); the full side is the opposite one with its two diagonal companions.
    const int sides[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    for (const auto& side : sides) {
        const int ox = side[0];
        const int oy = side[1];
        for (int y = 1; y <= grid.m - 2; ++y)
            for (int x = 1; x <= grid.n - 2; ++x) {
                if (!snapshot.At(x, y) || snapshot.At(x + ox, y + oy))
                    continue;
                bool full = true;
                for (int k = -1; k <= 1 && full; ++k) {
                    // For the open side (0, -1) these are three cells of the row below: x - 1, x
                    // and x + 1 at y + 1.
                    const int fx = x - ox + (oy != 0 ? k : 0);
                    const int fy = y - oy + (ox != 0 ? k : 0);
                    full = snapshot.At(fx, fy) != 0;
                }
                if (full && grid.At(x, y)) {
                    grid.At(x, y) = 0;
                    clearedNothing = false;
                }
            }
    }
    return clearedNothing;
}

// Dilation sets a clear cell with any set neighbour; erosion clears a set cell with any clear one.
void Morph(Grid& grid, bool dilate) {
    // Read from a copy, so that a pass spreads by at most two cells; cells changed in this pass
    // would otherwise set off their neighbours.
    const Grid snapshot = grid;
    const std::uint8_t from = dilate ? 0 : 1;
    for (int y = 2; y <= grid.m - 3; ++y)
        for (int x = 2; x <= grid.n - 3; ++x) {
            if (snapshot.At(x, y) != from)
                continue;
            bool change = false;
            for (int dy = -2; dy <= 2 && !change; ++dy)
                for (int dx = -2; dx <= 2 && !change; ++dx) {
                    // A five by five block without its centre and four corners, which leaves 20
                    // neighbours and rounder growth than a full square.
                    if ((dx == 0 && dy == 0) || (std::abs(dx) == 2 && std::abs(dy) == 2))
                        continue;
                    change = snapshot.At(x + dx, y + dy) != from;
                }
            if (change)
                grid.At(x, y) = dilate ? 1 : 0;
        }
}

} // namespace

CHitmapImage::CHitmapImage() : header_(std::make_shared<SImageHeader>()) {}

CHitmapImage::~CHitmapImage() = default;

std::int32_t CHitmapImage::GetWidth() const { return header_->width; }

std::int32_t CHitmapImage::GetHeight() const { return header_->height; }

std::uint32_t CHitmapImage::GetRowBytes() const { return RowBytesFor(header_->width); }

void CHitmapImage::SetSize(std::int32_t width, std::int32_t height) {
    header_->width = width;
    header_->height = height;
    bits_.assign(static_cast<std::size_t>(RowBytesFor(width)) * static_cast<std::size_t>(height), 0);
}

// An image comes back even when reading fails: it is then invalid and without bits, and error,
// when given, holds the reason. On success error is left untouched.
std::shared_ptr<CHitmapImage> CHitmapImage::CreateFromStream(IStreamReader& stream, std::string* error) {
    auto image = std::make_shared<CHitmapImage>();
    std::string text;
    image->valid_ = image->Read(stream, text);
    if (!image->valid_) {
        image->bits_.clear();
        if (error)
            *error = text;
    }
    image->CountRows();
    return image;
}

bool CHitmapImage::Read(IStreamReader& stream, std::string& error) {
    std::uint16_t type = 0;
    std::uint32_t fileSize = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t offset = 0;
    if (stream.ReadU16(type) != 2 || stream.ReadU32(fileSize) != 4 || stream.ReadU16(reserved1) != 2 ||
        stream.ReadU16(reserved2) != 2 || stream.ReadU32(offset) != 4) {
        error = "Failed to read bitmap header";
        return false;
    }
    if (type != 0x4D42) {
        error = "Unrecognized bitmap file format";
        return false;
    }
    std::uint32_t infoSize = 0;
    if (stream.ReadU32(infoSize) != 4) {
        error = "Failed to read bitmap info size";
        return false;
    }
    if (infoSize < 40 || infoSize == 64) {
        error = "OS/2 bitmaps are not supported";
        return false;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::int32_t xResolution = 0;
    std::int32_t yResolution = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t importantColours = 0;
    if (stream.Read32(width) != 4 || stream.Read32(height) != 4 || stream.ReadU16(planes) != 2 ||
        stream.ReadU16(bitsPerPixel) != 2 || stream.ReadU32(compression) != 4 || stream.ReadU32(imageSize) != 4 ||
        stream.Read32(xResolution) != 4 || stream.Read32(yResolution) != 4 || stream.ReadU32(coloursUsed) != 4 ||
        stream.ReadU32(importantColours) != 4) {
        error = "Failed to read bitmap info header";
        return false;
    }
    if (compression != 0) {
        error = "Only raw RGB bitmaps are supported";
        return false;
    }
    if (planes != 1) {
        error = "Only one color plane is supported";
        return false;
    }
    if (bitsPerPixel != 1) {
        error = "Only bit fields are supported (1 bit per pixel)";
        return false;
    }
    bool invert = false;
    // The palette follows the 54 bytes of headers. Whichever entry is brighter counts as solid: a
    // white first and a black second entry give 255 against 0, so the bits are flipped. Without a
    // palette they stay as stored.
    if (offset > 54) {
        if (offset != kPaletteOffset) {
            error = "Unknown palette type";
            return false;
        }
        std::uint8_t palette[8] = {};
        stream.Seek(54);
        if (stream.Read(palette, 8) != 8) {
            error = "Failed to read bitmap data";
            return false;
        }
        const int bright0 = (palette[0] + palette[1] + palette[2]) / 3;
        const int bright1 = (palette[4] + palette[5] + palette[6]) / 3;
        invert = bright0 > bright1;
    }
    if (width == 0 || height == 0) {
        error = "Hitmap with zero size";
        return false;
    }
    // Checked before anything is allocated: the sizes come from the file.
    if (width < 0 || height == INT_MIN) {
        error = "Unsupported bitmap size";
        return false;
    }
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    const std::uint32_t rowBytes = RowBytesFor(width);
    // Worked out in 64 bits, so large sizes do not wrap. A 40 by 10 map with a palette needs 8 *
    // 10 + 62 = 142 bytes.
    if (static_cast<std::int64_t>(rowBytes) * rows + offset > static_cast<std::int64_t>(stream.GetSize())) {
        error = "Failed to read bitmap data";
        return false;
    }
    SetSize(width, static_cast<std::int32_t>(rows));
    // Clears the padding past the width, which a flip would otherwise turn solid and CountRows
    // would count. A width of 40 leaves 8 pixels in the last word, so its mask is FF 00 00 00.
    // Multiples of 32 skip this, as a shift by 32 is undefined.
    std::vector<std::uint8_t> mask(rowBytes, 0xFF);
    if (width % 32 != 0) {
        const std::uint32_t keep = static_cast<std::uint32_t>(width % 32);
        const std::uint32_t last = ~std::uint32_t{0} << (32 - keep);
        for (int k = 0; k < 4; ++k)
            mask[rowBytes - 4 + k] = static_cast<std::uint8_t>(last >> (24 - 8 * k));
    }
    for (std::int64_t j = 0; j < rows; ++j) {
        // A positive height means the file stores the bottom row first: of 10 rows, row 0 is read
        // from file row 9.
        const std::int64_t fileRow = height > 0 ? rows - j - 1 : j;
        stream.Seek(static_cast<std::uint32_t>(offset + rowBytes * fileRow));
        std::uint8_t* row = bits_.data() + rowBytes * j;
        if (stream.Read(row, rowBytes) != rowBytes) {
            error = "Failed to read bitmap data";
            return false;
        }
        for (std::uint32_t k = 0; k < rowBytes; ++k)
            row[k] = static_cast<std::uint8_t>((invert ? ~row[k] : row[k]) & mask[k]);
    }
    return true;
}

// Takes 4-byte pixels; mode 1 goes by block average, mode 0 by block maximum with smoothing, and
// other modes give an invalid image. Pixels left over at the right and bottom are ignored: 103
// columns at factor 4 make 25.
std::shared_ptr<CHitmapImage> CHitmapImage::CreateFromImage(const SImageData& image, int factor, int mode) {
    auto result = std::make_shared<CHitmapImage>();
    const bool usable = image.pixelSize == 4 && image.data && factor >= 1 && image.width > 0 && image.height > 0 &&
                        image.dataSize >= static_cast<std::uint64_t>(image.width) * image.height * 4;
    if (usable && image.width / factor > 0 && image.height / factor > 0) {
        if (mode == 1)
            result->BuildThreshold(image, factor);
        else if (mode == 0)
            result->BuildSmooth(image, factor);
    }
    if (result->valid_) {
        result->header_->dataSize = static_cast<std::uint32_t>(result->bits_.size());
        result->header_->pixelSize = 1;
        result->header_->formatName = "BMP";
    } else {
        result->bits_.clear();
        result->header_->width = 0;
        result->header_->height = 0;
    }
    result->CountRows();
    return result;
}

namespace {

// Hands the sum and the maximum of each factor by factor block to reduce and sets the pixel's bit
// when that returns true. It sets bits but clears none, so they must start at zero.
template <class Reduce>
void ForEachBlock(const SImageData& image, int factor, CHitmapImage&, std::int32_t width, std::int32_t height,
                  std::vector<std::uint8_t>& bits, std::uint32_t rowBytes, Reduce reduce) {
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t sum = 0;
            std::uint8_t largest = 0;
            for (int by = 0; by < factor; ++by)
                for (int bx = 0; bx < factor; ++bx) {
                    const std::size_t sx = static_cast<std::size_t>(x) * factor + bx;
                    const std::size_t sy = static_cast<std::size_t>(y) * factor + by;
                    // The value measured is the first of the pixel's four bytes.
                    const std::uint8_t alpha = image.data[(sy * image.width + sx) * 4];
                    sum += alpha;
                    largest = std::max(largest, alpha);
                }
            if (reduce(sum, largest))
                bits[rowBytes * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
}

} // namespace

void CHitmapImage::BuildThreshold(const SImageData& image, int factor) {
    SetSize(image.width / factor, image.height / factor);
    const std::uint32_t area = static_cast<std::uint32_t>(factor) * factor;
    // At factor 2 a sum of 511 averages to 127 and stays clear, while 512 gives 128 and is solid.
    ForEachBlock(image, factor, *this, header_->width, header_->height, bits_, GetRowBytes(),
                 [area](std::uint32_t sum, std::uint8_t) { return sum / area >= 128; });
    valid_ = true;
}

// Joins two shapes drawn from the blocks whose maximum exceeds 50: a is thinned to lines and
// thickened a little, b is grown and partly shrunk again, which closes small gaps. At factor 2, a
// grows in 2 passes, and b grows in 5 and shrinks in 3.
void CHitmapImage::BuildSmooth(const SImageData& image, int factor) {
    const std::int32_t width = image.width / factor;
    const std::int32_t height = image.height / factor;
    SetSize(width, height);
    const std::uint32_t rowBytes = GetRowBytes();
    ForEachBlock(image, factor, *this, width, height, bits_, rowBytes,
                 [](std::uint32_t, std::uint8_t largest) { return largest > 50; });

    Grid a;
    a.n = width + 2 * kMargin;
    a.m = height + 2 * kMargin;
    a.cells.assign(static_cast<std::size_t>(a.n) * a.m, 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            a.At(x + kMargin, y + kMargin) = (bits_[rowBytes * y + x / 8] >> (7 - x % 8)) & 1;
    Grid b = a;
    // Ends because a pass that does not stop the loop has cleared at least one cell.
    while (!ThinPass(a)) {
    }
    for (int k = 0; k < 4 / factor; ++k)
        Morph(a, true);
    const int spread = 10 / factor;
    for (int k = 0; k < spread; ++k)
        Morph(b, true);
    if (spread >= 3)
        for (int k = 0; k < spread - 2; ++k)
            Morph(b, false);
    // The block result is still in bits_, and the loop below sets bits without clearing. What grew
    // into the margin is dropped.
    std::fill(bits_.begin(), bits_.end(), 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            if (a.At(x + kMargin, y + kMargin) | b.At(x + kMargin, y + kMargin))
                bits_[rowBytes * y + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    valid_ = true;
}

// Leaves running totals: rows with 3, 0 and 2 solid pixels give 3, 3 and 5. An invalid image
// leaves the list empty, which the counting methods read as no solid pixels.
void CHitmapImage::CountRows() {
    rowCounts_.clear();
    if (!valid_ || header_->height <= 0)
        return;
    const std::uint32_t rowBytes = GetRowBytes();
    std::uint32_t running = 0;
    rowCounts_.reserve(static_cast<std::size_t>(header_->height));
    for (std::int32_t y = 0; y < header_->height; ++y) {
        const std::uint8_t* row = bits_.data() + static_cast<std::size_t>(rowBytes) * y;
        for (std::uint32_t k = 0; k < rowBytes; k += 4)
            running += static_cast<std::uint32_t>(std::popcount(WordAt(row + k)));
        rowCounts_.push_back(running);
    }
}

bool CHitmapImage::TestPoint(float fx, float fy) const {
    if (!valid_)
        return false;
    const std::int32_t width = header_->width;
    const std::int32_t height = header_->height;
    // Truncation toward zero; whatever lands outside the map (negative beyond -1 too) reads
    // the last column or row.
    const auto clamp = [](double position, std::int32_t size) {
        // At width 64, 0.5 gives column 32 and 1.0 gives 64, which falls back to 63. NaN fails
        // both comparisons and ends up there as well.
        return position > -1.0 && position < size ? static_cast<std::int32_t>(position) : size - 1;
    };
    const std::int32_t px = clamp(static_cast<double>(static_cast<float>(width) * fx), width);
    const std::int32_t py = clamp(static_cast<double>(static_cast<float>(height) * fy), height);
    return (bits_[static_cast<std::size_t>(py) * GetRowBytes() + px / 8] >> (7 - px % 8)) & 1;
}

void CHitmapImage::Save(std::shared_ptr<IStreamWriter> writer) const {
    if (!writer || !valid_)
        return;
    const std::int32_t width = header_->width;
    const std::int32_t height = header_->height;
    const std::uint32_t dataSize = GetRowBytes() * static_cast<std::uint32_t>(height);
    writer->Write16(std::uint16_t{0x4D42});
    writer->Write32(std::uint32_t{kPaletteOffset + dataSize});
    writer->Write16(std::uint16_t{0});
    writer->Write16(std::uint16_t{0});
    writer->Write32(std::uint32_t{kPaletteOffset});
    writer->Write32(std::uint32_t{40});
    writer->Write32(std::int32_t{width});
    // A negative height marks the top row as first, so bits_ can go out in their stored order.
    writer->Write32(std::int32_t{-height});
    writer->Write16(std::uint16_t{1});
    writer->Write16(std::uint16_t{1});
    writer->Write32(std::uint32_t{0});
    writer->Write32(std::uint32_t{dataSize});
    writer->Write32(std::int32_t{2835});
    writer->Write32(std::int32_t{2835});
    writer->Write32(std::uint32_t{0});
    writer->Write32(std::uint32_t{0});
    // Black first, white second, so Read finds no need to flip the bits.
    writer->Write32(std::uint32_t{0xFF000000u});
    writer->Write32(std::uint32_t{0xFFFFFFFFu});
    for (const std::uint8_t byte : bits_)
        writer->Write8(byte);
}

std::int32_t CHitmapImage::GetSolidCount() const {
    return rowCounts_.empty() ? 0 : static_cast<std::int32_t>(rowCounts_.back());
}

// n counts from 0 through rows from the top and words from the left, but within a word from the
// right: with columns 0 and 2 set, column 2 is number 0. The list and FindNthSolid must keep the
// same order.
bool CHitmapImage::GetNthSolid(std::int32_t n, std::int32_t& x, std::int32_t& y) const {
    x = 0;
    y = 0;
    if (n < 0 || rowCounts_.empty() || static_cast<std::uint32_t>(n) >= rowCounts_.back())
        return false;
    // Callers on several threads may arrive together; one fills the list and the rest wait. It is
    // not rebuilt, so the bits must not change afterwards.
    std::call_once(solidsListed_, [this] { ListSolids(); });
    if (solids_.empty())
        return FindNthSolid(static_cast<std::uint32_t>(n), x, y);
    // Row in the high half, column in the low: 0x00030005 is x 5, y 3.
    const std::uint32_t packed = solids_[static_cast<std::size_t>(n)];
    x = static_cast<std::int32_t>(packed & 0xFFFFu);
    y = static_cast<std::int32_t>(packed >> 16);
    return true;
}

void CHitmapImage::ListSolids() const {
    // Coordinates up to 65535 fit 16 bits each; a larger map leaves the list empty, and
    // GetNthSolid searches instead.
    if (rowCounts_.empty() || header_->width > 0x10000 || header_->height > 0x10000)
        return;
    solids_.reserve(rowCounts_.back());
    const std::uint32_t rowBytes = GetRowBytes();
    for (std::int32_t row = 0; row < header_->height; ++row) {
        const std::uint8_t* bytes = bits_.data() + static_cast<std::size_t>(rowBytes) * row;
        for (std::uint32_t k = 0; k < rowBytes; k += 4)
            for (std::uint32_t word = WordAt(bytes + k); word != 0; word &= word - 1) {
                // The lowest set bit is the rightmost pixel left in the word, and word & (word -
                // 1) then removes it. Bit 29 of the first word is column 2.
                const auto column = k * 8 + 31 - static_cast<std::uint32_t>(std::countr_zero(word));
                solids_.push_back(column | static_cast<std::uint32_t>(row) << 16);
            }
    }
}

bool CHitmapImage::FindNthSolid(std::uint32_t wanted, std::int32_t& x, std::int32_t& y) const {
    // The first total above wanted marks the row, which passes over empty rows: with totals 3, 3
    // and 5, number 4 lies in row 2 with left at 1, so one solid pixel is skipped there.
    const auto row = std::upper_bound(rowCounts_.begin(), rowCounts_.end(), wanted);
    if (row == rowCounts_.end())
        return false;
    y = static_cast<std::int32_t>(row - rowCounts_.begin());
    std::uint32_t left = wanted - (row == rowCounts_.begin() ? 0 : *(row - 1));
    const std::uint32_t rowBytes = GetRowBytes();
    const std::uint8_t* bytes = bits_.data() + static_cast<std::size_t>(rowBytes) * y;
    for (std::uint32_t k = 0; k < rowBytes; k += 4) {
        std::uint32_t word = WordAt(bytes + k);
        const auto count = static_cast<std::uint32_t>(std::popcount(word));
        if (count <= left) {
            left -= count;
            continue;
        }
        for (std::uint32_t skip = 0; skip < left; ++skip)
            word &= word - 1;
        x = static_cast<std::int32_t>(k * 8 + 31 - static_cast<std::uint32_t>(std::countr_zero(word)));
        return true;
    }
    return false;
}

bool CHitMap::TestHitmapAt(float u, float v) const { return image_ && image_->TestPoint(u, v); }

// A read that fails partway may leave sizes in the header without bits, hence the validity test.
std::int32_t CHitMap::GetWidth() const { return image_ && image_->IsValid() ? image_->GetWidth() : 0; }

std::int32_t CHitMap::GetHeight() const { return image_ && image_->IsValid() ? image_->GetHeight() : 0; }

std::int32_t CHitMap::GetSolidCount() const { return image_ ? image_->GetSolidCount() : 0; }

bool CHitMap::GetNthSolid(std::int32_t n, std::int32_t& x, std::int32_t& y) const {
    x = 0;
    y = 0;
    return image_ && image_->GetNthSolid(n, x, y);
}

std::shared_ptr<IStreamReader> CHitmapCache::Open(const std::string& fileName) {
    if (files_)
        return files_->OpenForRead(fileName, false);
    IKyve* core = GetEngineCore();
    std::shared_ptr<IFileSystem> fileSystem = core ? core->GetFileSystem() : nullptr;
    return fileSystem ? fileSystem->OpenForRead(fileName, false) : nullptr;
}

std::shared_ptr<CHitMap> CHitmapCache::Get(const std::string& fileName) {
    const auto found = entries_.find(fileName);
    if (found != entries_.end())
        return found->second;
    std::shared_ptr<IStreamReader> stream = Open(fileName);
    // A file that cannot be opened is not remembered, so a later call tries again.
    if (!stream)
        return nullptr;
    auto map = std::make_shared<CHitMap>(CHitmapImage::CreateFromStream(*stream));
    // A file that does not decode is remembered as such: callers ask again at every step.
    if (!map->GetImage()->IsValid())
        map.reset();
    entries_.emplace(fileName, map);
    return map;
}

namespace {

std::unique_ptr<CHitmapCache>& CacheSlot() {
    static std::unique_ptr<CHitmapCache> cache;
    return cache;
}

} // namespace

// Made on first use, and again after DestroyHitmapCache; a reference taken before that call must
// not be used after it.
CHitmapCache& GetHitmapCache() {
    auto& cache = CacheSlot();
    if (!cache)
        cache = std::make_unique<CHitmapCache>();
    return *cache;
}

// Maps that callers still hold outlive the cache through their shared pointers.
void DestroyHitmapCache() { CacheSlot().reset(); }

// Every ".png" is replaced, or, when there is none, every ".dds", whatever the ASCII case:
// "Door.PNG" becomes "Door_hitmap.bmp". A name with neither gives an empty string.
std::string MakeHitmapFileName(const std::string& imageName) {
    // The lower-cased copy has the same length, so positions found in it hold in imageName, whose
    // own case is kept in the result.
    std::string lower = imageName;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const char* extension : {".png", ".dds"}) {
        std::string result;
        std::size_t from = 0;
        bool matched = false;
        for (std::size_t at = lower.find(extension); at != std::string::npos; at = lower.find(extension, from)) {
            result.append(imageName, from, at - from).append("_hitmap.bmp");
            from = at + 4;
            matched = true;
        }
        if (matched)
            return result.append(imageName, from, std::string::npos);
    }
    return std::string();
}

} // namespace Velto
