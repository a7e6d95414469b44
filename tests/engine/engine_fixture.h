#pragma once
// A headless engine-core environment: the program and data folders in a temporary folder
// (the program is "<temp>/Game", so its configuration is "Game.kyve" there), the creator
// table reset around each test and the core destroyed after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/platform_helpers.h"
#include "core/service_creators.h"
#include "core/utf8.h"
#include "engine/engine_core.h"
#include "support/engine_doubles.h"
#include "support/test_support.h"

namespace Velto::Test {

class EngineCoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_DATA_HOME"))
            savedDataHome_ = old;
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        SetModulePathOverride(Utf8ToWide(dir_.File("Game")));
        GetServiceCreators() = SServiceCreators{};
        startup_.host = &host_;
    }

    void TearDown() override {
        DestroyEngineCore();
        GetServiceCreators() = SServiceCreators{};
        SetModulePathOverride(u"");
        if (savedDataHome_)
            setenv("XDG_DATA_HOME", savedDataHome_->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    void WriteConfig(const std::string& options) {
        WriteFileBytes(dir_.File("Game.kyve"), "<CONFIGURATION>" + options + "</CONFIGURATION>");
    }

    SServiceCreators& Creators() { return GetServiceCreators(); }

    TempDir dir_;
    HeadlessHost host_;
    SEngineStartupInfo startup_;
    ServiceLog log_;

private:
    std::optional<std::string> savedDataHome_;
};

} // namespace Velto::Test
