// The riddle without the demo: the reveal count's rounding, the centred run of letters, answers
// in several scripts split as python3 splits them, the letters' click cycling, the win, the skip
// and the reset, the re-drawn board on a second activation, and the boards that could never come
// out unsolved or were blocked by letters an earlier board left behind.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/utf8.h"
#include "core/value_text.h"
#include "io/locale_system.h"
#include "minigames/pack_b/riddle_minigame.h"
#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"
#include "widgets/label.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Strings = std::vector<std::string>;

int RiddleFinishes(const Strings& log) { return static_cast<int>(std::count(log.begin(), log.end(), "OnFinished")); }

// A locale held in a map. An unknown key comes back as its own text together with false, which
// lets a test use a plain word such as "GATE" as an answer without an entry.
class RiddleDictionary final : public ILocaleSystem {
public:
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    bool GetText(const char* key, std::string& outText) override {
        // The empty key returns before outText is touched. The overload below starts from an empty
        // string, so it yields "" for that key.
        if (*key == '\0')
            return false;
        const auto found = texts.find(key);
        outText = found == texts.end() ? std::string(key) : found->second;
        return found != texts.end();
    }
    std::string GetText(const char* key) override {
        std::string text;
        GetText(key, text);
        return text;
    }
    std::string ExpandText(const std::string& text) override { return text; }
    bool TextExists(const std::string& key) override { return texts.count(key) != 0; }
    LocaleCharacterSet GetCharacterSet() override { return LocaleCharacterSet(); }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }
    std::map<std::string, std::string> texts;
};

// An ASSERT in here ends this helper, not the test that called it, so the message names the field
// and the text to make later failures traceable.
void SetRiddleField(const std::shared_ptr<CHierarchyObject>& object, const std::string& field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field << " = " << text;
}

// Tests call Build, adjust fields or letters, then call Start. Build may be called again within a
// test; it replaces the game, label, row, riddle and letters, while the dictionary and the random
// state carry over.
class RiddleTest : public MinigameKit {
protected:
    void SetUp() override {
        ASSERT_TRUE(CRiddleMinigame::StaticClassInfo());
        ASSERT_TRUE(CRiddleLetter::StaticClassInfo());
        ASSERT_TRUE(CWordRiddle::StaticClassInfo());
        MinigameKit::SetUp();
        dictionary->texts = {{"Answer", "LAMP"}, {"Describe", "It lights the way"}};
        // Set after the base SetUp and before any board is built, because the riddle's answer is a
        // key that the game looks up in this locale.
        core.locale = dictionary;
        EngineSeedRand(238);
    }
    // The minigame with a description label and a row of letters named A, B, C ...
    void Build(int letters, const std::string& answerKey = "Answer", int percent = 0) {
        game = Make<CRiddleMinigame>("Riddle");
        LogEvent(game, "OnFinished");
        label = Make<CLabel>("Description", game);
        row = Make<CWidget>("Row", game);
        // The parameter hides the member of the same name, hence this->. Without the clear, a
        // second Build would leave the previous board's letters at the front and Used() would mix
        // two boards.
        this->letters.clear();
        for (int i = 0; i < letters; ++i)
            this->letters.push_back(Make<CRiddleLetter>(std::string(1, static_cast<char>('A' + i)), row));
        // The riddle sits in a folder named "Riddles" below the game, one of the two places it is
        // found in; the last test covers the other.
        const auto folder = Make<CHierarchyObject>("Riddles", game);
        riddle = Make<CWordRiddle>("First", folder);
        // The answer and description are dictionary keys, not the texts themselves: "Answer"
        // stands for "LAMP".
        SetRiddleField(riddle, "Riddle Answer", answerKey);
        SetRiddleField(riddle, "Riddle Description", "Describe");
        SetRiddleField(riddle, "Riddle Answer Font", "Letters");
        SetRiddleField(riddle, "Percent", std::to_string(percent));
        // The game is linked to the row and the label by GUID text, so both have to exist before
        // these fields are set.
        SetRiddleField(game, "Letters Root", FormatGuid(row->GetGuid()));
        SetRiddleField(game, "Description Label", FormatGuid(label->GetGuid()));
        SetRiddleField(game, "Letter Click Sound", "click.wav");
    }
    void Start() {
        game->Start();
        ASSERT_TRUE(game->IsActive());
        // Events and sounds of the activation are dropped, so what a test reads later was caused
        // by its own clicks and calls.
        TakeLog();
        sounds.played.clear();
    }
    // The game hides letters outside the answer's run, so visibility picks out the run. The order
    // is that of creation, which is the order of the answer's characters.
    std::vector<std::shared_ptr<CRiddleLetter>> Used() const {
        std::vector<std::shared_ptr<CRiddleLetter>> used;
        for (const auto& letter : letters)
            if (letter->IsVisible())
                used.push_back(letter);
        return used;
    }
    // Needs at least four variants, as the index into the list is unchecked. ShowVariant comes
    // last, because the shown text has to follow both the new variants and the new index.
    static void SetVariants(CRiddleLetter& letter, const Strings& variants, int index) {
        for (int v = 0; v < 4; ++v)
            letter.SetVariant(v, variants[static_cast<std::size_t>(v)]);
        letter.SetIndex(index);
        letter.ShowVariant();
    }
    // Clicks each used letter until it shows its own character.
    void SolveByClicks() {
        // Four variants mean that a few clicks bring up the right character. The guard of four
        // ends the loop for a letter that cannot get there, such as a locked one, instead of
        // hanging the test.
        for (const auto& letter : Used())
            for (int guard = 0; guard < 4 && !letter->ShowsCorrect(); ++guard)
                letter->MouseClick(0, {4.0f, 4.0f});
    }

    std::shared_ptr<RiddleDictionary> dictionary = std::make_shared<RiddleDictionary>();
    RecordingSoundHook sounds;
    std::shared_ptr<CRiddleMinigame> game;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CWidget> row;
    std::shared_ptr<CWordRiddle> riddle;
    std::vector<std::shared_ptr<CRiddleLetter>> letters;
};

// A share that comes out whole loses one: 50% of 4 is 2 and gives 1, 60% of 5 is 3 and gives 2. A
// broken share is cut: 99% of 10 is 9.9 and gives 9. Percentages outside 0 to 100 act as the
// nearer end, and at least one letter is left, so 100% of 1 gives 0.
TEST_F(RiddleTest, TheRevealCountFallsJustShortOfExactSharesAndLeavesOneLetterToThePlayer) {
    const struct {
        int percent, length, expected;
    } rows[] = {{50, 4, 1}, {20, 5, 0}, {75, 4, 2}, {100, 5, 4}, {-10, 5, 0}, {300, 5, 4},
                {100, 1, 0}, {0, 6, 0},  {60, 5, 2}, {99, 10, 9}};
    for (const auto& row : rows)
        EXPECT_EQ(CRiddleMinigame::RevealCount(row.percent, row.length), row.expected)
            << row.percent << "% of " << row.length;
}

TEST_F(RiddleTest, StartFromFirstWithOneRevealLocksExactlyTheFirstLetterInTheLockColour) {
    // 50% of four letters reveals one. Twelve seeds show that the locked letter is the first by
    // rule and not by a lucky draw.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        EngineSeedRand(seed);
        Build(4, "Answer", 50);
        SetRiddleField(game, "Lock Color", "1 0.8 0 1");
        Start();
        const auto used = Used();
        ASSERT_EQ(used.size(), 4u);
        for (std::size_t i = 0; i < used.size(); ++i) {
            EXPECT_EQ(used[i]->IsLocked(), i == 0) << seed << " " << i;
            const color tint = used[i]->GetColor();
            // The lock colour has no blue while an untouched letter is white, so the blue channel
            // separates the two.
            EXPECT_FLOAT_EQ(tint.b, i == 0 ? 0.0f : 1.0f) << seed << " " << i;
        }
        EXPECT_EQ(used[0]->GetText(), "L");
        EXPECT_EQ(used[0]->GetIndex(), 0);
    }
    // With nothing to reveal, the option reveals nothing.
    Build(4, "Answer", 20);
    Start();
    for (const auto& letter : Used())
        EXPECT_FALSE(letter->IsLocked());
}

TEST_F(RiddleTest, TheAnswerStandsCentredInTheRowAndTheRestIsHidden) {
    // The run starts at (letters - 4) / 2, rounded down: 7 and 6 letters give 1, which is B; 5 and
    // 4 give 0, which is A. An odd spare letter therefore ends up on the right.
    const struct {
        int letters;
        Strings used;
    } rows[] = {{7, {"B", "C", "D", "E"}}, {6, {"B", "C", "D", "E"}}, {4, {"A", "B", "C", "D"}}, {5, {"A", "B", "C", "D"}}};
    for (const auto& row : rows) {
        Build(row.letters);
        Start();
        Strings names;
        for (const auto& letter : Used())
            names.push_back(letter->GetName());
        EXPECT_EQ(names, row.used) << row.letters;
        const auto used = Used();
        for (std::size_t i = 0; i < used.size(); ++i) {
            // Variant 0 holds the answer's own character; the skip, the lock and the win check
            // depend on that place.
            EXPECT_EQ(used[i]->GetVariant(0), std::string(1, "LAMP"[i]));
            EXPECT_EQ(used[i]->GetFontName(), "Letters");
        }
        EXPECT_EQ(game->GetLetters().size(), static_cast<std::size_t>(row.letters));
        // The label is given the key "Describe", not the text the dictionary holds for it.
        EXPECT_EQ(label->GetText(), "Describe");
    }
    // Too few letters: nothing is shown, the label is left alone, and no letter is bound.
    Build(3);
    // A marker text, so that a label the game had written to would show.
    label->SetPlainText("before");
    Start();
    EXPECT_EQ(label->GetText(), "before");
    EXPECT_EQ(game->GetLetters().size(), 3u);
    // The game still lists the three letters, but a click on one does not reach it: an active game
    // would have played the click sound.
    letters[0]->MouseClick(0, {1.0f, 1.0f});
    EXPECT_TRUE(sounds.played.empty());
}

// The characters python3 reads in the answer's bytes, one hexadecimal line each.
Strings PythonCharacters(const std::string& text) {
    // The bytes travel as hexadecimal digits, so the command line holds no quotes or raw bytes of
    // the answer for the shell to misread.
    std::string hex;
    // Read as unsigned: a negative char would be widened and printed with leading ff digits. Two
    // digits and the terminator fill the three bytes exactly.
    for (unsigned char c : text) {
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02x", c);
        hex += byte;
    }
    // The first printed line is the number of characters, then one line of hexadecimal follows for
    // each. The CJK answer gives "2", "e781af" and "e5a194".
    const std::string command = "python3 -c \"import sys; s = bytes.fromhex('" + hex +
                                "').decode('utf-8'); print(len(s)); [print(c.encode('utf-8').hex()) for c in s]\"";
    Strings lines;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result also stands for a pipe that could not be opened; the caller asserts that it
    // is not empty before reading the length.
    if (pipe == nullptr)
        return lines;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        // fgets keeps the line end, which would otherwise count as digits when FromHex walks the
        // line in pairs.
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        lines.push_back(line);
    }
    pclose(pipe);
    return lines;
}

// Takes two digits at a time, so "d09b" becomes two bytes. A single digit left at the end is
// dropped.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

TEST_F(RiddleTest, AnswersInOtherScriptsSplitIntoCodePointsAsPythonSplitsThem) {
    // In the last answer the literal is split before "b", because b is a hexadecimal digit and
    // would be read as part of the escape before it.
    const std::string answers[] = {"\xD0\x9B\xD0\x90\xD0\x9C\xD0\x9F\xD0\x90",  // Cyrillic, two bytes each
                                   "\xE7\x81\xAF\xE5\xA1\x94",                  // CJK, three bytes each
                                   "a\xF0\x9F\x94\xA6" "b"};                    // an emoji of four bytes
    for (const std::string& answer : answers) {
        const Strings python = PythonCharacters(answer);
        ASSERT_FALSE(python.empty()) << "python3 answered nothing";
        const auto length = static_cast<std::size_t>(std::stoi(python[0]));
        dictionary->texts["Answer"] = answer;
        // Two letters more than the answer needs, so the run has to be measured in characters.
        // Counted in bytes, the five Cyrillic letters would be ten and not fit into seven.
        Build(static_cast<int>(length) + 2);
        Start();
        const auto used = Used();
        ASSERT_EQ(used.size(), length);
        for (std::size_t i = 0; i < length; ++i) {
            const std::string expected = FromHex(python[i + 1]);
            EXPECT_EQ(used[i]->GetVariant(0), expected) << i;
            // The other three variants must be whole characters taken from the answer. A split
            // inside a character would fail the length check of 1.
            for (int v = 1; v < 4; ++v) {
                const std::string& variant = used[i]->GetVariant(v);
                EXPECT_EQ(Utf8Length(variant), 1u) << i << "/" << v;
                EXPECT_NE(answer.find(variant), std::string::npos) << i << "/" << v;
            }
        }
    }
    // Malformed bytes, which python refuses to decode: a stray continuation byte counts as a
    // character of its own, and a sequence cut off by the end is one character with what is left.
    const struct {
        const char* bytes;
        std::size_t length;
        const char* last;
    } malformed[] = {{"\x80" "A", 2, "A"}, {"A\xD0", 2, "\xD0"}, {"\xE7\x81", 1, "\xE7\x81"}};
    for (const auto& row : malformed) {
        EXPECT_EQ(Utf8Length(row.bytes), row.length) << row.bytes;
        // The last character is fetched by index length - 1, which shows that Utf8Substring counts
        // malformed bytes the same way as Utf8Length.
        EXPECT_EQ(Utf8Substring(row.bytes, row.length - 1, 1), row.last);
    }
}

TEST_F(RiddleTest, ClicksShowTheNextDifferentVariantAndOnlyALeftClickOfAnActiveGameSoundsOrFinishes) {
    Build(4);
    Start();
    const auto used = Used();
    ASSERT_EQ(used.size(), 4u);
    // Only the first letter left to set: variants A, A, B, A from index 0 go 2, 3, 2.
    for (std::size_t i = 1; i < used.size(); ++i)
        SetVariants(*used[i], {"x", "x", "x", "x"}, 0);
    LogEvent(used[0], "OnClick");
    // A click moves on to the next index whose text differs from the one shown. From 0, index 1 is
    // also A, so 2 is next; from 2 comes 3; from 3 the search wraps past 0 and 1, both A, back to
    // 2.
    SetVariants(*used[0], {"A", "A", "B", "A"}, 0);
    Strings shown;
    Strings indexes;
    for (int click = 0; click < 3; ++click) {
        used[0]->MouseClick(1, {2.0f, 2.0f});
        indexes.push_back(std::to_string(used[0]->GetIndex()));
        shown.push_back(used[0]->GetText());
    }
    EXPECT_EQ(indexes, (Strings{"2", "3", "2"}));
    EXPECT_EQ(shown, (Strings{"B", "A", "B"}));
    // Right clicks: no sound, no "OnClick", no finish, though index 3 would count as correct.
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(game->IsFinished());
    // Four equal variants step the index and keep the text.
    SetVariants(*used[1], {"Q", "Q", "Q", "Q"}, 3);
    used[1]->MouseClick(1, {2.0f, 2.0f});
    EXPECT_EQ(used[1]->GetIndex(), 0);
    EXPECT_EQ(used[1]->GetText(), "Q");
    // A locked letter ignores the click altogether.
    LogEvent(used[2], "OnClick");
    used[2]->SetLocked(true);
    // The variants differ and the index is not 0, so a click that got through the lock would
    // change both the index and the text.
    SetVariants(*used[2], {"M", "N", "O", "P"}, 1);
    used[2]->MouseClick(0, {2.0f, 2.0f});
    EXPECT_EQ(used[2]->GetIndex(), 1);
    EXPECT_TRUE(TakeLog().empty());
    // While the minigame is not active a left click still turns the letter, silently.
    game->Deactivate();
    // Set to B so that the click leads to index 3, which shows the right character A. On an active
    // game this left click would play the sound.
    SetVariants(*used[0], {"A", "A", "B", "A"}, 2);
    used[0]->MouseClick(0, {2.0f, 2.0f});
    EXPECT_EQ(used[0]->GetIndex(), 3);
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(RiddleTest, TheWinTakesTheLettersInputAndFinishesWhileTheSkipKeepsIt) {
    Build(6);
    Start();
    const auto used = Used();
    // The count of clicks below is only meaningful if the board starts unsolved; otherwise no
    // click would happen and no win would follow.
    ASSERT_FALSE(game->IsSolved());
    std::size_t clicks = 0;
    for (const auto& letter : used)
        for (int guard = 0; guard < 4 && !letter->ShowsCorrect(); ++guard) {
            letter->MouseClick(0, {4.0f, 4.0f});
            ++clicks;
        }
    // One sound for each left click, the winning one included.
    EXPECT_EQ(sounds.played, Strings(clicks, "click.wav"));
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(RiddleFinishes(TakeLog()), 1);
    // GetLetters covers the whole row, so the two hidden letters beside the run lose their input
    // too.
    for (const auto& letter : game->GetLetters())
        EXPECT_TRUE(letter->IsNoInput()) << letter->GetName();

    // Without the option the letters keep their input.
    Build(6);
    SetRiddleField(game, "Disable Letters On Finish", "false");
    Start();
    SolveByClicks();
    EXPECT_TRUE(game->IsFinished());
    for (const auto& letter : game->GetLetters())
        EXPECT_FALSE(letter->IsNoInput());

    // The skip shows variant 0 everywhere, finishes, and the letters keep their input.
    Build(6, "Answer", 50);
    Start();
    game->Solve();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(RiddleFinishes(TakeLog()), 1);
    // The skip goes back to index 0 for the locked and the unlocked letters alike, and unlike a
    // win by clicks it leaves input on although the disabling option is at its default.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Used()[i]->GetIndex(), 0);
        EXPECT_EQ(Used()[i]->GetText(), std::string(1, "LAMP"[i]));
        EXPECT_FALSE(Used()[i]->IsNoInput());
    }
}

TEST_F(RiddleTest, AMissingKeyIsItsOwnAnswerAndAMissingRiddleOrRootLeavesAnEmptySolvedBoard) {
    // "GATE" has no dictionary entry, so the lookup returns the key itself and that spells the
    // answer.
    Build(6, "GATE");
    Start();
    Strings spelled;
    for (const auto& letter : Used())
        spelled.push_back(letter->GetVariant(0));
    EXPECT_EQ(spelled, (Strings{"G", "A", "T", "E"}));

    Build(6, "");
    label->SetPlainText("before");
    Start();
    EXPECT_TRUE(game->GetLetters().empty());
    // A board without letters counts as solved because no letter is wrong, yet activation does not
    // finish it.
    EXPECT_TRUE(game->IsSolved());
    EXPECT_EQ(label->GetText(), "before");

    Build(6);
    SetRiddleField(game, "Letters Root", "");
    Start();
    EXPECT_TRUE(game->GetLetters().empty());
    // With no root the letters were not collected, so this click does not reach the game.
    // Otherwise the empty board, which counts as solved, would finish here.
    letters[0]->MouseClick(0, {1.0f, 1.0f});
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(RiddleTest, TheResetDrawsNewIndexesForUnlockedLettersOnlyAndASecondActivationDrawsTheBoardAgain) {
    Build(6, "Answer", 50);
    Start();
    const auto used = Used();
    std::vector<int> before;
    for (const auto& letter : used)
        before.push_back(letter->GetIndex());
    bool changed = false;
    // A reset draws at random and may hit the old indexes again, so up to eight rounds are allowed
    // for one difference. The text and the lock are checked in each round that runs.
    for (int round = 0; round < 8 && !changed; ++round) {
        game->Reset();
        for (std::size_t i = 0; i < used.size(); ++i) {
            EXPECT_EQ(used[i]->GetText(), used[i]->GetVariant(used[i]->GetIndex()));
            if (used[i]->IsLocked())
                EXPECT_EQ(used[i]->GetIndex(), 0);
            else
                changed = changed || used[i]->GetIndex() != before[i];
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(used[0]->IsLocked());

    // Progress is lost on a second activation: the letters are built again.
    SolveByClicks();
    ASSERT_TRUE(game->IsFinished());
    Build(6);
    Start();
    // "z" does not occur in "LAMP" and variants come from the answer's characters, so a "z" found
    // after the second activation would mean that the letter had not been rebuilt.
    SetVariants(*Used()[0], {"L", "z", "z", "z"}, 0);
    game->Deactivate();
    game->Start();
    EXPECT_EQ(Used()[0]->GetVariant(0), "L");
    EXPECT_NE(Used()[0]->GetVariant(1), "z");
}

TEST_F(RiddleTest, ABoardThatCannotComeOutUnsolvedIsAcceptedAndFinishesAtTheFirstClick) {
    // One letter, or the same letter three times, offers no wrong character to draw: each variant
    // equals the right one, whatever the seed.
    for (const char* answer : {"X", "OOO"}) {
        dictionary->texts["Answer"] = answer;
        Build(4);
        Start();
        EXPECT_TRUE(game->IsSolved()) << answer;
        EXPECT_FALSE(game->IsFinished());
        // The win is checked on a click, not at activation, so even a board that starts solved
        // waits for the player's first one.
        Used()[0]->MouseClick(0, {1.0f, 1.0f});
        EXPECT_TRUE(game->IsFinished()) << answer;
    }
    // A two-letter answer: no seed leaves the board solved. Where both letters drew their own
    // character into every later variant, the re-draws cannot help, and the first letter is
    // given the other character.
    dictionary->texts["Answer"] = "AB";
    int stuck = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        EngineSeedRand(seed);
        Build(2);
        Start();
        EXPECT_FALSE(game->IsSolved()) << seed;
        const auto used = Used();
        ASSERT_EQ(used.size(), 2u);
        // True if the variants from the given index up to 3 all repeat the letter's own character,
        // variant 0.
        const auto own = [](const CRiddleLetter& letter, int from) {
            for (int v = from; v < 4; ++v)
                if (letter.GetVariant(v) != letter.GetVariant(0))
                    return false;
            return true;
        };
        // The first letter is tested from 2, because its variant 1 is where the other character is
        // put. The second shows B at any index, so the board can be unsolved only while the first
        // shows its single B, at index 1. That holds whether the B was drawn or given.
        if (own(*used[0], 2) && own(*used[1], 1)) {
            ++stuck;
            EXPECT_EQ(used[0]->GetVariant(1), "B") << seed;
            EXPECT_EQ(used[0]->GetIndex(), 1) << seed;
            EXPECT_EQ(used[0]->GetText(), "B") << seed;
        }
    }
    // Without this check the expectations in the branch above could go unrun for all 400 seeds and
    // the test would still pass.
    EXPECT_GT(stuck, 0) << "no seed drew a board its re-draws could not unsolve";
}

TEST_F(RiddleTest, LettersAnEarlierBoardLeftOutsideTheRunAreClearedAndDoNotBlockTheWin) {
    Build(7);
    // With seven letters "LAMP" takes B to E, so letters 0 and 6 stay outside. They get a wrong
    // character on show, as an earlier board might leave it.
    SetVariants(*letters[0], {"Q", "R", "S", "T"}, 2);
    SetVariants(*letters[6], {"Q", "R", "S", "T"}, 3);
    Start();
    for (const auto& leftover : {letters[0], letters[6]}) {
        EXPECT_FALSE(leftover->IsVisible());
        EXPECT_EQ(leftover->GetIndex(), 0);
        EXPECT_EQ(leftover->GetVariant(1), "");
    }
    // Only visible letters are clicked, so the win can come only if the cleared letters outside
    // the run do not count as wrong.
    SolveByClicks();
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(RiddleTest, TheRiddleHandsTheTextToolsItsFontsWithItsTexts) {
    Build(4);
    SetRiddleField(riddle, "Riddle Description Font", "Big");
    std::vector<std::pair<std::string, std::string>> pairs;
    riddle->CollectPropertyPairs(pairs);
    ASSERT_GE(pairs.size(), 2u);
    // The riddle's own pairs are read from the end of the list, since other pairs may stand before
    // them. Each is font first, then the text key, with the description ahead of the answer.
    EXPECT_EQ(pairs[pairs.size() - 2], (std::pair<std::string, std::string>{"Big", "Describe"}));
    EXPECT_EQ(pairs.back(), (std::pair<std::string, std::string>{"Letters", "Answer"}));
    Strings values;
    // Asking for a text property yields its font, "Big", and asking for a font property yields
    // that font, "Letters". The second call adds to the list and does not replace it.
    EXPECT_TRUE(riddle->CollectPropertyValues("Riddle Description", 0, values, ""));
    EXPECT_TRUE(riddle->CollectPropertyValues("Riddle Answer Font", 0, values, ""));
    EXPECT_EQ(values, (Strings{"Big", "Letters"}));
    // Riddles named "Riddles_..." beside the folder take part as well.
    const auto loose = Make<CWordRiddle>("Riddles_Second", game);
    SetRiddleField(loose, "Riddle Answer", "GATE");
    bool gate = false;
    // Each activation draws one of the two riddles, so several seeds are tried until the second
    // comes up. "LAMP" has four letters as well, so the first character G is what identifies
    // "GATE".
    for (unsigned seed = 1; seed <= 20 && !gate; ++seed) {
        EngineSeedRand(seed);
        game->Deactivate();
        game->Start();
        gate = Used().size() == 4 && Used()[0]->GetVariant(0) == "G";
    }
    EXPECT_TRUE(gate);
}

} // namespace
} // namespace Velto::Test
