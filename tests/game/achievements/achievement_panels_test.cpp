// The achievement panels over real achievements, labels, progress bars and widgets: what they
// switch and fill, and when they announce grown progress.
#include "game/achievements/achievement_panels.h"
#include "game/achievements/basic_achievement.h"
#include "reflection/function_def_impl.h"
#include "widgets/label.h"
#include "widgets/progress_bar.h"
#include "game/achievements/achievement_fixture.h"

namespace Velto {

// Drives the item and group achievement panels through the object hierarchy: objects are made by
// class name, wired together through named properties, refreshed, then judged by what their
// widgets show. The listener class makes announcements countable, since a panel's
// OnProgressChanged trigger is connected to its reflected function Heard, which bumps a counter.
// The fixture makes a new listener for each test and builds panels with helpers that must run in
// order: achievement first, then panel and widgets, then a refresh. Some tests refresh by direct
// call, others by hiding and showing the panel, the route used wherever announcements are counted.
class CTestProgressListener : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The string registered here is the one ConnectTrigger is given further down, so the two
        // must stay the same for the trigger to find the function.
        return classInfo->AddFunction(MakeFunctionDef("Heard", &CTestProgressListener::Heard)) != nullptr;
    }
    void Heard() { ++heard; }
    int heard = 0;
};
VELTO_RTTI_CLASS_INLINE(CTestProgressListener, CHierarchyObject, "CTestProgressListener", 0);

namespace Test {
namespace {

class AchievementPanelsTest : public AchievementFixture {
protected:
    void SetUp() override {
        AchievementFixture::SetUp();
        // Requests the listener's type info ahead of InitAllTypes, because the class is created by
        // its name a few lines below.
        CTestProgressListener::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        Start({});
        root_ = hierarchy_->GetRoot();
        listener_ = DynamicCast<CTestProgressListener>(hierarchy_->NewObject("Listener", "CTestProgressListener", root_));
        ASSERT_TRUE(listener_);
    }

    // Creates the achievement under the fixture's container with progress as a fraction, where 1.0
    // is complete. The checks inside are EXPECT, since a fatal gtest assertion cannot be used in a
    // function that returns a value.
    std::shared_ptr<CAchievement> Achievement(const std::string& name, float progress, bool hidden = false) {
        const auto achievement = DynamicCast<CAchievement>(hierarchy_->NewObject(name, "CBasicAchievement", Container()));
        EXPECT_TRUE(achievement);
        achievement->SetProgress(progress);
        if (hidden)
            EXPECT_TRUE(achievement->FindProperty("Hidden", "")->SetBool(true));
        return achievement;
    }
    // className picks the object that gets created and T the type it is handed back as, so the two
    // must agree. Without a parent the widget goes directly under the root.
    template <class T>
    std::shared_ptr<T> Widget(const std::string& name, const std::string& className,
                              const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy_->NewObject(name, className, parent ? parent : root_));
    }
    // Links by GUID, not by pointer, so the target must already exist. A failed ASSERT leaves only
    // this helper, not the calling test; the streamed property name tells which link broke.
    static void Point(const std::shared_ptr<CHierarchyObject>& panel, const char* property,
                      const std::shared_ptr<CHierarchyObject>& object) {
        ASSERT_TRUE(panel->FindProperty(property, "")->SetGuid(object->GetGuid())) << property;
    }
    static void Append(const std::shared_ptr<CHierarchyObject>& panel, const char* property,
                       const std::shared_ptr<CHierarchyObject>& object) {
        const auto list = panel->FindProperty(property, "");
        std::size_t size = 0;
        KYVE_GUID guid{};
        // Finds the length by reading until an index fails. With two elements, indexes 0 and 1
        // succeed and 2 fails, so the insert at 2 lands at the end and the order of the calls is
        // kept.
        while (list->GetElementGuid(size, guid))
            ++size;
        ASSERT_TRUE(list->InsertElementGuid(size, object->GetGuid()));
    }

    // An item panel with every widget it can fill, and six visualizations.
    struct Item {
        std::shared_ptr<CAchievementItemPanel> panel;
        std::shared_ptr<CLabel> label;
        std::shared_ptr<CProgressBar> bar;
        std::shared_ptr<CWidget> locked;
        std::shared_ptr<CWidget> unlocked;
        std::shared_ptr<CWidget> posted;
        std::vector<std::shared_ptr<CWidget>> visualizations;
    };
    Item MakeItem(const std::shared_ptr<CAchievement>& achievement, int maxValue, bool progressive) {
        Item item;
        item.panel = Widget<CAchievementItemPanel>("Item", "CAchievementItemPanel");
        item.label = Widget<CLabel>("Label", "CLabel", item.panel);
        item.bar = Widget<CProgressBar>("Bar", "CProgressBar", item.panel);
        item.locked = Widget<CWidget>("Locked", "CWidget", item.panel);
        item.unlocked = Widget<CWidget>("Unlocked", "CWidget", item.panel);
        item.posted = Widget<CWidget>("Posted", "CWidget", item.panel);
        Point(item.panel, "Achievement", achievement);
        Point(item.panel, "Progress Label", item.label);
        Point(item.panel, "Progress Bar", item.bar);
        Point(item.panel, "Locked Content", item.locked);
        Point(item.panel, "Unlocked Content", item.unlocked);
        Point(item.panel, "Was Posted Icon", item.posted);
        // Six widgets cover the values 0 to 5, so a maximum of 5 still has a visualization for
        // each value.
        for (int i = 0; i < 6; ++i) {
            item.visualizations.push_back(Widget<CWidget>("V" + std::to_string(i), "CWidget", item.panel));
            Append(item.panel, "Progress Visualizations", item.visualizations.back());
        }
        EXPECT_TRUE(item.panel->FindProperty("Progress Max Value", "")->SetInt(maxValue));
        EXPECT_TRUE(item.panel->FindProperty("Progressive Visualization", "")->SetBool(progressive));
        // Connected after the properties are set, so the counter reflects only what the panel
        // announces from here on.
        item.panel->ConnectTrigger("OnProgressChanged", listener_, "Heard", false);
        return item;
    }
    static std::vector<bool> Shown(const Item& item) {
        std::vector<bool> shown;
        for (const auto& widget : item.visualizations)
            shown.push_back(widget->IsVisibleLocal());
        return shown;
    }
    // Hidden and shown again: the panel refreshes on its visibility.
    static void ShowAgain(const std::shared_ptr<CWidget>& panel) {
        panel->Hide();
        panel->ShowNow();
    }

    std::shared_ptr<CHierarchyObject> root_;
    // Shared by the panels a test builds, so heard is a running total for the whole test, not a
    // count per panel.
    std::shared_ptr<CTestProgressListener> listener_;
};

TEST_F(AchievementPanelsTest, TheItemPanelShowsTheProgressAsANumberABarAndVisualizations) {
    struct Row {
        const char* name;
        float progress;
        int maxValue;
        bool progressive;
        const char* label;
        std::vector<bool> shown;
        bool completed;
    };
    // The rounded value is progress times maximum, and it is also an index into the
    // visualizations. 0.5 * 5 = 2.5 rounds to 3: progressive shows indexes 0 to 3, four widgets,
    // while the plain mode shows index 3 alone. With a maximum of 0 the value is 0, so index 0 is
    // shown.
    const Row rows[] = {
        {"half of 5 rounds up to 3, progressive", 0.5f, 5, true, "3/5", {true, true, true, true, false, false}, false},
        {"half of 5, only the third", 0.5f, 5, false, "3/5", {false, false, false, true, false, false}, false},
        {"no maximum reads 0/0 and shows the first", 0.5f, 0, false, "0/0", {true, false, false, false, false, false},
         false},
        {"completed", 1.0f, 3, false, "3/3", {false, false, false, true, false, false}, true},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto achievement = Achievement("A" + std::to_string(index++), row.progress);
        Item item = MakeItem(achievement, row.maxValue, row.progressive);
        item.panel->GenerateList();
        EXPECT_EQ(item.label->GetText(), row.label);
        // The bar takes the raw fraction, not the rounded value: 0.5 here even where the label
        // reads 3/5.
        EXPECT_FLOAT_EQ(item.bar->GetValue(), row.progress);
        EXPECT_EQ(Shown(item), row.shown);
        EXPECT_EQ(item.unlocked->IsVisibleLocal(), row.completed);
        EXPECT_EQ(item.locked->IsVisibleLocal(), !row.completed);
        EXPECT_FALSE(item.posted->IsVisibleLocal());
        // Removes the row's objects so that the next row, which reuses the panel and widget names,
        // starts without them.
        hierarchy_->DeleteObject(item.panel);
        hierarchy_->DeleteObject(achievement);
    }
}

TEST_F(AchievementPanelsTest, AHiddenAchievementHidesItsPanel) {
    const auto achievement = Achievement("Secret", 0.5f, true);
    Item item = MakeItem(achievement, 5, false);
    item.panel->GenerateList();
    EXPECT_FALSE(item.panel->IsVisibleLocal());
    EXPECT_EQ(item.label->GetText(), "") << "nothing filled";
}

TEST_F(AchievementPanelsTest, GrownProgressIsAnnouncedOnceAndRememberedInTheAchievement) {
    const auto achievement = Achievement("Explorer", 1.0f / 3.0f);
    Item item = MakeItem(achievement, 3, false);
    // The first showing already counts as growth: 1/3 of 3 is 1, and nothing has been stored for
    // this panel yet.
    ShowAgain(item.panel);
    EXPECT_EQ(item.label->GetText(), "1/3");
    EXPECT_EQ(listener_->heard, 1);
    ShowAgain(item.panel);
    item.panel->OnEnter();
    EXPECT_EQ(listener_->heard, 1) << "no growth, no announcement";
    std::int32_t stored = 0;
    // The achievement keeps the announced value per panel, as the whole number 1 and not as the
    // fraction.
    ASSERT_TRUE(achievement->GetStoredValue(item.panel, stored));
    EXPECT_EQ(stored, 1);
    achievement->SetProgress(2.0f / 3.0f);
    ShowAgain(item.panel);
    EXPECT_EQ(item.label->GetText(), "2/3");
    EXPECT_EQ(listener_->heard, 2);
    // Another panel on the same achievement announces the current progress on its first showing.
    const auto otherListener = listener_->heard;
    // The stored value belongs to the panel, so this one starts with none although the first has
    // already announced 2. Only the new panel is shown again, so the one extra call comes from it.
    Item other = MakeItem(achievement, 3, false);
    ShowAgain(other.panel);
    EXPECT_EQ(listener_->heard, otherListener + 1);
}

TEST_F(AchievementPanelsTest, WithoutAMaximumTheAnnouncementWaitsForProgressThatRoundsToOne) {
    // 0.4 rounds to 0 and stays silent, 0.6 rounds to 1 and is announced. The label keeps to the
    // maximum of 0 and reads 0/0 both times.
    const auto achievement = Achievement("Lamplighter", 0.4f);
    Item item = MakeItem(achievement, 0, false);
    ShowAgain(item.panel);
    EXPECT_EQ(listener_->heard, 0);
    achievement->SetProgress(0.6f);
    ShowAgain(item.panel);
    EXPECT_EQ(listener_->heard, 1);
    EXPECT_EQ(item.label->GetText(), "0/0");
}

TEST_F(AchievementPanelsTest, APostedAchievementShowsTheIconAndKeepsIt) {
    const auto achievement = Achievement("Shared", 1.0f);
    Item item = MakeItem(achievement, 1, false);
    item.panel->GenerateList();
    EXPECT_FALSE(item.posted->IsVisibleLocal());
    EXPECT_TRUE(item.panel->MarkAchievementPosted());
    // Masked, so the check holds whatever other bits are set.
    EXPECT_EQ(achievement->GetPostedNetworks() & 2, 2);
    // The icon appears from the marking itself, with no refresh in between; the GenerateList below
    // then proves that a refresh does not take it away.
    EXPECT_TRUE(item.posted->IsVisibleLocal());
    item.panel->GenerateList();
    EXPECT_TRUE(item.posted->IsVisibleLocal());
    // Without an achievement there is nothing to mark.
    const auto empty = Widget<CAchievementItemPanel>("Empty", "CAchievementItemPanel");
    EXPECT_FALSE(empty->MarkAchievementPosted());
}

TEST_F(AchievementPanelsTest, TheGroupPanelCountsTheShownAchievements) {
    const auto group = Widget<CAchievementGroupPanel>("Group", "CAchievementGroupPanel");
    const auto label = Widget<CLabel>("Label", "CLabel", group);
    const auto bar = Widget<CProgressBar>("Bar", "CProgressBar", group);
    const auto locked = Widget<CWidget>("Locked", "CWidget", group);
    const auto unlocked = Widget<CWidget>("Unlocked", "CWidget", group);
    Point(group, "Progress Label", label);
    Point(group, "Progress Bar", bar);
    Point(group, "Locked Content", locked);
    Point(group, "Unlocked Content", unlocked);
    group->ConnectTrigger("OnProgressChanged", listener_, "Heard", false);

    // An empty group reads as 0 of 0 with the bar at 0, and counts as locked, not as complete.
    group->RefreshContent();
    EXPECT_EQ(label->GetText(), "0/0");
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
    EXPECT_TRUE(locked->IsVisibleLocal());
    EXPECT_FALSE(unlocked->IsVisibleLocal());

    Append(group, "Achievements", Achievement("Done 1", 1.0f));
    Append(group, "Achievements", Achievement("Done 2", 1.0f));
    Append(group, "Achievements", Achievement("Open", 0.5f));
    // Complete but hidden, so it is left out of both numbers; counted, it would turn 2/3 into 3/4.
    Append(group, "Achievements", Achievement("Hidden", 1.0f, true));
    ShowAgain(group);
    EXPECT_EQ(label->GetText(), "2/3");
    // The bar follows the count of completed achievements. Adding the half progress of the open
    // one would give 2.5 / 3, about 0.83, well outside the tolerance.
    EXPECT_NEAR(bar->GetValue(), 2.0f / 3.0f, 1e-3f);
    EXPECT_TRUE(locked->IsVisibleLocal());
    EXPECT_FALSE(unlocked->IsVisibleLocal());
    // The total also covers the earlier refresh of the empty group, which therefore announced
    // nothing.
    EXPECT_EQ(listener_->heard, 1) << "two newly collected, one announcement";
    ShowAgain(group);
    EXPECT_EQ(listener_->heard, 1);
}

} // namespace
} // namespace Test
} // namespace Velto
