// Charcoal sub-regions and the target's hint hook: a region's mapping onto the grid and its
// threshold, its one "OnFinished", the regions that never fire once the target finishes, the
// mapping computed again at each load; the hook's answers with and without a target, the hint
// points it hands the hint system, and its one "__HintHook" child; and a drag of the piece
// across a target with a hit map through the real input road.
#include "game/charcoal/charcoal_fixture.h"

#include "game/objects/game_services.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_type_info.h"
#include "reflection/drop_down_list.h"
#include "scene/hitmap_image.h"
#include "support/fake_data_files.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

// Keeps the points of the last hint.
class PointsHintService final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    // Keeps only the newest list, and a second hint replaces the first one.
    void ShowHintAtPoints(const std::vector<vec2>& shown, const vec2&) override { points = shown; }

    std::vector<vec2> points;
};

// Regions have to be added before the target loads, because the load collects them and maps them
// onto the grid.
class CharcoalSubRegionTest : public CharcoalKit {
protected:
    // A region widget at the local rectangle of the target and its sub-region in the group.
    std::shared_ptr<CCharcoalSubRegion> AddRegion(const std::shared_ptr<CCharcoalTarget>& target, const std::string& name,
                                                  const vec2& position, const vec2& size) {
        // The widget is a child of the target, so its position counts from the target's corner and
        // the region keeps its place on the plate when the target moves.
        auto widget = Make<CWidget>(name + " Area", target);
        widget->SetPosition(position);
        widget->SetWidth(size.x);
        widget->SetHeight(size.y);
        // The prefix before the underscore is the name of the target's field and puts the object
        // into that group.
        auto region = Make<CCharcoalSubRegion>("Sub Regions_" + name, target);
        region->SetRegion(widget);
        return region;
    }
    // Rows are 33 vertices long, one more than the cells: column 3 of row 3 is entry 102.
    static int Index(int column, int row) { return row * 33 + column; }
};

// The mapped width and height count steps between vertices, so a region covers one more vertex
// than that in each direction. Its sum is the number of covered vertices times 255.
TEST_F(CharcoalSubRegionTest, RegionsMapOntoTheGridAndFinishAtTheirThreshold) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    auto square = AddRegion(target, "Square", {10.0f, 10.0f}, {20.0f, 20.0f});
    auto small = AddRegion(target, "Small", {12.0f, 12.0f}, {5.0f, 5.0f});
    auto beyond = AddRegion(target, "Beyond", {300.0f, 150.0f}, {100.0f, 100.0f});
    auto loose = Make<CCharcoalSubRegion>("Sub Regions_Loose", target);
    target->OnLoaded();
    ASSERT_EQ(target->GetSubRegions().size(), 4u);
    struct SMapping {
        std::shared_ptr<CCharcoalSubRegion> region;
        std::vector<int> range;
        int sum;
    };
    // The square spans 10 to 30, so vertices 1 to 3 each way, 9 in all. The small one holds just
    // the vertex at 10, 10 of the cell it lies in. The third is cut at the grid's edge to columns
    // 30 to 32 and rows 15 and 16, which makes 6. The last has no widget and covers nothing.
    const SMapping mappings[] = {
        {square, {1, 1, 2, 2}, 9 * 255},
        {small, {1, 1, 0, 0}, 255},
        {beyond, {30, 15, 2, 1}, 6 * 255},
        {loose, {0, 0, 0, 0}, 0},
    };
    for (const SMapping& mapping : mappings) {
        SCOPED_TRACE(mapping.region->GetName());
        EXPECT_EQ((std::vector<int>{mapping.region->GetMappedX(), mapping.region->GetMappedY(),
                                    mapping.region->GetMappedW(), mapping.region->GetMappedH()}),
                  mapping.range);
        EXPECT_EQ(mapping.region->GetSum(), mapping.sum);
    }

    // 0.6 x 9 x 255 = 1377: 1376 is not enough.
    LogEvent(square, "OnFinished");
    target->Start();
    // One byte for each of the 33 x 17 vertices.
    Bytes grid(561, 0);
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 3; ++column)
            grid[Index(column, row)] = 153;
    // 153 is 0.6 of 255, so eight of them and one 152 make 1376, a single unit short of the
    // threshold.
    grid[Index(3, 3)] = 152;
    LoadGrid(*target, grid);
    // Coverage is looked at once a frame, so a newly loaded grid counts only after one has run.
    RunFrames(1);
    EXPECT_EQ(square->GetCurrentCoverage(), 1376);
    EXPECT_FALSE(square->IsFinished());
    grid[Index(3, 3)] = 153;
    LoadGrid(*target, grid);
    RunFrames(1);
    EXPECT_TRUE(square->IsFinished());
    EXPECT_EQ(TakeLog(), Log{"OnFinished"});
    // Lifts the coverage to 1479, well over the threshold, to show that a finished region doesn't
    // fire again.
    grid[Index(2, 2)] = 255;
    LoadGrid(*target, grid);
    RunFrames(3);
    EXPECT_EQ(TakeLog(), Log{}) << "once";
    // Without a region the sum is 0 and so is the coverage, which would meet a plain comparison at
    // once, so such a region must be held back.
    EXPECT_FALSE(loose->IsFinished()) << "no region: never";
}

// Finishing reveals the whole grid and so fills every region, but that must not count as rubbing.
// Both ways to finish, by a rub and through the hint hook, are held to this.
TEST_F(CharcoalSubRegionTest, RegionsNotFiredBeforeTheFinishingRubNeverFire) {
    for (const bool byHook : {false, true}) {
        SCOPED_TRACE(byHook ? "the hook completes" : "a rub finishes");
        auto target = MakeTarget(byHook ? "Hinted" : "Rubbed");
        auto region = AddRegion(target, "Corner", {280.0f, 120.0f}, {30.0f, 30.0f});
        target->OnLoaded();
        target->FindProperty("Required Percentage", "")->SetText("0.01");
        target->Start();
        // One frame with an untouched grid, so the region has been looked at and has not fired.
        RunFrames(1);
        if (byHook) {
            ASSERT_TRUE(target->GetHintHook());
            EXPECT_TRUE(target->GetHintHook()->Complete());
        } else {
            // A brush wider than the plate covers the far corner as well, so the region is full as
            // soon as the target finishes.
            target->brushRadius = 1000.0f;
            target->brushStrength = 10.0f;
            target->BeginRub({0.0f, 0.0f});
            target->Rub({320.0f, 160.0f});
        }
        EXPECT_TRUE(target->IsFinished());
        // The region starts at 280, 120, which is vertex 28, 12, and spans 4 x 4 vertices: 16 x
        // 255 = 4080.
        EXPECT_EQ(target->GetCoverage(28, 12, 3, 3), region->GetSum()) << "all revealed";
        // Enough frames for a late check to fire the region if the target still looked at it.
        RunFrames(3);
        EXPECT_FALSE(region->IsFinished());
    }
}

TEST_F(CharcoalSubRegionTest, MappingIsRedoneAtLoadAndFinishedSurvivesASave) {
    auto target = MakeTarget();
    auto region = AddRegion(target, "Square", {10.0f, 10.0f}, {20.0f, 20.0f});
    target->OnLoaded();
    // Three saved values with different fates: the finished state must survive, the sum must be
    // worked out anew, and the wider area must lead to a new mapping.
    region->FindProperty("Finished", "")->SetText("1");
    // A wrong sum on purpose. If the load trusted the saved number, 7 would come back.
    region->FindProperty("Sum", "")->SetText("7");
    target->FindChild("Square Area")->FindProperty("Width", "")->SetText("40");

    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    const auto copy = CreateHierarchy(false, false);
    copy->SetOwner(owner);
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CCharcoalTarget>(copy->FindObjectByPath("Plate"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetSubRegions().size(), 1u);
    const auto& back = loaded->GetSubRegions().front();
    EXPECT_TRUE(back->IsFinished());
    // The area now runs from x 10 to 50, so columns 1 to 5 and a span of 4. With rows 1 to 3
    // unchanged that makes 15 vertices.
    EXPECT_EQ(back->GetMappedW(), 4) << "the wider area, mapped again";
    EXPECT_EQ(back->GetSum(), 15 * 255);
    EXPECT_EQ(loaded->FindChild(CCharcoalTargetHintHook::kChildName), loaded->GetHintHook());
    // The children are counted, since a lookup by name would find the first hook and miss a second
    // one.
    int hooks = 0;
    for (const auto& child : loaded->GetChildren())
        hooks += dynamic_cast<CCharcoalTargetHintHook*>(child) != nullptr;
    EXPECT_EQ(hooks, 1) << "made once, also across a save and load";
    EXPECT_EQ(loaded->GetHintHook()->GetTarget(), loaded);
    copy->Clear();
}

// Follows the hook through the target's life: it has no hint before the start, gives one while the
// target runs, and has none after the finish.
TEST_F(CharcoalSubRegionTest, TheHookAnswersForItsTarget) {
    PointsHintService hints(log);
    auto piece = MakePiece();
    auto target = MakeTarget("Plate", piece);
    target->SetPosition({100.0f, 200.0f});
    piece->SetPosition({40.0f, 30.0f});
    target->OnLoaded();
    // A second load must find the hook made by the first one and not add another.
    target->OnLoaded();
    const std::shared_ptr<CCharcoalTargetHintHook> hook = target->GetHintHook();
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->GetName(), CCharcoalTargetHintHook::kChildName);
    EXPECT_EQ(hook->GetParent(), target);
    EXPECT_EQ(target->GetChildren().size(), 1u) << "one hook for two loads";
    EXPECT_EQ(hook->GetTargetName(), "Plate");
    EXPECT_EQ(hook->GetTargetPath(), target->GetFullPath());
    // A hint needs a target that is running, and being loaded is not enough.
    EXPECT_FALSE(hook->HasHint()) << "before the start";

    target->Start();
    EXPECT_TRUE(hook->HasHint());
    // Rubbed near the first corner: the first vertex of row 0 left at 0 is column 6.
    target->BeginRub({100.0f, 200.0f});
    // A stroke of 20 units along the plate's upper edge, in absolute coordinates, since the target
    // stands at 100, 200.
    target->Rub({120.0f, 200.0f});
    EXPECT_TRUE(hook->ShowHint());
    // Two points, first the piece to pick up and then a place still to be rubbed: column 6 of row
    // 0 is 100 + 6 x 10 = 160 across and 200 down.
    ASSERT_EQ(hints.points.size(), 2u);
    EXPECT_FLOAT_EQ(hints.points[0].x, piece->GetPositionAbsolute().x);
    EXPECT_FLOAT_EQ(hints.points[0].y, piece->GetPositionAbsolute().y);
    EXPECT_FLOAT_EQ(hints.points[1].x, 160.0f);
    EXPECT_FLOAT_EQ(hints.points[1].y, 200.0f);

    EXPECT_TRUE(hook->Complete());
    EXPECT_TRUE(target->IsFinished());
    EXPECT_FALSE(hook->HasHint()) << "after the finish";
    // The target is already finished, so there is nothing left to complete and the answer is
    // false.
    EXPECT_FALSE(hook->Complete());

    // A hook without a target answers with its own name and path and refuses the rest, so callers
    // need no check of their own.
    auto alone = Make<CCharcoalTargetHintHook>("Alone");
    EXPECT_EQ(alone->GetTargetName(), "Alone");
    EXPECT_EQ(alone->GetTargetPath(), alone->GetFullPath());
    EXPECT_FALSE(alone->HasHint());
    EXPECT_FALSE(alone->Complete());
    EXPECT_FALSE(alone->ShowHint());
}

// The target is running and would have a hint, but no hint service is installed, so ShowHint
// answers false instead of failing.
TEST_F(CharcoalSubRegionTest, NoHintSystemShowsNothing) {
    auto target = MakeTarget();
    target->OnLoaded();
    target->Start();
    EXPECT_FALSE(target->GetHintHook()->ShowHint());
}

// The registered fields in order with their flags, and the class flags.
TEST_F(CharcoalSubRegionTest, ClassesRegisterTheirFieldsInOrder) {
    // Class flags are compared exactly. Field flags are the ones that must be present, so 0 asks
    // for nothing and extra flags pass.
    struct SClass {
        std::shared_ptr<CClassTypeInfo> info;
        std::uint32_t classFlags;
        std::vector<std::pair<const char*, std::uint32_t>> fields;
    };
    const SClass classes[] = {
        {CCharcoalTarget::StaticClassInfo(),
         0,
         {{"Front Texture Name", kFieldFlagFileName}, {"Back Texture Name", kFieldFlagFileName},
          {"Hitmap Texture Name", kFieldFlagFileName}, {"Charcoal Object", 0}, {"Required Percentage", 0},
          {"Brush Radius", 0}, {"Brush Strength", 0}, {"Grid Width", 0}, {"Grid Height", 0},
          {"Move Charcoal At Start", 0}, {"Sub Regions", kFieldFlagEditorKind1}, {"Over Cursor", kFieldFlag40},
          {"GridData", kFieldFlagReported}, {"Perc", kFieldFlagReported}, {"IsFinished", kFieldFlagReported},
          {"IsRunning", kFieldFlagReported}, {"Hint Hook", kFieldFlagReported}, {"Drag Sound", kFieldFlagFileName}}},
        {CCharcoal::StaticClassInfo(),
         0,
         {{"Over Cursor", kFieldFlag40}, {"Over Context", 0}, {"Drag FX Ref", 0}, {"Drag Sound", kFieldFlagFileName},
          {"Hide Cursor", 0}, {"Valid Area", 0}, {"Minigame", kFieldFlagReported}, {"Active", kFieldFlagReported}}},
        {CCharcoalSubRegion::StaticClassInfo(),
         8,
         {{"Region", 0}, {"Percentage Threshold", 0}, {"Mapped X", kFieldFlagReported}, {"Mapped Y", kFieldFlagReported},
          {"Mapped W", kFieldFlagReported}, {"Mapped H", kFieldFlagReported}, {"Sum", kFieldFlagReported},
          {"Finished", kFieldFlagReported}}},
        {CCharcoalTargetHintHook::StaticClassInfo(), 12, {{"Charcoal", kFieldFlagReported}}},
    };
    for (const SClass& entry : classes) {
        SCOPED_TRACE(entry.info->GetName());
        EXPECT_EQ(entry.info->GetClassFlags(), entry.classFlags);
        std::vector<std::string> names;
        for (std::size_t k = 0; k < entry.info->GetFieldCount(); ++k) {
            const std::shared_ptr<CClassField> field = entry.info->GetField(k);
            // Keeps the fields the class registers itself: an inherited one is not found by
            // FindOwnField. Event fields and names that begin with "On" are left out, while "Over
            // Cursor" stays in.
            if (entry.info->FindOwnField(field->GetName()) == field && field->GetName().rfind("Events.", 0) != 0 &&
                field->GetName().rfind("On", 0) != 0)
                names.push_back(field->GetName());
        }
        std::vector<std::string> expected;
        for (const auto& [name, flags] : entry.fields) {
            expected.push_back(name);
            const std::shared_ptr<CClassField> field = entry.info->FindOwnField(name);
            ASSERT_TRUE(field) << name;
            EXPECT_EQ(field->GetFlags() & flags, flags) << name;
        }
        // Compares the whole list, so a missing, added or moved field fails here.
        EXPECT_EQ(names, expected);
    }
    // The editor offers the sub-region class in the target's group.
    const std::shared_ptr<CClassField> group = CCharcoalTarget::StaticClassInfo()->FindOwnField("Sub Regions");
    ASSERT_TRUE(group && group->GetClassListBuilder());
    // The builder is a function that the field stores, called here to get the list of classes on
    // offer.
    const std::shared_ptr<CDropDownList> list = group->GetClassListBuilder()();
    ASSERT_TRUE(list);
    bool offered = false;
    for (std::int32_t k = 0; k < list->GetEntryCount(); ++k)
        offered = offered || list->GetCaption(k) == "CCharcoalSubRegion";
    EXPECT_TRUE(offered);
    // The event fields were left out of the lists above, so the important ones are looked up by
    // name.
    EXPECT_TRUE(CCharcoalTarget::StaticClassInfo()->FindField("Events.OnFinished"));
    EXPECT_TRUE(CCharcoalTarget::StaticClassInfo()->FindField("Events.OnStart"));
    EXPECT_TRUE(CCharcoalSubRegion::StaticClassInfo()->FindField("Events.OnFinished"));
}

// The piece dragged by the mouse across a target whose hit map counts its left half.
class CharcoalRoadTest : public CharcoalRoadKit {};

// Runs the whole chain from mouse events to region events. The early region lies on the first
// stroke, and the late one so low that the required share is reached before the brush gets there.
TEST_F(CharcoalRoadTest, ADragOfThePieceFinishesTheTargetAndFiresTheRegionsRubbedBefore) {
    TempDir dir;
    const std::string bmp = dir.File("half.bmp");
    // White covers 32 of the 64 pixel columns. At 5 units a pixel that is the plate's left half,
    // so vertex column 15 falls on pixel 30 and counts, and column 16 on pixel 32 does not.
    ASSERT_EQ(RunTool("convert -size 64x32 xc:black -fill white -draw 'rectangle 0,0 31,31' -monochrome -type "
                      "bilevel BMP3:'" + bmp + "'"),
              0);
    auto files = std::make_shared<FakeDataFiles>();
    files->Add("charcoal_half.bmp", ReadFileBytes(bmp));
    // Set before the target loads, because the load reads the hit map through this cache.
    GetHitmapCache().SetFileSource(files);

    auto target = MakeTarget();
    target->SetPosition({100.0f, 100.0f});
    target->hitmapTexture = "charcoal_half.bmp";
    target->FindProperty("Required Percentage", "")->SetText("0.4");
    auto early = Make<CWidget>("Early Area", target);
    // On screen this is x 120 to 140 and y 110 to 130, as the target stands at 100, 100. The late
    // area comes to y 230 to 250, reached only by the last rows of the sweep.
    early->SetPosition({20.0f, 10.0f});
    early->SetWidth(20.0f);
    early->SetHeight(20.0f);
    auto earlyRegion = Make<CCharcoalSubRegion>("Sub Regions_Early", target);
    earlyRegion->SetRegion(early);
    auto late = Make<CWidget>("Late Area", target);
    late->SetPosition({100.0f, 130.0f});
    late->SetWidth(20.0f);
    late->SetHeight(20.0f);
    auto lateRegion = Make<CCharcoalSubRegion>("Sub Regions_Late", target);
    lateRegion->SetRegion(late);
    auto piece = MakePiece();
    target->SetCharcoal(piece);
    target->OnLoaded();
    // The target keeps what it needs from the hit map: its total below is still right with the
    // cache gone.
    DestroyHitmapCache();
    ASSERT_EQ(target->GetTotalMaxCoverage(), 16 * 17 * 255) << "columns 0 to 15 of every row";
    LogEvent(earlyRegion, "OnFinished");
    LogEvent(lateRegion, "OnFinished");
    LogEvent(target, "OnFinished");
    // Puts the piece where the button will be pressed, so that the press lands on it and starts
    // the drag.
    piece->SetPositionAbsolute({110.0f, 170.0f});
    target->Start();
    hierarchy->Enter();
    Frame();

    // Down the left edge of the plate and back up, in rows 20 pixels apart, rubbing left to right.
    Move(110, 170);
    ASSERT_TRUE(road.Move(110, 170));
    Press(110, 170, true);
    // Negative means not finished yet. Both loops stop at the first move that finishes the target,
    // and the value is used in a message below.
    float finishedAt = -1.0f;
    int x = 110;
    for (int row = 0; row < 8 && finishedAt < 0.0f; ++row) {
        // Eight rows from y 110 to 250, each from x 110 to 390. The button stays down throughout,
        // so the jump back to the left is part of the same drag.
        const int y = 110 + 20 * row;
        for (x = 110; x <= 400 && finishedAt < 0.0f; x += 20) {
            Move(x, y);
            if (target->IsFinished())
                finishedAt = static_cast<float>(x);
        }
    }
    // The loop has moved x one step further by the time it ends, so the release comes 20 pixels
    // past the last move.
    Press(x, 250, false);
    Frame();
    EXPECT_TRUE(target->IsFinished());
    EXPECT_GE(target->GetRevealedShare(), 0.4f);
    // Finishing reveals the whole grid, but the share stays at what the rubbing had reached and
    // doesn't jump to 1.
    EXPECT_LT(target->GetRevealedShare(), 0.6f) << "it stopped at its required share";
    EXPECT_TRUE(earlyRegion->IsFinished()) << "finished at x " << finishedAt << ", share " << target->GetRevealedShare();
    EXPECT_FALSE(lateRegion->IsFinished()) << "not rubbed before the finishing rub";
    const Log events = TakeLog();
    // A third event would mean that the late region was fired by the reveal at the finish.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 2) << "the target and the early region";
    EXPECT_FALSE(piece->IsActive());
}

} // namespace
} // namespace Velto::Test
