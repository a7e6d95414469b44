#pragma once
// Actions that steer the game as a whole from its menus: starting the game (with the
// content and difficulty dialogs as needed), the profile's difficulty and progress,
// fast-forward, the bonus-chapter notice, event achievements, extras pages and web links.
// The project, the profiles and the dialogs are classes of the layers above, reached
// through scripting/targets/project_targets.h and scripting/targets/dialogs.h. None waits for what
// it starts; a dialog reports back through the functions the action connects to it.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

struct SEventCallInfo;

// The main menu's play button: content 0 is the main game, 1 the collector's-edition part.
class CPlayGameAction : public CActionLogic {
public:
    static constexpr std::int32_t kNoContent = 4;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Always true, whatever the dialogs or the start answered.
    bool Execute() override;

    // The dialogs' functions.
    void OnSelectedSE();
    void OnSelectedCE();
    void OnContentDialogHide();
    void OnContentDialogHiden(const SEventCallInfo& info);
    void OnDifficultyAccepted() { difficultyAccepted_ = true; }
    void OnDifficultyCanceled() { difficultyAccepted_ = false; }
    void OnDifficultyDialogHide() {}
    void OnDifficultyDialogHiden(const SEventCallInfo& info);

    // Enters the loading screen of the chosen content; false when there is none to enter.
    bool StartGame();
    bool GoToLoadingScreen(const std::shared_ptr<CHierarchyObject>& node);
    bool ShowContentDialog();
    bool ShowDifficultyDialog();
    std::shared_ptr<CHierarchyObject> FindContentDialog() const;
    std::shared_ptr<CHierarchyObject> FindDifficultyDialog() const;
    // Each connection is made once, so a second run while the dialog is open adds none.
    bool ConnectContentDialog(const std::shared_ptr<CHierarchyObject>& dialog);
    void DisconnectContentDialog(const std::shared_ptr<CRttiClass>& dialog);
    bool ConnectDifficultyDialog(const std::shared_ptr<CHierarchyObject>& dialog);
    void DisconnectDifficultyDialog(const std::shared_ptr<CRttiClass>& dialog);

    std::int32_t GetChosenContent() const { return chosenContent_; }

    reference_ptr<CHierarchyObject> newGameSE;
    reference_ptr<CHierarchyObject> newGameCE;
    reference_ptr<CHierarchyObject> fromSaveSE;
    reference_ptr<CHierarchyObject> fromSaveCE;

private:
    bool ShowDialog(const std::shared_ptr<CHierarchyObject>& dialog, bool content);

    bool contentDialogWanted_ = false;
    bool difficultyWantedSE_ = false;
    bool difficultyWantedCE_ = false;
    bool unsavedSE_ = false;
    bool unsavedCE_ = false;
    std::int32_t chosenContent_ = kNoContent;
    bool contentChosen_ = false;
    bool difficultyNeeded_ = false;
    bool difficultyAccepted_ = false;
};

// False without an active profile.
class CSetDifficultyAction : public CActionLogic {
public:
    static constexpr const char* kDifficultyName = "Difficulty";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::int32_t difficulty = 0;
};

// One more on the active profile's counter of the current content. False outside every
// content (the main menu); true without a profile.
class CPushGameProgressAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool Execute() override;
};

// Turns the project's fast-forward mode on; the project ends it once the action's
// "Stop Conditions" all hold.
class CFastForwardAction : public CActionLogic {
public:
    static constexpr const char* kStopConditionsName = "Stop Conditions";
    static constexpr const char* kWithResourcesName = "With Resources";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False without a project.
    bool Execute() override;
    // Every condition of the group holds; an empty group holds.
    bool AreStopConditionsMet();

    bool withResources = false;
};

// Shows the bonus-chapter notice once the part is unlocked and the player was not told yet.
class CCheckBonusChapterUnlockedAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // False without a project or a profile, or when the notice is due and has no dialog.
    bool Execute() override;
};

class CCollectAchievementAction : public CActionLogic {
public:
    static constexpr const char* kAchievementName = "Achievement";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    reference_ptr<CHierarchyObject> achievement;
};

class CShowExtrasPageAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The page's answer; false when the reference names no page.
    bool Execute() override;

    reference_ptr<CHierarchyObject> page;
};

// Opens "URL" (or the current language's text of "game.json" under that key) through the
// platform's opener, which takes only http, https and mailto links. Always true.
class COpenURLAction : public CActionLogic {
public:
    static constexpr const char* kURLName = "URL";
    static constexpr const char* kInternalBrowserName = "Internal Browser";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::string url;
    // Kept for the data; links always open in the user's own programs.
    bool internalBrowser = false;
};

} // namespace Velto
