/*
 * Turns the chapters found in the guide's own object tree into a paged book and lets the player
 * turn its pages by buttons or flicks. OnEnter runs the chain: BuildPages packs the chapter steps
 * into page entries, PreparePageBuffers readies two page widgets, and ShowPage puts one entry on
 * screen. Later page turns go through ShowPage too, which checks the index and the chapter's
 * availability, swaps the widgets, and then updates the buttons and the number label. Page entries
 * hold text and a range of indices into one shared list of pictures, so the page list and the
 * picture list have to be rebuilt together. Flick input is first wanted and then registered,
 * usually one Update later.
 */
#include "game/diary/strategy_guide.h"

#include "core/kyve_interface.h"
#include "core/path_utils.h"
#include "game/diary/strategy_guide_popup_switcher.h"
#include "core/event_reporter_interface.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "io/file_system.h"
#include "io/kyve_atlas_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/group_condition.h"
#include "widgets/dynamic_label.h"

#include <cmath>
#include <set>

namespace Velto {

VELTO_RTTI_CLASS(CStrategyGuideChapter, CHierarchyObject, "CStrategyGuideChapter", 0);
VELTO_RTTI_CLASS(CStrategyGuidePage, CPanel, "CStrategyGuidePage", 0);
VELTO_RTTI_CLASS(CStrategyGuide, CPanel, "CStrategyGuide", 0);

namespace {

// Put on the chapter title and steps, the two fields whose strings are text keys rather than
// finished text.
constexpr std::uint32_t kTextKeyFlag = kFieldFlagStringEditor14;
// Two characters, a backslash and an n, not a line feed byte. It joins the steps that share a
// page, and it is part of the text that gets measured.
constexpr char kStepSeparator[] = "\\n";

// Resolves a text key through the engine core; without a core the key itself becomes the text. The
// result can be empty, and BuildPages drops such steps.
std::string GuideText(const std::string& key) {
    std::string text;
    if (IKyve* core = GetEngineCore())
        core->ResolveText(key, text);
    else
        text = key;
    return text;
}

// A target that is not a widget, or one that expects flicks itself, has the flick.
bool FlickTakenBy(const std::shared_ptr<CHierarchyObject>& object) {
    // No object under the pointer means nobody competes for the flick, so the guide may have it.
    if (!object)
        return false;
    const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object);
    if (!widget)
        return true;
    std::set<std::int32_t> kinds;
    widget->GetExpectedGestures(kinds);
    return kinds.count(kGestureFlick) != 0;
}

// Walks depth first, parent before children, and goes on below a chapter as well. This order is
// the order of the chapters in the book, so moving a chapter in the tree moves its pages.
void CollectChaptersBelow(CHierarchyObject& object, std::vector<std::shared_ptr<CStrategyGuideChapter>>& out) {
    if (auto chapter = DynamicCast<CStrategyGuideChapter>(object.GetSelf()))
        out.push_back(chapter);
    for (CHierarchyObject* child : object.GetChildren())
        if (child != nullptr)
            CollectChaptersBelow(*child, out);
}

// One chapter while the pages are being laid out. Its steps are the half-open range from firstStep
// to endStep in the flat step list: a chapter with three usable steps gets 0 to 3, and the next
// one with two gets 3 to 5. Equal ends mean a chapter without pages.
struct SChapterLayout {
    bool showTitleOnEveryPage = true;
    std::int32_t firstStep = 0;
    std::int32_t endStep = 0;
    std::string title;
    bool alwaysAvailable = true;
};

// A step whose text is already resolved. The image is an index into stepImages_, and -1 stands for
// a step without a picture.
struct SStepEntry {
    std::string text;
    std::int32_t image = -1;
};

} // namespace

// Chapter.
bool CStrategyGuideChapter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStrategyGuideChapter;
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Chapter Title", VELTO_FIELD_OFFSET(C, chapterTitle))),
                        kTextKeyFlag) != nullptr;
    // The new call stands left of "&& ok" here and in the lines that follow, so each field is
    // still added after an earlier failure. With ok in front, short-circuiting would skip the
    // rest.
    ok = ApplyFieldFlags(classInfo->AddField(CreateStringListField("", "Chapter Steps", VELTO_FIELD_OFFSET(C, chapterSteps))),
                   kTextKeyFlag) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateBoolField("", "Show Title On Every Page", VELTO_FIELD_OFFSET(C, showTitleOnEveryPage))) != nullptr &&
         ok;
    return SetFieldDescription(classInfo->AddField(CreateBoolField("", "Chapter Is Always Available",
                                                                   VELTO_FIELD_OFFSET(C, alwaysAvailable))),
                               "If chapter should be shown when condition declared in Strategy Guide is false") !=
               nullptr &&
           ok;
}

// Page.
bool CStrategyGuidePage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStrategyGuidePage;
    bool ok = classInfo->AddField(
                  CreateReferenceField<CDynamicLabel>("", "Title Label", VELTO_FIELD_OFFSET(C, titleLabel))) != nullptr;
    ok = classInfo->AddField(CreateReferenceField<CDynamicLabel>("", "Content Label",
                                                                 VELTO_FIELD_OFFSET(C, contentLabel))) != nullptr &&
         ok;
    return classInfo->AddField(CreateReferenceVectorField<CStrategyGuidePopupSwitcher>(
               "", "Image Popup Switchers", VELTO_FIELD_OFFSET(C, imagePopupSwitchers))) != nullptr &&
           ok;
}

// Returns false when the label reference is not set or its object is gone. FillGeneratedPage
// ignores that, so a page may do without a title label.
bool CStrategyGuidePage::SetTitleText(const std::string& text) {
    const std::shared_ptr<CDynamicLabel> label = titleLabel.Lock();
    if (!label)
        return false;
    label->SetPlainText(text);
    return true;
}

bool CStrategyGuidePage::SetContentText(const std::string& text) {
    const std::shared_ptr<CDynamicLabel> label = contentLabel.Lock();
    if (!label)
        return false;
    label->SetPlainText(text);
    return true;
}

// Fills one picture place: the switcher itself draws the thumbnail, while the full picture goes to
// its popup. An empty thumbnail name hides the place, which is how pictures left from the page's
// previous use disappear. False means there is no such place or its switcher is gone.
bool CStrategyGuidePage::SetPopupImage(std::size_t place, const std::string& thumbnailName,
                                       const std::string& imageName) {
    if (place >= imagePopupSwitchers.size())
        return false;
    const std::shared_ptr<CStrategyGuidePopupSwitcher> switcher = imagePopupSwitchers[place].Lock();
    if (!switcher)
        return false;
    if (thumbnailName.empty()) {
        switcher->SetVisible(false);
        return true;
    }
    switcher->SetVisible(true);
    switcher->SetPopupTextureName(imageName);
    switcher->SetTexture(thumbnailName);
    return true;
}

// Measures by really laying the text out in the page's own content label and clearing it
// afterwards, so whatever the label showed is lost. BuildPages does this on the template page,
// which is also the first page buffer; pages must therefore be filled after the layout, as OnEnter
// does.
bool CStrategyGuidePage::TextFitsContentLabel(const std::string& text) {
    if (text.empty())
        return true;
    const std::shared_ptr<CDynamicLabel> label = contentLabel.Lock();
    // Without a label, or with vertical alignment 0, nothing but empty text counts as fitting.
    // BuildPages then gives each step a page of its own.
    if (!label || label->GetVerticalAlign() == 0)
        return false;
    label->SetPlainText(text);
    const std::uint32_t count = label->GetLineCount();
    // The first line must not start above the label and the last must not end below it: in a label
    // 300 high, a last line ending at 310 does not fit. No lines at all counts as fitting. The
    // qualified GetHeight call takes the height from CHierarchyObject2D itself, whatever a derived
    // class may override.
    const bool fits = count == 0 || (label->GetLineTop(0) >= 0.0f &&
                                     label->CHierarchyObject2D::GetHeight() >= label->GetLineBottom(count - 1));
    label->Clear();
    return fits;
}

// On false the output string is left untouched; CollectPropertyPairs relies on having passed in an
// empty one.
bool CStrategyGuidePage::GetTitleFontName(std::string& outName) const {
    const std::shared_ptr<CDynamicLabel> label = titleLabel.Lock();
    if (!label)
        return false;
    outName = label->GetFontName();
    return true;
}

bool CStrategyGuidePage::GetContentFontName(std::string& outName) const {
    const std::shared_ptr<CDynamicLabel> label = contentLabel.Lock();
    if (!label)
        return false;
    outName = label->GetFontName();
    return true;
}

// Guide.
CStrategyGuide::CStrategyGuide() = default;

CStrategyGuide::~CStrategyGuide() = default;

bool CStrategyGuide::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStrategyGuide;
    bool ok = classInfo->AddField(CreateReferenceField<CDynamicLabel>("", "Page Number Label",
                                                                      VELTO_FIELD_OFFSET(C, pageNumberLabel))) != nullptr;
    ok = classInfo->AddField(
             CreateReferenceField<CWidget>("", "Prev Page Widget", VELTO_FIELD_OFFSET(C, prevPageWidget))) != nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateReferenceField<CWidget>("", "Next Page Widget", VELTO_FIELD_OFFSET(C, nextPageWidget))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CWidget>("", "Back To Table Of Content Widget",
                                                           VELTO_FIELD_OFFSET(C, backToTableWidget))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CStrategyGuidePage>(
             "", "Table Of Contents Page", VELTO_FIELD_OFFSET(C, tableOfContentsPage))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CStrategyGuidePage>("", "Template Page",
                                                                      VELTO_FIELD_OFFSET(C, templatePage))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Page Fade Time", VELTO_FIELD_OFFSET(C, pageFadeTime))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField("", "Button Fade Time", VELTO_FIELD_OFFSET(C, buttonFadeTime))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Use Flick Gesture", VELTO_FIELD_OFFSET(C, useFlickGesture))) !=
             nullptr &&
         ok;
    ok = SetFieldDescription(classInfo->AddField(CreateBoolField("", "Display Total Page Count",
                                                                 VELTO_FIELD_OFFSET(C, displayTotalPageCount))),
                             "If set to true, label will add page count to displayed information. \n"
                             "Format: PageNumber<Page Count Divider>PageCount") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateStringField("", "Page Count Divider", VELTO_FIELD_OFFSET(C, pageCountDivider))),
             "Custom divider string used when displaying PageCount.\n Default: ' / ' ") != nullptr &&
         ok;
    // The group and event names are looked up again as strings in ShowPage, so a rename has to be
    // made in both places.
    ok = AddConditionGroupField(classInfo, "Chapters Available Conditions") != nullptr && ok;
    // These three names are what OnLoaded passes when it connects the buttons' clicks, so they
    // must stay identical there.
    ok = classInfo->AddFunction(MakeFunctionDef("OnNextWidgetClick", &C::OnNextWidgetClick)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnPrevWidgetClick", &C::OnPrevWidgetClick)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnBackToTableWidgetClick", &C::OnBackToTableWidgetClick)) !=
             nullptr &&
         ok;
    return AddActionGroupField(classInfo, "Events", "OnChapterNotAvailable") != nullptr && ok;
}

// Searches the tree anew on each call. BuildPages and both collecting methods use it, so they
// agree on the set of chapters and their order.
std::vector<std::shared_ptr<CStrategyGuideChapter>> CStrategyGuide::CollectChapters() {
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    CollectChaptersBelow(*this, chapters);
    return chapters;
}

// The picture is found by the step's key, not by its resolved text: key "intro_1" looks for
// "intro_1.png". The file system is asked first and the atlases only if that fails. Without an
// engine core nothing is found, and on failure the output name is emptied.
bool CStrategyGuide::FindStepImage(const std::string& stepKey, std::string& outName) {
    const std::string name = stepKey + ".png";
    IKyve* core = GetEngineCore();
    bool found = false;
    if (core != nullptr) {
        if (const std::shared_ptr<IFileSystem> files = core->GetFileSystem())
            found = files->Exists(name);
        if (!found)
            if (const std::shared_ptr<IKyveAtlasManager> atlases = core->GetAtlasManager())
                found = atlases->IsInAtlas(name);
    }
    outName = found ? name : std::string();
    return found;
}

// Derives the thumbnail's name from that of the full picture. No lookup follows: FindStepImage has
// checked the full picture only, so each step picture needs a matching thumbnail.
bool CStrategyGuide::MakeThumbnailName(const std::string& imageName, std::string& outName) {
    if (imageName.empty())
        return false;
    outName = InsertBeforeExtension(imageName, "_thumb");
    return true;
}

// Reduces a vector to its dominant axis: 0 for negative x, 1 for positive x, 2 for negative y, 3
// for positive y. Zero and exact diagonals give 4, because the comparisons are strict. For example
// (300, -120) gives 1, while (50, 50) gives 4.
std::int32_t CStrategyGuide::ClassifyDirection(float x, float y) {
    if (x == 0.0f && y == 0.0f)
        return 4;
    if (y > 0.0f && y > std::fabs(x))
        return 3;
    if (y < 0.0f && std::fabs(x) < -y)
        return 2;
    if (x > 0.0f && x > std::fabs(y))
        return 1;
    if (x < 0.0f && std::fabs(y) < -x)
        return 0;
    return 4;
}

// Works in two passes: first all chapters are flattened into steps and pictures, then the steps
// are packed greedily into pages. Without a template page it returns false with pages_ empty, and
// ShowPage then refuses every index.
bool CStrategyGuide::BuildPages() {
    pages_.clear();
    stepImages_.clear();
    chapterStartPages_.clear();

    std::vector<SChapterLayout> layouts;
    std::vector<SStepEntry> steps;
    const std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters = CollectChapters();
    for (std::size_t k = 0; k < chapters.size(); ++k) {
        CStrategyGuideChapter& chapter = *chapters[k];
        chapter.chapterIndex = static_cast<std::uint32_t>(k);
        SChapterLayout layout;
        layout.title = GuideText(chapter.chapterTitle);
        layout.showTitleOnEveryPage = chapter.showTitleOnEveryPage;
        layout.alwaysAvailable = chapter.alwaysAvailable;
        layout.firstStep = static_cast<std::int32_t>(steps.size());
        for (const std::string& key : chapter.chapterSteps) {
            SStepEntry step;
            step.text = GuideText(key);
            // A step without text is skipped before its picture is looked up, so it takes no place
            // in stepImages_ either.
            if (step.text.empty())
                continue;
            std::string image;
            if (FindStepImage(key, image)) {
                // Pictures are numbered in step order, and steps without one use no number. The
                // pictures of neighbouring steps are therefore consecutive, which lets a page
                // describe its own by a first and an end index.
                step.image = static_cast<std::int32_t>(stepImages_.size());
                stepImages_.push_back(image);
            }
            steps.push_back(std::move(step));
        }
        layout.endStep = static_cast<std::int32_t>(steps.size());
        layouts.push_back(std::move(layout));
    }

    const std::shared_ptr<CStrategyGuidePage> page = templatePage.Lock();
    if (!page)
        return false;
    const auto mostPictures = static_cast<std::int32_t>(page->GetPicturePlaceCount());
    // The contents page, if there is one, must be entry 0, since ShowTableOfContents opens that
    // index. It is marked as not generated because its widget is shown as it stands instead of
    // being filled from an entry.
    if (tableOfContentsPage.Lock()) {
        SPageEntry contents;
        contents.generated = false;
        pages_.push_back(contents);
    }
    for (const SChapterLayout& layout : layouts) {
        // Recorded even for a chapter without steps, which then shares its start with the next
        // chapter, or, if it is the last one, gets an index one past the final page. With a
        // contents page and a first chapter of two pages, the starts are 1 and 3.
        chapterStartPages_.push_back(static_cast<std::uint32_t>(pages_.size()));
        std::int32_t position = layout.firstStep;
        while (position < layout.endStep) {
            SPageEntry entry;
            if (layout.showTitleOnEveryPage || position == layout.firstStep)
                entry.title = layout.title;
            entry.alwaysAvailable = layout.alwaysAvailable;
            // The first step is taken without measuring it. A step too long for the label still
            // gets a page, and each round uses up at least one step, so the loop ends.
            entry.content = steps[position].text;
            if (steps[position].image >= 0) {
                entry.firstImage = steps[position].image;
                entry.endImage = entry.firstImage + 1;
            }
            // The candidate grows ahead of the entry. It is copied into the entry only after both
            // the text and the picture limit have been passed, so a break leaves the page with the
            // last content that fitted.
            std::string candidate = entry.content;
            std::int32_t next = position + 1;
            for (; next < layout.endStep; ++next) {
                candidate += kStepSeparator;
                candidate += steps[next].text;
                if (!page->TextFitsContentLabel(candidate))
                    break;
                const std::int32_t image = steps[next].image;
                // A template without picture places puts no limit on the steps per page; only the
                // text decides then.
                if (mostPictures > 0 && image >= 0) {
                    // With two places and a page already holding pictures 7 and 8, the range is 7
                    // to 9. A step with picture 9 finds 9 - 7 >= 2 and opens the next page, even
                    // if its text would have fitted.
                    if (entry.endImage - entry.firstImage >= mostPictures)
                        break;
                    // An empty range means that no step on this page had a picture so far, so the
                    // range begins at this one.
                    if (entry.firstImage == entry.endImage)
                        entry.firstImage = image;
                    entry.endImage = image + 1;
                }
                entry.content = candidate;
            }
            pages_.push_back(std::move(entry));
            // The step that did not fit becomes the first of the next page.
            position = next;
        }
    }
    return true;
}

// Sets up the two widgets that generated pages alternate between: the template itself and one
// clone of it. Two are needed because during a fade the old page is still visible while the new
// one already carries other text.
bool CStrategyGuide::PreparePageBuffers() {
    if (const std::shared_ptr<CStrategyGuidePage> contents = tableOfContentsPage.Lock())
        contents->Hide();
    const std::shared_ptr<CStrategyGuidePage> page = templatePage.Lock();
    if (!page)
        return false;
    page->Hide();
    pageBuffers_[0] = page;
    // The buffers are weak pointers, so a clone that is still alive is reused on the next entry
    // instead of adding another copy to the hierarchy.
    if (pageBuffers_[1].lock())
        return true;
    const std::shared_ptr<CHierarchyObject> parent = page->GetParent();
    // A template without a parent falls back on its own hierarchy, and the clone is then made with
    // a null parent.
    CHierarchy* hierarchy = parent ? parent->GetOwningHierarchy() : page->GetOwningHierarchy();
    const std::shared_ptr<CStrategyGuidePage> clone =
        hierarchy != nullptr ? DynamicCast<CStrategyGuidePage>(hierarchy->CloneObject(page, parent)) : nullptr;
    if (!clone)
        return false;
    clone->Hide();
    pageBuffers_[1] = clone;
    return true;
}

// Not a plain getter: each request for a generated page switches to the other buffer and
// overwrites it. Call it once per page turn; a second call would refill the widget just left on
// screen.
std::shared_ptr<CWidget> CStrategyGuide::GetPageWidget(std::int32_t index) {
    if (index < 0 || index >= PageCount())
        return nullptr;
    if (!pages_[index].generated)
        return tableOfContentsPage.Lock();
    bufferToggle_ ^= 1;
    const std::shared_ptr<CStrategyGuidePage> page = pageBuffers_[bufferToggle_].lock();
    if (!FillGeneratedPage(index, page))
        return nullptr;
    return page;
}

bool CStrategyGuide::FillGeneratedPage(std::int32_t index, const std::shared_ptr<CStrategyGuidePage>& page) {
    if (index < 0 || index >= PageCount() || !page)
        return false;
    const SPageEntry& entry = pages_[index];
    page->SetContentText(entry.content);
    page->SetTitleText(entry.title);
    std::int32_t image = entry.firstImage;
    // Goes through every place, not just those with a picture, so that leftovers get hidden. With
    // three places and the range 4 to 6, the first two show pictures 4 and 5 and the third is
    // hidden.
    for (std::size_t place = 0; place < page->GetPicturePlaceCount(); ++place) {
        if (image < entry.endImage && image >= 0 && image < static_cast<std::int32_t>(stepImages_.size())) {
            std::string thumbnail;
            MakeThumbnailName(stepImages_[image], thumbnail);
            page->SetPopupImage(place, thumbnail, stepImages_[image]);
            ++image;
        } else {
            page->SetPopupImage(place, std::string(), std::string());
        }
    }
    return true;
}

// The one way to change pages. A bad index or an unavailable chapter returns false before anything
// is touched, so the current page stays; the buttons and flicks can therefore ask for one page
// past either end without checking.
bool CStrategyGuide::ShowPage(std::int32_t index, bool immediate) {
    if (index < 0 || index >= PageCount())
        return false;
    // A page is refused only if the condition group fails and its chapter is not marked as always
    // available. The refusal runs the event's actions.
    if (!CheckConditionGroup("Chapters Available Conditions", 1) && !pages_[index].alwaysAvailable) {
        RunEventActions("OnChapterNotAvailable");
        return false;
    }
    // The old page has to go before the new one is fetched and shown. Going from the contents page
    // to itself uses the same widget twice, and hiding it last would leave nothing on screen.
    if (const std::shared_ptr<CWidget> current = currentPage_.lock()) {
        if (immediate)
            current->Hide();
        else
            current->FadeOut(pageFadeTime);
    }
    const std::shared_ptr<CWidget> shown = GetPageWidget(index);
    if (shown) {
        if (immediate)
            shown->ShowNow();
        else
            shown->FadeIn(pageFadeTime);
    }
    currentPageIndex_ = index;
    currentPage_ = shown;
    UpdateNavigationWidgets(index, immediate);
    UpdatePageNumberLabel(index);
    return true;
}

bool CStrategyGuide::ShowTableOfContents(bool immediate) {
    if (!tableOfContentsPage.Lock())
        return false;
    return ShowPage(0, immediate);
}

void CStrategyGuide::OnNextWidgetClick() { ShowPage(currentPageIndex_ + 1, false); }
void CStrategyGuide::OnPrevWidgetClick() { ShowPage(currentPageIndex_ - 1, false); }
void CStrategyGuide::OnBackToTableWidgetClick() { ShowTableOfContents(false); }

// Expects an index already checked by ShowPage, since it reads pages_ directly. Widgets already in
// the wanted state are left alone, so a button that stays does not fade in again on each turn.
void CStrategyGuide::UpdateNavigationWidgets(std::int32_t index, bool immediate) {
    // In the order previous, next, back to contents, matching the widget array below. Of five
    // pages, index 0 hides the previous button and index 4 the next one; the back button needs a
    // contents page and a generated page on show.
    const bool wanted[3] = {index != 0, index + 1 < PageCount(),
                            tableOfContentsPage.Lock() != nullptr && pages_[index].generated};
    const std::shared_ptr<CWidget> widgets[3] = {prevPageWidget.Lock(), nextPageWidget.Lock(),
                                                 backToTableWidget.Lock()};
    for (int i = 0; i < 3; ++i) {
        if (!widgets[i] || widgets[i]->IsVisible() == wanted[i])
            continue;
        if (immediate)
            widgets[i]->SetVisible(wanted[i]);
        else if (wanted[i])
            widgets[i]->FadeIn(buttonFadeTime);
        else
            widgets[i]->FadeOut(buttonFadeTime);
    }
}

// Numbers start at 1 and count the contents page as well. Index 2 of 12 pages with the divider " /
// " reads "3 / 12".
void CStrategyGuide::UpdatePageNumberLabel(std::int32_t index) {
    const std::shared_ptr<CDynamicLabel> label = pageNumberLabel.Lock();
    if (!label)
        return;
    std::string text = std::to_string(index + 1);
    if (displayTotalPageCount)
        text += pageCountDivider + std::to_string(PageCount());
    label->SetPlainText(text);
}

// Lists pairs of font name and text. Chapter titles and steps are given as keys, not resolved,
// including steps that BuildPages would drop for having no text.
void CStrategyGuide::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CPanel::CollectPropertyPairs(list);
    if (const std::shared_ptr<CDynamicLabel> label = pageNumberLabel.Lock()) {
        // The page number is put together at run time from digits and the divider, so no text key
        // covers these characters and they are listed here by hand.
        list.emplace_back(label->GetFontName(), "0123456789");
        list.emplace_back(label->GetFontName(), pageCountDivider);
    }
    const std::shared_ptr<CStrategyGuidePage> page = templatePage.Lock();
    if (!page)
        return;
    std::string titleFont;
    std::string contentFont;
    page->GetTitleFontName(titleFont);
    page->GetContentFontName(contentFont);
    for (const std::shared_ptr<CStrategyGuideChapter>& chapter : CollectChapters()) {
        list.emplace_back(titleFont, chapter->chapterTitle);
        for (const std::string& key : chapter->chapterSteps)
            list.emplace_back(contentFont, key);
    }
}

// Names the thumbnail and the full picture of each step that has one, using the same lookup as
// BuildPages so that the list matches what the pages show. Without a template page no generated
// page can appear, and nothing is listed.
void CStrategyGuide::CollectResourceFiles(std::vector<std::string>& list) {
    if (!templatePage.Lock())
        return;
    for (const std::shared_ptr<CStrategyGuideChapter>& chapter : CollectChapters())
        for (const std::string& key : chapter->chapterSteps) {
            std::string image;
            std::string thumbnail;
            if (FindStepImage(key, image) && MakeThumbnailName(image, thumbnail)) {
                list.push_back(thumbnail);
                list.push_back(image);
            }
        }
}

// Flicks.
void CStrategyGuide::RequestFlickGesture(bool deferred) {
    if (!useFlickGesture)
        return;
    flickWanted_ = true;
    // The registered flag keeps repeated requests, such as OnEnter followed by Show, from adding
    // the guide twice.
    if (deferred || flickRegistered_ || IsInInspectionHierarchy(*this))
        return;
    // If there is no input manager yet, the wish stays set and Update tries again on each frame.
    const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager();
    if (!manager)
        return;
    manager->AddInputListener(GetSelf(), {kGestureFlick});
    flickRegistered_ = true;
}

void CStrategyGuide::ReleaseFlickGesture() {
    // Withdrawn first, even if nothing was registered yet; otherwise a pending deferred request
    // would still be carried out by the next Update.
    flickWanted_ = false;
    if (!flickRegistered_)
        return;
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->RemoveInputListener(this);
    flickRegistered_ = false;
}

void CStrategyGuide::Update(float seconds) {
    CPanel::Update(seconds);
    if (!IsInInspectionHierarchy(*this) && flickWanted_ && !flickRegistered_)
        RequestFlickGesture(false);
}

void CStrategyGuide::OnEnter() {
    CPanel::OnEnter();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const std::shared_ptr<CHierarchyObject> root =
        hierarchy != nullptr ? const_cast<CHierarchy*>(hierarchy)->GetRoot() : nullptr;
    // Under a hidden root no pages are built, which saves measuring all the texts. Results are not
    // checked here: if building failed, the page list is empty and ShowPage simply returns false.
    if (root && root->IsVisible()) {
        BuildPages();
        PreparePageBuffers();
        ShowPage(currentPageIndex_, true);
    }
    if (const std::shared_ptr<IEventReporter> reporter = GetCoreEventReporter())
        reporter->ReportOpenStrategyGuide();
    if (IsVisible())
        RequestFlickGesture(true);
}

void CStrategyGuide::OnLeave() {
    CPanel::OnLeave();
    ReleaseFlickGesture();
}

// May follow OnLeave; the second release then finds the flag cleared and leaves the input manager
// alone.
void CStrategyGuide::Destroy() {
    CPanel::Destroy();
    ReleaseFlickGesture();
}

void CStrategyGuide::OnLoaded() {
    CPanel::OnLoaded();
    if (IsInInspectionHierarchy(*this))
        return;
    // The handlers are connected by name, so these strings must match the functions added in
    // RegisterMembers. Buttons that are not set are skipped.
    const std::pair<reference_ptr<CWidget>*, const char*> wiring[] = {
        {&prevPageWidget, "OnPrevWidgetClick"},
        {&nextPageWidget, "OnNextWidgetClick"},
        {&backToTableWidget, "OnBackToTableWidgetClick"}};
    for (const auto& [reference, function] : wiring)
        if (const std::shared_ptr<CWidget> widget = reference->Lock())
            widget->ConnectTriggerOnce("OnClick", GetSelf(), function, false);
}

void CStrategyGuide::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget,
                                         const SGestureEventInfo& event) {
    // The input manager passes the widget under the pointer; only one that takes flicks
    // itself keeps the flick from the book.
    if (!IsVisible() || !IsEnabled() || IsNoInput() || FlickTakenBy(widget) || event.kind != kGestureFlick ||
        !HitTest(event.position.x, event.position.y))
        return;
    // The cast relies on the check of event.kind above; other gestures do not carry this type.
    const vec2& velocity = static_cast<const SFlickGestureEventInfo&>(event).velocity;
    switch (ClassifyDirection(velocity.x, velocity.y)) {
    // A flick towards positive x goes back a page and one towards negative x goes on, as when
    // pushing a sheet of paper. Mostly vertical flicks and ties do nothing.
    case 1:
        ShowPage(currentPageIndex_ - 1, false);
        break;
    case 0:
        ShowPage(currentPageIndex_ + 1, false);
        break;
    default:
        break;
    }
}

// Keeps the listener in step with visibility, so that a hidden guide does not go on receiving
// flicks.
void CStrategyGuide::UpdateGfxVisibility() {
    CPanel::UpdateGfxVisibility();
    if (IsVisible())
        RequestFlickGesture(true);
    else
        ReleaseFlickGesture();
}

void CStrategyGuide::Show(const SEventCallInfo& info) {
    CPanel::Show(info);
    RequestFlickGesture(true);
}

void CStrategyGuide::ShowNow() {
    CPanel::ShowNow();
    RequestFlickGesture(true);
}

void CStrategyGuide::Hide() {
    CPanel::Hide();
    ReleaseFlickGesture();
}

} // namespace Velto
