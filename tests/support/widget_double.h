#pragma once
// The widget as the hierarchy meets it: a hierarchy object registered as
// "CWidget" with a settable hit area and visibility, which records the
// broadcast input and mouse-leaves it gets. Registered in
// tests/hierarchy/hierarchy_object_test.cpp.
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/widget_input.h"

#include <string>
#include <vector>

namespace Velto::Test {

class CWidgetStandIn : public CHierarchyObject, public IWidgetInput {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool ContainsPoint(const vec2& point) const override {
        return point.x >= left && point.x < right && point.y >= 0.0f && point.y < 100.0f;
    }
    bool IsVisible() const override { return visible; }
    bool IsEnabled() const override { return enabled; }

    bool OnBroadcastKeyDown(std::int32_t key) override { return Record("down " + std::to_string(key)); }
    bool OnBroadcastKeyUp(std::int32_t key) override { return Record("up " + std::to_string(key)); }
    bool OnBroadcastChar(std::uint32_t character) override { return Record("char " + std::to_string(character)); }
    void MouseLeave() override { broadcasts.push_back("mouse leave"); }

    float left = 0.0f;
    float right = 100.0f;
    bool visible = true;
    bool enabled = true;
    // What every broadcast answers.
    bool handles = false;
    std::vector<std::string> broadcasts;

private:
    bool Record(std::string call) {
        broadcasts.push_back(std::move(call));
        return handles;
    }
};

} // namespace Velto::Test
