/*
 * Cuts one picture into a grid of tiles, swaps them about, and lets the player drag or click pairs
 * back until each tile rests on its home cell. OnLoaded builds the tiles and restores or shuffles
 * them; gestures then start flights that Update steps, and Update declares the win once nothing
 * moves and every tile is home. Where a tile belongs is fixed at creation, while its place on the
 * board exists only as a pixel position that is divided back into a cell when needed. The order of
 * the tile list ties the save string to the tiles, and the order of the separate drawable list
 * decides layering.
 */
#include "minigames/pack_b/relief_minigame.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "core/random.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/matrix4.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CReliefMinigame, CBaseMinigame, "CReliefMinigame", 0);

namespace {

constexpr const char* kReliefImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";
constexpr const char* kReliefSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kOnSelect = "OnSelect";
constexpr const char* kOnDeselect = "OnDeselect";
constexpr const char* kOnSwap = "OnSwap";
constexpr std::int32_t kReliefLeftButton = 0;
constexpr std::int32_t kReliefTouch = 3;
constexpr float kMinSpeedFloor = 1.0f;
constexpr float kMinTimeCeiling = 0.1f;
const color kUntinted{1.0f, 1.0f, 1.0f, 1.0f};

// Gives the part after the last dot, so "Piece.Width" yields "Width" and a name without a dot is
// returned whole. The view points into the field's own name and must not outlive it; a null field
// gives an empty view.
std::string_view ReliefFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// A usable cell size: positive and finite.
bool UsableCell(float size) { return size > 0.0f && std::isfinite(size); }

// trunc(value / cell) as an int; false when it is no number an int holds.
bool TruncCell(float value, float cell, std::int32_t& out) {
    // A failed call leaves out untouched, so callers see whatever they initialised it with.
    if (!UsableCell(cell))
        return false;
    // Rounds toward zero: with a cell of 100, 250 gives 2, and both 30 and -30 give 0.
    const float q = std::trunc(value / cell);
    // The upper test is >= because 2147483648 is exact as a float but one more than an int32
    // holds; converting such a value would be undefined. NaN and infinity are caught by the first
    // test.
    if (!std::isfinite(q) || q < -2147483648.0f || q >= 2147483648.0f)
        return false;
    out = static_cast<std::int32_t>(q);
    return true;
}

float Distance(const vec2& a, const vec2& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

Matrix4 Translation(const vec2& at) { return Matrix4::MakeTranslation({at.x, at.y, 0.0f}); }

// A matrix of zeros collapses every corner onto one point, so the image draws nothing while its
// visible flag stays as it was.
Matrix4 HiddenMatrix() {
    Matrix4 zero;
    std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
    return zero;
}

} // namespace

// Writes one number per tile in list order, joined by colons, with the row in the high byte and
// the column in the low byte: column 3, row 2 becomes 2 * 256 + 3 = 515.
std::string FormatReliefSaveString(const std::vector<SReliefCell>& cells) {
    std::string text;
    char field[16];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int value = (cells[i].row & 255) * 256 + (cells[i].column & 255);
        std::snprintf(field, sizeof field, "%d", value);
        if (i > 0)
            text += ':';
        text += field;
    }
    return text;
}

// Reverses FormatReliefSaveString: 515 gives column 515 & 255 = 3 and row 515 >> 8 = 2. The text
// must hold exactly one entry per cell of the given board, and out is written only on success, so
// a rejected string leaves the caller's list alone.
bool ParseReliefSaveString(const std::string& text, std::int32_t columns, std::int32_t rows,
                           std::vector<SReliefCell>& out) {
    if (columns < 1 || rows < 1)
        return false;
    std::vector<std::string> parts;
    SplitByChar(parts, ':', text);
    // Both sides are at least 1 here, so the conversions to an unsigned type cannot wrap.
    const std::size_t count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    if (parts.size() != count)
        return false;
    std::vector<SReliefCell> cells;
    cells.reserve(count);
    std::vector<bool> taken(count, false);
    for (const std::string& part : parts) {
        std::int32_t value = 0;
        // An empty entry skips the parser and counts as 0, the top left cell.
        if (!part.empty() && !TryParseInt(part.data(), part.size(), value))
            return false;
        const SReliefCell cell{value & 255, (value >> 8) & 255};
        // Only a permutation of the board's cells can be solved again.
        if (value < 0 || value > 0xFFFF || cell.column >= columns || cell.row >= rows)
            return false;
        const std::size_t index = static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(columns) +
                                  static_cast<std::size_t>(cell.column);
        if (taken[index])
            return false;
        taken[index] = true;
        cells.push_back(cell);
    }
    out = std::move(cells);
    return true;
}

// CReliefPiece

void CReliefPiece::PlaceAt(const vec2& at) {
    position = at;
    target = at;
    moving = false;
    flightLength = 0.0f;
    speed = speedFloor;
    scale = 1.0f;
    if (image)
        image->SetMatrix(Translation(at));
}

// Picks a speed that keeps long flights within timeCeiling and short ones no slower than
// speedFloor. With a ceiling of 0.5 s and a floor of 100, a 300 pixel flight runs at 600 and takes
// 0.5 s, while a 20 pixel one runs at 100 and takes 0.2 s.
void CReliefPiece::StartFlight(const vec2& to) {
    target = to;
    moving = true;
    flightLength = Distance(position, to);
    speed = std::max(flightLength / timeCeiling, speedFloor);
}

// The comparison is exact, so a piece already on the spot is not set moving and stays available to
// clicks and drops.
void CReliefPiece::StartFlightIfElsewhere(const vec2& to) {
    if (position.x != to.x || position.y != to.y)
        StartFlight(to);
}

void CReliefPiece::StepFlight(float seconds) {
    if (!moving)
        return;
    const float step = speed * seconds;
    const float remaining = Distance(position, target);
    // Written as a negated test so that a zero remaining distance, or a NaN, lands the piece
    // instead of reaching the division below. Landing copies the target exactly, which leaves no
    // rounding drift for later cell lookups.
    if (!(step < remaining)) {
        position = target;
        moving = false;
        scale = 1.0f;
    } else {
        position.x += (target.x - position.x) / remaining * step;
        position.y += (target.y - position.y) / remaining * step;
        // Swells the piece along half a sine wave, largest midway. The remaining distance was
        // measured before this step, hence the added step: for a flight of 200 with 120 left and a
        // step of 20, (200 - 120 + 20) / 200 = 0.5, the peak of 1 + kBulge.
        scale = flightLength > 0.0f
                    ? 1.0f + kBulge * std::sin(std::numbers::pi_v<float> * (flightLength - remaining + step) / flightLength)
                    : 1.0f;
    }
    ApplyTransform();
}

// Scales about the centre of the cell rather than its corner, so the piece swells evenly in
// flight. At scale 1 the two half-cell shifts cancel and the result equals the plain translation
// PlaceAt uses.
void CReliefPiece::ApplyTransform() const {
    if (!image)
        return;
    const float hw = cellWidth * 0.5f;
    const float hh = cellHeight * 0.5f;
    const Matrix4 toCentre = Matrix4::MakeTranslation({-hw, -hh, 0.0f});
    const Matrix4 grow = Matrix4::MakeScale(scale, scale, 1.0f);
    const Matrix4 onto = Matrix4::MakeTranslation({position.x + hw, position.y + hh, 0.0f});
    image->SetMatrix(Matrix4::Multiply(Matrix4::Multiply(toCentre, grow), onto));
}

// Sends both pieces to each other's present position. Nothing happens if either is in flight,
// since its position would then be a point along the way and not a cell.
void CReliefPiece::SwapWith(CReliefPiece* other) {
    if (other == nullptr || other == this || moving || other->moving)
        return;
    // Starting a flight changes only the target, but the copy keeps the exchange correct whatever
    // the first call does to this piece.
    const vec2 mine = position;
    StartFlightIfElsewhere(other->position);
    other->StartFlightIfElsewhere(mine);
}

// CReliefMinigame

bool CReliefMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CReliefMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands before "&& ok" so that it still runs after an earlier failure; swapping
        // the operands would skip the remaining fields.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    // OnNotification compares against these field names, so renaming one here without changing it
    // there stops the board from reacting to edits.
    add(SetFieldSecondText(CreateStringField("", "Relief Image", VELTO_FIELD_OFFSET(C, reliefImage_)),
                           kReliefImageFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Select Image", VELTO_FIELD_OFFSET(C, selectImage_)),
                           kReliefImageFilter),
        kFieldFlagFileName);
    add(SetFieldDescription(CreateIntField("", "Horizontal Pieces", VELTO_FIELD_OFFSET(C, columns_)), "At most 64."), 0);
    add(SetFieldDescription(CreateIntField("", "Vertical Pieces", VELTO_FIELD_OFFSET(C, rows_)), "At most 64."), 0);
    add(CreateIntField("", "Space", VELTO_FIELD_OFFSET(C, space_)), 0);
    add(CreateBoolField("", "Randomize On Create", VELTO_FIELD_OFFSET(C, randomizeOnCreate_)), 0);
    add(CreateBoolField("", "Additive Select Image", VELTO_FIELD_OFFSET(C, additiveSelect_)), 0);
    add(CreateFloatField("", "Piece Move Speed", VELTO_FIELD_OFFSET(C, pieceMoveSpeed_)), 0);
    add(CreateFloatField("", "Max Move Time", VELTO_FIELD_OFFSET(C, maxMoveTime_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Swap Sound", VELTO_FIELD_OFFSET(C, swapSound_)), kReliefSoundFilter),
        kFieldFlagFileName);
    // "Finished" is the base's field.
    add(CreateStringField("", "Save String", VELTO_FIELD_OFFSET(C, saveString_)), kFieldFlagReported);
    add(CreateColorField("", "Select Color", VELTO_FIELD_OFFSET(C, selectColor_)), 0);
    for (const char* event : {kOnSelect, kOnDeselect, kOnSwap})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CReliefMinigame::CReliefMinigame() = default;
CReliefMinigame::~CReliefMinigame() = default;

// Gives 0 when there are no columns, which UsableCell rejects, so cell lookups fail instead of
// dividing by zero.
float CReliefMinigame::CellWidth() const { return columns_ < 1 ? 0.0f : GetWidth() / static_cast<float>(columns_); }
float CReliefMinigame::CellHeight() const { return rows_ < 1 ? 0.0f : GetHeight() / static_cast<float>(rows_); }

// Shifts each tile in by half the space so that neighbours are a full space apart. With 100 pixel
// cells and a space of 4, column 2 starts at 202 and is 96 wide, ending at 298; column 3 starts at
// 302.
vec2 CReliefMinigame::HomeOf(std::int32_t column, std::int32_t row) const {
    const float half = static_cast<float>(space_) * 0.5f;
    return {half + CellWidth() * static_cast<float>(column), half + CellHeight() * static_cast<float>(row)};
}

bool CReliefMinigame::CellOf(const vec2& local, std::int32_t& column, std::int32_t& row) const {
    if (columns_ < 1 || rows_ < 1)
        return false;
    return TruncCell(local.x, CellWidth(), column) && TruncCell(local.y, CellHeight(), row);
}

// Picks the tile's part of the picture from its home cell, never from where it stands, so the
// picture comes together only when the tiles are home.
void CReliefMinigame::SetTileCorners(const CReliefPiece& piece) const {
    if (!piece.image || columns_ < 1 || rows_ < 1)
        return;
    const float uStep = 1.0f / static_cast<float>(columns_);
    const float vStep = 1.0f / static_cast<float>(rows_);
    // Trims the texture by the same share that the space trims from the drawn tile, which keeps
    // the picture unstretched. With width 400, 4 columns and a space of 8 the margin is 0.01, so
    // column 1 spans 0.26 to 0.49, which is 92 pixels, the drawn width of a 100 pixel cell less 8.
    const float uMargin = space_ == 0 || !UsableCell(GetWidth()) ? 0.0f : static_cast<float>(space_) * 0.5f / GetWidth();
    const float vMargin = space_ == 0 || !UsableCell(GetHeight()) ? 0.0f : static_cast<float>(space_) * 0.5f / GetHeight();
    const float u0 = uMargin + uStep * static_cast<float>(piece.homeColumn);
    const float u1 = uStep * static_cast<float>(piece.homeColumn + 1) - uMargin;
    const float v0 = vMargin + vStep * static_cast<float>(piece.homeRow);
    const float v1 = vStep * static_cast<float>(piece.homeRow + 1) - vMargin;
    piece.image->SetTextureCoords({u0, v0}, {u1, v0}, {u0, v1}, {u1, v1});
}

// Makes the tiles row by row, each on its home cell. That order is the index order of the save
// string and must not change. It does nothing while tiles exist, so a rebuild has to call
// RemovePieces first.
void CReliefMinigame::CreatePieces() {
    columns_ = std::min(columns_, kMaxPiecesASide);
    rows_ = std::min(rows_, kMaxPiecesASide);
    if (IsFinished() || !pieces_.empty() || columns_ < 1 || rows_ < 1)
        return;
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    const float drawnW = cellW - static_cast<float>(space_);
    const float drawnH = cellH - static_cast<float>(space_);
    if (selection_)
        selection_->SetSize(cellW, cellH);
    speedFloor_ = std::max(pieceMoveSpeed_, kMinSpeedFloor);
    timeCeiling_ = std::max(maxMoveTime_, kMinTimeCeiling);
    // std::max hands back a NaN given as its first argument, and infinity passes it too, so both
    // limits are checked again before they reach the flight arithmetic.
    if (!std::isfinite(speedFloor_))
        speedFloor_ = kMinSpeedFloor;
    if (!std::isfinite(timeCeiling_))
        timeCeiling_ = kMinTimeCeiling;
    for (std::int32_t y = 0; y < rows_; ++y)
        for (std::int32_t x = 0; x < columns_; ++x) {
            const Piece piece = std::make_shared<CReliefPiece>();
            piece->homeColumn = x;
            piece->homeRow = y;
            piece->cellWidth = cellW;
            piece->cellHeight = cellH;
            piece->speedFloor = speedFloor_;
            piece->timeCeiling = timeCeiling_;
            const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
            piece->image = std::dynamic_pointer_cast<IGfxImage2D>(made);
            // An object of another kind is handed back to the graphics side, or it would remain
            // there with no owner here. The tile itself is still added without an image, so the
            // list always has one entry per cell.
            if (!piece->image && made)
                RemoveGfxObject(made);
            if (piece->image) {
                SetTileCorners(*piece);
                piece->image->SetImage(reliefImage_);
                piece->image->SetBlendMode(kBlendNormal);
                piece->image->SetColor(GetColorAbsolute());
                piece->image->SetSize(drawnW, drawnH);
                piece->image->SetVisible(IsVisible());
                piece->image->SetGroup(static_cast<std::uint32_t>(GetGfxParam()));
                drawables_.push_back(piece->image);
            }
            piece->PlaceAt(HomeOf(x, y));
            pieces_.push_back(piece);
        }
}

// The picked tile is forgotten first, so that no selection points at a tile that has left the
// board.
void CReliefMinigame::RemovePieces() {
    selected_.reset();
    for (const Piece& piece : pieces_)
        if (piece->image) {
            std::erase(drawables_, piece->image);
            RemoveGfxObject(piece->image);
        }
    pieces_.clear();
    // The selection frame stays.
    drawables_.clear();
    if (selection_)
        drawables_.push_back(selection_);
}

// Recomputes size, texture corners and position after a change of board size or spacing. Every
// tile is put on its home cell, so the present arrangement and any flights are dropped.
void CReliefMinigame::LayoutTiles() {
    if (pieces_.empty() || columns_ < 1 || rows_ < 1)
        return;
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    for (const Piece& piece : pieces_) {
        piece->cellWidth = cellW;
        piece->cellHeight = cellH;
        if (piece->image) {
            piece->image->SetSize(cellW - static_cast<float>(space_), cellH - static_cast<float>(space_));
            SetTileCorners(*piece);
        }
        piece->PlaceAt(HomeOf(piece->homeColumn, piece->homeRow));
    }
}

void CReliefMinigame::ApplyReliefTexture() {
    for (const Piece& piece : pieces_)
        if (piece->image)
            piece->image->SetImage(reliefImage_);
}

void CReliefMinigame::ApplySelectTexture() {
    if (selection_)
        selection_->SetImage(selectImage_);
}

// Finds the resting tile whose position falls in the cell. Tiles in flight are skipped because
// they only pass over cells. A drop passes the dragged tile as excluded, as it usually lies over
// the very cell being asked about.
CReliefMinigame::Piece CReliefMinigame::TileAtCellExcept(std::int32_t column, std::int32_t row,
                                                         const Piece& excluded) const {
    if (columns_ < 1 || rows_ < 1)
        return nullptr;
    for (const Piece& piece : pieces_) {
        if (piece->moving || piece == excluded)
            continue;
        std::int32_t c = 0;
        std::int32_t r = 0;
        if (CellOf(piece->position, c, r) && c == column && r == row)
            return piece;
    }
    return nullptr;
}

// A tile still in flight counts as not home even while it crosses its own cell, so the win waits
// for the last landing.
bool CReliefMinigame::AllTilesHome() const {
    for (const Piece& piece : pieces_) {
        std::int32_t c = 0;
        std::int32_t r = 0;
        if (piece->moving || !CellOf(piece->position, c, r) || c != piece->homeColumn || r != piece->homeRow)
            return false;
    }
    return true;
}

// Draws random pairs and swaps each, taking both tiles out of the draw, so no tile moves twice.
// From a solved board this puts every paired tile off its home; with an odd count one stays, as in
// 9 tiles giving 4 swaps and one left over.
void CReliefMinigame::ShuffleTiles() {
    shuffled_ = true;
    std::vector<Piece> left = pieces_;
    while (left.size() >= 2) {
        const std::size_t n = left.size();
        const float u1 = RandomUnitFloat();
        // Scaling by the last index instead of the count keeps the result in range even if the
        // random value is exactly 1. After the erase n - 1 tiles remain, so the second draw scales
        // by n - 2.
        const Piece a = left[static_cast<std::size_t>(static_cast<float>(n - 1) * u1)];
        std::erase(left, a);
        const float u2 = RandomUnitFloat();
        const Piece b = left[static_cast<std::size_t>(static_cast<float>(n - 2) * u2)];
        std::erase(left, b);
        // Kept because PlaceAt overwrites the position of a before b needs it.
        const vec2 at = a->position;
        if (randomizeOnCreate_) {
            a->PlaceAt(b->position);
            b->PlaceAt(at);
        } else {
            a->StartFlightIfElsewhere(b->position);
            b->StartFlightIfElsewhere(at);
        }
    }
}

// Saves the cells tiles are heading for, not where they are, so a save made in mid-swap already
// describes the finished swap. The half-space inset does not disturb the division: 202 / 100
// truncates to 2.
void CReliefMinigame::WriteSaveString() {
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    std::vector<SReliefCell> cells;
    cells.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        SReliefCell cell;
        // A board with no usable cell writes 0 for every tile.
        if (!TruncCell(piece->target.x, cellW, cell.column) || !TruncCell(piece->target.y, cellH, cell.row))
            cell = {};
        cells.push_back(cell);
    }
    saveString_ = FormatReliefSaveString(cells);
}

// Puts tile i on the i-th saved cell and marks the board as shuffled, which stops BuildBoard from
// scrambling it. On a string that does not fit the board no tile is moved and the caller may
// shuffle instead.
bool CReliefMinigame::ApplySaveString() {
    std::vector<SReliefCell> cells;
    if (pieces_.empty() || !ParseReliefSaveString(saveString_, columns_, rows_, cells) || cells.size() != pieces_.size())
        return false;
    for (std::size_t i = 0; i < cells.size(); ++i)
        pieces_[i]->PlaceAt(HomeOf(cells[i].column, cells[i].row));
    shuffled_ = true;
    return true;
}

// Later entries receive higher order numbers in LayerDrawables, so the end of the list is the top
// layer.
void CReliefMinigame::MoveToEnd(const std::shared_ptr<IGfxImage2D>& image) {
    if (!image)
        return;
    std::erase(drawables_, image);
    drawables_.push_back(image);
}

void CReliefMinigame::HideSelection() {
    if (selection_)
        selection_->SetMatrix(HiddenMatrix());
}

void CReliefMinigame::Untint(const Piece& piece) {
    if (piece && piece->image)
        piece->image->SetColor(kUntinted);
}

void CReliefMinigame::Tint(const Piece& piece) {
    if (piece && piece->image)
        piece->image->SetColor(selectColor_);
}

bool CReliefMinigame::TakesInput() const { return !IsFinished() && IsActive() && !solving_; }

void CReliefMinigame::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!TakesInput())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

// Adds the platform's drag offset before converting to board space. DragUpdate and DragEnd both
// use it, so a tile is dropped in the cell where it was being shown; without a core or porting
// manager the offset is zero.
vec2 CReliefMinigame::PointerLocal(const SDragGestureEventInfo& info) const {
    vec2 offset{};
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            offset = porting->GetDragOffset();
    return WorldToLocal({info.position.x + offset.x, info.position.y + offset.y}, true);
}

void CReliefMinigame::DragStart(SDragGestureEventInfo& info) {
    selected_.reset();
    HideSelection();
    if (IsFinished() || !IsActive() || solving_)
        return;
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (!CellOf(WorldToLocal(info.position, true), column, row))
        return;
    const Piece tile = TileAtCell(column, row);
    if (!tile)
        return;
    // The resting position is remembered because DragUpdate overwrites it. DragEnd sends either
    // this tile or its swap partner here.
    dragStart_ = tile->position;
    selected_ = tile;
    // The frame goes up first and the tile second, which leaves the dragged tile above the frame.
    MoveToEnd(selection_);
    MoveToEnd(tile->image);
    Tint(tile);
    RunEventActions(kOnSelect);
}

void CReliefMinigame::DragUpdate(SDragGestureEventInfo& info) {
    if (!selected_ || !TakesInput())
        return;
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    if (!UsableCell(cellW) || !UsableCell(cellH))
        return;
    vec2 at = PointerLocal(info);
    std::int32_t column = 0;
    std::int32_t row = 0;
    const bool inCell = TruncCell(at.x, cellW, column) && TruncCell(at.y, cellH, row);
    // The upper limit is the count itself, not the last index, so a pointer past the right or
    // bottom edge still fails the range test below and hides the frame.
    column = std::clamp(column, 0, columns_);
    row = std::clamp(row, 0, rows_);
    // Keeps the tile's centre half a cell inside the board: with 4 columns of 100 the centre stays
    // within 50 to 350, and the left edge within 0 to 300. The cell size check above guarantees
    // that the lower bound does not exceed the upper.
    at.x = std::clamp(at.x, cellW * 0.5f, cellW * (static_cast<float>(columns_) - 0.5f));
    at.y = std::clamp(at.y, cellH * 0.5f, cellH * (static_cast<float>(rows_) - 0.5f));
    selected_->PlaceAt({at.x - cellW * 0.5f, at.y - cellH * 0.5f});
    if (!selection_)
        return;
    if (inCell && column >= 0 && column < columns_ && row >= 0 && row < rows_)
        selection_->SetMatrix(Translation({static_cast<float>(column) * cellW, static_cast<float>(row) * cellH}));
    else
        HideSelection();
}

void CReliefMinigame::DragEnd(SDragGestureEventInfo& info) {
    if (!selected_ || !TakesInput())
        return;
    // The event actions below may release the minigame, and members are still used after them.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const Piece tile = selected_;
    std::int32_t column = -1;
    std::int32_t row = -1;
    Piece partner;
    if (CellOf(PointerLocal(info), column, row))
        partner = TileAtCellExcept(column, row, tile);
    if (partner) {
        tile->SwapWith(partner.get());
        // SwapWith aimed the partner at the point where the tile was let go, so it is redirected
        // to the cell the tile came from. For a tile picked up at (0, 0) and dropped at (190, 10)
        // on a partner at (200, 0), the partner ends at (0, 0) and the tile at (200, 0).
        partner->StartFlightIfElsewhere(dragStart_);
        if (!swapSound_.empty())
            PlaySound(swapSound_);
    } else {
        // With no resting tile under the pointer, which includes a drop outside the board, the
        // tile flies back.
        tile->StartFlightIfElsewhere(dragStart_);
    }
    MoveToEnd(tile->image);
    if (partner)
        MoveToEnd(partner->image);
    Untint(tile);
    // Selection state is cleared before the actions run, so a script sees a board with nothing
    // picked.
    selected_.reset();
    HideSelection();
    RunEventActions(partner ? kOnSwap : kOnDeselect);
    WriteSaveString();
}

// A cancelled drag is settled like a drop, so it can still end in a swap.
void CReliefMinigame::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// Works as a two-click swap: the first click picks a tile, a click on another swaps the two, and a
// second click on the same tile lets it go.
void CReliefMinigame::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::MouseClick(button, position);
    if ((button != kReliefLeftButton && button != kReliefTouch) || !TakesInput())
        return;
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (!CellOf(WorldToLocal(position, true), column, row))
        return;
    const Piece clicked = TileAtCell(column, row);
    if (!clicked)
        return;
    if (clicked == selected_) {
        HideSelection();
        Untint(clicked);
        selected_.reset();
        RunEventActions(kOnDeselect);
        return;
    }
    if (selected_) {
        const Piece other = selected_;
        clicked->SwapWith(other.get());
        if (!swapSound_.empty())
            PlaySound(swapSound_);
        MoveToEnd(other->image);
        MoveToEnd(clicked->image);
        Untint(other);
        selected_.reset();
        HideSelection();
        RunEventActions(kOnSwap);
        WriteSaveString();
        return;
    }
    selected_ = clicked;
    if (selection_) {
        selection_->SetMatrix(Translation(clicked->position));
        std::erase(drawables_, selection_);
        // Searched only after the erase, which would invalidate an earlier iterator. The frame
        // goes directly above the clicked tile; if that tile's image is not listed, it goes to the
        // end.
        auto at = std::find(drawables_.begin(), drawables_.end(), clicked->image);
        drawables_.insert(at == drawables_.end() ? at : at + 1, selection_);
    }
    Tint(clicked);
    RunEventActions(kOnSelect);
}

void CReliefMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // Flights stand still in the editor and while the minigame is inactive, and no win is declared
    // then.
    if (IsInEditHierarchy() || !IsActive())
        return;
    for (const Piece& piece : pieces_)
        piece->StepFlight(seconds);
    if (AllTilesHome())
        WinGame();
}

// The arrangement is saved before the finish runs, so the actions it triggers already find the
// solved board in the save string.
void CReliefMinigame::WinGame() {
    WriteSaveString();
    Untint(selected_);
    // The framework's finish runs the "OnFinished" actions, once.
    CBaseMinigame::Finish();
}

void CReliefMinigame::SendAllHome() {
    if (IsFinished())
        return;
    // Uses StartFlight even for tiles already home. Their flight has zero length and lands on the
    // next step, so no special case is needed, and Update then reaches the ordinary win.
    for (const Piece& piece : pieces_)
        piece->StartFlight(HomeOf(piece->homeColumn, piece->homeRow));
    Untint(selected_);
    // Turns off input through TakesInput, so the player cannot disturb tiles on their way home.
    solving_ = true;
}

void CReliefMinigame::Solve() { SendAllHome(); }

void CReliefMinigame::BuildBoard() {
    // Shuffled once per saved life: a board restored from its "Save String", or shuffled
    // before, is not scrambled again.
    if (!randomizeOnCreate_ && !shuffled_)
        ShuffleTiles();
}

bool CReliefMinigame::IsAnimating(float& remainingSeconds) const {
    if (std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p->moving; }))
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CReliefMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (std::none_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p->moving; }))
        return;
    // Moving the position onto the target leaves nothing to travel, so a step of zero seconds
    // takes the landing branch, which also resets the scale and the matrix.
    for (const Piece& piece : pieces_) {
        piece->position = piece->target;
        piece->StepFlight(0.0f);
    }
    WriteSaveString();
}

void CReliefMinigame::Render() {
    CBaseMinigame::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr || drawables_.empty())
        return;
    // Takes one id per drawable, the first here and the rest in the loop. Reordering the list
    // later leaves its length alone, so LayerDrawables can hand out the same range again.
    firstLayer_ = renderer->NextId();
    for (std::size_t i = 1; i < drawables_.size(); ++i)
        renderer->NextId();
    LayerDrawables();
}

void CReliefMinigame::UpdateGfxLayer(bool changed) {
    CBaseMinigame::UpdateGfxLayer(changed);
    LayerDrawables();
}

void CReliefMinigame::LayerDrawables() {
    for (std::size_t i = 0; i < drawables_.size(); ++i)
        drawables_[i]->SetOrder(static_cast<std::uint32_t>(firstLayer_ + static_cast<std::int32_t>(i)));
}

void CReliefMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    columns_ = std::min(columns_, kMaxPiecesASide);
    rows_ = std::min(rows_, kMaxPiecesASide);
    // The frame is created and listed before the tiles, which places it beneath them until
    // something is picked.
    if (!selection_ && !selectImage_.empty()) {
        const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
        selection_ = std::dynamic_pointer_cast<IGfxImage2D>(made);
        if (!selection_ && made)
            RemoveGfxObject(made);
    }
    if (selection_) {
        selection_->SetImage(selectImage_);
        selection_->SetBlendMode(additiveSelect_ ? kBlendAdditive : kBlendNormal);
        selection_->SetColor(GetColorAbsolute());
        // A provisional size; CreatePieces sets the frame to the cell size once it is known.
        selection_->SetSize(100.0f, 100.0f);
        selection_->SetVisible(IsVisible());
        selection_->SetGroup(static_cast<std::uint32_t>(GetGfxParam()));
        selection_->SetMatrix(HiddenMatrix());
        if (std::find(drawables_.begin(), drawables_.end(), selection_) == drawables_.end())
            drawables_.push_back(selection_);
    }
    // If a select image is named but its object could not be made, no board is built.
    if (!selectImage_.empty() && !selection_)
        return;
    CreatePieces();
    if (IsInEditHierarchy())
        return;
    // A saved arrangement takes precedence, and a shuffle happens only when none could be applied.
    // In the editor this point is not reached, so the picture is shown solved.
    if (!ApplySaveString() && randomizeOnCreate_)
        ShuffleTiles();
}

void CReliefMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    const std::string_view name = ReliefFieldName(field);
    if (name == "Width" || name == "Height" || name == "Space")
        LayoutTiles();
    else if (name == "Relief Image")
        ApplyReliefTexture();
    else if (name == "Select Image")
        ApplySelectTexture();
    else if (name == "Horizontal Pieces" || name == "Vertical Pieces") {
        // Has to come first, as CreatePieces returns early while any tile exists.
        RemovePieces();
        CreatePieces();
    }
}

// Resolves an ungrouped "Finished" to the base class's own field, found by walking its field list,
// and leaves other names to the base lookup.
std::shared_ptr<CClassField> CReliefMinigame::FindLegacyField(const std::string& name, const std::string& group,
                                                     bool& outWhole) const {
    if (group.empty() && name == "Finished") {
        const std::shared_ptr<CClassTypeInfo>& info = CBaseMinigame::StaticClassInfo();
        for (std::size_t i = 0; info && i < info->GetFieldCount(); ++i)
            if (const std::shared_ptr<CClassField> field = info->GetField(i); field && field->GetName() == "Finished") {
                outWhole = false;
                return field;
            }
    }
    return CBaseMinigame::FindLegacyField(name, group, outWhole);
}

} // namespace Velto
