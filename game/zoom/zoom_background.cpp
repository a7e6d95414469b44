/*
 * Closes a close-up when the panel around it is clicked or receives an inventory item. Clicks are
 * bound on load straight to the scene's "Hide", while items arrive through UseOnObject, which
 * spares items of the open close-up, or through TryUseItem, which only looks at the drag state.
 * The free functions at the end accept any widget, so the close button follows the same click and
 * item rules.
 */
#include "game/zoom/zoom_background.h"

#include "core/log.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/inventory/item_v2_peers.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

VELTO_RTTI_CLASS(CZoomBackground, CPanel, "CZoomBackground", 0);

bool CZoomBackground::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    return classInfo->AddFunction(MakeFunctionDef("UseOnObject", &CZoomBackground::UseOnObject)) != nullptr;
}

CZoomBackground::CZoomBackground() = default;

CZoomBackground::~CZoomBackground() = default;

// The base class loads first, because the binding clears whatever connections the triggers hold at
// that moment.
void CZoomBackground::OnLoaded() {
    CPanel::OnLoaded();
    BindClicksToZoomScene(*this);
}

// Only logs and leaves the mode as it is. A panel without a texture name stays silent.
void CZoomBackground::WarnOfDataMistakes() const {
    CPanel::WarnOfDataMistakes();
    // A fade draws mode 0 blended, so the shade looks right until its fade ends.
    if (GetAlphaBlendMode() == GfxBlendOpaque && !GetTextureName().empty())
        VELTO_LOG(LogWarning,
                  "%s: the shade's \"Alpha Blend Mode\" is 0 (opaque): once it has faded in, the place behind an open "
                  "close-up is covered whole (black); set it to 1",
                  DataPlaceOf(*this).c_str());
}

// The state check applies only when an inventory exists; without one the item goes straight to the
// closing rule.
void CZoomBackground::UseOnObject(std::shared_ptr<CHierarchyObject> item) {
    // In these inventory states an item used here is not meant for the background.
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        if (const std::int32_t state = inventory->GetState(); state == 0 || state == 2)
            return;
    CloseZoomSceneForItem(*this, item);
}

// A null item or one that is not an instance skips the drag check and closes the zoom. The result
// is false on both paths, so it does not tell the caller whether the zoom was closed.
bool CZoomBackground::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    // An instance whose widget is still being dragged is on its way elsewhere.
    if (auto* instance = dynamic_cast<IItemV2InstancePeer*>(item.get())) {
        const std::shared_ptr<CHierarchyObject> widget = instance->GetItemWidget(false);
        if (const auto* dragged = dynamic_cast<const IItemV2WidgetPeer*>(widget.get()); dragged && dragged->IsDragged())
            return false;
    }
    HideZoomSceneOf(*this);
    return false;
}

void BindClicksToZoomScene(CWidget& widget) {
    if (const std::shared_ptr<CZoomScene> scene = FindZoomSceneAncestor(widget)) {
        // Clears every trigger of the widget, not just the two bound below. Without a zoom scene
        // above, the editor's connections stay.
        for (std::size_t index = 0; index < widget.GetTriggerCount(); ++index)
            if (const std::shared_ptr<CTrigger> trigger = widget.GetTrigger(index))
                trigger->ClearConnections();
        widget.ConnectTrigger("OnTouchClick", scene, "Hide", false);
        widget.ConnectTrigger("OnMouseLeftClick", scene, "Hide", false);
    }
    widget.SetNoInput(false);
}

bool ItemBelongsToOpenZoom(const CZoomScene& scene, const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CItem> used = DynamicCast<CItem>(item);
    if (!used || used->IsCollectable())
        return false;
    const std::shared_ptr<CItemObject> object = used->GetItemObject();
    const std::shared_ptr<CHierarchyObject> content = object ? object->GetZoomContent() : nullptr;
    // The null test matters: an item object outside any close-up and a scene without content would
    // otherwise compare equal.
    return content && content == scene.GetContent();
}

void CloseZoomSceneForItem(const CWidget& widget, const std::shared_ptr<CHierarchyObject>& item) {
    const std::shared_ptr<CZoomScene> scene = FindZoomSceneAncestor(widget);
    // An item of the open close-up is used there.
    if (scene && !ItemBelongsToOpenZoom(*scene, item))
        scene->Hide();
}

} // namespace Velto
