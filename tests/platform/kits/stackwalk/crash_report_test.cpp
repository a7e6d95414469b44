/*
 * Checks how crash reports are numbered, and that a fault writes one only on a thread with a live
 * guard. The faults are raised inside death tests, which run in a child process; the parent then
 * looks for the report in the shared temporary folder.
 */
#include "platform/kits/stackwalk/crash_report.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace Velto {
namespace {

TEST(CrashReportTest, NextReportTakesTheFirstFreeNumber) {
    Velto::Test::TempDir dir;
    for (const char* name : {"Crash000.txt", "Crash001.txt", "Crash002.txt", "Crash004.txt"})
        Velto::Test::WriteFileBytes(dir.File(name), "earlier");
    std::string pattern = dir.File("Crash%03d.txt");
    int number = -1;
    // The caller owns the descriptor and closes it. The first call fills the gap at 3, so with 004
    // already there the second has to go on to 5.
    int fd = CreateNextCrashReport(pattern.c_str(), &number);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(number, 3);
    fd = CreateNextCrashReport(pattern.c_str(), &number);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(number, 5);
    // The earlier reports are never opened again.
    EXPECT_EQ(Velto::Test::ReadFileBytes(dir.File("Crash002.txt")), "earlier");

    std::string missingFolder = dir.File("Out/Crash%03d.txt");
    // A missing folder gives -1; it is not created.
    EXPECT_EQ(CreateNextCrashReport(missingFolder.c_str(), &number), -1);
}

TEST(CrashReportDeathTest, FaultOnAGuardedThreadWritesTheCallStack) {
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("Crash000.txt"), "earlier");
    std::string pattern = dir.File("Crash%03d.txt");
    EXPECT_DEATH(
        {
            std::thread worker([&pattern] {
                ScopedCrashReport guard(pattern.c_str());
                std::raise(SIGSEGV);
            });
            worker.join();
        },
        "");
    std::string report = Velto::Test::ReadFileBytes(dir.File("Crash001.txt"));
    ASSERT_GT(report.size(), 2u);
    EXPECT_EQ(report.substr(0, 2), "\n\n");
    EXPECT_NE(report.find("0x"), std::string::npos);
}

TEST(CrashReportDeathTest, UnguardedThreadsWriteNothing) {
    Velto::Test::TempDir dir;
    std::string pattern = dir.File("Crash%03d.txt");
    EXPECT_DEATH(
        {
            { ScopedCrashReport guard(pattern.c_str()); }
            std::raise(SIGSEGV);
        },
        "");
    EXPECT_FALSE(std::filesystem::exists(dir.File("Crash000.txt")));
}

} // namespace
} // namespace Velto
