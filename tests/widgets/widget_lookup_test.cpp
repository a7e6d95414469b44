// A direct child looked up by its exact name, answered as a widget.
#include "widgets/widget_lookup.h"

#include "hierarchy/hierarchy_object.h"
#include "widgets/panel.h"
#include "widgets/widget.h"
#include "widget_test_support.h"

#include <string>

namespace Velto::Test {
namespace {

class WidgetLookupTest : public WidgetFixture {
protected:
    template <class T>
    std::shared_ptr<T> Add(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
};

TEST_F(WidgetLookupTest, TheFirstChildOfTheExactNameAnswersWhenItIsAWidget) {
    const auto button = Add<CWidget>("Button", nullptr);
    const auto firstOver = Add<CPanel>("Over", button);
    Add<CPanel>("Over", button);
    Add<CPanel>("out", button);
    Add<CPanel>("Out ", button);
    Add<CHierarchyObject>("Press", button);
    Add<CPanel>("Press", button);
    // A grandchild is no child.
    Add<CPanel>("Deep", firstOver);
    ASSERT_TRUE(button && firstOver);

    struct Case {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"Over", true},
        // Letter case and a trailing blank count.
        {"Out", false},
        {"over", false},
        {"Over ", false},
        // The first "Press" is no widget; the later one is not tried.
        {"Press", false},
        {"Deep", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        const std::shared_ptr<CWidget> found = FindChildWidget(*button, c.name);
        EXPECT_EQ(found != nullptr, c.found);
        if (c.found)
            EXPECT_EQ(found, firstOver) << "the first in child order";
    }
    EXPECT_EQ(FindChildWidget(*button, "out")->GetName(), "out");
    // Without children every name answers empty.
    EXPECT_FALSE(FindChildWidget(*firstOver->GetChild(0), "Over"));
}

} // namespace
} // namespace Velto::Test
