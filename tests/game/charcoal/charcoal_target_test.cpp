// The charcoal rubbing target: the stamp of a rub along its segment, the limits of the bytes,
// the share and the finish, the reveal mesh written in update mode after its one build, hit
// maps made by ImageMagick against python3-pil's reading of the same pixels, grid sizes that
// change on a live target or come short from a save, the drag sound, the over cursor, a save
// and load mid-rub, and a drag with the pointer through the real input road.
#include "game/charcoal/charcoal_target.h"

#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/sound_hook.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "scene/hitmap_image.h"
#include "support/fake_data_files.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/input_road.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace Velto::Test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Hands out recording instances that play until the test ends them.
class InstanceSoundHook final : public ISoundHook {
public:
    // The hook registers itself by address, so an object of this type has to stay alive and in
    // place as long as sounds may be played.
    InstanceSoundHook() { SetSoundHook(this); }
    ~InstanceSoundHook() override { SetSoundHook(nullptr); }
    // A copy's destructor would clear the global hook while the first object is still in use, so
    // copying is ruled out.
    InstanceSoundHook(const InstanceSoundHook&) = delete;
    InstanceSoundHook& operator=(const InstanceSoundHook&) = delete;

    // The caller gets a weak pointer and the instances vector owns the double. A sound therefore
    // lives until that vector is cleared, and a test ends it earlier by setting its playing flag
    // to false.
    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        instances.push_back(std::make_shared<RecordingSoundInstance>(log, name));
        return instances.back();
    }

    // Declared before the instances that are built with it, so it is destroyed after them.
    AudioLog log;
    std::vector<std::string> played;
    std::vector<std::shared_ptr<RecordingSoundInstance>> instances;
};

// Fixture that puts a recording renderer and a recording sound hook under the target, so tests can
// read back the mesh data and the sounds it asked for.
class CharcoalTargetTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        // The kit is torn down first, while the renderer is still installed. The reverse order
        // would leave the kit's teardown without it.
        GameKit::TearDown();
        installed_.reset();
    }

    // 320 x 180 over the default 32 x 18 grid: cells of 10 x 10.
    std::shared_ptr<CCharcoalTarget> MakeTarget(const std::string& name = "Plate") {
        auto target = Make<CCharcoalTarget>(name);
        // EXPECT with an explicit return stands in for ASSERT, which cannot be used in a function
        // that returns a value. Callers assert on the null pointer themselves.
        EXPECT_TRUE(target);
        if (!target)
            return nullptr;
        // The size goes in before OnLoaded, so that loading already works with 320 x 180.
        target->SetWidth(320.0f);
        target->SetHeight(180.0f);
        target->OnLoaded();
        return target;
    }
    // Yields null when there is no mesh or when it is not a recording double, so callers check it
    // before use. The pointer does not own the mesh.
    static RecordingGfxObject* Mesh(const CCharcoalTarget& target) {
        return dynamic_cast<RecordingGfxObject*>(target.GetRevealMesh().get());
    }
    static std::uint8_t At(const CCharcoalTarget& target, int column, int row) {
        // The bytes lie row by row with a stride of one more than the grid width, since a row of
        // 32 cells has 33 vertices: (10, 5) is 5 * 33 + 10 = 175. A column past the last one reads
        // into the next row without an error; at() throws past the end of the data alone.
        return target.GetGridData().at(static_cast<std::size_t>(row) * (target.GetGridWidth() + 1) + column);
    }
    // The mesh's vertices follow the grid: positions, texture coordinates and alpha = byte / 255.
    static void ExpectMeshFollowsGrid(const CCharcoalTarget& target) {
        const RecordingGfxObject* mesh = Mesh(target);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(mesh);
        const int w = target.GetGridWidth();
        const int h = target.GetGridHeight();
        const std::size_t count = static_cast<std::size_t>(w + 1) * (h + 1);
        // The three sizes are asserted before the loop, because it indexes these vectors without a
        // bounds check.
        ASSERT_EQ(mesh->positions.size(), count);
        ASSERT_EQ(mesh->colors.size(), count);
        ASSERT_EQ(mesh->texCoords.size(), count);
        // With no cells along an axis the step is 0 rather than a division by zero, and the
        // vertices of that axis all sit at 0. The default target gives 320 / 32 = 10.
        const float cw = w != 0 ? target.GetWidth() / static_cast<float>(w) : 0.0f;
        const float ch = h != 0 ? target.GetHeight() / static_cast<float>(h) : 0.0f;
        std::size_t index = 0;
        for (int i = 0; i <= h; ++i) {
            // The index runs along with the column and is not reset per row, which gives the same
            // row by row order as the grid data.
            for (int j = 0; j <= w; ++j, ++index) {
                EXPECT_FLOAT_EQ(mesh->positions[index].x, static_cast<float>(j) * cw);
                EXPECT_FLOAT_EQ(mesh->positions[index].y, static_cast<float>(i) * ch);
                EXPECT_FLOAT_EQ(mesh->texCoords[index].x, w != 0 ? static_cast<float>(j) / static_cast<float>(w) : 0.0f);
                // The vertical coordinate is allowed an error of 1e-6, while the horizontal one
                // has to match within the few units in the last place of EXPECT_FLOAT_EQ.
                EXPECT_NEAR(mesh->texCoords[index].y, h != 0 ? static_cast<float>(i) / static_cast<float>(h) : 0.0f,
                            1e-6f);
                // A byte of 63 has to appear as an alpha of about 0.247. The red check below makes
                // sure that the byte goes into alpha and does not darken the color.
                EXPECT_FLOAT_EQ(mesh->colors[index].a, static_cast<float>(target.GetGridData()[index]) / 255.0f)
                    << "vertex " << j << "," << i;
                EXPECT_FLOAT_EQ(mesh->colors[index].r, 1.0f);
            }
        }
        EXPECT_EQ(mesh->outOfMode, 0);
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    InstanceSoundHook sounds;

private:
    // Declared after the renderer, so it is also released before it if TearDown did not run.
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(CharcoalTargetTest, DefaultTargetBuildsOneMeshOverItsBackImage) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetGridData().size(), 627u) << "33 x 19 vertices";
    // Without a hit map every vertex counts, each with at most 255: 627 * 255 = 159885.
    EXPECT_EQ(target->GetTotalMaxCoverage(), 159885);
    // The region 0, 0, 32, 18 has to take in the vertices on the far edges too. Counting 32 x 18
    // vertices would give 146880.
    EXPECT_EQ(target->GetMaxCoverage(0, 0, 32, 18), 159885);
    const RecordingGfxObject* mesh = Mesh(*target);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->shapeType, kGfxShapeTriangles);
    // Each cell is two triangles, so six indices.
    EXPECT_EQ(mesh->indices.size(), 32u * 18u * 6u);
    // The second cell of the second row: a = 34, b = 35, d = 67, e = 68.
    const std::size_t cell = (1 * 32 + 1) * 6;
    // Vertex numbers use the stride of 33, so a = 1 * 33 + 1 = 34 and d = 2 * 33 + 1 = 67, while
    // the cell's place in the index list uses 32 cells per row. Both triangles share the diagonal
    // from b to d.
    EXPECT_EQ(std::vector<std::uint16_t>(mesh->indices.begin() + cell, mesh->indices.begin() + cell + 6),
              (std::vector<std::uint16_t>{34, 35, 67, 35, 68, 67}));
    ExpectMeshFollowsGrid(*target);
    // Made before the mesh, so drawn under it.
    const auto& objects = target->GetGfxObjects();
    const auto back = std::find(objects.begin(), objects.end(), std::dynamic_pointer_cast<IGfxObject2D>(target->GetBackImage()));
    const auto front = std::find(objects.begin(), objects.end(), std::dynamic_pointer_cast<IGfxObject2D>(target->GetRevealMesh()));
    // Both have to be found before their positions are compared, as a missing object would give
    // the end iterator and make the order check meaningless.
    ASSERT_NE(back, objects.end());
    ASSERT_NE(front, objects.end());
    EXPECT_LT(back, front);
    const auto* backImage = dynamic_cast<RecordingGfxObject*>(target->GetBackImage().get());
    ASSERT_TRUE(backImage);
    EXPECT_FLOAT_EQ(backImage->width, 320.0f);
    EXPECT_FLOAT_EQ(backImage->height, 180.0f);

    // The names are set after loading and read through the pointers taken above, so the change has
    // to reach the existing image and mesh.
    ASSERT_TRUE(target->FindProperty("Front Texture Name", "")->SetText("front.png"));
    ASSERT_TRUE(target->FindProperty("Back Texture Name", "")->SetText("back.png"));
    EXPECT_EQ(mesh->imageName, "front.png");
    EXPECT_EQ(backImage->imageName, "back.png");
}

// One row of the rub table. The rows are filled by position, so the order of the fields matters,
// and a row may leave out the last ones to get their defaults.
struct SRubCase {
    const char* name;
    float radius = 32.0f;
    float strength = 0.25f;
    float required = 0.75f;
    // Rubs in local points; the first is the rub's start.
    std::vector<vec2> path;
    // Expected bytes at (column, row).
    std::vector<std::tuple<int, int, int>> bytes;
    // The default of one sound holds for paths with several moves too, because the double goes on
    // playing and a playing sound is not started again.
    bool finished = false;
    // Drag sounds started.
    std::size_t sounds = 1;
};

TEST_F(CharcoalTargetTest, RubsStampAlongTheirSegment) {
    // With cells of 10 the segment runs from vertex (10, 5) to vertex (20, 5), so distances to it
    // are easy to read off.
    const vec2 a{100.0f, 50.0f};
    const vec2 b{200.0f, 50.0f};
    // A full stamp is 0.25 * 255 = 63.75, cut to 63. Five passes would add up to 315 and stop at
    // 255. Vertex (22, 5) lies 20 past the segment's end and gets 21 like one 20 to the side, so
    // the distance is taken to the segment and not to its endless line. In the row with a required
    // share of 0, the 63 shows that the standing first rub did not finish the target, as a
    // finished one takes no stamp.
    const std::vector<SRubCase> cases = {
        {"a rub to the same point changes nothing and plays nothing", 32.0f, 0.25f, 0.75f, {a, a}, {{10, 5, 0}}, false, 0},
        {"a vertex on the segment gains 63", 32.0f, 0.25f, 0.75f, {a, b}, {{10, 5, 63}, {15, 5, 63}, {20, 5, 63}}},
        // 20 away: trunc((30 - 20) / 30 * 63.75) = 21; 30 away (= R) and farther: nothing.
        {"the stamp falls off to the radius",
         30.0f,
         0.25f,
         0.75f,
         {a, b},
         {{15, 7, 21}, {22, 5, 21}, {15, 8, 0}, {23, 5, 0}, {15, 2, 0}}},
        {"radius 0 stamps nothing", 0.0f, 0.25f, 0.75f, {a, b}, {{15, 5, 0}}},
        {"bytes stop at 255", 32.0f, 0.25f, 0.75f, {a, b, a, b, a, b}, {{15, 5, 255}}},
        {"a negative strength never goes below 0", 32.0f, -0.25f, 0.75f, {a, b}, {{15, 5, 0}}},
        {"a required share of 0 finishes on the first rub that moves", 32.0f, 0.25f, 0.0f, {a, a, b}, {{15, 5, 63}}, true},
        {"a strength far out of range still stops at 255", 32.0f, 1e30f, 0.75f, {a, b}, {{15, 5, 255}}},
    };
    for (const SRubCase& rub : cases) {
        SCOPED_TRACE(rub.name);
        // The row's index makes the name unique. It is worked out from the address, so the loop
        // variable has to be a reference into the vector.
        auto target = MakeTarget(std::string("Plate ") + std::to_string(&rub - cases.data()));
        ASSERT_TRUE(target);
        target->brushRadius = rub.radius;
        target->brushStrength = rub.strength;
        target->FindProperty("Required Percentage", "")->SetText(std::to_string(rub.required));
        target->dragSound = "scrape.wav";
        target->Start();
        // Both counters are read after Start, so the differences below come from the rubs alone.
        const int builds = Mesh(*target)->builds;
        const int updates = Mesh(*target)->shapeUpdates;
        int moves = 0;
        target->BeginRub(rub.path.front());
        for (std::size_t step = 1; step < rub.path.size(); ++step) {
            target->Rub(rub.path[step]);
            // The comparison adds 0 or 1, so the path a, a, b counts one move.
            moves += rub.path[step].x != rub.path[step - 1].x || rub.path[step].y != rub.path[step - 1].y;
            ExpectMeshFollowsGrid(*target);
        }
        for (const auto& [column, row, value] : rub.bytes)
            EXPECT_EQ(At(*target, column, row), value) << column << "," << row;
        EXPECT_EQ(target->IsFinished(), rub.finished);
        EXPECT_EQ(sounds.played.size(), rub.sounds);
        EXPECT_EQ(Mesh(*target)->builds, builds) << "rubs only update the mesh";
        // What counts is that the pointer moved, not that bytes changed: the row with radius 0
        // leaves the grid at zero and still expects one rewrite and one sound.
        EXPECT_EQ(Mesh(*target)->shapeUpdates - updates, moves) << "one rewrite per rub that moves";
        // The hook is shared by the whole table. Without clearing it, the next row would count the
        // sounds of this one.
        sounds.played.clear();
        sounds.instances.clear();
    }
}

TEST_F(CharcoalTargetTest, NegativeStrengthLowersBytesDownToZero) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    target->Start();
    target->BeginRub({100.0f, 50.0f});
    target->Rub({200.0f, 50.0f});
    target->Rub({100.0f, 50.0f});
    // Two passes give 63 + 63 = 126. Each pass is cut to a whole number by itself; cutting the sum
    // of 127.5 would give 127.
    ASSERT_EQ(At(*target, 15, 5), 126);
    target->brushStrength = -0.25f;
    target->Rub({200.0f, 50.0f});
    // The negative stamp of -63.75 is cut toward zero to -63, so 126 becomes 63. Rounding down
    // would take 64 and leave 62.
    EXPECT_EQ(At(*target, 15, 5), 63);
    target->Rub({100.0f, 50.0f});
    target->Rub({200.0f, 50.0f});
    // The first of the two passes reaches 0 and the second has to stay there, where a wrapping
    // byte would jump to 193.
    EXPECT_EQ(At(*target, 15, 5), 0);
    ExpectMeshFollowsGrid(*target);
}

TEST_F(CharcoalTargetTest, RequiredPercentageIsKeptWithinZeroAndOne) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    for (const auto& [text, expected] : {std::pair{"1.5", 1.0f}, std::pair{"-0.2", 0.0f}, std::pair{"0.4", 0.4f}}) {
        // SetText has to succeed for values out of range as well: they are brought to the nearest
        // limit, not refused.
        ASSERT_TRUE(target->FindProperty("Required Percentage", "")->SetText(text));
        EXPECT_FLOAT_EQ(target->GetRequiredShare(), expected) << text;
    }
}

TEST_F(CharcoalTargetTest, StatesRefuseTheWrongOperationsAndFinishOnce) {
    // Both ways to the finished state go through the same checks, so that they leave the same
    // flags and raise the same single event.
    for (const bool byRubbing : {true, false}) {
        SCOPED_TRACE(byRubbing ? "by rubbing" : "by RevealAll");
        auto target = MakeTarget(byRubbing ? "Rubbed" : "Revealed");
        ASSERT_TRUE(target);
        LogEvent(target, "OnFinished");
        LogEvent(target, "OnStart");
        // An idle target refuses both RevealAll and Finish. The empty log shows that no event
        // slips out on a refused call.
        EXPECT_FALSE(target->RevealAll()) << "idle";
        target->Finish();
        EXPECT_FALSE(target->IsFinished());
        EXPECT_EQ(TakeLog(), GameKitLog{});

        target->Start();
        EXPECT_TRUE(target->IsRunning());
        // A second Start on a running target is ignored, so the log holds one OnStart and not two.
        target->Start();
        EXPECT_EQ(TakeLog(), GameKitLog{"OnStart"});

        if (byRubbing) {
            // One percent of 159885 is about 1599, which 26 vertices at 63 already pass, so a
            // single rub along the diagonal is enough.
            target->FindProperty("Required Percentage", "")->SetText("0.01");
            target->BeginRub({0.0f, 0.0f});
            target->Rub({320.0f, 180.0f});
        } else {
            EXPECT_TRUE(target->RevealAll());
            EXPECT_EQ(target->GetGridData(), Bytes(627, 255));
            ExpectMeshFollowsGrid(*target);
        }
        EXPECT_TRUE(target->IsFinished());
        EXPECT_FALSE(target->IsRunning());
        // Finishing also shuts off the input of the target.
        EXPECT_TRUE(target->IsNoInput());
        EXPECT_EQ(TakeLog(), GameKitLog{"OnFinished"});

        // Taken here because the grid differs between the two runs: partly revealed after rubbing,
        // all 255 after RevealAll.
        const Bytes grid = target->GetGridData();
        EXPECT_FALSE(target->RevealAll());
        target->Finish();
        target->Start();
        target->Rub({10.0f, 170.0f});
        // EnableInput starts an idle target, so it is tried here as a possible way back from the
        // finished state.
        target->EnableInput();
        EXPECT_EQ(TakeLog(), GameKitLog{}) << "finished for good";
        EXPECT_EQ(target->GetGridData(), grid);
        EXPECT_FALSE(target->IsRunning());
    }
}

TEST_F(CharcoalTargetTest, EnableInputStartsAnIdleTarget) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    // Input is switched off first, so that the check below can tell whether EnableInput switched
    // it on again.
    target->SetNoInput(true);
    LogEvent(target, "OnStart");
    target->EnableInput();
    EXPECT_TRUE(target->IsRunning());
    EXPECT_FALSE(target->IsNoInput());
    // The second call finds the target running and must not raise OnStart again.
    target->EnableInput();
    EXPECT_EQ(TakeLog(), GameKitLog{"OnStart"});
}

TEST_F(CharcoalTargetTest, GridSizesAreClampedAndFollowedAtOnce) {
    struct SGridCase {
        const char* width;
        const char* height;
        int w;
        int h;
    };
    // The rows run in order on one target, so each starts from the grid the row before left
    // behind. The largest grids fill the limit of 65536 vertices exactly: 256 * 256 and 65536 * 1.
    const SGridCase cases[] = {
        {"0", "18", 0, 18},
        {"-5", "-1", 0, 0},
        {"8", "4", 8, 4},
        {"1000", "10", 1000, 10},
        // Each change is taken alone: the height comes to a width of 1000, both are lowered.
        {"400", "400", 255, 255},
        {"70000", "0", 65535, 0},
    };
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    target->Start();
    target->BeginRub({0.0f, 0.0f});
    // Puts bytes other than zero into the grid, so that the first resize has something to keep.
    target->Rub({160.0f, 90.0f});
    for (const SGridCase& grid : cases) {
        SCOPED_TRACE(std::string(grid.width) + " x " + grid.height);
        const Bytes before = target->GetGridData();
        ASSERT_TRUE(target->FindProperty("Grid Width", "")->SetText(grid.width));
        ASSERT_TRUE(target->FindProperty("Grid Height", "")->SetText(grid.height));
        EXPECT_EQ(target->GetGridWidth(), grid.w);
        EXPECT_EQ(target->GetGridHeight(), grid.h);
        const std::size_t count = static_cast<std::size_t>(grid.w + 1) * (grid.h + 1);
        // The mesh's indices are 16 bits wide and can name no more than 65536 vertices.
        ASSERT_LE(count, 65536u);
        ASSERT_EQ(target->GetGridData().size(), count);
        // Kept bytes first, zeros after.
        for (std::size_t k = 0; k < std::min(count, before.size()); ++k)
            ASSERT_EQ(target->GetGridData()[k], before[k]) << k;
        EXPECT_EQ(target->GetTotalMaxCoverage(), static_cast<int>(255 * count));
        ExpectMeshFollowsGrid(*target);
        EXPECT_EQ(Mesh(*target)->indices.size(), static_cast<std::size_t>(grid.w) * grid.h * 6);
        // The next rub works on the resized grid.
        const auto step = static_cast<float>(&grid - cases);
        // The row number shifts the point, from (37, 1) to (222, 6), so each rub moves and is not
        // dropped as a standing one.
        target->Rub({37.0f * (step + 1.0f), 1.0f + step});
        EXPECT_EQ(target->GetGridData().size(), count);
        ExpectMeshFollowsGrid(*target);
        EXPECT_EQ(target->GetCoverage(0, 0, grid.w, grid.h) <= target->GetMaxCoverage(0, 0, grid.w, grid.h), true);
    }
}

TEST_F(CharcoalTargetTest, WidthZeroGivesAMeshWithoutTriangles) {
    auto target = Make<CCharcoalTarget>("Thin");
    ASSERT_TRUE(target);
    // Set before OnLoaded, so the very first mesh already has a single column of 19 vertices and
    // no cell to fill with triangles.
    target->FindProperty("Grid Width", "")->SetText("0");
    target->SetHeight(180.0f);
    target->OnLoaded();
    EXPECT_EQ(target->GetGridData().size(), 19u);
    EXPECT_TRUE(Mesh(*target)->indices.empty());
    ExpectMeshFollowsGrid(*target);
    target->Start();
    target->BeginRub({0.0f, 0.0f});
    target->Rub({0.0f, 180.0f});
    // Row 9 lies at y = 90, on the segment from 0 to 180, so it gets the full stamp. A grid
    // without triangles still gathers coverage.
    EXPECT_EQ(At(*target, 0, 9), 63) << "every vertex lies in column 0";
    // A target of no size maps every region to cell 0.
    auto flat = MakeTarget("Flat");
    ASSERT_TRUE(flat);
    // The size is taken away after loading, which leaves a grid whose cells are 0 wide and 0 high.
    // Mapping a region must not divide by that.
    flat->SetWidth(0.0f);
    flat->SetHeight(0.0f);
    auto region = Make<CWidget>("Region");
    region->SetPosition({5.0f, 5.0f});
    region->SetWidth(50.0f);
    region->SetHeight(50.0f);
    // Starting at -1 makes sure that the zeros below were written by the call.
    int x = -1, y = -1, w = -1, h = -1;
    flat->MapRegionToGrid(region, x, y, w, h);
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, 0, 0}));
}

TEST_F(CharcoalTargetTest, AShortSavedGridIsResizedAtLoad) {
    // Built without MakeTarget, because the saved bytes have to be in place before OnLoaded runs.
    auto target = Make<CCharcoalTarget>("Loaded");
    ASSERT_TRUE(target);
    target->SetWidth(320.0f);
    target->SetHeight(180.0f);
    // The saved form of a byte vector: a 32-bit count, then the bytes; byte vectors have no text.
    const std::shared_ptr<CClassField> field = target->GetClassTypeInfo()->FindField("GridData");
    ASSERT_TRUE(field);
    EXPECT_FALSE(target->FindProperty("GridData", "")->SetText("1|2|3"));
    // The count is stored with its lowest byte first, so 3, 0, 0, 0 means three bytes, followed by
    // 7, 8 and 9.
    const Bytes saved = {3, 0, 0, 0, 7, 8, 9};
    CMemoryStreamReader reader(saved);
    // The return value is the number of bytes read: all seven, four for the count and three for
    // the data.
    ASSERT_EQ(field->ReadBinary(static_cast<CRttiClass*>(target.get()), reader), saved.size());
    ASSERT_EQ(target->GetGridData(), (Bytes{7, 8, 9}));
    // Sets the flag as a save would, so the target can be rubbed after loading without a call to
    // Start.
    ASSERT_TRUE(target->FindProperty("IsRunning", "")->SetText("1"));
    target->OnLoaded();
    ASSERT_EQ(target->GetGridData().size(), 627u);
    EXPECT_EQ(Bytes(target->GetGridData().begin(), target->GetGridData().begin() + 3), (Bytes{7, 8, 9}));
    // The three loaded bytes stay at the front and the other 627 - 3 = 624 are filled with zeros.
    EXPECT_EQ(Bytes(target->GetGridData().begin() + 3, target->GetGridData().end()), Bytes(624, 0));
    ExpectMeshFollowsGrid(*target);
    // The rub follows the bottom edge to reach vertex (32, 18), the last of the 627, which the
    // short grid did not have.
    target->BeginRub({0.0f, 180.0f});
    target->Rub({320.0f, 180.0f});
    EXPECT_EQ(At(*target, 32, 18), 63);
    ExpectMeshFollowsGrid(*target);
}

TEST_F(CharcoalTargetTest, TheDragSoundIsStartedAgainOnceEndedAndNeverStopped) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    target->dragSound = "scrape.wav";
    target->Start();
    target->BeginRub({0.0f, 0.0f});
    target->Rub({10.0f, 0.0f});
    // The first sound is still playing, so this rub starts no other.
    target->Rub({20.0f, 0.0f});
    ASSERT_EQ(sounds.played, std::vector<std::string>{"scrape.wav"});
    // Ends the sound from outside, as if it had run out. The next rub starts a second one, and the
    // rub after that finds it playing.
    sounds.instances.back()->playing = false;
    target->Rub({30.0f, 0.0f});
    target->Rub({40.0f, 0.0f});
    EXPECT_EQ(sounds.played.size(), 2u);
    // Finishing the target must not touch the sound that still plays, so the log stays empty.
    target->RevealAll();
    EXPECT_EQ(sounds.log, AudioLog{}) << "the target never ends its sound";
}

TEST_F(CharcoalTargetTest, GesturesAndTheOverCursorBelongToAPointerTarget) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    // GetExpectedGestures fills a set handed to it, so every call here begins with a fresh one and
    // shows the present state alone.
    const auto expected = [&] {
        std::set<std::int32_t> kinds;
        target->GetExpectedGestures(kinds);
        return kinds;
    };
    EXPECT_TRUE(expected().empty()) << "idle";
    target->Start();
    EXPECT_EQ(expected(), std::set<std::int32_t>{kGestureDrag});
    target->MouseEnter(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(cursor->NameOnLayer(CCharcoalTarget::kCursorLayer), "type 2");
    target->MouseLeave(nullptr);
    // Leaving has to remove the layer's entry, not put another cursor on it.
    EXPECT_EQ(cursor->layers.count(CCharcoalTarget::kCursorLayer), 0u);

    SDragGestureEventInfo drag;
    drag.position = {0.0f, 50.0f};
    target->HandleDragStart(drag);
    EXPECT_EQ(drag.renderGroup, -1);
    drag.position = {320.0f, 50.0f};
    target->HandleDragUpdate(drag);
    // Vertex (16, 5) is at (160, 50), halfway along the drag, so start and update together act as
    // one rub with the full stamp of 63.
    EXPECT_EQ(At(*target, 16, 5), 63);
    target->HandleDragEnd(drag);
    EXPECT_FLOAT_EQ(target->GetPosition().x, 0.0f) << "the target does not move with the drag";

    target->RevealAll();
    EXPECT_TRUE(expected().empty()) << "finished";

    // With a charcoal piece the target keeps no gesture and leaves the cursor alone.
    auto withPiece = MakeTarget("With Piece");
    auto piece = Make<CWidget>("Piece");
    ASSERT_TRUE(withPiece && piece);
    ASSERT_TRUE(withPiece->FindProperty("Charcoal Object", ""));
    withPiece->Start();
    // The piece's property is looked up but not filled in, so this target still acts for the
    // pointer and shows the cursor set here.
    withPiece->FindProperty("Over Cursor", "")->SetText("5");
    withPiece->MouseEnter(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(cursor->NameOnLayer(CCharcoalTarget::kCursorLayer), "type 5") << "no piece resolves yet";
}

TEST_F(CharcoalTargetTest, ASaveMidRubComesBackWithItsGridShareAndFlags) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    target->Start();
    target->BeginRub({0.0f, 50.0f});
    target->Rub({320.0f, 50.0f});
    target->Rub({0.0f, 120.0f});
    const Bytes grid = target->GetGridData();
    const float share = target->GetRevealedShare();
    // A share of zero would make the comparison after loading pass even if nothing had been saved.
    ASSERT_GT(share, 0.0f);

    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    const auto copy = CreateHierarchy(false, false);
    // The copy gets its owner before loading starts.
    copy->SetOwner(owner);
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CCharcoalTarget>(copy->FindObjectByPath("Plate"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetGridData(), grid);
    EXPECT_FLOAT_EQ(loaded->GetRevealedShare(), share);
    EXPECT_TRUE(loaded->IsRunning());
    EXPECT_FALSE(loaded->IsFinished());
    EXPECT_EQ(loaded->GetTotalMaxCoverage(), 159885);
    // The mesh of the loaded target has to show the restored bytes at once, before any new rub.
    ExpectMeshFollowsGrid(*loaded);
    // The rub goes on where it stood.
    loaded->BeginRub({0.0f, 170.0f});
    // Row 17 lies more than 32 away from both earlier segments, so its vertices are still 0 and
    // the share has to grow.
    loaded->Rub({320.0f, 170.0f});
    EXPECT_GT(loaded->GetRevealedShare(), share);
    copy->Clear();
}

// A 1-bit mask made by ImageMagick, as a PNG and as the 1-bit BMP hit map the game reads, and
// python3-pil's reading of the PNG's pixels at every grid vertex with the same float32
// arithmetic and the clamping to the last column and row.
struct SHitmapCase {
    // Names the case in failure messages and becomes part of the target's name.
    const char* name;
    int width;
    int height;
    // Drawing arguments passed to ImageMagick. An empty text leaves the mask all black.
    const char* draw;
    int gridW;
    int gridH;
};

TEST_F(CharcoalTargetTest, HitMapsCountTheVerticesPilReadsAsWhite) {
    // Mask sizes are mostly odd and differ from the grid, so vertices fall between pixels. The
    // vertex at the far edge computes a pixel equal to the size, such as 33 for a width of 33, and
    // has to be clamped to 32.
    const SHitmapCase cases[] = {
        {"rectangle", 33, 19, "-draw 'rectangle 5,3 20,12'", 32, 18},
        {"odd ellipse", 45, 23, "-draw 'ellipse 22,11 15,8 0,360'", 32, 18},
        {"last column and row", 37, 13, "-draw 'rectangle 30,9 36,12'", 7, 5},
        {"a mask that accepts nothing", 17, 9, "", 32, 18},
    };
    TempDir dir;
    // One ImageMagick run writes every mask's PNG and hit map; one python3 run reads them all.
    std::string commands = "convert";
    // f rounds to float32 after each step, since Python's own doubles could land on a neighboring
    // pixel. px cuts toward zero, and a pixel counts when its gray level is above 127. The result
    // is one character per vertex, row by row and without line breaks.
    std::string script = "from PIL import Image\nimport struct\n"
                         "def f(x):\n    return struct.unpack('f', struct.pack('f', x))[0]\n"
                         "def px(c, size):\n    p = f(size * c)\n    return int(p) if -1.0 < p < size else size - 1\n"
                         "def grid(png, out, W, H):\n"
                         "    im = Image.open(png).convert('L')\n"
                         "    du = f(1.0 / W) if W else 0.0\n"
                         "    dv = f(1.0 / H) if H else 0.0\n"
                         "    rows = [''.join('1' if im.getpixel((px(f(j * du), im.width), px(f(i * dv), im.height))) > 127 "
                         "else '0' for j in range(W + 1)) for i in range(H + 1)]\n"
                         "    open(out, 'w').write(''.join(rows))\n";
    // The number comes from the address inside the table, so callers must pass the table's own
    // element and not a copy.
    const auto stemOf = [&](const SHitmapCase& mask) { return dir.File("mask" + std::to_string(&mask - cases)); };
    for (const SHitmapCase& mask : cases) {
        const std::string stem = stemOf(mask);
        // The parentheses keep the settings and images of each mask apart. The PNG and the BMP are
        // written from the same image, and null: at the end of the command throws the remaining
        // images away.
        commands += " \\( -size " + std::to_string(mask.width) + "x" + std::to_string(mask.height) +
                    " xc:black -fill white " + mask.draw + " -monochrome -write '" + stem +
                    ".png' -type bilevel -write BMP3:'" + stem + ".bmp' \\)";
        script += "grid('" + stem + ".png', '" + stem + ".txt', " + std::to_string(mask.gridW) + ", " +
                  std::to_string(mask.gridH) + ")\n";
    }
    WriteFileBytes(dir.File("read.py"), script);
    // Both tools have to succeed before the loop, because it reads the files they write.
    ASSERT_EQ(RunTool(commands + " null:"), 0);
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + dir.File("read.py") + "'"), 0);
    for (const SHitmapCase& mask : cases) {
        SCOPED_TRACE(mask.name);
        const std::string stem = stemOf(mask);
        const std::string expected = ReadFileBytes(stem + ".txt");
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(mask.gridW + 1) * (mask.gridH + 1));

        auto files = std::make_shared<FakeDataFiles>();
        // Each case uses its own file name, so no case can be served the mask of another.
        const std::string fileName = "charcoal_" + std::to_string(&mask - cases) + ".bmp";
        files->Add(fileName, ReadFileBytes(stem + ".bmp"));
        GetHitmapCache().SetFileSource(files);
        auto target = Make<CCharcoalTarget>(std::string("Masked ") + mask.name);
        ASSERT_TRUE(target);
        target->SetWidth(320.0f);
        target->SetHeight(180.0f);
        target->FindProperty("Grid Width", "")->SetText(std::to_string(mask.gridW));
        target->FindProperty("Grid Height", "")->SetText(std::to_string(mask.gridH));
        target->hitmapTexture = fileName;
        target->OnLoaded();
        // The cache is gone before the checks, so they rest on what the target took over in
        // OnLoaded. The next case sets its own file source.
        DestroyHitmapCache();

        // Built in the order of the grid data, so a mismatch in the text shows which vertex was
        // read differently.
        std::string counted;
        int count = 0;
        for (std::size_t k = 0; k < target->GetGridData().size(); ++k) {
            counted += target->IsVertexCounted(k) ? '1' : '0';
            count += target->IsVertexCounted(k) ? 1 : 0;
        }
        EXPECT_EQ(counted, expected);
        EXPECT_EQ(target->GetTotalMaxCoverage(), 255 * count);
        EXPECT_EQ(target->GetMaxCoverage(0, 0, mask.gridW, mask.gridH), 255 * count);

        // Rubbing everything reveals only the counted share; an empty mask never finishes by rubbing.
        target->FindProperty("Required Percentage", "")->SetText("1");
        // No vertex is farther than about 157 from the diagonal. The weakest stamp is then about
        // 0.84 * 10 * 255, far above 255, so one rub fills the whole grid.
        target->brushRadius = 1000.0f;
        target->brushStrength = 10.0f;
        target->Start();
        target->BeginRub({0.0f, 0.0f});
        target->Rub({320.0f, 180.0f});
        // With nothing to count the share has to stay 0 instead of dividing by zero, and even a
        // required share of 1 is not taken as reached. RevealAll is then the way to finish.
        if (count == 0) {
            EXPECT_FLOAT_EQ(target->GetRevealedShare(), 0.0f);
            EXPECT_FALSE(target->IsFinished());
            EXPECT_TRUE(target->RevealAll());
        } else {
            EXPECT_FLOAT_EQ(target->GetRevealedShare(), 1.0f);
        }
        EXPECT_TRUE(target->IsFinished());
    }
}


// A drag with the mouse across the target, by SDL events on SDL's offscreen driver, through the
// window procedure, the input service and the widgets input manager.
class CharcoalInputRoadTest : public CharcoalTargetTest {
protected:
    void SetUp() override {
        CharcoalTargetTest::SetUp();
        // A fatal failure inside Open would return from Open alone, so it is checked here to stop
        // the setup as well.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        // The road is closed while the hierarchy still exists, before the base class tears it
        // down.
        road.Close(hierarchy.get());
        CharcoalTargetTest::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    // A left-button drag along the row in steps of 20 pixels, one frame each.
    void DragAcross(int fromX, int toX, int y) {
        ASSERT_TRUE(road.Move(fromX, y));
        ASSERT_TRUE(road.Press(fromX, y));
        Frame();
        // The last step meets the end because the distance is a multiple of 20: from 150 to 310
        // there are eight moves.
        for (int x = fromX + 20; x <= toX; x += 20)
            Move(x, y);
        ASSERT_TRUE(road.Release(toX, y));
        Frame();
    }

    InputRoad road;
};

TEST_F(CharcoalInputRoadTest, ADragAcrossTheTargetRaisesTheCoverageAlongItsPath) {
    auto target = MakeTarget();
    ASSERT_TRUE(target);
    // Window point (150, 150) becomes local (50, 50), which is vertex (5, 5).
    target->SetPosition({100.0f, 100.0f});
    hierarchy->Enter();
    Frame();
    Move(150, 150);
    EXPECT_EQ(cursor->NameOnLayer(CCharcoalTarget::kCursorLayer), "type 2") << "hovered";
    // Idle, the target expects no drag.
    DragAcross(150, 310, 150);
    // The cursor already reacts to an idle target, but a full drag over it must leave the grid at
    // zero.
    EXPECT_EQ(target->GetGridData(), Bytes(627, 0));

    target->Start();
    // The input road reads the expected gestures when the pointer comes over the target.
    Move(700, 500);
    Move(150, 150);
    // In local units the drag runs from x = 50 to x = 210 at y = 50.
    DragAcross(150, 310, 150);
    Frame();
    // Local row 5 (y = 50), columns 5 to 20 lie on the path.
    for (int column = 6; column <= 20; ++column)
        EXPECT_GT(At(*target, column, 5), 0) << column;
    // Column 30 is at x = 300, which is 90 past the end of the drag, against a radius of 32. Row
    // 15 below is 100 away from the path.
    EXPECT_EQ(At(*target, 30, 5), 0) << "beyond the path's end and radius";
    EXPECT_EQ(At(*target, 10, 15), 0) << "far below the path";
    ExpectMeshFollowsGrid(*target);

    Move(700, 500);
    EXPECT_EQ(cursor->layers.count(CCharcoalTarget::kCursorLayer), 0u) << "left";
}

} // namespace
} // namespace Velto::Test
