#pragma once
// CEvidencePin: the picture of a pin that holds an evidence piece on the board. Placed as a
// child of a piece, it never takes input, so clicks reach the piece under it; the piece fades
// its pins out while it is handled and in again when it rests.
#include "game/objects/game_object.h"

namespace Velto {

class CEvidencePin : public CGameObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Transparent to input from the moment it belongs to a hierarchy, whatever its saved
    // input flags say.
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
};

} // namespace Velto
