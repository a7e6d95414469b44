/*
 * Keeps one coverage byte per grid vertex, raises the bytes near each drag segment and shows them
 * as vertex alphas of a mesh. OnCreated makes the graphics, OnLoaded sizes the grid, builds the
 * mask of counted vertices and then attaches the sub regions, and EnableInput or Start sets the
 * target running. BeginRub stores a start point; Rub stamps the segment from there, recomputes the
 * revealed share and calls Finish once it is high enough. The grid and the mask share one
 * row-by-row index, so they are resized together. Update lets the sub regions read the same bytes
 * while the target runs.
 */
#include "game/charcoal/charcoal_target.h"

#include "audio/sound/sound_tree.h"
#include "core/kyve_interface.h"
#include "game/charcoal/charcoal.h"
#include "game/charcoal/charcoal_sub_region.h"
#include "game/charcoal/charcoal_target_hint_hook.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/hitmap_image.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CCharcoalTarget, CGameObject, "CCharcoalTarget", 0);

namespace {

constexpr const char* kSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kSubRegions = "Sub Regions";

// The fields whose changes the target answers, kept at registration.
struct SWatchedFields {
    std::shared_ptr<CClassField> frontTexture;
    std::shared_ptr<CClassField> backTexture;
    std::shared_ptr<CClassField> gridWidth;
    std::shared_ptr<CClassField> gridHeight;
    std::shared_ptr<CClassField> requiredShare;
    // Not compared in OnNotification; OnLoaded passes it to CollectNamedGroup to find the sub
    // regions.
    std::shared_ptr<CClassField> subRegions;
};

// One set shared by all instances. RegisterMembers fills it, and the instances later compare field
// pointers against it, so registration has to come first.
SWatchedFields& WatchedFields() {
    static SWatchedFields fields;
    return fields;
}

// Instances the sound tree hands out are container contents; any other kind never plays.
bool IsSoundPlaying(const std::shared_ptr<ISoundInstance>& sound) {
    // The cast of a null pointer gives null, so a target that has not played its sound yet counts
    // as silent and the first effective Rub starts it.
    auto* content = dynamic_cast<CContainerContent*>(sound.get());
    return content != nullptr && content->IsPlaying();
}

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

// The distance from v to the segment p0-p1 (p0 != p1).
float SegmentDistance(const vec2& v, const vec2& p0, const vec2& p1) {
    const float dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    const float lengthSquared = dx * dx + dy * dy;
    // t is the position of v's projection along the segment: 0 at p0, 1 at p1. Outside that span
    // the nearest point is an end, so the distance to that end is returned. Equal ends would
    // divide by zero here.
    const float t = ((v.x - p0.x) * dx + (v.y - p0.y) * dy) / lengthSquared;
    if (t < 0.0f)
        return std::hypot(v.x - p0.x, v.y - p0.y);
    if (t > 1.0f)
        return std::hypot(v.x - p1.x, v.y - p1.y);
    const float length = std::sqrt(lengthSquared);
    // Inside the span the distance to the line is enough. (nx, ny) is the unit normal and c places
    // the line through p1. For p0 (0,0), p1 (10,0) and v (5,3), t is 0.5, the normal is (0,-1), c
    // is 0 and the result is 3.
    const float nx = dy / length;
    const float ny = -dx / length;
    const float c = -(nx * p1.x + ny * p1.y);
    return std::fabs(nx * v.x + ny * v.y + c);
}

// trunc(value) limited to lo..hi; NaN gives lo, and no infinite value reaches the int conversion.
std::int32_t TruncClamped(float value, std::int32_t lo, std::int32_t hi) {
    // Written as a negated comparison because a comparison with NaN is false, which sends NaN to
    // lo as well.
    if (!(value > static_cast<float>(lo)))
        return lo;
    if (value >= static_cast<float>(hi))
        return hi;
    return std::clamp(static_cast<std::int32_t>(value), lo, hi);
}

} // namespace

bool CCharcoalTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCharcoalTarget;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The new result is tested first and then joined with the old one, so one failed field
        // leaves ok false while the remaining fields are still registered.
        ok = added != nullptr && ok;
        return added;
    };
    SWatchedFields& watched = WatchedFields();
    watched.frontTexture = SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Front Texture Name", VELTO_FIELD_OFFSET(C, frontTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    watched.backTexture = SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Back Texture Name", VELTO_FIELD_OFFSET(C, backTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Hitmap Texture Name", VELTO_FIELD_OFFSET(C, hitmapTexture))),
                        kFieldFlagFileName),
        kImageFileFilter);
    add(CreateReferenceField<CCharcoal>("", "Charcoal Object", VELTO_FIELD_OFFSET(C, charcoal_)));
    // Despite the label this is a share from 0 to 1, so 0.75 asks for three quarters of the
    // maximum coverage. OnLoaded and OnNotification clamp it to that range.
    watched.requiredShare = add(CreateFloatField("", "Required Percentage", VELTO_FIELD_OFFSET(C, requiredShare_)));
    add(CreateFloatField("", "Brush Radius", VELTO_FIELD_OFFSET(C, brushRadius)));
    SetFieldStep(SetFieldPrecision(add(CreateFloatField("", "Brush Strength", VELTO_FIELD_OFFSET(C, brushStrength))), 2),
                 0.05f);
    watched.gridWidth = add(CreateIntField("", "Grid Width", VELTO_FIELD_OFFSET(C, gridWidth_)));
    watched.gridHeight = add(CreateIntField("", "Grid Height", VELTO_FIELD_OFFSET(C, gridHeight_)));
    add(CreateBoolField("", "Move Charcoal At Start", VELTO_FIELD_OFFSET(C, moveCharcoalAtStart)));
    watched.subRegions = SetFieldExtra(ApplyFieldFlags(add(CreateValuelessField("", kSubRegions)), kFieldFlagEditorKind1),
                                       FindClassListProvider("CCharcoalSubRegion"));
    SetFieldDescription(ApplyFieldFlags(add(CreateIntField("", "Over Cursor", VELTO_FIELD_OFFSET(C, overCursor))),
                                        kFieldFlag40),
                        "Only used if there is no charcoal object");
    ApplyFieldFlags(add(CreateVectorField<std::uint8_t>("", "GridData", VELTO_FIELD_OFFSET(C, grid_))),
                    kFieldFlagReported);
    ApplyFieldFlags(add(CreateFloatField("", "Perc", VELTO_FIELD_OFFSET(C, revealedShare_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "IsFinished", VELTO_FIELD_OFFSET(C, finished_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "IsRunning", VELTO_FIELD_OFFSET(C, running_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateReferenceField<CCharcoalTargetHintHook>("", "Hint Hook", VELTO_FIELD_OFFSET(C, hintHook_))),
                    kFieldFlagReported);
    SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Drag Sound", VELTO_FIELD_OFFSET(C, dragSound))), kFieldFlagFileName),
        kSoundFilter);
    ok = AddActionGroupField(classInfo, "Events", "OnFinished") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnStart") != nullptr && ok;
    return ok;
}

CCharcoalTarget::CCharcoalTarget() = default;

CCharcoalTarget::~CCharcoalTarget() = default;

std::shared_ptr<CCharcoal> CCharcoalTarget::GetCharcoal() const { return charcoal_.Lock(); }

void CCharcoalTarget::SetCharcoal(const std::shared_ptr<CCharcoal>& piece) { charcoal_ = piece; }

std::shared_ptr<CCharcoalTargetHintHook> CCharcoalTarget::GetHintHook() const { return hintHook_.Lock(); }

// Grid geometry.

void CCharcoalTarget::ClampGridSize() {
    gridWidth_ = std::max(gridWidth_, 0);
    gridHeight_ = std::max(gridHeight_, 0);
    // Both sides drop by one per step, so 300 x 300 (90601 vertices) ends at 255 x 255, which is
    // exactly 65536. A side already at 0 stays there while the other goes on shrinking. The
    // product is taken in 64 bits because two large sides would overflow 32.
    while (static_cast<std::int64_t>(gridWidth_ + 1) * (gridHeight_ + 1) > kMaxVertices) {
        if (gridWidth_ > 0)
            --gridWidth_;
        if (gridHeight_ > 0)
            --gridHeight_;
    }
}

std::size_t CCharcoalTarget::VertexCount() const {
    return static_cast<std::size_t>(gridWidth_ + 1) * static_cast<std::size_t>(gridHeight_ + 1);
}

void CCharcoalTarget::SizeGrid() {
    ClampGridSize();
    // Existing bytes keep their linear index, not their row and column, so after a change of width
    // they belong to other vertices.
    grid_.resize(VertexCount(), 0);
    // New mask entries start as counted; CountVertices has to run afterwards to apply the hit map
    // and renew the maximum.
    counted_.resize(VertexCount(), 1);
}

float CCharcoalTarget::CellWidth() const { return gridWidth_ != 0 ? GetWidth() / static_cast<float>(gridWidth_) : 0.0f; }

float CCharcoalTarget::CellHeight() const {
    return gridHeight_ != 0 ? GetHeight() / static_cast<float>(gridHeight_) : 0.0f;
}

void CCharcoalTarget::CountVertices() {
    // Steps in the 0 to 1 range, so the hit map is sampled independently of the target's size. A
    // side with 0 cells has a single row or column of vertices, all sampled at 0.
    const float du = gridWidth_ != 0 ? 1.0f / static_cast<float>(gridWidth_) : 0.0f;
    const float dv = gridHeight_ != 0 ? 1.0f / static_cast<float>(gridHeight_) : 0.0f;
    counted_.assign(VertexCount(), 1);
    std::int32_t counted = static_cast<std::int32_t>(counted_.size());
    if (hitMap_) {
        counted = 0;
        std::size_t index = 0;
        for (std::int32_t i = 0; i <= gridHeight_; ++i) {
            for (std::int32_t j = 0; j <= gridWidth_; ++j, ++index) {
                const bool inside =
                    hitMap_->TestHitmapAt(static_cast<float>(j) * du, static_cast<float>(i) * dv);
                counted_[index] = inside ? 1 : 0;
                counted += inside ? 1 : 0;
            }
        }
    }
    // This is the divisor of the revealed share. The default 32 x 18 grid has 33 x 19 = 627
    // vertices, so without a hit map the maximum is 159885. Even 65536 vertices give 16711680,
    // which fits 32 bits.
    maxCoverage_ = 255 * counted;
}

// Callers check mesh_ and open the matching build or update first. An update sends vertices only
// and relies on the indices of the last build, so the grid counts must not have changed since
// then.
void CCharcoalTarget::WriteVertices(bool building) {
    const float cw = CellWidth();
    const float ch = CellHeight();
    const float du = gridWidth_ != 0 ? 1.0f / static_cast<float>(gridWidth_) : 0.0f;
    const float dv = gridHeight_ != 0 ? 1.0f / static_cast<float>(gridHeight_) : 0.0f;
    std::size_t index = 0;
    for (std::int32_t i = 0; i <= gridHeight_; ++i) {
        for (std::int32_t j = 0; j <= gridWidth_; ++j, ++index) {
            const float byte = index < grid_.size() ? static_cast<float>(grid_[index]) : 0.0f;
            mesh_->AddVertex(static_cast<float>(j) * cw, static_cast<float>(i) * ch);
            mesh_->AddColor(color{1.0f, 1.0f, 1.0f, byte / 255.0f});
            mesh_->AddTexCoord(static_cast<float>(j) * du, static_cast<float>(i) * dv);
        }
    }
    if (!building)
        return;
    // A row holds one vertex more than it has cells. With 32 columns the stride is 33, so cell r =
    // 1, c = 2 has corners a = 35, b = 36, d = 68 and e = 69, split into triangles a-b-d and b-e-d
    // along the shared edge b-d. ClampGridSize keeps the largest index at 65535, the limit of the
    // 16-bit casts.
    const auto row = static_cast<std::uint16_t>(gridWidth_ + 1);
    for (std::int32_t r = 0; r < gridHeight_; ++r) {
        for (std::int32_t c = 0; c < gridWidth_; ++c) {
            const auto a = static_cast<std::uint16_t>(r * row + c);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto d = static_cast<std::uint16_t>((r + 1) * row + c);
            const auto e = static_cast<std::uint16_t>(d + 1);
            mesh_->AddIndex(a);
            mesh_->AddIndex(b);
            mesh_->AddIndex(d);
            mesh_->AddIndex(b);
            mesh_->AddIndex(e);
            mesh_->AddIndex(d);
        }
    }
}

void CCharcoalTarget::BuildMesh() {
    // The grid follows W and H whether or not a mesh exists, so every later access stays inside.
    SizeGrid();
    if (mesh_) {
        mesh_->BeginBuild(kGfxShapeTriangles);
        WriteVertices(true);
        mesh_->EndBuild();
        mesh_->SetImage(frontTexture);
        mesh_->SetVisible(true);
    }
    if (backImage_) {
        backImage_->SetImage(backTexture);
        backImage_->SetVisible(true);
        backImage_->SetSize(GetWidth(), GetHeight());
    }
}

void CCharcoalTarget::RefreshMesh() {
    if (!mesh_)
        return;
    mesh_->BeginUpdate();
    WriteVertices(false);
    mesh_->EndUpdate();
}

void CCharcoalTarget::ClearCoverage() {
    SizeGrid();
    std::fill(grid_.begin(), grid_.end(), std::uint8_t{0});
    RefreshMesh();
}

// Rubbing.

vec2 CCharcoalTarget::ToGrid(const vec2& worldPoint) const { return WorldToLocal(worldPoint, false); }

// Must precede the first Rub of a drag, or that Rub would stamp a line from wherever the previous
// drag ended. The stored point is in the target's local units, like the vertex positions, not in
// cell numbers.
void CCharcoalTarget::BeginRub(const vec2& point) { lastRubPoint_ = ToGrid(point); }

void CCharcoalTarget::Rub(const vec2& point) {
    if (!running_ || finished_)
        return;
    const vec2 q = ToGrid(point);
    // An unmoved point adds nothing, and leaving here also guarantees the two distinct ends that
    // SegmentDistance needs.
    if (q.x == lastRubPoint_.x && q.y == lastRubPoint_.y)
        return;
    if (!dragSound.empty() && !IsSoundPlaying(dragSoundInstance_))
        dragSoundInstance_ = PlaySound(dragSound);
    const vec2 p0 = lastRubPoint_;
    const float cw = CellWidth();
    const float ch = CellHeight();
    const float radius = brushRadius;
    const float amount = brushStrength * 255.0f;
    std::uint32_t total = 0;
    std::size_t index = 0;
    // Walking only as far as the shorter vector keeps both lookups inside their bounds.
    const std::size_t size = std::min(grid_.size(), counted_.size());
    for (std::int32_t i = 0; i <= gridHeight_ && index < size; ++i) {
        for (std::int32_t j = 0; j <= gridWidth_ && index < size; ++j, ++index) {
            std::uint8_t& byte = grid_[index];
            // A radius of 0 or less stamps nothing.
            if (radius > 0.0f) {
                const float d = std::clamp(SegmentDistance({static_cast<float>(j) * cw, static_cast<float>(i) * ch}, p0, q),
                                           0.0f, radius);
                // The stamp falls off linearly from 1 on the path to 0 at the radius. With radius
                // 32 and strength 0.25 the amount is 63.75, so a vertex on the path gains 63 and
                // one 16 units away gains 31. Stamps add up over calls: a vertex on the path goes
                // 63, 126, 189, 252 and is then held at 255.
                const float f = (radius - d) / radius;
                if (f > 0.0f) {
                    const float stamped = static_cast<float>(byte) + std::trunc(f * amount);
                    byte = static_cast<std::uint8_t>(TruncClamped(stamped, 0, 255));
                }
            }
            // The total is taken after the stamp in the same pass, so the share includes this
            // stroke. Vertices outside the hit map still gain alpha but do not add to it.
            if (counted_[index] != 0)
                total += byte;
        }
    }
    RefreshMesh();
    // A target whose hit map accepts no vertex has nothing to reveal: its share stays 0.
    if (!grid_.empty())
        revealedShare_ = maxCoverage_ > 0 ? static_cast<float>(total) / static_cast<float>(maxCoverage_) : 0.0f;
    // The next segment starts where this one ended, which keeps the stroke continuous. It is
    // stored before Finish because Finish runs event actions.
    lastRubPoint_ = q;
    if (requiredShare_ <= revealedShare_)
        Finish();
}

bool CCharcoalTarget::RevealAll() {
    if (!running_)
        return false;
    std::fill(grid_.begin(), grid_.end(), std::uint8_t{255});
    RefreshMesh();
    // Finish acts only on a running target, which the test at the top has already ensured.
    Finish();
    return true;
}

bool CCharcoalTarget::ShowHint() {
    IHintService* hints = GetHintService();
    if (hints == nullptr)
        return false;
    std::vector<vec2> points;
    if (const std::shared_ptr<CCharcoal> piece = GetCharcoal())
        points.push_back(piece->GetPositionAbsolute());
    // The least covered counted vertex; the first of equals in row-then-column order.
    const float cw = CellWidth();
    const float ch = CellHeight();
    // The grid size stands for "none found yet", since it is not a valid index.
    std::size_t best = grid_.size();
    std::size_t index = 0;
    vec2 bestPosition{};
    for (std::int32_t i = 0; i <= gridHeight_ && index < grid_.size(); ++i) {
        for (std::int32_t j = 0; j <= gridWidth_ && index < grid_.size(); ++j, ++index) {
            if (!IsVertexCounted(index))
                continue;
            if (best == grid_.size() || grid_[index] < grid_[best]) {
                best = index;
                bestPosition = {static_cast<float>(j) * cw, static_cast<float>(i) * ch};
            }
        }
    }
    const vec2 origin = GetPositionAbsolute();
    // The hint path starts at the charcoal piece, if there is one, and ends at the chosen vertex.
    // With no counted vertex it ends at the target's own position.
    points.push_back(best < grid_.size() ? vec2{origin.x + bestPosition.x, origin.y + bestPosition.y} : origin);
    hints->ShowHintAtPoints(points, vec2{});
    return true;
}

void CCharcoalTarget::Start() {
    if (finished_ || running_)
        return;
    if (const std::shared_ptr<CCharcoal> piece = GetCharcoal()) {
        // The piece is made usable before OnStart runs, so the actions find it active. It jumps to
        // the pointer only if the engine core and its input are available.
        piece->SetNoInput(false);
        piece->SetActive(true);
        if (moveCharcoalAtStart) {
            IKyve* core = GetEngineCore();
            if (const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr)
                piece->SetPositionAbsolute(input->GetPointerPosition());
        }
    }
    running_ = true;
    RunEventActions("OnStart");
}

void CCharcoalTarget::Finish() {
    if (finished_ || !running_)
        return;
    // Both flags change before the actions run, so a nested Finish returns at once and Start
    // refuses a finished target.
    finished_ = true;
    running_ = false;
    SetNoInput(true);
    if (const std::shared_ptr<CCharcoal> piece = GetCharcoal()) {
        piece->SetNoInput(true);
        piece->SetActive(false);
    }
    RunEventActions("OnFinished");
}

// Range sums.

void CCharcoalTarget::ClampRange(std::int32_t& x, std::int32_t& y, std::int32_t& w, std::int32_t& h) const {
    // x stops at the last cell, and w is then limited using the clamped x, so x + w never passes
    // the last vertex column. With 32 columns, x = 40 and w = 10 become x = 31 and w = 1. A grid
    // with 0 columns gives 0 and 0.
    x = std::clamp(x, 0, std::max(gridWidth_ - 1, 0));
    y = std::clamp(y, 0, std::max(gridHeight_ - 1, 0));
    w = std::clamp(w, 0, std::max(gridWidth_ - x, 0));
    h = std::clamp(h, 0, std::max(gridHeight_ - y, 0));
}

void CCharcoalTarget::MapRegionToGrid(const std::shared_ptr<CHierarchyObject2D>& region, std::int32_t& outX,
                                      std::int32_t& outY, std::int32_t& outW, std::int32_t& outH) const {
    // Zeroed first, so a null region leaves a defined range: the single vertex at 0, 0.
    outX = outY = outW = outH = 0;
    if (!region)
        return;
    const std::array<vec2, 4> corners = region->GetWorldCorners();
    const vec2 p0 = ToGrid(corners[0]);
    const vec2 p1 = ToGrid(corners[3]);
    // A target of no width or height maps every region to cell 0.
    const float sx = gridWidth_ != 0 && GetWidth() != 0.0f ? 1.0f / GetWidth() : 0.0f;
    const float sy = gridHeight_ != 0 && GetHeight() != 0.0f ? 1.0f / GetHeight() : 0.0f;
    const float ua = p0.x * sx;
    const float va = p0.y * sy;
    const float ub = p1.x * sx;
    const float vb = p1.y * sy;
    const auto columns = static_cast<float>(gridWidth_);
    const auto rows = static_cast<float>(gridHeight_);
    // Position and size are truncated separately. On a target 640 wide with 32 columns, a region
    // from 110 to 200 gives 5.5 and 4.5, so outX is 5 and outW is 4, covering vertex columns 5 to
    // 9.
    outX = TruncClamped(columns * ua, 0, std::max(gridWidth_ - 1, 0));
    outY = TruncClamped(rows * va, 0, std::max(gridHeight_ - 1, 0));
    outW = TruncClamped(columns * (ub - ua), 0, std::max(gridWidth_ - outX, 0));
    outH = TruncClamped(rows * (vb - va), 0, std::max(gridHeight_ - outY, 0));
}

std::int32_t CCharcoalTarget::GetMaxCoverage(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
    ClampRange(x, y, w, h);
    std::int32_t sum = 0;
    // Both ends are included because the range is in cells and the sum is over vertices: w = 4 and
    // h = 2 cover 5 x 3 = 15 vertices, at most 3825. A w and h of 0 still cover one vertex.
    for (std::int32_t i = y; i <= y + h; ++i)
        for (std::int32_t j = x; j <= x + w; ++j)
            sum += IsVertexCounted(static_cast<std::size_t>(i) * (gridWidth_ + 1) + j) ? 255 : 0;
    return sum;
}

std::int32_t CCharcoalTarget::GetCoverage(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const {
    ClampRange(x, y, w, h);
    std::int32_t sum = 0;
    for (std::int32_t i = y; i <= y + h; ++i) {
        for (std::int32_t j = x; j <= x + w; ++j) {
            const std::size_t index = static_cast<std::size_t>(i) * (gridWidth_ + 1) + j;
            // Uses the same mask as GetMaxCoverage, so with an unchanged mask the coverage of a
            // range cannot exceed its maximum.
            if (index < grid_.size() && IsVertexCounted(index))
                sum += grid_[index];
        }
    }
    return sum;
}

// Life cycle.

void CCharcoalTarget::EnableInput() {
    if (running_ || finished_)
        return;
    SetNoInput(false);
    Start();
}

void CCharcoalTarget::Update(float seconds) {
    CGameObject::Update(seconds);
    if (!running_)
        return;
    const auto self = std::static_pointer_cast<CCharcoalTarget>(GetSelf());
    for (const std::shared_ptr<CCharcoalSubRegion>& region : subRegions_)
        region->Update(self);
}

void CCharcoalTarget::OnEnter() { CLogicObject::OnEnter(); }

void CCharcoalTarget::Destroy() {
    CGameObject::Destroy();
    // Drops the shared references taken in OnLoaded, so a destroyed target does not keep its sub
    // regions alive.
    subRegions_.clear();
}

void CCharcoalTarget::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // In this order, so the mesh draws over the back image.
    backImage_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    mesh_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    // While loading, the build is left to OnLoaded. Either cast may give null, so the code that
    // draws tests both pointers.
    if (!createdWhileLoading)
        BuildMesh();
}

void CCharcoalTarget::OnLoaded() {
    CGameObject::OnLoaded();
    BuildMesh();
    SetNoInput(false);
    requiredShare_ = Clamp01(requiredShare_);
    CHierarchy* hierarchy = GetOwningHierarchy();
    const bool editor = hierarchy != nullptr && hierarchy->IsEditorMode();
    hitMap_.reset();
    if (!editor && !hitmapTexture.empty())
        hitMap_ = GetHitmapCache().Get(hitmapTexture);
    // Needs the final grid size from BuildMesh and the hit map, and has to come before the Attach
    // calls below, whose maximum sums read the mask.
    CountVertices();
    const auto self = std::static_pointer_cast<CCharcoalTarget>(GetSelf());
    // An existing hook is kept, so loading again does not add a second one.
    if (!hintHook_.Lock() && hierarchy != nullptr) {
        const auto hook = DynamicCast<CCharcoalTargetHintHook>(hierarchy->NewObjectOfClass(
            CCharcoalTargetHintHook::kChildName, CCharcoalTargetHintHook::StaticClassInfo(), self));
        if (hook) {
            hook->SetTarget(self);
            hintHook_ = hook;
        }
    }
    if (editor)
        return;
    if (const std::shared_ptr<CCharcoal> piece = GetCharcoal())
        piece->SetMinigame(self);
    // Emptied first so that a repeated load does not list a region twice. The editor has returned
    // by now, so no regions are attached there.
    subRegions_.clear();
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(self, WatchedFields().subRegions);
    for (const auto& member : group->GetObjects()) {
        if (auto region = DynamicCast<CCharcoalSubRegion>(member)) {
            region->Attach(self);
            subRegions_.push_back(std::move(region));
        }
    }
}

void CCharcoalTarget::OnNotification(const std::shared_ptr<CClassField>& field) {
    CGameObject::OnNotification(field);
    if (!field)
        return;
    const SWatchedFields& watched = WatchedFields();
    // The counts change the number of vertices and indices, so a full build is needed, followed by
    // a new mask. A change of size below only moves vertices, and a refresh is enough.
    if (field == watched.gridWidth || field == watched.gridHeight) {
        // The grid and the mesh take the new counts at once.
        BuildMesh();
        CountVertices();
    } else if (field->GetName() == "Width" || field->GetName() == "Height") {
        RefreshMesh();
        if (backImage_)
            backImage_->SetSize(GetWidth(), GetHeight());
    } else if (field == watched.frontTexture) {
        if (mesh_)
            mesh_->SetImage(frontTexture);
    } else if (field == watched.backTexture) {
        if (backImage_)
            backImage_->SetImage(backTexture);
    } else if (field == watched.requiredShare) {
        // Clamped here too, so an edit at run time obeys the same range as a loaded value.
        requiredShare_ = Clamp01(requiredShare_);
    }
}

// Input.

void CCharcoalTarget::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    // The target asks for drags itself only when no charcoal piece resolves.
    if (running_ && !finished_ && !GetCharcoal())
        kinds.insert(kGestureDrag);
}

void CCharcoalTarget::DragStart(SDragGestureEventInfo& info) {
    info.renderGroup = -1;
    BeginRub(info.position);
}

void CCharcoalTarget::DragUpdate(SDragGestureEventInfo& info) { Rub(info.position); }

// Rub stamps the grid and checks for completion on each move, so the end of a drag has nothing
// left to settle.
void CCharcoalTarget::DragEnd(SDragGestureEventInfo&) {}

void CCharcoalTarget::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CWidget::MouseEnter(previous, position);
    // overCursor applies only without a charcoal piece, and 0 means the cursor is left alone.
    if (GetCharcoal() || overCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursorType(kCursorLayer, overCursor);
}

void CCharcoalTarget::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CWidget::MouseLeave(next);
    // The same test as in MouseEnter, so a target that would not set the cursor layer does not
    // touch it on leaving either.
    if (GetCharcoal() || overCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

} // namespace Velto
