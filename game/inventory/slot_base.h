#pragma once
// CSlotBase: a movable panel that registers with the nearest inventory bar above it and
// shows a picture through its display panel, a child made on the first entry when none is
// set.
#include "game/inventory/movable_panel.h"
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>

namespace Velto {

class CInventoryBase;

class CSlotBase : public CMovablePanel {
public:
    static constexpr const char* kDisplayPanelName = "__Slot_Display_Panel";

    CSlotBase();
    ~CSlotBase() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual bool HasItem() const { return false; }
    // "m_DisplayPanel" resolved, or empty.
    virtual std::shared_ptr<CPanel> GetDisplayPanel() const { return displayPanel_.Lock(); }
    // What GetDisplayPanel answers, for a caller that only reads it: no hold is taken.
    CPanel* PeekDisplayPanel() const { return displayPanelLive_.Get(displayPanel_); }
    // Centred on the slot's origin at the texture's own size; an empty name hides the panel.
    virtual void SetDisplayTexture(const std::string& name);

    std::shared_ptr<CInventoryBase> GetOwnerBar() const { return ownerBar_.lock(); }

    void OnEnter() override;
    // Leaves the old bar's list, then joins the nearest bar above the new parent.
    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    // A destroyed slot leaves its bar's list.
    void Destroy() override;

protected:
    std::weak_ptr<CInventoryBase> ownerBar_;
    reference_ptr<CPanel> displayPanel_;
    mutable CLiveReference<CPanel> displayPanelLive_;
};

} // namespace Velto
