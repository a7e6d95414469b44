/*
 * Moves a marker over a grid, one field per click, to a list of destinations that must be reached
 * in order. Each leg has a budget equal to the shortest distance; when it is spent elsewhere, the
 * marker walks back to where the leg began. MouseClick starts a move, Update slides the marker,
 * and UpdateMovement decides on arrival what comes next. The steps of the current leg are in
 * lastSteps_ and those of completed legs in goodSteps_; together they place the footprints.
 * Positions are local to the widget and derive from the cell size, which must be refreshed when
 * the size or the field counts change.
 */
#include "minigames/pack_a/map_minigame.h"

#include "core/saturating_cast.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CMapMGDestination, CHierarchyObject, "CMapMGDestination", 0);
VELTO_RTTI_CLASS(CMapMinigame, CBaseMinigame, "CMapMinigame", 0);

namespace {

constexpr const char* kMapDestinations = "Destinations";
constexpr const char* kMapReached = "OnReachedPoint";
constexpr const char* kMapMove = "OnMove";
constexpr const char* kMapReturn = "OnReturn";
// Lower bound for a cell's side, so that the divisions by it for clicks and arrivals never divide
// by zero.
constexpr float kMinCellSize = 0.00001f;

std::shared_ptr<CDropDownList> MakeDestinationClassList() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(11);
    if (list)
        list->AddTextEntry("CMapMGDestination", "CMapMGDestination");
    return list;
}

// A stored start far off any grid stays far off it, while a field's x +- 1 and the step
// counts stay in the int range.
constexpr std::int32_t kFarField = 1 << 24;

// The limit of 16777216 is also within what a float holds exactly, so a field that goes through
// FieldOf and back is unchanged.
std::int32_t MapField(float value) { return std::clamp(SaturatingFloatToInt(value), -kFarField, kFarField); }

// Compares whole fields, so a fraction in a stored position does not decide whether a destination
// is reached.
bool SameField(const vec2& a, const vec2& b) {
    return MapField(a.x) == MapField(b.x) && MapField(a.y) == MapField(b.y);
}

vec2 FieldOf(std::int32_t x, std::int32_t y) { return {static_cast<float>(x), static_cast<float>(y)}; }

} // namespace

// CMapMGDestination

bool CMapMGDestination::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMapMGDestination;
    bool ok = classInfo->AddField(CreateIntField("", "X", VELTO_FIELD_OFFSET(C, x_))) != nullptr;
    ok = classInfo->AddField(CreateIntField("", "Y", VELTO_FIELD_OFFSET(C, y_))) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kMapReached) != nullptr && ok;
    return ok;
}

CMapMGDestination::CMapMGDestination() = default;
CMapMGDestination::~CMapMGDestination() = default;

// CMapMinigame

bool CMapMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMapMinigame;
    bool ok = true;
    // Returns the added field, or null on failure, so that the callers below adjust only a field
    // that exists.
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags = 0) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && flags != 0)
            ApplyFieldFlags(added, flags);
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Fields Count X", VELTO_FIELD_OFFSET(C, countX_)));
    add(CreateIntField("", "Fields Count Y", VELTO_FIELD_OFFSET(C, countY_)));
    if (const auto start = add(CreateVec2Field("", "Start Position", VELTO_FIELD_OFFSET(C, startPosition_))))
        SetFieldStep(SetFieldPrecision(start, 0), 1.0f);
    // Has no member behind it. CollectDestinations looks the field up by this name and reads the
    // objects grouped under it.
    if (const auto group = add(CreateValuelessField("", kMapDestinations), kFieldFlagEditorKind1))
        SetFieldExtra(group, &MakeDestinationClassList);
    add(CreateReferenceField<CWidget>("", "Player Panel", VELTO_FIELD_OFFSET(C, playerPanel_)));
    add(CreateFloatField("", "Move Speed", VELTO_FIELD_OFFSET(C, moveSpeed_)));
    if (const auto tile = add(CreateStringField("", "Move Tile Tex", VELTO_FIELD_OFFSET(C, moveTileTexture_)),
                              kFieldFlagFileName))
        SetFieldSecondText(tile, kImageFileFilter);
    if (const auto trail = add(CreateStringField("", "Trail Tex", VELTO_FIELD_OFFSET(C, trailTexture_)),
                               kFieldFlagFileName))
        SetFieldSecondText(trail, kImageFileFilter);
    add(CreateUIntField("", "Trail Alpha Mode", VELTO_FIELD_OFFSET(C, trailAlphaMode_)), kFieldFlag40);
    add(CreateUIntField("", "Move Alpha Mode", VELTO_FIELD_OFFSET(C, moveAlphaMode_)), kFieldFlag40);
    // From here on the fields hold the state of play and not the designer's settings.
    add(CreateIntField("", "Steps Left", VELTO_FIELD_OFFSET(C, stepsLeft_)), kFieldFlagReported);
    add(CreateVec2Field("", "Cur Pos", VELTO_FIELD_OFFSET(C, curPos_)), kFieldFlagReported);
    add(CreateVec2Field("", "Cur Dest", VELTO_FIELD_OFFSET(C, curDest_)), kFieldFlagReported);
    add(CreateVectorField<vec2>("", "Last Steps", VELTO_FIELD_OFFSET(C, lastSteps_)), kFieldFlagReported);
    add(CreateVectorField<vec2>("", "Good Steps", VELTO_FIELD_OFFSET(C, goodSteps_)), kFieldFlagReported);
    add(CreateBoolField("", "Moving", VELTO_FIELD_OFFSET(C, moving_)), kFieldFlagReported);
    add(CreateBoolField("", "Returning", VELTO_FIELD_OFFSET(C, returning_)), kFieldFlagReported);
    add(CreateIntField("", "Dest Num", VELTO_FIELD_OFFSET(C, destNum_)), kFieldFlagReported);
    add(CreateVec2Field("", "Move Dest", VELTO_FIELD_OFFSET(C, moveDest_)), kFieldFlagReported);
    add(CreateVec2Field("", "Last Pos", VELTO_FIELD_OFFSET(C, lastPos_)), kFieldFlagReported);
    add(CreateVectorField<float>("", "Foot Rot", VELTO_FIELD_OFFSET(C, footRotations_)), kFieldFlagReported);
    add(CreateVec2Field("", "Player Pos", VELTO_FIELD_OFFSET(C, playerPos_)), kFieldFlagReported);
    for (const char* event : {kMapReached, kMapMove, kMapReturn})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMapMinigame::CMapMinigame() = default;
CMapMinigame::~CMapMinigame() = default;

// Counts steps along the rows and columns, with no diagonals: from (1, 1) to (4, 3) is 3 + 2 = 5.
// The order of the two points does not matter.
std::int32_t CMapMinigame::GridStepCount(const vec2& a, const vec2& b) {
    return SaturatingFloatToInt(std::abs(std::trunc(b.y - a.y)) + std::abs(std::trunc(b.x - a.x)));
}

// The arguments are the old field minus the new one, so the signs are opposite to the movement. A
// step from x 2 to x 3 has dx -1 and gives a quarter turn, while a step towards smaller y has dy 1
// and falls through to 0.
float CMapMinigame::StepDirectionAngle(std::int32_t dx, std::int32_t dy) {
    constexpr float kPi = 3.1415927f;
    constexpr float kHalfPi = 1.5707964f;
    if (dy < 0)
        return kPi;
    if (dx < 0)
        return kHalfPi;
    if (dx > 0)
        return kHalfPi + kPi;
    return 0.0f;
}

// Centres the unit-sized image on the origin, turns it, stretches it to the cell and moves it into
// place. The turn has to come before the scale: in a cell of 40 by 60, a quarter turn after
// scaling would give a print of 60 by 40.
Matrix4 CMapMinigame::FootprintMatrix(float angle, float cellWidth, float cellHeight, const vec2& centre) {
    const Matrix4 toCentre = Matrix4::MakeTranslation({-0.5f, -0.5f, 0.0f});
    const Matrix4 turn = Matrix4::MakeRotationZ(angle);
    const Matrix4 scale = Matrix4::MakeScale(cellWidth, cellHeight, 1.0f);
    const Matrix4 onto = Matrix4::MakeTranslation({centre.x, centre.y, 0.0f});
    return Matrix4::Multiply(Matrix4::Multiply(Matrix4::Multiply(toCentre, turn), scale), onto);
}

// Local coordinates: with cells 40 wide, column 2 has its centre at 100. Fields outside the grid
// are worked out in the same way.
vec2 CMapMinigame::CellCentre(std::int32_t x, std::int32_t y) const {
    return {(static_cast<float>(x) + 0.5f) * cellWidth_, (static_cast<float>(y) + 0.5f) * cellHeight_};
}

// A count of zero keeps the former size instead of dividing by it. A quotient of zero or less is
// raised to the minimum.
void CMapMinigame::UpdateCellSize() {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (countX_ != 0)
        cellWidth_ = std::clamp(GetWidth() / static_cast<float>(countX_), kMinCellSize, kMax);
    if (countY_ != 0)
        cellHeight_ = std::clamp(GetHeight() / static_cast<float>(countY_), kMinCellSize, kMax);
}

// The order of the group is the order in which the destinations must be reached. They are held
// weakly, so one that is removed later shows up as null in DestinationAt.
void CMapMinigame::CollectDestinations() {
    destinations_.clear();
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    const std::shared_ptr<CClassField> field = classInfo ? classInfo->FindField(kMapDestinations) : nullptr;
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    // Members of another class are left out: the current destination always resolves.
    for (std::size_t i = 0; group && i < group->GetCount(); ++i)
        if (const std::shared_ptr<CMapMGDestination> destination = DynamicCast<CMapMGDestination>(group->GetItem(i)))
            destinations_.push_back(destination);
}

// Null for an index past the end as well as for a destroyed destination, so callers need just one
// test.
std::shared_ptr<CMapMGDestination> CMapMinigame::DestinationAt(std::size_t index) const {
    return index < destinations_.size() ? destinations_[index].lock() : nullptr;
}

std::shared_ptr<CWidget> CMapMinigame::Marker() const { return playerPanel_.Lock(); }

// playerPos_ is local to the minigame, while the marker may sit elsewhere in the tree, hence the
// detour through world coordinates.
void CMapMinigame::PlaceMarker() {
    if (const std::shared_ptr<CWidget> marker = Marker())
        marker->SetPositionAbsolute(LocalToWorld(playerPos_, true));
}

// Fills only the missing images, so a second call makes no duplicates. The tiles are set up again
// each time, the footprints just once. The cell size must be current, because the tiles take their
// size from it.
void CMapMinigame::CreateImages() {
    const auto make = [&]() -> std::shared_ptr<IGfxImage2D> {
        const std::shared_ptr<IGfxObject2D> made = CreateImage2D();
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(made);
        // An object of another kind is of no use here and is removed again, so that it does not
        // linger in the graphics layer.
        if (!image && made)
            RemoveGfxObject(made);
        return image;
    };
    const auto setUp = [&](IGfxImage2D& image, const std::string& texture, std::uint32_t mode, float w, float h) {
        image.SetImage(texture);
        image.SetBlendMode(static_cast<std::int32_t>(mode));
        image.SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        image.SetSize(w, h);
        image.SetVisible(false);
        image.SetOrder(static_cast<std::uint32_t>(layerBase_));
        image.SetMatrix(Matrix4::Identity());
    };
    for (std::shared_ptr<IGfxImage2D>& tile : moveTiles_) {
        if (!tile)
            tile = make();
        if (tile)
            setUp(*tile, moveTileTexture_, moveAlphaMode_, cellWidth_, cellHeight_);
    }
    // Stops at the first failure instead of storing a null, which is why the loops over
    // footprints_ use the entries untested, unlike those over the tiles.
    for (std::size_t i = footprints_.size(); i < kFootprintImages; ++i) {
        const std::shared_ptr<IGfxImage2D> image = make();
        if (!image)
            break;
        footprints_.push_back(image);
        // One by one in size, because FootprintMatrix does the scaling to the cell.
        setUp(*image, trailTexture_, trailAlphaMode_, 1.0f, 1.0f);
    }
    // One angle a footprint: the saved angles are kept, and a load adds none beyond them.
    if (footRotations_.size() < footprints_.size())
        footRotations_.resize(footprints_.size(), 0.0f);
}

void CMapMinigame::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    UpdateCellSize();
}

// The cell size comes first, as the images use it. A game loaded in the middle of play gets its
// move tiles back from the restored position.
void CMapMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    UpdateCellSize();
    CreateImages();
    CollectDestinations();
    if (IsActive())
        ShowMoveTiles(true);
}

void CMapMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Fields Count X" || name == "Fields Count Y") {
        // Both counts are raised to at least 1 before the cell size is worked out, since they
        // serve as divisors there and as clamp limits in MouseClick.
        countX_ = std::max(countX_, 1);
        countY_ = std::max(countY_, 1);
    }
    if (name == "Fields Count X" || name == "Fields Count Y" || name == "Width" || name == "Height")
        UpdateCellSize();
    if (name == "Move Alpha Mode")
        for (const std::shared_ptr<IGfxImage2D>& tile : moveTiles_)
            if (tile)
                tile->SetBlendMode(static_cast<std::int32_t>(moveAlphaMode_));
    if (name == "Trail Alpha Mode")
        for (const std::shared_ptr<IGfxImage2D>& image : footprints_)
            image->SetBlendMode(static_cast<std::int32_t>(trailAlphaMode_));
}

// Puts the marker on the start and aims it at the first destination. Without a grid, a first
// destination or a marker, the state of play is left untouched.
void CMapMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    if (countX_ < 1 || countY_ < 1)
        return;
    CollectDestinations();
    const std::shared_ptr<CMapMGDestination> first = DestinationAt(0);
    if (!first || !Marker())
        return;
    const std::int32_t sx = MapField(startPosition_.x);
    const std::int32_t sy = MapField(startPosition_.y);
    playerPos_ = CellCentre(sx, sy);
    PlaceMarker();
    destNum_ = 0;
    curPos_ = FieldOf(sx, sy);
    curDest_ = FieldOf(first->GetX(), first->GetY());
    lastPos_ = playerPos_;
    // The budget is exactly the shortest distance, so a single detour uses it up before the
    // destination.
    stepsLeft_ = GridStepCount(curDest_, startPosition_);
    ShowMoveTiles(true);
}

// The tile index fixes the side: 0 for smaller x, 1 for smaller y, 2 for larger x and 3 for larger
// y. Hiding takes the same path as showing.
void CMapMinigame::ShowMoveTiles(bool show) {
    const std::int32_t x = MapField(curPos_.x);
    const std::int32_t y = MapField(curPos_.y);
    PlaceMoveTile(show, x - 1, y, 0);
    PlaceMoveTile(show, x, y - 1, 1);
    PlaceMoveTile(show, x + 1, y, 2);
    PlaceMoveTile(show, x, y + 1, 3);
}

// A neighbour off the grid stays hidden even when the tiles are shown: with the marker in column
// 0, tile 0 would lie in column -1.
void CMapMinigame::PlaceMoveTile(bool show, std::int32_t x, std::int32_t y, std::size_t index) {
    if (index >= moveTiles_.size() || !moveTiles_[index])
        return;
    IGfxImage2D& tile = *moveTiles_[index];
    tile.SetVisible(show && x >= 0 && x < countX_ && y >= 0 && y < countY_);
    tile.SetMatrix(Matrix4::MakeTranslation(
        {static_cast<float>(x) * cellWidth_, static_cast<float>(y) * cellHeight_, 0.0f}));
}

void CMapMinigame::MouseClick(std::int32_t button, const vec2& position) {
    // The actions run at the end could release the minigame, so it holds itself until the call
    // returns.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CBaseMinigame::MouseClick(button, position);
    if (!IsActive() || moving_ || destinations_.empty() || countX_ < 1 || countY_ < 1)
        return;
    const vec2 local = WorldToLocal(position, true);
    // The clamp takes in clicks on the far edge: at a width of 200 with 5 columns, x = 200 gives 5
    // and becomes 4.
    const std::int32_t cx = std::clamp(SaturatingFloatToInt(local.x / cellWidth_), 0, countX_ - 1);
    const std::int32_t cy = std::clamp(SaturatingFloatToInt(local.y / cellHeight_), 0, countY_ - 1);
    const std::int32_t dx = MapField(curPos_.x) - cx;
    const std::int32_t dy = MapField(curPos_.y) - cy;
    // Lets through just the four direct neighbours. The current field (0, 0) and a diagonal such
    // as (1, 1) have equal distances and are turned down by the last test.
    if (std::abs(dx) > 1 || std::abs(dy) > 1 || std::abs(dx) == std::abs(dy))
        return;
    --stepsLeft_;
    moveDest_ = CellCentre(cx, cy);
    moving_ = true;
    // Stores the field being left, not the one entered, so the list read backwards is the way
    // back.
    lastSteps_.push_back(curPos_);
    // Position of this step in the whole trail, counted as in PlaceFootprints: with three good
    // steps and one new step it is 3. Steps beyond the stored angles get none.
    const std::size_t step = goodSteps_.size() + lastSteps_.size() - 1;
    if (step < footRotations_.size())
        footRotations_[step] = StepDirectionAngle(dx, dy);
    ShowMoveTiles(false);
    // Run once the move is fully set up, so the actions find the minigame already moving.
    RunEventActions(kMapMove);
}

// Slides the marker and, on arrival, takes one of three ways: a destination is reached, the player
// may go on, or the marker goes back one more field. The return is itself a chain of moves, one
// for each stored step.
void CMapMinigame::UpdateMovement(float seconds) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!moving_ || destinations_.empty() || !Marker())
        return;
    const vec2 d{moveDest_.x - playerPos_.x, moveDest_.y - playerPos_.y};
    const float length = std::hypot(d.x, d.y);
    const float s = moveSpeed_ * seconds;
    // With 10 units to go, a speed of 100 and 0.05 seconds, the marker covers 5 of them. A stretch
    // that exactly equals the distance still ends here, and the next call handles the arrival.
    if (s <= length) {
        // The distance can be 0 when the stretch is 0 too, and the division would then give NaN.
        if (length > 0.0f) {
            playerPos_.x += s * d.x / length;
            playerPos_.y += s * d.y / length;
        }
        PlaceMarker();
        return;
    }
    // Anything beyond the target is dropped, so the marker rests exactly on the centre and no
    // error builds up from move to move.
    playerPos_ = moveDest_;
    PlaceMarker();
    // The centre divided by the cell size is the field plus one half, which keeps small float
    // errors well away from a neighbouring field.
    curPos_ = FieldOf(MapField(moveDest_.x / cellWidth_), MapField(moveDest_.y / cellHeight_));
    moving_ = false;
    if (SameField(curPos_, curDest_)) {
        // Fetched before the minigame's own actions run, so that the destination stays alive for
        // its event, which comes second.
        const std::shared_ptr<CMapMGDestination> reached = DestinationAt(static_cast<std::size_t>(destNum_));
        RunEventActions(kMapReached);
        if (reached)
            reached->RunEventActions(kMapReached);
        ++destNum_;
        if (static_cast<std::size_t>(destNum_) < destinations_.size()) {
            if (const std::shared_ptr<CMapMGDestination> next = DestinationAt(static_cast<std::size_t>(destNum_)))
                curDest_ = FieldOf(next->GetX(), next->GetY());
        } else {
            Finish();
        }
        returning_ = false;
        lastPos_ = moveDest_;
        // A new leg starts with the shortest distance from here to the next destination. After the
        // last one, Finish has made both positions equal and this gives 0.
        stepsLeft_ = GridStepCount(curPos_, curDest_);
        // The completed leg becomes permanent: the return takes fields from lastSteps_ alone, so
        // it cannot go back past a reached destination.
        goodSteps_.insert(goodSteps_.end(), lastSteps_.begin(), lastSteps_.end());
        lastSteps_.clear();
        ShowMoveTiles(static_cast<std::size_t>(destNum_) < destinations_.size());
        return;
    }
    // The budget grows again on the way back, so without the second condition the marker would
    // stop after one field instead of going on to the start of the leg.
    if (stepsLeft_ >= 1 && !returning_) {
        ShowMoveTiles(true);
        return;
    }
    // The way back is complete: the marker stands where the leg began, with the full budget
    // restored, and the player may choose again.
    if (lastSteps_.empty()) {
        returning_ = false;
        ShowMoveTiles(true);
        return;
    }
    // returning_ is set further down, so the event runs once for each return and not for each
    // field.
    if (!returning_)
        RunEventActions(kMapReturn);
    const vec2 back = lastSteps_.back();
    lastSteps_.pop_back();
    moving_ = true;
    returning_ = true;
    moveDest_ = CellCentre(MapField(back.x), MapField(back.y));
    // Set to the target at once, although the marker is still on its way there. The arrival works
    // out the same field again.
    curPos_ = back;
    // Recomputed for each field. If the leg was 2 steps long, the budget is back at 2 when its
    // start is reached.
    stepsLeft_ = GridStepCount(curPos_, curDest_);
}

void CMapMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    UpdateMovement(seconds);
}

// The 10000 seconds stand for an unknown duration; the time left is not worked out from the
// distance and the speed.
bool CMapMinigame::IsAnimating(float& remainingSeconds) const {
    if (moving_) {
        remainingSeconds = 10000.0f;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

// One huge time step completes one move, but a return needs a round for each field, hence the
// loop. The limit on rounds ends it when a move cannot complete, for instance without a marker or
// with a speed of 0.
void CMapMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    for (int round = 0; moving_ && round < kFinishRounds; ++round)
        UpdateMovement(10000.0f);
}

// At most one fewer than there are images: 10 images and 12 steps show 9. The test for an empty
// list keeps the subtraction from wrapping round.
std::size_t CMapMinigame::GetShownFootprintCount() const {
    if (footprints_.empty())
        return 0;
    return std::min(footprints_.size() - 1, goodSteps_.size() + lastSteps_.size());
}

// The tiles share the base layer and each footprint has the next one above it: with a base of 20,
// the first three prints get 21, 22 and 23.
void CMapMinigame::LayerImages() {
    for (const std::shared_ptr<IGfxImage2D>& tile : moveTiles_)
        if (tile)
            tile->SetOrder(static_cast<std::uint32_t>(layerBase_));
    const std::size_t shown = GetShownFootprintCount();
    for (std::size_t i = 0; i < footprints_.size(); ++i) {
        footprints_[i]->SetVisible(i < shown);
        footprints_[i]->SetOrder(static_cast<std::uint32_t>(layerBase_ + 1 + static_cast<std::int32_t>(i)));
    }
}

// Numbers the trail through both lists: with three good steps, index 4 is lastSteps_[1]. The
// angles follow the same numbering, so a completed leg keeps them when its steps move to
// goodSteps_.
void CMapMinigame::PlaceFootprints() {
    const std::size_t good = goodSteps_.size();
    const std::size_t steps = good + lastSteps_.size();
    for (std::size_t c = 0; c < footprints_.size() && c < steps; ++c) {
        const vec2& field = c < good ? goodSteps_[c] : lastSteps_[c - good];
        const float angle = c < footRotations_.size() ? footRotations_[c] : 0.0f;
        footprints_[c]->SetMatrix(FootprintMatrix(
            angle, cellWidth_, cellHeight_,
            CellCentre(MapField(field.x), MapField(field.y))));
    }
}

void CMapMinigame::UpdateGfxLayer(bool changed) {
    CBaseMinigame::UpdateGfxLayer(changed);
    if (!IsInEditHierarchy())
        LayerImages();
}

void CMapMinigame::Render() {
    CBaseMinigame::Render();
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr)
        return;
    // Reserves one id for the tiles and one for each step, matching the numbers LayerImages
    // assigns. This comes before the test of the counts, so the ids are taken even when there is
    // no grid to draw.
    layerBase_ = renderer->NextId();
    const std::size_t steps = goodSteps_.size() + lastSteps_.size();
    for (std::size_t i = 0; i < steps; ++i)
        renderer->NextId();
    if (countX_ < 1 || countY_ < 1)
        return;
    if (!IsInEditHierarchy()) {
        LayerImages();
        PlaceFootprints();
        return;
    }
    // The editor's guides: the grid in green, the destinations in blue, the start in red.
    const vec2 p = GetPositionAbsolute();
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    // Runs up to and including the count, as four columns need five lines to close the outer edge.
    for (std::int32_t i = 0; i <= countX_; ++i) {
        const float x = p.x + static_cast<float>(i) * cellWidth_;
        renderer->AddDebugLine({x, p.y}, {x, p.y + GetHeight()}, green);
    }
    for (std::int32_t i = 0; i <= countY_; ++i) {
        const float y = p.y + static_cast<float>(i) * cellHeight_;
        renderer->AddDebugLine({p.x, y}, {p.x + GetWidth(), y}, green);
    }
    // Draws the two diagonals of the middle half of a cell: at a width of 40 they run from 10 to
    // 30.
    const auto cross = [&](std::int32_t x, std::int32_t y, const color& tint) {
        const float x0 = static_cast<float>(x) * cellWidth_ + 0.25f * cellWidth_;
        const float y0 = static_cast<float>(y) * cellHeight_ + 0.25f * cellHeight_;
        const float x1 = x0 + 0.5f * cellWidth_;
        const float y1 = y0 + 0.5f * cellHeight_;
        renderer->AddDebugLine({p.x + x0, p.y + y0}, {p.x + x1, p.y + y1}, tint);
        renderer->AddDebugLine({p.x + x0, p.y + y1}, {p.x + x1, p.y + y0}, tint);
    };
    // Gathered anew at each drawing, so that destinations added or removed in the editor show
    // without a reload.
    CollectDestinations();
    for (const std::weak_ptr<CMapMGDestination>& entry : destinations_)
        if (const std::shared_ptr<CMapMGDestination> destination = entry.lock())
            cross(destination->GetX(), destination->GetY(), color{0.0f, 0.0f, 1.0f, 1.0f});
    cross(MapField(startPosition_.x), MapField(startPosition_.y),
          color{1.0f, 0.0f, 0.0f, 1.0f});
}

void CMapMinigame::Solve() {
    if (IsActive() && !destinations_.empty())
        Finish();
}

// Takes the marker straight to the last destination, whether play got there or was cut short. If
// the minigame is inactive, or the last destination or the marker is missing, the base class is
// not told to finish either.
void CMapMinigame::Finish() {
    const std::shared_ptr<CMapMGDestination> last =
        destinations_.empty() ? nullptr : DestinationAt(destinations_.size() - 1);
    if (!IsActive() || !last || !Marker())
        return;
    const std::int32_t x = last->GetX();
    const std::int32_t y = last->GetY();
    // Worked out from the current size and not from the stored cell size: at a width of 200 with 5
    // columns, column 3 gives 140.
    playerPos_ = {(static_cast<float>(x) + 0.5f) * GetWidth() / static_cast<float>(countX_),
                  (static_cast<float>(y) + 0.5f) * GetHeight() / static_cast<float>(countY_)};
    PlaceMarker();
    // One past the last index, which tells UpdateMovement that no destination is left and keeps
    // the move tiles hidden.
    destNum_ = static_cast<std::int32_t>(destinations_.size());
    curPos_ = curDest_ = lastPos_ = FieldOf(x, y);
    stepsLeft_ = 0;
    // Comes last, so that whatever the base class sets off sees the final position and an empty
    // budget.
    CBaseMinigame::Finish();
}

// Returns an active game to its start and its first destination. It uses the destinations already
// collected and changes nothing if the first one or the marker is missing.
void CMapMinigame::Reset() {
    const std::shared_ptr<CMapMGDestination> first = DestinationAt(0);
    if (!IsActive() || !first || !Marker())
        return;
    const float w = GetWidth() / static_cast<float>(countX_);
    const float h = GetHeight() / static_cast<float>(countY_);
    const std::int32_t sx = MapField(startPosition_.x);
    const std::int32_t sy = MapField(startPosition_.y);
    playerPos_ = {(static_cast<float>(sx) + 0.5f) * w, (static_cast<float>(sy) + 0.5f) * h};
    PlaceMarker();
    destNum_ = 0;
    curPos_ = FieldOf(sx, sy);
    curDest_ = FieldOf(first->GetX(), first->GetY());
    lastPos_ = curPos_;
    stepsLeft_ = GridStepCount(curDest_, startPosition_);
    // With both lists empty the trail has no steps, so the next LayerImages hides the footprints.
    // The stored angles may stay, as new steps overwrite them from index 0.
    lastSteps_.clear();
    goodSteps_.clear();
}

} // namespace Velto
