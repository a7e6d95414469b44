#pragma once
// Widgets that show achievements on a menu page without drawing anything themselves: they
// switch and fill the widgets the author placed (locked and unlocked looks, a progress bar and
// label, a row of visualizations, the posted icon) whenever they enter the scene or become
// visible, and fire "OnProgressChanged" when the progress they show grew since this panel last
// showed it. That last value lives in the achievements' stored values, keyed by the panel.
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CAchievement;
class CLabel;
class CProgressBar;

class CAchievementItemPanel : public CWidget {
public:
    CAchievementItemPanel();
    ~CAchievementItemPanel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void GenerateList();
    void CheckProgressChanged();
    // The posted mark of network bit 2 and the posted icon; false without an achievement.
    virtual bool MarkAchievementPosted();

    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void UpdateGfxVisibility() override;

private:
    void Refresh();

    reference_ptr<CAchievement> achievement_;
    reference_ptr<CHierarchyObject2D> lockedContent_;
    reference_ptr<CHierarchyObject2D> unlockedContent_;
    reference_ptr<CProgressBar> progressBar_;
    std::int32_t progressMaxValue_ = 0;
    reference_ptr<CLabel> progressLabel_;
    reference_ptr<CHierarchyObject2D> postedIcon_;
    std::vector<reference_ptr<CWidget>> visualizations_;
    bool progressive_ = false;
    // Its own SetVisible must not refresh it again.
    bool refreshing_ = false;
};

class CAchievementGroupPanel : public CWidget {
public:
    CAchievementGroupPanel();
    ~CAchievementGroupPanel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void RefreshContent();
    void CheckProgressChanged();

    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void UpdateGfxVisibility() override;

private:
    void Refresh();

    std::vector<reference_ptr<CAchievement>> achievements_;
    reference_ptr<CHierarchyObject2D> lockedContent_;
    reference_ptr<CHierarchyObject2D> unlockedContent_;
    reference_ptr<CProgressBar> progressBar_;
    reference_ptr<CLabel> progressLabel_;
    std::vector<reference_ptr<CWidget>> visualizations_;
    bool progressive_ = false;
    bool refreshing_ = false;
};

} // namespace Velto
