// The cursor service over the Windows back end, with presets and a cursor object in a
// hierarchy, a recording graphics renderer and the real input service fed window messages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/host.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/cursor_preset.h"
#include "input/input_classes.h"
#include "io/json_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "support/gfx_doubles.h"
#include "support/input_script.h"
#include "support/null_engine_core.h"

#include "cursor_fixture.h"

namespace Velto::Test {
namespace {

// Host with a fixed client area of 800 by 600, so nothing here depends on the real window's size.
// The handle is null until the fixture's SetUp copies its window into it.
class WindowHost final : public IHost {
public:
    HWND window = nullptr;
    HWND GetWindowHandle() override { return window; }
    int GetClientWidth() override { return 800; }
    int GetClientHeight() override { return 600; }
};

// Each test drives the cursor service and checks it from two sides: the cursor last put on the
// window class, read through GetLastClassCursor, and what the recording renderer and the cursor
// object hold. The service, the input and the renderer meet in core_, so a replaced service has to
// be stored there as well as in cursor_. Both base classes bring a window_ member, which is why
// SetUp names the class with each use.
class CursorServiceTest : public InputScriptTest, public CursorPictures {
protected:
    // GTEST_SKIP and a failed ASSERT both leave SetUp at once and keep the test body from running,
    // but GoogleTest still calls TearDown. TearDown must therefore cope with members that were not
    // filled in.
    void SetUp() override {
        if (!HaveImageMagick())
            GTEST_SKIP() << "ImageMagick is missing";
        InputScriptTest::SetUp();
        // Both class families are registered before InitAllTypes is called; New later creates
        // objects by class name, so a class a test needs has to be registered here.
        RegisterHierarchyClasses();
        RegisterInputClasses();
        ASSERT_TRUE(InitAllTypes());
        CursorPictures::window_ = InputScriptTest::window_;
        host_.window = InputScriptTest::window_;
        core_.host = &host_;
        core_.input = input_;
        core_.renderer = renderer_;
        SetGfxRenderer(renderer_);
        SetGfxFileAccess(access_);
        Make("-size 32x32 xc:'#CC3300'", "hand.png");
        Make("-size 32x32 xc:'#0033CC'", "arrow.png");
        Make("-size 48x48 xc:'#33CC00'", "big.png");
        // These sizes repeat those passed to Make above and have to be changed together with them.
        // The hot spot test relies on hand.png being 32 by 32.
        renderer_->imageSizes = {{"hand.png", {32, 32}}, {"arrow.png", {32, 32}}, {"big.png", {48, 48}}};
        // The service comes last, when core_ already points to the host, the input and the
        // renderer.
        MakeCursor(false);
    }

    // Takes things down in reverse: hierarchy objects go while the cursor service and the renderer
    // still exist, then the service, then the renderer pointers, and the input base last. The
    // hierarchy is made on demand, so it is null in tests that did not ask for one.
    void TearDown() override {
        if (hierarchy_)
            hierarchy_->Clear();
        hierarchy_.reset();
        // core_ and cursor_ share ownership of one service, so it is destroyed when both have let
        // go of it.
        core_.cursor.reset();
        cursor_.reset();
        SetGfxFileAccess(nullptr);
        SetGfxRenderer(nullptr);
        InputScriptTest::TearDown();
    }

    // Builds a service with its own Windows back end and puts it into the core. Streaming is
    // passed to the constructor, so a test that needs it calls this again, and does so before
    // registering presets or a cursor object with the service.
    void MakeCursor(bool streaming) {
        core_.cursor.reset();
        // The new service is fully built before the assignment releases the old one, so for a
        // moment both exist. The core's pointer was cleared first and is null during that time.
        cursor_ = std::make_shared<CCursor>(std::make_shared<WindowsCursorImpl>(Services()), streaming);
        core_.cursor = cursor_;
    }

    // Creates the hierarchy at the first request and returns the same one afterwards.
    CHierarchy& Hierarchy() {
        if (!hierarchy_)
            hierarchy_ = CreateHierarchy(false, false);
        return *hierarchy_;
    }

    // The result is null both when no object was made and when the object is not a T, so callers
    // check it before use.
    template <class T>
    std::shared_ptr<T> New(const std::string& name, const std::string& className) {
        return std::dynamic_pointer_cast<T>(Hierarchy().NewObject(name, className, nullptr));
    }

    // A preset naming hand.png for "Hand" (hot spot type 7) and big.png for "Default".
    std::shared_ptr<CCursorPreset> NewPreset(const std::string& name, bool custom) {
        // This preset is made directly and not through the hierarchy, so the test has to register
        // it with the service itself.
        auto preset = std::make_shared<CCursorPreset>();
        preset->SetCustom(custom);
        // Type names must match exactly. An unknown name gives 36, which is past the last entry
        // index, 34.
        preset->EditEntry(GetCursorTypeByName("Hand")).picture = "hand.png";
        preset->EditEntry(GetCursorTypeByName("Hand")).hotSpotType = 7;
        preset->EditEntry(GetCursorTypeByName("Default")).picture = "big.png";
        // The name parameter is the picture of the "Pointer" entry, not a title for the preset:
        // NewPreset("big.png", true) shows big.png for both "Default" and "Pointer".
        preset->EditEntry(GetCursorTypeByName("Pointer")).picture = name;
        return preset;
    }

    // Creates the object in the hierarchy and makes it the one the service draws with. A function
    // that returns a value cannot use ASSERT_TRUE, so a failure is only noted here and each caller
    // asserts on the result.
    std::shared_ptr<CCursorObject> NewCursorObject() {
        auto object = New<CCursorObject>("Cursor", "CCursorObject");
        EXPECT_TRUE(object);
        cursor_->SetCursorObject(object);
        return object;
    }

    // Gives the drawable as its recording double, or null when there is none or it is of another
    // type. The raw pointer does not keep the drawable alive, so it is fetched anew for each
    // check.
    RecordingGfxObject* Drawable(const std::shared_ptr<CCursorObject>& object) {
        return dynamic_cast<RecordingGfxObject*>(object->GetDrawable().get());
    }

    // scopedCore_ takes the address of core_, so core_ has to be declared first. Members are
    // destroyed in reverse order, which ends the scope before the core goes away.
    NullEngineCore core_;
    ScopedEngineCore scopedCore_{&core_};
    WindowHost host_;
    std::shared_ptr<RecordingGfxRenderer> renderer_ = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CCursor> cursor_;
    std::shared_ptr<CHierarchy> hierarchy_;
};

TEST_F(CursorServiceTest, WithNoLayerTheSystemArrowIsShown) {
    const SCursorDesc current = cursor_->GetCurrentCursor();
    EXPECT_EQ(current.layer, -1);
    EXPECT_EQ(current.name, "");
    EXPECT_TRUE(cursor_->IsSystemCursor());
    cursor_->ReapplyIfReady();
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    // A layer that was not set counts as visible, and asking for its description gives defaults:
    // hot spot -1, scale 1 and layer -1, not the number asked for.
    EXPECT_TRUE(cursor_->IsLayerVisible(12));
    const SCursorDesc missing = cursor_->GetCursor(12);
    EXPECT_EQ(missing.hotSpot.x, -1.0f);
    EXPECT_EQ(missing.scale.y, 1.0f);
    EXPECT_EQ(missing.layer, -1);
}

// The pictures are 24 and 16 pixels wide, so the width of the class cursor tells which layer is on
// show.
TEST_F(CursorServiceTest, TheHighestLayerIsShown) {
    Make("-size 16x16 xc:white", "six.png");
    Make("-size 24x24 xc:white", "eight.png");
    EXPECT_TRUE(cursor_->SetCursor(8, "eight.png"));
    // Layer 6 is set after layer 8 but lies below it. The call still succeeds, and the description
    // waits until layer 8 is removed.
    EXPECT_TRUE(cursor_->SetCursor(6, "six.png"));
    EXPECT_EQ(cursor_->GetCurrentCursor().name, "eight.png");
    EXPECT_EQ(GetLastClassCursor().width, 24);
    EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeBackEnd);

    cursor_->RemoveLayer(8);
    EXPECT_EQ(cursor_->GetCurrentCursor().name, "six.png");
    EXPECT_EQ(GetLastClassCursor().width, 16);

    // An empty name removes its layer.
    EXPECT_TRUE(cursor_->SetCursor(6, ""));
    EXPECT_EQ(cursor_->GetCurrentCursor().layer, -1);
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);

    // A layer that had no description gets an empty one, shown as the arrow when highest.
    EXPECT_TRUE(cursor_->SetCursor(3, "six.png"));
    cursor_->SetLayerVisible(20, true);
    EXPECT_EQ(cursor_->GetCurrentCursor().layer, 20);
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    // A hidden layer keeps its place as the highest one. The window therefore gets the hidden
    // handle, and six.png on layer 3 does not show through.
    cursor_->SetLayerVisible(20, false);
    EXPECT_FALSE(cursor_->IsLayerVisible(20));
    EXPECT_EQ(GetLastClassCursor().handle,
              std::static_pointer_cast<WindowsCursorImpl>(cursor_->GetBackEnd())->GetHiddenHandle());
}

TEST_F(CursorServiceTest, NamesAndTypes) {
    // The lower-case word "system" asks for the system arrow and counts as success, unlike a
    // picture that cannot be loaded, which also ends in the arrow but returns false.
    EXPECT_TRUE(cursor_->SetCursor(1, "system"));
    EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeSystem);
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    // In capitals it is a picture path, and there is no such picture.
    EXPECT_FALSE(cursor_->SetCursor(1, "System"));
    // The failed call still replaced the layer's description: the name is the new one, while the
    // mode is the system one.
    EXPECT_EQ(cursor_->GetCurrentCursor().name, "System");
    EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeSystem);

    struct Case {
        std::int32_t index;
        const char* name;
    };
    // A sample of the table with both of its ends, 0 and 34. Each pair is checked in both
    // directions.
    const Case cases[] = {{0, "Default"},  {2, "Hand"},      {10, "Question Mark"}, {22, "HO Punish"},
                          {24, "Custom 1"}, {33, "Custom 10"}, {34, "Comment"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(GetCursorTypeName(c.index), c.name);
        EXPECT_EQ(GetCursorTypeByName(c.name), c.index);
    }
    EXPECT_STREQ(GetCursorTypeName(35), "Unknown");
    EXPECT_STREQ(GetCursorTypeName(-1), "Unknown");
    // The lookup is exact about case and trailing spaces. Its answer for no match is 36, not -1,
    // so callers must not test for a negative number.
    EXPECT_EQ(GetCursorTypeByName("hand"), 36);
    EXPECT_EQ(GetCursorTypeByName("Hand "), 36);
}

TEST_F(CursorServiceTest, HotSpotTypesComeFromThePresetsPictureSize) {
    const auto preset = NewPreset("arrow.png", true);
    cursor_->RegisterCustomPreset(preset);
    ASSERT_TRUE(cursor_->SetCursor(2, "Hand"));
    const SCursorDesc current = cursor_->GetCurrentCursor();
    EXPECT_EQ(current.presetImage, "hand.png");
    // The preset's type 7 replaces the hot spot by minus half the picture's size: 32 / 2 = 16, so
    // -16 on both axes. The offset counts from the picture's centre, and 16 - 16 = 0 gives the
    // handle's hot spot below.
    EXPECT_EQ(current.hotSpot.x, -16.0f);
    EXPECT_EQ(current.hotSpot.y, -16.0f);
    // The top-left corner is the handle's hot spot.
    EXPECT_EQ(current.displayMode, CursorModeBackEnd);
    EXPECT_EQ(GetLastClassCursor().hotX, 0);
    EXPECT_EQ(GetLastClassCursor().hotY, 0);

    struct Case {
        std::int32_t type;
        float x;
        float y;
    };
    // In these rows types 2 to 9 move by half of the 32 pixels, 16, and types 10 to 17 by a
    // quarter, 8. Negative x is left and negative y is up. Types 0 and 18 leave the vector as it
    // was.
    const Case cases[] = {{2, 0, -16}, {3, 0, 16},  {6, 16, -16}, {9, -16, 16},  {10, 0, -8},
                          {13, -8, 0}, {16, 8, 8},  {17, -8, 8},  {0, 5, 5},     {18, 5, 5}};
    for (const Case& c : cases) {
        // Starting from 5, 5 tells a vector that was left alone from one that was set to zero.
        vec2 hotSpot{5.0f, 5.0f};
        ApplyHotSpotType(c.type, 32.0f, 32.0f, hotSpot);
        EXPECT_EQ(hotSpot.x, c.x) << c.type;
        EXPECT_EQ(hotSpot.y, c.y) << c.type;
    }
}

TEST_F(CursorServiceTest, WhatTheSystemCannotShowIsDrawn) {
    const auto object = NewCursorObject();
    ASSERT_TRUE(object);
    renderer_->madeImageSize = {48.0f, 48.0f};
    struct Case {
        const char* name;
        const char* picture;
        vec2 scale;
        float rotation;
    };
    // Each row breaks one condition for a system cursor and keeps the others: 48 pixels instead of
    // 32, a scale other than 1, or a rotation.
    const Case cases[] = {{"larger than 32 x 32", "big.png", {1, 1}, 0},
                          {"scaled", "hand.png", {1.5f, 1.5f}, 0},
                          {"rotated", "hand.png", {1, 1}, 10}};
    for (const Case& c : cases) {
        ASSERT_TRUE(cursor_->SetCursor(4, c.picture, c.scale, {0, 0}, c.rotation)) << c.name;
        EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeDrawn) << c.name;
        EXPECT_FALSE(cursor_->IsSystemCursor()) << c.name;
        EXPECT_TRUE(object->IsCursorVisible()) << c.name;
        // While the picture is drawn, the window class holds a cursor 4 pixels wide, so it is
        // neither the 32 nor the 48 pixel picture.
        EXPECT_EQ(GetLastClassCursor().width, 4) << c.name;
        EXPECT_EQ(object->GetScale().x, c.scale.x) << c.name;
        // The service takes degrees and the cursor object holds radians: 10 degrees become about
        // 0.1745.
        EXPECT_FLOAT_EQ(object->GetRotation(), c.rotation * 3.14159265f / 180.0f) << c.name;
    }
    // The last case shows hand.png, a 32 pixel file. The 48 is the size the renderer was told to
    // report for the images it makes.
    EXPECT_EQ(cursor_->GetCursorSize().x, 48.0f);
    // The hierarchy's question: the current cursor is drawn.
    EXPECT_FALSE(input_->GetHierarchyHook().IsCurrentCursorTypeNotTwo());

    // Without a cursor object, the arrow.
    cursor_->SetCursorObject(nullptr);
    // The picture needs drawing and nothing can draw it, so the call fails and the mode goes back
    // to the system one. That also turns round the answer of the hierarchy hook.
    EXPECT_FALSE(cursor_->SetCursor(4, "big.png"));
    EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeSystem);
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
    EXPECT_TRUE(input_->GetHierarchyHook().IsCurrentCursorTypeNotTwo());
}

TEST_F(CursorServiceTest, DamagedPicturesFallBackToTheArrow) {
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes together. Cutting
    // at 30 ends the file inside the header chunk's checksum.
    Write("cut.png", Read("hand.png").substr(0, 30));
    // Well-formed XML with a picture that exists, so what is wrong is the frame's edges: 3 and 4,
    // where the working animation in OnlyABackEndCursorIsAnimated uses 0.5.
    Write("broken.kyveimage", "<animatedimage fps=\"5\"><frame source=\"hand.png\" left=\"3\" right=\"4\"/></animatedimage>");
    Write("empty.png", "");
    for (const char* name : {"cut.png", "broken.kyveimage", "empty.png"}) {
        EXPECT_FALSE(cursor_->SetCursor(5, name)) << name;
        EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow) << name;
    }
}

// In streaming mode "Default" and "Pointer" are still set with success and described as drawn, but
// the cursor object stays invisible. "Hand" is drawn as usual.
TEST_F(CursorServiceTest, StreamingHidesTheDrawnPlainPointers) {
    MakeCursor(true);
    const auto preset = NewPreset("big.png", true);
    cursor_->RegisterCustomPreset(preset);
    const auto object = NewCursorObject();
    ASSERT_TRUE(object);
    renderer_->madeImageSize = {48.0f, 48.0f};
    struct Case {
        const char* type;
        bool shown;
    };
    const Case cases[] = {{"Default", false}, {"Pointer", false}, {"Hand", true}};
    for (const Case& c : cases) {
        // The scale of 2 makes each of these a drawn cursor whatever the picture's size, as the
        // hiding is checked on the cursor object.
        ASSERT_TRUE(cursor_->SetCursor(7, c.type, {2.0f, 2.0f})) << c.type;
        EXPECT_EQ(cursor_->GetCurrentCursor().displayMode, CursorModeDrawn) << c.type;
        EXPECT_EQ(object->IsCursorVisible(), c.shown) << c.type;
    }
}

TEST_F(CursorServiceTest, StreamingIsReadFromTheGameDescription) {
    class Json final : public IJSONManager {
    public:
        std::string value;
        bool present = true;
        // Writes the value even when it answers false. With present off and the value "1", a
        // reader that ignored the return value would wrongly report streaming.
        bool TryGetString(const std::string& key, std::string& outText) override {
            outText = value;
            return present && key == "streaming";
        }
        const std::string& GetString(const std::string&) override { return value; }
        int GetArraySize(const std::string&) override { return 0; }
        const std::string& GetArrayElementField(const std::string&, int, const std::string&) override { return value; }
    };
    auto json = std::make_shared<Json>();
    core_.json = json;
    struct Case {
        const char* value;
        bool streaming;
    };
    // "1" and "true" in any mix of capitals turn streaming on. The text is not trimmed, so "true "
    // with a space counts as off, as does an empty value.
    const Case cases[] = {{"1", true}, {"true", true}, {"TRUE", true}, {"tRuE", true},
                          {"0", false}, {"yes", false}, {"true ", false}, {"", false}};
    for (const Case& c : cases) {
        json->value = c.value;
        EXPECT_EQ(CCursor::ReadStreaming(&core_), c.streaming) << c.value;
    }
    json->present = false;
    json->value = "1";
    EXPECT_FALSE(CCursor::ReadStreaming(&core_));
    core_.json.reset();
    EXPECT_FALSE(CCursor::ReadStreaming(&core_));
}

// Creating a preset in the hierarchy is enough to make it the active one: no register call comes
// before the first lookup. The second is created while the first holds the slot and does not
// replace it.
TEST_F(CursorServiceTest, ASecondPresetWaitsUntilTheFirstIsGone) {
    // Selects the normal slot, as the service starts with the custom one active.
    cursor_->SetUseCustomPresets(false);
    auto first = New<CCursorPreset>("First", "CCursorPreset");
    ASSERT_TRUE(first);
    first->EditEntry(GetCursorTypeByName("Hand")).picture = "hand.png";
    auto second = New<CCursorPreset>("Second", "CCursorPreset");
    ASSERT_TRUE(second);
    second->EditEntry(GetCursorTypeByName("Hand")).picture = "arrow.png";
    EXPECT_EQ(cursor_->GetCursorImage("Hand", false), "hand.png");
    // A text that names no type comes back unchanged, so it can serve as a picture path. A real
    // type whose slot has no preset gives an empty text, as the lookup in the custom slot shows
    // two lines below.
    EXPECT_EQ(cursor_->GetCursorImage("not a type", false), "not a type");
    EXPECT_EQ(cursor_->GetCursorImage("", false), "");
    EXPECT_EQ(cursor_->GetCursorImage("Hand", true), "");

    // The hierarchy and the local pointer both hold the first preset, so both have to let go of
    // it.
    Hierarchy().DeleteObjectByGuid(first->GetGuid());
    first.reset();
    EXPECT_EQ(cursor_->GetCursorImage("Hand", false), "");
    // The waiting preset does not step in by itself: the lookup stays empty until it is registered
    // again.
    cursor_->RegisterPreset(second);
    EXPECT_EQ(cursor_->GetCursorImage("Hand", false), "arrow.png");

    // A custom preset goes to the custom slot, the active one by default.
    cursor_->SetUseCustomPresets(true);
    auto custom = NewPreset("arrow.png", true);
    cursor_->RegisterCustomPreset(custom);
    ASSERT_TRUE(cursor_->SetCursor(2, "Hand"));
    EXPECT_EQ(cursor_->GetCurrentCursor().presetImage, "hand.png");
}

TEST_F(CursorServiceTest, PresetFieldsInOrderWithDefaults) {
    const std::shared_ptr<CClassTypeInfo> info = CCursorPreset::StaticClassInfo();
    // One custom flag, then four fields for each of the 35 cursor types: 1 + 4 * 35 = 141.
    ASSERT_EQ(info->GetOwnFieldCount(), 1u + 4u * 35u);
    // Inherited fields come before the class's own, so the own ones start at this index. The two
    // helpers below take positions counted from here.
    const std::size_t first = info->GetFieldCount() - info->GetOwnFieldCount();
    const std::shared_ptr<CRttiClass> object = info->CreateInstance(KYVE_GUID{}, "made");
    const auto field = [&](std::size_t i) { return info->GetField(first + i); };
    const auto text = [&](std::size_t i) {
        std::string value;
        EXPECT_TRUE(field(i)->ToString(object.get(), value));
        return value;
    };
    EXPECT_EQ(field(0)->GetQualifiedName(), "Custom Preset");
    EXPECT_EQ(field(0)->GetDescription(), "When this value is set, the preset will be marked as custom.");
    EXPECT_EQ(text(0), "0");
    for (std::int32_t type = 0; type < 35; ++type) {
        const std::string name = GetCursorTypeName(type);
        // Four fields per type follow the flag. Type 9 starts at 1 + 4 * 9 = 37 with its picture,
        // and its hot spot type is at 40.
        const std::size_t at = 1 + 4 * static_cast<std::size_t>(type);
        SCOPED_TRACE(name);
        EXPECT_EQ(field(at)->GetQualifiedName(), name);
        EXPECT_EQ(field(at)->GetSecondText(), "Cur (*.cur)");
        EXPECT_NE(field(at)->GetFlags() & kFieldFlagFileName, 0u);
        EXPECT_EQ(field(at + 1)->GetQualifiedName(), name + " HotSpot");
        EXPECT_EQ(field(at + 2)->GetQualifiedName(), name + " Hint Context Offset");
        EXPECT_EQ(field(at + 3)->GetQualifiedName(), name + " HotSpot Type");
        EXPECT_EQ(field(at + 1)->GetValueType()->GetName(), "vec2");
        EXPECT_EQ(field(at + 3)->GetValueType()->GetName(), "int32");
        EXPECT_EQ(text(at), "");
        // The hot spot and the hint offset share one default. Comparing them with each other
        // leaves open how a vec2 is written as text.
        EXPECT_EQ(text(at + 1), text(at + 2));
        EXPECT_EQ(text(at + 3), "0");
    }
    // The offsets land on the entries.
    auto preset = std::static_pointer_cast<CCursorPreset>(object);
    // Writes through the field table and reads back through GetEntry, so a field that pointed at
    // another type's entry or at another member would show up.
    ASSERT_TRUE(field(1 + 4 * 9)->SetFromString(preset.get(), "use.png", 0));
    ASSERT_TRUE(field(1 + 4 * 9 + 3)->SetFromString(preset.get(), "7", 0));
    EXPECT_EQ(preset->GetEntry(9).picture, "use.png");
    EXPECT_EQ(preset->GetEntry(9).hotSpotType, 7);
    EXPECT_EQ(preset->GetEntry(9).hotSpot.x, 0.0f);
}

TEST_F(CursorServiceTest, TheCursorObjectPlacesItsPictureUnderThePointer) {
    const auto object = NewCursorObject();
    ASSERT_TRUE(object);
    // Attaching to a game hierarchy asked for the default cursor on layer -1.
    EXPECT_EQ(cursor_->GetCursor(-1).name, "Default");
    renderer_->madeImageSize = {32.0f, 32.0f};
    // The pivot is the picture's centre plus the hot spot: 32 / 2 - 16 = 0 here, and 16 + 0 = 16
    // for the second call below.
    ASSERT_TRUE(object->SetCursorImage("hand.png", {-16.0f, -16.0f}, {1, 1}, 0, {1, 1, 1, 1}));
    EXPECT_EQ(object->GetPivot().x, 0.0f);
    EXPECT_EQ(object->GetPivot().y, 0.0f);
    const std::shared_ptr<IGfxImage2D> drawable = object->GetDrawable();
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->GetImageName(), "hand.png");
    EXPECT_EQ(drawable->GetGroup(), 14u);
    EXPECT_EQ(drawable->GetBlendMode(), GfxBlendNormal);
    EXPECT_EQ(renderer_->cursorDrawable, drawable);
    ASSERT_TRUE(object->SetCursorImage("hand.png", {0, 0}, {1, 1}, 0, {1, 1, 1, 1}));
    // Setting the same picture again reuses its drawable and adds nothing to the cache, while the
    // pivot follows the new hot spot.
    EXPECT_EQ(object->GetDrawable(), drawable);
    EXPECT_EQ(object->GetPictureCache().size(), 1u);
    EXPECT_EQ(object->GetPivot().x, 16.0f);
    EXPECT_FALSE(object->SetCursorImage("nowhere.png", {0, 0}, {1, 1}, 0, {1, 1, 1, 1}));
    // A picture that fails to load also takes the previous drawable away from the renderer, so the
    // old cursor does not stay on screen.
    EXPECT_FALSE(renderer_->cursorDrawable);
    EXPECT_FALSE(object->SetCursorImage("", {0, 0}, {1, 1}, 0, {1, 1, 1, 1}));

    // Hidden, it still follows the pointer, in window units.
    input_->GetPositionsTransformer()->SetOffset({100.0f, 20.0f});
    input_->GetPositionsTransformer()->SetScale({0.5f, 0.5f});
    // The pointer's position is read back after the frame has handled the message, so the checks
    // do not depend on how the input service converts 300, 220.
    Run({Mouse(1, WM_MOUSEMOVE, 300, 220)});
    Frame();
    const vec2 pointer = input_->GetPointerPosition();
    object->SetCursorVisible(false);
    object->Render();
    // Window position is the offset plus the pointer divided by the scale. A pointer x of 50 would
    // give 100 + 50 / 0.5 = 200.
    EXPECT_FLOAT_EQ(object->GetPositionAbsolute().x, 100.0f + pointer.x / 0.5f);
    EXPECT_FLOAT_EQ(object->GetPositionAbsolute().y, 20.0f + pointer.y / 0.5f);
    object->Update(0.0f);
    EXPECT_EQ(renderer_->cursorHotSpot.x, object->GetPivot().x);
}

TEST_F(CursorServiceTest, LeavingTheWindowHidesTheDrawnCursorAndComingBackShowsIt) {
    const auto object = NewCursorObject();
    ASSERT_TRUE(object);
    renderer_->madeImageSize = {48.0f, 48.0f};
    // The pointer is first placed inside the window, so the leave further down is a real change.
    // Each event takes effect in the frame that follows it.
    input_->GetLowLevelInput()->OnPointerEnter();
    Frame();
    ASSERT_TRUE(cursor_->SetCursor(3, "big.png"));
    ASSERT_TRUE(object->IsCursorVisible());
    input_->GetLowLevelInput()->OnPointerLeave();
    Frame();
    EXPECT_FALSE(object->IsCursorVisible());
    // The object's own flag and the drawable's flag are checked separately, since the renderer
    // sees just the second.
    EXPECT_FALSE(Drawable(object)->visible);
    input_->GetLowLevelInput()->OnPointerEnter();
    Frame();
    EXPECT_TRUE(object->IsCursorVisible());
    EXPECT_TRUE(Drawable(object)->visible);
}

// Hide is not the same as SetCursorVisible(false). After Hide the next SetCursor fails, drops the
// object from the service and falls back to the arrow.
TEST_F(CursorServiceTest, AHiddenCursorObjectIsLetGo) {
    const auto object = NewCursorObject();
    ASSERT_TRUE(object);
    renderer_->madeImageSize = {48.0f, 48.0f};
    ASSERT_TRUE(cursor_->SetCursor(3, "big.png"));
    object->Hide();
    EXPECT_FALSE(cursor_->SetCursor(3, "big.png"));
    EXPECT_FALSE(cursor_->GetCursorObject());
    EXPECT_EQ(GetLastClassCursor().kind, ECursorKind::Arrow);
}

TEST_F(CursorServiceTest, TheBackEndFollowsThePlatformAndTouchSimulation) {
    struct Case {
        std::int32_t platform;
        std::int32_t simulation;
        bool simulator;
    };
    // Platforms 2 and 6 get the simulator back end. The last row has platform 0, which gives the
    // Windows one otherwise, so there the simulation mode decides alone.
    const Case cases[] = {{-1, 0, false}, {0, 0, false}, {1, 0, false}, {2, 0, true},
                          {6, 0, true},   {7, 0, false}, {0, 0x11, true}};
    for (const Case& c : cases) {
        core_.platformIndex = c.platform;
        input_->SetSimulationMode(c.simulation);
        // Makes sure the input service took the mode, as the choice is made from what it reports.
        ASSERT_EQ(input_->GetSimulationMode(), c.simulation);
        const std::shared_ptr<ICursorImpl> backEnd = CCursor::ChooseBackEnd(&core_);
        EXPECT_EQ(std::dynamic_pointer_cast<iPhoneSimulatorCursorImpl>(backEnd) != nullptr, c.simulator)
            << c.platform << " " << c.simulation;
        EXPECT_EQ(std::dynamic_pointer_cast<WindowsCursorImpl>(backEnd) != nullptr, !c.simulator);
    }
    // Clears the mode the last row left behind. Without a core there is nothing to choose from,
    // and the result is null.
    input_->SetSimulationMode(0);
    EXPECT_FALSE(CCursor::ChooseBackEnd(nullptr));
}

TEST_F(CursorServiceTest, OnlyABackEndCursorIsAnimated) {
    Write("two.kyveimage",
          "<animatedimage fps=\"10\"><frame source=\"hand.png\" right=\"0.5\"/><frame source=\"hand.png\" left=\"0.5\"/>"
          "</animatedimage>");
    ASSERT_TRUE(cursor_->SetCursor(1, "two.kyveimage"));
    const auto& backEnd = *cursor_->GetBackEnd();
    // At 10 frames a second a frame lasts 0.1 s, so 0.15 s ends inside the second frame, index 1.
    cursor_->UpdateAnimation(0.15f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
    ASSERT_TRUE(cursor_->SetCursor(2, "system"));
    // The system arrow on layer 2 now covers the animated layer. Another 0.1 s would reach 0.25 s
    // and wrap to frame 0, so an unchanged 1 shows that the animation stood still.
    cursor_->UpdateAnimation(0.1f);
    EXPECT_EQ(backEnd.GetCurrentFrame(), 1);
}

// Uses no fixture, so no engine core, window or renderer is set up by the test. The calls must
// give plain default answers when the back end pointer is null.
TEST(CursorWithoutBackEnd, AnswersFalseAndDoesNothing) {
    CCursor cursor(nullptr, false);
    EXPECT_FALSE(cursor.SetCursor(1, "Hand"));
    EXPECT_TRUE(cursor.GetCursor(1).name.empty());
    EXPECT_EQ(cursor.GetCursorSize().x, 0.0f);
    EXPECT_EQ(cursor.ForwardBackEndQuery(), 0);
    cursor.RegisterPreset(std::make_shared<CCursorPreset>());
    EXPECT_EQ(cursor.GetCursorImage("Hand", false), "");
    cursor.UpdateAnimation(1.0f);
    cursor.RefreshSystemCursor();
    EXPECT_TRUE(cursor.IsSystemCursor());
}

} // namespace
} // namespace Velto::Test
