#pragma once
// The scripting suites link no game class: a recording stand-in registered under the tutorial
// step's class name, so the tutorial action and conditions find a step to work on. It shows
// only while `allowed`; a step that may not show is finished.
#include "reflection/class_registration.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/widget.h"
#include "support/stand_in_class.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class CTutorialObjectDouble : public CWidget, public ITutorialObjectTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool IsTutorialShown() const override { return shown; }
    bool IsTutorialFinished() const override { return finished; }
    void ShowTutorial() override {
        calls.push_back("show");
        if (shown)
            return;
        if (allowed)
            shown = true;
        else
            finished = true;
    }
    void CloseTutorial(bool finish) override {
        calls.push_back(finish ? "close finishing" : "close");
        shown = false;
        finished = finished || finish;
    }
    void EndStep(bool skipped) override {
        calls.push_back(skipped ? "end skipped" : "end");
        shown = false;
        finished = finished || skipped;
    }

    bool shown = false;
    bool finished = false;
    bool allowed = true;
    std::vector<std::string> calls;
};

VELTO_TEST_STAND_IN_INLINE(CTutorialObjectDouble, CWidget, "CTutorialObject", 0);

} // namespace Velto::Test
