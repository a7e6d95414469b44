// The minigame description label fitted between its two hooks at load: the width and the left
// edge from the hooks' places in the parent's space, a hook left of the other, hooks closer
// than a pixel, a missing hook or a parent that is no 2D object, and a width that fits already.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/minigame_description_label.h"

namespace Velto::Test {
namespace {

class MinigameDescriptionLabelTest : public DialogFixture {};

TEST_F(MinigameDescriptionLabelTest, TheLabelFitsBetweenItsHooksOnceLoaded) {
    struct Case {
        const char* name;
        float hookA;
        float hookB;
        bool bothHooks;
        bool parent2D;
        float storedWidth;
        float width;
        float x;
    };
    // The label's pivot is (10, 4) and it stands at (55, 30) with a width of 80; its parent
    // is a panel at (200, 100) whose own pivot is (20, 20).
    const Case cases[] = {
        {"between the hooks", 100.0f, 340.6f, true, true, 80.0f, 240.0f, 110.0f},
        {"hook B left of hook A", 340.6f, 100.0f, true, true, 80.0f, 240.0f, 350.6f},
        {"hooks less than a pixel apart", 100.0f, 100.4f, true, true, 80.0f, 0.0f, 110.0f},
        {"one hook unset", 100.0f, 340.6f, false, true, 80.0f, 80.0f, 55.0f},
        {"a parent that is no 2D object", 100.0f, 340.6f, true, false, 80.0f, 80.0f, 55.0f},
        {"a stored width that fits already", 100.0f, 340.6f, true, true, 240.0f, 240.0f, 55.0f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::shared_ptr<CHierarchyObject> parent;
        if (entry.parent2D) {
            const auto panel = Add<CHierarchyObject2D>(scene, "Panel", "CHierarchyObject2D", scene2D);
            panel->SetPosition(vec2{200.0f, 100.0f});
            panel->SetPivot(vec2{20.0f, 20.0f});
            parent = panel;
        } else {
            parent = Add(scene, "Plain", "CHierarchyObject", scene2D);
        }
        const auto label = Add<CMinigameDescriptionLabel>(scene, "Description", "CMinigameDescriptionLabel", parent);
        label->SetPivot(vec2{10.0f, 4.0f});
        label->SetPosition(vec2{55.0f, 30.0f});
        label->SetWidth(entry.storedWidth);
        // The hooks beside the label, so their places are in the parent's space.
        const auto hookParent = entry.parent2D ? parent : scene2D;
        const auto a = Add<CHierarchyObject2D>(scene, "A", "CHierarchyObject2D", hookParent);
        const auto b = Add<CHierarchyObject2D>(scene, "B", "CHierarchyObject2D", hookParent);
        a->SetPosition(vec2{entry.hookA, 12.0f});
        b->SetPosition(vec2{entry.hookB, 50.0f});
        label->resizeHookA = a;
        if (entry.bothHooks)
            label->resizeHookB = b;
        label->OnLoaded();
        EXPECT_FLOAT_EQ(label->CHierarchyObject2D::GetWidth(), entry.width);
        EXPECT_FLOAT_EQ(label->GetPosition().x, entry.x);
        EXPECT_FLOAT_EQ(label->GetPosition().y, 30.0f) << "its height and y stay";
        NewScene();
    }
}

} // namespace
} // namespace Velto::Test
