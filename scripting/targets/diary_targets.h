#pragma once
// What the scripts ask of the diary (classes of game/).
#include "scripting/targets/script_target.h"

#include <cstdint>
#include <memory>

namespace Velto {

inline const CNamedClass kDiaryObjectiveClass("CDiaryObjective");
inline const CNamedClass kDiaryClass("CDiary");
inline const CNamedClass kDiaryButtonClass("CDiaryButton");
inline const CNamedClass kDiaryTabClass("CDiaryTab");
inline const CNamedClass kDiaryPageClass("CDiaryPage");
inline const CNamedClass kDiaryPageContentClass("CDiaryPageContent");
inline const CNamedClass kDiaryPageGeneratorClass("CDiaryPageGenerator");

class IDiaryObjectiveTarget {
public:
    // 0 not yet unlocked, 1 unlocked, 2 completed.
    virtual std::int32_t GetState() const = 0;

protected:
    ~IDiaryObjectiveTarget() = default;
};

class IDiaryTarget {
public:
    // Its "Diary button" when that is a CDiaryButton; else empty.
    virtual std::shared_ptr<CHierarchyObject> GetDiaryButton() = 0;
    // Hides every CDiaryTab child but the one with the tab's GUID, which shows at full
    // opacity and is refreshed.
    virtual void ShowTab(const std::shared_ptr<CHierarchyObject>& tab) = 0;

protected:
    ~IDiaryTarget() = default;
};

class IDiaryButtonTarget {
public:
    virtual void OpenDiary() = 0;
    virtual void CloseDiary() = 0;
    // New content in the tab: its "Content changed scenario" is to be played.
    virtual void QueueContentChangedScenario(const std::shared_ptr<CHierarchyObject>& tab) = 0;
    // The diary's new content has been seen.
    virtual void OnContentRead() = 0;
    virtual void SetDiary(const std::shared_ptr<CHierarchyObject>& diary) = 0;
    virtual bool IsOpenOrCloseScenarioPlaying() const = 0;

protected:
    ~IDiaryButtonTarget() = default;
};

class IDiaryTabTarget {
public:
    virtual bool HasNextPage() const = 0;
    virtual bool HasPreviousPage() const = 0;
    virtual void ShowNextPage() = 0;
    virtual void ShowPreviousPage() = 0;
    virtual void SwitchPages() = 0;
    // Its diary reference, pointed at its nearest CDiary ancestor first when null.
    virtual std::shared_ptr<CHierarchyObject> GetDiary() = 0;
    // A page generator below changed what it shows; the page is empty then.
    virtual void OnContentChanged(const std::shared_ptr<CHierarchyObject>& page) = 0;

protected:
    ~IDiaryTabTarget() = default;
};

class IDiaryPageTarget {
public:
    // The page becomes its tab's current page.
    virtual void ShowInTab() = 0;

protected:
    ~IDiaryPageTarget() = default;
};

class IDiaryPageContentTarget {
public:
    // Sets "unlocked" and "Visible" and unlocks the page it lies on.
    virtual void Unlock() = 0;

protected:
    ~IDiaryPageContentTarget() = default;
};

// The generator's style references ("Active title font style" ...) are read as properties.
class IDiaryPageGeneratorTarget {
public:
    virtual void UnlockObjective(const std::shared_ptr<CHierarchyObject>& objective) = 0;
    virtual void CompleteObjective(const std::shared_ptr<CHierarchyObject>& objective) = 0;

protected:
    ~IDiaryPageGeneratorTarget() = default;
};

} // namespace Velto
