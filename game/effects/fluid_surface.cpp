/*
 * Animates a sheet of water as a grid of vertices: wave heights give normals, normals give
 * reflections, and these become sphere map coordinates. Update advances the time, refreshes the
 * matrices and calls Evaluate, which collects the waves, fills field_ with points and heights,
 * derives cellVertices_ from it, sends those to the mesh and has PlaceProbes move widgets with the
 * water. BuildMesh must have made the mesh first; it runs on creation, after a load and when the
 * segment counts change. Generators and probes hold settings that are read anew at each
 * evaluation.
 */
#include "game/effects/fluid_surface.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "core/platform_helpers.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/group_snapshot.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CFluidWaveGenerator, CHierarchyObject, "CFluidWaveGenerator", 0);
VELTO_RTTI_CLASS(CFluidSurfaceProbe, CHierarchyObject, "CFluidSurfaceProbe", 0);
VELTO_RTTI_CLASS(CFluidSurface, CWidget, "CFluidSurface", 0);

namespace {

constexpr float kFluidPi = std::numbers::pi_v<float>;
constexpr float kFluidTwoPi = 2.0f * kFluidPi;
constexpr float kFluidDegree = kFluidPi / 180.0f;
// The editor's command entry: a button, no value.
constexpr std::uint32_t kFluidEditorCommand = 0x80000;
// Both names serve twice, as the group fields registered below and as the keys by which
// CollectWaves and PlaceProbes find the members, so the two uses must not drift apart.
constexpr const char* kGeneratorsGroup = "Generators";
constexpr const char* kProbesGroup = "Probes";

// Names come from projects and saved games: nothing outside the game's own files.
std::string SafeFluidTexture(const std::string& name) { return IsSafeRelativePath(name) ? name : std::string(); }

std::shared_ptr<CClassField> Vec2(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* group,
                                  const char* name, std::uint16_t offset) {
    return SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateVec2Field(group, name, offset)), 4), 0.1f);
}

std::shared_ptr<CClassField> FluidTextureField(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* name,
                                               std::uint16_t offset) {
    return SetFieldSecondText(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)), kFieldFlagFileName),
        kImageFileFilter);
}

// Row vector times matrix, w kept. The per-point helpers are forced inline: the evaluation's
// loops call them for every point, and out of line each call spilled the matrix's terms.
struct SFluidVec4 {
    float x, y, z, w;
};
// Treats x, y, z as a point with w = 1, so elements 12 to 15 add the translation.
[[gnu::always_inline]] inline SFluidVec4 Transform4(float x, float y, float z, const Matrix4& m) {
    return {x * m.m[0] + y * m.m[4] + z * m.m[8] + m.m[12], x * m.m[1] + y * m.m[5] + z * m.m[9] + m.m[13],
            x * m.m[2] + y * m.m[6] + z * m.m[10] + m.m[14], x * m.m[3] + y * m.m[7] + z * m.m[11] + m.m[15]};
}

[[gnu::always_inline]] inline vec3 TimesMatrix3(const vec3& v, const Matrix3& m) {
    return {v.x * m.m[0] + v.y * m.m[3] + v.z * m.m[6], v.x * m.m[1] + v.y * m.m[4] + v.z * m.m[7],
            v.x * m.m[2] + v.y * m.m[5] + v.z * m.m[8]};
}

// The well-known bit estimate of 1 / sqrt(value) with one Newton step, good to about 0.2 percent
// for ordinary positive values. For 0 it gives a huge but finite number, which Evaluate's sphere
// mapping relies on: an infinity times 0 would be not a number.
[[gnu::always_inline]] inline float FastInverseSqrt(float value) {
    const float e = std::bit_cast<float>(0x5F3759DFu - (std::bit_cast<std::uint32_t>(value) >> 1));
    return e * (1.5f - 0.5f * value * e * e);
}

// A fraction of the grid as an index within 0..count; not-a-number goes to 0.
std::int32_t FluidIndex(float fraction, std::int32_t count) {
    // Both ends are cut off before the cast, because converting an out-of-range float to an
    // integer is undefined. With count 10, 0.55 gives 5 and 1.0 gives 10, still a valid row or
    // column since field_ has count + 1 of each.
    const float scaled = fraction * static_cast<float>(count);
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= static_cast<float>(count))
        return count;
    return static_cast<std::int32_t>(scaled);
}

} // namespace

// Turns a generator's settings into the terms WaveHeight sums. The frequency acts as a wavelength,
// k being 2 pi / frequency, and the rings spread at omega / k = phaseSpeed * 0.1. Amplitude 0.3,
// frequency 0.8 and phase speed 4.5 give 0.0003, k 7.85 and omega 3.53. A frequency that is zero,
// negative or not finite returns before enabled is set, and WaveHeight skips waves that are not
// enabled.
SFluidWave MakeFluidWave(const CFluidWaveGenerator& generator) {
    SFluidWave wave;
    wave.originX = generator.origin.x;
    wave.originY = generator.origin.y;
    // A wavelength of 0 would make every height not a number.
    if (!(generator.frequency > 0.0f) || !std::isfinite(generator.frequency))
        return wave;
    wave.amplitude = generator.amplitude * 0.001f;
    wave.k = kFluidTwoPi / generator.frequency;
    wave.omega = generator.phaseSpeed * 0.1f * wave.k;
    wave.enabled = true;
    return wave;
}

// Built for row vectors: m[11] copies the depth into w, so the later division by w shrinks distant
// points. After it, nearPlane maps to depth 0 and farPlane to 1. The angle is in radians; a right
// angle gives f = 1. The planes must differ and aspect must not be 0.
Matrix4 MatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane) {
    const float f = 1.0f / std::tan(0.5f * fieldOfView);
    const float q = farPlane / (farPlane - nearPlane);
    Matrix4 out;
    out.m[0] = f / aspect;
    out.m[5] = f;
    out.m[10] = q;
    out.m[11] = 1.0f;
    out.m[14] = -q * nearPlane;
    out.m[15] = 0.0f;
    return out;
}

// ---- CFluidWaveGenerator ----

bool CFluidWaveGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFluidWaveGenerator;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFloatField("", "Wave Amplitude", VELTO_FIELD_OFFSET(C, amplitude))) != nullptr;
    // ok stands last so that AddField still runs after an earlier field has failed; with ok first,
    // the remaining fields would go unregistered.
    ok = classInfo->AddField(CreateFloatField("", "Wave Frequency", VELTO_FIELD_OFFSET(C, frequency))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", "Wave Phase Speed", VELTO_FIELD_OFFSET(C, phaseSpeed))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateVec2Field("", "Wave Origin", VELTO_FIELD_OFFSET(C, origin))) != nullptr && ok;
    return ok;
}

CFluidWaveGenerator::CFluidWaveGenerator() = default;
CFluidWaveGenerator::~CFluidWaveGenerator() = default;

// ---- CFluidSurfaceProbe ----

bool CFluidSurfaceProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFluidSurfaceProbe;
    CClassTypeInfo::BeginGroup("");
    // Both positions are fractions of the grid from 0 to 1. FluidIndex turns them into a column
    // and a row and cuts off values outside that range.
    bool ok = SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField("", "Fluid X Pos",
                                                                                  VELTO_FIELD_OFFSET(C, x))),
                                             4),
                           0.01f) != nullptr;
    ok = SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField("", "Fluid Y Pos",
                                                                             VELTO_FIELD_OFFSET(C, y))),
                                        4),
                      0.01f) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CWidget>("", "Probe Target", VELTO_FIELD_OFFSET(C, target))) !=
             nullptr &&
         ok;
    return ok;
}

CFluidSurfaceProbe::CFluidSurfaceProbe() = default;
CFluidSurfaceProbe::~CFluidSurfaceProbe() = default;

// ---- CFluidSurface ----

bool CFluidSurface::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFluidSurface;
    bool ok = true;
    // Notes a failed field and goes on, so one failure makes the result false while the remaining
    // fields are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        ok = field != nullptr && ok;
        return field;
    };
    CClassTypeInfo::BeginGroup("");
    add(classInfo->AddField(CreateIntField("", "Mesh Segments X", VELTO_FIELD_OFFSET(C, segmentsX_))));
    add(classInfo->AddField(CreateIntField("", "Mesh Segments Y", VELTO_FIELD_OFFSET(C, segmentsY_))));
    add(FluidTextureField(classInfo, "Water Sphere Map", VELTO_FIELD_OFFSET(C, sphereMap_)));
    add(FluidTextureField(classInfo, "Water Detail Texture", VELTO_FIELD_OFFSET(C, detailTexture_)));
    add(ApplyFieldFlags(classInfo->AddField(CreateUIntField("", "Alpha Mode", VELTO_FIELD_OFFSET(C, alphaMode_))),
                        kFieldFlag40));
    add(Vec2(classInfo, "Surface", "Top Left", VELTO_FIELD_OFFSET(C, topLeft_)));
    add(Vec2(classInfo, "Surface", "Top Right", VELTO_FIELD_OFFSET(C, topRight_)));
    add(Vec2(classInfo, "Surface", "Bottom Left", VELTO_FIELD_OFFSET(C, bottomLeft_)));
    add(Vec2(classInfo, "Surface", "Bottom Right", VELTO_FIELD_OFFSET(C, bottomRight_)));
    add(Vec2(classInfo, "Sphere Map Rect", "Top Left", VELTO_FIELD_OFFSET(C, sphereTopLeft_)));
    add(Vec2(classInfo, "Sphere Map Rect", "Bottom Right", VELTO_FIELD_OFFSET(C, sphereBottomRight_)));
    add(ApplyFieldFlags(SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField(
                                                           "", "Reflection Angle Adjust",
                                                           VELTO_FIELD_OFFSET(C, reflectionAngleAdjust_))),
                                                       2),
                                     0.1f),
                        kFieldFlagAngle));
    add(classInfo->AddField(CreateFloatField("", "Vertical Stretch", VELTO_FIELD_OFFSET(C, verticalStretch_))));
    add(SetFieldPrecision(
        classInfo->AddField(CreateVec3Field("", "Camera Position", VELTO_FIELD_OFFSET(C, camera_.position))), 3));
    add(SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateVec3Field("", "Camera Rotation",
                                                                           VELTO_FIELD_OFFSET(C, camera_.rotation))),
                                       3),
                     0.01f));
    add(classInfo->AddField(
        CreateFloatField("", "Wave Speed Multiplier", VELTO_FIELD_OFFSET(C, waveSpeedMultiplier_))));
    add(classInfo->AddField(CreateFloatField("", "Wave Multiplier", VELTO_FIELD_OFFSET(C, waveMultiplier_))));
    add(classInfo->AddField(CreateBoolField("", "3D Waves", VELTO_FIELD_OFFSET(C, waves3D_))));
    add(classInfo->AddField(CreateFloatField("", "3D Waves Multiplier", VELTO_FIELD_OFFSET(C, waves3DMultiplier_))));
    add(classInfo->AddField(
        CreateBoolField("", "Screen SpaceDeatil Mapping", VELTO_FIELD_OFFSET(C, screenSpaceDetail_))));
    add(ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Detail Texture Color Op", VELTO_FIELD_OFFSET(C, detailColorOp_))),
        kFieldFlag40));
    add(ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Detail Texture Alpha Op", VELTO_FIELD_OFFSET(C, detailAlphaOp_))),
        kFieldFlag40));
    add(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Detail Texture Helper", VELTO_FIELD_OFFSET(C, detailHelper_))));
    // Holds no value: a notification under this name makes OnNotification flip showGrid_.
    add(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", "Toggle Grid")), kFluidEditorCommand));
    // The bit-field flag would store a flags word in place of this plain bool.
    add(ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Show Grid", VELTO_FIELD_OFFSET(C, showGrid_))),
                        kFieldFlagReported));
    add(SetFieldExtra(SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kGeneratorsGroup)),
                                                          kFieldFlagEditorKind1),
                                          ""),
                      FindClassListProvider("CFluidWaveGenerator")));
    add(SetFieldExtra(SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kProbesGroup)),
                                                          kFieldFlagEditorKind1),
                                          ""),
                      FindClassListProvider("CFluidSurfaceProbe")));
    // Tells OnLoaded whether the corners are stored or, at 0, must be worked out from the three
    // legacy fields below.
    add(ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Object Version", VELTO_FIELD_OFFSET(C, objectVersion_))),
        kFieldFlagReported));
    constexpr std::uint32_t kLegacy = kFieldFlagNotSavedNotWrittenToXml | kFieldFlagReported;
    add(ApplyFieldFlags(classInfo->AddField(CreateFloatField("", "Horizontal Multipler",
                                                             VELTO_FIELD_OFFSET(C, horizontalMultiplier_))),
                        kLegacy));
    add(ApplyFieldFlags(
        classInfo->AddField(CreateFloatField("", "Fluid Surface Width", VELTO_FIELD_OFFSET(C, legacyWidth_))),
        kLegacy));
    add(ApplyFieldFlags(
        classInfo->AddField(CreateFloatField("", "Fluid Surface Height", VELTO_FIELD_OFFSET(C, legacyHeight_))),
        kLegacy));
    return ok;
}

// The registered fields write position and rotation directly, so the matrices are stale until this
// runs; UpdateTransforms calls it before using them.
void CFluidSurface::SFluidCamera::Update() {
    const SFluidCameraMatrices matrices = ComputeFluidCameraMatrices(position, rotation);
    camera = matrices.camera;
    rotationMatrix = matrices.rotation;
}

CFluidSurface::CFluidSurface() {
    ResetProjection();
    field_.reserve(kKeptPoints);
    cellVertices_.reserve(kKeptPoints);
    waves_.reserve(16);
    // The waves of a surface without generators.
    const auto builtIn = [&](float a, float wavelength, float speed, float ox, float oy) {
        // The same formula as in MakeFluidWave, except that the amplitude is given already scaled,
        // without the factor 0.001.
        const float k = kFluidTwoPi / wavelength;
        builtInWaves_.push_back({a, k, k * speed * 0.1f, ox, oy, true});
    };
    builtIn(0.0003f, 0.8f, 4.5f, 2.0f, 1.2f);
    builtIn(0.0002f, 0.7f, 3.5f, -2.0f, 2.0f);
    builtIn(0.0003f, 0.6f, 3.0f, 0.0f, -3.0f);
}

CFluidSurface::~CFluidSurface() = default;

// Gives the clamped counts and leaves the stored fields alone; 0 for both means no mesh. BuildMesh
// and Evaluate both ask here, because they must agree on the number of vertices.
void CFluidSurface::GetMeshSize(std::int32_t& nx, std::int32_t& ny) const {
    nx = segmentsX_;
    ny = segmentsY_;
    ClampFluidMeshSize(nx, ny);
    // One row or one column has no quad, and would divide by nx - 1 or ny - 1.
    if (nx < 2 || ny < 2)
        nx = ny = 0;
}

void CFluidSurface::OnCreated(bool createdWhileLoading) {
    if (!createdWhileLoading)
        objectVersion_ = 1;
    CWidget::OnCreated(createdWhileLoading);
    // During a load the mesh waits for OnLoaded, which may still replace the corners and the
    // angle.
    if (!createdWhileLoading)
        BuildMesh();
}

void CFluidSurface::OnLoaded() {
    CWidget::OnLoaded();
    // Version 0 describes the surface by width, height and a widening of its bottom edge. Width 4,
    // height 2 and multiplier 0.5 put the top corners at x -2 and 2, y -1, and the bottom corners
    // at x -3 and 3, y 1. Storing version 1 afterwards keeps the conversion from running twice.
    if (objectVersion_ == 0) {
        const float w = legacyWidth_;
        const float h = legacyHeight_;
        const float m = horizontalMultiplier_;
        topLeft_ = {-w / 2.0f, -h / 2.0f};
        topRight_ = {w / 2.0f, -h / 2.0f};
        bottomLeft_ = {-w / 2.0f * (1.0f + m), h / 2.0f};
        bottomRight_ = {w / 2.0f * (1.0f + m), h / 2.0f};
        // The tolerance of 0.01 radians is about 0.6 degrees, so an angle near 8 degrees becomes 4
        // and one of 7 stays.
        if (std::fabs(reflectionAngleAdjust_ - 8.0f * kFluidDegree) <= 0.01f)
            reflectionAngleAdjust_ = 4.0f * kFluidDegree;
        objectVersion_ = 1;
    }
    ResetProjection();
    BuildMesh();
    if (mesh_.surface)
        ApplyTextures();
}

void CFluidSurface::Destroy() {
    CWidget::Destroy();
    // Without a surface, later updates still advance the time but no longer evaluate the waves.
    mesh_ = SFluidMesh{};
}

void CFluidSurface::BuildMesh() {
    SFluidMeshSettings settings;
    GetMeshSize(settings.segmentsX, settings.segmentsY);
    settings.alphaMode = static_cast<std::int32_t>(alphaMode_);
    settings.sphereMap = SafeFluidTexture(sphereMap_);
    settings.detailTexture = SafeFluidTexture(detailTexture_);
    settings.detailAlphaOp = detailAlphaOp_;
    settings.detailColorOp = detailColorOp_;
    settings.tint = GetColor();
    RebuildFluidMesh(*this, settings, mesh_);
    // The rebuild may have replaced the surface and the grid, so matrix and visibility are handed
    // over again.
    UpdateTransforms();
    UpdateGfxVisibility();
}

// Changes images and texture operations on the existing mesh without a rebuild. A detail name that
// SafeFluidTexture empties also switches the second texture off.
void CFluidSurface::ApplyTextures() {
    if (!mesh_.surface)
        return;
    IGfxCustom2D& surface = *mesh_.surface;
    const std::string detail = SafeFluidTexture(detailTexture_);
    surface.SetImage(SafeFluidTexture(sphereMap_));
    surface.SetSecondImage(detail);
    surface.SetSecondTextureEnabled(!detail.empty());
    surface.SetSecondAlphaOp(detailAlphaOp_);
    surface.SetSecondColorOp(detailColorOp_);
}

void CFluidSurface::UpdateTransforms() {
    camera_.Update();
    view_ = Matrix4::Multiply(Matrix4::MakeRotationX(kFluidPi / 2.0f), camera_.camera);
    const float w = GetWidth();
    const float h = GetHeight();
    // The left factor acts first. After the division by w, 0 lands in the middle of the widget and
    // 0.5 on its edge: at width 200, 0.5 * 200 + 100 = 200. The negative height flips y, and the
    // scale of 0 flattens the depth.
    full_ = Matrix4::Multiply(Matrix4::Multiply(Matrix4::Multiply(view_, projection_), Matrix4::MakeScale(w, -h, 0.0f)),
                              Matrix4::MakeTranslation({w / 2.0f, h / 2.0f, 0.0f}));
    const Matrix4 normal =
        Matrix4::Multiply(view_, Matrix4::MakeRotationX(reflectionAngleAdjust_ + kFluidPi / 2.0f));
    // Normals have a direction but no place, so the rotation part is kept and the translation left
    // out.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            normalRotation_(r, c) = normal(r, c);
    if (mesh_.surface)
        mesh_.surface->SetMatrix(full_);
    if (mesh_.grid)
        mesh_.grid->SetMatrix(full_);
}

void CFluidSurface::Update(float seconds) {
    CWidget::Update(seconds);
    // A step of 0 counts as 0.04 seconds, so the water moves even when no time is reported.
    if (seconds == 0.0f)
        seconds = 0.04f;
    time_ += seconds;
    UpdateTransforms();
    if (mesh_.surface)
        Evaluate(waveSpeedMultiplier_ * time_);
}

// Refills waves_ at each evaluation, so an edited, added or removed generator shows at the next
// step. The built-in waves stand in for an empty list alone: if generators exist but are all
// disabled, the water lies flat.
void CFluidSurface::CollectWaves() {
    waves_.clear();
    const CGroupSnapshot group(*this, kGeneratorsGroup, CFluidWaveGenerator::StaticClassInfo().get());
    for (const auto& member : group.GetMembers()) {
        if (const auto* generator = dynamic_cast<const CFluidWaveGenerator*>(member))
            waves_.push_back(MakeFluidWave(*generator));
    }
    if (waves_.empty())
        waves_.assign(builtInWaves_.begin(), builtInWaves_.end());
}

namespace {

// The sum of the enabled waves at a plane point; in this file, so that the evaluation's loop
// over the grid makes no call for it.
[[gnu::always_inline]] inline float WaveHeight(const std::vector<SFluidWave>& waves, float multiplier, float x,
                                               float y, float waveTime) {
    float sum = 0.0f;
    for (const SFluidWave& wave : waves) {
        if (!wave.enabled)
            continue;
        // The distance from the origin makes the waves circular, and a positive omega moves them
        // outwards. With wavelength 0.8, points 0.8 apart along a ray have the same height.
        const float dx = x - wave.originX;
        const float dy = y - wave.originY;
        sum += wave.amplitude * std::sin(wave.omega * waveTime - wave.k * std::sqrt(dx * dx + dy * dy));
    }
    return multiplier * sum;
}

} // namespace

// Uses waves_ as the last CollectWaves left it, so the result matches the mesh when given the same
// wave time.
float CFluidSurface::HeightAt(float x, float y, float waveTime) const {
    return WaveHeight(waves_, waveMultiplier_, x, y, waveTime);
}

// Maps a point in this widget's local space to texture coordinates that run from 0 to 1 across the
// helper widget or, without one, across this widget.
Matrix4 CFluidSurface::DetailMatrix() const {
    const float w = GetWidth();
    const float h = GetHeight();
    const std::shared_ptr<CWidget> helper = detailHelper_.Lock();
    if (!helper)
        return Matrix4::MakeScale(w != 0.0f ? 1.0f / w : 0.0f, h != 0.0f ? 1.0f / h : 0.0f, 0.0f);
    const auto toLocal = [&](const vec2& point) { return WorldToLocal(helper->LocalToWorld(point, true), true); };
    const vec2 p0 = toLocal({0.0f, 0.0f});
    const vec2 p1 = toLocal({helper->GetWidth(), 0.0f});
    const vec2 p2 = toLocal({0.0f, helper->GetHeight()});
    Matrix3 affine;
    // The rows are the helper's x edge, its y edge and its corner, so this matrix takes fractions
    // of the helper to local points, and the inverse goes the way needed. An unrotated helper of
    // 100 x 50 with its corner at (20, 10) takes (0.5, 0.5) to (70, 35).
    affine.m[0] = p1.x - p0.x;
    affine.m[1] = p1.y - p0.y;
    affine.m[2] = 0.0f;
    affine.m[3] = p2.x - p0.x;
    affine.m[4] = p2.y - p0.y;
    affine.m[5] = 0.0f;
    affine.m[6] = p0.x;
    affine.m[7] = p0.y;
    affine.m[8] = 1.0f;
    Matrix3 inverse;
    inverse.Invert(nullptr, affine);
    Matrix4 m;
    m(0, 0) = inverse(0, 0);
    m(0, 1) = inverse(0, 1);
    m(0, 2) = inverse(0, 2);
    m(1, 0) = inverse(1, 0);
    m(1, 1) = inverse(1, 1);
    m(1, 2) = inverse(1, 2);
    // The 2D translation moves from row 2 to row 3, because row 2 here belongs to z, which full_
    // has scaled to 0. w passes through unchanged, so Evaluate can divide by it after the combined
    // transform.
    m(3, 0) = inverse(2, 0);
    m(3, 1) = inverse(2, 1);
    m(3, 3) = 1.0f;
    return m;
}

void CFluidSurface::Evaluate(float waveTime) {
    std::int32_t nx = 0;
    std::int32_t ny = 0;
    GetMeshSize(nx, ny);
    if (nx < 2 || ny < 2 || !mesh_.surface || !mesh_.built)
        return;
    UpdateTransforms();
    CollectWaves();

    // One row and one column more than the mesh has vertices, since each vertex takes its slope
    // from its right and lower neighbours. With nx = 5, columns 0 to 4 cover u from 0 to 1 and
    // column 5 lies beyond the edge at 1.25.
    const auto columns = static_cast<std::size_t>(nx) + 1;
    const std::size_t points = columns * (static_cast<std::size_t>(ny) + 1);
    // Sized, never shrunk: a kept buffer up to 65 x 65 points.
    if (field_.size() != points)
        field_.resize(points);
    const float fx = static_cast<float>(nx);
    const float fy = static_cast<float>(ny);
    // Rows spread out downwards; a stored negative stretch counts as none.
    const float stretch = std::max(verticalStretch_, 0.0f);
    // Stops short so that row ny - 1 gets v = 1. With ny = 4 and stretch 1 the steps are 0.25, 0.5
    // and 0.75, total 1.5, and the rows lie at v 0, 0.167, 0.5 and 1, the extra row at 1.67. As ny
    // is at least 2 here, total is above 0.
    float total = 0.0f;
    for (std::int32_t j = 0; j + 1 < ny; ++j)
        total += (1.0f + static_cast<float>(j) * stretch) / fy;
    float accumulated = 0.0f;
    for (std::int32_t j = 0; j <= ny; ++j) {
        const float v = accumulated / total;
        accumulated += (1.0f + static_cast<float>(j) * stretch) / fy;
        const vec2 left{topLeft_.x + (bottomLeft_.x - topLeft_.x) * v, topLeft_.y + (bottomLeft_.y - topLeft_.y) * v};
        const vec2 right{topRight_.x + (bottomRight_.x - topRight_.x) * v,
                         topRight_.y + (bottomRight_.y - topRight_.y) * v};
        SPoint* row = &field_[static_cast<std::size_t>(j) * columns];
        for (std::int32_t i = 0; i <= nx; ++i) {
            const float u = static_cast<float>(i) / (fx - 1.0f);
            const float x = left.x + (right.x - left.x) * u;
            const float y = left.y + (right.y - left.y) * u;
            row[i] = {x, y, WaveHeight(waves_, waveMultiplier_, x, y, waveTime)};
        }
    }

    // Stretches the chosen rectangle of the sphere map to 0..1: with edges 0.25 and 0.75, a
    // coordinate of 0.75 becomes (0.75 - 0.25) * 2 = 1. An empty span gives the factor 0 instead
    // of a division by 0.
    const float spanU = sphereBottomRight_.x - sphereTopLeft_.x;
    const float spanV = sphereBottomRight_.y - sphereTopLeft_.y;
    const float su = spanU != 0.0f ? 1.0f / spanU : 0.0f;
    const float sv = spanV != 0.0f ? 1.0f / spanV : 0.0f;
    const Matrix4 detail = screenSpaceDetail_ ? Matrix4::Multiply(full_, DetailMatrix()) : Matrix4{};

    // The loop reads copies: a member could change under each store to the cells, as far as
    // the compiler knows, and would be read again.
    const float k3 = waves3D_ ? 10.0f * waves3DMultiplier_ : 0.0f;
    const Matrix4 view = view_;
    const Matrix3 normalRotation = normalRotation_;
    const vec2 sphereTopLeft = sphereTopLeft_;
    const bool screenSpaceDetail = screenSpaceDetail_;
    const SPoint* const field = field_.data();
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    if (cellVertices_.size() != cells)
        cellVertices_.resize(cells);
    SCellVertex* out = cellVertices_.data();
    for (std::int32_t j = 0; j < ny; ++j) {
        for (std::int32_t i = 0; i < nx; ++i, ++out) {
            const std::size_t at = static_cast<std::size_t>(j) * columns + static_cast<std::size_t>(i);
            const SPoint& p = field[at];
            out->x = p.x;
            out->y = p.y;
            out->z = p.z * k3;
            const float dx = field[at + 1].z - p.z;
            const float dy = field[at + columns].z - p.z;
            // The cross product of a step right, (1 / fx, 0, dx), and a step down, (0, 1 / fy,
            // dy); still water gives (0, 0, 1) before the rotation. The steps count as parts of a
            // unit square, whatever the corners and the stretch are.
            const vec3 n = TimesMatrix3(FastNormalize({-dx / fy, -dy / fx, 1.0f / (fx * fy)}), normalRotation);
            const SFluidVec4 q = Transform4(p.x, p.y, p.z, view);
            // In view space the camera sits at the origin, so the negated point is the direction
            // towards it; r is that direction mirrored at the plane across the normal.
            const vec3 eye = FastNormalize({-q.x, -q.y, -q.z});
            const float twice = 2.0f * (eye.x * n.x + eye.y * n.y + eye.z * n.z);
            const vec3 r{eye.x - twice * n.x, eye.y - twice * n.y, eye.z - twice * n.z};
            // Sphere mapping: r = (0, 0, 1) gives length 4, m about 0.25 and the centre (0.5,
            // 0.5). For r = (0, 0, -1) the length is 0, but m stays finite and r.x * m is 0, so
            // the centre comes out again.
            const float length = r.x * r.x + r.y * r.y + (r.z + 1.0f) * (r.z + 1.0f);
            const float m = 0.5f * FastInverseSqrt(length);
            const float us = r.x * m + 0.5f;
            const float vs = 1.0f - (r.y * m + 0.5f);
            out->u = (us - sphereTopLeft.x) * su;
            out->v = (vs - sphereTopLeft.y) * sv;
            // Projects the vertex to its place on the widget and reads the detail texture there;
            // the other branch stretches the texture once over the mesh, reaching 1 at the last
            // column and row.
            if (screenSpaceDetail) {
                const SFluidVec4 s = Transform4(p.x, p.y, p.z * k3, detail);
                const float inverseW = s.w != 0.0f ? 1.0f / s.w : 0.0f;
                out->secondU = s.x * inverseW;
                out->secondV = s.y * inverseW;
            } else {
                out->secondU = static_cast<float>(i) / (fx - 1.0f);
                out->secondV = static_cast<float>(j) / (fy - 1.0f);
            }
        }
    }

    IGfxCustom2D& surface = *mesh_.surface;
    IGfxCustom2D* grid = mesh_.grid.get();
    surface.BeginUpdate();
    if (grid != nullptr)
        grid->BeginUpdate();
    const color tint = GetColor();
    for (const SCellVertex& vertex : cellVertices_) {
        surface.AddVertex(vertex.x, vertex.y, vertex.z);
        surface.AddColor(tint);
        if (grid != nullptr) {
            grid->AddVertex(vertex.x, vertex.y, vertex.z);
            grid->AddColor(tint);
        }
        surface.AddTexCoord(vertex.u, vertex.v);
        surface.AddSecondTexCoord(vertex.secondU, vertex.secondV);
    }
    PlaceProbes(nx, ny);
    surface.EndUpdate();
    if (grid != nullptr)
        grid->EndUpdate();
}

// Reads field_, so it must run after Evaluate has filled it for the same nx and ny; other counts
// would pick wrong points or run past the end.
void CFluidSurface::PlaceProbes(std::int32_t nx, std::int32_t ny) {
    const CGroupSnapshot group(*this, kProbesGroup, CFluidSurfaceProbe::StaticClassInfo().get());
    const auto columns = static_cast<std::size_t>(nx) + 1;
    for (const auto& member : group.GetMembers()) {
        const auto* probe = dynamic_cast<const CFluidSurfaceProbe*>(member);
        if (probe == nullptr)
            continue;
        const std::shared_ptr<CWidget> target = probe->target.Lock();
        if (!target)
            continue;
        const std::int32_t row = FluidIndex(probe->y, ny);
        const std::int32_t column = FluidIndex(probe->x, nx);
        const SPoint& p = field_[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
        const SFluidVec4 s = Transform4(p.x, p.y, p.z * 10.0f, full_);
        const float inverseW = s.w != 0.0f ? 1.0f / s.w : 0.0f;
        // full_ ends in this widget's local space, hence the step to world space before the target
        // is moved.
        target->SetPositionAbsolute(LocalToWorld({s.x * inverseW, s.y * inverseW}, true));
    }
}

void CFluidSurface::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    // Fields are matched by their registered names, so a rename there must be repeated here.
    // Camera, corner and wave settings need no branch, because Update reads them again at each
    // step.
    const std::string& name = field->GetName();
    if (name == "Water Sphere Map" || name == "Water Detail Texture" || name == "Detail Texture Color Op" ||
        name == "Detail Texture Alpha Op") {
        ApplyTextures();
    } else if (name == "Mesh Segments X" || name == "Mesh Segments Y") {
        BuildMesh();
    } else if (name == "Width" || name == "Height") {
        ResetProjection();
        UpdateTransforms();
    } else if (name == "Alpha Mode") {
        if (mesh_.surface)
            mesh_.surface->SetBlendMode(static_cast<std::int32_t>(alphaMode_));
    } else if (name == "Vertical Stretch") {
        // Posting the corrected value announces it in turn; the repeated notification finds 0 and
        // posts no more, so the chain ends.
        if (verticalStretch_ < 0.0f) {
            verticalStretch_ = 0.0f;
            PostNotification(field);
        }
    } else if (name == "Toggle Grid") {
        showGrid_ = !showGrid_;
        UpdateGfxVisibility();
    }
}

void CFluidSurface::UpdateGfxVisibility() {
    CWidget::UpdateGfxVisibility();
    const bool visible = IsVisible();
    if (mesh_.surface)
        mesh_.surface->SetVisible(visible);
    // Hiding the widget hides the grid as well but leaves showGrid_ alone, so the grid returns
    // with the widget.
    if (mesh_.grid)
        mesh_.grid->SetVisible(visible && showGrid_);
}

} // namespace Velto
