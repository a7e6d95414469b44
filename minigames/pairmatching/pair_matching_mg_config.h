#pragma once
// CPairMatchingMGConfig: the authored settings of a pair-matching board, copied into the
// minigame before each build. The number of pairs, the randomized-positions flag and the block
// percentage are not reflected, so a board always takes their constructor values.
#include "game/hidden_objects/ho_minigame_host.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchyObject2D;
class CLabel;

class CPairMatchingMGConfig : public CHoMinigameConfig {
public:
    CPairMatchingMGConfig();
    ~CPairMatchingMGConfig() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::vector<reference_ptr<CWidget>> pieceTemplates;
    std::vector<std::string> pieceTextures;
    std::string selectSound;
    std::string deselectSound;
    std::string properSelectSound;
    std::string wrongSelectSound;
    reference_ptr<CHierarchyObject2D> collectEffect;
    reference_ptr<CHierarchyObject2D> flightDestination;
    float flightTime = 5.0f;
    float reshuffleTime = 1.0f;
    float delayBeforeHide = 0.5f;
    std::string debugFont = "default";
    reference_ptr<CLabel> itemsLabel;
    reference_ptr<CLabel> availablePairsLabel;
    const std::int32_t numberOfPairs = 15;
    const bool randomizedPositions = true;
    const std::int32_t blockPercentage = 10;
};

} // namespace Velto
