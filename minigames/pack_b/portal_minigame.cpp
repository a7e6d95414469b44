#include "minigames/pack_b/portal_minigame.h"

#include "core/random.h"
#include "core/string_utils.h"
#include "core/value_text.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CPortalPiece, CPanel, "CPortalPiece", 0);
VELTO_RTTI_CLASS(CPortalMinigame, CBaseMinigame, "CPortalMinigame", 0);

namespace {

constexpr const char* kPortalImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";

// An empty part, or one out of range, reads 0.
std::int32_t PortalInt(const std::string& part) {
    std::int32_t value = 0;
    if (part.empty() || !TryParseInt(part.data(), part.size(), value))
        return 0;
    return value;
}

// The part after the last dot, so "A.Width" reads "Width" and a name without a dot is returned
// whole. The view points into the field's own name, so the field must outlive it.
std::string_view PortalFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Depth first, an object before its children, starting with the object itself. Pieces nested below
// other objects are found too.
void CollectPortalPieces(CHierarchyObject& object, std::vector<CPortalMinigame::Piece>& out) {
    if (CPortalMinigame::Piece piece = DynamicCast<CPortalPiece>(object.GetSelf()))
        out.push_back(std::move(piece));
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectPortalPieces(*child, out);
}

// A cell index of a coordinate; false when the cell size or the quotient is no usable number.
bool PortalCellOf(float coordinate, float cell, std::int32_t& out) {
    // Written as a negated comparison so that a NaN cell size is refused along with zero and
    // negative ones.
    if (!(cell > 0.0f) || !std::isfinite(cell))
        return false;
    // The added quarter absorbs small errors below a cell border before truncation. With 50 wide
    // cells, 151 gives 3.27 and cell 3, and 149.9 gives 3.248 and still cell 3.
    const float q = std::trunc(coordinate / cell + 0.25f);
    // Converting a float outside the range of the integer type is undefined, so the range is
    // tested before the cast.
    if (!std::isfinite(q) || q < -2147483648.0f || q >= 2147483648.0f)
        return false;
    out = static_cast<std::int32_t>(q);
    return true;
}

} // namespace

// "v:2:-1" gives column 2 and shift -1. The output is written only on success; index and shift are
// not checked against a board here, Shift does that.
bool ParsePortalCommand(const std::string& text, SPortalShift& out) {
    std::vector<std::string> parts;
    SplitByChar(parts, ':', text);
    if (parts.size() < 3)
        return false;
    if (parts[0] != "h" && parts[0] != "v")
        return false;
    out.vertical = parts[0] == "v";
    out.index = PortalInt(parts[1]);
    out.shift = PortalInt(parts[2]);
    return true;
}

bool ParsePortalRequiredPosition(const std::string& entry, SPortalRequiredPosition& out) {
    std::vector<std::string> parts;
    SplitByChar(parts, ':', entry);
    if (parts.size() != 3)
        return false;
    out.x = PortalInt(parts[0]);
    out.y = PortalInt(parts[1]);
    out.type = PortalInt(parts[2]);
    return true;
}

// CPortalPiece

bool CPortalPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPortalPiece;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // The call stands before "&& ok" so that the remaining fields are still added after one
        // has failed.
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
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

CPortalPiece::CPortalPiece() = default;
CPortalPiece::~CPortalPiece() = default;

void CPortalPiece::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CPanel::SetHierarchy(hierarchy);
    SetHidden(true);
}

void CPortalPiece::OnLoaded() {
    CPanel::OnLoaded();
    ApplySide();
}

void CPortalPiece::SetTexture(const std::string& name) {
    CPanel::SetTexture(name);
    // The side is set directly because SetSide returns early for an unchanged side, and the
    // rectangle has to be written again for the new texture even when side 0 was already showing.
    side_ = 0;
    ApplySide();
}

// With Gfx Changes on, the base rectangle is cut into two halves and the side picks one: from 0 to
// 1, side 0 gives 0 to 0.5 and side 1 gives 0.5 to 1. With it off the whole rectangle is used
// whatever the side.
SPanelUVRect CPortalPiece::GetUVRect() const {
    SPanelUVRect uv = CPanel::GetUVRect();
    if (gfxChanges_) {
        const float width = uv.right - uv.left;
        // Kept apart because uv.left is overwritten before the right edge is computed from it.
        const float left = uv.left;
        uv.left = left + width * 0.5f * static_cast<float>(side_);
        uv.right = left + width * 0.5f * static_cast<float>(side_ + 1);
    }
    return uv;
}

// Does nothing while there is no image; OnLoaded and SetTexture call it again, so a side chosen
// earlier still reaches the image.
void CPortalPiece::ApplySide() {
    if (const std::shared_ptr<IGfxImage2D>& image = GetImage()) {
        const SPanelUVRect uv = GetUVRect();
        image->SetTextureRect({uv.left, uv.top, uv.right, uv.bottom});
        ++rectUpdates_;
    }
}

void CPortalPiece::SetSide(std::uint8_t side) {
    // CheckRequiredPositions asks for side 1 again on each resting frame, and this keeps those
    // repeats from touching the image.
    if (side == side_)
        return;
    side_ = side;
    ApplySide();
}

// Starts a slide that Update carries out. A piece already standing on the target keeps its side
// and does not move; otherwise it drops back to side 0 until CheckRequiredPositions turns it
// again.
void CPortalPiece::MoveTo(const vec2& target) {
    if (GetPosition().x == target.x && GetPosition().y == target.y) {
        moving_ = false;
        return;
    }
    SetSide(0);
    target_ = target;
    moving_ = true;
}

void CPortalPiece::StopAt(const vec2& target) {
    // The target follows the position, so GetTarget stays valid for a piece that was placed
    // without sliding.
    target_ = target;
    SetPosition(target);
    moving_ = false;
}

void CPortalPiece::Update(float seconds) {
    CPanel::Update(seconds);
    if (!moving_)
        return;
    // Speed is in position units per second: a frame of 0.1 seconds moves 20 units, so a 50 unit
    // cell takes a quarter of a second.
    const float step = seconds * kSlideSpeed;
    const vec2 at = GetPosition();
    const float dx = target_.x - at.x;
    const float dy = target_.y - at.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Landing exactly on the target prevents overshoot and keeps a zero distance away from the
    // division below. The negated form also ends the slide when a value is NaN.
    if (!(step < distance)) {
        StopAt(target_);
        return;
    }
    // The direction is scaled to length one first: with dx 30, dy 40 and step 20 the piece moves
    // by 12 and 16.
    SetPosition({at.x + dx / distance * step, at.y + dy / distance * step});
}

// CPortalMinigame

bool CPortalMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPortalMinigame;
    bool ok = classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringListField("", "Pieces Textures", VELTO_FIELD_OFFSET(C, textures_)),
                           kPortalImageFilter),
        kFieldFlagFileName);
    add(CreateStringListField("", "Required Positions", VELTO_FIELD_OFFSET(C, requiredText_)), 0);
    add(CreateBoolField("", "Two sided pieces", VELTO_FIELD_OFFSET(C, twoSided_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Relief Image", VELTO_FIELD_OFFSET(C, reliefImage_)),
                           kPortalImageFilter),
        kFieldFlagFileName);
    add(SetFieldDescription(CreateIntField("", "Horizontal Pieces", VELTO_FIELD_OFFSET(C, columns_)), "At most 64."), 0);
    add(SetFieldDescription(CreateIntField("", "Vertical Pieces", VELTO_FIELD_OFFSET(C, rows_)), "At most 64."), 0);
    add(CreateIntField("", "Space", VELTO_FIELD_OFFSET(C, space_)), 0);
    add(CreateBoolField("", "Move Animation", VELTO_FIELD_OFFSET(C, moveAnimation_)), 0);
    add(CreateBoolField("", "Auto Feedback", VELTO_FIELD_OFFSET(C, autoFeedback_)), 0);
    // "Finished" is the base's field.
    add(CreateStringField("", "Save String", VELTO_FIELD_OFFSET(C, saveString_)), kFieldFlagReported);
    return ok;
}

CPortalMinigame::CPortalMinigame() = default;
CPortalMinigame::~CPortalMinigame() = default;

// The cell includes the gap: a width of 200 with 4 columns gives 50, and with a space of 2 the
// piece itself is 48 wide. No columns gives 0, which PortalCellOf refuses.
float CPortalMinigame::CellWidth() const {
    return columns_ < 1 ? 0.0f : GetWidth() / static_cast<float>(columns_);
}

float CPortalMinigame::CellHeight() const { return rows_ < 1 ? 0.0f : GetHeight() / static_cast<float>(rows_); }

// Places pieces from their grid cells, not from where they stand, so a running slide ends in its
// destination cell. Half the space is left on either side of a piece.
void CPortalMinigame::LayoutPieces() {
    if (pieces_.empty() || columns_ < 1 || rows_ < 1)
        return;
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    const float half = static_cast<float>(space_) * 0.5f;
    for (const Piece& piece : pieces_) {
        piece->SetWidth(cellW - static_cast<float>(space_));
        piece->SetHeight(cellH - static_cast<float>(space_));
        piece->SetGridSize(cellW, cellH);
        piece->StopAt({half + cellW * static_cast<float>(piece->GetGridX()),
                       half + cellH * static_cast<float>(piece->GetGridY())});
    }
}

// Searches by position, unlike FindPieceOnGrid. Sliding pieces are skipped because they stand
// between cells, so callers that need the full board must stop animations first.
CPortalMinigame::Piece CPortalMinigame::PieceAtCell(std::int32_t x, std::int32_t y) const {
    if (columns_ < 1 || rows_ < 1)
        return nullptr;
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    for (const Piece& piece : pieces_) {
        if (piece->IsMoving())
            continue;
        std::int32_t cx = 0;
        std::int32_t cy = 0;
        if (!PortalCellOf(piece->GetPosition().x, cellW, cx) || !PortalCellOf(piece->GetPosition().y, cellH, cy))
            return nullptr;
        if (cx == x && cy == y)
            return piece;
    }
    return nullptr;
}

// -1 matches any column or row, and the first match wins. Since a shift updates the indices at its
// start, a sliding piece is found in the cell it is heading for.
CPortalMinigame::Piece CPortalMinigame::FindPieceOnGrid(std::int32_t x, std::int32_t y) const {
    for (const Piece& piece : pieces_)
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            return piece;
    return nullptr;
}

// Appends without clearing, and the result tells whether the list holds anything at all, so the
// caller has to pass an empty one.
bool CPortalMinigame::CollectPiecesOnGrid(std::int32_t x, std::int32_t y, std::vector<Piece>& out) const {
    for (const Piece& piece : pieces_)
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            out.push_back(piece);
    return !out.empty();
}

// An unknown name reads 0, the same as the first texture; of duplicate names the lowest index is
// returned.
std::int32_t CPortalMinigame::TextureIndexOf(const std::string& name) const {
    const auto found = std::find(textures_.begin(), textures_.end(), name);
    return found == textures_.end() ? 0 : static_cast<std::int32_t>(found - textures_.begin());
}

std::string CPortalMinigame::TextureNameAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= textures_.size())
        return {};
    return textures_[static_cast<std::size_t>(index)];
}

std::int32_t CPortalMinigame::RandomTextureIndex() const {
    if (textures_.empty())
        return 0;
    return static_cast<std::int32_t>(static_cast<std::size_t>(EngineRand()) % textures_.size());
}

// Builds a resting piece as a child of the minigame, where GatherPieces looks for it. It is not
// added to a list; the caller decides whether it is a board piece or a fake.
CPortalMinigame::Piece CPortalMinigame::CreatePiece(std::int32_t x, std::int32_t y, float cellW, float cellH,
                                                     std::int32_t type) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const Piece piece = DynamicCast<CPortalPiece>(hierarchy->NewObject("PortalPiece", "CPortalPiece", GetSelf()));
    if (!piece)
        return nullptr;
    piece->SetGridX(x);
    piece->SetGridY(y);
    // Set before the texture, because SetTexture computes the visible rectangle from this flag.
    piece->SetGfxChanges(twoSided_);
    piece->SetWidth(cellW - static_cast<float>(space_));
    piece->SetHeight(cellH - static_cast<float>(space_));
    piece->SetType(type);
    piece->SetTexture(TextureNameAt(type));
    piece->SetNoInput(true);
    piece->SetColor(GetColorAbsolute());
    if (IsVisibleLocal())
        piece->ShowNow();
    else
        piece->Hide();
    const float half = static_cast<float>(space_) * 0.5f;
    piece->StopAt({half + cellW * static_cast<float>(x), half + cellH * static_cast<float>(y)});
    return piece;
}

// Fills an empty board only, so callers that want a new one call DestroyPieces first. The side
// limits are applied even when nothing is generated.
void CPortalMinigame::GeneratePieces() {
    columns_ = std::min(columns_, kMaxPiecesASide);
    rows_ = std::min(rows_, kMaxPiecesASide);
    if (IsFinished() || !pieces_.empty() || columns_ < 1 || rows_ < 1)
        return;
    const std::size_t n = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    std::vector<std::int32_t> types;
    types.reserve(n);
    // The textures are used once each as far as there are cells, and the remaining cells get
    // random ones: 12 cells and 10 textures give types 0 to 9 and two random picks.
    for (std::size_t e = 0; e < n; ++e)
        types.push_back(e < textures_.size() ? static_cast<std::int32_t>(e) : RandomTextureIndex());
    // Shuffles by moving a random one of the first r entries to the end, so the unpicked ones stay
    // in front. From 0 1 2 with picks 0, 1, 0 the list becomes 1 2 0, then 1 0 2, then 0 2 1.
    for (std::size_t r = n; r > 0; --r) {
        const std::size_t pick = static_cast<std::size_t>(EngineRand()) % r;
        const std::int32_t type = types[pick];
        types.erase(types.begin() + static_cast<std::ptrdiff_t>(pick));
        types.push_back(type);
    }
    const float cellW = CellWidth();
    const float cellH = CellHeight();
    std::size_t next = 0;
    for (std::int32_t y = 0; y < rows_; ++y)
        for (std::int32_t x = 0; x < columns_; ++x)
            if (const Piece piece = CreatePiece(x, y, cellW, cellH, types[next++]))
                pieces_.push_back(piece);
}

void CPortalMinigame::GatherPieces() {
    pieces_.clear();
    fakes_.clear();
    std::vector<Piece> found;
    CollectPortalPieces(*this, found);
    for (const Piece& piece : found) {
        // The type is derived from the texture again, so a stored "Type" does not survive this
        // call.
        piece->SetType(TextureIndexOf(piece->GetTextureName()));
        (piece->IsFake() ? fakes_ : pieces_).push_back(piece);
        piece->SetGfxChanges(twoSided_);
    }
}

// Fakes are kept, since AcquireFakePiece can use them again for the next board.
void CPortalMinigame::DestroyPieces() {
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        for (const Piece& piece : pieces_)
            hierarchy->DeleteObject(piece);
    pieces_.clear();
}

// Malformed entries are dropped. The entry "3:1:5" asks for texture index 5 in column 3 of row 1.
void CPortalMinigame::ParseRequiredPositions() {
    required_.clear();
    for (const std::string& entry : requiredText_) {
        SPortalRequiredPosition position;
        if (ParsePortalRequiredPosition(entry, position))
            required_.push_back(position);
    }
}

// Also turns each piece on a required cell to side 1, whether or not its type fits. The loop
// therefore runs to the end after a mismatch. An empty list counts as unsolved, otherwise a board
// without requirements would finish by itself.
bool CPortalMinigame::CheckRequiredPositions() {
    if (required_.empty())
        return false;
    bool all = true;
    for (const SPortalRequiredPosition& position : required_) {
        const Piece piece = FindPieceOnGrid(position.x, position.y);
        if (!piece) {
            all = false;
            continue;
        }
        piece->SetSide(1);
        all = all && piece->GetType() == position.type;
    }
    return all;
}

void CPortalMinigame::ReceiveCustomValue(const std::string& text) {
    // The moving flag dates from the last Update, so commands that arrive during a slide are
    // dropped, not queued.
    if (!IsActive() || anyMoving_)
        return;
    SPortalShift command;
    if (!ParsePortalCommand(text, command))
        return;
    queue_.push_back(command);
    // The echo shifts the other axis with the same index and direction: "h:1:1" moves row 1 right
    // and then column 1 down. An index outside that axis is ignored by Shift.
    if (autoFeedback_)
        queue_.push_back({command.index, command.shift, !command.vertical});
}

void CPortalMinigame::RunNextQueuedShift() {
    if (queue_.empty())
        return;
    const SPortalShift command = queue_.front();
    queue_.pop_front();
    if (command.vertical)
        ShiftColumn(command.index, command.shift);
    else
        ShiftRow(command.index, command.shift);
}

void CPortalMinigame::ShiftRow(std::int32_t row, std::int32_t shift) { Shift(row, shift, false); }
void CPortalMinigame::ShiftColumn(std::int32_t column, std::int32_t shift) { Shift(column, shift, true); }

// Reuses a resting fake before making a new one. The cell and random texture given here are
// provisional; Shift sets position and texture before the slide.
CPortalMinigame::Piece CPortalMinigame::AcquireFakePiece(float cellW, float cellH) {
    for (const Piece& fake : fakes_)
        if (!fake->IsMoving())
            return fake;
    const Piece fake = CreatePiece(0, 0, cellW, cellH, RandomTextureIndex());
    if (fake) {
        fake->SetFake(true);
        fakes_.push_back(fake);
    }
    return fake;
}

// Moves one row or column by a single cell; larger shifts are clamped, so 5 acts as 1. An index
// off the board or a shift of 0 changes nothing.
void CPortalMinigame::Shift(std::int32_t index, std::int32_t shift, bool vertical) {
    const std::int32_t lines = vertical ? columns_ : rows_;
    const std::int32_t along = vertical ? rows_ : columns_;
    if (index < 0 || index >= lines || along < 1)
        return;
    shift = std::clamp(shift, -1, 1);
    if (shift == 0)
        return;
    // The member list keeps its storage between shifts and must be cleared, because
    // CollectPiecesOnGrid appends.
    std::vector<Piece>& list = scratch_;
    list.clear();
    if (!(vertical ? CollectPiecesOnGrid(index, -1, list) : CollectPiecesOnGrid(-1, index, list)))
        return;
    const auto gridOf = [vertical](const Piece& p) { return vertical ? p->GetGridY() : p->GetGridX(); };
    // Earlier shifts change the grid cells but not the order of the piece list, so the line has to
    // be sorted before it is rotated.
    std::stable_sort(list.begin(), list.end(), [&](const Piece& a, const Piece& b) { return gridOf(a) < gridOf(b); });
    // After the rotation an entry's place in the list is its new cell: A B C D becomes D A B C for
    // 1 and B C D A for -1.
    if (shift == 1)
        std::rotate(list.rbegin(), list.rbegin() + 1, list.rend());
    else
        std::rotate(list.begin(), list.begin() + 1, list.end());
    const float cell = vertical ? CellHeight() : CellWidth();
    const float half = static_cast<float>(space_) * 0.5f;
    // The coordinate across the shift stays that of the line.
    const float across = vertical ? list.front()->GetPosition().x : list.front()->GetPosition().y;
    const auto at = [&](float alongValue) { return vertical ? vec2{across, alongValue} : vec2{alongValue, across}; };
    const auto setGrid = [vertical](const Piece& p, std::int32_t value) {
        if (vertical)
            p->SetGridY(value);
        else
            p->SetGridX(value);
    };
    if (!moveAnimation_) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            setGrid(list[i], static_cast<std::int32_t>(i));
            list[i]->StopAt(at(cell * static_cast<float>(i) + half));
        }
        return;
    }
    const Piece fake = AcquireFakePiece(CellWidth(), CellHeight());
    // Without a fake the shift still happens, placed at once as if animation were off.
    if (!fake) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            setGrid(list[i], static_cast<std::int32_t>(i));
            list[i]->StopAt(at(cell * static_cast<float>(i) + half));
        }
        return;
    }
    // The fake is not on the board: its grid cell says nothing.
    if (shift == 1) {
        // The wrapping piece is now in front and its copy goes to the end. Each entry starts one
        // cell before its goal: with 4 cells of 50 and a space of 2, the wrapping piece enters
        // from -49 to 1 while the copy leaves from 151 to 201.
        fake->SetTexture(list.front()->GetTextureName());
        list.push_back(fake);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const float k = static_cast<float>(i);
            setGrid(list[i], static_cast<std::int32_t>(i));
            // StopAt has to come first: it puts the wrapping piece outside the near edge, where
            // MoveTo would otherwise slide it back across the whole line.
            list[i]->StopAt(at(cell * (k - 1.0f) + half));
            list[i]->MoveTo(at(cell * k + half));
        }
    } else {
        // The mirrored case: the copy goes in front, so real pieces sit one place later in the
        // list and their cell is i - 1. With the same numbers the wrapping piece enters from 201
        // to 151 and the copy leaves from 1 to -49.
        fake->SetTexture(list.back()->GetTextureName());
        list.insert(list.begin(), fake);
        for (std::size_t i = 0; i < list.size(); ++i) {
            const float k = static_cast<float>(i);
            setGrid(list[i], static_cast<std::int32_t>(i) - 1);
            list[i]->StopAt(at(cell * k + half));
            list[i]->MoveTo(at(cell * (k - 1.0f) + half));
        }
    }
}

bool CPortalMinigame::AnyRealMoving() const {
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p->IsMoving(); });
}

void CPortalMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || !IsActive())
        return;
    anyMoving_ = AnyRealMoving();
    // Fakes are visible only while they slide.
    for (const Piece& fake : fakes_) {
        if (fake->IsMoving() && !fake->IsVisibleLocal())
            fake->ShowNow();
        else if (!fake->IsMoving() && fake->IsVisibleLocal())
            fake->Hide();
    }
    // The required cells are checked before the last condition so that their sides are refreshed
    // on each resting frame. With animation on, the board finishes only on the frame after a slide
    // has ended; without it, any resting frame will do. The empty queue keeps the state between a
    // shift and its echo from counting.
    if (!anyMoving_ && queue_.empty() && CheckRequiredPositions() && (wasMoving_ || !moveAnimation_)) {
        MarkFinished();
        return;
    }
    // Stored after the check above, which needs the value of the previous frame.
    wasMoving_ = anyMoving_;
    if (!anyMoving_ && !queue_.empty())
        RunNextQueuedShift();
}

void CPortalMinigame::MarkFinished() { CBaseMinigame::Finish(); }

void CPortalMinigame::FinishOnce() {
    if (!IsFinished())
        MarkFinished();
}

// Finishes without rearranging the pieces.
void CPortalMinigame::Solve() { FinishOnce(); }

// Gives the cells their recorded textures and types back instead of moving pieces, so each piece
// stays where it is. A finished board is left alone.
void CPortalMinigame::Reset() {
    if (IsFinished())
        return;
    float remaining = 0.0f;
    // Slides and queued shifts are completed first, as PieceAtCell would miss a moving piece.
    if (IsAnimating(remaining))
        StopAnimations();
    // The layout is empty when BuildBoard met a hole, and its size is wrong when the piece counts
    // changed since; neither can be mapped onto the cells.
    if (startLayout_.size() != static_cast<std::size_t>(std::max(columns_, 0)) * static_cast<std::size_t>(std::max(rows_, 0)))
        return;
    std::size_t next = 0;
    for (std::int32_t y = 0; y < rows_; ++y)
        for (std::int32_t x = 0; x < columns_; ++x) {
            const std::int32_t type = startLayout_[next++];
            if (const Piece piece = PieceAtCell(x, y)) {
                piece->SetTexture(TextureNameAt(type));
                piece->SetType(type);
            }
        }
}

// Records the types row by row, the order in which Reset reads them. One cell without a resting
// piece discards the whole layout.
void CPortalMinigame::BuildBoard() {
    for (const Piece& piece : pieces_)
        piece->SetSide(0);
    CheckRequiredPositions();
    startLayout_.clear();
    for (std::int32_t y = 0; y < rows_; ++y)
        for (std::int32_t x = 0; x < columns_; ++x) {
            const Piece piece = PieceAtCell(x, y);
            if (!piece) {
                startLayout_.clear();
                return;
            }
            startLayout_.push_back(piece->GetType());
        }
}

bool CPortalMinigame::IsAnimating(float& remainingSeconds) const {
    // The remaining time is left as the caller passed it when a shift is queued or sliding.
    if (!queue_.empty() || AnyRealMoving())
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

// Plays the queue to its end instead of dropping it. Pieces are put on their targets before each
// shift, because Shift takes the coordinate across the line from a piece's position, and the last
// pass settles the slide begun by the final command.
void CPortalMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    for (;;) {
        for (const std::vector<Piece>* list : {&pieces_, &fakes_})
            for (const Piece& piece : *list)
                if (piece->IsMoving())
                    piece->StopAt(piece->GetTarget());
        if (queue_.empty())
            break;
        RunNextQueuedShift();
    }
    anyMoving_ = false;
}

void CPortalMinigame::Destroy() {
    // The shared references are released before the base class tears down.
    pieces_.clear();
    fakes_.clear();
    scratch_.clear();
    CBaseMinigame::Destroy();
}

void CPortalMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    columns_ = std::min(columns_, kMaxPiecesASide);
    rows_ = std::min(rows_, kMaxPiecesASide);
    // "Finished" stays as stored: a solved portal stays solved.
    ParseRequiredPositions();
    GatherPieces();
    // A count that differs from columns times rows, 12 for a 4 by 3 board, means the gathered
    // pieces do not fill the board, so they are replaced.
    if (pieces_.size() != static_cast<std::size_t>(std::max(columns_, 0)) * static_cast<std::size_t>(std::max(rows_, 0))) {
        DestroyPieces();
        GeneratePieces();
    }
    for (const Piece& piece : pieces_)
        piece->SetSide(0);
    CheckRequiredPositions();
}

void CPortalMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    const std::string_view name = PortalFieldName(field);
    // A new size or gap only moves the existing pieces; a new piece count discards them and deals
    // a fresh random board.
    if (name == "Width" || name == "Height" || name == "Space")
        LayoutPieces();
    else if (name == "Horizontal Pieces" || name == "Vertical Pieces") {
        DestroyPieces();
        GeneratePieces();
    }
}

std::shared_ptr<CClassField> CPortalMinigame::FindLegacyField(const std::string& name, const std::string& group,
                                                     bool& outWhole) const {
    if (group.empty() && name == "Finished") {
        // The field is searched in the base class's own list, so the entry returned is the one
        // that describes the base member.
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
