// `zelkping-train compare`: the runs of one or more output directories read back and compared.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "trainer/run_result.h"

// Every run in these output directories ("*.result.csv" with their "*.curve.csv"), in name order;
// throws TrainingError for a directory without runs, an unreadable file or a run found twice.
std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories);

// `zelkping-train compare DIR...`: the comparison of the runs in the output directories of one
// or more sweeps (or their parts), on `out` and as CSV and SVG when asked.
void CompareDirectories(const std::vector<std::string>& directories, const std::string& csvFile,
                        const std::string& svgFile, std::ostream& out);
