// A binary save off the main thread never edits the live tree: the track
// keeps its key children and writes no block; the main thread's save makes
// the store.
#include "core/thread.h"
#include "io/memory_stream_writer.h"
#include "scene_fixture.h"
#include "scene/scenario.h"

#include <cstring>

namespace Velto::Test {
namespace {

struct SaveJob {
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CMemoryStreamWriter> writer = std::make_shared<CMemoryStreamWriter>();
    bool saved = false;
};

std::uint32_t RunSave(void* argument, Thread*) {
    auto* job = static_cast<SaveJob*>(argument);
    job->saved = job->hierarchy->Save(job->writer);
    return 0;
}

bool HasBlockTag(const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t tag[8] = {3, 0, 0, 0, 3, 0, 0, 0};
    for (std::size_t at = 0; at + 8 <= bytes.size(); ++at) {
        if (std::memcmp(bytes.data() + at, tag, 8) == 0)
            return true;
    }
    return false;
}

class CompactKeysThreadsTest : public SceneFixture {};

TEST_F(CompactKeysThreadsTest, SaverThreadKeepsKeyChildren) {
    auto scenario = Make<CScenario>("CScenario", "Scenario");
    auto track = Make<CTrack>("CTrack", "Track", scenario);
    for (int index = 0; index < 3; ++index)
        AddFloatKey(track, static_cast<float>(index), 2.0f * index);

    SaveJob job;
    job.hierarchy = hierarchy;
    Thread saver;
    ASSERT_TRUE(saver.Start(&RunSave, 0, &job));
    saver.Join();
    saver.Close();
    EXPECT_TRUE(job.saved);
    EXPECT_EQ(track->GetChildCount(), 3u);
    EXPECT_FALSE(track->GetCompactKeys());
    EXPECT_FALSE(HasBlockTag(job.writer->GetBytes()));

    auto onMain = std::make_shared<CMemoryStreamWriter>();
    EXPECT_TRUE(hierarchy->Save(onMain));
    EXPECT_EQ(track->GetChildCount(), 0u);
    EXPECT_TRUE(HasBlockTag(onMain->GetBytes()));

    // A track that has its store writes it from any thread.
    SaveJob again;
    again.hierarchy = hierarchy;
    ASSERT_TRUE(saver.Start(&RunSave, 0, &again));
    saver.Join();
    saver.Close();
    EXPECT_TRUE(HasBlockTag(again.writer->GetBytes()));
}

} // namespace
} // namespace Velto::Test
