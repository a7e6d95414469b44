/*
 * Forwards a board element's position, size, hover cursor and input switch to its on-screen
 * object, which is held weakly and locked anew for each access. Once that object is gone, reads
 * give zeros and writes do nothing, so an element may outlive its object. The free functions
 * beside the class keep no state: one finds the element of an object in a grid, the others do
 * segment and angle arithmetic.
 */
#include "minigames/framework/minigame_element.h"

#include "hierarchy/hierarchy_object_2d.h"
#include "minigames/framework/minigame_object.h"
#include "reflection/rtti_cast.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

CBaseMinigameElement::CBaseMinigameElement(const std::shared_ptr<CHierarchyObject2D>& object) : object_(object) {}

CBaseMinigameElement::~CBaseMinigameElement() = default;

std::shared_ptr<CHierarchyObject2D> CBaseMinigameElement::GetObject() const { return object_.lock(); }

// A gone object reads as (0, 0), the same as one standing at the origin; only IsObjectGone tells
// the two apart.
vec2 CBaseMinigameElement::GetPosition() const {
    const auto object = GetObject();
    return object ? object->GetPositionAbsolute() : vec2{};
}

void CBaseMinigameElement::SetPosition(const vec2& position) {
    if (const auto object = GetObject())
        object->SetPositionAbsolute(position);
}

float CBaseMinigameElement::GetWidth() const {
    const auto object = GetObject();
    return object ? object->GetWidth() : 0.0f;
}

float CBaseMinigameElement::GetHeight() const {
    const auto object = GetObject();
    return object ? object->GetHeight() : 0.0f;
}

// Tests the weak pointer itself, not the virtual GetObject, so a derived class that overrides
// GetObject must keep this answer in step.
bool CBaseMinigameElement::IsObjectGone() const { return object_.expired(); }

void CBaseMinigameElement::Enable() {
    const auto object = GetObject();
    if (!object)
        return;
    if (auto* piece = dynamic_cast<CMinigameObject*>(object.get()))
        piece->SetOverCursor(GetEnabledOverCursor());
    if (auto* widget = dynamic_cast<CWidget*>(object.get()))
        widget->SetNoInput(false);
}

void CBaseMinigameElement::Disable() {
    const auto object = GetObject();
    if (!object)
        return;
    if (auto* piece = dynamic_cast<CMinigameObject*>(object.get()))
        piece->SetOverCursor(0);
    if (auto* widget = dynamic_cast<CWidget*>(object.get()))
        widget->SetNoInput(true);
}

std::shared_ptr<CBaseMinigameElement> FindElementInGrid(const MinigameElementGrid& grid,
                                                        const std::shared_ptr<CHierarchyObject2D>& object,
                                                        std::int32_t& outRow, std::int32_t& outColumn) {
    for (std::size_t row = 0; row < grid.size(); ++row)
        for (std::size_t column = 0; column < grid[row].size(); ++column) {
            const std::shared_ptr<CBaseMinigameElement>& element = grid[row][column];
            // Empty slots are skipped, but a null object equals the empty result of an element
            // whose object is gone.
            if (element && element->GetObject() == object) {
                outRow = static_cast<std::int32_t>(row);
                outColumn = static_cast<std::int32_t>(column);
                return element;
            }
        }
    return nullptr;
}

vec2 ClosestPointOnSegment(const vec2& p, const vec2& a, const vec2& b) {
    const vec2 ab{b.x - a.x, b.y - a.y};
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Guards the division below when a and b coincide.
    if (lengthSquared == 0.0f)
        return a;
    // With a = (0, 0), b = (10, 0) and p = (3, 4), t is 30 / 100 = 0.3 and the result (3, 0); p =
    // (15, 2) gives 1.5, clamped to 1, so b.
    const float t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    return {a.x + ab.x * t, a.y + ab.y * t};
}

float GetSignedAngleDifference(float a, float b) {
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kHalfTurn = 3.1415927f;
    const auto reduce = [](float angle) {
        // fmod keeps the sign of its input, so -1 stays -1 and needs the added turn to become
        // about 5.28.
        const float r = std::fmod(angle, kTwoPi);
        return r < 0.0f ? r + kTwoPi : r;
    };
    // From 6.0 to 0.2 the plain difference is -5.8; adding a full turn gives the short way across
    // zero, about 0.48.
    const float d = reduce(b) - reduce(a);
    if (d > kHalfTurn)
        return d - kTwoPi;
    if (d < -kHalfTurn)
        return d + kTwoPi;
    return d;
}

} // namespace Velto
