// The hierarchy's render passes, input broadcasts, render companions, the
// collection of open dialogs by class and the report of missing text keys.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/render_companion.h"
#include "hierarchy_test_support.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "support/gfx_doubles.h"
#include "support/null_engine_core.h"
#include "support/widget_double.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Velto::Test {

// Two text-key properties and a plain text.
class CTextKeyHolder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
        // Title and Caption carry the flag that marks a property as a text key, while Note is
        // registered as a bare string. The missing-key test relies on that difference: an unknown
        // key stored in Note must not turn up in the report.
        ApplyFieldFlags(info->AddField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(CTextKeyHolder, title))),
                        kFieldFlagStringEditor14);
        info->AddField(CreateStringField("", "Note", VELTO_FIELD_OFFSET(CTextKeyHolder, note)));
        ApplyFieldFlags(info->AddField(CreateStringField("", "Caption", VELTO_FIELD_OFFSET(CTextKeyHolder, caption))),
                        kFieldFlagStringEditor14);
        return true;
    }

    std::string title;
    std::string note;
    std::string caption;
};
// The registered name differs from the C++ name, so objects have to be made as
// "CTestTextKeyHolder".
VELTO_RTTI_CLASS(CTextKeyHolder, CHierarchyObject, "CTestTextKeyHolder", 0);

namespace {

// Knows only the keys it is given.
class KeySetLocale final : public ILocaleSystem {
public:
    explicit KeySetLocale(std::set<std::string> known) : keys(std::move(known)) {}
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    // Copies the key into outText even when it is unknown, so only the return value tells a caller
    // whether the key exists. With the set {"KNOWN"}, asking for "MISSING_TITLE" yields that same
    // text and false.
    bool GetText(const char* key, std::string& outText) override {
        outText = key;
        return keys.count(key) != 0;
    }
    // Echoes the key and gives no sign that it is missing.
    std::string GetText(const char* key) override { return key; }
    std::string ExpandText(const std::string& text) override { return text; }
    bool TextExists(const std::string& key) override { return keys.count(key) != 0; }
    LocaleCharacterSet GetCharacterSet() override { return LocaleCharacterSet(); }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }

    std::set<std::string> keys;
};

// Writes into a log owned by someone else. Given the renderer's own call list, it puts companion
// draws and renderer calls into one sequence, which lets a test check their relative order.
class LoggingDrawable final : public IRenderCompanionDrawable {
public:
    explicit LoggingDrawable(std::vector<std::string>& into) : log(into) {}
    void Render() override { log.push_back("companion"); }
    // A reference, so the vector must outlive the drawable.
    std::vector<std::string>& log;
};

class HierarchyPassesTest : public HierarchyFixture {
protected:
    std::shared_ptr<CRecordingWidget> Widget(const std::string& name,
                                           const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<CRecordingWidget>(Make(name, parent, "CRecordingWidget"));
    }
    // The returned pointer is the caller's to keep or drop. The fixture holds on to the drawable
    // but not to the companion, so a test can let a companion expire just by resetting its
    // pointer.
    std::shared_ptr<CRenderCompanion> Companion() {
        auto companion = std::make_shared<CRenderCompanion>();
        auto drawable = std::make_shared<LoggingDrawable>(renderer->calls);
        companion->drawable = drawable;
        drawables.push_back(drawable);
        return companion;
    }
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<CHierarchyObject>>& list) {
        std::vector<std::string> names;
        for (const auto& each : list)
            names.push_back(each->GetName());
        return names;
    }

    // Creating the renderer does not install it; a test that wants drawing needs a
    // RendererInstallation. It is declared before the drawables so that it is destroyed after
    // them, since they refer to its call list.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::vector<std::shared_ptr<IRenderCompanionDrawable>> drawables;
};

TEST_F(HierarchyPassesTest, RenderRestartsTheCounterThenDrawsCompanionsAndTheFrame) {
    RendererInstallation installation(renderer);
    const auto object = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    // Starts the counter away from 1, so the layer of 1 expected below can only come from the
    // restart and not from a fresh counter.
    renderer->nextId = 40;
    const auto companion = Companion();
    hierarchy->AddRenderCompanion(companion);
    hierarchy->Render();
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetNextId 1", "companion", "Update"}));
    EXPECT_EQ(object->GetLayer(), 1);

    renderer->calls.clear();
    // Two frames are already counted, and the pass below adds its own, which gives the 3 expected
    // from TakeFrameCount.
    renderer->frames = 2;
    // Implausible starting values show that all three outputs are written. The times vary from run
    // to run, so they are only checked to be below the start value.
    std::uint64_t rootMs = 999999, frameMs = 999999;
    std::int64_t frames = -7;
    hierarchy->RenderTimed(rootMs, frameMs, frames);
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetNextId 1", "companion", "Update", "TakeFrameCount"}));
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(renderer->frames, 0) << "taking the count restarts it";
    EXPECT_LT(rootMs, 999999u);
    EXPECT_LT(frameMs, 999999u);
}

// The fixture's renderer is deliberately left uninstalled. Both render calls must then return
// without drawing, and the timed one must leave its outputs at 5, 6 and 7.
TEST_F(HierarchyPassesTest, NoRendererNoRender) {
    const auto companion = Companion();
    hierarchy->AddRenderCompanion(companion);
    std::uint64_t rootMs = 5, frameMs = 6;
    std::int64_t frames = 7;
    hierarchy->RenderTimed(rootMs, frameMs, frames);
    hierarchy->Render();
    EXPECT_EQ(std::vector<std::int64_t>({static_cast<std::int64_t>(rootMs), static_cast<std::int64_t>(frameMs), frames}),
              std::vector<std::int64_t>({5, 6, 7}));
    EXPECT_TRUE(renderer->calls.empty());
}

TEST_F(HierarchyPassesTest, RenderCompanionsAreKeptOnceInOrderAndGoneOnesAreSkipped) {
    RendererInstallation installation(renderer);
    const auto a = Companion();
    auto b = Companion();
    const auto c = Companion();
    hierarchy->AddRenderCompanion(a);
    hierarchy->AddRenderCompanion(a);
    EXPECT_EQ(hierarchy->CompactRenderCompanions(), 1u) << "added twice, kept once";
    hierarchy->AddRenderCompanion(b);
    hierarchy->AddRenderCompanion(c);
    // The list was a, b, c; adding a again makes it b, c, a. Index 3 is past the end and gives
    // null.
    hierarchy->AddRenderCompanion(a);
    EXPECT_EQ(hierarchy->GetRenderCompanion(0), b);
    EXPECT_EQ(hierarchy->GetRenderCompanion(2), a) << "a second addition moves it to the end";
    EXPECT_EQ(hierarchy->GetRenderCompanion(3), nullptr);

    // Dropping the last pointer leaves an empty slot in the list: index 0 reads as null and
    // rendering passes over it, drawing c and a. Compacting then removes the slot and returns the
    // number left, 2, so c moves from index 1 to 0.
    b.reset();
    EXPECT_EQ(hierarchy->GetRenderCompanion(0), nullptr);
    hierarchy->Render();
    EXPECT_EQ(renderer->calls, (std::vector<std::string>{"SetNextId 1", "companion", "companion", "Update"}));
    EXPECT_EQ(hierarchy->CompactRenderCompanions(), 2u);
    EXPECT_EQ(hierarchy->GetRenderCompanion(0), c);
    hierarchy->RemoveRenderCompanion(c);
    // Removing null must change nothing; the count of 1 below accounts for c alone having gone.
    hierarchy->RemoveRenderCompanion(nullptr);
    EXPECT_EQ(hierarchy->CompactRenderCompanions(), 1u);
    EXPECT_EQ(hierarchy->GetRenderCompanion(0), a);
}

TEST_F(HierarchyPassesTest, BroadcastsReachEveryWidget) {
    const auto first = Widget("First");
    // Sits under an object that is not a widget, so the broadcast has to descend through
    // non-widgets too.
    const auto nested = Widget("Nested", Make("Plain"));
    const auto last = Widget("Last", first);
    // One handling widget makes the result true but does not stop the broadcast: all three widgets
    // must still log every event. With no handler, the result is false.
    first->handles = true;
    EXPECT_TRUE(hierarchy->BroadcastKey(65, true));
    EXPECT_TRUE(hierarchy->BroadcastKey(66, false));
    first->handles = false;
    // 0x263A is 9786 in decimal, the form in which the widget logs it.
    EXPECT_FALSE(hierarchy->BroadcastChar(0x263A));
    last->handles = true;
    EXPECT_TRUE(hierarchy->BroadcastChar(97));
    const std::vector<std::string> expected{"down 65", "up 66", "char 9786", "char 97"};
    for (const auto& widget : {first, nested, last})
        EXPECT_EQ(widget->broadcasts, expected) << widget->GetName();
}

// The search goes up from the bottom dialog to the first one that matches the class; that dialog
// and all those above it are collected, whatever their own class. So "CWidget" gives Logging and
// also Top, a plain CHierarchyObject. An exact search ignores derived classes: nothing is exactly
// a CVisibleObject, but the loose search starts at Flat.
TEST_F(HierarchyPassesTest, DialogsFromTheLowestOfTheClassUpwards) {
    const auto open = [this](const std::string& name, const std::string& className) {
        const auto dialog = Make(name, nullptr, className);
        hierarchy->OpenDialog(dialog, 0.0f);
        return dialog;
    };
    open("Plain", "CHierarchyObject");
    open("Flat", "CHierarchyObject2D");
    auto gone = open("Gone", "CHierarchyObject2D");
    open("Logging", "CWidget");
    open("Top", "CHierarchyObject");
    // Deleted while still open, and the test's own pointer is released as well, so Gone must be
    // absent from every expected list.
    hierarchy->DeleteObject(gone);
    gone.reset();

    struct Case {
        const char* className;
        bool exact;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"CHierarchyObject2D", true, {"Flat", "Logging", "Top"}},
        {"CVisibleObject", true, {}},
        {"CVisibleObject", false, {"Flat", "Logging", "Top"}},
        {"CWidget", true, {"Logging", "Top"}},
        {"CHierarchyObject", false, {"Plain", "Flat", "Logging", "Top"}},
        {"CNoSuchClass", false, {}},
    };
    for (const Case& each : cases) {
        // A new list for each case keeps results from carrying over.
        std::vector<std::shared_ptr<CHierarchyObject>> list;
        hierarchy->CollectDialogsFromClass(each.className, each.exact, list);
        EXPECT_EQ(Names(list), each.expected) << each.className << (each.exact ? " exact" : "");
    }
}

TEST_F(HierarchyPassesTest, MissingTextKeysAreReportedPathPropertyKey) {
    NullEngineCore localeCore;
    localeCore.locale = std::make_shared<KeySetLocale>(std::set<std::string>{"KNOWN"});
    std::string text = "before\n";
    // The locale core is installed only around the report and the fixture's core is put back
    // straight after, because localeCore is a local and must not stay installed once the test
    // ends.
    SetEngineCore(&localeCore);
    hierarchy->ReportMissingTextKeys(text);
    SetEngineCore(&core);
    // The report is appended to the text already there, and its closing two newlines are written
    // even when nothing is missing.
    EXPECT_EQ(text, "before\n\n\n") << "no text-key properties";

    const auto sign = Make("Sign", Make("Street"), "CTestTextKeyHolder");
    ASSERT_TRUE(sign->FindProperty("Title", "")->SetString("MISSING_TITLE"));
    ASSERT_TRUE(sign->FindProperty("Note", "")->SetString("NOT_A_KEY"));
    ASSERT_TRUE(sign->FindProperty("Caption", "")->SetString("KNOWN"));
    // Title stays empty here, and an empty key is not reported as missing, so this object
    // contributes only its Caption line.
    const auto blank = Make("Blank", nullptr, "CTestTextKeyHolder");
    ASSERT_TRUE(blank->FindProperty("Caption", "")->SetString("MISSING_CAPTION"));
    text.clear();
    SetEngineCore(&localeCore);
    hierarchy->ReportMissingTextKeys(text);
    SetEngineCore(&core);
    // Sign yields one line: Title is unknown, Note is no text key and Caption is known to the
    // locale.
    EXPECT_EQ(text, sign->GetFullPath() + ";\tTitle;\tMISSING_TITLE\n" + blank->GetFullPath() +
                        ";\tCaption;\tMISSING_CAPTION\n\n\n");
}

} // namespace
} // namespace Velto::Test
