/*
 * Sets apart the switchers that lead to another scene, mostly through flags and marks that their
 * constructors set and other code reads. The location switcher is the base of the back and
 * full-screen zoom ones; the minigame, exit and new-game switchers build directly on
 * CHierarchySwitcher. Full-screen and minigame switchers let the base carry out the switch and
 * then turn off their glimmer if their flag asks for it. The back switcher filters the targets
 * offered to it and shows its own cursor, and the full-screen one can also be opened by using an
 * item on it.
 */
#include "game/zoom/scene_switchers.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "reflection/typed_field.h"
#include "scripting/action_probe.h"

namespace Velto {

VELTO_RTTI_CLASS(CLocationSwitcher, CHierarchySwitcher, "CLocationSwitcher", 0);
VELTO_RTTI_CLASS(CBackSwitcher, CLocationSwitcher, "CBackSwitcher", 0);
VELTO_RTTI_CLASS(CFullscreenZoomSwitcher, CLocationSwitcher, "CFullscreenZoomSwitcher", 0);
VELTO_RTTI_CLASS(CMinigameSwitcher, CHierarchySwitcher, "CMinigameSwitcher", 0);
VELTO_RTTI_CLASS(CExitGameSwitcher, CHierarchySwitcher, "CExitGameSwitcher", 0);
VELTO_RTTI_CLASS(CForceNewGameSwitcher, CHierarchySwitcher, "CForceNewGameSwitcher", 0);

namespace {

// One name for the same option in the full-screen and minigame switchers, which each tie it to
// their own kNoGlimmerAfterVisit bit.
constexpr const char* kNoGlimmerAfterVisitName = "Turn off glimmering after visit";
constexpr const char* kNavBackCursor = "Nav Back";

} // namespace

// Location switcher.

bool CLocationSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("Logic");
    // The field edits a single bit of objectFlags_, so the other flags stored there are not
    // touched by it.
    const bool ok = classInfo->AddField(CreateFlagField("", "Is On Diary Map",
                                                        VELTO_FIELD_OFFSET(CLocationSwitcher, objectFlags_),
                                                        kOnDiaryMap)) != nullptr;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

// Derived switchers start with this bit set too. CFullscreenZoomSwitcher nevertheless answers
// false to IsOnDiaryMap, since its override does not look at the bit.
CLocationSwitcher::CLocationSwitcher() {
    objectFlags_ |= kOnDiaryMap;
    touchHighlight_ = 1;
}

CLocationSwitcher::~CLocationSwitcher() = default;

// Back switcher.

bool CBackSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateBoolField("", "Can back to HO",
                                                                   VELTO_FIELD_OFFSET(CBackSwitcher, canBackToHO_))),
                               "Allow back to HO") != nullptr;
}

CBackSwitcher::CBackSwitcher() { backSwitcher_ = true; }

CBackSwitcher::~CBackSwitcher() = default;

// A refused object leaves the previous target in place rather than clearing it. The class name
// must match exactly, and the test applies only while canBackToHO_ is false; turning that off
// later does not drop a hidden-object target already accepted.
void CBackSwitcher::SetTarget(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return;
    if (!canBackToHO_ && object->GetClassName() == "CProject_HOGame")
        return;
    CLocationSwitcher::SetTarget(object);
}

void CBackSwitcher::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    // The base goes first so that the cursor set here is the one that remains on the layer. An
    // inactive switcher leaves the cursor to the base.
    CLocationSwitcher::MouseEnter(previous, position);
    if (IsActive())
        if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
            cursor->SetCursor(kCursorLayer, kNavBackCursor);
}

void CBackSwitcher::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CLocationSwitcher::MouseLeave(next);
    // Unlike MouseEnter this does not ask IsActive: a switcher that became inactive under the
    // pointer must still take its "Nav Back" cursor away.
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCursorLayer, std::string());
}

// Full-screen zoom switcher.

bool CFullscreenZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFullscreenZoomSwitcher;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateFlagField("", kNoGlimmerAfterVisitName, VELTO_FIELD_OFFSET(C, objectFlags_),
                                                  kNoGlimmerAfterVisit)) != nullptr;
    // Registers the method under its name beside the field; as the call stands before "&& ok", it
    // runs even if the field failed.
    ok = classInfo->AddFunction(MakeFunctionDef("UseOnObject", &C::UseOnObject)) && ok;
    return ok;
}

// Starts with the option off. The inverted mask clears this one bit and leaves kOnDiaryMap, set by
// the base constructor just before, as it is.
CFullscreenZoomSwitcher::CFullscreenZoomSwitcher() { objectFlags_ &= ~kNoGlimmerAfterVisit; }

CFullscreenZoomSwitcher::~CFullscreenZoomSwitcher() = default;

void CFullscreenZoomSwitcher::DoSwitchTarget() {
    CLocationSwitcher::DoSwitchTarget();
    // Checked after the base has carried out the switch, so the glimmer ends with the first visit
    // and not before.
    if ((objectFlags_ & kNoGlimmerAfterVisit) != 0)
        SetGlimmerEnabled(false);
}

void CFullscreenZoomSwitcher::OnCreated(bool createdWhileLoading) {
    CLocationSwitcher::OnCreated(createdWhileLoading);
    // A switcher being loaded keeps the cursor it was saved with.
    if (!createdWhileLoading)
        cursor_ = kCloseUpCursorName;
}

// Any item will do, as only its presence is tested. Conditions come first, so IsActive is not
// asked when they fail.
bool CFullscreenZoomSwitcher::MaySwitchWith(const std::shared_ptr<CHierarchyObject>& item) {
    return item && CheckConditions() && IsActive();
}

// Does not look at the action probe mode and reports nothing back, whereas TryUseItem does both.
void CFullscreenZoomSwitcher::UseOnObject(std::shared_ptr<CHierarchyObject> item) {
    if (MaySwitchWith(item))
        SwitchToTarget();
}

bool CFullscreenZoomSwitcher::TryUseItem(const std::shared_ptr<CHierarchyObject>& item) {
    // In probe mode the answer is false even for an item that would open the switcher, and no
    // switch takes place.
    if (!MaySwitchWith(item) || IsActionProbeMode())
        return false;
    // True means the switch was requested; what SwitchToTarget made of it is not examined.
    SwitchToTarget();
    return true;
}

// Minigame switcher.

bool CMinigameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateFlagField("", kNoGlimmerAfterVisitName,
                                               VELTO_FIELD_OFFSET(CMinigameSwitcher, objectFlags_),
                                               kNoGlimmerAfterVisit)) != nullptr;
}

// The glimmer option starts off here as well, whatever the base constructor chose, until the
// registered field turns it on.
CMinigameSwitcher::CMinigameSwitcher() { objectFlags_ &= ~kNoGlimmerAfterVisit; }

CMinigameSwitcher::~CMinigameSwitcher() = default;

// Same order as in the full-screen switcher: the switch first, then the glimmer, and only if the
// flag is set.
void CMinigameSwitcher::DoSwitchTarget() {
    CHierarchySwitcher::DoSwitchTarget();
    if ((objectFlags_ & kNoGlimmerAfterVisit) != 0)
        SetGlimmerEnabled(false);
}

void CMinigameSwitcher::OnCreated(bool createdWhileLoading) {
    CHierarchySwitcher::OnCreated(createdWhileLoading);
    // Covers only objects made anew; loaded ones get their cursor in OnLoaded, where the flag can
    // be consulted.
    if (!createdWhileLoading)
        cursor_ = kCloseUpCursorName;
}

void CMinigameSwitcher::OnLoaded() {
    CHierarchySwitcher::OnLoaded();
    // Objects saved before the flag existed take the cursor once; later ones keep theirs.
    if ((objectFlags_ & kFixedSwitcher) == 0) {
        cursor_ = kCloseUpCursorName;
        objectFlags_ |= kFixedSwitcher;
    }
}

void CMinigameSwitcher::OnEnter() {
    CHierarchySwitcher::OnEnter();
    // Without a renderer the step is skipped and entering goes on as usual.
    if (const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer())
        renderer->PrepareFonts();
}

// Exit and new game: the project reads the marks when it carries out the switch.

CExitGameSwitcher::CExitGameSwitcher() { exitGame_ = true; }

CExitGameSwitcher::~CExitGameSwitcher() = default;

// The mark is all that separates this switcher from a plain CHierarchySwitcher; the exit switcher
// also answers false to IsInOpenZoom.
CForceNewGameSwitcher::CForceNewGameSwitcher() { forceNewGame_ = true; }

CForceNewGameSwitcher::~CForceNewGameSwitcher() = default;

} // namespace Velto
