#pragma once
// What the save, load and clone suites share: an object class with a value,
// a reference to another object, a trigger and a function, which logs its
// life-cycle hooks; and a fixture whose engine core has a real file system
// over a temporary game folder. The class is defined in
// hierarchy_save_load_test.cpp.
#include "core/service_creators.h"
#include "engine/engine_core.h"
#include "engine/kyve.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy_test_support.h"
#include "io/file_system_fixture.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/reference_ptr.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class CLinkedObject : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override { Log("loaded"); }
    void OnEnter() override { Log("enter"); }
    void OnActivatedLate() override { Log("late"); }
    void Ping() { ++pings; }

    // "<event> <name>" in call order, across every object.
    static std::vector<std::string>& HookLog() {
        static std::vector<std::string> log;
        return log;
    }

    std::int32_t count = 0;
    std::string label;
    reference_ptr<CRttiClass> partner;
    std::vector<reference_ptr<CRttiClass>> partners;
    int pings = 0;

private:
    void Log(const char* event) { HookLog().push_back(std::string(event) + " " + GetName()); }
};

class SaveLoadFixture : public HierarchyFixture {
protected:
    void SetUp() override {
        HierarchyFixture::SetUp();
        CLinkedObject::HookLog().clear();
    }
    void TearDown() override {
        HierarchyFixture::TearDown();
        if (filesStarted_)
            core.ReleaseServices(creators_);
    }

    // The file system over the game folder "Game" as it is now; later files
    // are found after Refresh.
    IFileSystem& StartFiles() {
        if (!filesStarted_) {
            // A map that holds a name lets paths outside it open from disk.
            folder.Put("Game/placeholder.txt");
            std::shared_ptr<IFileSystem> files = MakeFileSystem(Roots("Game"));
            creators_.fileSystem.create = [files](const SServiceContext&) { return files; };
            SEngineStartupInfo startup;
            EXPECT_TRUE(core.CreateServices(startup, creators_));
            filesStarted_ = true;
        }
        return *core.GetFileSystem();
    }

    std::shared_ptr<CLinkedObject> MakeLinked(const std::string& name,
                                              const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                              const std::shared_ptr<CHierarchy>& in = nullptr) {
        const std::shared_ptr<CHierarchy>& target = in ? in : hierarchy;
        return std::static_pointer_cast<CLinkedObject>(target->NewObject(name, "CTestLinkedObject", parent));
    }

    // Door { Frame (hidden) { Hinge }, Knob } under the root: Frame refers to
    // Knob, Knob to an object outside the tree, Door's OnClick calls Knob's Ping.
    std::shared_ptr<CLinkedObject> MakeDoor(const std::shared_ptr<CHierarchyObject>& outside) {
        const auto door = MakeLinked("Door");
        const auto frame = MakeLinked("Frame", door);
        frame->SetHidden(true);
        frame->count = 7;
        MakeLinked("Hinge", frame)->label = "brass";
        const auto knob = MakeLinked("Knob", door);
        frame->partner = std::static_pointer_cast<CRttiClass>(knob);
        frame->partners = {std::static_pointer_cast<CRttiClass>(knob), std::static_pointer_cast<CRttiClass>(door)};
        knob->partner = std::static_pointer_cast<CRttiClass>(outside);
        EXPECT_TRUE(door->ConnectTrigger("OnClick", knob, "Ping", false));
        return door;
    }

    static std::vector<std::string> ChildNames(const CHierarchyObject& object) {
        std::vector<std::string> names;
        for (const CHierarchyObject* child : object.GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    GameFolder folder;

private:
    SServiceCreators creators_;
    bool filesStarted_ = false;
};

} // namespace Velto::Test
