#include "hierarchy/hierarchy_object_2d.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace Velto {

namespace {

// The field group of the transform: stored files name these fields
// "Transformation." and the field name.
const char* const kTransformation = "Transformation";

// The fields fades and flights post every frame, known by id.
CFieldHandle object2DPositionField;
CFieldHandle object2DColorField;

} // namespace

// Class flag 4 as 2D classes carry it.
VELTO_RTTI_CLASS(CHierarchyObject2D, CVisibleObject, "CHierarchyObject2D", 4);

bool CHierarchyObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHierarchyObject2D;
    const std::uint16_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), description);
    };
    object2DPositionField.Assign(SetFieldStep(
        SetFieldPrecision(add(CreateVec2Field(kTransformation, "Position", VELTO_FIELD_OFFSET(C, position_)),
                              "The position of the object relative to its parent."),
                          0),
        1.0f));
    SetFieldStep(SetFieldPrecision(add(CreateVec2Field(kTransformation, "Pivot", VELTO_FIELD_OFFSET(C, pivot_)),
                                       "The position of the pivot of the object relative to its upper left corner. "
                                       "Position, rotation and scale is calculated relative to this point."),
                                   0),
                 1.0f);
    SetFieldStep(SetFieldPrecision(add(CreateVec2Field(kTransformation, "Scale", VELTO_FIELD_OFFSET(C, scale_)),
                                       "The scale of the object. The dimensions of this object and its children are "
                                       "multiplied by these values, X and Y for Width and Height respectively."),
                                   3),
                 0.05f);
    // Radians inside; the editor shows degrees.
    const std::uint16_t rotation = VELTO_FIELD_OFFSET(C, rotation_);
    ApplyFieldFlags(SetFieldStep(SetFieldPrecision(add(CreateFloatField(kTransformation, "Rotation", rotation),
                                                       "The rotation angle of this object in degrees, relative to "
                                                       "the parent."),
                                                   2),
                                 0.01f),
                    kFieldFlagAngle);
    CClassTypeInfo::BeginGroup("|General|Graphics");
    SetFieldStep(SetFieldPrecision(add(MarkHitDataField(CreateFloatField("", "Width", VELTO_FIELD_OFFSET(C, width_))),
                                       "Width of the object in pixels."),
                                   0),
                 1.0f);
    SetFieldStep(SetFieldPrecision(add(MarkHitDataField(CreateFloatField("", "Height", VELTO_FIELD_OFFSET(C, height_))),
                                       "Height of the object in pixels."),
                                   0),
                 1.0f);
    CClassTypeInfo::BeginGroup("");
    object2DColorField.Assign(
        SetFieldThirdText(add(CreateColorField("", "Color", VELTO_FIELD_OFFSET(C, color_)),
                              "The color of the object expressed in RGBA. Select the color value from the pallete or "
                              "edit the primaries directly."),
                          "Graphics"));
    SetFieldThirdText(add(CreateFlagField("", "Force Color", flags, kForceColor),
                          "Select this flag to enforce color value of this object and it's children. It must be "
                          "enabled to allow fading the visibility on alpha channel."),
                      "Graphics");
    add(CreateFlagField("", "Pivot In Center", flags, kPivotInCenter),
        "Automatically place and keep the pivot in the center of the object.");
    classInfo->AddTrigger(CreateVoidTriggerDef("OnFlightUpdate"));
    classInfo->AddTrigger(CreateVoidTriggerDef("OnFlightFinished"));
    const auto function = [&](auto definition) { classInfo->AddFunction(std::move(definition)); };
    function(MakeFunctionDef("SetPosition", &C::ScriptSetPosition, kFunctionKindConsole));
    function(MakeFunctionDef("SetPositionAbsolute", &C::ScriptSetPositionAbsolute, kFunctionKindConsole));
    function(MakeFunctionDef("SetColor", &C::ScriptSetColor, kFunctionKindConsole));
    function(MakeFunctionDef("SetAlpha", &C::ScriptSetAlpha, kFunctionKindConsole));
    function(MakeFunctionDef("SetPivot", &C::ScriptSetPivot, kFunctionKindConsole));
    function(MakeFunctionDef("SetScale", &C::ScriptSetScale, kFunctionKindConsole));
    function(MakeFunctionDef("Move", &C::Move, kFunctionKindConsole));
    function(MakeFunctionDef("Rotate", &C::Rotate, kFunctionKindConsole));
    function(MakeFunctionDef("GetPosition", &C::GetPosition, kFunctionKindConsole));
    function(MakeFunctionDef("GetPositionAbsolute", &C::GetPositionAbsolute, kFunctionKindConsole));
    function(MakeFunctionDef("GetColor", &C::GetColor, kFunctionKindConsole));
    function(MakeFunctionDef("GetScale", &C::GetScale, kFunctionKindConsole));
    function(MakeFunctionDef("GetPivot", &C::GetPivot, kFunctionKindConsole));
    return true;
}

namespace {

vec2 Add(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Sub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
bool Same(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// TransformPoint's own sums for x and y, the zero z term kept so the results match it bit for bit.
vec2 Point(const vec2& p, const Matrix4& matrix) {
    constexpr float z = 0.0f;
    return {p.x * matrix(0, 0) + p.y * matrix(1, 0) + z * matrix(2, 0) + matrix(3, 0),
            p.x * matrix(0, 1) + p.y * matrix(1, 1) + z * matrix(2, 1) + matrix(3, 1)};
}

// TransformVector's own sums for x and y, the zero z term kept likewise.
vec2 Vector(const vec2& v, const Matrix4& matrix) {
    constexpr float z = 0.0f;
    return {v.x * matrix(0, 0) + v.y * matrix(1, 0) + z * matrix(2, 0),
            v.x * matrix(0, 1) + v.y * matrix(1, 1) + z * matrix(2, 1)};
}

// The 2x2 part of the inverse.
vec2 VectorThroughInverse(const vec2& v, const Matrix4& matrix) {
    const Matrix4 inverse = Matrix4::Inverse(matrix);
    return {v.x * inverse(0, 0) + v.y * inverse(1, 0), v.x * inverse(0, 1) + v.y * inverse(1, 1)};
}

using SSpan = CHierarchyObject2D::SWorldShape::SSpan;

template <class Axis>
SSpan SpanOf(const std::array<vec2, 4>& quad, Axis axis) {
    SSpan span{axis(quad[0]), axis(quad[0]), 1.0f};
    for (const vec2& corner : quad) {
        const float p = axis(corner);
        if (std::isnan(p))
            return {0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()};
        span.low = std::min(span.low, p);
        span.high = std::max(span.high, p);
        span.magnitude = std::max(span.magnitude, std::fabs(p));
    }
    return span;
}
SSpan SpanX(const std::array<vec2, 4>& quad) { return SpanOf(quad, [](const vec2& v) { return v.x; }); }
SSpan SpanY(const std::array<vec2, 4>& quad) { return SpanOf(quad, [](const vec2& v) { return v.y; }); }

// True when two quads' extents on an axis lie apart by a gap far above the rounding of their
// coordinates; a NaN never counts as apart.
bool SpansClearlyApart(const SSpan& a, const SSpan& b) {
    if (std::isnan(a.magnitude) || std::isnan(b.magnitude))
        return false;
    const float margin = std::max(a.magnitude, b.magnitude) * CHierarchyObject2D::SWorldShape::kApartShare;
    return b.low - a.high > margin || a.low - b.high > margin;
}

bool InsideHalfOpen(const vec2& local, float width, float height) {
    return local.x >= 0.0f && local.x < width && local.y >= 0.0f && local.y < height;
}

// Whether an object's quad and another's, whose boxes are not clearly apart, meet: the other
// holds a corner of it, an edge of one crosses an edge of the other, or it holds a corner of
// the other (the object is width x height). holdsOurCorner answers whether the other holds a
// point of the world. The answers are pure: the cheaper ones are asked first.
template <class HoldsPoint>
bool QuadsMeet(const CHierarchyObject2D& object, float width, float height, const std::array<vec2, 4>& ours,
               const std::array<vec2, 4>& theirs, HoldsPoint holdsOurCorner) {
    if (holdsOurCorner(ours[0]))
        return true;
    static constexpr int kEdges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    for (const auto& edge : kEdges) {
        for (const auto& otherEdge : kEdges) {
            if (SegmentsIntersect(ours[edge[0]], ours[edge[1]], theirs[otherEdge[0]], theirs[otherEdge[1]]))
                return true;
        }
    }
    return InsideHalfOpen(object.WorldToLocal(theirs[0], true), width, height);
}

struct HandleAxes {
    bool moveX;
    bool leftSide;
    bool moveY;
    bool upperSide;
};

constexpr HandleAxes kHandles[8] = {
    {true, true, true, true},    // upper-left corner
    {true, true, false, false},  // left edge
    {true, true, true, false},   // lower-left corner
    {false, false, true, false}, // lower edge
    {true, false, true, false},  // lower-right corner
    {true, false, false, false}, // right edge
    {true, false, true, true},   // upper-right corner
    {false, false, true, true},  // upper edge
};

} // namespace

CHierarchyObject2D::CHierarchyObject2D() {
    SetSelfAsObject2D(this);
    MarkPlainVisibility<CHierarchyObject2D>();
    MarkPlainTransformHook<CHierarchyObject2D>();
    MarkPositionUnheard<CHierarchyObject2D>();
    MarkRotationUnheard<CHierarchyObject2D>();
    MarkColorUnheard<CHierarchyObject2D>();
}

void CHierarchyObject2D::ApplyMark(std::uint32_t mask) {
    if (mask & kMarkMatrix)
        matrixDirty_ = rotationDirty_ = positionDirty_ = true;
    if (mask & kMarkColor)
        colorDirty_ = true;
    if (mask & kMarkRotation)
        rotationDirty_ = true;
    if (mask & kMarkPosition)
        positionDirty_ = true;
    if (mask & kMarkMatrix)
        WakeUpdate();
    else if (mask & kMarkColor)
        WakeOwnUpdate();
}

void CHierarchyObject2D::MarkSubtree(std::uint32_t mask) {
    pendingMarks_ &= ~mask;
    if (mask & kMarkMatrix)
        NoteHitDataChanged();
    ApplyMark(mask);
    // Most marked objects (a fading or flying leaf) have no subtree to walk, and many of the
    // rest a chain of single children (a body's group and point, a picture's holder): those
    // are marked in order without the queue.
    const std::vector<CHierarchyObject*>* rest = &GetChildren();
    while (rest->size() == 1) {
        CHierarchyObject* only = rest->front();
        if (CHierarchyObject2D* object2D = only->AsObject2D())
            object2D->ApplyMark(mask);
        rest = &only->GetChildren();
    }
    if (rest->empty())
        return;
    // Explicit queue, parents before their children as a recursion would mark them: plain
    // objects are passed through, their children still marked. The queue is kept between calls
    // so that moving an object every frame allocates nothing; marking calls nothing that could
    // mark again, and its writes come out the same in any order that marks a parent first.
    // Out of line, so that a leaf's mark stays small enough to be inline in a move.
    [rest, mask]() __attribute__((noinline)) {
        thread_local std::vector<CHierarchyObject*> pending;
        // The lines a mark reads and writes: the walks' line with the children and idle marks,
        // the links with the dirty flags, and the line the last flag runs into. Asked for as
        // each object is queued, a level before it is marked.
        const auto take = [](const std::vector<CHierarchyObject*>& children) {
            for (CHierarchyObject* child : children) {
                const char* base = reinterpret_cast<const char*>(child);
                PrefetchLine(base + SHierarchyObjectLayout::kWalkLine);
                PrefetchLine(base + SHierarchyObjectLayout::SearchLinks());
                PrefetchLine(base + PassMembersEnd());
            }
            pending.insert(pending.end(), children.begin(), children.end());
        };
        // How many places ahead an object's list of children is asked for: its own lines came
        // a level ago.
        constexpr std::size_t kListAhead = 8;
        pending.clear();
        take(*rest);
        for (std::size_t index = 0; index < pending.size(); ++index) {
            if (index + kListAhead < pending.size()) {
                const std::vector<CHierarchyObject*>& later = pending[index + kListAhead]->GetChildren();
                if (!later.empty())
                    PrefetchLine(later.data());
            }
            CHierarchyObject* object = pending[index];
            if (CHierarchyObject2D* object2D = object->AsObject2D())
                object2D->ApplyMark(mask);
            take(object->GetChildren());
        }
    }();
}

void CHierarchyObject2D::MarkColorChanged() {
    if (IsForceColor()) {
        MarkSubtree(kMarkColor);
        return;
    }
    pendingMarks_ &= ~kMarkColor;
    ApplyMark(kMarkColor);
}

float CHierarchyObject2D::GetParentRotationAbsolute() const {
    return parent2D_ ? parent2D_->GetRotationAbsolute() : 0.0f;
}

vec2 CHierarchyObject2D::GetParentPositionAbsolute() const {
    if (parent2D_)
        return parent2D_->GetPositionAbsolute();
    if (const CHierarchyObject* scene = EnclosingScene()) {
        const Matrix4 matrix = scene->GetWorldMatrix();
        return {matrix.m[12], matrix.m[13]};
    }
    return {};
}

color CHierarchyObject2D::GetParentColor() const {
    return parent2D_ ? parent2D_->CollectForcedColor() : color{1.0f, 1.0f, 1.0f, 1.0f};
}

float CHierarchyObject2D::GetParentRotation() const { return parent2D_ ? parent2D_->GetRotation() : 0.0f; }
vec2 CHierarchyObject2D::GetParentPosition() const { return parent2D_ ? parent2D_->GetPosition() : vec2{}; }
vec2 CHierarchyObject2D::GetParentScale() const { return parent2D_ ? parent2D_->GetScale() : vec2{1.0f, 1.0f}; }

Matrix4 CHierarchyObject2D::GetParentMatrix() const {
    if (parent2D_)
        return parent2D_->GetWorldMatrix();
    if (const CHierarchyObject* scene = EnclosingScene())
        return scene->GetWorldMatrix();
    return Matrix4::Identity();
}

CHierarchyObject* CHierarchyObject2D::EnclosingScene() const {
    const std::uint64_t epoch = GetLinkEpoch();
    const std::uint64_t generation = GetClassMapGeneration();
    if (sceneLinkEpoch_ != epoch || sceneClassGeneration_ != generation) {
        sceneObject_ = FindSceneObject();
        sceneLinkEpoch_ = epoch;
        sceneClassGeneration_ = generation;
    }
    return sceneObject_;
}

bool CHierarchyObject2D::FiniteLocalTerms(SPlanarTerms& out) const {
    const vec2 q = parent2D_ ? parent2D_->GetPivot() : vec2{};
    const float tx = position_.x + q.x;
    const float ty = position_.y + q.y;
    // Most objects only move: the three products then leave the identity with the
    // translation row, each entry the sum they would add. Finite inputs only, since a product
    // with an infinity or a NaN spreads NaNs over the rows. Made afresh rather than read from
    // the kept terms below, whose lines a moved object would otherwise wait for.
    if (rotation_ == 0.0f && scale_.x == 1.0f && scale_.y == 1.0f && std::isfinite(pivot_.x) &&
        std::isfinite(pivot_.y) && std::isfinite(tx) && std::isfinite(ty)) {
        // The zero the products start from turns a -0 into +0.
        out = {1.0f, 0.0f, 0.0f, 1.0f, (0.0f - pivot_.x) + tx, (0.0f - pivot_.y) + ty};
        return true;
    }
    // With finite inputs every product with a zero of the three matrices is a zero, which
    // leaves a sum as it is (a sum starting from +0 is never -0): each entry of the products is
    // the sum of its other terms in the same order, written out below.
    if (!std::isfinite(pivot_.x) || !std::isfinite(pivot_.y) || !std::isfinite(scale_.x) ||
        !std::isfinite(scale_.y) || !std::isfinite(rotation_) || !std::isfinite(tx) || !std::isfinite(ty))
        return false;
    // The same bits make the same terms, so a move that keeps the pivot, scale and rotation
    // reuses theirs and adds in the translation alone.
    const SShapeInputs shape{pivot_, scale_, rotation_};
    static_assert(sizeof(SShapeInputs) == 5 * sizeof(float), "compared as bytes: no padding");
    if (!shapeTermsKept_ || std::memcmp(&shape, &shapeInputs_, sizeof shape) != 0) {
        // The pivot taken off and the scale: the first product.
        const float a00 = 0.0f + scale_.x;
        const float a11 = 0.0f + scale_.y;
        const float a30 = 0.0f + -pivot_.x * scale_.x;
        const float a31 = 0.0f + -pivot_.y * scale_.y;
        // Then the turn, with MakeRotationZ's own sine and cosine.
        const Matrix4 turn = Matrix4::MakeRotationZ(rotation_);
        const float c = turn.m[0];
        const float sn = turn.m[1];
        const float minusS = turn.m[4];
        shapeTerms_[0] = 0.0f + a00 * c;
        shapeTerms_[1] = 0.0f + a00 * sn;
        shapeTerms_[2] = 0.0f + a11 * minusS;
        shapeTerms_[3] = 0.0f + a11 * c;
        shapeTerms_[4] = (0.0f + a30 * c) + a31 * minusS;
        shapeTerms_[5] = (0.0f + a30 * sn) + a31 * c;
        shapeInputs_ = shape;
        shapeTermsKept_ = true;
    }
    // The translation: rows 0 to 2 as they are, row 3 moved.
    out = {shapeTerms_[0], shapeTerms_[1], shapeTerms_[2], shapeTerms_[3], shapeTerms_[4] + tx, shapeTerms_[5] + ty};
    return true;
}

Matrix4 CHierarchyObject2D::PlanarMatrix(const SPlanarTerms& terms) {
    Matrix4 made;
    made.m[0] = terms.a00;
    made.m[1] = terms.a01;
    made.m[4] = terms.a10;
    made.m[5] = terms.a11;
    made.m[12] = terms.a30;
    made.m[13] = terms.a31;
    return made;
}

Matrix4 CHierarchyObject2D::LocalMatrix() const {
    SPlanarTerms terms;
    if (FiniteLocalTerms(terms))
        return PlanarMatrix(terms);
    const vec2 q = parent2D_ ? parent2D_->GetPivot() : vec2{};
    const Matrix4 shape =
        Matrix4::Multiply(Matrix4::Multiply(Matrix4::MakeTranslation({-pivot_.x, -pivot_.y, 0.0f}),
                                            Matrix4::MakeScale(scale_.x, scale_.y, 1.0f)),
                          Matrix4::MakeRotationZ(rotation_));
    return Matrix4::Multiply(shape, Matrix4::MakeTranslation({position_.x + q.x, position_.y + q.y, 0.0f}));
}

Matrix4 CHierarchyObject2D::ProductWithParent(const Matrix4& parent) const {
    // The local matrices of finite inputs are planar; a parent's infinity or NaN would make NaNs
    // of the zero terms the planar product leaves out.
    SPlanarTerms terms;
    if (FiniteLocalTerms(terms)) {
        if (parent.IsFinite())
            return Matrix4::MultiplyPlanar(terms.a00, terms.a01, terms.a10, terms.a11, terms.a30, terms.a31, parent);
        return Matrix4::Multiply(PlanarMatrix(terms), parent);
    }
    const Matrix4 local = LocalMatrix();
    if (local.IsPlanar() && parent.IsFinite())
        return Matrix4::MultiplyPlanar(local.m[0], local.m[1], local.m[4], local.m[5], local.m[12], local.m[13], parent);
    return Matrix4::Multiply(local, parent);
}

Matrix4 CHierarchyObject2D::GetWorldMatrix() const {
    RefreshWorldMatrix();
    return worldMatrix_;
}

void CHierarchyObject2D::RefreshWorldMatrix() const {
    const std::uint64_t epoch = CameraEpoch();
    if (matrixDirty_) {
        // A 2D parent made its matrix already in the pass: read in place, not copied out.
        if (parent2D_ != nullptr && !parent2D_->matrixDirty_ && parent2D_->matrixEpoch_ == epoch)
            worldMatrix_ = ProductWithParent(parent2D_->worldMatrix_);
        else
            worldMatrix_ = ProductWithParent(GetParentMatrix());
        matrixDirty_ = false;
        matrixEpoch_ = epoch;
        inverseDirty_ = true;
        const_cast<CHierarchyObject2D*>(this)->OnTransformUpdated();
    } else if (matrixEpoch_ != epoch) {
        // A camera moved somewhere since: the same product again, reported only when it
        // differs (the moved camera was another scene's, or came back to where it was).
        matrixEpoch_ = epoch;
        const Matrix4 world = ProductWithParent(GetParentMatrix());
        if (std::memcmp(&world, &worldMatrix_, sizeof world) != 0) {
            worldMatrix_ = world;
            inverseDirty_ = true;
            const_cast<CHierarchyObject2D*>(this)->OnTransformUpdated();
        }
    }
}

void CHierarchyObject2D::RefreshInverseColumns() const {
    // Only a stale matrix needs the call; a clean one would just be copied out and dropped.
    if (matrixDirty_ || matrixEpoch_ != CameraEpoch())
        RefreshWorldMatrix();
    if (inverseDirty_) {
        const Matrix4 inverse = Matrix4::Inverse(worldMatrix_);
        for (int row = 0; row < 4; ++row) {
            inverseColumns_.x[row] = inverse(row, 0);
            inverseColumns_.y[row] = inverse(row, 1);
        }
        inverseDirty_ = false;
    }
}

Matrix4 CHierarchyObject2D::ComputeWorldMatrixUncached() const {
    const Matrix4 parent = parent2D_ ? parent2D_->ComputeWorldMatrixUncached() : Matrix4::Identity();
    return Matrix4::Multiply(LocalMatrix(), parent);
}

Matrix4 CHierarchyObject2D::GetSceneMatrix() const {
    const CHierarchyObject2D* top = this;
    while (top->parent2D_ != nullptr)
        top = top->parent2D_;
    const CHierarchyObject* scene = top->EnclosingScene();
    return scene ? scene->GetWorldMatrix() : Matrix4::Identity();
}

const vec2& CHierarchyObject2D::RefreshPositionAbsolute() const {
    const std::uint64_t epoch = CameraEpoch();
    positionEpoch_ = epoch;
    if (parent2D_ != nullptr) {
        // A parent's matrix made already is read in place, not copied out.
        if (!parent2D_->matrixDirty_ && parent2D_->matrixEpoch_ == epoch)
            absolutePosition_ = Add(parent2D_->GetPositionAbsolute(), Vector(position_, parent2D_->worldMatrix_));
        else
            absolutePosition_ = Add(parent2D_->GetPositionAbsolute(), Vector(position_, parent2D_->GetWorldMatrix()));
    } else {
        // The scene's matrix read once: its translation row is the parent's absolute position.
        const Matrix4 parent = GetParentMatrix();
        absolutePosition_ = Add({parent.m[12], parent.m[13]}, Vector(position_, parent));
    }
    positionDirty_ = false;
    return absolutePosition_;
}

float CHierarchyObject2D::GetRotationAbsolute() const {
    if (rotationDirty_) {
        absoluteRotation_ = GetParentRotationAbsolute() + rotation_;
        rotationDirty_ = false;
    }
    return absoluteRotation_;
}

const color& CHierarchyObject2D::GetColorAbsolute() const {
    if (colorDirty_) {
        if (HasPlainColorCalls()) {
            RefreshPlainColor();
            return combinedColor_;
        }
        combinedColor_ = GetParentColor().Multiply(color_);
        colorDirty_ = false;
        const_cast<CHierarchyObject2D*>(this)->UpdateGfxObjects();
    }
    return combinedColor_;
}

color CHierarchyObject2D::CollectForcedColor() const {
    color result{1.0f, 1.0f, 1.0f, 1.0f};
    for (const CHierarchyObject2D* object = this; object != nullptr; object = object->parent2D_) {
        if (object->IsForceColor())
            result = result.Multiply(object->color_);
    }
    return result;
}

bool CHierarchyObject2D::SetPositionValue(const vec2& value) {
    if (value.x == position_.x && value.y == position_.y)
        return false;
    position_ = value;
    PostFieldNotification("Transformation.Position");
    return true;
}

bool CHierarchyObject2D::SetPivotValue(const vec2& value) {
    if (value.x == pivot_.x && value.y == pivot_.y)
        return false;
    pivot_ = value;
    PostFieldNotification("Transformation.Pivot");
    return true;
}

bool CHierarchyObject2D::SetScaleValue(const vec2& value) {
    if (value.x == scale_.x && value.y == scale_.y)
        return false;
    scale_ = value;
    PostFieldNotification("Transformation.Scale");
    return true;
}

bool CHierarchyObject2D::SetWidthValue(float value) {
    if (value == width_)
        return false;
    width_ = value;
    NoteHitDataChanged();
    PostFieldNotification("Width");
    return true;
}

bool CHierarchyObject2D::SetHeightValue(float value) {
    if (value == height_)
        return false;
    height_ = value;
    NoteHitDataChanged();
    PostFieldNotification("Height");
    return true;
}

bool CHierarchyObject2D::SetColorValue(const color& value) {
    if (Same(value, color_))
        return false;
    color_ = value;
    PostFieldNotification("Color");
    return true;
}

void CHierarchyObject2D::PostMarked(const char* fieldName, std::uint32_t mask) {
    // The notification's own handling marks the subtree: once is enough, after the change.
    pendingMarks_ |= mask;
    PostFieldNotification(fieldName);
    if (const std::uint32_t left = pendingMarks_ & mask)
        MarkSubtree(left);
}

// The marks inline: a waver or a flight moves objects every frame.
[[gnu::flatten]] bool CHierarchyObject2D::SetPosition(const vec2& position) {
    if (position.x == position_.x && position.y == position_.y)
        return false;
    // One coordinate at a time: a caller's two stores of the pair give no single wider read.
    position_.x = position.x;
    position_.y = position.y;
    if (&typeid(*this) == positionUnheardType_)
        MarkSubtree(kMarkMatrix | kMarkPosition);
    else
        PostMarked("Transformation.Position", kMarkMatrix | kMarkPosition);
    return true;
}

bool CHierarchyObject2D::SetPivot(const vec2& pivot) { return SetPivotValue(pivot); }

bool CHierarchyObject2D::SetRotation(float radians) {
    if (radians == rotation_)
        return false;
    rotation_ = radians;
    MarkTurned();
    return true;
}

void CHierarchyObject2D::MarkTurned() {
    if (&typeid(*this) == rotationUnheardType_)
        MarkSubtree(kMarkMatrix | kMarkRotation);
    else
        PostMarked("Transformation.Rotation", kMarkMatrix | kMarkRotation);
}

bool CHierarchyObject2D::SetScale(const vec2& scale) {
    if (scale.x == scale_.x && scale.y == scale_.y)
        return false;
    scale_ = scale;
    PostMarked("Transformation.Scale", kMarkMatrix);
    return true;
}

bool CHierarchyObject2D::SetHeight(float height) { return SetHeightValue(height); }
bool CHierarchyObject2D::SetWidth(float width) { return SetWidthValue(width); }

bool CHierarchyObject2D::SetColor(const color& value) {
    if (Same(value, color_))
        return false;
    // One component at a time: SetAlpha's and a fade's callers have just stored the alpha
    // alone, which a single wider read would wait for.
    color_.r = value.r;
    color_.g = value.g;
    color_.b = value.b;
    color_.a = value.a;
    if (&typeid(*this) == colorUnheardType_)
        MarkColorChanged();
    else
        PostMarked("Color", kMarkColor);
    return true;
}

bool CHierarchyObject2D::SetAlpha(float alpha) {
    if (HasPlainColorCalls())
        return SetAlphaPlain(alpha);
    color value = color_;
    value.a = alpha;
    return SetColor(value);
}

void CHierarchyObject2D::SetFlagBit(std::uint32_t bit, bool on, const char* fieldName) {
    if (((objectFlags_ & bit) != 0) == on)
        return;
    objectFlags_ = on ? (objectFlags_ | bit) : (objectFlags_ & ~bit);
    NoteHitDataChanged();
    PostFieldNotification(fieldName);
}

void CHierarchyObject2D::SetForceColor(bool on) { SetFlagBit(kForceColor, on, "Force Color"); }
void CHierarchyObject2D::SetPivotInCenter(bool on) { SetFlagBit(kPivotInCenter, on, "Pivot In Center"); }

void CHierarchyObject2D::SetPositionAbsolute(const vec2& target) { MoveWorld(Sub(target, GetPositionAbsolute())); }
void CHierarchyObject2D::SetRotationAbsolute(float target) { RotateBy(target - GetRotationAbsolute()); }
void CHierarchyObject2D::Move(const vec2& delta) { SetPosition(Add(position_, delta)); }
void CHierarchyObject2D::Rotate(float delta) { SetRotation(rotation_ + delta); }
void CHierarchyObject2D::MovePivot(const vec2& delta) { SetPivot(Add(pivot_, delta)); }

void CHierarchyObject2D::MoveWorld(const vec2& worldDelta) {
    SetPosition(Add(position_, WorldVectorToParent(worldDelta)));
}

void CHierarchyObject2D::RotateBy(float delta) {
    const float sum = rotation_ + delta;
    if (sum == rotation_)
        return;
    rotation_ = sum;
    MarkTurned();
}

void CHierarchyObject2D::MovePivotWorld(const vec2& worldDelta) {
    if (IsPivotInCenter())
        MoveWorld(worldDelta);
    else
        SetPivot(Add(pivot_, WorldVectorToLocal(worldDelta)));
}

vec2 CHierarchyObject2D::WorldVectorToLocal(const vec2& vector) const {
    const SInverseColumns& inverse = GetInverseColumns();
    return {vector.x * inverse.x[0] + vector.y * inverse.x[1], vector.x * inverse.y[0] + vector.y * inverse.y[1]};
}

vec2 CHierarchyObject2D::LocalToWorld(const vec2& point, bool keepOrigin) const {
    return Point(keepOrigin ? point : Add(point, pivot_), GetWorldMatrix());
}

vec2 CHierarchyObject2D::LocalVectorToWorld(const vec2& vector) const { return Vector(vector, GetWorldMatrix()); }

vec2 CHierarchyObject2D::WorldToParent(const vec2& point, bool keepOrigin) const {
    // A 2D parent keeps the terms of its inverse: the same sums without inverting again.
    if (parent2D_ != nullptr)
        return parent2D_->WorldToLocal(point, keepOrigin);
    const vec2 local = Point(point, Matrix4::Inverse(GetParentMatrix()));
    if (keepOrigin)
        return local;
    return Sub(local, parent2D_ ? parent2D_->GetPivot() : vec2{});
}

vec2 CHierarchyObject2D::WorldVectorToParent(const vec2& vector) const {
    // A 2D parent keeps the columns of its inverse: the same numbers without inverting again.
    if (parent2D_ != nullptr) {
        const SInverseColumns& inverse = parent2D_->GetInverseColumns();
        return {vector.x * inverse.x[0] + vector.y * inverse.x[1], vector.x * inverse.y[0] + vector.y * inverse.y[1]};
    }
    const Matrix4 parent = GetParentMatrix();
    // A parent that only translates leaves a vector as it is.
    const float* m = parent.m;
    if (m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 0.0f && m[5] == 1.0f &&
        m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f && m[10] == 1.0f && m[11] == 0.0f &&
        m[15] == 1.0f)
        return {vector.x + vector.y * 0.0f, vector.x * 0.0f + vector.y};
    return VectorThroughInverse(vector, parent);
}

vec2 CHierarchyObject2D::ParentToWorld(const vec2& point, bool keepOrigin) const {
    const vec2 start = keepOrigin ? point : Add(point, parent2D_ ? parent2D_->GetPivot() : vec2{});
    return Point(start, GetParentMatrix());
}

vec2 CHierarchyObject2D::ParentVectorToWorld(const vec2& vector) const { return Vector(vector, GetParentMatrix()); }

void CHierarchyObject2D::ScaleByHandle(const vec2& worldDelta, std::int32_t handle) {
    if (handle < 0 || handle > 7)
        return;
    const HandleAxes& axes = kHandles[handle];
    const vec2 d = WorldVectorToLocal(worldDelta);
    if (axes.moveX) {
        const float dx = axes.leftSide ? -d.x : d.x;
        float scaleX = (width_ + dx) * scale_.x / width_;
        if (scaleX < FLT_EPSILON)
            scaleX = 0.0f;
        SetScaleValue({scaleX, scale_.y});
    }
    if (axes.moveY) {
        const float dy = axes.upperSide ? -d.y : d.y;
        float scaleY = (height_ + dy) * scale_.y / height_;
        if (scaleY < FLT_EPSILON)
            scaleY = 0.0f;
        SetScaleValue({scale_.x, scaleY});
    }
}

void CHierarchyObject2D::ResizeByHandle(const vec2& worldDelta, std::int32_t handle) {
    if (handle < 0 || handle > 7)
        return;
    const HandleAxes& axes = kHandles[handle];
    const vec2 d = WorldVectorToLocal(worldDelta);
    vec2 shift{};
    if (axes.moveX) {
        const float dx = axes.leftSide ? -d.x : d.x;
        const float width = width_ + dx;
        SetWidthValue(width < FLT_EPSILON ? 0.0f : width);
        if (axes.leftSide)
            shift.x = -dx;
    }
    if (axes.moveY) {
        const float dy = axes.upperSide ? -d.y : d.y;
        const float height = height_ + dy;
        SetHeightValue(height < FLT_EPSILON ? 0.0f : height);
        if (axes.upperSide)
            shift.y = -dy;
    }
    if (std::fabs(shift.x) > FLT_EPSILON || std::fabs(shift.y) > FLT_EPSILON)
        MoveWorld(LocalVectorToWorld(shift));
}

std::int32_t CHierarchyObject2D::HitTestCode(const vec2& worldPoint) const {
    return CHierarchyObject2D::ContainsPoint(worldPoint) ? 10 : 12;
}

void CHierarchyObject2D::OnTransformUpdated() {}
void CHierarchyObject2D::RefreshTexts() {}

bool CHierarchyObject2D::ContainsPoint(const vec2& worldPoint) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    // Without branches: most objects tested miss, on no side in particular.
    return (local.x > 0.0f) & (local.x < width_) & (local.y > 0.0f) & (local.y < height_);
}

bool CHierarchyObject2D::Intersects(const std::shared_ptr<CHierarchyObject2D>& other, bool fullyInside) const {
    if (!other)
        return false;
    const std::array<vec2, 4> theirs = other->GetWorldCorners();
    if (fullyInside) {
        for (const vec2& corner : theirs) {
            if (!InsideHalfOpen(WorldToLocal(corner, true), width_, height_))
                return false;
        }
        return true;
    }
    const std::array<vec2, 4> ours = GetWorldCorners();
    // Boxes apart by more than rounding could bridge share no edge crossing and neither holds
    // a corner of the other: the tests would all answer no.
    if (SpansClearlyApart(SpanX(ours), SpanX(theirs)) || SpansClearlyApart(SpanY(ours), SpanY(theirs)))
        return false;
    return QuadsMeet(*this, width_, height_, ours, theirs, [&](const vec2& ourCorner) {
        return InsideHalfOpen(other->WorldToLocal(ourCorner, true), other->GetWidth(), other->GetHeight());
    });
}

CHierarchyObject2D::SWorldShape CHierarchyObject2D::GetWorldShape() const {
    const std::array<vec2, 4> corners = GetWorldCorners();
    SWorldShape shape{corners, SpanX(corners), SpanY(corners), {}, {}, width_, height_};
    CopyInverseTerms(shape.inverseX, shape.inverseY);
    return shape;
}

bool CHierarchyObject2D::IntersectsAnyShape(const SWorldShape* shapes, std::size_t count) const {
    const std::array<vec2, 4> ours = GetWorldCorners();
    const SSpan x = SpanX(ours);
    const SSpan y = SpanY(ours);
    for (std::size_t index = 0; index < count; ++index) {
        const SWorldShape& other = shapes[index];
        if (SpansClearlyApart(x, other.x) || SpansClearlyApart(y, other.y))
            continue;
        const bool meet = QuadsMeet(*this, width_, height_, ours, other.corners,
                                    [&](const vec2& ourCorner) { return other.Holds(ourCorner); });
        if (meet)
            return true;
    }
    return false;
}

std::array<vec2, 4> CHierarchyObject2D::GetPivotRectCorners() const {
    return {vec2{pivot_.x, pivot_.y}, vec2{pivot_.x + width_, pivot_.y}, vec2{pivot_.x, pivot_.y + height_},
            vec2{pivot_.x + width_, pivot_.y + height_}};
}

std::array<vec2, 4> CHierarchyObject2D::GetWorldCorners() const {
    // One look at the matrix for the four corners.
    const Matrix4 world = GetWorldMatrix();
    return {Point({0.0f, 0.0f}, world), Point({width_, 0.0f}, world), Point({0.0f, height_}, world),
            Point({width_, height_}, world)};
}

void CHierarchyObject2D::UpdateParent2D() {
    const std::shared_ptr<CHierarchyObject> ancestor = FindAncestorOfClass(StaticClassInfo().get());
    CHierarchyObject2D* found = ancestor ? ancestor->AsObject2D() : nullptr;
    if (found == parent2D_)
        return;
    parent2D_ = found;
    // The matrix mark moves the hit-data stamp too.
    MarkSubtree(kMarkMatrix | kMarkColor);
}

void CHierarchyObject2D::OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) {
    CVisibleObject::OnAncestorChanged(movedObject, depth);
    UpdateParent2D();
}

void CHierarchyObject2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return;
    // The same steps as the names below give, without comparing them.
    if (object2DColorField.Matches(field)) {
        MarkColorChanged();
        return;
    }
    if (object2DPositionField.Matches(field)) {
        MarkSubtree(kMarkMatrix | kMarkPosition);
        return;
    }
    const std::string& name = field->GetName();
    if (name == "Rotation") {
        MarkSubtree(kMarkMatrix | kMarkRotation);
    } else if (name == "Position") {
        MarkSubtree(kMarkMatrix | kMarkPosition);
    } else if (name == "Scale") {
        MarkSubtree(kMarkMatrix);
    } else if (name == "Color" || name == "Force Color") {
        MarkSubtree(kMarkColor);
    } else if (name == "Pivot") {
        // The matrix and the descendants' positions depend on the pivot even
        // when the compensation below moves nothing.
        MarkSubtree(kMarkMatrix | kMarkPosition);
        if (IsPivotInCenter()) {
            const vec2 center{width_ * 0.5f, height_ * 0.5f};
            MoveWorld(LocalVectorToWorld(Sub(pivot_, center)));
            pivot_ = center;
            MarkSubtree(kMarkMatrix | kMarkPosition);
        } else {
            MoveWorld(LocalVectorToWorld(Sub(pivot_, previousPivot_)));
        }
        previousPivot_ = pivot_;
    } else if (name == "Width" || name == "Height" || name == "Pivot In Center") {
        if (IsPivotInCenter()) {
            objectFlags_ &= ~kPivotInCenter;
            SetPivotValue({width_ * 0.5f, height_ * 0.5f});
            objectFlags_ |= kPivotInCenter;
        }
    } else {
        CVisibleObject::OnNotification(field);
    }
}

void CHierarchyObject2D::OnLoaded() {
    CVisibleObject::OnLoaded();
    previousPivot_ = pivot_;
}

void CHierarchyObject2D::RefreshSubtree() { MarkSubtree(kMarkMatrix | kMarkRotation | kMarkPosition); }

bool SegmentsIntersect(const vec2& a1, const vec2& a2, const vec2& b1, const vec2& b2) {
    const float d = (b2.y - b1.y) * (a2.x - a1.x) - (b2.x - b1.x) * (a2.y - a1.y);
    if (d == 0.0f)
        return false;
    const float ua = ((b2.x - b1.x) * (a1.y - b1.y) - (b2.y - b1.y) * (a1.x - b1.x)) / d;
    const float ub = ((a2.x - a1.x) * (a1.y - b1.y) - (a2.y - a1.y) * (a1.x - b1.x)) / d;
    return ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f;
}

} // namespace Velto
