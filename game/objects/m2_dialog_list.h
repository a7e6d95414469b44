#pragma once
// Dialog lists: a panel of conversation choices in a scene. Each option (CM2DialogOption) is
// shown while its "Conditions" hold and, once clicked, for good; its first click runs
// "OnFirstClick", every later one "OnOtherClick". Scripts open and close the list, which
// tells on each whether options are left. The hint system reaches a list through its hook
// (CM2DialogListHintHook): whether the talk still offers progress is judged with the action
// probe, and the hook can point at the right place or play the talk forward.
#include "game/objects/hint_logic_object_hook.h"
#include "game/objects/image_button.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CM2DialogOption : public CImageButton {
public:
    static constexpr std::uint32_t kAllConditionsMustBeTrue = 0x20000000;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CM2DialogOption();
    ~CM2DialogOption() override;

    // Mouse buttons run the image button's click, then Click; a touch click does nothing.
    void MouseClick(std::int32_t button, const vec2& position) override;
    // "OnFirstClick" the first time, "OnOtherClick" after; then it counts as clicked.
    virtual void Click();

    // The option's conditions hold (all of them with "All Conditions Must Be True", else one;
    // an empty group holds).
    bool ConditionsHold();
    // Probes the option's click; inside an outer probe the probe stays on.
    bool WouldProgress();
    // Probes the click and, when it promises progress, points the hint at the option.
    bool ShowHintIfProgress();
    // Both click events under a fresh probe, which is off again after; true when they promise
    // progress.
    bool ProbeClick();

    bool available = false;
    bool isGpa = false;
    bool hasBeenClicked = false;
};

class CM2DialogList : public CPanel {
public:
    static constexpr const char* kHookName = "__Hook";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CM2DialogList();
    ~CM2DialogList() override;

    void Destroy() override;
    void OnLoaded() override;
    // A talk with no "Close Widget" whose tree never calls its "CloseDialog" stays open.
    void WarnOfDataMistakes() const override;

    virtual void OpenDialog();
    virtual void CloseDialog();

    // Each option's availability, the available count and the single option.
    void RefreshOptions();
    // The options at any depth under the list, depth first.
    void CollectOptions();

    bool HasHint();
    bool Complete();
    bool ShowHint();

    std::int32_t GetAvailableCount() const { return availableCount_; }
    std::shared_ptr<CM2DialogOption> GetSingleOption() const;
    const std::vector<std::shared_ptr<CM2DialogOption>>& GetOptions() const { return options_; }

    bool autostartOne = false;
    bool opened = false;
    bool firstLoad = true;
    reference_ptr<CWidget> closeWidget;
    reference_ptr<CWidget> openWidget;

private:
    // Runs "...Available" for two or more, "...NoAvailable" for none.
    void RunCountEvent(const char* available, const char* noneAvailable);

    std::int32_t availableCount_ = 0;
    reference_ptr<CM2DialogOption> singleOption_;
    std::vector<std::shared_ptr<CM2DialogOption>> options_;
};

class CM2DialogListHintHook : public CHintLogicObjectHook {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CM2DialogListHintHook() override;

    std::string GetTargetName() const override;
    std::string GetTargetPath() const override;
    bool HasHint() override;
    bool Complete() override;
    bool ShowHint() override;

    std::shared_ptr<CM2DialogList> GetDialogList() const;

    reference_ptr<CM2DialogList> dialogList;
};

} // namespace Velto
