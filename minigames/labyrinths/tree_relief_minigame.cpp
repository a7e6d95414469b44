/*
 * Ties one labyrinth and its balls to the minigame and judges when they are home. OnLoaded and
 * BuildBoard both go through LinkPieces, which hands the labyrinth the ball list and gives each
 * ball its minigame and labyrinth before its start is taken. References are resolved with Lock at
 * each use, so a ball that is gone is skipped when linking and resetting, but blocks the win.
 * Reset depends on what an earlier link and BuildBoard have recorded.
 */
#include "minigames/labyrinths/tree_relief_minigame.h"

#include "minigames/labyrinths/tree_relief_mg_ball.h"
#include "minigames/labyrinths/tree_relief_mg_labyrinth.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CTreeReliefMinigame, CBaseMinigame, "CTreeReliefMinigame", 0);

namespace {

constexpr const char* kRotateSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

} // namespace

bool CTreeReliefMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTreeReliefMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands before "&& ok", so one failed field makes the result false without
        // keeping the later fields from being added.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CTreeReliefMGBall>("", "Balls", VELTO_FIELD_OFFSET(C, balls_)), 0);
    add(CreateFloatField("", "Acceleration", VELTO_FIELD_OFFSET(C, acceleration_)), 0);
    add(CreateReferenceField<CTreeReliefMGLabyrinth>("", "Labyrinth", VELTO_FIELD_OFFSET(C, labyrinth_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Sound on rotate", VELTO_FIELD_OFFSET(C, soundOnRotate_)),
                           kRotateSoundFilter),
        kFieldFlagFileName);
    add(CreateFloatField("", "Sound length", VELTO_FIELD_OFFSET(C, soundLength_)), 0);
    return ok;
}

CTreeReliefMinigame::CTreeReliefMinigame() = default;
CTreeReliefMinigame::~CTreeReliefMinigame() = default;

// An index past the end and an entry that no longer resolves both give null.
std::shared_ptr<CTreeReliefMGBall> CTreeReliefMinigame::GetBall(std::size_t index) const {
    return index < balls_.size() ? balls_[index].Lock() : nullptr;
}

// Without a labyrinth nothing is linked, not even the balls to the minigame, and no starts are
// taken. Each further call captures the starts anew, so calling it in mid-game changes where Reset
// puts the balls.
void CTreeReliefMinigame::LinkPieces() {
    const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.Lock();
    if (!labyrinth)
        return;
    const std::shared_ptr<CTreeReliefMinigame> self = DynamicCast<CTreeReliefMinigame>(GetSelf());
    labyrinth->SetMinigame(self);
    labyrinth->SetBalls(balls_);
    for (const reference_ptr<CTreeReliefMGBall>& entry : balls_)
        if (const std::shared_ptr<CTreeReliefMGBall> ball = entry.Lock()) {
            ball->SetMinigame(self);
            ball->SetLabyrinth(labyrinth);
            ball->CaptureStart();
        }
}

void CTreeReliefMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    if (IsInEditHierarchy())
        return;
    // An inactive minigame is left unlinked here; BuildBoard links its pieces later.
    if (IsInteractive())
        LinkPieces();
}

void CTreeReliefMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    LinkPieces();
    // The reset goes back to the board as this activation found it, as the balls' starts do.
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.Lock())
        labyrinth->RecordInitialRotation();
}

// Stops at the first ball that is missing or away. With an empty list the answer is true.
bool CTreeReliefMinigame::AreAllBallsHome() const {
    for (const reference_ptr<CTreeReliefMGBall>& entry : balls_) {
        const std::shared_ptr<CTreeReliefMGBall> ball = entry.Lock();
        if (!ball || !ball->IsAtHome())
            return false;
    }
    return true;
}

void CTreeReliefMinigame::CheckWin() {
    if (AreAllBallsHome())
        Finish();
}

void CTreeReliefMinigame::Reset() {
    // A plain rotation change: no ball is carried back with the board.
    if (const std::shared_ptr<CTreeReliefMGLabyrinth> labyrinth = labyrinth_.Lock())
        labyrinth->SetRotation(labyrinth->GetInitialRotation());
    for (const reference_ptr<CTreeReliefMGBall>& entry : balls_)
        if (const std::shared_ptr<CTreeReliefMGBall> ball = entry.Lock())
            ball->RestoreStart();
}

} // namespace Velto
