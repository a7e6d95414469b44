/*
 * Lets a widget test build a small object tree, fire events and compare the result as plain
 * strings. The event table drives both halves of the recorder: registration turns each row into
 * one reflected function, and Watch later connects the same rows under names built by the same
 * rule. WidgetFixture installs the core before it registers classes and creates objects, and
 * uninstalls it after they are cleared. A test makes widgets with Make, hands one to Watch and
 * reads the strings back through TakeLog.
 */
#pragma once
// The widget suites' fixture: an engine core answering what a test sets (files, platform),
// every class of the layers up to scripting registered, one game hierarchy, and a recorder
// whose registered functions log each widget event by name, in firing order.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/gesture_event_info.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "support/null_engine_core.h"
#include "widgets/widget.h"
#include "widgets/widgets_classes.h"

namespace Velto::Test {

// Every event of the widget and the argument it carries.
enum class EventArgument { None, Position, Drag, Grab };
// The name serves three times: as the trigger to connect, as the tail of the recording function's
// name and as the text written to the log.
struct SWidgetEvent {
    const char* name;
    EventArgument argument;
};
// A row's position is the template argument N of its handler, and its argument kind picks the
// handler's signature. A new row is registered and connected with no other edit.
inline constexpr SWidgetEvent kWidgetEvents[] = {
    {"OnMouseEnter", EventArgument::None},         {"OnMouseLeave", EventArgument::None},
    {"OnMouseMoveOver", EventArgument::None},      {"OnMouseButtonDown", EventArgument::None},
    {"OnMouseLeftButtonDown", EventArgument::None}, {"OnMouseRightButtonDown", EventArgument::None},
    {"OnMouseMiddleButtonDown", EventArgument::None}, {"OnMouseButtonUp", EventArgument::None},
    {"OnMouseLeftButtonUp", EventArgument::None},  {"OnMouseRightButtonUp", EventArgument::None},
    {"OnMouseMiddleButtonUp", EventArgument::None}, {"OnClick", EventArgument::Position},
    {"OnTouchClick", EventArgument::None},         {"OnMouseClick", EventArgument::None},
    {"OnMouseLeftClick", EventArgument::None},     {"OnMouseRightClick", EventArgument::None},
    {"OnMouseMiddleClick", EventArgument::None},   {"OnRotateStart", EventArgument::None},
    {"OnRotateUpdate", EventArgument::None},       {"OnRotateEnd", EventArgument::None},
    {"OnRotateCancel", EventArgument::None},       {"OnZoomStart", EventArgument::None},
    {"OnZoomUpdate", EventArgument::None},         {"OnZoomEnd", EventArgument::None},
    {"OnZoomCancel", EventArgument::None},         {"OnFadeInFinished", EventArgument::None},
    {"OnFadeOutFinished", EventArgument::None},    {"OnDragStart", EventArgument::Drag},
    {"OnDragUpdate", EventArgument::Drag},         {"OnDragEnd", EventArgument::Drag},
    {"OnDragCancel", EventArgument::Drag},         {"OnGrabStart", EventArgument::Grab},
    {"OnGrabUpdate", EventArgument::Grab},         {"OnGrabEnd", EventArgument::Grab},
    {"OnGrabCancel", EventArgument::Grab},
};
inline constexpr std::size_t kWidgetEventCount = std::size(kWidgetEvents);

// Logs "<event>" (with "(x,y)" for a position), and, for gesture events, the watched
// widget's absolute position at that moment.
class CEventRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The handlers are templates over the row index, so the table is expanded at compile time
    // instead of looped over. Show and hide are not in the table and are added by hand, as Watch
    // connects them by hand.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        Register(classInfo, std::make_index_sequence<kWidgetEventCount>{});
        classInfo->AddFunction(MakeFunctionDef("RecordShow", &CEventRecorder::RecordShow));
        classInfo->AddFunction(MakeFunctionDef("RecordHide", &CEventRecorder::RecordHide));
        return true;
    }

    // Connects every widget event, and "OnShow" and "OnHide", to this recorder.
    void Watch(const std::shared_ptr<CWidget>& widget) {
        // A plain pointer that does not own the widget, which must stay alive while gesture events
        // can still arrive. A second call moves position logging to the new widget but does not
        // disconnect the earlier one.
        watched = widget.get();
        const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
        // A failed connection is reported with its event name and the loop goes on, so one run
        // shows all the names that do not connect.
        for (const SWidgetEvent& event : kWidgetEvents)
            EXPECT_TRUE(widget->ConnectTrigger(event.name, self, FunctionName(event.name), false)) << event.name;
        EXPECT_TRUE(widget->ConnectTrigger("OnShow", self, "RecordShow", false));
        EXPECT_TRUE(widget->ConnectTrigger("OnHide", self, "RecordHide", false));
    }
    // "OnClick" becomes "RecordOnClick". Registration and Watch both call this, so the two names
    // cannot drift apart.
    static std::string FunctionName(const char* event) { return std::string("Record") + event; }

    std::vector<std::string> log;
    CWidget* watched = nullptr;

private:
    // The comma fold runs left to right, so functions are added in table order.
    template <std::size_t... N>
    static void Register(const std::shared_ptr<CClassTypeInfo>& classInfo, std::index_sequence<N...>) {
        (RegisterOne<N>(classInfo), ...);
    }
    template <std::size_t N>
    static void RegisterOne(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        const std::string name = FunctionName(kWidgetEvents[N].name);
        // The choice is made at run time, so all four handler templates must compile for every N,
        // though one is registered. For N = 11, "OnClick", that is AtPosition<11> under
        // "RecordOnClick".
        switch (kWidgetEvents[N].argument) {
        case EventArgument::None:
            classInfo->AddFunction(MakeFunctionDef(name, &CEventRecorder::Plain<N>));
            break;
        case EventArgument::Position:
            classInfo->AddFunction(MakeFunctionDef(name, &CEventRecorder::AtPosition<N>));
            break;
        case EventArgument::Drag:
            classInfo->AddFunction(MakeFunctionDef(name, &CEventRecorder::Dragged<N>));
            break;
        case EventArgument::Grab:
            classInfo->AddFunction(MakeFunctionDef(name, &CEventRecorder::Grabbed<N>));
            break;
        }
    }
    // The function gets no argument that tells events apart; N in its type is what links it to its
    // row.
    template <std::size_t N>
    void Plain() {
        log.push_back(kWidgetEvents[N].name);
    }
    template <std::size_t N>
    void AtPosition(vec2 position) {
        log.push_back(std::string(kWidgetEvents[N].name) + "(" + Vec2ToString(position) + ")");
    }
    template <std::size_t N>
    void Dragged(SDragGestureEventInfo* info) {
        // The record is tested for null and never read, so the log shows whether one was passed,
        // not what it held.
        Gesture(kWidgetEvents[N].name, info != nullptr);
    }
    template <std::size_t N>
    void Grabbed(SGrabGestureEventInfo* info) {
        Gesture(kWidgetEvents[N].name, info != nullptr);
    }
    // Gives lines such as "OnDragStart at " or "OnDragEnd without record at ", each followed by
    // the position. The position is read during the call, so a test can tell whether the widget
    // moved before or after the event fired.
    void Gesture(const char* name, bool hasRecord) {
        std::string line = std::string(name) + (hasRecord ? "" : " without record");
        // Before the first Watch there is no widget, and the line ends without a position.
        if (watched != nullptr)
            line += " at " + Vec2ToString(watched->GetPositionAbsolute());
        log.push_back(line);
    }
    void RecordShow() { log.push_back("OnShow"); }
    void RecordHide() { log.push_back("OnHide"); }
};

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        // Runs once all four groups are registered; a failure here ends SetUp, and the test body
        // is not run.
        ASSERT_TRUE(InitAllTypes());
        hierarchy = CreateHierarchy(false, false);
        ASSERT_TRUE(hierarchy);
        recorder = DynamicCast<CEventRecorder>(hierarchy->NewObjectOfClass("Recorder", ClassInfoOf<CEventRecorder>(),
                                                                           nullptr));
        ASSERT_TRUE(recorder);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so it does not hold the recorder past the
        // clearing of its hierarchy.
        recorder.reset();
        for (const auto& each : hierarchies)
            each->Clear();
        hierarchies.clear();
        hierarchy->Clear();
        hierarchy.reset();
        // Uninstalled last, so that code run by the Clear calls above still finds a core.
        SetEngineCore(nullptr);
    }

    // Without a target the object goes into the fixture's main hierarchy. The result is empty when
    // the new object is not a T.
    template <class T = CWidget>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                            CHierarchy* in = nullptr) {
        CHierarchy& target = in ? *in : *hierarchy;
        return DynamicCast<T>(target.NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // The hierarchy is also kept in the fixture's list, so TearDown clears it and the test need
    // not.
    std::shared_ptr<CHierarchy> MakeEditorHierarchy() {
        auto made = CreateHierarchy(true, false);
        hierarchies.push_back(made);
        return made;
    }
    // The recorder's log since the last call.
    std::vector<std::string> TakeLog() { return std::exchange(recorder->log, {}); }

    // Declared first and therefore destroyed last, after the pointers below it.
    NullEngineCore core;
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CHierarchy>> hierarchies;
    std::shared_ptr<CEventRecorder> recorder;
};

} // namespace Velto::Test
