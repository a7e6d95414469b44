/*
 * Runs a board of toggle buttons whose layout is worked out from where the buttons stand.
 * BuildGrid turns positions into grid_, and the order in which GetButtons reads the grid is also
 * the order of resetState_, which ConnectButtons writes and Reset reads back. A press arrives as
 * the OnButtonToggled trigger, goes through ButtonToggled to FlipNeighbours and ends in Finish
 * once no button is off. The grid has to be built before the buttons are connected, because
 * ConnectButtons walks it.
 */
#include "minigames/pack_a/buttons_minigame.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/toggle_button.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CButtonsMinigame, CBaseMinigame, "CButtonsMinigame", 0);

namespace {

constexpr const char* kButtonToggled = "ButtonToggled";

// Appends the value unless one already listed is nearer than the tolerance.
void AddGridValue(std::vector<float>& values, float value) {
    // The first value of a cluster stands for it: with 100 listed, 106 is dropped, while 110 is
    // exactly the tolerance away and gets its own entry.
    for (float listed : values)
        if (std::fabs(listed - value) < CButtonsMinigame::kGridTolerance)
            return;
    values.push_back(value);
}

// Sorted, then each gap wider than the threshold gets one value a smallest gap past its start.
void FillGridGaps(std::vector<float>& values, float widen) {
    std::sort(values.begin(), values.end());
    float gap = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < values.size(); ++i)
        gap = std::min(gap, values[i] - values[i - 1]);
    // The count is taken before anything is appended, so the loop compares only the sorted
    // originals. Columns 0, 50 and 150 with a widen of -20 have a smallest gap of 50 and a
    // threshold of 80, so a value is added at 100; as rows, with a widen of 20, the threshold is
    // 120 and nothing is added.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (values[i + 1] - values[i] > 2.0f * gap + widen)
            values.push_back(values[i] + gap);
    std::sort(values.begin(), values.end());
}

std::size_t GridIndexOf(const std::vector<float>& values, float value) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (std::fabs(values[i] - value) < CButtonsMinigame::kGridTolerance)
            return i;
    // The size serves as the not-found result, which the bounds check in BuildGrid rejects.
    return values.size();
}

} // namespace

bool CButtonsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CButtonsMinigame;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateVectorField<std::uint32_t>("", "Reset state", VELTO_FIELD_OFFSET(C, resetState_))),
                              kFieldFlagReported) != nullptr;
    ok = classInfo->AddFunction(MakeFunctionDef(kButtonToggled, &C::ButtonToggled)) != nullptr && ok;
    return ok;
}

CButtonsMinigame::CButtonsMinigame() = default;
CButtonsMinigame::~CButtonsMinigame() = default;

std::vector<std::shared_ptr<CToggleButton>> CButtonsMinigame::GetButtons() const {
    std::vector<std::shared_ptr<CToggleButton>> buttons;
    for (const auto& row : grid_)
        for (const auto& cell : row)
            if (std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(cell))
                buttons.push_back(std::move(button));
    return buttons;
}

void CButtonsMinigame::BuildGrid() {
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    CollectChildrenOfType(GetSelf(), CToggleButton::StaticClassInfo(), found);
    grid_.clear();
    std::vector<std::pair<std::shared_ptr<CToggleButton>, vec2>> buttons;
    std::vector<float> columns;
    std::vector<float> rows;
    for (const std::shared_ptr<CHierarchyObject>& object : found) {
        std::shared_ptr<CToggleButton> button = DynamicCast<CToggleButton>(object);
        if (!button)
            continue;
        const vec2 at = WorldToLocal(button->GetPositionAbsolute(), true);
        AddGridValue(columns, at.x);
        AddGridValue(rows, at.y);
        buttons.emplace_back(std::move(button), at);
    }
    // A gap between columns is filled when a little narrower than one between rows.
    FillGridGaps(columns, -2.0f * kGridTolerance);
    FillGridGaps(rows, 2.0f * kGridTolerance);
    // Cells start out null, and those no button lands in stay null; a filled gap therefore
    // separates the buttons on its two sides.
    grid_.assign(rows.size(), std::vector<std::shared_ptr<CHierarchyObject>>(columns.size()));
    for (const auto& [button, at] : buttons) {
        const std::size_t column = GridIndexOf(columns, at.x);
        const std::size_t row = GridIndexOf(rows, at.y);
        if (row < grid_.size() && column < grid_[row].size())
            grid_[row][column] = button;
    }
}

void CButtonsMinigame::ConnectButtons(bool recordStates) {
    const std::shared_ptr<CRttiClass> self = LockSelf();
    for (const std::shared_ptr<CToggleButton>& button : GetButtons()) {
        button->ConnectTriggerOnce("OnButtonToggled", self, kButtonToggled, false);
        // States are appended in grid order. With false the stored ones stay untouched, so a load
        // doesn't record the current state as the start.
        if (recordStates)
            resetState_.push_back(button->IsToggled() ? 1u : 0u);
    }
}

void CButtonsMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    if (!IsInteractive())
        return;
    BuildGrid();
    ConnectButtons(false);
}

void CButtonsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    BuildGrid();
    ConnectButtons(true);
}

void CButtonsMinigame::ButtonToggled(const SEventCallInfo& info) {
    FlipNeighbours(DynamicCast<CToggleButton>(info.sender));
}

void CButtonsMinigame::FlipNeighbours(const std::shared_ptr<CToggleButton>& button) {
    if (!button)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const vec2 cell = FindObjectCellInGrid(button, grid_);
    if (cell.x < 0.0f || cell.y < 0.0f)
        return;
    const std::size_t column = static_cast<std::size_t>(cell.x);
    const std::size_t row = static_cast<std::size_t>(cell.y);
    // Neighbours flip silently because a trigger from them would come back through ButtonToggled
    // and spread the press across the board. Null cells are skipped.
    const auto flip = [&](std::size_t r, std::size_t c) {
        if (r < grid_.size() && c < grid_[r].size())
            if (const std::shared_ptr<CToggleButton> neighbour = DynamicCast<CToggleButton>(grid_[r][c]))
                neighbour->ToggleSilently();
    };
    // The test keeps the unsigned index from wrapping below zero. A press at row 0, column 0 flips
    // just the cells to its right and below.
    if (column > 0)
        flip(row, column - 1);
    if (column + 1 < grid_[row].size())
        flip(row, column + 1);
    if (row > 0)
        flip(row - 1, column);
    if (row + 1 < grid_.size())
        flip(row + 1, column);
    if (AreAllButtonsOn())
        Finish();
}

// An empty grid counts as all on; FlipNeighbours asks only after it has found the pressed button
// in the grid.
bool CButtonsMinigame::AreAllButtonsOn() const {
    for (const std::shared_ptr<CToggleButton>& button : GetButtons())
        if (!button->IsToggled())
            return false;
    return true;
}

void CButtonsMinigame::Finish() {
    CBaseMinigame::Finish();
    for (const std::shared_ptr<CToggleButton>& button : GetButtons())
        button->SetNoInput(true);
}

void CButtonsMinigame::Solve() {
    for (const std::shared_ptr<CToggleButton>& button : GetButtons())
        button->SetOnSilently();
    // Silent switching brings no ButtonToggled call that would notice the win, so Finish is called
    // here.
    Finish();
}

void CButtonsMinigame::Reset() {
    std::size_t index = 0;
    for (const std::shared_ptr<CToggleButton>& button : GetButtons()) {
        // When fewer states are stored than there are buttons, the remaining buttons keep their
        // current state.
        if (index >= resetState_.size())
            break;
        button->SetToggledSilently(resetState_[index++] != 0);
    }
}

} // namespace Velto
