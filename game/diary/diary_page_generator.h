#pragma once
// CDiaryPageGenerator: the diary's journal of objectives, a panel inside a diary tab. Each
// shown objective is a CObjective entry: a title label with the description label below it
// (and a state icon beside the title), made as children of the generator and moved into the
// CDiaryPageGenerationArea rectangles placed below it. A generated page is one filling of
// those areas: every page shares the same area widgets and only the labels of the current
// page are visible, so flipping pages hides one set of labels and shows another.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/diary_targets.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CDiaryObjective;
class CDiaryObjectiveStyle;
class CDiaryPageGenerationArea;
class CDiaryPageGenerator;
class CGuidReplacer;
class CLabel;
class IStreamReader;
class IStreamWriter;
struct SEventCallInfo;

// One shown objective. Every reference is by GUID; each operation acts only on the objects
// that still resolve.
class CObjective {
public:
    // Five 16-byte GUIDs and the extra space.
    static constexpr std::uint32_t kRecordSize = 84;

    // No objects: what a saved record is read into.
    CObjective() = default;
    // Creates the labels "title_" and "desc_" + the objective's name under the generator and,
    // with the icon, the panel "state_" + that name under the title.
    CObjective(const std::shared_ptr<CDiaryObjective>& objective, const std::shared_ptr<CDiaryPageGenerator>& generator,
               bool withStateIcon);

    // The saved record; false, the entry unchanged, when the stream ends early. The replacer
    // maps the GUIDs of a stream whose objects were renumbered.
    bool Read(IStreamReader& reader, const CGuidReplacer* replacer);
    bool Write(IStreamWriter& writer) const;

    bool IsFor(const std::shared_ptr<CDiaryObjective>& objective) const;
    std::shared_ptr<CDiaryObjective> GetObjective() const;
    std::shared_ptr<CDiaryPageGenerator> GetGenerator() const;
    std::shared_ptr<CLabel> GetTitleLabel() const;
    std::shared_ptr<CLabel> GetDescriptionLabel() const;
    std::shared_ptr<CPanel> GetStatePanel() const;
    // The title label's text: the objective's "Title" key once a style was applied.
    std::string GetTitleText() const;

    // Font name, then the objective's key as text, then colour; nothing without label or style.
    void ApplyTitleStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style);
    void ApplyDescriptionStyle(const std::shared_ptr<CDiaryObjectiveStyle>& style);

    // These need both labels; without them they do nothing and the height is 0.
    void SetWidth(float width);
    float GetHeight() const;
    // The title there, the description right below it.
    void SetPosition(const vec2& position);
    // Both labels under the area (pivot (0, 0)), as wide as it.
    void AttachTo(const std::shared_ptr<CDiaryPageGenerationArea>& area);
    // The state panel follows the title, its parent.
    void Show();
    void Hide();

    float GetExtraSpace() const { return extraSpace_; }
    void SetExtraSpace(float space) { extraSpace_ = space; }
    // The stored references, whether or not their objects still exist.
    const reference_ptr<CLabel>& GetTitleReference() const { return titleLabel_; }
    const reference_ptr<CLabel>& GetDescriptionReference() const { return descriptionLabel_; }
    const reference_ptr<CDiaryObjective>& GetObjectiveReference() const { return objective_; }
    const reference_ptr<CDiaryPageGenerator>& GetGeneratorReference() const { return generator_; }
    const reference_ptr<CPanel>& GetStatePanelReference() const { return statePanel_; }

private:
    void ApplyStyle(const std::shared_ptr<CLabel>& label, const std::shared_ptr<CDiaryObjectiveStyle>& style,
                    bool title);
    void SetLabelsVisible(bool visible);

    reference_ptr<CLabel> titleLabel_;
    reference_ptr<CLabel> descriptionLabel_;
    reference_ptr<CDiaryObjective> objective_;
    reference_ptr<CDiaryPageGenerator> generator_;
    reference_ptr<CPanel> statePanel_;
    float extraSpace_ = 0.0f;
};

class CDiaryPageGenerator : public CPanel, public IDiaryPageGeneratorTarget {
public:
    // The tag of the saved entry list's block.
    static constexpr std::uint32_t kStateBlockTag = 2;
    // The cursor layer of "Objective title cursor".
    static constexpr std::int32_t kTitleCursorLayer = 3;

    // The free space of one area while a page is filled: its entries, top to bottom.
    struct page_area {
        reference_ptr<CDiaryPageGenerationArea> area;
        std::vector<std::shared_ptr<CObjective>> entries;

        // Places the entry below the others when it fits (an exact fit does); only its width
        // changes when it does not. An area that is gone takes nothing.
        bool TryAdd(const std::shared_ptr<CObjective>& entry);
        void SetVisible(bool visible);
    };

    // One generated page: the n-th page area stands for the n-th area of the generator.
    struct single_page {
        std::vector<page_area> areas;

        // The last opened area, else each area not yet opened, in order.
        bool TryAdd(const std::shared_ptr<CObjective>& entry,
                    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& generatorAreas);
        void SetVisible(bool visible);
    };

    CDiaryPageGenerator();
    ~CDiaryPageGenerator() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Shows the objective: an entry laid out on the pages, the page holding it shown and the
    // addition announced. Nothing for one already shown, or one that fits no area, whose
    // labels go again.
    void AddObjective(const std::shared_ptr<CDiaryObjective>& objective);
    // Restyles a shown objective as completed; nothing for one not shown.
    void CompleteObjective(const std::shared_ptr<CDiaryObjective>& objective);
    // The scripts' objective actions: any object that is a CDiaryObjective.
    void UnlockObjective(const std::shared_ptr<CHierarchyObject>& objective) override;
    void CompleteObjective(const std::shared_ptr<CHierarchyObject>& objective) override;

    // Bound to the entries' labels: a click opens the objective's associated page; the
    // title's hover shows the hint and the title cursor, its leave hides them.
    void OnObjectiveClicked(const SEventCallInfo& info);
    void OnHintShow();
    void OnHintHide();

    // Font names for the localisation tools; false when the source is not set.
    bool GetActiveTitleFont(std::string& outFont) const;
    bool GetInactiveTitleFont(std::string& outFont) const;
    bool GetActiveDescriptionFont(std::string& outFont) const;
    bool GetInactiveDescriptionFont(std::string& outFont) const;
    bool GetAddedLabelFont(std::string& outFont) const;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    // The areas below, the pages laid out and the last one shown; nothing in the editor's
    // resource scans.
    void OnLoaded() override;
    // The panel's state, then the entry list's block (none for an empty list). A block that
    // does not hold what its header says is skipped whole and the list stays as it was; the
    // records read join the list at OnLoaded, once the objects they name were loaded.
    bool WriteCustomBytes(IStreamWriter& writer) const override;
    bool ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer) override;

    // Shows the page at index and runs the tab's page events; previousPageCount is the count
    // before the pages were rebuilt, or -1. No pages: only the tab's first and last events.
    void ShowPage(std::int32_t index, std::int32_t previousPageCount);
    // Fills pages from the entry list (the caller empties the page list first) and shows the
    // current page's entries only. An entry that fits no page is hidden.
    void Layout();
    // Uncompleted entries, then completed ones, each in their order; entries whose objective
    // is gone are dropped and hidden.
    void SortEntries();
    // Every generation area below, a parent before its children, after those already listed.
    void CollectAreas();
    // The nearest CDiaryTab above, remembered; empty when there is none.
    std::shared_ptr<CHierarchyObject> FindTab();

    std::int32_t GetCurrentPageIndex() const { return currentPageIndex_; }
    std::int32_t GetRequestedPageIndex() const { return requestedPageIndex_; }
    void SetRequestedPageIndex(std::int32_t index) { requestedPageIndex_ = index; }
    std::int32_t GetPageCount() const { return static_cast<std::int32_t>(pages_.size()); }
    std::vector<std::shared_ptr<CObjective>>& GetEntries() { return entries_; }
    const std::vector<std::shared_ptr<CObjective>>& GetEntries() const { return entries_; }
    const std::vector<std::shared_ptr<single_page>>& GetPages() const { return pages_; }
    void ClearPages() { pages_.clear(); }
    const std::vector<reference_ptr<CDiaryPageGenerationArea>>& GetAreas() const { return areas_; }
    bool IsSortingObjectives() const { return sortObjectives_; }
    float GetEntryExtraSpace() const { return entryExtraSpace_; }

    // Entries, pages and the tab go with the generator.
    void Destroy() override;

private:
    // Pages built again from the entries; a shown page that no longer exists gives way to
    // the last one, so the diary never shows a blank page.
    void Relayout(std::int32_t previousPageCount);
    void PlaceStatePanel(const std::shared_ptr<CObjective>& entry, const std::string& image) const;
    void BindEntryEvents(const std::shared_ptr<CObjective>& entry);
    void Announce(const reference_ptr<CLabel>& label, const std::string& prefix,
                  const std::shared_ptr<CObjective>& entry) const;
    // The labels and panel of an entry that was never listed.
    static void DiscardEntry(const std::shared_ptr<CObjective>& entry);
    std::shared_ptr<CObjective> FindEntry(const std::shared_ptr<CDiaryObjective>& objective) const;
    // The block's records, kept until the scene's objects they name exist (OnLoaded).
    bool ReadEntries(IStreamReader& reader, std::uint32_t size, CGuidReplacer& replacer);
    void TakeSavedEntries();

    std::int32_t currentPageIndex_ = -1;
    std::int32_t requestedPageIndex_ = 0;
    reference_ptr<CDiaryObjectiveStyle> activeDescStyle_;
    reference_ptr<CDiaryObjectiveStyle> inactiveDescStyle_;
    reference_ptr<CDiaryObjectiveStyle> activeTitleStyle_;
    reference_ptr<CDiaryObjectiveStyle> inactiveTitleStyle_;
    std::vector<reference_ptr<CDiaryPageGenerationArea>> areas_;
    std::vector<std::shared_ptr<CObjective>> entries_;
    std::vector<std::shared_ptr<CObjective>> savedEntries_;
    std::vector<std::shared_ptr<single_page>> pages_;
    reference_ptr<CHierarchyObject> tab_;
    reference_ptr<CLabel> completedObjectiveLabel_;
    reference_ptr<CLabel> addedObjectiveLabel_;
    std::string completedObjectiveLabelPrefix_;
    std::string addedObjectiveLabelPrefix_;
    reference_ptr<CWidget> changeToNotesControl_;
    std::string objectiveNotAccomplishedImage_;
    std::string objectiveAccomplishedImage_;
    std::string objectiveTitleHint_;
    color objectiveTitleHintColor_{1.0f, 1.0f, 1.0f, 1.0f};
    std::string objectiveTitleHintBackgroundTexture_;
    std::int32_t objectiveTitleCursor_ = 0;
    bool sortObjectives_ = true;
    bool descriptionAlsoSwitches_ = false;
    float entryExtraSpace_ = 0.0f;
};

} // namespace Velto
