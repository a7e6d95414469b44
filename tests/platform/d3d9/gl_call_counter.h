// Counts the GL calls the OpenGL device makes, by entry, while an instance lives: each
// loaded entry is swapped for one that counts and calls on. Install it after the device
// is made (making one loads the entries again).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/d3d9/gl_functions.h"

namespace Velto::Test {

namespace gl_counting {

enum EEntry : int {
#define VELTO_GL_ENTRY(type, name) k##name,
    VELTO_GL_FUNCTIONS(VELTO_GL_ENTRY)
#undef VELTO_GL_ENTRY
    kEntryCount
};

inline std::uint64_t counts[kEntryCount] = {};

template <int Entry, class Function>
struct Counted;

template <int Entry, class Result, class... Arguments>
struct Counted<Entry, Result(APIENTRYP)(Arguments...)> {
    static inline Result(APIENTRYP real)(Arguments...) = nullptr;
    static Result APIENTRY Call(Arguments... arguments) {
        ++counts[Entry];
        return real(arguments...);
    }
};

} // namespace gl_counting

class GlCallCounter {
public:
    GlCallCounter() {
        Reset();
#define VELTO_GL_SWAP(type, name)                                             \
    gl_counting::Counted<gl_counting::k##name, type>::real = Gl::name;        \
    Gl::name = &gl_counting::Counted<gl_counting::k##name, type>::Call;
        VELTO_GL_FUNCTIONS(VELTO_GL_SWAP)
#undef VELTO_GL_SWAP
    }
    ~GlCallCounter() {
#define VELTO_GL_RESTORE(type, name)                                          \
    if (Gl::name == &gl_counting::Counted<gl_counting::k##name, type>::Call) \
        Gl::name = gl_counting::Counted<gl_counting::k##name, type>::real;
        VELTO_GL_FUNCTIONS(VELTO_GL_RESTORE)
#undef VELTO_GL_RESTORE
    }
    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;

    void Reset() {
        for (std::uint64_t& count : gl_counting::counts)
            count = 0;
    }
    // Calls of the entry named without its "gl" prefix ("BindTexture").
    std::uint64_t Count(const std::string& name) const { return Counts()[name]; }
    std::uint64_t Total() const {
        std::uint64_t total = 0;
        for (std::uint64_t count : gl_counting::counts)
            total += count;
        return total;
    }
    // Every entry called at least once.
    std::map<std::string, std::uint64_t> Counts() const {
        std::map<std::string, std::uint64_t> named;
#define VELTO_GL_NAME(type, name)                        \
    if (gl_counting::counts[gl_counting::k##name])      \
        named[#name] = gl_counting::counts[gl_counting::k##name];
        VELTO_GL_FUNCTIONS(VELTO_GL_NAME)
#undef VELTO_GL_NAME
        return named;
    }
};

} // namespace Velto::Test
