#pragma once
// The fixture of the dialog suites: the project dialog fixture (the mini project as the
// dialogs' owner, its current scene hierarchy with the 2D scene "Scene", the dialog
// hierarchy of type 0, the project's events in the log) with a profile manager of the
// test's own and a recording graphics renderer. Dialogs made through MakeDialog log their
// events to the same log ("<dialog> <event>"), their accept and cancel hooks
// ("<dialog> accepted") and their "OnAccept", "OnCancel" and "OnOpen" action lists
// ("<dialog> OnAccept actions").
#include "game/dialogs/dialog.h"
#include "game/project/project_dialogs_fixture.h"
#include "scripting/action_logic.h"
#include "support/gfx_doubles.h"
#include "support/profile_doubles.h"

#include <memory>
#include <string>

namespace Velto::Test {

// Logs the events of the dialogs it watches.
class CDialogEventLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "OnAccept", "OnCancel", "OnDialogHide", "OnDialogHiden" and "OnHide".
    void Watch(const std::shared_ptr<CHierarchyObject>& dialog);

private:
    static void Note(const SEventCallInfo& info, const char* event);
    void Accept(const SEventCallInfo& info) { Note(info, "OnAccept"); }
    void Cancel(const SEventCallInfo& info) { Note(info, "OnCancel"); }
    void DialogHide(const SEventCallInfo& info) { Note(info, "OnDialogHide"); }
    void DialogHiden(const SEventCallInfo& info) { Note(info, "OnDialogHiden"); }
    void Hidden(const SEventCallInfo& info) { Note(info, "OnHide"); }
};

// Logs its accept and cancel hooks. "CTestHookDialog".
class CHookLoggingDialog : public CDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    void OnAccepted() override;
    void OnCancelled() override;
};

// Logs its own name when it runs.
class CNamedLogAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class DialogFixture : public ProjectDialogsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A watched dialog of the class with its three action lists.
    template <class T = CDialog>
    std::shared_ptr<T> MakeDialog(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& name,
                                  const std::string& className, std::shared_ptr<CHierarchyObject> parent = nullptr) {
        std::shared_ptr<T> dialog = Add<T>(hierarchy, name, className, std::move(parent));
        if (dialog)
            Watch(dialog);
        return dialog;
    }
    void Watch(const std::shared_ptr<CDialog>& dialog);
    // The hierarchy's update, in steps of at most 50 milliseconds.
    static void Step(const std::shared_ptr<CHierarchy>& hierarchy, float seconds);

    std::shared_ptr<RecordingProfileManager> profiles = std::make_shared<RecordingProfileManager>();
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CDialogEventLog> events;

private:
    std::shared_ptr<IGfxRenderer> previousRenderer_;
};

} // namespace Velto::Test
