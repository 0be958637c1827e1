// The archive the network learns from: the archived pattern pairs, oldest first (the window's hidden
// lists, which the game holds), the pending patterns that teachers and learners register with it,
// its limit, and how much of it the network has learned. The learning pass over it is the game's
// (Game::LearnFromArchive), which takes the pending patterns in first and trims the archive after.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "game/controls.h"
#include "game/teachers.h"
#include "network/setting.h"

class EvaluationScratch;
class ZELK_NETWORK;

constexpr int ArchiveLimit = 10000;  // archived pattern pairs kept between learning passes

class Archive {
public:
  Archive(TextList& inputs, TextList& targets) : inputs_(inputs), targets_(targets) {}
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // A source of pending patterns, taken in in the order the sources registered. `emptiedByPass`:
  // taking them in empties it (the coach's, own successes'); else its owner empties it (the
  // player's bat's, at every return and point).
  void Register(PendingPatterns pending, bool emptiedByPass);
  void TakePending();  // every source's patterns appended, oldest source first
  void Trim();         // the oldest dropped beyond ArchiveLimit

  // The share of the archived patterns for which the network's first output is nearest the
  // pattern's own target (0, 0.5 or 1), computed without touching the network; none for an empty
  // archive or network.
  std::optional<double> Agreement(const ZELK_NETWORK& network, EvaluationScratch& scratch) const;

private:
  struct Source {
    PendingPatterns pending;
    bool emptiedByPass;
  };
  TextList& inputs_;
  TextList& targets_;
  std::vector<Source> sources_;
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
