#pragma once
// The rotating icons: icons resting on stop points, and buttons that each move the icons of
// their four stop points one place on around them. Icons glide to their new place in a
// second, showing their "bad" picture on the way and on a wrong place, their "good" one on
// their own place. The puzzle is solved when every stop point holds its correct icon. The
// minigame finds its stop points, icons and buttons in its whole hierarchy, so a hierarchy
// holds one such puzzle.
#include "minigames/framework/base_minigame.h"
#include "minigames/path_points/pathpoint.h"
#include "widgets/button.h"
#include "widgets/panel.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CRotatingIcon;
class CRotatingIconsMinigame;

class CRotationStopPoint : public CPathpoint {
public:
    static constexpr float kGlideSeconds = 1.0f;

    CRotationStopPoint();
    ~CRotationStopPoint() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    std::shared_ptr<CRotatingIcon> GetRotatingIcon() const;
    // Both references name one object, or neither resolves.
    bool IsCorrect() const;
    // An empty icon empties the point: the icon it held has moved on, and two points must
    // never name one icon.
    void ReceiveIcon(const std::shared_ptr<CRotatingIcon>& icon);
    void PlaceCorrectIcon();
    void RestoreStartIcon();
    void KeepStartIcon() { startIcon_ = rotatingIcon_; }
    std::shared_ptr<CRotatingIcon> GetStartIcon() const;
    std::shared_ptr<CRotatingIcon> GetCorrectIcon() const;

private:
    // Puts the current icon on the point at once, with its flags.
    void SettleIcon();

    reference_ptr<CRotatingIcon> rotatingIcon_;
    reference_ptr<CRotatingIcon> correctIcon_;
    reference_ptr<CRotatingIcon> startIcon_;
};

class CRotatingIcon : public CPanel {
public:
    CRotatingIcon();
    ~CRotatingIcon() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void SetOnCorrectPlace(bool on) { onCorrectPlace_ = on; }
    bool IsOnCorrectPlace() const { return onCorrectPlace_; }
    void RequestRefresh() { refreshPending_ = true; }
    bool IsRefreshPending() const { return refreshPending_; }
    const std::string& GetGoodTexture() const { return goodTexture_; }
    const std::string& GetBadTexture() const { return badTexture_; }

private:
    std::string goodTexture_;
    std::string badTexture_;
    bool refreshPending_ = false;
    bool onCorrectPlace_ = false;
};

class CRotateButton : public CButton {
public:
    static constexpr std::size_t kStopPoints = 4;

    CRotateButton();
    ~CRotateButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Every click rotates, whatever the mouse button; the button's own click events and
    // sound stay silent.
    void MouseClick(std::int32_t button, const vec2& position) override;

    void SetMinigame(const std::shared_ptr<CRotatingIconsMinigame>& minigame) { minigame_ = minigame; }
    std::shared_ptr<CRotatingIconsMinigame> GetMinigame() const { return minigame_.lock(); }

private:
    std::array<reference_ptr<CRotationStopPoint>, kStopPoints> stopPoints_;
    std::weak_ptr<CRotatingIconsMinigame> minigame_;
};

class CRotatingIconsMinigame : public CBaseMinigame {
public:
    CRotatingIconsMinigame();
    ~CRotatingIconsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Destroy() override;
    void Finish() override;
    void InitMinigame() override;
    void Solve() override;
    void Reset() override;

    bool IsAnyIconMoving() const;
    const std::string& GetRotateSound() const { return rotateSound_; }
    std::vector<std::shared_ptr<CRotationStopPoint>> GetStopPoints() const;
    std::vector<std::shared_ptr<CRotatingIcon>> GetIcons() const;

private:
    void FinishIconFlights();

    std::string rotateSound_;
    std::vector<std::weak_ptr<CRotationStopPoint>> stopPoints_;
    std::vector<std::weak_ptr<CRotatingIcon>> icons_;
    std::vector<std::weak_ptr<CRotateButton>> buttons_;
};

} // namespace Velto
