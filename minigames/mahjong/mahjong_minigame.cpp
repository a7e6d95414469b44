/*
 * Turns a text description of stacked layers into a grid of pieces, deals their faces in matching
 * pairs, and takes matching pairs away as the player clicks them. Faces or cells are given out two
 * free places at a time, so collecting in that order clears the board. Freedom, pairing, hints and
 * counts are worked out from grid_, through scratch lists that the next listing overwrites. A move
 * first sets target cells, and RebuildGrid then makes them the real ones. When no free pair is
 * left the board reshuffles, waiting in Update while pieces still move.
 */
#include "minigames/mahjong/mahjong_minigame.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/zoom/hidden_object_service.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/mahjong/mahjong_piece.h"
#include "minigames/mahjong/mahjong_piece_type.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CMahjongMinigame, CHOMinigame, "CMahjongMinigame", 0);

namespace {

// trunc(u x n) for a fresh fraction u; n must be above 0.
std::size_t RandomIndex(std::size_t count) {
    // With count 4, a fraction of 0.6 gives 2.4 and so index 2. A product that rounds up to 4.0
    // would point past the end, so it becomes the last index, 3.
    const std::size_t index = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(count));
    return index < count ? index : count - 1;
}

// Key epochs are unique across boards, so a piece's kept key never reads as another board's.
std::uint32_t lastKeyEpoch = 0;

// Each pass turns a backslash followed by n into one line feed. That shortens the text, so the
// search ends. A converted text has nothing left to find, so parsing the same description twice
// does no harm.
void ReplaceEscapedNewlines(std::string& text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n"))
        text.replace(at, 2, "\n");
}

} // namespace

bool CMahjongMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMahjongMinigame;
    bool ok = true;
    // The call stands before "&& ok", so one refused field does not keep the later ones from being
    // added, while the final result still reports the failure.
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateStringListField("", "Level description", VELTO_FIELD_OFFSET(C, levelDescription_)));
    add(CreateIntField("", "Piece width", VELTO_FIELD_OFFSET(C, pieceWidth_)));
    add(CreateIntField("", "Piece height", VELTO_FIELD_OFFSET(C, pieceHeight_)));
    add(CreateFloatField("", "Piece margin X", VELTO_FIELD_OFFSET(C, marginX_)));
    add(CreateFloatField("", "Piece margin Y", VELTO_FIELD_OFFSET(C, marginY_)));
    add(CreateReferenceField<CHierarchyObject>("", "Piece parent", VELTO_FIELD_OFFSET(C, pieceParent_)));
    add(CreateStringField("", "Collect sound", VELTO_FIELD_OFFSET(C, collectSound_)));
    add(CreateColorField("", "Selection color", VELTO_FIELD_OFFSET(C, selectionColor_)));
    add(CreateColorField("", "Highlight color", VELTO_FIELD_OFFSET(C, highlightColor_)));
    add(CreateReferenceField<CLabel>("", "Pieces to collect count", VELTO_FIELD_OFFSET(C, counterLabel_)));
    add(CreateColorField("", "Not collectable color", VELTO_FIELD_OFFSET(C, notCollectableColor_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Hint particle effect 1", VELTO_FIELD_OFFSET(C, hintEffect1_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Hint particle effect 2", VELTO_FIELD_OFFSET(C, hintEffect2_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Unlock piece particle effect",
                                                VELTO_FIELD_OFFSET(C, unlockEffect_)));
    add(CreateFloatField("", "Layer offset X", VELTO_FIELD_OFFSET(C, layerOffsetX_)));
    add(CreateFloatField("", "Layer offset Y", VELTO_FIELD_OFFSET(C, layerOffsetY_)));
    add(CreateReferenceField<CPanel>("", "Selection panel 1", VELTO_FIELD_OFFSET(C, selectionPanel_)));
    add(CreateReferenceField<CScenario>("", "Collection scenario", VELTO_FIELD_OFFSET(C, collectionScenario_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Collection effect", VELTO_FIELD_OFFSET(C, collectionEffect_)));
    add(CreateBoolField("", "Use additive selection", VELTO_FIELD_OFFSET(C, additiveSelection_)));
    add(CreateFloatField("", "Additive layer intensity", VELTO_FIELD_OFFSET(C, additiveIntensity_)));
    add(CreateFloatField("", "Idle animation interval", VELTO_FIELD_OFFSET(C, idleInterval_)));
    add(CreateStringField("", "Pieces unlock sound", VELTO_FIELD_OFFSET(C, unlockSound_)));
    ok = classInfo->AddFunction(MakeFunctionDef("Squeeze", &C::Squeeze)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PerformShuffle", &C::PerformShuffle)) != nullptr && ok;
    // CollectPair runs this event by name, so the string here and the one there must stay equal.
    ok = AddActionGroupField(classInfo, "Events", "OnAutomaticReshuffle") != nullptr && ok;
    return ok;
}

CMahjongMinigame::CMahjongMinigame() = default;
CMahjongMinigame::~CMahjongMinigame() = default;

// The grid.

bool CMahjongMinigame::InGrid(std::int32_t layer, std::int32_t column, std::int32_t row) const {
    // The sizes can be set while grid_ has no cells: ParseLevelDescription keeps them for an odd
    // piece count, and no board is built then. Without the empty test such a cell would pass as
    // valid and be read past the end of the vector.
    return layer >= 0 && layer < layers_ && column >= 0 && column < columns_ && row >= 0 && row < rows_ &&
           !grid_.empty();
}

// Cells lie layer by layer, then row by row, then column by column. With 3 columns and 2 rows,
// layer 1, row 1, column 2 gives (1 * 2 + 1) * 3 + 2 = 11, the last of two layers' 12 cells. There
// is no range check, so a caller must stay inside the sizes or ask InGrid first.
std::size_t CMahjongMinigame::CellIndex(std::int32_t layer, std::int32_t column, std::int32_t row) const {
    return (static_cast<std::size_t>(layer) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row)) *
               static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
}

// A place outside the grid gives null rather than an error, and so does a cell whose piece has
// been destroyed, because the grid holds its owners weakly and does not keep pieces alive.
CMahjongMinigame::PiecePtr CMahjongMinigame::PieceAt(std::int32_t layer, std::int32_t column, std::int32_t row) const {
    return InGrid(layer, column, row) ? grid_[CellIndex(layer, column, row)].owner.lock() : nullptr;
}

void CMahjongMinigame::ResetGrid() {
    // This empties every cell as well as sizing the grid, so a caller that still needs the pieces
    // must have copied them out first, as RebuildGrid does.
    grid_.assign(static_cast<std::size_t>(std::max(layers_, 0)) * static_cast<std::size_t>(std::max(rows_, 0)) *
                     static_cast<std::size_t>(std::max(columns_, 0)),
                 SCell());
    // The scratch takes its room with the board, so that counts, hints and reshuffles allocate nothing.
    const std::size_t cells = grid_.size();
    // None of these lists holds more than one entry per cell, so the cell count is enough room for
    // the longest deal.
    for (auto* list : {&dealRemaining_, &dealCandidates_, &openWithoutKey_})
        list->reserve(cells);
    listed_.reserve(cells);
    listedPairs_.reserve(cells);
    listedPaired_.reserve(cells);
    undealt_.reserve(cells);
    dealNeighbours_.reserve(cells);
    standing_.reserve(cells);
}

// Visits pieces by layer, then column, then row, which is not the order of the cell index.
// Collected pieces that still hold a cell are visited too, so visitors filter them out themselves.
// A visitor must not resize the grid, since the walk relies on its sizes and cells.
template <class Visit>
void CMahjongMinigame::ForEachGridPiece(Visit visit) const {
    // Sizes without cells are possible here as well, after a description with an odd piece count;
    // OnLoaded still asks for the pair count then, and this return makes it zero.
    if (grid_.empty())
        return;
    for (std::int32_t layer = 0; layer < layers_; ++layer)
        for (std::int32_t column = 0; column < columns_; ++column)
            for (std::int32_t row = 0; row < rows_; ++row) {
                const std::size_t cell = CellIndex(layer, column, row);
                if (CMahjongPiece* piece = LiveAt(cell))
                    visit(*piece, cell);
            }
}

template <class Filter>
void CMahjongMinigame::ListGridPieces(Filter filter) const {
    // listed_ is one shared scratch list: the next listing, even one made for a mere count,
    // replaces it, and indexes into it kept in other lists lose their meaning. An entry holds a
    // plain pointer for speed and the cell number for finding the owner in grid_ again.
    listed_.clear();
    ForEachGridPiece([&](CMahjongPiece& piece, std::size_t cell) {
        if (filter(piece))
            listed_.push_back({&piece, static_cast<std::uint32_t>(cell)});
    });
}

// The returned list owns its pieces, so callers can change the board while walking it. The order
// is that of ForEachGridPiece, bottom layer first, and SplitFinalStack depends on it to find the
// top piece at the back.
std::vector<CMahjongMinigame::PiecePtr> CMahjongMinigame::GridPieces() const {
    std::vector<PiecePtr> pieces;
    for (std::int32_t layer = 0; layer < layers_; ++layer)
        for (std::int32_t column = 0; column < columns_; ++column)
            for (std::int32_t row = 0; row < rows_; ++row)
                if (PiecePtr piece = PieceAt(layer, column, row))
                    pieces.push_back(std::move(piece));
    return pieces;
}

// The level description.

bool CMahjongMinigame::ParseLevelDescription() {
    // The sizes are zeroed before the checks, so a description with uneven lines leaves a board
    // without cells instead of the sizes of an earlier parse. For layers "XXX\nX.X" and "...\n.X."
    // the result is 3 columns, 2 rows, 2 layers and 5 + 1 = 6 pieces, which is even and returns
    // true.
    columns_ = rows_ = layers_ = pieceCount_ = 0;
    if (levelDescription_.empty())
        return false;
    // The stored description itself is changed. It has to happen before any measuring, because the
    // offsets below count one character per line break.
    for (std::string& text : levelDescription_)
        ReplaceEscapedNewlines(text);
    const std::string& first = levelDescription_.front();
    const std::size_t firstBreak = first.find('\n');
    // The first layer sets the size for the others. Without a line break its whole text is a
    // single row.
    const std::int32_t columns = static_cast<std::int32_t>(firstBreak == std::string::npos ? first.size() : firstBreak);
    const std::int32_t rows = 1 + static_cast<std::int32_t>(std::count(first.begin(), first.end(), '\n'));
    // Each line that ends in a break must have the width of the first one, and each layer the same
    // number of breaks. The last line has no break and its length is not compared: where it is
    // short, the missing cells read as empty, and what goes beyond the width is ignored.
    for (const std::string& text : levelDescription_) {
        std::int32_t breaks = 0;
        std::size_t lineStart = 0;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', lineStart)) {
            if (static_cast<std::int32_t>(at - lineStart) != columns)
                return false;
            ++breaks;
            lineStart = at + 1;
        }
        if (breaks != rows - 1)
            return false;
    }
    columns_ = columns;
    rows_ = rows;
    layers_ = static_cast<std::int32_t>(levelDescription_.size());
    std::int32_t count = 0;
    for (const std::string& text : levelDescription_)
        for (std::int32_t row = 0; row < rows_; ++row)
            for (std::int32_t column = 0; column < columns_; ++column) {
                // A row takes its columns plus one line break. With 3 columns, row 1 and column 2
                // lie at 4 * 1 + 2 = 6.
                const std::size_t at = static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(row) +
                                       static_cast<std::size_t>(column);
                if (at < text.size() && text[at] == 'X')
                    ++count;
            }
    // An odd count returns false but keeps the sizes, so code that walks the board afterwards must
    // also check that the grid has cells.
    pieceCount_ = count;
    return pieceCount_ % 2 == 0;
}

// Types and the bag.

void CMahjongMinigame::CollectPieceTypes() {
    // Everything is cleared first, so the lists can be gathered again without doubling. The final
    // item test comes before the hidden-object test, so a type that is both serves the final pair
    // and stays out of the bag. If several final types exist, the last one found is kept.
    ordinaryTypes_.clear();
    hoTypes_.clear();
    specialFinal_.reset();
    std::vector<std::shared_ptr<CMahjongPieceType>> found;
    CollectSubtreeObjects<CMahjongPieceType>(*this, found);
    for (std::shared_ptr<CMahjongPieceType>& type : found) {
        if (type->IsSpecialFinalItem())
            specialFinal_ = type;
        else if (type->IsHOItem())
            hoTypes_.push_back(std::move(type));
        else
            ordinaryTypes_.push_back(std::move(type));
    }
    // Pairing keys are positions in ordinaryTypes_, so they have to be renewed as soon as that
    // list changes.
    CheckTypeFaces();
}

// Fills the bag with one entry per pair, not per piece. With 20 pieces, 3 items and a final type,
// h becomes 2 and wanted is (20 - 2) / 2 - 2 = 7. The bag then holds 9 entries, and the tenth pair
// is the final one, which BuildPieces takes from specialFinal_ instead.
void CMahjongMinigame::FillTypeBag(std::int32_t hoItemCount) {
    bag_.clear();
    const bool special = !specialFinal_.expired();
    std::int32_t h = hoItemCount;
    if (special)
        --h;
    if (!hoTypes_.empty())
        for (std::int32_t k = 0; k < h; ++k)
            bag_.push_back(hoTypes_[RandomIndex(hoTypes_.size())]);
    const std::int32_t wanted = (pieceCount_ - 2 * (special ? 1 : 0)) / 2 - h;
    if (ordinaryTypes_.empty())
        return;
    std::int32_t appended = 0;
    while (appended < wanted) {
        const std::shared_ptr<CMahjongPieceType>& type = ordinaryTypes_[RandomIndex(ordinaryTypes_.size())];
        bag_.push_back(type);
        ++appended;
        // Four faces enter as two pairs, so that each face shows once.
        if (type->GetTextures().size() == 4 && appended < wanted) {
            // The second entry is added under the same limit as the first, so a four-faced type
            // drawn for the last place enters once and the bag does not outgrow the wanted number.
            bag_.push_back(type);
            ++appended;
        }
    }
}

// Building.

void CMahjongMinigame::DealFace(CMahjongPiece& piece, const std::string& face, const CMahjongPieceType& type) {
    // The hidden-object mark is set here but not taken away, so a piece that changes from a
    // hidden-object face to an ordinary one must have the mark cleared by the caller, as
    // RedealHOPairs does.
    piece.SetTexture(face);
    piece.SetHitmapFile(type.GetHitmapFile());
    if (type.IsHOItem())
        piece.SetHOPicker(true);
}

// Creates the pieces first and gives out faces second. Each step picks two pieces that could be
// taken at that moment, gives them matching faces and then treats them as gone. Collecting the
// pairs in the order they were dealt therefore clears the board, unless dealFellBack_ was set. It
// needs the sizes from ParseLevelDescription and the types from CollectPieceTypes.
void CMahjongMinigame::BuildPieces() {
    dealFellBack_ = false;
    dealtPairs_.clear();
    ResetGrid();
    std::int32_t items = 0;
    if (IHOInventory* inventory = ActiveInventory())
        items = inventory->GetRemainingItemCount();
    // A new instance reports a huge count until it has chosen its items, and counts can go
    // below zero: never more hidden-object pairs than the board holds.
    FillTypeBag(std::clamp<std::int32_t>(items, 0, pieceCount_ / 2));

    const std::shared_ptr<CHierarchyObject> parent = pieceParent_.Lock();
    // Without a parent there is nothing to hang the pieces on, and the board stays a grid of empty
    // cells.
    if (!parent)
        return;
    listed_.clear();
    std::int32_t created = 0;
    for (std::int32_t layer = 0; layer < layers_; ++layer) {
        const std::string& text = levelDescription_[static_cast<std::size_t>(layer)];
        for (std::int32_t column = 0; column < columns_; ++column)
            for (std::int32_t row = 0; row < rows_; ++row) {
                const std::size_t at = static_cast<std::size_t>(columns_ + 1) * static_cast<std::size_t>(row) +
                                       static_cast<std::size_t>(column);
                if (at >= text.size() || text[at] != 'X')
                    continue;
                PiecePtr piece = DynamicCast<CMahjongPiece>(parent->CreateChild("CMahjongPiece", "piece" + std::to_string(created)));
                // The number goes up even when the new object turns out not to be a piece, so the
                // names follow the marked cells and do not repeat within a build.
                ++created;
                if (!piece)
                    continue;
                const std::size_t cell = CellIndex(layer, column, row);
                SetCellPiece(cell, piece);
                // This also writes the piece's own cell fields, which MarkUndealtCells reads to
                // find its neighbours, so it has to come before the deal.
                PlacePiece(*piece, column, row, layer);
                listed_.push_back({piece.get(), static_cast<std::uint32_t>(cell)});
            }
    }

    // From here on pieces are named by their index in listed_. The list must keep its order and
    // must not be refilled until the deal is finished.
    dealRemaining_.clear();
    for (std::size_t index = 0; index < listed_.size(); ++index)
        dealRemaining_.push_back(static_cast<std::int32_t>(index));
    MarkUndealtCells();
    // The loop stops with two pieces left, because the last pair may get the final type's faces
    // and a lock. In deal order it is also the pair that comes free last.
    while (dealRemaining_.size() > 2) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!DrawCandidatePair(a, b)) {
            // Fewer than two pieces are free, for example when what is left is one tall stack. The
            // first two remaining are taken so that the deal can end, and the flag records that
            // the order no longer proves the board can be cleared.
            dealFellBack_ = true;
            a = dealRemaining_[0];
            b = dealRemaining_[1];
        }
        CMahjongPiece& pieceA = *listed_[static_cast<std::size_t>(a)].piece;
        CMahjongPiece& pieceB = *listed_[static_cast<std::size_t>(b)].piece;
        // With an empty bag the two pieces get no face here, but they are still marked and removed
        // below, so the loop comes to its end.
        if (!bag_.empty()) {
            const std::size_t entry = RandomIndex(bag_.size());
            const std::shared_ptr<CMahjongPieceType> type = bag_[entry];
            // Hidden-object faces pair only when equal: both pieces of such a pair get one face.
            const std::string faceA = type->NextTexture();
            // An ordinary type may hand out two different faces. They still match, because
            // PiecesMatch accepts two faces of the same ordinary type.
            const std::string faceB = type->IsHOItem() ? faceA : type->NextTexture();
            DealFace(pieceA, faceA, *type);
            DealFace(pieceB, faceB, *type);
            bag_.erase(bag_.begin() + static_cast<std::ptrdiff_t>(entry));
        }
        // Both are marked after both were drawn, so the two were free at the same time. With their
        // marks gone, the pieces beside and below them can become candidates for the next pair.
        MarkDealt(a);
        MarkDealt(b);
        dealtPairs_.emplace_back(grid_[listed_[static_cast<std::size_t>(a)].cell].owner,
                                 grid_[listed_[static_cast<std::size_t>(b)].cell].owner);
        // The numbers are removed by value and listed_ stays as it is, so the remaining numbers
        // still point at the right pieces.
        std::erase(dealRemaining_, a);
        std::erase(dealRemaining_, b);
    }
    // A board without pieces, or one where a single piece could be made, has no last pair to deal.
    if (dealRemaining_.size() < 2)
        return;
    // The last two take their cells as they are: when one stands on the other, the deal did
    // not find free cells for them either.
    CollectMarkedCandidates();
    if (dealCandidates_.size() < 2)
        dealFellBack_ = true;
    const SListed lastEntry = listed_[static_cast<std::size_t>(dealRemaining_[0])];
    const SListed otherEntry = listed_[static_cast<std::size_t>(dealRemaining_[1])];
    CMahjongPiece& last = *lastEntry.piece;
    CMahjongPiece& other = *otherEntry.piece;
    if (const std::shared_ptr<CMahjongPieceType> final = specialFinal_.lock()) {
        const std::vector<std::string>& faces = final->GetTextures();
        // The first face is the one the pair is matched by; a second face, when there is one, is
        // passed along with the lock. A final type with a single face gives a pair that is open
        // from the start, and UnlockFinalPair then finds nothing to do.
        const std::string face = faces.empty() ? std::string() : faces.front();
        for (CMahjongPiece* piece : {&last, &other}) {
            piece->SetTexture(face);
            piece->SetHitmapFile(final->GetHitmapFile());
            piece->SetHOPicker(true);
            if (faces.size() > 1)
                piece->SetLocked(true, faces[1], nullptr);
        }
    } else if (!bag_.empty()) {
        // No draw is needed. On a board of 20 pieces without a final type and with a bag of 10
        // entries, nine have been used by now and the front one is the entry left over.
        const std::shared_ptr<CMahjongPieceType> type = bag_.front();
        const std::string faceA = type->NextTexture();
        const std::string faceB = type->IsHOItem() ? faceA : type->NextTexture();
        DealFace(last, faceA, *type);
        DealFace(other, faceB, *type);
    }
    // The flags are set directly instead of through MarkDealt, because no more candidates are
    // drawn and the cell marks are not read again in this deal.
    last.SetPlaced(true);
    other.SetPlaced(true);
    dealtPairs_.emplace_back(grid_[lastEntry.cell].owner, grid_[otherEntry.cell].owner);
}

// Works out a position from the middle of the board outwards. Neighbours stand width minus margin
// apart, so they overlap by the margin. With 10 columns, width 60 and margin 4, the step is 56:
// column 0 lies at 0 - 10 * 56 / 2 = -280 and column 1 at -224. Each layer up moves by the margin
// to the left and top, and by the layer offset on top of that.
vec2 CMahjongMinigame::CellPosition(std::int32_t layer, std::int32_t column, std::int32_t row, float width,
                                    float height) const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const bool owned = hierarchy != nullptr && hierarchy->GetOwner() != nullptr;
    // With an owned hierarchy the board is laid out around its origin; otherwise around the middle
    // of a 1280 x 768 area, which is (640, 384).
    const float originX = owned ? 0.0f : 1280.0f;
    const float originY = owned ? 0.0f : 768.0f;
    const auto l = static_cast<float>(layer);
    const float x = originX / 2.0f - l * marginX_ - static_cast<float>(columns_) * (width - marginX_) / 2.0f +
                    static_cast<float>(column) * (width - marginX_) + l * layerOffsetX_;
    const float y = originY / 2.0f - l * marginY_ - static_cast<float>(rows_) * (height - marginY_) / 2.0f +
                    static_cast<float>(row) * (height - marginY_) + l * layerOffsetY_;
    return {x, y};
}

void CMahjongMinigame::PlacePiece(CMahjongPiece& piece, std::int32_t column, std::int32_t row, std::int32_t layer) {
    const auto width = static_cast<float>(pieceWidth_);
    const auto height = static_cast<float>(pieceHeight_);
    piece.SetWidth(width);
    piece.SetHeight(height);
    piece.SetPivot({width / 2.0f, height / 2.0f});
    piece.SetPosition(CellPosition(layer, column, row, width, height));
    piece.SetAlphaBlendMode(1);
    piece.SetCell(layer, column, row);
    // The target starts out equal to the cell. RebuildGrid copies targets into cells, so a piece
    // left with some other target would jump there at the first rebuild.
    piece.SetTargetCell(layer, column, row);
}

// The free-piece rule.

bool CMahjongMinigame::IsPieceFree(const CMahjongPiece* piece) const {
    // The stricter test, used for clicks and hints: a piece on its way to another cell can be
    // counted as free but not be picked.
    return piece != nullptr && piece->GetAnimationState() == CMahjongPiece::kIdle && IsPieceFreeOrMoving(piece);
}

// A piece is free when it is not locked, is idle or moving, has no standing piece directly above
// and has at least one open side. In a row of three the middle piece is blocked while both
// neighbours stand, and free once one of them has been collected. Rows above and below in the same
// layer do not matter.
bool CMahjongMinigame::IsPieceFreeOrMoving(const CMahjongPiece* piece) const {
    if (grid_.empty() || piece == nullptr || piece->IsLocked())
        return false;
    const std::int32_t state = piece->GetAnimationState();
    if (state != CMahjongPiece::kIdle && state != CMahjongPiece::kMoving)
        return false;
    const std::int32_t layer = piece->GetLayer();
    const std::int32_t column = piece->GetColumn();
    const std::int32_t row = piece->GetRow();
    if (!InGrid(layer, column, row))
        return false;
    // A collected piece keeps its cell until RefreshBoard finds it gone from view, so a filled
    // cell is not enough to block a neighbour.
    const auto present = [](const CMahjongPiece* other) { return other != nullptr && !other->IsCollected(); };
    if (present(LivePieceAt(layer + 1, column, row)))
        return false;
    // The outer columns have no neighbour on one side, so that side counts as open.
    if (column == 0 || column == columns_ - 1)
        return true;
    return !present(LivePieceAt(layer, column - 1, row)) || !present(LivePieceAt(layer, column + 1, row));
}

// The same rule as for play, with two differences: pieces already dealt count as gone, and the
// lock and the animation of the piece itself are ignored. That makes it answer whether the piece
// would be free once the pairs dealt so far were taken.
bool CMahjongMinigame::IsFreeForDeal(const CMahjongPiece* piece) const {
    if (piece == nullptr)
        return false;
    const std::int32_t layer = piece->GetLayer();
    const std::int32_t column = piece->GetColumn();
    const std::int32_t row = piece->GetRow();
    if (!InGrid(layer, column, row))
        return false;
    const auto present = [](const CMahjongPiece* other) {
        return other != nullptr && !other->IsPlaced() && !other->IsCollected();
    };
    if (present(LivePieceAt(layer + 1, column, row)))
        return false;
    if (column == 0 || column == columns_ - 1)
        return true;
    return !present(LivePieceAt(layer, column - 1, row)) || !present(LivePieceAt(layer, column + 1, row));
}

void CMahjongMinigame::CollectDealCandidates(const std::vector<PiecePtr>& list, std::vector<PiecePtr>& out,
                                             bool includeLocked) const {
    // Results are added to whatever out already holds and keep the order of the list.
    for (const PiecePtr& piece : list)
        if (IsFreeForDeal(piece.get()) && (includeLocked || !piece->IsLocked()))
            out.push_back(piece);
}

// Copies what the deal needs to know into plain arrays, so that drawing a pair does not ask every
// piece again. Placed flags must be up to date and listed_ in its final order before the call;
// afterwards MarkDealt keeps the marks in step.
void CMahjongMinigame::MarkUndealtCells() {
    undealt_.assign(grid_.size(), 0);
    for (std::size_t cell = 0; cell < grid_.size(); ++cell)
        if (const CMahjongPiece* piece = LiveAt(cell))
            undealt_[cell] = !piece->IsPlaced() && !piece->IsCollected() ? 1 : 0;
    // The cells each listed piece looks at, from the cell it holds itself, which no deal moves.
    const auto at = [&](std::int32_t layer, std::int32_t column, std::int32_t row) {
        // Places outside the grid become -1, which the candidate test reads as empty.
        return InGrid(layer, column, row) ? static_cast<std::int32_t>(CellIndex(layer, column, row)) : -1;
    };
    dealNeighbours_.clear();
    for (const SListed& entry : listed_) {
        const std::int32_t layer = entry.piece->GetLayer();
        const std::int32_t column = entry.piece->GetColumn();
        const std::int32_t row = entry.piece->GetRow();
        // Entry n belongs to listed_[n], so both are reached through the same number.
        dealNeighbours_.push_back({at(layer + 1, column, row), at(layer, column - 1, row), at(layer, column + 1, row),
                                   InGrid(layer, column, row), column == 0 || column == columns_ - 1});
    }
}

// The piece's flag and the cell's mark change together; if one were left behind, IsFreeForDeal and
// the marked test would give different answers.
void CMahjongMinigame::MarkDealt(std::int32_t index) {
    const SListed& entry = listed_[static_cast<std::size_t>(index)];
    entry.piece->SetPlaced(true);
    undealt_[entry.cell] = 0;
}

// IsFreeForDeal over the marks, which say what IsPlaced and IsCollected say of each cell's piece.
void CMahjongMinigame::CollectMarkedCandidates() {
    const auto present = [&](std::int32_t cell) { return cell >= 0 && undealt_[static_cast<std::size_t>(cell)] != 0; };
    dealCandidates_.clear();
    // Candidates are rebuilt from scratch for every draw, because taking one pair may free pieces
    // at several places.
    for (const std::int32_t index : dealRemaining_) {
        const SDealNeighbours& looks = dealNeighbours_[static_cast<std::size_t>(index)];
        if (!looks.inGrid || present(looks.above))
            continue;
        if (looks.edge || !present(looks.left) || !present(looks.right))
            dealCandidates_.push_back(index);
    }
}

// Draws two different candidates without trying again. Out of 5, let the first be 2; the second is
// drawn from 0 to 3, and a result of 2 or 3 moves up to 3 or 4 while 0 and 1 stay. Each other
// candidate thus keeps one chance. With fewer than two candidates it returns false and leaves a
// and b alone.
bool CMahjongMinigame::DrawCandidatePair(std::int32_t& a, std::int32_t& b) {
    CollectMarkedCandidates();
    if (dealCandidates_.size() < 2)
        return false;
    const std::size_t first = RandomIndex(dealCandidates_.size());
    std::size_t second = RandomIndex(dealCandidates_.size() - 1);
    if (second >= first)
        ++second;
    a = dealCandidates_[first];
    b = dealCandidates_[second];
    return true;
}

// Pairs.

bool CMahjongMinigame::PiecesMatch(const CMahjongPiece* a, const CMahjongPiece* b) const {
    // A piece does not match itself, so clicking the selected piece again counts as a mismatch in
    // OnPieceClicked and drops the selection.
    if (a == nullptr || b == nullptr || a == b || a->GetGuid() == b->GetGuid())
        return false;
    // Equal faces match whatever type they come from, which covers hidden-object faces and the
    // final pair. Different faces need an ordinary type that holds both.
    if (a->GetTextureName() == b->GetTextureName())
        return true;
    // The first type that knows the face of a decides, even when a later type holds both faces.
    // GroupListed keeps a slower path for types that share a face because of this.
    for (const std::shared_ptr<CMahjongPieceType>& type : ordinaryTypes_)
        if (type->FindTexture(a->GetTextureName()))
            return type->FindTexture(b->GetTextureName());
    return false;
}

void CMahjongMinigame::GroupIntoPairs(const std::vector<PiecePtr>& list, std::vector<PiecePair>& out) const {
    // Each piece joins the first pair that waits for a match, or opens a new one. Four pieces of
    // one type in a row give pairs 1-2 and 3-4. A piece without a partner stays as a pair whose
    // second is null, so callers must test for it. Pairs already in out take part as well.
    for (const PiecePtr& piece : list) {
        const auto open = std::find_if(out.begin(), out.end(), [&](const PiecePair& pair) {
            return !pair.second && PiecesMatch(pair.first.get(), piece.get());
        });
        if (open != out.end())
            open->second = piece;
        else
            out.emplace_back(piece, nullptr);
    }
}

// Compares the types' faces with the copy made last time and renews the keys when they differ. It
// is cheap when nothing changed, so GroupListedIntoPairs can call it on each grouping. An epoch of
// 0 means that no keys have been made yet.
void CMahjongMinigame::CheckTypeFaces() const {
    bool same = keyEpoch_ != 0 && typeFaces_.size() == ordinaryTypes_.size();
    for (std::size_t k = 0; same && k < ordinaryTypes_.size(); ++k)
        same = ordinaryTypes_[k]->GetTextures() == typeFaces_[k];
    if (same)
        return;
    typeFaces_.clear();
    for (const std::shared_ptr<CMahjongPieceType>& type : ordinaryTypes_)
        typeFaces_.push_back(type->GetTextures());
    openByKey_.reserve(typeFaces_.size());
    faceInTwoTypes_ = false;
    // One type is compared with the later ones, so a face listed twice inside a single type does
    // not count. A shared face rules out the quick grouping, because one key could not say which
    // types the face belongs to.
    for (std::size_t k = 0; k < typeFaces_.size() && !faceInTwoTypes_; ++k)
        for (const std::string& face : typeFaces_[k])
            for (std::size_t other = k + 1; other < typeFaces_.size() && !faceInTwoTypes_; ++other)
                faceInTwoTypes_ = std::find(typeFaces_[other].begin(), typeFaces_[other].end(), face) !=
                                  typeFaces_[other].end();
    // A new epoch makes the keys kept by the pieces out of date at once, without visiting the
    // pieces.
    keyEpoch_ = ++lastKeyEpoch;
}

// Gives the position of the ordinary type that holds the piece's face, or -1 when none does, as
// for a face found in hidden-object types alone. The -1 is kept too, so such a piece is not
// searched for again in the same epoch.
std::int32_t CMahjongMinigame::PairingKey(const CMahjongPiece& piece) const {
    std::int32_t key = -1;
    if (piece.CachedPairingKey(keyEpoch_, key))
        return key;
    for (std::size_t k = 0; k < typeFaces_.size() && key < 0; ++k)
        if (std::find(typeFaces_[k].begin(), typeFaces_[k].end(), piece.GetTextureName()) != typeFaces_[k].end())
            key = static_cast<std::int32_t>(k);
    piece.KeepPairingKey(keyEpoch_, key);
    return key;
}

// With every face in one ordinary type at most, two pieces match exactly when their faces are
// equal or lie in the same type: one pair at most waits for each key or keyless face, and the
// first waiting pair that matches is that one.
bool CMahjongMinigame::GroupListedIntoPairs() const {
    listedPairs_.clear();
    CheckTypeFaces();
    // The caller falls back to comparing pieces one by one.
    if (faceInTwoTypes_)
        return false;
    openByKey_.assign(typeFaces_.size(), -1);
    openWithoutKey_.clear();
    for (std::size_t index = 0; index < listed_.size(); ++index) {
        const CMahjongPiece& piece = *listed_[index].piece;
        const std::int32_t key = PairingKey(piece);
        std::int32_t waiting = -1;
        if (key >= 0) {
            // The slot of a key switches between empty and waiting. For keys 0, 1, 0, 0 the first
            // piece opens pair 0, the second opens pair 1, the third completes pair 0 and empties
            // the slot, and the fourth opens pair 2. The number stored is the list's current size,
            // which is where the new pair is added below.
            std::int32_t& open = openByKey_[static_cast<std::size_t>(key)];
            waiting = open;
            open = waiting < 0 ? static_cast<std::int32_t>(listedPairs_.size()) : -1;
        } else {
            // Pieces without a key match by equal face alone, so the waiting ones are searched by
            // texture name. A completed pair leaves the list, and the next equal face opens a new
            // one.
            const auto open = std::find_if(openWithoutKey_.begin(), openWithoutKey_.end(), [&](std::int32_t pair) {
                const auto first = static_cast<std::size_t>(listedPairs_[static_cast<std::size_t>(pair)].first);
                return listed_[first].piece->GetTextureName() == piece.GetTextureName();
            });
            if (open != openWithoutKey_.end()) {
                waiting = *open;
                openWithoutKey_.erase(open);
            } else {
                openWithoutKey_.push_back(static_cast<std::int32_t>(listedPairs_.size()));
            }
        }
        if (waiting < 0) {
            listedPairs_.push_back({static_cast<std::int32_t>(index), -1});
            continue;
        }
        SListedPair& pair = listedPairs_[static_cast<std::size_t>(waiting)];
        const CMahjongPiece& first = *listed_[static_cast<std::size_t>(pair.first)].piece;
        // PiecesMatch refuses a piece paired with itself or with one of the same GUID, which a key
        // cannot tell. The quick way gives up here and the full comparison starts over.
        if (&first == &piece || first.GetGuid() == piece.GetGuid())
            return false;
        pair.second = static_cast<std::int32_t>(index);
    }
    return true;
}

// Pairs up listed_ into listedPairs_, the quick way when the types allow it and by comparing
// pieces otherwise. Pairs hold indexes into listed_, so they are valid until the next listing, and
// a second of -1 marks a piece left alone.
void CMahjongMinigame::GroupListed() const {
    if (GroupListedIntoPairs())
        return;
    // GroupIntoPairs over the listed pieces.
    listedPairs_.clear();
    for (std::size_t index = 0; index < listed_.size(); ++index) {
        const CMahjongPiece* piece = listed_[index].piece;
        const auto open = std::find_if(listedPairs_.begin(), listedPairs_.end(), [&](const SListedPair& pair) {
            return pair.second < 0 && PiecesMatch(listed_[static_cast<std::size_t>(pair.first)].piece, piece);
        });
        if (open != listedPairs_.end())
            open->second = static_cast<std::int32_t>(index);
        else
            listedPairs_.push_back({static_cast<std::int32_t>(index), -1});
    }
}

// Moving pieces count as free here. The grid already has their new cells, so the result is right
// while they still fly; counting idle pieces alone would show no pairs after each reshuffle. Four
// free pieces of one type count as two pairs, three as one.
std::int32_t CMahjongMinigame::CountAvailablePairs() const {
    ListGridPieces([this](const CMahjongPiece& piece) { return IsPieceFreeOrMoving(&piece); });
    GroupListed();
    const auto open = [&](const SListedPair& pair) {
        return pair.second >= 0 && !listed_[static_cast<std::size_t>(pair.second)].piece->IsLocked();
    };
    return static_cast<std::int32_t>(std::count_if(listedPairs_.begin(), listedPairs_.end(), open));
}

// Covered and locked pieces count as well; just the collected ones are left out.
std::int32_t CMahjongMinigame::CountRemainingPieces() const {
    std::int32_t count = 0;
    ForEachGridPiece([&](const CMahjongPiece& piece, std::size_t) { count += piece.IsCollected() ? 0 : 1; });
    return count;
}

// Picks one of the complete pairs among pieces that stand still, each with the same chance, and
// returns an empty pair when there is none.
CMahjongMinigame::PiecePair CMahjongMinigame::FindHintPair() const {
    ListGridPieces([this](const CMahjongPiece& piece) { return IsPieceFree(&piece); });
    GroupListed();
    const auto complete = static_cast<std::size_t>(std::count_if(
        listedPairs_.begin(), listedPairs_.end(), [](const SListedPair& pair) { return pair.second >= 0; }));
    // RandomIndex needs a count above zero, so an empty result has to leave before it.
    if (complete == 0)
        return {};
    std::size_t chosen = RandomIndex(complete);
    for (const SListedPair& pair : listedPairs_) {
        // Incomplete pairs are skipped without using up the count. With chosen at 1 the first
        // complete pair lowers it to 0 and is passed over, and the second is returned.
        if (pair.second < 0 || chosen-- > 0)
            continue;
        return {grid_[listed_[static_cast<std::size_t>(pair.first)].cell].owner.lock(),
                grid_[listed_[static_cast<std::size_t>(pair.second)].cell].owner.lock()};
    }
    return {};
}

bool CMahjongMinigame::AnyPieceMoving() const {
    bool moving = false;
    ForEachGridPiece([&](const CMahjongPiece& piece, std::size_t) {
        moving = moving || piece.GetAnimationState() == CMahjongPiece::kMoving;
    });
    return moving;
}

// Selection.

void CMahjongMinigame::HideSelectionPanel() {
    const std::shared_ptr<CPanel> panel = selectionPanel_.Lock();
    if (!panel)
        return;
    // While a piece is selected the panel is its child. It goes back to the board so that it does
    // not stay with a piece that is being collected or moved.
    if (panel->GetParent().get() != this)
        panel->Reparent(GetSelf(), false);
    panel->SetVisible(false);
}

void CMahjongMinigame::ClearSelection() {
    if (const PiecePtr piece = selected_.lock()) {
        piece->SetSelected(false);
        piece->ShowUnselected();
        // Highlighting is shown last, so a piece still marked as highlighted ends up with that
        // look and not the plain one.
        if (piece->IsHighlighted())
            piece->ShowHighlighted();
    }
    selected_.reset();
    HideSelectionPanel();
}

// The first click on a free piece selects it and the second decides: a match collects both,
// anything else clears the selection without selecting the new piece. Clicks on blocked or moving
// pieces are ignored and leave an existing selection as it is.
void CMahjongMinigame::OnPieceClicked(const PiecePtr& piece) {
    if (!piece || !IsPieceFree(piece.get()))
        return;
    PiecePtr selected = selected_.lock();
    // CollectPair does not clear selected_ itself, so the piece remembered from the last
    // collection may turn up here. It is forgotten and the click starts a new selection.
    if (selected && selected->IsCollected()) {
        selected_.reset();
        selected.reset();
    }
    if (!selected) {
        if (piece->IsSelected()) {
            // A selection left over from before: it only goes.
            piece->SetSelected(false);
            piece->ShowUnselected();
            if (piece->IsHighlighted())
                piece->ShowHighlighted();
            HideSelectionPanel();
            return;
        }
        piece->SetSelected(true);
        piece->ShowSelected();
        selected_ = piece;
        if (const std::shared_ptr<CPanel> panel = selectionPanel_.Lock()) {
            // As a child of the piece the panel follows its position; HideSelectionPanel takes it
            // back.
            panel->Reparent(piece, false);
            panel->SetVisible(true);
        }
        PlayNamedSound("Mahjong_Piece_Selection");
        return;
    }
    if (!PiecesMatch(selected.get(), piece.get())) {
        ClearSelection();
        return;
    }
    CollectPair(selected, piece);
}

// Collection.

std::shared_ptr<CScenario> CMahjongMinigame::CloneCollectionScenario(CMahjongPiece& piece, const vec2& destination) {
    // Makes a flight for one piece out of the shared collection scenario by rewriting the keys of
    // the clone's first track. The first key becomes the piece's place, the last one the
    // destination, and those between are read as fractions of the scene. Without a source it
    // returns null, and the collection then starts without a scenario.
    const std::shared_ptr<CScenario> source = collectionScenario_.Lock();
    const std::shared_ptr<CHierarchyObject> self = piece.GetSelf();
    const std::shared_ptr<CScenario> clone = source ? source->CloneForTarget(self, self) : nullptr;
    if (!clone)
        return nullptr;
    clone->SetAutoDelete(true);
    const std::shared_ptr<CTrack> track = clone->GetTrack(0);
    // A clone without keys is still returned and can play whatever else it holds.
    if (!track || track->GetKeyCount() == 0)
        return clone;
    const auto parent = DynamicCast<CHierarchyObject2D>(piece.GetParent());
    // Keys are stored relative to the piece's parent, while the scene fractions and the
    // destination are absolute. Without a 2D parent both are the same and nothing is converted.
    const auto toParent = [&](const vec2& world) { return parent ? parent->WorldToLocal(world, true) : world; };
    const auto scene = DynamicCast<CBaseScene2D>(piece.GetScene());
    // The keys in time order: a fresh clone may not have sorted them yet.
    std::vector<std::pair<float, std::uint32_t>> order;
    for (std::uint32_t key = 0; key < track->GetKeyCount(); ++key) {
        float time = 0.0f;
        track->GetKeyTime(key, time);
        order.emplace_back(time, key);
    }
    // The sort is stable, so keys with equal times keep their order in the track.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const vec2 size = scene ? scene->GetSceneSize() : vec2{0.0f, 0.0f};
    // The ends are skipped because they are set below. A fraction of (0.5, 0.25) in a scene of
    // 1280 x 768 becomes (640, 192) before the conversion. Without a scene there is no size to
    // scale by, and the middle keys stay untouched.
    for (std::size_t k = 1; k + 1 < order.size(); ++k) {
        vec2 fraction;
        if (scene && track->GetKeyVec2(order[k].second, fraction))
            track->SetKeyVec2(order[k].second, toParent({fraction.x * size.x, fraction.y * size.y}));
    }
    // The position is already relative to the parent, unlike the destination, so it is not
    // converted.
    track->SetKeyVec2(order.front().second, piece.GetPosition());
    // With a single key, front and back are the same one, and writing the destination would
    // replace the start.
    if (order.size() > 1)
        track->SetKeyVec2(order.back().second, toParent(destination));
    return clone;
}

// Takes a matching pair off the board and brings it to its next playable state. The order matters:
// start both collections, open or split what is left, count the free pairs, and reshuffle if there
// are none.
void CMahjongMinigame::CollectPair(const PiecePtr& first, const PiecePtr& second) {
    std::shared_ptr<CScenario> firstScenario;
    std::shared_ptr<CScenario> secondScenario;
    std::shared_ptr<CParticleEffect2D> firstEffect;
    std::shared_ptr<CParticleEffect2D> secondEffect;
    if (second->IsHOPicker()) {
        IHOInventory* inventory = ActiveInventory();
        // Without a running instance or a remaining item there is no place to fly to, and both
        // pieces are collected without scenario or effect.
        const std::shared_ptr<CHierarchyObject> found =
            inventory != nullptr && inventory->GetCurrentInstance() ? inventory->FindRandomItem() : nullptr;
        const auto item = DynamicCast<CHierarchyObject2D>(found);
        if (item && collectionScenario_.Lock()) {
            // Both pieces fly to the same item, so the place is read once, before either of them
            // starts.
            const vec2 destination = item->GetPositionAbsolute();
            secondScenario = CloneCollectionScenario(*second, destination);
            firstScenario = CloneCollectionScenario(*first, destination);
            second->SetGfxParam(CHierarchyObject2D::kCursorAnimationGfxParam);
            first->SetGfxParam(CHierarchyObject2D::kCursorAnimationGfxParam);
            CHierarchy* hierarchy = GetOwningHierarchy();
            const std::shared_ptr<CParticleEffect2D> effect = collectionEffect_.Lock();
            if (effect && hierarchy != nullptr) {
                secondEffect = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, second));
                firstEffect = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, first));
            }
        }
    } else if (!collectSound_.empty()) {
        PlayNamedSound(collectSound_);
    }
    // The panel is still a child of the first piece and has to leave it before the collection
    // starts.
    HideSelectionPanel();
    first->StartCollect(firstScenario, firstEffect);
    second->StartCollect(secondScenario, secondEffect);
    // After their start: a starting effect puts itself back into its own draw group.
    for (const auto& clone : {firstEffect, secondEffect})
        if (clone)
            clone->SetGfxParam(CHierarchyObject2D::kCursorAnimationGfxParam);
    // Counted after both starts, so that the two pieces just taken no longer belong to the
    // remaining ones.
    const std::int32_t remaining = CountRemainingPieces();
    if (remaining == 2)
        UnlockFinalPair();
    // Unlocking and splitting come before the count. A locked pair, or two pieces on top of each
    // other, would give zero free pairs and cause a reshuffle although the pair can be played.
    SplitFinalStack();
    const std::int32_t pairs = CountAvailablePairs();
    ShowPairCount();
    if (pairs == 0 && remaining > 0) {
        // Pieces still moving refuse it; Update runs it once they stand still.
        reshufflePending_ = !Reshuffle(false);
        // The event belongs to running out of pairs, so it runs here even when the reshuffle
        // itself has to wait.
        RunEventActions("OnAutomaticReshuffle");
    }
    RefreshBoard();
}

void CMahjongMinigame::UnlockFinalPair() {
    std::vector<PiecePtr> left;
    for (const PiecePtr& piece : GridPieces())
        if (!piece->IsCollected())
            left.push_back(piece);
    // The first piece speaks for both, because BuildPieces locks the final two together. A pair
    // that was never locked gets neither effect nor sound.
    if (left.size() < 2 || !left[0]->IsLocked())
        return;
    const std::shared_ptr<CParticleEffect2D> effect = unlockEffect_.Lock();
    CHierarchy* hierarchy = GetOwningHierarchy();
    std::shared_ptr<CParticleEffect2D> clones[2];
    for (std::size_t k = 0; k < 2; ++k)
        if (effect && hierarchy != nullptr)
            clones[k] = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, left[k]));
    for (std::size_t k = 0; k < 2; ++k) {
        // The clone is null when there is no effect to copy; the piece is unlocked all the same.
        left[k]->SetLocked(false, std::string(), clones[k]);
        if (clones[k])
            clones[k]->SetGfxParam(CHierarchyObject2D::kCursorAnimationGfxParam);
    }
    if (!unlockSound_.empty())
        PlayNamedSound(unlockSound_);
}

// Handles the case where the remaining pieces form one single stack. Just the top piece would be
// free then and could not find a partner, and no reshuffle over the same cells would help. The top
// piece is put beside the stack on the lowest layer, and the result tells whether that happened.
bool CMahjongMinigame::SplitFinalStack() {
    std::vector<PiecePtr> left;
    for (const PiecePtr& piece : GridPieces())
        if (!piece->IsCollected())
            left.push_back(piece);
    if (left.size() < 2)
        return false;
    for (const PiecePtr& piece : left)
        if (piece->GetColumn() != left[0]->GetColumn() || piece->GetRow() != left[0]->GetRow())
            return false;
    // GridPieces lists lower layers first, so the back of the list is the top of the stack.
    CMahjongPiece& top = *left.back();
    CMahjongPiece& under = *left[left.size() - 2];
    const std::int32_t column = top.GetColumn();
    const std::int32_t row = top.GetRow();
    // The left neighbour is preferred, then the right one, then another row. A top piece in column
    // 4, row 2 goes to column 3, row 2 on layer 0; one in column 0 goes to column 1. That cell has
    // no standing piece, since the remaining ones share one column and row.
    if (column >= 1)
        top.SetTargetCell(0, column - 1, row);
    else if (column + 1 < columns_)
        top.SetTargetCell(0, column + 1, row);
    else if (row == 0)
        top.SetTargetCell(0, column, rows_ > 1 ? 1 : 0);
    else
        top.SetTargetCell(0, column, row - 1);
    under.SetTargetCell(under.GetLayer(), under.GetColumn(), under.GetRow());
    top.StartMoveToCell();
    under.StartMoveToCell();
    // The grid takes over the new cells right away, while the pieces are still on their way, so
    // that the count in CollectPair sees both as free.
    RebuildGrid();
    return true;
}

// Shuffles.

bool CMahjongMinigame::Reshuffle(bool quiet) {
    // Targets must not change under pieces that are still moving. The refusal changes nothing, and
    // the caller can try again later.
    if (AnyPieceMoving())
        return false;
    reshufflePending_ = false;
    ClearSelection();
    // First the targets are chosen and the moves started, reading the old cells; then RebuildGrid
    // makes the targets the real cells. The other way round, the old targets would be adopted and
    // the new ones left out.
    ReshuffleCells();
    RebuildGrid();
    ShowPairCount();
    // A quiet reshuffle differs in this event alone. Even a loud one reports nothing unless the
    // play timer runs and there is a current instance.
    if (!quiet && IsPlayTimerRunning()) {
        IHOInventory* inventory = ActiveInventory();
        const std::shared_ptr<CHierarchyObject> instance =
            inventory != nullptr ? inventory->GetCurrentInstance() : nullptr;
        if (instance)
            PostAchievementEvent(GetSelf(), kAchievementSource, kAchievementSource, 0, instance, -1.0f);
    }
    return true;
}

// Keeps the faces and gives out the cells anew. The standing pieces are grouped into matching
// pairs, and each pair receives two cells that are free together in the deal, so the board can be
// cleared in that order unless the deal fell back.
void CMahjongMinigame::ReshuffleCells() {
    dealFellBack_ = false;
    ListGridPieces([](const CMahjongPiece& piece) { return !piece.IsCollected(); });
    // Locked pieces first, the last found first.
    for (std::size_t index = 0; index < listed_.size(); ++index) {
        // Flags from the last deal are cleared, since a piece still marked as placed would count
        // as absent when the cells are marked. Moving a locked piece to the front keeps the rest
        // in order: A, L1, B, L2 becomes L2, L1, A, B. The locked pieces are thus grouped first.
        listed_[index].piece->SetPlaced(false);
        if (listed_[index].piece->IsLocked())
            std::rotate(listed_.begin(), listed_.begin() + static_cast<std::ptrdiff_t>(index),
                        listed_.begin() + static_cast<std::ptrdiff_t>(index) + 1);
    }
    GroupListed();
    const auto piece = [&](std::int32_t index) { return listed_[static_cast<std::size_t>(index)].piece; };
    const auto locked = std::find_if(listedPairs_.begin(), listedPairs_.end(),
                                     [&](const SListedPair& pair) { return piece(pair.first)->IsLocked(); });
    // The locked pair moves to the end and gets the last cells, which come free after the others.
    // Cells nearer the top would leave it covering pieces that have to be taken before it opens.
    if (locked != listedPairs_.end())
        std::rotate(locked, locked + 1, listedPairs_.end());
    // A piece without a partner keeps its own cell and takes none from the others.
    listedPaired_.assign(listed_.size(), 0);
    for (const SListedPair& pair : listedPairs_)
        if (pair.second >= 0)
            listedPaired_[static_cast<std::size_t>(pair.first)] =
                listedPaired_[static_cast<std::size_t>(pair.second)] = 1;
    // The numbers kept here stand for cells: number n means the cell that listed_[n] holds now,
    // whichever piece will move onto it.
    dealRemaining_.clear();
    for (std::size_t index = 0; index < listed_.size(); ++index) {
        CMahjongPiece& standing = *listed_[index].piece;
        // A piece without a partner stays out of this list but keeps its undealt mark, so it goes
        // on blocking its neighbours during the deal, as it will in play.
        if (listedPaired_[index] != 0)
            dealRemaining_.push_back(static_cast<std::int32_t>(index));
        else
            standing.SetTargetCell(standing.GetLayer(), standing.GetColumn(), standing.GetRow());
    }
    dealtPairs_.clear();
    // Needs the cleared flags and the final order of listed_, so it follows the sorting above.
    MarkUndealtCells();
    for (const SListedPair& pair : listedPairs_) {
        if (pair.second < 0)
            continue;
        if (dealRemaining_.size() < 2)
            break;
        std::int32_t a = 0;
        std::int32_t b = 0;
        if (!DrawCandidatePair(a, b)) {
            // When fewer than two cells are free, the last two are used as they are and the flag
            // is set, as in BuildPieces.
            dealFellBack_ = true;
            a = dealRemaining_[dealRemaining_.size() - 1];
            b = dealRemaining_[dealRemaining_.size() - 2];
        }
        // The pair moves to the cells of a and b, which usually belong to other pieces. For the
        // pair (0, 5) with a = 3 and b = 7, piece 0 goes to the cell of piece 3 and piece 5 to
        // that of piece 7. The current cells are read, so targets set earlier in this loop do not
        // disturb it.
        piece(pair.first)->SetTargetCell(piece(a)->GetLayer(), piece(a)->GetColumn(), piece(a)->GetRow());
        piece(pair.second)->SetTargetCell(piece(b)->GetLayer(), piece(b)->GetColumn(), piece(b)->GetRow());
        // What has been used up are the cells of a and b, so these are marked and not the pair
        // that moves there.
        MarkDealt(a);
        MarkDealt(b);
        std::erase(dealRemaining_, a);
        std::erase(dealRemaining_, b);
        // The grid still has its old layout, so the owners are found under the cells where the two
        // pieces stand now.
        dealtPairs_.emplace_back(grid_[listed_[static_cast<std::size_t>(pair.first)].cell].owner,
                                 grid_[listed_[static_cast<std::size_t>(pair.second)].cell].owner);
    }
    // The moves start after the whole deal, once the targets are settled. Unpaired pieces take
    // part with their own cell as target.
    ForEachGridPiece([](CMahjongPiece& standing, std::size_t) {
        if (!standing.IsCollected())
            standing.StartMoveToCell();
    });
}

// Keeps the number of hidden-object pairs within the number of items still to be found by giving
// the surplus pairs ordinary faces. With 5 such pairs, a locked final pair and 4 items left,
// wanted is 6 and the surplus 2, so two pairs change and 3 + 1 remain.
void CMahjongMinigame::RedealHOPairs() {
    IHOInventory* inventory = ActiveInventory();
    if (inventory == nullptr || !inventory->GetCurrentInstance())
        return;
    const std::int32_t left = inventory->GetRemainingItemCount();
    if (left <= 0 || ordinaryTypes_.empty())
        return;
    std::vector<PiecePtr> hoPieces;
    bool anyLocked = false;
    for (const PiecePtr& piece : GridPieces()) {
        if (piece->IsCollected())
            continue;
        // The locked pair stands for one item but is kept out of the list, so it is counted and
        // does not lose its faces.
        if (piece->IsLocked())
            anyLocked = true;
        else if (piece->IsHOPicker())
            hoPieces.push_back(piece);
    }
    std::vector<PiecePair> pairs;
    GroupIntoPairs(hoPieces, pairs);
    const std::int64_t wanted = static_cast<std::int64_t>(pairs.size()) + (anyLocked ? 1 : 0);
    if (left >= wanted)
        return;
    const auto surplus = static_cast<std::size_t>(wanted - left);
    for (std::size_t k = 0; k < surplus && k < pairs.size(); ++k) {
        // Both pieces of a pair get faces of the same type, so they still match afterwards.
        const std::shared_ptr<CMahjongPieceType>& type = ordinaryTypes_[RandomIndex(ordinaryTypes_.size())];
        for (const PiecePtr& piece : {pairs[k].first, pairs[k].second}) {
            if (!piece)
                continue;
            // Cleared before the new face is dealt, because DealFace does not remove the mark.
            piece->SetHOPicker(false);
            DealFace(*piece, type->NextTexture(), *type);
            piece->DropAdditiveLayer();
        }
    }
}

// The quiet flag covers one call, the first after the board was built or the timer started. It is
// used up even when moving pieces make Reshuffle refuse.
void CMahjongMinigame::PerformShuffle() {
    Reshuffle(quietReshuffle_);
    quietReshuffle_ = false;
}

// The view and the frame.

void CMahjongMinigame::SetPaused(bool paused) {
    // Read before the base class call, which may start the timer; the comparison below finds the
    // moment it begins to run.
    const bool wasRunning = IsPlayTimerRunning();
    CHOMinigame::SetPaused(paused);
    if (paused)
        return;
    if (!wasRunning && IsPlayTimerRunning())
        quietReshuffle_ = true;
    RefreshBoard();
    // New faces can change which pieces match, so the count is shown after the redeal.
    RedealHOPairs();
    ShowPairCount();
}

void CMahjongMinigame::UpdateCounterVisibility() {
    const std::shared_ptr<CLabel> label = CounterLabel();
    if (!label)
        return;
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // Without an active profile there is no difficulty to go by, and the label keeps its state.
    if (!profile)
        return;
    // The pair counter is shown at difficulty 0 and hidden at the others. This runs each frame, so
    // the label is touched when the state differs and not otherwise.
    const bool shown = profile->GetDifficulty() == 0;
    if (label->IsVisible() != shown)
        label->SetVisible(shown);
}

void CMahjongMinigame::Update(float seconds) {
    CHOMinigame::Update(seconds);
    // A reshuffle that was refused during a move is settled here. It is dropped when the board is
    // empty or a pair has become free, and runs once the last piece stands still; Reshuffle then
    // clears the flag itself.
    if (reshufflePending_) {
        if (CountRemainingPieces() == 0 || CountAvailablePairs() > 0)
            reshufflePending_ = false;
        else if (!AnyPieceMoving())
            Reshuffle(false);
    }
    UpdateCounterVisibility();
}

void CMahjongMinigame::ShowOwnHint() {
    const std::shared_ptr<CParticleEffect2D> first = hintEffect1_.Lock();
    const std::shared_ptr<CParticleEffect2D> second = hintEffect2_.Lock();
    // A hint needs both effects, one per piece. With either missing, the base class gives its own
    // hint instead.
    if (!first || !second) {
        CHOMinigame::ShowOwnHint();
        return;
    }
    const PiecePair pair = FindHintPair();
    if (!pair.first || !pair.second)
        return;
    // An earlier hint may still be playing, so both effects stop before they move to the new pair
    // and start again.
    first->StopEmitters();
    second->StopEmitters();
    first->SetPositionAbsolute(pair.first->GetPositionAbsolute());
    second->SetPositionAbsolute(pair.second->GetPositionAbsolute());
    first->Play();
    second->Play();
}

// Saved boards and moves.

void CMahjongMinigame::CollectPieces(std::vector<PiecePtr>& out) { CollectSubtreeObjects<CMahjongPiece>(*this, out); }

void CMahjongMinigame::RestoreBoard() {
    // The result is not needed: the pieces come from the save, and the description supplies the
    // sizes of the grid alone.
    ParseLevelDescription();
    std::vector<PiecePtr> pieces;
    CollectPieces(pieces);
    ResetGrid();
    for (const PiecePtr& piece : pieces) {
        // The target is not saved: a later move of other pieces must leave this one where it is.
        piece->SetTargetCell(piece->GetLayer(), piece->GetColumn(), piece->GetRow());
        // A piece whose cell lies outside the described board stays in the hierarchy but takes no
        // part in play.
        if (!InGrid(piece->GetLayer(), piece->GetColumn(), piece->GetRow()))
            continue;
        // A taken piece keeps its cell fields: a piece that moved onto its cell since (the
        // final stack's split) holds the cell whatever their order.
        const std::size_t cell = CellIndex(piece->GetLayer(), piece->GetColumn(), piece->GetRow());
        const CMahjongPiece* held = LiveAt(cell);
        const auto taken = [](const CMahjongPiece& each) { return !each.IsVisibleLocal() || each.GetColor().a == 0.0f; };
        if (held == nullptr || taken(*held) || !taken(*piece))
            SetCellPiece(cell, piece);
    }
}

// Makes the target cells the real ones and then puts the pieces into drawing order. Each standing
// piece needs a valid target before the call. Collected pieces are not carried over and lose their
// cells here.
void CMahjongMinigame::RebuildGrid() {
    standing_.clear();
    ForEachGridPiece([&](const CMahjongPiece& piece, std::size_t cell) {
        // The cell entries are copied out first, because several pieces may trade places and
        // ResetGrid wipes the old cells.
        if (!piece.IsCollected())
            standing_.push_back(grid_[cell]);
    });
    ResetGrid();
    for (SCell& entry : standing_) {
        CMahjongPiece& piece = *entry.piece;
        piece.SetCell(piece.GetTargetLayer(), piece.GetTargetColumn(), piece.GetTargetRow());
        if (InGrid(piece.GetLayer(), piece.GetColumn(), piece.GetRow()))
            grid_[CellIndex(piece.GetLayer(), piece.GetColumn(), piece.GetRow())] = std::move(entry);
    }
    standing_.clear();
    if (GetParent() == nullptr)
        return;
    // Lower layers first, then rows top to bottom, so that pieces above draw above.
    std::size_t k = 0;
    for (std::int32_t layer = 0; layer < layers_; ++layer)
        for (std::int32_t row = 0; row < rows_; ++row)
            for (std::int32_t column = 0; column < columns_; ++column) {
                CMahjongPiece* piece = LivePieceAt(layer, column, row);
                if (piece == nullptr)
                    continue;
                const CHierarchyObject* parent = piece->GetParentObject();
                if (parent != nullptr) {
                    const std::vector<CHierarchyObject*>& siblings = parent->GetChildren();
                    auto index = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), piece) -
                                                          siblings.begin());
                    // Moves the piece back among its siblings until it is at most at place k. With
                    // siblings B, A, C and the wanted order A, B, C, piece A moves from 1 to 0,
                    // and B and C are then already in place. A refused move ends the loop, which
                    // could otherwise run on without progress.
                    while (index > k) {
                        if (!piece->MoveBackward())
                            break;
                        // A move swaps the piece with the one before it.
                        if (index <= siblings.size() && siblings[index - 1] == piece)
                            --index;
                        else
                            index = static_cast<std::size_t>(
                                std::find(siblings.begin(), siblings.end(), piece) - siblings.begin());
                    }
                }
                ++k;
            }
}

void CMahjongMinigame::RefreshBoard() {
    // Pieces that are hidden or fully transparent leave the grid first. The tints follow in a
    // second pass, when the grid no longer holds any of them.
    for (std::int32_t layer = 0; layer < layers_; ++layer)
        for (std::int32_t column = 0; column < columns_; ++column)
            for (std::int32_t row = 0; row < rows_; ++row)
                if (const PiecePtr piece = PieceAt(layer, column, row))
                    // The piece's own flag: a board hidden while paused (and saved so) still
                    // holds every piece not taken.
                    if (!piece->IsVisibleLocal() || piece->GetColor().a == 0.0f)
                        grid_[CellIndex(layer, column, row)] = SCell();
    for (const PiecePtr& piece : GridPieces())
        if (!piece->IsCollected())
            piece->RefreshTint();
}

// Gathers the standing pieces in the middle of the game resolution. Just their positions change;
// cells and targets stay, so the rules of the board see no difference.
void CMahjongMinigame::Squeeze() {
    const SIntSize resolution = CProject::GetGameResolution();
    const vec2 middle{static_cast<float>(resolution.width) / 2.0f, static_cast<float>(resolution.height) / 2.0f};
    for (const PiecePtr& piece : GridPieces())
        if (!piece->IsCollected())
            piece->SetPositionAbsolute(middle);
}

// The counter.

std::shared_ptr<CLabel> CMahjongMinigame::CounterLabel() const { return counterLabel_.Lock(); }

void CMahjongMinigame::ShowPairCount() {
    // Counting refills listed_ and listedPairs_, so this must not be called while a deal or a
    // grouping is still using them.
    if (const std::shared_ptr<CLabel> label = CounterLabel())
        label->SetText(std::to_string(CountAvailablePairs()));
}

// Life cycle.

void CMahjongMinigame::OnLoaded() {
    // The types come first, because both filling the bag and matching pieces depend on them.
    CollectPieceTypes();
    if (const std::shared_ptr<CLabel> label = CounterLabel()) {
        const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
        const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
        // Hides the counter at once for the other difficulties, instead of leaving it in view
        // until the first Update.
        if (profile && profile->GetDifficulty() != 0 && label->IsVisible())
            label->SetVisible(false);
    }
    if (!IsInEditHierarchy()) {
        if (!IsLoadedFromSave()) {
            // A description with uneven lines or an odd number of pieces builds nothing, and the
            // counter then shows 0.
            if (ParseLevelDescription())
                BuildPieces();
            ShowPairCount();
        } else {
            RestoreBoard();
            // Restoring puts even taken pieces into free cells; this call removes them again
            // before the pairs are counted.
            RefreshBoard();
            // Saved after a collection that left no pair while pieces still moved: the
            // reshuffle it asked for is still owed.
            reshufflePending_ = CountRemainingPieces() > 0 && CountAvailablePairs() == 0;
        }
    }
    // No piece is selected after loading, so the panel starts hidden whatever state it was stored
    // in.
    if (const std::shared_ptr<CPanel> panel = selectionPanel_.Lock())
        panel->SetVisible(false);
    CHOMinigame::OnLoaded();
}

void CMahjongMinigame::BuildBoard() {
    CHOMinigame::BuildBoard();
    // The first shuffle of a new board is part of setting it up and posts no achievement event.
    quietReshuffle_ = true;
}

void CMahjongMinigame::OnEnter() {
    CHOMinigame::OnEnter();
    // Entering refreshes the cells and tints first and then drops a selection left from an earlier
    // visit, so the next click begins a new pair.
    RefreshBoard();
    if (const PiecePtr piece = selected_.lock()) {
        piece->SetSelected(false);
        piece->ShowUnselected();
        if (piece->IsHighlighted())
            piece->ShowHighlighted();
    }
    selected_.reset();
    if (const std::shared_ptr<CPanel> panel = selectionPanel_.Lock())
        panel->SetVisible(false);
}

void CMahjongMinigame::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CBaseMinigame::CollectPropertyPairs(list);
    if (const std::shared_ptr<CLabel> label = CounterLabel())
        list.emplace_back(label->GetFontName(), "0123456789");
}

} // namespace Velto
