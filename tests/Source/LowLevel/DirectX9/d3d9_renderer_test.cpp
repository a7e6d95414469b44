// The Direct3D 9 back end over the recording device: what reaches the device for
// each state, draw, mode change, lost device and resource.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_buffers.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/DirectX9/d3d9_renderer_target.h"
#include "Source/LowLevel/DirectX9/d3d9_texture.h"
#include "Source/LowLevel/Null/renderer_factory.h"
#include "Source/LowLevel/os_data.h"
#include "support/gfx_file_access_double.h"
#include "support/recording_d3d9.h"
#include "support/stb_pixels.h"
#include "support/test_support.h"
#include "support/texture_fixtures.h"

namespace Velto {
namespace {

using Test::RecordingD3D9;
using Test::SRecordedCall;

// Never dereferenced by the recording device; the window calls on it simply fail.
HWND FakeWindow() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x5000)); }

// Keeps the event codes in the order they came, so a test can compare the whole sequence: an
// extra, repeated or missing event fails as well as a wrong code.
class CountingCallback : public IRendererCallback {
public:
    void OnRendererEvent(int code) override { events.push_back(code); }
    std::vector<int> events;
};

// SetUp starts nothing, so a test can first script the device's capabilities, modes or answers,
// which Start then meets. Tests drive renderer_ and read back from device_ what it was sent.
class D3D9RendererTest : public testing::Test {
protected:
    void TearDown() override {
        // A test that makes no renderer through Start, or has already let it go, leaves this
        // pointer null. A renderer whose Init failed is still held, so it is shut down here too.
        if (renderer_)
            renderer_->Shutdown();
        renderer_.reset();
    }

    // Gives back Init's answer instead of asserting it, because some tests expect a refusal. It
    // replaces renderer_, so a test that starts a second time shuts the first renderer down
    // beforehand.
    bool Start(int width = 640, int height = 480) {
        EXPECT_TRUE(LoadD3D9ModuleForRenderer());
        renderer_ = std::make_shared<cD3D9Renderer>();
        OsWinData data(FakeWindow());
        return renderer_->Init(&data, width, height);
    }

    // Six vertices make two triangles, what the tests draw with Render(PrimTriangleList, 0, 2). A
    // vertex is 24 bytes: 12 of position, 4 of diffuse colour and 8 of texture coordinates.
    std::shared_ptr<IVertexBuffer> Quad(int vertices = 6) {
        return renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, vertices);
    }

    // Begins a scene with a buffer bound and one draw made, then forgets the calls.
    void SceneWithOneDraw(const std::shared_ptr<IVertexBuffer>& buffer) {
        // The scene is left open, so the caller ends it. A failed ASSERT leaves this helper but
        // not the test that called it.
        ASSERT_TRUE(renderer_->BeginScene());
        renderer_->SetVertexBuffer(buffer);
        // This first draw sends the states still waiting. Without it the next draw would carry
        // them, and the counts in the tests would include the renderer's starting values.
        renderer_->Render(PrimTriangleList, 0, 2);
        device_.Clear();
    }

    // Adds up the calls that set state and leaves out draws, scene calls and index buffer binding.
    // It counts from the last device_.Clear(), so clear before the step to be measured.
    std::size_t StateCalls() const {
        return device_.Count("SetRenderState") + device_.Count("SetTextureStageState") +
               device_.Count("SetSamplerState") + device_.Count("SetTransform") + device_.Count("SetTexture") +
               device_.Count("SetStreamSource") + device_.Count("SetViewport") + device_.Count("SetFVF");
    }

    // Declared before the renderer so that it is destroyed after it: the renderer may still call
    // the device while it goes.
    RecordingD3D9 device_;
    std::shared_ptr<cD3D9Renderer> renderer_;
};

TEST_F(D3D9RendererTest, SecondDrawWithoutChangesSendsNoState) {
    ASSERT_TRUE(Start());
    auto buffer = Quad();
    SceneWithOneDraw(buffer);
    renderer_->Render(PrimTriangleList, 0, 2);
    EXPECT_EQ(StateCalls(), 0u);
    EXPECT_EQ(device_.Count("DrawPrimitive"), 1u);
    // Setting a value to what it already is changes nothing either.
    renderer_->EnableAlphaBlend(renderer_->IsAlphaBlendEnabled());
    // The getter's value goes straight back in, so the test need not know the default. Nothing was
    // cleared since the scene began, so the zero below covers both draws.
    renderer_->SetSrcBlend(renderer_->GetSrcBlend());
    renderer_->Render(PrimTriangleList, 0, 2);
    EXPECT_EQ(StateCalls(), 0u);
    renderer_->EndScene();
}

// Most draws change nothing but the world matrix; what reaches the device then is
// still what comparing every state would send.
TEST_F(D3D9RendererTest, WorldOnlyDrawsSendWhatTheFullComparisonWould) {
    ASSERT_TRUE(Start());
    auto buffer = Quad();
    SceneWithOneDraw(buffer);
    Matrix4x4 world;
    // The calls are cleared between setting the matrix and drawing, so what is recorded is what
    // the draw itself sends. Element 12 is the x translation, which the device's matrix shows as
    // m[3][0].
    auto moveAndDraw = [&](float x) {
        world.m[12] = x;
        renderer_->SetWorldTransform(world);
        device_.Clear();
        renderer_->Render(PrimTriangleList, 0, 2);
    };
    // Counts by the first argument, the state's number, so that other render states sent by the
    // same draw don't add to the result.
    auto sentAlphaRef = [&] {
        std::size_t count = 0;
        for (const SRecordedCall& call : device_.Named("SetRenderState"))
            count += call.args[0] == D3DRS_ALPHAREF;
        return count;
    };

    moveAndDraw(1.0f);
    std::vector<SRecordedCall> sent = device_.Named("SetTransform");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0], D3DTS_WORLD);
    EXPECT_FLOAT_EQ(sent[0].matrix.m[3][0], 1.0f);
    EXPECT_EQ(StateCalls(), 1u);
    // The same matrix is set again. Its value is compared with the one already sent, so the draw
    // sends nothing at all.
    moveAndDraw(1.0f);
    EXPECT_EQ(StateCalls(), 0u);

    // A not-a-number differs from itself, so it goes out before every draw.
    renderer_->SetAlphaRefVal(std::nanf(""));
    // Two draws are needed: the first would send the new value in any case, and the second shows
    // that it goes out again although nobody set it in between.
    for (float x : {2.0f, 3.0f}) {
        moveAndDraw(x);
        EXPECT_EQ(sentAlphaRef(), 1u) << x;
    }
    // The last value sent is still the not-a-number, so zero differs from it and goes out once.
    // The draw after that finds them equal and sends the world matrix alone.
    renderer_->SetAlphaRefVal(0.0f);
    moveAndDraw(4.0f);
    EXPECT_EQ(sentAlphaRef(), 1u);
    moveAndDraw(5.0f);
    EXPECT_EQ(StateCalls(), 1u);

    // A texture that never got a device texture is not detached when it goes; the
    // next draw unbinds it all the same.
    {
        auto texture = std::make_shared<cD3D9Texture>();
        renderer_->SetTexture(0, texture);
        // Draws while the texture is still alive, so that its binding has been sent before the
        // block ends and the texture goes.
        moveAndDraw(6.0f);
        EXPECT_EQ(device_.Count("SetTexture"), 1u);
    }
    moveAndDraw(7.0f);
    // Stage 0 gets a null texture. The two state calls are this one and the world matrix; at the
    // next draw the matrix is again alone, so the unbinding is sent once.
    EXPECT_TRUE(device_.Has("SetTexture", {0, 0}));
    EXPECT_EQ(StateCalls(), 2u);
    moveAndDraw(8.0f);
    EXPECT_EQ(StateCalls(), 1u);
    renderer_->EndScene();
}

TEST_F(D3D9RendererTest, StageCommandsFollowTheStageRules) {
    ASSERT_TRUE(Start());
    auto buffer = Quad();
    SceneWithOneDraw(buffer);

    // Direct3D's minifying filter is set to point sampling here, since FilterNone is turned into
    // D3DTEXF_POINT before it is sent. The sampler state goes out although stage 1 is off, but no
    // texture coordinate index does.
    renderer_->SetMinFilter(1, FilterNone);
    renderer_->Render(PrimTriangleList, 0, 2);
    EXPECT_TRUE(device_.Has("SetSamplerState", {1, D3DSAMP_MINFILTER, D3DTEXF_POINT}));
    for (const SRecordedCall& call : device_.Named("SetTextureStageState"))
        EXPECT_FALSE(call.args[0] == 1 && call.args[1] == D3DTSS_TEXCOORDINDEX);

    device_.Clear();
    // The operation is remembered while the stage is off and held back from the device. Enabling
    // the stage below sends it.
    renderer_->SetColorOp(1, StageSelectArg1);
    renderer_->Render(PrimTriangleList, 0, 2);
    for (const SRecordedCall& call : device_.Named("SetTextureStageState"))
        EXPECT_FALSE(call.args[0] == 1 && call.args[1] == D3DTSS_COLOROP) << "sent while the stage is off";

    device_.Clear();
    renderer_->EnableStage(1, true);
    renderer_->Render(PrimTriangleList, 0, 2);
    std::vector<SRecordedCall> stageCalls = device_.Named("SetTextureStageState");
    // Exactly two calls, in this order: the colour operation stored while the stage was off, then
    // the alpha operation, which the test never set and which is therefore the default, modulate.
    ASSERT_EQ(stageCalls.size(), 2u);
    EXPECT_EQ(stageCalls[0].args, (std::vector<std::uint64_t>{1, D3DTSS_COLOROP, D3DTOP_SELECTARG1}));
    EXPECT_EQ(stageCalls[1].args, (std::vector<std::uint64_t>{1, D3DTSS_ALPHAOP, D3DTOP_MODULATE}));

    device_.Clear();
    // Switching off sends the disable operation for both colour and alpha, in place of the
    // operations the stage had.
    renderer_->EnableStage(1, false);
    renderer_->Render(PrimTriangleList, 0, 2);
    EXPECT_TRUE(device_.Has("SetTextureStageState", {1, D3DTSS_COLOROP, D3DTOP_DISABLE}));
    EXPECT_TRUE(device_.Has("SetTextureStageState", {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE}));
    renderer_->EndScene();
}

TEST_F(D3D9RendererTest, HalfPixelOffsetShiftsTheSentViewOnly) {
    ASSERT_TRUE(Start());
    Matrix4x4 view;
    view.m[12] = 10.0f;
    view.m[13] = 20.0f;
    renderer_->SetViewTransform(view);
    auto buffer = Quad();
    SceneWithOneDraw(buffer);

    // The answer is the earlier setting: false now, true when it is switched on again below. The
    // view is sent at once, with no draw needed.
    EXPECT_FALSE(renderer_->SetHalfPixelOffset(true));
    std::vector<SRecordedCall> sent = device_.Named("SetTransform");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args[0], D3DTS_VIEW);
    // Half a unit comes off the translation, 10 to 9.5 and 20 to 19.5, while the scale stays 1.
    EXPECT_FLOAT_EQ(sent[0].matrix.m[3][0], 9.5f);
    EXPECT_FLOAT_EQ(sent[0].matrix.m[3][1], 19.5f);
    EXPECT_FLOAT_EQ(sent[0].matrix.m[0][0], 1.0f);
    EXPECT_TRUE(renderer_->SetHalfPixelOffset(true));
    // The calls were not cleared, so a count still at one shows that switching on what is already
    // on sends nothing and does not shift the view twice.
    EXPECT_EQ(device_.Count("SetTransform"), 1u);

    device_.Clear();
    renderer_->SetHalfPixelOffset(false);
    sent = device_.Named("SetTransform");
    ASSERT_EQ(sent.size(), 1u);
    // Compared byte for byte: the view the caller set must come back exactly, so the shift belongs
    // in the copy that is sent and not in the stored matrix.
    EXPECT_EQ(std::memcmp(sent[0].matrix.m, view.m, sizeof(view.m)), 0);
    renderer_->EndScene();
}

TEST(D3D9ColorPackingTest, PacksTruncatedChannelsAlphaHighClampedToRange) {
    struct SCase {
        const char* name;
        color value;
        D3DCOLOR packed;
    };
    // A channel is clamped to 0..1, multiplied by 255 and cut to a whole number: 0.5 gives 127.5,
    // so 0x7F, and 0.25 gives 63.75, so 0x3F. Unclamped, 2.0 would give 510 and spill into the
    // alpha byte above red. The values are listed red, green, blue, alpha and packed with alpha
    // highest.
    const SCase cases[] = {
        {"halves and quarters truncate", {1.0f, 0.5f, 0.25f, 1.0f}, 0xFFFF7F3Fu},
        {"black transparent", {0, 0, 0, 0}, 0x00000000u},
        {"above one stays in its byte", {2.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u},
        {"negative is zero", {-1.0f, 1.0f, 0.0f, 0.5f}, 0x7F00FF00u},
        {"not a number is zero", {std::nanf(""), 0.0f, 1.0f, 1.0f}, 0xFF0000FFu},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PackColor(c.value), c.packed) << c.name;
}

TEST_F(D3D9RendererTest, VertexTypesGiveFvfCodesAndOffsets) {
    ASSERT_TRUE(Start());
    struct SCase {
        int type;
        DWORD fvf;
        int stride;
        int diffuseOffset;
        int texOffset;
    };
    // The stride is the sum of the parts: 0x15 is position 12, diffuse 4 and one texture
    // coordinate pair 8, so 24. The second is 12 + 12 + 2 * 8 = 40. In the third both texture
    // bits, 0x10 and 0x20, are set together, which gives no texture coordinates: 12 + 4 + 4 = 20.
    const SCase cases[] = {
        {0x15, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, 12, 16},
        {0x1 | 0x2 | 0x20, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2, 40, 0, 24},
        {0x1 | 0x4 | 0x8 | 0x30, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR, 20, 12, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.type);
        auto layout = renderer_->CreateVertexDef(c.type);
        auto* d3dLayout = dynamic_cast<cD3D9VertexDef*>(layout.get());
        ASSERT_NE(d3dLayout, nullptr);
        EXPECT_EQ(d3dLayout->GetFVF(), c.fvf);
        EXPECT_EQ(layout->GetStride(), c.stride);
        // Zero in the table means the layout has no such element, so its offset is not asked for.
        // A real offset can't be zero here, as the position comes first.
        if (c.diffuseOffset) {
            EXPECT_EQ(layout->GetOffset(VertexDiffuse), c.diffuseOffset);
        }
        if (c.texOffset) {
            EXPECT_EQ(layout->GetOffset(0x10), c.texOffset);
        }
        // Asking again for the same type gives the same object, so layouts are shared and can be
        // compared by pointer.
        EXPECT_EQ(renderer_->CreateVertexDef(c.type), layout);
    }
}

TEST_F(D3D9RendererTest, DrawCallsCheckTheirRanges) {
    ASSERT_TRUE(Start());
    // Seven is a multiple of neither three nor two, so a count worked out from the whole buffer
    // has to be rounded down for triangles and for lines.
    auto seven = Quad(7);
    auto indices = renderer_->CreateIndexBuffer(12, false);
    ASSERT_TRUE(seven && indices);
    struct SCase {
        const char* name;
        std::function<void()> draw;
        std::vector<std::uint64_t> expected;
    };
    // The expected numbers are the primitive type, the first vertex and the primitive count; an
    // empty list means no draw reaches the device. From vertex 3, two triangles need 3 + 6 = 9
    // vertices and are refused; from vertex 1 they need exactly 7 and are drawn.
    const SCase cases[] = {
        {"whole buffer: 7 vertices are 2 triangles", [&] { renderer_->Render(PrimTriangleList); }, {4, 0, 2}},
        {"3 + 6 beyond 7", [&] { renderer_->Render(PrimTriangleList, 3, 2); }, {}},
        {"1 + 6 fits", [&] { renderer_->Render(PrimTriangleList, 1, 2); }, {4, 1, 2}},
        {"lines: 7 vertices are 3", [&] { renderer_->Render(PrimLineList); }, {2, 0, 3}},
        {"unknown primitive type", [&] { renderer_->Render(0); }, {}},
    };
    ASSERT_TRUE(renderer_->BeginScene());
    renderer_->SetVertexBuffer(seven);
    for (const SCase& c : cases) {
        device_.Clear();
        c.draw();
        std::vector<SRecordedCall> draws = device_.Named("DrawPrimitive");
        if (c.expected.empty()) {
            EXPECT_TRUE(draws.empty()) << c.name;
        } else {
            ASSERT_EQ(draws.size(), 1u) << c.name;
            EXPECT_EQ(draws[0].args, c.expected) << c.name;
        }
    }
    device_.Clear();
    renderer_->RenderIndexed(PrimTriangleList, 0, 7);
    EXPECT_EQ(device_.Count("DrawIndexedPrimitive"), 0u) << "no index buffer";
    renderer_->SetIndexBuffer(indices);
    renderer_->RenderIndexed(PrimTriangleList, 2, 5);
    // Vertices 2 to 6 are the range the indices may use. With no index range given, the whole
    // buffer is drawn: 12 indices are 4 triangles, starting at index 0.
    EXPECT_TRUE(device_.Has("DrawIndexedPrimitive", {4, 0, 2, 5, 0, 4}));
    device_.Clear();
    // Index 9 plus the three of one triangle is exactly 12 and is drawn. Both calls are made
    // before counting, so the single draw recorded must be this one.
    renderer_->RenderIndexed(PrimTriangleList, 0, 7, 9, 1);
    renderer_->RenderIndexed(PrimTriangleList, 0, 7, 10, 1);
    EXPECT_EQ(device_.Named("DrawIndexedPrimitive").size(), 1u) << "10 + 3 is beyond 12 indices";
    device_.Clear();
    renderer_->Clear(false, true);
    EXPECT_EQ(device_.Count("Clear"), 0u) << "no depth buffer to clear";
    // The vertex buffer stays bound after the scene ends, so the draw below is refused for want of
    // a scene and not of a buffer.
    renderer_->EndScene();
    device_.Clear();
    renderer_->Render(PrimTriangleList);
    EXPECT_EQ(device_.Count("DrawPrimitive"), 0u) << "outside a scene";
}

// A list of scripted answers stands for the results of the CreateDevice calls in turn; once it
// runs out, creation succeeds. An attempt is recorded as adapter, device type, flags and result.
TEST_F(D3D9RendererTest, DeviceCreationFallsBackToSoftwareThenReference) {
    struct SCase {
        const char* name;
        bool hardwareTnL;
        std::vector<HRESULT> answers;
        bool created;
        std::vector<std::vector<std::uint64_t>> attempts;
    };
    const std::uint64_t hw = D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    const std::uint64_t swThreaded = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    const std::uint64_t sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // An HRESULT is signed and failures are negative, so widening one straight to 64 bits would
    // fill the upper half with ones. Going through 32 unsigned bits gives the number the attempts
    // are compared with.
    const auto fail = static_cast<std::uint32_t>(D3DERR_NOTAVAILABLE);
    // The multithreaded flag belongs to the first attempt, with or without hardware vertex
    // processing; the fallbacks go without it. With no hardware T&L the first attempt is already
    // software processing on the HAL.
    const SCase cases[] = {
        {"hardware", true, {}, true, {{0, D3DDEVTYPE_HAL, hw, 0}}},
        {"no hardware T&L", false, {}, true, {{0, D3DDEVTYPE_HAL, swThreaded, 0}}},
        {"software HAL", true, {D3DERR_NOTAVAILABLE}, true, {{0, D3DDEVTYPE_HAL, hw, fail}, {0, D3DDEVTYPE_HAL, sw, 0}}},
        {"reference",
         true,
         {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE},
         true,
         {{0, D3DDEVTYPE_HAL, hw, fail}, {0, D3DDEVTYPE_HAL, sw, fail}, {0, D3DDEVTYPE_REF, sw, 0}}},
        {"none",
         true,
         {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE},
         false,
         {{0, D3DDEVTYPE_HAL, hw, fail}, {0, D3DDEVTYPE_HAL, sw, fail}, {0, D3DDEVTYPE_REF, sw, fail}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        device_.Clear();
        // Restored for each case, since the one without hardware T&L clears DevCaps and would
        // otherwise change the cases after it.
        device_.script.caps = RecordingD3D9::FullCaps();
        if (!c.hardwareTnL)
            device_.script.caps.DevCaps = 0;
        device_.script.createDeviceAnswers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Start(), c.created);
        std::vector<SRecordedCall> attempts = device_.Named("CreateDevice");
        ASSERT_EQ(attempts.size(), c.attempts.size());
        for (std::size_t i = 0; i < attempts.size(); ++i)
            EXPECT_EQ(attempts[i].args, c.attempts[i]) << i;
        // The global renderer is set when Init succeeds. After a failed Init the object exists but
        // must not be found through GetD3D9Renderer.
        EXPECT_EQ(GetD3D9Renderer() == renderer_.get(), c.created);
        renderer_->Shutdown();
        renderer_.reset();
    }
    device_.script.refuseDirect3D = true;
    EXPECT_FALSE(Start()) << "no Direct3D object";
}

TEST_F(D3D9RendererTest, FactoryMakesTheDirect3D9RendererOnceRegistered) {
    RegisterDirect3D9Renderer();
    auto made = CreateRenderer(0);
    EXPECT_NE(dynamic_cast<cD3D9Renderer*>(made.get()), nullptr);
    EXPECT_EQ(made->GetRendererType(), RendererDirect3D9);
    // The creator is registered for the whole process, so it is taken out again to keep later
    // tests from getting this renderer through the factory.
    SetDirect3D9RendererCreator(nullptr);
}

TEST_F(D3D9RendererTest, FullscreenTakesTheLargest60HzModeThatFits) {
    // For a window of 1366 by 768, the 1280 by 1024 mode is too high and the 1366 by 768 one runs
    // at 75 Hz. Of the two 60 Hz modes left, 1024 by 768 is the larger.
    device_.script.modes = {{1280, 1024, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8},
                            {1366, 768, 75, D3DFMT_X8R8G8B8}, {1024, 768, 60, D3DFMT_X8R8G8B8}};
    ASSERT_TRUE(Start(1366, 768));
    const std::vector<SD3D9DisplayMode>& modes = renderer_->GetModeList();
    ASSERT_EQ(modes.size(), 4u);
    // The list is not in the order the device gave it: the higher refresh rate comes first, and
    // modes with the same rate go from narrow to wide.
    EXPECT_EQ(modes[0].refreshRate, 75);
    EXPECT_EQ(modes[1].width, 800);
    EXPECT_EQ(modes[3].width, 1280);

    device_.Clear();
    EXPECT_FALSE(renderer_->SetFullscreen(false)) << "already windowed";
    // Asking for a window while windowed changes nothing, not even the size: the back buffer stays
    // 1366 wide and no reset is made.
    EXPECT_FALSE(renderer_->SetDisplayMode(false, 800, 600));
    EXPECT_EQ(device_.Count("Reset"), 0u);
    EXPECT_EQ(renderer_->GetPresentParameters().BackBufferWidth, 1366u);

    // False here is not a failure, as IsFullscreen shows below. The reset is recorded as width,
    // height, windowed flag, interval and result.
    EXPECT_FALSE(renderer_->SetFullscreen(true));
    EXPECT_TRUE(device_.Has("Reset", {1024, 768, 0, D3DPRESENT_INTERVAL_ONE, 0}));
    EXPECT_TRUE(renderer_->IsFullscreen());
    renderer_->SetFullscreen(false);

    // 1600 by 900 is too large and the other mode is not 60 Hz, so the window's own size is used.
    // The old modes would have given 1024 by 768, so this also needs the list to be read again
    // after the start.
    device_.script.modes = {{1600, 900, 60, D3DFMT_X8R8G8B8}, {1366, 768, 75, D3DFMT_X8R8G8B8}};
    renderer_->ResizeBackBuffer(1366, 768);
    device_.Clear();
    renderer_->SetFullscreen(true);
    EXPECT_TRUE(device_.Has("Reset", {1366, 768, 0, D3DPRESENT_INTERVAL_ONE, 0})) << "no 60 Hz mode fits";
}

TEST_F(D3D9RendererTest, VSyncNeedsIntervalOneSupport) {
    device_.script.caps.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_TRUE(Start());
    device_.Clear();
    EXPECT_FALSE(renderer_->SetVSync(true));
    EXPECT_EQ(device_.Count("Reset"), 0u);
    // Capabilities are changed between two starts, so the first renderer has to be shut down
    // before Start replaces it.
    renderer_->Shutdown();
    device_.script.caps = RecordingD3D9::FullCaps();
    ASSERT_TRUE(Start());
    // Where the device supports interval one, vertical sync is on from the start without being
    // asked for. Switching it off costs a reset, with the windowed flag still 1.
    EXPECT_TRUE(renderer_->IsVSyncEnabled());
    device_.Clear();
    EXPECT_TRUE(renderer_->SetVSync(false));
    EXPECT_TRUE(device_.Has("Reset", {640, 480, 1, D3DPRESENT_INTERVAL_IMMEDIATE, 0}));
}

TEST_F(D3D9RendererTest, LostDeviceIsResetAndResourcesReloaded) {
    ASSERT_TRUE(Start());
    auto callback = std::make_shared<CountingCallback>();
    renderer_->SetCallback(callback);
    std::vector<std::uint32_t> pixels(8 * 8, 0xFF00FF00u);
    auto managed = renderer_->CreateTexture(8, 8, pixels.data(), TexFormatARGB);
    auto target = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(16, 16, "rt"));
    ASSERT_TRUE(managed && target);
    auto* managedTexture = static_cast<cD3D9Texture*>(managed.get());
    // Kept for comparison alone: the same pointer after the loss shows that the managed texture
    // was not released and made again.
    IDirect3DTexture9* managedDevice = managedTexture->GetDeviceTexture();

    device_.script.cooperativeAnswers = {D3DERR_DEVICELOST};
    device_.Clear();
    EXPECT_TRUE(renderer_->BeginScene()) << "a lost device answers true with no scene";
    EXPECT_EQ(device_.Count("BeginScene"), 0u);
    EXPECT_FALSE(renderer_->IsDeviceValid());
    EXPECT_EQ(managedTexture->GetDeviceTexture(), managedDevice) << "managed textures are kept";
    EXPECT_EQ(target->GetSurface(), nullptr) << "render textures are released";
    EXPECT_FALSE(renderer_->EndScene());

    // One frame does the whole recovery: the device says it can be reset, is reset, then answers
    // that it is ready, and the scene begins.
    device_.script.cooperativeAnswers = {D3DERR_DEVICENOTRESET, D3D_OK};
    device_.Clear();
    EXPECT_TRUE(renderer_->BeginScene());
    EXPECT_EQ(device_.Count("Reset"), 1u);
    // The list covers the whole test, so this also shows that losing the device sent no event; the
    // reload sends code 1, once.
    EXPECT_EQ(callback->events, std::vector<int>{1});
    EXPECT_NE(target->GetSurface(), nullptr) << "render textures are made again";
    EXPECT_EQ(device_.Count("BeginScene"), 1u);
    EXPECT_TRUE(renderer_->EndScene());
}

TEST_F(D3D9RendererTest, FiveFailedResetsGiveUpForTheFrame) {
    ASSERT_TRUE(Start());
    // Both lists hold five answers, one pair for each try within a single BeginScene. That call
    // then answers false, unlike the one for a device that is simply lost, which answers true.
    device_.script.cooperativeAnswers.assign(5, D3DERR_DEVICENOTRESET);
    device_.script.resetAnswers.assign(5, D3DERR_DEVICELOST);
    device_.Clear();
    EXPECT_FALSE(renderer_->BeginScene());
    EXPECT_EQ(device_.Count("Reset"), 5u);
    EXPECT_EQ(device_.Count("BeginScene"), 0u);
    EXPECT_TRUE(renderer_->IsReloadPending());
    // The next frame finds the device ready and reloads.
    device_.Clear();
    // The scripted answers are used up, so the device reports itself ready. The reload left
    // pending by the failed frame is done now and its flag cleared.
    EXPECT_TRUE(renderer_->BeginScene());
    EXPECT_FALSE(renderer_->IsReloadPending());
    renderer_->EndScene();
}

TEST_F(D3D9RendererTest, ChangedAdapterBlocksScenesUntilAResetSucceeds) {
    ASSERT_TRUE(Start());
    // Changed after Start, so the name no longer matches the one the renderer began with. With a
    // changed adapter, one failed reset is enough to end the frame in state 1, without five tries.
    device_.script.adapterName = "other display";
    device_.script.cooperativeAnswers = {D3DERR_DEVICENOTRESET};
    device_.script.resetAnswers = {D3DERR_DEVICELOST};
    EXPECT_FALSE(renderer_->BeginScene());
    EXPECT_EQ(renderer_->GetAdapterState(), 1);
    EXPECT_TRUE(renderer_->NeedsRecreation());
    device_.Clear();
    EXPECT_FALSE(renderer_->BeginScene());
    // In state 1 a scene is refused before the device is even asked how it is.
    EXPECT_EQ(device_.Count("TestCooperativeLevel"), 0u);

    device_.script.adapterCount = 0;
    renderer_->ResizeBackBuffer(800, 600);
    // A reset that succeeds brings the state back to 0, even with no adapter counted. The count
    // matters when a reset fails, as below, where it gives state 2 in place of 1.
    EXPECT_TRUE(renderer_->ChangePresentPars(renderer_->GetPresentParameters()));
    EXPECT_EQ(renderer_->GetAdapterState(), 0);
    device_.script.resetAnswers = {D3DERR_DEVICELOST};
    EXPECT_FALSE(renderer_->ChangePresentPars(renderer_->GetPresentParameters()));
    EXPECT_EQ(renderer_->GetAdapterState(), 2) << "no adapter left";
    EXPECT_FALSE(renderer_->NeedsRecreation());
}

TEST_F(D3D9RendererTest, BackupOfARenderTextureSurvivesAReset) {
    ASSERT_TRUE(Start());
    auto target = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(16, 8, "picture"));
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->SetBackupEnabled(true));
    // The first switch-on may already have copied the target, so the number is noted here and
    // compared, not expected to be zero.
    std::size_t copies = device_.Count("GetRenderTargetData");
    EXPECT_TRUE(target->SetBackupEnabled(true));
    EXPECT_EQ(device_.Count("GetRenderTargetData"), copies) << "a second switch-on copies nothing";
    auto backup = target->GetBackupTexture();
    // While the backup is on, GetTexture hands out the backup and not the texture being drawn to;
    // switching it off at the end turns this round again.
    EXPECT_EQ(target->GetTexture(), backup);

    // The alpha byte is zero on purpose: 0xFF in the backup's pixels below can then come from the
    // copy alone.
    device_.script.renderTargetPixel = 0x00123456;
    renderer_->SetRenderTarget(target);
    ASSERT_TRUE(renderer_->BeginScene());
    ASSERT_TRUE(renderer_->EndScene());
    device_.script.cooperativeAnswers = {D3DERR_DEVICENOTRESET, D3D_OK};
    renderer_->SetRenderTarget(nullptr);
    ASSERT_TRUE(renderer_->BeginScene());
    renderer_->EndScene();

    EXPECT_EQ(target->GetTexture(), backup);
    auto* pixels = static_cast<std::uint32_t*>(backup->Lock(0));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFF123456u) << "copied opaque";
    // Pixel 127 is the last of 16 by 8, so the copy is checked at both ends.
    EXPECT_EQ(pixels[16 * 8 - 1], 0xFF123456u);
    backup->Unlock();

    EXPECT_TRUE(target->SetBackupEnabled(false));
    EXPECT_EQ(target->GetTexture(), target->GetTargetTexture());
}

TEST_F(D3D9RendererTest, TexturesCheckSizesLocksAndFormats) {
    device_.script.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
    ASSERT_TRUE(Start());
    // 6000 pixels, enough for the 100 by 60 texture and for the 64 by 64 ones below, which take
    // 4096 from the same array.
    std::vector<std::uint32_t> pixels(100 * 60, 0x80FFFFFFu);
    auto texture = std::dynamic_pointer_cast<cD3D9Texture>(renderer_->CreateTexture(100, 60, pixels.data(), 0));
    ASSERT_TRUE(texture);
    // Sizes are rounded up to powers of two, 100 to 128 and 60 to 64, and the texture reports the
    // rounded size. Callers that need the picture's own size must keep it themselves.
    EXPECT_EQ(texture->GetWidth(), 128);
    EXPECT_EQ(texture->GetHeight(), 64);
    EXPECT_EQ(texture->GetMemorySize(), 128 * 64 * 4) << "what the device holds";
    EXPECT_TRUE(device_.Has("CreateTexture", {128, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED}));
    EXPECT_EQ(texture->GetName().rfind("##DYN##RES##", 0), 0u);

    EXPECT_EQ(renderer_->CreateTexture(64, 64, pixels.data(), 1), nullptr) << "format 1";
    EXPECT_EQ(renderer_->CreateTexture(0, 64, pixels.data(), 0), nullptr) << "width 0";

    auto square = std::dynamic_pointer_cast<cD3D9Texture>(renderer_->CreateTexture(64, 64, pixels.data(), 0));
    // New data has to match the texture's size exactly; a smaller piece is refused, not written
    // into a corner.
    EXPECT_FALSE(square->UpdateData(pixels.data(), 64, 32));
    EXPECT_TRUE(square->UpdateData(pixels.data(), 64, 64));
    ASSERT_NE(square->Lock(0), nullptr);
    // 64 pixels of 4 bytes. A level can be locked once at a time, so the second Lock gives null
    // until Unlock is called.
    EXPECT_EQ(square->GetPitch(), 256);
    EXPECT_EQ(square->Lock(0), nullptr) << "locked twice";
    square->Unlock();
    EXPECT_NE(square->Lock(0), nullptr);
    square->Unlock();

    auto target = std::dynamic_pointer_cast<cD3D9RenderTexture>(renderer_->CreateRenderTexture(100, 60, ""));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetWidth(), 128);
    EXPECT_EQ(target->GetHeight(), 64);
    auto targetTexture = target->GetTargetTexture();
    EXPECT_EQ(targetTexture->GetMemorySize(), 128 * 64 * 4);
    EXPECT_EQ(targetTexture->GetName().rfind("##DYN##RES##", 0), 0u);
    EXPECT_FALSE(targetTexture->UpdateData(pixels.data(), 128, 64)) << "not managed";
    // Render textures and ordinary textures share one set of names, so a name already in use is
    // refused.
    EXPECT_EQ(renderer_->CreateRenderTexture(32, 32, targetTexture->GetName()), nullptr) << "name taken";

    std::vector<std::uint8_t> read(128 * 64 * 4);
    device_.Clear();
    EXPECT_FALSE(target->ReadPixels(read.data(), static_cast<int>(read.size()) - 1));
    EXPECT_TRUE(device_.calls.empty()) << "a short buffer touches nothing";
    device_.script.renderTargetPixel = 0x00ABCDEF;
    EXPECT_TRUE(target->ReadPixels(read.data(), static_cast<int>(read.size())));
    // The pixel is stored low byte first, so 0x00ABCDEF is read as EF, CD, AB, 00: blue is byte 0
    // and red byte 2.
    EXPECT_EQ(read[0], 0xEF);
    EXPECT_EQ(read[2], 0xAB);
}

// The header's level count is the device texture's; a container storing no
// level is refused before a device texture is made.
TEST_F(D3D9RendererTest, ContainerLevelsFollowTheHeader) {
    ASSERT_TRUE(Velto::Test::TextureFixtures::Get().made);
    ASSERT_TRUE(Start());
    std::string bytes = Velto::Test::TextureFixtures::Get().Bytes("raw.vtex");
    Velto::Test::TempDir dir;
    Velto::Test::WriteFileBytes(dir.File("one.vtex"), bytes);
    // Set after the first file is written, so the two files differ in this one header byte, the
    // level count.
    bytes[22] = 0;
    Velto::Test::WriteFileBytes(dir.File("nolevels.vtex"), bytes);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    device_.Clear();
    auto texture = renderer_->LoadTexture("one.vtex");
    ASSERT_NE(texture, nullptr);
    // DXT5 stores 16 bytes for a block of 4 by 4 pixels: 64 by 64 is 16 * 16 blocks, so 4096
    // bytes.
    EXPECT_EQ(texture->GetMemorySize(), 4096);
    EXPECT_TRUE(device_.Has("CreateTexture", {64, 64, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED}));
    device_.Clear();
    EXPECT_EQ(renderer_->LoadTexture("nolevels.vtex"), nullptr);
    EXPECT_EQ(device_.Count("CreateTexture"), 0u);
}

// A picture file's pixels reach the device texture as B, G, R, A, a hit map's as its black
// and white: the files are read by stb and the hit map reader, the expected bytes worked
// out from them here.
TEST_F(D3D9RendererTest, PictureFilesReachTheTextureWithRedAndBlueSwapped) {
    ASSERT_TRUE(Start());
    int loaded = 0;
    for (const char* file : {"lowlevel_d3d9/opaque.png", "widgets/button_caption_256x192.png"}) {
        SCOPED_TRACE(file);
        const std::string bytes = Velto::Test::ReadFileBytes(Velto::Test::DataFile(file));
        ASSERT_FALSE(bytes.empty());
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = Velto::Test::StbRgba(bytes, width, height);
        ASSERT_FALSE(expected.empty());
        Velto::Test::TempDir dir;
        // A name of its own for each: the renderer keeps textures by name.
        const std::string name = "picture_" + std::to_string(++loaded) + ".png";
        Velto::Test::WriteFileBytes(dir.File(name), bytes);
        Velto::Test::ScopedFolderAccess local(dir.Path());
        auto texture = std::dynamic_pointer_cast<cD3D9Texture>(renderer_->LoadTexture(name));
        ASSERT_NE(texture, nullptr);
        const auto* bits = static_cast<const std::uint8_t*>(texture->Lock(0));
        ASSERT_NE(bits, nullptr);
        // Rows are found by the pitch the lock reports and not by width times four, since a
        // level's rows may be longer than the picture's.
        const int pitch = texture->GetPitch();
        EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, true,
                                                      [&](int y) { return bits + std::size_t(y) * pitch; }),
                  0);
        texture->Unlock();
    }
}

// Whatever format a file turns out to be, it is opened once for all the readers tried.
TEST_F(D3D9RendererTest, EachTextureFileIsOpenedOnceForEveryFormatTried) {
    ASSERT_TRUE(Velto::Test::TextureFixtures::Get().made);
    ASSERT_TRUE(Start());
    Velto::Test::TempDir dir;
    for (const char* name : {"raw.vtex", "dxt5_64.dds", "rgba8888.pvr", "etc_8.pkm", "gradient.png", "hit.bmp"})
        Velto::Test::WriteFileBytes(dir.File(name), Velto::Test::TextureFixtures::Get().Bytes(name));
    Velto::Test::WriteFileBytes(dir.File("nothing.png"), "not a picture");
    Velto::Test::ScopedFolderAccess local(dir.Path());
    // The last two must fail: one file exists but is no picture, the other does not exist. The
    // missing one still counts one open, so no reader tries again after the first failure.
    for (const auto& [name, loads] : {std::pair{"raw.vtex", true}, std::pair{"dxt5_64.dds", true},
                                      std::pair{"rgba8888.pvr", true}, std::pair{"etc_8.pkm", true},
                                      std::pair{"gradient.png", true}, std::pair{"hit.bmp", true},
                                      std::pair{"nothing.png", false}, std::pair{"missing.png", false}}) {
        SCOPED_TRACE(name);
        // Set to zero before each load, since the counter would otherwise add up over the files.
        local.Access().opens = 0;
        EXPECT_EQ(renderer_->LoadTexture(name) != nullptr, loads);
        EXPECT_EQ(local.Access().opens, 1);
    }
}

// A picture's level is locked to be written over, so whatever it held before must not show:
// every pixel is the picture's, and the margin of a level rounded up to powers of two is
// transparent black. The recording device fills such a level with a pattern first. The
// cut-short PNG fails as it did when the level came zeroed.
TEST_F(D3D9RendererTest, APictureWritesItsWholeLevelWhateverItHeld) {
    // Set before Start. With it 100 by 60 becomes 128 by 64 and 40 by 30 becomes 64 by 32, which
    // gives the levels the margins this test looks at.
    device_.script.caps.TextureCaps = D3DPTEXTURECAPS_POW2;
    ASSERT_TRUE(Start());
    Velto::Test::TempDir dir;
    const std::string caption =
        Velto::Test::ReadFileBytes(Velto::Test::DataFile("widgets/button_caption_256x192.png"));
    ASSERT_FALSE(caption.empty());
    Velto::Test::WriteFileBytes(dir.File("caption.png"), caption);
    Velto::Test::WriteFileBytes(dir.File("caption_cut.png"), caption.substr(0, caption.size() / 2));
    ASSERT_EQ(Velto::Test::RunTool("convert -size 100x60 gradient:red-blue '" + dir.File("gradient.jpg") +
                                   "' && convert -size 40x30 xc:white -fill '#208040' -draw 'rectangle 3,4 20,25' "
                                   "-define png:interlace=line '" + dir.File("interlaced.png") + "'"),
              0);
    Velto::Test::ScopedFolderAccess local(dir.Path());
    for (const char* name : {"caption.png", "gradient.jpg", "interlaced.png"}) {
        SCOPED_TRACE(name);
        int width = 0, height = 0;
        const std::vector<std::uint8_t> expected = Velto::Test::StbRgba(Velto::Test::ReadFileBytes(dir.File(name)),
                                                                         width, height);
        ASSERT_FALSE(expected.empty());
        auto texture = std::dynamic_pointer_cast<cD3D9Texture>(renderer_->LoadTexture(name));
        ASSERT_NE(texture, nullptr);
        const int deviceWidth = texture->GetWidth(), deviceHeight = texture->GetHeight();
        ASSERT_GE(deviceWidth, width);
        ASSERT_GE(deviceHeight, height);
        const auto* bits = static_cast<const std::uint8_t*>(texture->Lock(0));
        ASSERT_NE(bits, nullptr);
        const std::size_t pitch = texture->GetPitch();
        EXPECT_EQ(Velto::Test::PixelsDifferingFromStb(expected, width, height, true,
                                                      [&](int y) { return bits + std::size_t(y) * pitch; }),
                  0);
        std::size_t marginBytes = 0, marginNonZero = 0;
        // In the picture's rows the margin begins right of its width; in the rows below it is the
        // whole row. For the 40 by 30 picture that is 64 * 32 - 1200 = 848 pixels, or 3392 bytes.
        for (int y = 0; y < deviceHeight; ++y)
            for (int x = y < height ? width : 0; x < deviceWidth; ++x)
                for (int c = 0; c < 4; ++c, ++marginBytes)
                    marginNonZero += bits[std::size_t(y) * pitch + std::size_t(x) * 4 + c] != 0;
        // Without a margin the zero count below would pass while checking nothing.
        EXPECT_GT(marginBytes, 0u) << "every picture here is rounded up";
        EXPECT_EQ(marginNonZero, 0u);
        texture->Unlock();
    }
    EXPECT_EQ(renderer_->LoadTexture("caption_cut.png"), nullptr);
}

TEST_F(D3D9RendererTest, BuffersCheckTheirRanges) {
    ASSERT_TRUE(Start());
    auto vertices = renderer_->CreateVertexBuffer(VertexPosition | VertexDiffuse | VertexTexCoord1, 10);
    ASSERT_TRUE(vertices);
    EXPECT_TRUE(device_.Has("CreateVertexBuffer",
                            {240, D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED}));
    // Vertices 8 to 10 would be three, but the last of ten is 9. Two fit, and the device is asked
    // for bytes: offset 8 * 24 = 192, size 2 * 24 = 48.
    EXPECT_EQ(vertices->Lock(8, 3), nullptr);
    EXPECT_NE(vertices->Lock(8, 2), nullptr);
    vertices->Unlock();
    EXPECT_TRUE(device_.Has("VertexBuffer::Lock", {192, 48}));
    auto indices = renderer_->CreateIndexBuffer(6, false);
    ASSERT_TRUE(indices);
    std::uint32_t wide[2] = {1, 2};
    // The buffer was made with 16-bit indices, so the 32-bit calls are refused although indices 0
    // and 1 are within range.
    EXPECT_EQ(indices->Lock32(0, 2), nullptr);
    EXPECT_FALSE(indices->Write32(0, 2, wide));
    std::uint16_t narrow[2] = {1, 2};
    // 4 + 2 is exactly the six indices there are; 5 + 2 is one too many.
    EXPECT_TRUE(indices->Write16(4, 2, narrow));
    EXPECT_FALSE(indices->Write16(5, 2, narrow));
}

TEST_F(D3D9RendererTest, ConstantTintLightsWithTheTintFactor) {
    ASSERT_TRUE(Start());
    auto buffer = Quad();
    SceneWithOneDraw(buffer);
    renderer_->SetTintFactor(0.87f);
    renderer_->EnableConstantTint(true);
    renderer_->Render(PrimTriangleList, 0, 2);
    EXPECT_TRUE(device_.Has("SetRenderState", {D3DRS_LIGHTING, TRUE}));
    EXPECT_TRUE(device_.Has("SetRenderState", {D3DRS_AMBIENT, 0xFF000000u}));
    // 0.87 * 255 is 221.85, cut to 221 or 0xDD, and repeated in all four bytes. The blend modes
    // below then take 34/255 of what is drawn and 221/255 of what is already there.
    EXPECT_TRUE(device_.Has("SetRenderState", {D3DRS_BLENDFACTOR, 0xDDDDDDDDu}));
    EXPECT_TRUE(device_.Has("SetRenderState", {D3DRS_SRCBLEND, D3DBLEND_INVBLENDFACTOR}));
    EXPECT_TRUE(device_.Has("SetRenderState", {D3DRS_DESTBLEND, D3DBLEND_BLENDFACTOR}));
    renderer_->EndScene();
}

} // namespace
} // namespace Velto
