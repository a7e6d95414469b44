/*
 * Runs a single card: it swaps the lying panel for a pooled clone when the card turns, keeps the
 * sets of cards above and below it, and moves it to its dealt place. The minigame makes the two
 * sets consistent by adding a blocker to the lower card and a covered card to the upper one. When
 * the last blocker goes, the card reports itself to the minigame as free. Turning goes through the
 * clone's child scenarios, which the minigame starts here and whose ends it listens to. The link
 * to the minigame must be set before a clone can be taken.
 */
#include "minigames/pairmatching/pair_matching_mg_element.h"

#include "game/profiles/profile_manager.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/matrix4.h"
#include "minigames/pairmatching/pair_matching_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CPairMatchingMGElement, CPanel, "CPairMatchingMGElement", 0);

namespace {

constexpr float kSettled = 0.001f;
// Floor for the reshuffle time, which divides the distance in MoveTo.
constexpr float kShortestMove = 0.01f;

// Looks at direct children only and takes the first scenario of that name; a child of another
// class with the same name is passed over.
std::shared_ptr<CScenario> FindChildScenario(const std::shared_ptr<CWidget>& clone, const std::string& name) {
    for (std::size_t index = 0; index < clone->GetChildCount(); ++index)
        if (auto scenario = DynamicCast<CScenario>(clone->GetChild(index)); scenario && scenario->GetName() == name)
            return scenario;
    return nullptr;
}

std::string PanelTexture(const std::shared_ptr<CWidget>& clone, const char* child) {
    const auto panel = DynamicCast<CPanel>(clone->FindChild(child));
    return panel ? panel->GetTextureName() : std::string();
}

} // namespace

bool CPairMatchingMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPairMatchingMGElement;
    bool ok = true;
    const auto state = [&](const std::shared_ptr<CClassField>& field) {
        ok = ApplyFieldFlags(classInfo->AddField(field), kFieldFlagReported) != nullptr && ok;
    };
    CClassTypeInfo::BeginGroup("");
    state(CreateBoolField("", "Is HO", VELTO_FIELD_OFFSET(C, isHO_)));
    state(CreateIntField("", "Symbol ID", VELTO_FIELD_OFFSET(C, symbol_)));
    state(CreateIntField("", "Template ID", VELTO_FIELD_OFFSET(C, templateId_)));
    ok = classInfo->AddFunction(MakeFunctionDef("ShowAgain", &C::ShowAgain)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ReleaseTemplate", &C::ReleaseTemplate)) != nullptr && ok;
    return ok;
}

CPairMatchingMGElement::CPairMatchingMGElement() = default;
CPairMatchingMGElement::~CPairMatchingMGElement() = default;

// Not a plain getter: it takes a pool slot if the card has none, dresses the clone again and hides
// the card. Repeated calls keep the same clone until ReleaseTemplate.
std::shared_ptr<CWidget> CPairMatchingMGElement::GetTemplateInstance() {
    const std::shared_ptr<CPairMatchingMinigame> minigame = minigame_.lock();
    if (!clone_ && minigame)
        clone_ = minigame->AcquireTemplateClone(templateId_);
    if (!clone_)
        return nullptr;
    const std::shared_ptr<CWidget> clone = clone_;
    // The names are kept on the card because the clone goes back to the pool, while AddBlocker and
    // RemoveBlocker need them later.
    if (activeBackground_.empty()) {
        inactiveBackground_ = PanelTexture(clone, "IBG");
        activeBackground_ = PanelTexture(clone, "ABG");
    }
    if (minigame) {
        clone->ConnectTriggerOnce("OnClick", minigame, CPairMatchingMinigame::kObjectSelectedFunction, false);
        if (const auto symbol = DynamicCast<CPanel>(clone->FindChild("GFX")))
            symbol->SetTexture(minigame->GetPieceTextureName(static_cast<std::uint32_t>(symbol_)));
    }
    // The clone passes between marked and unmarked cards, so each "HO" panel is set both ways, at
    // whatever depth it lies.
    if (const std::shared_ptr<CHierarchyObjectCollection> panels =
            clone->CollectDescendantsOfClass(CPanel::StaticClassInfo()))
        for (const std::shared_ptr<CHierarchyObject>& object : panels->GetObjects())
            if (object->GetName() == "HO")
                if (const auto mark = DynamicCast<CPanel>(object))
                    mark->SetVisible(isHO_);
    clone->SetVisible(true);
    SetVisible(false);
    return clone;
}

void CPairMatchingMGElement::ReleaseTemplate() {
    // Emptying clone_ first means the card no longer refers to a clone that another card may take
    // next.
    if (const std::shared_ptr<CWidget> clone = std::move(clone_)) {
        if (const std::shared_ptr<CPairMatchingMinigame> minigame = minigame_.lock())
            minigame->ReturnTemplateClone(clone);
        clone->SetVisible(false);
    }
    // Done even without a clone, so this call also shows a card that was merely hidden.
    SetVisible(true);
}

void CPairMatchingMGElement::AddBlocker(const Card& blocker) {
    // Only the first blocker changes the look; later ones just join the set.
    if (coveredBy_.empty()) {
        SetEnabled(false);
        SetTexture(inactiveBackground_);
    }
    coveredBy_.insert(blocker);
}

void CPairMatchingMGElement::RemoveBlocker(const Card& blocker) {
    // With two blockers, removing one leaves the set at size 1 and returns here; removing the
    // second frees the card. An unknown blocker also ends here, so a card is not reported free
    // twice.
    if (coveredBy_.erase(blocker) == 0 || !coveredBy_.empty())
        return;
    SetEnabled(true);
    SetTexture(activeBackground_);
    if (const std::shared_ptr<CPairMatchingMinigame> minigame = minigame_.lock())
        minigame->AddFreeCard(std::static_pointer_cast<CPairMatchingMGElement>(GetSelf()));
}

void CPairMatchingMGElement::ReleaseBlocked() {
    const Card self = std::static_pointer_cast<CPairMatchingMGElement>(GetSelf());
    // A copy: a card freed here may run code that touches this card's sets.
    const std::set<Card> covers = covers_;
    for (const Card& card : covers)
        card->RemoveBlocker(self);
    // Applied even if coveredBy_ still has entries; a deal empties the sets right after this call.
    SetEnabled(true);
    SetTexture(activeBackground_);
}

// The sets hold strong pointers both ways, the upper card to the lower and back. Without this
// clearing the two would keep each other alive.
void CPairMatchingMGElement::ClearBlockSets() {
    coveredBy_.clear();
    covers_.clear();
}

void CPairMatchingMGElement::MoveTo(float x, float y, float rotation, bool immediate) {
    DropDebugLabel();
    // Set for a jump too, so the blocking pass waits until the card's next Update has seen it
    // arrive.
    moving_ = true;
    targetX_ = x;
    targetY_ = y;
    targetRotation_ = rotation;
    WakeUpdate();
    if (immediate) {
        SetPosition(vec2{x, y});
        SetRotation(rotation);
        return;
    }
    const vec2& position = GetPosition();
    const float distance = std::hypot(x - position.x, y - position.y);
    float time = 1.0f;
    if (const std::shared_ptr<CPairMatchingMinigame> minigame = minigame_.lock()) {
        if (minigame->GetReshuffleTime() < kShortestMove)
            minigame->SetReshuffleTime(kShortestMove);
        time = minigame->GetReshuffleTime();
    }
    // Both speeds come from one time, so glide and turn end together: 300 units in 1.5 seconds
    // give 200 per second.
    linearSpeed_ = distance / time;
    angularSpeed_ = (rotation - GetRotation()) / time;
}

void CPairMatchingMGElement::Update(float seconds) {
    CPanel::Update(seconds);
    if (!moving_)
        return;
    float turn = std::fabs(targetRotation_ - GetRotation());
    const float step = std::fabs(seconds * angularSpeed_);
    if (turn < step) {
        SetRotation(targetRotation_);
        turn = 0.0f;
    } else if (turn > kSettled) {
        SetRotation(GetRotation() + seconds * angularSpeed_);
    }
    const vec2 position = GetPosition();
    const float dx = targetX_ - position.x;
    const float dy = targetY_ - position.y;
    float distance = std::hypot(dx, dy);
    const float advance = std::fabs(seconds * linearSpeed_);
    // Snapping when the step reaches the target prevents overshoot. At 200 units per second and
    // 0.1 seconds the step is 20, so a card 15 away lands exactly.
    if (distance <= advance) {
        SetPosition(vec2{targetX_, targetY_});
        distance = 0.0f;
    } else if (distance > kSettled) {
        // The share of the remaining way covered now: a step of 20 with 100 left gives 0.2 of dx
        // and of dy.
        const float along = seconds * linearSpeed_ / distance;
        SetPosition(vec2{position.x + dx * along, position.y + dy * along});
    }
    // Unless snapped to 0, both values were measured before this step, so the move may end one
    // update later.
    if (distance < kSettled && turn < kSettled)
        moving_ = false;
}

void CPairMatchingMGElement::PoseForSave(bool atMoveEnd) {
    CPanel::PoseForSave(atMoveEnd);
    if (!atMoveEnd) {
        if (posed_) {
            SetPosition(posedPosition_);
            SetRotation(posedRotation_);
            posed_ = false;
        }
        return;
    }
    // A second call with true must not store the target as the pose to return to.
    if (!moving_ || posed_)
        return;
    posed_ = true;
    posedPosition_ = GetPosition();
    posedRotation_ = GetRotation();
    SetPosition(vec2{targetX_, targetY_});
    SetRotation(targetRotation_);
}

std::string CPairMatchingMGElement::DebugLabelText(std::int32_t symbol) {
    // Symbol 7 gives "3a" and symbol 6 gives "3b", matching the division by 2 in the minigame's
    // pair test.
    return std::to_string(symbol / 2) + (symbol % 2 != 0 ? "a" : "b");
}

void CPairMatchingMGElement::DropDebugLabel() {
    if (!debugLabel_)
        return;
    RemoveGfxObject(debugLabel_);
    debugLabel_.reset();
}

void CPairMatchingMGElement::Render() {
    CPanel::Render();
    const std::shared_ptr<CPairMatchingMinigame> minigame = minigame_.lock();
    if (!minigame || !IsCheatFlagSet() || !coveredBy_.empty() || moving_)
        return;
    if (!minigame->AreDebugLabelsOn()) {
        DropDebugLabel();
        return;
    }
    if (debugLabel_)
        return;
    const std::shared_ptr<IGfxObject2D> object = CreateText2D();
    const auto text = std::dynamic_pointer_cast<IGfxText2D>(object);
    if (!text) {
        if (object)
            RemoveGfxObject(object);
        return;
    }
    text->SetFont(minigame->GetDebugFontName());
    text->SetText(DebugLabelText(symbol_));
    text->SetVisible(IsVisible());
    // At the card's centre and turned back, so that it reads upright.
    text->SetMatrix(Matrix4::Multiply(Matrix4::MakeRotationZ(-GetRotation()),
                                      Matrix4::MakeTranslation({GetWidth() / 2.0f, GetHeight() / 2.0f, 0.0f})));
    debugLabel_ = object;
}

void CPairMatchingMGElement::Destroy() {
    CPanel::Destroy();
    DropDebugLabel();
    // Must come before the minigame link is dropped, since the clone goes back to the pool through
    // it.
    ReleaseTemplate();
    minigame_.reset();
    ClearBlockSets();
}

std::shared_ptr<CScenario> CPairMatchingMGElement::PlayTileScenario(const Card& card, const std::string& name,
                                                                   bool backward) {
    const std::shared_ptr<CWidget> clone = card ? card->GetTemplateInstance() : nullptr;
    if (!clone)
        return nullptr;
    // The clone is parented to the minigame, not to the card, so it has to be put where the card
    // lies.
    clone->SetPosition(card->GetPosition());
    clone->SetRotation(card->GetRotation());
    const std::shared_ptr<CScenario> scenario = FindChildScenario(clone, name);
    if (!scenario)
        return nullptr;
    scenario->Stop();
    if (backward)
        scenario->PlayBackward();
    else
        scenario->PlayForward();
    return scenario;
}

bool CPairMatchingMGElement::IsTileScenarioPlaying(const Card& card, const std::string& name) {
    // Asking has the full effect of GetTemplateInstance: a lying card takes a clone and hides.
    const std::shared_ptr<CWidget> clone = card ? card->GetTemplateInstance() : nullptr;
    if (!clone)
        return false;
    const std::shared_ptr<CScenario> scenario = FindChildScenario(clone, name);
    return scenario && scenario->IsPlaying();
}

} // namespace Velto
