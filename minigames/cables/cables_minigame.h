/*
 * Holds the whole state of one cable puzzle: its settings, the grid of plugs, the links that join
 * plugs in pairs, and the panels that show the symbols. The grid calls address a cell by an x and
 * y pair, while parts of the set-up use a single cell number. Plugs, panels and markers are held
 * through reference_ptr, but links through shared_ptr. Two flags start true, one for the board
 * set-up and one for settling, so a new object still has both ahead of it.
 */
#pragma once
// CCablesMinigame: the grid cable puzzle. Every cell of a rows x columns board shows a symbol;
// each cable joins two symbols and is correct when its two plugs sit on their cells, in either
// order. A plug dropped on a taken cell swaps with the plug there. The first load in play
// builds the board (shuffled symbols, plugs and ropes) and saves it with the project.
// "Horizontal Count" is the number of rows and "Vertical Count" the number of columns.
#include "core/math_types.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

// Forward declarations are enough here because these types appear only as arguments of shared_ptr
// and reference_ptr. A source that calls their members has to include their own headers.
class CCableConnector;
class CCableLink;
class CPanel;
class CParticleEffect2D;
class CWidget;

class CCablesMinigame : public CBaseMinigame {
public:
    // With both counts inside 2 to 20, a board has from 4 to 400 cells.
    static constexpr std::int32_t kMinCount = 2;
    static constexpr std::int32_t kMaxCount = 20;
    static constexpr std::int32_t kMinImageSize = 10;
    static constexpr std::int32_t kMaxImageSize = 1024;
    static constexpr std::int32_t kRandomCellDraws = 50;
    // Together with kSettleStep this gives 100 steps of 0.1, or 10 time units in all. Changing one
    // constant without the other changes that total.
    static constexpr std::int32_t kSettleSteps = 100;
    static constexpr float kSettleStep = 0.1f;

    CCablesMinigame();
    ~CCablesMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;
    void OnEnter() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    // The body is empty, so a call to Reset leaves plugs, links and progress exactly as they are.
    void Reset() override {}

    // Puts a released plug into the cell under it; the plug it pushed out, or empty.
    virtual std::shared_ptr<CCableConnector> DropConnector(const std::shared_ptr<CCableConnector>& plug,
                                                           bool allowDisplace);
    virtual void OnConnectorPlaced(const std::shared_ptr<CCableConnector>& plug);

    // The grid.
    bool PlaceConnectorAt(std::int32_t x, std::int32_t y, const std::shared_ptr<CCableConnector>& plug);
    std::shared_ptr<CCableConnector> MoveConnectorTo(std::int32_t x, std::int32_t y,
                                                     const std::shared_ptr<CCableConnector>& plug);
    void ReturnConnectorHome(const std::shared_ptr<CCableConnector>& plug);
    void CheckWin();
    // The absolute position of the cell's centre, "Connectors Shift" added in the board's frame.
    vec2 GetCellCenter(std::int32_t x, std::int32_t y) const;
    std::shared_ptr<CCableConnector> GetConnectorAt(std::int32_t x, std::int32_t y) const;

    // The board set-up's steps.
    void ShuffleTextures();
    void BuildSymbols();
    // Takes the cell as one number, unlike the grid calls with x and y. Both forms are plain
    // integers, so a caller must convert on purpose; the compiler will not catch a mix-up.
    std::shared_ptr<CCableConnector> CreateConnector(std::int32_t cell, const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CCableConnector> CreateConnectorInRandomCell(std::int32_t avoidA, std::int32_t avoidB,
                                                                 const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CCableConnector> CloneConnector(const std::shared_ptr<CCableConnector>& plugTemplate,
                                                    const std::shared_ptr<CHierarchyObject>& parent);
    bool CreateCord(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CHierarchyObject>& parent);

    void UpdateSymbols();
    std::string GetCellTexture(std::int32_t x, std::int32_t y) const;
    // The cell comes back through the two references. Check the result before using them, since
    // the signature does not promise that they are written on false.
    bool FindSymbolCell(std::int32_t symbol, std::int32_t& outX, std::int32_t& outY) const;
    // The event is named by text, so a misspelling here or in FireCableDrop compiles and shows up
    // only when the game runs.
    void FireCablePick() { RunEventActions("OnCablePick"); }
    void FireCableDrop() { RunEventActions("OnCableDrop"); }

    // Both conditions are needed: a finished puzzle may still be active, and must then no longer
    // count as interactive.
    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    std::int32_t GetColumns() const { return columns_; }
    std::int32_t GetRows() const { return rows_; }
    float GetCellWidth() const;
    float GetCellHeight() const;
    bool GetLockCorrect() const { return lockCorrect_; }
    bool GetAllowTouchGrab() const { return allowTouchGrab_; }
    bool GetAllowFastGrab() const { return allowFastGrab_; }
    std::int32_t GetLockedConnectorCursor() const { return lockedCursor_; }
    std::int32_t GetMissingCablesCount() const { return missingCables_; }
    bool GetNeedInit() const { return needInit_; }
    // This getter and the other container getters return a reference to the live member, not a
    // copy. The reference must not outlive the minigame, and iterators into it must not be kept
    // across a call that changes the container.
    const std::vector<std::shared_ptr<CCableLink>>& GetLinks() const { return links_; }
    const std::vector<reference_ptr<CCableConnector>>& GetConnectedMatrix() const { return matrix_; }
    const std::vector<std::string>& GetTexturesOrder() const { return texturesOrder_; }
    const std::vector<std::string>& GetDisplayedSymbols() const { return displayedSymbols_; }
    const std::vector<reference_ptr<CPanel>>& GetSymbolPanels() const { return symbols_; }
    const std::vector<reference_ptr<CPanel>>& GetUpperSymbols() const { return upperSymbols_; }
    bool IsSettlePending() const { return settlePending_; }

private:
    std::int32_t CellCount() const;
    bool InGrid(std::int32_t x, std::int32_t y) const;
    void ClearMatrixEntryOf(const std::shared_ptr<CCableConnector>& plug);
    void PutInCell(std::int32_t x, std::int32_t y, const std::shared_ptr<CCableConnector>& plug);
    void PlayCorrectEffect(const std::shared_ptr<CCableConnector>& plug);
    void AssignEnds(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CCableConnector>& x,
                    const std::shared_ptr<CCableConnector>& y);
    std::shared_ptr<CPanel> MakeSymbolPanel(const std::string& name);
    void BuildBoardOnce();
    bool IsEditor() const;

    // Rows and columns start at 0, below kMinCount, so a new object describes no cells until both
    // counts are set.
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t imagesWidth_ = 10;
    std::int32_t imagesHeight_ = 10;
    vec2 imagesShift_;
    std::vector<reference_ptr<CWidget>> markers_;
    vec2 connectorsShift_;
    std::vector<std::string> symbolsTextures_;
    std::vector<std::string> displayedSymbols_;
    reference_ptr<CCableConnector> referenceConnector_;
    std::string cordTexture_;
    std::string cordAdditiveTexture_;
    float cordWidth_ = 20.0f;
    std::int32_t missingCables_ = 0;
    bool lockCorrect_ = false;
    // The fade range and frequency have the same defaults as in CPhysicsCableObject. There the
    // frequency multiplies a clock in seconds inside a sine, so 6.2831855, two pi, gives one pulse
    // per second.
    float minCordFade_ = 0.0f;
    float maxCordFade_ = 1.0f;
    float cordFadeFrequency_ = 6.2831855f;
    bool allowTouchGrab_ = false;
    std::int32_t lockedCursor_ = 34;
    std::int32_t cordLength_ = 600;
    std::int32_t joints_ = 20;
    // The defaults here are 3 iterations and 3 levels, against 5 and 2 in CPhysicsCableObject, so
    // a rope that is not given these values runs on different ones.
    std::int32_t iterations_ = 3;
    std::int32_t levels_ = 3;
    float force_ = 20.0f;
    bool newPhysics_ = false;
    bool allowFastGrab_ = false;
    reference_ptr<CParticleEffect2D> correctFx_;
    // Starts true, so a new object reports through GetNeedInit that its board is still to be set
    // up.
    bool needInit_ = true;
    std::vector<reference_ptr<CCableConnector>> matrix_;
    std::vector<std::string> texturesOrder_;
    std::vector<reference_ptr<CPanel>> symbols_;
    std::vector<reference_ptr<CPanel>> upperSymbols_;

    // The list shares ownership of its links, so a link lives at least as long as its entry here.
    std::vector<std::shared_ptr<CCableLink>> links_;
    bool settlePending_ = true;
};

} // namespace Velto
