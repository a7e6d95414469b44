/*
 * Runs a single mahjong piece as a small state machine (idle, moving, collected) on top of a
 * panel. StartMoveToCell and StartCollect leave the idle state, and Update carries the change
 * forward frame by frame until the piece stands on its new cell or has turned clear. The looks are
 * combined from the highlighted and selected flags, the panel's own colour and an extra additive
 * image made on demand. The owning minigame decides which pieces are free, supplies the colours
 * and receives the clicks. Alpha zero doubles as the lasting mark of a taken piece: it ends the
 * work in Update and is what a load recognises.
 */
#include "minigames/mahjong/mahjong_piece.h"

#include "core/kyve_interface.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/cursor.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/scene_math.h"

namespace Velto {

VELTO_RTTI_CLASS(CMahjongPiece, CPanel, "CMahjongPiece", 0);

namespace {

constexpr color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr color kClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr std::int32_t kAdditiveBlend = 2;

// Starts at a moderate speed, fastest near the middle, arrives with almost none.
float MoveProgress(float t) { return CatmullRom(-0.1f, 0.0f, 1.0f, 0.1f, t); }

} // namespace

bool CMahjongPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMahjongPiece;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // The call stands before "&& ok" so that a field is still registered after an earlier one
        // failed; the other way round, the first failure would skip the rest.
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "mahjong_column", VELTO_FIELD_OFFSET(C, column_)));
    add(CreateIntField("", "mahjong_layer", VELTO_FIELD_OFFSET(C, layer_)));
    add(CreateIntField("", "mahjong_row", VELTO_FIELD_OFFSET(C, row_)));
    add(CreateBoolField("", "mahjong_ho_picker", VELTO_FIELD_OFFSET(C, hoPicker_)));
    add(CreateReferenceField<CPanel>("", "lock_obj", VELTO_FIELD_OFFSET(C, lockObject_)));
    add(CreateBoolField("", "is_locked", VELTO_FIELD_OFFSET(C, locked_)));
    return ok;
}

// A random first wait of 15 to 40 seconds keeps the pieces' idle animations out of step; a draw of
// 0.4 gives 15 + 25 * 0.4 = 25.
CMahjongPiece::CMahjongPiece() : idleTimer_(15.0f + 25.0f * RandomUnitFloat()) {}
CMahjongPiece::~CMahjongPiece() = default;

// Walks up the parents to the nearest minigame and remembers it weakly, so the piece never keeps
// its board alive. Empty while the piece hangs under no minigame, which callers must allow for.
std::shared_ptr<CMahjongMinigame> CMahjongPiece::GetMinigame() const {
    if (std::shared_ptr<CMahjongMinigame> cached = minigame_.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
        if (std::shared_ptr<CMahjongMinigame> found = DynamicCast<CMahjongMinigame>(up)) {
            minigame_ = found;
            return found;
        }
    return nullptr;
}

// Looks.

IGfxImage2D* CMahjongPiece::AdditiveLayer() {
    // Built at the first request with the texture and size of that moment, and fully transparent,
    // so creating it changes nothing on screen. Null when the graphics object is not a 2D image.
    if (!additive_) {
        additive_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        if (!additive_)
            return nullptr;
        additive_->SetBlendMode(kAdditiveBlend);
        additive_->SetImage(GetTextureName());
        additive_->SetSize(GetWidth(), GetHeight());
        additive_->SetColor(color{0.0f, 0.0f, 0.0f, 0.0f});
        additive_->SetVisible(true);
    }
    return additive_.get();
}

// Scales the absolute alpha, so the glow weakens with a piece that is partly transparent: alpha
// 0.8 at intensity 0.5 gives 0.4.
color CMahjongPiece::HighlightOf(float intensity) const {
    color world = GetColorAbsolute();
    world.a *= intensity;
    return world;
}

void CMahjongPiece::ShowNormal() {
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (minigame && minigame->UsesAdditiveSelection()) {
        IGfxImage2D* layer = AdditiveLayer();
        // A selected piece keeps its glow when the pointer leaves; the highlight flag below is
        // cleared all the same.
        if (layer != nullptr && !selected_)
            layer->SetColor(kClear);
    } else if (!selected_) {
        SetColor(kWhite);
    }
    highlighted_ = false;
}

void CMahjongPiece::ShowHighlighted() {
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (!selected_ && minigame) {
        if (minigame->UsesAdditiveSelection()) {
            if (IGfxImage2D* layer = AdditiveLayer())
                layer->SetColor(HighlightOf(minigame->GetAdditiveIntensity()));
        } else {
            SetColor(minigame->GetHighlightColor());
        }
    }
    highlighted_ = true;
}

void CMahjongPiece::ShowSelected() {
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // Tinted before the glow is computed, because HighlightOf reads the piece's absolute colour.
    SetColor(minigame->GetSelectionColor());
    if (minigame->UsesAdditiveSelection())
        if (IGfxImage2D* layer = AdditiveLayer())
            layer->SetColor(HighlightOf(minigame->GetAdditiveIntensity()));
}

void CMahjongPiece::ShowUnselected() {
    SetColor(kWhite);
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (minigame && minigame->UsesAdditiveSelection())
        if (IGfxImage2D* layer = AdditiveLayer())
            layer->SetColor(kClear);
}

void CMahjongPiece::RefreshTint() {
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // A piece in motion is not tinted as blocked; EndMove calls this again once the piece is idle.
    if (!minigame->IsPieceFree(this) && animationState_ == kIdle) {
        ShowNormal();
        ShowUnselected();
        // Must come last: ShowUnselected has just set the panel to white and would wipe out this
        // tint.
        SetColor(minigame->GetNotCollectableColor());
        return;
    }
    SetColor(kWhite);
    if (highlighted_)
        ShowHighlighted();
    else
        ShowNormal();
    if (selected_)
        ShowSelected();
    else
        ShowUnselected();
}

// Animations.

void CMahjongPiece::EndCollectFade() {
    elapsed_ = duration_;
    // Clear alpha also stops Update from entering the collected branch again; the state itself
    // stays kCollected.
    SetAlpha(0.0f);
    SetScale({0.6f, 0.6f});
    SetVisible(false);
}

void CMahjongPiece::EndMove() {
    elapsed_ = duration_;
    SetPosition(moveTarget_);
    // Idle has to be set before RefreshTint, which applies the blocked tint to idle pieces and
    // would otherwise leave a covered piece white.
    animationState_ = kIdle;
    RefreshTint();
    SetNoInput(false);
}

void CMahjongPiece::Update(float seconds) {
    CPanel::Update(seconds);
    // SetLocked starts the lock's closing animation without waiting for it, so its end is polled
    // here and the panel hidden then.
    if (!locked_)
        if (const std::shared_ptr<CPanel> lock = lockObject_.Lock(); lock && lock->IsVisible() && !lock->IsPlaying())
            lock->SetVisible(false);

    idleTimer_ -= seconds;
    if (idleTimer_ < 0.0f) {
        Play();
        const float interval = [&] {
            const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
            return minigame ? minigame->GetIdleInterval() : 40.0f;
        }();
        // Between half and one and a half intervals: with 40 seconds, 20 to 60, and a draw of 0.25
        // gives 10 + 20 = 30.
        idleTimer_ = RandomUnitFloat() * interval + 0.5f * interval;
    }

    if (animationState_ == kCollected && GetColor().a > 0.0f) {
        // A positive duration means the built-in fade, a negative one that a scenario drives the
        // collection. Halfway through the fade alpha is 0.5 and scale 0.8; at the end 0 and 0.6,
        // the values EndCollectFade sets.
        if (duration_ > 0.0f) {
            elapsed_ += seconds;
            if (elapsed_ > duration_) {
                EndCollectFade();
            } else {
                const float f = elapsed_ / duration_;
                SetAlpha(1.0f - f);
                const float scale = 1.0f - 0.4f * f;
                SetScale({scale, scale});
            }
        } else {
            const std::shared_ptr<CScenario> scenario = collectionScenario_.lock();
            // A scenario that no longer exists counts as finished, so the piece cannot stay
            // waiting for it.
            if (!scenario || !scenario->IsPlaying()) {
                if (const std::shared_ptr<CParticleEffect2D> effect = collectionEffect_.lock())
                    effect->StopEmitters();
                collectionScenario_.reset();
                SetAlpha(0.0f);
            }
        }
    } else if (animationState_ == kMoving) {
        elapsed_ += seconds;
        if (elapsed_ > duration_) {
            EndMove();
        } else {
            // Halfway in time the curve gives 0.5625, so a move from x 100 to x 200 is then at
            // 156.25.
            const float f = MoveProgress(elapsed_ / duration_);
            SetPosition({moveStart_.x + (moveTarget_.x - moveStart_.x) * f,
                         moveStart_.y + (moveTarget_.y - moveStart_.y) * f});
        }
    }
}

void CMahjongPiece::StartCollect(const std::shared_ptr<CScenario>& scenario,
                                 const std::shared_ptr<CParticleEffect2D>& effect) {
    // A moving or already collected piece ignores the request, so a collection cannot start twice.
    if (animationState_ != kIdle)
        return;
    if (scenario) {
        collectionScenario_ = scenario;
        scenario->Play();
        // Marks the collection as scenario-driven for Update and PoseForSave.
        duration_ = -1.0f;
        if (effect) {
            effect->Play();
            collectionEffect_ = effect;
        }
    } else {
        elapsed_ = 0.0f;
        duration_ = kFadeDuration;
    }
    animationState_ = kCollected;
    SetNoInput(true);
}

void CMahjongPiece::StartMoveToCell() {
    if (animationState_ != kIdle)
        return;
    elapsed_ = 0.0f;
    duration_ = kMoveDuration;
    animationState_ = kMoving;
    moveStart_ = GetPosition();
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    moveTarget_ = minigame ? minigame->CellPosition(targetLayer_, targetColumn_, targetRow_, GetWidth(), GetHeight())
                           : moveStart_;
    SetNoInput(true);
    // The piece takes its new cell at the start of the move, while its position still travels
    // there. Code reading the cell sees the destination at once.
    SetCell(targetLayer_, targetColumn_, targetRow_);
}

// The next request to AdditiveLayer builds a fresh image from the current texture and size.
void CMahjongPiece::DropAdditiveLayer() {
    if (!additive_)
        return;
    RemoveGfxObject(additive_);
    additive_.reset();
}

void CMahjongPiece::PoseForSave(bool atMoveEnd) {
    if (!atMoveEnd) {
        // Undone in reverse order: this pose first, then the panel's, which was applied first. A
        // piece that was not posed has nothing to put back.
        if (savePose_.posed) {
            objectFlags_ = savePose_.flags;
            SetPosition(savePose_.position);
            SetScale(savePose_.scale);
            SetAlpha(savePose_.alpha);
            savePose_.posed = false;
        }
        CPanel::PoseForSave(false);
        return;
    }
    CPanel::PoseForSave(true);
    const bool moving = animationState_ == kMoving;
    const bool fading = animationState_ == kCollected && GetColor().a > 0.0f;
    if (!moving && !fading)
        return;
    // Recorded before anything below changes, as the later call with false restores exactly these
    // values.
    savePose_ = {true, GetPosition(), GetScale(), GetColor().a, objectFlags_};
    // Flags only, as a fade's pose: nothing is told and they are put back at once. The load
    // reads a clear piece as taken and gives a standing one its looks again.
    if (moving) {
        // The cell is already the target's, so the saved position and cell agree.
        SetPosition(moveTarget_);
        objectFlags_ &= ~kNoInput;
        return;
    }
    SetAlpha(0.0f);
    // Matches how each kind of collection ends: the fade also shrinks and hides the piece, a
    // scenario merely leaves it clear.
    if (duration_ > 0.0f) {
        SetScale({0.6f, 0.6f});
        objectFlags_ &= ~kVisible;
    }
}

// A collected piece still counts as animating after it has faded, since Update does not take it
// out of that state; StopAnimations does.
bool CMahjongPiece::IsAnimating() const { return animationState_ != kIdle || CPanel::IsAnimating(); }

void CMahjongPiece::StopAnimations() {
    CPanel::StopAnimations();
    if (animationState_ == kCollected) {
        EndCollectFade();
        animationState_ = kIdle;
    } else if (animationState_ == kMoving) {
        EndMove();
    }
}

void CMahjongPiece::SetLocked(bool locked, const std::string& lockTexture,
                              const std::shared_ptr<CParticleEffect2D>& unlockEffect) {
    locked_ = locked;
    if (locked) {
        // Without a texture the piece is locked but gets no lock panel.
        if (lockTexture.empty())
            return;
        const std::shared_ptr<CPanel> lock = DynamicCast<CPanel>(CreateChild("CPanel", "lock"));
        lockObject_ = lock;
        if (!lock)
            return;
        lock->SetTexture(lockTexture);
        lock->FitSizeToTexture();
        lock->SetPivotInCenter(true);
        lock->SetPosition({0.0f, 0.0f});
        lock->SetAlphaBlendMode(1);
        // Keeps the lock from taking the pointer input meant for the piece beneath it.
        lock->SetNoInput(true);
        return;
    }
    if (const std::shared_ptr<CPanel> lock = lockObject_.Lock())
        lock->Play();
    if (unlockEffect) {
        unlockEffect->Play();
        unlockEffect->SetAutoDelete(true);
    }
}

// Input.

void CMahjongPiece::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsPieceFree(this))
        ShowHighlighted();
}

void CMahjongPiece::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (highlighted_)
        ShowNormal();
}

void CMahjongPiece::MouseClick(std::int32_t button, const vec2& position) {
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    const std::shared_ptr<CMahjongMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsActive() || minigame->IsTimeFrozen() || minigame->IsHintScreenVisible())
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
    // A hidden cursor blocks the click; having no core or no cursor object does not.
    if (cursor && !cursor->GetCurrentCursor().visible)
        return;
    minigame->OnPieceClicked(DynamicCast<CMahjongPiece>(GetSelf()));
}

// Drawing.

void CMahjongPiece::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    // The additive image is separate from the panel's own, so it has to be resized along with it.
    if (field && additive_ && (field->GetName() == "Width" || field->GetName() == "Height"))
        additive_->SetSize(GetWidth(), GetHeight());
}

void CMahjongPiece::UpdateGfxObjects() {
    CPanel::UpdateGfxObjects();
    if (!additive_)
        return;
    // The world colour just reached the additive layer too: its look comes back.
    if (highlighted_)
        ShowHighlighted();
    else
        ShowNormal();
}

void CMahjongPiece::OnLoaded() {
    CPanel::OnLoaded();
    // Taken before the game was saved (faded out, or flown to its item and clear): the looks
    // would make it opaque again and the board would count it as standing.
    if (GetColor().a == 0.0f) {
        animationState_ = kCollected;
        SetNoInput(true);
        return;
    }
    ShowUnselected();
    ShowNormal();
    // Comes after the plain looks so that a blocked piece ends with its not-collectable tint.
    RefreshTint();
}

} // namespace Velto
