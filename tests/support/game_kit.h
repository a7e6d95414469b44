#pragma once
// The game suites' kit: a fixture that makes a play or an editor hierarchy with every class
// up to the game layer registered, owned by a fake project that records named sound plays,
// and drives updates at a fixed frame time; an action that writes its event into the kit's
// log; recording doubles of the game's service interfaces (game/objects/game_services.h) and of the
// cursor's layers; and a scope that runs the action probe. Every double writes into one
// shared log, so a test sees the order of calls across services and events. Later game
// suites extend this kit.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/objects/game_services.h"
#include "hierarchy/hierarchy.h"
#include "input/cursor.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "support/hierarchy_doubles.h"
#include "support/null_engine_core.h"

namespace Velto::Test {

using GameKitLog = std::vector<std::string>;

// The log of the running kit fixture; null outside one.
GameKitLog*& ActiveGameKitLog();

// "CGameKitEventAction": writes its event into the kit's log when it runs: its label, or
// without one its name up to "_log" (so actions loaded from saved data log as well). Its
// effect answers `succeeds`; a probe never runs the effect, so nothing is written then.
class CGameKitEventAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool Execute() override {
        if (GameKitLog* log = ActiveGameKitLog()) {
            const std::string name = GetName();
            log->push_back(!label.empty() ? label : name.substr(0, name.rfind("_log")));
        }
        return succeeds;
    }

    std::string label;
    bool succeeds = true;
};

// "CGameKitTriggerRecorder": registered functions named after widget triggers, each writing
// its trigger's name into the kit's log ("OnClick" with its point).
class CGameKitTriggerRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Connects the object's triggers of those names to this recorder; false when one fails.
    bool Watch(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers);

private:
    void Record(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
    void MouseClick() { Record("OnMouseClick"); }
    void MouseLeftClick() { Record("OnMouseLeftClick"); }
    void Click(vec2 point);
    void FadeOutFinished() { Record("OnFadeOutFinished"); }
    void FadeInFinished() { Record("OnFadeInFinished"); }
};

// Installs a double in a service slot for its lifetime; the previous one comes back after.
template <class Interface, Interface* (*Get)(), void (*Set)(Interface*)>
class InstalledService : public Interface {
public:
    explicit InstalledService(GameKitLog& log) : log(log), previous_(Get()) { Set(this); }
    ~InstalledService() override { Set(previous_); }
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;

protected:
    GameKitLog& log;

private:
    Interface* previous_;
};

inline std::string NameOf(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? object->GetName() : std::string("(none)");
}

class RecordingGameHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string& text, bool extraEffect, const color&) override {
        log.push_back("hud show cursor text " + text + (extraEffect ? " (effect)" : ""));
    }
    void HideCursorTextEx(bool) override { log.push_back("hud hide cursor text"); }
    void ShowCursorText(const std::string& text, const color&, const std::string&) override {
        log.push_back("hud show cursor text " + text);
    }
    void HideCursorText() override { log.push_back("hud hide cursor text"); }
    void SetContextObject(const std::shared_ptr<CHierarchyObject>& object) override {
        contextObject = object;
        log.push_back("hud context " + NameOf(object));
    }
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return badUseItemAction; }
    bool GetCursorLabelFont(std::string& outFontName) override { return Answer(cursorLabelFont, outFontName); }
    bool GetHelpLabelFont(std::string& outFontName) override { return Answer(helpLabelFont, outFontName); }

    std::shared_ptr<CHierarchyObject> contextObject;
    std::shared_ptr<CHierarchyObject> badUseItemAction;
    // Empty: no label.
    std::string cursorLabelFont;
    std::string helpLabelFont;

private:
    static bool Answer(const std::string& font, std::string& out) {
        if (font.empty())
            return false;
        out = font;
        return true;
    }
};

class RecordingHintService final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override { log.push_back("cancel hint"); }
    void ShowHintAtPoints(const std::vector<vec2>& points, const vec2&) override {
        log.push_back("hint at " + std::to_string(points.size()) + " points");
    }
    bool ItemHasUseIn(const std::shared_ptr<CHierarchyObject>& content,
                      const std::shared_ptr<CHierarchyObject>& item) override {
        log.push_back("use of " + NameOf(item) + " in " + NameOf(content));
        return itemHasUse;
    }

    // What ItemHasUseIn answers.
    bool itemHasUse = false;
};

class RecordingCommentService final
    : public InstalledService<ICommentService, &GetCommentService, &SetCommentService> {
public:
    using InstalledService::InstalledService;
    void HideAllComments() override { log.push_back("hide all comments"); }
    void SetVoiceOversEnabled(bool enabled) override {
        log.push_back(enabled ? "voice-overs on" : "voice-overs off");
    }
    bool GetMinorCommentFont(std::string& outFontName) override {
        if (minorCommentFont.empty())
            return false;
        outFontName = minorCommentFont;
        return true;
    }

    // Empty: no "Minor" comment.
    std::string minorCommentFont;
};

// Keeps the current used item as the item system would, and logs each change.
class RecordingUsedItemService final
    : public InstalledService<IUsedItemService, &GetUsedItemService, &SetUsedItemService> {
public:
    using InstalledService::InstalledService;
    void SetAsUsedItem(const std::shared_ptr<CHierarchyObject>& instance) override {
        current = instance;
        log.push_back("used item " + NameOf(instance));
    }
    void ClearUsedItem() override {
        current.reset();
        log.push_back("used item cleared");
    }

    std::shared_ptr<CHierarchyObject> current;
};

class RecordingParticleEffects final
    : public InstalledService<IParticleEffectService, &GetParticleEffectService, &SetParticleEffectService> {
public:
    using InstalledService::InstalledService;
    std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                  const std::shared_ptr<CHierarchyObject>& parent) override {
        log.push_back("clone " + NameOf(effectTemplate) + " under " + NameOf(parent));
        return cloneResult;
    }
    void Play(const std::shared_ptr<CHierarchyObject>& effect) override { log.push_back("play " + NameOf(effect)); }
    void StopEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("stop emitters " + NameOf(effect));
    }
    void RestartEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        log.push_back("restart emitters " + NameOf(effect));
    }
    void SetAutoDelete(const std::shared_ptr<CHierarchyObject>& effect, bool on) override {
        log.push_back("auto delete " + NameOf(effect) + (on ? " on" : " off"));
    }
    void SetLooped(const std::shared_ptr<CHierarchyObject>& effect, bool on) override {
        log.push_back("looped " + NameOf(effect) + (on ? " on" : " off"));
    }
    void SetShapeImage(const std::shared_ptr<CHierarchyObject>& effect, const std::string& image) override {
        log.push_back("shape " + NameOf(effect) + " " + image);
    }
    void SetShapeSize(const std::shared_ptr<CHierarchyObject>& effect, const vec2& size) override {
        log.push_back("shape size " + NameOf(effect) + " " + std::to_string(static_cast<int>(size.x)) + "x" +
                      std::to_string(static_cast<int>(size.y)));
    }

    // What a clone answers; empty by default.
    std::shared_ptr<CHierarchyObject> cloneResult;
};

class RecordingInventory final : public InstalledService<IInventoryService, &GetInventoryService, &SetInventoryService> {
public:
    using InstalledService::InstalledService;
    void UseItemOnObject(const std::shared_ptr<CHierarchyObject>& item,
                         const std::shared_ptr<CHierarchyObject>& target) override {
        log.push_back("use " + NameOf(item) + " on " + NameOf(target));
    }
    bool HasSelectedItem() override { return selected; }

    // What HasSelectedItem answers.
    bool selected = false;
};

// The cursor's numbered layers: one entry per layer, the highest present shown.
class RecordingCursor final : public ICursor {
public:
    void SetLayerVisible(std::int32_t layer, bool visible) override { Entry(layer).visible = visible; }
    void SetVisible(bool visible) override { shown = visible; }
    bool IsLayerVisible(std::int32_t layer) override {
        const auto found = layers.find(layer);
        return found != layers.end() && found->second.visible;
    }
    void RemoveLayer(std::int32_t layer) override { layers.erase(layer); }
    SCursorDesc GetCurrentCursor() override { return GetCurrentLayerRecord(); }
    SCursorDesc GetCursor(std::int32_t layer) override {
        const auto found = layers.find(layer);
        return found == layers.end() ? SCursorDesc{} : found->second;
    }
    // An empty name removes the layer.
    bool SetCursor(const SCursorDesc& description) override {
        if (description.name.empty()) {
            layers.erase(description.layer);
            return true;
        }
        layers[description.layer] = description;
        return true;
    }
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale, const vec2& hotSpot,
                   float rotation) override {
        SCursorDesc description;
        description.layer = layer;
        description.name = name;
        description.scale = scale;
        description.hotSpot = hotSpot;
        description.rotation = rotation;
        return SetCursor(description);
    }
    bool SetCursor(std::int32_t layer, const std::string& name, const vec2& scale) override {
        return SetCursor(layer, name, scale, vec2{-1.0f, -1.0f}, 0.0f);
    }
    bool SetCursor(std::int32_t layer, const std::string& name) override {
        return SetCursor(layer, name, vec2{1.0f, 1.0f});
    }
    bool SetCursorType(std::int32_t layer, std::int32_t type) override {
        return SetCursor(layer, "type " + std::to_string(type));
    }
    void RegisterPreset(const std::shared_ptr<CCursorPreset>&) override {}
    void RegisterCustomPreset(const std::shared_ptr<CCursorPreset>&) override {}
    void SetCursorObject(const std::shared_ptr<CCursorObject>&) override {}
    std::string GetCursorImage(const std::string& name, bool) override { return name; }
    vec2 GetCursorSize() override { return vec2{32.0f, 32.0f}; }
    bool GetUseCustomPresets() override { return customPresets; }
    void SetUseCustomPresets(bool use) override { customPresets = use; }
    void RefreshSystemCursor() override {}
    bool IsSystemCursor() override { return true; }
    void ForwardBackEndNotice() override {}
    std::int32_t ForwardBackEndQuery() override { return 0; }
    SCursorDesc& GetCurrentLayerRecord() override {
        if (layers.empty())
            return Entry(-1);
        return layers.rbegin()->second;
    }
    void UpdateAnimation(float) override {}
    void ReapplyIfReady() override {}
    void HideDrawnCursor() override {}

    // The name of the layer, empty when the layer has no entry.
    std::string NameOnLayer(std::int32_t layer) const {
        const auto found = layers.find(layer);
        return found == layers.end() ? std::string() : found->second.name;
    }

    std::map<std::int32_t, SCursorDesc> layers;
    bool shown = true;
    bool customPresets = false;

private:
    SCursorDesc& Entry(std::int32_t layer) {
        SCursorDesc& entry = layers[layer];
        entry.layer = layer;
        return entry;
    }
};

// Runs the action probe for its lifetime: a new probe at the start, the mode off after.
class ActionProbeScope {
public:
    ActionProbeScope();
    ~ActionProbeScope();
    ActionProbeScope(const ActionProbeScope&) = delete;
    ActionProbeScope& operator=(const ActionProbeScope&) = delete;
    bool ProgressFound() const;
};

enum class HierarchyKind { Play, Editor };

class GameKit : public ::testing::Test {
protected:
    // A power of two: frame sums stay exact.
    static constexpr float kFrameTime = 1.0f / 64.0f;

    explicit GameKit(HierarchyKind kind = HierarchyKind::Play) : kind_(kind) {}

    void SetUp() override;
    void TearDown() override;

    bool IsEditor() const { return kind_ == HierarchyKind::Editor; }

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<T>(hierarchy->NewObjectOfClass(name, ClassInfoOf<T>(), parent));
    }
    // An action under the object's event that writes the event's name into the log.
    std::shared_ptr<CGameKitEventAction> LogEvent(const std::shared_ptr<CHierarchyObject>& object,
                                                  const std::string& event);
    // The hierarchy's update, count times at the fixed frame time.
    void RunFrames(int count);
    // Another play hierarchy of the kit's owner (a saved form is read into it), cleared at
    // tear-down: a hierarchy keeps itself alive until it is cleared.
    std::shared_ptr<CHierarchy> MakeSecondHierarchy();
    GameKitLog TakeLog() { return std::exchange(log, {}); }
    // A recorder in the hierarchy watching the object's triggers of those names.
    std::shared_ptr<CGameKitTriggerRecorder> WatchTriggers(const std::shared_ptr<CHierarchyObject>& object,
                                                           const std::vector<std::string>& triggers);

    NullEngineCore core;
    std::shared_ptr<RecordingCursor> cursor = std::make_shared<RecordingCursor>();
    std::shared_ptr<FakeHierarchyOwner> owner;
    std::shared_ptr<CHierarchy> hierarchy;
    GameKitLog log;

private:
    HierarchyKind kind_;
    std::vector<std::shared_ptr<CHierarchy>> secondHierarchies_;
};

// The same fixture over both kinds of hierarchy.
class GameKitByKind : public GameKit, public ::testing::WithParamInterface<HierarchyKind> {
protected:
    GameKitByKind() : GameKit(GetParam()) {}
};

inline std::string HierarchyKindName(const ::testing::TestParamInfo<HierarchyKind>& info) {
    return info.param == HierarchyKind::Play ? "Play" : "Editor";
}

} // namespace Velto::Test
