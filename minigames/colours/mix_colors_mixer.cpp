/*
 * Combines colours by looking up pairs in a list of compound entries placed under the mixer.
 * IsStateCompatible decides whether a pour has a listed result, and Receive then stores that
 * result, or the poured colour itself when the mixer was empty. For display, ShowStateChange moves
 * the old colour to the lower panel and prepares the upper one, StartStateAnimation fades the
 * upper panel, and the end of that fade closes the busy period.
 */
#include "minigames/colours/mix_colors_mixer.h"

#include "hierarchy/hierarchy_object_collection.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/panel.h"

namespace Velto {

VELTO_RTTI_CLASS(CMixColorsMGCompoundColor, CHierarchyObject, "CMixColorsMGCompoundColor", 0);
VELTO_RTTI_CLASS(CMixColorsMGColorMixer, CMixColorsMGObject, "CMixColorsMGColorMixer", 0);

namespace {

// Passed by name to the upper panel's triggers, so it has to match the method that closes the
// state change.
constexpr const char* kMixerAnimEnd = "OnStateChangeAnimEnd";

std::shared_ptr<CDropDownList> CompoundColorClassList() {
    std::shared_ptr<CDropDownList> list = CreateDropDownList(kDropDownTextKind);
    if (list)
        FillClassDropDown(*list, "CMixColorsMGCompoundColor");
    return list;
}

} // namespace

bool CMixColorsMGCompoundColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGCompoundColor;
    CClassTypeInfo::BeginGroup("");
    // The three names are plain text rather than links to colour-list entries. An output name
    // missing from the minigame's list is still stored, but GetColorByName then gives transparent
    // black for it.
    bool ok = true;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Color 1", VELTO_FIELD_OFFSET(C, first_))),
                         kFieldFlag40) != nullptr;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Color 2", VELTO_FIELD_OFFSET(C, second_))),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Output", VELTO_FIELD_OFFSET(C, output_))),
                         kFieldFlag40) != nullptr &&
         ok;
    return ok;
}

CMixColorsMGCompoundColor::CMixColorsMGCompoundColor() = default;
CMixColorsMGCompoundColor::~CMixColorsMGCompoundColor() = default;

bool CMixColorsMGColorMixer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMixColorsMGColorMixer;
    CClassTypeInfo::BeginGroup("");
    // The field carries no value; it names the group under which the compound entries are
    // gathered. FindCombination looks it up with the same constant, so the two have to stay in
    // step.
    bool ok = SetFieldDescription(SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField("", kMixableGroup)),
                                                                kFieldFlagEditorKind1),
                                                &CompoundColorClassList),
                                  "List of all color combinations that can be created in this mixer") != nullptr;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CPanel>("", "Contents Panel 1",
                                                                              VELTO_FIELD_OFFSET(C, panel1_))),
                             "Panel used for animating state change") != nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CPanel>("", "Contents Panel 2",
                                                                              VELTO_FIELD_OFFSET(C, panel2_))),
                             "Panel used for displaying previous state in state change animation. <br />Must be "
                             "placed below Panel 1") != nullptr &&
         ok;
    return ok;
}

CMixColorsMGColorMixer::CMixColorsMGColorMixer() { compareSkip_ = 0; }
CMixColorsMGColorMixer::~CMixColorsMGColorMixer() = default;

std::shared_ptr<CPanel> CMixColorsMGColorMixer::GetUpperPanel() const { return panel1_.Lock(); }
std::shared_ptr<CPanel> CMixColorsMGColorMixer::GetLowerPanel() const { return panel2_.Lock(); }

// Goes through the entries in list order and returns the first one that accepts the pair, so a
// later entry for the same pair has no effect. Members of another class are ignored, and the
// result is null when the group or a match is absent.
std::shared_ptr<CMixColorsMGCompoundColor> CMixColorsMGColorMixer::FindCombination(const std::string& mine,
                                                                                   const std::string& theirs) const {
    const std::shared_ptr<CHierarchyObjectCollection> group =
        CollectNamedGroup(GetSelf(), GetClassTypeInfo()->FindField(kMixableGroup));
    if (!group)
        return nullptr;
    for (const std::shared_ptr<CHierarchyObject>& member : group->GetObjects())
        if (std::shared_ptr<CMixColorsMGCompoundColor> compound = DynamicCast<CMixColorsMGCompoundColor>(member))
            if (compound->Matches(mine, theirs))
                return compound;
    return nullptr;
}

bool CMixColorsMGColorMixer::IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) {
    if (!CMixColorsMGObject::IsStateCompatible(piece))
        return false;
    // An empty mixer takes any colour that passed the base test, without needing a listed
    // combination.
    if (color_.empty())
        return true;
    if (!GetMinigame() || !piece || !FindCombination(color_, piece->GetColorName())) {
        // A refusal at this point also runs the event's actions, so calling this method is more
        // than a query: asking twice about an unlisted pair runs them twice. A refusal by the base
        // test above returns without running them here.
        RunEventActions("OnIncorrectInteraction");
        return false;
    }
    return true;
}

void CMixColorsMGColorMixer::Receive(const std::shared_ptr<CMixColorsMGObject>& piece) {
    if (piece) {
        // An empty mixer that receives "Red" becomes "Red". If "Blue" follows and an entry for
        // that pair outputs "Violet", the mixer becomes "Violet". Without a matching entry the
        // colour stays as it was.
        if (color_.empty()) {
            AssignColor(piece->GetColorName());
        } else if (GetMinigame()) {
            if (const auto compound = FindCombination(color_, piece->GetColorName()))
                AssignColor(compound->GetOutput());
        }
    }
    // Called after the new colour is stored, so the base class works with the mixed result; it
    // also runs for a null piece.
    CMixColorsMGObject::Receive(piece);
}

void CMixColorsMGColorMixer::ShowStateChange(bool instant) {
    const std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    // Looked up from the colour after the change, while the upper panel still shows the one before
    // it.
    const color shown = minigame->GetColorByName(color_);
    const std::shared_ptr<CPanel> upper = panel1_.Lock();
    const std::shared_ptr<CPanel> lower = panel2_.Lock();
    // Without both panels no fade would end a busy period: the change shows nothing.
    if (!upper || !lower)
        return;
    {
        // The old colour has to be copied down before the upper panel is tinted below, or it would
        // be lost and the new colour would fade in over the wrong background. An invisible upper
        // panel has nothing to hand down, so the lower one is left alone.
        if (upper->IsVisible()) {
            lower->SetVisible(true);
            lower->SetColor(upper->GetColor());
        }
        // Zero alpha lets the new colour fade in from nothing. When the mixer was emptied the
        // upper panel keeps its old colour, since that is what has to fade out.
        if (!color_.empty())
            upper->SetColor({shown.r, shown.g, shown.b, 0.0f});
    }
    BeginStateChange(instant);
    // Finishing the animations comes after BeginStateChange, so fades begun by that call are
    // completed too.
    if (instant) {
        upper->FinishAnimations();
        lower->FinishAnimations();
    }
}

void CMixColorsMGColorMixer::StartStateAnimation() {
    const std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    const std::shared_ptr<CPanel> upper = panel1_.Lock();
    const std::shared_ptr<CPanel> lower = panel2_.Lock();
    // Without both panels no fade would end the busy period.
    if (!minigame || !upper || !lower) {
        // Closing the period here keeps the minigame from waiting for a fade that will not start.
        EndStateChange();
        return;
    }
    const float seconds = minigame->GetStateAnimationTime();
    if (color_.empty()) {
        // Connected ahead of FadeOut, so a fade that finishes immediately is still reported.
        upper->ConnectTriggerOnce("OnFadeOutFinished", LockSelf(), kMixerAnimEnd, false);
        // The lower panel holds a copy of the old colour. Left visible, it would show through as
        // the upper panel fades and the mixer would still look full.
        lower->Hide();
        upper->FadeOut(seconds);
    } else {
        upper->ConnectTriggerOnce("OnFadeInFinished", LockSelf(), kMixerAnimEnd, false);
        // The lower panel stays as it is, so the previous colour remains behind the new one while
        // it fades in.
        upper->FadeIn(seconds);
    }
}

void CMixColorsMGColorMixer::OnStateChangeAnimEnd() { EndStateChange(); }

} // namespace Velto
