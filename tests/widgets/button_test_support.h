#pragma once
// The button suites' fixture: the label fixture's renderer (text drawables of a settable
// width, recording images) and dictionary, a recording cursor service, an owner that logs the
// mechanics sounds played, and one ordered log of the widget events, the toggle and check
// triggers and the action groups that run.
#include "edit_box_fixture.h"
#include "label_test_support.h"
#include "panel_test_support.h"

#include "support/cursor_doubles.h"
#include "support/hierarchy_doubles.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"
#include "widgets/radio_group.h"
#include "widgets/toggle_button.h"

namespace Velto::Test {

// Logs "<trigger>:<sender name>" into the log it is given, with "(1)"/"(0)" for a bool.
class CToggleLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("RecordButtonToggled", &CToggleLog::ButtonToggled));
        classInfo->AddFunction(MakeFunctionDef("RecordCheckboxToggled", &CToggleLog::CheckboxToggled));
        classInfo->AddFunction(MakeFunctionDef("RecordCheck", &CToggleLog::Check));
        classInfo->AddFunction(MakeFunctionDef("RecordUncheck", &CToggleLog::Uncheck));
        return true;
    }
    std::vector<std::string>* log = nullptr;

private:
    void Push(const std::string& line) {
        if (log != nullptr)
            log->push_back(line);
    }
    void ButtonToggled() { Push("OnButtonToggled"); }
    void CheckboxToggled(bool on) { Push(std::string("OnCheckboxToggled(") + (on ? "1" : "0") + ")"); }
    void Check() { Push("OnCheck"); }
    void Uncheck() { Push("OnUncheck"); }
};

class ButtonFixture : public WidgetFixture {
public:
    template <class T>
    static bool SetProperty(CRttiClass& object, const char* name, T value) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        if (!property)
            return false;
        if constexpr (std::is_same_v<T, bool>)
            return property->SetBool(value);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return property->SetInt(value);
        else
            return property->SetString(value);
    }
    static SGestureEventInfo Press(vec2 position = {10.0f, 10.0f}) {
        SGestureEventInfo info;
        info.source = 8;
        info.kind = kGesturePress;
        info.position = position;
        return info;
    }

protected:
    void SetUp() override {
        renderer->fonts["Default"] = font;
        core.locale = dictionary;
        core.cursor = cursor;
        WidgetFixture::SetUp();
        owner = MakeFakeOwner();
        hierarchy->SetOwner(owner);
        toggles = DynamicCast<CToggleLog>(hierarchy->NewObjectOfClass("Toggles", ClassInfoOf<CToggleLog>(), nullptr));
        ASSERT_TRUE(toggles);
        toggles->log = &recorder->log;
    }
    void TearDown() override {
        toggles.reset();
        WidgetFixture::TearDown();
        hierarchy.reset();
        owner.reset();
    }

    // A 100 x 40 button of that class with those state textures.
    template <class T = CButton>
    std::shared_ptr<T> MakeButton(const std::string& name, const std::string& up, const std::string& down = "",
                                  const std::string& over = "", const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto button = Make<T>(name, parent);
        if (!button)
            return nullptr;
        button->SetWidth(100.0f);
        button->SetHeight(40.0f);
        SetProperty(*button, "Texture Name (up)", up);
        SetProperty(*button, "Texture Name (down)", down);
        SetProperty(*button, "Texture Name (over)", over);
        return button;
    }

    // Every widget event, the toggle and check triggers and the given action groups into the log.
    void Watch(const std::shared_ptr<CWidget>& widget, std::initializer_list<const char*> groups = {}) {
        recorder->Watch(widget);
        const auto self = std::static_pointer_cast<CRttiClass>(toggles->GetSelf());
        widget->ConnectTrigger("OnButtonToggled", self, "RecordButtonToggled", false);
        widget->ConnectTrigger("OnCheckboxToggled", self, "RecordCheckboxToggled", false);
        widget->ConnectTrigger("OnCheck", self, "RecordCheck", false);
        widget->ConnectTrigger("OnUncheck", self, "RecordUncheck", false);
        for (const char* group : groups)
            AddAction(widget, group);
    }
    // An action under the group that logs "<group>:<object name>" when the group runs.
    void AddAction(const std::shared_ptr<CHierarchyObject>& object, const std::string& group) {
        auto holder = Make<CHierarchyObject>(group, object);
        auto action = Make<CLoggedAction>(group + ":" + object->GetName(), holder);
        ASSERT_TRUE(action);
        action->log = &recorder->log;
    }

    // The name of the one visible state image: "up", "down", "over", "none" or "several".
    static std::string Shown(const CButton& button) {
        std::string shown = "none";
        const std::pair<const char*, std::shared_ptr<IGfxImage2D>> images[] = {
            {"up", button.GetUpImage()}, {"down", button.GetDownImage()}, {"over", button.GetOverImage()}};
        for (const auto& [name, image] : images) {
            if (image && image->IsVisible())
                shown = shown == "none" ? name : "several";
        }
        return shown;
    }

    std::shared_ptr<FixedAdvanceFont> font = std::make_shared<FixedAdvanceFont>();
    std::shared_ptr<LabelRenderer> renderer = std::make_shared<LabelRenderer>();
    RendererInstallation installation{renderer};
    std::shared_ptr<DictionaryDouble> dictionary = std::make_shared<DictionaryDouble>();
    std::shared_ptr<RecordingCursor> cursor = std::make_shared<RecordingCursor>();
    std::shared_ptr<FakeHierarchyOwner> owner;
    std::shared_ptr<CToggleLog> toggles;
};

} // namespace Velto::Test
