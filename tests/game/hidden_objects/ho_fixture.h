/*
 * Sets up a game world in which what a hidden-object game does to its surroundings can be read
 * back as ordered lines of text. The owner, the list and the trigger recorder look up the active
 * log at the moment of a call and drop the line when there is none, while the reporter writes to
 * the log it was built with. HOFixture registers the test classes, lets the kit set itself up,
 * then puts the clock owner on the hierarchy. Tests build their objects with the Make helpers,
 * steer time and content through clockOwner and compare the lines logged.
 */
#pragma once
// The hidden-object suites' fixture: the game kit with an owner that keeps a settable content
// clock, answers the content kind and logs achievement events, a recording event reporter,
// and an item list that is active and takes or refuses finds as a test says.
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "support/event_reporter_double.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_event.h"
#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"
#include "scripting/targets/project_targets.h"
#include "support/game_kit.h"

#include <string>

namespace Velto::Test {

class HOClockOwner : public FakeHierarchyOwner, public IMinigameHost, public IProjectTarget {
public:
    // Time stands still until a test writes clock, which makes play times exact: a run from 1000
    // to 1250 is 250.
    std::uint32_t GetGameContentValue() const override { return clock; }
    std::shared_ptr<CHierarchy> GetCurrentScene() const override { return nullptr; }
    void RequestSave() override {}
    void PostAchievementEvent(const AchievementEvent& event) override {
        if (GameKitLog* log = ActiveGameKitLog()) {
            // The value is written only when it is not zero: id 5, kind 4 and value 768 give
            // "event 5/4/768", while kind 1 with value 0 gives "event 5/1".
            std::string line = "event " + std::to_string(event.eventId) + "/" + std::to_string(event.eventKind);
            if (event.value != 0)
                line += "/" + std::to_string(event.value);
            log->push_back(line);
        }
    }
    bool IsCE() override { return false; }
    int GetCurrentNodeKind() const override { return 0; }
    bool IsInMainMenu() const override { return false; }
    std::shared_ptr<CHierarchy> GetHierarchyOfNode(const std::shared_ptr<CHierarchyObject>&) const override {
        return nullptr;
    }
    void RequestPlay(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> FindDialogForContent(const std::string&) const override { return nullptr; }
    int GetGameContentType() const override { return contentType; }
    bool StartFastForward(const std::shared_ptr<CHierarchyObject>&, bool) override { return false; }

    std::uint32_t clock = 0;
    // Under the default 0 an instance flagged as extras claims no items; a test sets 2 to play
    // that content.
    int contentType = 0;
};

// Logs the named sounds it is asked for and the save requests.
class SoundLoggingOwner final : public HOClockOwner {
public:
    // Answers true even when no log is active, so the answer never depends on whether the line was
    // kept.
    bool PlayMechanicsSound(const std::string& name) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("sound " + name);
        return true;
    }
    // The base owner swallows save requests, so only suites using this owner have to list them in
    // their expected logs.
    void RequestSave() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("save request");
    }
};

// Keeps a reference to the log, not a copy, so the log must outlive the reporter. Path and time go
// into one line, so an expected entry pins both.
class RecordingHOReporter final : public InstalledEventReporter {
public:
    RecordingHOReporter(NullEngineCore& core, GameKitLog& log) : InstalledEventReporter(core), log(log) {}
    void ReportStartHoGame(const char* path) override { log.push_back("startho " + PathText(path)); }
    void ReportFinishHo(const char* path, std::int32_t ms) override {
        log.push_back("finishho " + PathText(path) + " " + std::to_string(ms));
    }
    void ReportHoMinigameUsed(const char* path, std::int32_t ms) override {
        log.push_back("hominigameused " + PathText(path) + " " + std::to_string(ms));
    }
    GameKitLog& log;
};

// "CTestActiveHOInventory": active while `active`, takes a find while `accepts`.
class CTestActiveHOInventory : public CHOInventory {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsActive() const override { return active; }
    bool OnItemFound(const std::shared_ptr<CHOItemBase>& item) override {
        // The offer is logged before the answer is given, so a refused find leaves its line as
        // well.
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("offered " + item->GetName());
        return accepts;
    }
    // The taken item stays on its way, so a test sees the find alone.
    void PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>&) override {}
    bool active = true;
    // Finds are refused until a test asks for the opposite.
    bool accepts = false;
};
VELTO_RTTI_CLASS_INLINE(CTestActiveHOInventory, CHOInventory, "CTestActiveHOInventory", 0);

// "CTestHOTriggerLog": writes the instance triggers it is connected to into the kit's log.
class CHOTriggerLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Triggers reach these private methods by their registered names, so each string here must
    // match the one WatchInstance passes to ConnectTrigger.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CHOTriggerLog;
        classInfo->AddFunction(MakeFunctionDef("Started", &C::Started));
        classInfo->AddFunction(MakeFunctionDef("Finished", &C::Finished));
        classInfo->AddFunction(MakeFunctionDef("Paused", &C::Paused));
        classInfo->AddFunction(MakeFunctionDef("Won", &C::Won));
        return true;
    }

private:
    static void Write(const char* line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
    void Started() { Write("trigger started"); }
    void Finished() { Write("trigger finished"); }
    void Paused() { Write("trigger paused"); }
    void Won() { Write("trigger won"); }
};
VELTO_RTTI_CLASS_INLINE(CHOTriggerLog, CHierarchyObject, "CTestHOTriggerLog", 0);

class HOFixture : public GameKit {
protected:
    void SetUp() override {
        // Asking for the class info ahead of the kit's setup makes both test classes known before
        // any object of theirs is made.
        CTestActiveHOInventory::StaticClassInfo();
        CHOTriggerLog::StaticClassInfo();
        GameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        clockOwner = std::make_shared<HOClockOwner>();
        // The owner is given a shared pointer to itself and a fixed id before the hierarchy gets
        // it, so it is complete when the first call arrives.
        clockOwner->AttachSelf(clockOwner, KYVE_GUID{{0x0E0E0E0Eu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
        hierarchy->SetOwner(clockOwner);
    }
    // The owner is still held while the kit comes down, so a call made to it during that time
    // finds it alive; only then is it let go.
    void TearDown() override {
        GameKit::TearDown();
        clockOwner.reset();
    }

    // An inventory that has joined the list as a load would.
    template <class T = CHOInventory>
    std::shared_ptr<T> MakeInventory(const std::string& name, bool mini = false, bool frog = false) {
        auto inventory = Make<T>(name);
        // The kind is set before OnLoaded because the list joins there, and games look for a list
        // of their own kind.
        inventory->SetFlags(mini, frog);
        inventory->OnLoaded();
        return inventory;
    }
    // OnLoaded is left to the test: until it or ClaimOwnItems runs, the instance has not claimed
    // its items.
    std::shared_ptr<CHOInstance> MakeInstance(const std::string& name, std::int32_t order = 1,
                                              const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto instance = Make<CHOInstance>(name, parent);
        instance->FindProperty("Order Number", "")->SetInt(order);
        return instance;
    }
    // The instance's triggers written into the log as "trigger started" and so on.
    void WatchInstance(const std::shared_ptr<CHOInstance>& instance) {
        auto recorder = Make<CHOTriggerLog>(instance->GetName() + " triggers");
        const auto target = std::static_pointer_cast<CRttiClass>(recorder);
        EXPECT_TRUE(instance->ConnectTrigger("On HO Instance Started", target, "Started", false));
        EXPECT_TRUE(instance->ConnectTrigger("On HO Instance Finished", target, "Finished", false));
        EXPECT_TRUE(instance->ConnectTrigger("On HO Instance Paused", target, "Paused", false));
        EXPECT_TRUE(instance->ConnectTrigger("OnWin", target, "Won", false));
    }
    // A missing property ends only this helper: the test is marked failed but runs on. The group
    // is needed for properties such as "LaunchOnEnter", which sits under "Launch on enter
    // location".
    static void SetBoolField(const std::shared_ptr<CHierarchyObject>& object, const std::string& name, bool value,
                             const std::string& group = "") {
        const std::shared_ptr<IProperty> property = object->FindProperty(name, group);
        ASSERT_TRUE(property) << name;
        property->SetBool(value);
    }

    std::shared_ptr<HOClockOwner> clockOwner;
};

} // namespace Velto::Test
