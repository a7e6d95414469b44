// The demo's torn note, an item of two parts, played through the engine with clicks pushed as
// SDL events: its left half lies on the garden path, its right half on the hall's floor beside
// the chest. After the first half the note's slot counts "1/2"; after the second it shows the
// whole note and "2/2" (read back and compared with a reviewed golden in tests/data/demo), and
// the pointer over the slot names the note. Each collection hands an item-collected event
// through the project's achievements queue to the achievements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/achievements/achievement.h"
#include "game/achievements/achievement_container.h"
#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/inventory_slot.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/png_decoder.h"
#include "platform/win32/window_hooks.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "widgets/panel.h"

namespace Velto {

// "CTornNoteAchievement": counts the item-collected events the container hands it for one
// item, and never completes.
class CTornNoteAchievement : public CAchievement {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>&, const AchievementEvent& event) override {
        if (event.eventId == 5 && event.eventKind == 7 && event.value == 0 && event.sender == item.lock() &&
            event.argument == item.lock())
            ++collected;
        return kIdle;
    }
    std::weak_ptr<CHierarchyObject> item;
    int collected = 0;
};
VELTO_RTTI_CLASS(CTornNoteAchievement, CAchievement, "CTornNoteAchievement", 0);

namespace {

class DemoTornNoteTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CTornNoteAchievement::StaticClassInfo(); }
    // Handed the events the achievements queue gathered.
    std::shared_ptr<CTornNoteAchievement> Listen(const std::shared_ptr<CItem>& note) {
        const std::shared_ptr<CProject_Achievements> store = project_->GetAchievements();
        const auto container =
            store ? std::dynamic_pointer_cast<CAchievementContainer>(store->GetContainer()) : nullptr;
        const auto tree = store ? store->GetAchievementsHierarchy() : nullptr;
        if (!container || !tree)
            return nullptr;
        const auto listener = DynamicCast<CTornNoteAchievement>(tree->NewObject("Note", "CTornNoteAchievement", container));
        if (listener)
            listener->item = note;
        return listener;
    }
    static std::string CounterOf(const std::shared_ptr<CInventorySlot>& slot) {
        const std::shared_ptr<IGfxText2D>& text = slot->GetCounterText();
        return text ? text->GetText() : std::string("(no counter)");
    }
};

TEST_F(DemoTornNoteTest, BothHalvesMakeTheNoteWholeInItsSlot) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheGarden()) << Current();
    const auto bar = Find<CInventory>("HUDScene.Inventory");
    const auto note = Find<CItem>("HUDScene.Torn note");
    ASSERT_TRUE(bar && note);
    ASSERT_TRUE(Find<CItemObject>("Scene.Torn note left"));
    const auto slot = DynamicCast<CInventorySlot>(bar->GetSlots().front());
    ASSERT_TRUE(slot);
    const auto achievements = Listen(note);
    ASSERT_TRUE(achievements);

    // The left half on the path flies into the first slot.
    Click(512, 716);
    ASSERT_TRUE(FramesUntil([&] { return slot->GetItem() == note && !note->IsFlying(); }, 200));
    Frame();
    EXPECT_EQ(note->GetInstancesCollected(), 1);
    EXPECT_EQ(CounterOf(slot), "1/2");
    EXPECT_TRUE(slot->GetCounterText()->IsVisible());
    ASSERT_TRUE(slot->GetDisplayPanel());
    EXPECT_EQ(slot->GetDisplayPanel()->GetTextureName(), "torn_note_left.png");
    EXPECT_EQ(achievements->collected, 1);

    // Into the hall, where the right half lies beside the chest.
    Click(512, 444);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Hall"; }));
    Settle();
    ASSERT_TRUE(Find<CItemObject>("Scene.Torn note right"));
    Click(340, 632);
    ASSERT_TRUE(FramesUntil([&] { return note->GetInstancesCollected() == 2 && !note->IsFlying(); }, 200));
    Frame();
    EXPECT_TRUE(note->IsComplete());
    EXPECT_EQ(slot->GetItem(), note);
    EXPECT_EQ(CounterOf(slot), "2/2");
    EXPECT_EQ(slot->GetDisplayPanel()->GetTextureName(), "torn_note.png");
    EXPECT_EQ(achievements->collected, 2);

    // The bar rises under the pointer at the bottom edge; over the slot the HUD names the note.
    ASSERT_TRUE(PushMouseMotionEvent(host_.window, 227, 760, false));
    ASSERT_TRUE(FramesUntil([&] { return bar->GetOpenProgress() >= 1.0f; }, 80));
    MoveTo(227, 715);
    Settle();
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->IsCursorTextShown());
    EXPECT_EQ(hud->GetCursorText(), "ITEM_TORN_NOTE") << "the note's name, as the label's key";
    EXPECT_TRUE(slot->GetCounterText()->IsVisible());

    project_->Render();
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/torn_note_bar_1024x768.png"),
                                   dir_.File("torn_note.rgba"), "Torn note", 2);
    // Worked out apart from the renderer: the open bar's top is at 648, its slots panel at
    // (172, 22) and the first slot's middle 55 right and 45 down of that, so the whole note,
    // 80 x 56 and centred on the slot, has its top-left corner at (187, 687); its pixel (20, 20)
    // lies on the paper between the first two ink lines.
    const int x = 187 + 20;
    const int y = 687 + 20;
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> picture =
        Velto::Test::DecodePng(VELTO_DEMO_DIR "/Game/pictures/torn_note.png", width, height);
    ASSERT_EQ(width, 80);
    ASSERT_EQ(height, 56);
    const std::size_t inPicture = (20u * 80u + 20u) * 4u;
    EXPECT_EQ(picture[inPicture + 3], 255);
    const std::size_t shown = (static_cast<std::size_t>(y) * 1024u + static_cast<std::size_t>(x)) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(frame.rgba[shown + channel], picture[inPicture + channel], 3) << "channel " << channel;
    EXPECT_EQ(picture[inPicture], 0xF3) << "the note's paper";
}

} // namespace
} // namespace Velto
