#pragma once
// For the classes the scripts reach through scripting/targets/diary_targets.h: recording
// subclasses of the real diary, diary button, tab and page content. Each logs the
// interface calls it takes into `calls`. Registered by RegisterDiaryTargetDoubles before
// InitAllTypes.
#include "game/diary/diary.h"
#include "game/diary/diary_button.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_tab.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

#define VELTO_DIARY_DOUBLE_BODY                                                    \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;       \
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo)

// Recording subclasses of the real diary, tab and page content, registered under names of
// their own: the actions find them as the real classes and run the real behaviour.
class CDiaryDouble : public CDiary {
public:
    VELTO_DIARY_DOUBLE_BODY;

    void ShowTab(const std::shared_ptr<CHierarchyObject>& tab) override;
    // The "Diary button" set through its property; empty clears it.
    void PointButtonAt(const std::shared_ptr<CHierarchyObject>& object);

    std::vector<std::string> calls;
};

// Records the button's diary calls in place of opening and closing; the rest is the real
// button's.
class CDiaryButtonDouble : public CDiaryButton {
public:
    VELTO_DIARY_DOUBLE_BODY;

    void OpenDiary() override;
    void CloseDiary() override;
    void QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) override;
    void OnContentRead() override { calls.push_back("content read"); }
    void SetDiary(const std::shared_ptr<CHierarchyObject>& diary) override;
    bool IsOpenOrCloseScenarioPlaying() const override { return scenarioPlaying; }

    bool open = false;
    bool scenarioPlaying = false;
    std::vector<std::string> calls;
};

// `pages` pages, `page` the current one; next, previous and switch are only logged.
class CDiaryTabDouble : public CDiaryTab {
public:
    VELTO_DIARY_DOUBLE_BODY;

    bool HasNextPage() const override { return page + 1 < pages; }
    bool HasPreviousPage() const override { return page > 0; }
    void ShowNextPage() override;
    void ShowPreviousPage() override;
    void SwitchPages() override { calls.push_back("switch pages"); }

    std::int32_t pages = 1;
    std::int32_t page = 0;
    std::vector<std::string> calls;
};

class CDiaryPageContentDouble : public CDiaryPageContent {
public:
    VELTO_DIARY_DOUBLE_BODY;

    void Unlock() override;

    std::vector<std::string> calls;
};

#undef VELTO_DIARY_DOUBLE_BODY

void RegisterDiaryTargetDoubles();

} // namespace Velto::Test
