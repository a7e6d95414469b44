#pragma once
// Gears and story: clicking an active gear turns it, the turn spreads through the active gears
// connected to it, and each turned gear rolls its picture drum (story part) on by one of its
// four pictures. Gear buttons make every gear active and flip their own one. Every drum on its
// correct picture finishes the minigame.
#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "widgets/button.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;
class CStoryPartGAS;

class CGearGAS : public CPanel {
public:
    static constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

    CGearGAS();
    ~CGearGAS() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Turns this gear and, through the active ones, every gear connected to it, each once.
    void Turn();
    bool IsTurning() const { return remainingTurn_ > 0.0f; }
    bool IsActiveGear() const { return activeState_; }
    void SetActiveGear(bool on);
    float GetRemainingTurn() const { return remainingTurn_; }

private:
    void TurnOnce(std::uint64_t turn);
    void ShowStateTexture();

    std::string activeTexture_;
    std::string activeOverTexture_;
    std::string inactiveTexture_;
    std::int32_t cursor_ = 0;
    float rotationAngle_ = 120.0f;
    std::vector<reference_ptr<CGearGAS>> connectedGears_;
    reference_ptr<CStoryPartGAS> storyPart_;
    bool activeState_ = true;
    float remainingTurn_ = 0.0f;
    // The number of the last turn that reached this gear.
    std::uint64_t visitedTurn_ = 0;
    // What the references answered at the last turn, good while the link epoch stays there.
    std::vector<CLiveReference<CGearGAS>> liveConnected_;
    CLiveReference<CStoryPartGAS> liveStoryPart_;
    std::uint64_t liveEpoch_ = 0;
};

class CGearButtonGAS : public CButton {
public:
    CGearButtonGAS();
    ~CGearButtonGAS() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void MouseClick(std::int32_t button, const vec2& position) override;

private:
    reference_ptr<CGearGAS> connectedGear_;
};

// Where the two images of a drum stand at a moment of its roll: the upper shows the bottom t of
// the current picture at the origin, the lower the top 1 - t of the next one below it.
struct SStoryRollGeometry {
    vec2 upperSize;
    std::array<vec2, 4> upperCoords;  // top-left, top-right, bottom-left, bottom-right
    vec2 lowerOffset;
    vec2 lowerSize;
    std::array<vec2, 4> lowerCoords;
};

class CStoryPartGAS : public CWidget {
public:
    static constexpr std::int32_t kPictures = 4;

    CStoryPartGAS();
    ~CStoryPartGAS() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    static SStoryRollGeometry RollGeometry(float width, float height, float t);

    std::int32_t GetPicture() const { return startTexture_; }
    std::int32_t GetCorrectPicture() const { return correctTexture_; }
    bool IsCorrect() const { return startTexture_ == correctTexture_; }
    bool IsRolling() const { return rollTime_ > 0.0f; }
    float GetRollTime() const { return rollTime_; }
    // A roll starts only on an idle drum.
    void StartRoll();
    void ShowCorrectPicture();

private:
    const std::string& TextureOf(std::int32_t picture) const;
    void SetPartImage(std::shared_ptr<IGfxImage2D>& image, const std::string& texture);
    void ShowPicture(std::int32_t picture);

    std::uint32_t alphaBlendMode_ = 0;
    color imageColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t startTexture_ = 0;
    std::int32_t correctTexture_ = 0;
    std::array<std::string, kPictures> textures_;
    std::shared_ptr<IGfxImage2D> upper_;
    std::shared_ptr<IGfxImage2D> lower_;
    float rollTime_ = 0.0f;
};

class CGearsAndStoryMinigame : public CBaseMinigame {
public:
    CGearsAndStoryMinigame();
    ~CGearsAndStoryMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void InitMinigame() override;
    void Update(float seconds) override;
    void Solve() override;
    void Destroy() override;

    std::size_t GetStoryPartCount() const { return parts_.size(); }

private:
    std::vector<std::weak_ptr<CStoryPartGAS>> parts_;
};

} // namespace Velto
