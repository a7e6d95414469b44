/*
 * Reads an animated image description from XML into a list of frames and a list of distinct source
 * names that the frames index. ParseAnimatedImage resets both lists, reads the root's settings
 * first because frame sizes are scaled by them, then reads one frame from each child, and sets the
 * durations last. The getters show the result of the latest call, so they should be used after it
 * has returned true.
 */
#include "io/kyve_image_parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/string_utils.h"
#include "core/value_text.h"
#include "io/data_file_source.h"
#include "io/stream_reader.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"

namespace Velto {
namespace {

constexpr float kDefaultFps = 1.0f;

// An absent, empty or unparsable attribute keeps the default.
float FloatAttribute(const IXMLNode& node, const char* name, float fallback) {
    const char* text = node.GetAttribute(name);
    float value = fallback;
    // The fallback is returned by name on failure, so whatever the parse left in value is not
    // used.
    if (!text || !*text || !TryParseFloat(text, std::strlen(text), value)) return fallback;
    return value;
}

bool BoolAttribute(const IXMLNode& node, const char* name, bool fallback) {
    const char* text = node.GetAttribute(name);
    bool value = fallback;
    if (!text || !*text || !TryParseBool(text, std::strlen(text), value)) return fallback;
    return value;
}

std::int32_t IntAttribute(const IXMLNode& node, const char* name, std::int32_t fallback) {
    const char* text = node.GetAttribute(name);
    std::int32_t value = fallback;
    if (!text || !*text || !TryParseInt(text, std::strlen(text), value)) return fallback;
    return value;
}

} // namespace

CKyveImageParser::CKyveImageParser(IDataFileSource& files) : files_(files) {}

bool CKyveImageParser::ParseAnimatedImage(const std::string& path) {
    sources_.clear();
    frames_.clear();
    blendFrames_ = false;
    randomStart_ = false;

    const std::shared_ptr<IStreamReader> stream = files_.OpenForRead(path, false);
    if (!stream) return false;
    const std::shared_ptr<IXMLNode> root = LoadXML(stream.get());
    if (!root || !StrEqualNoCase(root->GetName(), "animatedimage") || root->GetChildCount() < 1) return false;

    fps_ = FloatAttribute(*root, "fps", kDefaultFps);
    blendFrames_ = BoolAttribute(*root, "blendframes", false);
    randomStart_ = BoolAttribute(*root, "randomstart", false);
    width_ = IntAttribute(*root, "width", 0);
    height_ = IntAttribute(*root, "height", 0);

    const int childCount = root->GetChildCount();
    for (int index = 0; index < childCount; ++index) {
        const std::shared_ptr<IXMLNode> child = root->GetChild(index);
        const char* source = child ? child->GetAttribute("source") : nullptr;
        // One child without a source fails the whole file. Frames read before it are still in the
        // list, with no duration set yet.
        if (!source || !*source) return false;

        SImageFrame frame;
        const auto known = std::find(sources_.begin(), sources_.end(), source);
        // For a new name the index is the current count, so it is taken before the name is added,
        // which can also invalidate the iterator. Sources "a", "b", "a" give 0, 1, 0.
        frame.source = static_cast<int>(known - sources_.begin());
        if (known == sources_.end()) sources_.emplace_back(source);

        frame.top = FloatAttribute(*child, "top", 0.0f);
        frame.bottom = FloatAttribute(*child, "bottom", 1.0f);
        frame.left = FloatAttribute(*child, "left", 0.0f);
        frame.right = FloatAttribute(*child, "right", 1.0f);
        frame.dx = FloatAttribute(*child, "dx", 0.0f);
        frame.dy = FloatAttribute(*child, "dy", 0.0f);
        frame.width = FloatAttribute(*child, "width", static_cast<float>(width_));
        frame.height = FloatAttribute(*child, "height", static_cast<float>(height_));
        // With an animation width of 200, a frame width of 50 and a dx of 20 become 0.25 and 0.1.
        // With no width there is nothing to divide by, so the frame fills the animation without an
        // offset; the height below follows the same rule.
        if (width_ != 0) {
            frame.width /= static_cast<float>(width_);
            frame.dx /= static_cast<float>(width_);
        } else {
            frame.dx = 0.0f;
            frame.width = 1.0f;
        }
        if (height_ != 0) {
            frame.height /= static_cast<float>(height_);
            frame.dy /= static_cast<float>(height_);
        } else {
            frame.dy = 0.0f;
            frame.height = 1.0f;
        }
        frames_.push_back(frame);
    }

    // A rate of 0 or below (or no number) would give endless or negative frames.
    if (!(fps_ > 0.0f) || !std::isfinite(fps_)) fps_ = kDefaultFps;
    // A rate of 25 gives 0.04 seconds, the same for every frame.
    const float duration = 1.0f / fps_;
    for (SImageFrame& frame : frames_) frame.duration = duration;
    return true;
}

} // namespace Velto
