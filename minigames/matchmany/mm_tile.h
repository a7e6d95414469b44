#pragma once
// CMMTile: one cell of the match-many board, a panel holding as children at most one object
// (its current gem, or an obstacle, explosive or pick item in its place) and at most one
// shield. As its scene loads it makes its own copies of its gem and shield templates; during
// play it hands its gem over to falling, forgets destroyed objects, and takes the obstacles
// and pick items the board places on it.
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CMatchManyMinigame;
class CMMObject;
class CMMObstacle;
class CMMShield;

// What a pick item does when the board puts it on a tile as the board is built; the pick item
// class implements it.
class IMMBarricadeBuilder {
public:
    virtual void BuildBarricadesNow() = 0;

protected:
    ~IMMBarricadeBuilder() = default;
};

class CMMTile : public CPanel {
public:
    CMMTile();
    ~CMMTile() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // The editor preview: the gem template's first stage, "tile_template.png" without one.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // A child that leaves may be the held object: the tile looks again at its next update.
    void RemoveChildAt(std::size_t index) override;

    bool HasHeldObject() const;
    std::shared_ptr<CMMObject> GetHeldObject() const;
    std::shared_ptr<CMMObject> GetCurrentGem() const;
    std::shared_ptr<CMMShield> GetCurrentShield() const;
    bool IsGemDropTarget() const { return gemDropTarget_; }
    bool IsHOGenerationPoint() const { return hoGenerationPoint_; }
    bool GeneratesPickItemAtStart() const { return pickItemAtStart_; }
    std::shared_ptr<CMMObject> GetGemTemplate() const;
    std::shared_ptr<CMMShield> GetShieldTemplate() const;
    bool HasNoGemTemplate() const;
    void SetGemTemplate(const std::shared_ptr<CMMObject>& gem);
    void SetShieldTemplate(const std::shared_ptr<CMMShield>& shield);
    void SetCurrentGem(const std::shared_ptr<CMMObject>& gem);

    void DestroyShield(float delay);
    // The object left the tile: the board handles it first, then the tile lets go of it.
    void OnObjectDestroyed(const std::shared_ptr<CMMObject>& object);
    std::shared_ptr<CMatchManyMinigame> GetMinigame() const;
    // Every child deleted, the last first; "Gem" stays.
    void ClearTile();
    // Only the two references; the children stay.
    void ForgetObjects();
    // The resting gem under the new parent where it stood; empty, nothing changed, for a gem
    // that moves, counts down or transforms, or an object that is not a gem.
    std::shared_ptr<CMMObject> DetachGem(const std::shared_ptr<CHierarchyObject>& newParent);
    void PlaceObstacle(const std::shared_ptr<CMMObstacle>& source);
    // The template must be a pick item; at the board build its barricades are built at once,
    // during play its scenarios are copied and its barricade effect goes to "Garbage".
    void PlacePickItem(const std::shared_ptr<CMMObject>& source, bool atBoardBuild);

    // The cell the board's last grid build put the tile in; (-1, -1) before one.
    std::int32_t GetGridColumn() const { return gridColumn_; }
    std::int32_t GetGridRow() const { return gridRow_; }
    void SetGridCell(std::int32_t column, std::int32_t row) {
        gridColumn_ = column;
        gridRow_ = row;
    }

private:
    // An empty tile's refill, when the board is running.
    void RefillFromBoard();
    // Clones the template under the tile; the clone, or empty.
    std::shared_ptr<CMMObject> CloneTemplate(const std::shared_ptr<CMMObject>& source);
    // Texture stage 0, the tile's size, a centred pivot, (0, 0), the template and its type.
    void DressClone(CMMObject& clone, const CMMObject& source) const;
    // The clone's own copies of the template's scenarios, found by name.
    void BindOwnScenarios(CMMObject& clone, const CMMObject& source) const;
    // New copies of the template's scenarios, bound to the clone.
    void CopyScenarios(CMMObject& clone, const CMMObject& source) const;
    void Instantiate(const std::shared_ptr<CMMObject>& source, bool shield);
    // The copy of the template's barricade effect that came with the clone, renamed, under "Garbage".
    void MoveBarricadeEffectToGarbage(CMMObject& clone, const CMMObject& source) const;
    void ApplyPreview();

    reference_ptr<CMMObject> gem_;
    reference_ptr<CMMShield> shield_;
    reference_ptr<CMMObject> currentGem_;
    // What the update found in currentGem_ last: every frame of a fall asks it again.
    CLiveReference<CMMObject> heldFound_;
    reference_ptr<CMMShield> currentShield_;
    bool hoGenerationPoint_ = false;
    bool pickItemAtStart_ = false;
    bool gemDropTarget_ = true;

    bool initialised_ = false;
    mutable std::weak_ptr<CMatchManyMinigame> minigame_;
    std::int32_t gridColumn_ = -1;
    std::int32_t gridRow_ = -1;
};

} // namespace Velto
