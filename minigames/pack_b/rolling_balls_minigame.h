#pragma once
// The rolling balls: a grid of walls, balls and finish points typed as a short text ("#" a
// wall, "@" a ball, "_" a finish point, anything else an empty cell; rows split by line
// breaks or by a backslash and "n"). Every change of the text deletes the board objects made
// before and makes them afresh, as ordinary saved children of the minigame; a load never
// reads the text. A clicked ball shows move buttons on its free neighbour cells; a pushed
// ball slides until a wall, a ball or the board's edge stops it. The puzzle is solved when
// every finish point holds a ball whose pattern is exactly the point's.
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CRollingBallsMinigame;

// The board text read apart from any object: the cells that make one, in reading order.
struct RollingBallsCell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    char kind = '.';
    // Every character but line breaks counts, from 1.
    std::uint32_t number = 0;
};

struct RollingBallsBoard {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Walls, balls and finish points only.
    std::vector<RollingBallsCell> cells;
};

RollingBallsBoard ParseRollingBallsBoard(const std::string& text);

class CRBObject : public CPanel {
public:
    CRBObject();
    ~CRBObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CRollingBallsMinigame> GetMinigame();
    std::int32_t GetBoardX() const { return boardX_; }
    std::int32_t GetBoardY() const { return boardY_; }
    void SetBoardCell(std::int32_t x, std::int32_t y) {
        boardX_ = x;
        boardY_ = y;
    }

private:
    std::int32_t boardX_ = 0;
    std::int32_t boardY_ = 0;
    std::weak_ptr<CRollingBallsMinigame> minigame_;
};

class CRBObstacle : public CRBObject {
public:
    CRBObstacle();
    ~CRBObstacle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CRBBall : public CRBObject {
public:
    CRBBall();
    ~CRBBall() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Left button and touch only.
    void MouseClick(std::int32_t button, const vec2& position) override;
    void OnFlightFinishedHook() override;

    const std::string& GetPattern() const { return pattern_; }
    void SetPattern(const std::string& pattern) { pattern_ = pattern; }
    std::int32_t GetStartX() const { return startX_; }
    std::int32_t GetStartY() const { return startY_; }
    void SetStartCell(std::int32_t x, std::int32_t y) {
        startX_ = x;
        startY_ = y;
    }
    void SetTargetCell(std::int32_t x, std::int32_t y) {
        targetX_ = x;
        targetY_ = y;
    }

private:
    std::string pattern_;
    std::int32_t startX_ = 0;
    std::int32_t startY_ = 0;
    std::int32_t targetX_ = 0;
    std::int32_t targetY_ = 0;
};

class CRBFinishPoint : public CRBObject {
public:
    CRBFinishPoint();
    ~CRBFinishPoint() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    const std::string& GetCorrectPattern() const { return correctPattern_; }

private:
    std::string correctPattern_;
};

class CRBMoveButton : public CRBObject {
public:
    static constexpr std::int32_t kUp = 0;
    static constexpr std::int32_t kDown = 1;
    static constexpr std::int32_t kLeft = 2;
    static constexpr std::int32_t kRight = 3;

    CRBMoveButton();
    ~CRBMoveButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void MouseClick(std::int32_t button, const vec2& position) override;

    std::int32_t GetButtonType() const { return buttonType_; }
    void SetButtonType(std::int32_t type) { buttonType_ = type; }

private:
    std::int32_t buttonType_ = kDown;
};

class CRollingBallsMinigame : public CBaseMinigame {
public:
    struct Cell {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Cell&) const = default;
    };

    CRollingBallsMinigame();
    ~CRollingBallsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // The start hook: the lists are filled from the objects below the minigame.
    void InitMinigame() override;
    void Solve() override;

    void GenerateBoard();
    void CollectBoard();
    bool IsCellFree(std::int32_t x, std::int32_t y) const;
    void ShowMoveButtons(std::int32_t x, std::int32_t y);
    void HideMoveButtons();
    void OnBallClicked(const std::shared_ptr<CRBBall>& ball);
    void OnMoveButtonClicked(const std::shared_ptr<CRBMoveButton>& button);
    Cell FindBallStop(std::int32_t x, std::int32_t y, std::int32_t direction) const;
    void OnBallArrived(const std::shared_ptr<CRBBall>& ball);
    bool IsSolved() const;
    void ResetBoard();

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool IsMoving() const { return moving_; }
    std::shared_ptr<CRBBall> GetSelectedBall() const { return selected_.lock(); }
    float GetObjectSize() const { return objectSize_; }
    std::uint32_t GetBoardWidth() const { return boardWidth_; }
    std::uint32_t GetBoardHeight() const { return boardHeight_; }
    std::vector<std::shared_ptr<CRBObstacle>> GetObstacles() const;
    std::vector<std::shared_ptr<CRBBall>> GetBalls() const;
    std::vector<std::shared_ptr<CRBFinishPoint>> GetFinishPoints() const;
    std::vector<std::shared_ptr<CRBMoveButton>> GetMoveButtons() const;

private:
    vec2 CellPosition(std::int32_t x, std::int32_t y) const;
    void FinishBallFlights();

    std::string boardDescription_;
    float objectSize_ = 30.0f;
    std::uint32_t boardWidth_ = 0;
    std::uint32_t boardHeight_ = 0;
    std::string obstacleTexture_;
    std::string ballTexture_;
    std::string finishPointTexture_;
    std::string moveButtonTexture_;
    float ballSpeed_ = 100.0f;

    bool moving_ = false;
    std::vector<std::weak_ptr<CRBObstacle>> obstacles_;
    std::vector<std::weak_ptr<CRBBall>> balls_;
    std::vector<std::weak_ptr<CRBFinishPoint>> finishPoints_;
    std::vector<std::weak_ptr<CRBMoveButton>> moveButtons_;
    std::weak_ptr<CRBBall> selected_;
};

} // namespace Velto
