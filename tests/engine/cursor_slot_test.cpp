// The core makes the cursor service after the input service, and its inactivity request is a
// cursor layer.
#include <gtest/gtest.h>

#include <memory>

#include "core/kyve_interface.h"
#include "engine/engine_core.h"
#include "engine_fixture.h"
#include "input/cursor.h"
#include "input/cursor_impl.h"

namespace Velto {
namespace {

class CursorSlotTest : public Velto::Test::EngineCoreFixture {};

TEST_F(CursorSlotTest, TheCoreMakesTheWindowsCursorAndHandsThePointerBackWhileInactive) {
    WriteConfig("<OPTION NAME=\"RendererType\">Null</OPTION><OPTION NAME=\"FileSystem.NoPacks\">1</OPTION>");
    IKyve* core = CreateEngineCore(startup_);
    ASSERT_NE(core, nullptr);
    auto cursor = std::dynamic_pointer_cast<CCursor>(core->GetCursor());
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(std::dynamic_pointer_cast<WindowsCursorImpl>(cursor->GetBackEnd()));
    EXPECT_FALSE(cursor->IsStreaming());

    // No such picture and no cursor object: the layer is kept, shown as the arrow.
    EXPECT_FALSE(cursor->SetCursor(3, "something.png"));
    core->SetActive(false);
    EXPECT_EQ(cursor->GetCurrentCursor().layer, 650000);
    EXPECT_EQ(cursor->GetCurrentCursor().name, "system");
    EXPECT_EQ(cursor->GetCurrentCursor().displayMode, CursorModeSystem);
    core->SetActive(true);
    EXPECT_EQ(cursor->GetCurrentCursor().layer, 3);
    cursor.reset();
    DestroyEngineCore();
}

} // namespace
} // namespace Velto
