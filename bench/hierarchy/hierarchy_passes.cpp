// The per-frame passes over a tree of 10,000 2D objects, 6 levels deep, each
// with one graphics object: the update pass and the render pass, with 1% and
// with 100% of the transforms dirty each frame. Reports the time per object
// and the heap allocations per frame (a counting global operator new), which
// must be 0 once warm. The reference does the same matrix work and counting
// on a plain C++ tree of structs linked by pointers, walked recursively; in the
// render pass it writes the two draw numbers where ours does, into the node and
// into a drawable of its own on the heap, as each object and its graphics object.
#include "engine/kyve.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/matrix4.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "tests/support/gfx_doubles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_count.h"

namespace Velto {
namespace {

constexpr int kObjects = 10000;
constexpr int kBranching = 5;
constexpr int kDepth = 6;

// Graphics objects that only keep what they are given: still pictures, as images without an
// animation are.
class CountingRenderer final : public Test::StubGfxRenderer {
public:
    std::shared_ptr<IGfxImage2D> CreateImage2D() override {
        auto image = std::make_shared<Test::RecordingGfxObject>("image");
        image->standsStill = true;
        return image;
    }
    std::shared_ptr<IGfxText2D> CreateText2D() override { return std::make_shared<Test::RecordingGfxObject>("text"); }
    std::int32_t NextId() override { return nextId++; }
    void SetNextId(std::int32_t value) override { nextId = value; }
    bool Update() override {
        ++frames;
        return true;
    }
    std::int32_t TakeFrameCount() override {
        const std::int32_t taken = frames;
        frames = 0;
        return taken;
    }

    std::int32_t nextId = 1;
    std::int32_t frames = 0;
};

// The tree, breadth first: 5 children per object until 10,000 objects,
// which fills levels 1 to 5 and part of level 6.
struct Scene {
    CKyve core{nullptr, false};
    std::shared_ptr<CountingRenderer> renderer = std::make_shared<CountingRenderer>();
    std::shared_ptr<CHierarchy> hierarchy;
    std::vector<std::shared_ptr<CHierarchyObject2D>> objects;
    std::vector<CHierarchyObject2D*> topLevel;
    std::vector<CHierarchyObject2D*> leaves;

    Scene() {
        SetEngineCore(&core);
        RegisterHierarchyClasses();
        InitAllTypes();
        SetGfxRenderer(renderer);
        hierarchy = CreateHierarchy(false, false);
        std::vector<std::shared_ptr<CHierarchyObject>> level{hierarchy->GetRoot()};
        for (int depth = 1; depth <= kDepth && static_cast<int>(objects.size()) < kObjects; ++depth) {
            std::vector<std::shared_ptr<CHierarchyObject>> next;
            for (const auto& parent : level) {
                for (int k = 0; k < kBranching && static_cast<int>(objects.size()) < kObjects; ++k) {
                    auto object = DynamicCast<CHierarchyObject2D>(
                        hierarchy->NewObject("O" + std::to_string(objects.size()), "CHierarchyObject2D", parent));
                    object->SetPosition({static_cast<float>(k), 1.0f});
                    object->CreateImage2D();
                    if (depth == 1)
                        topLevel.push_back(object.get());
                    if (depth == kDepth)
                        leaves.push_back(object.get());
                    objects.push_back(object);
                    next.push_back(object);
                }
            }
            level.swap(next);
        }
        hierarchy->Activate();
    }
    ~Scene() {
        objects.clear();
        hierarchy->Clear();
        SetGfxRenderer(nullptr);
        SetEngineCore(nullptr);
    }
    // Makes the share of transforms dirty: every transform by moving the
    // top-level objects, 1% by moving that many leaves.
    void Dirty(int percent, float phase) {
        if (percent >= 100) {
            for (CHierarchyObject2D* object : topLevel)
                object->SetPosition({phase, 0.0f});
            return;
        }
        const std::size_t count = static_cast<std::size_t>(kObjects) * static_cast<std::size_t>(percent) / 100;
        const std::size_t stride = leaves.size() / count;
        for (std::size_t index = 0; index < count; ++index)
            leaves[index * stride]->SetPosition({phase, 0.0f});
    }
};

// The plain reference: the same products, a dirty flag per node.
struct PlainDrawable {
    std::int32_t number = 0;
};

struct PlainNode {
    vec2 position{};
    Matrix4 local;
    Matrix4 world;
    bool dirty = true;
    std::int32_t number = 0;
    std::unique_ptr<PlainDrawable> drawable = std::make_unique<PlainDrawable>();
    std::vector<PlainNode*> children;
};

struct PlainTree {
    std::vector<std::unique_ptr<PlainNode>> nodes;
    std::vector<PlainNode*> topLevel;
    std::vector<PlainNode*> leaves;
    std::int32_t nextId = 1;

    PlainTree() {
        PlainNode root;
        std::vector<PlainNode*> level{&root};
        for (int depth = 1; depth <= kDepth && static_cast<int>(nodes.size()) < kObjects; ++depth) {
            std::vector<PlainNode*> next;
            for (PlainNode* parent : level) {
                for (int k = 0; k < kBranching && static_cast<int>(nodes.size()) < kObjects; ++k) {
                    nodes.push_back(std::make_unique<PlainNode>());
                    PlainNode* node = nodes.back().get();
                    if (parent != &root)
                        parent->children.push_back(node);
                    if (depth == 1)
                        topLevel.push_back(node);
                    if (depth == kDepth)
                        leaves.push_back(node);
                    next.push_back(node);
                }
            }
            level.swap(next);
        }
    }
    static void MarkSubtree(PlainNode& node) {
        node.dirty = true;
        for (PlainNode* child : node.children)
            MarkSubtree(*child);
    }
    void Dirty(int percent, float phase) {
        if (percent >= 100) {
            for (PlainNode* node : topLevel) {
                node->position = {phase, 0.0f};
                MarkSubtree(*node);
            }
            return;
        }
        const std::size_t count = static_cast<std::size_t>(kObjects) * static_cast<std::size_t>(percent) / 100;
        const std::size_t stride = leaves.size() / count;
        for (std::size_t index = 0; index < count; ++index) {
            leaves[index * stride]->position = {phase, 0.0f};
            MarkSubtree(*leaves[index * stride]);
        }
    }
    void Walk(PlainNode& node, const Matrix4& parent, bool numbered) {
        if (node.dirty) {
            // The same local product a 2D object forms: pivot, scale, rotation, position.
            node.local = Matrix4::Multiply(Matrix4::MakeTranslation({0.0f, 0.0f, 0.0f}), Matrix4::MakeScale(1, 1, 1));
            node.local = Matrix4::Multiply(node.local, Matrix4::MakeRotationZ(0.0f));
            node.local = Matrix4::Multiply(node.local,
                                           Matrix4::MakeTranslation({node.position.x, node.position.y, 0.0f}));
            node.world = Matrix4::Multiply(node.local, parent);
            node.dirty = false;
        }
        // The object's number and its graphics object's; the render pass writes them.
        if (numbered) {
            node.number = nextId++;
            node.drawable->number = nextId++;
        } else {
            nextId += 2;
        }
        for (PlainNode* child : node.children)
            Walk(*child, node.world, numbered);
    }
    void Frame(bool numbered) {
        nextId = 1;
        const Matrix4 identity = Matrix4::Identity();
        for (PlainNode* node : topLevel)
            Walk(*node, identity, numbered);
    }
};

enum class Pass { Update, Render };

void RunPass(benchmark::State& state, Pass pass) {
    const int percent = static_cast<int>(state.range(0));
    Scene scene;
    PlainTree reference;
    float phase = 0.0f;
    const auto frame = [&] {
        phase += 1.0f;
        scene.Dirty(percent, phase);
        if (pass == Pass::Update)
            scene.hierarchy->Update(0.016f);
        else
            scene.hierarchy->Render();
    };
    // Warm: the iteration records and every cache exist.
    for (int i = 0; i < 3; ++i)
        frame();
    std::uint64_t allocations = 0;
    double ours = 0.0;
    double theirs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::uint64_t allocationsBefore = AllocationCount();
        frame();
        allocations += AllocationCount() - allocationsBefore;
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const auto referenceStart = std::chrono::steady_clock::now();
        reference.Dirty(percent, phase);
        reference.Frame(pass == Pass::Render);
        theirs += std::chrono::duration<double>(std::chrono::steady_clock::now() - referenceStart).count();
        benchmark::DoNotOptimize(reference.nextId);
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = ours * 1e9 / (iterations * kObjects);
    state.counters["reference_ns_per_object"] = theirs * 1e9 / (iterations * kObjects);
    state.counters["ours_over_reference"] = ours / theirs;
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / iterations;
}

void BM_UpdatePass(benchmark::State& state) { RunPass(state, Pass::Update); }
void BM_RenderPass(benchmark::State& state) { RunPass(state, Pass::Render); }

BENCHMARK(BM_UpdatePass)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderPass)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Velto
