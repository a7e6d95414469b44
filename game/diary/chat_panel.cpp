#include "game/diary/chat_panel.h"

#include "game/diary/chat.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"

namespace Velto {

VELTO_RTTI_CLASS(CChatPanel, CPanel, "CChatPanel", 0);

namespace {

std::weak_ptr<CChatPanel>& CurrentChatPanel() {
    static std::weak_ptr<CChatPanel> panel;
    return panel;
}

} // namespace

std::shared_ptr<CChatPanel> GetChatPanel() { return CurrentChatPanel().lock(); }

bool CChatPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChatPanel;
    bool ok = classInfo->AddField(CreateReferenceField<CLabel>("", "Header Label", VELTO_FIELD_OFFSET(C, headerLabel))) !=
              nullptr;
    ok = classInfo->AddField(
             CreateReferenceVectorField<CLabel>("", "Option Labels", VELTO_FIELD_OFFSET(C, optionLabels))) != nullptr &&
         ok;
    for (const char* event : {"OnStartChat", "OnEndChat"}) {
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(event)) != nullptr && ok;
    }
    return classInfo->AddFunction(MakeFunctionDef("OnOptionLabelClicked", &C::OnOptionLabelClicked)) && ok;
}

std::shared_ptr<CLabel> CChatPanel::OptionLabel(std::size_t index) const {
    return index < optionLabels.size() ? optionLabels[index].Lock() : nullptr;
}

void CChatPanel::OnLoaded() {
    CPanel::OnLoaded();
    if (!IsInInspectionHierarchy(*this)) {
        const std::shared_ptr<CRttiClass> self = LockSelf();
        for (const auto& entry : optionLabels) {
            const std::shared_ptr<CLabel> label = entry.Lock();
            if (!label)
                continue;
            // A panel restored from a save brings its connections along: one click, one choice.
            if (self)
                label->ConnectTriggerOnce("OnClick", self, "OnOptionLabelClicked", false);
            label->SetNoInput(true);
            label->SetVisible(false);
            label->SetAlpha(0.0F);
        }
        if (const std::shared_ptr<CLabel> header = headerLabel.Lock()) {
            header->SetVisible(false);
            header->SetAlpha(0.0F);
        }
    }
    SetVisible(false);
    SetAlpha(0.0F);
    if (const std::shared_ptr<CChatPanel> self = DynamicCast<CChatPanel>(GetSelf()))
        CurrentChatPanel() = self;
}

bool CChatPanel::StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state) {
    if (!chat || !state)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    currentChat_ = chat;
    ShowState(state);
    FireChatEvent(*this, "OnStartChat");
    return true;
}

void CChatPanel::ShowState(const std::shared_ptr<CChatState>& state) {
    if (state)
        state->Show();
    if (!state) {
        if (IsVisible()) {
            DisableOptionInput();
            FadeOutLabels(kFadeSeconds, false);
            FadeOut(kFadeSeconds);
        }
    } else if (!IsVisible()) {
        FillLabels(state);
        FadeInLabels(kFadeSeconds, true);
        FadeIn(kFadeSeconds);
    } else {
        DisableOptionInput();
        FadeOutLabels(kFadeSeconds, true);
    }
    currentState_ = state;
}

unsigned CChatPanel::FillLabels(const std::shared_ptr<CChatState>& state) {
    if (const std::shared_ptr<CLabel> header = headerLabel.Lock())
        header->SetText(state ? state->headerText : std::string());
    std::vector<std::shared_ptr<CChatOption>> offered;
    if (state) {
        for (unsigned index = 0; index < state->options.size(); ++index) {
            std::shared_ptr<CChatOption> option = state->GetOption(index);
            if (option && option->IsOffered())
                offered.push_back(std::move(option));
        }
    }
    if (offered.size() > optionLabels.size())
        offered.resize(optionLabels.size());
    for (std::size_t index = 0; index < optionLabels.size(); ++index) {
        if (const std::shared_ptr<CLabel> label = OptionLabel(index))
            label->SetText(index < offered.size() ? offered[index]->text : std::string());
    }
    offered_.assign(offered.begin(), offered.end());
    return static_cast<unsigned>(offered_.size());
}

void CChatPanel::FadeOutLabels(float seconds, bool arm) {
    for (std::size_t index = 0; index < offered_.size(); ++index) {
        if (const std::shared_ptr<CLabel> label = OptionLabel(index))
            label->FadeOut(seconds);
    }
    if (const std::shared_ptr<CLabel> header = headerLabel.Lock())
        header->FadeOut(seconds);
    if (arm)
        Arm(kPendingRefill, seconds);
}

void CChatPanel::FadeInLabels(float seconds, bool arm) {
    for (std::size_t index = 0; index < offered_.size(); ++index) {
        if (const std::shared_ptr<CLabel> label = OptionLabel(index))
            label->FadeIn(seconds);
    }
    if (const std::shared_ptr<CLabel> header = headerLabel.Lock())
        header->FadeIn(seconds);
    if (arm)
        Arm(kPendingEnable, seconds);
}

void CChatPanel::Arm(std::int32_t step, float seconds) {
    pendingStep_ = step;
    pendingTime_ = seconds;
}

void CChatPanel::SetOptionInput(bool enabled) {
    for (std::size_t index = 0; index < offered_.size(); ++index) {
        if (const std::shared_ptr<CLabel> label = OptionLabel(index))
            label->SetNoInput(!enabled);
    }
}

void CChatPanel::ShowPendingState() {
    FillLabels(currentState_.lock());
    FadeInLabels(kFadeSeconds, true);
}

void CChatPanel::Update(float seconds) {
    CPanel::Update(seconds);
    if (pendingStep_ == kPendingNone)
        return;
    pendingTime_ -= seconds;
    if (pendingTime_ > 0.0F)
        return;
    const std::int32_t step = pendingStep_;
    pendingStep_ = kPendingNone;
    if (step == kPendingEnable)
        EnableOptionInput();
    else if (step == kPendingRefill)
        ShowPendingState();
}

void CChatPanel::FadeInFinished() {
    CPanel::FadeInFinished();
    EnableOptionInput();
}

void CChatPanel::FadeOutFinished() {
    CPanel::FadeOutFinished();
    FillLabels(nullptr);
}

void CChatPanel::OnOptionLabelClicked(const SEventCallInfo& info) {
    if (!info.sender)
        return;
    for (std::size_t index = 0; index < optionLabels.size(); ++index) {
        const std::shared_ptr<CLabel> label = OptionLabel(index);
        if (!label || label.get() != info.sender.get())
            continue;
        // A call by name may name a label that offers nothing, come after the end or
        // while the answers fade: only a clickable offered answer is chosen.
        if (index >= offered_.size() || label->IsNoInput() || !currentChat_.lock() || !offered_[index].lock())
            return;
        ChooseOption(static_cast<unsigned>(index));
        return;
    }
}

void CChatPanel::ChooseOption(unsigned index) {
    const std::shared_ptr<CChat> chat = currentChat_.lock();
    if (!chat || index >= offered_.size())
        return;
    const std::shared_ptr<CChatOption> option = offered_[index].lock();
    if (!option)
        return;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CChatState> next = chat->ChooseOption(option);
    ShowState(next);
    if (!next) {
        currentChat_.reset();
        FireChatEvent(*this, "OnEndChat");
    }
}

bool CChatPanel::EndChat() {
    const std::shared_ptr<CChat> chat = currentChat_.lock();
    if (!chat)
        return false;
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    FireChatEvent(*chat, "OnEnd");
    ShowState(nullptr);
    currentChat_.reset();
    FireChatEvent(*this, "OnEndChat");
    return true;
}

bool CChatPanel::GetHeaderFont(std::string& font) const {
    const std::shared_ptr<CLabel> header = headerLabel.Lock();
    if (!header)
        return false;
    font = header->GetFontName();
    return true;
}

bool CChatPanel::CollectOptionFonts(std::set<std::string>& fonts) const {
    bool any = false;
    for (const auto& entry : optionLabels) {
        if (const std::shared_ptr<CLabel> label = entry.Lock()) {
            fonts.insert(label->GetFontName());
            any = true;
        }
    }
    return any;
}

} // namespace Velto
