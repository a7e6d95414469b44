#pragma once
// The running totals of CHierarchy::OptimizeAndReport over every hierarchy
// processed since start-up, and the statistics line of its report.
#include <cstdint>
#include <string>

namespace Velto {

struct SOptimizeTotals {
    std::int32_t objects = 0;
    std::int32_t removed = 0;
};

SOptimizeTotals GetOptimizeTotals();

// " Removed objects: R form L, [TOTAL: r from n, p%]" ("form" as the reports
// have always read); p is 0 while nothing was examined.
std::string FormatRemovedObjectsLine(std::int32_t removed, std::int32_t left, const SOptimizeTotals& totals);

} // namespace Velto
