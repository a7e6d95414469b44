#pragma once
// A small achievement kind for the tests (the real kinds come later): each event of its
// "Category" and "Type" raises the progress by "Step", once per object when "Unique" is set,
// and answers running or, at 1, completed. It counts the events it was handed. Also fake
// outside services that record what the achievements ask of them.
#include "game/achievements/achievement.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_event.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CTestAchievement : public CAchievement {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The fields are bound by member offset, so a value set through a property lands directly in
    // the members that HandleEvent reads.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CTestAchievement;
        classInfo->AddField(CreateIntField("", "Category", VELTO_FIELD_OFFSET(C, category)));
        classInfo->AddField(CreateIntField("", "Type", VELTO_FIELD_OFFSET(C, type)));
        classInfo->AddField(CreateFloatField("", "Step", VELTO_FIELD_OFFSET(C, step)));
        return true;
    }

    std::int32_t HandleEvent(const std::shared_ptr<CAchievementContainer>&, const AchievementEvent& event) override {
        // Counted before the filters, so events of another category or type and repeated objects
        // raise it too.
        ++handled;
        if (event.eventId != category || event.eventKind != type)
            return kIdle;
        if (!CanContribute(event.argument))
            return kIdle;
        // Marked only after CanContribute has agreed; marking first could make the object's own
        // first event count as a repeat.
        MarkVisited(event.argument);
        // With a step of 0.25 and a progress of 0, three matching events give 0.25, 0.5 and 0.75
        // and answer running; the fourth reaches 1 and answers completed.
        SetProgress(GetProgress() + step);
        return IsCompleted() ? kCompleted : kRunning;
    }

    std::int32_t category = 8;
    std::int32_t type = 1;
    float step = 1.0f;
    int handled = 0;
};
VELTO_RTTI_CLASS_INLINE(CTestAchievement, CAchievement, "CTestAchievement", 0);

namespace Test {

// What the fake services were asked, in order ("create 1 GC-7", "release 2 FB-7", "unlock X").
struct AchievementServiceLog {
    std::vector<std::string> calls;
};

class FakePlatformAchievement;

// Must be owned by a shared_ptr: CreateAchievement hands out weak_from_this(), which is empty
// otherwise, and GetService() would then give null.
class FakeAchievementService : public IAchievementService,
                               public std::enable_shared_from_this<FakeAchievementService> {
public:
    FakeAchievementService(int kind, std::shared_ptr<AchievementServiceLog> log) : kind_(kind), log_(std::move(log)) {}
    std::shared_ptr<IAchievement> CreateAchievement(const std::string& identifier) override;
    void ReleaseAchievement(const std::shared_ptr<IAchievement>& achievement) override;

    // While set, CreateAchievement gives null, but the request is still logged.
    bool refuse = false;
    // Keeps every achievement made, in order of creation; a release does not take it out.
    std::vector<std::shared_ptr<FakePlatformAchievement>> made;

private:
    int kind_;
    std::shared_ptr<AchievementServiceLog> log_;
};

class FakePlatformAchievement : public IAchievement {
public:
    FakePlatformAchievement(std::weak_ptr<FakeAchievementService> service, std::string identifier)
        : identifier(std::move(identifier)), service_(std::move(service)) {}
    std::shared_ptr<IAchievementService> GetService() const override { return service_.lock(); }
    bool IsCompleted() const override { return completed; }
    // Only records the value: progress and completed stay as the test set them, even after a
    // fraction of 1.
    void SetProgress(float fraction) override { progressSet.push_back(fraction); }
    float GetProgress() const override { return progress; }

    std::string identifier;
    bool completed = false;
    float progress = 0.0f;
    std::vector<float> progressSet;

private:
    // Weak because the service owns its achievements through made; a shared pointer back would
    // keep both alive for good.
    std::weak_ptr<FakeAchievementService> service_;
};

// Defined down here because make_shared needs the complete FakePlatformAchievement.
inline std::shared_ptr<IAchievement> FakeAchievementService::CreateAchievement(const std::string& identifier) {
    log_->calls.push_back("create " + std::to_string(kind_) + " " + identifier);
    if (refuse)
        return nullptr;
    auto achievement = std::make_shared<FakePlatformAchievement>(weak_from_this(), identifier);
    made.push_back(achievement);
    return achievement;
}

inline void FakeAchievementService::ReleaseAchievement(const std::shared_ptr<IAchievement>& achievement) {
    // A null or foreign achievement fails the cast and is logged with "?", as in "release 2 ?".
    const auto* fake = dynamic_cast<const FakePlatformAchievement*>(achievement.get());
    log_->calls.push_back("release " + std::to_string(kind_) + " " + (fake ? fake->identifier : "?"));
}

class FakeKindService : public IPlatformService {
public:
    explicit FakeKindService(int kind) : kind_(kind) {}
    std::int32_t GetPlatformKind() const override { return kind_; }

private:
    int kind_;
};

class FakeUnlockService : public IAchievementUnlockService {
public:
    explicit FakeUnlockService(std::shared_ptr<AchievementServiceLog> log) : log_(std::move(log)) {}
    void Unlock(const std::string& identifier) override { log_->calls.push_back("unlock " + identifier); }

private:
    std::shared_ptr<AchievementServiceLog> log_;
};

// A feature pack with an achievement service for each kind listed, and an unlock service.
class FakeAchievementFeaturePack : public IFeaturePackPeer {
public:
    explicit FakeAchievementFeaturePack(const std::vector<int>& kinds, bool withUnlock = true)
        : log(std::make_shared<AchievementServiceLog>()) {
        for (const int kind : kinds) {
            // A kind listed twice replaces its earlier services, leaving one of each.
            kindServices[kind] = std::make_shared<FakeKindService>(kind);
            services[kind] = std::make_shared<FakeAchievementService>(kind, log);
        }
        if (withUnlock)
            unlock = std::make_shared<FakeUnlockService>(log);
    }
    std::shared_ptr<IDashboardService> GetDashboardService() override { return nullptr; }
    std::shared_ptr<IPlatformService> GetServiceOfKind(std::int32_t kind) override {
        const auto found = kindServices.find(kind);
        return found != kindServices.end() ? found->second : nullptr;
    }
    std::shared_ptr<IAchievementService> GetAchievementServiceOf(
        const std::shared_ptr<IPlatformService>& service) override {
        // Found by the kind the service reports, not by its identity; a null service counts as
        // kind 0, which gives null unless 0 was listed.
        const auto found = services.find(service ? service->GetPlatformKind() : 0);
        return found != services.end() ? found->second : nullptr;
    }
    // Null when the pack was built with withUnlock false.
    std::shared_ptr<IAchievementUnlockService> GetAchievementUnlockService() override { return unlock; }

    std::shared_ptr<AchievementServiceLog> log;
    std::map<int, std::shared_ptr<FakeKindService>> kindServices;
    std::map<int, std::shared_ptr<FakeAchievementService>> services;
    std::shared_ptr<FakeUnlockService> unlock;
};

} // namespace Test
} // namespace Velto
