// The pong game, headless: the playfield's geometry, the simulation state, the serve, the game tick
// and the imitation learning that trains the network on the player's moves. Owns a small model of
// the window's controls that the game reads and writes (check boxes, labels, panels, pattern lists);
// the window shows that model, forwards clicks and keys into it and owns the network and commands.
// The teachers that say what a bat should do are teachers.h's, the ways the network learns
// (imitation among them) learners.h's. Also the one way a game starts, in the window and in the
// trainer, and the learning curve (both bats' return rates per block of rallies) that both cut from
// the game's statistics.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/learners.h"
#include "game/teachers.h"
#include "network/network.h"

// ---- Playfield geometry, in pixels: origin at the top left, y downwards --------------------------

constexpr int FieldWidth = 809;
constexpr int FieldHeight = 537;
constexpr int NetBatLeft = 8;  // the network's bat (left) never leaves this x
constexpr int NetBatWidth = 16;
constexpr int NetBatHeight = 74;
constexpr int PlayerBatLeft = 784;  // the player's bat (right) never leaves this x
constexpr int PlayerBatWidth = 16;
constexpr int PlayerBatHeight = 74;
constexpr int BallWidth = 8;
constexpr int BallHeight = 8;
constexpr int ArchiveLimit = 10000;  // archived pattern pairs kept between learning passes
constexpr int CoachLimit = 10000;    // the coach's pattern pairs waiting for a pass; the oldest go first

// The network's shape the window and the trainer start with: five inputs, one output.
inline constexpr char DefaultShape[] = "5-3-10-1";

// The five values of the network's view of a situation, in the pattern's order: the ball's x and y
// as shares of the field, its x speed as a share of the serve's speed, its y speed shifted by half
// that speed as a share of it, and the height of the bat that sees it as a share of the field.
// The one encoding of the game's patterns and of the decision picture's inputs.
std::array<double, 5> SituationValues(double ballX, double ballY, double ballVX, double ballVY, double speed,
                                      double batY);

// ---- The window's controls, as far as the game uses them -----------------------------------------

// A check box. Changing its state from code runs its click reaction at once, nested, exactly as a
// user's click does; setting the state it already has runs nothing. A user's click is
// SetChecked(!Checked()).
class CheckBox {
public:
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);  // on a change of state runs OnClick (if set) before returning

  std::function<void()> OnClick;  // the click reaction; empty for none

private:
  bool checked_ = false;
};

// A label: its caption, and a request to repaint it at once (the window sets the hook).
struct Label {
  explicit Label(std::string caption = "") : Caption(std::move(caption)) {}

  std::string Caption;
  std::function<void()> OnRepaint;  // empty: repainting does nothing
  void Repaint() const;             // runs OnRepaint if set
};

// A panel of the playfield: position relative to the playfield, size, visibility.
struct Panel {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Visible = false;
};

// An ordered list of texts (a hidden list box of the window). Bad indexes are never errors.
// A list made with keepValues also reads every text it takes as a pattern, once, and keeps the
// numbers beside it, so that a learning pass does not read the texts again.
class TextList {
public:
  explicit TextList(bool keepValues = false);

  void Append(std::string_view text);         // at the end
  const std::string& Entry(int index) const;  // "" outside 0 .. Count()-1; valid until a change
  int Count() const;
  void DeleteFirst();  // does nothing on an empty list
  void Clear();

  // Entry `index` read as a pattern exactly as LearnText reads it: the number at the start of
  // field 0, 1, ... (0.0 for an empty or non-numeric field). Fields past the span read 0.0, as a
  // missing field does. Empty outside the list and for a list made without keepValues.
  std::span<const double> Values(int index) const;

private:
  struct Item {
    std::string text;
    std::size_t firstValue;  // its values in values_
    std::size_t valueCount;
  };
  void RemoveDeleted();

  bool keepValues_;
  std::vector<Item> items_;       // the entries from deletedItems_ on, in order
  std::vector<double> values_;    // the entries' values, in the same order
  std::size_t deletedItems_ = 0;  // deleted from the front, kept until they are half the list
  std::size_t deletedValues_ = 0;
};

// The arrow keys: per call, whether the key is down now or was pressed since the previous call.
class KeySource {
public:
  virtual ~KeySource() = default;
  virtual bool UpPressed() = 0;
  virtual bool DownPressed() = 0;
};

// ---- The game --------------------------------------------------------------------------------------

// The simulation state. Positions are centres, velocities pixels per tick.
struct GameState {
  double BallX = 0.0;
  double BallY = 0.0;
  double BallVX = 0.0;        // > 0 towards the player's (right) bat
  double BallVY = 0.0;        // > 0 downwards
  double Speed = 8.0;         // the ball's x speed after a serve or return; one bat step
  double BatNetY = 0.0;       // centre of the network's bat
  double BatPlayerY = 0.0;    // centre of the player's bat
  int ServeSide = 0;          // 0: the network's bat serves next; other values: the player's
  double FollowOffset = 0.0;  // aim offset of the automatic opponent (whole numbers)
  int RecordIdle = 1;         // 1: the next tick without a move may be recorded
};

// What the ticks did, for a trainer that runs the game without a window; the game only counts.
struct GameStatistics {
  std::int64_t Ticks = 0;
  std::int64_t PlayerReturns = 0;   // returns by the player's (right) bat
  std::int64_t NetworkReturns = 0;  // returns by the network's (left) bat
  std::int64_t PlayerPoints = 0;
  std::int64_t NetworkPoints = 0;
  std::int64_t LearningPasses = 0;
  std::int64_t LearningSteps = 0;  // archived patterns gone through, as the counter counts them
  std::int64_t CoachPatterns = 0;  // situations the coach labelled, each kept with its mirror
  // How the network plays against what it is taught: the ticks in which the ball flew towards its
  // bat, and of them those in which its output was nearest the target the teacher's rule gives
  // for its own situation (Coach::Rule), whether the coach teaches or not.
  std::int64_t NetworkApproachTicks = 0;
  std::int64_t PlayAgreements = 0;
  double SquaredError = 0.0;  // the learning steps' (target - output)^2, the mean over the outputs, summed
  // Of the network's returns and of the balls that passed it, those in approaches it played on its
  // own output, without a learner's exploring: how it plays now (with evolution, the best network
  // so far).
  std::int64_t OwnPlayReturns = 0;
  std::int64_t OwnPlayMisses = 0;
  // Evolution: the ticks played on copies of the game to judge candidates (counted in Ticks too),
  // the candidates judged and those that replaced the network.
  std::int64_t JudgedTicks = 0;
  std::int64_t Candidates = 0;
  std::int64_t Improvements = 0;
};

// Whether the network's weights changed since it was built, loaded or saved. Every change the game
// makes counts (a learning step, an evolution candidate taken over); building and loading mark the
// network kept, and so does the window when it saves it. The window asks before closing on a
// network with changes not kept.
class NetworkChanges {
public:
  void Changed() { ++changes_; }
  void Kept() { kept_ = changes_; }
  bool SinceKept() const { return changes_ != kept_; }

private:
  std::int64_t changes_ = 0;
  std::int64_t kept_ = 0;
};

// The pong game with the network steering the left bat and learning from the right one. Holds the
// controls with the window's names; the network is the caller's and must outlive the game.
class Game {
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

  // The situation as a pattern text of five values: the network's view for mirror 0, the
  // player's (x mirrored, the player's bat) for any other value. Negative values are quoted.
  std::string InputPattern(int mirror) const;
  // The pattern reflected about the horizontal centre line (values 2, 4 and 5 become 1 - value),
  // computed from the text's numbers; unreadable fields read 0.
  std::string MirrorPattern(const std::string& pattern) const;
  // Appends the pattern and its mirror, with the target and the mirrored target.
  void AppendPair(TextList& inputs, TextList& outputs, const std::string& pattern, std::string_view target) const;
  // Records the player's-view pattern and its mirror with their targets, while the ball comes
  // towards the player and learning is on; of a run of ticks without a move only the first.
  void RecordPattern(std::string_view target);
  // The coach ("Trenér"): while the ball comes towards the network's bat, with the coach and
  // learning on, labels the pattern the network's bat computed from in this tick (`networkView`,
  // taken with its bat at `networkBatY`) with the coach's move from there and keeps it and its
  // mirror in its pending patterns, at most CoachLimit pairs, every "0.5" label included. The
  // next learning pass archives them.
  void RecordCoachPattern(const std::string& networkView, double networkBatY);
  // Archives the pending patterns (the player's bat's, then the coach's, then the network's own
  // successes'), learns every archived pattern once,
  // counts them in LabelCelkem (a caption without a leading number counts from 0) and trims the archive.
  void LearnFromArchive();
  void ClearPending();  // empties the pending patterns; the next idle tick may be recorded

  // The share of archived patterns for which the network's first output is nearest the pattern's
  // own target (0, 0.5 or 1): how much of what it was shown it has learned. Computed without
  // touching the network, and again only after a tick, a learning pass or a change of the
  // archive's size (several curves ending a block in one tick measure once); none for an empty
  // archive or network.
  std::optional<double> ArchiveAgreement() const;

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
  CheckBox CheckBoxTrener;    // the coach: off unless asked for
  Label LabelPlay{"0"};       // the network's score
  Label LabelManual{"0"};     // the player's score
  Label LabelCelkem{"0"};     // learned-patterns counter, then " (archív vzorů N)"
  Label LabelVelx{"vXball"};  // the ball's velocity and the network's step of the last tick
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
  NetworkChanges WeightChanges;  // since the network was built, loaded or saved
  TeacherSettings Teaching;      // how late and unsteady the opponent and the coach are; read every tick
  WaySettings Ways;              // the ways' own settings: read every tick and when a candidate is made
  KeySource* Keys = nullptr;     // the arrow keys; none pressed while null
  // Called after every step of a learning pass when set: the window lets its event loop run now
  // and then in a long pass. Returning false ends the pass there (the window is closing).
  std::function<bool()> OnLearningStep;
  std::string DecimalSeparator = ".";  // for the velocity and step labels only (any locale's, even non-ASCII)

private:
  RandomSource random_;
  BallHistory ballHistory_;  // what a late teacher sees

public:
  // The teachers, asked in every tick: the arrow keys and the automatic opponent steer the
  // player's bat and teach through its pending patterns; the coach has patterns of its own.
  PlayerKeys ArrowKeys{{ListBoxInput, ListBoxOutput}, Keys};
  AutomaticOpponent Opponent{{ListBoxInput, ListBoxOutput}, State, ballHistory_, Teaching, random_};
  Coach CoachTeacher{{ListBoxInputTrener, ListBoxOutputTrener}, State, ballHistory_, Teaching, random_};

private:
  void ScorePoint(Label& score);  // serve again, add the point, drop the pending patterns
  void AppendPattern(std::string& text, int mirror) const;
  void LearnArchived(int index, int keep);
  void ForgetLearning();  // every learner forgets

  ZELK_NETWORK& network_;
  ZELK_DATA learnInput_, learnTarget_;        // reused by every learning step
  std::string networkInput_, networkOutput_;  // reused by every tick
  // ArchiveAgreement's working room and its last value, with the tick, the learning pass and the
  // archive's size it was computed at.
  mutable EvaluationScratch evaluation_;
  mutable std::optional<double> archiveAgreement_;
  mutable std::array<std::int64_t, 3> archiveAgreementAt_ = {-1, -1, -1};
  LearningWay chosenWay_ = LearningWay::Teacher;
  LearningWay activeWay_ = LearningWay::Teacher;

public:
  // The learners, one per way; the tick calls the active one.
  ImitationLearner Imitation{*this};
  SuccessLearner OwnSuccesses{*this, {ListBoxInputOwn, ListBoxOutputOwn}, random_};
  EvolutionLearner Evolution{*this, network_, random_};
  Learner NoLearning;
};

// ---- How a game starts -------------------------------------------------------------------------------

// The start of a game, the same in the window and in the trainer: the random source seeded, the
// network built anew or taken as the caller loaded it, the switches set, and the first serve.
struct GameStart {
  std::uint32_t seed = 0;            // the game's random source (the weights' is RandomWeight's)
  std::string shape = DefaultShape;  // a new network of this shape ("Vytvořit síť")...
  bool loaded = false;               // ...or the caller's loaded one, learning going on from its weights ("Načíst")
  bool gravity = false;              // with `loaded`: the file's settings, or these when set
  bool slowdown = false;
  bool pingpong = false;                   // "PingPong": serves from both sides
  bool opponent = false;                   // "Sledovat míč": the automatic opponent plays the player's bat
  bool coach = false;                      // "Trenér"
  bool learning = false;                   // "Učení"
  TeacherSettings teacher;                 // how late and unsteady the opponent and the coach are
  LearningWay way = LearningWay::Teacher;  // how the network learns, from the first tick
  WaySettings ways;
};
// A new network: built from the shape with the weights RandomWeight's source gives, and a new
// learning (Game::StartNewNetwork). A loaded one: Game::GoOnFromLoadedNetwork with the gravity
// and slowdown given. Then the switches, then the serve. False when Build refused the shape (its
// network is then empty); the game is started all the same.
bool StartGame(Game& game, ZELK_NETWORK& network, const GameStart& start);

// ---- The learning curve: both bats' return rates per block of rallies ---------------------------

// One point of the learning curve: a block of rallies (a rally ends at a point of either side) and
// how the balls that reached each bat ended in it.
struct CurveBlock {
  std::int64_t firstRally = 0;      // counted from 1
  std::int64_t rallies = 0;         // the block's size; only the last block may be short
  std::int64_t endTick = 0;         // ticks played since the curve started, when the block ended
  std::int64_t networkReturns = 0;  // balls the network's bat returned
  std::int64_t playerPoints = 0;    // balls that passed the network's bat
  std::int64_t playerReturns = 0;   // balls the player's bat returned
  std::int64_t networkPoints = 0;   // balls that passed the player's bat
  // What the network learned against how it plays (GameStatistics has the same counts).
  std::int64_t networkApproachTicks = 0;
  std::int64_t playAgreements = 0;
  std::int64_t learningSteps = 0;
  double squaredError = 0.0;
  std::optional<double> archiveAgreement;  // Game::ArchiveAgreement when the block ended; none: not measured
  // The balls that reached the network's bat in approaches it played on its own output (see
  // GameStatistics): returned, and passed.
  std::int64_t ownPlayReturns = 0;
  std::int64_t ownPlayMisses = 0;
};

// returned / (returned + missed); none when no ball came.
std::optional<double> ReturnRate(std::int64_t returned, std::int64_t missed);
// The drift between what the network learned and how it plays, over a block: the share of its
// ticks that agreed with the teacher's rule (none without such ticks), and the learning steps'
// mean squared error (none without steps).
std::optional<double> PlayAgreement(const CurveBlock& block);
std::optional<double> MeanSquaredError(const CurveBlock& block);
// Two neighbouring blocks as one: the counts added up, the archive's agreement the later block's.
CurveBlock MergeBlocks(const CurveBlock& earlier, const CurveBlock& later);
// The counts of a block between two points of a game (its rallies, ticks and archive's agreement unset).
CurveBlock BlockBetween(const GameStatistics& start, const GameStatistics& end);
// returns / (returns + balls that passed) for that bat; none when no ball reached it in the block.
std::optional<double> NetworkReturnRate(const CurveBlock& block);
std::optional<double> PlayerReturnRate(const CurveBlock& block);
// The network's return rate in the approaches it played on its own output; none when none ended.
std::optional<double> OwnPlayReturnRate(const CurveBlock& block);

// Both bats' return rates between two points of a game (all balls that reached each bat, whole
// rallies or not); none for a bat no ball reached.
struct ReturnRates {
  std::optional<double> network;
  std::optional<double> opponent;
};
ReturnRates RatesBetween(const GameStatistics& start, const GameStatistics& end);
// The balls behind those rates: each bat's returns and the balls that passed it.
struct BallCounts {
  std::int64_t networkReturns = 0, networkMissed = 0, opponentReturns = 0, opponentMissed = 0;
};
BallCounts CountsBetween(const GameStatistics& start, const GameStatistics& end);

// The curve, cut from the game's statistics after every tick: the same ticks give the same blocks,
// in the window and in the trainer.
class LearningCurve {
public:
  // Counts from the statistics `start` on (a game that has played before); blockRallies < 1 counts as 1.
  explicit LearningCurve(std::int64_t blockRallies, const GameStatistics& start = {});

  // After each tick; cheap unless a rally ended. With the game, a block that ends takes the
  // archive's agreement (Game::ArchiveAgreement) then.
  void Record(const GameStatistics& statistics, const Game* game = nullptr);
  // Ends a short last block at its last rally's end, if it has any rally (its archive's agreement,
  // with the game, as it is now).
  void Finish(const Game* game = nullptr);
  // Doubles the block while the curve is counted: the blocks so far merge in pairs, and an unpaired
  // last one goes back into the running block. The blocks are then exactly those a curve counted
  // with the doubled block from the start would have. Not after Finish.
  void DoubleBlock();

  const std::vector<CurveBlock>& Blocks() const { return blocks_; }
  std::int64_t BlockRallies() const { return blockRallies_; }
  std::int64_t Rallies() const { return rallies_; }  // rallies ended since the start
  // The rallies ended since the last block, as the short block Finish would make of them; none
  // when there are none.
  std::optional<CurveBlock> RunningBlock() const;
  // Each bat's return rate over the last (up to) RecentRallies rallies; none before a ball reached it.
  std::optional<double> RecentNetworkReturnRate() const;
  std::optional<double> RecentPlayerReturnRate() const;

  static constexpr int RecentRallies = 100;

private:
  // The balls that reached each bat in one rally.
  struct RallyCounts {
    std::int64_t networkReturns = 0, playerPoints = 0, playerReturns = 0, networkPoints = 0;
  };
  void EndRally(const GameStatistics& statistics, const Game* game);
  std::optional<double> RecentReturnRate(std::int64_t RallyCounts::*returns, std::int64_t RallyCounts::*passes) const;
  CurveBlock BlockUpTo(const GameStatistics& statistics) const;
  void EndBlock(const GameStatistics& statistics, const Game* game);

  std::int64_t blockRallies_;
  GameStatistics start_;  // the statistics when the curve started
  std::int64_t rallies_ = 0;
  std::int64_t lastPoints_ = 0;      // points of both sides when the last rally ended
  std::int64_t openFirstRally_ = 1;  // the block being played: its first rally
  GameStatistics openStart_;         // and the statistics at its start
  GameStatistics rallyStart_;        // the statistics when the current rally started
  std::vector<CurveBlock> blocks_;
  RallyCounts recent_[RecentRallies] = {};  // the last rallies, in a ring
};

// How many blocks hold `blockRallies` rallies: all but a short last one (only the last can be short).
std::size_t FullBlocks(const std::vector<CurveBlock>& blocks, std::int64_t blockRallies);

// A number as the velocity labels show it: up to 15 significant digits, no trailing zeros, fixed
// notation unless below 0.0001 or beyond 15 integer digits, then "1.5E-7" style.
std::string FloatToGeneralText(double value, std::string_view decimalSeparator);
