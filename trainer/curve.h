// The learning curve of one run as files: CSV (written and read back) and an SVG chart, and its
// blocks as the charts sum them up. The curve itself, the blocks of rallies and their rates, is
// counted by game/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"

// The curve as CSV: a header line, then one line per block; rates with "." and 4 decimals, empty
// where no ball reached that bat; a column says what the coach was ("on", "off", "takeover"), and
// with the coach taking over two more say how much of the network's approaches it took over.
std::string CurveCsv(const std::vector<CurveBlock>& blocks, std::string_view coach);
// The curve as a standalone SVG chart: title and subtitle (escaped for XML, the subtitle wrapped to
// fit), both bats' return rates against the game ticks played (each block at the tick it ended, as
// the window's chart and the comparison draw them), axes with ticks and labels; without
// blocks, the axes and a note. Blocks under RunningRallies rallies are drawn as faint dots under
// the lines of the running rate, as the legend says. A short last block is drawn apart (a hollow
// marker at the end of a dotted line) and named in the legend, or left out, as the legend says,
// when it holds under half a block after full ones.
std::string CurveSvg(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies, std::string_view subtitle);

// The blocks as a chart sums them up. Where a block holds fewer than RunningRallies rallies, its
// rate jumps with every ball, and the charts draw the rate over the last RunningBlockCount blocks,
// a running rate, instead.
inline constexpr std::int64_t RunningRallies = 10;
std::int64_t RunningBlockCount(std::int64_t blockRallies);  // 1 when a block holds as many
// What a point of a chart's curve is: "per block of 50 rallies", or "over the last 10 rallies"
// where the blocks hold fewer.
std::string PointText(std::int64_t blockRallies);
// Per block, it and the count - 1 blocks before it (fewer at the start) as one block: the running
// rate's blocks, as many as `blocks`.
std::vector<CurveBlock> RunningBlocks(const std::vector<CurveBlock>& blocks, std::int64_t count);
// The full blocks of `blockRallies` rallies, each `factor` of them in a row as one block from the
// first on; a short last block, and the few full ones left over after the last group, are left out.
std::vector<CurveBlock> MergedBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies,
                                     std::int64_t factor);

// The curve CSV's blocks; throws TrainingError naming the file and line when one cannot be read.
std::vector<CurveBlock> ReadCurveCsv(const std::string& fileName);
