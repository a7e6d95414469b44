#pragma once
// CCipherRotateField: a wheel of up to five symbols of which one shows. A click turns it on to
// the next symbol: the shown picture is squeezed toward its top while the next one grows in
// below, and after the last symbol comes the first. The wheel reports a turn that ends on its
// solution symbol.
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CCipherRotateField : public CWidget {
public:
    static constexpr std::int32_t kMaxSymbols = 5;
    static constexpr std::int32_t kCursorLayer = 8;

    CCipherRotateField();
    ~CCipherRotateField() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void Destroy() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    virtual void Solve();
    // On the stored solution as the wheel counts round.
    virtual bool IsSolved() const;

    void RefreshImages();
    // Into 0 ... "Symbol count" - 1.
    std::int32_t Wrap(std::int64_t index) const;
    bool IsTurning() const { return turning_; }
    std::int32_t GetCurrent() const { return current_; }
    std::int32_t GetTarget() const { return target_; }
    std::int32_t GetSymbolCount() const { return symbolCount_; }
    const std::shared_ptr<IGfxImage2D>& GetImage(std::size_t slot) const { return images_[slot]; }

private:
    color ImageColor() const;
    void ClampCount();

    std::uint32_t alphaBlendMode_ = 0;
    color imageColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<std::string, kMaxSymbols> textures_;
    std::int32_t cursor_ = 0;
    std::int32_t initial_ = 0;
    std::int32_t solution_ = 0;
    std::int32_t symbolCount_ = 4;
    std::int32_t current_ = 0;
    std::int32_t target_ = 0;
    bool loadedFromSave_ = false;
    float switchTime_ = 1.0f;
    std::string switchSound_;

    std::array<std::shared_ptr<IGfxImage2D>, 2> images_;
    bool turning_ = false;
    float elapsed_ = 0.0f;
};

} // namespace Velto
