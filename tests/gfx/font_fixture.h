#pragma once
// A graphics renderer over recording low-level renderers, with an engine core that
// answers three font definitions over DejaVu Sans at generation size 24: "body"
// (size 24), "large" (size 36, baseline offset 3, a 2:2 half-transparent shadow) and
// "fixed" (not dynamic). Their character set is printable ASCII and U+2019.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gfx/gfx_fixture.h"
#include "gfx/gfx_font.h"
#include "gfx/gfx_renderer.h"
#include "support/gfx_file_access_double.h"
#include "support/null_engine_core.h"

namespace Velto::Test {

inline constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

class FontFixture : public GfxRendererFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kDejaVuFolder) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        for (std::uint32_t c = 0x20; c < 0x7F; ++c)
            core_.fontCharacters.push_back(c);
        core_.fontCharacters.push_back(0x2019);
        SFontDefinition body;
        body.source = "DejaVuSans.ttf";
        body.size = 24;
        body.gensize = 24;
        body.dynamic = true;
        core_.fontDefinitions["body"] = body;
        SFontDefinition large = body;
        large.size = 36;
        large.baselineyoffset = 3;
        large.hasShadow = true;
        large.shadowoffset = {2, 2};
        large.shadowcolor = {0.0f, 0.0f, 0.5f, 0.5f};
        core_.fontDefinitions["large"] = large;
        SFontDefinition fixed = body;
        fixed.dynamic = false;
        core_.fontDefinitions["fixed"] = fixed;
        MakeRenderer(0, false, &core_);
    }
    CGfxFontManager& Fonts() { return *renderer_->GetFontManager(); }

    NullEngineCore core_;
    ScopedFolderAccess access_{kDejaVuFolder};
};

} // namespace Velto::Test
