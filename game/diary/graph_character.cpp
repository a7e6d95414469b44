/*
 * Walks a panel along graph nodes, one connection at a time. GoTo places the character or hands
 * over to MoveTo, which plans a path and starts, keeps or reverses a segment; Update advances that
 * segment, and ArriveAtNode either ends the order or calls MoveTo again for the next leg. Three
 * fields carry the state: current_ is the node the leg starts from, segment_.next the node it
 * leads to, and destination_ the node of the whole order. A transition animation holds all
 * movement until OnAnimationEnd clears it. Nodes and listeners are called in mid-step and may send
 * new orders, so the order of assignments around those calls matters.
 */
#include "game/diary/graph_character.h"

#include "core/kyve_interface.h"
#include "core/resource_names.h"
#include "game/diary/graph.h"
#include "hierarchy/gfx_interfaces.h"
#include "io/file_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

#include <cmath>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CGraphCharacter, CPanel, "CGraphCharacter", 0);

namespace {

// Held weakly, so being the active character does not keep it alive.
std::weak_ptr<CGraphCharacter> activeCharacter;

constexpr const char* kImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds *.jpg *.jpeg "
    "*.png)";

std::shared_ptr<CClassField> AnimationField(std::shared_ptr<CClassField> field) {
    return SetFieldSecondText(ApplyFieldFlags(std::move(field), kFieldFlagFileName), kImageFilter);
}

// The name up to its last ".", and from it to the end.
std::pair<std::string, std::string> SplitExtension(const std::string& name) {
    // "walk.left.png" gives "walk.left" and ".png", while a name without a dot gives the whole
    // name and an empty extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {name, ""};
    return {name.substr(0, dot), name.substr(dot)};
}

} // namespace

std::shared_ptr<CGraphCharacter> GetActiveGraphCharacter() { return activeCharacter.lock(); }

bool CGraphCharacter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CGraphCharacter;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CGraph>("", "Graph", VELTO_FIELD_OFFSET(C, graph))) != nullptr;
    ok = classInfo->AddField(CreateFloatField("", "Movement Speed", VELTO_FIELD_OFFSET(C, movementSpeed))) != nullptr &&
         ok;
    for (int code = 0; code < 8; ++code) {
        const std::string name = std::string(GetDirectionName(code)) + " Animation";
        // The array index is the walk code, so code 3 lies three std::string sizes behind the
        // start of directionAnimations.
        const std::size_t offset = VELTO_FIELD_OFFSET(C, directionAnimations) + sizeof(std::string) * code;
        ok = AnimationField(classInfo->AddField(CreateStringField("", name, offset))) != nullptr && ok;
    }
    ok = AnimationField(classInfo->AddField(CreateStringField("", "Idle Animation", VELTO_FIELD_OFFSET(C, idleAnimation)))) !=
             nullptr &&
         ok;
    return classInfo->AddTrigger(CreateBoolTriggerDef(kOnMoveEnded)) != nullptr && ok;
}

CGraphCharacter::CGraphCharacter() = default;

CGraphCharacter::~CGraphCharacter() = default;

void CGraphCharacter::OnLoaded() {
    CPanel::OnLoaded();
    // A character loaded while the active one still lives does not replace it.
    if (activeCharacter.expired())
        activeCharacter = std::static_pointer_cast<CGraphCharacter>(GetSelf());
}

void CGraphCharacter::UpdateGfxLayer(bool changed) {
    CPanel::UpdateGfxLayer(changed);
    // Drawn in the layer of the node it stands on or last left.
    const std::shared_ptr<CGraphNode> node = current_.lock();
    if (!node)
        return;
    for (const std::shared_ptr<IGfxObject2D>& object : GetGfxObjects())
        if (object)
            object->SetOrder(static_cast<std::uint32_t>(node->GetLayer()));
}

// Only the difference to the present place is converted, then added to the local position. With
// the character at world (100, 50) and local (10, 5), a target at (140, 50) is a world step of
// (40, 0); if the parent turns that into (20, 0), the result is (30, 5).
vec2 CGraphCharacter::ToParentSpace(const vec2& world) const {
    const vec2 now = GetPositionAbsolute();
    const vec2 step = WorldVectorToParent({world.x - now.x, world.y - now.y});
    return {GetPosition().x + step.x, GetPosition().y + step.y};
}

void CGraphCharacter::PlayAnimation(const std::string& name, bool looped) {
    SetTexture(name);
    SetLooped(looped);
    Play();
}

// An unknown code returns false and leaves outName untouched. MoveTo ignores the result, so its
// freshly made segment then keeps an empty name.
bool CGraphCharacter::ResolveAnimation(std::uint32_t walkCode, const std::string& customText,
                                       std::string& outName) const {
    if (walkCode < 8) {
        outName = directionAnimations[walkCode];
        return true;
    }
    switch (walkCode) {
    case kWalkNone: outName.clear(); return true;
    case kWalkIdle: outName = idleAnimation; return true;
    case kWalkCustom: outName = customText; return true;
    default: return false;
    }
}

bool CGraphCharacter::IsAt(const std::shared_ptr<CGraphNode>& node) const {
    if (!node || moving_ || transitionPlaying_)
        return false;
    return current_.lock() == node;
}

void CGraphCharacter::FireMoveEnded(bool interrupted) { FireTriggerWithArg(kOnMoveEnded, interrupted); }

void CGraphCharacter::LeaveCurrentNode() {
    if (const std::shared_ptr<CGraphNode> node = current_.lock())
        node->FireLeave();
}

bool CGraphCharacter::GoTo(const std::shared_ptr<CGraphNode>& node, bool& wait) {
    wait = true;
    if (!node)
        return false;
    // Without a current node there is nowhere to walk from, so the character is put straight onto
    // the node, in its scale and with the idle animation. Neither the node's enter event nor the
    // move-ended trigger fires, which is why wait becomes false.
    if (!current_.lock()) {
        current_ = node;
        SetPosition(ToParentSpace(node->GetPositionAbsolute()));
        const float scale = node->GetCharacterScale();
        SetScale({scale, scale});
        PlayAnimation(idleAnimation, true);
        wait = false;
        return true;
    }
    if (IsAt(node)) {
        wait = false;
        return true;
    }
    return MoveTo(node);
}

bool CGraphCharacter::MoveTo(const std::shared_ptr<CGraphNode>& requested) {
    const bool continuing = !requested;
    const std::shared_ptr<CGraphNode> target = continuing ? destination_.lock() : requested;
    if (!target)
        return false;
    const std::shared_ptr<CGraph> walked = GetGraph();
    if (!walked)
        return false;
    // The listeners called below may drop the last outside reference to this character.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!continuing) {
        // Listeners of the previous order are told before destination_ changes, and this happens
        // for each new order that gets here, even if no walk was running. next and current are
        // read afterwards, so they include whatever the listeners changed.
        FireMoveEnded(true);
        destination_ = target;
    }
    const std::shared_ptr<CGraphNode> next = segment_.next.lock();
    const std::shared_ptr<CGraphNode> current = current_.lock();
    // After an arrival segment_.next still names the current node, so equality means standing
    // there already. Otherwise the character is on its way from this node and has to turn round.
    if (target == current)
        return next != target ? TurnBack() : true;
    if (target == next)
        return true;
    std::vector<SGraphPathStep> path;
    if (!walked->FindPath(current, target, path) || path.empty())
        return false;
    // The path starts at current_, so when its first step leads to the node being walked to, the
    // running segment is already the right leg.
    const SGraphPathStep& first = path.front();
    if (first.to == next)
        return true;
    // A segment can't be left midway. Walking from A to B with a new target reached through C, the
    // character first returns to A, and ArriveAtNode then plans on from there to destination_.
    if (moving_)
        return TurnBack();
    SSegment segment;
    segment.next = first.to;
    // Cost is the length to walk: 240 at speed 120 takes 2 seconds. A speed of zero or less would
    // give no usable quotient, so the same cost then takes 0.24 seconds.
    segment.duration = movementSpeed > 0.0f ? static_cast<float>(first.cost) * (1.0f / movementSpeed)
                                            : static_cast<float>(first.cost) * 0.001f;
    segment.startScale = first.from->GetCharacterScale();
    segment.endScale = first.to->GetCharacterScale();
    segment.startPosition = ToParentSpace(first.from->GetPositionAbsolute());
    segment.endPosition = ToParentSpace(first.to->GetPositionAbsolute());
    ResolveAnimation(first.walkCode, first.customText, segment.walkAnimation);
    ResolveAnimation(first.reverseWalkCode, first.reverseCustomText, segment.reverseWalkAnimation);
    return StartSegment(segment);
}

bool CGraphCharacter::StartSegment(const SSegment& segment) {
    // The name on show has to be read now, before the walk animation replaces it. That animation
    // and the leave event wait for the first Update that is not held by a transition.
    PlayTransition(GetTextureName(), segment.walkAnimation);
    segment_ = segment;
    progress_ = 0.0f;
    moving_ = true;
    walkStartPending_ = true;
    return true;
}

bool CGraphCharacter::TurnBack() {
    if (!moving_)
        return false;
    // This needs the names in their old order, so it comes before the swap.
    PlayTransition(segment_.walkAnimation, segment_.reverseWalkAnimation);
    const std::weak_ptr<CGraphNode> next = segment_.next;
    segment_.next = current_;
    current_ = next;
    walkStartPending_ = true;
    // A walk 0.3 done has 0.7 behind it when seen from the other end. With start and end swapped
    // too, the easing in Update gives the same place and scale, so the character does not jump.
    progress_ = 1.0f - progress_;
    std::swap(segment_.walkAnimation, segment_.reverseWalkAnimation);
    std::swap(segment_.startPosition, segment_.endPosition);
    std::swap(segment_.startScale, segment_.endScale);
    return true;
}

bool CGraphCharacter::PlayTransition(const std::string& from, const std::string& to) {
    const auto [fromStem, extension] = SplitExtension(from);
    // "idle.png" and "left.png" give "idle_to_left.png", with the extension of the first name. The
    // file is only looked up here; Update starts it, and without it any earlier transition is
    // cancelled so that movement goes on at once.
    const std::string name = fromStem + "_to_" + SplitExtension(to).first + extension;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core != nullptr ? core->GetFileSystem() : nullptr;
    if (files && files->Exists(name)) {
        transitionAnimation_ = name;
        transitionPlaying_ = true;
        transitionStartPending_ = true;
        return true;
    }
    transitionPlaying_ = false;
    transitionStartPending_ = false;
    return false;
}

void CGraphCharacter::Update(float seconds) {
    CPanel::Update(seconds);
    if (!(seconds > 0.0f))
        return;
    if (transitionPlaying_) {
        if (transitionStartPending_) {
            transitionStartPending_ = false;
            PlayAnimation(transitionAnimation_, false);
        }
        return;
    }
    if (!moving_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (walkStartPending_) {
        walkStartPending_ = false;
        PlayAnimation(segment_.walkAnimation, true);
        LeaveCurrentNode();
    }
    // A segment without duration is completed in a single step.
    progress_ += segment_.duration > 0.0f ? seconds / segment_.duration : 1.0f;
    if (progress_ >= 1.0f) {
        SetPosition(segment_.endPosition);
        SetScale({segment_.endScale, segment_.endScale});
        ArriveAtNode();
        return;
    }
    // g is the share of the way covered when speed follows the scale, so a smaller, more distant
    // figure moves more slowly. From scale 1 to 0.5 at half the time, g is 0.4375 / 0.75, about
    // 0.58, and the scale is then about 0.71.
    const float e = progress_;
    const float s0 = segment_.startScale;
    const float s1 = segment_.endScale;
    const float denominator = s0 + 0.5f * (s1 - s0);
    // Scales are at least 0.01, but a walk between two nearly vanishing ones stays linear.
    const float g = denominator > 1e-6f ? (e * s0 + 0.5f * e * e * (s1 - s0)) / denominator : e;
    const vec2& a = segment_.startPosition;
    const vec2& b = segment_.endPosition;
    SetPosition({a.x + (b.x - a.x) * g, a.y + (b.y - a.y) * g});
    const float scale = s0 + (s1 - s0) * g;
    SetScale({scale, scale});
}

void CGraphCharacter::ArriveAtNode() {
    // Cleared before anything else, because MoveTo would otherwise turn back instead of starting
    // the next leg.
    moving_ = false;
    current_ = segment_.next;
    const std::shared_ptr<CGraphNode> node = current_.lock();
    if (node)
        node->FireEnter();
    // destination_ is read after the enter event, so an order sent from a handler is respected. If
    // that order has already started a segment, MoveTo finds it leading the right way and keeps
    // it.
    if (node && node == destination_.lock())
        EndMove();
    else
        MoveTo(nullptr);
}

void CGraphCharacter::EndMove() {
    // The idle look is set before the trigger fires, so that a listener sending the character off
    // again does not have its new transition overwritten.
    if (!PlayTransition(GetTextureName(), idleAnimation))
        PlayAnimation(idleAnimation, true);
    FireMoveEnded(false);
}

void CGraphCharacter::OnAnimationEnd() {
    CPanel::OnAnimationEnd();
    if (!transitionPlaying_)
        return;
    transitionPlaying_ = false;
    // While a walk is pending nothing is played here, since the next Update starts the walk
    // animation itself.
    if (!moving_)
        PlayAnimation(idleAnimation, true);
}

} // namespace Velto
