/*
 * Gives both panel test files a fixture that puts a logging renderer in place of a real one and
 * collects panel events as lines of text. Watch() ties a panel's four triggers to the recorder's
 * registered functions, logged actions append to the same list, and TakeEvents() hands the lines
 * over and empties it. A test therefore compares exactly what happened since the last take, in
 * order. Image calls go to a separate log on the image itself, reached through ImageOf().
 */
#pragma once
// The panel suites' fixture: the widget fixture with a logging image renderer installed, a
// recorder of the panel events, an action that logs when its group runs, and a class derived
// from CPanel.
#include "widget_test_support.h"

#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "scripting/action_logic.h"
#include "support/gfx_doubles.h"
#include "widgets/fader.h"
#include "widgets/frame.h"
#include "widgets/frame_decorator.h"
#include "widgets/localized_widget.h"
#include "widgets/panel.h"
#include "widgets/snap_panel.h"
#include "widgets/uv_panel.h"
#include "widgets/wide_panel.h"

#include <functional>

namespace Velto::Test {

class CPanelEventRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // Watch() connects to these functions by the quoted names, so a name changed here has to
        // change there as well. The functions can stay private because their addresses are taken
        // inside the class.
        classInfo->AddFunction(MakeFunctionDef("RecordStart", &CPanelEventRecorder::Start));
        classInfo->AddFunction(MakeFunctionDef("RecordStop", &CPanelEventRecorder::Stop));
        classInfo->AddFunction(MakeFunctionDef("RecordLoop", &CPanelEventRecorder::Loop));
        classInfo->AddFunction(MakeFunctionDef("RecordEnd", &CPanelEventRecorder::End));
        return true;
    }
    std::vector<std::string> log;

private:
    void Start() { log.push_back("OnStart"); }
    void Stop() { log.push_back("OnStop"); }
    void Loop() { log.push_back("OnLoop"); }
    void End() { log.push_back("OnEnd"); }
};

class CLoggedAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        // Without a log the action still reports success, so it can sit in a tree that nobody
        // watches.
        if (log != nullptr)
            log->push_back(GetName());
        return true;
    }
    // Not owned: it points into the recorder, which has to outlive the action's last run.
    // TakeEvents() swaps the contents and leaves the vector in place, so the pointer stays good.
    std::vector<std::string>* log = nullptr;
};

// Differs from CPanel in nothing but its class, for checks that depend on the exact class of an
// object.
class CDerivedTestPanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class PanelFixture : public WidgetFixture {
protected:
    void SetUp() override {
        // The base comes first because the recorder is created in its hierarchy; TearDown() goes
        // the opposite way and lets go of the recorder before the base cleans up.
        WidgetFixture::SetUp();
        events = DynamicCast<CPanelEventRecorder>(
            hierarchy->NewObjectOfClass("Events", ClassInfoOf<CPanelEventRecorder>(), nullptr));
        ASSERT_TRUE(events);
    }
    void TearDown() override {
        events.reset();
        WidgetFixture::TearDown();
    }

    void Watch(const std::shared_ptr<CPanel>& panel) {
        const auto self = std::static_pointer_cast<CRttiClass>(events->GetSelf());
        EXPECT_TRUE(panel->ConnectTrigger("OnStart", self, "RecordStart", false));
        EXPECT_TRUE(panel->ConnectTrigger("OnStop", self, "RecordStop", false));
        EXPECT_TRUE(panel->ConnectTrigger("OnLoop", self, "RecordLoop", false));
        EXPECT_TRUE(panel->ConnectTrigger("OnEnd", self, "RecordEnd", false));
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events->log, {}); }

    // A borrowed pointer that is good while the panel keeps this image. Ask again after the
    // texture was cleared and set, as that builds a new image.
    static LoggingImage* ImageOf(const CPanel& panel) { return Logged(panel.GetImage()); }

    // Through the registered field, as a loader sets it.
    template <class T>
    static bool SetField(CRttiClass& object, const char* name, T value) {
        // The value is passed by address, so T must be the field's own type: callers write 0u,
        // 2.0f or std::string(...) on purpose. An unknown field name gives false.
        const auto field = object.GetClassTypeInfo()->FindField(name);
        return field && field->SetValue(&object, &value, 0);
    }

    // Declared before the installation that takes it: members are initialised in this order and
    // destroyed in reverse, so the renderer exists for as long as it is installed.
    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    RendererInstallation installation{renderer};
    std::shared_ptr<CPanelEventRecorder> events;
};

} // namespace Velto::Test
