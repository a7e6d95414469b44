// Curve packs: every record read, each curve looked up across and beyond its bounds, and a
// pack saved from what was read saves the same bytes once it is read back.
#include <cmath>

#include "fuzz_support.h"
#include "scene/curve.h"
#include "scene/curve_manager.h"
#include "support/fake_data_files.h"

namespace {

std::string LoadAndSave(const std::string& bytes) {
    auto files = std::make_shared<Velto::Test::FakeDataFiles>();
    files->Add("p.curves", bytes);
    Velto::SCurveManagerServices services;
    services.files = files;
    services.configString = [](const std::string&, std::string&) { return false; };
    services.regexFindAll = [](const std::string&, const std::string&) { return std::vector<std::string>(); };
    Velto::CCurveManager manager(services);
    manager.LoadPack("p.curves");
    for (int k = 0; k < manager.GetCurveCount(); ++k) {
        const std::shared_ptr<Velto::ICurve> curve = manager.GetCurve(k);
        const float low = curve->GetMinX();
        const float high = curve->GetMaxX();
        for (float x : {low - 1.0f, low, 0.5f * low + 0.5f * high, high, high + 1.0f, NAN, INFINITY}) {
            (void)curve->Evaluate(x);
            (void)curve->EvaluateFast(x);
        }
    }
    manager.SavePack("p.curves");
    return files->written.empty() ? std::string() : files->written.back().writer->Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string saved = LoadAndSave(Velto::Fuzz::Text(data, size));
    if (!saved.empty() && LoadAndSave(saved) != saved)
        __builtin_trap();
    return 0;
}
