#pragma once
// CItemV2Widget: the on-screen body of one item instance. It shows a clone of the
// definition's appearance for its state, fitted to its own size, and tells its owner when it
// settles. Carrying it with the pointer comes with the widget's input.
#include "game/inventory/item_v2_peers.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CItemV2Appearance;
class CItemV2Instance;
class CItemV2Owner;

class CItemV2Widget : public CWidget, public IItemV2WidgetPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False for an empty instance; otherwise shows a clone of the definition's default
    // appearance (state 0).
    virtual bool BindInstance(const std::shared_ptr<CItemV2Instance>& instance);
    // The template of that state in place of the current appearance; false without an
    // instance, definition or template (nothing changes then).
    virtual bool SetAppearanceState(std::int32_t state);
    // A fresh clone of the current state's template, else of state 0's.
    virtual bool RefreshAppearance();
    // Until flights exist the widget settles at once: the owner hears the start and the end.
    virtual void FlyIntoOwner();
    virtual void StopFlyEffect() {}
    virtual void SetAppearanceVisible(bool visible);
    virtual std::shared_ptr<CItemV2Instance> GetInstance() const;
    virtual std::shared_ptr<CItemV2Owner> GetOwner() const;
    // The appearance's hint target; the widget itself without an appearance.
    virtual std::shared_ptr<CHierarchyObject> GetHintTarget() const;
    virtual bool IsGrabbing() const { return grabbing_; }
    virtual bool IsDragging() const { return dragging_; }
    virtual void SetAllowDrag(bool allow) { allowDrag = allow; }
    virtual void SetAllowGrab(bool allow) { allowGrab = allow; }
    virtual void SetAllowClick(bool allow) { allowClick = allow; }
    // Scales the appearance to the widget (both axes alike for a fixed aspect ratio) at (0, 0).
    virtual void FitAppearance();
    virtual void RefreshHover() {}
    virtual void UnbindInstance();
    virtual void DestroyAppearance();

    std::shared_ptr<CItemV2Appearance> GetAppearance() const;
    std::int32_t GetSelectedAppearance() const { return selectedAppearance; }
    bool IsDragged() const override { return IsDragging(); }

    // With an appearance that has a hit map, the appearance decides.
    bool ContainsPoint(const vec2& worldPoint) const override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void SetActiveAreaOffset(const vec2& offset) override;

    reference_ptr<CItemV2Instance> instance;
    reference_ptr<CItemV2Appearance> appearance;
    std::int32_t selectedAppearance = 0;
    bool allowDrag = true;
    bool allowGrab = true;
    bool allowClick = true;
    bool appearanceVisible = true;

private:
    // The template cloned under the widget as its appearance, shown as it should be and fitted.
    void TakeAppearance(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate, std::int32_t state);

    bool hiddenWhileMoving_ = false;
    bool dragging_ = false;
    bool grabbing_ = false;
};

// A clone of the template under the parent through the template's hierarchy, when both are
// given and the clone is an appearance.
std::shared_ptr<CItemV2Appearance> CloneAppearanceTemplate(const std::shared_ptr<CItemV2Appearance>& appearanceTemplate,
                                                           const std::shared_ptr<CHierarchyObject>& parent);

} // namespace Velto
