// The generator's entries and pages: the labels and state panel an entry makes, the styles
// it copies, how entries fill the areas of successive pages (an exact fit fits, an entry
// that only a later area takes is placed there, one that fits nowhere is hidden), the
// stable sort that puts completed objectives last, the page events run on the tab, the
// 84-byte record read back and decoded by python3, the GUIDs' trailing word, and the
// generator's registered fields, events and functions.
#include "diary_test_support.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/image_file_filter.h"
#include "support/action_surface.h"
#include "support/test_support.h"

#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;

// Compares all four channels exactly, with no tolerance. That works here because the styles'
// colours are copied and not calculated, so a copy that lost its alpha of 0.5 is caught.
bool SameColor(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Where Layout put an entry: page, area and the title's y; page -1 for no page.
struct Placement {
    int page;
    int area;
    float y;
    // Two placements on no page count as equal whatever their y, since the title of an unplaced
    // entry has no meaningful position. Page and area must still match, which is why the tables
    // write both as -1.
    bool operator==(const Placement& other) const {
        return page == other.page && area == other.area && (page < 0 || y == other.y);
    }
};

// Lets a failed EXPECT_EQ print the page, area and y. It stands in the same namespace as Placement
// so that the test library finds it by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << "page " << p.page << " area " << p.area << " y " << p.y;
}

// Adds to the diary fixture the means to build entries of a known height and to ask where Layout
// put them. The helpers work on the fixture's current generator and tab, so a test that replaces
// those members redirects the helpers too.
class DiaryPageGeneratorTest : public DiaryFixture {
protected:
    // An entry whose title is one line and whose description is enough lines to make it that
    // high (20 px a line, 40 at least).
    std::shared_ptr<CObjective> AddEntryOfHeight(const std::string& name, float height, float extraSpace = 0.0f) {
        std::string description = "d";
        // The count starts at 2 because the title and the first description line already make 40.
        // For 60 the loop adds one line (40 < 60, then 60 < 60 stops); for 120 it adds four,
        // giving five description lines under the title. A height that is no multiple of 20 comes
        // out rounded up: 50 makes an entry of 60.
        for (int line = 2; line * 20.0f < height; ++line)
            description += "\\nd";
        return AddEntry(MakeObjective(name, "t", description), extraSpace);
    }
    // Searches the pages for this very entry, by pointer, and takes the y from its title label,
    // because the pages hold just the list of entries for each area. An entry that is on no page
    // gives -1 without reading its labels, so a position left from an earlier layout is not
    // mistaken for a placement.
    Placement PlacementOf(const std::shared_ptr<CObjective>& entry) const {
        const auto& pages = generator->GetPages();
        for (std::size_t page = 0; page < pages.size(); ++page) {
            for (std::size_t area = 0; area < pages[page]->areas.size(); ++area) {
                for (const auto& placed : pages[page]->areas[area].entries) {
                    if (placed == entry) {
                        const auto title = entry->GetTitleLabel();
                        return {static_cast<int>(page), static_cast<int>(area), title->GetPosition().y};
                    }
                }
            }
        }
        return {-1, -1, 0.0f};
    }
    // Both labels under the page area's area, the description right below the title.
    void ExpectPlacedInItsArea(const std::shared_ptr<CObjective>& entry) const {
        const Placement placement = PlacementOf(entry);
        // This return also guards the indexing below: an area of -1 cast to size_t would be a huge
        // index.
        if (placement.page < 0)
            return;
        // The area's index within a page serves as its index in the generator's own list. So a
        // page has to keep a slot for an area it leaves empty; otherwise an entry in the second
        // area would be compared with the first.
        const auto area = generator->GetAreas()[static_cast<std::size_t>(placement.area)].Lock();
        const auto title = entry->GetTitleLabel();
        const auto description = entry->GetDescriptionLabel();
        EXPECT_EQ(title->GetParent(), area);
        EXPECT_EQ(description->GetParent(), area);
        EXPECT_EQ(title->GetPosition().x, 0.0f);
        // With a title 20 high placed at y 40, the description has to start at y 60. Both
        // positions are relative to the same area, as the parent checks above establish.
        EXPECT_EQ(description->GetPosition().y, placement.y + title->GetHeight());
        EXPECT_EQ(title->GetWidth(), area->GetWidth());
        EXPECT_EQ(area->GetPivot().x, 0.0f);
        EXPECT_EQ(area->GetPivot().y, 0.0f);
    }
    // Not the opposite of Hidden: an entry with one label visible and the other hidden is neither.
    // Expecting Shown to be false therefore accepts a half-hidden entry, while expecting Hidden to
    // be true does not.
    static bool Shown(const std::shared_ptr<CObjective>& entry) {
        return entry->GetTitleLabel()->IsVisible() && entry->GetDescriptionLabel()->IsVisible();
    }
    static bool Hidden(const std::shared_ptr<CObjective>& entry) {
        return !entry->GetTitleLabel()->IsVisible() && !entry->GetDescriptionLabel()->IsVisible();
    }
    // The old pages go first so that Layout distributes the entries over an empty list. No page is
    // shown explicitly afterwards, and the tests still expect entries of the page shown before to
    // be visible.
    void Relayout() {
        generator->ClearPages();
        generator->Layout();
    }
    // Attaches the logging to the tab the fixture holds at the time of the call, so it has to be
    // called again once a test has made another tab.
    void LogTabEvents() {
        for (const char* event : kTabPageEvents)
            LogEvent(tab, event);
    }
};

TEST_F(DiaryPageGeneratorTest, AnEntryMakesItsLabelsUnderTheGeneratorAndItsPanelUnderTheTitle) {
    const auto key = MakeObjective("Find");
    const auto entry = AddEntry(key, 0.0f, true);
    const auto title = entry->GetTitleLabel();
    const auto description = entry->GetDescriptionLabel();
    const auto panel = entry->GetStatePanel();
    ASSERT_TRUE(title);
    ASSERT_TRUE(description);
    ASSERT_TRUE(panel);
    EXPECT_EQ(title->GetName(), "title_Find");
    EXPECT_EQ(description->GetName(), "desc_Find");
    EXPECT_EQ(panel->GetName(), "state_Find");
    EXPECT_EQ(title->GetClassName(), "CLabel");
    EXPECT_EQ(panel->GetClassName(), "CPanel");
    // Both labels start directly below the generator. Layout moves them under an area later, which
    // ExpectPlacedInItsArea checks. The panel hangs on the title and so moves along with it.
    EXPECT_EQ(title->GetParent(), generator);
    EXPECT_EQ(description->GetParent(), generator);
    EXPECT_EQ(panel->GetParent(), title);
    EXPECT_EQ(entry->GetObjective(), key);
    EXPECT_EQ(entry->GetGenerator(), generator);
    EXPECT_TRUE(entry->IsFor(key));

    // A second objective of that name, elsewhere: labels of its own, without a panel.
    const auto group = Make<CWidget>("Chapter two", generator);
    // The same name under another parent gives a distinct object, which lets the checks below tell
    // identity from name.
    const auto again = Make<CDiaryObjective>("Find", group);
    const auto other = AddEntry(again);
    ASSERT_TRUE(other->GetTitleLabel());
    ASSERT_TRUE(other->GetDescriptionLabel());
    EXPECT_NE(other->GetTitleLabel(), title);
    EXPECT_NE(other->GetDescriptionLabel(), description);
    EXPECT_NE(other->GetTitleLabel()->GetName(), "title_Find");
    // Searching backwards from position 0 can match nowhere but at the start, so a result of 0
    // means the name begins with "title_Find". Together with the check above it, the second label
    // has that name with something appended.
    EXPECT_EQ(other->GetTitleLabel()->GetName().rfind("title_Find", 0), 0u);
    EXPECT_FALSE(other->GetStatePanel());
    // The entry is matched by the objective object and not by its name, as both objectives here
    // are called "Find".
    EXPECT_FALSE(other->IsFor(key));

    // Without a generator nothing is made and nothing is measured or placed.
    const std::size_t children = generator->GetChildCount();
    // The panel is asked for here, but with no generator there is no parent to make it under. The
    // calls that follow have to cope with labels that do not exist.
    CObjective loose(key, nullptr, true);
    EXPECT_FALSE(loose.GetTitleLabel());
    EXPECT_FALSE(loose.GetStatePanel());
    EXPECT_EQ(loose.GetHeight(), 0.0f);
    loose.SetWidth(100.0f);
    loose.SetPosition({1.0f, 2.0f});
    loose.Hide();
    // Comparing the child count shows that the loose entry did not quietly attach labels to the
    // existing generator either.
    EXPECT_EQ(generator->GetChildCount(), children);
}

TEST_F(DiaryPageGeneratorTest, StylesGiveTheLabelsTheirFontTextAndColour) {
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    // Half transparent, so that a style copy which drops alpha shows up in the comparison.
    const color blue{0.0f, 0.0f, 1.0f, 0.5f};
    const auto active = MakeStyle("Active title", "DiaryTitle", red);
    const auto empty = MakeStyle("No font", "", blue);
    const auto objective = MakeObjective("Lamp", "OBJ_LAMP", "OBJ_LAMP_DESC");
    // Built directly instead of through AddEntry, so that no style has been applied yet and the
    // labels' defaults can be read below.
    auto entry = std::make_shared<CObjective>(objective, generator, false);
    const auto title = entry->GetTitleLabel();
    const auto description = entry->GetDescriptionLabel();
    const std::string defaultFont = title->GetFontName();
    const color defaultColour = title->GetColor();

    // Without a style a label keeps what it was made with.
    entry->ApplyTitleStyle(nullptr);
    EXPECT_EQ(title->GetFontName(), defaultFont);
    // The objective already has its text, yet the label is still empty: the text arrives together
    // with a style, and a null style leaves it out.
    EXPECT_EQ(title->GetText(), "");

    entry->ApplyTitleStyle(active);
    EXPECT_EQ(title->GetFontName(), "DiaryTitle");
    EXPECT_EQ(title->GetText(), "OBJ_LAMP");
    EXPECT_EQ(entry->GetTitleText(), "OBJ_LAMP");
    EXPECT_TRUE(title->IsTranslateText());
    EXPECT_TRUE(SameColor(title->GetColor(), red));
    // Applying the title style must not spill over to the other label, so its font and colour are
    // compared with the defaults recorded before.
    EXPECT_EQ(description->GetFontName(), defaultFont) << "the description has a style of its own";
    EXPECT_TRUE(SameColor(description->GetColor(), defaultColour));

    entry->ApplyDescriptionStyle(empty);
    EXPECT_EQ(description->GetFontName(), "") << "an empty font name is copied as it stands";
    EXPECT_EQ(description->GetText(), "OBJ_LAMP_DESC");
    EXPECT_TRUE(SameColor(description->GetColor(), blue));

    // With the objective gone only the text stays as it was.
    hierarchy->DeleteObjectByGuid(objective->GetGuid());
    // The test still holds a pointer to the deleted objective, so the entry has to notice the
    // deletion through its reference and not through the object's lifetime. Font and colour come
    // from the style and still change; the text has no source any more and keeps its last value.
    entry->ApplyTitleStyle(empty);
    EXPECT_EQ(title->GetFontName(), "");
    EXPECT_TRUE(SameColor(title->GetColor(), blue));
    EXPECT_EQ(title->GetText(), "OBJ_LAMP");
}

TEST_F(DiaryPageGeneratorTest, EntriesFillTheAreasOfSuccessivePages) {
    // One layout problem and its solution. The placements run parallel to the heights, one for
    // each entry in the order added, and an entry that fits nowhere has the page -1.
    struct Case {
        const char* label;
        std::vector<float> areas;
        float extraSpace;
        std::vector<float> heights;
        std::vector<Placement> placements;
        int pages;
    };
    // In the first case two entries use 80 of 100, a third would end at 120 and so opens the next
    // area, and the fifth opens page 1. With extra space 10 the second entry starts at 50 and its
    // space ends at 100, which leaves nothing for the third. In the last case the entry of 120
    // takes no room, so the one after it continues at y 40.
    const Case cases[] = {
        {"two areas of 100, entries of 40",
         {100, 100},
         0,
         {40, 40, 40, 40, 40},
         {{0, 0, 0}, {0, 0, 40}, {0, 1, 0}, {0, 1, 40}, {1, 0, 0}},
         2},
        {"extra space 10 leaves no room for a third",
         {100, 100},
         10,
         {40, 40, 40},
         {{0, 0, 0}, {0, 0, 50}, {0, 1, 0}},
         1},
        {"an exact fit fits", {80}, 0, {40, 40, 40}, {{0, 0, 0}, {0, 0, 40}, {1, 0, 0}}, 2},
        // Only the second, larger area takes these; once it is open the first stays empty.
        {"a tall entry goes to a later, larger area",
         {30, 100},
         0,
         {60, 60, 40},
         {{0, 1, 0}, {1, 1, 0}, {1, 1, 60}},
         2},
        {"an entry taller than every area is on no page",
         {100},
         0,
         {40, 120, 40},
         {{0, 0, 0}, {-1, -1, 0}, {0, 0, 40}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new generator for each case keeps the areas, entries and pages of the previous case
        // out of the count. The fixture's member is replaced because the helpers read it.
        generator = Make<CDiaryPageGenerator>(c.label, tab);
        ASSERT_TRUE(generator);
        // The style is dropped with the old generator, so that entries of this case do not take
        // one left over from the case before.
        textStyle.reset();
        MakeAreas(c.areas);
        std::vector<std::shared_ptr<CObjective>> entries;
        for (std::size_t i = 0; i < c.heights.size(); ++i) {
            entries.push_back(AddEntryOfHeight("Objective " + std::to_string(i + 1), c.heights[i], c.extraSpace));
            // The expected placements are worked out from these heights, so the case stops here if
            // the text came out taller or shorter. The extra space is not part of the height: with
            // 10 of it an entry still reports 40.
            ASSERT_EQ(entries.back()->GetHeight(), c.heights[i]);
        }
        generator->Layout();
        EXPECT_EQ(generator->GetPageCount(), c.pages);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i + 1));
            EXPECT_EQ(PlacementOf(entries[i]), c.placements[i]);
            ExpectPlacedInItsArea(entries[i]);
            // Layout places the labels but leaves them hidden; making them visible is the work of
            // ShowPage. This also covers entries that are on no page.
            EXPECT_TRUE(Hidden(entries[i])) << "no page is shown yet";
        }
        // Showing the first page shows its entries only.
        generator->ShowPage(0, -1);
        for (std::size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(Shown(entries[i]), c.placements[i].page == 0) << "entry " << i + 1;
    }
}

// Both entries are first made visible on a page. That matters because the labels of an entry which
// was hidden all along would pass the last check without Layout doing anything.
TEST_F(DiaryPageGeneratorTest, AnEntryThatNoLongerFitsIsHiddenInsteadOfLeftWhereItWas) {
    MakeAreas({100});
    const auto first = AddEntryOfHeight("First", 40);
    const auto second = AddEntryOfHeight("Second", 40);
    generator->Layout();
    generator->ShowPage(0, -1);
    ASSERT_TRUE(Shown(first));
    ASSERT_TRUE(Shown(second));

    // The area shrinks below the second entry, which grows taller than it.
    generator->GetAreas()[0].Lock()->SetHeight(50.0f);
    // Three description lines and the title make 80, more than the area's new height of 50, while
    // the first entry with its 40 still fits.
    ASSERT_TRUE(second->GetObjective()->FindProperty("Description", "")->SetString("d\\nd\\nd"));
    // Changing the property does not reach the label by itself. Applying the style again copies
    // the new text, and with it the entry gets its new height for the layout that follows.
    second->ApplyDescriptionStyle(textStyle);
    Relayout();
    EXPECT_EQ(generator->GetPageCount(), 1) << "no page is left empty for it";
    EXPECT_EQ(PlacementOf(first), (Placement{0, 0, 0}));
    // The entry is on no page at all, so it does not open a second page on which it would fit no
    // better.
    EXPECT_EQ(PlacementOf(second), (Placement{-1, -1, 0}));
    EXPECT_TRUE(Shown(first));
    EXPECT_TRUE(Hidden(second));
}

TEST_F(DiaryPageGeneratorTest, SortingPutsCompletedEntriesLastAndDropsThoseWhoseObjectiveIsGone) {
    MakeAreas({1000});
    // The state is the number written to the objective's property. An objective with 2 is sorted
    // to the end; 0 and 1 are both treated as not completed.
    struct Objective {
        const char* name;
        std::int32_t state;
    };
    // Completed and uncompleted objectives alternate, so the result shows whether each group keeps
    // its own order. F with state 0 stands last to prove that it moves ahead of B and D.
    const Objective objectives[] = {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 2}, {"E", 1}, {"F", 0}};
    std::vector<std::shared_ptr<CObjective>> entries;
    for (const Objective& o : objectives) {
        entries.push_back(AddEntry(MakeObjective(o.name)));
        ASSERT_TRUE(entries.back()->GetObjective()->FindProperty("Stan zadania", "")->SetInt(o.state));
    }
    // Reads the generator's list anew at each call, so the same lambda serves before and after
    // sorting. An entry whose objective no longer resolves is listed as "(gone)" and stays visible
    // in the comparison.
    const auto order = [&] {
        Names names;
        for (const auto& entry : generator->GetEntries())
            names.push_back(entry->GetObjective() ? entry->GetObjective()->GetName() : "(gone)");
        return names;
    };
    // Removes objective E while its entry remains in the list, the state that sorting has to clean
    // up.
    hierarchy->DeleteObjectByGuid(entries[4]->GetObjective()->GetGuid());

    // Without sorting the layout keeps the list as it is.
    ASSERT_TRUE(SetProperty(*generator, "Sort objectives", false));
    generator->Layout();
    // The entry without an objective survives this layout: dropping it belongs to the sorting and
    // not to placing the entries.
    EXPECT_EQ(order(), (Names{"A", "B", "C", "D", "(gone)", "F"}));

    ASSERT_TRUE(SetProperty(*generator, "Sort objectives", true));
    // Makes the labels of the orphaned entry visible before it is dropped, so that the check for
    // hidden labels below has something to prove.
    generator->ShowPage(0, -1);
    ASSERT_TRUE(Shown(entries[4]));
    Relayout();
    // A, C and F are not completed and keep their order, B and D follow in theirs, and E's entry
    // is gone from the list.
    EXPECT_EQ(order(), (Names{"A", "C", "F", "B", "D"}));
    // The entry is out of the generator's list, but the local vector still owns it, which is what
    // makes its labels reachable here.
    EXPECT_TRUE(Hidden(entries[4])) << "the dropped entry's labels do not stay on the page";
    EXPECT_TRUE(Shown(entries[5]));
    // Sorting again changes nothing.
    generator->SortEntries();
    EXPECT_EQ(order(), (Names{"A", "C", "F", "B", "D"}));
}

TEST_F(DiaryPageGeneratorTest, AreasAreListedParentBeforeChildren) {
    const auto first = Make<CDiaryPageGenerationArea>("First", generator);
    const auto group = Make<CWidget>("Group", generator);
    const auto nested = Make<CDiaryPageGenerationArea>("Nested", group);
    const auto last = Make<CDiaryPageGenerationArea>("Last", generator);
    Make<CDiaryPageGenerationArea>("Not below", tab);
    // The search descends through widgets that are no areas themselves: "Nested" is found below
    // "Group" and comes before "Last", which is a later child of the generator. An area that hangs
    // on the tab does not belong to this generator.
    generator->CollectAreas();
    Names names;
    for (const auto& area : generator->GetAreas())
        names.push_back(area.Lock()->GetName());
    EXPECT_EQ(names, (Names{"First", "Nested", "Last"}));
}

TEST_F(DiaryPageGeneratorTest, ShowingAPageRunsTheTabsPageEvents) {
    // One step from a shown page to another. The events are those of this step alone, in the order
    // they run, and current is the index expected afterwards.
    struct Case {
        const char* label;
        int pages;
        // Shown before the step, -2 for none.
        std::int32_t before;
        std::int32_t index;
        std::int32_t previousCount;
        Names events;
        std::int32_t current;
    };
    // With three pages the last index is 2. Going from 2 to 1 leaves the last page and reaches
    // neither end; going from 0 to 2 leaves the first before it reaches the last. A single page is
    // both first and last. An index outside the pages runs nothing and keeps the current page, but
    // index 0 with no pages runs both events and leaves the current page at -1.
    const Case cases[] = {
        {"a page past the last of three", 3, -2, 5, -1, {}, -1},
        {"a negative page", 3, 1, -1, -1, {}, 1},
        {"the only page, none shown before", 1, -2, 0, -1, {"OnFirstPageReached", "OnLastPageReached"}, 0},
        {"from the last of three to the second", 3, 2, 1, -1, {"OnLastPageLeaved"}, 1},
        {"from the first of three to the second", 3, 0, 1, -1, {"OnFirstPageLeaved"}, 1},
        {"from the second of three to the first", 3, 1, 0, -1, {"OnFirstPageReached"}, 0},
        {"from the first of three to the last", 3, 0, 2, -1, {"OnFirstPageLeaved", "OnLastPageReached"}, 2},
        {"no pages", 0, -2, 0, -1, {"OnFirstPageReached", "OnLastPageReached"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tab = Make<CLoggingDiaryTab>(std::string("Tab ") + c.label);
        generator = Make<CDiaryPageGenerator>("Generator", tab);
        textStyle.reset();
        // An area of 40 holds exactly one entry of 40, so the number of entries added below is the
        // number of pages.
        MakeAreas({40});
        std::vector<std::shared_ptr<CObjective>> entries;
        for (int page = 0; page < c.pages; ++page)
            entries.push_back(AddEntryOfHeight("Objective " + std::to_string(page), 40));
        generator->Layout();
        ASSERT_EQ(generator->GetPageCount(), c.pages);
        // Brings the generator to its starting page. The value -2 skips this step, so that the
        // case starts with no page shown.
        if (c.before >= -1)
            generator->ShowPage(c.before, -1);
        // Logging is attached after the starting page was shown, and the log is emptied as well,
        // so what is compared below comes from the one step under test.
        LogTabEvents();
        TakeLog();
        generator->ShowPage(c.index, c.previousCount);
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(generator->GetCurrentPageIndex(), c.current);
        // The loop checks hiding as well as showing: the page left must not keep its labels
        // visible, and with a current page of -1 no entry may be shown.
        for (std::size_t page = 0; page < entries.size(); ++page)
            EXPECT_EQ(Shown(entries[page]), static_cast<std::int32_t>(page) == c.current) << "page " << page;
    }
}

TEST_F(DiaryPageGeneratorTest, PagesGrowingUnderTheShownPageRunTheEventsOfTheCountBefore) {
    MakeAreas({40});
    for (int page = 0; page < 3; ++page)
        AddEntryOfHeight("Objective " + std::to_string(page), 40);
    generator->Layout();
    generator->ShowPage(2, -1);
    EXPECT_EQ(generator->GetRequestedPageIndex(), 2);
    LogTabEvents();
    TakeLog();
    // The fourth entry turns the shown page 2 from the last page into an inner one.
    AddEntryOfHeight("Added", 40);
    Relayout();
    ASSERT_EQ(generator->GetPageCount(), 4);
    // Passing 3 makes the old count decide what is being left: 2 is the last index of three pages,
    // so OnLastPageLeaved runs. Judged by the new count of 4, the last index would be 3 and the
    // event would be missed.
    generator->ShowPage(0, 3);
    EXPECT_EQ(TakeLog(), (Names{"OnLastPageLeaved", "OnFirstPageReached"}));
    EXPECT_EQ(generator->GetCurrentPageIndex(), 0);
    EXPECT_EQ(generator->GetRequestedPageIndex(), 0);

    // A generator in no tab flips its pages silently.
    const auto loose = Make<CDiaryPageGenerator>("Loose");
    const auto area = Make<CDiaryPageGenerationArea>("Area", loose);
    area->SetWidth(300.0f);
    area->SetHeight(40.0f);
    loose->CollectAreas();
    const auto entry = std::make_shared<CObjective>(MakeObjective("Loose objective"), loose, false);
    // The entry is put into the generator's list by hand, because the fixture's AddEntry is used
    // for the generator it holds and this one is separate.
    loose->GetEntries().push_back(entry);
    loose->Layout();
    loose->ShowPage(0, -1);
    EXPECT_FALSE(loose->FindTab());
    EXPECT_EQ(loose->GetCurrentPageIndex(), 0);
    EXPECT_TRUE(Shown(entry));
    // The logging is still attached to the fixture's tab, so an empty log shows that the loose
    // generator did not reach that tab by some other way.
    EXPECT_EQ(TakeLog(), Names{});
}

// The record as python3's struct reads it: per record the five GUIDs in their text form and
// the float.
constexpr char kDecodeRecords[] = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 84 == 0, len(data)
for offset in range(0, len(data), 84):
    fields = struct.unpack('<16s16s16s16s16sf', data[offset:offset + 84])
    texts = []
    for guid in fields[:5]:
        d1, d2, d3 = struct.unpack('<iHH', guid[:8])
        texts.append(':'.join(str(v) for v in [d1, d2, d3] + list(guid[8:])))
    print(' '.join(texts + ['%g' % fields[5]]))
)";

TEST_F(DiaryPageGeneratorTest, TheRecordHoldsFiveGuidsAndTheExtraSpaceAndReadsBack) {
    const auto lamp = MakeObjective("Lamp");
    const auto door = MakeObjective("Door");
    // The two entries cover both forms of the record, with and without a panel. The value 12.5 is
    // exact in a float, so it can be compared as text and as a number without rounding.
    const auto withPanel = AddEntry(lamp, 12.5f, true);
    const auto withoutPanel = AddEntry(door, 0.0f, false);
    CMemoryStreamWriter writer;
    ASSERT_TRUE(withPanel->Write(writer));
    ASSERT_TRUE(withoutPanel->Write(writer));
    const std::vector<std::uint8_t> bytes = writer.GetBytes();
    ASSERT_EQ(bytes.size(), 2u * CObjective::kRecordSize);

    TempDir dir;
    WriteFileBytes(dir.File("records.bin"), std::string(bytes.begin(), bytes.end()));
    WriteFileBytes(dir.File("decode.py"), kDecodeRecords);
    // The bytes are decoded outside the program, so a mistake that the writer and reader share
    // would still show. The script stops with a failing exit status if the length is no multiple
    // of 84.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("decode.py") + "' '" + dir.File("records.bin") + "' > '" +
                      dir.File("decoded.txt") + "'"),
              0);
    // Builds the expected output line in the record's order: title, description, objective,
    // generator, panel, then the extra space. The panel is passed in as text because an entry
    // without one has no object to ask for a GUID.
    const auto line = [&](const std::shared_ptr<CObjective>& entry, const std::string& panel, const char* extra) {
        return FormatGuid(entry->GetTitleLabel()->GetGuid()) + " " +
               FormatGuid(entry->GetDescriptionLabel()->GetGuid()) + " " +
               FormatGuid(entry->GetObjective()->GetGuid()) + " " + FormatGuid(generator->GetGuid()) + " " + panel +
               " " + extra + "\n";
    };
    // A GUID prints as eleven numbers, three leading fields and eight single bytes, so a missing
    // panel reads as eleven zeros.
    const std::string zeros = "0:0:0:0:0:0:0:0:0:0:0";
    EXPECT_EQ(ReadFileBytes(dir.File("decoded.txt")),
              line(withPanel, FormatGuid(withPanel->GetStatePanel()->GetGuid()), "12.5") +
                  line(withoutPanel, zeros, "0"));

    // Read back: the same objects, the GUIDs whole with their trailing word 0.
    CMemoryStreamReader reader(bytes);
    // Both records come from one reader, so the order has to be the one in which they were
    // written. The second read also proves that the first consumed exactly its own 84 bytes.
    for (const auto& original : {withPanel, withoutPanel}) {
        CObjective copy;
        ASSERT_TRUE(copy.Read(reader, nullptr));
        // The pointers are compared: reading resolves the GUIDs to the objects that already exist
        // and does not make new labels.
        EXPECT_EQ(copy.GetTitleLabel(), original->GetTitleLabel());
        EXPECT_EQ(copy.GetDescriptionLabel(), original->GetDescriptionLabel());
        EXPECT_EQ(copy.GetObjective(), original->GetObjective());
        EXPECT_EQ(copy.GetGenerator(), generator);
        EXPECT_EQ(copy.GetStatePanel(), original->GetStatePanel());
        EXPECT_EQ(copy.GetExtraSpace(), original->GetExtraSpace());
        // The record stores sixteen bytes for each GUID and has no room for the trailing word, so
        // reading has to supply the 0 itself.
        for (const KYVE_GUID& guid : {copy.GetTitleReference().GetGuid(), copy.GetObjectiveReference().GetGuid(),
                                      copy.GetGeneratorReference().GetGuid()})
            EXPECT_EQ(guid.trailing, 0u);
    }

    // A deleted panel is written as zeros; a short record is refused and changes nothing.
    hierarchy->DeleteObjectByGuid(withPanel->GetStatePanel()->GetGuid());
    CMemoryStreamWriter again;
    ASSERT_TRUE(withPanel->Write(again));
    const std::vector<std::uint8_t> panelGone = again.GetBytes();
    // Four GUIDs of 16 bytes come before the panel's, which puts it at bytes 64 to 79 and the
    // float at 80 to 83.
    EXPECT_EQ(std::vector<std::uint8_t>(panelGone.begin() + 64, panelGone.begin() + 80),
              std::vector<std::uint8_t>(16, 0));
    EXPECT_EQ(std::vector<std::uint8_t>(panelGone.begin(), panelGone.begin() + 64),
              std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 64));
    // This entry is for the other objective than the one in the truncated record. A read that
    // stored the leading GUIDs before noticing the missing byte would change its objective from
    // door to lamp.
    CObjective kept(door, generator, false);
    const auto keptTitle = kept.GetTitleLabel();
    const std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 83);
    CMemoryStreamReader shortReader(truncated);
    EXPECT_FALSE(kept.Read(shortReader, nullptr));
    EXPECT_EQ(kept.GetTitleLabel(), keptTitle);
    EXPECT_EQ(kept.GetObjective(), door);
}

TEST_F(DiaryPageGeneratorTest, DiaryObjectsCarryTrailingWordZeroAndLookUpsCompareItWhole) {
    // Records drop the trailing word and reading puts back 0, so a GUID created with any other
    // value could not be found again from its record. Several draws are made because the GUIDs
    // differ from call to call.
    for (int draw = 0; draw < 8; ++draw)
        EXPECT_EQ(CreateGuid().trailing, 0u);
    MakeAreas({100});
    MakeStyle("Style");
    const auto entry = AddEntry(MakeObjective("Lamp"), 0.0f, true);
    // Collects the object itself and everything below it in the order of the walk. The walk ends
    // when Current gives null.
    const auto everyObject = [](const std::shared_ptr<CHierarchyObject>& top) {
        std::vector<std::shared_ptr<CHierarchyObject>> objects;
        for (CHierarchyTreeWalk walk(top); auto object = walk.Current(); walk.Next())
            objects.push_back(object);
        return objects;
    };
    const auto original = everyObject(generator);
    ASSERT_GE(original.size(), 7u) << "generator, area, style, objective, two labels and a panel";
    for (const auto& object : original)
        EXPECT_EQ(object->GetGuid().trailing, 0u) << object->GetName();

    // A clone of the generator with everything below it: new GUIDs, trailing word 0 too.
    const auto clone = DynamicCast<CDiaryPageGenerator>(hierarchy->CloneObject(generator, tab));
    ASSERT_TRUE(clone);
    const auto cloned = everyObject(clone);
    // The sizes must agree first, because the loop below pairs each clone with its original by
    // position in the walk.
    ASSERT_EQ(cloned.size(), original.size());
    for (std::size_t i = 0; i < cloned.size(); ++i) {
        SCOPED_TRACE(cloned[i]->GetName());
        EXPECT_EQ(cloned[i]->GetGuid().trailing, 0u);
        EXPECT_FALSE(GuidEquals(cloned[i]->GetGuid(), original[i]->GetGuid()));
    }
    // A record of the clone's objects, written and read back, names the clone's objects.
    const auto cloneObjective = DynamicCast<CDiaryObjective>(clone->FindChild("Lamp"));
    ASSERT_TRUE(cloneObjective);
    // A new entry built on the clone's objective and generator makes its own labels and panel, so
    // reading its record back must lead to these and not to those of the original.
    CObjective cloneEntry(cloneObjective, clone, true);
    CMemoryStreamWriter writer;
    ASSERT_TRUE(cloneEntry.Write(writer));
    CMemoryStreamReader reader(writer.GetBytes());
    CObjective readBack;
    ASSERT_TRUE(readBack.Read(reader, nullptr));
    EXPECT_EQ(readBack.GetObjective(), cloneObjective);
    EXPECT_EQ(readBack.GetGenerator(), clone);
    EXPECT_EQ(readBack.GetTitleLabel(), cloneEntry.GetTitleLabel());
    EXPECT_EQ(readBack.GetStatePanel(), cloneEntry.GetStatePanel());

    // The same sixteen bytes with another trailing word name nothing.
    KYVE_GUID other = entry->GetTitleLabel()->GetGuid();
    // The bytes that a record stores are unchanged; only the part it omits differs. A look-up that
    // compared just those sixteen bytes would wrongly find the label.
    other.trailing = 1;
    EXPECT_FALSE(FindObjectByGuid(other));
    EXPECT_FALSE(reference_ptr<CLabel>(other).Lock());
    // The unaltered GUID does resolve, which shows that the misses above come from the trailing
    // word and not from a label that cannot be found.
    EXPECT_EQ(reference_ptr<CLabel>(entry->GetTitleLabel()->GetGuid()).Lock(), entry->GetTitleLabel());

    // A stream whose objects were renumbered maps the record's GUIDs.
    CGuidReplacer replacer;
    // Only the objective is given a replacement. The title's GUID is not in the map and must come
    // through as it was written, which the last check confirms.
    replacer.Add(entry->GetObjective()->GetGuid(), cloneObjective->GetGuid());
    CMemoryStreamWriter originalRecord;
    ASSERT_TRUE(entry->Write(originalRecord));
    CMemoryStreamReader mapped(originalRecord.GetBytes());
    CObjective remapped;
    ASSERT_TRUE(remapped.Read(mapped, &replacer));
    EXPECT_EQ(remapped.GetObjective(), cloneObjective);
    EXPECT_EQ(remapped.GetTitleLabel(), entry->GetTitleLabel());
}

TEST_F(DiaryPageGeneratorTest, TheGeneratorRegistersItsFieldsInOrder) {
    const char* const image = "";
    // The rows stand in registration order and their positions are used again below, counted from
    // 0: the text keys are rows 5, 7 and 11, the images 9, 10 and 13. Eighteen rows put the two
    // events at 18 and 19. Inserting a field means moving those numbers too.
    ExpectActionSurface({"CDiaryPageGenerator",
                         "CPanel",
                         {{"Active title font style", "", 0, 0, "", ""},
                          {"Inactive title font style", "", 0, 0, "", ""},
                          {"Active desc font style", "", 0, 0, "", ""},
                          {"Inactive desc font style", "", 0, 0, "", ""},
                          {"Completed objective label", "", 0, 0, "", ""},
                          {"Completed objective label prefix", "", 0, 0, "", "OBJ_DONE"},
                          {"Added objective label", "", 0, 0, "", ""},
                          {"Added objective label prefix", "", 0, 0, "", "OBJ_NEW"},
                          {"Change to notes control", "", 0, 0, "", ""},
                          {"Objective accomplished image", "", kFieldFlagFileName, 0, image, "done.png"},
                          {"Objective not accomplished image", "", kFieldFlagFileName, 0, image, "open.png"},
                          {"Objective title hint", "", 0, 0, "", "HINT_OPEN_NOTES"},
                          {"Objective title hint color", "", 0, 0, "1:1:1:1", "1:0.5:0:1"},
                          {"Objective title hint background texture", "", kFieldFlagFileName, 0, image, "hint.png"},
                          {"Objective title cursor", "", kFieldFlag40, 0, "0", "3"},
                          {"Sort objectives",
                           "When checked new objectives are inserted on first page and uncompleted always precede "
                           "completed objectives",
                           0, 0, "1", "0"},
                          {"Description also switches",
                           "When checked, description label also switches to notes tab like title label", 0, 0, "0",
                           "1"},
                          {"Entry extra space", "Space added after each entry", 0, 0, "0", "12.5"}}},
                        {}, 2);
    // The keys are edited as dictionary keys, the images with the image filter.
    const auto classInfo = CDiaryPageGenerator::StaticClassInfo();
    // The fields inherited from CPanel come first, so the generator's own begin at this count, and
    // a field added to the base class does not upset the indices here.
    const std::size_t base = CPanel::StaticClassInfo()->GetFieldCount();
    for (const std::size_t key : {5u, 7u, 11u})
        EXPECT_NE(classInfo->GetField(base + key)->GetFlags() & kFieldFlagStringEditor14, 0u) << key;
    for (const std::size_t file : {9u, 10u, 13u})
        EXPECT_EQ(classInfo->GetField(base + file)->GetSecondText(), kImageFileFilter) << file;
    // Then the two events, action groups of the "Events" group.
    for (const std::size_t event : {18u, 19u}) {
        const auto field = classInfo->GetField(base + event);
        EXPECT_EQ(field->GetName(), event == 18u ? "OnObjectiveAdded" : "OnObjectiveCompleted");
        EXPECT_EQ(field->GetGroupPrefix(), "Events");
        EXPECT_NE(field->GetFlags() & kFieldFlagEditorKind1, 0u);
    }
    // The script-callable functions the entries' labels are bound to.
    for (const char* function : {"OnObjectiveClicked", "OnHintHide", "OnHintShow"})
        EXPECT_TRUE(generator->FindFunction(function)) << function;
    EXPECT_EQ(FindClass("CDiaryPageGenerationArea")->GetBaseType(), CWidget::StaticClassInfo());
    // An equal field count shows that the area class registers no fields beyond those it inherits
    // from CWidget.
    EXPECT_EQ(FindClass("CDiaryPageGenerationArea")->GetFieldCount(), CWidget::StaticClassInfo()->GetFieldCount());
}

} // namespace
} // namespace Velto::Test
