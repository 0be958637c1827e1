// Decimal numbers typed and shown in the user's language.
#include "app/decimal_field.h"

#include "network/numbers.h"

std::optional<double> ReadDecimal(const QString& text, const QLocale& locale) {
  QString number = text.trimmed();
  number.replace(locale.decimalPoint(), QStringLiteral("."));
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  number.replace(locale.negativeSign(), QStringLiteral("-"));
  return ReadWholeFloat(number.toStdString());
}

QString DecimalText(double value, const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
  return plain.toString(value, 'g', QLocale::FloatingPointShortest);
}

DecimalField::DecimalField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::editingFinished, this, &DecimalField::Finish);
}

void DecimalField::SetValue(double value) {
  value_ = value;
  setText(DecimalText(value, locale()));
  setModified(false);
}

void DecimalField::Finish() {
  if (!isModified()) return;  // Enter again, or the focus leaving, with the number as shown
  setModified(false);
  if (const std::optional<double> typed = ReadDecimal(text(), locale())) {
    emit numberTyped(*typed);
  } else {
    emit notANumber(text());
  }
}
