/*
 * Turns progress, segment count, band width and widget size into a triangle mesh and copies it
 * into a custom 2D drawable. Registration keeps the field handles in one shared record, and change
 * notifications compare against it to choose between a rebuild and a new image. The drawable is
 * made in OnCreated, and until then nothing is drawn. While loading, mesh and image wait for
 * OnLoaded.
 */
#include "game/deduction/mosaic_circle_widget.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CMosaicCircleWidget, CWidget, "CMosaicCircleWidget", 0);

namespace {

struct SRingFields {
    std::shared_ptr<CClassField> progress;
    std::shared_ptr<CClassField> segments;
    std::shared_ptr<CClassField> elipseWidth;
    std::shared_ptr<CClassField> texture;
};

// Built on first use, so registration can fill it however early in static initialisation it runs.
SRingFields& RingFields() {
    static SRingFields fields;
    return fields;
}

constexpr color kRingWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kRingFullTurn = 6.2831855f;
// A ring of n segments needs n + 1 passes: the closing edge has its own vertex pair, because its
// texture coordinate differs from the one at the start. At 128 segments that is 129 passes and 258
// vertices, so the highest index is 257.
constexpr std::size_t kMaxPasses = CMosaicCircleWidget::kMaxSegments + 1;

} // namespace

bool CMosaicCircleWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMosaicCircleWidget;
    SRingFields& fields = RingFields();
    CClassTypeInfo::BeginGroup("");
    fields.progress = classInfo->AddField(CreateFloatField("", "Progress", VELTO_FIELD_OFFSET(C, progress_)));
    fields.segments = classInfo->AddField(CreateIntField("", "Segments", VELTO_FIELD_OFFSET(C, segments_)));
    fields.elipseWidth = classInfo->AddField(CreateFloatField("", "Elipse Width", VELTO_FIELD_OFFSET(C, elipseWidth_)));
    fields.texture = SetFieldSecondText(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(C, texture_))),
                        kFieldFlagFileName),
        kImageFileFilter);
    return fields.progress && fields.segments && fields.elipseWidth && fields.texture;
}

CMosaicCircleWidget::CMosaicCircleWidget() {
    vertices_.reserve(2 * kMaxPasses);
    texCoords_.reserve(2 * kMaxPasses);
    triangles_.reserve(2 * kMaxSegments);
}

CMosaicCircleWidget::~CMosaicCircleWidget() = default;

namespace {

// A NaN compares false both ways and would survive a plain clamp.
float ClampProgress(float progress) { return std::isnan(progress) ? 0.0f : std::clamp(progress, 0.0f, 1.0f); }

} // namespace

void CMosaicCircleWidget::ApplyTexture() {
    if (ring_)
        ring_->SetImage(texture_);
}

// A second call drops the earlier drawable before making another. If the cast fails, ring_ is null
// and later rebuilds just empty the arrays.
void CMosaicCircleWidget::OnCreated(bool createdWhileLoading) {
    CWidget::OnCreated(createdWhileLoading);
    if (ring_)
        RemoveGfxObject(ring_);
    ring_ = std::dynamic_pointer_cast<IGfxCustom2D>(CreateCustom2D());
    if (!createdWhileLoading)
        RebuildGeometry();
}

void CMosaicCircleWidget::OnLoaded() {
    CWidget::OnLoaded();
    RebuildGeometry();
    ApplyTexture();
}

void CMosaicCircleWidget::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidget::OnNotification(field);
    if (!field)
        return;
    const SRingFields& fields = RingFields();
    // The widget's own fields are matched by pointer; Width and Height are not registered here, so
    // they are matched by name.
    const bool shape = field == fields.progress || field == fields.segments || field == fields.elipseWidth ||
                       field->GetName() == "Width" || field->GetName() == "Height";
    if (shape) {
        if (field == fields.progress)
            progress_ = ClampProgress(progress_);
        if (field == fields.segments)
            segments_ = std::clamp(segments_, kMinSegments, kMaxSegments);
        RebuildGeometry();
    }
    if (field == fields.texture)
        ApplyTexture();
}

void CMosaicCircleWidget::RebuildGeometry() {
    vertices_.clear();
    texCoords_.clear();
    triangles_.clear();
    if (!ring_)
        return;
    // A loaded value out of range is drawn clamped, as a property change would store it.
    const std::int32_t n = std::clamp(segments_, kMinSegments, kMaxSegments);
    const float p = ClampProgress(progress_);
    const float s = 1.0f / static_cast<float>(n);
    const float a = kRingFullTurn * s;
    const std::int32_t passes = n + 1;
    for (std::int32_t i = 0; i < passes; ++i) {
        const float fi = static_cast<float>(i);
        // Progress shortens every step instead of dropping segments. With 4 segments, progress
        // 0.5, a 100 by 100 widget and a band of 20, pass 2 has theta = 2 * 1.571 * 0.5 = 1.571,
        // giving outer (100, 50) and inner (80, 50). At progress 0 all outer vertices coincide,
        // and so do all inner ones, so the triangles have no area.
        const float theta = fi * a * p;
        const float sine = std::sin(theta);
        const float cosine = std::cos(theta);
        const float w = GetWidth();
        const float h = GetHeight();
        // Runs from 0 to the progress, not to 1, so a growing arc uncovers the image instead of
        // stretching it.
        const float u = fi * s * p;
        vertices_.push_back({w * 0.5f + w * 0.5f * sine, h * 0.5f + h * 0.5f * cosine});
        texCoords_.push_back({u, 0.0f});
        vertices_.push_back({w * 0.5f + (w * 0.5f - elipseWidth_) * sine, h * 0.5f + (h * 0.5f - elipseWidth_) * cosine});
        texCoords_.push_back({u, 1.0f});
        // The first pass has no earlier pair to join. Pass 1 gives outer = 2 and the triangles (0,
        // 2, 1) and (2, 3, 1), both wound the same way.
        if (i >= 1) {
            const auto outer = static_cast<std::uint16_t>(2 * i);
            triangles_.push_back({static_cast<std::uint16_t>(outer - 2), outer, static_cast<std::uint16_t>(outer - 1)});
            triangles_.push_back(
                {outer, static_cast<std::uint16_t>(outer + 1), static_cast<std::uint16_t>(outer - 1)});
        }
    }
    ring_->BeginBuild(kGfxShapeTriangles);
    for (std::size_t k = 0; k < vertices_.size(); ++k) {
        ring_->AddVertex(vertices_[k].x, vertices_[k].y);
        // White: the widget's own colour tints the band.
        ring_->AddColor(kRingWhite);
        ring_->AddTexCoord(texCoords_[k].x, texCoords_[k].y);
    }
    for (const std::array<std::uint16_t, 3>& triangle : triangles_)
        ring_->AddTriangle(triangle[0], triangle[1], triangle[2]);
    ring_->EndBuild();
}

} // namespace Velto
