// The comparison as an aligned table for a terminal: a line per configuration, the counts lined up
// on the right.
#pragma once

#include <string>
#include <vector>

#include "trainer/comparison.h"

std::string ComparisonTable(const std::vector<ComparisonRow>& rows);
