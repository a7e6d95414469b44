// Cheat jumps: a tester's text names a scene node by its "Cheat"; the next update switches
// there. A text no node carries goes to the objects of the current content's scenes.
#include "game/project/project.h"

#include "game/objects/cheat_listener.h"
#include "game/project/project_game_content.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"

#include <vector>

namespace Velto {

namespace {

// Whole texts, byte for byte: case matters.
bool CarriesCheat(const CHierarchyObject& node, const std::string& text) {
    const std::shared_ptr<IProperty> cheat = node.FindProperty("Cheat", "");
    return cheat && cheat->GetText() == text;
}

} // namespace

std::shared_ptr<CProject_Hierarchy> CProject_GameContent::FindCheatTarget(const std::string& text) const {
    for (const auto& [position, entry] : registry_)
        if (entry.node && CarriesCheat(*entry.node, text))
            return entry.node;
    for (const auto& [position, entry] : registry_) {
        if (!entry.hierarchy)
            continue;
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        entry.hierarchy->CollectAllObjects(objects);
        for (const std::shared_ptr<CHierarchyObject>& object : objects)
            if (auto* listener = dynamic_cast<ICheatListener*>(object.get()))
                listener->OnCheat(text);
    }
    return nullptr;
}

bool CProject::SwitchToCheatTarget(const std::string& text) {
    std::shared_ptr<CHierarchyObject> target;
    for (const auto& [position, entry] : nodeRegistry_) {
        if (entry.node && CarriesCheat(*entry.node, text)) {
            target = entry.node;
            break;
        }
    }
    if (!target) {
        if (const std::shared_ptr<CProject_GameContent> inside = FindGameContentOf(currentNode_.get())) {
            // Only the content the player is in.
            std::shared_ptr<CProject_GameContent> current = DynamicCast<CProject_GameContent>(currentGameContent_);
            target = (current ? current : inside)->FindCheatTarget(text);
        } else {
            for (int kind = 0; kind < kGameContentSlots && !target; ++kind)
                if (const std::shared_ptr<CProject_GameContent> content = GetGameContentOfKind(kind))
                    target = content->FindCheatTarget(text);
        }
    }
    if (!target)
        return false;
    RequestStartNode(target);
    return true;
}

} // namespace Velto
