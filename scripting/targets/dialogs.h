#pragma once
// What the scripts ask of the dialogs, the event achievements and the extras pages
// (classes of the dialogs layer above scripting).
#include "scripting/targets/script_target.h"

#include <memory>

namespace Velto {

class CHierarchy;

inline const CNamedClass kPlayGameContentDialogClass("CPlayGameContentDialog");
inline const CNamedClass kPlayGameDifficultyDialogClass("CPlayGameDifficultyDialog");
inline const CNamedClass kBonusChapterUnlockedDialogClass("CBonusChapterUnlockedDialog");
inline const CNamedClass kEventAchievementClass("CEventAchievement");
inline const CNamedClass kExtrasPageClass("CExtrasPage");

// A modal dialog. The content dialog fires "OnSEClick" or "OnCEClick", the difficulty dialog
// "OnAccept" or "OnCancel"; both fire "OnDialogHide" when they start to hide and
// "OnDialogHiden" once hidden.
class IDialogTarget {
public:
    // Appears over the caller's hierarchy, fading in over the seconds.
    virtual void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) = 0;

protected:
    ~IDialogTarget() = default;
};

class IEventAchievementTarget {
public:
    virtual void Collect(const std::shared_ptr<CHierarchyObject>& caller) = 0;

protected:
    ~IEventAchievementTarget() = default;
};

class IExtrasPageTarget {
public:
    // True when the page was shown.
    virtual bool Show() = 0;

protected:
    ~IExtrasPageTarget() = default;
};

} // namespace Velto
