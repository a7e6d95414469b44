/*
 * Builds a sliding-ball puzzle from a text map and runs it: a selected ball rolls in a chosen
 * direction until a wall, another ball or the board edge stops it. A changed description
 * regenerates the pieces, while the start of play only gathers those already in the hierarchy.
 * Clicks on pieces are forwarded to the minigame found among their ancestors, which picks the stop
 * cell and starts the flight; its end stores the new cell and triggers the win test. The minigame
 * refers to its pieces weakly, so the hierarchy decides how long they live.
 */
#include "minigames/pack_b/rolling_balls_minigame.h"

#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/group.h"

namespace Velto {

VELTO_RTTI_CLASS(CRBObject, CPanel, "CRBObject", 0);
VELTO_RTTI_CLASS(CRBObstacle, CRBObject, "CRBObstacle", 0);
VELTO_RTTI_CLASS(CRBBall, CRBObject, "CRBBall", 0);
VELTO_RTTI_CLASS(CRBFinishPoint, CRBObject, "CRBFinishPoint", 0);
VELTO_RTTI_CLASS(CRBMoveButton, CRBObject, "CRBMoveButton", 0);
VELTO_RTTI_CLASS(CRollingBallsMinigame, CBaseMinigame, "CRollingBallsMinigame", 0);

namespace {

// Used both to register the field and to recognise its change notification, so the two uses cannot
// drift apart.
constexpr const char* kBoardDescription = "Board description";
constexpr const char* kBoardHelp =
    "The board is generated automatically after this field is changed.\n"
    "# - wall\n@ - ball\n_ - finish point\n. - empty field";
// The generated groups, in their child order.
constexpr const char* kObstacleGroup = "Obstacles";
constexpr const char* kFinishPointGroup = "FinishPoints";
constexpr const char* kBallGroup = "Balls";
constexpr const char* kMoveButtonGroup = "MoveButtons";
// The index of a name is stored as the button's type, so this order has to agree with the
// direction constants of CRBMoveButton.
constexpr const char* const kMoveButtonNames[] = {"MoveButton_Up", "MoveButton_Down", "MoveButton_Left",
                                                  "MoveButton_Right"};

// Every object of the class below root, depth first, an object before its children.
template <class T>
void CollectBelow(const CHierarchyObject& root, std::vector<std::weak_ptr<T>>& out) {
    for (CHierarchyObject* child : root.GetChildren()) {
        if (child == nullptr)
            continue;
        // GetChildren hands out raw pointers; GetSelf supplies the shared pointer that the cast
        // and the weak entry need.
        if (std::shared_ptr<T> typed = DynamicCast<T>(child->GetSelf()))
            out.push_back(typed);
        // The descent continues below matching and non-matching objects alike, so pieces are found
        // at any depth and need not sit directly in their generated group.
        CollectBelow(*child, out);
    }
}

// Turns weak entries into strong ones, skipping the expired, so callers can use every result
// without a null check while the returned vector keeps the pieces alive. The order is kept, but
// the source list is not pruned, so an index into the result need not match an index into the
// list.
template <class T>
std::vector<std::shared_ptr<T>> LiveEntries(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    alive.reserve(list.size());
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

} // namespace

// Turns the map text into cells with a zero-based column and row. The height is the number of rows
// and the width is the longest row, so rows may differ in length. For the two rows "#.@" and "_."
// the board is 3 by 2, with '#' at (0,0) numbered 1, '@' at (2,0) numbered 3 and '_' at (0,1)
// numbered 4.
RollingBallsBoard ParseRollingBallsBoard(const std::string& text) {
    std::string unescaped = text;
    // Unescaping rewrites the string in place, hence the copy, and must come before the split
    // because it can change where the rows end.
    UnescapeText(unescaped);
    std::vector<std::string> rows;
    SplitString(unescaped, rows, "\n", false);
    RollingBallsBoard board;
    board.height = static_cast<std::uint32_t>(rows.size());
    std::uint32_t number = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& row = rows[r];
        if (row.size() > board.width)
            board.width = static_cast<std::uint32_t>(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            // Counts every character, including those that place nothing, and runs on across rows.
            // Each number is therefore unique on the board and can serve as a suffix for object
            // names.
            ++number;
            const char kind = row[i];
            // Any other character yields no cell but still takes up a column, so it acts as an
            // empty field just like '.'.
            if (kind == '#' || kind == '@' || kind == '_')
                board.cells.push_back({static_cast<std::int32_t>(i), static_cast<std::int32_t>(r), kind, number});
        }
    }
    return board;
}

// CRBObject

bool CRBObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRBObject;
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Board position X", VELTO_FIELD_OFFSET(C, boardX_))),
                              kFieldFlagReported) != nullptr;
    // The new field is added before the old result is tested, so an earlier failure does not stop
    // the remaining fields from being registered.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Board position Y", VELTO_FIELD_OFFSET(C, boardY_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CRBObject::CRBObject() = default;
CRBObject::~CRBObject() = default;

// Walks up the parents to the nearest enclosing minigame and remembers it weakly, so later calls
// skip the walk and the piece does not keep its minigame alive. Returns null when no ancestor is
// one, and callers have to check for that. A failed search is not remembered, so the next call
// tries again.
std::shared_ptr<CRollingBallsMinigame> CRBObject::GetMinigame() {
    if (std::shared_ptr<CRollingBallsMinigame> cached = minigame_.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
        if (std::shared_ptr<CRollingBallsMinigame> minigame = DynamicCast<CRollingBallsMinigame>(parent)) {
            minigame_ = minigame;
            return minigame;
        }
    return nullptr;
}

// CRBObstacle

CRBObstacle::CRBObstacle() = default;
CRBObstacle::~CRBObstacle() = default;

// CRBBall

bool CRBBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRBBall;
    CClassTypeInfo::BeginGroup("");
    // IsSolved and Solve compare this with a finish point's pattern for exact string equality.
    bool ok = classInfo->AddField(SetFieldDescription(
                  CreateStringField("", "Pattern", VELTO_FIELD_OFFSET(C, pattern_)),
                  "This pattern must match finish point correct pattern to finish the game.")) != nullptr;
    // The start cell is a registered field because CollectBoard gathers existing balls without
    // working out their cells again, and ResetBoard depends on it.
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Board start position X", VELTO_FIELD_OFFSET(C, startX_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Board start position Y", VELTO_FIELD_OFFSET(C, startY_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CRBBall::CRBBall() = default;
CRBBall::~CRBBall() = default;

void CRBBall::MouseClick(std::int32_t button, const vec2& position) {
    // Holds a reference for the whole call, so the ball survives even if the base handler or the
    // minigame drops the last other one.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    // The panel has already seen the click by now; this test only limits which buttons can select
    // a ball.
    if (button != 0 && button != 3)
        return;
    if (const std::shared_ptr<CRollingBallsMinigame> minigame = GetMinigame())
        minigame->OnBallClicked(DynamicCast<CRBBall>(GetSelf()));
}

// Ends a roll, whether called after a real flight or directly by OnMoveButtonClicked when no
// flight could start. Without an enclosing minigame the board cell is left as it was.
void CRBBall::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    const std::shared_ptr<CRollingBallsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // The cell must be stored before the minigame is told, because OnBallArrived reads it to place
    // the move buttons and to test for a win. Until this point the ball still counts as standing
    // on the cell it left.
    SetBoardCell(targetX_, targetY_);
    minigame->OnBallArrived(DynamicCast<CRBBall>(GetSelf()));
}

// CRBFinishPoint

bool CRBFinishPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRBFinishPoint;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(SetFieldDescription(
               CreateStringField("", "Correct Pattern", VELTO_FIELD_OFFSET(C, correctPattern_)),
               "This pattern must match ball pattern to finish the game.")) != nullptr;
}

CRBFinishPoint::CRBFinishPoint() = default;
CRBFinishPoint::~CRBFinishPoint() = default;

// CRBMoveButton

bool CRBMoveButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRBMoveButton;
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Button Type", VELTO_FIELD_OFFSET(C, buttonType_))),
                           kFieldFlagReported) != nullptr;
}

CRBMoveButton::CRBMoveButton() = default;
CRBMoveButton::~CRBMoveButton() = default;

void CRBMoveButton::MouseClick(std::int32_t button, const vec2& position) {
    // Same protection as in CRBBall: the button must outlive the handlers it calls.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    if (const std::shared_ptr<CRollingBallsMinigame> minigame = GetMinigame())
        minigame->OnMoveButtonClicked(DynamicCast<CRBMoveButton>(GetSelf()));
}

// CRollingBallsMinigame

bool CRollingBallsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CRollingBallsMinigame;
    // Makes the reset callable by name through reflection; callers depend on this exact string.
    bool ok = classInfo->AddFunction(MakeFunctionDef("ResetBoard", &C::ResetBoard)) != nullptr;
    CClassTypeInfo::BeginGroup("");
    // Folds each result into the overall success flag. Because the field is created before the
    // lambda runs, one failure does not prevent the later registrations.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    // Texture fields are plain strings marked as file names and given an image filter.
    const auto addTexture = [&](const char* name, std::uint16_t offset) {
        add(ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(CreateStringField("", name, offset), kImageFileFilter)),
                            kFieldFlagFileName));
    };
    add(classInfo->AddField(
        SetFieldDescription(CreateStringField("", kBoardDescription, VELTO_FIELD_OFFSET(C, boardDescription_)), kBoardHelp)));
    add(classInfo->AddField(SetFieldDescription(CreateFloatField("", "Object size", VELTO_FIELD_OFFSET(C, objectSize_)),
                                                "Size of a single object on board.")));
    add(ApplyFieldFlags(classInfo->AddField(CreateUIntField("", "Board Width", VELTO_FIELD_OFFSET(C, boardWidth_))),
                        kFieldFlagReported));
    add(ApplyFieldFlags(classInfo->AddField(CreateUIntField("", "Board Height", VELTO_FIELD_OFFSET(C, boardHeight_))),
                        kFieldFlagReported));
    addTexture("Obstacle Textures", VELTO_FIELD_OFFSET(C, obstacleTexture_));
    addTexture("Ball Textures", VELTO_FIELD_OFFSET(C, ballTexture_));
    addTexture("Finish Point Textures", VELTO_FIELD_OFFSET(C, finishPointTexture_));
    addTexture("Move Button Textures", VELTO_FIELD_OFFSET(C, moveButtonTexture_));
    add(classInfo->AddField(SetFieldDescription(CreateFloatField("", "Ball speed", VELTO_FIELD_OFFSET(C, ballSpeed_)),
                                                "Speed of the ball in pixels per second.")));
    return ok;
}

CRollingBallsMinigame::CRollingBallsMinigame() = default;
CRollingBallsMinigame::~CRollingBallsMinigame() = default;

std::vector<std::shared_ptr<CRBObstacle>> CRollingBallsMinigame::GetObstacles() const { return LiveEntries(obstacles_); }
std::vector<std::shared_ptr<CRBBall>> CRollingBallsMinigame::GetBalls() const { return LiveEntries(balls_); }
std::vector<std::shared_ptr<CRBFinishPoint>> CRollingBallsMinigame::GetFinishPoints() const {
    return LiveEntries(finishPoints_);
}
std::vector<std::shared_ptr<CRBMoveButton>> CRollingBallsMinigame::GetMoveButtons() const {
    return LiveEntries(moveButtons_);
}

// Gives the position for a cell by scaling it with the object size: with a size of 50, cell (2,1)
// lies at (100,50). Since y grows with the row number, moving up means a smaller y.
vec2 CRollingBallsMinigame::CellPosition(std::int32_t x, std::int32_t y) const {
    return {static_cast<float>(x) * objectSize_, static_cast<float>(y) * objectSize_};
}

// The lists are emptied before the base class tears down, so the piece getters return nothing from
// then on.
void CRollingBallsMinigame::Destroy() {
    obstacles_.clear();
    balls_.clear();
    finishPoints_.clear();
    moveButtons_.clear();
    CBaseMinigame::Destroy();
}

void CRollingBallsMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    // Only the description triggers a rebuild here. A new object size or texture name reaches the
    // pieces when the board is next generated, while the ball speed is read afresh at each move.
    if (field && field->GetName() == kBoardDescription)
        GenerateBoard();
}

// Replaces the generated groups with new ones built from the description. Anything added by hand
// inside those groups goes with them, and so do patterns set on the old balls and finish points.
// Does nothing while the minigame has no owning hierarchy, since objects are created and deleted
// through it.
void CRollingBallsMinigame::GenerateBoard() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // Old groups are found by name, so renaming a group constant would leave the matching group of
    // an already built board in place beside the new one.
    for (const char* name : {kObstacleGroup, kFinishPointGroup, kBallGroup, kMoveButtonGroup})
        if (const std::shared_ptr<CHierarchyObject> old = FindChild(name))
            hierarchy->DeleteObject(old);
    // Something else may still hold a deleted piece, in which case its weak entry would not have
    // expired; clearing keeps old pieces from blocking cells on the new board.
    balls_.clear();
    obstacles_.clear();
    finishPoints_.clear();
    moveButtons_.clear();

    const std::shared_ptr<CClassTypeInfo>& groupClass = CGroup::StaticClassInfo();
    const std::shared_ptr<CHierarchyObject> obstacles = hierarchy->NewObjectOfClass(kObstacleGroup, groupClass, self);
    const std::shared_ptr<CHierarchyObject> finishPoints = hierarchy->NewObjectOfClass(kFinishPointGroup, groupClass, self);
    const std::shared_ptr<CHierarchyObject> balls = hierarchy->NewObjectOfClass(kBallGroup, groupClass, self);
    const std::shared_ptr<CHierarchyObject> buttons = hierarchy->NewObjectOfClass(kMoveButtonGroup, groupClass, self);

    // Sets the current cell together with the position, as the rules read the cell while the
    // player sees the position. A ball's start cell is recorded separately.
    const auto place = [&](CRBObject& object, std::int32_t x, std::int32_t y, const std::string& texture) {
        object.SetWidth(objectSize_);
        object.SetHeight(objectSize_);
        object.SetPosition(CellPosition(x, y));
        object.SetBoardCell(x, y);
        object.SetTexture(texture);
    };

    for (std::int32_t k = 0; k < 4; ++k) {
        const std::shared_ptr<CRBMoveButton> button = DynamicCast<CRBMoveButton>(
            hierarchy->NewObjectOfClass(kMoveButtonNames[k], CRBMoveButton::StaticClassInfo(), buttons));
        if (!button)
            continue;
        button->SetButtonType(k);
        button->SetWidth(objectSize_);
        button->SetHeight(objectSize_);
        // A provisional place only: the buttons start hidden, and ShowMoveButtons positions each
        // one before making it visible.
        button->SetPosition(CellPosition(0, k));
        button->SetTexture(moveButtonTexture_);
        button->SetVisible(false);
        moveButtons_.push_back(button);
    }

    const RollingBallsBoard board = ParseRollingBallsBoard(boardDescription_);
    // Stored in fields because the start of play does not parse the text again; IsCellFree and
    // FindBallStop take their bounds from here.
    boardHeight_ = board.height;
    boardWidth_ = board.width;
    for (const RollingBallsCell& cell : board.cells) {
        // For the map "#.@" this gives the names "Obstacle1" and "Ball3".
        const std::string number = std::to_string(cell.number);
        switch (cell.kind) {
        case '#':
            if (const auto obstacle = DynamicCast<CRBObstacle>(
                    hierarchy->NewObjectOfClass("Obstacle" + number, CRBObstacle::StaticClassInfo(), obstacles))) {
                place(*obstacle, cell.x, cell.y, obstacleTexture_);
                obstacles_.push_back(obstacle);
            }
            break;
        case '_':
            if (const auto point = DynamicCast<CRBFinishPoint>(
                    hierarchy->NewObjectOfClass("FinishPoint" + number, CRBFinishPoint::StaticClassInfo(), finishPoints))) {
                place(*point, cell.x, cell.y, finishPointTexture_);
                finishPoints_.push_back(point);
            }
            break;
        case '@':
            if (const auto ball =
                    DynamicCast<CRBBall>(hierarchy->NewObjectOfClass("Ball" + number, CRBBall::StaticClassInfo(), balls))) {
                place(*ball, cell.x, cell.y, ballTexture_);
                // Remembered apart from the current cell, which changes with each roll, so that
                // ResetBoard can bring the ball back.
                ball->SetStartCell(cell.x, cell.y);
                balls_.push_back(ball);
            }
            break;
        default:
            break;
        }
    }
}

void CRollingBallsMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    CollectBoard();
}

// Rebuilds the piece lists from the hierarchy, which covers boards whose pieces were not generated
// by this instance. The move buttons are hidden last because HideMoveButtons works from the list
// just filled.
void CRollingBallsMinigame::CollectBoard() {
    // Refilled, not appended: a board generated in this session is listed already.
    obstacles_.clear();
    balls_.clear();
    finishPoints_.clear();
    moveButtons_.clear();
    CollectBelow(*this, obstacles_);
    CollectBelow(*this, balls_);
    CollectBelow(*this, finishPoints_);
    CollectBelow(*this, moveButtons_);
    HideMoveButtons();
}

// A cell is free when it lies on the board and holds neither a wall nor a ball. Finish points do
// not block, and cells past the end of a short row count as free because the bounds are those of
// the widest row.
bool CRollingBallsMinigame::IsCellFree(std::int32_t x, std::int32_t y) const {
    // Widening to 64 bits compares the signed coordinate with the unsigned size without a sign
    // conversion.
    if (x < 0 || y < 0 || static_cast<std::int64_t>(x) >= boardWidth_ || static_cast<std::int64_t>(y) >= boardHeight_)
        return false;
    for (const std::shared_ptr<CRBObstacle>& obstacle : GetObstacles())
        if (obstacle->GetBoardX() == x && obstacle->GetBoardY() == y)
            return false;
    for (const std::shared_ptr<CRBBall>& ball : GetBalls())
        if (ball->GetBoardX() == x && ball->GetBoardY() == y)
            return false;
    return true;
}

// Puts each button on the neighbouring cell in its direction, provided that cell is free. For a
// ball at (0,2) the left button would need (-1,2), which is off the board, so it stays hidden.
void CRollingBallsMinigame::ShowMoveButtons(std::int32_t x, std::int32_t y) {
    for (const std::shared_ptr<CRBMoveButton>& button : GetMoveButtons()) {
        Cell cell{0, 0};
        switch (button->GetButtonType()) {
        case CRBMoveButton::kUp: cell = {x, y - 1}; break;
        case CRBMoveButton::kDown: cell = {x, y + 1}; break;
        case CRBMoveButton::kLeft: cell = {x - 1, y}; break;
        case CRBMoveButton::kRight: cell = {x + 1, y}; break;
        default: break;
        }
        if (IsCellFree(cell.x, cell.y)) {
            button->SetPosition(CellPosition(cell.x, cell.y));
            button->SetVisible(true);
        } else {
            // Hiding has to be explicit, since the button may still be showing from another ball
            // or an earlier cell.
            button->SetVisible(false);
        }
    }
}

void CRollingBallsMinigame::HideMoveButtons() {
    for (const std::shared_ptr<CRBMoveButton>& button : GetMoveButtons())
        button->SetVisible(false);
}

// Selects a ball, or deselects it when it is clicked again. Clicking a different ball moves the
// selection straight over, and the buttons are repositioned around it. Clicks during a roll are
// ignored, so the selected ball stays the one that is moving.
void CRollingBallsMinigame::OnBallClicked(const std::shared_ptr<CRBBall>& ball) {
    if (!IsInteractive() || !ball || moving_)
        return;
    if (ball == selected_.lock()) {
        selected_.reset();
        HideMoveButtons();
        return;
    }
    selected_ = ball;
    ShowMoveButtons(ball->GetBoardX(), ball->GetBoardY());
}

// Rolls the selected ball in the button's direction. The ball stays selected, which OnBallArrived
// relies on.
void CRollingBallsMinigame::OnMoveButtonClicked(const std::shared_ptr<CRBMoveButton>& button) {
    const std::shared_ptr<CRBBall> ball = selected_.lock();
    if (!IsInteractive() || !button || !ball || moving_)
        return;
    HideMoveButtons();
    const Cell stop = FindBallStop(ball->GetBoardX(), ball->GetBoardY(), button->GetButtonType());
    // The flag and the target cell are set before the flight starts, because the arrival code
    // copies the target and clears the flag. Setting them afterwards would undo an arrival that
    // happens at once.
    moving_ = true;
    ball->SetTargetCell(stop.x, stop.y);
    const vec2 to = CellPosition(stop.x, stop.y);
    if (ball->FlyTo(ball->GetPosition(), to, ballSpeed_, false, CObject2DFlight::kFixedSpeed))
        return;
    // No flight (no speed, no cell size, no distance): the ball arrives at once, so the
    // moving flag never sticks.
    ball->SetPosition(to);
    // Runs the same steps as the end of a real flight: the target becomes the board cell, and the
    // minigame then clears the flag and tests for a win.
    ball->OnFlightFinishedHook();
}

// Finds the last free cell in a straight line. The stop starts at the board edge and each blocker
// between it and the ball pulls it closer, so the order of the blockers does not matter. Rolling
// left from x = 5 with blockers at 1 and 3, the stop goes from 0 to 2 to 4; taken in reverse, 3
// gives 4 and 1 is then ignored.
CRollingBallsMinigame::Cell CRollingBallsMinigame::FindBallStop(std::int32_t x, std::int32_t y,
                                                               std::int32_t direction) const {
    std::vector<Cell> blockers;
    for (const std::shared_ptr<CRBObstacle>& obstacle : GetObstacles())
        blockers.push_back({obstacle->GetBoardX(), obstacle->GetBoardY()});
    // The rolling ball is in this list too, but the strict comparisons with its own coordinate
    // below keep it from blocking itself. Finish points are not listed, so a ball can roll right
    // across one.
    for (const std::shared_ptr<CRBBall>& ball : GetBalls())
        blockers.push_back({ball->GetBoardX(), ball->GetBoardY()});
    const std::int32_t lastColumn = static_cast<std::int32_t>(boardWidth_) - 1;
    const std::int32_t lastRow = static_cast<std::int32_t>(boardHeight_) - 1;
    std::int32_t stop = 0;
    switch (direction) {
    case CRBMoveButton::kLeft:
        stop = 0;
        for (const Cell& b : blockers)
            if (b.y == y && stop <= b.x && b.x < x)
                stop = b.x + 1;
        return {stop, y};
    case CRBMoveButton::kRight:
        // On a board 8 wide the stop starts at column 7; a blocker at 6 brings it to 5 for a ball
        // at 2. A ball already next to a blocker gets its own cell back.
        stop = lastColumn;
        for (const Cell& b : blockers)
            if (b.y == y && x < b.x && b.x <= stop)
                stop = b.x - 1;
        return {stop, y};
    case CRBMoveButton::kUp:
        stop = 0;
        for (const Cell& b : blockers)
            if (b.x == x && stop <= b.y && b.y < y)
                stop = b.y + 1;
        return {x, stop};
    case CRBMoveButton::kDown:
        stop = lastRow;
        for (const Cell& b : blockers)
            if (b.x == x && y < b.y && b.y <= stop)
                stop = b.y - 1;
        return {x, stop};
    default:
        // An unknown direction leaves the ball where it is.
        return {x, y};
    }
}

// Handles the end of a roll using the selection, not the ball passed in. The buttons reappear
// around the new cell, so the player can roll the same ball again without reselecting it.
void CRollingBallsMinigame::OnBallArrived(const std::shared_ptr<CRBBall>&) {
    const std::shared_ptr<CRBBall> selected = selected_.lock();
    if (!selected)
        return;
    ShowMoveButtons(selected->GetBoardX(), selected->GetBoardY());
    moving_ = false;
    if (IsSolved()) {
        // The buttons were shown again just above, so a win has to hide them before finishing.
        HideMoveButtons();
        Finish();
    }
}

// Each finish point needs a ball on its cell with an equal pattern. Balls left over do not matter,
// and a board without finish points counts as solved. As the test runs on arrival, merely rolling
// over a finish point does not fit it.
bool CRollingBallsMinigame::IsSolved() const {
    const std::vector<std::shared_ptr<CRBFinishPoint>> points = GetFinishPoints();
    if (points.empty())
        return true;
    const std::vector<std::shared_ptr<CRBBall>> balls = GetBalls();
    for (const std::shared_ptr<CRBFinishPoint>& point : points) {
        bool fitted = false;
        for (const std::shared_ptr<CRBBall>& ball : balls)
            if (ball->GetBoardX() == point->GetBoardX() && ball->GetBoardY() == point->GetBoardY() &&
                ball->GetPattern() == point->GetCorrectPattern()) {
                fitted = true;
                break;
            }
        if (!fitted)
            return false;
    }
    return true;
}

void CRollingBallsMinigame::FinishBallFlights() {
    for (const std::shared_ptr<CRBBall>& ball : GetBalls())
        if (ball->IsFlightActive())
            ball->FinishAnimations();
}

// Gives each finish point the first unused ball with its pattern and moves that ball there. With
// points A, A and balls A, B, A, the first point takes ball 0 and the second ball 2, while B stays
// put. A point without a matching ball is passed over.
void CRollingBallsMinigame::Solve() {
    // Running flights are ended first, so that none goes on moving a ball after it has been
    // placed.
    FinishBallFlights();
    const std::vector<std::shared_ptr<CRBBall>> balls = GetBalls();
    // Marks the balls already used, so that two points with the same pattern cannot claim the same
    // one.
    std::vector<bool> placed(balls.size(), false);
    for (const std::shared_ptr<CRBFinishPoint>& point : GetFinishPoints())
        for (std::size_t i = 0; i < balls.size(); ++i)
            if (!placed[i] && balls[i]->GetPattern() == point->GetCorrectPattern()) {
                balls[i]->SetPosition(CellPosition(point->GetBoardX(), point->GetBoardY()));
                placed[i] = true;
                break;
            }
    HideMoveButtons();
    CBaseMinigame::Solve();
}

// Returns every ball to its start cell and clears the selection, leaving the generated pieces and
// their patterns as they are.
void CRollingBallsMinigame::ResetBoard() {
    for (const std::shared_ptr<CRBBall>& ball : GetBalls()) {
        // The flight is ended before the start cell is written, so an arrival it reports cannot
        // overwrite that cell with the roll's target.
        if (ball->IsFlightActive())
            ball->FinishAnimations();
        // Cell and position are restored together, so the blocking rules agree with what is drawn.
        ball->SetBoardCell(ball->GetStartX(), ball->GetStartY());
        ball->SetPosition(CellPosition(ball->GetStartX(), ball->GetStartY()));
    }
    selected_.reset();
    HideMoveButtons();
}

} // namespace Velto
