// A game content in the mini project: its registry of scene nodes and HUD file, its play
// time, and the project's answers about the current content.
#include "game/project/project_game_content.h"

#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_cast.h"
#include "support/mini_project.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// The ceiling of the play time counter, used to check that it stops there instead of wrapping to a
// small number.
constexpr std::uint32_t kMost = std::numeric_limits<std::uint32_t>::max();

// Loads a fresh mini project for each test and drives play time from a hand-set clock, so elapsed
// time is exact and no test has to wait.
class ProjectGameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPlayClock([this] { return now; });
        // The request is static and outlives any one project, so it is cleared on both sides of a
        // test to keep one test's request out of the next.
        CProject::ClearInputResetRequest();
        project = mini.Load();
        ASSERT_TRUE(project);
        content = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
        ASSERT_TRUE(content);
    }
    void TearDown() override {
        // The clock lambda captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        SetPlayClock(nullptr);
        CProject::ClearInputResetRequest();
    }
    // Writes a field by its reflected name from text, as the tests need for fields such as the
    // file name. The ASSERT macros leave only this helper when they fail; the calling test carries
    // on.
    static void Set(CRttiClass& object, const std::string& field, const std::string& text) {
        const std::shared_ptr<CClassField> found = object.GetClassTypeInfo()->FindField(field);
        ASSERT_TRUE(found) << field;
        ASSERT_TRUE(found->SetFromString(&object, text, 0)) << field;
    }
    // Creates a node directly below the content. An empty file name leaves the field untouched,
    // which is how a node without a file is made. It uses EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    std::shared_ptr<CHierarchyObject> Add(const std::string& name, const std::string& className,
                                          const std::string& fileName) {
        auto node = mini.GetHierarchy()->NewObject(name, className, content);
        EXPECT_TRUE(node);
        if (node && !fileName.empty())
            Set(*node, "Filename", fileName);
        return node;
    }

    std::uint32_t now = 1000;
    // Declared before the two pointers below, so those are released first when the fixture is
    // destroyed.
    MiniProject mini;
    std::shared_ptr<CProject> project;
    std::shared_ptr<CProject_GameContent> content;
};

TEST_F(ProjectGameContentTest, TheRegistryHoldsTheSceneNodesInTreeOrder) {
    // Skipped: a diary, a zoom (the mini project has one) and a node without a file.
    Add("Diary", "CProject_Diary", "diary.kyvemap");
    Add("Unnamed", "CProject_Location", "");
    Add("Minigame", "CProject_MiniGame", "mini_game.kyvemap");
    // Runs after the nodes are added, because the registry is read from the tree as it stands at
    // this call.
    content->PrepareContentRegistry();

    std::vector<std::string> names;
    std::vector<NodePosition> keys;
    for (const auto& [position, entry] : content->GetRegistry()) {
        keys.push_back(position);
        names.push_back(entry.node->GetName() + "=" + entry.fileName);
        // An entry starts with only its node and file name; preparing the registry loads no scene.
        EXPECT_FALSE(entry.hierarchy);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A=a.kyvemap", "B=b.kyvemap", "Loading=loading.kyvemap",
                                               "Minigame=mini_game.kyvemap"}));
    EXPECT_EQ(keys.front(), (NodePosition{1, 0}));
    const auto a = mini.Node("Main game.A");
    // Stops the test on a null entry, since the next line dereferences it.
    ASSERT_TRUE(content->FindEntry(*a));
    EXPECT_EQ(content->FindEntry(*a)->node, a);
    EXPECT_FALSE(content->FindEntry(*mini.Node("Main game.Zoom")));
    EXPECT_FALSE(content->FindEntry(*mini.Node("Main game.HUD")));

    // The HUD node is kept apart, with its file, which exists.
    EXPECT_EQ(content->GetHUDNode(), mini.Node("Main game.HUD"));
    EXPECT_EQ(content->GetHUDFile(), "hud.kyvemap");
}

TEST_F(ProjectGameContentTest, TheHUDFileIsKeptWhenItsTextOrBinaryFormExists) {
    struct Case {
        const char* name;
        const char* putFile;  // nullptr: none
        const char* hudFile;
    };
    const Case cases[] = {
        {"binary form only", "Game/only_binary.kyvebin", "only_binary.kyvemap"},
        {"text form only", "Game/only_text.kyvemap", "only_text.kyvemap"},
        {"no file at all", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case without a file still needs a name to look up, so it uses one that is not put on
        // disk and expects an empty HUD file.
        const std::string fileName = c.putFile ? std::string(c.hudFile) : "missing.kyvemap";
        if (c.putFile != nullptr) {
            mini.Folder().Put(c.putFile, "<HIERARCHY/>");
            mini.RefreshFiles();
        }
        // The assignment inside the macro is intended. Each case gets a newly loaded project, and
        // the content has to be fetched again because the old pointer belongs to the previous
        // load.
        ASSERT_TRUE(project = mini.Load());
        content = DynamicCast<CProject_GameContent>(mini.Node("Main game"));
        const auto hud = mini.Node("Main game.HUD");
        Set(*hud, "Filename", fileName);
        content->PrepareContentRegistry();
        // The node is kept even when its file does not exist; only the file name is emptied. With
        // just a .kyvebin on disk, the name still ends in .kyvemap as the node gave it.
        EXPECT_EQ(content->GetHUDNode(), hud);
        EXPECT_EQ(content->GetHUDFile(), c.hudFile);
    }
}

TEST_F(ProjectGameContentTest, PlayTimeCountsOnlyInTheCurrentRunningContent) {
    struct Case {
        const char* name;
        bool current;
        bool otherCurrent;
        bool paused;
        bool dialogOpen;
        std::uint32_t start;
        std::uint32_t expected;
    };
    // For the third row, kMost - 100 plus 250 would wrap round to 149 in 32 bits; the expected
    // result is kMost.
    const Case cases[] = {
        {"counts", true, false, false, false, 0, 250},
        {"adds to what it had", true, false, false, false, 1000, 1250},
        {"stops at the largest value", true, false, false, false, kMost - 100, kMost},
        {"at the largest value", true, false, false, false, kMost, kMost},
        {"paused", true, false, true, false, 7, 7},
        {"dialog open", true, false, false, true, 7, 7},
        {"another content is current", false, true, false, false, 7, 7},
        {"no content is current", false, false, false, false, 7, 7},
    };
    const auto other = DynamicCast<CProject_GameContent>(
        mini.GetHierarchy()->NewObject("Extras", "CProject_GameContent", project));
    ASSERT_TRUE(other);
    Set(*other, "Content Type", "2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At most one content is current: the tested one, the other one, or null when both flags
        // are false.
        project->SetCurrentGameContent(c.current ? content : c.otherCurrent ? other : nullptr);
        project->SetDialogOpen(c.dialogOpen);
        content->SetPaused(c.paused);
        content->SetPlayTime(c.start);
        // Puts the last tick at the present clock, so the update sees exactly the 250 added next
        // and nothing left over from the previous row.
        content->RestartLastTick();
        now += 250;
        content->Update(0.25f);
        EXPECT_EQ(content->GetPlayTime(), c.expected);
        // The time that was not counted is not counted later either.
        EXPECT_EQ(content->GetLastTick(), now);
    }
}

TEST_F(ProjectGameContentTest, TheProjectAnswersTheCurrentContentsTypeAndPlayTime) {
    // With no current content the type is a marker value and the play time is 0, so callers need
    // no null check of their own.
    EXPECT_EQ(project->GetGameContentType(), CProject::kNoGameContent);
    EXPECT_EQ(project->GetGameContentValue(), 0u);
    content->SetPlayTime(4321);
    project->SetCurrentGameContent(content);
    EXPECT_EQ(project->GetGameContentType(), 0);
    EXPECT_EQ(project->GetGameContentValue(), 4321u);
    // Changing the field is enough: the project asks the current content each time and keeps no
    // copy of its type.
    Set(*content, "Content Type", "1");
    EXPECT_EQ(project->GetGameContentType(), 1);

    // The array of contents by kind.
    project->SetGameContentOfKind(1, content);
    EXPECT_EQ(project->GetGameContentOfKind(1), content);
    EXPECT_FALSE(project->GetGameContentOfKind(0));
    EXPECT_FALSE(project->GetGameContentOfKind(3));
    EXPECT_FALSE(project->GetGameContentOfKind(-1));
    // No expectation follows this call with kind 5; the test only asks that it returns.
    project->SetGameContentOfKind(5, content);
}

TEST_F(ProjectGameContentTest, ActivatingTheContentResumesItAndAsksForAnInputReset) {
    // Without a current content only the activation raises the request.
    project->SetGameContentActive(false);
    EXPECT_FALSE(CProject::IsInputResetRequested());
    project->SetGameContentActive(true);
    EXPECT_TRUE(CProject::IsInputResetRequested());
    CProject::ClearInputResetRequest();

    project->SetCurrentGameContent(content);
    content->SetPlayTime(100);
    // The host's focus change goes through the same path.
    project->SetActive(false);
    EXPECT_TRUE(content->IsPaused());
    EXPECT_FALSE(CProject::IsInputResetRequested());
    // These 5000 pass while paused. The update must leave the play time at 100.
    now += 5000;
    content->Update(0.0f);
    EXPECT_EQ(content->GetPlayTime(), 100u);

    // Another 3000 pass with no update before the content resumes. Activation has to restart the
    // tick: otherwise the next update would count 3040 and give 3140 instead of 100 + 40 = 140.
    now += 3000;
    project->SetActive(true);
    EXPECT_FALSE(content->IsPaused());
    EXPECT_EQ(content->GetLastTick(), now);
    EXPECT_TRUE(CProject::IsInputResetRequested());
    now += 40;
    content->Update(0.04f);
    EXPECT_EQ(content->GetPlayTime(), 140u);
}

} // namespace
} // namespace Velto::Test
