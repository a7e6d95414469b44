#pragma once
// The choice of the items a hidden-object game asks for. The old logic picks each game's
// names at random when it starts, about 70 % easy, 20 % medium and 10 % hard. The search
// chooses for every game of a scene at once: a genetic search over orders of the free name
// groups, cut into one block per game, keeps the orders whose labels fit the list's labels
// area and whose mix is near 70/20/10; the result is written into the games and kept.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CHierarchy;
class CHOInstance;
class CHOInventory;
class CHOItemBase;
class IGfxFont;

// The name items group by, as the list shows them: a named item's key, else its display name.
std::string ItemFindName(const CHOItemBase& item);
// A draw r = (EngineRand() mod 10000) / 10000, and a random index below n >= 1.
float ItemFindDraw();
std::size_t ItemFindIndex(std::size_t n);

// One name group: its first item stands for all.
struct CHOItemFindItem {
    std::shared_ptr<CHOItemBase> item;
    float labelWidth = 0.0f;
    std::int32_t labelHeight = 0;
    // Its place in the search's pool, for the breeding's marks; -1 outside a pool.
    std::int32_t poolIndex = -1;
};
using HOItemFindItems = std::vector<std::shared_ptr<CHOItemFindItem>>;
// Genomes and slices refer to the search's own groups, compared by identity.
using HOItemFindGenome = std::vector<const CHOItemFindItem*>;

// A group an instance already owns.
struct CHOItemFindConstraint {
    std::int32_t instanceIndex = 0;
    std::shared_ptr<CHOItemFindItem> item;
    const std::shared_ptr<CHOItemFindItem>& GetItem() const { return item; }
};

// What the layout test reads of the list.
struct SHOItemFindArea {
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t maxColumns = 100;
    float nameSpacing = 0.5f;
    float minLineSpacing = 0.2f;
};

// The layout test and difficulty count of one instance.
class CHOItemFindInstance {
public:
    explicit CHOItemFindInstance(const SHOItemFindArea& area) : area_(area) {}
    explicit CHOItemFindInstance(const std::shared_ptr<CHOInventory>& layoutInventory);

    // The leftover width of the first column layout that fits, else the largest non-positive
    // leftover of the too-wide ones, else -1000. tried, when given, receives each column count
    // tried, in order.
    float EvaluateLayout(const HOItemFindGenome& slice, std::vector<std::int32_t>* tried = nullptr) const;
    // The groups' shares of medium (1), hard (2) and easy (anything else) items.
    static void CountDifficulties(const HOItemFindGenome& slice, float& easy, float& medium, float& hard);
    const SHOItemFindArea& GetArea() const { return area_; }
    // Room for slices of up to this many entries, so that the tests allocate nothing.
    void Reserve(std::size_t entries);

private:
    SHOItemFindArea area_;
    struct SColumnLayout {
        float width = 0.0f;
        float height = 0.0f;
        std::int64_t firstPass = 0;
    };
    // The widths' sorted copy and each column count's layout, kept between calls.
    mutable std::vector<float> sorted_;
    mutable std::vector<SColumnLayout> layouts_;
};

struct CHOItemFindSolution {
    float fitness = -100.0f;
    HOItemFindGenome genome;
    bool evaluated = false;
};
using HOItemFindSolutionPtr = std::shared_ptr<CHOItemFindSolution>;

// The instances of one search, in search order, with their counts and owned groups.
class CHOItemFindInstanceSpace {
public:
    CHOItemFindInstanceSpace(const std::vector<std::shared_ptr<CHOInstance>>& instances, const SHOItemFindArea& area,
                             const std::vector<CHOItemFindConstraint>& constraints);
    // For tests: counts in place of instances.
    CHOItemFindInstanceSpace(const std::vector<std::int32_t>& counts, const SHOItemFindArea& area,
                             const std::vector<CHOItemFindConstraint>& constraints);

    // Appends entries [offset, offset + count) of the decoded genome: each instance's owned
    // groups inserted at the start of its block.
    void GetInstanceSlice(const HOItemFindGenome& genome, std::size_t offset, std::size_t count,
                          HOItemFindGenome& out) const;
    void GetInstanceSliceByIndex(const HOItemFindGenome& genome, std::size_t index, HOItemFindGenome& out) const;
    // The lowest score of the instances: positive exactly when every block fits.
    float Evaluate(const HOItemFindGenome& genome) const;
    // Room for genomes of a pool this large, with the owned groups on top.
    void Reserve(std::size_t poolSize);
    // False when some block fits in no genome of the pool: then no solution's fitness is
    // positive. The pool's narrowest labels give every column count its least width and the
    // most columns to try, so where they do not fit no other labels of the pool do.
    bool MayFit(const HOItemFindItems& pool) const;

    std::size_t GetInstanceCount() const { return counts_.size(); }
    const std::vector<std::shared_ptr<CHOInstance>>& GetInstances() const { return instances_; }
    const std::vector<CHOItemFindConstraint>& GetConstraints() const { return constraints_; }
    const CHOItemFindInstance& GetEvaluator(std::size_t index) const { return evaluators_[index]; }

private:
    void Decode(const HOItemFindGenome& genome, HOItemFindGenome& out) const;

    std::vector<std::shared_ptr<CHOInstance>> instances_;
    std::vector<std::int32_t> counts_;
    std::vector<CHOItemFindInstance> evaluators_;
    std::vector<CHOItemFindConstraint> constraints_;
    mutable HOItemFindGenome decoded_;
    mutable HOItemFindGenome slice_;
};

class CHOItemFindGeneticLogic {
public:
    // The pool from the candidates, the constraints from each instance's owned items.
    CHOItemFindGeneticLogic(std::int32_t generations, std::int32_t populationSize,
                            const std::vector<std::shared_ptr<CHOItemBase>>& candidates,
                            const std::vector<std::shared_ptr<CHOInstance>>& instances, const std::shared_ptr<IGfxFont>& font,
                            const SHOItemFindArea& area);
    // For tests: a ready pool and space.
    CHOItemFindGeneticLogic(std::int32_t generations, std::int32_t populationSize, HOItemFindItems pool,
                            std::shared_ptr<CHOItemFindInstanceSpace> space);

    static void BuildItems(const std::vector<std::shared_ptr<CHOItemBase>>& items, HOItemFindItems& out,
                           const std::shared_ptr<IGfxFont>& font);
    static float MeasureLabelWidth(const std::string& text, const std::shared_ptr<IGfxFont>& font);
    static std::int32_t GetLabelHeight(const std::shared_ptr<IGfxFont>& font);
    // One constraint per name group each instance already owns.
    static void BuildConstraints(const std::vector<std::shared_ptr<CHOInstance>>& instances,
                                 const std::shared_ptr<IGfxFont>& font, std::vector<CHOItemFindConstraint>& out);
    static void Crossover(const CHOItemFindSolution& a, const CHOItemFindSolution& b, HOItemFindSolutionPtr& child1,
                          HOItemFindSolutionPtr& child2);
    static HOItemFindSolutionPtr Mutate(const HOItemFindSolutionPtr& solution);
    // The crossover into two existing genomes. marks, when given, holds one zero per pool
    // entry and stands in for the search of the heads; it is left all zero.
    static void CrossoverGenomes(const HOItemFindGenome& a, const HOItemFindGenome& b, HOItemFindGenome& child1,
                                 HOItemFindGenome& child2, std::vector<std::uint8_t>* marks);

    void Run(bool stopWhenFeasible);
    // The draws a search of this size makes from its construction to the end of a run without
    // the early stop, and nothing else: a try known to find nothing leaves the generator where
    // the whole search would have left it.
    static void MakeDrawsOfASearch(std::int32_t generations, std::int32_t populationSize, std::size_t poolSize);
    // The representative items of instance k's block in the best solution.
    void GetInstanceItems(std::size_t index, std::vector<std::shared_ptr<CHOItemBase>>& out) const;
    float GetBestFitness() const { return population_.empty() ? -1000.0f : population_.front()->fitness; }
    // Evaluations made so far.
    std::int64_t GetEvaluations() const { return evaluations_; }

    const HOItemFindItems& GetPool() const { return pool_; }
    const std::vector<HOItemFindSolutionPtr>& GetPopulation() const { return population_; }
    const CHOItemFindInstanceSpace& GetSpace() const { return *space_; }

private:
    void MakePopulation(std::int32_t populationSize);
    void EvaluateAndSort();
    // The generations take their solutions from spares made up front and give back the ones
    // no one holds any more, so a generation allocates nothing.
    HOItemFindSolutionPtr NewSolution();
    void Recycle(HOItemFindSolutionPtr& solution);
    // The genome with two entries at different random places exchanged; at least two entries.
    static void SwapTwo(const HOItemFindGenome& genome, HOItemFindGenome& out);
    static void CrossoverAt(std::size_t cut, const HOItemFindGenome& a, const HOItemFindGenome& b,
                            HOItemFindGenome& child1, HOItemFindGenome& child2, std::vector<std::uint8_t>* marks);

    std::int32_t generations_ = 0;
    HOItemFindItems pool_;
    std::shared_ptr<CHOItemFindInstanceSpace> space_;
    std::vector<HOItemFindSolutionPtr> population_;
    std::vector<HOItemFindSolutionPtr> next_;
    std::vector<HOItemFindSolutionPtr> spare_;
    std::vector<const CHOItemFindSolution*> done_;
    std::vector<std::uint8_t> marks_;
    std::int64_t evaluations_ = 0;
};

// The inventory's item choice.
class CHOItemFindLogic {
public:
    explicit CHOItemFindLogic(const std::shared_ptr<CHOInventory>& inventory) : inventory_(inventory) {}

    // Every instance of the hierarchy that belongs to the current content.
    static void CollectInstances(CHierarchy& hierarchy, std::vector<std::shared_ptr<CHOInstance>>& out);
    // Items that may still be given to the instance; the number of entries of out.
    std::size_t CollectCandidates(std::vector<std::shared_ptr<CHOItemBase>>& out,
                                  const std::shared_ptr<CHOInstance>& instance) const;
    static std::shared_ptr<IGfxFont> FindFont(const std::string& name);
    static SHOItemFindArea AreaOf(const std::shared_ptr<CHOInventory>& inventory);

    // The search for every instance of the hierarchy that uses it and has no items yet.
    void SelectItems(CHierarchy& hierarchy);
    // The old logic for one instance: its own items, then a random pick by difficulty.
    void SelectItemsOldLogic(const std::shared_ptr<CHOInstance>& instance,
                             std::vector<std::shared_ptr<CHOItemBase>>& list);
    void PickByDifficulty(std::int32_t count, std::vector<std::shared_ptr<CHOItemBase>>& out,
                          const std::vector<std::shared_ptr<CHOItemBase>>& ownItems,
                          const std::shared_ptr<CHOInstance>& instance);
    static void SplitByDifficulty(const std::vector<std::shared_ptr<CHOItemBase>>& items,
                                  std::vector<std::shared_ptr<CHOItemBase>>& easy,
                                  std::vector<std::shared_ptr<CHOItemBase>>& medium,
                                  std::vector<std::shared_ptr<CHOItemBase>>& hard);

    // Searches built by the last SelectItems (retries included), for the benchmark.
    std::int32_t GetLastTries() const { return lastTries_; }
    std::int64_t GetLastEvaluations() const { return lastEvaluations_; }

private:
    void AssignSearchResult(CHierarchy& hierarchy, const std::vector<std::shared_ptr<CHOInstance>>& instances,
                            const std::vector<std::shared_ptr<CHOItemBase>>& candidates,
                            const CHOItemFindGeneticLogic* search);

    std::weak_ptr<CHOInventory> inventory_;
    std::int32_t lastTries_ = 0;
    std::int64_t lastEvaluations_ = 0;
};

} // namespace Velto
