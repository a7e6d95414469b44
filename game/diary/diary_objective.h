#pragma once
// CDiaryObjective: one task of the player's journal, a title and a description (dictionary
// keys) and a state, placed below a diary page generator, which alone changes the state.
// It draws nothing. CDiaryObjectiveStyle: a label that is never laid out; the generator
// copies its font name and colour onto the labels of the objectives it shows.
#include "game/diary/diary_page.h"
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/base_label.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CDiaryObjective : public CHierarchyObject, public IDiaryObjectiveTarget {
public:
    // The values of "Stan zadania".
    static constexpr std::int32_t kLocked = 0;
    static constexpr std::int32_t kUnlocked = 1;
    static constexpr std::int32_t kCompleted = 2;

    CDiaryObjective();
    ~CDiaryObjective() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // An objective without a title stands on its diary page with no caption.
    void WarnOfDataMistakes() const override;

    std::int32_t GetState() const override { return state_; }
    const std::string& GetTitle() const { return title_; }
    const std::string& GetDescription() const { return description_; }
    bool IsUsedInLiveTile() const { return useInLiveTile_; }
    const std::string& GetLiveTileGraphic() const { return liveTileGraphic_; }
    // The "Associated page" when it is a live CDiaryPage; else empty.
    std::shared_ptr<CDiaryPage> GetAssociatedPage() const { return associatedPage_.Lock(); }

    // The generator shows the objective: state 1, "OnUnlocked" when it was 0.
    void BecomeUnlocked();
    // The generator completes it: state 2, "OnUnlocked" first when it was 0, then
    // "OnCompleted" unless it was 2 already.
    void BecomeCompleted();

    // "Title" and "Description" are drawn by the generator's styles, named after the edition.
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;

private:
    std::string title_;
    std::string description_;
    std::int32_t state_ = kLocked;
    reference_ptr<CDiaryPage> associatedPage_;
    bool useInLiveTile_ = false;
    std::string liveTileGraphic_;
};

class CDiaryObjectiveStyle : public CBaseLabel {
public:
    CDiaryObjectiveStyle();
    ~CDiaryObjectiveStyle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

} // namespace Velto
