// The comparison as CSV: a header line, then one line per configuration with its label, its
// settings and its figures over the seeds.
#pragma once

#include <string>
#include <vector>

#include "trainer/comparison.h"

std::string ComparisonCsv(const std::vector<ComparisonRow>& rows);
