// Loading a hierarchy of 200 panels, each with a PNG picture of its own, through the real
// back end on a hidden window: the hierarchy's binary load and its activation, which reaches
// the panels' images, whose textures the device decodes and uploads. The reference decodes the same PNGs, alone,
// with the engine's PNG decoder. Pictures are written by libpng and served from memory,
// so neither side measures the disk.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Source/LowLevel/DirectX9/d3d9_renderer.h"
#include "Source/LowLevel/gfx_file_system.h"
#include "Source/LowLevel/image32_loader.h"
#include "core/host.h"
#include "engine/kyve.h"
#include "gfx/gfx_renderer.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_classes.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "platform/win32/win32_window.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "widgets/panel.h"
#include "widgets/widgets_classes.h"

namespace {

using namespace Velto;

constexpr int kPanels = 200;
constexpr int kSide = 128;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A picture that differs per index, so no two files compress alike.
std::vector<std::uint8_t> WritePng(int index) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> row(kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* pixel = &row[static_cast<std::size_t>(x) * 4];
            pixel[0] = static_cast<std::uint8_t>(x * 2 + index);
            pixel[1] = static_cast<std::uint8_t>(y * 2 + index * 3);
            pixel[2] = static_cast<std::uint8_t>((x ^ y) + index * 7);
            pixel[3] = static_cast<std::uint8_t>(255 - ((x + y + index) & 63));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string PictureName(int index) { return "pictures/panel_" + std::to_string(index) + ".png"; }

const std::map<std::string, std::vector<std::uint8_t>>& Pictures() {
    static const auto pictures = [] {
        std::map<std::string, std::vector<std::uint8_t>> made;
        for (int i = 0; i < kPanels; ++i)
            made[PictureName(i)] = WritePng(i);
        return made;
    }();
    return pictures;
}

class MemoryPictures final : public IGfxFileAccess {
public:
    std::shared_ptr<IStreamReader> OpenRead(const std::string& path, int) override {
        const auto found = Pictures().find(path);
        if (found == Pictures().end())
            return nullptr;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            opened_.insert(path);
        }
        return std::make_shared<CMemoryStreamReader>(found->second.data(),
                                                     static_cast<std::uint32_t>(found->second.size()), path.c_str());
    }
    bool FileExists(const std::string& path) override { return Pictures().count(path) != 0; }

    // The pictures opened since the last call: a load that found a texture kept
    // somewhere would open fewer than it shows.
    std::size_t TakeOpenedCount() {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t count = opened_.size();
        opened_.clear();
        return count;
    }

private:
    std::mutex mutex_;
    std::set<std::string> opened_;
};

class WindowHost final : public IHost {
public:
    explicit WindowHost(HWND window) : window_(window) {}
    HWND GetWindowHandle() override { return window_; }
    int GetClientWidth() override { return kWidth; }
    int GetClientHeight() override { return kHeight; }

private:
    HWND window_;
};

// Every picture through the engine's decoder once; negative when one does not decode.
double DecodeAllMilliseconds() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& entry : Pictures()) {
        const std::shared_ptr<Image32BitLoader> picture = LoadImage32Bit(entry.first, false);
        if (!picture)
            return -1.0;
        benchmark::DoNotOptimize(picture.get());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_DecodePicturesAlone(benchmark::State& state) {
    // Made before timing: writing the 200 PNGs costs several decodes, and where the first
    // one-iteration run is already long enough to be the one reported it would count.
    Pictures();
    SetGfxFileAccess(std::make_shared<MemoryPictures>());
    double total = 0.0;
    for (auto _ : state) {
        const double milliseconds = DecodeAllMilliseconds();
        if (milliseconds < 0.0) {
            state.SkipWithError("a picture did not decode");
            break;
        }
        total += milliseconds;
    }
    SetGfxFileAccess(nullptr);
    state.counters["decode_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodePicturesAlone)->Unit(benchmark::kMillisecond);

void BM_LoadPanelHierarchy(benchmark::State& state) {
    HWND window = CreateSdlWindow("panel load", kWidth, kHeight, false);
    CKyve core(nullptr, false);
    SetEngineCore(&core);
    const auto pictures = std::make_shared<MemoryPictures>();
    SetGfxFileAccess(pictures);
    RegisterDirect3D9Renderer();
    WindowHost host(window);
    std::shared_ptr<CGfxRenderer> gfx = window ? CreateGfxRenderer(&host, &core, 0, false) : nullptr;
    if (!gfx || !gfx->GetRenderer() || gfx->GetRenderer()->GetRendererType() != 0) {
        state.SkipWithError("no OpenGL device");
        SetGfxFileAccess(nullptr);
        SetEngineCore(nullptr);
        if (window)
            DestroyWindow(window);
        return;
    }
    gfx->SetSizes(kWidth, kHeight, kWidth, kHeight, kWidth, kHeight);
    SetGfxRenderer(gfx);
    RegisterHierarchyClasses();
    RegisterWidgetsClasses();
    InitAllTypes();
    std::vector<std::uint8_t> saved;
    {
        // Saved without a renderer's pictures in memory: the timed loads find none cached.
        const std::shared_ptr<CHierarchy> source = CreateHierarchy(false, false);
        const std::shared_ptr<CHierarchyObject> root = source->GetRoot();
        for (int i = 0; i < kPanels; ++i) {
            auto panel = DynamicCast<CPanel>(
                source->NewObjectOfClass("Panel" + std::to_string(i), ClassInfoOf<CPanel>(), root));
            panel->SetTexture(PictureName(i));
        }
        auto writer = std::make_shared<CMemoryStreamWriter>();
        source->SaveCompressed(writer);
        saved = writer->GetBytes();
        source->Clear();
    }
    double total = 0.0;
    double decodeTotal = 0.0;
    std::size_t loaded = 0;
    std::size_t opened = kPanels;
    for (auto _ : state) {
        state.PauseTiming();
        // The reference in the same loop, so the ratio compares runs under the same machine load.
        const double decoded = DecodeAllMilliseconds();
        if (decoded < 0.0) {
            state.SkipWithError("a picture did not decode");
            state.ResumeTiming();
            break;
        }
        decodeTotal += decoded;
        pictures->TakeOpenedCount();
        const std::shared_ptr<CHierarchy> hierarchy = CreateHierarchy(false, false);
        CMemoryStreamReader reader(saved.data(), static_cast<std::uint32_t>(saved.size()), "panels");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        hierarchy->LoadFromMemory(reader, false);
        // Activation reaches the panels' images, which load their textures.
        hierarchy->Activate();
        hierarchy->Enter();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        opened = std::min(opened, pictures->TakeOpenedCount());
        loaded = 0;
        for (CHierarchyObject* child : hierarchy->GetRoot()->GetChildren()) {
            const auto panel = DynamicCast<CPanel>(child->GetSelf());
            const auto image = panel ? std::dynamic_pointer_cast<IGfxImage2D>(panel->GetImage()) : nullptr;
            if (image && image->GetImageWidth() == kSide)
                ++loaded;
        }
        hierarchy->Deactivate();
        hierarchy->Clear();
        // Released textures wait in the back end's cache; every load here is a first one.
        gfx->GetRenderer()->ClearTextureCache();
        state.ResumeTiming();
    }
    if (state.error_occurred()) {
        // Already refused above.
    } else if (loaded != kPanels) {
        state.SkipWithError("not every panel has its picture");
    } else if (opened != kPanels) {
        state.SkipWithError("a timed load did not read every picture");
    }
    state.counters["load_ms"] = total / static_cast<double>(state.iterations());
    state.counters["decode_ms"] = decodeTotal / static_cast<double>(state.iterations());
    if (decodeTotal > 0.0)
        state.counters["load_over_decode"] = total / decodeTotal;
    SetGfxRenderer(nullptr);
    gfx->Shutdown();
    gfx.reset();
    SetGfxFileAccess(nullptr);
    SetEngineCore(nullptr);
    DestroyWindow(window);
}
BENCHMARK(BM_LoadPanelHierarchy)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
