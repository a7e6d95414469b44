#pragma once
// CRotatingField: one field of a rotating-fields board. It shows one picture of its looped
// list; told to turn ("StartRotation"), the picture rolls up out of the field while the next
// one rolls in from below, like a drum turning by one face, and its lock button stays locked
// meanwhile. The index shown is saved as "Start texture number".
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CLockButton;
class CRotatingFieldsMinigame;
class IGfxImage2D;

class CRotatingField : public CWidget {
public:
    // Rotations per second when the multiplier is not above 0.
    static constexpr float kSlowestSpeed = 0.01f;
    // A progress below this is a finished turn.
    static constexpr float kProgressCrumb = 1e-5f;

    CRotatingField();
    ~CRotatingField() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxObjects() override;
    void Destroy() override;

    // Only while the minigame is interactive and the field at rest.
    void StartRotation();
    // At rest on the correct picture; the lock button is left as it is.
    void SetSolvedState();
    // The nearest ancestor minigame; looked up again while there is none.
    std::shared_ptr<CRotatingFieldsMinigame> GetMinigame();
    std::shared_ptr<CLockButton> GetLockButton() const { return buttonToLock_.Lock(); }

    bool IsRotating() const { return progress_ > 0.0f; }
    float GetProgress() const { return progress_; }
    std::uint32_t GetTextureNumber() const { return textureNumber_; }
    std::uint32_t GetCorrectTextureNumber() const { return correctTextureNumber_; }
    const std::vector<std::string>& GetTextures() const { return textures_; }
    const std::shared_ptr<IGfxImage2D>& GetCurrentImage() const { return currentImage_; }
    const std::shared_ptr<IGfxImage2D>& GetNextImage() const { return nextImage_; }
    void SetTextures(std::vector<std::string> textures) { textures_ = std::move(textures); }
    void SetTextureNumber(std::uint32_t index) { textureNumber_ = index; }
    void SetCorrectTextureNumber(std::uint32_t index) { correctTextureNumber_ = index; }
    void SetButtonToLock(const std::shared_ptr<CLockButton>& button);

private:
    // An empty name removes the image.
    void ShowTexture(std::shared_ptr<IGfxImage2D>& image, const std::string& name);
    void ShowCurrentPicture();
    color ImageTint() const;

    std::uint32_t alphaBlendMode_ = 0;
    color imageColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<std::string> textures_;
    std::shared_ptr<IGfxImage2D> currentImage_;
    std::shared_ptr<IGfxImage2D> nextImage_;
    float progress_ = 0.0f;
    std::uint32_t textureNumber_ = 0;
    std::uint32_t correctTextureNumber_ = 0;
    std::weak_ptr<CRotatingFieldsMinigame> minigame_;
    reference_ptr<CLockButton> buttonToLock_;
};

} // namespace Velto
