// Level actions: "On level enter" on the first enter only, also across a save and load, or on
// every enter with "On enter only once" cleared.
#include "game/objects/level_actions.h"

#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "support/game_kit.h"

#include <memory>

namespace Velto::Test {
namespace {

class LevelActionsTest : public GameKit {
protected:
    // The recorder's "OnMouseClick" stands for whatever the designer bound.
    void Bind(const std::shared_ptr<CLevelActions>& actions) {
        if (!recorder)
            recorder = Make<CGameKitTriggerRecorder>("Recorder");
        ASSERT_TRUE(actions->ConnectTrigger("On level enter", recorder, "OnMouseClick", false));
    }

    std::shared_ptr<CGameKitTriggerRecorder> recorder;
};

TEST_F(LevelActionsTest, FiresOnEnterOnceOrEveryTime) {
    const struct {
        const char* name;
        bool onlyOnce;
        GameKitLog threeEnters;
    } cases[] = {
        {"only once", true, {"OnMouseClick"}},
        {"every enter", false, {"OnMouseClick", "OnMouseClick", "OnMouseClick"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto actions = Make<CLevelActions>(row.name);
        ASSERT_TRUE(actions);
        actions->onEnterOnlyOnce = row.onlyOnce;
        Bind(actions);
        EXPECT_FALSE(actions->alreadyInvoked);
        for (int enter = 0; enter < 3; ++enter) {
            actions->OnEnter();
            EXPECT_TRUE(actions->alreadyInvoked);
        }
        EXPECT_EQ(TakeLog(), row.threeEnters);
    }
}

TEST_F(LevelActionsTest, WithoutABoundFunctionNothingHappensButTheFlag) {
    const auto actions = Make<CLevelActions>("Silent");
    actions->OnEnter();
    EXPECT_TRUE(actions->alreadyInvoked);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(LevelActionsTest, StaysSilentAfterASaveAndLoad) {
    const auto actions = Make<CLevelActions>("Chime");
    Bind(actions);
    actions->OnEnter();
    EXPECT_EQ(TakeLog(), GameKitLog{"OnMouseClick"});

    auto plain = std::make_shared<CMemoryStreamWriter>();
    ASSERT_TRUE(hierarchy->Save(plain));
    auto compressed = std::make_shared<CMemoryStreamWriter>();
    CCompressedStreamWriter writer(compressed);
    writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
    ASSERT_TRUE(writer.Finish());
    const std::vector<std::uint8_t> bytes = compressed->GetBytes();
    std::shared_ptr<CHierarchy> loaded = CreateHierarchy(false, false);
    CMemoryStreamReader reader(bytes);
    ASSERT_TRUE(loaded->LoadFromMemory(reader, true));
    const auto copy = DynamicCast<CLevelActions>(loaded->FindObjectByPath("Chime"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->alreadyInvoked);
    ASSERT_TRUE(copy->ConnectTrigger("On level enter", recorder, "OnMouseClick", false));
    copy->OnEnter();
    EXPECT_TRUE(TakeLog().empty());
    loaded->Clear();
}

} // namespace
} // namespace Velto::Test
