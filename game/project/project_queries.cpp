#include "game/project/project.h"

#include "reflection/class_type_info.h"

#include <mutex>

namespace Velto {

namespace {

std::mutex g_tutorialSlotMutex;
std::weak_ptr<CHierarchyObject> g_shownTutorial;

} // namespace

bool CProject::IsCurrentNodeHOGame() const {
    // Exactly the class: a derived node is another kind of scene to the tap settings.
    return currentNode_ && currentNode_->GetClassTypeInfo() == CProject_HOGame::StaticClassInfo();
}

void CProject::SetShownTutorial(const std::shared_ptr<CHierarchyObject>& tutorial) {
    const std::lock_guard lock(g_tutorialSlotMutex);
    g_shownTutorial = tutorial;
}

bool CProject::IsTutorialShown() { return GetShownTutorial() != nullptr; }

std::shared_ptr<CHierarchyObject> CProject::GetShownTutorial() {
    const std::lock_guard lock(g_tutorialSlotMutex);
    return g_shownTutorial.lock();
}

} // namespace Velto
