// Learning from patterns: the pattern texts, the player's and the coach's pending patterns, the
// learning pass over the archive (archive.h) that every way learning by backpropagation runs, and
// the replay of an approach that evolution judges its candidates on.
#include "game/game.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// `values` for a network input or target of `count` numbers; a value past the span reads 0.0.
void FillVector(ZELK_DATA& vector, std::span<const double> values, int count) {
  vector.Resize(count);  // keeps its memory when the size repeats
  for (int i = 0; i < vector.Count; ++i) {
    vector.Values[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
  }
}

}  // namespace

std::array<double, 5> SituationValues(double ballX, double ballY, double ballVX, double ballVY, double speed,
                                      double batY) {
  const double width = FieldWidth;
  const double height = FieldHeight;
  return {ballX / width, ballY / height, std::abs(ballVX) / speed, (speed * 0.5 + ballVY) / speed, batY / height};
}

void Game::AppendPattern(std::string& text, int mirror) const {
  const GameState& s = State;
  const std::array<double, 5> values =
      SituationValues(s.BallX, s.BallY, s.BallVX, s.BallVY, s.Speed, mirror == 0 ? s.BatNetY : s.BatPlayerY);
  AppendValue(text, true, mirror == 0 ? values[0] : 1.0 - values[0]);  // the player's view from the right
  for (std::size_t i = 1; i < values.size(); ++i) AppendValue(text, false, values[i]);
}

std::string Game::InputPattern(int mirror) const {
  std::string text;
  AppendPattern(text, mirror);
  return text;
}

std::string Game::MirrorPattern(const std::string& pattern) const {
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

void Game::AppendPair(TextList& inputs, TextList& outputs, const std::string& pattern, std::string_view target) const {
  inputs.Append(pattern);
  outputs.Append(target);
  inputs.Append(MirrorPattern(pattern));
  std::string mirroredTarget;
  AppendValue(mirroredTarget, true, 1.0 - ReadFloat(target));
  outputs.Append(mirroredTarget);
}

void Game::RecordPattern(std::string_view target) {
  GameState& s = State;
  if (!(s.BallVX > 0) || target.empty() || !CheckBoxUceni.Checked()) return;
  if (target != TargetNone || s.RecordIdle == 1) AppendPair(ListBoxInput, ListBoxOutput, InputPattern(1), target);
  // Of a run of ticks without a move only the first is recorded.
  s.RecordIdle = target != TargetNone ? 1 : 0;
}

// Every label is kept, "0.5" included, unlike the player's runs of idle ticks: a network that
// plays well keeps its bat where the ball will arrive, tick after tick, and "stay" there is the
// lesson. Kept only once a run, the archive holds little but "move" labels, and about one network
// in four (5-10-1) pushes its outputs to 0 and 1 until its hidden neurons saturate alike and it
// stops improving at 86-90 % of the balls; with every label kept, every one learned (98-100 %).
void Game::RecordCoachPattern(const std::string& networkView, double networkBatY) {
  if (!(State.BallVX < 0) || !CheckBoxTrener.Checked() || !CheckBoxUceni.Checked()) return;
  const PendingPatterns pending = CoachTeacher.Pending();
  AppendPair(pending.inputs, pending.targets, networkView, TargetOf(CoachTeacher.Decide(networkBatY)));
  ++Statistics.CoachPatterns;
  while (pending.inputs.Count() > CoachLimit) {
    pending.inputs.DeleteFirst();
    pending.targets.DeleteFirst();
  }
}

void Game::LearnFromArchive() {
  ++Statistics.LearningPasses;

  // 1. Archive the pending patterns: the player's bat's (the keys' and the opponent's, which
  // ClearPending empties afterwards), then the coach's and the network's own successes', which
  // only wait for this pass.
  archive_.TakePending();

  // 2. Learn every archived pattern once, oldest first. A ticked CheckBoxStart makes the first
  // step start from new random weights; unticking it runs its click reaction.
  for (int i = 0; i < ListBoxInputArchiv.Count(); ++i) {
    LearnArchived(i, CheckBoxStart.Checked() ? 0 : 1);
    CheckBoxStart.SetChecked(false);
    ++Statistics.LearningSteps;
    if (OnLearningStep && !OnLearningStep()) break;
  }

  // 3. Count the steps of this pass into the counter, in 64 bits.
  const std::int64_t learned = ReadInteger(LabelCelkem.Caption);
  const std::int64_t archived = ListBoxInputArchiv.Count();
  const std::int64_t total = learned <= std::numeric_limits<std::int64_t>::max() - archived
                                 ? learned + archived
                                 : std::numeric_limits<std::int64_t>::max();
  LabelCelkem.Caption.clear();
  AppendInteger(LabelCelkem.Caption, total);

  // 4. Trim the archive, oldest first.
  archive_.Trim();

  // 5. Show the archive's size.
  LabelCelkem.Caption += " (archív vzorů ";
  AppendInteger(LabelCelkem.Caption, ListBoxInputArchiv.Count());
  LabelCelkem.Caption += ")";
}

// One learning step on archived pattern `index`, from the numbers the archive read from its texts:
// exactly LearnText on the two texts. An empty network does nothing; otherwise the vectors get
// the sizes of the input and output layers, fields the text lacks reading 0.0.
// The step's squared error comes from the output neurons, which keep the outputs its forward pass
// gave, before the weights changed.
void Game::LearnArchived(int index, int keep) {
  if (network_.LayerCount == 0) return;
  FillVector(learnInput_, ListBoxInputArchiv.Values(index), network_.Layers[0].NeuronCount);
  const ZELK_LAYER& outputs = network_.Layers[static_cast<std::size_t>(network_.LayerCount - 1)];
  FillVector(learnTarget_, ListBoxOutputArchiv.Values(index), outputs.NeuronCount);
  network_.Learn(learnInput_, learnTarget_, keep);
  if (network_.LayerCount < 2 || outputs.NeuronCount == 0) return;  // nothing learned
  WeightChanges.Changed();
  double squares = 0.0;
  for (int j = 0; j < outputs.NeuronCount; ++j) {
    const double error =
        learnTarget_.Values[static_cast<std::size_t>(j)] - outputs.Neurons[static_cast<std::size_t>(j)].Output;
    squares += error * error;
  }
  Statistics.SquaredError += squares / outputs.NeuronCount;
}

std::optional<double> Game::ArchiveAgreement() const {
  const std::array<std::int64_t, 3> now = {Statistics.Ticks, Statistics.LearningPasses, ListBoxInputArchiv.Count()};
  if (archiveAgreementAt_ == now) return archiveAgreement_;
  archiveAgreementAt_ = now;
  archiveAgreement_ = archive_.Agreement(network_, evaluation_);
  return archiveAgreement_;
}

// The coach's patterns stay: the approaches the network's bat misses teach it the most.
void Game::ClearPending() {
  ListBoxInput.Clear();
  ListBoxOutput.Clear();
  State.RecordIdle = 1;
}

void Game::ResetScores() {
  LabelPlay.Caption = "0";
  LabelManual.Caption = "0";
}

void Game::ClearAllPatterns() {
  ListBoxInput.Clear();
  ListBoxOutput.Clear();
  ListBoxInputTrener.Clear();
  ListBoxOutputTrener.Clear();
  ListBoxInputOwn.Clear();
  ListBoxOutputOwn.Clear();
  ListBoxInputArchiv.Clear();
  ListBoxOutputArchiv.Clear();
}

void Game::StartNewNetwork() {
  WeightChanges.Kept();
  CheckBoxStart.SetChecked(true);  // its first learning step draws new weights
  LabelCelkem.Caption = "0";
  ClearAllPatterns();
  ForgetLearning();
}

void Game::GoOnFromLoadedNetwork(bool gravity, bool slowdown) {
  CheckBoxGravity.SetChecked(gravity);
  CheckBoxSlow.SetChecked(slowdown);
  WeightChanges.Kept();
  LabelCelkem.Caption = "?";  // no number: the next learning pass counts from 0
  CheckBoxUceni.SetChecked(false);
  CheckBoxStart.SetChecked(false);  // keep the loaded weights when learning goes on
  ResetScores();
  ForgetLearning();
}

void Game::Replay(
    const GameState& start,
    const std::function<bool(const GameState&, const GameStatistics& before, const GameStatistics& now)>& after) {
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
