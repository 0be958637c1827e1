// A field where a person types a decimal number, in their own language: it shows its number with
// the locale's decimal separator and no more decimals than the number needs ("0,01" on a Czech
// desktop, not "0.010000"), and reads a typed number with a decimal comma or a point alike, so
// that "0,01" and "0.01" both mean 0.01 whatever the locale.
#pragma once

#include <QLineEdit>
#include <QLocale>
#include <optional>

// The typed text as one number: blanks around it, a sign, digits with "," or "." as the decimal
// separator (or the locale's own), an exponent; nothing for any other text.
std::optional<double> ReadDecimal(const QString& text, const QLocale& locale = QLocale());
// The number as the field shows it: its shortest exact form, with the locale's decimal separator.
QString DecimalText(double value, const QLocale& locale = QLocale());
// A figure a person reads, rounded to `decimals` places, with the locale's decimal separator and
// no group separator: "75,6" on a Czech desktop, "75.6" on an English one.
QString FixedText(double value, int decimals, const QLocale& locale = QLocale());
// The same with `digits` significant digits, as an axis mark: "0,025".
QString SignificantText(double value, int digits, const QLocale& locale = QLocale());
// A share from 0 to 1 as a percentage with one decimal: "75,6 %"; "–" for none.
QString PercentText(std::optional<double> share, const QLocale& locale = QLocale());

class DecimalField : public QLineEdit {
  Q_OBJECT
public:
  explicit DecimalField(QWidget* parent = nullptr);

  void SetValue(double value);  // shows the number; no signal
  double Value() const { return value_; }

signals:
  // Enter, or leaving the field, after the user changed its text: the number typed, or the text
  // that is none. The field goes on showing Value() until SetValue.
  void numberTyped(double value);
  void notANumber(const QString& text);

private:
  void Finish();

  double value_ = 0.0;
};
