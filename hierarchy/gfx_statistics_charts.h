#pragma once
// The renderer's list of charts that it fills with its frame statistics. A renderer that keeps
// one offers this beside IGfxRenderer; callers find it by cast.
#include <memory>

namespace Velto {

class IGfxChart2D;

class IGfxStatisticsCharts {
public:
    virtual ~IGfxStatisticsCharts() = default;
    virtual void AddStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) = 0;
    virtual void RemoveStatisticsChart(const std::shared_ptr<IGfxChart2D>& chart) = 0;
};

} // namespace Velto
