// The player profile record, its XML file with checksum and backup, reading with fallback,
// interrupted writes, and the names and checks of the profile's save files.
#include "game/profiles/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/event_reporter_double.h"
#include "core/kyve_interface.h"
#include "game/diary/diary_objective.h"
#include "game/profiles/profile_manager.h"
#include "io/locale_system.h"
#include "io/memory_stream_reader.h"
#include "io/package_creator.h"
#include "platform/win32/safe_file_write.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "support/null_engine_core.h"
#include "support/test_support.h"

namespace Velto {
namespace {

namespace fs = std::filesystem;
namespace Tools = ::Velto::Test;

// Answers a text request with the key itself in brackets, so a test can tell a localized text from
// a literal one and see which key was asked for: "CORRUPTED_DATA" comes back as
// "[CORRUPTED_DATA]". The remaining methods do nothing or give neutral answers.
class ProfileLocale final : public ILocaleSystem {
public:
    bool GetText(const char* key, std::string& outText) override {
        outText = std::string("[") + key + "]";
        return true;
    }
    std::string GetText(const char* key) override { return std::string("[") + key + "]"; }
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    std::string ExpandText(const std::string& text) override { return text; }
    bool TextExists(const std::string&) override { return true; }
    LocaleCharacterSet GetCharacterSet() override { return LocaleCharacterSet(); }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }
};

// Keeps one line per report in call order, with booleans as 1 or 0. A report sent twice, or sent
// without a change, shows up as an extra entry when a test compares the whole log.
class RecordingReporter final : public Test::NullEventReporter {
public:
    void ReportDifficultyChanged(std::int32_t difficulty) override { log.push_back("difficulty " + std::to_string(difficulty)); }
    void ReportVoiceOversEnabledChanged(bool on) override { log.push_back(std::string("voiceovers ") + (on ? "1" : "0")); }
    void ReportLeftHandedModeChanged(bool on) override { log.push_back(std::string("lefthanded ") + (on ? "1" : "0")); }
    std::vector<std::string> log;
};

// Logs profile events in the same way as the reporter, with the profile's name in each line. A
// null profile is logged as "?" instead of being dereferenced, so it fails a comparison rather
// than crashing the test.
class Monitor final : public CProfileMonitorBase {
public:
    void OnGameStarted(const std::shared_ptr<CProfile>& p, std::int32_t c) override { Log("started", p, c); }
    void OnGameStartedCleared(const std::shared_ptr<CProfile>& p, std::int32_t c) override { Log("cleared", p, c); }
    void OnDifficultyChanged(const std::shared_ptr<CProfile>& p, std::int32_t v) override { Log("difficulty", p, v); }
    std::vector<std::string> log;

private:
    void Log(const char* what, const std::shared_ptr<CProfile>& p, std::int32_t v) {
        log.push_back(std::string(what) + " " + (p ? p->GetName() : "?") + " " + std::to_string(v));
    }
};

// Makes the backup setting a plain field, so a test can switch it between two writes of the same
// profile.
class TestManager final : public CProfileManager {
public:
    bool AreBackupsEnabled() const override { return backups; }
    bool backups = true;
};

class ProfileTest : public ::testing::Test {
protected:
    // The core is filled before it is installed, so code that looks it up finds the locale,
    // reporter and manager in place. The folder ends in a slash because Main(), Backup() and the
    // save file paths append bare file names to it.
    void SetUp() override {
        previousCore_ = GetEngineCore();
        core.locale = std::make_shared<ProfileLocale>();
        core.eventReporter = reporter;
        core.profiles = manager;
        SetEngineCore(&core);
        folder = dir.Path().string() + "/profile/";
        manager->SetProfileFolder(folder);
        manager->AddProfileMonitor(monitor);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT skips its own cleanup. Its hook would then stay
        // installed for the next test, still referring to local variables that are gone.
        SetFileWriteFaultHook(nullptr);
        manager->RemoveProfileMonitor(monitor);
        // The engine holds a plain pointer to this fixture's core, so the earlier one has to be
        // back before the fixture is destroyed.
        SetEngineCore(previousCore_);
    }

    // A profile with every field away from its default.
    std::shared_ptr<CProfile> Sample(const std::string& name = "Ann") {
        auto profile = CreateProfileObject(manager);
        profile->SetName(name);
        profile->SetSaveIndex(4);
        profile->SetSoundVolume(0.8f);
        profile->SetMusicVolume(0.25f);
        // More digits than a short decimal form would keep. ExpectSameValues compares volumes
        // exactly, so a writer that rounds too early fails here.
        profile->SetVoiceoversVolume(0.123456789f);
        profile->SetCustomCursor(false);
        profile->SetDifficulty(2);
        // Content 0 ends at progress 1 and content 1 at progress 2, and only content 1 is started.
        // Since the two differ, a reader or writer that swaps them is noticed.
        profile->IncrementProgress(0);
        profile->IncrementProgress(1);
        profile->IncrementProgress(1);
        profile->SetGameStarted(1);
        profile->SetTutorialEnabled(false);
        profile->SetPlayedTime(0, 123456);
        // A negative time checks that the sign survives the text form.
        profile->SetPlayedTime(1, -7);
        profile->EnableCEContent();
        profile->EnableExtras();
        profile->SetCEContentNotifyShown();
        profile->SetVoiceoversEnabled(false);
        profile->SetLeftHandedMode(true);
        return profile;
    }

    std::string Main() const { return folder + "Profile_01.prf"; }
    std::string Backup() const { return folder + "Profile_01_bak.prf"; }
    bool Write(CProfile& profile) { return profile.WriteValues("Profile_01.prf", "Profile_01_bak.prf", folder); }

    std::shared_ptr<CProfile> Load(EProfileLoad expected) {
        // Each call reads into a new profile, so nothing from an earlier load can hide a value
        // that was not read. The result is checked with EXPECT, not ASSERT, so the caller still
        // gets the profile to look at.
        auto profile = CreateProfileObject(manager);
        EXPECT_EQ(profile->LoadFromFiles(Main(), Backup()), expected);
        return profile;
    }

    // A save package of the profile's folder, written by the engine's package writer.
    void PutSave(const std::string& name) {
        fs::create_directories(folder);
        // The name carries no extension; the finished package is found as name + ".kyv". The
        // ASSERTs here leave only this helper, so a failure is recorded but the calling test goes
        // on.
        CPackageCreator creator(name, folder);
        ASSERT_TRUE(creator.IsOpen());
        // This string outlives Finish(), so the stream's bytes stay valid for as long as the
        // package writer may read them.
        const std::string bytes = "scene bytes of " + name;
        ASSERT_TRUE(creator.AddStream(std::make_shared<CMemoryStreamReader>(
            bytes.data(), static_cast<std::uint32_t>(bytes.size()), "scene.bin")));
        ASSERT_TRUE(creator.Finish());
    }

    Tools::TempDir dir;
    std::string folder;
    Tools::NullEngineCore core;
    std::shared_ptr<RecordingReporter> reporter = std::make_shared<RecordingReporter>();
    std::shared_ptr<TestManager> manager = std::make_shared<TestManager>();
    std::shared_ptr<Monitor> monitor = std::make_shared<Monitor>();

private:
    IKyve* previousCore_ = nullptr;
};

// Compares two profiles getter by getter, with exact equality even for the volumes, so a write
// followed by a read must bring back the same float. The hashes are compared as well, since the
// stored hash decides whether a file is accepted.
void ExpectSameValues(const CProfile& a, const CProfile& b) {
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetSoundVolume(), b.GetSoundVolume());
    EXPECT_EQ(a.GetMusicVolume(), b.GetMusicVolume());
    EXPECT_EQ(a.GetVoiceoversVolume(), b.GetVoiceoversVolume());
    EXPECT_EQ(a.IsCustomCursor(), b.IsCustomCursor());
    EXPECT_EQ(a.GetDifficulty(), b.GetDifficulty());
    EXPECT_EQ(a.GetSaveIndex(), b.GetSaveIndex());
    EXPECT_EQ(a.IsCorrupted(), b.IsCorrupted());
    // Only contents 0 and 1 keep counters. Content 2 has save files but always reads as 0 here, so
    // it is left out.
    for (int content = 0; content < 2; ++content) {
        EXPECT_EQ(a.GetProgress(content), b.GetProgress(content));
        EXPECT_EQ(a.IsGameStarted(content), b.IsGameStarted(content));
        EXPECT_EQ(a.GetPlayedTime(content), b.GetPlayedTime(content));
    }
    EXPECT_EQ(a.IsTutorialEnabled(), b.IsTutorialEnabled());
    EXPECT_EQ(a.IsLeftHandedMode(), b.IsLeftHandedMode());
    EXPECT_EQ(a.IsExtrasEnabled(), b.IsExtrasEnabled());
    EXPECT_EQ(a.IsCEContentEnabled(), b.IsCEContentEnabled());
    EXPECT_EQ(a.IsCEContentNotifyShown(), b.IsCEContentNotifyShown());
    EXPECT_EQ(a.IsVoiceoversEnabled(), b.IsVoiceoversEnabled());
    EXPECT_EQ(a.GetLastObjectives(), b.GetLastObjectives());
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
}

// Replaces the text of one element of a profile document.
std::string WithText(std::string document, const std::string& key, const std::string& text) {
    const std::string open = "<" + key + ">";
    // An element without text is written as "<key/>", which is key.size() + 3 characters: 17 for
    // LastObjectives. It has to be opened up before text can go in, so this form is looked for
    // first.
    const std::size_t empty = document.find("<" + key + "/>");
    if (empty != std::string::npos)
        return document.replace(empty, key.size() + 3, open + text + "</" + key + ">");
    const std::size_t start = document.find(open);
    if (start == std::string::npos)
        return document;
    const std::size_t end = document.find("</" + key + ">", start);
    // Only the characters between the tags change. The text goes in unescaped and the Hash element
    // keeps its old value, which is what lets tests produce a document whose content and checksum
    // disagree. A key that is not in the document leaves it unchanged.
    return document.replace(start + open.size(), end - start - open.size(), text);
}

// Relies on the written form, one element to a line after a single tab, and removes the line with
// its newline. The key must be present: otherwise start is npos and erase throws
// std::out_of_range.
std::string WithoutElement(std::string document, const std::string& key) {
    const std::size_t start = document.find("\t<" + key + ">");
    const std::size_t end = document.find('\n', start);
    return document.erase(start, end + 1 - start);
}

TEST_F(ProfileTest, ANewProfileStartsFromTheDefaults) {
    const auto profile = CreateProfileObject(manager);
    EXPECT_EQ(profile->GetName(), "");
    EXPECT_TRUE(profile->IsCustomCursor());
    // With index -1 there is no save slot, and the save name built from it is empty.
    EXPECT_EQ(profile->GetSaveIndex(), -1);
    EXPECT_FALSE(profile->IsCorrupted());
    EXPECT_TRUE(profile->IsTutorialEnabled());
    EXPECT_TRUE(profile->IsVoiceoversEnabled());
    EXPECT_FALSE(profile->IsLeftHandedMode());
    EXPECT_TRUE(profile->GetLastObjectives().empty());
}

TEST_F(ProfileTest, TheFileHasTheDocumentedFormAndReadsBackEqual) {
    auto profile = CreateProfileObject(manager);
    profile->SetName("Ann");
    profile->SetSaveIndex(1);
    profile->SetSoundVolume(0.8f);
    profile->SetMusicVolume(0.5f);
    profile->SetVoiceoversVolume(1.0f);
    // The hash is taken from the profile before the write, so the expected text below can be
    // compared byte for byte without a hash fixed in the test.
    const std::string hash = std::to_string(profile->ComputeHash());
    ASSERT_TRUE(Write(*profile));
    // Pins the order of the elements, the tabs and newlines, the short float form (0.8 and 1, not
    // 0.800000 and 1.000000), the self-closed empty list and the place of Hash at the end.
    // Changing any of these in the writer has to be matched here.
    EXPECT_EQ(Tools::ReadFileBytes(Main()),
              "<root>\n\t<Player_name>Ann</Player_name>\n\t<Sound_volume>0.8</Sound_volume>\n"
              "\t<Music_volume>0.5</Music_volume>\n\t<Voiceovers_volume>1</Voiceovers_volume>\n"
              "\t<Custom_cursor>1</Custom_cursor>\n\t<Difficulty>0</Difficulty>\n"
              "\t<Save_data_index>1</Save_data_index>\n\t<Corrupted>0</Corrupted>\n"
              "\t<Progress_SE>0</Progress_SE>\n\t<Progress_CE>0</Progress_CE>\n"
              "\t<GameStarted_SE>0</GameStarted_SE>\n\t<GameStarted_CE>0</GameStarted_CE>\n"
              "\t<PlayedTime_SE>0</PlayedTime_SE>\n\t<PlayedTime_CE>0</PlayedTime_CE>\n"
              "\t<Tutorial_enabled>1</Tutorial_enabled>\n\t<Left_handed_mode>0</Left_handed_mode>\n"
              "\t<Extras_Enabled>0</Extras_Enabled>\n\t<CE_Contetnt_Enabled>0</CE_Contetnt_Enabled>\n"
              "\t<CE_Content_Notify_Shown>0</CE_Content_Notify_Shown>\n"
              "\t<Voiceovers_Enabled>1</Voiceovers_Enabled>\n\t<LastObjectives/>\n"
              "\t<Hash>" + hash + "</Hash>\n</root>\n");
    EXPECT_EQ(Tools::ReadFileBytes(Backup()), Tools::ReadFileBytes(Main()));

    // The second write goes over the files of the first, so this also covers replacing an existing
    // profile with one whose fields are nearly all different.
    const auto sample = Sample();
    ASSERT_TRUE(Write(*sample));
    const auto loaded = Load(EProfileLoad::Loaded);
    ExpectSameValues(*loaded, *sample);
}

// Holds the file format against independent parsers in both directions. The name contains markup
// characters, quotes and non-ASCII letters, so escaping and UTF-8 are both put to work.
TEST_F(ProfileTest, OutsideParsersReadTheFileAndWeReadTheirs) {
    const auto profile = Sample("<Ann & \"Bob\"> Ünïcödé 名前");
    ASSERT_TRUE(Write(*profile));
    ASSERT_EQ(Tools::RunTool("xmllint --noout '" + Main() + "'"), 0);
    const std::string script = dir.File("check.py");
    // The script first checks what Python reads from our file, then writes four versions of it:
    // with and without an XML declaration, with CRLF and LF line ends. In each, one letter of the
    // name becomes a decimal character reference and another a hexadecimal one, and the difficulty
    // becomes 5.
    Tools::WriteFileBytes(script,
                          "import sys, xml.etree.ElementTree as ET\n"
                          "r = ET.parse(sys.argv[1]).getroot()\n"
                          "assert r.tag == 'root'\n"
                          "assert r.find('Player_name').text == '<Ann & \"Bob\"> \\u00dcn\\u00efc\\u00f6d\\u00e9 "
                          "\\u540d\\u524d', r.find('Player_name').text\n"
                          "assert float(r.find('Sound_volume').text) == float('0.8')\n"
                          "assert r.find('PlayedTime_CE').text == '-7'\n"
                          "assert [c.tag for c in r][-1] == 'Hash'\n"
                          "for decl in (True, False):\n"
                          "    for crlf in (True, False):\n"
                          "        r.find('Difficulty').text = '5'\n"
                          "        data = ET.tostring(r, encoding='utf-8', xml_declaration=decl)\n"
                          "        data = data.replace(b'\\xc3\\x9c', b'&#220;').replace(b'\\xe5\\x90\\x8d', b'&#x540d;')\n"
                          "        if crlf: data = data.replace(b'\\n', b'\\r\\n')\n"
                          "        open(sys.argv[1] + '.%d%d' % (decl, crlf), 'wb').write(data)\n");
    ASSERT_EQ(Tools::RunTool("python3 '" + script + "' '" + Main() + "'"), 0);
    // The suffix is the declaration flag followed by the CRLF flag, so ".10" has a declaration and
    // plain LF line ends.
    for (const char* variant : {".00", ".01", ".10", ".11"}) {
        SCOPED_TRACE(variant);
        auto read = CreateProfileObject(manager);
        // The backup path is empty, so Loaded can only come from the variant itself. It is
        // accepted although the difficulty changed and the hash did not, because the checksum does
        // not cover the difficulty.
        EXPECT_EQ(read->LoadFromFiles(Main() + variant, ""), EProfileLoad::Loaded);
        EXPECT_EQ(read->GetDifficulty(), 5);
        // Puts back the one value the script changed, so that everything else can be compared with
        // the original at once.
        read->SetDifficulty(profile->GetDifficulty());
        ExpectSameValues(*read, *profile);
    }
}

TEST_F(ProfileTest, DamagedFilesFallBackToTheBackupOrMarkTheProfileCorrupted) {
    const auto good = Sample();
    ASSERT_TRUE(Write(*good));
    const std::string document = Tools::ReadFileBytes(Main());
    // The cases separate two kinds of edit. Changing Progress_SE from 1 to 99 breaks the checksum,
    // while changing a volume or the difficulty does not and still gives Loaded. A document type,
    // and a file over 1048576 bytes, are turned down even though the profile inside is intact.
    struct Case {
        const char* name;
        std::string mainFile;
        bool withBackup;
        EProfileLoad expected;
    } cases[] = {
        {"progress edited, hash kept", WithText(document, "Progress_SE", "99"), true, EProfileLoad::LoadedFromBackup},
        {"progress edited, no backup", WithText(document, "Progress_SE", "99"), false, EProfileLoad::Corrupted},
        {"volume edited", WithText(document, "Sound_volume", "0.1"), false, EProfileLoad::Loaded},
        {"difficulty edited", WithText(document, "Difficulty", "7"), false, EProfileLoad::Loaded},
        {"not XML", "garbage", true, EProfileLoad::LoadedFromBackup},
        {"empty file", "", false, EProfileLoad::Corrupted},
        {"a document type", "<!DOCTYPE root [<!ENTITY x 'y'>]>\n" + document, true, EProfileLoad::LoadedFromBackup},
        {"over a mebibyte", document + std::string(1u << 20, ' '), true, EProfileLoad::LoadedFromBackup},
    };
    // Each case deletes the backup, so its bytes are kept here to be written again for the cases
    // that need it.
    const std::string backupBytes = Tools::ReadFileBytes(Backup());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tools::WriteFileBytes(Main(), c.mainFile);
        // Removed in every round, so a backup from the case before cannot rescue one that should
        // end as Corrupted.
        fs::remove(Backup());
        if (c.withBackup)
            Tools::WriteFileBytes(Backup(), backupBytes);
        const auto loaded = Load(c.expected);
        if (c.expected == EProfileLoad::LoadedFromBackup) {
            // The good progress is 1, so a leftover 99 from the rejected main file would show
            // here.
            EXPECT_EQ(loaded->GetProgress(0), good->GetProgress(0));
        }
    }

    Tools::WriteFileBytes(Main(), WithText(document, "Progress_SE", "99"));
    fs::remove(Backup());
    // A checksum failure without a backup still delivers the values that were read, edited
    // progress included; only the result says that they are not to be relied on.
    EXPECT_EQ(Load(EProfileLoad::Corrupted)->GetProgress(0), 99);
    EXPECT_EQ(Load(EProfileLoad::Corrupted)->GetName(), "Ann");
    Tools::WriteFileBytes(Main(), WithText(document, "Sound_volume", "0.1"));
    EXPECT_FLOAT_EQ(Load(EProfileLoad::Loaded)->GetSoundVolume(), 0.1f);
    fs::remove(Main());
    // With neither file there is nothing to judge: the result is Absent, not Corrupted, and the
    // profile keeps its defaults.
    EXPECT_EQ(Load(EProfileLoad::Absent)->GetName(), "");
    Tools::WriteFileBytes(Backup(), backupBytes);
    // A missing main file does not count as Absent while the backup can be read. Progress 2 for
    // content 1 shows that the backup's values were taken.
    EXPECT_EQ(Load(EProfileLoad::LoadedFromBackup)->GetProgress(1), 2);
}

TEST_F(ProfileTest, MissingCorruptedIsOnAndAnEmptyNameIsTheLocalizedText) {
    auto profile = CreateProfileObject(manager);
    profile->SetName("Cy");
    profile->SetSaveIndex(2);
    const std::string document = profile->BuildDocument();

    // Hashed as on: the stored hash must be that of a corrupted profile to match.
    auto corruptedTwin = CreateProfileObject(manager);
    // The return value is ignored because this document's hash belongs to a profile with the flag
    // off. The twin is needed only for the hash it computes once the flag is on.
    corruptedTwin->ReadValues(WithText(document, "Corrupted", "1"));
    const std::string withoutFlag =
        WithText(WithoutElement(document, "Corrupted"), "Hash", std::to_string(corruptedTwin->ComputeHash()));
    auto read = CreateProfileObject(manager);
    EXPECT_TRUE(read->ReadValues(withoutFlag));
    EXPECT_TRUE(read->IsCorrupted());
    // The counterpart: with the flag's line gone and the old hash kept, the flag reads as on and
    // the checksum no longer matches. This shows that the flag is part of the hash.
    EXPECT_FALSE(CreateProfileObject(manager)->ReadValues(WithoutElement(document, "Corrupted")));

    auto empty = CreateProfileObject(manager);
    // An empty name is replaced while reading, so a profile list has something to show. The
    // brackets come from the test's locale and prove that the text was looked up by its key.
    empty->ReadValues(WithText(document, "Player_name", ""));
    EXPECT_EQ(empty->GetName(), "[CORRUPTED_DATA]");
    // Without a root nothing changes.
    auto untouched = Sample();
    EXPECT_FALSE(untouched->ReadValues(std::string("no markup")));
    EXPECT_EQ(untouched->GetName(), "Ann");
}

TEST_F(ProfileTest, ObjectivesAreWrittenWithTheSeparatorAndReadTrimmed) {
    auto profile = CreateProfileObject(manager);
    // Splitting at '|' gives "a:x ", " " and "b:y\r\n". Trimming removes the spaces and the line
    // end, and the entry left empty is dropped, so two remain.
    profile->ReadValues(WithText(profile->BuildDocument(), "LastObjectives", "a:x | |b:y\r\n"));
    EXPECT_EQ(profile->GetLastObjectives(), (std::vector<std::string>{"a:x", "b:y"}));
    // Each entry is followed by the separator, the last one included, so a reader has to accept
    // the empty piece after the final '|'.
    EXPECT_NE(profile->BuildDocument().find("<LastObjectives>a:x|b:y|</LastObjectives>"), std::string::npos);

    // A checksum failure then the backup: both documents' objectives are kept.
    profile->SetName("Cy");
    const std::string base = profile->BuildDocument();
    fs::create_directories(folder);
    // The false hash makes the main file fail only after its objectives have been read. The
    // backup's list is edited too but its hash is kept, and it still loads, so objectives are
    // outside the checksum.
    Tools::WriteFileBytes(Main(), WithText(WithText(base, "LastObjectives", "m:1|"), "Hash", "1"));
    Tools::WriteFileBytes(Backup(), WithText(base, "LastObjectives", "k:2|"));
    auto loaded = Load(EProfileLoad::LoadedFromBackup);
    // The main file is read first, hence "m:1" before "k:2". Reading adds to the list instead of
    // clearing it, while single values such as the name are overwritten.
    EXPECT_EQ(loaded->GetLastObjectives(), (std::vector<std::string>{"m:1", "k:2"}));
    EXPECT_EQ(loaded->GetName(), "Cy");
}

TEST_F(ProfileTest, LiveTileObjectivesAreAddedAndRemovedByDescription) {
    // The types must be registered before the class can create an instance and its properties can
    // be found by name.
    ASSERT_TRUE(InitAllTypes());
    auto objective = [](const char* description, bool liveTile, const char* graphic) {
        // Made by its class, so its properties can reach it.
        auto made = DynamicCast<CDiaryObjective>(ClassInfoOf<CDiaryObjective>()->CreateInstance(KYVE_GUID{}, ""));
        EXPECT_TRUE(made->FindProperty("Description", "")->SetString(description));
        EXPECT_TRUE(made->FindProperty("Use in live tile", "")->SetBool(liveTile));
        EXPECT_TRUE(made->FindProperty("Associated live tile graphic", "")->SetString(graphic));
        return made;
    };
    const auto profile = CreateProfileObject(manager);
    // Null is accepted and changes nothing, both here and when removing. "Hidden" below is passed
    // over as well, because it is not marked for the live tile.
    profile->AddLastObjective(nullptr);
    profile->AddLastObjective(objective("Find the key", true, "key.png"));
    profile->AddLastObjective(objective("Hidden", false, "no.png"));
    profile->AddLastObjective(objective("Open the door", true, "door.png"));
    // An entry is the description, a colon and the graphic, in the order the objectives were
    // added.
    EXPECT_EQ(profile->GetLastObjectives(), (std::vector<std::string>{"Find the key:key.png", "Open the door:door.png"}));
    // None of these three removes anything: the first is not marked for the live tile, the second
    // matches no entry and the third is null.
    profile->RemoveLastObjective(objective("the door", false, ""));
    profile->RemoveLastObjective(objective("Nothing like it", true, ""));
    profile->RemoveLastObjective(nullptr);
    EXPECT_EQ(profile->GetLastObjectives().size(), 2u);
    // Only the whole key before the first ':' matches.
    profile->RemoveLastObjective(objective("the door", true, ""));
    EXPECT_EQ(profile->GetLastObjectives().size(), 2u);
    // The graphic given here is empty while the stored one is "door.png". Removal compares only
    // the part before the colon, so the entry still goes.
    profile->RemoveLastObjective(objective("Open the door", true, ""));
    EXPECT_EQ(profile->GetLastObjectives(), (std::vector<std::string>{"Find the key:key.png"}));
}

TEST_F(ProfileTest, CompletingAKeyLeavesLongerKeysItBeginsAndKeysThatWouldSplitTheListAreRefused) {
    ASSERT_TRUE(InitAllTypes());
    auto objective = [](const char* description, const char* graphic) {
        auto made = DynamicCast<CDiaryObjective>(ClassInfoOf<CDiaryObjective>()->CreateInstance(KYVE_GUID{}, ""));
        EXPECT_TRUE(made->FindProperty("Description", "")->SetString(description));
        EXPECT_TRUE(made->FindProperty("Use in live tile", "")->SetBool(true));
        EXPECT_TRUE(made->FindProperty("Associated live tile graphic", "")->SetString(graphic));
        return made;
    };
    const auto profile = CreateProfileObject(manager);
    // OBJ_10 is added before OBJ_1 on purpose: a removal that compared only the beginning of an
    // entry would meet OBJ_10 first and take the wrong one. "A|B" is refused because '|' separates
    // entries, and "A:B" because ':' ends the key.
    for (const char* key : {"OBJ_10", "OBJ_1", "A|B", "A:B"})
        profile->AddLastObjective(objective(key, "x"));
    EXPECT_EQ(profile->GetLastObjectives(), (std::vector<std::string>{"OBJ_10:x", "OBJ_1:x"}));
    profile->RemoveLastObjective(objective("OBJ_1", ""));
    EXPECT_EQ(profile->GetLastObjectives(), (std::vector<std::string>{"OBJ_10:x"}));
    // The text form still reads back as the one entry.
    EXPECT_NE(profile->BuildDocument().find("<LastObjectives>OBJ_10:x|</LastObjectives>"), std::string::npos);
}

// Needs no fixture, since the names depend only on the index and the content. The index is padded
// to two digits, so 7 gives "07". An unknown content such as 5 is named like content 0. The backup
// name is the save name plus "_bak", which leaves just "_bak" for index -1.
TEST(ProfileNames, SaveNamesFollowContentAndIndex) {
    const struct {
        std::int32_t index;
        std::int32_t content;
        const char* save;
        const char* backup;
    } cases[] = {
        {7, 0, "Save_07", "Save_07_bak"},     {7, 1, "SaveCE_07", "SaveCE_07_bak"},
        {7, 2, "SaveExtras_07", "SaveExtras_07_bak"}, {12, 0, "Save_12", "Save_12_bak"},
        {7, 5, "Save_07", "Save_07_bak"},     {-1, 0, "", "_bak"},
    };
    for (const auto& c : cases) {
        const CProfile profile("Ann", c.index);
        EXPECT_EQ(profile.GetSaveName(c.content), c.save) << c.index << " " << c.content;
        EXPECT_EQ(profile.GetSaveBackupName(c.content), c.backup) << c.index << " " << c.content;
    }
}

TEST_F(ProfileTest, CountersFlagsAndOptionsNotifyAndReportOnlyOnChange) {
    const auto profile = CreateProfileObject(manager);
    profile->SetName("Ann");
    EXPECT_EQ(profile->IncrementProgress(1), 1);
    EXPECT_EQ(profile->IncrementProgress(1), 2);
    // Content 2 has no counter, so the call changes nothing and returns 0 instead of failing.
    EXPECT_EQ(profile->IncrementProgress(2), 0);
    EXPECT_EQ(profile->GetProgress(2), 0);
    profile->SetGameStarted(0);
    // Already started, so the monitor hears nothing. The call for content 2 below is silent too,
    // which leaves one "started" and one "cleared" entry in the log.
    profile->SetGameStarted(0);
    profile->SetGameStarted(2);
    profile->ClearGameStarted(0);
    // 0 is the difficulty the profile already has, so nothing is sent. The step to 3 reaches both
    // the monitor and the reporter, and the repeated 3 neither. The voice-over and left-handed
    // calls follow the same pattern but go to the reporter only.
    profile->SetDifficulty(0);
    profile->SetDifficulty(3);
    profile->SetDifficulty(3);
    profile->SetVoiceoversEnabled(true);
    profile->SetVoiceoversEnabled(false);
    profile->SetLeftHandedMode(false);
    profile->SetLeftHandedMode(true);
    EXPECT_EQ(monitor->log, (std::vector<std::string>{"started Ann 0", "cleared Ann 0", "difficulty Ann 3"}));
    EXPECT_EQ(reporter->log, (std::vector<std::string>{"difficulty 3", "voiceovers 0", "lefthanded 1"}));
    profile->SetPlayedTime(2, 5);
    EXPECT_EQ(profile->GetPlayedTime(2), 0);
    // Unlocks only turn on.
    profile->EnableExtras();
    EXPECT_TRUE(profile->IsExtrasEnabled());
}

TEST_F(ProfileTest, SaveFilesAreCheckedPerContentAndDeletedAllSix) {
    enum State { Missing, Valid, Truncated, Flipped };
    // Puts one save file into the wanted state. The old file is removed first, so Missing leaves
    // nothing behind. The damage is then done to a properly written package: Truncated loses its
    // last 3 bytes, Flipped has one bit changed in its middle byte.
    auto put = [&](const std::string& name, State state) {
        fs::remove(folder + name + ".kyv");
        if (state == Missing)
            return;
        PutSave(name);
        std::string bytes = Tools::ReadFileBytes(folder + name + ".kyv");
        if (state == Truncated)
            bytes.resize(bytes.size() - 3);
        if (state == Flipped)
            bytes[bytes.size() / 2] ^= 0x10;
        Tools::WriteFileBytes(folder + name + ".kyv", bytes);
    };
    // A content counts as damaged when at least one of its two files exists and none of those
    // present is valid. A truncated save with a valid backup gives false, the same save without a
    // backup gives true, and no files at all gives false.
    const struct {
        State save;
        State backup;
        bool damaged;
    } cases[] = {
        {Missing, Missing, false}, {Valid, Missing, false},   {Missing, Valid, false},
        {Truncated, Valid, false}, {Flipped, Valid, false},   {Truncated, Missing, true},
        {Missing, Flipped, true},  {Flipped, Truncated, true}, {Valid, Flipped, false},
    };
    auto profile = CreateProfileObject(manager);
    profile->SetSaveIndex(7);
    for (std::int32_t content = 0; content <= 2; ++content) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(content) + " " + std::to_string(c.save) + std::to_string(c.backup));
            put(profile->GetSaveName(content), c.save);
            put(profile->GetSaveBackupName(content), c.backup);
            EXPECT_EQ(profile->CheckSaveFiles(), c.damaged);
        }
        // The check covers all contents at once. A damaged pair left here would make the next
        // content's cases report damage that is not theirs.
        put(profile->GetSaveName(content), Missing);
        put(profile->GetSaveBackupName(content), Missing);
    }

    for (std::int32_t content = 0; content <= 2; ++content)
        put(profile->GetSaveName(content), Valid);
    // Only this one backup exists and the other two are missing, so the deletion also has to get
    // past files that are not there.
    put("SaveExtras_07_bak", Valid);
    profile->DeleteSaveFiles(folder);
    for (const char* name : {"Save_07", "SaveCE_07", "SaveExtras_07", "Save_07_bak", "SaveCE_07_bak", "SaveExtras_07_bak"})
        EXPECT_FALSE(fs::exists(folder + name + ".kyv")) << name;
}

// A content whose save and backup are both damaged costs that game only: the profile loads
// sound and can be chosen, that content's counters start afresh, the other contents keep
// theirs, and the damaged files stay byte for byte.
TEST_F(ProfileTest, DamagedSavesStartThatGameAfreshAndLeaveTheProfileChoosable) {
    const auto saved = Sample();
    saved->SetSaveIndex(7);
    // Sample() has started content 1 already. With content 0 started too, both have something to
    // lose when their saves are damaged.
    saved->SetGameStarted(0);
    ASSERT_TRUE(Write(*saved));
    for (std::int32_t damaged = 0; damaged <= 2; ++damaged) {
        SCOPED_TRACE(damaged);
        // Writes all six packages anew, which repairs the pair damaged in the round before. The
        // profile file itself is written only once, ahead of the rounds, so a load that stored its
        // cleared counters would fail the next round.
        for (std::int32_t content = 0; content <= 2; ++content) {
            PutSave(saved->GetSaveName(content));
            PutSave(saved->GetSaveBackupName(content));
        }
        const std::string save = folder + saved->GetSaveName(damaged) + ".kyv";
        const std::string backup = folder + saved->GetSaveBackupName(damaged) + ".kyv";
        std::string bytes = Tools::ReadFileBytes(save);
        bytes.resize(bytes.size() - 3);
        Tools::WriteFileBytes(save, bytes);
        bytes = Tools::ReadFileBytes(backup);
        bytes[bytes.size() / 2] ^= 0x10;
        Tools::WriteFileBytes(backup, bytes);
        // Taken after the damage is done, so the comparison below shows whether loading repaired,
        // replaced or removed the damaged files.
        const std::string saveBytes = Tools::ReadFileBytes(save);
        const std::string backupBytes = Tools::ReadFileBytes(backup);

        const auto loaded = Load(EProfileLoad::Loaded);
        EXPECT_FALSE(loaded->IsCorrupted());
        for (std::int32_t content = 0; content <= 1; ++content) {
            SCOPED_TRACE(content);
            // When content 2 is the damaged one this is false for both contents, so contents 0 and
            // 1 are expected to keep every counter.
            const bool afresh = content == damaged;
            EXPECT_EQ(loaded->IsGameStarted(content), afresh ? false : saved->IsGameStarted(content));
            EXPECT_EQ(loaded->GetProgress(content), afresh ? 0 : saved->GetProgress(content));
            EXPECT_EQ(loaded->GetPlayedTime(content), afresh ? 0 : saved->GetPlayedTime(content));
        }
        EXPECT_TRUE(loaded->IsCEContentEnabled() && loaded->IsExtrasEnabled()) << "unlocks are the player's";
        EXPECT_EQ(Tools::ReadFileBytes(save), saveBytes);
        EXPECT_EQ(Tools::ReadFileBytes(backup), backupBytes);
        manager->SetActiveProfile(loaded);
        EXPECT_EQ(manager->GetActiveProfile(), loaded);
    }
}

TEST_F(ProfileTest, BackupsOffDeleteTheBackup) {
    const auto profile = Sample();
    ASSERT_TRUE(Write(*profile));
    ASSERT_TRUE(fs::exists(Backup()));
    // The backup from the first write is still there. Writing with backups off has to remove it,
    // otherwise an outdated copy could be loaded later in place of a lost main file.
    manager->backups = false;
    ASSERT_TRUE(Write(*profile));
    EXPECT_FALSE(fs::exists(Backup()));
    EXPECT_EQ(Load(EProfileLoad::Loaded)->GetName(), "Ann");
}

// Every step of a write may fail, and a crash may stop everything after it: the folder then
// always loads, with the old values or (once the main file was committed) the new ones.
TEST_F(ProfileTest, AnInterruptedWriteNeverLosesTheProfile) {
    const auto before = Sample("Before");
    const auto after = Sample("After");
    after->IncrementProgress(0);

    // How many guarded steps one full write takes.
    int total = 0;
    // Written once before counting, so that the count is for replacing existing files, which is
    // what every round below does.
    ASSERT_TRUE(Write(*before));
    // Returning false lets a step go ahead; returning true makes it fail. This hook only counts.
    SetFileWriteFaultHook([&](const SFileWriteStep&) {
        ++total;
        return false;
    });
    ASSERT_TRUE(Write(*before));
    SetFileWriteFaultHook(nullptr);
    // Guards the loops below: if the hook were no longer called, total would be 0 and hardly any
    // interruption would be tried.
    ASSERT_GT(total, 4);

    for (const bool powerCut : {false, true}) {
        for (int stop = 0; stop <= total; ++stop) {
            SCOPED_TRACE(std::string(powerCut ? "power cut" : "failure") + " at step " + std::to_string(stop));
            // Brings both files back to the old values, so each round starts from the same state
            // whatever the last one left behind.
            ASSERT_TRUE(Write(*before));
            const std::string oldMain = Tools::ReadFileBytes(Main());
            int step = 0;
            // A failure hits one step and lets later ones run, while a power cut stops that step
            // and everything after it. With stop at 2, the first fails step 2 alone and the second
            // fails 2, 3 and so on. Steps count from 0, so stop == total interrupts nothing and is
            // the one round where the write must succeed.
            SetFileWriteFaultHook([&](const SFileWriteStep&) { return powerCut ? step++ >= stop : step++ == stop; });
            const bool written = Write(*after);
            SetFileWriteFaultHook(nullptr);
            EXPECT_EQ(written, stop >= total);
            // Read from the file and not from the write's result, because a write can report
            // failure after the main file has already been replaced.
            const bool committed = Tools::ReadFileBytes(Main()) != oldMain;
            // Loaded, not LoadedFromBackup: at every point of interruption the main file itself
            // must be whole, either old or new.
            const auto loaded = Load(EProfileLoad::Loaded);
            EXPECT_EQ(loaded->GetName(), committed ? "After" : "Before");
            EXPECT_FALSE(loaded->IsCorrupted());
            // Without the main file the backup alone still holds a whole profile.
            fs::rename(Main(), Main() + ".away");
            // Which name the backup holds depends on the step reached, so only the presence of a
            // name is checked.
            EXPECT_NE(Load(EProfileLoad::LoadedFromBackup)->GetName(), "");
            // Moved back for the next round, and so that no ".away" file is left for the extension
            // check after the loops.
            fs::rename(Main() + ".away", Main());
        }
    }
    // No temporary file is left for the folder to collect.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_TRUE(entry.path().extension() == ".prf") << entry.path();
}

TEST_F(ProfileTest, MutatedFilesNeverCrashTheReader) {
    const auto profile = Sample("Mut<&>ant");
    ASSERT_TRUE(Write(*profile));
    const std::string document = Tools::ReadFileBytes(Main());
    const std::string backup = Tools::ReadFileBytes(Backup());
    // In memory: the files' bytes go through the same reader, without a disk round trip each.
    auto check = [&](const std::string& mutated) {
        // Each mutation is read without a backup and with a good one. The ASSERTs leave only this
        // lambda, so later mutations are still tried after a failure.
        for (const bool withBackup : {false, true}) {
            CMemoryStreamReader mainStream(mutated.data(), static_cast<std::uint32_t>(mutated.size()));
            CMemoryStreamReader backupStream(backup.data(), static_cast<std::uint32_t>(backup.size()));
            auto loaded = CreateProfileObject(manager);
            const EProfileLoad result = loaded->LoadFromStreams(&mainStream, withBackup ? &backupStream : nullptr);
            // Even an empty stream counts as a file that exists, so Absent is never right here.
            // With a good backup Corrupted is ruled out as well, and what remains is Loaded or
            // LoadedFromBackup.
            ASSERT_NE(result, EProfileLoad::Absent);
            if (withBackup) {
                ASSERT_NE(result, EProfileLoad::Corrupted);
            }
            if (result != EProfileLoad::Corrupted) {
                ASSERT_FALSE(loaded->IsCorrupted());
            }
        }
    };
    // Cuts the document at every length from 0 up to one byte short of the whole, so the reader
    // meets an end inside every tag, value and line break.
    for (std::size_t length = 0; length < document.size(); ++length)
        check(document.substr(0, length));
    // The fixed seed gives the same mutations on every run, so a failure can be repeated.
    std::mt19937 random(85);
    for (int flip = 0; flip < 10000; ++flip) {
        std::string mutated = document;
        // Flips one bit of one byte. Some flips land in values outside the checksum and still
        // load, which is why the checks ask for a consistent result and not for a rejection.
        mutated[random() % mutated.size()] ^= static_cast<char>(1u << (random() % 8));
        check(mutated);
    }
}

} // namespace
} // namespace Velto
