#pragma once
// Doubles of the graphics layer as the hierarchy meets it: a renderer that
// makes recording graphics objects and counts draw-order numbers and frames,
// and a graphics scene that lists what it holds. A RendererInstallation puts
// a renderer in place for its own lifetime.
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy_object.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

class RecordingGfxScene;

class RecordingGfxObject final : public IGfxObject2D {
public:
    explicit RecordingGfxObject(std::string kindName) : kind(std::move(kindName)) {}
    ~RecordingGfxObject() override;

    void SetVisible(bool on) override { visible = on; ++visibilityCalls; }
    void Activate() override { active = true; }
    void Deactivate() override { active = false; }
    void SetOwner(const std::shared_ptr<CHierarchyObject>& object) override { owner = object; }
    void SetLayer(std::int32_t value) override { layer = value; }
    void SetGfxParam(std::int32_t value) override { gfxParam = value; }
    void SetColor(const color& value) override { tint = value; ++colorCalls; }
    void Update(float seconds) override { updatedSeconds += seconds; ++updates; }

    std::string kind;
    bool visible = true;
    bool active = false;
    std::weak_ptr<CHierarchyObject> owner;
    std::int32_t layer = 0;
    std::int32_t gfxParam = 0;
    color tint{};
    int visibilityCalls = 0;
    int colorCalls = 0;
    int updates = 0;
    float updatedSeconds = 0.0f;
    RecordingGfxScene* scene = nullptr;
};

class RecordingGfxScene final : public IGfxScene2D {
public:
    ~RecordingGfxScene() override {
        for (RecordingGfxObject* object : objects)
            object->scene = nullptr;
    }
    void AddObject(const std::shared_ptr<IGfxObject2D>& object) override {
        auto* recording = dynamic_cast<RecordingGfxObject*>(object.get());
        if (recording == nullptr)
            return;
        if (recording->scene != nullptr)
            recording->scene->Forget(recording);
        recording->scene = this;
        objects.push_back(recording);
        ++additions;
    }
    void RemoveObject(const std::shared_ptr<IGfxObject2D>& object) override {
        auto* recording = dynamic_cast<RecordingGfxObject*>(object.get());
        if (recording != nullptr && recording->scene == this) {
            Forget(recording);
            recording->scene = nullptr;
        }
        ++removals;
    }
    void Forget(RecordingGfxObject* object) { std::erase(objects, object); }
    bool Holds(const std::shared_ptr<IGfxObject2D>& object) const {
        return std::find(objects.begin(), objects.end(), object.get()) != objects.end();
    }

    std::vector<RecordingGfxObject*> objects;
    int additions = 0;
    int removals = 0;
};

inline RecordingGfxObject::~RecordingGfxObject() {
    if (scene != nullptr)
        scene->Forget(this);
}

class RecordingGfxRenderer final : public IGfxRenderer {
public:
    std::shared_ptr<IGfxObject2D> CreateImage2D() override { return Make("image"); }
    std::shared_ptr<IGfxObject2D> CreateText2D() override { return Make("text"); }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return Make("wide image"); }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override { return Make("custom"); }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override { return Make("animated custom"); }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override { return Make("particle emitter"); }
    std::int32_t NextId() override { return nextId++; }
    void SetNextId(std::int32_t value) override {
        nextId = value;
        calls.push_back("SetNextId " + std::to_string(value));
    }
    void RenderFrame() override {
        ++frames;
        calls.push_back("RenderFrame");
    }
    std::int32_t TakeFrameCount() override {
        calls.push_back("TakeFrameCount");
        const std::int32_t taken = frames;
        frames = 0;
        return taken;
    }

    std::shared_ptr<IGfxObject2D> Make(const char* kind) {
        auto object = std::make_shared<RecordingGfxObject>(kind);
        made.push_back(object);
        return object;
    }

    std::int32_t nextId = 1;
    std::int32_t frames = 0;
    std::vector<std::string> calls;
    std::vector<std::weak_ptr<RecordingGfxObject>> made;
};

// The recording object behind a graphics object the hierarchy handed out.
inline RecordingGfxObject* Recorded(const std::shared_ptr<IGfxObject2D>& object) {
    return dynamic_cast<RecordingGfxObject*>(object.get());
}

class RendererInstallation {
public:
    explicit RendererInstallation(std::shared_ptr<IGfxRenderer> renderer) { SetGfxRenderer(renderer); }
    ~RendererInstallation() { SetGfxRenderer(nullptr); }
    RendererInstallation(const RendererInstallation&) = delete;
    RendererInstallation& operator=(const RendererInstallation&) = delete;
};

} // namespace Velto::Test
