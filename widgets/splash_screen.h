#pragma once
// CSplashScreen: the start-up splash. It plays the logos listed under "splashscreen" in the
// game description one after another, each faded in on a coloured background, held and
// faded out, a click skipping a skippable one, then fires "OnEnd". It makes its two panels
// itself, "background" and "logo", when it is entered.
#include "core/math_types.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPanel;

struct SplashEntry {
    float in = 0.5f;
    float out = 0.5f;
    float hold = 1.0f;
    color background{0.0f, 0.0f, 0.0f, 1.0f};
    bool skippable = true;
    std::string scaling;
    std::string image;
};

class CSplashScreen : public CWidget {
public:
    // The index on entering: the first entry shows on the third update.
    static constexpr std::int32_t kFramesBeforeFirstEntry = -3;

    CSplashScreen();
    ~CSplashScreen() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Rebuilt from the game description's "splashscreen" array.
    void LoadEntries();
    void ShowCurrentEntry();
    void OnSplashFadeInFinished();
    void StartFadeOut();
    void OnSplashFadeOutFinished();
    void SkipEntry();
    void FireEnd();

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLoaded() override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    const std::vector<SplashEntry>& GetEntries() const { return entries_; }
    std::int32_t GetCurrentIndex() const { return currentIndex_; }
    bool IsHolding() const { return holding_; }
    float GetRemainingHold() const { return remainingHold_; }
    std::shared_ptr<CPanel> GetBackgroundPanel() const { return backgroundPanel_.lock(); }
    std::shared_ptr<CPanel> GetLogoPanel() const { return logoPanel_.lock(); }
    void SetBackgroundTexture(const std::string& name) { backgroundTexture_ = name; }

private:
    bool IsCurrentInList() const {
        return currentIndex_ >= 0 && static_cast<std::size_t>(currentIndex_) < entries_.size();
    }
    std::shared_ptr<CPanel> MakePanel(const std::string& name);

    std::vector<SplashEntry> entries_;
    std::int32_t currentIndex_ = 0;
    bool holding_ = false;
    float remainingHold_ = 0.0f;
    std::string backgroundTexture_;
    std::weak_ptr<CPanel> backgroundPanel_;
    std::weak_ptr<CPanel> logoPanel_;
};

} // namespace Velto
