// The project's frame: the update's fixed order of steps and the render of the scene.
#include "game/project/project.h"

#include "audio/music/music_manager.h"
#include "audio/sound/sound_manager.h"
#include "core/in_game_console.h"
#include "core/kyve_interface.h"
#include "game/project/project_achievements.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "input/input.h"

namespace Velto {

void CProject::Update(double frameTime) {
    UpdateConsole(static_cast<float>(frameTime));
    const float dt = static_cast<float>(frameTime * timeScale_);
    // While auto-play runs the request waits.
    if (IsInputResetRequested() && !autoPlay_) {
        ResetInput();
        ClearInputResetRequest();
    }
    if (sceneHierarchy_)
        DispatchInput();
    UpdateCursorArea();
    PollDeveloperKeys();
    if (renderToBitmapCountdown_ > 0.0f) {
        renderToBitmapCountdown_ -= dt;
        if (renderToBitmapCountdown_ <= 0.0f)
            QueryRenderToBitmap();
    }
    UpdateProjectTree(dt);
    dialogOpen_ = autoPlay_ ? false : UpdateDialogs(dt);
    // Made once: the name is too long to be kept inline.
    static const std::string kUpdateWorkingThread = "UpdateWorkingThread";
    FireTrigger(kUpdateWorkingThread);
    const CHierarchy* tree = GetOwningHierarchy();
    if (tree == nullptr || !tree->IsEditorMode()) {
        // Waits and fades of sounds stand still while a dialog is shown; the music goes on.
        UpdateSoundManager(dialogOpen_ ? 0.0f : dt);
        UpdateMusicManager(dt);
    }
    // No switch may touch the node registry while the preload fills what it will hold.
    PollPreload();
    if (!IsPreloading())
        CheckSwitchRequests();
    // A DoSwitchMap connected since the last update runs here, once, before the scene moves.
    FireTrigger("SwitchMap");
    RemoveTrigger("SwitchMap");
    if (sceneHierarchy_) {
        // An open dialog freezes the scene, not the project tree.
        const float sceneTime = dialogOpen_ ? 0.0f : dt;
        UpdateSceneHierarchy(sceneTime);
        UpdateCursor(sceneTime);
    }
    if (autoPlay_ && RunAutoPlayStep())
        NotifySceneHierarchy(8);
    UpdateAchievements();
}

void CProject::UpdateConsole(float seconds) {
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole())
        console->Update(seconds);
}

void CProject::ResetInput() {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr)
        input->ResetState(true);
}

void CProject::DispatchInput() {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr)
        input->ProcessInput(sceneHierarchy_);
}

void CProject::UpdateProjectTree(float seconds) {
    // The songs and playlists are project nodes: they count their delays and fades here.
    if (CHierarchy* tree = GetOwningHierarchy())
        tree->Update(seconds);
}

void CProject::UpdateSoundManager(float seconds) { CSoundManager::UpdateInstance(seconds); }

void CProject::UpdateMusicManager(float seconds) {
    const std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    if (!music)
        return;
    // Playlists synced with cutscenes ask whether a dialog is shown; the weak link lets a
    // project that goes away answer no. Set again only when another project set it last:
    // the query's function is made on the heap.
    static std::weak_ptr<CRttiClass> queryOwner;
    std::weak_ptr<CRttiClass> self = LockSelf();
    if (queryOwner.owner_before(self) || self.owner_before(queryOwner) || queryOwner.expired()) {
        queryOwner = self;
        SetMusicDialogQuery([self] {
            const std::shared_ptr<CRttiClass> project = self.lock();
            return project && static_cast<CProject*>(project.get())->IsDialogOpen();
        });
    }
    music->Update(seconds);
}

void CProject::UpdateSceneHierarchy(float seconds) {
    // A project whose own tree is the scene has advanced it with the project tree.
    if (sceneHierarchy_ && sceneHierarchy_.get() != GetOwningHierarchy())
        sceneHierarchy_->Update(seconds);
}

void CProject::UpdateCursor(float seconds) {
    IKyve* core = GetEngineCore();
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        cursor->UpdateAnimation(seconds);
}

// The achievements store has its hierarchy only once the preload is taken over.
void CProject::UpdateAchievements() {
    if (IsPreloading())
        return;
    if (const std::shared_ptr<CProject_Achievements> achievements = GetAchievements())
        achievements->UpdateAchievements();
}

bool CProject::GetRendererClientSize(int& outWidth, int& outHeight) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IGfxRenderer> renderer = core != nullptr ? core->GetRenderer() : nullptr;
    return renderer && renderer->GetClientSize(outWidth, outHeight);
}

// The host's render draws the scene hierarchy, which ends with the renderer's frame pass.
// When the scene hierarchy is the project's own tree, its render calls this again as the
// root object's render, which draws the children.
void CProject::Render() {
    if (renderingTree_) {
        CHierarchyRoot::Render();
        return;
    }
    if (autoPlay_ && !renderWhileAutoPlaying_)
        return;
    if (sceneHierarchy_) {
        renderingTree_ = true;
        sceneHierarchy_->Render();
        renderingTree_ = false;
    }
    int width = 0;
    int height = 0;
    if (GetRendererClientSize(width, height) && (width != clientSize_[0] || height != clientSize_[1])) {
        clientSize_ = {width, height};
        ApplyInputMapping();
    }
}

std::shared_ptr<CRttiClass> CProject::GetSceneRoot() {
    return sceneHierarchy_ ? sceneHierarchy_->GetRoot() : nullptr;
}

std::shared_ptr<CRttiClass> CProject::HitTestAtPointer() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    if (!sceneHierarchy_ || !input)
        return nullptr;
    return sceneHierarchy_->HitTest(input->GetPointerPosition(), false);
}

void CProject::ReadAchievements() {
    if (const std::shared_ptr<CProject_Achievements> achievements = GetAchievements())
        achievements->GetContainer();
}

} // namespace Velto
