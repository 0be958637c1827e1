// The archive the network learns from: the archived pattern pairs, oldest first (the window's hidden
// lists, which the game holds), the pending patterns that teachers and learners register with it,
// its limit, the learning pass over it, and how much of it the network has learned. The learners
// run the pass; the window's counter and the game's statistics show what it did.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "game/controls.h"
#include "game/field.h"
#include "game/teachers.h"
#include "network/network.h"
#include "network/setting.h"

constexpr int ArchiveLimit = 10000;  // archived pattern pairs kept between learning passes

class Archive {
public:
  // The archived pairs' lists, and what a learning pass learns with and counts into: the network,
  // "Start nového učení" (a ticked box makes the first step draw new weights), the learned-patterns
  // counter, the game's statistics and weight changes, and the window's hook called after each step.
  Archive(TextList& inputs, TextList& targets, ZELK_NETWORK& network, CheckBox& newLearning, Label& counter,
          GameStatistics& statistics, NetworkChanges& weightChanges, const std::function<bool()>& onLearningStep);
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // A source of pending patterns, taken in in the order the sources registered. `emptiedByPass`:
  // taking them in empties it (the coach's, own successes'); else its owner empties it (the
  // player's bat's, at every return and point).
  void Register(PendingPatterns pending, bool emptiedByPass);

  // The learning pass: takes every source's pending patterns in, oldest source first, learns every
  // archived pattern once, counts them in the counter (a caption without a leading number counts
  // from 0) and trims the archive to ArchiveLimit, the oldest going first.
  void Learn();
  // Up to `steps` learning steps between two ticks: the archived patterns in turn, oldest first,
  // going on after the one the last such step learned (from the oldest again past the newest); a
  // step is done only while `more` (when set) answers true before it. Counted in the counter as the
  // pass's steps are; the steps done.
  int LearnBetweenTicks(int steps, const std::function<bool()>& more);
  void Clear();  // every archived pair gone; the steps between ticks start again at the oldest

  // The share of archived patterns for which the network's first output is nearest the pattern's
  // own target (0, 0.5 or 1): how much of what it was shown it has learned. Computed without
  // touching the network, and again only after a tick, a learning step or a change of the
  // archive's size (several curves ending a block in one tick measure once); none for an empty
  // archive or network.
  std::optional<double> Agreement() const;

private:
  struct Source {
    PendingPatterns pending;
    bool emptiedByPass;
  };
  void TakePending();
  void LearnArchived(int index, int keep);
  void CountLearned(std::int64_t steps);  // into the counter, which then shows the archive's size
  void Trim();
  std::optional<double> MeasureAgreement() const;  // Agreement without its memory

  TextList& inputs_;
  TextList& targets_;
  ZELK_NETWORK& network_;
  CheckBox& newLearning_;
  Label& counter_;
  GameStatistics& statistics_;
  NetworkChanges& weightChanges_;
  const std::function<bool()>& onLearningStep_;
  std::vector<Source> sources_;
  int next_ = 0;                        // the archived pattern the next step between ticks learns
  ZELK_DATA learnInput_, learnTarget_;  // reused by every learning step
  // Agreement's working room and its last value, with the tick, the learning steps and the
  // archive's size it was computed at.
  mutable EvaluationScratch evaluation_;
  mutable std::optional<double> agreement_;
  mutable std::array<std::int64_t, 3> agreementAt_ = {-1, -1, -1};
};

// How much the network learns from the archive beyond the learning pass at each return: a table of
// setting rows (network/setting.h), as the teacher's manner is.
struct ArchiveSettings {
  // Learning steps between two ticks, the archive taken in turn, oldest first, going on where the
  // last step stopped; 0, the default, learns only at the passes.
  int stepsPerTick = 0;
  bool operator==(const ArchiveSettings&) const = default;
};
constexpr int MaxStepsPerTick = 1000;  // a tenth of a pass over a full archive in every tick
enum class ArchiveSetting : unsigned char { StepsPerTick };
inline constexpr std::size_t ArchiveSettingCount = 1;
std::span<const SettingRow<ArchiveSettings>> ArchiveSettingTable();
const SettingRow<ArchiveSettings>& InfoOf(ArchiveSetting setting);
