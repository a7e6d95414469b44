#pragma once
// Crossed wires: switches (check boxes) wired to lamps (panels). Each lamp counts the checked
// switches wired to it and cross-fades to the picture of its count; the board is solved when
// every lamp has its wanted count. A move that overloads a lamp plays its scenario, and then
// the whole board resets. While fades or those scenarios run the switches take no input.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/checkbox.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCrossedWiresMinigame;
class CScenario;

class CCrossedWiresMGElement : public CPanel {
public:
    static constexpr const char* kFadePanelName = "FadeTexture";

    CCrossedWiresMGElement();
    ~CCrossedWiresMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void FadeEnd();

    void SetOwner(const std::shared_ptr<CCrossedWiresMinigame>& owner) { owner_ = owner; }
    void CreateFadeTexture();
    void IncreaseConnections();
    void DecreaseConnections();

    std::uint32_t GetActiveConnections() const { return activeConnections_; }
    void SetActiveConnections(std::uint32_t count) { activeConnections_ = count; }
    std::uint32_t GetMaxActiveConnections() const { return maxActiveConnections_; }
    const std::vector<std::string>& GetStateTextures() const { return stateTextures_; }
    // The first state's picture, or none when the list or its first entry is empty.
    void ShowFirstState();
    const std::shared_ptr<CPanel>& GetFadePanel() const { return fadePanel_; }

private:
    void CrossFade(std::uint32_t from, std::uint32_t to);
    std::string StateTexture(std::uint32_t index) const;

    std::vector<std::string> stateTextures_;
    reference_ptr<CScenario> maxExceededScenario_;
    float fadeTime_ = 1.0f;
    std::uint32_t maxActiveConnections_ = 0;
    std::uint32_t activeConnections_ = 0;

    std::shared_ptr<CPanel> fadePanel_;
    std::weak_ptr<CCrossedWiresMinigame> owner_;
};

class CCrossedWiresMGButton : public CCheckbox {
public:
    CCrossedWiresMGButton();
    ~CCrossedWiresMGButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void ApplyToElements();

    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void MouseButtonDown(std::int32_t key) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    void SetOwner(const std::shared_ptr<CCrossedWiresMinigame>& owner) { owner_ = owner; }
    bool IsRequiredForSolution() const { return requiredForSolution_; }

private:
    bool BoardAcceptsInput() const;

    bool requiredForSolution_ = false;
    std::vector<reference_ptr<CCrossedWiresMGElement>> connectedElements_;
    std::weak_ptr<CCrossedWiresMinigame> owner_;
};

class CCrossedWiresMinigame : public CBaseMinigame {
public:
    CCrossedWiresMinigame();
    ~CCrossedWiresMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void InitMinigame() override;
    void Solve() override;
    void Reset() override;

    void CollectPieces();
    void CheckSolved();
    void ShowSolution();
    void ScenarioFinished();
    // A solved board finishes once the last fade of its move has ended.
    void FinishIfSettled();
    bool AcceptsInput() const { return IsActive() && pendingFades_ == 0 && pendingScenarios_ == 0; }

    void AddPendingFade() { ++pendingFades_; }
    void AddPendingScenario() { ++pendingScenarios_; }
    // The end of one fade of a move: a reset after an overload, or the finish of a solved board.
    void OnFadeEnded();
    void SetMaxExceeded() { maxExceeded_ = true; }

    std::int32_t GetPendingFades() const { return pendingFades_; }
    std::int32_t GetPendingScenarios() const { return pendingScenarios_; }
    bool IsSolved() const { return solved_; }
    bool IsMaxExceeded() const { return maxExceeded_; }
    std::vector<std::shared_ptr<CCrossedWiresMGButton>> GetButtons() const;
    std::vector<std::shared_ptr<CCrossedWiresMGElement>> GetElements() const;

private:
    std::vector<std::weak_ptr<CCrossedWiresMGButton>> buttons_;
    std::vector<std::weak_ptr<CCrossedWiresMGElement>> elements_;
    std::int32_t pendingFades_ = 0;
    std::int32_t pendingScenarios_ = 0;
    bool maxExceeded_ = false;
    bool solved_ = false;
};

} // namespace Velto
