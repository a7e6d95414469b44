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
    void Update(float seconds) override { log.push_back("Update " + std::to_string(seconds)); }
    bool Play(bool loop) override {
        if (playing)
            return false;
        playing = true;
        looping = loop;
        return true;
    }
    bool Stop() override { return !(playing = false); }
    bool Pause() override { return paused = true; }
    bool Resume() override { return !(paused = false); }
    bool SetLooping(bool loop) override { return (looping = loop), true; }
    bool SetCurrentFrame(std::uint32_t frame) override { return (currentFrame = frame), true; }
    float GetFrameTime(std::uint32_t frame) override { return static_cast<float>(frame) * 0.01f; }
    std::uint32_t GetFrameAtTime(float seconds) override { return static_cast<std::uint32_t>(seconds * 100.0f); }
    void SetTextureRect(const rect& area) override { rects.push_back(area); }
    void SetColor(const color& value) override { colors.push_back(value); }
    bool Prepare(const std::shared_ptr<IRenderer>&) override { return log.push_back("Prepare"), true; }
    bool Draw(const std::shared_ptr<IRenderer>&) override { return log.push_back("Draw"), true; }
    void ReleaseDeviceData() override { log.push_back("ReleaseDeviceData"); }
    void RestoreDeviceData() override { log.push_back("RestoreDeviceData"); }
    bool SetTimeSource(const std::shared_ptr<IPlaybackClock>&) override { return true; }

    std::vector<std::string> log;
    std::vector<rect> rects;
    std::vector<color> colors;

protected:
    void OnOpen() override { log.push_back("Open"); }
    void OnClose() override { log.push_back("Close"); }
};

class RecordingElementFactory {
public:
    RecordingElementFactory() {
        SetAnimatedElementFactory([this](const std::string& name) -> std::shared_ptr<CGfxAnimatedElement> {
            if (name.find(".webm") == std::string::npos)
                return nullptr;
            auto element = std::make_shared<RecordingAnimatedElement>();
            element->frameWidth = 320;
            element->frameHeight = 240;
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
