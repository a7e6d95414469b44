/*
 * Turns a click on a direction button into one step for the tokens and keeps the board locked
 * until they land. The click handler asks the tokens in turn to move; those that do call
 * TokenMoveStarted, and their landing hook calls TokenMoveFinished. The count of moving tokens
 * ties the two together: leaving zero locks the buttons, returning to zero unlocks them and tests
 * for the win. OnLoaded has to wire tokens and buttons first, since a token without its link back
 * reports nothing.
 */
#include "minigames/labyrinths/labyrinth_minigame.h"

#include "minigames/labyrinths/labyrinth_mg_token.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/button.h"

namespace Velto {

VELTO_RTTI_CLASS(CLabyrinthMinigame, CBaseMinigame, "CLabyrinthMinigame", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

} // namespace

bool CLabyrinthMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CLabyrinthMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CLabyrinthMGToken>("", "Tokens", VELTO_FIELD_OFFSET(C, tokens_)), 0);
    add(CreateFloatField("", "Token Move Time", VELTO_FIELD_OFFSET(C, tokenMoveTime_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Move Sound", VELTO_FIELD_OFFSET(C, moveSound_)), kSoundFilter),
        kFieldFlagFileName);
    // In the order of the directions.
    CClassTypeInfo::BeginGroup("Buttons");
    add(CreateReferenceField<CButton>("", "Top", VELTO_FIELD_OFFSET(C, top_)), 0);
    add(CreateReferenceField<CButton>("", "Right", VELTO_FIELD_OFFSET(C, right_)), 0);
    add(CreateReferenceField<CButton>("", "Bottom", VELTO_FIELD_OFFSET(C, bottom_)), 0);
    add(CreateReferenceField<CButton>("", "Left", VELTO_FIELD_OFFSET(C, left_)), 0);
    CClassTypeInfo::BeginGroup("");
    // OnLoaded connects the buttons by this same name, so registration and connections must share
    // the constant.
    ok = classInfo->AddFunction(MakeFunctionDef(kButtonClickedFunction, &C::OnButtonClickedEvent)) != nullptr && ok;
    return ok;
}

CLabyrinthMinigame::CLabyrinthMinigame() = default;
CLabyrinthMinigame::~CLabyrinthMinigame() = default;

// The result holds its tokens, so a loop over it stays valid if an event action changes the list
// or deletes a token meanwhile. Entries that do not resolve are left out and so cannot hold up the
// win.
std::vector<std::shared_ptr<CLabyrinthMGToken>> CLabyrinthMinigame::GetTokens() const {
    std::vector<std::shared_ptr<CLabyrinthMGToken>> tokens;
    for (const reference_ptr<CLabyrinthMGToken>& entry : tokens_)
        if (std::shared_ptr<CLabyrinthMGToken> token = entry.Lock())
            tokens.push_back(std::move(token));
    return tokens;
}

std::shared_ptr<CButton> CLabyrinthMinigame::GetButton(std::int32_t direction) const {
    switch (direction) {
    case 0:
        return top_.Lock();
    case 1:
        return right_.Lock();
    case 2:
        return bottom_.Lock();
    case 3:
        return left_.Lock();
    default:
        return nullptr;
    }
}

void CLabyrinthMinigame::SetButtonsNoInput(bool noInput) {
    for (std::int32_t direction = 0; direction < kDirections; ++direction)
        if (const std::shared_ptr<CButton> button = GetButton(direction))
            button->SetNoInput(noInput);
}

void CLabyrinthMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // In the editor nothing is wired: the tokens keep their own flight time and the buttons get no
    // connection here.
    if (IsInEditHierarchy())
        return;
    const std::shared_ptr<CLabyrinthMinigame> self = DynamicCast<CLabyrinthMinigame>(GetSelf());
    for (const std::shared_ptr<CLabyrinthMGToken>& token : GetTokens()) {
        // The board's time replaces the flight time the token had of its own.
        token->SetFlightTime(tokenMoveTime_);
        token->SetMinigame(self);
    }
    // Once: a restored tree may bring its connections along.
    for (std::int32_t direction = 0; direction < kDirections; ++direction)
        if (const std::shared_ptr<CButton> button = GetButton(direction))
            button->ConnectTriggerOnce("OnClick", self, kButtonClickedFunction, false);
    // No flight survives a load, so a game saved while its tokens flew would keep the arrows
    // locked for good.
    if (IsActive())
        SetButtonsNoInput(false);
}

void CLabyrinthMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    SetButtonsNoInput(false);
}

void CLabyrinthMinigame::OnButtonClickedEvent(const SEventCallInfo& info) {
    OnButtonClicked(DynamicCast<CHierarchyObject>(info.sender));
}

void CLabyrinthMinigame::OnButtonClicked(const std::shared_ptr<CHierarchyObject>& clicked) {
    // An empty pointer would equal the first button reference that does not resolve, and the
    // tokens would move that way.
    if (!clicked)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (std::int32_t direction = 0; direction < kDirections; ++direction) {
        if (GetButton(direction) != clicked)
            continue;
        // The first token to start already locks the buttons; that stops further clicks, not this
        // loop, so the others still get their step.
        for (const std::shared_ptr<CLabyrinthMGToken>& token : GetTokens())
            token->TryMove(direction);
        return;
    }
}

void CLabyrinthMinigame::TokenMoveStarted() {
    // Three tokens started by one click lock the buttons and play the sound once, on the step from
    // 0 to 1, and leave the count at 3.
    if (movingTokens_ == 0) {
        SetButtonsNoInput(true);
        if (!moveSound_.empty())
            PlaySound(moveSound_);
    }
    ++movingTokens_;
}

void CLabyrinthMinigame::TokenMoveFinished() {
    --movingTokens_;
    // With three in flight, the first two landings leave 2 and 1 and stop here. The final flags
    // are set at departure, so testing them earlier could finish the game with a token still in
    // the air.
    if (movingTokens_ != 0)
        return;
    SetButtonsNoInput(false);
    for (const std::shared_ptr<CLabyrinthMGToken>& token : GetTokens())
        if (!token->IsOnFinalPosition())
            return;
    Finish();
}

void CLabyrinthMinigame::Solve() {
    // The tokens' event actions run inside the loop below and may let go of the minigame.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (const std::shared_ptr<CLabyrinthMGToken>& token : GetTokens())
        token->SolveToken();
    // The tokens' stopped flights never land.
    movingTokens_ = 0;
    SetButtonsNoInput(true);
    CBaseMinigame::Solve();
}

void CLabyrinthMinigame::Reset() {
    for (const std::shared_ptr<CLabyrinthMGToken>& token : GetTokens())
        token->ResetToken();
    // The dropped flights report no landing. Left at 2, the count would go to 3 at the next step
    // without locking the buttons, and back to 2 at its landing without reaching the win test.
    movingTokens_ = 0;
    SetButtonsNoInput(false);
}

} // namespace Velto
