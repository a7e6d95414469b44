#include "support/stand_in_class.h"

#include "reflection/type_info.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace Velto::Test {
namespace {

struct SStandIns {
    std::mutex mutex;
    // Registered name: the stand-in's class and file.
    std::map<std::string, std::string> described;
    // The names the running case said it means the stand-in by.
    const testing::TestInfo* expectingCase = nullptr;
    // Holds for expectingCase alone; names left by an earlier case are ignored, then dropped at
    // the next ExpectStandIn.
    std::set<std::string> expected;
};

// Never destroyed: a case's loader thread may make objects while the process ends.
SStandIns& StandIns() {
    static SStandIns* standIns = new SStandIns();
    return *standIns;
}

const testing::TestInfo* RunningCase() { return testing::UnitTest::GetInstance()->current_test_info(); }

void FailTheCase(const std::string& className, const std::string& standIn, ByName how) {
    std::string described;
    {
        SStandIns& standIns = StandIns();
        std::lock_guard<std::mutex> lock(standIns.mutex);
        if (standIns.expectingCase == RunningCase() && className == standIn && standIns.expected.count(standIn) != 0)
            return;
        const auto found = standIns.described.find(standIn);
        described = found != standIns.described.end() ? found->second : "a stand-in";
    }
    // The lock has ended by here, so the class query and gtest's reporting run without holding it.
    const std::string replaced = ClassesReplacedBy(standIn);
    const std::string asked = how == ByName::kMade ? "an object of \"" + className + "\" is made by name"
                                                   : "the class \"" + className + "\" is looked up by name";
    if (className == standIn)
        ADD_FAILURE() << asked << ", which gives the suite's stand-in " << described
                      << " in place of the real class linked here (ExpectStandIn(\"" << standIn
                      << "\") says the case means the stand-in); the classes it replaced here: " << replaced;
    else
        ADD_FAILURE() << asked << ", a class left out of this suite for being derived from \"" << standIn
                      << "\", which the stand-in " << described << " replaces; the classes it replaced here: "
                      << replaced;
}

} // namespace

bool WatchStandIn(const char* name, const char* standInClass, const char* file) {
    SStandIns& standIns = StandIns();
    std::lock_guard<std::mutex> lock(standIns.mutex);
    std::string place = file;
    const std::size_t tests = place.rfind("/tests/");
    // Shortens the path from its last tests folder: "/src/app/tests/support/a.cpp" becomes
    // "tests/support/a.cpp". A path without one stays whole.
    if (tests != std::string::npos)
        place.erase(0, tests + 1);
    // emplace keeps the first description if a name is registered twice.
    standIns.described.emplace(name, std::string(standInClass) + " (" + place + ")");
    SetReplacedClassHook(&FailTheCase);
    // The value only gives the macro's static variable an initializer, which is what makes this
    // run at start-up.
    return true;
}

void ExpectStandIn(const char* name) {
    SStandIns& standIns = StandIns();
    std::lock_guard<std::mutex> lock(standIns.mutex);
    if (standIns.expectingCase != RunningCase()) {
        standIns.expectingCase = RunningCase();
        standIns.expected.clear();
    }
    standIns.expected.insert(name);
}

void EndExpectingStandIns() {
    SStandIns& standIns = StandIns();
    std::lock_guard<std::mutex> lock(standIns.mutex);
    // expectingCase stays, so a later ExpectStandIn in this case adds to the emptied set.
    standIns.expected.clear();
}

} // namespace Velto::Test
