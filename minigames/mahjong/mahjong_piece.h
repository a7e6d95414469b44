#pragma once
// CMahjongPiece: one tile of the mahjong board. It shows its face, knows its cell (layer,
// column, row), and carries its own looks (normal, highlighted, selected, not collectable,
// optionally through an additive layer over the face), an idle animation at random intervals,
// the collect fade, the eased move to a new cell and the lock shown over a locked piece. The
// rules are the minigame's: the piece asks it whether it is free and hands it its clicks.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CMahjongMinigame;
class CParticleEffect2D;
class CScenario;
class IGfxImage2D;

class CMahjongPiece : public CPanel {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kMoving = 1;
    static constexpr std::int32_t kCollected = 2;
    static constexpr float kMoveDuration = 1.0f;
    static constexpr float kFadeDuration = 0.3f;

    CMahjongPiece();
    ~CMahjongPiece() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    // The collect and the move end at once with their end values (FinishAnimations too).
    void StopAnimations() override;
    void Update(float seconds) override;
    // Saved at the end of its move or collect: on its cell taking input, or taken and clear.
    void PoseForSave(bool atMoveEnd) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxObjects() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    virtual void ShowSelected();
    virtual void ShowUnselected();

    // The first CMahjongMinigame among the ancestors, kept once found.
    std::shared_ptr<CMahjongMinigame> GetMinigame() const;
    void ShowNormal();
    void ShowHighlighted();
    void RefreshTint();
    void StartCollect(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CParticleEffect2D>& effect);
    // Toward the target cell; the cell fields take it at once.
    void StartMoveToCell();
    // The additive layer goes; the next look makes it again from the current face.
    void DropAdditiveLayer();
    void SetLocked(bool locked, const std::string& lockTexture, const std::shared_ptr<CParticleEffect2D>& unlockEffect);

    std::int32_t GetLayer() const { return layer_; }
    std::int32_t GetColumn() const { return column_; }
    std::int32_t GetRow() const { return row_; }
    void SetCell(std::int32_t layer, std::int32_t column, std::int32_t row) {
        layer_ = layer;
        column_ = column;
        row_ = row;
    }
    std::int32_t GetTargetLayer() const { return targetLayer_; }
    std::int32_t GetTargetColumn() const { return targetColumn_; }
    std::int32_t GetTargetRow() const { return targetRow_; }
    void SetTargetCell(std::int32_t layer, std::int32_t column, std::int32_t row) {
        targetLayer_ = layer;
        targetColumn_ = column;
        targetRow_ = row;
    }
    bool IsHOPicker() const { return hoPicker_; }
    void SetHOPicker(bool on) { hoPicker_ = on; }
    bool IsLocked() const { return locked_; }
    std::shared_ptr<CPanel> GetLockObject() const { return lockObject_.Lock(); }
    std::int32_t GetAnimationState() const { return animationState_; }
    bool IsCollected() const { return animationState_ == kCollected; }
    float GetAnimationDuration() const { return duration_; }
    bool IsSelected() const { return selected_; }
    void SetSelected(bool on) { selected_ = on; }
    bool IsHighlighted() const { return highlighted_; }
    bool IsPlaced() const { return placed_; }
    void SetPlaced(bool on) { placed_ = on; }
    float GetIdleTimer() const { return idleTimer_; }
    const vec2& GetMoveTarget() const { return moveTarget_; }
    const std::shared_ptr<IGfxImage2D>& GetAdditiveLayer() const { return additive_; }

    // The minigame's pairing key of the face, kept while the face and the minigame's key
    // epoch are those it was worked out under; false when it must be worked out afresh.
    bool CachedPairingKey(std::uint32_t epoch, std::int32_t& outKey) const {
        if (keyEpoch_ != epoch || keyFace_ != GetTextureName())
            return false;
        outKey = pairingKey_;
        return true;
    }
    void KeepPairingKey(std::uint32_t epoch, std::int32_t key) const {
        keyEpoch_ = epoch;
        keyFace_ = GetTextureName();
        pairingKey_ = key;
    }

private:
    // Made on first need; empty when no drawable can be made.
    IGfxImage2D* AdditiveLayer();
    color HighlightOf(float intensity) const;
    void EndCollectFade();
    void EndMove();

    struct SSavePose {
        bool posed = false;
        vec2 position{0.0f, 0.0f};
        vec2 scale{1.0f, 1.0f};
        float alpha = 1.0f;
        std::uint32_t flags = 0;
    };

    std::int32_t column_ = -1;
    std::int32_t layer_ = -1;
    std::int32_t row_ = -1;
    bool hoPicker_ = false;
    reference_ptr<CPanel> lockObject_;
    bool locked_ = false;

    bool selected_ = false;
    bool highlighted_ = false;
    bool placed_ = false;
    std::int32_t animationState_ = kIdle;
    float elapsed_ = 0.0f;
    float duration_ = kMoveDuration;
    vec2 moveStart_{0.0f, 0.0f};
    vec2 moveTarget_{0.0f, 0.0f};
    std::int32_t targetLayer_ = 0;
    std::int32_t targetColumn_ = 0;
    std::int32_t targetRow_ = 0;
    mutable std::weak_ptr<CMahjongMinigame> minigame_;
    std::weak_ptr<CScenario> collectionScenario_;
    std::weak_ptr<CParticleEffect2D> collectionEffect_;
    std::shared_ptr<IGfxImage2D> additive_;
    float idleTimer_;
    SSavePose savePose_;
    mutable std::uint32_t keyEpoch_ = 0;
    mutable std::int32_t pairingKey_ = -1;
    mutable std::string keyFace_;
};

} // namespace Velto
