// The comparison as an SVG chart: per configuration the mean curve over its seeds, each run's
// curve merged to the configuration's block and the seeds compared tick by tick, with a band from
// the lowest to the highest seed, as far as every seed played, and a configuration of one point as
// a marked point. Blocks of a few rallies are drawn as a running rate, as a single run's chart draws
// them. More configurations than the chart has colours are drawn as panels, one under another, each
// of at most one configuration per colour, grouped by the outermost setting that differs.
#pragma once

#include <string>
#include <vector>

#include "trainer/comparison.h"

std::string ComparisonSvg(const std::vector<ComparisonRow>& rows);
