// The playfield: the game built with its parts, the random source, the serve, the game tick and
// its replay on a copy.
#include "game/game.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>

#include "fields/fields.h"
#include "network/numbers.h"

namespace {

// The tick's constants.
constexpr double Gravity = 0.05;          // added to BallVY every tick with gravity on
constexpr double MaxFallSpeed = 4.0;      // a faster fall is cut to this; rising is not limited
constexpr double SlowdownFactor = 0.995;  // BallVX is multiplied by this every tick with slowdown on
constexpr double NeutralOutput = 0.5;     // the network output that leaves its bat still

// Truncation toward zero, as every conversion of a double to an integer in the game. A value
// outside the int range (not reached in play) is clamped instead of being undefined behaviour.
int Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// A score caption plus one point; the caption is read as the integer at its start.
std::string AddPoint(const std::string& caption) {
  const std::int64_t score = ReadInteger(caption);
  const std::int64_t next = score < std::numeric_limits<std::int64_t>::max() ? score + 1 : score;
  return IntegerText(next);
}

// Appends the label form of a number (see FloatToGeneralText).
void AppendGeneralText(std::string& text, double value, std::string_view decimalSeparator) {
  char buffer[64];
  // Like printf "%.15g": scientific exactly when the exponent is below -4 or at least 15.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = digits.find('e');
  for (char c : digits.substr(0, e)) {
    if (c == '.') {
      text += decimalSeparator;
    } else {
      text += c;
    }
  }
  if (e == std::string_view::npos) return;
  // "e-07" becomes "E-7" and "e+20" becomes "E20".
  text += 'E';
  std::size_t i = e + 1;
  if (digits[i] == '-') text += '-';
  if (digits[i] == '-' || digits[i] == '+') ++i;
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  text += digits.substr(i);
}

// A bat's centre after its move: a step of `step` pixels up or down, or none.
double Stepped(double batY, Move move, double step) {
  switch (move) {
    case Move::Up: return batY - step;
    case Move::Down: return batY + step;
    case Move::Stay: break;
  }
  return batY;
}

void SetLabelNumber(Label& label, std::string_view prefix, double value, std::string_view decimalSeparator) {
  label.Caption.assign(prefix);  // keeps the caption's memory from tick to tick
  AppendGeneralText(label.Caption, value, decimalSeparator);
}

}  // namespace

std::string FloatToGeneralText(double value, std::string_view decimalSeparator) {
  std::string text;
  AppendGeneralText(text, value, decimalSeparator);
  return text;
}

// ---------------------------------------------------------------------------------------------

// The archive takes the pending patterns in this order: the player's bat's (the keys' and the
// opponent's), the coach's, own successes'.
Game::Game(ZELK_NETWORK& network) : network_(network) {
  SeedRandom(CalendarSeconds());
  PatternArchive.Register(ArrowKeys.Pending(), false);
  PatternArchive.Register(CoachTeacher.Pending(), true);
  PatternArchive.Register(OwnSuccesses.Pending(), true);
}

PatternRecorder Game::Recorder() {
  return {State, CheckBoxUceni, CheckBoxTrener, CoachTakesOver, ArrowKeys.Pending(), CoachTeacher, Statistics};
}

LearnerContext Game::LearnersContext() {
  return {PatternArchive,
          Recorder(),
          [this](const GameState& start, const ReplayedTick& after) { Replay(start, after); },
          State,
          CheckBoxUceni,
          CheckBoxStart,
          Statistics,
          WeightChanges,
          Ways,
          random_};
}

void Game::SeedRandom(std::uint32_t seed) { random_.Seed(seed); }

std::uint32_t Game::CalendarSeconds() {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count());
}

int Game::RandomBelow(int n) { return random_.Below(n); }

void Game::Serve() {
  GameState& s = State;
  // The bats' centres follow their drawn (whole-pixel) positions.
  s.BatNetY = PanelPlay.Top + NetBatHeight * 0.5;
  s.BatPlayerY = PanelManual.Top + PlayerBatHeight * 0.5;

  if (s.ServeSide == 0) {
    s.BallX = NetBatLeft + NetBatWidth;  // on the network bat's face
    s.BallVX = s.Speed;
    s.BallY = s.BatNetY;
  } else {
    s.BallX = PlayerBatLeft - BallWidth;  // one ball width in front of the player's bat
    s.BallVX = -s.Speed;
    s.BallY = s.BatPlayerY;
  }

  if (CheckBoxGravity.Checked()) {
    s.BallVY = -RandomBelow(Truncate(s.Speed * 0.5 + 1.0));  // level or upwards
  } else {
    s.BallVY = RandomBelow(Truncate(s.Speed + 1.0)) - s.Speed * 0.5;
  }

  PanelPoint.Left = Truncate(s.BallX - BallWidth * 0.5);
  PanelPoint.Top = Truncate(s.BallY - BallHeight * 0.5);
  PanelPoint.Visible = true;
  PanelPlay.Visible = true;
  PanelManual.Visible = true;
}

// A point: the serve passes to the other side (with "PingPong"; otherwise the network's bat
// always serves), the ball is served, the scorer's caption gains one and is repainted at once,
// and the patterns of the lost approach are dropped.
void Game::ScorePoint(Label& score) {
  EndTakeover();  // a serve towards the network starts an approach of its own
  State.ServeSide = (State.ServeSide + 1) % 2;
  if (!CheckBoxPing.Checked()) State.ServeSide = 0;
  Serve();
  score.Caption = AddPoint(score.Caption);
  score.Repaint();
  ClearPending();
}

// ---------------------------------------------------------------------------------------------
// One tick. The numbered steps run in this order; each sees what the steps before it left.

void Game::TimerTimer() {
  GameState& s = State;
  ++Statistics.Ticks;

  // 0. A way to learn chosen since takes over between the network's approaches.
  if (chosenWay_ != activeWay_ && !(s.BallVX < 0)) {
    activeWay_ = chosenWay_;
    ActiveLearner().Forget();
  }
  Learner& learner = ActiveLearner();

  // 1. Motion.
  s.BallX = s.BallX + s.BallVX;
  s.BallY = s.BallY + s.BallVY;

  // 2. Gravity.
  if (CheckBoxGravity.Checked()) {
    s.BallVY = s.BallVY + Gravity;
    if (s.BallVY > MaxFallSpeed) s.BallVY = MaxFallSpeed;
  }

  // 3. Slowdown.
  if (CheckBoxSlow.Checked()) s.BallVX = s.BallVX * SlowdownFactor;

  // 4. Return by the player's bat: the ball's centre past the bat's face (strictly) and within its
  // span (ends included), however far behind the face.
  if (s.BallX > PlayerBatLeft && s.BatPlayerY - PlayerBatHeight * 0.5 <= s.BallY &&
      s.BallY <= s.BatPlayerY + PlayerBatHeight * 0.5) {
    ++Statistics.PlayerReturns;
    s.BallVX = -s.Speed;
    if (CheckBoxGravity.Checked()) {
      // -4 from the bat's top end, -2 from its centre, 0 from its bottom end.
      s.BallVY = -((s.BatPlayerY - s.BallY) + PlayerBatHeight * 0.5) / PlayerBatHeight * s.Speed * 0.5;
    } else {
      // -4 from the top end, 0 from the centre, +4 from the bottom end.
      s.BallVY = (s.BallY - s.BatPlayerY) / PlayerBatHeight * s.Speed;
    }
    learner.OpponentReturned();
    ClearPending();
  }

  // 5. Return by the network's bat. Under gravity the whole height of the player's bat is added
  // (not half the own bat's), so these returns go up at -6, -4 and -2 from top end, centre, bottom.
  if (s.BallX < NetBatLeft + NetBatWidth && s.BatNetY - NetBatHeight * 0.5 <= s.BallY &&
      s.BallY <= s.BatNetY + NetBatHeight * 0.5) {
    ++Statistics.NetworkReturns;
    if (!learner.Exploring() && !personTookOver_) ++Statistics.OwnPlayReturns;
    s.BallVX = s.Speed;
    if (CheckBoxGravity.Checked()) {
      s.BallVY = -((s.BatNetY - s.BallY) + PlayerBatHeight) / NetBatHeight * s.Speed * 0.5;
    } else {
      s.BallVY = (s.BallY - s.BatNetY) / NetBatHeight * s.Speed;
    }
    learner.NetworkReturned();
    ClearPending();
  }

  // 6. Point for the player: the ball passed the network's bat.
  if (s.BallX < 0) {
    ++Statistics.PlayerPoints;
    if (!learner.Exploring() && !personTookOver_) ++Statistics.OwnPlayMisses;
    learner.NetworkMissed();
    ScorePoint(LabelManual);
  }

  // 7. Point for the network, tested on the ball as step 6 left it.
  if (s.BallX > FieldWidth) {
    ++Statistics.NetworkPoints;
    ScorePoint(LabelPlay);
  }

  // 8, 9. The walls. The ball is not moved back inside, so a wall only ever turns BallVY towards
  // the field: reversing it whatever its direction would turn a ball that is already on its way
  // back (gravity turned it, or a bat returned it near the edge) out again, and it would stay
  // stuck beyond the edge. A contact still lets the next idle tick be recorded.
  if (s.BallY - BallHeight * 0.5 < 0) {
    if (s.BallVY < 0) s.BallVY = -s.BallVY;
    s.RecordIdle = 1;
  }
  if (s.BallY + BallHeight * 0.5 > FieldHeight) {
    if (s.BallVY > 0) s.BallVY = -s.BallVY;
    s.RecordIdle = 1;
  }

  // 10. Draw the ball.
  PanelPoint.Left = Truncate(s.BallX - BallWidth * 0.5);
  PanelPoint.Top = Truncate(s.BallY - BallHeight * 0.5);

  // 11. Show the velocities.
  SetLabelNumber(LabelVelx, "vXball ", s.BallVX, DecimalSeparator);
  SetLabelNumber(LabelVely, "vYball ", s.BallVY, DecimalSeparator);

  // 12, 13. The player's bat: a step for each arrow key held, then the automatic opponent's step
  // from where the keys left it. The teachers see the ball as it is now, or a late one as it was.
  // Where the person may take the network's bat over and steers it with the keys, the keys are
  // that bat's while the ball comes towards it.
  ballHistory_.Record(s);
  const bool takeover = TakeoverActive();
  const double playerStart = s.BatPlayerY;
  if (!takeover || CheckBoxSledovat.Checked())
    s.BatPlayerY = Stepped(s.BatPlayerY, ArrowKeys.Decide(s.BatPlayerY), s.Speed);
  if (CheckBoxSledovat.Checked()) s.BatPlayerY = Stepped(s.BatPlayerY, Opponent.Decide(s.BatPlayerY), s.Speed);

  // 14. Keep the player's bat on the field. The bat's move is what it teaches: where it ended
  // against where it started (keys and opponent that cancel out made no move), and a move cut off
  // at an edge counts as none.
  Move playerMove = s.BatPlayerY < playerStart ? Move::Up : s.BatPlayerY > playerStart ? Move::Down : Move::Stay;
  if (s.BatPlayerY - PlayerBatHeight * 0.5 < 0) {
    s.BatPlayerY = PlayerBatHeight * 0.5;
    playerMove = Move::Stay;
  }
  if (s.BatPlayerY + PlayerBatHeight * 0.5 > FieldHeight) {
    s.BatPlayerY = FieldHeight - PlayerBatHeight * 0.5;
    playerMove = Move::Stay;
  }

  // 15. Draw the player's bat.
  PanelManual.Top = Truncate(s.BatPlayerY - PlayerBatHeight * 0.5);

  // 16. The network's bat follows the network's first output, 0.5 meaning stay, or the move the
  // learner chooses instead. Field 0 of the output text is read as GetField and ReadFloat would:
  // the walker's view differs from GetField's value only in doubled quotes, where the number has
  // ended anyway.
  networkInput_.clear();
  AppendPatternText(networkInput_, State, 0);
  network_.ComputeText(networkInput_, networkOutput_);
  const double output = learner.Steer(ReadFloat(FieldWalker(networkOutput_, '-', '"').Next()));
  // The person who has taken the bat over moves it a whole step, or keeps it, instead.
  std::optional<Move> person;
  if (takeover) {
    person = PersonAtNetworkBat.Steer(s.BatNetY, CheckBoxSledovat.Checked());
  } else {
    EndTakeover();
  }
  const double step = person ? static_cast<int>(*person) * s.Speed : (output - NeutralOutput) * s.Speed * 2.0;
  const double networkBatStart = s.BatNetY;
  s.BatNetY = step + s.BatNetY;
  if (s.BatNetY - NetBatHeight * 0.5 < 0) s.BatNetY = NetBatHeight * 0.5;
  if (s.BatNetY + NetBatHeight * 0.5 > FieldHeight) s.BatNetY = FieldHeight - NetBatHeight * 0.5;
  PanelPlay.Top = Truncate(s.BatNetY - NetBatHeight * 0.5);
  SetLabelNumber(LabelY, "dYbat ", step, DecimalSeparator);  // the step before clamping
  // How it plays: its output against the teacher's rule for its own situation, coach or not.
  if (s.BallVX < 0) {
    ++Statistics.NetworkApproachTicks;
    if (NearestMove(output) == CoachTeacher.Rule(networkBatStart)) ++Statistics.PlayAgreements;
  }

  // 17. The learner records what the tick teaches, after both bats have moved; so does the person
  // who took the network's bat over.
  learner.Record({networkInput_, networkBatStart, playerMove});
  if (takeover) RecordTakeover(person);
}

bool Game::CoachTakingOver() const {
  return CheckBoxTrener.Checked() && CoachTakesOver && CheckBoxUceni.Checked() && activeWay_ == LearningWay::Imitation;
}

bool Game::TakeoverActive() const { return CoachTakingOver() && State.BallVX < 0; }

void Game::EndTakeover() {
  PersonAtNetworkBat.EndApproach();
  personSteered_ = personTookOver_ = false;
}

// Every tick the person steered, and the first after a release as a "stay" (as the player's first
// tick without a move is), with the network's own situation, as the coach's labels are kept.
void Game::RecordTakeover(std::optional<Move> person) {
  if (person) {
    ++Statistics.TakenOverTicks;
    personTookOver_ = true;
  }
  if (person || personSteered_) {
    const PendingPatterns pending = PersonAtNetworkBat.Pending();
    AppendPair(pending.inputs, pending.targets, networkInput_, TargetOf(person.value_or(Move::Stay)));
    ++Statistics.TakeoverPatterns;
    while (pending.inputs.Count() > CoachLimit) {
      pending.inputs.DeleteFirst();
      pending.targets.DeleteFirst();
    }
  }
  personSteered_ = person.has_value();
}

void Game::ChooseLearningWay(LearningWay way) { chosenWay_ = way; }

Learner& Game::ActiveLearner() { return *learners_[static_cast<std::size_t>(activeWay_)]; }

const Learner& Game::ActiveLearner() const { return LearnerOf(activeWay_); }

const Learner& Game::LearnerOf(LearningWay way) const { return *learners_[static_cast<std::size_t>(way)]; }

void Game::ForgetLearning() {
  for (Learner* learner : learners_) learner->Forget();
}

// The coach's patterns stay: the approaches the network's bat misses teach it the most.
void Game::ClearPending() {
  ListBoxInput.Clear();
  ListBoxOutput.Clear();
  State.RecordIdle = 1;
}

void Game::Replay(const GameState& start, const ReplayedTick& after) {
  if (!replayCopy_) {
    replayCopy_ = std::make_unique<Game>(network_);
    replayCopy_->SeedRandom(0);
  }
  Game& copy = *replayCopy_;
  copy.CheckBoxGravity.SetChecked(CheckBoxGravity.Checked());
  copy.CheckBoxSlow.SetChecked(CheckBoxSlow.Checked());
  copy.State = start;
  const GameStatistics before = copy.Statistics;
  do {
    copy.TimerTimer();
  } while (after(copy.State, before, copy.Statistics));
}
