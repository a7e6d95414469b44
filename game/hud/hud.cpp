/*
 * Puts the head-up display at the game's disposal, keeps the cursor text in place and switches the
 * black bars. OnLoaded fills the global slots, and Withdraw empties them from the destructor or
 * the shutdown callback. Showing a text sets cursorTextShown_, and from then on Update moves the
 * label each frame until a hide clears the flag. Showing the bars deactivates the panel and hiding
 * them activates it, with blackbarsHidden_ turning away a repeated call. Scenario ends and button
 * clicks come back by function name, so those functions must also be registered in
 * RegisterMembers.
 */
#include "game/hud/hud.h"

#include "core/kyve_interface.h"
#include "game/hud/hud_modes.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/popup_switcher.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/cursor.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scripting/custom_action.h"
#include "widgets/label.h"
#include "widgets/label_with_background.h"

namespace Velto {

VELTO_RTTI_CLASS(CHUD, CPanel, "CHUD", 0);

namespace {

constexpr const char* kOnEnd = "OnEnd";
constexpr const char* kShowScenario = "ShowScenario";
constexpr const char* kHideScenario = "HideScenario";

// The published HUD, main thread only. The plain pointer names it while it is destroyed,
// when the weak one no longer locks.
struct SPublishedHud {
    std::weak_ptr<CHUD> hud;
    CHUD* plain = nullptr;
    // One shutdown callback for any number of loads; the engine forgets it once it ran.
    bool shutdownCallbackRegistered = false;
};

SPublishedHud& Published() {
    // Built on first use, so a HUD can be published without depending on the order in which other
    // static objects are set up.
    static SPublishedHud published;
    return published;
}

// Withdraw compares the lookup slot with the address of this function to tell whether the slot is
// still the HUD's.
std::shared_ptr<CHierarchyObject> LookUpHud() { return CHUD::GetInstance(); }

// Takes the HUD out of every slot it still holds.
void Withdraw(CHUD* hud) {
    SPublishedHud& published = Published();
    // A HUD that a later one replaced must not clear its successor's slots. If A loads, then B,
    // and A is destroyed, plain names B and the call for A ends here.
    if (hud == nullptr || published.plain != hud)
        return;
    // Each slot is compared before it is cleared, because another object may have been set there
    // since the HUD was loaded.
    if (GetGameHud() == static_cast<IGameHud*>(hud))
        SetGameHud(nullptr);
    if (GetCursorTextHud() == static_cast<ICursorTextHud*>(hud))
        SetCursorTextHud(nullptr);
    if (HudInstanceLookupSlot() == &LookUpHud)
        HudInstanceLookupSlot() = nullptr;
    published.hud.reset();
    published.plain = nullptr;
}

} // namespace

bool CHUD::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHUD;
    // A failed registration does not stop the rest: the remaining members are still added, and the
    // failure is kept in ok for the final answer.
    bool ok = true;
    // Returns the field as the class info added it, so that flags can be applied to it afterwards.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description = nullptr) {
        if (field && description != nullptr)
            field = SetFieldDescription(field, description);
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    // Reference fields are bound by offset, so the type named here has to stay the same as that of
    // the member's reference_ptr in the class.
    add(CreateReferenceField<CWidget>("", "Blackbars widget", VELTO_FIELD_OFFSET(C, blackbarsWidget_)));
    add(CreateReferenceField<CLabel>("", "Cursor context label", VELTO_FIELD_OFFSET(C, cursorLabel_)),
        "Select a Label object to display the cursor context text.");
    add(CreateReferenceField<CHierarchyObject>("", "Highlight parent", VELTO_FIELD_OFFSET(C, highlightParent_)),
        "Select a Highlight parent, to which the Highlight objects will be moved during display.");
    add(CreateReferenceField<CCustomAction>("", "Bad Use Item Action", VELTO_FIELD_OFFSET(C, badUseItemAction_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "MG Skip parent", VELTO_FIELD_OFFSET(C, mgSkipParent_)));
    add(CreateReferenceField<CWidget>("", "MG Skip button", VELTO_FIELD_OFFSET(C, mgSkipButton_)));
    add(CreateReferenceField<CWidget>("", "Menu button", VELTO_FIELD_OFFSET(C, menuButton_)));
    add(CreateReferenceField<CScenario>("", "MG Progress Bar Scenario", VELTO_FIELD_OFFSET(C, mgProgressBarScenario_)));
    add(CreateBoolField("", "Restore Skip Time", VELTO_FIELD_OFFSET(C, restoreSkipTime_)));
    add(CreateReferenceField<CScenario>("", "Show Skip Scenario", VELTO_FIELD_OFFSET(C, showSkipScenario_)));
    add(CreateReferenceField<CWidget>("", "Cutscene Skip button", VELTO_FIELD_OFFSET(C, cutsceneSkipButton_)));
    add(CreateReferenceField<CScenario>("", "Show Help Scenario", VELTO_FIELD_OFFSET(C, showHelpScenario_)));
    add(CreateReferenceField<CLabel>("", "Help Label", VELTO_FIELD_OFFSET(C, helpLabel_)));
    add(CreateReferenceField<CScenario>("", "Note write scenario", VELTO_FIELD_OFFSET(C, noteWriteScenario_)));
    add(CreateReferenceField<CHierarchyObject>("", "Cutscene parent", VELTO_FIELD_OFFSET(C, cutsceneParent_)),
        "Select a Cutscene parent, to which the CutsceneInvoker objects will be moved during cutscene playback.");
    add(CreateReferenceField<CWidget>("", "MG guidelines button", VELTO_FIELD_OFFSET(C, mgGuidelinesButton_)));
    add(CreateReferenceField<CPopupSwitcher>("", "MG guidelines popup switcher",
                                             VELTO_FIELD_OFFSET(C, mgGuidelinesPopupSwitcher_)));
    add(CreateReferenceField<CScenario>("", "Touch Device switcher scenario",
                                        VELTO_FIELD_OFFSET(C, touchDeviceSwitcherScenario_)));
    add(CreateReferenceField<CWidget>("", "Cutscene Button Ref", VELTO_FIELD_OFFSET(C, cutsceneButtonRef_)));
    // Run-time state: flagged once added, the registration's own flags being 0.
    for (const auto& [name, offset] : {std::pair{"Tutorial skipped", VELTO_FIELD_OFFSET(C, tutorialSkipped_)},
                                       std::pair{"Blackbars are hidden", VELTO_FIELD_OFFSET(C, blackbarsHidden_)},
                                       std::pair{"Hide Blackbars EnterLocation",
                                                 VELTO_FIELD_OFFSET(C, hideBlackbarsOnEnter_)}})
        ApplyFieldFlags(add(CreateBoolField("", name, offset)), kFieldFlagReported);
    // Triggers find their function by the name given here. Renaming OnBlackbarsShown,
    // OnBlackbarsHidden or one of the PlayerPushed functions also means changing the string passed
    // to ConnectOnce or ConnectBlackbarsEnd.
    const auto function = [&](std::shared_ptr<CFunctionDef> definition) {
        ok = classInfo->AddFunction(std::move(definition)) != nullptr && ok;
    };
    function(MakeFunctionDef("SetActive", &C::SetActive));
    function(MakeFunctionDef("Activate", &C::Activate));
    function(MakeFunctionDef("Deactivate", &C::Deactivate));
    function(MakeFunctionDef("ShowBlackbars", &C::ShowBlackbars));
    function(MakeFunctionDef("HideBlackbars", &C::HideBlackbars));
    function(MakeFunctionDef("HideMgButtons", &C::HideMgButtons));
    function(MakeFunctionDef("EnableSkipMinigameButton", &C::EnableSkipMinigameButton));
    function(MakeFunctionDef("OnBlackbarsShown", &C::OnBlackbarsShown));
    function(MakeFunctionDef("OnBlackbarsHidden", &C::OnBlackbarsHidden));
    function(MakeFunctionDef("PlayerPushedSkipButton", &C::PlayerPushedSkipButton));
    function(MakeFunctionDef("PlayerPushedMgGuidelines", &C::PlayerPushedMgGuidelines));
    return ok;
}

// currentMode_ copies inventoryMode_, which works because inventoryMode_ is declared first and
// members are initialised in the order of declaration. Moving currentMode_ above it in the class
// would copy an empty pointer.
CHUD::CHUD()
    : inventoryMode_(std::make_shared<cInventoryHudModeManager>()),
      minigameMode_(std::make_shared<cMinigameHudModeManager>()),
      hoMode_(std::make_shared<cHOHudModeManager>()),
      ihosMode_(std::make_shared<cIHOSHudModeManager>()),
      currentMode_(inventoryMode_) {}

// Runs before the members and base classes are destroyed, so the interface pointers that Withdraw
// compares are still valid.
CHUD::~CHUD() { Withdraw(this); }

// The slot holds the HUD weakly, so being published does not keep it alive. A caller owns a share
// for as long as it keeps the result.
std::shared_ptr<CHUD> CHUD::GetInstance() { return Published().hud.lock(); }

bool CHUD::IsInEditorHierarchy() const {
    // A HUD without an owning hierarchy counts as being in the game, not in the editor.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Activity.

void CHUD::Activate() {
    SetNoInput(false);
    SetEnabled(true);
}

void CHUD::Deactivate() {
    SetNoInput(true);
    SetEnabled(false);
}

// Both switches must be on. A HUD with only its input turned off is inactive, although Deactivate
// was not called.
bool CHUD::IsActive() const { return IsInputEnabled() && IsEnabled(); }

void CHUD::SetActive(bool active) {
    if (active)
        Activate();
    else
        Deactivate();
}

// Loading, entering and the frame.

void CHUD::OnLoaded() {
    CPanel::OnLoaded();
    const auto self = std::static_pointer_cast<CHUD>(GetSelf());
    SPublishedHud& published = Published();
    // A HUD loaded later takes over from an earlier one.
    published.hud = self;
    published.plain = this;
    // Publishing comes before the editor check, so a HUD loaded in an editor hierarchy is
    // published too. Only the label, the mode and the button connections below are left out there.
    SetGameHud(this);
    SetCursorTextHud(this);
    HudInstanceLookupSlot() = &LookUpHud;
    if (!published.shutdownCallbackRegistered) {
        published.shutdownCallbackRegistered = true;
        // The callback captures no HUD but reads the slot when it runs. It therefore withdraws the
        // HUD published at that time, which may not be the one that registered it, and Withdraw
        // accepts null if none is left. Clearing the flag lets a load after the shutdown register
        // again.
        RegisterShutdownCallback([] {
            SPublishedHud& shutting = Published();
            Withdraw(shutting.plain);
            shutting.shutdownCallbackRegistered = false;
        });
    }
    if (IsInEditorHierarchy())
        return;
    if (const std::shared_ptr<CLabel> label = cursorLabel_.Lock())
        label->Hide();
    SetHudMode(cInventoryHudModeManager::kType, 1);
    if (const std::shared_ptr<CWidget> skip = mgSkipButton_.Lock())
        ConnectOnce(*skip, "OnClick", self, "PlayerPushedSkipButton");
    if (const std::shared_ptr<CWidget> guidelines = mgGuidelinesButton_.Lock())
        ConnectOnce(*guidelines, "OnClick", self, "PlayerPushedMgGuidelines");
}

void CHUD::OnEnter() {
    CPanel::OnEnter();
    if (!hideBlackbarsOnEnter_)
        return;
    // The request counts for one entry. It is used up even when the bars are already hidden and
    // the call does nothing.
    HideBlackbarsEx(nullptr, std::string());
    hideBlackbarsOnEnter_ = false;
}

void CHUD::Update(float seconds) {
    CPanel::Update(seconds);
    if (IsInEditorHierarchy())
        return;
    // The text is placed again in each update because the pointer and the context object can move
    // while it is shown.
    UpdateCursorText();
    if (IHiddenObjectService* hiddenObjects = GetHiddenObjectService())
        hiddenObjects->RunFrameCheck();
}

// Accessors.

std::shared_ptr<CHierarchyObject> CHUD::GetHighlightParent() {
    // The fallback gives highlights a parent even when the reference is unset or no longer
    // resolves. GetCutsceneParent has no such fallback, so its callers must expect an empty
    // pointer.
    if (std::shared_ptr<CHierarchyObject> parent = highlightParent_.Lock())
        return parent;
    return GetSelf();
}

std::shared_ptr<CHierarchyObject> CHUD::GetCutsceneParent() { return cutsceneParent_.Lock(); }
std::shared_ptr<CHierarchyObject> CHUD::GetCutsceneSkipButton() { return cutsceneSkipButton_.Lock(); }
std::shared_ptr<CWidget> CHUD::GetCutsceneButton() const { return cutsceneButtonRef_.Lock(); }
std::shared_ptr<CWidget> CHUD::GetMenuButton() const { return menuButton_.Lock(); }

std::shared_ptr<CHierarchyObject> CHUD::GetMenuButtonObject() { return GetMenuButton(); }
std::shared_ptr<CScenario> CHUD::GetNoteWriteScenario() const { return noteWriteScenario_.Lock(); }
std::shared_ptr<CScenario> CHUD::GetTouchDeviceSwitcherScenario() const { return touchDeviceSwitcherScenario_.Lock(); }
std::shared_ptr<CWidget> CHUD::GetMgSkipButton() const { return mgSkipButton_.Lock(); }
std::shared_ptr<CWidget> CHUD::GetMgGuidelinesButton() const { return mgGuidelinesButton_.Lock(); }
std::shared_ptr<CScenario> CHUD::GetMgProgressBarScenario() const { return mgProgressBarScenario_.Lock(); }
std::shared_ptr<CLabel> CHUD::GetCursorLabel() const { return cursorLabel_.Lock(); }
std::shared_ptr<CHierarchyObject> CHUD::GetBadUseItemAction() { return badUseItemAction_.Lock(); }
std::shared_ptr<CHierarchyObject> CHUD::GetTouchSwitcherScenario() { return GetTouchDeviceSwitcherScenario(); }

bool CHUD::GetCursorTextFont(std::string& outFontName) const {
    const std::shared_ptr<CLabel> label = cursorLabel_.Lock();
    // On false the output string keeps what the caller had in it.
    if (!label)
        return false;
    outFontName = label->GetFontName();
    return true;
}

bool CHUD::GetHelpLabelFont(std::string& outFontName) {
    const std::shared_ptr<CLabel> label = helpLabel_.Lock();
    if (!label)
        return false;
    outFontName = label->GetFontName();
    return true;
}

std::string CHUD::GetCursorText() const {
    const std::shared_ptr<CLabel> label = cursorLabel_.Lock();
    // HideCursorTextEx empties the label, so a hidden text reads as empty. A text hidden only
    // because the pointer left the window can still be read.
    return label ? label->GetText() : std::string();
}

std::string CHUD::GetCursorContextText() { return GetCursorText(); }

// The cursor-context text.

void CHUD::SetContextObject(const std::shared_ptr<CHierarchyObject>& object) { contextObject_ = object; }

void CHUD::ShowCursorText(const std::string& text, const color& colour, const std::string& background) {
    ShowCursorTextEx(text, false, colour, background);
}

void CHUD::ShowCursorTextEx(const std::string& text, bool onTop, const color& colour) {
    ShowCursorTextEx(text, onTop, colour, std::string());
}

void CHUD::ShowCursorTextEx(const std::string& text, bool onTop, const color& colour, const std::string& background) {
    // An empty text returns before anything changes, so it does not hide a text already shown.
    // That takes a hide call.
    if (text.empty())
        return;
    const std::shared_ptr<CLabel> label = cursorLabel_.Lock();
    if (!label)
        return;
    if (const auto withBackground = DynamicCast<CLabelWithBackground>(label); withBackground && !background.empty()) {
        // Only the label's own texture is worth keeping: a second caller's show would
        // otherwise make the first caller's texture the one a hide restores.
        if (!backgroundRemembered_) {
            rememberedBackground_ = withBackground->GetBackgroundTexture();
            backgroundRemembered_ = true;
        }
        withBackground->SetBackgroundTexture(background);
    }
    label->SetText(text);
    // The label lies close to the pointer, so it must not take the input meant for what is under
    // it.
    label->SetNoInput(true);
    label->SetColor(colour);
    // Has to be set before UpdateCursorText, which returns at once while the flag is false. The
    // text is set and refreshed before that call too, because the label's size is read there to
    // place it.
    cursorTextShown_ = true;
    label->RefreshText();
    UpdateCursorText();
    label->ShowNow();
    if (onTop)
        label->SetGfxParam(kOnTopGfxParam);
}

// Leaves the graphics parameter alone. A text shown with onTop has to be hidden through
// HideCursorTextEx(true) to return the label to the ordinary parameter.
void CHUD::HideCursorText() { HideCursorTextEx(false); }

void CHUD::HideCursorTextEx(bool onTop) {
    const std::shared_ptr<CLabel> label = cursorLabel_.Lock();
    if (!label)
        return;
    cursorTextShown_ = false;
    label->Hide();
    label->SetText(std::string());
    if (onTop)
        label->SetGfxParam(kOrdinaryGfxParam);
    // With the label's own texture A, a show with B and then one with C still remember A, and A is
    // put back here. The flag decides, not the string, since the label's own texture name may
    // itself be empty.
    if (const auto withBackground = DynamicCast<CLabelWithBackground>(label); withBackground && backgroundRemembered_)
        withBackground->SetBackgroundTexture(rememberedBackground_);
    backgroundRemembered_ = false;
    rememberedBackground_.clear();
}

void CHUD::PlaceLabel(CLabel& label, float x, float y) const {
    // Positions are worked out for the label's corner, while the pivot is kept in the label's
    // local units, so it is converted to world units before it is added.
    const vec2 pivot = label.LocalVectorToWorld(label.GetPivot());
    label.SetPositionAbsolute(vec2{x + pivot.x, y + pivot.y});
    // Also brings the label back after UpdateCursorText hid it for a pointer outside the window.
    label.ShowNow();
}

void CHUD::UpdateCursorText() {
    if (!cursorTextShown_)
        return;
    const std::shared_ptr<CLabel> label = cursorLabel_.Lock();
    if (!label)
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    // The shown state stays: the text comes back with the pointer.
    if (!input || !input->IsPointerOverWindow()) {
        label->Hide();
        return;
    }
    // Converted to world units, so that the size can be compared with the game resolution below.
    const vec2 labelSize = label->LocalVectorToWorld(vec2{label->GetWidth(), label->GetHeight()});
    float x = 0.0f;
    float y = 0.0f;
    // How far the text jumps when it flips: the object's or the cursor's width.
    float beside = 0.0f;
    // An object that has died, or that is not a CHierarchyObject2D, leaves the cast empty, and the
    // text follows the pointer instead.
    if (const auto object = DynamicCast<CHierarchyObject2D>(contextObject_.lock())) {
        // Measured unrotated.
        const float rotation = object->GetRotation();
        if (rotation != 0.0f)
            object->SetRotation(0.0f);
        const vec2 origin = object->LocalToWorld(vec2{0.0f, 0.0f}, true);
        const vec2 size = object->LocalVectorToWorld(vec2{object->GetWidth(), object->GetHeight()});
        // Put back before anything else is done, so the object keeps its rotation and only the two
        // measurements see it unrotated.
        if (rotation != 0.0f)
            object->SetRotation(rotation);
        const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
        const bool leftHanded = profiles && profiles->IsLeftHandedMode();
        // In left-handed mode the text starts at the object's right edge, otherwise it ends at its
        // left edge. In both cases the middle of the label's height lies at origin.y + size.y.
        x = leftHanded ? origin.x + size.x : origin.x - labelSize.x;
        y = origin.y + size.y - 0.5f * labelSize.y;
        beside = size.x;
    } else {
        // core cannot be null here: without it there is no input either, and the function has
        // already returned.
        const std::shared_ptr<ICursor> cursor = core->GetCursor();
        vec2 tip = input->GetPointerPosition();
        vec2 cursorSize{};
        if (cursor) {
            const SCursorDesc& current = cursor->GetCurrentLayerRecord();
            // Goes from the pointer position back by the hot spot and then on by the cursor's own
            // hint offset. With the pointer at (500, 300), hot spot (16, 16), offset (20, 20), a
            // 32 by 32 cursor and an 80 by 24 label, tip is (504, 304) and the label's corner
            // (408, 296).
            tip = vec2{tip.x - current.hotSpot.x + current.hintContextOffset.x,
                       tip.y - current.hotSpot.y + current.hintContextOffset.y};
            cursorSize = cursor->GetCursorSize();
        }
        // Without a cursor its size stays zero, and the label's right and lower edges meet at the
        // pointer position.
        x = tip.x - 0.5f * cursorSize.x - labelSize.x;
        y = tip.y + 0.5f * cursorSize.y - labelSize.y;
        beside = cursorSize.x;
    }
    const SIntSize resolution = CProject::GetGameResolution();
    const float width = static_cast<float>(resolution.width);
    const float height = static_cast<float>(resolution.height);
    // A label over the right edge moves to the left side, past the object or cursor and the gap.
    // In left-handed mode, with an object from 900 to 1000, an 80 wide label and a 1024 wide game,
    // x is 1000 and the label would end at 1080. It goes to 1000 - 10 - 80 - 100 = 810 and ends at
    // 890, ten units before the object.
    if (x + labelSize.x > width)
        x = x - kFlipGap - labelSize.x - beside;
    else if (x < 0.0f)
        x = x + kFlipGap + labelSize.x + beside;
    // Vertically the label is pushed back inside, not flipped. The upper edge is checked last, so
    // a label taller than the game area starts at 0 and loses its lower part.
    if (y + labelSize.y > height)
        y = height - labelSize.y;
    if (y < 0.0f)
        y = 0.0f;
    PlaceLabel(*label, x, y);
}

// The black bars.

bool CHUD::ConnectBlackbarsEnd(CScenario& scenario, const std::shared_ptr<CHierarchyObject>& target,
                               const std::string& function, const char* ownCallback) {
    // Without a caller the HUD's own callback is not connected either, since its only work is to
    // remove the connections made here.
    if (!target || function.empty())
        return false;
    const bool connected = scenario.ConnectTrigger(kOnEnd, target, function, false);
    // Connected after the caller's function because it removes the scenario's end trigger. The
    // answer reports only the caller's connection.
    scenario.ConnectTrigger(kOnEnd, GetSelf(), ownCallback, false);
    return connected;
}

bool CHUD::ShowBlackbarsEx(const std::shared_ptr<CHierarchyObject>& target, const std::string& function) {
    const std::shared_ptr<CWidget> widget = blackbarsWidget_.Lock();
    // False does not mean that the bars failed to appear. It is also the answer when they are
    // already shown, when they appear without a scenario and when no callback was given. In all
    // these cases the caller's function will not be called, so a caller that waits for it must
    // check the answer.
    if (!widget || !blackbarsHidden_)
        return false;
    // Activity changes and scenarios can run code of other objects. This share keeps the HUD alive
    // until the function returns, even if that code drops the last other one.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Deactivate();
    // Set before the scenario plays, so a second show call made in the meantime ends at the check
    // above.
    blackbarsHidden_ = false;
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(widget->FindChild(kShowScenario));
    if (!scenario) {
        widget->ShowNow();
        return false;
    }
    scenario->Play();
    scenario->Replay();
    return ConnectBlackbarsEnd(*scenario, target, function, "OnBlackbarsShown");
}

bool CHUD::HideBlackbarsEx(const std::shared_ptr<CHierarchyObject>& target, const std::string& function) {
    const std::shared_ptr<CWidget> widget = blackbarsWidget_.Lock();
    if (!widget || blackbarsHidden_)
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Activate();
    blackbarsHidden_ = true;
    bool connected = false;
    // Unlike the show path, a missing scenario does not end the function, because the labels must
    // be emptied either way. They are emptied at once, even while the scenario is still playing.
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(widget->FindChild(kHideScenario))) {
        scenario->Play();
        scenario->Replay();
        connected = ConnectBlackbarsEnd(*scenario, target, function, "OnBlackbarsHidden");
    } else {
        widget->Hide();
    }
    // Texts shown on the bars, subtitles for one, go with them.
    if (const std::shared_ptr<CHierarchyObjectCollection> labels =
            widget->CollectDescendantsOfClass(CLabel::StaticClassInfo()))
        for (std::size_t index = 0; index < labels->GetCount(); ++index)
            if (const std::shared_ptr<CLabel> label = DynamicCast<CLabel>(labels->GetItem(index)))
                label->SetPlainText(std::string());
    return connected;
}

void CHUD::ShowBlackbars() { ShowBlackbarsEx(nullptr, std::string()); }

void CHUD::HideBlackbars() { HideBlackbarsEx(nullptr, std::string()); }

void CHUD::OnBlackbarsShown() {
    const std::shared_ptr<CWidget> widget = blackbarsWidget_.Lock();
    // The scenario is looked up again by its child name, as no pointer to it is kept. Removing the
    // trigger stops the next show from also calling the function of the previous caller.
    if (const auto scenario = widget ? DynamicCast<CScenario>(widget->FindChild(kShowScenario)) : nullptr)
        scenario->RemoveTrigger(kOnEnd);
}

void CHUD::OnBlackbarsHidden() {
    const std::shared_ptr<CWidget> widget = blackbarsWidget_.Lock();
    // The same for the hide scenario, whose connections are separate from those of the show
    // scenario.
    if (const auto scenario = widget ? DynamicCast<CScenario>(widget->FindChild(kHideScenario)) : nullptr)
        scenario->RemoveTrigger(kOnEnd);
}

} // namespace Velto
