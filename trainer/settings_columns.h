// The CSV columns of a run's settings that the result file and the comparison CSV share: the
// switches, the learning's settings, the teacher's manner and the ways' settings, each column
// written from a setting table's row and, for the result file, read back into one. Internal to trainer/.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/learners.h"
#include "game/start.h"
#include "game/teachers.h"
#include "network/learning_settings.h"
#include "network/numbers.h"
#include "trainer/csv.h"
#include "trainer/learning.h"
#include "trainer/run.h"

// A learning setting asked for, as its column writes it: empty where the run took the network's own.
void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice);
// And read back so: empty for the network's own.
void ReadLearningField(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice);

// Whether the rows whose settings `of` gives are read back into (a result file), or only written
// (a comparison).
template <typename Row, typename SettingsOf>
constexpr bool ReadsBack =
    !std::is_const_v<std::remove_reference_t<decltype(std::declval<SettingsOf>()(std::declval<Row&>()))>>;

// A setting's value as its column holds it; throws naming the allowed values for any other text.
inline double FieldValue(const SettingWords& setting, const CsvField& field) {
  const std::optional<double> value = ReadValue(setting, field.Text());
  if (!value || !ValueProblem(setting, *value).empty()) throw field.Error("is not " + std::string(setting.allowed));
  return *value;
}

// How a table's columns stand in the files: always there, or optional when read back (files
// written before these settings could be chosen have none: the defaults), or only where a run
// chose another value than the default (optional too).
enum class ColumnsWritten : unsigned char { Always, Optional, WhereNotDefault };

// One column per row of a setting table, for rows whose settings of the table's kind `of` gives:
// the value as the setting's text, read back as the setting reads it.
template <typename Row, typename Setting, typename SettingsOf>
std::vector<CsvColumn<Row>> TableColumns(std::span<const Setting> table, SettingsOf of, ColumnsWritten written) {
  std::vector<CsvColumn<Row>> columns;
  for (const Setting& setting : table) {
    CsvColumn<Row> column{setting.column,
                          [&setting, of](std::string& t, const Row& row) { t += SettingText(setting, of(row)); }};
    if (written == ColumnsWritten::WhereNotDefault) {
      column.needed = [&setting, of](const Row& row) {
        return setting.get(of(row)) != setting.get(std::remove_cvref_t<decltype(of(row))>{});
      };
    }
    const bool optional = written != ColumnsWritten::Always;
    if constexpr (ReadsBack<Row, SettingsOf>) {
      column.read = [&setting, of](const CsvField& f, Row& row) { setting.set(of(row), FieldValue(setting, f)); };
      column.optional = optional;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// One column per learning setting of the table, in its order, for rows whose choice `of` gives.
template <typename Row, typename ChoiceOf>
std::vector<CsvColumn<Row>> LearningColumns(ChoiceOf of) {
  std::vector<CsvColumn<Row>> columns;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    CsvColumn<Row> column{info.column,
                          [&info, of](std::string& t, const Row& row) { AppendSetting(t, info, of(row)); }};
    if constexpr (ReadsBack<Row, ChoiceOf>) {
      // Results written before a setting could be chosen have no column for it: the network's own.
      column.read = [&info, of](const CsvField& f, Row& row) { ReadLearningField(f, info, of(row)); };
      column.optional = true;
    }
    columns.push_back(std::move(column));
  }
  return columns;
}

// The way a run learnt from and one column per setting of the ways' table, for rows whose game
// start `of` gives: a setting of another way's empty. Results written before the ways have none of
// them: imitation.
template <typename Row, typename StartOf>
std::vector<CsvColumn<Row>> WayColumns(StartOf of) {
  std::vector<CsvColumn<Row>> columns;
  CsvColumn<Row> way{"learn_from", [of](std::string& t, const Row& row) { t += LearningWayText(of(row).way); }};
  if constexpr (ReadsBack<Row, StartOf>) {
    way.read = [of](const CsvField& f, Row& row) {
      const std::optional<LearningWay> read = ReadLearningWay(f.Text());
      if (!read) throw f.Error("is not teacher, successes, evolution or none");
      of(row).way = *read;
    };
    way.optional = true;
  }
  columns.push_back(std::move(way));
  for (const WaySettingInfo& info : WaySettingTable()) {
    CsvColumn<Row> column{info.column, [&info, of](std::string& t, const Row& row) {
                            if (of(row).way == info.way) t += SettingText(info, of(row).ways);
                          }};
    if constexpr (ReadsBack<Row, StartOf>) {
      column.read = [&info, of](const CsvField& f, Row& row) {
        if (!f.Text().empty()) info.set(of(row).ways, FieldValue(info, f));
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

// A run's settings as the result file and the comparison CSV both write them, for rows whose run
// settings `of` gives: the switches, the learning's settings, the teacher's manner, the learning
// between ticks, the way and its
// settings, each from its table. Results written before the teacher's manner or the learning
// between ticks could be chosen have no columns for them: the defaults.
template <typename Row, typename SettingsOf>
std::vector<CsvColumn<Row>> SettingsColumns(SettingsOf of) {
  const auto start = [of](auto& row) -> auto& { return of(row).game; };
  const auto teacher = [of](auto& row) -> auto& { return of(row).game.teacher; };
  const auto archive = [of](auto& row) -> auto& { return of(row).game.archive; };
  return Spliced<Row>({TableColumns<Row>(GameSwitchTable(), start, ColumnsWritten::Always),
                       LearningColumns<Row>([of](auto& row) -> auto& { return of(row).learning; }),
                       TableColumns<Row>(TeacherSettingTable(), teacher, ColumnsWritten::Optional),
                       TableColumns<Row>(ArchiveSettingTable(), archive, ColumnsWritten::WhereNotDefault),
                       WayColumns<Row>(start)});
}
