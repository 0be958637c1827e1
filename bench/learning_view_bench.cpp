// What the learning view costs the game: the window's burst of 1000 ticks, learning with a full
// archive, with the view closed and open (between bursts the event loop runs, untimed, so that the
// view refreshes and paints as often as it would, at most 10 times a second), and one refresh of
// the view with its layout and paint for a small and a large network. Offscreen; run pinned to
// one core, with repetitions:
//   taskset -c 0 out/dev/bench/learning_view_bench --benchmark_repetitions=6
//     --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <QApplication>
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "app/app.h"
#include "app/learning_view.h"
#include "tests/support/cases.h"

namespace {

class NoDialogs : public Dialogs {
public:
  QString OpenFileName(QWidget*, const QString&, const QString&) override { return {}; }
  QString SaveFileName(QWidget*, const QString&, const QString&) override { return {}; }
  void ShowError(QWidget*, const QString&) override {}
  SaveAnswer AskSaveLearned(QWidget*) override { return SaveAnswer::Discard; }
};

class NoKeys : public KeySource {
public:
  bool UpPressed() override { return false; }
  bool DownPressed() override { return false; }
};

// The window as the fast cycle trains in it: the automatic opponent, the coach, learning on, the
// archive full, the same seed every time, so that both variants play the same ticks.
std::unique_ptr<TFormBase> TrainingWindow(NoDialogs& dialogs, NoKeys& keys, const char* shape) {
  auto form = std::make_unique<TFormBase>(dialogs, keys);
  form->Timer->stop();
  form->game.State = GameState{};
  form->game.SeedRandom(1);
  FixRandomWeightSeed(1);
  form->EditNet->setText(QString::fromLatin1(shape));
  form->ButtonBuildClick();
  FixRandomWeightSeed(std::nullopt);
  const PatternSet patterns = GamePatterns(ArchiveLimit, 1);
  for (int i = 0; i < ArchiveLimit; ++i) {
    form->game.ListBoxInputArchiv.Append(patterns.inputs[static_cast<std::size_t>(i)]);
    form->game.ListBoxOutputArchiv.Append(patterns.targets[static_cast<std::size_t>(i)]);
  }
  form->CheckBoxSledovat->setChecked(true);
  form->CheckBoxTrener->setChecked(true);
  form->CheckBoxUceni->setChecked(true);
  form->game.Serve();
  form->show();
  return form;
}

void BM_WindowBurstLearningFullArchive(benchmark::State& state) {
  const bool viewOpen = state.range(0) != 0;
  NoDialogs dialogs;
  NoKeys keys;
  std::unique_ptr<TFormBase> form = TrainingWindow(dialogs, keys, "5-3-10-1");
  form->CheckBoxPrubeh->setChecked(viewOpen);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    form->ButtonNaucitClick();
    state.PauseTiming();
    QCoreApplication::processEvents();  // the view's refresh and paint when one is due
    state.ResumeTiming();
  }
  if (viewOpen) state.counters["view refreshes"] = form->View->Refreshes();
  state.counters["learning passes"] = static_cast<double>(form->game.Statistics.LearningPasses);
  form->CheckBoxPrubeh->setChecked(false);
  form->close();
}
BENCHMARK(BM_WindowBurstLearningFullArchive)
    ->ArgName("view")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// One refresh (the decision picture, the words), with the layout and paint that follow it.
void BM_ViewRefreshAndPaint(benchmark::State& state) {
  const char* const shapes[] = {"5-3-10-1", "5-200-200-1"};
  NoDialogs dialogs;
  NoKeys keys;
  std::unique_ptr<TFormBase> form = TrainingWindow(dialogs, keys, shapes[state.range(0)]);
  form->CheckBoxPrubeh->setChecked(true);
  form->View->RefreshTimer()->stop();
  for (auto _ : state) {
    form->View->Refresh();
    QCoreApplication::processEvents();  // the layout and the paint, as the event loop runs them
  }
  state.SetLabel(shapes[state.range(0)]);
  state.counters["picture side"] = DecisionPicture::SideFor(Network);
  form->CheckBoxPrubeh->setChecked(false);
  form->close();
}
BENCHMARK(BM_ViewRefreshAndPaint)->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QTemporaryDir settings;  // the user's own settings stay untouched
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
