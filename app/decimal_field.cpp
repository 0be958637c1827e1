// Decimal numbers typed and shown in the user's language.
#include "app/decimal_field.h"

#include "network/numbers.h"

// The locale's decimal point and any comma become ".", and the locale's minus sign becomes "-",
// before ReadWholeFloat reads the text, so "0,01" gives 0.01 on a Czech or an English desktop.
std::optional<double> ReadDecimal(const QString& text, const QLocale& locale) {
  QString number = text.trimmed();
  number.replace(locale.decimalPoint(), QStringLiteral("."));
  number.replace(QLatin1Char(','), QLatin1Char('.'));
  number.replace(locale.negativeSign(), QStringLiteral("-"));
  return ReadWholeFloat(number.toStdString());
}

namespace {

// Shown numbers carry no group separator: 12345.5 gives "12345,5" on a Czech desktop, not a
// grouped form.
QLocale WithoutGroups(const QLocale& locale) {
  QLocale plain = locale;
  plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
  return plain;
}

}  // namespace

QString DecimalText(double value, const QLocale& locale) {
  // FloatingPointShortest gives the fewest digits that still mean the same double: 0.01 shows as
  // "0,01", not "0,010000".
  return WithoutGroups(locale).toString(value, 'g', QLocale::FloatingPointShortest);
}

QString FixedText(double value, int decimals, const QLocale& locale) {
  return WithoutGroups(locale).toString(value, 'f', decimals);
}

QString SignificantText(double value, int digits, const QLocale& locale) {
  return WithoutGroups(locale).toString(value, 'g', digits);
}

QString PercentText(std::optional<double> share, const QLocale& locale) {
  if (!share) return QStringLiteral("–");
  // A share of 0.756 becomes 75.6, rounded to one place: "75,6 %" on a Czech desktop.
  return FixedText(*share * 100.0, 1, locale) + QStringLiteral(" %");
}

DecimalField::DecimalField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::editingFinished, this, &DecimalField::Finish);
}

void DecimalField::SetValue(double value) {
  value_ = value;
  setText(DecimalText(value, locale()));
  // A value set by code is not a typed one, so Finish emits nothing for it.
  setModified(false);
}

void DecimalField::Finish() {
  if (!isModified()) return;  // Enter again, or the focus leaving, with the number as shown
  // Cleared first, so a second editingFinished for the same text emits nothing again.
  setModified(false);
  if (const std::optional<double> typed = ReadDecimal(text(), locale())) {
    emit numberTyped(*typed);
  } else {
    emit notANumber(text());
  }
}
