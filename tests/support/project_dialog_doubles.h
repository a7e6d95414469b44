#pragma once
// Stand-ins for the classes the project's dialog management and input hooks meet before
// they land: the dialog ("CDialog", with "CInGameMenuDialog", "CQuestionQuitDialog" and
// "CInfoBadScreenSizeDialog" below it) and the extras page container ("CExtrasPageContainer"),
// registered under those names in tests/game/project/project_dialogs_test.cpp, beside a cut-scene
// invoker whose playing the test sets and switchers that log the project's notices.
// Everything they are asked to do goes to one log ("<object> <call>"). The dialog's hide
// completes at once, unless a test holds its fade.
#include "audio/sound/sound_manager.h"
#include "game/inventory/inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project_peers.h"
#include "game/zoom/cutscene_invoker.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/scene_switchers.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/open_dialog.h"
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

class CDialogStandIn : public CHierarchyObject2D, public IOpenDialog, public IProjectDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) override {
        if (!over)
            return;
        StandInLog().push_back(GetName() + " show " + SecondsText(fadeSeconds));
        shownOver_ = over;
        over->OpenDialog(GetSelf(), fadeSeconds);
    }
    void Hide(bool cancelled, float fadeSeconds) override {
        StandInLog().push_back(GetName() + (cancelled ? " cancel " : " accept ") + SecondsText(fadeSeconds));
        if (const std::shared_ptr<CHierarchy> over = shownOver_.lock())
            over->CloseOpenDialogs(GetSelf(), cancelled, fadeSeconds);
    }
    bool ClosesOnBackKey() const override { return closesOnBack; }
    bool ClosesOnEnterKey() const override { return closesOnEnter; }
    bool PausesGame() const override { return pausesGame; }

    void FadeIn(float) override { fading = holdFadeIn; }
    // The fade-out ends at once: the dialog leaves the stack and fires "OnHide".
    void FadeOut(float) override {
        fading = false;
        const std::shared_ptr<CHierarchyObject> self = GetSelf();
        if (const std::shared_ptr<CHierarchy> over = shownOver_.lock())
            over->RemoveOpenDialog(self);
        FireTrigger("OnHide");
    }
    bool IsFading() const override { return fading; }
    void OnCancelHook() override {}
    void OnAcceptHook() override {}

    int FireTrigger(const std::string& name) override {
        if (name == "OnCancel" || name == "OnAccept")
            StandInLog().push_back(GetName() + " " + name);
        return CHierarchyObject2D::FireTrigger(name);
    }
    void Update(float seconds) override {
        StandInLog().push_back(GetName() + " update " + SecondsText(seconds));
        CHierarchyObject2D::Update(seconds);
    }

    bool closesOnBack = true;
    bool closesOnEnter = true;
    bool pausesGame = false;
    // The next fade-in keeps the dialog fading until the test clears it.
    bool holdFadeIn = false;
    bool fading = false;

private:
    std::weak_ptr<CHierarchy> shownOver_;
};

class CInGameMenuStandIn : public CDialogStandIn {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CQuestionQuitStandIn : public CDialogStandIn {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

class CInfoBadScreenSizeStandIn : public CDialogStandIn {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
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

class CExtrasPageContainerStandIn : public CHierarchyObject, public IExtrasPageContainerPeer {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    std::shared_ptr<CHierarchyObject> GetCurrentParentPage() const override { return parentPage.lock(); }
    void ShowPage(const std::shared_ptr<CHierarchyObject>& page) override {
        StandInLog().push_back(GetName() + " page " + (page ? page->GetName() : std::string("none")));
    }

    std::weak_ptr<CHierarchyObject> parentPage;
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
