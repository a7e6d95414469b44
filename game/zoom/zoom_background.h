#pragma once
// CZoomBackground: the darkened panel around an open close-up. Its clicks close the zoom
// scene above it without scripting, and so does an inventory item used on it, unless the item
// belongs to the close-up that is open or the inventory is in state 0 or 2. The close button (game/zoom/zoom_close_button.h) shares the
// two helpers below.
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CZoomScene;

class CZoomBackground : public CPanel {
public:
    CZoomBackground();
    ~CZoomBackground() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Registered "UseOnObject": an inventory item applied to the background.
    virtual void UseOnObject(std::shared_ptr<CHierarchyObject> item);

    void OnLoaded() override;
    // An opaque shade hides the place behind the close-up.
    void WarnOfDataMistakes() const override;
    // An item instance of the second item system dropped here closes the zoom unless its
    // widget is still being dragged; never taken.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
};

// Drops the connections the editor made on the widget's triggers and binds its left clicks and
// taps to the "Hide" of the zoom scene above it; the widget takes input in every case.
void BindClicksToZoomScene(CWidget& widget);
// The item is not collectable and its item object lies in the content the scene shows. A
// missing item or item object does not belong to the close-up.
bool ItemBelongsToOpenZoom(const CZoomScene& scene, const std::shared_ptr<CHierarchyObject>& item);
// Closes the zoom scene above the widget for the item, unless the item belongs to its close-up.
void CloseZoomSceneForItem(const CWidget& widget, const std::shared_ptr<CHierarchyObject>& item);

} // namespace Velto
