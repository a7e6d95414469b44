#pragma once
// What the project's dialog management and input hooks meet in their tests: logging
// subclasses of the game's dialogs under test names ("CTestDialog", "CTestInGameMenuDialog",
// "CTestQuestionQuitDialog", "CTestInfoBadScreenSizeDialog"), an extras page that logs its
// showing ("CTestExtrasPage"), a cut-scene invoker whose playing the test sets and
// switchers that log the project's notices, registered in
// tests/game/project/project_dialogs_test.cpp. Everything they are asked to do goes to one log
// ("<object> <call>").
#include "audio/sound/sound_manager.h"
#include "game/dialogs/dialog.h"
#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "game/dialogs/info_dialog.h"
#include "game/dialogs/question_dialog.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project_peers.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "scene/cutscene_peers.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

inline std::vector<std::string>& StandInLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string SecondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// A dialog class of the game that logs what the project asks of it ("<name> show 0.125",
// "<name> accept 0.125", "<name> OnCancel", "<name> update 0.5") and answers the key and
// pause questions as the test sets them. Its fades end at once, unless a test holds the
// fade-in.
struct SLoggedDialogAnswers {
    virtual ~SLoggedDialogAnswers() = default;
    bool closesOnBack = true;
    bool closesOnEnter = true;
    bool pausesGame = false;
    // The next fade-in keeps the dialog fading until the test ends it (StopFade).
    bool holdFadeIn = false;
};

template <class Base>
class CLoggingDialogOf : public Base, public SLoggedDialogAnswers {
public:
    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override {
        if (!over)
            return;
        StandInLog().push_back(this->GetName() + " show " + SecondsText(fadeSeconds));
        Base::Show(over, fadeSeconds);
    }
    using Base::Show;
    void Hide(bool cancelled, float fadeSeconds) override {
        StandInLog().push_back(this->GetName() + (cancelled ? " cancel " : " accept ") + SecondsText(fadeSeconds));
        Base::Hide(cancelled, fadeSeconds);
    }
    using Base::Hide;
    bool CancelsOnEscape() const override { return closesOnBack; }
    bool AcceptsOnEnter() const override { return closesOnEnter; }
    bool CountsAsOpenDialog() const override { return pausesGame; }
    void FadeIn(float seconds) override {
        Base::FadeIn(seconds);
        if (!holdFadeIn)
            this->StopFade();
    }
    void FadeOut(float) override { Base::FadeOut(0.0f); }
    int FireTrigger(const std::string& name) override {
        if (name == "OnCancel" || name == "OnAccept")
            StandInLog().push_back(this->GetName() + " " + name);
        return Base::FireTrigger(name);
    }
    void Update(float seconds) override {
        StandInLog().push_back(this->GetName() + " update " + SecondsText(seconds));
        Base::Update(seconds);
    }
};

inline SLoggedDialogAnswers& AnswersOf(CDialog& dialog) { return dynamic_cast<SLoggedDialogAnswers&>(dialog); }

// "CTestDialog".
class CLoggingDialog : public CLoggingDialogOf<CDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// "CTestInGameMenuDialog": the project's in-game menu once its "In Game Menu Class Name"
// names it.
class CLoggingInGameMenu : public CLoggingDialogOf<CDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// "CTestQuestionQuitDialog".
class CLoggingQuitQuestion : public CLoggingDialogOf<CQuestionQuitDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// "CTestInfoBadScreenSizeDialog".
class CLoggingBadScreenSizeInfo : public CLoggingDialogOf<CInfoBadScreenSizeDialog> {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The real invoker whose playing the test sets. "CTestCutsceneInvoker".
class CCutsceneInvokerStandIn : public CCutsceneInvoker {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool IsPlaying() const override { return playing; }
    void StopAnimations() override {
        StandInLog().push_back(GetName() + " skip");
        playing = false;
    }

    bool playing = false;
};

// An extras page of the real container that logs its showing.
class CTestExtrasPage : public CExtrasPage {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void ShowSelf(bool instant) override {
        StandInLog().push_back(GetName() + " shown");
        CExtrasPage::ShowSelf(instant);
    }
};

// A switcher that logs the project's touch notices ("touched") and glow requests ("lit").
class CTestTouchSwitcher : public CHierarchySwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnProjectTap(const std::shared_ptr<CHierarchyObject>&) override {
        StandInLog().push_back(GetName() + " touched");
    }
    void HighlightForHint(bool byHint) override {
        StandInLog().push_back(GetName() + (byHint ? " lit as hint" : " lit"));
    }
};

// Derives from the location switcher: not one for the missed-tap glow.
class CTestDerivedLocationSwitcher : public CLocationSwitcher {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnProjectTap(const std::shared_ptr<CHierarchyObject>&) override {
        StandInLog().push_back(GetName() + " touched");
    }
    void HighlightForHint(bool byHint) override {
        StandInLog().push_back(GetName() + (byHint ? " lit as hint" : " lit"));
    }
};

// A location switcher's glow first hides every comment: "comments hidden", installed for
// its lifetime.
class LoggingCommentService final : public ICommentService {
public:
    LoggingCommentService() : previous_(GetCommentService()) { SetCommentService(this); }
    ~LoggingCommentService() override { SetCommentService(previous_); }
    LoggingCommentService(const LoggingCommentService&) = delete;
    LoggingCommentService& operator=(const LoggingCommentService&) = delete;
    void HideAllComments() override { StandInLog().push_back("comments hidden"); }
    void SetVoiceOversEnabled(bool) override {}
    bool GetMinorCommentFont(std::string&) override { return false; }

private:
    ICommentService* previous_;
};

// The game's inventory with the selected-item hold, installed for its lifetime.
class CTestInventory : public CInventory, public ISelectedItemPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    CTestInventory() { SelectedItemPeerSlot() = this; }
    ~CTestInventory() override {
        if (SelectedItemPeerSlot() == this)
            SelectedItemPeerSlot() = nullptr;
    }

    void ReleaseSelectedItem() override { StandInLog().push_back("inventory release"); }
};

// The engine core's sound manager, logging the hold on every sound.
class CHoldLoggingSoundManager final : public CSoundManager {
public:
    void SetAllHeld(bool held) override {
        StandInLog().push_back(held ? "sounds held" : "sounds released");
        CSoundManager::SetAllHeld(held);
    }
};

} // namespace Velto::Test
