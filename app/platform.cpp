// What the window needs of the desktop: file dialogs, the message box, the key state of the
// arrow keys whatever has the focus, clickable labels, the tooltip delay and Qt's own texts in the
// user's language.
#include "app/app.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QPushButton>
#include <QTranslator>

namespace {

QString RunFileDialog(QWidget* parent, const QString& directory, const QString& fileName, bool save) {
  // No title of our own: Qt names the dialog ("Otevřít", "Uložit jako") in the user's language.
  QFileDialog dialog(parent, QString(), directory, QtDialogs::NetworkFileFilter());
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!fileName.isEmpty()) dialog.selectFile(fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

class HintPauseStyle : public QProxyStyle {
public:
  explicit HintPauseStyle(int milliseconds) : milliseconds_(milliseconds) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return milliseconds_;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

private:
  int milliseconds_;
};

// Turns a long plain tooltip into a paragraph of rich text as it is about to show: Qt lays rich
// text out at about 80 average characters and wraps it, where a plain one stays on one line.
class ToolTipWrapper : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const QString tip = widget->toolTip();
    if (tip.size() <= ShortTip || Qt::mightBeRichText(tip)) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), QStringLiteral("<p>") + tip.toHtmlEscaped() + QStringLiteral("</p>"), widget,
                       QRect(), widget->toolTipDuration());
    return true;
  }

private:
  static constexpr int ShortTip = 60;  // characters that read well on one line
};

}  // namespace

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale) {
  // "qt" loads the translations of every Qt module that has one for the language; the
  // translator lives as long as the application that uses it.
  auto* translator = new QTranslator(&application);
  if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

bool IsCzech(const QLocale& locale) {
  const QStringList languages = locale.uiLanguages();
  return languages.isEmpty() ? locale.language() == QLocale::Czech
                             : QLocale(languages.first()).language() == QLocale::Czech;
}

std::unique_ptr<QTranslator> WindowTranslator(const QLocale& locale) {
  if (IsCzech(locale)) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral(":/i18n/zelkping_en.qm"))) return nullptr;
  return translator;
}

QString QtDialogs::NetworkFileFilter() { return tr("Soubory INI (*.ini)"); }

QString QtDialogs::OpenFileName(QWidget* parent, const QString& directory, const QString& fileName) {
  return RunFileDialog(parent, directory, fileName, false);
}

QString QtDialogs::SaveFileName(QWidget* parent, const QString& directory, const QString& fileName) {
  return RunFileDialog(parent, directory, fileName, true);
}

void QtDialogs::ShowError(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, QStringLiteral("ZelkPing"), message);
}

Dialogs::SaveAnswer QtDialogs::AskSaveLearned(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("ZelkPing"), tr("Uložit naučenou síť?"), QMessageBox::NoButton,
                  parent);
  QPushButton* save = box.addButton(tr("Uložit"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(tr("Neukládat"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(tr("Zrušit"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveAnswer::Save;
  if (box.clickedButton() == discard) return SaveAnswer::Discard;
  return SaveAnswer::Cancel;
}

bool KeyTracker::Query(Key& key) {
  const bool pressed = key.down || key.latched;
  key.latched = false;
  return pressed;
}

bool KeyTracker::UpPressed() { return Query(up_); }

bool KeyTracker::DownPressed() { return Query(down_); }

bool KeyTracker::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* keyEvent = static_cast<QKeyEvent*>(event);
      Key* key = keyEvent->key() == Qt::Key_Up ? &up_ : keyEvent->key() == Qt::Key_Down ? &down_ : nullptr;
      if (key == nullptr) break;
      if (event->type() == QEvent::KeyPress) {
        key->down = true;
        key->latched = true;
      } else if (!keyEvent->isAutoRepeat()) {
        key->down = false;
      }
      // In the main window the arrows steer the bat and must not move the focus between its
      // controls; a dialog (the file dialogs) keeps them for its own lists.
      auto* widget = qobject_cast<QWidget*>(watched);
      return widget != nullptr && qobject_cast<QDialog*>(widget->window()) == nullptr;
    }
    case QEvent::ApplicationDeactivate:
      // A key released while another application had the focus never reaches us.
      up_.down = false;
      down_.down = false;
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) { event->accept(); }

// A click is the left button pressed and released over the label.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

void WrapLongToolTips() {
  const QString name = QStringLiteral("ToolTipWrapper");
  if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly) != nullptr) return;
  auto* wrapper = new ToolTipWrapper(qApp);
  wrapper->setObjectName(name);
  qApp->installEventFilter(wrapper);
}

void SetHintPause(int milliseconds) {
  if (QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay) == milliseconds) return;
  QApplication::setStyle(new HintPauseStyle(milliseconds));
}
