/*
 * Runs a drag puzzle on a grid of fields that are inactive, active, occupied or absent. A
 * container fills the scene with draggable elements, and an element may be dropped only on an
 * active field, which then becomes occupied and flips the fields along its row and column. Picking
 * the element up again frees the field and flips those lines once more. The minigame owns the
 * states, with a registered copy in gameState_ that is read back after loading, and draws one
 * image for a field. BuildFieldImages must run before states are set, because it sizes and blanks
 * the arrays that SetFieldState writes into.
 */
#include "minigames/pack_b/place_and_toggle_minigame.h"

#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/collect_subtree.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace Velto {

// The registered name is the string FillWithElements hands to NewObject, so the two have to change
// together.
VELTO_RTTI_CLASS(CPlaceAndToggleMinigameElement, CPanel, "CPlaceAndToggleMinigameElement", 0);
VELTO_RTTI_CLASS(CPlaceAndToggleMinigameElContainer, CPanel, "CPlaceAndToggleMinigameElContainer", 0);
VELTO_RTTI_CLASS(CPlaceAndToggleMinigame, CBaseMinigame, "CPlaceAndToggleMinigame", 0);

namespace {

constexpr std::int32_t kToggleBlendMode = 2;
// Far beyond any board a scene holds; keeps the field lists bounded for hostile data.
constexpr float kToggleMaxSide = 1024.0f;

// An object that belongs to no hierarchy counts as not being in the editor.
bool IsToggleEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Keeps what follows the last dot, so "Group.Rows" gives "Rows" and a name without a dot is
// returned whole. The view owns no text and must not outlive the name it points into. A null field
// gives an empty view, which matches none of the names compared by the callers.
std::string_view ToggleFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Turns a designer's float into a count: 7.9 gives 7, 5000 gives 1024, while zero, negative and
// non-finite values give 0, which makes an empty board.
std::int32_t ToggleWhole(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    return static_cast<std::int32_t>(std::min(value, kToggleMaxSide));
}

// Truncated toward zero; false for a value no column or row can be.
bool ToggleCell(float value, std::int32_t& out) {
    // The bound, 4096 either way, is tested before the cast because converting a float that does
    // not fit the integer is undefined. It is wider than the largest board and lets negatives
    // through, so a cell accepted here may still lie off the board; GetFieldState and
    // SetFieldState reject those.
    if (!std::isfinite(value) || std::fabs(value) > kToggleMaxSide * 4.0f)
        return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

Matrix4 ToggleTranslation(float x, float y) { return Matrix4::MakeTranslation({x, y, 0.0f}); }

std::shared_ptr<IGfxImage2D> ToggleImage(CHierarchyObject2D& owner) {
    const std::shared_ptr<IGfxObject2D> made = owner.CreateImage2D();
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(made);
    // An object that was created but is not an image is handed back to the owner's removal, so it
    // does not stay attached unused. The caller then gets null and has to cope with it.
    if (!image && made)
        owner.RemoveGfxObject(made);
    return image;
}

} // namespace

// CPlaceAndToggleMinigameElement

bool CPlaceAndToggleMinigameElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlaceAndToggleMinigameElement;
    bool ok = true;
    // The previous result is the right operand of &&, so a failed field does not stop the next one
    // from being added, yet the failure still reaches the return value.
    ok = ApplyFieldFlags(classInfo->AddField(CreateVec2Field("", "Starting position", VELTO_FIELD_OFFSET(C, startingPosition_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(
                             CreateBoolField("", "Is Position Initialized", VELTO_FIELD_OFFSET(C, positionInitialized_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    return ok;
}

CPlaceAndToggleMinigameElement::CPlaceAndToggleMinigameElement() = default;
CPlaceAndToggleMinigameElement::~CPlaceAndToggleMinigameElement() = default;

void CPlaceAndToggleMinigameElement::SetMinigame(const std::shared_ptr<CPlaceAndToggleMinigame>& minigame) {
    minigame_ = minigame;
}

// Records the position on the first call and returns that same point from then on. The first call
// therefore has to come before the element is moved: DragStart makes it ahead of the first
// DragUpdate, and AutoSolve before it places anything.
vec2 CPlaceAndToggleMinigameElement::GetStartingPosition() {
    if (!positionInitialized_) {
        startingPosition_ = GetPosition();
        positionInitialized_ = true;
    }
    return startingPosition_;
}

// Gives the drag handlers one test for both a missing minigame and one that is not accepting
// input; either way they get null and leave the element alone.
std::shared_ptr<CPlaceAndToggleMinigame> CPlaceAndToggleMinigameElement::InteractiveMinigame() const {
    std::shared_ptr<CPlaceAndToggleMinigame> minigame = GetMinigame();
    return minigame && minigame->IsInteractive() ? minigame : nullptr;
}

void CPlaceAndToggleMinigameElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    kinds.insert(kGestureDrag);
}

void CPlaceAndToggleMinigameElement::DragStart(SDragGestureEventInfo&) {
    const std::shared_ptr<CPlaceAndToggleMinigame> minigame = InteractiveMinigame();
    if (!minigame)
        return;
    GetStartingPosition();
    // The field is looked up from the position the element still has before the drag moves it. For
    // an element lying outside the board, or over a field that is not occupied, the call changes
    // nothing. The position is passed on unconverted, so it must be in the space the minigame lays
    // its fields out in.
    minigame->RemoveElementAt(GetPosition());
}

void CPlaceAndToggleMinigameElement::DragUpdate(SDragGestureEventInfo& info) {
    if (!InteractiveMinigame())
        return;
    // The pointer's position becomes the element's position directly; no offset from the grabbing
    // point is kept.
    SetPosition(WorldToParent(info.position, false));
}

void CPlaceAndToggleMinigameElement::DragEnd(SDragGestureEventInfo&) {
    const std::shared_ptr<CPlaceAndToggleMinigame> minigame = InteractiveMinigame();
    if (!minigame)
        return;
    const vec2 at = GetPosition();
    // A refused drop sends the element to its first recorded position, not to the field it was
    // lifted from. That field was already released in DragStart, so nothing has to be undone here.
    if (!minigame->CanPlaceAt(at)) {
        SetPosition(GetStartingPosition());
        return;
    }
    // Snaps the element to the centre of its field. With fields of 50 by 50 and a zero pivot, a
    // drop at (120, 60) falls in field (2, 1) and the element ends at (125, 75).
    SetPosition(minigame->PlaceElementAt(at));
    if (minigame->IsSolved())
        minigame->Finish();
}

// An interrupted drag is settled like a drop, since DragStart has already freed the old field: the
// element either occupies the field beneath it or goes back to its start.
void CPlaceAndToggleMinigameElement::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

// CPlaceAndToggleMinigameElContainer

bool CPlaceAndToggleMinigameElContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlaceAndToggleMinigameElContainer;
    // OnNotification compares against the names "Rows" and "Columns" as text, so renaming a field
    // here would silently stop the editor preview from refreshing.
    bool ok = classInfo->AddField(SetFieldDescription(CreateIntField("", "Rows", VELTO_FIELD_OFFSET(C, rows_)),
                                                      "At most 64.")) != nullptr;
    ok = classInfo->AddField(SetFieldDescription(CreateIntField("", "Columns", VELTO_FIELD_OFFSET(C, columns_)),
                                                 "At most 64.")) != nullptr &&
         ok;
    return ok;
}

CPlaceAndToggleMinigameElContainer::CPlaceAndToggleMinigameElContainer() = default;
CPlaceAndToggleMinigameElContainer::~CPlaceAndToggleMinigameElContainer() = default;

void CPlaceAndToggleMinigameElContainer::OnCreated(bool createdWhileLoading) { CPanel::OnCreated(createdWhileLoading); }

void CPlaceAndToggleMinigameElContainer::OnLoaded() {
    CPanel::OnLoaded();
    // Only the editor fills here, with preview images. In the game BuildBoard does the filling,
    // and only for a fresh board, so elements are not created again on a later activation.
    if (IsToggleEditor(*this))
        FillWithElements(nullptr);
}

void CPlaceAndToggleMinigameElContainer::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    const std::string_view name = ToggleFieldName(field);
    if (IsToggleEditor(*this) && (name == "Rows" || name == "Columns"))
        FillWithElements(nullptr);
}

// Draws preview images in the editor and creates real element objects otherwise. Passing null
// makes it search the hierarchy for a minigame to take the size and texture from. The old previews
// are removed first, so they are gone even when no minigame is found.
void CPlaceAndToggleMinigameElContainer::FillWithElements(std::shared_ptr<CPlaceAndToggleMinigame> minigame) {
    for (const std::shared_ptr<IGfxImage2D>& image : previews_)
        RemoveGfxObject(image);
    previews_.clear();
    elements_.clear();
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (!minigame && hierarchy != nullptr)
        if (const std::shared_ptr<CHierarchyObjectCollection> found =
                hierarchy->CollectObjectsOfClass(CPlaceAndToggleMinigame::StaticClassInfo()))
            for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
                if ((minigame = DynamicCast<CPlaceAndToggleMinigame>(object)))
                    break;
    if (!minigame)
        return;
    const vec2 size = minigame->GetFieldSize();
    const std::string texture = minigame->GetElementTexture();
    // The container's upper left corner in its parent's space. The elements become siblings of the
    // container, not children, so their positions have to start from this corner; the previews
    // belong to the container and use the bare offsets.
    const vec2 corner{GetPosition().x - GetPivot().x, GetPosition().y - GetPivot().y};
    const bool editor = IsToggleEditor(*this);
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    std::int32_t index = 0;
    // Only the upper end needs a clamp, as a zero or negative count simply leaves the loops
    // without a pass.
    const std::int32_t rows = std::min(rows_, kMaxCellsASide);
    const std::int32_t columns = std::min(columns_, kMaxCellsASide);
    for (std::int32_t r = 0; r < rows; ++r)
        for (std::int32_t c = 0; c < columns; ++c, ++index) {
            const float dx = static_cast<float>(c) * size.x;
            const float dy = static_cast<float>(r) * size.y;
            if (editor) {
                const std::shared_ptr<IGfxImage2D> image = ToggleImage(*this);
                if (!image)
                    continue;
                image->SetImage(texture);
                image->SetBlendMode(kToggleBlendMode);
                image->SetColor(GetColorAbsolute());
                image->SetSize(size.x, size.y);
                image->SetVisible(true);
                image->SetMatrix(ToggleTranslation(dx, dy));
                previews_.push_back(image);
                continue;
            }
            if (hierarchy == nullptr || !parent)
                continue;
            // The index runs along a row before moving down and advances even when a cell is
            // skipped, so the name's number follows from the cell: with 3 columns, row 1 column 0
            // is number 3.
            const std::shared_ptr<CPlaceAndToggleMinigameElement> element = DynamicCast<CPlaceAndToggleMinigameElement>(
                hierarchy->NewObject(kElementName + std::to_string(index), "CPlaceAndToggleMinigameElement", parent));
            if (!element)
                continue;
            element->SetMinigame(minigame);
            element->SetTexture(texture);
            element->SetAlphaBlendMode(kToggleBlendMode);
            element->SetWidth(size.x);
            element->SetHeight(size.y);
            element->SetPosition({corner.x + dx, corner.y + dy});
            element->SetPivotInCenter(true);
            elements_.push_back(element);
        }
    LayerPreviews();
}

// Stacks the previews in list order, starting from the layer that the last Render reserved.
void CPlaceAndToggleMinigameElContainer::LayerPreviews() {
    for (std::size_t i = 0; i < previews_.size(); ++i)
        previews_[i]->SetOrder(firstLayer_ + static_cast<std::uint32_t>(i));
}

void CPlaceAndToggleMinigameElContainer::Render() {
    CPanel::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr || previews_.empty())
        return;
    // Takes one id from the renderer for each preview, the first here and the rest in the loop, so
    // that the orders firstLayer_ + i stay within the reserved run. With 4 previews and a first id
    // of 10, they use 10 to 13. Asking for fewer would let whatever is drawn next share a layer
    // with them.
    firstLayer_ = renderer->NextId();
    for (std::size_t i = 1; i < previews_.size(); ++i)
        renderer->NextId();
    LayerPreviews();
}

void CPlaceAndToggleMinigameElContainer::UpdateGfxLayer(bool changed) {
    CPanel::UpdateGfxLayer(changed);
    // The base update runs first, then the previews get the layers of the last Render again.
    LayerPreviews();
}

// CPlaceAndToggleMinigame

bool CPlaceAndToggleMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPlaceAndToggleMinigame;
    bool ok = true;
    // The field is added before the earlier result is looked at, so one failure does not keep the
    // later fields from being registered.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    add(CreateVec2Field("", "Board Size", VELTO_FIELD_OFFSET(C, boardSize_)), 0);
    add(CreateVec2Field("", "Field Size", VELTO_FIELD_OFFSET(C, fieldSize_)), 0);
    add(CreateVectorField<vec2>("", "Excluded Fields", VELTO_FIELD_OFFSET(C, excludedFields_)), 0);
    add(CreateVectorField<vec2>("", "Start Fields", VELTO_FIELD_OFFSET(C, startFields_)), 0);
    add(CreateStringField("", "Active Field Texture", VELTO_FIELD_OFFSET(C, activeTexture_)), kFieldFlagFileName);
    add(CreateStringField("", "Inactive Field Texture", VELTO_FIELD_OFFSET(C, inactiveTexture_)), kFieldFlagFileName);
    add(CreateStringField("", "Element Texture", VELTO_FIELD_OFFSET(C, elementTexture_)), kFieldFlagFileName);
    add(CreateIntVectorField("", "GameState", VELTO_FIELD_OFFSET(C, gameState_)), kFieldFlagReported);
    return ok;
}

CPlaceAndToggleMinigame::CPlaceAndToggleMinigame() = default;
CPlaceAndToggleMinigame::~CPlaceAndToggleMinigame() = default;

std::int32_t CPlaceAndToggleMinigame::Columns() const { return ToggleWhole(boardSize_.x); }
std::int32_t CPlaceAndToggleMinigame::Rows() const { return ToggleWhole(boardSize_.y); }
std::size_t CPlaceAndToggleMinigame::FieldCount() const {
    return static_cast<std::size_t>(Columns()) * static_cast<std::size_t>(Rows());
}

// Finds the field under a point given relative to the minigame's pivot. False means the field size
// is unusable or the result is out of range; true does not promise that the field is on the board.
// The outputs may be partly written on failure, so they count only after true.
bool CPlaceAndToggleMinigame::FieldOf(const vec2& p, std::int32_t& x, std::int32_t& y) const {
    const float w = fieldSize_.x;
    const float h = fieldSize_.y;
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0.0f || h <= 0.0f)
        return false;
    const vec2& pivot = GetPivot();
    // Rounding down matters left of and above the board: with a width of 50, a point at -10 gives
    // -1, which is rejected later, whereas plain truncation would give 0 and hit the first column.
    return ToggleCell(std::floor((p.x + pivot.x) / w), x) && ToggleCell(std::floor((p.y + pivot.y) / h), y);
}

// Anything off the board reads as kNoField, and so does a field whose state array has not been
// built yet. ToggleLines relies on this to stop at the edge.
std::int32_t CPlaceAndToggleMinigame::GetFieldState(std::int32_t x, std::int32_t y) const {
    const std::int32_t rows = Rows();
    if (x < 0 || y < 0 || x >= Columns() || y >= rows)
        return kNoField;
    // Fields are stored column by column: with 3 rows, field (2, 1) has index 2 * 3 + 1 = 7.
    // SetFieldState, BuildFieldImages and RestoreStates use the same order, so a change has to be
    // made in all of them. It would also give a different meaning to states already stored.
    const std::size_t index = static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y);
    return index < fieldStates_.size() ? fieldStates_[index] : kNoField;
}

// The one place that changes a single field, keeping the live state, its registered copy and the
// picture in step. A position off the board is ignored.
void CPlaceAndToggleMinigame::SetFieldState(std::int32_t x, std::int32_t y, std::int32_t state) {
    const std::int32_t rows = Rows();
    if (x < 0 || y < 0 || x >= Columns() || y >= rows)
        return;
    const std::size_t index = static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y);
    if (index < fieldStates_.size()) {
        fieldStates_[index] = state;
        if (index < gameState_.size())
            gameState_[index] = state;
    }
    // The state is already stored at this point, so a field whose image could not be created still
    // takes part in the game; it just has nothing to show.
    if (index >= fieldImages_.size() || !fieldImages_[index])
        return;
    IGfxImage2D& image = *fieldImages_[index];
    if (state == kNoField) {
        image.SetImage("");
        image.SetVisible(false);
        image.SetSize(0.0f, 0.0f);
        return;
    }
    // An occupied field shows the active texture too. The size is set again because a field that
    // was kNoField had its image shrunk to zero.
    image.SetImage(state == kInactive ? inactiveTexture_ : activeTexture_);
    image.SetSize(fieldSize_.x, fieldSize_.y);
    image.SetVisible(true);
}

// Flips active and inactive fields in four directions until an absent field or the edge stops the
// walk; occupied fields stay as they are but do not block it. Placing on the second of four fields
// in a row, with the others active, inactive and active, leaves them inactive, active and
// inactive.
void CPlaceAndToggleMinigame::ToggleLines(std::int32_t x, std::int32_t y) {
    const auto walk = [&](std::int32_t dx, std::int32_t dy) {
        // Each of the four walks begins on the starting field itself. Both callers run this while
        // that field is occupied, so it is passed over.
        for (std::int32_t cx = x, cy = y;; cx += dx, cy += dy) {
            const std::int32_t state = GetFieldState(cx, cy);
            if (state == kNoField)
                return;
            if (state == kActive)
                SetFieldState(cx, cy, kInactive);
            else if (state == kInactive)
                SetFieldState(cx, cy, kActive);
        }
    };
    walk(-1, 0);
    walk(1, 0);
    walk(0, -1);
    walk(0, 1);
}

bool CPlaceAndToggleMinigame::CanPlaceAt(const vec2& p) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    return FieldOf(p, x, y) && GetFieldState(x, y) == kActive;
}

vec2 CPlaceAndToggleMinigame::PlaceElementAt(const vec2& p) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // A refused placement returns an empty vec2 that cannot be told from a real position, so
    // callers ask CanPlaceAt first, as DragEnd does.
    if (!FieldOf(p, x, y) || GetFieldState(x, y) != kActive)
        return {};
    SetFieldState(x, y, kOccupied);
    ToggleLines(x, y);
    const vec2& pivot = GetPivot();
    return {(static_cast<float>(x) + 0.5f) * fieldSize_.x - pivot.x, (static_cast<float>(y) + 0.5f) * fieldSize_.y - pivot.y};
}

// Flips the same lines as PlaceElementAt, so lifting an element straight after placing it brings
// the board back to what it was. The freed field becomes active, which means it can be used again
// at once.
void CPlaceAndToggleMinigame::RemoveElementAt(const vec2& p) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!FieldOf(p, x, y) || GetFieldState(x, y) != kOccupied)
        return;
    ToggleLines(x, y);
    SetFieldState(x, y, kActive);
}

// Sets the starting layout in passes, where a later one wins: a field listed as both excluded and
// start ends up active. List entries are truncated to whole cells, and those outside the board are
// dropped by SetFieldState.
void CPlaceAndToggleMinigame::InitFieldStates() {
    const std::int32_t columns = Columns();
    const std::int32_t rows = Rows();
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y)
            SetFieldState(x, y, kInactive);
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (const vec2& field : excludedFields_)
        if (ToggleCell(field.x, x) && ToggleCell(field.y, y))
            SetFieldState(x, y, kNoField);
    for (const vec2& field : startFields_)
        if (ToggleCell(field.x, x) && ToggleCell(field.y, y))
            SetFieldState(x, y, kActive);
}

// Rebuilds the images for the current board size and blanks both state arrays to kNoField. A
// caller that wants the old states must copy gameState_ beforehand, and must then call
// InitFieldStates or RestoreStates, which also give the images their textures.
void CPlaceAndToggleMinigame::BuildFieldImages() {
    const std::size_t count = FieldCount();
    fieldStates_.assign(count, kNoField);
    gameState_.assign(count, kNoField);
    for (const std::shared_ptr<IGfxImage2D>& image : fieldImages_)
        if (image)
            RemoveGfxObject(image);
    fieldImages_.clear();
    const std::int32_t columns = Columns();
    const std::int32_t rows = Rows();
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y) {
            // A slot is kept for a failed image so the indices stay those of the fields.
            std::shared_ptr<IGfxImage2D> image = ToggleImage(*this);
            if (image) {
                image->SetBlendMode(kToggleBlendMode);
                image->SetColor(GetColorAbsolute());
                image->SetSize(fieldSize_.x, fieldSize_.y);
                image->SetVisible(true);
                image->SetMatrix(ToggleTranslation(static_cast<float>(x) * fieldSize_.x, static_cast<float>(y) * fieldSize_.y));
            }
            fieldImages_.push_back(std::move(image));
        }
    LayerImages();
}

std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> CPlaceAndToggleMinigame::Elements() {
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> elements;
    CollectSubtreeObjects(*this, elements);
    return elements;
}

// Brings elements already in the tree in line with the current field size and texture. Those a
// container creates afterwards receive the same settings in FillWithElements.
void CPlaceAndToggleMinigame::PrepareElements() {
    const std::shared_ptr<CPlaceAndToggleMinigame> self = DynamicCast<CPlaceAndToggleMinigame>(GetSelf());
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& element : Elements()) {
        element->SetMinigame(self);
        element->SetAlphaBlendMode(kToggleBlendMode);
        element->SetTexture(elementTexture_);
        element->SetWidth(fieldSize_.x);
        element->SetHeight(fieldSize_.y);
    }
}

// Accepts a stored board only if its length fits the current board size and its values lie within
// the known states. RestoreStates reads without a bounds check of its own, so this test has to
// come first.
bool CPlaceAndToggleMinigame::IsUsableState(const std::vector<std::int32_t>& states) const {
    return states.size() == FieldCount() &&
           std::all_of(states.begin(), states.end(), [](std::int32_t s) { return s >= kNoField && s <= kOccupied; });
}

void CPlaceAndToggleMinigame::RestoreStates(const std::vector<std::int32_t>& states) {
    const std::int32_t columns = Columns();
    const std::int32_t rows = Rows();
    std::size_t i = 0;
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y)
            SetFieldState(x, y, states[i++]);
}

void CPlaceAndToggleMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // A later activation keeps the board as it was left: placed elements keep their fields
    // and the containers are not filled again.
    const std::vector<std::int32_t> kept = gameState_;
    // The first-start test is needed beside the check of the states: when OnLoaded finds nothing
    // usable it leaves gameState_ at full length and filled with kNoField, which IsUsableState
    // accepts. Without that test the game would open on an empty board.
    const bool fresh = IsFirstTimeStarted() || !IsUsableState(kept);
    BuildFieldImages();
    if (fresh)
        InitFieldStates();
    else
        RestoreStates(kept);
    PrepareElements();
    if (!fresh)
        return;
    std::vector<std::shared_ptr<CPlaceAndToggleMinigameElContainer>> containers;
    CollectSubtreeObjects(*this, containers);
    const std::shared_ptr<CPlaceAndToggleMinigame> self = DynamicCast<CPlaceAndToggleMinigame>(GetSelf());
    for (const std::shared_ptr<CPlaceAndToggleMinigameElContainer>& container : containers)
        container->FillWithElements(self);
}

// Solved means that no active or inactive field is left, so occupied and absent ones both pass. A
// board without fields therefore counts as solved.
bool CPlaceAndToggleMinigame::IsSolved() const {
    return std::none_of(fieldStates_.begin(), fieldStates_.end(),
                        [](std::int32_t s) { return s == kInactive || s == kActive; });
}

void CPlaceAndToggleMinigame::AutoSolve() {
    const std::vector<std::shared_ptr<CPlaceAndToggleMinigameElement>> elements = Elements();
    // Sends the elements home before placing them, which also records the start of those never
    // dragged. If there are more elements than fields, the surplus stays there.
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& element : elements)
        element->SetPosition(element->GetStartingPosition());
    const std::int32_t columns = Columns();
    const std::int32_t rows = Rows();
    const vec2& pivot = GetPivot();
    std::size_t i = 0;
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y) {
            if (GetFieldState(x, y) == kNoField)
                continue;
            // Occupies the field directly, without PlaceElementAt, so nothing is flipped and the
            // field need not be active. Fields are filled even when the elements run out, and i
            // counts only usable fields so that absent ones use up no element.
            SetFieldState(x, y, kOccupied);
            // The elements' pivots are at their centres, so they stand on the centre, as after a drop.
            if (i < elements.size())
                elements[i]->SetPosition({(static_cast<float>(x) + 0.5f) * fieldSize_.x - pivot.x,
                                          (static_cast<float>(y) + 0.5f) * fieldSize_.y - pivot.y});
            ++i;
        }
}

void CPlaceAndToggleMinigame::Solve() {
    AutoSolve();
    Finish();
}

// Does nothing while the minigame is not interactive. Solve still fills the board in that case,
// but the base class is not told to finish.
void CPlaceAndToggleMinigame::Finish() {
    if (IsInteractive())
        CBaseMinigame::Finish();
}

void CPlaceAndToggleMinigame::Reset() { InitFieldStates(); }

void CPlaceAndToggleMinigame::OnLoaded() {
    // A tree opened to inspect or pack the scene leaves the board as its file has it: the
    // binary form would otherwise hold the built board's state and pictures.
    if (IsInInspectionHierarchy(*this))
        return;
    CBaseMinigame::OnLoaded();
    // Copied before BuildFieldImages overwrites the loaded states with kNoField.
    const std::vector<std::int32_t> kept = gameState_;
    BuildFieldImages();
    if (IsUsableState(kept))
        RestoreStates(kept);
    const std::shared_ptr<CPlaceAndToggleMinigame> self = DynamicCast<CPlaceAndToggleMinigame>(GetSelf());
    for (const std::shared_ptr<CPlaceAndToggleMinigameElement>& element : Elements())
        element->SetMinigame(self);
}

void CPlaceAndToggleMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!IsToggleEditor(*this))
        return;
    const std::string_view name = ToggleFieldName(field);
    if (name == "Board Size" || name == "Field Size") {
        SetWidth(fieldSize_.x * boardSize_.x);
        SetHeight(fieldSize_.y * boardSize_.y);
        // The images and arrays have to take the new size before InitFieldStates fills them, since
        // SetFieldState skips indices beyond their end.
        BuildFieldImages();
        InitFieldStates();
    } else if (name == "Excluded Fields" || name == "Start Fields" || name == "Active Field Texture" ||
               name == "Inactive Field Texture" || name == "Element Texture") {
        // Setting the states again also sets the field textures again, so a changed active or
        // inactive texture shows without rebuilding the images.
        InitFieldStates();
    }
}

void CPlaceAndToggleMinigame::LayerImages() {
    for (std::size_t i = 0; i < fieldImages_.size(); ++i)
        if (fieldImages_[i])
            fieldImages_[i]->SetOrder(firstLayer_ + static_cast<std::uint32_t>(i));
}

void CPlaceAndToggleMinigame::Render() {
    CBaseMinigame::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr || fieldImages_.empty())
        return;
    // Reserves a layer for each slot, counting those without an image, to match the numbering in
    // LayerImages. The base renders first and so takes its own ids before these.
    firstLayer_ = renderer->NextId();
    for (std::size_t i = 1; i < fieldImages_.size(); ++i)
        renderer->NextId();
    LayerImages();
}

void CPlaceAndToggleMinigame::UpdateGfxLayer(bool changed) {
    CBaseMinigame::UpdateGfxLayer(changed);
    LayerImages();
}

} // namespace Velto
