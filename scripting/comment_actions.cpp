/*
 * Shows comment texts, plays their voice-overs and starts lip syncs, reaching the running game
 * through the comment services target. Minor comments look up a live comment by type and hand it a
 * preset name and a text key; major comments style a label from a preset and type the text into
 * it. The lip-sync variants run their base Execute first and start the lip sync only if that
 * succeeded. The Collect methods report which fonts go with which texts, and the optimisation
 * hooks at the end let a build step reach PrepareResources.
 */
#include "scripting/comment_actions.h"

#include "core/kyve_interface.h"
#include "hierarchy/optimize_hooks.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/edition_suffix.h"
#include "scripting/targets/hud_targets.h"
#include "scripting/targets/project_targets.h"
#include "widgets/comment_label.h"
#include "widgets/label.h"
#include "widgets/lipsync.h"
#include "widgets/widgets_classes.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CInvokeCommentAction, CActionLogic, "CInvokeCommentAction", 0);
VELTO_RTTI_CLASS(CInvokeSubtitleCommentAction, CInvokeCommentAction, "CInvokeSubtitleCommentAction", 0);
VELTO_RTTI_CLASS(CInvokeLipsyncCommentAction, CInvokeCommentAction, "CInvokeLipsyncCommentAction", 0);
VELTO_RTTI_CLASS(CInvokeMajorCommentAction, CActionLogic, "CInvokeMajorCommentAction", 0);
VELTO_RTTI_CLASS(CInvokeLipsyncMajorCommentAction, CInvokeMajorCommentAction, "CInvokeLipsyncMajorCommentAction", 0);

namespace {

const std::string kPlayVoiceoverText = "Defines whether voiceover will be played when this comment is invoked ";
const std::string kStopVoiceText = "Defines whether voiceover will be stopped when location is changed";

// All four components must be zero for a preset colour to count as unset. Opaque black (0, 0, 0,
// 1) is therefore a real colour, and so is transparent white (1, 1, 1, 0).
bool IsNoColor(const color& value) {
    return value.r == 0.0f && value.g == 0.0f && value.b == 0.0f && value.a == 0.0f;
}

// The returned pointer refers into the object held by outHeld, so the caller must keep outHeld
// alive for as long as it uses the preset. The result is null without comment services, for a name
// that finds nothing, or for an object that is not a comment preset.
const ICommentPresetTarget* FindPreset(const std::string& name, std::shared_ptr<CHierarchyObject>& outHeld) {
    ICommentServicesTarget* services = GetCommentServicesTarget();
    outHeld = services != nullptr ? services->FindCommentPreset(name) : nullptr;
    return AsScriptTarget<ICommentPresetTarget>(outHeld, kCommentPresetClass);
}

// The first live comment of the type, which holds it while it is used.
ICommentTarget* FindLiveComment(const std::string& type, std::shared_ptr<CHierarchyObject>& outHeld) {
    ICommentServicesTarget* services = GetCommentServicesTarget();
    if (services == nullptr)
        return nullptr;
    for (const std::shared_ptr<CHierarchyObject>& object : services->GetLiveComments()) {
        ICommentTarget* comment = AsScriptTarget<ICommentTarget>(object, kCommentClass);
        // Objects that do not answer as a comment are skipped, and the type is compared exactly,
        // case included. outHeld is written only on a match.
        if (comment != nullptr && comment->GetCommentType() == type) {
            outHeld = object;
            return comment;
        }
    }
    return nullptr;
}

// The type selects the live comment, while presetName only styles the text inside it. One textKey
// serves both the shown text and the voice-over.
bool InvokeCommentText(const std::string& type, const std::string& presetName, const std::string& textKey,
                       float fadeOutDelay, bool playVoice, bool stopOnLocationLeave) {
    std::shared_ptr<CHierarchyObject> held;
    ICommentTarget* comment = FindLiveComment(type, held);
    if (comment == nullptr)
        return false;
    comment->ShowCommentText(presetName, textKey, fadeOutDelay);
    // Reached only after a comment took the text, so no voice plays for a comment that could not
    // be shown. The voice does not affect the result.
    if (playVoice) {
        if (ICommentServicesTarget* services = GetCommentServicesTarget())
            services->PlayCommentVoiceOver(textKey, stopOnLocationLeave);
    }
    return true;
}

// Answers false when no comment of the type is live, in which case outFont is left as it was.
bool GetCommentFontName(const std::string& type, const std::string& presetName, std::string& outFont) {
    std::shared_ptr<CHierarchyObject> held;
    ICommentTarget* comment = FindLiveComment(type, held);
    return comment != nullptr && comment->GetPresetFont(presetName, outFont);
}

void PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) {
    if (ICommentServicesTarget* services = GetCommentServicesTarget())
        services->PlayCommentVoiceOver(textKey, stopOnLocationLeave);
}

void StartLipsync(const reference_ptr<CLipsync>& reference, const std::string& key) {
    const std::shared_ptr<CLipsync> lipsync = reference.Lock();
    if (!lipsync)
        return;
    ICommentServicesTarget* services = GetCommentServicesTarget();
    // The voice is whatever the services report as current at this moment, so this has to follow
    // the request for the voice-over. Without services the lip sync still starts, with an empty
    // voice reference.
    lipsync->Start(key, services != nullptr ? services->GetCurrentCommentVoice() : std::weak_ptr<CSoundInstance>());
}

// Uses the same text key as StartLipsync, so what is prepared belongs to what is later started. A
// dead reference is ignored.
void PrepareLipsync(const reference_ptr<CLipsync>& reference, const std::string& key) {
    if (const std::shared_ptr<CLipsync> lipsync = reference.Lock())
        lipsync->PrepareResources(key);
}

bool ActiveProfileIsExpert() {
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    const std::shared_ptr<IProfileTarget> profile = manager ? manager->GetActiveProfileTarget() : nullptr;
    if (!profile)
        return false;
    // Difficulties 1, 2 and 3 count as expert; 0 and anything from 4 up do not. A missing manager
    // or active profile has already given false.
    const std::int32_t difficulty = profile->GetDifficulty();
    return difficulty >= 1 && difficulty <= 3;
}

// Both voice switches, described, after the class's own fields; the offset is that of the
// object's flags word.
bool AddVoiceFlagFields(const std::shared_ptr<CClassTypeInfo>& classInfo, const char* playName,
                        std::uint16_t flagsOffset) {
    // Both fields share one offset and are told apart by their bit masks. Each result goes into
    // its own local, so the second switch is registered even when the first fails.
    const bool play = SetFieldDescription(classInfo->AddField(CreateFlagField(
                                              "", playName, flagsOffset, CInvokeCommentAction::kPlayVoiceover)),
                                          kPlayVoiceoverText) != nullptr;
    const bool stop = SetFieldDescription(classInfo->AddField(CreateFlagField(
                                              "", "Stop VO on location leave", flagsOffset,
                                              CInvokeCommentAction::kStopVoiceOnLocationLeave)),
                                          kStopVoiceText) != nullptr;
    return play && stop;
}

// Clears both voice bits before setting the wanted ones and leaves the other flags alone. For
// example 0x3001 with play on and stop off becomes 0x0001, then 0x1001.
void SetVoiceBits(std::uint32_t& flags, bool play, bool stopOnLocationLeave) {
    flags = (flags & ~(CInvokeCommentAction::kPlayVoiceover | CInvokeCommentAction::kStopVoiceOnLocationLeave)) |
            (play ? CInvokeCommentAction::kPlayVoiceover : 0u) |
            (stopOnLocationLeave ? CInvokeCommentAction::kStopVoiceOnLocationLeave : 0u);
}

// The font Execute of a major comment gives the label.
std::string MajorCommentFont(const CLabel& label, const ICommentPresetTarget* preset) {
    // A font named by the preset wins. Otherwise a comment label falls back to its default font,
    // not its current one, which may still be that of an earlier comment; a plain label keeps the
    // font it has.
    if (preset != nullptr && !preset->GetPresetFontName().empty())
        return preset->GetPresetFontName();
    if (const auto* commentLabel = dynamic_cast<const CCommentLabel*>(&label))
        return commentLabel->GetDefaultFont();
    return label.GetFontName();
}

} // namespace

// Minor comments.

CInvokeCommentAction::CInvokeCommentAction() { objectFlags_ |= kPlayVoiceover | kStopVoiceOnLocationLeave; }

bool CInvokeCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvokeCommentAction;
    CClassTypeInfo::BeginGroup("");
    // In this chain the test of ok comes after each AddField, so a failed field lowers the result
    // without stopping the registration of those that follow. Putting ok first would short-circuit
    // the rest.
    bool ok = classInfo->AddField(MarkTextKeyField(CreateStringField("", kCommentName, VELTO_FIELD_OFFSET(C, comment)))) != nullptr;
    ok = classInfo->AddField(CreateStringField("", kMinorCommentTypeName, VELTO_FIELD_OFFSET(C, minorCommentType))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(MarkTextKeyField(CreateStringField("", kExpertCommentName, VELTO_FIELD_OFFSET(C, expertComment)))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", kFadeOutDelayName, VELTO_FIELD_OFFSET(C, fadeOutDelay))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateStringField("", kTypeName, VELTO_FIELD_OFFSET(C, type))) != nullptr && ok;
    // The switches are bits of objectFlags_, the word that PlaysVoiceover and
    // StopsVoiceOnLocationLeave read, so they need no members of their own.
    return AddVoiceFlagFields(classInfo, kPlayVoiceoverName, VELTO_FIELD_OFFSET(C, objectFlags_)) && ok;
}

void CInvokeCommentAction::SetVoiceFlags(bool play, bool stopOnLocationLeave) {
    SetVoiceBits(objectFlags_, play, stopOnLocationLeave);
}

void CInvokeCommentAction::NormaliseType() {
    // Must run before the type is looked up, since FindLiveComment compares exactly and would
    // search for "DEFAULT" literally. It rewrites the member itself, so later calls find nothing
    // to change.
    if (type == "DEFAULT")
        type = "Minor";
}

bool CInvokeCommentAction::Execute() {
    NormaliseType();
    // The emptiness test comes first, so the profile is consulted only when there is an expert
    // text. An expert player without one gets the ordinary comment.
    const std::string& text = !expertComment.empty() && ActiveProfileIsExpert() ? expertComment : comment;
    return InvokeCommentText(type, minorCommentType, text, fadeOutDelay, PlaysVoiceover(),
                             StopsVoiceOnLocationLeave());
}

// For the two text properties the value added is the font the text is shown in, not the text
// itself. Other properties go to the base class.
bool CInvokeCommentAction::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                                 std::vector<std::string>& list, const std::string& characters) {
    if (propertyName != kCommentName && propertyName != kExpertCommentName)
        return CActionLogic::CollectPropertyValues(propertyName, index, list, characters);
    std::shared_ptr<CHierarchyObject> held;
    // An existing preset supplies its font name as it is, even an empty one. The "BlackBar" name
    // with the edition suffix for index is used only when no preset was found.
    if (const ICommentPresetTarget* preset = FindPreset(minorCommentType, held))
        list.push_back(preset->GetPresetFontName());
    else
        list.push_back("BlackBar" + GetEditionSuffix(index));
    return true;
}

void CInvokeCommentAction::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CActionLogic::CollectPropertyPairs(list);
    // The font is sought through the live comment of the type, so the old type name has to be
    // replaced here as well as in Execute. Collecting can thus change the member.
    NormaliseType();
    std::string font;
    if (!GetCommentFontName(type, minorCommentType, font))
        return;
    // Both texts are paired with the same font, and the expert text is listed even when it is
    // empty. If no font is found, neither is added.
    list.emplace_back(font, comment);
    list.emplace_back(font, expertComment);
}

bool CInvokeSubtitleCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldDescription(classInfo->AddField(CreateStringListField(
                                   "", kIgnoredLanguagesName,
                                   VELTO_FIELD_OFFSET(CInvokeSubtitleCommentAction, ignoredLanguages))),
                               "Defines list of languages for which this comment will NOT be invoked") != nullptr;
}

bool CInvokeSubtitleCommentAction::Execute() {
    IKyve* core = GetEngineCore();
    // Without an engine core the language is empty, so the comment is skipped only if the list
    // itself has an empty entry. Entries must equal the language name exactly.
    const std::string language = core != nullptr ? core->GetCurrentLanguage() : std::string();
    if (std::find(ignoredLanguages.begin(), ignoredLanguages.end(), language) != ignoredLanguages.end())
        return false;
    return CInvokeCommentAction::Execute();
}

bool CInvokeLipsyncCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CLipsync>(
               "", "Lipsync", VELTO_FIELD_OFFSET(CInvokeLipsyncCommentAction, lipsync))) != nullptr;
}

bool CInvokeLipsyncCommentAction::Execute() {
    // The base call shows the text and requests its voice. If it finds no live comment, the lip
    // sync stays untouched and the failure is passed on.
    if (!CInvokeCommentAction::Execute())
        return false;
    StartLipsync(lipsync, comment);
    return true;
}

void CInvokeLipsyncCommentAction::PrepareResources() { PrepareLipsync(lipsync, comment); }

// Major comments.

CInvokeMajorCommentAction::CInvokeMajorCommentAction() {
    // Borrows the bit values of CInvokeCommentAction, although this class does not derive from it;
    // AddVoiceFlagFields and SetVoiceBits can therefore serve both families.
    objectFlags_ |= CInvokeCommentAction::kPlayVoiceover | CInvokeCommentAction::kStopVoiceOnLocationLeave;
}

bool CInvokeMajorCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInvokeMajorCommentAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateReferenceField<CLabel>("", kLabelName, VELTO_FIELD_OFFSET(C, label))) != nullptr;
    ok = classInfo->AddField(MarkTextKeyField(CreateStringField("", kCommentName, VELTO_FIELD_OFFSET(C, comment)))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kTypingTimeName, VELTO_FIELD_OFFSET(C, typingTime))) != nullptr && ok;
    ok = classInfo->AddField(CreateFloatField("", kFadeOutDelayName, VELTO_FIELD_OFFSET(C, fadeOutDelay))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateStringField("", kMajorCommentTypeName, VELTO_FIELD_OFFSET(C, majorCommentType))) !=
             nullptr &&
         ok;
    // Called before ok is tested, so the voice switches are registered even if an earlier field
    // failed.
    return AddVoiceFlagFields(classInfo, kPlayVoiceoverName, VELTO_FIELD_OFFSET(C, objectFlags_)) && ok;
}

void CInvokeMajorCommentAction::SetVoiceFlags(bool play, bool stopOnLocationLeave) {
    SetVoiceBits(objectFlags_, play, stopOnLocationLeave);
}

bool CInvokeMajorCommentAction::Execute() {
    // Held for the whole method, because the label is styled, shown and set typing in separate
    // calls. A dead reference ends the action before anything changes, voice included.
    const std::shared_ptr<CLabel> target = label.Lock();
    if (!target)
        return false;
    std::shared_ptr<CHierarchyObject> held;
    const ICommentPresetTarget* preset = FindPreset(majorCommentType, held);
    // A comment label gets a font and a colour on every run, falling back to its own defaults, so
    // the look of an earlier preset does not linger. A plain label changes only where the preset
    // names a font or a colour and otherwise keeps its present look.
    if (auto* commentLabel = dynamic_cast<CCommentLabel*>(target.get())) {
        commentLabel->SetFontName(MajorCommentFont(*target, preset));
        const bool presetColor = preset != nullptr && !IsNoColor(preset->GetPresetFontColor());
        commentLabel->SetColor(presetColor ? preset->GetPresetFontColor() : commentLabel->GetDefaultColor());
    } else if (preset != nullptr) {
        if (!preset->GetPresetFontName().empty())
            target->SetFontName(preset->GetPresetFontName());
        if (!IsNoColor(preset->GetPresetFontColor()))
            target->SetColor(preset->GetPresetFontColor());
    }
    // The old text is cleared before the label is shown, so it does not appear ahead of the new
    // one. The typing effect then brings in the comment.
    target->SetText(std::string());
    target->ShowNow();
    target->StartTypingEffect(comment, typingTime, fadeOutDelay);
    // Without comment services the voice is left out, and the action still answers true because
    // the text was started.
    if (PlaysVoiceover())
        PlayCommentVoiceOver(comment, StopsVoiceOnLocationLeave());
    return true;
}

bool CInvokeMajorCommentAction::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                                      std::vector<std::string>& list, const std::string& characters) {
    if (propertyName != kCommentName)
        return CActionLogic::CollectPropertyValues(propertyName, index, list, characters);
    // Reports the font the label has now, unlike CollectPropertyPairs, which works out the font
    // Execute would set. A dead label gives false and leaves the list alone.
    const std::shared_ptr<CLabel> target = label.Lock();
    if (!target)
        return false;
    list.push_back(target->GetFontName());
    return true;
}

void CInvokeMajorCommentAction::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CActionLogic::CollectPropertyPairs(list);
    const std::shared_ptr<CLabel> target = label.Lock();
    if (!target)
        return;
    std::shared_ptr<CHierarchyObject> held;
    // FindPreset fills held while the arguments are evaluated, which keeps the preset alive while
    // MajorCommentFont reads it. The font comes back as a copy, so the list does not depend on the
    // preset afterwards.
    list.emplace_back(MajorCommentFont(*target, FindPreset(majorCommentType, held)), comment);
}

bool CInvokeLipsyncMajorCommentAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateReferenceField<CLipsync>(
               "", "Lipsync", VELTO_FIELD_OFFSET(CInvokeLipsyncMajorCommentAction, lipsync))) != nullptr;
}

bool CInvokeLipsyncMajorCommentAction::Execute() {
    // Fails only on a dead label, and then no lip sync starts. A missing preset or missing comment
    // services do not prevent it.
    if (!CInvokeMajorCommentAction::Execute())
        return false;
    StartLipsync(lipsync, comment);
    return true;
}

void CInvokeLipsyncMajorCommentAction::PrepareResources() { PrepareLipsync(lipsync, comment); }

// The optimisation hooks.

namespace {

// Stateless adapter: track and panel questions are forwarded to the widgets' hooks, and only the
// lip-sync handover is answered here.
class CScriptingOptimizeHooks final : public IOptimizeHooks {
public:
    bool OptimizeTrackKeys(CHierarchyObject& track) override {
        return GetWidgetsOptimizeHooks().OptimizeTrackKeys(track);
    }
    std::string GetPanelTextureName(const CHierarchyObject& panel) override {
        return GetWidgetsOptimizeHooks().GetPanelTextureName(panel);
    }
    void HandOverLipsyncText(CHierarchyObject& action) override {
        // The two lip-sync actions share no lip-sync base class, so each is tried in turn.
        // PrepareResources is not declared virtual in either, hence the casts to the concrete
        // types; any other object is ignored.
        if (auto* minor = dynamic_cast<CInvokeLipsyncCommentAction*>(&action))
            minor->PrepareResources();
        else if (auto* major = dynamic_cast<CInvokeLipsyncMajorCommentAction*>(&action))
            major->PrepareResources();
    }
};

} // namespace

IOptimizeHooks& GetScriptingOptimizeHooks() {
    // Created on the first call and kept until the program ends, so callers may hold on to the
    // reference but must not delete it.
    static CScriptingOptimizeHooks hooks;
    return hooks;
}

} // namespace Velto
