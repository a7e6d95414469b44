// The match-many board's turns: a click's group, the refill, destroyed objects, barricades,
// the update, the pause and hint switches, the win and the end of the game.
#include "core/random.h"
#include "game/zoom/hidden_object_service.h"
#include "hierarchy/hierarchy.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "minigames/matchmany/mm_gem.h"
#include "minigames/matchmany/mm_ho_item_generator.h"
#include "minigames/matchmany/mm_object.h"
#include "minigames/matchmany/mm_obstacle.h"
#include "minigames/matchmany/mm_power_explosion.h"
#include "minigames/matchmany/mm_shield.h"
#include "minigames/matchmany/mm_tile.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "widgets/widget.h"

#include <cmath>

namespace Velto {

namespace {

// A member's distance from the clicked gem times this is its destruction delay, so one lying 200
// units away gets 0.5 and the clicked gem itself gets 0.
constexpr float kGroupDelayPerUnit = 0.0025f;

// Obstacles, explosives and pick items join a group that touches them but never spread it.
bool JoinsWithoutSpreading(const CMMObject& object) {
    // These are exact class name comparisons, so a class that reports another name spreads the
    // group or is left out according to its template.
    const std::string& name = object.GetClassName();
    return name == "CMMObstacle" || name == "CMMExplosiveItem" || name == "CMMHOPickItem";
}

void SetRefillReference(CHierarchyObject& object, const char* name, const KYVE_GUID& guid) {
    // An object without a property of this name is left as it is.
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->SetGuid(guid);
}

void PointRefillTracksAt(const CScenario& scenario, const std::shared_ptr<CHierarchyObject>& target) {
    // Only direct children that are tracks are retargeted; other children are passed over.
    for (CHierarchyObject* child : scenario.GetChildren())
        if (const std::shared_ptr<CTrack> track = DynamicCast<CTrack>(child->GetSelf()))
            track->SetTargetObject(target);
}

// The clone's own copy of the template's scenario, found by name, becomes its scenario.
void BindScenario(CMMObject& clone, const std::shared_ptr<CScenario>& source, const char* field) {
    // Without a source scenario, or without a child of the same name in the clone, the clone's
    // field and tracks stay as the cloning left them.
    if (!source)
        return;
    if (const std::shared_ptr<CScenario> own = DynamicCast<CScenario>(clone.FindChild(source->GetName()))) {
        SetRefillReference(clone, field, own->GetGuid());
        PointRefillTracksAt(*own, clone.GetSelf());
    }
}

} // namespace

// Groups.

void CMatchManyMinigame::CollectMatchGroup(std::vector<std::shared_ptr<CMMObject>>& group,
                                           const std::shared_ptr<CMMObject>& object, std::int32_t column,
                                           std::int32_t row, const KYVE_GUID& kind) const {
    if (grid_.empty() || !object)
        return;
    // The recursion's order (up, left, down, right) with a stack of its own: a board of one
    // kind is one group of hundreds of gems. An object is seen while it bears this search's
    // mark; no search runs inside another (nothing here calls out), so one stack serves all.
    if (++groupMark_ == 0) {
        // A wrapped mark could meet an object's old one: every object forgets its own.
        for (const auto& cells : grid_)
            for (const std::shared_ptr<CHierarchyObject>& cell : cells)
                if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell))
                    if (const std::shared_ptr<CMMObject> held = tile->GetCurrentGem())
                        held->SetGroupMark(0);
        // Zero means "no mark", both here and where a rejected object is reset, so a search must
        // never use it as its own.
        groupMark_ = 1;
    }
    const std::uint32_t mark = groupMark_;
    const auto seen = [mark](const CMMObject& each) { return each.GetGroupMark() == mark; };
    // Objects the caller already put in the group count as seen: they are neither added twice nor
    // spread from.
    for (const std::shared_ptr<CMMObject>& member : group)
        member->SetGroupMark(mark);
    const std::int32_t rows = static_cast<std::int32_t>(grid_.size());
    std::vector<SGroupVisit>& stack = groupStack_;
    stack.clear();
    // The starting object passes the same tests as its neighbours, so one that is not of the kind
    // ends the search with nothing added.
    stack.push_back({object, column, row});
    while (!stack.empty()) {
        SGroupVisit at = std::move(stack.back());
        stack.pop_back();
        // Two neighbours can both push an object before it is popped for the first time; the
        // second visit ends here.
        if (seen(*at.object))
            continue;
        at.object->SetGroupMark(mark);
        // This comes before the kind test, so such an object joins whatever its template, and its
        // neighbours are not pushed.
        if (JoinsWithoutSpreading(*at.object)) {
            group.push_back(at.object);
            continue;
        }
        const std::shared_ptr<CMMObject> source = at.object->GetTemplateObject();
        // Two objects are of one kind when they share a template, compared by GUID; an object
        // without a template matches nothing.
        if (!source || !GuidEquals(source->GetGuid(), kind)) {
            // Not of the kind: it stays out and may still be reached, and tested, again.
            at.object->SetGroupMark(0);
            continue;
        }
        group.push_back(at.object);
        // The length is taken from the visited row itself, so rows may differ in length.
        const std::int32_t length =
            at.row >= 0 && at.row < rows ? static_cast<std::int32_t>(grid_[static_cast<std::size_t>(at.row)].size()) : 0;
        // A -1 stands for a neighbour beyond the edge. From column 0, row 0 of a 3 by 3 board the
        // entries are (0,-1), (-1,0), (0,1) and (1,0), and the loop below skips the first two.
        const std::pair<std::int32_t, std::int32_t> order[] = {
            {at.column, at.row > 0 ? at.row - 1 : -1},
            {at.column > 0 ? at.column - 1 : -1, at.row},
            {at.column, at.row < rows - 1 ? at.row + 1 : -1},
            {at.column < length - 1 ? at.column + 1 : -1, at.row}};
        // Pushed in reverse, so that the first neighbour is visited first.
        for (auto next = std::rbegin(order); next != std::rend(order); ++next) {
            const auto [c, r] = *next;
            if (c < 0 || r < 0)
                continue;
            // A tile that holds nothing breaks the connection. Testing the mark here only keeps
            // the stack short; the test after the pop is still needed.
            if (const std::shared_ptr<CMMTile> tile = TileAt(c, r))
                if (std::shared_ptr<CMMObject> held = tile->GetCurrentGem(); held && !seen(*held))
                    stack.push_back({std::move(held), c, r});
        }
    }
}

void CMatchManyMinigame::CollectGroupOf(const std::shared_ptr<CMMObject>& gem,
                                        std::vector<std::shared_ptr<CMMObject>>& group) const {
    if (!gem)
        return;
    // The gem's tile gives the starting cell and its template gives the kind. A gem with no cell
    // on the board, or with no template, leaves the group as the caller passed it.
    const vec2 cell = FindTileCell(gem->GetTile());
    if (cell.x < 0.0f || cell.y < 0.0f)
        return;
    const std::shared_ptr<CMMObject> kind = gem->GetTemplateObject();
    if (!kind)
        return;
    CollectMatchGroup(group, gem, static_cast<std::int32_t>(cell.x), static_cast<std::int32_t>(cell.y),
                      kind->GetGuid());
}

void CMatchManyMinigame::RemoveGroupAt(const std::shared_ptr<CMMObject>& gem) {
    std::vector<std::shared_ptr<CMMObject>> group;
    CollectGroupOf(gem, group);
    std::size_t gems = 0;
    // Only gems count towards the minimum of three, though the whole group is destroyed. Two gems
    // touching an obstacle stay; three gems touching one go together with it.
    for (const std::shared_ptr<CMMObject>& member : group)
        gems += member->GetClassName() == "CMMGem" ? 1 : 0;
    // This also covers a null gem: the group is then empty, and the function returns before the
    // gem is dereferenced below.
    if (gems < 3)
        return;
    // Every delay is measured on the group as it lay when clicked: a member's destruction can end
    // the game (a chest finding the last item) and take the board with it.
    const vec2 origin = gem->GetPositionAbsolute();
    std::vector<float> delays;
    delays.reserve(group.size());
    for (const std::shared_ptr<CMMObject>& member : group) {
        const vec2 at = member->GetPositionAbsolute();
        const float dx = at.x - origin.x, dy = at.y - origin.y;
        delays.push_back(std::sqrt(dx * dx + dy * dy) * kGroupDelayPerUnit);
    }
    // The group's shared pointers keep the members alive even after they leave the board, so
    // membership in the hierarchy is asked for again before each start.
    for (std::size_t index = 0; index < group.size(); ++index)
        if (group[index]->IsInHierarchy())
            group[index]->StartDestruction(delays[index]);
}

// The refill.

std::shared_ptr<CMMObject> CMatchManyMinigame::RefillTile(const std::shared_ptr<CMMTile>& tile) {
    // Finds what enters an empty tile, in this order: a new gem at the top of a column, the gem
    // straight above, the one at the upper left, the one at the upper right. Whatever is returned
    // is in the kMovingIn state; null means that nothing can enter for now.
    const vec2 cell = FindTileCell(tile);
    if (cell.x < 0.0f || cell.y < 0.0f)
        return nullptr;
    const auto column = static_cast<std::int32_t>(cell.x);
    const auto row = static_cast<std::int32_t>(cell.y);
    const std::shared_ptr<CMMTile> above = TileAt(column, row - 1);
    // New gems appear only in drop targets with no tile above them, which may also be a tile below
    // a gap in the board.
    if (tile->IsGemDropTarget() && (row == 0 || !above)) {
        if (gemTemplates_.empty())
            return nullptr;
        // With four templates a draw of 0.6 gives index 2. A product that reaches 4 would lie past
        // the end, so the index is capped at 3.
        const auto pick = static_cast<std::size_t>(RandomUnitFloat() * static_cast<float>(gemTemplates_.size()));
        const std::shared_ptr<CMMGem> source = gemTemplates_[std::min(pick, gemTemplates_.size() - 1)].lock();
        // The templates are held weakly: one that is gone, or that belongs to no hierarchy, yields
        // no gem in this call.
        CHierarchy* hierarchy = source ? source->GetOwningHierarchy() : nullptr;
        if (hierarchy == nullptr)
            return nullptr;
        const std::shared_ptr<CMMGem> clone = DynamicCast<CMMGem>(hierarchy->CloneObject(source, tile));
        if (!clone)
            return nullptr;
        clone->SetTexture(source->GetTextureStageName(0));
        clone->SetWidth(tile->GetWidth());
        clone->SetHeight(tile->GetHeight());
        clone->SetPivot({tile->GetWidth() * 0.5f, tile->GetHeight() * 0.5f});
        // The clone starts one tile height above its resting place, so that it comes in from above
        // like a falling gem.
        clone->SetPosition({0.0f, -tile->GetHeight()});
        clone->SetTemplateObject(source);
        clone->SetState(CMMObject::kMovingIn);
        clone->SetVisible(true);
        // The destroy scenario matters only to a gem destroyed by a custom scenario; other
        // destruction types skip the binding.
        if (clone->GetDestructionType() == CMMObject::kCustomScenario)
            BindScenario(*clone, source->GetDestroyScenario(), "Destroy scenario");
        // Bound before StartIdle, so that the idle scenario and its tracks already refer to the
        // clone and not to the template.
        BindScenario(*clone, source->GetIdleScenario(), "Idle scenario");
        clone->StartIdle();
        return clone;
    }
    // A top tile that is no drop target has no row above to take from.
    if (row == 0)
        return nullptr;
    // The tile above gives up its object to this one; a null from DetachGem is passed on to the
    // caller.
    const auto detachFrom = [&](const std::shared_ptr<CMMTile>& from) -> std::shared_ptr<CMMObject> {
        std::shared_ptr<CMMObject> moved = from->DetachGem(tile);
        if (moved)
            moved->SetState(CMMObject::kMovingIn);
        return moved;
    };
    // Only gems slide in diagonally. The cast also accepts classes derived from CMMGem, unlike the
    // class name tests used for groups.
    const auto gemOn = [](const std::shared_ptr<CMMTile>& at) -> std::shared_ptr<CMMObject> {
        std::shared_ptr<CMMObject> held = at ? at->GetCurrentGem() : nullptr;
        return held && DynamicCast<CMMGem>(held) ? held : nullptr;
    };
    // An object straight above settles the matter: a gem falls, anything else blocks, and the
    // diagonals are not tried. They come into play only when the tile above is empty or absent.
    if (above)
        if (const std::shared_ptr<CMMObject> held = above->GetCurrentGem())
            return DynamicCast<CMMGem>(held) ? detachFrom(above) : nullptr;
    const std::int32_t length = static_cast<std::int32_t>(grid_[static_cast<std::size_t>(row)].size());
    const std::shared_ptr<CMMTile> upperLeft = column > 0 ? TileAt(column - 1, row - 1) : nullptr;
    if (gemOn(upperLeft)) {
        // If the tile to the left is empty too, the upper left gem is kept for it, since it can
        // fall there straight. This call then returns nothing and does not try the right side
        // either.
        const std::shared_ptr<CMMTile> left = TileAt(column - 1, row);
        if (left && !left->GetCurrentGem())
            return nullptr;
        return detachFrom(upperLeft);
    }
    const std::shared_ptr<CMMTile> upperRight = column < length - 1 ? TileAt(column + 1, row - 1) : nullptr;
    // The mirror of the left side, reached only when the upper left holds no gem.
    if (gemOn(upperRight)) {
        const std::shared_ptr<CMMTile> right = TileAt(column + 1, row);
        if (right && !right->GetCurrentGem())
            return nullptr;
        return detachFrom(upperRight);
    }
    return nullptr;
}

void CMatchManyMinigame::RefreshGemHighlights() {
    // Only a hovered gem's refresh does anything (an object's own is empty): a board whose gems
    // land while none is hovered is not searched for one at each landing.
    if (!CMMGem::IsAnyGemHovered())
        return;
    // A frame's landings come in the update, hundreds of them when a board refills: the
    // group is searched once, as the board lies when the update ends, before it is drawn.
    if (updating_) {
        // The outermost Update clears this flag and does the refresh, however many landings have
        // set it.
        highlightsStale_ = true;
        return;
    }
    RefreshHoveredHighlights();
}

void CMatchManyMinigame::RefreshHoveredHighlights() {
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell))
                if (const std::shared_ptr<CMMObject> held = tile->GetCurrentGem())
                    held->RefreshHighlight();
}

void CMatchManyMinigame::OnObjectDestroyed(const std::shared_ptr<CMMObject>& object) {
    if (!object)
        return;
    bool counted = false;
    // ChargeFrom stands on the left of the "or" so that every power explosion is offered the
    // object. The other way round, the first one to count it would keep the rest from charging.
    for (const std::shared_ptr<CHierarchyObject>& each : powerExplosions_)
        if (const std::shared_ptr<CMMPowerExplosion> power = DynamicCast<CMMPowerExplosion>(each))
            counted = power->ChargeFrom(object) || counted;
    // One sound for a group leaving at once, not one per object.
    if (destroySoundTimer_ > destroySoundInterval_ && !object->GetDestroySound().empty()) {
        PlaySound(object->GetDestroySound());
        destroySoundTimer_ = 0.0f;
    }
    // What a power explosion counted does not feed the generator.
    if (const std::shared_ptr<CMMHOItemGenerator> generator = GetItemGenerator(); generator && !counted)
        generator->OnObjectDestroyed(object);
    // Objects that leave while the win scenario plays, such as those DestroyAllObjects removes,
    // launch no ghosts.
    if (object->GetGhostTarget() && !IsWinScenarioPlaying())
        LaunchGhost(object);
}

void CMatchManyMinigame::BuildBarricades(const std::shared_ptr<CMMTile>& tile) {
    if (disableBarricades_)
        return;
    const vec2 cell = FindTileCell(tile);
    const std::shared_ptr<CHierarchyObject> obstacles = obstacles_.Lock();
    if (cell.x < 0.0f || cell.y < 0.0f || !obstacles)
        return;
    const auto column = static_cast<std::int32_t>(cell.x);
    const auto row = static_cast<std::int32_t>(cell.y);
    // The candidates are the tiles of the 3 by 3 block around the given one, without the centre:
    // eight at most. Empty tiles count; tiles marked as having no gem template and tiles that
    // already hold an obstacle do not.
    std::vector<std::shared_ptr<CMMTile>> candidates;
    for (std::int32_t c = column - 1; c <= column + 1; ++c)
        for (std::int32_t r = row - 1; r <= row + 1; ++r) {
            if (c == column && r == row)
                continue;
            const std::shared_ptr<CMMTile> near = TileAt(c, r);
            if (!near || near->HasNoGemTemplate())
                continue;
            const std::shared_ptr<CMMObject> held = near->GetCurrentGem();
            if (!held || held->GetClassName() != "CMMObstacle")
                candidates.push_back(near);
        }
    // Clearing waits until the list is complete, so that emptying one tile cannot affect the
    // choice of the others.
    for (const std::shared_ptr<CMMTile>& near : candidates)
        near->ClearTile();
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    if (const std::shared_ptr<CClassTypeInfo> info = FindClass("CMMObstacle"))
        CollectChildrenOfType(obstacles, info, found);
    // The first obstacle found under the obstacles object serves as the source for every candidate
    // tile.
    const std::shared_ptr<CMMObstacle> source = found.empty() ? nullptr : DynamicCast<CMMObstacle>(found.front());
    if (!source)
        return;
    for (const std::shared_ptr<CMMTile>& near : candidates)
        near->PlaceObstacle(source);
}

// The frame.

void CMatchManyMinigame::Update(float seconds) {
    // Update can be entered again from within itself. Only the outermost call may lower updating_;
    // if an inner one did, the landings still to come in the outer call would each search the
    // board at once.
    const bool outermost = !updating_;
    updating_ = true;
    CHOMinigame::Update(seconds);
    if (landSavedGhosts_)
        LandSavedGhosts();
    destroySoundTimer_ += seconds;
    if (pickItemPending_ && !IsScenarioPlaying(hoItemCreateScenario_)) {
        // Lowered before the call, so that a request raised while the item is being created is not
        // wiped out.
        pickItemPending_ = false;
        CreatePendingHOItem();
    }
    // After BeginWin this waits until no pause and no scenario holds the time, then closes the
    // inventory instance. Setting winFinished_ and clearing won_ keeps it from happening twice.
    if (won_ && !IsTimeFrozen() && !winFinished_ && !IsWinScenarioPlaying()) {
        if (IHOInventory* inventory = ActiveInventory())
            inventory->FinishInstanceAnimated();
        winFinished_ = true;
        won_ = false;
    }
    if (!outermost)
        return;
    updating_ = false;
    if (highlightsStale_) {
        highlightsStale_ = false;
        // The hover is tested again because it may have ended since the landing that set the flag.
        if (CMMGem::IsAnyGemHovered())
            RefreshHoveredHighlights();
    }
}

void CMatchManyMinigame::OnCreated(bool createdWhileLoading) {
    CHOMinigame::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetDontTouchHud(true);
}

void CMatchManyMinigame::SetPaused(bool paused) {
    // Repeating the current state does nothing, so the scenarios are not replayed and the clock
    // sample is not moved.
    if (paused == paused_)
        return;
    // From now on the time is frozen: count what was played up to here.
    if (paused)
        GetElapsedTime();
    // Set only after GetElapsedTime, because IsTimeFrozen is true from this line on.
    paused_ = paused;
    const std::shared_ptr<CWidget> parent = DynamicCast<CWidget>(GetParent());
    if (paused) {
        // With a deactivation scenario the parent is left visible here, so that the scenario can
        // be seen; without one it is hidden at once.
        if (deactivateScenario_.Lock())
            PlayScenario(deactivateScenario_);
        else if (parent)
            parent->SetVisible(false);
        StopOwnTimer(4, 2);
        return;
    }
    if (parent)
        parent->SetVisible(true);
    // The parent is shown first so that this scenario is visible. While it plays IsTimeFrozen
    // stays true, although paused_ is already false.
    PlayScenario(activateScenario_);
    StartOwnTimer();
    // The paused span is not counted.
    clockSample_ = ReadGameClock();
}

bool CMatchManyMinigame::IsTimeFrozen() const {
    return paused_ || IsScenarioPlaying(activateScenario_) || IsScenarioPlaying(deactivateScenario_) ||
           IsWinScenarioPlaying();
}

// Narrower than IsTimeFrozen: a playing scenario alone does not halt the game, while a finished
// win does.
bool CMatchManyMinigame::IsHalted() const { return paused_ || winFinished_; }

void CMatchManyMinigame::ShowOwnHint() {
    const std::shared_ptr<CWidget> screen = hintScreen_.Lock();
    if (!screen)
        return;
    // This is a toggle: a call while the hint screen is visible hides it.
    screen->SetVisible(!IsHintScreenVisible());
}

// The win and the end.

void CMatchManyMinigame::BeginWin() {
    // The scenario comes before Finish because Finish empties the tiles, and DestroyAllObjects,
    // which PlayWinScenario may call, collects its objects from them.
    PlayWinScenario();
    Finish();
    won_ = true;
}

void CMatchManyMinigame::PlayWinScenario() {
    const std::shared_ptr<CScenario> scenario = winGameScenario_.Lock();
    // With no scenario, or no last picked item, there is nothing to play and the win counts as
    // finished immediately.
    if (!scenario || !lastPickedItem_) {
        winFinished_ = true;
        return;
    }
    // Started before the objects are destroyed, so that OnObjectDestroyed sees a win in progress
    // and launches no ghosts.
    scenario->Play();
    if (destroyGemsAtEnd_)
        DestroyAllObjects(minigameDestroyTime_);
}

void CMatchManyMinigame::Finish() {
    CHOMinigame::Finish();
    ClearBoard();
}

void CMatchManyMinigame::DestroyAllObjects(float duration) {
    // Gems and shields are gathered before any destruction starts, so the loop over the tiles does
    // not run while they change.
    std::vector<std::shared_ptr<CMMObject>> objects;
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell)) {
                if (std::shared_ptr<CMMObject> held = tile->GetCurrentGem())
                    objects.push_back(std::move(held));
                if (std::shared_ptr<CMMShield> shield = tile->GetCurrentShield())
                    objects.push_back(std::move(shield));
            }
    float top = 65535.0f, bottom = 0.0f;
    for (const std::shared_ptr<CMMObject>& object : objects) {
        const float y = object->GetPositionAbsolute().y;
        if (y < top)
            top = std::trunc(y);
        if (y > bottom)
            bottom = std::trunc(y);
    }
    // One row: all at once, not a division by nothing.
    const float span = bottom - top;
    for (const std::shared_ptr<CMMObject>& object : objects)
        object->StartDestruction(span == 0.0f ? 0.0f : (1.0f - object->GetPositionAbsolute().y / span) * duration);
}

void CMatchManyMinigame::ClearBoard() {
    for (const auto& cells : grid_)
        for (const std::shared_ptr<CHierarchyObject>& cell : cells)
            if (const std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(cell); tile && tile->GetChildCount() > 0)
                tile->ClearTile();
    // The fill and the charges are reset while the generator and the power explosions can still be
    // reached; the references to them are dropped just below.
    if (const std::shared_ptr<CMMHOItemGenerator> generator = GetItemGenerator())
        generator->SetFill(0.0f);
    for (const std::shared_ptr<CHierarchyObject>& each : powerExplosions_)
        if (const std::shared_ptr<CMMPowerExplosion> power = DynamicCast<CMMPowerExplosion>(each))
            power->ResetCharge();
    powerExplosions_.clear();
    hoItemGenerator_.reset();
    // Deleting from the last child down keeps the remaining indices valid: with three children the
    // order is 2, 1, 0. Counting up, each deletion would shift the next child into the place just
    // passed.
    if (const std::shared_ptr<CHierarchyObject> garbage = garbage_.Lock())
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            for (std::size_t index = garbage->GetChildCount(); index > 0; --index)
                if (const std::shared_ptr<CHierarchyObject> child = garbage->GetChild(index - 1))
                    hierarchy->DeleteObject(child);
    boardReady_ = false;
}

} // namespace Velto
