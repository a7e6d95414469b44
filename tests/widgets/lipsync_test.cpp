// The lip-sync widget over a game folder: shapes at moments of the line, the voice's
// position over the frame clock, lines that end early or never start, hiding, the
// binary forms preferred and their fallbacks, and the build-time conversion.
#include "movie_sound_fixture.h"

#include "io/memory_stream_reader.h"
#include "widgets/lipsync.h"

namespace Velto::Test {
namespace {

// Four codes with four different images, so the name of the image shown tells which code was
// chosen.
constexpr const char* kCharacter = "#bitmaps\nAI 1 ai.png 0\nM 1 m.png 0\nE 1 e.png 0\nx 1 x.png 0\n";
// The phonemes touch without gaps, and the closing mouth at 420 comes from the end of the last
// one. Tests below rely on this total length of 420 ms.
constexpr const char* kLine =
    R"(<lipsync><phn msStart="0" msSEnd="120">AI</phn><phn msStart="120" msSEnd="300">M</phn>)"
    R"(<phn msStart="300" msSEnd="420">E</phn></lipsync>)";

std::string Describe(const LipTimeline& timeline) {
    std::string text;
    for (const auto& [time, code] : timeline)
        text += (text.empty() ? "" : ",") + std::to_string(time) + " " + MouthCodeName(code);
    return text;
}

// Gives each test a game folder with one character and one line. Tests that put in more files call
// Remap again before loading them, as SetUp does here.
class LipsyncTest : public MovieSoundFixture {
protected:
    void SetUp() override {
        MovieSoundFixture::SetUp();
        folder.Put("Game/Characters/hero.lipchar", kCharacter);
        folder.Put("Game/Lines/line1.liptext", kLine);
        Remap();
    }

    // Size and fields are set before OnLoaded, since loading already creates the mouth image with
    // the closed shape and the widget's width. The null check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    std::shared_ptr<CLipsync> MakeMouth(bool autoHide = false, CHierarchy* in = nullptr) {
        auto mouth = Make<CLipsync>("Mouth", nullptr, in);
        EXPECT_TRUE(mouth);
        mouth->SetWidth(64.0f);
        mouth->SetHeight(32.0f);
        SetField(*mouth, "Character File", std::string("hero.lipchar"));
        SetField(*mouth, "Auto Hide If Inactive", autoHide);
        mouth->OnLoaded();
        return mouth;
    }
    // Looks the image up at each call, so no test keeps a raw pointer to it across an Update or a
    // Start.
    static LoggingImage* Mouth(const CLipsync& lipsync) { return Logged(lipsync.GetMouthImage()); }
};

// The shape shown is the first entry whose time is not before the elapsed time. At 50 ms that is
// M, which starts at 120, and at exactly 300 it is still E. The line is over once elapsed reaches
// 420.
TEST_F(LipsyncTest, TheShapeThatStartsNextShowsUntilTheLineEndsOnTheClosedMouth) {
    const auto mouth = MakeMouth();
    ASSERT_TRUE(Mouth(*mouth));
    EXPECT_EQ(Mouth(*mouth)->imageName, "x.png") << "loaded: the closed mouth";
    EXPECT_EQ(Mouth(*mouth)->width, 64.0f);
    EXPECT_EQ(Mouth(*mouth)->blendMode, 1);
    // With no voice given, the elapsed time is the sum of the frame times passed to Update.
    mouth->Start("line1", {});
    EXPECT_EQ(Describe(mouth->GetTimeline()), "0 AI,120 M,300 E,420 x");
    struct Step {
        float seconds;
        std::int32_t elapsed;
        const char* shown;
        bool playing;
    };
    // The seconds are frame lengths that add up: 0.05 + 0.08 is 130 ms, and 0.17 more makes 300.
    // The last step adds half a second after the end, and elapsed must stay at 420.
    const Step steps[] = {
        {0.0f, 0, "ai.png", true},    {0.05f, 50, "m.png", true},    {0.08f, 130, "e.png", true},
        {0.17f, 300, "e.png", true},  {0.119f, 419, "x.png", true},  {0.001f, 420, "x.png", false},
        {0.5f, 420, "x.png", false},
    };
    for (const Step& step : steps) {
        mouth->Update(step.seconds);
        // One millisecond of tolerance absorbs the rounding of float fractions.
        EXPECT_NEAR(mouth->GetElapsed(), step.elapsed, 1) << step.elapsed;
        EXPECT_EQ(Mouth(*mouth)->imageName, step.shown) << step.elapsed;
        EXPECT_EQ(mouth->IsPlaying(), step.playing) << step.elapsed;
    }
    // A new line starts again from 0.
    mouth->Start("line1", {});
    // A frame of zero length picks the shape for elapsed 0, so any time left from the first run
    // would show a different image.
    mouth->Update(0.0f);
    EXPECT_EQ(Mouth(*mouth)->imageName, "ai.png");
}

TEST_F(LipsyncTest, OneVoiceGivesTheTimeAndAVoiceStoppedEarlyEndsTheLine) {
    const auto mouth = MakeMouth();
    std::shared_ptr<CSoundInstance> voice = sounds->PlaySound("Voice.snd");
    ASSERT_TRUE(voice);
    RecordingSoundLow* low = VoiceOf(voice);
    ASSERT_TRUE(low);
    low->playing = true;
    mouth->Start("line1", voice);
    // The position is in seconds and elapsed in milliseconds: 0.2 becomes 200, and the next entry
    // from there is E at 300.
    low->position = 0.2f;
    mouth->Update(0.01f);
    EXPECT_EQ(mouth->GetElapsed(), 200) << "the voice's position, not the 10 ms frame";
    EXPECT_EQ(Mouth(*mouth)->imageName, "e.png");
    // The voice jumps back while the frame is 500 ms long. Adding that frame would have ended the
    // 420 ms line, so 50 can only come from the voice.
    low->position = 0.05f;
    mouth->Update(0.5f);
    EXPECT_EQ(mouth->GetElapsed(), 50);
    EXPECT_EQ(Mouth(*mouth)->imageName, "m.png");

    sounds->StopSound("Voice.snd", false);
    // Drops the test's own reference too, so that it does not keep the stopped voice alive.
    // Elapsed was 50, far from the end, so the line stops because of the voice.
    voice.reset();
    mouth->Update(0.01f);
    EXPECT_FALSE(mouth->IsPlaying()) << "the voice is gone";
    EXPECT_EQ(Mouth(*mouth)->imageName, "x.png");
}

TEST_F(LipsyncTest, ALineWithoutLipDataEndsAtOnceAndAutoHideHidesTheMouth) {
    const auto mouth = MakeMouth(true);
    EXPECT_FALSE(Mouth(*mouth)->visible) << "hidden before a line";
    mouth->Start("line1", {});
    EXPECT_TRUE(Mouth(*mouth)->visible) << "shown while speaking";
    // One frame longer than the whole line, so a single Update takes it past 420 ms.
    mouth->Update(0.5f);
    EXPECT_FALSE(mouth->IsPlaying());
    EXPECT_FALSE(Mouth(*mouth)->visible) << "hidden after the line";

    // No Update comes between this Start and the checks, so ending the line, hiding the mouth and
    // closing it must all happen inside Start.
    mouth->Start("no such line", {});
    EXPECT_FALSE(mouth->IsPlaying()) << "nothing to speak: ended in Start";
    EXPECT_FALSE(Mouth(*mouth)->visible);
    EXPECT_EQ(Mouth(*mouth)->imageName, "x.png");

    // An edit-mode hierarchy keeps the mouth in view.
    const auto editor = MakeEditorHierarchy();
    // Auto-hide is on as for the first mouth; only the hierarchy differs.
    const auto edited = MakeMouth(true, editor.get());
    EXPECT_TRUE(Mouth(*edited)->visible);
    // Without the flag it always shows.
    const auto plain = MakeMouth(false);
    EXPECT_TRUE(Mouth(*plain)->visible);
    plain->SetVisible(false);
    EXPECT_FALSE(Mouth(*plain)->visible) << "a hidden widget hides its mouth";
}

TEST_F(LipsyncTest, BinaryFormsComeFirstAndDamagedOnesFallBackToText) {
    const auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    // A valid file of 24 bytes whose content differs from kLine on purpose, so the description
    // reveals which of the two forms was loaded.
    const std::string binary = "LS01" + u32(2) + u32(0) + std::string("o\0\0\0", 4) + u32(50) + std::string("x\0\0\0", 4);
    struct Case {
        const char* key;
        std::string lipbtex;
        const char* expected;
    };
    // The over-count claims 3 entries over the bytes of 2. The short file keeps the 8-byte header
    // and 5 of the first entry's 8 bytes.
    const Case cases[] = {
        {"good", binary, "0 o,50 x"},
        {"badmagic", "LS99" + binary.substr(4), "0 AI,120 M,300 E,420 x"},
        {"overcount", "LS01" + u32(3) + binary.substr(8), "0 AI,120 M,300 E,420 x"},
        {"short", binary.substr(0, 13), "0 AI,120 M,300 E,420 x"},
    };
    for (const Case& each : cases) {
        folder.Put(std::string("Game/Lines/") + each.key + ".lipbtex", each.lipbtex);
        folder.Put(std::string("Game/Lines/") + each.key + ".liptext", kLine);
    }
    Remap();
    for (const Case& each : cases) {
        LipTimeline timeline;
        // Expected to succeed for the damaged files as well, because the text beside them takes
        // over.
        EXPECT_TRUE(CLipsync::LoadLipData(each.key, timeline)) << each.key;
        EXPECT_EQ(Describe(timeline), each.expected) << each.key;
    }
    // Neither form exists for this key, and the old entry must still be cleared.
    LipTimeline none{{1, 1}};
    EXPECT_FALSE(CLipsync::LoadLipData("missing", none));
    EXPECT_TRUE(none.empty());
    // Both loaders must refuse a name that climbs out with ".." or starts at the root.
    for (const char* unsafe : {"../Game/Lines/line1", "/etc/line1"}) {
        EXPECT_FALSE(CLipsync::LoadLipData(unsafe, none)) << unsafe;
        MouthBitmaps bitmaps;
        EXPECT_FALSE(CLipsync::LoadCharacterFile(std::string(unsafe) + ".lipchar", bitmaps)) << unsafe;
    }

    // A character's binary form wins over its text; a damaged one is refused whole.
    folder.Put("Game/Characters/bin.lipchar", kCharacter);
    // Maps M alone, while the text beside it has four codes, so a size of 1 proves that the binary
    // was used.
    folder.Put("Game/Characters/bin.lipbcha", "LC01" + u32(1) + u32(1) + u32(5) + "b.png" + std::string("M\0\0\0", 4));
    folder.Put("Game/Characters/torn.lipchar", kCharacter);
    // Index 1 with a single string is out of range, which sends the loader to the text.
    folder.Put("Game/Characters/torn.lipbcha", "LC01" + u32(1) + u32(1) + u32(5) + "b.png" + std::string("M\0\1\0", 4));
    Remap();
    MouthBitmaps bitmaps;
    ASSERT_TRUE(CLipsync::LoadCharacterFile("bin.lipchar", bitmaps));
    EXPECT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps[MouthCodeOf("M")], "b.png");
    ASSERT_TRUE(CLipsync::LoadCharacterFile("torn.lipchar", bitmaps));
    EXPECT_EQ(bitmaps.size(), 4u) << "the text form";
    std::vector<std::string> list{"kept.png"};
    EXPECT_TRUE(CLipsync::CollectCharacterBitmaps("hero.lipchar", list));
    // New names go behind those already in the list, ordered by numeric code: E, M and x are
    // single bytes, and AI is 0x4941, so it comes last.
    EXPECT_EQ(list, (std::vector<std::string>{"kept.png", "e.png", "m.png", "x.png", "ai.png"}));
}

TEST_F(LipsyncTest, PrepareResourcesWritesBinariesThatLoadBackEqual) {
    const auto mouth = MakeMouth();
    EXPECT_FALSE(mouth->PrepareResources(""));
    ASSERT_TRUE(mouth->PrepareResources("line1"));
    EXPECT_TRUE(folder.Has("Game/Lines/line1.lipbtex"));
    EXPECT_TRUE(folder.Has("Game/Characters/hero.lipbcha"));
    EXPECT_EQ(folder.Read("Game/Lines/line1.lipbtex").substr(0, 4), "LS01");
    EXPECT_EQ(folder.Read("Game/Characters/hero.lipbcha").substr(0, 4), "LC01");

    MouthBitmaps text;
    // The binary is compared with a fresh parse of the text and read by ReadCharacterBinary
    // directly. LoadCharacterFile could fall back to the text and so hide a bad binary.
    ASSERT_TRUE(ReadCharacterText(kCharacter, text));
    const std::string binaryCharacter = folder.Read("Game/Characters/hero.lipbcha");
    const std::vector<std::uint8_t> characterBytes(binaryCharacter.begin(), binaryCharacter.end());
    CMemoryStreamReader characterStream(characterBytes);
    MouthBitmaps binary;
    ASSERT_TRUE(ReadCharacterBinary(characterStream, binary));
    EXPECT_EQ(binary, text);

    const std::string binaryLine = folder.Read("Game/Lines/line1.lipbtex");
    const std::vector<std::uint8_t> lineBytes(binaryLine.begin(), binaryLine.end());
    CMemoryStreamReader lineStream(lineBytes);
    LipTimeline timeline;
    ASSERT_TRUE(ReadLipTimelineBinary(lineStream, timeline));
    EXPECT_EQ(Describe(timeline), "0 AI,120 M,300 E,420 x");

    // An existing ".lipbcha" is left alone.
    folder.Put("Game/Characters/hero.lipbcha", "keep");
    Remap();
    mouth->PrepareResources("line1");
    EXPECT_EQ(folder.Read("Game/Characters/hero.lipbcha"), "keep");
}

} // namespace
} // namespace Velto::Test
