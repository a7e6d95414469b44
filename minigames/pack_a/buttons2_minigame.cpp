/*
 * Runs a puzzle in which switching one toggle also flips its listed neighbours, and the game ends
 * when all of them are on. InitMinigame collects the toggles and links each back to the game; from
 * then on ToggleOn and ToggleOff lead through FlipNeighbours to CheckAllOn. Solve and Reset go
 * round that chain with the silent setters.
 */
#include "minigames/pack_a/buttons2_minigame.h"

#include "minigames/pack_a/grid_helpers.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CButtons2Toggle, CToggleButton, "CButtons2Toggle", 0);
VELTO_RTTI_CLASS(CButtons2Minigame, CBaseMinigame, "CButtons2Minigame", 0);

// CButtons2Toggle

bool CButtons2Toggle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CButtons2Toggle;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CButtons2Toggle>("", "Button Neighbours", VELTO_FIELD_OFFSET(C, neighbours_)), 0);
    add(CreateReferenceField<CButtons2Minigame>("", "Game Parent", VELTO_FIELD_OFFSET(C, gameParent_)), kFieldFlagReported);
    add(CreateBoolField("", "Reset state", VELTO_FIELD_OFFSET(C, resetState_)), kFieldFlagReported);
    return ok;
}

CButtons2Toggle::CButtons2Toggle() = default;
CButtons2Toggle::~CButtons2Toggle() = default;

void CButtons2Toggle::SetGame(const std::shared_ptr<CButtons2Minigame>& game) { gameParent_ = game; }
void CButtons2Toggle::StoreResetState() { resetState_ = IsToggled(); }
void CButtons2Toggle::RestoreResetState() { SetToggledSilently(resetState_); }

// Neighbours are flipped with ToggleSilently, not with ToggleOn or ToggleOff, whose overrides here
// would flip their neighbours in turn. Neighbours at on, off, on become off, on, off.
void CButtons2Toggle::FlipNeighbours() {
    // Holds the toggle through the whole call, since CheckAllOn can finish the game from inside
    // it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const reference_ptr<CButtons2Toggle>& entry : neighbours_)
        if (const std::shared_ptr<CButtons2Toggle> neighbour = entry.Lock())
            neighbour->ToggleSilently();
    // Asked after the loop, so a half-flipped board is not judged.
    if (const std::shared_ptr<CButtons2Minigame> game = gameParent_.Lock())
        game->CheckAllOn();
}

void CButtons2Toggle::ToggleOn() {
    // The base call comes first so that this toggle's own new state is part of the all-on test.
    CToggleButton::ToggleOn();
    FlipNeighbours();
}

void CButtons2Toggle::ToggleOff() {
    CToggleButton::ToggleOff();
    FlipNeighbours();
}

// CButtons2Minigame

CButtons2Minigame::CButtons2Minigame() = default;
CButtons2Minigame::~CButtons2Minigame() = default;

void CButtons2Minigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CButtons2Minigame> self = DynamicCast<CButtons2Minigame>(GetSelf());
    if (!self)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    CollectChildrenOfType(self, CButtons2Toggle::StaticClassInfo(), found);
    for (const std::shared_ptr<CHierarchyObject>& object : found)
        if (std::shared_ptr<CButtons2Toggle> toggle = DynamicCast<CButtons2Toggle>(object))
            toggles_.push_back(std::move(toggle));
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_) {
        toggle->SetGame(self);
        // Stored on the first start only; a later start would otherwise take the player's progress
        // for the state to reset to.
        if (IsFirstTimeInitialized())
            toggle->StoreResetState();
    }
}

void CButtons2Minigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // Undoes the input block that Finish puts on the toggles.
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_)
        toggle->SetNoInput(false);
}

void CButtons2Minigame::Finish() {
    CBaseMinigame::Finish();
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_)
        toggle->SetNoInput(true);
}

void CButtons2Minigame::Solve() {
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_)
        toggle->SetOnSilently();
    // Called directly because the silent setter above doesn't pass through FlipNeighbours and its
    // test.
    Finish();
}

void CButtons2Minigame::Reset() {
    // Restoring through ToggleOn or ToggleOff would flip neighbours that may already have been
    // restored.
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_)
        toggle->RestoreResetState();
}

bool CButtons2Minigame::CheckAllOn() {
    for (const std::shared_ptr<CButtons2Toggle>& toggle : toggles_)
        if (!toggle->IsToggled())
            return false;
    Finish();
    return true;
}

} // namespace Velto
