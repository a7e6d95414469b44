// The achievements store over a loaded mini project, a scripted container and real
// progress files in a per-test profile folder.
#include "game/project/project_achievements.h"

#include "core/config_interface.h"
#include "game/project/project.h"
#include "game/project/project_constants.h"
#include "game/project/project_game_content.h"
#include "game/project/project_peers.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "support/fake_config.h"
#include "support/mini_project.h"
#include "support/profile_doubles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Velto {

// Stands in for the achievement container: answers each event from a script, counts
// changes into its saved "Progress" and tells the store when it comes and goes.
class CScriptedAchievements : public CHierarchyObject, public IAchievementContainerPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The registered name is what ties the field to the PROPERTY element in the map text, both
        // in the defaults and in the saved files. Without it the count would not survive a save
        // and load.
        classInfo->AddField(CreateIntField("", "Progress", VELTO_FIELD_OFFSET(CScriptedAchievements, progress_)));
        return true;
    }

    // Kept outside the container because loading a profile replaces the container object. The
    // script and the recorded calls have to carry on from one container to the next.
    struct Record {
        std::function<std::int32_t(const AchievementEvent&)> script;
        std::vector<AchievementEvent> handled;
        std::vector<std::string> calls;
        std::string lastLoadedHierarchy;
    };
    // One record for the whole process, so the fixture empties it at start and at the end to keep
    // tests apart.
    static Record& State() {
        static Record record;
        return record;
    }

    // A container made outside a load attaches at once. During a load it waits for OnLoaded, so
    // one of the two hooks does the attaching and not both.
    void OnCreated(bool whileLoading) override {
        CHierarchyObject::OnCreated(whileLoading);
        if (!whileLoading)
            Attach();
    }
    void OnLoaded() override {
        CHierarchyObject::OnLoaded();
        Attach();
    }
    void Destroy() override {
        // Done before the base Destroy, because the store is looked up through the hierarchy's
        // owner and the object must still belong to its hierarchy for that.
        if (const auto store = Store())
            store->ClearContainer(this);
        CHierarchyObject::Destroy();
    }

    // Records the event, then answers with the flags the script returns; without a script the
    // event is finished and nothing changed. An event offered again counts again, so two changed
    // answers raise the progress by 2.
    std::int32_t HandleEvent(const AchievementEvent& event) override {
        State().handled.push_back(event);
        const std::int32_t flags = State().script ? State().script(event) : kAchievementEventFinished;
        if ((flags & kAchievementEventChanged) != 0)
            ++progress_;
        return flags;
    }
    // The progress is written into the call text, so a test sees the value at the moment of
    // publishing.
    void PublishCompletion() override { State().calls.push_back("publish " + std::to_string(progress_)); }
    void ResetUnfinished() override {
        State().calls.push_back("reset");
        progress_ = 0;
    }
    void ApplyGlobalCompletion() override { State().calls.push_back("apply global"); }

    std::int32_t progress_ = 0;

private:
    // Gives null when the hierarchy has no owner, when the owner is not a project, or when the
    // project has no achievements; callers check for it.
    std::shared_ptr<CProject_Achievements> Store() const {
        const auto project = DynamicCast<CProject>(GetHierarchyOwner());
        return project ? project->GetAchievements() : nullptr;
    }
    void Attach() {
        if (const auto store = Store())
            store->SetContainer(std::dynamic_pointer_cast<IAchievementContainerPeer>(GetSelf()));
    }
};
VELTO_RTTI_CLASS(CScriptedAchievements, CHierarchyObject, "CScriptedAchievements", 0);

namespace Test {
namespace {

using Step = CProject_Achievements::ProgressWriteStep;

// Smallest achievements map the tests need: a root, the scripted container with the given
// progress, and one hidden child that shows whether the HIDDEN mark survives a save.
std::string DefaultsText(int progress) {
    return "<HIERARCHY>\n"
           "\t<OBJECT NAME=\"achievements\" CLASSNAME=\"CHierarchyRoot\" GUID=\"7:9:1:0:0:0:0:0:0:0:1\">\n"
           "\t\t<OBJECT NAME=\"Container\" CLASSNAME=\"CScriptedAchievements\" GUID=\"7:9:1:0:0:0:0:0:0:0:2\">\n"
           "\t\t\t<SCHEMA><PROPERTY NAME=\"Progress\">" +
           std::to_string(progress) +
           "</PROPERTY></SCHEMA>\n"
           "\t\t\t<OBJECT NAME=\"Secret\" CLASSNAME=\"CHierarchyObject\" HIDDEN=\"1\" "
           "GUID=\"7:9:1:0:0:0:0:0:0:0:3\"/>\n"
           "\t\t</OBJECT>\n"
           "\t</OBJECT>\n"
           "</HIERARCHY>\n";
}

// Read in binary so that comparisons see the exact bytes. A file that is not there reads as an
// empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole content; a shorter text leaves nothing of the old file behind.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override {
        // The hierarchy is still null when Start stopped at a failed assert.
        if (hierarchy_)
            hierarchy_->Clear();
        // The fault hook is static and would otherwise act on the next test.
        CProject_Achievements::SetProgressWriteFault(nullptr);
        CScriptedAchievements::State() = {};
    }

    // Builds the project in a fixed order: types, the defaults file, the profile folder and the
    // service creators come before StartServices, and the config is adjusted before the project
    // loads. The flag says whether progress may be saved.
    void Start(bool useSave) {
        CScriptedAchievements::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        CScriptedAchievements::State() = {};
        mini_.Folder().Put(std::string(MiniProject::kRoot) + "/achievements.kyvemap", DefaultsText(0));
        manager_->SetProfileFolder(profiles_.Path().string());
        // A local copy, so that the lambda shares ownership of the manager and does not capture
        // the fixture.
        const std::shared_ptr<RecordingProfileManager> manager = manager_;
        mini_.Creators().profileManager.create = [manager](const SServiceContext&) { return manager; };
        const auto config = std::make_shared<FakeConfig>();
        mini_.Creators().config.create = [config](const SServiceContext&) -> std::shared_ptr<IConfig> {
            return config;
        };
        mini_.StartServices();
        // The core's defaults set "USE_SAVE"; saving off is the key missing.
        if (!useSave)
            config->values.erase("USE_SAVE");
        project_ = mini_.Load();
        ASSERT_TRUE(project_);
        // Starts each test without a current content, so posted events get no play time or content
        // type unless a test sets a content of its own.
        project_->SetCurrentGameContent(nullptr);
        EXPECT_EQ(project_->IsSavingDisabled(), !useSave);
        store_ = DynamicCast<CProject_Achievements>(mini_.Node("Achievements"));
        ASSERT_TRUE(store_);
        hierarchy_ = std::static_pointer_cast<CHierarchy>(mini_.Core().CreateHierarchy(false, false));
        // The owner is set before the hierarchy is handed to the store, because a loaded container
        // finds the store through this owner and could not attach without it.
        hierarchy_->SetOwner(project_);
        store_->SetAchievementsHierarchy(hierarchy_);
    }

    std::filesystem::path ProgressFile(const std::string& name) const { return profiles_.Path() / name; }
    // Returns -1 when no container is attached, which keeps that case apart from the default
    // progress of 0.
    int LoadedProgress() const {
        const auto container = std::dynamic_pointer_cast<CScriptedAchievements>(store_->GetContainer());
        return container ? container->progress_ : -1;
    }
    // The default time of -1 stands for no time given; the store then fills in the play time if
    // there is a content.
    void Post(int id, float time = -1.0f) { PostAchievementEvent(project_, id, 1, time); }
    // The ids in the order the container was offered them, with repeats, so a test can see an
    // event coming round again.
    static std::vector<int> HandledIds() {
        std::vector<int> ids;
        for (const AchievementEvent& event : CScriptedAchievements::State().handled)
            ids.push_back(event.eventId);
        return ids;
    }

    // Ann with one change saved.
    void SaveAnnWithProgress(int changes) {
        // The first update loads Ann's progress, so the changes land in her container. The second
        // one handles the queued events and saves. Without the first, the posted events would meet
        // a profile not yet loaded.
        manager_->Activate("Ann");
        store_->UpdateAchievements();
        CScriptedAchievements::State().script = [](const AchievementEvent&) {
            return kAchievementEventFinished | kAchievementEventChanged;
        };
        for (int i = 0; i < changes; ++i)
            Post(1);
        store_->UpdateAchievements();
        // Later events are finished without a change again, so they do not cause saves a test does
        // not expect.
        CScriptedAchievements::State().script = nullptr;
    }

    // Declared first and so destroyed last: the folder is still there while the project, the store
    // and the manager go away.
    TempDir profiles_;
    std::shared_ptr<RecordingProfileManager> manager_ = std::make_shared<RecordingProfileManager>();
    MiniProject mini_;
    std::shared_ptr<CProject> project_;
    std::shared_ptr<CProject_Achievements> store_;
    std::shared_ptr<CHierarchy> hierarchy_;
};

// "A" is 0x41 and "n" is 0x6E, so "Ann" becomes 416E6E. The bytes above 0x7F check that each is
// taken as unsigned: 0xFF has to give FF and not a longer, sign-extended number.
TEST(AchievementFileNameTest, EveryByteIsTwoUpperCaseHexDigits) {
    EXPECT_EQ(CProject_Achievements::ProgressFileName("Ann"), "416E6E.ach");
    EXPECT_EQ(CProject_Achievements::ProgressFileName("Bob"), "426F62.ach");
    EXPECT_EQ(CProject_Achievements::ProgressFileName("\xC3\xA9\xFF"), "C3A9FF.ach");
    EXPECT_EQ(std::string(kNoProfileKey).size(), 38u);
}

TEST_F(AchievementsTest, AChangeSavesAnnsFileWhichOutsideParsersRead) {
    SaveAnnWithProgress(1);
    const auto file = ProgressFile("416E6E.ach");
    ASSERT_TRUE(std::filesystem::exists(file));
    // Runs an outside tool, so xmllint, and python3 further down, must be present on the machine.
    // An exit code of 0 means the file was accepted.
    EXPECT_EQ(RunTool("xmllint --noout '" + file.string() + "'"), 0);
    // The script wants NAME, CLASSNAME and GUID on every object, the hidden mark on the child, and
    // a progress of 1, which is the default 0 plus the one change.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "assert r.tag == 'HIERARCHY'\n"
        "o = r.find('OBJECT')\n"
        "for e in r.iter('OBJECT'):\n"
        "    assert e.get('NAME') and e.get('CLASSNAME') and e.get('GUID')\n"

        "c = o.find('OBJECT')\n"
        "assert c.get('CLASSNAME') == 'CScriptedAchievements'\n"
        "assert c.find('SCHEMA') is not None\n"
        "assert c.find('OBJECT').get('HIDDEN') == '1'\n"
        "assert [p.text for p in c.find('SCHEMA') if p.get('NAME') == 'Progress'] == ['1']\n";
    const std::string scriptFile = profiles_.File("check.py");
    WriteBytes(scriptFile, script);
    EXPECT_EQ(RunTool("/usr/bin/python3 '" + scriptFile + "' '" + file.string() + "'"), 0);
}

TEST_F(AchievementsTest, SwitchingProfilesSavesTheOldAndLoadsTheNewOrTheDefaults) {
    SaveAnnWithProgress(2);
    EXPECT_EQ(LoadedProgress(), 2);
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    EXPECT_EQ(store_->GetLoadedProfileKey(), "Bob");
    EXPECT_EQ(LoadedProgress(), 0);
    // Loading the defaults for a profile does not write a file; Bob gets his when he is left.
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("426F62.ach")));
    // Bob's file, once there, is what loads for him.
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    EXPECT_EQ(LoadedProgress(), 2);
    // Leaving Bob saved his file; Ann's copy now stands in for it.
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("426F62.ach")));
    // Bob's own file holds 0 and the copy holds 2, so reading 2 after the switch proves that the
    // file was loaded and not the defaults. It exists already, hence the overwrite option.
    std::filesystem::copy_file(ProgressFile("416E6E.ach"), ProgressFile("426F62.ach"),
                               std::filesystem::copy_options::overwrite_existing);
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    EXPECT_EQ(LoadedProgress(), 2);
    // Every load publishes the completion record.
    EXPECT_EQ(CScriptedAchievements::State().calls.back(), "publish 2");
}

TEST_F(AchievementsTest, WithoutAnActiveProfileEventsRunAndNothingIsWritten) {
    CScriptedAchievements::State().script = [](const AchievementEvent&) {
        return kAchievementEventFinished | kAchievementEventChanged;
    };
    Post(1);
    // No profile was activated, so this update loads the defaults under the no-profile key and
    // still handles the event.
    store_->UpdateAchievements();
    EXPECT_EQ(store_->GetLoadedProfileKey(), kNoProfileKey);
    EXPECT_EQ(HandledIds(), std::vector<int>{1});
    EXPECT_EQ(LoadedProgress(), 1);
    // Even the manager's saved notice, which writes the file for an active profile, must leave the
    // folder empty here.
    manager_->TellProfilesSaved();
    EXPECT_TRUE(std::filesystem::is_empty(profiles_.Path()));
}

TEST_F(AchievementsTest, DeletingAProfileDeletesItsFile) {
    SaveAnnWithProgress(1);
    // Bob is not active: his file goes, Ann's progress stays loaded.
    std::filesystem::copy_file(ProgressFile("416E6E.ach"), ProgressFile("426F62.ach"));
    // A new profile object that shares nothing with Bob but the name, so the file to delete is
    // found by name.
    manager_->TellProfileDeleted(std::make_shared<CProfile>("Bob"));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("426F62.ach")));
    EXPECT_EQ(LoadedProgress(), 1);
    // Ann is active: her file goes and the defaults load while she stays active.
    manager_->TellProfileDeleted(manager_->GetActiveProfile());
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("416E6E.ach")));
    // The key stays while the content goes back to the defaults: Ann is still active, so her
    // progress starts again from 0.
    EXPECT_EQ(store_->GetLoadedProfileKey(), "Ann");
    EXPECT_EQ(LoadedProgress(), 0);
}

TEST_F(AchievementsTest, KeepCompletedGlobalAppliesTheRecordAfterEachLoad) {
    // Set before the first load, so both loads below are covered.
    store_->FindProperty("Keep Completed Global", "")->SetText("1");
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    // Two loads give two pairs. The global record is applied first, so what it completes is
    // already in place when the completion is published.
    const std::vector<std::string> expected = {"apply global", "publish 0", "apply global", "publish 0"};
    EXPECT_EQ(CScriptedAchievements::State().calls, expected);
}

TEST_F(AchievementsTest, APrimaryTypeChangeWritesTheProgressAndReadsItBack) {
    SaveAnnWithProgress(1);
    // A change not yet saved, then the type changes.
    CScriptedAchievements::State().script = [](const AchievementEvent&) { return kAchievementEventFinished; };
    // Written straight into the container, so the store has not been told of a change and no save
    // is pending. A 5 in the file can come from nothing but the type change.
    std::dynamic_pointer_cast<CScriptedAchievements>(store_->GetContainer())->progress_ = 5;
    const auto property = store_->FindProperty("Primary Type", "");
    ASSERT_TRUE(property);
    property->SetText("3");
    // SetText stores the value; the notification is what lets the store react to it.
    property->NotifyChanged();
    EXPECT_EQ(store_->GetPrimaryType(), 3);
    // The file held 1 before. Had the store loaded before writing, the unsaved 5 would be lost and
    // 1 would show up here.
    EXPECT_EQ(LoadedProgress(), 5);
    EXPECT_NE(ReadBytes(ProgressFile("416E6E.ach")).find(">5<"), std::string::npos);
}

TEST_F(AchievementsTest, OnGameStartedResetsOnlyForTheActiveProfile) {
    SaveAnnWithProgress(1);
    // Bob is not the active profile, so a game started for him must leave Ann's progress at 1.
    manager_->TellGameStarted(std::make_shared<CProfile>("Bob"), 0);
    EXPECT_EQ(LoadedProgress(), 1);
    manager_->TellGameStarted(manager_->GetActiveProfile(), 0);
    EXPECT_EQ(LoadedProgress(), 0);
}

TEST_F(AchievementsTest, OnProfilesSavedSaves) {
    SaveAnnWithProgress(1);
    // No event and no changed answer, so the save seen below comes from the notice alone.
    std::dynamic_pointer_cast<CScriptedAchievements>(store_->GetContainer())->progress_ = 7;
    manager_->TellProfilesSaved();
    EXPECT_NE(ReadBytes(ProgressFile("416E6E.ach")).find(">7<"), std::string::npos);
}

TEST_F(AchievementsTest, AChangedProfileValueBecomesEventTenKindSixteenAtThePlayTime) {
    const auto content = DynamicCast<CProject_GameContent>(mini_.Node("Main game"));
    ASSERT_TRUE(content);
    // The play time is in milliseconds and event times are in seconds, so 12345 becomes 12.345.
    content->SetPlayTime(12345);
    project_->SetCurrentGameContent(content);
    manager_->TellValueChanged(manager_->Activate("Ann"), 2);
    // No update runs in this test, so the event is still in the queue and can be looked at before
    // the container sees it.
    ASSERT_EQ(store_->GetQueue().size(), 1u);
    const AchievementEvent& event = store_->GetQueue().front();
    EXPECT_EQ(event.eventId, 10);
    EXPECT_EQ(event.eventKind, 16);
    // The store itself is the sender, since a profile value has no game object behind it.
    EXPECT_EQ(event.sender, store_);
    EXPECT_FALSE(event.argument);
    EXPECT_TRUE(event.hasTime);
    EXPECT_FLOAT_EQ(event.time, 12.345f);
}

TEST_F(AchievementsTest, EventsWithoutATimeGetThePlayTimeAndTimedOnesKeepTheirs) {
    const auto content = DynamicCast<CProject_GameContent>(mini_.Node("Main game"));
    content->SetPlayTime(12345);
    project_->SetCurrentGameContent(content);
    // The first event carries the default -1 and gets 12345 ms as 12.345 s; the second brings its
    // own 3.5 and keeps it.
    Post(1);
    Post(2, 3.5f);
    ASSERT_EQ(store_->GetQueue().size(), 2u);
    EXPECT_FLOAT_EQ(store_->GetQueue()[0].time, 12.345f);
    EXPECT_TRUE(store_->GetQueue()[0].hasTime);
    EXPECT_FLOAT_EQ(store_->GetQueue()[1].time, 3.5f);
}

TEST_F(AchievementsTest, GameObjectsReachTheStoreThroughTheirHierarchysOwner) {
    // A second hierarchy, separate from the store's own and without an owner at first, standing
    // for a game scene.
    const auto scene = std::static_pointer_cast<CHierarchy>(mini_.Core().CreateHierarchy(false, false));
    const auto object = scene->NewObject("Lever", "CHierarchyObject", nullptr);
    ASSERT_TRUE(object);
    // Without an owner there is no store to reach.
    PostAchievementEvent(object, 8, 1, 7, project_, 2.0f);
    EXPECT_TRUE(store_->GetQueue().empty());
    scene->SetOwner(project_);
    // The same call as before; the owner is the one thing that changed, so it alone decides
    // whether the event arrives.
    PostAchievementEvent(object, 8, 1, 7, project_, 2.0f);
    ASSERT_EQ(store_->GetQueue().size(), 1u);
    const AchievementEvent& event = store_->GetQueue().front();
    EXPECT_EQ(event.sender, object);
    EXPECT_EQ(event.argument, project_);
    EXPECT_EQ(event.eventId, 8);
    EXPECT_EQ(event.eventKind, 1);
    EXPECT_EQ(event.value, 7);
    EXPECT_FLOAT_EQ(event.time, 2.0f);
    // TearDown clears the fixture's own hierarchy, so this one has to be cleared here.
    scene->Clear();
}

TEST_F(AchievementsTest, EventsInTheExtrasContentAreDropped) {
    const auto extras = DynamicCast<CProject_GameContent>(
        hierarchy_->NewObject("Extras", "CProject_GameContent", nullptr));
    ASSERT_TRUE(extras);
    // Content type 2 makes this the extras content for the store. It is set before the content
    // becomes current.
    extras->FindProperty(kPropertyContentType, "")->SetText("2");
    project_->SetCurrentGameContent(extras);
    Post(1);
    // The queue is empty without an update having run, so the event is refused on posting and not
    // thrown away later.
    EXPECT_TRUE(store_->GetQueue().empty());
}

TEST_F(AchievementsTest, AnUnfinishedEventIsOfferedAgainAheadOfNewerOnes) {
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    CScriptedAchievements::State().script = [](const AchievementEvent& event) {
        return event.eventId == 1 ? 0 : kAchievementEventFinished;
    };
    Post(1);
    store_->UpdateAchievements();
    Post(2);
    store_->UpdateAchievements();
    Post(3);
    store_->UpdateAchievements();
    // Event 1 never finishes and keeps its place at the head. The three updates offer 1, then 1
    // and 2, then 1 and 3, which gives 1, 1, 2, 1, 3.
    EXPECT_EQ(HandledIds(), (std::vector<int>{1, 1, 2, 1, 3}));
    ASSERT_EQ(store_->GetQueue().size(), 1u);
    // The mark tells an event that was offered before from one still waiting for its first turn.
    EXPECT_TRUE(store_->GetQueue().front().processed);
}

TEST_F(AchievementsTest, ChangesSaveOncePerUpdate) {
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    int writes = 0;
    // Used here as a counter: answering false lets each step go on as normal, and counting just
    // the Write step gives one per save.
    CProject_Achievements::SetProgressWriteFault([&writes](Step step) {
        writes += step == Step::Write ? 1 : 0;
        return false;
    });
    CScriptedAchievements::State().script = [](const AchievementEvent&) {
        return kAchievementEventFinished | kAchievementEventChanged;
    };
    Post(1);
    Post(2);
    Post(3);
    store_->UpdateAchievements();
    EXPECT_EQ(writes, 1);
    // Nothing changed since the last save, so this update must not write again.
    store_->UpdateAchievements();
    EXPECT_EQ(writes, 1);
}

// An answer of "again" asks for another pass, and a container that keeps giving it must not hang
// the update. Each case bounds the number of calls and fixes how many events stay queued; 3 * 4
// stands for three events offered four times at most.
TEST_F(AchievementsTest, AgainAnswersEndWithinTheBound) {
    struct Case {
        const char* name;
        std::function<std::int32_t(const AchievementEvent&)> script;
        std::size_t handledAtMost;
        std::size_t leftQueued;
    };
    // In the third case events 2 and 3 would finish if offered, so three left in the queue means
    // that event 1 at the head used up the passes before they got a turn.
    const Case cases[] = {
        {"again with finished", [](const AchievementEvent&) { return kAchievementEventAgain | kAchievementEventFinished; },
         3, 0},
        {"again without finished", [](const AchievementEvent&) { return kAchievementEventAgain; }, 3 * 4, 3},
        {"again only for the first",
         [](const AchievementEvent& e) { return e.eventId == 1 ? kAchievementEventAgain : kAchievementEventFinished; },
         3 * 4, 3},
        {"again and changed", [](const AchievementEvent&) { return kAchievementEventAgain | kAchievementEventChanged; },
         3 * 4, 3},
    };
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedAchievements::State().handled.clear();
        CScriptedAchievements::State().script = c.script;
        // Empties what the previous case left behind. Without a script every event is finished, so
        // the queue shrinks and the loop ends.
        while (!store_->GetQueue().empty())
            CScriptedAchievements::State().script = nullptr, store_->UpdateAchievements();
        // The draining loop recorded events and may have dropped the script, so both are set
        // afresh before the measured run.
        CScriptedAchievements::State().handled.clear();
        CScriptedAchievements::State().script = c.script;
        Post(1);
        Post(2);
        Post(3);
        store_->UpdateAchievements();
        EXPECT_LE(CScriptedAchievements::State().handled.size(), c.handledAtMost);
        EXPECT_EQ(store_->GetQueue().size(), c.leftQueued);
    }
}

TEST_F(AchievementsTest, EachFailedStepKeepsThePreviousFileAndLeavesNoTemporary) {
    SaveAnnWithProgress(1);
    const std::string before = ReadBytes(ProgressFile("416E6E.ach"));
    CScriptedAchievements::State().script = [](const AchievementEvent&) {
        return kAchievementEventFinished | kAchievementEventChanged;
    };
    // Each step of a save is made to fail in turn. The old file must stay byte for byte the same,
    // whichever step breaks.
    for (const Step failing : {Step::Write, Step::ReadBack, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // Answering true makes the step fail.
        CProject_Achievements::SetProgressWriteFault([failing](Step step) { return step == failing; });
        Post(1);
        store_->UpdateAchievements();
        EXPECT_EQ(ReadBytes(ProgressFile("416E6E.ach")), before);
        std::vector<std::string> names;
        // The whole folder is listed, so a leftover temporary file would show up under whatever
        // name it has.
        for (const auto& entry : std::filesystem::directory_iterator(profiles_.Path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"416E6E.ach"});
    }
    // With the hook gone the next change has to reach the file, so an earlier failure must not
    // stop later saves.
    CProject_Achievements::SetProgressWriteFault(nullptr);
    Post(1);
    store_->UpdateAchievements();
    EXPECT_NE(ReadBytes(ProgressFile("416E6E.ach")), before);
}

TEST_F(AchievementsTest, ATruncatedFileLoadsTheDefaultsAndIsKeptAside) {
    SaveAnnWithProgress(3);
    // Leaves Ann first, so that her file is complete on disk and no longer in use when it is cut
    // in half.
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    const std::string whole = ReadBytes(ProgressFile("416E6E.ach"));
    WriteBytes(ProgressFile("416E6E.ach"), whole.substr(0, whole.size() / 2));
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    EXPECT_EQ(LoadedProgress(), 0);
    EXPECT_EQ(ReadBytes(ProgressFile("416E6E.ach.damaged")), whole.substr(0, whole.size() / 2));
    // The damaged file is moved and not copied, so its old name is free for the next save.
    EXPECT_FALSE(std::filesystem::exists(ProgressFile("416E6E.ach")));
    // The next save writes a fresh file beside the kept one.
    CScriptedAchievements::State().script = [](const AchievementEvent&) {
        return kAchievementEventFinished | kAchievementEventChanged;
    };
    Post(1);
    store_->UpdateAchievements();
    EXPECT_EQ(RunTool("xmllint --noout '" + ProgressFile("416E6E.ach").string() + "'"), 0);
    EXPECT_TRUE(std::filesystem::exists(ProgressFile("416E6E.ach.damaged")));
    // A second damaged file does not replace the first one kept.
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    // Written after the switch to Bob, because leaving Ann saves her file and would replace text
    // broken earlier.
    WriteBytes(ProgressFile("416E6E.ach"), "<HIERARCHY><OBJECT");
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    EXPECT_EQ(ReadBytes(ProgressFile("416E6E.ach.damaged")), whole.substr(0, whole.size() / 2));
    // The plain .damaged name is taken, so the second file gets a number and both stay readable.
    EXPECT_EQ(ReadBytes(ProgressFile("416E6E.ach.damaged.1")), "<HIERARCHY><OBJECT");
    EXPECT_EQ(LoadedProgress(), 0);
}

TEST_F(AchievementsTest, TheMonitorLivesFromLoadToDestroy) {
    ASSERT_TRUE(store_->GetMonitor());
    EXPECT_EQ(manager_->GetProfileMonitors().size(), 1u);
    // Destroy must also take the monitor off the manager's list, or the manager would go on
    // telling a store that is gone.
    store_->Destroy();
    EXPECT_FALSE(store_->GetMonitor());
    EXPECT_TRUE(manager_->GetProfileMonitors().empty());
}

// Loads a project of its own, because both settings must already be in the project text when the
// store loads; the fixture would have loaded one by then.
TEST(AchievementsMonitorTest, AStoreDisabledAtLoadMakesNoMonitor) {
    MiniProject mini;
    const auto manager = std::make_shared<RecordingProfileManager>();
    mini.Creators().profileManager.create = [manager](const SServiceContext&) { return manager; };
    std::string text = MiniProject::ProjectText();
    const std::string game = "<PROPERTY NAME=\"Game name\">Mini</PROPERTY>";
    const std::string file = "<PROPERTY NAME=\"Filename\">achievements.kyvemap</PROPERTY>";
    // Asserted before use: replacing at a position that was not found would throw.
    ASSERT_NE(text.find(game), std::string::npos);
    ASSERT_NE(text.find(file), std::string::npos);
    text.replace(text.find(game), game.size(), game + "<PROPERTY NAME=\"is_ce\">0</PROPERTY>");
    // The position is searched again after the first replacement, which moved the text behind it.
    // Both settings are needed, as either one alone would leave the store enabled.
    text.replace(text.find(file), file.size(), file + "<PROPERTY NAME=\"Enable in Standard Content\">0</PROPERTY>");
    mini.Folder().Put(std::string(MiniProject::kRoot) + "/disabled.kyveproject", text);
    ASSERT_TRUE(mini.Load("disabled.kyveproject"));
    const auto store = DynamicCast<CProject_Achievements>(mini.Node("Achievements"));
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->IsEnabled());
    EXPECT_FALSE(store->GetMonitor());
    EXPECT_TRUE(manager->GetProfileMonitors().empty());
}

// The same fixture started with the "USE_SAVE" key missing.
class SavingOffAchievementsTest : public AchievementsTest {
protected:
    void SetUp() override { Start(false); }
};

TEST_F(SavingOffAchievementsTest, NoFileIsEverWritten) {
    SaveAnnWithProgress(2);
    manager_->TellProfilesSaved();
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    // Ann's two changes were counted in memory but not saved; Bob starts from the defaults as
    // usual.
    EXPECT_EQ(LoadedProgress(), 0);
    // Covers the ways a save starts here: a changed event, the saved notice and leaving a profile.
    EXPECT_TRUE(std::filesystem::is_empty(profiles_.Path()));
}

TEST_F(AchievementsTest, ADisabledStoreDropsEventsAndLoadsNothing) {
    store_->FindProperty("Enable in Standard Content", "")->SetText("0");
    project_->FindProperty("is_ce", "")->SetText("0");
    Post(1);
    EXPECT_TRUE(store_->GetQueue().empty());
    store_->UpdateAchievements();
    // The key is empty and not even the no-profile key, so the update stopped before loading
    // anything.
    EXPECT_TRUE(store_->GetLoadedProfileKey().empty());
    // "is_ce" alone enables it.
    project_->FindProperty("is_ce", "")->SetText("1");
    // "Enable in Standard Content" is still off, so the event gets in through "is_ce" alone.
    Post(1);
    EXPECT_EQ(store_->GetQueue().size(), 1u);
}

} // namespace
} // namespace Test
} // namespace Velto

namespace Velto::Test {
namespace {

// Plays both the pack and its dashboard service, and records each registration. An empty function
// is how a node withdraws its callback, so it is logged under its own word.
class RecordingDashboard : public IDashboardService, public IFeaturePackPeer {
public:
    void RegisterCallback(std::function<void()> callback) override {
        calls.push_back(callback ? "register" : "empty");
        current = std::move(callback);
    }
    std::shared_ptr<IDashboardService> GetDashboardService() override { return service.lock(); }

    // Weak because the test lets it point to the object itself; a shared pointer would form a
    // cycle and the object would not be freed.
    std::weak_ptr<IDashboardService> service;
    std::vector<std::string> calls;
    std::function<void()> current;
};

TEST(DashboardTest, TheCallbackFollowsTheNodeAndAsksForTheMainMenu) {
    MiniProject mini;
    const std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    const auto pack = std::make_shared<RecordingDashboard>();
    pack->service = pack;
    // Installed before the node is created, since the node already looks for the service while it
    // is being made and loaded.
    SetFeaturePackPeer(pack);
    const auto node = DynamicCast<CProject_Dashboard>(mini.GetHierarchy()->NewObject("Dashboard", "CProject_Dashboard", project));
    ASSERT_TRUE(node);
    node->OnLoaded();
    // By the end of OnLoaded the callback was set, withdrawn and set again, so one registration is
    // left and not two.
    EXPECT_EQ(pack->calls, (std::vector<std::string>{"register", "empty", "register"}));
    ASSERT_TRUE(pack->current);
    EXPECT_FALSE(project->IsMainMenuRequested());
    // Calls the stored function as the dashboard would; the request then shows on the project.
    pack->current();
    EXPECT_TRUE(project->IsMainMenuRequested());
    node->Destroy();
    EXPECT_EQ(pack->calls.back(), "empty");
    // After Destroy the service must hold no callback that leads back to the node.
    EXPECT_FALSE(pack->current);
    // The peer is global, so it is removed to keep the next test from finding it.
    SetFeaturePackPeer(nullptr);
}

// No peer is installed here, so creating and loading the node must work without one and leave it
// with no callback.
TEST(DashboardTest, WithoutADashboardServiceTheNodeStaysInert) {
    MiniProject mini;
    const std::shared_ptr<CProject> project = mini.Load();
    ASSERT_TRUE(project);
    const auto node = DynamicCast<CProject_Dashboard>(mini.GetHierarchy()->NewObject("Dashboard", "CProject_Dashboard", project));
    ASSERT_TRUE(node);
    node->OnLoaded();
    EXPECT_FALSE(node->HasCallback());
}

} // namespace
} // namespace Velto::Test
