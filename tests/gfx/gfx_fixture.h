#pragma once
// A graphics renderer over recording low-level renderers, made and shut down
// with the fixture.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/gfx_renderer.h"
#include "support/recording_renderer.h"

namespace Velto::Test {

class GfxRendererFixture : public testing::Test {
protected:
    void MakeRenderer(int type = 0, bool presentThroughDesignTexture = false, IKyve* core = nullptr) {
        renderer_ = CreateGfxRenderer(nullptr, core, type, presentThroughDesignTexture);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
    }
    RecordingRenderer& LowLevel() { return *installation_.Latest(); }

    RecordingRendererInstallation installation_;
    std::shared_ptr<CGfxRenderer> renderer_;
};

} // namespace Velto::Test
