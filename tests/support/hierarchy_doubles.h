/*
 * Replaces the services around a hierarchy with objects that log calls as plain strings or values
 * and answer from public fields. A test sets the fields, drives the hierarchy and then reads the
 * logs. FakeHierarchyOwner is reached as a hierarchy's owner and holds its own call queue and fade
 * registry, while the hook doubles register their address in a global slot when constructed and
 * empty it when destroyed. That slot is set to null, not to its earlier value, so two doubles of
 * one kind must not overlap in time.
 */
#pragma once
// Doubles of what the hierarchy asks of higher layers: the project that owns
// a hierarchy (switch state, mechanics sounds, delayed calls, registration
// list), the widgets' input answers, the input service, the comment voice,
// the sound manager and the editor-mode listener. Each hook double installs itself for its own lifetime.
#include "core/editor_mode_listener.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/delayed_call.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_owner.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/input_target_hook.h"
#include "hierarchy/sound_hook.h"
#include "scene/fade_registry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

// Holds delayed calls until a test runs them by hand, so no time has to pass.
class RecordingDelayedCallQueue final : public IDelayedCallQueue {
public:
    void Add(const std::shared_ptr<CDelayedCall>& call) override {
        // While disabled, the queue drops a call for good; enabling it later does not bring the
        // call back.
        if (enabled)
            calls.push_back(call);
    }
    void RunAll() {
        std::vector<std::shared_ptr<CDelayedCall>> due;
        // The list is swapped out before anything runs, so a call that adds another neither
        // disturbs the loop nor runs in the same pass. If A adds B while running, this RunAll runs
        // A and the next one runs B.
        due.swap(calls);
        for (const auto& call : due)
            call->Run();
    }

    bool enabled = true;
    std::vector<std::shared_ptr<CDelayedCall>> calls;
};

// An owner object outside any hierarchy; it answers from its fields. Made
// with MakeFakeOwner (it needs its self pointer).
class FakeHierarchyOwner : public CHierarchyObject, public IHierarchyOwner {
public:
    bool IsSwitchPending() override { return switchPending; }
    bool IsAutoPlaying() const override { return autoPlaying; }
    bool PlayMechanicsSound(const std::string& name) override {
        // The name is logged before the answer is worked out, so a sound missing from
        // mechanicsSounds still shows in playedSounds although the result is false.
        playedSounds.push_back(name);
        return mechanicsSounds.count(name) != 0;
    }
    void PlayMechanicsSoundById(std::int32_t number) override { playedIds.push_back(number); }
    void RegisterMechanicsSound(const std::string& name) override { registeredSounds.push_back(name); }
    std::shared_ptr<IDelayedCallQueue> GetDelayedCallQueue() override { return queue; }
    void AddToRegistrationList(const std::weak_ptr<CHierarchyObject>& object) override {
        registrationList.push_back(object);
    }
    std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& name, std::int32_t edition) override {
        // The query is logged whether or not a template is found. The edition shows up in this
        // text but plays no part in the lookup: "Lamp" in edition 2 logs "Lamp/2" and returns
        // whatever is stored under "Lamp".
        templateQueries.push_back(name + "/" + std::to_string(edition));
        const auto found = templates.find(name);
        return found == templates.end() ? nullptr : found->second;
    }
    std::shared_ptr<CHierarchyObject> FindTemplateForCurrentContent(const std::string& name) override {
        // Goes through FindTemplate, so the query is logged too, with currentEdition after the
        // slash.
        return FindTemplate(name, currentEdition);
    }
    void RegisterFadeScenario(const std::shared_ptr<CHierarchyObject>& scenario) override { fades.Register(scenario); }
    void UnregisterFadeScenario(const CHierarchyObject& scenario) override { fades.Unregister(scenario); }
    float GetFadeDuration(std::int32_t direction, std::int32_t type) override {
        // The answer comes from a real CFadeRegistry, so it depends on the scenarios registered
        // through this owner and not on a preset value.
        return fades.GetFadeDuration(direction, type);
    }
    // Answers only once a test set one.
    bool GetSceneNativeResolution(vec2& outSize) override {
        // The height alone decides: a resolution of 1024 by 0 counts as unset, and outSize is then
        // left as the caller had it.
        if (nativeResolution.y <= 0.0f)
            return false;
        outSize = nativeResolution;
        return true;
    }

    bool IsOwnerDialogOpen() override { return dialogOpen; }
    void MarkZoomClosed() override { ++zoomClosedMarks; }
    void PostAchievementEvent(const AchievementEvent& event) override { achievementEvents.push_back(event); }

    bool switchPending = false;
    bool autoPlaying = false;
    vec2 nativeResolution{};
    bool dialogOpen = false;
    std::int32_t zoomClosedMarks = 0;
    std::vector<AchievementEvent> achievementEvents;
    std::set<std::string> mechanicsSounds;
    std::vector<std::string> playedSounds;
    std::vector<std::int32_t> playedIds;
    std::vector<std::string> registeredSounds;
    std::shared_ptr<RecordingDelayedCallQueue> queue = std::make_shared<RecordingDelayedCallQueue>();
    // Weak references, so being listed here does not keep an object alive; a test must hold it
    // elsewhere to find it again.
    std::vector<std::weak_ptr<CHierarchyObject>> registrationList;
    // Template objects by name, whatever the edition; each query as "name/edition".
    std::map<std::string, std::shared_ptr<CHierarchyObject>> templates;
    std::int32_t currentEdition = 1;
    std::vector<std::string> templateQueries;
    CFadeRegistry fades;
};

// The self pointer can be attached once a shared_ptr owns the object, which is why this is a
// function and not a constructor. The GUID is fixed, so two owners made here share it.
inline std::shared_ptr<FakeHierarchyOwner> MakeFakeOwner() {
    auto owner = std::make_shared<FakeHierarchyOwner>();
    owner->AttachSelf(owner, KYVE_GUID{{0x0F0F0F0Fu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
    return owner;
}

// Widgets named in the set are refused as the active-widgets filter would.
class FakeInputTargetHook final : public IInputTargetHook {
public:
    // The hook keeps this object's address, which is why the double cannot be copied: a copy would
    // not be the installed one, yet its destructor would uninstall the original.
    FakeInputTargetHook() { SetInputTargetHook(this); }
    ~FakeInputTargetHook() override { SetInputTargetHook(nullptr); }
    FakeInputTargetHook(const FakeInputTargetHook&) = delete;
    FakeInputTargetHook& operator=(const FakeInputTargetHook&) = delete;

    // The match is by name, so two widgets with the same name are refused together. With an empty
    // set every widget is allowed.
    bool IsWidgetAllowed(const CHierarchyObject& widget) override { return filteredOut.count(widget.GetName()) == 0; }

    std::set<std::string> filteredOut;
};

class RecordingSoundHook final : public ISoundHook {
public:
    RecordingSoundHook() { SetSoundHook(this); }
    ~RecordingSoundHook() override { SetSoundHook(nullptr); }
    RecordingSoundHook(const RecordingSoundHook&) = delete;
    RecordingSoundHook& operator=(const RecordingSoundHook&) = delete;

    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        // The empty weak_ptr locks to null, so a caller sees a sound that has no live instance.
        return {};
    }

    std::vector<std::string> played;
};

// Logs each report as "kind name".
class RecordingEditorModeListener final : public IEditorModeListner {
public:
    RecordingEditorModeListener() { SetEditorModeListener(this); }
    ~RecordingEditorModeListener() override { SetEditorModeListener(nullptr); }
    RecordingEditorModeListener(const RecordingEditorModeListener&) = delete;
    RecordingEditorModeListener& operator=(const RecordingEditorModeListener&) = delete;

    void OnObjectDeleted(const std::shared_ptr<CHierarchyObject>& object) override { Add("destroyed", object); }
    void OnObjectCreated(const std::shared_ptr<CHierarchyObject>& object) override { Add("created", object); }
    void OnPropertyChanged(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<IProperty>&) override {
        Add("property", object);
    }
    void ShowMessage(std::int32_t kind, const std::string& caption, const std::string& text) override {
        // The short log gets the caption alone, to keep its order among the other reports; the
        // kind and the text are kept in messages.
        reports.push_back("message " + caption);
        messages.push_back({kind, caption, text});
    }
    void OnObjectReparented(const std::shared_ptr<CHierarchyObject>& object, const std::shared_ptr<CHierarchyObject>&,
                            const std::shared_ptr<IHierarchy>&) override {
        Add("reparented", object);
    }
    void OnObjectMovedBackward(const std::shared_ptr<CHierarchyObject>& object) override { Add("backward", object); }
    void OnObjectMovedForward(const std::shared_ptr<CHierarchyObject>& object) override { Add("forward", object); }
    void OnObjectRenamed(const std::shared_ptr<CHierarchyObject>& object) override { Add("renamed", object); }

    struct Message {
        std::int32_t kind;
        std::string caption;
        std::string text;
    };

    std::vector<std::string> reports;
    std::vector<Message> messages;

private:
    void Add(const char* kind, const std::shared_ptr<CHierarchyObject>& object) {
        reports.push_back(std::string(kind) + " " + (object ? object->GetName() : std::string("<none>")));
    }
};

// Logs what the hierarchy asks of the input service and answers from its fields.
class RecordingInputServiceHook final : public IInputServiceHook {
public:
    RecordingInputServiceHook() { SetInputServiceHook(this); }
    ~RecordingInputServiceHook() override { SetInputServiceHook(nullptr); }
    RecordingInputServiceHook(const RecordingInputServiceHook&) = delete;
    RecordingInputServiceHook& operator=(const RecordingInputServiceHook&) = delete;

    void ForgetObject(const CHierarchyObject& object) override { calls.push_back("forget " + object.GetName()); }
    // The two cases are logged as different texts, so a test can tell which flag was passed by
    // comparing strings.
    void ClearKeyStates(bool keep) override { calls.push_back(keep ? "clear keeping" : "clear all"); }
    bool WasLastPointerInside() override { return pointerInside; }
    bool IsCurrentCursorTypeNotTwo() override { return cursorTypeNotTwo; }

    bool pointerInside = true;
    bool cursorTypeNotTwo = true;
    std::vector<std::string> calls;
};

// Writes into a vector that the test owns, so voice calls can be put in one order with other
// events logged there. The vector must outlive this double.
class RecordingCommentVoice final : public ICommentVoiceHook {
public:
    explicit RecordingCommentVoice(std::vector<std::string>& into) : log(into) { SetCommentVoiceHook(this); }
    ~RecordingCommentVoice() override { SetCommentVoiceHook(nullptr); }
    RecordingCommentVoice(const RecordingCommentVoice&) = delete;
    RecordingCommentVoice& operator=(const RecordingCommentVoice&) = delete;

    void PlayCurrentVoice(bool play, bool halfVolume) override {
        // The flags are joined in a fixed order: play at half volume gives "voice play half", and
        // a plain stop gives "voice stop".
        log.push_back(std::string("voice ") + (play ? "play" : "stop") + (halfVolume ? " half" : ""));
    }

    std::vector<std::string>& log;
};

// Animates until a fast-forward (CHierarchy::FinishAllAnimations) stops it, and runs a step
// then, while the hierarchy is finishing its animations.
class FinishingProbe final : public CHierarchyObject {
public:
    bool IsAnimating(float& remainingSeconds) const override {
        // Reports no time left even while it is animating, so a caller must go by the returned
        // flag and not by the seconds.
        remainingSeconds = 0.0f;
        return animating;
    }
    void StopAnimations() override {
        // The flag falls before the step runs, so a step that asks IsAnimating already gets false.
        // The step runs on each StopAnimations call, not just the first.
        animating = false;
        if (onStop)
            onStop();
    }
    bool animating = true;
    std::function<void()> onStop;
};

} // namespace Velto::Test
