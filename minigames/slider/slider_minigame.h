#pragma once
// CSliderMinigame: the shell of the sliding-block puzzle. It owns one or more CSliderBoard
// objects anywhere in its subtree, keeps one of them current, forwards the framework's start,
// build, skip, finish and reset to it and moves on to the next board when one is solved.
// Solving does not finish it: the last board's "OnSolved" actions or a skip do.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CSliderBoard;

class CSliderMinigame : public CBaseMinigame {
public:
    CSliderMinigame();
    ~CSliderMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void NextBoard();
    virtual void StartCurrentBoard();

    void Finish() override;
    // The framework's one-time start.
    void InitMinigame() override;
    void BuildBoard() override;
    // Locks the current board and tests it, moving no block, then finishes.
    void Solve() override;
    void Reset() override;

    // Depth first, the root first.
    static void CollectBoards(CHierarchyObject& root, std::vector<std::shared_ptr<CSliderBoard>>& outBoards);

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    std::shared_ptr<CSliderBoard> GetCurrentBoard() const { return currentBoard_; }
    std::uint32_t GetCurrentBoardIndex() const { return currentBoardIndex_; }
    std::size_t GetBoardCount() const { return boards_.size(); }

private:
    std::shared_ptr<CSliderBoard> currentBoard_;
    bool createHidden_ = false;
    bool showWhileStarting_ = false;
    bool hideWhileFinishing_ = false;
    std::uint32_t currentBoardIndex_ = 0;
    std::vector<std::weak_ptr<CSliderBoard>> boards_;
};

} // namespace Velto
