// A suite whose one case ends as the environment says, run by tests/scripts/verdict_test.py to
// see what the suites' shared main makes of each ending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(VerdictProbe, EndsAsTold) {
    const char* told = std::getenv("VELTO_VERDICT_PROBE");
    const std::string ending = told != nullptr ? told : "";
    if (ending == "device")
        GTEST_SKIP() << "no OpenGL 3.3 device";
    if (ending == "other")
        GTEST_SKIP() << "the road to the puzzle failed";
    if (ending == "fail")
        FAIL() << "told to fail";
}

TEST(VerdictProbe, Passes) {}
