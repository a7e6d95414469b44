#pragma once
// Place and toggle: elements dragged onto a board of fields. A drop on an active field
// occupies it and toggles the fields of its row and column outward, up to the first field
// that is not part of the board; lifting the element undoes the toggle. The board is solved
// when every field holds an element. A container creates a grid of elements beside itself.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;
class CPlaceAndToggleMinigame;

class CPlaceAndToggleMinigameElement : public CPanel {
public:
    CPlaceAndToggleMinigameElement();
    ~CPlaceAndToggleMinigameElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    virtual void SetMinigame(const std::shared_ptr<CPlaceAndToggleMinigame>& minigame);
    // Takes the current position first when none was taken yet.
    virtual vec2 GetStartingPosition();

    std::shared_ptr<CPlaceAndToggleMinigame> GetMinigame() const { return minigame_.Lock(); }
    bool IsPositionInitialized() const { return positionInitialized_; }

private:
    // The minigame when it takes input now.
    std::shared_ptr<CPlaceAndToggleMinigame> InteractiveMinigame() const;

    vec2 startingPosition_{};
    bool positionInitialized_ = false;
    reference_ptr<CPlaceAndToggleMinigame> minigame_;
};

class CPlaceAndToggleMinigameElContainer : public CPanel {
public:
    static constexpr const char* kElementName = "Minigame_Element_";

    CPlaceAndToggleMinigameElContainer();
    ~CPlaceAndToggleMinigameElContainer() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Render() override;
    void UpdateGfxLayer(bool changed) override;

    // Stored rows and columns above this are taken as it: each cell is an element or an image.
    static constexpr std::int32_t kMaxCellsASide = 64;

    // An empty minigame means the first one of the hierarchy.
    virtual void FillWithElements(std::shared_ptr<CPlaceAndToggleMinigame> minigame);

    const std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>>& Elements() const { return elements_; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& PreviewImages() const { return previews_; }
    void SetGrid(std::int32_t rows, std::int32_t columns) {
        rows_ = rows;
        columns_ = columns;
    }

private:
    void LayerPreviews();

    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> elements_;
    std::vector<std::shared_ptr<IGfxImage2D>> previews_;
    std::int32_t rows_ = 2;
    std::int32_t columns_ = 2;
    std::uint32_t firstLayer_ = 0;
};

class CPlaceAndToggleMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kNoField = 0;
    static constexpr std::int32_t kInactive = 1;
    static constexpr std::int32_t kActive = 2;
    static constexpr std::int32_t kOccupied = 3;

    CPlaceAndToggleMinigame();
    ~CPlaceAndToggleMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;
    void Render() override;
    void UpdateGfxLayer(bool changed) override;

    virtual void ToggleLines(std::int32_t x, std::int32_t y);
    virtual void BuildFieldImages();
    virtual void InitFieldStates();
    virtual std::string GetElementTexture() const { return elementTexture_; }
    virtual vec2 GetFieldSize() const { return fieldSize_; }
    virtual void AutoSolve();
    virtual bool IsSolved() const;
    virtual std::int32_t GetFieldState(std::int32_t x, std::int32_t y) const;
    virtual void SetFieldState(std::int32_t x, std::int32_t y, std::int32_t state);
    virtual bool CanPlaceAt(const vec2& p);
    // The centre of the field the element is to stand on, (0, 0) for a refused drop.
    virtual vec2 PlaceElementAt(const vec2& p);
    virtual void RemoveElementAt(const vec2& p);

    bool IsInteractive() const { return CanInteract(); }
    // False for a point outside every field, or without a usable field size.
    bool FieldOf(const vec2& p, std::int32_t& x, std::int32_t& y) const;
    // Whole columns and rows of "Board Size".
    std::int32_t Columns() const;
    std::int32_t Rows() const;
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> Elements();

    void SetBoardSize(const vec2& size) { boardSize_ = size; }
    void SetFieldSize(const vec2& size) { fieldSize_ = size; }
    std::vector<vec2>& ExcludedFields() { return excludedFields_; }
    std::vector<vec2>& StartFields() { return startFields_; }
    void SetTextures(const std::string& inactive, const std::string& active, const std::string& element) {
        inactiveTexture_ = inactive;
        activeTexture_ = active;
        elementTexture_ = element;
    }
    const std::vector<std::int32_t>& FieldStates() const { return fieldStates_; }
    std::vector<std::int32_t>& GameState() { return gameState_; }
    const std::vector<std::shared_ptr<IGfxImage2D>>& FieldImages() const { return fieldImages_; }

private:
    std::size_t FieldCount() const;
    // True when the list fits the board and holds only known states.
    bool IsUsableState(const std::vector<std::int32_t>& states) const;
    void RestoreStates(const std::vector<std::int32_t>& states);
    void PrepareElements();
    void LayerImages();

    vec2 boardSize_{5.0f, 5.0f};
    vec2 fieldSize_{50.0f, 50.0f};
    std::vector<vec2> excludedFields_;
    std::vector<vec2> startFields_;
    std::string inactiveTexture_;
    std::string activeTexture_;
    std::string elementTexture_;
    std::vector<std::int32_t> fieldStates_;
    std::vector<std::int32_t> gameState_;
    std::vector<std::shared_ptr<IGfxImage2D>> fieldImages_;
    std::uint32_t firstLayer_ = 0;
};

} // namespace Velto
