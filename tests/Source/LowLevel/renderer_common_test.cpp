/*
 * Exercises the state tracking, texture cache and helper functions of the common renderer code
 * without a graphics device. cTestRenderer stubs out the device calls and opens up a few protected
 * setters, while cCachedTexture and cStubTarget play the resources. State tests clear the changed
 * flag, call a setter and look at both the returned old value and the flag. Cache tests drop the
 * last reference to a texture, whose deleter passes it to the current renderer, so a renderer has
 * to be initialised before a texture is made.
 */
#include "Source/LowLevel/renderer_common.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Source/LowLevel/renderer_utils.h"

namespace Velto {
namespace {

constexpr int kMiB = 1024 * 1024;

// A back end with no device: just enough to run the common part.
class cTestRenderer final : public cRendererCommon {
public:
    // Shutdown empties the texture cache and unpublishes the renderer while its members still
    // exist. After a test that has called Shutdown itself this is the second call, so Shutdown has
    // to bear being run twice.
    ~cTestRenderer() override { cRendererCommon::Shutdown(); }
    // Publishing the renderer is the one thing Init must do here: cCachedTexture reaches it
    // through GetCurrentRenderer and does not test for null in its constructor.
    bool Init(void*, int, int) override {
        BecomeCurrentRenderer();
        return true;
    }
    // Sets how many texture stages the setters accept. With a count of 1 only stage 0 is in range,
    // and calls for stage 1 get a fixed answer.
    void SetStages(int count) { stageCount_ = count; }
    void SetScene(bool inProgress) { SetSceneInProgress(inProgress); }
    void SetDefaultTarget(const std::shared_ptr<IRenderTarget>& target) { SetDefaultRenderTargetOnly(target); }
    bool GetDisplayModes(std::vector<SDisplayMode>&) override { return true; }
    bool SetHalfPixelOffset(bool) override { return true; }
    bool SetDisplayMode(bool, int, int) override { return true; }
    bool SetFullscreen(bool) override { return true; }
    bool SetVSync(bool) override { return true; }
    int GetRendererType() override { return 99; }
    void Clear(bool, bool) override {}
    bool BeginScene() override { return true; }
    bool EndScene() override { return true; }
    void RenderIndexed(int, int, int, int, int) override {}
    void RenderIndexed(int, int, int) override {}
    void Render(int, int, int) override {}
    void Render(int) override {}
    std::shared_ptr<IVertexDef> CreateVertexDef(int) override { return nullptr; }
    using cRendererCommon::CreateVertexBuffer;
    // An override hides the base class overloads of the same name, so the using declaration above
    // is needed to keep them callable on this type.
    std::shared_ptr<IVertexBuffer> CreateVertexBuffer(const std::shared_ptr<IVertexDef>&, int) override {
        return nullptr;
    }
    std::shared_ptr<IIndexBuffer> CreateIndexBuffer(int, bool) override { return nullptr; }
    std::shared_ptr<IRenderTarget> CreateRenderWindow(void*) override { return nullptr; }
    std::shared_ptr<IRenderTarget> CreateRenderTexture(int, int, const std::string&) override { return nullptr; }
    std::shared_ptr<ITexture> LoadTexture(const std::string&) override { return nullptr; }
    std::shared_ptr<ITexture> CreateTexture(int, int, const void*, int) override { return nullptr; }
    void Lock() override {}
    void Unlock() override {}
};

// A file-backed texture that accounts itself like a device texture.
class cCachedTexture final : public cTexture {
public:
    // Takes the place of loading a file. The size has to be in place before AccountTexture is
    // called, since that is what the renderer adds to its live byte count.
    cCachedTexture(const std::string& name, int bytes, int* destroyed) : destroyed_(destroyed) {
        name_ = name;
        fileBacked_ = true;
        memorySize_ = bytes;
        created_ = true;
        GetCurrentRenderer()->AccountTexture(*this, false);
    }
    ~cCachedTexture() override {
        // Gives the bytes back before the object goes. Through the created_ flag this does nothing
        // if Release has already run, so the bytes are not subtracted twice.
        Release();
        if (destroyed_)
            ++*destroyed_;
    }
    void Release() override {
        // The renderer may already be unpublished when a texture goes, in which case there is no
        // count left to correct.
        if (created_ && GetCurrentRenderer())
            GetCurrentRenderer()->AccountTexture(*this, true);
        created_ = false;
    }
    void* Lock(int) override { return nullptr; }
    void Unlock() override {}

private:
    // Not owned and may be null. The counter must outlive the texture, including any time the
    // texture spends in the cache.
    int* destroyed_;
};

class cStubTarget final : public cRenderTarget {
public:
    void Release() override {}
    bool IsManaged() override { return true; }
    int GetResourceType() override { return 4; }
    std::shared_ptr<ITexture> GetTexture() override { return nullptr; }
    bool Resize(int, int) override { return true; }
    bool BackEndOperation() override { return true; }
};

class RendererCommonTest : public ::testing::Test {
protected:
    void SetUp() override { renderer.Init(nullptr, 800, 600); }
    // Textures still cached when a case ends are destroyed by the renderer's shutdown, after
    // the case's own variables are gone: their count outlives the renderer.
    int destroyed = 0;
    // Must stay declared after the counter: members are destroyed in reverse order, so the
    // renderer and its cached textures go first and can still write to it.
    cTestRenderer renderer;
};

// One setter under test, wrapped so that its argument and its returned old value are both plain
// ints. defaultValue must be what a new renderer holds, and otherValue must differ from it.
struct ScalarCase {
    const char* name;
    std::function<int(cRendererCommon&, int)> set;
    int defaultValue;
    int otherValue;
};

// Each row makes three calls. For the alpha func, setting 7 on a new renderer returns 7 and marks
// nothing, setting 4 returns 7 and marks a change, and setting 4 again returns 4 and marks
// nothing.
TEST_F(RendererCommonTest, SettersMarkChangedOnlyOnRealChanges) {
    // The rows reach up to stage 7, so all eight stages have to be in range; otherwise those
    // setters would answer fixed values instead of the stored ones.
    renderer.SetStages(8);
    const ScalarCase cases[] = {
        {"alpha blend", [](cRendererCommon& r, int v) { return int(r.EnableAlphaBlend(v)); }, 1, 0},
        {"alpha test", [](cRendererCommon& r, int v) { return int(r.EnableAlphaTest(v)); }, 0, 1},
        {"z buffer", [](cRendererCommon& r, int v) { return int(r.EnableZBuffer(v)); }, 0, 1},
        {"z write", [](cRendererCommon& r, int v) { return int(r.EnableZWrite(v)); }, 1, 0},
        {"lighting", [](cRendererCommon& r, int v) { return int(r.EnableLightening(v)); }, 0, 1},
        {"draw mode", [](cRendererCommon& r, int v) { return r.SetDrawMode(v); }, 2, 1},
        {"cull mode", [](cRendererCommon& r, int v) { return r.SetCullMode(v); }, 2, 0},
        {"alpha func", [](cRendererCommon& r, int v) { return r.SetAlphaCmpFunc(v); }, 7, 4},
        {"alpha ref", [](cRendererCommon& r, int v) { return int(r.SetAlphaRefVal(float(v))); }, 0, 1},
        {"src blend", [](cRendererCommon& r, int v) { return r.SetSrcBlend(v); }, 4, 1},
        {"dst blend", [](cRendererCommon& r, int v) { return r.SetDstBlend(v); }, 5, 0},
        {"blend op", [](cRendererCommon& r, int v) { return r.SetBlendOp(v); }, 0, 3},
        {"wrap u stage 3", [](cRendererCommon& r, int v) { return r.SetTextureWrapU(3, v); }, 1, 0},
        {"wrap v stage 0", [](cRendererCommon& r, int v) { return r.SetTextureWrapV(0, v); }, 1, 0},
        {"min filter", [](cRendererCommon& r, int v) { return r.SetMinFilter(2, v); }, 2, 1},
        {"mag filter", [](cRendererCommon& r, int v) { return r.SetMagFilter(7, v); }, 2, 0},
        {"color arg 0", [](cRendererCommon& r, int v) { return r.SetColorArg(1, 0, v); }, 1, 3},
        {"color arg 1", [](cRendererCommon& r, int v) { return r.SetColorArg(1, 1, v); }, 0, 2},
        {"alpha arg 0", [](cRendererCommon& r, int v) { return r.SetAlphaArg(0, 0, v); }, 1, 3},
        {"stage 0 enabled", [](cRendererCommon& r, int v) { return int(r.EnableStage(0, v)); }, 1, 0},
        {"stage 5 enabled", [](cRendererCommon& r, int v) { return int(r.EnableStage(5, v)); }, 0, 1},
        {"color op", [](cRendererCommon& r, int v) { return r.SetColorOp(4, v); }, 0, 3},
        {"alpha op", [](cRendererCommon& r, int v) { return r.SetAlphaOp(4, v); }, 0, 4},
        {"tex coords", [](cRendererCommon& r, int v) { return int(r.SetTexCoordsIndex(6, std::uint8_t(v))); }, 0, 1},
    };
    for (const ScalarCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.ClearStateChanged();
        EXPECT_EQ(c.set(renderer, c.defaultValue), c.defaultValue);
        EXPECT_FALSE(renderer.IsStateChanged());
        EXPECT_EQ(c.set(renderer, c.otherValue), c.defaultValue);
        EXPECT_TRUE(renderer.IsStateChanged());
        // Without this the flag raised by the real change would still be up, and the repeated call
        // could not be judged.
        renderer.ClearStateChanged();
        EXPECT_EQ(c.set(renderer, c.otherValue), c.otherValue);
        EXPECT_FALSE(renderer.IsStateChanged());
    }
}

// With one stage, stage 1 is the first one out of range. The rows that name stage 0 fail on the
// argument index instead, which may be only 0 or 1.
TEST_F(RendererCommonTest, OutOfRangeStagesAnswerFixedValuesAndChangeNothing) {
    renderer.SetStages(1);
    renderer.ClearStateChanged();
    struct Case {
        const char* name;
        std::function<int()> set;
        int answer;
    } cases[] = {
        {"SetColorOp(1,3)", [&] { return renderer.SetColorOp(1, 3); }, 1},
        {"SetAlphaOp(1,3)", [&] { return renderer.SetAlphaOp(1, 3); }, 1},
        {"EnableStage(1,true)", [&] { return int(renderer.EnableStage(1, true)); }, 0},
        {"SetTextureWrapU(1,0)", [&] { return renderer.SetTextureWrapU(1, 0); }, 0},
        {"SetTextureWrapV(2,0)", [&] { return renderer.SetTextureWrapV(2, 0); }, 0},
        {"SetMinFilter(1,1)", [&] { return renderer.SetMinFilter(1, 1); }, 2},
        {"SetMagFilter(1,1)", [&] { return renderer.SetMagFilter(1, 1); }, 2},
        {"SetColorArg(1,0,3)", [&] { return renderer.SetColorArg(1, 0, 3); }, 2},
        {"SetColorArg(0,2,1)", [&] { return renderer.SetColorArg(0, 2, 1); }, 2},
        {"SetAlphaArg(0,5,1)", [&] { return renderer.SetAlphaArg(0, 5, 1); }, 2},
        {"SetTexCoordsIndex(1,1)", [&] { return int(renderer.SetTexCoordsIndex(1, 1)); }, 0},
        {"SetColorOp(-1,3)", [&] { return renderer.SetColorOp(-1, 3); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.set(), c.answer);
        EXPECT_FALSE(renderer.IsStateChanged());
    }
    // The fixed answers are not the stored values: SetColorOp(1, 3) answered 1, yet the stored op
    // of stage 1 still reads as its default 0.
    EXPECT_EQ(renderer.GetColorOp(1), 0);
    EXPECT_FALSE(renderer.IsStageEnabled(1));
    EXPECT_EQ(renderer.GetColorArg(0, 0), 1);
    EXPECT_EQ(renderer.GetColorArg(0, 1), 0);
    // Stage 3 is out of range, so the call hands back opaque white and drops the transparent black
    // it was given.
    const color* white = renderer.SetStageConstColor(3, color{0, 0, 0, 0});
    EXPECT_EQ(white->r, 1.0f);
    EXPECT_EQ(white->a, 1.0f);
    EXPECT_FALSE(renderer.IsStateChanged());
    // Getters beyond the eight stages answer defaults instead of reading past the table.
    EXPECT_EQ(renderer.GetTextureWrapU(200), 1);
    EXPECT_EQ(renderer.GetStageTexture(8), nullptr);
}

// The renderer's own one-call take and restore of an object's draw states against the
// interface's state-by-state form, with one texture stage and with two.
TEST(RendererObjectDrawStates, TakeAndRestoreDoWhatTheSingleCallsDo) {
    // Fills the states from a seed; the remainders keep each value within a small range. Seed 5
    // gives alpha func 5, source blend 5 and blend op 0, while seed 8 gives 0, 8 and 3, so a
    // restore has something to put back.
    const auto scramble = [](cRendererCommon& r, int seed) {
        r.EnableZBuffer(seed % 2 == 0);
        r.EnableAlphaTest(seed % 3 == 0);
        r.SetAlphaCmpFunc(seed % 8);
        r.SetAlphaRefVal(0.25f * static_cast<float>(seed));
        r.SetSrcBlend(seed % 11);
        r.SetDstBlend((seed + 3) % 11);
        r.SetBlendOp(seed % 5);
        // With a stage count of 1 the second turn is out of range and stores nothing, which is how
        // the single-stage case differs.
        for (int stage = 0; stage < 2; ++stage) {
            r.SetColorArg(stage, 0, (seed + stage) % 6);
            r.SetAlphaArg(stage, 0, (seed + stage + 1) % 6);
            r.SetAlphaArg(stage, 1, (seed + stage + 2) % 6);
            r.SetColorOp(stage, (seed + stage) % 9);
            r.SetAlphaOp(stage, (seed + stage + 4) % 9);
            r.SetTextureWrapU(stage, (seed + stage) % 2);
            r.SetTextureWrapV(stage, (seed + stage + 1) % 2);
            r.EnableStage(stage, true);
        }
        r.SetStageConstColor(0, color{0.1f * static_cast<float>(seed % 10), 0.5f, 0.25f, 1.0f});
    };
    // Compares field by field, the extended flag included, so a short snapshot does not equal an
    // extended one. Exact float comparison is fine because both sides were computed from the same
    // seed in the same way.
    const auto same = [](const SObjectDrawStates& a, const SObjectDrawStates& b) {
        return a.zBuffer == b.zBuffer && a.alphaTest == b.alphaTest && a.alphaFunc == b.alphaFunc &&
               a.alphaRef == b.alphaRef && a.srcBlend == b.srcBlend && a.dstBlend == b.dstBlend &&
               a.blendOp == b.blendOp && a.colorArg0 == b.colorArg0 && a.colorArg1 == b.colorArg1 &&
               a.alphaArg1First == b.alphaArg1First && a.alphaArg1Second == b.alphaArg1Second &&
               a.colorOp1 == b.colorOp1 && a.alphaOp1 == b.alphaOp1 && a.constColor0.r == b.constColor0.r &&
               a.constColor0.g == b.constColor0.g && a.constColor0.b == b.constColor0.b &&
               a.constColor0.a == b.constColor0.a && a.extended == b.extended && a.alphaArg0 == b.alphaArg0 &&
               a.colorOp0 == b.colorOp0 && a.alphaOp0 == b.alphaOp0 && a.wrapU0 == b.wrapU0 &&
               a.wrapV0 == b.wrapV0 && a.wrapU1 == b.wrapU1 && a.wrapV1 == b.wrapV1;
    };
    for (int stages : {1, 2}) {
        for (bool extended : {false, true}) {
            SCOPED_TRACE(std::to_string(stages) + (extended ? " stages, extended" : " stages"));
            // Both renderers get identical calls. fast uses its own version of the take and
            // restore, while plain names IRenderer explicitly, which bypasses virtual dispatch and
            // runs the interface's version.
            cTestRenderer fast, plain;
            fast.Init(nullptr, 8, 8);
            plain.Init(nullptr, 8, 8);
            fast.SetStages(stages);
            plain.SetStages(stages);
            scramble(fast, 5);
            scramble(plain, 5);
            const SObjectDrawStates saved = fast.GetObjectDrawStates(extended);
            EXPECT_TRUE(same(saved, plain.IRenderer::GetObjectDrawStates(extended)));
            // Overwrites the states with other values before the restore, so that a state put back
            // by one version and skipped by the other shows up as a difference.
            scramble(fast, 8);
            scramble(plain, 8);
            fast.ClearStateChanged();
            plain.ClearStateChanged();
            fast.RestoreObjectDrawStates(saved);
            plain.IRenderer::RestoreObjectDrawStates(saved);
            // Both are read through the same interface version, and with the extended states even
            // when the snapshot was short: what a short restore leaves alone must be alike too.
            EXPECT_TRUE(same(fast.IRenderer::GetObjectDrawStates(true), plain.IRenderer::GetObjectDrawStates(true)));
            // Equal values are not enough. The restore must also raise the changed flag, and
            // switch stages on or off, just as the single calls would.
            EXPECT_EQ(fast.IsStateChanged(), plain.IsStateChanged());
            EXPECT_EQ(fast.IsStageEnabled(1), plain.IsStageEnabled(1));
            EXPECT_EQ(fast.IsStageEnabled(0), plain.IsStageEnabled(0));
            EXPECT_EQ(fast.GetStageTexture(1), nullptr);
        }
    }
}

// The setters return a pointer whose target depends on the outcome. When nothing changes it shows
// the stored colour; when the colour changes it shows the previous one, kept in a different place,
// so the two pointers differ.
TEST_F(RendererCommonTest, ColorSettersHandBackThePreviousValue) {
    renderer.ClearStateChanged();
    // Transparent black is the initial blend colour, so this call changes nothing.
    const color* same = renderer.SetBlendColor(color{0, 0, 0, 0});
    EXPECT_FALSE(renderer.IsStateChanged());
    EXPECT_EQ(same->a, 0.0f);
    const color* old = renderer.SetBlendColor(color{0.5f, 0.25f, 1, 1});
    EXPECT_TRUE(renderer.IsStateChanged());
    EXPECT_EQ(old->r, 0.0f);
    EXPECT_NE(old, same);
    renderer.ClearStateChanged();
    const color* stored = renderer.SetBlendColor(color{0.5f, 0.25f, 1, 1});
    EXPECT_FALSE(renderer.IsStateChanged());
    EXPECT_EQ(stored->g, 0.25f);
    // The old value shows the initial clear colour, whose blue is 0 and alpha 1.
    const color* clear = renderer.SetClearColor(color{1, 0, 0, 1});
    EXPECT_EQ(clear->b, 0.0f);
    EXPECT_EQ(clear->a, 1.0f);
    EXPECT_EQ(renderer.GetClearColor().r, 1.0f);
}

// Transforms have a changed flag of their own, so moving an object does not mark the draw states
// as changed. As with the colours, a real change returns the old matrix and a repeated value
// returns the stored one.
TEST_F(RendererCommonTest, TransformSettersMarkOnlyTheTransformsFlag) {
    renderer.ClearStateChanged();
    Matrix4x4 moved;
    moved.m[12] = 10;
    const Matrix4x4* old = renderer.SetWorldTransform(moved);
    EXPECT_TRUE(MatrixEquals(*old, Matrix4x4{}));
    EXPECT_FALSE(renderer.IsStateChanged());
    EXPECT_TRUE(renderer.AreTransformsChanged());
    const Matrix4x4* stored = renderer.SetWorldTransform(moved);
    EXPECT_EQ(stored->m[12], 10.0f);
    EXPECT_EQ(renderer.GetWorldTransform().m[12], 10.0f);
}

// Unlike the other state setters, SetViewport does not skip a repeated value: the same rectangle
// set twice raises the flag twice.
TEST_F(RendererCommonTest, ViewportAlwaysMarksChanged) {
    renderer.SetViewport(0, 0, 800, 600);
    renderer.ClearStateChanged();
    renderer.SetViewport(0, 0, 800, 600);
    EXPECT_TRUE(renderer.IsStateChanged());
    int x, y, w, h;
    renderer.GetViewport(x, y, w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

// The default target is not reported as a previous target: replacing it returns null, although
// GetRenderTarget returns the default whenever no other target is set.
TEST_F(RendererCommonTest, RenderTargetFallsBackToTheDefault) {
    auto defaultTarget = std::shared_ptr<IRenderTarget>(new cStubTarget, DeleteRendererResource);
    auto other = std::shared_ptr<IRenderTarget>(new cStubTarget, DeleteRendererResource);
    renderer.SetDefaultTarget(defaultTarget);
    EXPECT_EQ(renderer.SetRenderTarget(other), nullptr);
    EXPECT_EQ(renderer.GetRenderTarget(), other);
    EXPECT_EQ(renderer.SetRenderTarget(nullptr), other);
    EXPECT_EQ(renderer.GetRenderTarget(), defaultTarget);
    // While a scene is in progress SetRenderTarget leaves the target as it is, so the default
    // stays in place.
    renderer.SetScene(true);
    renderer.SetRenderTarget(other);
    EXPECT_EQ(renderer.GetRenderTarget(), defaultTarget);
    renderer.SetScene(false);
}

// The reset happens on the step from on to off. The values set first differ from the ones it
// writes: source blend goes from 11 to 4, destination blend from 10 to 5, and the clear colour
// from white to opaque black.
TEST_F(RendererCommonTest, TurningTheConstantTintOffResetsSixStates) {
    renderer.EnableConstantTint(true);
    renderer.SetClearColor(color{1, 1, 1, 1});
    renderer.EnableLightening(true);
    renderer.SetAmbientColor(color{0, 0, 0, 1});
    renderer.SetBlendColor(color{0.87f, 0.87f, 0.87f, 0.87f});
    renderer.SetSrcBlend(11);
    renderer.SetDstBlend(10);
    // Turning it on again changes nothing else.
    EXPECT_TRUE(renderer.EnableConstantTint(true));
    EXPECT_EQ(renderer.GetSrcBlend(), 11);
    // The call returns the previous setting, hence true here although it turns the tint off.
    EXPECT_TRUE(renderer.EnableConstantTint(false));
    EXPECT_EQ(renderer.GetClearColor().r, 0.0f);
    EXPECT_EQ(renderer.GetClearColor().a, 1.0f);
    EXPECT_EQ(renderer.GetAmbientColor().r, 1.0f);
    EXPECT_EQ(renderer.GetBlendColor().a, 0.0f);
    EXPECT_EQ(renderer.GetSrcBlend(), 4);
    EXPECT_EQ(renderer.GetDstBlend(), 5);
    EXPECT_FALSE(renderer.IsConstantTintEnabled());
}

// The number is padded to four digits and goes up after each use, so two calls on one renderer do
// not give the same name.
TEST_F(RendererCommonTest, DynamicNamesCountFromZero) {
    EXPECT_EQ(renderer.MakeDynamicName(), "##DYN##RES##0000");
    EXPECT_EQ(renderer.MakeDynamicName(), "##DYN##RES##0001");
}

// The budget covers textures in use and cached ones together. Here 8 MiB cached and 20 MiB in use
// make 28 of 32 MiB, so releasing 10 MiB merely moves them to the cache, which then holds 18 MiB.
TEST_F(RendererCommonTest, ReleasedTexturesStayCachedWithinTheBudget) {
    auto make = [&](const std::string& name, int bytes) {
        // DeleteTexture runs when the last reference goes and may hand the texture to the cache
        // instead of destroying it. The counter moves only on real destruction.
        return std::shared_ptr<cTexture>(new cCachedTexture(name, bytes, &destroyed), DeleteTexture);
    };
    renderer.SetTextureBudget(32 * kMiB);
    auto cachedFirst = make("cached.png", 8 * kMiB);
    cachedFirst.reset();
    auto kept = make("kept.png", 10 * kMiB);
    auto released = make("released.png", 10 * kMiB);
    // A reference, not a copy: the checks below read the counts as they change with each step.
    const SRendererStatistics& stats = renderer.GetCurrentStatistics();
    ASSERT_EQ(stats.cacheBytes, std::uint32_t(8 * kMiB));
    ASSERT_EQ(stats.liveTextureBytes, std::uint32_t(28 * kMiB));

    released.reset();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(stats.cacheBytes, std::uint32_t(18 * kMiB));
    EXPECT_EQ(stats.cacheCount, 2u);
    // Live bytes include the cached ones, so the difference is what is still in use, namely
    // kept.png.
    EXPECT_EQ(stats.liveTextureBytes - stats.cacheBytes, std::uint32_t(10 * kMiB));

    auto back = renderer.TakeCachedTexture("released.png");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetMemorySize(), 10 * kMiB);
    EXPECT_EQ(stats.cacheCount, 1u);
    // Dropping the texture that was taken out puts it back, so the cache holds two entries again
    // before the budget is cut.
    back.reset();

    // Lowering the budget evicts at once, but only from the cache. Both cached textures go, while
    // kept.png stays alive at 10 MiB even though that exceeds the new budget of 0.
    renderer.SetTextureBudget(0);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(stats.cacheBytes, 0u);
    EXPECT_EQ(stats.cacheCount, 0u);
    EXPECT_EQ(stats.liveTextureBytes, std::uint32_t(10 * kMiB));
    EXPECT_EQ(renderer.TakeCachedTexture("released.png"), nullptr);
}

// Entries with the same name can sit in the cache side by side, 20 and 4 MiB here. The order of
// release, not of creation, decides which one is older.
TEST_F(RendererCommonTest, SameNamedCacheEntriesMapToTheNewer) {
    renderer.SetTextureBudget(32 * kMiB);
    std::shared_ptr<cTexture> older(new cCachedTexture("a.png", 20 * kMiB, &destroyed), DeleteTexture);
    std::shared_ptr<cTexture> newer(new cCachedTexture("a.png", 4 * kMiB, &destroyed), DeleteTexture);
    older.reset();
    newer.reset();
    EXPECT_EQ(renderer.GetCurrentStatistics().cacheCount, 2u);
    // A 12 MiB load in use leaves room for 20 MiB of cache: the older entry goes first.
    std::shared_ptr<cTexture> load(new cCachedTexture("b.png", 12 * kMiB, &destroyed), DeleteTexture);
    EXPECT_EQ(destroyed, 1);
    // Evicting the older entry must not take the name away from the newer one, which is still
    // found under it.
    auto taken = renderer.TakeCachedTexture("a.png");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetMemorySize(), 4 * kMiB);
}

// Shutdown destroys cached textures even when they fit the budget, and afterwards there is no
// current renderer.
TEST_F(RendererCommonTest, ShutdownClearsTheCacheAndUnpublishes) {
    std::shared_ptr<cTexture> texture(new cCachedTexture("x.png", 1024, &destroyed), DeleteTexture);
    texture.reset();
    EXPECT_EQ(renderer.GetCurrentStatistics().cacheCount, 1u);
    renderer.Shutdown();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(GetCurrentRenderer(), nullptr);
}

// RoundSnap is not rounding to nearest: -2.7 becomes -2 and 2.5 becomes 2, while 2.7 becomes 3.
// RoundToUInt takes 2.5 up to 3 and clamps negative input to 0, so the two cannot be swapped for
// each other.
TEST(RendererUtils, RoundingHelpers) {
    struct Case {
        float value;
        int snapped;
    } cases[] = {{2.45f, 2}, {2.3f, 2}, {2.7f, 3}, {-2.7f, -2}, {2.5f, 2}, {0.6f, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundSnap(c.value), c.snapped) << c.value;
    EXPECT_EQ(RoundToUInt(2.5f), 3u);
    EXPECT_EQ(RoundToUInt(-3.0f), 0u);
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(ToLowerCopy("UI/Panel.PNG"), "ui/panel.png");
}

// The translation sits in elements 12 to 14. A horizontal pixel position p maps to m[0] * p +
// m[12], which takes 0 to -1 and the full width of 1024 to 1.
TEST(RendererUtils, MatrixBuilders) {
    Matrix4x4 ortho;
    ASSERT_TRUE(BuildOrthoMatrix(ortho, 1024, 768, 0, 1));
    // Pixel (0, 0) lands at the top left of clip space.
    EXPECT_EQ(ortho.m[12], -1.0f);
    EXPECT_EQ(ortho.m[13], 1.0f);
    EXPECT_FLOAT_EQ(ortho.m[0] * 1024 + ortho.m[12], 1.0f);
    Matrix4x4 untouched;
    // Degenerate input, such as a zero width or equal near and far distances, returns false and
    // must leave the matrix as it was.
    EXPECT_FALSE(BuildOrthoMatrix(untouched, 0, 768, 0, 1));
    EXPECT_FALSE(BuildPerspectiveMatrix(untouched, 0.0f, 1.0f, 1, 10));
    EXPECT_FALSE(BuildPerspectiveMatrix(untouched, 1.0f, 1.0f, 5, 5));
    EXPECT_TRUE(MatrixEquals(untouched, Matrix4x4{}));
    Matrix4x4 view;
    BuildLookAtMatrix(view, vec3{0, 0, 4}, vec3{0, 0, 0}, vec3{0, 1, 0});
    // With the eye at z = 4, depth is 4 - z: the origin lies 4 units ahead and the eye itself at
    // 0, so depth grows in the direction of view.
    EXPECT_FLOAT_EQ(view.m[14], 4.0f);
    EXPECT_FLOAT_EQ(view.m[10], -1.0f);
}

} // namespace
} // namespace Velto
