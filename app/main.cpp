// The entry point: the application object, the main window, the event loop. Takes no notice of
// its arguments and returns 0 in every case; an error that escapes is shown in a message box.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZelkPing"));
  InstallQtTranslations(application);  // the file dialogs and menus in the user's language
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
