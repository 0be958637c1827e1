// The CSV columns of a run's settings that the result file and the comparison CSV share: a switch,
// the learning's settings and the ways' settings, each column written from a row and, for the
// result file, read back into one. Internal to trainer/.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/learners.h"
#include "network/learning_settings.h"
#include "trainer/csv.h"
#include "trainer/learning.h"

// A switch as its column writes it: "on" or "off".
void AppendSwitch(std::string& text, bool on);
// A learning setting asked for, as its column writes it: empty where the run took the network's own.
void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice);
// And read back so: empty for the network's own.
void ReadSetting(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice);

// One column per learning setting of the table, in its order, for rows whose choice `of` gives.
template <typename Row, typename ChoiceOf>
std::vector<CsvColumn<Row>> LearningColumns(ChoiceOf of, bool readBack) {
  std::vector<CsvColumn<Row>> columns;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    CsvColumn<Row> column{info.column,
                          [&info, of](std::string& t, const Row& row) { AppendSetting(t, info, of(row)); }};
    if constexpr (!std::is_const_v<std::remove_reference_t<decltype(of(std::declval<Row&>()))>>) {
      // Results written before a setting could be chosen have no column for it: the network's own.
      if (readBack) column.read = [&info, of](const CsvField& f, Row& row) { ReadSetting(f, info, of(row)); };
      column.optional = true;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The way a run learnt from and one column per setting of the ways' table, for rows whose settings
// `of` gives: a setting of another way's empty. Results written before the ways have none of them:
// imitation.
template <typename Row, typename SettingsOf>
std::vector<CsvColumn<Row>> WayColumns(SettingsOf of) {
  constexpr bool readBack = !std::is_const_v<std::remove_reference_t<decltype(of(std::declval<Row&>()))>>;
  std::vector<CsvColumn<Row>> columns;
  CsvColumn<Row> way{"learn_from", [of](std::string& t, const Row& row) { t += LearningWayText(of(row).learnFrom); }};
  if constexpr (readBack) {
    way.read = [of](const CsvField& f, Row& row) {
      const std::optional<LearningWay> read = ReadLearningWay(f.Text());
      if (!read) throw f.Error("is not teacher, successes, evolution or none");
      of(row).learnFrom = *read;
    };
    way.optional = true;
  }
  columns.push_back(std::move(way));
  for (const WaySettingInfo& info : WaySettingTable()) {
    CsvColumn<Row> column{info.column, [&info, of](std::string& t, const Row& row) {
                            if (of(row).learnFrom == info.way) t += WaySettingText(info, of(row).ways);
                          }};
    if constexpr (readBack) {
      column.read = [&info, of](const CsvField& f, Row& row) {
        if (f.Text().empty()) return;
        const double value = f.Decimal();
        if (!WaySettingProblem(info, value).empty()) throw f.Error("is not " + std::string(info.allowed));
        info.set(of(row).ways, value);
      };
      column.optional = true;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The column groups one after the other.
template <typename Row>
std::vector<CsvColumn<Row>> Spliced(std::initializer_list<std::vector<CsvColumn<Row>>> groups) {
  std::vector<CsvColumn<Row>> columns;
  for (const std::vector<CsvColumn<Row>>& group : groups) columns.insert(columns.end(), group.begin(), group.end());
  return columns;
}
