/*
 * Gives each panel of the owning hierarchy a nail holder and tries to connect its left-button
 * trigger to a function of the minigame. BuildBoard does this in one pass and sums up failed
 * connections in a single log line.
 */
#include "minigames/pack_a/ladder_minigame.h"

#include "core/log.h"
#include "core/string_utils.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CLadderMinigame, CBaseMinigame, "CLadderMinigame", 0);

namespace {

constexpr const char* kNailTrigger = "OnMouseLeftButtonDown";
constexpr const char* kNailFunction = "NailPushed";

} // namespace

bool CLadderMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

CLadderMinigame::CLadderMinigame() = default;
CLadderMinigame::~CLadderMinigame() = default;

// Appends to holders_ without clearing it, so a further call adds a further set. Without a
// hierarchy or a collection it leaves the list as it is.
void CLadderMinigame::BuildBoard() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> panels = hierarchy->CollectObjectsOfClass(CPanel::StaticClassInfo());
    if (!panels)
        return;
    const std::shared_ptr<CRttiClass> self = LockSelf();
    // One flag for the whole pass, so that many unconnected nails still give one message.
    bool unbound = false;
    for (const std::shared_ptr<CHierarchyObject>& each : panels->GetObjects()) {
        const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(each);
        if (!panel)
            continue;
        auto holder = std::make_shared<NailHolder>();
        // A weak reference: the holder does not keep a removed panel alive.
        holder->nail = panel;
        // A panel without this trigger still gets a holder and does not count as unbound.
        if (const std::shared_ptr<CTrigger> trigger = panel->FindTrigger(kNailTrigger))
            if (!trigger->AddConnection(self, kNailFunction))
                unbound = true;
        holders_.push_back(std::move(holder));
    }
    // The class's own routing, which connects nothing by design: no mistake of the data, so not
    // a warning the maker would be told to mend.
    if (unbound)
        LogMessage(LogInfo, __FILE__, __LINE__, __func__, "%s: the nails find no function %s",
                   GetName().c_str(), Quoted(kNailFunction).c_str());
}

} // namespace Velto
