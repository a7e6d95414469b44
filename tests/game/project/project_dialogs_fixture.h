#pragma once
// The fixture of the project's dialog, navigation-key and input-hook tests: the mini
// project loaded as a "CTestDialogProject" over an engine core with the real input
// service and widgets input manager, whose cursor records its
// requests and whose sound manager logs the hold on its sounds; a scene hierarchy with a
// 2D scene "Scene" owned by the project (NewScene gives a fresh one), a dialog hierarchy of type 0 holding the menu
// "Menu", the dialog "Options", the quit question "Quit" and the notice "BadSize"; the
// project's events logged to the stand-ins' log as "event <name>".
#include "game/project/project.h"
#include "game/project/project_game_content.h"
#include "hierarchy/hierarchy.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/rtti_cast.h"
#include "support/game_kit.h"
#include "support/mini_project.h"
#include "support/project_dialog_doubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// The project with the per-frame steps the tests call one by one.
class CTestDialogProject : public CProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    using CProject::UpdateCursorArea;
    using CProject::UpdateDialogs;
};

// Logs the project's dialog events.
class CDialogEventRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Opened() { StandInLog().push_back("event OnOpenDialog"); }
    void Shown() { StandInLog().push_back("event OnShowDialog"); }
    void Hidden() { StandInLog().push_back("event OnHideDialog"); }
};

class ProjectDialogsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<CHierarchy> Make() {
        made.push_back(CreateHierarchy(false, false));
        return made.back();
    }
    template <class T = CHierarchyObject>
    std::shared_ptr<T> Add(const std::shared_ptr<CHierarchy>& hierarchy, const std::string& name,
                           const std::string& className, std::shared_ptr<CHierarchyObject> parent = nullptr) {
        if (!parent)
            parent = hierarchy->GetRoot();
        auto object = DynamicCast<T>(hierarchy->NewObject(name, className, parent));
        EXPECT_TRUE(object) << name << " " << className;
        return object;
    }
    // The previous scene hierarchy is cleared.
    void NewScene();
    // The current node by its path below the project ("" for none) and its game content.
    void Enter(const std::string& nodePath);
    std::shared_ptr<CWidgetsInputManager> Manager() const;
    CActiveWidgetsFilter& Filter() const { return Manager()->GetActiveFilter(); }
    std::vector<std::string> TakeLog() { return std::exchange(StandInLog(), {}); }
    // The name the layer's request shows, "none" without one.
    std::string CursorLayer(std::int32_t layer) const {
        const auto found = cursor->layers.find(layer);
        return found != cursor->layers.end() ? found->second.name : "none";
    }

    MiniProject mini;
    std::shared_ptr<RecordingCursor> cursor = std::make_shared<RecordingCursor>();
    std::shared_ptr<CHoldLoggingSoundManager> sound = std::make_shared<CHoldLoggingSoundManager>();
    std::shared_ptr<CTestDialogProject> project;
    std::shared_ptr<CProject_GameContent> mainGame;
    std::shared_ptr<CHierarchy> scene;
    std::shared_ptr<CHierarchyObject> scene2D;
    std::shared_ptr<CHierarchy> dialogs;
    std::shared_ptr<CLoggingInGameMenu> menu;
    std::shared_ptr<CLoggingDialog> options;
    std::shared_ptr<CLoggingQuitQuestion> quit;
    std::shared_ptr<CLoggingBadScreenSizeInfo> badSize;
    std::vector<std::shared_ptr<CHierarchy>> made;
};

} // namespace Velto::Test
