// The game's learning as its callers ask for it: the pattern texts, the player's recording and the
// archive's learning pass and agreement on this game's lists, and the window's commands around a
// new or loaded network and its patterns.
#include "game/game.h"

std::string Game::InputPattern(int mirror) const { return PatternText(State, mirror); }

std::string Game::MirrorPattern(const std::string& pattern) const { return MirroredPattern(pattern); }

void Game::RecordPattern(std::string_view target) { Recorder().RecordPattern(target); }

void Game::LearnFromArchive() { PatternArchive.Learn(); }

int Game::LearnBetweenTicks(const std::function<bool()>& more) {
  if (ArchiveLearning.stepsPerTick == 0 || !CheckBoxUceni.Checked() || !LearnsByBackpropagation(activeWay_)) return 0;
  return PatternArchive.LearnBetweenTicks(ArchiveLearning.stepsPerTick, more);
}

std::optional<double> Game::ArchiveAgreement() const { return PatternArchive.Agreement(); }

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
  PatternArchive.Clear();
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
