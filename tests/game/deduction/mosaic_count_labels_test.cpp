// The board's count labels (numbers, prefixes by index, the separator, "json:" keys from a
// "game.json" written by python3 json.dumps keeping its non-ASCII text as UTF-8), the texts they
// report to the font tools, and the clones of the board's particle templates.
#include "evidence_kit.h"

#include "engine/resource_files.h"
#include "game/effects/particle_effect_2d.h"
#include "io/json_manager.h"
#include "widgets/label.h"

#include <map>

namespace Velto::Test {
namespace mosaic_count_labels {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Fixture that puts a notice board behind a text hook fed from two sources: "json:" keys are
// answered from game.json, plain keys from the small dictionary below. Prefixes and separators in
// the tests are keys that pass through this hook.
class MosaicCountLabelsTest : public EvidenceKit {
protected:
    void SetUp() override {
        EvidenceKit::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeNoticeBoard());
        json = std::make_unique<CJSONManager>(std::string(VELTO_GAME_TESTS_DIR) + "/../data/deduction/game.json",
                                              [] { return std::string(); });
        // The hook captures this and reads json and dictionary on each call, so it may be used
        // only while the fixture is alive.
        core.resolveText = [this](const std::string& key, std::string& out) {
            SResourceServices services;
            services.json = json.get();
            // rfind with position 0 is a starts-with test. A "json:" key stops here whether or not
            // it resolved, so it never reaches the dictionary, and it counts as found only when
            // the text differs from the key.
            if (ResolveText(key, out, services) || key.rfind("json:", 0) == 0)
                return key.rfind("json:", 0) == 0 && out != key;
            const auto found = dictionary.find(key);
            // A missing key is handed back as its own text with a false result; the "NO_SUCH_KEY
            // 0" expectation rests on this.
            out = found != dictionary.end() ? found->second : key;
            return found != dictionary.end();
        };
    }
    void TearDown() override {
        // Cleared before the base teardown and before the members are destroyed, since a later
        // call would reach json and dictionary after their end.
        core.resolveText = nullptr;
        EvidenceKit::TearDown();
    }
    std::shared_ptr<CLabel> MakeLabel(const std::string& name, const std::string& font) {
        auto label = Make<CLabel>(name, board);
        EXPECT_TRUE(label);
        // EXPECT_TRUE does not stop the test, so a failed creation must not be dereferenced here.
        if (label)
            label->SetFontName(font);
        return label;
    }
    static reference_ptr<CLabel> Ref(const std::shared_ptr<CLabel>& label) {
        reference_ptr<CLabel> ref;
        ref = label;
        return ref;
    }
    // An entry that resolves to no label.
    reference_ptr<CLabel> DeadRef() {
        reference_ptr<CLabel> ref;
        // Assigning through the base reference gets past the CLabel type check, so the entry holds
        // a live panel that is not a label. This differs from an empty reference.
        reference_ptr<CRttiClass>& untyped = ref;
        untyped = std::static_pointer_cast<CRttiClass>(Make<CPanel>("NotALabel"));
        return ref;
    }

    std::unique_ptr<CJSONManager> json;
    // The trailing space belongs to the value: prefix and number are joined as they are, giving
    // "Evidence 3".
    std::map<std::string, std::string> dictionary{{"EVIDENCE", "Evidence "}};
};

TEST_F(MosaicCountLabelsTest, ThreeOfTwelveReadTwelveThreeAndThreeOfTwelve) {
    // Nine extra pieces join the notice board's three to make the twelve asserted next.
    for (int index = 0; index < 9; ++index)
        MakePiece("Extra" + std::to_string(index), {0.0f, 0.0f}, boots);
    ASSERT_EQ(board->GetLists().GetEvidences().size(), 12u);
    const auto all = MakeLabel("All", "a.ttf");
    const auto collected = MakeLabel("Collected", "a.ttf");
    const auto combined = MakeLabel("Combined", "a.ttf");
    board->GetCountLabels().allLabels = {Ref(all)};
    board->GetCountLabels().collectedLabels = {Ref(collected)};
    board->GetCountLabels().combinedLabels = {Ref(combined)};
    // Both counts are passed in, so no piece has to be collected: 3 goes to the collected label,
    // 12 to the all label, and both to the combined one around the default separator.
    board->GetCountLabels().Update(3, board->GetLists().GetEvidences().size());
    EXPECT_EQ(all->GetText(), "12");
    EXPECT_EQ(collected->GetText(), "3");
    EXPECT_EQ(combined->GetText(), "3/12");
}

TEST_F(MosaicCountLabelsTest, PrefixesGoByIndexAndUnresolvedLabelsKeepTheirs) {
    const auto second = MakeLabel("Second", "a.ttf");
    const auto third = MakeLabel("Third", "a.ttf");
    // The dead entry still occupies index 0, so Second pairs with prefix 1 and Third, at index 2,
    // is past the two prefixes. Both prefixes are the same text, so Third is the one that would
    // reveal a shift: it would read "Evidence 3".
    board->GetCountLabels().allLabels = {DeadRef(), Ref(second), Ref(third)};
    board->GetCountLabels().allPrefixes = {"EVIDENCE", "EVIDENCE"};
    const auto missing = MakeLabel("Missing", "a.ttf");
    board->GetCountLabels().collectedLabels = {Ref(missing)};
    // The space is part of the key, and so it also shows up before the number when the key is
    // displayed.
    board->GetCountLabels().collectedPrefixes = {"NO_SUCH_KEY "};
    board->GetCountLabels().Update(0, 3);
    EXPECT_EQ(second->GetText(), "Evidence 3") << "the prefix of index 1";
    EXPECT_EQ(third->GetText(), "3") << "no prefix entry";
    EXPECT_EQ(missing->GetText(), "NO_SUCH_KEY 0") << "a missing key shows the key";
}

TEST_F(MosaicCountLabelsTest, TheJsonSeparatorAndPrefixComeFromGameJsonByteForByte) {
    const auto combined = MakeLabel("Combined", "a.ttf");
    board->GetCountLabels().combinedLabels = {Ref(combined)};
    board->GetCountLabels().combinedPrefixes = {"json:evidence_prefix"};
    board->GetCountLabels().separator = "json:evidence_separator";
    board->GetCountLabels().Update(0, 3);
    // The literal is split after \xbc because the following "c" is a hex digit and would be read
    // as part of the escape.
    EXPECT_EQ(combined->GetText(), "Beweisst\xc3\xbc" "cke: 0 \xd0\xb8\xd0\xb7 3");
}

TEST_F(MosaicCountLabelsTest, TheFontToolsGetExactlyTheListedPairs) {
    const auto a = MakeLabel("A", "a.ttf");
    const auto b = MakeLabel("B", "b.ttf");
    const auto c = MakeLabel("C", "c.ttf");
    MosaicCountLabels& labels = board->GetCountLabels();
    labels.allLabels = {Ref(a)};
    // The second prefix has no label at its index, so it must not appear among the pairs.
    labels.allPrefixes = {"EVIDENCE", "UNREAD"};
    labels.collectedLabels = {DeadRef(), Ref(b)};
    labels.combinedLabels = {Ref(c)};
    labels.separator = "json:evidence_separator";
    Pairs pairs;
    labels.CollectPropertyPairs(pairs);
    // The vector comparison also fixes order and repeats: all, collected, then combined, digits
    // before the other text of each label. Keys are listed unresolved, and the dead entry adds
    // nothing.
    EXPECT_EQ(pairs, (Pairs{{"a.ttf", "0123456789"},
                            {"a.ttf", "EVIDENCE"},
                            {"b.ttf", "0123456789"},
                            {"c.ttf", "0123456789"},
                            {"c.ttf", "json:evidence_separator"}}));
}

TEST_F(MosaicCountLabelsTest, TheCountFieldsAreRegisteredInTheirGroup) {
    const auto& info = board->GetClassTypeInfo();
    for (const char* name : {"All Evidence count labels", "Collected Evidence count labels",
                             "Collected/All Evidence count labels", "All Evidence count label prefix",
                             "Collected Evidence count label prefix", "Collected/All Evidence count label prefix",
                             "Separator"})
        EXPECT_TRUE(info->FindField(std::string("Evidence Count.") + name)) << name;
    const auto separator = board->FindProperty("Separator", "Evidence Count");
    ASSERT_TRUE(separator);
    // Writing through the property and reading the struct member shows that the registered field
    // is bound to the separator the labels use.
    separator->SetText("json:evidence_separator");
    EXPECT_EQ(board->GetCountLabels().separator, "json:evidence_separator");
}

TEST_F(MosaicCountLabelsTest, AParticleCloneIsASeparateObjectMadeUnderThePlaceholderName) {
    auto spark = Make<CParticleEffect2D>("Spark", board);
    ASSERT_TRUE(spark);
    reference_ptr<CParticleEffect2D> ref;
    ref = spark;
    const std::shared_ptr<CParticleEffect2D> clone = CloneMosaicParticle(ref);
    ASSERT_TRUE(clone);
    EXPECT_NE(clone, spark);
    EXPECT_EQ(spark->GetName(), "Spark") << "the template has its name back";
    EXPECT_EQ(clone->GetName(), kMosaicParticlePlaceholder) << "made while the template bore it";
    // The clone starts as a child of its template, so whoever wants it elsewhere has to reparent
    // it.
    EXPECT_EQ(clone->GetParent(), spark);

    // The piece names its clone and takes it over.
    board->SetMainEvidenceSetParticle(spark);
    footprint->PlaceOnBoard();
    // Found under the footprint, not under the template, which shows that the piece has renamed
    // and reparented its clone.
    const auto placed = DynamicCast<CParticleEffect2D>(footprint->FindChild("EvidenceSetParticleFootprint"));
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->FindProperty("Auto Delete", "")->GetBoolValue());
    EXPECT_EQ(spark->GetName(), "Spark");

    EXPECT_FALSE(CloneMosaicParticle(reference_ptr<CParticleEffect2D>())) << "no template, no effect";
    board->SetMainEvidenceSetParticle(reference_ptr<CParticleEffect2D>());
    letterTop->PlaceOnBoard();
    EXPECT_TRUE(letterTop->IsSet()) << "the rest of the step runs";
}

} // namespace
} // namespace mosaic_count_labels
} // namespace Velto::Test
