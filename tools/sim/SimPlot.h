#pragma once

// The pass-rate plot: one point per level with its 95 % interval as a band, drawn by gnuplot
// into a PNG.

#include "tools/sim/SimReport.h"

#include <string>

namespace sim {

// The gnuplot script and data of the plot, written beside `pngPath` as a temporary file.
std::string plotScript(const Report& report, const std::string& pngPath);
// Runs gnuplot (no shell: the file name is an argument); false with `error` when it fails.
bool plotPassRates(const Report& report, const std::string& pngPath, std::string& error);

} // namespace sim
