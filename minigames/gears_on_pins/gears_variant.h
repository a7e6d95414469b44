#pragma once
// The two gears-on-pins variants as traits: the classes of one variant and, one member per
// difference, where the second variant's pieces and board behave otherwise. The shared
// templates read nothing else, so the twins cannot drift apart.

namespace Velto {

class CGear2Object;
class CGear2Pin;
class CGear2PutDownArea;
class CGears2Minigame;
class CGears3Object;
class CGears3Pin;
class CGears3PutDownArea;
class CGears3Minigame;

struct SGears2Variant {
    using Gear = CGear2Object;
    using Pin = CGear2Pin;
    using Area = CGear2PutDownArea;
    using Board = CGears2Minigame;

    // The gear's hit test is its circle, not the panel's rectangle.
    static constexpr bool kCircleHitTest = true;
    // The gear sets its render layer in every update from its held flag.
    static constexpr bool kLayerFromHeldFlag = true;
    // The debug circle follows the gear's scale.
    static constexpr bool kScaledOutline = false;
    // The drag is offered only where the input has touch.
    static constexpr bool kDragNeedsTouch = true;
    // Hovering shows the board's "Gear Name" as the HUD's cursor text.
    static constexpr bool kHudCursorText = false;
    // The selection effect may use the widget highlighter.
    static constexpr bool kWidgetHighlighter = false;
    // A pin holds a strong reference to its gear, kept in step with "attached Pin".
    static constexpr bool kPinHoldsGear = false;
    // Gears fly back after a failed drop: in flight they take no part in the meshing, and the
    // flight's end puts the gear on its resting layer and meshes the board again.
    static constexpr bool kGearsFlyBack = false;
    // The put-down area draws its outline in editor hierarchies.
    static constexpr bool kAreaOutline = true;
    // The load stops every gear's selection effect, makes the board take input, the pins none,
    // and hides "Selection".
    static constexpr bool kLoadQuietsPieces = false;
    // The load snaps a gear onto its pin's position once more after the attach.
    static constexpr bool kLoadSnapsTwice = true;
    // The finish makes every gear transparent to input.
    static constexpr bool kFinishStopsGearInput = false;
    // The skip finishes through the framework's solve rather than the board's finish.
    static constexpr bool kSolveThroughFramework = false;
};

struct SGears3Variant {
    using Gear = CGears3Object;
    using Pin = CGears3Pin;
    using Area = CGears3PutDownArea;
    using Board = CGears3Minigame;

    static constexpr bool kCircleHitTest = false;
    static constexpr bool kLayerFromHeldFlag = false;
    static constexpr bool kScaledOutline = true;
    static constexpr bool kDragNeedsTouch = false;
    static constexpr bool kHudCursorText = true;
    static constexpr bool kWidgetHighlighter = true;
    static constexpr bool kPinHoldsGear = true;
    static constexpr bool kGearsFlyBack = true;
    static constexpr bool kAreaOutline = false;
    static constexpr bool kLoadQuietsPieces = true;
    static constexpr bool kLoadSnapsTwice = false;
    static constexpr bool kFinishStopsGearInput = true;
    static constexpr bool kSolveThroughFramework = true;
};

} // namespace Velto
