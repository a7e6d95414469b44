// The choice of a hidden-object game's items: the draws, the name groups and their label
// widths, the candidates under the old and the new rule, the search's layout test (against a
// python model of it and a hand table of its passes), its difficulty score, crossover,
// mutation, decoding and generations, the driver end to end over a scene with a font of fixed
// advance, and the old logic's tables.
#include "game/hidden_objects/ho_item_find.h"

#include "core/random.h"
#include "gfx/gfx_renderer.h"
#include "ho_fixture.h"
#include "support/gfx_doubles.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_renderer.h"
#include "support/test_support.h"
#include "widgets/label.h"
#include "widgets/label_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace Velto::Test {
namespace {

// Sets up a scene in which label widths can be worked out by counting characters: a font of fixed
// advance, a renderer that hands it out as "Default", and a dictionary that tests fill with
// translations. The helpers build lists, items and games in the state the selection reads.
class HOItemFindTest : public HOFixture {
protected:
    void SetUp() override {
        HOFixture::SetUp();
        // Every character is 10 px wide, so a name of four letters measures 40 px and expected
        // widths can be written down by hand.
        font = std::make_shared<FixedAdvanceFont>(10.0f);
        renderer = std::make_shared<LabelRenderer>();
        renderer->fonts["Default"] = font;
        installation.emplace(renderer);
        dictionary = std::make_shared<DictionaryDouble>();
        core.locale = dictionary;
    }
    void TearDown() override {
        // The base goes first, so the scene is torn down while the renderer is still installed;
        // the installation is undone only afterwards.
        HOFixture::TearDown();
        installation.reset();
    }

    // A list that uses the search, 400 x 100 unless a test says otherwise.
    std::shared_ptr<CHOInventory> MakeSearchList(float width = 400.0f, float height = 100.0f) {
        auto list = MakeInventory("List");
        SetBoolField(list, "Use old logic", false);
        list->SetWidth(width);
        list->SetHeight(height);
        return list;
    }
    // The object name identifies one item, while the key is the name shown in the list. Items with
    // the same key form one group, so twins are made by giving two objects one key.
    std::shared_ptr<CHOItem> MakeItem(const std::string& object, const std::string& key, std::int32_t difficulty = 0) {
        auto item = Make<CHOItem>(object);
        item->FindProperty("HO Item name", "")->SetString(key);
        item->FindProperty("Item difficulty", "")->SetInt(difficulty);
        return item;
    }
    std::shared_ptr<CHOInstance> MakeGame(const std::string& name, std::int32_t order, std::int32_t count) {
        auto game = MakeInstance(name, order);
        game->SetRequiredItemsCount(count);
        return game;
    }
    // Returns the object names of the items a game has to collect, in list order, so twins stay
    // distinguishable. The game hands out weak pointers; an item that has been deleted shows up as
    // "(gone)" instead of shortening the list.
    static std::vector<std::string> Keys(const std::shared_ptr<CHOInstance>& game) {
        std::vector<std::weak_ptr<CHOItemBase>> items;
        game->GetItemsToCollect(items);
        std::vector<std::string> keys;
        for (const auto& item : items)
            keys.push_back(item.lock() ? item.lock()->GetName() : "(gone)");
        return keys;
    }

    std::shared_ptr<FixedAdvanceFont> font;
    std::shared_ptr<LabelRenderer> renderer;
    std::optional<RendererInstallation> installation;
    std::shared_ptr<DictionaryDouble> dictionary;
};

// Groups standing alone, of the given widths and difficulties, for the pure operations.
struct Groups {
    // All groups get the same line height unless a test needs otherwise. They carry no item, which
    // is enough for operations that look at widths or identity alone.
    explicit Groups(const std::vector<float>& widths, std::int32_t height = 12) {
        for (float width : widths) {
            auto entry = std::make_shared<CHOItemFindItem>();
            entry->labelWidth = width;
            entry->labelHeight = height;
            entries.push_back(entry);
        }
    }
    // A genome holds raw pointers into the entries, so it is valid only while this object lives.
    // Each call returns them in the order of the entries, which tests use as the reference order.
    HOItemFindGenome Genome() const {
        HOItemFindGenome genome;
        for (const auto& entry : entries)
            genome.push_back(entry.get());
        return genome;
    }
    HOItemFindItems entries;
};

// Seeded draws for the tables of random shapes.
struct Shapes {
    // The shapes come from a generator of their own, so making them takes no draws from the
    // engine's stream.
    explicit Shapes(unsigned int seed) : random(seed) {}
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // Label widths, on a grid of the step when one is given, which makes equal widths likely.
    std::vector<float> Widths(int count, float low, float high, float step = 0.0f) {
        std::vector<float> widths;
        for (int index = 0; index < count; ++index) {
            const float width = Uniform(low, high);
            // With a step of 0.5, a width of 37.3 becomes round(74.6) / 2 = 37.5. Without a step
            // the width is used as drawn.
            widths.push_back(step > 0.0f ? std::round(width / step) * step : width);
        }
        return widths;
    }
    std::mt19937 random;
};

// Random selection rests on this range: a draw that reached one would turn into an index equal to
// the size and read past the end of a genome. The bounds run from one entry, where the only index
// is 0, to sizes on both sides of the 10000 steps a draw can take.
TEST(HOItemFindDrawTest, DrawsStayBelowOneAndIndexesBelowTheirBound) {
    EngineSeedRand(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int draw = 0; draw < 20000; ++draw) {
        const float r = ItemFindDraw();
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 0.9999f);
    for (std::size_t n : {1u, 2u, 3u, 7u, 10u, 9999u, 10000u, 65536u})
        for (int draw = 0; draw < 2000; ++draw)
            ASSERT_LT(ItemFindIndex(n), n) << n;
    // (int)(0.9999 x n) for the largest draw.
    EXPECT_EQ(static_cast<std::size_t>(0.9999f * 10.0f), 9u);
}

// Items with one name become one group, kept at the place of its first item, so the three groups
// point at items 0, 1 and 5. The null entry is skipped, and the item without a name gets a group
// under a stand-alone text. The width includes the counter shown for twins.
TEST_F(HOItemFindTest, NameGroupsAreMeasuredAsTheListShowsThem) {
    dictionary->texts["KEY"] = "Schlüssel";
    std::vector<std::shared_ptr<CHOItemBase>> items = {MakeItem("Key 1", "KEY"), MakeItem("Ring", "RING"),
                                                       MakeItem("Key 2", "KEY"), nullptr, MakeItem("Key 3", "KEY"),
                                                       MakeItem("Nameless", "")};
    HOItemFindItems groups;
    CHOItemFindGeneticLogic::BuildItems(items, groups, font);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->item, items[0]);
    EXPECT_EQ(groups[1]->item, items[1]);
    EXPECT_EQ(groups[2]->item, items[5]);
    // "Schlüssel 3/3" is 13 code points of 10 px, "RING" 4, "HO NO NAME" 10.
    EXPECT_FLOAT_EQ(groups[0]->labelWidth, 130.0f);
    EXPECT_FLOAT_EQ(groups[1]->labelWidth, 40.0f);
    EXPECT_FLOAT_EQ(groups[2]->labelWidth, 100.0f);
    for (const auto& group : groups)
        EXPECT_EQ(group->labelHeight, 12);
    // Without a font nothing measures.
    HOItemFindItems unmeasured;
    // Grouping does not depend on the font: the same three groups come out, only with zero sizes.
    // The caller can therefore use the group count even when nothing can be measured.
    CHOItemFindGeneticLogic::BuildItems(items, unmeasured, nullptr);
    ASSERT_EQ(unmeasured.size(), 3u);
    EXPECT_EQ(unmeasured[0]->labelWidth, 0.0f);
    EXPECT_EQ(unmeasured[0]->labelHeight, 0);
}

// The scene holds one name owned by the game itself, one owned by another game and one owned by
// nobody. The old rule looks at each item's owner, so free twins pass. The new rule looks at
// names: KEY and BELL are both owned somewhere, which leaves Cup alone.
TEST_F(HOItemFindTest, CandidatesUnderTheOldAndTheNewRule) {
    auto list = MakeInventory("List");
    auto game = MakeGame("Game", 1, 5);
    auto other = MakeGame("Other", 2, 5);
    auto freeKey = MakeItem("Free key", "KEY");
    auto ownKey = MakeItem("Own key", "KEY");
    auto freeCup = MakeItem("Cup", "CUP");
    auto othersBell = MakeItem("Bell", "BELL");
    auto freeBell = MakeItem("Free bell", "BELL");
    ownKey->SetInstanceOwner(game);
    othersBell->SetInstanceOwner(other);
    CHOItemFindLogic logic(list);
    const auto names = [&] {
        std::vector<std::shared_ptr<CHOItemBase>> out;
        // The count first: the arguments of one call are evaluated in no set order.
        const auto counted = logic.CollectCandidates(out, game);
        // The returned count has to agree with the vector that was filled, whichever of the two a
        // caller relies on.
        EXPECT_EQ(counted, out.size());
        std::vector<std::string> result;
        for (const auto& item : out)
            result.push_back(item->GetName());
        return result;
    };
    // The old rule: every free item the game accepts.
    EXPECT_EQ(names(), (std::vector<std::string>{"Free key", "Cup", "Free bell"}));
    // The new rule leaves out free items named like an owned one, whoever owns it.
    SetBoolField(list, "Use old logic", false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Cup"}));
}

// The python model of the layout test, given one case a line: n widths, line height, area
// width and height, column limit, name spacing, line spacing; it prints the result and the
// column counts tried.
constexpr const char* kLayoutModel = R"(import math, sys
def layout(ws, lh, aw, ah, maxc, margin, spacing, tried):
    n = len(ws)
    if n == 0:
        return -1000.0
    ws = sorted(ws, reverse=True)
    s = sum(math.trunc(w) for w in ws)
    c = int(min(int(aw / (s / n)), n, maxc)) if s > 0 else 0
    result = -1000.0
    k = 0
    while True:
        for h in range(c, 0, -1):
            rem = n % h
            ok = rem == 0 if k == 0 else (rem == 0 or rem >= int(math.fmod(h - k, h)))
            if not ok:
                continue
            tried.append(h)
            rows = -(-n // h)
            col = sum(ws[i] for i in range(0, n, rows))
            height = (lh + lh * spacing) * rows
            width = col + margin * (col / h) * (h - 1)
            if aw > width:
                if ah >= height:
                    return max(result, aw - width)
            else:
                result = max(result, aw - width)
        if k > c:
            break
        k += 1
    return result
for line in open(sys.argv[1]):
    v = [float(x) for x in line.split()]
    n = int(v[0])
    tried = []
    r = layout(v[1:1 + n], *v[1 + n:1 + n + 6], tried=tried)
    print('%.4f' % r, ' '.join(str(h) for h in tried))
)";

// Widths are sorted downwards, so the first label of each column is its widest and the sum of
// these gives the block's width before gaps. The first pass takes only column counts that divide
// the labels evenly; later passes allow ever shorter last rows. The first layout that fits both
// ways returns the width left over. Otherwise the answer is the smallest overflow met, or -1000 if
// no layout was too wide.
TEST(HOItemFindLayoutTest, TheLayoutTestAgreesWithItsModelAndItsPasses) {
    struct Case {
        const char* what;
        std::vector<float> widths;
        std::int32_t lineHeight;
        SHOItemFindArea area;
        int sign;  // 1 fits, 0 does not fit (non-positive), -1 the -1000 of no layout
    };
    // Take the six labels at 400 px: the total of 380 allows six columns at most. Six need 380 +
    // 0.5 x 63.3 x 5 = 538, too wide. Five and four do not divide six. Three columns are headed by
    // 120, 60 and 40, so they need 220 + 0.5 x 73.3 x 2 = 293.3; two rows of 24 px are 48 high,
    // and 106.7 is left over.
    const std::vector<Case> cases = {
        {"an empty slice", {}, 12, {400, 100, 100, 0.5f, 0.2f}, -1},
        {"seven labels, three columns at most, none tall enough", {100, 100, 100, 100, 100, 100, 100}, 12,
         {350, 0, 100, 0.5f, 0.2f}, 0},
        {"six labels in rows of two", {120, 80, 60, 50, 40, 30}, 20, {400, 100, 100, 0.5f, 0.2f}, 1},
        {"one row of six", {120, 80, 60, 50, 40, 30}, 20, {800, 30, 100, 0.5f, 0.2f}, 1},
        {"too wide in one column", {200, 100, 100}, 12, {150, 100, 100, 0.5f, 0.2f}, 0},
        {"wide enough but too tall", {50, 40, 30, 20}, 30, {400, 20, 100, 0.5f, 0.2f}, -1},
        {"the column limit", {50, 50, 50, 50}, 10, {400, 30, 1, 0.5f, 0.2f}, -1},
        {"the column limit lifted", {50, 50, 50, 50}, 10, {400, 30, 4, 0.5f, 0.2f}, 1},
        {"zero widths", {0, 0, 0}, 12, {400, 100, 100, 0.5f, 0.2f}, -1},
        {"widths below one pixel", {0.5f, 0.5f}, 12, {400, 100, 100, 0.5f, 0.2f}, -1},
        {"a total below the count", {1.5f, 0.5f, 0.5f}, 12, {400, 100, 100, 0.5f, 0.2f}, 1},
        {"uneven widths, just too wide", {90, 85.5f, 70, 64, 40, 33, 20}, 16, {300, 40, 100, 0.5f, 0.2f}, 0},
        {"uneven widths in two rows", {90, 85.5f, 70, 64, 40, 33, 20}, 16, {340, 40, 100, 0.5f, 0.2f}, 1},
    };
    TempDir dir;
    WriteFileBytes(dir.File("model.py"), kLayoutModel);
    std::ostringstream input;
    for (const Case& c : cases) {
        // The model reads the fields by position: the number of widths, the widths, then line
        // height, area width and height, column limit, name spacing and line spacing. The order
        // here must stay the same as the one it unpacks.
        input << c.widths.size();
        for (float w : c.widths)
            input << ' ' << w;
        input << ' ' << c.lineHeight << ' ' << c.area.width << ' ' << c.area.height << ' ' << c.area.maxColumns << ' '
              << c.area.nameSpacing << ' ' << c.area.minLineSpacing << '\n';
    }
    WriteFileBytes(dir.File("cases.txt"), input.str());
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("model.py") + "' '" + dir.File("cases.txt") + "' > '" +
                      dir.File("out.txt") + "'"),
              0);
    std::istringstream output(ReadFileBytes(dir.File("out.txt")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line;
        // The model prints one line for each input line, in order, so the outputs are matched with
        // the cases by reading both in step.
        ASSERT_TRUE(std::getline(output, line));
        std::istringstream fields(line);
        float expected = 0.0f;
        fields >> expected;
        std::vector<std::int32_t> expectedTried;
        for (std::int32_t h; fields >> h;)
            expectedTried.push_back(h);
        Groups groups(c.widths, c.lineHeight);
        // Passing a vector makes the test record every column count it tries. Comparing the whole
        // sequence catches a wrong pass order even where the final number happens to agree.
        std::vector<std::int32_t> tried;
        const float result = CHOItemFindInstance(c.area).EvaluateLayout(groups.Genome(), &tried);
        // The model prints four decimals and computes in double precision, so the result is
        // compared with a tolerance; the column counts must match exactly.
        EXPECT_NEAR(result, expected, 1e-3f);
        EXPECT_EQ(tried, expectedTried);
        // The sign was set by hand and does not come from the model, so a mistake made alike in
        // the model and in the code would still show here.
        if (c.sign > 0)
            EXPECT_GT(result, 0.0f);
        else if (c.sign == 0)
            EXPECT_TRUE(result <= 0.0f && result > -1000.0f) << result;
        else
            EXPECT_EQ(result, -1000.0f);
    }
    // Worked out by hand: seven labels with three columns try one column in pass 0, two and
    // one in pass 1 (7 mod 3 = 1 is below 2), then every count in passes 2 to 4; only three
    // columns are too wide: 300 + 0.5 x 100 x 2 = 400, 50 past the area's 350.
    Groups seven({100, 100, 100, 100, 100, 100, 100});
    std::vector<std::int32_t> tried;
    // The case is picked by its place in the table, so it has to remain the second entry.
    EXPECT_FLOAT_EQ(CHOItemFindInstance(cases[1].area).EvaluateLayout(seven.Genome(), &tried), -50.0f);
    EXPECT_EQ(tried, (std::vector<std::int32_t>{1, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1}));
}

// The score measures how far the shares of easy, medium and hard lie from 0.7, 0.2 and 0.1: it is
// one minus the sum of the distances divided by 2.4. A block that cannot be laid out gets the
// negative layout result instead, so any positive score means that the block fits.
TEST_F(HOItemFindTest, DifficultySharesAndTheScoreOfABlock) {
    // Ten groups: seven easy (one of them difficulty 5, which counts as easy), two medium, one hard.
    const std::int32_t difficulties[] = {0, 0, 0, 0, 0, 0, 5, 1, 1, 2};
    HOItemFindItems entries;
    HOItemFindGenome block;
    for (std::size_t index = 0; index < std::size(difficulties); ++index) {
        auto entry = std::make_shared<CHOItemFindItem>();
        // Difficulty is read through the group's item, so these entries need a real one, unlike
        // those used for pure layout.
        entry->item = MakeItem("Item " + std::to_string(index), "NAME_" + std::to_string(index), difficulties[index]);
        entry->labelWidth = 30.0f;
        entry->labelHeight = 12;
        entries.push_back(entry);
        block.push_back(entry.get());
    }
    float easy = 0.0f;
    float medium = 0.0f;
    float hard = 0.0f;
    CHOItemFindInstance::CountDifficulties(block, easy, medium, hard);
    EXPECT_FLOAT_EQ(easy, 0.7f);
    EXPECT_FLOAT_EQ(medium, 0.2f);
    EXPECT_FLOAT_EQ(hard, 0.1f);
    // Ten labels of 30 px fit 400 x 100: the mix scores 1 exactly.
    const SHOItemFindArea area{400, 100, 100, 0.5f, 0.2f};
    // Ten columns would take 300 + 135 = 435 px and are too wide. Five columns take 150 + 60 = 210
    // px in two rows of 14.4 px, which fits, so the score is decided by the mix alone.
    CHOItemFindInstanceSpace space(std::vector<std::int32_t>{10}, area, {});
    EXPECT_FLOAT_EQ(space.Evaluate(block), 1.0f);
    // All hard: 1 - (0.7 + 0.2 + 0.9) / 2.4 = 0.25.
    for (const auto& entry : entries)
        entry->item->FindProperty("Item difficulty", "")->SetInt(2);
    EXPECT_NEAR(space.Evaluate(block), 0.25f, 1e-6f);
    // The lowest instance rules: a second block that cannot be filled gives -1000.
    CHOItemFindInstanceSpace two(std::vector<std::int32_t>{10, 3}, area, {});
    // The first block uses up all ten entries, leaving an empty slice for the second. Its -1000
    // outweighs the good first block because the space returns the lowest score among its
    // instances.
    EXPECT_EQ(two.Evaluate(block), -1000.0f);
    // An area too low for any row: only the ten columns are too wide, by 300 + 0.5 x 30 x 9 - 400.
    CHOItemFindInstanceSpace low(std::vector<std::int32_t>{10}, SHOItemFindArea{400, 10, 100, 0.5f, 0.2f}, {});
    EXPECT_FLOAT_EQ(low.Evaluate(block), -35.0f);
}

// A child takes one parent's entries up to the cut and then the entries it still lacks, in the
// other parent's order. This keeps each child a permutation of the pool, so no group can be
// assigned twice or get lost.
TEST(HOItemFindOperatorsTest, CrossoverKeepsPermutationsAndFollowsItsCut) {
    Groups pool(std::vector<float>(9, 10.0f));
    const HOItemFindGenome base = pool.Genome();
    EngineSeedRand(2024);
    const std::multiset<const CHOItemFindItem*> all(base.begin(), base.end());
    for (int run = 0; run < 1000; ++run) {
        CHOItemFindSolution a;
        CHOItemFindSolution b;
        a.genome = base;
        b.genome = base;
        // Both parents are shuffled from the same base: each step swaps the last open place with a
        // drawn one at or below it, down to the second entry.
        for (std::size_t i = base.size(); i > 1; --i) {
            std::swap(a.genome[i - 1], a.genome[ItemFindIndex(i)]);
            std::swap(b.genome[i - 1], b.genome[ItemFindIndex(i)]);
        }
        HOItemFindSolutionPtr one;
        HOItemFindSolutionPtr two;
        CHOItemFindGeneticLogic::Crossover(a, b, one, two);
        ASSERT_TRUE(one && two);
        // Comparing multisets ignores order but notices both a missing entry and a doubled one.
        // The run number is printed because a failure depends on the draws made so far.
        ASSERT_EQ(std::multiset<const CHOItemFindItem*>(one->genome.begin(), one->genome.end()), all) << run;
        ASSERT_EQ(std::multiset<const CHOItemFindItem*>(two->genome.begin(), two->genome.end()), all) << run;
        // A fitness of -100 marks a solution that has not been evaluated yet, so a child does not
        // inherit its parent's score.
        EXPECT_EQ(one->fitness, -100.0f);
    }
    // A hand table over six entries: a = 0 1 2 3 4 5, b = 5 3 1 0 2 4. Cut 2 gives 0 1 | 5 3 2 4
    // and 5 3 | 0 1 2 4; cut 0 gives b and a.
    Groups six(std::vector<float>(6, 10.0f));
    const auto g = [&](std::initializer_list<int> order) {
        HOItemFindGenome genome;
        for (int at : order)
            genome.push_back(six.entries[static_cast<std::size_t>(at)].get());
        return genome;
    };
    CHOItemFindSolution a;
    CHOItemFindSolution b;
    a.genome = g({0, 1, 2, 3, 4, 5});
    b.genome = g({5, 3, 1, 0, 2, 4});
    // Seeds whose first draw gives the cut (int)(6 r).
    const auto seedFor = [](std::size_t cut) {
        for (unsigned int seed = 1;; ++seed) {
            EngineSeedRand(seed);
            if (static_cast<std::size_t>(static_cast<float>(EngineRand() % 10000) / 10000.0f * 6.0f) == cut) {
                EngineSeedRand(seed);
                return;
            }
        }
    };
    HOItemFindSolutionPtr one;
    HOItemFindSolutionPtr two;
    seedFor(2);
    CHOItemFindGeneticLogic::Crossover(a, b, one, two);
    EXPECT_EQ(one->genome, g({0, 1, 5, 3, 2, 4}));
    EXPECT_EQ(two->genome, g({5, 3, 0, 1, 2, 4}));
    // With cut 0 nothing is kept from the first parent, so each child is a full copy of the other
    // parent.
    seedFor(0);
    CHOItemFindGeneticLogic::Crossover(a, b, one, two);
    EXPECT_EQ(one->genome, b.genome);
    EXPECT_EQ(two->genome, a.genome);
    // One entry each: the cut is always 0, the children the parents in swapped roles.
    Groups single({10.0f, 20.0f});
    CHOItemFindSolution p;
    CHOItemFindSolution q;
    p.genome = {single.entries[0].get()};
    q.genome = {single.entries[1].get()};
    CHOItemFindGeneticLogic::Crossover(p, q, one, two);
    EXPECT_EQ(one->genome, q.genome);
    EXPECT_EQ(two->genome, p.genome);
}

// Mutation works on a copy. The parent may still be part of the population, so its genome must
// stay as it was, and the copy's score is reset because its order has changed.
TEST(HOItemFindOperatorsTest, MutationSwapsTwoEntriesOfANewSolution) {
    Groups pool(std::vector<float>(5, 10.0f));
    auto solution = std::make_shared<CHOItemFindSolution>();
    solution->genome = pool.Genome();
    solution->fitness = 0.5f;
    EngineSeedRand(99);
    for (int run = 0; run < 200; ++run) {
        const HOItemFindSolutionPtr mutated = CHOItemFindGeneticLogic::Mutate(solution);
        ASSERT_NE(mutated, solution);
        EXPECT_EQ(mutated->fitness, -100.0f);
        int differing = 0;
        for (std::size_t i = 0; i < 5; ++i)
            differing += mutated->genome[i] != solution->genome[i] ? 1 : 0;
        // Exactly two places differ in each run, so the two positions drawn are always distinct;
        // drawing one position twice would give zero.
        ASSERT_EQ(differing, 2) << run;
    }
    EXPECT_EQ(solution->genome, pool.Genome()) << "the parent is left alone";
    // With fewer than two entries there is nothing to swap, and the very same pointer comes back
    // instead of a copy.
    for (std::size_t size : {0u, 1u}) {
        auto small = std::make_shared<CHOItemFindSolution>();
        const HOItemFindGenome whole = pool.Genome();
        small->genome.assign(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(CHOItemFindGeneticLogic::Mutate(small), small) << size;
    }
}

// The genome holds only free groups; each instance's own groups are put in front of its block as
// the slice is read. Later constraints go in front of earlier ones, so X then Y comes out as Y X.
// Owned groups count towards the block: instance 0 takes nothing from the genome, and instance 1
// takes two entries after Z.
TEST(HOItemFindOperatorsTest, SlicesOpenWithTheInstancesOwnGroups) {
    Groups free({10, 11, 12, 13, 14});
    Groups own({20, 21, 22});
    const HOItemFindGenome genome = free.Genome();
    const auto A = free.entries[0].get();
    const auto B = free.entries[1].get();
    const auto C = free.entries[2].get();
    const auto X = own.entries[0].get();
    const auto Y = own.entries[1].get();
    const auto Z = own.entries[2].get();
    const SHOItemFindArea area{400, 100, 100, 0.5f, 0.2f};
    // Instance 0 owns X then Y, instance 1 owns Z: Y X | Z A B | C D E.
    CHOItemFindInstanceSpace space(std::vector<std::int32_t>{2, 3},
                                   area, {{0, own.entries[0]}, {0, own.entries[1]}, {1, own.entries[2]}});
    HOItemFindGenome slice;
    space.GetInstanceSliceByIndex(genome, 0, slice);
    EXPECT_EQ(slice, (HOItemFindGenome{Y, X}));
    slice.clear();
    space.GetInstanceSliceByIndex(genome, 1, slice);
    EXPECT_EQ(slice, (HOItemFindGenome{Z, A, B}));
    slice.clear();
    // Offsets count along the combined row of eight, owned groups included: Y X Z A B C D E.
    // Position 6 is therefore D, and asking for ten entries yields D and E.
    space.GetInstanceSlice(genome, 6, 10, slice);
    EXPECT_EQ(slice.size(), 2u) << "clipped to the end";
    slice.clear();
    space.GetInstanceSlice(genome, 8, 2, slice);
    EXPECT_TRUE(slice.empty()) << "an offset past the end gives nothing";
    // A block starting past the end: its own group is appended.
    CHOItemFindInstanceSpace far(std::vector<std::int32_t>{10, 3}, area, {{1, own.entries[2]}});
    slice.clear();
    far.GetInstanceSliceByIndex(HOItemFindGenome{A, B, C}, 1, slice);
    EXPECT_TRUE(slice.empty());
    slice.clear();
    far.GetInstanceSlice(HOItemFindGenome{A, B, C}, 0, 10, slice);
    EXPECT_EQ(slice, (HOItemFindGenome{A, B, C, Z}));
}

// A try that cannot fit makes only the draws of its search: the generator must end where a whole
// search of that size, built and run, leaves it, under a hold of the stream or without one.
TEST(HOItemFindOperatorsTest, TheDrawsOfASearchAreThoseOfAWholeOne) {
    const SHOItemFindArea area{400, 100, 100, 0.5f, 0.2f};
    const struct {
        std::int32_t generations;
        std::int32_t population;
        std::size_t pool;
    } shapes[] = {{0, 20, 40}, {1, 3, 5}, {3, 1, 4}, {5, 20, 1}, {5, 20, 2}, {4, 7, 0}, {100, 20, 40}, {20, 5, 9}};
    for (const auto& shape : shapes) {
        for (const bool held : {false, true}) {
            SCOPED_TRACE(std::to_string(shape.generations) + " generations of " + std::to_string(shape.population) +
                         " over " + std::to_string(shape.pool) + (held ? ", held" : ""));
            std::vector<float> widths;
            for (std::size_t index = 0; index < shape.pool; ++index)
                widths.push_back(20.0f + static_cast<float>(index * 7 % 50));
            Groups pool(widths);
            for (unsigned int seed = 1; seed <= 3; ++seed) {
                EngineSeedRand(seed);
                {
                    // The hold is optional so that one body covers both ways. The braces end it
                    // before the next draw, so that draw is always taken from the released stream.
                    std::optional<CEngineRandHold> hold;
                    if (held)
                        hold.emplace();
                    CHOItemFindGeneticLogic search(
                        shape.generations, shape.population, pool.entries,
                        std::make_shared<CHOItemFindInstanceSpace>(std::vector<std::int32_t>{2, 3}, area,
                                                                   std::vector<CHOItemFindConstraint>{}));
                    // Run is told not to stop early; otherwise the number of draws would depend on
                    // when a fitting solution turned up and not just on the shape.
                    search.Run(false);
                }
                // The next number serves as a fingerprint of the generator's position. If the
                // short way made one draw more or fewer, the two would part here.
                const int next = EngineRand();
                EngineSeedRand(seed);
                {
                    std::optional<CEngineRandHold> hold;
                    if (held)
                        hold.emplace();
                    CHOItemFindGeneticLogic::MakeDrawsOfASearch(shape.generations, shape.population, shape.pool);
                }
                EXPECT_EQ(EngineRand(), next) << "seed " << seed;
            }
        }
    }
}

// The test without its record of tries skips the counts a pass tries again: the same answer
// as with the record, which the model above checks, over many shapes.
TEST(HOItemFindLayoutTest, TheLayoutTestAnswersAlikeWithoutItsRecord) {
    // The record slows the test down, so the search runs without it and skips repeated counts.
    // Skipping must not alter the answer, which is why it is compared here over 2000 random blocks
    // and areas.
    Shapes shapes(11);
    int fits = 0;
    int tooWide = 0;
    for (int round = 0; round < 2000; ++round) {
        const int count = shapes.Pick(1, 30);
        Groups groups(shapes.Widths(count, 2.0f, 160.0f), shapes.Pick(8, 30));
        const SHOItemFindArea area{shapes.Uniform(50.0f, 1200.0f), shapes.Uniform(5.0f, 200.0f),
                                   static_cast<std::uint32_t>(shapes.Pick(1, 40)), shapes.Uniform(0.0f, 1.0f),
                                   shapes.Uniform(0.0f, 1.0f)};
        const CHOItemFindInstance test(area);
        std::vector<std::int32_t> tried;
        const float recorded = test.EvaluateLayout(groups.Genome(), &tried);
        // Exact equality is meant: both ways do the same arithmetic on the counts they try, and a
        // tiny difference could already reorder solutions in the search.
        EXPECT_EQ(test.EvaluateLayout(groups.Genome()), recorded) << "round " << round;
        (recorded > 0.0f ? fits : tooWide) += recorded > -1000.0f ? 1 : 0;
    }
    // The two totals make sure the random shapes reach both outcomes often enough; results of
    // exactly -1000 add to neither.
    EXPECT_GT(fits, 200);
    EXPECT_GT(tooWide, 200);
}

// Whether a space may fit, against every order of small pools: where it says no, no genome has
// a positive fitness; for one block over the pool alone it says yes exactly when some block fits.
TEST(HOItemFindLayoutTest, NoGenomeFitsWhereTheNarrowestLabelsDoNot) {
    // MayFit lets the selection skip a search that is bound to fail, so a false answer must be a
    // proof. With six groups there are only 720 orders, few enough to evaluate them all and
    // compare the best with the answer.
    Shapes shapes(7);
    int proven = 0;
    int open = 0;
    for (int round = 0; round < 300; ++round) {
        Groups pool(shapes.Widths(6, 5.0f, 140.0f, 0.5f));
        Groups own({shapes.Uniform(5.0f, 140.0f)});
        const SHOItemFindArea area{shapes.Uniform(60.0f, 400.0f), shapes.Uniform(10.0f, 90.0f),
                                   static_cast<std::uint32_t>(shapes.Pick(1, 6)),
                                   std::array<float, 3>{0.0f, 0.5f, 1.0f}[static_cast<std::size_t>(shapes.Pick(0, 2))],
                                   0.2f};
        const bool alone = round % 3 == 0;
        // The count runs from zero to seven, one more than the pool holds, so empty blocks and
        // blocks that cannot be filled are covered too.
        std::vector<std::int32_t> counts{shapes.Pick(0, 7)};
        std::vector<CHOItemFindConstraint> constraints;
        if (!alone) {
            counts.push_back(shapes.Pick(0, 5));
            if (round % 2 == 0)
                constraints.push_back({shapes.Pick(0, 1), own.entries[0]});
        }
        const CHOItemFindInstanceSpace space(counts, area, constraints);
        HOItemFindGenome genome = pool.Genome();
        // next_permutation walks through all orders only when it starts from the sorted one; it
        // returns false once it wraps round, which ends the loop.
        std::sort(genome.begin(), genome.end());
        // Starts below -1000, the lowest layout result, so the first evaluation always replaces
        // it.
        float best = -2000.0f;
        do
            best = std::max(best, space.Evaluate(genome));
        while (std::next_permutation(genome.begin(), genome.end()));
        const bool mayFit = space.MayFit(pool.entries);
        SCOPED_TRACE("round " + std::to_string(round));
        // The promise goes one way here. With several blocks or owned groups, a true answer means
        // merely that failure was not proven, so nothing is checked in that case.
        if (!mayFit)
            EXPECT_LE(best, 0.0f);
        if (alone)
            EXPECT_EQ(mayFit, best > 0.0f);
        (mayFit ? open : proven) += 1;
    }
    // Both answers must turn up often enough, or the loop could pass while testing one side alone.
    EXPECT_GT(proven, 30);
    EXPECT_GT(open, 30);
    // Labels of different heights prove nothing: the widest of a block sets its line height.
    Groups tall({300.0f});
    Groups low({10.0f}, 4);
    HOItemFindItems mixed{tall.entries[0], low.entries[0]};
    const SHOItemFindArea narrow{100, 100, 100, 0.5f, 0.2f};
    // A label of 300 px in an area of 100 px cannot fit, and equal line heights make that
    // provable. The mixed pool still contains the same label, yet gets true: a true answer here
    // says the shortcut does not apply, not that a layout exists.
    EXPECT_FALSE(CHOItemFindInstanceSpace(std::vector<std::int32_t>{2}, narrow, {}).MayFit(tall.entries));
    EXPECT_TRUE(CHOItemFindInstanceSpace(std::vector<std::int32_t>{2}, narrow, {}).MayFit(mixed));
}

// Only the first entry of a genome counts, since the block has size one. An easy group gives 1 -
// (0.3 + 0.2 + 0.1) / 2.4 = 0.75, a hard one 1 - (0.7 + 0.2 + 0.9) / 2.4 = 0.25. Orders thus
// differ in fitness by which group stands first, and every one of them is feasible.
TEST_F(HOItemFindTest, GenerationsSortBestFirstBreedOddPopulationsUpAndKeepNoElite) {
    // Blocks of one: only the easy group scores 0.75, the hard ones 0.25.
    const SHOItemFindArea area{400, 100, 100, 0.5f, 0.2f};
    HOItemFindItems pool;
    for (int index = 0; index < 6; ++index) {
        auto entry = std::make_shared<CHOItemFindItem>();
        entry->item = MakeItem("G" + std::to_string(index), "G" + std::to_string(index), index == 0 ? 0 : 2);
        entry->labelWidth = 30.0f;
        entry->labelHeight = 12;
        pool.push_back(entry);
    }
    // Takes the population first and the generations second, the reverse of the constructor it
    // calls.
    const auto make = [&](std::int32_t population, std::int32_t generations) {
        return CHOItemFindGeneticLogic(generations, population, pool,
                                       std::make_shared<CHOItemFindInstanceSpace>(std::vector<std::int32_t>{1}, area,
                                                                                  std::vector<CHOItemFindConstraint>{}));
    };
    EngineSeedRand(5);
    auto odd = make(3, 1);
    // The constructor draws the first population at the size asked for but evaluates nothing;
    // fitness is filled in by Run.
    ASSERT_EQ(odd.GetPopulation().size(), 3u);
    for (const auto& solution : odd.GetPopulation()) {
        EXPECT_EQ(solution->fitness, -100.0f);
        EXPECT_EQ(solution->genome.size(), pool.size());
    }
    odd.Run(false);
    // Pairs are rounded up, so three solutions breed two pairs and leave four children.
    EXPECT_EQ(odd.GetPopulation().size(), 4u) << "two pairs for three";
    for (std::size_t i = 1; i < odd.GetPopulation().size(); ++i)
        EXPECT_GE(odd.GetPopulation()[i - 1]->fitness, odd.GetPopulation()[i]->fitness);
    EXPECT_EQ(make(1, 0).GetPopulation().size(), 2u) << "a population of at least two";
    // No elite is carried over: the best solutions of the first generation survive only as
    // parents drawn and passed on unchanged, so sometimes none of them is left.
    int lost = 0;
    for (unsigned int seed = 1; seed <= 100; ++seed) {
        EngineSeedRand(seed);
        auto search = make(4, 1);
        float firstBest = -2000.0f;
        for (const auto& solution : search.GetPopulation())
            firstBest = std::max(firstBest, search.GetSpace().Evaluate(solution->genome));
        // Solutions are compared by pointer: a parent passed on unchanged is the same object,
        // while a child with an equal genome is not. Several may share the best score, so all of
        // them are remembered.
        std::set<const CHOItemFindSolution*> best;
        for (const auto& solution : search.GetPopulation())
            if (search.GetSpace().Evaluate(solution->genome) == firstBest)
                best.insert(solution.get());
        search.Run(false);
        bool kept = false;
        for (const auto& solution : search.GetPopulation()) {
            // After a run each survivor's stored fitness belongs to its own genome; a child still
            // at -100, or carrying a parent's old score, would fail here.
            ASSERT_EQ(solution->fitness, search.GetSpace().Evaluate(solution->genome));
            kept = kept || best.count(solution.get()) > 0;
        }
        lost += kept ? 0 : 1;
    }
    EXPECT_GT(lost, 0);
    // The early stop ends at the first feasible generation.
    EngineSeedRand(3);
    auto stopping = make(20, 100);
    // A single label of 30 px fits the area, so the first generation already has a positive
    // fitness and the search ends far short of 100 rounds of 20.
    stopping.Run(true);
    EXPECT_GT(stopping.GetBestFitness(), 0.0f);
    EXPECT_LT(stopping.GetEvaluations(), 100 * 20);
}

// Follows one selection from start to end: six names, blocks of three and two, one item left over.
// The result has to agree from both sides, in the list each game collects and in the owner each
// item reports.
TEST_F(HOItemFindTest, TheSearchGivesEachGameItsBlockAndWritesItIntoTheGames) {
    MakeSearchList();
    auto first = MakeGame("First", 1, 3);
    auto second = MakeGame("Second", 2, 2);
    std::vector<std::shared_ptr<CHOItem>> items;
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        items.push_back(MakeItem(name, name));
    EngineSeedRand(11);
    // The list made above is looked up in the scene instead of being passed on, the way a
    // selection reaches it without a pointer to it.
    auto list = CHOInventory::FindHOInventory(false, false);
    CHOItemFindLogic logic(list);
    logic.SelectItems(*hierarchy);
    EXPECT_EQ(logic.GetLastTries(), 1);
    const std::vector<std::string> one = Keys(first);
    const std::vector<std::string> two = Keys(second);
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 2u);
    std::set<std::string> together(one.begin(), one.end());
    together.insert(two.begin(), two.end());
    EXPECT_EQ(together.size(), 5u) << "disjoint blocks";
    EXPECT_TRUE(first->IsItemsAssigned() && second->IsItemsAssigned());
    EXPECT_EQ(first->GetRealItemsToFound(), 3);
    EXPECT_EQ(second->GetRealItemsToFound(), 2);
    int unowned = 0;
    for (const auto& item : items) {
        const auto owner = item->GetInstanceOwner();
        if (!owner)
            ++unowned;
        else
            EXPECT_EQ(std::count((owner == first ? one : two).begin(), (owner == first ? one : two).end(),
                                 item->GetName()),
                      1);
    }
    EXPECT_EQ(unowned, 1);
    // A later start selects nothing again.
    auto late = MakeItem("G", "G");
    // Both games are marked as assigned by now, so a second call leaves them alone, and the new
    // item stays without an owner even though it would be a candidate.
    logic.SelectItems(*hierarchy);
    EXPECT_EQ(Keys(first), one);
    EXPECT_EQ(Keys(second), two);
    EXPECT_FALSE(late->GetInstanceOwner());

    // The same seed over the same scene gives the same choice.
    for (const auto& game : {first, second}) {
        // Brings the scene back to its state before the selection: no owners and no assigned mark.
        // Missing either would make the repeat a different selection, or none at all.
        for (const auto& item : game->GetOwnedItems())
            item->SetInstanceOwner(nullptr);
        game->SetItemsAssigned(false);
    }
    // The late item would enlarge the pool and so change what each draw selects; the comparison
    // needs the same candidates as well as the same seed.
    hierarchy->DeleteObject(late);
    EngineSeedRand(11);
    logic.SelectItems(*hierarchy);
    EXPECT_EQ(Keys(first), one);
    EXPECT_EQ(Keys(second), two);
}

// Four names cannot fill nine places or six, so the counts drop for all games together until three
// places remain. An unfilled block scores -1000 even when the others fit, which is what forces the
// retries.
TEST_F(HOItemFindTest, TooFewNamesLowerEveryCountByOnePerTry) {
    MakeSearchList();
    auto a = MakeGame("A", 1, 3);
    auto b = MakeGame("B", 2, 3);
    auto c = MakeGame("C", 3, 3);
    for (const char* name : {"W", "X", "Y", "Z"})
        MakeItem(name, name);
    EngineSeedRand(4);
    CHOItemFindLogic logic(CHOInventory::FindHOInventory(false, false));
    logic.SelectItems(*hierarchy);
    // 3/3/3 and 2/2/2 leave the last block empty; 1/1/1 fits.
    EXPECT_EQ(logic.GetLastTries(), 3);
    for (const auto& game : {a, b, c}) {
        EXPECT_EQ(game->GetRequiredItemsCount(), 1) << game->GetName();
        // The lowered count is written to the game's property as well, so code that reads either
        // one sees the number of names really chosen.
        std::int32_t stored = 0;
        EXPECT_TRUE(game->FindProperty("HO Required Items count", "")->GetInt(stored));
        EXPECT_EQ(stored, 1);
        EXPECT_EQ(Keys(game).size(), 1u) << game->GetName();
    }
}

// A seeded selection over a scene that needs retries, with twins and an owned item, gives the
// choice recorded when the search was first written: what the search may be made to cost
// must not change what it chooses.
TEST_F(HOItemFindTest, ASeededSelectionChoosesAsRecorded) {
    MakeSearchList(150.0f, 40.0f);
    // The games' order differs from the order they are created in: Second comes first. This way a
    // selection that went by creation would not match the record.
    auto first = MakeGame("First", 2, 7);
    auto second = MakeGame("Second", 1, 6);
    auto third = MakeGame("Third", 3, 5);
    const char* const names[] = {"INK",  "MAP",    "LANTERN", "KEY",   "FAN",   "TELESCOPE", "BELL",
                                 "CUP",  "MASK",   "OWL",     "ROPE",  "HAT",   "QUILL",     "GLOBE",
                                 "PEAR", "DICE",   "VIOLIN",  "SCISSORS", "FEATHER", "COMPASS", "UMBRELLA",
                                 "KEY",  "ROPE",   "ROPE",    "THIMBLE", "CANDLESTICK"};
    std::vector<std::shared_ptr<CHOItem>> items;
    for (std::size_t index = 0; index < std::size(names); ++index)
        items.push_back(MakeItem("Item " + std::to_string(index), names[index],
                                 static_cast<std::int32_t>(index % 10 == 9 ? 2 : index % 10 >= 7 ? 1 : index % 7 == 3 ? 5 : 0)));
    // The third game owns FAN from the start, so that name leaves the free pool and has to open
    // the third game's list, as "Item 4" does below.
    items[4]->SetInstanceOwner(third);
    CHOItemFindLogic logic(CHOInventory::FindHOInventory(false, false));
    // The pool its searches breed over, before the selection gives its items away.
    HOItemFindItems pool;
    {
        std::vector<std::shared_ptr<CHOItemBase>> candidates;
        logic.CollectCandidates(candidates, second);
        // No font is needed: the draws depend on the number of groups, not on their widths. The
        // twins of KEY and ROPE merge, so the pool is smaller than the list of candidates.
        CHOItemFindGeneticLogic::BuildItems(candidates, pool, nullptr);
    }
    EngineSeedRand(1234);
    logic.SelectItems(*hierarchy);
    // Three tries too many for the narrow list: each lowered every count by one. The first of
    // them cannot fit and runs no search: the whole four would evaluate 5432 solutions.
    EXPECT_EQ(logic.GetLastTries(), 4);
    // The skipped first try saves 5432 - 4049 = 1383 evaluations. This is the one figure that a
    // cheaper search may change.
    EXPECT_EQ(logic.GetLastEvaluations(), 4049);
    // It still made its draws: the generator stands where four whole searches leave it.
    const int next = EngineRand();
    EngineSeedRand(1234);
    // Repeats the draws of all four tries with whole searches. The space handed over is a plain
    // placeholder; only the generations, the population and the pool size decide how many draws
    // are made.
    for (int attempt = 0; attempt < 4; ++attempt)
        CHOItemFindGeneticLogic(100, 20, pool,
                                std::make_shared<CHOItemFindInstanceSpace>(std::vector<std::int32_t>{1}, SHOItemFindArea{},
                                                                           std::vector<CHOItemFindConstraint>{}))
            .Run(false);
    EXPECT_EQ(EngineRand(), next);
    const struct {
        std::shared_ptr<CHOInstance> game;
        std::int32_t count;
        std::vector<std::string> items;
    } recorded[] = {
        {first, 4, {"Item 14", "Item 19", "Item 0", "Item 2"}},
        {second, 3, {"Item 6", "Item 18", "Item 24"}},
        {third, 2, {"Item 4", "Item 13"}},
    };
    // The counts began at 7, 6 and 5, and three lowerings leave 4, 3 and 2. The items are compared
    // in order, since that is the order in which the list receives them.
    for (const auto& row : recorded) {
        SCOPED_TRACE(row.game->GetName());
        EXPECT_EQ(row.game->GetRequiredItemsCount(), row.count);
        EXPECT_EQ(Keys(row.game), row.items);
        EXPECT_EQ(row.game->GetRealItemsToFound(), static_cast<std::int32_t>(row.items.size()));
    }
}

// Eight characters need 80 px on a list of 15, so no layout fits. The count is already one and
// cannot be lowered, so the selection keeps the last search's result: the game gets an item that
// is too wide instead of none.
TEST_F(HOItemFindTest, NothingFitsAtCountOneAndTheLastSearchIsUsed) {
    MakeSearchList(15.0f, 100.0f);
    auto game = MakeGame("Game", 1, 1);
    MakeItem("Long", "LONGNAME");
    EngineSeedRand(4);
    CHOItemFindLogic logic(CHOInventory::FindHOInventory(false, false));
    logic.SelectItems(*hierarchy);
    EXPECT_EQ(logic.GetLastTries(), 1);
    EXPECT_EQ(Keys(game), (std::vector<std::string>{"Long"}));
    EXPECT_TRUE(game->IsItemsAssigned());
}

// The required count is in names, not items. Two owned names leave room for three more, but every
// item behind a chosen name joins the list: 2 twins + 1 free twin + Solo + 3 letters = 7. A twin
// owned by another game stays there.
TEST_F(HOItemFindTest, OwnedItemsOpenTheListAndEachItemIsListedOnce) {
    MakeSearchList();
    auto game = MakeGame("Game", 1, 5);
    auto other = MakeGame("Other", 2, 1);
    auto twin1 = MakeItem("Twin 1", "TWIN");
    auto twin2 = MakeItem("Twin 2", "TWIN");
    auto twinFree = MakeItem("Twin 3", "TWIN");
    auto twinOther = MakeItem("Twin 4", "TWIN");
    auto solo = MakeItem("Solo", "SOLO");
    twin1->SetInstanceOwner(game);
    twin2->SetInstanceOwner(game);
    solo->SetInstanceOwner(game);
    twinOther->SetInstanceOwner(other);
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        MakeItem(name, name);
    EngineSeedRand(8);
    CHOItemFindLogic logic(CHOInventory::FindHOInventory(false, false));
    logic.SelectItems(*hierarchy);
    const std::vector<std::string> keys = Keys(game);
    // Two owned names and three more: the twins, the free twin, the solo and three letters.
    ASSERT_EQ(keys.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 4),
              (std::vector<std::string>{"Twin 1", "Twin 2", "Twin 3", "Solo"}));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size()) << "each item once";
    EXPECT_EQ(game->GetRealItemsToFound(), 7);
    EXPECT_EQ(twinOther->GetInstanceOwner(), other) << "not taken from the other game";
    EXPECT_EQ(twinFree->GetInstanceOwner(), game);
    // Found one by one, they complete the game.
    std::vector<std::weak_ptr<CHOItemBase>> listed;
    game->GetItemsToCollect(listed);
    // The game must not be complete before the seventh find; counting names would end it after
    // five.
    for (std::size_t found = 0; found < listed.size(); ++found) {
        EXPECT_FALSE(game->IsComplete(false));
        game->CountFoundItem();
    }
    EXPECT_TRUE(game->IsComplete(false));
}

// Two ways to end up without usable widths: a font name that is not registered, and a font whose
// characters measure nothing. The games must still get their items, so the old choice steps in,
// and zero evaluations prove that no search was tried.
TEST_F(HOItemFindTest, WithoutAFontOrWidthTheGamesGetTheOldChoice) {
    for (const bool noFont : {true, false}) {
        SCOPED_TRACE(noFont ? "no font" : "zero widths");
        auto list = MakeSearchList();
        list->FindProperty("Font", "")->SetString(noFont ? "Missing" : "Default");
        font->advance = 0.0f;
        auto game = MakeGame(noFont ? "Game 1" : "Game 2", 1, 3);
        for (int index = 0; index < 4; ++index)
            MakeItem(std::string(noFont ? "P" : "Q") + std::to_string(index), std::string(noFont ? "P" : "Q") + std::to_string(index));
        EngineSeedRand(1);
        CHOItemFindLogic logic(list);
        logic.SelectItems(*hierarchy);
        EXPECT_EQ(logic.GetLastTries(), 1);
        EXPECT_EQ(logic.GetLastEvaluations(), 0) << "no search ran";
        EXPECT_TRUE(game->IsItemsAssigned());
        EXPECT_EQ(Keys(game).size(), 3u);
        EXPECT_EQ(game->GetRealItemsToFound(), 3);
        // Game and list are removed after each round so that the next round selects for its own
        // pair alone.
        hierarchy->DeleteObject(game);
        hierarchy->DeleteObject(list);
    }
}

// The old logic's tables: targets from the count, a shortfall of easy items moved to the
// others, owned names counted once.
TEST_F(HOItemFindTest, TheOldLogicPicksBySeventyTwentyTen) {
    struct Case {
        const char* what;
        int easy, medium, hard;
        std::map<int, int> expected;
    };
    const Case cases[] = {{"20/5/5 candidates", 20, 5, 5, {{0, 7}, {1, 2}, {2, 1}}},
                          {"1/10/10 candidates", 1, 10, 10, {{0, 1}, {1, 5}, {2, 4}}}};
    // Runs on across the cases, so every object and name is unique and no two items fall into one
    // name group.
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = MakeInventory("Old list " + std::to_string(made));
        auto game = MakeGame("Old game " + std::to_string(made), 1, 10);
        std::vector<std::shared_ptr<CHOItem>> items;
        const int counts[] = {c.easy, c.medium, c.hard};
        for (int difficulty = 0; difficulty < 3; ++difficulty)
            for (int i = 0; i < counts[difficulty]; ++i, ++made)
                items.push_back(MakeItem("I" + std::to_string(made), "N" + std::to_string(made), difficulty));
        EngineSeedRand(17);
        std::vector<std::shared_ptr<CHOItemBase>> chosen;
        CHOItemFindLogic(list).SelectItemsOldLogic(game, chosen);
        std::map<int, int> byDifficulty;
        for (const auto& item : chosen) {
            ++byDifficulty[item->GetDifficulty()];
            EXPECT_EQ(item->GetInstanceOwner(), game);
        }
        EXPECT_EQ(byDifficulty, c.expected);
        EXPECT_EQ(game->GetRealItemsToFound(), 10);
        // Items of a finished case would be candidates for the next and upset its counts by
        // difficulty.
        for (const auto& item : items)
            hierarchy->DeleteObject(item);
        hierarchy->DeleteObject(game);
        hierarchy->DeleteObject(list);
    }
}

// Owned items are kept whatever the draw says and come first in the list. A free item with an
// owned name follows them at once and uses up no place: the two owned twins fill one of the five,
// and four other names fill the rest.
TEST_F(HOItemFindTest, TheOldLogicKeepsOwnedItemsAndTheirNamesake) {
    auto list = MakeInventory("List");
    auto game = MakeGame("Game", 1, 5);
    auto twin1 = MakeItem("Twin 1", "TWIN");
    auto twin2 = MakeItem("Twin 2", "TWIN", 1);
    twin1->SetInstanceOwner(game);
    twin2->SetInstanceOwner(game);
    CHOItemFindLogic logic(list);
    // No candidates: only the own items.
    std::vector<std::shared_ptr<CHOItemBase>> chosen;
    logic.SelectItemsOldLogic(game, chosen);
    EXPECT_EQ(chosen, (std::vector<std::shared_ptr<CHOItemBase>>{twin1, twin2}));
    EXPECT_EQ(game->GetRealItemsToFound(), 2);
    // Two owned twins count as one entry: four more, the free twin first of all.
    auto twinFree = MakeItem("Twin 3", "TWIN", 2);
    for (int i = 0; i < 8; ++i)
        MakeItem("E" + std::to_string(i), "E" + std::to_string(i));
    EngineSeedRand(3);
    // The vector still holds the two twins from the first call. Seven entries afterwards, not
    // nine, show that it is filled anew and not added to.
    logic.SelectItemsOldLogic(game, chosen);
    ASSERT_EQ(chosen.size(), 2u + 1u + 4u);
    EXPECT_EQ(chosen[2], twinFree);
    std::set<std::string> names;
    // The first three places belong to the twins; the rest must carry four different names.
    for (std::size_t i = 3; i < chosen.size(); ++i)
        names.insert(ItemFindName(*chosen[i]));
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(game->GetRealItemsToFound(), 7);
}

// DejaVu Sans through the graphics layer's FreeType fonts: thirty names of uneven widths, a
// game of twelve on a list of 600 x 90; the names the search leaves are laid out by the
// list's own column layout, and every label lies inside the area.
constexpr char kDejaVuFolder[] = "/usr/share/fonts/truetype/dejavu";

// Repeats the selection with a real font, whose letters differ in width, and the graphics layer's
// own renderer on top of a recording one. It needs the system's font file, so the test is skipped
// where that is absent.
class HOItemFindFontTest : public HOFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kDejaVuFolder) + "/DejaVuSans.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        HOFixture::SetUp();
        // A fatal failure in the base's SetUp ends only that function, so it has to be asked for
        // here before building on the result.
        if (HasFatalFailure())
            return;
        // Covers the printable ASCII characters, from the space up to 0x7E, which is all that the
        // names below use.
        for (std::uint32_t c = 0x20; c < 0x7F; ++c)
            core.fontCharacters.push_back(c);
        SFontDefinition list;
        list.source = "DejaVuSans.ttf";
        list.size = 20;
        list.gensize = 20;
        list.dynamic = true;
        // The definition is stored as "list", while the test asks for "List": finding the font
        // must not depend on upper or lower case.
        core.fontDefinitions["list"] = list;
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        ASSERT_TRUE(renderer);
        installation.emplace(renderer);
    }
    void TearDown() override {
        HOFixture::TearDown();
        installation.reset();
        // TearDown also runs after a skipped SetUp, when no renderer was made.
        if (renderer)
            renderer->Shutdown();
        renderer.reset();
    }

    // Members are destroyed in reverse order, so the recording layer and the folder access
    // declared first outlive the renderer built on them.
    RecordingRendererInstallation lowLevel;
    ScopedFolderAccess access{kDejaVuFolder};
    std::shared_ptr<CGfxRenderer> renderer;
    std::optional<RendererInstallation> installation;
};

// Checks the two halves against each other: the search decides by its own layout test that the
// names fit, and the list then places the labels with its column layout. If the two disagreed on
// widths, gaps or rows, a label would end up outside the area.
TEST_F(HOItemFindFontTest, TheChosenNamesFitTheLabelsArea) {
    auto list = MakeInventory("List");
    SetBoolField(list, "Use old logic", false);
    list->FindProperty("Font", "")->SetString("List");
    list->SetWidth(600.0f);
    list->SetHeight(90.0f);
    auto game = MakeInstance("Game");
    game->SetRequiredItemsCount(12);
    const char* names[] = {"Ink",        "Map",          "Lantern",   "Pocket watch", "Magnifying glass", "Key",
                           "Wooden spoon", "Fan",        "Telescope", "Bell",         "Umbrella",         "Cup",
                           "Compass",    "Mask",         "Harmonica", "Owl",          "Thimble",          "Rope",
                           "Candlestick", "Hat",         "Quill",     "Globe",        "Butterfly net",    "Pear",
                           "Hourglass",  "Spectacles",   "Dice",      "Violin",       "Scissors",         "Feather"};
    std::vector<std::shared_ptr<CHOItemBase>> items;
    for (std::size_t index = 0; index < std::size(names); ++index) {
        auto item = Make<CHOItem>("Item " + std::to_string(index));
        item->FindProperty("HO Item name", "")->SetString(names[index]);
        // Of each ten items seven are easy, two medium and one hard; the comparison gives 0 or 1,
        // and the ninth index becomes 2. The thirty names thus offer exactly the mix the score
        // prefers.
        item->FindProperty("Item difficulty", "")->SetInt(static_cast<std::int32_t>(index % 10 == 9 ? 2 : index % 10 >= 7));
        items.push_back(item);
    }
    const std::shared_ptr<IGfxFont> font = CHOItemFindLogic::FindFont("List");
    ASSERT_TRUE(font);
    EXPECT_GT(font->MeasureString("Magnifying glass", nullptr, nullptr), 3.0f * font->MeasureString("Ink", nullptr, nullptr));
    EngineSeedRand(21);
    // Beginning the game on the list runs the selection and creates the labels, so everything
    // below reads the outcome of this one call.
    ASSERT_TRUE(list->BeginInstance(game));
    EXPECT_TRUE(game->IsItemsAssigned());
    // The count may have been lowered by retries, so twelve is the upper limit and not the
    // expected number.
    EXPECT_LE(game->GetRequiredItemsCount(), 12);
    std::vector<std::shared_ptr<CLabel>> labels;
    for (std::size_t index = 0; index < list->GetChildCount(); ++index)
        if (auto label = DynamicCast<CLabel>(list->GetChild(index)))
            labels.push_back(label);
    // Keeps the loop over the labels from passing without having checked anything.
    ASSERT_GE(labels.size(), 4u);
    // No name occurs twice here, so names, labels and items to find must all come to the same
    // number.
    EXPECT_EQ(static_cast<std::int32_t>(labels.size()), game->GetRequiredItemsCount());
    EXPECT_EQ(game->GetRealItemsToFound(), static_cast<std::int32_t>(labels.size()));
    for (const auto& label : labels) {
        SCOPED_TRACE(label->ResolveText());
        const vec2 at = label->GetPosition();
        EXPECT_GT(label->GetWidth(), 10.0f);
        EXPECT_GE(at.x, 0.0f);
        EXPECT_GE(at.y, 0.0f);
        EXPECT_LE(at.x + label->GetWidth(), 600.0f);
        EXPECT_LE(at.y + label->GetLineHeight(), 90.0f);
    }
}

} // namespace
} // namespace Velto::Test
