// The game's patterns as text: a situation seen by the network's bat or by the player's, a pattern's
// mirror about the field's horizontal centre line, a pattern paired with its mirror, and the
// recording of what imitation learns from into the teachers' pending patterns. The tick encodes the
// network's view here; the learners record and pair their patterns here.
#pragma once

#include <string>
#include <string_view>

#include "game/controls.h"
#include "game/field.h"
#include "game/teachers.h"

// Appends the situation as a pattern text of five values (SituationValues): the network's view for
// mirror 0, the player's (x mirrored, the player's bat) for any other value. Negative values are
// quoted.
void AppendPatternText(std::string& text, const GameState& state, int mirror);
std::string PatternText(const GameState& state, int mirror);
// The pattern reflected about the horizontal centre line (values 2, 4 and 5 become 1 - value),
// computed from the text's numbers; unreadable fields read 0.
std::string MirroredPattern(const std::string& pattern);
// Appends the pattern and its mirror, with the target and the mirrored target.
void AppendPair(TextList& inputs, TextList& outputs, const std::string& pattern, std::string_view target);

// Records imitation's lessons, each pattern with its mirror: the player's bat's moves into its
// pending patterns, and the coach's labels of the network's situations into the coach's.
class PatternRecorder {
public:
  PatternRecorder(GameState& state, const CheckBox& learning, const CheckBox& coaching, const bool& takesOver,
                  PendingPatterns player, Coach& coach, GameStatistics& statistics)
      : state_(state),
        learning_(learning),
        coaching_(coaching),
        takesOver_(takesOver),
        player_(player),
        coach_(coach),
        statistics_(statistics) {}

  // Records the player's-view pattern and its mirror with their targets, while the ball comes
  // towards the player and learning is on; of a run of ticks without a move only the first.
  void RecordPattern(std::string_view target);
  // The coach ("Trenér"): while the ball comes towards the network's bat, with the coach (the rule,
  // not taking over) and learning on, labels the pattern the network's bat computed from in this tick (`networkView`,
  // taken with its bat at `networkBatY`) with the coach's move from there and keeps it and its
  // mirror in its pending patterns, at most CoachLimit pairs, every "0.5" label included. The
  // next learning pass archives them.
  void RecordCoachPattern(const std::string& networkView, double networkBatY);

private:
  GameState& state_;
  const CheckBox& learning_;  // "Učení"
  const CheckBox& coaching_;  // "Trenér"
  const bool& takesOver_;     // the coach takes the network's bat over instead of labelling
  PendingPatterns player_;    // the player's bat's pending patterns
  Coach& coach_;
  GameStatistics& statistics_;
};
