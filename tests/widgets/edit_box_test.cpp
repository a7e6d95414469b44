// The edit box by direct calls: limits, the charset, keys, replace on input, the guard, the
// caret's blink and place, pixel mode, and the same places measured with DejaVu Sans.
#include "edit_box_fixture.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "gfx/gfx_renderer.h"
#include "input/low_level_input_source.h"
#include "input/new_input.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"

namespace Velto::Test {

// Calls an edit box's methods directly and compares its text, its caret index and the state of its
// text and caret objects with expected values. SetUp activates the box first, because keys and
// characters are refused while it is inactive. Several tests walk a table of cases over the same
// box, so what one row leaves behind must be reset or undone before the next. Two doubles, a text
// table and a source that logs panel requests, are plugged into the core by the tests that need
// them and taken out again. Widths come from a fixed advance per character, except in the last
// test, which measures a real font.
VELTO_RTTI_CLASS(CEditBoxLog, CHierarchyObject, "CTestEditBoxLog", 0);
VELTO_RTTI_CLASS(CEditBoxAction, CActionLogic, "CTestEditBoxAction", 0);

namespace {

using Lines = std::vector<std::string>;

// Engine key codes.
constexpr std::int32_t kRight = 4;
constexpr std::int32_t kLeft = 5;
constexpr std::int32_t kBackspace = 10;
constexpr std::int32_t kDelete = 11;
constexpr std::int32_t kEnter = 19;
constexpr std::int32_t kEscape = 23;

// Answers the text of the keys it knows, the key itself for any other.
class TableLocale final : public ILocaleSystem {
public:
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    // An empty key fails and leaves outText untouched. An unknown key also returns false but still
    // writes the key itself, so a caller that ignores the result shows the key. The first
    // character is read at once, so key must not be null.
    bool GetText(const char* key, std::string& outText) override {
        if (*key == '\0')
            return false;
        const auto found = texts.find(key);
        outText = found == texts.end() ? std::string(key) : found->second;
        return found != texts.end();
    }
    // Drops the found flag: an unknown key comes back as itself, and an empty key as the empty
    // string that text starts with.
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

// A platform input source that logs the text-input panel requests.
class PanelLoggingSource final : public ILowLevelInputSource {
public:
    explicit PanelLoggingSource(std::uint32_t capabilityBits) : capabilities(capabilityBits) {}
    void SetListener(const std::shared_ptr<ILowLevelInput>&) override {}
    std::uint32_t GetCapabilities() override { return capabilities; }
    void UpdatePointerInside() override {}
    void SetPointerPosition(const vec2&) override {}
    vec2 GetPointerPosition() override { return {}; }
    // The kind goes into the log line, so kind 1 reads "show 1", the exact text the panel test
    // compares. The request is logged but answered with false.
    bool ShowVirtualKeyboard(std::int32_t kind) override {
        log.push_back("show " + std::to_string(kind));
        return false;
    }
    void HideVirtualKeyboard() override { log.push_back("hide"); }
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsPointerOverWindow() override { return true; }
    vec2 GetWindowSize() override { return {800.0f, 600.0f}; }
    float GetDpi() override { return 96.0f; }

    std::uint32_t capabilities;
    std::vector<std::string> log;
};

class EditBoxTest : public EditBoxFixture {
protected:
    // The base SetUp has to run first, since box is used right after it.
    void SetUp() override {
        EditBoxFixture::SetUp();
        box->SetActive(true);
    }
    // The unchecked cast holds only for objects made by the fixture's renderer, whose text objects
    // have a fixed advance. A box made without a renderer or with the real one must not be read
    // this way.
    FixedAdvanceText& TextObject() { return static_cast<FixedAdvanceText&>(*box->GetTextObject()); }
    FixedAdvanceText& CaretObject() { return static_cast<FixedAdvanceText&>(*box->GetCaretObject()); }
};

}  // namespace

TEST_F(EditBoxTest, RegistersItsPropertiesAndDefaults) {
    const Lines expected = {"Max Width", "Font Name", "Valid Charset", "Active", "Pixel Width", "Horizontal Align"};
    Lines names;
    const auto& classInfo = box->GetClassTypeInfo();
    for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index)
        names.push_back(classInfo->GetField(index)->GetName());
    // Guards the iterator arithmetic below: six own names and two event groups need at least eight
    // entries, or names.end() - 8 would point before the beginning.
    ASSERT_GE(names.size(), expected.size() + 2);
    // Its own fields come last, the two event groups after them.
    const Lines own(names.end() - static_cast<std::ptrdiff_t>(expected.size() + 2), names.end() - 2);
    EXPECT_EQ(own, expected);
    EXPECT_EQ(Lines(names.end() - 2, names.end()), (Lines{"OnAccept", "OnCancel"}));

    // A second box is needed for the defaults, since SetUp has already activated the first.
    const auto fresh = Make<CEditBox>("Fresh", dialog);
    EXPECT_FALSE(fresh->IsActive());
    EXPECT_FALSE(fresh->IsPixelWidth());
    EXPECT_EQ(fresh->GetMaxWidth(), 16.0f);
    EXPECT_EQ(fresh->GetFontName(), "Default");
    EXPECT_EQ(fresh->GetHorizontalAlign(), 0);
    const std::string charset = fresh->GetValidCharset();
    EXPECT_EQ(charset.size(), 95u);
    EXPECT_EQ(charset.substr(0, 26), "zxcvbnmasdfghjklqwertyuiop");
    // The tail from index 63 holds 32 characters, which makes up the 95 counted above. The
    // apostrophe stands in it twice, so the size counts entries and not distinct characters.
    EXPECT_EQ(charset.substr(63), "~!@#$%^&*()_+{}:\"|<>?,./;'\\[]=-'");
    // The font size falls back to 10 when the font name has no definition; the DejaVu test defines
    // "default" and gets its 20.
    EXPECT_EQ(fresh->GetFontSize(), 10.0f) << "no such font";
    EXPECT_TRUE(fresh->GetClassTypeInfo()->FindTrigger("OnAccept"));
    EXPECT_TRUE(fresh->GetClassTypeInfo()->FindFunction("Clear", nullptr));

    std::vector<std::pair<std::string, std::string>> pairs;
    fresh->CollectPropertyPairs(pairs);
    ASSERT_FALSE(pairs.empty());
    // The last pair couples the font name with the characters used in it. The caret's "|" is
    // appended even though the default charset already contains one.
    EXPECT_EQ(pairs.back(), std::make_pair(std::string("Default"), charset + "|"));
    Lines fonts;
    EXPECT_TRUE(fresh->CollectPropertyValues("Valid Charset", 0, fonts, ""));
    EXPECT_EQ(fonts, Lines{"Default"});
}

TEST_F(EditBoxTest, TheCharacterLimitIsMaxWidthRounded) {
    // Halves round up, so 2.5 allows 3 characters and 15.5 allows 16, while 15.4 allows 15.
    // Anything that rounds to zero or below, and NaN, allows none.
    const struct {
        float maxWidth;
        std::size_t fits;
    } cases[] = {{16.0f, 16}, {2.5f, 3}, {15.5f, 16}, {15.4f, 15}, {0.4f, 0}, {-3.0f, 0}, {NAN, 0}};
    for (const auto& each : cases) {
        box->Clear();
        box->SetMaxWidth(each.maxWidth);
        // Types one character more than fits: at 2.5 that is four tries for three places, and the
        // fourth is consumed without changing the text.
        for (std::size_t k = 0; k < each.fits + 1; ++k)
            EXPECT_TRUE(box->Char('a')) << each.maxWidth << ": a full box still consumes";
        EXPECT_EQ(box->GetText(), std::string(each.fits, 'a')) << each.maxWidth;
        EXPECT_EQ(box->GetCaretIndex(), static_cast<std::int32_t>(each.fits)) << each.maxWidth;
    }
    // 1e12 lies far outside a 32-bit integer, and converting such a float directly is undefined
    // behaviour, so the limit must be clamped before the conversion.
    box->SetMaxWidth(1e12f);
    EXPECT_EQ(box->GetCharacterLimit(), std::numeric_limits<std::int32_t>::max()) << "saturated, no overflow";
    // A text set from outside is cut to the limit, and the caret with it.
    box->SetMaxWidth(4.0f);
    box->SetTextCaretAtEnd("abcdef");
    EXPECT_EQ(box->GetText(), "abcd");
    EXPECT_EQ(box->GetCaretIndex(), 4);
    // Lowering the limit trims the text already there at once: "abcd" becomes "ab" and the caret
    // goes from 4 to 2, so it never stands past the end.
    box->SetMaxWidth(2.0f);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 2);
}

TEST_F(EditBoxTest, TheDefaultCharsetTakesPrintableAsciiAndRefusesOthers) {
    // The limit is set well above the number of cases, so the final text reflects the charset
    // alone.
    box->SetMaxWidth(100.0f);
    const struct {
        std::uint32_t character;
        bool taken;
    } cases[] = {{'a', true},  {'z', true},   {'~', true},    {' ', true},   {'Q', true},   {'0', true},
                 {'/', true},  {'\\', true},  {':', true},    {'*', true},   {'?', true},   {'"', true},
                 {'<', true},  {'>', true},   {'|', true},    {'\'', true},  {0xE9, false}, {0xC9, false},
                 {'\t', false}, {13, false},  {8, false},     {0x1F600, false}, {0, false}};
    std::string taken;
    for (const auto& each : cases) {
        // The return value tells the two kinds of refusal apart: a character outside the charset
        // is not consumed and gives false, while a full box gives true and inserts nothing.
        EXPECT_EQ(box->Char(each.character), each.taken) << each.character;
        if (each.taken)
            Utf8AppendCodePoint(taken, each.character);
    }
    EXPECT_EQ(box->GetText(), taken) << "a typed name is kept as typed, path characters too";
}

TEST_F(EditBoxTest, ALocalizedCharsetKeyIsLookedUp) {
    auto locale = std::make_shared<TableLocale>();
    locale->texts["CHARSET_NAME"] = "ab\xC3\xA9";
    core.locale = locale;
    box->SetValidCharset("CHARSET_NAME");
    EXPECT_EQ(box->GetValidCharset(), "ab\xC3\xA9");
    // Char takes a code point, while the charset is UTF-8: 0xE9 has to match the two bytes C3 A9
    // decoded as one character, not either byte by itself.
    EXPECT_TRUE(box->Char(0xE9));
    EXPECT_FALSE(box->Char('C')) << "a letter of the key is no character of the set";
    box->SetValidCharset("xyz");
    EXPECT_EQ(box->GetValidCharset(), "xyz") << "no key: the characters themselves";
    EXPECT_TRUE(box->Char('y'));
    box->SetValidCharset("");
    EXPECT_EQ(box->GetValidCharset(), "") << "an empty set keeps none of the last one";
    EXPECT_FALSE(box->Char('y'));
    // Changing the charset does not filter the text that is already there: the first character
    // came in under the first set and y under the second, and both outlive the empty one.
    EXPECT_EQ(box->GetText(), "\xC3\xA9y");
    core.locale.reset();
}

TEST_F(EditBoxTest, TwoByteCharactersCountAsOneCodePointAsPythonSlicesThem) {
    box->SetValidCharset("ab\xC3\xA9\xC5\x82");
    // The literal is split because a hex escape takes as many hex digits as follow: written in one
    // piece, "\xA9b" would read the b as part of the escape.
    Type("a\xC3\xA9" "b");
    EXPECT_EQ(box->GetText(), "a\xC3\xA9" "b");
    EXPECT_EQ(box->GetCaretIndex(), 3);
    // Two steps take the caret from 3 to 1, between the a and the two-byte character. Counting
    // bytes, they would have ended at another place.
    box->KeyDown(kLeft);
    box->KeyDown(kLeft);
    ASSERT_EQ(box->GetCaretIndex(), 1);
    const std::string before = box->GetText();
    // 0x142 is the two bytes C5 82 in UTF-8, so the text grows by two bytes but the caret moves by
    // one.
    EXPECT_TRUE(box->Char(0x142));
    EXPECT_EQ(box->GetCaretIndex(), 2) << "one code point, one step";

    // python3 inserts the same character at the same code-point index of the same text.
    TempDir folder;
    WriteFileBytes(folder.File("before.txt"), before);
    // The slice index 1 in the script is the caret index asserted above, so the two must change
    // together. The exit code is asserted first, or a failed run would leave nothing valid to
    // compare.
    ASSERT_EQ(RunTool("python3 -c \"import sys; s=open(sys.argv[1],encoding='utf-8').read(); "
                      "open(sys.argv[2],'w',encoding='utf-8').write(s[:1]+chr(0x142)+s[1:])\" '" +
                      folder.File("before.txt") + "' '" + folder.File("after.txt") + "'"),
              0);
    EXPECT_EQ(box->GetText(), ReadFileBytes(folder.File("after.txt")));

    // Deletion takes whole code points on both sides of the caret.
    box->KeyDown(kBackspace);
    EXPECT_EQ(box->GetText(), before);
    EXPECT_EQ(box->GetCaretIndex(), 1);
    box->KeyDown(kDelete);
    EXPECT_EQ(box->GetText(), "ab");
    EXPECT_EQ(box->GetCaretIndex(), 1);
}

TEST_F(EditBoxTest, KeysMoveAndEditWithinTheText) {
    const struct {
        const char* label;
        std::int32_t caret;
        std::int32_t key;
        const char* text;
        std::int32_t caretAfter;
    } cases[] = {
        {"right at the end stops", 3, kRight, "abc", 3},
        {"right", 1, kRight, "abc", 2},
        {"left at 0 stops", 0, kLeft, "abc", 0},
        {"left", 2, kLeft, "abc", 1},
        {"backspace at 0 does nothing", 0, kBackspace, "abc", 0},
        {"backspace", 2, kBackspace, "ac", 1},
        {"delete at the end does nothing", 3, kDelete, "abc", 3},
        {"delete", 1, kDelete, "ac", 1},
        {"another key does nothing", 1, 36, "abc", 1},
    };
    for (const auto& each : cases) {
        box->SetTextCaretAtEnd("abc");
        // SetTextCaretAtEnd leaves the caret at 3, and Left is pressed once for each place to go
        // back: a starting caret of 1 takes two presses.
        for (std::int32_t k = 3; k > each.caret; --k)
            box->KeyDown(kLeft);
        ASSERT_EQ(box->GetCaretIndex(), each.caret) << each.label;
        EXPECT_TRUE(box->KeyDown(each.key)) << each.label << ": consumed";
        EXPECT_EQ(box->GetText(), each.text) << each.label;
        EXPECT_EQ(box->GetCaretIndex(), each.caretAfter) << each.label;
    }
    box->Clear();
    EXPECT_TRUE(box->KeyDown(kBackspace)) << "an empty box consumes too";
    EXPECT_TRUE(box->KeyDown(kDelete));
    // Editing keys, even those with nothing to delete, run neither the accept nor the cancel
    // actions.
    EXPECT_EQ(TakeEvents(), Lines{});
}

TEST_F(EditBoxTest, EnterFiresOnAcceptBeforeItsActionsAndEscapeRunsOnCancelAlone) {
    EXPECT_TRUE(box->KeyDown(kEnter));
    // Accept records two entries, the event and then its action; cancel records its action alone.
    // TakeEvents also empties the record, so the Escape check does not see what Enter left.
    EXPECT_EQ(TakeEvents(), (Lines{"OnAccept", "action Accept"}));
    EXPECT_TRUE(box->KeyDown(kEscape));
    EXPECT_EQ(TakeEvents(), Lines{"action Cancel"});
}

TEST_F(EditBoxTest, ReplaceOnInputClearsOnTheFirstCharacterOrDeletionAndArrowsDropIt) {
    const struct {
        const char* label;
        std::function<void()> input;
        const char* text;
    } cases[] = {
        {"a character replaces", [&] { box->Char('x'); }, "x"},
        {"backspace clears", [&] { box->KeyDown(kBackspace); }, ""},
        {"delete clears", [&] { box->KeyDown(kDelete); }, ""},
        {"an arrow drops the flag",
         [&] {
             // Left moves the caret from 6 to 5 and turns replacing off, so x goes in before the r
             // instead of wiping the text.
             box->KeyDown(kLeft);
             box->Char('x');
         },
         "Playexr"},
        {"a refused character keeps it",
         [&] {
             // The refused character changes nothing, so the flag is still up when x arrives and
             // replaces the whole text.
             box->Char(0xE9);
             box->Char('x');
         },
         "x"},
        {"enter keeps it",
         [&] {
             box->KeyDown(kEnter);
             box->Char('x');
         },
         "x"},
    };
    for (const auto& each : cases) {
        box->SetTextCaretAtEnd("Player");
        // The flag is raised after the text is set and again for each row, because the input of
        // the row before has used it up.
        box->SetReplaceOnInput(true);
        each.input();
        EXPECT_EQ(box->GetText(), each.text) << each.label;
        // No row expects "Player", so in effect this requires the flag to be down at the end of
        // every row.
        EXPECT_FALSE(box->IsReplaceOnInput() && std::string(each.text) != "Player") << each.label;
    }
    // Once replaced, the next character adds.
    box->SetTextCaretAtEnd("Player");
    box->SetReplaceOnInput(true);
    // The x replaces "Player" and lowers the flag; the y is then an ordinary insertion at the
    // caret.
    Type("xy");
    EXPECT_EQ(box->GetText(), "xy");
}

TEST_F(EditBoxTest, OnlyAnActiveVisibleBoxInTheTopDialogTakesKeys) {
    const auto other = Make<CDialog>("Other");
    // This box has no parent dialog. It is activated like the others, so only the missing dialog
    // can explain why it refuses keys.
    const auto loose = Make<CEditBox>("Loose");
    loose->SetActive(true);
    // The panel puts a level between the dialog and the box, so the check has to climb the parents
    // and not look at the direct one only.
    const auto nested = Make<CWidget>("Panel", dialog);
    const auto deep = Make<CEditBox>("Deep", nested);
    deep->SetActive(true);
    const struct {
        const char* label;
        std::function<void()> arrange;
        // Each undo reverses its arrange exactly, because the rows share one box, one dialog and
        // one hierarchy.
        std::function<void()> undo;
        std::shared_ptr<CEditBox> target;
        bool takes;
    } cases[] = {
        {"active in the top dialog", [] {}, [] {}, box, true},
        {"deeper inside the top dialog", [] {}, [] {}, deep, true},
        {"inactive", [&] { box->SetActive(false); }, [&] { box->SetActive(true); }, box, false},
        {"hidden", [&] { box->SetVisible(false); }, [&] { box->SetVisible(true); }, box, false},
        {"its dialog hidden", [&] { dialog->SetVisible(false); }, [&] { dialog->SetVisible(true); }, box, false},
        {"another dialog on top", [&] { hierarchy->OpenDialog(other, 0.0f); },
         [&] { hierarchy->RemoveOpenDialog(other); }, box, false},
        {"its dialog closed", [&] { hierarchy->RemoveOpenDialog(dialog); },
         [&] { hierarchy->OpenDialog(dialog, 0.0f); }, box, false},
        {"outside any dialog", [] {}, [] {}, loose, false},
    };
    for (const auto& each : cases) {
        each.arrange();
        const std::string before = each.target->GetText();
        EXPECT_EQ(each.target->KeyDown(kEnter), each.takes) << each.label;
        // Each target starts its row empty, so Backspace has nothing to remove and the text
        // expected below is simply the old one plus "q".
        EXPECT_EQ(each.target->KeyDown(kBackspace), each.takes) << each.label;
        EXPECT_EQ(each.target->KeyDown(36), each.takes) << each.label;
        EXPECT_EQ(each.target->Char('q'), each.takes) << each.label;
        EXPECT_EQ(each.target->GetText(), each.takes ? before + "q" : before) << each.label;
        // Enter is recorded only for the fixture's own box. The nested one takes the key too, but
        // leaves no events.
        EXPECT_EQ(TakeEvents().empty(), !(each.takes && each.target == box)) << each.label;
        each.undo();
        each.target->Clear();
    }
}

TEST_F(EditBoxTest, ActivationShowsTheCaretAtTheEndAndItBlinksEveryHalfSecond) {
    box->SetActive(false);
    // SetText on the inactive box leaves the caret at 0; it is the activation that moves it to 3.
    box->SetText("abc");
    EXPECT_FALSE(CaretObject().visible);
    EXPECT_EQ(box->GetCaretIndex(), 0);
    box->SetActive(true);
    EXPECT_EQ(box->GetCaretIndex(), 3);
    EXPECT_TRUE(box->IsCaretShown());
    EXPECT_TRUE(CaretObject().visible) << "at once";
    EXPECT_TRUE(TextObject().visible);

    // The running times are 0.25, 0.50, 0.51, 0.96, 1.01, 1.46 and 1.56 s. At exactly 0.50 the
    // caret is still shown, so a flip needs more than half a second. The 0.01 left over after the
    // first flip must be kept: 0.45 and 0.05 alone would only reach 0.50, and the caret would not
    // come back at 1.01.
    const struct {
        float seconds;
        bool shown;
    } steps[] = {{0.25f, true}, {0.25f, true}, {0.01f, false}, {0.45f, false}, {0.05f, true}, {0.45f, true},
                 {0.1f, false}};
    for (const auto& step : steps) {
        box->Update(step.seconds);
        EXPECT_EQ(CaretObject().visible, step.shown) << step.seconds;
    }
    box->SetActive(false);
    EXPECT_FALSE(CaretObject().visible);
    // 0.6 s is longer than a blink phase, so a running timer would have shown the caret again.
    box->Update(0.6f);
    EXPECT_FALSE(CaretObject().visible) << "an inactive box does not blink";
}

TEST_F(EditBoxTest, AnEditorHierarchyBlinksByUpdates) {
    const auto editor = MakeEditorHierarchy();
    const auto editorDialog = Make<CDialog>("Dialog", nullptr, editor.get());
    const auto editorBox = Make<CEditBox>("Box", editorDialog, editor.get());
    editorBox->SetActive(true);
    const auto& caret = static_cast<FixedAdvanceText&>(*editorBox->GetCaretObject());
    // In an editor hierarchy the seconds passed in are ignored and each update counts as 0.05 s,
    // so nine make 0.45 s. The tenth lands on the 0.5 s border and is not checked; the eleventh is
    // clearly past it.
    for (int k = 0; k < 9; ++k)
        editorBox->Update(100.0f);
    EXPECT_TRUE(caret.visible) << "0.45 s";
    editorBox->Update(100.0f);
    editorBox->Update(100.0f);
    EXPECT_FALSE(caret.visible) << "0.55 s";
}

TEST_F(EditBoxTest, TheCaretSitsCentredOnTheInsertionPoint) {
    constexpr float c = FixedAdvanceText::kCaretWidth;
    box->SetWidth(100.0f);
    // Four characters of 10 make a text 40 wide in a box of 100. Align 2 centres it at (100 - 40)
    // / 2 = 30, align 1 puts it right at 60, and 0 or an unknown value such as 7 leaves it at 0.
    // The caret stands at the text's x plus 10 for each character before it, less half its own
    // width: centred at index 2, that is 30 + 20 - c / 2.
    const struct {
        std::int32_t align;
        std::int32_t caret;
        float textX;
        float caretX;
    } cases[] = {
        {0, 0, 0.0f, -c / 2}, {0, 4, 0.0f, 40.0f - c / 2}, {0, 1, 0.0f, 10.0f - c / 2},
        {2, 4, 30.0f, 70.0f - c / 2}, {2, 0, 30.0f, 30.0f - c / 2}, {2, 2, 30.0f, 50.0f - c / 2},
        {1, 4, 60.0f, 100.0f - c / 2}, {7, 4, 0.0f, 40.0f - c / 2},
    };
    for (const auto& each : cases) {
        // The alignment goes through the property, and before the text is set, so that the placing
        // that follows already uses it.
        ASSERT_TRUE(box->FindProperty("Horizontal Align", "")->SetInt(each.align));
        box->SetTextCaretAtEnd("abcd");
        for (std::int32_t k = 4; k > each.caret; --k)
            box->KeyDown(kLeft);
        EXPECT_EQ(TranslationX(box->GetTextObject()), each.textX) << each.align << " " << each.caret;
        EXPECT_EQ(TranslationX(box->GetCaretObject()), each.caretX) << each.align << " " << each.caret;
        EXPECT_EQ(CaretObject().text, "|") << "measured and set back";
    }
}

TEST_F(EditBoxTest, PixelModeRefusesWhatWouldDrawTooWideAndTrimsOnALowerLimit) {
    // Pixel mode is switched on before the limit is set; until then 35 would mean 35 characters.
    // As pixels it holds "abc" at 30 but not a fourth character at 40.
    box->SetPixelWidth(true);
    box->SetMaxWidth(35.0f);
    Type("abc");
    ASSERT_EQ(box->GetText(), "abc");
    box->KeyDown(kLeft);
    EXPECT_TRUE(box->Char('d')) << "consumed though refused";
    EXPECT_EQ(box->GetText(), "abc") << "the old text byte for byte";
    EXPECT_EQ(TextObject().text, "abc");
    EXPECT_EQ(box->GetCaretIndex(), 2);
    EXPECT_EQ(box->GetText().size(), 3u);

    box->SetMaxWidth(40.0f);
    // The caret still stands before the c, so the d goes in at index 2. A text exactly as wide as
    // the limit is accepted.
    EXPECT_TRUE(box->Char('d'));
    EXPECT_EQ(box->GetText(), "abdc") << "40 wide fits exactly";
    EXPECT_EQ(box->GetCaretIndex(), 3);

    // Characters are dropped from the end until the rest fits: "ab" is 20 wide and too much for
    // 15, "a" is 10 and stays.
    box->SetMaxWidth(15.0f);
    EXPECT_EQ(box->GetText(), "a") << "trimmed from the end";
    EXPECT_EQ(TextObject().text, "a");
    EXPECT_EQ(box->GetCaretIndex(), 1) << "pulled back to the end";
    // Characters are not counted in pixel mode.
    box->SetMaxWidth(1000.0f);
    // Forty more characters join the remaining a: 41 of them are 410 wide, below 1000, though far
    // above the default limit of 16 characters.
    Type(std::string(40, 'z'));
    EXPECT_EQ(box->GetText().size(), 41u);
}

TEST_F(EditBoxTest, WithoutTextObjectsTheTextIsKeptAndPixelModeInsertsNothing) {
    // The renderer has to go before the box is made, because this test needs a box that never got
    // its text objects.
    SetGfxRenderer(nullptr);
    const auto bare = Make<CEditBox>("Bare", dialog);
    ASSERT_FALSE(bare->GetTextObject());
    bare->SetActive(true);
    bare->SetTextCaretAtEnd("abc");
    EXPECT_EQ(bare->GetText(), "abc");
    EXPECT_TRUE(bare->Char('d'));
    EXPECT_EQ(bare->GetText(), "abcd");
    // Switching the mode keeps the text as it is. From here an insertion would have to be
    // measured, and with no text object to measure it the character is consumed and dropped.
    bare->SetPixelWidth(true);
    EXPECT_TRUE(bare->Char('e'));
    EXPECT_EQ(bare->GetText(), "abcd");
}

TEST_F(EditBoxTest, TheCaretDrawsAboveTheTextAndBothTakeTheColour) {
    renderer->nextId = 20;
    box->SetLayer(5);
    // Strictly greater, since an equal order would not settle which of the two is drawn on top.
    EXPECT_GT(CaretObject().order, TextObject().order);
    box->SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    box->UpdateGfxObjects();
    EXPECT_EQ(TextObject().tint.g, 0.0f);
    EXPECT_EQ(CaretObject().tint.a, 0.5f);
    EXPECT_EQ(TextObject().blendMode, 1);
    EXPECT_EQ(CaretObject().blendMode, 1);
}

TEST_F(EditBoxTest, VisibilityAsksForTheTextInputPanelAndATapOnlyWhereThereIsOne) {
    const struct {
        const char* label;
        std::uint32_t capabilities;
        Lines afterTap;
    } cases[] = {
        {"desktop: mouse and touch", kCapabilityMouse | kCapabilityTouch, {}},
        {"a source with a panel", kCapabilityMouse | kCapability4, {"show 1"}},
    };
    for (const auto& each : cases) {
        auto input = std::make_shared<CNewInput>();
        ASSERT_TRUE(input->Init(input));
        auto source = std::make_shared<PanelLoggingSource>(each.capabilities);
        input->SetSource(source);
        core.input = input;
        box->MouseClick(0, {1.0f, 1.0f});
        EXPECT_EQ(source->log, Lines{}) << each.label << ": a mouse click asks for nothing";
        box->MouseClick(3, {1.0f, 1.0f});
        // The exchange also empties the log, so the visibility checks below start with none of the
        // tap's requests. Only the row with the extra capability bit gets a request from a tap.
        EXPECT_EQ(std::exchange(source->log, {}), each.afterTap) << each.label;
        // The visibility passes may ask more than once; every request is the same.
        const auto requests = [&] {
            // The set folds repeated requests into one but would still show a stray request of the
            // other kind.
            const Lines taken = std::exchange(source->log, {});
            return std::set<std::string>(taken.begin(), taken.end());
        };
        box->SetVisible(false);
        EXPECT_EQ(requests(), std::set<std::string>{"hide"}) << each.label;
        box->SetVisible(true);
        // Showing the box asks for the panel in both rows, whatever the source's capabilities;
        // those decide only about the tap.
        EXPECT_EQ(requests(), std::set<std::string>{"show 1"}) << each.label;
        EXPECT_TRUE(CaretObject().visible) << each.label;
        core.input.reset();
    }
}

// The same places with DejaVu Sans through FreeType, measured by the font itself.
TEST_F(EditBoxTest, TheCaretPlacesHoldWithDejaVu) {
    constexpr char kFolder[] = "/usr/share/fonts/truetype/dejavu";
    if (!std::filesystem::exists(std::string(kFolder) + "/DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // Covers 0x20 to 0x7E, the 95 printable ASCII characters. They are listed before the renderer
    // is created from this core.
    for (std::uint32_t character = 0x20; character < 0x7F; ++character)
        core.fontCharacters.push_back(character);
    SFontDefinition font;
    font.source = "DejaVuSans.ttf";
    font.size = 20;
    font.gensize = 20;
    font.dynamic = true;
    // The font manager asks for the name in lower case.
    core.fontDefinitions["default"] = font;
    ScopedFolderAccess access(kFolder);
    RecordingRendererInstallation installation;
    const std::shared_ptr<CGfxRenderer> real = CreateGfxRenderer(nullptr, &core, 0, false);
    ASSERT_TRUE(real);
    // The real renderer has to be installed before the box is made, so that the box gets its text
    // objects from it.
    SetGfxRenderer(real);
    const auto dejaVu = Make<CEditBox>("DejaVu", dialog);
    ASSERT_TRUE(dejaVu->GetTextObject());
    EXPECT_EQ(dejaVu->GetFontSize(), 20.0f);
    dejaVu->SetWidth(100.0f);
    ASSERT_TRUE(dejaVu->FindProperty("Horizontal Align", "")->SetInt(2));
    dejaVu->SetActive(true);
    dejaVu->SetTextCaretAtEnd("Wig");

    // The expected places come from the same font the box draws with, so no pixel width is written
    // down here that another font release could change.
    const std::shared_ptr<IGfxFont> measure = real->GetFont("Default");
    ASSERT_TRUE(measure);
    const float w = measure->MeasureString("Wig", nullptr, nullptr);
    const float c = measure->MeasureString("|", nullptr, nullptr);
    const float first = measure->MeasureString("W", nullptr, nullptr);
    // If the whole text were no wider than its first letter, the two caret places checked below
    // could not be told apart. A caret of zero width would likewise hide a missing half-width
    // shift.
    ASSERT_GT(w, first);
    ASSERT_GT(c, 0.0f);
    EXPECT_FLOAT_EQ(dejaVu->GetTextObject()->GetWidth(), w);
    const float x = (100.0f - w) / 2.0f;
    EXPECT_FLOAT_EQ(TranslationX(dejaVu->GetTextObject()), x);
    EXPECT_FLOAT_EQ(TranslationX(dejaVu->GetCaretObject()), x + w - c / 2.0f);
    // Two steps back from the end leave the caret behind the W, so only the width of "W" is added
    // to the text's x.
    dejaVu->KeyDown(kLeft);
    dejaVu->KeyDown(kLeft);
    EXPECT_FLOAT_EQ(TranslationX(dejaVu->GetCaretObject()), x + first - c / 2.0f);
    EXPECT_EQ(dejaVu->GetCaretObject()->GetText(), "|");

    // Pixel mode refuses by the drawn width.
    dejaVu->SetMaxWidth(w + 1.0f);
    dejaVu->SetPixelWidth(true);
    ASSERT_EQ(dejaVu->GetText(), "Wig");
    dejaVu->KeyDown(kRight);
    dejaVu->KeyDown(kRight);
    EXPECT_TRUE(dejaVu->Char('W'));
    EXPECT_EQ(dejaVu->GetText(), "Wig");

    // Both boxes go while a renderer is still installed. It is then uninstalled, and only after
    // that shut down, so no widget or global is left using a renderer that has stopped.
    dejaVu->Destroy();
    box->Destroy();
    SetGfxRenderer(nullptr);
    real->Shutdown();
}

}  // namespace Velto::Test
