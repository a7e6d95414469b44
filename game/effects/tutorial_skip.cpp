/*
 * Stores the tutorial setting that the sender's kind and state call for in the active profile,
 * then reports the skip.
 */
#include "game/effects/tutorial_skip.h"

#include "core/event_reporter_interface.h"
#include "core/kyve_interface.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "reflection/rtti_cast.h"
#include "scripting/targets/hud_targets.h"
#include "widgets/checkbox.h"

namespace Velto {

void SkipTutorial(ITutorialObjectTarget& step, const std::string& stepPath,
                  const std::shared_ptr<CHierarchyObject>& sender) {
    const std::shared_ptr<CProfile> profile = ActivePlayerProfile();
    if (const std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(sender)) {
        if (profile)
            profile->SetTutorialEnabled(!box->IsChecked());
    } else {
        if (profile)
            profile->SetTutorialEnabled(false);
        // The step ends even without an active profile; only the setting is then not stored.
        step.EndStep(true);
    }
    // Reporting comes last and is optional: without a core or a reporter the skip has still taken
    // effect.
    if (IKyve* core = GetEngineCore())
        if (const std::shared_ptr<IEventReporter> reporter = core->GetEventReporter())
            reporter->ReportSkipTutorial(stepPath.c_str());
}

} // namespace Velto
