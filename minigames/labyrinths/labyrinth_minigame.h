#pragma once
// CLabyrinthMinigame: the token labyrinth. Four direction buttons move every token that can go
// that way one path point along its graph; the buttons are locked while any token flies, and
// the game finishes at the landing that leaves every token on its end point.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CButton;
class CLabyrinthMGToken;

class CLabyrinthMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kDirections = 4;
    static constexpr const char* kButtonClickedFunction = "OnButtonClicked";

    CLabyrinthMinigame();
    ~CLabyrinthMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    // The first direction whose button is the clicked object moves every token that way; any
    // other object does nothing.
    void OnButtonClicked(const std::shared_ptr<CHierarchyObject>& clicked);
    // A token's flight began or ended.
    void TokenMoveStarted();
    void TokenMoveFinished();

    std::int32_t GetMovingTokenCount() const { return movingTokens_; }
    std::vector<std::shared_ptr<CLabyrinthMGToken>> GetTokens() const;
    // Top, Right, Bottom, Left; empty where the reference does not resolve.
    std::shared_ptr<CButton> GetButton(std::int32_t direction) const;
    const std::string& GetMoveSound() const { return moveSound_; }

private:
    // The registered form: the clicked button is the event's sender.
    void OnButtonClickedEvent(const SEventCallInfo& info);
    void SetButtonsNoInput(bool noInput);

    std::vector<reference_ptr<CLabyrinthMGToken>> tokens_;
    float tokenMoveTime_ = 0.5f;
    std::string moveSound_;
    reference_ptr<CButton> top_;
    reference_ptr<CButton> right_;
    reference_ptr<CButton> bottom_;
    reference_ptr<CButton> left_;
    // Tokens whose flight started and has not landed; not saved, as flights are not.
    std::int32_t movingTokens_ = 0;
};

} // namespace Velto
