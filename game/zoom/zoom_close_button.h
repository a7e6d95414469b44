#pragma once
// CZoomCloseButton: the image button that closes the zoom scene above it, on a click, when an
// inventory item is used on it (unless the item belongs to the open close-up), or when such an
// item rests over it, within a 0.4 cm circle, for the inventory's drag time. An item dragged or
// grabbed over it lights it up.
#include "game/objects/image_button.h"

#include <memory>

namespace Velto {

class CZoomCloseButton : public CImageButton {
public:
    CZoomCloseButton();
    ~CZoomCloseButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Registered "UseOnObject": an inventory item applied to the button.
    virtual void UseOnObject(std::shared_ptr<CHierarchyObject> item);
    // Registered; the "ItemDrag" timer ran out while an item rests over the button.
    void DraggedOverEvent();
    bool IsDragOverActive() const { return dragOverActive_; }

    void OnLoaded() override;
    // An item instance of the second item system dropped on the button always closes the zoom;
    // the button never takes it.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
    // A qualifying drag arms the timer, a move of more than 0.4 cm restarts it, leaving or
    // dropping disarms it. The button takes no drop of its own.
    void ObjectDragEnter(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    void ObjectDragMove(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragLeave(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    bool ObjectDragDrop(const std::shared_ptr<CHierarchyObject>& object, SDragGestureEventInfo& info) override;
    // A grab only lights the button; no timer runs.
    void ObjectGrabEnter(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    bool ObjectGrabLeave(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;
    bool ObjectGrabDrop(const std::shared_ptr<CHierarchyObject>& object, SGrabGestureEventInfo& info) override;

private:
    void RestartDragTimer(const vec2& point);
    void DisarmDrag();

    bool dragOverActive_ = false;
    vec2 lastDragPoint_{};
};

} // namespace Velto
