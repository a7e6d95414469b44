/*
 * Checks how a path is turned into the list of files it refers to, and how a text key is turned
 * into text, against services that answer from memory. A test builds a services bundle, passes it
 * to one of the free functions, and compares both the returned flag and the output argument
 * afterwards. The callbacks in the bundle refer to members of the fake that made it, so the fake
 * has to outlive the bundle. They write the paths they are asked for into one shared log, which
 * shows which requests got through and in what spelling.
 */
#include "engine/resource_files.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/json_manager.h"
#include "io/locale_editor.h"
#include "io/locale_system.h"
#include "support/byte_streams.h"
#include "support/fake_data_files.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;

using Files = std::vector<std::string>;

// Services answering from fixed tables keyed by the path they are handed.
struct FakeServices {
    // The movie names two sources, and its override matches the device name that Make reports.
    // Reading it must therefore give intro_sd.webm; ignoring the override would give
    // intro_hd.webm.
    FakeServices() {
        files.files["movies/intro.veltomovie"] =
            R"(<movie source="movies/intro_hd.webm"><override device="windows" source="movies/intro_sd.webm"/></movie>)";
    }

    // With false, the three callbacks stay unset while the movie file source and device name are
    // still filled in.
    SResourceServices Make(bool withServices = true) {
        SResourceServices services;
        services.movies.files = &files;
        services.movies.deviceName = [] { return std::string("windows"); };
        if (!withServices) return services;
        auto table = [](std::map<std::string, Files>& entries, Files& asked) {
            return [&entries, &asked](const std::string& path, Files& out) {
                // The path is logged before the lookup, so a request that finds nothing shows up
                // in the log too.
                asked.push_back(path);
                auto it = entries.find(path);
                if (it == entries.end()) return false;
                // This assignment replaces whatever the list held. The extension test still
                // expects earlier entries to survive, so the caller's own list must not be
                // overwritten with this result.
                out = it->second;
                return true;
            };
        };
        services.imageFrames = table(images, asked);
        services.effectTextures = table(effects, asked);
        // It answers true for whatever path it gets, so a false result in the sound test comes
        // from the extension check and not from here.
        services.soundSamples = [this](const std::string& path, Files& list) {
            asked.push_back(path);
            list.push_back("sounds/sample.wav");
            return true;
        };
        return services;
    }

    support::FakeDataFiles files;
    std::map<std::string, Files> images{{"anims/hero.kyveimage", {"anims/hero_0.png", "anims/hero_1.png"}}};
    std::map<std::string, Files> effects{{"effects/fire.veltoeffect", {"fx/flame.png", "fx/smoke.png"}},
                                         {"fx/old.kyve_effect", {"fx/spark.png"}}};
    Files asked;
};

TEST(ResourceFiles, ReferencedFilesByExtension) {
    struct Case {
        const char* path;
        bool result;
        Files appended;
    };
    // Paths are in mixed case while the tables have lower-case keys. A movie description yields
    // the file it names, but a .webm or .ogv path yields itself in lower case.
    const Case cases[] = {
        {"Anims/Hero.KyveImage", true, {"anims/hero_0.png", "anims/hero_1.png"}},
        {"anims/missing.kyveimage", false, {}},
        {"Effects/Fire.VeltoEffect", true, {"fx/flame.png", "fx/smoke.png"}},
        {"FX/Old.KYVE_EFFECT", true, {"fx/spark.png"}},
        {"effects/missing.veltoeffect", false, {}},
        {"Movies/Intro.VeltoMovie", true, {"movies/intro_sd.webm"}},
        {"movies/none.veltomovie", false, {}},
        {"Movies/Intro.WEBM", true, {"movies/intro.webm"}},
        {"clips/A.Ogv", true, {"clips/a.ogv"}},
        {"textures/a.png", false, {}},
        {"sounds/main.snd", false, {}},
    };
    FakeServices fakes;
    const SResourceServices services = fakes.Make();
    for (const Case& c : cases) {
        // The entry already present shows that results are appended, and that a failed call leaves
        // the list as it was.
        Files list{"earlier"};
        EXPECT_EQ(GetReferencedFiles(c.path, list, services), c.result) << c.path;
        Files expected{"earlier"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(list, expected) << c.path;
    }
    // The image parser and the effect library are handed the lower-cased path.
    EXPECT_EQ(fakes.asked, (Files{"anims/hero.kyveimage", "anims/missing.kyveimage", "effects/fire.veltoeffect",
                                  "fx/old.kyve_effect", "effects/missing.veltoeffect"}));
}

TEST(ResourceFiles, ReferencedFilesWithoutServices) {
    FakeServices fakes;
    const SResourceServices services = fakes.Make(false);
    for (const char* path : {"anims/hero.kyveimage", "effects/fire.veltoeffect"}) {
        Files list;
        EXPECT_FALSE(GetReferencedFiles(path, list, services)) << path;
        EXPECT_TRUE(list.empty()) << path;
    }
    // A movie needs just the file source and device name, which Make sets before its early return.
    Files list;
    EXPECT_TRUE(GetReferencedFiles("movies/intro.veltomovie", list, services));
    EXPECT_EQ(list, Files{"movies/intro_sd.webm"});
}

// Unlike the general lookup, this one compares the extension as written: .SND is refused, as is a
// name with no dot.
TEST(ResourceFiles, SoundFileReferencesNeedTheExactExtension) {
    FakeServices fakes;
    const SResourceServices services = fakes.Make();
    struct Case {
        const char* path;
        bool result;
    };
    const Case cases[] = {{"sounds/main.snd", true}, {"sounds/main.SND", false}, {"sounds/main.snd.bak", false},
                          {"sounds/snd", false}};
    for (const Case& c : cases) {
        Files list;
        EXPECT_EQ(GetSoundFileReferences(c.path, list, services), c.result) << c.path;
        EXPECT_EQ(list.size(), c.result ? 1u : 0u) << c.path;
    }
    // One logged path for four cases means the three refused ones never reached the callback.
    EXPECT_EQ(fakes.asked, Files{"sounds/main.snd"});

    Files list;
    EXPECT_FALSE(GetSoundFileReferences("sounds/main.snd", list, fakes.Make(false)));
}

TEST(ResourceFiles, TextResolution) {
    support::ByteStringReader gameJson(R"({"TITLE": {"en": "The Manor", "de": "Das Gut"}})", "game.json");
    CJSONManager json(&gameJson, [] { return std::string("de"); });
    support::FakeDataFiles localeFiles;
    SLocaleServices localeServices;
    localeServices.files = &localeFiles;
    std::shared_ptr<CLocaleSystem> locale = CreateLocaleSystem(localeServices);
    ASSERT_TRUE(locale);
    // The upper-case JSON:TITLE is stored as an ordinary locale key. If the prefix were matched in
    // any case, the lookup would give "Das Gut" instead of "from locale".
    locale->GetLocaleEditor()->ReplaceTexts({{"GAME_TITLE", "Game"}, {"JSON:TITLE", "from locale"}});

    struct Case {
        const char* name;
        const char* key;
        bool withJson;
        bool withLocale;
        bool result;
        const char* out;
    };
    // A key that can't be resolved is copied to the output, prefix included. The empty key
    // differs: with a locale system the output is left alone, without one it is emptied.
    const Case cases[] = {
        {"json text", "json:TITLE", true, true, true, "Das Gut"},
        {"json key any case", "json:title", true, true, true, "Das Gut"},
        {"json missing key", "json:MISSING_KEY", true, true, false, "json:MISSING_KEY"},
        {"json prefix only", "json:", true, true, false, "json:"},
        {"no json manager", "json:TITLE", false, true, false, "json:TITLE"},
        {"prefix is case-sensitive", "JSON:TITLE", true, true, true, "from locale"},
        {"locale text", "GAME_TITLE", true, true, true, "Game"},
        {"locale missing key", "NO_SUCH_KEY", true, true, false, "NO_SUCH_KEY"},
        {"empty key", "", true, true, false, "unchanged"},
        {"no locale system", "GAME_TITLE", true, false, false, "GAME_TITLE"},
        {"empty key, no locale system", "", true, false, false, ""},
    };
    for (const Case& c : cases) {
        SResourceServices services;
        if (c.withJson) services.json = &json;
        if (c.withLocale) services.locale = locale.get();
        std::string out = "unchanged";
        EXPECT_EQ(ResolveText(c.key, out, services), c.result) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
        std::string spanOut = "unchanged";
        // The view ends five characters before the string does, so no terminator follows the key.
        // For GAME_TITLE it covers 10 of 15 characters, and reading on to the terminator would
        // look up GAME_TITLE|tail.
        const std::string spanSource = std::string(c.key) + "|tail";
        EXPECT_EQ(ResolveTextSpan(std::string_view(spanSource).substr(0, spanSource.size() - 5), spanOut, services),
                  c.result)
            << c.name;
        EXPECT_EQ(spanOut, c.out) << c.name;
    }
}

} // namespace
} // namespace Velto
