#pragma once
// CHierarchyObject2D: a visible object with the 2D transform. Its position
// is measured from the nearest 2D ancestor's pivot; rotation is in radians
// (a positive angle turns x towards y, clockwise with y down); pivot is in
// the object's own unscaled units from its upper-left corner. The world
// matrix, absolute position and rotation and the combined colour are cached
// behind dirty flags that changes set for the whole subtree.
#include "hierarchy/matrix4.h"
#include "hierarchy/visible_object.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Velto {

class CObject2DFlight;
class IGfxObject2D;
class IGfxRenderer;
class IGfxScene2D;

class CHierarchyObject2D : public CVisibleObject {
public:
    static constexpr std::uint32_t kPivotInCenter = 0x2;
    static constexpr std::uint32_t kForceColor = 0x4;

    // Dirty marks (combinable).
    static constexpr std::uint32_t kMarkMatrix = 8;
    static constexpr std::uint32_t kMarkColor = 4;
    static constexpr std::uint32_t kMarkRotation = 2;
    static constexpr std::uint32_t kMarkPosition = 1;

    // Graphics object kinds of CreateGfxObject.
    static constexpr std::int32_t kGfxImage = 0;
    static constexpr std::int32_t kGfxText = 1;
    static constexpr std::int32_t kGfxCustom = 2;
    static constexpr std::int32_t kGfxParticleEmitter = 3;
    // The draw group of a new object.
    static constexpr std::int32_t kDefaultGfxParam = 7;
    // What objects draw with while a cursor animation plays.
    static constexpr std::int32_t kCursorAnimationGfxParam = 12;

    CHierarchyObject2D();
    ~CHierarchyObject2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // What the nearest 2D ancestor (else the enclosing scene) gives. The parent's position and
    // matrix are final, as are the absolute position, the world matrix and the steps of a move
    // through them: a move reads the parent once, calling it directly.
    virtual float GetParentRotationAbsolute() const;
    virtual vec2 GetParentPositionAbsolute() const final;
    virtual color GetParentColor() const;
    virtual float GetParentRotation() const;
    virtual vec2 GetParentPosition() const;
    virtual vec2 GetParentScale() const;
    virtual Matrix4 GetParentMatrix() const final;

    virtual const vec2& GetPosition() const { return position_; }
    virtual const vec2& GetPivot() const { return pivot_; }
    virtual float GetRotation() const { return rotation_; }
    virtual const vec2& GetScale() const { return scale_; }
    virtual float GetHeight() const { return height_; }
    virtual float GetWidth() const { return width_; }
    virtual const color& GetColor() const { return color_; }

    // Exact comparisons; true when the value changed (the field was notified).
    virtual bool SetPosition(const vec2& position);
    virtual bool SetPivot(const vec2& pivot);
    virtual bool SetRotation(float radians);
    virtual bool SetScale(const vec2& scale);
    virtual bool SetHeight(float height);
    virtual bool SetWidth(float width);
    virtual bool SetColor(const color& value);
    virtual bool SetAlpha(float alpha);
    virtual void SetForceColor(bool on);
    virtual void SetPivotInCenter(bool on);
    bool IsForceColor() const { return (objectFlags_ & kForceColor) != 0; }
    bool IsPivotInCenter() const { return (objectFlags_ & kPivotInCenter) != 0; }

    // The world position of the pivot. Inline while it is current: a spring's step reads its
    // ends' every frame, and a call would put the step's own values aside each time.
    virtual const vec2& GetPositionAbsolute() const final {
        if (!positionDirty_ && positionEpoch_ == CameraEpoch())
            return absolutePosition_;
        return RefreshPositionAbsolute();
    }
    virtual float GetRotationAbsolute() const;
    virtual const color& GetColorAbsolute() const;
    virtual void SetPositionAbsolute(const vec2& target);
    virtual void SetRotationAbsolute(float target);
    virtual void Move(const vec2& delta);
    virtual void Rotate(float delta);
    virtual void MovePivot(const vec2& delta);
    virtual void MoveWorld(const vec2& worldDelta) final;
    virtual void RotateBy(float delta);
    virtual void MovePivotWorld(const vec2& worldDelta);

    // keepOrigin: measured from the upper-left corner, else from the pivot. Final and
    // inline: the pointer search converts every event for every widget it tests.
    virtual vec2 WorldToLocal(const vec2& point, bool keepOrigin) const final {
        // TransformPoint's sums through the inverse, the zero z term kept so the results match it bit for bit.
        const SInverseColumns& inverse = GetInverseColumns();
        constexpr float z = 0.0f;
        const vec2 local{point.x * inverse.x[0] + point.y * inverse.x[1] + z * inverse.x[2] + inverse.x[3],
                         point.x * inverse.y[0] + point.y * inverse.y[1] + z * inverse.y[2] + inverse.y[3]};
        return keepOrigin ? local : vec2{local.x - pivot_.x, local.y - pivot_.y};
    }
    // The terms WorldToLocal sums for x and for y, as it would read them now: a copy of them
    // answers as it does until the hit-data stamp moves.
    void CopyInverseTerms(float (&x)[4], float (&y)[4]) const {
        const SInverseColumns& inverse = GetInverseColumns();
        for (int row = 0; row < 4; ++row) {
            x[row] = inverse.x[row];
            y[row] = inverse.y[row];
        }
    }
    virtual vec2 WorldVectorToLocal(const vec2& vector) const;
    virtual vec2 LocalToWorld(const vec2& point, bool keepOrigin) const;
    virtual vec2 LocalVectorToWorld(const vec2& vector) const;
    virtual vec2 WorldToParent(const vec2& point, bool keepOrigin) const;
    virtual vec2 WorldVectorToParent(const vec2& vector) const final;
    virtual vec2 ParentToWorld(const vec2& point, bool keepOrigin) const;
    virtual vec2 ParentVectorToWorld(const vec2& vector) const;

    // Editor handles 0..7 counter-clockwise from the upper-left corner.
    virtual void ScaleByHandle(const vec2& worldDelta, std::int32_t handle);
    virtual void ResizeByHandle(const vec2& worldDelta, std::int32_t handle);
    // 10 strictly inside, else 12.
    virtual std::int32_t HitTestCode(const vec2& worldPoint) const;
    virtual void OnTransformUpdated();
    virtual void UpdateGfxObjects();
    virtual bool Intersects(const std::shared_ptr<CHierarchyObject2D>& other, bool fullyInside) const;
    // What Intersects reads of the other object, taken once: a search that tests one moving
    // object against many that stay put reads none of their matrices again.
    struct SWorldShape {
        // The corners' extent on one axis, and the largest coordinate's size there (at least 1,
        // NaN when a coordinate is NaN).
        struct SSpan {
            float low;
            float high;
            float magnitude;
        };
        // Two spans lie clearly apart beyond this share of the larger magnitude: rounding of
        // the corners cannot bridge such a gap.
        static constexpr float kApartShare = 1e-3f;
        // Whether a world point lies in the half-open rectangle, by WorldToLocal's sums over
        // the kept terms.
        bool Holds(const vec2& point) const {
            constexpr float z = 0.0f;
            const float lx = point.x * inverseX[0] + point.y * inverseX[1] + z * inverseX[2] + inverseX[3];
            const float ly = point.x * inverseY[0] + point.y * inverseY[1] + z * inverseY[2] + inverseY[3];
            return lx >= 0.0f && lx < width && ly >= 0.0f && ly < height;
        }
        std::array<vec2, 4> corners;
        SSpan x;
        SSpan y;
        float inverseX[4];
        float inverseY[4];
        float width;
        float height;
    };
    SWorldShape GetWorldShape() const;
    // Intersects(other, false), the other read from its shape while it still stands so.
    bool IntersectsShape(const SWorldShape& other) const { return IntersectsAnyShape(&other, 1); }
    // Whether it meets any of the shapes, this object read once.
    bool IntersectsAnyShape(const SWorldShape* shapes, std::size_t count) const;
    virtual std::array<vec2, 4> GetPivotRectCorners() const;
    // Upper-left, upper-right, lower-left, lower-right.
    virtual std::array<vec2, 4> GetWorldCorners() const;
    virtual void RefreshTexts();
    virtual void UpdateParent2D();

    bool ContainsPoint(const vec2& worldPoint) const override;
    Matrix4 GetWorldMatrix() const final;
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void OnLoaded() override;
    void RefreshSubtree() override;

    // A scene's camera moved. Nothing is marked: each object's world matrix and absolute
    // position are made again when next read, and objects whose class reacts to transform
    // changes (an OnTransformUpdated of its own) make theirs in their next update.
    static void NoteCameraMoved() {
        cameraEpoch_.fetch_add(1, std::memory_order_relaxed);
        NoteHitDataChanged();
    }

    // The same product through the ancestors' own, without the scene and caches.
    Matrix4 ComputeWorldMatrixUncached() const;
    // The scene above the topmost 2D ancestor; identity without one.
    Matrix4 GetSceneMatrix() const;
    void InvalidateTransformInSubtree() { MarkSubtree(kMarkMatrix); }
    // The product of the colours of this object and its 2D ancestors that force theirs.
    color CollectForcedColor() const;
    CHierarchyObject2D* GetParent2D() const { return parent2D_; }

    // Compare, store, notify; no marking.
    bool SetPositionValue(const vec2& value);
    bool SetPivotValue(const vec2& value);
    bool SetScaleValue(const vec2& value);
    bool SetWidthValue(float value);
    bool SetHeightValue(float value);
    bool SetColorValue(const color& value);

    void MarkSubtree(std::uint32_t mask);
    // After a change of this object's own colour: the children's tints take only forced
    // colours, so an unforced one marks this object alone.
    void MarkColorChanged();
    // The object's class was marked (MarkColorUnheard): its colour calls are this class's, and
    // SetAlphaPlain answers as SetAlpha does without a virtual call. A fade sets the alpha every frame.
    bool HasPlainColorCalls() const { return &typeid(*this) == colorUnheardType_; }
    bool SetAlphaPlain(float alpha) {
        // SetColor's comparison of the colour with only its alpha replaced: r, g and b are
        // compared with themselves, which fails only for NaN.
        if (alpha == color_.a && color_.r == color_.r && color_.g == color_.g && color_.b == color_.b)
            return false;
        color_.a = alpha;
        MarkColorChanged();
        return true;
    }

    // Graphics objects (hierarchy/hierarchy_object_2d_graphics.cpp). Each creator
    // answers empty without an engine core or renderer; the new object is
    // owned by this one, carries its draw group, joins the enclosing scene's
    // graphics scene and is activated in an active hierarchy.
    std::shared_ptr<IGfxObject2D> CreateGfxObject(std::int32_t kind) override;
    std::shared_ptr<IGfxObject2D> CreateImage2D();
    std::shared_ptr<IGfxObject2D> CreateText2D();
    std::shared_ptr<IGfxObject2D> CreateCustom2D();
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D();
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D();
    std::shared_ptr<IGfxObject2D> CreateWideImage2D();
    // Out of the list (nothing while the hierarchy clears); the graphics
    // object goes when no one else holds it.
    void RemoveGfxObject(const std::shared_ptr<IGfxObject2D>& object);
    // Each of the objects the list holds goes, let go in list order, the others keeping
    // theirs: one pass, where a removal apiece would shift the list each time.
    void RemoveGfxObjects(std::vector<const IGfxObject2D*> objects);
    void DestroyGfxObject(const std::shared_ptr<IGfxObject2D>& object) { RemoveGfxObject(object); }
    void DestroyAllGfxObjects();
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetGfxObjects() const { return gfxObjects_; }
    // Ask for the lines a pass reads, ahead of it (hierarchy/pass_prefetch.h): the members
    // from the sole graphics object to the dirty marks (one line, checked below the class),
    // the list of graphics objects, the first graphics objects themselves.
    void PrefetchPassMembers() const { PrefetchLine(&soleGfxObject_); }
    // Where the members the passes read end, and those the pointer search reads.
    static constexpr std::size_t PassMembersEnd();
    static constexpr std::size_t InputSearchEnd();
    void PrefetchGfxList() const {
        if (soleGfxObject_ == nullptr && !gfxObjects_.empty())
            PrefetchLine(gfxObjects_.data());
    }
    void PrefetchGfxObjects() const {
        if (soleGfxObject_ != nullptr) {
            PrefetchLine(soleGfxObject_);
            return;
        }
        const std::size_t count = gfxObjects_.size() < 2 ? gfxObjects_.size() : 2;
        for (std::size_t index = 0; index < count; ++index)
            if (const IGfxObject2D* object = gfxObjects_[index].get())
                PrefetchLine(object);
    }
    // The lines an update of a moved object reads and writes: the 2D parent, the transform and
    // the world matrix.
    void PrefetchTransform() const {
        PrefetchLine(&parent2D_);
        PrefetchLine(&position_);
        PrefetchLine(&worldMatrix_);
    }
    // Two lines of the sole graphics object: the render pass writes its number.
    void PrefetchGfxObjectsForRender() const {
        if (soleGfxObject_ != nullptr) {
            PrefetchLine(soleGfxObject_);
            PrefetchLine(reinterpret_cast<const char*>(soleGfxObject_) + 64);
            return;
        }
        PrefetchGfxObjects();
    }
    std::shared_ptr<IGfxScene2D> GetGfxScene() const { return scene_.lock(); }

    // Moves the graphics objects into the scene; nothing, the children not
    // visited either, when it is the scene already held.
    void SetScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse) override;
    // Draw order: a fresh number only when it differs, then the graphics
    // objects take the next numbers of the renderer's counter.
    virtual void SetLayer(std::int32_t layer);
    std::int32_t GetLayer() const { return layer_; }
    // The flag tells whether this object's own number changed; subclasses may use it.
    virtual void UpdateGfxLayer(bool changed);

    void UpdateGfxVisibility() override;
    void SetGfxParam(std::int32_t param);
    // On this object and every 2D descendant, parents first.
    void SetGfxParamInSubtree(std::int32_t param);
    std::int32_t GetGfxParam() const { return gfxParam_; }

    void OnActivate() override;
    void OnDeactivate() override;
    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    // The flight, the caches, the graphics objects, then the children.
    void Update(float seconds) override;
    // Numbers this object and its graphics objects, refreshes what is dirty,
    // then renders the children.
    void Render() override;

    // Flights. Without a flight object a straight one is made; a flight held
    // already is replaced unfinished. False, and no flight held, when the
    // flight cannot start.
    bool FlyTo(const vec2& from, const vec2& to, float value, bool absolute, std::int32_t kind,
               const std::shared_ptr<CObject2DFlight>& flight = nullptr);
    bool IsFlightActive() const;
    const std::shared_ptr<CObject2DFlight>& GetFlight() const { return flight_; }
    // Completes the flight at its target ("OnFlightFinished" fires), then drops it.
    void CancelFlight();
    // "OnFlightFinished", then the hook.
    void FireFlightFinished();
    virtual void OnFlightFinishedHook();
    using CVisibleObject::IsAnimating;
    bool IsAnimating() const override;
    void StopAnimations() override;
    // A running flight is written at its end point: the flight itself is not saved.
    void PoseForSave(bool atMoveEnd) override;

protected:
    // For a class's constructor: its objects have nothing to redo when a camera moves, so
    // their matrices wait until read.
    template <class Self>
    void MarkPlainTransformHook() {
        static_assert(std::is_same_v<decltype(&Self::OnTransformUpdated), void (CHierarchyObject2D::*)()>,
                      "a class that overrides OnTransformUpdated must not be marked");
        plainTransformHookType_ = &typeid(Self);
    }
    // For a class's constructor: its OnNotification does nothing with the position field but
    // hand it on to this class's, which only marks. A move then marks without posting the field.
    template <class Self>
    void MarkPositionUnheard() {
        static_assert(std::is_base_of_v<CHierarchyObject2D, Self>, "a 2D class");
        positionUnheardType_ = &typeid(Self);
    }
    // The same for the rotation field: a turn then marks without posting the field. A gear
    // turns every frame, and the notification's walk through the classes would do only that.
    template <class Self>
    void MarkRotationUnheard() {
        static_assert(std::is_base_of_v<CHierarchyObject2D, Self>, "a 2D class");
        rotationUnheardType_ = &typeid(Self);
    }
    // The same for the colour field: a colour change then marks without posting the field.
    // The class's colour calls must be this class's: a colour change and the refresh of the
    // combined colour then run their steps without calling them.
    template <class Self>
    void MarkColorUnheard() {
        static_assert(std::is_base_of_v<CHierarchyObject2D, Self>, "a 2D class");
        static_assert(std::is_same_v<decltype(&Self::GetColor), const color& (CHierarchyObject2D::*)() const> &&
                          std::is_same_v<decltype(&Self::SetColor), bool (CHierarchyObject2D::*)(const color&)> &&
                          std::is_same_v<decltype(&Self::SetAlpha), bool (CHierarchyObject2D::*)(float)> &&
                          std::is_same_v<decltype(&Self::GetColorAbsolute),
                                         const color& (CHierarchyObject2D::*)() const> &&
                          std::is_same_v<decltype(&Self::GetParentColor), color (CHierarchyObject2D::*)() const> &&
                          std::is_same_v<decltype(&Self::UpdateGfxObjects), void (CHierarchyObject2D::*)()>,
                      "a class that overrides a colour call must not be marked");
        colorUnheardType_ = &typeid(Self);
    }
    // Update as this class runs it would do nothing: no flight, nothing dirty, graphics
    // objects whose update changes nothing, every child idle.
    bool HasNothingToUpdate() const;

private:
    // Owned, grouped, listed in the enclosing graphics scene and activated with the hierarchy.
    std::shared_ptr<IGfxObject2D> AddGfxObject(std::shared_ptr<IGfxObject2D> object);
    // One of the renderer's create operations, then AddGfxObject.
    template <class Create>
    std::shared_ptr<IGfxObject2D> Created(Create create);
    bool IsHierarchyClearing() const;
    // The graphics scene of the enclosing "CBaseScene2D"; outFound tells whether there is such a scene.
    std::shared_ptr<IGfxScene2D> FindEnclosingGfxScene(bool& outFound) const;
    // The script forms of the setters, without a result.
    void ScriptSetPosition(const vec2& value) { SetPosition(value); }
    void ScriptSetPositionAbsolute(const vec2& value) { SetPositionAbsolute(value); }
    void ScriptSetColor(const color& value) { SetColor(value); }
    void ScriptSetAlpha(float alpha) { SetAlpha(alpha); }
    void ScriptSetPivot(const vec2& value) { SetPivot(value); }
    void ScriptSetScale(const vec2& value) { SetScale(value); }

    // What WorldToLocal reads of the inverse world matrix, in the order of its sums: the
    // first column's rows 0 to 3, then the second column's.
    struct SInverseColumns {
        float x[4] = {1, 0, 0, 0};
        float y[4] = {0, 1, 0, 0};
    };

    // The terms of a planar local matrix (rows (a00 a01 0 0), (a10 a11 0 0), (0 0 1 0),
    // (a30 a31 0 1)).
    struct SPlanarTerms {
        float a00, a01, a10, a11, a30, a31;
    };
    // The local matrix's terms when the pivot, scale, rotation and place are finite: its
    // matrix then has the planar form. False, nothing written, otherwise.
    bool FiniteLocalTerms(SPlanarTerms& out) const;
    static Matrix4 PlanarMatrix(const SPlanarTerms& terms);
    Matrix4 LocalMatrix() const;
    // LocalMatrix() times the parent's matrix, through the planar product when both allow it.
    Matrix4 ProductWithParent(const Matrix4& parent) const;
    // What GetWorldMatrix makes, without the copy out: an update only needs it made.
    void RefreshWorldMatrix() const;
    // FindSceneObject, kept while no link moved and the class map stayed.
    CHierarchyObject* EnclosingScene() const;
    // Recomputed with the world matrix; hit tests convert every pointer event.
    const SInverseColumns& GetInverseColumns() const {
        if (matrixDirty_ || inverseDirty_ || matrixEpoch_ != CameraEpoch())
            RefreshInverseColumns();
        return inverseColumns_;
    }
    void RefreshInverseColumns() const;
    // GetPositionAbsolute's work when the kept position is out of date.
    const vec2& RefreshPositionAbsolute() const;
    static std::uint64_t CameraEpoch() { return cameraEpoch_.load(std::memory_order_relaxed); }
    // Whether the matrix must be made now rather than when read: it is dirty, or a camera
    // moved and the class reacts to transform changes.
    bool NeedsMatrixNow() const {
        return matrixDirty_ || (matrixEpoch_ != CameraEpoch() && plainTransformHookType_ != &typeid(*this));
    }
    void ApplyMark(std::uint32_t mask);
    // GetColorAbsolute's refresh for an object with HasPlainColorCalls: the parent's colour and
    // the graphics objects' update as this class gives them, without the calls.
    void RefreshPlainColor() const;
    // Posts the field's notification, then marks what no mark during it covered.
    void PostMarked(const char* fieldName, std::uint32_t mask);
    // After a change of the rotation: marked, and posted unless the class does not hear it.
    void MarkTurned();
    void SetFlagBit(std::uint32_t bit, bool on, const char* fieldName);
    // After every change of the list of graphics objects.
    void SyncSoleGfxObject() { soleGfxObject_ = gfxObjects_.size() == 1 ? gfxObjects_.front().get() : nullptr; }
    // Empties the list; the sole pointer goes first, never left at an object the clear destroys.
    void ClearGfxList() {
        soleGfxObject_ = nullptr;
        gfxObjects_.clear();
    }
    // Calls the operation on each graphics object, in list order.
    template <class Operation>
    void ForEachGfxObject(Operation operation) const {
        if (soleGfxObject_ != nullptr) {
            operation(*soleGfxObject_);
            return;
        }
        for (const auto& object : gfxObjects_)
            operation(*object);
    }

    // First, in the line of the hierarchy object's search links: what the update and render
    // passes read of every object; then what the pointer search adds and the colour a fade
    // changes; the rest is read only when something changed. A pass over a clean object reads
    // its first line, the walks' line and this one.
    // The only graphics object when there is exactly one, else null: most objects have one,
    // and the passes then reach it without reading the list's own block.
    IGfxObject2D* soleGfxObject_ = nullptr;
    std::shared_ptr<CObject2DFlight> flight_;
    // The camera moves the world matrix was last made after: the passes compare it.
    mutable std::uint64_t matrixEpoch_ = 0;
    std::int32_t layer_ = 0;
    mutable bool matrixDirty_ = true;
    mutable bool colorDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool positionDirty_ = true;
    float width_ = 100.0f;
    float height_ = 100.0f;
    mutable SInverseColumns inverseColumns_;
    color color_{1.0f, 1.0f, 1.0f, 1.0f};
    CHierarchyObject2D* parent2D_ = nullptr;
    mutable color combinedColor_{1.0f, 1.0f, 1.0f, 1.0f};
    // The camera moves the absolute position was last made after.
    mutable std::uint64_t positionEpoch_ = 0;
    const std::type_info* plainTransformHookType_ = nullptr;
    static inline std::atomic<std::uint64_t> cameraEpoch_{1};
    std::vector<std::shared_ptr<IGfxObject2D>> gfxObjects_;
    // A move or a colour change reads its type here and the marks owed: one line.
    const std::type_info* positionUnheardType_ = nullptr;
    const std::type_info* colorUnheardType_ = nullptr;
    // The marks a setter owes while its notification runs.
    std::uint32_t pendingMarks_ = 0;
    std::int32_t gfxParam_ = kDefaultGfxParam;
    vec2 position_{};
    float rotation_ = 0.0f;
    vec2 pivot_{};
    vec2 scale_{1.0f, 1.0f};
    mutable vec2 absolutePosition_{};
    mutable float absoluteRotation_ = 0.0f;
    mutable Matrix4 worldMatrix_;
    std::weak_ptr<IGfxScene2D> scene_;
    // The pivot x scale x rotation part of the local matrix, for finite inputs, and what it
    // was made from: a move or a camera or parent move that keeps them adds in only the new
    // translation.
    struct SShapeInputs {
        vec2 pivot;
        vec2 scale;
        float rotation = 0.0f;
    };
    mutable SShapeInputs shapeInputs_;
    mutable float shapeTerms_[6] = {};
    mutable bool shapeTermsKept_ = false;
    // The enclosing scene as last found, with the link epoch and class map it was found under:
    // a top-level object reads it on every move.
    mutable CHierarchyObject* sceneObject_ = nullptr;
    mutable std::uint64_t sceneLinkEpoch_ = 0;
    mutable std::uint64_t sceneClassGeneration_ = 0;
    // Read only when the pivot changes.
    vec2 previousPivot_{};
    // Read by a turn, which writes no other member of this line.
    const std::type_info* rotationUnheardType_ = nullptr;
    // Up to a whole line, so that a derived class's members keep their places in its lines.
    [[maybe_unused]] std::byte lineFill_[24] = {};
};
static_assert(sizeof(CHierarchyObject2D) % SHierarchyObjectLayout::kLineBytes == 0,
              "a 2D object ends on a line: fill the tail to the next one");

// The pass members of a 2D object share the line of the hierarchy object's search links.
constexpr std::size_t CHierarchyObject2D::PassMembersEnd() {
    return VELTO_FIELD_OFFSET(CHierarchyObject2D, positionDirty_);
}
constexpr std::size_t CHierarchyObject2D::InputSearchEnd() {
    return VELTO_FIELD_OFFSET(CHierarchyObject2D, inverseColumns_) + sizeof(SInverseColumns);
}
static_assert(CHierarchyObject2D::PassMembersEnd() <=
                  SHierarchyObjectLayout::SearchLinks() + SHierarchyObjectLayout::kLineBytes,
              "the passes read one line of a 2D object's own members");

// The parametric test; parallel or degenerate segments never cross, touching ends do.
bool SegmentsIntersect(const vec2& a1, const vec2& a2, const vec2& b1, const vec2& b2);

} // namespace Velto
