// The learning curve's CSV and SVG texts (numbers with "." under the Czech locale the tests run in).
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/netfile/temporary_files.h"
#include "tests/trainer/run_trainer.h"
#include "trainer/trainer.h"

namespace {


const std::string CsvHeader =
    "block,first_rally,last_rally,end_tick,network_returns,opponent_points,network_return_rate,"
    "opponent_returns,network_points,opponent_return_rate,coach\n";

TEST(CurveCsv, OneLinePerBlockWithDotDecimalsAndEmptyRatesWhereNoBallCame) {
  const std::vector<CurveBlock> blocks = {
      {.firstRally = 1, .rallies = 50, .endTick = 9000, .networkReturns = 1, .playerPoints = 7,
       .playerReturns = 60, .networkPoints = 3},
      {.firstRally = 51, .rallies = 2, .endTick = 9400, .networkReturns = 5, .playerPoints = 0,
       .playerReturns = 0, .networkPoints = 0},
  };
  EXPECT_EQ(CurveCsv(blocks, false), CsvHeader +
                                        "1,1,50,9000,1,7,0.1250,60,3,0.9524,off\n"  // 1/8; 60/63 = 0.95238
                                        "2,51,52,9400,5,0,1.0000,0,0,,off\n");
  EXPECT_EQ(CurveCsv(blocks, true).substr(CsvHeader.size(), 38), "1,1,50,9000,1,7,0.1250,60,3,0.9524,on\n");
  EXPECT_EQ(CurveCsv({}, true), CsvHeader);

  // Read back, also from a file written when the right bat's columns were named the player's.
  TemporaryDirectory directory;
  std::string oldHeader = CsvHeader;
  for (const char* column : {"_points", "_returns", "_return_rate"}) {
    const std::size_t at = oldHeader.find(std::string("opponent") + column + ",");
    oldHeader.replace(at, 8, "player");
  }
  for (const std::string& header : {CsvHeader, oldHeader}) {
    SCOPED_TRACE(header);
    WriteFileText(directory.Path("curve.csv"), header + CurveCsv(blocks, false).substr(CsvHeader.size()));
    const std::vector<CurveBlock> read = ReadCurveCsv(directory.Path("curve.csv"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].playerPoints, 7);
    EXPECT_EQ(read[0].playerReturns, 60);
    EXPECT_EQ(read[1].networkReturns, 5);
    EXPECT_EQ(read[1].rallies, 2);
  }
}

// The values of every `name="..."` attribute, in order.
std::vector<std::string> AttributeValues(const std::string& svg, const std::string& name) {
  std::vector<std::string> values;
  const std::string start = " " + name + "=\"";
  for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const std::size_t first = at + start.size();
    values.push_back(svg.substr(first, svg.find('"', first) - first));
  }
  return values;
}

// A number as the chart writes it: digits with "." and decimals, never a locale's ",".
bool IsPlainDecimal(const std::string& text) {
  std::size_t i = text.rfind('-', 0) == 0 ? 1 : 0;
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == digits) return false;
  if (i == text.size()) return true;
  if (text[i] != '.' || i + 1 == text.size()) return false;
  for (++i; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Tags that open and close in turn, text escaped, every coordinate a plain decimal, every
// polyline a list of "x,y" pairs.
void ExpectWellFormedSvg(const std::string& svg) {
  SCOPED_TRACE(svg);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_EQ(Count(svg, "<text"), Count(svg, "</text>"));
  bool inTag = false;
  for (char c : svg) {
    if (c == '<' || c == '>') {
      EXPECT_EQ(inTag, c == '>');
      inTag = c == '<';
    }
  }

  int coordinates = 0;
  for (const char* name : {"x", "y", "x1", "y1", "x2", "y2", "cx", "cy"}) {
    for (const std::string& value : AttributeValues(svg, name)) {
      ++coordinates;
      EXPECT_TRUE(IsPlainDecimal(value)) << name << "=" << value;
    }
  }
  EXPECT_GT(coordinates, 20);
  for (const std::string& points : AttributeValues(svg, "points")) {
    std::istringstream pairs(points);
    std::string pair;
    while (pairs >> pair) {
      const std::size_t comma = pair.find(',');
      EXPECT_TRUE(comma != std::string::npos && IsPlainDecimal(pair.substr(0, comma)) &&
                  IsPlainDecimal(pair.substr(comma + 1)))
          << pair;
    }
  }
}

TEST(CurveSvg, ChartWithTitleAxesAndOneLinePerRunOfRates) {
  // The network's rate is missing in block 2, so its line breaks there; the player's never is.
  std::vector<CurveBlock> blocks;
  for (int i = 0; i < 4; ++i) {
    blocks.push_back({.firstRally = 1 + 10 * i, .rallies = 10, .endTick = 1000 * (i + 1),
                      .networkReturns = i == 1 ? 0 : 3 + i, .playerPoints = i == 1 ? 0 : 5,
                      .playerReturns = 20, .networkPoints = 1});
  }
  const std::string svg = CurveSvg(blocks, 10, "shape 5-3-10-1 loaded from <a&b>.ini");
  ExpectWellFormedSvg(svg);
  EXPECT_NE(svg.find("return rate per block of 10 rallies"), std::string::npos);
  EXPECT_NE(svg.find("shape 5-3-10-1 loaded from &lt;a&amp;b&gt;.ini"), std::string::npos);
  EXPECT_NE(svg.find(">rallies played"), std::string::npos);
  EXPECT_NE(svg.find(">100 %</text>"), std::string::npos);
  EXPECT_NE(svg.find(">40</text>"), std::string::npos);  // the rallies axis reaches the last rally
  EXPECT_EQ(Count(svg, "<polyline"), 3);                // the network's two runs, the player's one
}

// A short last block is drawn apart (dotted, hollow) and named, or left out under half a block.
TEST(CurveSvg, AShortLastBlockIsDrawnApartOrLeftOut) {
  // Blocks of 100 rallies; every ball the network and the opponent meet is returned, 9 of 10.
  const auto block = [](std::int64_t first, std::int64_t rallies) {
    return CurveBlock{.firstRally = first, .rallies = rallies, .endTick = first * 100, .networkReturns = 9,
                      .playerPoints = 1, .playerReturns = 9, .networkPoints = 1};
  };
  struct Case {
    const char* name;
    std::vector<CurveBlock> blocks;
    int hollowMarkers;  // one per series at a short block that is drawn
    int dottedLines;    // one per series from the last full block to the short one
    std::string note;   // in the legend; "" for none
    std::string lastLabel, beyond;  // the rallies axis ends at the last rally drawn
  };
  const Case cases[] = {
      {"all full", {block(1, 100), block(101, 100), block(201, 100)}, 0, 0, "", "300", "350"},
      {"short, at least half", {block(1, 100), block(101, 100), block(201, 50)}, 2, 2,
       "short last block: 50 of 100 rallies", "250", "300"},
      {"short, under half", {block(1, 100), block(101, 100), block(201, 3)}, 0, 0,
       "not drawn: the last 3 rallies, under half a block of 100", "200", "250"},
      {"short and the only block", {block(1, 82)}, 2, 0, "short block: 82 of 100 rallies", "80", "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = CurveSvg(c.blocks, 100, "shape 5-3-10-1");
    ExpectWellFormedSvg(svg);
    // The series' hollow markers and dotted lines, and the legend's beside the note.
    const int legend = c.hollowMarkers > 0 ? 1 : 0;
    EXPECT_EQ(Count(svg, "<circle r=\"3.5\" fill=\"white\""), c.hollowMarkers + legend);
    EXPECT_EQ(Count(svg, "stroke-dasharray=\"1.5,3\" points="), c.dottedLines + legend);
    if (c.note.empty()) {
      EXPECT_EQ(Count(svg, "short"), 0);
      EXPECT_EQ(Count(svg, "not drawn"), 0);
    } else {
      EXPECT_EQ(Count(svg, ">" + c.note + "</text>"), 1);
    }
    EXPECT_EQ(Count(svg, ">" + c.lastLabel + "</text>"), 1);
    EXPECT_EQ(Count(svg, ">" + c.beyond + "</text>"), 0);
  }
}

TEST(CurveSvg, KeepsUtf8AndReplacesBytesThatAreNotUtf8) {
  const std::string svg = CurveSvg({}, 50, "loaded from sí\xe6.ini\x01");  // Latin-2 "ť" in a file name
  EXPECT_NE(svg.find("loaded from sí?.ini?"), std::string::npos);
}

TEST(CurveSvg, WithoutBlocksShowsTheAxesAndANote) {
  const std::string svg = CurveSvg({}, 50, "shape 5-3-10-1, 10 ticks");
  ExpectWellFormedSvg(svg);
  EXPECT_EQ(Count(svg, "<polyline"), 0);
  EXPECT_NE(svg.find("No rally ended"), std::string::npos);
}

}  // namespace
