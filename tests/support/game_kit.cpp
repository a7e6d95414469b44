/*
 * Brings up the engine core, class registration and a hierarchy for each test, and takes them down
 * again afterwards. SetUp registers classes before initialising the types, and makes the hierarchy
 * only once that has succeeded. TearDown clears the hierarchies while the core and the active log
 * are still in place. The log-writing action and the trigger recorder reach the fixture's log
 * through one static pointer.
 */
#include "support/game_kit.h"

#include "core/value_text.h"
#include "game/objects/game_classes.h"
#include "game/objects/game_objects_library.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/action_probe.h"
#include "scripting/scripting_classes.h"
#include "widgets/widgets_classes.h"

namespace Velto::Test {

VELTO_RTTI_CLASS(CGameKitEventAction, CActionLogic, "CGameKitEventAction", 0);
VELTO_RTTI_CLASS(CGameKitTriggerRecorder, CHierarchyObject, "CGameKitTriggerRecorder", 0);

// Returns a reference to the pointer so that SetUp and TearDown can assign through it. While it is
// null, the action and the recorder write nothing.
GameKitLog*& ActiveGameKitLog() {
    static GameKitLog* log = nullptr;
    return log;
}

bool CGameKitTriggerRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGameKitTriggerRecorder;
    // Watch uses a trigger's name as the function's name too, so a trigger can be watched only if
    // it is registered here under the same spelling.
    classInfo->AddFunction(MakeFunctionDef("OnMouseClick", &C::MouseClick));
    classInfo->AddFunction(MakeFunctionDef("OnMouseLeftClick", &C::MouseLeftClick));
    classInfo->AddFunction(MakeFunctionDef("OnClick", &C::Click));
    classInfo->AddFunction(MakeFunctionDef("OnFadeOutFinished", &C::FadeOutFinished));
    classInfo->AddFunction(MakeFunctionDef("OnFadeInFinished", &C::FadeInFinished));
    return true;
}

bool CGameKitTriggerRecorder::Watch(const std::shared_ptr<CHierarchyObject>& object,
                                    const std::vector<std::string>& triggers) {
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    bool ok = object != nullptr;
    for (const std::string& trigger : triggers)
        ok = object && object->ConnectTrigger(trigger, self, trigger, false) && ok;
    return ok;
}

void CGameKitTriggerRecorder::Click(vec2 point) { Record("OnClick(" + Vec2ToString(point) + ")"); }

ActionProbeScope::ActionProbeScope() {
    ResetActionProbe();
    SetActionProbeMode(true);
}

// The reset drops the probe's result, so ProgressFound must be read while the scope is alive.
// Scopes should not be nested: the inner one's end turns the mode off for the outer one.
ActionProbeScope::~ActionProbeScope() {
    SetActionProbeMode(false);
    ResetActionProbe();
}

bool ActionProbeScope::ProgressFound() const { return WasProgressFoundInProbe(); }

void GameKit::SetUp() {
    ActiveGameKitLog() = &log;
    SetEngineCore(&core);
    core.cursor = cursor;
    RegisterHierarchyClasses();
    RegisterSceneClasses();
    RegisterWidgetsClasses();
    RegisterScriptingClasses();
    RegisterGameClasses();
    // The program makes the game's object library right after the core.
    GameObjectsLibrary::RegisterClasses();
    // Called for their effect, with the results dropped; they belong before InitAllTypes, like the
    // registrations above.
    CGameKitEventAction::StaticClassInfo();
    CGameKitTriggerRecorder::StaticClassInfo();
    ASSERT_TRUE(InitAllTypes());
    owner = MakeFakeOwner();
    hierarchy = CreateHierarchy(IsEditor(), false);
    ASSERT_TRUE(hierarchy);
    hierarchy->SetOwner(owner);
}

std::shared_ptr<CHierarchy> GameKit::MakeSecondHierarchy() {
    std::shared_ptr<CHierarchy> second = CreateHierarchy(false, false);
    second->SetOwner(owner);
    secondHierarchies_.push_back(second);
    return second;
}

void GameKit::TearDown() {
    for (const std::shared_ptr<CHierarchy>& second : secondHierarchies_)
        second->Clear();
    secondHierarchies_.clear();
    // A failed assertion in SetUp returns early, yet GoogleTest still runs TearDown, so the
    // hierarchy may be null here.
    if (hierarchy)
        hierarchy->Clear();
    hierarchy.reset();
    owner.reset();
    SetEngineCore(nullptr);
    ActiveGameKitLog() = nullptr;
}

// LogEvent(button, "OnClick") makes "OnClick_log" under the button, and running it writes
// "OnClick". Returns null when the action can't be made.
std::shared_ptr<CGameKitEventAction> GameKit::LogEvent(const std::shared_ptr<CHierarchyObject>& object,
                                                       const std::string& event) {
    auto action = Make<CGameKitEventAction>(event + "_log", object);
    if (action)
        action->label = event;
    return action;
}

std::shared_ptr<CGameKitTriggerRecorder> GameKit::WatchTriggers(const std::shared_ptr<CHierarchyObject>& object,
                                                                const std::vector<std::string>& triggers) {
    auto recorder = Make<CGameKitTriggerRecorder>("TriggerRecorder");
    // A failed connection marks the test as failed but lets it go on, so the returned recorder may
    // be null.
    EXPECT_TRUE(recorder && recorder->Watch(object, triggers));
    return recorder;
}

// At 1/64 second a frame, 64 frames advance the hierarchy by exactly one second; zero or a
// negative count does nothing.
void GameKit::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame)
        hierarchy->Update(kFrameTime);
}

} // namespace Velto::Test
