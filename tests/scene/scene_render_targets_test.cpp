// Where a 2D scene draws: its graphics scene with the nested scenes' into each live render
// window of its hierarchy, or the default target when there is none; a nested scene draws
// only within its enclosing scene's list.
#include "scene/scene_fixture.h"

#include "gfx/render_targets.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/render_window.h"
#include "scene/base_scene_2d.h"
#include "support/gfx_doubles.h"

#include <vector>

namespace Velto::Test {
namespace {

// Scenes that keep their nested scenes, and a renderer noting each job.
class NestingGfxScene final : public IGfxScene2D {
public:
    bool AddObject(const std::shared_ptr<IGfxObject>&) override { return true; }
    bool RemoveObject(const std::shared_ptr<IGfxObject>&) override { return true; }
    bool Clear() override { return true; }
    // Keeps a shared pointer for each call and looks for no duplicate, so a scene added twice
    // would stand twice in the gathered list and break the size checks below.
    bool AddScene(const std::shared_ptr<IGfxScene>& scene) override {
        children.push_back(scene);
        return true;
    }
    // Erases every entry that holds this pointer and reports success even when none matched.
    // Reparenting the inset relies on it: a leftover entry would still be gathered with its former
    // parent.
    bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) override {
        std::erase(children, scene);
        return true;
    }
    bool ClearScenes() override { return true; }
    // Walks depth first and appends to the caller's list without clearing it: each child goes in
    // before that child's own nested scenes. The scene does not add itself, so the top scene at
    // index 0 of a job is put there by the caller. A scene nested in itself would recurse without
    // end.
    bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& inOutScenes) override {
        for (const auto& child : children) {
            inOutScenes.push_back(child);
            child->GatherScenes(inOutScenes);
        }
        return true;
    }
    bool OnObjectCountExceeded() override { return true; }
    std::vector<std::shared_ptr<IGfxScene>> children;
};

class JobRenderer final : public StubGfxRenderer {
public:
    struct Job {
        std::shared_ptr<IGfxRenderTarget> target;
        std::vector<std::shared_ptr<IGfxScene>> scenes;
    };
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return std::make_shared<NestingGfxScene>(); }
    // Draws nothing: it copies the list into a job, so later changes to the caller's vector leave
    // the log alone. The viewport is not kept. A null target is logged as it is, which is how the
    // tests recognise the default target.
    bool AddScenes(const std::shared_ptr<IGfxRenderTarget>& target, const std::shared_ptr<IGfxViewport>&,
                   const std::vector<std::shared_ptr<IGfxScene>>& scenes) override {
        jobs.push_back({target, scenes});
        return true;
    }
    std::vector<Job> jobs;
};

class SceneRenderTargetsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SetGfxRenderer(renderer);
    }
    void TearDown() override {
        // The base fixture is torn down while the renderer is still installed, the reverse of the
        // order in SetUp; the global renderer is cleared last.
        SceneFixture::TearDown();
        SetGfxRenderer(nullptr);
    }
    std::shared_ptr<JobRenderer> renderer = std::make_shared<JobRenderer>();
};

TEST_F(SceneRenderTargetsTest, TheTopSceneDrawsItselfAndItsNestedScenes) {
    const auto scene = Make<CBaseScene2D>("CBaseScene2D", "Scene");
    const auto inset = Make<CBaseScene2D>("CBaseScene2D", "Inset", scene);
    ASSERT_TRUE(scene->GetGfxScene() && inset->GetGfxScene());
    EXPECT_EQ(inset->GetParentScene(), scene);
    hierarchy->GetRoot()->Render();
    ASSERT_EQ(renderer->jobs.size(), 1u) << "the inset draws only within the scene's list";
    EXPECT_EQ(renderer->jobs[0].target, nullptr) << "the default target";
    // Asserted rather than expected, because the next lines index both entries.
    ASSERT_EQ(renderer->jobs[0].scenes.size(), 2u);
    EXPECT_EQ(renderer->jobs[0].scenes[0], scene->GetGfxScene());
    EXPECT_EQ(renderer->jobs[0].scenes[1], inset->GetGfxScene());

    // Moved out of the scene, the inset is a top scene of its own.
    ASSERT_TRUE(hierarchy->ReparentObject(inset, hierarchy->GetRoot(), false));
    EXPECT_EQ(inset->GetParentScene(), nullptr);
    // Jobs add up over renders, so the log is emptied to count the second render alone.
    renderer->jobs.clear();
    hierarchy->GetRoot()->Render();
    ASSERT_EQ(renderer->jobs.size(), 2u);
    EXPECT_EQ(renderer->jobs[0].scenes.size(), 1u);
    EXPECT_EQ(renderer->jobs[1].scenes.size(), 1u);
}

TEST_F(SceneRenderTargetsTest, TheHierarchysLiveRenderWindowsReplaceTheDefaultTarget) {
    const auto scene = Make<CBaseScene2D>("CBaseScene2D", "Scene");
    const auto first = std::make_shared<CRenderWindow>(std::make_shared<CGfxRenderWindow>());
    const auto second = std::make_shared<CRenderWindow>(std::make_shared<CGfxRenderWindow>());
    auto gone = std::make_shared<CRenderWindow>(std::make_shared<CGfxRenderWindow>());
    const auto empty = std::make_shared<CRenderWindow>();
    for (const auto& window : {first, gone, empty, second, first})
        hierarchy->AddRenderWindow(window);
    // The loop's temporary list has released its copies by now, so this was the last pointer held
    // here. The window counts as dead only because the hierarchy does not keep it alive. Of the
    // five windows added, the dead one and the one without a graphics window drop out, and the
    // repeated one moves behind the second, which leaves two jobs.
    gone.reset();
    scene->Render();
    ASSERT_EQ(renderer->jobs.size(), 2u);
    EXPECT_EQ(renderer->jobs[0].target, second->GetGfxRenderWindow());
    EXPECT_EQ(renderer->jobs[1].target, first->GetGfxRenderWindow()) << "added again, kept once, last";

    // Windows without a graphics window leave the default target.
    const std::shared_ptr<CHierarchy> other = CreateHierarchy(false, false);
    const auto lone = std::static_pointer_cast<CBaseScene2D>(other->NewObject("Lone", "CBaseScene2D", nullptr));
    // A second hierarchy is used because windows belong to the hierarchy they were added to; the
    // first one still has two live ones.
    other->AddRenderWindow(empty);
    renderer->jobs.clear();
    lone->Render();
    ASSERT_EQ(renderer->jobs.size(), 1u);
    EXPECT_EQ(renderer->jobs[0].target, nullptr);
    other->Clear();
}

} // namespace
} // namespace Velto::Test
