/*
 * Tests how the locale system loads dictionaries into one text table, answers lookups, expands
 * references and collects the characters in use. Locale supplies fake files and optional services;
 * tests either place files and load them, or use With to set the table through the editor.
 * Expansion happens on lookup and its result is stored, so the order of lookups is part of what is
 * tested. The character set is checked against a Python script that works on the same expanded
 * texts.
 */
#include "io/locale_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/json_manager.h"
#include "io/load_info.h"
#include "io/locale_editor.h"
#include "locale_test_helpers.h"
#include "support/byte_streams.h"
#include "support/fake_build_settings.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace support = ::Velto::Test;
using LocaleTest::Dictionary;

struct Locale {
    explicit Locale(SLocaleServices extra = {}) {
        // The fixture's own files replace whatever the caller set. The services then point into
        // this object, so a Locale has to stay where it was made and outlive the system's use of
        // it.
        extra.files = &files;
        services = std::move(extra);
    }
    // Creation is a separate step because the default dictionaries are loaded during it: files and
    // services must be in place before this call.
    std::shared_ptr<CLocaleSystem> Create() {
        system = CreateLocaleSystem(services);
        return system;
    }
    // A locale system whose table holds exactly these texts.
    std::shared_ptr<CLocaleSystem> With(const LocaleTextMap& texts) {
        Create();
        system->GetLocaleEditor()->ReplaceTexts(texts);
        return system;
    }

    support::FakeDataFiles files;
    SLocaleServices services;
    std::shared_ptr<CLocaleSystem> system;
};

TEST(LocaleSystem, LaterDictionaryWinsAndFirstRowWithinOne) {
    Locale locale;
    locale.files.files["one.xml"] =
        Dictionary({{"GAME_TITLE", "First"}, {"DUP", "first row"}, {"DUP", "second row"}, {"ONLY_ONE", "1"}});
    locale.files.files["two.xml"] = Dictionary({{"GAME_TITLE", "Second"}, {"ONLY_TWO", "2"}});
    // The table is cut off, so this dictionary gives nothing, but the load has to go on to two.xml
    // after it.
    locale.files.files["broken.xml"] = "<Workbook><Worksheet><Table><Row>";
    auto system = locale.Create();
    ASSERT_TRUE(system);

    // Names are separated by semicolons, and blanks and tabs around them are dropped. GAME_TITLE
    // is in both good files and the later one wins, while within one.xml the first DUP row is
    // kept.
    system->LoadTextFiles("  one.xml ; missing.xml;broken.xml;\ttwo.xml ;");
    EXPECT_EQ(system->GetText("GAME_TITLE"), "Second");
    EXPECT_EQ(system->GetText("DUP"), "first row");
    EXPECT_EQ(system->GetText("ONLY_ONE"), "1");
    EXPECT_EQ(system->GetText("ONLY_TWO"), "2");
    // The unknown name is never opened, and the trailing empty name names nothing.
    EXPECT_EQ(locale.files.opened, (std::vector<std::string>{"one.xml", "broken.xml", "two.xml"}));
    EXPECT_EQ(system->GetLocaleEditor()->GetDictionaryName(), "one.xml");

    // Each load replaces the whole table; the first dictionary's name stays.
    system->LoadTexts({"two.xml"});
    EXPECT_FALSE(system->TextExists("ONLY_ONE"));
    EXPECT_EQ(system->GetText("GAME_TITLE"), "Second");
    EXPECT_EQ(system->GetLocaleEditor()->GetDictionaryName(), "one.xml");
    // An empty list still counts as a load, so it leaves an empty table and not the old one.
    system->LoadTexts({});
    EXPECT_FALSE(system->TextExists("GAME_TITLE"));
}

TEST(LocaleSystem, EmptyAndMissingKeys) {
    Locale locale;
    auto system = locale.With({{"KNOWN", "text"}, {"EMPTY", ""}});

    // The starting value separates two failures: an empty or null key leaves the output alone,
    // while an unknown key writes the key itself into it.
    std::string out = "unchanged";
    EXPECT_FALSE(system->GetText("", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(system->GetText(nullptr, out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(system->GetText(""), "");

    EXPECT_FALSE(system->GetText("NOPE", out));
    EXPECT_EQ(out, "NOPE");
    EXPECT_EQ(system->GetText("NOPE"), "NOPE");
    // Keys compare byte by byte.
    EXPECT_EQ(system->GetText("known"), "known");

    EXPECT_TRUE(system->GetText("KNOWN", out));
    EXPECT_EQ(out, "text");
    // An empty text is a found text, so the result is true and the output is emptied.
    EXPECT_TRUE(system->GetText("EMPTY", out));
    EXPECT_EQ(out, "");

    EXPECT_TRUE(system->TextExists("EMPTY"));
    EXPECT_FALSE(system->TextExists(""));
    EXPECT_FALSE(system->TextExists("NOPE"));
}

TEST(LocaleSystem, ReferenceExpansion) {
    struct Lookup {
        const char* key;
        const char* expected;
    };
    // In "each other", A is asked first. Its way through B leads back to A, so the reference stays
    // and "1$(B)" is stored. B then takes that in: "2" and "1$(B)" give "21$(B)". Asking B first
    // gives "2$(A)" and then "12$(A)". In the ring, A is stored as "a$(B)", so C becomes "ca$(B)"
    // and B "bca$(B)".
    struct Case {
        const char* name;
        LocaleTextMap texts;
        // Asked in this order: expansion depends on what was expanded before.
        std::vector<Lookup> lookups;
    } cases[] = {
        {"a key twice, its text empty", {{"T", "$(A)x$(A)"}, {"U", "$(A)$(A)"}, {"A", ""}}, {{"T", "x"}, {"U", ""}}},
        {"B then A, A refers to B", {{"T", "$(B)$(A)"}, {"A", "$(B)"}, {"B", "q"}}, {{"T", "qq"}, {"A", "q"}}},
        {"own key", {{"A", "a$(A)b"}}, {{"A", "a$(A)b"}}},
        {"each other", {{"A", "1$(B)"}, {"B", "2$(A)"}}, {{"A", "1$(B)"}, {"B", "21$(B)"}}},
        {"each other, asked the other way", {{"A", "1$(B)"}, {"B", "2$(A)"}}, {{"B", "2$(A)"}, {"A", "12$(A)"}}},
        {"three in a ring", {{"A", "a$(B)"}, {"B", "b$(C)"}, {"C", "c$(A)"}}, {{"A", "a$(B)"}, {"B", "bca$(B)"}, {"C", "ca$(B)"}}},
        {"unterminated", {{"T", "a$(b"}, {"b", "x"}}, {{"T", "a$(b"}}},
        {"unterminated then a reference", {{"T", "$(x $(b)"}, {"b", "B"}}, {{"T", "$(x $(b)"}}},
        {"nothing inside", {{"T", "a$()b"}}, {{"T", "a$()b"}}},
        {"missing key", {{"T", "[$(NOPE)]"}}, {{"T", "[$(NOPE)]"}}},
        {"settings value", {{"T", "see $(json:site)!"}}, {{"T", "see example.org!"}}},
        {"missing settings value", {{"T", "$(json:none)"}}, {{"T", "$(json:none)"}}},
        {"settings value holding the reference", {{"T", "$(json:loop)"}}, {{"T", "$(json:loop)"}}},
        {"only a replacement brings it in", {{"T", "$(A)"}, {"A", "$(json:ref)"}, {"K", "k"}}, {{"T", "$(K)"}}},
        {"replacement continues after itself", {{"T", "$(A)$(A)"}, {"A", "A$"}}, {{"T", "A$A$"}}},
    };
    // The raw string needs its j delimiter, as the values contain a closing parenthesis followed
    // by a quote, which would end a plain raw string early. A reference that comes out of a
    // settings value is not expanded again: "ref" brings in "$(K)" and it stays, although K has a
    // text.
    support::ByteStringReader json(R"j({"site": "example.org", "loop": "$(json:loop)", "ref": "$(K)"})j", "game.json");
    CJSONManager settings(&json, [] { return std::string("en"); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SLocaleServices services;
        services.json = &settings;
        // Lookups change the stored texts, so each case gets its own system.
        Locale locale(services);
        auto system = locale.With(c.texts);
        for (const auto& lookup : c.lookups) EXPECT_EQ(system->GetText(lookup.key), lookup.expected) << lookup.key;
    }

    // Without a settings reader the reference stays.
    Locale plain;
    EXPECT_EQ(plain.With({{"T", "$(json:site)"}})->GetText("T"), "$(json:site)");
    // ExpandText works on a text that is not in the table: T is replaced by its stored text, and
    // both settings references stay.
    EXPECT_EQ(plain.system->ExpandText("x$(T)y$(json:site)"), "x$(json:site)y$(json:site)");
}

TEST(LocaleSystem, LongReferenceChainsEnd) {
    auto chain = [](int length) {
        LocaleTextMap texts;
        // chain(2) makes K0 refer to K1 and K1 to K2, with K2 holding "end", so the length is the
        // number of steps from K0.
        for (int i = 0; i < length; ++i) texts["K" + std::to_string(i)] = "$(K" + std::to_string(i + 1) + ")";
        texts["K" + std::to_string(length)] = "end";
        return texts;
    };
    Locale shortChain;
    EXPECT_EQ(shortChain.With(chain(100))->GetText("K0"), "end");

    // Far deeper than any dictionary needs: expansion stops partway instead of
    // running the stack out.
    Locale longChain;
    const std::string text = longChain.With(chain(30000))->GetText("K0");
    // rfind from position 0 can match at the very start alone, so this checks that the answer
    // begins with a reference left in place.
    EXPECT_EQ(text.rfind("$(K", 0), 0u) << text;
    // K29999 is one step from the end, so the lookup that stopped partway must not have spoiled
    // it.
    EXPECT_EQ(longChain.system->GetText("K29999"), "end");
}

std::vector<std::uint32_t> Sorted(const LocaleCharacterSet& set) {
    // The order of the set is not relied on; a sorted copy can be compared as a whole and is what
    // binary_search requires.
    std::vector<std::uint32_t> points(set.begin(), set.end());
    std::sort(points.begin(), points.end());
    return points;
}

TEST(LocaleSystem, CharacterSetHoldsTheExpandedTexts) {
    Locale locale;
    auto system = locale.With({
        {"TITLE", "Die Uhr des Königs"},
        {"GREETING", "$(NAME), grüß dich"},
        {"NAME", "Zoë 日本 😀"},
        {"MIXED", "\xCE\xA9\tline\nend"},
        {"EMPTY", ""},
    });
    const std::vector<std::uint32_t> ours = Sorted(system->GetCharacterSet());

    LocaleTextMap expanded;
    system->GetLocaleEditor()->GetAllTexts(expanded);
    EXPECT_EQ(expanded["GREETING"], "Zoë 日本 😀, grüß dich");
    std::string joined;
    // The terminator is built as a string of length one, since a "\0" literal would append
    // nothing.
    for (const auto& [key, text] : expanded) joined += text + std::string(1, '\0');

    support::TempDir dir;
    support::WriteFileBytes(dir.File("texts.bin"), joined);
    ASSERT_EQ(support::RunTool("/usr/bin/python3 " + support::DataFile("io/locale_check.py") + " codepoints " +
                               dir.File("texts.bin") + " " + dir.File("points.txt")),
              0);
    std::istringstream lines(support::ReadFileBytes(dir.File("points.txt")));
    std::vector<std::uint32_t> theirs;
    // Numbers are read as decimal, parted by white space, until the file ends.
    for (std::uint32_t point; lines >> point;) theirs.push_back(point);
    EXPECT_EQ(ours, theirs);
    // The reference's own characters are not in any expanded text.
    EXPECT_FALSE(std::binary_search(ours.begin(), ours.end(), static_cast<std::uint32_t>('$')));

    // Changes make the set stale; it follows the table again.
    system->GetLocaleEditor()->SetText("EXTRA", "$");
    // The earlier result is a copy and does not follow the table, so the set has to be fetched
    // again to see the new character.
    EXPECT_TRUE(std::binary_search(ours.begin(), ours.end(), 0x1F600u));
    const auto afterSet = Sorted(system->GetCharacterSet());
    EXPECT_TRUE(std::binary_search(afterSet.begin(), afterSet.end(), static_cast<std::uint32_t>('$')));
    system->GetLocaleEditor()->ReplaceTexts({{"ONLY", "ab"}});
    EXPECT_EQ(Sorted(system->GetCharacterSet()), (std::vector<std::uint32_t>{'a', 'b'}));
    system->GetLocaleEditor()->ClearTexts();
    EXPECT_TRUE(system->GetCharacterSet().empty());
}

TEST(LocaleSystem, DefaultDictionaryList) {
    const std::string fromLoadInfo = Dictionary({{"FROM", "load description"}});
    const std::string fromDevice = Dictionary({{"FROM", "device"}, {"SECOND", "yes"}});

    // Without a loaded load description the device's list is used.
    CLoadInfo emptyInfo([] { return std::optional<std::string>("windows"); });
    SLocaleServices services;
    services.loadInfo = &emptyInfo;
    services.deviceDictionaries = [] { return std::string(" device.xml ;second.xml"); };
    Locale byDevice(services);
    byDevice.files.files["device.xml"] = fromDevice;
    byDevice.files.files["second.xml"] = Dictionary({{"SECOND", "from second"}});
    auto system = byDevice.Create();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetText("FROM"), "device");
    // The default list follows the same rule as an explicit one: second.xml comes later and
    // overrides the device file's SECOND.
    EXPECT_EQ(system->GetText("SECOND"), "from second");

    support::FakeBuildSettings settings;
    settings.devices.emplace_back();
    settings.devices.back().platformNames = {"windows"};
    settings.devices.back().textFiles = {"info.xml"};
    CLoadInfo loaded([] { return std::optional<std::string>("windows"); });
    ASSERT_TRUE(loaded.FillFromBuildSettings(&settings, "windows", "en"));
    // The device list is still set in the services, so this shows that a loaded description goes
    // before it. Both files exist with different FROM texts, which tells the two lists apart.
    services.loadInfo = &loaded;
    Locale byLoadInfo(services);
    byLoadInfo.files.files["info.xml"] = fromLoadInfo;
    byLoadInfo.files.files["device.xml"] = fromDevice;
    system = byLoadInfo.Create();
    EXPECT_EQ(system->GetText("FROM"), "load description");
    // An explicit list still wins over the default.
    system->LoadTextFiles("device.xml");
    EXPECT_EQ(system->GetText("FROM"), "device");

    // No services at all: an empty table, and the flag is only stored.
    Locale bare;
    // The constructor sets the file pointer in any case, so it is cleared afterwards and before
    // Create.
    bare.services.files = nullptr;
    system = bare.Create();
    ASSERT_TRUE(system);
    EXPECT_EQ(system->GetText("FROM"), "FROM");
    EXPECT_FALSE(system->GetFlag());
    system->SetFlag(true);
    EXPECT_TRUE(system->GetFlag());
}

} // namespace
} // namespace Velto
