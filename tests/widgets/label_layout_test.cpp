// The label base: text source, wrapping into line drawables, placement, self-sizing,
// clamping, validation and deferred work; the paragraph label.
#include "label_test_support.h"

#include <functional>

namespace Velto::Test {
namespace {

class LabelLayoutTest : public LabelFixture {};

TEST_F(LabelLayoutTest, TextSourceTranslatesKeysAndTurnsBackslashNIntoBreaks) {
    // In C++ source "\\n" is a backslash followed by the letter n, two characters and no line
    // feed. The label makes the break itself, in plain text and in translated text alike.
    dictionary->texts["GREETING"] = "hello\\nworld";
    auto label = MakeLabel("one\\ntwo", 1000.0f);
    ASSERT_TRUE(label);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"one", "two"}));
    label->SetText("GREETING");
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"hello", "world"}));
    // A key the dictionary lacks answers itself, so the key is what gets shown.
    label->SetText("MISSING_KEY");
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"MISSING_KEY"}));
    label->SetPlainText("GREETING");
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"GREETING"}));
    // "Clear" is a key again, whatever the switch was.
    label->Clear();
    // SetPlainText had turned translation off; Clear turns it back on and leaves no line at all,
    // not one empty line.
    EXPECT_TRUE(label->IsTranslateText());
    EXPECT_EQ(label->GetLineCount(), 0u);
}

TEST_F(LabelLayoutTest, CaptionPropertyLaysOutThroughTheDictionary) {
    dictionary->texts["TITLE"] = "Title";
    auto label = MakeLabel("", 1000.0f);
    ASSERT_TRUE(SetProperty(*label, "Translate text", true));
    ASSERT_TRUE(SetProperty(*label, "Caption", std::string("TITLE")));
    // The property only marks the layout as pending. LineTexts then asks for the line count, and
    // that carries the layout out.
    EXPECT_TRUE(label->IsLayoutPending());
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"Title"}));
    ASSERT_TRUE(SetProperty(*label, "Translate text", false));
    // Giving the label its own text back through SetPlainText makes the lines read it plainly:
    // "TITLE" and not "Title".
    label->SetPlainText(label->GetText());
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"TITLE"}));
}

TEST_F(LabelLayoutTest, HorizontalAlignPlacesByRoundedWidths) {
    struct Case {
        std::int32_t align;
        float lineWidth;
        float x;
    };
    // Both widths are rounded before placing: 100.6 becomes 101 and 30.4 becomes 30. Align 1 gives
    // 101 - 30 = 71, align 2 gives 71 / 2 = 35 with the half dropped, and 7 is placed as 2 is. A
    // line wider than the box starts left of it: 101 - 150 = -49, and half of that is cut toward
    // zero to -24.
    const Case cases[] = {{0, 30.4f, 0.0f}, {1, 30.4f, 71.0f}, {2, 30.4f, 35.0f}, {7, 30.4f, 35.0f},
                          {1, 150.0f, -49.0f}, {2, 150.0f, -24.0f}};
    for (const Case& c : cases) {
        auto label = MakeLabel("x", 100.6f);
        label->SetHorizontalAlign(c.align);
        ASSERT_EQ(label->GetLineCount(), 1u);
        // The set width replaces the measured 10 px of "x". AlignLines then only places the line,
        // so no new layout is needed for the width to count.
        Line(*label, 0)->fixedWidth = c.lineWidth;
        label->AlignLines();
        EXPECT_FLOAT_EQ(Line(*label, 0)->Position().x, c.x) << c.align << " " << c.lineWidth;
        label->Destroy();
    }
}

TEST_F(LabelLayoutTest, VerticalAlignPlacesLinesInTheHeight) {
    font->lineHeight = 20;
    struct Case {
        std::int32_t align;
        const char* text;
        std::vector<float> tops;
    };
    // Three lines of 20 fill 60 of the 100. Align 1 starts at 0, align 2 at (100 - 60) / 2 = 20,
    // align 3 at 100 - 60 = 40. Align 4 spreads the tops over 100 - 20 = 80, so they are 40 apart
    // for three lines and 80 apart for two, while a single line stays at 0. The unknown value 9
    // leaves each top at 0, and 0 stacks from the top.
    const Case cases[] = {
        {1, "a\nb\nc", {0, 20, 40}}, {2, "a\nb\nc", {20, 40, 60}}, {3, "a\nb\nc", {40, 60, 80}},
        {4, "a\nb\nc", {0, 40, 80}}, {4, "a", {0}},             {4, "a\nb", {0, 80}},
        {9, "a\nb\nc", {0, 0, 0}},   {0, "a\nb\nc", {0, 20, 40}},
    };
    for (const Case& c : cases) {
        auto label = MakeLabel(c.text, 100.0f, c.align);
        label->SetHeight(100.0f);
        label->Update(0.0f);
        std::vector<float> tops;
        for (std::size_t i = 0; i < label->GetLineObjects().size(); ++i)
            tops.push_back(Line(*label, i)->Position().y);
        EXPECT_EQ(tops, c.tops) << c.align << " " << c.text;
        label->Destroy();
    }
}

TEST_F(LabelLayoutTest, VerticalAlignNoneSizesTheHeightToTheLines) {
    auto label = MakeLabel("", 100.0f, 0);
    EXPECT_FLOAT_EQ(label->GetHeight(), 10.0f) << "ascent - descent of one empty line";
    // The count is taken after the label has set its own height. If that change marked the layout
    // as pending, each frame would lay the label out again.
    const std::uint32_t layouts = label->GetLayoutCount();
    EXPECT_FALSE(label->IsLayoutPending()) << "the label's own Height change marks nothing";
    label->Update(0.0f);
    EXPECT_EQ(label->GetLayoutCount(), layouts);
    label->SetPlainText("a\nb\nc");
    EXPECT_FLOAT_EQ(label->GetHeight(), 24.0f + 10.0f);
    EXPECT_FLOAT_EQ(label->GetLineBaseline(1), 20.0f);
    // An index with no line gives 10, the bottom a line with its top at 0 would have.
    EXPECT_FLOAT_EQ(label->GetLineBottom(7), 10.0f) << "past the last line";
}

TEST_F(LabelLayoutTest, ClampTextDropsLinesBelowTheHeightUnlessAlignIsNone) {
    font->lineHeight = 20;
    // Lines stand 20 + 4 = 24 apart, so their tops are 0, 24, 48 and on. The third would reach at
    // least 58, past the height of 50, and two remain. With align 0 the height follows the lines,
    // so nothing is clamped and all five stay.
    for (const auto& [align, count] : {std::pair{1, 2u}, std::pair{0, 5u}}) {
        auto label = MakeLabel("a\nb\nc\nd\ne", 100.0f, align);
        label->SetHeight(50.0f);
        label->SetLineSpacing(4.0f);
        ASSERT_TRUE(SetProperty(*label, "Clamp text", true));
        EXPECT_TRUE(label->IsLayoutPending());
        EXPECT_EQ(label->GetLineCount(), count) << align;
        label->Destroy();
    }
}

TEST_F(LabelLayoutTest, ValidationReportsDeprecatedSettingsWithThePath) {
    auto label = MakeLabel("x", 100.0f, 0);
    label->SetLineSpacing(3.0f);
    RecordingReport report;
    EXPECT_FALSE(label->Validate(report));
    const std::string path = label->GetFullPath();
    // The recording report joins text, path and kind, so the closing 0 is the kind of the message.
    // The order counts too: line spacing is reported before the alignment.
    EXPECT_EQ(report.messages, (std::vector<std::string>{
                                   "Deprecated \"Line Spacing\" param used in label @" + path + " 0",
                                   "Deprecated Vertical Align value \"None\" in label @" + path + " 0",
                               }));
    auto fine = MakeLabel("x", 100.0f, 1);
    RecordingReport clean;
    EXPECT_TRUE(fine->Validate(clean));
    EXPECT_TRUE(clean.messages.empty());
}

TEST_F(LabelLayoutTest, RelayoutReusesDrawablesAndChangesInOneFrameCostOneLayout) {
    auto label = MakeLabel("a b", 1000.0f);
    label->Update(0.0f);
    // Both counters are read after a first frame, so the creations and the layout of the initial
    // text are not charged to the changes below.
    const int made = renderer->textCreations;
    const std::uint32_t layouts = label->GetLayoutCount();
    label->SetPlainText("c d");
    label->SetHeight(60.0f);
    label->SetWidth(900.0f);
    ASSERT_TRUE(SetProperty(*label, "Clamp text", true));
    label->SetFontName("Default");
    // Five setters have run since the last frame and one layout answers for them together. Render,
    // which follows, must not add another.
    label->Update(0.0f);
    label->Render();
    EXPECT_EQ(label->GetLayoutCount(), layouts + 1);
    EXPECT_EQ(renderer->textCreations, made) << "same line count, same drawables";
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"c d"}));

    label->SetWidth(900.0f);
    label->Update(0.0f);
    EXPECT_EQ(label->GetLayoutCount(), layouts + 1) << "an unchanged Width is no change";
    label->SetVerticalAlign(2);
    label->Update(0.0f);
    EXPECT_EQ(label->GetLayoutCount(), layouts + 1) << "alignment only repositions";
}

// Steps on one label, each followed by a frame: what it shows, and whether the frame laid it
// out again. Text, key, font or switch set to what the lines already show is no change.
TEST_F(LabelLayoutTest, OnlyAChangedTextSwitchOrFontLaysTheLabelOutAgain) {
    dictionary->texts["KEY"] = "Key text";
    // Both names lead to the same font object. "another font" is therefore laid out again because
    // the name differs, not because any measure does.
    renderer->fonts["Small"] = font;
    // "KEY" is also a key of the dictionary, but MakeLabel shows it plainly, so the first rows
    // start with translation off.
    auto label = MakeLabel("KEY", 1000.0f);
    ASSERT_TRUE(label);
    label->Update(0.0f);
    const struct {
        const char* name;
        std::function<void(CBaseLabel&)> step;
        bool laidOut;
        const char* shown;
    } steps[] = {
        {"the same plain text", [](CBaseLabel& l) { l.SetPlainText("KEY"); }, false, "KEY"},
        {"the same font", [](CBaseLabel& l) { l.SetFontName("Default"); }, false, "KEY"},
        {"the same colour", [](CBaseLabel& l) { l.SetColor(l.GetColor()); }, false, "KEY"},
        {"another colour", [](CBaseLabel& l) { l.SetColor({1.0f, 0.5f, 0.5f, 0.5f}); }, false, "KEY"},
        {"the same text as a key", [](CBaseLabel& l) { l.SetText("KEY"); }, true, "Key text"},
        {"the same key", [](CBaseLabel& l) { l.SetText("KEY"); }, false, "Key text"},
        {"another text", [](CBaseLabel& l) { l.SetText("OTHER"); }, true, "OTHER"},
        {"another font", [](CBaseLabel& l) { l.SetFontName("Small"); }, true, "OTHER"},
        {"the same font again", [](CBaseLabel& l) { l.SetFontName("Small"); }, false, "OTHER"},
        // The switch's property marks nothing: the lines still read the text as a key.
        {"the switch off by its property, then the same text plainly",
         [](CBaseLabel& l) {
             // A failed ASSERT_TRUE returns from the lambda alone, so the checks in the loop below
             // still run for this row.
             ASSERT_TRUE(SetProperty(l, "Translate text", false));
             l.SetPlainText("OTHER");
         },
         true, "OTHER"},
        {"the switch on by its property, then the same key",
         [](CBaseLabel& l) {
             ASSERT_TRUE(SetProperty(l, "Translate text", true));
             l.SetText("OTHER");
         },
         true, "OTHER"},
    };
    // The rows share one label and each builds on the state the one before left, so moving or
    // removing a row changes what the later ones mean.
    for (const auto& row : steps) {
        SCOPED_TRACE(row.name);
        // Read before the step, so a layout done inside the setter is counted as well as one done
        // by the frame.
        const std::uint32_t layouts = label->GetLayoutCount();
        row.step(*label);
        label->Update(0.0f);
        EXPECT_EQ(label->GetLayoutCount(), layouts + (row.laidOut ? 1u : 0u));
        EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{row.shown}));
    }
}

TEST_F(LabelLayoutTest, LineDrawablesTakeTheLabelsLookAndAlignmentSwitch) {
    auto label = MakeLabel("a\nb", 100.0f);
    label->SetFontName("Default");
    ASSERT_EQ(label->GetLineCount(), 2u);
    EXPECT_EQ(Line(*label, 1)->fontName, "Default");
    EXPECT_TRUE(Line(*label, 1)->pixelSnap);
    // The property is the inverse of the drawable's flag: true turns pixelSnap off. It has to
    // reach lines that exist already, not just those made later.
    ASSERT_TRUE(SetProperty(*label, "Disable text alignment", true));
    EXPECT_FALSE(Line(*label, 0)->pixelSnap);
    EXPECT_FALSE(Line(*label, 1)->pixelSnap);
}

TEST_F(LabelLayoutTest, MissingFontOrDrawableLeavesTheLabelPending) {
    auto label = MakeLabel("a\nb", 100.0f);
    ASSERT_EQ(label->GetLineCount(), 2u);
    // GetFont answers null for a name not in its table. The label then has no lines, and its line
    // height is 0.
    label->SetFontName("Missing");
    EXPECT_EQ(label->GetLineCount(), 0u) << "no font, no lines";
    EXPECT_FLOAT_EQ(label->GetLineHeight(), 0.0f);

    renderer->refuseTexts = true;
    label->SetFontName("Default");
    EXPECT_EQ(label->GetLineCount(), 0u);
    // Refused drawables leave the work pending, so the next Update tries again without any setter
    // being called.
    EXPECT_TRUE(label->IsLayoutPending());
    renderer->refuseTexts = false;
    label->Update(0.0f);
    EXPECT_EQ(label->GetLineCount(), 2u);
    EXPECT_FALSE(label->IsLayoutPending());
}

TEST_F(LabelLayoutTest, RefreshTextSetsTheWidthToTheWidestLine) {
    // The box is 10 wide, room for one character. RefreshText widens it to the longest line, four
    // characters of 10 px, and both lines stay whole.
    auto label = MakeLabel("ab\nabcd", 10.0f);
    label->RefreshText();
    EXPECT_FLOAT_EQ(label->GetWidth(), 40.0f);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"ab", "abcd"}));
}

class TextParagraphTest : public LabelFixture {};

TEST_F(TextParagraphTest, CountsParagraphsWithoutLines) {
    auto text = MakeLabel<CText>("a\n\nb", 100.0f);
    ASSERT_TRUE(text);
    EXPECT_EQ(LineTexts(*text), (std::vector<std::string>{"a", "b"}));
    // The empty paragraph between the breaks makes no line but keeps its number, so "b" belongs to
    // paragraph 2 and not 1.
    EXPECT_EQ(text->GetParagraphOfLine(), (std::vector<std::uint32_t>{0, 2}));
}

TEST_F(TextParagraphTest, ParagraphSpacingAddsOncePerBoundary) {
    auto text = MakeLabel<CText>("aa bb\ncc dd", 30.0f, 1);
    ASSERT_TRUE(SetProperty(*text, "Paragraph Spacing", 10.0f));
    text->SetHeight(100.0f);
    // Each paragraph is 50 px wide in a box of 30, so it breaks after its space: "aa " fills the
    // 30 exactly.
    ASSERT_EQ(LineTexts(*text), (std::vector<std::string>{"aa ", "bb", "cc ", "dd"}));
    EXPECT_EQ(text->GetParagraphOfLine(), (std::vector<std::uint32_t>{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(text->GetLineTop(2), 2 * 12.0f + 10.0f);
    text->SetVerticalAlign(4);
    EXPECT_FLOAT_EQ(text->GetLineTop(2), 58.0f) << "(100 - 12) * 2 / 3, no spacing";
}

} // namespace
} // namespace Velto::Test
