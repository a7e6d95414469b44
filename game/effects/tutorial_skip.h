#pragma once
// What a tutorial step's "SkipTutorial" does: a check box switches the tutorial off (checked)
// or on in the current profile and keeps the step; any other sender switches it off and ends
// the step as skipped. Either way the skip is reported with the step's full path.
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class ITutorialObjectTarget;

void SkipTutorial(ITutorialObjectTarget& step, const std::string& stepPath,
                  const std::shared_ptr<CHierarchyObject>& sender);

} // namespace Velto
