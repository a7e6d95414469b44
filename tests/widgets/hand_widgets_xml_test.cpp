// A slider with its knob and a tool box with its handle and slots, saved in the XML object
// form and loaded into another hierarchy: the references come back and the load step
// connects and places them as it does for a project's scene.
#include "panel_test_support.h"

#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "widgets/drag_widget.h"
#include "widgets/slider.h"
#include "widgets/tool_box.h"

namespace Velto::Test {
namespace {

// Builds a slider and a tool box, saves their hierarchy, loads it into a second one and checks the
// copies found there by name. Reload loads from the XML node in memory; the text it writes out is
// kept only to be searched. The load step is not called by hand, so the places checked come from
// loading. A drag start, a click and a hide then show that the loaded widgets react to each other.
class HandWidgetsXmlTest : public PanelFixture {
protected:
    std::shared_ptr<CHierarchy> Reload() {
        CXMLNodeEx node;
        EXPECT_TRUE(hierarchy->SaveToXml(node));
        CMemoryStreamWriter writer;
        node.WriteXML(&writer);
        text = std::string(writer.GetBytes().begin(), writer.GetBytes().end());
        auto target = CreateHierarchy(false, false);
        // The target is also stored in the fixture's list, so it does not depend on the pointer
        // the caller holds.
        hierarchies.push_back(target);
        EXPECT_TRUE(target->LoadFromXml(node));
        return target;
    }
    template <class T>
    static std::shared_ptr<T> Find(CHierarchy& in, const std::string& name) {
        return DynamicCast<T>(in.GetRoot()->FindChild(name));
    }

    std::string text;
};

TEST_F(HandWidgetsXmlTest, ALoadedSliderAndToolBoxAreConnectedAndPlaced) {
    auto slider = Make<CSlider>("Slider");
    slider->SetHeight(300.0f);
    auto knob = Make<CSliderElement>("Knob", slider);
    knob->SetWidth(20.0f);
    knob->SetHeight(20.0f);
    slider->SetSliderPanel(knob);
    ASSERT_TRUE(SetField(*slider, "Current state", 1));
    ASSERT_TRUE(SetField(*slider, "Slider type", 1));
    ASSERT_TRUE(SetField(*slider, "Slider radius", 20.0f));

    auto box = Make<CToolBox>("Box");
    box->SetPosition({100.0f, 300.0f});
    box->SetWidth(200.0f);
    auto handle = Make<CDragWidget>("Handle");
    handle->SetPosition({150.0f, 300.0f});
    handle->SetWidth(40.0f);
    handle->SetHeight(20.0f);
    box->SetDragWidget(handle);
    for (const char* name : {"First", "Second"}) {
        auto slot = Make<CWidget>(name, box);
        slot->SetHeight(60.0f);
        box->AddSlotRoot(slot);
    }

    // Up to here the box has not been through a load step, so it is saved at its shown place, y
    // 300, and its height comes from the slots only on loading.
    const auto loaded = Reload();
    EXPECT_NE(text.find("CToolBox"), std::string::npos);
    const auto loadedSlider = Find<CSlider>(*loaded, "Slider");
    ASSERT_TRUE(loadedSlider);
    const auto loadedKnob = loadedSlider->GetSliderPanel();
    ASSERT_TRUE(loadedKnob) << "the knob reference came back";
    // The reference must lead to the loaded knob, not back to the one in the first hierarchy.
    EXPECT_NE(loadedKnob, knob);
    // State 1 of 0 to 2 is half way: y is 300 / 2 = 150, and the sine at its peak pushes x out by
    // the full radius of 20.
    EXPECT_NEAR(loadedKnob->GetPosition().x, 20.0f, 1e-3f) << "state 1 is the sine's crest";
    EXPECT_NEAR(loadedKnob->GetPosition().y, 150.0f, 1e-3f);
    SDragGestureEventInfo drag;
    drag.position = {25.0f, 155.0f};
    loadedKnob->HandleDragStart(drag);
    EXPECT_TRUE(loadedSlider->IsDragging()) << "the knob's events reach the slider";

    const auto loadedBox = Find<CToolBox>(*loaded, "Box");
    ASSERT_TRUE(loadedBox);
    EXPECT_FLOAT_EQ(loadedBox->GetHeight(), 120.0f) << "the two slots stacked";
    EXPECT_EQ(loadedBox->GetShowRatio(), 0.0f);
    EXPECT_FLOAT_EQ(loadedBox->GetShownPosition().y, 300.0f) << "saved shown";
    // Hidden means moved up by its own height: 300 - 120 = 180, and the handle is shifted by the
    // same 120.
    EXPECT_FLOAT_EQ(loadedBox->GetPosition().y, 180.0f);
    const auto second = std::static_pointer_cast<CWidget>(loadedBox->GetChild(1));
    // The static cast checks nothing, so the name confirms that child 1 is the second slot. It is
    // placed below the first one, 60 high.
    ASSERT_EQ(second->GetName(), "Second");
    EXPECT_FLOAT_EQ(second->GetPosition().y, 60.0f);
    const auto loadedHandle = Find<CDragWidget>(*loaded, "Handle");
    ASSERT_TRUE(loadedHandle);
    EXPECT_FLOAT_EQ(loadedHandle->GetPositionAbsolute().y, 180.0f) << "the handle went with the hidden box";
    loadedHandle->MouseClick(0, loadedHandle->GetPositionAbsolute());
    EXPECT_EQ(loadedBox->GetMotion(), CToolBox::kShowing) << "the handle's click reaches the box";
    loadedBox->Update(1.0f);
    EXPECT_EQ(loadedBox->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(loadedBox->GetPosition().y, 300.0f);
    // Hiding one of the two slots leaves 120 - 60 = 60 without a further load step or update.
    second->Hide();
    EXPECT_FLOAT_EQ(loadedBox->GetHeight(), 60.0f) << "a slot's hide lays the box out again";
}

} // namespace
} // namespace Velto::Test
