#include "game/dialogs/dialog_classes.h"

#include "game/dialogs/bonus_chapter_unlocked_dialog.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/dialog_actions.h"
#include "game/dialogs/info_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/dialogs/question_skip_minigame_dialog.h"

namespace Velto {

void RegisterDialogClasses() {
    CDialog::StaticClassInfo();
    CInfoDialog::StaticClassInfo();
    CInfoListFullDialog::StaticClassInfo();
    CInfoBadProfileNameDialog::StaticClassInfo();
    CInfoNoProfileSelectedDialog::StaticClassInfo();
    CInfoBadScreenSizeDialog::StaticClassInfo();
    CInfoNoSoundCardDialog::StaticClassInfo();
    CQuestionDialog::StaticClassInfo();
    CQuestionQuitDialog::StaticClassInfo();
    CQuestionBackToMenuDialog::StaticClassInfo();
    CQuestionSkipMinigameDialog::StaticClassInfo();
    CBonusChapterUnlockedDialog::StaticClassInfo();
    CShowDialogAction::StaticClassInfo();
    CHideDialogAction::StaticClassInfo();
    CShowInGameMenuAction::StaticClassInfo();
}

} // namespace Velto
