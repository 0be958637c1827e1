// The entry point. --version and --help are answered first, before the application object exists,
// so that they work in a terminal without a display. Otherwise: the application object, the main
// window, the event loop; other arguments are Qt's (such as -platform offscreen) or ignored. Returns
// 0 in every case; an error that escapes is shown in a message box.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/app.h"

namespace {

constexpr const char* HelpText =
    "Usage: zelkping [Qt options]\n"
    "Opens the ZelkPing window: a small neural network learns to play pong by imitating you.\n"
    "\n"
    "  -h, --help  print this help message and exit\n"
    "  --version   print the version and exit\n"
    "\n"
    "Qt's own options apply, such as -platform offscreen or -style fusion.\n"
    "zelkping-train trains the network without the window (zelkping-train --help).\n";

// The text that --version or --help asks for, whichever comes first; null when neither is given.
const char* CommandLineAnswer(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--version") return "zelkping " ZELK_VERSION "\n";
    if (argument == "--help" || argument == "-h") return HelpText;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* answer = CommandLineAnswer(argc, argv)) {
    std::fputs(answer, stdout);
    return 0;
  }
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZelkPing"));
  QApplication::setApplicationVersion(QStringLiteral(ZELK_VERSION));
  // One language throughout: Czech, the window's own, with Qt's Czech texts for the file dialogs
  // and menus; for any other language the window's English texts beside Qt's own English ones.
  const std::unique_ptr<QTranslator> english = WindowTranslator();
  if (english != nullptr) {
    QCoreApplication::installTranslator(english.get());
  } else {
    InstallQtTranslations(application);
  }
  // Names the installed desktop entry, so that a Wayland desktop shows the window with its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("zelkping"));
  try {
    QtDialogs dialogs;
    KeyTracker keys;
    application.installEventFilter(&keys);
    TFormBase window(dialogs, keys);
    FormBase = &window;
    window.show();
    QApplication::exec();
    FormBase = nullptr;
  } catch (const std::exception& error) {
    FormBase = nullptr;
    QMessageBox::critical(nullptr, QStringLiteral("ZelkPing"), QString::fromStdString(error.what()));
  } catch (...) {
    FormBase = nullptr;
    QMessageBox::critical(nullptr, QStringLiteral("ZelkPing"), QString());
  }
  return 0;
}
