/*
 * Checks which back end CreateRenderer picks for a type number, and what it hands out when the
 * Direct3D 9 creator is absent or yields nothing. The creator is registered globally through
 * SetDirect3D9RendererCreator, so the fixture removes it after each test.
 */
#include "Source/LowLevel/Null/renderer_factory.h"

#include <gtest/gtest.h>

#include "Source/LowLevel/Null/null_renderer.h"

namespace Velto {
namespace {

// Stands in for the Direct3D 9 back end: a null renderer it can tell apart.
class cMarkedRenderer final : public cNullRenderer {};

class RendererFactoryTest : public ::testing::Test {
protected:
    void TearDown() override { SetDirect3D9RendererCreator(nullptr); }
};

TEST_F(RendererFactoryTest, TypesMapToTheirBackEnds) {
    std::vector<int> asked;
    // The creator holds a reference to the local vector, so it must not be called once this test
    // body has ended; TearDown unregisters it.
    SetDirect3D9RendererCreator([&]() -> std::shared_ptr<IRenderer> {
        asked.push_back(1);
        return std::make_shared<cMarkedRenderer>();
    });
    struct Case {
        int type;
        bool direct3D9;
    } cases[] = {{0, true}, {6, true}, {7, true}, {-1, false}, {1, false}, {2, false}, {3, false},
                 {4, false}, {5, false}, {8, false}, {-7, false}, {1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        asked.clear();
        auto renderer = CreateRenderer(c.type);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(asked.size(), c.direct3D9 ? 1u : 0u);
        EXPECT_EQ(dynamic_cast<cMarkedRenderer*>(renderer.get()) != nullptr, c.direct3D9);
        // This holds for both outcomes, because cMarkedRenderer derives from cNullRenderer.
        EXPECT_NE(dynamic_cast<cNullRenderer*>(renderer.get()), nullptr);
        // The factory does not initialise what it makes.
        EXPECT_EQ(GetCurrentRenderer(), nullptr);
    }
}

TEST_F(RendererFactoryTest, FallsBackToNullWhenDirect3D9CannotBeMade) {
    // The first pass runs with no creator registered, the second with one that returns an empty
    // pointer. Both must end in a working null renderer, which reports type -1.
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered);
        if (registered)
            SetDirect3D9RendererCreator([] { return std::shared_ptr<IRenderer>(); });
        auto renderer = CreateRenderer(0);
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->GetRendererType(), -1);
        EXPECT_TRUE(renderer->Init(nullptr, 640, 480));
        EXPECT_EQ(renderer->GetDefaultRenderTarget()->GetWidth(), 640);
    }
}

} // namespace
} // namespace Velto
