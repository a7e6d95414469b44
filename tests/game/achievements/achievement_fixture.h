/*
 * Takes a test from a list of specs to a running achievement container. Start writes the specs as
 * hierarchy text into the mini project's folder, installs a recording profile manager and a fake
 * config, loads the project and gives the store an empty hierarchy, which the first update fills.
 * It has to run before the container, an achievement or an event object is asked for, since those
 * lookups go through store_ and hierarchy_. Events can then be handed to the container directly or
 * posted to the store and dispatched by its update.
 */
#pragma once
// The mini project with its achievements store over a real achievements hierarchy: the
// defaults file holds a container ("Enabled" on) and the achievements the test names; the
// profiles live in a per-test folder.
#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/achievement_doubles.h"
#include "support/fake_config.h"
#include "support/mini_project.h"
#include "support/profile_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// Derived fixtures extend SetUp after calling this one and TearDown before calling it.
class AchievementFixture : public ::testing::Test {
protected:
    // Achievements of the defaults file: name, category, type, step.
    struct Spec {
        // Goes into the text unescaped, so it must hold no quotes or markup. Get finds
        // achievements by this name, so it should be unique within a test.
        std::string name;
        int category = 8;
        int type = 1;
        // Progress added by a counted event: 1 completes at once, 0.25 takes four events.
        float step = 1.0f;
        // Raw PROPERTY elements, placed inside the achievement's schema as they are.
        std::string extra = {};
    };

    void SetUp() override {
        CTestAchievement::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
    }
    void TearDown() override {
        // The peer is set through a free function and would outlast the test, so a pack from one
        // test must not reach the next.
        SetFeaturePackPeer(nullptr);
        if (hierarchy_)
            hierarchy_->Clear();
    }

    static std::string DefaultsText(const std::vector<Spec>& achievements, const std::string& containerExtra = "") {
        std::string text = "<HIERARCHY>\n"
                           "<OBJECT NAME=\"achievements\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:9:1:0:0:0:0:0:0:0:1\">\n"
                           "<OBJECT NAME=\"Container\" CLASSNAME=\"CAchievementContainer\" "
                           "GUID=\"7:9:1:0:0:0:0:0:0:0:2\">\n"
                           "<SCHEMA><PROPERTY NAME=\"Enabled\">1</PROPERTY>" +
                           containerExtra + "</SCHEMA>\n";
        // The root and the container use 1 and 2 as the last GUID part; the achievements count up
        // from 10. The same specs therefore give the same GUIDs.
        int guid = 10;
        for (const Spec& spec : achievements) {
            text += "<OBJECT NAME=\"" + spec.name + "\" CLASSNAME=\"CTestAchievement\" GUID=\"7:9:1:0:0:0:0:0:0:0:" +
                    std::to_string(guid++) + "\"><SCHEMA><PROPERTY NAME=\"Category\">" +
                    std::to_string(spec.category) + "</PROPERTY><PROPERTY NAME=\"Type\">" +
                    std::to_string(spec.type) + "</PROPERTY><PROPERTY NAME=\"Step\">" + std::to_string(spec.step) +
                    "</PROPERTY><PROPERTY NAME=\"Title\">" + spec.name + " title</PROPERTY>" + spec.extra +
                    "</SCHEMA></OBJECT>\n";
        }
        text += "</OBJECT>\n</OBJECT>\n</HIERARCHY>\n";
        return text;
    }

    // Loads the project with the defaults and the profile of the name active (none for "").
    void Start(const std::vector<Spec>& achievements, const std::string& profile = "Ann",
               const std::string& containerExtra = "", const std::string& storeExtra = "") {
        mini_.Folder().Put(std::string(MiniProject::kRoot) + "/achievements.kyvemap",
                           DefaultsText(achievements, containerExtra));
        manager_->SetProfileFolder(profiles_.Path().string());
        // The creator captures a pointer of its own, not the fixture. It has to be in place before
        // the services start, as does the config's.
        const std::shared_ptr<RecordingProfileManager> manager = manager_;
        mini_.Creators().profileManager.create = [manager](const SServiceContext&) { return manager; };
        const auto config = std::make_shared<FakeConfig>();
        mini_.Creators().config.create = [config](const SServiceContext&) -> std::shared_ptr<IConfig> {
            return config;
        };
        mini_.StartServices();
        project_ = mini_.Load();
        ASSERT_TRUE(project_);
        // Without a current content the container would open no contexts.
        project_->SetCurrentGameContent(mini_.Node("Main game"));
        store_ = DynamicCast<CProject_Achievements>(mini_.Node("Achievements"));
        ASSERT_TRUE(store_);
        if (!storeExtra.empty()) {
            ASSERT_TRUE(store_->FindProperty(storeExtra, "")->SetBool(true));
        }
        hierarchy_ = std::static_pointer_cast<CHierarchy>(mini_.Core().CreateHierarchy(false, false));
        hierarchy_->SetOwner(project_);
        store_->SetAchievementsHierarchy(hierarchy_);
        manager_->Activate(profile);
        // The first update loads the profile's file or the defaults.
        store_->UpdateAchievements();
        ASSERT_TRUE(Container());
    }

    // Asks the store anew each time, so a test does not hold on to a container that a reload has
    // replaced.
    std::shared_ptr<CAchievementContainer> Container() const {
        return std::dynamic_pointer_cast<CAchievementContainer>(store_->GetContainer());
    }
    std::shared_ptr<CTestAchievement> Get(const std::string& name) const {
        const auto container = Container();
        return container ? DynamicCast<CTestAchievement>(container->FindChild(name)) : nullptr;
    }
    // A plain object of the achievements hierarchy to stand as an event's object.
    std::shared_ptr<CHierarchyObject> Thing(const std::string& name) {
        // The same name must give the same object, because contexts and the Unique rule tell
        // events apart by their object.
        if (const auto found = hierarchy_->GetRoot()->FindChild(name))
            return found;
        return hierarchy_->NewObject(name, "CHierarchyObject", hierarchy_->GetRoot());
    }
    static AchievementEvent Event(int category, int type, const std::shared_ptr<CHierarchyObject>& object = nullptr,
                                  const std::shared_ptr<CHierarchyObject>& source = nullptr) {
        AchievementEvent event;
        event.sender = source;
        event.eventId = category;
        event.eventKind = type;
        event.argument = object;
        // Marks the event as timed but leaves the time itself at its default.
        event.hasTime = true;
        return event;
    }

    // Members are destroyed in reverse order, so the folder outlives the project, the store and
    // the manager that use it.
    TempDir profiles_;
    std::shared_ptr<RecordingProfileManager> manager_ = std::make_shared<RecordingProfileManager>();
    MiniProject mini_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<CProject_Achievements> store_;
    std::shared_ptr<CHierarchy> hierarchy_;
};

} // namespace Velto::Test
