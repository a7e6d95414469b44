/*
 * Gives the scroll suites one log of what a widget fired and which sounds it asked for. Listen
 * connects a widget's trigger to one of the recorder's registered functions, each of which appends
 * a fixed text to the log. The fake owner collects played sounds separately, and TakeScrollEvents
 * empties both into one list. SetUp of the base fixture must run first, because it supplies the
 * hierarchy that takes the owner and creates the recorder.
 */
#pragma once
// The scroll suites' fixture: the panel fixture with a fake owner that plays named sounds and
// a recorder of the scroll bar's and scroll area's events.
#include "panel_test_support.h"

#include "support/hierarchy_doubles.h"

namespace Velto::Test {

class CScrollEventRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // These names are what Listen passes as its function argument, so a renamed entry breaks the
    // connection.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("RecordChange", &CScrollEventRecorder::Change));
        classInfo->AddFunction(MakeFunctionDef("RecordSteady", &CScrollEventRecorder::Steady));
        classInfo->AddFunction(MakeFunctionDef("RecordScrollEnd", &CScrollEventRecorder::ScrollEnd));
        return true;
    }
    std::vector<std::string> log;

private:
    void Change() { log.push_back("On change value"); }
    void Steady() { log.push_back("ValueSteady"); }
    void ScrollEnd() { log.push_back("OnScrollEnd"); }
};

class ScrollFixture : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        owner = MakeFakeOwner();
        owner->mechanicsSounds = {"Tick"};
        hierarchy->SetOwner(owner);
        scrollEvents = DynamicCast<CScrollEventRecorder>(
            hierarchy->NewObjectOfClass("ScrollEvents", ClassInfoOf<CScrollEventRecorder>(), nullptr));
        ASSERT_TRUE(scrollEvents);
    }
    void TearDown() override {
        // Both references are dropped before the base fixture takes down its own state.
        scrollEvents.reset();
        owner.reset();
        PanelFixture::TearDown();
    }
    void Listen(const std::shared_ptr<CRttiClass>& object, const char* event, const char* function) {
        const auto self = std::static_pointer_cast<CRttiClass>(scrollEvents->GetSelf());
        EXPECT_TRUE(object->ConnectTrigger(event, self, function, false)) << event;
    }
    // The events since the last call, then each sound played meanwhile as "sound <name>".
    std::vector<std::string> TakeScrollEvents() {
        // Sounds follow the events whatever their real order, so a test cannot tell from this list
        // which came first.
        std::vector<std::string> taken = std::exchange(scrollEvents->log, {});
        for (const std::string& sound : std::exchange(owner->playedSounds, {}))
            taken.push_back("sound " + sound);
        return taken;
    }

    std::shared_ptr<FakeHierarchyOwner> owner;
    std::shared_ptr<CScrollEventRecorder> scrollEvents;
};

} // namespace Velto::Test
