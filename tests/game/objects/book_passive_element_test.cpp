// The book's passive element: at its load it finds the nearest page above it, however deep,
// and its drags turn that page exactly as the page's own drags would; outside any page drags
// do nothing. Also by SDL mouse events through the real input road.
#include "game/objects/book_passive_element.h"

#include "core/value_text.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "support/game_kit.h"
#include "support/input_road.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {
namespace {

constexpr std::int32_t kPages = 6;
constexpr float kSpineX = 400.0f;
constexpr float kTop = 100.0f;
constexpr float kPageWidth = 100.0f;
constexpr float kPageHeight = 140.0f;

template <class T>
void SetField(CRttiClass& object, const char* name, T value) {
    const auto field = object.GetClassTypeInfo()->FindField(name);
    ASSERT_TRUE(field && field->SetValue(&object, &value, 0)) << name;
}

// A book in a scene as the input road test lays it out: right pages from the spine
// rightwards, left ones leftwards, the shown spread on top. The seal lies two panels deep on
// page 2 over its middle, the loose seal in a panel beside the book.
class BookPassiveElementTest : public GameKit {
protected:
    void MakeScene(std::int32_t current) {
        scene = Make<CPanel>("Scene");
        const auto book = Make<CBook>("Book", scene);
        std::vector<std::shared_ptr<CBookPage>> pages(kPages);
        for (const std::int32_t index : {4, 2, 0, 1, 3, 5}) {
            auto page = Make<CBookPage>("Page " + std::to_string(index), scene);
            page->SetWidth(kPageWidth);
            page->SetHeight(kPageHeight);
            if (index % 2 != 0)
                page->SetPivot({kPageWidth, 0.0f});
            page->SetPosition({kSpineX, kTop});
            pages[static_cast<std::size_t>(index)] = page;
        }
        SetField(*book, "Pages", std::vector<reference_ptr<CBookPage>>(pages.begin(), pages.end()));
        SetField(*book, "Current page number", current);
        const auto frame = Make<CPanel>("Frame", pages[2]);
        frame->SetPosition({10.0f, 20.0f});
        const auto inset = Make<CPanel>("Inset", frame);
        inset->SetPosition({5.0f, 10.0f});
        const auto seal = Make<CBookPassiveElement>("Seal", inset);
        seal->SetWidth(70.0f);
        seal->SetHeight(60.0f);
        const auto shelf = Make<CPanel>("Shelf", scene);
        shelf->SetPosition({600.0f, 300.0f});
        const auto loose = Make<CBookPassiveElement>("Loose", shelf);
        loose->SetWidth(80.0f);
        loose->SetHeight(80.0f);
    }
    // The scene saved and loaded into a hierarchy of its own, as a level comes in.
    std::shared_ptr<CHierarchy> LoadedScene() {
        CMemoryStreamWriter writer;
        hierarchy->SaveRaw(writer, *scene);
        auto target = CreateHierarchy(false, false);
        target->SetOwner(owner);
        CMemoryStreamReader reader(writer.GetBytes());
        EXPECT_TRUE(target->LoadRaw(reader));
        loaded.push_back(target);
        return target;
    }
    void TearDown() override {
        for (const auto& each : loaded)
            each->Clear();
        loaded.clear();
        GameKit::TearDown();
    }
    template <class T>
    static std::shared_ptr<T> Find(CHierarchy& in, const std::string& path) {
        return DynamicCast<T>(in.FindObjectByPath(path));
    }
    static SDragGestureEventInfo DragAt(float x, float y) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = {x, y};
        return info;
    }

    std::shared_ptr<CPanel> scene;
    std::vector<std::shared_ptr<CHierarchy>> loaded;
};

// What a drag leaves of the book, in one line per page and one for the book.
std::vector<std::string> BookState(CHierarchy& in) {
    std::vector<std::string> lines;
    const auto book = DynamicCast<CBook>(in.FindObjectByPath("Scene.Book"));
    if (!book)
        return {"no book"};
    lines.push_back("current " + std::to_string(book->GetCurrentPage()));
    for (std::int32_t index = 0; index < book->GetPageCount(); ++index) {
        const auto page = book->GetPage(index);
        lines.push_back(std::to_string(index) + (page->IsDragging() ? " dragging" : "") +
                        (page->IsFlippingForward() ? " forward" : "") + (page->IsFlippingBackward() ? " backward" : "") +
                        " elapsed " + std::to_string(page->GetFlipElapsed()) + " scale " +
                        std::to_string(page->GetScale().x) + (page->IsVisibleLocal() ? " shown" : " hidden"));
    }
    return lines;
}

TEST_F(BookPassiveElementTest, RegistersUnderThePassiveElementWithNothingOfItsOwn) {
    const auto classInfo = CBookPassiveElement::StaticClassInfo();
    const auto base = CPassiveElement::StaticClassInfo();
    EXPECT_EQ(classInfo->GetName(), "CBookPassiveElement");
    EXPECT_EQ(classInfo->GetBaseClass(), base);
    EXPECT_EQ(classInfo->GetClassFlags(), 0u);
    EXPECT_EQ(classInfo->GetFieldCount(), base->GetFieldCount());
    for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index)
        EXPECT_NE(classInfo->GetField(index)->GetOwnerClass(), classInfo) << classInfo->GetField(index)->GetName();
    EXPECT_EQ(classInfo->GetFunctionCount(), base->GetFunctionCount());
    EXPECT_EQ(classInfo->GetTriggerCount(), base->GetTriggerCount());
    // Expects drags on top of the plain widget's gestures.
    const auto seal = Make<CBookPassiveElement>("Seal");
    std::set<std::int32_t> kinds;
    seal->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureTap, kGestureDrag}));
    EXPECT_FALSE(seal->GetPage()) << "nothing before the load";
}

TEST_F(BookPassiveElementTest, TheLoadFindsTheNearestPageAboveAtAnyDepth) {
    MakeScene(1);
    // A page inside the seal's own panels is nearer than page 2.
    const auto inner = Make<CBookPage>("Inner", scene->FindChild("Page 2")->FindChild("Frame"));
    ASSERT_TRUE(inner);
    const auto moved = Make<CPanel>("Inset", inner);
    Make<CBookPassiveElement>("Seal", moved);
    const auto target = LoadedScene();
    const auto seal = Find<CBookPassiveElement>(*target, "Scene.Page 2.Frame.Inset.Seal");
    const auto deeper = Find<CBookPassiveElement>(*target, "Scene.Page 2.Frame.Inner.Inset.Seal");
    ASSERT_TRUE(seal && deeper);
    EXPECT_EQ(seal->GetPage(), Find<CBookPage>(*target, "Scene.Page 2"));
    EXPECT_EQ(deeper->GetPage(), Find<CBookPage>(*target, "Scene.Page 2.Frame.Inner"));
    const auto loose = Find<CBookPassiveElement>(*target, "Scene.Shelf.Loose");
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->GetPage());
}

// The same drags, by the seal in one copy of the scene and by its page in another, leave the
// books alike at every step; the cases cover a turn, a fall-back, a drag the wrong way and a
// cancel.
TEST_F(BookPassiveElementTest, ItsDragsTurnThePageAsThePagesOwnDragsDo) {
    struct Case {
        const char* label;
        vec2 to;
        bool cancel;
        float heldSeconds;
        std::int32_t endsAt;
    };
    const Case cases[] = {
        {"a quick flat drag to the spine turns the leaf", {410.0f, 151.0f}, false, 0.1f, 3},
        {"a slow one lets it fall back", {410.0f, 151.0f}, false, 0.7f, 2},
        {"a drag away from the spine has no way to go", {495.0f, 150.0f}, false, 0.1f, 2},
        {"a cancelled drag ends as a release does", {410.0f, 151.0f}, true, 0.1f, 3},
    };
    MakeScene(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto bySeal = LoadedScene();
        const auto byPage = LoadedScene();
        const auto seal = Find<CBookPassiveElement>(*bySeal, "Scene.Page 2.Frame.Inset.Seal");
        const auto page = Find<CBookPage>(*byPage, "Scene.Page 2");
        ASSERT_TRUE(seal && page);
        const auto start = BookState(*bySeal);
        ASSERT_EQ(start, BookState(*byPage));
        const auto both = [&](auto&& act) {
            act(*seal, *bySeal);
            act(*page, *byPage);
            EXPECT_EQ(BookState(*bySeal), BookState(*byPage));
        };
        both([](CWidget& widget, CHierarchy&) {
            SDragGestureEventInfo info = DragAt(470.0f, 150.0f);
            widget.HandleDragStart(info);
            EXPECT_EQ(info.renderGroup, 7) << "the page's request for its dragged subtree";
        });
        EXPECT_TRUE(Find<CBookPage>(*bySeal, "Scene.Page 2")->IsDragging());
        both([&](CWidget& widget, CHierarchy&) {
            SDragGestureEventInfo info = DragAt(c.to.x, c.to.y);
            widget.HandleDragUpdate(info);
        });
        both([&](CWidget&, CHierarchy& in) { in.Update(c.heldSeconds); });
        both([&](CWidget& widget, CHierarchy&) {
            SDragGestureEventInfo info = DragAt(c.to.x, c.to.y);
            if (c.cancel)
                widget.HandleDragCancel(info);
            else
                widget.HandleDragEnd(info);
        });
        EXPECT_NE(BookState(*bySeal), start) << "the drag moved the book";
        both([](CWidget&, CHierarchy& in) {
            for (int frame = 0; frame < 80; ++frame)
                in.Update(kFrameTime);
        });
        EXPECT_EQ(Find<CBook>(*bySeal, "Scene.Book")->GetCurrentPage(), c.endsAt);
        EXPECT_EQ(Vec2ToString(seal->GetPosition()), Vec2ToString(vec2{})) << "the element itself stays put";
    }
}

TEST_F(BookPassiveElementTest, OutsideAnyPageOrWithItsPageGoneDragsDoNothing) {
    MakeScene(1);
    const auto target = LoadedScene();
    const auto untouched = BookState(*target);
    const auto drag = [](CWidget& widget) {
        SDragGestureEventInfo info = DragAt(690.0f, 340.0f);
        widget.HandleDragStart(info);
        info.position = {610.0f, 341.0f};
        widget.HandleDragUpdate(info);
        widget.HandleDragEnd(info);
        widget.HandleDragStart(info);
        widget.HandleDragCancel(info);
        return info.renderGroup;
    };
    const auto loose = Find<CBookPassiveElement>(*target, "Scene.Shelf.Loose");
    ASSERT_TRUE(loose);
    EXPECT_EQ(drag(*loose), SDragGestureEventInfo{}.renderGroup);
    EXPECT_EQ(BookState(*target), untouched);
    EXPECT_EQ(Vec2ToString(loose->GetPosition()), Vec2ToString(vec2{}));

    // Never loaded: no page yet, even on one.
    const auto fresh = Make<CBookPassiveElement>("Fresh", scene->FindChild("Page 2"));
    drag(*fresh);
    EXPECT_FALSE(DynamicCast<CBookPage>(scene->FindChild("Page 2"))->IsDragging());

    // Its panels moved off the page, and the page deleted, after the load.
    const auto seal = Find<CBookPassiveElement>(*target, "Scene.Page 2.Frame.Inset.Seal");
    ASSERT_TRUE(seal);
    ASSERT_TRUE(target->ReparentObject(seal->GetParent()->GetParent(), target->FindObjectByPath("Scene"), false));
    target->DeleteObject(target->FindObjectByPath("Scene.Page 2"));
    ASSERT_FALSE(seal->GetPage());
    drag(*seal);
    EXPECT_EQ(Find<CBookPassiveElement>(*target, "Scene.Frame.Inset.Seal"), seal);
}

// The player's drag by SDL events on SDL's offscreen driver, through the window procedure,
// the input service and the widgets input manager.
class BookPassiveElementInputRoadTest : public BookPassiveElementTest {
protected:
    void SetUp() override {
        BookPassiveElementTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        road.Close(hierarchy.get());
        BookPassiveElementTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // A left-button drag along the row in steps of 10 pixels, one frame each.
    void DragAlong(int fromX, int toX, int y) {
        Move(fromX, y);
        ASSERT_TRUE(road.Press(fromX, y));
        Frame();
        const int step = toX < fromX ? -10 : 10;
        for (int x = fromX + step; step < 0 ? x >= toX : x <= toX; x += step)
            Move(x, y);
        ASSERT_TRUE(road.Release(toX, y));
        Frame();
    }
    void Settle() {
        for (int frame = 0; frame < 80; ++frame)
            Frame();
    }

    InputRoad road;
};

TEST_F(BookPassiveElementInputRoadTest, AMouseDragAcrossTheSealTurnsItsPage) {
    MakeScene(1);
    const auto book = DynamicCast<CBook>(scene->FindChild("Book"));
    book->OnLoaded();
    const auto seal = DynamicCast<CBookPassiveElement>(hierarchy->FindObjectByPath("Scene.Page 2.Frame.Inset.Seal"));
    const auto loose = DynamicCast<CBookPassiveElement>(hierarchy->FindObjectByPath("Scene.Shelf.Loose"));
    ASSERT_TRUE(seal && loose);
    seal->OnLoaded();
    loose->OnLoaded();
    hierarchy->Enter();
    Frame();
    ASSERT_EQ(hierarchy->HitTest({470.0f, 150.0f}, false), seal);
    ASSERT_EQ(hierarchy->HitTest({650.0f, 350.0f}, false), loose);

    // Outside any book the drag goes nowhere.
    DragAlong(690, 610, 350);
    Settle();
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(Vec2ToString(loose->GetPosition()), Vec2ToString(vec2{}));

    DragAlong(470, 410, 150);
    Settle();
    EXPECT_EQ(book->GetCurrentPage(), 3) << "a quick flat drag to the spine turns the leaf";
    EXPECT_EQ(Vec2ToString(seal->GetPosition()), Vec2ToString(vec2{}));
}

} // namespace
} // namespace Velto::Test
