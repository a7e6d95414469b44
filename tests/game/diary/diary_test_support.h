#pragma once
// The diary suites' fixture: the game kit with a renderer whose font advances 10 px a
// character and makes every line 20 px high (ascent 16, descent -4), so an objective's
// labels are 20 px a line and an entry of a one-line title and a one-line description is 40
// high; and a page generator to fill below a tab.
#include "game/diary/diary_objective.h"
#include "game/diary/diary_page.h"
#include "game/diary/diary_page_generation_area.h"
#include "game/diary/diary_page_generator.h"
#include "game/diary/diary_tab.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/action_logic.h"
#include "support/game_kit.h"
#include "widgets/label.h"
#include "widgets/label_test_support.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

struct SDiaryText {
    const char* key;
    const char* text;
};
// The demo's objectives (demo/Game/text.xml), titles and descriptions in turn.
inline constexpr SDiaryText kDemoObjectiveTexts[] = {
    {"OBJ_GARDEN_DOOR", "Open the garden door"},
    {"OBJ_GARDEN_DOOR_DESC", "The door to the garden is locked. The old gardener may know where the key is kept."},
    {"OBJ_FIND_KEY", "Find the key"},
    {"OBJ_FIND_KEY_DESC", "The key lies hidden somewhere in the hall."},
    {"OBJ_STONE_PLATE", "Rub the stone plate"},
    {"OBJ_STONE_PLATE_DESC", "A stone plate by the stairs bears a faint pattern. Rub it with charcoal."},
};

// The events the generator runs on its tab.
inline constexpr const char* kTabPageEvents[] = {"OnFirstPageReached", "OnFirstPageLeaved", "OnLastPageReached",
                                                 "OnLastPageLeaved"};

// The real tab and page, logging into the kit's log what the generator asks of them:
// "content changed" and "show <name> in tab".
class CLoggingDiaryTab : public CDiaryTab {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void OnContentChanged(const std::shared_ptr<CHierarchyObject>& page) override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(page ? "content changed " + page->GetName() : "content changed");
        CDiaryTab::OnContentChanged(page);
    }
};
VELTO_RTTI_CLASS_INLINE(CLoggingDiaryTab, CDiaryTab, "CLoggingDiaryTab", 0);

class CLoggingDiaryPage : public CDiaryPage {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void ShowInTab() override {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back("show " + GetName() + " in tab");
        CDiaryPage::ShowInTab();
    }
};
VELTO_RTTI_CLASS_INLINE(CLoggingDiaryPage, CDiaryPage, "CLoggingDiaryPage", 0);

class DiaryFixture : public GameKit {
protected:
    void SetUp() override {
        font->ascent = 16;
        font->descent = -4;
        font->lineHeight = 20;
        renderer->fonts["Default"] = font;
        GameKit::SetUp();
        if (HasFatalFailure())
            return;
        tab = Make<CLoggingDiaryTab>("Tab");
        generator = Make<CDiaryPageGenerator>("Generator", tab);
        ASSERT_TRUE(generator);
    }

    // An objective below the generator whose title and description are those keys.
    std::shared_ptr<CDiaryObjective> MakeObjective(const std::string& name, const std::string& title = std::string(),
                                                   const std::string& description = std::string()) {
        auto objective = Make<CDiaryObjective>(name, generator);
        EXPECT_TRUE(objective);
        if (!objective)
            return nullptr;
        EXPECT_TRUE(objective->FindProperty("Title", "")->SetString(title));
        EXPECT_TRUE(objective->FindProperty("Description", "")->SetString(description));
        return objective;
    }
    // A style below the generator with that font name (the fixture's font is "Default").
    std::shared_ptr<CDiaryObjectiveStyle> MakeStyle(const std::string& name, const std::string& fontName = "Default",
                                                    color tint = {1.0f, 1.0f, 1.0f, 1.0f}) {
        auto style = Make<CDiaryObjectiveStyle>(name, generator);
        EXPECT_TRUE(style);
        if (!style)
            return nullptr;
        style->SetFontName(fontName);
        style->SetColor(tint);
        return style;
    }
    // An entry for the objective, its texts shown through one plain style, appended to the
    // generator's entry list with that extra space.
    std::shared_ptr<CObjective> AddEntry(const std::shared_ptr<CDiaryObjective>& objective, float extraSpace = 0.0f,
                                         bool withStateIcon = false) {
        if (!textStyle)
            textStyle = MakeStyle("Text style");
        auto entry = std::make_shared<CObjective>(objective, generator, withStateIcon);
        entry->ApplyTitleStyle(textStyle);
        entry->ApplyDescriptionStyle(textStyle);
        entry->SetExtraSpace(extraSpace);
        generator->GetEntries().push_back(entry);
        return entry;
    }
    // Generation areas of those heights, 300 wide, listed by the generator.
    void MakeAreas(const std::vector<float>& heights) {
        for (std::size_t index = 0; index < heights.size(); ++index) {
            auto area = Make<CDiaryPageGenerationArea>("Area " + std::to_string(index + 1), generator);
            ASSERT_TRUE(area);
            area->SetWidth(300.0f);
            area->SetHeight(heights[index]);
        }
        generator->CollectAreas();
    }
    static bool SetProperty(CRttiClass& object, const char* name, bool value) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        return property && property->SetBool(value);
    }
    static bool SetProperty(CRttiClass& object, const char* name, float value) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        return property && property->SetFloat(value);
    }

    std::shared_ptr<FixedAdvanceFont> font = std::make_shared<FixedAdvanceFont>();
    std::shared_ptr<LabelRenderer> renderer = std::make_shared<LabelRenderer>();
    RendererInstallation installation{renderer};
    std::shared_ptr<CLoggingDiaryTab> tab;
    std::shared_ptr<CDiaryPageGenerator> generator;
    std::shared_ptr<CDiaryObjectiveStyle> textStyle;
};

} // namespace Velto::Test
