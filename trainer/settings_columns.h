// The CSV columns of a run's settings that the result file and the comparison CSV share: the
// switches, the learning's settings, the teacher's manner and the ways' settings, each column written from a row and,
// for the result file, read back into one. Internal to trainer/.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/learners.h"
#include "game/teachers.h"
#include "network/learning_settings.h"
#include "network/numbers.h"
#include "trainer/csv.h"
#include "trainer/learning.h"

// A switch as its column writes it: "on" or "off".
void AppendSwitch(std::string& text, bool on);
// A learning setting asked for, as its column writes it: empty where the run took the network's own.
void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice);
// And read back so: empty for the network's own.
void ReadSetting(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice);

// The switches, a column each ("on" or "off"), for rows whose settings `of` gives; read back where
// `of` gives them to change.
template <typename Row, typename SettingsOf>
std::vector<CsvColumn<Row>> SwitchColumns(SettingsOf of) {
  using Given = std::remove_reference_t<decltype(of(std::declval<Row&>()))>;
  using Settings = std::remove_const_t<Given>;
  static constexpr std::pair<const char*, bool Settings::*> switches[] = {{"coach", &Settings::coach},
                                                                          {"gravity", &Settings::gravity},
                                                                          {"slowdown", &Settings::slowdown},
                                                                          {"pingpong", &Settings::pingpong}};
  std::vector<CsvColumn<Row>> columns;
  for (const auto& entry : switches) {
    bool Settings::*const member = entry.second;
    CsvColumn<Row> column{entry.first,
                          [of, member](std::string& t, const Row& row) { AppendSwitch(t, of(row).*member); }};
    if constexpr (!std::is_const_v<Given>) {
      column.read = [of, member](const CsvField& f, Row& row) { of(row).*member = f.Switch(); };
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The teacher's manner, its delay and its noise, for rows whose settings `of` gives. Results
// written before it could be chosen have neither: the perfect rule's.
template <typename Row, typename SettingsOf>
std::vector<CsvColumn<Row>> TeacherColumns(SettingsOf of) {
  std::vector<CsvColumn<Row>> columns{
      {"teacher_delay", [of](std::string& t, const Row& row) { AppendInteger(t, of(row).teacher.delay); }},
      {"teacher_noise", [of](std::string& t, const Row& row) { t += FloatToExactText(of(row).teacher.noise); }}};
  if constexpr (!std::is_const_v<std::remove_reference_t<decltype(of(std::declval<Row&>()))>>) {
    columns[0].read = [of](const CsvField& f, Row& row) {
      of(row).teacher.delay = static_cast<int>(std::clamp<std::int64_t>(f.Integer(), -1, MaxTeacherDelay + 1));
    };
    columns[1].read = [of](const CsvField& f, Row& row) { of(row).teacher.noise = f.Decimal(); };
    for (CsvColumn<Row>& column : columns) column.optional = true;
  }
  return columns;
}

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
