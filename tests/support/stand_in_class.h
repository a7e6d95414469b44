// A suite's stand-in for a class of a higher layer, registered under that class's name: where
// the program links the real class as well (a batch of the game's files that the engine pulls
// in), the stand-in takes its place and the real class is not described, nor are the classes
// derived from it. A case that then makes one of those by name, or looks its class up by name,
// fails, naming the stand-in, unless it said it means the stand-in (ExpectStandIn).
#pragma once

#include "reflection/class_registration.h"

namespace Velto::Test {

// Joins the stand-in to those a failure names (its registered and its own class name), and
// has the cases' creations and class look-ups by name watched.
bool WatchStandIn(const char* name, const char* standInClass, const char* file);

// For the rest of the running case, making an object of the stand-in's name by name, or looking
// its class up by name, means the stand-in: the case does not fail for it.
void ExpectStandIn(const char* name);
// From here on the running case means the real classes again (a fixture's SetUp that made a
// stand-in by name says so after it).
void EndExpectingStandIns();

} // namespace Velto::Test

#define VELTO_TEST_STAND_IN_WATCH(Class, name) \
    [[maybe_unused]] static const bool velto_stand_in_watched_##Class = ::Velto::Test::WatchStandIn(name, #Class, __FILE__)

#define VELTO_TEST_STAND_IN(Class, Base, name, classFlags)              \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, , kStandIn);     \
    VELTO_TEST_STAND_IN_WATCH(Class, name)

#define VELTO_TEST_STAND_IN_INLINE(Class, Base, name, classFlags)       \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, inline, kStandIn); \
    VELTO_TEST_STAND_IN_WATCH(Class, name)
