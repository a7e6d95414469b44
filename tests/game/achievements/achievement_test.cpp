// The achievement base over the real achievements hierarchy: progress, stored values,
// unique contributions, and the platform achievements it builds through fake services.
#include "game/achievements/unified_achievement.h"
#include "game/achievements/achievement_fixture.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace Velto::Test {
namespace {

// Adds nothing to the shared fixture. The name keeps these cases apart from the identifier cases
// further down, which need a feature pack with services.
class AchievementTest : public AchievementFixture {};

// One achievement runs through the whole table, so every row first sets its own starting progress
// and empties both records of a change: the flag that TakeStateChanged hands out and the manager's
// log.
TEST_F(AchievementTest, SetProgressClampsOnlyRaisesAndReportsEachRaise) {
    Start({{"A"}});
    const auto a = Get("A");
    ASSERT_TRUE(a);
    // NaN compares unequal to everything, itself included, so the equality check against 0.25
    // fails if NaN ever gets stored.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* label;
        float from;
        float set;
        float expected;
        // Stands for two signs at once: the state-changed flag and a line in the manager's log.
        // They must appear together or not at all.
        bool reported;
        // The state after the call, not whether the call brought it about: the second row is
        // completed and still reports nothing.
        bool completed;
    };
    const Case cases[] = {
        {"1.5 stores 1 and reports", 0.0f, 1.5f, 1.0f, true, true},
        {"0.5 after 1 changes nothing", 1.0f, 0.5f, 1.0f, false, true},
        {"-2 on a fresh one stores and reports nothing", 0.0f, -2.0f, 0.0f, false, false},
        {"an equal value reports nothing", 0.25f, 0.25f, 0.25f, false, false},
        {"NaN changes nothing", 0.25f, nan, 0.25f, false, false},
        {"0.9999 is not complete", 0.0f, 0.9999f, 0.9999f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Written through the property because SetProgress only raises: the third row needs 0
        // again after the second one left the progress at 1.
        ASSERT_TRUE(a->FindProperty("Progress", "")->SetFloat(c.from));
        // Drops a change noted by the property write or by the row before, so the answer read
        // after SetProgress belongs to that call alone.
        a->TakeStateChanged();
        manager_->log.clear();
        a->SetProgress(c.set);
        EXPECT_EQ(a->GetProgress(), c.expected);
        EXPECT_EQ(a->IsCompleted(), c.completed);
        EXPECT_EQ(a->TakeStateChanged(), c.reported);
        // The logged line ends in the completion state: 1.5 is stored as 1 and gives "global A 1",
        // while 0.9999 gives "global A 0".
        if (c.reported)
            EXPECT_EQ(manager_->log, (std::vector<std::string>{std::string("global A ") + (c.completed ? "1" : "0")}));
        else
            EXPECT_TRUE(manager_->log.empty());
    }
}

// Its texts are key fields and its pictures file fields, as the tools that list a game's texts
// and pictures read them.
TEST_F(AchievementTest, TheTextsAreKeyFieldsAndTheIconsFileFields) {
    const struct {
        const char* field;
        std::int32_t editorKind;
    } cases[] = {{"Title", kEditorKindString14},
                 {"Description", kEditorKindString14},
                 {"Completed Description", kEditorKindString14},
                 {"Icon Name", kEditorKindFileName},
                 {"Completed Icon Name", kEditorKindFileName}};
    for (const auto& entry : cases) {
        const std::shared_ptr<CClassField> field = CAchievement::StaticClassInfo()->FindField(entry.field);
        // The loop sets no trace, so the field name is streamed into the message to tell which row
        // failed.
        ASSERT_TRUE(field) << entry.field;
        EXPECT_EQ(field->GetEditorKind(), entry.editorKind) << entry.field;
    }
}

// Neither the achievement's own reset nor the container's takes progress away. Completion comes
// back from the manager's global flags, not from the progress.
TEST_F(AchievementTest, ResetProgressChangesNothingAndRestoreCompletesFromTheRecord) {
    Start({{"A"}, {"B"}});
    const auto a = Get("A");
    a->SetProgress(0.5f);
    a->ResetProgress();
    EXPECT_EQ(a->GetProgress(), 0.5f);
    Container()->ResetIncomplete();
    EXPECT_EQ(a->GetProgress(), 0.5f);

    // Only B gets a flag. A stays at 0.5 without one and shows that the restore does not complete
    // everything it meets.
    manager_->SetGlobalAchievementFlag("B", true);
    Container()->RestoreCompletedFromProfile();
    EXPECT_TRUE(Get("B")->IsCompleted());
    EXPECT_FALSE(a->IsCompleted());
}

// Values are kept per object. A lookup that finds nothing answers false and leaves the caller's
// variable as it was.
TEST_F(AchievementTest, StoredValuesAppendReplaceAndAnswerFalseForAnUnknownObject) {
    Start({{"A"}});
    const auto a = Get("A");
    const auto coin = Thing("Coin");
    const auto key = Thing("Key");
    // A value that is never stored below, so a failed lookup that wrote to the variable would
    // show.
    int out = -7;
    EXPECT_FALSE(a->GetStoredValue(coin, out));
    EXPECT_FALSE(a->GetStoredValue(nullptr, out));
    EXPECT_FALSE(a->SetStoredValue(nullptr, 3));
    EXPECT_EQ(out, -7);
    EXPECT_TRUE(a->SetStoredValue(coin, 3));
    EXPECT_TRUE(a->SetStoredValue(key, 4));
    // The second value for the coin replaces the 3 in place: the object count below is 2, not 3,
    // and the key's value is untouched.
    EXPECT_TRUE(a->SetStoredValue(coin, 5));
    ASSERT_TRUE(a->GetStoredValue(coin, out));
    EXPECT_EQ(out, 5);
    ASSERT_TRUE(a->GetStoredValue(key, out));
    EXPECT_EQ(out, 4);
    EXPECT_EQ(a->GetStoredObjectCount(), 2u);
}

// Objects and values live in two lists matched by position. When their lengths differ the pairs
// can't be trusted, so the next lookup empties both lists instead of answering from what is left.
TEST_F(AchievementTest, StoredListsOfUnequalLengthInAHandEditedFileAreEmptiedAtTheNextAccess) {
    Start({{"A"}});
    const auto coin = Thing("Coin");
    // Two entries are needed: with one value dropped, the file still holds two objects and one
    // value, so neither list is empty when it loads.
    Get("A")->SetStoredValue(coin, 3);
    Get("A")->SetStoredValue(Thing("Key"), 4);
    // Switching to Bob writes Ann's file.
    manager_->Activate("Bob");
    store_->UpdateAchievements();
    const std::filesystem::path file = profiles_.Path() / CProject_Achievements::ProgressFileName("Ann");
    // Stops here if the profile switch wrote no file, before the script is run on a missing path.
    ASSERT_TRUE(std::filesystem::exists(file));
    // An outside tool drops one stored value.
    const std::string script =
        "import sys, xml.etree.ElementTree as ET\n"
        "tree = ET.parse(sys.argv[1])\n"
        "n = 0\n"
        "for prop in tree.iter('PROPERTY'):\n"
        "    if prop.get('NAME') == 'ProgressStorage':\n"
        "        prop.text = '|'.join(prop.text.split('|')[:-1])\n"
        "        n += 1\n"
        "tree.write(sys.argv[1])\n"
        "sys.exit(0 if n == 1 else 3)\n";
    const std::filesystem::path scriptFile = profiles_.Path() / "edit.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the interpreter opens it.
    std::ofstream(scriptFile) << script;
    // The script cuts the last part off the stored text, so "3|4" becomes "3". It exits with 0
    // only if it met exactly one ProgressStorage property, so a renamed or doubled property fails
    // here and not in the checks below.
    ASSERT_EQ(std::system(("python3 " + scriptFile.string() + " " + file.string()).c_str()), 0);

    // Ann again: her edited file loads.
    manager_->Activate("Ann");
    store_->UpdateAchievements();
    const auto a = Get("A");
    ASSERT_TRUE(a);
    // Loading keeps the mismatch, and asking for the counts doesn't repair it: two objects and one
    // value are still there.
    EXPECT_EQ(a->GetStoredObjectCount(), 2u);
    EXPECT_EQ(a->GetStoredValueCount(), 1u);
    int out = -1;
    // The coin was stored first and its 3 survived the edit, yet the answer is false: the lists
    // are emptied as a whole, not cut to the shorter length.
    EXPECT_FALSE(a->GetStoredValue(Thing("Coin"), out));
    EXPECT_EQ(out, -1);
    EXPECT_EQ(a->GetStoredObjectCount(), 0u);
    EXPECT_EQ(a->GetStoredValueCount(), 0u);
    // The emptied lists take new pairs as usual, so the achievement stays usable after the damage.
    EXPECT_TRUE(a->SetStoredValue(Thing("Coin"), 9));
    ASSERT_TRUE(a->GetStoredValue(Thing("Coin"), out));
    EXPECT_EQ(out, 9);
}

TEST_F(AchievementTest, UniqueLetsEachObjectContributeOnce) {
    // The first achievement sets nothing and so shows the default, which is unique. The second one
    // turns the property off in its own XML.
    Start({{"Unique"}, {"Open", 8, 1, 1.0f, "<PROPERTY NAME=\"Unique\">0</PROPERTY>"}});
    const auto coin = Thing("Coin");
    struct Case {
        const char* name;
        bool secondAnswer;
        std::size_t visited;
    };
    for (const Case& c : {Case{"Unique", false, 1}, Case{"Open", true, 0}}) {
        SCOPED_TRACE(c.name);
        const auto a = Get(c.name);
        EXPECT_TRUE(a->CanContribute(coin));
        // For an achievement that is not unique this keeps no record, which is why the coin may
        // contribute again and the visited list stays empty.
        a->MarkVisited(coin);
        EXPECT_EQ(a->CanContribute(coin), c.secondAnswer);
        // The key was never marked, so both kinds accept it: a visit blocks only the object that
        // made it.
        EXPECT_TRUE(a->CanContribute(Thing("Key")));
        EXPECT_EQ(a->GetVisitedObjects().size(), c.visited);
    }
}

// The platform achievements.

class AchievementIdentifiersTest : public AchievementFixture {
protected:
    // Gives A its primary kind and identifiers, then rebuilds the platform achievements. The
    // feature pack must be installed before this call if the test expects any to be made.
    std::shared_ptr<CTestAchievement> WithIds(int primary, const std::string& gameCenter, const std::string& facebook) {
        const auto a = Get("A");
        a->FindProperty("Primary Type", "")->SetInt(primary);
        a->FindProperty("GameCenter ID", "")->SetString(gameCenter);
        a->FindProperty("Facebook ID", "")->SetString(facebook);
        // Cleared after the properties are set, because writing an identifier can already release
        // and create platform achievements. The log then starts with the explicit rebuild.
        pack_->log->calls.clear();
        a->RebuildPlatformAdapter();
        return a;
    }

    // Offers services for kinds 0, 1 and 2. It takes effect only in tests that pass it to
    // SetFeaturePackPeer.
    std::shared_ptr<FakeAchievementFeaturePack> pack_ = std::make_shared<FakeAchievementFeaturePack>(std::vector<int>{0, 1, 2});
};

// The primary kind is asked first and the others follow in a fixed order. Kind 1 takes the
// GameCenter ID, kind 2 the Facebook ID, and kind 0 whatever identifier belongs to the primary. A
// kind whose identifier is empty is not asked.
TEST_F(AchievementIdentifiersTest, EachKindIsAskedInOrderWithItsOwnIdentifier) {
    Start({{"A"}});
    SetFeaturePackPeer(pack_);
    struct Case {
        const char* label;
        int primary;
        const char* gameCenter;
        const char* facebook;
        std::vector<std::string> calls;
        const char* unified;
    };
    // With primary 1 and no GameCenter ID, kind 0 is left out too, since it would take the
    // primary's empty identifier. The unified identifier still falls back to the Facebook one.
    const Case cases[] = {
        {"primary 2: 2, 1, 0", 2, "GC-7", "FB-7", {"create 2 FB-7", "create 1 GC-7", "create 0 FB-7"}, "FB-7"},
        {"primary 1: 1, 2, 0", 1, "GC-7", "FB-7", {"create 1 GC-7", "create 2 FB-7", "create 0 GC-7"}, "GC-7"},
        {"primary 0: 0, 1, 2", 0, "GC-7", "FB-7", {"create 0 GC-7", "create 1 GC-7", "create 2 FB-7"}, "GC-7"},
        {"primary 0 without a GameCenter ID: the Facebook one; kind 1 is skipped", 0, "", "FB-7",
         {"create 0 FB-7", "create 2 FB-7"}, "FB-7"},
        {"primary 1 without its own: kind 1 is skipped", 1, "", "FB-7", {"create 2 FB-7"}, "FB-7"},
        {"no identifiers: nothing is asked", 0, "", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto a = WithIds(c.primary, c.gameCenter, c.facebook);
        std::vector<std::string> creates;
        // The log takes release lines as well, and the achievement is reused from row to row, so
        // only the lines that begin with "create" are compared.
        for (const std::string& call : pack_->log->calls)
            if (call.rfind("create", 0) == 0)
                creates.push_back(call);
        EXPECT_EQ(creates, c.calls);
        EXPECT_EQ(a->GetUnifiedId(), c.unified);
        // There is an adapter exactly when at least one platform achievement was created. With no
        // identifiers the pointer stays null.
        EXPECT_EQ(static_cast<bool>(a->GetPlatformAdapter()), !c.calls.empty());
    }
}

TEST_F(AchievementIdentifiersTest, ProgressGoesToEveryMemberAndTheAnswersComeFromThePrimary) {
    Start({{"A"}});
    SetFeaturePackPeer(pack_);
    // Has to be set before WithIds, because the services are asked during the rebuild.
    pack_->services[1]->refuse = true;
    const auto a = WithIds(2, "GC-7", "FB-7");
    const auto adapter = std::dynamic_pointer_cast<UnifiedAchievement>(a->GetPlatformAdapter());
    ASSERT_TRUE(adapter);
    // The refusing service is skipped, the others still asked.
    ASSERT_EQ(adapter->GetMembers().size(), 2u);
    // The last one made is the live one: setting the identifiers one after another may have made
    // earlier ones.
    const auto& primary = pack_->services[2]->made.back();
    const auto& other = pack_->services[0]->made.back();
    a->SetProgress(0.5f);
    EXPECT_EQ(primary->progressSet, (std::vector<float>{0.5f}));
    EXPECT_EQ(other->progressSet, (std::vector<float>{0.5f}));
    EXPECT_FALSE(a->IsCompleted());
    // Completion of a member that is not the primary doesn't count. The achievement turns complete
    // only when the primary says so.
    other->completed = true;
    EXPECT_FALSE(a->IsCompleted());
    primary->completed = true;
    EXPECT_TRUE(a->IsCompleted());
    primary->progress = 0.75f;
    // Takes the primary's 0.75 over the 0.5 set before.
    a->SyncProgressFromPlatform();
    EXPECT_EQ(a->GetProgress(), 0.75f);
}

// The old platform achievements are released in the order they were created, and all of them
// before the first new one is made.
TEST_F(AchievementIdentifiersTest, AChangedGameCenterIdHandsTheOldOnesBackAndATitleChangesNothing) {
    Start({{"A"}});
    SetFeaturePackPeer(pack_);
    const auto a = WithIds(1, "GC-7", "FB-7");
    pack_->log->calls.clear();
    a->FindProperty("Title", "")->SetString("Other");
    EXPECT_TRUE(pack_->log->calls.empty());
    // Kind 1 is the primary here, so kind 0 moves to GC-8 with it. Kind 2 keeps FB-7 but is still
    // released and created again, as the set is rebuilt as a whole.
    a->FindProperty("GameCenter ID", "")->SetString("GC-8");
    EXPECT_EQ(pack_->log->calls, (std::vector<std::string>{"release 1 GC-7", "release 2 FB-7", "release 0 GC-7",
                                                           "create 1 GC-8", "create 2 FB-7", "create 0 GC-8"}));
    EXPECT_EQ(a->GetUnifiedId(), "GC-8");
}

// Without a pack the unified identifier is still worked out from the properties. Completion then
// rests on the achievement's own progress reaching 1.
TEST_F(AchievementIdentifiersTest, WithoutAFeaturePackProgressAndCompletionLiveInTheAchievement) {
    Start({{"A", 8, 1, 1.0f, "<PROPERTY NAME=\"GameCenter ID\">GC-7</PROPERTY>"}});
    const auto a = Get("A");
    EXPECT_FALSE(a->GetPlatformAdapter());
    EXPECT_EQ(a->GetUnifiedId(), "GC-7");
    a->SetProgress(1.0f);
    EXPECT_TRUE(a->IsCompleted());
}

} // namespace
} // namespace Velto::Test
