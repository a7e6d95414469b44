// The small scene classes: the image button's children and gestures, and the defaults of
// the eye object, the sudden zoom and the game map pointer as created by class name.
#include "game/objects/eye_object.h"
#include "game/objects/game_map_pointer.h"
#include "game/objects/image_button.h"
#include "game/zoom/sudden_zoom.h"

#include "input/gesture_event_info.h"
#include "reflection/class_field.h"
#include "support/game_kit.h"
#include "widgets/panel.h"

#include <set>

namespace Velto::Test {
namespace {

// These tests build objects in the kit's hierarchy and check the state they have before anything
// else is done to them. The button test adds children both at creation and by a later move,
// because each way must end in the same input flag. The defaults test creates its objects by
// registered class name and casts the result, so it also fails when a name yields no object of the
// expected type.
class SceneObjectsTest : public GameKit {};

TEST_F(SceneObjectsTest, AnImageButtonMakesItsWidgetChildrenTransparentToInput) {
    const auto button = Make<CImageButton>("Close");
    ASSERT_TRUE(button);
    const auto icon = Make<CPanel>("Icon", button);
    const auto data = Make<CHierarchyObject>("Data", button);
    ASSERT_TRUE(icon && data);
    EXPECT_TRUE(icon->IsNoInput()) << "added at creation";
    EXPECT_EQ(data->GetParent(), button) << "a plain object is added as usual";
    // A widget moved in later as well.
    const auto label = Make<CPanel>("Label");
    // Shows the label still takes input on its own, so the flag seen after the move comes from the
    // new parent.
    ASSERT_FALSE(label->IsNoInput());
    ASSERT_TRUE(label->Reparent(button, false));
    EXPECT_TRUE(label->IsNoInput());
    EXPECT_FALSE(button->IsNoInput()) << "the button itself takes input";
    EXPECT_FALSE(button->IsHovered());

    std::set<std::int32_t> kinds;
    // The set starts empty and is compared whole, so a gesture kind beyond tap and press would
    // fail as well.
    button->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGesturePress}));
}

TEST_F(SceneObjectsTest, NewObjectsStartWithTheirDefaults) {
    const auto eye = DynamicCast<CEyeObject>(hierarchy->NewObject("Eye", "CEyeObject", nullptr));
    ASSERT_TRUE(eye);
    EXPECT_FLOAT_EQ(eye->moveRadius, 50.0f);
    EXPECT_TRUE(eye->eyePanel.IsNull());
    const auto zoom = DynamicCast<CSuddenZoom>(hierarchy->NewObject("Zoom", "CSuddenZoom", nullptr));
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(zoom->IsActive());
    // A magnification of 1 leaves sizes unchanged.
    EXPECT_FLOAT_EQ(zoom->magnification, 1.0f);
    EXPECT_FLOAT_EQ(zoom->zoomingPoint.x, 0.0f);
    EXPECT_FLOAT_EQ(zoom->zoomingPoint.y, 0.0f);
    EXPECT_TRUE(zoom->scenario.IsNull());
    const auto pointer = DynamicCast<CGameMapPointer>(hierarchy->NewObject("Map", "CGameMapPointer", nullptr));
    ASSERT_TRUE(pointer);
    EXPECT_TRUE(pointer->gameMap.IsNull());
    const auto& classInfo = pointer->GetClassTypeInfo();
    // Inherited fields are not part of this count, so it stays 1 however many the base classes
    // register.
    ASSERT_EQ(classInfo->GetOwnFieldCount(), 1u) << "the game map is its only own member";
    EXPECT_TRUE(classInfo->FindField("Game Map"));
}

} // namespace
} // namespace Velto::Test
