/*
 * Checks the arithmetic that turns a display, a project's design size and a profile name into
 * screen, window and game sizes, and the mapping from window positions to game positions. The size
 * tests fill one input struct, run one computation and compare its three results. The mapping
 * tests compute a plain result struct; one of them also applies it to a recording double, because
 * there the order of the setter calls matters. Apart from a log sink swapped in for a single test,
 * the cases share no state.
 */
#include "game/project/project_display.h"

#include "core/log.h"
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

struct SizesRow {
    vec2 design;
    const char* profile;
    bool highDefinition;
    SIntSize display;
    SIntSize screen;
    SIntSize window;
    SIntSize game;
};

TEST(ProjectDisplaySizes, WidescreenRowsOnAWideDesktopDisplay) {
    // Widths follow the height. Design 1366x768 at height 1080 gives 1366 * 1080 / 768 = 1920.9:
    // the 2560 wide display expects the even 1922, while the 1920 wide one stops at its own width.
    // Without high definition the game width comes from the display's shape, so 1680x1050 gives
    // 1680 * 768 / 1050 = 1228.8, expected as 1229 for the game but as the even 1230 for screen
    // and window.
    const SizesRow rows[] = {
        {{1366, 768}, "windows_1080p", true, {1920, 1080}, {1920, 1080}, {1600, 900}, {1920, 1080}},
        {{1024, 768}, "windows_1080p", true, {1920, 1080}, {1440, 1080}, {1200, 900}, {1440, 1080}},
        {{1366, 768}, "windows_900p", true, {1600, 900}, {1600, 900}, {1366, 768}, {1600, 900}},
        {{1366, 768}, "windows_900p", true, {1440, 900}, {1440, 900}, {1230, 768}, {1440, 900}},
        {{1366, 768}, "windows_1080p", true, {2560, 1080}, {1922, 1080}, {1602, 900}, {1922, 1080}},
        {{1366, 768}, "windows_1080p", false, {1920, 1080}, {1366, 768}, {1366, 768}, {1365, 768}},
        {{1280, 768}, "windows_900p", false, {1680, 1050}, {1230, 768}, {1230, 768}, {1229, 768}},
        {{1024, 768}, "windows_1080p", false, {1920, 1080}, {1024, 768}, {1024, 768}, {1024, 768}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.profile) + " " + std::to_string(row.display.width) + "x" +
                     std::to_string(row.display.height) + " design " + std::to_string(row.design.x));
        SDesktopDisplayInputs in;
        in.display = row.display;
        in.design = row.design;
        in.widescreenProject = true;
        in.wideDevice = IsWideAspect(row.display.width, row.display.height);
        in.highDefinition = row.highDefinition;
        // Filled in even for rows with high definition off. Those rows still expect a height of
        // 768, so the flag has to win over the profile.
        in.profileHeight = HighDefinitionHeightOf(row.profile);
        const SDisplaySizes out = ComputeDesktopDisplaySizes(in);
        EXPECT_EQ(out.screen, row.screen);
        EXPECT_EQ(out.window, row.window);
        EXPECT_EQ(out.game, row.game);
    }
}

TEST(ProjectDisplaySizes, NarrowProjectsAndFourByThreeDisplaysRunAt1024x768) {
    const SIntSize fallback{1024, 768};
    // widescreenProject is left at its default here and is the only thing that separates this case
    // from a wide one: display, device and profile would all allow 1080 lines.
    SDesktopDisplayInputs narrowProject;
    narrowProject.display = {1920, 1080};
    narrowProject.design = {1366, 768};
    narrowProject.wideDevice = true;
    narrowProject.highDefinition = true;
    narrowProject.profileHeight = 1080;
    SDesktopDisplayInputs fourByThree = narrowProject;
    fourByThree.widescreenProject = true;
    fourByThree.display = {1600, 1200};
    fourByThree.wideDevice = IsWideAspect(1600, 1200);
    // Guards the second case: 1600 / 1200 is 1.33, so the fallback must come from the display's
    // shape although the project itself is widescreen.
    EXPECT_FALSE(fourByThree.wideDevice);
    for (const auto& in : {narrowProject, fourByThree}) {
        const SDisplaySizes out = ComputeDesktopDisplaySizes(in);
        EXPECT_EQ(out.screen, fallback);
        EXPECT_EQ(out.window, fallback);
        EXPECT_EQ(out.game, fallback);
    }
}

TEST(ProjectDisplaySizes, OnlyTheHighDefinitionProfileNamesSelectTheirHeights) {
    EXPECT_EQ(HighDefinitionHeightOf("windows_1080p"), 1080);
    EXPECT_EQ(HighDefinitionHeightOf("macosx_1080p"), 1080);
    EXPECT_EQ(HighDefinitionHeightOf("windows_900p"), 900);
    EXPECT_EQ(HighDefinitionHeightOf("macosx_900p"), 900);
    // Matching is exact: a capital letter or a missing final "p" is enough to give 0, the answer
    // for a name without a height.
    for (const char* name : {"windows", "", "Windows_1080p", "windows_1080", "ipad"})
        EXPECT_EQ(HighDefinitionHeightOf(name), 0) << name;

    // High definition is on but the profile height is 0, so the screen falls back to the design's
    // 1366x768 instead of a size with no height.
    SDesktopDisplayInputs in;
    in.display = {1920, 1080};
    in.design = {1366, 768};
    in.widescreenProject = true;
    in.wideDevice = true;
    in.highDefinition = true;
    in.profileHeight = HighDefinitionHeightOf("windows");
    EXPECT_EQ(ComputeDesktopDisplaySizes(in).screen, (SIntSize{1366, 768}));
}

TEST(ProjectDisplaySizes, DesignTableAndItsOutOfRangeIndex) {
    EXPECT_FLOAT_EQ(DesignResolutionOf(0).x, 1024.0f);
    EXPECT_FLOAT_EQ(DesignResolutionOf(1).x, 1280.0f);
    EXPECT_FLOAT_EQ(DesignResolutionOf(2).x, 1366.0f);
    EXPECT_FLOAT_EQ(DesignResolutionOf(2).y, 768.0f);

    std::vector<std::string> warnings;
    // The sink writes into a local vector by reference, so the previous one has to be put back
    // before the test ends. That is done ahead of the expectations, right after the two lookups.
    const LogSink previous = SetLogSink([&](int level, const char*, int, const char*, const std::string& message) {
        if (level == LogWarning)
            warnings.push_back(message);
    });
    const vec2 past = DesignResolutionOf(3);
    // The largest unsigned index would read as -1 in a signed comparison. It must take the same
    // fallback as 3, the first index past the table, and log its own warning.
    const vec2 far = DesignResolutionOf(0xFFFFFFFFu);
    SetLogSink(previous);
    EXPECT_FLOAT_EQ(past.x, 1280.0f);
    EXPECT_FLOAT_EQ(past.y, 768.0f);
    EXPECT_FLOAT_EQ(far.x, 1280.0f);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(ProjectDisplaySizes, FourByThreeIsNotWide) {
    EXPECT_FALSE(IsWideAspect(1024, 768));
    EXPECT_FALSE(IsWideAspect(1600, 1200));
    EXPECT_TRUE(IsWideAspect(1366, 768));
    // A height of 0 has no ratio; the expected answer is false, not a division.
    EXPECT_FALSE(IsWideAspect(1920, 0));
}

// Keeps the calls in the order the mapping makes them.
class RecordingTransformer final : public IInputPositionsTransformer {
public:
    // The comma operator keeps the log entry and the stored value in one statement, so every
    // setter leaves both a trace and a readable result.
    void SetOffset(const vec2& v) override { calls.push_back("offset"), offset = v; }
    void SetScale(const vec2& v) override { calls.push_back("scale"), scale = v; }
    vec2 GetOffset() override { return offset; }
    vec2 GetScale() override { return scale; }
    void SetClampRange(const vec2& a, const vec2& b) override { calls.push_back("clamp"), clampMin = a, clampMax = b; }
    void SetActiveRect(const vec2& a, const vec2& b) override { calls.push_back("area"), areaMin = a, areaMax = b; }
    vec2 GetClampMin() override { return clampMin; }
    vec2 GetClampMax() override { return clampMax; }
    vec2 GetActiveRectMin() override { return areaMin; }
    vec2 GetActiveRectMax() override { return areaMax; }
    bool WasInsideActiveRect() override { return false; }
    // Positions pass through unchanged, since the tests look at the settings the mapping hands
    // over and not at transformed points.
    vec2 Transform(const vec2& p) override { return p; }

    std::vector<std::string> calls;
    vec2 offset, scale, clampMin, clampMax, areaMin, areaMax;
};

TEST(ProjectInputMapping, EqualClientAndScreenSizesKeepTheIdentityWithoutMargin) {
    RecordingTransformer t;
    ApplyInputMappingTo(t, ComputeInputMapping(1366, 768, 1366, 768, true));
    // Comparing the whole list also proves that each setter runs exactly once.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"clamp", "area", "offset", "scale"}));
    EXPECT_FLOAT_EQ(t.offset.x, 0.0f);
    EXPECT_FLOAT_EQ(t.offset.y, 0.0f);
    EXPECT_FLOAT_EQ(t.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(t.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(t.clampMin.x, 0.0f);
    EXPECT_FLOAT_EQ(t.clampMax.x, 1366.0f);
    EXPECT_FLOAT_EQ(t.clampMax.y, 768.0f);
    EXPECT_FLOAT_EQ(t.areaMax.x, 1366.0f);
    EXPECT_FLOAT_EQ(t.areaMax.y, 768.0f);
}

TEST(ProjectInputMapping, TallWindowOnAWideGame) {
    // Uncorrected, the axes scale separately: y by 768 / 1024 = 0.75, x by 1024 / 1280 = 0.8. The
    // window shows 1024 of the 1366 game units, so 171 are cut on each side, and 171 / 0.8 gives
    // the offset of -213.75 window pixels.
    const SInputMapping plain = ComputeInputMapping(1280, 1024, 1366, 768, false);
    EXPECT_FLOAT_EQ(plain.offset.x, -213.75f);
    EXPECT_FLOAT_EQ(plain.offset.y, 0.0f);
    EXPECT_FLOAT_EQ(plain.scale.x, 0.8f);
    EXPECT_FLOAT_EQ(plain.scale.y, 0.75f);
    // Both corners in game units: the window's left edge is game x 171, not 213.75.
    EXPECT_NEAR(plain.clampMin.x, 171.0f, 1e-3);
    EXPECT_FLOAT_EQ(plain.clampMin.y, 0.0f);
    // The right edge is (1280 + 213.75) * 0.8 = 1195, less a margin of 6 game units. The bottom is
    // 768 less the same 6.
    EXPECT_NEAR(plain.clampMax.x, 1189.0f, 1e-3);
    EXPECT_NEAR(plain.clampMax.y, 762.0f, 1e-3);
    EXPECT_FLOAT_EQ(plain.areaMax.x, 1366.0f);

    // With correction both axes share 1366 / 1280 = 1.0672. The picture is then 768 / 1.0672 =
    // 719.6 pixels high, which leaves (1024 - 719.6) / 2 = 152.18 above it, and positions in that
    // band have a negative game y.
    const SInputMapping corrected = ComputeInputMapping(1280, 1024, 1366, 768, true);
    EXPECT_FLOAT_EQ(corrected.offset.x, 0.0f);
    EXPECT_NEAR(corrected.offset.y, 152.18f, 0.01);
    EXPECT_NEAR(corrected.scale.x, 1.0672f, 1e-4);
    EXPECT_NEAR(corrected.scale.y, 1.0672f, 1e-4);
    EXPECT_NEAR(corrected.clampMin.y, -152.18f * corrected.scale.y, 0.02);
}

TEST(ProjectInputMapping, WideWindowOnAFourByThreeGameWithCorrection) {
    // The heights match, so the scale stays 1 and the spare width is split: (1366 - 1024) / 2 =
    // 171 on each side.
    const SInputMapping m = ComputeInputMapping(1366, 768, 1024, 768, true);
    EXPECT_FLOAT_EQ(m.offset.x, 171.0f);
    EXPECT_FLOAT_EQ(m.offset.y, 0.0f);
    EXPECT_FLOAT_EQ(m.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(m.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(m.clampMin.x, -171.0f);
    EXPECT_FLOAT_EQ(m.clampMax.x, 1366.0f - 171.0f - 6.0f);
}

TEST(ProjectInputMapping, NoClientAreaKeepsTheIdentity) {
    // A client area of 0x0 cannot be divided by, so the mapping keeps scale 1 and clamps to the
    // full game size, without the margin.
    const SInputMapping m = ComputeInputMapping(0, 0, 1366, 768, false);
    EXPECT_FLOAT_EQ(m.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(m.clampMax.x, 1366.0f);
}

} // namespace
} // namespace Velto::Test
