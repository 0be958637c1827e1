// The pong game, headless: the playfield's geometry, the simulation state, the serve, the game tick
// and the learners it calls, which train the network on the player's moves or by other ways. Owns
// a small model of the window's controls that the game reads and writes (check boxes, labels,
// panels, pattern lists); the window shows that model, forwards clicks and keys into it and owns
// the network and commands.
// The subsystem's table of contents, from the ground up: the ground it stands on (field.h), the
// controls model (controls.h), the teachers that say what a bat should do (teachers.h), the
// pattern texts and the recording of imitation's lessons (patterns.h), the archive and its
// learning pass (archive.h), the ways the network learns (learners.h), the learning curve
// (curve.h) and the one way a game starts (start.h); this header holds the game itself, which the
// learning view (learning_view.h) reads.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/archive.h"
#include "game/controls.h"
#include "game/curve.h"
#include "game/field.h"
#include "game/learners.h"
#include "game/patterns.h"
#include "game/start.h"
#include "game/teachers.h"
#include "network/network.h"

// The pong game with the network steering the left bat and learning from the right one. Holds the
// controls with the window's names; the network is the caller's and must outlive the game.
// Members are built in the order they are declared: the teachers, the archive and the learners
// come last, as they hold on to members declared above them.
class Game final {
private:
  // What the teachers and the learners hold on to that the game keeps to itself.
  ZELK_NETWORK& network_;
  RandomSource random_;
  BallHistory ballHistory_;  // what a late teacher sees

public:
  explicit Game(ZELK_NETWORK& network);  // controls as the window starts; random source from the clock
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  void SeedRandom(std::uint32_t seed);     // restarts RandomBelow's sequence: same seed, same game
  static std::uint32_t CalendarSeconds();  // the calendar time in seconds, the usual seed
  int RandomBelow(int n);                  // 0 <= r < n, about uniform; 0 and nothing drawn for n <= 0

  void Serve();       // snaps the bats to their drawn positions and starts the ball from ServeSide's bat
  void TimerTimer();  // one game tick

  // How the network learns. A way chosen takes over at the next tick that starts with the ball not
  // on its way to the network's bat, so that it learns from whole approaches; the learner it
  // replaces forgets what it held. "Učení" unticked, no way learns.
  void ChooseLearningWay(LearningWay way);
  LearningWay ChosenLearningWay() const { return chosenWay_; }
  LearningWay ActiveLearningWay() const { return activeWay_; }
  Learner& ActiveLearner();
  const Learner& ActiveLearner() const;
  const Learner& LearnerOf(LearningWay way) const;  // what a way is doing: its Figures
  // Whether the person takes the network's bat over where it goes wrong: the coach ticked and of
  // that kind, learning on, by imitation.
  bool CoachTakingOver() const;

  // The situation as a pattern text (PatternText): the network's view for mirror 0, the player's
  // for any other value.
  std::string InputPattern(int mirror) const;
  std::string MirrorPattern(const std::string& pattern) const;  // the pattern's mirror (MirroredPattern)
  // The player's pattern of this tick, as imitation records it (PatternRecorder::RecordPattern).
  void RecordPattern(std::string_view target);
  void LearnFromArchive();  // the archive's learning pass (Archive::Learn)
  // The learning steps between this tick and the next (Archive::LearnBetweenTicks): as many as
  // ArchiveLearning asks while learning is on and the active way learns by backpropagation, fewer
  // when `more` answers false; the steps done. The trainer calls it after every tick, the window
  // in the time left before its next tick.
  int LearnBetweenTicks(const std::function<bool()>& more = {});
  std::optional<double> ArchiveAgreement() const;  // Archive::Agreement
  void ClearPending();                             // empties the pending patterns; the next idle tick may be recorded

  // Helpers for the window's commands.
  void ResetScores();       // both scores "0"
  void ClearAllPatterns();  // empties the pending, the coach's, the own and the archived patterns
  // After a new network was built: a new learning ("Start nového učení" ticked, with its click
  // reaction if the box was not ticked), the counter at "0", no pattern kept, and the learners
  // forgetting the old network.
  void StartNewNetwork();
  // After a network was loaded, to go on learning from its weights: the file's gravity and
  // slowdown, the counter at "?" (the next pass counts from 0), learning and "Start nového
  // učení" unticked, both scores "0", and the learners forgetting the old network.
  void GoOnFromLoadedNetwork(bool gravity, bool slowdown);

  // Options (read by the tick when it needs them) and the request to start learning afresh.
  CheckBox CheckBoxGravity, CheckBoxSlow, CheckBoxUceni, CheckBoxPing, CheckBoxSledovat, CheckBoxStart;
  CheckBox CheckBoxTrener;      // the coach: off unless asked for
  bool CoachTakesOver = false;  // the coach's kind: the person takes the network's bat over, not the rule
  Label LabelPlay{"0"};         // the network's score
  Label LabelManual{"0"};       // the player's score
  Label LabelCelkem{"0"};       // learned-patterns counter, then " (archív vzorů N)"
  Label LabelVelx{"vXball"};    // the ball's velocity and the network's step of the last tick
  Label LabelVely{"vYball"};
  Label LabelY{"dYbat"};
  Panel PanelPlay{NetBatLeft, 8, NetBatWidth, NetBatHeight, false};             // the network's bat
  Panel PanelManual{PlayerBatLeft, 8, PlayerBatWidth, PlayerBatHeight, false};  // the player's bat
  Panel PanelPoint{48, 16, BallWidth, BallHeight, false};                       // the ball
  TextList ListBoxInput, ListBoxOutput;                                         // pending patterns and their targets
  TextList ListBoxInputArchiv{true}, ListBoxOutputArchiv{true};                 // the archive, oldest first
  TextList ListBoxInputTrener, ListBoxOutputTrener;  // the coach's patterns, kept until the next pass
  TextList ListBoxInputOwn, ListBoxOutputOwn;        // the network's own moves in the approach under way (successes)

  GameState State;
  GameStatistics Statistics;
  NetworkChanges WeightChanges;     // since the network was built, loaded or saved
  TeacherSettings Teaching;         // how late and unsteady the opponent and the coach are; read every tick
  WaySettings Ways;                 // the ways' own settings: read every tick and when a candidate is made
  ArchiveSettings ArchiveLearning;  // the learning steps between ticks
  KeySource* Keys = nullptr;        // the arrow keys; none pressed while null
  // Called after every step of a learning pass when set: the window lets its event loop run now
  // and then in a long pass. Returning false ends the pass there (the window is closing).
  std::function<bool()> OnLearningStep;
  std::string DecimalSeparator = ".";  // for the velocity and step labels only (any locale's, even non-ASCII)

  // The teachers, asked in every tick: the arrow keys and the automatic opponent steer the
  // player's bat and teach through its pending patterns; the coach has patterns of its own.
  PlayerKeys ArrowKeys{{ListBoxInput, ListBoxOutput}, Keys};
  AutomaticOpponent Opponent{{ListBoxInput, ListBoxOutput}, State, ballHistory_, Teaching, random_};
  Coach CoachTeacher{{ListBoxInputTrener, ListBoxOutputTrener}, State, ballHistory_, Teaching, random_};
  // The person taking the network's bat over, the coach's other kind; its lessons wait with the coach's.
  Takeover PersonAtNetworkBat{{ListBoxInputTrener, ListBoxOutputTrener}, State, ballHistory_, Teaching, random_, Keys};

  // The archive the network learns from; the pending sources register with it in the constructor.
  Archive PatternArchive{ListBoxInputArchiv, ListBoxOutputArchiv, network_,      CheckBoxStart,
                         LabelCelkem,        Statistics,          WeightChanges, OnLearningStep};

  // The learners, one per way; the tick calls the active one.
  ImitationLearner Imitation{LearnersContext()};
  SuccessLearner OwnSuccesses{LearnersContext(), {ListBoxInputOwn, ListBoxOutputOwn}};
  EvolutionLearner Evolution{LearnersContext(), network_};
  Learner NoLearning;

private:
  PatternRecorder Recorder();        // imitation's recording, on this game's lists and teachers
  LearnerContext LearnersContext();  // what the learners see of the game, and may change
  // A copy of this game from `start` with the network as it is now: this game's gravity and
  // slowdown, nobody learning, its own random source seeded 0 (nothing in an approach draws from
  // it). The ticks it plays are not counted here; the caller counts what it needs.
  void Replay(const GameState& start, const ReplayedTick& after);
  void ScorePoint(Label& score);  // serve again, add the point, drop the pending patterns
  // Whether the person may take the network's bat over in this tick: the coach on and taking over,
  // learning by imitation, the ball coming towards the network's bat.
  bool TakeoverActive() const;
  void EndTakeover();  // the approach is over: the network plays the next one until the person steps in
  void RecordTakeover(std::optional<Move> person);
  void ForgetLearning();  // every learner forgets

  std::string networkInput_, networkOutput_;  // reused by every tick
  bool personSteered_ = false;                // the person steered the network's bat in the last tick
  bool personTookOver_ = false;  // ...or in any tick of this approach, which is then not the network's own play
  LearningWay chosenWay_ = LearningWay::Imitation;
  LearningWay activeWay_ = LearningWay::Imitation;
  std::unique_ptr<Game> replayCopy_;  // where Replay plays, made at the first replay
  // The learners by way, in LearningWay's order.
  std::array<Learner*, LearningWayCount> learners_{&Imitation, &OwnSuccesses, &Evolution, &NoLearning};
};

// A number as the velocity labels show it: up to 15 significant digits, no trailing zeros, fixed
// notation unless below 0.0001 or beyond 15 integer digits, then "1.5E-7" style.
std::string FloatToGeneralText(double value, std::string_view decimalSeparator);
