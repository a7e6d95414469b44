// The demo project's font script: well-formed, read by the engine's default path, and
// naming faces that Debian's fonts-dejavu-core installs (demo/copy_fonts.sh copies them
// into the game's fonts/ folder).
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "core/path_utils.h"
#include "engine/font_definitions.h"
#include "io/xml_node_ex.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

const std::filesystem::path kDemoFolder = VELTO_DEMO_DIR;
const std::filesystem::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

TEST(DemoFonts, ScriptNamesInstalledDejaVuFaces) {
    const std::string script = (kDemoFolder / "fonts.kyvefont").string();
    ASSERT_TRUE(std::filesystem::is_regular_file(script));
    EXPECT_EQ(support::RunTool("xmllint --noout '" + script + "'"), 0);

    support::DiskDataFiles files(kDemoFolder);
    auto config = std::make_shared<CConfig>(*CreateXMLNode());
    // The engine's built-in default for the game's script.
    config->SetString(kFontFileKey, "fonts.kyvefont");
    SFontServices services;
    services.files = &files;
    services.config = config.get();
    services.deviceName = [] { return std::string("windows"); };
    CFontDefinitions fonts(services);
    ASSERT_TRUE(fonts.LoadFontFile("", "", 1.0f));

    std::vector<std::string> names;
    fonts.GetFontNames(names);
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), "default font"), names.end());
    for (const std::string& name : names) {
        SFontDefinition definition;
        ASSERT_TRUE(fonts.GetFontDefinition(name, definition));
        // Bare names: the game's file map finds files by name, never by a path with folders.
        EXPECT_EQ(GetDirectory(definition.source), "") << name;
        const std::filesystem::path face = kSystemFonts / GetFileName(definition.source);
        EXPECT_TRUE(std::filesystem::is_regular_file(face)) << name << ": " << face;
    }
}

} // namespace
} // namespace Velto
