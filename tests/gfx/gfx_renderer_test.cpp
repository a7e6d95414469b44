// The graphics renderer service: creation and fallback, console commands, the
// draw floor, display modes, flags, renderer switches and device events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Source/LowLevel/Null/null_renderer.h"
#include "gfx/gfx_image.h"
#include "gfx/gfx_scene.h"
#include "gfx/image_2d.h"
#include "gfx/render_targets.h"
#include "gfx_fixture.h"
#include "support/gfx_file_access_double.h"
#include "support/test_support.h"

namespace Velto::Test {
namespace {

using GfxRendererTest = GfxRendererFixture;

// Types 2, 3 and 4 share factory argument 0 with type 0, and -1 becomes 255; the rest pass through
// unchanged.
TEST(GfxRendererTypes, FactoryArgumentOfEachType) {
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {5, 5}, {6, 6}, {7, 7}, {-1, 255}};
    for (const auto& [type, factory] : cases)
        EXPECT_EQ(MapRendererTypeToFactory(type), factory) << type;
}

// Two types are kept apart here: the service reports the type that was asked for (1), while the
// back end beneath it reports its own (-1).
TEST(GfxRendererCreation, OpenGLGivesTheNullBackEndWithItsOwnType) {
    std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, 1, false);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRendererType(), 1);
    EXPECT_EQ(renderer->GetRenderer()->GetRendererType(), -1);
    EXPECT_TRUE(std::dynamic_pointer_cast<cNullRenderer>(renderer->GetRenderer()));
    // There is no fixture here to clean up, so the test shuts the service down itself.
    renderer->Shutdown();
}

TEST(GfxRendererCreation, NoBackEndFromTheFactoryFallsBackToNull) {
    // This factory serves only argument 255, the one that type -1 maps to. The request for type 0
    // therefore gets null first and succeeds only through the second attempt with the null type.
    CGfxRenderer::SetLowLevelFactory(
        [](int type) -> std::shared_ptr<IRenderer> { return type == 255 ? std::make_shared<cNullRenderer>() : nullptr; });
    std::shared_ptr<CGfxRenderer> renderer = CreateGfxRenderer(nullptr, nullptr, 0, false);
    // The factory is static and would carry over into later tests. It is reset before the ASSERT,
    // which could leave the test early.
    CGfxRenderer::SetLowLevelFactory(nullptr);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetRenderer()->GetRendererType(), -1);
    renderer->Shutdown();
    EXPECT_FALSE(CGfxRenderer::GetInstance());

    // When even the fallback gets nothing, creation as a whole returns null instead of a service
    // without a back end.
    CGfxRenderer::SetLowLevelFactory([](int) -> std::shared_ptr<IRenderer> { return nullptr; });
    EXPECT_FALSE(CreateGfxRenderer(nullptr, nullptr, 0, false));
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

TEST_F(GfxRendererTest, ConsoleCommands) {
    MakeRenderer(0);
    struct Case {
        const char* text;
        bool result;
        int type;
    };
    // The rows run in order on one renderer, so each type is the state left by the rows before it.
    // A refused "switch" keeps the type. "enable" and "disable" return false although they act:
    // after "switch null", "enable" brings back type 1 and "disable" goes to -1 again.
    const Case cases[] = {
        {"  SWITCH DX10", true, 6}, {"switch foo", false, 6}, {"switch", false, 6},   {"", false, 6},
        {"switch gl", true, 1},     {"switch null", true, -1}, {"enable", false, 1}, {"disable", false, -1},
        {"switch dx9", true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderer_->ExecuteCommand(c.text), c.result) << c.text;
        EXPECT_EQ(renderer_->GetRendererType(), c.type) << c.text;
    }
    EXPECT_FALSE(renderer_->IsFlagSet(GfxFlagFpsChart));
    // The result is false here too, yet the flag is set; for this command the return value does
    // not tell whether it had an effect.
    EXPECT_FALSE(renderer_->ExecuteCommand("fpschart x"));
    EXPECT_TRUE(renderer_->IsFlagSet(GfxFlagFpsChart));
    renderer_->DisableFlags(GfxFlagFpsChart);
    // The command flips only the setting of the back end. The service's own value stays true, so
    // the two can differ afterwards.
    const bool lowLevelVSync = LowLevel().IsVSyncEnabled();
    EXPECT_FALSE(renderer_->ExecuteCommand("vsync"));
    EXPECT_NE(LowLevel().IsVSyncEnabled(), lowLevelVSync);
    EXPECT_TRUE(renderer_->IsVSyncEnabled()) << "the kept value stays";
}

TEST_F(GfxRendererTest, DrawFloorAndFullscreenOccluderOnlyRiseWithinAFrame) {
    MakeRenderer();
    // The floor is one number, the group shifted left by 28 bits plus the order. (1, 5) is
    // 0x10000005, and an equal value is no rise. (0, 268435455) is 0x0FFFFFFF and so still lower,
    // while (2, 0) is 0x20000000 and wins in spite of its smaller order.
    EXPECT_TRUE(renderer_->RaiseDrawFloor(1, 5));
    EXPECT_FALSE(renderer_->RaiseDrawFloor(1, 5));
    EXPECT_FALSE(renderer_->RaiseDrawFloor(0, 268435455));
    EXPECT_TRUE(renderer_->RaiseDrawFloor(2, 0));
    EXPECT_EQ(renderer_->GetDrawFloorKey(), 0x20000000u);
    // Update starts the next frame with the floor at 0; without this the highest floor would go on
    // hiding objects.
    renderer_->Update();
    EXPECT_EQ(renderer_->GetDrawFloorKey(), 0u);
    // A full-screen dialog's occluder is the same floor: the group in the top 4 bits, the low
    // 28 bits of the order number.
    EXPECT_TRUE(renderer_->MarkFullscreenOccluder(13, 0x10000007));
    // Order 0x10000007 loses its bit 28, which would otherwise run into the group: 13 in the top
    // bits and 7 below give 0xD0000007.
    EXPECT_EQ(renderer_->GetDrawFloorKey(), 0xD0000007u);
    // Both calls fall short: (7, 900) is 0x70000384, and (13, 6) is just one below the present
    // floor.
    EXPECT_FALSE(renderer_->MarkFullscreenOccluder(7, 900));
    EXPECT_FALSE(renderer_->RaiseDrawFloor(13, 6));
    renderer_->Update();
    EXPECT_EQ(renderer_->GetDrawFloorKey(), 0u);
}

TEST_F(GfxRendererTest, FindDisplayModeTakesTheLargestThatFits) {
    MakeRenderer();
    // For a limit of 1280x800, 1920x1080 is too wide and 1280x1024 too high. 1280x720 then beats
    // 1024x768. The last entry would fit exactly, but its first field is 1 and the search asks for
    // 0.
    LowLevel().modes = {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, {0, 0, 1024, 768}, {0, 0, 1280, 1024}, {1, 0, 1280, 800}};
    int width = 0, height = 0;
    ASSERT_TRUE(renderer_->FindDisplayMode(1280, 800, 0, width, height));
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    // Every listed mode is larger than 800x600, so there is nothing to choose and the search
    // fails.
    EXPECT_FALSE(renderer_->FindDisplayMode(800, 600, 0, width, height));
}

TEST_F(GfxRendererTest, ToggleClearsBitsWhenAnyIsSet) {
    MakeRenderer();
    // With bit 1 set, toggling 3 clears both bits instead of flipping each, which would leave 2.
    // The second toggle finds neither set and sets both.
    renderer_->EnableFlags(1);
    renderer_->ToggleFlags(3);
    EXPECT_FALSE(renderer_->IsFlagSet(3));
    renderer_->ToggleFlags(3);
    EXPECT_TRUE(renderer_->IsFlagSet(2));
    renderer_->DisableFlags(3);
}

// Release of every device object before the old back end goes, restore after the new one is up.
TEST_F(GfxRendererTest, RendererSwitchReleasesAndRestoresInOrder) {
    MakeRenderer();
    const std::shared_ptr<RecordingRenderer> first = installation_.Latest();
    auto image = std::dynamic_pointer_cast<CGfxImage2D>(renderer_->CreateImage2D());
    // The active image must hold a vertex range before the switch, so that there is one to give up
    // and one to take anew.
    image->SetImage("__NO_TEX__");
    image->Activate();
    const SGfxVertexRange before = image->GetVertexRange();
    ASSERT_TRUE(before.IsValid());
    // This one is never activated and so must come out of the switch without a range.
    auto inactive = std::dynamic_pointer_cast<CGfxImage2D>(renderer_->CreateImage2D());

    ASSERT_TRUE(renderer_->SetRendererType(6));
    const std::shared_ptr<RecordingRenderer> second = installation_.Latest();
    ASSERT_NE(first, second);
    // The last call on the old back end and the first on the new one are compared, so a device
    // object released after Shutdown or restored before Init would fail here.
    EXPECT_EQ(first->calls.back(), "Shutdown");
    EXPECT_EQ(second->calls.front(), "Init");
    // "before" is a copy taken from the old back end; it has to report itself invalid, as drawing
    // with it would address vertices that are gone.
    EXPECT_FALSE(before.IsValid()) << "handles from before the switch are refused";
    EXPECT_TRUE(image->GetVertexRange().IsValid()) << "the active image took a new range";
    EXPECT_FALSE(inactive->GetVertexRange().IsValid()) << "inactive objects are skipped";
    ASSERT_TRUE(image->GetImageHandle());
    EXPECT_EQ(renderer_->GetRendererType(), 6);
    EXPECT_TRUE(renderer_->SetRendererType(6)) << "the same type changes nothing";
    EXPECT_EQ(installation_.Latest(), second);

    // Going to the null renderer does not overwrite the remembered type 6, which
    // RestoreRendererType then brings back.
    renderer_->SwitchToNullRenderer();
    EXPECT_EQ(renderer_->GetRendererType(), -1);
    renderer_->RestoreRendererType();
    EXPECT_EQ(renderer_->GetRendererType(), 6);
}

// The recording back end reports the null type, as the null renderer it is built on.
TEST_F(GfxRendererTest, ResetRequestOnTheNullBackEndRestoresTheLastRealType) {
    MakeRenderer(0);
    renderer_->SwitchToNullRenderer();
    const std::shared_ptr<RecordingRenderer> first = installation_.Latest();
    // The request only notes the wish; the new back end is made in Update. The type is -1 at that
    // point, so the reset goes back to 0, the last type before the null one.
    EXPECT_TRUE(renderer_->RequestRendererReset());
    EXPECT_TRUE(renderer_->Update());
    EXPECT_NE(installation_.Latest(), first);
    EXPECT_EQ(renderer_->GetRendererType(), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<RecordingRenderer>(renderer_->GetRenderer()), installation_.Latest());
}

// Logs the two device hooks in the order they are called, so that a missing, doubled or reversed
// call can be seen.
class EventProbe final : public CGfxObject2D {
public:
    void ReleaseDeviceData() override { log.push_back("release"); }
    void RestoreDeviceData() override { log.push_back("restore"); }
    std::vector<std::string> log;
};

TEST_F(GfxRendererTest, DeviceEventRebuildsActiveObjectsOnceReady) {
    auto probe = std::make_shared<EventProbe>();
    // The probe is put into no scene: the event has to find it as a live, active object.
    probe->Activate();
    // A renderer that was never set up must ignore even event 1, which does rebuild objects on a
    // working one.
    CGfxRenderer idle;
    idle.OnRendererEvent(1);
    EXPECT_TRUE(probe->log.empty()) << "ignored before set-up";
    MakeRenderer();
    // Event 2 leaves the objects alone; only event 1 releases and then restores them, once each.
    renderer_->OnRendererEvent(2);
    EXPECT_TRUE(probe->log.empty());
    renderer_->OnRendererEvent(1);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"release", "restore"}));
}

TEST_F(GfxRendererTest, ReservedNamesNeverReachTheImageMap) {
    MakeRenderer();
    CGfxImageManager& images = *renderer_->GetImageManager();
    const std::size_t count = images.GetCount();
    // The content is a valid image, so a refusal by AddImage can only come from the name.
    const std::shared_ptr<CGfxImage> content = CGfxImage::CreateFromTexture(renderer_->GetDefaultTexture(), 32, 32);
    // Names made of the single byte 0xFE or 0xFF are refused by each entry point. The count taken
    // before and after shows that no empty entry was left behind either.
    for (const std::string& name : {std::string(1, '\xFE'), std::string(1, '\xFF')}) {
        EXPECT_FALSE(images.Get(name));
        EXPECT_FALSE(images.Find(name));
        EXPECT_FALSE(images.AddImage(name, content));
        EXPECT_FALSE(images.AttachRenderTexture(name, nullptr));
        EXPECT_FALSE(images.ClearImageContent(name));
    }
    EXPECT_EQ(images.GetCount(), count);
}

TEST_F(GfxRendererTest, ImageSizeAndPixelImages) {
    MakeRenderer();
    // The buffer has to hold width times height pixels, here 24, since the call gets only a bare
    // pointer.
    const std::vector<std::uint32_t> pixels(6 * 4, 0xFF00FF00u);
    ASSERT_TRUE(renderer_->CreateImageFromPixels("Made", pixels.data(), 6, 4));
    // "Made", "made" and "MADE" are one image; the second creation meets filled content and must
    // not replace it.
    EXPECT_FALSE(renderer_->CreateImageFromPixels("made", pixels.data(), 6, 4)) << "already filled";
    int width = 0, height = 0;
    EXPECT_TRUE(renderer_->GetImageSize("MADE", width, height));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    EXPECT_FALSE(renderer_->GetImageSize("missing.png", width, height));
}

TEST_F(GfxRendererTest, EvictionEmptiesTheTextureCacheAndKeepsTheBudget) {
    MakeRenderer();
    EXPECT_EQ(LowLevel().GetTextureBudget(), 66060288u);
    // The budget is read on both sides of the call: a release that lowers it to force textures out
    // has to put it back before returning.
    EXPECT_TRUE(renderer_->ReleaseIdleResources(true));
    EXPECT_EQ(LowLevel().GetTextureBudget(), 66060288u);
}

TEST_F(GfxRendererTest, FullscreenPresentsThroughTheDesignTexture) {
    MakeRenderer();
    int width = 0, height = 0;
    EXPECT_FALSE(renderer_->GetClientSize(width, height)) << "only while fullscreen";
    // Going fullscreen creates the texture that frames are drawn into, and makes the client size
    // available; going back to a window drops the texture again.
    EXPECT_TRUE(renderer_->SetFullscreen(true));
    EXPECT_TRUE(renderer_->IsFullscreen());
    ASSERT_TRUE(renderer_->GetDesignTexture());
    EXPECT_EQ(*renderer_->GetDesignTexture()->GetName(), "__FS_TEX__");
    EXPECT_TRUE(renderer_->GetClientSize(width, height));
    EXPECT_EQ(width, 1024);
    EXPECT_TRUE(renderer_->SetFullscreen(false));
    EXPECT_FALSE(renderer_->GetDesignTexture()) << "dropped in a window without present-through";
}

TEST_F(GfxRendererTest, ImageSizesOfPngJpegAndUncompressedDdsAreThoseIdentifyReads) {
    TempDir dir;
    struct Case {
        const char* file;
        const char* make;
        int width;
        int height;
    };
    // Width and height differ in each row, so exchanged values cannot pass unnoticed.
    const Case cases[] = {
        {"hint.png", "-size 37x91 xc:none -fill black -draw 'circle 18,45 18,10'", 37, 91},
        {"photo.jpg", "-size 50x20 gradient:red-blue", 50, 20},
        {"plain.dds", "-size 16x8 xc:'#336699' -alpha on -define dds:compression=none -define dds:mipmaps=0", 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(RunTool(std::string("convert ") + c.make + " '" + dir.File(c.file) + "'"), 0);
        // A second tool confirms the expected size first, so a failure further down points to the
        // renderer's header reading and not to the picture. The format has no line break, which
        // allows the exact comparison of the file's text.
        ASSERT_EQ(RunTool("identify -format '%w %h' '" + dir.File(c.file) + "' > '" + dir.File("size.txt") + "'"), 0);
        EXPECT_EQ(ReadFileBytes(dir.File("size.txt")), std::to_string(c.width) + " " + std::to_string(c.height));
    }
    // Declared after the folder and therefore ended before the folder is removed.
    ScopedFolderAccess access(dir.Path());
    MakeRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(renderer_->GetImageSize(c.file, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

} // namespace
} // namespace Velto::Test
