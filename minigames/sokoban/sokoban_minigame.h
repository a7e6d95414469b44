#pragma once
// CSokobanMinigame: a sokoban board under the minigame framework. It finds the first board in
// its subtree at its one-time start, puts the board back to its initial position on every
// activation and locks it when skipped or finished. The board's "OnSolved" reaches the game
// through the project's triggers; nothing here watches the board.
#include "minigames/framework/base_minigame.h"

#include <memory>

namespace Velto {

class CSokobanBoard;

class CSokobanMinigame : public CBaseMinigame {
public:
    CSokobanMinigame();
    ~CSokobanMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    // Locks the board, moving no piece, then finishes.
    void Solve() override;
    void Reset() override;

    const std::shared_ptr<CSokobanBoard>& GetBoard() const { return board_; }

private:
    std::shared_ptr<CSokobanBoard> board_;
    bool createHidden_ = false;
    bool showWhileStarting_ = false;
    bool hideWhileFinishing_ = false;
};

} // namespace Velto
