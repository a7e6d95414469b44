/*
 * Pins the behaviour of the console that GetInGameConsole returns by default: one shared object
 * that accepts calls, consumes no input and yields empty text.
 */
#include "core/in_game_console.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace Velto {

namespace {

TEST(InGameConsoleTest, TheDefaultConsoleIsInertAndAlwaysThere) {
    std::shared_ptr<IInGameConsole> console = GetInGameConsole();
    ASSERT_TRUE(console);
    EXPECT_EQ(console, GetInGameConsole());
    EXPECT_TRUE(dynamic_cast<CInGameConsoleDefaultImpl*>(console.get()));

    EXPECT_FALSE(console->IsAvailable());
    EXPECT_FALSE(console->IsOpen());
    EXPECT_EQ(console->GetOutputText(), "");
    // Comparing addresses shows that the text is returned by reference to one lasting string, not
    // built anew for each call.
    EXPECT_EQ(&console->GetOutputText(), &GetInGameConsole()->GetOutputText());
    for (std::uint32_t selector : {0u, 1u, 2u, 0xFFFFFFFFu})
        EXPECT_EQ(console->GetCommandText(selector), "") << selector;
    for (std::int32_t code : {0, std::int32_t{'a'}, 13, -1, INT_MAX}) {
        EXPECT_FALSE(console->HandleChar(code)) << code;
        EXPECT_FALSE(console->HandleKey(code, code)) << code;
    }
    console->Update(0.016f);
    console->Shutdown();
    EXPECT_FALSE(console->IsOpen());
}

TEST(InGameConsoleTest, TheCurrentHierarchyIsNotKept) {
    // A stand-in the console never dereferences.
    auto owner = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owner;
    // The aliasing constructor shares the int's ownership count, so after the reset and the move
    // the argument is the last owner. The watch expires only if the console lets go of it.
    std::shared_ptr<IHierarchy> hierarchy(owner, reinterpret_cast<IHierarchy*>(owner.get()));
    owner.reset();
    GetInGameConsole()->SetCurrentHierarchy(std::move(hierarchy));
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace Velto
