/*
 * Turns an accepted click into a board reshuffle and then blocks the button until its scenarios
 * have ended. MouseClick starts the scenarios and sets the no-input flag; Update polls them and
 * lifts the flag once neither plays. With no scenario set, a click reshuffles and the button stays
 * usable.
 */
#include "minigames/mahjong/mahjong_shuffle_button.h"

#include "hierarchy/hierarchy.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/mahjong/mahjong_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CMahjongShuffleButton, CButton, "CMahjongShuffleButton", 0);

bool CMahjongShuffleButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMahjongShuffleButton;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) { ok = classInfo->AddField(field) != nullptr && ok; };
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Recharge time", VELTO_FIELD_OFFSET(C, rechargeTime_)));
    add(CreateReferenceField<CScenario>("", "Recharge scenario", VELTO_FIELD_OFFSET(C, rechargeScenario_)));
    add(CreateReferenceField<CScenario>("", "Use scenario", VELTO_FIELD_OFFSET(C, useScenario_)));
    return ok;
}

CMahjongShuffleButton::CMahjongShuffleButton() = default;
CMahjongShuffleButton::~CMahjongShuffleButton() = default;

std::shared_ptr<CMahjongMinigame> CMahjongShuffleButton::FindMinigame() const {
    CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> root = hierarchy != nullptr ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    // Searched afresh at each click from the hierarchy's root, so a board added or removed in
    // between is taken into account.
    std::vector<std::shared_ptr<CMahjongMinigame>> found;
    CollectSubtreeObjects<CMahjongMinigame>(*root, found);
    return found.size() == 1 ? found.front() : nullptr;
}

void CMahjongShuffleButton::MouseClick(std::int32_t button, const vec2& position) {
    CButton::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    // The scenarios below do not depend on this: without a single board to reshuffle they still
    // play and block the button.
    if (const std::shared_ptr<CMahjongMinigame> minigame = FindMinigame())
        minigame->Reshuffle(false);
    const std::shared_ptr<CScenario> use = useScenario_.Lock();
    const std::shared_ptr<CScenario> recharge = rechargeScenario_.Lock();
    if (use) {
        use->Play();
        SetNoInput(true);
        if (recharge) {
            // Scaled now but started by the end of the use scenario, so the two play in sequence,
            // the recharge lasting rechargeTime_.
            recharge->ScaleToDuration(rechargeTime_);
            use->ConnectTriggerOnce("OnEnd", recharge, "Play", false);
        }
    } else if (recharge) {
        recharge->ScaleToDuration(rechargeTime_);
        recharge->Play();
        SetNoInput(true);
    }
}

void CMahjongShuffleButton::Update(float seconds) {
    CButton::Update(seconds);
    if (!IsNoInput())
        return;
    const auto playing = [](const reference_ptr<CScenario>& scenario) {
        const std::shared_ptr<CScenario> locked = scenario.Lock();
        return locked && locked->IsPlaying();
    };
    // An unset or expired scenario counts as not playing. The recharge must already be playing
    // when the use scenario stops, since a gap seen here would unblock the button early.
    if (playing(useScenario_) || playing(rechargeScenario_))
        return;
    SetNoInput(false);
}

} // namespace Velto
