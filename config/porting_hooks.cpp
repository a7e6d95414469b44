/*
 * Keeps one unowned pointer per hook, null until registered; a later registration replaces the
 * earlier one, so a service must unregister before it is destroyed.
 */
#include "config/porting_hooks.h"

namespace Velto {
namespace {

const ILeftHandedModeHook* leftHandedModeHook = nullptr;
const IInputDpiHook* inputDpiHook = nullptr;

} // namespace

void SetLeftHandedModeHook(const ILeftHandedModeHook* hook) {
    leftHandedModeHook = hook;
}

const ILeftHandedModeHook* GetLeftHandedModeHook() {
    return leftHandedModeHook;
}

void SetInputDpiHook(const IInputDpiHook* hook) {
    inputDpiHook = hook;
}

const IInputDpiHook* GetInputDpiHook() {
    return inputDpiHook;
}

} // namespace Velto
