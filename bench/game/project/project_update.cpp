// The project's per-frame update over a scene of 5,000 objects and 50 hierarchy switchers
// (none active, so every update scans all 50), beside the scene hierarchy's own update of
// the same scene in the same run. update_us is the project's time per update,
// scene_update_us the scene's alone, overhead_us their difference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/kyve.h"
#include "game/objects/game_classes.h"
#include "game/project/project.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

namespace Velto {
namespace {

// Scene builds the object tree and registers the engine core for as long as it lives;
// BM_ProjectUpdate then times the project's update and the hierarchy's own update back to back on
// that one tree, and divides the two sums by the iteration count.
constexpr int kObjects = 5000;
constexpr int kSwitchers = 50;
constexpr int kBranching = 8;
constexpr double kFrame = 1.0 / 60.0;

// Members are destroyed in reverse order, so core, declared first, outlives the project and scene
// pointers.
struct Scene {
    CKyve core{nullptr, false};
    std::shared_ptr<CProject> project;
    std::shared_ptr<CHierarchy> scene;

    Scene() {
        SetEngineCore(&core);
        // The classes have to be registered and initialised before the objects below are created
        // by class name.
        RegisterHierarchyClasses();
        RegisterGameClasses();
        InitAllTypes();
        project = DynamicCast<CProject>(CProject::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "project"));
        scene = CreateHierarchy(false, false);
        scene->SetOwner(project);
        const std::shared_ptr<CHierarchyObject> root = scene->NewObject("root", "CHierarchyRoot", nullptr);
        std::vector<std::shared_ptr<CHierarchyObject>> parents{root};
        for (int i = 0; i < kObjects; ++i) {
            // Parent i / 8 fills the tree level by level: objects 0 to 7 go under the root, 8 to
            // 15 under object_0. The index never passes the end, because parents already holds i +
            // 1 entries here.
            const std::shared_ptr<CHierarchyObject> parent = parents[static_cast<std::size_t>(i / kBranching)];
            // True when i is a multiple of 5000 / 50 = 100, so objects 0, 100, up to 4900 become
            // the 50 switchers.
            const bool switcher = i % (kObjects / kSwitchers) == 0;
            parents.push_back(scene->NewObject("object_" + std::to_string(i),
                                               switcher ? "CHierarchySwitcher" : "CHierarchyObject", parent));
        }
        project->SetSceneHierarchy(scene);
        project->CollectHierarchySwitchers();
    }
    ~Scene() {
        scene->Clear();
        project.reset();
        SetEngineCore(nullptr);
    }
};

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void BM_ProjectUpdate(benchmark::State& state) {
    Scene scene;
    // Without this check, a scene with too few switchers would still yield a time, but for a
    // shorter scan.
    if (scene.project->GetHierarchySwitchers().size() != static_cast<std::size_t>(kSwitchers)) {
        state.SkipWithError("the scene lacks its switchers");
        return;
    }
    double project = 0.0;
    double own = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.project->Update(kFrame);
        // One clock reading ends the first span and starts the second, so nothing falls between
        // them.
        const auto middle = std::chrono::steady_clock::now();
        scene.scene->Update(static_cast<float>(kFrame));
        const auto end = std::chrono::steady_clock::now();
        project += Seconds(middle - start);
        own += Seconds(end - middle);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["update_us"] = project * 1e6 / iterations;
    state.counters["scene_update_us"] = own * 1e6 / iterations;
    // Can come out negative when noise exceeds the real difference.
    state.counters["overhead_us"] = (project - own) * 1e6 / iterations;
    state.counters["update_over_scene"] = own > 0.0 ? project / own : 0.0;
}
// The unit applies to the library's own time column, which covers both updates; the counters are
// already scaled to microseconds.
BENCHMARK(BM_ProjectUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
