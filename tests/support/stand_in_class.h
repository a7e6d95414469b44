// A suite's stand-in for a class of a higher layer, registered under that class's name: where
// the program links the real class as well (a batch of the game's files that the engine pulls
// in), the stand-in takes its place and the real class is not described.
#pragma once

#include "reflection/class_registration.h"

#define VELTO_TEST_STAND_IN(Class, Base, name, classFlags) \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, , kStandIn)

#define VELTO_TEST_STAND_IN_INLINE(Class, Base, name, classFlags) \
    VELTO_RTTI_DESCRIBE(Class, Base, name, classFlags, inline, kStandIn)
