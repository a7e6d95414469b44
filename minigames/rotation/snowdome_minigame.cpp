/*
 * Handles hover and clicks on the snow-dome's faces, moves pictures between them and decides when
 * the puzzle is done. A click passes from a face to its minigame, which marks faces, unmarks them,
 * or swaps two and then tests the whole board. The piece a face holds is not stored: it is worked
 * out from the face's current texture name, so the sets must be collected before a swap or a test.
 * Marks live in the faces, while the minigame keeps a weak reference to the selected one.
 */
#include "minigames/rotation/snowdome_minigame.h"

#include "core/random.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/path_points/pathpoint.h"
#include "minigames/rotation/rotation_input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSnowdomeTextureSet, CHierarchyObject, "CSnowdomeTextureSet", 0);
VELTO_RTTI_CLASS(CSnowdomeElement, CPanel, "CSnowdomeElement", 0);
VELTO_RTTI_CLASS(CSnowdomeMinigame, CBaseMinigame, "CSnowdomeMinigame", 0);

namespace {

float DistanceSquared(const vec2& a, const vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The first strictly nearest entry that still exists.
template <class T>
std::shared_ptr<T> Nearest(const std::vector<std::weak_ptr<T>>& list, const vec2& from) {
    // An empty best also means that nothing has been measured yet, so the first live entry is
    // taken at any distance and the starting 0 is never compared. The result is null when the list
    // is empty or all its entries have expired.
    std::shared_ptr<T> best;
    float bestDistance = 0.0f;
    for (const std::weak_ptr<T>& entry : list) {
        std::shared_ptr<T> object = entry.lock();
        if (!object)
            continue;
        const float distance = DistanceSquared(object->GetPositionAbsolute(), from);
        if (!best || distance < bestDistance) {
            best = std::move(object);
            bestDistance = distance;
        }
    }
    return best;
}

template <class T>
void AppendAll(CHierarchy& hierarchy, std::vector<std::weak_ptr<T>>& list) {
    const std::shared_ptr<CHierarchyObjectCollection> found = hierarchy.CollectObjectsOfClass(T::StaticClassInfo());
    if (!found)
        return;
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        if (std::shared_ptr<T> typed = DynamicCast<T>(object))
            list.emplace_back(typed);
}

// A draw of (r mod 10000) / 10000 in single precision, scaled to an index below count.
std::size_t DrawIndex(std::size_t count) {
    const float f = static_cast<float>((EngineRand() % 10000) / 10000.0);
    const auto index = static_cast<std::size_t>(f * static_cast<float>(count));
    // The count must be above 0, since 0 - 1 would wrap to the largest index; Shuffle tests for an
    // empty list before both of its draws. With 6 entries a draw of 5000 gives 0.5 * 6 = 3.
    return index < count ? index : count - 1;
}

} // namespace

// The texture set.

bool CSnowdomeTextureSet::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSnowdomeTextureSet;
    bool ok = true;
    const auto addImage = [&](const char* name, std::uint16_t offset) {
        // The calls stand to the left of && ok, so one failed field does not stop the later ones
        // from being registered, yet the failure still reaches the return value.
        ok = SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)),
                                                kFieldFlagFileName),
                                kRotationImageFilter) != nullptr &&
             ok;
    };
    CClassTypeInfo::BeginGroup("");
    addImage("Top texture", VELTO_FIELD_OFFSET(C, top_));
    addImage("Left texture", VELTO_FIELD_OFFSET(C, left_));
    addImage("Right texture", VELTO_FIELD_OFFSET(C, right_));
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Solution for", VELTO_FIELD_OFFSET(C, solutionFor_))),
                         kFieldFlag40) != nullptr &&
         ok;
    return ok;
}

CSnowdomeTextureSet::CSnowdomeTextureSet() = default;
CSnowdomeTextureSet::~CSnowdomeTextureSet() = default;

const std::string& CSnowdomeTextureSet::TextureFor(std::int32_t type) const {
    if (type == kSnowdomeRight)
        return right_;
    if (type == kSnowdomeLeft)
        return left_;
    return top_;
}

// The face.

bool CSnowdomeElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSnowdomeElement;
    CClassTypeInfo::BeginGroup("");
    return ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Part type", VELTO_FIELD_OFFSET(C, partType_))),
                           kFieldFlag40) != nullptr;
}

CSnowdomeElement::CSnowdomeElement() = default;
CSnowdomeElement::~CSnowdomeElement() = default;

std::shared_ptr<CSnowdomeMinigame> CSnowdomeElement::GetMinigame() {
    // The ancestor search runs only while the weak cache is empty, so a face that found no
    // minigame searches again on the next call.
    if (std::shared_ptr<CSnowdomeMinigame> cached = minigame_.lock())
        return cached;
    std::shared_ptr<CSnowdomeMinigame> found =
        DynamicCast<CSnowdomeMinigame>(FindAncestorOfClass(CSnowdomeMinigame::StaticClassInfo().get()));
    minigame_ = found;
    return found;
}

bool CSnowdomeElement::IsInteractive() {
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    return minigame && minigame->IsInteractive() && !minigame->IsTimeFrozen();
}

// The set is found by the picture drawn for this face's own type, and then the type it is meant
// for is compared. A left face (2) showing the left picture of a set with solution 1 is out of
// place.
bool CSnowdomeElement::IsInPlace() {
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    const std::shared_ptr<CSnowdomeTextureSet> set =
        minigame ? minigame->FindTextureSet(GetTextureName(), partType_) : nullptr;
    return set && set->GetSolutionFor() == partType_;
}

// Clears both marks but falls back to the hover colour while the pointer is still over the face,
// which is why hovered_ is tracked for marked faces too.
void CSnowdomeElement::ResetHighlight() {
    SetColor(kNormal);
    selected_ = false;
    neighbourMarked_ = false;
    if (hovered_)
        SetColor(kHovered);
}

// The two marks exclude each other: each Mark method clears the other's flag, and MouseClick
// relies on this to tell a swap from a deselection.
void CSnowdomeElement::MarkSelected() {
    SetColor(kSelected);
    selected_ = true;
    neighbourMarked_ = false;
}

void CSnowdomeElement::MarkNeighbour() {
    SetColor(kNeighbour);
    neighbourMarked_ = true;
    selected_ = false;
}

void CSnowdomeElement::ApplySolutionTexture() {
    if (const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame())
        SetTexture(minigame->GetSolutionTexture(partType_));
}

void CSnowdomeElement::OnLoaded() {
    CPanel::OnLoaded();
    if (!IsToolHierarchy(*this))
        ResetHighlight();
}

void CSnowdomeElement::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseEnter(previous, position);
    if (!IsInteractive())
        return;
    if (!IsMarked())
        SetColor(kHovered);
    hovered_ = true;
}

void CSnowdomeElement::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseLeave(next);
    // There is no interactivity test here, unlike in MouseEnter: a face hovered when play stopped
    // must still lose its hover colour.
    if (!IsMarked())
        SetColor(kNormal);
    hovered_ = false;
}

void CSnowdomeElement::MouseClick(std::int32_t button, const vec2& position) {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CPanel::MouseClick(button, position);
    if (!IsInteractive() || !IsCurrentCursorShown() || !IsPressButton(button))
        return;
    const std::shared_ptr<CSnowdomeMinigame> minigame = GetMinigame();
    const std::shared_ptr<CSnowdomeElement> self = DynamicCast<CSnowdomeElement>(GetSelf());
    // An unmarked face starts a selection or replaces the current one, a marked neighbour is
    // swapped, and what remains is the selected face itself, whose second click ends the
    // selection.
    if (!IsMarked())
        minigame->Select(self);
    else if (neighbourMarked_)
        minigame->SwapWithSelected(self);
    else
        minigame->Deselect();
}

// The minigame.

bool CSnowdomeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSnowdomeMinigame;
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(MarkSoundNameField(CreateStringField("", "Switch elements sound", VELTO_FIELD_OFFSET(C, switchSound_)))) !=
           nullptr;
}

CSnowdomeMinigame::CSnowdomeMinigame() = default;
CSnowdomeMinigame::~CSnowdomeMinigame() = default;

void CSnowdomeMinigame::CollectObjects() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    AppendAll(*hierarchy, faces_);
    AppendAll(*hierarchy, sets_);
    AppendAll(*hierarchy, points_);
}

void CSnowdomeMinigame::InitMinigame() {
    CBaseMinigame::InitMinigame();
    // The lists have to be filled before Shuffle, which returns at once without faces. A minigame
    // initialized before is not shuffled again.
    CollectObjects();
    if (IsFirstTimeInitialized())
        Shuffle();
}

std::shared_ptr<CPathpoint> CSnowdomeMinigame::FindNearestPathpoint(const CSnowdomeElement& face) const {
    return Nearest(points_, face.GetPositionAbsolute());
}

std::shared_ptr<CSnowdomeElement> CSnowdomeMinigame::FindNearestElement(const CPathpoint& point) const {
    return Nearest(faces_, point.GetPositionAbsolute());
}

// Walks from the face to its nearest point, on to each linked point, and from there to the face
// nearest to that point. A point with three links gives up to three faces, fewer when a link is
// gone.
std::vector<std::shared_ptr<CSnowdomeElement>> CSnowdomeMinigame::CollectNeighbours(const CSnowdomeElement& face) const {
    std::vector<std::shared_ptr<CSnowdomeElement>> neighbours;
    const std::shared_ptr<CPathpoint> point = FindNearestPathpoint(face);
    if (!point)
        return neighbours;
    const std::int32_t count = point->GetNeighbourCount();
    for (std::int32_t i = 0; i < count; ++i)
        if (const std::shared_ptr<CPathpoint> next = point->GetNeighbour(i))
            if (std::shared_ptr<CSnowdomeElement> element = FindNearestElement(*next))
                neighbours.push_back(std::move(element));
    return neighbours;
}

// The first match wins, so sets that share a picture for one type cannot be told apart by a face
// of that type.
std::shared_ptr<CSnowdomeTextureSet> CSnowdomeMinigame::FindTextureSet(const std::string& name,
                                                                       std::int32_t type) const {
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : sets_)
        if (std::shared_ptr<CSnowdomeTextureSet> set = entry.lock(); set && set->TextureFor(type) == name)
            return set;
    return nullptr;
}

std::string CSnowdomeMinigame::GetSolutionTexture(std::int32_t type) const {
    for (const std::weak_ptr<CSnowdomeTextureSet>& entry : sets_)
        if (const std::shared_ptr<CSnowdomeTextureSet> set = entry.lock(); set && set->GetSolutionFor() == type)
            return set->TextureFor(type);
    return std::string();
}

void CSnowdomeMinigame::SwapTextureSets(CSnowdomeElement& a, CSnowdomeElement& b, bool test) {
    // Both sets are found before either texture changes, because a face's piece is known only by
    // the picture it shows.
    const std::shared_ptr<CSnowdomeTextureSet> setB = FindTextureSet(b.GetTextureName(), b.GetPartType());
    const std::shared_ptr<CSnowdomeTextureSet> setA = FindTextureSet(a.GetTextureName(), a.GetPartType());
    if (setA && setB) {
        // Say a is a top face with set P and b a right face with set Q: a then shows Q's top
        // picture and b shows P's right one.
        a.SetTexture(setB->TextureFor(a.GetPartType()));
        b.SetTexture(setA->TextureFor(b.GetPartType()));
    }
    // Shuffle passes false, so an arrangement that happens to come out solved does not finish the
    // game by itself.
    if (test)
        TestSolution();
}

void CSnowdomeMinigame::TestSolution() {
    for (const std::weak_ptr<CSnowdomeElement>& entry : faces_)
        if (const std::shared_ptr<CSnowdomeElement> face = entry.lock(); face && !face->IsInPlace())
            return;
    Finish();
}

void CSnowdomeMinigame::Shuffle() {
    if (faces_.empty())
        return;
    // The shuffle makes the same neighbour swaps a player can make, which keeps the starting
    // arrangement within reach. A vanished face, a face without neighbours or one drawn as its own
    // neighbour uses up a try without changing anything.
    for (int iteration = 0; iteration < kShuffleSwaps; ++iteration) {
        const std::shared_ptr<CSnowdomeElement> face = faces_[DrawIndex(faces_.size())].lock();
        if (!face)
            continue;
        const std::vector<std::shared_ptr<CSnowdomeElement>> neighbours = CollectNeighbours(*face);
        if (neighbours.empty())
            continue;
        SwapTextureSets(*face, *neighbours[DrawIndex(neighbours.size())], false);
    }
}

// The marked neighbours are not remembered but collected again, so faces and points must not move
// between marking and this call, or other faces would be reset.
void CSnowdomeMinigame::ResetAround(const std::shared_ptr<CSnowdomeElement>& face) {
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : CollectNeighbours(*face))
        neighbour->ResetHighlight();
    face->ResetHighlight();
}

void CSnowdomeMinigame::Select(const std::shared_ptr<CSnowdomeElement>& face) {
    if (!face)
        return;
    // The old marks go first: the two neighbourhoods can overlap, and clearing later would wipe
    // marks just set.
    if (const std::shared_ptr<CSnowdomeElement> previous = selected_.lock())
        ResetAround(previous);
    for (const std::shared_ptr<CSnowdomeElement>& neighbour : CollectNeighbours(*face))
        neighbour->MarkNeighbour();
    // Last, so that a face that is its own neighbour ends up selected.
    face->MarkSelected();
    selected_ = face;
}

void CSnowdomeMinigame::Deselect() {
    if (const std::shared_ptr<CSnowdomeElement> previous = selected_.lock())
        ResetAround(previous);
    selected_.reset();
}

void CSnowdomeMinigame::SwapWithSelected(const std::shared_ptr<CSnowdomeElement>& face) {
    // The test inside the swap can finish the minigame, and members are still used after it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    if (const std::shared_ptr<CSnowdomeElement> previous = selected_.lock(); previous && face) {
        ResetAround(previous);
        // The test may finish the minigame before the sound starts.
        SwapTextureSets(*previous, *face, true);
        selected_.reset();
    }
    if (!switchSound_.empty())
        PlaySound(switchSound_);
}

void CSnowdomeMinigame::Solve() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const std::weak_ptr<CSnowdomeElement>& entry : faces_)
        if (const std::shared_ptr<CSnowdomeElement> face = entry.lock())
            face->ApplySolutionTexture();
    Finish();
}

} // namespace Velto
