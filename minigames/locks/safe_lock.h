#pragma once
// CSafeLock: a ratchet dial of ten notches. The left button grabs it; while held the dial
// follows the pointer about its centre one way only, jumping from notch to notch; the release
// enters the digit it shows with the turn's direction. Turns alternate right and left; five
// entries make a sequence, tested against five digits and the first direction.
#include "minigames/framework/minigame_object.h"
#include "reflection/reference_ptr.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CLabel;

class CSafeLock : public CMinigameObject {
public:
    static constexpr std::int32_t kEntries = 5;
    static constexpr std::int32_t kNotches = 10;
    static constexpr std::int32_t kRight = 1;
    static constexpr std::int32_t kLeft = 2;
    static constexpr std::int32_t kLeftButtonKey = 1;

    CSafeLock();
    ~CSafeLock() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void MouseButtonDown(std::int32_t key) override;

    void Reset();
    // Entry 0 to 4's label; another index is ignored.
    void SetLabel(std::size_t entry, const std::shared_ptr<CLabel>& label);
    void SnapToNotch();
    void SetSymbol(std::int32_t digit, std::int32_t direction);

    bool IsPressed() const { return pressed_; }
    std::int32_t GetCurrentNotch() const { return notch_; }
    std::int32_t GetEnteredLength() const { return entered_; }
    bool IsCorrupted() const { return corrupted_; }
    float GetDialAngle() const { return dialAngle_; }

private:
    std::array<reference_ptr<CLabel>, kEntries> labels_;
    std::array<std::int32_t, kEntries> solutions_{};
    std::string stepSound_;
    std::int32_t firstRotation_ = kRight;

    bool pressed_ = false;
    vec2 lastPointer_{};
    float dialAngle_ = 0.0f;
    std::int32_t notch_ = 0;
    std::int32_t required_ = 0;
    std::int32_t entered_ = 0;
    bool corrupted_ = false;
};

} // namespace Velto
