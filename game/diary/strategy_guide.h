#pragma once
// The strategy guide: a walkthrough book laid out from its chapters' steps. CStrategyGuide
// packs the steps onto pages made from one template CStrategyGuidePage, as many as its content
// label shows and as many pictures as it has picture places, after an optional authored table
// of contents. Generated pages are shown in turn on the template and one clone of it, so one
// fades out while the other fades in. Pages turn by the navigation widgets, by flicks over the
// book and by the chapter action; a condition group can make chapters unavailable.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CDynamicLabel;
class CStrategyGuidePopupSwitcher;

class CStrategyGuideChapter : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::string chapterTitle;
    std::vector<std::string> chapterSteps;
    bool showTitleOnEveryPage = true;
    bool alwaysAvailable = false;
    // The chapter's position in its guide, set when the guide builds its pages.
    std::uint32_t chapterIndex = 0;
};

class CStrategyGuidePage : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool SetTitleText(const std::string& text);
    bool SetContentText(const std::string& text);
    // An empty thumbnail hides the place.
    bool SetPopupImage(std::size_t place, const std::string& thumbnailName, const std::string& imageName);
    // Lays the text out in the content label and clears it again.
    bool TextFitsContentLabel(const std::string& text);
    bool GetTitleFontName(std::string& outName) const;
    bool GetContentFontName(std::string& outName) const;
    std::size_t GetPicturePlaceCount() const { return imagePopupSwitchers.size(); }

    reference_ptr<CDynamicLabel> titleLabel;
    reference_ptr<CDynamicLabel> contentLabel;
    std::vector<reference_ptr<CStrategyGuidePopupSwitcher>> imagePopupSwitchers;
};

class CStrategyGuide : public CPanel {
public:
    struct SPageEntry {
        std::string title;
        std::string content;
        std::int32_t firstImage = 0;
        std::int32_t endImage = 0;
        bool generated = true;
        bool alwaysAvailable = true;
    };

    CStrategyGuide();
    ~CStrategyGuide() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Refused (false, nothing changed) for an index outside the pages, a negative one
    // included, and for an unavailable chapter's page.
    bool ShowPage(std::int32_t index, bool immediate);
    bool ShowTableOfContents(bool immediate);
    void OnNextWidgetClick();
    void OnPrevWidgetClick();
    void OnBackToTableWidgetClick();

    bool BuildPages();
    bool PreparePageBuffers();
    std::vector<std::shared_ptr<CStrategyGuideChapter>> CollectChapters();
    static bool FindStepImage(const std::string& stepKey, std::string& outName);
    static bool MakeThumbnailName(const std::string& imageName, std::string& outName);
    // 0 left, 1 right, 2 up, 3 down, 4 none or a tie; y points down the screen.
    static std::int32_t ClassifyDirection(float x, float y);

    // Thumbnails then pictures of every pictured step.
    void CollectResourceFiles(std::vector<std::string>& list);
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnLoaded() override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;
    void UpdateGfxVisibility() override;
    void Show(const SEventCallInfo& info) override;
    void ShowNow() override;
    void Hide() override;

    const std::vector<SPageEntry>& GetPages() const { return pages_; }
    const std::vector<std::string>& GetStepImages() const { return stepImages_; }
    const std::vector<std::uint32_t>& GetChapterStartPages() const { return chapterStartPages_; }
    std::int32_t GetCurrentPageIndex() const { return currentPageIndex_; }
    std::shared_ptr<CWidget> GetCurrentPage() const { return currentPage_.lock(); }
    std::shared_ptr<CStrategyGuidePage> GetPageBuffer(int which) const { return pageBuffers_[which & 1].lock(); }
    bool IsFlickRegistered() const { return flickRegistered_; }

    reference_ptr<CDynamicLabel> pageNumberLabel;
    reference_ptr<CWidget> prevPageWidget;
    reference_ptr<CWidget> nextPageWidget;
    reference_ptr<CWidget> backToTableWidget;
    reference_ptr<CStrategyGuidePage> tableOfContentsPage;
    reference_ptr<CStrategyGuidePage> templatePage;
    bool displayTotalPageCount = true;
    bool useFlickGesture = true;
    std::string pageCountDivider = " / ";
    float pageFadeTime = 0.125f;
    float buttonFadeTime = 0.125f;

private:
    std::shared_ptr<CWidget> GetPageWidget(std::int32_t index);
    bool FillGeneratedPage(std::int32_t index, const std::shared_ptr<CStrategyGuidePage>& page);
    void UpdateNavigationWidgets(std::int32_t index, bool immediate);
    void UpdatePageNumberLabel(std::int32_t index);
    void RequestFlickGesture(bool deferred);
    void ReleaseFlickGesture();
    std::int32_t PageCount() const { return static_cast<std::int32_t>(pages_.size()); }

    std::weak_ptr<CStrategyGuidePage> pageBuffers_[2];
    std::weak_ptr<CWidget> currentPage_;
    std::vector<SPageEntry> pages_;
    std::vector<std::string> stepImages_;
    std::vector<std::uint32_t> chapterStartPages_;
    std::int32_t currentPageIndex_ = 0;
    std::int32_t bufferToggle_ = 0;
    bool flickRegistered_ = false;
    bool flickWanted_ = false;
};

} // namespace Velto
