/*
 * Surrounds a base minigame with recording doubles and wires them together at set-up. The kit
 * makes the host the hierarchy's owner and the hierarchy the host's current scene. The host and
 * the test minigame write through KitLine, which looks up the active log, while the HUD and the
 * reporter write to the log they were built with. The test minigame logs a call first and then
 * hands solving and triggers to the real base, so lines caused by the call follow it. The free
 * helpers count random draws, load scenes and search the object tree.
 */
#pragma once
// The minigame suites' kit: the game kit with a project-like owner (a game clock the test
// sets, the current scene, saves, achievement events and mechanics sounds), a HUD that
// records the minigame operations, an event reporter, and a minigame class that writes its
// hooks and triggers into the kit's log. Everything lands in one log, so a test reads the
// order of calls across services.
#include "game/objects/game_services.h"
#include "support/event_reporter_double.h"
#include "game/project/project_peers.h"
#include "core/random.h"
#include "hierarchy/achievement_event.h"
#include "io/memory_stream_reader.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/base_minigame.h"
#include "support/game_kit.h"
#include "support/test_support.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Drops the line when no kit log is active, so the classes below may also be used where no kit is
// running.
inline void KitLine(const std::string& line) {
    if (GameKitLog* log = ActiveGameKitLog())
        log->push_back(line);
}

// "CTestMinigame": the hooks of a concrete minigame, logged; Solve finishes unless told not to.
class CTestMinigame : public CBaseMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // This hook and BuildBoard replace the base versions without calling them;
    // IsFirstTimeInitialized separates a new minigame from a loaded one in the log.
    void InitMinigame() override { KitLine(IsFirstTimeInitialized() ? "init fresh" : "init loaded"); }
    void BuildBoard() override { KitLine("build board"); }
    // Logged before the base call, so the finishing lines come after "solve". With solveFinishes
    // off, nothing but the line happens.
    void Solve() override {
        KitLine("solve");
        if (solveFinishes)
            CBaseMinigame::Solve();
    }
    int FireTrigger(const std::string& name) override {
        KitLine("trigger " + name);
        return CBaseMinigame::FireTrigger(name);
    }
    using CBaseMinigame::HudBelongsHere;

    bool solveFinishes = true;
};

// Draws of the engine's generator taken since EngineSeedRand(seed): where the next draws stand
// in the seeded sequence, or -1 past limit. Leaves the generator in that sequence.
inline int DrawsSinceSeed(unsigned seed, int limit) {
    // Four draws in a row serve as the fingerprint of the position, since a single value may well
    // recur in the sequence.
    std::array<int, 4> next{};
    for (int& value : next)
        value = EngineRand();
    EngineSeedRand(seed);
    std::vector<int> sequence;
    // The extra four let the comparison at the last position read inside the vector: with limit 10
    // there are 14 values, and position 10 uses 10 to 13. The generator ends limit + 4 draws after
    // the seed.
    for (int k = 0; k < limit + 4; ++k)
        sequence.push_back(EngineRand());
    for (int at = 0; at <= limit; ++at)
        if (std::equal(next.begin(), next.end(), sequence.begin() + at))
            return at;
    return -1;
}

// A text map of tests/data (a scene fixture) loaded into the hierarchy.
inline bool LoadSceneFixture(CHierarchy& hierarchy, const std::string& dataFile) {
    const std::string text = ReadFileBytes(DataFile(dataFile));
    // Reads from the string's own buffer, so the string must outlive the reader. A text that gives
    // no node makes the function answer false with nothing loaded.
    CMemoryStreamReader reader(text.data(), static_cast<std::uint32_t>(text.size()), dataFile.c_str());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    return node && hierarchy.LoadFromXml(*node);
}

// The first object of the class under the object, depth first.
template <class T>
std::shared_ptr<T> FindFirstOf(const std::shared_ptr<CHierarchyObject>& object) {
    if (!object)
        return nullptr;
    // The object itself is tested before its children, so a search started at an object of class T
    // returns that object.
    if (std::shared_ptr<T> found = DynamicCast<T>(object))
        return found;
    for (CHierarchyObject* child : object->GetChildren())
        if (std::shared_ptr<T> found = FindFirstOf<T>(child->GetSelf()))
            return found;
    return nullptr;
}

class MinigameHostOwner : public FakeHierarchyOwner, public IMinigameHost {
public:
    std::uint32_t GetGameContentValue() const override { return clock; }
    // Held weakly, so the host does not keep the scene alive; the answer is null once it is gone.
    std::shared_ptr<CHierarchy> GetCurrentScene() const override { return current.lock(); }
    void RequestSave() override { KitLine("request save"); }
    void PostAchievementEvent(const AchievementEvent& event) override {
        std::string line = "event " + std::to_string(event.eventId) + "/" + std::to_string(event.eventKind);
        // The value is written only when it is not zero: id 5, kind 2 and value 16 give "event
        // 5/2/0x10", and value 0 gives "event 5/2".
        if (event.value != 0) {
            char detail[16];
            std::snprintf(detail, sizeof detail, "/0x%x", static_cast<unsigned>(event.value));
            line += detail;
        }
        KitLine(line);
    }
    bool PlayMechanicsSound(const std::string& name) override {
        KitLine("sound " + name);
        return FakeHierarchyOwner::PlayMechanicsSound(name);
    }

    std::uint32_t clock = 0;
    std::weak_ptr<CHierarchy> current;
};

class MinigameHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string&, const color&, const std::string&) override {}
    void HideCursorText() override {}
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return hudObject; }

    // Par and progress are cut to whole numbers, so 12.9 is logged as 12. The parameter
    // skipProgress hides the member of that name, which stays as the test set it and is what
    // GetSkipProgress answers.
    void SetMinigame(float par, const std::shared_ptr<CHierarchyObject>& minigame, float skipProgress) override {
        shown = minigame;
        log.push_back("hud minigame " + NameOf(minigame) + " par " + std::to_string(static_cast<int>(par)) +
                      " progress " + std::to_string(static_cast<int>(skipProgress)));
    }
    std::shared_ptr<CHierarchyObject> GetMinigame() override { return shown.lock(); }
    void SetNormalMode(bool suspending) override {
        shown.reset();
        log.push_back(suspending ? "hud normal (suspending)" : "hud normal");
    }
    void SetHelpText(const std::string& key) override { log.push_back("hud help " + key); }
    bool GetHelpLabelText(std::string& outText) override {
        outText = "Help label";
        return true;
    }
    float GetSkipProgress() override { return skipProgress; }
    void FillSkipProgress() override { log.push_back("hud fill skip progress"); }
    void DisableSkipMinigameButton() override { log.push_back("hud skip button off"); }

    std::shared_ptr<CHierarchyObject> hudObject;
    std::weak_ptr<CHierarchyObject> shown;
    float skipProgress = 0.0f;
};

class MinigameReports final : public InstalledEventReporter {
public:
    MinigameReports(NullEngineCore& core, GameKitLog& log) : InstalledEventReporter(core), log(log) {}
    void ReportStartMinigame(const char* path) override { log.push_back("startmg " + PathText(path)); }
    void ReportFinishMinigame(const char* path, std::int32_t ms) override {
        log.push_back("finishmg " + PathText(path) + " " + std::to_string(ms));
    }
    void ReportSkipMinigame(const char* path, std::int32_t ms) override {
        log.push_back("skipmg " + PathText(path) + " " + std::to_string(ms));
    }
    GameKitLog& log;
};

class MinigameKit : public GameKit {
protected:
    void SetUp() override {
        // The class infos are asked for before the base set-up, ahead of anything here that
        // creates these classes.
        CBaseMinigame::StaticClassInfo();
        CTestMinigame::StaticClassInfo();
        GameKit::SetUp();
        host = std::make_shared<MinigameHostOwner>();
        host->AttachSelf(host, KYVE_GUID{{0x0E0E0E0Eu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}, 0});
        owner = host;
        hierarchy->SetOwner(host);
        host->current = hierarchy;
        hud.hudObject = Make<CWidget>("HUD");
    }

    // The minigame with its four events logged.
    std::shared_ptr<CTestMinigame> MakeMinigame(const std::string& name = "Game",
                                                const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto minigame = Make<CTestMinigame>(name, parent);
        for (const char* event : {"OnStart", "OnPaused", "OnSkipped", "OnFinished", "OnShowHint"})
            LogEvent(minigame, event);
        return minigame;
    }

    std::shared_ptr<MinigameHostOwner> host;
    // Built with the base kit's log and core, which exist by then because the base class is
    // constructed first.
    MinigameHud hud{log};
    MinigameReports reports{core, log};
};

} // namespace Velto::Test
