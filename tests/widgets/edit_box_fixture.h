/*
 * Gives the edit box tests a box whose text has known widths and whose accept and cancel can be
 * read back as a list of strings. The fixture installs a renderer that hands out fixed-width text
 * drawables, then opens a dialog and makes the box inside it. Accept reaches the log by two
 * routes, a connected trigger and an action in a group under the box, while cancel has only the
 * action. All of them write to one list, so their order can be checked too, and TakeEvents reads
 * and empties it.
 */
#pragma once
// The edit box suites' fixture: the widget fixture with a renderer whose text drawables
// measure 10 pixels a code point ("|" 4), one box in a dialog of the game's dialog class
// open on the hierarchy's stack, and a log that the "OnAccept" event and the actions of the
// box's groups write to.
#include "widget_test_support.h"

#include <string>
#include <vector>

#include "core/utf8.h"
#include "game/dialogs/dialog.h"
#include "hierarchy/gfx_hooks.h"
#include "scripting/action_logic.h"
#include "support/gfx_doubles.h"
#include "widgets/edit_box.h"

namespace Velto::Test {

// Logs "OnAccept" through its registered function.
class CEditBoxLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The string registered here is the name the fixture passes to ConnectTrigger, so the two have
    // to stay the same.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("RecordAccept", &CEditBoxLog::RecordAccept));
        return true;
    }
    void RecordAccept() { log.push_back("OnAccept"); }
    // Shared by the trigger and the actions, which hold its address. The object has to stay alive
    // as long as an action may run.
    std::vector<std::string> log;
};

// An action that logs "action <name>" when it runs.
class CEditBoxAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool Execute() override {
        // The pointer is set only after the action has been made, so one that runs before that, or
        // is never given a log, does nothing and still reports success.
        if (log != nullptr)
            log->push_back("action " + GetName());
        return true;
    }
    std::vector<std::string>* log = nullptr;
};

// A text drawable of fixed advances: 10 pixels a code point, the caret "|" 4.
class FixedAdvanceText final : public IGfxText2D {
public:
    static constexpr float kAdvance = 10.0f;
    static constexpr float kCaretWidth = 4.0f;

    bool IsVisible() override { return visible; }
    bool SetVisible(bool on) override {
        visible = on;
        return true;
    }
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    bool IsActive() override { return true; }
    // Fills the caller's pointer and returns a reference to that same pointer. Once the owner is
    // gone, both are null.
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override {
        return out = owner.lock();
    }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& object) override {
        owner = object;
        return true;
    }
    const Matrix4* GetMatrix() override { return &matrix; }
    bool SetMatrix(const Matrix4& value) override {
        matrix = value;
        return true;
    }
    // Local and absolute matrices share one field, so TranslationX reads whichever was set last.
    bool SetAbsoluteMatrix(const Matrix4& value) override { return SetMatrix(value); }
    std::uint32_t GetOrder() override { return order; }
    bool SetOrder(std::uint32_t value) override {
        order = value;
        return true;
    }
    std::uint32_t GetGroup() override { return 0; }
    bool SetGroup(std::uint32_t) override { return true; }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>&) override { return true; }
    // Points at the drawable's own field: the value changes with the next SetColor, and the
    // pointer is good only while the drawable lives.
    const color* GetColor() override { return &tint; }
    bool SetColor(const color& value) override {
        tint = value;
        return true;
    }
    std::int32_t GetBlendMode() override { return blendMode; }
    bool SetBlendMode(std::int32_t mode) override {
        blendMode = mode;
        return true;
    }
    void Update(float) override {}
    const std::string& GetText() override { return text; }
    bool SetText(const std::string& value) override {
        text = value;
        return true;
    }
    const std::string& GetFontName() override { return fontName; }
    bool SetFont(const std::string& name) override {
        fontName = name;
        return true;
    }
    float GetWidth() override {
        float width = 0.0f;
        // The decoder moves the cursor past each whole code point, so bytes are not counted: "ab|"
        // measures 10 + 10 + 4 = 24, and a two-byte letter adds 10 like any other. Empty text
        // measures 0.
        for (const char *cursor = text.data(), *end = cursor + text.size(); cursor < end;)
            width += Utf8DecodeNext(cursor, end) == '|' ? kCaretWidth : kAdvance;
        return width;
    }
    // Vertical measures are all zero, so this double can only serve checks on horizontal layout.
    float GetFontHeight() override { return 0.0f; }
    bool SetPixelSnap(bool) override { return true; }
    bool GetPixelSnap() override { return false; }
    std::shared_ptr<IGfxFont> GetFont() override { return nullptr; }
    float GetFontTop() override { return 0.0f; }
    float GetFontBottom() override { return 0.0f; }
    float GetFullHeight() override { return 0.0f; }
    float GetLineHeight() override { return 0.0f; }
    float GetTextTop() override { return 0.0f; }
    float GetTextBottom() override { return 0.0f; }
    float GetTextHeight() override { return 0.0f; }

    bool visible = true;
    std::weak_ptr<CHierarchyObject> owner;
    Matrix4 matrix;
    std::uint32_t order = 0;
    color tint{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t blendMode = 0;
    std::string text;
    std::string fontName;
};

// Each call makes a fresh drawable, and ids count up from 1 in every test because the fixture
// builds a new renderer each time.
class FixedAdvanceRenderer final : public StubGfxRenderer {
public:
    std::shared_ptr<IGfxText2D> CreateText2D() override { return std::make_shared<FixedAdvanceText>(); }
    std::int32_t NextId() override { return nextId++; }
    void SetNextId(std::int32_t value) override { nextId = value; }
    std::int32_t nextId = 1;
};

// The x of a drawable's local translation.
inline float TranslationX(const std::shared_ptr<IGfxText2D>& drawable) { return drawable->GetMatrix()->m[12]; }

class EditBoxFixture : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Installed before the dialog and the box are made, so that text drawables they ask for
        // come from this renderer.
        SetGfxRenderer(renderer);
        dialog = Make<CDialog>("Dialog");
        ASSERT_TRUE(dialog);
        hierarchy->OpenDialog(dialog, 0.0f);
        // Input tests depend on this: a box in a dialog that is not on top gets no keys.
        ASSERT_EQ(hierarchy->GetTopDialog(), dialog);
        box = Make<CEditBox>("Name", dialog);
        ASSERT_TRUE(box);
        events = DynamicCast<CEditBoxLog>(hierarchy->NewObjectOfClass("Log", ClassInfoOf<CEditBoxLog>(), nullptr));
        ASSERT_TRUE(events);
        // The trigger calls the function by its registered name. On Enter it logs "OnAccept" ahead
        // of the group's "action Accept", and tests compare that order.
        ASSERT_TRUE(box->ConnectTrigger("OnAccept", std::static_pointer_cast<CRttiClass>(events->GetSelf()),
                                        "RecordAccept", false));
        // Each group is an object under the box bearing the event's name, with one action inside.
        // Dropping the first two letters names the actions "Accept" and "Cancel", so they log
        // "action Accept" and "action Cancel".
        for (const char* group : {"OnAccept", "OnCancel"}) {
            const auto holder = Make<CHierarchyObject>(group, box);
            const auto action = Make<CEditBoxAction>(std::string(group).substr(2), holder);
            ASSERT_TRUE(action);
            action->log = &events->log;
        }
    }
    void TearDown() override {
        // The fixture's own references go first, so they do not keep the objects alive past the
        // base teardown. The renderer is taken away last and is still there while the base class
        // cleans up.
        events.reset();
        box.reset();
        dialog.reset();
        WidgetFixture::TearDown();
        SetGfxRenderer(nullptr);
    }
    void Type(const std::string& text) {
        // Sends one Char call for each code point, not for each byte, so "\xC3\xA9" arrives as a
        // single character.
        for (const char *cursor = text.data(), *end = cursor + text.size(); cursor < end;)
            box->Char(Utf8DecodeNext(cursor, end));
    }
    // Empties the log as it reads, so each check covers only what happened since the one before.
    std::vector<std::string> TakeEvents() { return std::exchange(events->log, {}); }

    std::shared_ptr<FixedAdvanceRenderer> renderer = std::make_shared<FixedAdvanceRenderer>();
    std::shared_ptr<CDialog> dialog;
    std::shared_ptr<CEditBox> box;
    std::shared_ptr<CEditBoxLog> events;
};

} // namespace Velto::Test
