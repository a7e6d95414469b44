/*
 * Two unowned, process-wide pointers back these functions: a missing tree falls back to a
 * hierarchy tree built on first request, a missing project stays null.
 */
#include "engine/console_hooks.h"

#include "engine/hierarchy_console_tree.h"

namespace Velto {

namespace {

IConsoleTree* g_tree = nullptr;
IConsoleProject* g_project = nullptr;

} // namespace

void SetConsoleTree(IConsoleTree* tree) { g_tree = tree; }
IConsoleTree* GetConsoleTree() {
    static CHierarchyConsoleTree hierarchyTree;
    return g_tree ? g_tree : &hierarchyTree;
}
void SetConsoleProject(IConsoleProject* project) { g_project = project; }
IConsoleProject* GetConsoleProject() { return g_project; }

} // namespace Velto
