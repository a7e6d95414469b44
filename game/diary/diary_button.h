#pragma once
// CDiaryButton: the HUD button that opens and closes the diary. It also shows the diary's
// state with designer-made scenarios (opening and closing, a highlight under the pointer, a
// notice while content is unread, and a tab's one-shot "content changed" animation); a small
// state machine, stepped twenty times a second, picks the next one so that they never
// overlap. Opening runs "OnDiaryShow", keeps the inventory closed, refreshes the page
// numbers, reports the opening, plays "Diary open" and cancels a running hint; closing runs
// "OnDiaryHide" and plays "Diary close".
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/button.h"

#include <memory>
#include <vector>

namespace Velto {

class CDiary;
class CScenario;

class CDiaryButton : public CButton, public IDiaryButtonTarget {
public:
    // Seconds between two steps of the state machine.
    static constexpr float kStepSeconds = 0.05f;

    CDiaryButton();
    ~CDiaryButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // IDiaryButtonTarget.
    void QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) override;
    void OnContentRead() override { unread_ = false; }
    void OpenDiary() override;
    void CloseDiary() override;
    void SetDiary(const std::shared_ptr<CHierarchyObject>& diary) override;
    bool IsOpenOrCloseScenarioPlaying() const override;

    virtual void BeginHover() { hovered_ = true; }
    virtual void EndHover() { hovered_ = false; }
    // Opens or closes the diary by its shown state; nothing without a diary.
    virtual void DoToggleAction();
    virtual bool HasUnreadContent();
    virtual void PollScenario();
    void StepScenarios();

    // The cached diary, else the first of the button's hierarchy.
    std::shared_ptr<CDiary> GetDiary();
    bool IsOpenShown() const { return openShown_; }
    bool IsOpenRequested() const { return openRequested_; }
    bool IsHighlightShown() const { return highlightShown_; }
    bool IsNoticeShown() const { return noticeShown_; }
    bool IsUnread() const { return unread_; }
    std::size_t GetQueueLength() const { return queue_.size(); }
    std::shared_ptr<CScenario> GetCurrentScenario() const;

    bool IsAnimating() const override;
    using CButton::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    reference_ptr<CScenario> openScenario;
    reference_ptr<CScenario> closeScenario;
    reference_ptr<CScenario> highlightEnableScenario;
    reference_ptr<CScenario> highlightDisableScenario;
    reference_ptr<CScenario> newContentEnableScenario;
    reference_ptr<CScenario> newContentDisableScenario;
    bool blockClosingWithButton = false;

private:
    void PlayScenario(const reference_ptr<CScenario>& scenario);
    bool IsScenarioPlaying() const;
    // No scenario playing while the open or highlight look is in place.
    bool NeedsReset() const;
    // Plays the scenario when it resolves (true), else sets the state at once (false).
    bool PlayOrSet(const reference_ptr<CScenario>& scenario, bool& state, bool value);
    void SyncUnread();
    // A diary that a restored game left open: the button takes the open state OpenDiary gives.
    void TakeOpenDiary();

    bool openShown_ = false;
    bool openRequested_ = false;
    bool highlightShown_ = false;
    bool hovered_ = false;
    bool noticeShown_ = false;
    bool unread_ = false;
    double stepTimer_ = 0.0;
    // Set by a load; a step clears it once it finds the diary hidden, or shown whole and open.
    bool loaded_ = false;
    std::weak_ptr<CDiary> diary_;
    std::vector<reference_ptr<CScenario>> queue_;
    reference_ptr<CScenario> current_;
};

} // namespace Velto
