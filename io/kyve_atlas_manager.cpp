/*
 * Keeps a table from texture path to a place in an atlas image and answers look-ups from it.
 * ReloadAtlases empties the table and chooses the description files; the binary and the XML reader
 * both turn pixel edges into entries through MakeEntry and store them in textures_, where a later
 * entry for a path replaces an earlier one. The query methods go through Find and change nothing
 * in the table, so before a load they answer as for unknown paths. Damaged input ends a reader
 * early, but the entries stored up to then stay.
 */
#include "io/kyve_atlas_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/config_interface.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/data_file_source.h"
#include "io/load_info.h"
#include "io/stream_reader.h"
#include "io/xml_sax_parser.h"
#include "io/xml_sax_reader.h"

namespace Velto {
namespace {

constexpr const char* kUseAtlasKey = "UseAtlas";
constexpr const char* kBinaryExtension = ".veltoatlas";
constexpr const char* kXmlExtension = ".xml";
constexpr SAtlasRect kWholeImage{0.0f, 0.0f, 1.0f, 1.0f};

// The values are the kind bytes stored in the file, so they cannot be renumbered. Chunks nest in
// this order: a file holds packs, a pack holds atlases, an atlas holds entries.
enum ChunkKind : std::uint8_t { kFileChunk = 1, kPackChunk = 2, kAtlasChunk = 3, kEntryChunk = 4 };
// One byte of kind, one of version and four of size, as ReadChunkHeader takes them.
constexpr std::uint32_t kChunkHeaderSize = 6;

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// |a - b| + 0.5, truncated; a span that is no number or does not fit counts as 0.
std::int32_t RoundedSpan(float a, float b) {
    // Spans of 7.25 and 7.5 give 7 and 8. The negated comparison also catches NaN and infinity,
    // for which the cast to an integer would be undefined; the limit is the largest float below
    // 2^31.
    const float span = std::fabs(a - b) + 0.5f;
    if (!(span < 2147483520.0f)) return 0;
    return static_cast<std::int32_t>(span);
}

// An atlas without a usable size cannot place anything: its entries are dropped
// rather than entered with infinite coordinates.
bool IsUsableSize(float width, float height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0.0f && height > 0.0f;
}

// Expects a size that passed IsUsableSize, since it divides by it. In a 1024 x 512 atlas, left
// 256, right 384, top 0 and bottom 64 become u 0.25 to 0.375 and v 0 to 0.125. The span is 128 x
// 64, and a rotated entry records it exchanged as 64 x 128, while its UV edges stay as placed. The
// source size is left for the caller to set.
std::shared_ptr<atlas_data> MakeEntry(const std::string& atlasName, float atlasWidth, float atlasHeight,
                                      float left, float right, float top, float bottom, bool rotated) {
    auto data = std::make_shared<atlas_data>();
    data->atlasName = atlasName;
    data->uvLeft = left / atlasWidth;
    data->uvRight = right / atlasWidth;
    data->uvTop = top / atlasHeight;
    data->uvBottom = bottom / atlasHeight;
    data->rotated = rotated;
    data->width = RoundedSpan(left, right);
    data->height = RoundedSpan(top, bottom);
    if (rotated) std::swap(data->width, data->height);
    return data;
}

// The size counts the header's own six bytes, which is why SkipChunk subtracts them.
struct ChunkHeader {
    std::uint8_t kind = 0;
    std::uint8_t version = 0;
    std::uint32_t size = 0;
};

bool ReadChunkHeader(IStreamReader& stream, ChunkHeader& header) {
    return stream.ReadU8(header.kind) == 1 && stream.ReadU8(header.version) == 1 &&
           stream.ReadU32(header.size) == 4;
}

// Passes over the rest of a chunk whose header was read; false when its size
// cannot be right (smaller than its header or beyond the file).
bool SkipChunk(IStreamReader& stream, const ChunkHeader& header) {
    if (header.size < kChunkHeaderSize) return false;
    const std::uint32_t rest = header.size - kChunkHeaderSize;
    // The minimum keeps the subtraction from wrapping round when the position is past the end. A
    // chunk of size 20 has 14 bytes left to pass over, and that step must also fit the signed
    // offset of SeekRelative.
    const std::uint32_t left = stream.GetSize() - std::min(stream.GetSize(), stream.Tell());
    if (rest > left || rest > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return false;
    stream.SeekRelative(static_cast<std::int32_t>(rest));
    return true;
}

std::string XmlAttribute(const SXMLSaxEvent& event, const char* name) {
    // A missing attribute becomes an empty text, because building a std::string from a null
    // pointer is undefined.
    const char* value = event.FindAttribute(name);
    return value ? std::string(value) : std::string();
}

} // namespace

// Paths that differ only in A-Z case share one entry, but a slash and a backslash make two
// different paths. Comparing as unsigned char puts bytes from 0x80 up after ASCII, whether or not
// the platform's char is signed.
bool AtlasPathLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

CKyveAtlasManager::CKyveAtlasManager(IConfig& config, const ILoadInfo& loadInfo, IDataFileSource& files)
    : config_(config), loadInfo_(loadInfo), files_(files) {}

void CKyveAtlasManager::InitAtlases() {
    bool useAtlas = false;
    if (!config_.GetBool(kUseAtlasKey, useAtlas)) {
        config_.SetBool(kUseAtlasKey, false);
        return;
    }
    // A stored false leaves the table as it stands; it does not clear it.
    if (useAtlas) ReloadAtlases();
}

void CKyveAtlasManager::ClearAtlases() { textures_.clear(); }

// The pointer is lent by the table and ends with the entry, so it must not be kept across
// ClearAtlases, ReloadAtlases or a read that replaces the path.
const atlas_data* CKyveAtlasManager::Find(const std::string& path) const {
    const auto found = textures_.find(path);
    return found == textures_.end() ? nullptr : found->second.get();
}

bool CKyveAtlasManager::IsInAtlas(const std::string& path) const { return Find(path) != nullptr; }

const std::string& CKyveAtlasManager::GetAtlasName(const std::string& path) const {
    const atlas_data* data = Find(path);
    // The result is a reference, so the empty answer has to be a member that outlives the call.
    return data ? data->atlasName : emptyName_;
}

SAtlasRect CKyveAtlasManager::GetUVRect(const std::string& path) const {
    const atlas_data* data = Find(path);
    if (!data) return kWholeImage;
    return {data->uvLeft, data->uvTop, data->uvRight, data->uvBottom};
}

SAtlasRect CKyveAtlasManager::TransformRect(const std::string& path, const SAtlasRect& rect) const {
    const atlas_data* data = Find(path);
    if (!data) return kWholeImage;
    const float du = data->uvRight - data->uvLeft;
    const float dv = data->uvBottom - data->uvTop;
    if (!data->rotated) {
        return {data->uvLeft + du * rect.left, data->uvTop + dv * rect.top, data->uvLeft + du * rect.right,
                data->uvTop + dv * rect.bottom};
    }
    // In a rotated entry the texture's vertical axis runs along the atlas u axis, so top and
    // bottom choose u while left and right choose v. With u 0.5 to 0.75 and v 0 to 0.5, the left
    // half {0, 0, 0.5, 1} becomes {0.5, 0, 0.75, 0.25}; unrotated it would be {0.5, 0, 0.625,
    // 0.5}.
    return {data->uvLeft + du * rect.top, data->uvTop + dv * rect.left, data->uvLeft + du * rect.bottom,
            data->uvTop + dv * rect.right};
}

std::shared_ptr<uv_transformer> CKyveAtlasManager::GetUVTransformer(const std::string& path) const {
    const atlas_data* data = Find(path);
    if (!data) return nullptr;
    // This is a copy of the entry's values, so it stays valid after the table is cleared or
    // reloaded.
    auto transformer = std::make_shared<uv_transformer>();
    transformer->uvLeft = data->uvLeft;
    transformer->uvTop = data->uvTop;
    transformer->uvRight = data->uvRight;
    transformer->uvBottom = data->uvBottom;
    transformer->rotated = data->rotated;
    return transformer;
}

bool CKyveAtlasManager::IsRotated(const std::string& path) const {
    const atlas_data* data = Find(path);
    return data && data->rotated;
}

bool CKyveAtlasManager::GetTextureInfo(const std::string& path, std::string& outAtlasName, SAtlasRect& outUV,
                                       bool& outRotated, std::int32_t& outWidth, std::int32_t& outHeight,
                                       std::int32_t& outSourceWidth, std::int32_t& outSourceHeight) const {
    const atlas_data* data = Find(path);
    if (!data) return false;
    outAtlasName = data->atlasName;
    outUV = {data->uvLeft, data->uvTop, data->uvRight, data->uvBottom};
    outRotated = data->rotated;
    outWidth = data->width;
    outHeight = data->height;
    outSourceWidth = data->sourceWidth;
    outSourceHeight = data->sourceHeight;
    return true;
}

void CKyveAtlasManager::ReloadAtlases() {
    textures_.clear();
    if (loadInfo_.IsLoaded()) {
        // With load info present, the package lists name the files: "Menu" gives
        // "atlas_Menu.veltoatlas", and as a localized package in "en" it gives
        // "atlas_Menu_en.veltoatlas". Localized files are read second, so their entries replace
        // general ones for the same path. There is no XML fallback on this route.
        for (const std::string& name : loadInfo_.GetPackages()) {
            const std::string file = "atlas_" + name + kBinaryExtension;
            if (files_.Exists(file)) ReadBinaryAtlas(file);
        }
        const std::string language = files_.GetLanguage();
        for (const std::string& name : loadInfo_.GetLocalizedPackages()) {
            const std::string file = "atlas_" + name + "_" + language + kBinaryExtension;
            if (files_.Exists(file)) ReadBinaryAtlas(file);
        }
        return;
    }
    // Without load info there are two fixed names, for "en" "atlas" and then "enatlas", the
    // language's entries winning. XML is tried when the binary reader answers false, which a file
    // cut off after a good file header does not cause.
    for (const std::string& name : {std::string("atlas"), files_.GetLanguage() + "atlas"}) {
        if (!ReadBinaryAtlas(name + kBinaryExtension)) ReadXmlAtlas(name + kXmlExtension);
    }
}

int CKyveAtlasManager::GetLayout(const std::string& path) const {
    if (IsInAtlas(path)) return 1;
    // The answer can be passed to GetParts as its count, and 0 makes that fail. Just the centre
    // piece is tested here, so GetParts can still fail for a missing left or right piece.
    if (IsInAtlas(path + "_center")) return 3;
    return 0;
}

bool CKyveAtlasManager::GetParts(const std::string& path, int count, std::vector<std::string>& outNames,
                                 std::vector<SAtlasRect>& outRects, std::int32_t& outWidth,
                                 std::int32_t& outHeight) const {
    if (count == 1) {
        outNames = {path};
    } else if (count == 3) {
        outNames = {path + "_left", path + "_right", path + "_center"};
    } else {
        return false;
    }
    outRects.clear();
    // One missing piece fails the whole request, so the outputs are meaningful only when the
    // result is true. For a single part, the size set here is the final one.
    for (const std::string& name : outNames) {
        const atlas_data* data = Find(name);
        if (!data) return false;
        outRects.push_back({0.0f, 0.0f, static_cast<float>(data->width), static_cast<float>(data->height)});
        outWidth = data->width;
        outHeight = data->height;
    }
    if (count == 1) return true;

    const SAtlasRect& left = outRects[0];
    const SAtlasRect& right = outRects[1];
    const SAtlasRect& centre = outRects[2];
    // The three references point into outRects, so the widths are taken before the rectangles are
    // overwritten below.
    const std::int32_t l = RoundedSpan(left.right, left.left);
    const std::int32_t r = RoundedSpan(right.right, right.left);
    const std::int32_t c = RoundedSpan(centre.right, centre.left);
    // Each side piece gives 2 pixels to its overlap. A narrower left piece would put the centre at
    // a negative x, and a narrower right piece would end before the centre does.
    if (l < 2 || r < 2) return false;
    outHeight = RoundedSpan(centre.bottom, centre.top);
    // Widths of 10, 20 and 8 give 34 in total: left 0 to 10, centre 8 to 28, right 26 to 34. The
    // centre piece sets the common height.
    outWidth = l + c + r - 4;
    const float height = static_cast<float>(outHeight);
    outRects[0] = {0.0f, 0.0f, static_cast<float>(l), height};
    outRects[2] = {static_cast<float>(l - 2), 0.0f, static_cast<float>(l - 2 + c), height};
    outRects[1] = {static_cast<float>(l + c - 4), 0.0f, static_cast<float>(l + c - 4 + r), height};
    return true;
}

bool CKyveAtlasManager::ReadBinaryAtlas(const std::string& path) {
    const std::shared_ptr<IStreamReader> stream = files_.OpenForRead(path, true);
    return stream && ReadBinaryStream(*stream);
}

// Every loop below reads a whole chunk header per turn or stops, so counts from a
// damaged file cannot run past its end.
bool CKyveAtlasManager::ReadBinaryStream(IStreamReader& stream) {
    ChunkHeader file;
    // Only a bad file header answers false. From here on a short or damaged file answers true, so
    // ReloadAtlases keeps what was read and does not go on to the XML file.
    if (!ReadChunkHeader(stream, file) || file.kind != kFileChunk || file.version != 1) return false;
    std::uint32_t packCount = 0;
    if (stream.ReadU32(packCount) != 4) return true;

    for (std::uint32_t pack = 0; pack < packCount; ++pack) {
        ChunkHeader packHeader;
        if (!ReadChunkHeader(stream, packHeader)) return true;
        if (packHeader.kind != kPackChunk || packHeader.version != 1) {
            // A chunk of another kind or version is passed over by its size and still uses up one
            // turn of the count. Chunks that are understood are read field by field, without using
            // their size.
            if (!SkipChunk(stream, packHeader)) return true;
            continue;
        }
        std::uint32_t atlasCount = 0;
        if (stream.ReadU32(atlasCount) != 4) return true;
        for (std::uint32_t atlas = 0; atlas < atlasCount; ++atlas) {
            ChunkHeader atlasHeader;
            if (!ReadChunkHeader(stream, atlasHeader)) return true;
            if (atlasHeader.kind != kAtlasChunk || atlasHeader.version != 1) {
                if (!SkipChunk(stream, atlasHeader)) return true;
                continue;
            }
            std::string atlasName;
            float atlasWidth = 0.0f;
            float atlasHeight = 0.0f;
            std::uint32_t entryCount = 0;
            stream.ReadString(atlasName);
            if (stream.Read32(atlasWidth) != 4 || stream.Read32(atlasHeight) != 4 ||
                stream.ReadU32(entryCount) != 4) {
                return true;
            }
            const bool usable = IsUsableSize(atlasWidth, atlasHeight);
            for (std::uint32_t entry = 0; entry < entryCount; ++entry) {
                ChunkHeader entryHeader;
                if (!ReadChunkHeader(stream, entryHeader)) return true;
                if (entryHeader.kind != kEntryChunk || (entryHeader.version != 1 && entryHeader.version != 2)) {
                    if (!SkipChunk(stream, entryHeader)) return true;
                    continue;
                }
                std::string texturePath;
                float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
                std::uint8_t rotated = 0;
                stream.ReadString(texturePath);
                if (stream.Read32(left) != 4 || stream.Read32(right) != 4 || stream.Read32(top) != 4 ||
                    stream.Read32(bottom) != 4 || stream.ReadU8(rotated) != 1) {
                    return true;
                }
                std::uint32_t sourceWidth = 0;
                std::uint32_t sourceHeight = 0;
                if (entryHeader.version == 2 &&
                    (stream.ReadU32(sourceWidth) != 4 || stream.ReadU32(sourceHeight) != 4)) {
                    return true;
                }
                // The test waits until the fields have been read, so that the stream stands at the
                // next entry's header.
                if (!usable) continue;
                auto data = MakeEntry(atlasName, atlasWidth, atlasHeight, left, right, top, bottom, rotated != 0);
                if (entryHeader.version == 2) {
                    data->sourceWidth = static_cast<std::int32_t>(sourceWidth);
                    data->sourceHeight = static_cast<std::int32_t>(sourceHeight);
                } else {
                    // Version 1 stores no source size, so the rounded spans between the edges in
                    // the atlas stand in for it.
                    data->sourceWidth = data->rotated ? data->height : data->width;
                    data->sourceHeight = data->rotated ? data->width : data->height;
                }
                textures_[texturePath] = std::move(data);
            }
        }
    }
    return true;
}

bool CKyveAtlasManager::ReadXmlAtlas(const std::string& path) {
    const std::shared_ptr<IStreamReader> stream = files_.OpenForRead(path, false);
    if (!stream) return false;
    SXMLSaxReader reader;
    if (!reader.Begin(ParseXML(stream.get()))) return false;
    // A parsed document without this element counts as read and adds nothing, so the caller sees
    // true.
    if (!reader.Find(SXMLSaxEvent::ElementStart, "AtlasData", true)) return true;

    using Event = SXMLSaxEvent;
    auto isEvent = [&reader](int kind, const char* name) {
        // The name is tested for null first, because a string_view cannot be built from a null
        // pointer.
        return reader.event.kind == kind && reader.event.name && std::string_view(reader.event.name) == name;
    };

    // One "Texture"; false when it is not followed directly by its own end.
    auto readTexture = [&](const std::string& atlasName) {
        // This refers to the reader's current event, so the attributes are all taken before Next
        // moves the reader on.
        const Event& event = reader.event;
        std::string texturePath = XmlAttribute(event, "filename");
        ToLowerAscii(texturePath);
        const float atlasWidth = StringToFloat(XmlAttribute(event, "atlas_width"));
        const float atlasHeight = StringToFloat(XmlAttribute(event, "atlas_height"));
        const float left = StringToFloat(XmlAttribute(event, "left"));
        const float right = StringToFloat(XmlAttribute(event, "right"));
        const float top = StringToFloat(XmlAttribute(event, "top"));
        const float bottom = StringToFloat(XmlAttribute(event, "bottom"));
        const bool flipped = StringToBool(XmlAttribute(event, "flipped"));
        const std::int32_t sourceWidth = StringToInt(XmlAttribute(event, "uni_width"));
        const std::int32_t sourceHeight = StringToInt(XmlAttribute(event, "uni_height"));
        // The entry is stored after this test, so a Texture with something between its start and
        // end adds nothing and stops the reading.
        if (!reader.Next() || !isEvent(Event::ElementEnd, "Texture")) return false;
        if (IsUsableSize(atlasWidth, atlasHeight)) {
            auto data = MakeEntry(atlasName, atlasWidth, atlasHeight, left, right, top, bottom, flipped);
            data->sourceWidth = sourceWidth;
            data->sourceHeight = sourceHeight;
            textures_[texturePath] = std::move(data);
        }
        reader.Next();
        return true;
    };

    // Expects the reader just past the AtlasTexture start. True leaves it past the matching end;
    // false means that the document ended first or an element could not be read, and it is passed
    // up until the outer loop stops.
    auto readAtlasTexture = [&](const std::string& atlasName) {
        while (!reader.ended) {
            if (isEvent(Event::ElementEnd, "AtlasTexture")) {
                reader.Next();
                return true;
            }
            if (isEvent(Event::ElementStart, "Texture")) {
                if (!readTexture(atlasName)) return false;
            } else if (!reader.SkipElement()) {
                return false;
            }
        }
        return false;
    };

    auto readPack = [&]() {
        while (!reader.ended) {
            if (isEvent(Event::ElementEnd, "AtlasPack")) {
                reader.Next();
                return true;
            }
            if (isEvent(Event::ElementStart, "AtlasTexture")) {
                std::string atlasName = XmlAttribute(reader.event, "filename");
                ToLowerAscii(atlasName);
                reader.Next();
                if (!readAtlasTexture(atlasName)) return false;
            } else {
                // Moves on by one event instead of skipping a whole element, so an AtlasTexture
                // inside some other element of the pack is still found.
                reader.Next();
            }
        }
        return false;
    };

    while (!reader.ended && !isEvent(Event::ElementEnd, "AtlasData")) {
        if (isEvent(Event::ElementStart, "AtlasPack")) {
            reader.Next();
            // A failed pack ends the reading but not the result: the function still returns true,
            // and the textures stored so far stay.
            if (!readPack()) break;
        } else if (!reader.SkipElement()) {
            break;
        }
    }
    return true;
}

} // namespace Velto
