#pragma once
// The memo: placeholders below "Objects Root" are replaced by copies of a piece template,
// dealt at random into pairs that each show one texture of the list. The player turns two
// pieces; equal ones are collected (their "End" scenario plays, a copy of the collect effect
// flies off, "OnPairCollected" fires), unequal ones turn back. The last pair finishes. The
// pieces' looks live in the template's own "Select" and "End" scenarios and "GFX" panel.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CScenario;
class CWidget;
struct SEventCallInfo;

class CMemoMinigame : public CBaseMinigame {
public:
    static constexpr float kEffectFlightSeconds = 1.5f;
    static constexpr float kEffectAmplitude = 100.0f;
    static constexpr float kEffectLifeSeconds = 10.0f;

    CMemoMinigame();
    ~CMemoMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnLeave() override;
    void BuildBoard() override;
    // The memo has no reset of its own, and says nothing either.
    void Reset() override {}

    // The clicked piece is the call's sender.
    void ObjectSelected(const SEventCallInfo& info);
    void SelectObject(const std::shared_ptr<CHierarchyObject>& object);
    void CheckSelected();
    // The sender is the "End" scenario of a collected piece.
    void DoCollectEffect(const SEventCallInfo& info);
    void CollectEffectFrom(const std::shared_ptr<CHierarchyObject>& scenario);

    std::int32_t GetPairs() const { return pairs_; }
    std::shared_ptr<CWidget> GetSelected1() const;
    std::shared_ptr<CWidget> GetSelected2() const;
    std::size_t GetEffectCopyCount() const { return effectCopies_.size(); }
    std::shared_ptr<CHierarchyObject2D> GetEffectCopy(std::size_t index) const;

private:
    struct SEffectCopy {
        float secondsLeft = 0.0f;
        std::weak_ptr<CHierarchyObject2D> copy;
    };

    void PlayMemoSound(const std::string& name);
    // True when a piece below the root is bound to this minigame already: the cards were dealt.
    bool IsDealt(const std::shared_ptr<CHierarchyObject>& root) const;

    reference_ptr<CHierarchyObject> objectsRoot_;
    reference_ptr<CWidget> pieceTemplate_;
    std::vector<std::string> textures_;
    std::string selectSound_;
    std::string properSelectSound_;
    std::string wrongSelectSound_;
    reference_ptr<CHierarchyObject2D> collectEffect_;
    reference_ptr<CHierarchyObject2D> flightDestination_;
    std::int32_t pairs_ = 0;
    reference_ptr<CWidget> selected1_;
    reference_ptr<CWidget> selected2_;
    std::vector<SEffectCopy> effectCopies_;
};

} // namespace Velto
