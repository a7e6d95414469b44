// The low-level queue fed from another thread while the main thread takes whole frames.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "input/low_level_input.h"
#include "input/new_input.h"
#include "support/input_doubles.h"

namespace Velto::Test {
namespace {

// One thread feeds 2000 moves and characters into the queue while the main thread takes frame
// after frame. The characters must come out complete and in order; the moves are not counted.
TEST(LowLevelInputThreads, EveryEventFedFromAnotherThreadIsTakenOnce) {
    auto manager = std::make_shared<RecordingWidgetsInputManager>();
    auto input = std::make_shared<CNewInput>();
    ASSERT_TRUE(input->Init(input, manager));
    CLowLevelInput& queue = *input->GetLowLevelInput();
    constexpr int kKeys = 2000;
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < kKeys; ++i) {
            queue.OnPointerMove({static_cast<float>(i), 0.0f}, 0);
            queue.OnChar(i);
        }
        done.store(true);
    });
    std::vector<SLowLevelEvent> frame;
    int characters = 0;
    int expected = 0;
    bool inOrder = true;
    for (bool last = false; !last;) {
        // The flag is read before the take. Once it is true, all feeding is over and this last
        // take gets the rest; read afterwards, events arriving in between would be missed.
        last = done.load();
        queue.TakeEvents(frame);
        for (const SLowLevelEvent& event : frame)
            if (event.kind == kEventChar) {
                inOrder = inOrder && event.character == expected++;
                ++characters;
            }
    }
    feeder.join();
    queue.TakeEvents(frame);
    // Also shows that a take leaves nothing of the previous frame in the vector.
    EXPECT_TRUE(frame.empty());
    EXPECT_EQ(characters, kKeys);
    EXPECT_TRUE(inOrder);
}

} // namespace
} // namespace Velto::Test
