#pragma once
// Recording stand-ins, registered under the real class names, for the diary classes the
// scripts reach through scripting/targets/diary_targets.h: the diary, its button, tabs and page
// contents. Each logs the interface calls it takes into `calls`.
// Registered by RegisterDiaryTargetDoubles before InitAllTypes; a stand-in gives way when
// its real class lands. The objectives, their styles and the page generator are the
// game's own classes.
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

// "CDiary" with its "Diary button"; ShowTab shows the tab child of that GUID and hides
// every other tab child.
class CDiaryDouble : public CWidget, public IDiaryTarget {
public:
    VELTO_DIARY_DOUBLE_BODY;

    std::shared_ptr<CHierarchyObject> GetDiaryButton() override;
    void ShowTab(const std::shared_ptr<CHierarchyObject>& tab) override;

    reference_ptr<CHierarchyObject> diaryButton;
    std::vector<std::string> calls;
};

class CDiaryButtonDouble : public CWidget, public IDiaryButtonTarget {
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

// "CDiaryTab": `pages` pages, `page` the current one; its "Diary" reference.
class CDiaryTabDouble : public CWidget, public IDiaryTabTarget {
public:
    VELTO_DIARY_DOUBLE_BODY;

    bool HasNextPage() const override { return page + 1 < pages; }
    bool HasPreviousPage() const override { return page > 0; }
    void ShowNextPage() override;
    void ShowPreviousPage() override;
    void SwitchPages() override { calls.push_back("switch pages"); }
    std::shared_ptr<CHierarchyObject> GetDiary() override;
    void OnContentChanged(const std::shared_ptr<CHierarchyObject>&) override { calls.push_back("content changed"); }

    reference_ptr<CHierarchyObject> diary;
    std::int32_t pages = 1;
    std::int32_t page = 0;
    std::vector<std::string> calls;
};

// "CDiaryPageContent": Unlock sets "unlocked" through the property interface.
class CDiaryPageContentDouble : public CWidget, public IDiaryPageContentTarget {
public:
    VELTO_DIARY_DOUBLE_BODY;

    void Unlock() override;

    bool unlocked = false;
    std::vector<std::string> calls;
};

#undef VELTO_DIARY_DOUBLE_BODY

void RegisterDiaryTargetDoubles();

} // namespace Velto::Test
