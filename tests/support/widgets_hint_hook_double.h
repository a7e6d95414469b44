#pragma once
// A hint hook that answers from a set of object names and records, for each question, the
// object's name and whether it was visible and took input at that moment; installed for the
// life of the double.
#include "hierarchy/hierarchy_object.h"
#include "widgets/widget.h"
#include "widgets/widgets_hint_hook.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

class RecordingHintHook final : public IWidgetsHintHook {
public:
    struct Question {
        std::string name;
        bool visible;
        bool inputEnabled;
    };

    RecordingHintHook() { SetWidgetsHintHook(this); }
    ~RecordingHintHook() override { SetWidgetsHintHook(nullptr); }
    RecordingHintHook(const RecordingHintHook&) = delete;
    RecordingHintHook& operator=(const RecordingHintHook&) = delete;

    bool HasHintInside(const std::shared_ptr<CHierarchyObject>& object) override {
        if (!object)
            return false;
        const auto* widget = dynamic_cast<const CWidget*>(object.get());
        questions.push_back({object->GetName(), object->IsVisible(), widget == nullptr || !widget->IsNoInput()});
        return withHints.count(object->GetName()) != 0;
    }

    std::set<std::string> withHints;
    std::vector<Question> questions;
};

} // namespace Velto::Test
