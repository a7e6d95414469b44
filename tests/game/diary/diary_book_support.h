/*
 * Builds a small diary through the same named properties a saved scene would fill, then lets the
 * tabs load it. Pages start under one widget, and those on display are read back as the children
 * of another, so a test follows a page turn by comparing names. The flip scenario never ends a
 * turn by itself; the test decides when that happens. Widget references, scenario and pages must
 * all exist before the tabs' OnLoaded. A hierarchy can also be sent through the save format to
 * compare what was loaded.
 */
#pragma once
// A diary with tabs "Notes" (pages A, B, C under "All", shown under "Active", flipped by a
// scenario that records its plays) and "Objectives"; the tabs' page events log their names.
#include "game/diary/diary.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_page_number.h"
#include "game/diary/diary_tab.h"
#include "hierarchy/hierarchy.h"
#include "io/compressed_stream_writer.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scene/scenario.h"
#include "support/diary_button_probe.h"
#include "support/game_kit.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Counts its plays; the test ends it by calling the tab's "SwitchPages", as the designer's
// action key would.
class CCountingScenario : public CScenario {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Leaves the playing bit untouched, so a test that needs the flip to look busy sets it with
    // SetPlaying.
    void Play() override { ++plays; }
    void SetPlaying(bool on) { SetBit(kPlaying, on); }
    int plays = 0;
};
VELTO_RTTI_CLASS_INLINE(CCountingScenario, CScenario, "CCountingScenario", 0);

inline constexpr const char* kBookPageEvents[] = {"OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved",
                                                  "OnLastPageLeaved"};

class DiaryBookFixture : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before anything is built on it.
        if (HasFatalFailure())
            return;
        diary = Make<CDiary>("Diary");
        ASSERT_TRUE(diary);
        notes = MakeTab("Notes");
        objectives = MakeTab("Objectives");
        all = Make<CWidget>("All", notes);
        active = Make<CWidget>("Active", notes);
        flip = Make<CCountingScenario>("Flip", notes);
        Point(*notes, "All pages widget", all);
        Point(*notes, "Active page widget", active);
        Point(*notes, "Switch page scenario", flip);
        for (const char* name : {"A", "B", "C"})
            pages.push_back(Make<CDiaryPage>(name, all));
        // Comes after the wiring and the pages, so that the tab finds its widgets, its flip and A,
        // B and C in place when it loads.
        notes->OnLoaded();
        objectives->OnLoaded();
    }
    std::shared_ptr<CDiaryTab> MakeTab(const std::string& name) {
        auto tab = Make<CDiaryTab>(name, diary);
        EXPECT_TRUE(tab);
        for (const char* event : kBookPageEvents)
            LogEvent(tab, event)->label = name + " " + event;
        return tab;
    }
    static void Point(CHierarchyObject& object, const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        // The link is made by guid, through the property's display name. The name must exist on
        // the object, since the property is used without a null check.
        ASSERT_TRUE(object.FindProperty(field, "")->SetGuid(target->GetGuid()));
    }
    // The kit's hierarchy saved and read into another one, resource-scan or not.
    std::shared_ptr<CHierarchy> SaveAndLoad(bool resourceScan = false) {
        // Save writes plain bytes while the load below is given a compressed stream, so the bytes
        // are packed in between. Finish has to come before the compressed bytes are read, and the
        // resource-scan flag before loading.
        auto plain = std::make_shared<CMemoryStreamWriter>();
        EXPECT_TRUE(hierarchy->Save(plain));
        auto compressed = std::make_shared<CMemoryStreamWriter>();
        CCompressedStreamWriter writer(compressed);
        writer.Write(plain->GetBytes().data(), static_cast<std::uint32_t>(plain->GetBytes().size()));
        EXPECT_TRUE(writer.Finish());
        const auto loaded = MakeSecondHierarchy();
        loaded->SetResourceScan(resourceScan);
        CMemoryStreamReader reader(compressed->GetBytes());
        EXPECT_TRUE(loaded->LoadFromMemory(reader, true));
        return loaded;
    }
    std::shared_ptr<CRecordingDiaryButton> AttachButton() {
        auto button = Make<CRecordingDiaryButton>("Button");
        diary->SetDiaryButton(button);
        return button;
    }
    static std::vector<std::string> PageNames(const std::vector<reference_ptr<CDiaryPage>>& list) {
        std::vector<std::string> names;
        for (const reference_ptr<CDiaryPage>& entry : list) {
            const std::shared_ptr<CDiaryPage> page = entry.Lock();
            // An expired reference keeps its place as "(gone)", so a list of three still yields
            // three names and positions can be compared.
            names.push_back(page ? page->GetName() : "(gone)");
        }
        return names;
    }
    // Takes the names from the widget's children, not from the tab's own lists, so it shows what
    // is really in place, in child order.
    std::vector<std::string> ActiveNames() const {
        std::vector<std::string> names;
        for (CHierarchyObject* child : active->GetChildren())
            names.push_back(child->GetName());
        return names;
    }
    // Searches the fixture's own list, so a page is found even after it has moved from "All" to
    // "Active". Names other than A, B and C give null, and a caller that dereferences the result
    // must keep to those.
    std::shared_ptr<CDiaryPage> Page(const char* name) const {
        for (const auto& page : pages)
            if (page->GetName() == name)
                return page;
        return nullptr;
    }

    std::shared_ptr<CDiary> diary;
    std::shared_ptr<CDiaryTab> notes;
    std::shared_ptr<CDiaryTab> objectives;
    std::shared_ptr<CWidget> all;
    std::shared_ptr<CWidget> active;
    std::shared_ptr<CCountingScenario> flip;
    std::vector<std::shared_ptr<CDiaryPage>> pages;
};

} // namespace Velto::Test
