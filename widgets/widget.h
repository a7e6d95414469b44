#pragma once
// CWidget: the base of everything the player can point at. It adds to the 2D object the input
// flags ("Enabled", "No Input"), a hit test over its rectangle widened by the active-area
// offset and refined by an optional hit map, the named events of pointer, button, click and
// gesture input, a fade of its alpha, a highlight that spreads to visible child widgets, a
// free text tag and "FitWidescreen". Every event fires through the reflection trigger of its
// name, so a name the object has no trigger for does nothing.
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/widget_input.h"
#include "reflection/field_offset.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Velto {

class CHitMap;
class CInputSearchCache;
struct SCachedInputSearch;
class CWidgetFader;
class CWidgetHighlighter;
struct SZoomTransition;

class CWidget : public CHierarchyObject2D, public IWidgetInput {
public:
    static constexpr std::uint32_t kEnabled = 0x8;
    static constexpr std::uint32_t kNoInput = 0x10;
    static constexpr std::uint32_t kFitWidescreen = 0x800000;
    // The named timer of a highlighter's delayed end.
    static constexpr const char* kEndingHighlighterTimer = "EndingHighlighter";

    CWidget();
    ~CWidget() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Gesture hooks; the Handle operations call them. The updates and ends of a drag and a
    // grab move the widget with the pointer, a rotation update turns it and a zoom update
    // scales it from the state the record kept at the start.
    virtual void DragStart(SDragGestureEventInfo& info);
    virtual void DragUpdate(SDragGestureEventInfo& info);
    virtual void DragEnd(SDragGestureEventInfo& info);
    virtual void DragCancel(SDragGestureEventInfo& info);
    virtual void GrabStart(SGrabGestureEventInfo& info);
    virtual void GrabUpdate(SGrabGestureEventInfo& info);
    virtual void GrabEnd(SGrabGestureEventInfo& info);
    virtual void GrabCancel(SGrabGestureEventInfo& info);
    virtual void RotateStart(SRotationGestureEventInfo& info);
    virtual void RotateUpdate(SRotationGestureEventInfo& info);
    virtual void RotateEnd(SRotationGestureEventInfo& info);
    virtual void RotateCancel(SRotationGestureEventInfo& info);
    virtual void ZoomStart(SPinchGestureEventInfo& info);
    virtual void ZoomUpdate(SPinchGestureEventInfo& info);
    virtual void ZoomEnd(SPinchGestureEventInfo& info);
    virtual void ZoomCancel(SPinchGestureEventInfo& info);
    virtual void SimpleTouchStart(SGestureEventInfo& info);
    virtual void SimpleTouchUpdate(SGestureEventInfo& info);
    virtual void SimpleTouchEnd(SGestureEventInfo& info);
    virtual void SimpleTouchCancel(SGestureEventInfo& info);
    virtual void FirstTouch(SGestureEventInfo& info);

    virtual std::string GetTag() const;
    // Leading white space, an optional sign and the leading digits, in the C locale,
    // saturated at the int range; 0 without digits.
    virtual std::int32_t GetTagAsInt() const;
    virtual void SetTag(const std::string& tag);
    virtual bool IsTagEmpty() const;
    // HitTestArea with the widget's own active-area offset, not exact. Final: the pointer
    // search reaches it for every widget it tests.
    virtual bool HitTest(float x, float y) const final;
    // The "Visible" bit alone: a notification on a change, no "OnShow" or "OnHide".
    virtual void SetVisible(bool visible);
    bool IsInputEnabled() const override;
    // A zoom this widget opens lets it adjust the opening; nothing here.
    virtual void AdjustZoomParameters(SZoomTransition& transition);
    virtual void FadeOut(float seconds);
    // Highlights the widget and, without pulse, every visible widget below it.
    virtual void SetHighlight(bool pulse);

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseMoveOver(const vec2& position) override;
    void MouseButtonDown(std::int32_t key) override;
    void MouseButtonUp(std::int32_t key) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void MouseWheel(float delta, std::int32_t modifiers) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    std::int32_t GetGestureMode() const override;

    void HandleDragStart(SDragGestureEventInfo& info) override;
    void HandleDragUpdate(SDragGestureEventInfo& info) override;
    void HandleDragEnd(SDragGestureEventInfo& info) override;
    void HandleDragCancel(SDragGestureEventInfo& info) override;
    void HandleGrabStart(SGrabGestureEventInfo& info) override;
    void HandleGrabUpdate(SGrabGestureEventInfo& info) override;
    // Fires "OnGrabEnd" before the hook: its handlers see the widget before the last move.
    void HandleGrabEnd(SGrabGestureEventInfo& info) override;
    void HandleGrabCancel(SGrabGestureEventInfo& info) override;
    void HandleRotateStart(SRotationGestureEventInfo& info) override;
    void HandleRotateUpdate(SRotationGestureEventInfo& info) override;
    void HandleRotateEnd(SRotationGestureEventInfo& info) override;
    void HandleRotateCancel(SRotationGestureEventInfo& info) override;
    void HandleZoomStart(SPinchGestureEventInfo& info) override;
    void HandleZoomUpdate(SPinchGestureEventInfo& info) override;
    void HandleZoomEnd(SPinchGestureEventInfo& info) override;
    void HandleZoomCancel(SPinchGestureEventInfo& info) override;
    void HandleSimpleTouchStart(SGestureEventInfo& info) override;
    void HandleSimpleTouchUpdate(SGestureEventInfo& info) override;
    void HandleSimpleTouchEnd(SGestureEventInfo& info) override;
    void HandleSimpleTouchCancel(SGestureEventInfo& info) override;
    void HandleFirstTouch(SGestureEventInfo& info) override;

    // A plain widget takes no dragged or grabbed object.
    void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    void ObjectDragMove(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragLeave(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragDrop(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    void ObjectGrabEnter(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    void ObjectGrabMove(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    bool ObjectGrabLeave(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    bool ObjectGrabDrop(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    // Broadcast keys and characters; true when handled.
    bool KeyDown(std::int32_t key) override;
    bool KeyUp(std::int32_t key) override;
    bool Char(std::uint32_t character) override;
    // Called after "OnFadeInFinished" and "OnFadeOutFinished" fired.
    virtual void FadeInFinished();
    virtual void FadeOutFinished();
    virtual bool HoldsItem() const;
    // Whether another widget stands for this one where a tutorial step admits it (a slot
    // holding an item); none here.
    virtual bool HasDelegateWidget() const { return false; }
    virtual std::shared_ptr<CWidget> GetDelegateWidget() const { return nullptr; }
    virtual std::shared_ptr<CHierarchyObject> GetHeldItem() const;
    virtual void SetActiveAreaOffset(const vec2& offset);
    // Whether the widget took the item used on it.
    virtual bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item);
    // Drops the highlighter at once.
    virtual void HighlighterEnded();

    bool IsAnimating() const override;
    using CHierarchyObject2D::IsAnimating;
    // The base's, then the running fade ends with its event.
    void StopAnimations() override;
    // Outside the editor a "No Input" widget answers true without a test; else HitTest.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void Update(float seconds) override;
    // A destroyed widget finishes no fade.
    void Destroy() override;
    void OnLoaded() override;
    bool IsEnabled() const override;
    // The base's search, with the children of a marked class (MarkPlainInputSearch) tested
    // in the walk itself.
    std::shared_ptr<CHierarchyObject> FindInputTarget(const vec2& position, bool all, bool& outFound) override;
    // The object's class was marked: IsEnabled, ContainsPoint and FindInputTarget are this
    // class's, and SearchIsEnabled and SearchContainsPoint answer them without a virtual call.
    static bool IsPlainInputSearch(const CHierarchyObject& object);
    bool SearchIsEnabled() const { return (objectFlags_ & kEnabled) != 0; }
    bool SearchContainsPoint(const vec2& worldPoint) const;

    void FadeIn(float seconds);
    // The same; dialogs open with it.
    void FadeInOver(float seconds) { FadeIn(seconds); }
    // A running fade is written at its end: its alpha, the hide of a fade-out and "Enabled".
    void PoseForSave(bool atMoveEnd) override;
    // Completes the running fade with its event.
    void StopFade();
    bool IsFading() const;
    void SetEnabled(bool enabled);
    void SetNoInput(bool noInput);
    bool IsNoInput() const { return (objectFlags_ & kNoInput) != 0; }
    bool IsFitWidescreen() const { return (objectFlags_ & kFitWidescreen) != 0; }
    const vec2& GetActiveAreaOffset() const { return activeAreaOffset_; }
    // Neither reloads nor notifies.
    void SetHitmapFile(const std::string& fileName) { hitmapFile_ = fileName; }
    const std::string& GetHitmapFile() const { return hitmapFile_; }
    const std::shared_ptr<CHitMap>& GetHitmap() const { return hitmap_; }
    void StopHighlighter(bool now);
    bool HasHighlighter() const { return highlighter_ != nullptr; }
    CWidgetHighlighter* GetHighlighter() const { return highlighter_.get(); }
    // Fires the trigger of that name with this widget as sender and one argument (a vec2, a
    // bool or a gesture record pointer); nothing when the widget has none. The argument's type
    // must be the trigger's.
    template <class T>
    void FireTriggerWithArg(const std::string& name, T argument) {
        FireTriggerWithPointer(name, &argument);
    }
    // A large offset (over 0.1 on either axis) is tested as a rectangle unless force is set;
    // otherwise the hit map, when there is one, decides over the widened rectangle.
    bool HitTestArea(const vec2& worldPoint, const vec2& offset, bool force) const;
    // The further offset that grows the widened hit area towards a physical size on screen.
    vec2 GetMinimalHitMargin(float centimetres, float dpi) const;
    vec2 GetMinimalHitMargin(float centimetres) const;
    // Drops the hit map, then takes the named one from the hit-map cache when the file exists;
    // looks even for a name a hit test found missing.
    void LoadHitmap() { LoadHitmapNow(); }

protected:
    // For a class's constructor: the input-target search may test its objects in the walk.
    template <class Self>
    void MarkPlainInputSearch() {
        static_assert(std::is_same_v<decltype(&Self::IsEnabled), bool (CWidget::*)() const> &&
                          std::is_same_v<decltype(&Self::IsInputEnabled), bool (CWidget::*)() const> &&
                          std::is_same_v<decltype(&Self::ContainsPoint), bool (CWidget::*)(const vec2&) const> &&
                          std::is_same_v<decltype(&Self::FindInputTarget),
                                         std::shared_ptr<CHierarchyObject> (CWidget::*)(const vec2&, bool, bool&)>,
                      "a class that overrides the input search's calls must not be marked");
        static_assert(std::is_same_v<decltype(&Self::GetWidth), float (CHierarchyObject2D::*)() const> &&
                          std::is_same_v<decltype(&Self::GetHeight), float (CHierarchyObject2D::*)() const>,
                      "a class with a size of its own must not be marked");
        static const bool marked = AddPlainInputSearchType(typeid(Self));
        (void)marked;
    }

    // The 2D object's update would do nothing, and no fader or highlighter is held.
    bool HasNothingToUpdateAsWidget() const {
        return fader_ == nullptr && highlighter_ == nullptr && HasNothingToUpdate();
    }
    // While a fade runs: a panel draws its opaque blend mode blended meanwhile.
    virtual void OnFadeStarted();
    // Before the fade's finished event fires.
    virtual void OnFadeEnded();

private:
    void LoadHitmapNow() const;
    // LoadHitmapNow, unless the name was missing and the file map has not changed since.
    void LoadHitmapForHitTest() const;
    friend class CWidgetFader;

    void FireTriggerWithPointer(const std::string& name, void* argument);
    bool IsEditorHierarchy() const;
    static bool AddPlainInputSearchType(const std::type_info& type);
    // The search of the children over the copies the cache keeps of their hit data.
    std::shared_ptr<CHierarchyObject> SearchChildrenThroughCache(const vec2& position, bool all, bool selfHit,
                                                                 bool& outFound);
    // Its walk tests the copies with the widgets' own hit test.
    friend struct SCachedInputSearch;
    // HitTestArea for a point in local units and the widget's size.
    bool HitTestLocal(const vec2& local, const vec2& offset, bool force, float width, float height) const;
    // HitTestArea's answer for a local point inside the widened rectangle.
    bool HitTestInside(const vec2& local, const vec2& offset, float width, float height, bool force) const;
    // True when the bit changed.
    bool SetFlag(std::uint32_t bit, bool on);
    void StartFade(float seconds, bool fadeIn);
    void FitWidescreen();
    // Called by the fader as it ends.
    void OnFadeFinished(bool fadedIn);
    // The running fade's step of an update.
    void UpdateFade(float seconds);

    // Read by every hit test, so first, nearest the 2D object's hot members.
    vec2 activeAreaOffset_{};
    // What every update reads, in the line after: a made widget starts on a cache line.
    // Shared so that a fade's finished event may start the next fade while it runs.
    std::shared_ptr<CWidgetFader> fader_;
    std::unique_ptr<CWidgetHighlighter> highlighter_;
    // Loaded by the first hit test that needs it.
    mutable std::shared_ptr<CHitMap> hitmap_;
    std::string hitmapFile_;
    std::string tag_;
    // What this widget's searches read of the plain widgets below it; made by the first.
    std::unique_ptr<CInputSearchCache> inputSearchCache_;
    // A hit-map name the file map lacked, and the map's names signature then: hit tests look
    // for it again only once the map has changed (with auto-refresh a look rebuilds the map).
    mutable std::string missingHitmapFile_;
    mutable std::uint64_t missingHitmapSignature_ = 0;
    // What a running fade's save pose replaced, put back after the save.
    struct SFadePose {
        bool posed = false;
        float alpha = 1.0f;
        std::uint32_t flags = 0;
    };
    SFadePose fadePose_;
    // The last finished fader, made again for the next fade once nothing else holds it.
    std::shared_ptr<CWidgetFader> spareFader_;

    friend struct SWidgetLayout;
};

struct SWidgetLayout {
    static constexpr std::size_t UpdateLine() { return VELTO_FIELD_OFFSET(CWidget, fader_) / 64; }
    static constexpr std::size_t UpdateEnd() {
        return VELTO_FIELD_OFFSET(CWidget, highlighter_) + sizeof(std::unique_ptr<CWidgetHighlighter>);
    }
};
static_assert(SWidgetLayout::UpdateLine() == (SWidgetLayout::UpdateEnd() - 1) / 64,
              "a widget's update members share one line");

// The object when it is a widget, then the same for each child in order, depth first; other
// objects are passed over but their children are still walked.
void CollectSelfAndDescendants(CHierarchyObject& object, std::vector<std::shared_ptr<CWidget>>& outWidgets);

} // namespace Velto
