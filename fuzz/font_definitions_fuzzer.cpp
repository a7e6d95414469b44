// Font definition scripts, read by the font store from an in-memory file.
#include <optional>
#include <vector>

#include "engine/font_definitions.h"
#include "fuzz_support.h"
#include "support/fake_data_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Velto::Test::FakeDataFiles files;
    files.Add("game.kyvefont", Velto::Fuzz::Text(data, size));
    Velto::SFontServices services;
    // This is a plain pointer: files is declared before fonts, so it is destroyed after it and
    // stays valid throughout.
    services.files = &files;
    services.currentLanguage = [] { return std::string("en"); };
    services.deviceName = [] { return std::optional<std::string>("windows"); };
    Velto::CFontDefinitions fonts(std::move(services));
    // Names are listed only after a successful load; a rejected script simply ends the run.
    if (fonts.LoadFontFile("game.kyvefont", "en", 1.0f)) {
        std::vector<std::string> names;
        fonts.GetFontNames(names);
    }
    return 0;
}
