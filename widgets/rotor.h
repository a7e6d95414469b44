#pragma once
// CRotor: a carousel of cards seen in perspective. One card faces the viewer in the middle,
// "Inactive Elements Rows" rows of smaller, turned, shaded cards recede to each side. The ring
// is laid out in slots: n, the smallest multiple of the shown element count that is at least
// 2R + 3, so that the ring never shows one card twice at once; slot i shows element i mod m.
// It turns by a sideways drag (a flick coasts), by a click on a side card, by its "next" and
// "previous" buttons, or by itself after a pause; a click on the front card runs that
// element's "OnElementClick" actions. Caption labels follow the front element and fade out
// while the ring moves.
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CDynamicLabel;
class CRotor;
class IGfxImage2D;

// One element's data; a child of the rotor (through its "Elements" group) without graphics.
class CRotorElement : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // False only while every one of its "Hide Conditions" holds (true in the editor).
    bool IsShown() const;
    // The nearest ancestor rotor.
    std::shared_ptr<CRotor> GetRotor() const;
    void RunClickActions();

    std::string title;
    std::string subtitle;
    std::string buttonText;
    std::string image;
    std::string overImage;
    color overColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void RefreshRotor() const;
};

// A place on the ring.
struct SRotorKey {
    float x = 0.0f;
    float y = 0.0f;
    float alpha = 1.0f;
    float angle = 0.0f;
    float scale = 1.0f;
    float shadow = 0.0f;
    float over = 1.0f;
    float glow = 1.0f;
};

// One card on the ring.
struct SRotorSlot {
    std::shared_ptr<IGfxImage2D> glow;
    std::shared_ptr<IGfxImage2D> image;
    std::shared_ptr<IGfxImage2D> shadow;
    std::shared_ptr<IGfxImage2D> over;
    std::shared_ptr<CRotorElement> element;
    // Signed distance in slots from the front; negative to the left.
    float offset = 0.0f;
    // Greater is nearer the viewer.
    std::int32_t depth = 0;
    // The clickable area projected: top-left, top-right, bottom-left, bottom-right.
    std::array<vec2, 4> corners{};
    bool overShown = false;
};

class CRotor : public CWidget {
public:
    // Animation kinds.
    static constexpr std::uint8_t kSnap = 0;
    static constexpr std::uint8_t kStarting = 1;
    static constexpr std::uint8_t kCoast = 2;
    // Pixels per second of release speed per coasted slot.
    static constexpr float kCoastSpeedPerSlot = 2000.0f;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Script functions.
    void OnClickNext();
    void OnClickPrev();
    void OnClickElementButton();

    void BuildKeyPositions();
    void RebuildSlots();
    // The nearest way round the ring from the position to slot i; 0 without slots.
    float GetSlotOffset(std::int32_t index) const;
    void LayoutSlots();
    void PlaceSlot(SRotorSlot& slot, float offset);
    void PlaceSlotBetweenKeys(const SRotorKey& from, const SRotorKey& to, float t, float side, SRotorSlot& slot);
    void PlaceSlotsForStart(float progress);
    // Wrapped into [0, n); a non-finite position is refused, and without slots it stays 0.
    void SetPosition(float position);
    using CHierarchyObject2D::SetPosition;
    void TurnTo(std::int32_t index);
    void TurnBy(std::int32_t steps);
    void StartStartingAnimation(float moveTime, float delay);
    void UpdateCaptions();
    void UpdateHover();
    // The slot whose clickable area holds the local point (measured from the top-left corner).
    bool FindSlotAt(const vec2& point, std::int32_t& outIndex) const;
    void ShowOverImage(std::int32_t index);
    void HideOverImages();
    std::shared_ptr<CRotorElement> GetCurrentElement() const;
    // The editor commands.
    void SwitchKeyPositions();
    void ToggleOverImage();

    // The card matrix before an item's size and place: a unit card turned by the signed
    // angle, pushed one unit away, scaled and projected.
    static Matrix4 BuildCardMatrix(float signedAngle, float scale);

    float GetRotorPosition() const { return position_; }
    std::int32_t GetSlotCount() const { return static_cast<std::int32_t>(slots_.size()); }
    const std::vector<SRotorSlot>& GetSlots() const { return slots_; }
    const std::vector<SRotorKey>& GetKeys() const { return keys_; }
    const SRotorKey& GetStartKey() const { return startKey_; }
    bool IsRotorAnimating() const { return animating_; }
    std::uint8_t GetAnimationKind() const { return kind_; }
    float GetAnimationDuration() const { return duration_; }
    float GetAnimationFrom() const { return from_; }
    float GetAnimationTo() const { return to_; }
    float GetIdleTime() const { return idleTime_; }
    float GetDragSpeed() const { return dragSpeed_; }
    bool IsDragging() const { return dragging_; }
    bool IsLoadedRotor() const { return loaded_; }
    std::uint32_t GetRows() const { return rows_; }

    float radius = 100.0f;
    float deviation = 10.0f;
    float offsetFromCenter = 0.0f;
    float farSize = 30.0f;
    float farOver = 50.0f;
    float farShadow = 30.0f;
    float switchTime = 0.3f;
    float buttonFadeTime = 0.1f;
    float autoScrollDelay = 5.0f;
    bool autoScrollEnabled = true;
    vec2 imageSize{100.0f, 200.0f};
    vec2 overImageSize{110.0f, 200.0f};
    vec2 activeSize{100.0f, 200.0f};
    vec2 glowSize{0.0f, 0.0f};
    vec2 shadowSize{0.0f, 0.0f};
    std::string glowImage;
    std::string shadowImage;
    reference_ptr<CDynamicLabel> titleLabel;
    reference_ptr<CDynamicLabel> subtitleLabel;
    reference_ptr<CWidget> elementWidget;
    reference_ptr<CDynamicLabel> elementWidgetLabel;
    reference_ptr<CWidget> nextWidget;
    reference_ptr<CWidget> prevWidget;

    void SetRows(std::uint32_t rows) { rows_ = rows; }

private:
    void OnClickNextAt(vec2) { OnClickNext(); }
    void OnClickPrevAt(vec2) { OnClickPrev(); }
    void OnClickElementButtonAt(vec2) { OnClickElementButton(); }
    void StopAnimation();
    void ClearDrag();
    // The starting animation's progress now, at least 0.
    float StartProgress() const;
    bool IsEditorHierarchy() const;

    std::uint32_t rows_ = 2;
    bool loaded_ = false;
    bool dragging_ = false;
    bool hovered_ = false;
    bool animating_ = false;
    std::uint8_t kind_ = kSnap;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float elapsed_ = 0.0f;
    float from_ = 0.0f;
    float to_ = 0.0f;
    float idleTime_ = 0.0f;
    float dragSpeed_ = 0.0f;
    std::uint32_t lastDragTime_ = 0;
    float lastDragX_ = 0.0f;
    float position_ = 0.0f;
    vec2 pointer_{};
    std::vector<SRotorSlot> slots_;
    std::vector<SRotorKey> keys_;
    SRotorKey startKey_{};
};

} // namespace Velto
