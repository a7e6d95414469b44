// The choice of a hidden-object scene's items (CHOItemFindLogic::SelectItems), on the graphics
// renderer over the null back end with DejaVu Sans served from memory, in two scenes:
// - three games asking for 12, 12 and 100 names over 60 items in 40 names, on a list of
//   1000 x 80: the counts fall by one per try until the blocks fit;
// - one game of 8 over ten items in nine names on two columns of three lines, as the attic
//   asks: it fits at 6, on the third try.
// Against a plain search in the same run: the same draws over plain arrays, the labels measured
// on every try, every child a vector of its own, every solution evaluated anew each
// generation. Its choice, and where it leaves the generator, are checked against ours on every
// iteration. Reported: our time, the plain one, the ratio, the mean and the worst stall against
// a 16.7 ms frame, the tries and evaluations, and the heap allocations per evaluation of ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "bench/memory_face.h"
#include "core/random.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_item_find.h"
#include "game/objects/game_classes.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scene_classes.h"
#include "scripting/scripting_classes.h"
#include "tests/support/null_engine_core.h"
#include "widgets/widgets_classes.h"

#include "bench/allocation_count.h"

namespace Velto {
namespace {

using Bench::kFace;
using Bench::MemoryFaceAccess;

// Sets up a small engine world by hand, runs the item selection in it and holds the result against
// a second, self-contained search written here. Both searches take their randomness from the
// engine's one global generator, so they agree only while they draw the same number of times in
// the same order. The world must exist before anything is measured: a first selection is run and
// undone, the labels, font and area are read from the scene, and then each iteration resets,
// seeds, selects, seeds again and compares. The second benchmark skips the comparison and times
// one genetic search on a pool built beforehand.
constexpr double kFrameMs = 1000.0 / 60.0;
// A try of the plain search breeds this many times and scores once more at the end: 101 scorings
// of 20 genomes, 2020 evaluations.
constexpr std::int32_t kGenerations = 100;
// Must be at least 2, or the redraw for a second, different parent never ends. Children are added
// in pairs, so an odd number would grow by one in the first generation.
constexpr std::size_t kPopulation = 20;

// One scene: the games' counts, the items' names, the list's labels area and columns.
struct SScene {
    // One entry per game, in the order the games take their slices of the genome.
    std::vector<std::int32_t> counts;
    std::vector<std::string> names;
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t columns = 100;
    float fontSize = 20.0f;
};

SScene ThreeGames() {
    // 40 names of uneven widths; the first 20 twice, so 60 items.
    static const char* const kWords[] = {"Ink", "Map", "Lantern", "Pocket watch", "Key", "Fan", "Telescope", "Bell",
                                         "Umbrella", "Cup", "Compass", "Mask", "Harmonica", "Owl", "Thimble",
                                         "Rope", "Candlestick", "Hat", "Quill", "Globe"};
    SScene scene{{12, 12, 100}, {}, 1000.0f, 80.0f, 100, 20.0f};
    // Copies 0 and 1 give the same twenty names and copy 2 gives "Old Ink" and so on. Grouped by
    // name that makes 40 labels, of which twenty stand for two items.
    for (int copy = 0; copy < 3; ++copy)
        for (const char* word : kWords)
            scene.names.push_back(copy == 2 ? std::string("Old ") + word : std::string(word));
    return scene;
}

// "Candle" appears twice, so its label carries a count and the pool has nine groups. Eight or
// seven labels in two columns need four lines, six need three.
SScene Attic() {
    return {{8},
            {"Key", "Candle", "Candle", "Cup", "Book", "Bell", "Feather", "Spectacles", "Apple", "Clock"},
            880.0f,
            94.0f,
            2,
            26.0f};
}

// Owns the engine's global state for its lifetime: file access, low-level factory, core and
// renderer. Two of these must not be alive together, since the destructor of one would clear the
// globals the other still uses.
struct SSelectionWorld {
    explicit SSelectionWorld(const SScene& shape) : scene(shape) {
        // The file access, the factory, the font definition and the core are in place before the
        // renderer is created, and the classes are registered and initialised before the first
        // object is made by class.
        SetGfxFileAccess(std::make_shared<MemoryFaceAccess>());
        CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return std::make_shared<cNullRenderer>(); });
        // Printable ASCII, 32 to 126. The loop ends because 127 still fits in a signed char.
        for (char c = ' '; c <= '~'; ++c)
            core.fontCharacters.push_back(static_cast<std::uint32_t>(c));
        SFontDefinition body;
        body.source = kFace;
        body.size = body.gensize = scene.fontSize;
        body.dynamic = true;
        core.fontDefinitions["list"] = body;
        core.language = "en";
        SetEngineCore(&core);
        renderer = CreateGfxRenderer(nullptr, &core, 0, false);
        SetGfxRenderer(renderer);
        RegisterHierarchyClasses();
        RegisterSceneClasses();
        RegisterWidgetsClasses();
        RegisterScriptingClasses();
        RegisterGameClasses();
        InitAllTypes();
        hierarchy = CreateHierarchy(false, false);
        list = Make<CHOInventory>("List");
        list->FindProperty("Use old logic", "")->SetBool(false);
        list->FindProperty("Font", "")->SetString("List");
        list->FindProperty("Max label columns count", "")->SetUInt(scene.columns);
        list->FindProperty("Min line spacing", "")->SetFloat(0.0f);
        list->SetWidth(scene.width);
        list->SetHeight(scene.height);
        // Called by hand once the properties and the size are set, so that it runs with the final
        // values.
        list->OnLoaded();
        for (std::size_t index = 0; index < scene.counts.size(); ++index) {
            auto game = Make<CHOInstance>("Game " + std::to_string(index));
            // Order numbers start at 1: game 0 gets 1, game 2 gets 3.
            game->FindProperty("Order Number", "")->SetInt(static_cast<std::int32_t>(index + 1));
            games.push_back(game);
        }
        for (std::size_t index = 0; index < scene.names.size(); ++index) {
            auto item = Make<CHOItem>("Item " + std::to_string(index));
            item->FindProperty("HO Item name", "")->SetString(scene.names[index]);
            // In each ten items, indices 0 to 6 get difficulty 0, 7 and 8 get 1 (the comparison
            // turned into an int), and 9 gets 2. That is the 70/20/10 mix the fitness aims at.
            // Items 7 and 27 share a name and, twenty apart, a difficulty too.
            item->FindProperty("Item difficulty", "")->SetInt(static_cast<std::int32_t>(index % 10 == 9 ? 2 : index % 10 >= 7));
            items.push_back(item);
        }
    }
    ~SSelectionWorld() {
        // Taken down in reverse: scene objects first, then the hierarchy, then the renderer, which
        // is unset as the global one before it is shut down. The core goes after it, because the
        // renderer was created with a pointer to it.
        items.clear();
        games.clear();
        list.reset();
        hierarchy->Clear();
        hierarchy.reset();
        SetGfxRenderer(nullptr);
        renderer->Shutdown();
        renderer.reset();
        SetEngineCore(nullptr);
        CGfxRenderer::SetLowLevelFactory(nullptr);
        SetGfxFileAccess(nullptr);
    }
    // A copy would hold a different core from the one whose address the engine was given, and its
    // destructor would tear the globals down a second time.
    SSelectionWorld(const SSelectionWorld&) = delete;
    SSelectionWorld& operator=(const SSelectionWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // Nothing chosen, the counts as asked.
    void Reset() {
        // A selection leaves its marks on the scene, so they are wiped before the next. Without
        // the counts put back, an attic run that ended at 6 would start the next one at 6 instead
        // of 8.
        for (const auto& item : items)
            item->SetInstanceOwner(nullptr);
        for (std::size_t index = 0; index < games.size(); ++index) {
            games[index]->SetItemsAssigned(false);
            games[index]->SetRequiredItemsCount(scene.counts[index]);
        }
    }

    SScene scene;
    // Declared before the renderer, which keeps it alive until after the renderer member is
    // destroyed.
    Test::NullEngineCore core;
    std::shared_ptr<CGfxRenderer> renderer;
    std::shared_ptr<CHierarchy> hierarchy;
    std::shared_ptr<CHOInventory> list;
    std::vector<std::shared_ptr<CHOInstance>> games;
    std::vector<std::shared_ptr<CHOItem>> items;
};

// The plain search's material: each name group's label text, the difficulty of its first item
// and its name, in the order of first occurrence.
struct SPlainGroup {
    // The text as measured, with the count where items share a name, such as "Candle 2/2"; the
    // bare name is kept apart for comparing choices.
    std::string text;
    std::int32_t difficulty = 0;
    std::string name;
};

struct SPlainInput {
    std::vector<SPlainGroup> groups;
    std::shared_ptr<IGfxFont> font;
    SHOItemFindArea area;
    // The counts as asked. PlainSelect lowers a copy, so the next iteration starts from the same
    // numbers.
    std::vector<std::int32_t> counts;
};

struct SPlainLabel {
    float width = 0.0f;
    std::int32_t height = 0;
    std::int32_t difficulty = 0;
};

using PlainGenome = std::vector<std::size_t>;

// Takes exactly one number from the engine's generator and returns a multiple of 1/10000 below 1.
// An added, dropped or reordered call shifts all later draws and breaks the match.
float PlainDraw() { return static_cast<float>(EngineRand() % 10000) / 10000.0f; }

// Scales one draw to 0..n-1: with n = 40, 0.5 gives 20 and 0.9999 gives 39. The clamp covers
// rounding up to n. For n = 0 it returns 0 without drawing.
std::size_t PlainIndex(std::size_t n) {
    return n == 0 ? 0 : std::min(static_cast<std::size_t>(PlainDraw() * static_cast<float>(n)), n - 1);
}

// Returns the spare width, above zero, of the first column arrangement that fits. Otherwise it
// returns the smallest width overflow as a number at or below zero, or -1000 if the slice is empty
// or no arrangement was too wide. The slice is taken by value because it gets sorted.
float PlainLayout(const std::vector<SPlainLabel>& labels, const SHOItemFindArea& area, PlainGenome slice) {
    const auto n = static_cast<std::int64_t>(slice.size());
    if (n == 0)
        return -1000.0f;
    // Widest first, so that when columns are filled downwards the top label of a column is its
    // widest and alone gives the column's width.
    std::stable_sort(slice.begin(), slice.end(),
                     [&](std::size_t a, std::size_t b) { return labels[a].width > labels[b].width; });
    double sum = 0.0;
    for (std::size_t group : slice)
        sum += std::trunc(labels[group].width);
    std::int64_t columns = 0;
    if (sum > 0.0) {
        // Area width over the average label width, with widths cut to whole units: 12 labels
        // summing to 960 average 80, and 1000 / 80 gives 12 columns. The result is then held to
        // the number of labels and to the area's own limit.
        const double fit = std::trunc(static_cast<double>(area.width) / (sum / static_cast<double>(n)));
        // The minimum is taken in double, so a huge quotient is cut to n before the cast to an
        // integer.
        columns = fit > 0.0 ? static_cast<std::int64_t>(std::min(fit, static_cast<double>(n))) : 0;
        columns = std::min<std::int64_t>(columns, area.maxColumns);
    }
    const auto lineHeight = static_cast<float>(labels[slice.front()].height);
    float result = -1000.0f;
    // Goes from full grids to ragged ones, and within a pass from many columns to few. Pass 0
    // takes only column counts that divide n; pass p also takes those whose last row lacks at most
    // p cells. For n = 7, four columns (3 left over, one cell short) enter on pass 1, five (2 left
    // over) on pass 3.
    for (std::int64_t pass = 0; pass <= columns + 1; ++pass)
        for (std::int64_t h = columns; h >= 1; --h) {
            const std::int64_t rest = n % h;
            // Once the pass exceeds h the remainder is zero or negative, so the test holds and no
            // column count is left out for good.
            if (!(pass == 0 ? rest == 0 : (rest == 0 || rest >= (h - pass) % h)))
                continue;
            // Rounded up: 7 labels in 2 columns take 4 rows, 6 take 3.
            const std::int64_t rows = (n + h - 1) / h;
            float columnSum = 0.0f;
            for (std::int64_t at = 0; at < n; at += rows)
                columnSum += labels[slice[static_cast<std::size_t>(at)]].width;
            const float height = (lineHeight + lineHeight * area.minLineSpacing) * static_cast<float>(rows);
            // The gap is a share of the average column width, once between neighbours. Two columns
            // of 300 together with a spacing of 0.2 give 300 + 0.2 * 150 = 330.
            const float width = columnSum + area.nameSpacing * (columnSum / static_cast<float>(h)) * static_cast<float>(h - 1);
            // Strict, so a block exactly as wide as the area counts as too wide and scores 0,
            // which is no fit. A block that is narrow enough but too tall leaves the result as it
            // was.
            if (area.width > width) {
                if (area.height >= height)
                    return std::max(result, area.width - width);
            } else {
                // Keeps the overflow nearest to zero, which lets the search tell a near miss from
                // a bad one.
                result = std::max(result, area.width - width);
            }
        }
    return result;
}

float PlainFitness(const std::vector<SPlainLabel>& labels, const SHOItemFindArea& area,
                   const std::vector<std::int32_t>& counts, const PlainGenome& genome) {
    // The worst game decides, so a positive result means that the blocks of all games fit.
    float worst = std::numeric_limits<float>::max();
    std::size_t offset = 0;
    for (const std::int32_t count : counts) {
        // Games take consecutive slices, cut at the genome's end. With 40 groups and counts 12, 12
        // and 100 the slices are 0-11, 12-23 and 24-39. A game that begins past the end gets an
        // empty slice and scores -1000.
        const std::size_t end = std::min(genome.size(), offset + static_cast<std::size_t>(count));
        const PlainGenome slice(genome.begin() + static_cast<std::ptrdiff_t>(std::min(offset, genome.size())),
                                genome.begin() + static_cast<std::ptrdiff_t>(end));
        float score = PlainLayout(labels, area, slice);
        // Once the block fits, its spare width no longer matters and the difficulty mix replaces
        // it as the score.
        if (score > 0.0f) {
            float shares[3] = {0.0f, 0.0f, 0.0f};
            for (std::size_t group : slice)
                shares[labels[group].difficulty == 1 ? 1 : labels[group].difficulty == 2 ? 2 : 0] += 1.0f;
            for (float& share : shares)
                share /= static_cast<float>(slice.size());
            // Distance from 70/20/10, scaled to stay positive. Four, one and one of six labels
            // give 1 - 0.133 / 2.4, about 0.94; a slice with only difficulty 2 gives 1 - 1.8 / 2.4
            // = 0.25. A fit therefore never drops to zero or below.
            score = 1.0f - (std::fabs(shares[0] - 0.7f) + std::fabs(shares[1] - 0.2f) + std::fabs(shares[2] - 0.1f)) / 2.4f;
        }
        worst = std::min(worst, score);
        offset += static_cast<std::size_t>(count);
    }
    return worst;
}

// The names each game gets, and the counts they end at.
std::vector<std::set<std::string>> PlainSelect(const SPlainInput& input, std::vector<std::int32_t>& counts) {
    counts = input.counts;
    PlainGenome best;
    for (;;) {
        std::vector<SPlainLabel> labels;
        for (const SPlainGroup& group : input.groups)
            labels.push_back({input.font->MeasureString(group.text, nullptr, nullptr), input.font->GetLineHeight(),
                              group.difficulty});
        struct SSolution {
            PlainGenome genome;
            float fitness = -100.0f;
        };
        std::vector<SSolution> population(kPopulation);
        for (SSolution& solution : population)
            for (std::size_t group = 0; group < labels.size(); ++group) {
                // One draw per group puts it at the back or the front: draws 0.7, 0.2, 0.9 build
                // 0, then 1 0, then 1 0 2. The genome holds each group once, and the later steps
                // preserve that.
                if (PlainDraw() > 0.5f)
                    solution.genome.push_back(group);
                else
                    solution.genome.insert(solution.genome.begin(), group);
            }
        const auto evaluate = [&] {
            for (SSolution& solution : population)
                solution.fitness = PlainFitness(labels, input.area, counts, solution.genome);
            // Best first, as the parent choice expects. The sort is stable because the order among
            // equal scores decides which genome a drawn index picks.
            std::stable_sort(population.begin(), population.end(),
                             [](const SSolution& a, const SSolution& b) { return a.fitness > b.fitness; });
        };
        const auto mutate = [](SSolution solution) {
            const std::size_t n = solution.genome.size();
            // With fewer than two groups the redraw below could not find a different position. No
            // number is drawn in that case.
            if (n < 2)
                return solution;
            const std::size_t i = PlainIndex(n);
            std::size_t j = PlainIndex(n);
            while (j == i)
                j = PlainIndex(n);
            std::swap(solution.genome[i], solution.genome[j]);
            return solution;
        };
        for (std::int32_t generation = 0; generation < kGenerations; ++generation) {
            evaluate();
            const std::size_t n = population.size();
            const auto parent = [n] {
                const float r = PlainDraw();
                // Squaring the draw favours the front of the sorted population: of 20, a draw of
                // 0.5 picks index 5 and 0.9 picks 16, so about half of the picks fall on the best
                // five.
                return std::min(static_cast<std::size_t>(static_cast<float>(n) * r * r), n - 1);
            };
            std::vector<SSolution> next;
            while (next.size() < n) {
                const std::size_t first = parent();
                std::size_t second = parent();
                while (second == first)
                    second = parent();
                const PlainGenome& a = population[first].genome;
                const PlainGenome& b = population[second].genome;
                SSolution child1;
                SSolution child2;
                if (PlainDraw() < 0.6f) {
                    // A child keeps its first parent's head up to the cut and takes the missing
                    // groups in the other parent's order, so none is lost or doubled. With a = 0 1
                    // 2 3, b = 3 1 0 2 and a cut of 2, child1 is 0 1 3 2 and child2 is 3 1 0 2.
                    const std::size_t cut = std::min(PlainIndex(a.size()), std::min(a.size(), b.size()));
                    child1.genome.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(cut));
                    child2.genome.assign(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(cut));
                    for (std::size_t j = 0; j < b.size(); ++j) {
                        if (std::find(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(cut), b[j]) ==
                            a.begin() + static_cast<std::ptrdiff_t>(cut))
                            child1.genome.push_back(b[j]);
                        if (j < a.size() && std::find(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(cut), a[j]) ==
                                                b.begin() + static_cast<std::ptrdiff_t>(cut))
                            child2.genome.push_back(a[j]);
                    }
                } else {
                    child1 = population[first];
                    child2 = population[second];
                }
                // The first child's chance and its swap positions are drawn before the second
                // child's chance; merging the two tests would change the sequence.
                if (PlainDraw() < 0.1f)
                    child1 = mutate(child1);
                if (PlainDraw() < 0.1f)
                    child2 = mutate(child2);
                next.push_back(std::move(child1));
                next.push_back(std::move(child2));
            }
            // The old generation is replaced whole. Its best genome survives only if it was picked
            // as a parent and passed on unchanged.
            population = std::move(next);
        }
        // The loop scores before it breeds, so the last generation still needs scoring and sorting
        // before its front is read.
        evaluate();
        best = population.front().genome;
        if (population.front().fitness > 0.0f)
            break;
        bool lowered = false;
        // All counts above one fall together: 12, 12, 100 become 11, 11, 99. The last game is cut
        // by the pool rather than by its count, so it grows from 16 groups to 18 in that step.
        for (std::int32_t& count : counts)
            if (count > 1) {
                --count;
                lowered = true;
            }
        // With all counts down to one, the last best genome is accepted although it does not fit.
        if (!lowered)
            break;
    }
    std::vector<std::set<std::string>> chosen(counts.size());
    std::size_t offset = 0;
    for (std::size_t game = 0; game < counts.size(); ++game) {
        for (std::size_t at = offset; at < std::min(best.size(), offset + static_cast<std::size_t>(counts[game])); ++at)
            chosen[game].insert(input.groups[best[at]].name);
        offset += static_cast<std::size_t>(counts[game]);
    }
    return chosen;
}

void BM_SelectItemsAgainstAPlainSearch(benchmark::State& state) {
    if (Bench::FaceBytes().empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    SSelectionWorld world(state.range(0) == 0 ? ThreeGames() : Attic());
    CHOItemFindLogic logic(world.list);
    // The plain search's material, read once from the scene as the search reads it.
    SPlainInput input;
    {
        // A first selection places the labels area as the list's ends ask.
        world.Reset();
        logic.SelectItems(*world.hierarchy);
        // Undoes that first selection, so the candidates are collected from a scene with nothing
        // chosen.
        world.Reset();
        std::vector<std::shared_ptr<CHOItemBase>> candidates;
        logic.CollectCandidates(candidates, world.games.front());
        input.font = CHOItemFindLogic::FindFont("List");
        input.area = CHOItemFindLogic::AreaOf(world.list);
        input.counts = world.scene.counts;
        HOItemFindItems pool;
        CHOItemFindGeneticLogic::BuildItems(candidates, pool, input.font);
        for (const auto& group : pool) {
            const std::string name = ItemFindName(*group->item);
            std::size_t same = 0;
            // Counts the candidates sharing the group's name; only a count above one is written
            // into the label.
            for (const auto& candidate : candidates)
                same += ItemFindName(*candidate) == name ? 1 : 0;
            SPlainGroup plain{same > 1 ? name + " " + std::to_string(same) + "/" + std::to_string(same) : name,
                              group->item->GetDifficulty(), name};
            // Compared exactly: a label measured differently could fit where the other does not,
            // and the two searches would part for a reason that has nothing to do with the
            // algorithm.
            if (!input.font || input.font->MeasureString(plain.text, nullptr, nullptr) != group->labelWidth) {
                state.SkipWithError(("the plain label of " + name + " measures otherwise").c_str());
                return;
            }
            input.groups.push_back(std::move(plain));
        }
    }
    // Kept by hand because the library's own time for an iteration covers both searches and the
    // checks.
    double ours = 0.0;
    double worst = 0.0;
    double plain = 0.0;
    std::int64_t allocations = 0;
    std::int64_t evaluations = 0;
    std::int64_t tries = 0;
    unsigned int seed = 1;
    for (auto _ : state) {
        world.Reset();
        EngineSeedRand(seed);
        // Read before the clock starts, and again after it has stopped, so the counter calls stay
        // out of the time.
        const long long before = AllocationCount();
        auto start = std::chrono::steady_clock::now();
        logic.SelectItems(*world.hierarchy);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ours += seconds;
        worst = std::max(worst, seconds);
        allocations += AllocationCount() - before;
        evaluations += logic.GetLastEvaluations();
        tries += logic.GetLastTries();
        // Where the generator stands after ours: the plain search must leave it there too.
        const int nextDraw = EngineRand();

        // Back to the same start, which also discards the number just taken to see where the
        // generator stood.
        EngineSeedRand(seed);
        std::vector<std::int32_t> counts;
        start = std::chrono::steady_clock::now();
        const std::vector<std::set<std::string>> expected = PlainSelect(input, counts);
        plain += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The next iteration compares another random sequence; the seeds run 1, 2, 3 and on.
        ++seed;
        if (EngineRand() != nextDraw) {
            state.SkipWithError("the plain search drew otherwise");
            return;
        }
        // Equal draws do not yet prove equal choices, so the names and the final count of each
        // game are compared too. Sets are used because the order inside a game does not matter
        // here.
        for (std::size_t game = 0; game < world.games.size(); ++game) {
            std::vector<std::weak_ptr<CHOItemBase>> listed;
            world.games[game]->GetItemsToCollect(listed);
            std::set<std::string> names;
            for (const auto& item : listed)
                if (const auto locked = item.lock())
                    names.insert(ItemFindName(*locked));
            if (names != expected[game] || world.games[game]->GetRequiredItemsCount() != counts[game]) {
                state.SkipWithError(("game " + std::to_string(game) + " chose otherwise than the plain search").c_str());
                return;
            }
        }
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ms_per_selection"] = ours / runs * 1e3;
    state.counters["plain_ms_per_selection"] = plain / runs * 1e3;
    state.counters["ours_over_plain"] = plain > 0.0 ? ours / plain : 0.0;
    state.counters["stall_frames"] = ours / runs * 1e3 / kFrameMs;
    state.counters["worst_stall_ms"] = worst * 1e3;
    state.counters["tries"] = static_cast<double>(tries) / runs;
    state.counters["evaluations"] = static_cast<double>(evaluations) / runs;
    // Divides all allocations of a selection, its setup included, by the evaluations, unlike the
    // second benchmark, which counts the generations alone.
    state.counters["allocations_per_evaluation"] =
        evaluations > 0 ? static_cast<double>(allocations) / static_cast<double>(evaluations) : 0.0;
    state.SetLabel(std::string(state.range(0) == 0 ? "three games" : "the attic") + ": stall " +
                   std::to_string(ours / runs * 1e3) + " ms against a " + std::to_string(kFrameMs) + " ms frame");
}
BENCHMARK(BM_SelectItemsAgainstAPlainSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The generations of one search alone, on the three games' pool and their first counts: the
// heap allocations they make once the search is built.
void BM_ItemSearchGenerations(benchmark::State& state) {
    if (Bench::FaceBytes().empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    SSelectionWorld world(ThreeGames());
    // The world's constructor does not set the games' counts; this gives them 12, 12 and 100.
    world.Reset();
    CHOItemFindLogic logic(world.list);
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    logic.CollectCandidates(candidates, world.games.front());
    const std::shared_ptr<IGfxFont> font = CHOItemFindLogic::FindFont("List");
    HOItemFindItems pool;
    CHOItemFindGeneticLogic::BuildItems(candidates, pool, font);
    const SHOItemFindArea area = CHOItemFindLogic::AreaOf(world.list);
    std::int64_t allocations = 0;
    std::int64_t evaluations = 0;
    // Seeded once, outside the loop: successive iterations continue the sequence and search
    // differently, while a rerun with as many iterations repeats it.
    EngineSeedRand(1);
    for (auto _ : state) {
        // Building the search is kept out of both the time and the allocation count, which is read
        // only after the timer resumes.
        state.PauseTiming();
        CHOItemFindGeneticLogic search(kGenerations, static_cast<std::int32_t>(kPopulation), pool,
                                       std::make_shared<CHOItemFindInstanceSpace>(world.games, area,
                                                                                  std::vector<CHOItemFindConstraint>{}));
        state.ResumeTiming();
        const long long before = AllocationCount();
        search.Run(false);
        allocations += AllocationCount() - before;
        evaluations += search.GetEvaluations();
        benchmark::DoNotOptimize(search.GetBestFitness());
    }
    state.counters["evaluations"] = static_cast<double>(evaluations) / static_cast<double>(state.iterations());
    state.counters["allocations_per_evaluation"] =
        evaluations > 0 ? static_cast<double>(allocations) / static_cast<double>(evaluations) : 0.0;
}
BENCHMARK(BM_ItemSearchGenerations)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Velto
