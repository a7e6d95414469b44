/*
 * Resolves the guide and the chapter, then uses the chapter's index to pick a start page and asks
 * the guide to fade to it.
 */
#include "game/diary/strategy_guide_actions.h"

#include "game/diary/strategy_guide.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CShowStrategyGuideChapterAction, CActionLogic, "CShowStrategyGuideChapterAction", 0);

bool CShowStrategyGuideChapterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CShowStrategyGuideChapterAction;
    bool ok = classInfo->AddField(CreateReferenceField<CStrategyGuide>("", "Target", VELTO_FIELD_OFFSET(C, target))) !=
              nullptr;
    // AddField stands before ok, so the second reference is registered even when the first failed.
    return classInfo->AddField(
               CreateReferenceField<CStrategyGuideChapter>("", "Chapter", VELTO_FIELD_OFFSET(C, chapter))) != nullptr &&
           ok;
}

bool CShowStrategyGuideChapterAction::Execute() {
    const std::shared_ptr<CStrategyGuide> guide = target.Lock();
    const std::shared_ptr<CStrategyGuideChapter> shown = chapter.Lock();
    if (!guide || !shown)
        return false;
    const std::vector<std::uint32_t>& starts = guide->GetChapterStartPages();
    // With start pages 1, 4 and 6, chapter index 2 asks for page 6; index 3 has no entry and turns
    // nothing.
    if (shown->chapterIndex < starts.size())
        guide->ShowPage(static_cast<std::int32_t>(starts[shown->chapterIndex]), false);
    return true;
}

} // namespace Velto
