// The learning curve of one run as files: CSV (written and read back) and an SVG chart. The curve
// itself, the blocks of rallies and their rates, is counted by game/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

// The curve as CSV: a header line, then one line per block; rates with "." and 4 decimals, empty
// where no ball reached that bat; the last column says whether the coach was on ("on", "off").
std::string CurveCsv(const std::vector<CurveBlock>& blocks, bool coach);
// The curve as a standalone SVG chart: title and subtitle (escaped for XML), both bats' return rates
// against the rallies played, axes with ticks and labels; without blocks, the axes and a note. A
// short last block is drawn apart (a hollow marker at the end of a dotted line) and named in the
// legend, or left out, as the legend says, when it holds under half a block after full ones.
std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle);

// The curve CSV's blocks; throws TrainingError naming the file and line when one cannot be read.
std::vector<CurveBlock> ReadCurveCsv(const std::string& fileName);
