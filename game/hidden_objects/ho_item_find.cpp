/*
 * Chooses the items that each hidden-object game of a scene asks for, so that their labels fit the
 * list and their difficulties come near 70% easy, 20% medium and 10% hard. SelectItems groups free
 * items by name, measures the labels and runs a genetic search over orders of the groups, where
 * consecutive ranges of an order are the games' lists. While the best order does not fit, required
 * counts fall and the search repeats. AssignSearchResult turns groups back into owned items.
 * Without usable labels SelectItemsOldLogic chooses instead. Random draws keep a fixed order that
 * MakeDrawsOfASearch must repeat.
 */
#include "game/hidden_objects/ho_item_find.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/random.h"
#include "core/string_utils.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/locale_system.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Velto {

namespace {

// SelectItems gives the same two values to the real search and to MakeDrawsOfASearch. If they
// differed, a skipped try would use up another number of draws than the search it replaces.
constexpr std::int32_t kGenerations = 100;
constexpr std::int32_t kPopulation = 20;
// The answer for an empty slice, for no column count to try, and when the counts narrow enough are
// all too tall. A layout too wide by 40 scores -40 instead, so the search can tell a near miss
// from a hopeless block.
constexpr float kNoLayout = -1000.0f;

// Returns the key itself when there is no locale system, and an empty string for an empty key.
std::string TranslatedName(const std::string& key) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (!locale || key.empty())
        return key;
    std::string text;
    locale->GetText(key.c_str(), text);
    return text;
}

bool SameName(const std::shared_ptr<CHOItemBase>& a, const std::string& name) {
    return a && ItemFindName(*a) == name;
}

// Finds items by the class name "CHOItemBase". A null hierarchy, an unregistered class or no
// collection gives an empty list, so callers can loop over the result without a test.
std::vector<std::shared_ptr<CHOItemBase>> ItemsOf(CHierarchy* hierarchy) {
    std::vector<std::shared_ptr<CHOItemBase>> items;
    const std::shared_ptr<CClassTypeInfo> itemClass = FindClass("CHOItemBase");
    if (hierarchy == nullptr || !itemClass)
        return items;
    const std::shared_ptr<CHierarchyObjectCollection> found = hierarchy->CollectObjectsOfClass(itemClass);
    if (!found)
        return items;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (auto item = DynamicCast<CHOItemBase>(object))
            items.push_back(std::move(item));
    return items;
}

// 0 easy, 1 medium, 2 hard: the old logic's lists and the shares alike.
int DifficultyClass(std::int32_t difficulty, bool otherIsHard) {
    if (difficulty == 0)
        return 0;
    if (difficulty == 1)
        return 1;
    if (difficulty == 2)
        return 2;
    return otherIsHard ? 2 : 0;
}

// Every count above one falls by one; false when none could.
bool LowerCounts(const std::vector<std::shared_ptr<CHOInstance>>& instances) {
    bool lowered = false;
    for (const std::shared_ptr<CHOInstance>& instance : instances)
        if (instance->GetRequiredItemsCount() > 1) {
            // The lower count is stored in the instance and stays there after the search. A
            // CHOItemFindInstanceSpace built earlier keeps the counts it copied, so a new one is
            // needed after this.
            instance->SetRequiredItemsCount(instance->GetRequiredItemsCount() - 1);
            lowered = true;
        }
    return lowered;
}

void EraseFirst(std::vector<std::shared_ptr<CHOItemBase>>& list, const std::shared_ptr<CHOItemBase>& item) {
    const auto at = std::find(list.begin(), list.end(), item);
    if (at != list.end())
        list.erase(at);
}

// The search's draws, from the engine's stream as ItemFindDraw() makes them or inline from a
// hold of it: the same values either way.
struct SStreamDraws {
    float operator()() const { return ItemFindDraw(); }
};
struct SHeldDraws {
    CEngineRandHold& hold;
    float operator()() const { return hold.UnitFloat(); }
};

// Inlined into the draw loops, which then keep the stream in a register.
template <class Draws>
[[gnu::always_inline]] inline std::size_t IndexBelow(std::size_t n, Draws& draw) {
    // An empty range costs no draw.
    if (n == 0)
        return 0;
    // Draw 0.37 with n = 20 gives 7.4, so index 7. The min guards the upper end, where the product
    // can round up to n.
    return std::min(static_cast<std::size_t>(draw() * static_cast<float>(n)), n - 1);
}

// The two places a swap exchanges, n >= 2.
template <class Draws>
void DrawSwapPlaces(std::size_t n, std::size_t& i, std::size_t& j, Draws& draw) {
    i = IndexBelow(n, draw);
    j = IndexBelow(n, draw);
    // Draws again until the places differ. With n = 1 both would stay 0 and the loop would not
    // end, so callers test the length first.
    while (j == i)
        j = IndexBelow(n, draw);
}

// Whether the first population's next entry goes to the back of its order.
template <class Draws>
bool DrawToBack(Draws& draw) {
    // Pool A, B, C with the draws 0.8, 0.2, 0.6 grows as A, then B A, then B A C. The first entry
    // costs a draw too, although front and back are the same place for it.
    return draw() > 0.5f;
}

// The draws of one pair of children, in the order the breeding makes them: the parents, the
// crossover and its cut, then each child's mutation and its places. They depend on the
// population's size and the genomes' length only, never on a fitness.
struct SPairDraws {
    std::size_t first = 0;
    std::size_t second = 0;
    bool crossover = false;
    std::size_t cut = 0;
    bool mutate[2] = {false, false};
    std::size_t swaps[2][2] = {{0, 0}, {0, 0}};
};

template <class Draws>
SPairDraws DrawPair(std::size_t n, std::size_t length, Draws& draw) {
    // Needs n >= 2, or the search for a second parent would not end. The number of draws varies
    // with the values drawn, so a replay has to call this function and cannot skip ahead by a
    // fixed amount.
    SPairDraws draws;
    const auto parent = [n, &draw] {
        // Squaring the draw favours the front of the sorted population. With n = 20, a draw of 0.5
        // gives 20 * 0.25 = 5, so half of the draws fall on the best five.
        const float r = draw();
        return std::min(static_cast<std::size_t>(static_cast<float>(n) * r * r), n - 1);
    };
    draws.first = parent();
    draws.second = parent();
    while (draws.second == draws.first)
        draws.second = parent();
    draws.crossover = draw() < 0.6f;
    // The cut is drawn only for a crossover; a pair without one passes both parents on and uses
    // one draw less.
    if (draws.crossover)
        draws.cut = IndexBelow(length, draw);
    for (int child = 0; child < 2; ++child) {
        // The draw stands on the left of &&, so it is made even for a genome too short to mutate.
        // Swapping the operands would shift the later draws.
        draws.mutate[child] = draw() < 0.1f && length >= 2;
        if (draws.mutate[child])
            DrawSwapPlaces(length, draws.swaps[child][0], draws.swaps[child][1], draw);
    }
    return draws;
}

} // namespace

// An ordinary item is named by its text key, so grouping does not depend on the language; another
// item goes by its display name. Items with equal names form one group and share one label in the
// list.
std::string ItemFindName(const CHOItemBase& item) {
    if (const auto* named = dynamic_cast<const CHOItem*>(&item))
        return named->GetNameKey();
    return item.GetDisplayName();
}

// The one source of single draws for the search; a hold of the stream has to yield the same
// sequence as this.
float ItemFindDraw() { return RandomUnitFloat(); }

std::size_t ItemFindIndex(std::size_t n) {
    SStreamDraws draw;
    return IndexBelow(n, draw);
}

// The layout test.

CHOItemFindInstance::CHOItemFindInstance(const std::shared_ptr<CHOInventory>& layoutInventory)
    : area_(CHOItemFindLogic::AreaOf(layoutInventory)) {}

// Returns the spare width of the first column count that fits, trying many columns before few, so
// above 0 means the labels fit. Otherwise the result is zero or negative. The scratch vectors are
// reused between calls, so one instance must not serve two threads at once. Passing a vector for
// the tried counts turns off the shortcuts that skip repeated tries, but the result stays the
// same.
float CHOItemFindInstance::EvaluateLayout(const HOItemFindGenome& slice, std::vector<std::int32_t>* tried) const {
    const auto n = static_cast<std::int64_t>(slice.size());
    if (n == 0)
        return kNoLayout;
    // Only the widths in falling order count, and the height of the widest label that comes
    // first in the slice: equal widths may be sorted in any order.
    sorted_.clear();
    const CHOItemFindItem* widest = slice.front();
    for (const CHOItemFindItem* entry : slice) {
        sorted_.push_back(entry->labelWidth);
        if (entry->labelWidth > widest->labelWidth)
            widest = entry;
    }
    std::sort(sorted_.begin(), sorted_.end(), std::greater<float>());
    double sum = 0.0;
    for (const float width : sorted_)
        sum += std::trunc(width);
    const float areaWidth = area_.width;
    const float areaHeight = area_.height;
    // In floating point, and a total of 0 tries no column count instead of dividing by zero.
    std::int64_t columns = 0;
    if (sum > 0.0) {
        // The area's width over the mean label width. Widths 100, 80, 60 and 60 have a mean of 75,
        // so an area 300 wide allows 4 columns, before the limits of one per label and the
        // inventory's maximum.
        const double fit = std::trunc(static_cast<double>(areaWidth) / (sum / static_cast<double>(n)));
        columns = fit > 0.0 ? static_cast<std::int64_t>(std::min(fit, static_cast<double>(n))) : 0;
        columns = std::min<std::int64_t>(columns, area_.maxColumns);
    }
    const auto lineHeight = static_cast<float>(widest->labelHeight);
    // A column count's width and height are the same in every pass: worked out once each, with
    // the first pass that accepts it. Pass 0 takes the counts that divide the labels evenly;
    // pass k the counts whose last row lacks at most k labels, so every pass from there on.
    layouts_.resize(static_cast<std::size_t>(columns) + 1);
    std::int64_t lastFirstPass = 0;
    for (std::int64_t h = 1; h <= columns; ++h) {
        // Rounded up: 7 labels in 3 columns need 3 rows.
        const std::int64_t rows = (n + h - 1) / h;
        float columnSum = 0.0f;
        // The widths fall, so the first label of a column is its widest and sets the column's
        // width. With 100, 80, 60, 60 in 2 columns the rows are 2 and the sum is 100 + 60 = 160.
        for (std::int64_t at = 0; at < n; at += rows)
            columnSum += sorted_[static_cast<std::size_t>(at)];
        const float mean = columnSum / static_cast<float>(h);
        const std::int64_t rest = n % h;
        SColumnLayout& layout = layouts_[static_cast<std::size_t>(h)];
        // The gap between columns is a share of the mean column width. In that example, with a
        // name spacing of 0.5, the width is 160 + 0.5 * 80 * 1 = 200.
        layout.width = columnSum + area_.nameSpacing * mean * static_cast<float>(h - 1);
        layout.height = (lineHeight + lineHeight * area_.minLineSpacing) * static_cast<float>(rows);
        // The number of places left empty in the last row: 7 labels in 4 columns leave a rest of 3
        // and one empty place, so pass 1 is the first to accept that count.
        layout.firstPass = rest == 0 ? 0 : h - rest;
        lastFirstPass = std::max(lastFirstPass, layout.firstPass);
    }
    float result = kNoLayout;
    // An earlier pass wins over a larger column count, so even grids come before ragged ones.
    // Within a pass more columns come first, which means fewer rows.
    for (std::int64_t pass = 0;; ++pass) {
        for (std::int64_t h = columns; h >= 1; --h) {
            const SColumnLayout& layout = layouts_[static_cast<std::size_t>(h)];
            if (layout.firstPass > pass)
                continue;
            // A count an earlier pass tried gives the same answer again, too wide or too tall:
            // only the record of the tries lists it again.
            if (layout.firstPass < pass && tried == nullptr)
                continue;
            if (tried != nullptr)
                tried->push_back(static_cast<std::int32_t>(h));
            // The width must be strictly smaller than the area's, while the height may be equal. A
            // layout exactly as wide as the area scores 0, which counts as not fitting.
            if (areaWidth > layout.width) {
                if (areaHeight >= layout.height)
                    return std::max(result, areaWidth - layout.width);
            } else {
                result = std::max(result, areaWidth - layout.width);
            }
        }
        // Past the last first pass no new column count can turn up. With a record of the tries the
        // passes run on, because the repeats are to be listed as well.
        if (pass > columns || (tried == nullptr && pass >= lastFirstPass))
            break;
    }
    return result;
}

void CHOItemFindInstance::Reserve(std::size_t entries) {
    sorted_.reserve(entries);
    // One more than the entries, because layouts_ is indexed by column count and place 0 stays
    // unused.
    layouts_.reserve(entries + 1);
}

// Gives shares from 0 to 1 that count name groups, not single items: a group has the difficulty of
// the item that stands for it. An empty slice leaves the three values as the caller set them.
void CHOItemFindInstance::CountDifficulties(const HOItemFindGenome& slice, float& easy, float& medium, float& hard) {
    if (slice.empty())
        return;
    int counts[3] = {0, 0, 0};
    for (const CHOItemFindItem* entry : slice)
        ++counts[DifficultyClass(entry->item ? entry->item->GetDifficulty() : 0, false)];
    const auto n = static_cast<float>(slice.size());
    easy = static_cast<float>(counts[0]) / n;
    medium = static_cast<float>(counts[1]) / n;
    hard = static_cast<float>(counts[2]) / n;
}

// The instance space.

CHOItemFindInstanceSpace::CHOItemFindInstanceSpace(const std::vector<std::shared_ptr<CHOInstance>>& instances,
                                                   const SHOItemFindArea& area,
                                                   const std::vector<CHOItemFindConstraint>& constraints)
    : instances_(instances), constraints_(constraints) {
    for (const std::shared_ptr<CHOInstance>& instance : instances_) {
        // A null instance keeps its place with a count of 0, so the indices in the constraints
        // still point at the right block.
        counts_.push_back(instance ? instance->GetRequiredItemsCount() : 0);
        evaluators_.emplace_back(area);
    }
}

CHOItemFindInstanceSpace::CHOItemFindInstanceSpace(const std::vector<std::int32_t>& counts, const SHOItemFindArea& area,
                                                   const std::vector<CHOItemFindConstraint>& constraints)
    : counts_(counts), constraints_(constraints) {
    // Built from counts alone, the space holds null instances, which the evaluation does not look
    // at.
    instances_.resize(counts_.size());
    for (std::size_t index = 0; index < counts_.size(); ++index)
        evaluators_.emplace_back(area);
}

// Inserts each instance's owned groups at the start of its block. Counts 3 and 2, order A B C D
// and owned group X of the second instance give A B C X D, so the blocks are A B C and X D. An
// owned group thus uses up one of the instance's places. Entries past the last block belong to no
// game.
void CHOItemFindInstanceSpace::Decode(const HOItemFindGenome& genome, HOItemFindGenome& out) const {
    out.assign(genome.begin(), genome.end());
    std::size_t position = 0;
    for (std::size_t instance = 0; instance < counts_.size(); ++instance) {
        for (const CHOItemFindConstraint& constraint : constraints_)
            if (constraint.instanceIndex == static_cast<std::int32_t>(instance) && constraint.item)
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(position, out.size())),
                           constraint.item.get());
        position += static_cast<std::size_t>(std::max(counts_[instance], 0));
    }
}

void CHOItemFindInstanceSpace::GetInstanceSlice(const HOItemFindGenome& genome, std::size_t offset, std::size_t count,
                                                HOItemFindGenome& out) const {
    // Uses the shared scratch genome although the method is const, so two threads must not use one
    // space at once. The slice is appended to the output, which is not cleared, and an offset past
    // the end adds nothing.
    Decode(genome, decoded_);
    if (offset >= decoded_.size())
        return;
    const std::size_t end = std::min(decoded_.size(), offset + count);
    out.insert(out.end(), decoded_.begin() + static_cast<std::ptrdiff_t>(offset),
               decoded_.begin() + static_cast<std::ptrdiff_t>(end));
}

void CHOItemFindInstanceSpace::GetInstanceSliceByIndex(const HOItemFindGenome& genome, std::size_t index,
                                                       HOItemFindGenome& out) const {
    if (index >= counts_.size())
        return;
    std::size_t offset = 0;
    // Negative counts are taken as 0 here, as in Decode and Evaluate; the three must agree on
    // where a block starts.
    for (std::size_t before = 0; before < index; ++before)
        offset += static_cast<std::size_t>(std::max(counts_[before], 0));
    GetInstanceSlice(genome, offset, static_cast<std::size_t>(std::max(counts_[index], 0)), out);
}

void CHOItemFindInstanceSpace::Reserve(std::size_t poolSize) {
    // A decoded genome holds at most the pool and one entry per constraint, so with this room an
    // evaluation need not allocate.
    const std::size_t entries = poolSize + constraints_.size();
    decoded_.reserve(entries);
    slice_.reserve(entries);
    for (CHOItemFindInstance& evaluator : evaluators_)
        evaluator.Reserve(entries);
}

// False means that no order of the pool can fit, which lets SelectItems skip a whole search. True
// promises nothing: it is also the answer when the argument below does not apply.
bool CHOItemFindInstanceSpace::MayFit(const HOItemFindItems& pool) const {
    // A decoded genome holds the pool and the owned groups its instances insert, and each block
    // has the same length in every genome. A block of the narrowest entries has each column's
    // widest label, so each column count's width, no wider than any other block of that length,
    // and the smallest total, so the most columns; the height of a column count depends on the
    // length alone. Where it fits no column count, no block of the pool does. That holds for one
    // line height and a margin that does not shrink the width.
    HOItemFindGenome entries;
    for (const std::shared_ptr<CHOItemFindItem>& entry : pool)
        if (entry)
            entries.push_back(entry.get());
    // Mirrors what Decode inserts: groups whose index names no block do not appear in a decoded
    // genome and must not count here.
    for (const CHOItemFindConstraint& constraint : constraints_)
        if (constraint.item && constraint.instanceIndex >= 0 &&
            static_cast<std::size_t>(constraint.instanceIndex) < counts_.size())
            entries.push_back(constraint.item.get());
    // An endless width or two line heights break the argument below, so the real search has to
    // decide.
    for (const CHOItemFindItem* entry : entries)
        if (!std::isfinite(entry->labelWidth) || entry->labelHeight != entries.front()->labelHeight)
            return true;
    for (const CHOItemFindInstance& evaluator : evaluators_) {
        const SHOItemFindArea& area = evaluator.GetArea();
        if (!std::isfinite(area.width) || !std::isfinite(area.height) || !std::isfinite(area.minLineSpacing) ||
            !std::isfinite(area.nameSpacing) || area.nameSpacing < 0.0f)
            return true;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const CHOItemFindItem* a, const CHOItemFindItem* b) { return a->labelWidth < b->labelWidth; });
    HOItemFindGenome narrowest;
    std::size_t offset = 0;
    for (std::size_t index = 0; index < counts_.size(); ++index) {
        const auto count = static_cast<std::size_t>(std::max(counts_[index], 0));
        // The block's length in any decoded genome, cut off where the entries run out. With 6
        // entries and counts 4 and 4 the lengths are 4 and 2.
        const std::size_t length = offset < entries.size() ? std::min(count, entries.size() - offset) : 0;
        offset += count;
        narrowest.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(length));
        // Each block is tested with the narrowest entries of the whole set, even if an earlier
        // block would need the same ones. That is generous, but a failure under it is certain.
        if (evaluators_[index].EvaluateLayout(narrowest) > 0.0f)
            continue;
        // Labels that total no width try no column count, where wider ones might.
        double total = 0.0;
        for (const CHOItemFindItem* entry : narrowest)
            total += std::trunc(entry->labelWidth);
        // An empty block cannot score above 0 in Evaluate either, so it rules out success.
        if (length == 0 || total > 0.0)
            return false;
    }
    return true;
}

// The worst block decides, so a value above 0 means that the labels of every game fit. With no
// blocks the result stays at the largest float.
float CHOItemFindInstanceSpace::Evaluate(const HOItemFindGenome& genome) const {
    // One decoding serves every block: each block's slice is a range of it.
    Decode(genome, decoded_);
    float worst = std::numeric_limits<float>::max();
    std::size_t offset = 0;
    for (std::size_t index = 0; index < counts_.size(); ++index) {
        const auto count = static_cast<std::size_t>(std::max(counts_[index], 0));
        slice_.clear();
        if (offset < decoded_.size())
            slice_.insert(slice_.end(), decoded_.begin() + static_cast<std::ptrdiff_t>(offset),
                          decoded_.begin() + static_cast<std::ptrdiff_t>(std::min(decoded_.size(), offset + count)));
        const float fit = evaluators_[index].EvaluateLayout(slice_);
        float score = fit;
        if (fit > 0.0f) {
            float easy = 0.0f;
            float medium = 0.0f;
            float hard = 0.0f;
            CHOItemFindInstance::CountDifficulties(slice_, easy, medium, hard);
            // Measures the distance from the shares 0.7, 0.2 and 0.1. All easy gives 1 - (0.3 +
            // 0.2 + 0.1) / 2.4 = 0.75; all hard, the furthest, gives 1 - 1.8 / 2.4 = 0.25. A block
            // that fits therefore stays above 0 whatever its mix.
            score = 1.0f - (std::fabs(easy - 0.7f) + std::fabs(medium - 0.2f) + std::fabs(hard - 0.1f)) / 2.4f;
        }
        worst = std::min(worst, score);
        offset += count;
    }
    return worst;
}

// The search.

CHOItemFindGeneticLogic::CHOItemFindGeneticLogic(std::int32_t generations, std::int32_t populationSize,
                                                 const std::vector<std::shared_ptr<CHOItemBase>>& candidates,
                                                 const std::vector<std::shared_ptr<CHOInstance>>& instances,
                                                 const std::shared_ptr<IGfxFont>& font, const SHOItemFindArea& area)
    : generations_(generations) {
    // The pool comes first: genomes hold plain pointers to its entries, and the constraints own
    // the entries that Decode inserts. Both must live as long as a genome or slice is in use.
    BuildItems(candidates, pool_, font);
    std::vector<CHOItemFindConstraint> constraints;
    BuildConstraints(instances, font, constraints);
    space_ = std::make_shared<CHOItemFindInstanceSpace>(instances, area, constraints);
    MakePopulation(populationSize);
}

void CHOItemFindGeneticLogic::BuildConstraints(const std::vector<std::shared_ptr<CHOInstance>>& instances,
                                               const std::shared_ptr<IGfxFont>& font,
                                               std::vector<CHOItemFindConstraint>& out) {
    for (std::size_t index = 0; index < instances.size(); ++index) {
        if (!instances[index])
            continue;
        HOItemFindItems owned;
        BuildItems(instances[index]->GetOwnedItems(), owned, font);
        // The index is the instance's place in the vector passed in, so the same vector in the
        // same order must build the space.
        for (std::shared_ptr<CHOItemFindItem>& group : owned)
            out.push_back({static_cast<std::int32_t>(index), std::move(group)});
    }
}

CHOItemFindGeneticLogic::CHOItemFindGeneticLogic(std::int32_t generations, std::int32_t populationSize,
                                                 HOItemFindItems pool, std::shared_ptr<CHOItemFindInstanceSpace> space)
    : generations_(generations), pool_(std::move(pool)), space_(std::move(space)) {
    MakePopulation(populationSize);
}

void CHOItemFindGeneticLogic::MakePopulation(std::int32_t populationSize) {
    // Two solutions at least, since a pair needs two different parents.
    const std::int32_t size = std::max(populationSize, 2);
    // The entry's place in marks_, by which a crossover tells in one look-up whether a head
    // already holds it. The entries are shared with the caller's pool, so each new search writes
    // the indices again.
    for (std::size_t index = 0; index < pool_.size(); ++index)
        pool_[index]->poolIndex = static_cast<std::int32_t>(index);
    marks_.assign(pool_.size(), 0);
    if (space_)
        space_->Reserve(pool_.size());
    // A generation makes at most size + 1 children besides the solutions it breeds from, and a
    // mutated child gives its parent back before the next is made; every solution ever made
    // fits among the spares, so none is dropped and the next generation finds enough.
    const auto room = static_cast<std::size_t>(size) + 3;
    population_.reserve(room);
    next_.reserve(room);
    done_.reserve(room);
    spare_.reserve(2 * room);
    for (std::size_t made = 0; made < room; ++made) {
        auto spare = std::make_shared<CHOItemFindSolution>();
        spare->genome.reserve(pool_.size());
        spare_.push_back(std::move(spare));
    }
    SStreamDraws draw;
    for (std::int32_t made = 0; made < size; ++made) {
        // One draw for each solution and pool entry, solution by solution. MakeDrawsOfASearch
        // repeats just this number.
        auto solution = std::make_shared<CHOItemFindSolution>();
        solution->genome.reserve(pool_.size());
        for (const std::shared_ptr<CHOItemFindItem>& entry : pool_) {
            if (DrawToBack(draw))
                solution->genome.push_back(entry.get());
            else
                solution->genome.insert(solution->genome.begin(), entry.get());
        }
        population_.push_back(std::move(solution));
    }
}

// Makes one entry per name, in order of first appearance, represented by the first item with that
// name. Null items are skipped. The entries are appended, so what the output already holds stays.
void CHOItemFindGeneticLogic::BuildItems(const std::vector<std::shared_ptr<CHOItemBase>>& items, HOItemFindItems& out,
                                         const std::shared_ptr<IGfxFont>& font) {
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const std::shared_ptr<CHOItemBase>& item : items)
        names.push_back(item ? ItemFindName(*item) : std::string());
    const std::int32_t height = GetLabelHeight(font);
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (!items[at])
            continue;
        bool seen = false;
        for (std::size_t before = 0; before < at && !seen; ++before)
            seen = items[before] && names[before] == names[at];
        if (seen)
            continue;
        std::size_t count = 0;
        for (std::size_t same = at; same < items.size(); ++same)
            count += items[same] && names[same] == names[at] ? 1 : 0;
        // The text the list shows for the group.
        std::string text = TranslatedName(names[at].empty() ? std::string(CHOEffects::kNoName) : names[at]);
        // Three items named alike are measured as the name followed by " 3/3", so the room for the
        // counter is part of the width.
        if (count > 1)
            text += " " + std::to_string(count) + "/" + std::to_string(count);
        auto entry = std::make_shared<CHOItemFindItem>();
        entry->item = items[at];
        entry->labelWidth = MeasureLabelWidth(text, font);
        entry->labelHeight = height;
        out.push_back(std::move(entry));
    }
}

float CHOItemFindGeneticLogic::MeasureLabelWidth(const std::string& text, const std::shared_ptr<IGfxFont>& font) {
    // Without a font widths and heights are 0; SelectItems tests for that before it searches.
    return font ? font->MeasureString(text, nullptr, nullptr) : 0.0f;
}

std::int32_t CHOItemFindGeneticLogic::GetLabelHeight(const std::shared_ptr<IGfxFont>& font) {
    return font ? font->GetLineHeight() : 0;
}

void CHOItemFindGeneticLogic::Crossover(const CHOItemFindSolution& a, const CHOItemFindSolution& b,
                                        HOItemFindSolutionPtr& child1, HOItemFindSolutionPtr& child2) {
    child1 = std::make_shared<CHOItemFindSolution>();
    child2 = std::make_shared<CHOItemFindSolution>();
    CrossoverGenomes(a.genome, b.genome, child1->genome, child2->genome, nullptr);
}

// Draws the cut and then crosses, for callers outside Run, which draws its cut in DrawPair.
// Without marks a head is searched entry by entry.
void CHOItemFindGeneticLogic::CrossoverGenomes(const HOItemFindGenome& first, const HOItemFindGenome& second,
                                               HOItemFindGenome& child1, HOItemFindGenome& child2,
                                               std::vector<std::uint8_t>* marks) {
    CrossoverAt(ItemFindIndex(first.size()), first, second, child1, child2, marks);
}

// Each child takes one parent's head up to the cut, then the entries it lacks in the other
// parent's order. A B C D and D C B A cut at 2 give A B D C and D C A B. As both parents order the
// same entries, a child has no duplicate and misses nothing. The children must be other vectors
// than the parents, as they are overwritten first.
void CHOItemFindGeneticLogic::CrossoverAt(std::size_t drawn, const HOItemFindGenome& first,
                                          const HOItemFindGenome& second, HOItemFindGenome& child1,
                                          HOItemFindGenome& child2, std::vector<std::uint8_t>* marks) {
    const std::size_t cut = std::min(drawn, std::min(first.size(), second.size()));
    child1.assign(first.begin(), first.begin() + static_cast<std::ptrdiff_t>(cut));
    child2.assign(second.begin(), second.begin() + static_cast<std::ptrdiff_t>(cut));
    // Bit 1: in child 1's head; bit 2: in child 2's.
    const auto markable = [marks](const CHOItemFindItem* entry) {
        return marks != nullptr && entry->poolIndex >= 0 && static_cast<std::size_t>(entry->poolIndex) < marks->size();
    };
    const auto mark = [&](const HOItemFindGenome& head, std::uint8_t bit, bool set) {
        if (marks == nullptr)
            return;
        for (std::size_t at = 0; at < cut; ++at)
            if (markable(head[at])) {
                std::uint8_t& entry = (*marks)[static_cast<std::size_t>(head[at]->poolIndex)];
                entry = static_cast<std::uint8_t>(set ? entry | bit : entry & ~bit);
            }
    };
    const auto inHead = [&](const HOItemFindGenome& child, const CHOItemFindItem* entry, std::uint8_t bit) {
        if (markable(entry))
            return ((*marks)[static_cast<std::size_t>(entry->poolIndex)] & bit) != 0;
        // Searches the head alone, since that is all the marks cover. The end is worked out anew
        // at each call because the child grows and its iterators can change.
        const auto headEnd = child.begin() + static_cast<std::ptrdiff_t>(cut);
        return std::find(child.begin(), headEnd, entry) != headEnd;
    };
    mark(child1, 1, true);
    mark(child2, 2, true);
    for (std::size_t j = 0; j < second.size(); ++j) {
        if (!inHead(child1, second[j], 1))
            child1.push_back(second[j]);
        if (j < first.size() && !inHead(child2, first[j], 2))
            child2.push_back(first[j]);
    }
    // Clears just the bits set above, so the marks are zero again for the next crossover without
    // wiping the whole vector.
    mark(child1, 1, false);
    mark(child2, 2, false);
}

// Needs at least two entries. The input stays unchanged, as other holders may share that solution.
void CHOItemFindGeneticLogic::SwapTwo(const HOItemFindGenome& genome, HOItemFindGenome& out) {
    std::size_t i = 0;
    std::size_t j = 0;
    SStreamDraws draw;
    DrawSwapPlaces(genome.size(), i, j, draw);
    out.assign(genome.begin(), genome.end());
    std::swap(out[i], out[j]);
}

HOItemFindSolutionPtr CHOItemFindGeneticLogic::Mutate(const HOItemFindSolutionPtr& solution) {
    // A genome with fewer than two entries has nothing to swap, so the caller gets the same
    // solution back, not a copy.
    if (!solution || solution->genome.size() < 2)
        return solution;
    auto mutated = std::make_shared<CHOItemFindSolution>();
    SwapTwo(solution->genome, mutated->genome);
    return mutated;
}

HOItemFindSolutionPtr CHOItemFindGeneticLogic::NewSolution() {
    if (spare_.empty())
        return std::make_shared<CHOItemFindSolution>();
    HOItemFindSolutionPtr solution = std::move(spare_.back());
    spare_.pop_back();
    // A reused solution must lose its old score; with the evaluated mark left on, EvaluateAndSort
    // would keep the fitness of another genome. Clearing the genome keeps its memory.
    solution->fitness = -100.0f;
    solution->evaluated = false;
    solution->genome.clear();
    return solution;
}

void CHOItemFindGeneticLogic::Recycle(HOItemFindSolutionPtr& solution) {
    // Only a solution no one else holds: the population's own, or a child replaced by its
    // mutation; a caller's copy keeps its solution as it was.
    if (solution && solution.use_count() == 1 && spare_.size() < spare_.capacity())
        spare_.push_back(std::move(solution));
    solution.reset();
}


void CHOItemFindGeneticLogic::EvaluateAndSort() {
    // A solution never changes, so one that passed on unchanged keeps its fitness.
    done_.clear();
    for (const HOItemFindSolutionPtr& solution : population_) {
        // The same solution can stand in the population more than once, because parents passed on
        // without crossover or mutation are shared, not copied.
        if (std::find(done_.begin(), done_.end(), solution.get()) != done_.end())
            continue;
        if (!solution->evaluated) {
            solution->fitness = space_->Evaluate(solution->genome);
            solution->evaluated = true;
            ++evaluations_;
        }
        done_.push_back(solution.get());
    }
    // Best first, equal ones in their order: an insertion sort, which needs no buffer.
    for (std::size_t at = 1; at < population_.size(); ++at) {
        HOItemFindSolutionPtr moving = std::move(population_[at]);
        std::size_t to = at;
        // The strict comparison stops at an equal fitness, which keeps equal solutions in their
        // order. That order matters, since parents are drawn by place.
        for (; to > 0 && population_[to - 1]->fitness < moving->fitness; --to)
            population_[to] = std::move(population_[to - 1]);
        population_[to] = std::move(moving);
    }
}

// Uses up the draws of a search without doing it: first those of MakePopulation, then a DrawPair
// for each pair that Run breeds without an early stop. A change to the draws in either place has
// to be made here too, or the tries after a skipped one would come out differently.
void CHOItemFindGeneticLogic::MakeDrawsOfASearch(std::int32_t generations, std::int32_t populationSize,
                                                 std::size_t poolSize) {
    // Some 7,000 draws a try: inline from a hold of the stream.
    CEngineRandHold hold;
    SHeldDraws draw{hold};
    std::size_t n = static_cast<std::size_t>(std::max(populationSize, 2));
    for (std::size_t entry = 0; entry < n * poolSize; ++entry)
        DrawToBack(draw);
    for (std::int32_t generation = 0; generation < generations; ++generation) {
        for (std::size_t made = 0; made < n; made += 2)
            DrawPair(n, poolSize, draw);
        // Run gains one solution when the size is odd: 5 becomes 6 after the first generation and
        // then stays.
        n = (n + 1) / 2 * 2;
    }
}

void CHOItemFindGeneticLogic::Run(bool stopWhenFeasible) {
    // Every genome is an order of the whole pool, so all have its length.
    const std::size_t length = pool_.size();
    SStreamDraws draw;
    for (std::int32_t generation = 0; generation < generations_; ++generation) {
        EvaluateAndSort();
        // The population is sorted, so the front holds the best; above 0 means that all blocks
        // fit.
        if (stopWhenFeasible && !population_.empty() && population_.front()->fitness > 0.0f)
            break;
        const std::size_t n = population_.size();
        if (n < 2)
            break;
        std::vector<HOItemFindSolutionPtr>& next = next_;
        next.clear();
        // Pairs until the next generation is as large: an odd size gains one.
        for (std::size_t made = 0; made < n; made += 2) {
            // The draws of a pair are made before its breeding, so the stream's use does not
            // depend on genomes or fitness.
            const SPairDraws draws = DrawPair(n, length, draw);
            HOItemFindSolutionPtr children[2];
            if (draws.crossover) {
                children[0] = NewSolution();
                children[1] = NewSolution();
                CrossoverAt(draws.cut, population_[draws.first]->genome, population_[draws.second]->genome,
                            children[0]->genome, children[1]->genome, &marks_);
            } else {
                // The child is the parent itself, shared with the population. A mutation below
                // works on a copy, so the parent stays as it was.
                children[0] = population_[draws.first];
                children[1] = population_[draws.second];
            }
            for (int child = 0; child < 2; ++child) {
                if (!draws.mutate[child])
                    continue;
                HOItemFindSolutionPtr mutated = NewSolution();
                mutated->genome.assign(children[child]->genome.begin(), children[child]->genome.end());
                std::swap(mutated->genome[draws.swaps[child][0]], mutated->genome[draws.swaps[child][1]]);
                // A child fresh from a crossover goes back to the spares here; a shared parent
                // only loses this reference.
                Recycle(children[child]);
                children[child] = std::move(mutated);
            }
            next.push_back(std::move(children[0]));
            next.push_back(std::move(children[1]));
        }
        population_.swap(next);
        // Solutions passed on are still held by the new population and are just released. One that
        // stood in the old population twice and did not pass on is recycled at its last reference.
        for (HOItemFindSolutionPtr& old : next)
            Recycle(old);
        next.clear();
    }
    // Sorts the last generation, so the front of the population is the best one for GetBestFitness
    // and GetInstanceItems. After an early stop the scores are known and nothing is evaluated
    // again.
    EvaluateAndSort();
}

void CHOItemFindGeneticLogic::GetInstanceItems(std::size_t index, std::vector<std::shared_ptr<CHOItemBase>>& out) const {
    if (population_.empty())
        return;
    HOItemFindGenome slice;
    space_->GetInstanceSliceByIndex(population_.front()->genome, index, slice);
    // Adds the one item that stands for each group; AssignSearchResult finds the others by name.
    for (const CHOItemFindItem* entry : slice)
        out.push_back(entry->item);
}

// The driver.

void CHOItemFindLogic::CollectInstances(CHierarchy& hierarchy, std::vector<std::shared_ptr<CHOInstance>>& out) {
    const std::shared_ptr<CClassTypeInfo> instanceClass = FindClass("CHOInstance");
    if (!instanceClass)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> found = hierarchy.CollectObjectsOfClass(instanceClass);
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (auto instance = DynamicCast<CHOInstance>(object); instance && instance->IsInCurrentContent())
            out.push_back(std::move(instance));
}

std::size_t CHOItemFindLogic::CollectCandidates(std::vector<std::shared_ptr<CHOItemBase>>& out,
                                                const std::shared_ptr<CHOInstance>& instance) const {
    const std::shared_ptr<CHOInventory> inventory = inventory_.lock();
    if (!inventory || !instance)
        return out.size();
    // Under the old rule any free item that the instance accepts is a candidate. Otherwise a free
    // item is left out if an owned, accepted item has the same name, whichever game owns that one,
    // so one name does not end up in two lists.
    const std::shared_ptr<CHOInventory> served = instance->GetHOInventoryFor();
    const bool oldRule = served && served->UsesOldLogic();
    std::vector<std::shared_ptr<CHOItemBase>> free;
    std::vector<std::string> ownedNames;
    for (const std::shared_ptr<CHOItemBase>& item : ItemsOf(inventory->GetOwningHierarchy())) {
        if (!instance->AcceptsItem(item))
            continue;
        if (!item->GetInstanceOwner())
            free.push_back(item);
        else if (!oldRule)
            ownedNames.push_back(ItemFindName(*item));
    }
    // A second pass, because an owned item may come after a free one of the same name. The return
    // value is the size of the output, including what it held before.
    for (const std::shared_ptr<CHOItemBase>& item : free)
        if (oldRule || std::find(ownedNames.begin(), ownedNames.end(), ItemFindName(*item)) == ownedNames.end())
            out.push_back(item);
    return out.size();
}

std::shared_ptr<IGfxFont> CHOItemFindLogic::FindFont(const std::string& name) {
    const std::shared_ptr<IGfxRenderer> renderer = GetGfxRenderer();
    return renderer ? renderer->GetFont(name) : nullptr;
}

// Without an inventory or a labels area the sizes keep the defaults of SHOItemFindArea.
SHOItemFindArea CHOItemFindLogic::AreaOf(const std::shared_ptr<CHOInventory>& inventory) {
    SHOItemFindArea area;
    if (!inventory)
        return area;
    if (const std::shared_ptr<CHierarchyObject2D> labels = inventory->GetLabelsArea()) {
        area.width = labels->GetWidth();
        area.height = labels->GetHeight();
    }
    area.maxColumns = inventory->maxLabelColumns_;
    area.nameSpacing = inventory->itemNameSpacing_;
    area.minLineSpacing = inventory->minLineSpacing_;
    return area;
}

void CHOItemFindLogic::SelectItems(CHierarchy& hierarchy) {
    lastTries_ = 0;
    lastEvaluations_ = 0;
    std::vector<std::shared_ptr<CHOInstance>> instances;
    {
        std::vector<std::shared_ptr<CHOInstance>> all;
        CollectInstances(hierarchy, all);
        // Games served by an inventory with the old logic, or by none, are left out of this
        // selection.
        for (std::shared_ptr<CHOInstance>& instance : all)
            if (const std::shared_ptr<CHOInventory> served = instance->GetHOInventoryFor();
                served && !served->UsesOldLogic())
                instances.push_back(std::move(instance));
    }
    if (instances.empty())
        return;
    // The tries make their many draws from the stream held here, not each through the shared
    // stream's exchange.
    const CEngineRandHold hold;
    // Sorting comes before the constraints and the space are built, because blocks and constraints
    // refer to games by their place in this vector. Equal order numbers keep the order of
    // collection.
    std::stable_sort(instances.begin(), instances.end(),
                     [](const auto& a, const auto& b) { return a->GetOrderNumber() < b->GetOrderNumber(); });
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    // The first game's rules, inventory, font and area stand for the games together: one pool and
    // one layout serve the whole search.
    CollectCandidates(candidates, instances.front());
    const std::shared_ptr<CHOInventory> layout = instances.front()->GetHOInventoryFor();
    // The area is snapped before AreaOf reads its size, so the search measures against the snapped
    // one.
    layout->SnapLabelsArea();
    const std::shared_ptr<IGfxFont> font = FindFont(layout->font_);
    const SHOItemFindArea area = AreaOf(layout);

    // The name groups, their labels' sizes and the owned groups stay the same from try to
    // try: only the counts fall.
    HOItemFindItems pool;
    CHOItemFindGeneticLogic::BuildItems(candidates, pool, font);
    std::vector<CHOItemFindConstraint> constraints;
    CHOItemFindGeneticLogic::BuildConstraints(instances, font, constraints);
    // Labels that measure nothing cannot be laid out: no search, the old choice.
    float total = 0.0f;
    std::size_t entries = pool.size();
    for (const auto& entry : pool)
        total += std::trunc(entry->labelWidth);
    for (const CHOItemFindConstraint& constraint : constraints) {
        total += std::trunc(constraint.item->labelWidth);
        ++entries;
    }
    // An average below one pixel counts as no width: 4 labels that total 3 give 0.75. With no
    // entries there is nothing to average, and the search below runs.
    if (!font || (entries > 0 && total / static_cast<float>(entries) < 1.0f)) {
        VELTO_LOG(LogWarning, "HO inventory %s: %s, its games get the old item choice", Quoted(layout->GetName()).c_str(),
                  font ? "its labels measure no width" : ("no font '" + layout->font_ + "'").c_str());
        // The first search's population is drawn before its labels are looked at.
        lastTries_ = 1;
        // Zero generations leave just the draws of the first population, so later users of the
        // stream get the values they would get after that population.
        CHOItemFindGeneticLogic::MakeDrawsOfASearch(0, kPopulation, pool.size());
        for (const std::shared_ptr<CHOInstance>& instance : instances) {
            // A game that has its items keeps them, here and in AssignSearchResult.
            if (instance->IsItemsAssigned())
                continue;
            std::vector<std::shared_ptr<CHOItemBase>> list;
            SelectItemsOldLogic(instance, list);
            std::vector<std::weak_ptr<CHOItemBase>> kept(list.begin(), list.end());
            instance->SetItemsToCollect(kept);
            instance->SetItemsAssigned(true);
        }
        return;
    }
    std::unique_ptr<CHOItemFindGeneticLogic> search;
    // Each failed try lowers the counts above one, so the loop ends: with a largest count of 5
    // there are at most 5 tries. When no count can fall, the last search's best order is used even
    // if it does not fit.
    for (;;) {
        ++lastTries_;
        auto space = std::make_shared<CHOItemFindInstanceSpace>(instances, area, constraints);
        // When no count can fall the test is skipped and the search runs, because its result is
        // needed below.
        const bool lowerable = std::any_of(instances.begin(), instances.end(),
                                           [](const auto& instance) { return instance->GetRequiredItemsCount() > 1; });
        if (lowerable && !space->MayFit(pool)) {
            // A try that cannot succeed ends in lower counts: only its draws are made, so the
            // tries after it draw what they would have drawn.
            CHOItemFindGeneticLogic::MakeDrawsOfASearch(kGenerations, kPopulation, pool.size());
            LowerCounts(instances);
            continue;
        }
        search = std::make_unique<CHOItemFindGeneticLogic>(kGenerations, kPopulation, pool, std::move(space));
        search->Run(false);
        // Adds up over the tries that were searched; a skipped try counts in lastTries_ but adds
        // no evaluations.
        lastEvaluations_ += search->GetEvaluations();
        if (!search->GetPopulation().empty() && search->GetBestFitness() > 0.0f)
            break;
        if (!LowerCounts(instances))
            break;
    }
    AssignSearchResult(hierarchy, instances, candidates, search.get());
}

void CHOItemFindLogic::AssignSearchResult(CHierarchy& hierarchy, const std::vector<std::shared_ptr<CHOInstance>>& instances,
                                          const std::vector<std::shared_ptr<CHOItemBase>>& candidates,
                                          const CHOItemFindGeneticLogic* search) {
    const std::vector<std::shared_ptr<CHOItemBase>> sceneItems = ItemsOf(&hierarchy);
    for (std::size_t index = 0; index < instances.size(); ++index) {
        const std::shared_ptr<CHOInstance>& instance = instances[index];
        if (!instance || instance->IsItemsAssigned())
            continue;
        // An ordered set of items that are free or already this instance's: each is found once,
        // so the game can complete, and no other game loses one.
        std::vector<std::shared_ptr<CHOItemBase>> list;
        // Refuses null, repeated and foreign items. Games are handled one after another and claim
        // their items at once, so if a name suits two games, the earlier one keeps the items.
        const auto add = [&](const std::shared_ptr<CHOItemBase>& item) {
            if (!item || std::find(list.begin(), list.end(), item) != list.end())
                return;
            const std::shared_ptr<CHOInstance> owner = item->GetInstanceOwner();
            if (owner && owner != instance)
                return;
            list.push_back(item);
        };
        std::vector<std::shared_ptr<CHOItemBase>> chosen;
        if (search)
            search->GetInstanceItems(index, chosen);
        // Owned items come first, with their namesakes from the whole scene, since one label
        // stands for the entire group.
        for (const std::shared_ptr<CHOItemBase>& own : instance->GetOwnedItems()) {
            add(own);
            const std::string name = ItemFindName(*own);
            for (const std::shared_ptr<CHOItemBase>& other : sceneItems)
                if (SameName(other, name))
                    add(other);
        }
        // The search returned one item per group; here the group is filled up from the candidates
        // that share its name.
        for (const std::shared_ptr<CHOItemBase>& entry : chosen) {
            if (!entry)
                continue;
            const std::string name = ItemFindName(*entry);
            for (const std::shared_ptr<CHOItemBase>& candidate : candidates)
                if (SameName(candidate, name))
                    add(candidate);
        }
        for (const std::shared_ptr<CHOItemBase>& item : list)
            item->SetInstanceOwner(instance);
        instance->SetItemsAssigned(true);
        instance->SetItemsToCollect(std::vector<std::weak_ptr<CHOItemBase>>(list.begin(), list.end()));
        // Counts single items, not groups, so it can exceed the required count: 5 groups, one of
        // them with 3 items, give 7.
        instance->SetRealItemsToFound(static_cast<std::int32_t>(list.size()));
    }
}

// The old logic.

void CHOItemFindLogic::SelectItemsOldLogic(const std::shared_ptr<CHOInstance>& instance,
                                           std::vector<std::shared_ptr<CHOItemBase>>& list) {
    list.clear();
    if (!instance)
        return;
    // The required count is one of names: with 5 required and owned items cup, cup and key, 3
    // remain to be picked, while all three owned items enter the list.
    std::int32_t remaining = instance->GetRequiredItemsCount();
    const std::vector<std::shared_ptr<CHOItemBase>> own = instance->GetOwnedItems();
    for (const std::shared_ptr<CHOItemBase>& item : own) {
        const std::string name = ItemFindName(*item);
        // Tested before the item is added, or it would match itself and no name would be counted.
        if (std::none_of(list.begin(), list.end(), [&](const auto& listed) { return SameName(listed, name); }))
            --remaining;
        list.push_back(item);
    }
    if (remaining > 0) {
        std::vector<std::shared_ptr<CHOItemBase>> picks;
        PickByDifficulty(remaining, picks, own, instance);
        for (const std::shared_ptr<CHOItemBase>& item : picks) {
            list.push_back(item);
            // Owned from now on, so a game that chooses later no longer finds the item among the
            // free ones.
            item->SetInstanceOwner(instance);
        }
    }
    instance->SetRealItemsToFound(static_cast<std::int32_t>(list.size()));
}

void CHOItemFindLogic::SplitByDifficulty(const std::vector<std::shared_ptr<CHOItemBase>>& items,
                                         std::vector<std::shared_ptr<CHOItemBase>>& easy,
                                         std::vector<std::shared_ptr<CHOItemBase>>& medium,
                                         std::vector<std::shared_ptr<CHOItemBase>>& hard) {
    for (const std::shared_ptr<CHOItemBase>& item : items) {
        if (!item)
            continue;
        const int kind = DifficultyClass(item->GetDifficulty(), true);
        (kind == 0 ? easy : kind == 1 ? medium : hard).push_back(item);
    }
}

// Appends picks so that owned and new items together come near 20% medium and 10% hard, with the
// rest easy. A pick brings along the candidates with its name, so more than the requested number
// can be added.
void CHOItemFindLogic::PickByDifficulty(std::int32_t count, std::vector<std::shared_ptr<CHOItemBase>>& out,
                                        const std::vector<std::shared_ptr<CHOItemBase>>& ownItems,
                                        const std::shared_ptr<CHOInstance>& instance) {
    if (count <= 0)
        return;
    std::vector<std::shared_ptr<CHOItemBase>> candidates;
    CollectCandidates(candidates, instance);
    // Fixed before the namesakes below are taken out; it limits the random picks, not the items
    // added.
    std::int32_t n = std::min<std::int32_t>(count, static_cast<std::int32_t>(candidates.size()));
    std::int32_t mediumAlready = 0;
    std::int32_t hardAlready = 0;
    const auto countDifficulty = [&](const std::shared_ptr<CHOItemBase>& item) {
        if (item->GetDifficulty() == 1)
            ++mediumAlready;
        else if (item->GetDifficulty() == 2)
            ++hardAlready;
    };
    for (auto own = ownItems.rbegin(); own != ownItems.rend(); ++own) {
        if (!*own)
            continue;
        const std::string name = ItemFindName(**own);
        // Runs from back to front, so an erase does not move the places still to be visited. Free
        // namesakes of owned items join first and count towards the shares.
        for (std::size_t at = candidates.size(); at-- > 0;)
            if (SameName(candidates[at], name)) {
                countDifficulty(candidates[at]);
                out.push_back(candidates[at]);
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
            }
        countDifficulty(*own);
    }
    std::vector<std::shared_ptr<CHOItemBase>> lists[3];
    SplitByDifficulty(candidates, lists[0], lists[1], lists[2]);
    const float total = static_cast<float>(ownItems.size()) + static_cast<float>(n);
    std::int32_t targets[3];
    const auto sizeOf = [&](int kind) { return static_cast<std::int32_t>(lists[kind].size()); };
    // Rounded to the nearest whole number, less what is there already, and held between 0 and the
    // list's size. With 2 owned easy items and 8 picks the total is 10: 2 medium, 1 hard and 5
    // easy remain.
    targets[1] = std::clamp(static_cast<std::int32_t>(total * 0.2f + 0.5f) - mediumAlready, 0, sizeOf(1));
    targets[2] = std::clamp(static_cast<std::int32_t>(total * 0.1f + 0.5f) - hardAlready, 0, sizeOf(2));
    targets[0] = n - targets[2] - targets[1];
    // Spreads missing easy items over the other lists, trying hard first at an even shortfall and
    // medium first at an odd one. If 5 easy are wanted and 3 exist, the shortfall 2 goes to hard
    // and 1 to medium, when both have items to spare.
    for (std::int32_t shortfall = targets[0] - sizeOf(0); shortfall > 0; --shortfall) {
        if (shortfall % 2 == 0 && targets[2] < sizeOf(2))
            ++targets[2];
        else if (targets[1] < sizeOf(1))
            ++targets[1];
        else if (targets[2] < sizeOf(2))
            ++targets[2];
    }
    targets[0] = std::max(std::min(targets[0], sizeOf(0)), 0);
    for (std::int32_t pick = 0; pick < n; ++pick) {
        int kind = -1;
        // Takes the first kind with an open target, from easy to hard. If no target is open, the
        // loop after it takes from the hardest list that still has items; with all lists empty the
        // picking ends early.
        for (int k = 0; k < 3 && kind < 0; ++k)
            if (targets[k] > 0 && !lists[k].empty())
                kind = k;
        for (int k = 2; k >= 0 && kind < 0; --k)
            if (!lists[k].empty())
                kind = k;
        if (kind < 0)
            break;
        std::vector<std::shared_ptr<CHOItemBase>>& from = lists[kind];
        const std::size_t index = ItemFindIndex(from.size());
        // A copy, not a reference: the erase below would otherwise change what it refers to. The
        // same holds for the namesake further down.
        const std::shared_ptr<CHOItemBase> item = from[index];
        out.push_back(item);
        // The item leaves both the candidates and its list, so the search for namesakes does not
        // find it again.
        EraseFirst(candidates, item);
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(index));
        --targets[kind];
        const std::string name = ItemFindName(*item);
        for (std::size_t at = candidates.size(); at-- > 0;) {
            if (!SameName(candidates[at], name))
                continue;
            const std::shared_ptr<CHOItemBase> same = candidates[at];
            out.push_back(same);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
            const int sameKind = DifficultyClass(same->GetDifficulty(), true);
            EraseFirst(lists[sameKind], same);
            // A namesake counts against its own kind, which may differ from the picked item's. A
            // target can fall below 0, which the test for an open target treats as filled.
            --targets[sameKind];
        }
    }
}

} // namespace Velto
