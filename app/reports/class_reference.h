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
};

// Of the registry as it is now (every class initialised).
SClassReference WriteClassReference();

} // namespace Velto
