#pragma once
// The pieces of a sokoban board: everything that stands on it derives from CSokobanObject,
// which has grid coordinates, the cells it takes up around its pivot ("Object Layout"), an
// active flag and the flags the move rules and traps read. A piece joins the nearest board
// among its ancestors when it is set up, and leaves the board it joined when it is destroyed
// or moved. Only an active piece takes up cells. CSokobanPlayer is the one the board walks;
// CSokobanBlock is pushed.
#include "game/objects/game_object.h"
#include "minigames/sokoban/sokoban_layouts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CSokobanBoard;

class CSokobanObject : public CGameObject {
public:
    enum Kind : std::int32_t { kPlain = 0, kBlock = 1, kTrap = 2, kPlayer = 3, kCell = 4 };

    CSokobanObject();
    ~CSokobanObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // A piece has no input switching of its own: the three switch its activity.
    void EnableInput() override { SetActive(true); }
    void DisableInput() override { SetActive(false); }
    void SetInputEnabled(bool enabled) override { SetActive(enabled); }

    virtual std::int32_t GetKind() const { return kPlain; }
    virtual void SetUp();
    virtual void SetActive(bool on);

    // The nearest ancestor board, not the piece itself.
    std::shared_ptr<CSokobanBoard> FindBoard() const;
    // The board this piece is listed on; it may differ from FindBoard after a move.
    std::shared_ptr<CSokobanBoard> GetJoinedBoard() const { return joinedBoard_.lock(); }
    void AttachToBoard();
    void DetachFromBoard();
    void ResetOwnBoard();
    void ReloadLayout();

    // Fires the trigger of that name, then the actions of its event group.
    void FireEvent(const char* name);

    const std::vector<SokobanOffset>& GetLayoutCells() const { return layoutCells_; }
    std::int32_t GetColumn() const { return column_; }
    std::int32_t GetRow() const { return row_; }
    // Tells the joined board when a cell moves, so its look-up stays right.
    void SetCoordinates(std::int32_t column, std::int32_t row);
    std::int32_t GetInitialColumn() const { return initialColumn_; }
    std::int32_t GetInitialRow() const { return initialRow_; }
    void SetInitialCoordinates(std::int32_t column, std::int32_t row) {
        initialColumn_ = column;
        initialRow_ = row;
    }
    const vec2& GetRestingPosition() const { return restingPosition_; }
    void SetRestingPosition(const vec2& position) { restingPosition_ = position; }
    float GetRotationAngle() const { return rotationAngle_; }
    void SetRotationAngle(float radians) { rotationAngle_ = radians; }
    bool IsSetUp() const { return setUp_; }
    bool IsActiveOnBoard() const { return active_; }
    void SetActiveFlag(bool on) { active_ = on; }
    bool IsInitiallyActive() const { return initiallyActive_; }
    bool IsMovable() const { return movable_; }
    void SetMovable(bool on) { movable_ = on; }
    bool IsImmune() const { return immune_; }
    bool IsBlocker() const { return blocker_; }
    bool ShowsWhileActivating() const { return showWhileActivating_; }
    bool HidesWhileDeactivating() const { return hideWhileDeactivating_; }

    // Kept by the board: the place in its cell list, for the look-up by coordinates.
    std::uint64_t boardSequence = 0;

protected:
    // The layout's report through the log, with the piece's path.
    void ReportLayout(const SLayoutReport& report) const;

private:
    bool setUp_ = false;
    std::string objectLayout_;
    vec2 restingPosition_{0.0f, 0.0f};
    float rotationAngle_ = 0.0f;
    std::vector<SokobanOffset> layoutCells_;
    std::int32_t initialColumn_ = 0;
    std::int32_t initialRow_ = 0;
    std::int32_t column_ = 0;
    std::int32_t row_ = 0;
    bool initiallyActive_ = true;
    bool active_ = true;
    bool movable_ = true;
    bool immune_ = true;
    bool blocker_ = true;
    bool showWhileActivating_ = false;
    bool hideWhileDeactivating_ = false;
    float showDuration_ = 0.0f;
    float hideDuration_ = 0.0f;
    std::weak_ptr<CSokobanBoard> joinedBoard_;
};

class CSokobanBlock : public CSokobanObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // A block added in the editor or at run time starts not movable.
    void OnCreated(bool createdWhileLoading) override;
    std::int32_t GetKind() const override { return kBlock; }
};

class CSokobanPlayer : public CSokobanObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t GetKind() const override { return kPlayer; }
};

// Every sokoban event is a trigger as well as an event group, so trigger bindings reach it.
bool AddSokobanEvents(const std::shared_ptr<CClassTypeInfo>& classInfo, std::initializer_list<const char*> events);

} // namespace Velto
