/*
 * Moves tokens between linked slots by tap or drag and finishes the minigame once every slot is
 * satisfied. Both sides record a move: slots name their token, while a token keeps the slot it is
 * leaving and the one it heads for. A tap or a release hands the token to its new slot at once;
 * Update then carries it there frame by frame and calls OnTokenArrived, which runs the events and
 * checks for a win. Locked slots are what stops play. OnLoaded has to gather slots and tokens
 * first, since it gives them their minigame pointer.
 */
#include "minigames/standalone/move_tokens_minigame.h"

#include "core/kyve_interface.h"
#include "core/saturating_cast.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/minigames_objects_library.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CMoveTokensMinigame, CBaseMinigame, "CMoveTokensMinigame", 0);
VELTO_RTTI_CLASS(CMoveTokensMGSlot, CPanel, "CMoveTokensMGSlot", 0);
VELTO_RTTI_CLASS(CMoveTokensMGToken, CPanel, "CMoveTokensMGToken", 0);

namespace {

constexpr const char* kTokenSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr float kArrowOffset = 5.0f;
constexpr float kArrowHead = 15.0f;

vec2 Minus(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
vec2 Plus(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 Scaled(const vec2& a, float s) { return {a.x * s, a.y * s}; }
float Dot(const vec2& a, const vec2& b) { return a.x * b.x + a.y * b.y; }
vec2 Unit(const vec2& v) {
    vec2 u = v;
    u.Normalize();
    return u;
}

bool IsTokenEditor(const CHierarchyObject& object) {
    const CHierarchy* hierarchy = object.GetOwningHierarchy();
    return hierarchy != nullptr && hierarchy->IsEditorMode();
}

// The subtree's objects of the class, parents before children, children in order.
template <class T>
void CollectDescendants(const CHierarchyObject& object, std::vector<std::weak_ptr<T>>& out) {
    for (CHierarchyObject* child : object.GetChildren()) {
        if (child == nullptr)
            continue;
        if (std::shared_ptr<T> typed = DynamicCast<T>(child->GetSelf()))
            out.push_back(typed);
        CollectDescendants(*child, out);
    }
}

template <class T>
std::vector<std::shared_ptr<T>> AliveEntries(const std::vector<std::weak_ptr<T>>& list) {
    std::vector<std::shared_ptr<T>> alive;
    for (const std::weak_ptr<T>& entry : list)
        if (std::shared_ptr<T> object = entry.lock())
            alive.push_back(std::move(object));
    return alive;
}

std::shared_ptr<ICursor> TokenCursor() {
    IKyve* core = GetMinigamesOrEngineCore();
    return core != nullptr ? core->GetCursor() : nullptr;
}

} // namespace

// Order and repeats count: {1, 2} equals neither {2, 1} nor {1, 2, 2}. Two empty lists are equal.
bool AttributeListsEqual(const std::vector<std::int32_t>& a, const std::vector<std::int32_t>& b) { return a == b; }

// CMoveTokensMGSlot

bool CMoveTokensMGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveTokensMGSlot;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CMoveTokensMGSlot>("", "Links", VELTO_FIELD_OFFSET(C, links_)));
    add(CreateReferenceField<CMoveTokensMGToken>("", "Starting Token", VELTO_FIELD_OFFSET(C, startingToken_)));
    add(SetFieldDescription(CreateReferenceField<CMoveTokensMGToken>("", "Game Skipped Token", VELTO_FIELD_OFFSET(C, skippedToken_)),
                            "Token placed in this slot when game is skipped"));
    add(SetFieldDescription(CreateIntVectorField("", "Attributes", VELTO_FIELD_OFFSET(C, attributes_)),
                            "List of attributes used to find matching tokens"));
    ok = ApplyFieldFlags(add(CreateBoolField("", "Slot is Locked", VELTO_FIELD_OFFSET(C, locked_))), kFieldFlagReported) !=
             nullptr &&
         ok;
    for (const char* event : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced", "OnTokenMoved", "OnGoodTokenMoved",
                              "OnBadTokenMoved"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CMoveTokensMGSlot::CMoveTokensMGSlot() = default;
CMoveTokensMGSlot::~CMoveTokensMGSlot() = default;

// The field registered as "Starting Token" is also the live occupant. SetToken overwrites it
// during play, and it names a token from the moment the token is sent to this slot, not from its
// arrival.
std::shared_ptr<CMoveTokensMGToken> CMoveTokensMGSlot::GetToken() const { return startingToken_.Lock(); }
std::shared_ptr<CMoveTokensMGToken> CMoveTokensMGSlot::GetSkippedToken() const { return skippedToken_.Lock(); }

void CMoveTokensMGSlot::SetToken(const std::shared_ptr<CMoveTokensMGToken>& token) {
    if (token)
        startingToken_ = token;
    else
        startingToken_ = reference_ptr<CMoveTokensMGToken>();
}

bool CMoveTokensMGSlot::IsSatisfied() const {
    // A slot without attributes sets no condition, so it passes with any token or none.
    if (attributes_.empty())
        return true;
    const std::shared_ptr<CMoveTokensMGToken> token = GetToken();
    return token && AttributeListsEqual(token->GetAttributes(), attributes_);
}

std::vector<std::shared_ptr<CMoveTokensMGSlot>> CMoveTokensMGSlot::GetFreeLinkedSlots() const {
    std::vector<std::shared_ptr<CMoveTokensMGSlot>> free;
    // This is how a lock takes effect: with no free slot to go to, CanMove is false and both taps
    // and drags on a token here are refused. The lock that counts is that of the slot being left,
    // not of the one being entered.
    if (locked_)
        return free;
    for (const reference_ptr<CMoveTokensMGSlot>& link : links_)
        if (std::shared_ptr<CMoveTokensMGSlot> slot = link.Lock(); slot && !slot->GetToken())
            free.push_back(std::move(slot));
    return free;
}

// Drops links to the slot itself and repeated links, keeping the first of each. [B, self, B, C]
// first loses the second B, then self, and ends as [B, C]. Links that no longer resolve compare
// equal as null, so at most one of them is kept.
void CMoveTokensMGSlot::CleanLinks() {
    for (std::size_t i = 0; i < links_.size();) {
        const std::shared_ptr<CMoveTokensMGSlot> target = links_[i].Lock();
        if (target.get() == this) {
            links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Runs from the back so that an erase shifts only entries already compared.
        for (std::size_t j = links_.size(); j-- > i + 1;)
            if (links_[j].Lock() == target)
                links_.erase(links_.begin() + static_cast<std::ptrdiff_t>(j));
        ++i;
    }
}

void CMoveTokensMGSlot::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    if (!field || field->GetName() != "Links")
        return;
    // Makes links work both ways: each linked slot gets a link back, and cleaning its list drops
    // the new entry if one was there already. The other list is changed directly, without a
    // notification from here, so two linked slots don't set each other off in turn.
    CleanLinks();
    const std::shared_ptr<CMoveTokensMGSlot> self = DynamicCast<CMoveTokensMGSlot>(GetSelf());
    if (!self)
        return;
    // A copy: a link back to this slot is appended to the other slot's list.
    const std::vector<reference_ptr<CMoveTokensMGSlot>> links = links_;
    for (const reference_ptr<CMoveTokensMGSlot>& link : links) {
        const std::shared_ptr<CMoveTokensMGSlot> other = link.Lock();
        if (!other)
            continue;
        reference_ptr<CMoveTokensMGSlot> back;
        back = self;
        other->links_.push_back(back);
        other->CleanLinks();
    }
}

void CMoveTokensMGSlot::OnTokenArrived() {
    const std::shared_ptr<CMoveTokensMGToken> token = GetToken();
    // Worked out once, before any event runs, so the slot's events and the minigame's agree even
    // if an action changes the token.
    const bool good = token && AttributeListsEqual(token->GetAttributes(), attributes_);
    RunEventActions("OnTokenPlaced");
    RunEventActions(good ? "OnGoodTokenPlaced" : "OnBadTokenPlaced");
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame()) {
        minigame->RunEventActions("OnTokenPlaced");
        minigame->RunEventActions(good ? "OnGoodTokenPlaced" : "OnBadTokenPlaced");
        minigame->CheckSolution();
        minigame->PlayTokenEndMoveSound();
    }
}

// Must run while the slot still names the token. The choice of events depends on it, and after
// SetToken(nullptr) only the sound would be left.
void CMoveTokensMGSlot::OnTokenLeaving() {
    if (const std::shared_ptr<CMoveTokensMGToken> token = GetToken()) {
        RunEventActions("OnTokenMoved");
        RunEventActions(AttributeListsEqual(token->GetAttributes(), attributes_) ? "OnGoodTokenMoved" : "OnBadTokenMoved");
    }
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame())
        minigame->PlayTokenStartMoveSound();
}

// Updates the slot and the token's position only; Solve sets the token's own slot and stops its
// movement.
void CMoveTokensMGSlot::PlaceSkippedToken() {
    const std::shared_ptr<CMoveTokensMGToken> token = GetSkippedToken();
    if (!token)
        return;
    SetToken(token);
    token->SetPositionAbsolute(GetPositionAbsolute());
}

void CMoveTokensMGSlot::OnEnter() {
    CPanel::OnEnter();
    const std::shared_ptr<CMoveTokensMGToken> token = GetToken();
    if (!token)
        return;
    // The slot's record decides: the token is put here and any unfinished move is dropped. A token
    // that was tapped or released and is still under way is already named by its new slot, so it
    // lands there and not where it set out.
    token->SetCurrentSlot(DynamicCast<CMoveTokensMGSlot>(GetSelf()));
    token->SetPositionAbsolute(GetPositionAbsolute());
    token->Settle();
}

void CMoveTokensMGSlot::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    // Slots and tokens are put at the same absolute position, so both get a centred pivot to line
    // up. Objects created by loading are left as they are.
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

void CMoveTokensMGSlot::Render() {
    CPanel::Render();
    if (!IsTokenEditor(*this))
        return;
    IKyve* core = GetMinigamesCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    if (!renderer)
        return;
    const vec2 from = GetPositionAbsolute();
    for (const reference_ptr<CMoveTokensMGSlot>& link : links_) {
        const std::shared_ptr<CMoveTokensMGSlot> other = link.Lock();
        if (!other)
            continue;
        const vec2 to = other->GetPositionAbsolute();
        const vec2 u = Unit(Minus(to, from));
        // A link from (0, 0) to (100, 0) has u (1, 0) and n (0, 5): the line ends at (100, 5) and
        // the strokes of the arrow head end at (85, 0) and (85, 10). The link in the other
        // direction gets the opposite n, so the two lines run side by side instead of covering
        // each other.
        const vec2 n = Scaled(vec2{-u.y, u.x}, kArrowOffset);
        const vec2 tip = Plus(to, n);
        const vec2 back = Minus(to, Scaled(u, kArrowHead));
        renderer->AddDebugLine(Plus(from, n), tip, color{0.0f, 1.0f, 0.0f, 1.0f});
        renderer->AddDebugLine(tip, back, color{1.0f, 0.0f, 0.0f, 1.0f});
        renderer->AddDebugLine(tip, Plus(back, Scaled(n, 2.0f)), color{1.0f, 0.0f, 0.0f, 1.0f});
    }
}

// CMoveTokensMGToken

bool CMoveTokensMGToken::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveTokensMGToken;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CMoveTokensMGSlot>("", "Current Slot", VELTO_FIELD_OFFSET(C, currentSlot_)), kFieldFlagReported);
    add(SetFieldSecondText(CreateStringField("", "Drag Texture", VELTO_FIELD_OFFSET(C, dragTexture_)), kImageFileFilter),
        kFieldFlagFileName);
    add(SetFieldDescription(CreateIntVectorField("", "Attributes", VELTO_FIELD_OFFSET(C, attributes_)),
                            "List of attributes used to find matching slots"),
        0);
    add(CreateIntField("", "Over cursor", VELTO_FIELD_OFFSET(C, overCursor_)), kFieldFlag40);
    return ok;
}

CMoveTokensMGToken::CMoveTokensMGToken() = default;
CMoveTokensMGToken::~CMoveTokensMGToken() = default;

std::shared_ptr<CMoveTokensMGSlot> CMoveTokensMGToken::GetCurrentSlot() const { return currentSlot_.Lock(); }

void CMoveTokensMGToken::SetCurrentSlot(const std::shared_ptr<CMoveTokensMGSlot>& slot) {
    if (currentSlot_.Lock() == slot && slot)
        return;
    if (slot)
        currentSlot_ = slot;
    else
        currentSlot_ = reference_ptr<CMoveTokensMGSlot>();
}

void CMoveTokensMGToken::Settle() {
    moving_ = false;
    target_.reset();
}

bool CMoveTokensMGToken::CanMove() const {
    const std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    return !moving_ && slot && !slot->GetFreeLinkedSlots().empty();
}

// Read when a move starts, so a change of the minigame's speed affects the next move and not one
// under way. Without a minigame the last speed stays.
void CMoveTokensMGToken::TakeSpeedFrom(const CMoveTokensMGSlot& slot) {
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = slot.GetMinigame())
        moveSpeed_ = minigame->GetTokenSpeed();
}

void CMoveTokensMGToken::OnCreated(bool createdWhileLoading) {
    CPanel::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetPivotInCenter(true);
}

// Gestures are offered only while a move is possible, so a token boxed in by occupied slots asks
// for neither drag nor tap.
void CMoveTokensMGToken::GetExpectedGestures(std::set<std::int32_t>& kinds) const {
    if (!CanMove())
        return;
    const std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    const std::shared_ptr<CMoveTokensMinigame> minigame = slot ? slot->GetMinigame() : nullptr;
    if (!minigame || minigame->IsFinished())
        return;
    kinds.insert(kGestureDrag);
    kinds.insert(kGestureTap);
}

void CMoveTokensMGToken::MouseClick(std::int32_t button, const vec2&) {
    if ((button != 0 && button != 3) || moving_)
        return;
    const std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    if (!slot)
        return;
    const std::vector<std::shared_ptr<CMoveTokensMGSlot>> free = slot->GetFreeLinkedSlots();
    // A tap names no destination, so it works only when there is exactly one. With two or more
    // free slots it does nothing.
    if (free.size() != 1)
        return;
    const std::shared_ptr<CMoveTokensMGSlot>& target = free.front();
    target_ = target;
    moving_ = true;
    TakeSpeedFrom(*slot);
    // The order matters: the leaving events need the old slot to name the token. The target is
    // then claimed before the token gets there, so GetFreeLinkedSlots no longer offers it to
    // others, while the old slot opens up at once.
    slot->OnTokenLeaving();
    slot->SetToken(nullptr);
    target->SetToken(DynamicCast<CMoveTokensMGToken>(GetSelf()));
}

void CMoveTokensMGToken::DragStart(SDragGestureEventInfo& info) {
    const std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    if (moving_ || !slot)
        return;
    const std::vector<std::shared_ptr<CMoveTokensMGSlot>> free = slot->GetFreeLinkedSlots();
    if (free.empty())
        return;
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame(); minigame && !minigame->ChangesRenderGroupOnDrag())
        info.renderGroup = -1;
    TakeSpeedFrom(*slot);
    info.offset = vec2{};
    // The first free slot in the order of the links is the target for the whole drag.
    target_ = free.front();
    // Unlike a tap, a drag leaves both slots' records alone until DragEnd, since the token may
    // still go back.
    slot->OnTokenLeaving();
    if (!dragTexture_.empty()) {
        savedTexture_ = GetTextureName();
        SetTexture(dragTexture_);
    }
}

void CMoveTokensMGToken::DragUpdate(SDragGestureEventInfo& info) {
    const std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    const std::shared_ptr<CMoveTokensMGSlot> target = target_.lock();
    if (!slot || !target || moving_)
        return;
    const vec2 from = slot->GetPositionAbsolute();
    const vec2 way = Minus(target->GetPositionAbsolute(), from);
    const vec2 u = Unit(way);
    const float length = way.Length();
    // Projects the pointer onto the line between the slots and keeps it within that stretch. From
    // (0, 0) to (100, 0), a pointer at (30, 40) gives (30, 0) and one at (130, 40) gives (100, 0).
    float s = Dot(Minus(info.position, from), u);
    s = std::fmin(s, length);
    s = std::fmax(s, 0.0f);
    const vec2 point = Plus(from, Scaled(u, s));
    info.position = point;
    SetPositionAbsolute(point);
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame())
        minigame->UpdateTokenDepth(DynamicCast<CMoveTokensMGToken>(GetSelf()));
}

void CMoveTokensMGToken::DragEnd(SDragGestureEventInfo&) {
    std::shared_ptr<CMoveTokensMGSlot> target = target_.lock();
    if (moving_ || !target)
        return;
    // From here Update takes the token the rest of the way from where it was let go. The flag also
    // makes a second DragEnd return at once.
    moving_ = true;
    // A slot gone during the drag: the token goes on to its target.
    std::shared_ptr<CMoveTokensMGSlot> slot = GetCurrentSlot();
    if (slot) {
        const float whole = Minus(target->GetPositionAbsolute(), slot->GetPositionAbsolute()).Length();
        // Two slots in the same place would lead to a division by zero, so such a move simply goes
        // on to the target.
        if (whole != 0.0f) {
            const float rest = Minus(target->GetPositionAbsolute(), GetPositionAbsolute()).Length();
            // With slots 100 apart, 60 left to go turns the token back, while 50 or less sends it
            // on; exactly half goes on.
            if (rest / whole > 0.5f) {
                // Released less than half way: back to the slot it came from.
                SetCurrentSlot(target);
                target_ = slot;
                // Going back is treated as a move in the other direction, with the forward slot as
                // the one being left. Swapping the locals as well lets the two SetToken calls
                // below serve both cases. Arrival at the old slot runs the placed events there
                // like any other arrival.
                std::swap(slot, target);
            }
        }
        slot->SetToken(nullptr);
    }
    target->SetToken(DynamicCast<CMoveTokensMGToken>(GetSelf()));
    if (!savedTexture_.empty())
        SetTexture(savedTexture_);
}

void CMoveTokensMGToken::DragCancel(SDragGestureEventInfo& info) {
    DragEnd(info);
    // DragEnd returns early when the target is gone or the token is already moving, so the texture
    // is restored here for those cases too.
    if (!savedTexture_.empty())
        SetTexture(savedTexture_);
}

void CMoveTokensMGToken::Update(float seconds) {
    CPanel::Update(seconds);
    if (!moving_)
        return;
    const std::shared_ptr<CMoveTokensMGSlot> target = target_.lock();
    if (!target)
        return;
    const vec2 goal = target->GetPositionAbsolute();
    const vec2 diff = Minus(goal, GetPositionAbsolute());
    const float step = seconds * moveSpeed_;
    // Snaps to the goal instead of overshooting it. At speed 200 and 0.05 seconds a step is 10:
    // with 8 left the token lands now, with exactly 10 it moves the full step and lands on the
    // next frame.
    if (diff.Length() < step) {
        SetPositionAbsolute(goal);
        // The move is closed before OnTokenArrived, whose actions and win check must find the
        // token at rest in its slot. The local pointer keeps the slot alive after target_ is
        // reset.
        SetCurrentSlot(target);
        target_.reset();
        moving_ = false;
        target->OnTokenArrived();
        return;
    }
    SetPositionAbsolute(Plus(GetPositionAbsolute(), Scaled(Unit(diff), step)));
    if (const std::shared_ptr<CMoveTokensMinigame> minigame = GetMinigame())
        minigame->UpdateTokenDepth(DynamicCast<CMoveTokensMGToken>(GetSelf()));
}

void CMoveTokensMGToken::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CPanel::MouseEnter(previous, position);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = TokenCursor())
        cursor->SetCursorType(kOverCursorLayer, overCursor_);
}

void CMoveTokensMGToken::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CPanel::MouseLeave(next);
    if (overCursor_ == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = TokenCursor())
        cursor->SetCursor(kOverCursorLayer, "");
}

// CMoveTokensMinigame

bool CMoveTokensMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMoveTokensMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field, std::uint32_t flags) {
        ok = ApplyFieldFlags(classInfo->AddField(field), flags) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    add(SetFieldSecondText(CreateStringField("", "Token Start Move Sound", VELTO_FIELD_OFFSET(C, startMoveSound_)),
                           kTokenSoundFilter),
        kFieldFlagFileName);
    add(SetFieldSecondText(CreateStringField("", "Token End Move Sound", VELTO_FIELD_OFFSET(C, endMoveSound_)),
                           kTokenSoundFilter),
        kFieldFlagFileName);
    add(CreateFloatField("", "Token Speed", VELTO_FIELD_OFFSET(C, tokenSpeed_)), 0);
    add(SetFieldDescription(CreateBoolField("", "Change Render Group on Drag", VELTO_FIELD_OFFSET(C, changeRenderGroupOnDrag_)),
                            "If set to true render group of dragged object will be changed so that it is displayed above "
                            "all other objects on scene."),
        0);
    add(SetFieldDescription(CreateBoolField("", "Use Dynamic depth", VELTO_FIELD_OFFSET(C, dynamicDepth_)),
                            "If set to true depth of Token objects will be changed dynamicaly. Y axis is used for "
                            "perspective calculation (smaller y = deeper in scene)"),
        0);
    for (const char* event : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced"})
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
    return ok;
}

CMoveTokensMinigame::CMoveTokensMinigame() = default;
CMoveTokensMinigame::~CMoveTokensMinigame() = default;

std::vector<std::shared_ptr<CMoveTokensMGSlot>> CMoveTokensMinigame::GetSlots() const { return AliveEntries(slots_); }
std::vector<std::shared_ptr<CMoveTokensMGToken>> CMoveTokensMinigame::GetTokens() const { return AliveEntries(tokens_); }

// Runs on load and again in BuildBoard, so slots added in between are found and get their minigame
// pointer. Tokens are gathered on load only.
void CMoveTokensMinigame::CollectSlots() {
    slots_.clear();
    CollectDescendants(*this, slots_);
    const std::shared_ptr<CMoveTokensMinigame> self = DynamicCast<CMoveTokensMinigame>(GetSelf());
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : GetSlots())
        slot->SetMinigame(self);
}

void CMoveTokensMinigame::OnLoaded() {
    CollectSlots();
    tokens_.clear();
    CollectDescendants(*this, tokens_);
    const std::shared_ptr<CMoveTokensMinigame> self = DynamicCast<CMoveTokensMinigame>(GetSelf());
    for (const std::shared_ptr<CMoveTokensMGToken>& token : GetTokens())
        token->SetMinigame(self);
    CBaseMinigame::OnLoaded();
    // Comes last, when both lists are filled and the base class has done its part. A win counts
    // only while IsActive holds, because Finish tests it.
    CheckSolution();
}

void CMoveTokensMinigame::BuildBoard() {
    CollectSlots();
    // Clears locks set by an earlier CheckSolution or Finish, without which no token could leave
    // its slot.
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : GetSlots())
        slot->SetLocked(false);
    SortTokensByDepth();
}

void CMoveTokensMinigame::LockSlots() {
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : GetSlots())
        slot->SetLocked(true);
}

void CMoveTokensMinigame::CheckSolution() {
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : GetSlots())
        if (!slot->IsSatisfied())
            return;
    LockSlots();
    Finish();
}

void CMoveTokensMinigame::Finish() {
    if (!IsActive())
        return;
    // The locks go on before the base class runs, so no token can set out during whatever
    // finishing sets off.
    LockSlots();
    CBaseMinigame::Finish();
}

void CMoveTokensMinigame::Solve() {
    if (!IsActive())
        return;
    const std::vector<std::shared_ptr<CMoveTokensMGSlot>> slots = GetSlots();
    // The slots that receive a token, and those whose token moves to another slot, are
    // emptied first, so no token ends up named by two slots; tokens that stay keep theirs.
    std::vector<CMoveTokensMGToken*> moving;
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : slots)
        if (const std::shared_ptr<CMoveTokensMGToken> token = slot->GetSkippedToken())
            moving.push_back(token.get());
    // The pointers gathered above are only compared, never followed. With T1 in the first slot, T2
    // in the second and T2 chosen for the first, both slots are emptied here; the first then
    // receives T2 and the second stays empty.
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : slots) {
        const std::shared_ptr<CMoveTokensMGToken> occupant = slot->GetToken();
        if (slot->GetSkippedToken() ||
            (occupant && std::find(moving.begin(), moving.end(), occupant.get()) != moving.end()))
            slot->SetToken(nullptr);
    }
    for (const std::shared_ptr<CMoveTokensMGSlot>& slot : slots) {
        slot->PlaceSkippedToken();
        if (const std::shared_ptr<CMoveTokensMGToken> token = slot->GetSkippedToken()) {
            // PlaceSkippedToken doesn't touch the token's own slot or its move, and a token caught
            // under way would go on toward its old target in Update. No placed events run for
            // these tokens.
            token->SetCurrentSlot(slot);
            token->Settle();
        }
    }
    Finish();
}

void CMoveTokensMinigame::Reset() {
    if (IsActive())
        CBaseMinigame::Reset();
}

void CMoveTokensMinigame::PlayTokenStartMoveSound() {
    if (!startMoveSound_.empty())
        PlaySound(startMoveSound_);
}

void CMoveTokensMinigame::PlayTokenEndMoveSound() {
    if (!endMoveSound_.empty())
        PlaySound(endMoveSound_);
}

// Brings the tokens to the front one after another, from the smallest y to the largest, so the one
// with the largest y ends up in front of the others. This needs depthKeys_ to be walked in
// ascending key order.
void CMoveTokensMinigame::SortTokensByDepth() {
    if (!dynamicDepth_)
        return;
    depthKeys_.clear();
    const auto tokens = GetTokens();
    // Room under the int maximum for one step per token, which the ties below may take.
    const std::int32_t highest =
        std::numeric_limits<std::int32_t>::max() -
        static_cast<std::int32_t>(std::min<std::size_t>(tokens.size(), std::numeric_limits<std::int32_t>::max()));
    for (const std::shared_ptr<CMoveTokensMGToken>& token : tokens) {
        // Heights of 40.7, 40.2 and 12 give the keys 40, 41 and 12: a key holds one token, so the
        // second 40 steps up to the next unused key. In such a tie the token listed first lies
        // deeper.
        auto key = std::min(SaturatingFloatToInt(std::floor(token->GetPositionAbsolute().y)), highest);
        while (depthKeys_.count(key) != 0)
            ++key;
        depthKeys_.emplace(key, token.get());
    }
    for (const auto& [key, token] : depthKeys_)
        while (token->MoveForward()) {
        }
    // The entries are plain pointers, good only while the local list of tokens keeps the objects
    // alive.
    depthKeys_.clear();
}

void CMoveTokensMinigame::UpdateTokenDepth(const std::shared_ptr<CMoveTokensMGToken>& token) {
    if (!dynamicDepth_ || !token)
        return;
    const std::shared_ptr<CHierarchyObject> parent = token->GetParent();
    if (!parent)
        return;
    const float y = token->GetPositionAbsolute().y;
    // Held by reference, so it shows the new order after each step and the next pass starts from
    // the token's new index.
    const std::vector<CHierarchyObject*>& siblings = parent->GetChildren();
    const auto tokenAt = [&](std::size_t index) -> CMoveTokensMGToken* {
        return index < siblings.size() ? dynamic_cast<CMoveTokensMGToken*>(siblings[index]) : nullptr;
    };
    // Each pass moves the token past one neighbouring token; the children shift in place.
    for (std::size_t guard = 0; guard <= siblings.size(); ++guard) {
        const std::size_t index = parent->GetChildIndex(token.get());
        if (index >= siblings.size())
            return;
        // Looks for the nearest token before this one, passing over siblings of other classes.
        // earlier - 1 is its index, and an earlier of 0 means there is none.
        std::size_t earlier = index;
        while (earlier > 0 && tokenAt(earlier - 1) == nullptr)
            --earlier;
        std::size_t later = index + 1;
        while (later < siblings.size() && tokenAt(later) == nullptr)
            ++later;
        // For children [T1, panel, T2] with T2 moving, earlier stops at 1 and two steps back give
        // [T2, T1, panel]. Equal heights move nothing, so two tokens level with each other don't
        // swap places every frame.
        if (earlier > 0 && tokenAt(earlier - 1)->GetPositionAbsolute().y > y) {
            for (std::size_t step = 0; step < index - (earlier - 1); ++step)
                token->MoveBackward();
        } else if (later < siblings.size() && tokenAt(later)->GetPositionAbsolute().y < y) {
            for (std::size_t step = 0; step < later - index; ++step)
                token->MoveForward();
        } else {
            return;
        }
    }
}

} // namespace Velto
