#pragma once
// The compiled-effect fixtures, written once per test program by python3's struct writer
// (tests/data/effects/make_fixtures.py over demo/make_effects.py), apart from our reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "io/memory_stream_reader.h"
#include "support/test_support.h"

namespace Velto::Test {

inline const TempDir& EffectFixtureDir() {
    static const TempDir dir;
    static const int status = RunTool("/usr/bin/python3 '" + DataFile("effects/make_fixtures.py") + "' '" +
                                      dir.Path().string() + "'");
    EXPECT_EQ(status, 0) << "make_fixtures.py";
    return dir;
}

inline std::string EffectFixture(const std::string& name) {
    std::string bytes = ReadFileBytes(EffectFixtureDir().File(name));
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// The production in-memory reader over a copy of the bytes.
inline std::shared_ptr<CMemoryStreamReader> MemoryStream(const std::string& bytes, const char* name = "fixture") {
    return std::make_shared<CMemoryStreamReader>(bytes.data(), static_cast<std::uint32_t>(bytes.size()), name);
}

} // namespace Velto::Test
