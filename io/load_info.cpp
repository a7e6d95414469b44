/*
 * Fills one set of load settings, such as packages, text files, fonts and zoom factors, from a
 * binary stream, an XML tree or the build settings. Each route looks for the entry of the current
 * device and falls back to a last entry when none matches. The binary and XML routes ask the
 * deviceName_ callback for the name and give up without one, while the build settings route is
 * handed it. Those two fill the members as they go, so a false result can leave some of them
 * already changed.
 */
#include "io/load_info.h"

#include <algorithm>
#include <cstring>

#include "core/load_info_names.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/build_settings_source.h"
#include "io/stream_reader.h"
#include "io/xml_node.h"

namespace Velto {

namespace {

constexpr std::uint32_t kZoomBytes = kSceneTypeCount * 4;

// Device lists are cut at commas, "packs" at commas and blanks; every piece is trimmed.
std::vector<std::string> SplitTrimmed(const char* text, const char* separators) {
    std::vector<std::string> pieces;
    SplitString(text, pieces, separators, true);
    return pieces;
}

// Reads the binary form with every length checked against the bytes left, so
// a damaged count stops the reading instead of allocating or looping on it.
class BinaryInput {
public:
    explicit BinaryInput(IStreamReader& stream) : stream_(stream) {}

    std::uint32_t Remaining() {
        const std::uint32_t size = stream_.GetSize();
        const std::uint32_t position = stream_.Tell();
        // A position past the end counts as nothing left, instead of wrapping to a huge number.
        return size > position ? size - position : 0;
    }

    bool U32(std::uint32_t& out) { return stream_.ReadU32(out) == 4; }

    bool Flag(bool& out) {
        std::uint8_t byte = 0;
        if (stream_.ReadU8(byte) != 1) return false;
        out = byte != 0;
        return true;
    }

    bool Text(std::string& out) {
        std::uint32_t length = 0;
        // The length is compared with the bytes left before anything is allocated: a length of 3
        // with 2 bytes left fails. The output changes only on success.
        if (!U32(length) || length > Remaining()) return false;
        std::string text(length, '\0');
        if (length && stream_.Read(text.data(), length) != length) return false;
        out = std::move(text);
        return true;
    }

    bool List(std::vector<std::string>& out) {
        std::uint32_t count = 0;
        // Every text takes at least its 4-byte length.
        if (!U32(count) || count > Remaining() / 4) return false;
        // With 10 bytes left, a count of at most 2 gets this far. The list is built aside, so a
        // failure part way leaves the output as it was.
        std::vector<std::string> list(count);
        for (std::string& text : list)
            if (!Text(text)) return false;
        out = std::move(list);
        return true;
    }

    bool Bytes(void* out, std::uint32_t count) { return stream_.Read(out, count) == count; }

    bool Skip(std::uint32_t count) {
        if (count > Remaining()) return false;
        while (count > 0) {
            // SeekRelative takes a signed 32-bit offset, so larger counts go in steps: 3000000000
            // is passed as 2147483647 and then 852516353.
            const std::uint32_t step = std::min<std::uint32_t>(count, 0x7FFFFFFF);
            stream_.SeekRelative(static_cast<std::int32_t>(step));
            count -= step;
        }
        return true;
    }

private:
    IStreamReader& stream_;
};

} // namespace

CLoadInfo::CLoadInfo(DeviceNameSource deviceName) : deviceName_(std::move(deviceName)) {
    std::fill(std::begin(zoomFactors_), std::end(zoomFactors_), 1.0f);
}

float CLoadInfo::GetZoomFactor(int sceneType) const {
    // A scene type outside the table gets the neutral factor 1 instead of reading past the array.
    return sceneType >= 0 && sceneType < kSceneTypeCount ? zoomFactors_[sceneType] : 1.0f;
}

bool CLoadInfo::ReadBinary(IStreamReader& stream) {
    const std::optional<std::string> device = deviceName_ ? deviceName_() : std::nullopt;
    if (!device) return false;
    BinaryInput in(stream);

    std::uint32_t header = 0;
    std::uint32_t languageCount = 0;
    if (!in.U32(header) || !in.U32(languageCount)) return false;
    // The count needs no check of its own, because each turn reads at least 8 bytes, two 4-byte
    // lengths, or returns false. A repeated code keeps its last list.
    for (std::uint32_t i = 0; i < languageCount; ++i) {
        std::string code;
        std::vector<std::string> packs;
        if (!in.Text(code) || !in.List(packs)) return false;
        languages_[code] = std::move(packs);
    }
    std::uint32_t deviceCount = 0;
    if (!in.Flag(hd_) || !in.U32(deviceCount) || deviceCount == 0) return false;

    for (std::uint32_t i = 0; i < deviceCount; ++i) {
        std::string name;
        std::uint32_t blockSize = 0;
        if (!in.Text(name) || !in.U32(blockSize)) return false;
        // The last device is the fallback when none matches.
        if (name != *device && i + 1 < deviceCount) {
            // The block size lets other devices be passed over unread. With devices A, B and C,
            // asking for B skips A, reads B and returns without touching C; an unknown name skips
            // A and B and reads C.
            if (!in.Skip(blockSize)) return false;
            continue;
        }
        std::uint32_t atlasFormat = 0;
        std::uint32_t zoomByteCount = 0;
        if (!in.List(packages_) || !in.List(locPackages_) || !in.List(textFiles_) || !in.Text(fontDescription_) ||
            !in.Text(videoExtension_) || !in.U32(atlasFormat))
            return false;
        atlasFormat_ = static_cast<std::int32_t>(atlasFormat);
        if (!in.U32(zoomByteCount) || zoomByteCount > in.Remaining()) return false;

        // The first 40 bytes overlay the ten little-endian floats; factors not covered keep their values.
        unsigned char bytes[kZoomBytes];
        // The current factors are laid out as bytes first, so a short block replaces just its
        // leading part: 12 bytes change the first three. Shifting the bits makes the layout
        // independent of the machine's byte order.
        for (int factor = 0; factor < kSceneTypeCount; ++factor) {
            std::uint32_t bits;
            std::memcpy(&bits, &zoomFactors_[factor], 4);
            for (int b = 0; b < 4; ++b) bytes[factor * 4 + b] = static_cast<unsigned char>(bits >> (8 * b));
        }
        const std::uint32_t taken = std::min(zoomByteCount, kZoomBytes);
        // Bytes beyond the known factors are skipped, so that the flag after them is read from the
        // right place. A block of 48 bytes has 40 taken and 8 skipped.
        if (!in.Bytes(bytes, taken) || !in.Skip(zoomByteCount - taken)) return false;
        for (int factor = 0; factor < kSceneTypeCount; ++factor) {
            std::uint32_t bits = 0;
            for (int b = 0; b < 4; ++b) bits |= static_cast<std::uint32_t>(bytes[factor * 4 + b]) << (8 * b);
            std::memcpy(&zoomFactors_[factor], &bits, 4);
        }
        return in.Flag(clamp43v_);
    }
    return false;
}

bool CLoadInfo::ReadXml(const IXMLNode& root) {
    std::fill(std::begin(zoomFactors_), std::end(zoomFactors_), 1.0f);
    hd_ = root.HasAttribute("hd") && CStrToBool(root.GetAttribute("hd"));
    const std::optional<std::string> device = deviceName_ ? deviceName_() : std::nullopt;
    if (!device) return false;

    bool sawLanguages = false;
    std::shared_ptr<IXMLNode> match;
    std::shared_ptr<IXMLNode> fallback;
    // The children are all scanned before a device is chosen, so languages may stand after the
    // devices. Among several matching devices the last one wins, and the fallback is the last one
    // that does not match.
    for (int i = 0; i < root.GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> child = root.GetChild(i);
        if (child->NameIs("languages")) {
            sawLanguages = true;
            for (int j = 0; j < child->GetChildCount(); ++j) {
                std::shared_ptr<IXMLNode> lang = child->GetChild(j);
                if (lang->NameIs("lang")) languages_[lang->GetAttribute("name")] = SplitTrimmed(lang->GetAttribute("packs"), ", ");
            }
        } else if (child->NameIs("device")) {
            (*device == child->GetAttribute("name") ? match : fallback) = child;
        }
    }
    const std::shared_ptr<IXMLNode> chosen = match ? match : fallback;
    if (!chosen) return false;

    packages_ = SplitTrimmed(chosen->GetAttribute("packages"), ",");
    locPackages_ = SplitTrimmed(chosen->GetAttribute("loc_packages"), ",");
    atlases_ = SplitTrimmed(chosen->GetAttribute("atlases"), ",");
    textFiles_ = SplitTrimmed(chosen->GetAttribute("texts"), ",");
    fontDescription_ = chosen->GetAttribute("fontdesc");
    videoExtension_ = chosen->GetAttribute("video_ext");
    atlasFormat_ = AtlasFormatFromName(chosen->GetAttribute("atlas_fmt"));
    clamp43v_ = chosen->HasAttribute("clamp43v") && CStrToBool(chosen->GetAttribute("clamp43v"));
    // A scene without a zoom child keeps the factor 1 set at the start.
    for (int i = 0; i < chosen->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> zoom = chosen->GetChild(i);
        if (zoom->NameIs("zoom"))
            zoomFactors_[SceneTypeFromName(zoom->GetAttribute("scene"))] = CStrToFloat(zoom->GetAttribute("factor"));
    }
    // A missing languages element makes the result false even though the device's settings have
    // been filled in by now.
    return sawLanguages;
}

bool CLoadInfo::FillFromBuildSettings(const IBuildSettingsSource* settings, const std::string& deviceName,
                                      const std::string& language) {
    if (!settings || settings->GetDeviceCount() <= 0) return false;
    // Empty arguments stand for "windows" and "en", which makes the localized package "Game_en".
    const std::string device = deviceName.empty() ? "windows" : deviceName;
    const std::string code = language.empty() ? "en" : language;

    const IBuildDeviceEntry* entry = nullptr;
    // The loop ends at the first entry that lists the device among its platform names; null
    // entries are passed over. The fallback below can be null too, hence the second test.
    for (int i = 0; i < settings->GetDeviceCount() && !entry; ++i) {
        const IBuildDeviceEntry* candidate = settings->GetDevice(i);
        if (!candidate) continue;
        const auto& names = candidate->GetPlatformNames();
        if (std::find(names.begin(), names.end(), device) != names.end()) entry = candidate;
    }
    if (!entry) entry = settings->GetDevice(settings->GetDeviceCount() - 1);
    if (!entry) return false;

    // Indexing creates the language if it is new, so it ends up known with an empty list of packs.
    languages_[code].clear();
    packages_.push_back("Game");
    locPackages_.push_back("Game_" + code);
    textFiles_ = entry->GetTextFiles();
    multivalueGroups_ =
        entry->UsesCustomMultivalueGroups() ? entry->GetMultivalueGroups() : settings->GetDefaultMultivalueGroups();
    fontDescription_ = entry->GetFontsDefinitionsFile();
    videoExtension_ = VideoExtensionOfFormat(entry->GetMovieFormat());
    for (int i = 0; i < kSceneTypeCount; ++i) zoomFactors_[i] = entry->GetZoomFactor(i);
    atlasFormat_ = kUnknownAtlasFormat;
    fontSizeFactor_ = entry->GetDefaultGenSizeFactor();
    hd_ = entry->IsHighDefinition();
    return true;
}

} // namespace Velto
