// The learning curve's CSV and SVG texts (numbers with "." under the Czech locale the tests run in).
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/netfile/temporary_files.h"
#include "tests/trainer/run_trainer.h"
#include "tests/trainer/svg_reading.h"
#include "trainer/chart.h"
#include "trainer/trainer.h"

namespace {

const std::string CsvHeader =
    "block,first_rally,last_rally,end_tick,network_returns,opponent_points,network_return_rate,"
    "opponent_returns,network_points,opponent_return_rate,approach_ticks,play_agreements,play_agreement,"
    "learning_steps,squared_error,mean_squared_error,archive_agreement,coach,network_own_returns,"
    "network_own_missed,network_own_return_rate\n";

TEST(CurveCsv, OneLinePerBlockWithDotDecimalsAndEmptyRatesWhereNoBallCame) {
  const std::vector<CurveBlock> blocks = {
      {.firstRally = 1,
       .rallies = 50,
       .endTick = 9000,
       .networkReturns = 1,
       .playerPoints = 7,
       .playerReturns = 60,
       .networkPoints = 3,
       .networkApproachTicks = 8,
       .playAgreements = 6,
       .learningSteps = 4,
       .squaredError = 0.1 + 0.2,
       .archiveAgreement = 0.9,
       .ownPlayReturns = 1,
       .ownPlayMisses = 2},
      {.firstRally = 51,
       .rallies = 2,
       .endTick = 9400,
       .networkReturns = 5,
       .playerPoints = 0,
       .playerReturns = 0,
       .networkPoints = 0},
  };
  // 1/8; 60/63 = 0.95238; 6/8 agreeing; (0.1 + 0.2) / 4; the squared errors' sum exactly.
  EXPECT_EQ(CurveCsv(blocks, "off"), CsvHeader +
                                         "1,1,50,9000,1,7,0.1250,60,3,0.9524,8,6,0.7500,4,0.30000000000000004,0.0750,"
                                         "0.9000,off,1,2,0.3333\n"
                                         "2,51,52,9400,5,0,1.0000,0,0,,0,0,,0,0,,,off,0,0,\n");
  EXPECT_TRUE(CurveCsv(blocks, "on").ends_with(",,,on,0,0,\n"));
  EXPECT_EQ(CurveCsv({}, "on"), CsvHeader);

  // Read back, also from a file written when the right bat's columns were named the player's.
  TemporaryDirectory directory;
  std::string oldHeader = CsvHeader;
  for (const char* column : {"_points", "_returns", "_return_rate"}) {
    const std::size_t at = oldHeader.find(std::string("opponent") + column + ",");
    oldHeader.replace(at, 8, "player");
  }
  for (const std::string& header : {CsvHeader, oldHeader}) {
    SCOPED_TRACE(header);
    WriteFileText(directory.Path("curve.csv"), header + CurveCsv(blocks, "off").substr(CsvHeader.size()));
    const std::vector<CurveBlock> read = ReadCurveCsv(directory.Path("curve.csv"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].playerPoints, 7);
    EXPECT_EQ(read[0].playerReturns, 60);
    EXPECT_EQ(read[0].ownPlayMisses, 2);
    EXPECT_EQ(read[1].networkReturns, 5);
    EXPECT_EQ(read[1].rallies, 2);
    EXPECT_EQ(read[0].playAgreements, 6);
    EXPECT_EQ(read[0].squaredError, 0.1 + 0.2);
    EXPECT_EQ(read[0].archiveAgreement, 0.9);
    EXPECT_FALSE(read[1].archiveAgreement.has_value());
  }
  // Written before the drift was measured and the ways to learn: none of the drift, and the
  // network played every approach on its own output.
  WriteFileText(directory.Path("old.csv"),
                "block,first_rally,last_rally,end_tick,network_returns,opponent_points,"
                "network_points,opponent_returns\n1,1,3,90,2,1,0,4\n");
  const std::vector<CurveBlock> old = ReadCurveCsv(directory.Path("old.csv"));
  ASSERT_EQ(old.size(), 1u);
  EXPECT_EQ(old[0].learningSteps, 0);
  EXPECT_FALSE(PlayAgreement(old[0]).has_value());
  EXPECT_EQ(old[0].ownPlayReturns, 2);
  EXPECT_EQ(old[0].ownPlayMisses, 1);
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
    blocks.push_back({.firstRally = 1 + 10 * i,
                      .rallies = 10,
                      .endTick = 1000 * (i + 1),
                      .networkReturns = i == 1 ? 0 : 3 + i,
                      .playerPoints = i == 1 ? 0 : 5,
                      .playerReturns = 20,
                      .networkPoints = 1});
  }
  const std::string svg = CurveSvg(blocks, 10, "shape 5-3-10-1 loaded from <a&b>.ini");
  ExpectWellFormedSvg(svg);
  EXPECT_NE(svg.find("return rate per block of 10 rallies"), std::string::npos);
  EXPECT_NE(svg.find("shape 5-3-10-1 loaded from &lt;a&amp;b&gt;.ini"), std::string::npos);
  EXPECT_NE(svg.find(">game ticks played"), std::string::npos);
  EXPECT_NE(svg.find(">100 %</text>"), std::string::npos);
  EXPECT_NE(svg.find(">4000</text>"), std::string::npos);  // the ticks axis reaches the last block's end
  EXPECT_EQ(Count(svg, "<polyline"), 3);                   // the network's two runs, the player's one
}

// Where a person took the network's bat over, the drift panel draws the share taken over, named in
// its legend; a run without it draws neither.
TEST(CurveSvg, DrawsTheShareTakenOverWhereThePersonTookOver) {
  for (const bool takenOver : {false, true}) {
    SCOPED_TRACE(takenOver);
    std::vector<CurveBlock> blocks;
    for (int i = 0; i < 4; ++i) {
      blocks.push_back({.firstRally = 1 + 10 * i,
                        .rallies = 10,
                        .endTick = 1000 * (i + 1),
                        .networkReturns = 8,
                        .playerPoints = 2,
                        .playerReturns = 10,
                        .networkPoints = 0,
                        .networkApproachTicks = 400,
                        .takenOverTicks = takenOver ? 100 - 20 * i : 0});
    }
    const std::string svg = CurveSvg(blocks, 10, "shape 5-10-1");
    ExpectWellFormedSvg(svg);
    EXPECT_EQ(svg.find(">taken over</text>") != std::string::npos, takenOver);
    EXPECT_EQ(svg.find("#2e9e2e") != std::string::npos, takenOver);
  }
}

// A short last block is drawn apart (dotted, hollow) and named, or left out under half a block.
TEST(CurveSvg, AShortLastBlockIsDrawnApartOrLeftOut) {
  // Blocks of 100 rallies; every ball the network and the opponent meet is returned, 9 of 10.
  const auto block = [](std::int64_t first, std::int64_t rallies) {
    return CurveBlock{.firstRally = first,
                      .rallies = rallies,
                      .endTick = (first + rallies - 1) * 100,
                      .networkReturns = 9,
                      .playerPoints = 1,
                      .playerReturns = 9,
                      .networkPoints = 1};
  };
  struct Case {
    const char* name;
    std::vector<CurveBlock> blocks;
    int hollowMarkers;              // one per series at a short block that is drawn
    int dottedLines;                // one per series from the last full block to the short one
    std::string note;               // in the legend; "" for none
    std::string lastLabel, beyond;  // the ticks axis ends where the last block drawn ended
  };
  const Case cases[] = {
      {"all full", {block(1, 100), block(101, 100), block(201, 100)}, 0, 0, "", "30000", "35000"},
      {"short, at least half",
       {block(1, 100), block(101, 100), block(201, 50)},
       2,
       2,
       "short last block: 50 of 100 rallies",
       "25000",
       "30000"},
      {"short, under half",
       {block(1, 100), block(101, 100), block(201, 3)},
       0,
       0,
       "not drawn: the last 3 rallies, under half a block of 100",
       "20000",
       "25000"},
      {"short and the only block", {block(1, 82)}, 2, 0, "short block: 82 of 100 rallies", "8000", "10000"},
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
    EXPECT_EQ(Count(svg, ">" + c.lastLabel + "</text>"), 2);  // under the rates and under the drift
    EXPECT_EQ(Count(svg, ">" + c.beyond + "</text>"), 0);
  }
}

// The charts' width of a text is never less than DejaVu Sans draws it (the widths below are the
// font's advances added up, from DejaVuSans.ttf and DejaVuSans-Bold.ttf, without kerning), and for
// ordinary text not much more, so that a line it says fits does fit and no room is wasted.
TEST(ChartText, WidthIsAtLeastDejaVuSansAndForOrdinaryTextNotFarMore) {
  struct Case {
    const char* text;
    double size;
    bool bold;
    double dejaVu;  // the font's width at that size
    bool ordinary;  // words, not a row of the narrowest or the widest letters
  };
  const Case cases[] = {
      {"shape 5-3-10-1, 300000 ticks, seed 1, coach, rate 0.01, textbook hidden error", 12, false, 468.74, true},
      {"network (left bat), learning", 12, false, 161.84, true},
      {"5-10-1, coach (seeds 1-4, per block of 32 rallies)", 12, false, 291.22, true},
      {"ZelkPing comparison: the network's return rate over the last 10 rallies", 17, true, 679.43, true},
      {"loaded from Síť č. 3 … ŽÁČŘ.ini", 12, false, 188.66, false},
      {"mmmm WWW %%%% @@@", 12, false, 175.41, false},
      {"iiii llll ffff rrrr tttt IIII !!!!", 12, false, 138.41, false},
      {"MOQGDHNUCW", 17, true, 147.37, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double width = chart::TextWidth(c.text, c.size, c.bold);
    EXPECT_GE(width, c.dejaVu);
    if (c.ordinary) {
      EXPECT_LE(width, 1.2 * c.dejaVu);
    }
  }
}

// A subtitle too wide for the chart is broken after ", " or "; " into lines that fit and read as
// the whole text again; a part too wide for a line of its own is cut with "…".
TEST(ChartText, WrapsAtTheSeparatorsAndCutsWhatCannotFit) {
  const std::string subtitle =
      "shape 5-3-10-1 loaded from runs/a-rather-long-folder-name/trained.ini, 300000 ticks, seed 1, no gravity, "
      "no slowdown, the network serves, coach, rate 0.01, textbook hidden error; only 84 rallies, a point per rally";
  const std::vector<std::string> lines = chart::WrappedText(subtitle, chart::TextRoom, chart::FontSize);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].ends_with(",") || lines[0].ends_with(";")) << lines[0];
  EXPECT_EQ(lines[0] + " " + lines[1], subtitle);
  for (const std::string& line : lines) EXPECT_LE(chart::TextWidth(line, chart::FontSize), chart::TextRoom);
  EXPECT_EQ(chart::WrappedText("short", chart::TextRoom, chart::FontSize), std::vector<std::string>{"short"});

  const std::string path(300, 'x');
  const std::vector<std::string> cut = chart::WrappedText("loaded from " + path + ", seed 1", 400, chart::FontSize);
  ASSERT_EQ(cut.size(), 2u);
  EXPECT_TRUE(cut[0].starts_with("loaded from xxx") && cut[0].ends_with("x…")) << cut[0];
  EXPECT_LE(chart::TextWidth(cut[0], chart::FontSize), 400);
  EXPECT_EQ(cut[1], "seed 1");
  // A cut falls between characters, never inside one.
  EXPECT_EQ(chart::FittedText("ťťťťťťťťťť", chart::TextWidth("ťťťť…", 12), 12), "ťťťť…");
}

// A run of few rallies: its blocks of one rally would jump between 0, 50 and 100 %, so they are
// faint dots, and the lines are the rate over the last 10 rallies; the legend says so, and every
// text, the long subtitle wrapped, stays inside the picture and clear of the others.
TEST(CurveSvg, FewRalliesAreDotsUnderARunningRate) {
  // 30 rallies of one ball each at the network's bat: missed, then returned once in two, then
  // always; the opponent returns every ball.
  std::vector<CurveBlock> blocks;
  for (int i = 0; i < 30; ++i) {
    const bool returned = i >= 20 || (i >= 10 && i % 2 == 1);
    blocks.push_back({.firstRally = i + 1,
                      .rallies = 1,
                      .endTick = 1000 * (i + 1),
                      .networkReturns = returned ? 1 : 0,
                      .playerPoints = returned ? 0 : 1,
                      .playerReturns = 2,
                      .networkPoints = 0});
  }
  const std::string subtitle =
      "shape 5-3-10-1, 300000 ticks, seed 1, no gravity, no slowdown, the network serves, coach, rate 0.01, "
      "textbook hidden error; only 30 rallies, a point per rally";
  const std::string svg = CurveSvg(blocks, 1, subtitle);
  ExpectWellFormedSvg(svg);
  ExpectTextsInside(svg);
  ExpectNoTextsOverlap(svg);
  EXPECT_NE(SvgTexts(svg).find(subtitle), std::string::npos) << SvgTexts(svg);
  EXPECT_NE(svg.find(">ZelkPing learning curve: return rate over the last 10 rallies</text>"), std::string::npos);
  EXPECT_NE(svg.find(">dots: each rally; lines: the rate over the last 10 rallies, fewer at the start</text>"),
            std::string::npos);
  // A faint dot per rally and bat, and two in the legend; a line per bat.
  EXPECT_EQ(Count(svg, "fill-opacity=\"0.35\""), 2 * 30 + 2);
  EXPECT_EQ(Count(svg, "<polyline"), 2);
  // The network's line, drawn last: over the last 10 rallies, 0 % at rally 10, 50 % at rally 20,
  // 100 % at the end.
  const std::vector<std::pair<double, double>> line = PolylinePoints(svg).back();
  ASSERT_EQ(line.size(), 30u);
  EXPECT_EQ(line[9].second, chart::PlotBottom);
  EXPECT_NEAR(line[19].second, (chart::PlotBottom + line[29].second) / 2, 0.1);
  EXPECT_LT(line[29].second, 150.0);  // 100 %, at the plot's top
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
