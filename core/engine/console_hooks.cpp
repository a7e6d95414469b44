/*
 * Keeps two bare pointers, neither owned nor locked, so a hook must be replaced before its object
 * goes.
 */
#include "core/engine/console_hooks.h"

namespace Velto {

namespace {

IConsoleTree* g_tree = nullptr;
IConsoleProject* g_project = nullptr;

} // namespace

void SetConsoleTree(IConsoleTree* tree) { g_tree = tree; }
IConsoleTree* GetConsoleTree() { return g_tree; }
void SetConsoleProject(IConsoleProject* project) { g_project = project; }
IConsoleProject* GetConsoleProject() { return g_project; }

} // namespace Velto
