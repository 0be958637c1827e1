// The pattern texts and the recording of imitation's lessons.
#include "game/patterns.h"

#include <array>

#include "fields/fields.h"
#include "network/numbers.h"

namespace {

constexpr char Delimiter = '-';
constexpr char Quote = '"';

// One value of a pattern text: FloatToFixedText's nine decimals in QuoteField's quoted form, so
// that a negative value reads back as itself. (Unquoted, its sign, which is also the delimiter,
// would read as an empty field and shift the fields after it.) Such a number never holds a quote
// and holds the delimiter only as its sign, so the quoted form is: quoted exactly when it starts
// with "-". Written straight into the text, as this runs five times in every tick.
void AppendValue(std::string& text, bool first, double value) {
  if (!first) text += Delimiter;
  const std::size_t start = text.size();
  AppendFixed(text, value, 9);
  if (text[start] == Delimiter) {
    text.insert(start, 1, Quote);
    text += Quote;
  }
}

}  // namespace

void AppendPatternText(std::string& text, const GameState& state, int mirror) {
  const GameState& s = state;
  const std::array<double, 5> values =
      SituationValues(s.BallX, s.BallY, s.BallVX, s.BallVY, s.Speed, mirror == 0 ? s.BatNetY : s.BatPlayerY);
  AppendValue(text, true, mirror == 0 ? values[0] : 1.0 - values[0]);  // the player's view from the right
  for (std::size_t i = 1; i < values.size(); ++i) AppendValue(text, false, values[i]);
}

std::string PatternText(const GameState& state, int mirror) {
  std::string text;
  AppendPatternText(text, state, mirror);
  return text;
}

std::string MirroredPattern(const std::string& pattern) {
  // Fields as GetField gives them, read as numbers (see the tick's reading of the output).
  FieldWalker fields(UpToZero(pattern), Delimiter, Quote);
  double f[5];
  for (double& value : f) value = ReadFloat(fields.Next());
  std::string text;
  AppendValue(text, true, f[0]);
  AppendValue(text, false, 1.0 - f[1]);
  AppendValue(text, false, f[2]);
  AppendValue(text, false, 1.0 - f[3]);
  AppendValue(text, false, 1.0 - f[4]);
  return text;
}

void AppendPair(TextList& inputs, TextList& outputs, const std::string& pattern, std::string_view target) {
  inputs.Append(pattern);
  outputs.Append(target);
  inputs.Append(MirroredPattern(pattern));
  std::string mirroredTarget;
  AppendValue(mirroredTarget, true, 1.0 - ReadFloat(target));
  outputs.Append(mirroredTarget);
}

void PatternRecorder::RecordPattern(std::string_view target) {
  GameState& s = state_;
  if (!(s.BallVX > 0) || target.empty() || !learning_.Checked()) return;
  if (target != TargetNone || s.RecordIdle == 1) {
    AppendPair(player_.inputs, player_.targets, PatternText(s, 1), target);
  }
  // Of a run of ticks without a move only the first is recorded.
  s.RecordIdle = target != TargetNone ? 1 : 0;
}

// Every label is kept, "0.5" included, unlike the player's runs of idle ticks: a network that
// plays well keeps its bat where the ball will arrive, tick after tick, and "stay" there is the
// lesson. Kept only once a run, the archive holds little but "move" labels, and about one network
// in four (5-10-1) pushes its outputs to 0 and 1 until its hidden neurons saturate alike and it
// stops improving at 86-90 % of the balls; with every label kept, every one learned (98-100 %).
void PatternRecorder::RecordCoachPattern(const std::string& networkView, double networkBatY) {
  if (!(state_.BallVX < 0) || !coaching_.Checked() || takesOver_ || !learning_.Checked()) return;
  const PendingPatterns pending = coach_.Pending();
  AppendPair(pending.inputs, pending.targets, networkView, TargetOf(coach_.Decide(networkBatY)));
  ++statistics_.CoachPatterns;
  while (pending.inputs.Count() > CoachLimit) {
    pending.inputs.DeleteFirst();
    pending.targets.DeleteFirst();
  }
}
