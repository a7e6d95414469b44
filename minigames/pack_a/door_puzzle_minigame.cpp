/*
 * Turns a handle and fades panels in opposite pairs without storing a position of its own: a click
 * works out the pair from the handle's present rotation. Both the opening and the click resolve
 * all five references first and do nothing if one is lacking.
 */
#include "minigames/pack_a/door_puzzle_minigame.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CDoorPuzzleMinigame, CBaseMinigame, "CDoorPuzzleMinigame", 0);

namespace {

constexpr float kHalfRootTwo = 0.70710677f;

} // namespace

bool CDoorPuzzleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDoorPuzzleMinigame;
    bool ok = true;
    CClassTypeInfo::BeginGroup("");
    const auto add = [&](const char* name, std::uint16_t offset) {
        ok = classInfo->AddField(CreateReferenceField<CPanel>("", name, offset)) != nullptr && ok;
    };
    add("Handle image", VELTO_FIELD_OFFSET(C, handle_));
    add("Top Left panel", VELTO_FIELD_OFFSET(C, topLeft_));
    add("Top Right panel", VELTO_FIELD_OFFSET(C, topRight_));
    add("Bottom Left panel", VELTO_FIELD_OFFSET(C, bottomLeft_));
    add("Bottom Right panel", VELTO_FIELD_OFFSET(C, bottomRight_));
    return classInfo->AddFunction(MakeFunctionDef("HandleClicked", &C::HandleClicked)) != nullptr && ok;
}

CDoorPuzzleMinigame::CDoorPuzzleMinigame() = default;
CDoorPuzzleMinigame::~CDoorPuzzleMinigame() = default;

bool CDoorPuzzleMinigame::Resolve(Parts& parts) const {
    parts.handle = handle_.Lock();
    parts.topLeft = topLeft_.Lock();
    parts.topRight = topRight_.Lock();
    parts.bottomLeft = bottomLeft_.Lock();
    parts.bottomRight = bottomRight_.Lock();
    return parts.handle && parts.topLeft && parts.topRight && parts.bottomLeft && parts.bottomRight;
}

void CDoorPuzzleMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    Parts p;
    if (!Resolve(p))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // The opening turn is 3π, so a handle starting at 0 ends as if at π, while the fades leave top
    // right and bottom right shown. The next click then swaps top right for bottom left.
    RotateObject(p.handle, kOpeningTurn, kOpeningTurnTime, 0.0f);
    // Each start completes the fade already running on its panel, so only the last four run on.
    p.topRight->FadeIn(0.25f);
    p.bottomRight->FadeIn(0.5f);
    p.bottomLeft->FadeIn(0.75f);
    p.topRight->FadeOut(0.75f);
    p.topLeft->FadeIn(1.0f);
    p.bottomRight->FadeOut(1.0f);
    p.topRight->FadeIn(1.25f);
    p.bottomLeft->FadeOut(1.25f);
    p.bottomRight->FadeIn(1.5f);
    p.topLeft->FadeOut(1.5f);
}

void CDoorPuzzleMinigame::HandleClicked() {
    Parts p;
    if (!Resolve(p))
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Read before the new turn starts, because the pair belongs to the position the handle is
    // leaving.
    const float theta = p.handle->GetRotationAbsolute();
    const float s = std::sin(theta);
    const float c = std::cos(theta);
    RotateObject(p.handle, kQuarterTurn, kClickTime, 0.0f);
    std::shared_ptr<CPanel> in;
    std::shared_ptr<CPanel> out;
    // Splits the circle into quarters centred on 0, π/2, π and 3π/2, with borders at 45 degrees.
    // At π/2 the sine is 1, so bottom right comes in and top left goes; at 0 the sine is 0 and the
    // cosine 1, which picks top right. Both functions repeat, so extra full turns need no
    // trimming.
    if (s > kHalfRootTwo) {
        in = p.bottomRight;
        out = p.topLeft;
    } else if (s <= -kHalfRootTwo) {
        in = p.topLeft;
        out = p.bottomRight;
    } else if (c > 0.0f) {
        in = p.topRight;
        out = p.bottomLeft;
    } else {
        in = p.bottomLeft;
        out = p.topRight;
    }
    in->FadeIn(kClickTime);
    out->FadeOut(kClickTime);
}

} // namespace Velto
