#pragma once
// A widget covering part of a scene with a picture cut into a grid of pieces. Once told to
// start, it dissolves: the pieces vanish along the diagonal from the top-left corner to the
// bottom-right over "Anim time" seconds, and then the widget hides itself.
#include "core/math_types.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;

class CDigitMask : public CWidget {
public:
    static constexpr std::uint32_t kMinCells = 1;
    static constexpr std::uint32_t kMaxCells = 20;

    CDigitMask();
    ~CDigitMask() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;

    void StartAnimation();
    void RebuildCells();
    void ClearCells();
    void ApplyAnimation();
    // The part of the picture the cell at row r, column c shows.
    static rect CellTextureRect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns);
    // Into 1 to 20, read as signed 32-bit numbers.
    static std::uint32_t ClampCount(std::uint32_t count);

    const std::vector<std::shared_ptr<IGfxImage2D>>& GetCells() const { return cells_; }
    float GetRemainingTime() const { return remaining_; }
    std::uint32_t GetRows() const { return rows_; }
    std::uint32_t GetColumns() const { return columns_; }

private:
    void SetupCell(IGfxImage2D& cell, std::uint32_t row, std::uint32_t column, float width, float height);

    std::uint32_t alphaBlendMode_ = 0;
    float animTime_ = 1.0f;
    std::uint32_t rows_ = 10;
    std::uint32_t columns_ = 10;
    std::string textureName_;
    float remaining_ = 0.0f;
    std::vector<std::shared_ptr<IGfxImage2D>> cells_;
};

} // namespace Velto
