/*
 * Runs a board on which a token travels along links and every slot has to be visited. The slots
 * are gathered in tree order into slots_, and that order gives the node ids, the starting slot
 * (the first) and the final slot (the last). In the editor the graph text is parsed into links on
 * the slots; in play BuildBoard prepares the visited state and the token, clicks become token
 * moves, and CheckFinalSlot and CheckWin read the visited flags. CreatePaths records its panels in
 * paths_ so that Reset can delete them.
 */
#include "minigames/visit_once/visit_once_minigame.h"

#include "core/kyve_interface.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/visit_once/visit_once_graph.h"
#include "minigames/visit_once/visit_once_slot.h"
#include "minigames/visit_once/visit_once_token.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CVisitOnceMinigame, CBaseMinigame, "CVisitOnceMinigame", 0);

namespace {

constexpr const char* kVisitOnceSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Null when the source, parent or hierarchy is missing, or when the clone is not a panel;
// CreatePaths then skips that link.
std::shared_ptr<CPanel> CloneAsPanel(const std::shared_ptr<CPanel>& source, const std::shared_ptr<CHierarchyObject>& parent) {
    if (!source || !parent)
        return nullptr;
    CHierarchy* hierarchy = source->GetOwningHierarchy();
    return hierarchy != nullptr ? DynamicCast<CPanel>(hierarchy->CloneObject(source, parent)) : nullptr;
}

// Fields are compared by id, so the notification need not carry the same pointer that FindField
// returns.
bool SameField(const std::shared_ptr<CClassField>& field, const CClassTypeInfo& info, const char* name) {
    const std::shared_ptr<CClassField> named = info.FindField(name);
    return field && named && field->GetId() == named->GetId();
}

} // namespace

bool CVisitOnceMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CVisitOnceMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        // The flags are applied to what AddField returns, and this happens before ok is consulted,
        // so later fields are registered even after a failure.
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", "Token Start Move Sound", VELTO_FIELD_OFFSET(C, startMoveSound_)),
                           kVisitOnceSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Token End Move Sound", VELTO_FIELD_OFFSET(C, endMoveSound_)),
                           kVisitOnceSoundFilter),
        kFieldFlagFileName);
    add(CreateStringField("", "Graph Connections", VELTO_FIELD_OFFSET(C, graphText_)), kFieldFlagStringEditor14);
    add(CreateReferenceField<CWidget>("", "Slots Root", VELTO_FIELD_OFFSET(C, slotsRoot_)), 0);
    add(CreateReferenceField<CVisitOnceMGToken>("", "Token", VELTO_FIELD_OFFSET(C, token_)), 0);
    add(CreateFloatField("", "Token Speed", VELTO_FIELD_OFFSET(C, tokenSpeed_)), 0);
    add(CreateBoolField("", "Final slot starts inactive", VELTO_FIELD_OFFSET(C, finalStartsInactive_)), 0);
    add(SetFieldSecondText(CreateStringField("", "Visited Slot Texture", VELTO_FIELD_OFFSET(C, visitedTexture_)),
                           kImageFileFilter),
        kFieldFlagFileName);
    add(CreateUIntField("", "Visited Texture Mode", VELTO_FIELD_OFFSET(C, visitedTextureMode_)), 0);
    add(CreateReferenceField<CPanel>("", "Visited Path Template", VELTO_FIELD_OFFSET(C, visitedTemplate_)), 0);
    add(CreateReferenceField<CPanel>("", "Blocked Path Template", VELTO_FIELD_OFFSET(C, blockedTemplate_)), 0);
    add(CreateBoolField("", "Refresh", VELTO_FIELD_OFFSET(C, refresh_)), 0);
    add(CreateReferenceVectorField<CPanel>("", "Paths", VELTO_FIELD_OFFSET(C, paths_)), 0);
    const std::pair<const char*, const char*> events[] = {
        {"OnFinalSlotActivated", ""},
        {"OnFinalSlotDeactivated", ""},
        {"OnTokenPlaced", ""},
        {"OnTokenMoved", ""},
        {"OnTokenMovedToVisitedSlot",
         "This event will be invoked when player tries to move token to already visited slot. "},
        {"OnTokenMovedToInactiveSlot",
         "This event will be invoked when player tries to move token final slot begore it is activated. "},
    };
    for (const auto& [event, description] : events) {
        std::shared_ptr<CClassField> field = AddActionGroupField(classInfo, "Events", event);
        if (field && *description != '\0')
            field = SetFieldDescription(field, description);
        ok = field != nullptr && ok;
    }
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CVisitOnceMinigame::CVisitOnceMinigame() = default;
CVisitOnceMinigame::~CVisitOnceMinigame() = default;

// Without a hierarchy the board counts as being in play.
bool CVisitOnceMinigame::IsEditor() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// A parent comes before its children and siblings keep their order: A holding B, followed by C,
// gives ids 0, 1 and 2. Rearranging the tree therefore changes what the graph text refers to.
void CVisitOnceMinigame::CollectSlots(CHierarchyObject& root, std::vector<std::weak_ptr<CVisitOnceMGSlot>>& out) {
    if (std::shared_ptr<CVisitOnceMGSlot> slot = DynamicCast<CVisitOnceMGSlot>(root.GetSelf()))
        out.push_back(slot);
    for (CHierarchyObject* child : root.GetChildren())
        if (child != nullptr)
            CollectSlots(*child, out);
}

// Cleared first, so repeated calls do not double the list. Without a Slots Root the whole subtree
// of the minigame is searched.
void CVisitOnceMinigame::RecollectSlots() {
    slots_.clear();
    if (const std::shared_ptr<CWidget> root = slotsRoot_.Lock())
        CollectSlots(*root, slots_);
    else
        CollectSlots(*this, slots_);
}

// Vanished slots are left out, which shifts later positions, so the result does not index by node
// id; ParseGraphConnections uses slots_ for that.
std::vector<std::shared_ptr<CVisitOnceMGSlot>> CVisitOnceMinigame::GetSlots() const {
    std::vector<std::shared_ptr<CVisitOnceMGSlot>> alive;
    alive.reserve(slots_.size());
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : slots_)
        if (std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock())
            alive.push_back(std::move(slot));
    return alive;
}

std::shared_ptr<CVisitOnceMGToken> CVisitOnceMinigame::GetToken() const { return token_.Lock(); }

std::vector<std::shared_ptr<CPanel>> CVisitOnceMinigame::GetPaths() const {
    std::vector<std::shared_ptr<CPanel>> alive;
    for (const reference_ptr<CPanel>& path : paths_)
        if (std::shared_ptr<CPanel> panel = path.Lock())
            alive.push_back(std::move(panel));
    return alive;
}

// Null when no slots are gathered or the final one has gone; an earlier slot does not take its
// place.
std::shared_ptr<CVisitOnceMGSlot> CVisitOnceMinigame::LastSlot() const {
    return slots_.empty() ? nullptr : slots_.back().lock();
}

// Works on the gathered list, so RecollectSlots has to run first.
void CVisitOnceMinigame::HandOutSlotSettings() {
    const std::shared_ptr<CVisitOnceMinigame> self = DynamicCast<CVisitOnceMinigame>(GetSelf());
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots()) {
        slot->SetVisitedLook(visitedTexture_, visitedTextureMode_);
        slot->SetMinigame(self);
    }
}

void CVisitOnceMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    if (IsEditor()) {
        ParseGraphConnections();
    } else {
        // An inactive or finished board gathers nothing here, and with slots_ empty the token
        // below keeps its loaded position.
        if (IsActive() && !IsFinished()) {
            RecollectSlots();
            HandOutSlotSettings();
        }
        // Templates are only patterns in play, so they are hidden, and CreatePaths makes each
        // clone visible again.
        for (const reference_ptr<CPanel>* templ : {&visitedTemplate_, &blockedTemplate_})
            if (const std::shared_ptr<CPanel> panel = templ->Lock())
                panel->SetVisible(false);
    }
    const std::shared_ptr<CVisitOnceMGToken> token = GetToken();
    const std::shared_ptr<CVisitOnceMGSlot> current = token ? token->GetCurrentSlot() : nullptr;
    if (current && !slots_.empty())
        token->SetPositionAbsolute(current->GetPositionAbsolute());
}

// Changes nothing unless both the token and the first slot exist.
void CVisitOnceMinigame::PutTokenOnFirstSlot() {
    const std::shared_ptr<CVisitOnceMGToken> token = GetToken();
    const std::shared_ptr<CVisitOnceMGSlot> first = slots_.empty() ? nullptr : slots_.front().lock();
    if (!token || !first)
        return;
    // The token is on no slot while it is moved, and becomes attached once it stands in place.
    token->SetCurrentSlot(nullptr);
    token->SetPositionAbsolute(first->GetPositionAbsolute());
    token->SetCurrentSlot(first);
}

void CVisitOnceMinigame::BuildBoard() {
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    // Gathering comes first because every later step, including the choice of first and last slot,
    // reads slots_.
    RecollectSlots();
    HandOutSlotSettings();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots())
        slot->ClearVisited();
    if (finalStartsInactive_)
        if (const std::shared_ptr<CVisitOnceMGSlot> last = LastSlot())
            last->SetInactive(true);
    PutTokenOnFirstSlot();
}

void CVisitOnceMinigame::CheckFinalSlot() {
    const std::shared_ptr<CVisitOnceMGSlot> last = LastSlot();
    // Once the final slot is open this returns early, so the activation event is raised once per
    // opening.
    if (!finalStartsInactive_ || !last || !last->IsInactive())
        return;
    // The final slot is left out of the test: with 5 slots, indexes 0 to 3 must be visited.
    // Writing i + 1 also keeps an empty list from wrapping below zero, and a board of one slot
    // opens at once.
    for (std::size_t i = 0; i + 1 < slots_.size(); ++i) {
        const std::shared_ptr<CVisitOnceMGSlot> slot = slots_[i].lock();
        if (slot && !slot->IsVisited())
            return;
    }
    // Opened before the event, so its actions already find the slot active.
    last->SetInactive(false);
    RunEventActions("OnFinalSlotActivated");
}

// Unlike CheckFinalSlot, this includes the last slot. Vanished slots do not block the win, and the
// guard keeps a finished game from finishing twice.
void CVisitOnceMinigame::CheckWin() {
    if (!IsActive() || IsFinished())
        return;
    for (const std::weak_ptr<CVisitOnceMGSlot>& entry : slots_) {
        const std::shared_ptr<CVisitOnceMGSlot> slot = entry.lock();
        if (slot && !slot->IsVisited())
            return;
    }
    Finish();
}

// Draws the taken link with the visited template and the other open links of the slot with the
// blocked one. Both templates are required, even if only one would be used.
void CVisitOnceMinigame::CreatePaths(const std::shared_ptr<CVisitOnceMGSlot>& from,
                                     const std::shared_ptr<CVisitOnceMGSlot>& to) {
    const std::shared_ptr<CPanel> visitedTemplate = visitedTemplate_.Lock();
    const std::shared_ptr<CPanel> blockedTemplate = blockedTemplate_.Lock();
    if (!from || !visitedTemplate || !blockedTemplate || from == to)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const reference_ptr<CVisitOnceMGSlot>& link : from->GetLinks()) {
        const std::shared_ptr<CVisitOnceMGSlot> linked = link.Lock();
        // Links to visited slots get no panel, so this has to run before the target is marked
        // visited, or the taken path would be missing.
        if (!linked || linked->IsVisited())
            continue;
        const std::shared_ptr<CPanel> path = CloneAsPanel(linked == to ? visitedTemplate : blockedTemplate, self);
        if (!path)
            continue;
        path->SetVisible(true);
        const float h = path->GetHeight();
        // The pivot sits half a height in from the end, so the panel turns about the centre of the
        // starting slot.
        path->SetPivot({h / 2.0f, h / 2.0f});
        path->SetPositionAbsolute(from->GetPositionAbsolute());
        const vec2 end = linked->GetPositionAbsolute();
        const vec2 start = from->GetPositionAbsolute();
        // Converted before SetRotation, because the vector is expressed in the panel's own frame,
        // which that call turns.
        const vec2 d = path->WorldVectorToLocal({end.x - start.x, end.y - start.y});
        // The added height extends the panel half a height beyond both centres: an offset of 30 by
        // 40 with height 10 gives width 60 and an angle of about 0.93 radians.
        path->SetWidth(d.Length() + h);
        path->SetRotation(std::atan2(d.y, d.x));
        reference_ptr<CPanel> entry;
        entry = path;
        paths_.push_back(entry);
        // Repeats until no further step back is possible, which puts the path behind its siblings.
        while (path->MoveBackward()) {
        }
    }
}

void CVisitOnceMinigame::OnSlotClicked(const std::shared_ptr<CVisitOnceMGSlot>& slot) {
    const std::shared_ptr<CVisitOnceMGToken> token = GetToken();
    const std::shared_ptr<CVisitOnceMGSlot> current = token ? token->GetCurrentSlot() : nullptr;
    // Only the link is tested here; whether the slot is visited or inactive is not considered
    // before MoveToSlot is called.
    if (current && current->IsLinkedTo(slot))
        token->MoveToSlot(slot);
}

void CVisitOnceMinigame::Solve() {
    if (!IsActive())
        return;
    // Keeps the minigame alive to the end, since marking slots and finishing may run code that
    // releases it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots()) {
        slot->SetVisited(true);
        slot->SetInactive(false);
    }
    if (const std::shared_ptr<CVisitOnceMGToken> token = GetToken()) {
        // Stopped before it is placed, so a move in progress does not carry the token away from
        // the final slot.
        token->StopMove();
        if (const std::shared_ptr<CVisitOnceMGSlot> last = LastSlot())
            token->SetPositionAbsolute(last->GetPositionAbsolute());
    }
    // An empty or already visited board never reaches the win through the visits.
    if (!IsFinished())
        Finish();
}

void CVisitOnceMinigame::DeletePaths() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The list is taken over and emptied before anything is deleted, so code that runs during a
    // deletion does not find half-deleted entries in paths_. Without a hierarchy the panels are
    // merely forgotten.
    const std::vector<reference_ptr<CPanel>> paths = std::move(paths_);
    paths_.clear();
    if (hierarchy == nullptr)
        return;
    for (const reference_ptr<CPanel>& path : paths)
        if (const std::shared_ptr<CPanel> panel = path.Lock())
            hierarchy->DeleteObject(panel);
}

// Reuses the slots already gathered and does not search the tree again as BuildBoard does.
void CVisitOnceMinigame::Reset() {
    if (!IsActive())
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    DeletePaths();
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots())
        slot->ClearVisited();
    if (finalStartsInactive_) {
        if (const std::shared_ptr<CVisitOnceMGSlot> last = LastSlot()) {
            // The event is raised only if the final slot had been opened, and before it is closed;
            // resetting an untouched board stays silent.
            if (!last->IsInactive())
                RunEventActions("OnFinalSlotDeactivated");
            last->SetInactive(true);
        }
    }
    const std::shared_ptr<CVisitOnceMGToken> token = GetToken();
    if (token && !slots_.empty()) {
        // Dragging and movement end first, or they could pull the token off the first slot after
        // it is put there.
        token->ClearDragging();
        token->StopMove();
        PutTokenOnFirstSlot();
    }
}

void CVisitOnceMinigame::ClearAllLinks() {
    for (const std::shared_ptr<CVisitOnceMGSlot>& slot : GetSlots())
        slot->ClearLinks();
}

// Rebuilds all links from the text, so links of deleted lines disappear because the old ones are
// cleared first.
void CVisitOnceMinigame::ParseGraphConnections() {
    RecollectSlots();
    ClearAllLinks();
    // The size passed here bounds every id in the result, and slots_ does not change before the
    // loop, so the indexing below needs no further check.
    const SVisitOnceGraph graph = ParseVisitOnceGraph(graphText_, slots_.size());
    for (const auto& [a, b] : graph.links) {
        const std::shared_ptr<CVisitOnceMGSlot> first = slots_[static_cast<std::size_t>(a)].lock();
        const std::shared_ptr<CVisitOnceMGSlot> other = slots_[static_cast<std::size_t>(b)].lock();
        if (!first || !other)
            continue;
        // Links are stored on both slots, so the entry 0,2 also lets the token go from 2 to 0.
        first->AddLink(other);
        other->AddLink(first);
    }
    // Replaces the previous messages, so corrected text clears them from the display in Render.
    graphErrors_ = graph.errors;
}

void CVisitOnceMinigame::OnNotification(const std::shared_ptr<CClassField>& field) {
    CBaseMinigame::OnNotification(field);
    if (!IsEditor())
        return;
    const CClassTypeInfo& info = *GetClassTypeInfo();
    // Refresh acts as a push button: setting it parses again, and its value is not read. Changes
    // to other fields leave the links alone.
    if (!SameField(field, info, "Graph Connections") && !SameField(field, info, "Slots Root") &&
        !SameField(field, info, "Refresh"))
        return;
    ParseGraphConnections();
    refresh_ = false;
    // Shown cleared in the editor, without coming back here.
    DeliverNotification(info.FindField("Refresh"), false);
}

void CVisitOnceMinigame::Render() {
    CBaseMinigame::Render();
    if (!IsEditor())
        return;
    IKyve* core = GetMinigamesOrEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    std::size_t start = 0;
    // Shows one message per line. For two messages that each end in a line feed, start reaches the
    // size after the second, so no empty third line is drawn.
    while (start < graphErrors_.size()) {
        std::size_t end = graphErrors_.find('\n', start);
        if (end == std::string::npos)
            end = graphErrors_.size();
        renderer->AddDebugText(graphErrors_.substr(start, end - start), red);
        start = end + 1;
    }
    const std::vector<std::shared_ptr<CVisitOnceMGSlot>> slots = GetSlots();
    for (std::size_t j = 0; j < slots.size(); ++j) {
        const vec2 at = slots[j]->GetPositionAbsolute();
        renderer->AddDebugTextCentered({at.x - 5.0f, at.y - 10.0f}, std::to_string(j), red);
    }
}

void CVisitOnceMinigame::PlayTokenStartMoveSound() {
    // An empty name means that no sound is chosen for this moment.
    if (!startMoveSound_.empty())
        PlaySound(startMoveSound_);
}

void CVisitOnceMinigame::PlayTokenEndMoveSound() {
    if (!endMoveSound_.empty())
        PlaySound(endMoveSound_);
}

} // namespace Velto
