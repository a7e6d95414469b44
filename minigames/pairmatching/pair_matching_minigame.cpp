/*
 * Plays the board: activation applies the configuration, creates the cards and deals them, and the
 * frame update then waits until they lie still and works out which card covers which. Clicks
 * select up to two cards; the end of the second one's turn compares them, and they either turn
 * back after a delay or play an end scenario that collects and deletes them. The order of the
 * board list is the stacking order, later cards lying on earlier ones. While a deal is under way,
 * picking is off and the list of free cards is not yet valid. Loading rejoins this path at the
 * covering step, and pausing first settles the turned cards.
 */
#include "minigames/pairmatching/pair_matching_minigame.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/random.h"
#include "core/string_utils.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "game/items2/widget_template.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/input.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/pairmatching/pair_matching_mg_config.h"
#include "minigames/pairmatching/pair_matching_mg_element.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_flights.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace Velto {

VELTO_RTTI_CLASS(CPairMatchingMinigame, CHoMinigameBase, "CPairMatchingMinigame", 0);

namespace {

constexpr std::size_t kRecentPositions = 4;
constexpr const char* kScenarioEnd = "OnEnd";
// A collect effect outlives its flight by this long before it is deleted.
constexpr float kEffectLinger = 0.5f;
// Suspending settles the turned cards in a few rounds: a turn, a comparison, a match's end.
constexpr int kSettleRounds = 4;

// The scenario's end calls the target's function, and only that.
void ConnectEnd(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CRttiClass>& target,
                const char* function) {
    // Clones are reused by other cards, so a connection left from the last use would fire as well.
    scenario->RemoveTrigger(kScenarioEnd);
    scenario->ConnectTrigger(kScenarioEnd, target, function, false);
}

// Searches direct children only, as the card does when it plays a scenario, so the warning about a
// template matches what will happen in play.
bool HasChildScenario(const std::shared_ptr<CWidget>& widgetTemplate, const char* name) {
    for (std::size_t index = 0; index < widgetTemplate->GetChildCount(); ++index)
        if (const auto scenario = DynamicCast<CScenario>(widgetTemplate->GetChild(index));
            scenario && scenario->GetName() == name)
            return true;
    return false;
}

vec2 UnitOrZero(const vec2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // An edge of length 0 gives a zero axis. All projections on it are 0, the overlap is 0, and
    // the coverage comes out as 0 without a division by 0.
    return length > 0.0f ? vec2{v.x / length, v.y / length} : vec2{0.0f, 0.0f};
}

float Distance(float x0, float y0, float x1, float y1) { return std::hypot(x1 - x0, y1 - y0); }

// The span a card's position may take on one axis, at least 1 so that a board too small for
// its cards neither divides by 0 nor throws cards past its edge.
int PlacementRange(float board, float cardWidth) {
    // The callers add 0.75 of the card's width to a value from this span. On a board of 800 with
    // cards of 100 the span is 650 and positions run from 75 to 724. A square card placed by its
    // centre reaches about 0.71 of its width at any angle, so it stays inside.
    const float span = board - 1.5f * cardWidth;
    // Written as a negation so that NaN also ends up at 1.
    if (!(span >= 1.0f))
        return 1;
    // Converting a float beyond the int range is undefined, hence the cap before the cast.
    return span >= 1.0e9f ? 1000000000 : static_cast<int>(span);
}

// The comparison with 0 matters for negative values, where -1 % 2 is -1 and not 1.
bool IsOdd(std::int32_t value) { return value % 2 != 0; }

} // namespace

bool CPairMatchingMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPairMatchingMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateIntField("", "Number of pairs", VELTO_FIELD_OFFSET(C, numberOfPairs_)), 0);
    add(CreateBoolField("", "Randomized Positions", VELTO_FIELD_OFFSET(C, randomizedPositions_)), 0);
    CClassTypeInfo::BeginGroup("Textures");
    add(SetFieldDescription(CreateIntField("", "Start Index", VELTO_FIELD_OFFSET(C, startIndex_)),
                            "Index of first texture to use"),
        0);
    add(SetFieldDescription(CreateIntField("", "End Index", VELTO_FIELD_OFFSET(C, endIndex_)),
                            "Index of last texture to use"),
        0);
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CWidget>("", "Templates list", VELTO_FIELD_OFFSET(C, cloneSlots_)),
        kFieldFlagReported);
    add(CreateIntField("", "Current symbol index", VELTO_FIELD_OFFSET(C, currentSymbol_)), kFieldFlagReported);
    add(CreateBoolField("", "ShowItemEffects default", VELTO_FIELD_OFFSET(C, showItemEffectsDefault_)),
        kFieldFlagReported);
    // These functions are reached by name from triggers and from the hide timer. A name changed
    // here must also change in the strings given to ConnectEnd and StartTimer.
    ok = classInfo->AddFunction(MakeFunctionDef("ContinueReshuffle", &C::ContinueReshuffle)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kObjectSelectedFunction, &C::ObjectSelected)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("CheckSelected", &C::CheckSelected)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DoCollectEffect", &C::DoCollectEffect)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("UnselectElementsAnimation", &C::UnselectElementsAnimation)) !=
             nullptr &&
         ok;
    // "OnPairCollected" is an event group scripts may also connect to; "OnNoAvailablePairs" a
    // group only.
    ok = AddActionGroupField(classInfo, "Events", "OnPairCollected") != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnPairCollected")) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnNoAvailablePairs") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CPairMatchingMinigame::CPairMatchingMinigame() : random_(EngineRand) {}
CPairMatchingMinigame::~CPairMatchingMinigame() = default;

// Configuration.

void CPairMatchingMinigame::ApplyConfig() {
    // Another class named as the configuration counts as none.
    if (const auto config = DynamicCast<CPairMatchingMGConfig>(GetConfig())) {
        // The copy replaces whatever the board held, including its reflected number of pairs and
        // randomized flag. The start and end indexes are not part of the configuration and keep
        // their stored values.
        availablePairsLabel_ = config->availablePairsLabel;
        itemsLabel_ = config->itemsLabel;
        pieceTemplates_ = config->pieceTemplates;
        pieceTextures_ = config->pieceTextures;
        numberOfPairs_ = config->numberOfPairs;
        selectSound_ = config->selectSound;
        deselectSound_ = config->deselectSound;
        properSelectSound_ = config->properSelectSound;
        wrongSelectSound_ = config->wrongSelectSound;
        collectEffect_ = config->collectEffect;
        flightDestination_ = config->flightDestination;
        flightTime_ = config->flightTime;
        randomizedPositions_ = config->randomizedPositions;
        blockPercentage_ = config->blockPercentage;
        reshuffleTime_ = config->reshuffleTime;
        delayBeforeHide_ = config->delayBeforeHide;
        debugFont_ = config->debugFont;
    }
    // -1 for an empty texture list; both indexes then end at -2, and being equal they make
    // CanActivate refuse the board.
    const std::int32_t last = static_cast<std::int32_t>(pieceTextures_.size()) - 1;
    // Indexes of the texture list: a stored one below it would overflow the symbol cycle.
    if (startIndex_ < 0)
        startIndex_ = 0;
    if (startIndex_ > last)
        startIndex_ = last;
    // The end is raised to the start before it is capped. The start is already at most the last
    // index, so the cap cannot push the end below it.
    if (endIndex_ < startIndex_)
        endIndex_ = startIndex_;
    if (endIndex_ > last)
        endIndex_ = last;
    // Symbols 2k and 2k + 1 form a pair, so both bounds are rounded down to the first half of one:
    // 3 becomes 2 and 9 becomes 8.
    if (IsOdd(startIndex_))
        startIndex_ -= 1;
    if (IsOdd(endIndex_))
        endIndex_ -= 1;
    pairCounters_.resize(pieceTextures_.size());
    // A template, only ever shown through its copies.
    if (const std::shared_ptr<CHierarchyObject2D> effect = collectEffect_.Lock())
        effect->Hide();
}

std::string CPairMatchingMinigame::GetPieceTextureName(std::uint32_t index) const {
    return index < pieceTextures_.size() ? pieceTextures_[index] : std::string();
}

std::string CPairMatchingMinigame::GetDebugFontName() const { return debugFont_.empty() ? "default" : debugFont_; }

bool CPairMatchingMinigame::IsPair(const CPairMatchingMGElement& first, const CPairMatchingMGElement& second) {
    // Symbols 4 and 5 match, as both halve to 2. Symbols 5 and 6 halve to 2 and 3 and do not, and
    // two cards with symbol 4 show the same half and do not match either.
    return first.GetSymbol() != second.GetSymbol() && first.GetSymbol() / 2 == second.GetSymbol() / 2;
}

// The clone pool.

std::shared_ptr<CWidget> CPairMatchingMinigame::AcquireTemplateClone(std::int32_t templateIndex) {
    if (templateIndex < 0 || static_cast<std::size_t>(templateIndex) >= pieceTemplates_.size())
        return nullptr;
    // Each template owns one run of kClonesPerTemplate slots, in template order. With k for that
    // constant, template 2 owns slots 2k to 3k - 1.
    const std::size_t first = static_cast<std::size_t>(templateIndex) * kClonesPerTemplate;
    std::size_t slot = first;
    // A slot beyond the end of slotInUse_ counts as taken, so a pool that is not yet sized gives
    // no clone instead of reading out of range.
    while (slot < first + kClonesPerTemplate && (slot >= slotInUse_.size() || slotInUse_[slot]))
        ++slot;
    if (slot >= first + kClonesPerTemplate || slot >= slotInUse_.size())
        return nullptr;
    slotInUse_[slot] = true;
    if (cloneSlots_.size() < slotInUse_.size())
        cloneSlots_.resize(slotInUse_.size());
    // Clones are made on first use and stay in their slot afterwards, so most turns cost no
    // cloning.
    if (std::shared_ptr<CWidget> clone = cloneSlots_[slot].Lock())
        return clone;
    // A template that does not resolve keeps the slot taken until the next board.
    const std::shared_ptr<CWidget> widgetTemplate = pieceTemplates_[static_cast<std::size_t>(templateIndex)].Lock();
    if (!widgetTemplate)
        return nullptr;
    std::shared_ptr<CWidget> clone = CloneWidgetTemplate(widgetTemplate, GetSelf());
    if (clone)
        cloneSlots_[slot] = clone;
    return clone;
}

void CPairMatchingMinigame::ReturnTemplateClone(const std::shared_ptr<CWidget>& clone) {
    // Needed because an empty slot also locks to null: a null clone would match it and free a slot
    // that may be held.
    if (!clone)
        return;
    for (std::size_t slot = 0; slot < cloneSlots_.size() && slot < slotInUse_.size(); ++slot)
        if (cloneSlots_[slot].Lock() == clone) {
            // Only the flag is cleared; the clone stays in the slot for the next card that asks. A
            // clone the pool does not know is ignored.
            slotInUse_[slot] = false;
            return;
        }
}

// Blocking.

float CPairMatchingMinigame::ComputeCoverage(const CPairMatchingMGElement& lower, const CPairMatchingMGElement& upper) {
    const vec2& pA = lower.GetPosition();
    const vec2& pB = upper.GetPosition();
    // The lower card's width is the measure for the whole result. Two equal square cards placed by
    // their centres cannot touch once they are further apart than width times the square root of
    // 2, which skips the costly test for distant cards. The negated comparison also keeps a width
    // of 0 or NaN out of the division below.
    const float wA = lower.GetWidth();
    if (wA * 1.4142135f < Distance(pA.x, pA.y, pB.x, pB.y) || !(wA > 0.0f))
        return 0.0f;
    const std::array<vec2, 4> a = lower.GetWorldCorners();
    const std::array<vec2, 4> b = upper.GetWorldCorners();
    // Separating axis test: two rectangles are apart exactly when their projections on the normal
    // of some edge are apart. Two edges from corner 0 are enough for each card, as the opposite
    // edges have the same normals. Corners 1 and 2 must therefore be the neighbours of corner 0.
    const std::array<vec2, 4> edges{vec2{a[1].x - a[0].x, a[1].y - a[0].y}, vec2{a[2].x - a[0].x, a[2].y - a[0].y},
                                    vec2{b[1].x - b[0].x, b[1].y - b[0].y}, vec2{b[2].x - b[0].x, b[2].y - b[0].y}};
    float smallest = 100000.0f;
    float second = 100000.0f;
    for (const vec2& edge : edges) {
        const vec2 unit = UnitOrZero(edge);
        const vec2 axis{-unit.y, unit.x};
        float minA = 0.0f, maxA = 0.0f, minB = 0.0f, maxB = 0.0f;
        for (std::size_t corner = 0; corner < 4; ++corner) {
            const float onA = a[corner].x * axis.x + a[corner].y * axis.y;
            const float onB = b[corner].x * axis.x + b[corner].y * axis.y;
            minA = corner == 0 ? onA : std::min(minA, onA);
            maxA = corner == 0 ? onA : std::max(maxA, onA);
            minB = corner == 0 ? onB : std::min(minB, onB);
            maxB = corner == 0 ? onB : std::max(maxB, onB);
        }
        // One gap on one axis proves that the cards do not meet.
        if (!(maxA >= minB && minA <= maxB))
            return 0.0f;
        const float overlap = std::min(maxA, maxB) - std::max(minA, minB);
        // Keeps the two smallest of the four overlaps. The comparison includes equality so that a
        // repeated value fills both places.
        if (smallest >= overlap) {
            second = smallest;
            smallest = overlap;
        } else if (second >= overlap) {
            second = overlap;
        }
    }
    // The product of the two smallest overlaps against the squared width, scaled to 75 for a full
    // cover. Two equal squares exactly on each other give 75. Shifted by half a width along one
    // side, the overlaps are w, w/2, w and w/2, so both kept values are w/2 and the result is
    // 18.75.
    return static_cast<float>(static_cast<double>(smallest) * 75.0 * static_cast<double>(second) /
                              (static_cast<double>(wA) * static_cast<double>(wA)));
}

std::int32_t CPairMatchingMinigame::CountAvailablePairs() {
    const std::size_t size = pieceTextures_.size();
    pairCounters_.resize(size);
    // The counters are a member reused by each count, so they must start at 0.
    std::fill(pairCounters_.begin(), pairCounters_.end(), 0);
    std::int32_t pairs = 0;
    for (const Card& card : free_) {
        const std::int32_t symbol = card->GetSymbol();
        // A saved symbol may lie beyond a texture list that has shrunk since.
        if (!card->IsFree() || symbol < 0 || static_cast<std::size_t>(symbol) >= size)
            continue;
        ++pairCounters_[static_cast<std::size_t>(symbol)];
        const std::size_t even = static_cast<std::size_t>(symbol / 2) * 2;
        // With 7 textures, symbol 6 has no partner, as index 7 does not exist.
        if (even + 1 >= size)
            continue;
        // Taking both halves out at once stops a card from counting in two pairs. Free symbols 4,
        // 4, 5, 5 give the first pair at the first 5, leaving one 4, and the second pair at the
        // last 5.
        if (pairCounters_[even] > 0 && pairCounters_[even + 1] > 0) {
            --pairCounters_[even];
            --pairCounters_[even + 1];
            ++pairs;
        }
    }
    return pairs;
}

void CPairMatchingMinigame::AddFreeCard(const Card& card) {
    // Cards arrive both from the blocking pass and from a removed blocker. A card listed twice
    // would be counted as two halves.
    if (card && std::find(free_.begin(), free_.end(), card) == free_.end())
        free_.push_back(card);
}

void CPairMatchingMinigame::RunBlockingPass() {
    // Positions must be final before coverage means anything, so the pass is tried again each
    // frame until the last card has stopped.
    for (const Card& card : board_)
        if (card->IsMoving())
            return;
    for (std::size_t upper = 0; upper < board_.size(); ++upper) {
        if (!board_[upper]->IsVisibleLocal())
            continue;
        // Only earlier cards can lie below, so each pair of cards is tested once. Hidden cards
        // neither cover nor get covered.
        for (std::size_t lower = 0; lower < upper; ++lower) {
            if (!board_[lower]->IsVisibleLocal())
                continue;
            // With a limit of 10, the half-shifted square at 18.75 is blocked, while a slight
            // touch at the corner is not.
            if (ComputeCoverage(*board_[lower], *board_[upper]) > static_cast<float>(blockPercentage_)) {
                board_[lower]->AddBlocker(board_[upper]);
                board_[upper]->AddCovered(board_[lower]);
            }
        }
    }
    // Free cards can be told only after all pairs were compared, since any later card may still
    // cover an earlier one.
    for (const Card& card : board_)
        if (card->IsVisibleLocal() && card->IsFree())
            AddFreeCard(card);
    // Cleared before a possible redeal, because Reshuffle sets it again for the next pass.
    dealing_ = false;
    // A deal without a free pair cannot be played, so the cards are thrown again. An immediate
    // deal leaves the counter alone, which lets it grow over successive passes; at
    // kMaxRedealsInARow the board is accepted as it lies and the count starts again.
    if (CountAvailablePairs() == 0 && redeals_ < kMaxRedealsInARow) {
        Reshuffle(true);
        ++redeals_;
    } else {
        redeals_ = 0;
    }
}

// Building and dealing.

bool CPairMatchingMinigame::CanActivate() {
    const std::shared_ptr<CPairMatchingMinigame> self = DynamicCast<CPairMatchingMinigame>(GetSelf());
    // Must come first: the checks below read the templates, textures and indexes that it copies
    // and clamps.
    ApplyConfig();
    CHierarchy* hierarchy = GetOwningHierarchy();
    // Equal indexes would make the symbol cycle 0, and the remainder taken with it further down
    // would divide by 0.
    if (!self || hierarchy == nullptr || pieceTemplates_.empty() || pieceTextures_.empty() || endIndex_ == startIndex_)
        return false;
    ReportIncompleteTemplates();
    winPending_ = false;
    std::int32_t required = GetRequiredItemCount();
    // At least 1, because the share of marked cards is divided by this number.
    if (required < 1)
        required = 1;
    // An instance that has not yet counted its items asks for the largest int: the card count
    // would overflow, so no board is built.
    const std::int64_t pairs = numberOfPairs_ < required / 2 ? 2 * static_cast<std::int64_t>(required) : numberOfPairs_;
    if (2 * pairs > std::numeric_limits<std::int32_t>::max())
        return false;
    numberOfPairs_ = static_cast<std::int32_t>(pairs);
    const std::int32_t cards = 2 * numberOfPairs_;
    IKyve* core = GetMinigamesOrEngineCore();
    // The earlier value is remembered and put back after the deal. No return may be added between
    // the two places without restoring it.
    const bool coreFlag = core != nullptr && core->GetCoreFlag();
    if (core != nullptr)
        core->SetCoreFlag(true);
    // The pool must have its full size before the first card is made, since each new card takes a
    // clone at once.
    const std::size_t templates = pieceTemplates_.size();
    slotInUse_.resize(kClonesPerTemplate * templates, false);
    cloneSlots_.resize(kClonesPerTemplate * templates);
    // The templates serve for copying only and must not show on the board themselves.
    for (const reference_ptr<CWidget>& entry : pieceTemplates_)
        if (const std::shared_ptr<CWidget> widgetTemplate = entry.Lock()) {
            widgetTemplate->SetVisible(false);
            if (const auto inactive = DynamicCast<CPanel>(widgetTemplate->FindChild("IBG")))
                inactive->SetVisible(false);
        }
    std::int32_t marked = 0;
    const std::int32_t cycle = endIndex_ - startIndex_;
    for (std::int32_t index = 0; index < cards; ++index) {
        // The cast to unsigned keeps the remainder from being negative and so from indexing
        // outside the list.
        const std::size_t templateIndex = static_cast<unsigned>(Random()) % templates;
        // Spreads the hidden-object marks evenly: a card is marked when the share of cards made
        // runs ahead of the share of marks given. With 8 cards and 4 required, cards 1, 3, 5 and 7
        // are marked, for instance card 3 because 3/8 exceeds 1/4.
        const bool hidden = static_cast<double>(index) / cards > static_cast<double>(marked) / required;
        const auto card = DynamicCast<CPairMatchingMGElement>(hierarchy->NewObjectOfClass(
            "Tile_" + std::to_string(index), CPairMatchingMGElement::StaticClassInfo(), self));
        if (!card)
            continue;
        if (const std::shared_ptr<CWidget> widgetTemplate = pieceTemplates_[templateIndex].Lock()) {
            card->SetHeight(widgetTemplate->GetHeight());
            card->SetWidth(widgetTemplate->GetWidth());
            card->SetPivot(widgetTemplate->GetPivot());
        }
        card->SetAlphaBlendMode(1);
        card->SetTemplateId(static_cast<std::int32_t>(templateIndex));
        card->SetMinigame(self);
        // Taking a clone and giving it straight back reads the background names from it, which the
        // texture set next depends on. The template id and the minigame link must already be set,
        // or no clone is found.
        card->GetTemplateInstance();
        card->ReleaseTemplate();
        card->SetTexture(card->GetActiveBackground());
        card->SetVisible(true);
        card->SetNoInput(false);
        card->ConnectTriggerOnce("OnClick", self, kObjectSelectedFunction, false);
        board_.push_back(card);
        if (hidden) {
            ++marked;
            card->SetHO(true);
        }
        if (currentSymbol_ < startIndex_)
            currentSymbol_ = startIndex_;
        // Symbols run round the range from the start index up to, but not including, the end
        // index. With 2 and 8 the cycle is 6, so the cards get 2 to 7 and then 2 again; a stored
        // value of 8 also wraps to 2. Neighbouring cards thus receive the two halves of a pair.
        currentSymbol_ = startIndex_ + (currentSymbol_ - startIndex_) % cycle;
        card->SetSymbol(currentSymbol_);
        ++currentSymbol_;
    }
    Reshuffle(true);
    // The clones are drawn above every card.
    for (const reference_ptr<CWidget>& slot : cloneSlots_)
        if (const std::shared_ptr<CWidget> clone = slot.Lock())
            while (clone->MoveForward()) {
            }
    if (core != nullptr)
        core->SetCoreFlag(coreFlag);
    // The game's own setting is kept for CanPause, which puts it back.
    if (const std::shared_ptr<CHOInstance> game = GetHOInstance()) {
        showItemEffectsDefault_ = game->GetShowItemEffects();
        game->SetShowItemEffects(false);
    }
    // The mark starts at the full count, so PrepareResume treats items found before the board
    // existed like items found during a pause.
    itemsLeftMark_ = GetRequiredItemCount();
    return PrepareResume();
}


float CPairMatchingMinigame::RandomAngle() {
    // Whole degrees shifted by half a turn: 0 gives minus pi, 180 gives about 0, and 359 gives
    // about 3.124.
    return static_cast<float>(Random() % 360) * 6.2831855f / 360.0f - 3.1415927f;
}

void CPairMatchingMinigame::PlaceCard(const Card& card, float x, float y, float angle, bool immediate) {
    // The angle is added to the card's present rotation, so a deal turns each card on from where
    // it lay.
    card->MoveTo(x, y, card->GetRotation() + angle, immediate);
    card->SetVisible(true);
    card->SetNoInput(false);
}

void CPairMatchingMinigame::PlaceFewCards(float width, float height, bool immediate) {
    constexpr int kTries = 50;
    std::vector<vec2> placed;
    placed.reserve(board_.size());
    for (const Card& card : board_) {
        // Hidden cards are out of play, and placing one would show it again.
        if (!card->IsVisible())
            continue;
        const float w = card->GetWidth();
        const int rangeY = PlacementRange(height, w);
        const int rangeX = PlacementRange(width, w);
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        // Tries random places until one is far enough from all cards placed so far. If no try
        // succeeds, the last one is used, so a crowded board still gets every visible card placed
        // and some may overlap.
        for (int attempt = 0; attempt < kTries; ++attempt) {
            y = static_cast<float>(Random() % rangeY) + 0.75f * w;
            x = static_cast<float>(Random() % rangeX) + 0.75f * w;
            angle = RandomAngle();
            const bool apart = std::all_of(placed.begin(), placed.end(), [&](const vec2& other) {
                return Distance(x, y, other.x, other.y) >= 1.1f * w;
            });
            if (apart)
                break;
        }
        placed.push_back(vec2{x, y});
        PlaceCard(card, x, y, angle, immediate);
    }
}

void CPairMatchingMinigame::PlaceManyCards(float width, float height, bool immediate) {
    constexpr int kTries = 25;
    // The last four places, oldest first; a new card keeps further from the newer ones.
    std::array<vec2, kRecentPositions> recent;
    // These starting places lie off the board. For cards up to about 150 wide they are far enough
    // away to reject nothing, so the first cards land freely.
    recent.fill(vec2{-100.0f, -100.0f});
    std::size_t oldest = 0;
    for (const Card& card : board_) {
        if (!card->IsVisible())
            continue;
        const float w = card->GetWidth();
        // Indexed by age, oldest first: the two newest places ask for 1.5 and 2 widths. Older
        // cards may be covered, which is what builds the pile.
        const std::array<float, kRecentPositions> spacing{w, w, 1.5f * w, 2.0f * w};
        const int rangeY = PlacementRange(height, w);
        const int rangeX = PlacementRange(width, w);
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            x = static_cast<float>(Random() % rangeX) + 0.75f * w;
            y = static_cast<float>(Random() % rangeY) + 0.75f * w;
            angle = RandomAngle();
            bool apart = true;
            for (std::size_t age = 0; age < kRecentPositions && apart; ++age) {
                // A ring buffer: with oldest at 2, the ages 0 to 3 read the entries 2, 3, 0 and 1.
                const vec2& other = recent[(oldest + age) % kRecentPositions];
                apart = Distance(x, y, other.x, other.y) >= spacing[age];
            }
            if (apart)
                break;
        }
        // The new place overwrites the oldest one, and the next entry becomes the oldest.
        recent[oldest] = vec2{x, y};
        oldest = (oldest + 1) % kRecentPositions;
        PlaceCard(card, x, y, angle, immediate);
    }
}

void CPairMatchingMinigame::Reshuffle(bool immediate) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A deal asked for from outside starts the row of automatic redeals anew; the immediate ones
    // from the blocking pass must keep counting.
    if (!immediate)
        redeals_ = 0;
    if (const auto parent = DynamicCast<CHierarchyObject2D>(GetParent())) {
        SetWidth(parent->GetWidth());
        SetHeight(parent->GetHeight());
        SetPosition(vec2{0.0f, 0.0f});
        SetActiveAreaOffset(vec2{500.0f, 500.0f});
    }
    const float width = GetWidth();
    const float height = GetHeight();
    // Turns picking off and makes Update run the blocking pass until it has gone through.
    dealing_ = true;
    // Turned cards are hidden behind their clones, and the placing functions skip hidden cards.
    // They have to lie again first or they would miss the deal.
    for (Card* selection : {&firstSelection_, &secondSelection_})
        if (*selection) {
            (*selection)->ReleaseTemplate();
            selection->reset();
        }
    // The old covering is undone completely, as the blocking pass only adds to the sets.
    for (const Card& card : board_) {
        card->ReleaseBlocked();
        card->ClearBlockSets();
        card->SetTexture(card->GetActiveBackground());
    }
    // Must follow the loop: releasing blocked cards adds them to this list, and those entries
    // belong to the old deal.
    free_.clear();
    // Fewer than 10 cards are kept apart from all others; a larger board compares only with recent
    // places and lets cards pile up. The count includes hidden cards.
    if (board_.size() < 10)
        PlaceFewCards(width, height, immediate);
    else
        PlaceManyCards(width, height, immediate);
    WakeUpdate();
}

void CPairMatchingMinigame::HandleCommand(const std::string& command) {
    if (command == "reshuffle")
        Reshuffle(false);
}

// The frame.

void CPairMatchingMinigame::Update(float seconds) {
    CHoMinigameBase::Update(seconds);
    // The win was noted inside a scenario's end and is carried out here, in a later frame. The
    // rest of the update is skipped.
    if (winPending_) {
        OnWin();
        return;
    }
    if (IsCheatFlagSet())
        if (IKyve* core = GetMinigamesOrEngineCore())
            if (const std::shared_ptr<IInput> input = core->GetInput(); input && input->WasKeyPressed(kDebugLabelsKey))
                debugLabels_ = !debugLabels_;
    AgeFlights(seconds);
    if (dealing_)
        RunBlockingPass();
    RefreshLabels();
}

void CPairMatchingMinigame::AgeFlights(float seconds) {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The index moves on only when nothing was erased, because erasing shifts the next flight into
    // the same place.
    for (std::size_t index = 0; index < flights_.size();) {
        flights_[index].remaining -= seconds;
        if (flights_[index].remaining > 0.0f) {
            ++index;
            continue;
        }
        // Taken out before the erase, which would otherwise drop the reference needed for deleting
        // the object.
        const std::shared_ptr<CHierarchyObject2D> effect = std::move(flights_[index].effect);
        flights_.erase(flights_.begin() + static_cast<std::ptrdiff_t>(index));
        if (hierarchy != nullptr && effect)
            hierarchy->DeleteObject(effect);
    }
}

void CPairMatchingMinigame::RefreshLabels() {
    // During a deal the free list is empty or partial, so the label keeps its old number instead
    // of flashing a wrong one.
    if (const std::shared_ptr<CLabel> label = availablePairsLabel_.Lock(); label && !dealing_) {
        const std::int32_t pairs = CountAvailablePairs();
        // The text is set only on a change, not each frame.
        if (pairs != shownAvailablePairs_) {
            shownAvailablePairs_ = pairs;
            label->SetText(std::to_string(pairs));
        }
    }
    if (const std::shared_ptr<CLabel> label = itemsLabel_.Lock()) {
        const std::int32_t left = GetItemsLeftToFind();
        if (left != shownItemsLeft_) {
            shownItemsLeft_ = left;
            label->SetText(std::to_string(left));
        }
    }
}

void CPairMatchingMinigame::Destroy() {
    CHoMinigameBase::Destroy();
    flights_.clear();
    board_.clear();
    free_.clear();
    firstSelection_.reset();
    secondSelection_.reset();
}

// Loading and leaving.

void CPairMatchingMinigame::OnLoaded() {
    CHoMinigameBase::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Only a board that was active when saved is put together again; in the editor the cards stay
    // as stored.
    if (hierarchy == nullptr || hierarchy->IsEditorMode() || !IsMinigameActive())
        return;
    const std::shared_ptr<CPairMatchingMinigame> self = DynamicCast<CPairMatchingMinigame>(GetSelf());
    if (!self)
        return;
    ApplyConfig();
    ReportIncompleteTemplates();
    // Which card holds which clone is not restored, so each slot starts free.
    slotInUse_.assign(cloneSlots_.size(), false);
    board_.clear();
    // The board list is rebuilt from the card objects below the minigame, and the order in which
    // they are found becomes the stacking order.
    if (const std::shared_ptr<CHierarchyObjectCollection> cards =
            CollectDescendantsOfClass(CPairMatchingMGElement::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : cards->GetObjects())
            if (const auto card = DynamicCast<CPairMatchingMGElement>(object))
                board_.push_back(card);
    for (const Card& card : board_) {
        card->SetMinigame(self);
        // The background names are not reflected, so they are read from a clone again, as when the
        // board was built.
        card->GetTemplateInstance();
        card->ReleaseTemplate();
        // Removed before connecting, so that one click does not select the card twice.
        card->RemoveTrigger("OnClick");
        card->ConnectTrigger("OnClick", self, kObjectSelectedFunction, false);
    }
    // Each card took and gave back its template's first slot, so a second face saved shown
    // would lie over its card for good, taking the card's clicks.
    for (std::size_t slot = 0; slot < cloneSlots_.size(); ++slot)
        if (const std::shared_ptr<CWidget> clone = cloneSlots_[slot].Lock(); clone && !IsCloneSlotInUse(slot))
            clone->SetVisible(false);
    // The cards lie where they were saved; who covers whom is worked out again by the
    // blocking pass, which deals anew only when no pair is free. A deal here would throw the
    // player's pile about and could lay the last cards on each other.
    for (Card* selection : {&firstSelection_, &secondSelection_})
        selection->reset();
    for (const Card& card : board_) {
        // Also gives the card its active background back; the pass that follows covers it again
        // where needed.
        card->ReleaseBlocked();
        card->ClearBlockSets();
        // As a deal leaves it: a pair saved while it left lies in play again.
        card->SetNoInput(false);
    }
    free_.clear();
    redeals_ = 0;
    dealing_ = true;
    WakeUpdate();
}

void CPairMatchingMinigame::OnLeave() {
    CHoMinigameBase::OnLeave();
    // Cards left turned when the player goes away are turned back.
    UnselectElementsAnimation();
}

void CPairMatchingMinigame::ReportIncompleteTemplates() const {
    for (const reference_ptr<CWidget>& entry : pieceTemplates_)
        if (const std::shared_ptr<CWidget> widgetTemplate = entry.Lock())
            for (const char* scenario : {kSelectScenario, kEndScenario})
                if (!HasChildScenario(widgetTemplate, scenario))
                    VELTO_LOG(LogWarning, "%s: card template %s has no %s scenario; its cards stay turned",
                              GetName().c_str(), widgetTemplate->GetFullPath().c_str(), Quoted(scenario).c_str());
    if (!collectEffect_.Lock())
        VELTO_LOG(LogWarning, "%s: no collect effect template; matched hidden-object cards stay on the board",
                  GetFullPath().c_str());
}

// Play.

void CPairMatchingMinigame::PlayNamedSoundIfSet(const std::string& name) {
    if (!name.empty())
        PlaySound(name);
}

bool CPairMatchingMinigame::TurnBack(Card& selection) {
    // A copy, as the selection itself is cleared below while the card is still needed.
    const Card card = selection;
    if (!card)
        return false;
    // On false the selection stays as it is: there is no scenario whose end could lay the card
    // down again.
    const std::shared_ptr<CScenario> scenario = CPairMatchingMGElement::PlayTileScenario(card, kSelectScenario, true);
    if (!scenario)
        return false;
    PlayNamedSoundIfSet(deselectSound_);
    // The clone goes back only when the backward turn has ended, but the selection is cleared now,
    // so another card can be picked meanwhile.
    ConnectEnd(scenario, card, "ReleaseTemplate");
    selection.reset();
    return true;
}

void CPairMatchingMinigame::ObjectSelected(const SEventCallInfo& info) {
    // Two turned cards block further picks until they have been compared and have left or turned
    // back.
    if (!IsMinigameActive() || dealing_ || IsPickingBlocked() || (firstSelection_ && secondSelection_))
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    Card card = DynamicCast<CPairMatchingMGElement>(info.sender);
    // A turned card is hidden, so its click comes from the clone and is traced back to the card.
    // Only the first selection needs this, as a second one has already ended the call above.
    if (firstSelection_ && info.sender && firstSelection_->GetClone() == info.sender)
        card = firstSelection_;
    // A card already taken off the board can still send a late click.
    if (!card || std::find(board_.begin(), board_.end(), card) == board_.end())
        return;
    // A second click on the same card takes the choice back.
    if (card == firstSelection_) {
        TurnBack(firstSelection_);
        return;
    }
    // A card that is just turning back is no longer selected but still uses its clone, so it
    // cannot be picked until it lies.
    if (CPairMatchingMGElement::IsTileScenarioPlaying(card, kSelectScenario))
        return;
    PlayNamedSoundIfSet(selectSound_);
    const bool first = !firstSelection_;
    (first ? firstSelection_ : secondSelection_) = card;
    const std::shared_ptr<CScenario> scenario = CPairMatchingMGElement::PlayTileScenario(card, kSelectScenario, false);
    if (scenario) {
        card->SetVisible(false);
        if (first)
            scenario->RemoveTrigger(kScenarioEnd);
        else
            ConnectEnd(scenario, std::static_pointer_cast<CRttiClass>(keepAlive), "CheckSelected");
    } else if (!first) {
        // There is no turn to wait for, so the comparison follows at once.
        CheckSelected();
    }
}

void CPairMatchingMinigame::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CHoMinigameBase::MouseClick(button, position);
    // Two turned cards are left to the comparison and its delay.
    if (!IsMinigameActive() || dealing_ || (firstSelection_ && secondSelection_))
        return;
    TurnBack(firstSelection_);
    TurnBack(secondSelection_);
}

void CPairMatchingMinigame::UnselectElementsAnimation() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    TurnBack(firstSelection_);
    TurnBack(secondSelection_);
}

void CPairMatchingMinigame::CheckSelected() {
    // A selection may have been cleared between the start of the turn and its end.
    if (!firstSelection_ || !secondSelection_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const auto self = std::static_pointer_cast<CRttiClass>(keepAlive);
    if (!IsPair(*firstSelection_, *secondSelection_)) {
        // Both cards stay selected during the delay, which keeps further picks out until they turn
        // back.
        StartTimer("HideTimer", "UnselectElementsAnimation", delayBeforeHide_, false);
        PlayNamedSoundIfSet(wrongSelectSound_);
        return;
    }
    // Copies: a scenario's end may clear a selection.
    const Card first = firstSelection_;
    const Card second = secondSelection_;
    for (const Card& card : {first, second}) {
        card->SetNoInput(true);
        // The pair leaves the free list at once, so labels and hints do not offer it while its end
        // scenario still runs.
        free_.erase(std::remove(free_.begin(), free_.end(), card), free_.end());
    }
    // Uncovers the cards below now and not when the pair is deleted, so play can go on beneath it
    // sooner.
    first->ReleaseBlocked();
    second->ReleaseBlocked();
    // Each card's end scenario reports on its own, so DoCollectEffect runs once for each of the
    // two.
    if (const std::shared_ptr<CScenario> end = CPairMatchingMGElement::PlayTileScenario(first, kEndScenario, false))
        ConnectEnd(end, self, "DoCollectEffect");
    if (const std::shared_ptr<CScenario> end = CPairMatchingMGElement::PlayTileScenario(second, kEndScenario, false)) {
        ConnectEnd(end, self, "DoCollectEffect");
    } else {
        if (first->IsHO())
            CollectRandomItem();
        if (second->IsHO())
            CollectRandomItem();
    }
    PlayNamedSoundIfSet(properSelectSound_);
    FireTrigger("OnPairCollected");
    RunEventActions("OnPairCollected");
    if (GetItemsLeftToFind() < 1)
        OnWin();
}

void CPairMatchingMinigame::DoCollectEffect(const SEventCallInfo& info) {
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.sender);
    if (!scenario)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Rewound at once for the clone's next card.
    scenario->RemoveTrigger(kScenarioEnd);
    scenario->PlayBackward();
    scenario->StopAnimations();
    const auto clone = DynamicCast<CHierarchyObject2D>(scenario->GetParent());
    // Points at the selection itself so that it can be cleared at the end. The sender is only a
    // scenario; its parent clone tells which of the two cards it belongs to.
    Card* holder = nullptr;
    if (clone && firstSelection_ && firstSelection_->GetClone() == clone)
        holder = &firstSelection_;
    else if (clone && secondSelection_ && secondSelection_->GetClone() == clone)
        holder = &secondSelection_;
    if (holder == nullptr)
        return;
    const Card card = *holder;
    card->SetVisible(false);
    if (card->IsHO()) {
        const std::shared_ptr<CHierarchyObject2D> effectTemplate = collectEffect_.Lock();
        const std::shared_ptr<CHOItemBase> item = CollectRandomItem();
        // The last item was found: the win waits for the next update, so that the game does not
        // end inside this scenario's callback.
        if (GetItemsLeftToFind() <= 0) {
            StopAnimations();
            winPending_ = true;
            WakeUpdate();
            return;
        }
        if (!effectTemplate)
            return;
        CHierarchy* hierarchy = GetOwningHierarchy();
        // Nothing collected, nothing to fly to.
        if (item && hierarchy != nullptr)
            if (const auto effect = DynamicCast<CHierarchyObject2D>(hierarchy->CloneObject(effectTemplate, keepAlive))) {
                effect->ShowNow();
                effect->SetGfxParam(12);
                effect->FlyTo(clone->GetPositionAbsolute(), item->GetEffectTarget(), flightTime_, true, 0,
                              std::make_shared<CObject2DSinFlight>(100.0f, 1));
                // With a flight time of 5 seconds the entry holds 5.5, after which AgeFlights
                // deletes the effect.
                flights_.push_back(Flight{flightTime_ + kEffectLinger, effect});
                WakeUpdate();
            }
    }
    // The clone must return to the pool before the card is deleted, or its slot would stay taken.
    // The local copy keeps the card alive through these steps.
    card->ReleaseTemplate();
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObjectByGuid(card->GetGuid());
    board_.erase(std::remove(board_.begin(), board_.end(), card), board_.end());
    holder->reset();
    // The first of the two cards to get here still sees the other selected, so the event waits
    // until both are gone.
    if (CountAvailablePairs() == 0 && !firstSelection_ && !secondSelection_ && !winPending_ && !IsFinished())
        RunEventActions("OnNoAvailablePairs");
}

// The host's operations.

bool CPairMatchingMinigame::CanPause() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    for (int round = 0; round < kSettleRounds && (firstSelection_ || secondSelection_); ++round) {
        bool finished = false;
        for (const Card* selection : {&firstSelection_, &secondSelection_}) {
            // A copy, since stopping a scenario may run code that clears the selection.
            const Card card = *selection;
            const std::shared_ptr<CWidget> clone = card ? card->GetClone() : nullptr;
            if (!clone)
                continue;
            const std::shared_ptr<CHierarchyObjectCollection> scenarios =
                clone->CollectDescendantsOfClass(CScenario::StaticClassInfo());
            if (!scenarios)
                continue;
            for (const std::shared_ptr<CHierarchyObject>& object : scenarios->GetObjects())
                if (const auto scenario = DynamicCast<CScenario>(object); scenario && scenario->IsPlaying()) {
                    scenario->StopAnimations();
                    finished = true;
                }
        }
        // Nothing was playing, so the cards are only waiting, for instance for the hide delay;
        // they are turned back without waiting for the timer.
        if (!finished)
            UnselectElementsAnimation();
    }
    // A card without its "Select" cannot turn back: it lies again at once.
    for (Card* selection : {&firstSelection_, &secondSelection_})
        if (const Card card = std::exchange(*selection, nullptr))
            card->ReleaseTemplate();
    if (const std::shared_ptr<CHOInstance> game = GetHOInstance())
        game->SetShowItemEffects(showItemEffectsDefault_);
    // Remembered so that PrepareResume can tell how many items were found in between.
    itemsLeftMark_ = GetItemsLeftToFind();
    return true;
}

bool CPairMatchingMinigame::PrepareResume() {
    // The minigame plays its own collect effect.
    if (const std::shared_ptr<CHOInstance> game = GetHOInstance())
        game->SetShowItemEffects(false);
    const std::int32_t left = GetItemsLeftToFind();
    const std::int32_t mark = itemsLeftMark_;
    const std::int32_t required = GetRequiredItemCount();
    // Nothing to adjust when no item was found meanwhile, when no mark was taken, or when nothing
    // is left to find; the last test also guards the division.
    if (left == mark || mark == 0 || left == 0 || required <= 0)
        return true;
    // Items were found outside the game: keep only the pairs the items left ask for.
    const std::int64_t keep = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(static_cast<std::int64_t>(left) * numberOfPairs_) / required));
    std::int64_t visible = 0;
    for (const Card& card : board_)
        if (card->IsVisibleLocal())
            ++visible;
    std::int64_t foundMeanwhile = static_cast<std::int64_t>(mark) - left;
    // Cards beyond those to keep: 20 visible cards and 5 pairs to keep leave 10, which the loop
    // below removes in at most 5 rounds.
    const std::int64_t surplus = visible - 2 * keep;
    const auto hideCard = [&](const Card& card) {
        card->SetVisible(false);
        card->SetNoInput(true);
        // The cards below a removed one must become free, or they would stay blocked by a card no
        // one can see.
        card->ReleaseBlocked();
        if (card->IsHO())
            --foundMeanwhile;
    };
    for (std::int64_t round = 0; surplus > 0 && round < (surplus + 1) / 2; ++round) {
        bool hidden = false;
        for (std::size_t s = 0; s < board_.size() && !hidden; ++s) {
            const Card& lower = board_[s];
            if (!lower->IsVisibleLocal())
                continue;
            for (std::size_t p = s + 1; p < board_.size(); ++p) {
                const Card& upper = board_[p];
                const std::int64_t marks = (lower->IsHO() ? 1 : 0) + (upper->IsHO() ? 1 : 0);
                // A pair that carries more marks than items found meanwhile is passed over, as
                // hiding it would take away marks that the remaining items need.
                if (!upper->IsVisibleLocal() || upper->GetSymbol() / 2 != lower->GetSymbol() / 2 ||
                    foundMeanwhile < marks)
                    continue;
                const Card first = lower;
                const Card second = upper;
                hideCard(first);
                hideCard(second);
                hidden = true;
                break;
            }
        }
        // No pair fits any more, so further rounds would find none either.
        if (!hidden)
            break;
    }
    // Items found that no hidden pair accounted for take their marks from the remaining cards,
    // beginning at the bottom of the pile.
    for (Card& card : board_) {
        if (foundMeanwhile <= 0)
            break;
        if (card->IsHO()) {
            card->SetHO(false);
            --foundMeanwhile;
        }
    }
    // Rebuilt from scratch, because the hidden cards may still be listed.
    free_.clear();
    for (const Card& card : board_)
        if (card->IsVisibleLocal() && card->IsFree())
            free_.push_back(card);
    // What is left may have no open pair, and then the player could not go on.
    if (CountAvailablePairs() == 0)
        Reshuffle(true);
    return true;
}

bool CPairMatchingMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A game that refuses its items cannot hold the solve: one try per item left.
    const std::int32_t left = GetItemsLeftToFind();
    for (std::int32_t attempt = 0; attempt < left && GetItemsLeftToFind() > 0; ++attempt)
        if (!CollectRandomItem())
            break;
    OnWin();
    return true;
}

void CPairMatchingMinigame::ShowOwnHint() {
    const std::int32_t pairs = CountAvailablePairs();
    if (pairs <= 0)
        return;
    // Picks one of the available pairs at random; the walk below counts pairs in the same order of
    // free cards.
    const std::int32_t chosen = Random() % pairs;
    std::map<std::int32_t, Card> latest;
    std::int32_t candidate = 0;
    for (const Card& card : free_) {
        const std::int32_t symbol = card->GetSymbol();
        if (!card->IsFree() || symbol < 0)
            continue;
        // Keeps the last card seen of each symbol. With free symbols 4, 5, 4 the count above is 1,
        // while this walk meets a candidate at the 5 and another at the second 4. It finds at
        // least as many candidates as pairs, so the chosen number is reached.
        latest[symbol] = card;
        const std::int32_t even = symbol / 2 * 2;
        const auto a = latest.find(even);
        const auto b = latest.find(even + 1);
        if (a == latest.end() || b == latest.end())
            continue;
        if (candidate++ != chosen)
            continue;
        if (IHintService* hints = GetHintService())
            hints->ShowHintOnObjects({a->second, b->second});
        return;
    }
}

} // namespace Velto
