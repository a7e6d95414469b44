#pragma once
// A null engine core whose input is a fake the bench steers (its pointer), with a cursor, a
// graphics renderer without a device and one play hierarchy, the classes up to the game's
// registered; all gone at the end of scope. For the benches of objects that poll the pointer.
#include "bench/game_classes_setup.h"
#include "input/cursor.h"
#include "support/fake_input.h"
#include "support/null_engine_core.h"

#include <memory>

namespace Velto {

struct SPointerBenchWorld {
    Test::NullEngineCore core;
    std::shared_ptr<Test::FakeInput> input = std::make_shared<Test::FakeInput>();
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;

    SPointerBenchWorld() {
        SetEngineCore(&core);
        RegisterClassesUpToGame();
        core.input = input;
        core.cursor = std::make_shared<CCursor>(nullptr, false);
        renderer = CreateGfxRenderer(nullptr, &core, 1, false);
        core.renderer = renderer;
        SetGfxRenderer(renderer);
        hierarchy = CreateHierarchy(false, false);
    }
    ~SPointerBenchWorld() {
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        core.renderer.reset();
        renderer->Shutdown();
        renderer.reset();
        core.input.reset();
        core.cursor.reset();
        SetEngineCore(nullptr);
    }
    SPointerBenchWorld(const SPointerBenchWorld&) = delete;
    SPointerBenchWorld& operator=(const SPointerBenchWorld&) = delete;
};

} // namespace Velto
