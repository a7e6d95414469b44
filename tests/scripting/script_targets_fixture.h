/*
 * Gives each test a fresh hierarchy over a stubbed engine and takes the global hooks down
 * afterwards. SetUp installs the core, registers the classes, initialises the types and only then
 * points the profile manager source at a shared static slot. TearDown empties the hierarchies
 * before it removes those hooks. Tests build objects through Make and choose the active profile
 * through SetDifficulty, and both need SetUp to have run.
 */
#pragma once
// The fixture of the comment, diary, tutorial and map action suites: the real classes up
// to the scripting layer and the recording stand-ins of the HUD and diary classes, over a
// null engine core whose language the test sets, and a profile manager of the test's own.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "scripting/targets/project_targets.h"
#include "support/diary_target_doubles.h"
#include "support/hud_target_doubles.h"
#include "support/null_engine_core.h"
#include "widgets/widgets_classes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Velto::Test {

// Only the difficulty can change. IncrementProgress stores nothing, so GetProgress still reads 0
// after it.
class FixedProfile final : public IProfileTarget {
public:
    std::int32_t GetDifficulty() const override { return difficulty; }
    std::int32_t GetProgress(std::int32_t) const override { return 0; }
    bool IsCEContentEnabled() const override { return false; }
    bool IsExtrasEnabled() const override { return false; }
    std::string GetSaveName(std::int32_t) const override { return std::string(); }
    std::string GetSaveBackupName(std::int32_t) const override { return std::string(); }
    void SetDifficulty(std::int32_t value) override { difficulty = value; }
    std::int32_t IncrementProgress(std::int32_t) override { return 0; }
    bool IsCEContentNotifyShown() const override { return false; }

    std::int32_t difficulty = 0;
};

// The active profile is `active` (none when empty).
class FixedProfileManager final : public IProfileManagerTarget {
public:
    std::shared_ptr<IProfileTarget> GetActiveProfileTarget() override { return active; }
    bool IsFirstRun() const override { return false; }
    std::string GetProfileFolder() override { return std::string(); }

    std::shared_ptr<FixedProfile> active;
};

// A static slot, because the source lambda set in SetUp captures nothing and can reach the manager
// only through this function. The lambda reads the slot at each call, not once at installation.
inline std::shared_ptr<FixedProfileManager>& InstalledProfileManager() {
    static std::shared_ptr<FixedProfileManager> manager;
    return manager;
}

class ScriptTargetsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetEngineCore(&core);
        core.findObject = [](const KYVE_GUID& guid) { return FindObjectByGuid(guid); };
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterHudTargetDoubles();
        RegisterDiaryTargetDoubles();
        ASSERT_TRUE(InitAllTypes());
        InstalledProfileManager() = std::make_shared<FixedProfileManager>();
        ProfileManagerTargetSourceSlot() = [] {
            return std::static_pointer_cast<IProfileManagerTarget>(InstalledProfileManager());
        };
        hierarchy = MakeHierarchy();
        ASSERT_TRUE(hierarchy);
    }
    void TearDown() override {
        // Runs while the core and the profile source are still installed, so whatever the objects
        // reach for as they go is still there.
        for (const auto& each : hierarchies)
            each->Clear();
        hierarchies.clear();
        hierarchy.reset();
        ProfileManagerTargetSourceSlot() = nullptr;
        InstalledProfileManager().reset();
        SetEngineCore(nullptr);
    }

    std::shared_ptr<CHierarchy> MakeHierarchy() {
        auto made = CreateHierarchy(false, false);
        // Listed here so that TearDown clears it even if the test has dropped its own pointer.
        hierarchies.push_back(made);
        return made;
    }
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                            CHierarchy* in = nullptr) {
        // Without `in` the object goes into the fixture's own hierarchy.
        CHierarchy& target = in != nullptr ? *in : *hierarchy;
        return DynamicCast<T>(target.NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // Makes a profile of that difficulty active; a negative one leaves none active.
    static void SetDifficulty(std::int32_t difficulty) {
        // SetDifficulty(2) installs a new profile that reads 2, SetDifficulty(0) one that reads 0,
        // and SetDifficulty(-1) makes GetActiveProfileTarget return an empty pointer.
        auto& manager = *InstalledProfileManager();
        manager.active = difficulty < 0 ? nullptr : std::make_shared<FixedProfile>();
        if (manager.active)
            manager.active->difficulty = difficulty;
    }

    NullEngineCore core;
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CHierarchy>> hierarchies;
};

} // namespace Velto::Test
