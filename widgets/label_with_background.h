#pragma once
// CLabelWithBackground: a label that draws one picture behind its block of text, or one
// behind each line, with a margin on every side and its own alpha multiplier.
#include "widgets/label.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;

class CLabelWithBackground : public CLabel {
public:
    static constexpr std::uint32_t kAdjustBackgroundToText = 0x100000;
    static constexpr std::uint32_t kBackgroundPerLine = 0x200000;

    CLabelWithBackground();
    ~CLabelWithBackground() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::string& GetBackgroundTexture() const { return backgroundTexture_; }
    // Nothing for the same name; otherwise stored and notified, which rebuilds the backgrounds.
    void SetBackgroundTexture(const std::string& name);
    // Brings the pictures in line with the settings, sizes and places them.
    void UpdateBackground();
    // Surplus pictures go from the end; new ones are drawn before the lines.
    bool EnsureBackgroundObjects(std::size_t count);
    const std::vector<std::shared_ptr<IGfxImage2D>>& GetBackgroundObjects() const { return backgrounds_; }

    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxObjects() override;
    // The pictures take the first draw numbers, then the lines.
    void UpdateGfxLayer(bool changed) override;
    void OnLinesAligned() override;

private:
    color BackgroundColor() const;
    void RemoveBackgrounds();

    std::string backgroundTexture_;
    vec2 backgroundOffset_{30.0f, 10.0f};
    float backgroundAlphaMultiplier_ = 0.6f;
    std::vector<std::shared_ptr<IGfxImage2D>> backgrounds_;
};

} // namespace Velto
