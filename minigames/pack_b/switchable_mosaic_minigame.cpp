/*
 * Runs a sliding board of picture pieces laid out as a cross: a main block of big cells with arms
 * of small cells on its sides. A drag, or a text move taken from the queue, shifts a whole row or
 * column, which wraps round at its ends. Each piece's grid indices and type are the board's
 * record, and positions, sizes and textures are derived from them again whenever the board is at
 * rest. BeginLineMove collects the line, MoveLine shifts it and turns it by whole cells, and
 * Update settles the pieces, tests for a solved board and starts queued moves. Six hidden ghost
 * pieces stand in for pictures coming into a segment of the moving line.
 */
#include "minigames/pack_b/switchable_mosaic_minigame.h"

#include "core/random.h"
#include "core/saturating_cast.h"
#include "core/value_text.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Velto {

VELTO_RTTI_CLASS(CMosaicMGPiece, CPanel, "CMosaicMGPiece", 8);
VELTO_RTTI_CLASS(CSwitchableMosaicMinigame, CBaseMinigame, "CSwitchableMosaicMinigame", 0);

namespace {

constexpr const char* kMosaicImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                           "image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kMosaicPieceName = "MosaicPiece";
// NewObject creates pieces by this text, so it has to stay equal to the name given to
// VELTO_RTTI_CLASS for CMosaicMGPiece above.
constexpr const char* kMosaicPieceClass = "CMosaicMGPiece";
// Two-sided pieces are off: the board writes this into every piece's "Gfx Changes".
constexpr bool kMosaicTwoSided = false;

// Cuts a field name down to what follows its last dot, so "Board.Space" gives "Space". The result
// is a view into the field's own name and is good only while that field lives. A null field gives
// an empty view, which matches none of the names OnNotification looks for.
std::string_view MosaicFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Text that does not parse counts as 0, so a malformed number in a stored entry still yields a
// usable entry instead of an error.
std::int32_t MosaicInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryParseInt(text.data(), text.size(), value))
        return 0;
    return value;
}

// Infinities and NaN are turned into 0 as well as unreadable text, because the value is added to
// the line offset, where a NaN would stay in every later sum.
float MosaicFloat(std::string_view text) {
    float value = 0.0f;
    if (!TryParseFloat(text.data(), text.size(), value) || !std::isfinite(value))
        return 0.0f;
    return value;
}

// The fields between ':' separators, the last running to the end.
void SplitMosaicFields(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
}

// The remainder in C++ takes the sign of the dividend, hence the correction: -1 with a count of 5
// gives -1, then 4. The count must be above zero, and callers check the grid size before they get
// here.
std::int32_t WrapMosaicIndex(std::int32_t value, std::int32_t count) {
    const std::int32_t rest = value % count;
    return rest < 0 ? rest + count : rest;
}

// Walks the subtree depth first, adding a piece before the pieces beneath it. The order found
// matters, since the ghosts are later told apart by their index in the list.
void CollectMosaicPieces(CHierarchyObject& object, std::vector<std::shared_ptr<CMosaicMGPiece>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<CMosaicMGPiece> piece = DynamicCast<CMosaicMGPiece>(child->GetSelf()))
            out.push_back(std::move(piece));
        CollectMosaicPieces(*child, out);
    }
}

} // namespace

std::vector<SMosaicRequired> ParseMosaicRequiredPositions(const std::vector<std::string>& entries) {
    std::vector<SMosaicRequired> result;
    std::vector<std::string_view> fields;
    for (const std::string& entry : entries) {
        SplitMosaicFields(entry, fields);
        // Exactly three fields are accepted, and entries with more or fewer are dropped without a
        // message. The first two numbers are a cell, where -1 matches any column or row in the
        // searches, and the third is the picture type wanted there.
        if (fields.size() != 3)
            continue;
        result.push_back({MosaicInt(fields[0]), MosaicInt(fields[1]), MosaicInt(fields[2])});
    }
    return result;
}

// One text makes two moves with the same index and amount, the second across the first. "h:2:1"
// gives row 2 by 1 and then column 2 by 1, while "v:2:1" gives the column first. Fields past the
// third are ignored, and on failure both outputs keep their old values.
bool ParseMosaicCustomValue(std::string_view text, SMosaicMove& first, SMosaicMove& second) {
    std::vector<std::string_view> fields;
    SplitMosaicFields(text, fields);
    if (fields.size() < 3)
        return false;
    bool vertical = false;
    if (fields[0] == "v")
        vertical = true;
    else if (fields[0] != "h")
        return false;
    first = {MosaicInt(fields[1]), MosaicFloat(fields[2]), vertical};
    second = {first.index, first.amount, !vertical};
    return true;
}

// CMosaicMGPiece

bool CMosaicMGPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMosaicMGPiece;
    bool ok = true;
    // AddField stands before the test of ok, so a failed field does not stop the later ones from
    // being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Fake", VELTO_FIELD_OFFSET(C, fake_)));
    add(CreateIntField("", "Grid X", VELTO_FIELD_OFFSET(C, gridX_)));
    add(CreateIntField("", "Grid Y", VELTO_FIELD_OFFSET(C, gridY_)));
    add(CreateIntField("", "Type", VELTO_FIELD_OFFSET(C, type_)));
    add(CreateFloatField("", "Grid W", VELTO_FIELD_OFFSET(C, gridW_)));
    add(CreateFloatField("", "Grid H", VELTO_FIELD_OFFSET(C, gridH_)));
    add(CreateBoolField("", "Gfx Changes", VELTO_FIELD_OFFSET(C, gfxChanges_)));
    return ok;
}

CMosaicMGPiece::CMosaicMGPiece() = default;
CMosaicMGPiece::~CMosaicMGPiece() = default;

void CMosaicMGPiece::Update(float seconds) {
    CPanel::Update(seconds);
    StepMove(seconds);
    // The board's pieces rest most of the time: passed by until a move starts.
    MarkUpdateIdleIf<CMosaicMGPiece>([this] { return !moving_ && HasNothingToUpdateAsPanel(); });
}

void CMosaicMGPiece::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CPanel::SetHierarchy(hierarchy);
    SetHidden(true);
}

// The side is not among the registered fields, so the texture rectangle is worked out again here
// from the side and the loaded "Gfx Changes" flag.
void CMosaicMGPiece::OnLoaded() {
    CPanel::OnLoaded();
    SetSide(side_);
}

// A new picture starts on side 0. The early return leaves the side alone when the name is
// unchanged, so writing the same texture again does not undo a side set by CheckRequiredPositions.
void CMosaicMGPiece::SetTexture(const std::string& name) {
    if (name == GetTextureName())
        return;
    CPanel::SetTexture(name);
    SetSide(0);
}

// With "Gfx Changes" on, the texture holds two pictures next to each other: side 0 shows u from 0
// to 0.5 and side 1 from 0.5 to 1. With it off, both sides show the whole texture. When there is
// no image yet, only the side is stored, and OnLoaded applies it later.
void CMosaicMGPiece::SetSide(std::uint8_t side) {
    side_ = side;
    rect area{0.0f, 0.0f, 1.0f, 1.0f};
    if (gfxChanges_) {
        const float u0 = area.left;
        const float u1 = area.right;
        area.left = u0 + (u1 - u0) * 0.5f * static_cast<float>(side);
        area.right = u0 + (u1 - u0) * 0.5f * static_cast<float>(side + 1);
    }
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage())
        image->SetTextureRect(area);
}

// Ends a flight as well as placing the piece: the target moves along with the position, so a later
// shift of the target counts from here. The settled mark is what lets the board's Update put the
// piece back on its cell.
void CMosaicMGPiece::PlaceAt(const vec2& point) {
    target_ = point;
    // Compared first: a piece at rest is placed again every frame.
    if (GetPosition().x != point.x || GetPosition().y != point.y)
        SetPosition(point);
    settled_ = true;
    moving_ = false;
}

void CMosaicMGPiece::StepMove(float seconds) {
    if (!moving_)
        return;
    const float step = moveSpeed_ * seconds;
    const vec2& at = GetPosition();
    const float dx = target_.x - at.x;
    const float dy = target_.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Landing when the step reaches the distance prevents overshoot, and it also catches a
    // distance of zero before the division below. At speed 200 and 0.1 seconds the step is 20: a
    // piece 30 away moves 20 in the first frame and lands in the next.
    if (step >= distance) {
        PlaceAt(target_);
        return;
    }
    settled_ = false;
    SetPosition({at.x + dx / distance * step, at.y + dy / distance * step});
}

// CSwitchableMosaicMinigame

bool CSwitchableMosaicMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwitchableMosaicMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateVec2Field("", "Size of big piece", VELTO_FIELD_OFFSET(C, bigSize_)));
    add(CreateVec2Field("", "Size of small piece", VELTO_FIELD_OFFSET(C, smallSize_)));
    add(SetFieldSecondText(CreateStringListField("", "Piece Textures", VELTO_FIELD_OFFSET(C, pieceTextures_)),
                           kMosaicImageFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringListField("", "Small Piece Textures", VELTO_FIELD_OFFSET(C, smallPieceTextures_)),
                           kMosaicImageFilter),
        kFieldFlagFileName);
    add(CreateStringListField("", "Required Positions", VELTO_FIELD_OFFSET(C, requiredText_)));
    add(CreateBoolField("", "One Type", VELTO_FIELD_OFFSET(C, oneType_)));
    add(CreateIntField("", "Rows", VELTO_FIELD_OFFSET(C, rows_)));
    add(CreateIntField("", "Columns", VELTO_FIELD_OFFSET(C, columns_)));
    add(CreateIntField("", "Pieces in row", VELTO_FIELD_OFFSET(C, piecesInRow_)));
    add(CreateIntField("", "Pieces in column", VELTO_FIELD_OFFSET(C, piecesInColumn_)));
    add(CreateVec2Field("", "First active cell", VELTO_FIELD_OFFSET(C, firstActive_)));
    add(CreateIntField("", "Space", VELTO_FIELD_OFFSET(C, space_)));
    add(CreateIntField("", "Margin Top", VELTO_FIELD_OFFSET(C, marginTop_)));
    add(CreateIntField("", "Margin Left", VELTO_FIELD_OFFSET(C, marginLeft_)));
    add(CreateIntField("", "Margin Bottom", VELTO_FIELD_OFFSET(C, marginBottom_)));
    add(CreateIntField("", "Margin Right", VELTO_FIELD_OFFSET(C, marginRight_)));
    // The framework's "Finished" is the one stored; the board's own mark is a plain member.
    add(CreateStringField("", "Save String", VELTO_FIELD_OFFSET(C, saveString_)));
    // Makes the method callable by name through the reflection data, which is how moves arrive as
    // text.
    ok = classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr && ok;
    return ok;
}

CSwitchableMosaicMinigame::CSwitchableMosaicMinigame() = default;
CSwitchableMosaicMinigame::~CSwitchableMosaicMinigame() = default;

// Cells and geometry.

bool CSwitchableMosaicMinigame::IsMainCell(std::int32_t x, std::int32_t y) const {
    const std::int32_t fx = FirstX();
    const std::int32_t fy = FirstY();
    return fx <= x && x < fx + columns_ && fy <= y && y < fy + rows_;
}

// A cell belongs to the cross when its column or its row runs through the main block, so only the
// corners are left out. A 5 by 5 grid with a 3 by 3 block at (1, 1) has 21 board cells and 4 empty
// corners.
bool CSwitchableMosaicMinigame::IsBoardCell(std::int32_t x, std::int32_t y) const {
    const std::int32_t fx = FirstX();
    const std::int32_t fy = FirstY();
    return (fx <= x && x < fx + columns_) || (fy <= y && y < fy + rows_);
}

std::size_t CSwitchableMosaicMinigame::GetBoardCellCount() const {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return 0;
    std::size_t count = 0;
    for (std::int32_t y = 0; y < piecesInColumn_; ++y)
        for (std::int32_t x = 0; x < piecesInRow_; ++x)
            count += IsBoardCell(x, y) ? 1 : 0;
    return count;
}

// Gives the top left corner of a cell in the board's own coordinates. Indices wrap, so column -1
// is the last one. A corner outside the cross gives (0, 0), which a caller can't tell from a real
// position, so callers that need a true place must ask for board cells.
vec2 CSwitchableMosaicMinigame::GetCellPosition(std::int32_t x, std::int32_t y) const {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return {0.0f, 0.0f};
    x = WrapMosaicIndex(x, piecesInRow_);
    y = WrapMosaicIndex(y, piecesInColumn_);
    if (!IsBoardCell(x, y))
        return {0.0f, 0.0f};
    const float s = static_cast<float>(space_);
    const std::int32_t fx = FirstX();
    const std::int32_t fy = FirstY();
    float px = (s + smallSize_.x) * static_cast<float>(std::min(x, fx));
    // The margin takes the place of the gap where small cells meet big ones. With a space of 2,
    // small width 10, big width 20, one small column, two big ones, left margin 5 and right margin
    // 6, columns 0 to 3 start at 0, 15, 37 and 63.
    if (x >= fx)
        px = px - s + static_cast<float>(marginLeft_) + (s + bigSize_.x) * static_cast<float>(std::min(columns_, x - fx));
    if (x >= fx + columns_)
        px = px - s + static_cast<float>(marginRight_) + (s + smallSize_.x) * static_cast<float>(x - fx - columns_);
    float py = (s + smallSize_.y) * static_cast<float>(std::min(y, fy));
    if (y >= fy)
        py = py - s + static_cast<float>(marginTop_) + (s + bigSize_.y) * static_cast<float>(std::min(rows_, y - fy));
    if (y >= fy + rows_)
        py = py - s + static_cast<float>(marginBottom_) + (s + smallSize_.y) * static_cast<float>(y - fy - rows_);
    // A small piece in an arm is centred across the wider band it runs in: with sizes 20 and 10, a
    // piece above the block moves 5 to the right. Main cells fill their band and need no shift.
    if (!IsMainCell(x, y)) {
        if (fx <= x && x < fx + columns_)
            px += (bigSize_.x - smallSize_.x) / 2.0f;
        if (fy <= y && y < fy + rows_)
            py += (bigSize_.y - smallSize_.y) / 2.0f;
    }
    return {px, py};
}

void CSwitchableMosaicMinigame::ApplySize() {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return;
    const float s = static_cast<float>(space_);
    // The far cells are picked along the first main column and row because the grid's corners
    // would give (0, 0). One space is added after the last piece. In the example of columns at 0,
    // 15, 37 and 63, the width becomes 63 + 2 + 10 = 75.
    SetHeight(GetCellPosition(FirstX(), piecesInColumn_ - 1).y + s + smallSize_.y);
    SetWidth(GetCellPosition(piecesInRow_ - 1, FirstY()).x + s + smallSize_.x);
}

// Textures and types.

const std::string& CSwitchableMosaicMinigame::GetPieceTexture(std::int32_t type, bool) const {
    static const std::string none;
    if (type < 0 || static_cast<std::size_t>(type) >= pieceTextures_.size())
        return none;
    return pieceTextures_[static_cast<std::size_t>(type)];
}

// The reverse of GetPieceTexture. A name that is not in the list counts as type 0, and a picture
// listed twice is found at its first place, so two types with the same texture become one after a
// load.
std::int32_t CSwitchableMosaicMinigame::PieceTypeOfTexture(const std::string& name) const {
    const auto found = std::find(pieceTextures_.begin(), pieceTextures_.end(), name);
    return found == pieceTextures_.end() ? 0 : static_cast<std::int32_t>(found - pieceTextures_.begin());
}

// The empty check also keeps the remainder below from dividing by zero.
std::int32_t CSwitchableMosaicMinigame::RandomPieceType() const {
    if (pieceTextures_.empty())
        return 0;
    return static_cast<std::int32_t>(static_cast<std::size_t>(EngineRand()) % pieceTextures_.size());
}

// The board's pieces.

CSwitchableMosaicMinigame::Piece CSwitchableMosaicMinigame::CreatePiece(std::int32_t x, std::int32_t y, bool big,
                                                                       std::int32_t type) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const Piece piece = DynamicCast<CMosaicMGPiece>(hierarchy->NewObject(kMosaicPieceName, kMosaicPieceClass, GetSelf()));
    if (!piece)
        return nullptr;
    piece->SetGridX(x);
    piece->SetGridY(y);
    // Set before the texture, because SetTexture goes on to SetSide, which reads this flag to
    // choose the texture rectangle.
    piece->SetGfxChanges(kMosaicTwoSided);
    const vec2& size = big ? bigSize_ : smallSize_;
    piece->SetWidth(size.x);
    piece->SetHeight(size.y);
    piece->SetType(type);
    piece->SetTexture(GetPieceTexture(type, true));
    // Pieces take no input themselves: the board handles the drag and finds the piece under the
    // pointer by its position.
    piece->SetNoInput(true);
    piece->SetColor(GetColorAbsolute());
    if (!IsVisibleLocal())
        piece->Hide();
    piece->PlaceAt(GetCellPosition(x, y));
    return piece;
}

// Deals only onto an empty board that is not marked finished, so callers wanting a fresh deal run
// ClearBoard first. Pieces enter board_ row by row over the cross, and LayoutPieces depends on
// that order.
void CSwitchableMosaicMinigame::GenerateBoard() {
    if (markedFinished_ || !board_.empty() || piecesInRow_ < 1 || piecesInColumn_ < 1)
        return;
    const std::size_t count = GetBoardCellCount();
    std::vector<std::int32_t> types;
    types.reserve(count);
    // Each picture is dealt once before the random ones, as far as the cells go: 5 pictures on 21
    // cells give types 0 to 4 and then 16 random draws. EnsureOnePictureFillsMainPart relies on
    // the random part being at the end, so it has to run before the shuffle below.
    for (std::size_t i = 0; i < count; ++i)
        types.push_back(i < pieceTextures_.size() ? static_cast<std::int32_t>(i) : RandomPieceType());
    if (oneType_)
        EnsureOnePictureFillsMainPart(types);
    // A shuffle in place: one of the first d types, those not yet drawn, moves to the back. From
    // A, B, C with index 0 the list becomes B, C, A, and the next draw picks between B and C only.
    for (std::size_t d = count; d >= 1; --d) {
        const std::size_t index = static_cast<std::size_t>(EngineRand()) % d;
        const std::int32_t type = types[index];
        types.erase(types.begin() + static_cast<std::ptrdiff_t>(index));
        types.push_back(type);
    }
    std::size_t next = 0;
    for (std::int32_t y = 0; y < piecesInColumn_; ++y)
        for (std::int32_t x = 0; x < piecesInRow_; ++x) {
            if (!IsBoardCell(x, y))
                continue;
            if (const Piece piece = CreatePiece(x, y, IsMainCell(x, y), types[next]))
                board_.push_back(piece);
            // Advances even when a piece could not be created, so the remaining cells still get
            // the types meant for them.
            ++next;
        }
    AvoidSolvedDeal();
    for (std::size_t g = 0; g < kGhostCount; ++g) {
        // The index decides a ghost's role for good: 2 and 3 are big and serve the main block, the
        // other four are small and serve the arms. Type and place are only placeholders until
        // PrepareGhostPieces fills them in.
        const Piece ghost = CreatePiece(0, 0, g == 2 || g == 3, -1);
        if (!ghost)
            continue;
        ghost->SetFake(true);
        ghost->Hide();
        ghosts_.push_back(ghost);
    }
}

// Either test is enough. The first one also changes the pieces it looks at, turning those on
// required cells to side 1, so asking is not free of effects.
bool CSwitchableMosaicMinigame::IsSolved() { return CheckRequiredPositions() || CheckOneType(); }

void CSwitchableMosaicMinigame::AvoidSolvedDeal() {
    // A deal that lands solved would finish before the first move (a shuffle puts the one required
    // picture on its cell now and then): a piece on a cell the tests look at trades pictures with
    // a piece of another picture, the first such pair from a random piece on that leaves the
    // board unsolved. The pictures dealt stay the same. A board that every arrangement solves
    // (one main cell with "One Type", or a single picture) stays as dealt.
    const std::size_t count = board_.size();
    if (count < 2 || !IsSolved())
        return;
    // Only pieces on main cells or on cells named by a required entry can affect the result, so
    // trades that leave out such a piece would be wasted tests.
    const auto looked = [&](const CMosaicMGPiece& piece) {
        const std::int32_t x = piece.GetGridX();
        const std::int32_t y = piece.GetGridY();
        if (IsMainCell(x, y))
            return true;
        return std::any_of(required_.begin(), required_.end(), [&](const SMosaicRequired& entry) {
            return (entry.x == -1 || entry.x == x) && (entry.y == -1 || entry.y == y);
        });
    };
    // Each try runs the solved tests once: a big board gives up before it takes long.
    constexpr std::size_t kMostTries = 4096;
    const std::size_t start = static_cast<std::size_t>(EngineRand()) % count;
    std::size_t tries = 0;
    for (std::size_t a = 0; a < count; ++a) {
        CMosaicMGPiece& first = *board_[(start + a) % count];
        if (!looked(first))
            continue;
        // Starting b at 1 visits each other piece once and never the piece itself. With 4 pieces
        // and first at place 3, second runs through places 0, 1 and 2.
        for (std::size_t b = 1; b < count; ++b) {
            CMosaicMGPiece& second = *board_[(start + a + b) % count];
            if (first.GetType() == second.GetType())
                continue;
            if (++tries > kMostTries)
                return;
            // Reads both types afresh on each call, so running it a second time undoes the first.
            // Type and texture change together to keep the picture shown in step with the type
            // tested.
            const auto trade = [&] {
                const std::int32_t type = first.GetType();
                first.SetType(second.GetType());
                second.SetType(type);
                first.SetTexture(GetPieceTexture(first.GetType(), true));
                second.SetTexture(GetPieceTexture(second.GetType(), true));
            };
            trade();
            if (!IsSolved())
                return;
            trade();
        }
    }
}

// Makes sure a "One Type" board can be solved: at least one picture must occur as often as there
// are main cells, or on every piece if there are fewer. With types 0, 1, 2, 1, 2 and 3 main cells,
// type 1 is chosen with 2 pieces, the last 2 becomes a 1, and the list ends as 0, 1, 2, 1, 1.
void CSwitchableMosaicMinigame::EnsureOnePictureFillsMainPart(std::vector<std::int32_t>& types) const {
    if (rows_ < 1 || columns_ < 1 || types.empty())
        return;
    const std::size_t needed =
        std::min(types.size(), static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
    std::map<std::int32_t, std::size_t> counts;
    for (const std::int32_t type : types)
        ++counts[type];
    // The most frequent picture (the lowest on a tie) needs the fewest changes.
    std::int32_t chosen = types.front();
    std::size_t have = 0;
    for (const auto& [type, count] : counts)
        if (count > have) {
            chosen = type;
            have = count;
        }
    // The random draws sit at the end: change those first, and a picture's last piece only when
    // nothing else is left.
    for (const bool keepLast : {true, false})
        for (std::size_t i = types.size(); i-- > 0 && have < needed;) {
            const std::int32_t type = types[i];
            if (type == chosen || (keepLast && counts[type] <= 1))
                continue;
            --counts[type];
            types[i] = chosen;
            ++have;
        }
}

// Deletes the objects through the hierarchy before dropping the references to them. The current
// line goes too, since it holds the same pieces and a later MoveLine would otherwise shift deleted
// ones.
void CSwitchableMosaicMinigame::ClearBoard() {
    if (CHierarchy* hierarchy = GetOwningHierarchy()) {
        for (const Piece& piece : board_)
            hierarchy->DeleteObject(piece);
        for (const Piece& ghost : ghosts_)
            hierarchy->DeleteObject(ghost);
    }
    board_.clear();
    ghosts_.clear();
    line_.clear();
}

// Fits the existing pieces to changed sizes or margins without a new deal. The first piece in
// board_ goes to the first cell of the cross, the second to the next, and so on, without reading
// the pieces' grid indices.
void CSwitchableMosaicMinigame::LayoutPieces() {
    if (board_.empty() || piecesInRow_ < 1 || piecesInColumn_ < 1)
        return;
    std::size_t next = 0;
    for (std::int32_t y = 0; y < piecesInColumn_; ++y)
        for (std::int32_t x = 0; x < piecesInRow_; ++x) {
            if (!IsBoardCell(x, y))
                continue;
            if (next >= board_.size())
                return;
            CMosaicMGPiece& piece = *board_[next++];
            const vec2& size = IsMainCell(x, y) ? bigSize_ : smallSize_;
            piece.SetWidth(size.x);
            piece.SetHeight(size.y);
            piece.SetGridSize(size.x, size.y);
            piece.PlaceAt(GetCellPosition(x, y));
        }
}

// Rebuilds the lists from the piece objects found under the board after a load. The type is worked
// out from the texture name, replacing the stored number, and the stored "Fake" mark separates
// ghosts from playing pieces.
void CSwitchableMosaicMinigame::CollectBoardPieces() {
    board_.clear();
    ghosts_.clear();
    line_.clear();
    std::vector<Piece> found;
    CollectMosaicPieces(*this, found);
    for (const Piece& piece : found) {
        piece->SetType(PieceTypeOfTexture(piece->GetTextureName()));
        (piece->IsFake() ? ghosts_ : board_).push_back(piece);
        piece->SetGfxChanges(kMosaicTwoSided);
    }
}

// Searches.

CSwitchableMosaicMinigame::Piece CSwitchableMosaicMinigame::FindPieceByGrid(std::int32_t x, std::int32_t y) const {
    for (const Piece& piece : board_)
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            return piece;
    return nullptr;
}

// Appends to the list without emptying it, and the result speaks for the whole list, so callers
// clear it first. Passing -1 for one index gathers a full row or column.
bool CSwitchableMosaicMinigame::GatherPieces(std::int32_t x, std::int32_t y, std::vector<Piece>& list) const {
    for (const Piece& piece : board_)
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            list.push_back(piece);
    return !list.empty();
}

// Takes a point in the board's coordinates. Pieces in flight are passed over, so a drag can't take
// hold of one. Both edges count as inside, so where pieces touch, the earlier one in board_ is
// returned.
CSwitchableMosaicMinigame::Piece CSwitchableMosaicMinigame::FindPieceAtPoint(float px, float py) const {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return nullptr;
    for (const Piece& piece : board_) {
        if (piece->IsMoving())
            continue;
        const vec2& at = piece->GetPosition();
        const float dx = px - at.x;
        const float dy = py - at.y;
        if (dx >= 0.0f && dx <= piece->GetWidth() && dy >= 0.0f && dy <= piece->GetHeight())
            return piece;
    }
    return nullptr;
}

// Works from where a piece stands, not from its grid indices, by dividing the board evenly into
// cells. The added quarter absorbs small offsets: with cells 100 wide, a piece at 95 gives 0.95 +
// 0.25 = 1.2 and counts as column 1. Comparing with "not greater than zero" turns away NaN sizes
// too.
CSwitchableMosaicMinigame::Piece CSwitchableMosaicMinigame::FindPieceAtCell(std::int32_t x, std::int32_t y) const {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return nullptr;
    const float cellW = GetWidth() / static_cast<float>(piecesInRow_);
    const float cellH = GetHeight() / static_cast<float>(piecesInColumn_);
    if (!(cellW > 0.0f) || !(cellH > 0.0f))
        return nullptr;
    for (const Piece& piece : board_) {
        if (piece->IsMoving())
            continue;
        const vec2& at = piece->GetPosition();
        if (SaturatingFloatToInt(at.x / cellW + 0.25f) == x && SaturatingFloatToInt(at.y / cellH + 0.25f) == y)
            return piece;
    }
    return nullptr;
}

// Solved tests.

void CSwitchableMosaicMinigame::ParseRequiredPositions() { required_ = ParseMosaicRequiredPositions(requiredText_); }

bool CSwitchableMosaicMinigame::CheckRequiredPositions() {
    // An empty list is not a solved board: without this return the loop would run no times and
    // report success.
    if (required_.empty())
        return false;
    bool result = true;
    // Asked every frame: each required cell is a look-up in a table of the cells, not a walk.
    const bool indexed = IndexBoardCells();
    const std::int32_t cellRows =
        cellColumns_ > 0 ? static_cast<std::int32_t>(cellPieces_.size()) / cellColumns_ : 0;
    for (const SMosaicRequired& entry : required_) {
        Piece piece;
        // Entries with a -1 can't be looked up in the table, which holds only exact cells, so they
        // go through the search that understands it.
        if (!indexed || entry.x < 0 || entry.y < 0)
            piece = FindPieceByGrid(entry.x, entry.y);
        else if (entry.x < cellColumns_ && entry.y < cellRows)
            if (const std::int32_t at = cellPieces_[static_cast<std::size_t>(entry.y * cellColumns_ + entry.x)]; at >= 0)
                piece = board_[static_cast<std::size_t>(at)];
        if (!piece) {
            result = false;
            continue;
        }
        // The loop goes on after a mismatch because every piece found on a required cell must be
        // turned to side 1. Callers at load and deal time run the method for this effect and drop
        // the result.
        if (piece->GetSide() != 1)
            piece->SetSide(1);
        result = result && piece->GetType() == entry.type;
    }
    return result;
}

bool CSwitchableMosaicMinigame::IndexBoardCells() {
    // Pieces within the rows and columns, as a board keeps them: one pass over a table of the
    // board's own size, which finds every cell as the table of the used extent would.
    const auto limit = static_cast<std::int64_t>(4 * board_.size() + 64);
    if (piecesInRow_ > 0 && piecesInColumn_ > 0 && std::int64_t{piecesInRow_} * piecesInColumn_ <= limit) {
        cellColumns_ = piecesInRow_;
        cellPieces_.assign(static_cast<std::size_t>(piecesInRow_) * static_cast<std::size_t>(piecesInColumn_), -1);
        bool inside = true;
        for (std::size_t i = 0; i < board_.size() && inside; ++i) {
            const CMosaicMGPiece& piece = *board_[i];
            const std::int32_t x = piece.GetGridX();
            const std::int32_t y = piece.GetGridY();
            if (x < 0 || y < 0)
                continue;
            // A piece beyond the configured grid ends this pass, and the table is built again
            // below from the cells actually in use.
            inside = x < piecesInRow_ && y < piecesInColumn_;
            if (!inside)
                break;
            std::int32_t& slot = cellPieces_[static_cast<std::size_t>(y * piecesInRow_ + x)];
            if (slot < 0)
                slot = static_cast<std::int32_t>(i);
        }
        if (inside)
            return true;
    }
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    for (const Piece& piece : board_) {
        if (piece->GetGridX() < 0 || piece->GetGridY() < 0)
            continue;
        columns = std::max<std::int64_t>(columns, std::int64_t{piece->GetGridX()} + 1);
        rows = std::max<std::int64_t>(rows, std::int64_t{piece->GetGridY()} + 1);
    }
    // Cells stored far out would make a table mostly empty: those boards walk the pieces.
    if (columns > limit || rows > limit || columns * rows > limit)
        return false;
    const auto cells = static_cast<std::size_t>(columns * rows);
    cellColumns_ = static_cast<std::int32_t>(columns);
    cellPieces_.assign(cells, -1);
    for (std::size_t i = 0; i < board_.size(); ++i) {
        const CMosaicMGPiece& piece = *board_[i];
        if (piece.GetGridX() < 0 || piece.GetGridY() < 0)
            continue;
        std::int32_t& slot = cellPieces_[static_cast<std::size_t>(piece.GetGridY() * columns + piece.GetGridX())];
        if (slot < 0)
            slot = static_cast<std::int32_t>(i);
    }
    return true;
}

// Solved when the pieces on main cells share one type, whichever it is. The arms may hold
// anything, and the first main piece found sets the type the others are compared with.
bool CSwitchableMosaicMinigame::CheckOneType() const {
    if (!oneType_ || board_.empty())
        return false;
    bool haveReference = false;
    std::int32_t reference = 0;
    for (const Piece& piece : board_) {
        if (!IsMainCell(piece->GetGridX(), piece->GetGridY()))
            continue;
        if (!haveReference) {
            reference = piece->GetType();
            haveReference = true;
        } else if (piece->GetType() != reference) {
            return false;
        }
    }
    return true;
}

// The mark outlasts the call: until OnLoaded clears it, GenerateBoard deals nothing, Reset returns
// at once and Solve does not finish the game again.
void CSwitchableMosaicMinigame::MarkFinishedAndFinish() {
    markedFinished_ = true;
    CBaseMinigame::Finish();
}

void CSwitchableMosaicMinigame::FinishUnlessMarked() {
    if (!markedFinished_)
        CBaseMinigame::Finish();
}

// The framework's hooks.

void CSwitchableMosaicMinigame::RefreshCellPlaces() const {
    if (piecesInRow_ < 1 || piecesInColumn_ < 1) {
        cellPlaces_.clear();
        return;
    }
    const SCellLayout layout{
        {bigSize_.x, bigSize_.y, smallSize_.x, smallSize_.y, firstActive_.x, firstActive_.y},
        {rows_, columns_, piecesInRow_, piecesInColumn_, space_, marginTop_, marginLeft_, marginBottom_, marginRight_}};
    const auto cells = static_cast<std::size_t>(piecesInRow_) * static_cast<std::size_t>(piecesInColumn_);
    if (!(layout == cellLayout_) || cellPlaces_.size() != cells) {
        cellLayout_ = layout;
        cellPlaces_.resize(cells);
        for (std::int32_t cy = 0; cy < piecesInColumn_; ++cy)
            for (std::int32_t cx = 0; cx < piecesInRow_; ++cx)
                cellPlaces_[static_cast<std::size_t>(cy * piecesInRow_ + cx)] = {GetCellPosition(cx, cy),
                                                                                  IsMainCell(cx, cy)};
    }
}

// Cells are stored row by row. Null means the cell is outside the grid or not cached, and
// PlaceSettled then computes the place directly. The pointer holds until RefreshCellPlaces
// rebuilds the table.
const CSwitchableMosaicMinigame::SCellPlace* CSwitchableMosaicMinigame::FindCellPlace(std::int32_t x,
                                                                                     std::int32_t y) const {
    if (x < 0 || y < 0 || x >= piecesInRow_ || y >= piecesInColumn_)
        return nullptr;
    const auto index = static_cast<std::size_t>(y * piecesInRow_ + x);
    return index < cellPlaces_.size() ? &cellPlaces_[index] : nullptr;
}

// Brings place, size and picture back in line with the piece's grid indices and type. This is what
// moves a landed piece exactly onto its cell and gives it the big or small size that cell calls
// for.
void CSwitchableMosaicMinigame::PlaceSettled(CMosaicMGPiece& piece) const {
    const SCellPlace* place = FindCellPlace(piece.GetGridX(), piece.GetGridY());
    const bool big = place != nullptr ? place->main : IsMainCell(piece.GetGridX(), piece.GetGridY());
    piece.PlaceAt(place != nullptr ? place->at : GetCellPosition(piece.GetGridX(), piece.GetGridY()));
    // Compared first, as the setters would: at rest every piece already has its size and picture.
    const vec2& size = big ? bigSize_ : smallSize_;
    if (piece.GetWidth() != size.x)
        piece.SetWidth(size.x);
    if (piece.GetHeight() != size.y)
        piece.SetHeight(size.y);
    if (const std::string& texture = GetPieceTexture(piece.GetType(), big); texture != piece.GetTextureName())
        piece.SetTexture(texture);
}

void CSwitchableMosaicMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    // During a drag the line stands between cells, so settling the pieces here would pull it back
    // under the pointer.
    if (IsInEditHierarchy() || !CanInteract() || dragging_)
        return;
    anyPieceMoving_ = false;
    RefreshCellPlaces();
    for (const Piece& piece : board_) {
        anyPieceMoving_ = anyPieceMoving_ || piece->IsMoving();
        if (piece->IsSettled())
            PlaceSettled(*piece);
    }
    for (const Piece& ghost : ghosts_)
        if (!ghost->IsMoving() && ghost->IsVisibleLocal())
            ghost->Hide();
    // Solving and queued moves wait until everything is at rest. The solved test also waits for an
    // empty queue, so a solved arrangement in the middle of queued moves does not finish the game.
    if (anyPieceMoving_)
        return;
    if (queue_.empty()) {
        if (IsSolved())
            CBaseMinigame::Finish();
        return;
    }
    RunQueuedMove();
}

void CSwitchableMosaicMinigame::BoundLayout() {
    // Stored counts drive the board's loops and its cells' sums: at most what a board shows, and
    // the cross within the grid. Piece sizes that are no number would never match a piece's.
    piecesInRow_ = std::clamp(piecesInRow_, 0, kMaxPiecesInLine);
    piecesInColumn_ = std::clamp(piecesInColumn_, 0, kMaxPiecesInLine);
    columns_ = std::clamp(columns_, 0, piecesInRow_);
    rows_ = std::clamp(rows_, 0, piecesInColumn_);
    for (vec2* size : {&bigSize_, &smallSize_})
        for (float* part : {&size->x, &size->y})
            if (!std::isfinite(*part))
                *part = 0.0f;
}

// Keeps the main block within the grid: with 5 pieces in a row and 3 columns, a first cell of 4
// becomes 2. The inner max keeps the upper bound from falling below zero when there are more
// columns than pieces, since std::clamp needs ordered bounds.
std::int32_t CSwitchableMosaicMinigame::FirstX() const {
    return std::clamp(SaturatingFloatToInt(firstActive_.x), 0, std::max(piecesInRow_ - columns_, 0));
}

std::int32_t CSwitchableMosaicMinigame::FirstY() const {
    return std::clamp(SaturatingFloatToInt(firstActive_.y), 0, std::max(piecesInColumn_ - rows_, 0));
}

void CSwitchableMosaicMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // The order matters here. Counts are bounded before any loop uses them, the mark is cleared
    // because GenerateBoard refuses a marked board, and the required cells are parsed first
    // because the deal tests itself against them.
    BoundLayout();
    markedFinished_ = false;
    ParseRequiredPositions();
    CollectBoardPieces();
    // A stored arrangement is kept when it fills the cross; the ghosts are needed by every move.
    if (board_.size() != GetBoardCellCount() || ghosts_.size() != kGhostCount) {
        ClearBoard();
        GenerateBoard();
    }
    for (const Piece& piece : board_)
        piece->SetSide(0);
    CheckRequiredPositions();
}

// Geometry changes keep the pieces and only lay them out again, while changes to the counts, the
// first cell or the textures throw the board away and deal a new one. The board's own size is
// brought up to date for either kind.
void CSwitchableMosaicMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    SetNoInput(false);
    ApplySize();
    const std::string_view name = MosaicFieldName(field);
    for (const char* layout : {"Width", "Height", "Space", "Margin Bottom", "Margin Top", "Margin Left",
                               "Margin Right", "Size of big piece", "Size of small piece"})
        if (name == layout) {
            LayoutPieces();
            return;
        }
    for (const char* rebuild : {"Pieces in row", "Pieces in column", "Rows", "Columns", "First active cell",
                                "Piece Textures", "Small Piece Textures"})
        if (name == rebuild) {
            ClearBoard();
            GenerateBoard();
            return;
        }
}

void CSwitchableMosaicMinigame::BuildBoard() {
    for (const Piece& piece : board_)
        piece->SetSide(0);
    CheckRequiredPositions();
    initialTypes_.clear();
    if (piecesInRow_ < 1 || piecesInColumn_ < 1)
        return;
    for (std::int32_t y = 0; y < piecesInColumn_; ++y)
        for (std::int32_t x = 0; x < piecesInRow_; ++x) {
            // Goes by position and needs a piece in each cell of the full grid, row by row. The
            // record is therefore either complete or empty, and Reset tells the two cases apart by
            // its size.
            const Piece piece = FindPieceAtCell(x, y);
            if (!piece) {
                // A cross leaves the grid's corners empty: nothing to restore then.
                initialTypes_.clear();
                return;
            }
            initialTypes_.push_back(piece->GetType());
        }
}

// Finishes the game directly and leaves the pieces as they lie.
void CSwitchableMosaicMinigame::Solve() { FinishUnlessMarked(); }

void CSwitchableMosaicMinigame::Reset() {
    if (markedFinished_ || piecesInRow_ < 1 || piecesInColumn_ < 1)
        return;
    if (initialTypes_.size() != static_cast<std::size_t>(piecesInRow_) * static_cast<std::size_t>(piecesInColumn_)) {
        // A cross has no record to restore: it is dealt anew.
        DealNewBoard();
        return;
    }
    std::size_t next = 0;
    // The counter moves on with x even where no piece is found, so each cell keeps reading its own
    // entry of the record.
    for (std::int32_t y = 0; y < piecesInColumn_; ++y)
        for (std::int32_t x = 0; x < piecesInRow_; ++x, ++next)
            if (const Piece piece = FindPieceAtCell(x, y))
                piece->SetTexture(GetPieceTexture(initialTypes_[next], true));
}

// Drag state, offset and queue go first, since they refer to the old pieces and an open drag would
// keep Update from running. ClearBoard has to come before GenerateBoard, which does nothing while
// pieces are left.
void CSwitchableMosaicMinigame::DealNewBoard() {
    queue_.clear();
    dragging_ = false;
    directionChosen_ = false;
    lineOffset_ = 0.0f;
    anyPieceMoving_ = false;
    ClearBoard();
    GenerateBoard();
    for (const Piece& piece : board_)
        piece->SetSide(0);
    CheckRequiredPositions();
}

// The lists share ownership of the pieces, so they are emptied before the base class tears the
// board down. The gathered list counts as well, because it keeps the last line alive.
void CSwitchableMosaicMinigame::Destroy() {
    board_.clear();
    ghosts_.clear();
    line_.clear();
    gathered_.clear();
    CBaseMinigame::Destroy();
}

// Line moves.

void CSwitchableMosaicMinigame::GetExpectedGestures(std::set<std::int32_t>& kinds) const { kinds.insert(kGestureDrag); }

void CSwitchableMosaicMinigame::DragStart(SDragGestureEventInfo& info) {
    if (!CanInteract())
        return;
    const vec2 point = WorldToLocal(info.position, true);
    const Piece piece = FindPieceAtPoint(point.x, point.y);
    // Only a main cell can start a drag, which guarantees that both its row and its column run the
    // full length of the grid, as BeginLineMove requires.
    if (!piece || !IsMainCell(piece->GetGridX(), piece->GetGridY()))
        return;
    lastPoint_ = point;
    dragging_ = true;
    directionChosen_ = false;
}

void CSwitchableMosaicMinigame::DragUpdate(SDragGestureEventInfo& info) {
    if (!CanInteract() || !dragging_)
        return;
    const vec2 point = WorldToLocal(info.position, true);
    const float dx = point.x - lastPoint_.x;
    const float dy = point.y - lastPoint_.y;
    if (!directionChosen_) {
        // Until the pointer has gone far enough, lastPoint_ stays at the start of the drag, so
        // short movements add up. The first shift then covers the whole distance, and the
        // direction holds until the drag ends. Equal distances count as vertical.
        if (std::sqrt(dx * dx + dy * dy) < kDirectionDistance)
            return;
        vertical_ = std::fabs(dy) >= std::fabs(dx);
        directionChosen_ = true;
        const Piece piece = FindPieceAtPoint(lastPoint_.x, lastPoint_.y);
        if (!piece) {
            directionChosen_ = false;
            return;
        }
        BeginLineMove(vertical_ ? piece->GetGridX() : piece->GetGridY(), vertical_);
    }
    if (vertical_) {
        // Amounts are in big cells, not pixels: 25 pixels on a piece 100 high move the column by
        // 0.25. The size check keeps the division away from zero.
        if (bigSize_.y > 0.0f)
            MoveColumn(dy / bigSize_.y);
    } else if (bigSize_.x > 0.0f) {
        MoveRow(dx / bigSize_.x);
    }
    lastPoint_ = point;
}

void CSwitchableMosaicMinigame::DragEnd(SDragGestureEventInfo&) {
    // The drag state goes in any case: a drag left open would stop the board for good.
    if (CanInteract() && dragging_)
        MoveLine(-lineOffset_, vertical_);
    line_.clear();
    lastPoint_ = {0.0f, 0.0f};
    dragging_ = false;
    directionChosen_ = false;
}

// Cancelling doesn't take back whole cells the line has already turned; only the remaining
// fraction is undone.
void CSwitchableMosaicMinigame::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// Prepares a line for MoveLine: its pieces in grid order, followed by the six ghosts. On failure
// line_ stays empty, and MoveLine then does nothing, which is why DragUpdate can ignore the
// result. In a 5 by 5 cross with a 3 by 3 block, column 0 has only 3 pieces and is refused.
bool CSwitchableMosaicMinigame::BeginLineMove(std::int32_t index, bool vertical) {
    line_.clear();
    gathered_.clear();
    if (!GatherPieces(vertical ? index : -1, vertical ? -1 : index, gathered_))
        return false;
    const std::int32_t n = vertical ? piecesInColumn_ : piecesInRow_;
    // A line off the main part holds fewer pieces than cells: its ghost sources do not exist.
    if (n < 1 || gathered_.size() != static_cast<std::size_t>(n) || ghosts_.size() != kGhostCount) {
        gathered_.clear();
        return false;
    }
    std::stable_sort(gathered_.begin(), gathered_.end(), [vertical](const Piece& a, const Piece& b) {
        return vertical ? a->GetGridY() < b->GetGridY() : a->GetGridX() < b->GetGridX();
    });
    line_ = gathered_;
    const std::int32_t f = vertical ? FirstY() : FirstX();
    const std::int32_t e = vertical ? rows_ : columns_;
    // The cells on either side of the main block's two edges. With 5 cells, a first of 1 and 3
    // main cells, first is 1, last 3, before 0 and after 4. Wrapping makes a line without arms
    // work: with 3 main cells from 0, before and last are 2 and after is 0, so the ends feed each
    // other.
    const std::int32_t first = WrapMosaicIndex(f, n);
    const std::int32_t after = WrapMosaicIndex(f + e, n);
    const std::int32_t last = WrapMosaicIndex(n + after - 1, n);
    const std::int32_t before = WrapMosaicIndex(n + first - 1, n);
    // Ghost g copies sources[g], so this order has to match the cells and shifts in
    // PrepareGhostPieces. Each source is the piece about to enter the segment where that ghost
    // waits.
    const std::vector<Piece> sources{gathered_.back(),
                                     gathered_[static_cast<std::size_t>(first)],
                                     gathered_[static_cast<std::size_t>(before)],
                                     gathered_[static_cast<std::size_t>(after)],
                                     gathered_[static_cast<std::size_t>(last)],
                                     gathered_.front()};
    // Ghosts go after the real pieces, so line_.front() is a real piece whose grid index names the
    // line.
    for (const std::size_t g : {5u, 4u, 1u, 0u, 3u, 2u})
        line_.push_back(ghosts_[g]);
    PrepareGhostPieces(sources, vertical);
    return true;
}

void CSwitchableMosaicMinigame::PrepareGhostPieces(const std::vector<Piece>& sources, bool vertical) {
    if (sources.size() != kGhostCount || ghosts_.size() != kGhostCount || line_.empty())
        return;
    const std::int32_t line = vertical ? sources[0]->GetGridX() : sources[0]->GetGridY();
    const std::int32_t n = vertical ? piecesInColumn_ : piecesInRow_;
    const std::int32_t f = vertical ? FirstY() : FirstX();
    const std::int32_t e = vertical ? rows_ : columns_;
    const std::int32_t first = WrapMosaicIndex(f, n);
    const std::int32_t after = WrapMosaicIndex(f + e, n);
    const std::int32_t last = WrapMosaicIndex(n + after - 1, n);
    const std::int32_t before = WrapMosaicIndex(n + first - 1, n);
    const float s = static_cast<float>(space_);
    const float small = vertical ? smallSize_.y : smallSize_.x;
    const float big = vertical ? bigSize_.y : bigSize_.x;
    // Each ghost waits one piece and one space outside a segment's end cell, at that segment's
    // size. Ghost 2 stands just ahead of the first main cell and shows the picture coming in from
    // the arm, while ghost 3 does the same behind the last main cell.
    const std::int32_t cells[kGhostCount] = {0, before, first, last, after, n - 1};
    const float shifts[kGhostCount] = {-(s + small), s + small, -(s + big), s + big, -(s + small), s + small};
    for (std::size_t g = 0; g < kGhostCount; ++g) {
        CMosaicMGPiece& ghost = *ghosts_[g];
        const bool bigGhost = g == 2 || g == 3;
        ghost.SetType(sources[g]->GetType());
        ghost.SetTexture(GetPieceTexture(ghost.GetType(), bigGhost));
        vec2 slot = vertical ? GetCellPosition(line, cells[g]) : GetCellPosition(cells[g], line);
        (vertical ? slot.y : slot.x) += shifts[g];
        ghost.PlaceAt(slot);
    }
}

// A forward move uses the ghosts waiting ahead of a segment (0, 2 and 4), a backward one those
// behind it (1, 3 and 5). The main block's ghost is shown in either case, an arm's ghost only when
// that arm exists. It reads vertical_, so MoveLine sets that first.
void CSwitchableMosaicMinigame::ShowGhostPieces(float direction) {
    for (const Piece& ghost : ghosts_)
        ghost->Hide();
    if (ghosts_.size() != kGhostCount || direction == 0.0f)
        return;
    const bool vertical = vertical_;
    const float f = vertical ? firstActive_.y : firstActive_.x;
    const std::int32_t e = vertical ? rows_ : columns_;
    const std::int32_t n = vertical ? piecesInColumn_ : piecesInRow_;
    const bool armBefore = f != 0.0f;
    const bool armAfter = static_cast<float>(n) > f + static_cast<float>(e);
    const std::size_t before = direction > 0.0f ? 0 : 1;
    const std::size_t afterGhost = direction > 0.0f ? 4 : 5;
    const std::size_t always = direction > 0.0f ? 2 : 3;
    if (armBefore)
        ghosts_[before]->ShowNow();
    if (armAfter)
        ghosts_[afterGhost]->ShowNow();
    ghosts_[always]->ShowNow();
}

void CSwitchableMosaicMinigame::RotateLine(std::vector<Piece>& line, std::int32_t step) {
    const std::int32_t n = static_cast<std::int32_t>(line.size());
    if (n < 2)
        return;
    const std::int32_t by = WrapMosaicIndex(step, n);
    // Turns to the right by a wrapped count: A, B, C, D with step 1 becomes D, A, B, C, and step
    // -1 wraps to 3 and gives B, C, D, A.
    std::rotate(line.begin(), line.begin() + (n - by), line.end());
}

// Runs after the grid indices have changed. A piece crossing between arm and main block needs its
// new size at once, and PlaceAt resets its target to the new cell, from which MoveLine then counts
// the offset. Ghosts are left to PrepareGhostPieces.
void CSwitchableMosaicMinigame::PlaceLinePieces() {
    for (const Piece& piece : line_) {
        if (piece->IsFake())
            continue;
        const bool big = IsMainCell(piece->GetGridX(), piece->GetGridY());
        piece->PlaceAt(GetCellPosition(piece->GetGridX(), piece->GetGridY()));
        const vec2& size = big ? bigSize_ : smallSize_;
        piece->SetWidth(size.x);
        piece->SetHeight(size.y);
        piece->SetTexture(GetPieceTexture(piece->GetType(), big));
    }
}

void CSwitchableMosaicMinigame::MoveRow(float amount) { MoveLine(amount, false); }
void CSwitchableMosaicMinigame::MoveColumn(float amount) { MoveLine(amount, true); }

void CSwitchableMosaicMinigame::MoveLine(float amount, bool vertical) {
    if (line_.empty())
        return;
    vertical_ = vertical;
    const std::int32_t index = vertical ? line_.front()->GetGridX() : line_.front()->GetGridY();
    lineOffset_ += amount;
    std::int32_t step = 0;
    // At most one cell is turned per call. If an offset of 0.5 grows by 0.1 and 0.6 is past the
    // threshold, the line turns by one cell and the offset becomes -0.4, which shows the pieces
    // where they already were, now counted from their new cells.
    if (lineOffset_ > kRotateThreshold) {
        step = 1;
        lineOffset_ -= 1.0f;
    } else if (lineOffset_ < -kRotateThreshold) {
        step = -1;
        lineOffset_ += 1.0f;
    }
    // After a turn the pieces stand on their cells, so the whole remaining offset is applied;
    // otherwise only the new amount is added to the targets.
    const float x = step != 0 ? lineOffset_ : amount;
    // When a drag ends, the offset becomes exactly 0 and says nothing about the side. The reversed
    // amount does: returning from 0.3 moves by -0.3 and gives a direction of 0.3, so the same
    // ghosts stay visible while the line glides back.
    const float direction = lineOffset_ == 0.0f ? -x : lineOffset_;
    if (step != 0) {
        gathered_.clear();
        GatherPieces(vertical ? index : -1, vertical ? -1 : index, gathered_);
        std::stable_sort(gathered_.begin(), gathered_.end(), [vertical](const Piece& a, const Piece& b) {
            return vertical ? a->GetGridY() < b->GetGridY() : a->GetGridX() < b->GetGridX();
        });
        RotateLine(gathered_, step);
        for (std::size_t k = 0; k < gathered_.size(); ++k)
            (vertical ? static_cast<void>(gathered_[k]->SetGridY(static_cast<std::int32_t>(k)))
                      : static_cast<void>(gathered_[k]->SetGridX(static_cast<std::int32_t>(k))));
        PlaceLinePieces();
        // The ends of the line hold other pieces after a turn, so the list is built again and the
        // ghosts get new pictures and places.
        BeginLineMove(index, vertical);
    }
    ShowGhostPieces(direction);
    const float s = static_cast<float>(space_);
    const float bigExtent = vertical ? bigSize_.y : bigSize_.x;
    for (const Piece& piece : line_) {
        const float w = vertical ? piece->GetHeight() : piece->GetWidth();
        piece->SetSide(0);
        vec2 target = piece->GetTarget();
        (vertical ? target.y : target.x) += x * (w + s);
        piece->SetTarget(target);
        piece->SetMoving(true);
        // After a turn the pieces jump, since they only change the cell they are counted from.
        // Otherwise speed follows piece size: one half as big has about half the way to go at half
        // the speed, so the line arrives together.
        piece->SetMoveSpeed(step != 0 || !(bigExtent > 0.0f) ? kInstantSpeed : CMosaicMGPiece::kBaseSpeed * w / bigExtent);
    }
}

// Texts that come while the board is locked or pieces are moving are dropped, not kept for later.
// Accepted moves wait in the queue until Update finds the board at rest.
void CSwitchableMosaicMinigame::ReceiveCustomValue(const std::string& text) {
    if (!CanInteract() || anyPieceMoving_)
        return;
    SMosaicMove first;
    SMosaicMove second;
    if (!ParseMosaicCustomValue(text, first, second))
        return;
    queue_.push_back(first);
    queue_.push_back(second);
}

void CSwitchableMosaicMinigame::RunQueuedMove() {
    if (queue_.empty())
        return;
    const SMosaicMove move = queue_.front();
    // The move leaves the queue before it is tried, so one naming a line that can't move is
    // skipped instead of blocking the rest. StopAnimations relies on this to come to an end.
    queue_.pop_front();
    if (!BeginLineMove(move.index, move.vertical))
        return;
    MoveLine(move.amount, move.vertical);
}

bool CSwitchableMosaicMinigame::HasPendingMoves() const {
    if (!queue_.empty())
        return true;
    return std::any_of(board_.begin(), board_.end(), [](const Piece& piece) { return piece->IsMoving(); });
}

bool CSwitchableMosaicMinigame::IsAnimating(float& remainingSeconds) const {
    if (HasPendingMoves())
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

// Plays out everything that is pending without waiting: pieces jump to their targets, the next
// queued move starts, and its pieces jump in the next round. Queued moves are carried out, not
// thrown away, so the board ends in the arrangement they lead to.
void CSwitchableMosaicMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    while (HasPendingMoves()) {
        for (const Piece& piece : board_)
            if (piece->IsMoving())
                piece->PlaceAt(piece->GetTarget());
        if (queue_.empty())
            break;
        RunQueuedMove();
    }
    for (const Piece& ghost : ghosts_)
        if (ghost->IsMoving())
            ghost->PlaceAt(ghost->GetTarget());
}

} // namespace Velto
