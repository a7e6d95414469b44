/*
 * Checks how a requested movie path becomes the path to play, with the data files, the load
 * description and the device name all faked through SMovieServices. One table drives
 * ResolveMovieSource: a row picks a path, a selector and a device, and gets its own services, so
 * rows share only the fake files. The output string starts as a known word, which tells an
 * untouched output from one that was written before the call returned false.
 */
#include "io/movie_description.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "io/load_info.h"
#include "support/fake_data_files.h"

namespace Velto {
namespace movie_description {
namespace {

namespace support = ::Velto::Test;

// A load description that is loaded exactly when it has a video extension.
class FakeLoadInfo final : public ILoadInfo {
public:
    // Tests the member, not the parameter, which has already been moved from. An extension such as
    // "ogv" also adds the language "en", and IsLoaded answers from that table.
    explicit FakeLoadInfo(std::string videoExtension) : videoExtension_(std::move(videoExtension)) {
        if (!videoExtension_.empty()) languages_["en"] = {};
    }
    bool ReadBinary(IStreamReader&) override { return false; }
    bool ReadXml(const IXMLNode&) override { return false; }
    bool FillFromBuildSettings(const IBuildSettingsSource*, const std::string&, const std::string&) override {
        return false;
    }
    bool IsLoaded() const override { return !languages_.empty(); }
    const LanguageTable& GetLanguages() const override { return languages_; }
    // The list getters return references, so they share one empty member that lives as long as the
    // fake; a temporary would be gone before the caller could read it.
    const TextList& GetPackages() const override { return none_; }
    const TextList& GetLocalizedPackages() const override { return none_; }
    const TextList& GetAtlases() const override { return none_; }
    const TextList& GetTextFiles() const override { return none_; }
    const TextList& GetListMember() const override { return none_; }
    const std::string& GetFontDescription() const override { return empty_; }
    float GetZoomFactor(int) const override { return 1.0f; }
    const std::string& GetVideoExtension() const override { return videoExtension_; }
    int GetAtlasFormat() const override { return kUnknownAtlasFormat; }
    float GetFontSizeFactor() const override { return 1.0f; }
    bool IsHD() const override { return false; }
    bool IsClamp43V() const override { return false; }

private:
    std::string videoExtension_;
    LanguageTable languages_;
    TextList none_;
    std::string empty_;
};

// Order matters here: the iphone override carries quality DEFAULT and stands before the plain
// default one, so a search by quality meets intro_phone first. The element named other mentions
// ipad ahead of the real ipad override, so a reader that ignored element names would return
// other.webm.
const char kIntroDescription[] = R"(<movie source="movies/intro_hd.webm">
    <override device="windows" source="movies/intro_sd.webm"/>
    <override device="iphone" quality="DEFAULT" source="movies/intro_phone.webm"/>
    <Override quality="default" source="movies/intro_default.webm"/>
    <other device="ipad" source="movies/other.webm"/>
    <OVERRIDE device="IPAD" source="movies/intro_ipad.webm"/>
    <override quality="VeryLow" source="movies/intro_verylow.webm"/>
</movie>)";

// Indices 0 to 4 have names of their own; the neighbours -1 and 5 and the device selector must all
// give "Unknown" instead of reading outside the names.
TEST(MovieDescription, QualityNames) {
    const std::map<int, const char*> names = {
        {-1, "Unknown"}, {0, "VeryLow"}, {1, "Low"},      {2, "Default"},
        {3, "High"},     {4, "VeryHigh"}, {5, "Unknown"}, {kMovieSelectByDevice, "Unknown"},
    };
    for (const auto& [index, name] : names) EXPECT_STREQ(GetMovieQualityName(index), name) << index;
}

TEST(MovieDescription, Resolution) {
    struct Case {
        const char* name;
        const char* path;
        int selector;
        // nullopt means there is no device description, which differs from a device without an
        // override: even quality 2 then yields the root's source, intro_hd.
        std::optional<std::string> device;
        const char* videoExtension;  // "" leaves the load description unloaded
        bool result;
        // For a false result this is mostly "unchanged", but the absent ogv row expects the
        // fallback path, which is written although no such file exists.
        const char* out;
    };
    // Selector 6 asks for the device's override, while 0, 2 and 3 ask for a quality. In "another
    // quality", movies/intro.ogv leads to the description beside it, 0 is VeryLow, and the last
    // override matches that.
    const Case cases[] = {
        {"device override", "movies/intro.webm", 6, "windows", "", true, "movies/intro_sd.webm"},
        {"device override, any case", "movies/intro.webm", 6, "iPad", "", true, "movies/intro_ipad.webm"},
        {"other device takes the source", "movies/intro.webm", 6, "android", "", true, "movies/intro_hd.webm"},
        {"no device description", "movies/intro.webm", 6, std::nullopt, "", true, "movies/intro_hd.webm"},
        {"no device description, quality", "movies/intro.webm", 2, std::nullopt, "", true, "movies/intro_hd.webm"},
        // The first override carrying the quality, in any case, wins; device-only ones are skipped.
        {"quality override", "movies/intro.webm", 2, "windows", "", true, "movies/intro_phone.webm"},
        {"another quality", "movies/intro.ogv", 0, "windows", "", true, "movies/intro_verylow.webm"},
        {"no override for the quality", "movies/intro.webm", 3, "windows", "", true, "movies/intro_hd.webm"},
        {"description path itself", "movies/intro.veltomovie", 6, "windows", "", true, "movies/intro_sd.webm"},
        {"description beside an ogv", "movies/intro.ogv", 6, "windows", "", true, "movies/intro_sd.webm"},
        {"no description", "movies/outro.webm", 6, "windows", "", false, "unchanged"},
        {"not a movie path", "textures/intro.png", 6, "windows", "", false, "unchanged"},
        {"extension search is case-sensitive", "movies/intro.WEBM", 6, "windows", "", false, "unchanged"},
        {"root Movies refused", "movies/plural.webm", 6, "windows", "", false, "unchanged"},
        {"not XML", "movies/broken.webm", 6, "windows", "", false, "unchanged"},
        {"ogv fallback, present", "movies/clip.veltomovie", 6, "windows", "ogv", true, "movies/clip.ogv"},
        {"ogv fallback, absent", "movies/gone.veltomovie", 6, "windows", "ogv", false, "movies/gone.ogv"},
        {"fallback only for a missing description", "movies/intro.veltomovie", 6, "windows", "ogv", true,
         "movies/intro_sd.webm"},
        {"fallback needs the exact extension", "movies/clip.VeltoMovie", 6, "windows", "ogv", false, "unchanged"},
        {"no fallback unloaded", "movies/clip.veltomovie", 6, "windows", "", false, "unchanged"},
    };

    support::FakeDataFiles files;
    files.files["movies/intro.veltomovie"] = kIntroDescription;
    files.files["movies/plural.veltomovie"] = R"(<Movies source="movies/plural_hd.webm"/>)";
    files.files["movies/broken.veltomovie"] = "no markup at all";
    // clip has this video but no description, so clip.veltomovie falls back to it; gone has
    // neither.
    files.files["movies/clip.ogv"] = "theora";

    for (const Case& c : cases) {
        FakeLoadInfo loadInfo(c.videoExtension);
        SMovieServices services;
        services.files = &files;
        services.loadInfo = &loadInfo;
        services.deviceName = [&c] { return c.device; };
        std::string out = "unchanged";
        EXPECT_EQ(ResolveMovieSource(c.path, out, c.selector, services), c.result) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

// With no services set, the call has to fail cleanly and leave the caller's string alone.
TEST(MovieDescription, WithoutServices) {
    std::string out = "unchanged";
    EXPECT_FALSE(ResolveMovieSource("movies/intro.webm", out, kMovieSelectByDevice, SMovieServices{}));
    EXPECT_EQ(out, "unchanged");
}

} // namespace
} // namespace movie_description
} // namespace Velto
