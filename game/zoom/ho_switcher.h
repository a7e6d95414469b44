#pragma once
// CHOSwitcher: opens a hidden-object scene and, optionally, a mini hidden-object close-up. It
// takes input, and plays its particle effect, only while one of the hidden-object instances
// it leads to is available. The instances are seen through cHoInstanceWrapper, which holds
// them weakly: an instance that goes simply stops counting.
#include "game/zoom/hierarchy_switcher.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CZoomContent;

class cHoInstanceWrapper {
public:
    virtual ~cHoInstanceWrapper() = default;
    // Empty once the instance is gone; every answer below is then false or 0.
    virtual std::shared_ptr<CHierarchyObject> GetInstance() const = 0;
    virtual bool IsAlive() const = 0;
    virtual bool IsAvailable() const = 0;
    virtual std::int32_t GetOrderNumber() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual void Start() = 0;
};

// Over a classic "CHOInstance".
class cSimpleHoInstanceWrapper final : public cHoInstanceWrapper {
public:
    explicit cSimpleHoInstanceWrapper(const std::shared_ptr<CHierarchyObject>& instance) : instance_(instance) {}
    std::shared_ptr<CHierarchyObject> GetInstance() const override { return instance_.lock(); }
    bool IsAlive() const override { return !instance_.expired(); }
    bool IsAvailable() const override;
    std::int32_t GetOrderNumber() const override;
    bool IsCompleted() const override;
    void Start() override;

private:
    std::weak_ptr<CHierarchyObject> instance_;
};

// Over an interactive "CIHOSInstance"; its order number is 0.
class cIHOSInstanceWrapper final : public cHoInstanceWrapper {
public:
    explicit cIHOSInstanceWrapper(const std::shared_ptr<CHierarchyObject>& instance) : instance_(instance) {}
    std::shared_ptr<CHierarchyObject> GetInstance() const override { return instance_.lock(); }
    bool IsAlive() const override { return !instance_.expired(); }
    bool IsAvailable() const override;
    std::int32_t GetOrderNumber() const override { return 0; }
    bool IsCompleted() const override;
    void Start() override;

private:
    std::weak_ptr<CHierarchyObject> instance_;
};

class CHOSwitcher : public CHierarchySwitcher {
public:
    static constexpr std::int32_t kNoParticleDifficulty = 3;

    CHOSwitcher();
    ~CHOSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsOnDiaryMap() const override { return false; }
    bool CheckConditions() override { return true; }
    bool ShowsContextText() const override { return showTooltip_; }
    // Brings input and the particle in line with the instances first.
    bool IsActive() const override;
    void Update(float seconds) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;

    std::shared_ptr<CZoomContent> GetMiniHoZoom() const;
    // The hidden-object code's way in for a "CHOInstance".
    void AddInstance(const std::shared_ptr<CHierarchyObject>& instance);
    const std::vector<std::shared_ptr<cHoInstanceWrapper>>& GetInstances() const { return instances_; }
    void SetParticle(const std::shared_ptr<CHierarchyObject>& effect) { particle_ = effect; }
    void SetMiniHoZoom(const std::shared_ptr<CZoomContent>& content);
    void SetShowTooltip(bool show) { showTooltip_ = show; }
    void UpdateState();

private:
    void CollectInstances();

    reference_ptr<CHierarchyObject> particle_;
    std::vector<std::shared_ptr<cHoInstanceWrapper>> instances_;
    bool instancesCollected_ = false;
    bool showTooltip_ = false;
    reference_ptr<CZoomContent> miniHoZoom_;
};

} // namespace Velto
