#pragma once
// The fixture of the hierarchy suites: an engine core exists (objects are
// attached only then), every class is registered, and a hierarchy is made
// through the core. The scripting classes are registered as well: the
// groups run real actions and conditions.
#include "engine/kyve.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/rtti_system.h"
#include "scripting/scripting_classes.h"
#include "widgets/widgets_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

class HierarchyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        RegisterWidgetsClasses();
        // The real actions and conditions, run through the installed script hook.
        RegisterScriptingClasses();
        ASSERT_TRUE(InitAllTypes());
        hierarchy = MakeHierarchy();
        ASSERT_TRUE(hierarchy);
    }
    void TearDown() override {
        for (const auto& each : made)
            each->Clear();
        made.clear();
        hierarchy.reset();
        SetEngineCore(nullptr);
    }

    std::shared_ptr<CHierarchy> MakeHierarchy(const std::string& name = std::string()) {
        auto made_ = std::static_pointer_cast<CHierarchy>(core.CreateHierarchy(false, false));
        made_->SetName(name);
        made.push_back(made_);
        return made_;
    }

    std::shared_ptr<CHierarchyObject> Make(const std::string& name,
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                           const std::string& className = "CHierarchyObject") {
        return hierarchy->NewObject(name, className, parent);
    }

    CKyve core{nullptr, false};
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CHierarchy>> made;
};

} // namespace Velto::Test
