/*
 * Runs a board whose elements trade places with their neighbours until each sits at its recorded
 * correct location. InitMinigame must come before BuildBoard: it gathers the elements, hands them
 * their owner and notes whether the board is new, and BuildBoard then records correct locations
 * and shuffles. Clicks and drags both end in TrySwap, which sends two elements flying. Rules are
 * judged by an element's home cell, not by where it is drawn, and the home changes when a flight
 * lands; that landing also checks for the win. While editing, ResizeBoard treats the element list
 * as a row-by-row grid with null for an empty cell.
 */
#include "minigames/pack_b/swap_neighbours_minigame.h"

#include "core/kyve_interface.h"
#include "core/porting_manager_interface.h"
#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/framework/shuffle_steps.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <string_view>

namespace Velto {

// ResizeBoard creates elements by this name string, so a rename has to be made in both places.
VELTO_RTTI_CLASS(CSwapNeighboursMGElement, CPanel, "CSwapNeighboursMGElement", 0);
VELTO_RTTI_CLASS(CSwapNeighboursMinigame, CBaseMinigame, "CSwapNeighboursMinigame", 0);

namespace {

constexpr const char* kNeighbourSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kNeighbourEffectFilter = "Effect (*.veltoeffect)";
constexpr std::int32_t kNeighbourLeftButton = 0;
constexpr std::int32_t kNeighbourTouch = 3;

bool IsNeighbourEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// Keeps the part after the last dot, so "Group.Board Rows" gives "Board Rows". A null field gives
// an empty view, which matches no name in OnNotification. The result is a view, not a copy, and
// must not outlive the name it points into.
std::string_view NeighbourFieldName(const std::shared_ptr<CClassField>& field) {
    if (!field)
        return {};
    const std::string& name = field->GetName();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1);
}

// Walks depth first, putting a tile ahead of its descendants, so list order follows the tree. It
// appends without clearing, which is why CollectElements empties the list beforehand.
void CollectNeighbourTiles(CHierarchyObject& object, std::vector<CSwapNeighboursMinigame::Element>& out) {
    if (CSwapNeighboursMinigame::Element tile = DynamicCast<CSwapNeighboursMGElement>(object.GetSelf()))
        out.push_back(std::move(tile));
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectNeighbourTiles(*child, out);
}

// Looks at direct children, not deeper, which is enough to spot an effect copy placed straight
// under an element.
bool HasChildNamed(const CHierarchyObject& object, const char* name) {
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr && child->GetName() == name)
            return true;
    return false;
}

} // namespace

// CSwapNeighboursMGElement

bool CSwapNeighboursMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapNeighboursMGElement;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The call stands before "&& ok" so that a field is still added after an earlier one
        // failed; swapping the operands would skip the remaining fields.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateBoolField("", "Show Neighbourhood Area", VELTO_FIELD_OFFSET(C, showArea_)), 0);
    add(CreateVec2Field("", "Correct location", VELTO_FIELD_OFFSET(C, correct_)), kFieldFlagReported);
    return ok;
}

CSwapNeighboursMGElement::CSwapNeighboursMGElement() = default;
CSwapNeighboursMGElement::~CSwapNeighboursMGElement() = default;

// Takes the current position as the home cell, so an element must be in its place before it gets
// its owner.
void CSwapNeighboursMGElement::SetOwner(const std::shared_ptr<CSwapNeighboursMinigame>& owner) {
    owner_ = owner;
    home_ = GetPosition();
    flightTarget_ = home_;
}

// Moves the element at once, with no flight and no win check, which lets Shuffle rearrange the
// board without finishing the game. Position, home and flight target change together so that they
// cannot disagree.
void CSwapNeighboursMGElement::PlaceHome(const vec2& cell) {
    SetPosition(cell);
    home_ = cell;
    flightTarget_ = cell;
}

void CSwapNeighboursMGElement::MoveTo(const vec2& target, float speed) {
    flightTarget_ = target;
    flightSpeed_ = speed;
    // Must be set before the flight is asked for: when FlyTo refuses, the landing code below runs
    // straight away and clears it, and setting it afterwards would leave the element marked as
    // moving with nothing to end it.
    moving_ = true;
    if (!FlyTo(GetPosition(), target, speed, false, CObject2DFlight::kFixedSpeed))
        OnFlightFinishedHook(); // no flight to wait for (no speed, or already there)
}

void CSwapNeighboursMGElement::OnFlightFinishedHook() {
    CPanel::OnFlightFinishedHook();
    // Holds the element until the function returns, even if what Finish sets off drops the last
    // other handle to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Snaps to the exact target, so position and home hold the same value whatever the last flight
    // step left behind.
    SetPosition(flightTarget_);
    home_ = flightTarget_;
    moving_ = false;
    // Ends a drag that was still on when the flight began, for instance when another element was
    // swapped with this one; otherwise the next DragUpdate would pull the landed element out of
    // its cell.
    dragging_ = false;
    SetGfxParam(kRestLayer);
    // In a swap the first element to land shares a home with its partner, which has yet to land.
    // With distinct correct locations the board can therefore pass this test only after the second
    // landing.
    if (const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner(); owner && owner->IsSolved())
        owner->Finish();
}

// Without an interactive owner the set is left untouched, so the element asks for neither taps nor
// drags.
void CSwapNeighboursMGElement::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner();
    if (!owner || !owner->IsInteractive())
        return;
    kinds.insert(kGestureTap);
    kinds.insert(kGestureDrag);
}

void CSwapNeighboursMGElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner();
    if (!owner || !owner->IsInteractive() || (button != kNeighbourLeftButton && button != kNeighbourTouch))
        return;
    const CSwapNeighboursMinigame::Element self = DynamicCast<CSwapNeighboursMGElement>(GetSelf());
    const CSwapNeighboursMinigame::Element selected = owner->GetSelected();
    // Three outcomes follow: clicking the selected element again clears the selection, clicking a
    // neighbour of it swaps the two, and any other click moves the selection here. With nothing
    // selected, the last case applies.
    if (selected == self) {
        owner->StopNeighbourEffects();
        owner->StopSelectedEffects();
        owner->SetSelected(nullptr);
        return;
    }
    // Also false while either element is in flight, so such a click falls through and selects this
    // element instead.
    if (selected && owner->IsNeighbour(self, selected)) {
        owner->TrySwap(self, selected);
        owner->StopNeighbourEffects();
        // Must run before the selection is cleared, because it finds the effects to stop through
        // selected_.
        owner->StopSelectedEffects();
        owner->SetSelected(nullptr);
        return;
    }
    // Stops the old selection's effect while selected_ still names it. After SetSelected it would
    // look at the new element, and the old effect would go on running.
    owner->StopSelectedEffects();
    owner->StopNeighbourEffects();
    owner->SetSelected(self);
    owner->ShowNeighbourEffects(self);
    owner->ShowSelectedEffect(self);
}

void CSwapNeighboursMGElement::DragStart(SDragGestureEventInfo& info) {
    home_ = GetPosition();
    // Leaves dragging_ unset for an element in flight, so the DragUpdate calls that follow do not
    // fight the flight.
    if (moving_)
        return;
    // The offset is kept in the gesture info and added to the pointer position on later updates.
    // With no core or porting manager it stays as it came in.
    if (IKyve* core = GetMinigamesOrEngineCore())
        if (const std::shared_ptr<IPortingManager> porting = core->GetPortingManager())
            info.offset = porting->GetDragOffset();
    dragging_ = true;
    if (const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner()) {
        owner->StopSelectedEffects();
        owner->StopNeighbourEffects();
        owner->SetSelected(nullptr);
        // The highlighted neighbours are worked out from home_, taken at the start of this
        // function, so they are those of the cell the element is leaving.
        owner->ShowNeighbourEffects(DynamicCast<CSwapNeighboursMGElement>(GetSelf()));
    }
}

void CSwapNeighboursMGElement::DragUpdate(SDragGestureEventInfo& info) {
    if (!moving_ && dragging_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
}

void CSwapNeighboursMGElement::DragEnd(SDragGestureEventInfo& info) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (!moving_ && dragging_)
        SetPositionAbsolute({info.position.x + info.offset.x, info.position.y + info.offset.y});
    const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner();
    if (!owner)
        return;
    owner->StopNeighbourEffects();
    // Uses the bare pointer position without the drag offset, so the target is what lies under the
    // pointer, not under the shifted element. The lookup goes by home cells, so the dragged
    // element does not hide the one below it. Released over its own cell it finds itself, which
    // TrySwap refuses.
    const CSwapNeighboursMinigame::Element target = owner->FindElementAt(WorldToParent(info.position, false));
    // Neighbourhood is still measured from the cell where the drag began, while the flight starts
    // from the drop point, so the dragged element glides from there into its new cell.
    const bool swapped =
        dragging_ && target && owner->TrySwap(DynamicCast<CSwapNeighboursMGElement>(GetSelf()), target);
    // With no target, or one that is not a neighbour, the element jumps back to the cell it came
    // from.
    if (!swapped)
        SetPosition(home_);
    dragging_ = false;
}

// A cancelled drag takes the same path as a finished one: it swaps when the pointer is over a
// neighbour and otherwise returns home.
void CSwapNeighboursMGElement::DragCancel(SDragGestureEventInfo& info) { DragEnd(info); }

void CSwapNeighboursMGElement::Render() {
    CPanel::Render();
    if (!showArea_ || !IsNeighbourEditor(*this))
        return;
    const std::shared_ptr<CSwapNeighboursMinigame> owner = GetOwner();
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!owner || !renderer)
        return;
    // Half sizes, because the corners are laid out around the pivot: an element size of 100 by 60
    // gives x from -50 to 50 and y from -30 to 30. The owner's element size is used, not this
    // element's own.
    const float hw = owner->GetElementSize().x * 0.5f;
    const float hh = owner->GetElementSize().y * 0.5f;
    // Corners about the pivot.
    const vec2 corners[4] = {LocalToWorld({-hw, -hh}, false), LocalToWorld({hw, -hh}, false),
                             LocalToWorld({hw, hh}, false), LocalToWorld({-hw, hh}, false)};
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    // The remainder closes the outline, joining corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
        renderer->AddDebugLine(corners[k], corners[(k + 1) % 4], green);
}

// CSwapNeighboursMinigame

bool CSwapNeighboursMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSwapNeighboursMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Move Speed", VELTO_FIELD_OFFSET(C, moveSpeed_)), 0);
    // OnNotification compares this name, "Board Rows" and "Element Size" as text, so renaming a
    // field here without changing it there would stop the board from following edits.
    add(CreateUIntField("", "Board Columns", VELTO_FIELD_OFFSET(C, boardColumns_)), 0);
    add(CreateUIntField("", "Board Rows", VELTO_FIELD_OFFSET(C, boardRows_)), 0);
    add(CreateVec2Field("", "Element Size", VELTO_FIELD_OFFSET(C, elementSize_)), 0);
    add(SetFieldDescription(CreateUIntField("", "Number of shuffle steps", VELTO_FIELD_OFFSET(C, shuffleSteps_)),
                            kShuffleStepsDescription),
        0);
    add(SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", "Selected Element Particle Effect",
                                                                   VELTO_FIELD_OFFSET(C, selectedEffect_)),
                           kNeighbourEffectFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", "Neighbour Particle Effect",
                                                                   VELTO_FIELD_OFFSET(C, neighbourEffect_)),
                           kNeighbourEffectFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Select Sound", VELTO_FIELD_OFFSET(C, selectSound_)),
                           kNeighbourSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Swap Sound", VELTO_FIELD_OFFSET(C, swapSound_)),
                           kNeighbourSoundFilter),
        kFieldFlagFileName);
    return ok;
}

CSwapNeighboursMinigame::CSwapNeighboursMinigame() = default;
CSwapNeighboursMinigame::~CSwapNeighboursMinigame() = default;

void CSwapNeighboursMinigame::CollectElements() {
    // A list the editor's builder filled would otherwise hold every element twice.
    elements_.clear();
    CollectNeighbourTiles(*this, elements_);
}

void CSwapNeighboursMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // Remembered here because BuildBoard needs the answer later, to tell a new board from a
    // restored one.
    freshBoard_ = IsFirstTimeInitialized();
    CollectElements();
    const std::shared_ptr<CSwapNeighboursMinigame> self = DynamicCast<CSwapNeighboursMinigame>(GetSelf());
    for (const Element& element : elements_)
        if (element)
            element->SetOwner(self);
    // Records the grid the list stands for now. ResizeBoard compares these with the edited columns
    // and rows to see what to add or remove.
    builtColumns_ = boardColumns_;
    builtRows_ = boardRows_;
}

void CSwapNeighboursMinigame::CloneEffectInto(const Element& element, const reference_ptr<CParticleEffect2D>& source,
                                              const char* name) {
    const std::shared_ptr<CParticleEffect2D> effect = source.Lock();
    // A board set up before keeps its copies.
    if (!effect || HasChildNamed(*element, name))
        return;
    if (const std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(element, effect)) {
        clone->SetPosition({0.0f, 0.0f});
        // The name is what NamedEffects later searches for, and what makes the check above skip
        // this element next time.
        clone->Rename(name);
    }
}

void CSwapNeighboursMinigame::BuildBoard() {
    // Marks a correct location that has not been recorded, so (-1, -1) cannot serve as a real one.
    const vec2 unset{-1.0f, -1.0f};
    bool anyUnset = false;
    for (const Element& element : elements_) {
        if (!element)
            continue;
        CloneEffectInto(element, neighbourEffect_, kNeighbourEffectName);
        CloneEffectInto(element, selectedEffect_, kSelectedEffectName);
        const vec2 correct = element->GetCorrectLocation();
        const bool isUnset = correct.x == unset.x && correct.y == unset.y;
        anyUnset = anyUnset || isUnset;
        // A new board takes over each element's present position as its correct one; a restored
        // board does so just for unset elements. This has to happen before Shuffle, or the
        // scrambled layout would become the solution. A single unset element is enough to have the
        // whole board shuffled.
        if (freshBoard_ || isUnset)
            element->SetCorrectLocation(element->GetPosition());
    }
    // Only a new board is scrambled; a later activation keeps the player's arrangement.
    if (freshBoard_ || anyUnset)
        Shuffle();
    // Cleared so that calling BuildBoard again does not overwrite the correct locations with a
    // scrambled layout.
    freshBoard_ = false;
}

void CSwapNeighboursMinigame::Shuffle() {
    const std::size_t n = elements_.size();
    // Also guards the remainders below against division by zero.
    if (n == 0)
        return;
    const std::uint32_t steps = BoundShuffleSteps(shuffleSteps_, n);
    // Counting starts at 1, so a bound of 10 gives 9 draws and a bound of 0 or 1 gives none. A
    // draw that hits the same index twice or an empty cell is used up without a retry, so the
    // number of swaps can be lower still.
    for (std::uint32_t step = 1; step < steps; ++step) {
        const std::size_t i = static_cast<std::size_t>(EngineRand()) % n;
        const std::size_t j = static_cast<std::size_t>(EngineRand()) % n;
        if (i == j || !elements_[i] || !elements_[j])
            continue;
        // Copied by value, since the next line overwrites the home it came from. The pair need not
        // be neighbours.
        const vec2 homeI = elements_[i]->GetHome();
        elements_[i]->PlaceHome(elements_[j]->GetHome());
        elements_[j]->PlaceHome(homeI);
    }
}

// Compares floats exactly, which works because swaps hand the same stored coordinates from element
// to element instead of computing new ones. An element in flight counts at its old home, and a
// list with no elements counts as solved.
bool CSwapNeighboursMinigame::IsSolved() const {
    for (const Element& element : elements_) {
        if (!element)
            continue;
        const vec2& home = element->GetHome();
        const vec2& correct = element->GetCorrectLocation();
        if (home.x != correct.x || home.y != correct.y)
            return false;
    }
    return true;
}

bool CSwapNeighboursMinigame::IsNeighbour(const Element& a, const Element& b) const {
    if (!a || !b || a == b || a->IsMoving() || b->IsMoving())
        return false;
    const float w = neighbourhoodScale_ * elementSize_.x;
    const float h = neighbourhoodScale_ * elementSize_.y;
    const float dx = std::fabs(a->GetHome().x - b->GetHome().x);
    const float dy = std::fabs(a->GetHome().y - b->GetHome().y);
    if (dx > w || dy > h)
        return false;
    // Within the box tested above this excludes just the exact corner. With a scale of 1 and
    // elements of 100 by 100, a side neighbour is at distance 100, below 141.4, and passes; a
    // diagonal one is at 141.4, not below it, and fails. A larger scale lets diagonals in.
    return std::sqrt(dx * dx + dy * dy) < std::sqrt(w * w + h * h);
}

CSwapNeighboursMinigame::Element CSwapNeighboursMinigame::FindElementAt(const vec2& point) const {
    for (const Element& element : elements_) {
        if (!element || element->IsMoving())
            continue;
        const vec2& home = element->GetHome();
        // Treats home as the centre of the element and includes the edges. With widths of 100 and
        // homes at x 0 and 100, a point at x 50 matches both, and the one earlier in the list
        // wins.
        if (std::fabs(home.x - point.x) <= element->GetWidth() * 0.5f &&
            std::fabs(home.y - point.y) <= element->GetHeight() * 0.5f)
            return element;
    }
    return nullptr;
}

bool CSwapNeighboursMinigame::TrySwap(const Element& a, const Element& b) {
    if (!IsNeighbour(a, b))
        return false;
    // Copied because the first MoveTo can land at once and change a's home; reading it afterwards
    // would send b to its own cell.
    const vec2 homeA = a->GetHome();
    a->MoveTo(b->GetHome(), moveSpeed_);
    b->MoveTo(homeA, moveSpeed_);
    // An element that landed at once has already been put on the rest layer, and raising it now
    // would leave it there with no landing to lower it.
    if (a->IsMoving())
        a->SetGfxParam(CSwapNeighboursMGElement::kFlightLayer);
    if (b->IsMoving())
        b->SetGfxParam(CSwapNeighboursMGElement::kFlightLayer);
    if (!swapSound_.empty())
        PlaySound(swapSound_);
    return true;
}

// Changes the selection without touching effects; callers stop the old ones first and start the
// new ones after. Clearing with null plays no sound.
void CSwapNeighboursMinigame::SetSelected(const Element& element) {
    selected_ = element;
    if (element && !selectSound_.empty())
        PlaySound(selectSound_);
}

void CSwapNeighboursMinigame::NamedEffects(const Element& element, const char* name,
                                           std::vector<std::shared_ptr<CParticleEffect2D>>& out) {
    // Cleared before the null check, so a caller reusing one vector in a loop does not see the
    // previous element's effects.
    out.clear();
    if (!element)
        return;
    CollectParticleEffects(element, out);
    std::erase_if(out, [&](const std::shared_ptr<CParticleEffect2D>& effect) { return effect->GetName() != name; });
}

void CSwapNeighboursMinigame::ShowNeighbourEffects(const Element& element) {
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    for (const Element& other : elements_) {
        // Elements in flight are not neighbours, so they are left unlit.
        if (!other || other == element || !IsNeighbour(other, element))
            continue;
        NamedEffects(other, kNeighbourEffectName, effects);
        // Starting an effect sets its own draw group: the layer comes after.
        for (const std::shared_ptr<CParticleEffect2D>& effect : effects) {
            effect->StartEmitters();
            effect->SetGfxParam(CSwapNeighboursMGElement::kFlightLayer);
        }
    }
}

void CSwapNeighboursMinigame::ShowSelectedEffect(const Element& element) {
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    NamedEffects(element, kSelectedEffectName, effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects) {
        effect->StartEmitters();
        effect->SetGfxParam(CSwapNeighboursMGElement::kRestLayer);
    }
}

void CSwapNeighboursMinigame::StopSelectedEffects() {
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    NamedEffects(selected_, kSelectedEffectName, effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
        effect->StopEmitters();
}

void CSwapNeighboursMinigame::StopNeighbourEffects() {
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    // Searches the whole board instead of asking for neighbours again: after a swap the two
    // elements are moving, IsNeighbour is false for them, and their effects would be missed.
    CollectParticleEffects(GetSelf(), effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
        if (effect->GetName() == kNeighbourEffectName)
            effect->StopEmitters();
}

void CSwapNeighboursMinigame::Solve() {
    for (const Element& element : elements_)
        if (element)
            element->SetPosition(element->GetCorrectLocation());
    // Called directly because these moves involve no flight whose landing would end the game.
    Finish();
}

// Scrambles from the present homes and leaves the recorded correct locations as they are.
void CSwapNeighboursMinigame::Reset() { Shuffle(); }

void CSwapNeighboursMinigame::Finish() {
    StopSelectedEffects();
    StopNeighbourEffects();
    CBaseMinigame::Finish();
}

bool CSwapNeighboursMinigame::IsAnimating(float& remainingSeconds) const {
    // A selection counts as an animation with no known end, so remainingSeconds is not written in
    // this case.
    if (selected_)
        return true;
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

void CSwapNeighboursMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    if (!selected_)
        return;
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
    CollectParticleEffects(GetSelf(), effects);
    for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
        if (effect->IsEmitting())
            effect->Stop();
    // Needed so that IsAnimating stops answering true on account of the selection.
    selected_.reset();
}

void CSwapNeighboursMinigame::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    // A board being loaded gets no new elements here; OnLoaded gathers the existing ones in the
    // editor.
    if (!createdWhileLoading)
        ResizeBoard();
}

void CSwapNeighboursMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // Fills the list, the owners and the built grid size while editing, which later changes to the
    // board's fields rely on.
    if (IsNeighbourEditor(*this))
        InitMinigame();
}

void CSwapNeighboursMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    const std::string_view name = NeighbourFieldName(field);
    if (name == "Board Columns" || name == "Board Rows")
        ResizeBoard();
    else if (name == "Element Size")
        RelayElements();
}

void CSwapNeighboursMinigame::RelayElements() {
    for (const Element& element : elements_) {
        // Written as "not greater than zero" so that NaN is refused along with zero and negative
        // sizes before the divisions below.
        if (!element || !(element->GetWidth() > 0.0f) || !(element->GetHeight() > 0.0f))
            continue;
        const vec2 at = element->GetPosition();
        const vec2 pivot = element->GetPivot();
        // Recovers the cell from the old size, so it must come before the size changes. With width
        // 100, pivot 50 and x 250 the column is (250 - 50) / 100 = 2; if the new width is 80 and
        // the pivot becomes 40, the element goes to 40 + 2 * 80 = 200.
        const float column = std::floor((at.x - pivot.x) / element->GetWidth());
        const float row = std::floor((at.y - pivot.y) / element->GetHeight());
        element->SetWidth(elementSize_.x);
        element->SetHeight(elementSize_.y);
        const vec2 after = element->GetPivot();
        element->SetPosition({after.x + column * elementSize_.x, after.y + row * elementSize_.y});
    }
}

void CSwapNeighboursMinigame::ResizeBoard() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const auto remove = [&](const Element& element) {
        // Without a hierarchy nothing is deleted, and the list just lets go of its handle.
        if (element && hierarchy != nullptr)
            hierarchy->DeleteObject(element);
    };
    const std::uint32_t columns = boardColumns_;
    const std::uint32_t rows = boardRows_;
    // A list shorter than the built grid (hand-deleted elements) counts the rest as empty cells.
    elements_.resize(static_cast<std::size_t>(builtColumns_) * builtRows_);
    if (columns > builtColumns_) {
        // Works from the last row back so that the insert points of earlier rows stay valid.
        // Growing a b c d from two columns to three first gives a b c d _ and then a b _ c d _.
        for (std::uint32_t k = builtRows_; k >= 1; --k)
            elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(k) * builtColumns_,
                             columns - builtColumns_, nullptr);
    } else if (columns < builtColumns_) {
        // Last row first here too, for the same reason. Cutting a b c d e f from three columns to
        // two removes f at index 5, then c at index 2, leaving a b d e.
        for (std::uint32_t row = builtRows_; row-- > 0;) {
            const std::size_t first = static_cast<std::size_t>(row) * builtColumns_ + columns;
            const std::size_t last = static_cast<std::size_t>(row) * builtColumns_ + builtColumns_;
            for (std::size_t index = first; index < last; ++index)
                remove(elements_[index]);
            elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(first),
                            elements_.begin() + static_cast<std::ptrdiff_t>(last));
        }
    }
    builtColumns_ = columns;
    // The columns are settled by now, so surplus rows form the tail of the list: two columns cut
    // from three rows to two leave 4 cells, and indices 4 and 5 go. Extra rows are appended as
    // empty cells.
    const std::size_t cells = static_cast<std::size_t>(columns) * rows;
    if (cells < elements_.size())
        for (std::size_t index = cells; index < elements_.size(); ++index)
            remove(elements_[index]);
    elements_.resize(cells);
    builtRows_ = rows;
    if (hierarchy == nullptr)
        return;
    const std::shared_ptr<CSwapNeighboursMinigame> self = DynamicCast<CSwapNeighboursMinigame>(GetSelf());
    IKyve* core = GetMinigamesOrEngineCore();
    // Read once so that the flag can be put back as it was after each element is set up.
    const bool flag = core != nullptr && core->GetCoreFlag();
    for (std::uint32_t row = 0; row < rows; ++row)
        for (std::uint32_t column = 0; column < columns; ++column) {
            Element& entry = elements_[static_cast<std::size_t>(row) * columns + column];
            // Existing elements keep their place and settings; just the empty cells are filled.
            if (entry)
                continue;
            const std::string name = "SwapNeighboursElement_" + std::to_string(column) + " " + std::to_string(row);
            const Element element =
                DynamicCast<CSwapNeighboursMGElement>(hierarchy->NewObject(name, "CSwapNeighboursMGElement", GetSelf()));
            // Leaves the cell empty for a later resize to try again. This exit comes before the
            // flag is raised, so the flag cannot be left on.
            if (!element)
                continue;
            if (core != nullptr)
                core->SetCoreFlag(true);
            element->SetWidth(elementSize_.x);
            element->SetHeight(elementSize_.y);
            element->SetPosition({static_cast<float>(column) * elementSize_.x, static_cast<float>(row) * elementSize_.y});
            element->SetPivotInCenter(true);
            // Comes after size, position and pivot because it copies the position into the
            // element's home.
            element->SetOwner(self);
            if (core != nullptr)
                core->SetCoreFlag(flag);
            entry = element;
        }
}

} // namespace Velto
