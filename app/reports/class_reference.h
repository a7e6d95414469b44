#pragma once
// The reference of every class a data file may name, from the class registry as the running
// engine holds it: each class's purpose, base, fields (as written in data, with type, default
// and what they take), events and script-callable functions, in Markdown.
#include <string>
#include <vector>

namespace Velto {

struct SClassReference {
    std::string markdown;
    std::size_t classCount = 0;
    // Registered classes that have no one-line purpose of their own.
    std::vector<std::string> undescribed;
    // Registered classes whose one-line purpose runs past its bound.
    std::vector<std::string> longPurposes;
    // What the field meanings lack or hold wrongly, one line each, the class and field first
    // ("CWidget \"Alpha\": no line on what it does"): a field without its line, a field that
    // takes one of a set of values without them, an angle without its unit, a second entry, an
    // entry naming no field of its class, a '|' or a line break in a line.
    std::vector<std::string> fieldGaps;
    // Action groups without their line on when they run ("CIfElseAction \"On True Actions\""),
    // and lines naming no group of their class.
    std::vector<std::string> groupGaps;
};

// Of the registry as it is now (every class initialised).
SClassReference WriteClassReference();

} // namespace Velto
