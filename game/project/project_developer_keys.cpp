// The tester's F6: the renderer's chart of its frame statistics over the game.
#include "game/project/project.h"

#include "core/in_game_console.h"
#include "core/kyve_interface.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_constants.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/gfx_statistics_charts.h"
#include "hierarchy/matrix4.h"
#include "input/input.h"

#include <array>

namespace Velto {

namespace {

constexpr std::uint32_t kChartLayer = 15;
constexpr std::uint32_t kChartOrder = 168000;
constexpr std::uint32_t kChartSeries = 5;
constexpr std::uint32_t kChartSamples = 301;

const std::array<color, kChartSeries> kSeriesColors = {
    color{0.0f, 0.545098f, 0.0f, 0.6f},      color{0.419608f, 0.556863f, 0.137255f, 0.6f},
    color{0.415686f, 0.352941f, 0.803922f, 0.6f}, color{1.0f, 0.270588f, 0.0f, 0.6f},
    color{0.8f, 0.8f, 0.0f, 0.6f},
};

// The 301 samples leave 300 intervals for the width of 300. Values are stacked against a range of
// 0 to 100, so each of the 10 bands covers 10.
void ApplyChartSettings(IGfxChart2D& chart) {
    chart.SetGroup(kChartLayer);
    chart.SetOrder(kChartOrder);
    chart.SetMatrix(Matrix4::MakeTranslation(vec3{30.0f, 30.0f, 0.0f}));
    chart.SetWidth(300.0f);
    chart.SetHeight(200.0f);
    chart.SetStacked(true);
    chart.SetMinimum(0);
    chart.SetMaximum(100);
    chart.SetBandCount(10);
    chart.SetSize(kChartSeries, kChartSamples);
    for (std::uint32_t series = 0; series < kChartSeries; ++series)
        chart.SetSeriesColor(series, kSeriesColors[series]);
}

} // namespace

// Works as a toggle whose whole state is developerChart_: with a chart held, the key removes it,
// otherwise it creates one. An open console keeps the key press from having any effect here.
void CProject::PollDeveloperKeys() {
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole(); console && console->IsOpen())
        return;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    // A non-null input implies a non-null core, so the lines below use core without testing it
    // again.
    if (!IsCheatFlagSet() || !input || !input->WasKeyPressed(kKeyF6))
        return;
    const std::shared_ptr<IGfxRenderer> renderer = core->GetRenderer();
    if (!renderer)
        return;
    // Null for a renderer without the statistics interface; a chart is then still created and
    // configured, only not registered.
    auto* charts = dynamic_cast<IGfxStatisticsCharts*>(renderer.get());
    if (developerChart_) {
        // The chart is unregistered while the pointer still refers to it; after the reset there
        // would be nothing left to pass.
        if (charts != nullptr)
            charts->RemoveStatisticsChart(developerChart_);
        developerChart_.reset();
        return;
    }
    developerChart_ = renderer->CreateChart2D();
    if (!developerChart_)
        return;
    if (charts != nullptr)
        charts->AddStatisticsChart(developerChart_);
    ApplyChartSettings(*developerChart_);
}

} // namespace Velto
