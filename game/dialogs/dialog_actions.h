#pragma once
// The script actions that open and close dialogs: show a dialog, hide one as accepted or
// cancelled, show the project's in-game menu. Each fades over 0.125 seconds; the dialog is
// shown over the scene the player sees, whatever hierarchy holds the action.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

namespace Velto {

class CDialog;

class CShowDialogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // False for an empty or dangling "Dialog"; true once asked to show, also when the
    // dialog is shown already.
    bool Execute() override;

    reference_ptr<CDialog> dialog;
};

class CHideDialogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "Is Cancel" decides the outcome; false for an empty or dangling "Dialog".
    bool Execute() override;

    reference_ptr<CDialog> dialog;
    bool isCancel = false;
};

class CShowInGameMenuAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // The dialog "In Game Menu Class Name" names for the current content; false without one.
    bool Execute() override;
};

} // namespace Velto
