/*
 * Draws one texture as a grid of image pieces and can wipe it away diagonally from the top left
 * corner. Loading, creation and field edits lead to RebuildCells, which keeps the pieces in row
 * order and in step with the counts, size and texture. StartAnimation only sets the remaining
 * time; Update runs it down, and ApplyAnimation works out from it which pieces are still shown.
 * When the time reaches 0 the whole widget is hidden.
 */
#include "minigames/pack_a/digit_mask.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/matrix4.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CDigitMask, CWidget, "CDigitMask", 0);

bool CDigitMask::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDigitMask;
    bool ok = classInfo->AddFunction(MakeFunctionDef("StartAnimation", &C::StartAnimation)) != nullptr;
    CClassTypeInfo::BeginGroup("");
    ok = ApplyFieldFlags(SetFieldThirdText(SetFieldDescription(classInfo->AddField(CreateUIntField(
                                                                   "", "Alpha Blend Mode",
                                                                   VELTO_FIELD_OFFSET(C, alphaBlendMode_))),
                                                               "The texture will blend with the background using "
                                                               "the selected method."),
                                           "Graphics"),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Anim time", VELTO_FIELD_OFFSET(C, animTime_))) != nullptr && ok;
    ok = classInfo->AddField(CreateUIntField("", "Rows count", VELTO_FIELD_OFFSET(C, rows_))) != nullptr && ok;
    ok = classInfo->AddField(CreateUIntField("", "Columns count", VELTO_FIELD_OFFSET(C, columns_))) != nullptr && ok;
    ok = SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                "", "Texture Name", VELTO_FIELD_OFFSET(C, textureName_))),
                                            kFieldFlagFileName),
                            kImageFileFilter) != nullptr &&
         ok;
    return ok;
}

CDigitMask::CDigitMask() = default;
CDigitMask::~CDigitMask() = default;

// Clamps as a signed number, so a count that went below 0 and wrapped gives the minimum, not the
// maximum: 4294967295 is read as -1 and becomes kMinCells.
std::uint32_t CDigitMask::ClampCount(std::uint32_t count) {
    const auto value = static_cast<std::int32_t>(count);
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(value, kMinCells, kMaxCells));
}

// Gives the piece's left, top, right and bottom as fractions of the texture. Row 1, column 2 in a
// grid of 2 rows and 4 columns gives 0.5, 0.5, 0.75, 1. Both counts must be above 0.
rect CDigitMask::CellTextureRect(std::uint32_t row, std::uint32_t column, std::uint32_t rows, std::uint32_t columns) {
    const auto c = static_cast<float>(column);
    const auto r = static_cast<float>(row);
    const auto cs = static_cast<float>(columns);
    const auto rs = static_cast<float>(rows);
    return rect{c / cs, r / rs, (c + 1.0f) / cs, (r + 1.0f) / rs};
}

bool CDigitMask::IsAnimating() const { return remaining_ > 0.0f || CWidget::IsAnimating(); }

// Stopping a running wipe completes it: the final step is applied with no time left, which hides
// the widget. With no wipe running, only the base class acts.
void CDigitMask::StopAnimations() {
    CWidget::StopAnimations();
    if (remaining_ > 0.0f) {
        remaining_ = 0.0f;
        ApplyAnimation();
    }
}

void CDigitMask::Update(float seconds) {
    CWidget::Update(seconds);
    if (remaining_ > 0.0f) {
        // Held at 0 so that a long frame cannot push the progress past 1, and the last step is
        // still applied.
        remaining_ = std::max(0.0f, remaining_ - seconds);
        ApplyAnimation();
    }
}

void CDigitMask::Destroy() {
    cells_.clear();
    CWidget::Destroy();
}

void CDigitMask::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    // During loading the grid is left to OnLoaded, which builds it once from the loaded fields.
    if (!createdWhileLoading)
        RebuildCells();
}

void CDigitMask::OnLoaded() {
    CWidget::OnLoaded();
    RebuildCells();
}

void CDigitMask::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    // The names for the counts, texture and blend mode have to match those in RegisterMembers, or
    // an edit would leave the old grid on screen. Size changes also count, since each piece's size
    // and place derive from the widget's.
    if (name == "Rows count" || name == "Columns count") {
        rows_ = ClampCount(rows_);
        columns_ = ClampCount(columns_);
        RebuildCells();
    } else if (name == "Texture Name" || name == "Width" || name == "Height" || name == "Alpha Blend Mode") {
        RebuildCells();
    }
}

void CDigitMask::ClearCells() {
    // The pieces are taken out of the widget's graphics before the list lets go of them.
    for (const std::shared_ptr<IGfxImage2D>& cell : cells_)
        RemoveGfxObject(cell);
    cells_.clear();
}

void CDigitMask::SetupCell(IGfxImage2D& cell, std::uint32_t row, std::uint32_t column, float width, float height) {
    cell.SetBlendMode(static_cast<std::int32_t>(alphaBlendMode_));
    cell.SetSize(width, height);
    cell.SetImage(textureName_);
    cell.SetVisible(IsVisible());
    cell.SetTextureRect(CellTextureRect(row, column, rows_, columns_));
    cell.SetMatrix(Matrix4::MakeTranslation(
        vec3{static_cast<float>(column) * width, static_cast<float>(row) * height, 0.0f}));
}

// Brings the pieces in line with the current fields. A grid that needs more pieces is made anew:
// going from 2 by 2 to 3 by 3 removes 4 and creates 9. One that needs the same number or fewer
// reuses what it has, and all pieces are set up again.
void CDigitMask::RebuildCells() {
    // Counts read from a stream are not clamped by an edit.
    rows_ = ClampCount(rows_);
    columns_ = ClampCount(columns_);
    const std::size_t count = static_cast<std::size_t>(rows_) * columns_;
    if (cells_.size() < count)
        ClearCells();
    // A smaller grid drops the pieces beyond it, so that stale pieces are not drawn.
    while (cells_.size() > count) {
        RemoveGfxObject(cells_.back());
        cells_.pop_back();
    }
    const float width = GetWidth() / static_cast<float>(columns_);
    const float height = GetHeight() / static_cast<float>(rows_);
    for (std::uint32_t r = 0; r < rows_; ++r)
        for (std::uint32_t c = 0; c < columns_; ++c) {
            // Row order: in a grid of 4 columns, row 1 and column 2 give index 6. ApplyAnimation
            // uses the same formula, so both must change together.
            const std::size_t index = static_cast<std::size_t>(r) * columns_ + c;
            if (index >= cells_.size()) {
                std::shared_ptr<IGfxImage2D> made = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
                // A failed creation leaves a shorter list, which is why ApplyAnimation checks its
                // index.
                if (!made)
                    return;
                cells_.push_back(std::move(made));
            }
            SetupCell(*cells_[index], r, c, width, height);
        }
}

// A restart in the middle of a wipe brings hidden pieces back at the next step, as each step
// decides afresh for every piece. With an animation time of 0 nothing runs and the widget stays
// visible.
void CDigitMask::StartAnimation() { remaining_ = animTime_; }

void CDigitMask::ApplyAnimation() {
    if (animTime_ == 0.0f)
        return;
    const float progress = (animTime_ - remaining_) / animTime_;
    // Twice the longer side is at least width plus height, so at full progress the threshold lies
    // beyond every piece. For 400 by 200 with 4 columns and 2 rows, a quarter of the way gives 200
    // and hides the three pieces whose column and row offsets add up to 0 or 100.
    const float threshold = 2.0f * progress * std::max(GetWidth(), GetHeight());
    for (std::uint32_t r = 0; r < rows_; ++r)
        for (std::uint32_t c = 0; c < columns_; ++c) {
            const std::size_t index = static_cast<std::size_t>(r) * columns_ + c;
            if (index >= cells_.size())
                continue;
            IGfxImage2D& cell = *cells_[index];
            const float position = static_cast<float>(c) * cell.GetWidth() + static_cast<float>(r) * cell.GetHeight();
            cell.SetVisible(threshold <= position);
        }
    // Hides the widget itself after the last step, so later visibility updates do not bring the
    // pieces back.
    if (remaining_ <= 0.0f)
        Hide();
}

void CDigitMask::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    if (!IsVisible()) {
        for (const std::shared_ptr<IGfxImage2D>& cell : cells_)
            cell->SetVisible(false);
        return;
    }
    // Showing every piece here would undo the part of the wipe already done, so a running
    // animation decides for each one.
    if (remaining_ > 0.0f) {
        ApplyAnimation();
        return;
    }
    for (const std::shared_ptr<IGfxImage2D>& cell : cells_)
        cell->SetVisible(true);
}

} // namespace Velto
