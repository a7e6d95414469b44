/*
 * Keeps the comment bubbles, their presets and the services that reach them. Each loaded CComment
 * enters a shared list of weak pointers, and the presets node registers itself beside it; the
 * look-ups at the end read both. Showing a comment styles the label from a preset, fits the
 * background to it and starts a countdown, which Update runs down until the comment hides itself.
 * The two service objects forward calls from other modules to these functions and to the comment
 * voice. The shared state has no lock.
 */
#include "game/hud/comment.h"

#include "game/effects/comment_voice.h"
#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "hierarchy/input_service_hook.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/drop_down_list.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CComment, CGameObject, "CComment", 0);
VELTO_RTTI_CLASS(CCommentPreset, CHierarchyObject, "CCommentPreset", 0);
VELTO_RTTI_CLASS(CProject_CommentPresets, CHierarchyObject, "CProject_CommentPresets", 0);

namespace {

const std::string kShowEvent = "OnShowComment";
const std::string kHideEvent = "OnHideComment";
const std::string kPresetsEntry = "Presets";

// The state shared by all comments. Both members are weak, so being listed here never keeps a
// comment or the presets node alive, and a reader must lock an entry before using it.
struct SCommentModule {
    std::vector<std::weak_ptr<CComment>> live;
    std::weak_ptr<CProject_CommentPresets> presets;
};

SCommentModule& Module() {
    static SCommentModule module;
    return module;
}

// All four components at zero mean that a preset names no colour. Opaque black, 0 0 0 1, still
// counts as a colour and is applied, but a preset cannot ask for fully transparent black.
bool IsNoColor(const color& value) {
    return value.r == 0.0f && value.g == 0.0f && value.b == 0.0f && value.a == 0.0f;
}

} // namespace

// CComment.

bool CComment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CComment;
    CClassTypeInfo::BeginGroup("");
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& made, std::uint32_t flags = 0) {
        std::shared_ptr<CClassField> field = classInfo->AddField(made);
        if (field && flags != 0)
            field = ApplyFieldFlags(field, flags);
        // The field test stands before the old result, so one failed field keeps ok false whatever
        // follows. The calls below use the same order for another reason: the registration must
        // run even after an earlier one failed.
        ok = field != nullptr && ok;
        return field;
    };
    ok = SetFieldDescription(add(CreateReferenceField<CLabel>("", "Comment Text Label", VELTO_FIELD_OFFSET(C, textLabel))),
                             "Select a Label object to display the comment text.") != nullptr &&
         ok;
    add(CreateStringField("", "Comment Type", VELTO_FIELD_OFFSET(C, commentType)), kFieldFlag40);
    add(CreateReferenceField<CHierarchyObject>("", "Comment Background", VELTO_FIELD_OFFSET(C, background)));
    add(CreateColorField("", "Default Font Color", VELTO_FIELD_OFFSET(C, defaultFontColor)), kFieldFlagReported);
    add(CreateStringField("", "Default Font", VELTO_FIELD_OFFSET(C, defaultFont)), kFieldFlagReported);
    add(CreateBoolField("", "First Load", VELTO_FIELD_OFFSET(C, firstLoad)), kFieldFlagReported);
    add(CreateFloatField("", "Background Size Add", VELTO_FIELD_OFFSET(C, backgroundSizeAdd)), kFieldFlagReported);
    ok = AddActionGroupField(classInfo, "Events", kShowEvent) != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", kHideEvent) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SetText", &C::SetText)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("HideComment", &C::HideComment)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kHideEvent)) != nullptr && ok;
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kShowEvent)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CComment::CComment() = default;

CComment::~CComment() = default;

// Every call starts again from the captured defaults and puts the preset on top, so nothing of the
// preset used before remains. An unknown preset name, or a project without a presets node, simply
// leaves the defaults.
void CComment::ApplyText(const std::string& text, const std::string& presetName) {
    const std::shared_ptr<CLabel> label = textLabel.Lock();
    if (!label)
        return;
    const std::shared_ptr<CWidget> bubble = DynamicCast<CWidget>(background.Lock());
    // The defaults are captured once, before this method has changed the label. A later capture
    // would take the style of the last preset as the default, and a bubble already fitted to some
    // other text as the margin.
    if (firstLoad) {
        defaultFont = label->GetFontName();
        defaultFontColor = label->GetColor();
        if (bubble)
            backgroundSizeAdd = bubble->GetHeight() - label->GetHeight();
        firstLoad = false;
    }
    // Font and colour go back to the defaults separately from the preset below, because a preset
    // may name only one of them; the other must not keep its value from the previous comment.
    label->SetFontName(defaultFont);
    label->SetColor(defaultFontColor);
    if (const std::shared_ptr<CCommentPreset> preset = FindCommentPreset(presetName)) {
        if (!preset->fontName.empty())
            label->SetFontName(preset->fontName);
        if (!IsNoColor(preset->fontColor))
            label->SetColor(preset->fontColor);
    }
    // The text is set before the height is read, since the bubble follows the label. If the bubble
    // was 80 high around a label of 50, backgroundSizeAdd is 30; a label that is 90 high with the
    // new text gives a bubble of 120.
    label->SetText(text);
    if (bubble)
        bubble->SetHeight(label->GetHeight() + backgroundSizeAdd);
}

void CComment::SetText(const std::string& text) { ApplyText(text, "Default"); }

// Both channels are served under one name: the trigger registered in RegisterMembers and the
// action group of the "Events" fields. The trigger goes first.
void CComment::FireCommentEvent(const std::string& name) {
    FireTrigger(name);
    RunEventActions(name);
}

// May be called while the comment is already shown: the countdown starts again and no hide event
// is sent. A duration of zero or less ends at the next Update outside the editor.
void CComment::ShowComment(float duration) {
    // The base version is called on purpose. This class's own StopAnimations would close a comment
    // that still has time left and send "OnHideComment" in the middle of showing it again.
    CGameObject::StopAnimations();
    FireCommentEvent(kShowEvent);
    timeLeft_ = duration;
    shown_ = true;
    // Alpha has to be restored as well as visibility, because OnLeave leaves it at 0. These
    // settings come after the event, so they win over what its actions did to them.
    SetAlpha(1.0f);
    CWidget::SetVisible(true);
    SetEnabled(true);
}

// The check of shown_ keeps "OnHideComment" to one per showing, however many of the timer, scripts
// and HideAllComments ask for the close. Clearing timeLeft_ also stops IsAnimating from reporting
// the countdown, so that only a running fade is left to report.
void CComment::CloseComment(bool fade) {
    if (!shown_)
        return;
    FireCommentEvent(kHideEvent);
    timeLeft_ = 0.0f;
    shown_ = false;
    if (fade)
        FadeOut();
    else
        CWidget::SetVisible(false);
}

void CComment::HideComment() { CloseComment(true); }

// Text first, then show: the label and bubble already have their new look and size when the
// actions of "OnShowComment" run.
void CComment::ShowCommentText(const std::string& presetName, const std::string& textKey, float fadeOutDelay) {
    ApplyText(textKey, presetName);
    ShowComment(fadeOutDelay);
}

bool CComment::GetPresetFont(const std::string& presetName, std::string& outFont) {
    const std::shared_ptr<CLabel> label = textLabel.Lock();
    if (!label)
        return false;
    const std::shared_ptr<CCommentPreset> preset = FindCommentPreset(presetName);
    // The fallback is the font the label has at this moment, not defaultFont, which stays empty
    // until the first ApplyText unless it was filled from outside.
    outFont = preset && !preset->fontName.empty() ? preset->fontName : label->GetFontName();
    return true;
}

// The time a comment stays on screen counts as an animation, so a caller that waits for animations
// waits for the comment too. Once the countdown is over, the base class answers for the fade.
bool CComment::IsAnimating(float& remainingSeconds) const {
    if (timeLeft_ > 0.0f) {
        remainingSeconds = timeLeft_;
        return true;
    }
    return CGameObject::IsAnimating(remainingSeconds);
}

void CComment::StopAnimations() {
    CGameObject::StopAnimations();
    if (timeLeft_ > 0.0f) {
        CloseComment(false);
        // CloseComment returns early when the comment is not shown, as after OnLeave, which clears
        // shown_ but keeps the remaining time. Clearing it here covers that case, or IsAnimating
        // would go on reporting it.
        timeLeft_ = 0.0f;
    }
}

// The label reference is dropped before the child goes, so that ApplyText does not style a label
// that no longer belongs to the bubble. The range check only guards GetChild; the base class
// receives the index in either case.
void CComment::RemoveChildAt(std::size_t index) {
    if (index < GetChildCount()) {
        const std::shared_ptr<CHierarchyObject> child = GetChild(index);
        const std::shared_ptr<CLabel> label = textLabel.Lock();
        if (child && label && child.get() == label.get())
            textLabel = reference_ptr<CLabel>();
    }
    CGameObject::RemoveChildAt(index);
}

void CComment::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CGameObject::AddChild(child);
    if (textLabel.Lock() && DynamicCast<CLabel>(child))
        textLabel.SetGuid(child->GetGuid());
}

void CComment::Update(float seconds) {
    CGameObject::Update(seconds);
    if (!shown_)
        return;
    // In the editor the countdown stands still, so a shown comment stays on screen while it is
    // being edited.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    // With 1 second left and steps of 0.5, the second call reaches 0 and hides the comment.
    // HideComment clears shown_, so later calls return above and the fade is started once.
    timeLeft_ -= seconds;
    if (timeLeft_ <= 0.0f)
        HideComment();
}

// Leaving the scene drops the comment without a fade and without "OnHideComment". Alpha 0 hides
// it, while the visible flag is not touched here.
void CComment::OnLeave() {
    CGameObject::OnLeave();
    shown_ = false;
    SetAlpha(0.0f);
}

void CComment::OnLoaded() {
    CGameObject::OnLoaded();
    Module().live.push_back(DynamicCast<CComment>(GetSelf()));
}

// Works on the strong pointers returned by GetLiveComments, so hide actions that load or release
// comments cannot disturb the loop.
void CComment::HideAllComments() {
    for (const std::shared_ptr<CComment>& comment : GetLiveComments())
        comment->HideComment();
}

// Presets.

bool CCommentPreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCommentPreset;
    CClassTypeInfo::BeginGroup("");
    const bool name =
        classInfo->AddField(CreateStringField("", "Preset Name", VELTO_FIELD_OFFSET(C, presetName))) != nullptr;
    const bool font = classInfo->AddField(CreateStringField("", "Font Name", VELTO_FIELD_OFFSET(C, fontName))) != nullptr;
    const bool tint = classInfo->AddField(CreateColorField("", "Font Color", VELTO_FIELD_OFFSET(C, fontColor))) != nullptr;
    return name && font && tint;
}

CCommentPreset::~CCommentPreset() = default;

bool CProject_CommentPresets::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return SetFieldExtra(ApplyFieldFlags(classInfo->AddField(CreateValuelessField(kPresetsEntry, kPresetsEntry)),
                                         kFieldFlagEditorKind1),
                         FindClassListProvider("CCommentPreset")) != nullptr;
}

CProject_CommentPresets::~CProject_CommentPresets() = default;

std::vector<std::shared_ptr<CCommentPreset>> CProject_CommentPresets::GetPresets() const {
    std::vector<std::shared_ptr<CCommentPreset>> presets;
    // The look-up name is group, dot, field name. RegisterMembers uses the same word for both,
    // which makes it "Presets.Presets"; changing one there without this line would leave the list
    // empty.
    const std::shared_ptr<CClassField> field = GetClassTypeInfo()->FindField(kPresetsEntry + "." + kPresetsEntry);
    const std::shared_ptr<CHierarchyObjectCollection> group = CollectNamedGroup(GetSelf(), field);
    if (!group)
        return presets;
    for (const auto& member : group->GetObjects())
        if (std::shared_ptr<CCommentPreset> preset = DynamicCast<CCommentPreset>(member))
            presets.push_back(std::move(preset));
    return presets;
}

// Each call makes this node the current one in place of any earlier node. The base call comes
// first, so the node already has its hierarchy when others can find it.
void CProject_CommentPresets::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject::SetHierarchy(hierarchy);
    Module().presets = DynamicCast<CProject_CommentPresets>(GetSelf());
}

void CProject_CommentPresets::Destroy() {
    SCommentModule& module = Module();
    // Only the node that is current clears the entry. When a newer node has taken over, destroying
    // the old one must leave the newer one registered.
    if (module.presets.lock().get() == this)
        module.presets.reset();
    CHierarchyObject::Destroy();
}

// The module's look-ups.

std::vector<std::shared_ptr<CComment>> GetLiveComments() {
    std::vector<std::weak_ptr<CComment>>& live = Module().live;
    std::vector<std::shared_ptr<CComment>> comments;
    comments.reserve(live.size());
    // One pass does two jobs: expired entries are removed and the living ones are gathered as
    // strong pointers, which keep them alive for as long as the caller holds the result.
    std::erase_if(live, [&](const std::weak_ptr<CComment>& each) {
        std::shared_ptr<CComment> comment = each.lock();
        if (!comment)
            return true;
        comments.push_back(std::move(comment));
        return false;
    });
    return comments;
}

// The search ends at the first comment of the type, even when that one has no label and returns
// false; a second comment of the same type is not tried.
bool GetCommentFont(const std::string& type, const std::string& presetName, std::string& outFont) {
    for (const std::shared_ptr<CComment>& comment : GetLiveComments())
        if (comment->GetCommentType() == type)
            return comment->GetPresetFont(presetName, outFont);
    return false;
}

bool GetMinorCommentFont(std::string& outFont) { return GetCommentFont("Minor", "Default", outFont); }

std::shared_ptr<CProject_CommentPresets> GetCommentPresets() { return Module().presets.lock(); }

std::shared_ptr<CCommentPreset> FindCommentPreset(const std::string& name) {
    const std::shared_ptr<CProject_CommentPresets> node = GetCommentPresets();
    if (!node)
        return nullptr;
    // The preset list is gathered anew for each search, so a preset that was added or renamed is
    // found at once. Names are compared exactly, including case.
    for (const std::shared_ptr<CCommentPreset>& preset : node->GetPresets())
        if (preset->presetName == name)
            return preset;
    return nullptr;
}

// The services.

namespace {

// Implements two interfaces with one object. The explicit ::Velto:: is needed where a member has
// the same name as the free function: without it the member would be found first and would call
// itself or not compile.
class CCommentServices final : public ICommentService, public ICommentServicesTarget {
public:
    void HideAllComments() override { CComment::HideAllComments(); }
    void SetVoiceOversEnabled(bool enabled) override { ::Velto::SetVoiceOversEnabled(enabled); }
    bool GetMinorCommentFont(std::string& outFontName) override { return ::Velto::GetMinorCommentFont(outFontName); }
    void PlayCurrentVoice(bool play, bool halfVolume) override { EndCommentVoice(play, halfVolume); }
    void SetCommentVoiceAllowed(bool allowed) override { ::Velto::SetCommentVoiceAllowed(allowed); }
    std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& type) override {
        for (const std::shared_ptr<CComment>& comment : ::Velto::GetLiveComments())
            if (comment->GetCommentType() == type)
                return comment;
        return nullptr;
    }

    std::vector<std::shared_ptr<CHierarchyObject>> GetLiveComments() override {
        const std::vector<std::shared_ptr<CComment>> live = ::Velto::GetLiveComments();
        return {live.begin(), live.end()};
    }
    std::shared_ptr<CHierarchyObject> FindCommentPreset(const std::string& presetName) override {
        return ::Velto::FindCommentPreset(presetName);
    }
    void PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) override {
        ::Velto::PlayCommentVoiceOver(textKey, stopOnLocationLeave);
    }
    std::weak_ptr<CSoundInstance> GetCurrentCommentVoice() override { return GetCurrentCommentVoiceSound(); }
};

// The hierarchy asks at every leave; only a voice meant to end with its scene ends.
class CLeaveVoiceHook final : public ICommentVoiceHook {
public:
    void PlayCurrentVoice(bool /*play*/, bool /*halfVolume*/) override { EndCommentVoiceOnLeave(); }
};

} // namespace

// The objects are function statics because the slots keep plain pointers, which must stay valid
// after this returns. Each slot is tested by itself, so a second call changes nothing and a
// service set earlier in one slot does not stop the others from being filled.
void InstallCommentServices() {
    static CCommentServices services;
    static CLeaveVoiceHook leaveHook;
    if (GetCommentService() == nullptr)
        SetCommentService(&services);
    if (CommentServicesTargetSlot() == nullptr)
        CommentServicesTargetSlot() = &services;
    if (GetCommentVoiceHook() == nullptr)
        SetCommentVoiceHook(&leaveHook);
}

} // namespace Velto
