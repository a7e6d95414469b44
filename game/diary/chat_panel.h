#pragma once
// The one chat panel: a header label for the character's line and a fixed set of option
// labels for the answers. It holds the conversation in progress and cross-fades its labels
// from state to state; answers take no input while anything fades. Pending steps run on
// the panel's own countdown of the frame time.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto {

class CChat;
class CChatOption;
class CChatState;
class CLabel;
struct SEventCallInfo;

class CChatPanel : public CPanel {
public:
    static constexpr float kFadeSeconds = 0.5F;
    enum EPending : std::int32_t { kPendingNone = 0, kPendingRefill = 1, kPendingEnable = 2 };

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Update(float seconds) override;
    void FadeInFinished() override;
    void FadeOutFinished() override;

    // False, nothing changed, without a chat or a state.
    bool StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state);
    // Bound to every option label's "OnClick"; also callable by name, so a label that
    // offers nothing, a chat that has ended or answers without input are ignored.
    void OnOptionLabelClicked(const SEventCallInfo& info);
    void ChooseOption(unsigned index);
    // Ends the chat in progress as an answer without a next state does ("OnEnd" of the chat,
    // the panel's fade-out, "OnEndChat"); false, nothing changed, without one.
    bool EndChat();
    void ShowState(const std::shared_ptr<CChatState>& state);
    // The number of offered options.
    unsigned FillLabels(const std::shared_ptr<CChatState>& state);
    void FadeOutLabels(float seconds, bool arm);
    void FadeInLabels(float seconds, bool arm);
    void DisableOptionInput() { SetOptionInput(false); }
    void EnableOptionInput() { SetOptionInput(true); }
    void ShowPendingState();
    bool GetHeaderFont(std::string& font) const;
    bool CollectOptionFonts(std::set<std::string>& fonts) const;

    std::shared_ptr<CChat> GetCurrentChat() const { return currentChat_.lock(); }
    std::shared_ptr<CChatState> GetCurrentState() const { return currentState_.lock(); }
    std::size_t GetOfferedCount() const { return offered_.size(); }
    std::int32_t GetPendingStep() const { return pendingStep_; }

    reference_ptr<CLabel> headerLabel;
    std::vector<reference_ptr<CLabel>> optionLabels;

private:
    std::shared_ptr<CLabel> OptionLabel(std::size_t index) const;
    void SetOptionInput(bool enabled);
    void Arm(std::int32_t step, float seconds);

    std::weak_ptr<CChat> currentChat_;
    std::weak_ptr<CChatState> currentState_;
    std::vector<std::weak_ptr<CChatOption>> offered_;
    float pendingTime_ = 0.0F;
    std::int32_t pendingStep_ = kPendingNone;
};

// The chat panel loaded last; empty when none is or it is gone.
std::shared_ptr<CChatPanel> GetChatPanel();

} // namespace Velto
