/*
 * Plays the stages in list order and finishes the container when none is left to start. BuildBoard
 * starts the first; each stage's end comes back through its trigger to MinigameHasFinished, which
 * runs the stage's event and then starts the next stage or finishes. The current stage is not
 * stored anywhere: it is worked out each time from the stages' own active and finished states. A
 * skip goes through Solve and the same handler, which acts differently while IsSkipping holds.
 */
#include "minigames/framework/stage_minigame.h"

#include "game/objects/game_services.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <string>
#include <string_view>

namespace Velto {

VELTO_RTTI_CLASS(CStageMinigame, CBaseMinigame, "CStageMinigame", 0);

namespace {

constexpr const char* kStageFinishedTrigger = "Minigame finished";
// The name under which RegisterMembers publishes the handler and InitMinigame connects to it; both
// must use the same one.
constexpr const char* kHasFinished = "MinigameHasFinished";

} // namespace

bool CStageMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStageMinigame;
    bool ok = true;
    // A failed add clears ok without stopping the rest, and the field is handed back so that a
    // description can be set on it.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceVectorField<CBaseMinigame>("", "Minigames", VELTO_FIELD_OFFSET(C, stages_)));
    add(CreateBoolField("", "Autostart next stage", VELTO_FIELD_OFFSET(C, autostartNextStage_)));
    add(CreateBoolField("", "Start and Finish all MG on Skip", VELTO_FIELD_OFFSET(C, startAndFinishAllOnSkip_)));
    SetFieldDescription(
        add(CreateBoolField("", "No Skip in Active Stage", VELTO_FIELD_OFFSET(C, noSkipInActiveStage_))),
        "If set to true SkipGame method will not be called for active stage when Stage Minigame is skipped.");
    SetFieldDescription(
        add(CreateBoolField("", "Use Stage Help texts", VELTO_FIELD_OFFSET(C, useStageHelpTexts_))),
        "If set to true Help text from currently active stage will be used as minigame help text.");
    // Five started events come first, then five finished ones, numbered from 1 as StartNextStage
    // and MinigameHasFinished build them.
    for (const char* prefix : {kStageStartedPrefix, kStageFinishedPrefix})
        for (std::size_t n = 1; n <= kEventStages; ++n)
            ok = AddActionGroupField(classInfo, "Events", prefix + std::to_string(n)) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnShowHintWhenMGIsntActive") != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef(kHasFinished, &C::MinigameHasFinished)) != nullptr && ok;
    return ok;
}

CStageMinigame::CStageMinigame() = default;
CStageMinigame::~CStageMinigame() = default;

std::shared_ptr<CBaseMinigame> CStageMinigame::GetActiveStage() const {
    for (const reference_ptr<CBaseMinigame>& entry : stages_)
        if (const std::shared_ptr<CBaseMinigame> stage = entry.Lock(); stage && stage->IsActive())
            return stage;
    return nullptr;
}

std::shared_ptr<CBaseMinigame> CStageMinigame::GetNextStage(std::size_t& outIndex) const {
    // Empty entries are passed over but keep their place: in a list of an empty entry and then A,
    // A has index 1 and its events end in 2. outIndex is left alone when nothing is found.
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        const std::shared_ptr<CBaseMinigame> stage = stages_[i].Lock();
        if (stage && !stage->IsActive() && !stage->IsFinished()) {
            outIndex = i;
            return stage;
        }
    }
    return nullptr;
}

std::shared_ptr<CClassField> CStageMinigame::FindLegacyField(const std::string& name, const std::string& group,
                                                             bool& outWhole) const {
    // The prefix has 9 characters and one digit must follow: "Minigame 3" is taken, while
    // "Minigame 9" and "Minigame 10" go on to the base class.
    static constexpr std::string_view kOldPrefix = "Minigame ";
    if (group.empty() && name.size() == kOldPrefix.size() + 1 && name.compare(0, kOldPrefix.size(), kOldPrefix) == 0 &&
        name.back() >= '1' && name.back() <= '8') {
        // The old field holds one stage and not the whole list.
        outWhole = false;
        if (const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo())
            return classInfo->FindField("Minigames");
    }
    return CBaseMinigame::FindLegacyField(name, group, outWhole);
}

void CStageMinigame::InitMinigame() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const reference_ptr<CBaseMinigame>& entry : stages_) {
        const std::shared_ptr<CBaseMinigame> stage = entry.Lock();
        if (!stage)
            continue;
        stage->SetDontTouchHud(true);
        // Once: a connection may already have come back with a saved game.
        stage->ConnectTriggerOnce(kStageFinishedTrigger, self, kHasFinished, false);
    }
}

// The result is not needed: with no stage to start, the call does nothing.
void CStageMinigame::BuildBoard() { StartNextStage(); }

bool CStageMinigame::StartNextStage() {
    std::size_t index = 0;
    const std::shared_ptr<CBaseMinigame> stage = GetNextStage(index);
    // Asking for an active stage keeps two from running together, and the test for skipping leaves
    // the starting of stages to Solve while a skip is under way.
    if (!IsActive() || IsFinished() || IsSkipping() || GetActiveStage() || !stage)
        return false;
    // Runs before the stage starts, so its actions come ahead of anything the stage does. Index 4
    // runs "OnStageStarted_5"; index 5 has no event but still starts.
    if (index < kEventStages)
        RunEventActions(kStageStartedPrefix + std::to_string(index + 1));
    // OnEnter does this for the stages it finds; doing it here covers one put in the list since
    // then.
    stage->DisableEventReports();
    if (useStageHelpTexts_) {
        if (IGameHud* hud = GetGameHud()) {
            // Copied into the container's own text, so that it and the HUD agree. Without a HUD
            // the container keeps the text it had.
            helpText_ = stage->GetHelpText();
            hud->SetHelpText(helpText_);
        }
    }
    stage->Start();
    return true;
}

void CStageMinigame::MinigameHasFinished(const SEventCallInfo& info) {
    const std::shared_ptr<CBaseMinigame> sender = DynamicCast<CBaseMinigame>(info.sender);
    if (!sender)
        return;
    // One past the last index stands for "not found"; a sender outside the list is then ignored
    // below.
    std::size_t index = stages_.size();
    for (std::size_t i = 0; i < stages_.size(); ++i)
        if (stages_[i].Lock() == sender) {
            index = i;
            break;
        }
    if (index == stages_.size())
        return;
    // The event's actions or Finish may let go of the container while this method is still using
    // its members.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Later stages have no event of their own but still lead on; stopping here would leave
    // the container unfinished for good.
    if (index < kEventStages)
        RunEventActions(kStageFinishedPrefix + std::to_string(index + 1));
    // In a plain skip the first stage to end finishes the whole container. With stage 2 of 3
    // active, skipping it ends the puzzle and stage 3 is never started.
    if (IsSkipping() && !startAndFinishAllOnSkip_) {
        Finish();
        return;
    }
    std::size_t next = 0;
    // While skipping with stages left, nothing happens here, since the loop in Solve goes on to
    // the next one. With autostart off, the container waits for a StartNextStage call.
    if (!GetNextStage(next))
        Finish();
    else if (!IsSkipping() && autostartNextStage_)
        StartNextStage();
}

// With "Start and Finish all MG on Skip" on, stage 2 active and stage 3 idle, stage 2 is skipped
// first, then stage 3 is started and skipped, and its end finishes the container.
void CStageMinigame::Solve() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    bool handled = false;
    // A copy: finishing a stage comes back here through MinigameHasFinished.
    const std::vector<reference_ptr<CBaseMinigame>> stages = stages_;
    for (const reference_ptr<CBaseMinigame>& entry : stages) {
        const std::shared_ptr<CBaseMinigame> stage = entry.Lock();
        if (!stage || stage->IsFinished())
            continue;
        if (!stage->IsActive() && startAndFinishAllOnSkip_)
            stage->Start();
        if (stage->IsActive()) {
            // Applies to stages started just above as well as to the one that was already running.
            if (noSkipInActiveStage_)
                stage->Finish();
            else
                stage->Skip();
        }
        handled = true;
        // The handler may have finished the container during the call above; later stages are then
        // left as they are.
        if (IsFinished())
            break;
    }
    // The list is empty or every stage has already ended, so no trigger will come to finish the
    // container.
    if (!handled)
        Finish();
}

void CStageMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    for (const reference_ptr<CBaseMinigame>& entry : stages_)
        if (const std::shared_ptr<CBaseMinigame> stage = entry.Lock())
            stage->DisableEventReports();
}

void CStageMinigame::ShowOwnHint() {
    // No stage is active between two stages when autostart is off, for example; the second event
    // lets the scene answer a hint then.
    RunEventActions(GetActiveStage() ? "OnShowHint" : "OnShowHintWhenMGIsntActive");
}

} // namespace Velto
