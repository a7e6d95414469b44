#pragma once
// Turns a strategy guide to the first page of one of its chapters; showing the guide's scene
// is left to other actions.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CStrategyGuide;
class CStrategyGuideChapter;

class CShowStrategyGuideChapterAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False only when a reference does not resolve; a refused page still answers true.
    bool Execute() override;

    reference_ptr<CStrategyGuide> target;
    reference_ptr<CStrategyGuideChapter> chapter;
};

} // namespace Velto
