/*
 * Every request succeeds, so a drawable runs through its whole course while the strings,
 * rectangles and colours pile up in order for the test to compare. The factory hooks itself in for
 * its own lifetime and shares ownership of each element it makes, so a log can still be read after
 * the drawable has let go.
 */
#pragma once
// An animated element that records what the drawables ask of it, and a scoped
// factory that makes one for every ".webm" name.
#include <memory>
#include <string>
#include <vector>

#include "gfx/animated_element.h"

namespace Velto::Test {

class RecordingAnimatedElement final : public CGfxAnimatedElement {
public:
    bool Open(const std::string& name) override { return log.push_back("Open " + name), true; }
    // std::to_string writes six decimals, so half a second is logged as "Advance 0.500000".
    bool Advance(float seconds) override { return log.push_back("Advance " + std::to_string(seconds)), true; }
    // A fixed hundred frames a second: frame 250 is 2.5 seconds, and the reverse below drops the
    // fraction, so 1.239 seconds is frame 123.
    float PositionToSeconds(std::uint32_t frame) override { return static_cast<float>(frame) * 0.01f; }
    std::uint32_t SecondsToPosition(float seconds) override { return static_cast<std::uint32_t>(seconds * 100.0f); }
    bool OnRectChanged(const rect& area) override { return rects.push_back(area), true; }
    bool OnColorChanged(const color& value) override { return colors.push_back(value), true; }
    bool Prepare(std::shared_ptr<IRenderer>) override { return log.push_back("Prepare"), true; }
    bool Draw(std::shared_ptr<IRenderer>) override { return log.push_back("Draw"), true; }
    void ReleaseTexture() override { log.push_back("ReleaseTexture"); }
    void RestoreTexture() override { log.push_back("RestoreTexture"); }
    bool SetSyncTimer(std::shared_ptr<IAVSyncTimer>) override { return true; }
    bool CreateResources() override { return log.push_back("CreateResources"), true; }
    bool ReleaseResources() override { return log.push_back("ReleaseResources"), true; }

    std::vector<std::string> log;
    std::vector<rect> rects;
    std::vector<color> colors;
};

class RecordingElementFactory {
public:
    RecordingElementFactory() {
        // The hook holds this object's address, so the object cannot be copied and has to unhook
        // itself when destroyed.
        SetAnimatedElementFactory([this](const std::string& name) -> std::shared_ptr<CGfxAnimatedElement> {
            if (name.find(".webm") == std::string::npos)
                return nullptr;
            auto element = std::make_shared<RecordingAnimatedElement>();
            element->width = 320;
            element->height = 240;
            made.push_back(element);
            return element;
        });
    }
    ~RecordingElementFactory() { SetAnimatedElementFactory(nullptr); }
    RecordingElementFactory(const RecordingElementFactory&) = delete;
    RecordingElementFactory& operator=(const RecordingElementFactory&) = delete;

    std::vector<std::shared_ptr<RecordingAnimatedElement>> made;
};

} // namespace Velto::Test
