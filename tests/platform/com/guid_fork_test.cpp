#include "platform/com/com.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace Velto {
namespace {

std::string Bytes(const GUID& guid) { return std::string(reinterpret_cast<const char*>(&guid), sizeof(guid)); }

// A forked child draws GUIDs the parent never hands out: neither from the bytes the parent
// still held at the fork nor from the keystream the parent goes on with.
TEST(GuidForkTest, AChildNeverRepeatsTheParentsGuids) {
    GUID first{};
    ASSERT_EQ(CoCreateGuid(&first), S_OK);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    constexpr int kEach = 600; // more than one buffer's worth
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        for (int i = 0; i < kEach; ++i) {
            GUID guid{};
            if (CoCreateGuid(&guid) != S_OK || write(pipeEnds[1], &guid, sizeof(guid)) != sizeof(guid))
                _exit(1);
        }
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string fromChild;
    char chunk[4096];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof(chunk))) > 0;)
        fromChild.append(chunk, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(fromChild.size(), kEach * sizeof(GUID));

    for (int i = 0; i < kEach; ++i) {
        GUID mine{};
        ASSERT_EQ(CoCreateGuid(&mine), S_OK);
        const std::string own = Bytes(mine);
        for (std::size_t at = 0; at < fromChild.size(); at += sizeof(GUID))
            ASSERT_NE(fromChild.compare(at, sizeof(GUID), own), 0) << "parent GUID " << i;
    }
}

} // namespace
} // namespace Velto
