#pragma once
// CTreeReliefMinigame: the tilt labyrinth. It links the labyrinth and the balls to each
// other and to itself when loaded while running and at every activation (taking the balls'
// start places and the labyrinth's rotation there), finishes once every ball is home, and
// on reset turns the labyrinth back and puts the balls on their starts. Solve is the
// framework's: the balls stay where they are.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CTreeReliefMGBall;
class CTreeReliefMGLabyrinth;

class CTreeReliefMinigame : public CBaseMinigame {
public:
    CTreeReliefMinigame();
    ~CTreeReliefMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void BuildBoard() override;
    void Reset() override;

    bool IsInteractive() const { return IsActive(); }
    std::shared_ptr<CTreeReliefMGLabyrinth> GetLabyrinth() const { return labyrinth_.Lock(); }
    std::shared_ptr<CTreeReliefMGBall> GetBall(std::size_t index) const;
    std::size_t GetBallCount() const { return balls_.size(); }
    void LinkPieces();
    bool AreAllBallsHome() const;
    void CheckWin();
    std::string GetSoundOnRotate() const { return soundOnRotate_; }
    float GetSoundLength() const { return soundLength_; }
    float GetAcceleration() const { return acceleration_; }

private:
    std::vector<reference_ptr<CTreeReliefMGBall>> balls_;
    float acceleration_ = 10.0f;
    reference_ptr<CTreeReliefMGLabyrinth> labyrinth_;
    std::string soundOnRotate_;
    float soundLength_ = 1.0f;
};

} // namespace Velto
