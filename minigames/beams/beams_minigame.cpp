/*
 * Connects the light-beam board's life cycle to its frame: initialisation prepares the frame and
 * gives it a link back to the minigame, and building the board clears and retraces the beams. The
 * win check runs inside the frame's UpdateAndCheck. Without a frame set, only the base behaviour
 * remains.
 */
#include "minigames/beams/beams_minigame.h"

#include "minigames/beams/beams_bounding_box.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CBeamsMinigame, CBaseMinigame, "CBeamsMinigame", 0);

bool CBeamsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBeamsMinigame;
    CClassTypeInfo::BeginGroup("");
    const auto boxField =
        CreateReferenceField<CBeamsMGBoundingBox>("", "Bounding Box", VELTO_FIELD_OFFSET(C, boundingBox_));
    return classInfo->AddField(boxField) != nullptr;
}

CBeamsMinigame::CBeamsMinigame() = default;
CBeamsMinigame::~CBeamsMinigame() = default;

std::shared_ptr<CBeamsMGBoundingBox> CBeamsMinigame::GetBoundingBox() const { return boundingBox_.Lock(); }

void CBeamsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    const std::shared_ptr<CBeamsMGBoundingBox> box = boundingBox_.Lock();
    if (!box)
        return;
    box->Prepare();
    // The link must be in place before any tracing, because the frame asks the minigame whether it
    // takes input and finishes it through this link.
    box->SetMinigame(std::static_pointer_cast<CBeamsMinigame>(GetSelf()));
    // A board saved while running comes back active without a new activation: its parked
    // segments are traced again so that the pieces know the beams that reach them.
    if (IsInteractive())
        box->UpdateAndCheck();
}

void CBeamsMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // The base goes first, and the frame is looked up afresh, so a reference that no longer
    // resolves just skips the beams.
    if (const std::shared_ptr<CBeamsMGBoundingBox> box = boundingBox_.Lock()) {
        box->ClearBeams();
        box->UpdateAndCheck();
    }
}

void CBeamsMinigame::Finish() { CBaseMinigame::Finish(); }
void CBeamsMinigame::Solve() { CBaseMinigame::Solve(); }
void CBeamsMinigame::Reset() { CBaseMinigame::Reset(); }

} // namespace Velto
