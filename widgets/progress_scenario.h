#pragma once
// CProgressScenario: the progress shown by posing a scenario at the same fraction of its
// length, so any animated property can follow it. The scenario is posed, never played.
#include "reflection/reference_ptr.h"
#include "widgets/base_progress_bar.h"

namespace Velto {

class CScenario;

class CProgressScenario : public CBaseProgressBar {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Every track of the target at value x its length; nothing without a live target.
    void ApplyProgress();

    void SetTargetScenario(const std::shared_ptr<CScenario>& scenario);
    std::shared_ptr<CScenario> GetTargetScenario() const;

    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateProgress() override { ApplyProgress(); }

private:
    reference_ptr<CScenario> targetScenario_;
};

} // namespace Velto
